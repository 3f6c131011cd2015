/*
 * Builds the text block of an evening and adds it to the log file of its date. writeAtExit() ties
 * the steps together: block() makes the lines, and append() reads the old file, encodes the new
 * lines behind its bytes and writes the whole back in one go.
 */
#include "playback/programlog.h"

#include "database/databasefiles.h"
#include "platform/cp1252.h"
#include "platform/textfile.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Fixed English names, whatever the system's language: the readers match them.
const char* const WeekdayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

} // namespace

QString ProgramLog::fileName(const QDate& date)
{
    // The date must be valid: dayOfWeek() runs from 1 for Monday to 7 for Sunday, but gives 0 for
    // an invalid date, which would index before the array.
    return QStringLiteral("%1_%2_%3_%4.txt")
        .arg(QLatin1String(WeekdayNames[date.dayOfWeek() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QStringList ProgramLog::block(const QString& startTime, const QString& databaseWord, const QStringList& entries,
                              const QString& finishTime)
{
    QStringList lines;
    // Five more than the entries: two header lines, two empty lines and the finish time.
    lines.reserve(entries.size() + 5);
    lines.append(QStringLiteral("Program start time: ") + startTime);
    lines.append(QStringLiteral("Program database: ") + databaseWord);
    for (const QString& entry : entries) {
        if (!entry.trimmed().isEmpty())
            lines.append(entry);
    }
    lines.append(QString());
    lines.append(QStringLiteral("Program finish time: ") + finishTime);
    lines.append(QString());
    return lines;
}

bool ProgramLog::append(const QString& folder, const QDate& date, const QStringList& lines, QString* error)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("no such folder: ") + folder;
        return false;
    }
    const QString path = QDir(folder).filePath(fileName(date));
    QByteArray bytes;
    // A missing file is no error: bytes stays empty and the log begins with this block. A failed
    // read must return here, or the write below would replace the earlier blocks.
    if (QFileInfo::exists(path) && !TextFile::readBytes(path, bytes, error))
        return false;
    for (const QString& line : lines) {
        Cp1252::encodeAppend(line, bytes);
        bytes.append("\r\n");
    }
    return TextFile::writeBytesAtomic(path, bytes, error);
}

bool ProgramLog::writeAtExit(const Session& session, const QString& folder, const QDate& today,
                             const QString& finishTime)
{
    const QStringList& played = session.eveningPlayed();
    // The evening played list only decides whether to write; the entries written come from the
    // Played Earlier list.
    if (played.isEmpty() || played.first().isEmpty())
        return false;
    const QStringList lines = block(session.programStartTime(), DatabaseFiles::word(session.database()),
                                    session.playedEarlier().entries(), finishTime);
    return append(folder, today, lines);
}

QString ProgramLog::clockLabel(const QTime& time)
{
    // 0:05 gives "12:05", 12:30 stays "12:30" and 13:07 gives "1:07".
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    return QStringLiteral("%1:%2").arg(hour).arg(time.minute(), 2, 10, QLatin1Char('0'));
}
