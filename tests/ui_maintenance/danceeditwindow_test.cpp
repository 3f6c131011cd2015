// The dance maintenance window on the real evening: what each mode shows, the
// keys the screen takes before its controls, and its own notice frame.
#include "evening/eveningfixture.h"
#include "maintenance/danceadding.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/danceupdate.h"
#include "maintenance/dropcheck.h"
#include "settings/brightcolor.h"
#include "support/qtprinters.h"
#include "ui/maintenance/danceattributes.h"
#include "ui/maintenance/danceeditactions.h"
#include "ui/maintenance/danceeditwindow.h"
#include "ui/maintenance/dancefields.h"
#include "ui/maintenance/filedropfilter.h"
#include "ui/maintenance/musicfilelists.h"
#include "ui/maintenance/vbcolour.h"
#include "ui/noticeframe.h"
#include "ui/twips.h"
#include "ui/widgettestapp.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

using Mode = DanceEditScreen::Mode;

// Puts the real edit window on top of the evening that the base fixture builds. Tests act on two
// sides: on screen() to open a mode and read the model, on window to type, click and read what is
// shown. The window is made in the constructor, before a test opens a mode, so every test sees it
// change with the screen.
class DanceEditWindowTest : public EveningTest {
protected:
    DanceEditWindowTest()
    {
        startAsAnn();
        // Drops whatever was asked while the evening started, so that a test which reads
        // prompts.texts() finds only questions it caused itself.
        prompts.clear();
        window = std::make_unique<DanceEditWindow>(screen());
        // The handler notes each direction and never refuses, so an empty seeks list after an
        // arrow key means that it was not called at all.
        window->setSeekKeys([this](bool forward) {
            seeks.append(forward);
            return true;
        });
    }
    ~DanceEditWindowTest() override
    {
        // A test may end with the screen still open, also after a failed ASSERT. The yes is given
        // before closeBox() because closing may ask a question. The window still exists here,
        // since members are destroyed only after this body has run.
        if (screen().isOpen()) {
            prompts.answerYes();
            screen().closeBox();
        }
    }

    DanceEditScreen& screen() { return evening->danceEditor(); }
    DanceEditActions& actions() { return *window->actions(); }

    // A key as the user types it, to whatever has the keyboard in the window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // focusWidget() belongs to the whole application: it can be null or sit in another window.
        // In both cases the key goes to the edit window itself, so a test does not have to set the
        // focus first.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window.get())
            target = window.get();
        QTest::keyClick(target, key, modifiers);
    }

    // The widgets of one mode a user sees, by their captions.
    QStringList shownControls() const
    {
        QStringList shown;
        // isVisibleTo() asks whether a button would show if the window did, so a button inside a
        // hidden frame counts as hidden. Only buttons are gathered, check boxes and radio buttons
        // among them; labels and edit boxes are not, and neither are buttons without an accessible
        // name.
        for (auto* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(window.get()) && !button->accessibleName().isEmpty())
                shown.append(button->accessibleName());
        }
        return shown;
    }

    // Belongs to the derived fixture, so it is destroyed before the evening in the base, whose
    // screen it was built on.
    std::unique_ptr<DanceEditWindow> window;
    // One entry for each seek, in order: true for forward, false for back.
    QList<bool> seeks;
};

// What one mode must look like. The lists shown and hidden are samples: a control that stands in
// neither is not checked, such as Refresh in the update mode.
struct ModeCase {
    const char* title;
    std::function<bool(DanceEditScreen&, const QString& musicDir)> open;
    QColor background;
    QString closeCaption;
    QString addCaption; // empty: no add button
    QStringList shown;
    QStringList hidden;
};

