#include "audio/reverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

static_assert(std::atomic<float>::is_always_lock_free, "the device callback reads the mix without locks");

namespace {

// Delay lengths in samples at 44.1 kHz. The right side is offset by a few
// samples so the two sides decorrelate.
constexpr int CombTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int AllpassTunings[] = {556, 441, 341, 225};
constexpr int StereoSpread = 23;
constexpr double TuningRate = 44100.0;

// Input attenuation so that 8 summed combs with feedback near 1 stay in range.
constexpr float InputGain = 0.015f;
constexpr float AllpassFeedback = 0.5f;
// Room size 0..1 maps onto comb feedback 0.7 .. 0.98. Damping 0 makes the
// combs' feedback lowpass pass the delayed sample straight back.
constexpr float Feedback = Reverb::RoomSize * 0.28f + 0.7f;
static_assert(Reverb::Damping == 0.0f, "the combs are undamped");
// Width 0 feeds each side the same mixture of both reverb outputs.
constexpr float Wet1Share = Reverb::Width / 2.0f + 0.5f;
constexpr float Wet2Share = (1.0f - Reverb::Width) / 2.0f;

// Below this the room is silent for any listener (about -400 dB).
constexpr float Inaudible = 1e-20f;

} // namespace

// The hot loops work on 4 samples at once with the compiler's portable vector
// types (SSE on x86-64, NEON on ARM); delay lines, a chunk's input and its
// sums never overlap, and every delay is longer than 4 samples.
using Float4 = float __attribute__((vector_size(16)));

namespace {

inline Float4 load4(const float* p) noexcept
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, Float4 v) noexcept
{
    std::memcpy(p, &v, sizeof v);
}

inline Float4 splat(float v) noexcept
{
    return Float4{v, v, v, v};
}

} // namespace

void Reverb::Side::run(const float* input, float* output, int count) noexcept
{
    // How many samples all `lines` can run before the first of them wraps, and the step past them.
    auto untilWrap = [](const auto& lines, int n) {
        for (const DelayLine& line : lines)
            n = std::min(n, line.size - line.index);
        return n;
    };
    auto advance = [](auto& lines, int n) {
        for (DelayLine& line : lines) {
            line.index += n;
            if (line.index == line.size)
                line.index = 0;
        }
    };

    // The parallel combs: each sends back its delayed sample (undamped), all add up.
    for (int done = 0; done < count;) {
        const int n = untilWrap(combs, count - done);
        float* line[CombCount];
        for (int c = 0; c < CombCount; ++c)
            line[c] = combs[size_t(c)].buffer + combs[size_t(c)].index;
        const float* in = input + done;
        float* sum = output + done;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const Float4 x = load4(in + i);
            Float4 acc = {};
            for (int c = 0; c < CombCount; ++c) {
                const Float4 delayed = load4(line[c] + i);
                store4(line[c] + i, x + delayed * Feedback);
                acc += delayed;
            }
            store4(sum + i, acc);
        }
        for (; i < n; ++i) {
            float acc = 0.0f;
            for (int c = 0; c < CombCount; ++c) {
                const float delayed = line[c][i];
                line[c][i] = in[i] + delayed * Feedback;
                acc += delayed;
            }
            sum[i] = acc;
        }
        advance(combs, n);
        done += n;
    }
    // Then the allpasses in series, in place.
    for (int done = 0; done < count;) {
        const int n = untilWrap(allpasses, count - done);
        float* line[AllpassCount];
        for (int a = 0; a < AllpassCount; ++a)
            line[a] = allpasses[size_t(a)].buffer + allpasses[size_t(a)].index;
        float* s = output + done;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            Float4 v = load4(s + i);
            for (int a = 0; a < AllpassCount; ++a) {
                const Float4 delayed = load4(line[a] + i);
                store4(line[a] + i, v + delayed * AllpassFeedback);
                v = delayed - v;
            }
            store4(s + i, v);
        }
        for (; i < n; ++i) {
            float v = s[i];
            for (int a = 0; a < AllpassCount; ++a) {
                const float delayed = line[a][i];
                line[a][i] = v + delayed * AllpassFeedback;
                v = delayed - v;
            }
            s[i] = v;
        }
        advance(allpasses, n);
        done += n;
    }
}

void Reverb::prepare(double sampleRate, int channels)
{
    m_channels = std::max(channels, 0);
    const double scale = sampleRate > 0.0 ? sampleRate / TuningRate : 1.0;
    auto length = [scale](int tuning) {
        return std::max(1, int(std::lround(tuning * scale)));
    };

    size_t total = 0;
    m_longestLine = 0;
    for (int side = 0; side < 2; ++side) {
        for (int t : CombTunings) {
            total += size_t(length(t + side * StereoSpread));
            m_longestLine = std::max(m_longestLine, length(t + side * StereoSpread));
        }
        for (int t : AllpassTunings)
            total += size_t(length(t + side * StereoSpread));
    }
    m_memory.assign(total, 0.0f);

    float* next = m_memory.data();
    auto place = [&next](DelayLine& line, int size) {
        line.buffer = next;
        line.size = size;
        line.index = 0;
        next += size;
    };
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < CombCount; ++i)
            place(m_sides[size_t(side)].combs[size_t(i)], length(CombTunings[i] + side * StereoSpread));
        for (int i = 0; i < AllpassCount; ++i)
            place(m_sides[size_t(side)].allpasses[size_t(i)], length(AllpassTunings[i] + side * StereoSpread));
    }
    reset();
    m_wet = 0.0f;
}

