#pragma once

#include "playback/sequencerqueue.h"

#include <functional>

class ProgramQueue;
class Session;

// The Program as the sequencer reaches it. `saveFiles` writes queue.txt and
// holder.txt; it is not called while the session is resuming (queue.txt is
// read back only after the replay). The Program's own saveDue() signal,
// which follows move_up_queue, must be wired the same way by the caller.
class SequencerProgram final : public SequencerQueue {
public:
    SequencerProgram(ProgramQueue& program, const Session& session, std::function<void()> saveFiles);

    int visibleRowCount() const override;
    QString row(int index) const override;
    int overflowCount() const override;
    QString overflowRow(int index) const override;
    void move_up_queue(int from) override;
    void insertTopRow(const QString& text) override;
    void saveQueueFiles() override;
    void strikeThrough(const QString& displayName) override;

private:
    ProgramQueue& m_program;
    const Session& m_session;
    std::function<void()> m_saveFiles;
};
