#pragma once

#include "queue/droptable.h"

#include <QString>

#include <functional>

class Holder;
class Notices;
class ProgramQueue;

// The edits that touch both lists: moves between the Program and the Holder,
// the Delete and Esc keys, and the strike-through of a dance that starts
// playing. UI thread only; the lists and the notices must outlive it.
class QueueEditor {
public:
    // What drops onto targets of other parts do; an unset hook does nothing.
    struct DropHooks {
        std::function<void(const QString& name)> addToFavorites;
        std::function<void(const QString& name)> playNow;
        std::function<void(const QString& name)> playVideo;
        std::function<void(int playlistRow)> removeFromPlaylist;
        std::function<void(const Drag& drag, int playlistRow)> dropOnPlaylist;
    };

    QueueEditor(ProgramQueue& program, Holder& holder, Notices& notices);

    // Program row → Holder view row: the Holder's room is checked first
    // ("Sorry the Holder is full", the Program keeps the entry); then
    // InsertIntoHolder and move_up_queue of the Program row.
    bool programToHolder(int programRow, int holderRow);
    // Holder view row → Program row: InsertIntoProgram, and only when the
    // Program took it, RemoveFromHolder of that entry.
    bool holderToProgram(int holderRow, int programRow);

    void setDropHooks(DropHooks hooks) { m_hooks = std::move(hooks); }
    // Performs a drop as decideDrop() decides it and returns the decision.
    DropDecision drop(const Drag& drag, DropTarget target, int targetRow);

    // Delete: under the wait notice, the marked Program rows go, then the
    // marked Holder entries, then the Program refills from the overflow.
    // The queue files are not written (the next write catches up).
    void deleteMarked();
    // Esc: unmarks every row of both lists.
    void unmarkAll();
    // A dance started playing and its record is crossed out: with Duplicate
    // Warning on, every Program and Holder row showing it is struck through.
    void danceStartedPlaying(const QString& name);

private:
    ProgramQueue& m_program;
    Holder& m_holder;
    Notices& m_notices;
    DropHooks m_hooks;
};
