// A short evening on the real engine: generated music files decoded, measured
// and played through the virtual output, the real Program with its queue file,
// and virtual time for the sequencer's timers and the clock.
#include "audio/ffmpegsource.h"
#include "audio/playerengine.h"
#include "audio/virtualoutput.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/programdirectory.h"
#include "platform/textfile.h"
#include "playback/programsequencerqueue.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"
#include "sequencerfixture.h"
#include "session/session.h"
#include "support/audiofixtures.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QDir>

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int Rate = 44100;

const QString Ajde = QStringLiteral("Ajde Jano");    // CBR MP3: the header counts the padding
const QString Hasapiko = QStringLiteral("Hasapiko"); // VBR MP3 without an info frame: a rough estimate
const QString Mayim = QStringLiteral("Mayim");       // Ogg Vorbis
const QString Zemer = QStringLiteral("Zemer Atik");  // its file is missing
const QString Teaser = QStringLiteral("TEASER");
const QString Stop = QStringLiteral("STOP");
const QString BadZemer = Zemer + QStringLiteral("  ----Bad File");

// The player's sliders as the engine reads them: flat tone, reverb off.
class PlayerHost final : public AudioHost {
public:
    PlayerHost(const Sequencer*& sequencer, const TempoVolume*& tempoVolume)
        : m_sequencer(sequencer)
        , m_tempoVolume(tempoVolume)
    {
    }
    int toneSlider(int band) const override { return band == 3 ? 20 : 10; }
    int volumeSlider() const override { return m_tempoVolume ? m_tempoVolume->volume() : 0; }
    double tempoFactor() const override { return m_tempoVolume ? m_tempoVolume->speedFactor() : 1.0; }
    double progressFraction() const override
    {
        return m_sequencer ? ProgressMarker::fraction(m_sequencer->state().progressMarker) : 0.0;
    }
    QString lastStartedPath() const override { return m_sequencer ? m_sequencer->state().prevDanceName : QString(); }

private:
    const Sequencer*& m_sequencer;
    const TempoVolume*& m_tempoVolume;
};

// What the engine's decoder delivers from the first frame to the end, in seconds.
double decodedSeconds(const QString& path)
{
    auto source = FfmpegSource::openFile(path, FfmpegSource::Probe::Any);
    if (!source)
        return -1;
    std::vector<float> buffer(8192 * 2);
    qint64 total = 0;
    int n = 0;
    while ((n = source->read(buffer.data(), 8192)) > 0)
        total += n;
    return n == 0 ? double(total) / Rate : -1;
}

AudioFileEncoder::Options vbrWithoutInfoFrame()
{
    AudioFileEncoder::Options o;
    o.mp3Mode = AudioFileEncoder::Mp3Mode::Vbr;
    o.mp3InfoTag = false;
    return o;
}

class SequencerRealEngineTest : public ::testing::Test {
protected:
    SequencerRealEngineTest()
    {
        clock.set(QDateTime(QDate(2026, 12, 16), QTime(19, 30), Qt::LocalTime));
        session.setProgrammer(QStringLiteral("Ann"));
        auto out = std::make_unique<VirtualOutput>(1024);
        output = out.get();
        engine = std::make_unique<PlayerEngine>(host, std::move(out));
        tempoVolume = std::make_unique<TempoVolume>(session.dances(), *engine, [this] {
            return m_sequencerView ? m_sequencerView->state().nowPlaying : QString();
        });
        m_tempoVolumeView = tempoVolume.get();
        pauseBox.set(QStringLiteral("2"));
        controls = std::make_unique<PlayerControls>(*tempoVolume, pauseBox);
        files.setWritesHeld([this] { return session.resuming(); });
    }

    void SetUp() override
    {
        ASSERT_TRUE(engine->outputOpen());
        addDance(Ajde, QStringLiteral("ajde.mp3"), 3.0, {});
        addDance(Hasapiko, QStringLiteral("hasapiko.mp3"), 4.0, vbrWithoutInfoFrame());
        addDance(Mayim, QStringLiteral("mayim.ogg"), 2.5, {});
        addDance(Zemer, QStringLiteral("zemer.flac"), 0, {});
        for (const QString& entry : {Ajde, Teaser, Hasapiko, Stop, Mayim, Zemer})
            ASSERT_TRUE(program.AppendToProgram(program.entryFor(entry)));
        options.teaserPlaySeconds = 1;
        options.teaserHoldOffSeconds = 1;
    }

