/*
 * Builds the dance editor with the helpers it needs and connects the rest of the evening to it.
 * Dropped files are first checked against the room left in the queue, and only the accepted ones
 * reach the editor's import. buildMaintenance() has to run before the other two methods, which use
 * the editor without a null check.
 */
#include "database/databasebackup.h"
#include "database/databasecontext.h"
#include "database/dbproblemlog.h"
#include "evening/evening.h"
#include "lifecycle/databaseopening.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/danceupdate.h"
#include "maintenance/renameormove.h"
#include "platform/prompts.h"
#include "playback/sequencer.h"
#include "queue/programqueue.h"

#include <QDir>

void Evening::buildMaintenance()
{
    // The initialiser is positional, so its order must match the struct's fields. The lambdas read
    // the members when called, not now.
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
            // Built anew for each backup, so it names the database in use at that moment.
            DatabaseContext context{m_directory.path(), m_session.database(), m_s.prompts, m_s.notices, m_s.clock};
            DatabaseBackup(context, m_session.pickLists()).makeBackup(&screenNotice);
        },
        nullptr};
    m_danceEditor = std::make_unique<DanceEditScreen>(services);

    m_problemLog =
        std::make_unique<DbProblemLog>(QDir(m_directory.path()).filePath(QStringLiteral("db_probs.txt")), m_s.clock);
    // Takes the problem log by dereference, so the log must exist first. The editor then gets a
    // plain pointer while this member keeps ownership.
    m_renameOrMove = std::make_unique<RenameOrMove>(m_s.engine, m_s.prompts, m_paths, *m_problemLog);
    m_danceEditor->update().setRenameOrMove(m_renameOrMove.get());
}

bool Evening::closeDanceEditor()
{
    // An editor that isn't open counts as closed, so the caller may go on.
    if (!m_danceEditor->isOpen())
        return true;
    return m_danceEditor->closeBox();
}

void Evening::importDroppedFiles(const QStringList& nativePaths, DropCheck::Place place, int row)
{
    DropCheck::Room room;
    room.programRows = m_program->occupiedRows();
    room.programOverflow = static_cast<int>(m_program->overflow().size());
    const DropCheck::Outcome outcome = DropCheck::check(nativePaths, place, room);
    if (outcome.refused()) {
        m_s.prompts.message(outcome.message);
        return;
    }
    using Target = DanceEditScreen::DropTarget;
    // Selector is the starting value, which is why its case below only breaks.
    Target target = Target::Selector;
    switch (place) {
    case DropCheck::Place::Program:
        target = Target::Program;
        break;
    case DropCheck::Place::Holder:
        target = Target::Holder;
        break;
    case DropCheck::Place::Playlist:
        target = Target::Playlist;
        break;
    case DropCheck::Place::Selector:
        break;
    }
    m_danceEditor->openImport(outcome.accepted, target, row);
}
