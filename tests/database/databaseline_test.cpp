/*
 * Checks the text form of one dance record in both directions. parse() takes a line apart into 18
 * fields in fixed order and refuses it if one of them can't be read; format() writes the fields
 * back in the same order. Reading is more forgiving than writing, so a line may come back tidier
 * than it was, but the values must survive. Quotes inside text are the exception: they are written
 * as code 15 and parse() leaves them so.
 */
#include "database/databaseline.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// A line in the exact form that format() writes: six texts in quotes, two dates between # signs
// and ten plain numbers. The tests below also extend or damage it to get bad lines.
const QString Example = QStringLiteral(
    "\"Alunelul.mp3\",\"C:\\Music\\Romania\",1,-1200,187.45,\"Romania\",2,1,3,#2015-06-02#,\"Unknown\",1950,0,"
    "#1900-01-01#,5,0,\"start with the girls' line\",\"Alunelul\"");

TEST(DatabaseLine, ReadsEveryFieldOfAnExampleLine)
{
    DanceRecord r;
    ASSERT_TRUE(DatabaseLine::parse(Example, r));
    EXPECT_EQ(r.Filename, "Alunelul.mp3");
    EXPECT_EQ(r.Folder, "C:\\Music\\Romania");
    EXPECT_EQ(r.Speed, 1.0);
    EXPECT_EQ(r.Volume, -1200);
    EXPECT_DOUBLE_EQ(r.Duration, 187.45);
    EXPECT_EQ(r.Country, "Romania");
    EXPECT_EQ(r.Complexity, 2);
    EXPECT_EQ(r.Type, 1);
    EXPECT_EQ(r.Energy, 3);
    // A date without a time is read as midnight UTC, so the result doesn't depend on the time zone
    // of the machine.
    EXPECT_EQ(r.LastPlayed, QDateTime(QDate(2015, 6, 2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(r.Choreographer, "Unknown");
    EXPECT_EQ(r.Year, 1950);
    EXPECT_EQ(r.Style, 0);
    // The date 1900-01-01 in the line stands for never, and is compared through the record's own
    // constant.
    EXPECT_EQ(r.LastTaught, DanceRecord::neverDate());
    EXPECT_EQ(r.Repertoire, 5);
    EXPECT_EQ(r.Preferred, 0);
    EXPECT_EQ(r.Comment, "start with the girls' line");
    EXPECT_EQ(r.DisplayName, "Alunelul");
    // Written back, the line is the same, byte for byte.
    EXPECT_EQ(DatabaseLine::format(r), Example);
}

TEST(DatabaseLine, AcceptsTheForgivingForms)
{
    // Blanks before fields, .95 without its zero, a date with a time, an empty number.
    const QString line = QStringLiteral(
        " \"a.mp3\", \"C:\\M\", .95, -1200 ,-1,\"\",0,0,0,#2020-01-02 21:30:05#,\"\",,0,#1900-01-01#,0,1,\"\",\"A\"");
    DanceRecord r;
    QString error;
    ASSERT_TRUE(DatabaseLine::parse(line, r, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(r.Speed, 0.95);
    EXPECT_EQ(r.Duration, -1);
    EXPECT_EQ(r.Year, 0);
    EXPECT_EQ(r.LastPlayed, QDateTime(QDate(2020, 1, 2), QTime(21, 30, 5), Qt::UTC));
    EXPECT_EQ(r.Preferred, 1);
    // The time of day is kept when written.
    EXPECT_TRUE(DatabaseLine::format(r).contains(QLatin1String("#2020-01-02 21:30:05#")));
    EXPECT_TRUE(DatabaseLine::format(r).contains(QLatin1String(",0.95,")));
}

TEST(DatabaseLine, RejectsLinesItCannotRead)
{
    struct Case {
        const char* why;
        QString line;
    };
    const QString head = QStringLiteral("\"a.mp3\",\"C:\\M\",");
    const QString tail = QStringLiteral(",\"\",\"A\"");
    const Case cases[] = {
        {"cut short", QStringLiteral("\"a.mp3\",\"C:\\M\",1,-1200,3")},
        {"empty line", QString()},
        {"speed not a number",
         head + QStringLiteral("fast,-1200,1,\"\",0,1,0,#1900-01-01#,\"\",0,0,#1900-01-01#,0,0") + tail},
        {"volume too large for 16 bits",
         head + QStringLiteral("1,40000,1,\"\",0,1,0,#1900-01-01#,\"\",0,0,#1900-01-01#,0,0") + tail},
        {"complexity above a byte",
         head + QStringLiteral("1,-1200,1,\"\",256,1,0,#1900-01-01#,\"\",0,0,#1900-01-01#,0,0") + tail},
        {"negative byte", head + QStringLiteral("1,-1200,1,\"\",-1,1,0,#1900-01-01#,\"\",0,0,#1900-01-01#,0,0") + tail},
        {"no such day", head + QStringLiteral("1,-1200,1,\"\",0,1,0,#2015-02-30#,\"\",0,0,#1900-01-01#,0,0") + tail},
        {"date not a date", head + QStringLiteral("1,-1200,1,\"\",0,1,0,#yesterday#,\"\",0,0,#1900-01-01#,0,0") + tail},
        {"infinite duration",
         head + QStringLiteral("1,-1200,inf,\"\",0,1,0,#1900-01-01#,\"\",0,0,#1900-01-01#,0,0") + tail},
        {"a 19th field", Example + QStringLiteral(",3")},
        {"a quoted 19th field with text after it", Example + QStringLiteral(",\"x\"y")},
        {"a trailing comma", Example + QStringLiteral(",")},
        {"text after a closing quote",
         QString(Example).replace(QLatin1String("\"Romania\","), QLatin1String("\"Romania\"x,"))},
    };
    for (const Case& c : cases) {
        // A new record for each case. Its contents after a refusal are not checked, so callers
        // shouldn't count on them.
        DanceRecord r;
        EXPECT_FALSE(DatabaseLine::parse(c.line, r)) << c.why;
    }
}

TEST(DatabaseLine, QuotesInTextTravelAsCode15AndCommasStayInside)
{
    DanceRecord r;
    // All six text fields get something awkward, four of them quotes alone and two quotes together
    // with commas.
    r.Filename = QStringLiteral("Sirba \"Pe Loc\".mp3"); // legal on Linux, not carried by plain quoting
    r.Folder = QStringLiteral("C:\\Music\\\"new\"");
    r.DisplayName = QStringLiteral("Sirba \"Pe Loc\"");
    r.Comment = QStringLiteral("slow, then fast, then \"hup\"");
    r.Country = QStringLiteral("Rom\"ania");
    r.Choreographer = QStringLiteral("Moshiko, \"Ha\"");
    const QString written = DatabaseLine::format(r);
    // Six texts with an opening and a closing quote make 12. A quote left inside a text would
    // raise the number, so the count shows that they were all replaced.
    EXPECT_EQ(DatabaseLine::countQuotes(written), DatabaseLine::QuotesPerLine);
    EXPECT_TRUE(written.contains(QChar(15)));

    DanceRecord back;
    ASSERT_TRUE(DatabaseLine::parse(written, back));
    // parse() hands code 15 on as it stands, so the expected text is the original with its quotes
    // exchanged.
    EXPECT_EQ(back.Comment, QString(r.Comment).replace(QLatin1Char('"'), QChar(15)));
    EXPECT_EQ(back.DisplayName, QString(r.DisplayName).replace(QLatin1Char('"'), QChar(15)));
    // The record in memory is not touched by writing.
    EXPECT_EQ(r.DisplayName, "Sirba \"Pe Loc\"");
}

TEST(DatabaseLine, WholeNumberFieldsRoundAndCheckTheirRange)
{
    struct Case {
        const char* volume;
        bool ok;
        int value;
    };
    // The range is that of a signed 16-bit number, with both ends accepted and the next value on
    // either side refused. Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. An
    // empty field is 0, while a lone minus sign, a blank between digits and hexadecimal are
    // errors.
    const Case cases[] = {
        {"-1200", true, -1200}, {"0", true, 0},         {"-0", true, 0},          {"007", true, 7},
        {"+5", true, 5},        {"32767", true, 32767}, {"-32768", true, -32768}, {"32768", false, 0},
        {"-32769", false, 0},   {"-", false, 0},        {"12.5", true, 12},       {"13.5", true, 14},
        {"1e3", true, 1000},    {"", true, 0},          {"1 2", false, 0},        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        const QString line = QStringLiteral("\"a.mp3\",\"C:\\M\",1,") + QString::fromLatin1(c.volume) +
                             QStringLiteral(",3,\"\",0,1,0,#1900-01-01#,\"\",0,0,#1900-01-01#,0,0,\"\",\"A\"");
        DanceRecord r;
        EXPECT_EQ(DatabaseLine::parse(line, r), c.ok) << c.volume;
        // The value is checked for accepted lines only; the zeros beside refused ones are fillers.
        if (c.ok) {
            EXPECT_EQ(r.Volume, c.value) << c.volume;
        }
    }
}

TEST(DatabaseLine, NumbersAreWrittenPlainAndReadBackExactly)
{
    // Chosen for the hard spots: 1e-7 would normally be written with an exponent, and
    // 1.0333333333333334 needs all 17 digits to read back as the same double.
    const double values[] = {1.0, 0.95, 1.0333333333333334, -1.0, 187.45, 0.0, 1e-7, 123456789.125};
    for (double v : values) {
        const QString text = DatabaseLine::formatNumber(v);
        EXPECT_FALSE(text.contains(QLatin1Char('e'))) << text.toStdString();
        // A comma for decimals or thousands would split the number into two fields when the line
        // is read.
        EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
        EXPECT_EQ(text.toDouble(), v) << text.toStdString();
    }
}

} // namespace