    // A dance whose record holds a stale length; `seconds` 0 writes no file.
    void addDance(const QString& name, const QString& file, double seconds, const AudioFileEncoder::Options& encoding)
    {
        DanceRecord r;
        r.DisplayName = name;
        r.Filename = file;
        r.Folder = QStringLiteral("music");
        r.Country = QStringLiteral("Balkans");
        r.Duration = 9;
        r.Speed = 1.0;
        r.Volume = -600;
        r.LastPlayed = DanceRecord::neverDate();
        r.LastTaught = DanceRecord::neverDate();
        session.dances().append(r);
        if (seconds > 0) {
            QDir(dir.path()).mkpath(QStringLiteral("music"));
            ASSERT_TRUE(AudioFixtures::writeTune(pathOf(name), seconds, encoding));
            m_exact[name] = decodedSeconds(pathOf(name));
            ASSERT_NEAR(m_exact[name], seconds, 0.1) << name.toStdString();
        }
    }
    DanceRecord& record(const QString& name) { return session.dances()[session.dances().FindDanceByName(name)]; }
    QString pathOf(const QString& name)
    {
        const DanceRecord& r = record(name);
        return paths.toNative(r.Folder, r.Filename);
    }
    double exactLength(const QString& name) const { return m_exact.at(name); }

    Sequencer& seq()
    {
        if (!m_sequencer) {
            m_sequencer = std::make_unique<Sequencer>(Sequencer::Services{
                session, adapter, *controls, *engine, timers, clock, prompts, notices, runningLog, paths, dir.path()});
            m_sequencerView = m_sequencer.get();
            m_sequencer->setOptions(options);
            m_sequencer->startUp();
        }
        return *m_sequencer;
    }
    const SequencerState& st() { return seq().state(); }

    // Moves virtual time on in steps of 100 ms: the output pulls the frames of
    // each step, as a device would, with the decoder kept ahead of it; then the
    // clock and the timers follow, and a load they asked for is answered.
    void run(int ms)
    {
        std::vector<float> buffer(1024 * 2);
        for (int t = 0; t < ms; t += 100) {
            m_framesDue += Rate / 10;
            while (output->framesRendered() < m_framesDue) {
                ASSERT_TRUE(engine->waitForDecoder()) << "the decoder fell behind";
                output->renderInto(buffer.data(), 1024);
            }
            clock.set(clock.now().addMSecs(100));
            timers.advance(100);
            ASSERT_TRUE(engine->waitForLoad());
        }
    }
    template <typename Predicate> bool runUntil(Predicate done, int maxMs)
    {
        for (int t = 0; t < maxMs; t += 100) {
            if (done())
                return true;
            run(100);
        }
        return done();
    }
    bool playToEnd(int maxMs = 6000)
    {
        return runUntil([this] { return engine->activity() == AudioEngine::Activity::Stopped; }, maxMs);
    }

    // Record dates hold the wall time as written, marked UTC.
    QDateTime stampNow() const
    {
        const QDateTime now = clock.now();
        return QDateTime(now.date(), now.time(), Qt::UTC);
    }
    QStringList queueFile()
    {
        files.flush();
        return TextFile::readLines(dir.filePath(QStringLiteral("queue.txt"))).lines;
    }
    QStringList tempLines() const { return runningLog.read().entries; }

    // The bookkeeping that every step checks: the Program, its file, both
    // evening lists, temp.txt and the play dates of all four records.
    void expectBooks(const QStringList& rows, const QStringList& evening, const QStringList& earlier,
                     const QStringList& temp, const std::map<QString, QDateTime>& played)
    {
        EXPECT_EQ(program.texts(), rows);
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(adapter.row(i), rows[i]);
        EXPECT_EQ(adapter.row(int(rows.size())), QString());
        EXPECT_EQ(queueFile(), rows) << "the queue file follows the Program";
        EXPECT_EQ(session.eveningPlayed(), evening);
        EXPECT_EQ(session.playedEarlier().entries(), earlier);
        EXPECT_EQ(tempLines(), temp);
        for (const QString& name : {Ajde, Hasapiko, Mayim, Zemer}) {
            const auto it = played.find(name);
            const QDateTime expected = it == played.end() ? DanceRecord::neverDate() : it->second;
            EXPECT_EQ(record(name).LastPlayed.toString(Qt::ISODateWithMs), expected.toString(Qt::ISODateWithMs))
                << name.toStdString();
            EXPECT_EQ(record(name).CrossedOut, it != played.end()) << name.toStdString();
        }
    }

