#pragma once

#include <QThreadPool>
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>

#include "Model/ComicError.h"

namespace ComicExportService {

// Makes `count` results with `make(position)`, up to `inFlight` at once on threads of their own,
// and hands them to `deliver` on the calling thread one at a time in position order as each is
// ready: exports draw several pages at once yet write them in order, and never hold more than
// a few. Throws ComicCancelled before handing over a result once `stop` is requested, the first
// failure of `make` in position order, and whatever `deliver` throws; work already started then
// finishes unseen and is dropped before this returns.
template <typename Result>
void makeInOrder(qsizetype count, int inFlight, const std::stop_token& stop,
                 const std::function<Result(qsizetype position)>& make,
                 const std::function<void(qsizetype position, Result result)>& deliver)
{
    // A pool of its own, so that waiting for a result here never takes a thread that the work
    // needs (the export itself may run on the global pool). Declared after everything the work
    // reads: its destructor waits for work still running when an error or a stop ends the loop.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(inFlight, 1));
    std::deque<std::future<Result>> pending;
    qsizetype nextToStart = 0;
    const auto startNext = [&] {
        auto task = std::make_shared<std::packaged_task<Result()>>(
            [&make, position = nextToStart] { return make(position); });
        pending.push_back(task->get_future());
        pool.start([task] { (*task)(); });
        ++nextToStart;
    };
    try {
        for (qsizetype position = 0; position < count; ++position) {
            if (stop.stop_requested())
                throw ComicCancelled();
            while (nextToStart < count && qsizetype(pending.size()) < std::max(inFlight, 1))
                startNext();
            std::future<Result> next = std::move(pending.front());
            pending.pop_front();
            deliver(position, next.get());
        }
    } catch (...) {
        pool.waitForDone();
        throw;
    }
}

}
