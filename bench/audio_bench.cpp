// The audio engine's real-time and loading costs:
// - one device callback of 1024 frames with every stage on (tempo, EQ, reverb,
//   volume), worst and median, against the same callback with every stage off
//   and against the callback's real-time budget (1024 / 44100 s);
// - the frames between a tempo change and its first effect on the output;
// - the stretcher as the engine sets it up, with its quick splice search and
//   with the full one: CPU time and the splice noise on steady tones;
// - a load on the UI thread for each format (and a two-hour MP3): its CPU and
//   wall time against measuring the length there (as loads once did), the
//   time until the decode thread has made the length exact, and the length's
//   error against the decoded sample count at load and once settled.
#include "audio/audiofileencoder.h"
#include "audio/audiohost.h"
#include "audio/ffmpegsource.h"
#include "audio/playerengine.h"
#include "audio/virtualoutput.h"
#include "benchdoubles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ctime>
#include <memory>
#include <soundtouch/SoundTouch.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int Frames = 1024;
// About 23,220 microseconds: 1e6 * 1024 / 44100. A callback that takes longer than this delivers
// its sound too late for the device.
constexpr double BudgetUs = 1e6 * Frames / Rate;

struct Host final : AudioHost {
    // Used as they stand by a Rig with the stages off; a Rig with the stages on replaces all four.
    // toneSlider() does not check its argument, so a band must be 0 to 3.
    int tone[4] = {10, 10, 10, 20};
    int toneSlider(int band) const override { return tone[band]; }
    int volumeSlider() const override { return -800; }
    double tempoFactor() const override { return 1.0; }
    double progressFraction() const override { return 0.0; }
    QString lastStartedPath() const override { return QString(); }
};

std::vector<float> music(double seconds)
{
    return benchdoubles::musicSignal(seconds, Rate);
}

struct Files {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};
// Points at an object in main's frame. The benchmarks run before main returns, so the directory
// and the files in it exist for as long as they are needed.
Files* g_files = nullptr;

bool encode(const QString& name, const std::vector<float>& samples, const AudioFileEncoder::Options& o = {})
{
    QString error;
    // The samples are interleaved stereo, so the frame count is half the vector's size: three
    // minutes are 15,876,000 samples and 7,938,000 frames.
    if (!AudioFileEncoder::encodeFile(g_files->path(name), samples.data(), static_cast<qint64>(samples.size() / 2),
                                      Rate, o, &error)) {
        std::fprintf(stderr, "cannot make %s: %s\n", qPrintable(name), qPrintable(error));
        return false;
    }
    return true;
}

// An engine with a virtual device that the benchmark drives by hand. The host is declared before
// the engine, so it is built first and destroyed last, and the engine can ask it for settings
// throughout its life.
struct Rig {
    Host host;
    VirtualOutput* output = nullptr;
    std::unique_ptr<PlayerEngine> engine;
    explicit Rig(bool allStages)
    {
        // The sliders are moved before the engine is built, so that it finds these positions
        // whenever it first asks for them.
        if (allStages) {
            host.tone[0] = 5;
            host.tone[1] = 13;
            host.tone[2] = 6;
            host.tone[3] = 14;
        }
        // Ownership of the output moves into the engine, so the plain pointer is taken first; it
        // is the only way left to call renderInto().
        auto out = std::make_unique<VirtualOutput>(Frames);
        output = out.get();
        engine = std::make_unique<PlayerEngine>(host, std::move(out));
    }
};

// Sorts its own copy and takes the element at the rounded-down index, without interpolating: for
// 4000 values, p = 0.99 gives 3959.01 and so index 3959, and p = 0.5 gives the lower of the two
// middle values. The vector must not be empty, because size() - 1 would wrap around.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

