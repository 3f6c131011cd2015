#include "database/dancetable.h"
#include "selector/histogramcounts.h"
#include "selector/histogrammodel.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

using Bar = HistogramCounts::Bar;
using Bars = std::array<int, HistogramCounts::BarCount>;

DanceRecord dance(const QString& name, int type, int energy, int complexity, int year)
{
    DanceRecord d;
    d.DisplayName = name;
    d.Type = static_cast<std::uint8_t>(type);
    d.Energy = static_cast<std::uint8_t>(energy);
    d.Complexity = static_cast<std::uint8_t>(complexity);
    d.Year = static_cast<std::int16_t>(year);
    return d;
}

HistogramCounts one(const DanceRecord& d, HistogramCounts::AgeRule rule)
{
    HistogramCounts counts;
    counts.add(d, rule);
    return counts;
}

TEST(HistogramCounts, EachDanceFallsIntoOneBarPerGroup)
{
    using Rule = HistogramCounts::AgeRule;
    struct Case {
        int type, energy, complexity, year;
        Rule rule;
        Bars bars; // type 1, 2, other | slow, med, fast | easy, med, hard | old, mid, new
    };
    const Case cases[] = {
        {1, 1, 1, 1979, Rule::Queued, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
        {2, 4, 2, 1980, Rule::Queued, {0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0}}, // Med-Slow counts as slow
        {3, 2, 3, 1993, Rule::Queued, {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
        {8, 3, 0, 1994, Rule::Queued, {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        {0, 5, 4, 2030, Rule::Queued, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}}, // Med-Fast counts as fast
        {1, 0, 0, 2, Rule::Queued, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        // Unknown years: queued dances count nowhere, played dances as old.
        {1, 0, 0, 1, Rule::Queued, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, 0, 0, 0, Rule::Queued, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, 0, 0, 0, Rule::Played, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {1, 0, 0, -5, Rule::Played, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {1, 0, 0, 1994, Rule::Played, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(one(dance(QStringLiteral("x"), c.type, c.energy, c.complexity, c.year), c.rule).bars, c.bars)
            << "type " << c.type << " energy " << c.energy << " complexity " << c.complexity << " year " << c.year;
}

TEST(HistogramCounts, QueuedCountsLookAtTheVisibleDanceRows)
{
    DanceTable table;
    table.append(dance(QStringLiteral("Alunelul"), 1, 3, 1, 1950));
    table.append(dance(QStringLiteral("Cacak"), 2, 2, 2, 1985));
    table.append(dance(QStringLiteral("CD Sampler"), 3, 1, 3, 2000)); // a dance, though its name starts with CD
    table.append(dance(QStringLiteral("Zemer Atik"), 1, 1, 1, 1960));

    QStringList rows = {QStringLiteral("Alunelul"),     QString(),
                        QStringLiteral("TEASER"),       QStringLiteral("Cacak"),
                        QStringLiteral("STOP"),         QStringLiteral("ANNOUNCEMENTS"),
                        QStringLiteral("SHOW:Break"),   QStringLiteral("cd track 3"),
                        QStringLiteral("CD Sampler"),   // counted: only "cd track" names a CD entry
                        QStringLiteral("Not In Table"), // adds nothing
                        QStringLiteral("alunelul"),     // names are compared exactly
                        QStringLiteral("Alunelul")};    // queued twice, counted twice
    HistogramCounts counts = HistogramCounts::queued(rows, table);
    EXPECT_EQ(counts.bars, (Bars{2, 1, 1, 1, 1, 2, 2, 1, 1, 2, 1, 1}));

    // Only the 29 visible Program rows count.
    rows = QStringList(28, QString());
    rows << QStringLiteral("Cacak") << QStringLiteral("Zemer Atik");
    counts = HistogramCounts::queued(rows, table);
    EXPECT_EQ(counts[Bar::TypeTwo], 1);
    EXPECT_EQ(counts[Bar::TypeOne], 0);
}

TEST(HistogramCounts, BarHeightsWithinAGroup)
{
    HistogramCounts counts;
    counts.bars = {4, 2, 0, 1, 1, 1, 0, 0, 0, 3, 6, 0};
    EXPECT_EQ(counts.groupMaximum(Bar::TypeOther), 4);
    EXPECT_EQ(counts.groupMaximum(Bar::Old), 6);
    EXPECT_EQ(counts.groupMaximum(Bar::Easy), 0);
    EXPECT_EQ(HistogramCounts::barHeight(4, 4, 60), 60);
    EXPECT_EQ(HistogramCounts::barHeight(2, 4, 60), 30);
    EXPECT_EQ(HistogramCounts::barHeight(0, 4, 60), 0); // a count of 0 gives no bar
    EXPECT_EQ(HistogramCounts::barHeight(1, 1000, 60), 1);
    EXPECT_EQ(HistogramCounts::barHeight(0, 0, 60), 0);
}

TEST(HistogramModel, QueueAndPlayedBoxesAddUpAndOneStaysTicked)
{
    DanceTable table;
    table.append(dance(QStringLiteral("Alunelul"), 1, 3, 1, 1950));
    table.append(dance(QStringLiteral("Cacak"), 2, 2, 2, 0));
    QStringList program = {QStringLiteral("Alunelul")};
    HistogramModel model(table);
    model.setProgramRows([&] { return program; });
    int changes = 0;
    QObject::connect(&model, &HistogramModel::changed, [&] { ++changes; });

    EXPECT_TRUE(model.queueTicked());
    EXPECT_FALSE(model.playedTicked());
    EXPECT_EQ(model.counts()[Bar::TypeOne], 1);

    model.addPlayed(table[1]);
    EXPECT_EQ(model.counts()[Bar::TypeTwo], 0); // "Played" is not ticked
    model.setPlayedTicked(true);
    EXPECT_EQ(model.counts()[Bar::TypeTwo], 1);
    EXPECT_EQ(model.counts()[Bar::Old], 2); // the played dance of unknown year counts as old

    program << QStringLiteral("Cacak");
    model.recompute();
    EXPECT_EQ(model.counts()[Bar::TypeTwo], 2);
    EXPECT_EQ(model.counts()[Bar::Old], 2); // the queued one of unknown year does not

    // Unticking "Queue" while "Played" is ticked leaves the played tallies.
    model.setQueueTicked(false);
    EXPECT_EQ(model.counts().bars, model.playedTallies().bars);
    // Unticking "Played" now ticks "Queue" again.
    model.setPlayedTicked(false);
    EXPECT_TRUE(model.queueTicked());
    EXPECT_FALSE(model.playedTicked());
    EXPECT_EQ(model.counts()[Bar::TypeTwo], 1);
    // And the other way round.
    model.setQueueTicked(false);
    EXPECT_TRUE(model.playedTicked());
    EXPECT_FALSE(model.queueTicked());
    EXPECT_EQ(changes, 6);
}

} // namespace
