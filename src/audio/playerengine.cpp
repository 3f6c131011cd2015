/*
 * Drives one dance at a time from the UI thread through load, settings and playback. A load gets a
 * ticket and a Pending record; until its answer comes, seek, tempo, volume and play are only noted
 * there, and install() then replays them on the new channel. Pending and channel are never both
 * set, because request() releases the old channel and deliverAnswers() clears the record before
 * installing. The output's callback sees just m_live, and its counter tells the loader when a
 * released channel is out of use.
 */
#include "audio/playerengine.h"

#include "audio/audiounits.h"
#include "audio/playbackchannel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

PlayerEngine::PlayerEngine(AudioHost& host, std::unique_ptr<AudioOutput> output, CdTrackOpener openCdTrack,
                           FileOpener openFile)
    : m_host(host)
    , m_output(std::move(output))
    , m_answerContext(std::make_unique<QObject>())
{
    m_loader = std::make_unique<EngineLoader>(std::move(openFile), std::move(openCdTrack), [this] {
        // Loader thread: the answer is taken on the UI thread.
        QMetaObject::invokeMethod(
            m_answerContext.get(), [this] { deliverAnswers(); }, Qt::QueuedConnection);
    });
    if (!m_output->open(this))
        m_error = Error::Device;
}

PlayerEngine::~PlayerEngine()
{
    shutDown();
}

// The counter goes up before m_live is read, and again once the channel is finished with. Together
// with the opposite order in releaseChannel() this leaves two cases: the callback reads null, or
// the releasing thread reads an odd count and knows a callback may still hold the channel. For
// example 6 becomes 7 during a callback and 8 after it.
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

// Unpublishes the loaded dance at once (silence from the next callback) and
// leaves the waiting and the freeing to the loader thread.
void PlayerEngine::releaseChannel()
{
    if (!m_channel)
        return;
    // Must come before the count is read. The other way round, a callback could start in between
    // and take the channel without showing up in the count.
    m_live.store(nullptr, std::memory_order_seq_cst);
    // A callback that took the dance before the store finishes within one buffer.
    const quint64 seen = m_callbackCount.load(std::memory_order_seq_cst);
    m_loader->retire(std::move(m_channel), m_measuring, &m_callbackCount, seen);
    m_measuring = {};
}

void PlayerEngine::load(const QString& text, LoadDone done)
{
    if (m_shutDown)
        return;
    request(text, std::move(done));
}

// Replaces whatever is loading or loaded. The callback of a replaced load is queued rather than
// called here, so the caller is not re-entered halfway through the change.
void PlayerEngine::request(const QString& text, LoadDone done)
{
    if (m_pending) {
        LoadResult replaced;
        // m_path still names the load being replaced; it is overwritten further down.
        replaced.text = m_path;
        replaced.superseded = true;
        m_replaced.emplace_back(std::move(m_pending->done), replaced);
        QMetaObject::invokeMethod(
            m_answerContext.get(), [this] { deliverAnswers(); }, Qt::QueuedConnection);
    }
    m_path = text;
    releaseChannel();
    m_pending = Pending{};
    m_pending->ticket = ++m_lastTicket;
    m_pending->done = std::move(done);
    m_error = Error::None;
    m_loader->open(m_pending->ticket, text);
}

void PlayerEngine::answer(const LoadDone& done, const LoadResult& result)
{
    if (done)
        done(result);
}

