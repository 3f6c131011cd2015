/*
 * Runs the display window: placing it, switching it on and off, checking its position against the
 * main window, and giving the keyboard back to the search box. Positions on the desktop are
 * converted with the primary screen's dots per inch, lengths inside the window with the widget's
 * own. Input arrives through the window's handlers and, for its child widgets, through
 * eventFilter(). Handling the display sets m_interaction, which the keep-focus tick clears before
 * it checks the placement. The notices and fudge boxes are placed relative to m_bandTop, so that
 * value has to fit the current window height first.
 */
#include "ui/display/dancehalldisplay.h"

#include "display/displaylayout.h"
#include "display/monitorpositionfile.h"
#include "display/refreshdisplay.h"
#include "settings/settings.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
using namespace DisplayLayout;

constexpr int BandTopDesigned = 3960;

const QString CustomizeInstruction =
    QStringLiteral("In the blue box,\r\nenter # of dances \r\nto display.\r\n0=restore default");
const QString ResetNotice =
    QStringLiteral("We reset size of Dance Hall Display so it's not completely blocked by Programming screen");

// Scale for desktop positions, with 96 as the fallback when there is no screen. At 96 dpi one
// pixel is 15 twips.
double desktopDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

// Decides which keys go to the main window: with Shift only F12, without it F1 to F8, F11 and F12.
// Ctrl and Alt are not looked at, and F9 and F10 are not passed on.
bool passedOn(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    if (shift) {
        return key == Qt::Key_F12;
    }
    return (key >= Qt::Key_F1 && key <= Qt::Key_F8) || key == Qt::Key_F11 || key == Qt::Key_F12;
}
} // namespace