// Takes the same window through all the modes in turn, so a control, colour or caption left over
// from the mode before fails the next case.
TEST_F(DanceEditWindowTest, EachModeShowsItsOwnElementsOnTopOfTheOtherWindows)
{
    const QString music = QDir(dir.path()).filePath(QStringLiteral("music"));
    // Three groups that the cases combine: updateOnly shows in the update mode alone, groupOnly in
    // the directory mode alone, addingShared in both the directory mode and the import. Adding
    // individual dances hides all three.
    const QStringList updateOnly{
        QStringLiteral("Undo current edits to this dance"), QStringLiteral("Remove dance named at top"),
        QStringLiteral("Previous dance of the database"), QStringLiteral("Next selected dance")};
    const QStringList groupOnly{QStringLiteral("Include Subfolders")};
    const QStringList addingShared{QStringLiteral("Retain Exact Duplicates"), QStringLiteral("?")};
    const std::vector<ModeCase> cases{
        {"Update a dance", [](DanceEditScreen& s, const QString&) { return s.openUpdate(1); }, QColor(255, 192, 192),
         QStringLiteral("&Save and Close Window"), QString(),
         updateOnly +
             QStringList{QStringLiteral("Listen"), QStringLiteral("Today"), QStringLiteral("Add Accent Marks")},
         groupOnly + addingShared + QStringList{QStringLiteral("Show Wide"), QStringLiteral("Show Recent")}},
        {"Add individual dances",
         [](DanceEditScreen& s, const QString&) { return s.openSingleAdd(); },
         QColor(128, 255, 128),
         QStringLiteral("&Quit"),
         QStringLiteral("&Add Selected Dance"),
         {QStringLiteral("Show Wide"), QStringLiteral("Show Recent"), QStringLiteral("Refresh")},
         updateOnly + groupOnly + addingShared},
        {"Add all the new dances in selected directory",
         [](DanceEditScreen& s, const QString&) { return s.openGroupAdd(); }, QColor(128, 255, 255),
         QStringLiteral("&Quit"), QStringLiteral("&Add NEW dances contained in selected directory."),
         groupOnly + addingShared + QStringList{QStringLiteral("Show Wide")},
         updateOnly + QStringList{QStringLiteral("Show Recent"), QStringLiteral("Listen")}},
        {"Import Multiple Selected",
         [](DanceEditScreen& s, const QString& m) {
             return s.openImport({m + QStringLiteral("/b new.mp3"), m + QStringLiteral("/a new.mp3")},
                                 DanceEditScreen::DropTarget::Selector, 0);
         },
         QColor(128, 255, 255), QStringLiteral("&Quit"), QStringLiteral("&Add All Imported Dances"),
         addingShared + QStringList{QStringLiteral("Show Wide")},
         updateOnly + groupOnly + QStringList{QStringLiteral("Show Recent"), QStringLiteral("Refresh")}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.title);
        // From the second case on, the mode before is still open and has to be closed first. The
        // yes is ready in case closing asks.
        if (screen().isOpen()) {
            prompts.answerYes();
            screen().closeBox();
        }
        // Stops the whole test if a mode does not open, as the checks below would then read a
        // closed window. The prompts in the message tell what the screen said when it refused.
        ASSERT_TRUE(c.open(screen(), music)) << prompts.texts().join(u'\n').toStdString();
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(window->palette().color(QPalette::Window), c.background);
        EXPECT_EQ(actions().closeButton()->text(), c.closeCaption);
        // An empty addCaption means that the add button must be hidden, as in the update mode; its
        // text is compared only where it should show.
        EXPECT_EQ(actions().addButton()->isVisibleTo(window.get()), !c.addCaption.isEmpty());
        if (!c.addCaption.isEmpty()) {
            EXPECT_EQ(actions().addButton()->text(), c.addCaption);
        }
        const QStringList shown = shownControls();
        for (const QString& caption : c.shown)
            EXPECT_TRUE(shown.contains(caption)) << caption.toStdString();
        for (const QString& caption : c.hidden)
            EXPECT_FALSE(shown.contains(caption)) << caption.toStdString();
    }
}

