#include "textfile.h"

#include "cp1252.h"

#include <QFile>
#include <QSaveFile>

namespace TextFile {

namespace {

constexpr char CrLf[] = "\r\n";

// Calls `onLine(view)` for each line of `bytes`; CR LF, CR and LF each end a
// line, and a line end at the very end does not start another line.
// Returns true when the first line ended in a bare LF.
template <typename OnLine> bool forEachLine(QByteArrayView bytes, OnLine&& onLine)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    bool firstBareLf = false;
    bool first = true;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        onLine(QByteArrayView(data + start, i - start));
        if (first) {
            firstBareLf = c == '\n';
            first = false;
        }
        i += (c == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < size)
        onLine(QByteArrayView(data + start, size - start));
    return firstBareLf;
}

bool hasBareLineFeed(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return true;
    }
    return false;
}

QStringList decodeLines(QByteArrayView bytes, bool* firstBareLf)
{
    QStringList lines;
    const bool bare = forEachLine(bytes, [&lines](QByteArrayView line) { lines.append(Cp1252::decode(line)); });
    if (firstBareLf)
        *firstBareLf = bare;
    return lines;
}

// Every line of `bytes` ended with CR LF, bytes kept as they are.
QByteArray withCrLf(QByteArrayView bytes, int* lineCount)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    int count = 0;
    forEachLine(bytes, [&out, &count](QByteArrayView line) {
        out.append(line);
        out.append(CrLf, 2);
        ++count;
    });
    if (lineCount)
        *lineCount = count;
    return out;
}

bool readAll(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray encodeLines(const QStringList& lines)
{
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(total);
    for (const QString& line : lines) {
        Cp1252::encodeAppend(line, bytes);
        bytes.append(CrLf, 2);
    }
    return bytes;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

ReadResult readLines(const QString& path)
{
    ReadResult result;
    QByteArray bytes;
    if (!readAll(path, &bytes, &result.error))
        return result;
    result.lines = decodeLines(bytes, &result.bareLineFeeds);
    result.ok = true;
    return result;
}

bool readBytes(const QString& path, QByteArray& bytes, QString* error)
{
    return readAll(path, &bytes, error);
}

bool copyBytesAtomic(const QString& from, const QString& to, QString* error)
{
    QByteArray bytes;
    return readAll(from, &bytes, error) && writeBytesAtomic(to, bytes, error);
}

std::vector<QByteArrayView> splitLineViews(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    lines.reserve(static_cast<std::size_t>(bytes.size() / 64 + 1));
    forEachLine(bytes, [&lines](QByteArrayView line) { lines.push_back(line); });
    return lines;
}

QStringList splitLines(const QByteArray& bytes)
{
    return decodeLines(bytes, nullptr);
}

bool writeLinesAtomic(const QString& path, const QStringList& lines, QString* error)
{
    return writeBytesAtomic(path, encodeLines(lines), error);
}

bool writeBytesAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes a temporary file in the target's directory and renames
    // it over the target on commit; it never falls back to writing in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // The flush is checked here: a disk that fills up part-way through the
    // buffered bytes fails only the flush, which commit() would not notice,
    // and the cut-off file would replace the whole one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool appendLines(const QString& path, const QStringList& lines, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        setError(error, file.errorString());
        return false;
    }
    const QByteArray bytes = encodeLines(lines);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool repairBareLineFeeds(const QString& path, QString* error)
{
    QByteArray bytes;
    if (!readAll(path, &bytes, error))
        return false;
    if (!hasBareLineFeed(bytes))
        return false;
    return writeBytesAtomic(path, withCrLf(bytes, nullptr), error);
}

bool copyLines(const QString& from, const QString& to, int* lineCount, QString* error)
{
    QByteArray bytes;
    if (!readAll(from, &bytes, error))
        return false;
    int count = 0;
    const QByteArray out = withCrLf(bytes, &count);
    if (!writeBytesAtomic(to, out, error))
        return false;
    if (lineCount)
        *lineCount = count;
    return true;
}

bool isDamaged(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(10);
    if (head.isEmpty())
        return false;
    for (const char c : head) {
        if (c != '\0')
            return false;
    }
    return true;
}

} // namespace TextFile
