// The Setup screen's Save and Quit through the real evening: what is refused,
// what reaches the settings file, what acts at once and what a quit puts back.

#include "evening/eveningfixture.h"

namespace {

constexpr int ButtonGrey = Settings::rgb(239, 239, 239);

// Comparing raw bytes catches any rewrite of the file, even one that would read back as the same
// values.
QByteArray iniBytes(const TempProgramDir& dir)
{
    return dir.readBytes(QStringLiteral("quorva_player.ini"));
}

} // namespace

class EveningSetupTest : public EveningTest {
protected:
    SetupModel prepared() { return evening->prepareSetup(true, ButtonGrey); }

    // Reads through a new SettingsFile, so the result is what reached the disk and not what the
    // running evening holds in memory.
    Settings fileValues()
    {
        return SettingsFile(ProgramDirectory(dir.path()), prompts)
            .readForSetupScreen(true, SettingsRules::Reader::Silent)
            .settings;
    }
};

// Each case breaks one rule in an otherwise stored set of values, and the save must stop at that
// rule with a single message.
TEST_F(EveningSetupTest, EachFailedSaveCheckShowsItsMessageAndWritesNothing)
{
    startAsAnn();
    const QByteArray before = iniBytes(dir);
    struct Case {
        const char* what;
        std::function<void(Settings&)> edit;
        QString message; // the start of the message shown
    };
    const Case cases[] = {
        {"both nicknames blank",
         [](Settings& s) {
             s.setNickname(DatabaseId::International, QString());
             // Two spaces count as blank. Were this a real nickname, the save would get past this
             // check and fail on the one in the next case.
             s.setNickname(DatabaseId::Israeli, QStringLiteral("  "));
         },
         QStringLiteral("Please enter a Nickname for at least one of the databases")},
        {"Database 1 in use without a nickname",
         [](Settings& s) {
             s.setNickname(DatabaseId::International, QString());
             // One nickname satisfies the first check, so the save goes on to the check for the
             // database that is open, which is Database 1 after startAsAnn.
             s.setNickname(DatabaseId::Israeli, QStringLiteral("Second"));
         },
         QStringLiteral("Must have a nickname for Database 1\r\n\r\nIf you do not intend to use 'dance_data_int.txt'")},
        {"Database 1 in use without a type caption",
         [](Settings& s) {
             // One remaining caption would be enough to pass, so the loop has to empty every one
             // of them.
             for (int i = 0; i < Settings::PerDatabase; ++i)
                 s.setTypeCaption(DatabaseId::International, i, QString());
         },
         QStringLiteral("For Database 1, put a name in at least one of the Type Captions")},
        {"a caption too close to the background",
         [](Settings& s) {
             // The background and the caption colour differ by 16 in each channel (208 against
             // 192), which is near enough to be refused.
             s.panelBackground = Settings::rgb(208, 208, 208);
             s.setTypeCaption(DatabaseId::International, 2, QStringLiteral("Grey"));
             s.setTypeColour(DatabaseId::International, 2, Settings::rgb(192, 192, 192));
         },
         QStringLiteral("These color(s) are too close to background color: \r\n\"Grey\" for database: 1\r\n")},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps the edits of one case out of the next.
        SetupModel model = prepared();
        c.edit(model.values());
        prompts.clear();
        EXPECT_EQ(evening->saveSetup(model), Evening::SetupSaved::Refused) << c.what;
        ASSERT_EQ(prompts.texts().size(), 1) << c.what;
        EXPECT_TRUE(prompts.texts().first().startsWith(c.message))
            << c.what << ": " << prompts.texts().first().toStdString();
        EXPECT_EQ(iniBytes(dir), before) << c.what;
    }
}

// Follows three copies of the values: the screen's model, the running settings and the file.
// Applying at once changes only the running settings, quitting restores the model and the running
// settings, and the exit then writes the running ones.
TEST_F(EveningSetupTest, QuitPutsBackWhatActedAtOnceAndTheExitWritesNoneOfTheEdits)
{
    startAsAnn();
    const QByteArray before = iniBytes(dir);
    SetupModel model = prepared();
    const QString stored = model.values().typeCaption(DatabaseId::International, 0);
    model.values().setTypeCaption(DatabaseId::International, 0, QStringLiteral("Edited"));
    model.values().teaserPlaySeconds = 9;
    model.values().highContrast = true;
    model.values().setPauseText(DatabaseId::International, QStringLiteral("12"));
    // Taken just before applying, because start-up may have refreshed the display already.
    const int refreshes = display->refreshes;
    evening->applySetupAtOnce(model.values());
    EXPECT_EQ(evening->settings().teaserPlaySeconds, 9) << "the teaser timers take a new time at once";
    EXPECT_TRUE(evening->settings().highContrast);
    EXPECT_EQ(evening->pauseBox().text(), QStringLiteral("12"));
    EXPECT_GT(display->refreshes, refreshes) << "the hall display follows each change";

    // The model is restored in place, so the same object shows the stored values afterwards. The
    // running settings return to the fixture's 4 seconds and pause text 3.
    ASSERT_TRUE(evening->quitSetup(model));
    EXPECT_EQ(model.values().typeCaption(DatabaseId::International, 0), stored)
        << "the screen shows the stored caption again";
    EXPECT_EQ(evening->settings().teaserPlaySeconds, 4);
    EXPECT_FALSE(evening->settings().highContrast);
    EXPECT_EQ(evening->pauseBox().text(), QStringLiteral("3"));
    EXPECT_EQ(iniBytes(dir), before);

    // The exit saves the running values. Had the quit left 9 seconds in them, that number would
    // reach the file here.
    ASSERT_TRUE(evening->shutdown().exitRequested());
    const Settings after = fileValues();
    EXPECT_EQ(after.typeCaption(DatabaseId::International, 0), stored);
    EXPECT_EQ(after.teaserPlaySeconds, 4);
    EXPECT_FALSE(after.highContrast) << "the exit's update writes line 36 from the running values";
}

