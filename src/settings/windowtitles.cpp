/*
 * Builds the main window's titles from fixed text, the version macros and the names passed in.
 * Runs of spaces set the programmer and database parts apart within the single string.
 */
#include "settings/windowtitles.h"

namespace WindowTitles {

namespace {

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

QString programmer(const QString& programmer)
{
    // The name is appended after the arg() calls, so a "%1" inside it stays as typed.
    return QStringLiteral("Quorva Player version: %1.%2 (%3) Written by Kestrand")
               .arg(QUORVA_VERSION_MAJOR)
               .arg(QUORVA_VERSION_MINOR)
               .arg(QUORVA_VERSION_REVISION) +
           spaces(50) + QStringLiteral(" The programmer is: ") + programmer;
}

QString programmerAndDatabase(const QString& programmer, const QString& databaseNickname)
{
    // The parameter hides the function of the same name, hence the qualifier.
    return WindowTitles::programmer(programmer) + spaces(31) + QStringLiteral("Database is: ") + databaseNickname;
}

QString resumedProgrammer(const QString& programmer)
{
    return QStringLiteral("Quorva Player Written by Kestrand") + spaces(75) + QStringLiteral(" The programmer is: ") +
           programmer;
}

QString plain()
{
    return QStringLiteral("QuorvaPlayer");
}

} // namespace WindowTitles
