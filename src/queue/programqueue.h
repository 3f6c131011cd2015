#pragma once

#include "queue/programentry.h"
#include "queue/queuecontext.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

struct DanceRecord;

// The Program: the evening's queue, played from the top. 29 visible rows
// (0..28, occupied rows always contiguous from row 0; row 0 plays next) and
// an overflow of at most 200 further entries that follow row 28 in play
// order; the overflow is non-empty only while row 28 is occupied.
//
// Every operation keeps the row rules: a "SHOW:" message never follows a
// "STOP" (the two are swapped, with a notice), a "SHOW:" row has the type-2
// colour, a row ending in five blanks and a dot is removed, and a dance row
// whose text changed is struck through when its dance is crossed out and
// Duplicate Warning is on.
//
// UI thread only. changed() follows every change of rows or overflow;
// saveDue() follows the operations after which the queue files are written
// (InsertIntoProgram, MoveWithinProgram, move_up_queue, QueueForTeaching).
// Appending, clearing, the Delete key and up_em_overflow change the lists
// without asking for a write.
class ProgramQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int RowCount = 29;
    static constexpr int LastRow = 28;
    static constexpr int MaxOverflow = 200;
    static constexpr int Capacity = RowCount + MaxOverflow; // 229

    static QString fullMessage();
    static QString clearQuestion();
    // The notice for a name that is not in the open database.
    static QString notInDatabaseNotice(const QString& text);
    static QString showAfterStopNotice();
    static QString placedAtBottomNotice();

    // `context` is copied; its references must outlive the queue.
    explicit ProgramQueue(QueueContext context, QObject* parent = nullptr);

    // --- State -------------------------------------------------------------
    // Row `r` (0..28); a blank entry for a row out of range.
    const ProgramEntry& row(int r) const;
    const std::array<ProgramEntry, RowCount>& rows() const { return m_rows; }
    // Overflow entries carry text and colour only (never marked or struck).
    const std::vector<ProgramEntry>& overflow() const { return m_overflow; }
    bool isOccupied(int r) const;
    // Occupied rows (they are rows 0..occupiedRows()-1).
    int occupiedRows() const;
    // Entries in the whole Program: occupied rows plus overflow (at most 229).
    int count() const;
    bool isEmpty() const { return count() == 0; }
    // Every entry's text in play order: the rows, then the overflow.
    QStringList texts() const;

    // A new entry for `text` with the colour its kind is given when created:
    // a dance its Selector colour (none when the name is not in the
    // database), "STOP" and "SHOW:" messages the type-2 colour, "TEASER" and
    // "ANNOUNCEMENTS" none.
    ProgramEntry entryFor(const QString& text) const;
    // The colour a dance named `text` gets, as in the Selector; NoColour
    // when the database has no such dance.
    int danceColour(const QString& text) const;
    // Whether the name check lets `text` into the Program: a DisplayName of
    // the open database, a special entry or a blank text.
    bool passesNameCheck(const QString& text) const;

    // --- Operations ----------------------------------------------------------
    // Appends after the last occupied row; with all 29 rows occupied the
    // entry in row 28 moves to the front of the overflow and the new entry
    // takes row 28. A full Program (229) shows the 229 message and refuses.
    // A blank entry is ignored. Returns whether the entry was added.
    bool AppendToProgram(const ProgramEntry& entry);
    // Inserts an unmarked entry at `row` (clamped to 0..28): name check (a
    // notice and no change for an unknown name), 229 check (message), row 28
    // to the front of the overflow, rows below move down, then the entry
    // falls up to just after the last occupied row. A blank entry is ignored.
    bool InsertIntoProgram(int row, const ProgramEntry& entry);
    // A left press on a Selector row box (and Enter in the search box): the
    // entry is inserted at row 28; when row 28 is then occupied the notice
    // says so and hides itself after 6 s.
    bool queueFromRowBox(const ProgramEntry& entry);
    // Moves the entry of row `from` to row `to`, closing up the rows between;
    // it keeps its marked state and falls up. The name check applies.
    bool MoveWithinProgram(int from, int to);
    // Removes row `starting_at`: the rows after it move up and row 28 is
    // refilled from the overflow. The sequencer takes row 0 with it.
    void move_up_queue(int starting_at);
    // Moves the first overflow entry into the rows (specials as freshly
    // appended ones, dances in the first empty row with their stored or
    // computed colour). Does nothing while row 28 is occupied.
    void RefillFromOverflow();
    // The player's Prev: a new row 0 above the others (row 28 goes to the
    // front of the overflow) showing `text` in its dance's colour. No name or
    // capacity check: the entry was in the Program a moment ago, and a
    // Program filled to 229 meanwhile keeps it too (the overflow then holds 201).
    void insertTopRow(const QString& text);
    // Removes overflow entry `from_where`.
    void up_em_overflow(int from_where);
    // Asks "Are you sure you want to clear the program list?"; Yes empties
    // the rows and the overflow. Returns true when cleared.
    bool ClearProgram();
    // Queues a dance for teaching: the entries of rows 28 and 27 go to the
    // front of the overflow, "STOP" is appended and the dance inserted right
    // after it; its LastTaught becomes today. With `fromRow`, the dance came
    // from that Program row and leaves it. Special and blank entries are
    // ignored; an unknown name gets the name-check notice; when the Program
    // has no room for both entries the 229 message is shown. Nothing changes
    // when refused.
    bool QueueForTeaching(const ProgramEntry& dance, std::optional<int> fromRow = std::nullopt);

    // --- Marking and the keys ---------------------------------------------------
    // Right click on row `r`: toggles its mark; marking with `shift` while
    // exactly one other row is marked marks every row between the two.
    void toggleMark(int r, bool shift);
    bool isMarked(int r) const { return row(r).marked; }
    bool anyMarked() const;
    // Esc.
    void unmarkAll();
    // The Program's part of Delete: removes every marked row (rows below move
    // up) without refilling; refillRows() finishes the key's work.
    void removeMarkedRows();
    // Refills from the overflow until row 28 is occupied or the overflow is empty.
    void refillRows();

    // A dance named `name` started playing: with Duplicate Warning on, every
    // row showing it is struck through (the caller sets its CrossedOut).
    void strikeName(const QString& name);

    // A dance was renamed: every row from the first down to the first blank
    // row, and every overflow entry down to the first blank one, that reads
    // `from` reads `to`, keeping its colour and mark. One changed() at most.
    void renameEntries(const QString& from, const QString& to);

    // --- Restoring from the queue file ---------------------------------------------
    // Empties rows and overflow without a question (before a restore).
    void clearAll();
    // Sets row `r` (0..28) to `text` with the dance's Selector colour, running
    // the row rules as the row is set. Rows must be set in order from row 0.
    void restoreRow(int r, const QString& text);
    // Appends an overflow entry without colour (its colour is computed when
    // it enters the rows). Ignored when the overflow is full.
    void restoreOverflow(const QString& text);

Q_SIGNALS:
    void changed();
    void saveDue();

private:
    // Groups the steps of one operation: the rules run and the signals are
    // emitted once, when the outermost scope ends.
    class Scope {
    public:
        Scope(ProgramQueue& queue, bool save);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ProgramQueue& m_queue;
    };
    friend class Scope;

    void beginChange(bool save);
    void endChange();
    void applyRules();
    int lastOccupied() const;
    int fallUp(int r);
    void pushRowToOverflowFront(int r);
    void removeRow(int r);
    void appendUnchecked(const ProgramEntry& entry);
    void refuseName(const QString& text) const;
    bool strikeFor(const ProgramEntry& entry) const;
    const DanceRecord* record(const QString& text) const;

    QueueContext m_context;
    std::array<ProgramEntry, RowCount> m_rows;
    std::vector<ProgramEntry> m_overflow;
    std::array<ProgramEntry, RowCount> m_rowsBefore;
    std::vector<ProgramEntry> m_overflowBefore;
    int m_depth = 0;
    bool m_saveDue = false;
};
