#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <mutex>

// The link between a long job on a worker thread and the UI-thread object
// that started it: the job posts its steps back to the owner, and the owner
// may let go of the job at any time (it is cancelled, or the owner is being
// destroyed), after which nothing more reaches it. The job holds the link by
// a shared pointer, so the link outlives whichever side ends first.
//
// Thread: post() and cancel from the worker; release() and the owner's reads
// of `cancel` from the owner's thread.
template <typename Owner> class WorkerLink {
public:
    explicit WorkerLink(Owner* owner)
        : m_owner(owner)
    {
    }

    // Set to ask the job to stop after the step it is on.
    std::atomic<bool> cancel{false};

    // Runs `step(owner)` on the owner's thread, unless the owner let go first.
    template <typename Step> void post(Step step)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_owner)
            return;
        // Queued to the owner: Qt drops the call if the owner is deleted first.
        QMetaObject::invokeMethod(
            m_owner, [target = m_owner, step = std::move(step)]() mutable { step(*target); }, Qt::QueuedConnection);
    }

    // The owner lets go: nothing more is delivered, and the job is asked to stop.
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_owner = nullptr;
        cancel = true;
    }

private:
    std::mutex m_mutex;
    Owner* m_owner = nullptr;
};
