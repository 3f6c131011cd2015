/*
 * Composes a tune from a seed and turns it into samples and a WAV file. Two phrases are drawn
 * first as lists of notes in eighths and scale degrees; render then places them in time, converts
 * degrees to frequencies and adds each sound to a shared float buffer. Only at the end is the
 * buffer faded, scaled and converted to 16 bits, so voices may overlap without clipping. Melody
 * and noise draw from separate generators whose order of calls decides the result: an added or
 * moved draw changes the tunes.
 */
#include "app/demotune.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Semitones above the root for the degrees 0 to 6. Hijaz, for instance, has the wide step from 1
// to 4 between its second and third notes.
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
    // Reached only with a value outside the enumeration, which is then treated as Major.
    return {0, 2, 4, 5, 7, 9, 11};
}

// xorshift32: the same sequence everywhere, unlike the standard distributions.
class Random {
public:
    // Zero is replaced because xorshift maps 0 to 0 and would return nothing else; from any other
    // seed the state never becomes 0.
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
    // n has to be positive; the result lies in 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    double unit() { return static_cast<double>(next()) / 4294967296.0; }

private:
    std::uint32_t m_state;
};

struct Note {
    int startEighth = 0; // from the start of its phrase
    int eighths = 1;
    int degree = 0; // scale degree; 7 is the octave
};

// Degrees may lie outside one octave on either side. With the major scale, 9 is octave 1, step 2:
// 4 + 12 = 16 semitones up. -1 is octave -1, step 6: 11 - 12 = -1, the semitone below the root.
double frequency(const std::array<int, 7>& scale, double baseHz, int degree)
{
    // Plain division rounds towards zero and would put -1 into octave 0 with a negative index into
    // the scale; this form rounds down.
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
            static constexpr int Steps[] = {-2, -1, -1, 0, 1, 1, 2, 3};
            // The steps add up to +3 over eight entries, a slight upward drift that the chord
            // tones and the clamp hold in check.
            degree += Steps[random.below(8)];
            if (p == 0 && bar > 0) {
                static constexpr int ChordTones[] = {0, 2, 4, 7};
                const int nearest = ChordTones[random.below(4)];
                // Goes halfway to a randomly drawn chord tone instead of jumping onto it: from
                // degree 5 with tone 2 it lands on (5 + 2) / 2 = 3.
                degree = (degree + nearest) / 2;
            }
            degree = std::clamp(degree, -1, 9);
            const int length = pulses[p];
            // About a third of the longer beats are split into an eighth and a neighbouring note
            // for the rest. The neighbour is an ornament: degree stays unchanged, so the walk goes
            // on from the main note.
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

// Sums all voices into one float buffer of fixed length. finish changes that buffer in place, so
// it is called once, after the last voice.
class Mixer {
public:
    explicit Mixer(size_t frames)
        : m_buffer(frames, 0.0f)
    {
    }

    size_t frames() const { return m_buffer.size(); }

    // A plucked, slightly hollow tone: triangle and sine with a quick attack.
    void tone(double startSeconds, double seconds, double hz, double gain)
    {
        // Longer notes ring longer: the time constant is 0.23 s for a note of 0.34 s.
        const double decay = 0.5 * seconds + 0.06;
        const double release = 0.03;
        forRange(startSeconds, seconds + release, [&](double t) {
            const double phase = std::fmod(t * hz, 1.0);
            const double triangle = 4.0 * std::abs(phase - 0.5) - 1.0;
            const double wave = 0.55 * triangle + 0.45 * std::sin(TwoPi * phase);
            double envelope = std::min(1.0, t / 0.008) * std::exp(-t / decay);
            // The exponential has not reached zero when the note ends, so the last 0.03 s are
            // drawn down linearly to avoid a click.
            if (t > seconds)
                envelope *= 1.0 - (t - seconds) / release;
            return gain * envelope * wave;
        });
    }

    // The low drum on the first beat: a sine that falls in pitch.
    void drum(double startSeconds, double gain)
    {
        forRange(startSeconds, 0.25, [&](double t) {
            // The phase is the integral of a pitch that falls from 95 Hz to 50 Hz. Multiplying the
            // momentary pitch by t instead would give a different sweep.
            const double phase = TwoPi * (50.0 * t + 45.0 * 0.04 * (1.0 - std::exp(-t / 0.04)));
            return gain * std::exp(-t / 0.07) * std::sin(phase);
        });
    }

    // The light stroke on the other beats: a short burst of noise.
    void tick(double startSeconds, double gain, Random& noise)
    {
        double last = 0.0;
        forRange(startSeconds, 0.06, [&](double t) {
            const double white = noise.unit() * 2.0 - 1.0;
            last = 0.6 * last + 0.4 * white; // soften the hiss
            return gain * std::exp(-t / 0.015) * last;
        });
    }

    // Fades before it looks for the peak, so the loudest sample left after the fade sets the
    // scale. A silent buffer gets scale 0 rather than a division by zero.
    std::vector<std::int16_t> finish(double fadeOutSeconds)
    {
        const size_t fadeFrames = static_cast<size_t>(fadeOutSeconds * DemoTune::SampleRate);
        const size_t fadeStart = m_buffer.size() > fadeFrames ? m_buffer.size() - fadeFrames : 0;
        for (size_t i = fadeStart; i < m_buffer.size(); ++i)
            m_buffer[i] *=
                static_cast<float>(static_cast<double>(m_buffer.size() - i) / static_cast<double>(fadeFrames));
        float peak = 0.0f;
        for (float s : m_buffer)
            peak = std::max(peak, std::abs(s));
        const double scale = peak > 0.0f ? 0.75 * 32767.0 / peak : 0.0;
        std::vector<std::int16_t> out(m_buffer.size());
        for (size_t i = 0; i < m_buffer.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(std::lround(m_buffer[i] * scale), -32767L, 32767L));
        return out;
    }

private:
    // Calls sample with the time since the start of the sound, once per frame and in order, which
    // the filter in tick relies on. Frames past the end of the buffer are dropped; startSeconds
    // must not be negative, as it becomes an unsigned index.
    template <typename F> void forRange(double startSeconds, double seconds, F&& sample)
    {
        const auto first = static_cast<size_t>(std::lround(startSeconds * DemoTune::SampleRate));
        const auto count = static_cast<size_t>(seconds * DemoTune::SampleRate);
        for (size_t i = 0; i < count && first + i < m_buffer.size(); ++i)
            m_buffer[first + i] += static_cast<float>(sample(static_cast<double>(i) / DemoTune::SampleRate));
    }

    std::vector<float> m_buffer;
};

} // namespace

