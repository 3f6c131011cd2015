// How long the UI thread keeps the event loop waiting during a busy evening:
// a probe timer every 10 ms records how late it fires while a scripted
// programmer runs an evening on the largest database (dance starts by the
// player, short pauses, a pause and resume, a TEASER and a STOP, drops,
// moves and deletes in the Program and the Holder, a search keystroke every
// second) with the real engine playing into a sound card that a thread pulls
// in real time, and the Dance Hall Display refreshed as the player does.
// The same probe on an idle event loop in the same process, for as long, is
// the baseline. A second evening opens every music file as slowly as a
// network share does (500 ms), which shows what the UI thread does with a
// file. One frame (16 ms) is the longest the UI may stall.
//
//   stall_probe [--seconds N] [--runs idle,evening,slow] [--slow-open-ms MS] [--no-window] [--trace]
#include "audio/engineloader.h"
#include "database/dancetable.h"
#include "evening/evening.h"
#include "eveninghome.h"
#include "eveningscript.h"
#include "loopprobe.h"
#include "playback/sequencer.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "ratioline.h"
#include "stallevening.h"
#include "threadcpu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr double FrameMs = 16;
constexpr int MusicFiles = 20;

struct Args {
    int seconds = 30;
    QStringList runs{QStringLiteral("idle"), QStringLiteral("evening"), QStringLiteral("slow")};
    int slowOpenMs = 500;
    bool window = true;
    bool trace = false;
};

