/*
 * Turns what the search box picked into Program entries: the queue builds the entry from its text,
 * which settles the colour, and the same queue then places it.
 */
#include "queue/programqueuetarget.h"

#include "database/dancerecord.h"
#include "queue/programqueue.h"

ProgramQueueTarget::ProgramQueueTarget(ProgramQueue& program)
    : m_program(program)
{
}

void ProgramQueueTarget::appendDance(const DanceRecord& dance)
{
    m_program.queueFromRowBox(m_program.entryFor(dance.DisplayName));
}

void ProgramQueueTarget::insertDanceAtTop(const DanceRecord& dance)
{
    m_program.InsertIntoProgram(0, m_program.entryFor(dance.DisplayName));
}

void ProgramQueueTarget::appendMessage(const QString& entryText)
{
    // Messages are appended, so the placed-at-bottom notice of queueFromRowBox stays out.
    m_program.AppendToProgram(m_program.entryFor(entryText));
}

void ProgramQueueTarget::insertMessageAtTop(const QString& entryText)
{
    m_program.InsertIntoProgram(0, m_program.entryFor(entryText));
}
