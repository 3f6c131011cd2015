/*
 * Runs the dance hall display on Qt's offscreen platform with two simulated screens, a laptop's at
 * the origin and a hall's to its right. A global test environment describes the screens to Qt
 * before the application is made. The fixture holds the settings, dance table and inputs; the
 * display pulls the inputs through a callback, so a test changes them and then calls switchOn or
 * RefreshDisplay. Remembered positions are in twips, 15 to a pixel, while widget geometry is in
 * pixels. Timer handlers such as keepFocusTick and noticeTick are called directly, so no test
 * waits for a real interval.
 */
#include "database/dancetable.h"
#include "settings/settings.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"
#include "ui/display/dancehalldisplay.h"
#include "ui/display/screensavertimer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {
// Two screens side by side, a laptop's and a projector's, for the whole executable.
class TwoScreenApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The process id in the name keeps test executables that run at the same time from
        // overwriting each other's screen configuration.
        m_config = QDir::temp().filePath(
            QStringLiteral("quorva_display_screens_%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(m_config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [
                {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1},
                {"name": "hall", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1}]})");
        }
        file.close();
        // The platform plugin reads this variable and the file when QApplication is constructed,
        // so both must be ready before that. Closing the file first makes sure the JSON is on
        // disk.
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(m_config));
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "quorva_display_test";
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

// The duration is in seconds and may have a fraction: 185.4 is displayed as 3:05.
DanceRecord dance(const QString& name, const QString& country, double duration)
{
    DanceRecord record;
    record.DisplayName = name;
    record.Country = country;
    record.Duration = duration;
    record.Complexity = 2;
    return record;
}

// Makes a real 300 by 200 JPEG, a plain colour with a white band across rows 70 to 129. The folder
// must already exist, since saving an image does not create it.
void writePicture(const QString& path, QColor colour)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(0, 70, 300, 60, Qt::white);
    // The painter has to let go of the image before it is saved.
    painter.end();
    image.save(path, "JPG");
}

