/*
 * Wires the player together and carries it from construction to exit code. The evening is made
 * first, then the windows, whose callbacks and signals call into it, and last the connections that
 * bring its signals back to them. exec() runs start-up and enters the event loop; endProcess()
 * leaves a flag and a code that exec() reads if the loop has not begun. The engine slot, prompts
 * and notices are shared between the parts and declared ahead of them, so they outlive them. Keys
 * from the main window, the player menu and the hall display meet in playerKey().
 */
#include "app/playerapp.h"

#include "audio/enginefactory.h"
#include "evening/evening.h"
#include "evening/eveningaudiohost.h"
#include "lifecycle/shutdown.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/recheck.h"
#include "maintenance/renameormove.h"
#include "playback/sequencer.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queueeditor.h"
#include "selector/selector.h"
#include "ui/display/dancehalldisplay.h"
#include "ui/display/screensavertimer.h"
#include "ui/dragicons.h"
#include "ui/maintenance/danceeditwindow.h"
#include "ui/maintenance/exportlistwindow.h"
#include "ui/maintenance/filedropfilter.h"
#include "ui/maintenance/finddanceswindow.h"
#include "ui/maintenance/recheckview.h"
#include "ui/maintenance/renameormovewindow.h"
#include "ui/mainwindow.h"
#include "ui/playback/playerpanel.h"
#include "ui/playback/tonecontrolwindow.h"
#include "ui/queue/queuedropfilter.h"
#include "ui/queue/queuepanel.h"
#include "ui/queue/queuerowsmodel.h"
#include "ui/queue/queuerowsview.h"
#include "ui/selector/criteriacontrols.h"
#include "ui/selector/hoverlinewidget.h"
#include "ui/selector/searchbox.h"
#include "ui/selector/selectorpanel.h"
#include "ui/selector/selectorrowsview.h"
#include "ui/settings/chooserwindow.h"
#include "ui/settings/countryhierarchywindow.h"
#include "ui/settings/setupwindow.h"
#include "ui/settings/startingupwindow.h"
#include "ui/textboxarrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <utility>

PlayerApp::PlayerApp(ProgramDirectory directory, QObject* parent)
    : QObject(parent)
{
    // The callback ends in startEngine(), which dereferences m_evening, and that is null until
    // make_unique returns. The Evening constructor must therefore not start the engine, nor make
    // shell calls through *this that touch windows, since buildWindows() has yet to create them.
    m_evening = std::make_unique<Evening>(
        Evening::Services{std::move(directory), m_clock, m_timers, m_prompts, m_notices, m_engine, *this, [this] {
                              return startEngine();
                          }});
    buildWindows();
    connectEvening();
}

PlayerApp::~PlayerApp()
{
    // The windows are destroyed after this body has run, while m_prompts, declared before them,
    // lives longer. Clearing the parent here keeps it from pointing at a destroyed window.
    m_prompts.setParentWidget(nullptr);
}

