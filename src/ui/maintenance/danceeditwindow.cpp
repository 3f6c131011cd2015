/*
 * Lays out the dance maintenance window from the name row, attributes, value boxes, file lists and
 * action row, and keeps them in step with one DanceEditScreen. The screen's signals drive
 * opened(), sync() and closed(), which write its state into the controls; gestures go back as
 * calls on the screen. While m_syncing is set, signals from the file lists are taken for the
 * window's own writing and not for a choice. Keys are picked up by an event filter on the whole
 * application, ahead of the focused control, and end in screenKey().
 */
#include "ui/maintenance/danceeditwindow.h"

#include "audio/audioengine.h"
#include "maintenance/danceadding.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/danceupdate.h"
#include "platform/notices.h"
#include "ui/accessiblename.h"
#include "ui/maintenance/danceattributes.h"
#include "ui/maintenance/danceeditactions.h"
#include "ui/maintenance/dancefields.h"
#include "ui/maintenance/musicfilelists.h"
#include "ui/noticeframe.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Where the screen goes when the accented-character form opens beside it (twips).
constexpr int AccentLeft = 5470;
// A twip is 1/1440 inch, so the two offsets come to about 3.8 inches from the left and 1.39 inches
// from the top.
constexpr int AccentTop = 2000;

QFont nameFont(const QFont& base)
{
    QFont font = base;
    // Families are tried in order, so the family of the base font is used only when none of the
    // three named before it is installed.
    font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), base.family()});
    font.setPointSizeF(14.25);
    return font;
}

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

DanceEditWindow::DanceEditWindow(DanceEditScreen& screen, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("danceEditWindow"));
    setWindowModality(Qt::NonModal);
    // The window itself can hold the focus, so a click on its background takes the focus out of
    // the box being typed in.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    m_attributes = new DanceAttributes(screen, this);
    m_fields = new DanceFields(screen, this);
    // Room beyond the boxes' needs goes to the lists' side, not to ever longer boxes.
    m_fields->setMaximumWidth(fontMetrics().averageCharWidth() * 60);
    m_lists = new MusicFileLists(screen.services().paths, screen.services().prompts, this);
    m_actions = new DanceEditActions(screen, this);

    auto* choices = new QVBoxLayout;
    choices->setSpacing(4);
    // The two frames are supplied by m_attributes but stand in a column of their own, so
    // m_attributes has to be built before this.
    choices->addWidget(m_attributes->repertoireFrame());
    choices->addWidget(m_attributes->preferredFrame());
    choices->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->addWidget(m_attributes, 0, Qt::AlignTop);
    middle->addLayout(choices);
    middle->addWidget(m_fields, 1);
    middle->addWidget(m_lists, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(buildNameRow());
    layout->addLayout(middle, 1);
    layout->addWidget(m_actions);

    // Floats over the lower middle of the screen, as the main window's does.
    m_noticeFrame = new NoticeFrame(screen.notice(), this);

    connect(&screen, &DanceEditScreen::changed, this, &DanceEditWindow::sync);
    connect(&screen, &DanceEditScreen::opened, this, &DanceEditWindow::opened);
    connect(&screen, &DanceEditScreen::closed, this, &DanceEditWindow::closed);
    // "Update a dance" steps aside while its rename-or-move window is up.
    connect(&screen.update(), &DanceUpdate::hideRequested, this, &QWidget::hide);
    connect(&screen.update(), &DanceUpdate::showRequested, this, [this] {
        // A show request that comes after the screen has closed must not bring the window back
        // without a dance.
        if (!m_screen.isOpen())
            return;
        show();
        raise();
        activateWindow();
    });
    connect(&screen.update(), &DanceUpdate::nameFocusCleared, this, [this] {
        // With the focus on the window itself the name box is no longer being edited, and the next
        // sync() may write it again.
        if (m_name->hasFocus())
            setFocus(Qt::OtherFocusReason);
    });
    connect(&screen.adding(), &DanceAdding::quitFocusRequested, this,
            [this] { m_actions->closeButton()->setFocus(Qt::OtherFocusReason); });
    connect(&screen.adding(), &DanceAdding::fileListRefreshRequested, m_lists, &MusicFileLists::refresh);

    connect(m_lists, &MusicFileLists::directoryChosen, this, [this](const QString& path) {
        // opened() and sync() set the directory and the file in the lists from code; this test
        // keeps such a change from going back to the screen as the user's choice.
        if (!m_syncing)
            m_screen.setDirectory(path);
    });
    connect(m_lists, &MusicFileLists::fileChosen, this, [this](const QString& name) {
        if (!m_syncing)
            m_screen.chooseFile(name);
    });
    connect(m_lists, &MusicFileLists::wideChanged, m_attributes, &DanceAttributes::setWide);
    connect(m_accent, &QPushButton::clicked, this, &DanceEditWindow::placeForAccents);

    // The screen's keys come before its controls'.
    qApp->installEventFilter(this);

    // The size wanted by the content is raised to at least 1100 by 600, then cut to 98 % of the
    // free screen area. A hint of 900 by 650 becomes 1100 by 650, and on a free area of 1000 by
    // 700 it ends as 980 by 650.
    QSize size = sizeHint().expandedTo(QSize(1100, 600));
    if (const QScreen* s = this->screen())
        size = size.boundedTo(s->availableGeometry().size() * 0.98);
    resize(size);
}

