/*
 * Builds the parts of an evening in order of dependency, connects them, and carries out the
 * commands that the windows forward. Changes in the Program and in the played dances travel by
 * signals to the histograms, the Selector and the hall display. Many callbacks read the members
 * only when they run, so a part may refer to one that is built later, provided it is not called
 * before then. Commands that replace the dance table work on the session and then announce a
 * reset, which leads back to the Selector.
 */
#include "evening/evening.h"

#include "audio/audioengine.h"
#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "database/dbproblemlog.h"
#include "display/displayclock.h"
#include "display/displaywindow.h"
#include "evening/eveningaudiohost.h"
#include "lifecycle/databaseopening.h"
#include "lifecycle/shell.h"
#include "lifecycle/shutdown.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/recheck.h"
#include "maintenance/renameormove.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "playback/pausebox.h"
#include "playback/playercontrols.h"
#include "playback/programsequencerqueue.h"
#include "playback/progressmarker.h"
#include "playback/sequencer.h"
#include "playback/specialentries.h"
#include "playback/tempovolume.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/programqueuerows.h"
#include "queue/programqueuetarget.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"
#include "selector/countryhierarchyeditor.h"
#include "selector/rowlook.h"
#include "selector/selector.h"
#include "selector/selectorlists.h"
#include "settings/settingsfile.h"
#include "settings/settingsrules.h"
#include "settings/windowtitles.h"

#include <utility>

// The initialisers read m_s and not the parameter, which has been moved from by then. They run in
// the order the header declares the members, so m_directory has to stay ahead of the parts built
// from its path.
Evening::Evening(Services services, QObject* parent)
    : QObject(parent)
    , m_s(std::move(services))
    , m_directory(m_s.directory)
    , m_instance(m_directory.path())
    , m_runningLog(m_directory.path())
    , m_tone(m_directory.path(), m_s.prompts)
    , m_paths(m_directory.path())
{
    // Needed first, because buildPlayer attaches the player to it.
    m_audioHost = std::make_unique<EveningAudioHost>(m_tone);
    // The queues come before the player and the Selector, since both take references to them.
    buildQueues();
    buildPlayer();
    m_selector = std::make_unique<Selector>(m_session.dances(), m_s.clock, *m_queueTarget);
    m_countryHierarchy =
        std::make_unique<CountryHierarchyEditor>(m_settings, m_session.pickLists(), *m_selector, m_s.prompts);
    // Each tone slider is heard at once: the engine re-reads its band.
    connect(&m_tone, &ToneControl::valueChanged, this,
            [this](int band) { m_s.engine.applyTone(static_cast<AudioEngine::ToneBand>(band)); });
    // A table replaced or re-marked outside a normal load (a restore, the marks
    // kept over a change of database) reaches the Selector's rows too.
    connect(&m_session, &Session::dancesReset, this, &Evening::refreshSelection);
    buildLifecycle();
    buildMaintenance();
}

// Defaulted here and not in the header, because the unique_ptr members need the complete types
// that the header only forward-declares.
Evening::~Evening() = default;

void Evening::buildQueues()
{
    // Called once for each queue, so the Program and the Holder get contexts of their own. The
    // colours are a callback, so they come from the settings and the database as they are when a
    // queue asks.
    auto context = [this] {
        return QueueContext{m_session.dances(), m_s.prompts, m_s.notices, m_s.clock, [this] {
                                return RowLook::Colours::fromSettings(m_settings, m_session.database());
                            }};
    };
    m_program = std::make_unique<ProgramQueue>(context());
    m_holder = std::make_unique<Holder>(context());
    m_queueFiles = std::make_unique<QueueFiles>(m_directory, *m_program, *m_holder);
    // The replay of an interrupted evening must not overwrite queue.txt before it is read back.
    m_queueFiles->setWritesHeld([this] { return m_session.resuming(); });
    m_queueEditor = std::make_unique<QueueEditor>(*m_program, *m_holder, m_s.notices);
    m_queueTarget = std::make_unique<ProgramQueueTarget>(*m_program);
    // The histograms' "Queue" box counts the dances waiting in the Program.
    m_histograms.setProgramRows([this] { return m_program->texts(); });
    connect(m_program.get(), &ProgramQueue::changed, this, [this] {
        if (m_histograms.queueTicked())
            m_histograms.recompute();
        // What the hall sees follows the Program.
        refreshHallDisplay();
    });
}

