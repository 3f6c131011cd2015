#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Generated dance tunes for the demo database: a melody over a bass and a
// drum, in the dance's metre and tempo, as interleaved float PCM ready for the
// encoder. Deterministic: the same style gives the same samples every time.
// Cheap enough to render half an hour of music in well under a second
// (oscillators from a table, envelopes by recurrence); safe to call from
// several threads at once.
class DemoTune {
public:
    enum class Mode { Major, Minor, HarmonicMinor, Dorian, Mixolydian, Hijaz };

    struct Style {
        // Beats of one bar as groups of eighth notes: "2-2" for 2/4, "3-2-2" for 7/8.
        QString pulses;
        double eighthSeconds = 0.2;
        Mode mode = Mode::Major;
        double rootHz = 220.0;
        std::uint32_t seed = 1;
    };

    // Whole bars, a closing bar on the root and a short tail: at least
    // `minSeconds` and less than one bar more. Stereo puts the melody a little
    // left and the bass a little right. Peaks are at three quarters of full scale.
    static std::vector<float> render(const Style& style, double minSeconds, int sampleRate, int channels);
};
