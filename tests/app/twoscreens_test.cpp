// The whole player on a laptop with a projector beside it: the hall display
// opens on the projector's screen with F11 while the keyboard stays with the
// main window, shows the Program and the dance playing, and after a normal
// exit the next start puts it back where it was.

#include "app/playerapp.h"
#include "display/displayclock.h"
#include "display/monitorpositionfile.h"
#include "lifecycle/demodata.h"
#include "lifecycle/demosettings.h"
#include "platform/clock.h"
#include "platform/programdirectory.h"
#include "platform/textfile.h"
#include "settings/settingsfile.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"
#include "ui/display/dancehalldisplay.h"
#include "ui/mainwindow.h"
#include "ui/selector/selectorrowsview.h"
#include "ui/settings/chooserwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const QRect LaptopScreen(0, 0, 1366, 768);
const QRect HallScreen(1366, 0, 1920, 1080);

// The two screens for the whole executable, and the engine on a sound driver
// that needs no device.
class TwoScreenApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_config =
            QDir::temp().filePath(QStringLiteral("quorva_twoscreens_%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(m_config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [
                {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1},
                {"name": "hall", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1}]})");
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(m_config));
        qputenv("SDL_AUDIODRIVER", "dummy");
        static int argc = 1;
        static char name[] = "quorva_twoscreens_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override
    {
        m_app.reset();
        QFile::remove(m_config);
    }

private:
    QString m_config;
    std::unique_ptr<QApplication> m_app;
};
::testing::Environment* const twoScreenApp = ::testing::AddGlobalTestEnvironment(new TwoScreenApp);

DanceHallDisplay* hallDisplay()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* display = qobject_cast<DanceHallDisplay*>(window))
            return display;
    }
    return nullptr;
}

ChooserWindow* chooserWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* chooser = qobject_cast<ChooserWindow*>(window); chooser && chooser->isVisible())
            return chooser;
    }
    return nullptr;
}

// Where the keyboard is: the window of the focus widget.
QWidget* keyboardWindow()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->window() : nullptr;
}

void sendKey(int key, const QString& text = QString())
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// A left click on the box of Selector row `row`: the dance goes to the Program.
void clickRowBox(SelectorRowsView* rows, int row)
{
    const QPoint at = rows->boxRectOf(row).center();
    const QPoint global = rows->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows->viewport(), &release);
}

QString rowText(SelectorRowsView* rows, int row)
{
    return rows->model()->index(row, 0).data(Qt::DisplayRole).toString();
}