DanceEditWindow::~DanceEditWindow()
{
    // Ends the filtering of application events before the members that eventFilter() reads go
    // away.
    qApp->removeEventFilter(this);
}

// Creates m_name, m_lastPlayed and m_accent, and must run before the constructor connects
// m_accent. The row is one widget so that syncMode() can hide it, and sync() disable it, as a
// whole.
QWidget* DanceEditWindow::buildNameRow()
{
    m_nameRow = new QWidget(this);
    m_nameCaption = new QLabel(QStringLiteral("Display Name:"), m_nameRow);
    QFont bold = m_nameCaption->font();
    bold.setBold(true);
    m_nameCaption->setFont(bold);
    m_name = new QLineEdit(m_nameRow);
    m_name->setObjectName(QStringLiteral("danceName"));
    m_name->setFont(nameFont(font()));
    Accessible::name(m_name, QStringLiteral("Display Name:"));
    m_nameCaption->setBuddy(m_name);

    m_lastPlayedRow = new QWidget(m_nameRow);
    auto* lastPlayed = new QHBoxLayout(m_lastPlayedRow);
    lastPlayed->setContentsMargins(0, 0, 0, 0);
    lastPlayed->addWidget(new QLabel(QStringLiteral("Last Played:"), m_lastPlayedRow));
    m_lastPlayed = new QLabel(m_lastPlayedRow);
    m_lastPlayed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Measured from a sample date, so the label keeps at least that width when it is empty.
    m_lastPlayed->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    Accessible::name(m_lastPlayed, QStringLiteral("Last Played:"));
    lastPlayed->addWidget(m_lastPlayed);

    m_accent = new QPushButton(QStringLiteral("Add Accent &Marks"), m_nameRow);
    m_accent->setToolTip(QStringLiteral(" Bring up accented character list to use in dance names "));
    m_accent->setAutoDefault(false);
    Accessible::name(m_accent, m_accent->text());

    auto* layout = new QHBoxLayout(m_nameRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_nameCaption);
    layout->addWidget(m_name, 1);
    layout->addSpacing(12);
    layout->addWidget(m_lastPlayedRow);
    layout->addWidget(m_accent);

    // Each change of the name renames the dance's entries at once; a change
    // the screen made itself does not count as typing.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited is not emitted for setText(), so the name written by sync() never arrives
        // here and no m_syncing test is needed.
        if (m_screen.mode() == DanceEditScreen::Mode::Update)
            m_screen.update().nameEdited(text, m_name->hasFocus());
        else
            m_screen.setNameText(text);
    });
    return m_nameRow;
}

void DanceEditWindow::opened()
{
    {
        // This guard ends with the block; sync() below sets its own.
        const QScopedValueRollback<bool> syncing(m_syncing, true);
        m_attributes->applyCaptions();
        m_lists->setDirectory(m_screen.directory());
    }
    sync();
    // A window that is already up stays where the user has put it.
    if (!isVisible()) {
        // A fresh opening comes up in the middle of the screen.
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void DanceEditWindow::closed()
{
    hide();
    // The next opening starts narrow, with the file list.
    m_lists->resetBoxes();
    m_attributes->setWide(false);
}

void DanceEditWindow::sync()
{
    // A change signalled while the screen is closed leaves the controls as they are.
    if (!m_screen.isOpen())
        return;
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    syncMode();
    const DanceEditScreen::Boxes& boxes = m_screen.boxes();
    // A focused name box is skipped, so a change signal cannot disturb the text or the caret
    // during typing. Code that needs the box to show a new dance has to move the focus away first,
    // as runMove() does.
    if (!m_name->hasFocus() && m_name->text() != boxes.name)
        m_name->setText(boxes.name);
    m_name->setToolTip(boxes.nameTooltip);
    m_lastPlayed->setText(boxes.lastPlayed);
    m_attributes->showRecord(m_screen.working());
    m_fields->sync();
    if (m_screen.mode() == DanceEditScreen::Mode::Import) {
        m_lists->showImported(m_screen.adding().importedNames());
    } else {
        // The screen's path is cleaned before it is compared: "/music/waltz/" becomes
        // "/music/waltz", so a trailing slash alone does not count as a new directory when the
        // lists hold the short form. An empty directory leaves the lists where they are.
        if (QDir::cleanPath(m_screen.directory()) != m_lists->directory() && !m_screen.directory().isEmpty())
            m_lists->setDirectory(m_screen.directory());
        m_lists->chooseFile(m_screen.chosenFile());
    }
    m_actions->sync();
    // A run of the adding modes holds every control but its own progress.
    const bool running = m_screen.adding().running();
    // m_actions is not in this list, so its row is not disabled from here during a run.
    for (QWidget* part : std::initializer_list<QWidget*>{m_nameRow, m_attributes, m_fields, m_lists})
        part->setEnabled(!running);
}

void DanceEditWindow::syncMode()
{
    using Mode = DanceEditScreen::Mode;
    const Mode mode = m_screen.mode();
    const bool update = mode == Mode::Update;
    const bool single = mode == Mode::SingleAdd;
    setWindowTitle(m_screen.caption());
    QPalette palette = this->palette();
    // The screen's background comes as 0xRRGGBB.
    palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(m_screen.background())));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    // Update shows all of these rows and SingleAdd all but the last-played one. In the other modes
    // the name, speed, volume and duration disappear.
    m_nameRow->setVisible(update || single);
    m_lastPlayedRow->setVisible(update);
    m_fields->setSpeedVolumeShown(update || single);
    m_fields->setDurationShown(update || single);
    m_lists->setImportMode(mode == Mode::Import);
    m_lists->setOffered(!update, single);
}

