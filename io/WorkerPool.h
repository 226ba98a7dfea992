#pragma once
// Worker threads for the parts of a job that do not touch the grid or any widget: decoding,
// parsing, formatting, encoding. The job's cooperative thread hands them work and waits for it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace io {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One pool for the program, as many threads as the process may run on at once.
    static WorkerPool& shared();

    int size() const { return static_cast<int>(threads_.size()); }
    void submit(std::function<void()> work);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Results of work handed to the pool, counted in as they end; the waiting side gives way to the
// event loop meanwhile.
class WorkDone {
public:
    // Called by a worker as the last thing a piece of work does.
    void signal();
    // Waits until `count` pieces have ended in all, or at most about a millisecond, giving way to
    // the event loop between waits when `yield` is set. True when they have.
    bool waitFor(std::int64_t count, bool yield);
    std::int64_t done();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::int64_t done_ = 0;
    std::chrono::steady_clock::time_point lastYield_ = std::chrono::steady_clock::now();
};

} // namespace io