    TempProgramDir dir;
    Session session;
    VirtualTimers timers;
    SettableClock clock;
    ScriptedPrompts prompts;
    Notices notices{timers};
    RunningLog runningLog{dir.path()};
    PathMapper paths{dir.path()};
    ProgramQueue program{QueueContext{session.dances(), prompts, notices, clock, {}}};
    Holder holder{QueueContext{session.dances(), prompts, notices, clock, {}}};
    QueueEditor editor{program, holder, notices};
    QueueFiles files{ProgramDirectory(dir.path()), program, holder};
    ProgramSequencerQueue adapter{program, editor, files};
    Sequencer::Options options;

private:
    const Sequencer* m_sequencerView = nullptr;
    const TempoVolume* m_tempoVolumeView = nullptr;

protected:
    PlayerHost host{m_sequencerView, m_tempoVolumeView};
    VirtualOutput* output = nullptr;
    std::unique_ptr<PlayerEngine> engine;
    std::unique_ptr<TempoVolume> tempoVolume;
    PauseBox pauseBox{[](const QString&) {
    }};
    std::unique_ptr<PlayerControls> controls;

private:
    std::unique_ptr<Sequencer> m_sequencer;
    std::map<QString, double> m_exact;
    qint64 m_framesDue = 0;
};

TEST_F(SequencerRealEngineTest, EveningOfDancesTeaserStopAndMissingFilePlaysOnTheRealEngine)
{
    std::map<QString, QDateTime> played;

    // Play opens the evening with the first dance.
    seq().play();
    ASSERT_TRUE(engine->waitForLoad());
    played[Ajde] = stampNow();
    EXPECT_EQ(st().nowPlaying, Ajde);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:"));
    EXPECT_EQ(st().lastPlayedText, QStringLiteral("1/1/1900")) << "the date before this start";
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(engine->fileName(), pathOf(Ajde));
    const RunningLog::Contents log = runningLog.read();
    EXPECT_EQ(log.programmer, QStringLiteral("Ann"));
    EXPECT_EQ(log.startTime, QStringLiteral("19:30:00"));
    expectBooks({Teaser, Hasapiko, Stop, Mayim, Zemer}, {Ajde}, {Ajde}, {Ajde}, played);

    run(1200);
    EXPECT_EQ(st().elapsedLabel, QStringLiteral("0:01"));
    EXPECT_EQ(st().totalLabel, QStringLiteral("0:03"));
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);

    // It ends; TEASER is queued up and the record takes the measured length.
    ASSERT_TRUE(playToEnd());
    run(1000);
    EXPECT_EQ(st().nowPlaying, Teaser);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    EXPECT_DOUBLE_EQ(record(Ajde).Duration, exactLength(Ajde));
    expectBooks({Teaser, Hasapiko, Stop, Mayim, Zemer}, {Ajde}, {Ajde}, {Ajde}, played);

    // After the pause the teaser takes the dance behind it: a snippet ...
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::Snippet; }, 3000));
    played[Hasapiko] = stampNow();
    EXPECT_EQ(st().nowPlaying, Hasapiko);
    EXPECT_TRUE(st().teaserInProgressShown);
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(engine->fileName(), pathOf(Hasapiko));
    expectBooks({Stop, Mayim, Zemer}, {Ajde, Hasapiko}, {Ajde, Hasapiko}, {Ajde, Hasapiko}, played);

    // ... a hold-off in silence ...
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::HoldOff; }, 1500));
    EXPECT_NE(engine->activity(), AudioEngine::Activity::Playing);

    // ... then the whole dance from its beginning, one play in the lists.
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::None; }, 1500));
    EXPECT_FALSE(st().teaserInProgressShown);
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_LT(engine->position(), 0.2);
    EXPECT_EQ(st().nowPlaying, Hasapiko);
    // temp.txt has a line per start; a replay takes the two as one.
    expectBooks({Stop, Mayim, Zemer}, {Ajde, Hasapiko}, {Ajde, Hasapiko}, {Ajde, Hasapiko, Hasapiko}, played);

    const qint64 wholeStartMs = timers.nowMs();
    ASSERT_TRUE(playToEnd());
    EXPECT_NEAR(double(timers.nowMs() - wholeStartMs) / 1000.0, exactLength(Hasapiko), 0.25)
        << "played whole at its own tempo";
    run(1000);
    EXPECT_EQ(st().nowPlaying, Stop);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    EXPECT_DOUBLE_EQ(record(Hasapiko).Duration, exactLength(Hasapiko)) << "measured, not the header's estimate";

    // STOP: the next dance is taken and left loaded and stopped.
    ASSERT_TRUE(runUntil([this] { return st().stoppedShown; }, 3000));
    played[Mayim] = stampNow();
    EXPECT_FALSE(st().started);
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_EQ(engine->fileName(), pathOf(Mayim));
    EXPECT_NE(engine->activity(), AudioEngine::Activity::Playing);
    expectBooks({Zemer}, {Ajde, Hasapiko, Mayim}, {Ajde, Hasapiko, Mayim}, {Ajde, Hasapiko, Hasapiko, Mayim}, played);
    run(5000);
    EXPECT_EQ(st().nowPlaying, Mayim) << "nothing moves while stopped";
    EXPECT_NE(engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(program.texts(), QStringList{Zemer});

    // Play starts it from its beginning.
    seq().play();
    ASSERT_TRUE(engine->waitForLoad());
    EXPECT_FALSE(st().stoppedShown);
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_LT(engine->position(), 0.01);
    expectBooks({Zemer}, {Ajde, Hasapiko, Mayim}, {Ajde, Hasapiko, Mayim}, {Ajde, Hasapiko, Hasapiko, Mayim, Mayim},
                played);

    // Its end queues up the dance whose file is missing; after the pause the
    // start fails with the message, the lists mark it and play ends.
    ASSERT_TRUE(playToEnd());
    EXPECT_DOUBLE_EQ(record(Mayim).Duration, exactLength(Mayim));
    run(1000);
    EXPECT_EQ(st().nowPlaying, Zemer);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    ASSERT_TRUE(runUntil([this] { return !prompts.shown().empty(); }, 3000));
    played[Zemer] = stampNow(); // the entry was taken, though nothing started
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(
        prompts.shown().front().text.startsWith(pathOf(Zemer) + QStringLiteral("\r\n\r\nis missing: Fix database.")));
    EXPECT_EQ(st().nowPlaying, BadZemer);
    expectBooks({}, {Ajde, Hasapiko, Mayim, BadZemer}, {Ajde, Hasapiko, Mayim, BadZemer},
                {Ajde, Hasapiko, Hasapiko, Mayim, Mayim}, played);

    run(5000);
    EXPECT_EQ(st().nowPlaying, BadZemer);
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Stopped);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_DOUBLE_EQ(record(Zemer).Duration, 9) << "nothing measured for a missing file";
    EXPECT_DOUBLE_EQ(record(Ajde).Duration, exactLength(Ajde));
    EXPECT_DOUBLE_EQ(record(Hasapiko).Duration, exactLength(Hasapiko));
    EXPECT_DOUBLE_EQ(record(Mayim).Duration, exactLength(Mayim));
    expectBooks({}, {Ajde, Hasapiko, Mayim, BadZemer}, {Ajde, Hasapiko, Mayim, BadZemer},
                {Ajde, Hasapiko, Hasapiko, Mayim, Mayim}, played);
}

