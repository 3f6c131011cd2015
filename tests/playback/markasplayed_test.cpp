/*
 * Replays one dance that is in the database and one that is not, and checks that both names reach
 * the evening list, the played-earlier list and the running log.
 */
#include "playback/markasplayed.h"
#include "playback/runninglog.h"
#include "session/session.h"
#include "support/databasefixture.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

TEST_F(DatabaseFixture, ReplayedDanceIsMarkedListedAndLoggedAgain)
{
    Session session;
    session.dances().append(dance(QStringLiteral("Hora")));
    session.dances().append(dance(QStringLiteral("Misirlou")));
    // Set as local time, while the check below wants the same 20:15 marked as UTC: the digits are
    // carried over without conversion, so the result is the same in any time zone.
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(20, 15), Qt::LocalTime));
    RunningLog log(dir.path());
    log.writeHeader(QStringLiteral("Ann"), QStringLiteral("international"), QStringLiteral("8:00 PM"));

    MarkAsPlayed replay(session, log, clock);
    replay.replayPlayed(QStringLiteral("Misirlou"));
    replay.replayPlayed(QStringLiteral("Not in the database"));

    EXPECT_TRUE(session.dances()[1].CrossedOut);
    EXPECT_FALSE(session.dances()[0].CrossedOut);
    EXPECT_EQ(session.dances()[1].LastPlayed, QDateTime(QDate(2026, 12, 16), QTime(20, 15), Qt::UTC))
        << "dates are kept as the wall time the file shows";
    const QStringList both{QStringLiteral("Misirlou"), QStringLiteral("Not in the database")};
    EXPECT_EQ(session.eveningPlayed(), both);
    EXPECT_EQ(session.playedEarlier().entries(), both);
    // The header written first does not count among the entries.
    EXPECT_EQ(log.read().entries, both);
}
