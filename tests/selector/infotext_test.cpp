/*
 * Compares the text InfoText builds for a dance, and the fields PanelHoverLine derives from the
 * same record, with literal expected values. bare() supplies a record whose optional lines stay
 * out of the text, and a test then sets the fields it is about, so a difference in the output can
 * be traced to those fields. captions() supplies numbered option names, which makes a lookup that
 * is off by one visible. The expected strings fix tabs, blanks and CRLF separators as well as
 * words, so a change of layout in build() fails here too.
 */
#include "database/dancerecord.h"
#include "selector/infotext.h"
#include "selector/panelhoverline.h"
#include "support/qtprinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

InfoText::Captions captions()
{
    // The array index is one less than the number in the caption: types[1] holds "Type 2", which
    // is what a record with Type 2 must show. Type and Style 0 stand for no option and have no
    // slot.
    InfoText::Captions c;
    for (int i = 0; i < 8; ++i) {
        c.types[static_cast<std::size_t>(i)] = QStringLiteral("Type %1").arg(i + 1);
        c.styles[static_cast<std::size_t>(i)] = QStringLiteral("Style %1").arg(i + 1);
        c.repertoires[static_cast<std::size_t>(i)] = QStringLiteral("Rep %1").arg(i + 1);
    }
    return c;
}

// A dance with no optional field set.
DanceRecord bare()
{
    DanceRecord d;
    d.DisplayName = QStringLiteral("Hora Mare");
    d.Country = QStringLiteral("Romania");
    // The fraction tests rounding: 185.4 becomes 185 whole seconds, which is 3 * 60 + 5 and prints
    // as 3:05.
    d.Duration = 185.4;
    d.Type = 0;
    d.Complexity = 0;
    d.Energy = 0;
    d.Style = 0;
    d.Year = 0;
    d.LastPlayed = DanceRecord::neverDate();
    d.LastTaught = DanceRecord::neverDate();
    return d;
}

