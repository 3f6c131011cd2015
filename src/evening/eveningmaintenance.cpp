#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "database/databasewriter.h"
#include "database/dbproblemlog.h"
#include "evening/evening.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/renameormove.h"
#include "playback/sequencer.h"
#include "selector/selector.h"

#include <QDir>

void Evening::buildMaintenance()
{
    m_problemLog =
        std::make_unique<DbProblemLog>(QDir(m_directory.path()).filePath(QStringLiteral("db_probs.txt")), m_s.clock);
    m_renameOrMove = std::make_unique<RenameOrMove>(m_s.engine, m_s.prompts, m_paths, *m_problemLog);

    DanceEditServices services{m_session,   *m_selector, *m_program, *m_holder,  m_s.engine, m_s.prompts,
                               m_s.notices, m_s.timers,  m_s.clock,  m_settings, m_paths,    m_directory.path(),
                               {},          {},          {},         nullptr};
    services.sequencerStarted = [this] {
        return m_sequencer->state().started;
    };
    // The screen's closing writes the open database; a failure asks, and
    // Cancel keeps the screen open with its edits.
    services.writeDatabase = [this](bool questionMode) {
        DatabaseContext context{m_directory.path(), m_session.database(), m_s.prompts, m_s.notices, m_s.clock};
        return DatabaseWriter(context).write(m_session.dances(), questionMode);
    };
    // Ctrl+B on the screen: its own notice tells that the backup was made.
    services.makeBackup = [this](Notices& screenNotice) {
        DatabaseContext context{m_directory.path(), m_session.database(), m_s.prompts, m_s.notices, m_s.clock};
        DatabaseBackup(context, m_session.pickLists()).makeBackup(&screenNotice);
    };
    m_danceEditor = std::make_unique<DanceEditScreen>(std::move(services));
}

bool Evening::closeDanceEditor()
{
    if (!m_danceEditor->isOpen())
        return true;
    m_danceEditor->closeBox();
    return !m_danceEditor->isOpen();
}
