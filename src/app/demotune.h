#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Short generated dance tunes for the demo database: a melody over a bass and a
// drum, in the dance's metre and tempo, rendered as mono 16-bit PCM.
// Deterministic: the same style gives the same samples on every machine.
class DemoTune {
public:
    static constexpr int SampleRate = 22050;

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
    // `minSeconds` in all. Peaks are at three quarters of full scale.
    static std::vector<std::int16_t> render(const Style& style, double minSeconds);

    // A RIFF/WAVE file of mono 16-bit samples.
    static QByteArray wavFile(const std::vector<std::int16_t>& samples, int sampleRate = SampleRate);
};
