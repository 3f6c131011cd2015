#pragma once

#include "database/databasecontext.h"

class DanceTable;

// Reads the open database's file into the dance table, repairing what it can
// and asking about the rest. Runs on the UI thread.
class DatabaseLoader {
public:
    enum class Outcome {
        Loaded,     // the table holds the records and the file was written back
        Empty,      // the table is empty; the file was not written
        EndProcess, // more than 32667 dances: the user was told, the program must end
    };

    struct Options {
        bool adding = false; // reloading after dances were added
        int addingCount = 0; // N: the number of dances being added
    };

    DatabaseLoader(DatabaseContext& context, PickLists& lists);

    Outcome load(DanceTable& table, const Options& options);
    Outcome load(DanceTable& table) { return load(table, Options{}); }

    // Set once "It appears you have no dances..." was shown; lives for the run.
    bool noDancesMessageShown() const { return m_noDancesMessageShown; }
    // Records dropped for having no file in the last load.
    int droppedWithoutFile() const { return m_droppedNoFile; }

private:
    struct Pass;
    Outcome loadRecords(DanceTable& table, const QString& path, int goodLines, const Options& options,
                        bool restoring);
    Outcome unusableFile(DanceTable& table, int goodLines, bool readFailed, const Options& options);
    bool logProblem(const QStringList& lines, bool withHeader);

    DatabaseContext& m_context;
    PickLists& m_lists;
    bool m_noDancesMessageShown = false;
    int m_droppedNoFile = 0;
    int m_problemCount = 0;
};
