#pragma once

#include <array>
#include <atomic>
#include <vector>

// The player's reverb: a Schroeder-Moorer room of 8 parallel lowpass-feedback
// comb filters and 4 series allpasses per side (the classic "freeverb"
// layout and delay tunings, scaled from 44.1 kHz to the stream's rate).
// Fixed settings: dry 1.0, room size 0.5, damping 0, width 0 (the same wet
// signal on both sides), normal mode. Only the wet mix (0 .. 3) varies;
// a wet mix of 0 switches the reverb off and the samples pass untouched.
//
// Once the input has been silent long enough for the room to die away far
// below hearing, the room is emptied to exact zeros (no tail lingers in the
// denormal numbers, which cost the CPU dearly) and silence costs nothing.
//
// Threads: prepare() allocates every delay line and must not overlap
// process(). setWetMix() may be called from any thread; process() (the device
// callback) ramps to the new mix across its next block. process() and reset()
// never allocate, lock or wait. Only the first two channels get reverb; any
// further channels pass dry.
class Reverb {
public:
    static constexpr float DryMix = 1.0f;
    static constexpr float RoomSize = 0.5f;
    static constexpr float Damping = 0.0f;
    static constexpr float Width = 0.0f;
    static constexpr float MaxWetMix = 3.0f;

    Reverb() = default;
    Reverb(const Reverb&) = delete;
    Reverb& operator=(const Reverb&) = delete;

    void prepare(double sampleRate, int channels);
    // Clamped to 0 .. MaxWetMix; NaN counts as 0.
    void setWetMix(float wet) noexcept;
    float wetMix() const noexcept { return m_wetTarget.load(std::memory_order_relaxed); }

    void process(float* interleaved, int frames) noexcept;
    // Empties the room (a new dance, a seek).
    void reset() noexcept;

private:
    static constexpr int CombCount = 8;
    static constexpr int AllpassCount = 4;
    // Blocks are worked through in chunks of this many frames; within a chunk
    // all combs of a side run in one pass, then all its allpasses, 4 samples
    // at a time, between the places where one of the delay lines wraps.
    static constexpr int ChunkFrames = 256;
    struct DelayLine {
        float* buffer = nullptr;
        int size = 0;
        int index = 0;
    };
    struct Side {
        std::array<DelayLine, CombCount> combs;
        std::array<DelayLine, AllpassCount> allpasses;
        // The side's reverb of `count` input samples, into `output`.
        void run(const float* input, float* output, int count) noexcept;
    };

    // One chunk; the mix glides from `wet` by `step` a frame (`first` frames into the glide).
    void processChunk(float* interleaved, int frames, float wet, float step, int first) noexcept;
    // Notes whether the room has died away to nothing during silence.
    void watchForSilence(int frames) noexcept;

    std::atomic<float> m_wetTarget{0.0f};
    int m_channels = 0;
    std::vector<float> m_memory; // every delay line, allocated once
    std::array<Side, 2> m_sides;
    std::array<float, ChunkFrames> m_input{};
    std::array<float, ChunkFrames> m_left{};
    std::array<float, ChunkFrames> m_right{};
    // Owned by the processing thread: the mix reached at the end of the last block,
    float m_wet = 0.0f;
    // the frames of silent input during which the room has stayed below hearing,
    int m_quietFrames = 0;
    int m_longestLine = 0;
    // and whether every delay line holds exact zeros (nothing to do while the input is silent).
    bool m_empty = true;
};
