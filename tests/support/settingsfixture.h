#pragma once

#include <QStringList>

// Settings files for tests.
namespace SettingsFixture {

// A complete 52-line settings file in the form the writers write, with the
// cases a writer must keep: blanks inside texts and at line ends, characters
// of the code page beyond ASCII, items kept as read in forms the writers
// would not choose themselves (unquoted), empty slots and a country group
// line among empty ones. Every value obeys the read rules, so reading and
// writing it changes nothing.
QStringList sampleLines();

// Line `n` (1-based) of `lines` replaced by `text`.
QStringList withLine(QStringList lines, int n, const QString& text);

} // namespace SettingsFixture
