/*
 * Works the player panel by mouse, keys, sliders and drops, then checks what reaches the
 * sequencer, the engine and the session and what the panel shows in return. The fixture joins real
 * playback objects to a scripted engine, a settable clock and virtual timers, so playback moves on
 * only when run() advances all three together. ListQueue supplies the entries to be played, and
 * PanelHost hands the engine the current volume, tempo and progress from the models. Both the
 * host's pointers and the dances must be in place before the sequencer starts up.
 */
#include "audio/audiohost.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "playback/pausebox.h"
#include "playback/playercontrols.h"
#include "playback/progressmarker.h"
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
#include "ui/playback/playerpanel.h"
#include "ui/playback/playerprogressbar.h"
#include "ui/widgettestapp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The Program as a plain list of entries in play order.
class ListQueue final : public SequencerQueue {
public:
    // Public, so a test sets the Program and reads it back directly. Indexes 0 to 28 are the
    // visible rows and those from 29 on are the overflow.
    QStringList entries;
    int visibleRowCount() const override { return 29; }
    // value() gives an empty string for an index past the end, so rows without an entry read as
    // blank.
    QString row(int index) const override { return index < 29 ? entries.value(index) : QString(); }
    // With 31 entries the overflow is 2, and overflowRow(0) is entries[29]. With 29 or fewer,
    // max() keeps the count at 0 instead of going negative.
    int overflowCount() const override { return std::max(0, static_cast<int>(entries.size()) - 29); }
    QString overflowRow(int index) const override { return entries.value(29 + index); }
    void move_up_queue(int from) override
    {
        // Taking out one entry moves those below it up by one. An index past the end changes
        // nothing.
        if (from < entries.size())
            entries.removeAt(from);
    }
    void insertTopRow(const QString& text) override { entries.prepend(text); }
    void SaveQueueFiles() override {}
    void strikeThrough(const QString&) override {}
};

class PanelHost final : public AudioHost {
public:
    // Pointers and not references, because the engine needs the host before tempoVolume and
    // sequencer are built. They stay null until the fixture's constructor fills them in, and the
    // methods below use them without a test.
    const TempoVolume* tempoVolume = nullptr;
    const Sequencer* sequencer = nullptr;
    int toneSlider(int) const override { return 10; }
    int volumeSlider() const override { return tempoVolume->volume(); }
    double tempoFactor() const override { return tempoVolume->speedFactor(); }
    double progressFraction() const override { return ProgressMarker::fraction(sequencer->state().progressMarker); }
    QString lastStartedPath() const override { return sequencer->state().prevDanceName; }
};

class PlayerPanelTest : public ::testing::Test {
protected:
    PlayerPanelTest()
    {
        clock.set(QDateTime(QDate(2026, 12, 16), QTime(19, 30), Qt::LocalTime));
        session.setProgrammer(QStringLiteral("Ann"));
        QDir(dir.path()).mkpath(QStringLiteral("music"));
        addDance(QStringLiteral("Hora Medura"), 180, 1.04, -1500);
        addDance(QStringLiteral("Misirlou"), 200, 1.0, -900);
        host.tempoVolume = &tempoVolume;
        host.sequencer = &sequencer;
        // Sets the pause without storing it: a later test starts from here and still finds
        // storedPauses empty.
        pauseBox.set(QStringLiteral("5"));
        // Comes last, when the clock, the programmer, the dances and the host's pointers are all
        // set.
        sequencer.startUp();
    }

    // Sets up a dance in three places that must agree: a one-byte file on disk, its length in the
    // engine under the native path, and the record in the session. The file name is the dance's
    // name in small letters, so Misirlou becomes misirlou.mp3.
    void addDance(const QString& name, double seconds, double speed, int volume)
    {
        DanceRecord r;
        r.DisplayName = name;
        r.Filename = name.toLower() + QStringLiteral(".mp3");
        r.Folder = QStringLiteral("music");
        r.Country = QStringLiteral("Romania");
        r.Duration = seconds;
        r.Speed = speed;
        r.Volume = static_cast<std::int16_t>(volume);
        r.LastPlayed = DanceRecord::neverDate();
        r.LastTaught = DanceRecord::neverDate();
        dir.writeBytes(QStringLiteral("music/") + r.Filename, QByteArray("x"));
        engine.setDuration(paths.toNative(r.Folder, r.Filename), seconds);
        session.dances().append(r);
    }

