#include "audio/peakingeq.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

static_assert(std::atomic<float>::is_always_lock_free, "the device callback reads the gain without locks");

namespace {

// Gains beyond this are no tone control any more; a wild value (or NaN) from a
// caller must not turn the filter into a howl.
constexpr double MaxGainDb = 30.0;
// Filter memory below this is inaudible; dropping it keeps the CPU away from
// denormal numbers while a dance fades into silence.
constexpr double Negligible = 1e-25;

double flushTiny(double v) noexcept
{
    return std::abs(v) < Negligible ? 0.0 : v;
}

} // namespace

PeakingEq::Coefficients PeakingEq::coefficients(double sampleRate, double centreHz, double bandwidthOctaves,
                                                double gainDb) noexcept
{
    if (!std::isfinite(gainDb) || gainDb == 0.0 || !(sampleRate > 0.0) || !(centreHz > 0.0) ||
        centreHz >= 0.5 * sampleRate || !(bandwidthOctaves > 0.0))
        return {};
    gainDb = std::clamp(gainDb, -MaxGainDb, MaxGainDb);
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * centreHz / sampleRate;
    const double sinW0 = std::sin(w0);
    const double cosW0 = std::cos(w0);
    // Bandwidth form: the octave width is measured at the half-gain points of
    // the analogue prototype, with the bilinear transform's warping undone.
    const double alpha = sinW0 * std::sinh(std::numbers::ln2 / 2.0 * bandwidthOctaves * w0 / sinW0);
    const double a0 = 1.0 + alpha / a;
    Coefficients c;
    c.b0 = (1.0 + alpha * a) / a0;
    c.b1 = -2.0 * cosW0 / a0;
    c.b2 = (1.0 - alpha * a) / a0;
    c.a1 = -2.0 * cosW0 / a0;
    c.a2 = (1.0 - alpha / a) / a0;
    return c;
}

