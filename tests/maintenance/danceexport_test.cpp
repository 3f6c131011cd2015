// "Export Selected Dance List": the file's bytes, its name, the names refused,
// the tabular print layout, and the write off the UI thread that never leaves
// a torn file.
#include "database/dancetable.h"
#include "maintenance/danceexport.h"
#include "maintenance/danceexporter.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "support/noqueuetarget.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using DanceExport::TabularRow;

// The output is compared as whole byte arrays, so a change to the heading lines, the tabs, the
// CRLF ends or the code page fails here.
TEST(DanceExport, NormalListBytes)
{
    // Three kinds of row: plain ASCII, a name starting with a letter outside ASCII and no country,
    // and a name with a character the code page lacks and no choreographer.
    const std::vector<DanceExport::ListRow> rows{
        {QStringLiteral("Alunelul"), QStringLiteral("Romania"), QStringLiteral("Unknown"),
         QStringLiteral("Alunelul.mp3")},
        {QStringLiteral("Çiftetelli"), QString(), QStringLiteral("Ahmet"), QStringLiteral("cifte.ogg")},
        {QStringLiteral("Hora ✓"), QStringLiteral("Israel"), QString(), QStringLiteral("hora.flac")},
    };
    // In the expected text the escape \xC7 ends at the "i", which is no hex digit. A name going on
    // with a letter from a to f would need its literal split at that point.
    EXPECT_EQ(DanceExport::normalList(rows),
              QByteArray("Files chosen by the Selector settings\r\n"
                         "DisplayName\tCountry\tChoreographer\tFilename (tab separated)\r\n"
                         "Alunelul\tRomania\tUnknown\tAlunelul.mp3\r\n"
                         "\xC7iftetelli\t\tAhmet\tcifte.ogg\r\n" // Windows-1252; no country: an empty field
                         "Hora ?\tIsrael\t\thora.flac\r\n"));    // not in the code page: "?"
    // Without rows the two heading lines still come out, so an empty selection gives a file with a
    // heading and not an empty one.
    EXPECT_EQ(DanceExport::normalList({}),
              QByteArray("Files chosen by the Selector settings\r\n"
                         "DisplayName\tCountry\tChoreographer\tFilename (tab separated)\r\n"));
}

