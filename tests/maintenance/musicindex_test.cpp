// The one walk of the search for lost music against the walk per file that it
// replaces, on generated trees, and the trees that could stop a walk: link
// loops and unreadable directories.
#include "maintenance/musicindex.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The walk for one file as the search describes it, written independently of
// the index: in each directory collect the subdirectories (hidden ones too,
// links to directories left out), stop at a directory that holds the file
// (ignoring letter case) and remember it, else descend in name order (case
// aside, then by code point). The last directory remembered wins.
void walkFor(const QString& dir, const QString& fileName, QString& found)
{
    QStringList subdirs =
        QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    std::sort(subdirs.begin(), subdirs.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
    });
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& file : files) {
        if (file.compare(fileName, Qt::CaseInsensitive) == 0 && QFileInfo(dir + u'/' + file).isFile()) {
            found = dir;
            return;
        }
    }
    for (const QString& sub : subdirs)
        walkFor(dir + u'/' + sub, fileName, found);
}

QString walkFor(const QString& root, const QString& fileName)
{
    QString found;
    walkFor(root, fileName, found);
    return found;
}

// A small generator that gives the same trees everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed * 0x9E3779B97F4A7C15ull + 1)
    {
    }
    int below(int n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<int>(m_state % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t m_state;
};

const QStringList DirNames = {QStringLiteral("a"),       QStringLiteral("A"),     QStringLiteral("b"),
                              QStringLiteral(".hidden"), QStringLiteral("Zorba"), QStringLiteral("ä")};
const QStringList FileNames = {QStringLiteral("Hora.mp3"), QStringLiteral("HORA.MP3"), QStringLiteral("polka.ogg"),
                               QStringLiteral("Çiftetelli.mp3"), QStringLiteral(".quiet.flac")};

// Directories nested up to four deep, files spread over them, links to
// directories (which the walk must not follow) and to files (which count).
void makeTree(const QString& dir, Random& random, int depth, QStringList& made)
{
    QDir().mkpath(dir);
    made << dir;
    for (const QString& file : FileNames) {
        if (random.below(4) == 0)
            QFile(dir + u'/' + file).open(QIODevice::WriteOnly);
    }
    if (depth == 4)
        return;
    for (const QString& name : DirNames) {
        if (random.below(3) == 0)
            makeTree(dir + u'/' + name, random, depth + 1, made);
    }
}

TEST(MusicIndex, AnswersAsAWalkPerFileOnGeneratedTrees)
{
    const QStringList asked = FileNames + QStringList{QStringLiteral("hora.MP3"), QStringLiteral("ÇIFTETELLI.MP3"),
                                                      QStringLiteral("absent.mp3")};
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        TempProgramDir tmp;
        const QString root = tmp.filePath(QStringLiteral("tree"));
        Random random(seed);
        QStringList dirs;
        makeTree(root, random, 0, dirs);
        // Links: a directory reached through a link holds files the walk must not see.
        for (int i = 0; i < 3; ++i) {
            const QString from = dirs[random.below(static_cast<int>(dirs.size()))];
            const QString to = dirs[random.below(static_cast<int>(dirs.size()))];
            QFile::link(to, from + QStringLiteral("/link") + QString::number(i));
            QFile::link(to + QStringLiteral("/Hora.mp3"),
                        from + QStringLiteral("/linked") + QString::number(i) + QStringLiteral(".mp3"));
        }

        const MusicIndex all = MusicIndex::build(root, {});
        // The same walk taking some directories from listings read before it.
        MusicIndex::Listings known;
        for (qsizetype d = 0; d < dirs.size(); d += 2) {
            MusicIndex::Listing listing;
            int error = 0;
            const std::string path = QFile::encodeName(dirs[d]).toStdString();
            if (MusicIndex::read(path, true, listing, error))
                known.emplace(path, std::move(listing));
        }
        const MusicIndex withKnown = MusicIndex::build(root, {}, {}, &known);
        std::unordered_set<std::string> some{MusicIndex::key(QStringLiteral("hora.mp3")),
                                             MusicIndex::key(QStringLiteral("linked0.mp3"))};
        const MusicIndex wanted = MusicIndex::build(root, some);
        QStringList names = asked;
        for (int i = 0; i < 3; ++i)
            names << QStringLiteral("Linked") + QString::number(i) + QStringLiteral(".MP3");
        for (const QString& name : names) {
            const QString expected = walkFor(root, name);
            EXPECT_EQ(all.find(name), expected) << "seed " << seed << ", " << name.toStdString();
            EXPECT_EQ(withKnown.holders(name), all.holders(name)) << "seed " << seed << ", " << name.toStdString();
            if (some.count(MusicIndex::key(name)))
                EXPECT_EQ(wanted.find(name), expected) << "seed " << seed << ", " << name.toStdString();
            else
                EXPECT_TRUE(wanted.find(name).isNull()) << name.toStdString();
        }
    }
}

