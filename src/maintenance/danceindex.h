#pragma once

#include "database/dancerecord.h"

#include <QHash>
#include <QString>

#include <span>
#include <vector>

// Lookups that the duplicate rules make for every file of a group or import
// run, answered without a pass over the table: dances by stored path and by
// file name (both ignoring letter case), and whether a display name is taken
// (exact, letter case counts).
//
// The index keeps its own copies of the records it was built from (cheap: the
// texts are shared), so nothing it is asked changes a table record, and it
// stays valid while the table is reloaded or reallocated. Its record numbers
// are the table's indexes at build time, followed by the records add()ed in
// the order they were added; a run appends its new dances in that same order.
// Rebuild it after the table is reloaded (the loader may renumber tags).
//
// Thread: any one thread at a time; it owns no shared state.
class DanceIndex {
public:
    DanceIndex() = default;
    explicit DanceIndex(std::span<const DanceRecord> table);

    // A dance appended by a run: it becomes record number count() - 1 and is
    // seen by every lookup from now on.
    void add(const DanceRecord& record);

    int count() const { return static_cast<int>(m_records.size()); }
    const DanceRecord& record(int number) const { return m_records[static_cast<size_t>(number)]; }

    // Record numbers in table order; empty when none.
    const std::vector<int>& withFileName(const QString& fileName) const;
    const std::vector<int>& withPath(const QString& folder, const QString& fileName) const;
    // True when some record's DisplayName is exactly `displayName`.
    bool holdsName(const QString& displayName) const { return m_names.contains(displayName); }

    // The key of record `number`'s path (see pathKey below).
    const QString& pathKeyOf(int number) const { return m_pathKeys[static_cast<size_t>(number)]; }

    // The stored path `folder` & "\" & `fileName` in one letter case, with one
    // trailing backslash of the folder left out: the form in which two paths
    // are compared ignoring letter case.
    static QString pathKey(const QString& folder, const QString& fileName);
    // A text in the letter case used for keys.
    static QString caseKey(const QString& text) { return text.toCaseFolded(); }

private:
    std::vector<DanceRecord> m_records;
    std::vector<QString> m_pathKeys;
    QHash<QString, std::vector<int>> m_byPath;
    QHash<QString, std::vector<int>> m_byFileName;
    QHash<QString, int> m_names; // display name -> number of records carrying it
};
