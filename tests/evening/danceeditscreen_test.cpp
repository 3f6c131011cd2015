// The dance maintenance screen's shared rules through the real evening: who
// may open it, the editors' bounds and messages, and what closing puts back.

#include "evening/eveningfixture.h"
#include "maintenance/danceeditscreen.h"

namespace {

// One typed speed in percent and what it must lead to: the stored factor, 1 + percent / 100, the
// text left in the box, and whether the user is told.
struct SpeedCase {
    const char* typed;
    double factor;
    const char* box;
    bool message;
};

} // namespace

// Reaches the screen through the running evening, so its effects on the selector, the notices and
// the files can be checked too.
class DanceEditScreenTest : public EveningTest {
protected:
    DanceEditScreen& screen() { return evening->danceEditor(); }
};

TEST_F(DanceEditScreenTest, AddingNeedsAnOpenDatabase)
{
    ASSERT_EQ(evening->start(), StartUp::Result::Running);
    // Drops anything start() itself prompted, so the two texts counted below come from the two
    // refused calls.
    prompts.clear();
    EXPECT_FALSE(screen().openSingleAdd());
    EXPECT_FALSE(screen().openGroupAdd());
    EXPECT_FALSE(screen().isOpen());
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts()[0],
              QStringLiteral("Cannot add dances until .ini file is set up.\r\n\r\nChoose Options/Setup Screen"));
}

// Each editor treats a bad value in its own way. Speed corrects both value and box and tells the
// user, volume corrects only the stored value, and an impossible date becomes today.
TEST_F(DanceEditScreenTest, SpeedVolumeAndYearKeepTheirBounds)
{
    startAsAnn();
    ASSERT_TRUE(screen().openSingleAdd());
    EXPECT_EQ(screen().caption(), QStringLiteral("Add individual dances"));
    EXPECT_EQ(screen().background(), 0x80FF80);

    // The lowest accepted speed and the value put in for a refused one differ: -19.9 is kept as
    // 0.801, but -20 is replaced by -19.8, giving 0.802. An empty box means no change of speed,
    // factor 1.0, without a message.
    const SpeedCase speeds[] = {
        {"20.5", 1.2, "20", true}, {"-20", 0.802, "-19.8", true}, {"-19.9", 0.801, "-19.9", false},
        {"5", 1.05, "5", false},   {"", 1.0, "", false},
    };
    for (const SpeedCase& c : speeds) {
        prompts.clear();
        screen().setSpeedText(QString::fromLatin1(c.typed));
        EXPECT_NEAR(screen().working().Speed, c.factor, 1e-9) << c.typed;
        EXPECT_EQ(screen().boxes().speed, QString::fromLatin1(c.box)) << c.typed;
        EXPECT_EQ(prompts.texts().size(), c.message ? 1 : 0) << c.typed;
    }

    screen().setVolumeText(QStringLiteral("-5000"));
    EXPECT_EQ(screen().working().Volume, -4000);
    EXPECT_EQ(screen().boxes().volume, QStringLiteral("-5000")) << "the box keeps the typed text";
    screen().setVolumeText(QStringLiteral("300"));
    EXPECT_EQ(screen().working().Volume, 0);
    // A value other than 0 is stored first; otherwise an emptied box that wrongly reset the volume
    // would go unnoticed.
    screen().setVolumeText(QStringLiteral("-700"));
    // A box emptied or holding a sign alone is no value yet.
    for (const char* typed : {"", "-", " "}) {
        screen().setVolumeText(QString::fromLatin1(typed));
        EXPECT_EQ(screen().working().Volume, -700) << typed;
    }

    // The leading digits count and the rest is ignored. The year is then held between 0 and 16000.
    screen().setYearText(QStringLiteral("1987abc"));
    EXPECT_EQ(screen().working().Year, 1987);
    screen().setYearText(QStringLiteral("99999"));
    EXPECT_EQ(screen().working().Year, 16000);
    screen().setYearText(QStringLiteral("-4"));
    EXPECT_EQ(screen().working().Year, 0);

    // The boxes are passed as month, day, year.
    screen().setDateBoxes(QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("2020"));
    EXPECT_EQ(screen().working().LastTaught.date(), clock.today()) << "no 30 February: today is used";
    screen().setDateBoxes(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2020"));
    EXPECT_EQ(screen().working().LastTaught.date(), QDate(2020, 3, 4));

    prompts.clear();
    // The leading space marks a region. The choice is stored all the same and only brings a
    // warning, while typed text is trimmed.
    screen().chooseCountry(QStringLiteral(" Balkans"));
    EXPECT_EQ(screen().working().Country, QStringLiteral(" Balkans")) << "a picked entry stays untrimmed";
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("Warning!  You should select a country, not a region.")));
    screen().setCountryText(QStringLiteral("  Romania "));
    EXPECT_EQ(screen().working().Country, QStringLiteral("Romania"));
}

