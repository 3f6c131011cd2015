#pragma once

#include "database/databasewriter.h"
#include "lifecycle/chooser.h"

#include <functional>
#include <optional>

class Clock;
class Notices;
class Prompts;
class Session;
class RunSteps;
struct Settings;

// Opens a database with its own settings: the pause, the captions and
// colours, the load, the Dance Hall Display and the Selector. The table in
// memory is written before another one replaces it, so the played and taught
// dates and saved tempos of the first database are not lost by a switch.
class DatabaseOpening final : public DatabaseOpener {
public:
    struct Services {
        QString programDir;
        Session& session;
        const Settings& settings;
        RunSteps& steps;
        Prompts& prompts;
        Notices& notices;
        const Clock& clock;
        // The Setup screen's save of the current settings, without showing it.
        std::function<void()> saveSetup;
    };

    explicit DatabaseOpening(Services services);

    bool open(DatabaseId db) override;
    void saveSetupSettings() override;

    // Writes the table of the open database (at exit and before a switch).
    bool writeOpenDatabase();
    // The same; `questionMode`: a failure asks OK/Cancel and the answer comes
    // back. NothingToWrite while no database is loaded.
    DatabaseWriter::Result writeOpenDatabase(bool questionMode);

private:
    Services m_services;
    std::optional<DatabaseId> m_loaded;
    bool m_noDancesMessageShown = false; // once per run, whichever database is opened
};