    template <typename W> W* find(const QString& accessibleName)
    {
        // Returns the first match. A missing control is reported by name and comes back as null,
        // so a caller that only looks a control up still fails its test.
        for (W* w : panel.findChildren<W*>()) {
            if (w->accessibleName() == accessibleName)
                return w;
        }
        ADD_FAILURE() << "no control named " << accessibleName.toStdString();
        return nullptr;
    }

    void run(int ms)
    {
        // Moves in steps of 100 ms, so run(2000) makes twenty. The engine and the clock go first,
        // so that a timer that fires sees both already at the new time. A length that is no
        // multiple of 100 is rounded up.
        for (int t = 0; t < ms; t += 100) {
            engine.advance(0.1);
            clock.set(clock.now().addMSecs(100));
            timers.advance(100);
        }
    }

    TempProgramDir dir;
    Session session;
    ListQueue queue;
    PanelHost host;
    // The host has to be declared above the engine, which takes its address.
    ScriptedAudioEngine engine{&host};
    VirtualTimers timers;
    SettableClock clock;
    ScriptedPrompts prompts;
    Notices notices{timers};
    RunningLog runningLog{dir.path()};
    PathMapper paths{dir.path()};
    QStringList storedPauses;
    // The function names sequencer, which is declared further down. That works because it captures
    // only this, but it must not be called before the sequencer has been built.
    TempoVolume tempoVolume{session.dances(), engine, [this] {
                                return sequencer.state().nowPlaying;
                            }};
    PauseBox pauseBox{[this](const QString& text) {
        storedPauses << text;
    }};
    PlayerControls controls{tempoVolume, pauseBox};
    Sequencer sequencer{Sequencer::Services{session, queue, controls, engine, timers, clock, prompts, notices,
                                            runningLog, paths, dir.path()}};
    // Declared last, so it is built when everything it refers to exists and is destroyed before
    // any of it.
    PlayerPanel panel{sequencer, tempoVolume, pauseBox, session.playedEarlier()};
};

} // namespace

TEST_F(PlayerPanelTest, EveryControlCarriesItsCaptionAsAccessibleName)
{
    for (const QWidget* w : panel.findChildren<QWidget*>()) {
        // Only these kinds of control need a name. The loop finds controls that have none; the
        // list below finds captions that are missing or changed, since find() itself reports the
        // failure.
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QSlider*>(w) ||
            qobject_cast<const QLineEdit*>(w) || qobject_cast<const QListWidget*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }
    const QStringList buttons = {QStringLiteral("Prev"),          QStringLiteral("Play"),
                                 QStringLiteral("Pause"),         QStringLiteral("Stop"),
                                 QStringLiteral("Next"),          QStringLiteral("Play after delay"),
                                 QStringLiteral("Reset"),         QStringLiteral("Save this Tempo"),
                                 QStringLiteral("Teaser"),        QStringLiteral("Teaching stop"),
                                 QStringLiteral("Announcements"), QStringLiteral("Recently Taught"),
                                 QStringLiteral("Edit")};
    for (const QString& name : buttons)
        find<QAbstractButton>(name);
}

TEST_F(PlayerPanelTest, PlayButtonStartsTheProgramAndThePanelShowsTheDance)
{
    queue.entries = {QStringLiteral("Hora Medura"), QStringLiteral("Misirlou")};
    panel.show();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Play")), Qt::LeftButton);
    run(2000);

    EXPECT_EQ(find<QLabel>(QStringLiteral("Now playing"))->text(), QStringLiteral("Hora Medura"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Now playing caption"))->text(), QStringLiteral("Now Playing:"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("From"))->text(), QStringLiteral("Romania"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Total"))->text(), QStringLiteral("3:00"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("Status lamp"))->accessibleDescription(), QStringLiteral("green"));
    EXPECT_GT(panel.findChild<PlayerProgressBar*>()->marker(), 0);
    // The slider has five steps to a percent: Speed 1.04 is 4 percent, so it stands at 20.
    EXPECT_EQ(find<QSlider>(QStringLiteral("Tempo"))->value(), 20) << "the record's Speed 1.04";
    EXPECT_EQ(find<QLabel>(QStringLiteral("Tempo percent"))->text(), QStringLiteral("4"));
    EXPECT_EQ(find<QSlider>(QStringLiteral("Volume"))->value(), -1500);
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.04);
    EXPECT_EQ(session.playedEarlier().entries().last(), QStringLiteral("Hora Medura"));
    EXPECT_EQ(panel.findChild<QListWidget*>()->count(), session.playedEarlier().count());

    QTest::mouseClick(find<QPushButton>(QStringLiteral("Pause")), Qt::LeftButton);
    EXPECT_TRUE(sequencer.state().paused());
    // The button's accessible name changes with its caption, so it has to be looked up anew under
    // the new name, space included.
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("Un- Pause")) != nullptr);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Un- Pause")), Qt::LeftButton);
    EXPECT_FALSE(sequencer.state().paused());

    QTest::mouseClick(find<QPushButton>(QStringLiteral("Stop")), Qt::LeftButton);
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("stoppedLabel"))->isVisible());
}

