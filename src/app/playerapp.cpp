#include "app/playerapp.h"

#include "app/enginefactory.h"
#include "audio/audioengine.h"
#include "audio/audiohost.h"
#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "database/databasefiles.h"
#include "database/programcheck.h"
#include "display/displayclock.h"
#include "display/monitorpositionfile.h"
#include "playback/programlog.h"
#include "playback/progressmarker.h"
#include "playback/specialentries.h"
#include "queue/danceendsat.h"
#include "queue/programqueuetarget.h"
#include "selector/panelhoverline.h"
#include "selector/selectorlists.h"
#include "settings/settingsfile.h"
#include "lifecycle/startup.h"
#include "ui/display/dancehalldisplay.h"
#include "ui/mainwindow.h"
#include "ui/playback/playerpanel.h"
#include "ui/playback/tonecontrolwindow.h"
#include "ui/queue/queuedropfilter.h"
#include "ui/queue/queuepanel.h"
#include "ui/selector/hoverlinewidget.h"
#include "ui/selector/searchbox.h"
#include "ui/selector/selectorpanel.h"
#include "ui/selector/selectorrowsview.h"
#include "ui/settings/chooserwindow.h"
#include "ui/settings/startingupwindow.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The Program as a database restore checks it: rows naming a dance that is
// gone are taken out.
class RestoreProgramRows final : public ProgramRows {
public:
    explicit RestoreProgramRows(ProgramQueue& program)
        : m_program(program)
    {
    }
    int rowCount() const override { return m_program.occupiedRows(); }
    QString rowText(int row) const override { return m_program.row(row).text; }
    void removeRow(int row) override { m_program.move_up_queue(row); }

private:
    ProgramQueue& m_program;
};

// The values the engine reads from the player: the tone sliders, the volume
// and tempo sliders, the progress marker and the dance started last. The
// player parts are made after the engine's host; until then the sliders rest.
class PanelValues final : public AudioHost {
public:
    PanelValues(const ToneControl& tone, const PathMapper& paths)
        : m_tone(tone)
        , m_paths(paths)
    {
    }
    void setPlayer(const TempoVolume* tempoVolume, const Sequencer* sequencer, const DanceTable* dances)
    {
        m_tempoVolume = tempoVolume;
        m_sequencer = sequencer;
        m_dances = dances;
    }
    int toneSlider(int band) const override { return m_tone.value(band); }
    int volumeSlider() const override { return m_tempoVolume ? m_tempoVolume->volume() : 0; }
    double tempoFactor() const override { return m_tempoVolume ? m_tempoVolume->speedFactor() : 1.0; }
    double progressFraction() const override
    {
        return m_sequencer ? ProgressMarker::fraction(m_sequencer->state().progressMarker) : 0.0;
    }
    QString lastStartedPath() const override
    {
        if (!m_sequencer || !m_dances)
            return {};
        const QString& name = m_sequencer->state().prevDanceName;
        const int index = m_dances->FindDanceByName(name);
        if (name.isEmpty() || index >= m_dances->count())
            return {};
        const DanceRecord& dance = (*m_dances)[index];
        return PathMapper::resolveCaseInsensitive(m_paths.toNative(dance.Folder, dance.Filename));
    }

private:
    const ToneControl& m_tone;
    const PathMapper& m_paths;
    const TempoVolume* m_tempoVolume = nullptr;
    const Sequencer* m_sequencer = nullptr;
    const DanceTable* m_dances = nullptr;
};

} // namespace

