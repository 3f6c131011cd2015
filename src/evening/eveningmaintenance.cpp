#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "evening/evening.h"
#include "lifecycle/databaseopening.h"
#include "maintenance/danceeditscreen.h"
#include "playback/sequencer.h"

void Evening::buildMaintenance()
{
    DanceEditServices services{
        m_session,
        *m_selector,
        *m_program,
        *m_holder,
        m_s.engine,
        m_s.prompts,
        m_s.notices,
        m_s.timers,
        m_s.clock,
        m_settings,
        m_paths,
        m_directory.path(),
        [this] { return m_sequencer->state().started; },
        [this](bool questionMode) { return m_opening->writeOpenDatabase(questionMode); },
        [this](Notices& screenNotice) {
            DatabaseContext context{m_directory.path(), m_session.database(), m_s.prompts, m_s.notices, m_s.clock};
            DatabaseBackup(context, m_session.pickLists()).makeBackup(&screenNotice);
        },
        nullptr};
    m_danceEditor = std::make_unique<DanceEditScreen>(services);
}
