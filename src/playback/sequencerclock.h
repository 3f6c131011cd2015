#pragma once

#include <QString>
#include <QTime>

class DanceTable;
class SequencerLookup;
class SequencerQueue;

// The player's clock texts and the "Program Finish:" estimate, as pure
// functions the sequencer runs every second.
namespace SequencerClock {

struct Text {
    QString time; // "7:45": hour 1 .. 12, two-digit minutes
    QString amPm; // "AM" or "PM"
};

// The labels' form of a time of day, the same whichever format the system
// uses: a twelve-hour clock with its AM/PM half.
Text format(const QTime& time);

// Seconds the entries still queued will take: every dance row of the visible
// rows and of the overflow adds its Duration / Speed squared (a CD track 180)
// and one pause. Special and empty rows add nothing; so does a dance whose
// length is unknown. Names are found through `lookup`.
double queuedSeconds(const SequencerQueue& queue, const DanceTable& table, double pauseLength, SequencerLookup& lookup);

// What is left of the dance in the engine at speed factor `speed`.
double restOfDance(double duration, double position, double speed);

} // namespace SequencerClock
