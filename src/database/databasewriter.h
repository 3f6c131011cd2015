#pragma once

#include "database/databasecontext.h"

class DanceTable;

// Writes the dance table to the database file, atomically: a failed write
// leaves both the old file and the table in memory as they were.
class DatabaseWriter {
public:
    enum class Result {
        Written,
        NothingToWrite, // empty table: the file keeps its content
        Failed,         // reported with an OK message
        FailedDiscard,  // question mode: the user chose OK (discard the changes)
        FailedCancel,   // question mode: the user chose Cancel (stay on the screen)
    };

    explicit DatabaseWriter(DatabaseContext& context);

    // `questionMode`: a failure is reported as an OK/Cancel question whose
    // answer is returned (the "Update a dance" screen's use).
    Result write(const DanceTable& table, bool questionMode = false);

    // The whole file content for a table (also used by the benchmarks).
    static QByteArray serialize(const DanceTable& table);

private:
    Result writeContent(const QByteArray& content, bool questionMode);
    DatabaseContext& m_context;
};
