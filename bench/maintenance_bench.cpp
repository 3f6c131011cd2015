// The library tools on the largest database (32,667 dances):
//  - "Search for Lost Music" with 5,000 dances moved elsewhere in a tree of
//    40,000 music files (660 dances without a file), against one plain
//    std::filesystem::recursive_directory_iterator walk of the same tree;
//  - "Export Selected Dance List" of every dance (the texts taken from the
//    found list, encoded and written atomically), against writing the same
//    lines with a plain QFile loop.
// Both baselines run in the same process on the same data.
#include "benchdoubles.h"
#include "dancegenerator.h"
#include "database/dancetable.h"
#include "idletimers.h"
#include "maintenance/danceexport.h"
#include "maintenance/lostmusicrun.h"
#include "maintenance/lostmusicsearch.h"
#include "maintenance/musicindex.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "quietprompts.h"
#include "recordingreporter.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using benchdoubles::FixedClock;
using benchdoubles::NoQueue;

// More files than dances: the 7,333 files beyond the table belong to no dance and are only there
// to be walked past.
constexpr int TreeFiles = 40000;
constexpr int MovedDances = 5000;
constexpr int DancesWithoutFile = 660;

// The generated library: Music/<40 countries>/<10 styles>/<100 files>, every
// dance pointing at one file; 5,000 of those files then move under
// Music/Moved/<50 boxes>/, and 660 dances name files that are nowhere.
struct Library {
    // Declared first because programDir and music are built from its path in the initializer list.
    // Its destructor removes the whole tree, so it must live as long as anything that uses those
    // paths.
    QTemporaryDir dir;
    QString programDir;
    QString music;
    DanceTable table;         // as the search finds it
    DanceTable originalTable; // restored before each end-to-end run
    PathMapper paths;

