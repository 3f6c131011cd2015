/*
 * Pins down how a batch of dropped paths is judged: which endings count, what display name a file
 * gets, and whether the batch fits where it lands. The tests pass made-up path strings and
 * hand-filled Room values, so no music file is created here. Messages are compared in full, which
 * makes their wording, spacing and numbers part of the expected behaviour.
 */
#include "maintenance/dropcheck.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// Builds distinct paths numbered from 0: files(2) gives /music/dance0.mp3 and /music/dance1.mp3.
// The ending is a parameter so that a batch of unsupported files can be made the same way.
QStringList files(int count, const QString& ending = QStringLiteral(".mp3"))
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("/music/dance%1").arg(i) + ending);
    return out;
}

// One text serves both a folder and unsupported files.
const QString DirectoryMessage = QStringLiteral(
    "Looks like you dragged a directory name, or unsupported file type(s).  Please directly select dance files "
    "instead");

TEST(DropCheck, EndingsOfTheDroppedItems)
{
    struct Case {
        const char* name;
        bool droppable;
    };
    const Case cases[] = {
        {"a.mp3", true},  {"A.MP3", true},           {"a.Mp2", true},      {"a.m4a", true},   {"a.wav", true},
        {"a.asf", true},  {"a.aif", true},           {"a.AIFF", true},     {"a.au", true},    {"a.mid", true},
        {"a.wma", true},  {"a.ogg", true},           {"a.OGA", true},      {"a.opus", true},  {"a.flac", true},
        {"a.txt", false}, {"/music/Romania", false}, {"a.mp3.bak", false}, {"a.aifc", false}, {"mp3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropCheck::droppable(QString::fromUtf8(c.name)), c.droppable) << c.name;
}

// The lists differ, so one can't stand in for another: .asf can be dropped but is not in the
// pattern, .aifc is in the pattern but can't be dropped, and .au is in both yet is not
// recent-listed.
TEST(DropCheck, ThePatternAndTheRecentListKnowTheEnginesFormats)
{
    // Compared as one string, so the order of the endings matters too.
    EXPECT_EQ(DropCheck::filePattern(),
              "*.mp2;*.mp3;*.wav;*.aif;*.aiff;*.aifc;*.au;*.mid;*.snd;*.wm;*.wma;*.m4a;*.ogg;*.oga;*.opus;*.flac");
    for (const char* name : {"a.mp3", "a.aiff", "a.aifc", "a.snd", "a.FLAC", "a.opus", "a.ogg"})
        EXPECT_TRUE(DropCheck::recentListed(QString::fromUtf8(name))) << name;
    for (const char* name : {"a.au", "a.txt", "a.jpg"})
        EXPECT_FALSE(DropCheck::recentListed(QString::fromUtf8(name))) << name;
}

// Five characters go for .flac and .opus, four otherwise, whatever the ending's real length:
// Sirba.aiff keeps its dot and Zemer.au loses its r. A name shorter than the cut, such as ab,
// becomes empty.
TEST(DropCheck, DisplayNameOfAFile)
{
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"Hora.mp3", "Hora"},
        {"Hora.MP3", "Hora"},
        {"Hora Mare.wav", "Hora Mare"},
        {"Sirba.aiff", "Sirba."},
        {"Sirba.aifc", "Sirba."},
        {"Zemer.au", "Zeme"},
        {"Mayim.flac", "Mayim"},
        {"Mayim.FLAC", "Mayim"},
        {"Mayim.opus", "Mayim"},
        {"Mayim.ogg", "Mayim"},
        {"Mayim.oga", "Mayim"},
        {"Mayim.m4a", "Mayim"},
        {"a.b.mp3", "a.b"},
        {".mp3", ""},
        {"ab", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropCheck::displayNameOf(QString::fromUtf8(c.file)), QString::fromUtf8(c.name)) << c.file;
}

TEST(DropCheck, TheFourChecksInOrder)
{
    using DropCheck::Place;
    const DropCheck::Room empty;
    // 29 + 190 = 219, so ten more reach the limit of 229 exactly and an eleventh is refused.
    const DropCheck::Room programFull{29, 190, 0};
    // 290 + 10 = 300 still fits; 301 does not.
    const DropCheck::Room playlistFull{0, 0, 290};
    struct Case {
        const char* what;
        QStringList items;
        Place place;
        DropCheck::Room room;
        QString message;
        int accepted;
    };
    // Three of these five items are supported. The other two are dropped without a message,
    // because something usable remains.
    QStringList mixed = files(3);
    mixed.append(QStringLiteral("/music/notes.txt"));
    mixed.append(QStringLiteral("/music/Romania"));
    const Case cases[] = {
        {"a folder", {QStringLiteral("/music/Romania")}, Place::Selector, empty, DirectoryMessage, 0},
        {"only unsupported files", files(3, QStringLiteral(".txt")), Place::Holder, empty, DirectoryMessage, 0},
        {"unsupported items are left out", mixed, Place::Selector, empty, QString(), 3},
        {"200 files", files(200), Place::Selector, empty, QString(), 200},
        {"201 files", files(201), Place::Selector, empty,
         QStringLiteral("201 dances to be added is more than the limit of 200. No dances were added"), 0},
        {"Program rows free: no count", files(150), Place::Program, DropCheck::Room{28, 0, 0}, QString(), 150},
        {"Program hidden part holds ten more", files(10), Place::Program, programFull, QString(), 10},
        {"Program hidden part short by one", files(11), Place::Program, programFull,
         QStringLiteral("11 dances would cause the queue to exceed its maximum size of 229. No dances were added"), 0},
        {"a full Program does not matter to the Holder", files(11), Place::Holder, programFull, QString(), 11},
        {"playlist rows free: no count", files(100), Place::Playlist, DropCheck::Room{0, 0, 40}, QString(), 100},
        {"playlist holds ten more", files(10), Place::Playlist, playlistFull, QString(), 10},
        {"playlist short by one", files(11), Place::Playlist, playlistFull,
         QStringLiteral("11 dances would cause the playlist to exceed its maximum size of 300. No dances were added"),
         0},
        {"201 files onto a full Program: the 200 limit speaks first", files(201), Place::Program, programFull,
         QStringLiteral("201 dances to be added is more than the limit of 200. No dances were added"), 0},
    };
    for (const Case& c : cases) {
        const DropCheck::Outcome outcome = DropCheck::check(c.items, c.place, c.room);
        EXPECT_EQ(outcome.message, c.message) << c.what;
        // A refused batch is refused whole: no part of it is accepted up to the limit.
        EXPECT_EQ(outcome.accepted.size(), c.accepted) << c.what;
    }
    const DropCheck::Outcome kept = DropCheck::check(mixed, Place::Selector, empty);
    EXPECT_EQ(kept.accepted, files(3)); // in the order dropped
}

} // namespace
