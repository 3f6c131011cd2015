#pragma once

#include <QString>

#include <optional>

// Where a drag starts. The names the drop targets test are kept in comments.
enum class DragSource {
    Selector, // "selector": a Selector row
    Program,  // "playlist": a Program row
    Holder,   // "Holder": a Holder view row
    Playlist, // "preplay": a row of "Create a Playlist"
    Tabular,  // "tabular": a row of the tabular view
};

// Where a drag ends.
enum class DropTarget {
    ProgramRow,
    HolderRow,
    ProgramHeader,      // the "Program" caption
    HolderHeader,       // the "Holder" caption
    TeaserButton,       // "Teaser"
    TeachingStopButton, // "Teaching stop"
    SelectorRow,
    HoverLine,      // any field of the hover line
    TrashCan,       // the grey or the pink trash can
    TeachingTarget, // "Drag dance here to queue for teaching"
    Favorites,      // the favorites picture, the "Repertoire" frame and boxes, the "Remove Favorites" list
    NowPlaying,     // the Now Playing text, "Stopped", and the captions "Now Playing:", "Played Earlier",
                    // "From:", "Selector" and "Playlist"
    VideoTarget,    // " Drag Dance Here to Play Video"
    PlaylistRows,   // the rows of "Create a Playlist"
    Background,     // the window background or any other control
};

// A drag: the source row's text, colour and row number, and its list.
struct Drag {
    DragSource source = DragSource::Selector;
    int row = 0; // Program row, Holder view row, or the row of the other lists
    QString text;
    int colour = -1;
};

// What a drop does, in the lists' own operations.
enum class DropAction {
    Nothing,
    InsertIntoProgram,  // InsertIntoProgram(targetRow, entry)
    MoveWithinProgram,  // MoveWithinProgram(drag.row, targetRow)
    HolderToProgram,    // InsertIntoProgram(targetRow, entry), then RemoveFromHolder of the entry
    InsertIntoHolder,   // InsertIntoHolder(targetRow, entry)
    ProgramToHolder,    // InsertIntoHolder(targetRow, entry), then move_up_queue(drag.row)
    MoveWithinHolder,   // from view row drag.row to view row targetRow
    Unprogram,          // move_up_queue(drag.row)
    RemoveFromHolder,   // RemoveFromHolder of the entry shown in drag.row
    RemoveFromPlaylist, // the playlist row leaves the playlist
    QueueForTeaching,   // QueueForTeaching(entry), from the Program: moved
    AddToFavorites,     // the dance joins the programmer's favorites
    PlayNow,            // the dance is played at once
    PlayVideo,          // the dance's video is played
    DropOnPlaylist,     // the playlist editor takes the drop
};

struct DropDecision {
    DropAction action = DropAction::Nothing;
    int targetRow = 0;
    bool operator==(const DropDecision&) const = default;
};

// Which operation a drop performs. Pure: the caller supplies whether the
// source row shows the Holder's more marker (a marker or blank row drops
// nothing anywhere).
DropDecision decideDrop(const Drag& drag, DropTarget target, int targetRow, bool sourceIsMarker = false);

// The insertion line drawn over a Program or Holder row while dragging.
struct InsertionLine {
    bool shown = false;
    int row = 0;             // the row whose edge carries the line
    bool bottomEdge = false; // on the bottom edge of `row` (a downward move in one list)
    int thickness = 2;       // 3 over row 0
    bool operator==(const InsertionLine&) const = default;
};

// `hoverRow`: the row under the mouse; `occupiedRows`: rows 0..n-1 are
// occupied; `sameListSourceRow`: the dragged row when it comes from this same
// list; `hidden`: the Holder hides the line while the marker is dragged or the
// mouse is over row 0 showing the marker.
InsertionLine insertionLine(int hoverRow, int occupiedRows, std::optional<int> sameListSourceRow, bool hidden = false);
