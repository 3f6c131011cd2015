/*
 * Backs Timer with a QTimer, whose timeouts go to fire().
 */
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

private:
    void schedule() override
    {
        // A QTimer at 0 would fire on every event loop pass, so 0 stops it; start() on a running
        // one restarts the count.
        if (interval() > 0)
            m_timer.start(interval());
        else
            m_timer.stop();
    }
    void cancel() override { m_timer.stop(); }

    QTimer m_timer;
};

} // namespace

std::unique_ptr<Timer> QtTimers::create(const QString& name)
{
    return std::make_unique<QtTimer>(name);
}
