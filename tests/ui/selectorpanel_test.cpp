// Smoke tests of the Selector panel, offscreen: the rows show the found list
// and scroll by wheel, page keys and scroll bar; a row box queues on a left
// press and shows the info window with a snippet on a right press; the
// choices reach the Selector; screen readers can read the rows.

#include "platform/pathmapper.h"
#include "selector/histogrammodel.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "selector/selectorlists.h"
#include "session/session.h"
#include "settings/settings.h"
#include "support/fixedaudiohost.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"
#include "support/settableclock.h"
#include "ui/selector/criteriacontrols.h"
#include "ui/selector/histogramwidget.h"
#include "ui/selector/hoverlinewidget.h"
#include "ui/selector/infobox.h"
#include "ui/selector/infowindow.h"
#include "ui/selector/searchbox.h"
#include "ui/selector/selectorpanel.h"
#include "ui/selector/selectorrowsmodel.h"
#include "ui/selector/selectorrowsview.h"
#include "ui/widgettestapp.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Stands in for the play queue and notes what the panel sends. Dances are kept by display name and
// messages by their text, in one list for the end of the queue and one for the top. Both lists are
// in call order, so "inserted" does not show the order a real queue would have.
class RecordingQueue final : public QueueTarget {
public:
    void appendDance(const DanceRecord& dance) override { appended << dance.DisplayName; }
    void insertDanceAtTop(const DanceRecord& dance) override { inserted << dance.DisplayName; }
    void appendMessage(const QString& entry) override { appended << entry; }
    void insertMessageAtTop(const QString& entry) override { inserted << entry; }
    QStringList appended;
    QStringList inserted;
};

// Pads to two digits, so 3 gives "Dance 03" and the names sort as text in the same order as their
// numbers.
QString nameOf(int i)
{
    return QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0'));
}

// Builds a panel over forty made-up dances with a real Selector and Session, while queue and audio
// engine only record. Tests act through mouse, wheel and key events or the panel's own widgets,
// then read the Selector, the rows model or the recorders.
class SelectorPanelTest : public ::testing::Test {
protected:
    // Many expected numbers follow from this one and the 23 visible rows: the last index is 39,
    // and the last full page starts at 40 - 23 = 17.
    static constexpr int Dances = 40;

    SelectorPanelTest()
    {
        for (int i = 0; i < Dances; ++i) {
            DanceRecord d;
            d.DisplayName = nameOf(i);
            d.Folder = QStringLiteral("\\music");
            d.Filename = QStringLiteral("d%1.mp3").arg(i);
            d.Country = QStringLiteral("Romania");
            // Types run 1, 2, 3, 1 and so on. Type 2 falls on dances 1, 4, up to 37, which makes
            // 13.
            d.Type = static_cast<std::uint8_t>(1 + i % 3);
            // Marks the length as not known; the hover line shows it as "<Unknown>".
            d.Duration = -1;
            session.dances().append(d);
        }
        // A few dances stand out so that one row each can prove a look: video, bold and struck
        // through.
        session.dances()[3].VideoFile = QStringLiteral("d3.mp4");
        session.dances()[4].Preferred = 1;
        session.dances()[5].CrossedOut = true;
        // Differs from the 200 seconds the engine reports for the same dance, so a test can tell a
        // stored length from a measured one.
        session.dances()[2].Duration = 185.4;

        settings = Settings::setupInitialValues();
        // Captions count from 0 and types from 1, so caption 0 belongs to type 1.
        settings.setTypeCaption(DatabaseId::International, 0, QStringLiteral("Line"));
        settings.setTypeCaption(DatabaseId::International, 1, QStringLiteral("Circle"));
        settings.setTypeCaption(DatabaseId::International, 2, QStringLiteral("Couple"));
        settings.setTypeCaption(DatabaseId::International, 3, QString()); // hidden option
        settings.setDuplicateWarning(DatabaseId::International, false);
        // The wheel step is kept as text; here one notch moves ten dances.
        settings.mouseWheelText = QStringLiteral("10");
        settings.doPathTooltips = true;

        // Registered under the path the dance ends up with: folder "\music" and file "d2.mp3"
        // become "/music/d2.mp3".
        engine.setDuration(QStringLiteral("/music/d2.mp3"), 200);
        // Built after the dances and settings are filled in, so the panel starts with the captions
        // set above.
        panel = std::make_unique<SelectorPanel>(
            SelectorPanel::Services{selector, session, settings, engine, paths, queue, histograms});
        panel->resize(1100, 760);
        panel->show();
        selector.setYearBounds(1950, 2025);
        // Runs the filter, which gives the rows their first found list.
        selector.ApplySelection();
    }

