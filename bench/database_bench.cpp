// Loading and writing the largest database the player allows (32,667 dances),
// against the time SQLite needs to hand the same rows to the same records.
#include "dancegenerator.h"
#include "database/dancetable.h"
#include "database/databaseline.h"
#include "database/databaseloader.h"
#include "database/databasewriter.h"
#include "idletimers.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "quietprompts.h"
#include "recordingreporter.h"
#include "sqlitebaseline.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Describes the first stored field in which two records differ; empty when equal.
std::string firstDifference(const DanceRecord& a, const DanceRecord& b)
{
    auto text = [](const char* field, const QString& x, const QString& y) {
        return std::string(field) + ": \"" + x.toStdString() + "\" vs \"" + y.toStdString() + "\"";
    };
    auto number = [](const char* field, double x, double y) {
        return std::string(field) + ": " + std::to_string(x) + " vs " + std::to_string(y);
    };
    auto date = [&text](const char* field, const QDateTime& x, const QDateTime& y) {
        return text(field, x.toString(Qt::ISODate), y.toString(Qt::ISODate));
    };
    if (a.Filename != b.Filename)
        return text("Filename", a.Filename, b.Filename);
    if (a.Folder != b.Folder)
        return text("Folder", a.Folder, b.Folder);
    if (a.Speed != b.Speed)
        return number("Speed", a.Speed, b.Speed);
    if (a.Volume != b.Volume)
        return number("Volume", a.Volume, b.Volume);
    if (a.Duration != b.Duration)
        return number("Duration", a.Duration, b.Duration);
    if (a.Country != b.Country)
        return text("Country", a.Country, b.Country);
    if (a.Complexity != b.Complexity)
        return number("Complexity", a.Complexity, b.Complexity);
    if (a.Type != b.Type)
        return number("Type", a.Type, b.Type);
    if (a.Energy != b.Energy)
        return number("Energy", a.Energy, b.Energy);
    if (a.LastPlayed != b.LastPlayed)
        return date("LastPlayed", a.LastPlayed, b.LastPlayed);
    if (a.Choreographer != b.Choreographer)
        return text("Choreographer", a.Choreographer, b.Choreographer);
    if (a.Year != b.Year)
        return number("Year", a.Year, b.Year);
    if (a.Style != b.Style)
        return number("Style", a.Style, b.Style);
    if (a.LastTaught != b.LastTaught)
        return date("LastTaught", a.LastTaught, b.LastTaught);
    if (a.Repertoire != b.Repertoire)
        return number("Repertoire", a.Repertoire, b.Repertoire);
    if (a.Preferred != b.Preferred)
        return number("Preferred", a.Preferred, b.Preferred);
    if (a.Comment != b.Comment)
        return text("Comment", a.Comment, b.Comment);
    if (a.DisplayName != b.DisplayName)
        return text("DisplayName", a.DisplayName, b.DisplayName);
    return {};
}

// A benchmark that measures the wrong thing is worse than none: every reader
// is checked once, untimed, against the generated records.
std::string checkTable(const DanceTable& table, const std::vector<DanceRecord>& expected)
{
    if (table.count() != static_cast<int>(expected.size()))
        return "read " + std::to_string(table.count()) + " records, expected " + std::to_string(expected.size());
    for (int i = 0; i < table.count(); ++i) {
        const std::string difference = firstDifference(table[i], expected[static_cast<size_t>(i)]);
        if (!difference.empty())
            return "record " + std::to_string(i) + " differs in " + difference;
    }
    return {};
}

// The generated database and its copies, made once for all benchmarks.
struct BenchData {
    QTemporaryDir root;
    QString loadDir;
    QString writeDir;
    QString sqlitePath;
    std::vector<DanceRecord> records;
    DanceTable table;
    std::vector<QString> lines;
    std::string error;

    BenchData()
    {
        if (!root.isValid()) {
            error = "cannot create a temporary directory";
            return;
        }
        const QDir dir(root.path());
        loadDir = dir.filePath(QStringLiteral("load"));
        writeDir = dir.filePath(QStringLiteral("write"));
        sqlitePath = dir.filePath(QStringLiteral("dances.sqlite"));
        dir.mkpath(loadDir);
        dir.mkpath(writeDir);

        records = DanceGenerator().generate(DanceTable::MaxDances);
        table = DanceGenerator::toTable(records);
        for (const DanceRecord& record : records)
            lines.push_back(DatabaseLine::format(record));
        QString why;
        if (!DanceGenerator::writeDatabase(loadDir, records, DatabaseId::International, &why) ||
            !SqliteBaseline::create(sqlitePath, records, &why))
            error = why.toStdString();
    }

    static BenchData& instance()
    {
        static BenchData data;
        return data;
    }
};