PlayerApp::PlayerApp(ProgramDirectory directory, QObject* parent)
    : QObject(parent)
    , m_directory(std::move(directory))
{
    m_host = std::make_unique<PanelValues>(m_tone, m_paths);
    buildQueues();
    buildPlayer();
    m_selector = std::make_unique<Selector>(m_session.dances(), m_clock, *m_queue);
    // Each slider is heard at once: the engine re-reads its band.
    connect(&m_tone, &ToneControl::valueChanged, this, [this](int band) { m_engine.UpdateFX(band); });
    m_opening = std::make_unique<DatabaseOpening>(DatabaseOpening::Services{
        m_directory.path(), m_session, m_settings, *this, m_prompts, m_notices, m_clock, [this] {
            SettingsFile(m_directory, m_prompts).saveFromSetup(m_settings);
        }});
    m_chooser = std::make_unique<Chooser>(m_session, *this, m_prompts, m_runningLog, *m_opening,
                                          [this] { return chooserInputs(); });
    m_shutdown = std::make_unique<Shutdown>(Shutdown::Services{
        m_session, *this, m_prompts, m_engine, m_directory.path(), [this] { return m_settings.doTradPopups; },
        [this] { return m_opening->writeOpenDatabase(); },
        [this] {
            SettingsFile(m_directory, m_prompts).updateAtRunTime(m_settings, m_settingsFileExisted);
        }});
    buildWindows();
}

PlayerApp::~PlayerApp()
{
    m_prompts.setParentWidget(nullptr);
}

