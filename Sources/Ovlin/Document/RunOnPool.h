#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Document/PoolWorkGroup.h"

// Slow work runs on the global thread pool and its result comes back to the object that asked
// for it, on that object's (the GUI) thread. The result is dropped when the object has been
// destroyed meanwhile: the watcher that carries it belongs to the object and goes with it.

namespace RunOnPoolDetail {

// One piece of pool work: `body` reports to `promise`. The ticket is declared first, so it goes
// last, once the body and everything it captured have gone.
template <typename Result, typename Body>
struct Task {
    PoolWorkGroup::Ticket ticket;
    std::shared_ptr<QPromise<Result>> promise;
    Body body;

    void operator()()
    {
        try {
            promise->addResult(body(*promise));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    }
};

// Runs `body` on the pool with the promise it reports to, counted in `group` when one is given;
// the future holds what `body` returns or the exception it throws.
template <typename Result, typename Body>
QFuture<Result> start(Body body, PoolWorkGroup* group)
{
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(
        Task<Result, Body>{group ? group->enter() : nullptr, std::move(promise), std::move(body)});
    return future;
}

// A watcher owned by `owner` that hands the finished future to `deliver` on `owner`'s thread and
// then deletes itself.
template <typename Result, typename Deliver>
QFutureWatcher<Result>* deliverTo(QObject* owner, Deliver deliver)
{
    auto* watcher = new QFutureWatcher<Result>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                     [watcher, deliver = std::move(deliver)]() mutable {
                         watcher->deleteLater();
                         deliver(watcher->future());
                     });
    return watcher;
}

}

// Runs `work` on the global thread pool, counted in `group` when one is given. The future holds
// what it returns, or the exception it throws.
template <typename Work>
QFuture<std::invoke_result_t<Work&>> startOnPool(Work work, PoolWorkGroup* group = nullptr)
{
    using Result = std::invoke_result_t<Work&>;
    return RunOnPoolDetail::start<Result>(
        [work = std::move(work)](QPromise<Result>&) mutable { return work(); }, group);
}

// Runs `work` on the global thread pool and, once it has finished, calls `deliver` with its
// finished future on `owner`'s thread, unless `owner` has been destroyed by then. Returns the
// work's future (finished before `deliver` runs). Counted in `group` when one is given.
template <typename Work, typename Deliver>
QFuture<std::invoke_result_t<Work&>> runOnPool(QObject* owner, Work work, Deliver deliver,
                                               PoolWorkGroup* group = nullptr)
{
    using Result = std::invoke_result_t<Work&>;
    QFuture<Result> future = startOnPool(std::move(work), group);
    RunOnPoolDetail::deliverTo<Result>(owner, std::move(deliver))->setFuture(future);
    return future;
}

// As runOnPool, for work that says how far it got: `work` is called with a function that takes
// a progress value from 0 to `progressMaximum`, and `progress` hears the values on `owner`'s
// thread, before `deliver`. Values that come in a burst may be passed over, but never
// `progressMaximum`.
template <typename Work, typename Progress, typename Deliver>
QFuture<std::invoke_result_t<Work&, std::function<void(int)>>>
runOnPoolWithProgress(QObject* owner, int progressMaximum, Work work, Progress progress, Deliver deliver)
{
    using Result = std::invoke_result_t<Work&, std::function<void(int)>>;
    QFuture<Result> future = RunOnPoolDetail::start<Result>(
        [progressMaximum, work = std::move(work)](QPromise<Result>& promise) mutable {
            promise.setProgressRange(0, progressMaximum);
            return work([&promise](int value) { promise.setProgressValue(value); });
        },
        nullptr);
    QFutureWatcher<Result>* watcher = RunOnPoolDetail::deliverTo<Result>(owner, std::move(deliver));
    QObject::connect(watcher, &QFutureWatcherBase::progressValueChanged, owner, std::move(progress));
    watcher->setFuture(future);
    return future;
}
