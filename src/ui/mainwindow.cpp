/*
 * Builds the main window with its header, dance list, queue area and menus, and routes keys and
 * close requests to callbacks. The work behind the File, Options, Utilities and Add Dances
 * commands comes in through FileCommands. The constructor puts in plain built-in panels, which
 * setSelectorPanel and setQueuePanel later replace, while setPlayerPanel adds a row under the
 * header. An application-wide event filter sees keys before the focused widget does, offers them
 * to the player handler and keeps text boxes from taking certain menu keys. Leaving goes through
 * closeEvent, where m_closing marks a close already agreed to.
 */
#include "ui/mainwindow.h"

#include "database/dancetable.h"
#include "ui/accessiblename.h"
#include "ui/dancelistmodel.h"
#include "ui/helpwindow.h"
#include "ui/hintlistview.h"
#include "ui/noticeframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Multiplies the point size, so a 10 point base with factor 1.7 gives 17 points; the base must be
// sized in points, as a pixel-sized font reports -1. The weight is set even when bold is false,
// which stops a label or list inside a bold captioned box from inheriting the bold.
QFont scaledFont(const QFont& base, double factor, bool bold = false)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

QGroupBox* captionedBox(const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    Accessible::name(box, caption);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    return box;
}

// A list inside a captioned box keeps the box's normal-weight font.
QListView* listIn(QGroupBox* box, const QString& caption, const QFont& font, const QString& hint)
{
    auto* list = new HintListView(hint, box);
    Accessible::name(list, caption);
    list->setFont(font);
    list->setAlternatingRowColors(true);
    list->setUniformItemSizes(true);
    list->setSpacing(1);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

} // namespace

