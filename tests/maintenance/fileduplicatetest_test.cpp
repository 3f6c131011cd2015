/*
 * Checks how a music file met during a run is judged against the dance table: the result is a
 * verdict and the index of the dance that decided it, or -1 for New. A dance with the file's own
 * path leads to a comparison of attributes, giving AlreadyAdded or InDatabase; one with the same
 * name and length elsewhere gives ExactDuplicate. A ticked box turns InDatabase and ExactDuplicate
 * into New but leaves AlreadyAdded. The first dance in table order that yields a verdict wins, and
 * a stored length of zero may be measured through a LengthProbe.
 */
#include "maintenance/danceindex.h"
#include "maintenance/fileduplicatetest.h"
#include "support/qtprinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The screen's values that every new dance of a run gets.
DanceRecord screenValues()
{
    // Comment is left at its default, so a dance with a comment of its own no longer counts as
    // unchanged.
    DanceRecord r;
    r.Country = QStringLiteral("Mars");
    r.Choreographer = QStringLiteral(" ");
    r.Complexity = 1;
    r.Type = 1;
    r.Energy = 1;
    r.Style = 0;
    r.Year = 0;
    r.LastTaught = DanceRecord::neverDate();
    return r;
}

// A dance added earlier by a run with the screen's values.
DanceRecord added(const QString& folder, const QString& fileName, double duration)
{
    DanceRecord r = screenValues();
    r.Folder = folder;
    r.Filename = fileName;
    // Cuts the last four characters, so file names passed here need a three-letter ending:
    // "Alunelul.mp3" gives "Alunelul".
    r.DisplayName = fileName.left(fileName.size() - 4);
    r.Duration = duration;
    // screenValues() sets neither speed nor volume, yet both are compared: 1.0 and -1200 pass as
    // AlreadyAdded, while 1.05 or -1000 gives InDatabase.
    r.Speed = 1.0;
    r.Volume = -1200;
    return r;
}

const QString Romania = QStringLiteral("C:\\Music\\Romania");
const QString Other = QStringLiteral("D:\\Copies");
const QString Alunelul = QStringLiteral("Alunelul.mp3");

// Here retain is the box that the cases below call ticked. The last field stays false, so a test
// about a playing dance has to set dancePlaying itself.
FileCandidate file(const QString& folder, const QString& name, double length, bool retain = false)
{
    return {folder, name, length, retain, false};
}

