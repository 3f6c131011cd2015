/*
 * Decides what a drag and drop does and where the insertion line is drawn, without touching any
 * list. decideDrop first rejects drags that carry nothing, then picks by target; for rows and
 * trash cans a helper goes on to pick by the drag's source. The answer is a DropDecision for the
 * caller to carry out, and a default one means Nothing.
 */
#include "queue/droptable.h"

#include "queue/programentry.h"

namespace {

// A drop on Program row `row`, also used by the header and the two buttons.
DropDecision onProgramRow(const Drag& drag, int row)
{
    switch (drag.source) {
    case DragSource::Selector:
    case DragSource::Tabular:
        return {DropAction::InsertIntoProgram, row};
    case DragSource::Program:
        return {DropAction::MoveWithinProgram, row};
    case DragSource::Holder:
        return {DropAction::HolderToProgram, row};
    case DragSource::Playlist:
        break;
    }
    return {};
}

DropDecision onHolderRow(const Drag& drag, int row)
{
    switch (drag.source) {
    case DragSource::Selector:
    case DragSource::Tabular:
        return {DropAction::InsertIntoHolder, row};
    case DragSource::Program:
        return {DropAction::ProgramToHolder, row};
    case DragSource::Holder:
        return {DropAction::MoveWithinHolder, row};
    case DragSource::Playlist:
        break;
    }
    return {};
}

// The Selector rows, the hover line and the trash cans take entries back.
DropDecision onTrash(const Drag& drag)
{
    // Removal acts on the place the entry came from, so targetRow carries the source row here, not
    // the row under the mouse.
    switch (drag.source) {
    case DragSource::Program:
        return {DropAction::Unprogram, drag.row};
    case DragSource::Holder:
        return {DropAction::RemoveFromHolder, drag.row};
    case DragSource::Playlist:
        return {DropAction::RemoveFromPlaylist, drag.row};
    case DragSource::Selector:
    case DragSource::Tabular:
        break;
    }
    return {};
}

} // namespace

DropDecision decideDrop(const Drag& drag, DropTarget target, int targetRow, bool sourceIsMarker)
{
    const Entry::Kind kind = Entry::kindOf(drag.text);
    // Checked before the target, so a marker or blank row does nothing even over a trash can.
    if (sourceIsMarker || kind == Entry::Kind::Empty)
        return {};
    const bool dance = Entry::namesDance(kind);
    switch (target) {
    case DropTarget::ProgramRow:
        return onProgramRow(drag, targetRow);
    case DropTarget::ProgramHeader:
    case DropTarget::TeaserButton:
    case DropTarget::TeachingStopButton:
        // These controls have no row of their own, so the drop goes to the top row whatever
        // targetRow says.
        return onProgramRow(drag, 0);
    case DropTarget::HolderRow:
        return onHolderRow(drag, targetRow);
    case DropTarget::SelectorRow:
    case DropTarget::HoverLine:
    case DropTarget::TrashCan:
        return onTrash(drag);
    case DropTarget::TeachingTarget:
        if (Entry::isSpecial(kind))
            return {};
        return {DropAction::QueueForTeaching, 0};
    case DropTarget::Favorites:
        if (!dance || drag.source == DragSource::Playlist)
            return {};
        return {DropAction::AddToFavorites, 0};
    case DropTarget::NowPlaying:
        return dance ? DropDecision{DropAction::PlayNow, 0} : DropDecision{};
    case DropTarget::VideoTarget:
        return dance ? DropDecision{DropAction::PlayVideo, 0} : DropDecision{};
    case DropTarget::PlaylistRows:
        return {DropAction::DropOnPlaylist, targetRow};
    case DropTarget::HolderHeader:
    case DropTarget::Background:
        break;
    }
    return {};
}

InsertionLine insertionLine(int hoverRow, int occupiedRows, std::optional<int> sameListSourceRow, bool hidden)
{
    InsertionLine line;
    if (hidden || hoverRow < 0)
        return line;
    line.shown = true;
    if (hoverRow < occupiedRows) {
        line.row = hoverRow;
        // Dragging row 2 over row 5 moves rows 3 to 5 up and lands after the old row 5, hence the
        // bottom edge. Dragging row 5 over row 2 lands before it, on the top edge.
        line.bottomEdge = sameListSourceRow && *sameListSourceRow < hoverRow;
    } else {
        // Below the last entry the line marks the first free row: with 4 occupied rows, hovering
        // row 10 gives row 4.
        line.row = occupiedRows;
    }
    line.thickness = hoverRow == 0 ? 3 : 2;
    return line;
}
