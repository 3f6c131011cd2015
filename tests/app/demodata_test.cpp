// The demo set up on a first start: a database the loader accepts as it is,
// and a playable WAV for every dance.

#include "app/demodata.h"
#include "app/demotune.h"
#include "database/dancetable.h"
#include "database/databasecontext.h"
#include "database/databasefiles.h"
#include "database/databaseloader.h"
#include "platform/namecollation.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// What readWav found in one file. The flag valid turns true after the last check and the
// measuring; until then problem names the first check that failed, and the later fields keep their
// zero defaults.
struct WavInfo {
    bool valid = false;
    QString problem;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    double seconds = 0;
    double rms = 0; // of full scale
    int peak = 0;
};

// Reads the canonical 44-byte header the demo writes and measures the samples.
WavInfo readWav(const QString& path)
{
    WavInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        info.problem = QStringLiteral("cannot open");
        return info;
    }
    const QByteArray bytes = file.readAll();
    // Neither reader checks bounds, so the size test below has to come before the first call.
    auto u16 = [&](int at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    auto u32 = [&](int at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    // The size comparison stands first so that a file shorter than 44 bytes is turned away before
    // its fields are read. Finding "data" at offset 36 also rules out extra chunks between the
    // format and the samples.
    if (bytes.size() < 44 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE" || bytes.mid(12, 4) != "fmt " ||
        bytes.mid(36, 4) != "data") {
        info.problem = QStringLiteral("not a canonical RIFF/WAVE file");
        return info;
    }
    // The RIFF size leaves out its own first 8 bytes, the data size the whole header. For 20 s at
    // 22050 Hz, mono, 16 bits, the samples take 882000 bytes, the file 882044, and the two fields
    // hold 882036 and 882000.
    if (u32(4) != static_cast<quint32>(bytes.size() - 8) || u32(40) != static_cast<quint32>(bytes.size() - 44)) {
        info.problem = QStringLiteral("chunk sizes do not match the file size");
        return info;
    }
    // Format tag 1 is uncompressed PCM, which the sample loop below depends on.
    if (u16(20) != 1) {
        info.problem = QStringLiteral("not PCM");
        return info;
    }
    info.channels = u16(22);
    info.sampleRate = static_cast<int>(u32(24));
    info.bits = u16(34);
    // The header states the same facts twice, and the copies must agree: mono at 16 bits gives
    // blocks of 1 * 16 / 8 = 2 bytes, and 22050 Hz then gives 44100 bytes per second.
    if (u32(28) != u32(24) * u16(32) || u16(32) != info.channels * info.bits / 8) {
        info.problem = QStringLiteral("byte rate or block size inconsistent");
        return info;
    }
    // Two bytes per frame holds for 16-bit mono, which the caller checks through channels and
    // bits.
    const qsizetype frames = (bytes.size() - 44) / 2;
    double sum = 0;
    for (qsizetype i = 0; i < frames; ++i) {
        const auto s = qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i);
        sum += static_cast<double>(s) * s;
        // Taken as an int, the lowest sample -32768 gives a peak of 32768, which would not fit in
        // 16 bits.
        info.peak = std::max(info.peak, std::abs(static_cast<int>(s)));
    }
    info.seconds = static_cast<double>(frames) / info.sampleRate;
    // Dividing by 32768 puts the result between 0 and 1: a steady level of 1638 comes out near
    // 0.05. A file without samples gives 0 rather than a division by zero.
    info.rms = frames > 0 ? std::sqrt(sum / static_cast<double>(frames)) / 32768.0 : 0.0;
    info.valid = true;
    return info;
}

// One hash over names and contents, so a renamed, added or changed file gives another digest.
QByteArray folderDigest(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order, and the hash depends on it; without sorting, equal folders
    // could differ.
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : files) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // The path goes in relative to root, because two temporary directories have different
        // absolute paths.
        hash.addData(QDir(root).relativeFilePath(path).toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result();
}

