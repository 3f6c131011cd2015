#include "timers.h"

#include <QTimer>

namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(const QString& name)
    {
        m_timer.setObjectName(name);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }

    void setInterval(int ms) override
    {
        m_interval = ms;
        if (m_enabled)
            restart();
    }
    int interval() const override { return m_interval; }

    void setEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        if (enabled)
            restart();
        else
            m_timer.stop();
    }
    bool isEnabled() const override { return m_enabled; }

private:
    void restart()
    {
        if (m_interval > 0)
            m_timer.start(m_interval);
        else
            m_timer.stop();
    }

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace

std::unique_ptr<Timer> QtTimers::create(const QString& name)
{
    return std::make_unique<QtTimer>(name);
}
