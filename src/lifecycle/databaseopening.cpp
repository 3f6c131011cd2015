/*
 * Switches the program from one database to another. The table in memory is first written back
 * under the identity of the database it came from, then the new database's pause and look are
 * applied and its dances are loaded into the session's table. m_loaded names the owner of that
 * table; both write functions refuse to run while it is empty.
 */
#include "lifecycle/databaseopening.h"

#include "database/databasecontext.h"
#include "database/databaseloader.h"
#include "database/databasewriter.h"
#include "lifecycle/runsteps.h"
#include "session/session.h"
#include "settings/settings.h"

DatabaseOpening::DatabaseOpening(Services services)
    : m_services(std::move(services))
{
}

bool DatabaseOpening::writeOpenDatabase()
{
    if (!m_loaded)
        return false;
    Services& s = m_services;
    DatabaseContext context{s.programDir, *m_loaded, s.prompts, s.notices, s.clock};
    return DatabaseWriter(context).write(s.session.dances()) == DatabaseWriter::Result::Written;
}

DatabaseWriter::Result DatabaseOpening::writeOpenDatabase(bool questionMode)
{
    if (!m_loaded)
        return DatabaseWriter::Result::NothingToWrite;
    Services& s = m_services;
    DatabaseContext context{s.programDir, *m_loaded, s.prompts, s.notices, s.clock};
    return DatabaseWriter(context).write(s.session.dances(), questionMode);
}

bool DatabaseOpening::open(DatabaseId db)
{
    Services& s = m_services;
    // This must come before the reset and the load: the write needs the old id, and the load
    // reuses the same table.
    writeOpenDatabase();
    // Stays empty until the load has succeeded, so after a load that ends the program a later
    // writeOpenDatabase() writes nothing.
    m_loaded.reset();

    s.steps.applyPause(s.settings.pauseText(db));
    s.steps.applyDatabaseLook(db);
    DatabaseContext context{s.programDir, db, s.prompts, s.notices, s.clock};
    DatabaseLoader loader(context, s.session.pickLists());
    DatabaseLoader::Options options;
    options.noDancesMessageShown = m_noDancesMessageShown;
    const DatabaseLoader::Outcome outcome = loader.load(s.session.dances(), options);
    // The loader lives for this call only, so the flag is handed in through the options and taken
    // back here.
    m_noDancesMessageShown = loader.noDancesMessageShown();
    s.session.notifyDancesReset();
    if (outcome == DatabaseLoader::Outcome::EndProcess)
        return false;
    m_loaded = db;

    if (s.settings.displayOnSecondMonitor())
        s.steps.showDisplayIfOn();
    s.steps.applySelection();
    s.steps.bringDisplayToFront();
    return true;
}

void DatabaseOpening::saveSetupSettings()
{
    if (m_services.saveSetup)
        m_services.saveSetup();
}