void PlayerApp::buildWindows()
{
    Evening& e = *m_evening;
    // The commands are stored now and run later, so those that capture this may name windows that
    // are still null here, such as m_toneWindow. The evening they refer to outlives m_window,
    // being declared before it.
    MainWindow::FileCommands commands;
    commands.backupDatabase = [&e] {
        e.backupDatabase();
    };
    // A false answer from closeDanceEditor() cancels the command. The same guard stands before the
    // change of database, the lost-music search and the recheck, so none of these runs while the
    // editor stays open.
    commands.readDatabaseFromBackup = [&e] {
        if (e.closeDanceEditor())
            e.readDatabaseFromBackup();
    };
    commands.readDatabaseAndIniFromBackup = [&e] {
        if (e.closeDanceEditor())
            e.readDatabaseAndSettingsFromBackup();
    };
    commands.changeProgrammer = [&e] {
        e.chooser().changeProgrammer();
    };
    commands.changeDatabase = [&e] {
        if (e.closeDanceEditor())
            e.chooser().changeDatabase();
    };
    commands.toneControl = [this] {
        m_toneWindow->showAndRefill();
    };
    // Built at first use: each holds a file system model with a thread of its own.
    commands.searchLostMusic = [this, &e] {
        if (!e.closeDanceEditor())
            return;
        // The services are gathered at the first use only; later calls reuse the same window and
        // go straight to showFresh().
        if (!m_findDances) {
            m_findDances = std::make_unique<FindDancesWindow>(
                LostMusicSearch::Services{e.session().dances(), e.selector(), e.paths(), e.directory().path(),
                                          m_prompts, m_notices, m_clock},
                e.directory().path(), m_window.get());
        }
        m_findDances->showFresh();
    };
    commands.exportSelected = [this, &e] {
        if (!m_exportList) {
            // The tabular view has no grid yet, so no export finds it showing.
            DanceExporter::TabularRows noGrid = [] {
                return std::optional<std::vector<DanceExport::TabularRow>>();
            };
            m_exportList = std::make_unique<ExportListWindow>(
                DanceExporter::Services{e.selector(), m_prompts, e.directory().path(), std::move(noGrid)}, e.paths(),
                m_window.get());
        }
        m_exportList->showFresh();
    };
    commands.setupScreen = [this] {
        m_setupWindow->open(true);
    };
    commands.countryHierarchy = [this] {
        m_hierarchyWindow->showAndRefill();
    };
    commands.recheckDatabase = [&e] {
        if (e.closeDanceEditor())
            e.recheck().start();
    };
    commands.addIndividualDances = [&e] {
        e.danceEditor().openSingleAdd();
    };
    commands.addGroupOfDances = [&e] {
        e.danceEditor().openGroupAdd();
    };
    commands.clearSelections = [&e] {
        e.selector().clearSelections();
    };
    commands.superClear = [&e] {
        e.selector().superClear();
    };
    commands.toggleDisplay = [&e] {
        e.toggleDisplay();
    };
    commands.resetDisplay = [&e] {
        e.resetDisplay();
    };
    commands.duplicateWarning = [&e](bool on) {
        e.setDuplicateWarning(on);
    };
    commands.exitRequested = [&e] {
        return e.shutdown().exitRequested();
    };
    commands.closeRequested = [&e] {
        return e.shutdown().closeRequested();
    };

    // The order from here on matters. The commands must be complete before they are moved into the
    // window. buildQueuePanel() and buildDisplay() reach into m_panel, RecheckView takes
    // *m_playerPanel, and buildDanceEditor() installs file drops on the rows of m_queuePanel.
    // These plain pointers are null until their own step has run.
    m_window = std::make_unique<MainWindow>(e.session().dances(), m_notices, std::move(commands));
    m_panel = new SelectorPanel(SelectorPanel::Services{e.selector(), e.session(), e.settings(), m_engine, e.paths(),
                                                        e.queueTarget(), e.histograms()});
    m_window->setSelectorPanel(m_panel);
    buildQueuePanel();
    buildPlayerPanel();
    buildDisplay();
    new RecheckView(e.recheck(), *m_playerPanel, m_window.get());
    m_chooserWindow = std::make_unique<ChooserWindow>(e.chooser());
    m_startingUp = std::make_unique<StartingUpWindow>();
    m_toneWindow = std::make_unique<ToneControlWindow>(e.tone(), m_window.get());
    m_hierarchyWindow = std::make_unique<CountryHierarchyWindow>(e.countryHierarchy(), m_window.get());
    connect(m_panel->criteria(), &CriteriaControls::allCountriesClicked, m_hierarchyWindow.get(), &QWidget::close);
    m_prompts.setParentWidget(m_window.get());
    buildSetup();
    buildDanceEditor();
}

void PlayerApp::buildDanceEditor()
{
    Evening& e = *m_evening;
    DanceEditScreen& screen = e.danceEditor();
    m_danceEditWindow = std::make_unique<DanceEditWindow>(screen, m_window.get());
    m_danceEditWindow->setSeekKeys([&e](bool forward) { return e.jumpKey(forward); });
    m_renameWindow = std::make_unique<RenameOrMoveWindow>(e.renameOrMove(), m_window.get());
    // Messages go in front of whichever of the two windows is up.
    connect(&e.renameOrMove(), &RenameOrMove::opened, this, [this] { setPromptsParent(); });
    connect(&e.renameOrMove(), &RenameOrMove::closed, this, [this] { setPromptsParent(); });
    connect(m_panel, &SelectorPanel::editDanceRequested, &screen,
            [&screen](int foundPosition) { screen.openUpdate(foundPosition); });
    connect(&screen, &DanceEditScreen::searchFocusRequested, this, &PlayerApp::focusSearchBox);
    // A message of the screen must not hide behind a window that stays on top.
    connect(&screen, &DanceEditScreen::opened, this, [this] { setPromptsParent(); });
    connect(&screen, &DanceEditScreen::closed, this, [this] { setPromptsParent(); });
    installFileDrops();
}

