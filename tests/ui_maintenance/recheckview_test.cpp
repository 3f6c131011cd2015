// The recheck's progress on the real player panel, and its Cancel box.
#include "audio/audiohost.h"
#include "maintenance/recheck.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "playback/pausebox.h"
#include "playback/playercontrols.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/sequencerqueue.h"
#include "playback/tempovolume.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"
#include "ui/maintenance/recheckview.h"
#include "ui/playback/playerpanel.h"
#include "ui/playback/playerprogressbar.h"
#include "ui/widgettestapp.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// A queue that reads as empty and drops every change. The panel needs a Sequencer and the
// Sequencer needs a queue, but nothing is played here.
class EmptyQueue final : public SequencerQueue {
public:
    int visibleRowCount() const override { return 29; }
    QString row(int) const override { return QString(); }
    int overflowCount() const override { return 0; }
    QString overflowRow(int) const override { return QString(); }
    void move_up_queue(int) override {}
    void insertTopRow(const QString&) override {}
    void SaveQueueFiles() override {}
    void strikeThrough(const QString&) override {}
};

// Forty dances are stored with 100 s and every file measures 180 s, so a dance's Duration tells
// whether the check has reached it.
class RecheckViewTest : public ::testing::Test {
protected:
    RecheckViewTest()
    {
        for (int i = 0; i < 40; ++i) {
            DanceRecord r;
            // Two digits with a leading zero, Dance 00 to Dance 39, keep the order by name equal
            // to the order in the table.
            r.DisplayName = QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0'));
            r.Folder = QStringLiteral("music");
            r.Filename = r.DisplayName + QStringLiteral(".mp3");
            r.Duration = 100;
            dir.writeBytes(QStringLiteral("music/") + r.Filename, "x");
            session.dances().append(r);
        }
        window.show();
    }
    // Runs before the members are destroyed. If an ASSERT ended the test early, a measuring call
    // could still be waiting, and it has to be let go before recheck is torn down.
    ~RecheckViewTest() override { open(); }

    // Every file measures 180 s; the files after the first 12 wait until open().
    double measure()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Calls 1 to 12 return at once and the 13th waits. wait() gives up the mutex while it
        // sleeps, so open() can take it; the predicate covers false wakeups and lets calls after
        // open() pass straight through.
        if (++m_measured > 12)
            m_opened.wait(lock, [this] { return m_open; });
        return 180;
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so a waiter cannot miss the wake-up between testing the flag and
        // going to sleep.
        m_open = true;
        m_opened.notify_all();
    }
    template <typename Done> bool waitFor(Done done)
    {
        QDeadlineTimer deadline(20000);
        // Turns the event loop instead of sleeping, so the work that reaches this thread through
        // events goes on. The condition is asked once more at the end, so one met just at the
        // deadline still counts.
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    QString label(const QString& name)
    {
        for (QLabel* l : panel.findChildren<QLabel*>()) {
            if (l->accessibleName() == name)
                return l->text();
        }
        return QStringLiteral("<none>");
    }

    TempProgramDir dir;
    Session session;
    EmptyQueue queue;
    ScriptedAudioEngine engine;
    VirtualTimers timers;
    SettableClock clock;
    ScriptedPrompts prompts;
    Notices notices{timers};
    RunningLog runningLog{dir.path()};
    PathMapper paths{dir.path()};
    TempoVolume tempoVolume{session.dances(), engine, [] {
                                return QString();
                            }};
    PauseBox pauseBox{[](const QString&) {
    }};
    PlayerControls controls{tempoVolume, pauseBox};
    Sequencer sequencer{Sequencer::Services{session, queue, controls, engine, timers, clock, prompts, notices,
                                            runningLog, paths, dir.path()}};
    QWidget window;
    PlayerPanel panel{sequencer, tempoVolume, pauseBox, session.playedEarlier(), &window};
    // Declared before recheck, whose measuring function uses these four, so they are still there
    // while recheck is being destroyed.
    std::mutex m_mutex;
    std::condition_variable m_opened;
    int m_measured = 0;
    bool m_open = false;
    Recheck recheck{Recheck::Services{session,
                                      engine,
                                      paths,
                                      prompts,
                                      notices,
                                      clock,
                                      dir.path(),
                                      {},
                                      [this](const QString&) { return measure(); },
                                      1}};
    RecheckView view{recheck, panel, &window};
};

TEST_F(RecheckViewTest, ThePanelShowsTheProgressAndCancelEndsTheCheck)
{
    // Kept from before the start, to prove after the end that the panel puts its own text back.
    const QString line = label(QStringLiteral("Now playing"));
    prompts.answerYes();
    recheck.start();
    // The 13th file is held back in measure(), so the count stands still at 12 while the checks
    // below read the panel.
    ASSERT_TRUE(waitFor([this] { return recheck.panel().number >= 12; }));
    EXPECT_TRUE(view.box()->isVisible());
    EXPECT_TRUE(view.box()->isModal());
    EXPECT_EQ(label(QStringLiteral("Now playing")), QStringLiteral("Updating Database"));
    EXPECT_EQ(label(QStringLiteral("From")), QStringLiteral("Please be patient"));
    EXPECT_EQ(label(QStringLiteral("Elapsed")), QStringLiteral("12"));
    EXPECT_EQ(label(QStringLiteral("Total")), QStringLiteral("40"));
    // The marker counts the files before the current one: 11 * 3900 / 40 = 1072 in whole numbers.
    EXPECT_EQ(panel.findChild<PlayerProgressBar*>()->marker(), 11 * 3900 / 40);

    // Cancel is clicked before the files are let go. The other way round, the rest could be
    // measured before the click arrived.
    QTest::mouseClick(view.box()->findChild<QPushButton*>(), Qt::LeftButton);
    open();
    ASSERT_TRUE(waitFor([this] { return !recheck.running(); }));
    EXPECT_FALSE(view.box()->isVisible());
    EXPECT_FALSE(panel.progressShown());
    EXPECT_EQ(label(QStringLiteral("Now playing")), line);
    // The last of the forty must still have its old 100 s.
    EXPECT_LT(session.dances()[39].Duration, 180) << "the rest was not checked";
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("All dance database entries")));
}

} // namespace
