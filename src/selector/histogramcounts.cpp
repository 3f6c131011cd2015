/*
 * Sorts dances into bars by type, energy, complexity and year, and works out how high a bar is
 * drawn. queued looks up the Program rows in the table and hands the records found to add, which
 * raises at most one bar per group. The Bar values double as array indexes, so the three bars of a
 * group must stay adjacent and in group order.
 */
#include "selector/histogramcounts.h"

#include "database/dancetable.h"
#include "database/entrykind.h"

#include <algorithm>
#include <cmath>

void HistogramCounts::add(const DanceRecord& dance, AgeRule rule)
{
    auto bump = [this](Bar bar) {
        ++bars[static_cast<std::size_t>(bar)];
    };
    if (dance.Type == 1)
        bump(TypeOne);
    else if (dance.Type == 2)
        bump(TypeTwo);
    else if (dance.Type > 2)
        bump(TypeOther);

    // Five energy values share three bars: 4 counts as slow and 5 as fast.
    if (dance.Energy == 1 || dance.Energy == 4)
        bump(Slow);
    else if (dance.Energy == 2)
        bump(MediumEnergy);
    else if (dance.Energy == 3 || dance.Energy == 5)
        bump(Fast);

    if (dance.Complexity == 1)
        bump(Easy);
    else if (dance.Complexity == 2)
        bump(MediumComplexity);
    else if (dance.Complexity == 3)
        bump(Hard);

    // Tested from the newest down: 1985 is Mid. Year 1 adds nothing under Queued but is Old under
    // Played.
    const int year = dance.Year;
    if (year >= 1994)
        bump(New);
    else if (year >= 1980)
        bump(Mid);
    else if (rule == AgeRule::Played || year >= 2)
        bump(Old);
}

HistogramCounts& HistogramCounts::operator+=(const HistogramCounts& other)
{
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i] += other.bars[i];
    return *this;
}

int HistogramCounts::groupMaximum(int bar) const
{
    if (bar < 0 || bar >= BarCount)
        return 0;
    // Integer division finds the start of the group: bar 7 gives 7 / 3 * 3 = 6, so bars 6 to 8 are
    // compared.
    const auto first = bars.begin() + (bar / BarsPerGroup) * BarsPerGroup;
    return *std::max_element(first, first + BarsPerGroup);
}

HistogramCounts HistogramCounts::queued(const QStringList& programRows, const DanceTable& table)
{
    HistogramCounts counts;
    // The limit counts rows before any are passed over, so empty rows use it up too.
    const qsizetype rows = std::min<qsizetype>(programRows.size(), VisibleProgramRows);
    for (qsizetype i = 0; i < rows; ++i) {
        const QString& entry = programRows.at(i);
        if (!Entry::namesDance(Entry::kindOf(entry)))
            continue;
        const int index = table.FindDanceByName(entry);
        if (index < table.count())
            counts.add(table[index], AgeRule::Queued);
    }
    return counts;
}

int HistogramCounts::barHeight(int count, int groupMaximum, int fullHeight)
{
    if (count <= 0 || groupMaximum <= 0 || fullHeight <= 0)
        return 0;
    // At least a sliver: a count that is not 0 always shows.
    const double height = static_cast<double>(fullHeight) * std::min(count, groupMaximum) / groupMaximum;
    // A count of 1 against 300 at height 100 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(height)));
}