DanceHallDisplay::DanceHallDisplay(Settings& settings, const QString& programDir, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_settings(settings)
    , m_programDir(programDir)
{
    setWindowTitle(m_content.caption);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_e.create(this);
    for (QWidget* widget : m_e.all()) {
        // Mouse and key events go to the child under the pointer or with the focus, so the filter
        // is how the window sees them. Tracking is needed on each child as well, or moves would
        // arrive only while a button is held.
        widget->installEventFilter(this);
        widget->setMouseTracking(true);
    }
    // textEdited fires for typing only, so the clear() and setText() calls on this box elsewhere
    // do not run customizeTextChanged().
    connect(m_e.customize, &QLineEdit::textEdited, this, &DanceHallDisplay::customizeTextChanged);
    connect(m_e.noticeOk, &QPushButton::clicked, this, [this] {
        m_e.noticeFrame->hide();
        Q_EMIT focusToSearchBox();
    });

    m_keepFocus.setInterval(KeepFocusMs);
    connect(&m_keepFocus, &QTimer::timeout, this, &DanceHallDisplay::keepFocusTick);
    // The timer already runs while the display is off; CheckDisplayPlacement() returns early in
    // that state.
    m_keepFocus.start();
    m_noticeTimer.setInterval(NoticeLongMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, &DanceHallDisplay::noticeTick);

    m_content.duration.clear();
    m_e.duration->clear();
    m_e.customizeNotice->setText(CustomizeInstruction);
    // A negative panelBackground stands for no chosen colour and gives black.
    ApplyDisplayBackColor(m_settings.panelBackground < 0 ? DisplayColour::Black : m_settings.panelBackground);
    m_e.progress->resize(px(900), px(250));
    loadPicture(QStringLiteral("default.jpg"));
    // At 96 dpi this is 987 by 730 pixels.
    resize(px(14805), px(10950));
    m_bandTop = BandTopDesigned;
    recordSpaces();
}

DanceHallDisplay::~DanceHallDisplay() = default;

void DanceHallDisplay::setInputsProvider(std::function<DisplayInputs()> provider)
{
    m_inputs = std::move(provider);
}

void DanceHallDisplay::setMainWindow(QWidget* mainWindow, QWidget* searchBox)
{
    m_mainWindow = mainWindow;
    m_searchBox = searchBox;
}

int DanceHallDisplay::tw(int pixels) const
{
    // Uses the widget's own dots per inch, unlike desktopDpi(), so the two scales must not be
    // mixed for one value.
    return pixelsToTwips(pixels, logicalDpiY());
}

int DanceHallDisplay::px(int twips) const
{
    return twipsToPixels(twips, logicalDpiY());
}

QRect DanceHallDisplay::pxRect(int left, int top, int width, int height) const
{
    // Widths and heights that come out negative, as in a very small window, become 0.
    return QRect(px(left), px(top), std::max(px(width), 0), std::max(px(height), 0));
}

int DanceHallDisplay::widthTwips() const
{
    return tw(width());
}

int DanceHallDisplay::heightTwips() const
{
    return tw(height());
}

QRect DanceHallDisplay::twipsGeometry() const
{
    const double dpi = desktopDpi();
    // The frame is included because CheckDisplayPlacement() compares this with the main window's
    // frameGeometry().
    const QRect g = frameGeometry();
    return QRect(pixelsToTwips(g.x(), dpi), pixelsToTwips(g.y(), dpi), pixelsToTwips(g.width(), dpi),
                 pixelsToTwips(g.height(), dpi));
}

int DanceHallDisplay::danceCount() const
{
    // Limits whatever the settings hold: 9 gives 5 and -1 gives 0, where 0 means the default
    // layout.
    return std::clamp(m_settings.displayDanceCount, 0, 5);
}

int DanceHallDisplay::fudge() const
{
    // Read from the box on every call, also while the box is hidden, so its text must survive
    // hiding.
    return fudgeFrom(m_e.fudgeBox->text());
}

void DanceHallDisplay::ApplyDisplayBackColor(int rgb)
{
    m_windowBackground = rgb;
    QPalette pal = palette();
    // Red is in the lowest byte and blue in the third: 255 is pure red, 0xFF0000 pure blue.
    pal.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    setPalette(pal);
    m_e.applyBackground(rgb, m_content);
}

// --- Switching on and off -----------------------------------------------------

QScreen* DanceHallDisplay::mainScreen() const
{
    // The main window may not be set yet, so the primary screen stands in.
    if (m_mainWindow != nullptr && m_mainWindow->screen() != nullptr) {
        return m_mainWindow->screen();
    }
    return QGuiApplication::primaryScreen();
}

QList<QRect> DanceHallDisplay::screenRects(int* mainIndex) const
{
    QList<QRect> rects;
    const auto all = QGuiApplication::screens();
    for (int i = 0; i < all.size(); ++i) {
        rects << all[i]->geometry();
        // mainIndex is written only on a match, so callers set it to 0 beforehand.
        if (all[i] == mainScreen()) {
            *mainIndex = i;
        }
    }
    return rects;
}

void DanceHallDisplay::placeOnScreen()
{
    const double dpi = desktopDpi();
    const QRect remembered(twipsToPixels(m_settings.displayLeft, dpi), twipsToPixels(m_settings.displayTop, dpi),
                           twipsToPixels(m_settings.displayWidth, dpi), twipsToPixels(m_settings.displayHeight, dpi));
    int primary = 0;
    const QList<QRect> screens = screenRects(&primary);
    const QRect target = placeOnScreens(remembered, screens, primary);
    // A maximized or minimized window has to return to normal first, so that the rectangle applies
    // to the normal window.
    if (isMaximized() || isMinimized()) {
        showNormal();
    }
    setGeometry(target);
}

void DanceHallDisplay::switchOn()
{
    // Taken before m_on changes: true only when the display was both off and hidden. Calling
    // switchOn() on a visible display therefore keeps the current band position.
    const bool created = !m_on && !isVisible();
    m_on = true;
    // Also restarts the keep-focus timer, which switchOff() and closeForExit() stop.
    keep_monitor_on();
    placeOnScreen();
    if (created) {
        // Needs the height set by placeOnScreen(), because the stored band position is a fraction
        // of it.
        m_bandTop = bandTopFromFraction(m_settings.displayCentreFraction, heightTwips());
        m_bandTop = boundBandTop(m_bandTop, heightTwips());
        recordSpaces();
    }
    keep_monitor_on();
    m_settings.setDisplayOnSecondMonitor(true);
    // storeGeometry() writes 1 for maximized; 2 is accepted here as well.
    if (m_settings.displayWindowState == 1 || m_settings.displayWindowState == 2) {
        showMaximized();
    } else {
        show();
    }
    // Laid out after showing, since maximizing can change the size.
    resizeProcedure();
    AdjustLegendLabels();
    DisplayInputs inputs = m_inputs ? m_inputs() : DisplayInputs();
    // A string comparison: an empty line or a single space is not greater than " ", so nothing is
    // refreshed when no dance is named.
    if (inputs.nowPlayingLine > QStringLiteral(" ")) {
        RefreshDisplay();
    }
    Q_EMIT switchedOn(true);
    Q_EMIT settingsChanged();
}

QPoint DanceHallDisplay::positionTwips() const
{
    const double dpi =
        QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96.0;
    // x() and y() are the frame's corner, which matches the move() in moveToTwips().
    // storeGeometry() records the client area instead, to go with setGeometry().
    return QPoint(pixelsToTwips(x(), dpi), pixelsToTwips(y(), dpi));
}

void DanceHallDisplay::closeForExit()
{
    if (m_on)
        storeGeometry();
    hide();
    m_keepFocus.stop();
}

void DanceHallDisplay::switchOff()
{
    // A second call does nothing, so the signals are not repeated.
    if (!m_on) {
        return;
    }
    // Stored before hiding, while the window still has its shown state.
    storeGeometry();
    m_on = false;
    hide();
    m_keepFocus.stop();
    m_interaction = false;
    m_settings.setDisplayOnSecondMonitor(false);
    Q_EMIT switchedOn(false);
    Q_EMIT settingsChanged();
}

void DanceHallDisplay::toggle()
{
    if (m_on) {
        switchOff();
    } else {
        switchOn();
    }
}

void DanceHallDisplay::closeEvent(QCloseEvent* event)
{
    storeGeometry();
    // Cleared before the signal, so a slot that asks isOn() gets the new state.
    m_on = false;
    m_settings.setDisplayOnSecondMonitor(false);
    event->accept();
    Q_EMIT switchedOn(false);
}

void DanceHallDisplay::storeGeometry()
{
    // A minimized window has no useful place, so the values stored earlier stay.
    if (isMinimized()) {
        return;
    }
    const double dpi = desktopDpi();
    // For a maximized window the normal rectangle is kept, so restoring it later does not give a
    // screen-sized window. An invalid rectangle leaves the stored place alone.
    const QRect g = isMaximized() ? normalGeometry() : geometry();
    m_settings.displayWindowState = isMaximized() ? 1 : 0;
    if (g.isValid()) {
        m_settings.displayLeft = pixelsToTwips(g.x(), dpi);
        m_settings.displayTop = pixelsToTwips(g.y(), dpi);
        m_settings.displayWidth = pixelsToTwips(g.width(), dpi);
        m_settings.displayHeight = pixelsToTwips(g.height(), dpi);
    }
}

void DanceHallDisplay::moveToTwips(QPoint topLeft)
{
    const double dpi = desktopDpi();
    move(twipsToPixels(topLeft.x(), dpi), twipsToPixels(topLeft.y(), dpi));
    storeGeometry();
}

void DanceHallDisplay::reset(bool fromPlacementCheck)
{
    // switchOn() and the signals below can lead back here; the flag makes such a nested call a
    // no-op.
    if (m_resetting) {
        return;
    }
    m_resetting = true;
    keep_monitor_on();
    // A reset of a switched-off display also switches it on.
    if (!m_on) {
        switchOn();
    }
    // Leaves the maximized state before the geometry is set, so storeGeometry() records window
    // state 0.
    showNormal();
    int primary = 0;
    const QList<QRect> screens = screenRects(&primary);
    // The empty rectangle means that no remembered place is used.
    setGeometry(placeOnScreens(QRect(), screens, primary));
    storeGeometry();
    // Splits the free height equally above and below the band, so it must follow the new geometry.
    m_bandTop = (heightTwips() - BandHeight) / 2;
    recordSpaces();
    m_settings.displayDanceCount = 0;
    m_settings.line36Item2 = Settings::textToken(QStringLiteral("800"));
    AdjustImage();
    AdjustUpNextLabels();
    AdjustPrevLabels();
    AdjustLegendLabels();
    keep_monitor_on();
    activateWindow();
    setFocus();
    // Only the automatic reset explains itself; one asked for by the user shows no notice.
    if (fromPlacementCheck) {
        m_e.noticeText->setText(ResetNotice);
        m_e.noticeFrame->setGeometry(pxRect(1560, 1680, 6975, 1095));
        const QRect frame = m_e.noticeFrame->rect();
        // Leaves 400 twips free at the bottom for the OK button, which is centred there.
        m_e.noticeText->setGeometry(frame.adjusted(4, 4, -4, -px(400)));
        m_e.noticeOk->setGeometry(frame.width() / 2 - px(400), frame.height() - px(380), px(800), px(340));
        m_e.noticeFrame->show();
        m_e.noticeFrame->raise();
        Q_EMIT placementResetNotice(ResetNotice);
    }
    resizeProcedure();
    m_resetting = false;
    Q_EMIT settingsChanged();
}

void DanceHallDisplay::CheckDisplayPlacement()
{
    // With one screen the reset cannot move the display off the main window;
    // repeating it every keep-focus tick would only take the keyboard away.
    if (!m_on || !isVisible() || m_mainWindow == nullptr || QGuiApplication::screens().size() < 2) {
        return;
    }
    const double dpi = desktopDpi();
    const QRect main = m_mainWindow->frameGeometry();
    const QRect mainTwips(pixelsToTwips(main.x(), dpi), pixelsToTwips(main.y(), dpi), pixelsToTwips(main.width(), dpi),
                          pixelsToTwips(main.height(), dpi));
    const QScreen* primary = mainScreen();
    const int primaryWidth = primary != nullptr ? pixelsToTwips(primary->geometry().width(), dpi) : 0;
    // reset() marks an interaction again, so m_interaction is true after a repair.
    if (needsPlacementReset(true, twipsGeometry(), mainTwips, primaryWidth, m_interaction)) {
        reset(true);
    }
}

// --- Focus rules --------------------------------------------------------------

void DanceHallDisplay::keep_monitor_on()
{
    // The timer is not restarted when it already runs. The flag therefore lasts until the next
    // tick, which can come at any moment up to KeepFocusMs away, not a full period after the last
    // action.
    m_interaction = true;
    if (!m_keepFocus.isActive()) {
        m_keepFocus.start();
    }
}

void DanceHallDisplay::keepFocusTick()
{
    // Cleared first, so the placement check below runs with no interaction in force.
    m_interaction = false;
    CheckDisplayPlacement();
}

void DanceHallDisplay::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    keep_monitor_on();
    // Makes the next mouse move a starting point only, so the focus is not sent away by a distance
    // measured from an old position.
    m_firstMove = true;
    m_e.applyBackground(m_windowBackground, m_content);
}