void PlayerApp::buildWindows()
{
    MainWindow::FileCommands commands;
    auto context = [this] {
        return DatabaseContext{m_directory.path(), m_session.database(), m_prompts, m_notices, m_clock};
    };
    commands.backupDatabase = [this, context] {
        DatabaseContext c = context();
        DatabaseBackup(c, m_session.pickLists()).makeBackup();
    };
    // A successful restore replaces the table; the views follow.
    commands.readDatabaseFromBackup = [this, context] {
        DatabaseContext c = context();
        RestoreProgramRows program(*m_program);
        DatabaseBackup(c, m_session.pickLists()).readDatabaseFromBackup(m_session.dances(), program);
        m_session.notifyDancesReset();
    };
    commands.readDatabaseAndIniFromBackup = [this, context] {
        DatabaseContext c = context();
        RestoreProgramRows program(*m_program);
        DatabaseBackup(c, m_session.pickLists()).readDatabaseAndSettingsFromBackup(m_session.dances(), program, [] {});
        m_session.notifyDancesReset();
    };
    commands.changeProgrammer = [this] {
        m_chooser->changeProgrammer();
    };
    commands.changeDatabase = [this] {
        m_chooser->changeDatabase();
    };
    commands.toneControl = [this] {
        m_toneWindow->showAndRefill();
    };
    commands.clearSelections = [this] {
        m_selector->clearSelections();
    };
    commands.superClear = [this] {
        m_selector->superClear();
    };
    commands.toggleDisplay = [this] {
        if (!m_display->isOn())
            applyDisplayBackground();
        m_display->toggle();
        refreshDisplay();
    };
    commands.resetDisplay = [this] {
        m_display->reset();
        refreshDisplay();
    };
    commands.duplicateWarning = [this](bool on) {
        m_settings.setDuplicateWarning(m_session.database(), on);
        applySequencerOptions();
        m_panel->refreshRows();
    };
    commands.exitRequested = [this] {
        return m_shutdown->exitRequested();
    };
    commands.closeRequested = [this] {
        return m_shutdown->closeRequested();
    };

    m_window = std::make_unique<MainWindow>(m_session.dances(), m_notices, std::move(commands));
    connect(&m_session, &Session::dancesReset, m_window.get(), &MainWindow::refreshDances);
    m_panel = new SelectorPanel(
        SelectorPanel::Services{*m_selector, m_session, m_settings, m_engine, m_paths, *m_queue, m_histograms});
    m_window->setSelectorPanel(m_panel);
    auto endsAt = [this](int row) {
        EndTimeInputs in;
        in.now = m_clock.now();
        in.use24HourFormat = false; // the player's clocks read in twelve hours with AM/PM
        const double length = m_engine.dance_duration();
        in.loadedLength = length > 0 ? length : 0;
        in.loadedPosition = length > 0 ? std::max(0.0, m_engine.dance_position()) : 0;
        in.pauseSeconds = m_settings.pauseText(m_session.database()).toDouble();
        in.teaserPlaySeconds = m_settings.teaserPlaySeconds;
        in.teaserHoldSeconds = m_settings.teaserHoldOffSeconds;
        return DanceEndsAt::tooltip(m_program->rows(), row, m_session.dances(), in);
    };
    auto hoverEntry = [this](const QString& text) {
        if (text.isEmpty()) {
            m_panel->hideHoverLine();
            return;
        }
        const DanceTable& dances = m_session.dances();
        const int index = dances.FindDanceByName(text);
        const DanceRecord* dance = index < dances.count() ? &dances[index] : nullptr;
        m_panel->showHoverLine(PanelHoverLine::forEntry(text, dance, m_settings.showCountry(m_session.database())));
    };
    m_queuePanel =
        new QueuePanel(QueuePanel::Services{*m_program, *m_holder, *m_queueEditor, m_settings, endsAt, hoverEntry});
    m_window->setQueuePanel(m_queuePanel);
    // Entries dragged back onto the Selector rows or its hover line leave their list.
    for (auto [widget, target] : {std::pair<QWidget*, DropTarget>{m_panel->rowsView(), DropTarget::SelectorRow},
                                  std::pair<QWidget*, DropTarget>{m_panel->hoverLine(), DropTarget::HoverLine}}) {
        QueueDropFilter* filter = QueueDropFilter::install(
            widget, target, [this](const Drag& drag, DropTarget where) { m_queuePanel->performDrop(drag, where, 0); });
        connect(filter, &QueueDropFilter::dropped, this, &PlayerApp::afterDrop);
    }
    connect(m_queuePanel, &QueuePanel::dropped, this, &PlayerApp::afterDrop);
    connect(m_queuePanel, &QueuePanel::dragFinished, this, &PlayerApp::afterDrop);
    connect(m_panel, &SelectorPanel::dragFinished, this, &PlayerApp::afterDrop);
    connect(m_panel, &SelectorPanel::rowHovered, m_queuePanel, [this] { m_queuePanel->resetHover(); });
    wirePlayerPanel();
    buildDisplay();
    m_window->setQueueKeys([this] { m_queueEditor->deleteMarked(); }, [this] { m_queueEditor->unmarkAll(); },
                           [this] { return m_program->anyMarked() || m_holder->anyMarked(); });
    // A notice that went away by itself leaves the keyboard ready for a search.
    connect(&m_notices, &Notices::noticeTimerFired, m_panel, [this] {
        if (m_window->isVisible())
            m_panel->searchBox()->setFocus(Qt::OtherFocusReason);
    });
    m_chooserWindow = std::make_unique<ChooserWindow>(*m_chooser);
    m_startingUp = std::make_unique<StartingUpWindow>();
    m_toneWindow = std::make_unique<ToneControlWindow>(m_tone, m_window.get());
    m_prompts.setParentWidget(m_window.get());
}

void PlayerApp::afterDrop()
{
    // Every drop ends with the keyboard in the search box and fresh counts.
    m_histograms.recompute();
    m_panel->searchBox()->setFocus(Qt::OtherFocusReason);
}

QueueContext PlayerApp::queueContext()
{
    return QueueContext{m_session.dances(), m_prompts, m_notices, m_clock, [this] {
                            return RowLook::Colours::fromSettings(m_settings, m_session.database());
                        }};
}