TEST_F(PlayerPanelTest, SlidersKeysAndProgressBarReachTheModelAndTheEngine)
{
    queue.entries = {QStringLiteral("Hora Medura"), QStringLiteral("Misirlou")};
    panel.show();
    sequencer.play();
    run(3000);

    // One change of the slider has to reach both the engine and the dance's record at once,
    // without a save button.
    find<QSlider>(QStringLiteral("Volume"))->setValue(-2500); // as a drag does
    EXPECT_EQ(engine.volumeValue(), -2500);
    EXPECT_EQ(session.dances()[0].Volume, -2500);

    // F7 raises the tempo by one percent, five slider steps, from 20 to 25. With Shift it raises
    // the volume by 500 instead, from -2500 to -2000.
    EXPECT_TRUE(panel.handleKey(Qt::Key_F7, Qt::NoModifier));
    EXPECT_EQ(find<QSlider>(QStringLiteral("Tempo"))->value(), 25);
    EXPECT_EQ(find<QLabel>(QStringLiteral("Tempo percent"))->text(), QStringLiteral("5"));
    EXPECT_TRUE(panel.handleKey(Qt::Key_F7, Qt::ShiftModifier));
    EXPECT_EQ(find<QSlider>(QStringLiteral("Volume"))->value(), -2000);
    // False means that the panel has no use for the key.
    EXPECT_FALSE(panel.handleKey(Qt::Key_F9, Qt::NoModifier));
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Save this Tempo")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(session.dances()[0].Speed, 1.05);

    auto* bar = panel.findChild<PlayerProgressBar*>();
    // Clears the calls made so far, so that the first one found below comes from the click on the
    // bar.
    engine.clearCalls();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() / 2));
    ASSERT_FALSE(engine.calls().isEmpty());
    const QString call = engine.calls().first();
    ASSERT_TRUE(call.startsWith(QStringLiteral("seekToFraction("))) << call.toStdString();
    // The text "seekToFraction(" is 15 characters long. Cutting it off, and the closing bracket
    // with it, leaves the number: seekToFraction(0.5) gives 0.5. The tolerance covers the rounding
    // to whole pixels.
    EXPECT_NEAR(call.mid(15).chopped(1).toDouble(), 0.5, 0.01) << "the middle of the bar";
}

