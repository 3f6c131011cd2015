#pragma once

#include "audio/peakingeq.h"
#include "audio/reverb.h"

#include <array>

// The tone stage of the playback chain: three peaking EQ bands (bass 350 Hz,
// midrange 1 kHz, treble 5 kHz, each 2.5 octaves wide) followed by the reverb.
// Gains and the wet mix are set in dB and in wet-mix units (AudioUnits turns
// the tone sliders into them); all start flat and off, and they survive
// prepare(), so a newly loaded dance keeps the current tone.
//
// Threads: prepare() allocates (loader thread, at load, while the output is not
// running this stage). The setters may be called from any thread at any time;
// a change takes effect at the next process() block. process() runs on the
// device callback thread and, like reset(), never allocates, locks or waits.
class ToneStage {
public:
    static constexpr int BandCount = 3;
    static constexpr std::array<double, BandCount> BandCentresHz{350.0, 1000.0, 5000.0};
    static constexpr double BandwidthOctaves = 2.5;

    ToneStage() = default;
    ToneStage(const ToneStage&) = delete;
    ToneStage& operator=(const ToneStage&) = delete;

    void prepare(int sampleRate, int channels);
    // band 0 .. 2; other band numbers are ignored.
    void setBandGainDb(int band, float gainDb) noexcept;
    float bandGainDb(int band) const noexcept;
    // 0 = reverb off (the samples pass untouched) .. 3.
    void setReverbWet(float wet) noexcept { m_reverb.setWetMix(wet); }
    float reverbWet() const noexcept { return m_reverb.wetMix(); }

    // EQ bands 0, 1, 2, then the reverb, in place on interleaved frames of the
    // channel count given to prepare(). Before prepare() it does nothing.
    void process(float* interleaved, int frames) noexcept;
    // Forgets the signal's history (a new dance, a seek).
    void reset() noexcept;

private:
    std::array<PeakingEq, BandCount> m_bands;
    Reverb m_reverb;
};
