// The whole player's main window on the demo evening: what the mouse over a
// Selector row shows in the hover line, what the window hands a screen
// reader, whatever the size of the dance table, and a region defined in the
// country hierarchy, from Options to the settings file.

#include "app/playerapp.h"
#include "database/databaseline.h"
#include "lifecycle/demodata.h"
#include "lifecycle/demosettings.h"
#include "platform/textfile.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"
#include "ui/mainwindow.h"
#include "ui/selector/criteriacontrols.h"
#include "ui/selector/hoverlinewidget.h"
#include "ui/selector/selectorpanel.h"
#include "ui/selector/selectorrowsview.h"
#include "ui/settings/chooserwindow.h"
#include "ui/settings/countryhierarchywindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds the one QApplication that the tests in this executable share. GoogleTest takes ownership
// of the registered environment, sets it up before the first test and tears it down after the
// last.
class OffscreenApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Set before any player exists, so that SDL finds its dummy driver and needs no sound
        // device.
        qputenv("SDL_AUDIODRIVER", "dummy");
        // QApplication keeps references to argc and argv, so they must outlive this method; hence
        // static.
        static int argc = 1;
        static char name[] = "quorva_selectorwindow_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    // Destroys the application here, while the program still runs, rather than during static
    // destruction.
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
::testing::Environment* const offscreenApp = ::testing::AddGlobalTestEnvironment(new OffscreenApp);

// A chooser that exists but is hidden does not count, so this turns false as soon as the window
// closes.
bool chooserShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (qobject_cast<ChooserWindow*>(window) && window->isVisible())
            return true;
    }
    return false;
}

// Every node a screen reader's search through the window visits: hidden
// controls included, as a search for a menu item goes.
int accessibleNodes(QAccessibleInterface* node, int depth = 0)
{
    // A missing child counts as nothing, and the depth limit ends the walk should the tree ever
    // lead back into itself.
    if (!node || depth > 64)
        return 0;
    // The node itself plus its subtrees: a window with two childless controls counts 3.
    int count = 1;
    const int children = node->childCount();
    for (int i = 0; i < children; ++i)
        count += accessibleNodes(node->child(i), depth + 1);
    return count;
}

// The demo with `extra` more dances (named after every demo dance, so the
// Selector's first rows stay the demo's), resumed without the chooser.
class SelectorWindowTest : public ::testing::Test {
protected:
    // Works on the files before a player starts: the demo and its settings first, then the extra
    // dances added to the database, and last the temp.txt that makes the player resume an evening.
    static void prepare(const TempProgramDir& dir, int extra)
    {
        QString error;
        ASSERT_TRUE(DemoData::create(dir.path(), &error, DemoData::Length::Short)) << error.toStdString();
        ASSERT_TRUE(DemoSettings::write(dir.path()));
        const QString database = dir.filePath(QStringLiteral("dance_data_int.txt"));
        TextFile::ReadResult read = TextFile::readLines(database);
        ASSERT_TRUE(read.ok);
        ASSERT_FALSE(read.lines.isEmpty());
        DanceRecord model;
        // The first demo dance serves as the pattern, so the added lines carry valid values in
        // every field and differ from it in the name alone.
        ASSERT_TRUE(DatabaseLine::parse(read.lines.constFirst(), model));
        for (int i = 0; i < extra; ++i) {
            DanceRecord more = model;
            // Padding to five digits keeps the names distinct and in numeric order: 7 becomes "Zz
            // Dance 00007". The added lines follow the demo's own in the file.
            more.DisplayName = QStringLiteral("Zz Dance %1").arg(i, 5, 10, QLatin1Char('0'));
            read.lines << DatabaseLine::format(more);
        }
        ASSERT_TRUE(TextFile::writeLinesAtomic(database, read.lines));
        dir.writeLines(QStringLiteral("temp.txt"),
                       {QStringLiteral("Miriam"), QStringLiteral("international"), QStringLiteral("20:15:03")});
    }

