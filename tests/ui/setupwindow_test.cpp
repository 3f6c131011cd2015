// The Setup screen's window, offscreen, on the real evening: typed input is
// ruled as the user types, clicks retarget the colour sliders, and Save / Quit
// reach the evening.

#include "evening/eveningfixture.h"
#include "ui/settings/setupdatabasesection.h"
#include "ui/settings/setupwindow.h"
#include "ui/widgettestapp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

class SetupWindowTest : public EveningTest {
protected:
    void SetUp() override
    {
        startAsAnn();
        window = std::make_unique<SetupWindow>(*evening, notices, prompts);
        window->open(true);
        prompts.clear();
    }
    std::unique_ptr<SetupWindow> window;
};

TEST_F(SetupWindowTest, TypedInputIsRuledAsItIsTyped)
{
    QLineEdit* name = window->programmerBox(1);
    ASSERT_EQ(name->text(), QStringLiteral("Ann"));
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("?"));
    EXPECT_EQ(name->text(), QStringLiteral("Ann"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("'?' is an illegal character for Programmer name - ignored")});

    // A pasted name is checked like a typed one: "/" would put the favorites file elsewhere.
    prompts.clear();
    name->selectAll();
    name->insert(QStringLiteral("A/B"));
    Q_EMIT name->textEdited(name->text());
    EXPECT_EQ(name->text(), QStringLiteral("AB"));
    EXPECT_EQ(window->model().values().programmerNames[1], QStringLiteral("AB"));
    EXPECT_EQ(prompts.texts().size(), 1);

    QLineEdit* teaser = window->teaserPlayBox();
    teaser->selectAll();
    QTest::keyClicks(teaser, QStringLiteral("75"));
    EXPECT_EQ(teaser->text(), QStringLiteral("50"));
    EXPECT_EQ(evening->settings().teaserPlaySeconds, 50) << "the teaser timers take it at once";

    // A name too wide for the chooser's buttons: a warning in the screen's
    // own notice box, the typing goes on.
    prompts.clear();
    QLineEdit* nickname = window->section(0)->nicknameBox();
    nickname->selectAll();
    QTest::keyClicks(nickname, QStringLiteral("International Folk Dance Evening"));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(window->noticeBox()->isHidden());
    EXPECT_EQ(window->noticeText()->text(), QStringLiteral("Database name might be too long.  May not fit on button"));
    EXPECT_EQ(window->section(0)->title(), QStringLiteral("International Folk Dance Evening"));
    timers.advance(Notices::NoticeTimerMs);
    EXPECT_TRUE(window->noticeBox()->isHidden()) << "the notice timer hides it";
}

TEST_F(SetupWindowTest, ClickingACaptionRetargetsTheSlidersWhichRecolourIt)
{
    SetupDatabaseSection* section = window->section(0);
    QLineEdit* caption = section->typeCaptionBox(4);
    // The caption's colour, set as the file would hold it.
    window->sampleBox()->click();
    QTest::mouseClick(caption, Qt::LeftButton);
    const_cast<SetupModel&>(window->model())
        .values()
        .setTypeColour(DatabaseId::International, 4, Settings::rgb(103, 125, 250));
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_EQ(window->slider(0)->value(), 103);
    EXPECT_EQ(window->slider(1)->value(), 125);
    EXPECT_EQ(window->slider(2)->value(), 250);

    window->slider(0)->setValue(20);
    EXPECT_EQ(window->model().values().typeColour(DatabaseId::International, 4), Settings::rgb(20, 125, 250));
    EXPECT_TRUE(caption->styleSheet().contains(QStringLiteral("#147dfa"))) << caption->styleSheet().toStdString();

    window->sampleBox()->click();
    EXPECT_EQ(window->model().target(), SetupModel::ColourTarget{});
}

TEST_F(SetupWindowTest, QuitClosesWithoutWritingAndSaveChecksThenWrites)
{
    const QByteArray before = dir.readBytes(QStringLiteral("quorva_player.ini"));
    window->highContrastBox()->click();
    EXPECT_TRUE(evening->settings().highContrast);
    window->quitButton()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(evening->settings().highContrast);
    EXPECT_EQ(dir.readBytes(QStringLiteral("quorva_player.ini")), before);

    window->open(true);
    window->previousCountriesBox()->click();
    EXPECT_TRUE(window->noticeText()->text().startsWith(QStringLiteral("Showing countries for dances previously")));
    // The fixture's Database 1 is in use with no type caption: Save refuses and stays open.
    window->saveButton()->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("For Database 1, put a name in at least one of the Type Captions")});
    EXPECT_EQ(dir.readBytes(QStringLiteral("quorva_player.ini")), before);

    // Named and coloured apart from the background, it is written and the screen closes.
    prompts.clear();
    QLineEdit* caption = window->section(0)->typeCaptionBox(0);
    caption->setFocus();
    QTest::keyClicks(caption, QStringLiteral("Line"));
    window->sampleBox()->click();
    window->slider(0)->setValue(255);
    window->slider(1)->setValue(255);
    window->slider(2)->setValue(255);
    window->saveButton()->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_FALSE(window->isVisible());
    const Settings written = SettingsFile(ProgramDirectory(dir.path()), prompts)
                                 .readForSetupScreen(true, SettingsRules::Reader::Silent)
                                 .settings;
    EXPECT_EQ(written.typeCaption(DatabaseId::International, 0), QStringLiteral("Line"));
    EXPECT_TRUE(written.showCountriesPlayedEarlier);
    EXPECT_EQ(written.panelBackground, Settings::rgb(255, 255, 255));
}