TEST_F(DanceEditWindowTest, UpdateModeShowsTheDanceAndItsTypeInItsColour)
{
    ASSERT_TRUE(screen().openUpdate(2));
    const DanceRecord& dance = *screen().editedDance();
    EXPECT_EQ(window->nameBox()->text(), dance.DisplayName);
    EXPECT_EQ(window->nameBox()->toolTip(), dance.Filename);
    EXPECT_EQ(actions().removeButton()->toolTip(), dance.Filename);
    EXPECT_EQ(window->nameCaption()->text(), QStringLiteral("Display Name:"));
    EXPECT_TRUE(window->lastPlayedLabel()->isVisibleTo(window.get()));
    // Type counts from 1 and the buttons from 0, so a dance of Type 3 has button 2 checked.
    EXPECT_TRUE(window->attributes()->typeButton(dance.Type - 1)->isChecked());
    // Each type option carries its caption and the database's colour.
    for (int i = 0; i < 8; ++i) {
        QRadioButton* type = window->attributes()->typeButton(i);
        EXPECT_EQ(type->text(), screen().typeCaption(i));
        const int rgb = screen().typeColour(i);
        // typeColour() gives a plain int, which goes through VbColour::toQColor before it can be
        // compared with a palette colour. The caption then has to contrast with it: black on a
        // bright colour, white on a dark one.
        EXPECT_EQ(type->palette().color(QPalette::Window), VbColour::toQColor(rgb));
        EXPECT_EQ(type->palette().color(QPalette::WindowText),
                  IsBrightColor(rgb) ? QColor(Qt::black) : QColor(Qt::white));
    }
    // The import's list stands in for the three lists only in the import.
    EXPECT_FALSE(window->lists()->importedList()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->lists()->fileList()->isVisibleTo(window.get()));
}

TEST_F(DanceEditWindowTest, TheBoxBeingTypedInShowsTheSpeedPutBackWithinItsBounds)
{
    ASSERT_TRUE(screen().openUpdate(0));
    QLineEdit* speed = window->fields()->speedBox();
    speed->setFocus();
    speed->selectAll();
    // The keys arrive one at a time, so the box holds 2 and then 25. The second is over the limit
    // and becomes 20 while the box still has the keyboard. The box counts in percent and the
    // record holds a factor: 20 is stored as 1 + 20/100 = 1.2.
    QTest::keyClicks(speed, QStringLiteral("25"));
    EXPECT_EQ(speed->text(), QStringLiteral("20"));
    EXPECT_TRUE(prompts.texts().join(u'\n').contains(QStringLiteral("Speed is too fast.")));
    EXPECT_DOUBLE_EQ(screen().editedDance()->Speed, 1.2);
    // A typed value within the bounds stays as typed, caret and all.
    speed->selectAll();
    // An unfinished number must survive. If the box were rewritten from its value, the trailing
    // point would vanish and -5.5 could not be typed. Caret position 3 is the end of the three
    // characters.
    QTest::keyClicks(speed, QStringLiteral("-5."));
    EXPECT_EQ(speed->text(), QStringLiteral("-5."));
    EXPECT_EQ(speed->cursorPosition(), 3);
}

TEST_F(DanceEditWindowTest, ShowWideHidesTheFramesAndWidensTheLists)
{
    ASSERT_TRUE(screen().openSingleAdd());
    MusicFileLists& fileLists = *window->lists();
    const int narrow = fileLists.fileList()->width();
    // The expected width goes through the same conversion as the window's layout, so the check
    // does not depend on the screen's resolution. At 96 dpi a pixel is 15 twips, which makes 2535
    // twips 169 pixels.
    EXPECT_EQ(narrow, Twips::toPixelsX(2535, &fileLists));
    fileLists.wideBox()->click();
    EXPECT_EQ(fileLists.fileList()->width(), Twips::toPixelsX(5650, &fileLists));
    EXPECT_FALSE(window->attributes()->typeFrame()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->attributes()->styleFrame()->isVisibleTo(window.get()));
    // Repertoire and "Mark as Preferred" stay.
    EXPECT_TRUE(window->attributes()->repertoireFrame()->isVisibleTo(window.get()));
    // The second click unticks the box and has to undo all of it: the list returns to the measured
    // width and the type frame comes back.
    fileLists.wideBox()->click();
    EXPECT_EQ(fileLists.fileList()->width(), narrow);
    EXPECT_TRUE(window->attributes()->typeFrame()->isVisibleTo(window.get()));
}

