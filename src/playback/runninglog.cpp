#include "playback/runninglog.h"

#include "platform/cp1252.h"
#include "platform/diskqueue.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

RunningLog::RunningLog(QString programDir)
    : m_programDir(std::move(programDir))
    , m_disk(std::make_unique<DiskQueue>())
{
}

RunningLog::~RunningLog() = default;

void RunningLog::flush() const
{
    m_disk->flush();
}

QString RunningLog::path() const
{
    return QDir(m_programDir).filePath(QString::fromLatin1(FileName));
}

bool RunningLog::exists() const
{
    flush();
    return QFile::exists(path());
}

RunningLog::Contents RunningLog::read() const
{
    flush();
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

void RunningLog::writeHeader(const QString& programmer, const QString& databaseWord, const QString& startTime) const
{
    m_disk->post([path = path(), lines = QStringList{programmer, databaseWord, startTime}] {
        TextFile::writeLinesAtomic(path, lines);
    });
}

void RunningLog::append(const QString& line) const
{
    m_disk->post([path = path(), line] { appendNow(path, line); });
}

bool RunningLog::appendNow(const QString& path, const QString& line)
{
    // One write at the end of the file, synced before it counts as done: a
    // crash or power cut loses at most the line being written. A line cut
    // off by an earlier crash is ended first, so the new one stays whole.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray bytes;
    const qint64 size = file.size();
    if (size > 0 && file.seek(size - 1)) {
        const QByteArray last = file.read(1);
        if (last != "\n" && last != "\r")
            bytes.append("\r\n");
    }
    Cp1252::encodeAppend(line, bytes);
    bytes.append("\r\n");
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return ::fsync(file.handle()) == 0;
}

void RunningLog::appendProgrammer(const QString& name) const
{
    append(programmerLine(name));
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
