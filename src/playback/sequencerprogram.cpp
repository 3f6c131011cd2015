/*
 * Passes the sequencer's queue calls on to the ProgramQueue, handing its entries out as plain
 * texts and turning an inserted text back into an entry.
 */
#include "playback/sequencerprogram.h"

#include "queue/programqueue.h"
#include "session/session.h"

SequencerProgram::SequencerProgram(ProgramQueue& program, const Session& session, std::function<void()> saveFiles)
    : m_program(program)
    , m_session(session)
    , m_saveFiles(std::move(saveFiles))
{
}

int SequencerProgram::visibleRowCount() const
{
    return ProgramQueue::RowCount;
}

QString SequencerProgram::row(int index) const
{
    // An index outside the rows gives an empty text, so a caller may ask for row 1 without
    // checking first.
    return index >= 0 && index < ProgramQueue::RowCount ? m_program.row(index).text : QString();
}

int SequencerProgram::overflowCount() const
{
    return static_cast<int>(m_program.overflow().size());
}

QString SequencerProgram::overflowRow(int index) const
{
    const auto& overflow = m_program.overflow();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < static_cast<int>(overflow.size()) ? overflow[static_cast<size_t>(index)].text
                                                                   : QString();
}

void SequencerProgram::move_up_queue(int from)
{
    m_program.move_up_queue(from);
}

void SequencerProgram::insertTopRow(const QString& text)
{
    m_program.InsertIntoProgram(0, m_program.entryFor(text));
}

void SequencerProgram::saveQueueFiles()
{
    // m_saveFiles is tested too, since calling an empty std::function throws.
    if (!m_session.resuming() && m_saveFiles)
        m_saveFiles();
}

void SequencerProgram::strikeThrough(const QString& displayName)
{
    m_program.strikeName(displayName);
}