TEST_F(DanceEditScreenTest, ClosingWritesTheDatabaseAndPutsTheSelectorBack)
{
    startAsAnn();
    Selector& selector = evening->selector();
    selector.setType(1);
    selector.setSearchText(QStringLiteral("Mayim"));
    ASSERT_NE(selector.rowDance(0), nullptr);
    // Taken after the search has found a dance, as this is the state that closing must bring back.
    // The next test covers a blank first row, where closing clears instead.
    const SelectionCriteria before = selector.criteria();

    ASSERT_TRUE(screen().openGroupAdd());
    selector.setType(0);
    selector.setSearchText(QStringLiteral("zz"));
    // A country typed on the screen reaches the main window's list at closing.
    screen().setCountryText(QStringLiteral("Moldova"));
    screen().countryLeft();
    // Emptying the file first means that any content found after closing was written by it.
    dir.writeBytes(QStringLiteral("dance_data_int.txt"), QByteArray());
    // The answer is queued before closeButton(), since the question comes up during that call.
    prompts.answerNo(); // "No Dances Added": none wanted
    screen().closeButton();

    EXPECT_FALSE(screen().isOpen());
    EXPECT_EQ(selector.criteria(), before);
    EXPECT_EQ(selector.searchText(), QStringLiteral("Mayim"));
    EXPECT_TRUE(selector.countryEntries().contains(QStringLiteral("Moldova")));
    EXPECT_FALSE(dir.readBytes(QStringLiteral("dance_data_int.txt")).isEmpty()) << "closing writes the database";
}

TEST_F(DanceEditScreenTest, ClosingOnABlankFirstRowClearsEverything)
{
    startAsAnn();
    Selector& selector = evening->selector();
    // This type lists no dance, so there is no found row to return to. Closing then goes back to
    // type 0, which lists dances again.
    selector.setType(8);
    ASSERT_EQ(selector.rowDance(0), nullptr);
    ASSERT_TRUE(screen().openGroupAdd());
    prompts.answerNo(); // "No Dances Added": none wanted
    screen().closeButton();
    EXPECT_EQ(selector.criteria().type, 0) << "Super Clear";
    EXPECT_NE(selector.rowDance(0), nullptr);
}

// The notice belongs to the edit screen but the timer belongs to the shared notices. When it runs
// out it has to hide the screen's notice too, or the main window's frame would go on waiting. The
// timers are advanced by hand, so no real time passes.
TEST_F(DanceEditScreenTest, TheCommonNoticeTimerHidesTheScreensNoticeAndTheMainFrameWaitsMeanwhile)
{
    startAsAnn();
    ASSERT_TRUE(screen().openGroupAdd());
    screen().notice().noticeOn(QStringLiteral("Dances have now been added in correct alphabetical order"), true);
    EXPECT_TRUE(notices.otherScreenNoticeShowing()) << "the main window's frame stays hidden";
    notices.startNoticeTimer();
    timers.advance(Notices::NoticeTimerMs);
    EXPECT_FALSE(screen().notice().visible());
    EXPECT_FALSE(notices.otherScreenNoticeShowing());
}
