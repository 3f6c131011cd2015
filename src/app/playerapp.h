#pragma once

#include "app/engineslot.h"
#include "display/displayinputs.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/programdirectory.h"
#include "platform/singleinstance.h"
#include "platform/timers.h"
#include "playback/pausebox.h"
#include "playback/playercontrols.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/tempovolume.h"
#include "playback/tonecontrol.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "playback/programsequencerqueue.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"
#include "selector/histogrammodel.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "session/session.h"
#include "lifecycle/chooser.h"
#include "lifecycle/databaseopening.h"
#include "settings/settings.h"
#include "settings/settingsstartupread.h"
#include "lifecycle/shell.h"
#include "lifecycle/shutdown.h"
#include "lifecycle/startup.h"
#include "ui/qtprompts.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>

class AudioHost;
class ChooserWindow;
class DanceHallDisplay;
class MainWindow;
class PlayerPanel;
class QueuePanel;
class SelectorPanel;
class StartingUpWindow;
class ToneControlWindow;

// The running player: builds the services once, hands them to the logic and
// the windows, and is the shell through which the logic shows things.
class PlayerApp final : public QObject, public Shell {
    Q_OBJECT
public:
    explicit PlayerApp(ProgramDirectory directory, QObject* parent = nullptr);
    ~PlayerApp() override;

    // Runs start-up and the event loop; returns the process's exit code.
    int exec();

    MainWindow* mainWindow() const { return m_window.get(); }

    // Shell
    void showStartingUp(bool visible) override;
    void showMainWindow(bool visible) override;
    bool mainWindowVisible() const override;
    void setMainTitle(const QString& title) override;
    void setProgrammerLabel(const QString& text) override;
    void setChangeDatabaseEnabled(bool enabled) override;
    void setBusy(bool busy) override;
    void endProcess(int code) override;
    void applyDatabaseLook(DatabaseId db) override;
    void remindReverb() override;
    void prepareMainWindow() override;
    void applySelection() override;
    void superClear() override;
    void finishStartUp() override;
    void restoreQueues() override;
    void applyPause(const QString& seconds) override;
    void refreshPlayerPanel() override;
    void writeProgramLog() override;
    void placeDisplayFromFile() override;
    void showDisplayIfOn() override;
    void bringDisplayToFront() override;
    void closeDisplay() override;

private:
    void buildWindows();
    void buildQueues();
    QueueContext queueContext();
    void restoreQueuesOnce();
    void afterDrop();
    void buildPlayer();
    void wirePlayerPanel();
    void buildDisplay();
    DisplayInputs displayInputs() const;
    void refreshDisplay();
    void applyDisplayBackground();
    void readDisplayFileOnce();
    void applySequencerOptions();
    void appendSpecialEntry(const QString& text);
    void recentlyTaught();
    bool playerKey(int key, Qt::KeyboardModifiers modifiers);
    StartUp::SettingsOutcome readSettings(Settings& settings);
    Chooser::Inputs chooserInputs() const;
    QString startEngine();

    ProgramDirectory m_directory;
    SystemClock m_clock;
    QtTimers m_timers;
    Notices m_notices{m_timers};
    QtPrompts m_prompts;
    Session m_session;
    Settings m_settings;
    bool m_settingsFileExisted = false;
    SettingsRecoveryState m_recovery;
    SingleInstance m_instance{m_directory.path()};
    RunningLog m_runningLog{m_directory.path()};
    ToneControl m_tone{m_directory.path(), m_prompts};
    std::unique_ptr<AudioHost> m_host;
    PathMapper m_paths{m_directory.path()};
    std::unique_ptr<ProgramQueue> m_program;
    std::unique_ptr<Holder> m_holder;
    std::unique_ptr<QueueFiles> m_queueFiles;
    std::unique_ptr<QueueEditor> m_queueEditor;
    std::unique_ptr<QueueTarget> m_queue;
    bool m_queuesRestored = false;
    std::unique_ptr<ProgramSequencerQueue> m_sequencerQueue;
    std::unique_ptr<TempoVolume> m_tempoVolume;
    std::unique_ptr<PauseBox> m_pauseBox;
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<Sequencer> m_sequencer;
    std::unique_ptr<Selector> m_selector;
    HistogramModel m_histograms{m_session.dances()};
    EngineSlot m_engine;
    std::unique_ptr<DatabaseOpening> m_opening;
    std::unique_ptr<Chooser> m_chooser;
    std::unique_ptr<Shutdown> m_shutdown;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ChooserWindow> m_chooserWindow;
    std::unique_ptr<StartingUpWindow> m_startingUp;
    std::unique_ptr<ToneControlWindow> m_toneWindow;
    std::unique_ptr<DanceHallDisplay> m_display;
    std::optional<QPoint> m_displayFromFile;
    bool m_displayFileRead = false;
    SelectorPanel* m_panel = nullptr;
    QueuePanel* m_queuePanel = nullptr;
    PlayerPanel* m_playerPanel = nullptr;
    bool m_ended = false;
    int m_exitCode = 0;
    int m_busyDepth = 0;
};
