/*
 * Tests the state behind the setup screen: its initial values, the colour sliders, the checks
 * against the real background, and refilling from a settings file. The tests pick a colour target,
 * move sliders or edit values() directly, then read the outcome back from values(). A slider acts
 * on the target chosen last, so targetCaption or targetBackground has to come before setSlider.
 * Only the reload test goes through a settings file; the others build the model from the button
 * colour alone.
 */
#include "settings/setupmodel.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settingsfixture.h"
#include "support/tempprogramdir.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

const DatabaseId Db1 = DatabaseId::International;
const DatabaseId Db2 = DatabaseId::Israeli;
// Handed to the model as the real colour behind Settings::SystemButtonColour, so results do not
// depend on the desktop the tests run on.
const int ButtonFace = Settings::rgb(240, 240, 240);
using Sliders = SetupModel::Sliders;

TEST(SetupModel, WithoutASettingsFileTheScreenShowsItsInitialValues)
{
    const SetupModel model(ButtonFace);
    const Settings& v = model.values();
    EXPECT_FALSE(model.settingsFileExisted());
    EXPECT_FALSE(model.typing());
    EXPECT_EQ(v.programmers().first(), "Guest");
    // The list holds sixteen names: Guest and fifteen blank ones.
    EXPECT_EQ(v.programmers().mid(1), QStringList(15, QString()));
    EXPECT_EQ(v.nickname(Db1), "Database 1");
    EXPECT_EQ(v.nickname(Db2), "Database 2");
    // Initial type colours by caption index, the same for both databases. The extra pair of braces
    // is for the array inside std::array.
    const std::array<Sliders, 8> colours{{{255, 0, 0},
                                          {255, 128, 0},
                                          {255, 255, 0},
                                          {0, 255, 0},
                                          {103, 125, 250},
                                          {183, 41, 243},
                                          {117, 90, 28},
                                          {255, 128, 128}}};
    for (DatabaseId db : {Db1, Db2}) {
        for (int i = 0; i < Settings::PerDatabase; ++i) {
            const Sliders c = colours[static_cast<std::size_t>(i)];
            EXPECT_EQ(v.typeCaption(db, i), QStringLiteral("Caption %1").arg(i + 1));
            EXPECT_EQ(v.typeColour(db, i), Settings::rgb(c.red, c.green, c.blue)) << i;
            EXPECT_EQ(v.styleCaption(db, i), QStringLiteral("Style %1").arg(i + 1));
            EXPECT_EQ(v.repertoireCaption(db, i), "Unused");
        }
        EXPECT_TRUE(v.showCountry(db));
    }
    EXPECT_EQ(v.recentlyTaughtWeeks, 6);
    EXPECT_EQ(v.mouseWheelText, "10");
    EXPECT_FALSE(v.displayScreenSaver);
    EXPECT_FALSE(v.displayShowsComplexity());
    // The initial values pass Save's checks with the system's button face behind them.
    EXPECT_EQ(model.saveCheck({true, true}), "");
}

TEST(SetupModel, ClickingACaptionOrTheSampleBoxPointsTheSlidersAtIt)
{
    SetupModel model(ButtonFace);
    // A background unlike any caption colour, so a slider that changed the wrong target would
    // show.
    model.values().panelBackground = Settings::rgb(10, 20, 30);

    model.targetCaption(Db2, 4);
    // Index 4 still has its initial colour, which the sliders must take over.
    EXPECT_EQ(model.sliders(), (Sliders{103, 125, 250}));
    EXPECT_EQ(model.targetHint(), "Color will look like this");

    // A slider recolours only the target, at once; values beyond the slider stop at 255.
    model.setSlider(SetupModel::Channel::Green, 300);
    model.setSlider(SetupModel::Channel::Red, 5);
    // Red is 5, green stopped at 255, and blue keeps the 250 it had when the caption was chosen.
    // The same caption in the other database must not change.
    EXPECT_EQ(model.values().typeColour(Db2, 4), Settings::rgb(5, 255, 250));
    EXPECT_EQ(model.values().typeColour(Db1, 4), Settings::rgb(103, 125, 250));
    EXPECT_EQ(model.values().panelBackground, Settings::rgb(10, 20, 30));

    model.targetBackground();
    EXPECT_EQ(model.sliders(), (Sliders{10, 20, 30}));
    EXPECT_EQ(model.targetHint(), "Use sliders to adjust backcolor");
    model.setSlider(SetupModel::Channel::Blue, 200);
    EXPECT_EQ(model.values().panelBackground, Settings::rgb(10, 20, 200));
    // The caption keeps its edited colour after the sliders have moved on to the background.
    EXPECT_EQ(model.values().typeColour(Db2, 4), Settings::rgb(5, 255, 250));
}

