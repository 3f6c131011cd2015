#include "audio/playbackchannel.h"

#include "audio/denormalguard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <soundtouch/SoundTouch.h>
#include <thread>

namespace {

constexpr int RingBlocks = 64;   // about 1.5 s of decoded audio ahead of the device
constexpr int FeedFrames = 256;  // frames handed to the stretcher at a time
constexpr int MaxZeroFeeds = 64; // bound on the silence that flushes the stretcher's tail
constexpr auto DecoderIdle = std::chrono::milliseconds(5);

} // namespace

PlaybackChannel::PlaybackChannel(std::unique_ptr<AudioSource> source, qint64 lengthFrames,
                                 std::unique_ptr<LengthMeasurer> measurer)
    : m_source(std::move(source))
    , m_measurer(std::move(measurer))
    , m_ring(RingBlocks)
    , m_stretcher(std::make_unique<soundtouch::SoundTouch>())
    , m_zeros(static_cast<size_t>(FeedFrames) * FrameRing::Channels, 0.0f)
    , m_lengthFrames(lengthFrames)
    , m_lengthSettled(!m_measurer && lengthFrames >= 0)
{
    m_stretcher->setSampleRate(AudioSource::SampleRate);
    m_stretcher->setChannels(AudioSource::Channels);
    // Short processing sequences: a tempo change is heard after what the
    // stretcher has already made, at most one sequence (about 22 ms) later.
    m_stretcher->setSetting(SETTING_SEQUENCE_MS, 30);
    m_stretcher->setSetting(SETTING_SEEKWINDOW_MS, 12);
    m_stretcher->setSetting(SETTING_OVERLAP_MS, 8);
    // Only the tempo changes, so the stretcher's rate transposer runs at 1.0,
    // where its anti-alias filter is an identity that costs a fifth of its time.
    m_stretcher->setSetting(SETTING_USE_AA_FILTER, 0);
    // The splice search scans coarsely, then around its two best candidates:
    // a fifth of the full scan's time, which with the short sequences above
    // is most of the chain's. The price is a slightly worse splice now and
    // then on long steady tones (bench/audio_bench measures both searches).
    m_stretcher->setSetting(SETTING_USE_QUICKSEEK, 1);
    prewarmStretcher();
    m_tone.prepare(AudioSource::SampleRate, AudioSource::Channels);
    m_decoder = std::thread([this] { decodeLoop(); });
}

PlaybackChannel::~PlaybackChannel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_decoder.join();
}

// Runs the stretcher at both ends of its tempo range with the callback's feed
// and slice sizes, so that every buffer it keeps has reached its largest size
// before the callback uses it. Its buffers stop growing after four slices;
// twice that keeps a margin and costs the loader thread about 2 ms per load.
void PlaybackChannel::prewarmStretcher()
{
    std::vector<float> scratch(static_cast<size_t>(SliceFrames) * FrameRing::Channels);
    for (const double ratio : {MinTempoRatio, MaxTempoRatio, 1.0}) {
        m_stretcher->setTempo(ratio);
        for (int i = 0; i < 8; ++i) {
            while (m_stretcher->numSamples() < static_cast<unsigned>(SliceFrames))
                m_stretcher->putSamples(m_zeros.data(), FeedFrames);
            m_stretcher->receiveSamples(scratch.data(), SliceFrames);
        }
        m_stretcher->clear();
    }
    m_stretcher->setTempo(1.0);
}

void PlaybackChannel::decodeLoop()
{
    quint32 generation = 0;
    qint64 next = 0;
    qint64 generationStart = 0;
    bool endWritten = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        const quint32 requested = m_seekGeneration.load(std::memory_order_acquire);
        if (requested != generation) {
            generation = requested;
            next = generationStart = m_seekTarget;
            lock.unlock();
            m_source->seekFrame(next);
            m_endWritten.store(false, std::memory_order_release);
            m_decodedGeneration.store(generation, std::memory_order_release);
            endWritten = false;
            lock.lock();
            continue;
        }
        FrameRing::Block* block = endWritten ? nullptr : m_ring.writeSlot();
        if (!block) {
            // The ring is full or holds the end: time for the length measurement.
            if (m_measurer) {
                lock.unlock();
                measureSome();
                lock.lock();
            } else {
                m_wake.wait_for(lock, DecoderIdle);
            }
            continue;
        }
        lock.unlock();
        const int n = m_source->read(block->samples, FrameRing::BlockFrames);
        block->generation = generation;
        block->sourceFrame = next;
        block->frames = std::max(n, 0);
        block->end = n <= 0;
        next += block->frames;
        endWritten = block->end;
        // Every frame from the first to a clean end: that count is the length.
        // Published before the end block, so the callback ends on it.
        if (n == 0 && generationStart == 0 && !m_lengthSettled.load(std::memory_order_acquire))
            settleLength(next);
        m_ring.commitWrite();
        if (endWritten)
            m_endWritten.store(true, std::memory_order_release);
        lock.lock();
    }
}

