// The Program and the Holder on the largest database (32,667 dances) with a
// full Program (229 entries), a full Holder (228) and Duplicate Warning on:
// the queue operations a programmer triggers by hand, the restore at start-up
// and the end-time tooltip, each against a plain loop doing the least any
// implementation must do (the name lookups and the list shift) in the same run.
#include "benchdoubles.h"
#include "dancegenerator.h"
#include "database/dancetable.h"
#include "idletimers.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/textfile.h"
#include "queue/danceendsat.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queuefiles.h"
#include "quietprompts.h"
#include "recordingreporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using benchdoubles::FixedClock;

struct BenchData {
    DanceTable table;
    QuietPrompts prompts;
    IdleTimers timers;
    Notices notices{timers};
    FixedClock clock;
    RowLook::Colours colours;
    QueueContext context{table, prompts, notices, clock, [this] {
                             return colours;
                         }};
    ProgramQueue program{context};
    Holder holder{context};
    QTemporaryDir dir;
    QueueFiles files{ProgramDirectory(dir.path()), program, holder};
    QStringList names; // 229 dances spread over the table

    BenchData()
    {
        table = DanceGenerator::toTable(DanceGenerator().generate(DanceTable::MaxDances));
        for (int i = 0; i < table.count(); i += 3)
            table[i].CrossedOut = true;
        colours.typeColours = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888};
        colours.duplicateWarning = true;
        for (int i = 0; i < ProgramQueue::Capacity; ++i)
            names.append(table[(i * 139) % table.count()].DisplayName);
        fill();
        files.SaveQueueFiles();
    }
    void fill()
    {
        program.clearAll();
        holder.clearAll();
        for (int i = 0; i < names.size(); ++i) {
            if (i < ProgramQueue::RowCount)
                program.restoreRow(i, names.at(i));
            else
                program.restoreOverflow(names.at(i));
            if (i < Holder::Capacity)
                holder.restoreEntry(names.at(i));
        }
    }
    static BenchData& instance()
    {
        static BenchData data;
        return data;
    }
};

// A dance dropped on Program row 0 of a full window, then taken by the player.
void BM_InsertTopThenTake(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.fill();
    const ProgramEntry entry = data.program.entryFor(data.names.at(100));
    data.program.move_up_queue(0);
    for (auto _ : state) {
        data.program.InsertIntoProgram(0, entry);
        data.program.move_up_queue(0);
    }
}
BENCHMARK(BM_InsertTopThenTake)->Unit(benchmark::kMillisecond);

// The same on a plain list: a name check, a colour and 29 strike lookups per change.
void BM_InsertTopThenTakePlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    std::vector<QString> list(data.names.begin(), data.names.end());
    const QString text = data.names.at(100);
    for (auto _ : state) {
        int found = data.table.FindDanceByName(text);
        list.insert(list.begin(), text);
        for (int r = 0; r < ProgramQueue::RowCount; ++r)
            found += data.table.FindDanceByName(list[static_cast<size_t>(r)]);
        list.erase(list.begin());
        for (int r = 0; r < ProgramQueue::RowCount; ++r)
            found += data.table.FindDanceByName(list[static_cast<size_t>(r)]);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_InsertTopThenTakePlainLoop)->Unit(benchmark::kMillisecond);

// Start-up: both files read back into full lists.
void BM_LoadQueueFiles(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    for (auto _ : state)
        data.files.LoadQueueFiles();
}
BENCHMARK(BM_LoadQueueFiles)->Unit(benchmark::kMillisecond);

// Reading the lines and looking each name up once (its colour).
void BM_LoadQueueFilesPlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    for (auto _ : state) {
        int found = 0;
        for (const char* name : {QueueFiles::QueueFileName, QueueFiles::HolderFileName}) {
            const auto read = TextFile::readLines(data.dir.filePath(QString::fromLatin1(name)));
            for (const QString& line : read.lines)
                found += data.table.FindDanceByName(line);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LoadQueueFilesPlainLoop)->Unit(benchmark::kMillisecond);

// The end-time tooltip of row 28.
void BM_DanceEndsAt(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.fill();
    EndTimeInputs in;
    in.now = data.clock.now();
    for (auto _ : state)
        benchmark::DoNotOptimize(DanceEndsAt::tooltip(data.program.rows(), 28, data.table, in));
}
BENCHMARK(BM_DanceEndsAt)->Unit(benchmark::kMillisecond);

void BM_DanceEndsAtPlainLoop(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    data.fill();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& entry : data.program.rows())
            sum += data.table[data.table.FindDanceByName(entry.text)].Duration;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DanceEndsAtPlainLoop)->Unit(benchmark::kMillisecond);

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
    std::printf("\nOn %d dances, 229 Program and 228 Holder entries (medians, real time):\n", DanceTable::MaxDances);
    reporter.printRatio("drop on row 0, then the player's take", "BM_InsertTopThenTake",
                        "BM_InsertTopThenTakePlainLoop");
    reporter.printRatio("restore of both files", "BM_LoadQueueFiles", "BM_LoadQueueFilesPlainLoop");
    reporter.printRatio("end time of row 28", "BM_DanceEndsAt", "BM_DanceEndsAtPlainLoop");
    return 0;
}
