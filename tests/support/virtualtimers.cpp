/*
 * Runs timers on a millisecond counter instead of real time. A timer enters itself in a shared
 * State when built and takes itself out when destroyed; advance() keeps asking State for the
 * earliest armed timer, moves the clock to its due time and fires it. Timers and VirtualTimers
 * share ownership of the State, so it lives until the last of them is gone.
 */
#include "support/virtualtimers.h"

#include <QHash>

#include <gtest/gtest.h>
#include <vector>

class VirtualTimer;

struct VirtualTimers::State {
    qint64 now = 0;
    // Taken at each arming and each firing, so that timers due at the same time can be put in
    // order.
    quint64 nextSequence = 0;
    bool advancing = false;
    // Not owned: whoever called create() holds the timer, and its destructor removes the entry.
    std::vector<VirtualTimer*> timers; // creation order
    QHash<QString, int> fired;

    VirtualTimer* nextDue(qint64 limit) const;
};

class VirtualTimer final : public Timer {
public:
    VirtualTimer(std::shared_ptr<VirtualTimers::State> state, QString name)
        : m_state(std::move(state))
        , m_name(std::move(name))
    {
        m_state->timers.push_back(this);
    }
    ~VirtualTimer() override { std::erase(m_state->timers, this); }

    bool armed() const { return isEnabled() && interval() > 0; }
    qint64 due() const { return m_due; }
    quint64 sequence() const { return m_sequence; }
    const QString& name() const { return m_name; }

    // Fires at the due time; the next firing is one interval later unless the
    // handler changes the timer.
    void trigger()
    {
        // The next firing is set before the handler runs, so a handler that stops or re-arms the
        // timer has the last word.
        m_due += interval();
        m_sequence = m_state->nextSequence++;
        m_state->fired[m_name] += 1;
        // Must stay last, since the handler may destroy this timer.
        fire();
    }

private:
    void schedule() override
    {
        m_due = m_state->now + interval();
        m_sequence = m_state->nextSequence++;
    }
    // Nothing to undo: armed() is asked afresh at each search, so a disabled timer is simply
    // passed over.
    void cancel() override {}

    std::shared_ptr<VirtualTimers::State> m_state;
    QString m_name;
    qint64 m_due = 0;
    quint64 m_sequence = 0;
};

VirtualTimer* VirtualTimers::State::nextDue(qint64 limit) const
{
    VirtualTimer* best = nullptr;
    for (VirtualTimer* timer : timers) {
        if (!timer->armed() || timer->due() > limit)
            continue;
        if (!best || timer->due() < best->due() ||
            (timer->due() == best->due() && timer->sequence() < best->sequence()))
            best = timer;
    }
    return best;
}

VirtualTimers::VirtualTimers()
    : m_state(std::make_shared<State>())
{
}

VirtualTimers::~VirtualTimers() = default;

std::unique_ptr<Timer> VirtualTimers::create(const QString& name)
{
    return std::make_unique<VirtualTimer>(m_state, name);
}

void VirtualTimers::advance(qint64 ms)
{
    if (m_state->advancing) {
        ADD_FAILURE() << "VirtualTimers::advance called from inside a timer handler";
        return;
    }
    EXPECT_GE(ms, 0) << "virtual time runs forward only";
    m_state->advancing = true;
    // A negative ms, reported just above, counts as 0, so the clock does not go back.
    const qint64 target = m_state->now + std::max<qint64>(ms, 0);
    // The search starts over after each firing because a handler may have changed the list. With
    // one 30 ms timer armed at 0, advance(100) fires at 30, 60 and 90 and leaves the clock at 100.
    while (VirtualTimer* timer = m_state->nextDue(target)) {
        m_state->now = timer->due();
        timer->trigger();
    }
    m_state->now = target;
    m_state->advancing = false;
}

bool VirtualTimers::advanceToNext()
{
    const std::optional<qint64> due = nextDueMs();
    if (!due)
        return false;
    advance(*due - m_state->now);
    return true;
}

qint64 VirtualTimers::nowMs() const
{
    return m_state->now;
}

std::optional<qint64> VirtualTimers::nextDueMs() const
{
    std::optional<qint64> result;
    for (const VirtualTimer* timer : m_state->timers) {
        if (timer->armed() && (!result || timer->due() < *result))
            result = timer->due();
    }
    return result;
}

QStringList VirtualTimers::armedNames() const
{
    QStringList names;
    for (const VirtualTimer* timer : m_state->timers) {
        if (timer->armed())
            names.append(timer->name());
    }
    return names;
}

int VirtualTimers::firedCount(const QString& name) const
{
    return m_state->fired.value(name, 0);
}
