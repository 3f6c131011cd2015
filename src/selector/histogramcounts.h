#pragma once

#include <QStringList>

#include <array>

class DanceTable;
struct DanceRecord;

// The twelve bars of the Selector's histograms, in four groups of three:
// Type (type 1, type 2, other), Energy (slow, medium, fast), Complexity
// (easy, medium, hard) and Age (old, mid, new).
class HistogramCounts {
public:
    enum Bar { TypeOne, TypeTwo, TypeOther, Slow, MediumEnergy, Fast, Easy, MediumComplexity, Hard, Old, Mid, New };
    static constexpr int BarCount = 12;
    static constexpr int GroupCount = 4;
    static constexpr int BarsPerGroup = 3;
    // The Program rows the queued counts look at.
    static constexpr int VisibleProgramRows = 29;

    // The queued dances date a record by its Year from 2 on (Old is 2..1979);
    // the played tallies count every Year below 1980 as Old, unknown years too.
    enum class AgeRule { Queued, Played };

    std::array<int, BarCount> bars{};

    int operator[](Bar bar) const { return bars[static_cast<std::size_t>(bar)]; }
    // Adds 1 to every bar the dance falls into.
    void add(const DanceRecord& dance, AgeRule rule);
    HistogramCounts& operator+=(const HistogramCounts& other);
    // The largest count of the group (0 .. GroupCount - 1) the bar belongs to.
    int groupMaximum(int bar) const;

    // The counts of the queued dances: the first 29 of `programRows` that
    // name a dance (empty rows, special entries and CD tracks are passed
    // over); a row that names no dance of `table` adds nothing.
    static HistogramCounts queued(const QStringList& programRows, const DanceTable& table);
    // A bar's height in a group whose largest count is drawn `fullHeight`
    // high; 0 for a count of 0.
    static int barHeight(int count, int groupMaximum, int fullHeight);

    bool operator==(const HistogramCounts&) const = default;
};
