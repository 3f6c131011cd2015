// Smoke tests of the Program and Holder panel, offscreen: drops from every
// kind of source land where the lists' operations put them, the headers
// change their captions under the mouse and clear through the question, the
// Holder's more marker is drawn in the contrasting colour as it scrolls, the
// scroll bar shows only at the rows' right edge, right clicks mark, and screen
// readers find the lists by name.

#include "queue/queueeditor.h"
#include "queue/queuefixture.h"
#include "settings/settings.h"
#include "ui/queue/queuedragmime.h"
#include "ui/queue/queuedropfilter.h"
#include "ui/queue/queueheader.h"
#include "ui/queue/queuepanel.h"
#include "ui/queue/queuerowdelegate.h"
#include "ui/queue/queuerowsmodel.h"
#include "ui/queue/queuerowsview.h"
#include "ui/queue/teachingtarget.h"
#include "ui/queue/trashcan.h"
#include "ui/selector/selectorrowsview.h"
#include "ui/widgettestapp.h"

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringListModel>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The drag a Selector row starts: the name as text, "row\ncolour" under its type.
std::unique_ptr<QMimeData> selectorDrag(const QString& name, int row, int colour)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(name);
    // Both numbers are written in decimal: row 7 with colour 0x00FF00 becomes the bytes
    // "7\n65280".
    mime->setData(QString::fromLatin1(SelectorRowsView::RowMimeType),
                  QStringLiteral("%1\n%2").arg(row).arg(colour).toUtf8());
    return mime;
}

// Builds the drag of a Program or Holder row, which travels in another format than selectorDrag's.
// The text goes along with the row so that a drop can tell whether that row still holds the same
// entry. The caller owns the result and must keep it alive while events that point to it are being
// sent.
std::unique_ptr<QMimeData> listDrag(DragSource source, int row, const QString& text, int colour = 0x123456)
{
    Drag drag;
    drag.source = source;
    drag.row = row;
    drag.text = text;
    drag.colour = colour;
    return std::unique_ptr<QMimeData>(QueueDragMime::write(drag));
}

// Drags `mime` onto `widget` at `at` and drops it there; returns whether the
// widget took the drag when it entered.
bool dropOn(QWidget* widget, const QPoint& at, const QMimeData* mime)
{
    // The event carries only a pointer to the mime data. sendEvent delivers it before returning,
    // so the acceptance can be read on the next line.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // As in a real drag, a widget that refused the enter gets no drop. The result therefore speaks
    // of the enter alone: a drop that changes nothing still returns true.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return true;
}

