#pragma once

#include "database/dancerecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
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

    DanceTable() = default;
    // A copy starts with an empty name index of its own.
    DanceTable(const DanceTable& other)
        : m_records(other.m_records)
    {
    }
    DanceTable& operator=(const DanceTable& other)
    {
        if (this != &other) {
            m_records = other.m_records;
            m_names.reset();
        }
        return *this;
    }
    DanceTable(DanceTable&& other) noexcept
        : m_records(std::move(other.m_records))
    {
    }
    DanceTable& operator=(DanceTable&& other) noexcept
    {
        m_records = std::move(other.m_records);
        m_names.reset();
        return *this;
    }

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
    // The same sort with the records' sort keys made beforehand
    // (NameCollation::key of each DisplayName, in table order), so a long
    // operation can make them a few at a time.
    void sortByKeys(const std::vector<QByteArray>& keys);

private:
    // Display name -> index, consulted before the scan. Records change
    // through references the table hands out, so an entry is only a hint:
    // it counts when the record there still has that name, and the scan
    // that follows a miss brings the index up to date.
    struct NameIndex {
        std::mutex mutex;
        QHash<QString, int> first;
        bool built = false;
    };
    int scanForName(const QString& text) const;

    std::vector<DanceRecord> m_records;
    mutable std::unique_ptr<NameIndex> m_names;
};
