// The "Define Country Hierarchy" window offscreen, on a real Selector and
// editor: what it is filled with, the row a click selects, the drop-down's
// picks and the messages of its gestures.

#include "database/dancetable.h"
#include "database/databasecontext.h"
#include "selector/countryhierarchyeditor.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "selector/selectorlists.h"
#include "support/noqueuetarget.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "ui/settings/countryhierarchywindow.h"
#include "ui/widgettestapp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The stored form of a region: a blank, the name, then the countries in parentheses, each followed
// by a comma and a blank, the last one too. The window shows this one as "Nordic" and "Sweden,
// Norway, ".
const QString Nordic = QStringLiteral(" Nordic (Sweden, Norway, )");

class CountryHierarchyWindowTest : public ::testing::Test {
protected:
    CountryHierarchyWindowTest()
    {
        for (const char* country : {"Bulgaria", "Norway", "Serbia", "Sweden"})
            lists.addCountry(QString::fromLatin1(country));
        // Slot 1 rather than 0, so an empty slot comes before the group and the tests can see that
        // row numbers follow slot numbers.
        settings.countryGroups[1] = Nordic;
        selector.setLists(SelectorLists::countryEntries(lists.countries(), settings.usedCountryGroups()), {});
        // The settings and the lists must be filled before this call, as the window takes its rows
        // and drop-down items from them.
        window.showAndRefill();
        window.resize(1000, 700);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QStringList dropDownItems() const
    {
        QStringList items;
        for (int i = 0; i < window.dropDown()->count(); ++i)
            items << window.dropDown()->itemText(i);
        return items;
    }
    // QComboBox emits activated() only for a choice made by the user, not when code sets the
    // index, so the signal is sent by hand. A country missing from the list ends this helper
    // alone; the calling test goes on.
    void pick(const QString& country)
    {
        const int index = window.dropDown()->findText(country);
        ASSERT_GE(index, 0) << country.toStdString();
        Q_EMIT window.dropDown()->activated(index);
    }
    QColor base(const QLineEdit* box) const { return box->palette().color(QPalette::Base); }

    // The order of these members matters. Each one is built from those above it and destroyed
    // before them: the selector needs the table, clock and queue, the editor needs the selector
    // and prompts, and the window needs the editor.
    DanceTable table;
    SettableClock clock;
    NoQueueTarget queue;
    Selector selector{table, clock, queue};
    Settings settings;
    PickLists lists;
    ScriptedPrompts prompts;
    CountryHierarchyEditor editor{settings, lists, selector, prompts};
    CountryHierarchyWindow window{editor};
};

TEST_F(CountryHierarchyWindowTest, OpensWithTheStoredRegionsAndTheCountries)
{
    EXPECT_EQ(window.windowTitle(), "Define Country Hierarchy");
    QStringList labels;
    // Gathers the texts of all labels at any depth, so the check below does not depend on where a
    // label sits in the layout.
    for (const QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text :
         {"Region", "List of countries in region", "To add a region, type in the region name in the first column. ",
          "To add countries to a region, first click on the region name.  The selected region line will turn white "
          "and a dropdown box will appear on the right.   Use the drop down box to add countries to the list of "
          "countries. ",
          "To delete countries from a region, simply backspace over the country you want to remove. ",
          "Regions will appear at the top of the country selector on the main screen."})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(window.saveButton()->text(), "&Save Hierarchy");
    EXPECT_EQ(window.dropDown()->accessibleName(), "Add countries to list");

    EXPECT_EQ(window.regionBox(1)->text(), "Nordic");
    EXPECT_EQ(window.listBox(1)->text(), "Sweden, Norway, ");
    EXPECT_TRUE(window.regionBox(0)->text().isEmpty());
    EXPECT_EQ(dropDownItems(), QStringList({"Bulgaria", "Norway", "Serbia", "Sweden"}));
    // -1 means that no row is selected, and without a selected row the drop-down stays hidden.
    EXPECT_EQ(window.selectedRow(), -1);
    EXPECT_FALSE(window.dropDown()->isVisible());

    // Edits not saved are dropped when the window is opened again.
    window.regionBox(1)->setText(QStringLiteral("Scandinavia"));
    window.showAndRefill();
    EXPECT_EQ(window.regionBox(1)->text(), "Nordic");
}

TEST_F(CountryHierarchyWindowTest, AClickSelectsTheRowAndBringsTheDropDownBesideIt)
{
    const QColor background = window.palette().color(QPalette::Window);
    // With a white window background the selected row would look like the others, and the colour
    // checks below would prove nothing.
    ASSERT_NE(background, QColor(Qt::white));
    // Row 5 is clicked in its list box and row 12 in its region box, so both columns are shown to
    // select. The second pass also shows that row 5 loses its white colour again.
    for (int row : {5, 12}) {
        QLineEdit* clicked = row == 5 ? window.listBox(row) : window.regionBox(row);
        QTest::mouseClick(clicked, Qt::LeftButton);
        EXPECT_EQ(window.selectedRow(), row);
        for (int r = 0; r < 16; ++r) {
            const QColor expected = r == row ? QColor(Qt::white) : background;
            EXPECT_EQ(base(window.regionBox(r)), expected) << "row " << r;
            EXPECT_EQ(base(window.listBox(r)), expected) << "row " << r;
        }
        // Lets pending layout events run before the geometry is read.
        QTest::qWait(0);
        EXPECT_TRUE(window.dropDown()->isVisible());
        // The centres may lie up to half the list box's height apart; for a box 24 pixels high
        // that is 12 pixels either way.
        EXPECT_NEAR(window.dropDown()->geometry().center().y(), window.listBox(row)->geometry().center().y(),
                    window.listBox(row)->height() / 2);
    }
}

TEST_F(CountryHierarchyWindowTest, APickAppendsTheCountryToANamedRegionOnly)
{
    QTest::mouseClick(window.regionBox(3), Qt::LeftButton);
    // The region box of this row is still empty while its list is not, so the refusal below can
    // only concern the name, and the list must come through unchanged.
    window.listBox(3)->setText(QStringLiteral("Serbia, "));
    pick(QStringLiteral("Bulgaria"));
    EXPECT_EQ(prompts.texts(), QStringList{"The Region must not be blank"});
    EXPECT_EQ(window.listBox(3)->text(), "Serbia, ");

    prompts.clear();
    QTest::keyClicks(window.regionBox(3), QStringLiteral("Balkans"));
    pick(QStringLiteral("Bulgaria"));
    // The same country again: a repeated pick is appended a second time, not merged.
    pick(QStringLiteral("Bulgaria"));
    EXPECT_EQ(window.listBox(3)->text(), "Serbia, Bulgaria, Bulgaria, ");
    EXPECT_TRUE(prompts.texts().isEmpty());
    // Other rows are left alone.
    EXPECT_EQ(window.listBox(1)->text(), "Sweden, Norway, ");
}

TEST_F(CountryHierarchyWindowTest, AParenthesisIsToldWhenTypedAndRefusedAtSave)
{
    QTest::mouseClick(window.regionBox(0), Qt::LeftButton);
    QTest::keyClicks(window.regionBox(0), QStringLiteral("West (old)"));
    // The typed name holds two parentheses, yet exactly one message is expected.
    EXPECT_EQ(prompts.texts(), QStringList{"Unfortunately, using parenthesis in region names will confuse the "
                                           "program.  Please use some other character"});
    EXPECT_EQ(window.regionBox(0)->text(), "West (old)"); // the character stays
    // This pick is refused nothing, as the row has a name. It puts "Norway, " into the list box,
    // and the second save below writes it.
    pick(QStringLiteral("Norway"));

    prompts.clear();
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    // A refused save gives one message and leaves both the settings and the selector's entries as
    // they were.
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(settings.countryGroups[0], QString());
    EXPECT_EQ(selector.countryEntries().size(), 6); // "  ALL", Nordic and the four countries

    prompts.clear();
    // Only the name is replaced; the list box still holds "Norway, " from the pick, which gives "
    // West (Norway, )" when saved.
    window.regionBox(0)->setText(QStringLiteral("West"));
    QTest::mouseClick(window.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(settings.countryGroups[0], " West (Norway, )");
    EXPECT_TRUE(selector.countryEntries().contains(QStringLiteral(" West (Norway, )")));
    EXPECT_TRUE(window.isVisible()); // the window stays open after saving
}

} // namespace
