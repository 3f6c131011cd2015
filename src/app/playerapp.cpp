#include "app/playerapp.h"

#include "app/enginefactory.h"
#include "audio/audioengine.h"
#include "audio/audiohost.h"
#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "database/databasefiles.h"
#include "database/programcheck.h"
#include "queue/danceendsat.h"
#include "queue/programqueuetarget.h"
#include "selector/panelhoverline.h"
#include "selector/selectorlists.h"
#include "settings/settingsfile.h"
#include "settings/startup.h"
#include "ui/mainwindow.h"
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

// The values the engine reads from the player: the tone sliders, and the
// volume and tempo sliders and progress marker at their resting positions
// until the player panel owns them.
class PanelValues final : public AudioHost {
public:
    explicit PanelValues(const ToneControl& tone)
        : m_tone(tone)
    {
    }
    int toneSlider(int band) const override { return m_tone.value(band); }
    int volumeSlider() const override { return 0; }
    int tempoSlider() const override { return 0; }
    int progressMarker() const override { return 0; }
    QString lastStartedPath() const override { return {}; }

private:
    const ToneControl& m_tone;
};

} // namespace

PlayerApp::PlayerApp(ProgramDirectory directory, QObject* parent)
    : QObject(parent)
    , m_directory(std::move(directory))
{
    m_host = std::make_unique<PanelValues>(m_tone);
    buildQueues();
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
    commands.duplicateWarning = [this](bool on) {
        m_settings.setDuplicateWarning(m_session.database(), on);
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
    StartUp startUp({m_session, m_settings, *this, m_prompts, m_notices, m_instance, *m_chooser, m_runningLog, m_replay,
                     m_engine, [this](Settings& settings) { return readSettings(settings); },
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
}
