#include "audio/playerengine.h"

#include "audio/audiounits.h"
#include "audio/ffmpegsource.h"
#include "audio/playbackchannel.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

PlayerEngine::PlayerEngine(AudioHost& host, std::unique_ptr<AudioOutput> output, CdTrackOpener openCdTrack,
                           FileOpener openFile)
    : m_host(host)
    , m_output(std::move(output))
    , m_openCdTrack(std::move(openCdTrack))
    , m_openFile(std::move(openFile))
{
    if (!m_openFile)
        m_openFile = [](const QString& path, FfmpegSource::Probe probe) {
            return FfmpegSource::openFile(path, probe);
        };
    if (!m_output->open(this))
        m_error = ErrorDevice;
}

PlayerEngine::~PlayerEngine()
{
    done();
}

int PlayerEngine::numericValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 1'000'000)
            return 0; // no drive has that many tracks
    }
    return static_cast<int>(value);
}

void PlayerEngine::render(float* out, int frames) noexcept
{
    m_callbackCount.fetch_add(1, std::memory_order_seq_cst);
    PlaybackChannel* channel = m_live.load(std::memory_order_seq_cst);
    if (channel)
        channel->render(out, frames);
    else
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
    m_callbackCount.fetch_add(1, std::memory_order_release);
}

