/*
 * Adapts the Program, its editor and its files to the interface the sequencer works with, holding
 * no rows itself. Reads and moves go to the Program, an explicit save to the files and a
 * strike-through to the editor.
 */
#include "playback/programsequencerqueue.h"

#include "queue/programqueue.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"

ProgramSequencerQueue::ProgramSequencerQueue(ProgramQueue& program, QueueEditor& editor, QueueFiles& files)
    : m_program(program)
    , m_editor(editor)
    , m_files(files)
{
}

int ProgramSequencerQueue::visibleRowCount() const
{
    return ProgramQueue::RowCount;
}

QString ProgramSequencerQueue::row(int index) const
{
    const ProgramEntry& entry = m_program.row(index);
    // Blank rows come back as an empty string, so callers can test isEmpty() alone.
    return entry.isBlank() ? QString() : entry.text;
}

int ProgramSequencerQueue::overflowCount() const
{
    return static_cast<int>(m_program.overflow().size());
}

QString ProgramSequencerQueue::overflowRow(int index) const
{
    // Overflow rows count from 0 again. An index out of range gives an empty string here, while
    // row() passes its index on unchecked.
    if (index < 0 || index >= overflowCount())
        return QString();
    return m_program.overflow()[static_cast<size_t>(index)].text;
}

void ProgramSequencerQueue::move_up_queue(int from)
{
    m_program.move_up_queue(from); // its save request reaches the files
}

void ProgramSequencerQueue::insertTopRow(const QString& text)
{
    m_program.insertTopRow(text);
}

void ProgramSequencerQueue::SaveQueueFiles()
{
    m_files.SaveQueueFiles();
}

void ProgramSequencerQueue::strikeThrough(const QString& displayName)
{
    m_editor.danceStartedPlaying(displayName);
}
