/*
 * Builds dance music from a few style values by adding decaying voices into one float buffer.
 * render reads the bar's pulses, draws two four-bar melodies from the seeded generator and sizes
 * the Mixer, then lays melody, bass, drum and ticks over each other. The voices add to what is
 * already in the buffer, so they may overlap freely; finish must come last, because it fades,
 * scales and gives the buffer away. The wave tables are the one thing that calls share, built on
 * first use and read-only afterwards.
 */
#include "lifecycle/demotune.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Semitones above the root for degrees 0 to 6. The return after the switch covers a value outside
// the enum, which is played as major.
std::array<int, 7> scaleOf(DemoTune::Mode mode)
{
    switch (mode) {
    case DemoTune::Mode::Major:
        return {0, 2, 4, 5, 7, 9, 11};
    case DemoTune::Mode::Minor:
        return {0, 2, 3, 5, 7, 8, 10};
    case DemoTune::Mode::HarmonicMinor:
        return {0, 2, 3, 5, 7, 8, 11};
    case DemoTune::Mode::Dorian:
        return {0, 2, 3, 5, 7, 9, 10};
    case DemoTune::Mode::Mixolydian:
        return {0, 2, 4, 5, 7, 9, 10};
    case DemoTune::Mode::Hijaz:
        return {0, 1, 4, 5, 7, 8, 10};
    }
    return {0, 2, 4, 5, 7, 9, 11};
}

// xorshift32: the same sequence everywhere, unlike the standard distributions.
class Random {
public:
    // Zero is replaced because shifts and xors of zero give zero again: the generator would return
    // 0 for good.
    explicit Random(std::uint32_t seed)
        : m_state(seed == 0 ? 0x9E3779B9u : seed)
    {
    }
    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // The remainder lies in 0 to n - 1; n must be above zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Dividing by 2 to the power 32 keeps the result below 1.
    double unit() { return static_cast<double>(next()) / 4294967296.0; }

private:
    std::uint32_t m_state;
};

struct Note {
    int startEighth = 0; // from the start of its phrase
    int eighths = 1;
    int degree = 0; // scale degree; 7 is the octave
};

double frequency(const std::array<int, 7>& scale, double baseHz, int degree)
{
    // Rounds down for negative degrees too, where plain division would round towards zero and
    // leave a negative index. Degree -1 gives octave -1 and step 6: in major 11 - 12 = -1, one
    // semitone below the root. Degree 9 gives octave 1 and step 2, so 4 + 12 = 16 semitones.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int step = degree - octave * 7;
    const int semitones = scale[static_cast<size_t>(step)] + 12 * octave;
    return baseHz * std::pow(2.0, semitones / 12.0);
}

// Four bars of melody: a walk over the scale that leans towards the chord
// tones on the first beat of a bar.
std::vector<Note> phrase(const std::vector<int>& pulses, Random& random, int startDegree, int bars)
{
    std::vector<Note> notes;
    int degree = startDegree;
    int eighth = 0;
    for (int bar = 0; bar < bars; ++bar) {
        for (size_t p = 0; p < pulses.size(); ++p) {
            // Eight equally likely moves, with the repeated ones more frequent. They add up to +3,
            // so the walk drifts slightly upwards between the pulls on the first beats.
            static constexpr int Steps[] = {-2, -1, -1, 0, 1, 1, 2, 3};
            degree += Steps[random.below(8)];
            if (p == 0 && bar > 0) {
                static constexpr int ChordTones[] = {0, 2, 4, 7};
                const int nearest = ChordTones[random.below(4)];
                // Goes halfway to the drawn chord tone rather than onto it: from degree 6 with
                // tone 2 the note is 4. The first bar is left out so that the phrase keeps close
                // to its start degree.
                degree = (degree + nearest) / 2;
            }
            degree = std::clamp(degree, -1, 9);
            const int length = pulses[p];
            // About one pulse in three splits into an eighth and the rest, so 3 becomes 1 + 2. The
            // second note is a neighbour that leaves `degree` alone, and the walk goes on from the
            // main note. A pulse of one eighth draws no number here, so the pulses also shape the
            // random sequence.
            if (length >= 2 && random.below(3) == 0) {
                notes.push_back({eighth, 1, degree});
                notes.push_back({eighth + 1, length - 1, std::clamp(degree + (random.below(2) ? 1 : -1), -1, 9)});
            } else {
                notes.push_back({eighth, length, degree});
            }
            eighth += length;
        }
    }
    return notes;
}

