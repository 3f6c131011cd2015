#pragma once

#include "database/dancerecord.h"

#include <QString>

#include <vector>

// Base name and tag number of a display name ("Hora#05" -> "Hora", 5).
struct TagSplit {
    QString base;
    int number = 0;
};
TagSplit splitTag(const QString& name);
// base & "#" & two digits below 100, else base & "#99#" & two digits of (n - 98).
QString withTag(const QString& base, int number);

// The dance table of the open database: records 0..count()-1, kept in
// ascending DisplayName order by the name collation. At most MaxDances records.
class DanceTable {
public:
    static constexpr int MaxDances = 32667;

    int count() const { return static_cast<int>(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    DanceRecord& operator[](int index) { return m_records[static_cast<size_t>(index)]; }
    const DanceRecord& operator[](int index) const { return m_records[static_cast<size_t>(index)]; }
    std::vector<DanceRecord>& records() { return m_records; }
    const std::vector<DanceRecord>& records() const { return m_records; }

    void clear() { m_records.clear(); }
    // Room for `capacity` records (count + N + 100 after a load).
    void reserve(int capacity);
    int capacity() const { return static_cast<int>(m_records.capacity()); }
    void append(DanceRecord record) { m_records.push_back(std::move(record)); }

    // The first index whose DisplayName equals `text` exactly; with `prefix`,
    // also one whose DisplayName's first len(text) characters, upper-cased,
    // equal `text` (the caller passes upper-case text). count() + 1 when absent.
    int FindDanceByName(const QString& text, bool prefix = false) const;
    bool contains(const QString& name) const { return FindDanceByName(name) < count(); }

    // Where `name` belongs in name order (after equal names).
    int insertionIndex(const QString& name) const;
    // Moves the record at `from` to `to`, shifting the records between by one.
    void move(int from, int to);
    // Sorts by the name collation; records with equal names keep their order.
    void sortByName();

private:
    std::vector<DanceRecord> m_records;
};
