/*
 * Tests the worker pool's two ways of running numbered pieces of work: runPieces, which blocks
 * until every piece has ended, and StartedPieces, which starts its pieces when built and waits for
 * them at finish() or when destroyed. Each test sets the worker count through a test seam, and the
 * fixture resets that count and the start-failure switch after every test. A piece that throws
 * surfaces on the calling thread only after the other pieces end, and a worker that cannot start
 * throws std::system_error before any piece runs.
 */
#include "platform/threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct WorkerPool : ::testing::Test {
    void TearDown() override {
        platform::setWorkerStartFailsForTests(false);
        platform::setWorkerThreadsForTests(0);
    }
};

} // namespace

TEST_F(WorkerPool, EveryPieceRunsOnceAndTheCallReturnsWhenAllHaveEnded) {
    for (int threads : {1, 2, 5}) {
        platform::setWorkerThreadsForTests(threads);
        // A count of 0 checks that an empty batch returns without calling the function.
        for (int count : {0, 1, 3, 64}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " pieces");
            // Atomics because pieces may run at once on several threads; the vector is sized once
            // and never resized.
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            std::mutex mutex;
            std::set<std::thread::id> seen;
            platform::runPieces(count, [&](int i) {
                runs[static_cast<std::size_t>(i)].fetch_add(1);
                std::lock_guard lock(mutex);
                seen.insert(std::this_thread::get_id());
            });
            for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
            // The distinct thread ids never exceed the worker count set for this round.
            EXPECT_LE(seen.size(), static_cast<std::size_t>(threads));
        }
    }
    EXPECT_GE(platform::workerThreads(), 1);
}

TEST_F(WorkerPool, AFaultIsThrownOnTheCallingThreadAfterTheOtherPiecesHaveEnded) {
    platform::setWorkerThreadsForTests(4);
    std::atomic<int> ended{0};
    EXPECT_THROW(platform::runPieces(40,
                                     [&](int i) {
                                         // Exactly one of the 40 pieces throws.
                                         if (i == 7) throw std::runtime_error("piece 7");
                                         ended.fetch_add(1);
                                     }),
                 std::runtime_error);
    // 40 pieces less the throwing one leaves 39, so no piece was skipped because of the fault.
    EXPECT_EQ(ended.load(), 39);
    // The pool is whole afterwards.
    std::atomic<int> again{0};
    platform::runPieces(10, [&](int) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 10);
}

TEST_F(WorkerPool, StartedPiecesRunWhileTheCallerDoesSomethingElse) {
    for (int threads : {1, 3}) {
        platform::setWorkerThreadsForTests(threads);
        SCOPED_TRACE(threads);
        std::vector<std::atomic<int>> runs(20);
        platform::StartedPieces started(20, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
        // Meanwhile another batch on this thread (the window's turn starting a job) finishes the
        // started one first.
        std::atomic<int> later{0};
        // Each of these pieces expects all 20 started pieces to have run already, so this call
        // must wait for the started batch first.
        platform::runPieces(5, [&](int) {
            for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
            later.fetch_add(1);
        });
        EXPECT_EQ(later.load(), 5);
        // finish() on a batch that has already ended still returns normally.
        started.finish();
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
    }
}

TEST_F(WorkerPool, StartedPiecesThrowAtFinishAndEndEvenWhenNotFinished) {
    for (int threads : {1, 4}) {
        platform::setWorkerThreadsForTests(threads);
        SCOPED_TRACE(threads);
        std::atomic<int> ended{0};
        platform::StartedPieces faulty(30, [&](int i) {
            if (i == 3) throw std::runtime_error("piece 3");
            ended.fetch_add(1);
        });
        EXPECT_THROW(faulty.finish(), std::runtime_error);
        // 30 pieces less piece 3 gives 29.
        EXPECT_EQ(ended.load(), 29);
        {
            // Left without finish(), as when the caller throws: the pieces still end before it goes.
            platform::StartedPieces left(30, [&](int) { ended.fetch_add(1); });
        }
        // 29 plus the 30 pieces of `left` gives 59, so its destructor waited for every piece.
        EXPECT_EQ(ended.load(), 59);
        std::atomic<int> again{0};
        platform::runPieces(10, [&](int) { again.fetch_add(1); });
        EXPECT_EQ(again.load(), 10);
    }
}

// A worker thread that cannot be started: the call throws before any piece runs, and the pool
// takes the next call as if nothing had happened (nothing is left locked).
TEST_F(WorkerPool, AThreadThatCannotStartThrowsAndThePoolStaysUsable) {
    platform::setWorkerThreadsForTests(4);
    std::atomic<int> ran{0};
    platform::setWorkerStartFailsForTests(true);
    EXPECT_THROW(platform::runPieces(8, [&](int) { ran.fetch_add(1); }), std::system_error);
    // The constructor itself throws, so there is no object to finish.
    EXPECT_THROW(platform::StartedPieces(8, [&](int) { ran.fetch_add(1); }), std::system_error);
    EXPECT_EQ(ran.load(), 0);
    platform::setWorkerStartFailsForTests(false);
    platform::runPieces(8, [&](int) { ran.fetch_add(1); });
    platform::StartedPieces started(8, [&](int) { ran.fetch_add(1); });
    started.finish();
    // 8 from runPieces plus 8 from the started batch.
    EXPECT_EQ(ran.load(), 16);
}
