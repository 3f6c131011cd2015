/*
 * Ends a run: the two ways out ask their question if popups are on, then both go through run. It
 * silences the engine first, saves the database, log and settings, removes the recovery files and
 * asks the shell to end the process. The steps are isolated from each other's exceptions, but
 * their order matters.
 */
#include "lifecycle/shutdown.h"

#include "audio/audioengine.h"
#include "lifecycle/runsteps.h"
#include "lifecycle/shell.h"
#include "platform/prompts.h"
#include "session/session.h"
#include "settings/windowtitles.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace {

// One shutdown step: a failure is ignored so that the steps after it still run.
template <typename Step> void step(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

} // namespace

Shutdown::Shutdown(Services services)
    : m_services(std::move(services))
{
}

QStringList Shutdown::recoveryFileNames()
{
    return {QStringLiteral("temp.txt"), QStringLiteral("queue.txt"), QStringLiteral("holder.txt"),
            QStringLiteral("mon2.txt")};
}

bool Shutdown::exitRequested()
{
    // Called outside any step, so doTradPopups must be set, unlike the two writers, which are
    // tested before use.
    if (m_services.doTradPopups() && !m_services.prompts.askYesNo(QStringLiteral("Are you sure you want to exit?"),
                                                                  Prompts::Default::First, QStringLiteral("Exit?")))
        return false;
    run();
    return true;
}

bool Shutdown::closeRequested()
{
    // Once the shutdown has run, the window closes without asking again.
    if (m_done)
        return true;
    if (m_services.doTradPopups() && !m_services.prompts.askYesNo(QStringLiteral("Are you sure you want to exit?")))
        return false;
    run();
    return true;
}

void Shutdown::run()
{
    if (m_done)
        return;
    // Set before the steps, so that a close event arriving during one of them does not start the
    // shutdown a second time.
    m_done = true;
    Services& s = m_services;
    step([&] {
        s.engine.stop();
        s.engine.shutDown();
    });
    step([&] { s.shell.setBusy(true); });
    // Only a table that was loaded is written: after a failed start-up the
    // empty table must not replace the user's database.
    step([&] {
        if (s.session.databaseOpened() && s.writeDatabase)
            s.writeDatabase();
    });
    step([&] {
        if (!s.session.eveningPlayed().isEmpty())
            s.steps.writeProgramLog();
    });
    step([&] { s.steps.finishRecoveryWrites(); });
    step([&] {
        // When the session wants the files kept, all four stay for the next start to resume from.
        if (s.session.keepRecoveryFiles())
            return;
        const QDir dir(s.programDir);
        for (const QString& name : recoveryFileNames())
            QFile::remove(dir.filePath(name));
    });
    step([&] { s.steps.closeDisplay(); });
    step([&] {
        if (!s.session.skipSettingsUpdate() && s.updateSettings)
            s.updateSettings();
    });
    step([&] {
        s.shell.setBusy(false);
        s.shell.setMainTitle(WindowTitles::plain());
    });
    s.shell.endProcess(0);
}