qint64 folderSize(const QString& root)
{
    qint64 total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

TEST(DemoDataTest, IsNeededOnlyWhereNoDatabaseOrSettingsFileExists)
{
    struct Case {
        const char* file;
        bool needed;
    };
    // A null file name stands for an empty directory. The third case shares its beginning with a
    // database name and still must not count as one.
    const Case cases[] = {
        {nullptr, true},
        {"notes.txt", true},
        {"dance_data_int_bu.txt", true},
        {"dance_data_int.txt", false},
        {"dance_data_isr.txt", false},
        {"quorva_player.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(empty directory)");
        // A fresh directory for each case, so that a file from an earlier one cannot decide the
        // answer.
        TempProgramDir dir;
        if (c.file)
            dir.writeBytes(QString::fromLatin1(c.file), "x\r\n");
        EXPECT_EQ(DemoData::isNeeded(dir.path()), c.needed);
    }
}

// Rendering the tunes is shared: the demo is created once for the suite and the tests read the
// same directory. A test added here must leave that directory unchanged, or the result of the
// others would depend on their order.
class DemoDataLoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempProgramDir;
        QString error;
        // The outcome is stored rather than asserted, so that each test can stop with the
        // creator's own error text.
        s_created = DemoData::create(s_dir->path(), &error);
        s_error = error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // The services a load of the demo directory needs, all doubles.
    struct Services {
        // Members are built in the order they are declared: timers before notices, and the context
        // last, since it is handed prompts, notices and clock. The directory must exist by then,
        // as its path is read here.
        ScriptedPrompts prompts;
        VirtualTimers timers;
        Notices notices{timers};
        SettableClock clock;
        PickLists lists;
        DatabaseContext context{s_dir->path(), DatabaseId::International, prompts, notices, clock};
    };

    static TempProgramDir* s_dir;
    static bool s_created;
    static std::string s_error;
};

TempProgramDir* DemoDataLoadTest::s_dir = nullptr;
bool DemoDataLoadTest::s_created = false;
std::string DemoDataLoadTest::s_error;

TEST_F(DemoDataLoadTest, LoadsWithoutAQuestionOrAProblemAndUnchanged)
{
    ASSERT_TRUE(s_created) << s_error;
    const QString databaseName = DatabaseFiles::fileName(DatabaseId::International);
    // Taken before the load, to compare with what the file holds afterwards.
    const QByteArray written = s_dir->readBytes(databaseName);

    Services services;
    DanceTable table;
    DatabaseLoader loader(services.context, services.lists);

    EXPECT_EQ(loader.load(table), DatabaseLoader::Outcome::Loaded);
    EXPECT_TRUE(services.prompts.shown().empty()) << services.prompts.texts().join(u'\n').toStdString();
    EXPECT_FALSE(s_dir->exists(QString::fromLatin1(DatabaseFiles::ProblemLogName)));
    EXPECT_EQ(loader.droppedWithoutFile(), 0);
    // Fatal on a mismatch, because a dance lost in loading would make the checks below misleading.
    ASSERT_EQ(table.count(), DemoData::danceCount());
    EXPECT_GE(table.count(), 25);
    // Written in the form and order the loader keeps: its write-back changes nothing.
    EXPECT_EQ(s_dir->readBytes(databaseName), written);

    for (int i = 1; i < table.count(); ++i)
        EXPECT_LT(NameCollation::instance().compare(table[i - 1].DisplayName, table[i].DisplayName), 0)
            << table[i - 1].DisplayName.toStdString() << " / " << table[i].DisplayName.toStdString();

    // Text the line format has to carry: accents, a double quote, commas, apostrophes.
    const int coban = table.FindDanceByName(QStringLiteral("Çoban Oyunu"));
    // An index at or past the count is treated as not found; the test must stop here before using
    // it.
    ASSERT_LT(coban, table.count());
    EXPECT_EQ(table[coban].Country, QStringLiteral("Turkey"));
    const int hasapiko = table.FindDanceByName(QStringLiteral("Hasapiko"));
    ASSERT_LT(hasapiko, table.count());
    EXPECT_EQ(table[hasapiko].Comment, QStringLiteral("Hands on shoulders: the \"butcher's dance\""));

    QSet<QString> countries;
    QSet<int> types;
    int neverPlayed = 0;
    for (const DanceRecord& r : table.records()) {
        countries << r.Country;
        types << r.Type;
        neverPlayed += r.LastPlayed == DanceRecord::neverDate() ? 1 : 0;
    }
    EXPECT_GE(countries.size(), 10);
    // Equality of sets asks for two things: every type from 1 to 8 occurs, and no other does.
    EXPECT_EQ(types, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Together with the next line this asks for a mix: at least one dance without a play date and
    // at least one with.
    EXPECT_GT(neverPlayed, 0);
    EXPECT_LT(neverPlayed, table.count());
}

TEST_F(DemoDataLoadTest, EveryDanceHasAPlayableWavOfItsStatedLength)
{
    ASSERT_TRUE(s_created) << s_error;
    Services services;
    DanceTable table;
    ASSERT_EQ(DatabaseLoader(services.context, services.lists).load(table), DatabaseLoader::Outcome::Loaded);

    const PathMapper mapper(s_dir->path());
    for (const DanceRecord& r : table.records()) {
        SCOPED_TRACE(r.DisplayName.toStdString());
        EXPECT_EQ(r.Folder, QStringLiteral("Music"));
        EXPECT_EQ(r.Filename, r.DisplayName + QStringLiteral(".wav"));
        const QString path = mapper.toNative(r.Folder, r.Filename);
        EXPECT_TRUE(path.startsWith(s_dir->path())) << path.toStdString();
        const WavInfo wav = readWav(path);
        // Fatal, since the measured values mean nothing for a file that was turned down.
        ASSERT_TRUE(wav.valid) << wav.problem.toStdString();
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 22050);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_GE(wav.seconds, 20.0);
        EXPECT_LE(wav.seconds, 40.0);
        // A hundredth of a second is about 220 samples, room for a duration rounded to two
        // decimals.
        EXPECT_NEAR(r.Duration, wav.seconds, 0.01);
        // Music, not silence and not a clipped square wave.
        EXPECT_GT(wav.rms, 0.05);
        // Strictly below 32767, so a single sample at either end of the range fails.
        EXPECT_LT(wav.peak, 32767);
    }
    // 27 MiB is room for about 642 s of sound at 44100 bytes per second, so longer or additional
    // tunes can reach this limit.
    EXPECT_LT(folderSize(s_dir->filePath(QStringLiteral("Music"))), 27 * 1024 * 1024);
}

