/*
 * Formats problem reports and appends them to the log at the stored path. The clock is held by
 * reference and must outlive this object; it is read anew for each header, so every report carries
 * its own time.
 */
#include "database/dbproblemlog.h"

#include "platform/clock.h"
#include "platform/textfile.h"

DbProblemLog::DbProblemLog(QString path, const Clock& clock)
    : m_path(std::move(path))
    , m_clock(clock)
{
}

QString DbProblemLog::headerLine() const
{
    return m_clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') +
           QString(50, QLatin1Char('-'));
}

bool DbProblemLog::appendReport(const QStringList& lines)
{
    QStringList all;
    all.reserve(lines.size() + 1);
    // Header and lines go out in one append call, with the header first.
    all.append(headerLine());
    all.append(lines);
    return TextFile::appendLines(m_path, all);
}

bool DbProblemLog::append(const QStringList& lines)
{
    return TextFile::appendLines(m_path, lines);
}

QStringList DbProblemLog::noFileEntry(const QString& displayName)
{
    return {QString(), QLatin1Char('"') + displayName + QLatin1String("\",\" no file given\"")};
}
