// The tone control model: sliders and their change signals, the preset buttons,
// save/load/delete through the name box, the start-up load and the reverb
// reminder.

#include "platform/notices.h"
#include "playback/tonecontrol.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QFile>

#include <gtest/gtest.h>
#include <vector>

namespace {

using Values = std::array<int, ToneControl::BandCount>;

// Builds the content of a preset file: bass, midrange, treble and reverb in that order, each
// number ended by CR LF. {8, 11, 9, 15} gives "8\r\n11\r\n9\r\n15\r\n".
QByteArray presetBytes(const Values& v)
{
    return QStringLiteral("%1\r\n%2\r\n%3\r\n%4\r\n").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]).toLatin1();
}

// Gives each test its own empty program directory, scripted answers for the prompts and a
// ToneControl that works on both. Files written straight into the directory reach the buttons only
// when the model next reads it.
class ToneControlTest : public ::testing::Test {
protected:
    ToneControlTest()
    {
        // Connected before the test body runs, so changes made there are recorded from the first
        // one. The value is read back inside the slot, which shows that the model stores the new
        // value before it emits the signal.
        QObject::connect(&tone, &ToneControl::valueChanged, [this](int band) {
            applied.push_back({band, tone.value(band)});
        });
    }

    // Takes the name as the user sees it and adds the extension. It goes round savePreset(), so no
    // name check is made and the buttons are not refilled.
    void writePreset(const QString& name, const Values& v)
    {
        dir.writeBytes(name + QStringLiteral(".pst"), presetBytes(v));
    }

    // The defaulted comparison lets a whole recorded sequence be compared with an expected one,
    // order included.
    struct Applied {
        int band;
        int value;
        bool operator==(const Applied&) const = default;
    };

    // The order of these members matters: tone is built from dir.path() and prompts, so both must
    // be declared above it.
    TempProgramDir dir;
    ScriptedPrompts prompts;
    ToneControl tone{dir.path(), prompts};
    // Every band the engine was told to apply, with the value it would read.
    std::vector<Applied> applied;
};

TEST_F(ToneControlTest, SlidersStartFlatAndEachChangeIsAppliedOnce)
{
    // Flat is 10 for the three tone bands, the middle of their range. For the reverb 20 means off,
    // so no reminder is due yet.
    EXPECT_EQ(tone.values(), (Values{10, 10, 10, 20}));
    EXPECT_FALSE(tone.reverbReminderDue());

    tone.setValue(ToneControl::Bass, 4);
    tone.setValue(ToneControl::Bass, 4); // no change, nothing to apply
    // Held to the upper limit of 20, which the reverb already has, so nothing is applied. The -3
    // on the next line is held to 0, and that does change the treble.
    tone.setValue(ToneControl::Reverb, 25);
    tone.setValue(ToneControl::Treble, -3);
    tone.setValue(ToneControl::Reverb, 19);
    tone.setValue(7, 1); // no such band
    EXPECT_EQ(tone.values(), (Values{4, 10, 0, 19}));
    // Six calls leave three entries: the repeated 4, the reverb held at 20 and the unknown band 7
    // must not signal.
    EXPECT_EQ(applied, (std::vector<Applied>{{0, 4}, {2, 0}, {3, 19}}));
    EXPECT_TRUE(tone.reverbReminderDue());

    applied.clear();
    tone.reset();
    EXPECT_EQ(tone.values(), (Values{10, 10, 10, 20}));
    // The midrange is missing because it stood at 10 throughout; a reset signals only the bands it
    // really changes.
    EXPECT_EQ(applied, (std::vector<Applied>{{0, 10}, {2, 10}, {3, 20}}));
}

TEST_F(ToneControlTest, ButtonsOfferTheFirstSixPresetsAndStayBlankBeyond)
{
    // Seven presets for six buttons, written out of order. Sorted without regard to case they run
    // A, b, C, D, e, F, G, so G gets no button.
    for (const char* name : {"G", "b", "A", "F", "e", "C", "D"})
        writePreset(QString::fromLatin1(name), {10, 10, 10, 20});
    int refills = 0;
    QObject::connect(&tone, &ToneControl::buttonsChanged, [&refills] { ++refills; });

    EXPECT_EQ(tone.buttons(), QStringList(6, QString())); // nothing read before the first refill
    tone.refillButtons();
    EXPECT_EQ(tone.buttons(), (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("C"),
                                           QStringLiteral("D"), QStringLiteral("e"), QStringLiteral("F")}));
    EXPECT_EQ(refills, 1);
    // The directory is read again, but buttonsChanged must stay silent when the result is the same
    // list.
    tone.refillButtons();
    EXPECT_EQ(refills, 1); // nothing changed on disk

    TempProgramDir few;
    ToneControl other(few.path(), prompts);
    few.writeBytes(QStringLiteral("Alpha.pst"), presetBytes({1, 1, 1, 1}));
    // The tilde puts this preset ahead of Alpha, although its name would otherwise sort later.
    few.writeBytes(QStringLiteral("~Hall.pst"), presetBytes({2, 2, 2, 2}));
    other.refillButtons();
    // The list keeps its length of six however few presets there are, with empty strings for the
    // unused buttons.
    EXPECT_EQ(other.buttons(), (QStringList{QStringLiteral("~Hall"), QStringLiteral("Alpha"), {}, {}, {}, {}}));
}