std::vector<double> callbackTimes(bool allStages, int callbacks)
{
    Rig rig(allStages);
    rig.engine->load(g_files->path("callback.mp3"));
    rig.engine->waitForLoad();
    rig.engine->setTempo(allStages ? 1.13 : 1.0);
    // The host reports a volume slider of -800 in both cases, so the run with the stages off has
    // to ask for 0 itself.
    rig.engine->setVolume(allStages ? -800 : 0);
    rig.engine->play();
    std::vector<float> buffer(Frames * 2);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(callbacks));
    for (int i = 0; i < callbacks; ++i) {
        // The file lasts one minute, about 2,584 callbacks at tempo 1.0, so a run of 4000 passes
        // its end. Playback is then started again from the beginning.
        if (rig.engine->activity() == AudioEngine::Activity::Stopped) {
            rig.engine->seekToFraction(0.0);
            rig.engine->play();
        }
        rig.engine->waitForDecoder(); // never measure a starved callback
        if (rig.engine->activity() != AudioEngine::Activity::Playing)
            std::fprintf(stderr, "callback bench: starved at %d\n", i);
        // Only renderInto() lies between the two clock readings; waiting for the decoder,
        // restarting and storing the result are left out of the time.
        const auto t0 = std::chrono::steady_clock::now();
        rig.output->renderInto(buffer.data(), Frames);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        benchmark::DoNotOptimize(buffer.data());
    }
    return times;
}

void BM_DeviceCallback1024(benchmark::State& state)
{
    std::vector<double> on;
    std::vector<double> off;
    for (auto _ : state) {
        on = callbackTimes(true, 4000);
        off = callbackTimes(false, 4000);
    }
    // The worst time is one single callback out of 4000, so one interruption by the system can set
    // it; the median and the 99th percentile are steadier between runs.
    const double medianOn = percentile(on, 0.5);
    const double worstOn = *std::max_element(on.begin(), on.end());
    const double medianOff = percentile(off, 0.5);
    state.counters["median_us"] = medianOn;
    state.counters["p99_us"] = percentile(on, 0.99);
    state.counters["worst_us"] = worstOn;
    state.counters["median_off_us"] = medianOff;
    state.counters["median_vs_stages_off"] = medianOn / medianOff;
    // A share of the real-time budget: a median of 232 microseconds gives about 0.01, and a value
    // above 1 means that the callback missed its deadline.
    state.counters["median_of_budget"] = medianOn / BudgetUs;
    state.counters["worst_of_budget"] = worstOn / BudgetUs;
}

// Two identical chains; one changes its tempo at a callback boundary. The
// first output frame where they differ is where the change is heard.
qint64 tempoLatency(double before, double after)
{
    Rig a(true);
    Rig b(true);
    // Both chains get the same file, tempo and calls in the same order. Any other difference
    // between them would be taken for the tempo change.
    for (Rig* r : {&a, &b}) {
        r->engine->load(g_files->path("callback.mp3"));
        r->engine->waitForLoad();
        r->engine->setTempo(before);
        r->engine->play();
    }
    std::vector<float> x(Frames * 2);
    std::vector<float> y(Frames * 2);
    // The chains first play 40 * 1024 = 40,960 frames, about 0.93 s, so that the change meets a
    // stream already running rather than one just starting.
    const int changeAt = 40;
    for (int i = 0; i < 200; ++i) {
        if (i == changeAt)
            b.engine->setTempo(after);
        // Both decoders must have caught up before either chain renders: a starved chain would
        // differ from the other for a reason that has nothing to do with tempo.
        a.engine->waitForDecoder();
        b.engine->waitForDecoder();
        a.output->renderInto(x.data(), Frames);
        b.output->renderInto(y.data(), Frames);
        // Compares the left channel for exact equality, with no tolerance, so even the smallest
        // change in a sample counts. A first difference at frame 100 of callback 42 gives 2 * 1024
        // + 100 = 2148 frames after the change.
        for (int f = 0; f < Frames; ++f) {
            if (x[static_cast<size_t>(2 * f)] != y[static_cast<size_t>(2 * f)])
                return static_cast<qint64>(i - changeAt) * Frames + f;
        }
    }
    // No difference within the 200 callbacks; the counters then show -1 frame.
    return -1;
}

void BM_TempoChangeLatency(benchmark::State& state)
{
    qint64 stretched = 0;
    qint64 fromNormal = 0;
    for (auto _ : state) {
        stretched = tempoLatency(1.1, 1.2);
        fromNormal = tempoLatency(1.0, 1.2);
    }
    state.counters["frames_1.1_to_1.2"] = static_cast<double>(stretched);
    state.counters["frames_1.0_to_1.2"] = static_cast<double>(fromNormal);
    // Frames to milliseconds at 44.1 kHz: 2205 frames are 50 ms.
    state.counters["ms_1.1_to_1.2"] = 1000.0 * static_cast<double>(stretched) / Rate;
}