TEST_F(EveningSetupTest, SaveMidEveningWritesAppliesAndKeepsThePlayedMarks)
{
    startAsAnn();
    queueBySearch(QStringLiteral("mayim"));
    queueBySearch(QStringLiteral("zemer"));
    evening->sequencer().play();
    // Twenty steps of 100 ms are enough for Mayim to start and be marked as played, while it is
    // far from its end at 30 seconds.
    run(2000);
    // Held by reference so that it shows the reloaded dances after the save. Row numbers are
    // looked up again each time and not kept.
    const DanceTable& table = evening->session().dances();
    ASSERT_TRUE(table[table.FindDanceByName(Mayim)].CrossedOut);
    // Starts empty, so the later comparison also fails if the signal never came.
    std::optional<DatabaseId> look;
    QObject::connect(evening.get(), &Evening::databaseLookApplied, [&look](DatabaseId db) { look = db; });

    SetupModel model = prepared();
    // The save refuses captions close to the background. White keeps both the black ones and the
    // new blue (10, 20, 200) far enough away.
    model.values().panelBackground = Settings::rgb(255, 255, 255); // the stored captions are black
    model.values().setTypeCaption(DatabaseId::International, 0, QStringLiteral("Circle"));
    model.values().setTypeColour(DatabaseId::International, 0, Settings::rgb(10, 20, 200));
    model.values().setPauseText(DatabaseId::International, QStringLiteral("7"));
    model.values().setNickname(DatabaseId::International, QStringLiteral("Folk Night"));
    model.values().countryGroups[0] = QStringLiteral(" Stale (Old, )");
    // Changed after the model was prepared, so model and running settings now disagree and the
    // file shows which of them was written.
    evening->settings().countryGroups[0] = QStringLiteral(" Nordic (Sweden, Norway, )");
    ASSERT_EQ(evening->saveSetup(model), Evening::SetupSaved::Closed);

    const Settings written = fileValues();
    EXPECT_EQ(written.typeCaption(DatabaseId::International, 0), QStringLiteral("Circle"));
    EXPECT_EQ(written.typeColour(DatabaseId::International, 0), Settings::rgb(10, 20, 200));
    EXPECT_EQ(written.countryGroups[0], QStringLiteral(" Nordic (Sweden, Norway, )"))
        << "the regions are written as they run, not as the screen read them";
    EXPECT_EQ(evening->settings().typeCaption(DatabaseId::International, 0), QStringLiteral("Circle"));
    EXPECT_EQ(look, DatabaseId::International) << "the panels take the new captions and colours";
    EXPECT_EQ(evening->pauseBox().text(), QStringLiteral("7"));
    EXPECT_TRUE(shell.title.contains(QStringLiteral("Folk Night"))) << shell.title.toStdString();

    // The database was opened again (written first, so Mayim's play date stays)
    // and the played dance is still struck through.
    ASSERT_EQ(table.count(), 4);
    EXPECT_TRUE(table[table.FindDanceByName(Mayim)].CrossedOut);
    // Guards against marks being put back on the whole table: Hora was never played.
    EXPECT_FALSE(table[table.FindDanceByName(Hora)].CrossedOut);
    EXPECT_EQ(st().nowPlaying, Mayim) << "the dance plays on";
    // Mayim left the program when it began to play, and reopening the database must not bring it
    // back or lose Zemer.
    EXPECT_EQ(programTexts(), QStringList{Zemer});
}

TEST_F(EveningSetupTest, TheFirstSetupAsksForANicknameThenShowsTheChooser)
{
    // The fixture's constructor has already saved a settings file, so it must go before start() to
    // give a first run.
    QFile::remove(dir.filePath(QStringLiteral("quorva_player.ini")));
    ASSERT_EQ(evening->start(), StartUp::Result::Running);
    Chooser& chooser = evening->chooser();
    ASSERT_EQ(chooser.programmerCaption(0), QStringLiteral("Guest"));
    chooser.programmerChosen(0);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("showSetupScreen"))) << "no database has a nickname yet";

    SetupModel model = evening->prepareSetup(false, ButtonGrey);
    EXPECT_FALSE(model.settingsFileExisted());
    // The model offers a ready-made nickname although none is stored yet.
    EXPECT_EQ(model.values().nickname(DatabaseId::International), QStringLiteral("Database 1"));
    model.values().setNickname(DatabaseId::International, QStringLiteral("Folk"));
    prompts.clear();
    // FirstSetup, unlike Closed, tells the caller that the evening has still to be started from
    // the chooser.
    ASSERT_EQ(evening->saveSetup(model), Evening::SetupSaved::FirstSetup) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(dir.exists(QStringLiteral("quorva_player.ini")));
    EXPECT_TRUE(chooser.visible()) << "the chooser comes back with the new names";
    EXPECT_EQ(chooser.databaseCaption(DatabaseId::International), QStringLiteral("Folk"));
}