TEST(SetupModel, TheSystemButtonColourIsResolvedBeforeSlidersAndChecks)
{
    SetupModel model(ButtonFace);
    // The rest of the test means something only while the background is still the stored system
    // value, hence the ASSERT.
    ASSERT_EQ(model.values().panelBackground, Settings::SystemButtonColour);
    // Black captions: far from the real button face, though close to the
    // stored number's low bytes (15, 0, 0).
    for (DatabaseId db : {Db1, Db2}) {
        for (int i = 0; i < Settings::PerDatabase; ++i)
            model.values().setTypeColour(db, i, Settings::rgb(0, 0, 0));
    }
    EXPECT_EQ(model.saveCheck({true, true}), "");
    // Grey 240 calls for black text; the dark low bytes (15, 0, 0) would have given white.
    EXPECT_EQ(model.sampleBoxTextColour(), SetupChecks::Black);

    // 200 is only 40 away from the real 240 in each channel, so this caption has to be reported.
    model.values().setTypeColour(Db1, 0, Settings::rgb(200, 200, 200));
    EXPECT_EQ(model.saveCheck({true, true}), "These color(s) are too close to background color: \r\n"
                                             "\"Caption 1\" for database: 1\r\n"
                                             "   These settings will not be saved");

    model.targetBackground();
    EXPECT_EQ(model.sliders(), (Sliders{240, 240, 240}));
    // The first slider move replaces the system value with an ordinary colour: the new red joined
    // to the resolved green and blue of 240.
    model.setSlider(SetupModel::Channel::Red, 100);
    EXPECT_EQ(model.values().panelBackground, Settings::rgb(100, 240, 240));
}

TEST(SetupModel, CaptionTextFollowsTheCaptionsColour)
{
    SetupModel model(ButtonFace);
    EXPECT_EQ(model.captionTextColour(Db1, 2), SetupChecks::Black); // yellow
    EXPECT_EQ(model.captionTextColour(Db1, 0), SetupChecks::White); // red
    model.targetCaption(Db1, 0);
    // Red with green at 200 has a brightness of about 76.2 + 117.4 = 193.6, far above the point
    // where caption text turns black.
    model.setSlider(SetupModel::Channel::Green, 200);
    EXPECT_EQ(model.captionTextColour(Db1, 0), SetupChecks::Black);
}

TEST(SetupModel, PreparedFromTheSettingsFileAndFilledAgainOnQuit)
{
    TempProgramDir dir;
    ScriptedPrompts prompts;
    SettingsFile file(ProgramDirectory(dir.path()), prompts);
    // The file has to be written before the read below. Without it the ASSERT on fileExists ends
    // the test.
    dir.writeLines(QStringLiteral("quorva_player.ini"), SettingsFixture::sampleLines());
    const SettingsFile::SetupRead read = file.readForSetupScreen(true, SettingsRules::Reader::SetupScreenByUser);
    ASSERT_TRUE(read.fileExists);

    SetupModel model(read, ButtonFace);
    EXPECT_TRUE(model.settingsFileExisted());
    EXPECT_EQ(model.values(), read.settings);

    // Typing flag, colour target, a caption and a colour all change here, so that reload has
    // something of each to undo.
    model.setTyping(true);
    model.targetCaption(Db1, 1);
    model.values().setTypeCaption(Db1, 1, QStringLiteral("Edited"));
    model.setSlider(SetupModel::Channel::Red, 0);
    model.reload(file.readForSetupScreen(true, SettingsRules::Reader::SetupScreenByUser));
    // The file has not changed since the first read, so reloading must bring back exactly those
    // settings.
    EXPECT_EQ(model.values(), read.settings);
    EXPECT_FALSE(model.typing());
    // The colour target returns to its default as well, not to the caption chosen above.
    EXPECT_EQ(model.target(), SetupModel::ColourTarget{});
    EXPECT_TRUE(model.settingsFileExisted());
}

TEST(SetupModel, TheDragIconGoesRoundTheFourteen)
{
    SetupModel model(ButtonFace);
    std::vector<int> seen;
    // Fifteen steps for fourteen icons: from 1 the first step gives 2, the fourteenth wraps to 1
    // and the fifteenth shows that counting goes on from there.
    for (int i = 0; i < 15; ++i) {
        model.nextDragIcon();
        seen.push_back(model.values().dragIcon);
    }
    const std::vector<int> expected{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 2};
    EXPECT_EQ(seen, expected);
}

} // namespace