// Counts the frames by decoding the whole file, which gives the reference the reported lengths are
// compared with. Returns -1 when the file cannot be opened. A read of zero or less ends the count,
// so the result is whatever was decoded up to there.
qint64 decodedFrames(const QString& path)
{
    auto source = FfmpegSource::openFile(path, FfmpegSource::Probe::Any);
    if (!source)
        return -1;
    // Room for 8192 stereo frames; read() is given frames, not samples.
    std::vector<float> buffer(8192 * 2);
    qint64 total = 0;
    int n = 0;
    while ((n = source->read(buffer.data(), 8192)) > 0)
        total += n;
    return total;
}

// CPU time of the calling thread alone, in milliseconds, so work done meanwhile on the decode
// thread is not counted. 2 s and 500,000,000 ns give 2500.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// An empty set gives 0 here, since percentile() needs at least one value.
double median(std::vector<double> v)
{
    return v.empty() ? 0.0 : percentile(std::move(v), 0.5);
}

// A steady tone of `f0` with its harmonics up to 4 kHz, stretched to tempo
// 1.15 (speed factor 1.1) by the stretcher set up as the engine does; returns
// the energy that is not at the harmonics (what the splices add) against the
// energy that is, in dB, and the thread's CPU seconds spent stretching.
double spliceNoiseDb(double f0, bool quickSeek, double* cpuSeconds)
{
    const qint64 frames = 8 * Rate;
    std::vector<double> partials;
    // For 110 Hz this gives 36 partials, up to 3960 Hz; for 440 Hz it gives 9.
    for (double f = f0; f < 4000.0; f += f0)
        partials.push_back(f);
    std::vector<float> input(static_cast<size_t>(frames) * 2);
    // Partial h has the amplitude 0.3 / (h + 1) and starts h radians into its cycle, so the
    // partials do not all begin in step. Both channels carry the same signal.
    for (qint64 i = 0; i < frames; ++i) {
        double v = 0;
        for (size_t h = 0; h < partials.size(); ++h)
            v += 0.3 / double(h + 1) * std::sin(2 * M_PI * partials[h] * double(i) / Rate + double(h));
        input[static_cast<size_t>(2 * i)] = input[static_cast<size_t>(2 * i + 1)] = static_cast<float>(v);
    }
    soundtouch::SoundTouch st;
    st.setSampleRate(Rate);
    st.setChannels(2);
    // These figures have to follow the engine's own settings, or the results say nothing about
    // what the player does. At 44.1 kHz they are about 1323 frames of sequence, 529 of search
    // window and 353 of overlap.
    st.setSetting(SETTING_SEQUENCE_MS, 30);
    st.setSetting(SETTING_SEEKWINDOW_MS, 12);
    st.setSetting(SETTING_OVERLAP_MS, 8);
    st.setSetting(SETTING_USE_AA_FILTER, 0);
    st.setSetting(SETTING_USE_QUICKSEEK, quickSeek ? 1 : 0);
    st.setTempo(1.15);
    std::vector<float> out;
    std::vector<float> slice(Frames * 2);
    const double cpu0 = threadCpuMs();
    // Feeds 256 frames at a time and empties the stretcher after each slice. The last 32 of the
    // 352,800 frames do not fill a slice and are dropped, and nothing is flushed at the end: the
    // spectrum uses only an early part of the output. Copying to `out` is timed too, equally for
    // both searches.
    for (qint64 i = 0; i + 256 <= frames; i += 256) {
        st.putSamples(input.data() + 2 * i, 256);
        while (const unsigned n = st.receiveSamples(slice.data(), Frames))
            out.insert(out.end(), slice.begin(), slice.begin() + 2 * n);
    }
    *cpuSeconds = (threadCpuMs() - cpu0) / 1000.0;
    // A Hann-windowed spectrum of 1.5 s: the power within 4 Hz of a harmonic
    // is the tone's, the rest the splices'.
    constexpr size_t Size = 65536;
    // Takes the left channel from one second in, past the stretcher's start: output frames 44,100
    // to 109,635, out of the roughly 306,000 that 8 s of input give at tempo 1.15.
    std::vector<std::complex<double>> x(Size);
    for (size_t i = 0; i < Size; ++i)
        x[i] = (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / Size)) * double(out[2 * (Rate + i)]);
    // Puts the input in bit-reversed order, which the passes below rely on. j counts like i but
    // carries from the top bit downwards: i = 1, 2, 3 gives j = 32768, 16384, 49152. Swapping only
    // when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < Size; ++i) { // radix-2 FFT, in place
        size_t bit = Size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len points, so 16
    // passes reach 65536.
    for (size_t len = 2; len <= Size; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < Size; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= turn) {
                // Both values are copied before either is overwritten, as the results go back into
                // the same two places.
                const std::complex<double> a = x[i + k];
                const std::complex<double> b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    double tones = 0;
    double rest = 0;
    // The bins are about 0.67 Hz apart, so 4 Hz covers nearly 6 bins on each side of a harmonic,
    // wider than the 2 bins to which the Hann window spreads a steady tone. Bin 0 is the constant
    // offset, and the upper half mirrors the lower for real input; both are left out.
    for (size_t bin = 1; bin < Size / 2; ++bin) {
        const double f = double(bin) * Rate / Size;
        const bool tone = std::any_of(partials.begin(), partials.end(), [f](double p) { return std::abs(f - p) < 4; });
        (tone ? tones : rest) += std::norm(x[bin]);
    }
    // A ratio of powers, hence the factor 10: noise at a thousandth of the tone's power gives -30
    // dB. Lower is better.
    return 10 * std::log10(rest / tones);
}

