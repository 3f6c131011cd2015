#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

// Runs `job` on a pool thread and hands its result to `then` on `context`'s
// thread (the UI thread), unless `context` is gone by then. `job` must hold
// copies only. Returns at once.
template <typename Result>
void runOffThread(QObject* context, std::function<Result()> job, std::function<void(const Result&)> then)
{
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, then = std::move(then)] {
        const QFuture<Result> future = watcher->future();
        watcher->deleteLater();
        if (future.resultCount() > 0)
            then(future.result());
    });
    auto promise = std::make_shared<QPromise<Result>>();
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, job = std::move(job)] {
        promise->addResult(job());
        promise->finish();
    });
}
