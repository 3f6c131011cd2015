/*
 * Runs a single-shot timer whose state follows the mode and the edit lock, with both setters
 * passing through update().
 */
#include "ui/display/screensavertimer.h"

ScreenSaverTimer::ScreenSaverTimer(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(IntervalMs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ScreenSaverTimer::expired);
}

void ScreenSaverTimer::setMode(bool screenSaver)
{
    m_mode = screenSaver;
    update();
}

void ScreenSaverTimer::setEditLock(bool locked)
{
    m_editLock = locked;
    update();
}

void ScreenSaverTimer::activity()
{
    if (m_mode && !m_editLock) {
        m_timer.start();
    }
}

void ScreenSaverTimer::update()
{
    if (m_mode && !m_editLock) {
        // A count already running goes on, so setting the same mode again does not postpone the
        // expiry.
        if (!m_timer.isActive()) {
            m_timer.start();
        }
    } else {
        m_timer.stop();
    }
}
