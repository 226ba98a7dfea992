#include "platform/threads/CooperativeThread.h"
#include "platform/Seams.h"
#include "support/LambdaThread.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

void start(std::function<void()> f, int priority = 20) {
    auto* t = new LambdaThread(std::move(f));
    t->Priority = priority;
    t->Run();
}

// The clock time slices are measured on, moved by the test alone: a slice at priority 20 is 10 ms.
std::int64_t fakeNs = 0;
int fakeReads = 0;  // how often the scheduler looked at it
constexpr std::int64_t kSliceNs = 10'000'000;

struct FakeSliceClock {
    FakeSliceClock() {
        fakeNs = 0;
        fakeReads = 0;
        platform::setSliceClock([] {
            ++fakeReads;
            return fakeNs;
        });
    }
    ~FakeSliceClock() { platform::setSliceClock(nullptr); }
};

} // namespace

TEST(CooperativeThread, YieldOutsideAThreadIsANoOp) {
    const FakeSliceClock clock;
    bool ran = false;
    start([&] { ran = true; });  // waiting for the scheduler: a switch would run it
    ASSERT_EQ(platform::runningThreadCount(), 1);
    ASSERT_FALSE(platform::inThread());
    // Past the number of calls after which a yield inside a thread looks at the clock.
    for (int i = 0; i < 1000; ++i) platform::yield();
    platform::yieldIfDue();
    platform::yieldNow();
    EXPECT_FALSE(platform::inThread());
    EXPECT_FALSE(ran) << "no thread was switched to";
    EXPECT_EQ(fakeReads, 0) << "the slice clock is not consulted";
    EXPECT_EQ(platform::runningThreadCount(), 1);
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_TRUE(ran);
}

TEST(CooperativeThread, TwoThreadsInterleaveAtTheirSlices) {
    std::vector<int> order;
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
    ASSERT_TRUE(platform::waitForThreads(5000));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

// Counts the timeouts of a zero-interval timer: how often the event loop got its turn.
struct Ticks {
    Ticks() {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start();
    }
    QTimer timer;
    int count = 0;
};

TEST(CooperativeThread, TimerKeepsFiringWhileAThreadComputes) {
    FakeSliceClock clock;
    Ticks ticks;
    bool ranInThread = false;
    start([&] {
        ranInThread = platform::inThread();
        // Each round is a microsecond of work; a thread that never gave way would end its rounds
        // with no tick seen.
        for (int i = 0; i < 100'000'000 && ticks.count < 3; ++i) {
            fakeNs += 1000;
            platform::yield();
        }
    });
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_TRUE(ranInThread);
    EXPECT_GE(ticks.count, 3);
}

// The thread started second runs only when the first gives way.
TEST(CooperativeThread, YieldGivesWayOnceTheSliceIsUsedUpAndNotBefore) {
    FakeSliceClock clock;
    int otherRan = 0;
    int calls = 0;
    start([&] {
        while (otherRan == 0 && calls < 1'000'000) {
            fakeNs += 1000;
            ++calls;
            platform::yield();
        }
    });
    start([&] { ++otherRan; });
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(otherRan, 1);
    EXPECT_GE(calls, kSliceNs / 1000) << "gave way before the slice was used up";
    EXPECT_LT(calls, kSliceNs / 1000 + 1000) << "looked at the clock too seldom";
}

// A thread giving way only between long stretches of work (2 ms here) gives way at the first call
// past its slice, however few calls that is.
TEST(CooperativeThread, YieldIfDueLooksAtTheClockAtOnce) {
    FakeSliceClock clock;
    int otherRan = 0;
    int stretches = 0;
    start([&] {
        while (otherRan == 0 && stretches < 1000) {
            fakeNs += 2'000'000;
            ++stretches;
            platform::yieldIfDue();
        }
    });
    start([&] { ++otherRan; });
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(otherRan, 1);
    EXPECT_EQ(stretches, kSliceNs / 2'000'000);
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
    start([] {
        platform::yieldNow();
        throw std::runtime_error("boom inside");
    });
    bool secondRan = false;
    start([&] { secondRan = true; });
    ASSERT_TRUE(platform::waitForThreads(5000));
    platform::setUnhandledExceptionHandler({});
    EXPECT_EQ(seen, "boom inside");
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(platform::runningThreadCount(), 0);
}