// One period of the melody's wave (a slightly hollow mix of triangle and
// sine) and of a plain sine, sampled once; oscillators read them by phase.
constexpr int TableSize = 4096;

// The extra entry repeats the first one, so interpolation at index 4095 can read index + 1 without
// a wrap test.
struct WaveTables {
    std::array<float, TableSize + 1> tone{};
    std::array<float, TableSize + 1> sine{};
};

const WaveTables& waveTables()
{
    // A local static is initialised once even when several threads arrive together; the later ones
    // wait for it.
    static const WaveTables tables = [] {
        WaveTables t;
        for (int i = 0; i <= TableSize; ++i) {
            const double phase = static_cast<double>(i % TableSize) / TableSize;
            const double triangle = 4.0 * std::abs(phase - 0.5) - 1.0;
            const double sine = std::sin(TwoPi * phase);
            t.tone[static_cast<size_t>(i)] = static_cast<float>(0.55 * triangle + 0.45 * sine);
            t.sine[static_cast<size_t>(i)] = static_cast<float>(sine);
        }
        return t;
    }();
    return tables;
}

// Where a voice sits between the speakers: the gain of each channel.
struct Pan {
    float left = 1.0f;
    float right = 1.0f;
};
constexpr Pan Centre{1.0f, 1.0f};
constexpr Pan LeftSide{1.0f, 0.7f};
constexpr Pan RightSide{0.7f, 1.0f};

// The voices are written as plain loops over raw samples: the demo is made at
// first start by whatever build the user runs, and a debug build must not take
// minutes over it.
class Mixer {
public:
    Mixer(size_t frames, int sampleRate, int channels)
        : m_rate(sampleRate)
        , m_channels(channels)
        , m_buffer(frames * static_cast<size_t>(channels), 0.0f)
    {
    }

    size_t frames() const { return m_buffer.size() / static_cast<size_t>(m_channels); }

    // A plucked tone: quick attack, exponential decay, short linear release.
    void tone(double startSeconds, double seconds, double hz, double gain, Pan pan)
    {
        // The release is added after the note's length, so a voice sounds 0.03 s into the next one
        // and fades there instead of stopping with a click.
        const double release = 0.03;
        const Span span = spanOf(startSeconds, seconds + release, pan);
        const auto sustainFrames = static_cast<size_t>(seconds * m_rate);
        // The attack climbs from 0 to 1 in 8 ms. It is needed because the tone table starts at
        // 0.55, not at zero.
        const double attackStep = 1.0 / (0.008 * m_rate);
        const double releaseStep = 1.0 / (release * m_rate);
        // The decay's time constant grows with the note: 0.4 s gives 0.26 s, which leaves about a
        // fifth of the gain when the release begins.
        const double decayFactor = std::exp(-1.0 / ((0.5 * seconds + 0.06) * m_rate));
        // Table entries per frame: 440 Hz at 44100 Hz moves about 40.9 entries. The single
        // subtraction below wraps the phase correctly as long as hz is no higher than the sample
        // rate.
        const double step = hz / m_rate * TableSize;
        const float* table = waveTables().tone.data();
        double phase = 0.0; // in table entries
        double attack = 0.0;
        double decay = gain;
        double tail = 1.0;
        for (size_t i = 0; i < span.count; ++i) {
            if (i > sustainFrames) {
                tail -= releaseStep;
                if (tail < 0.0)
                    tail = 0.0;
            }
            const auto index = static_cast<size_t>(phase);
            const auto fraction = static_cast<float>(phase - static_cast<double>(index));
            const float wave = table[index] + fraction * (table[index + 1] - table[index]);
            span.add(i, static_cast<float>(decay * attack * tail) * wave);
            attack += attackStep;
            if (attack > 1.0)
                attack = 1.0;
            decay *= decayFactor;
            phase += step;
            if (phase >= TableSize)
                phase -= TableSize;
        }
    }