TEST(DanceExport, FileNameGetsTxtUnlessItEndsInIt)
{
    // Only the very end of the name counts, compared without regard to case and kept as typed:
    // "dances.TXT" stays, while "dances.txt.bak" has its .txt in the middle and becomes
    // "dances.txt.bak.txt".
    const std::pair<const char*, const char*> cases[] = {
        {"dances", "dances.txt"},     {"dances.TXT", "dances.TXT"},
        {"dances.txt", "dances.txt"}, {"dances.txt.bak", "dances.txt.bak.txt"},
        {"list.csv", "list.csv.txt"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(DanceExport::fileNameFor(QString::fromLatin1(name)), QString::fromLatin1(file)) << name;
}

TEST(DanceExport, RefusesNamesThatLeaveTheFolderAndTheProgramsOwnFiles)
{
    // refusal() takes the chosen folder, the typed name and the program directory. It returns the
    // text for the user, or an empty string when the name may be used, so isEmpty() reads as
    // "allowed" throughout this test.
    TempProgramDir dir;
    const QString program = dir.path();
    const QString other = dir.filePath(QStringLiteral("exports"));
    // The folder is really created, because "exports/.." further down must lead through an
    // existing directory back to the program directory.
    QDir().mkpath(other);

    // Names that are no plain name in the chosen folder, wherever it is.
    for (const char* name : {"", ".", "..", "../dances", "..\\dances", "sub/dances", "/tmp/dances", "tab\there"}) {
        // Checked in the other folder, where the program's own names are free, so these refusals
        // can only come from the form of the name.
        EXPECT_FALSE(DanceExport::refusal(other, QString::fromLatin1(name), program).isEmpty()) << name;
    }
    // The program's own files, in the program directory only (the same
    // directory under another spelling too).
    for (const char* name : {"dance_data_int", "dance_data_isr.txt", "Temp", "queue", "HOLDER.TXT", "mon2", "db_probs",
                             "dance_data_int_bu", "dance_data_isr--backout_bu", "dance_data", "skipped_dance_log",
                             "frequency_count", "missing.playlist.dances", "test_file"}) {
        // Most of these are given without an ending and one in capitals, so the check has to look
        // at the final file name, with .txt added, and ignore case.
        EXPECT_FALSE(DanceExport::refusal(program, QString::fromLatin1(name), program).isEmpty()) << name;
        // The same folder reached by a detour: comparing the two paths as plain strings would take
        // it for a different one.
        EXPECT_FALSE(
            DanceExport::refusal(program + QStringLiteral("/exports/.."), QString::fromLatin1(name), program).isEmpty())
            << name;
        // The same name in another folder is allowed; it is the pair of folder and name that is
        // refused.
        EXPECT_TRUE(DanceExport::refusal(other, QString::fromLatin1(name), program).isEmpty()) << name;
    }
    // This message names the file that would be written, "temp.txt" for the typed "temp", whereas
    // the one below quotes the typed name unchanged.
    EXPECT_EQ(DanceExport::refusal(program, QStringLiteral("temp"), program),
              QStringLiteral("temp.txt is one of the Player's own files and cannot be used for the export.  "
                             "Please choose another file name."));
    EXPECT_EQ(DanceExport::refusal(other, QStringLiteral("a/b"), program),
              QStringLiteral("\"a/b\" cannot be used as a file name.  A file name cannot be empty, \".\" or \"..\", "
                             "and cannot contain \\ or /."));
    // Near misses that must stay allowed: "temporary" and "my temp" contain a reserved name
    // without being one, and "..." is neither "." nor "..".
    for (const char* name : {"Quorva_Player_Export_list", "dances.TXT", "...", "temporary", "my temp"})
        EXPECT_TRUE(DanceExport::refusal(program, QString::fromLatin1(name), program).isEmpty()) << name;
}

// Fills the row from its first cell on; cells left out stay empty, and the layout prints an empty
// cell as "-". The index is not checked, so callers pass no more cells than a row holds.
TabularRow row(std::initializer_list<const char*> cells)
{
    TabularRow out;
    std::size_t i = 0;
    for (const char* cell : cells)
        out[i++] = QString::fromUtf8(cell);
    return out;
}

// Columns counted from 1: the name; from 25 seven cells one after the other;
// five cells each at the next print zone (1, 15, 29, ...); one directly after;
// from 120 the last three, the second and third at the next print zones.
TEST(DanceExport, TabularPrintZones)
{
    // All 17 cells are given. The seven from column 25 are 6, 4, 4, 1, 7, 4 and 6 characters long,
    // 32 together, so they end at column 56 and "Joyful" begins at 57, which is itself a zone
    // start (1 + 4 x 14).
    const TabularRow shortName = row({"Hora", "Circle", "Fast", "Easy", "", "Unknown", "1950", "Israel", "Joyful", "X",
                                      "", "X", "", "X", "", "", "X"});
    // The padding follows from the columns: "Joyful" fills 57 to 62, so 8 blanks lead to 71; after
    // that a cell of one character leaves 13 blanks to the next zone. The cell at 114 leaves 5
    // blanks, 115 to 119, before column 120.
    const QString expected = QStringLiteral("Hora") + QString(20, u' ') +         // name, then column 25
                             QStringLiteral("CircleFastEasy-Unknown1950Israel") + // 25..56
                             QStringLiteral("Joyful") +                           // column 57 starts a zone
                             QString(8, u' ') + QStringLiteral("X") +             // zone at 71
                             QString(13, u' ') + QStringLiteral("-") +            // zone at 85
                             QString(13, u' ') + QStringLiteral("X") +            // zone at 99
                             QString(13, u' ') + QStringLiteral("-") +            // zone at 113
                             QStringLiteral("X") +                                // directly after: column 114
                             QString(5, u' ') + QStringLiteral("-") +             // column 120
                             QString(6, u' ') + QStringLiteral("-") +             // zone at 127
                             QString(13, u' ') + QStringLiteral("X");             // zone at 141
    EXPECT_EQ(DanceExport::tabularLines(std::vector<TabularRow>{shortName}), QStringList{expected});

    // A 30-character name has passed column 25: the row goes on below it, at column 25.
    TabularRow longName = shortName;
    longName[0] = QString(30, u'N');
    const QStringList lines = DanceExport::tabularLines(std::vector<TabularRow>{longName});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString(30, u'N'));
    // Index 24 is column 25, so mid(24) is the row without its name and padding: the break moves
    // the remaining cells down but not sideways.
    EXPECT_EQ(lines[1], QString(24, u' ') + expected.mid(24));

    // A long comment carries the line past column 120: the last three go on below.
    TabularRow longComment = shortName;
    // Cell 8 starts at column 57, so 70 characters fill it up to 126. The next column, 127, is a
    // zone start (1 + 9 x 14), which is why the "X" follows with no blank between.
    longComment[8] = QString(70, u'c');
    const QStringList wrapped = DanceExport::tabularLines(std::vector<TabularRow>{longComment});
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_TRUE(wrapped[0].endsWith(QString(70, u'c') + QStringLiteral("X") + QString(13, u' ') + QStringLiteral("-") +
                                    QString(13, u' ') + QStringLiteral("X") + QString(13, u' ') + QStringLiteral("-X")))
        << wrapped[0].toStdString();
    // The three cells keep their columns 120, 127 and 141 on the new line; the 119 blanks stand
    // for the part already printed above.
    EXPECT_EQ(wrapped[1], QString(119, u' ') + QStringLiteral("-") + QString(6, u' ') + QStringLiteral("-") +
                              QString(13, u' ') + QStringLiteral("X"));

    // The tabular file is just the lines with CRLF after each of them, without the two heading
    // lines of the normal list.
    EXPECT_EQ(DanceExport::tabularList(std::vector<TabularRow>{longName}),
              (QString(30, u'N') + QStringLiteral("\r\n") + lines[1] + QStringLiteral("\r\n")).toLatin1());
}

// The exporter over a Selector that shows three of four dances.
class DanceExporterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A process may have only one QCoreApplication. The static objects live until the process
        // ends, as Qt keeps using argc and argv for as long as the application exists.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "maintenance_danceexport_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    DanceExporterTest()
    {
        // Two of the four dances are special: "Hora" has no country, which gives an empty field in
        // the export, and "Zorba" is the one not preferred.
        for (const char* name : {"Alunelul", "Hora", "Polka", "Zorba"}) {
            DanceRecord dance;
            dance.DisplayName = QString::fromLatin1(name);
            dance.Filename = dance.DisplayName + QStringLiteral(".mp3");
            dance.Country = name[0] == 'H' ? QString() : QStringLiteral("Greece");
            dance.Choreographer = QStringLiteral("Someone");
            dance.Preferred = name[0] == 'Z' ? 0 : 1;
            table.append(dance);
        }
        // Set once the rows are in the table, so the Selector chooses among all four and leaves
        // out "Zorba".
        selector.setPreferredOnly(true);
    }

    // "&Ok" and the event loop until the write has reported back.
    bool exportTo(const QString& folder, const QString& name)
    {
        // Success and failure both count, so the wait ends either way. Both connections are made
        // before the export starts, so no report can be missed.
        int reports = 0;
        const auto a = QObject::connect(&exporter, &DanceExporter::written, [&reports] { ++reports; });
        const auto b = QObject::connect(&exporter, &DanceExporter::failed, [&reports] { ++reports; });
        // False means the name was refused and nothing was started, so there is nothing to wait
        // for. True only says that a write began: a write that fails later still returns true
        // here.
        const bool started = exporter.exportTo(folder, name);
        QDeadlineTimer deadline(20000);
        while (started && reports == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The lambdas hold a reference to the local counter, so they must be disconnected before
        // this function returns.
        QObject::disconnect(a);
        QObject::disconnect(b);
        return started;
    }

    TempProgramDir dir;
    DanceTable table;
    SettableClock clock;
    NoQueueTarget queue;
    // The order of the members matters: the Selector is built on the table, clock and queue above
    // it, and the exporter below on the Selector and prompts. They are destroyed in the reverse
    // order.
    Selector selector{table, clock, queue};
    ScriptedPrompts prompts;
    // The empty last member means that no tabular view is showing, so this exporter writes the
    // normal list.
    DanceExporter exporter{{selector, prompts, dir.path(), {}}};
};

TEST_F(DanceExporterTest, WritesTheDancesTheSelectorShows)
{
    // The old file is longer than the new list except for its heading, so bytes left over from
    // writing into it in place would show up in the comparison.
    dir.writeBytes(QStringLiteral("dances.TXT"),
                   "an older list, longer than the new one ...........................\r\n");
    QString writtenTo;
    QObject::connect(&exporter, &DanceExporter::written, [&writtenTo](const QString& path) { writtenTo = path; });
    ASSERT_TRUE(exportTo(dir.path(), QStringLiteral("dances.TXT")));
    EXPECT_EQ(writtenTo, dir.filePath(QStringLiteral("dances.TXT")));
    const QByteArray bytes = dir.readBytes(QStringLiteral("dances.TXT"));
    EXPECT_EQ(bytes, QByteArray("Files chosen by the Selector settings\r\n"
                                "DisplayName\tCountry\tChoreographer\tFilename (tab separated)\r\n"
                                "Alunelul\tGreece\tSomeone\tAlunelul.mp3\r\n"
                                "Hora\t\tSomeone\tHora.mp3\r\n"
                                "Polka\tGreece\tSomeone\tPolka.mp3\r\n"));
    // Two heading lines and three dances; a fourth dance or a blank line at the end would change
    // the count.
    EXPECT_EQ(bytes.count("\r\n"), 5);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("dances.TXT")}); // no temporary file left behind
}

