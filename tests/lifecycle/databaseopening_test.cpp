/*
 * Opens databases repeatedly through one DatabaseOpening and counts messages and shell calls, to
 * show which effects belong to the run and which to each opening.
 */
#include "lifecycle/databaseopening.h"
#include "platform/notices.h"
#include "session/session.h"
#include "settings/settings.h"
#include "support/recordingshell.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <gtest/gtest.h>

namespace {

TEST(DatabaseOpeningTest, TheNoDancesMessageIsShownOncePerRunWhicheverDatabaseIsOpened)
{
    TempProgramDir dir;
    Session session;
    Settings settings;
    RecordingShell steps;
    ScriptedPrompts prompts;
    VirtualTimers timers;
    Notices notices{timers};
    SettableClock clock;
    DatabaseOpening opening({dir.path(), session, settings, steps, prompts, notices, clock, {}});

    // International comes twice, so the single message is checked against both a change of
    // database and a return to one. The opening itself still succeeds and applies the selection
    // all three times.
    for (DatabaseId db : {DatabaseId::International, DatabaseId::Israeli, DatabaseId::International}) {
        session.setDatabase(db);
        EXPECT_TRUE(opening.open(db));
    }
    EXPECT_EQ(prompts.texts().filter(QStringLiteral("It appears you have no dances in the database")).size(), 1)
        << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(steps.callsStartingWith(QStringLiteral("applySelection")).size(), 3);
}

} // namespace
