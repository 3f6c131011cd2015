#include "playback/runninglog.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>

RunningLog::RunningLog(QString programDir)
    : m_programDir(std::move(programDir))
{
}

QString RunningLog::path() const
{
    return QDir(m_programDir).filePath(QString::fromLatin1(FileName));
}

bool RunningLog::exists() const
{
    return QFile::exists(path());
}

RunningLog::Contents RunningLog::read() const
{
    Contents contents;
    QByteArray bytes;
    if (!TextFile::readBytes(path(), bytes))
        return contents;
    // A file torn by a crash may end in zero bytes: the lines before them count.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QStringList lines = TextFile::splitLines(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        switch (i) {
        case 0:
            contents.programmer = lines[i];
            break;
        case 1:
            contents.databaseWord = lines[i];
            break;
        case 2:
            contents.startTime = lines[i];
            break;
        default:
            contents.entries.append(lines[i]);
        }
    }
    return contents;
}

bool RunningLog::writeHeader(const QString& programmer, const QString& databaseWord, const QString& startTime) const
{
    return TextFile::writeLinesAtomic(path(), {programmer, databaseWord, startTime});
}

bool RunningLog::append(const QString& line) const
{
    return TextFile::appendLines(path(), {line});
}

bool RunningLog::appendProgrammer(const QString& name) const
{
    return append(programmerLine(name));
}

bool RunningLog::remove() const
{
    return !exists() || QFile::remove(path());
}

QString RunningLog::programmerLine(const QString& name)
{
    return QString::fromLatin1(ProgrammerPrefix) + name;
}

bool RunningLog::isProgrammerEntry(const QString& entry)
{
    return entry.startsWith(QLatin1String("Programmer"));
}

QString RunningLog::programmerOf(const QString& entry)
{
    const QString prefix = QString::fromLatin1(ProgrammerPrefix);
    return entry.startsWith(prefix) ? entry.mid(prefix.size()) : entry.mid(10).trimmed();
}
