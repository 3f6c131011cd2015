/*
 * Exercises TextFile, which reads and writes Windows-1252 text as lists of lines. Reading takes CR
 * LF, LF or CR as a line end, while writing puts CR LF after each line. A new file is built under
 * a temporary name and then renamed over the target, so the write tests look at the folder as well
 * as the file: a failure must leave the old bytes and nothing extra. Appending, copying, the
 * repair of bare line feeds and the test for zero bytes at the start are checked on real files
 * too.
 */
#include "platform/textfile.h"
#include "support/tempprogramdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A line end closes the line before it, so what follows the last one is a line only if it holds
// text. CR LF is a single end, found from left to right: "a\r\r\nb" is a, CR, CR LF, b and gives
// "a", "", "b".
TEST(TextFileSplitLines, EveryLineEndEndsALine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"no line end", "abc", {"abc"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"trailing end makes no empty line", "a\r\n", {"a"}},
        {"blank lines kept", "\r\n\r\na\r\n\r\n", {"", "", "a", ""}},
        {"only a line end", "\n", {""}},
        {"last line without end", "a\r\nb", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFile::splitLines(c.bytes), c.lines) << c.name;
}

TEST(TextFileSplitLines, DecodesWindows1252)
{
    // Byte 0x8A tells Windows-1252 from Latin-1, where it is a control code and not U+0160. The
    // literal is split after it because a hex escape swallows every hex digit that follows, and
    // the e of "etnja" is one.
    EXPECT_EQ(TextFile::splitLines("Caf\xE9\r\n\x8A"
                                   "etnja\r\n"),
              QStringList({QStringLiteral("Caf\u00E9"), QStringLiteral("\u0160etnja")}));
}

