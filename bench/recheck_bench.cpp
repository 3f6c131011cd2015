// "Recheck Dance Database" on generated music files: the check of N dances
// (every format the encoder writes, MP3 with and without its info frame, a few
// dances without a file) against measuring the same files one by one on one
// thread with FfmpegSource, in the same run; and the longest time the UI
// thread's event loop was held meanwhile (the check's slices, its table copy,
// the final sort and the Selector's new selection). A second check on the
// largest table (its dances share the files, lengths come at once) shows the
// UI thread's part at full size.
//
//   recheck_bench [--dances=2000] [benchmark options]
#include "audio/audiofileencoder.h"
#include "audio/engineslot.h"
#include "audio/ffmpegsource.h"
#include "benchdoubles.h"
#include "dancegenerator.h"
#include "database/dancetable.h"
#include "idletimers.h"
#include "loopprobe.h"
#include "maintenance/recheck.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "quietprompts.h"
#include "recordingreporter.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using benchdoubles::NoQueue;

constexpr int Rate = 44100;
constexpr double TemplateSeconds = 40;
constexpr int DancesPerFolder = 200;
constexpr int WithoutFileEvery = 97; // about 1 % of the dances have no file

int g_dances = 2000;

std::vector<float> music(double seconds)
{
    return benchdoubles::musicSignal(seconds, Rate);
}

// The templates, each copied under many names below Music\NN, and the
// dances that point at them.
struct Library {
    QTemporaryDir dir;
    std::vector<DanceRecord> records; // name order
    std::vector<QString> files;       // the existing files, in table order
    std::vector<DanceRecord> largest; // every name of the largest table, sharing the files

    bool make(int dances)
    {
        struct Template {
            const char* name;
            AudioFileEncoder::Options options;
        };
        AudioFileEncoder::Options cbr;
        AudioFileEncoder::Options vbrNoTag;
        vbrNoTag.mp3Mode = AudioFileEncoder::Mp3Mode::Vbr;
        vbrNoTag.mp3InfoTag = false;
        AudioFileEncoder::Options vbr = vbrNoTag;
        vbr.mp3InfoTag = true;
        AudioFileEncoder::Options cbrNoTag;
        cbrNoTag.mp3InfoTag = false;
        const Template templates[] = {{"cbr.mp3", cbr}, {"cbr-notag.mp3", cbrNoTag},
                                      {"vbr.mp3", vbr}, {"vbr-notag.mp3", vbrNoTag},
                                      {"t.wav", {}},    {"t.flac", {}},
                                      {"t.ogg", {}},    {"t.m4a", {}},
                                      {"t.wma", {}}};
        const std::vector<float> samples = music(TemplateSeconds);
        QStringList made;
        for (const Template& t : templates) {
            const QString path = dir.filePath(QStringLiteral("templates/") + QString::fromLatin1(t.name));
            QDir().mkpath(QFileInfo(path).path());
            QString error;
            if (!AudioFileEncoder::encodeFile(path, samples.data(), static_cast<qint64>(samples.size() / 2), Rate,
                                              t.options, &error)) {
                std::fprintf(stderr, "cannot make %s: %s\n", t.name, qPrintable(error));
                return false;
            }
            made << path;
        }

        records = DanceGenerator().generate(dances);
        for (int i = 0; i < dances; ++i) {
            DanceRecord& r = records[static_cast<size_t>(i)];
            const QString folder = QStringLiteral("Music/%1").arg(i / DancesPerFolder, 2, 10, QLatin1Char('0'));
            const QString& source = made[i % made.size()];
            r.Folder = QString(folder).replace(u'/', u'\\');
            r.Filename = QStringLiteral("dance%1.").arg(i, 5, 10, QLatin1Char('0')) + QFileInfo(source).suffix();
            if (i % WithoutFileEvery == WithoutFileEvery - 1)
                continue; // moved away
            const QString target = dir.filePath(folder + u'/' + r.Filename);
            QDir().mkpath(dir.filePath(folder));
            if (!QFile::copy(source, target)) {
                std::fprintf(stderr, "cannot copy to %s\n", qPrintable(target));
                return false;
            }
            files.push_back(target);
        }

        largest = DanceGenerator(DanceGenerator::DefaultSeed + 1).generate(DanceTable::MaxDances);
        for (size_t i = 0; i < largest.size(); ++i) {
            const DanceRecord& r = records[i % records.size()];
            largest[i].Folder = r.Folder;
            largest[i].Filename = r.Filename;
        }
        return true;
    }
};
Library* g_library = nullptr;

struct Stall {
    double longestMs = 0;
    double cpuMs = 0;
    QStringList marks;
};
Stall g_stall;
Stall g_stallLargest;

