/*
 * Holds back work that depends on a load until the engine has answered. load() raises the waiting
 * flag; the answer lowers it, runs its own step and then drains the queue that deferWhileBusy(),
 * whenSettled() and whenIdle() fill. Because the step runs before the queue, it can ask for a
 * further load and keep the rest waiting.
 */
#include "playback/loadgate.h"

#include "platform/timers.h"

#include <algorithm>
#include <utility>

LoadGate::LoadGate(AudioEngine& engine)
    : m_engine(engine)
{
}

LoadGate::~LoadGate() = default;

void LoadGate::load(const QString& text, Answer next)
{
    const quint64 ticket = ++m_ticket;
    m_awaiting = true;
    const std::weak_ptr<int> alive = m_alive;
    m_engine.load(text, [this, alive, ticket, next = std::move(next)](const AudioEngine::LoadResult& result) {
        // The expiry test comes first because reading m_ticket needs a living gate. An answer
        // overtaken by a newer load() carries an old ticket and is dropped.
        if (alive.expired() || ticket != m_ticket)
            return;
        m_awaiting = false;
        next(result);
        runDeferred();
    });
}

bool LoadGate::deferWhileBusy(std::function<void()> operation)
{
    if (!m_awaiting)
        return false;
    m_deferred.push_back(std::move(operation));
    return true;
}

void LoadGate::whenSettled(std::function<void()> step)
{
    if (m_awaiting)
        m_deferred.push_back(std::move(step));
    else
        step();
}

void LoadGate::whenIdle(Timer& timer, std::function<void()> handler)
{
    if (!m_awaiting) {
        handler();
        return;
    }
    if (std::find(m_timersWaiting.begin(), m_timersWaiting.end(), &timer) != m_timersWaiting.end())
        return;
    m_timersWaiting.push_back(&timer);
    m_deferred.push_back([this, &timer, handler = std::move(handler)] {
        // Taken off the list before the handler runs, so that a firing during a load the handler
        // asks for can be kept again.
        m_timersWaiting.erase(std::find(m_timersWaiting.begin(), m_timersWaiting.end(), &timer));
        if (timer.isEnabled())
            handler();
    });
}

void LoadGate::runDeferred()
{
    // An operation that asks for another load ends the loop; the rest waits for that answer.
    while (!m_awaiting && !m_deferred.empty()) {
        std::function<void()> operation = std::move(m_deferred.front());
        m_deferred.pop_front();
        // What the operation itself leaves for later goes ahead of what was waiting behind it.
        std::deque<std::function<void()>> behind = std::exchange(m_deferred, {});
        operation();
        for (std::function<void()>& waiting : behind)
            m_deferred.push_back(std::move(waiting));
    }
}