void BM_StretcherSplices(benchmark::State& state)
{
    for (auto _ : state) {
        double cpuFull = 0;
        double cpuQuick = 0;
        for (const double f0 : {110.0, 220.0, 440.0}) {
            double cpu = 0;
            // Through int, so that the counter names end in "110" rather than "110.000000".
            const std::string at = std::to_string(static_cast<int>(f0));
            state.counters["noise_full_dB_" + at] = spliceNoiseDb(f0, false, &cpu);
            cpuFull += cpu;
            state.counters["noise_quick_dB_" + at] = spliceNoiseDb(f0, true, &cpu);
            cpuQuick += cpu;
        }
        // Summed over the three pitches before dividing; below 1, the quick search costs less than
        // the full one.
        state.counters["cpu_quick_vs_full"] = cpuQuick / cpuFull;
    }
}

// The benchmark's own thread stands in for the UI thread, so threadCpuMs() around load() shows
// what that thread pays, while the wall time also includes any waiting inside load().
void BM_LoadOnUiThread(benchmark::State& state, const QString& name)
{
    const QString path = g_files->path(name);
    std::vector<double> loadCpu, loadWall, settle, syncWall;
    qint64 estimate = -1;
    qint64 settled = -1;
    for (auto _ : state) {
        Rig rig(false); // a new engine each time: it remembers measured lengths
        const double cpu0 = threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        rig.engine->load(path);
        loadWall.push_back(msSince(t0));
        loadCpu.push_back(threadCpuMs() - cpu0);
        // The load's cost is already recorded, so waiting here does not add to it. The duration
        // read next is the one known once the load is done, before this thread waits for it to
        // settle.
        rig.engine->waitForLoad();
        estimate = std::llround(rig.engine->duration() * Rate);
        // Polls every 200 microseconds, so the settling time can read about that much too long.
        // That time counts from t0 and therefore includes the load itself.
        while (!rig.engine->durationSettled())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        settle.push_back(msSince(t0));
        settled = std::llround(rig.engine->duration() * Rate);

        // What the UI thread paid when it measured the length itself.
        const auto t1 = std::chrono::steady_clock::now();
        // Opening the file belongs to this cost as well. A source that already knows its exact
        // length is not measured, so for it the time is that of opening alone.
        auto source = FfmpegSource::openFile(path, FfmpegSource::Probe::Any);
        if (source && !source->lengthIsExact())
            source->measureLength();
        syncWall.push_back(msSince(t1));
    }
    // One full decode outside the timed loop gives the true length, against which both errors are
    // taken.
    const auto t0 = std::chrono::steady_clock::now();
    const qint64 decoded = decodedFrames(path);
    const double decodeMs = msSince(t0);
    state.counters["load_cpu_ms"] = median(loadCpu);
    state.counters["load_ms"] = median(loadWall);
    state.counters["measure_at_load_ms"] = median(syncWall);
    state.counters["load_vs_measure_at_load"] = median(loadWall) / median(syncWall);
    state.counters["settled_after_ms"] = median(settle);
    // Positive when the reported length is too long: 441 frames too many give 10 ms.
    state.counters["estimate_error_ms"] = 1000.0 * static_cast<double>(estimate - decoded) / Rate;
    state.counters["error_ms"] = 1000.0 * static_cast<double>(settled - decoded) / Rate;
    state.counters["full_decode_ms"] = decodeMs;
    state.SetLabel(name.toStdString());
}