// One check of `records` as the player runs it: the question answered, the
// check's own event-loop turns, the Selector following the sorted table.
Stall recheck(const std::vector<DanceRecord>& records, const RecheckScan::Measure& measure)
{
    Session session;
    for (const DanceRecord& r : records)
        session.dances().append(r);
    SystemClock clock;
    IdleTimers timers;
    Notices notices(timers);
    QuietPrompts prompts;
    EngineSlot engine;
    const PathMapper paths(g_library->dir.path());
    NoQueue queue;
    Selector selector(session.dances(), clock, queue);
    selector.ApplySelection();
    QObject::connect(&session, &Session::dancesReset, [&selector] { selector.ApplySelection(); });
    QFile::remove(g_library->dir.filePath(QStringLiteral("db_probs.txt")));
    Recheck check(
        Recheck::Services{session, engine, paths, prompts, notices, clock, g_library->dir.path(), {}, measure, 0});

    LoopProbe probe;
    // What held the loop, when it was held longer than a frame.
    QObject::connect(&check, &Recheck::runningChanged,
                     [&probe](bool running) { probe.mark(running ? QStringLiteral("start") : QStringLiteral("end")); });
    QObject::connect(&check, &Recheck::panelChanged, [&probe] { probe.mark(QStringLiteral("records")); });
    QObject::connect(&session, &Session::dancesReset, [&probe] { probe.mark(QStringLiteral("sort, selection")); });
    probe.start();
    QCoreApplication::processEvents();
    check.start();
    while (check.running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The probe's next firing measures the end of the check.
    QEventLoop settle;
    QTimer::singleShot(3 * LoopProbe::IntervalMs, &settle, &QEventLoop::quit);
    settle.exec();
    probe.stop();
    Stall stall;
    const LoopProbe::Figures figures = probe.figures();
    stall.longestMs = figures.longestMs;
    stall.cpuMs = figures.longestCpuMs;
    const std::vector<LoopProbe::Stall> stalls = probe.longestStalls(1);
    if (!stalls.empty())
        stall.marks = stalls.front().marks;
    check.flushLog();
    return stall;
}

// CPU time of every thread of the process so far, in ms: the work done,
// whatever share of the processors the machine's other jobs left.
double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec);
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::map<std::string, double> g_workMs; // process CPU per benchmark

void BM_MeasureOneByOne(benchmark::State& state)
{
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        qint64 frames = 0;
        for (const QString& path : g_library->files) {
            std::unique_ptr<FfmpegSource> source = FfmpegSource::openFile(path, FfmpegSource::Probe::Any);
            if (!source)
                continue;
            if (!source->lengthIsExact())
                source->measureLength();
            frames += source->lengthFrames();
        }
        benchmark::DoNotOptimize(frames);
    }
    g_workMs["BM_MeasureOneByOne"] = (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MeasureOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Recheck(benchmark::State& state)
{
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        const Stall stall = recheck(g_library->records, {});
        if (stall.longestMs > g_stall.longestMs)
            g_stall = stall;
    }
    g_workMs["BM_Recheck"] = (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Recheck)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_RecheckLargestTableInstantLengths(benchmark::State& state)
{
    for (auto _ : state) {
        const Stall stall = recheck(g_library->largest, [](const QString&) { return 180.0; });
        if (stall.longestMs > g_stallLargest.longestMs)
            g_stallLargest = stall;
    }
}
BENCHMARK(BM_RecheckLargestTableInstantLengths)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void printStall(const char* what, const Stall& stall)
{
    std::printf("%-36s %9.1f ms (CPU %.1f ms)  (target <= 50 ms: %s)\n", what, stall.longestMs, stall.cpuMs,
                stall.longestMs <= 50 ? "met" : "NOT MET");
    if (!stall.marks.isEmpty())
        std::printf("    during: %s\n", qPrintable(stall.marks.join(QStringLiteral(", "))));
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dances=", 9) == 0) {
            g_dances = std::max(10, std::atoi(argv[i] + 9));
            std::memmove(argv + i, argv + i + 1, static_cast<size_t>(argc - i) * sizeof(char*));
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);

    Library library;
    std::printf("Making %d dances' music files (%d formats, %.0f s each)...\n", g_dances, 9, TemplateSeconds);
    if (!library.make(g_dances))
        return 1;
    g_library = &library;
    // Both runs read the files from the page cache.
    for (const QString& path : library.files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) {
            }
    }

    RecordingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRecheck of %d dances (%zu files, %zu without a file) on %d cores:\n", g_dances, library.files.size(),
                library.records.size() - library.files.size(), QThread::idealThreadCount());
    reporter.printRatio("recheck", "BM_Recheck", "BM_MeasureOneByOne", "one by one, one thread");
    const double ratio = reporter.realMs("BM_Recheck") / reporter.realMs("BM_MeasureOneByOne");
    if (reporter.realMs("BM_Recheck") > 0 && reporter.realMs("BM_MeasureOneByOne") > 0)
        std::printf("%-36s %9.3fx (target <= 0.65x: %s)\n", "ratio", ratio, ratio <= 0.65 ? "met" : "NOT MET");
    if (g_workMs.count("BM_Recheck") && g_workMs.count("BM_MeasureOneByOne"))
        std::printf("%-36s %9.1f ms / one by one %9.1f ms = %7.3fx (CPU of all threads: the work done)\n", "work",
                    g_workMs["BM_Recheck"], g_workMs["BM_MeasureOneByOne"],
                    g_workMs["BM_Recheck"] / g_workMs["BM_MeasureOneByOne"]);
    if (reporter.realMs("BM_Recheck") > 0)
        printStall("longest UI-thread stall", g_stall);
    if (reporter.realMs("BM_RecheckLargestTableInstantLengths") > 0)
        printStall("same, 32667 dances, instant lengths", g_stallLargest);
    return 0;
}