TEST_F(DemoDataLoadTest, TheSameDemoIsWrittenEveryTime)
{
    ASSERT_TRUE(s_created) << s_error;
    TempProgramDir again;
    // A second, independent run into another directory; any dependence on the time, the path or
    // unseeded chance would show up below.
    ASSERT_TRUE(DemoData::create(again.path()));
    EXPECT_EQ(again.readBytes(QStringLiteral("dance_data_int.txt")),
              s_dir->readBytes(QStringLiteral("dance_data_int.txt")));
    EXPECT_EQ(folderDigest(again.filePath(QStringLiteral("Music"))),
              folderDigest(s_dir->filePath(QStringLiteral("Music"))));
}

TEST(DemoTuneTest, LastsAtLeastTheLengthAskedForButLessThanABarMore)
{
    struct Case {
        DemoTune::Style style;
        double barSeconds;
    };
    // The bar length is the sum of the pulses times the style's second value: 3-2-2 at 0.27 gives
    // 7 * 0.27 = 1.89 s.
    const Case cases[] = {
        {{QStringLiteral("2-2"), 0.12, DemoTune::Mode::Major, 220.0, 7}, 4 * 0.12},
        {{QStringLiteral("3-2-2"), 0.27, DemoTune::Mode::HarmonicMinor, 146.83, 7}, 7 * 0.27},
        {{QStringLiteral("2-2-2-3"), 0.13, DemoTune::Mode::Hijaz, 174.61, 7}, 9 * 0.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style.pulses.toStdString());
        for (double wanted : {5.0, 20.0, 31.0}) {
            const auto samples = DemoTune::render(c.style, wanted);
            const double seconds = static_cast<double>(samples.size()) / DemoTune::SampleRate;
            // For 5 s of the first style, with bars of 0.48 s, ten bars last 4.8 s and are too
            // short; eleven last 5.28 s and fit under the limit of 5.481 s. The extra millisecond
            // allows for rounding to whole samples.
            EXPECT_GE(seconds, wanted);
            EXPECT_LT(seconds, wanted + c.barSeconds + 0.001);
        }
    }
    // Each dance gets its own tune.
    DemoTune::Style other = cases[0].style;
    // Nothing but the seed differs from the first style, so the seed alone must change the
    // samples.
    other.seed = 8;
    EXPECT_NE(DemoTune::render(cases[0].style, 20.0), DemoTune::render(other, 20.0));
}

} // namespace
