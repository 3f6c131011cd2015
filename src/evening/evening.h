#pragma once

#include "display/displayinputs.h"
#include "lifecycle/chooser.h"
#include "lifecycle/runsteps.h"
#include "lifecycle/startup.h"
#include "maintenance/dropcheck.h"
#include "platform/pathmapper.h"
#include "platform/programdirectory.h"
#include "platform/singleinstance.h"
#include "playback/runninglog.h"
#include "playback/tonecontrol.h"
#include "selector/histogrammodel.h"
#include "selector/panelhoverline.h"
#include "session/session.h"
#include "settings/settings.h"
#include "settings/settingsstartupread.h"
#include "settings/setupchecks.h"
#include "settings/setupmodel.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AudioEngine;
class Clock;
class CountryHierarchyEditor;
class DbProblemLog;
class DanceEditScreen;
class DatabaseOpening;
class DisplayWindow;
class EveningAudioHost;
class Holder;
class Notices;
class PauseBox;
class PlayerControls;
class ProgramQueue;
class ProgramSequencerQueue;
class Prompts;
class QueueEditor;
class QueueFiles;
class QueueTarget;
class Recheck;
class RenameOrMove;
class Selector;
class Sequencer;
class Shell;
class Shutdown;
class TempoVolume;
class Timers;

// The evening: one object that owns the run (the dance table and the session,
// the settings, the Program and the Holder with their files, the Selector, the
// play sequencer with its controls, Played Earlier, the running log, the tone
// presets) and holds every rule that connects those parts: what the Dance Hall
// Display is fed and when it is shown, what a dropped or played dance changes
// in the counts, what start-up, the chooser and shutdown do at their steps.
//
// It is headless: windows render its parts and forward gestures to it, and
// follow its signals. The services are passed in (the real ones by the
// player, doubles by the tests) and must outlive it; so must the shell and,
// once set, the display window. UI thread only.
class Evening final : public QObject, public RunSteps {
    Q_OBJECT
public:
    struct Services {
        ProgramDirectory directory;
        const Clock& clock;
        Timers& timers;
        Prompts& prompts;
        Notices& notices;
        // The engine from the first moment; the real one may be put in later
        // (see startEngine), until then it reports nothing loaded.
        AudioEngine& engine;
        // The windows start-up, the chooser and shutdown show and hide.
        Shell& shell;
        // Puts the real engine in place once start-up allows it; returns the
        // problem to report, empty when the engine's parts all work. Unset: no check.
        std::function<QString()> startEngine;
    };

    explicit Evening(Services services, QObject* parent = nullptr);
    ~Evening() override;

    // Runs start-up (single instance, engine, settings, the chooser or the
    // resume of an interrupted evening). EndProcess: the caller ends the process.
    StartUp::Result start();

    // The parts, for the windows that render them and for tests.
    const ProgramDirectory& directory() const { return m_directory; }
    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    ProgramQueue& program() { return *m_program; }
    Holder& holder() { return *m_holder; }
    QueueEditor& queueEditor() { return *m_queueEditor; }
    QueueFiles& queueFiles() { return *m_queueFiles; }
    QueueTarget& queueTarget() { return *m_queueTarget; }
    Selector& selector() { return *m_selector; }
    // The "Define Country Hierarchy" window's logic, on the running settings and the Selector.
    CountryHierarchyEditor& countryHierarchy() { return *m_countryHierarchy; }
    HistogramModel& histograms() { return m_histograms; }
    Sequencer& sequencer() { return *m_sequencer; }
    const Sequencer& sequencer() const { return *m_sequencer; }
    TempoVolume& tempoVolume() { return *m_tempoVolume; }
    PauseBox& pauseBox() { return *m_pauseBox; }
    ToneControl& tone() { return m_tone; }
    Chooser& chooser() { return *m_chooser; }
    Shutdown& shutdown() { return *m_shutdown; }
    // The dance maintenance screen: "Update a dance" and the "Add Dances" modes.
    DanceEditScreen& danceEditor() { return *m_danceEditor; }
    // Utilities "Recheck Dance Database".
    Recheck& recheck() { return *m_recheck; }
    // "Rename or move a dance on your computer", opened from "Update a dance".
    RenameOrMove& renameOrMove() { return *m_renameOrMove; }
    // The commands that replace or rescan the dance table (Change Database,
    // the restores, the recheck, the lost-music search) close the maintenance
    // screen first, as its close box does, so that it never edits a record
    // that another has taken over. False when it stayed open (a blank name,
    // a refused tag, a cancelled write): the command does not run.
    bool closeDanceEditor();
    // Music files dropped from the file manager on the Selector, Program,
    // Holder or playlist rows (native paths as dropped; `row` where they
    // fell): the drop checks against the lists' room, then the import of
    // the files they accept. A refusal is a message and nothing opens.
    void importDroppedFiles(const QStringList& nativePaths, DropCheck::Place place, int row);
    const PathMapper& paths() const { return m_paths; }
    AudioEngine& engine() { return m_s.engine; }
    // The values the engine reads from the player (sliders, marker, last dance).
    EveningAudioHost& audioHost() { return *m_audioHost; }

