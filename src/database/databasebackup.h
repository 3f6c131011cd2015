#pragma once

#include "database/databasecontext.h"

#include <functional>

class DanceTable;
class Notices;
class ProgramRows;

// Ctrl+B backup and the two restore commands of the File menu.
class DatabaseBackup {
public:
    DatabaseBackup(DatabaseContext& context, PickLists& lists);

    // Copies the database file and the settings file to their _bu copies.
    // `callerNotices`: the notice area of the calling screen ("Update a dance")
    // when it is visible; the main window's Notice frame otherwise.
    void makeBackup(Notices* callerNotices = nullptr);

    enum class RestoreResult { Restored, Stopped };
    // File menu "Read Database From Backup Location (_bu)".
    RestoreResult readDatabaseFromBackup(DanceTable& table, ProgramRows& program);
    // File menu "Read Database+Ini file From Backup Location (_bu)". `reloadSetup`
    // re-reads the Setup screen from the restored settings and saves it again.
    RestoreResult readDatabaseAndSettingsFromBackup(DanceTable& table, ProgramRows& program,
                                                    const std::function<void()>& reloadSetup);

    // Records dropped for having no file in the last restore.
    int droppedWithoutFile() const { return m_droppedNoFile; }

private:
    DatabaseContext& m_context;
    PickLists& m_lists;
    int m_droppedNoFile = 0;
};
