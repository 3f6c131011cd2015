#pragma once

// Doubles and generated sound the benchmarks share: a clock stopped at one
// evening, a Program that takes nothing, and a music-like signal.

#include "platform/clock.h"
#include "selector/queuetarget.h"

#include <QDateTime>

#include <cmath>
#include <vector>

namespace benchdoubles {

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 15), QTime(20, 0)); }
    bool uses24HourFormat() const override { return true; }
};

class NoQueue final : public QueueTarget {
public:
    void appendDance(const DanceRecord&) override {}
    void insertDanceAtTop(const DanceRecord&) override {}
    void appendMessage(const QString&) override {}
    void insertMessageAtTop(const QString&) override {}
};

// Interleaved stereo: a run of notes over a little noise, so that coders and
// the stretcher meet something like music rather than a pure tone.
inline std::vector<float> musicSignal(double seconds, int rate)
{
    const auto frames = static_cast<long long>(seconds * rate);
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    const double notes[] = {262, 294, 330, 349, 392, 440, 494, 523};
    unsigned x = 1;
    for (long long i = 0; i < frames; ++i) {
        const double f = notes[(i / (rate / 4)) % 8];
        x = x * 1664525u + 1013904223u;
        const double n = (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * 0.05;
        const double v = 0.3 * std::sin(2 * M_PI * f * static_cast<double>(i) / rate) + n;
        s[static_cast<size_t>(2 * i)] = static_cast<float>(v);
        s[static_cast<size_t>(2 * i + 1)] = static_cast<float>(v * 0.9);
    }
    return s;
}

} // namespace benchdoubles
