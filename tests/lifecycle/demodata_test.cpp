// The demo set up on a first start: a database the loader accepts as it is,
// and for every dance a music file (MP3, Ogg Vorbis or FLAC) that decodes to
// the length the database states. The tests make the short variant of the
// demo; it differs from the full one only in the length of the tunes.

#include "database/dancetable.h"
#include "database/databasecontext.h"
#include "database/databasefiles.h"
#include "database/databaseloader.h"
#include "lifecycle/demodata.h"
#include "lifecycle/demotune.h"
#include "platform/namecollation.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "support/audiofixtures.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The container a file really is, from its first bytes.
QString containerOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    const QByteArray head = file.read(64);
    if (head.startsWith("fLaC"))
        return QStringLiteral("flac");
    if (head.startsWith("OggS") && head.contains("\x01vorbis"))
        return QStringLiteral("ogg");
    // An ID3 tag, or straight into an MPEG audio frame (sync word, layer III).
    if (head.startsWith("ID3") || (head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE6) == 0xE2))
        return QStringLiteral("mp3");
    return QStringLiteral("unknown");
}

// What must be the same in two demos: the bytes of every file, except that an
// Ogg stream carries a random serial number, so there the decoded samples.
QByteArray folderDigest(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : files) {
        hash.addData(QDir(root).relativeFilePath(path).toUtf8());
        if (path.endsWith(QStringLiteral(".ogg"))) {
            const AudioFixtures::Decoded decoded = AudioFixtures::decodeFile(path);
            EXPECT_TRUE(decoded.ok) << path.toStdString();
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(decoded.samples.data()),
                                        qsizetype(decoded.samples.size() * sizeof(float))));
            continue;
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        hash.addData(file.readAll());
    }
    return hash.result();
}

TEST(DemoDataTest, IsNeededOnlyWhereNoneOfTheProgramsFilesOrTheirBackupsExist)
{
    struct Case {
        const char* file;
        bool needed;
    };
    const Case cases[] = {
        {nullptr, true},
        {"notes.txt", true},
        {"dance_data_int.txt", false},
        {"dance_data_isr.txt", false},
        {"quorva_player.ini", false},
        // What is left after the main files were lost is the user's to recover.
        {"dance_data_int_bu.txt", false},
        {"dance_data_isr_bu.txt", false},
        {"dance_data_int--backout_bu.txt", false},
        {"quorva_player_bu.ini", false},
        {"quorva_player_bad.ini", false},
        {"dance_data.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(empty directory)");
        TempProgramDir dir;
        if (c.file)
            dir.writeBytes(QString::fromLatin1(c.file), "x\r\n");
        EXPECT_EQ(DemoData::isNeeded(dir.path()), c.needed);
    }
}

TEST(DemoDataTest, WritesNoDatabaseWhenItsMusicCannotBeWritten)
{
    {
        SCOPED_TRACE("the music folder is a file");
        TempProgramDir dir;
        dir.writeBytes(QStringLiteral("Music"), "x");
        QString error;
        EXPECT_FALSE(DemoData::create(dir.path(), &error, DemoData::Length::Short));
        EXPECT_TRUE(error.contains(dir.filePath(QStringLiteral("Music")))) << error.toStdString();
        EXPECT_FALSE(dir.exists(QStringLiteral("dance_data_int.txt")));
    }
    {
        SCOPED_TRACE("one tune's place is taken by a folder");
        TempProgramDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Music/Ajde Jano.mp3"));
        QString error;
        EXPECT_FALSE(DemoData::create(dir.path(), &error, DemoData::Length::Short));
        EXPECT_TRUE(error.contains(QStringLiteral("Ajde Jano.mp3"))) << error.toStdString();
        EXPECT_FALSE(dir.exists(QStringLiteral("dance_data_int.txt")));
        EXPECT_TRUE(DemoData::isNeeded(dir.path()));
    }
}

class DemoDataLoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempProgramDir;
        QString error;
        s_created = DemoData::create(s_dir->path(), &error, DemoData::Length::Short);
        s_error = error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // The services a load of the demo directory needs, all doubles.
    struct Services {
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
    const QByteArray written = s_dir->readBytes(databaseName);

    Services services;
    DanceTable table;
    DatabaseLoader loader(services.context, services.lists);

    EXPECT_EQ(loader.load(table), DatabaseLoader::Outcome::Loaded);
    EXPECT_TRUE(services.prompts.shown().empty()) << services.prompts.texts().join(u'\n').toStdString();
    EXPECT_FALSE(s_dir->exists(QString::fromLatin1(DatabaseFiles::ProblemLogName)));
    EXPECT_EQ(loader.droppedWithoutFile(), 0);
    ASSERT_EQ(table.count(), DemoData::danceCount());
    EXPECT_GE(table.count(), 28);
    EXPECT_LE(table.count(), 32);
    // Written in the form and order the loader keeps: its write-back changes nothing.
    EXPECT_EQ(s_dir->readBytes(databaseName), written);

    for (int i = 1; i < table.count(); ++i)
        EXPECT_LT(NameCollation::instance().compare(table[i - 1].DisplayName, table[i].DisplayName), 0)
            << table[i - 1].DisplayName.toStdString() << " / " << table[i].DisplayName.toStdString();

    // Text the line format has to carry: accents, a double quote, commas, apostrophes.
    const int coban = table.FindDanceByName(QStringLiteral("Çoban Oyunu"));
    ASSERT_LT(coban, table.count());
    EXPECT_EQ(table[coban].Country, QStringLiteral("Turkey"));
    const int hasapiko = table.FindDanceByName(QStringLiteral("Hasapiko"));
    ASSERT_LT(hasapiko, table.count());
    EXPECT_EQ(table[hasapiko].Comment, QStringLiteral("Hands on shoulders: the \"butcher's dance\""));

    // A demo that shows what the Selector's choices do.
    QSet<QString> countries;
    QSet<int> types;
    QSet<int> energies;
    QSet<int> complexities;
    int neverPlayed = 0;
    for (const DanceRecord& r : table.records()) {
        countries << r.Country;
        types << r.Type;
        energies << r.Energy;
        complexities << r.Complexity;
        neverPlayed += r.LastPlayed == DanceRecord::neverDate() ? 1 : 0;
    }
    EXPECT_GE(countries.size(), 12);
    EXPECT_EQ(types, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_GE(energies.size(), 5);
    EXPECT_GE(complexities.size(), 3);
    EXPECT_GT(neverPlayed, 0);
    EXPECT_LT(neverPlayed, table.count());
}

TEST_F(DemoDataLoadTest, EveryDanceHasAMusicFileThatDecodesToItsDuration)
{
    ASSERT_TRUE(s_created) << s_error;
    Services services;
    DanceTable table;
    ASSERT_EQ(DatabaseLoader(services.context, services.lists).load(table), DatabaseLoader::Outcome::Loaded);

    const PathMapper mapper(s_dir->path());
    QMap<QString, int> containers;
    QSet<int> rates;
    QSet<int> channelCounts;
    double shortest = 1e9;
    double longest = 0;
    for (const DanceRecord& r : table.records()) {
        SCOPED_TRACE(r.DisplayName.toStdString());
        EXPECT_EQ(r.Folder, QStringLiteral("Music"));
        const QString suffix = QFileInfo(r.Filename).suffix();
        EXPECT_EQ(r.Filename, r.DisplayName + u'.' + suffix);
        const QString path = mapper.toNative(r.Folder, r.Filename);
        EXPECT_TRUE(path.startsWith(s_dir->path())) << path.toStdString();
        // The file is what its name says, not a WAV in disguise.
        EXPECT_EQ(containerOf(path), suffix);
        ++containers[suffix];

        const AudioFixtures::Decoded decoded = AudioFixtures::decodeFile(path);
        ASSERT_TRUE(decoded.ok) << decoded.error.toStdString();
        // The length the player will measure is the length the database states.
        EXPECT_NEAR(decoded.seconds(), r.Duration, 0.02);
        rates << decoded.sampleRate;
        channelCounts << decoded.channels;
        shortest = std::min(shortest, r.Duration);
        longest = std::max(longest, r.Duration);

        // Music, not silence and not a clipped square wave.
        EXPECT_GT(AudioFixtures::rms(decoded.samples, decoded.channels), 0.05);
        float peak = 0.0f;
        for (float sample : decoded.samples)
            peak = std::max(peak, std::abs(sample));
        EXPECT_LT(peak, 0.95f);
    }
    // A mix of the formats a collection holds, at both common rates, mono and stereo.
    EXPECT_EQ(containers.keys(), (QStringList{QStringLiteral("flac"), QStringLiteral("mp3"), QStringLiteral("ogg")}));
    for (int n : containers)
        EXPECT_GE(n, 5);
    EXPECT_EQ(rates, (QSet<int>{22050, 44100}));
    EXPECT_EQ(channelCounts, (QSet<int>{1, 2}));
    // The full demo's 30-90 s, a tenth as long here, and not all alike.
    EXPECT_GE(shortest, 30 * DemoData::ShortScale);
    EXPECT_LE(longest, 90 * DemoData::ShortScale + 2.0); // and the rest of a bar
    EXPECT_GT(longest - shortest, 40 * DemoData::ShortScale);
}

TEST_F(DemoDataLoadTest, TheSameDemoIsWrittenEveryTime)
{
    ASSERT_TRUE(s_created) << s_error;
    TempProgramDir again;
    ASSERT_TRUE(DemoData::create(again.path(), nullptr, DemoData::Length::Short));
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
    const Case cases[] = {
        {{QStringLiteral("2-2"), 0.12, DemoTune::Mode::Major, 220.0, 7}, 4 * 0.12},
        {{QStringLiteral("3-2-2"), 0.27, DemoTune::Mode::HarmonicMinor, 146.83, 7}, 7 * 0.27},
        {{QStringLiteral("2-2-2-3"), 0.13, DemoTune::Mode::Hijaz, 174.61, 7}, 9 * 0.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style.pulses.toStdString());
        for (const auto& [rate, channels] : {std::pair{22050, 1}, std::pair{44100, 2}}) {
            for (double wanted : {3.0, 11.0}) {
                const std::vector<float> samples = DemoTune::render(c.style, wanted, rate, channels);
                ASSERT_EQ(samples.size() % channels, 0u);
                const double seconds = static_cast<double>(samples.size() / channels) / rate;
                EXPECT_GE(seconds, wanted);
                EXPECT_LT(seconds, wanted + c.barSeconds + 0.001);
            }
        }
    }
    // The same style gives the same music; each dance gets its own tune.
    const DemoTune::Style& style = cases[0].style;
    EXPECT_EQ(DemoTune::render(style, 3.0, 22050, 1), DemoTune::render(style, 3.0, 22050, 1));
    DemoTune::Style other = style;
    other.seed = 8;
    EXPECT_NE(DemoTune::render(style, 3.0, 22050, 1), DemoTune::render(other, 3.0, 22050, 1));
}

TEST(DemoTuneTest, StereoSetsTheMelodyLeftAndTheBassRight)
{
    const DemoTune::Style style{QStringLiteral("2-2"), 0.15, DemoTune::Mode::Major, 196.0, 3};
    const std::vector<float> stereo = DemoTune::render(style, 4.0, 44100, 2);
    const std::vector<float> mono = DemoTune::render(style, 4.0, 44100, 1);
    ASSERT_EQ(stereo.size(), 2 * mono.size());
    // The melody sits an octave above the root (392 Hz), the bass an octave below (98 Hz).
    const double melodyLeft = AudioFixtures::toneAmplitude(stereo, 392.0, 44100, 2, 0);
    const double melodyRight = AudioFixtures::toneAmplitude(stereo, 392.0, 44100, 2, 1);
    const double bassLeft = AudioFixtures::toneAmplitude(stereo, 98.0, 44100, 2, 0);
    const double bassRight = AudioFixtures::toneAmplitude(stereo, 98.0, 44100, 2, 1);
    EXPECT_GT(melodyLeft, 1.2 * melodyRight);
    EXPECT_GT(bassRight, 1.2 * bassLeft);
    // Peaks at three quarters of full scale, in either layout.
    for (const std::vector<float>* samples : {&stereo, &mono}) {
        float peak = 0.0f;
        for (float sample : *samples)
            peak = std::max(peak, std::abs(sample));
        EXPECT_NEAR(peak, 0.75f, 1e-4f);
    }
}

} // namespace