// Runs on the UI thread, from the posted events or from waitForLoad(). The replaced list is taken
// out before the loop because a callback may call load(), which can append to m_replaced.
void PlayerEngine::deliverAnswers()
{
    if (m_shutDown)
        return;
    for (auto& [done, result] : std::exchange(m_replaced, {}))
        answer(done, result);
    for (EngineLoader::Answer& a : m_loader->takeAnswers()) {
        // With ticket 4 replaced by 5, the answer for 4 arrives while 5 is pending and is retired
        // here.
        if (a.skipped || !m_pending || a.ticket != m_pending->ticket) {
            // Replaced after it was built: it never went live.
            m_loader->retire(std::move(a.channel), {}, nullptr, 0);
            continue;
        }
        const Pending pending = std::move(*m_pending);
        // Cleared before install(): while a record exists, setVolume(), setTempo(),
        // seekToFraction() and play() would write into it instead of reaching the channel.
        m_pending.reset();
        install(a, pending);
        // Carries the load's own error. A Device error raised by play() inside install() shows
        // only in lastError().
        LoadResult result;
        result.text = a.text;
        result.error = a.error;
        result.fileFound = a.fileFound;
        // The answer may ask for another load: what is left here is then stale.
        answer(pending.done, result);
    }
}

// A failed load leaves just its error behind, and the noted settings are dropped. Otherwise the
// settings go in first and play() comes last.
void PlayerEngine::install(EngineLoader::Answer& answer, const Pending& pending)
{
    m_error = answer.error;
    if (!answer.channel)
        return;
    m_channel = std::move(answer.channel);
    m_measuring = answer.measuring;
    m_live.store(m_channel.get(), std::memory_order_seq_cst);
    for (int band = 0; band < ToneBandCount; ++band)
        applyTone(static_cast<ToneBand>(band));
    setVolume(pending.volume.value_or(m_host.volumeSlider()));
    if (pending.tempoFactor)
        setTempo(*pending.tempoFactor);
    if (pending.seekFraction)
        seekToFraction(*pending.seekFraction);
    // Set before play(), so that a Device error from there survives.
    m_error = Error::None;
    if (pending.play)
        play();
}

// The timeout covers all rounds together: if the first load uses 3000 of 5000 ms, the next has
// 2000 left. A timeout of 0 returns false even when nothing is loading.
bool PlayerEngine::waitForLoad(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // An answer may ask for the next load (a check that tries several dances): wait for those too.
    do {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !m_loader->waitUntilIdle(static_cast<int>(left.count())))
            return false;
        deliverAnswers();
    } while (m_pending || !m_replaced.empty());
    return true;
}

bool PlayerEngine::waitForDecoder(int timeoutMs)
{
    return !m_channel || m_channel->waitForDecoder(timeoutMs);
}

bool PlayerEngine::durationSettled() const
{
    return !m_pending && (!m_channel || m_channel->lengthSettled());
}

// Also rewrites m_error, so a command that finds a channel clears an earlier error.
bool PlayerEngine::needChannel()
{
    m_error = m_channel ? Error::None : Error::Handle;
    return m_channel != nullptr;
}

double PlayerEngine::duration() const
{
    if (!m_channel)
        return -1.0;
    const qint64 length = m_channel->lengthFrames();
    return length < 0 ? -1.0 : static_cast<double>(length) / AudioSource::SampleRate;
}

double PlayerEngine::position() const
{
    if (!m_channel)
        return -1.0;
    return static_cast<double>(m_channel->positionFrames()) / AudioSource::SampleRate;
}

// A pending load already reports Playing once play() was asked for, so callers see no stopped gap
// while the file opens.
AudioEngine::Activity PlayerEngine::activity() const
{
    if (m_pending)
        return m_pending->play ? Activity::Playing : Activity::Stopped;
    if (!m_channel)
        return Activity::Stopped;
    switch (m_channel->state()) {
    case PlaybackChannel::State::Playing:
        return m_channel->stalled() ? Activity::Stalled : Activity::Playing;
    case PlaybackChannel::State::Paused:
        return Activity::Paused;
    default:
        return Activity::Stopped;
    }
}

// While loading, the fraction is kept as given and clamped when install() calls again. With
// 1000000 frames, 0.25 seeks to frame 250000 and 1.2 to the end. An unknown length ignores the
// seek.
void PlayerEngine::seekToFraction(double fraction)
{
    if (m_pending) {
        if (std::isfinite(fraction))
            m_pending->seekFraction = fraction;
        return;
    }
    if (!needChannel() || !std::isfinite(fraction))
        return;
    const qint64 length = m_channel->lengthFrames();
    if (length < 0)
        return;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    m_channel->seekFrame(std::llround(static_cast<double>(length) * clamped));
}

