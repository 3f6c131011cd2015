#pragma once

#include <QObject>
#include <QTimer>

// The main window's inactivity timer for the display's screen-saver mode:
// 50 s after the last activity it expires once; activity (mouse movement over
// the main window, keys in its search box) starts the count again. It does
// not run while the mode is off or the edit lock is on.
class ScreenSaverTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 50000;

    explicit ScreenSaverTimer(QObject* parent = nullptr);

    void setMode(bool screenSaver);
    void setEditLock(bool locked);
    void activity();
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void expired();

private:
    void update();

    QTimer m_timer;
    bool m_mode = false;
    bool m_editLock = false;
};