    Library()
        : programDir(dir.filePath(QStringLiteral("prog")))
        , music(dir.filePath(QStringLiteral("Music")))
        , paths(programDir)
    {
        QDir().mkpath(programDir);
        // Maps the stored D:\Music\... folders onto the temporary tree. It has to be set before
        // the moves below, which find each file through toNative().
        paths.setDriveRoot(u'D', dir.path());
        table = DanceGenerator::toTable(DanceGenerator().generate(DanceTable::MaxDances));
        QStringList folders;
        for (int country = 0; country < 40; ++country) {
            for (int style = 0; style < 10; ++style) {
                const QString folder =
                    QStringLiteral("Country%1/Style%2").arg(country, 2, 10, QLatin1Char('0')).arg(style);
                QDir().mkpath(music + u'/' + folder);
                folders << folder;
            }
        }
        for (int i = 0; i < TreeFiles; ++i) {
            // Files go round the 400 folders in turn, 100 to each: file 401 lands in folders[1],
            // as Country00/Style1/track00401.mp3.
            const QString folder = folders[i % folders.size()];
            const QString name = QStringLiteral("track%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
            QFile file(music + u'/' + folder + u'/' + name);
            if (!file.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot create %s\n", qPrintable(file.fileName()));
                std::exit(1);
            }
            if (i < table.count()) {
                DanceRecord& dance = table[i];
                dance.Filename = name;
                dance.Folder = QStringLiteral("D:\\Music\\") + QString(folder).replace(u'/', u'\\');
                // The last 660 dances (from index 32007 on) get a name that no file has. Their
                // track files were still created above, so the tree keeps its 40,000 files.
                if (i >= table.count() - DancesWithoutFile)
                    dance.Filename = QStringLiteral("nowhere%1.mp3").arg(i);
            }
        }
        // Every sixth dance moves, until 5,000 have.
        int moved = 0;
        // The last move is at index 4999 * 6 = 29994, below the 32,007 dances that have a file, so
        // all 5,000 fit and no "nowhere" dance is picked, whose rename would fail.
        for (int i = 0; i < table.count() - DancesWithoutFile && moved < MovedDances; i += 6, ++moved) {
            // The boxes fill in turn, 100 files each: dance 6 is move 1 and goes to Box1, dance
            // 300 is move 50 and goes to Box0 again.
            const QString box = music + QStringLiteral("/Moved/Box%1").arg(moved % 50);
            QDir().mkpath(box);
            const QString from = paths.toNative(table[i].Folder, table[i].Filename);
            // Only the file moves; the record keeps its old folder, and that mismatch is what the
            // search has to repair.
            if (!QFile::rename(from, box + u'/' + table[i].Filename)) {
                std::fprintf(stderr, "cannot move %s\n", qPrintable(from));
                std::exit(1);
            }
        }
        // Copied last, so that it holds the generated names and the outdated folders. Copying it
        // back makes the 5,000 dances lost again, while the files on disk stay where they are.
        originalTable = table;
    }

    // Built from originalTable, not from table, so the input is the same whichever benchmark ran
    // before and whatever folders it has already set.
    LostMusicRun::Input input() const
    {
        LostMusicRun::Input in;
        for (const DanceRecord& dance : originalTable.records())
            in.records.push_back(LostMusicRecord{dance.DisplayName, dance.Filename, dance.Folder});
        in.paths = paths;
        in.startingDir = music;
        in.startingDirShown = music;
        return in;
    }
};

Library& library()
{
    // Built once, at the first call, and shared by the benchmarks that need the tree. Each calls
    // library() ahead of its loop, so making 40,000 files is not in any timing.
    static Library lib;
    return lib;
}

void BM_LostMusicRun(benchmark::State& state)
{
    Library& lib = library();
    const LostMusicRun::Input input = lib.input();
    std::size_t found = 0;
    for (auto _ : state) {
        // Works on the input alone and sets no folder in the table, so nothing has to be restored
        // between iterations.
        const LostMusicOutcome outcome = LostMusicRun::run(input, {});
        found = outcome.finds.size();
        benchmark::DoNotOptimize(outcome.notFoundLines.size());
    }
    // A fast run that missed dances would be a meaningless figure, so the benchmark is reported as
    // failed unless the last run found exactly the 5,000 moved files.
    if (found != MovedDances) {
        state.SkipWithError("the search did not find every moved dance");
        std::fprintf(stderr, "found %zu of %d\n", found, MovedDances);
    }
}
// Process CPU time is measured so that work on other threads is counted too, not just that of the
// thread running the loop.
BENCHMARK(BM_LostMusicRun)->Unit(benchmark::kMillisecond)->Iterations(10)->MeasureProcessCPUTime();

// The whole command without its window: the question answered, the worker,
// and the UI thread's share (the 5,000 folders set, the Selector's rows,
// db_probs.txt). Also notes the longest the UI thread was busy at once.
std::vector<double> g_startMs; // the UI thread's share of "&Do it", per run

void BM_LostMusicSearch(benchmark::State& state)
{
    Library& lib = library();
    FixedClock clock;
    NoQueue queue;
    Selector selector(lib.table, clock, queue);
    QuietPrompts prompts;
    IdleTimers timers;
    Notices notices(timers);
    LostMusicSearch search({lib.table, selector, lib.paths, lib.programDir, prompts, notices, clock});
    for (auto _ : state) {
        // A finished search has already set the folders, so each run needs the old ones back. The
        // restore and the new selection are preparation and stay out of the time.
        state.PauseTiming();
        lib.table = lib.originalTable;
        selector.ApplySelection();
        state.ResumeTiming();
        QElapsedTimer step;
        // Times the start() call alone, within the iteration's own timing; main() prints the
        // median and the longest of these.
        step.start();
        search.start(lib.music);
        g_startMs.push_back(static_cast<double>(step.nsecsElapsed()) / 1e6);
        // The search finishes through events handled on this thread, so they must be processed
        // here; between them the call sleeps instead of spinning.
        while (search.running()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (search.changedCount() != MovedDances)
            state.SkipWithError("the search did not set every moved dance's folder");
    }
}
BENCHMARK(BM_LostMusicSearch)->Unit(benchmark::kMillisecond)->Iterations(10)->MeasureProcessCPUTime();

// What the UI thread does with the worker's results: the 5,000 folders and
// the Selector's copies (the worker's outcome taken as given).
void BM_LostMusicApplyOnUiThread(benchmark::State& state)
{
    Library& lib = library();
    // The search runs once, untimed. Its finds address dances by index, which stays valid because
    // each restore brings back the same table in the same order.
    const LostMusicOutcome outcome = LostMusicRun::run(lib.input(), {});
    FixedClock clock;
    NoQueue queue;
    Selector selector(lib.table, clock, queue);
    for (auto _ : state) {
        state.PauseTiming();
        lib.table = lib.originalTable;
        selector.ApplySelection();
        state.ResumeTiming();
        QHash<QString, QString> changed;
        for (const LostMusicFind& find : outcome.finds) {
            DanceRecord& dance = lib.table[find.index];
            dance.Folder = find.storedFolder;
            // The table is changed by index but the Selector is told by name: if two finds had the
            // same display name, the later folder would replace the earlier one here.
            changed.insert(dance.DisplayName, find.storedFolder);
        }
        selector.updateFolders(changed);
    }
}
BENCHMARK(BM_LostMusicApplyOnUiThread)->Unit(benchmark::kMillisecond)->Iterations(5);

// The one walk alone, with the 5,660 file names the search looks for.
void BM_MusicIndexWalk(benchmark::State& state)
{
    Library& lib = library();
    std::unordered_set<std::string> wanted;
    for (int i = 0; i < lib.originalTable.count(); i += 6)
        wanted.insert(MusicIndex::key(lib.originalTable[i].Filename));
    for (auto _ : state) {
        // The index is built afresh and destroyed within each iteration, so both are timed; the
        // set of wanted names is prepared once beforehand.
        const MusicIndex index = MusicIndex::build(lib.music, wanted);
        benchmark::DoNotOptimize(index.directoryCount());
    }
}
BENCHMARK(BM_MusicIndexWalk)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainWalk(benchmark::State& state)
{
    Library& lib = library();
    const std::filesystem::path root = lib.music.toStdString();
    std::size_t files = 0;
    for (auto _ : state) {
        // Reset for each walk, so the check after the loop sees the count of one walk and not a
        // sum.
        files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file())
                ++files;
        }
        benchmark::DoNotOptimize(files);
    }
    // Moved files stay below Music, so the total is still 40,000 whether or not the folders in the
    // table have been set.
    if (files != static_cast<std::size_t>(TreeFiles))
        state.SkipWithError("the walk did not see every file");
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond)->Iterations(10);

