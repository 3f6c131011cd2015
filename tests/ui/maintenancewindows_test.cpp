// Smoke tests of "Find Dances" and "Export Selected Dance List", offscreen:
// their captions, and a gesture through each to the file or table it changes.
#include "database/dancetable.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "support/noqueuetarget.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"
#include "ui/maintenance/drivefolderchooser.h"
#include "ui/maintenance/exportlistwindow.h"
#include "ui/maintenance/finddanceswindow.h"
#include "ui/widgettestapp.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until done() is true or 20 seconds have passed. The condition is asked once
// more at the end, so one met just at the deadline still counts. A timeout is reported by the
// result alone, so callers have to check it.
bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

QStringList labelTexts(const QWidget& window)
{
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class MaintenanceWindowsTest : public ::testing::Test {
protected:
    MaintenanceWindowsTest()
    {
        DanceRecord hora;
        hora.DisplayName = QStringLiteral("Hora");
        hora.Filename = QStringLiteral("Hora.mp3");
        // No test creates this folder, so the record starts out pointing to a file that is not
        // there.
        hora.Folder = QStringLiteral("Music\\Old");
        hora.Country = QStringLiteral("Israel");
        table.append(hora);
        // Comes after the append so that the selection is made from a table that holds Hora; the
        // export test expects that dance in its file.
        selector.ApplySelection();
    }

    // The order of these members matters: paths is built from dir, selector from table, clock and
    // queue, and notices from timers.
    TempProgramDir dir;
    PathMapper paths{dir.path()};
    DanceTable table;
    SettableClock clock;
    NoQueueTarget queue;
    Selector selector{table, clock, queue};
    ScriptedPrompts prompts;
    VirtualTimers timers;
    Notices notices{timers};
};

TEST_F(MaintenanceWindowsTest, FindDancesSearchesAndThenOffersFinish)
{
    // The same file name as the record's, but in another folder. The search has to match it by
    // name and change the record's folder from Music\Old to Music\New.
    dir.writeBytes(QStringLiteral("Music/New/Hora.mp3"), "x");
    FindDancesWindow window({table, selector, paths, dir.path(), prompts, notices, clock}, dir.path());
    window.showFresh();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Find Dances"));
    const QStringList labels = labelTexts(window);
    for (const QString& text : {QStringLiteral("Drive:"), QStringLiteral("Starting directory:"),
                                QString::fromLatin1(FindDancesWindow::ExplanationText)})
        EXPECT_TRUE(labels.contains(text)) << text.toStdString();
    EXPECT_EQ(window.doItButton()->accessibleName(), QStringLiteral("Do it"));
    EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("Cancel"));
    // Expects a file system with a single root, as on Unix-like systems.
    EXPECT_EQ(window.chooser()->driveBox()->currentText(), QStringLiteral("/"));
    EXPECT_EQ(window.chooser()->folder(), dir.path());
    EXPECT_TRUE(window.statusLine()->text().isEmpty());

    // The answer is laid down before the click, since nobody is there to answer a prompt that
    // comes up during the search.
    prompts.answerYes();
    QTest::mouseClick(window.doItButton(), Qt::LeftButton);
    EXPECT_FALSE(window.doItButton()->isEnabled()); // one search at a time
    // The window is still in use by the running search until this holds, so the test stops here if
    // it does not.
    ASSERT_TRUE(waitUntil([&window] { return !window.search().running(); }));

    // The file was written with forward slashes, but the table keeps its folder with backslashes
    // and relative to the program directory.
    EXPECT_EQ(table[0].Folder, QStringLiteral("Music\\New"));
    EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("Finish"));
    EXPECT_EQ(window.cancelButton()->accessibleName(), QStringLiteral("Finish"));
    EXPECT_EQ(window.statusLine()->text(), QStringLiteral("Done.  See db_probs.txt for a list of files not found."));
    // The bar is back at 0 after the search, not left at its end.
    EXPECT_EQ(window.progressBar()->value(), 0);
    EXPECT_TRUE(window.doItButton()->isEnabled());

    QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // The same window object is used again, so the caption "Finish" and the status text of the
    // last search must have been reset.
    window.showFresh(); // the next time the window opens as new
    EXPECT_EQ(window.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(window.statusLine()->text().isEmpty());
}

TEST_F(MaintenanceWindowsTest, ExportWindowWritesTheListAndCloses)
{
    ExportListWindow window({selector, prompts, dir.path(), {}}, paths);
    window.showFresh();
    // The focus and Alt key checks below need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Export Selected Dance List"));
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()); // fixed size
    EXPECT_TRUE(labelTexts(window).contains(QStringLiteral("Write db data for dances in Selector")));
    EXPECT_TRUE(labelTexts(window).contains(QStringLiteral("&File Name")));
    EXPECT_EQ(window.chooser()->folder(), dir.path());
    QLineEdit* name = window.nameBox();
    EXPECT_EQ(name->text(), QStringLiteral("Quorva_Player_Export_list"));
    EXPECT_EQ(name->accessibleName(), QStringLiteral("File Name"));
    EXPECT_EQ(name->selectedText(), name->text());
    EXPECT_TRUE(window.okButton()->isDefault());

    // Alt+F from elsewhere in the window puts the cursor there with the text selected.
    window.okButton()->setFocus();
    // The name starts out selected, so it is deselected first; a selection seen afterwards can
    // only come from the shortcut.
    name->deselect();
    // The F comes from the label "&File Name", whose mnemonic passes the focus on to the name box.
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->selectedText(), name->text());

    // A new folder selects the name again.
    name->deselect();
    // An empty file is enough here: writeBytes() creates the folder "lists" on the way, and the
    // chooser can then be set to it.
    dir.writeBytes(QStringLiteral("lists/keep"), "");
    window.chooser()->setFolder(dir.filePath(QStringLiteral("lists")));
    EXPECT_EQ(name->selectedText(), name->text());

    name->setText(QStringLiteral("evening"));
    QTest::keyClick(name, Qt::Key_Return); // the default button
    // The window closing is the sign that the export is over, so the file is read only after it.
    ASSERT_TRUE(waitUntil([&window] { return !window.isVisible(); }));
    // The typed name "evening" has gained ".txt". The two tabs in a row after Israel enclose the
    // choreographer, which the record leaves empty.
    EXPECT_EQ(dir.readBytes(QStringLiteral("lists/evening.txt")),
              QByteArray("Files chosen by the Selector settings\r\n"
                         "DisplayName\tCountry\tChoreographer\tFilename (tab separated)\r\n"
                         "Hora\tIsrael\t\tHora.mp3\r\n"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(MaintenanceWindowsTest, ExportWindowStaysOpenWhenRefused)
{
    ExportListWindow window({selector, prompts, dir.path(), {}}, paths);
    window.showFresh();
    // With the extension added this would be dance_data_int.txt. The name must be refused with one
    // message, no such file may appear, and OK must stay usable for another try.
    window.nameBox()->setText(QStringLiteral("dance_data_int"));
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.okButton()->isEnabled());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_FALSE(dir.exists(QStringLiteral("dance_data_int.txt")));
}

} // namespace