double PeakingEq::responseDb(const Coefficients& c, double sampleRate, double frequencyHz) noexcept
{
    const double w = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> h = (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
    return 20.0 * std::log10(std::abs(h));
}

void PeakingEq::prepare(double sampleRate, int channels, double centreHz, double bandwidthOctaves)
{
    m_sampleRate = sampleRate;
    m_centreHz = centreHz;
    m_bandwidth = bandwidthOctaves;
    m_channels = std::max(channels, 0);
    m_history.assign(size_t(m_channels), History{});
    updateCoefficients(gainDb());
}

void PeakingEq::updateCoefficients(float gainDb) noexcept
{
    m_appliedGainDb = gainDb;
    m_coefficients = coefficients(m_sampleRate, m_centreHz, m_bandwidth, gainDb);
    const Coefficients identity;
    m_identity = m_coefficients.b0 == identity.b0 && m_coefficients.b1 == identity.b1 &&
                 m_coefficients.b2 == identity.b2 && m_coefficients.a1 == identity.a1 &&
                 m_coefficients.a2 == identity.a2;
}

void PeakingEq::followGain() noexcept
{
    const float gain = gainDb();
    if (gain != m_appliedGainDb && !(std::isnan(gain) && std::isnan(m_appliedGainDb)))
        updateCoefficients(gain);
}

void PeakingEq::process(float* interleaved, int frames) noexcept
{
    if (frames <= 0 || m_channels == 0)
        return;
    followGain();

    const int channels = m_channels;
    if (m_identity) {
        // The identity filter's direct-form memory is just the last two samples.
        for (int ch = 0; ch < channels; ++ch) {
            History& h = m_history[size_t(ch)];
            if (frames >= 2) {
                h.x2 = h.y2 = interleaved[(frames - 2) * channels + ch];
                h.x1 = h.y1 = interleaved[(frames - 1) * channels + ch];
            } else {
                h.x2 = h.x1;
                h.y2 = h.y1;
                h.x1 = h.y1 = interleaved[ch];
            }
        }
        return;
    }

    const Coefficients c = m_coefficients;
    if (channels == 2) {
        // Both sides in one pass: two independent recursions keep the CPU's
        // pipelines busy where one would wait on its own previous result.
        History l = m_history[0];
        History r = m_history[1];
        for (int i = 0; i < frames; ++i) {
            float* frame = interleaved + 2 * i;
            const double xl = frame[0];
            const double xr = frame[1];
            const double yl = c.b0 * xl + c.b1 * l.x1 + c.b2 * l.x2 - c.a1 * l.y1 - c.a2 * l.y2;
            const double yr = c.b0 * xr + c.b1 * r.x1 + c.b2 * r.x2 - c.a1 * r.y1 - c.a2 * r.y2;
            l.x2 = l.x1;
            l.x1 = xl;
            l.y2 = l.y1;
            l.y1 = yl;
            r.x2 = r.x1;
            r.x1 = xr;
            r.y2 = r.y1;
            r.y1 = yr;
            frame[0] = static_cast<float>(yl);
            frame[1] = static_cast<float>(yr);
        }
        for (History* h : {&l, &r}) {
            h->y1 = flushTiny(h->y1);
            h->y2 = flushTiny(h->y2);
        }
        m_history[0] = l;
        m_history[1] = r;
        return;
    }
    for (int ch = 0; ch < channels; ++ch) {
        History h = m_history[size_t(ch)];
        float* sample = interleaved + ch;
        for (int i = 0; i < frames; ++i, sample += channels) {
            const double x = *sample;
            const double y = c.b0 * x + c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2;
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            *sample = static_cast<float>(y);
        }
        h.y1 = flushTiny(h.y1);
        h.y2 = flushTiny(h.y2);
        m_history[size_t(ch)] = h;
    }
}

namespace {

// Both sides of a stereo frame in one SSE2 (or NEON) register.
using Double2 = double __attribute__((vector_size(16)));

struct Stage {
    Double2 b0, b1, b2, a1, a2;
};

// Direct form I through `Count` bands. In a cascade the input memory of a
// band is the output memory of the band before it, so the chain keeps the
// signal's last two values at each point: z1[0], z2[0] before the first band,
// z1[k], z2[k] after band k.
template <int Count>
void runChain(const Stage* stages, Double2* z1, Double2* z2, float* interleaved, int frames) noexcept
{
    Stage s[Count];
    Double2 p1[Count + 1];
    Double2 p2[Count + 1];
    for (int k = 0; k < Count; ++k)
        s[k] = stages[k];
    for (int k = 0; k <= Count; ++k) {
        p1[k] = z1[k];
        p2[k] = z2[k];
    }
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + 2 * i;
        Double2 x = {frame[0], frame[1]};
#pragma GCC unroll 4
        for (int k = 0; k < Count; ++k) {
            // The term on the band's own last output comes last: it is all
            // the next frame has to wait for.
            const Double2 y =
                s[k].b0 * x + s[k].b1 * p1[k] + s[k].b2 * p2[k] - s[k].a2 * p2[k + 1] - s[k].a1 * p1[k + 1];
            p2[k] = p1[k];
            p1[k] = x;
            x = y;
        }
        p2[Count] = p1[Count];
        p1[Count] = x;
        frame[0] = static_cast<float>(x[0]);
        frame[1] = static_cast<float>(x[1]);
    }
    for (int k = 0; k <= Count; ++k) {
        z1[k] = p1[k];
        z2[k] = p2[k];
    }
}

} // namespace