TEST(TextFileReadLines, ReportsAMissingFile)
{
    TempProgramDir dir;
    const TextFile::ReadResult result = TextFile::readLines(dir.filePath("missing.txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(result.lines.isEmpty());
}

// The end of the first line alone decides. "a\nb\r\n" is flagged although a CR LF follows,
// "a\r\nb\n" is not although a bare LF follows, and "\nb" is flagged because its first line, an
// empty one, ends in a bare LF.
TEST(TextFileReadLines, FlagsAFirstLineEndedByABareLineFeed)
{
    struct Case {
        QByteArray bytes;
        bool bare;
    };
    const Case cases[] = {
        {"a\nb\r\n", true}, {"a\r\nb\n", false}, {"a\rb\n", false}, {"a", false}, {"", false}, {"\nb", true},
    };
    TempProgramDir dir;
    for (const Case& c : cases) {
        dir.writeBytes("f.txt", c.bytes);
        const TextFile::ReadResult result = TextFile::readLines(dir.filePath("f.txt"));
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.bareLineFeeds, c.bare) << c.bytes.toStdString();
        EXPECT_EQ(result.lines, TextFile::splitLines(c.bytes));
    }
}

TEST(TextFileWrite, WritesCp1252WithCrLfAndReplacesTheOldFile)
{
    TempProgramDir dir;
    dir.writeBytes("data.txt", "old contents that are longer than the new ones\r\n");
    QString error;
    ASSERT_TRUE(TextFile::writeLinesAtomic(
        dir.filePath("data.txt"), {QStringLiteral("\u00C7oban"), QString(), QStringLiteral("\u0218ura")}, &error))
        << error.toStdString();
    // U+00C7 becomes the byte 0xC7, the empty string a lone CR LF, and U+0218, which Windows-1252
    // does not have, a question mark.
    EXPECT_EQ(dir.readBytes("data.txt"), QByteArray("\xC7oban\r\n\r\n?ura\r\n"));
    // The temporary file was renamed, not left beside the target.
    EXPECT_EQ(dir.entries(), QStringList({"data.txt"}));
}

TEST(TextFileWrite, NoLinesMakeAnEmptyFile)
{
    TempProgramDir dir;
    dir.writeBytes("data.txt", "x\r\n");
    ASSERT_TRUE(TextFile::writeLinesAtomic(dir.filePath("data.txt"), {}));
    // An emptied file and a deleted one are different outcomes, so existence is checked apart from
    // the contents.
    EXPECT_TRUE(dir.exists("data.txt"));
    EXPECT_EQ(dir.readBytes("data.txt"), QByteArray());
}

TEST(TextFileWrite, FailureLeavesWhatWasThere)
{
    TempProgramDir dir;
    // Makes data.txt a folder with something in it, so the checks at the end can tell that its
    // contents survive the refused write.
    QDir(dir.path()).mkpath("data.txt/inside");
    dir.writeBytes("data.txt/inside/keep.txt", "keep");
    dir.writeBytes("plain", "not a folder");

    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"the target is a folder", dir.filePath("data.txt")},
        {"the parent is a file", dir.filePath("plain/data.txt")},
        {"the parent is missing", dir.filePath("nowhere/data.txt")},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(TextFile::writeLinesAtomic(c.path, {"new"}, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    EXPECT_EQ(dir.readBytes("data.txt/inside/keep.txt"), QByteArray("keep"));
    EXPECT_EQ(dir.readBytes("plain"), QByteArray("not a folder"));
    // Besides showing that no temporary file stayed behind, this shows that the missing parent
    // "nowhere" was not created.
    EXPECT_EQ(dir.entries(), QStringList({"data.txt", "plain"}));
}

TEST(TextFileWrite, FailureInAReadOnlyFolderLeavesTheOldFile)
{
    TempProgramDir dir;
    QDir(dir.path()).mkpath("ro");
    dir.writeBytes("ro/data.txt", "old\r\n");
    const QString folder = dir.filePath("ro");
    // Only the folder loses its write permission, which is what creating or renaming a file in it
    // needs. The mode of data.txt is not changed, so code that wrote straight into the old file
    // would be noticed here.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::access(folder.toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user can write into read-only folders (root)";
    }
    QString error;
    EXPECT_FALSE(TextFile::writeLinesAtomic(dir.filePath("ro/data.txt"), {"new"}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Write permission comes back once the call has been judged and before the folder's contents
    // are examined.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dir.readBytes("ro/data.txt"), QByteArray("old\r\n"));
    EXPECT_EQ(dir.entries("ro"), QStringList({"data.txt"}));
}

// A disk that fills up part-way through the new file (a file size limit
// stands in for it, for root too): the old file stays whole, nothing is left beside it.
TEST(TextFileWrite, ADiskFullHalfwayLeavesTheOldFile)
{
    TempProgramDir dir;
    dir.writeBytes("data.txt", "old\r\n");
    // Less than the file's write buffer: the bytes reach the disk only at the flush.
    const QStringList lines(100, QStringLiteral("a line that makes the file larger than the limit"));
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, and writeLinesAtomic gets to report
    // it.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Each of the 100 lines is 48 characters plus CR LF, 5000 bytes in all, so the limit is hit
    // before the file is complete. Only the soft limit is lowered; with the hard limit untouched,
    // an ordinary user may raise it again afterwards.
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The result is kept and checked later, because the limit and the ignored signal apply to the
    // whole process and have to be undone first, whatever the outcome.
    const bool written = TextFile::writeLinesAtomic(dir.filePath("data.txt"), lines, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.readBytes("data.txt"), QByteArray("old\r\n"));
    EXPECT_EQ(dir.entries(), QStringList({"data.txt"}));
}

TEST(TextFileAppend, AddsToTheEndAndCreatesAMissingLog)
{
    TempProgramDir dir;
    ASSERT_TRUE(TextFile::appendLines(dir.filePath("db_probs.txt"), {"first report"}));
    ASSERT_TRUE(TextFile::appendLines(dir.filePath("db_probs.txt"), {"second", QStringLiteral("\u00E9")}));
    // Each call ends its last line with CR LF, so the next report starts on a line of its own.
    EXPECT_EQ(dir.readBytes("db_probs.txt"), QByteArray("first report\r\nsecond\r\n\xE9\r\n"));
}

TEST(TextFileAppend, FailsIntoAFolder)
{
    TempProgramDir dir;
    QDir(dir.path()).mkpath("log");
    QString error;
    EXPECT_FALSE(TextFile::appendLines(dir.filePath("log"), {"x"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFileRepair, RewritesBareLineFeedsAsCrLf)
{
    struct Case {
        const char* name;
        QByteArray before;
        bool rewritten;
        QByteArray after;
    };
    // One bare LF is enough for a rewrite, and then the last line gets an end too: "a\nb" becomes
    // "a\r\nb\r\n". Without a bare LF the file stays as it is, so "abc" gains nothing. 0x81 and
    // 0x8D have no character in Windows-1252 and could be lost on a trip through text, so they
    // must come out as the same bytes.
    const Case cases[] = {
        {"bare LF", "a\nb\n", true, "a\r\nb\r\n"},
        {"last line without end", "a\nb", true, "a\r\nb\r\n"},
        {"blank line inside kept", "a\n\nb\n", true, "a\r\n\r\nb\r\n"},
        {"mixed", "a\r\nb\nc\r\n", true, "a\r\nb\r\nc\r\n"},
        {"every byte kept", "\x81\x8D\xFF\n\x80\n", true, "\x81\x8D\xFF\r\n\x80\r\n"},
        {"already CR LF", "a\r\nb\r\n", false, "a\r\nb\r\n"},
        {"no line end", "abc", false, "abc"},
        {"empty", "", false, ""},
    };
    TempProgramDir dir;
    for (const Case& c : cases) {
        dir.writeBytes("f.txt", c.before);
        QString error;
        EXPECT_EQ(TextFile::repairBareLineFeeds(dir.filePath("f.txt"), &error), c.rewritten) << c.name;
        EXPECT_EQ(dir.readBytes("f.txt"), c.after) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name;
    }
}

// The return value only says whether the file was rewritten, and false also means that nothing
// needed repair. Callers have to look at the error text to tell the two apart.
TEST(TextFileRepair, AMissingFileIsAnErrorNotARepair)
{
    TempProgramDir dir;
    QString error;
    EXPECT_FALSE(TextFile::repairBareLineFeeds(dir.filePath("missing.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(dir.exists("missing.txt"));
}

TEST(TextFileDamage, ZeroBytesAtTheStartMeanGarbage)
{
    struct Case {
        const char* name;
        QByteArray bytes; // null: no file at all
        bool damaged;
    };
    // A file is damaged if its first ten bytes are all zero, or if it is shorter than that and
    // holds nothing but zeros. Nine zeros and an "x" pass because the tenth byte is not zero,
    // while three zeros alone do not. Zeros after text do not count, nor does an empty or missing
    // file.
    const Case cases[] = {
        {"missing", QByteArray(), false},
        {"empty", QByteArray(""), false},
        {"ten zeros then text", QByteArray(10, '\0') + "text", true},
        {"exactly ten zeros", QByteArray(10, '\0'), true},
        {"three zeros only", QByteArray(3, '\0'), true},
        {"one zero only", QByteArray(1, '\0'), true},
        {"nine zeros then text", QByteArray(9, '\0') + "x", false},
        {"text first", "\"Alunelul.mp3\"" + QByteArray(20, '\0'), false},
        {"ordinary text", "Filename,Folder\r\n", false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a case without a file cannot find the one from the
        // round before.
        TempProgramDir dir;
        // Asks for null and not for empty: QByteArray("") is empty but not null, so the "empty"
        // case does get a file.
        if (!c.bytes.isNull())
            dir.writeBytes("f.txt", c.bytes);
        EXPECT_EQ(TextFile::isDamaged(dir.filePath("f.txt")), c.damaged) << c.name;
    }
}

TEST(TextFileCopy, CopiesEveryLineWithCrLf)
{
    TempProgramDir dir;
    dir.writeBytes("from.txt", "one\ntwo\r\n\r\nthr\xE9"
                               "e");
    dir.writeBytes("to.txt", "previous backup that is longer\r\nand more\r\n");
    int count = -1;
    QString error;
    ASSERT_TRUE(TextFile::copyLines(dir.filePath("from.txt"), dir.filePath("to.txt"), &count, &error))
        << error.toStdString();
    // Four lines: "one", "two", the blank one, and the last, which counts although it has no line
    // end.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(dir.readBytes("to.txt"), QByteArray("one\r\ntwo\r\n\r\nthr\xE9"
                                                  "e\r\n"));
    EXPECT_EQ(dir.readBytes("from.txt"), QByteArray("one\ntwo\r\n\r\nthr\xE9"
                                                    "e"));
}

TEST(TextFileCopy, AMissingSourceLeavesTheTargetAlone)
{
    TempProgramDir dir;
    dir.writeBytes("to.txt", "backup\r\n");
    int count = -1;
    QString error;
    EXPECT_FALSE(TextFile::copyLines(dir.filePath("from.txt"), dir.filePath("to.txt"), &count, &error));
    EXPECT_FALSE(error.isEmpty());
    // Still the value set above: a failed copy does not touch the count.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(dir.readBytes("to.txt"), QByteArray("backup\r\n"));
}

} // namespace