// The table is held by reference and must outlive the window. The header is built before the
// menus, so its buttons look up m_help and m_exit when used, not when connected. updateDanceCount
// needs the label made by buildDancePanel and so comes after it.
MainWindow::MainWindow(const DanceTable& table, Notices& notices, FileCommands commands, QWidget* parent)
    : QMainWindow(parent)
    , m_table(table)
    , m_commands(std::move(commands))
    , m_model(new DanceListModel(table, this))
{
    // The accessible name follows the title, which names the programmer and the database.
    setWindowTitle(QStringLiteral("QuorvaPlayer"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(10, 8, 10, 6);
    layout->setSpacing(8);
    layout->addWidget(buildHeader());

    // Row 0 is the header and row 1 the split, until setPlayerPanel inserts its panel at row 1.
    m_centralLayout = layout;
    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setChildrenCollapsible(false);
    split->addWidget(buildDancePanel());
    // The right column: the player panel (once set) above the Program and Holder.
    m_rightColumn = new QWidget(split);
    m_rightLayout = new QVBoxLayout(m_rightColumn);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout->setSpacing(4);
    m_queueArea = buildQueuePanel();
    m_rightLayout->addWidget(m_queueArea, 1);
    split->addWidget(m_rightColumn);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    m_split = split;

    setCentralWidget(central);
    // Floats over the panels rather than taking a place in the layout.
    m_noticeFrame = new NoticeFrame(notices, central);

    buildMenus();
    updateDanceCount();

    // Fits a 1366x768 screen with room for the desktop's panels.
    QSize size(1280, 800);
    // Leaves a 5% margin: where 1366x768 is free, 95% is 1298x730, and the window opens at
    // 1280x730. A desktop panel lowers the free height further.
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
    setMinimumSize(760, 480);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildHeader()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("nowPlaying"));
    header->setFrameShape(QFrame::StyledPanel);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    palette.setColor(QPalette::WindowText, QColor(0xf4, 0xf1, 0xe8));
    header->setPalette(palette);

    auto* title = new QLabel(QStringLiteral("Nothing playing"), header);
    m_headerTitle = title;
    m_header = header;
    title->setObjectName(QStringLiteral("nowPlayingTitle"));
    title->setFont(scaledFont(font(), 1.7, true));
    m_databaseCaption = new QLabel(header);
    m_databaseCaption->setObjectName(QStringLiteral("databaseCaption"));
    m_databaseCaption->setFont(scaledFont(font(), 1.05));

    m_programmerLabel = new QLabel(header);
    m_programmerLabel->setObjectName(QStringLiteral("programmerLabel"));
    m_programmerLabel->setFont(scaledFont(font(), 1.15, true));
    m_programmerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Held down, the "?" shows the quick help; let go, it hides again.
    auto* help = new QPushButton(QStringLiteral("?"), header);
    help->setObjectName(QStringLiteral("helpButton"));
    Accessible::name(help, QStringLiteral("Quick Help"));
    help->setToolTip(QStringLiteral("Hold down for quick help"));
    help->setFont(scaledFont(font(), 1.3, true));
    help->setFixedSize(help->sizeHint().height() + 8, help->sizeHint().height() + 8);
    // Neither header button takes the focus, so a click leaves it where it was. eventFilter
    // depends on the focus widget when it decides whose key press counts.
    help->setFocusPolicy(Qt::NoFocus);
    connect(help, &QPushButton::pressed, this, [this] {
        m_help->placeBeside(this);
        m_help->show();
        m_help->raise();
    });
    connect(help, &QPushButton::released, this, [this] { m_help->hide(); });

    // The same request as File > Exit, with its question.
    auto* exit = new QPushButton(QStringLiteral("&Exit"), header);
    exit->setObjectName(QStringLiteral("exitButton"));
    exit->setFocusPolicy(Qt::NoFocus);
    connect(exit, &QPushButton::clicked, this, [this] {
        if (m_exit)
            m_exit->trigger();
    });

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(title);
    text->addWidget(m_databaseCaption);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addLayout(text, 1);
    layout->addWidget(m_programmerLabel);
    layout->addSpacing(12);
    layout->addWidget(help, 0, Qt::AlignVCenter);
    layout->addWidget(exit, 0, Qt::AlignVCenter);
    return header;
}

// The list and the count label last until setSelectorPanel deletes them; the box itself stays and
// takes the new panel.
QWidget* MainWindow::buildDancePanel()
{
    const QString caption = QStringLiteral("Selector");
    QGroupBox* box = captionedBox(caption, this);
    box->setObjectName(QStringLiteral("selectorBox"));
    m_selectorBox = box;
    const QFont listFont = scaledFont(font(), 1.25);

    m_danceList = listIn(box, QStringLiteral("Dances"), listFont, QStringLiteral("No dances in this database"));
    m_danceList->setObjectName(QStringLiteral("danceList"));
    m_danceList->setModel(m_model);
    m_danceList->setSelectionMode(QAbstractItemView::SingleSelection);

    m_danceCount = new QLabel(box);
    m_danceCount->setObjectName(QStringLiteral("danceCount"));
    m_danceCount->setFont(scaledFont(font(), 1.0));

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_danceList, 1);
    layout->addWidget(m_danceCount);
    box->setMinimumWidth(320);
    return box;
}

// Builds the Program and Holder boxes in one loop, with object names made from the captions:
// "Program" gives programBox and programList. No model is set on either list, and setQueuePanel
// replaces the whole splitter.
QWidget* MainWindow::buildQueuePanel()
{
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    const QFont listFont = scaledFont(font(), 1.25);
    const QString captions[] = {QStringLiteral("Program"), QStringLiteral("Holder")};
    const QString hints[] = {QStringLiteral("The Program is empty"), QStringLiteral("The Holder is empty")};
    for (int i = 0; i < 2; ++i) {
        const QString& caption = captions[i];
        QGroupBox* box = captionedBox(caption, split);
        box->setObjectName(caption.toLower() + QStringLiteral("Box"));
        QListView* list = listIn(box, caption, listFont, hints[i]);
        list->setObjectName(caption.toLower() + QStringLiteral("List"));
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(list);
        split->addWidget(box);
    }
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setMinimumWidth(320);
    return split;
}

// Adds one menu entry and ties it to its callback. An empty callback leaves the entry visible but
// disabled, and Qt::Key_unknown stands for no shortcut. The callback is copied into the
// connection, so later changes to m_commands do not reach it.
QAction* MainWindow::addCommand(QMenu* menu, const QString& caption, const std::function<void()>& run, const char* name,
                                QKeyCombination key)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(static_cast<bool>(run));
    if (key.key() != Qt::Key_unknown) {
        action->setShortcut(QKeySequence(key));
        // The shortcut also works while another window of the program is active, as long as no
        // modal dialog blocks this one.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(action, &QAction::triggered, this, [run] {
        if (run)
            run();
    });
    return action;
}

