#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// The item lines of the settings file: comma-separated items in the quoting of
// the database line (text in double quotes, numbers plain with "." as decimal
// separator, yes/no as #TRUE# or #FALSE#). Pure functions, no I/O.
namespace SettingsLine {

struct Item {
    QString text;  // the value: without its quotes or outer blanks, code 15 turned back into a double quote
    QString token; // the item exactly as it stands in the line (quotes included, outer blanks not)
    bool quoted = false;
};

// Splits a line into its items. Blanks (white space) before an item are skipped; a quoted
// item runs to the next double quote and may be followed only by blanks before
// the comma; anything else runs to the next comma. An empty line is one empty
// item. Returns nothing for an open quote or text after a closing quote.
std::optional<std::vector<Item>> split(QStringView line);

// A plain number item as a whole number: "." decimals are rounded half to
// even, an empty item is 0. Nothing when the item is quoted, is no number, or
// does not fit in 32 bits.
std::optional<int> integer(const Item& item);
// A yes/no item: #TRUE# / #FALSE# (any case), or a plain number (non-zero is
// yes). Nothing for anything else.
std::optional<bool> yesNo(const Item& item);

// The leading number of a text, as the old runtime's Val() takes it: blanks
// skipped, an optional sign, digits with at most one ".", the rest ignored;
// 0 when there is no number. Never fails.
double leadingNumber(QStringView text);
// leadingNumber() rounded half to even and clamped into 32 bits.
int leadingInteger(QStringView text);

// A text item: in double quotes, a double quote inside written as code 15 and
// line breaks as blanks, so the line always splits back into the same items.
QString quoted(const QString& text);
// A text line: line breaks become blanks so the file keeps its 52 lines.
QString textLine(const QString& text);
QString yesNoItem(bool value);
QString join(const QStringList& items);

// Turns code 15 in a text read from a quoted item back into a double quote.
QString unescape(const QString& text);

} // namespace SettingsLine
