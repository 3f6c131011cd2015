/*
 * Turns stored region entries into editable rows and the rows back into entries. rowsFrom parses
 * each entry into a name and a country list; save builds entries from the named rows and passes
 * them, with the Country list stripped of its leading block, to SelectorLists::countryEntries. A
 * leading blank tells regions and "  ALL" from countries in both the drop-down and save.
 */
#include "selector/countryhierarchy.h"

#include "selector/selectorlists.h"
#include "settings/regionentry.h"

namespace CountryHierarchy {

namespace {

// Enough for "  ALL" and the 16 regions, with one to spare.
constexpr int MostLeadingEntriesRemoved = 18;

bool beginsWithBlank(const QString& entry)
{
    return entry.startsWith(QLatin1Char(' '));
}

} // namespace

Rows rowsFrom(const Entries& stored)
{
    Rows rows;
    for (int i = 0; i < RowCount; ++i) {
        const QString& entry = stored[static_cast<size_t>(i)];
        // The skipped row stays default-constructed at its own index, so row i still belongs to
        // entry i.
        if (entry.isEmpty())
            continue;
        const RegionEntry::Parts parts = RegionEntry::parse(entry);
        rows[static_cast<size_t>(i)] = {parts.name, parts.countryList};
    }
    return rows;
}

QStringList dropDownCountries(const QStringList& countryEntries)
{
    QStringList countries;
    for (const QString& entry : countryEntries) {
        if (!entry.isEmpty() && !beginsWithBlank(entry))
            countries.append(entry);
    }
    return countries;
}

int rowWithParenthesis(const Rows& rows)
{
    for (int i = 0; i < RowCount; ++i) {
        if (rows[static_cast<size_t>(i)].name.contains(QLatin1Char('(')))
            return i;
    }
    return -1;
}

Saved save(QStringList countryEntries, const Rows& rows)
{
    // The first country ends the loop: of "  ALL", " A", "France", " B" the first two go and " B"
    // stays.
    for (int i = 0; i < MostLeadingEntriesRemoved && !countryEntries.isEmpty(); ++i) {
        if (!countryEntries.first().isEmpty() && !beginsWithBlank(countryEntries.first()))
            break;
        countryEntries.removeFirst();
    }
    Saved saved;
    QStringList regions;
    for (int i = 0; i < RowCount; ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        // Countries typed into a nameless row are dropped with it.
        if (row.name.isEmpty())
            continue;
        const QString entry = RegionEntry::build(row.name, row.countryList);
        regions.append(entry);
        saved.stored[static_cast<size_t>(i)] = entry;
    }
    // The list keeps its order: the new regions and "  ALL" take their places.
    saved.countryEntries = SelectorLists::countryEntries(countryEntries, regions);
    return saved;
}

} // namespace CountryHierarchy