// The services a database operation needs, with nobody at the screen.
struct Services {
    QuietPrompts prompts;
    IdleTimers timers;
    Notices notices{timers};
    SystemClock clock;
    DatabaseContext context;

    explicit Services(const QString& programDir)
        : context{programDir, DatabaseId::International, prompts, notices, clock}
    {
    }
};

void BM_LoadDatabase(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    if (!data.error.empty()) {
        state.SkipWithError(data.error.c_str());
        return;
    }
    Services services(data.loadDir);
    // One untimed load: checks the result and warms the file cache. The load
    // ends by writing the file back; the file it writes is the one it read.
    {
        PickLists lists;
        DanceTable table;
        DatabaseLoader loader(services.context, lists);
        static std::string problem;
        if (loader.load(table) != DatabaseLoader::Outcome::Loaded)
            problem = "the loader did not load the generated database";
        else
            problem = checkTable(table, data.records);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    for (auto _ : state) {
        PickLists lists;
        DanceTable table;
        DatabaseLoader loader(services.context, lists);
        benchmark::DoNotOptimize(loader.load(table));
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.records.size()));
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond)->MinTime(0.4)->Repetitions(5);

void BM_SqliteBaseline(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    if (!data.error.empty()) {
        state.SkipWithError(data.error.c_str());
        return;
    }
    {
        DanceTable table;
        QString why;
        static std::string problem;
        problem =
            SqliteBaseline::read(data.sqlitePath, table, &why) ? checkTable(table, data.records) : why.toStdString();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    for (auto _ : state) {
        DanceTable table;
        benchmark::DoNotOptimize(SqliteBaseline::read(data.sqlitePath, table, nullptr));
        benchmark::DoNotOptimize(table.count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.records.size()));
}
BENCHMARK(BM_SqliteBaseline)->Unit(benchmark::kMillisecond)->MinTime(0.4)->Repetitions(5);

void BM_WriteDatabase(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    if (!data.error.empty()) {
        state.SkipWithError(data.error.c_str());
        return;
    }
    Services services(data.writeDir);
    DatabaseWriter writer(services.context);
    for (auto _ : state) {
        if (writer.write(data.table) != DatabaseWriter::Result::Written) {
            state.SkipWithError("the database file could not be written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.records.size()));
}
BENCHMARK(BM_WriteDatabase)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The writer without the file: formatting and encoding only.
void BM_SerializeDatabase(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(DatabaseWriter::serialize(data.table));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.records.size()));
}
BENCHMARK(BM_SerializeDatabase)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ParseLine(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    if (data.lines.empty()) {
        state.SkipWithError("no lines");
        return;
    }
    DanceRecord record;
    size_t index = 0;
    for (auto _ : state) {
        const bool ok = DatabaseLine::parse(data.lines[index], record);
        if (!ok) {
            state.SkipWithError("a generated line did not parse");
            break;
        }
        benchmark::DoNotOptimize(record.Speed);
        index = index + 1 == data.lines.size() ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseLine)->MinTime(0.5);

void BM_FormatLine(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DatabaseLine::format(data.records[index]));
        index = index + 1 == data.records.size() ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatLine)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    // Every iteration frees a whole table and allocates it again, which the
    // player does once per start. Keep the allocator from handing the freed
    // memory back to the system between iterations: otherwise each run pays
    // for fresh pages, or not, depending on the process's heap layout, and the
    // same build measures 90 ms in one process and 170 ms in the next.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);

    RecordingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double load = reporter.realMs("BM_LoadDatabase");
    const double sqlite = reporter.realMs("BM_SqliteBaseline");
    const double serialize = reporter.realMs("BM_SerializeDatabase");
    if (load > 0 && sqlite > 0) {
        std::printf("\nload / sqlite baseline = %.2fx (target <= 1.0x)  [%.1f ms / %.1f ms real time]\n", load / sqlite,
                    load, sqlite);
        // Writing the whole table, for comparison: a clean load checks each line
        // against its normal form instead of writing.
        if (serialize > 0)
            std::printf("serialize table / sqlite baseline = %.2fx  [%.1f ms / %.1f ms]\n", serialize / sqlite,
                        serialize, sqlite);
        // On a busy machine the real times wait for the processor; CPU time shows the work alone.
        const double loadCpu = reporter.cpuMs("BM_LoadDatabase");
        const double sqliteCpu = reporter.cpuMs("BM_SqliteBaseline");
        if (loadCpu > 0 && sqliteCpu > 0)
            std::printf("load / sqlite baseline in CPU time = %.2fx  [%.1f ms / %.1f ms]\n", loadCpu / sqliteCpu,
                        loadCpu, sqliteCpu);
    }
    benchmark::Shutdown();
    return 0;
}