bool DanceEditWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The release is only reported and still reaches the box. The press has been handled by then,
    // so text() already contains its effect.
    if (watched == m_name && type == QEvent::KeyRelease && m_screen.mode() == DanceEditScreen::Mode::Update)
        m_screen.update().nameKeyReleased(m_name->text());
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys for other windows, dialogs among them, pass through untouched, as do all keys while the
    // screen is closed.
    if (!widget || widget->window() != this || !m_screen.isOpen())
        return false;
    // A key reaches the filter once per object on its way; only the first receiver counts.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (widget != first)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Ctrl+B here is the screen's backup, not the main window's menu item.
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_B)) {
            // Accepting the override makes Qt deliver Ctrl+B as an ordinary KeyPress instead of a
            // shortcut; that second event starts the backup in screenKey().
            event->accept();
            return true;
        }
        return false;
    }
    // Keypad keys carry KeypadModifier. Without removing it, Enter on the keypad would fail the
    // NoModifier test in screenKey().
    return screenKey(key->key(), key->modifiers() & ~Qt::KeypadModifier);
}

// Returns true when the key is used up; false lets it go on to the focused control. Enter, Ctrl+B
// and the seeks work in each mode, the moves between dances only in Update.
bool DanceEditWindow::screenKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (isEnter(key) && modifiers == Qt::NoModifier) {
        m_screen.enterKey();
        return true;
    }
    if (key == Qt::Key_B && modifiers == Qt::ControlModifier) {
        m_screen.backup();
        return true;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        // While nothing plays, or no seek function is set, the arrows stay with the control and
        // move the caret as usual.
        if (m_screen.services().engine.activity() != AudioEngine::Activity::Playing || !m_seek)
            return false;
        return m_seek(key == Qt::Key_Right);
    }
    if (m_screen.mode() != DanceEditScreen::Mode::Update)
        return false;
    DanceEditActions* a = m_actions;
    // Modifiers are compared for equality, so Ctrl+Shift+Up is neither a Ctrl nor a Shift move and
    // stays with the control.
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    const bool plain = modifiers == Qt::NoModifier;
    if (ctrl && key == Qt::Key_Up)
        runMove(a->previousInTableButton(), [](DanceEditScreen& s) { s.update().previousInTable(); });
    else if (ctrl && key == Qt::Key_Down)
        runMove(a->nextInTableButton(), [](DanceEditScreen& s) { s.update().nextInTable(); });
    else if ((shift && key == Qt::Key_Up) || (plain && key == Qt::Key_PageUp))
        runMove(a->previousFoundButton(), [](DanceEditScreen& s) { s.update().previousFound(); });
    else if ((shift && key == Qt::Key_Down) || (plain && key == Qt::Key_PageDown))
        runMove(a->nextFoundButton(), [](DanceEditScreen& s) { s.update().nextFound(); });
    else
        return false;
    return true;
}

// step is a plain function pointer, so the lambdas passed in cannot capture anything and get the
// screen as their argument.
void DanceEditWindow::runMove(QPushButton* button, void (*step)(DanceEditScreen&))
{
    // The button takes the focus first, as a click would: a box being typed
    // in is left (and shows the next dance's value); afterwards the screen
    // has the focus.
    button->setFocus(Qt::OtherFocusReason);
    step(m_screen);
    // The step may have hidden the window, in which case the focus is left alone.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void DanceEditWindow::placeForAccents()
{
    // The accented-character form has not come yet; the screen still makes
    // room for it where it will stand.
    QWidget::move(Twips::toPixelsX(AccentLeft, this), Twips::toPixelsY(AccentTop, this));
}

void DanceEditWindow::closeEvent(QCloseEvent* event)
{
    if (m_screen.isOpen()) {
        // The screen decides whether it closes, and the outcome is read back from isOpen().
        m_screen.closeBox();
        // A blank name the first time, a refused tag or a cancelled write keeps the screen open.
        if (m_screen.isOpen()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