// Picks the parent by a fixed priority: rename window, dance editor, Setup screen, then the main
// window, or the chooser while the main window is hidden. With the rename window open over the
// editor, the rename window wins; once it has closed, the next call falls back to the editor if
// that is still open. The state is read afresh on each call, so no former parent has to be
// remembered.
void PlayerApp::setPromptsParent()
{
    QWidget* parent = m_window.get();
    if (m_renameWindow && m_renameWindow->isVisible())
        parent = m_renameWindow.get();
    else if (m_evening->danceEditor().isOpen())
        parent = m_danceEditWindow.get();
    else if (m_setupWindow && m_setupWindow->isVisible())
        parent = m_setupWindow.get();
    else if (!m_window->isVisible())
        parent = m_chooserWindow.get();
    m_prompts.setParentWidget(parent);
}

void PlayerApp::installFileDrops()
{
    // Music files dragged from the file manager onto the Selector, Program
    // or Holder rows are imported once the drop checks let them through.
    Evening& e = *m_evening;
    // Makes the import callback for one place. The place is captured by value because this
    // parameter is gone by the time a drop happens.
    auto importTo = [&e](DropCheck::Place place) {
        return [&e, place](const QStringList& paths, int row) {
            e.importDroppedFiles(paths, place, row);
        };
    };
    // Makes the function that turns a drop point into a row. The cast is unchecked, so both queue
    // views must keep a QueueRowsModel as their model. The view is held as a plain pointer and
    // must live as long as the filter that calls this.
    auto queueRow = [](QueueRowsView* view) {
        return [view](const QPoint& point) {
            const int row = view->rowAt(point);
            // Below the last row: where a dropped entry lands, the first blank row.
            if (row < 0)
                return static_cast<QueueRowsModel*>(view->model())->firstBlankRow();
            return row;
        };
    };
    FileDropFilter::install(m_panel->rowsView(), {}, importTo(DropCheck::Place::Selector));
    FileDropFilter::install(m_queuePanel->programRows(), queueRow(m_queuePanel->programRows()),
                            importTo(DropCheck::Place::Program));
    FileDropFilter::install(m_queuePanel->holderRows(), queueRow(m_queuePanel->holderRows()),
                            importTo(DropCheck::Place::Holder));
}

void PlayerApp::buildSetup()
{
    m_setupWindow = std::make_unique<SetupWindow>(*m_evening, m_notices, m_prompts);
    connect(m_setupWindow.get(), &SetupWindow::openChanged, this, [this](bool open) {
        // The hall display neither moves itself nor takes the front while the screen is open.
        m_display->setSetupOpen(open);
        // The new state comes with the signal, so the choice does not depend on whether the Setup
        // window already counts as visible. The casts give both branches of the conditional the
        // common type it needs.
        if (open)
            m_prompts.setParentWidget(m_setupWindow.get());
        else
            m_prompts.setParentWidget(m_window->isVisible() ? static_cast<QWidget*>(m_window.get())
                                                            : static_cast<QWidget*>(m_chooserWindow.get()));
    });
    m_screenSaver = new ScreenSaverTimer(this);
    connect(m_screenSaver, &ScreenSaverTimer::expired, this, &PlayerApp::screenSaverExpired);
    connect(m_evening.get(), &Evening::setupValuesApplied, this, &PlayerApp::applySetupValues);
    // Installed on the application object, the filter sees events before their receivers do,
    // including those for widgets nested in the main window. The QObject destructor removes it
    // again.
    qApp->installEventFilter(this);
}

