/*
 * Writes a region as one line of text and takes it apart again: build("Balkans", "Serbia, ") gives
 * " Balkans (Serbia, )", and parse() returns the same two parts.
 */
#include "settings/regionentry.h"

namespace RegionEntry {

QString build(const QString& name, const QString& countryList)
{
    return QLatin1Char(' ') + name + QStringLiteral(" (") + countryList + QLatin1Char(')');
}

QString countryList(const QStringList& countries)
{
    QString list;
    for (const QString& country : countries)
        list += country + QStringLiteral(", ");
    return list;
}

Parts parse(const QString& entry)
{
    const qsizetype start = entry.startsWith(QLatin1Char(' ')) ? 1 : 0;
    const qsizetype open = entry.indexOf(QLatin1Char('('), start);
    if (open < 0)
        return {entry.mid(start), QString()};
    // The blank that build() puts before "(" is not part of the name.
    const qsizetype nameEnd = open > start && entry[open - 1] == QLatin1Char(' ') ? open - 1 : open;
    QString list = entry.mid(open + 1);
    if (list.endsWith(QLatin1Char(')')))
        list.chop(1);
    // For " (X)" both start and nameEnd are 1 and the name is empty; a length of -1 would make
    // mid() return the whole rest.
    return {entry.mid(start, nameEnd - start), list};
}

} // namespace RegionEntry
