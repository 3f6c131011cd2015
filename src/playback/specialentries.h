#pragma once

#include "database/entrykind.h"

#include <QDate>
#include <QString>
#include <QVector>

class DanceTable;

// The Recently Taught list for the Holder, and the special entries' texts
// under the names the main window's buttons use (one definition: Entry).
namespace SpecialEntries {

using Entry::ShowAnnouncements;
using Entry::ShowMark;
using Entry::Stop;
using Entry::Teaser;

// One dance for the Holder, as the "Recently Taught" button puts it there.
struct TaughtEntry {
    QString displayName;
    int type = 1;       // 1..8, for the row colour
    int complexity = 0; // for the colour when rows are coloured by complexity
    bool bold = false;  // taught in the most recent fifth of the period
};

struct RecentlyTaught {
    QVector<TaughtEntry> entries;
    bool holderFull = false; // "Sorry the Holder is full" is due; the entries before it stay
};

// The dances of the table, in table order, taught within `weeks` weeks before
// `today` whose Repertoire shares a bit with `repertoireMask` (0: no box
// ticked, every dance counts), limited by the room left in a Holder that
// already holds `holderCount` entries (228 at most).
RecentlyTaught recentlyTaught(const DanceTable& table, const QDate& today, int weeks, int repertoireMask,
                              int holderCount);

inline constexpr int HolderCapacity = 228;

} // namespace SpecialEntries