// Runs once from exec() after start-up and again at each setupValuesApplied. The duplicate warning
// is looked up for the session's current database.
void PlayerApp::applySetupValues()
{
    const Settings& settings = m_evening->settings();
    DragIcons::setCurrent(settings.dragIcon);
    m_screenSaver->setMode(settings.displayScreenSaver);
    m_window->setDuplicateWarningChecked(settings.duplicateWarning(m_evening->session().database()));
}

// Brings the hall display to the front when the timer runs out. A display that is off stays off,
// and a visible Setup screen is not covered.
void PlayerApp::screenSaverExpired()
{
    if (!m_display->isOn() || m_setupWindow->isVisible())
        return;
    m_display->bringToFront();
    m_display->activateWindow();
}

bool PlayerApp::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // HoverMove counts as well, since a widget without mouse tracking gets MouseMove only while a
    // button is held. window() gives the top-level window of a nested widget, so a move over a row
    // of the main window counts as activity while one inside the Setup screen does not.
    if ((type == QEvent::MouseMove || type == QEvent::HoverMove || type == QEvent::KeyPress) && m_screenSaver) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == m_window.get())
            m_screenSaver->activity();
    }
    // The base class returns false, so the event still reaches its receiver. Returning true here
    // would swallow input for the whole program.
    return QObject::eventFilter(watched, event);
}

void PlayerApp::showSetupScreen()
{
    // The shell's request passes false where the setupScreen command passes true, which lets
    // SetupWindow tell the two apart.
    m_setupWindow->open(false);
}

void PlayerApp::installDropTarget(QWidget* widget, DropTarget target)
{
    // m_queuePanel is read when a drop happens, not now. The row handed to performDrop() is 0
    // wherever on the widget the drop falls.
    QueueDropFilter* filter = QueueDropFilter::install(
        widget, target, [this](const Drag& drag, DropTarget where) { m_queuePanel->performDrop(drag, where, 0); });
    connect(filter, &QueueDropFilter::dropped, m_evening.get(), &Evening::afterDrop);
}

void PlayerApp::buildQueuePanel()
{
    Evening& e = *m_evening;
    // A text for which the evening has no line hides the hover line, so the line of an earlier
    // entry does not stay on show.
    auto hoverEntry = [this](const QString& text) {
        if (const std::optional<PanelHoverLine> line = m_evening->hoverLineFor(text))
            m_panel->showHoverLine(*line);
        else
            m_panel->hideHoverLine();
    };
    m_queuePanel = new QueuePanel(QueuePanel::Services{e.program(), e.holder(), e.queueEditor(), e.settings(),
                                                       [&e](int row) { return e.danceEndsAt(row); }, hoverEntry});
    m_window->setQueuePanel(m_queuePanel);
    // Entries dragged back onto the Selector rows or its hover line leave their list.
    installDropTarget(m_panel->rowsView(), DropTarget::SelectorRow);
    installDropTarget(m_panel->hoverLine(), DropTarget::HoverLine);
    connect(m_queuePanel, &QueuePanel::dropped, m_evening.get(), &Evening::afterDrop);
    connect(m_queuePanel, &QueuePanel::dragFinished, m_evening.get(), &Evening::afterDrop);
    connect(m_panel, &SelectorPanel::dragFinished, m_evening.get(), &Evening::afterDrop);
    connect(m_panel, &SelectorPanel::rowHovered, m_queuePanel, [this] { m_queuePanel->hoverLeftForSelector(); });
    // The third callback is a question, not a command: it is true when either list, Program or
    // Holder, has a marked entry.
    m_window->setQueueKeys([&e] { e.queueEditor().deleteMarked(); }, [&e] { e.queueEditor().unmarkAll(); },
                           [&e] { return e.program().anyMarked() || e.holder().anyMarked(); });
}

