#pragma once

#include <QString>

// The main window's titles, which name the version, the programmer and the
// open database. Users read them off the title bar; the spacing is the
// program's own and stays as it is.
namespace WindowTitles {

// "Quorva Player version: 0.3 (0) Written by Kestrand ... The programmer is: Ann"
QString programmer(const QString& programmer);
// The same, followed by the nickname of the open database.
QString programmerAndDatabase(const QString& programmer, const QString& databaseNickname);
// The title after a change of programmer is replayed from temp.txt.
QString resumedProgrammer(const QString& programmer);
// The plain title, before start-up finishes and at exit.
QString plain();

} // namespace WindowTitles