// Creates m_help and m_exit, which the header's buttons use, and m_helpMenuAction, before which
// addPlayerMenu inserts its menu. It reads m_commands when setting what is enabled, so the
// callbacks must already be in place.
void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    auto command = [this, file](const QString& caption, const std::function<void()>& run, const char* name) {
        QAction* action = file->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(static_cast<bool>(run));
        connect(action, &QAction::triggered, this, [run] {
            if (run)
                run();
        });
        return action;
    };
    m_backup = command(QStringLiteral("Backup Database (write to _bu)"), m_commands.backupDatabase, "backupDatabase");
    m_backup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    m_backup->setShortcutContext(Qt::ApplicationShortcut);
    m_readBackup = command(QStringLiteral("Read Database From Backup Location (_bu)"),
                           m_commands.readDatabaseFromBackup, "readDatabaseFromBackup");
    m_readBackupWithIni = command(QStringLiteral("Read Database+Ini file From Backup Location (_bu)"),
                                  m_commands.readDatabaseAndIniFromBackup, "readDatabaseAndIniFromBackup");
    file->addSeparator();
    m_exit = file->addAction(QStringLiteral("&Exit"));
    m_exit->setObjectName(QStringLiteral("exit"));
    // With no exitRequested callback the window closes straight away; otherwise the callback has
    // to return true. closeForShutdown then sets m_closing, so closeEvent does not ask a second
    // question through closeRequested.
    connect(m_exit, &QAction::triggered, this, [this] {
        if (!m_commands.exitRequested || m_commands.exitRequested())
            closeForShutdown();
    });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("optionsMenu"));
    auto option = [this, options](const QString& caption, const std::function<void()>& run, const char* name,
                                  QKeyCombination key) {
        return addCommand(options, caption, run, name, key);
    };
    m_changeProgrammer = option(QStringLiteral("Change Programmer"), m_commands.changeProgrammer, "changeProgrammer",
                                Qt::CTRL | Qt::Key_P);
    m_changeDatabase =
        option(QStringLiteral("Change Database"), m_commands.changeDatabase, "changeDatabase", Qt::CTRL | Qt::Key_D);
    options->addSeparator();
    m_clearSelections = option(QStringLiteral("Clear Major Selections"), m_commands.clearSelections, "clearSelections",
                               Qt::CTRL | Qt::Key_C);
    m_superClear = option(QStringLiteral("Super Clear"), m_commands.superClear, "superClear", Qt::CTRL | Qt::Key_S);
    // setShortcuts replaces the whole list, so the Ctrl+S already given through option has to be
    // repeated to keep working beside Ctrl+Shift+C.
    m_superClear->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    m_duplicateWarning = options->addAction(QStringLiteral("Duplicate Warning"));
    m_duplicateWarning->setObjectName(QStringLiteral("duplicateWarning"));
    m_duplicateWarning->setCheckable(true);
    m_duplicateWarning->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_duplicateWarning->setShortcutContext(Qt::ApplicationShortcut);
    m_duplicateWarning->setEnabled(static_cast<bool>(m_commands.duplicateWarning));
    // triggered comes from activating the entry and carries the new state; setChecked does not
    // emit it, so setDuplicateWarningChecked cannot echo back into the callback.
    connect(m_duplicateWarning, &QAction::triggered, this, [this](bool on) {
        if (m_commands.duplicateWarning)
            m_commands.duplicateWarning(on);
    });
    // The selection keys work wherever the focus is in this window: a line
    // edit would otherwise take Ctrl+C as "copy" before the menu sees it.
    qApp->installEventFilter(this);
    options->addSeparator();
    m_display = option(QStringLiteral("Dance Program on 2nd Monitor"), m_commands.toggleDisplay, "toggleDisplay",
                       QKeyCombination(Qt::Key_F11));
    // Qt flips the check mark before toggleDisplay runs, and that callback is not told the new
    // state. setDisplayChecked is the way to bring the mark in line with the display.
    m_display->setCheckable(true);
    m_resetDisplay = options->addAction(QStringLiteral("Reset 2nd Monitor Position+Params"));
    m_resetDisplay->setObjectName(QStringLiteral("resetDisplay"));
    m_resetDisplay->setEnabled(static_cast<bool>(m_commands.resetDisplay));
    connect(m_resetDisplay, &QAction::triggered, this, [this] {
        if (m_commands.resetDisplay)
            m_commands.resetDisplay();
    });
    options->addSeparator();
    m_setupScreen = option(QStringLiteral("Setup Screen"), m_commands.setupScreen, "setupScreen", Qt::CTRL | Qt::Key_I);
    m_countryHierarchy = option(QStringLiteral("Country Hierarchy"), m_commands.countryHierarchy, "countryHierarchy",
                                Qt::CTRL | Qt::Key_H);

    QMenu* utilities = menuBar()->addMenu(QStringLiteral("&Utilities"));
    utilities->setObjectName(QStringLiteral("utilitiesMenu"));
    auto utility = [this, utilities](const QString& caption, const std::function<void()>& run, const char* name,
                                     QKeyCombination key) {
        return addCommand(utilities, caption, run, name, key);
    };
    m_recheckDatabase = utility(QStringLiteral("Recheck Dance Database"), m_commands.recheckDatabase, "recheckDatabase",
                                Qt::CTRL | Qt::Key_R);
    m_searchLostMusic = utility(QStringLiteral("Search for Lost Music"), m_commands.searchLostMusic, "searchLostMusic",
                                QKeyCombination(Qt::Key_unknown));
    m_exportSelected = utility(QStringLiteral("Export Selected Dance List"), m_commands.exportSelected,
                               "exportSelected", Qt::CTRL | Qt::Key_E);
    utilities->addSeparator();
    m_toneControl =
        utility(QStringLiteral("Tone Control"), m_commands.toneControl, "toneControl", Qt::CTRL | Qt::Key_T);

    QMenu* addDances = menuBar()->addMenu(QStringLiteral("Add Dances"));
    addDances->setObjectName(QStringLiteral("addDancesMenu"));
    m_addIndividual = addCommand(addDances, QStringLiteral("Add individual dances"), m_commands.addIndividualDances,
                                 "addIndividualDances", QKeyCombination(Qt::Key_unknown));
    m_addGroup = addCommand(addDances, QStringLiteral("Add a group of dances"), m_commands.addGroupOfDances,
                            "addGroupOfDances", QKeyCombination(Qt::Key_unknown));

    m_help = new HelpWindow(this);
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    m_helpMenuAction = helpMenu->menuAction();
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_quickHelp = helpMenu->addAction(QStringLiteral("Quick Help"));
    m_quickHelp->setObjectName(QStringLiteral("quickHelp"));
    connect(m_quickHelp, &QAction::triggered, this, [this] {
        m_help->placeBeside(this);
        m_help->show();
        m_help->raise();
        m_help->activateWindow();
    });
}

