#pragma once

#include "database/dancerecord.h"

#include <QString>

// One database line: 18 comma-separated fields, text in double quotes, numbers
// plain ("." decimal, .95 accepted), dates #yyyy-mm-dd# or #yyyy-mm-dd hh:mm:ss#.
namespace DatabaseLine {

// The code that stands for a double quote inside a text field.
inline constexpr char16_t QuoteCode = 15;
inline constexpr int QuotesPerLine = 12;

int countQuotes(QStringView line);

// Reads the 18 fields into `record` as they stand in the line (code 15 is left
// in place; the loader turns it back). Returns false, with a reason, for a
// line cut short, a field that cannot be converted or a value that does not
// fit its field. On failure `record` may be partly filled.
// With `written`: set to true when the line is exactly what format() writes
// for the record read (then a file of such lines needs no rewrite).
bool parse(QStringView line, DanceRecord& record, QString* error = nullptr, bool* written = nullptr);

// The line for a record (without line end), as the file holds it: double
// quotes in text fields are written as code 15 so that every line holds
// exactly 12 double quotes, and characters the code page lacks become "?".
QString format(const DanceRecord& record);

// Appends the line for a record, encoded in Windows-1252 as the file holds
// it (without line end): the writer's fast path.
void appendEncoded(const DanceRecord& record, QByteArray& out);
// The same, written at `out`, which has room for maxEncodedSize(record) bytes;
// returns the end of what was written.
char* writeEncoded(const DanceRecord& record, char* out);
qsizetype maxEncodedSize(const DanceRecord& record);

// Number and date texts as the line writes them (shared with other writers).
QString formatNumber(double value);
QString formatDate(const QDateTime& value);

} // namespace DatabaseLine