TEST(MusicIndex, LastFindWinsAndNothingBelowAFindCounts)
{
    TempProgramDir tmp;
    for (const char* file : {"Music/B/C/Hora.mp3", "Music/B/C/deeper/Hora.mp3", "Music/d/HORA.mp3",
                             "Music/d/e/hora.mp3", "Music/.late/x/Hora.mp3"})
        tmp.writeBytes(QString::fromLatin1(file), "x");
    const QString music = tmp.filePath(QStringLiteral("Music"));
    const MusicIndex index = MusicIndex::build(music, {});
    // Walk order: .late, B, d (case aside); below C and d the walk stops.
    EXPECT_EQ(index.holders(QStringLiteral("hora.mp3")),
              QStringList({music + QStringLiteral("/.late/x"), music + QStringLiteral("/B/C"),
                           music + QStringLiteral("/B/C/deeper"), music + QStringLiteral("/d"),
                           music + QStringLiteral("/d/e")}));
    EXPECT_EQ(index.find(QStringLiteral("Hora.mp3")), music + QStringLiteral("/d"));
    EXPECT_TRUE(index.find(QStringLiteral("Polka.mp3")).isNull());
}

// A directory the search has just read is taken from its listing, not read again.
TEST(MusicIndex, AKnownDirectoryIsNotReadAgain)
{
    TempProgramDir tmp;
    tmp.writeBytes(QStringLiteral("Music/a/Hora.mp3"), "x");
    const QString music = tmp.filePath(QStringLiteral("Music"));
    MusicIndex::Listings known;
    int error = 0;
    const std::string a = QFile::encodeName(music + QStringLiteral("/a")).toStdString();
    ASSERT_TRUE(MusicIndex::read(a, true, known[a], error));
    EXPECT_EQ(known[a].fileKeys, std::vector<std::string>{"hora.mp3"});
    known[a].fileKeys.push_back("written.later.mp3");
    tmp.writeBytes(QStringLiteral("Music/a/Polka.mp3"), "x");

    const MusicIndex index = MusicIndex::build(music, {}, {}, &known);
    EXPECT_EQ(index.find(QStringLiteral("written.later.mp3")), music + QStringLiteral("/a"));
    EXPECT_TRUE(index.find(QStringLiteral("Polka.mp3")).isNull());
    EXPECT_EQ(MusicIndex::build(music, {}).find(QStringLiteral("Polka.mp3")), music + QStringLiteral("/a"));
}