void MainWindow::setProgrammerLabel(const QString& text)
{
    m_programmerLabel->setText(text);
    // A name is read as typed: "&" is a character here, not a mnemonic.
    m_programmerLabel->setAccessibleName(text);
}

// Swaps the built-in list and count for the given panel, which the selector box then owns. Both
// pointers are set to null, and updateDanceCount relies on that to return early. Call it once: a
// second panel would be added under the first.
void MainWindow::setSelectorPanel(QWidget* panel)
{
    // The plain list goes for good: hidden, it would still hand every dance of
    // the table to the accessibility layer as a row of its own, and a screen
    // reader's search through the window would visit them all.
    delete m_danceList;
    m_danceList = nullptr;
    delete m_danceCount;
    m_danceCount = nullptr;
    panel->setParent(m_selectorBox);
    m_selectorBox->layout()->addWidget(panel);
    m_selectorBox->setMinimumWidth(panel->minimumSizeHint().width());
}

// Puts the panel where the current queue area sits. It can be called again, because m_queueArea
// then points to the panel just set, which the next call deletes.
void MainWindow::setQueuePanel(QWidget* panel)
{
    const int at = m_rightLayout->indexOf(m_queueArea);
    m_queueArea->hide();
    // Deletion waits for the event loop, so the old area may still be handling an event of its own
    // when it is replaced.
    m_queueArea->deleteLater();
    m_rightLayout->insertWidget(at, panel, 1);
    m_queueArea = panel;
}