TEST_F(PlayerPanelTest, PauseBoxTypingIsCorrectedAndStored)
{
    panel.show();
    auto* box = find<QLineEdit>(QStringLiteral("Pause between dances"));
    EXPECT_EQ(box->text(), QStringLiteral("5"));
    box->selectAll();
    // The box holds 7 and then 75, which is over the limit and becomes 50. The corrected value,
    // not the typed one, goes to the sequencer and to the store.
    QTest::keyClicks(box, QStringLiteral("75"));
    EXPECT_EQ(box->text(), QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(sequencer.state().pauseLength, 50);
    EXPECT_EQ(storedPauses.last(), QStringLiteral("50"));
}

TEST_F(PlayerPanelTest, AShowMessageShortensThePauseWithoutRewritingTheSetting)
{
    queue.entries = {QStringLiteral("Hora Medura"), QStringLiteral("SHOW:ANNOUNCEMENTS"), QStringLiteral("Misirlou")};
    panel.show();
    auto* box = find<QLineEdit>(QStringLiteral("Pause between dances"));
    sequencer.play();
    // Runs until the message is up, known by the five spaces and the point at its end. The dance
    // of 180 s and the pause of 5 s fit into the 200 s limit, which ends the loop if the message
    // never comes.
    for (int ms = 0; ms < 200000 && !sequencer.state().nowPlaying.endsWith(QStringLiteral("     .")); ms += 100)
        run(100);
    ASSERT_EQ(sequencer.state().nowPlaying, QStringLiteral("ANNOUNCEMENTS     ."));
    EXPECT_EQ(box->text(), QStringLiteral(".1"));
    EXPECT_DOUBLE_EQ(sequencer.state().pauseLength, 0.1);
    // Two seconds are enough for the message to pass with its pause of 0.1 s. Then the next dance
    // starts and the pause of 5 is back.
    run(2000);
    EXPECT_EQ(sequencer.state().nowPlaying, QStringLiteral("Misirlou"));
    EXPECT_EQ(box->text(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(sequencer.state().pauseLength, 5);
    EXPECT_TRUE(storedPauses.isEmpty()) << "an exit during the message must not keep .1 as the pause";
}

TEST_F(PlayerPanelTest, EntryButtonsAskForTheirEntries)
{
    QStringList asked;
    QObject::connect(&panel, &PlayerPanel::teaserRequested, [&] { asked << QStringLiteral("TEASER"); });
    QObject::connect(&panel, &PlayerPanel::teachingStopRequested, [&] { asked << QStringLiteral("STOP"); });
    QObject::connect(&panel, &PlayerPanel::teachingStopRightPressed, [&] { asked << QStringLiteral("notice"); });
    QObject::connect(&panel, &PlayerPanel::announcementsRequested, [&] { asked << QStringLiteral("SHOW"); });
    QObject::connect(&panel, &PlayerPanel::recentlyTaughtRequested, [&] { asked << QStringLiteral("taught"); });
    panel.show();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Teaser")), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Teaching stop")), Qt::LeftButton);
    // A press without a release is enough for the right button. On Teaching stop it sends a signal
    // of its own; on Announcements it asks for the same as the left button.
    QTest::mousePress(find<QPushButton>(QStringLiteral("Teaching stop")), Qt::RightButton);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Announcements")), Qt::LeftButton);
    QTest::mousePress(find<QPushButton>(QStringLiteral("Announcements")), Qt::RightButton);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("Recently Taught")), Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("TEASER"), QStringLiteral("STOP"), QStringLiteral("notice"),
                                  QStringLiteral("SHOW"), QStringLiteral("SHOW"), QStringLiteral("taught")}));
}

TEST_F(PlayerPanelTest, PlayedEarlierRowsAreTypedOverOnlyWithEditTicked)
{
    session.playedEarlier().add(QStringLiteral("Programmer: Ann"));
    session.playedEarlier().add(QStringLiteral("Hora Medura"));
    panel.show();
    auto* rows = panel.findChild<QListWidget*>();
    ASSERT_EQ(rows->count(), 2);
    EXPECT_FALSE(rows->item(1)->flags() & Qt::ItemIsEditable);

    find<QCheckBox>(QStringLiteral("Edit"))->setChecked(true);
    // Changes the item as finished typing would. The event loop then gets a turn before the
    // session's list is read.
    rows->item(1)->setText(QStringLiteral("Hora"));
    QCoreApplication::processEvents();
    EXPECT_EQ(session.playedEarlier().entries().last(), QStringLiteral("Hora"));
    rows->setCurrentRow(0);
    // Return puts an empty row below the current one: from row 0 the new row is 1, and Hora moves
    // to 2.
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_EQ(session.playedEarlier().entries(),
              (QStringList{QStringLiteral("Programmer: Ann"), QString(), QStringLiteral("Hora")}));
}

