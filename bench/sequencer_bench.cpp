// The play sequencer's two timer ticks on the largest database the player
// allows (32,667 dances) with a full Program (229 entries): the 100 ms tick
// (progress and countdown) and the 1 s tick (end detection, clock and the
// Program finish estimate over every queued dance). Each is printed against a
// baseline measured in the same run: the 100 ms tick against reading the
// engine and formatting the two time labels by hand, the 1 s tick against the
// same estimate looking every name up with the table's own lookup.
#include "audio/audioengine.h"
#include "dancegenerator.h"
#include "database/dancetable.h"
#include "idletimers.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "playback/progressmarker.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"
#include "playback/specialentries.h"
#include "quietprompts.h"
#include "recordingreporter.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// A dance that plays on for ever at 50 s of 200 s.
class SteadyEngine final : public AudioEngine {
public:
    void load(const QString& path, LoadDone = {}) override { m_path = path; }
    bool loading() const override { return false; }
    double duration() const override { return 200.0; }
    double position() const override { return 50.0; }
    QString fileName() const override { return m_path; }
    Activity activity() const override { return Activity::Playing; }
    void seekToFraction(double) override {}
    void setCdDrive(const QString&) override {}
    void setTempo(double) override {}
    void setSpeed(double) override {}
    double speed() const override { return 1.0; }
    void setVolume(int) override {}
    void applyTone(ToneBand) override {}
    void play() override {}
    void stop() override {}
    void stopAndReloadAtMarker() override {}
    void pauseAndRewindToMarker() override {}
    void releaseFile() override {}
    void shutDown() override {}
    Error lastError() const override { return Error::None; }
    Error reopenOutput() override { return Error::None; }

private:
    QString m_path;
};

class FullProgram final : public SequencerQueue {
public:
    QStringList entries;
    int visibleRowCount() const override { return 29; }
    QString row(int index) const override { return index < 29 ? entries.value(index) : QString(); }
    int overflowCount() const override { return std::max(0, static_cast<int>(entries.size()) - 29); }
    QString overflowRow(int index) const override { return entries.value(29 + index); }
    void move_up_queue(int) override {}
    void insertTopRow(const QString&) override {}
    void SaveQueueFiles() override {}
    void strikeThrough(const QString&) override {}
};

class FixedControls final : public SequencerControls {
public:
    void showSpeed(double) override {}
    void reapplyTempo() override {}
    int volumeSlider() const override { return -780; }
    void setVolumeSlider(int) override {}
    QString pauseBoxText() const override { return QStringLiteral("5"); }
    void setPauseBoxText(const QString&) override {}
    double pauseLength() const override { return 5.0; }
};

struct BenchData {
    static BenchData& instance()
    {
        static BenchData data;
        return data;
    }
    BenchData()
    {
        session.dances() = DanceGenerator::toTable(DanceGenerator().generate(DanceTable::MaxDances));
        const DanceTable& table = session.dances();
        // Dances from all over the table, the last ones too (the slowest for a walk).
        for (int i = 0; i < 229; ++i)
            program.entries << table[table.count() - 1 - i * (table.count() / 229)].DisplayName;
        sequencer = std::make_unique<Sequencer>(Sequencer::Services{session, program, controls, engine, timers, clock,
                                                                    prompts, notices, runningLog, paths, dir.path()});
        engine.load(QStringLiteral("/music/a.mp3"));
    }

    QTemporaryDir dir;
    Session session;
    FullProgram program;
    FixedControls controls;
    SteadyEngine engine;
    IdleTimers timers;
    SystemClock clock;
    QuietPrompts prompts;
    Notices notices{timers};
    RunningLog runningLog{dir.path()};
    PathMapper paths{dir.path()};
    std::unique_ptr<Sequencer> sequencer;
};

void BM_ProgressTick(benchmark::State& state)
{
    Sequencer& sequencer = *BenchData::instance().sequencer;
    for (auto _ : state) {
        sequencer.progressTick();
        benchmark::DoNotOptimize(sequencer.state().progressMarker);
    }
}
BENCHMARK(BM_ProgressTick)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// The least a progress tick can do: read the engine, format both labels, place the marker.
void BM_ProgressTickPlain(benchmark::State& state)
{
    const AudioEngine& engine = BenchData::instance().engine;
    QString elapsed;
    QString total;
    int marker = 0;
    for (auto _ : state) {
        const long d = std::lround(engine.duration());
        const long p = std::lround(engine.position());
        elapsed = QStringLiteral("%1:%2").arg(p / 60).arg(p % 60, 2, 10, QLatin1Char('0'));
        total = QStringLiteral("%1:%2").arg(d / 60).arg(d % 60, 2, 10, QLatin1Char('0'));
        marker = static_cast<int>((ProgressMarker::Units * p + ProgressMarker::Units) / (d + 1));
        benchmark::DoNotOptimize(marker);
        benchmark::DoNotOptimize(elapsed.data());
        benchmark::DoNotOptimize(total.data());
    }
}
BENCHMARK(BM_ProgressTickPlain)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

void BM_SecondTick(benchmark::State& state)
{
    Sequencer& sequencer = *BenchData::instance().sequencer;
    for (auto _ : state) {
        sequencer.secondTick();
        benchmark::DoNotOptimize(sequencer.state().finishText.data());
    }
}
BENCHMARK(BM_SecondTick)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// The finish estimate with the table's own name lookup for every queued dance.
void BM_SecondTickTableLookup(benchmark::State& state)
{
    BenchData& data = BenchData::instance();
    const DanceTable& table = data.session.dances();
    for (auto _ : state) {
        double seconds = 0;
        for (const QString& name : data.program.entries) {
            if (!Entry::playsMusic(Entry::kindOf(name)))
                continue;
            const int index = table.FindDanceByName(name);
            if (index < table.count() && table[index].Duration > 0) {
                const double speed = table[index].Speed == 0 ? 1.0 : table[index].Speed;
                seconds += table[index].Duration / (speed * speed);
            }
            seconds += 5;
        }
        benchmark::DoNotOptimize(seconds);
    }
}
BENCHMARK(BM_SecondTickTableLookup)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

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

    std::printf("\nOn %d dances with 229 queued (medians of the repetitions, real time):\n",
                BenchData::instance().session.dances().count());
    reporter.printRatio("100 ms tick", "BM_ProgressTick", "BM_ProgressTickPlain", "plain labels");
    reporter.printRatio("1 s tick", "BM_SecondTick", "BM_SecondTickTableLookup", "table lookups");
    return 0;
}
