#pragma once

#include "display/displaycontent.h"
#include "display/displayinputs.h"
#include "display/displaywindow.h"
#include "ui/display/displayelements.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>

class QScreen;
struct Settings;

// The Dance Hall Display: the second window that faces the dancers. It reads
// the main window's state through an inputs provider (never changes it),
// lays itself out in twips through its screen's real dots per inch, and
// keeps the keyboard with the main window: function keys are passed on as
// signals, typing sends the focus to the main window's search box.
//
// Settings read and written (the caller saves the file when settingsChanged()
// is emitted): displayLeft/Top/Width/Height (twips), displayWindowState,
// displayCentreFraction, displayDanceCount, line36Item2 (fudge, "800" after a
// reset), displayOnSecondMonitor (the menu's check mark), and the display
// options it reads (showDuration, hideClock, highContrast, hideLegend,
// showCountriesPlayedEarlier, displayShowsComplexity). UI thread only.
class DanceHallDisplay : public QWidget, public DisplayWindow {
    Q_OBJECT
public:
    static constexpr int KeepFocusMs = 10000;
    static constexpr int NoticeLongMs = 8000;
    static constexpr int NoticeShortMs = 1000;

    DanceHallDisplay(Settings& settings, const QString& programDir, QWidget* parent = nullptr);
    ~DanceHallDisplay() override;

    // The main window's state for each refresh; called often, must be cheap.
    // The display fills `options` from the settings itself, and
    // `pictureExists` (when left empty) from the pictures folder of the
    // program directory.
    void setInputsProvider(std::function<DisplayInputs()> provider);
    // Where each refresh sends the window's place (twips) for mon2.txt. The
    // player hands it to the recovery files' writer thread; without one the
    // display writes the file itself.
    void setPositionWriter(std::function<void(QPoint)> writer) { m_positionWriter = std::move(writer); }
    // The windows the focus rules and the placement check look at.
    void setMainWindow(QWidget* mainWindow, QWidget* searchBox);
    // While the Setup screen is open the refresh does not check the placement.
    void setSetupOpen(bool open) { m_setupOpen = open; }
    // The Selector rows' background, used as the display's background.
    void ApplyDisplayBackColor(int rgb);
    void applyBackground(int rgb) override { ApplyDisplayBackColor(rgb); }

    // F11 and the menu item "Dance Program on 2nd Monitor".
    void switchOn() override;
    void switchOff();
    void toggle() override;
    bool isOn() const override { return m_on; }
    // "Reset 2nd Monitor Position+Params".
    void reset(bool fromPlacementCheck = false);
    void resetPlacement() override { reset(); }
    // The window's place now, in twips (what mon2.txt records).
    QPoint positionTwips() const override;
    // At exit: the display's place and size go into the settings, and it is
    // hidden without being switched off (a display shown at exit comes back
    // at the next start).
    void closeForExit() override;
    void bringToFront() override { raise(); }

    // Rebuilds every text from the inputs (the display's RefreshDisplay).
    void RefreshDisplay() override;
    // The play timers' updates between refreshes.
    void setClockText(const QString& text) override;
    void setProgress(double markerPosition, double barWidth) override;
    // Puts the window at a position read from mon2.txt (twips).
    void moveToTwips(QPoint topLeft) override;

    // The screen-saver timer expired: with no other screen open, come to the front.
    void screenSaverExpired(bool otherScreenOpen);

    // User interaction within the last keep-focus period.
    bool interaction() const { return m_interaction; }
    void keep_monitor_on();
    void CheckDisplayPlacement();
    void keepFocusTick();
    void noticeTick();

    // For tests and the window's own use.
    const DisplayContent& content() const { return m_content; }
    const DisplayElements& elements() const { return m_e; }
    int bandTopTwips() const { return m_bandTop; }
    int danceCount() const;
    int fudge() const;
    // Twips of the client area.
    int widthTwips() const;
    int heightTwips() const;
    QString currentPicture() const { return m_pictureShown; }

Q_SIGNALS:
    // A function key the main window acts on (F1-F8, F11, F12, Shift+F12).
    void functionKey(int key, Qt::KeyboardModifiers modifiers);
    // The user typed on the display: the main window's search box takes the focus.
    void focusToSearchBox();
    // The menu item's check mark follows.
    void switchedOn(bool on);
    // The settings should be written now.
    void settingsChanged();
    // The placement repair's message for the main window's small notice.
    void placementResetNotice(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int tw(int pixels) const; // pixels -> twips
    int px(int twips) const;  // twips -> pixels
    QRect pxRect(int left, int top, int width, int height) const;
    QRect twipsGeometry() const;

    void AdjustPrevLabels();
    void AdjustUpNextLabels();
    void AdjustLegendLabels();
    void AdjustImage();
    void FitPreviousToPicture();
    void layoutBand();
    void clockChanged();
    void fitTexts();
    void resizeProcedure();
    void recordSpaces();
    void DragCentreBand(int mouseTwips);
    void ReturnFocusOnMouseMove(QPoint globalPos);
    bool handleKey(QKeyEvent* event);
    void loadPicture(const QString& name);
    void customizeClicked();
    void customizeTextChanged(const QString& text);
    void fudgeBoxClicked();
    void storeGeometry();
    void placeOnScreen();
    // The screen of the main window (the primary one while it has none) and
    // every screen's rectangle, with the index of that screen.
    QScreen* mainScreen() const;
    QList<QRect> screenRects(int* mainIndex) const;

    Settings& m_settings;
    QString m_programDir;
    std::function<void(QPoint)> m_positionWriter;
    DisplayElements m_e;
    DisplayContent m_content;
    std::function<DisplayInputs()> m_inputs;
    QWidget* m_mainWindow = nullptr;
    QWidget* m_searchBox = nullptr;
    QTimer m_keepFocus;
    QTimer m_noticeTimer;

    bool m_on = false;
    bool m_setupOpen = false;
    bool m_interaction = false;
    bool m_firstMove = false;
    bool m_dragging = false;
    bool m_customizing = false;
    int m_dragOrigin = 0;
    int m_bandTopAtPress = 0;
    int m_bandTop = 3960;
    int m_spaceAbove = 3960;
    int m_spaceBelow = 3535;
    int m_windowBackground = DisplayColour::Black;
    int m_fudgeShown = 800; // the integer last entered, shown in the explanation
    int m_fudgeClicks = 0;
    int m_rememberedPreviousWidth = 0;
    QPoint m_lastMouse;
    QImage m_pictureImage;
    QString m_pictureShown;
    bool m_inRefresh = false;
    bool m_resetting = false;
};