// One slice of the length measurement (decode thread).
void PlaybackChannel::measureSome()
{
    if (m_lengthSettled.load(std::memory_order_acquire)) {
        m_measurer.reset();
        return;
    }
    switch (m_measurer->step()) {
    case LengthMeasurer::Step::More:
        return;
    case LengthMeasurer::Step::Done:
        settleLength(m_measurer->lengthFrames());
        break;
    case LengthMeasurer::Step::Failed:
        break;
    }
    m_measurer.reset();
}

void PlaybackChannel::settleLength(qint64 frames)
{
    m_lengthFrames.store(frames, std::memory_order_release);
    m_lengthSettled.store(true, std::memory_order_release);
}

qint64 PlaybackChannel::positionFrames() const
{
    // Ended means "at the end": the position follows a length that settles afterwards.
    if (state() == State::Ended) {
        const qint64 length = lengthFrames();
        if (length >= 0)
            return length;
    }
    return m_positionFrames.load(std::memory_order_acquire);
}

void PlaybackChannel::play()
{
    State s = m_state.load();
    if (s != State::Ended)
        m_state.store(State::Playing, std::memory_order_release);
}

void PlaybackChannel::pause()
{
    State s = State::Playing;
    m_state.compare_exchange_strong(s, State::Paused);
}

void PlaybackChannel::stop()
{
    State s = m_state.load();
    if (s == State::Playing || s == State::Paused)
        m_state.compare_exchange_strong(s, State::Stopped);
}

void PlaybackChannel::seekFrame(qint64 frame)
{
    const qint64 length = lengthFrames();
    frame = std::max<qint64>(0, length >= 0 ? std::min(frame, length) : frame);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seekTarget = frame;
        m_seekGeneration.fetch_add(1, std::memory_order_acq_rel);
    }
    m_positionFrames.store(frame, std::memory_order_release);
    State ended = State::Ended;
    m_state.compare_exchange_strong(ended, State::Stopped);
    m_wake.notify_all();
}