void PlayerEngine::releaseChannel()
{
    if (!m_channel)
        return;
    if (!m_measuringPath.isEmpty() && m_channel->lengthSettled()) {
        constexpr qsizetype MaxRemembered = 256; // an evening's dances and then some
        if (m_measuredLengths.size() >= MaxRemembered)
            m_measuredLengths.clear();
        m_measuredLengths.insert(m_measuringPath, MeasuredLength{m_measuringStamp, m_channel->lengthFrames()});
    }
    m_measuringPath.clear();
    m_live.store(nullptr, std::memory_order_seq_cst);
    // A callback that took the old dance before the store finishes within one buffer.
    const quint64 seen = m_callbackCount.load(std::memory_order_seq_cst);
    if (seen % 2 != 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_callbackCount.load(std::memory_order_acquire) == seen) {
            if (std::chrono::steady_clock::now() > deadline) {
                // A callback that never returns: keeping the dance alive is safer than freeing it under it.
                (void)m_channel.release();
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    m_channel.reset();
}

PlayerEngine::FileStamp PlayerEngine::stampOf(const QString& path)
{
    const QFileInfo info(path);
    return FileStamp{info.size(), info.lastModified()};
}

PlayerEngine::Opened PlayerEngine::openSource(const QString& text)
{
    Opened opened;
    for (const FfmpegSource::Probe probe : {FfmpegSource::Probe::Any, FfmpegSource::Probe::Module}) {
        auto source = m_openFile(text, probe);
        if (!source)
            continue;
        if (!source->lengthIsExact()) {
            const FileStamp stamp = stampOf(text);
            const auto known = m_measuredLengths.constFind(text);
            if (known != m_measuredLengths.cend() && known->stamp == stamp) {
                opened.lengthFrames = known->frames;
                opened.source = std::move(source);
                return opened;
            }
            // No length in the header at all: the packets' durations (read, not
            // decoded) give one now; the decode thread makes it exact if need be.
            if (source->lengthFrames() < 0)
                source->measureLength(false);
            opened.measurer = source->lengthMeasurer();
            if (opened.measurer) {
                m_measuringPath = text;
                m_measuringStamp = stamp;
            }
        }
        opened.lengthFrames = source->lengthFrames();
        opened.source = std::move(source);
        return opened;
    }
    // A file path reads as 0 here, so track -1: only a track number gets this far.
    const int track = numericValue(text) - 1;
    if (track >= 0 && m_openCdTrack) {
        if (auto source = m_openCdTrack(m_cdDrive, track)) {
            opened.lengthFrames = source->lengthFrames();
            opened.source = std::move(source);
        }
    }
    return opened;
}

bool PlayerEngine::waitForDecoder(int timeoutMs)
{
    return !m_channel || m_channel->waitForDecoder(timeoutMs);
}

void PlayerEngine::dance_name(const QString& passedInData)
{
    m_path = passedInData;
    releaseChannel();
    Opened opened = openSource(passedInData);
    if (!opened.source) {
        m_error = QFileInfo(passedInData).isFile() ? ErrorFormat : ErrorFileOpen;
        return;
    }
    m_channel =
        std::make_unique<PlaybackChannel>(std::move(opened.source), opened.lengthFrames, std::move(opened.measurer));
    m_live.store(m_channel.get(), std::memory_order_seq_cst);
    for (int band = 0; band < 4; ++band)
        UpdateFX(band);
    dance_volume(m_host.volumeSlider());
    m_error = ErrorNone;
}

bool PlayerEngine::durationSettled() const
{
    return !m_channel || m_channel->lengthSettled();
}

bool PlayerEngine::needChannel()
{
    m_error = m_channel ? ErrorNone : ErrorHandle;
    return m_channel != nullptr;
}

double PlayerEngine::dance_duration() const
{
    if (!m_channel)
        return -1.0;
    const qint64 length = m_channel->lengthFrames();
    return length < 0 ? -1.0 : static_cast<double>(length) / AudioSource::SampleRate;
}

double PlayerEngine::dance_position() const
{
    if (!m_channel)
        return -1.0;
    return static_cast<double>(m_channel->positionFrames()) / AudioSource::SampleRate;
}

int PlayerEngine::is_playing() const
{
    if (!m_channel)
        return Stopped;
    switch (m_channel->state()) {
    case PlaybackChannel::State::Playing:
        return m_channel->stalled() ? Stalled : Playing;
    case PlaybackChannel::State::Paused:
        return Paused;
    default:
        return Stopped;
    }
}

void PlayerEngine::dance_positionfine(double fraction)
{
    if (!needChannel() || !std::isfinite(fraction))
        return;
    const qint64 length = m_channel->lengthFrames();
    if (length < 0)
        return;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    m_channel->seekFrame(std::llround(static_cast<double>(length) * clamped));
}

void PlayerEngine::dance_tempo(double speedFactor)
{
    if (needChannel() && std::isfinite(speedFactor))
        m_channel->setTempoRatio(AudioUnits::tempoRatio(speedFactor));
}

void PlayerEngine::dance_volume(int value)
{
    if (needChannel())
        m_channel->setVolume(AudioUnits::volumeLinear(value));
}

void PlayerEngine::UpdateFX(int band)
{
    if (!needChannel())
        return;
    if (band == 3)
        m_channel->setReverbWet(AudioUnits::reverbWet(m_host.toneSlider(3)));
    else if (band >= 0 && band < 3)
        m_channel->setBandGainDb(band, AudioUnits::bandGainDb(m_host.toneSlider(band)));
}

void PlayerEngine::play()
{
    if (!needChannel())
        return;
    if (!outputOpen()) {
        m_error = ErrorDevice;
        return;
    }
    m_channel->play();
}

void PlayerEngine::stopdance(int inCountdown)
{
    if (m_channel)
        m_channel->stop();
    if (inCountdown == 0)
        reload_dance();
}

void PlayerEngine::pause(int paused)
{
    if (paused == -1) {
        if (m_channel)
            m_channel->pause();
        reload_dance();
    } else {
        play();
    }
}

// Recreates the dance the sequencer started last, unstarted, at the progress
// marker, with the tempo and volume the sliders show.
void PlayerEngine::reload_dance()
{
    const double marker = m_host.progressFraction();
    dance_name(m_host.lastStartedPath());
    dance_positionfine(marker);
    dance_tempo(m_host.tempoFactor());
    dance_volume(m_host.volumeSlider());
}

void PlayerEngine::done()
{
    releaseChannel();
    if (m_output)
        m_output->close();
}

int PlayerEngine::reinitOutput()
{
    m_output->close();
    m_error = m_output->open(this) ? ErrorNone : ErrorDevice;
    return m_error;
}