    // Runs the player until its evening is resumed, calls `look` with the
    // main window, and ends the player normally.
    static void withPlayer(const TempProgramDir& dir, const std::function<void(MainWindow*, SelectorPanel*)>& look)
    {
        PlayerApp player{ProgramDirectory(dir.path())};
        MainWindow* main = player.mainWindow();
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        bool looked = false;
        poll.setInterval(20);
        // The lambda captures locals by reference; that holds because exec() below returns before
        // they go out of scope.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Looked up again on each tick, since the panel may not exist at the first ones.
            auto* panel = main->findChild<SelectorPanel*>();
            // A visible window is not enough: the second Selector row must have text, which shows
            // that the dances have arrived.
            const bool ready = main->isVisible() && !chooserShown() && panel &&
                               !panel->rowsView()->model()->index(1, 0).data().toString().isEmpty();
            // After 30 s the code goes on without being ready: look is skipped, the player is told
            // to exit, and the check on looked at the end fails instead of the test hanging.
            if (!ready && waited.elapsed() < 30000)
                return;
            // Stopped before look runs, because look may process events and a further tick would
            // then start it a second time.
            poll.stop();
            if (ready) {
                looked = true;
                look(main, panel);
            }
            // Reached even when a fatal assertion in look fails, as that returns from the lambda
            // alone; without this exec() would not end.
            main->exitAction()->trigger();
        });
        poll.start();
        EXPECT_EQ(player.exec(), 0);
        EXPECT_TRUE(looked) << "the evening did not resume within 30 s";
    }
};

// A field of the hover line shows its whole text in the room it has; a free
// text (choreographer, place, comment) may end in an ellipsis instead.
void expectReadable(const QLabel* label, const QString& text, bool freeText)
{
    SCOPED_TRACE(label->objectName().toStdString() + ": " + text.toStdString());
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
        << "cut to " << label->width() << " px";
    const QString shown = label->text();
    // Takes off the ellipsis and asks whether the rest begins the full text: "Kno…" passes for
    // "Knoll", but "Kna…" does not.
    const bool elided = freeText && shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1));
    EXPECT_TRUE(shown == text || elided) << "shows " << shown.toStdString();
    // The tool tip carries the full text even where the label had to shorten it.
    EXPECT_EQ(label->toolTip(), text);
}

TEST_F(SelectorWindowTest, TheMouseOverASelectorRowShowsItsDanceInTheHoverLine)
{
    const TempProgramDir dir;
    prepare(dir, 0);
    withPlayer(dir, [](MainWindow* main, SelectorPanel* panel) {
        // Row positions and pointer moves are dependable once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        SelectorRowsView* rows = panel->rowsView();
        const HoverLineWidget* hover = panel->hoverLine();
        const auto field = [hover](const char* name) {
            const auto* label = hover->findChild<QLabel*>(QString::fromLatin1(name));
            EXPECT_NE(label, nullptr) << name;
            return label;
        };
        // The pointer comes from the background onto the rows, as a hand moves it.
        QTest::mouseMove(main, main->rect().center());
        for (int r = 0; r < 8; ++r) {
            const QModelIndex row = rows->model()->index(r, 0);
            SCOPED_TRACE(row.data().toString().toStdString());
            // visualRect answers in viewport coordinates, so the move has to go to the viewport
            // and not to the view.
            QTest::mouseMove(rows->viewport(), rows->visualRect(row).center());
            // Lets pending events run, so the hover line is read after the move has been handled.
            QCoreApplication::processEvents();

            const PanelHoverLine& line = hover->line();
            ASSERT_TRUE(line.fieldsShown);
            EXPECT_FALSE(line.place.isEmpty()) << "the demo's dances all have a country";
            expectReadable(field("hoverEnergy"), line.energy, false);
            expectReadable(field("hoverComplexity"), line.complexity, false);
            expectReadable(field("hoverChoreographer"), line.choreographer, true);
            expectReadable(field("hoverPlaceCaption"), line.placeCaption, false);
            expectReadable(field("hoverPlace"), line.place, true);
            expectReadable(field("hoverLength"), line.length, false);
            // A dance without a shown comment has no comment label to measure.
            if (line.commentShown())
                expectReadable(field("hoverComment"), line.comment, true);
        }
    });
}

