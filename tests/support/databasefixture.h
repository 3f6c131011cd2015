#pragma once

#include "database/dancerecord.h"
#include "database/dancetable.h"
#include "database/databasecontext.h"
#include "platform/notices.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <gtest/gtest.h>

// A program directory with the services the database code needs, all doubles.
class DatabaseFixture : public ::testing::Test {
protected:
    DatabaseFixture();

    // A record with a file, ready to be tweaked by the test.
    static DanceRecord dance(const QString& name, const QString& file = QString());
    // The database line of a record.
    static QString line(const DanceRecord& record);
    // Writes the database file of the open database from records or raw lines.
    void writeDatabase(const QList<DanceRecord>& records, const QString& fileName = QString());
    void writeDatabaseLines(const QStringList& lines, const QString& fileName = QString());
    QString databaseFile() const { return DatabaseFiles::fileName(context.database); }
    QStringList names(const DanceTable& table) const;
    // db_probs.txt as text (CR LF turned into \n).
    QString problemLog() const;

    TempProgramDir dir;
    ScriptedPrompts prompts;
    VirtualTimers timers;
    Notices notices{timers};
    SettableClock clock;
    PickLists lists;
    DatabaseContext context{dir.path(), DatabaseId::International, prompts, notices, clock};
};