// Sends a move with no button held, without touching the real pointer. Qt delivers such moves only
// to widgets with mouse tracking on, and no enter or leave events come along with it, so the hover
// effects tested below have to follow from the move itself.
void moveMouse(QWidget* widget, const QPoint& at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void rightClick(QWidget* widget, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF global(widget->mapToGlobal(at));
    // The press names the right button twice, as the button that changed and among those held; in
    // the release it is no longer held, hence NoButton there.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::RightButton, Qt::RightButton, modifiers);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::RightButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Pixels of `image` inside `area` that are exactly `colour`.
int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    // QRect's bottom() and right() are the last pixels inside it, hence the <= in both loops.
    // rgb() leaves the alpha out of the comparison, and pixels blended by antialiasing do not
    // count.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

// Shows a real panel over the program, holder, notices and prompts that come from QueueFixture.
// Tests change the lists directly or by sending events to the panel's widgets, then check both the
// lists and what the panel's models and widgets show.
class QueuePanelTest : public QueueFixture {
protected:
    QueuePanelTest()
    {
        // The background is set explicitly so that the colours drawn do not depend on the initial
        // values.
        settings = Settings::setupInitialValues();
        settings.panelBackground = 0xE0E0E0;
        // The two callbacks stand in for the rest of the program: one makes a text from the row,
        // so row 1 gives "ends 1", the other records each text the panel reports as hovered.
        panel = std::make_unique<QueuePanel>(QueuePanel::Services{
            program, holder, editor, settings, [this](int row) { return QStringLiteral("ends %1").arg(row); },
            [this](const QString& text) {
                hovered << text;
            }});
        panel->resize(900, 760);
        // Away from the pointer, which rests at the screen's corner.
        panel->move(300, 200);
        // isVisible() is true only when a widget's parents are shown as well, and row rectangles
        // need a finished layout. So the panel is shown and its pending events are handled before
        // a test starts.
        panel->show();
        QApplication::processEvents();
    }

    // Item views receive mouse and drag events on their viewport, so events go there and not to
    // the view itself.
    QWidget* programViewport() const { return panel->programRows()->viewport(); }
    QWidget* holderViewport() const { return panel->holderRows()->viewport(); }
    // Also used for rows past the last entry, such as row 20 of a list of five, to aim at the
    // blank part.
    QPoint programRow(int row) const { return panel->programRows()->rowRect(row).center(); }
    QPoint holderRow(int row) const { return panel->holderRows()->rowRect(row).center(); }
    QStringList holderTexts() const { return holder.texts(); }

    Settings settings;
    QueueEditor editor{program, holder, notices};
    QStringList hovered;
    // Declared last and so destroyed first, while the settings, the editor and the hovered list
    // that it was given still exist.
    std::unique_ptr<QueuePanel> panel;
};

TEST_F(QueuePanelTest, ASelectorRowDroppedOnAProgramRowIsInsertedThereWithItsColour)
{
    fillProgram(5);
    // The temporary mime data lives until the end of the whole statement, which covers both the
    // enter and the drop.
    ASSERT_TRUE(dropOn(programViewport(), programRow(2), selectorDrag(name(200), 7, 0x00FF00).get()));
    EXPECT_EQ(rowTexts(), (QStringList{name(0), name(1), name(200), name(2), name(3), name(4)}));
    EXPECT_EQ(program.row(2).colour, 0x00FF00);
    EXPECT_EQ(panel->programModel()->index(2).data().toString(), name(200));

    // Far below the last entry it lands right after it.
    ASSERT_TRUE(dropOn(programViewport(), programRow(20), selectorDrag(name(201), 0, 0x00FF00).get()));
    // The first drop made six entries, rows 0 to 5, so the drop at row 20 becomes row 6 and row 7
    // stays blank.
    EXPECT_EQ(program.row(6).text, name(201));
    EXPECT_TRUE(panel->programModel()->row(7).blank());
}

TEST_F(QueuePanelTest, EachTargetOfThePanelPerformsItsDrop)
{
    struct Case {
        const char* what;
        DragSource source;
        int sourceRow;
        QString text;
        // Target and position are functions, so they are asked for in the loop, once the lists
        // have been filled for that case.
        std::function<QWidget*()> target;
        std::function<QPoint()> at;
        QStringList program;
        QStringList holder;
    };
    auto header = [this] {
        return static_cast<QWidget*>(panel->programHeader());
    };
    auto trash = [this] {
        return static_cast<QWidget*>(panel->trashCan());
    };
    auto holderRows = [this] {
        return holderViewport();
    };
    auto programRows = [this] {
        return programViewport();
    };
    // The inner lambda outlives this call, so it holds its own copy of `widget`.
    auto middleOf = [](std::function<QWidget*()> widget) {
        return [widget] {
            return widget()->rect().center();
        };
    };
    // The expected lists start from names 0, 1, 2 in the Program and 50, 51 in the Holder. Program
    // row 0 dropped on Holder row 1, for example, leaves 1, 2 and gives 50, 0, 51: the dance takes
    // the row it was dropped on and pushes the old one down.
    const Case cases[] = {
        {"Selector dance on the Program header goes to row 0",
         DragSource::Selector,
         3,
         name(100),
         header,
         middleOf(header),
         {name(100), name(0), name(1), name(2)},
         {name(50), name(51)}},
        {"Program row 2 onto Program row 0 moves up",
         DragSource::Program,
         2,
         name(2),
         programRows,
         [this] { return programRow(0); },
         {name(2), name(0), name(1)},
         {name(50), name(51)}},
        {"Program row 0 onto Holder row 1 moves between the lists",
         DragSource::Program,
         0,
         name(0),
         holderRows,
         [this] { return holderRow(1); },
         {name(1), name(2)},
         {name(50), name(0), name(51)}},
        {"Holder row 1 onto Program row 1 moves between the lists",
         DragSource::Holder,
         1,
         name(51),
         programRows,
         [this] { return programRow(1); },
         {name(0), name(51), name(1), name(2)},
         {name(50)}},
        {"Selector dance onto a Holder row is parked",
         DragSource::Selector,
         0,
         name(100),
         holderRows,
         [this] { return holderRow(0); },
         {name(0), name(1), name(2)},
         {name(100), name(50), name(51)}},
        {"Program row onto the trash can is unprogrammed",
         DragSource::Program,
         1,
         name(1),
         trash,
         middleOf(trash),
         {name(0), name(2)},
         {name(50), name(51)}},
        {"Holder row onto the trash can leaves the Holder",
         DragSource::Holder,
         0,
         name(50),
         trash,
         middleOf(trash),
         {name(0), name(1), name(2)},
         {name(51)}},
        {"Selector dance onto the trash can does nothing",
         DragSource::Selector,
         0,
         name(100),
         trash,
         middleOf(trash),
         {name(0), name(1), name(2)},
         {name(50), name(51)}},
        {"Selector dance onto the teaching target queues a stop and the dance",
         DragSource::Selector,
         0,
         name(100),
         [this] { return static_cast<QWidget*>(panel->teachingTarget()); },
         [this] { return panel->teachingTarget()->rect().center(); },
         {name(0), name(1), name(2), QStringLiteral("STOP"), name(100)},
         {name(50), name(51)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are filled anew so that no case sees what the one before it left behind.
        fillProgram(3);
        fillHolder(2, 50);
        const int colour = program.danceColour(c.text);
        // The source decides the format, since a Selector row and a list row describe themselves
        // differently in the mime data.
        std::unique_ptr<QMimeData> mime = c.source == DragSource::Selector
                                              ? selectorDrag(c.text, c.sourceRow, colour)
                                              : listDrag(c.source, c.sourceRow, c.text, colour);
        // True even for the Selector dance on the trash can: the can takes the drag, and it is the
        // unchanged lists that show nothing was done.
        EXPECT_TRUE(dropOn(c.target(), c.at(), mime.get()));
        EXPECT_EQ(rowTexts(), c.program);
        EXPECT_EQ(holderTexts(), c.holder);
    }
}

TEST_F(QueuePanelTest, ADropWhoseSourceRowChangedDuringTheDragLeavesTheListsAlone)
{
    fillProgram(5);
    fillHolder(40);
    // Both drags are made before the lists change, so they keep the old row and text. Once row 0
    // is gone, Program row 2 holds name(3) while the drag still says name(2).
    const auto programDrag = listDrag(DragSource::Program, 2, name(2));
    const auto holderDrag = listDrag(DragSource::Holder, 3, holder.rowText(3));
    // While the mouse is held, the sequencer takes row 0 and the Holder scrolls.
    program.move_up_queue(0);
    // Scrolling alone is enough to make the Holder drag stale: its row counts from the top of the
    // view, so row 3 now shows entry 8 instead of entry 3.
    holder.setScrollPosition(5);
    // The trash can still accepts the drag on entry; the mismatch matters only when the drop is
    // carried out.
    EXPECT_TRUE(dropOn(panel->trashCan(), QPoint(2, 2), programDrag.get()));
    EXPECT_TRUE(dropOn(panel->trashCan(), QPoint(2, 2), holderDrag.get()));
    EXPECT_EQ(rowTexts(), names(1, 4));
    EXPECT_EQ(holder.holderSize(), 40);

    // Unchanged, the same drag does its work.
    const auto fresh = listDrag(DragSource::Program, 1, name(2));
    EXPECT_TRUE(dropOn(panel->trashCan(), QPoint(2, 2), fresh.get()));
    EXPECT_EQ(rowTexts(), (QStringList{name(1), name(3), name(4)}));
}

TEST_F(QueuePanelTest, TheHolderHeaderAndForeignDragsTakeNothing)
{
    fillProgram(2);
    const auto mime = listDrag(DragSource::Program, 0, name(0));
    // Refused on entry, although the Program header takes drops.
    EXPECT_FALSE(dropOn(panel->holderHeader(), panel->holderHeader()->rect().center(), mime.get()));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/a.mp3"))});
    // The files carry text as well, so the refusal shows that text alone does not make a drag
    // acceptable. Nothing opens the path, so it need not exist.
    files.setText(QStringLiteral("/music/a.mp3"));
    EXPECT_FALSE(dropOn(programViewport(), programRow(0), &files));
    EXPECT_FALSE(dropOn(panel->trashCan(), QPoint(2, 2), &files));
    EXPECT_EQ(rowTexts(), names(0, 2));
}

TEST_F(QueuePanelTest, TheInsertionLineFollowsTheDragOverTheRows)
{
    fillProgram(6);
    QueueRowsView* rows = panel->programRows();
    // Held in a variable because two events point to it. dropOn is no use here, as it would drop
    // at once and leave no line to look at.
    const auto down = listDrag(DragSource::Program, 2, name(2));
    QDragEnterEvent enter(programRow(4), Qt::MoveAction, down.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(programViewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    // A downward move in the same list: under the row.
    EXPECT_EQ(rows->insertionLine(), (InsertionLine{true, 4, true, 2}));

    // Over the blank rows the line goes to the first free one: with six entries, a pointer at row
    // 20 gives row 6, and the line lies above it.
    QDragMoveEvent overEmpty(programRow(20), Qt::MoveAction, down.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(programViewport(), &overEmpty);
    EXPECT_EQ(rows->insertionLine(), (InsertionLine{true, 6, false, 2}));

    // A dance from outside the list is inserted before the row under the mouse, so the line is
    // above row 0 and not under it.
    const auto fromSelector = selectorDrag(name(100), 0, 0);
    QDragMoveEvent overTop(programRow(0), Qt::MoveAction, fromSelector.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(programViewport(), &overTop);
    EXPECT_EQ(rows->insertionLine(), (InsertionLine{true, 0, false, 3}));

    QDragLeaveEvent leave;
    QApplication::sendEvent(programViewport(), &leave);
    EXPECT_FALSE(rows->insertionLine().shown);
}

TEST_F(QueuePanelTest, HeadersShowTheirClearCaptionsWhileHoveredAndClearThroughTheQuestion)
{
    struct Case {
        QueueHeader* header;
        QString caption;
        QString clear;
    };
    for (const Case& c : {Case{panel->programHeader(), QStringLiteral("Program"), QStringLiteral("Clr Prog")},
                          Case{panel->holderHeader(), QStringLiteral("Holder"), QStringLiteral(" Clr Holder")}}) {
        SCOPED_TRACE(c.caption.toStdString());
        // Close to the corner, clear of the caption, so the pixel shows the header's background
        // colour.
        const QPoint corner(1, 1);
        EXPECT_EQ(c.header->text(), c.caption);
        EXPECT_EQ(c.header->grab().toImage().pixelColor(corner), QColor(0xA2, 0xA2, 0xE8));
        moveMouse(c.header, c.header->rect().center());
        EXPECT_EQ(c.header->text(), c.clear);
        // The Holder's clear caption begins with a space, which the name given to screen readers
        // leaves out.
        EXPECT_EQ(c.header->accessibleName(), c.clear.trimmed());
        EXPECT_EQ(c.header->grab().toImage().pixelColor(corner), QColor(255, 100, 100));
        // The mouse moves on over the rows: the caption comes back.
        moveMouse(programViewport(), programRow(3));
        EXPECT_EQ(c.header->text(), c.caption);
    }

    fillProgram(4);
    fillHolder(3);
    // The answer must be set before the click, because the question is asked and acted on while
    // click() runs.
    prompts.answerNo();
    moveMouse(panel->programHeader(), QPoint(2, 2));
    panel->programHeader()->click();
    // Comparing the whole list also proves that the question was put exactly once.
    EXPECT_EQ(prompts.texts(), QStringList{ProgramQueue::clearQuestion()});
    EXPECT_EQ(rowTexts(), names(0, 4));
    prompts.answerYes();
    moveMouse(panel->holderHeader(), QPoint(2, 2));
    panel->holderHeader()->click();
    EXPECT_EQ(holder.holderSize(), 0);
    EXPECT_TRUE(panel->holderModel()->row(0).blank());
    // The mouse has not left the header, yet the caption is back to normal once the list is
    // cleared.
    EXPECT_EQ(panel->holderHeader()->text(), QStringLiteral("Holder"));
}

TEST_F(QueuePanelTest, TheMoreMarkerContrastsWithTheBackgroundAsTheHolderScrolls)
{
    struct Case {
        int background;
        QColor marker;
    };
    // A light background calls for a black marker, a dark one for a white marker.
    for (const Case& c : {Case{0xE0E0E0, Qt::black}, Case{0x401010, Qt::white}}) {
        SCOPED_TRACE(c.background);
        settings.panelBackground = c.background;
        // Changing the settings is not enough by itself; the panel is told to take them over.
        panel->applySettings();
        fillHolder(35);
        // The first round leaves the Holder scrolled, so the second has to return to the top
        // before it checks row 0.
        holder.setScrollPosition(0);
        QueueRowsView* rows = panel->holderRows();
        QImage image = rows->viewport()->grab().toImage();
        // A grabbed image is measured in device pixels, row rectangles in logical ones. At a ratio
        // of 2, a row at y 100 with height 20 is found at y 200 with height 40.
        const qreal ratio = image.devicePixelRatio();
        auto area = [&](int row) {
            const QRect r = rows->rowRect(row);
            return QRect(r.topLeft() * ratio, r.size() * ratio);
        };
        EXPECT_FALSE(panel->holderModel()->row(0).marker);
        EXPECT_TRUE(panel->holderModel()->row(28).marker);
        EXPECT_GT(pixelsOf(image, area(28), c.marker), 0);
        EXPECT_EQ(pixelsOf(image, area(27), c.marker), 0); // a dance in its own colour

        // A notch of the wheel down: row 0 turns into the marker, row 1 shows the next entry.
        panel->holderWheel(1);
        // The size of a notch is left open, and the next entry is worked out from the position
        // reached: at position 3, row 1 shows name(4).
        EXPECT_GT(holder.scrollPosition(), 0);
        EXPECT_TRUE(panel->holderModel()->row(0).marker);
        EXPECT_EQ(panel->holderModel()->row(1).text, name(holder.scrollPosition() + 1));
        // The earlier image is a snapshot from before the scroll, so the rows are grabbed again.
        image = rows->viewport()->grab().toImage();
        EXPECT_GT(pixelsOf(image, area(0), c.marker), 0);
    }
}

TEST_F(QueuePanelTest, TheHolderScrollBarShowsOnlyNearTheRowsRightEdge)
{
    // Enough entries that the list can scroll to position 10.
    fillHolder(60);
    QScrollBar* bar = panel->holderScrollBar();
    const QRect row = panel->holderRows()->rowRect(5);
    EXPECT_FALSE(bar->isVisible());
    // Two pixels inside the row's right edge, close enough to bring up the bar; the middle of the
    // same row hides it again further down.
    moveMouse(holderViewport(), QPoint(row.right() - 2, row.center().y()));
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), holder.maxScroll());
    // setValue signals the change before it returns, so the Holder's position can be checked at
    // once.
    bar->setValue(10);
    EXPECT_EQ(holder.scrollPosition(), 10);
    moveMouse(holderViewport(), row.center());
    EXPECT_FALSE(bar->isVisible());
    // Over the Program rows the grey trash can shows; the background hides it.
    moveMouse(programViewport(), programRow(1));
    EXPECT_EQ(panel->trashCan()->look(), TrashCan::Look::Grey);
    panel->resetHover();
    EXPECT_EQ(panel->trashCan()->look(), TrashCan::Look::Hidden);
}

TEST_F(QueuePanelTest, RightClicksMarkRowsAndShiftMarksTheBlock)
{
    fillProgram(8);
    fillHolder(5);
    rightClick(programViewport(), programRow(6));
    // The block runs from the row marked before to this one and works upwards too: 6 and then 2
    // marks rows 2 to 6, while 0, 1 and 7 stay unmarked.
    rightClick(programViewport(), programRow(2), Qt::ShiftModifier);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(panel->programModel()->row(r).marked, r >= 2 && r <= 6) << r;
    // Without Shift, a right click on a marked row takes its mark away.
    rightClick(programViewport(), programRow(4));
    EXPECT_FALSE(program.isMarked(4));

    rightClick(holderViewport(), holderRow(1));
    EXPECT_TRUE(holder.entries()[1].marked);
    EXPECT_TRUE(panel->holderModel()->row(1).marked);
    EXPECT_TRUE(panel->holderModel()->index(1).data(QueueRowsModel::MarkedRole).toBool());
}

TEST_F(QueuePanelTest, ProgramRowsTellWhenTheyEndAndScreenReadersFindTheLists)
{
    fillProgram(3);
    EXPECT_EQ(panel->programModel()->index(1).data(Qt::ToolTipRole).toString(), QStringLiteral("ends 1"));
    // Row 5 is past the three entries, so it has no tooltip, although the callback would have
    // answered "ends 5".
    EXPECT_TRUE(panel->programModel()->index(5).data(Qt::ToolTipRole).toString().isEmpty());

    // Inside this loop `name` is the expected text and hides the fixture's name() function, which
    // is used again after it.
    for (const auto& [widget, name] : {std::pair<QWidget*, QString>{panel->programRows(), QStringLiteral("Program")},
                                       {panel->holderRows(), QStringLiteral("Holder")},
                                       {panel->programHeader(), QStringLiteral("Program")},
                                       {panel->holderHeader(), QStringLiteral("Holder")},
                                       {panel->teachingTarget(), QString::fromLatin1(TeachingTarget::Caption)}}) {
        // Qt keeps the interface and owns it, so it is not deleted here.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), name);
    }
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(panel->programRows());
    QStringList texts;
    for (int i = 0; i < rows->childCount(); ++i)
        texts << rows->child(i)->text(QAccessible::Name);
    // Looks for one row among the children and does not compare the whole list, as a view may have
    // children other than its rows.
    EXPECT_TRUE(texts.contains(name(1))) << texts.join(QLatin1Char('|')).toStdString();

    moveMouse(programViewport(), programRow(2));
    // value() gives an empty string for an index out of range, so the check fails cleanly when
    // nothing was hovered.
    EXPECT_EQ(hovered.value(hovered.size() - 1), name(2));
}

TEST(QueueDropFilterTest, AWidgetOfAnotherPartTakesOnlyTheDropsItHasAnActionFor)
{
    QListView selectorRows;
    QStringListModel model(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    selectorRows.setModel(&model);
    QList<std::pair<QString, DropTarget>> performed;
    // Installed on the view, yet the drops below are sent to its viewport, where an item view
    // receives them. The action only records what it is given.
    QueueDropFilter::install(&selectorRows, DropTarget::SelectorRow, [&](const Drag& drag, DropTarget target) {
        performed.append({drag.text, target});
    });

    const auto fromProgram = listDrag(DragSource::Program, 3, QStringLiteral("D003"));
    EXPECT_TRUE(dropOn(selectorRows.viewport(), QPoint(5, 5), fromProgram.get()));
    const auto fromSelector = selectorDrag(QStringLiteral("D004"), 0, 0);
    // A Selector row dropped on the Selector has no action, so it is already refused on entry and
    // nothing is recorded.
    EXPECT_FALSE(dropOn(selectorRows.viewport(), QPoint(5, 5), fromSelector.get()));
    // Stops the test on a wrong count, before performed[0] could be read from an empty list.
    ASSERT_EQ(performed.size(), 1);
    EXPECT_EQ(performed[0].first, QStringLiteral("D003"));
    EXPECT_EQ(performed[0].second, DropTarget::SelectorRow);
}

} // namespace