void DanceHallDisplay::ReturnFocusOnMouseMove(QPoint globalPos)
{
    // While the band is dragged the movement is intended and must not send the focus away.
    if (m_dragging) {
        return;
    }
    const QPoint pos(tw(globalPos.x()), tw(globalPos.y()));
    if (m_firstMove) {
        m_firstMove = false;
        m_lastMouse = pos;
        setFocus();
        return;
    }
    if (!m_interaction) {
        // The distance is measured from the previous move event, in twips: at 96 dpi 4 pixels are
        // 60 and count, 3 pixels are 45 and do not.
        const bool moved = std::abs(pos.x() - m_lastMouse.x()) > 50 || std::abs(pos.y() - m_lastMouse.y()) > 50;
        if (moved && m_mainWindow != nullptr && m_mainWindow->isVisible() && m_searchBox != nullptr &&
            m_searchBox->isEnabled()) {
            // The search box belongs to another window; setFocus() alone would not bring that
            // window the keyboard.
            m_searchBox->activateWindow();
            m_searchBox->setFocus();
        }
    }
    // Updated during an interaction too, so the first move after it is compared with a recent
    // position.
    m_lastMouse = pos;
}

bool DanceHallDisplay::handleKey(QKeyEvent* event)
{
    // Returns true when the key was used here, which stops its normal handling; other keys, such
    // as the arrows, give false.
    keep_monitor_on();
    if (passedOn(event->key(), event->modifiers())) {
        Q_EMIT functionKey(event->key(), event->modifiers() & Qt::ShiftModifier);
        return true;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        // Typing is meant for the main window, so it ends the interaction that was marked on
        // entry.
        m_interaction = false;
        if (m_mainWindow != nullptr && m_mainWindow->isVisible() && m_searchBox != nullptr &&
            m_searchBox->isEnabled()) {
            m_searchBox->activateWindow();
            m_searchBox->setFocus();
        }
        Q_EMIT focusToSearchBox();
        return true;
    }
    return false;
}