TEST_F(ToneControlTest, SaveLoadAndDeleteThroughTheNameBox)
{
    tone.setValue(ToneControl::Bass, 3);
    tone.setValue(ToneControl::Treble, 17);
    tone.setValue(ToneControl::Reverb, 15);
    tone.setPresetName(QStringLiteral("Big Hall 2"));
    EXPECT_TRUE(tone.savePreset());
    EXPECT_EQ(dir.readBytes(QStringLiteral("Big Hall 2.pst")), QByteArray("3\r\n10\r\n17\r\n15\r\n"));
    EXPECT_EQ(tone.buttons()[0], QStringLiteral("Big Hall 2")); // the buttons follow a save

    tone.reset();
    // The name box is emptied so that the check below proves pressButton() fills it in.
    tone.setPresetName(QString());
    // The reset has just recorded its own changes, which would otherwise be mixed with those of
    // the button.
    applied.clear();
    tone.pressButton(0);
    EXPECT_EQ(tone.presetName(), QStringLiteral("Big Hall 2"));
    EXPECT_EQ(tone.values(), (Values{3, 10, 17, 15}));
    // The midrange is 10 both before and after the load, so only three of the four loaded values
    // are signalled.
    EXPECT_EQ(applied, (std::vector<Applied>{{0, 3}, {2, 17}, {3, 15}}));

    // Saving under the same name replaces the preset.
    tone.setValue(ToneControl::Midrange, 0);
    // No name is set again here: the button press left "Big Hall 2" in the box, and the save uses
    // that.
    EXPECT_TRUE(tone.savePreset());
    EXPECT_EQ(dir.readBytes(QStringLiteral("Big Hall 2.pst")), QByteArray("3\r\n0\r\n17\r\n15\r\n"));

    tone.deletePreset();
    EXPECT_FALSE(dir.exists(QStringLiteral("Big Hall 2.pst")));
    EXPECT_TRUE(tone.presetName().isEmpty());
    EXPECT_EQ(tone.buttons(), QStringList(6, QString()));
    EXPECT_EQ(tone.values(), (Values{3, 0, 17, 15})); // deleting leaves the sound alone

    // A preset that is not there: nothing to say.
    tone.setPresetName(QStringLiteral("Gone"));
    tone.deletePreset();
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();

    // A blank button does nothing at all.
    applied.clear();
    // The delete left every button blank, so 3 is in range but empty. -1 and 6 lie just outside
    // the valid 0 to 5 and must be ignored in the same way.
    tone.pressButton(3);
    tone.pressButton(-1);
    tone.pressButton(6);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ToneControlTest, SaveRefusesAMissingOrInvalidNameAndReportsAFailedWrite)
{
    struct Case {
        const char* name;
        const char* message;
    };
    // "Thirteen char" uses only permitted characters but is 13 long, one over the limit. "Hall!"
    // is short enough but holds a character that is not permitted.
    const Case cases[] = {
        {"", "You must specify a preset name"},
        {"Hall!", "Invalid preset name"},
        {"Thirteen char", "Invalid preset name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the count of one below means this save and not an earlier
        // one.
        prompts.clear();
        tone.setPresetName(QString::fromLatin1(c.name));
        EXPECT_FALSE(tone.savePreset());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().text, QString::fromLatin1(c.message));
    }
    // The name is checked before anything is written, so three refusals leave the directory empty.
    EXPECT_TRUE(dir.entries().isEmpty());

    prompts.clear();
    // The directory does not exist, and "Hall" is a valid name. The save therefore gets past the
    // name check and fails in the write itself.
    ToneControl nowhere(dir.filePath(QStringLiteral("missing")), prompts);
    nowhere.setPresetName(QStringLiteral("Hall"));
    EXPECT_FALSE(nowhere.savePreset());
    ASSERT_EQ(prompts.shown().size(), 1u);
    // Only the start is compared, as the rest of the message is not fixed by this test.
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Can't save the tone preset \"Hall\"")))
        << prompts.last().text.toStdString();
}

