#include "audio/reverb.h"

#include <algorithm>
#include <cmath>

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
// Room size 0..1 maps onto comb feedback 0.7 .. 0.98; damping 0..1 onto 0 .. 0.4.
constexpr float Feedback = Reverb::RoomSize * 0.28f + 0.7f;
constexpr float Damp1 = Reverb::Damping * 0.4f;
constexpr float Damp2 = 1.0f - Damp1;
// Width 0 feeds each side the same mixture of both reverb outputs.
constexpr float Wet1Share = Reverb::Width / 2.0f + 0.5f;
constexpr float Wet2Share = (1.0f - Reverb::Width) / 2.0f;

// A decaying tail would otherwise sink into denormal numbers, which cost the
// CPU many times a normal sample; far below hearing, so it is cut to zero.
inline float flushTiny(float v) noexcept
{
    return std::abs(v) < 1e-20f ? 0.0f : v;
}

} // namespace

float Reverb::Comb::process(float input, float feedback, float damp1, float damp2) noexcept
{
    const float output = buffer[index];
    store = flushTiny(output * damp2 + store * damp1);
    buffer[index] = input + store * feedback;
    if (++index >= size)
        index = 0;
    return output;
}

float Reverb::Allpass::process(float input) noexcept
{
    const float delayed = flushTiny(buffer[index]);
    buffer[index] = input + delayed * AllpassFeedback;
    if (++index >= size)
        index = 0;
    return delayed - input;
}

float Reverb::Side::process(float input, float feedback, float damp1, float damp2) noexcept
{
    float out = 0.0f;
    for (Comb& comb : combs)
        out += comb.process(input, feedback, damp1, damp2);
    for (Allpass& allpass : allpasses)
        out = allpass.process(out);
    return out;
}

void Reverb::prepare(double sampleRate, int channels)
{
    m_channels = std::max(channels, 0);
    const double scale = sampleRate > 0.0 ? sampleRate / TuningRate : 1.0;
    auto length = [scale](int tuning) {
        return std::max(1, int(std::lround(tuning * scale)));
    };

    size_t total = 0;
    for (int side = 0; side < 2; ++side) {
        for (int t : CombTunings)
            total += size_t(length(t + side * StereoSpread));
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
        for (Comb& comb : side.combs) {
            comb.index = 0;
            comb.store = 0.0f;
        }
        for (Allpass& allpass : side.allpasses)
            allpass.index = 0;
    }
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
    float wet = m_wet;
    const int channels = m_channels;
    for (int i = 0; i < frames; ++i) {
        wet += step;
        float* frame = interleaved + i * channels;
        if (channels == 1) {
            const float in = frame[0];
            const float out = m_sides[0].process(2.0f * in * InputGain, Feedback, Damp1, Damp2);
            frame[0] = out * wet * (Wet1Share + Wet2Share) + in * DryMix;
            continue;
        }
        const float left = frame[0];
        const float right = frame[1];
        const float input = (left + right) * InputGain;
        const float outLeft = m_sides[0].process(input, Feedback, Damp1, Damp2);
        const float outRight = m_sides[1].process(input, Feedback, Damp1, Damp2);
        const float wet1 = wet * Wet1Share;
        const float wet2 = wet * Wet2Share;
        frame[0] = outLeft * wet1 + outRight * wet2 + left * DryMix;
        frame[1] = outRight * wet1 + outLeft * wet2 + right * DryMix;
    }
    m_wet = target; // exact, whatever the rounding of the glide
}
