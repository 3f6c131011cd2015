// Time to set up the first-run demo (synthesis and encoding of every tune, and
// the database), against a baseline measured in the same run: the ffmpeg
// command-line tool transcoding the same files into the same formats, one
// process per file (the encoding work alone, as a shell script would do it).
//
//   quorva_demo_bench [runs]     (default 3; the median run is reported)

#include "lifecycle/demodata.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QStringList musicFiles(const QString& dir)
{
    QStringList files;
    QDirIterator it(QDir(dir).filePath(QString::fromLatin1(DemoData::MusicFolder)), QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Every file transcoded by the ffmpeg tool into its own format (rate and
// channels kept, the tool's default encoder for the extension).
bool transcodeWithFfmpeg(const QString& ffmpeg, const QStringList& files, const QString& outDir, Timing& timing)
{
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    for (const QString& file : files) {
        const QString out = QDir(outDir).filePath(QFileInfo(file).fileName());
        QProcess process;
        process.start(ffmpeg,
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y"),
                       QStringLiteral("-threads"), QStringLiteral("1"), QStringLiteral("-i"), file, out});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "ffmpeg failed on %s: %s\n", qPrintable(file),
                         process.readAllStandardError().constData());
            return false;
        }
    }
    timing.wall = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    timing.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);

    std::vector<double> walls;
    std::vector<double> cpus;
    QTemporaryDir lastDemo;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        QString error;
        if (!DemoData::create(run + 1 == runs ? lastDemo.path() : dir.path(), &error)) {
            std::fprintf(stderr, "demo set-up failed: %s\n", qPrintable(error));
            return 1;
        }
        walls.push_back(static_cast<double>(wall.nsecsElapsed()) / 1e9);
        cpus.push_back(cpuSeconds(RUSAGE_SELF) - cpuBefore);
        std::printf("demo set-up, run %d: %.2f s real, %.2f s CPU\n", run + 1, walls.back(), cpus.back());
    }

    const QStringList files = musicFiles(lastDemo.path());
    qint64 bytes = 0;
    for (const QString& file : files)
        bytes += QFileInfo(file).size();
    std::printf("%lld music files, %.1f MB\n", static_cast<long long>(files.size()), static_cast<double>(bytes) / 1e6);

    const double wall = median(walls);
    const double cpu = median(cpus);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::printf("demo set-up: %.2f s real, %.2f s CPU (no ffmpeg tool for the baseline)\n", wall, cpu);
        return 0;
    }
    QTemporaryDir outDir;
    Timing baseline;
    if (!transcodeWithFfmpeg(ffmpeg, files, outDir.path(), baseline))
        return 1;
    std::printf("\nbaseline, ffmpeg tool transcoding the same files: %.2f s real, %.2f s CPU\n", baseline.wall,
                baseline.cpu);
    std::printf("demo set-up / ffmpeg baseline = %.2fx real time, %.2fx CPU  [%.2f s / %.2f s real, %.2f s / "
                "%.2f s CPU]\n",
                wall / baseline.wall, cpu / baseline.cpu, wall, baseline.wall, cpu, baseline.cpu);
    return 0;
}