class DanceHallDisplayTest : public ::testing::Test {
protected:
    DanceHallDisplayTest()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("pictures"));
        writePicture(m_dir.filePath(QStringLiteral("pictures/default.jpg")), QColor(30, 90, 30));
        writePicture(m_dir.filePath(QStringLiteral("pictures/Romania.jpg")), QColor(0, 43, 127));
        // This file exists but cannot be decoded, which is a different case from Serbia and
        // Greece, which have no picture file at all.
        m_dir.writeBytes(QStringLiteral("pictures/Israel.jpg"), QByteArray("not a picture at all"));

        m_table.append(dance(QStringLiteral("Hora Mare"), QStringLiteral("Romania"), 185.4));
        m_table.append(dance(QStringLiteral("Mayim Mayim"), QStringLiteral("Israel"), 140));
        m_table.append(dance(QStringLiteral("Ersko Kolo"), QStringLiteral("Serbia"), 119.5));
        m_table.append(dance(QStringLiteral("Syrtos Kitrinos"), QStringLiteral("Greece"), 200));
        m_table.sortByName();

        m_settings = Settings::setupInitialValues();
        m_settings.showDuration = true;
        m_settings.panelBackground = 0;
        m_in.dances = &m_table;
        m_in.heading = QStringLiteral("Now Playing:");
        m_in.originCaption = QStringLiteral("From:");
        m_in.nowPlayingLine = QStringLiteral("Hora Mare");
        m_in.originText = QStringLiteral("Romania");
        m_in.programmer = QStringLiteral("Guest");
        const int colours[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF8080, 0xFF00FF, 0x80FFFF, 0xFFFFFF};
        const char* captions[] = {"Circle", "Line", "Couple", "Trio", "Mixer", "Set", "Solo", "Other"};
        for (int i = 0; i < 8; ++i) {
            m_in.typeCaptions[i] = QString::fromLatin1(captions[i]);
            m_in.typeColours[i] = colours[i];
        }
        // The first entries map straight onto the Up Next lines: index 0 is Mayim Mayim, and the
        // STOP at index 1 appears as the teaching banner.
        m_in.program = {DisplayLine{QStringLiteral("Mayim Mayim"), 0x00FFFF}, DisplayLine{QStringLiteral("STOP"), 0},
                        DisplayLine{QStringLiteral("Ersko Kolo"), 0x00FF00},
                        DisplayLine{QStringLiteral("Syrtos Kitrinos"), 0x0000FF}};
        m_in.playedEarlier = {DisplayLine{QStringLiteral("Programmer: Guest"), 0xFFFFFF},
                              DisplayLine{QStringLiteral("Syrtos Kitrinos"), 0x0000FF},
                              DisplayLine{QStringLiteral("Ersko Kolo"), 0x00FF00}};
        // From (10, 10), 1300 by 700 pixels end inside the 1366 by 768 laptop screen, so the main
        // window lies wholly on it and the hall screen is free.
        m_main.setGeometry(10, 10, 1300, 700);
        m_main.show();
        m_display = std::make_unique<DanceHallDisplay>(m_settings, m_dir.path());
        m_display->setMainWindow(&m_main, &m_search);
        // The lambda returns a copy of m_in at each call, so a test's later changes to m_in show
        // up at the next refresh.
        m_display->setInputsProvider([this] { return m_in; });
        m_display->setClockText(QStringLiteral("9:41p"));
    }

    // Null means that no screen has that name, as when the configuration was not read. The first
    // test checks the screen count before it uses the result.
    static QScreen* hall()
    {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == QLatin1String("hall")) {
                return screen;
            }
        }
        return nullptr;
    }

    // Saves a picture of the display only if the environment variable names a folder; an ordinary
    // run writes nothing.
    void shoot(const QString& name)
    {
        if (qEnvironmentVariableIsSet("QUORVA_DISPLAY_SHOTS")) {
            m_display->grab().save(QDir(qEnvironmentVariable("QUORVA_DISPLAY_SHOTS")).filePath(name));
        }
    }

    TempProgramDir m_dir;
    QWidget m_main;
    // Declared after its parent m_main, so it is destroyed first and detaches itself; in the other
    // order the parent would try to delete a member.
    QLineEdit m_search{&m_main};
    DanceTable m_table;
    Settings m_settings;
    DisplayInputs m_in;
    // Declared last so that it is destroyed first, while the windows, settings and inputs it was
    // given still exist.
    std::unique_ptr<DanceHallDisplay> m_display;
};

TEST_F(DanceHallDisplayTest, ComesUpOnTheSecondScreenWithTheProgram)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the offscreen screen configuration was not read";
    ASSERT_EQ(m_main.screen()->name(), QStringLiteral("laptop"));
    // The spy must be connected before switchOn, or the signal would be missed.
    QSignalSpy switched(m_display.get(), &DanceHallDisplay::switchedOn);
    m_display->switchOn();
    ASSERT_TRUE(m_display->isVisible());
    EXPECT_TRUE(hall()->geometry().contains(m_display->geometry())) << "placed on the hall's screen";
    EXPECT_EQ(switched.size(), 1);
    EXPECT_TRUE(m_settings.displayOnSecondMonitor());
    // The hall screen starts at x = 1366, which is 20490 twips, so any place on it gives at least
    // that.
    EXPECT_GT(m_settings.displayLeft, 1366 * 15 - 1) << "the place is remembered in twips";

    const DisplayElements& e = m_display->elements();
    EXPECT_EQ(e.bandName->text(), QStringLiteral("Hora Mare"));
    EXPECT_EQ(e.originText->text(), QStringLiteral("Romania"));
    // 185.4 seconds are 3 minutes and 5 seconds; the fraction is not shown.
    EXPECT_EQ(e.duration->text(), QStringLiteral("3:05"));
    EXPECT_EQ(e.upNext[1]->text(), QStringLiteral("v--- Teaching ---v"));
    EXPECT_TRUE(e.banners[1]->isVisible());
    EXPECT_EQ(e.previous[0]->text(), QStringLiteral("Ersko Kolo"));
    EXPECT_EQ(e.previous[1]->text(), QStringLiteral("Syrtos Kitrinos"));
    EXPECT_EQ(m_display->currentPicture(), QStringLiteral("Romania.jpg"));
    EXPECT_TRUE(e.picture->isVisible());
    EXPECT_TRUE(m_dir.exists(QStringLiteral("mon2.txt")));

    // Every line of text fits its cell: nothing a dancer reads is cut off.
    for (QLabel* label : {e.bandName, e.upNext[0], e.previous[0], e.detail[0], e.clock}) {
        SCOPED_TRACE(label->text().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->height(), metrics.tightBoundingRect(label->text()).height());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(label->font().pointSize(), 18) << "readable across the hall";
    }
    // The band lies between the two blocks and inside the window.
    EXPECT_GT(e.band->y(), e.previous[0]->y());
    EXPECT_LT(e.band->geometry().bottom(), e.upNext[0]->y());
    EXPECT_LE(e.upNext[5]->geometry().bottom(), m_display->height());
    shoot(QStringLiteral("display-normal.png"));

    // 1950 of 3900 is one half, so the bar should reach the middle, give or take two pixels.
    m_display->setProgress(1950, 3900);
    EXPECT_NEAR(e.progress->width(), m_display->width() / 2, 2);

    m_settings.highContrast = true;
    m_in.showMessage = QStringLiteral("Cake in the lobby     .");
    m_display->RefreshDisplay();
    // The closing full stop is dropped but the spaces before it stay. The message takes the band,
    // and the dance that was there moves to the first Up Next line.
    EXPECT_EQ(e.bandName->text(), QStringLiteral("Cake in the lobby     "));
    EXPECT_EQ(e.upNext[0]->text(), QStringLiteral("Hora Mare")) << "the dance under the message comes first";
    shoot(QStringLiteral("display-contrast.png"));

    m_display->switchOff();
    EXPECT_FALSE(m_display->isVisible());
    EXPECT_FALSE(m_settings.displayOnSecondMonitor());
}