std::optional<Args> parseArgs(const QStringList& arguments)
{
    Args args;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (a == QLatin1String("--seconds") && hasValue)
            args.seconds = arguments[++i].toInt(&ok);
        else if (a == QLatin1String("--runs") && hasValue)
            args.runs = arguments[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--slow-open-ms") && hasValue)
            args.slowOpenMs = arguments[++i].toInt(&ok);
        else if (a == QLatin1String("--no-window"))
            args.window = false;
        else if (a == QLatin1String("--trace"))
            args.trace = true;
        else
            ok = false;
        if (!ok || args.seconds <= 0 || args.slowOpenMs < 0)
            return std::nullopt;
    }
    for (const QString& run : args.runs) {
        if (run != QLatin1String("idle") && run != QLatin1String("evening") && run != QLatin1String("slow"))
            return std::nullopt;
    }
    return args;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct RunResult {
    QString name;
    LoopProbe::Figures figures;
    double uiCpuMs = 0;
    int danceStarts = 0;
    int displayRefreshes = 0;
    qint64 lateAudioBuffers = 0;
    int opens = 0; // music files opened by the engine
    int uiThreadOpens = 0;
    std::map<QString, EveningScript::ActionTimes> actions;
    std::vector<LoopProbe::Stall> stalls;
};

RunResult runIdle(int seconds)
{
    RunResult result;
    result.name = QStringLiteral("idle event loop");
    LoopProbe probe;
    const double cpu = threadCpuMs();
    probe.start();
    runEventLoop(seconds * 1000);
    probe.stop();
    result.uiCpuMs = threadCpuMs() - cpu;
    result.figures = probe.figures();
    return result;
}

// Opens music files as the engine does, after `delayMs` (a slow share), and
// counts the opens and those made on the UI thread.
struct CountingOpener {
    struct Counts {
        std::atomic<int> all{0};
        std::atomic<int> onUiThread{0};
    };
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();

    PlayerEngine::FileOpener opener(int delayMs) const
    {
        return [counts = counts, delayMs](const QString& path) {
            ++counts->all;
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++counts->onUiThread;
            if (delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            return EngineLoader::openMusicFile(path);
        };
    }
};

std::optional<RunResult> runEvening(const QString& name, const QString& homeDir, const EveningHome::Music& music,
                                    int openDelayMs, const Args& args)
{
    const EveningHome::Home home = EveningHome::makeHome(homeDir, music, DanceTable::MaxDances);
    if (!home.error.isEmpty()) {
        std::fprintf(stderr, "stall_probe: %s\n", qPrintable(home.error));
        return std::nullopt;
    }
    const CountingOpener opens;
    StallEvening rig({homeDir, opens.opener(openDelayMs), args.window});
    if (!rig.error().isEmpty()) {
        std::fprintf(stderr, "stall_probe: %s\n", qPrintable(rig.error()));
        return std::nullopt;
    }
    Evening& evening = rig.evening();
    std::printf("  %s: %d dances, Program %d entries, Holder %d entries\n", qPrintable(name),
                evening.session().dances().count(), evening.program().count(), evening.holder().holderSize());
    std::fflush(stdout);

    RunResult result;
    result.name = name;
    EveningScript script(evening, home.musicDances);
    LoopProbe probe;
    // What ran during a stall: the programmer's actions, and what the player does by itself.
    script.setMarker([&probe](const QString& what) { probe.mark(what); });
    QObject::connect(&evening.sequencer(), &Sequencer::danceCounted, &probe,
                     [&probe] { probe.mark(QStringLiteral("a dance started")); });
    auto queueSave = [&probe] {
        probe.mark(QStringLiteral("queue files written"));
    };
    QObject::connect(&evening.program(), &ProgramQueue::saveDue, &probe, queueSave);
    QObject::connect(&evening.holder(), &Holder::saveDue, &probe, queueSave);
    QElapsedTimer clock;
    QString shown;
    if (args.trace) {
        // The player's line as the hall would follow it.
        QObject::connect(&evening.sequencer(), &Sequencer::stateChanged, &probe, [&] {
            const SequencerState& state = evening.sequencer().state();
            const QString line = state.nowPlayingCaption + QLatin1Char(' ') + state.nowPlaying +
                                 (state.paused() ? QStringLiteral(" (paused)") : QString());
            if (line == shown)
                return;
            shown = line;
            std::printf("    %6.2f s  %s\n", static_cast<double>(clock.elapsed()) / 1000.0, qPrintable(line));
        });
    }
    rig.start();
    clock.start();
    const double cpu = threadCpuMs();
    probe.start();
    const int opensBefore = opens.counts->all;
    const int uiOpensBefore = opens.counts->onUiThread;
    script.start();
    runEventLoop(args.seconds * 1000);
    script.stop();
    probe.stop();
    result.opens = opens.counts->all - opensBefore;
    result.uiThreadOpens = opens.counts->onUiThread - uiOpensBefore;
    result.uiCpuMs = threadCpuMs() - cpu;
    rig.stop();
    result.figures = probe.figures();
    result.danceStarts = script.danceStarts();
    result.displayRefreshes = rig.displayRefreshes();
    result.lateAudioBuffers = rig.lateBuffers();
    result.actions = script.actionTimes();
    result.stalls = probe.longestStalls(8);
    return result;
}

void printRun(const RunResult& r, int seconds)
{
    const LoopProbe::Figures& f = r.figures;
    std::printf("%-22s %7d %8.3f %8.3f %9.3f %6d %7.1f %8.1f%% %9.3f\n", qPrintable(r.name), f.firings, f.medianMs,
                f.p99Ms, f.longestMs, f.overFrame, f.atSeconds, r.uiCpuMs / (seconds * 10.0), f.longestCpuMs);
}

void printActions(const RunResult& r)
{
    if (r.actions.empty())
        return;
    std::printf("\n%s: %d dance starts, %d music files opened (%d on the UI thread), %d display refreshes, %lld sound "
                "card buffers pulled late\n",
                qPrintable(r.name), r.danceStarts, r.opens, r.uiThreadOpens, r.displayRefreshes,
                static_cast<long long>(r.lateAudioBuffers));
    std::printf("  %-26s %6s %10s %10s %12s\n", "action", "count", "mean ms", "longest ms", "mean CPU ms");
    for (const auto& [action, times] : r.actions)
        std::printf("  %-26s %6d %10.3f %10.3f %12.3f\n", qPrintable(action), times.count, times.totalMs / times.count,
                    times.longestMs, times.cpuMs / times.count);
    if (r.stalls.empty())
        return;
    std::printf("  longest stalls over one frame, the UI thread's CPU time in them, and what ran meanwhile:\n");
    for (const LoopProbe::Stall& stall : r.stalls) {
        const QString marks = stall.marks.isEmpty() ? QStringLiteral("(the player's own timers, painting)")
                                                    : stall.marks.join(QStringLiteral(", "));
        std::printf("  %9.3f ms (CPU %7.3f ms) at %6.2f s: %s\n", stall.ms, stall.cpuMs, stall.atSeconds,
                    qPrintable(marks));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // No window needs a screen; a desktop run stays out of the way too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::optional<Args> parsed = parseArgs(QCoreApplication::arguments());
    if (!parsed) {
        std::fprintf(stderr, "usage: stall_probe [--seconds N] [--runs idle,evening,slow] [--slow-open-ms MS] "
                             "[--no-window]\n");
        return 2;
    }
    const Args& args = *parsed;
    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "stall_probe: no temporary directory\n");
        return 1;
    }
    std::printf("Load average at start: %s\n", qPrintable(loadAverage()));
    std::printf("Setting up (%d music files, %d dances)...\n", MusicFiles, DanceTable::MaxDances);
    std::fflush(stdout);
    const EveningHome::Music music = EveningHome::makeMusic(temp.filePath(QStringLiteral("music")), MusicFiles);
    if (!music.error.isEmpty()) {
        std::fprintf(stderr, "stall_probe: %s\n", qPrintable(music.error));
        return 1;
    }

    // Whatever the first turns of the event loop do once is not part of any run.
    runEventLoop(500);
    std::vector<RunResult> results;
    for (const QString& run : args.runs) {
        std::optional<RunResult> result;
        if (run == QLatin1String("idle")) {
            result = runIdle(args.seconds);
        } else if (run == QLatin1String("evening")) {
            result = runEvening(QStringLiteral("evening"), temp.filePath(QStringLiteral("evening")), music, 0, args);
        } else {
            result = runEvening(QStringLiteral("slow share"), temp.filePath(QStringLiteral("slow")), music,
                                args.slowOpenMs, args);
        }
        if (!result)
            return 1;
        results.push_back(std::move(*result));
    }

    std::printf("\nUI thread lateness over %d s, probe every %d ms (ms; display %s; slow share: every open %d ms):\n",
                args.seconds, LoopProbe::IntervalMs, args.window ? "window offscreen" : "content only",
                args.slowOpenMs);
    // UI CPU: the UI thread's share of one core; CPU max: see LoopProbe::Figures::longestCpuMs.
    std::printf("%-22s %7s %8s %8s %9s %6s %7s %9s %9s\n", "run", "firings", "median", "p99", "longest", ">16ms",
                "at s", "UI CPU", "CPU max");
    for (const RunResult& r : results)
        printRun(r, args.seconds);
    for (const RunResult& r : results)
        printActions(r);
    std::printf("Load average at end: %s\n", qPrintable(loadAverage()));

    const RunResult* idle = nullptr;
    for (const RunResult& r : results) {
        if (r.name == QLatin1String("idle event loop"))
            idle = &r;
    }
    if (idle) {
        std::printf("\n");
        // A perfectly idle loop can read 0: the ratio then counts from 1 us.
        const double longestBase = std::max(idle->figures.longestMs, 0.001);
        const double p99Base = std::max(idle->figures.p99Ms, 0.001);
        for (const RunResult& r : results) {
            if (&r == idle)
                continue;
            const QString longest = QStringLiteral("Longest stall, ") + r.name;
            const QString p99 = QStringLiteral("p99 lateness, ") + r.name;
            printRatioLine(qPrintable(longest), r.figures.longestMs, "idle loop", longestBase, FrameMs);
            printRatioLine(qPrintable(p99), r.figures.p99Ms, "idle loop", p99Base, FrameMs);
        }
    }
    return 0;
}
