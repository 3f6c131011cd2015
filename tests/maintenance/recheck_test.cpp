// "Recheck Dance Database" with real files on disk (looked for by the real
// existence test) and scripted lengths in place of the engine's measuring.
#include "maintenance/recheck.h"
#include "platform/namecollation.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr double Missing = -2; // the record's file is not on disk
// Expected first line of the log: a time stamp, a space, then 50 dashes. It can be a constant
// because the check takes its time from the fixture's SettableClock, which no test here moves.
const QString Header = QStringLiteral("2024-03-15 20:00:00 ") + QString(50, u'-');
const QString Folder = QStringLiteral("Music");

// Holds one table, one folder on disk and one Recheck per test. add() fills the table and the disk
// together, so a record and its file can be made to disagree on purpose. The tests then start the
// check, pump the event loop until it ends, and compare the table, the log file and the recorded
// prompts.
class RecheckTest : public ::testing::Test {
protected:
    // The waiting loops and timers need an application object. It keeps references to argc and
    // argv, so these are static like the application itself and live as long as it does.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "maintenance_recheck_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // A dance stored with `duration`; its file (named after it) measures
    // `length` seconds, or is not on disk at all (Missing).
    void add(const QString& name, double duration, double length)
    {
        DanceRecord record;
        record.DisplayName = name;
        record.Folder = Folder;
        record.Filename = QString(name).remove(QStringLiteral("_FileMoved??")) + QStringLiteral(".mp3");
        record.Duration = duration;
        session.dances().append(record);
        // Exact comparison is fine here, as callers pass the constant itself. Missing differs from
        // -1: with -1 the file is written and exists but cannot be measured, with Missing there is
        // no file at all.
        if (length != Missing) {
            dir.writeBytes(Folder + u'/' + record.Filename, "x");
            lengths[record.Filename] = length;
        }
    }