void PlayerEngine::setTempo(double speedFactor)
{
    if (m_pending) {
        if (std::isfinite(speedFactor))
            m_pending->tempoFactor = speedFactor;
        return;
    }
    if (needChannel() && std::isfinite(speedFactor))
        m_channel->setTempoRatio(AudioUnits::tempoRatio(speedFactor));
}

void PlayerEngine::setVolume(int value)
{
    if (m_pending) {
        m_pending->volume = value;
        return;
    }
    if (needChannel())
        m_channel->setVolume(AudioUnits::volumeLinear(value));
}

void PlayerEngine::applyTone(ToneBand band)
{
    // A dance on its way takes every band from the sliders when it arrives.
    if (m_pending || !needChannel())
        return;
    const int slider = m_host.toneSlider(static_cast<int>(band));
    if (band == ToneBand::Reverb)
        m_channel->setReverbWet(AudioUnits::reverbWet(slider));
    else
        m_channel->setBandGainDb(static_cast<int>(band), AudioUnits::bandGainDb(slider));
}

void PlayerEngine::play()
{
    if (m_pending) {
        m_pending->play = true;
        return;
    }
    if (!needChannel())
        return;
    if (!outputOpen()) {
        m_error = Error::Device;
        return;
    }
    m_channel->play();
}

void PlayerEngine::stop()
{
    if (m_pending)
        m_pending->play = false;
    if (m_channel)
        m_channel->stop();
}

void PlayerEngine::stopAndReloadAtMarker()
{
    stop();
    reloadAtMarker();
}

void PlayerEngine::pauseAndRewindToMarker()
{
    if (m_pending)
        m_pending->play = false;
    if (m_channel)
        m_channel->pause();
    reloadAtMarker();
}

// Loads the dance the sequencer started last again, unstarted, at the
// progress marker, with the tempo and volume the sliders show now.
void PlayerEngine::reloadAtMarker()
{
    if (m_shutDown)
        return;
    // Read before request(), which releases the channel and makes position() return -1.
    const double marker = m_host.progressFraction();
    request(m_host.lastStartedPath(), {});
    // request() has just filled the record and its answer can only arrive through a later
    // delivery, so it is still there. play stays false, which keeps the dance unstarted.
    m_pending->seekFraction = marker;
    m_pending->tempoFactor = m_host.tempoFactor();
    m_pending->volume = m_host.volumeSlider();
}

void PlayerEngine::releaseFile()
{
    if (m_shutDown)
        return;
    if (m_pending) {
        LoadResult dropped;
        dropped.text = m_path;
        dropped.superseded = true;
        m_replaced.emplace_back(std::move(m_pending->done), dropped);
        m_pending.reset();
        // The open still queued is skipped; one already running is retired when it answers.
        m_loader->skipOpens(++m_lastTicket);
        QMetaObject::invokeMethod(
            m_answerContext.get(), [this] { deliverAnswers(); }, Qt::QueuedConnection);
    }
    releaseChannel();
    m_path.clear();
}

// Final and repeatable; the destructor calls it too. The flag comes first so that deliveries
// already posted do nothing, and callbacks still waiting are dropped without an answer. Waiting
// for the loader is limited to 5 seconds.
void PlayerEngine::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_pending.reset();
    m_replaced.clear();
    releaseChannel();
    if (m_output)
        m_output->close();
    m_loader->dropOpens();
    m_loader->waitUntilIdle(5000);
}

// The channel and m_live are left alone, so the new output goes on rendering the loaded dance.
AudioEngine::Error PlayerEngine::reopenOutput()
{
    m_output->close();
    m_error = m_output->open(this) ? Error::None : Error::Device;
    return m_error;
}