TEST(FileDuplicateTest, VerdictsOfOneDance)
{
    struct Case {
        const char* what;
        std::function<void(DanceRecord&)> change; // to the dance in the table
        FileCandidate candidate;
        FileVerdict expected;
    };
    const auto same = [](DanceRecord&) {
    };
    // Two tolerances apply. On the file's own path lengths may differ by 0.0001: 187.45 + 0.000099
    // is still AlreadyAdded, + 0.000101 is InDatabase. For a copy elsewhere the limit is 0.000001,
    // and beyond it the file is New, as it then counts as a different recording. The offsets stay
    // slightly off the limits because doubles cannot hold these values exactly.
    const Case cases[] = {
        {"same path, same attributes", same, file(Romania, Alunelul, 187.45), FileVerdict::AlreadyAdded},
        {"already added even with the box ticked", same, file(Romania, Alunelul, 187.45, true),
         FileVerdict::AlreadyAdded},
        {"path compared ignoring letter case and a trailing backslash",
         [](DanceRecord& d) { d.Folder = QStringLiteral("c:\\MUSIC\\romania\\"); },
         file(Romania, QStringLiteral("ALUNELUL.MP3"), 187.45), FileVerdict::AlreadyAdded},
        {"length just within 0.0001", same, file(Romania, Alunelul, 187.45 + 0.000099), FileVerdict::AlreadyAdded},
        {"length just beyond 0.0001", same, file(Romania, Alunelul, 187.45 + 0.000101), FileVerdict::InDatabase},
        {"other comment", [](DanceRecord& d) { d.Comment = QStringLiteral("girls first"); },
         file(Romania, Alunelul, 187.45), FileVerdict::InDatabase},
        {"other speed", [](DanceRecord& d) { d.Speed = 1.05; }, file(Romania, Alunelul, 187.45),
         FileVerdict::InDatabase},
        {"other volume", [](DanceRecord& d) { d.Volume = -1000; }, file(Romania, Alunelul, 187.45),
         FileVerdict::InDatabase},
        {"other last taught", [](DanceRecord& d) { d.LastTaught = d.LastTaught.addDays(1); },
         file(Romania, Alunelul, 187.45), FileVerdict::InDatabase},
        {"other type", [](DanceRecord& d) { d.Type = 2; }, file(Romania, Alunelul, 187.45), FileVerdict::InDatabase},
        {"other attributes, box ticked: a second record", [](DanceRecord& d) { d.Year = 1950; },
         file(Romania, Alunelul, 187.45, true), FileVerdict::New},
        {"same name and length elsewhere", same, file(Other, Alunelul, 187.45), FileVerdict::ExactDuplicate},
        {"same name in other letter case elsewhere", same, file(Other, QStringLiteral("alunelul.MP3"), 187.45),
         FileVerdict::ExactDuplicate},
        {"length just within 0.000001", same, file(Other, Alunelul, 187.45 - 0.00000099), FileVerdict::ExactDuplicate},
        {"length just beyond 0.000001", same, file(Other, Alunelul, 187.45 - 0.00000101), FileVerdict::New},
        {"same name and length elsewhere, box ticked", same, file(Other, Alunelul, 187.45, true), FileVerdict::New},
        {"other name", same, file(Romania, QStringLiteral("Zorba.mp3"), 187.45), FileVerdict::New},
        {"name that only contains the other", same, file(Other, QStringLiteral("XAlunelul.mp3"), 187.45),
         FileVerdict::New},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so that one case's change does not reach the next.
        DanceRecord dance = added(Romania, Alunelul, 187.45);
        c.change(dance);
        // Hora.mp3 at index 0 matches no candidate, so an expected index of 1 shows that the
        // search passes over it and reports the right row.
        const std::vector<DanceRecord> table{added(Romania, QStringLiteral("Hora.mp3"), 120), dance};
        // No probe is needed, as neither stored length is zero.
        const FileTestResult result = testFileDuplicate(DanceIndex(table), c.candidate, screenValues(), nullptr);
        EXPECT_EQ(result.verdict, c.expected) << c.what;
        EXPECT_EQ(result.dance, c.expected == FileVerdict::New ? -1 : 1) << c.what;
    }
}

TEST(FileDuplicateTest, TheFirstDanceInTableOrderDecides)
{
    const DanceRecord elsewhere = added(Other, Alunelul, 187.45);
    DanceRecord ownPath = added(Romania, Alunelul, 187.45);
    // The edited comment makes this dance answer InDatabase instead of AlreadyAdded, so the
    // verdict tells which of the two dances decided.
    ownPath.Comment = QStringLiteral("edited");
    const FileCandidate candidate = file(Romania, Alunelul, 187.45);

    const FileTestResult a =
        testFileDuplicate(DanceIndex(std::vector{elsewhere, ownPath}), candidate, screenValues(), nullptr);
    EXPECT_EQ(a.verdict, FileVerdict::ExactDuplicate);
    EXPECT_EQ(a.dance, 0);
    // With the order reversed the verdict changes: a match on the file's own path has no
    // precedence over an earlier copy elsewhere.
    const FileTestResult b =
        testFileDuplicate(DanceIndex(std::vector{ownPath, elsewhere}), candidate, screenValues(), nullptr);
    EXPECT_EQ(b.verdict, FileVerdict::InDatabase);
    EXPECT_EQ(b.dance, 0);
}

