/*
 * Supplies the figures for a finish estimate: the time as display text, the playing time still in
 * the Program, and the rest of the current dance. Nothing is kept here; the caller passes in the
 * queue, the table and the lookup. Lengths go through AudioUnits::playSeconds, so the dance's
 * speed counts.
 */
#include "playback/sequencerclock.h"

#include "audio/audiounits.h"
#include "database/dancetable.h"
#include "database/entrykind.h"
#include "playback/sequencerlookup.h"
#include "playback/sequencerqueue.h"

namespace SequencerClock {

Text format(const QTime& time)
{
    // Midnight and noon both give 0 and are shown as 12: 0:05 becomes 12:05 AM, 13:07 becomes 1:07
    // PM.
    const int hour = time.hour() % 12;
    Text text;
    text.time = QStringLiteral("%1:%2").arg(hour == 0 ? 12 : hour).arg(time.minute(), 2, 10, QLatin1Char('0'));
    text.amPm = time.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
    return text;
}

namespace {

double rowSeconds(const QString& row, const DanceTable& table, SequencerLookup& lookup)
{
    // A CD track has no measured length here, so a flat 180 s stands in.
    if (Entry::kindOf(row) == Entry::Kind::CdTrack)
        return 180;
    const int index = lookup.find(table, row);
    if (index >= table.count())
        return 0;
    const DanceRecord& record = table[index];
    // A dance whose length could not be measured adds nothing.
    if (record.Duration <= 0)
        return 0;
    return AudioUnits::playSeconds(record.Duration, record.Speed);
}

} // namespace

double queuedSeconds(const SequencerQueue& queue, const DanceTable& table, double pauseLength, SequencerLookup& lookup)
{
    double seconds = 0;
    const int rows = queue.visibleRowCount();
    for (int i = 0; i < rows; ++i) {
        const QString row = queue.row(i);
        // Each music row brings its pause, even one of unknown length: 180 s and 0 s with a 10 s
        // pause make 200 s.
        if (Entry::playsMusic(Entry::kindOf(row)))
            seconds += rowSeconds(row, table, lookup) + pauseLength;
    }
    const int overflow = queue.overflowCount();
    for (int i = 0; i < overflow; ++i) {
        const QString row = queue.overflowRow(i);
        if (Entry::playsMusic(Entry::kindOf(row)))
            seconds += rowSeconds(row, table, lookup) + pauseLength;
    }
    return seconds;
}

double restOfDance(double duration, double position, double speed)
{
    if (duration <= 0 || position >= duration)
        return 0;
    return AudioUnits::playSeconds(duration - position, speed);
}

} // namespace SequencerClock