TEST_F(PlayerPanelTest, ADanceDroppedOnTheNowPlayingLinePlaysAtOnce)
{
    queue.entries = {QStringLiteral("Hora Medura")};
    panel.show();
    auto* frame = panel.findChild<QWidget*>(QStringLiteral("nowPlayingFrame"));
    ASSERT_NE(frame, nullptr);
    QMimeData plainText;
    plainText.setText(QStringLiteral("Misirlou"));
    // The events go straight to the frame, as no real drag is running. This one carries text
    // alone; the next has the same text plus the program's own row format, and that format decides
    // whether it is accepted.
    QDragEnterEvent ignored(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &plainText, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &ignored);
    EXPECT_FALSE(ignored.isAccepted()) << "text from elsewhere is no dance";

    QMimeData row;
    row.setText(QStringLiteral("Misirlou"));
    row.setData(QStringLiteral("application/x-quorva-queue-row"), QByteArray("Holder\n0\n0"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &row, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The frame is coloured while a row hovers over it and must lose the colour after the drop,
    // which is checked below.
    EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(255, 255, 55));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &row, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
    // Gives the sequencer's timers time to start the dropped dance.
    run(1000);
    EXPECT_NE(frame->palette().color(QPalette::Window), QColor(255, 255, 55));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Now playing"))->text(), QStringLiteral("Misirlou"));
    EXPECT_EQ(queue.entries, QStringList{QStringLiteral("Hora Medura")}) << "the Program keeps its entries";
}

TEST_F(PlayerPanelTest, FitsAcrossA1366By768WindowAndStaysLow)
{
    // Across the top of the main window, leaving the Selector's rows and the
    // Program below it most of the height.
    const QSize least = panel.minimumSizeHint();
    // On a screen of 1366 by 768 these limits leave 66 pixels of the width and 548 of the height
    // to the rest.
    EXPECT_LE(least.width(), 1300);
    EXPECT_LE(least.height(), 220);
}

// Not a check: QUORVA_PANEL_SHOT=/tmp/panel.png writes a picture of the panel
// in the size the main window gives it, for a look by eye.
TEST_F(PlayerPanelTest, Screenshot)
{
    const QByteArray path = qgetenv("QUORVA_PANEL_SHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "set QUORVA_PANEL_SHOT to a .png path";
    queue.entries = {QStringLiteral("Hora Medura"), QStringLiteral("Misirlou")};
    session.playedEarlier().add(QStringLiteral("Programmer: Ann"));
    sequencer.play();
    // Goes 67 s into the first dance, so the times and the bar have something to show in the
    // picture.
    run(67000);
    panel.resize(620, panel.minimumSizeHint().height());
    panel.show();
    EXPECT_TRUE(panel.grab().save(QString::fromLocal8Bit(path)));
    sequencer.togglePause();
    // The names of the two further pictures come from the given one: panel.png gives
    // panel-paused.png and panel-stopped.png. The path therefore has to end in .png.
    EXPECT_TRUE(
        panel.grab().save(QString::fromLocal8Bit(path).replace(QStringLiteral(".png"), QStringLiteral("-paused.png"))));
    // Ends the pause first, so the last picture shows a stop out of playing and not out of a
    // pause.
    sequencer.togglePause();
    sequencer.stop();
    EXPECT_TRUE(panel.grab().save(
        QString::fromLocal8Bit(path).replace(QStringLiteral(".png"), QStringLiteral("-stopped.png"))));
}

TEST_F(PlayerPanelTest, AMaintenanceRunShowsItsProgressAndTheStateComesBackAfterIt)
{
    queue.entries = {QStringLiteral("Hora Medura")};
    panel.show();
    // Plays and stops a dance first, so that the panel has a state of its own to come back to.
    sequencer.play();
    run(2000);
    sequencer.stop();
    // Taken after the stop and before the progress, as this is the colour that endProgress() has
    // to bring back.
    const QColor ground =
        panel.findChild<QWidget*>(QStringLiteral("nowPlayingFrame"))->palette().color(QPalette::Window);

    panel.showProgress(QStringLiteral("Updating Database"), QStringLiteral("Please be patient"), QStringLiteral("12"),
                       QStringLiteral("40"), 1072);
    run(1000); // the sequencer's ticks do not paint over it
    EXPECT_EQ(find<QLabel>(QStringLiteral("Now playing"))->text(), QStringLiteral("Updating Database"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("From"))->text(), QStringLiteral("Please be patient"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Elapsed"))->text(), QStringLiteral("12"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Total"))->accessibleDescription(), QStringLiteral("40"));
    EXPECT_EQ(panel.findChild<PlayerProgressBar*>()->marker(), 1072);
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("nowPlayingFrame"))->palette().color(QPalette::Window),
              QColor(Qt::yellow));

    panel.endProgress();
    EXPECT_FALSE(panel.progressShown());
    // The expected texts are read from the sequencer's state now: the panel has to paint the
    // current state, not a copy kept from before the progress.
    EXPECT_EQ(find<QLabel>(QStringLiteral("Now playing"))->text(), sequencer.state().nowPlaying);
    EXPECT_EQ(find<QLabel>(QStringLiteral("From"))->text(), QStringLiteral("Romania"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Total"))->text(), sequencer.state().totalLabel);
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("nowPlayingFrame"))->palette().color(QPalette::Window), ground);
}
