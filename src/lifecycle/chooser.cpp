/*
 * Leads the user from programmer to database and swaps databases during the evening. A mode
 * decides what a choice means: the full start-up path, a change of programmer only, or a change of
 * database only. Both database paths end in databaseChosen(), which opens the file and then
 * updates the session. Crossed-out marks are carried over each reload by name. prepare() must
 * supply the names and nicknames before the captions mean anything.
 */
#include "lifecycle/chooser.h"

#include "database/dancetable.h"
#include "lifecycle/runsteps.h"
#include "lifecycle/shell.h"
#include "platform/prompts.h"
#include "playback/runninglog.h"
#include "session/session.h"
#include "settings/windowtitles.h"

namespace {

int index(DatabaseId db)
{
    return db == DatabaseId::International ? 0 : 1;
}

} // namespace

Chooser::Chooser(Session& session, Shell& shell, RunSteps& steps, Prompts& prompts, const RunningLog& runningLog,
                 DatabaseOpener& opener, std::function<Inputs()> readInputs, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_shell(shell)
    , m_steps(steps)
    , m_prompts(prompts)
    , m_runningLog(runningLog)
    , m_opener(opener)
    , m_readInputs(std::move(readInputs))
{
}

void Chooser::prepare()
{
    m_inputs = m_readInputs();
    // Pads a short list with empty names and cuts a long one, so there is one entry per slot.
    m_inputs.programmerNames.resize(ProgrammerSlots);
    Q_EMIT changed();
}

QString Chooser::heading() const
{
    return m_askingDatabase ? QStringLiteral("Please choose a database to open:")
                            : QStringLiteral("Please select today's programmer");
}

QString Chooser::programmerCaption(int slot) const
{
    if (slot < 0 || slot >= m_inputs.programmerNames.size())
        return {};
    const QString& name = m_inputs.programmerNames[slot];
    // An empty first slot still gets a caption, so at least one programmer can be chosen even when
    // no names are set.
    if (slot == 0 && name.isEmpty())
        return QStringLiteral("Guest");
    return name;
}

bool Chooser::programmerButtonVisible(int slot) const
{
    return !m_askingDatabase && !programmerCaption(slot).isEmpty();
}

QString Chooser::databaseCaption(DatabaseId db) const
{
    return nickname(db);
}

QString Chooser::nickname(DatabaseId db) const
{
    return m_inputs.nicknames[static_cast<std::size_t>(index(db))];
}

bool Chooser::hasNickname(DatabaseId db) const
{
    // A nickname of blanks only counts as none, and its database is then not offered as a choice.
    return !nickname(db).trimmed().isEmpty();
}

QStringList Chooser::favoritesCaptions() const
{
    QStringList captions;
    for (int slot = 0; slot < ProgrammerSlots; ++slot)
        captions.append(programmerCaption(slot));
    return captions;
}

void Chooser::setVisible(bool visible)
{
    m_visible = visible;
    Q_EMIT changed();
}

void Chooser::askDatabase()
{
    m_askingDatabase = true;
    Q_EMIT changed();
}

void Chooser::showForStartUp()
{
    m_mode = Mode::StartUp;
    m_askingDatabase = false;
    setVisible(true);
    m_shell.showMainWindow(false);
}

void Chooser::programmerChosen(int slot)
{
    const QString name = programmerCaption(slot);
    if (name.isEmpty())
        return;
    m_session.setProgrammer(name);
    m_shell.setMainTitle(WindowTitles::programmer(name));
    const QString line = RunningLog::programmerLine(name);
    m_shell.setProgrammerLabel(line);

    if (m_mode == Mode::ProgrammerOnly) {
        m_mode = Mode::StartUp;
        m_session.playedEarlier().addProgrammerChange(line);
        // Before the first dance there is no running log yet: its header will
        // name the new programmer, and a lone "Programmer: " line must not
        // pose as the header of an interrupted evening.
        if (m_runningLog.exists()) {
            m_session.addEveningPlayed(line);
            m_runningLog.append(line);
        }
        setVisible(false);
        m_shell.showMainWindow(true);
        return;
    }

    m_session.playedEarlier().add(line);
    askDatabase();
    const bool first = hasNickname(DatabaseId::International);
    const bool second = hasNickname(DatabaseId::Israeli);
    // Exactly one named database leaves nothing to ask, so it opens at once.
    if (first != second) {
        m_shell.setChangeDatabaseEnabled(false);
        databaseChosen(first ? DatabaseId::International : DatabaseId::Israeli);
    } else if (!first) {
        // No database has a name yet: the Setup screen asks for one.
        m_shell.setChangeDatabaseEnabled(false);
        databaseChosen(DatabaseId::International);
        m_shell.showSetupScreen();
    } else if (m_notYetChosen) {
        // With two names the first pass stops here, leaving the question on screen; the answer
        // arrives through databaseChosen(). Later passes reopen the session's database without
        // asking.
        m_notYetChosen = false;
    } else {
        databaseChosen(m_session.database());
    }
}

void Chooser::databaseChosen(DatabaseId db)
{
    const DatabaseId previous = m_session.database();
    const bool reopening = m_session.databaseOpened();
    // The marks live only in memory: keep them whenever the evening's table is
    // replaced, also when the same database is opened again.
    if (reopening && m_session.eveningDatabase() == previous)
        rememberCrossedOut();
    m_session.setDatabase(db);
    // Set once, by the first database chosen; later changes leave it alone.
    if (!m_session.eveningDatabase())
        m_session.setEveningDatabase(db);

    m_shell.setMainTitle(WindowTitles::programmerAndDatabase(m_session.programmer(), nickname(db)));
    setVisible(false);
    m_shell.showMainWindow(true);

    // The session is marked as opened only after this succeeds; a failure ends the process with
    // code 1.
    if (!m_opener.open(db)) {
        m_shell.endProcess(1);
        return;
    }
    if (reopening)
        m_steps.superClear();
    m_session.setDatabaseOpened(true);
    // The settings are saved only for a deliberate change of database, and only once it has
    // opened.
    if (m_mode == Mode::DatabaseOnly) {
        m_opener.saveSetupSettings();
        m_mode = Mode::StartUp;
    }
    if (m_session.eveningDatabase() == db)
        restoreCrossedOut();
    m_askingDatabase = false;
    Q_EMIT changed();
    if (!m_reverbReminded) {
        m_reverbReminded = true;
        m_steps.remindReverb();
    }
}

// Reloads the current database without clearing queues or touching the mode. On false the marks
// are not restored and the caller decides what follows; saveSetup() ends the process.
bool Chooser::reopenKeepingMarks()
{
    const DatabaseId db = m_session.database();
    const bool evening = m_session.eveningDatabase() == db;
    if (evening)
        rememberCrossedOut();
    if (!m_opener.open(db))
        return false;
    if (evening)
        restoreCrossedOut();
    return true;
}

void Chooser::rememberCrossedOut()
{
    // Starts empty, so a mark removed since the last save does not return. Names are stored
    // because row numbers may differ after a reload.
    m_crossedOut.clear();
    const DanceTable& table = m_session.dances();
    for (int i = 0; i < table.count(); ++i) {
        if (table[i].CrossedOut)
            m_crossedOut.append(table[i].DisplayName);
    }
}

void Chooser::restoreCrossedOut()
{
    DanceTable& table = m_session.dances();
    bool any = false;
    for (const QString& name : std::as_const(m_crossedOut)) {
        const int i = table.FindDanceByName(name);
        // An index equal to the count or above means the name was not found; that dance is
        // skipped.
        if (i < table.count()) {
            table[i].CrossedOut = true;
            any = true;
        }
    }
    if (any)
        m_session.notifyDancesReset();
}

void Chooser::changeProgrammer()
{
    prepare();
    m_mode = Mode::ProgrammerOnly;
    m_askingDatabase = false;
    setVisible(true);
    m_shell.showMainWindow(false);
}

void Chooser::changeDatabase()
{
    // Set before the possible direct call below, because databaseChosen() looks at the mode to
    // decide whether to save the settings.
    m_mode = Mode::DatabaseOnly;
    m_session.pickLists().clear();
    prepare();
    m_askingDatabase = true;
    const bool first = hasNickname(DatabaseId::International);
    const bool second = hasNickname(DatabaseId::Israeli);
    if (first != second) {
        databaseChosen(first ? DatabaseId::International : DatabaseId::Israeli);
        return;
    }
    setVisible(true);
    m_shell.showMainWindow(false);
}

// Returns false only when the user declines to exit. Leaving a programmer or database change
// reopens the session's current database; at start-up, closing ends the program unless the main
// window is already showing.
bool Chooser::close()
{
    if (m_mode != Mode::StartUp) {
        // Reset before databaseChosen() runs, so that an abandoned database change does not save
        // the settings.
        m_mode = Mode::StartUp;
        m_askingDatabase = false;
        setVisible(false);
        m_shell.showMainWindow(true);
        databaseChosen(m_session.database());
        return true;
    }
    if (m_shell.mainWindowVisible()) {
        setVisible(false);
        return true;
    }
    if (m_inputs.doTradPopups && !m_prompts.askYesNo(QStringLiteral("Are you sure you want to exit?")))
        return false;
    setVisible(false);
    m_shell.endProcess(0);
    return true;
}