TEST_F(DanceHallDisplayTest, ARememberedScreenThatIsGoneFallsBackToTheSecondScreen)
{
    // The two screens together end at x = 3286, so a left edge at 4000 pixels is on neither of
    // them.
    m_settings.displayLeft = 4000 * 15;
    m_settings.displayTop = 100 * 15;
    m_settings.displayWidth = 800 * 15;
    m_settings.displayHeight = 600 * 15;
    m_display->switchOn();
    EXPECT_TRUE(hall()->geometry().contains(m_display->geometry()));

    m_display->switchOff();
    // This place is valid: 1500 to 2400 pixels lies within the hall screen. Switching on again
    // reads the settings afresh, so the same display object can be used.
    m_settings.displayLeft = 1500 * 15;
    m_settings.displayTop = 100 * 15;
    m_settings.displayWidth = 900 * 15;
    m_display->switchOn();
    EXPECT_EQ(m_display->geometry().topLeft(), QPoint(1500, 100)) << "a remembered place on a screen stays";
}

TEST_F(DanceHallDisplayTest, ADisplayOverTheMainWindowIsMovedAway)
{
    // In pixels this is 1000 by 600 at (100, 50), which is on the laptop screen and overlaps the
    // main window. switchOn still accepts it; the move comes only with a later placement check.
    m_settings.displayLeft = 100 * 15;
    m_settings.displayTop = 50 * 15;
    m_settings.displayWidth = 1000 * 15;
    m_settings.displayHeight = 600 * 15;
    m_display->switchOn();
    ASSERT_FALSE(hall()->geometry().contains(m_display->geometry()));
    QSignalSpy notice(m_display.get(), &DanceHallDisplay::placementResetNotice);

    // keep_monitor_on marks the display as being handled by the user, and the placement check
    // holds back as long as that lasts.
    m_display->keep_monitor_on();
    m_display->CheckDisplayPlacement();
    EXPECT_EQ(notice.size(), 0) << "not while the user is handling the display";

    // The tick ends the handling period and checks the placement itself, so CheckDisplayPlacement
    // need not be called again.
    m_display->keepFocusTick();
    EXPECT_EQ(notice.size(), 1);
    EXPECT_TRUE(hall()->geometry().contains(m_display->geometry()));
    EXPECT_EQ(m_settings.displayDanceCount, 0);
    EXPECT_TRUE(m_display->elements().noticeFrame->isVisible());
}

