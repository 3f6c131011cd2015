#pragma once

#include <QtGlobal>

// Finds the exact length of a source whose header only gives an estimate
// (MP3 without an exact frame count, WMA, whose header is tens of
// milliseconds off), one bounded slice of work at a time.
//
// Threads: created on the engine's loader thread at load, which does no work
// for it; every step() runs on the engine's decode thread while it would
// otherwise idle (it may open the file again, read it and decode it there).
// One thread at a time.
class LengthMeasurer {
public:
    enum class Step {
        More,   // call again
        Done,   // lengthFrames() is exact
        Failed, // the stream cannot be measured; the estimate stays
    };

    virtual ~LengthMeasurer() = default;
    // A few milliseconds of work at most.
    virtual Step step() = 0;
    // After Done: the length in frames.
    virtual qint64 lengthFrames() const = 0;
};
