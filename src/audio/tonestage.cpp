/*
 * Passes calls on to three equalizer bands and one reverb, with audio going through the bands
 * first and the reverb last, in the caller's own buffer.
 */
#include "audio/tonestage.h"

void ToneStage::prepare(int sampleRate, int channels)
{
    for (int band = 0; band < BandCount; ++band)
        m_bands[size_t(band)].prepare(sampleRate, channels, BandCentresHz[size_t(band)], BandwidthOctaves);
    m_reverb.prepare(sampleRate, channels);
}

void ToneStage::setBandGainDb(int band, float gainDb) noexcept
{
    // A band outside 0..2 is dropped here and reads back as 0 dB in bandGainDb().
    if (band >= 0 && band < BandCount)
        m_bands[size_t(band)].setGainDb(gainDb);
}

float ToneStage::bandGainDb(int band) const noexcept
{
    return band >= 0 && band < BandCount ? m_bands[size_t(band)].gainDb() : 0.0f;
}

void ToneStage::process(float* interleaved, int frames) noexcept
{
    PeakingEq::processChain(m_bands, interleaved, frames);
    m_reverb.process(interleaved, frames);
}

void ToneStage::reset() noexcept
{
    for (PeakingEq& band : m_bands)
        band.reset();
    m_reverb.reset();
}
