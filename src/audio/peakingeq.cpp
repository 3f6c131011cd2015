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

void PeakingEq::process(float* interleaved, int frames) noexcept
{
    if (frames <= 0 || m_channels == 0)
        return;
    const float gain = gainDb();
    if (gain != m_appliedGainDb && !(std::isnan(gain) && std::isnan(m_appliedGainDb)))
        updateCoefficients(gain);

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

void PeakingEq::reset() noexcept
{
    std::fill(m_history.begin(), m_history.end(), History{});
}