// A programmer pauses for an announcement, or stops: the dancers must not lose
// their place, and the time labels keep showing where the dance stands.
TEST_F(SequencerRealEngineTest, PauseAndStopKeepTheDancesPlaceOnTheLabelsAndGoOnFromIt)
{
    struct Case {
        const char* what;
        void (Sequencer::*hold)();
    };
    for (const Case c : {Case{"paused (F8)", &Sequencer::togglePause}, Case{"stopped (F2)", &Sequencer::stop}}) {
        SCOPED_TRACE(c.what);
        seq().play();
        ASSERT_TRUE(engine->waitForLoad());
        run(1500);
        ASSERT_EQ(engine->activity(), AudioEngine::Activity::Playing);
        const double at = engine->position();
        const QString elapsed = st().elapsedLabel;
        EXPECT_EQ(elapsed, QStringLiteral("0:0%1").arg(std::lround(at)));
        (seq().*c.hold)();
        run(3000);
        EXPECT_NE(engine->activity(), AudioEngine::Activity::Playing);
        EXPECT_EQ(st().elapsedLabel, elapsed) << "the dance's place, not a pause countdown";
        EXPECT_EQ(st().totalLabel, QStringLiteral("0:03"));
        EXPECT_EQ(st().nowPlaying, Ajde);
        const QStringList temp = tempLines();

        // F8 goes on with the dance where it was held.
        seq().togglePause();
        ASSERT_TRUE(engine->waitForLoad());
        run(200);
        EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);
        EXPECT_EQ(engine->fileName(), pathOf(Ajde));
        // The marker counts whole seconds, one ahead: the dance goes on within a second after where it was held.
        EXPECT_GE(engine->position(), at) << "not from 0:00";
        EXPECT_LE(engine->position(), at + 1.4);
        EXPECT_EQ(tempLines(), temp) << "going on is not another start";
        seq().stop();
        run(200);
        program.clearAll();
        for (const QString& entry : {Ajde, Mayim})
            ASSERT_TRUE(program.AppendToProgram(program.entryFor(entry)));
        run(200);
    }
}

} // namespace
