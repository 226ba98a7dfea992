/*
 * Tests the cooperative threads. Each test starts LambdaThreads through start(), then blocks in
 * platform::waitForThreads before it checks what they recorded. The thread bodies capture the
 * test's locals by reference, so that wait has to come before any check and before the locals go
 * out of scope. yieldNow, yieldIfDue and yield are the only points where a thread gives way. Ticks
 * counts a 20 ms QTimer's timeouts to show whether the event loop got turns while a thread was
 * computing.
 */
#include "platform/CooperativeThread.h"
#include "platform/Seams.h"
#include "support/LambdaThread.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Builds a LambdaThread for f, sets its priority (20 when none is given) and starts it, so both
// threads of a test share a priority unless the test passes one.
void start(std::function<void()> f, int priority = 20) {
    auto* t = new LambdaThread(std::move(f));
    t->Priority = priority;
    t->Run();
}

// Busy work for about `ms` milliseconds, yielding all the while.
void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) platform::yield();
}

} // namespace

TEST(CooperativeThread, YieldOutsideAThreadIsANoOp) {
    // Outside a thread there is nothing to switch to, so all three calls must return without
    // effect.
    EXPECT_FALSE(platform::inThread());
    platform::yield();
    platform::yieldIfDue();
    platform::yieldNow();
    SUCCEED();
}

TEST(CooperativeThread, TwoThreadsInterleaveAtTheirSlices) {
    std::vector<int> order;
    // Each thread records its number and then yields at once. With both at the same priority, the
    // records must alternate: 1, 2, 1, 2, 1, 2.
    start([&] {
        for (int i = 0; i < 3; ++i) {
            order.push_back(1);
            platform::yieldNow();
        }
    });
    start([&] {
        for (int i = 0; i < 3; ++i) {
            order.push_back(2);
            platform::yieldNow();
        }
    });
    // The thread bodies hold `order` by reference, so they must all be done before the check reads
    // it.
    ASSERT_TRUE(platform::waitForThreads(5000));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

// Counts the timeouts of a 20 ms timer: how often the event loop got its turn.
struct Ticks {
    Ticks() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start();
    }
    QTimer timer;
    int count = 0;
};

TEST(CooperativeThread, TimerKeepsFiringWhileAThreadComputes) {
    Ticks ticks;
    bool ranInThread = false;
    start([&] {
        ranInThread = platform::inThread();
        spin(300);
    });
    ASSERT_TRUE(platform::waitForThreads(5000));
    EXPECT_TRUE(ranInThread);
    EXPECT_GE(ticks.count, 8);  // about 15 expected; a thread that never gave way would allow none
}

TEST(CooperativeThread, AThreadGivingWayOnlyBetweenLongStretchesStillLetsTimersFire) {
    Ticks ticks;
    start([] {
        // Stretches of 2 ms: far fewer calls than a per-cell yield needs before it looks at the clock.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300) {
            QElapsedTimer stretch;
            stretch.start();
            // A busy wait of 2,000,000 ns with no yield in it. Over 300 ms, yieldIfDue is reached
            // only about 150 times, yet the timer must still see at least 8 timeouts.
            while (stretch.nsecsElapsed() < 2000000) {
            }
            platform::yieldIfDue();
        }
    });
    ASSERT_TRUE(platform::waitForThreads(5000));
    EXPECT_GE(ticks.count, 8);
}

TEST(CooperativeThread, ExceptionGoesToTheHandlerAndTheNextThreadRuns) {
    QString seen;
    platform::setUnhandledExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            seen = ex.what();
        }
    });
    // This thread gives way once before it throws, so the exception comes from a thread that was
    // switched out and back in.
    start([] {
        platform::yieldNow();
        throw std::runtime_error("boom inside");
    });
    bool secondRan = false;
    start([&] { secondRan = true; });
    ASSERT_TRUE(platform::waitForThreads(5000));
    // The handler is cleared before the checks, so no later exception can reach a lambda that
    // refers to the now-dead `seen`.
    platform::setUnhandledExceptionHandler({});
    EXPECT_EQ(seen, "boom inside");
    EXPECT_TRUE(secondRan);
    // The thread that threw is counted out as well as the one that finished.
    EXPECT_EQ(platform::runningThreadCount(), 0);
}