void PlayerApp::buildQueues()
{
    m_program = std::make_unique<ProgramQueue>(queueContext());
    m_holder = std::make_unique<Holder>(queueContext());
    m_queueFiles = std::make_unique<QueueFiles>(m_directory, *m_program, *m_holder);
    // The replay of an interrupted evening must not overwrite queue.txt before it is read back.
    m_queueFiles->setWritesHeld([this] { return m_session.resuming(); });
    m_queueEditor = std::make_unique<QueueEditor>(*m_program, *m_holder, m_notices);
    m_queue = std::make_unique<ProgramQueueTarget>(*m_program);
    // The histograms' "Queue" box counts the dances waiting in the Program.
    m_histograms.setProgramRows([this] { return m_program->texts(); });
    auto recount = [this] {
        if (m_histograms.queueTicked())
            m_histograms.recompute();
    };
    connect(m_program.get(), &ProgramQueue::changed, this, recount);
}

void PlayerApp::buildPlayer()
{
    m_sequencerQueue = std::make_unique<ProgramSequencerQueue>(*m_program, *m_queueEditor, *m_queueFiles);
    m_tempoVolume = std::make_unique<TempoVolume>(
        m_session.dances(), m_engine, [this] { return m_sequencer ? m_sequencer->state().nowPlaying : QString(); });
    m_pauseBox = std::make_unique<PauseBox>(
        [this](const QString& text) { m_settings.setPauseText(m_session.database(), text); });
    m_controls = std::make_unique<PlayerControls>(*m_tempoVolume, *m_pauseBox);
    m_sequencer = std::make_unique<Sequencer>(Sequencer::Services{m_session, *m_sequencerQueue, *m_controls, m_engine,
                                                                  m_timers, m_clock, m_prompts, m_notices, m_runningLog,
                                                                  m_paths, m_directory.path()});
    static_cast<PanelValues*>(m_host.get())->setPlayer(m_tempoVolume.get(), m_sequencer.get(), &m_session.dances());
    connect(m_sequencer.get(), &Sequencer::histogramsRefreshRequested, this, [this] { m_histograms.recompute(); });
    connect(m_sequencer.get(), &Sequencer::danceCounted, this, [this](int index) {
        if (index >= 0 && index < m_session.dances().count())
            m_histograms.addPlayed(m_session.dances()[index]);
    });
    connect(m_sequencer.get(), &Sequencer::danceCrossedOut, this, [this](int index) {
        if (index < 0 || index >= m_session.dances().count())
            return;
        const QString name = m_session.dances()[index].DisplayName;
        m_selector->markCrossedOut(name);
    });
    connect(m_sequencer.get(), &Sequencer::exitRequested, this, [this] {
        // The evening stays resumable (the sequencer set the flag): no questions.
        m_shutdown->run();
        m_window->closeForShutdown();
        endProcess(0);
    });
}

void PlayerApp::applySequencerOptions()
{
    Sequencer::Options options;
    options.teaserPlaySeconds = m_settings.teaserPlaySeconds;
    options.teaserHoldOffSeconds = m_settings.teaserHoldOffSeconds;
    options.autoTeachOnSecondPlay = m_settings.recordTeachingDate;
    options.fromLineChoreographer = !m_settings.showCountry(m_session.database());
    options.duplicateWarning = m_settings.duplicateWarning(m_session.database());
    options.developerMode = !m_settings.mouseWheelHook();
    m_sequencer->setOptions(options);
}

void PlayerApp::applyPause(const QString& seconds)
{
    m_pauseBox->set(seconds);
}

void PlayerApp::refreshPlayerPanel()
{
    m_playerPanel->showState(m_sequencer->state());
}

void PlayerApp::writeProgramLog()
{
    const QString finish = m_sequencer->state().clockText;
    ProgramLog::writeAtExit(m_session, m_paths.folderToNative(m_settings.logFolder(m_session.database())),
                            m_clock.today(), finish.isEmpty() ? ProgramLog::clockLabel(m_clock.now().time()) : finish);
}

void PlayerApp::appendSpecialEntry(const QString& text)
{
    m_program->AppendToProgram(m_program->entryFor(text));
    m_panel->searchBox()->setFocus(Qt::OtherFocusReason);
}

