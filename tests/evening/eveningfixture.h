/*
 * Builds a complete evening in a temporary directory and drives it in virtual time. The
 * constructor writes settings, music and database to disk before the Evening exists, then ties the
 * Evening to the scripted engine and the recording display. Tests start it as a programmer, queue
 * dances, let time pass and read back the shell, display, sequencer state or files. The stepping
 * helpers move sound, clock and timers together, so a test never waits in real time.
 */
#pragma once

// The evening fixture: a program directory with four dances and their music,
// a settings file, and the real evening object with doubles at its edges
// (prompts, clock, timers, the engine's sound, the windows and the hall's
// display).

#include "display/displaywindow.h"
#include "display/refreshdisplay.h"
#include "evening/evening.h"
#include "evening/eveningaudiohost.h"
#include "lifecycle/shutdown.h"
#include "platform/cp1252.h"
#include "playback/pausebox.h"
#include "playback/sequencer.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queuefiles.h"
#include "selector/selector.h"
#include "settings/settingsfile.h"
#include "support/databasefixture.h"
#include "support/recordingshell.h"
#include "support/scriptedaudioengine.h"

#include <QDir>

#include <algorithm>

namespace eveningfixture {

// The hall's window: switched on and refreshed from the evening's inputs, as
// the real one is; it keeps what the last refresh showed.
class RecordingDisplay final : public DisplayWindow {
public:
    explicit RecordingDisplay(Evening& evening)
        : m_evening(evening)
    {
    }
    bool isOn() const override { return on; }
    void switchOn() override { on = true; }
    void toggle() override { on = !on; }
    void resetPlacement() override {}
    void applyBackground(int rgb) override { background = rgb; }
    void RefreshDisplay() override
    {
        // The content already shown goes in as the second argument, so the next content can depend
        // on what the last refresh left here.
        content = displayContentFor(m_evening.displayInputs(), content);
        ++refreshes;
    }
    void setClockText(const QString& text) override { clock = text; }
    void setProgress(double marker, double) override { progress = marker; }
    QPoint positionTwips() const override { return {1440, 720}; }
    void moveToTwips(QPoint) override {}
    void bringToFront() override {}
    void closeForExit() override { closed = true; }

    bool on = false;
    bool closed = false;
    int background = -1;
    int refreshes = 0;
    double progress = 0;
    QString clock;
    DisplayContent content;

private:
    Evening& m_evening;
};

const QString Hora = QStringLiteral("Hora Mare");
const QString Mayim = QStringLiteral("Mayim");
const QString Sirba = QStringLiteral("Sirba");
const QString Zemer = QStringLiteral("Zemer Atik");

} // namespace eveningfixture
using namespace eveningfixture;

class EveningTest : public DatabaseFixture {
protected:
    EveningTest()
    {
        clock.set(QDateTime(QDate(2026, 12, 16), QTime(19, 30), Qt::LocalTime));
        Settings settings;
        settings.setNickname(DatabaseId::International, QStringLiteral("Folk"));
        // The index is the chooser's slot, so startAsAnn has to pick slot 1 to get this name.
        settings.programmerNames[1] = QStringLiteral("Ann");
        settings.setPauseText(DatabaseId::International, QStringLiteral("3"));
        settings.teaserPlaySeconds = 4;
        settings.teaserHoldOffSeconds = 2;
        settings.setDisplayOnSecondMonitor(true);
        SettingsFile(ProgramDirectory(dir.path()), prompts).saveFromSetup(settings);
        // Drops anything the save may have shown, so a test's message count starts from zero.
        prompts.clear();

        QList<DanceRecord> records;
        for (const auto& [name, seconds] :
             {std::pair{Hora, 20.0}, std::pair{Mayim, 30.0}, std::pair{Sirba, 25.0}, std::pair{Zemer, 40.0}}) {
            // The file name is the dance name in lower case without spaces: Hora Mare becomes
            // horamare.mp3.
            DanceRecord r = dance(name, name.toLower().remove(QLatin1Char(' ')) + QStringLiteral(".mp3"));
            r.Folder = QStringLiteral("music");
            r.Duration = seconds;
            records.append(r);
            dir.writeBytes(QStringLiteral("music/") + r.Filename, QByteArray("x"));
            // The file on disk holds a single byte, so the playing time has to be given to the
            // engine, under the same full path that folder and file name lead to.
            engine.setDuration(QDir(dir.path()).filePath(QStringLiteral("music/") + r.Filename), seconds);
        }
        writeDatabase(records);

        evening = std::make_unique<Evening>(
            Evening::Services{ProgramDirectory(dir.path()), clock, timers, prompts, notices, engine, shell, {}});
        // The audio host belongs to the Evening, so the engine can be given it only once the
        // Evening is built.
        engine.setHost(&evening->audioHost());
        display = std::make_unique<RecordingDisplay>(*evening);
        evening->setDisplayWindow(display.get());
    }

    // Start-up with no interrupted evening: the chooser asks, Ann opens Database 1.
    void startAsAnn()
    {
        ASSERT_EQ(evening->start(), StartUp::Result::Running);
        Chooser& chooser = evening->chooser();
        ASSERT_TRUE(chooser.visible());
        ASSERT_EQ(chooser.programmerCaption(1), QStringLiteral("Ann"));
        // Picking the programmer is enough to open the database, because the fixture gives a
        // nickname to International only.
        chooser.programmerChosen(1);
        ASSERT_TRUE(evening->session().databaseOpened());
        ASSERT_EQ(evening->session().dances().count(), 4);
    }

    void queueBySearch(const QString& text)
    {
        Selector& selector = evening->selector();
        selector.setSearchText(text);
        selector.pressEnter(false);
        // Empties the search box again so that the next search starts from a clean field.
        selector.setSearchText(QString());
    }

    const SequencerState& st() const { return evening->sequencer().state(); }

    // Virtual time in steps of 100 ms: the engine's sound, the clock and the timers.
    void run(int ms)
    {
        // Rounds up to whole steps: 250 runs three steps, 300 ms. The engine takes seconds, the
        // other two milliseconds. Timers go last, so their callbacks see the new sound position
        // and the new time.
        for (int t = 0; t < ms; t += 100) {
            engine.advance(0.1);
            clock.set(clock.now().addMSecs(100));
            timers.advance(100);
        }
    }
    template <typename Predicate> bool runUntil(Predicate done, int maxMs = 120000)
    {
        // The condition is tested before each step, so one that already holds uses no time. The
        // default limit is 1200 steps; false means that it ran out first.
        for (int t = 0; t < maxMs && !done(); t += 100)
            run(100);
        return done();
    }

    // A file as it is once the recovery writes have caught up.
    QStringList fileLines(const QString& name) const
    {
        evening->finishRecoveryWrites();
        // Blank lines are dropped, so an index into the result counts only lines with text.
        return Cp1252::decode(dir.readBytes(name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QStringList programTexts() const { return evening->program().texts(); }

    // Members are destroyed in reverse order: the display goes before the evening it refers to,
    // and the evening before the engine and shell it was given.
    RecordingShell shell;
    ScriptedAudioEngine engine;
    std::unique_ptr<Evening> evening;
    std::unique_ptr<RecordingDisplay> display;
};
