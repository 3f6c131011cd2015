// One database line, as the loader hands it to the line reader: the input is
// the line's bytes in the file's code page. The reader must never crash, and a
// line it accepts must survive a write and a second read: the loader writes
// every record it read back to the file, and the next start reads that file.
#include "database/databaseline.h"
#include "platform/cp1252.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString firstLine;
QString writtenLine;

[[noreturn]] void fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "database line round trip: %s %s\n  read:    %s\n  written: %s\n", what, qPrintable(detail),
                 qPrintable(firstLine), qPrintable(writtenLine));
    std::abort();
}

// A double quote inside the four quoted texts is written as code 15 and read
// back as code 15 (the loader turns it into a quote afterwards).
QString asWritten(const QString& text)
{
    QString copy = text;
    copy.replace(QLatin1Char('"'), QChar(DatabaseLine::QuoteCode));
    return copy;
}

void checkText(const char* field, const QString& read, const QString& again, bool escaped)
{
    if ((escaped ? asWritten(read) : read) != again)
        fail(field, QStringLiteral("\"%1\" became \"%2\"").arg(read, again));
}

// The writer may keep fewer digits than an odd input held; it must not change a
// value by more than rounding.
void checkNumber(const char* field, double read, double again)
{
    if (read == again || (std::isnan(read) && std::isnan(again)))
        return;
    const double scale = std::max(std::fabs(read), std::fabs(again));
    if (std::fabs(read - again) <= 1e-9 * scale + 1e-9)
        return;
    fail(field, QStringLiteral("%1 became %2").arg(read, 0, 'g', 17).arg(again, 0, 'g', 17));
}

void checkExact(const char* field, long long read, long long again)
{
    if (read != again)
        fail(field, QStringLiteral("%1 became %2").arg(read).arg(again));
}

void checkDate(const char* field, const QDateTime& read, const QDateTime& again)
{
    if (read != again)
        fail(field, read.toString(Qt::ISODate) + QLatin1String(" became ") + again.toString(Qt::ISODate));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString line = Cp1252::decode(QByteArrayView(data, static_cast<qsizetype>(size)));
    DatabaseLine::countQuotes(line);
    DanceRecord record;
    bool written = false;
    if (!DatabaseLine::parse(line, record, nullptr, &written))
        return 0;
    // A line the reader calls "as written" is what the writer makes of its record:
    // the loader skips rewriting a file of such lines.
    if (written && DatabaseLine::format(record) != line) {
        firstLine = line;
        writtenLine = DatabaseLine::format(record);
        fail("a line taken as written is not what the writer writes");
    }

    // The line format cannot carry a double quote in Folder or Filename; what the
    // writer does with one is its own choice, so such a record proves nothing.
    if (record.Folder.contains(QLatin1Char('"')) || record.Filename.contains(QLatin1Char('"')))
        return 0;

    firstLine = line;
    writtenLine = DatabaseLine::format(record);
    if (DatabaseLine::countQuotes(writtenLine) != DatabaseLine::QuotesPerLine)
        fail("the written line does not hold 12 double quotes");

    DanceRecord again;
    QString why;
    if (!DatabaseLine::parse(writtenLine, again, &why))
        fail("the written line does not read back:", why);

    checkText("Filename", record.Filename, again.Filename, false);
    checkText("Folder", record.Folder, again.Folder, false);
    checkNumber("Speed", record.Speed, again.Speed);
    checkExact("Volume", record.Volume, again.Volume);
    checkNumber("Duration", record.Duration, again.Duration);
    checkText("Country", record.Country, again.Country, true);
    checkExact("Complexity", record.Complexity, again.Complexity);
    checkExact("Type", record.Type, again.Type);
    checkExact("Energy", record.Energy, again.Energy);
    checkDate("LastPlayed", record.LastPlayed, again.LastPlayed);
    checkText("Choreographer", record.Choreographer, again.Choreographer, true);
    checkExact("Year", record.Year, again.Year);
    checkExact("Style", record.Style, again.Style);
    checkDate("LastTaught", record.LastTaught, again.LastTaught);
    checkExact("Repertoire", record.Repertoire, again.Repertoire);
    checkExact("Preferred", record.Preferred, again.Preferred);
    checkText("Comment", record.Comment, again.Comment, true);
    checkText("DisplayName", record.DisplayName, again.DisplayName, true);

    // What the writer wrote is its normal form: writing it again changes nothing.
    const QString writtenAgain = DatabaseLine::format(again);
    if (writtenAgain != writtenLine)
        fail("writing the line read back gives a different line:", writtenAgain);
    return 0;
}
