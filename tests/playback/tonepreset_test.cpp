// Tone preset files: the name rule, the order presets are offered in, and the
// file format read and written.

#include "playback/tonepreset.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

using TonePreset::NameCheck;

// A name may have up to 12 characters: letters, digits, blanks and a tilde pass. Dots, slashes and
// other punctuation are refused, which also keeps a name from leading into another directory.
TEST(TonePresetTest, NameRule)
{
    struct Case {
        const char* name;
        NameCheck check;
    };
    const Case cases[] = {
        {"", NameCheck::Empty},
        {"   ", NameCheck::Empty}, // would be a blank button that does nothing
        {"Hall", NameCheck::Ok},
        {"Big hall 2", NameCheck::Ok},
        {"~First", NameCheck::Ok},
        {" x ", NameCheck::Ok},
        {"123456789012", NameCheck::Ok},
        {"1234567890123", NameCheck::Invalid}, // 13 characters
        {"Hall!", NameCheck::Invalid},
        {"a.b", NameCheck::Invalid},
        {"../x", NameCheck::Invalid},
        {"a/b", NameCheck::Invalid},
        {"a-b", NameCheck::Invalid},
        {"a_b", NameCheck::Invalid},
        {"Saal\xc3\xa9", NameCheck::Invalid}, // an accented letter
        {"a\tb", NameCheck::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded as UTF-8, the two bytes at the end of "Saal\xc3\xa9" become one letter. The name
        // is then 5 characters long, so it is refused for the letter and not for its length.
        EXPECT_EQ(TonePreset::checkName(QString::fromUtf8(c.name)), c.check);
    }
    EXPECT_EQ(TonePreset::nameMessage(NameCheck::Empty), QStringLiteral("You must specify a preset name"));
    EXPECT_EQ(TonePreset::nameMessage(NameCheck::Invalid), QStringLiteral("Invalid preset name"));
    // A valid name has no message, so callers must look at the check result first and not show
    // this text.
    EXPECT_TRUE(TonePreset::nameMessage(NameCheck::Ok).isEmpty());
}

// Of the 14 files written, nine are offered. Left out are the upper-case extension, the two other
// file types, and the two files whose name before ".pst" is empty or blank.
TEST(TonePresetTest, ListsPresetFilesCaseInsensitivelyWithALeadingTildeFirst)
{
    TempProgramDir dir;
    for (const char* file : {"beta.pst", "Alpha.pst", "zed.pst", "~zed.pst", "Gamma.pst", "alpha2.pst", "~Alpha.pst",
                             "a~b.pst", "10 hall.pst", "Hall.PST", "notes.txt", "hall.pst.bak", ".pst", "  .pst"})
        dir.writeBytes(QString::fromLatin1(file), "10\r\n10\r\n10\r\n20\r\n");
    // A directory whose name ends like a preset file must not be offered as one.
    QDir(dir.path()).mkdir(QStringLiteral("folder.pst"));

    // The tilde counts as special only in first place. Inside a name it sorts by its character
    // code, after the letters, so "a~b" follows "alpha2". Digits come before letters, which puts
    // "10 hall" ahead of "Alpha".
    EXPECT_EQ(TonePreset::list(dir.path()),
              (QStringList{QStringLiteral("~Alpha"), QStringLiteral("~zed"), QStringLiteral("10 hall"),
                           QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("a~b"),
                           QStringLiteral("beta"), QStringLiteral("Gamma"), QStringLiteral("zed")}));

    TempProgramDir empty;
    EXPECT_TRUE(TonePreset::list(empty.path()).isEmpty());
    // A missing directory gives the same empty list as an empty one, with no error to handle.
    EXPECT_TRUE(TonePreset::list(empty.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(TonePresetTest, WritesFourDecimalLinesWithCrLfAndReadsThemBack)
{
    TempProgramDir dir;
    // 0 and 20 are the two ends of the slider range, so the round trip covers both limits.
    ASSERT_TRUE(TonePreset::write(dir.path(), QStringLiteral("Hall 2"), {0, 7, 20, 15}));
    EXPECT_EQ(dir.readBytes(QStringLiteral("Hall 2.pst")), QByteArray("0\r\n7\r\n20\r\n15\r\n"));

    const TonePreset::ReadResult read = TonePreset::read(dir.path(), QStringLiteral("Hall 2"));
    EXPECT_TRUE(read.ok) << read.problem.toStdString();
    EXPECT_EQ(read.values, (std::vector<int>{0, 7, 20, 15}));

    // Saving again replaces the file, and no temporary file is left beside it.
    ASSERT_TRUE(TonePreset::write(dir.path(), QStringLiteral("Hall 2"), {10, 10, 10, 20}));
    EXPECT_EQ(dir.readBytes(QStringLiteral("Hall 2.pst")), QByteArray("10\r\n10\r\n10\r\n20\r\n"));
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("Hall 2.pst")});

    QString error;
    // The directory is missing, so the write fails. The reason comes back through the optional
    // last argument, which the calls above leave out.
    EXPECT_FALSE(TonePreset::write(dir.filePath(QStringLiteral("missing")), QStringLiteral("x"), {1, 2, 3, 4}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A read gives back the values found before the first bad line together with the failure, so a
// caller can still use the good part.
TEST(TonePresetTest, ReadStopsAtTheFirstLineThatIsNotASliderValue)
{
    struct Case {
        // An absent file and an empty file are separate cases; both must fail with no values.
        std::optional<QByteArray> bytes; // nullopt: no file
        std::vector<int> values;
        bool ok;
    };
    // A line counts only if it is a whole number from 0 to 20. With 21 on the first line nothing
    // is kept; with -1 on the second line the 5 before it is. Lines after the fourth are not
    // looked at, so "extra" does no harm.
    const Case cases[] = {
        {"1\r\n2\r\n3\r\n4\r\n", {1, 2, 3, 4}, true},
        {"1\n2\n3\n4", {1, 2, 3, 4}, true},                      // bare line feeds, no final line end
        {" 5 \r\n6\r\n7\r\n8\r\nextra\r\n", {5, 6, 7, 8}, true}, // blanks around a number, a fifth line
        {std::nullopt, {}, false},
        {"", {}, false},
        {"5\r\n6\r\n", {5, 6}, false}, // truncated
        {"5\r\nx\r\n7\r\n8\r\n", {5}, false},
        {"5\r\n\r\n7\r\n8\r\n", {5}, false}, // a blank line is not 0 (which would be +10 dB)
        {"5\r\n6\r\n7.5\r\n8\r\n", {5, 6}, false},
        {"21\r\n6\r\n7\r\n8\r\n", {}, false},
        {"5\r\n-1\r\n7\r\n8\r\n", {5}, false},
        {QByteArray(12, '\0'), {}, false}, // a file of zero bytes after a crash
    };
    for (const Case& c : cases) {
        // Percent encoding makes line ends and zero bytes visible in the trace, where the raw
        // bytes would garble it.
        SCOPED_TRACE(c.bytes ? c.bytes->toPercentEncoding().toStdString() : "(no file)");
        TempProgramDir dir;
        // Without bytes no file is created, which is how the missing file is produced.
        if (c.bytes)
            dir.writeBytes(QStringLiteral("p.pst"), *c.bytes);
        const TonePreset::ReadResult read = TonePreset::read(dir.path(), QStringLiteral("p"));
        EXPECT_EQ(read.ok, c.ok);
        // Compared for the failing cases too, since the values before the bad line are part of the
        // result.
        EXPECT_EQ(read.values, c.values);
        // The problem text is empty exactly when the read succeeded.
        EXPECT_EQ(read.problem.isEmpty(), c.ok);
    }
}

TEST(TonePresetTest, RemoveActsOnlyOnAValidNameAndIgnoresAMissingFile)
{
    TempProgramDir dir;
    dir.writeBytes(QStringLiteral("Hall.pst"), "1\r\n2\r\n3\r\n4\r\n");
    dir.writeBytes(QStringLiteral("sub/x.pst"), "1\r\n2\r\n3\r\n4\r\n");
    // The subdirectory plays the program directory here, so that its parent can hold a real file
    // for "../Hall" to point at.
    const QString programDir = dir.filePath(QStringLiteral("sub"));
    dir.writeBytes(QStringLiteral("sub/y.pst"), "1\r\n2\r\n3\r\n4\r\n");

    // Joined to the directory without a check, this name would reach Hall.pst one level up. That
    // file exists, so its survival shows that the name was refused.
    TonePreset::remove(programDir, QStringLiteral("../Hall")); // outside the program directory
    TonePreset::remove(programDir, QStringLiteral("gone"));
    EXPECT_TRUE(dir.exists(QStringLiteral("Hall.pst")));
    EXPECT_EQ(dir.entries(QStringLiteral("sub")), (QStringList{QStringLiteral("x.pst"), QStringLiteral("y.pst")}));

    // A valid name removes its own file and leaves y.pst beside it.
    TonePreset::remove(programDir, QStringLiteral("x"));
    EXPECT_EQ(dir.entries(QStringLiteral("sub")), QStringList{QStringLiteral("y.pst")});
}

} // namespace
