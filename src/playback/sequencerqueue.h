#pragma once

#include <QString>

// The Program as the sequencer uses it: read the rows, take the top row off,
// put a row back on top, and save the queue files. The Program model adapts
// itself to it (the lead wires it in the composition root); tests use a plain
// list. Called on the UI thread only.
//
// Rows are the visible rows 0 .. visibleRowCount()-1, an empty text for an
// empty row; the overflow continues behind them.
class SequencerQueue {
public:
    virtual ~SequencerQueue() = default;

    virtual int visibleRowCount() const = 0;
    virtual QString row(int index) const = 0; // "" beyond the rows or for an empty row
    virtual int overflowCount() const = 0;
    virtual QString overflowRow(int index) const = 0;

    // Removes row `from` and moves the rows behind it up, refilling the last
    // visible row from the overflow; refreshes the Dance Hall Display and saves
    // the queue files, as the Program always does after this step, except
    // while the session is resuming: queue.txt is read back only after the
    // replay, so it must not be overwritten before.
    virtual void move_up_queue(int from) = 0;
    // Inserts an empty row at the top (the last visible row goes to the head of
    // the overflow) and gives it `text`, coloured by its dance.
    virtual void insertTopRow(const QString& text) = 0;
    // Writes the queue and holder files.
    virtual void SaveQueueFiles() = 0;
    // The dance was played this evening and "Duplicate Warning" is on: its
    // rows in the Program and the Holder are struck through.
    virtual void strikeThrough(const QString& displayName) = 0;
};