    // The low drum on the first beat: a sine that falls in pitch from 95 Hz to 50 Hz.
    void drum(double startSeconds, double gain)
    {
        const Span span = spanOf(startSeconds, 0.25, Centre);
        const double pitchFactor = std::exp(-1.0 / (0.04 * m_rate));
        const double decayFactor = std::exp(-1.0 / (0.07 * m_rate));
        const double entriesPerHz = static_cast<double>(TableSize) / m_rate;
        const float* table = waveTables().sine.data();
        double phase = 0.0;
        double pitch = 1.0;
        double amplitude = gain;
        for (size_t i = 0; i < span.count; ++i) {
            const auto index = static_cast<size_t>(phase);
            const auto fraction = static_cast<float>(phase - static_cast<double>(index));
            const float wave = table[index] + fraction * (table[index + 1] - table[index]);
            span.add(i, static_cast<float>(amplitude) * wave);
            // The 45 Hz part shrinks with a time constant of 40 ms, so after 40 ms the pitch is
            // near 67 Hz. No attack is needed, since the sine starts at zero.
            phase += (50.0 + 45.0 * pitch) * entriesPerHz;
            if (phase >= TableSize)
                phase -= TableSize;
            pitch *= pitchFactor;
            amplitude *= decayFactor;
        }
    }

    // The light stroke on the other beats: a short burst of softened noise.
    void tick(double startSeconds, double gain, Random& noise)
    {
        const Span span = spanOf(startSeconds, 0.06, RightSide);
        const double decayFactor = std::exp(-1.0 / (0.015 * m_rate));
        double amplitude = gain;
        double last = 0.0;
        for (size_t i = 0; i < span.count; ++i) {
            const double white = noise.unit() * 2.0 - 1.0;
            // A one-pole low-pass: the weights add up to 1, so the result stays within the range
            // of the noise.
            last = 0.6 * last + 0.4 * white;
            span.add(i, static_cast<float>(amplitude * last));
            amplitude *= decayFactor;
        }
    }

    std::vector<float> finish(double fadeOutSeconds)
    {
        const size_t count = frames();
        const auto fadeFrames = static_cast<size_t>(fadeOutSeconds * m_rate);
        // A buffer shorter than the fade is faded from its first frame, starting below full gain.
        // With a fade of zero frames the loop does not run, so nothing is divided by zero.
        const size_t fadeStart = count > fadeFrames ? count - fadeFrames : 0;
        const auto channels = static_cast<size_t>(m_channels);
        for (size_t i = fadeStart; i < count; ++i) {
            const auto fade = static_cast<float>(static_cast<double>(count - i) / static_cast<double>(fadeFrames));
            for (size_t c = 0; c < channels; ++c)
                m_buffer[i * channels + c] *= fade;
        }
        // Measured after the fade, so the peak is that of the samples handed out. A peak of 1.5
        // gives a scale of 0.5; silence gets 0 instead of a division by zero.
        float peak = 0.0f;
        for (float s : m_buffer)
            peak = std::max(peak, std::abs(s));
        const float scale = peak > 0.0f ? 0.75f / peak : 0.0f;
        for (float& s : m_buffer)
            s *= scale;
        // Moves the samples out, so no voice may be added to this mixer afterwards.
        return std::move(m_buffer);
    }

private:
    // The frames a voice covers, clipped to the buffer, and how it adds to them.
    struct Span {
        float* out;
        size_t count;
        size_t stride;
        Pan pan;
        void add(size_t i, float value) const
        {
            float* frame = out + i * stride;
            frame[0] += value * pan.left;
            if (stride == 2)
                frame[1] += value * pan.right;
        }
    };

    Span spanOf(double startSeconds, double seconds, Pan pan)
    {
        const size_t total = frames();
        // Clipping the start first keeps total - first from wrapping below zero; a voice that
        // starts past the end gets a count of 0.
        const size_t first = std::min(static_cast<size_t>(std::lround(startSeconds * m_rate)), total);
        const size_t count = std::min(static_cast<size_t>(seconds * m_rate), total - first);
        const auto stride = static_cast<size_t>(m_channels);
        // A mono tune takes every voice at full gain.
        return {m_buffer.data() + first * stride, count, stride, stride == 1 ? Centre : pan};
    }