    // Starts the check (its question answered Yes) and waits until it has ended.
    void run()
    {
        // The answer has to be queued before start(), which asks its question at once. Tests that
        // expect further questions queue their own answers and call start() and waitUntilEnded()
        // directly.
        prompts.answerYes();
        recheck.start();
        waitUntilEnded();
    }
    void waitUntilEnded()
    {
        QDeadlineTimer deadline(20000);
        // WaitForMoreEvents blocks until some event arrives. The 5 ms timer supplies one
        // regularly, so the deadline is looked at even if the check sends nothing more; without it
        // a stuck check would hang the test instead of failing it after 20 seconds.
        QTimer wake;
        wake.start(5);
        while (recheck.running() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later expectations still run.
        ASSERT_FALSE(recheck.running()) << "the check did not end";
        recheck.flushLog();
    }

    QStringList log() const
    {
        QString text = QString::fromLatin1(dir.readBytes(QStringLiteral("db_probs.txt")));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n")))) << "lines end in CR LF";
        text.remove(u'\r');
        QStringList lines = text.split(u'\n');
        // The line end after the last line makes split() return an extra empty string: "a\n\n"
        // gives "a", "", "". Just one is dropped, so the blank line that belongs to a log entry
        // stays and can be compared.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    const DanceRecord& record(const QString& name) const
    {
        // An index at or beyond count() is taken as "not found" and fails the test. The clamp
        // below then returns the last record, so that the reference stays valid and the test can
        // go on; the table must hold at least one record.
        const int index = session.dances().FindDanceByName(name);
        EXPECT_LT(index, session.dances().count()) << name.toStdString();
        return session.dances()[std::min(index, session.dances().count() - 1)];
    }
    // Names in the order the table has them. Nothing is sorted here, since several tests use the
    // result to check the sorting.
    QStringList names() const
    {
        QStringList all;
        for (const DanceRecord& r : session.dances().records())
            all << r.DisplayName;
        return all;
    }
    // One problem takes two log lines: entry("Hora.mp3") stands for "Music","Hora.mp3" with the
    // quotes, followed by a blank line. The log names the file, not the display name, so a marked
    // dance is still listed under its plain file name.
    static QStringList entry(const QString& fileName)
    {
        return {QStringLiteral("\"Music\",\"") + fileName + u'"', QString()};
    }
    // Text written ahead of the first problem. A run without problems does not have it: there the
    // log is summary(0) alone.
    static QStringList reportStart()
    {
        return {Header,
                "The following files listed in the database were not found.",
                "They may have been moved, renamed, or deleted (Check spelling carefully).",
                "If moved/renamed: re-Add Dance and delete your old entry using the Update Dance screen.",
                "",
                "If entry shows question marks (T?rk?s), the filename either has",
                "accents that were previously unsupported, or are currently unsupported.",
                "Try Adding dance again if it contains currently unsupported letters,",
                "press the Add Accents button, respell the filename in the File Explorer,",
                "then add dance again.",
                "",
                "Alternatively the external speaker may be disconnected or non-functioning."};
    }
    // Closing lines of the log. The wording is the same for one or many, "There were 1 dance(s)",
    // unlike the message on screen, which tells singular from plural. The blanks at the line ends
    // are part of the expected text.
    static QStringList summary(int problems)
    {
        return {QStringLiteral("There were %1 dance(s) with database problems. ").arg(problems),
                "The original music files might have been moved to another directory, renamed, deleted or "
                "contained unsupported accents. ",
                "Fix the discrepancy so you can play the music again. ",
                "",
                "Alternatively the external speaker was offline,",
                "and the dance check was hindered by this fact.",
                "If you aborted the check, the remaining files were",
                "not checked."};
    }
    // The backslash before db_probs.txt is fixed text, while the folder in front of it follows the
    // platform. The caller passes the end of the sentence, such as "names.", or nothing when the
    // text goes on elsewhere.
    QString where(const QString& names) const
    {
        return QStringLiteral("Check the end of the file: ") + QDir::toNativeSeparators(dir.path()) +
               QStringLiteral("\\db_probs.txt for the file ") + names;
    }

    // Scripted lengths by file name; a file not listed measures -1. `gate`
    // holds the measuring of the files it names until opened.
    double measure(const QString& path)
    {
        const QString name = QFileInfo(path).fileName();
        {
            // The wait gives up the lock while it sleeps and checks heldFiles again on waking. The
            // gate is opened from the test's own thread, so measuring has to run on another one,
            // or it would wait for itself. lengths is read after the lock is released; tests
            // therefore fill it before the check starts and leave it alone until it has ended.
            std::unique_lock<std::mutex> lock(gateMutex);
            gateOpened.wait(lock, [&] { return !heldFiles.contains(name); });
        }
        const auto found = lengths.find(name);
        return found == lengths.end() ? -1.0 : found->second;
    }
    void openGate()
    {
        // The list is emptied under the lock, so a measuring thread cannot miss the change between
        // testing heldFiles and going to sleep. notify_all is needed because more than one file
        // may be held.
        std::lock_guard<std::mutex> lock(gateMutex);
        heldFiles.clear();
        gateOpened.notify_all();
    }

    TempProgramDir dir;
    ScriptedPrompts prompts;
    VirtualTimers timers;
    Notices notices{timers};
    SettableClock clock;
    Session session;
    ScriptedAudioEngine engine;
    PathMapper paths{dir.path()};
    std::map<QString, double> lengths;
    std::mutex gateMutex;
    std::condition_variable gateOpened;
    QStringList heldFiles;
    // Counts the requests to end the program, which here must not end the test process.
    int programEnds = 0;
    // Declared last because it is built from the members above and is destroyed first. Its
    // callbacks use lengths, the gate and programEnds, which must still exist as long as it does.
    Recheck recheck{Recheck::Services{session, engine, paths, prompts, notices, clock, dir.path(),
                                      [this] { ++programEnds; }, [this](const QString& path) { return measure(path); },
                                      2}};
};

TEST_F(RecheckTest, LengthsAreRemeasuredMissingFilesMarkedAndProblemsLoggedInTableOrder)
{
    add("Alunelul", 0, -1);                 // never measured, still cannot be: -1
    add("Hasapiko", 200, 185.3);            // measured anew
    add("Hora", 200, -1);                   // cannot be measured now: keeps its length
    add("Kalamatianos", 0, 0);              // an empty stream: 0 is stored over 0
    add("Mayim", 150, 0);                   // ... but not over a length
    add("Nigun", 100, Missing);             // moved away: marked
    add("T?rk?s", 100, 180);                // "?" for a lost letter: missing, though the disk has the name
    add("Zorba_FileMoved??", 100, Missing); // marked by an earlier check: not again
    // The first file takes longest to measure: the log still follows the table.
    heldFiles << "Alunelul.mp3";
    // The timer fires only once run() pumps events. Until then the first file is held while later
    // ones are free to finish, so results can arrive out of table order.
    QTimer::singleShot(50, [this] { openGate(); });
    run();

    EXPECT_EQ(record("Alunelul").Duration, -1);
    EXPECT_EQ(record("Hasapiko").Duration, 185.3);
    EXPECT_EQ(record("Hora").Duration, 200);
    EXPECT_EQ(record("Kalamatianos").Duration, 0);
    EXPECT_EQ(record("Mayim").Duration, 150);
    // A missing file keeps its stored length. For "T?rk?s" below this says more: its scripted
    // length is 180, yet 100 stays, because a name with a question mark counts as missing even
    // when the disk has it.
    EXPECT_EQ(record("Nigun_FileMoved??").Duration, 100);
    EXPECT_EQ(record("Zorba_FileMoved??").Filename, "Zorba.mp3");
    EXPECT_EQ(record("T?rk?s_FileMoved??").Duration, 100);
    EXPECT_EQ(session.dances().count(), 8);
    // Five problems are the three missing files (Nigun, T?rk?s, Zorba) plus the two that measured
    // -1 (Alunelul, Hora). A measured length of 0, as for Kalamatianos and Mayim, is not counted
    // as a problem.
    EXPECT_EQ(recheck.counts().problems, 5);
    EXPECT_EQ(recheck.counts().missing, 3);
    EXPECT_EQ(recheck.counts().unmeasured, 2);

    EXPECT_EQ(log(), reportStart() + entry("Alunelul.mp3") + entry("Hora.mp3") + entry("Nigun.mp3") +
                         entry("T?rk?s.mp3") + entry("Zorba.mp3") + summary(5));
    // Just two prompts: the opening question and the closing message.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].text,
              "There were 5 dances with database problems. \r\nThe original music files might have been moved to "
              "another directory, renamed, deleted or contained unsupported accents. Fix the discrepancy so you can "
              "play the music again. " +
                  where("names.") +
                  "\r\n\r\nSome dances were probably MOVED without the Player being told.\r\nNOTE: These dances have "
                  "'_FileMoved?\?' added to their name.\r\nYou need to reinstall those dances");
    EXPECT_FALSE(notices.visible());
    EXPECT_FALSE(recheck.panel().shown);

    // A second check marks nothing again and logs the same files.
    dir.writeBytes(QStringLiteral("db_probs.txt"), QByteArray());
    run();
    EXPECT_EQ(names().filter(QStringLiteral("_FileMoved")),
              (QStringList{"Nigun_FileMoved??", "T?rk?s_FileMoved??", "Zorba_FileMoved??"}));
    EXPECT_EQ(log(), reportStart() + entry("Alunelul.mp3") + entry("Hora.mp3") + entry("Nigun.mp3") +
                         entry("T?rk?s.mp3") + entry("Zorba.mp3") + summary(5));
}

TEST_F(RecheckTest, TheTableEndsInNameOrderAndTheSelectionIsApplied)
{
    // Out of order as loaded, and "Hora" moves behind "Hora Mare" once marked.
    for (const char* name : {"Zorba", "Hora", "Hora Mare", "Alunelul", "horah", "Hora_"})
        add(QString::fromLatin1(name), 100, 100);
    // The file existed when the dance was added and is taken away before the check. The record is
    // therefore marked, and its new name sorts at a different place than "Hora" did.
    QFile::remove(dir.filePath(QStringLiteral("Music/Hora.mp3")));
    int resets = 0;
    QObject::connect(&session, &Session::dancesReset, [&resets] { ++resets; });
    run();
    // Exactly one reset is expected for the whole run, however many records were changed, renamed
    // or moved by the sort.
    EXPECT_EQ(resets, 1) << "the Selector applies its selection to the sorted table";
    const QStringList sorted = names();
    EXPECT_TRUE(sorted.contains(QStringLiteral("Hora_FileMoved??")));
    // Neighbours are compared with the program's own collation, so the test does not fix an order
    // of its own. Names that compare equal may stand in either order.
    for (qsizetype i = 1; i < sorted.size(); ++i)
        EXPECT_LE(NameCollation::instance().compare(sorted[i - 1], sorted[i]), 0) << sorted.join(u',').toStdString();
}

TEST_F(RecheckTest, TheSpeakerQuestionComesAtTheTenthAndEleventhUnmeasuredFileWhileNothingWorked)
{
    // The missing dance takes record 1, so the unmeasured ones are records 2 to 13. The two-digit
    // numbers make name order and number order agree, which keeps the final sort from moving them.
    add("A missing", 100, Missing); // a problem too, but not an unmeasured file
    for (int i = 1; i <= 12; ++i)
        add(QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0')), 0, -1);
    std::vector<int> askedAt;
    // Notes the record number on the Player panel at the moment the speaker question is up. The
    // tenth unmeasured file is record 1 + 10 = 11 and the eleventh is 12; the twelfth, record 13,
    // must not ask again.
    prompts.setWhileShown([&](const ScriptedPrompts::Shown& shown) {
        if (shown.text.startsWith(QStringLiteral("We might")))
            askedAt.push_back(recheck.panel().number);
    });
    prompts.answerYes(); // go ahead
    prompts.answerNo();  // not the speaker
    prompts.answerNo();
    recheck.start();
    waitUntilEnded();
    EXPECT_EQ(askedAt, (std::vector<int>{11, 12})) << "record numbers, the missing one first";
    const ScriptedPrompts::Shown& question = prompts.shown()[1];
    EXPECT_EQ(question.text, "We might be having problems with the db check due to a disconnected speaker.\r\n\r\nIf "
                             "this is the case click Yes to terminate the check and the program.\r\nIf not then "
                             "click No.\r\nIf you answer NO, there's a risk all durations in your db will be marked "
                             "as bad");
    EXPECT_EQ(question.defaultButton, Prompts::Default::Second);
    EXPECT_EQ(prompts.defaultsUsed(), 0);
    EXPECT_EQ(programEnds, 0);
    // The missing file counts here too: 1 + 12 = 13.
    EXPECT_EQ(recheck.counts().problems, 13);

    // One file that measures, anywhere before the tenth: no question.
    session.dances()[4].Filename = QStringLiteral("Works.mp3");
    dir.writeBytes(QStringLiteral("Music/Works.mp3"), "x");
    lengths[QStringLiteral("Works.mp3")] = 180;
    askedAt.clear();
    run();
    EXPECT_TRUE(askedAt.empty());
}

TEST_F(RecheckTest, YesToTheSpeakerQuestionPutsEveryCheckedRecordBackAndEndsTheProgramResumable)
{
    for (int i = 1; i <= 3; ++i)
        add(QStringLiteral("Gone %1").arg(i), 100, Missing);
    // Three missing files come first, so the tenth unmeasured one, "Silent 10", is record 13, and
    // one more record lies beyond it.
    for (int i = 1; i <= 11; ++i)
        add(QStringLiteral("Silent %1").arg(i, 2, 10, QLatin1Char('0')), 0, -1);
    const QStringList before = names();
    prompts.answerYes(); // go ahead
    prompts.answerYes(); // the speaker is off: stop
    recheck.start();
    waitUntilEnded();

    // The question came at record 13, beyond the first 12: all 13 come back.
    EXPECT_EQ(names(), before);
    // The silent dances are back at 0, not at the -1 that a failed measurement stores over 0, and
    // the missing ones have lost their mark again.
    for (const DanceRecord& r : session.dances().records())
        EXPECT_EQ(r.Duration, r.DisplayName.startsWith(QStringLiteral("Gone")) ? 100 : 0)
            << r.DisplayName.toStdString();
    // The recovery files have to survive the end of the program, so that the work can be resumed
    // from them.
    EXPECT_TRUE(session.keepRecoveryFiles());
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(prompts.shown().size(), 2u) << "no summary message";
    QStringList expected = reportStart();
    for (int i = 1; i <= 3; ++i)
        expected += entry(QStringLiteral("Gone %1.mp3").arg(i));
    // Nine entries, not ten: the tenth silent file brought up the question, and the check stopped
    // before logging it.
    for (int i = 1; i <= 9; ++i)
        expected += entry(QStringLiteral("Silent %1.mp3").arg(i, 2, 10, QLatin1Char('0')));
    // These lines take the place of the usual summary.
    expected << "Dances listed immediately above might not be problematic--there might"
             << "have been an error condition unrelated to the files."
             << "The run was prematurely terminated, so the rest of the file was not checked.";
    EXPECT_EQ(log(), expected);
}

// One row of the table below. Both -1 and Missing count as a problem, but Missing is what adds the
// paragraph about moved dances, and then only if there is more than one problem and the log could
// be written.
struct SummaryCase {
    const char* what;
    std::vector<double> lengths; // per dance: seconds, -1 unmeasurable, Missing
    bool logWritable;
    QString message; // %W: "Check the end of the file: <dir>\db_probs.txt for the file "
};

TEST_F(RecheckTest, EachSummaryMessage)
{
    const QString lead = QStringLiteral("The original music files might have been moved to another directory, renamed, "
                                        "deleted or contained unsupported accents. ");
    const QString fix = QStringLiteral("Fix the discrepancy so you can play the music again");
    const QString moved = QStringLiteral("\r\n\r\nSome dances were probably MOVED without the Player being told.\r\n"
                                         "NOTE: These dances have '_FileMoved?\?' added to their name.\r\nYou need "
                                         "to reinstall those dances");
    // Without a log the message stops after "again", with no pointer to db_probs.txt and no
    // paragraph on moved dances, as there is no list to look at.
    const SummaryCase cases[] = {
        {"clean", {180, 200}, true, "All dance database entries are now correct without problems"},
        {"one problem",
         {180, Missing},
         true,
         "There was 1 dance with database problems. \r\n" + lead + fix + ". %Wname"},
        {"several, missing",
         {Missing, -1, Missing},
         true,
         "There were 3 dances with database problems. \r\n" + lead + fix + ". %Wnames." + moved},
        {"several, none missing",
         {-1, 180, -1},
         true,
         "There were 2 dances with database problems. \r\n" + lead + fix + ". %Wnames"},
        // Left open by the rules: one missing among several problems says what its mark means.
        {"several, one missing",
         {-1, Missing},
         true,
         "There were 2 dances with database problems. \r\n" + lead + fix + ". %Wnames." + moved},
        {"one problem, no log", {Missing, 180}, false, "There was 1 dance with database problems. \r\n" + lead + fix},
        {"several, no log",
         {Missing, -1, Missing},
         false,
         "There were 3 dances with database problems. \r\n" + lead + fix},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so each must start from an empty table, folder and log. A
        // "Dance 0.mp3" left over from the first row would otherwise make the Missing dance of the
        // second row exist.
        session.dances().clear();
        lengths.clear();
        QDir(dir.filePath(Folder)).removeRecursively();
        // db_probs.txt may be a file or a folder after the previous row. Of these two calls the
        // one that does not fit fails without effect.
        QFile::remove(dir.filePath(QStringLiteral("db_probs.txt")));
        QDir(dir.path()).rmdir(QStringLiteral("db_probs.txt"));
        // A folder under the log's name cannot be opened for writing as a file, whatever rights
        // the test runs with.
        if (!c.logWritable)
            QDir(dir.path()).mkdir(QStringLiteral("db_probs.txt"));
        for (size_t i = 0; i < c.lengths.size(); ++i)
            add(QStringLiteral("Dance %1").arg(i), 100, c.lengths[i]);
        prompts.clear();
        prompts.answerYes();
        if (!c.logWritable)
            prompts.answerNo(); // go on without the log
        recheck.start();
        waitUntilEnded();
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.last().kind, ScriptedPrompts::Kind::Message);
        // %W ends right before "name" or "names", so where() gets an empty string and the row
        // itself supplies the rest of the sentence.
        EXPECT_EQ(prompts.last().text, QString(c.message).replace(QStringLiteral("%W"), where(QString())));
        if (c.logWritable && c.message.startsWith(QStringLiteral("All"))) {
            // A clean check still appends the closing lines.
            EXPECT_EQ(log(), summary(0));
        }
    }
}

TEST_F(RecheckTest, AnUnwritableLogIsAskedAboutOnceAtTheRecordThatMetIt)
{
    QDir(dir.path()).mkdir(QStringLiteral("db_probs.txt"));
    add("Alunelul", 100, 181);
    add("Hasapiko", 100, Missing);
    add("Hora", 100, 182);
    add("Mayim", 100, -1);
    add("Zorba", 100, 183);
    // Starts as true so that the test also fails if the question never comes up and the handler
    // never sets it.
    bool noticeWhileAsked = true;
    prompts.setWhileShown([&](const ScriptedPrompts::Shown& shown) {
        if (shown.text.startsWith(QStringLiteral("Cannot write")))
            noticeWhileAsked = notices.visible();
    });

    // Yes: the check stops there; the records after it are untouched.
    prompts.answerYes();
    // The first Yes starts the check, this one answers "Stop checking?".
    prompts.answerYes();
    recheck.start();
    waitUntilEnded();
    ASSERT_EQ(prompts.shown().size(), 2u) << "nothing more is reported";
    EXPECT_EQ(prompts.shown()[1].text, "Cannot write db_probs.txt. File locked, read-only, or another program is "
                                       "accessing this file\r\nStop checking?");
    EXPECT_FALSE(noticeWhileAsked) << "the Notice frame is hidden for the question";
    EXPECT_EQ(record("Alunelul").Duration, 181);
    // Hasapiko is the first problem and so the first attempt to write. Its mark stays although its
    // log entry could not be written and the check was stopped.
    EXPECT_EQ(names(), (QStringList{"Alunelul", "Hasapiko_FileMoved??", "Hora", "Mayim", "Zorba"}));
    EXPECT_EQ(record("Hora").Duration, 100);
    EXPECT_FALSE(recheck.panel().shown);
    EXPECT_FALSE(notices.visible());

    // No: the check goes on without the log and asks no more.
    prompts.clear();
    prompts.answerYes();
    prompts.answerNo();
    recheck.start();
    waitUntilEnded();
    // Opening question, log question, closing message. Both Hasapiko and Mayim would have been
    // logged, yet the log question appears once.
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(record("Hora").Duration, 182);
    EXPECT_EQ(record("Zorba").Duration, 183);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("There were 2 dances")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("db_probs.txt"))).isDir());
}