void PeakingEq::processChain(std::span<PeakingEq> bands, float* interleaved, int frames) noexcept
{
    constexpr int MaxBands = 3;
    if (frames <= 0 || bands.empty())
        return;
    bool stereo = bands.size() <= size_t(MaxBands);
    for (PeakingEq& band : bands) {
        band.followGain();
        stereo = stereo && band.m_channels == 2;
    }
    int active[MaxBands];
    int count = 0;
    if (stereo) {
        for (size_t b = 0; b < bands.size(); ++b) {
            if (!bands[b].m_identity)
                active[count++] = int(b);
        }
    }
    if (count == 0) {
        // Nothing to filter, or not the stereo layout the chain is made for.
        for (PeakingEq& band : bands)
            band.process(interleaved, frames);
        return;
    }

    Stage stages[MaxBands];
    Double2 x1[MaxBands]; // each filtering band's input memory
    Double2 x2[MaxBands];
    Double2 y1[MaxBands]; // and its output memory
    Double2 y2[MaxBands];
    for (int k = 0; k < count; ++k) {
        const PeakingEq& band = bands[size_t(active[k])];
        const Coefficients& c = band.m_coefficients;
        stages[k] = Stage{Double2{c.b0, c.b0}, Double2{c.b1, c.b1}, Double2{c.b2, c.b2}, Double2{c.a1, c.a1},
                          Double2{c.a2, c.a2}};
        const History& l = band.m_history[0];
        const History& r = band.m_history[1];
        x1[k] = Double2{l.x1, r.x1};
        x2[k] = Double2{l.x2, r.x2};
        y1[k] = Double2{l.y1, r.y1};
        y2[k] = Double2{l.y2, r.y2};
    }
    // Right after a band went flat or came back, a band's input memory is not
    // yet the output memory of the band before it: the first two frames go
    // band by band.
    const int lead = std::min(frames, 2);
    for (int i = 0; i < lead; ++i) {
        float* frame = interleaved + 2 * i;
        Double2 x = {frame[0], frame[1]};
        for (int k = 0; k < count; ++k) {
            const Stage& st = stages[k];
            const Double2 y = st.b0 * x + st.b1 * x1[k] + st.b2 * x2[k] - st.a2 * y2[k] - st.a1 * y1[k];
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            x = y;
        }
        frame[0] = static_cast<float>(x[0]);
        frame[1] = static_cast<float>(x[1]);
    }
    if (frames > lead) {
        Double2 z1[MaxBands + 1];
        Double2 z2[MaxBands + 1];
        z1[0] = x1[0];
        z2[0] = x2[0];
        for (int k = 0; k < count; ++k) {
            z1[k + 1] = y1[k];
            z2[k + 1] = y2[k];
        }
        float* rest = interleaved + 2 * lead;
        switch (count) {
        case 1:
            runChain<1>(stages, z1, z2, rest, frames - lead);
            break;
        case 2:
            runChain<2>(stages, z1, z2, rest, frames - lead);
            break;
        default:
            runChain<3>(stages, z1, z2, rest, frames - lead);
            break;
        }
        for (int k = 0; k < count; ++k) {
            x1[k] = z1[k];
            x2[k] = z2[k];
            y1[k] = z1[k + 1];
            y2[k] = z2[k + 1];
        }
    }
    // Back into each band's memory; a band at 0 dB holds the signal at its
    // place in the chain: the output of the filtering band before it, or the input.
    int filtered = 0; // filtering bands before band b
    for (size_t b = 0; b < bands.size(); ++b) {
        PeakingEq& band = bands[b];
        const bool filters = filtered < count && active[filtered] == int(b);
        const Double2 in1 = filters || filtered == 0 ? x1[filters ? filtered : 0] : y1[filtered - 1];
        const Double2 in2 = filters || filtered == 0 ? x2[filters ? filtered : 0] : y2[filtered - 1];
        const Double2 out1 = filters ? y1[filtered] : in1;
        const Double2 out2 = filters ? y2[filtered] : in2;
        for (int ch = 0; ch < 2; ++ch) {
            History& h = band.m_history[size_t(ch)];
            h.x1 = in1[ch];
            h.x2 = in2[ch];
            h.y1 = flushTiny(out1[ch]);
            h.y2 = flushTiny(out2[ch]);
        }
        if (filters)
            ++filtered;
    }
}

void PeakingEq::reset() noexcept
{
    std::fill(m_history.begin(), m_history.end(), History{});
}