bool PlaybackChannel::waitForDecoder(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // This runs on the rendering thread, so it may drop blocks from before a seek itself.
        applySeekIfRequested();
        const quint32 generation = m_seekGeneration.load(std::memory_order_acquire);
        if (m_decodedGeneration.load(std::memory_order_acquire) == generation &&
            (m_endWritten.load(std::memory_order_acquire) || m_ring.filled() >= m_ring.capacity() / 2))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void PlaybackChannel::setTempoRatio(double ratio)
{
    m_tempoRatio.store(std::clamp(ratio, MinTempoRatio, MaxTempoRatio), std::memory_order_relaxed);
}

void PlaybackChannel::setVolume(float linear)
{
    m_volume.store(std::clamp(linear, 0.0f, 1.0f), std::memory_order_relaxed);
}

void PlaybackChannel::setBandGainDb(int band, float dB)
{
    m_tone.setBandGainDb(band, dB);
}

void PlaybackChannel::setReverbWet(float wet)
{
    m_tone.setReverbWet(wet);
}

// --- device callback -------------------------------------------------------

void PlaybackChannel::applySeekIfRequested() noexcept
{
    const quint32 generation = m_seekGeneration.load(std::memory_order_acquire);
    if (generation != m_renderGeneration) {
        m_renderGeneration = generation;
        m_blockOffset = 0;
        m_inputEnded = false;
        m_stretcher->clear();
        m_tone.reset();
        m_expectedOutput = 0;
        m_emitted = 0;
        m_bypass = m_tempoRatio.load(std::memory_order_relaxed) == 1.0;
        m_inputFrame = m_positionFrames.load(std::memory_order_acquire);
    }
    // Blocks decoded before the latest seek are dropped, also while paused.
    while (FrameRing::Block* block = m_ring.readSlot()) {
        if (block->generation == generation)
            break;
        m_ring.commitRead();
        m_blockOffset = 0;
    }
}

// Copies up to `frames` frames from the ring; stops at the end block or when the ring is empty.
int PlaybackChannel::takeFromRing(float* out, int frames) noexcept
{
    int taken = 0;
    while (taken < frames && !m_inputEnded) {
        FrameRing::Block* block = m_ring.readSlot();
        if (!block || block->generation != m_renderGeneration)
            break;
        if (block->end) {
            m_inputEnded = true;
            m_inputFrame = block->sourceFrame;
            m_ring.commitRead();
            m_blockOffset = 0;
            break;
        }
        const int n = std::min(frames - taken, block->frames - m_blockOffset);
        std::memcpy(out + static_cast<qint64>(taken) * FrameRing::Channels,
                    block->samples + static_cast<qint64>(m_blockOffset) * FrameRing::Channels,
                    static_cast<size_t>(n) * FrameRing::Channels * sizeof(float));
        taken += n;
        m_blockOffset += n;
        m_inputFrame = block->sourceFrame + m_blockOffset;
        if (m_blockOffset >= block->frames) {
            m_ring.commitRead();
            m_blockOffset = 0;
        }
    }
    return taken;
}

// Renders one slice; returns the frames written (fewer at the end or when starved).
int PlaybackChannel::renderSlice(float* out, int frames) noexcept
{
    const double ratio = m_tempoRatio.load(std::memory_order_relaxed);
    if (ratio != m_appliedRatio) {
        m_stretcher->setTempo(ratio);
        m_appliedRatio = ratio;
    }
    if (m_bypass && ratio != 1.0)
        m_bypass = false; // the stretcher starts empty: nothing is lost or repeated
    if (m_bypass)
        return takeFromRing(out, frames);

    soundtouch::SoundTouch& st = *m_stretcher;
    int zeroFeeds = 0;
    while (st.numSamples() < static_cast<unsigned>(frames)) {
        if (!m_inputEnded) {
            // Feed straight from the ring's front block: no copy.
            FrameRing::Block* block = m_ring.readSlot();
            if (!block || block->generation != m_renderGeneration)
                break; // starved
            if (block->end) {
                m_inputEnded = true;
                m_inputFrame = block->sourceFrame;
                m_ring.commitRead();
                m_blockOffset = 0;
                continue;
            }
            const int n = std::min(FeedFrames, block->frames - m_blockOffset);
            st.putSamples(block->samples + static_cast<qint64>(m_blockOffset) * FrameRing::Channels,
                          static_cast<unsigned>(n));
            m_expectedOutput += n / m_appliedRatio;
            m_blockOffset += n;
            m_inputFrame = block->sourceFrame + m_blockOffset;
            if (m_blockOffset >= block->frames) {
                m_ring.commitRead();
                m_blockOffset = 0;
            }
        } else {
            // After the end: silence pushes the last frames out of the stretcher.
            if (static_cast<double>(m_emitted + st.numSamples()) >= m_expectedOutput || zeroFeeds >= MaxZeroFeeds)
                break;
            st.putSamples(m_zeros.data(), FeedFrames);
            ++zeroFeeds;
        }
    }
    int wanted = frames;
    if (m_inputEnded) {
        const qint64 owed = std::max<qint64>(0, std::llround(m_expectedOutput) - m_emitted);
        wanted = static_cast<int>(std::min<qint64>(frames, owed));
    }
    const int got = static_cast<int>(st.receiveSamples(out, static_cast<unsigned>(wanted)));
    m_emitted += got;
    return got;
}

void PlaybackChannel::finish() noexcept
{
    // An unknown length becomes what was played, unless the decode thread has
    // settled it meanwhile.
    qint64 length = m_lengthFrames.load(std::memory_order_acquire);
    if (length < 0 && m_lengthFrames.compare_exchange_strong(length, m_inputFrame, std::memory_order_acq_rel))
        length = m_inputFrame;
    m_positionFrames.store(length, std::memory_order_release);
    State playing = State::Playing;
    m_state.compare_exchange_strong(playing, State::Ended);
}

void PlaybackChannel::render(float* out, int frames) noexcept
{
    const DenormalGuard flushDenormals;
    applySeekIfRequested();
    if (m_state.load(std::memory_order_acquire) != State::Playing) {
        std::memset(out, 0, static_cast<size_t>(frames) * FrameRing::Channels * sizeof(float));
        return;
    }
    const quint32 generation = m_renderGeneration;
    int done = 0;
    bool starved = false;
    bool ended = false;
    while (done < frames) {
        const int slice = std::min(SliceFrames, frames - done);
        float* at = out + static_cast<qint64>(done) * FrameRing::Channels;
        const int got = renderSlice(at, slice);
        done += got;
        if (got < slice) {
            if (m_inputEnded && (m_bypass || static_cast<double>(m_emitted) >= std::floor(m_expectedOutput)))
                ended = true;
            else
                starved = true;
            break;
        }
    }
    if (done < frames)
        std::memset(out + static_cast<qint64>(done) * FrameRing::Channels, 0,
                    static_cast<size_t>(frames - done) * FrameRing::Channels * sizeof(float));

    m_tone.process(out, done);

    // Volume, ramped across the callback so that a change does not click.
    const float target = m_volume.load(std::memory_order_relaxed);
    // A new channel starts at its own volume, not ramped up from full level.
    const float start = m_appliedVolume < 0.0f ? target : m_appliedVolume;
    const float step = done > 0 ? (target - start) / static_cast<float>(done) : 0.0f;
    for (int i = 0; i < done; ++i) {
        const float gain = start + step * static_cast<float>(i + 1);
        out[2 * i] *= gain;
        out[2 * i + 1] *= gain;
    }
    m_appliedVolume = target;

    m_stalled.store(starved, std::memory_order_relaxed);
    if (ended) {
        finish();
        return;
    }
    // The source frame now reaching the output: what went in, less what the stretcher still holds.
    qint64 position = m_inputFrame;
    if (!m_bypass) {
        const double held = m_stretcher->numUnprocessedSamples() + m_stretcher->numSamples() * m_appliedRatio;
        position -= static_cast<qint64>(held);
    }
    // An estimate may be short of the real end: it holds the position back only once exact.
    const qint64 length = m_lengthFrames.load(std::memory_order_relaxed);
    if (length >= 0 && m_lengthSettled.load(std::memory_order_relaxed))
        position = std::min(position, length);
    if (m_seekGeneration.load(std::memory_order_acquire) == generation)
        m_positionFrames.store(std::max<qint64>(0, position), std::memory_order_release);
}
