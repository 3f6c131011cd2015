#pragma once

#include <QString>
#include <QStringList>

// A region of the country hierarchy as the Country list and the settings file
// hold it: a blank, the region's name, " (", the country list and ")". The
// country list is each country followed by ", ", so it ends with ", ". The
// leading blank sorts the regions after "  ALL" and before the countries.
//
// The name must not hold "(": the entry's first "(" is where its country list
// starts, so such a name could not be read back.
namespace RegionEntry {

struct Parts {
    QString name;
    QString countryList; // as it stands in the entry, ", " after each country
    bool operator==(const Parts&) const = default;
};

// The entry of region `name` with the country list `countryList` (taken as it
// is, as the window's list box holds it).
QString build(const QString& name, const QString& countryList);
// The country list of these countries: each followed by ", ".
QString countryList(const QStringList& countries);

// The name (between the leading blank and the blank before the first "(")
// and the country list (after that "(", without the closing ")"). An entry
// without "(" is all name; an entry that does not begin with a blank loses
// nothing at its start.
Parts parse(const QString& entry);

} // namespace RegionEntry