void PlayerApp::recentlyTaught()
{
    const SpecialEntries::RecentlyTaught taught =
        SpecialEntries::recentlyTaught(m_session.dances(), m_clock.today(), m_settings.recentlyTaughtWeeks,
                                       m_selector->criteria().repertoireMask, m_holder->holderSize());
    for (const SpecialEntries::TaughtEntry& entry : taught.entries) {
        ProgramEntry row = m_program->entryFor(entry.displayName);
        row.marked = entry.bold;
        m_holder->InsertIntoHolder(ProgramQueue::LastRow, row);
    }
    if (taught.holderFull)
        m_prompts.message(Holder::fullMessage());
    m_holder->setScrollPosition(0);
    m_panel->searchBox()->setFocus(Qt::OtherFocusReason);
}

bool PlayerApp::playerKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_playerPanel->handleKey(key, modifiers))
        return true;
    // The arrows jump 15 s while a dance plays or is paused, unless a text box has them.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus->inherits("QLineEdit") || focus->inherits("QAbstractSpinBox")))
            return false;
        const int activity = m_engine.is_playing();
        if (activity != AudioEngine::Playing && activity != AudioEngine::Paused)
            return false;
        if (key == Qt::Key_Left)
            m_sequencer->jumpBack15();
        else
            m_sequencer->jumpForward15();
        return true;
    }
    return false;
}

void PlayerApp::wirePlayerPanel()
{
    m_playerPanel = new PlayerPanel(*m_sequencer, *m_tempoVolume, *m_pauseBox, m_session.playedEarlier());
    m_window->setPlayerPanel(m_playerPanel);
    connect(m_sequencer.get(), &Sequencer::stateChanged, m_playerPanel,
            [this] { m_playerPanel->showState(m_sequencer->state()); });
    auto focusSearch = [this] {
        m_panel->searchBox()->setFocus(Qt::OtherFocusReason);
    };
    connect(m_playerPanel, &PlayerPanel::focusSearchBoxRequested, this, focusSearch);
    connect(m_sequencer.get(), &Sequencer::searchFocusRequested, this, focusSearch);
    connect(m_playerPanel, &PlayerPanel::teaserRequested, this, [this] { appendSpecialEntry(SpecialEntries::Teaser); });
    connect(m_playerPanel, &PlayerPanel::teachingStopRequested, this,
            [this] { appendSpecialEntry(SpecialEntries::Stop); });
    connect(m_playerPanel, &PlayerPanel::announcementsRequested, this,
            [this] { appendSpecialEntry(SpecialEntries::ShowAnnouncements); });
    connect(m_playerPanel, &PlayerPanel::teachingStopRightPressed, this, [this] {
        m_notices.noticeOn(
            QStringLiteral("Did you want Announcements button?\r\nL click Teaching button for Teaching stops"), false);
        m_notices.startNoticeTimer();
    });
    connect(m_playerPanel, &PlayerPanel::recentlyTaughtRequested, this, &PlayerApp::recentlyTaught);
    m_window->addPlayerMenu([this](QKeyCombination key) { playerKey(key.key(), key.keyboardModifiers()); });
    // A dance dropped on "Teaser" or "Teaching stop" goes to the top of the Program.
    for (auto [name, target] : {std::pair<const char*, DropTarget>{"Teaser", DropTarget::TeaserButton},
                                std::pair<const char*, DropTarget>{"Teaching stop", DropTarget::TeachingStopButton}}) {
        const QList<QPushButton*> buttons = m_playerPanel->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (button->text() != QLatin1String(name))
                continue;
            QueueDropFilter* filter =
                QueueDropFilter::install(button, target, [this](const Drag& drag, DropTarget where) {
                    m_queuePanel->performDrop(drag, where, 0);
                });
            connect(filter, &QueueDropFilter::dropped, this, &PlayerApp::afterDrop);
        }
    }
    m_window->setPlayerKeys([this](int key, Qt::KeyboardModifiers modifiers) { return playerKey(key, modifiers); });
    m_playerPanel->showState(m_sequencer->state());
}

