#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Timer;
class Timers;

// The main window's Notice frame (caption "Notice", a text area and "&OK") and
// the 6 s notice timer, as a model: the main window renders it, tests inspect it.
// Sizes are in twips.
class Notices : public QObject {
    Q_OBJECT
public:
    static constexpr int NoticeTimerMs = 6000;
    static constexpr const char* ThinkingText = "... Thinking ... thinking ...";

    explicit Notices(Timers& timers, QObject* parent = nullptr);
    ~Notices() override;

    // Shows `text`; with `withOk` the frame is widened and the OK button shown,
    // without it the busy pointer is shown instead. Emits changed() and
    // paintRequested() so the window can paint before a long operation.
    void noticeOn(const QString& text, bool withOk);
    // Replaces the text and shows the frame without changing sizes or pointer.
    void noticeText(const QString& text);
    // Hides the frame, restores the pointer and the remembered sizes.
    void noticeOff();
    // The "&OK" button.
    void pressOk();
    // Starts (or restarts) the one-shot 6 s timer that hides every notice.
    void startNoticeTimer();
    bool noticeTimerRunning() const;

    // While the "Update a dance" screen shows its own notice, the main window's
    // frame stays hidden.
    void setOtherScreenNoticeShowing(bool showing);
    bool otherScreenNoticeShowing() const { return m_otherShowing; }

    // Busy pointer, shown by long operations and by a notice without OK.
    void setBusy(bool busy);
    bool busy() const { return m_busy; }

    bool visible() const { return m_visible; }
    bool okVisible() const { return m_okVisible; }
    const QString& text() const { return m_text; }
    int frameWidth() const { return m_frameWidth; }
    int frameHeight() const { return m_frameHeight; }
    int textWidth() const { return m_textWidth; }
    int textHeight() const { return m_textHeight; }
    // Enlarges the frame to hold several lines (used for lists of names).
    void setFrameSize(int width, int height, int textWidth, int textHeight);

Q_SIGNALS:
    void changed();
    // A notice was put on screen: the view should paint now.
    void paintRequested();
    // The notice timer fired: every screen hides its notice; the main window
    // puts the focus into the search box unless the Setup screen is visible.
    void noticeTimerFired();

private:
    std::unique_ptr<Timer> m_timer;
    QString m_text;
    bool m_visible = false;
    bool m_okVisible = true;
    bool m_busy = false;
    bool m_otherShowing = false;
    int m_frameWidth = 5865;
    int m_frameHeight = 2385;
    int m_textWidth = 5500;
    int m_textHeight = 1785;
    int m_savedFrameWidth = 0;
    int m_savedFrameHeight = 0;
    int m_savedTextWidth = 0;
    int m_savedTextHeight = 0;
};