// Two hours of music, written a minute at a time (made only when its benchmark runs).
bool makeLongMp3(const QString& name)
{
    // The benchmark may be called again for another repetition; the file is then reused.
    if (QFileInfo::exists(g_files->path(name)))
        return true;
    // The same minute is written 120 times, which keeps about 21 MB of samples in memory instead
    // of 2.5 GB.
    const std::vector<float> minute = music(60.0);
    AudioFileEncoder encoder;
    AudioFileEncoder::Options o;
    o.mp3InfoTag = false;
    if (!encoder.open(g_files->path(name), Rate, o))
        return false;
    for (int i = 0; i < 120; ++i) {
        if (!encoder.write(minute.data(), static_cast<qint64>(minute.size() / 2)))
            return false;
    }
    return encoder.finish();
}

} // namespace

int main(int argc, char** argv)
{
    Files files;
    g_files = &files;
    const std::vector<float> minute = music(60.0);
    const std::vector<float> three = music(180.0);
    AudioFileEncoder::Options vbr;
    vbr.mp3Mode = AudioFileEncoder::Mp3Mode::Vbr;
    AudioFileEncoder::Options vbrNoTag = vbr;
    // The tag carries the frame count, so without it a reader has to estimate or measure the
    // length.
    vbrNoTag.mp3InfoTag = false;
    AudioFileEncoder::Options cbrNoTag;
    cbrNoTag.mp3InfoTag = false;
    if (!encode("callback.mp3", minute))
        return 1;
    struct Format {
        const char* name;
        AudioFileEncoder::Options options;
    };
    const Format formats[] = {{"cbr-tag.mp3", {}},  {"cbr-notag.mp3", cbrNoTag},
                              {"vbr-tag.mp3", vbr}, {"vbr-notag.mp3", vbrNoTag},
                              {"a.m4a", {}},        {"a.wma", {}},
                              {"a.ogg", {}},        {"a.opus", {}},
                              {"a.flac", {}},       {"a.wav", {}}};
    // All the three-minute files are made here, even when a filter later leaves out their
    // benchmarks; a file that cannot be made ends the program before anything runs.
    for (const Format& f : formats) {
        if (!encode(QString::fromLatin1(f.name), three, f.options))
            return 1;
        benchmark::RegisterBenchmark(
            (std::string("BM_LoadOnUiThread/3min/") + f.name).c_str(),
            [name = QString::fromLatin1(f.name)](benchmark::State& s) { BM_LoadOnUiThread(s, name); })
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    // The long file is made before the timed loop is entered, so encoding it does not count.
    benchmark::RegisterBenchmark("BM_LoadOnUiThread/2h/cbr-notag.mp3",
                                 [](benchmark::State& s) {
                                     if (!makeLongMp3(QStringLiteral("2h.mp3"))) {
                                         s.SkipWithError("cannot make the two-hour file");
                                         return;
                                     }
                                     BM_LoadOnUiThread(s, QStringLiteral("2h.mp3"));
                                 })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    // One iteration is enough, since the function already times 4000 callbacks per setting; left
    // to itself the library would choose the number of iterations.
    benchmark::RegisterBenchmark("BM_DeviceCallback1024", BM_DeviceCallback1024)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StretcherSplices", BM_StretcherSplices)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TempoChangeLatency", BM_TempoChangeLatency)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    // Reads options such as the benchmark filter from the command line, so it has to come before
    // the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