TEST_F(DanceHallDisplayTest, FunctionKeysGoToTheMainWindowAndTypingToItsSearchBox)
{
    m_display->switchOn();
    QSignalSpy keys(m_display.get(), &DanceHallDisplay::functionKey);
    QSignalSpy typed(m_display.get(), &DanceHallDisplay::focusToSearchBox);

    const std::pair<Qt::Key, Qt::KeyboardModifiers> passed[] = {
        {Qt::Key_F1, Qt::NoModifier},  {Qt::Key_F4, Qt::NoModifier},  {Qt::Key_F8, Qt::NoModifier},
        {Qt::Key_F11, Qt::NoModifier}, {Qt::Key_F12, Qt::NoModifier}, {Qt::Key_F12, Qt::ShiftModifier},
    };
    // The modifier matters: F1 is passed on but Shift+F1 is not, while F12 goes through both with
    // and without Shift.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> kept[] = {{Qt::Key_F1, Qt::ShiftModifier},
                                                              {Qt::Key_F9, Qt::NoModifier},
                                                              {Qt::Key_F6, Qt::ShiftModifier},
                                                              {Qt::Key_F7, Qt::ShiftModifier}};
    for (const auto& [key, modifiers] : passed) {
        // The key goes to a child label, not to the display, to show that function keys are picked
        // up wherever in the window they land.
        QTest::keyClick(m_display->elements().upNext[0], key, modifiers);
    }
    for (const auto& [key, modifiers] : kept) {
        QTest::keyClick(m_display.get(), key, modifiers);
    }
    // Six keys were passed on and the four kept ones must add nothing, so Shift+F12 is the last
    // entry, at index 5. The signal carries the key and its modifiers.
    ASSERT_EQ(keys.size(), 6);
    EXPECT_EQ(keys[5][0].toInt(), Qt::Key_F12);
    EXPECT_EQ(keys[5][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);

    QTest::keyClick(m_display.get(), Qt::Key_H);
    EXPECT_EQ(typed.size(), 1);
    EXPECT_FALSE(m_display->interaction());
    EXPECT_TRUE(m_search.text().isEmpty()) << "the character itself is not delivered";
}

TEST_F(DanceHallDisplayTest, MovingTheMouseOverAnUntouchedDisplayReturnsTheKeyboard)
{
    m_display->switchOn();
    m_display->keepFocusTick(); // ten seconds without a press on the display
    ASSERT_FALSE(m_display->interaction());
    // Builds the move event by hand and sends it straight to the display, so the position is exact
    // and no button is held.
    auto moveTo = [this](QPoint global) {
        QMouseEvent move(QEvent::MouseMove, QPointF(m_display->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_display.get(), &move);
    };
    // The first move has nothing to be compared with, and the second is only 2 and 1 pixels away,
    // so neither returns the keyboard. The third, about 40 pixels off, does.
    moveTo(m_display->mapToGlobal(QPoint(300, 600)));
    moveTo(m_display->mapToGlobal(QPoint(302, 601)));
    EXPECT_FALSE(m_search.hasFocus()) << "a tremble of the mouse is not a move";
    moveTo(m_display->mapToGlobal(QPoint(340, 640)));
    // Window activation and focus may arrive through the event loop, hence the wait of up to two
    // seconds instead of an immediate check.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_search.hasFocus(); }, 2000));

    m_display->keep_monitor_on(); // a press on the display: it keeps the keyboard
    m_display->activateWindow();
    m_display->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_display->hasFocus(); }, 2000));
    // These moves are 300 pixels apart, far more than was enough above, so only the press can be
    // what keeps the keyboard on the display.
    moveTo(m_display->mapToGlobal(QPoint(600, 600)));
    moveTo(m_display->mapToGlobal(QPoint(900, 900)));
    EXPECT_FALSE(m_search.hasFocus());
}