TEST(MusicIndex, LinkLoopsEndAndAreNotWalked)
{
    TempProgramDir tmp;
    tmp.writeBytes(QStringLiteral("Music/a/b/Hora.mp3"), "x");
    tmp.writeBytes(QStringLiteral("Elsewhere/Polka.mp3"), "x");
    const QString music = tmp.filePath(QStringLiteral("Music"));
    ASSERT_TRUE(QFile::link(music, music + QStringLiteral("/a/b/up")));               // back to the top
    ASSERT_TRUE(QFile::link(QStringLiteral("."), music + QStringLiteral("/a/self"))); // itself
    ASSERT_TRUE(QFile::link(music + QStringLiteral("/a/ping"), music + QStringLiteral("/a/pong")));
    ASSERT_TRUE(QFile::link(music + QStringLiteral("/a/pong"), music + QStringLiteral("/a/ping"))); // a link chain
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("Elsewhere")), music + QStringLiteral("/out")));

    std::vector<MusicIndex::ReadError> errors;
    MusicIndex::Hooks hooks;
    hooks.onError = [&errors](const MusicIndex::ReadError& error) {
        errors.push_back(error);
    };
    const MusicIndex index = MusicIndex::build(music, {}, hooks);
    EXPECT_EQ(index.directoryCount(), 3); // Music, a, b
    EXPECT_EQ(index.find(QStringLiteral("Hora.mp3")), music + QStringLiteral("/a/b"));
    EXPECT_TRUE(index.find(QStringLiteral("Polka.mp3")).isNull()); // only behind a link
    EXPECT_TRUE(errors.empty());

    // A starting directory that is itself a link is followed: the user chose it.
    const MusicIndex viaLink = MusicIndex::build(music + QStringLiteral("/out"), {});
    EXPECT_EQ(viaLink.find(QStringLiteral("polka.mp3")), music + QStringLiteral("/out"));
}

TEST(MusicIndex, AnUnreadableDirectoryIsReportedAndTheWalkGoesOn)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every directory";
    TempProgramDir tmp;
    tmp.writeBytes(QStringLiteral("Music/a/Hora.mp3"), "x");
    tmp.writeBytes(QStringLiteral("Music/b/Polka.mp3"), "x");
    const QString locked = tmp.filePath(QStringLiteral("Music/a"));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);

    std::vector<MusicIndex::ReadError> errors;
    MusicIndex::Hooks hooks;
    hooks.onError = [&errors](const MusicIndex::ReadError& error) {
        errors.push_back(error);
    };
    const MusicIndex index = MusicIndex::build(tmp.filePath(QStringLiteral("Music")), {}, hooks);
    ::chmod(QFile::encodeName(locked).constData(), 0700);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, EACCES);
    EXPECT_EQ(errors[0].path, locked);
    EXPECT_FALSE(errors[0].description.isEmpty());
    EXPECT_TRUE(index.find(QStringLiteral("Hora.mp3")).isNull());
    EXPECT_EQ(index.find(QStringLiteral("Polka.mp3")), tmp.filePath(QStringLiteral("Music/b")));

    // A starting directory that is not there is no error: nothing is found.
    errors.clear();
    EXPECT_EQ(MusicIndex::build(tmp.filePath(QStringLiteral("Gone")), {}, hooks).directoryCount(), 0);
    EXPECT_TRUE(errors.empty());
}

// A search started at "/" must not read the kernel's views of itself.
TEST(MusicIndex, PseudoFileSystemsAreNotWalked)
{
    for (const char* root : {"/proc", "/sys"}) {
        if (QFileInfo(QString::fromLatin1(root)).isDir()) {
            EXPECT_EQ(MusicIndex::build(QString::fromLatin1(root), {}).directoryCount(), 0) << root;
        }
    }
}

TEST(MusicIndex, CancelStopsTheWalk)
{
    TempProgramDir tmp;
    tmp.writeBytes(QStringLiteral("Music/a/Hora.mp3"), "x");
    std::atomic<bool> cancel{true};
    MusicIndex::Hooks hooks;
    hooks.cancel = &cancel;
    const MusicIndex index = MusicIndex::build(tmp.filePath(QStringLiteral("Music")), {}, hooks);
    EXPECT_TRUE(index.cancelled());
    EXPECT_TRUE(index.find(QStringLiteral("Hora.mp3")).isNull());
}

} // namespace