    // The hall's window, once built; the evening drives it from then on.
    void setDisplayWindow(DisplayWindow* window);
    // The hall window's place (twips) goes to mon2.txt on the recovery files' writer thread.
    void writeDisplayPosition(QPoint twips);

    // --- what the windows forward -------------------------------------------
    // File menu.
    void backupDatabase();
    void readDatabaseFromBackup();
    void readDatabaseAndSettingsFromBackup();
    // "Duplicate Warning": kept per database, played dances struck through or not.
    void setDuplicateWarning(bool on);
    // F11 and "Dance Program on 2nd Monitor"; "Reset 2nd Monitor Position+Params".
    void toggleDisplay();
    void resetDisplay();
    // The display's own settings changed (its place, its options): the settings file follows.
    void displaySettingsChanged();
    // A notice from the display's placement check.
    void showTimedNotice(const QString& text);
    // "Teaser", "Teaching stop", "Announcements": the entry goes to the bottom of the Program.
    void appendTeaser();
    void appendTeachingStop();
    void appendAnnouncements();
    // A right press on "Teaching stop": points at the other button.
    void teachingStopRightPressed();
    // "Recently Taught": the dances taught within the weeks of the settings go to the Holder.
    void recentlyTaught();
    // The Left and Right arrows: jump 15 s while a dance plays or is paused.
    // False when the arrow does nothing now (the window may give it to a text box).
    bool jumpKey(bool forward);
    // A drag ended or a drop was done anywhere: fresh counts, keyboard back to the search box.
    void afterDrop();

    // The tooltip of Program row `row`: when that dance ends.
    QString danceEndsAt(int row);
    // The hover line for a Program or Holder entry; empty text: none.
    std::optional<PanelHoverLine> hoverLineFor(const QString& entryText) const;
    // What the Dance Hall Display shows now.
    DisplayInputs displayInputs() const;
    // The caption of the open database: nickname and file name.
    QString databaseCaption() const;

    // --- the Setup screen ------------------------------------------------------
    // The screen's state read from the settings file (its messages are shown
    // when the user opened the screen). `systemButtonColour` is the platform's
    // button colour, for the panel background stored as the system colour.
    SetupModel prepareSetup(bool byUser, int systemButtonColour);
    // The values that act at once, as the screen shows them: teaser times,
    // pauses (the open database's pause box and timer), duplicate warnings,
    // the hall display's options, the screen-saver mode and the drag icon.
    void applySetupAtOnce(const Settings& shown);
    // Which database files exist and are not empty (Save's checks).
    SetupChecks::DatabaseFilesInUse databaseFilesInUse() const;
    enum class SetupSaved {
        Refused,    // a check failed or the file was not written: the screen stays open
        Hidden,     // the file's test write failed: the screen is hidden, nothing written
        Closed,     // written and applied: the screen closes
        FirstSetup, // written; no settings file existed before: the chooser shows, the screen closes
    };
    // "&Save these settings": checks, write, apply to the running evening.
    SetupSaved saveSetup(const SetupModel& model);
    // "&Quit Without Saving": false when a check failed (the screen stays
    // open). Otherwise `model` is filled again from the file and every value
    // that acted at once is put back as it ran before the screen was prepared.
    bool quitSetup(SetupModel& model);

