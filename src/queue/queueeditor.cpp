/*
 * Carries out edits that span the Program and the Holder. A drop is first turned into a decision,
 * and the switch then sends it to one list, to one of the two transfer methods or to a hook. A
 * transfer copies the entry, inserts it in the receiving list and removes it from the source only
 * after the insert succeeded, so a refusal loses nothing.
 */
#include "queue/queueeditor.h"

#include "platform/notices.h"
#include "queue/holder.h"
#include "queue/programqueue.h"

QueueEditor::QueueEditor(ProgramQueue& program, Holder& holder, Notices& notices)
    : m_program(program)
    , m_holder(holder)
    , m_notices(notices)
{
}

bool QueueEditor::programToHolder(int programRow, int holderRow)
{
    if (!m_program.isOccupied(programRow))
        return false;
    ProgramEntry moving = m_program.row(programRow);
    if (!m_holder.InsertIntoHolder(holderRow, moving))
        return false;
    m_program.move_up_queue(programRow);
    return true;
}

bool QueueEditor::holderToProgram(int holderRow, int programRow)
{
    const ProgramEntry* entry = m_holder.entryAtRow(holderRow);
    if (!entry)
        return false;
    // RemoveFromHolder counts by position, not by view row, so the row is translated here, before
    // the Program changes and its signals run.
    const int position = m_holder.positionOfRow(holderRow);
    const ProgramEntry moving = *entry;
    if (!m_program.InsertIntoProgram(programRow, moving))
        return false;
    m_holder.RemoveFromHolder(position);
    return true;
}

DropDecision QueueEditor::drop(const Drag& drag, DropTarget target, int targetRow)
{
    // drag.row counts rows of the drag's own source, so the Holder is asked about it only when the
    // drag began there.
    const bool marker = drag.source == DragSource::Holder && m_holder.rowShowsMarker(drag.row);
    const DropDecision decision = decideDrop(drag, target, targetRow, marker);
    // Serves the plain inserts and teaching; transfers between the lists use drag.row and read the
    // entry from its list.
    const ProgramEntry entry(drag.text, drag.colour);
    // Calling an empty std::function throws, so an unset hook is skipped.
    const auto call = [](const auto& hook, auto&&... args) {
        if (hook)
            hook(std::forward<decltype(args)>(args)...);
    };
    switch (decision.action) {
    case DropAction::Nothing:
        break;
    case DropAction::InsertIntoProgram:
        m_program.InsertIntoProgram(decision.targetRow, entry);
        break;
    case DropAction::MoveWithinProgram:
        m_program.MoveWithinProgram(drag.row, decision.targetRow);
        break;
    case DropAction::HolderToProgram:
        holderToProgram(drag.row, decision.targetRow);
        break;
    case DropAction::InsertIntoHolder:
        m_holder.InsertIntoHolder(decision.targetRow, entry);
        break;
    case DropAction::ProgramToHolder:
        programToHolder(drag.row, decision.targetRow);
        break;
    case DropAction::MoveWithinHolder:
        m_holder.moveWithinHolder(drag.row, decision.targetRow);
        break;
    case DropAction::Unprogram:
        m_program.move_up_queue(drag.row);
        break;
    case DropAction::RemoveFromHolder:
        if (m_holder.entryAtRow(drag.row))
            m_holder.RemoveFromHolder(m_holder.positionOfRow(drag.row));
        break;
    case DropAction::RemoveFromPlaylist:
        call(m_hooks.removeFromPlaylist, drag.row);
        break;
    case DropAction::QueueForTeaching:
        // Only a Program drag passes its row; a row number from another source would take out an
        // unrelated Program entry.
        m_program.QueueForTeaching(entry,
                                   drag.source == DragSource::Program ? std::optional<int>(drag.row) : std::nullopt);
        break;
    case DropAction::AddToFavorites:
        call(m_hooks.addToFavorites, drag.text);
        break;
    case DropAction::PlayNow:
        call(m_hooks.playNow, drag.text);
        break;
    case DropAction::PlayVideo:
        call(m_hooks.playVideo, drag.text);
        break;
    case DropAction::DropOnPlaylist:
        call(m_hooks.dropOnPlaylist, drag, decision.targetRow);
        break;
    }
    // Tells what was decided, not whether it worked: a list may still have refused the entry.
    return decision;
}

void QueueEditor::deleteMarked()
{
    m_notices.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
    m_program.removeMarkedRows();
    m_holder.removeMarked();
    // Refilling stops once row 28 is occupied, so it must follow the removal: 29 rows with 3
    // marked leave 26, and up to 3 overflow entries move in.
    m_program.refillRows();
    m_notices.noticeOff();
}

void QueueEditor::unmarkAll()
{
    m_program.unmarkAll();
    m_holder.unmarkAll();
}

void QueueEditor::danceStartedPlaying(const QString& name)
{
    m_program.strikeName(name);
    m_holder.strikeName(name);
}