void Reverb::setWetMix(float wet) noexcept
{
    m_wetTarget.store(std::isnan(wet) ? 0.0f : std::clamp(wet, 0.0f, MaxWetMix), std::memory_order_relaxed);
}

void Reverb::reset() noexcept
{
    std::fill(m_memory.begin(), m_memory.end(), 0.0f);
    for (Side& side : m_sides) {
        for (DelayLine& comb : side.combs)
            comb.index = 0;
        for (DelayLine& allpass : side.allpasses)
            allpass.index = 0;
    }
    m_quietFrames = 0;
    m_empty = true;
}

void Reverb::process(float* interleaved, int frames) noexcept
{
    if (frames <= 0 || m_channels == 0 || m_memory.empty())
        return;
    const float target = wetMix();
    if (target == 0.0f && m_wet == 0.0f)
        return; // off: untouched
    if (m_wet == 0.0f)
        reset(); // switched on: start from an empty room, not from an old dance's tail

    // The mix glides to its new value across the block, so a slider move does not click.
    const float step = (target - m_wet) / float(frames);
    for (int done = 0; done < frames; done += ChunkFrames)
        processChunk(interleaved + done * m_channels, std::min(ChunkFrames, frames - done), m_wet, step, done);
    m_wet = target; // exact, whatever the rounding of the glide
}

void Reverb::watchForSilence(int frames) noexcept
{
    float loudest = 0.0f;
    for (int i = 0; i < frames; ++i)
        loudest = std::max(
            {loudest, std::abs(m_input[size_t(i)]), std::abs(m_left[size_t(i)]), std::abs(m_right[size_t(i)])});
    if (loudest >= Inaudible) {
        m_quietFrames = 0;
        return;
    }
    // Quiet in and out for twice the longest delay: every line has been read
    // at least twice and holds nothing audible.
    m_quietFrames += frames;
    if (m_quietFrames >= 2 * m_longestLine)
        reset();
}

void Reverb::processChunk(float* interleaved, int frames, float wet, float step, int first) noexcept
{
    const int channels = m_channels;
    float* input = m_input.data();
    if (channels == 1) {
        for (int i = 0; i < frames; ++i)
            input[i] = 2.0f * interleaved[i] * InputGain;
    } else if (channels == 2) {
        int i = 0;
        for (; i + 4 <= frames; i += 4) {
            const Float4 a = load4(interleaved + 2 * i);
            const Float4 b = load4(interleaved + 2 * i + 4);
            const Float4 left = __builtin_shufflevector(a, b, 0, 2, 4, 6);
            const Float4 right = __builtin_shufflevector(a, b, 1, 3, 5, 7);
            store4(input + i, (left + right) * InputGain);
        }
        for (; i < frames; ++i)
            input[i] = (interleaved[2 * i] + interleaved[2 * i + 1]) * InputGain;
    } else {
        for (int i = 0; i < frames; ++i)
            input[i] = (interleaved[i * channels] + interleaved[i * channels + 1]) * InputGain;
    }

    bool silent = true;
    for (int i = 0; i < frames; ++i)
        silent = silent && input[i] == 0.0f;
    if (silent && m_empty)
        return; // nothing in, nothing ringing: the wet part is exact zeros
    m_empty = false;

    m_sides[0].run(input, m_left.data(), frames);
    if (channels > 1)
        m_sides[1].run(input, m_right.data(), frames);
    if (silent)
        watchForSilence(frames);

    // The mix at frame i of the block is wet + step * (i + 1).
    const float* outLeft = m_left.data();
    const float* outRight = m_right.data();
    if (channels == 1) {
        for (int i = 0; i < frames; ++i) {
            const float mix = wet + step * float(first + i + 1);
            interleaved[i] = outLeft[i] * mix * (Wet1Share + Wet2Share) + interleaved[i] * DryMix;
        }
        return;
    }
    int i = 0;
    if (channels == 2) {
        const Float4 ramp = {1.0f, 2.0f, 3.0f, 4.0f};
        for (; i + 4 <= frames; i += 4) {
            const Float4 mix = splat(wet) + splat(step) * (splat(float(first + i)) + ramp);
            const Float4 wet1 = mix * Wet1Share;
            const Float4 wet2 = mix * Wet2Share;
            const Float4 l = load4(outLeft + i);
            const Float4 r = load4(outRight + i);
            const Float4 a = load4(interleaved + 2 * i);
            const Float4 b = load4(interleaved + 2 * i + 4);
            const Float4 dryLeft = __builtin_shufflevector(a, b, 0, 2, 4, 6);
            const Float4 dryRight = __builtin_shufflevector(a, b, 1, 3, 5, 7);
            const Float4 left = l * wet1 + r * wet2 + dryLeft * DryMix;
            const Float4 right = r * wet1 + l * wet2 + dryRight * DryMix;
            store4(interleaved + 2 * i, __builtin_shufflevector(left, right, 0, 4, 1, 5));
            store4(interleaved + 2 * i + 4, __builtin_shufflevector(left, right, 2, 6, 3, 7));
        }
    }
    for (; i < frames; ++i) {
        const float mix = wet + step * float(first + i + 1);
        const float wet1 = mix * Wet1Share;
        const float wet2 = mix * Wet2Share;
        float* frame = interleaved + i * channels;
        frame[0] = outLeft[i] * wet1 + outRight[i] * wet2 + frame[0] * DryMix;
        frame[1] = outRight[i] * wet1 + outLeft[i] * wet2 + frame[1] * DryMix;
    }
}