void PlayerApp::buildDisplay()
{
    // A top-level window of its own: it goes to the hall's screen.
    m_display = std::make_unique<DanceHallDisplay>(m_settings, m_directory.path());
    // Shown on F11 or at start, it must not take the keyboard from the programmer.
    m_display->setAttribute(Qt::WA_ShowWithoutActivating);
    m_display->setMainWindow(m_window.get(), m_panel->searchBox());
    m_display->setInputsProvider([this] { return displayInputs(); });
    connect(m_display.get(), &DanceHallDisplay::functionKey, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_F11 && modifiers == Qt::NoModifier) {
            if (!m_display->isOn())
                applyDisplayBackground();
            m_display->toggle();
            refreshDisplay();
            return;
        }
        playerKey(key, modifiers);
    });
    connect(m_display.get(), &DanceHallDisplay::switchedOn, m_window.get(), &MainWindow::setDisplayChecked);
    connect(m_display.get(), &DanceHallDisplay::settingsChanged, this,
            [this] { SettingsFile(m_directory, m_prompts).updateAtRunTime(m_settings, m_settingsFileExisted); });
    connect(m_display.get(), &DanceHallDisplay::placementResetNotice, this, [this](const QString& text) {
        m_notices.noticeOn(text, false);
        m_notices.startNoticeTimer();
    });
    // What the hall sees follows the Program and the player.
    connect(m_program.get(), &ProgramQueue::changed, this, &PlayerApp::refreshDisplay);
    connect(m_sequencer.get(), &Sequencer::displayRefreshRequested, this, &PlayerApp::refreshDisplay);
    connect(m_sequencer.get(), &Sequencer::stateChanged, this, [this] {
        if (!m_display->isOn())
            return;
        m_display->setClockText(DisplayClock::clockText(m_clock.now().time(), false));
        m_display->setProgress(m_sequencer->state().progressMarker, 3900);
    });
    m_queueFiles->setDisplayPositionWriter([this] {
        if (m_display->isOn())
            MonitorPositionFile::write(m_directory.path(), m_display->positionTwips());
    });
}

DisplayInputs PlayerApp::displayInputs() const
{
    const SequencerState& state = m_sequencer->state();
    const DatabaseId db = m_session.database();
    DisplayInputs in;
    in.nowPlayingLine = state.nowPlaying;
    in.heading = state.nowPlayingCaption.isEmpty() ? QStringLiteral("Now Playing:") : state.nowPlayingCaption;
    in.originCaption = m_settings.showCountry(db) ? QStringLiteral("From:") : QStringLiteral("By:");
    in.originText = state.fromLine;
    in.showMessage = state.showMessage.isEmpty() ? QString() : state.showMessage + SpecialEntries::ShowMark;
    const QStringList texts = m_program->texts();
    for (int i = 0; i < static_cast<int>(in.program.size()) && i < texts.size(); ++i) {
        const ProgramEntry& entry = i < ProgramQueue::RowCount ? m_program->row(i) : m_program->entryFor(texts[i]);
        in.program[static_cast<size_t>(i)] = {entry.text, entry.colour < 0 ? DisplayColour::White : entry.colour};
    }
    const QStringList& played = m_session.playedEarlier().entries();
    const int first = std::max(0, static_cast<int>(played.size()) - static_cast<int>(in.playedEarlier.size()));
    for (int i = first, row = 0; i < played.size(); ++i, ++row) {
        const int colour = m_program->danceColour(played[i]);
        in.playedEarlier[static_cast<size_t>(row)] = {played[i], colour < 0 ? DisplayColour::White : colour};
    }
    const RowLook::Colours colours = RowLook::Colours::fromSettings(m_settings, db);
    for (int i = 0; i < 8; ++i) {
        in.typeCaptions[static_cast<size_t>(i)] = m_settings.typeCaption(db, i);
        in.typeColours[static_cast<size_t>(i)] = colours.typeColours[static_cast<size_t>(i)];
    }
    in.programmer = m_session.programmer();
    in.dances = &m_session.dances();
    in.pictureExists = DisplayInputs::picturesIn(QDir(m_directory.path()).filePath(QStringLiteral("pictures")));
    return in;
}

