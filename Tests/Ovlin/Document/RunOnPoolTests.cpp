/*
 * Checks that work handed to a thread pool runs away from the GUI thread while its progress and
 * its end arrive on that thread, bound to the life of an owner object. The tests wait with QTest
 * functions that run the event loop, because a blocked GUI thread could not receive the delivery.
 */
#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "Document/RunOnPool.h"

namespace {

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}

TEST(RunOnPool, RunsOffTheGuiThreadAndDeliversOnIt)
{
    QObject owner;
    // Atomic because the pool thread writes it; the plain variables below are touched only on the
    // GUI thread.
    std::atomic<bool> workedOnGui = true;
    bool deliveredOnGui = false;
    int delivered = 0;
    const QFuture<int> future = runOnPool(
        &owner,
        [&] {
            workedOnGui = onGuiThread();
            return 42;
        },
        [&](const QFuture<int>& finished) {
            deliveredOnGui = onGuiThread();
            delivered = finished.result();
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered != 0; }, 10000));
    EXPECT_EQ(delivered, 42);
    EXPECT_FALSE(workedOnGui);
    EXPECT_TRUE(deliveredOnGui);
    EXPECT_EQ(future.result(), 42);
}

TEST(RunOnPool, AnOwnerThatGoesFirstHearsNothing)
{
    auto owner = std::make_unique<QObject>();
    auto gate = std::make_shared<QSemaphore>();
    bool delivered = false;
    QFuture<int> future = runOnPool(
        owner.get(),
        [gate] {
            gate->acquire();
            return 1;
        },
        [&](const QFuture<int>&) { delivered = true; });
    // The order matters: the work waits at the gate until the owner is gone, so it cannot finish
    // early. The short wait afterwards gives a stray delivery time to show up.
    owner.reset();
    gate->release();
    future.waitForFinished();
    QTest::qWait(50);
    EXPECT_FALSE(delivered);
}

TEST(RunOnPool, AFailureStaysInTheFutureAndTheOwnerStillHearsTheEnd)
{
    QObject owner;
    bool ended = false;
    bool hadResult = true;
    runOnPool(
        &owner, []() -> int { throw std::runtime_error("no"); },
        [&](QFuture<int> finished) {
            ended = true;
            // Counting the results is possible after a failure, whereas asking for one would throw
            // the stored exception.
            hadResult = finished.resultCount() > 0;
            EXPECT_THROW(finished.waitForFinished(), std::runtime_error);
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
    EXPECT_FALSE(hadResult);
}

TEST(RunOnPool, ProgressReachesTheOwnerBeforeTheResult)
{
    QObject owner;
    int lastProgress = -1;
    bool progressBeforeResult = false;
    int result = 0;
    runOnPoolWithProgress(
        &owner, 3,
        [](const std::function<void(int)>& progress) {
            for (int i = 1; i <= 3; ++i)
                progress(i);
            return 7;
        },
        [&](int value) { lastProgress = value; },
        [&](const QFuture<int>& finished) {
            // Compared inside the final callback, so progress that came late would be noticed.
            progressBeforeResult = lastProgress == 3;
            result = finished.result();
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != 0; }, 10000));
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(progressBeforeResult);
}
