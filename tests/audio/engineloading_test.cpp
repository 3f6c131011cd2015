// The engine's loads off the calling thread: files are opened, probed and
// released on the engine's loader thread, the answer comes back to the
// caller, and a load replaced by a newer one is dropped.
#include "audio/engineloader.h"
#include "audio/playerengine.h"
#include "audio/virtualoutput.h"
#include "support/audiofixtures.h"
#include "support/fixedaudiohost.h"
#include "support/tempprogramdir.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Only turns seconds into a frame count in rmsOf().
constexpr int Rate = 44100;

// A file opener that holds the opens while the test holds them, and notes
// which files were opened on which thread and on which thread their sources
// were freed.
class HeldOpener {
public:
    // Wraps the real source and passes every call on, so the engine plays the file as usual; its
    // one addition is to note the thread that destroys it. It keeps a reference to the opener,
    // which therefore has to outlive each source it hands out.
    struct Source final : AudioSource {
        Source(std::unique_ptr<AudioSource> inner, HeldOpener& opener)
            : m_inner(std::move(inner))
            , m_opener(opener)
        {
        }
        ~Source() override { m_opener.noteFreed(); }
        qint64 lengthFrames() const override { return m_inner->lengthFrames(); }
        int read(float* out, int maxFrames) override { return m_inner->read(out, maxFrames); }
        bool seekFrame(qint64 frame) override { return m_inner->seekFrame(frame); }

    private:
        std::unique_ptr<AudioSource> m_inner;
        HeldOpener& m_opener;
    };

    PlayerEngine::FileOpener opener()
    {
        // The engine calls this on its loader thread while the test calls the other methods, hence
        // the mutex around the shared fields.
        return [this](const QString& path) -> std::unique_ptr<AudioSource> {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_opened << path;
            m_openThreads.push_back(std::this_thread::get_id());
            // The path is noted and announced before the wait, so waitUntilOpening() returns while
            // this open is still held back.
            m_changed.notify_all();
            // A deadline only so that a broken engine fails instead of hanging.
            if (!m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return !m_held; }))
                m_timedOut = true;
            // The real open runs without the mutex, so the test can go on asking questions during
            // the file work.
            lock.unlock();
            auto inner = EngineLoader::openMusicFile(path);
            return inner ? std::make_unique<Source>(std::move(inner), *this) : nullptr;
        };
    }
    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    // Counts the opens since the opener was made, not since the last hold(). A test that has
    // already loaded one file must ask for 2 to catch the next.
    bool waitUntilOpening(qsizetype opens)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_opened.size() >= opens; });
    }
    void noteFreed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_freeThreads.push_back(std::this_thread::get_id());
    }
    // This and the getters below return copies made under the mutex, because the loader thread may
    // be adding entries meanwhile.
    QStringList opened()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opened;
    }
    std::vector<std::thread::id> openThreads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_openThreads;
    }
    std::vector<std::thread::id> freeThreads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_freeThreads;
    }
    bool timedOut()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timedOut;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Opens are held from the start. A test that wants an ordinary load first has to call
    // release() before it.
    bool m_held = true;
    bool m_timedOut = false;
    QStringList m_opened;
    std::vector<std::thread::id> m_openThreads;
    std::vector<std::thread::id> m_freeThreads;
};