void Evening::buildPlayer()
{
    m_sequencerQueue = std::make_unique<ProgramSequencerQueue>(*m_program, *m_queueEditor, *m_queueFiles);
    // TempoVolume is built before the sequencer, which needs it through PlayerControls. The
    // callback therefore answers with an empty name until m_sequencer exists.
    m_tempoVolume = std::make_unique<TempoVolume>(
        m_session.dances(), m_s.engine, [this] { return m_sequencer ? m_sequencer->state().nowPlaying : QString(); });
    // The text is stored under the database open when the box reports it, not the one open when
    // the box was built.
    m_pauseBox = std::make_unique<PauseBox>(
        [this](const QString& text) { m_settings.setPauseText(m_session.database(), text); });
    m_controls = std::make_unique<PlayerControls>(*m_tempoVolume, *m_pauseBox);
    // The queue adapter, the controls and the log are handed over here, so they must already
    // exist.
    m_sequencer = std::make_unique<Sequencer>(Sequencer::Services{m_session, *m_sequencerQueue, *m_controls, m_s.engine,
                                                                  m_s.timers, m_s.clock, m_s.prompts, m_s.notices,
                                                                  m_runningLog, m_paths, m_directory.path()});
    m_audioHost->attachPlayer(*m_tempoVolume, *m_sequencer);

    connect(m_sequencer.get(), &Sequencer::histogramsRefreshRequested, this, [this] { m_histograms.recompute(); });
    // An index outside the present table is dropped without a count, because indexing with it
    // would read past the dances.
    connect(m_sequencer.get(), &Sequencer::danceCounted, this, [this](int index) {
        if (index >= 0 && index < m_session.dances().count())
            m_histograms.addPlayed(m_session.dances()[index]);
    });
    // The Selector is told the dance's name, not its table index, so the index has to be checked
    // before the name can be read.
    connect(m_sequencer.get(), &Sequencer::danceCrossedOut, this, [this](int index) {
        if (index >= 0 && index < m_session.dances().count())
            m_selector->markCrossedOut(m_session.dances()[index].DisplayName);
    });
    connect(m_sequencer.get(), &Sequencer::searchFocusRequested, this, &Evening::searchFocusRequested);
    // m_shutdown is built after this connection and is looked up only when the signal arrives. It
    // runs first, as nothing can be saved once endProcess has been called.
    connect(m_sequencer.get(), &Sequencer::exitRequested, this, [this] {
        // The evening stays resumable (the sequencer set the flag): no questions.
        m_shutdown->run();
        m_s.shell.closeMainWindow();
        m_s.shell.endProcess(0);
    });
    connect(m_sequencer.get(), &Sequencer::displayRefreshRequested, this, &Evening::refreshHallDisplay);
    connect(m_sequencer.get(), &Sequencer::stateChanged, this, [this] {
        // The display is optional: until setDisplayWindow has supplied one, or while it is
        // switched off, nothing is sent to it.
        if (!m_display || !m_display->isOn())
            return;
        m_display->setClockText(DisplayClock::clockText(m_s.clock.now().time(), m_s.clock.uses24HourFormat()));
        // The marker is sent together with the width it is measured against, so the window can
        // scale it to its own size.
        m_display->setProgress(m_sequencer->state().progressMarker, ProgressMarker::Units);
    });
}

void Evening::buildLifecycle()
{
    // DatabaseOpening comes first because the chooser takes a reference to it. This object is
    // passed in as the RunSteps through which the lifecycle parts call back.
    m_opening = std::make_unique<DatabaseOpening>(DatabaseOpening::Services{
        m_directory.path(), m_session, m_settings, *this, m_s.prompts, m_s.notices, m_s.clock, [this] {
            SettingsFile(m_directory, m_s.prompts).saveFromSetup(m_settings);
        }});
    m_chooser = std::make_unique<Chooser>(m_session, m_s.shell, *this, m_s.prompts, m_runningLog, *m_opening,
                                          [this] { return chooserInputs(); });
    // The popup setting is passed as a callback and not as a value, so shutdown sees it as it
    // stands then, after any change made in Setup.
    m_shutdown = std::make_unique<Shutdown>(Shutdown::Services{
        m_session, m_s.shell, *this, m_s.prompts, m_s.engine, m_directory.path(),
        [this] { return m_settings.doTradPopups; }, [this] { return m_opening->writeOpenDatabase(); },
        [this] {
            updateSettingsFile();
        }});
    m_recheck = std::make_unique<Recheck>(Recheck::Services{m_session, m_s.engine, m_paths, m_s.prompts, m_s.notices,
                                                            m_s.clock, m_directory.path(), [this] {
                                                                // The check set the keep-recovery-files flag: the
                                                                // evening stays resumable.
                                                                m_shutdown->run();
                                                                m_s.shell.closeMainWindow();
                                                                m_s.shell.endProcess(0);
                                                            }});
}