// Has a table of its own, so running only the export benchmarks does not create the music tree.
struct ExportData {
    DanceTable table = DanceGenerator::toTable(DanceGenerator().generate(DanceTable::MaxDances));
    QTemporaryDir dir;
};

ExportData& exportData()
{
    static ExportData data;
    return data;
}

void BM_Export(benchmark::State& state)
{
    ExportData& data = exportData();
    const QString path = data.dir.filePath(QStringLiteral("Quorva_Player_Export_list.txt"));
    for (auto _ : state) {
        // What "&Ok" does: the texts taken on the UI thread, the rest on the worker.
        std::vector<DanceExport::ListRow> rows;
        rows.reserve(static_cast<std::size_t>(data.table.count()));
        // Copying the four texts of every dance is timed along with the encoding and writing, as
        // it is part of the command's cost.
        for (const DanceRecord& dance : data.table.records())
            rows.push_back({dance.DisplayName, dance.Country, dance.Choreographer, dance.Filename});
        QString error;
        if (!DanceExport::write(path, DanceExport::normalList(rows), &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ExportPlainLoop(benchmark::State& state)
{
    ExportData& data = exportData();
    const QString path = data.dir.filePath(QStringLiteral("plain.txt"));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot write");
            // Without an open file there is nothing to measure, so the loop ends here.
            break;
        }
        file.write(Cp1252::encode(u"Files chosen by the Selector settings\r\n"));
        file.write(Cp1252::encode(u"DisplayName\tCountry\tChoreographer\tFilename (tab separated)\r\n"));
        for (const DanceRecord& dance : data.table.records()) {
            file.write(Cp1252::encode(dance.DisplayName + u'\t' + dance.Country + u'\t' + dance.Choreographer + u'\t' +
                                      dance.Filename + QStringLiteral("\r\n")));
        }
        // Closing flushes what QFile still buffers, which keeps that write inside the measured
        // iteration.
        file.close();
    }
}
BENCHMARK(BM_ExportPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Takes the benchmark options out of argv; what is left over is then refused as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Has to exist before the benchmarks run, since the search benchmark processes Qt events.
    QCoreApplication app(argc, argv);
    // Colour is used only on a terminal, so redirected output holds no escape codes.
    RecordingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOn %d dances; lost music: %d files, %d moved, %d without a file (medians, real time):\n",
                DanceTable::MaxDances, TreeFiles, MovedDances, DancesWithoutFile);
    // Benchmarks are named here as text, so renaming a function above means changing its name here
    // too.
    reporter.printRatio("lost music, the worker's run", "BM_LostMusicRun", "BM_PlainWalk",
                        "recursive_directory_iterator walk");
    reporter.printRatio("lost music, the whole command", "BM_LostMusicSearch", "BM_PlainWalk",
                        "recursive_directory_iterator walk");
    reporter.printRatio("lost music, the walk alone", "BM_MusicIndexWalk", "BM_PlainWalk",
                        "recursive_directory_iterator walk");
    reporter.printRatio("lost music, the UI thread's apply", "BM_LostMusicApplyOnUiThread", "BM_PlainWalk",
                        "recursive_directory_iterator walk");
    // Empty when a filter left out BM_LostMusicSearch; back() would then have no element to read.
    if (!g_startMs.empty()) {
        std::sort(g_startMs.begin(), g_startMs.end());
        // With 10 runs the median is element 5, the upper of the two middle values.
        std::printf("lost music: \"&Do it\" on the UI thread (copying the table for the worker): median %.3f ms, "
                    "longest %.3f ms\n",
                    g_startMs[g_startMs.size() / 2], g_startMs.back());
    }
    reporter.printRatio("export of every dance", "BM_Export", "BM_ExportPlainLoop", "plain QFile loop");
    return 0;
}
