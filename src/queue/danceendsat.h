#pragma once

#include "queue/programentry.h"

#include <QDateTime>
#include <QString>

#include <span>

class DanceTable;

// What the end time of a Program row depends on besides the rows themselves.
// Lengths are in seconds.
struct EndTimeInputs {
    QDateTime now;
    bool use24HourFormat = true;
    double loadedLength = 0;   // the dance loaded in the player
    double loadedPosition = 0; // where it is now
    double pauseSeconds = 0;   // the pause between dances
    double teaserPlaySeconds = 0;
    double teaserHoldSeconds = 0;
};

// The end time of Program rows, for their tooltips. Pure apart from one repair:
// a dance whose Speed is 0 gets Speed 1 in its record before it is used.
class DanceEndsAt {
public:
    // Seconds from now until row `r` of `rows` has played: what remains of the
    // loaded dance, then for rows 0..r a dance's Duration / Speed² plus the
    // pause, a cd track 180 s plus the pause, a TEASER both teaser phases, and
    // nothing for STOP, messages and empty rows. The running sum is rounded to
    // whole seconds after each row. A name that is not in the database adds
    // nothing, an unmeasured Duration counts as 0.
    static qint64 seconds(std::span<const ProgramEntry> rows, int r, DanceTable& dances, const EndTimeInputs& in);
    // " Dance ends at: " and the clock time, then a blank; empty for an empty row.
    static QString tooltip(std::span<const ProgramEntry> rows, int r, DanceTable& dances, const EndTimeInputs& in);
};