void PlayerApp::applyDisplayBackground()
{
    // The rows' background of the settings; the system's button colour (a
    // negative value) stands for the hall's black.
    const int background = m_settings.panelBackground;
    m_display->ApplyDisplayBackColor(background < 0 ? DisplayColour::Black : background);
}

void PlayerApp::refreshDisplay()
{
    if (m_display && m_display->isOn())
        m_display->RefreshDisplay();
}

void PlayerApp::readDisplayFileOnce()
{
    // Where the display stood when the last run ended without an exit. Read
    // before the display is first switched on in this run: every refresh of a
    // shown display rewrites the file with its place at that moment.
    if (m_displayFileRead)
        return;
    m_displayFileRead = true;
    m_displayFromFile = MonitorPositionFile::read(m_directory.path());
}

void PlayerApp::placeDisplayFromFile()
{
    readDisplayFileOnce();
    // Only a shown display moves: a hidden one keeps the place and size of
    // the settings (moving records the whole window's geometry).
    if (m_displayFromFile && m_display->isOn())
        m_display->moveToTwips(*m_displayFromFile);
}

void PlayerApp::showDisplayIfOn()
{
    if (m_session.resuming())
        readDisplayFileOnce();
    if (!m_settings.displayOnSecondMonitor())
        return;
    applyDisplayBackground();
    // Switching on places the display by the settings; a resumed evening puts
    // it back where it was.
    m_display->switchOn();
    if (m_session.resuming() && m_displayFromFile)
        m_display->moveToTwips(*m_displayFromFile);
    m_display->RefreshDisplay();
}

void PlayerApp::bringDisplayToFront()
{
    if (m_display->isOn())
        m_display->raise();
}

void PlayerApp::closeDisplay()
{
    // Hidden, not switched off: a display shown at exit comes back at the next
    // start, where the programmer last put it.
    m_display->closeForExit();
}

void PlayerApp::restoreQueues()
{
    restoreQueuesOnce();
}

void PlayerApp::restoreQueuesOnce()
{
    if (m_queuesRestored)
        return;
    m_queuesRestored = true;
    m_queueFiles->LoadQueueFiles();
}

Chooser::Inputs PlayerApp::chooserInputs() const
{
    return {m_settings.programmers(),
            {m_settings.nickname(DatabaseId::International), m_settings.nickname(DatabaseId::Israeli)},
            m_settings.doTradPopups};
}

StartUp::SettingsOutcome PlayerApp::readSettings(Settings& settings)
{
    SettingsStartUpRead read(m_directory, m_prompts, m_clock, m_recovery);
    SettingsStartUpRead::Result result = read.run();
    settings = std::move(result.settings);
    m_settingsFileExisted = result.settingsFileExisted;
    for (const QString& group : std::as_const(result.countryGroups))
        m_session.pickLists().addCountry(group);
    switch (result.outcome) {
    case SettingsStartUpRead::Outcome::RestartStartUp:
        return StartUp::SettingsOutcome::RestartStartUp;
    case SettingsStartUpRead::Outcome::BuiltInValues:
        return StartUp::SettingsOutcome::BuiltInValues;
    default:
        return StartUp::SettingsOutcome::Read;
    }
}