void PlayerApp::buildPlayerPanel()
{
    Evening& e = *m_evening;
    m_playerPanel = new PlayerPanel(e.sequencer(), e.tempoVolume(), e.pauseBox(), e.session().playedEarlier());
    m_window->setPlayerPanel(m_playerPanel);
    connect(&e.sequencer(), &Sequencer::stateChanged, m_playerPanel,
            [this] { m_playerPanel->showState(m_evening->sequencer().state()); });
    connect(m_playerPanel, &PlayerPanel::focusSearchBoxRequested, this, &PlayerApp::focusSearchBox);
    connect(m_playerPanel, &PlayerPanel::teaserRequested, &e, &Evening::appendTeaser);
    connect(m_playerPanel, &PlayerPanel::teachingStopRequested, &e, &Evening::appendTeachingStop);
    connect(m_playerPanel, &PlayerPanel::announcementsRequested, &e, &Evening::appendAnnouncements);
    connect(m_playerPanel, &PlayerPanel::teachingStopRightPressed, &e, &Evening::teachingStopRightPressed);
    connect(m_playerPanel, &PlayerPanel::recentlyTaughtRequested, &e, &Evening::recentlyTaught);
    // A menu choice takes the same path as a key press, split into key and modifiers. The result
    // is dropped here, whereas setPlayerKeys() below passes it on.
    m_window->addPlayerMenu([this](QKeyCombination key) { playerKey(key.key(), key.keyboardModifiers()); });
    // A dance dropped on "Teaser" or "Teaching stop" goes to the top of the Program.
    installDropTarget(m_playerPanel->teaserButton(), DropTarget::TeaserButton);
    installDropTarget(m_playerPanel->teachingStopButton(), DropTarget::TeachingStopButton);
    m_window->setPlayerKeys([this](int key, Qt::KeyboardModifiers modifiers) { return playerKey(key, modifiers); });
    // The connection to stateChanged reports later changes; this call shows the state as it stands
    // now.
    m_playerPanel->showState(e.sequencer().state());
}

// Returns true when the key was used. The panel is asked first; what it declines goes on only if
// it is Left or Right without modifiers and the focused widget does not need the arrows for its
// caret. Right with the focus on a list thus becomes jumpKey(true) and Left jumpKey(false), while
// Shift+Right returns false. The text box test must come before the jump, or moving the caret
// would also move the playing dance.
bool PlayerApp::playerKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_playerPanel->handleKey(key, modifiers))
        return true;
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || modifiers != Qt::NoModifier)
        return false;
    if (textBoxKeepsArrows(QApplication::focusWidget()))
        return false;
    return m_evening->jumpKey(key == Qt::Key_Right);
}

void PlayerApp::buildDisplay()
{
    Evening& e = *m_evening;
    // A top-level window of its own: it goes to the hall's screen.
    m_display = std::make_unique<DanceHallDisplay>(e.settings(), e.directory().path());
    // Shown on F11 or at start, it must not take the keyboard from the programmer.
    m_display->setAttribute(Qt::WA_ShowWithoutActivating);
    m_display->setMainWindow(m_window.get(), m_panel->searchBox());
    m_display->setInputsProvider([&e] { return e.displayInputs(); });
    // The display is a separate window, so keys pressed there do not pass through the main window
    // and are forwarded from here. Plain F11 switches the display; F11 with a modifier goes to
    // playerKey() like the other keys.
    connect(m_display.get(), &DanceHallDisplay::functionKey, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_F11 && modifiers == Qt::NoModifier)
            m_evening->toggleDisplay();
        else
            playerKey(key, modifiers);
    });
    connect(m_display.get(), &DanceHallDisplay::switchedOn, m_window.get(), &MainWindow::setDisplayChecked);
    connect(m_display.get(), &DanceHallDisplay::settingsChanged, &e, &Evening::displaySettingsChanged);
    connect(m_display.get(), &DanceHallDisplay::placementResetNotice, &e, &Evening::showTimedNotice);
    // The evening gets a plain pointer; m_display keeps the ownership.
    e.setDisplayWindow(m_display.get());
    m_display->setPositionWriter([&e](QPoint twips) { e.writeDisplayPosition(twips); });
}