TEST_F(DanceEditWindowTest, TheScreenTakesItsMoveKeysBeforeItsControls)
{
    // Every dance is found: the found list and the table hold the same four.
    ASSERT_TRUE(screen().openUpdate(0));
    const QStringList table = names(evening->session().dances());
    // Reads the name box, not the screen, so each step also proves that the window was refreshed
    // after the move.
    auto shown = [this] {
        return window->nameBox()->text();
    };
    ASSERT_EQ(shown(), table[0]);

    // Even while a box has the keyboard, the keys move the screen.
    window->fields()->commentBox()->setFocus();
    // The steps run 0, 1, 2, 1, 2, 1 through the table. As both lists hold the same dances in the
    // same order, the expected name is the same whichever list a key walks.
    press(Qt::Key_PageDown);
    EXPECT_EQ(shown(), table[1]);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(shown(), table[2]);
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(shown(), table[1]);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(shown(), table[2]);
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(shown(), table[1]);
    // Two presses from row 1: the first reaches row 0, the second wraps round to row 3, the last
    // of the four.
    press(Qt::Key_PageUp);
    press(Qt::Key_PageUp);
    EXPECT_EQ(shown(), table[3]) << "PageUp on the first found dance goes to the last";
    // The moves have also taken the keyboard out of the comment box, so the later presses went to
    // whatever press() found instead.
    EXPECT_FALSE(window->fields()->commentBox()->hasFocus());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(DanceEditWindowTest, EnterClosesTheScreenAndTheArrowsSeekOnlyWhileADancePlays)
{
    ASSERT_TRUE(screen().openUpdate(0));
    press(Qt::Key_Right);
    EXPECT_TRUE(seeks.isEmpty()) << "nothing plays: the arrow stays with the controls";
    const QString file = QDir(dir.path()).filePath(QStringLiteral("music/sirba.mp3"));
    // The engine is started directly, without the sequencer: for the arrow keys it is enough that
    // the engine reports Playing.
    engine.load(file);
    engine.play();
    ASSERT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    // A line edit would use the arrows to move its caret. With the name box focused, the two seeks
    // prove that the window takes the keys before the box does.
    window->nameBox()->setFocus();
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    EXPECT_EQ(seeks, (QList<bool>{true, false}));
    engine.stop();

    press(Qt::Key_Return);
    EXPECT_FALSE(screen().isOpen());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DanceEditWindowTest, CtrlBIsTheScreensBackupWithItsOwnNotice)
{
    // The main window's backup item, as the menu has it.
    QWidget mainWindow;
    // Declared after its parent and therefore destroyed before it; the other way round, the
    // parent's destructor would delete an object that lives on the stack.
    QAction menuBackup(&mainWindow);
    menuBackup.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // An application shortcut fires from any window of the program, so Ctrl+B typed in the edit
    // window would trigger this action too. The count stays 0 only because the edit window claims
    // the key first.
    menuBackup.setShortcutContext(Qt::ApplicationShortcut);
    mainWindow.addAction(&menuBackup);
    int menuBackups = 0;
    QObject::connect(&menuBackup, &QAction::triggered, [&menuBackups] { ++menuBackups; });

    ASSERT_TRUE(screen().openUpdate(0));
    window->nameBox()->setFocus();
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(menuBackups, 0);
    EXPECT_TRUE(dir.exists(QStringLiteral("dance_data_int_bu.txt")));
    EXPECT_TRUE(screen().notice().visible());
    EXPECT_TRUE(window->noticeFrame()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->noticeFrame()->textLabel()->text().contains(QStringLiteral("Backup file created")));
    // Meanwhile the main window's frame stays hidden.
    EXPECT_FALSE(notices.visible());
    EXPECT_TRUE(notices.otherScreenNoticeShowing());
    // While the screen's own notice is up, even a notice asked for directly on the main frame must
    // not appear. Taking the screen's notice down lifts that block.
    notices.noticeOn(QStringLiteral("elsewhere"), true);
    EXPECT_FALSE(notices.visible());

    screen().notice().noticeOff();
    EXPECT_FALSE(notices.otherScreenNoticeShowing());
}

TEST_F(DanceEditWindowTest, DroppedFilesPassTheDropChecksBeforeTheImportOpens)
{
    const QString music = QDir(dir.path()).filePath(QStringLiteral("music"));
    // A folder alone holds nothing to import.
    evening->importDroppedFiles({music}, DropCheck::Place::Selector, 0);
    EXPECT_FALSE(screen().isOpen());
    // last() on an empty list is invalid, so the test stops here if nothing was said.
    ASSERT_FALSE(prompts.texts().isEmpty());
    EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("Looks like you dragged a directory name")));

    QStringList many;
    // Numbers 0 to 200 make 201 names, one more than the limit. None of these files is created
    // here; the refusal rests on the count.
    for (int i = 0; i < 201; ++i)
        many.append(music + QStringLiteral("/new %1.mp3").arg(i));
    evening->importDroppedFiles(many, DropCheck::Place::Holder, 0);
    EXPECT_FALSE(screen().isOpen());
    EXPECT_EQ(prompts.texts().last(),
              QStringLiteral("201 dances to be added is more than the limit of 200. No dances were added"));

    // The folder among music files is left out; the files go to the import.
    evening->importDroppedFiles({music, music + QStringLiteral("/b new.ogg"), music + QStringLiteral("/a new.mp3")},
                                DropCheck::Place::Program, 2);
    ASSERT_TRUE(screen().isOpen());
    EXPECT_EQ(screen().mode(), Mode::Import);
    QStringList listed;
    for (int i = 0; i < window->lists()->importedList()->count(); ++i)
        listed.append(window->lists()->importedList()->item(i)->text());
    // Dropped as b, a and listed as a, b, by bare file name without the folder. An .ogg is taken
    // as well as an .mp3.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a new.mp3"), QStringLiteral("b new.ogg")}));
    EXPECT_TRUE(window->lists()->importedList()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->lists()->fileList()->isVisibleTo(window.get()));
}