int PlayerApp::exec()
{
    QApplication::setQuitOnLastWindowClosed(false);
    StartUp startUp({m_session, m_settings, *this, m_prompts, m_notices, m_instance, *m_chooser, m_runningLog,
                     *m_sequencer, m_engine, [this](Settings& settings) { return readSettings(settings); },
                     [this] {
                         return startEngine();
                     }});
    if (startUp.run() == StartUp::Result::EndProcess)
        return m_ended ? m_exitCode : 1;
    if (m_ended)
        return m_exitCode;
    return QApplication::exec();
}

void PlayerApp::showStartingUp(bool visible)
{
    m_startingUp->setVisible(visible);
    if (visible)
        QCoreApplication::processEvents();
}

void PlayerApp::showMainWindow(bool visible)
{
    if (visible) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        m_prompts.setParentWidget(m_window.get());
    } else {
        m_window->hide();
        m_prompts.setParentWidget(m_chooserWindow.get());
    }
}

bool PlayerApp::mainWindowVisible() const
{
    return m_window->isVisible();
}

void PlayerApp::setMainTitle(const QString& title)
{
    m_window->setWindowTitle(title);
}

void PlayerApp::setProgrammerLabel(const QString& text)
{
    m_window->setProgrammerLabel(text);
}

void PlayerApp::setChangeDatabaseEnabled(bool enabled)
{
    m_window->setChangeDatabaseEnabled(enabled);
}

void PlayerApp::setBusy(bool busy)
{
    if (busy) {
        ++m_busyDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        --m_busyDepth;
        QApplication::restoreOverrideCursor();
    }
}

void PlayerApp::endProcess(int code)
{
    m_ended = true;
    m_exitCode = code;
    m_chooserWindow->hide();
    m_window->hide();
    // Works once the event loop runs; before that exec() sees m_ended.
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}

void PlayerApp::applySelection()
{
    m_selector->setLists(
        SelectorLists::countryEntries(m_session.pickLists().countries(), m_settings.usedCountryGroups()),
        SelectorLists::choreographerEntries(m_session.pickLists().choreographers()));
    m_selector->ApplySelection();
    m_histograms.recompute();
    m_panel->refreshRows();
    // Queue files left by a run that did not end normally come back with the
    // first database, also when no dance had been played (nothing to resume).
    // A resume restores them itself after its replay.
    if (!m_session.resuming())
        restoreQueuesOnce();
}

void PlayerApp::superClear()
{
    m_selector->superClear();
}

void PlayerApp::applyDatabaseLook(DatabaseId db)
{
    m_selector->setYearBounds(m_settings.yearMin(db), m_settings.yearMax(db));
    m_panel->applySettings();
    m_queuePanel->applySettings();
    m_window->setDuplicateWarningChecked(m_settings.duplicateWarning(db));
    applySequencerOptions();
    const QString nickname = m_settings.nickname(db).trimmed();
    const QString file = DatabaseFiles::fileName(db);
    m_window->setDatabaseCaption(nickname.isEmpty() ? file : QStringLiteral("%1  \u00b7  %2").arg(nickname, file));
}

QString PlayerApp::startEngine()
{
    if (m_engine.engine())
        return {};
    EngineFactory::Created created = EngineFactory::create(*m_host);
    if (created.engine)
        m_engine.put(std::move(created.engine));
    return created.problem;
}

void PlayerApp::remindReverb()
{
    m_tone.showReverbReminderOnce(m_notices);
}

void PlayerApp::prepareMainWindow()
{
    // The hall's usual sound: the first preset, every start. Loaded before a
    // resumed evening opens its database, so the reverb reminder sees it.
    m_tone.loadFirstPreset();
}

void PlayerApp::finishStartUp()
{
    const int remembered = m_settings.rememberedRepertoire;
    m_selector->setStartupChoices(static_cast<std::uint8_t>(remembered < 0 ? 0 : remembered & 0xff),
                                  m_settings.searchSubstrings);
    for (int band = 0; band < ToneControl::BandCount; ++band)
        m_engine.UpdateFX(band);
    applySequencerOptions();
    m_sequencer->startUp();
}
