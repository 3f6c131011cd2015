/*
 * Checks how one refresh turns the evening's state into the text, colours and visibility flags of
 * the display. Each test fills m_in through the small helpers and calls refresh(), which passes it
 * to displayContentFor together with the previous content. That second argument matters: a
 * duration, picture, caption or set of banners can be carried over from it instead of being worked
 * out again. Tests of such cases therefore put recognisable values in the previous content first.
 * Countries, complexities and durations are looked up by dance name in a table of four dances.
 */
#include "database/dancetable.h"
#include "display/refreshdisplay.h"
#include "support/qtprinters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {
// Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue, not red.
constexpr int Blue = 0xFF0000;
constexpr int Green = 0x00FF00;
constexpr int TypeTwo = 0x0080FF;

DanceRecord dance(const QString& name, const QString& country, int complexity, double duration)
{
    DanceRecord record;
    record.DisplayName = name;
    record.Country = country;
    record.Complexity = static_cast<std::uint8_t>(complexity);
    record.Duration = duration;
    return record;
}

// m_in points at m_table, so the table is declared first and outlives the inputs. The constructor
// leaves the program, the Played Earlier rows and the now-playing line empty for each test to
// fill.
class RefreshDisplayTest : public ::testing::Test {
protected:
    RefreshDisplayTest()
    {
        m_table.append(dance(QStringLiteral("Hora"), QStringLiteral("Romania"), 1, 185.4));
        m_table.append(dance(QStringLiteral("Mayim"), QStringLiteral("Israel"), 2, 59.6));
        m_table.append(dance(QStringLiteral("Ersko"), QStringLiteral("Bulgaria"), 3, 119.5));
        m_table.append(dance(QStringLiteral("Syrtos"), QStringLiteral("Greece"), 0, 200));
        // The dances are appended out of name order, Mayim before Ersko, so the table is sorted
        // before it is used.
        m_table.sortByName();
        m_in.dances = &m_table;
        m_in.heading = QStringLiteral("Now Playing:");
        m_in.originCaption = QStringLiteral("From:");
        for (int i = 0; i < 8; ++i) {
            m_in.typeCaptions[i] = QStringLiteral("Type %1").arg(i + 1);
            m_in.typeColours[i] = i == 1 ? TypeTwo : Blue;
        }
    }

    void playing(const QString& name, const QString& country)
    {
        m_in.nowPlayingLine = name;
        m_in.originText = country;
    }
    // Clears all six rows before filling them, so a shorter program leaves no rows of the last one
    // behind. Texts beyond the sixth are dropped. Every row is Green, which tells a colour copied
    // from the row from the Blue and TypeTwo of the type colours.
    void program(const QStringList& texts)
    {
        m_in.program = {};
        for (int i = 0; i < texts.size() && i < 6; ++i) {
            m_in.program[i] = {texts[i], Green};
        }
    }
    // The Played Earlier rows as the list shows them: the last rows visible.
    void playedEarlier(const QStringList& rows)
    {
        m_in.playedEarlier = {};
        for (int i = 0; i < rows.size() && i < 10; ++i) {
            m_in.playedEarlier[i] = {rows[i], Blue};
        }
    }
    // Takes any sequence whose items have a text member, so it serves the previous, upNext and
    // detail lines alike.
    static QStringList texts(const auto& lines)
    {
        QStringList out;
        for (const auto& line : lines) {
            out << line.text;
        }
        return out;
    }
    // Without an argument the previous content is a default one, as at a first refresh.
    DisplayContent refresh(const DisplayContent& previous = {}) { return displayContentFor(m_in, previous); }

    DanceTable m_table;
    DisplayInputs m_in;
};

