#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// The rules of single criteria, as pure functions.
namespace SelectionRules {

// The country rule, on lower-cased texts: `country` (a record's Country)
// occurs in `listText` (the Country list's text) at its start or right after
// a character that is not a letter a to z. So the entry "serbia" takes
// "serb" but not "serbia and montenegro", and a region entry
// " balkans (bulgaria, serbia, )" takes both of its countries. Only the start
// of an occurrence is checked. An empty country never matches.
bool countryMatches(QStringView country, QStringView listText);

// The number of weeks a week box stands for: its text as a number, 0 for a
// text that is not a number (or not a finite one).
double weeks(const QString& boxText);

// The reference date of a week box: `today` minus 7 x N days, the day count
// rounded to a whole number; nothing for an empty box. Very large counts are
// held at a date the calendar can represent.
std::optional<QDate> referenceDate(const QString& boxText, QDate today);

} // namespace SelectionRules