    // --- RunSteps ------------------------------------------------------------
    void prepareEvening() override;
    void applyDatabaseLook(DatabaseId db) override;
    void applyPause(const QString& seconds) override;
    void applySelection() override;
    void superClear() override;
    void remindReverb() override;
    void finishStartUp() override;
    void refreshPlayerPanel() override;
    void restoreQueues() override;
    void placeDisplayFromFile() override;
    void showDisplayIfOn() override;
    void bringDisplayToFront() override;
    void closeDisplay() override;
    void writeProgramLog() override;
    void finishRecoveryWrites() override;

Q_SIGNALS:
    // The keyboard should go back to the Selector's search box.
    void searchFocusRequested();
    // The Selector's rows need redrawing (a new selection, a changed mark).
    void selectorRowsChanged();
    // A database's look was applied: panels re-read their settings.
    void databaseLookApplied(DatabaseId db);
    // The player panel should show the sequencer's state now.
    void playerStateShown();
    // Values the windows read from the settings changed (the screen-saver
    // mode, the drag icon, the main window's title and captions).
    void setupValuesApplied();

private:
    void buildQueues();
    void buildPlayer();
    void buildLifecycle();
    void buildMaintenance();
    void applySequencerOptions();
    void appendSpecialEntry(const QString& text);
    void refreshHallDisplay();
    void applyDisplayBackground();
    void readDisplayFileOnce();
    void updateSettingsFile();
    SetupSaved applyAfterSetupSave(bool fileExisted);
    void restoreQueuesOnce();
    void reloadRestoredSettings();
    void refreshSelection();
    StartUp::SettingsOutcome readSettings(Settings& settings);
    Chooser::Inputs chooserInputs() const;

    Services m_s;
    ProgramDirectory m_directory;
    Session m_session;
    Settings m_settings;
    bool m_settingsFileExisted = false;
    SettingsRecoveryState m_recovery;
    SingleInstance m_instance;
    RunningLog m_runningLog;
    ToneControl m_tone;
    PathMapper m_paths;
    HistogramModel m_histograms{m_session.dances()};
    std::unique_ptr<EveningAudioHost> m_audioHost;
    std::unique_ptr<ProgramQueue> m_program;
    std::unique_ptr<Holder> m_holder;
    std::unique_ptr<QueueFiles> m_queueFiles;
    std::unique_ptr<QueueEditor> m_queueEditor;
    std::unique_ptr<QueueTarget> m_queueTarget;
    std::unique_ptr<ProgramSequencerQueue> m_sequencerQueue;
    std::unique_ptr<TempoVolume> m_tempoVolume;
    std::unique_ptr<PauseBox> m_pauseBox;
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<Sequencer> m_sequencer;
    std::unique_ptr<Selector> m_selector;
    std::unique_ptr<CountryHierarchyEditor> m_countryHierarchy;
    std::unique_ptr<DatabaseOpening> m_opening;
    std::unique_ptr<Chooser> m_chooser;
    std::unique_ptr<Shutdown> m_shutdown;
    std::unique_ptr<Recheck> m_recheck;
    std::unique_ptr<DbProblemLog> m_problemLog;
    std::unique_ptr<RenameOrMove> m_renameOrMove;
    std::unique_ptr<DanceEditScreen> m_danceEditor;
    DisplayWindow* m_display = nullptr;
    std::optional<QPoint> m_displayFromFile;
    bool m_displayFileRead = false;
    bool m_queuesRestored = false;
    bool m_databaseLoading = false; // between a database's look and its Selector fill
    Settings m_beforeSetup;         // the running values when the Setup screen was prepared
};