TEST_F(RecheckTest, CancelKeepsTheRecordsCheckedSoFarReportsThemAndSorts)
{
    add("Zorba", 100, 181);
    add("Alunelul", 100, Missing);
    add("Hora", 100, 182);
    add("Mayim", 100, 183);
    // With these two held the check cannot get past record 2, which gives cancel() a fixed point
    // to act on.
    heldFiles << "Hora.mp3"
              << "Mayim.mp3";
    prompts.answerYes();
    recheck.start();
    EXPECT_TRUE(recheck.running());
    QDeadlineTimer deadline(20000);
    while (recheck.panel().number < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(recheck.panel().number, 2);
    // cancel() has to come before openGate(). In the other order Hora could be measured and stored
    // before the cancel is seen.
    recheck.cancel();
    openGate();
    waitUntilEnded();

    // The whole table is sorted, including Hora and Mayim, which were not checked.
    EXPECT_EQ(names(), (QStringList{"Alunelul_FileMoved??", "Hora", "Mayim", "Zorba"}));
    EXPECT_EQ(record("Zorba").Duration, 181);
    EXPECT_EQ(record("Hora").Duration, 100) << "not checked";
    // 43 characters reach just past the first "\r", which is enough to pin the singular wording
    // and the count of one.
    EXPECT_EQ(prompts.last().text.left(43), "There was 1 dance with database problems. \r");
    EXPECT_EQ(log(), reportStart() + entry("Alunelul.mp3") + summary(1));
}

TEST_F(RecheckTest, NothingStartsWhileADancePlaysOrWhenTheAnswerIsNo)
{
    add("Hora", 100, 180);
    engine.setDuration(QStringLiteral("/music/playing.mp3"), 200);
    engine.load(QStringLiteral("/music/playing.mp3"));
    engine.play();
    // No answer is queued, since a playing dance leads to a plain message and not to the question.
    recheck.start();
    EXPECT_FALSE(recheck.running());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, "Cannot recheck database while a dance is playing");

    engine.stop();
    prompts.clear();
    prompts.answerNo();
    recheck.start();
    EXPECT_FALSE(recheck.running());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text,
              "About to check database to insure files are in the indicated location, correctly spelled, show "
              "supported accents, and in right format.  Durations will also be recalculated.  If a music file was "
              "moved outside of the Player, or a directory renamed, the Player will not be able to find it.  Files "
              "with issues will be listed in db_probs.txt.  \r\n\r\nThose files will now display in Selector panel "
              "with a '_FileMoved?\?' tag.  \r\nAll dances will also be sorted into correct alphabetic "
              "order\r\n\r\n(If your database is large, this check might take a few minutes; be patient)\r\n\r\nGo "
              "ahead?\r\n\r\n");
    // The file would have measured 180, so an unchanged 100 shows that a No leaves the record
    // alone.
    EXPECT_EQ(record("Hora").Duration, 100);
    EXPECT_FALSE(dir.exists(QStringLiteral("db_probs.txt")));
}