TEST(FileDropFilterTest, OnlyLocalFilesGoOnWithTheRowUnderThePointer)
{
    // The web address is left out, the space in the name is kept, and the folder loses its
    // trailing slash.
    EXPECT_EQ(FileDropFilter::localPaths({QUrl::fromLocalFile(QStringLiteral("/music/a b.mp3")),
                                          QUrl(QStringLiteral("https://example.org/c.mp3")),
                                          QUrl::fromLocalFile(QStringLiteral("/music/folder/"))}),
              (QStringList{QStringLiteral("/music/a b.mp3"), QStringLiteral("/music/folder")}));

    QWidget target;
    target.resize(200, 200);
    QStringList got;
    // A start value that the row function cannot give for a point inside the target, so an unset
    // row is not mistaken for a real one.
    int gotRow = -2;
    // The application hands drops only to a drag in progress: the test gives
    // the event to the filter as the widget's event dispatch does.
    QObject* filter = FileDropFilter::install(
        &target, [](const QPoint& point) { return point.y() / 20; },
        [&](const QStringList& paths, int row) {
            got = paths;
            gotRow = row;
        });
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/x.flac"))});
    // The pointer is at y = 65 and the row function divides by 20, which gives row 3.
    QDropEvent drop(QPointF(10, 65), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // True tells Qt that the event is dealt with, so the target never sees it. The callback has
    // not run yet: it waits for the event loop, which processEvents() turns below.
    EXPECT_TRUE(filter->eventFilter(&target, &drop));
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(got.isEmpty()) << "the drop ends before the adding starts";
    QCoreApplication::processEvents();
    EXPECT_EQ(got, QStringList{QStringLiteral("/music/x.flac")});
    EXPECT_EQ(gotRow, 3);

    // A dragged list row (no URLs) is left to the list's own handling.
    QMimeData row;
    row.setText(QStringLiteral("Hora"));
    QDropEvent rowDrop(QPointF(10, 10), Qt::MoveAction, &row, Qt::LeftButton, Qt::NoModifier);
    // Starts from ignored, so the flag read afterwards shows that the filter did not accept the
    // event.
    rowDrop.ignore();
    EXPECT_FALSE(filter->eventFilter(&target, &rowDrop));
    EXPECT_FALSE(rowDrop.isAccepted());
}

} // namespace
