#pragma once

#include "audio/audiohost.h"
#include "audio/audiounits.h"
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
#include "support/scriptedaudioengine.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

// The Program as a plain list: 29 rows, then the overflow.
class ListQueue final : public SequencerQueue {
public:
    explicit ListQueue(const Session& session)
        : m_session(session)
    {
    }
    static constexpr int Rows = 29;

    QStringList entries; // play order
    int saves = 0;
    int savesWhileResuming = 0;
    QStringList struck;

    int visibleRowCount() const override { return Rows; }
    QString row(int index) const override { return index < Rows ? entries.value(index) : QString(); }
    int overflowCount() const override { return std::max(0, static_cast<int>(entries.size()) - Rows); }
    QString overflowRow(int index) const override { return entries.value(Rows + index); }
    void move_up_queue(int from) override
    {
        if (from < entries.size())
            entries.removeAt(from);
        if (!m_session.resuming())
            SaveQueueFiles();
    }
    void insertTopRow(const QString& text) override { entries.prepend(text); }
    void SaveQueueFiles() override
    {
        ++saves;
        if (m_session.resuming())
            ++savesWhileResuming;
    }
    void strikeThrough(const QString& name) override { struck << name; }

private:
    const Session& m_session;
};

// The engine's view of the player: the sliders of the real controls, the
// sequencer's marker and the dance it started last.
class SequencerHost final : public AudioHost {
public:
    SequencerHost(const Sequencer*& sequencer, const TempoVolume& tempoVolume)
        : m_sequencer(sequencer)
        , m_tempoVolume(tempoVolume)
    {
    }
    int toneSlider(int) const override { return 10; }
    int volumeSlider() const override { return m_tempoVolume.volume(); }
    double tempoFactor() const override { return m_tempoVolume.speedFactor(); }
    double progressFraction() const override
    {
        return m_sequencer ? ProgressMarker::fraction(m_sequencer->state().progressMarker) : 0.0;
    }
    QString lastStartedPath() const override { return m_sequencer ? m_sequencer->state().prevDanceName : QString(); }

private:
    const Sequencer*& m_sequencer;
    const TempoVolume& m_tempoVolume;
};

// An evening in virtual time: dances with real (empty) files in a temporary
// program directory, the real tempo and volume controls and pause box (a pause
// of 5 s), a scripted engine and a plain Program.
class SequencerFixture : public ::testing::Test {
protected:
    SequencerFixture()
    {
        clock.set(QDateTime(QDate(2026, 12, 16), QTime(19, 30), Qt::LocalTime));
        session.setProgrammer(QStringLiteral("Ann"));
        QDir(dir.path()).mkpath(QStringLiteral("music"));
        pauseBox.set(QStringLiteral("5"));
    }

    // Adds a dance (names must come in table order) with a file of `seconds`.
    DanceRecord& addDance(const QString& name, double seconds, bool withFile = true)
    {
        DanceRecord r;
        r.DisplayName = name;
        r.Filename = name.toLower() + QStringLiteral(".mp3");
        r.Folder = QStringLiteral("music");
        r.Country = QStringLiteral("Romania");
        r.Choreographer = QStringLiteral("Someone");
        r.Duration = seconds;
        r.Speed = 1.0;
        r.Volume = -1000;
        r.LastPlayed = DanceRecord::neverDate();
        r.LastTaught = DanceRecord::neverDate();
        if (withFile) {
            dir.writeBytes(QStringLiteral("music/") + r.Filename, QByteArray("x"));
            engine.setDuration(pathOf(r), seconds);
        }
        session.dances().append(r);
        return session.dances()[session.dances().count() - 1];
    }
    QString pathOf(const DanceRecord& r) const { return paths.toNative(r.Folder, r.Filename); }
    DanceRecord& record(const QString& name) { return session.dances()[session.dances().FindDanceByName(name)]; }

    Sequencer& seq()
    {
        if (!m_sequencer) {
            SequencerQueue& program = programOverride ? *programOverride : queue;
            m_sequencer = std::make_unique<Sequencer>(Sequencer::Services{
                session, program, controls, engine, timers, clock, prompts, notices, runningLog, paths, dir.path()});
            m_sequencerView = m_sequencer.get();
            m_sequencer->setOptions(options);
            m_sequencer->startUp();
        }
        return *m_sequencer;
    }
    const SequencerState& st() { return seq().state(); }

    // Moves virtual time on in steps of 100 ms, the engine with the timers.
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 100) {
            engine.advance(0.1);
            clock.set(clock.now().addMSecs(100));
            timers.advance(100);
        }
    }
    // Runs in steps of 100 ms until `done` holds; false when `maxMs` passed first.
    template <typename Predicate> bool runUntil(Predicate done, int maxMs = 600000)
    {
        for (int t = 0; t < maxMs; t += 100) {
            if (done())
                return true;
            run(100);
        }
        return done();
    }
    // Runs until the engine has played the loaded dance to its end.
    void playToEnd()
    {
        runUntil([this] { return engine.activity() != AudioEngine::Activity::Playing; });
    }
    QStringList tempLines() const { return runningLog.read().entries; }

    TempProgramDir dir;
    Session session;
    ListQueue queue{session};
    ScriptedAudioEngine engine{&host};
    TempoVolume tempoVolume{session.dances(), engine, [this] {
                                return m_sequencerView ? m_sequencerView->state().nowPlaying : QString();
                            }};
    PauseBox pauseBox{[](const QString&) {
    }}; // the settings file is not part of these tests
    PlayerControls controls{tempoVolume, pauseBox};
    VirtualTimers timers;
    SettableClock clock;
    ScriptedPrompts prompts;
    Notices notices{timers};
    RunningLog runningLog{dir.path()};
    PathMapper paths{dir.path()};
    Sequencer::Options options;
    SequencerQueue* programOverride = nullptr; // set before the first seq() to play another Program

private:
    const Sequencer* m_sequencerView = nullptr;

protected:
    SequencerHost host{m_sequencerView, tempoVolume};

private:
    std::unique_ptr<Sequencer> m_sequencer;
};