    // Counts rows on screen, not dances: with top at 10, row 0 reads "Dance 10".
    QString rowText(int row) const { return panel->rowsModel()->index(row).data().toString(); }

    // Sends a press or a release, depending on the type given. The event goes to the viewport,
    // because that is where an item view receives its mouse input.
    void press(QEvent::Type type, Qt::MouseButton button, const QPoint& at)
    {
        QWidget* viewport = panel->rowsView()->viewport();
        // The buttons still held after the event: none once the button is released, the pressed
        // one otherwise.
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QPoint boxCentre(int row) const { return panel->rowsView()->boxRectOf(row).center(); }
    // The middle of the whole row, which lies on the name and away from the row's box.
    QPoint textPoint(int row) const
    {
        const QRect rect = panel->rowsView()->visualRect(panel->rowsModel()->index(row));
        return QPoint(rect.center().x(), rect.center().y());
    }
    // Qt counts the wheel in eighths of a degree, so 120 is one notch of an ordinary mouse, and a
    // negative angle turns it towards the user.
    void wheel(int angle)
    {
        QWidget* viewport = panel->rowsView()->viewport();
        const QPointF at(viewport->rect().center());
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    // Order matters here: selector and histograms take the session's dances, engine takes host,
    // and the panel, which uses nearly all of them, comes last so that it is destroyed first.
    Session session;
    SettableClock clock;
    RecordingQueue queue;
    Selector selector{session.dances(), clock, queue};
    Settings settings;
    FixedAudioHost host;
    ScriptedAudioEngine engine{&host};
    PathMapper paths;
    HistogramModel histograms{session.dances()};
    std::unique_ptr<SelectorPanel> panel;
};

TEST_F(SelectorPanelTest, RowsShowTheFoundListWithTheirLookAndAreReadable)
{
    EXPECT_EQ(panel->foundCountLabel()->text(), QStringLiteral("40"));
    // The view has 23 rows, and with nothing filtered out each row shows the dance of the same
    // number.
    for (int row = 0; row < 23; ++row)
        EXPECT_EQ(rowText(row), nameOf(row));
    const SelectorRowsModel* model = panel->rowsModel();
    EXPECT_TRUE(model->index(3).data(SelectorRowsModel::VideoRole).toBool());
    EXPECT_FALSE(model->index(2).data(SelectorRowsModel::VideoRole).toBool());
    EXPECT_TRUE(model->index(4).data(SelectorRowsModel::BoldRole).toBool());
    EXPECT_EQ(model->index(0).data(Qt::ToolTipRole).toString(), QStringLiteral("\\music"));
    // Type 1's colour of the Setup's initial values: red.
    EXPECT_EQ(model->index(0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));

    // Crossed out, struck through only while "Duplicate Warning" is on.
    EXPECT_FALSE(model->index(5).data(SelectorRowsModel::StruckRole).toBool());
    // The setting is changed directly in the Settings object, so the panel is told to read its
    // rows again.
    settings.setDuplicateWarning(DatabaseId::International, true);
    panel->refreshRows();
    EXPECT_TRUE(model->index(5).data(SelectorRowsModel::StruckRole).toBool());

    // A screen reader reads each row's name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(panel->rowsView());
    ASSERT_NE(list, nullptr);
    QStringList spoken;
    // Gathers the names of all children first, so the checks do not depend on where a row sits
    // among them.
    for (int i = 0; i < list->childCount(); ++i)
        spoken << list->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(spoken.contains(nameOf(0)));
    EXPECT_TRUE(spoken.contains(nameOf(22)));
}

TEST_F(SelectorPanelTest, ScrollsByWheelPageKeysAndScrollBar)
{
    QScrollBar* bar = panel->scrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The range ends at the last dance and not at the last full page, so any dance can be brought
    // to the top row.
    EXPECT_EQ(bar->maximum(), 39);

    wheel(-120); // one notch towards the user: 10 down
    EXPECT_EQ(selector.top(), 10);
    EXPECT_EQ(rowText(0), nameOf(10));
    wheel(-60);
    wheel(-60); // two half notches make one
    EXPECT_EQ(selector.top(), 20);
    wheel(-120);
    EXPECT_EQ(selector.top(), 30);
    // A step of ten from 30 would give 40, one past the last index, 39.
    wheel(-120); // near the end: step 1
    EXPECT_EQ(selector.top(), 31);
    // Going back up uses the full step again: 31 - 10 = 21.
    wheel(120);
    EXPECT_EQ(selector.top(), 21);
    EXPECT_EQ(bar->value(), 21);

    // A page up from 21 would pass the start, so it stops at 0.
    panel->pageUp();
    EXPECT_EQ(selector.top(), 0);
    // A full page of 23 would leave only 17 dances on screen, so it stops where the last row holds
    // the last dance.
    panel->pageDown();
    EXPECT_EQ(selector.top(), 17); // the last 23 dances fill the rows
    EXPECT_EQ(rowText(22), nameOf(39));

    bar->setValue(39); // the last dance on top, 22 blank rows under it
    EXPECT_EQ(selector.top(), 39);
    EXPECT_EQ(rowText(0), nameOf(39));
    EXPECT_TRUE(panel->rowsModel()->index(1).data(SelectorRowsModel::BlankRole).toBool());
}

TEST_F(SelectorPanelTest, TwentyThreeFoundShowNoScrollBar)
{
    // Exactly as many dances as rows. The filter has to run again afterwards, because the found
    // list was made from forty.
    session.dances().records().resize(23);
    selector.ApplySelection();
    EXPECT_EQ(selector.foundCount(), 23);
    EXPECT_FALSE(panel->scrollBar()->isVisible());
    // With everything on screen, neither the wheel nor a page key may move the list.
    wheel(-120);
    panel->pageDown();
    EXPECT_EQ(selector.top(), 0);
}

TEST_F(SelectorPanelTest, RowBoxQueuesOnLeftAndShowsInfoWithASnippetOnRight)
{
    press(QEvent::MouseButtonPress, Qt::LeftButton, boxCentre(1));
    press(QEvent::MouseButtonRelease, Qt::LeftButton, boxCentre(1));
    EXPECT_EQ(queue.appended, QStringList{nameOf(1)});

    // Only the press is sent for now: the info window and the snippet last as long as the button
    // is held.
    press(QEvent::MouseButtonPress, Qt::RightButton, boxCentre(2));
    EXPECT_TRUE(panel->rowsModel()->index(2).data(SelectorRowsModel::BoxPressedRole).toBool());
    // Dance 2 has type 1 + 2 % 3 = 3, hence "Couple". Its length reads 3:20 from the measured 200
    // seconds; the stored 185.4 would have given 3:05.
    InfoWindow* info = panel->infoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    // The length the snippet measured replaces the stored one.
    EXPECT_EQ(info->text(), QStringLiteral("Dance:\tDance 02\r\nFrom:\t\tRomania\r\nLength:\t\t3:20\r\n"
                                           "Type:\t\tCouple\r\nLast Played:\t1/1/1900"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(info->box())->text(QAccessible::Name), info->text());
    // The measured length is also written back to the session's record.
    EXPECT_DOUBLE_EQ(session.dances()[2].Duration, 200);
    EXPECT_TRUE(engine.calls().contains(QStringLiteral("load(/music/d2.mp3)")));
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);

    // Cleared so that the next check can compare the complete list of calls the release makes.
    engine.clearCalls();
    press(QEvent::MouseButtonRelease, Qt::RightButton, boxCentre(2));
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(engine.calls(), QStringList{QStringLiteral("stopAndReloadAtMarker()")});
    EXPECT_FALSE(panel->rowsModel()->index(2).data(SelectorRowsModel::BoxPressedRole).toBool());

    // Blank rows do nothing.
    selector.setTop(39);
    // With the last dance on top, row 5 would be dance 44, which does not exist.
    press(QEvent::MouseButtonPress, Qt::LeftButton, boxCentre(5));
    // Still the one entry from the left press at the start.
    EXPECT_EQ(queue.appended.size(), 1);
}

TEST_F(SelectorPanelTest, RightClickOnARowAsksToEditItAndHoverFillsTheLine)
{
    QList<int> edited;
    QObject::connect(panel.get(), &SelectorPanel::editDanceRequested, [&](int position) { edited << position; });
    selector.setTop(10);
    press(QEvent::MouseButtonPress, Qt::RightButton, textPoint(2));
    press(QEvent::MouseButtonRelease, Qt::RightButton, textPoint(2));
    // Top 10 plus row 2: the signal carries the position in the list, not the row on screen.
    EXPECT_EQ(edited, QList<int>{12});

    // Row 0 is now dance 10, one of those without a known length.
    const QPoint over = textPoint(0);
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(panel->rowsView()->viewport()->mapToGlobal(over)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel->rowsView()->viewport(), &move);
    // A reference to the widget's own line, read after the move event has been handled.
    const PanelHoverLine& line = panel->hoverLine()->line();
    EXPECT_TRUE(line.fieldsShown);
    EXPECT_EQ(line.placeCaption, QStringLiteral("From:"));
    EXPECT_EQ(line.place, QStringLiteral("Romania"));
    EXPECT_EQ(line.length, QStringLiteral("<Unknown>"));
}

TEST_F(SelectorPanelTest, ChoicesReachTheSelectorWithTheDatabaseCaptions)
{
    CriteriaControls* criteria = panel->criteria();
    EXPECT_EQ(criteria->typeOption(1)->text(), QStringLiteral("Line"));
    // Type 4 has an empty caption, which hides both its option and its colour swatch.
    EXPECT_FALSE(criteria->typeOption(4)->isVisible());
    EXPECT_FALSE(criteria->typeSwatch(4)->isVisible());
    EXPECT_TRUE(criteria->typeSwatch(1)->isVisible());
    // Red takes white text, yellow black.
    EXPECT_EQ(criteria->typeOption(1)->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(criteria->typeOption(3)->palette().color(QPalette::WindowText), QColor(Qt::black));

    // Leaves the 13 dances of type 2, the first of which is dance 1.
    criteria->typeOption(2)->click();
    EXPECT_EQ(selector.criteria().type, 2);
    EXPECT_EQ(panel->foundCountLabel()->text(), QStringLiteral("13"));
    EXPECT_EQ(rowText(0), nameOf(1));
    // Adds to the type choice instead of replacing it. Dance 4 is the preferred one and has type 1
    // + 4 % 3 = 2, so it alone passes both.
    criteria->preferredBox()->click();
    EXPECT_TRUE(selector.criteria().preferredOnly);
    EXPECT_EQ(selector.foundCount(), 1);
    EXPECT_EQ(rowText(0), nameOf(4));
    EXPECT_TRUE(panel->rowsModel()->index(1).data(SelectorRowsModel::BlankRole).toBool());

    // One click takes back both choices, in the Selector and in the controls, and all forty dances
    // return.
    criteria->superClearButton()->click();
    EXPECT_EQ(selector.criteria().type, 0);
    EXPECT_FALSE(criteria->preferredBox()->isChecked());
    EXPECT_TRUE(criteria->typeOption(0)->isChecked());
    EXPECT_EQ(selector.foundCount(), Dances);

    // The histogram boxes: one always stays ticked.
    QCheckBox* queueBox = panel->histogramWidget()->queueBox();
    QCheckBox* playedBox = panel->histogramWidget()->playedBox();
    EXPECT_TRUE(queueBox->isChecked());
    // Unticking this box must leave the other one ticked.
    queueBox->click();
    EXPECT_FALSE(queueBox->isChecked());
    EXPECT_TRUE(playedBox->isChecked());
}

TEST_F(SelectorPanelTest, SearchBoxTypesOverItsSelectionAndQueuesOnEnter)
{
    SearchBox* box = panel->searchBox();
    // Box and Selector start with the same text, so the later checks show what typing alone
    // changes.
    box->setText(QStringLiteral("zz"));
    selector.setSearchText(QStringLiteral("zz"));
    box->selectAll();
    // Sends the key press directly to the box, so the window need not be active. The text argument
    // is what gets typed; the key code alone would insert nothing.
    auto type = [box](int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(box, &event);
    };
    // The typed character replaces the selected text, and the next one follows it.
    type(Qt::Key_D, QStringLiteral("D"));
    EXPECT_EQ(box->text(), QStringLiteral("D"));
    EXPECT_FALSE(box->hasSelectedText());
    type(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(box->text(), QStringLiteral("Da"));
    // Each typed character is passed on to the Selector, not just shown in the box.
    EXPECT_EQ(selector.searchText(), QStringLiteral("Da"));

    type(Qt::Key_Return, QStringLiteral("\r"));
    type(Qt::Key_Return, QStringLiteral("\r"));
    type(Qt::Key_Return, QStringLiteral("\r")); // the same dance at most twice in a row
    // Shift+Enter is held to the same limit as Enter: two entries of this dance are already in, so
    // nothing is put at the top either.
    type(Qt::Key_Return, QStringLiteral("\r"), Qt::ShiftModifier);
    EXPECT_EQ(queue.appended, (QStringList{nameOf(0), nameOf(0)}));
    EXPECT_TRUE(queue.inserted.isEmpty());
    // Escape does not empty the search box.
    type(Qt::Key_Escape, QString());
    EXPECT_EQ(box->text(), QStringLiteral("Da"));
}

// Keys typed into the Country list, as a user types them: each picks its
// entry and runs the filter while the keyboard stays with the list, the
// blank reaches the regions, and Tab leaves for the search box.
TEST_F(SelectorPanelTest, TypeAheadCyclesInTheListAndLeavesForTheSearchBox)
{
    // The leading blank belongs to the entry's text and is what lets the space key find it.
    const QString balkans = QStringLiteral(" Balkans (Bulgaria, Serbia)");
    const QStringList countries = {QStringLiteral("Serbia"), QStringLiteral("Slovakia"), QStringLiteral("Slovenia"),
                                   QStringLiteral("Bulgaria"), QStringLiteral("Romania")};
    // Five countries in turn over forty dances give each of them eight. The region covers Serbia
    // and Bulgaria, so it finds 16.
    for (int i = 0; i < Dances; ++i)
        session.dances()[i].Country = countries[i % countries.size()];
    // The list entries and the records have both changed, so the filter is run once more before
    // any key is typed.
    selector.setLists(SelectorLists::countryEntries(countries, {balkans}), SelectorLists::choreographerEntries({}));
    selector.ApplySelection();

    panel->activateWindow();
    // Focus checks mean nothing in an inactive window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    QComboBox* list = panel->criteria()->countryList();
    list->setFocus(Qt::TabFocusReason);
    // The keyboard may be with the list itself or with the edit field inside it; either counts as
    // being in the list.
    ASSERT_TRUE(list->hasFocus() || list->lineEdit()->hasFocus());
    // Each key goes where the keyboard is, as a typed one does.
    const auto press = [](Qt::Key key) {
        // Looks up the focused widget for every key, so if the focus slipped away the key would go
        // there and the step would fail.
        QTest::keyClick(QApplication::focusWidget(), key);
    };
    // A key, the country the Selector must then have, and the number of dances that country finds.
    struct Step {
        Qt::Key key;
        const char* country;
        int found;
    };
    // Each step starts from the entry the previous one picked, so the order is part of the test.
    // The fourth S wraps round from Slovenia to Serbia, the second space goes from "  ALL" to the
    // region, and Down then Up crosses from the region to the first country and back.
    const Step steps[] = {
        {Qt::Key_S, "Serbia", 8},
        {Qt::Key_S, "Slovakia", 8},
        {Qt::Key_S, "Slovenia", 8},
        {Qt::Key_S, "Serbia", 8},
        {Qt::Key_B, "Bulgaria", 8},
        {Qt::Key_Space, "  ALL", Dances},
        {Qt::Key_Space, " Balkans (Bulgaria, Serbia)", 16},
        {Qt::Key_Down, "Bulgaria", 8},
        {Qt::Key_Up, " Balkans (Bulgaria, Serbia)", 16},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.country);
        press(step.key);
        EXPECT_EQ(selector.criteria().country, QString::fromLatin1(step.country));
        EXPECT_EQ(selector.foundCount(), step.found);
        // Typing must not hand the keyboard to another window, such as a drop-down list.
        EXPECT_EQ(QApplication::focusWidget()->window(), panel.get());
        EXPECT_NE(QApplication::focusWidget(), panel->searchBox()) << "the keyboard left the list";
    }

    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), panel->searchBox());
    // Leaving with Tab keeps the choice made by the last step.
    EXPECT_EQ(selector.criteria().country, balkans);
}

} // namespace