TEST(FileDuplicateTest, AStoredLengthOfZeroIsMeasuredOnlyWhenItCanDecide)
{
    // Hora.mp3 shares the candidate's folder but not its name; its length of 0 must not cause a
    // measurement.
    const std::vector<DanceRecord> table{added(Other, Alunelul, 0), added(Romania, QStringLiteral("Hora.mp3"), 0)};
    const DanceIndex index(table);
    QStringList measured;
    // Notes which dance is measured and returns the candidate's length, so a measured Alunelul
    // becomes an exact duplicate.
    const LengthProbe probe = [&measured](const DanceRecord& dance) {
        measured << dance.Filename;
        return 187.45;
    };

    EXPECT_EQ(testFileDuplicate(index, file(Romania, Alunelul, 187.45), screenValues(), probe).verdict,
              FileVerdict::ExactDuplicate);
    EXPECT_EQ(measured, QStringList{Alunelul});

    // While a dance plays nothing is measured: the stored 0 is compared.
    FileCandidate playing = file(Romania, Alunelul, 180);
    // A length of 180 differs from the probe's 187.45 as well, so New alone proves little; the
    // check of measured.size() below shows that the probe was not called.
    playing.dancePlaying = true;
    EXPECT_EQ(testFileDuplicate(index, playing, screenValues(), probe).verdict, FileVerdict::New);
    // With the box ticked the name comparison cannot skip, so nothing is measured.
    EXPECT_EQ(testFileDuplicate(index, file(Romania, Alunelul, 187.45, true), screenValues(), probe).verdict,
              FileVerdict::New);
    EXPECT_EQ(measured.size(), 1);

    // A measured length lasts for its comparison only: the dance's own file
    // still meets the stored 0 in the attribute comparison.
    EXPECT_EQ(testFileDuplicate(index, file(Other, Alunelul, 187.45), screenValues(), probe).verdict,
              FileVerdict::InDatabase);
    EXPECT_EQ(index.record(0).Duration, 0);
}

TEST(FileDuplicateTest, ChangesNoRecord)
{
    // The trailing backslash and the zero length are the two values that the path comparison and
    // the probe work around, so they are the likeliest to be overwritten by accident.
    std::vector<DanceRecord> table{added(Romania + QLatin1Char('\\'), Alunelul, 0), added(Other, Alunelul, 187.45)};
    const DanceIndex index(table);
    const LengthProbe probe = [](const DanceRecord&) {
        return 187.45;
    };
    // Verdicts are ignored here; the candidates take the comparison through the own path, a copy
    // elsewhere, a folder that no dance has and a ticked box.
    for (const FileCandidate& c : {file(Romania, Alunelul, 187.45), file(Other, Alunelul, 187.45),
                                   file(QStringLiteral("E:\\"), Alunelul, 187.45), file(Romania, Alunelul, 1, true)})
        testFileDuplicate(index, c, screenValues(), probe);
    for (int i = 0; i < index.count(); ++i) {
        EXPECT_EQ(index.record(i).Folder, table[static_cast<size_t>(i)].Folder);
        EXPECT_EQ(index.record(i).Duration, table[static_cast<size_t>(i)].Duration);
    }
    // The loop compares index and table with each other, so a change reaching both would go
    // unnoticed; the first row is therefore also held against its starting values.
    EXPECT_EQ(table[0].Folder, Romania + QLatin1Char('\\'));
    EXPECT_EQ(table[0].Duration, 0);
}

TEST(FileDuplicateTest, ARunSeesTheDancesItAdded)
{
    DanceIndex index(std::vector{added(Romania, QStringLiteral("Hora.mp3"), 120)});
    const FileCandidate first = file(Romania, Alunelul, 187.45);
    // Asserted, since the rest of the test makes sense only if the file was unknown before add().
    ASSERT_EQ(testFileDuplicate(index, first, screenValues(), nullptr).verdict, FileVerdict::New);
    // add() has to keep the lookups by name and by path up to date, not just the list of records;
    // the checks below use each of them.
    index.add(added(Romania, Alunelul, 187.45));

    // The same file from a later directory of the run, and the same file again.
    const FileTestResult copy = testFileDuplicate(index, file(Other, Alunelul, 187.45), screenValues(), nullptr);
    EXPECT_EQ(copy.verdict, FileVerdict::ExactDuplicate);
    // The added dance follows Hora.mp3 at index 0, so it is found at 1.
    EXPECT_EQ(copy.dance, 1);
    EXPECT_EQ(testFileDuplicate(index, first, screenValues(), nullptr).verdict, FileVerdict::AlreadyAdded);
    // Names are told apart by letter case here, whereas withPath() ignores case and a trailing
    // backslash.
    EXPECT_TRUE(index.holdsName(QStringLiteral("Alunelul")));
    EXPECT_FALSE(index.holdsName(QStringLiteral("alunelul")));
    EXPECT_EQ(index.withPath(QStringLiteral("c:\\music\\romania\\"), QStringLiteral("ALUNELUL.mp3")),
              std::vector<int>{1});
}

} // namespace
