/*
 * Finds a display name's table index through a hash that is rebuilt when the table size changes or
 * a hit proves stale.
 */
#include "playback/sequencerlookup.h"

#include "database/dancetable.h"

void SequencerLookup::build(const DanceTable& table)
{
    m_index.clear();
    m_index.reserve(table.count());
    // The first of equal names wins, as in the table's own lookup.
    for (int i = table.count() - 1; i >= 0; --i)
        m_index.insert(table[i].DisplayName, i);
    m_builtFor = table.count();
}

int SequencerLookup::find(const DanceTable& table, const QString& name)
{
    if (m_builtFor != table.count())
        build(table);
    auto found = m_index.constFind(name);
    if (found != m_index.constEnd() && table[found.value()].DisplayName != name) {
        build(table);
        found = m_index.constFind(name);
    }
    // A name still absent gives an index past the table, which fails a caller's `index < count()`
    // test.
    return found == m_index.constEnd() ? table.count() + 1 : found.value();
}