// Adds Delete and Escape as window shortcuts. anyMarked is kept for eventFilter, which asks it
// whether Delete should go to the shortcut or stay with a text box.
void MainWindow::setQueueKeys(std::function<void()> deleteMarked, std::function<void()> unmarkAll,
                              std::function<bool()> anyMarked)
{
    m_anyMarked = std::move(anyMarked);
    auto* remove = new QShortcut(QKeySequence(Qt::Key_Delete), this, std::move(deleteMarked));
    remove->setContext(Qt::WindowShortcut);
    remove->setObjectName(QStringLiteral("deleteMarked"));
    auto* unmark = new QShortcut(QKeySequence(Qt::Key_Escape), this, std::move(unmarkAll));
    unmark->setContext(Qt::WindowShortcut);
    unmark->setObjectName(QStringLiteral("unmarkAll"));
}

// Inserts the panel across the full width, between the header and the split, and shrinks the
// header and margins to make room. The header must still be row 0 of the central layout.
void MainWindow::setPlayerPanel(QWidget* panel)
{
    // The player panel shows what plays: the top panel keeps only the
    // database and the programmer, on one slim line.
    m_headerTitle->hide();
    if (m_header->layout())
        m_header->layout()->setContentsMargins(10, 1, 4, 1);
    m_programmerLabel->setFont(scaledFont(font(), 1.0, true));
    m_databaseCaption->setFont(scaledFont(font(), 0.95));
    // The button is not kept as a member, so it is found by the object name set in buildHeader;
    // renaming it there would leave it at its old size.
    if (auto* help = m_header->findChild<QPushButton*>(QStringLiteral("helpButton"))) {
        help->setFont(scaledFont(font(), 1.0, true));
        const int side = fontMetrics().height() + 4;
        help->setFixedSize(side, side);
    }
    m_centralLayout->setContentsMargins(8, 4, 8, 4);
    m_centralLayout->setSpacing(4);
    m_centralLayout->insertWidget(1, panel);
}

// Shows a state decided elsewhere. The blocker silences the action until the method returns, so
// nothing connected to it reacts to the new mark.
void MainWindow::setDisplayChecked(bool on)
{
    const QSignalBlocker quiet(m_display);
    m_display->setChecked(on);
}

void MainWindow::setDuplicateWarningChecked(bool on)
{
    const QSignalBlocker quiet(m_duplicateWarning);
    m_duplicateWarning->setChecked(on);
}

// Inserts the menu just before Help, so buildMenus must have run. Each entry keeps its own copy of
// run and calls it with its key and modifiers, which is how F6 (Slow Down) and Shift+F6 (Lower
// Volume) are told apart.
void MainWindow::addPlayerMenu(std::function<void(QKeyCombination key)> run)
{
    auto* menu = new QMenu(QStringLiteral("&Player Control"), this);
    menu->setObjectName(QStringLiteral("playerMenu"));
    menuBar()->insertMenu(m_helpMenuAction, menu);
    auto item = [this, run](QMenu* into, const QString& caption, QKeyCombination key) {
        QAction* action = into->addAction(caption);
        action->setShortcut(QKeySequence(key));
        // The keys themselves reach the player through the key filter, in
        // this window and on the hall display; the menu shows and runs them.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [run, key] { run(key); });
    };
    item(menu, QStringLiteral("Play"), QKeyCombination(Qt::Key_F1));
    item(menu, QStringLiteral("Play after delay"), QKeyCombination(Qt::ShiftModifier, Qt::Key_F1));
    item(menu, QStringLiteral("Stop"), QKeyCombination(Qt::Key_F2));
    item(menu, QStringLiteral("Previous Dance"), QKeyCombination(Qt::Key_F3));
    item(menu, QStringLiteral("Next Dance"), QKeyCombination(Qt::Key_F4));
    item(menu, QStringLiteral("Pause"), QKeyCombination(Qt::Key_F8));
    QMenu* tempo = menu->addMenu(QStringLiteral("Tempo"));
    item(tempo, QStringLiteral("Reset Tempo"), QKeyCombination(Qt::Key_F5));
    item(tempo, QStringLiteral("Slow Down"), QKeyCombination(Qt::Key_F6));
    item(tempo, QStringLiteral("Speed Up"), QKeyCombination(Qt::Key_F7));
    QMenu* volume = menu->addMenu(QStringLiteral("Volume"));
    item(volume, QStringLiteral("Lower Volume"), QKeyCombination(Qt::ShiftModifier, Qt::Key_F6));
    item(volume, QStringLiteral("Raise Volume"), QKeyCombination(Qt::ShiftModifier, Qt::Key_F7));
}

