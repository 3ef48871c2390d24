/*
 * Splits an index range into pieces that the calling thread and its pool helpers claim from one
 * atomic counter until none are left. The helpers borrow the drain function, the counter and the
 * semaphore from the caller's stack, so the caller must withdraw or wait for each helper before it
 * returns.
 */
#include "Export/ComicParallelWork.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace ComicParallelWork {

namespace {

// Ranges are handed out one at a time from a shared counter; several per thread keep the
// threads evenly busy when ranges differ in cost.
constexpr int RangesPerThread = 8;

class RangeWorker final : public QRunnable {
public:
    RangeWorker(const std::function<void()>& drain, QSemaphore& finished)
        : m_drain(drain), m_finished(finished)
    {
        // forRanges owns the workers and passes their pointers to tryTake even after they have
        // run, so the pool must not delete them.
        setAutoDelete(false);
    }
    void run() override
    {
        m_drain();
        m_finished.release();
    }

private:
    const std::function<void()>& m_drain;
    QSemaphore& m_finished;
};

}

void forRanges(int count, QThreadPool* pool, const std::function<void(int, int)>& work)
{
    if (count <= 0)
        return;
    if (!pool)
        pool = QThreadPool::globalInstance();
    const int threads = std::max(1, std::min(pool->maxThreadCount(), count));
    if (threads == 1) {
        work(0, count);
        return;
    }
    const int rangeCount = std::min(count, threads * RangesPerThread);
    std::atomic<int> nextRange{0};
    const std::function<void()> drain = [&] {
        for (int range = nextRange.fetch_add(1); range < rangeCount; range = nextRange.fetch_add(1)) {
            // With 20 items in 16 ranges, range 0 is 0 to 1 and range 3 is 3 to 5. The 64-bit
            // product cannot overflow.
            const int begin = int(qint64(count) * range / rangeCount);
            const int end = int(qint64(count) * (range + 1) / rangeCount);
            work(begin, end);
        }
    };
    QSemaphore finished;
    std::vector<std::unique_ptr<RangeWorker>> helpers;
    for (int index = 1; index < threads; ++index) {
        helpers.push_back(std::make_unique<RangeWorker>(drain, finished));
        pool->start(helpers.back().get());
    }
    drain();
    int started = 0;
    for (const auto& helper : helpers) {
        // A helper taken back never releases the semaphore, so only the others are counted.
        if (!pool->tryTake(helper.get()))
            ++started;
    }
    finished.acquire(started);
}

}