TEST_F(RecheckTest, ThePlayerPanelShowsTheProgress)
{
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("Dance %1").arg(i), 100, 180);
    std::vector<Recheck::Panel> seen;
    // Each change stores a copy of the panel, so the sequence can be examined after the run.
    QObject::connect(&recheck, &Recheck::panelChanged, [&] { seen.push_back(recheck.panel()); });
    bool thinking = false;
    QObject::connect(&notices, &Notices::changed, [&] {
        // Once seen, the flag stays true, although the notice goes away again before the check
        // ends.
        thinking = thinking || (notices.visible() && notices.text() == "... Thinking ... thinking ...");
    });
    run();
    // Has to be an ASSERT, as the lines below take the entry before the last one.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen.front().shown);
    EXPECT_EQ(seen.front().count, 3);
    EXPECT_EQ(seen.front().number, 0);
    const Recheck::Panel& last = seen[seen.size() - 2];
    EXPECT_TRUE(last.shown);
    EXPECT_EQ(last.number, 3);
    // While record 3 of 3 is shown, two are done: 3900 * 2 / 3 = 2600. The bar counts finished
    // records, so it trails the number by one.
    EXPECT_EQ(last.bar, 2600);
    EXPECT_FALSE(seen.back().shown);
    EXPECT_TRUE(thinking);
    // 3900 * 32666 / 32667 is about 3899.88 and is rounded down, so the bar does not look full
    // before the last record is done. The large count also checks that the product does not
    // overflow.
    EXPECT_EQ(Recheck::barFor(32666, 32667), 3899);
    EXPECT_EQ(Recheck::barFor(1, 3), 1300);
}

} // namespace