TEST_F(DanceExporterTest, TheTabularViewWhenShowingWritesItsRows)
{
    // A second exporter, whose last member hands over rows: a filled optional stands for a tabular
    // view that is showing, and its rows are written in place of the Selector's dances.
    DanceExporter tabular{
        {selector, prompts, dir.path(), [] {
             return std::optional<std::vector<TabularRow>>(std::vector<TabularRow>{row({"Hora"}), row({"Polka"})});
         }}};
    ASSERT_TRUE(tabular.exportTo(dir.path(), QStringLiteral("grid")));
    // The fixture's exportTo() drives the fixture's own exporter, so this one is waited for
    // through running().
    QDeadlineTimer deadline(20000);
    while (tabular.running() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QByteArray bytes = dir.readBytes(QStringLiteral("grid.txt"));
    EXPECT_EQ(bytes, DanceExport::tabularList(std::vector<TabularRow>{row({"Hora"}), row({"Polka"})}));
    // "Hora" and 20 blanks reach column 25; the seven empty cells there print as seven dashes, and
    // the blank after them leads to the next print zone.
    EXPECT_TRUE(bytes.startsWith("Hora" + QByteArray(20, ' ') + "------- "));
}

TEST_F(DanceExporterTest, OwnFilesAreRefusedAndKept)
{
    dir.writeBytes(QStringLiteral("temp.txt"), "Miriam\r\n");
    EXPECT_FALSE(exportTo(dir.path(), QStringLiteral("temp")));
    EXPECT_EQ(dir.readBytes(QStringLiteral("temp.txt")), QByteArray("Miriam\r\n"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, DanceExport::refusal(dir.path(), QStringLiteral("temp"), dir.path()));
}

// A file that cannot be created is reported, and whatever was there stays whole.
TEST_F(DanceExporterTest, FailuresAreReportedAndLeaveTheOldFile)
{
    // With ".txt" the name has 304 characters, more than the 255 bytes that common file systems
    // allow. Its form is fine, so it is not refused, and the failure comes from creating the file.
    const QString longName(300, u'x');
    ASSERT_TRUE(exportTo(dir.path(), longName));
    ASSERT_EQ(prompts.shown().size(), 1u);
    // Only the start and the end of the message are compared, since the reason in brackets between
    // them comes from the system.
    EXPECT_TRUE(prompts.shown()[0].text.startsWith(QStringLiteral("The dance list could not be written to ") +
                                                   dir.filePath(longName + QStringLiteral(".txt")) +
                                                   QStringLiteral("\n(")))
        << prompts.shown()[0].text.toStdString();
    EXPECT_TRUE(prompts.shown()[0].text.endsWith(QStringLiteral(")\nA file of that name was left as it was.")));
    EXPECT_TRUE(dir.entries().isEmpty());

    // A disk that fills up halfway through (a file size limit stands in for it).
    dir.writeBytes(QStringLiteral("full/list.txt"), "the old list\r\n");
    // The names alone come to 200 x 19 = 3800 bytes, so the list is sure to pass the limit of 2048
    // bytes set below after part of it has been written.
    for (int i = 0; i < 200; ++i) {
        DanceRecord dance;
        dance.DisplayName = QStringLiteral("Preferred dance %1").arg(i, 3, 10, QLatin1Char('0'));
        dance.Preferred = 1;
        table.append(dance);
    }
    // The dances went straight into the table, so the Selector has to build its found list again
    // before they can be exported.
    selector.ApplySelection();
    prompts.clear();
    {
        // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that the exporter can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered; the hard one stays, so the old value can be put back
        // without special rights. The limit holds for the whole process and is therefore kept to
        // this one export.
        small.rlim_cur = 2048;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_TRUE(exportTo(dir.filePath(QStringLiteral("full")), QStringLiteral("list")));
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.startsWith(QStringLiteral("The dance list could not be written to ")));
    EXPECT_EQ(dir.readBytes(QStringLiteral("full/list.txt")), QByteArray("the old list\r\n"));
    // The listing also shows that the half-written temporary file was removed.
    EXPECT_EQ(dir.entries(QStringLiteral("full")), QStringList{QStringLiteral("list.txt")});

    // Permission bits do not hold root back, so the last part would prove nothing there. It stands
    // at the end so that the checks above have run before the skip.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString locked = dir.filePath(QStringLiteral("locked"));
    dir.writeBytes(QStringLiteral("locked/list.txt"), "the old list\r\n");
    // Mode 0500 forbids new files in the folder but not writing into the old one. The export fails
    // because it creates a new file beside the old. The mode is set back before the checks, so the
    // folder can be removed afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    prompts.clear();
    EXPECT_TRUE(exportTo(locked, QStringLiteral("list")));
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.startsWith(QStringLiteral("The dance list could not be written to ")));
    EXPECT_EQ(dir.readBytes(QStringLiteral("locked/list.txt")), QByteArray("the old list\r\n"));
    EXPECT_EQ(dir.entries(QStringLiteral("locked")), QStringList{QStringLiteral("list.txt")});
}

} // namespace
