#pragma once

#include <atomic>
#include <span>
#include <vector>

// One peaking EQ band: the RBJ audio-EQ-cookbook peaking biquad, its width
// given in octaves between the -3 dB (half-gain in dB) points.
//
// Threads: prepare() allocates and must not overlap process() (the engine
// calls it while the output is not running this stage). setGainDb() may be
// called from any thread at any time; process() (the device callback) picks
// the new gain up at the start of its next block and recomputes the
// coefficients itself, so no coefficient set is ever seen half-written.
// process() and reset() never allocate, lock or wait.
class PeakingEq {
public:
    struct Coefficients {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0; // normalised: a0 = 1
    };
    // The cookbook coefficients. A centre at or above the Nyquist frequency, or
    // a gain of 0 dB, gives the identity filter.
    static Coefficients coefficients(double sampleRate, double centreHz, double bandwidthOctaves,
                                     double gainDb) noexcept;
    // |H| in dB at `frequencyHz` for a coefficient set (for tests and plots).
    static double responseDb(const Coefficients& c, double sampleRate, double frequencyHz) noexcept;

    PeakingEq() = default;
    PeakingEq(const PeakingEq&) = delete;
    PeakingEq& operator=(const PeakingEq&) = delete;

    // Sets the band's place and the interleaved layout, clears the filter state.
    void prepare(double sampleRate, int channels, double centreHz, double bandwidthOctaves);
    void setGainDb(float gainDb) noexcept { m_gainDb.store(gainDb, std::memory_order_relaxed); }
    float gainDb() const noexcept { return m_gainDb.load(std::memory_order_relaxed); }

    // Filters `frames` interleaved frames in place. At 0 dB the samples pass
    // through untouched (bit-exact) while the filter's memory still follows
    // them, so a later gain change starts without a click.
    void process(float* interleaved, int frames) noexcept;
    // Forgets the signal's history (a new dance, a seek).
    void reset() noexcept;

    // Filters interleaved frames through `bands` in order, as each band's
    // process() in turn would, in one pass: the bands' recursions overlap in
    // the CPU instead of each waiting on its own last result, and the signal
    // stays in double precision between bands. Bands at 0 dB are passed over
    // (their memory follows the signal). Same threads and rules as process();
    // the bands must share one channel count.
    static void processChain(std::span<PeakingEq> bands, float* interleaved, int frames) noexcept;

private:
    struct History {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0; // direct form I
    };

    void updateCoefficients(float gainDb) noexcept;
    void followGain() noexcept;

    std::atomic<float> m_gainDb{0.0f};
    double m_sampleRate = 44100.0;
    double m_centreHz = 1000.0;
    double m_bandwidth = 1.0;
    int m_channels = 0;
    std::vector<History> m_history;
    // Owned by the processing thread:
    float m_appliedGainDb = 0.0f;
    bool m_identity = true;
    Coefficients m_coefficients;
};