StartUp::Result Evening::start()
{
    // StartUp lives only for this call. Settings are read through a callback, so start-up decides
    // when that happens, and the readings land in this object.
    StartUp startUp({m_session, m_settings, m_s.shell, *this, m_s.prompts, m_s.notices, m_instance, *m_chooser,
                     m_runningLog, *m_sequencer, m_s.engine,
                     [this](Settings& settings) { return readSettings(settings); }, m_s.startEngine});
    return startUp.run();
}

StartUp::SettingsOutcome Evening::readSettings(Settings& settings)
{
    // m_recovery is a member and not a local, so its state carries over when start-up is restarted
    // and the settings are read again.
    SettingsStartUpRead read(m_directory, m_s.prompts, m_s.clock, m_recovery);
    SettingsStartUpRead::Result result = read.run();
    settings = std::move(result.settings);
    // Remembered because later writes and the Setup read are told whether a settings file was
    // there at the start.
    m_settingsFileExisted = result.settingsFileExisted;
    // The country groups are added whatever the outcome, before the switch below translates it for
    // StartUp.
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

Chooser::Inputs Evening::chooserInputs() const
{
    // The nicknames are given in a fixed order, International and then Israeli.
    return {m_settings.programmers(),
            {m_settings.nickname(DatabaseId::International), m_settings.nickname(DatabaseId::Israeli)},
            m_settings.doTradPopups};
}

void Evening::updateSettingsFile()
{
    // The repertoire boxes and "Search using substrings" as they stand now
    // (the file keeps -1 when the repertoire is not remembered).
    if (m_session.databaseOpened()) {
        // Without an open database this is skipped, and m_settings keeps the values it already
        // has.
        m_settings.rememberedRepertoire = m_selector->criteria().repertoireMask;
        m_settings.searchSubstrings = m_selector->searchSubstrings();
    }
    SettingsFile(m_directory, m_s.prompts).updateAtRunTime(m_settings, m_settingsFileExisted);
}

// Hands the sequencer a complete new set of options. It holds these as values, so this has to run
// again whenever one of the settings or the open database changes; the choreographer line and the
// duplicate warning depend on the database.
void Evening::applySequencerOptions()
{
    Sequencer::Options options;
    options.teaserPlaySeconds = m_settings.teaserPlaySeconds;
    options.teaserHoldOffSeconds = m_settings.teaserHoldOffSeconds;
    options.autoTeachOnSecondPlay = m_settings.recordTeachingDate;
    // Inverted: the choreographer is used for a database whose settings do not show the country.
    options.fromLineChoreographer = !m_settings.showCountry(m_session.database());
    options.duplicateWarning = m_settings.duplicateWarning(m_session.database());
    options.developerMode = !m_settings.mouseWheelHook();
    m_sequencer->setOptions(options);
}

// --- File menu ---------------------------------------------------------------

void Evening::backupDatabase()
{
    DatabaseContext context{m_directory.path(), m_session.database(), m_s.prompts, m_s.notices, m_s.clock};
    DatabaseBackup(context, m_session.pickLists()).makeBackup();
}

void Evening::readDatabaseFromBackup()
{
    DatabaseContext context{m_directory.path(), m_session.database(), m_s.prompts, m_s.notices, m_s.clock};
    ProgramQueueRows program(*m_program);
    // The restore gets the Program as well as the dance table, through an adapter that exists only
    // for this call.
    DatabaseBackup(context, m_session.pickLists()).readDatabaseFromBackup(m_session.dances(), program);
    // A restore replaces the table; the views follow.
    m_session.notifyDancesReset();
}

void Evening::readDatabaseAndSettingsFromBackup()
{
    DatabaseContext context{m_directory.path(), m_session.database(), m_s.prompts, m_s.notices, m_s.clock};
    ProgramQueueRows program(*m_program);
    DatabaseBackup(context, m_session.pickLists())
        .readDatabaseAndSettingsFromBackup(m_session.dances(), program, [this] { reloadRestoredSettings(); });
    // Announced after the restore, so the reloaded settings are already in force when the Selector
    // is filled again.
    m_session.notifyDancesReset();
}

void Evening::reloadRestoredSettings()
{
    // The restored file is read as the Setup screen reads it and saved again;
    // its values then act at once, as a Setup save's do.
    SettingsFile file(m_directory, m_s.prompts);
    SettingsFile::SetupRead read = file.readForSetupScreen(m_settingsFileExisted, SettingsRules::Reader::Silent);
    // With no file to read, the running settings stay untouched.
    if (!read.fileExists)
        return;
    // Saved before the next line moves the settings out of the read result; in the other order an
    // emptied object could be written.
    file.saveFromSetup(read.settings);
    m_settings = std::move(read.settings);
    m_settingsFileExisted = true;
    // The restore does not switch databases, so the restored values are applied for the one the
    // session already has open.
    const DatabaseId db = m_session.database();
    applyPause(m_settings.pauseText(db));
    applyDatabaseLook(db);
    m_databaseLoading = false; // no load follows: the restore's own reset refreshes the Selector
    // The restored regions replace the running ones in the Country list.
    m_selector->setLists(
        SelectorLists::countryEntries(m_session.pickLists().countries(), m_settings.usedCountryGroups()),
        SelectorLists::choreographerEntries(m_session.pickLists().choreographers()));
    // The chooser and the title both carry nicknames, which the restored file may have changed.
    m_chooser->prepare();
    m_s.shell.setMainTitle(WindowTitles::programmerAndDatabase(m_session.programmer(), m_settings.nickname(db)));
}

void Evening::refreshSelection()
{
    // While a database is loading, its Selector fill is still to come, so a reset arriving in
    // between is ignored. Without an open database there is nothing to select from.
    if (!m_session.databaseOpened() || m_databaseLoading)
        return;
    // The selection is made before the signal goes out, so windows that redraw on it find the new
    // rows.
    m_selector->ApplySelection();
    m_selector->warmSearchIndex();
    m_histograms.recompute();
    Q_EMIT selectorRowsChanged();
}

void Evening::setDuplicateWarning(bool on)
{
    // Three places follow the switch: the settings hold it per database, the sequencer has its own
    // copy in its options, and the rows must be redrawn to show or drop the strike-through.
    m_settings.setDuplicateWarning(m_session.database(), on);
    applySequencerOptions();
    Q_EMIT selectorRowsChanged();
}

// --- the player's entry buttons ------------------------------------------------

void Evening::appendSpecialEntry(const QString& text)
{
    m_program->AppendToProgram(m_program->entryFor(text));
    Q_EMIT searchFocusRequested();
}

void Evening::appendTeaser()
{
    appendSpecialEntry(SpecialEntries::Teaser);
}

void Evening::appendTeachingStop()
{
    appendSpecialEntry(SpecialEntries::Stop);
}

void Evening::appendAnnouncements()
{
    appendSpecialEntry(SpecialEntries::ShowAnnouncements);
}

void Evening::teachingStopRightPressed()
{
    showTimedNotice(QStringLiteral("Did you want Announcements button?\r\nL click Teaching button for Teaching stops"));
}

void Evening::showTimedNotice(const QString& text)
{
    m_s.notices.noticeOn(text, false);
    m_s.notices.startNoticeTimer();
}

void Evening::recentlyTaught()
{
    // Only dances within the repertoire ticked in the Selector are considered, and the Holder's
    // present size goes in so that the result can report when it runs full.
    const SpecialEntries::RecentlyTaught taught =
        SpecialEntries::recentlyTaught(m_session.dances(), m_s.clock.today(), m_settings.recentlyTaughtWeeks,
                                       m_selector->criteria().repertoireMask, m_holder->holderSize());
    for (const SpecialEntries::TaughtEntry& entry : taught.entries) {
        ProgramEntry row = m_program->entryFor(entry.displayName);
        row.marked = entry.bold;
        m_holder->InsertIntoHolder(ProgramQueue::LastRow, row);
    }
    // The message comes after the loop, so the entries that were returned are already in the
    // Holder when it appears.
    if (taught.holderFull)
        m_s.prompts.message(Holder::fullMessage());
    m_holder->setScrollPosition(0);
    Q_EMIT searchFocusRequested();
}

bool Evening::jumpKey(bool forward)
{
    // Read once, so both comparisons judge the same state of the engine.
    const AudioEngine::Activity activity = m_s.engine.activity();
    if (activity != AudioEngine::Activity::Playing && activity != AudioEngine::Activity::Paused)
        return false;
    if (forward)
        m_sequencer->jumpForward15();
    else
        m_sequencer->jumpBack15();
    return true;
}

void Evening::afterDrop()
{
    // Recounts whether or not the histograms' queue box is ticked, unlike the handler for changes
    // in the Program.
    m_histograms.recompute();
    Q_EMIT searchFocusRequested();
}
