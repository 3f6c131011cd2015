#pragma once

#include "database/dancerecord.h"

#include <cstddef>
#include <iterator>
#include <vector>

// `dances_selected`: copies of the records that passed the last filter run or
// search, in table order (or a favorites list's order).
//
// The copies are kept per table record and renewed only when the record has
// changed since its copy was made (any field, compared by value, texts by
// identity), so that a run that finds most of the table does not copy it
// again: a copy costs a reference count per text, a check costs nothing of
// the kind. A copy shows the record as it was at the run that found it;
// changes to the table reach the list at the next run.
class FoundList {
public:
    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const DanceRecord& operator[](int i) const { return *m_rows[static_cast<size_t>(i)]; }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = DanceRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const DanceRecord*;
        using reference = const DanceRecord&;

        const_iterator() = default;
        explicit const_iterator(std::vector<DanceRecord*>::const_iterator it)
            : m_it(it)
        {
        }
        reference operator*() const { return **m_it; }
        pointer operator->() const { return *m_it; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        bool operator==(const const_iterator&) const = default;

    private:
        std::vector<DanceRecord*>::const_iterator m_it;
    };
    const_iterator begin() const { return const_iterator(m_rows.begin()); }
    const_iterator end() const { return const_iterator(m_rows.end()); }

    // --- Kept up by the Selector.
    // Room for a table of `count` records; empties the list when it changes.
    void setTableSize(int count);
    void clear() { m_rows.clear(); }
    // Appends the copy of table record `index` (0 <= index < table size),
    // renewed first when the record changed.
    void append(int index, const DanceRecord& record);
    // The copies of a dance in the list, to change in place.
    template <typename Change> bool changeEach(const QString& displayName, Change change)
    {
        bool any = false;
        for (DanceRecord* row : m_rows) {
            if (row->DisplayName == displayName)
                any = change(*row) || any;
        }
        return any;
    }

    // Every copy in the list, to change in place; `change` returns true when it changed one.
    template <typename Change> bool changeAll(Change change)
    {
        bool any = false;
        for (DanceRecord* row : m_rows)
            any = change(*row) || any;
        return any;
    }

    // True when `copy` shows `record` exactly, with texts that are still the
    // same strings.
    static bool isCopyOf(const DanceRecord& copy, const DanceRecord& record);

private:
    std::vector<DanceRecord> m_copies; // by table index
    std::vector<char> m_copied;
    std::vector<DanceRecord*> m_rows;
};
