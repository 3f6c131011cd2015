#pragma once

#include "database/dancerecord.h"
#include "database/databasefiles.h"

#include <QString>

#include <cstdint>
#include <vector>

class DanceTable;

// Builds a dance database that looks like a real one: names made of syllables
// with accented letters, apostrophes and hyphens, runs of duplicates carrying
// tags (#01, #02), about 200 countries and 500 choreographers, comments with
// quotes, commas and apostrophes, dates with and without a time of day.
// The same seed gives the same database on every machine (the generator does
// not use the standard library's distributions, whose results vary).
class DanceGenerator {
public:
    static constexpr std::uint64_t DefaultSeed = 0x51A7F0C3D2E1B405ull;

    explicit DanceGenerator(std::uint64_t seed = DefaultSeed);

    // `count` records with distinct display names (distinct also under the name
    // collation), in name order, shaped so that the loader keeps every record
    // as it is: loading the written file gives these records back unchanged.
    std::vector<DanceRecord> generate(int count);

    static DanceTable toTable(const std::vector<DanceRecord>& records);

    // Writes the database file of `db` (dance_data_int.txt or
    // dance_data_isr.txt) into `directory`, as the player writes it.
    static bool writeDatabase(const QString& directory, const std::vector<DanceRecord>& records,
                              DatabaseId db = DatabaseId::International, QString* error = nullptr);

private:
    std::uint64_t next();
    // 0 <= result < n.
    int below(int n);
    // True with probability percent / 100.
    bool chance(int percent);
    // Low indexes more likely than high ones, as the few big countries and
    // busy choreographers are in a real database.
    int skewed(int n);
    template <typename T, std::size_t N> const T& pick(const T (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

    QString syllables(int count);
    QString word();
    QString danceName();
    QString comment(const QString& choreographer);
    QDateTime date(int percentNever, int percentWithTime);
    void makePeople();
    DanceRecord makeRecord(const QString& name, int duplicateNumber);

    std::uint64_t m_state;
    std::vector<QString> m_countries;
    std::vector<QString> m_choreographers;
};
