#pragma once

#include <QHash>
#include <QString>

class DanceTable;

// Display name -> dance-table index for the lookups the sequencer repeats
// every second (the finish estimate over the whole Program). The table's own
// lookup walks every record; this one is built once and checked on each hit.
// A hit whose record no longer carries the name, or a table of another size,
// rebuilds it; invalidate() after the table was replaced or renamed in place.
class SequencerLookup {
public:
    // The index of `name`, or table.count() + 1 as FindDanceByName gives.
    int find(const DanceTable& table, const QString& name);
    void invalidate() { m_builtFor = -1; }

private:
    void build(const DanceTable& table);

    QHash<QString, int> m_index;
    int m_builtFor = -1;
};
