#pragma once

#include "settings/settings.h"

#include <QString>
#include <QStringList>

#include <array>

// The rules of the "Define Country Hierarchy" window as pure functions: its
// 16 rows, what they are filled from, and what "&Save Hierarchy" makes of
// them and of the Selector's Country list. The rows stand for the 16 stored
// region entries (Settings::countryGroups), row i for entry i.
namespace CountryHierarchy {

constexpr int RowCount = Settings::Groups;

inline const QString BlankRegionMessage = QStringLiteral("The Region must not be blank");
inline const QString ParenthesisMessage =
    QStringLiteral("Unfortunately, using parenthesis in region names will confuse the program.  Please use some "
                   "other character");

// One row: the "Region" box and the "List of countries in region" box, as
// typed (the list with ", " after each country).
struct Row {
    QString name;
    QString countryList;
    bool operator==(const Row&) const = default;
};
using Rows = std::array<Row, RowCount>;
using Entries = std::array<QString, RowCount>;

// The rows of the stored entries (an empty entry gives an empty row).
Rows rowsFrom(const Entries& stored);

// What the drop-down offers: the Country list entries that do not begin with
// a blank (the countries, not "  ALL" or the regions), in the list's order.
QStringList dropDownCountries(const QStringList& countryEntries);

// True when the region name holds "(", which its entry could not be read
// back with. -1 when no row's does, else the first such row.
int rowWithParenthesis(const Rows& rows);

struct Saved {
    QStringList countryEntries; // the new Country list, in its order
    Entries stored;             // the new stored entries
};
// "&Save Hierarchy" on the Country list `countryEntries`: the leading entries
// that are empty or begin with a blank ("  ALL" and the old regions) are
// removed, up to 18 of them; each row with a region name adds its entry to
// the list and stores it as its entry; "  ALL" is added. A row without a name
// adds nothing and its stored entry is emptied, so that the region it held
// does not come back with the next database opening or start.
Saved save(QStringList countryEntries, const Rows& rows);

} // namespace CountryHierarchy
