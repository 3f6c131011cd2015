/*
 * Writes down that a dance was played: its text in the evening's list and in Played Earlier, its
 * dates and cross-out in the record, with the session holding all of these and this class only a
 * flag.
 */
#include "playback/eveningbook.h"

#include "platform/clock.h"
#include "playback/sequencer.h"
#include "playback/sequencercontext.h"
#include "playback/sequencerqueue.h"
#include "session/session.h"

EveningBook::EveningBook(SequencerContext& context)
    : m_c(context)
{
}

void EveningBook::record(const QString& text)
{
    Session& session = m_c.services.session;
    const QStringList& list = session.eveningPlayed();
    if (!list.isEmpty() && list.last() == text)
        return; // overwriting an entry with the same text changes nothing
    session.addEveningPlayed(text);
}

void EveningBook::addPlayedEarlier(const QString& text)
{
    if (m_c.services.session.playedEarlier().add(text))
        m_addedToPlayedEarlier = true;
}

void EveningBook::markPlayed(int index)
{
    DanceTable& table = m_c.services.session.dances();
    if (index < 0 || index >= table.count())
        return;
    DanceRecord& record = table[index];
    const QDateTime now = m_c.services.clock.now();
    // Record dates hold the wall time as the file writes it, not an instant.
    const QDateTime stamp(now.date(), now.time(), Qt::UTC);
    // Has to be tested before LastPlayed is overwritten below: afterwards the two dates would
    // agree on a first play too, and with the option on every dance would count as taught.
    if (m_c.options.autoTeachOnSecondPlay && record.LastPlayed.date() == now.date())
        record.LastTaught = stamp;
    record.LastPlayed = stamp;
    record.CrossedOut = true;
    Q_EMIT m_c.sequencer.danceCrossedOut(index);
    if (m_c.options.duplicateWarning)
        m_c.services.queue.strikeThrough(record.DisplayName);
}