std::string text(QRect r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QStringList upNext(const DanceHallDisplay* display)
{
    QStringList names;
    for (const DisplayLine& line : display->content().upNext)
        names << line.text;
    return names;
}

// Runs a player's event loop through a list of steps. Each step is polled
// until it says it is done; a step that never gets there fails the test and
// ends the player, so a hang becomes a failure with the step's name.
class Script {
public:
    struct Step {
        QString name;
        std::function<bool()> done;
    };

    void add(const QString& name, std::function<bool()> done) { m_steps.push_back({name, std::move(done)}); }
    // A step that acts once and is done.
    void act(const QString& name, std::function<void()> action)
    {
        add(name, [action = std::move(action)] {
            action();
            return true;
        });
    }
    // Lets the event loop run for `ms` before the next step.
    void settle(int ms)
    {
        auto started = std::make_shared<QElapsedTimer>();
        add(QStringLiteral("settle"), [started, ms] {
            if (!started->isValid())
                started->start();
            return started->elapsed() >= ms;
        });
    }

    // Runs the player with the steps; returns its exit code.
    int run(PlayerApp& player)
    {
        m_index = 0;
        m_stepClock.start();
        m_tick.setInterval(20);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
        m_tick.start();
        const int code = player.exec();
        m_tick.stop();
        m_tick.disconnect();
        EXPECT_EQ(m_index, m_steps.size())
            << "the player ended before the step \""
            << (m_index < m_steps.size() ? m_steps[m_index].name.toStdString() : "") << "\"";
        return code;
    }

private:
    void tick()
    {
        if (m_index >= m_steps.size() || m_busy)
            return;
        m_busy = true; // a step may run a nested event loop
        const bool done = m_steps[m_index].done();
        m_busy = false;
        if (::testing::Test::HasFatalFailure()) {
            giveUp();
            return;
        }
        if (done) {
            ++m_index;
            m_stepClock.restart();
        } else if (m_stepClock.elapsed() > 20000) {
            ADD_FAILURE() << "timed out in the step \"" << m_steps[m_index].name.toStdString() << "\"";
            giveUp();
        }
    }
    void giveUp()
    {
        m_index = m_steps.size() + 1;
        m_tick.stop();
        QCoreApplication::exit(99);
    }

    std::vector<Step> m_steps;
    size_t m_index = 0;
    bool m_busy = false;
    QTimer m_tick;
    QElapsedTimer m_stepClock;
};

// Line 36, item 4 of the settings file: the display's high-contrast colours.
void setHighContrast(const QString& settingsPath)
{
    const TextFile::ReadResult read = TextFile::readLines(settingsPath);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    QStringList lines = read.lines;
    ASSERT_GE(lines.size(), 36);
    QStringList items = lines[35].split(QLatin1Char(','));
    ASSERT_GE(items.size(), 4);
    items[3] = QStringLiteral("#TRUE#");
    lines[35] = items.join(QLatin1Char(','));
    ASSERT_TRUE(TextFile::writeLinesAtomic(settingsPath, lines));
}

class TwoScreensTest : public ::testing::Test {
protected:
    TwoScreensTest()
    {
        QString error;
        m_ready = DemoData::create(m_dir.path(), &error, DemoData::Length::Short) && DemoSettings::write(m_dir.path());
        m_error = error;
        // An evening under way with nothing played yet: the player resumes
        // it without the chooser.
        m_dir.writeLines(QStringLiteral("temp.txt"),
                         {QStringLiteral("Miriam"), QStringLiteral("international"), QStringLiteral("20:15:03")});
    }

    ProgramDirectory directory() const { return ProgramDirectory(m_dir.path()); }
    QString settingsPath() const { return m_dir.filePath(QString::fromLatin1(SettingsFile::FileName)); }

    TempProgramDir m_dir;
    bool m_ready = false;
    QString m_error;
};

// Twips at 96 dots per inch.
QPoint twips(QPoint pixels)
{
    return pixels * 15;
}

TEST_F(TwoScreensTest, HallDisplayGoesToTheHallScreenFollowsTheEveningAndComesBackAfterACrashAndAfterAnExit)
{
    ASSERT_TRUE(m_ready) << m_error.toStdString();
    ASSERT_EQ(QGuiApplication::screens().size(), 2);

    QRect placed;
    QStringList queued;
    QStringList atCrash; // the band's dance, then Up Next
    DisplayContent::BandColours normalBand;
    // The evening: the display switched on, the Program and a dance on it,
    // then the process ends without its shutdown (a crash or a power cut).
    {
        PlayerApp player(directory());
        MainWindow* main = player.mainWindow();
        Script script;
        SelectorRowsView* rows = nullptr;
        script.add(QStringLiteral("the evening resumes"), [&] {
            rows = main->findChild<SelectorRowsView*>();
            return main->isVisible() && rows && !rowText(rows, 1).isEmpty() && !chooserWindow();
        });
        script.settle(200);
        script.act(QStringLiteral("F11"), [&] {
            DanceHallDisplay* display = hallDisplay();
            ASSERT_NE(display, nullptr);
            EXPECT_FALSE(display->isVisible()) << "the display is shown before it was asked for";
            EXPECT_EQ(keyboardWindow(), main);
            ASSERT_EQ(main->displayAction()->shortcut(), QKeySequence(Qt::Key_F11));
            EXPECT_EQ(main->displayAction()->shortcutContext(), Qt::ApplicationShortcut);
            main->displayAction()->trigger();
        });
        script.add(QStringLiteral("the display is shown"), [&] { return hallDisplay()->isVisible(); });
        script.act(QStringLiteral("switched on"), [&] {
            EXPECT_TRUE(hallDisplay()->isOn());
            EXPECT_TRUE(main->displayAction()->isChecked());
        });
        // A first start remembers no place on the hall screen: the window
        // opens over the main window and the placement check moves it to the
        // other screen once the keep-focus period passes without interaction.
        script.add(QStringLiteral("the display moves to the hall screen"),
                   [&] { return HallScreen.contains(hallDisplay()->geometry()); });
        script.settle(300);
        script.act(QStringLiteral("on the hall screen"), [&] {
            DanceHallDisplay* display = hallDisplay();
            ASSERT_NE(display->screen(), nullptr);
            EXPECT_EQ(display->screen()->name(), QStringLiteral("hall"));
            EXPECT_TRUE(LaptopScreen.contains(main->geometry().topLeft())) << text(main->geometry());
            EXPECT_TRUE(display->isOn());
            normalBand = display->content().band;
            // The user drags it lower on the hall screen.
            display->move(display->pos() + QPoint(40, 60));
            placed = display->geometry();
        });
        script.act(QStringLiteral("two dances to the Program"), [&] {
            queued = {rowText(rows, 0), rowText(rows, 1)};
            clickRowBox(rows, 0);
            clickRowBox(rows, 1);
        });
        script.add(QStringLiteral("the display shows them up next"),
                   [&] { return upNext(hallDisplay()).mid(0, 2) == queued; });
        // The recovery files are written by a thread of their own: the newest
        // place (the frame's corner, as move() takes it) reaches mon2.txt.
        script.add(QStringLiteral("the display's position is in mon2.txt"), [&] {
            const std::optional<QPoint> at = MonitorPositionFile::read(m_dir.path());
            return at.has_value() && *at == twips(hallDisplay()->pos());
        });
        script.act(QStringLiteral("a picture of the display"),
                   [&] { EXPECT_TRUE(hallDisplay()->grab().save(QStringLiteral("/tmp/twoscreens_normal.png"))); });
        // Whichever window has the keyboard, F1 plays and typing goes to the search box.
        script.act(QStringLiteral("F1"), [&] { sendKey(Qt::Key_F1); });
        script.add(QStringLiteral("the display shows the first dance playing"), [&] {
            return hallDisplay()->content().bandName == queued[0] && upNext(hallDisplay()).value(0) == queued[1];
        });
        script.act(QStringLiteral("a letter typed"), [&] { sendKey(Qt::Key_H, QStringLiteral("h")); });
        script.add(QStringLiteral("the keyboard goes to the search box"), [&] {
            return QApplication::focusWidget() == main->findChild<QLineEdit*>(QStringLiteral("searchBox"));
        });
        script.settle(300);
        script.act(QStringLiteral("the power goes"), [&] {
            EXPECT_TRUE(hallDisplay()->grab().save(QStringLiteral("/tmp/twoscreens_playing.png")));
            EXPECT_EQ(hallDisplay()->geometry(), placed) << "the display moved by itself";
            // A short tune may have ended by now: the restart must show what the hall saw.
            atCrash = {hallDisplay()->content().bandName};
            atCrash << upNext(hallDisplay()).mid(0, 2);
            // The event loop ends without the player's shutdown.
            QCoreApplication::exit(0);
        });
        EXPECT_EQ(script.run(player), 0);
    }
    ASSERT_TRUE(m_dir.exists(QStringLiteral("temp.txt")));
    ASSERT_TRUE(m_dir.exists(QStringLiteral("mon2.txt")));

    // The restart resumes the evening with the display where it was.
    {
        PlayerApp player(directory());
        MainWindow* main = player.mainWindow();
        Script script;
        script.add(QStringLiteral("the evening resumes with the display"), [&] {
            return main->isVisible() && !chooserWindow() && hallDisplay() && hallDisplay()->isVisible();
        });
        script.settle(300);
        script.act(QStringLiteral("where it was, with the Program and the dance played"), [&] {
            DanceHallDisplay* display = hallDisplay();
            EXPECT_TRUE(display->isOn());
            EXPECT_TRUE(main->displayAction()->isChecked());
            EXPECT_EQ(display->geometry(), placed);
            // The dance that played last waits, stopped, in the band.
            EXPECT_EQ(QStringList{display->content().bandName} << upNext(display).mid(0, 2), atCrash);
            // And drags it once more before the evening ends.
            display->move(display->pos() + QPoint(30, 20));
            placed = display->geometry();
        });
        script.settle(100);
        script.act(QStringLiteral("exit"), [&] { main->exitAction()->trigger(); });
        EXPECT_EQ(script.run(player), 0);
    }
    // A normal exit leaves no recovery files; the settings remember the display.
    EXPECT_FALSE(m_dir.exists(QStringLiteral("temp.txt")));
    EXPECT_FALSE(m_dir.exists(QStringLiteral("mon2.txt")));
    setHighContrast(settingsPath());

    // The next evening starts with the chooser; the display comes back on the hall screen.
    {
        PlayerApp player(directory());
        MainWindow* main = player.mainWindow();
        Script script;
        script.add(QStringLiteral("the chooser asks for the programmer"), [&] { return chooserWindow() != nullptr; });
        script.act(QStringLiteral("Miriam"), [&] { chooserWindow()->programmerButton(0)->click(); });
        script.add(QStringLiteral("the database is chosen"), [&] {
            if (ChooserWindow* chooser = chooserWindow(); chooser && chooser->databaseButton(0)->isVisible())
                chooser->databaseButton(0)->click();
            return main->isVisible() && !chooserWindow();
        });
        script.add(QStringLiteral("the display comes back"),
                   [&] { return hallDisplay() && hallDisplay()->isVisible(); });
        script.add(QStringLiteral("the display's clock tells the time"), [&] {
            return hallDisplay()->elements().clock->text() ==
                   DisplayClock::clockText(QTime::currentTime(), SystemClock().uses24HourFormat());
        });
        script.act(QStringLiteral("where it was, in high contrast"), [&] {
            DanceHallDisplay* display = hallDisplay();
            EXPECT_TRUE(display->isOn());
            EXPECT_TRUE(main->displayAction()->isChecked());
            EXPECT_EQ(display->geometry(), placed);
            ASSERT_NE(display->screen(), nullptr);
            EXPECT_EQ(display->screen()->name(), QStringLiteral("hall"));
            EXPECT_NE(display->content().band, normalBand) << "the band keeps its normal colours";
            EXPECT_TRUE(display->grab().save(QStringLiteral("/tmp/twoscreens_high_contrast.png")));
            main->exitAction()->trigger();
        });
        EXPECT_EQ(script.run(player), 0);
    }
}

} // namespace
