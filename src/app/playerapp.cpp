#include "app/playerapp.h"

#include "app/enginefactory.h"
#include "audio/audioengine.h"
#include "audio/audiohost.h"
#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "database/databasefiles.h"
#include "database/programcheck.h"
#include "selector/selectorlists.h"
#include "settings/settingsfile.h"
#include "settings/startup.h"
#include "ui/mainwindow.h"
#include "ui/playback/tonecontrolwindow.h"
#include "ui/selector/selectorpanel.h"
#include "ui/settings/chooserwindow.h"
#include "ui/settings/startingupwindow.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

// The Program is not built yet: a restore finds no rows to check.
class NoProgramRows final : public ProgramRows {
public:
    int rowCount() const override { return 0; }
    QString rowText(int) const override { return {}; }
    void removeRow(int) override {}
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

// The Program is not built yet: the Selector's Enter and row box reach nothing.
class NoQueue final : public QueueTarget {
public:
    void appendDance(const DanceRecord&) override {}
    void insertDanceAtTop(const DanceRecord&) override {}
    void appendMessage(const QString&) override {}
    void insertMessageAtTop(const QString&) override {}
};

} // namespace

PlayerApp::PlayerApp(ProgramDirectory directory, QObject* parent)
    : QObject(parent)
    , m_directory(std::move(directory))
{
    m_host = std::make_unique<PanelValues>(m_tone);
    m_queue = std::make_unique<NoQueue>();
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
        NoProgramRows program;
        DatabaseBackup(c, m_session.pickLists()).readDatabaseFromBackup(m_session.dances(), program);
        m_session.notifyDancesReset();
    };
    commands.readDatabaseAndIniFromBackup = [this, context] {
        DatabaseContext c = context();
        NoProgramRows program;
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
    m_chooserWindow = std::make_unique<ChooserWindow>(*m_chooser);
    m_startingUp = std::make_unique<StartingUpWindow>();
    m_toneWindow = std::make_unique<ToneControlWindow>(m_tone, m_window.get());
    m_prompts.setParentWidget(m_window.get());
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
}

void PlayerApp::superClear()
{
    m_selector->superClear();
}

void PlayerApp::applyDatabaseLook(DatabaseId db)
{
    m_selector->setYearBounds(m_settings.yearMin(db), m_settings.yearMax(db));
    m_panel->applySettings();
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
