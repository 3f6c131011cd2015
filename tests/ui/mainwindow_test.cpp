// Smoke tests of the main window, offscreen: the dance list shows the table,
// the Notice frame follows its model, the File menu reaches its commands.

#include "database/dancetable.h"
#include "platform/notices.h"
#include "support/virtualtimers.h"
#include "ui/dancelistmodel.h"
#include "ui/mainwindow.h"
#include "ui/noticeframe.h"
#include "ui/twips.h"
#include "ui/widgettestapp.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The file name is derived from the display name, so "Tamzara" gets "Tamzara.mp3"; the other
// fields keep their defaults.
DanceTable tableOf(const QStringList& names)
{
    DanceTable table;
    for (const QString& name : names) {
        DanceRecord record;
        record.DisplayName = name;
        record.Filename = name + QStringLiteral(".mp3");
        table.append(record);
    }
    return table;
}

// Reads the names from the view's model rather than from what is painted, so rows scrolled out of
// sight are included.
QStringList shownNames(const QListView* view)
{
    QStringList names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

class MainWindowTest : public ::testing::Test {
protected:
    // Override cursors belong to the application, which outlives a single test. A pointer left
    // behind by a failed test would make the nullptr checks of the next one fail.
    ~MainWindowTest() override
    {
        // The cursors form a stack and each call takes off one entry, hence the loop.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Must stand before notices, which is built on it and has to be destroyed first.
    VirtualTimers timers;
    Notices notices{timers};
};

TEST_F(MainWindowTest, ListsTheDancesOfTheTableInTableOrderAndFollowsAReload)
{
    // The Ç tells table order from a sort by character code: its code (U+00C7) is above that of Z
    // (U+005A), so such a sort would move "Çoban Oyunu" to the end.
    DanceTable table = tableOf({QStringLiteral("Alunelul"), QStringLiteral("Çoban Oyunu"), QStringLiteral("Hasapiko"),
                                QStringLiteral("Zemer Atik")});
    MainWindow window(table, notices, {});
    window.show();

    EXPECT_EQ(shownNames(window.danceList()), (QStringList{QStringLiteral("Alunelul"), QStringLiteral("Çoban Oyunu"),
                                                           QStringLiteral("Hasapiko"), QStringLiteral("Zemer Atik")}));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("danceCount"))->text(), QStringLiteral("4 dances"));

    // A restore replaces the table under the view.
    table = tableOf({QStringLiteral("Ajde Jano"), QStringLiteral("Tamzara")});
    // The assignment above changes the table in place and tells nobody, so the window has to be
    // asked to read it again.
    window.refreshDances();
    EXPECT_EQ(shownNames(window.danceList()), (QStringList{QStringLiteral("Ajde Jano"), QStringLiteral("Tamzara")}));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("danceCount"))->text(), QStringLiteral("2 dances"));
    // Row 2 existed while the table had four dances; with two it must be gone rather than show an
    // old name.
    EXPECT_FALSE(window.danceModel()->index(2, 0).data().isValid());
}

