// The Selector on the largest database the player allows (32,667 dances): a
// filter run with several choices, one keystroke of a name search and one
// JumpToName, each against a plain loop over the same records in the same run;
// and a region that names every country against a single country.
// After the runs, the memory each operation asks for is counted: none of them
// may allocate in proportion to the table.
#include "benchdoubles.h"
#include "dancegenerator.h"
#include "database/dancetable.h"
#include "platform/clock.h"
#include "recordingreporter.h"
#include "selector/queuetarget.h"
#include "selector/rowlook.h"
#include "selector/selectionrules.h"
#include "selector/selector.h"
#include "settings/regionentry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// --- Allocation counting -----------------------------------------------------
// Every malloc of the process passes here (Qt's strings and containers use
// malloc directly, so counting operator new alone would miss them).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {

using benchdoubles::FixedClock;
using benchdoubles::NoQueue;
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocatedBytes{0};
std::atomic<std::size_t> allocations{0};

void count(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed)) {
        allocatedBytes.fetch_add(size, std::memory_order_relaxed);
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
} // namespace

extern "C" {
void* malloc(size_t size)
{
    count(size);
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size)
{
    count(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* pointer, size_t size)
{
    count(size);
    return __libc_realloc(pointer, size);
}
}

namespace {

const QString Region = QStringLiteral(" Balkans (Romania, Bulgaria, Serbia, Macedonia, Greece, )");
const QString RegionCountries[] = {QStringLiteral("Romania"), QStringLiteral("Bulgaria"), QStringLiteral("Serbia"),
                                   QStringLiteral("Macedonia"), QStringLiteral("Greece")};

// The generated table and a Selector over it, made once.
struct BenchData {
    DanceTable table;
    FixedClock clock;
    NoQueue queue;
    Selector selector{table, clock, queue};
    std::vector<QString> jumpTexts; // beginnings of names spread over the table

    BenchData()
    {
        table = DanceGenerator::toTable(DanceGenerator().generate(DanceTable::MaxDances));
        selector.setYearBounds(1920, 2023);
        selector.ApplySelection(); // builds the search index, as the first run after a load does
        for (int i = 0; i < table.count(); i += table.count() / 64) {
            QString name = table[i].DisplayName;
            name.remove(QLatin1Char('\''));
            name.remove(QLatin1Char('-'));
            jumpTexts.push_back(name.left(4).toUpper());
        }
    }

    // Several choices at once: a type, a region of five countries, the year
    // range and "not played for 4 weeks".
    void chooseSeveral()
    {
        selector.superClear();
        selector.setType(1);
        selector.selectCountry(Region);
        selector.setUseYearRange(true);
        selector.setYearFrom(1950);
        selector.setYearTo(2000);
        selector.setWeekBox(Selector::WeekBox::PlayedOver, QStringLiteral("4"));
    }

    static BenchData& instance()
    {
        static BenchData data;
        return data;
    }
};

// The same choices, tested field by field on each record.
bool plainMatches(const DanceRecord& r, const QDateTime& fourWeeksAgo)
{
    if (r.Type != 1 || r.Year < 1950 || r.Year > 2000)
        return false;
    if (r.LastPlayed > fourWeeksAgo)
        return false;
    for (const QString& country : RegionCountries) {
        if (r.Country.compare(country, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void BM_Filter(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.chooseSeveral();
    for (auto _ : state) {
        data.selector.ApplySelection();
        benchmark::DoNotOptimize(data.selector.foundCount());
    }
    state.counters["found"] = data.selector.foundCount();
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_FilterPlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    const QDateTime fourWeeksAgo(QDate(2024, 2, 16), QTime(0, 0), Qt::UTC);
    std::vector<DanceRecord> found;
    found.reserve(static_cast<size_t>(data.table.count()));
    for (auto _ : state) {
        found.clear();
        for (const DanceRecord& r : data.table.records()) {
            if (plainMatches(r, fourWeeksAgo))
                found.push_back(r);
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_FilterPlainLoop)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

// Every dance found: the largest found list there is (after Super Clear).
void BM_FilterAll(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    for (auto _ : state) {
        data.selector.ApplySelection();
        benchmark::DoNotOptimize(data.selector.foundCount());
    }
    state.counters["found"] = data.selector.foundCount();
}
BENCHMARK(BM_FilterAll)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_CopyAllPlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    std::vector<DanceRecord> found;
    found.reserve(static_cast<size_t>(data.table.count()));
    for (auto _ : state) {
        found.clear();
        for (const DanceRecord& r : data.table.records())
            found.push_back(r);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_CopyAllPlainLoop)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

// A region of the country hierarchy that names every country of the
// database (about 200), against one country: the region's long list must not
// make the country rule a cost per record.
const QString OneCountry = QStringLiteral("Bulgaria");

QString everyCountryRegion(const DanceTable& table)
{
    QStringList countries;
    QSet<QString> seen;
    for (const DanceRecord& r : table.records()) {
        if (!r.Country.isEmpty() && !seen.contains(r.Country)) {
            seen.insert(r.Country);
            countries << r.Country;
        }
    }
    return RegionEntry::build(QStringLiteral("Everywhere"), RegionEntry::countryList(countries));
}

void BM_FilterRegionOfEveryCountry(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    const QString region = everyCountryRegion(data.table);
    data.selector.superClear();
    data.selector.selectCountry(region);
    for (auto _ : state) {
        data.selector.ApplySelection();
        benchmark::DoNotOptimize(data.selector.foundCount());
    }
    state.counters["found"] = data.selector.foundCount();
    state.counters["listChars"] = static_cast<double>(region.size());
}
BENCHMARK(BM_FilterRegionOfEveryCountry)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_FilterOneCountry(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    data.selector.selectCountry(OneCountry);
    for (auto _ : state) {
        data.selector.ApplySelection();
        benchmark::DoNotOptimize(data.selector.foundCount());
    }
    state.counters["found"] = data.selector.foundCount();
}
BENCHMARK(BM_FilterOneCountry)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

// What the region costs a filter run: the country rule of every distinct
// country against the region's text, once per run (the run then looks each
// record's country up by its id).
void BM_RegionRuleOncePerRun(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    const QString region = everyCountryRegion(data.table).toLower();
    QStringList countries;
    QSet<QString> seen;
    for (const DanceRecord& r : data.table.records()) {
        const QString lower = r.Country.toLower();
        if (!lower.isEmpty() && !seen.contains(lower)) {
            seen.insert(lower);
            countries << lower;
        }
    }
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const QString& country : std::as_const(countries))
            matched += SelectionRules::countryMatches(country, region) ? 1 : 0;
        benchmark::DoNotOptimize(matched);
    }
    state.counters["countries"] = static_cast<double>(countries.size());
    state.counters["matched"] = matched;
}
BENCHMARK(BM_RegionRuleOncePerRun)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// One keystroke of a name search over the whole table: "*kol" and "*kolo" in
// turn, so that every call is a change of the search text.
const QString KeystrokeTexts[] = {QStringLiteral("*kol"), QStringLiteral("*kolo")};

void BM_Keystroke(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    size_t i = 0;
    for (auto _ : state) {
        data.selector.setSearchText(KeystrokeTexts[i]);
        i ^= 1;
        benchmark::DoNotOptimize(data.selector.foundCount());
    }
    data.selector.setSearchText(KeystrokeTexts[1]);
    data.selector.setSearchText(KeystrokeTexts[0]);
    state.counters["found"] = data.selector.foundCount(); // for "*kol"
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_KeystrokePlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    const QString needles[] = {KeystrokeTexts[0].mid(1), KeystrokeTexts[1].mid(1)};
    std::vector<DanceRecord> found;
    found.reserve(static_cast<size_t>(data.table.count()));
    size_t i = 0;
    for (auto _ : state) {
        found.clear();
        for (const DanceRecord& r : data.table.records()) {
            if (r.DisplayName.contains(needles[i], Qt::CaseInsensitive))
                found.push_back(r);
        }
        i ^= 1;
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(
        std::count_if(data.table.records().begin(), data.table.records().end(),
                      [&](const DanceRecord& r) { return r.DisplayName.contains(needles[0], Qt::CaseInsensitive); }));
}
BENCHMARK(BM_KeystrokePlainLoop)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

// The first keystroke of a search: one letter keeps most of the table.
void BM_KeystrokeOneLetter(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    const QString texts[] = {QStringLiteral("*a"), QStringLiteral("*e")};
    size_t i = 0;
    for (auto _ : state) {
        data.selector.setSearchText(texts[i]);
        i ^= 1;
        benchmark::DoNotOptimize(data.selector.foundCount());
    }
    state.counters["found"] = data.selector.foundCount();
}
BENCHMARK(BM_KeystrokeOneLetter)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_JumpToName(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    size_t i = 0;
    for (auto _ : state) {
        data.selector.JumpToName(data.jumpTexts[i]);
        i = i + 1 == data.jumpTexts.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(data.selector.top());
    }
}
BENCHMARK(BM_JumpToName)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// The first found name beginning with the text, looked for from the top.
void BM_JumpPlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    const FoundList& found = data.selector.dancesSelected();
    size_t i = 0;
    for (auto _ : state) {
        const QString& text = data.jumpTexts[i];
        int position = 0;
        while (position < found.count() && !found[position].DisplayName.startsWith(text, Qt::CaseInsensitive))
            ++position;
        i = i + 1 == data.jumpTexts.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_JumpPlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// A full refresh of the 23 Selector rows after a scroll: text, colour, bold,
// strike-through and row box of each, from a moving top.
constexpr int VisibleRows = 23;

RowLook::Colours benchColours()
{
    RowLook::Colours colours;
    for (int i = 0; i < 8; ++i)
        colours.typeColours[static_cast<size_t>(i)] = 0x102030 * (i + 1);
    colours.duplicateWarning = true;
    return colours;
}

void BM_RefreshRows(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    const RowLook::Colours colours = benchColours();
    std::array<RowLook, VisibleRows> rows;
    const int lastTop = data.selector.foundCount() - VisibleRows;
    int top = 0;
    for (auto _ : state) {
        top = top + 997 > lastTop ? 0 : top + 997;
        data.selector.setTop(top);
        for (int row = 0; row < VisibleRows; ++row)
            rows[static_cast<size_t>(row)] = RowLook::of(data.selector.rowDance(row), colours);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_RefreshRows)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// The same 23 names and type colours copied straight from the found list.
void BM_RefreshRowsPlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.selector.superClear();
    const RowLook::Colours colours = benchColours();
    const FoundList& found = data.selector.dancesSelected();
    std::array<std::pair<QString, int>, VisibleRows> rows;
    const int lastTop = found.count() - VisibleRows;
    int top = 0;
    for (auto _ : state) {
        top = top + 997 > lastTop ? 0 : top + 997;
        for (int row = 0; row < VisibleRows; ++row) {
            const DanceRecord& dance = found[top + row];
            const int type = std::clamp(static_cast<int>(dance.Type), 1, 8);
            rows[static_cast<size_t>(row)] = {dance.DisplayName, colours.typeColours[static_cast<size_t>(type - 1)]};
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_RefreshRowsPlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// Memory one operation asks for, counted outside the timed runs.
template <typename Operation> void printAllocations(const char* what, Operation operation)
{
    allocatedBytes = 0;
    allocations = 0;
    counting = true;
    operation();
    counting = false;
    std::printf("%-34s %6zu allocations, %9zu bytes\n", what, allocations.load(), allocatedBytes.load());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);

    RecordingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nOn %d dances (medians of the repetitions, real time):\n", DanceTable::MaxDances);
    reporter.printRatio("filter, several choices", "BM_Filter", "BM_FilterPlainLoop", "plain loop", 1.0);
    reporter.printRatio("filter, every dance found", "BM_FilterAll", "BM_CopyAllPlainLoop", "plain loop", 0);
    reporter.printRatio("keystroke of a name search", "BM_Keystroke", "BM_KeystrokePlainLoop", "plain loop", 2.0);
    reporter.printRatio("first keystroke (one letter)", "BM_KeystrokeOneLetter", "BM_CopyAllPlainLoop", "plain loop",
                        0);
    reporter.printRatio("JumpToName", "BM_JumpToName", "BM_JumpPlainLoop", "plain loop", 0.05);
    reporter.printRatio("refresh of the 23 rows", "BM_RefreshRows", "BM_RefreshRowsPlainLoop", "plain loop", 0);
    // Against one country the region run also builds a found list a hundred
    // times longer; against "  ALL" it finds about as many dances, so that
    // ratio is what the region's country rule costs.
    reporter.printRatio("region of every country", "BM_FilterRegionOfEveryCountry", "BM_FilterOneCountry",
                        "one country", 0);
    reporter.printRatio("region of every country", "BM_FilterRegionOfEveryCountry", "BM_FilterAll", "all countries", 0);

    // After a load every record is new to the Selector: the first run of each
    // kind makes its copies and index entries.
    {
        BenchData& data = BenchData::instance();
        Selector fresh(data.table, data.clock, data.queue);
        fresh.setYearBounds(1920, 2023);
        QElapsedTimer timer;
        timer.start();
        fresh.ApplySelection();
        const double filterMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        fresh.setSearchText(KeystrokeTexts[0]);
        const double searchMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        fresh.selectCountry(Region);
        const double countryMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        std::printf("\nFirst runs after a load: filter %.1f ms, name search %.1f ms, country %.1f ms\n", filterMs,
                    searchMs, countryMs);
    }

    // The found list's storage is reserved once per table; after that no
    // operation may ask for memory in proportion to the table (a table's worth
    // of names alone is over 500 KB).
    BenchData& data = BenchData::instance();
    std::printf("\nMemory asked for by one operation (the table's names alone take %d strings):\n", data.table.count());
    data.chooseSeveral();
    printAllocations("filter, several choices", [&] { data.selector.ApplySelection(); });
    data.selector.superClear();
    printAllocations("filter, every dance found", [&] { data.selector.ApplySelection(); });
    data.selector.setSearchText(KeystrokeTexts[0]);
    printAllocations("keystroke of a name search", [&] { data.selector.setSearchText(KeystrokeTexts[1]); });
    data.selector.setSearchText(QString());
    printAllocations("JumpToName", [&] { data.selector.JumpToName(data.jumpTexts[7]); });
    {
        const RowLook::Colours colours = benchColours();
        std::array<RowLook, VisibleRows> rows;
        printAllocations("refresh of the 23 rows", [&] {
            data.selector.setTop(1234);
            for (int row = 0; row < VisibleRows; ++row)
                rows[static_cast<size_t>(row)] = RowLook::of(data.selector.rowDance(row), colours);
        });
    }
    benchmark::Shutdown();
    return 0;
}
