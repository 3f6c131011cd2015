#pragma once

#include "playback/sequencerqueue.h"

class ProgramQueue;
class QueueEditor;
class QueueFiles;

// The Program as the play sequencer sees it. Everything passed in must
// outlive this object. The composition root holds the queue files' writes
// while the session resumes (QueueFiles::setWritesHeld), so the replay's
// move_up_queue steps do not overwrite queue.txt before it is read.
class ProgramSequencerQueue final : public SequencerQueue {
public:
    ProgramSequencerQueue(ProgramQueue& program, QueueEditor& editor, QueueFiles& files);

    int visibleRowCount() const override;
    QString row(int index) const override;
    int overflowCount() const override;
    QString overflowRow(int index) const override;
    void move_up_queue(int from) override;
    void insertTopRow(const QString& text) override;
    void SaveQueueFiles() override;
    void strikeThrough(const QString& displayName) override;

private:
    ProgramQueue& m_program;
    QueueEditor& m_editor;
    QueueFiles& m_files;
};