TEST_F(DanceHallDisplayTest, DraggingTheBandMovesItWithinBounds)
{
    m_display->switchOn();
    QLabel* name = m_display->elements().bandName;
    const int before = m_display->bandTopTwips();
    QTest::mousePress(name, Qt::LeftButton, {}, QPoint(20, 20));
    // The pointer goes from y = 20 to y = 80 in the label with the left button held: 60 pixels, so
    // the band's top must move by 900 twips.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 80), name->mapToGlobal(QPointF(20, 80)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &move);
    QTest::mouseRelease(name, Qt::LeftButton, {}, QPoint(20, 80));
    EXPECT_EQ(m_display->bandTopTwips(), before + 60 * 15);
    EXPECT_GT(m_settings.displayCentreFraction, 0.5);

    QTest::mousePress(name, Qt::LeftButton, {}, QPoint(20, 20));
    // 5000 pixels is far below the window, so this drag has to be stopped by the limit and not by
    // the pointer.
    QMouseEvent far(QEvent::MouseMove, QPointF(20, 5000), name->mapToGlobal(QPointF(20, 5000)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &far);
    QTest::mouseRelease(name, Qt::LeftButton, {}, QPoint(20, 5000));
    const int H = m_display->heightTwips();
    // For a window 1080 pixels high, H is 16200 twips and the band's top may be at most 14175 -
    // 2655 - 800 = 10720, with one twip of slack.
    EXPECT_LE(m_display->bandTopTwips(), 7 * H / 8 - 2655 - 800 + 1) << "an eighth plus 800 stays below";
    EXPECT_TRUE(m_display->elements().upNext[0]->isVisible());
}

TEST_F(DanceHallDisplayTest, CustomizeBoxSetsTheNumberOfDances)
{
    m_display->switchOn();
    const DisplayElements& e = m_display->elements();
    // The box doubles as its own caption: a click empties it for typing and brings up the notice.
    QTest::mouseClick(e.customize, Qt::LeftButton);
    EXPECT_TRUE(e.customizeNotice->isVisible());
    EXPECT_TRUE(e.customize->text().isEmpty());

    QTest::keyClicks(e.customize, QStringLiteral("x"));
    EXPECT_EQ(e.customizeNotice->text(), QStringLiteral("Only numbers please, btw 0 and 5!"));
    // The box is emptied between keys so that each one is judged alone. A letter and a digit out
    // of range get different messages, and only an accepted digit reaches the settings.
    e.customize->clear();
    QTest::keyClicks(e.customize, QStringLiteral("9"));
    EXPECT_EQ(e.customizeNotice->text(), QStringLiteral("Only numbers *btw* \r\n0 and 5 please!"));
    e.customize->clear();
    QTest::keyClicks(e.customize, QStringLiteral("2"));
    EXPECT_EQ(e.customizeNotice->text(), QStringLiteral("OK! using: 2"));
    EXPECT_EQ(m_settings.displayDanceCount, 2);

    // The tick hides the notice and puts the caption back in the box, ready for the next click.
    m_display->noticeTick();
    EXPECT_FALSE(e.customizeNotice->isVisible());
    EXPECT_EQ(e.customize->text(), QStringLiteral("Customize"));
    EXPECT_TRUE(e.upNext[1]->isVisible());
    EXPECT_FALSE(e.upNext[2]->isVisible());
    EXPECT_TRUE(e.previous[1]->isVisible());
    EXPECT_FALSE(e.previous[2]->isVisible());
    EXPECT_FALSE(e.previousTitle->isVisible());
    EXPECT_GT(e.upNext[0]->font().pointSize(), 40) << "fewer lines, larger type";
    shoot(QStringLiteral("display-two-dances.png"));

    // Countries of the previous dances take the picture's place.
    m_settings.showCountriesPlayedEarlier = true;
    // The setting was changed behind the display's back, so it takes effect only with this
    // refresh.
    m_display->RefreshDisplay();
    EXPECT_FALSE(e.picture->isVisible());
    EXPECT_TRUE(e.previousCountry[0]->isVisible());
    // The played-earlier lines carry a name and a colour but no country; Serbia comes from the
    // dance table's record for Ersko Kolo.
    EXPECT_EQ(e.previousCountry[0]->text(), QStringLiteral("Serbia"));
    EXPECT_FALSE(e.previousCountry[2]->isVisible()) << "two dances: two cells";
    // Type as tall as two lines allow is drawn smaller where a name would be cut off.
    for (QLabel* label : {e.previous[0], e.previousCountry[0], e.upNext[0], e.detail[0]}) {
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
    shoot(QStringLiteral("display-previous-countries.png"));
}

TEST_F(DanceHallDisplayTest, AnUnreadablePictureKeepsThePreviousOne)
{
    m_in.nowPlayingLine = QStringLiteral("Mayim Mayim");
    m_in.originText = QStringLiteral("Israel");
    m_display->switchOn();
    // Israel.jpg is there but does not decode, so the display shows default.jpg. The extra refresh
    // confirms that trying again does not blank the picture.
    m_display->RefreshDisplay();
    EXPECT_EQ(m_display->currentPicture(), QStringLiteral("default.jpg"));
    EXPECT_TRUE(m_display->elements().picture->isVisible());
    EXPECT_EQ(m_display->elements().bandName->text(), QStringLiteral("Mayim Mayim"));
}

// The Previously lines end at the picture's left edge; with no picture to
// show they must still have room for their names.
TEST_F(DanceHallDisplayTest, PreviousLinesShowTheirNamesWithOrWithoutPictures)
{
    const TempProgramDir withoutFolder; // as on the demo
    const TempProgramDir onlyRomania;   // a picture for the dance playing, no default.jpg
    QDir(onlyRomania.path()).mkpath(QStringLiteral("pictures"));
    writePicture(onlyRomania.filePath(QStringLiteral("pictures/Romania.jpg")), QColor(0, 43, 127));
    struct Case {
        const char* name;
        const TempProgramDir& home;
        bool pictureShown;
    };
    // The cases hold references to the two folders above, which therefore have to outlive the
    // loop.
    for (const Case& c : {Case{"no pictures folder", withoutFolder, false}, Case{"one picture", onlyRomania, true}}) {
        SCOPED_TRACE(c.name);
        // The folder is given to the constructor, so each case needs a display of its own; the
        // fixture's display stays switched off here.
        DanceHallDisplay display(m_settings, c.home.path());
        display.setMainWindow(&m_main, &m_search);
        display.setInputsProvider([this] { return m_in; });
        display.switchOn();
        ASSERT_TRUE(display.isVisible());
        const DisplayElements& e = display.elements();
        EXPECT_EQ(e.picture->isVisible(), c.pictureShown);
        const QStringList names = {QStringLiteral("Ersko Kolo"), QStringLiteral("Syrtos Kitrinos")};
        for (int k = 0; k < 2; ++k) {
            const QLabel* line = e.previous[k];
            EXPECT_EQ(line->text(), names[k]);
            EXPECT_TRUE(line->isVisible());
            EXPECT_GE(line->width(), QFontMetrics(line->font()).horizontalAdvance(names[k]))
                << "line " << k + 1 << " is " << line->width() << " px wide";
            // With a picture shown the line has a limit on both sides: wide enough for its name,
            // yet ending no further right than the picture's left edge.
            if (c.pictureShown) {
                EXPECT_LE(line->geometry().right(), e.picture->x()) << "the line runs under the picture";
            }
        }
        display.switchOff();
    }
}

TEST_F(DanceHallDisplayTest, ScreenSaverBringsTheDisplayToTheFront)
{
    ScreenSaverTimer timer;
    timer.setMode(true);
    EXPECT_TRUE(timer.isRunning());
    // The edit lock stops a running timer, and while it holds, user activity cannot start it
    // again.
    timer.setEditLock(true);
    EXPECT_FALSE(timer.isRunning());
    timer.activity();
    EXPECT_FALSE(timer.isRunning()) << "not while editing";
    timer.setEditLock(false);
    timer.setMode(false);
    EXPECT_FALSE(timer.isRunning());

    // The display is placed over the whole laptop screen, where the main window also is, so the
    // two compete for the front.
    m_settings.displayLeft = 0;
    m_settings.displayTop = 0;
    m_settings.displayWidth = 1366 * 15;
    m_settings.displayHeight = 768 * 15;
    m_display->switchOn();
    // The main window is activated first; otherwise the display could already be active from
    // switchOn and the wait below would prove nothing.
    m_main.activateWindow();
    m_display->screenSaverExpired(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == m_display.get(); }, 2000));
    shoot(QStringLiteral("display-screensaver.png"));
}
} // namespace
