/*
 * Tests platform::runPieces, which calls a function once for each piece index. The pool's size
 * comes from setWorkerThreadsForTests, and the fixture calls it with 0 after each test. One test
 * checks, over several thread and piece counts, that each index runs exactly once and that no more
 * distinct threads than configured take part. The other checks that a piece's exception reaches
 * the caller after the rest have ended, and that the pool still works afterwards.
 */
#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct WorkerPool : ::testing::Test {
    void TearDown() override { platform::setWorkerThreadsForTests(0); }
};

} // namespace

TEST_F(WorkerPool, EveryPieceRunsOnceAndTheCallReturnsWhenAllHaveEnded) {
    for (int threads : {1, 2, 5}) {
        platform::setWorkerThreadsForTests(threads);
        // A count of 0 checks that the call returns when there is nothing to run.
        for (int count : {0, 1, 3, 64}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " pieces");
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            std::mutex mutex;
            std::set<std::thread::id> seen;
            platform::runPieces(count, [&](int i) {
                runs[static_cast<std::size_t>(i)].fetch_add(1);
                std::lock_guard lock(mutex);
                seen.insert(std::this_thread::get_id());
            });
            for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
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
                                         if (i == 7) throw std::runtime_error("piece 7");
                                         ended.fetch_add(1);
                                     }),
                 std::runtime_error);
    // 40 pieces minus piece 7, which threw, gives 39.
    EXPECT_EQ(ended.load(), 39);
    // The pool is whole afterwards.
    std::atomic<int> again{0};
    platform::runPieces(10, [&](int) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 10);
}