    int m_rate;
    int m_channels;
    std::vector<float> m_buffer;
};

} // namespace

std::vector<float> DemoTune::render(const Style& style, double minSeconds, int sampleRate, int channels)
{
    sampleRate = std::max(8000, sampleRate);
    channels = std::clamp(channels, 1, 2);
    std::vector<int> pulses;
    // Text that is not a number reads as 0 and is raised to 1, so "2-x-2" becomes 2, 1, 2. Every
    // bar therefore has a length above zero.
    for (const QString& part : style.pulses.split(u'-', Qt::SkipEmptyParts))
        pulses.push_back(std::max(1, part.toInt()));
    if (pulses.empty())
        pulses = {2, 2};
    int barEighths = 0;
    for (int p : pulses)
        barEighths += p;
    const double eighth = std::max(0.05, style.eighthSeconds);
    const double barSeconds = barEighths * eighth;

    // A A B B, repeated: the shape of most dance tunes.
    constexpr int PhraseBars = 4;
    Random random(style.seed);
    // Both phrases draw from the same generator, so swapping these two lines would change every
    // tune.
    const std::vector<Note> a = phrase(pulses, random, 2, PhraseBars);
    const std::vector<Note> b = phrase(pulses, random, 4, PhraseBars);
    const std::vector<Note>* order[] = {&a, &a, &b, &b};

    const double tail = 0.6;
    // One bar is held back for the closing. For 30 s of "2-2" at 0.2 s a bar lasts 0.8 s: 29.4 /
    // 0.8 rounds up to 37, so 36 body bars and the closing make 30.2 s with the tail.
    const int bodyBars = std::max(1, static_cast<int>(std::ceil((minSeconds - tail) / barSeconds)) - 1);
    const int bars = bodyBars + 1; // and the closing bar
    Mixer mixer(static_cast<size_t>(std::ceil((bars * barSeconds + tail) * sampleRate)), sampleRate, channels);

    const std::array<int, 7> scale = scaleOf(style.mode);
    const double melodyBase = style.rootHz * 2.0;
    const double bassBase = style.rootHz / 2.0;
    const double closing = bodyBars * barSeconds;
    // Rounded up, so a last phrase may be cut short: 37 body bars take ten phrases, the tenth with
    // one bar.
    const int phraseCount = (bodyBars + PhraseBars - 1) / PhraseBars;
    for (int phraseIndex = 0; phraseIndex < phraseCount; ++phraseIndex) {
        const double phraseStart = phraseIndex * PhraseBars * barSeconds;
        for (const Note& note : *order[phraseIndex % 4]) {
            const double start = phraseStart + note.startEighth * eighth;
            // Notes are in order of start, so the first one to reach the closing bar ends the
            // phrase. The small margin absorbs rounding in the two products.
            if (start >= closing - 1e-9)
                break;
            mixer.tone(start, note.eighths * eighth, frequency(scale, melodyBase, note.degree), 0.34, LeftSide);
        }
    }
    mixer.tone(closing, barSeconds, melodyBase, 0.34, LeftSide);

    // A generator of its own, so the ticks' many draws have nothing to do with those that made the
    // melody.
    Random noise(style.seed ^ 0xA5A5A5A5u);
    for (int bar = 0; bar < bars; ++bar) {
        double at = bar * barSeconds;
        for (size_t p = 0; p < pulses.size(); ++p) {
            const bool first = p == 0;
            // Root on the first pulse, then degrees 4 and 2 in turn: "3-2-2" plays 0, 4, 2.
            const int bassDegree = first ? 0 : (p % 2 == 1 ? 4 : 2);
            // The closing bar holds one root for its whole length, and the break below leaves out
            // its other pulses.
            const double length = bar == bars - 1 ? barSeconds : pulses[p] * eighth;
            mixer.tone(at, length * 0.9, frequency(scale, bassBase, bassDegree), first ? 0.30 : 0.22, RightSide);
            if (first)
                mixer.drum(at, 0.55);
            else
                mixer.tick(at, 0.10, noise);
            if (bar == bars - 1)
                break;
            at += pulses[p] * eighth;
        }
    }
    return mixer.finish(1.0);
}