TEST_F(SelectorWindowTest, ARegionDefinedInTheHierarchySelectsItsCountriesAndIsKeptAtExit)
{
    // The exact text, with its leading space and the comma before the bracket. The country list
    // and the settings file are both compared with it.
    const QString balkans = QStringLiteral(" Balkans (Bulgaria, Serbia, )");
    const TempProgramDir dir;
    prepare(dir, 0);
    withPlayer(dir, [&](MainWindow* main, SelectorPanel* panel) {
        QAction* command = main->countryHierarchyAction();
        EXPECT_TRUE(command->isEnabled());
        EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        command->trigger();
        CountryHierarchyWindow* window = main->findChild<CountryHierarchyWindow*>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());

        QTest::mouseClick(window->regionBox(0), Qt::LeftButton);
        QTest::keyClicks(window->regionBox(0), QStringLiteral("Balkans"));
        // QComboBox emits activated for a user's choice and not when code sets the index, so the
        // test sends the signal itself.
        for (const char* country : {"Bulgaria", "Serbia"})
            Q_EMIT window->dropDown()->activated(window->dropDown()->findText(QString::fromLatin1(country)));
        QTest::mouseClick(window->saveButton(), Qt::LeftButton);
        EXPECT_TRUE(window->isVisible());

        QComboBox* countries = panel->criteria()->countryList();
        // Saving a region adds it to the list but leaves the current choice alone.
        EXPECT_EQ(countries->currentText(), QStringLiteral("  ALL"));
        const int region = countries->findText(balkans);
        // findText gives -1 for a missing entry, so this covers both presence and place; it is
        // fatal because the index is used next.
        ASSERT_EQ(region, 1) << "after \"  ALL\", before the countries";
        Q_EMIT countries->activated(region);
        QStringList shown;
        // Goes through the 23 rows the Selector shows and skips the blank ones below the last
        // dance.
        for (int r = 0; r < 23; ++r) {
            const QString name = panel->rowsView()->model()->index(r, 0).data().toString();
            if (!name.isEmpty())
                shown << name;
        }
        EXPECT_EQ(shown, QStringList({"Ajde Jano", "Daichovo Horo", "Pravo Horo", "Rachenitsa"}));

        auto* allCountries = panel->criteria()->findChild<QRadioButton*>(QStringLiteral("allCountries"));
        ASSERT_NE(allCountries, nullptr);
        QTest::mouseClick(allCountries, Qt::LeftButton);
        // Going back to all countries also closes the hierarchy window, which saving had left
        // open.
        EXPECT_FALSE(window->isVisible());
    });
    // The run-time update at exit writes the running regions.
    const TextFile::ReadResult ini = TextFile::readLines(dir.filePath(QStringLiteral("quorva_player.ini")));
    ASSERT_TRUE(ini.ok);
    // Fatal, as the next line indexes the list; index 36 is the 37th line of the file.
    ASSERT_EQ(ini.lines.size(), 52);
    EXPECT_EQ(ini.lines[36], balkans);
}

TEST_F(SelectorWindowTest, AScreenReaderSeesAsMuchOfTheWindowWhateverTheSizeOfTheTable)
{
    int small = 0;
    int rowsShown = 0;
    const TempProgramDir smallHome;
    prepare(smallHome, 10);
    withPlayer(smallHome, [&](MainWindow* main, SelectorPanel* panel) {
        // Counted while the player runs, since the window and its accessible tree are gone once
        // withPlayer returns.
        small = accessibleNodes(QAccessible::queryAccessibleInterface(main));
        rowsShown = QAccessible::queryAccessibleInterface(panel->rowsView())->childCount();
    });
    int large = 0;
    const TempProgramDir largeHome;
    // 3000 added dances against 10: a view that exposed its whole table would give thousands more
    // nodes here.
    prepare(largeHome, 3000);
    withPlayer(largeHome, [&](MainWindow* main, SelectorPanel*) {
        large = accessibleNodes(QAccessible::queryAccessibleInterface(main));
    });
    // Guards the comparison below: without an accessible interface both counts would be 0 and
    // would agree.
    EXPECT_GT(small, 100);
    EXPECT_EQ(large, small) << "the window exposes more with a larger table";
    EXPECT_EQ(rowsShown, 23) << "the Selector exposes the rows it shows";
}

} // namespace
