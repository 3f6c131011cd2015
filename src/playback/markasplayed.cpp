/*
 * Books one dance of the replay by its name, without any sound: first the record, then both
 * session lists and the running log.
 */
#include "playback/markasplayed.h"

#include "database/dancetable.h"
#include "platform/clock.h"
#include "playback/runninglog.h"
#include "session/session.h"

MarkAsPlayed::MarkAsPlayed(Session& session, const RunningLog& runningLog, const Clock& clock)
    : m_session(session)
    , m_runningLog(runningLog)
    , m_clock(clock)
{
}

void MarkAsPlayed::replayPlayed(const QString& displayName)
{
    DanceTable& table = m_session.dances();
    const int index = table.FindDanceByName(displayName);
    // An index at or past count() means the table has no such name; the entry then skips the
    // record but is still listed and logged below.
    if (index < table.count()) {
        table[index].CrossedOut = true;
        // Record dates hold the wall time as written in the file, not an instant.
        const QDateTime now = m_clock.now();
        table[index].LastPlayed = QDateTime(now.date(), now.time(), Qt::UTC);
    }
    m_session.addEveningPlayed(displayName);
    m_session.playedEarlier().add(displayName);
    m_runningLog.append(displayName);
}