TEST_F(ToneControlTest, AnUnreadablePresetIsReportedAndLeavesTheSlidersAsFarAsTheyWereSet)
{
    // Four values that differ from those in the file, so a slider that was loaded can be told from
    // one that was left alone.
    tone.setValue(ToneControl::Bass, 2);
    tone.setValue(ToneControl::Midrange, 3);
    tone.setValue(ToneControl::Treble, 4);
    tone.setValue(ToneControl::Reverb, 5);
    dir.writeBytes(QStringLiteral("Short.pst"), "12\r\n13\r\n");
    tone.refillButtons();
    applied.clear();

    tone.pressButton(0);
    EXPECT_EQ(tone.values(), (Values{12, 13, 4, 5}));
    EXPECT_EQ(applied, (std::vector<Applied>{{0, 12}, {1, 13}}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Can't load the tone preset \"Short\": line 3 is missing."));

    // A button whose file went away since the buttons were filled.
    prompts.clear();
    // "Gone" sorts before "Short", which puts it on button 0.
    dir.writeBytes(QStringLiteral("Gone.pst"), presetBytes({1, 1, 1, 1}));
    tone.refillButtons();
    ASSERT_EQ(tone.buttons()[0], QStringLiteral("Gone"));
    // Removed without telling the model, so button 0 still offers the name when it is loaded.
    QFile::remove(dir.filePath(QStringLiteral("Gone.pst")));
    EXPECT_FALSE(tone.loadPreset(tone.buttons()[0]));
    EXPECT_EQ(tone.values(), (Values{12, 13, 4, 5}));
    ASSERT_EQ(prompts.shown().size(), 1u);
}

TEST_F(ToneControlTest, StartUpLoadsTheFirstPresetIfThereIsOne)
{
    // An empty directory is a normal start: the sliders stay flat and no prompt appears.
    tone.loadFirstPreset();
    EXPECT_EQ(tone.values(), (Values{10, 10, 10, 20}));
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(prompts.shown().empty());

    writePreset(QStringLiteral("Alpha"), {0, 0, 0, 0});
    writePreset(QStringLiteral("~Hall"), {8, 11, 9, 15});
    // A second model on the same directory stands for a fresh start, with its sliders flat until
    // the load.
    ToneControl atStart(dir.path(), prompts);
    atStart.loadFirstPreset();
    EXPECT_EQ(atStart.values(), (Values{8, 11, 9, 15}));
    // refillButtons() was not called on this model, so the start-up load must have filled the
    // buttons itself.
    EXPECT_EQ(atStart.buttons()[0], QStringLiteral("~Hall"));
}

TEST_F(ToneControlTest, ReverbReminderOnTheFirstDatabaseChoiceOnlyWhenTheReverbIsOn)
{
    const QString text = QStringLiteral("FYI only:  Reverb is on.\r\n\r\n- If you don't want that, bring up Tone "
                                        "Control\r\n (Main menu/Utilities) and alter *first* tone preset");
    struct Case {
        int reverb;
        bool shown;
    };
    // The border lies between 20, where the reverb is off, and 19, the slightest amount of it.
    for (const Case c : {Case{20, false}, Case{19, true}, Case{15, true}, Case{0, true}}) {
        SCOPED_TRACE(c.reverb);
        TempProgramDir home;
        home.writeBytes(QStringLiteral("Hall.pst"), presetBytes({10, 10, 10, c.reverb}));
        VirtualTimers timers;
        Notices notices(timers);
        ToneControl atStart(home.path(), prompts);
        // The reverb setting comes from the preset, so the load has to precede the request for the
        // reminder.
        atStart.loadFirstPreset();

        EXPECT_EQ(atStart.showReverbReminderOnce(notices), c.shown);
        EXPECT_EQ(notices.visible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(notices.text(), text);
            EXPECT_TRUE(notices.okVisible());
        }
        // A later change of database does not bring it back, whatever the reverb.
        notices.noticeOff();
        // A reverb of 3 would earn a reminder on a first call. In the case that began at 20
        // nothing has been shown yet, but that first call used up the only chance, so this one
        // must return false as well.
        atStart.setValue(ToneControl::Reverb, 3);
        EXPECT_FALSE(atStart.showReverbReminderOnce(notices));
        EXPECT_FALSE(notices.visible());
    }
}

} // namespace