TEST_F(MainWindowTest, NoticeFrameFollowsTheModel)
{
    const DanceTable table = tableOf({QStringLiteral("Alunelul")});
    MainWindow window(table, notices, {});
    window.show();
    NoticeFrame* frame = window.noticeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());

    // A notice with OK: text and button shown, no busy pointer.
    notices.noticeOn(QStringLiteral("  Backup file created (dance_data_int_bu.txt)"), true);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->textLabel()->text(), QStringLiteral("  Backup file created (dance_data_int_bu.txt)"));
    EXPECT_TRUE(frame->okButton()->isVisible());
    // nullptr means that no override cursor is set at all.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Kept for the comparison with the notice without OK further down, which must be narrower.
    const int widthWithOk = frame->width();
    // The model gives the width in twips, and the frame must be that width in pixels.
    EXPECT_EQ(widthWithOk, Twips::toPixelsX(notices.frameWidth(), frame));

    // The OK button answers through the model.
    frame->okButton()->click();
    // Both sides are checked: the click has to switch the notice off in the model, and the frame
    // has to follow.
    EXPECT_FALSE(notices.visible());
    EXPECT_FALSE(frame->isVisible());

    // A wait notice: no OK, the busy pointer until the notice goes off.
    notices.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->okButton()->isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_LT(frame->width(), widthWithOk);
    notices.noticeOff();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The notice timer hides a notice after six seconds.
    notices.noticeOn(QStringLiteral("  Backup file created (dance_data_int_bu.txt)"), true);
    notices.startNoticeTimer();
    // Stops one millisecond short of the limit, so the two steps together fix the exact moment:
    // still shown at NoticeTimerMs - 1, gone at NoticeTimerMs. The time is virtual, so the test
    // does not wait.
    timers.advance(Notices::NoticeTimerMs - 1);
    EXPECT_TRUE(frame->isVisible());
    timers.advance(1);
    EXPECT_FALSE(frame->isVisible());

    // While another screen shows its own notice the main window's stays hidden.
    notices.setOtherScreenNoticeShowing(true);
    notices.noticeOn(QStringLiteral("elsewhere"), true);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainWindowTest, BusyPointerIsReleasedWhenTheWindowGoesAway)
{
    const DanceTable table;
    {
        // The inner block ends the window while notices lives on and is still busy. The window
        // itself therefore has to give the pointer back in time; no setBusy(false) comes to do it.
        MainWindow window(table, notices, {});
        notices.setBusy(true);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, FileMenuCommandsReachTheirCallbacks)
{
    const DanceTable table = tableOf({QStringLiteral("Alunelul")});
    // Declared before the window because the callbacks write to it by reference, so it has to
    // outlive them.
    QStringList ran;
    MainWindow::FileCommands commands;
    commands.backupDatabase = [&] {
        ran << QStringLiteral("backup");
    };
    commands.readDatabaseFromBackup = [&] {
        ran << QStringLiteral("read");
    };
    commands.readDatabaseAndIniFromBackup = [&] {
        ran << QStringLiteral("read+ini");
    };
    MainWindow window(table, notices, commands);
    window.show();

    // Ties each action to its caption and to the word its callback records, so that two callbacks
    // swapped by mistake would show.
    struct Case {
        QAction* action;
        QString caption;
        QString command;
    };
    const Case cases[] = {
        {window.backupAction(), QStringLiteral("Backup Database (write to _bu)"), QStringLiteral("backup")},
        {window.readBackupAction(), QStringLiteral("Read Database From Backup Location (_bu)"), QStringLiteral("read")},
        {window.readBackupWithIniAction(), QStringLiteral("Read Database+Ini file From Backup Location (_bu)"),
         QStringLiteral("read+ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(c.action->text(), c.caption);
        EXPECT_TRUE(c.action->isEnabled());
        // Cleared for each case, so the comparison below also fails when an action runs a second
        // command or the same one twice.
        ran.clear();
        c.action->trigger();
        EXPECT_EQ(ran, QStringList{c.command});
    }
    EXPECT_EQ(window.backupAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));

    // No exitRequested callback is set here, so File Exit closes the window without asking.
    window.exitAction()->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, TheExitButtonAsksAsFileExitDoes)
{
    const DanceTable table = tableOf({QStringLiteral("Alunelul")});
    int asked = 0;
    bool allow = false;
    MainWindow::FileCommands commands;
    // The result decides: false keeps the window open, true lets it close. As allow is captured by
    // reference, the test can change the answer between two clicks on the same window.
    commands.exitRequested = [&] {
        ++asked;
        return allow;
    };
    MainWindow window(table, notices, commands);
    window.show();
    auto* button = window.findChild<QPushButton*>(QStringLiteral("exitButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("&Exit"));
    button->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible()) << "the user said No";
    allow = true;
    // The earlier refusal must leave no trace: the same button asks again, and this time the
    // window closes.
    button->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, SelectionKeysWorkEvenWhileATextBoxHasTheFocus)
{
    const DanceTable table;
    QStringList ran;
    MainWindow::FileCommands commands;
    commands.clearSelections = [&] {
        ran << QStringLiteral("clear");
    };
    commands.superClear = [&] {
        ran << QStringLiteral("super");
    };
    // Gets the new state of the mark, so the record shows the direction of each change and not
    // just that one happened.
    commands.duplicateWarning = [&](bool on) {
        ran << (on ? QStringLiteral("warn on") : QStringLiteral("warn off"));
    };
    MainWindow window(table, notices, commands);
    auto* panel = new QWidget;
    auto* search = new QLineEdit(panel);
    search->setText(QStringLiteral("hora"));
    // With text selected, Ctrl+C is a real copy command for the box, which makes this the hard
    // case for the window's own Ctrl+C.
    search->selectAll();
    // The box has to be inside the window; only then do its keys and the window's shortcuts
    // compete.
    window.setSelectorPanel(panel);
    window.show();
    window.activateWindow();
    search->setFocus();
    // Qt runs window shortcuts only in the active window, so the key presses below would prove
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(search, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+Shift+C is a second key for the super clear, next to Ctrl+S, which is why "super" is
    // expected twice.
    QTest::keyClick(search, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(search, Qt::Key_W, Qt::ControlModifier);
    // Ctrl+W toggles the mark. It starts off, so the first press gives "warn on" and this one
    // "warn off".
    QTest::keyClick(search, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("clear"), QStringLiteral("super"), QStringLiteral("super"),
                                QStringLiteral("warn on"), QStringLiteral("warn off")}));
    // Other keys still reach the box.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(search->selectedText(), QStringLiteral("hora"));

    // Setting the mark from the settings runs nothing.
    ran.clear();
    // The mark is off after the second Ctrl+W, so this is a real change of state, and the callback
    // must stay silent all the same.
    window.setDuplicateWarningChecked(true);
    EXPECT_TRUE(window.duplicateWarningAction()->isChecked());
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(window.clearSelectionsAction()->text(), QStringLiteral("Clear Major Selections"));
    EXPECT_EQ(window.superClearAction()->text(), QStringLiteral("Super Clear"));
}

TEST_F(MainWindowTest, CommandsWithoutACallbackAreDisabled)
{
    const DanceTable table;
    MainWindow::FileCommands commands;
    // A callback that does nothing is still a callback: what enables the action is that one is
    // set, not what it does.
    commands.backupDatabase = [] {
    };
    MainWindow window(table, notices, commands);
    EXPECT_TRUE(window.backupAction()->isEnabled());
    EXPECT_FALSE(window.readBackupAction()->isEnabled());
    EXPECT_FALSE(window.readBackupWithIniAction()->isEnabled());
}

TEST_F(MainWindowTest, ControlsCarryTheirCaptionsAsAccessibleNames)
{
    const DanceTable table;
    MainWindow window(table, notices, {});
    // A screen reader reads the title itself, which changes with the programmer.
    EXPECT_TRUE(window.accessibleName().isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QuorvaPlayer"));
    // The ampersand is part of the text here and must reach the accessible name as typed, not be
    // taken for a mnemonic mark.
    window.setProgrammerLabel(QStringLiteral("Programmer: Tom & Jerry"));
    EXPECT_EQ(window.programmerLabel()->accessibleName(), QStringLiteral("Programmer: Tom & Jerry"));
    for (const QString& caption : {QStringLiteral("Selector"), QStringLiteral("Program"), QStringLiteral("Holder")}) {
        SCOPED_TRACE(caption.toStdString());
        // The boxes are found by object name, which is the caption in lower case followed by
        // "Box": "Selector" gives "selectorBox".
        QGroupBox* box = window.findChild<QGroupBox*>(caption.toLower() + QStringLiteral("Box"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), caption);
        EXPECT_EQ(box->accessibleName(), caption);
    }
    EXPECT_EQ(window.noticeFrame()->accessibleName(), QStringLiteral("Notice"));
    EXPECT_EQ(window.noticeFrame()->okButton()->text(), QStringLiteral("&OK"));
    // In a button caption the ampersand marks the mnemonic, so the accessible name must leave it
    // out.
    EXPECT_EQ(window.noticeFrame()->okButton()->accessibleName(), QStringLiteral("OK"));
}

TEST_F(MainWindowTest, LayoutFitsASmallLaptopScreen)
{
    const DanceTable table = tableOf({QStringLiteral("Alunelul")});
    MainWindow window(table, notices, {});
    EXPECT_LE(window.minimumSizeHint().width(), 1366);
    // The hint does not include the window frame, so the limit for the height keeps 60 pixels
    // back: 768 - 60 = 708.
    EXPECT_LE(window.minimumSizeHint().height(), 768 - 60);
    // The window has not been shown or resized, so this is the size it would open with. It is
    // checked apart from the minimum, which only says how far the window can shrink.
    EXPECT_LE(window.width(), 1366);
    EXPECT_LE(window.height(), 768);
}

} // namespace