QDateTime day(int y, int m, int d)
{
    // Midnight in UTC keeps the calendar date independent of the time zone and daylight saving of
    // the machine that runs the tests.
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

TEST(InfoText, OnlyTheAlwaysLinesForABareDance)
{
    // The two never dates are treated differently: Last Played is printed as 1/1/1900, while Last
    // Taught is left out. CRLF stands between lines, not after the last one.
    EXPECT_EQ(InfoText::build(bare(), captions()), QStringLiteral("Dance:\tHora Mare\r\n"
                                                                  "From:\t\tRomania\r\n"
                                                                  "Length:\t\t3:05\r\n"
                                                                  "Last Played:\t1/1/1900"));
}

TEST(InfoText, EveryLineInOrderWithItsTabs)
{
    DanceRecord d = bare();
    // An unknown length keeps its line and prints <Unknown>, unlike an unset year or type, whose
    // line disappears.
    d.Duration = -1;
    d.Choreographer = QStringLiteral("Theodor Vasilescu");
    d.Year = 1978;
    d.Type = 2;
    d.Complexity = 3;
    d.Style = 8;
    // One bit per repertoire, lowest bit first: bits 0, 2 and 7 are set, giving Rep 1, Rep 3 and
    // Rep 8. Each name brings its own ", ", so the expected line ends with a separator.
    d.Repertoire = 0b1000'0101;
    d.Energy = 5;
    d.LastPlayed = day(2024, 3, 9);
    d.LastTaught = day(2023, 11, 28);
    d.Comment = QStringLiteral("Slow start");
    // The gaps differ from heading to heading and must match exactly: "Complexity: " has a blank
    // before its tab, and Style is padded with blanks. Dates are month/day/year without leading
    // zeros, so 9 March 2024 is 3/9/2024.
    EXPECT_EQ(InfoText::build(d, captions()), QStringLiteral("Dance:\tHora Mare\r\n"
                                                             "From:\t\tRomania\r\n"
                                                             "Length:\t\t<Unknown>\r\n"
                                                             "Choreo/Teacher:\tTheodor Vasilescu\r\n"
                                                             "Date:\t\t1978\r\n"
                                                             "Type:\t\tType 2\r\n"
                                                             "Complexity: \tDifficult\r\n"
                                                             "Style:            \tStyle 8\r\n"
                                                             "Repertoire:\tRep 1, Rep 3, Rep 8, \r\n"
                                                             "Energy:\tMedium - Fast\r\n"
                                                             "Last Played:\t3/9/2024\r\n"
                                                             "Last Taught:\t11/28/2023\r\n"
                                                             "Comment:\tSlow start"));
}

TEST(InfoText, EnergyAndComplexityWords)
{
    struct Case {
        int energy;
        const char* line; // nullptr: no Energy line
    };
    // The one-word levels follow two tabs, the two combined levels only one. Both ends of the
    // range are covered: 0 is unset and 6 is past the last level, and neither may leave a heading
    // behind.
    const Case cases[] = {
        {0, nullptr},           {1, "Energy:\t\tSlow"},        {2, "Energy:\t\tMedium"},
        {3, "Energy:\t\tFast"}, {4, "Energy:\tMedium - Slow"}, {5, "Energy:\tMedium - Fast"},
        {6, nullptr},
    };
    for (const Case& c : cases) {
        DanceRecord d = bare();
        d.Energy = static_cast<std::uint8_t>(c.energy);
        const QString text = InfoText::build(d, captions());
        // Splitting first makes this a whole-line comparison, so extra text after the energy word
        // would fail where a plain substring test would pass.
        if (c.line)
            EXPECT_TRUE(text.split(QStringLiteral("\r\n")).contains(QString::fromLatin1(c.line))) << c.energy;
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Energy:"))) << c.energy;
    }
    DanceRecord d = bare();
    d.Complexity = 4; // no such level: no line
    EXPECT_FALSE(InfoText::build(d, captions()).contains(QStringLiteral("Complexity")));
    d.Complexity = 1;
    EXPECT_TRUE(InfoText::build(d, captions()).contains(QStringLiteral("Complexity: \tEasy")));
}

TEST(InfoText, LengthRoundsToWholeSeconds)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // 59.5 rounds up to 60 seconds before the minutes are split off, so it reads 1:00 and not
    // 0:60. Minutes have no upper limit and there is no hour part: 3725 is 62 * 60 + 5. Negative,
    // NaN and infinite lengths give <Unknown>; the last two cannot be converted to an integer with
    // a defined result, so they need a check beforehand.
    const Case cases[] = {
        {185.4, "3:05"},
        {59.5, "1:00"},
        {0, "0:00"},
        {0.4, "0:00"},
        {600, "10:00"},
        {3725, "62:05"},
        {-1, "<Unknown>"},
        {-0.6, "<Unknown>"},
        {std::numeric_limits<double>::quiet_NaN(), "<Unknown>"},
        {std::numeric_limits<double>::infinity(), "<Unknown>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoText::lengthText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(InfoText, DatesAndNeverDates)
{
    EXPECT_EQ(InfoText::shortDate(day(2024, 12, 31)), QStringLiteral("12/31/2024"));
    // An invalid QDateTime prints the same text as the never date instead of an empty string.
    EXPECT_EQ(InfoText::shortDate(QDateTime()), QStringLiteral("1/1/1900"));
    DanceRecord d = bare();
    d.LastTaught = QDateTime(); // unreadable date: never taught
    EXPECT_FALSE(InfoText::build(d, captions()).contains(QStringLiteral("Last Taught")));
    // One day after the date printed for never is already a real date and brings the line back. It
    // is the last line because the comment is empty, which is why endsWith works.
    d.LastTaught = day(1900, 1, 2);
    EXPECT_TRUE(InfoText::build(d, captions()).endsWith(QStringLiteral("Last Taught:\t1/2/1900")));
}

TEST(InfoText, TypeAndStyleNumbersWithoutAnOptionHaveAnEmptyCaption)
{
    // Number 9 lies past the eight captions, so the lookup must not index the array with it. The
    // heading stays with nothing after its tabs, whereas a complexity without a level loses its
    // whole line.
    DanceRecord d = bare();
    d.Type = 9;
    d.Style = 9;
    const QStringList lines = InfoText::build(d, captions()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type:\t\t")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Style:            \t")));
}

TEST(InfoText, SmallerTypeForLongTexts)
{
    // The limit is inclusive: 500 characters still get 12 points, and the 501st brings the size
    // down to 10.
    EXPECT_EQ(InfoText::pointSize(QString(500, QLatin1Char('x'))), 12);
    EXPECT_EQ(InfoText::pointSize(QString(501, QLatin1Char('x'))), 10);
}

TEST(HoverLine, FieldsOfADance)
{
    DanceRecord d = bare();
    d.Energy = 4;
    d.Complexity = 2;
    d.Choreographer = QStringLiteral("  Yves Moreau");
    d.Duration = -1;
    d.Comment = QStringLiteral("Watch the tempo");

    // The flag selects what the place field shows: true gives the country under "From:", false the
    // choreographer under "By:".
    PanelHoverLine line = PanelHoverLine::forDance(d, true);
    EXPECT_TRUE(line.fieldsShown);
    EXPECT_EQ(line.energy, QStringLiteral("Medium - Slow"));
    EXPECT_EQ(line.complexity, QStringLiteral("Medium"));
    EXPECT_EQ(line.choreographer, QStringLiteral("Yves Moreau"));
    EXPECT_EQ(line.placeCaption, QStringLiteral("From:"));
    EXPECT_EQ(line.place, QStringLiteral("Romania"));
    EXPECT_EQ(line.length, QStringLiteral("<Unknown>"));
    EXPECT_TRUE(line.commentShown());

    line = PanelHoverLine::forDance(d, false);
    EXPECT_EQ(line.placeCaption, QStringLiteral("By:"));
    // The leading blanks survive here, although the choreographer field of the same record is
    // trimmed.
    EXPECT_EQ(line.place, QStringLiteral("  Yves Moreau"));

    d.Comment.clear();
    EXPECT_FALSE(PanelHoverLine::forDance(d, true).commentShown());
}

TEST(HoverLine, ChoreographerPlaceholdersShowBlank)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    // The stored texts that show blank begin with "choreo" once leading blanks and case are
    // ignored. "Ch. Vasilescu" shares only the first two letters and must be kept.
    const Case cases[] = {
        {"", ""},
        {"Choreo unknown", ""},
        {"CHOREOGRAPHER?", ""},
        {"   choreo", ""},
        {"Jaap Leegwater", "Jaap Leegwater"},
        {"Ch. Vasilescu", "Ch. Vasilescu"},
    };
    for (const Case& c : cases) {
        DanceRecord d = bare();
        d.Choreographer = QString::fromLatin1(c.stored);
        EXPECT_EQ(PanelHoverLine::forDance(d, true).choreographer, QString::fromLatin1(c.shown)) << c.stored;
    }
}

TEST(HoverLine, SpecialEntriesAndBlankRowsHideTheFields)
{
    const DanceRecord d = bare();
    // A valid record is passed along with each of these texts, so the result shows that the entry
    // text decides before the record is looked at.
    for (const char* text : {"", "TEASER", "STOP", "ANNOUNCEMENTS", "SHOW:ANNOUNCEMENTS", "SHOW:Break"})
        EXPECT_EQ(PanelHoverLine::forEntry(QString::fromLatin1(text), &d, true), PanelHoverLine::hidden()) << text;
    // Exact, case-sensitive texts: anything else is a dance name.
    EXPECT_TRUE(PanelHoverLine::forEntry(QStringLiteral("Stop"), &d, true).fieldsShown);
    EXPECT_EQ(PanelHoverLine::forEntry(QStringLiteral("Hora Mare"), &d, true), PanelHoverLine::forDance(d, true));
    // A name the database no longer holds: the fields without data.
    const PanelHoverLine gone = PanelHoverLine::forEntry(QStringLiteral("Gone"), nullptr, true);
    EXPECT_TRUE(gone.fieldsShown);
    EXPECT_TRUE(gone.energy.isEmpty() && gone.length.isEmpty() && gone.place.isEmpty());
}

} // namespace