class EngineLoadingTest : public ::testing::Test {
protected:
    EngineLoadingTest()
    {
        auto out = std::make_unique<VirtualOutput>(1024);
        // The plain pointer is taken before the output moves into the engine, which owns it from
        // then on; it is valid as long as the engine lives.
        output = out.get();
        engine = std::make_unique<PlayerEngine>(host, std::move(out), PlayerEngine::CdTrackOpener{}, held.opener());
    }
    QString sine(const QString& name, double seconds)
    {
        const QString file = dir.filePath(name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(AudioFixtures::writeSine(file, seconds, 440.0));
        return file;
    }
    double rmsOf(double seconds)
    {
        std::vector<float> all;
        // Renders whole blocks of 1024 frames, so the time is rounded up: 0.1 s is 4410 frames and
        // takes 5 blocks, 5120 frames.
        for (qint64 done = 0; done < qint64(seconds * Rate); done += 1024) {
            // Lets the decoder catch up before each block; otherwise a slow decoder would show up
            // as silence in the measured level.
            engine->waitForDecoder();
            std::vector<float> chunk = output->render(1024);
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        return AudioFixtures::rms(all);
    }
    // The callback writes into the caller's vector by reference, so the load has to be answered
    // before that vector goes out of scope. The tests see to it with waitForLoad().
    AudioEngine::LoadDone keep(std::vector<AudioEngine::LoadResult>& answers)
    {
        return [&answers](const AudioEngine::LoadResult& result) {
            answers.push_back(result);
        };
    }

    TempProgramDir dir;
    FixedAudioHost host;
    // Members are destroyed in reverse order, so the engine, declared last, goes first. The
    // sources it frees then still find this opener to report to.
    HeldOpener held;
    VirtualOutput* output = nullptr;
    std::unique_ptr<PlayerEngine> engine;
};

} // namespace

TEST_F(EngineLoadingTest, ASlowOpenLeavesTheCallerFreeAndTheDancePlaysOnceItHasArrived)
{
    const QString file = sine(QStringLiteral("slow.wav"), 2.0);
    std::vector<AudioEngine::LoadResult> answers;
    engine->load(file, keep(answers));
    // The opener holds the open until this thread lets it go: load() has returned without it.
    ASSERT_TRUE(held.waitUntilOpening(1));
    EXPECT_TRUE(engine->loading());
    EXPECT_EQ(engine->fileName(), file);
    // The length is not known before the file is open, and a negative duration says so.
    EXPECT_LT(engine->duration(), 0);
    engine->play(); // asked for while the dance is on its way
    // The engine reports the wish to play, not whether sound is coming out: it says Playing while
    // the output is still silent.
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(rmsOf(0.1), 0.0) << "nothing to hear yet";
    EXPECT_TRUE(answers.empty());

    held.release();
    ASSERT_TRUE(engine->waitForLoad());
    EXPECT_FALSE(held.timedOut()) << "load() waited for the open";
    EXPECT_NE(held.openThreads().at(0), std::this_thread::get_id()) << "opened on the caller's thread";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].loaded());
    EXPECT_TRUE(answers[0].fileFound);
    EXPECT_FALSE(engine->loading());
    EXPECT_NEAR(engine->duration(), 2.0, 1e-6);
    // A sine of amplitude 0.5 has an RMS of about 0.354, so 0.3 means that nearly the whole
    // stretch was audible.
    EXPECT_GT(rmsOf(0.5), 0.3) << "plays once it has arrived";
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(held.opened(), QStringList{file}) << "opened once";

    // Its release, when the next dance comes, is not this thread's work either.
    engine->load(sine(QStringLiteral("next.wav"), 1.0));
    ASSERT_TRUE(engine->waitForLoad());
    // Only the source of slow.wav has been freed; next.wav is loaded and still in use.
    ASSERT_EQ(held.freeThreads().size(), 1u);
    EXPECT_NE(held.freeThreads().at(0), std::this_thread::get_id());
}

TEST_F(EngineLoadingTest, ALoadReplacedBeforeItArrivesIsDroppedAndNeverPlays)
{
    const QString first = sine(QStringLiteral("first.wav"), 3.0);
    const QString a = sine(QStringLiteral("a.wav"), 2.0);
    const QString b = sine(QStringLiteral("b.wav"), 2.0);
    const QString c = sine(QStringLiteral("c.wav"), 2.0);
    held.release();
    engine->load(first);
    ASSERT_TRUE(engine->waitForLoad());
    engine->play();
    ASSERT_GT(rmsOf(0.2), 0.3);

    held.hold();
    std::vector<AudioEngine::LoadResult> answersA, answersB, answersC;
    engine->load(a, keep(answersA));
    engine->play();
    // The second open is a, after first.wav. Waiting for it makes sure that the loader is busy
    // with a when b and c arrive; otherwise a might be replaced before it was opened.
    ASSERT_TRUE(held.waitUntilOpening(2)); // a is being opened
    // The file a cannot arrive while its open is held, so any sound here would still come from
    // first.wav.
    EXPECT_EQ(rmsOf(0.1), 0.0) << "the dance before is released at once";
    engine->load(b, keep(answersB)); // waits behind a
    engine->load(c, keep(answersC)); // and is replaced before it begins
    held.release();
    ASSERT_TRUE(engine->waitForLoad());

    // A replaced load is answered too, exactly once and marked as superseded, whether its file was
    // already being opened (a) or never was (b).
    ASSERT_EQ(answersA.size(), 1u);
    EXPECT_TRUE(answersA[0].superseded);
    ASSERT_EQ(answersB.size(), 1u);
    EXPECT_TRUE(answersB[0].superseded);
    ASSERT_EQ(answersC.size(), 1u);
    EXPECT_TRUE(answersC[0].loaded());
    EXPECT_EQ(held.opened(), (QStringList{first, a, c})) << "b was never opened";
    EXPECT_EQ(engine->fileName(), c);
    // play() belongs to the load it was asked for. Loading b and c after it leaves the engine
    // stopped, so c is loaded but silent until play() is called again.
    EXPECT_EQ(engine->activity(), AudioEngine::Activity::Stopped) << "the play asked for a went with it";
    EXPECT_EQ(rmsOf(0.3), 0.0);
    // first, and a (built, then dropped), were freed off this thread.
    const std::vector<std::thread::id> freed = held.freeThreads();
    // b had no source to free and c is still loaded, which leaves exactly two.
    ASSERT_EQ(freed.size(), 2u);
    for (const std::thread::id& thread : freed)
        EXPECT_NE(thread, std::this_thread::get_id());
}
