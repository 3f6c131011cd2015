#pragma once

#include "queue/programentry.h"
#include "queue/queuecontext.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// The Holder: an ordered list of at most 228 parked entries, nothing is
// played from it. The view shows 29 rows from the scroll position p (row i
// shows entry p + i); row 0 shows the more marker while p > 0 and row 28
// while entries exist beyond it. A marker row cannot be dragged, marked or
// deleted.
//
// UI thread only. changed() follows every change of the entries, their marks
// or the scroll position; saveDue() follows InsertIntoHolder, moveWithinHolder
// and RemoveFromHolder (the drops after which the queue files are written).
class Holder : public QObject {
    Q_OBJECT
public:
    static constexpr int Capacity = 228;
    static constexpr int RowCount = 29;
    static constexpr int LastRow = 28;

    static QString moreMarker();
    static QString fullMessage();
    static QString clearQuestion();

    // `context` is copied; its references must outlive the Holder.
    explicit Holder(QueueContext context, QObject* parent = nullptr);

    // --- State -----------------------------------------------------------------
    const std::vector<ProgramEntry>& entries() const { return m_entries; }
    int holderSize() const { return static_cast<int>(m_entries.size()); }
    bool isFull() const { return holderSize() >= Capacity; }
    QStringList texts() const;

    // The scroll position p and its range 0..maxScroll(); the maximum is the
    // larger of 30 and holderSize - 4.
    int scrollPosition() const { return m_scroll; }
    int maxScroll() const;
    // Scrolls (clamped to the range). When row 0 has just become the more
    // marker while row 3 is empty, p moves back by one.
    void setScrollPosition(int p);

    // What view row `r` (0..28) shows.
    bool rowShowsMarker(int r) const;
    // The entry shown in view row `r`: nullptr for a marker row or an empty row.
    const ProgramEntry* entryAtRow(int r) const;
    // The list position view row `r` stands for (p + r); -1 out of range.
    int positionOfRow(int r) const;
    // The text a view row shows: the entry's text, the marker, or empty.
    QString rowText(int r) const;

    // --- Operations ----------------------------------------------------------------
    // Inserts an unmarked entry before view row `row`: a full Holder shows
    // "Sorry the Holder is full" and refuses (checked before anything else);
    // row 0 showing the marker means row 1; past the end the entry lands
    // after the last entry. Returns whether it was added.
    bool InsertIntoHolder(int row, const ProgramEntry& entry);
    // Appends an unmarked entry after the last one, wherever the view is
    // scrolled (music files dropped on the Holder become dances there): a full
    // Holder shows "Sorry the Holder is full" and refuses.
    bool AppendToHolder(const ProgramEntry& entry);
    // Removes the entry at list `position`; later entries move up.
    void RemoveFromHolder(int position);
    // Moves the entry of view row `fromRow` to view row `toRow`, keeping its
    // marked and struck state. Marker and empty rows do not move.
    bool moveWithinHolder(int fromRow, int toRow);
    // Asks "Are you sure you want to clear the holder?"; Yes empties the list
    // and scrolls to the top. Returns true when cleared.
    bool ClearHolder();
    // Empties the list without a question (before a restore).
    void clearAll();

    // --- Marking and the keys ---------------------------------------------------------
    // Right click on view row `r`: toggles the mark of the entry shown; a marker
    // row unmarks the entry under it. With `shift`, marking while exactly one
    // other entry is marked marks every entry between the two.
    void toggleMark(int r, bool shift);
    bool anyMarked() const;
    void unmarkAll();
    // The Holder's part of the Delete key.
    void removeMarked();
    // With Duplicate Warning on, strikes every entry named `name`.
    void strikeName(const QString& name);
    // A dance was renamed: every entry down to the first blank one that reads
    // `from` reads `to`, keeping its colour, mark and strike. One changed() at most.
    void renameEntries(const QString& from, const QString& to);

    // --- Restoring from the holder file ---------------------------------------------------
    // Appends an entry with its dance's Selector colour, or the type-1
    // colour for a name that is not in the database. Ignored when full.
    void restoreEntry(const QString& text);

Q_SIGNALS:
    void changed();
    void saveDue();

private:
    void finishChange(bool save);
    bool strikeFor(const QString& text) const;

    QueueContext m_context;
    std::vector<ProgramEntry> m_entries;
    int m_scroll = 0;
};