std::vector<std::int16_t> DemoTune::render(const Style& style, double minSeconds)
{
    std::vector<int> pulses;
    // Text that is not a number counts as 0 and is raised to 1, so each beat has a length and a
    // bar is never empty.
    for (const QString& part : style.pulses.split(u'-', Qt::SkipEmptyParts))
        pulses.push_back(std::max(1, part.toInt()));
    if (pulses.empty())
        pulses = {2, 2};
    int barEighths = 0;
    for (int p : pulses)
        barEighths += p;
    // The lower limit also keeps barSeconds above zero for the division below.
    const double eighth = std::max(0.05, style.eighthSeconds);
    const double barSeconds = barEighths * eighth;

    // A A B B, repeated: the shape of most dance tunes.
    constexpr int PhraseBars = 4;
    Random random(style.seed);
    const std::vector<Note> a = phrase(pulses, random, 2, PhraseBars);
    const std::vector<Note> b = phrase(pulses, random, 4, PhraseBars);
    const std::vector<Note>* order[] = {&a, &a, &b, &b};

    const double tail = 0.6;
    // Bars are rounded up, with one kept back for the close. For 20 s and bars of 0.68 s, 19.4 /
    // 0.68 = 28.5 gives 29 bars, 28 of them body, and 29 * 0.68 + 0.6 = 20.32 s in all.
    const int bodyBars = std::max(1, static_cast<int>(std::ceil((minSeconds - tail) / barSeconds)) - 1);
    const int bars = bodyBars + 1; // and the closing bar
    Mixer mixer(static_cast<size_t>(std::ceil((bars * barSeconds + tail) * SampleRate)));

    const std::array<int, 7> scale = scaleOf(style.mode);
    const double melodyBase = style.rootHz * 2.0;
    const double bassBase = style.rootHz / 2.0;
    const double closing = bodyBars * barSeconds;
    const int phraseCount = (bodyBars + PhraseBars - 1) / PhraseBars;
    for (int phraseIndex = 0; phraseIndex < phraseCount; ++phraseIndex) {
        const double phraseStart = phraseIndex * PhraseBars * barSeconds;
        for (const Note& note : *order[phraseIndex % 4]) {
            const double start = phraseStart + note.startEighth * eighth;
            // The last phrase may reach past the body and is cut here. Notes are in order of time,
            // so the rest can be skipped; the small margin catches a start that rounding puts just
            // before the closing bar.
            if (start >= closing - 1e-9)
                break;
            mixer.tone(start, note.eighths * eighth, frequency(scale, melodyBase, note.degree), 0.34);
        }
    }
    mixer.tone(closing, barSeconds, melodyBase, 0.34);

    Random noise(style.seed ^ 0xA5A5A5A5u);
    for (int bar = 0; bar < bars; ++bar) {
        double at = bar * barSeconds;
        for (size_t p = 0; p < pulses.size(); ++p) {
            const bool first = p == 0;
            // Root on the first beat, then fifth and third in turn: "2-2-2-3" gets the degrees 0,
            // 4, 2, 4.
            const int bassDegree = first ? 0 : (p % 2 == 1 ? 4 : 2);
            const double length = bar == bars - 1 ? barSeconds : pulses[p] * eighth;
            mixer.tone(at, length * 0.9, frequency(scale, bassBase, bassDegree), first ? 0.30 : 0.22);
            if (first)
                mixer.drum(at, 0.55);
            else
                mixer.tick(at, 0.10, noise);
            // The closing bar has just its first beat, with a bass note held for most of the bar.
            if (bar == bars - 1)
                break;
            at += pulses[p] * eighth;
        }
    }
    return mixer.finish(1.0);
}

// Writes a 44-byte header and then the samples, each number in little-endian order whatever the
// machine uses.
QByteArray DemoTune::wavFile(const std::vector<std::int16_t>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataBytes));
    auto u32 = [&out](quint32 v) {
        char bytes[4];
        qToLittleEndian(v, bytes);
        out.append(bytes, 4);
    };
    auto u16 = [&out](quint16 v) {
        char bytes[2];
        qToLittleEndian(v, bytes);
        out.append(bytes, 2);
    };
    out.append("RIFF", 4);
    // Counts what follows this field: 36 more header bytes and the data. 22050 samples give 44100
    // data bytes and 44136 here.
    u32(36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    u32(16); // size of the format chunk
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<quint32>(sampleRate));
    u32(static_cast<quint32>(sampleRate) * 2); // bytes per second
    u16(2);                                    // bytes per frame
    u16(16);                                   // bits per sample
    out.append("data", 4);
    u32(dataBytes);
    for (std::int16_t s : samples)
        u16(static_cast<quint16>(s));
    return out;
}
