/*
 * Goes through the dance table once and copies out the dances last taught within a number of
 * weeks, up to the room left in the Holder.
 */
#include "playback/specialentries.h"

#include "database/dancetable.h"

namespace SpecialEntries {

RecentlyTaught recentlyTaught(const DanceTable& table, const QDate& today, int weeks, int repertoireMask,
                              int holderCount)
{
    RecentlyTaught result;
    const int periodDays = 7 * weeks;
    // Bold: taught within the whole part of a fifth of the weeks.
    const int boldDays = 7 * static_cast<int>(weeks * 0.2);
    int count = holderCount;
    for (int i = 0; i < table.count(); ++i) {
        const DanceRecord& record = table[i];
        const QDate taught = record.LastTaught.date();
        // With weeks = 2, a dance taught 13 days ago is in and one taught 14 days ago is out.
        if (!taught.isValid() || taught.addDays(periodDays) <= today)
            continue;
        if (repertoireMask != 0 && (record.Repertoire & repertoireMask) == 0)
            continue;
        // Tested after the filters, so holderFull is set only when one more matching dance finds
        // no room, not when the last one just fits.
        if (count > HolderCapacity - 1) {
            result.holderFull = true;
            break;
        }
        TaughtEntry entry;
        entry.displayName = record.DisplayName;
        entry.type = record.Type;
        entry.complexity = record.Complexity;
        // For weeks = 12, 2.4 is cut to 2, so boldDays is 14 and a dance taught 13 days ago is
        // bold.
        entry.bold = taught.addDays(boldDays) > today;
        result.entries.append(entry);
        ++count;
    }
    return result;
}

} // namespace SpecialEntries
