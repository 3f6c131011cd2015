#include "audio/engineloader.h"

#include "audio/ffmpegsource.h"
#include "audio/playbackchannel.h"
#include "platform/fileexistence.h"

#include <QFileInfo>

#include <chrono>
#include <utility>

EngineLoader::EngineLoader(FileOpener openFile, CdTrackOpener openCdTrack, std::function<void()> answerReady)
    : m_openFile(openFile ? std::move(openFile) : FileOpener(&EngineLoader::openMusicFile))
    , m_openCdTrack(std::move(openCdTrack))
    , m_answerReady(std::move(answerReady))
    , m_thread([this] { run(); })
{
}

EngineLoader::~EngineLoader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

int EngineLoader::numericValue(const QString& text)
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

std::unique_ptr<AudioSource> EngineLoader::openMusicFile(const QString& path)
{
    for (const FfmpegSource::Probe probe : {FfmpegSource::Probe::Any, FfmpegSource::Probe::Module}) {
        auto source = FfmpegSource::openFile(path, probe);
        if (!source)
            continue;
        // No length in the header at all: the packets' durations (read, not
        // decoded) give one now; the decode thread makes it exact if need be.
        if (!source->lengthIsExact() && source->lengthFrames() < 0)
            source->measureLength(false);
        return source;
    }
    return nullptr;
}

void EngineLoader::open(quint64 ticket, const QString& text)
{
    m_latestTicket.store(ticket, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Job job;
        job.ticket = ticket;
        job.text = text;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void EngineLoader::retire(std::unique_ptr<PlaybackChannel> channel, const Measuring& measuring,
                          const std::atomic<quint64>* callbackCount, quint64 seen)
{
    if (!channel)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Job job;
        job.retire = true;
        job.channel = std::move(channel);
        job.measuring = measuring;
        job.callbackCount = callbackCount;
        job.seen = seen;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

std::vector<EngineLoader::Answer> EngineLoader::takeAnswers()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_answers, {});
}

bool EngineLoader::waitUntilIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_jobs.empty() && !m_busy; });
}

void EngineLoader::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_jobs.empty())
            break; // quit with nothing left
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (m_quit && !job.retire)
            continue; // opens are dropped at the end; retirements still free their channels
        m_busy = true;
        lock.unlock();
        if (job.retire)
            runRetire(job);
        else
            runOpen(job.ticket, job.text);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
    m_idle.notify_all();
}

void EngineLoader::runRetire(Job& job)
{
    if (job.callbackCount && job.seen % 2 != 0) {
        // A callback that took the channel before it was unpublished finishes within one buffer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (job.callbackCount->load(std::memory_order_acquire) == job.seen) {
            if (std::chrono::steady_clock::now() > deadline) {
                // A callback that never returns: keeping the channel alive is safer than freeing it under it.
                (void)job.channel.release();
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    if (!job.measuring.path.isEmpty() && job.channel->lengthSettled()) {
        constexpr qsizetype MaxRemembered = 256; // an evening's dances and then some
        if (m_measuredLengths.size() >= MaxRemembered)
            m_measuredLengths.clear();
        m_measuredLengths.insert(job.measuring.path, MeasuredLength{job.measuring.size, job.measuring.modified,
                                                                    job.channel->lengthFrames()});
    }
    job.channel.reset(); // joins the decode thread
}

std::unique_ptr<AudioSource> EngineLoader::openSource(const QString& text, const QString& located, Measuring& measuring,
                                                      qint64& lengthFrames)
{
    // A file the existence test calls missing is not opened, even where the
    // file system would take its name: every part of the player agrees on it.
    if (auto source = located.isNull() ? nullptr : m_openFile(located)) {
        lengthFrames = source->lengthFrames();
        if (!source->lengthIsExact()) {
            const QFileInfo info(located);
            const auto known = m_measuredLengths.constFind(located);
            if (known != m_measuredLengths.cend() && known->size == info.size() &&
                known->modified == info.lastModified()) {
                lengthFrames = known->frames;
            } else {
                measuring = Measuring{located, info.size(), info.lastModified()};
            }
        }
        return source;
    }
    // A file path reads as 0 here, so track -1: only a track number gets this far.
    const int track = numericValue(text) - 1;
    if (track >= 0 && m_openCdTrack) {
        if (auto source = m_openCdTrack(0, track)) {
            lengthFrames = source->lengthFrames();
            return source;
        }
    }
    return nullptr;
}

void EngineLoader::runOpen(quint64 ticket, const QString& text)
{
    Answer answer;
    answer.ticket = ticket;
    answer.text = text;
    if (ticket != m_latestTicket.load(std::memory_order_acquire)) {
        answer.skipped = true;
    } else {
        // The program's one existence test: a stored name with "?" is missing,
        // and a file whose letter case differs is opened under its own name.
        const QString located = FileExistence::locate(text);
        answer.fileFound = !located.isNull();
        qint64 lengthFrames = -1;
        Measuring measuring;
        std::unique_ptr<AudioSource> source = openSource(text, located, measuring, lengthFrames);
        if (!source) {
            answer.error = answer.fileFound ? AudioEngine::Error::Format : AudioEngine::Error::FileOpen;
        } else {
            std::unique_ptr<LengthMeasurer> measurer = measuring.path.isEmpty() ? nullptr : source->lengthMeasurer();
            if (!measurer)
                measuring = Measuring{};
            answer.channel = std::make_unique<PlaybackChannel>(std::move(source), lengthFrames, std::move(measurer));
            answer.measuring = measuring;
        }
        if (ticket != m_latestTicket.load(std::memory_order_acquire)) {
            answer.channel.reset(); // never live: no callback can hold it
            answer.skipped = true;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(std::move(answer));
    }
    if (m_answerReady)
        m_answerReady();
}