// Must run after buildWindows(), because connect() needs the windows and panels to exist. Each
// connection names a receiver or context object and ends by itself when that object is destroyed.
void PlayerApp::connectEvening()
{
    Evening& e = *m_evening;
    connect(&e.session(), &Session::dancesReset, m_window.get(), &MainWindow::refreshDances);
    connect(&e, &Evening::searchFocusRequested, this, &PlayerApp::focusSearchBox);
    connect(&e, &Evening::selectorRowsChanged, m_panel, &SelectorPanel::refreshRows);
    connect(&e, &Evening::playerStateShown, m_playerPanel,
            [this] { m_playerPanel->showState(m_evening->sequencer().state()); });
    // The warning is read for the database the signal carries, not for the session's current one
    // as in applySetupValues().
    connect(&e, &Evening::databaseLookApplied, this, [this](DatabaseId db) {
        m_panel->applySettings();
        m_queuePanel->applySettings();
        m_window->setDuplicateWarningChecked(m_evening->settings().duplicateWarning(db));
        m_window->setDatabaseCaption(m_evening->databaseCaption());
    });
    // A notice that went away by itself leaves the keyboard ready for a search.
    connect(&m_notices, &Notices::noticeTimerFired, this, [this] {
        // A box being typed in keeps its caret and its text; the Setup screen keeps the keyboard.
        if (m_window->isVisible() && !m_panel->searchBox()->hasFocus() && !m_setupWindow->isVisible())
            focusSearchBox();
    });
}

void PlayerApp::focusSearchBox()
{
    // Given back after a player or list command, the search box comes with its
    // text selected: typing starts a new search, and the arrows (which then
    // have no caret to move) jump 15 s in the playing dance.
    SearchBox* box = m_panel->searchBox();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

int PlayerApp::exec()
{
    // The main window and the chooser take turns on the screen, so closing the last visible window
    // must not end the program. Ending it is left to endProcess().
    QApplication::setQuitOnLastWindowClosed(false);
    // A start-up that ends the process normally leaves its code through endProcess(); if it did
    // not, the result is 1.
    if (m_evening->start() == StartUp::Result::EndProcess)
        return m_ended ? m_exitCode : 1;
    // endProcess() may have been called although start() did not answer EndProcess. After
    // endProcess(3), for example, 3 is returned here without entering the event loop.
    if (m_ended)
        return m_exitCode;
    applySetupValues();
    return QApplication::exec();
}

// Returns an empty text if an engine is already in the slot, so a repeated call neither opens a
// second one nor replaces the first. If none could be created, the slot stays empty and the
// factory's problem text goes back to the caller.
QString PlayerApp::startEngine()
{
    if (m_engine.engine())
        return {};
    EngineFactory::Created created = EngineFactory::create(m_evening->audioHost());
    if (created.engine)
        m_engine.put(std::move(created.engine));
    return created.problem;
}

void PlayerApp::showStartingUp(bool visible)
{
    m_startingUp->setVisible(visible);
    // Start-up runs before the event loop does, so the window would stay unpainted unless the
    // pending events were handled here.
    if (visible)
        QCoreApplication::processEvents();
}

void PlayerApp::showMainWindow(bool visible)
{
    if (visible) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        m_prompts.setParentWidget(m_window.get());
    } else {
        // Messages move to the chooser along with the screen, as a hidden main window is no use as
        // their parent.
        m_window->hide();
        m_prompts.setParentWidget(m_chooserWindow.get());
    }
}

bool PlayerApp::mainWindowVisible() const
{
    return m_window->isVisible();
}

void PlayerApp::setMainTitle(const QString& title)
{
    m_window->setWindowTitle(title);
}

void PlayerApp::setProgrammerLabel(const QString& text)
{
    m_window->setProgrammerLabel(text);
}

void PlayerApp::setChangeDatabaseEnabled(bool enabled)
{
    m_window->setChangeDatabaseEnabled(enabled);
}

// Calls may nest. Qt keeps override cursors on a stack, so each true pushes one and each counted
// false pops one: after true, true, false the depth is 1 and the wait cursor still shows. A false
// at depth 0 is ignored, so it cannot pop a cursor that other code has set.
void PlayerApp::setBusy(bool busy)
{
    if (busy) {
        ++m_busyDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        --m_busyDepth;
        QApplication::restoreOverrideCursor();
    }
}

void PlayerApp::closeMainWindow()
{
    m_window->closeForShutdown();
}

// Returns to its caller; the process ends later. The flag and the code are set first for exec(),
// and the timer asks a running loop to exit on its next turn, after the current handler has
// finished. The code is captured by value because the parameter is gone by then.
void PlayerApp::endProcess(int code)
{
    m_ended = true;
    m_exitCode = code;
    m_chooserWindow->hide();
    m_window->hide();
    // Works once the event loop runs; before that exec() sees m_ended.
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}