// The rows are read from the last one upward, so the newest dance comes first. Reading passes over
// blank rows, the dance now playing and a repeat of the line just taken, and ends at the nearest
// programmer line or after five dances. In the Bo and ana case it takes Hora and Mayim, then stops
// before Ersko.
TEST_F(RefreshDisplayTest, PreviouslyLinesFollowThePlayedEarlierRows)
{
    struct Case {
        const char* what;
        QString nowPlaying;
        QStringList rows;
        QStringList expected;
    };
    const QString P = QStringLiteral("Programmer: Ana");
    const Case cases[] = {
        {"nothing played yet", QStringLiteral("Hora"), {}, {"", "", "", "", ""}},
        {"only the programmer line", QStringLiteral("Hora"), {P}, {"", "", "", "", ""}},
        {"the dance now playing is not repeated",
         QStringLiteral("Hora"),
         {P, "Mayim", "Hora"},
         {"Mayim", "", "", "", ""}},
        {"a dance played twice in a row shows once",
         QString(),
         {P, "Ersko", "Mayim", "Mayim", "Hora"},
         {"Hora", "Mayim", "Ersko", "", ""}},
        {"only the current programmer's dances",
         QString(),
         {"Programmer: Bo", "Syrtos", "Ersko", "Programmer: ana", "Mayim", "Hora"},
         {"Hora", "Mayim", "", "", ""}},
        {"blank rows at the end are skipped",
         QString(),
         {P, "Mayim", "Hora", "   ", ""},
         {"Hora", "Mayim", "", "", ""}},
        {"at most five lines", QString(), {"A", "B", "C", "D", "E", "F", "G"}, {"G", "F", "E", "D", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Most cases leave the now-playing line empty so that a Hora in the last row is kept; with
        // Hora playing it would be left out.
        playing(c.nowPlaying, QString());
        playedEarlier(c.rows);
        EXPECT_EQ(texts(refresh().previous), c.expected);
    }
}

TEST_F(RefreshDisplayTest, TeachingStopThenOneDanceShowsTheBannerAndAnEmptyDetail)
{
    playing(QStringLiteral("Syrtos"), QStringLiteral("Greece"));
    program({QStringLiteral("STOP"), QStringLiteral("Hora")});
    const DisplayContent content = refresh();

    EXPECT_EQ(texts(content.upNext), QStringList({"v--- Teaching ---v", "Hora", "", "", "", ""}));
    EXPECT_EQ(content.upNext[0].colour, DisplayColour::Cyan);
    // The dance keeps the colour of its program row, while the line made from STOP gets Cyan.
    EXPECT_EQ(content.upNext[1].colour, Green);
    EXPECT_TRUE(content.banners[0].visible);
    EXPECT_EQ(content.banners[0].text, QStringLiteral("v--- Teaching ---v"));
    EXPECT_EQ(content.detail[0].text, QString());
    // The detail stays level with its dance: STOP takes row 0 and leaves it blank, so Hora's
    // country is in row 1.
    EXPECT_EQ(content.detail[1], (DisplayLine{QStringLiteral("Romania"), Green}));
    EXPECT_FALSE(content.banners[1].visible);
    EXPECT_EQ(texts(content.detail), QStringList({"", "Romania", "", "", "", ""}));
}

// The three kinds of special entry differ. TEASER is reworded and gets a banner, ANNOUNCEMENTS
// turns Cyan without one, and a SHOW: entry keeps both its text and its row colour.
TEST_F(RefreshDisplayTest, SpecialProgramEntriesAndBannersFollowTheNumberOfDances)
{
    playing(QStringLiteral("Syrtos"), QStringLiteral("Greece"));
    program({QStringLiteral("Hora"), QStringLiteral("TEASER"), QStringLiteral("ANNOUNCEMENTS"),
             QStringLiteral("SHOW:Cake in the hall"), QStringLiteral("Gone from the database")});
    m_in.options.danceCount = 3;
    m_in.options.hideLegend = true;
    const DisplayContent content = refresh();

    EXPECT_EQ(content.upNext[1], (DisplayLine{QStringLiteral("v--- Prepare for ---v"), DisplayColour::Cyan}));
    EXPECT_EQ(content.upNext[2], (DisplayLine{QStringLiteral("ANNOUNCEMENTS"), DisplayColour::Cyan}));
    // The count of three limits the banners, not the texts: the fourth line is still filled in.
    EXPECT_EQ(content.upNext[3], (DisplayLine{QStringLiteral("SHOW:Cake in the hall"), Green}));
    EXPECT_TRUE(content.banners[1].visible);
    EXPECT_TRUE(content.banners[1].toWindowEdge);
    EXPECT_FALSE(content.banners[2].visible) << "ANNOUNCEMENTS is a line, not a banner";
    EXPECT_FALSE(content.banners[3].visible) << "line 4 is beyond the three dances shown";
    // Only Hora is found in the table. The special entries and the name no dance has leave their
    // details blank.
    EXPECT_EQ(texts(content.detail), QStringList({"Romania", "", "", "", "", ""}));
}

// Complexities 1, 2 and 3 read Easy, Medium and Difficult; 0 and an unknown name give a blank.
TEST_F(RefreshDisplayTest, ComplexityDetailsLeaveTheBannersAlone)
{
    playing(QStringLiteral("Syrtos"), QStringLiteral("Greece"));
    program({QStringLiteral("STOP"), QStringLiteral("Hora"), QStringLiteral("Mayim"), QStringLiteral("Ersko"),
             QStringLiteral("Syrtos"), QStringLiteral("Unknown")});
    const DisplayContent countries = refresh();
    m_in.options.showComplexity = true;
    // STOP is gone from the first row, so banners worked out afresh would differ from the earlier
    // ones. The equality below holds only because they are carried over from the previous content.
    program({QStringLiteral("Hora"), QStringLiteral("Mayim"), QStringLiteral("Ersko"), QStringLiteral("Syrtos"),
             QStringLiteral("Unknown")});
    const DisplayContent complexity = refresh(countries);

    EXPECT_EQ(texts(complexity.detail), QStringList({"Easy", "Medium", "Difficult", "", "", ""}));
    EXPECT_EQ(complexity.banners, countries.banners);
}

// A show message takes over the band, and the dance that was there moves to the top of the upNext
// lines, pushing the program down one row. The heading and the origin are blanked.
TEST_F(RefreshDisplayTest, ShowMessageWithADanceUnderIt)
{
    playing(QStringLiteral("Hora"), QStringLiteral("Romania"));
    m_in.showMessage = QStringLiteral("Birthday waltz     .");
    program({QStringLiteral("Mayim"), QStringLiteral("Ersko")});
    m_in.pictureExists = [](const QString& name) {
        return name == QLatin1String("default.jpg");
    };
    // These values cannot come from m_in, so finding them in the result proves they were carried
    // over. The colour is set at index 1 but is expected on the dance inserted at index 0.
    DisplayContent before;
    before.upNext[1].colour = TypeTwo;
    before.duration = QStringLiteral("9:99");
    m_in.options.showDuration = true;
    const DisplayContent content = refresh(before);

    // The closing full stop is cut off, but the five spaces before it stay.
    EXPECT_EQ(content.bandName, QStringLiteral("Birthday waltz     "));
    EXPECT_EQ(content.heading, QString());
    EXPECT_EQ(content.originHeading, QString());
    EXPECT_EQ(content.originText, QString());
    EXPECT_EQ(content.upNext[0], (DisplayLine{QStringLiteral("Hora"), TypeTwo}));
    EXPECT_EQ(texts(content.upNext), QStringList({"Hora", "Mayim", "Ersko", "", "", ""}));
    EXPECT_EQ(content.picture, QStringLiteral("default.jpg"));
    EXPECT_EQ(content.duration, QStringLiteral("9:99")) << "the duration keeps its text under a message";

    // While a dance is only queuing up it is not moved under the message, so the program starts at
    // the first row again.
    m_in.heading = QStringLiteral("Queuing up:");
    EXPECT_EQ(texts(refresh(before).upNext), QStringList({"Mayim", "Ersko", "", "", "", ""}));
}

// The origin is shown for a dance only. Every case passes in Romania, and the special entries and
// the old message blank it. Mayim shows Romania although the table says Israel, so the text comes
// from the input and not from a lookup.
TEST_F(RefreshDisplayTest, BandFollowsTheNowPlayingLine)
{
    struct Case {
        QString nowPlaying;
        QString originText;
        QString heading;
    };
    const Case cases[] = {
        {QStringLiteral("Hora"), QStringLiteral("Romania"), QStringLiteral("Now Playing:")},
        {QStringLiteral("TEASER"), QString(), QStringLiteral("Now Playing:")},
        {QStringLiteral("STOP"), QString(), QStringLiteral("Now Playing:")},
        {QStringLiteral("ANNOUNCEMENTS"), QString(), QStringLiteral("Now Playing:")},
        {QStringLiteral("Old message     ."), QString(), QStringLiteral("Now Playing:")},
        {QStringLiteral("Mayim"), QStringLiteral("Romania"), QStringLiteral("Queuing up:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nowPlaying.toStdString());
        playing(c.nowPlaying, QStringLiteral("Romania"));
        m_in.heading = c.heading;
        const DisplayContent content = refresh();
        EXPECT_EQ(content.bandName, c.nowPlaying);
        EXPECT_EQ(content.heading, c.heading);
        EXPECT_EQ(content.originHeading, QStringLiteral("  From:"));
        EXPECT_EQ(content.originText, c.originText);
    }
}

// Minutes are cut and seconds rounded separately, with no carry: 119.5 has 1 whole minute and its
// seconds round up to 60, which shows as 00, so the text is 1:00 and not 2:00. Halves go to the
// even number, so 120.5 gives 2:00 and not 2:01.
TEST_F(RefreshDisplayTest, DurationTruncatesMinutesAndRoundsSeconds)
{
    const std::pair<double, const char*> cases[] = {
        {185.4, "3:05"}, {59.6, "0:00"}, {119.5, "1:00"}, {120.5, "2:00"}, {0, "0:00"}, {-1, "0:00"}, {3600, "60:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(durationText(seconds), QString::fromLatin1(text)) << seconds;
    }

    m_in.options.showDuration = true;
    playing(QStringLiteral("Hora"), QStringLiteral("Romania"));
    EXPECT_EQ(refresh().duration, QStringLiteral("3:05"));
    playing(QStringLiteral("STOP"), QString());
    EXPECT_EQ(refresh().duration, QStringLiteral("0:00")) << "a name no dance has reads as Duration 0";

    // A teaser and an empty now-playing line keep the earlier text, unlike STOP above, which gives
    // 0:00. Turning the option off clears it even when there is one to keep.
    DisplayContent before;
    before.duration = QStringLiteral("3:05");
    playing(QStringLiteral("TEASER"), QString());
    EXPECT_EQ(refresh(before).duration, QStringLiteral("3:05"));
    playing(QString(), QString());
    EXPECT_EQ(refresh(before).duration, QStringLiteral("3:05"));
    m_in.options.showDuration = false;
    playing(QStringLiteral("Hora"), QStringLiteral("Romania"));
    EXPECT_EQ(refresh(before).duration, QString());
}

// The cases rank the names from weakest to strongest: default.jpg, the country's jpg, its gif. A
// lower-case gif is tried as well. Another country's file is never picked, but it can remain from
// the previous content when no candidate exists.
TEST_F(RefreshDisplayTest, PictureChoiceLastExistingCandidateWins)
{
    struct Case {
        const char* what;
        QSet<QString> files;
        QString previous;
        QString expected;
    };
    const Case cases[] = {
        {"lower-case gif beats exact jpg", {"default.jpg", "Romania.jpg", "romania.gif"}, {}, "romania.gif"},
        {"exact jpg", {"default.jpg", "Romania.jpg"}, {}, "Romania.jpg"},
        {"gif beats jpg of the same name", {"Romania.jpg", "Romania.gif"}, {}, "Romania.gif"},
        {"only default", {"default.jpg", "Israel.jpg"}, {}, "default.jpg"},
        {"nothing: the previous picture stands", {"Israel.jpg"}, "Israel.jpg", "Israel.jpg"},
    };
    playing(QStringLiteral("Hora"), QStringLiteral("Romania"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda owns a copy of the set because m_in outlives the local cases. QSet compares
        // names by case, so the result does not depend on the file system.
        m_in.pictureExists = [files = c.files](const QString& name) {
            return files.contains(name);
        };
        DisplayContent before;
        before.picture = c.previous;
        EXPECT_EQ(refresh(before).picture, c.expected);
    }
}

// Blank captions are squeezed out and the colour moves along with its caption. With the second and
// sixth blank, Type 3 lands in cell 1, Type 7 in cell 4 and Type 8 in cell 5, which leaves the
// last two cells hidden.
TEST_F(RefreshDisplayTest, LegendSkipsBlankCaptionsWithoutGaps)
{
    m_in.typeCaptions[1] = QStringLiteral("   ");
    m_in.typeCaptions[5] = QString();
    m_in.typeColours[0] = 0xFFFFFF; // bright: black text
    m_in.typeColours[2] = 0x400000; // dark blue: white text
    const DisplayContent content = refresh();

    EXPECT_EQ(content.legend[0], (DisplayContent::LegendCell{true, "Type 1", 0xFFFFFF, DisplayColour::Black}));
    EXPECT_EQ(content.legend[1], (DisplayContent::LegendCell{true, "Type 3", 0x400000, DisplayColour::White}));
    EXPECT_EQ(content.legend[4].caption, QStringLiteral("Type 7"));
    EXPECT_TRUE(content.legend[5].visible);
    EXPECT_FALSE(content.legend[6].visible);
    EXPECT_FALSE(content.legend[7].visible);
}

TEST_F(RefreshDisplayTest, CaptionColoursAndPreviousCountries)
{
    DisplayContent content = refresh();
    EXPECT_EQ(content.caption, QString::fromLatin1(DisplayContent::DesignedCaption)) << "no programmer";
    EXPECT_EQ(content.band.background, DisplayColour::Band);
    EXPECT_EQ(content.band.text, DisplayColour::Black);

    m_in.programmer = QStringLiteral("Ana");
    m_in.options.highContrast = true;
    m_in.options.countriesForPrevious = true;
    m_in.options.danceCount = 2;
    playing(QString(), QString());
    // Read from the end, these rows give Mayim first and Unknown second, so the countries below
    // are Israel and a blank.
    playedEarlier({QStringLiteral("Programmer: Ana"), QStringLiteral("Unknown"), QStringLiteral("Mayim")});
    content = refresh();
    EXPECT_EQ(content.caption, QString::fromLatin1(DisplayContent::DesignedCaption) + QString(41, QLatin1Char(' ')) +
                                   QStringLiteral("Programmer is: Ana"));
    EXPECT_EQ(content.band.background, DisplayColour::ContrastBand);
    EXPECT_EQ(content.band.text, DisplayColour::White);
    EXPECT_EQ(content.band.duration, DisplayColour::Yellow);
    EXPECT_FALSE(content.pictureWanted);
    // The flags follow the count of two dances, not the texts: the second is shown although its
    // country is empty.
    EXPECT_EQ(content.previousCountryShown, (std::array<bool, 5>{true, true, false, false, false}));
    EXPECT_EQ(content.previousCountry[0], (DisplayLine{QStringLiteral("Israel"), Blue}));
    EXPECT_EQ(content.previousCountry[1].text, QString());

    // The same empty name gave the designed caption at the first refresh. Here the previous
    // content already names Ana, and that is kept.
    m_in.programmer.clear();
    EXPECT_EQ(refresh(content).caption, content.caption) << "an empty name leaves the caption";
}
} // namespace