void DanceHallDisplay::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event)) {
        QWidget::keyPressEvent(event);
    }
}

bool DanceHallDisplay::event(QEvent* event)
{
    // Moving or sizing the window by hand counts as handling the display.
    if (event->type() == QEvent::NonClientAreaMouseButtonPress) {
        keep_monitor_on();
    }
    return QWidget::event(event);
}

void DanceHallDisplay::mousePressEvent(QMouseEvent* event)
{
    keep_monitor_on();
    QWidget::mousePressEvent(event);
}

void DanceHallDisplay::mouseMoveEvent(QMouseEvent* event)
{
    ReturnFocusOnMouseMove(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void DanceHallDisplay::screenSaverExpired(bool otherScreenOpen)
{
    // Another open screen has precedence, and a display that is off or hidden is not brought back.
    if (!m_on || !isVisible() || otherScreenOpen) {
        return;
    }
    raise();
    activateWindow();
    setFocus();
}

bool DanceHallDisplay::eventFilter(QObject* watched, QEvent* event)
{
    // These two boxes take typing and mouse moves for themselves, so the focus rules below leave
    // them out.
    const bool textBox = watched == m_e.customize || watched == m_e.fudgeBox;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        keep_monitor_on();
        if (m_e.isBandElement(watched)) {
            m_dragging = true;
            // Press position and band position are saved together, both in twips and the mouse in
            // global coordinates, so a moving window layout does not disturb them.
            m_dragOrigin = tw(mouse->globalPosition().toPoint().y());
            m_bandTopAtPress = m_bandTop;
        } else if (watched == m_e.previousTitle || watched == m_e.upNextTitle) {
            m_dragging = true;
            m_dragOrigin = tw(mouse->globalPosition().toPoint().y());
            m_bandTopAtPress = m_bandTop;
        } else if (watched == m_e.picture &&
                   (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            m_e.fudgeBox->setText(QStringLiteral("Test ScreenHeight correction  CLICK AGAIN when done"));
            m_e.fudgeExplanation->setText(
                QStringLiteral(" Fudge for screenheight currently: %1\nClick when done with input").arg(m_fudgeShown));
            const int W = widthTwips();
            // Both boxes end 100 twips from the right edge and are stacked above the band. With
            // m_bandTop at 3960 the explanation starts at 2660 and the input box at 2045.
            m_e.fudgeExplanation->setGeometry(pxRect(W - 3000 - 100, m_bandTop - 100 - 1200, 3000, 1200));
            m_e.fudgeBox->setGeometry(pxRect(W - 3495 - 100, m_bandTop - 100 - 1200 - 615, 3495, 615));
            m_e.fudgeBox->show();
            m_e.fudgeBox->raise();
            m_e.fudgeExplanation->show();
            m_e.fudgeExplanation->raise();
            // Starts the two-click sequence of fudgeBoxClicked() afresh.
            m_fudgeClicks = 0;
            for (int i = 0; i < 2; ++i) {
                QRect g = m_e.previous[i]->geometry();
                // Shortens the first two earlier-dance lines so that they end 100 twips before the
                // explanation.
                g.setRight(m_e.fudgeExplanation->x() - px(100));
                m_e.previous[i]->setGeometry(g);
            }
        } else if (watched == m_e.fudgeBox) {
            fudgeBoxClicked();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragging && m_e.isBandElement(watched)) {
            DragCentreBand(tw(mouse->globalPosition().toPoint().y()));
        } else if (!textBox) {
            ReturnFocusOnMouseMove(mouse->globalPosition().toPoint());
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // A band that moved more than 100 twips makes this a drag: 3960 to 4080 is one, 3960 to
        // 4040 still counts as a click. Without the test, ending a drag on the Customize box would
        // open it.
        const bool wasDrag = m_dragging && std::abs(m_bandTop - m_bandTopAtPress) > 100;
        m_dragging = false;
        if (watched == m_e.customize && !wasDrag) {
            customizeClicked();
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Passed-on function keys work even from inside the boxes; only the remaining keys stay
        // with them.
        if (textBox && !passedOn(key->key(), key->modifiers())) {
            keep_monitor_on();
            return false; // the boxes take typing
        }
        return handleKey(key);
    }
    case QEvent::FocusIn:
        keep_monitor_on();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Customisations ----------------------------------------------------------

void DanceHallDisplay::customizeClicked()
{
    m_e.customizeNotice->setText(CustomizeInstruction);
    m_e.customizeNotice->setStyleSheet(QStringLiteral("color: white; background: #800000;"));
    // The size has to fit the text before the width and height below are read for the placement.
    m_e.customizeNotice->adjustSize();
    const int W = widthTwips();
    const int noticeW = tw(m_e.customizeNotice->width());
    const int noticeH = tw(m_e.customizeNotice->height());
    // The notice ends 260 twips from the right edge and 50 twips above the band.
    m_e.customizeNotice->move(px(W - 260 - noticeW), px(m_bandTop - 50 - noticeH));
    m_e.customizeNotice->show();
    m_e.customizeNotice->raise();
    // The width of the first line stands for all of them; it is read before the lines are
    // shortened, and noticeTick() gives it back.
    m_rememberedPreviousWidth = m_e.previous[0]->width();
    for (QLabel* cell : m_e.previousCountry) {
        cell->hide();
    }
    if (!m_e.picture->isVisible()) {
        for (QLabel* line : m_e.previous) {
            // Lines end 100 twips before the notice; the lower limit of 0 covers a notice that
            // lies left of a line.
            line->resize(std::max(m_e.customizeNotice->x() - px(100) - line->x(), 0), line->height());
        }
    }
    m_e.customize->clear();
    m_customizing = true;
    m_noticeTimer.setInterval(NoticeLongMs);
    m_noticeTimer.start();
}

void DanceHallDisplay::customizeTextChanged(const QString& text)
{
    // An emptied box is input in progress: neither the notice nor the timer changes.
    if (text.isEmpty()) {
        return;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) {
        // Rejected input leaves the stored count and the running timer as they are.
        m_e.customizeNotice->setText(QStringLiteral("Only numbers please, btw 0 and 5!"));
        m_e.customizeNotice->setStyleSheet(QStringLiteral("color: yellow; background: #800000;"));
    } else if (value < 0 || value > 5) {
        m_e.customizeNotice->setText(QStringLiteral("Only numbers *btw* \r\n0 and 5 please!"));
        m_e.customizeNotice->setStyleSheet(QStringLiteral("color: yellow; background: #800000;"));
    } else {
        // Fractions are rounded, halves to the even number in the default rounding mode: 2.5 gives
        // 2 and 3.5 gives 4.
        const int count = static_cast<int>(std::nearbyint(value));
        m_e.customizeNotice->setText(count == 0 ? QStringLiteral("Restoring screen to default")
                                                : QStringLiteral("OK! using: ") + text);
        m_e.customizeNotice->setStyleSheet(QStringLiteral("color: white; background: #800000;"));
        m_settings.displayDanceCount = count;
        // Shortens the wait, so noticeTick() lays the window out again after one second instead of
        // eight.
        m_noticeTimer.setInterval(NoticeShortMs);
        m_noticeTimer.start();
    }
    m_e.customizeNotice->adjustSize();
}

void DanceHallDisplay::noticeTick()
{
    // Runs before the countries and widths are restored, as those steps adjust the finished
    // layout.
    resizeProcedure();
    m_e.customizeNotice->hide();
    if (m_customizing) {
        for (int i = 0; i < 5; ++i) {
            // A country comes back only if the content wants it shown and its row is within the
            // number of lines that fit above the band.
            m_e.previousCountry[i]->setVisible(m_content.previousCountryShown[i] &&
                                               i < previousBlock(m_bandTop, danceCount()).count);
        }
        // 0 means that no width was remembered.
        if (m_rememberedPreviousWidth > 0) {
            for (QLabel* line : m_e.previous) {
                line->resize(m_rememberedPreviousWidth, line->height());
            }
        }
        m_customizing = false;
    }
    m_e.customizeNotice->setText(CustomizeInstruction);
    m_e.customizeNotice->setStyleSheet(QStringLiteral("color: white; background: #800000;"));
    // Puts the label back in place of whatever was typed.
    m_e.customize->setText(QStringLiteral("Customize"));
    m_noticeTimer.setInterval(NoticeLongMs);
}

void DanceHallDisplay::fudgeBoxClicked()
{
    ++m_fudgeClicks;
    // The first click removes the prompt to make room for a number; the second takes the input and
    // closes both boxes.
    if (m_fudgeClicks == 1) {
        m_e.fudgeBox->clear();
    } else {
        bool ok = false;
        const double value = m_e.fudgeBox->text().trimmed().toDouble(&ok);
        // Text that is not a number leaves the value shown in the explanation unchanged.
        if (ok) {
            m_fudgeShown = fudgeFrom(m_e.fudgeBox->text());
        }
        m_e.fudgeBox->hide();
        m_e.fudgeExplanation->hide();
        m_fudgeClicks = 0;
        Q_UNUSED(value);
    }
    resizeProcedure();
}