// The handler gets the key and modifiers and returns true when it has used the press, which stops
// it from going further. With an empty handler eventFilter skips the player keys.
void MainWindow::setPlayerKeys(std::function<bool(int, Qt::KeyboardModifiers)> handler)
{
    m_playerKeys = std::move(handler);
}

// Handles two events and leaves the rest to the base class. A KeyPress goes to the player handler,
// and true from it ends the press. A ShortcutOverride comes before the KeyPress and is how a text
// box claims a key as its own; stopping it here leaves the key to the menu or window shortcut. The
// filter sits on the application, so it sees the events of other windows too and has to sort those
// out by window().
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_playerKeys) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Each key press reaches the filter once per object on its way; only
        // the first receiver (the focus widget) counts.
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // The tests run left to right, so the handler is called only once the press is known to be
        // for this window's first receiver. The cast gives null for objects that are not widgets,
        // such as the QWindow that sees the press first.
        if (widget && widget->window() == this && widget == first && m_playerKeys(key->key(), key->modifiers()))
            return true;
        return false;
    }
    if (event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
    // The selection keys and the menu keys that a text box would otherwise
    // take for itself (Ctrl+H is a backspace, Ctrl+E an end of line there).
    const bool selectionKey = key == QKeyCombination(Qt::ControlModifier, Qt::Key_C) ||
                              key == QKeyCombination(Qt::ControlModifier, Qt::Key_S) ||
                              key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C) ||
                              key == QKeyCombination(Qt::ControlModifier, Qt::Key_I) ||
                              key == QKeyCombination(Qt::ControlModifier, Qt::Key_H) ||
                              key == QKeyCombination(Qt::ControlModifier, Qt::Key_R) ||
                              key == QKeyCombination(Qt::ControlModifier, Qt::Key_E);
    // Escape is taken whenever an anyMarked callback is set, Delete only while something is
    // marked. With nothing marked, Delete in a text box still removes a character.
    const bool listKey = (key == QKeyCombination(Qt::Key_Escape) && m_anyMarked) ||
                         (key == QKeyCombination(Qt::Key_Delete) && m_anyMarked && m_anyMarked());
    // Swallowing the override (not accepting it) lets the shortcut run.
    return selectionKey || listKey;
}

// Enabling is refused when there is no callback, which keeps the rule set in addCommand.
void MainWindow::setChangeDatabaseEnabled(bool enabled)
{
    m_changeDatabase->setEnabled(enabled && static_cast<bool>(m_commands.changeDatabase));
}

// Closes without asking closeRequested. m_closing must be set before close(), because close() runs
// closeEvent before it returns; it is not reset afterwards.
void MainWindow::closeForShutdown()
{
    m_closing = true;
    close();
}

// The close goes ahead when it was already agreed to, when no closeRequested callback is set, or
// when the callback returns true. The && chain stops early, so the callback is not run for an
// agreed close.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closing && m_commands.closeRequested && !m_commands.closeRequested()) {
        event->ignore();
        return;
    }
    m_help->hide();
    event->accept();
}

// Call this after the table changes. The model is reloaded even when setSelectorPanel has removed
// the list, while the count is then skipped.
void MainWindow::refreshDances()
{
    m_model->reload();
    updateDanceCount();
}

void MainWindow::setDatabaseCaption(const QString& caption)
{
    m_databaseCaption->setText(caption);
}

// The count comes from the table itself, not the model, and just 1 takes the singular: "0 dances",
// "1 dance", "2 dances".
void MainWindow::updateDanceCount()
{
    if (!m_danceCount)
        return;
    const int count = m_table.count();
    m_danceCount->setText(count == 1 ? QStringLiteral("1 dance") : QStringLiteral("%1 dances").arg(count));
}
