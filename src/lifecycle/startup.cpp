/*
 * Brings the player from launch to a chooser or a resumed evening. run repeats runOnce at most
 * once, when the settings were restored from their backup. runOnce fills the session from the
 * settings and then from the running log; a programmer in that log means an evening was
 * interrupted, and resume then reopens its database and replays its entries. The order is strict,
 * since later steps read what earlier ones put into the session.
 */
#include "lifecycle/startup.h"

#include "audio/audioengine.h"
#include "database/dancetable.h"
#include "lifecycle/chooser.h"
#include "lifecycle/runsteps.h"
#include "lifecycle/shell.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "platform/singleinstance.h"
#include "playback/resumestep.h"
#include "playback/runninglog.h"
#include "session/session.h"
#include "settings/settings.h"
#include "settings/windowtitles.h"

StartUp::StartUp(Services services)
    : m_services(std::move(services))
{
}

QString StartUp::alreadyRunningText()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Already running ... ") + crlf +
           QStringLiteral("- If you forgot, X this window and use that one") + crlf + crlf +
           QStringLiteral("- Or if you just started it, wait for that one to finish starting up; or kill old "
                          "processes still lying around.") +
           crlf + crlf + QStringLiteral("To do the latter:") + crlf +
           QStringLiteral("Go into Task Manager/Details, R click on QuorvaPlayer entries, and select End Task");
}

StartUp::Result StartUp::run()
{
    // Two passes at most: in the second, m_restarted makes runOnce treat another restart request
    // as an ordinary outcome and go on.
    for (;;) {
        bool restart = false;
        const Result result = runOnce(restart);
        // The settings recovery starts the sequence again once, with the backup in place.
        if (!restart || m_restarted)
            return result;
        m_restarted = true;
    }
}

StartUp::Result StartUp::runOnce(bool& restart)
{
    Services& s = m_services;
    s.shell.showStartingUp(true);

    // A restarted sequence comes through here again in the same process, so acquire must also
    // succeed for the instance that already holds the lock.
    if (!s.instance.acquire()) {
        s.shell.showStartingUp(false);
        s.prompts.message(alreadyRunningText());
        return Result::EndProcess;
    }

    // The database word is not known yet: the chooser will ask for it.
    s.session.setDatabase(DatabaseId::International);
    s.chooser.setNotYetChosen(true);
    s.session.dances().clear();

    if (s.checkAudio) {
        const QString problem = s.checkAudio();
        if (!problem.isEmpty()) {
            s.shell.showStartingUp(false);
            s.prompts.message(problem);
            return Result::EndProcess;
        }
    }

    s.steps.prepareEvening();
    s.engine.stopdance(1);

    const SettingsOutcome outcome = s.readSettings(s.settings);
    if (outcome == SettingsOutcome::RestartStartUp && !m_restarted) {
        restart = true;
        // The result does not count here: run sees `restart` and begins again. The starting-up
        // window stays visible meanwhile.
        return Result::Running;
    }
    // With built-in values (the file and its backup unusable) start-up goes on
    // to the chooser, which offers "Guest" and opens Database 1: there is no
    // Setup screen yet from which the user could make a new settings file, and
    // without the chooser no database could be opened at all.

    applySettingsThatActAtOnce();
    s.chooser.prepare();

    // Read after the settings have acted, so that a database word in the log wins over the
    // database chosen from the nicknames. Without a word, the earlier choice stands.
    const RunningLog::Contents log = s.runningLog.read();
    s.session.setProgrammer(log.programmer);
    if (!log.databaseWord.isEmpty()) {
        s.session.setDatabase(DatabaseFiles::fromWord(log.databaseWord));
        s.chooser.setNotYetChosen(false);
    }
    s.session.setProgramStartTime(log.startTime);
    // Handed over as read; resume takes the list from the session and rebuilds it.
    s.session.setEveningPlayed(log.entries);

    s.shell.showStartingUp(false);
    if (log.programmer.isEmpty())
        s.chooser.showForStartUp();
    else if (!resume())
        return Result::EndProcess;

    s.steps.finishStartUp();
    s.engine.disk_drive(s.settings.cdDrive);
    s.session.pickLists().addCountry(QStringLiteral("  ALL"));
    return Result::Running;
}

// With no nickname for the first database, or just a space, the second is preselected and counts
// as chosen; a database word in the log can still replace it. A display size of zero is filled in
// for each dimension on its own.
void StartUp::applySettingsThatActAtOnce()
{
    Settings& settings = m_services.settings;
    const QString first = settings.nickname(DatabaseId::International);
    if (first.isEmpty() || first == QLatin1String(" ")) {
        m_services.session.setDatabase(DatabaseId::Israeli);
        m_services.chooser.setNotYetChosen(false);
    }
    if (settings.displayHeight == 0)
        settings.displayHeight = 11000;
    if (settings.displayWidth == 0)
        settings.displayWidth = 15000;
}

// Rebuilds an interrupted evening from what runOnce put into the session; false means that no
// database was opened and the process should end. The resuming flag is cleared on both ways out.
bool StartUp::resume()
{
    Services& s = m_services;
    Session& session = s.session;
    session.setResuming(true);
    const QString programmer = session.programmer();
    s.shell.showMainWindow(true);
    s.shell.setMainTitle(WindowTitles::programmer(programmer));
    s.shell.setProgrammerLabel(RunningLog::programmerLine(programmer));
    session.playedEarlier().add(RunningLog::programmerLine(programmer));

    // The database must be open before the selection is applied and the entries are replayed.
    s.chooser.databaseChosen(session.database());
    if (!session.databaseOpened()) {
        // The loader decided that the program ends.
        session.setResuming(false);
        return false;
    }
    s.notices.noticeOn(QStringLiteral("... Thinking ... thinking ..."), false);
    s.steps.applySelection();

    // Copied before the session's list is emptied, since the loop below walks the old entries
    // while the session collects new ones.
    const QStringList entries = session.eveningPlayed();
    s.runningLog.writeHeader(programmer, DatabaseFiles::word(session.database()), session.programStartTime());
    // Without this the programmer changes added back below would stand in the list twice.
    session.setEveningPlayed({});
    for (const QString& entry : entries) {
        // The first empty entry ends the list; whatever follows it is not replayed.
        if (entry.isEmpty())
            break;
        if (!RunningLog::isProgrammerEntry(entry)) {
            s.resumeStep.replayPlayed(entry);
            continue;
        }
        const QString name = RunningLog::programmerOf(entry);
        // Changes are taken in the order they were logged, so the last one leaves its programmer
        // in the session, the label and the title.
        session.setProgrammer(name);
        s.shell.setProgrammerLabel(RunningLog::programmerLine(name));
        s.shell.setMainTitle(WindowTitles::resumedProgrammer(name));
        session.playedEarlier().addProgrammerChange(entry);
        // Kept in the rebuilt log too, or a second crash would lose the change.
        session.addEveningPlayed(entry);
        s.runningLog.append(entry);
    }

    s.steps.refreshPlayerPanel();
    s.steps.restoreQueues();
    s.steps.placeDisplayFromFile();
    s.steps.showDisplayIfOn();
    session.setResuming(false);
    s.notices.noticeOff();
    return true;
}
