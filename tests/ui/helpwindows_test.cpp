// The two help windows, offscreen: the Quick Help text word for word, where the
// window opens, and the buttons that close or hide them.

#include "ui/helptextwindow.h"
#include "ui/helpwindow.h"
#include "ui/widgettestapp.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Written out here rather than taken from the window, so a changed word shows.
const char* const ExpectedQuickHelp =
    "Drag a dance name from the SELECTOR to either the PROGRAM or the HOLDER\n"
    "\n"
    "Right click on a dance name in the SELECTOR to edit its database information.\n"
    "\n"
    "Left click the little box next to a dance name to put the dance in the PROGRAM queue.\n"
    "\n"
    "Right click the little box next to a dance name to view that dance's database information.\n"
    "\n"
    "Dances may be dragged back and forth between the PROGRAM and the HOLDER.\n"
    "\n"
    "Dances may be unprogrammed by dragging them from the PROGRAM or the HOLDER back to the SELECTOR/into the "
    "trashcan.  Dances may also be removed from the program by right clicking on the dance and hitting delete.  "
    "A block of dances can be removed by right clicking on the first dance, 'shift right clicking' on the last "
    "dance and hitting delete.";

TEST(HelpWindowTest, ShowsTheSixParagraphsWordForWordAndQuitCloses)
{
    HelpWindow help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Quick Help"));
    EXPECT_EQ(HelpWindow::paragraphs().size(), 6);
    EXPECT_EQ(help.textLabel()->text(), QString::fromUtf8(ExpectedQuickHelp));
    // A screen reader reads the same text.
    EXPECT_EQ(help.textLabel()->accessibleName(), QString::fromUtf8(ExpectedQuickHelp));
    EXPECT_EQ(help.quitButton()->text(), QStringLiteral("Quit"));
    EXPECT_EQ(help.quitButton()->accessibleName(), QStringLiteral("Quit"));

    help.show();
    ASSERT_TRUE(help.isVisible());
    help.quitButton()->click();
    EXPECT_FALSE(help.isVisible());

    // The same instance opens again with its text intact.
    help.show();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.textLabel()->text(), QString::fromUtf8(ExpectedQuickHelp));
}

TEST(HelpWindowTest, OpensThreeHundredFiftyTwipsRightOfTheWindowsLeftEdge)
{
    QWidget main;
    main.resize(600, 400);
    main.move(140, 90);
    main.show();

    HelpWindow help;
    help.placeBeside(&main);
    // 350 twips is 350/1440 of an inch at the screen's dots per inch.
    const int offset = static_cast<int>(std::lround(350.0 * main.logicalDpiX() / 1440.0));
    EXPECT_GT(offset, 0);
    EXPECT_EQ(help.pos(), QPoint(main.frameGeometry().left() + offset, main.frameGeometry().top()));
}

TEST(HelpTextWindowTest, ShowsTheCallersTextOnTopReadOnlyAndOkHides)
{
    HelpTextWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Help"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.textArea()->isReadOnly());
    EXPECT_EQ(window.okButton()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(window.okButton()->accessibleName(), QStringLiteral("OK"));
    EXPECT_FALSE(window.isVisible());

    const QString first =
        QStringLiteral("Adding dances:\n\n  1. Choose a folder.\n  2. Tick the files.  Then \"Add\".");
    window.showText(first);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.text(), first);

    window.okButton()->click();
    EXPECT_FALSE(window.isVisible());

    // A second call replaces the text rather than adding to it.
    const QString second = QStringLiteral("Another screen's help");
    window.showText(second);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.text(), second);
    EXPECT_EQ(window.textArea()->textCursor().position(), 0);
}

} // namespace
