#include "io/WorkerPool.h"

#include "platform/CooperativeThread.h"

#include <sched.h>

#include <algorithm>
#include <chrono>

namespace io {

namespace {

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(std::min(usableCores(), 32));
    return pool;
}

void WorkerPool::submit(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
    }
}

void WorkDone::signal() {
    // Notified under the lock: once the waiting side has seen the count, this object is no longer
    // touched, and it may go.
    std::lock_guard lock(mutex_);
    ++done_;
    cv_.notify_all();
}

bool WorkDone::waitFor(std::int64_t count, bool yield) {
    bool reached;
    {
        std::unique_lock lock(mutex_);
        reached = cv_.wait_for(lock, std::chrono::milliseconds(1), [&] { return done_ >= count; });
    }
    // yield() expects to be called far more often than this: give way here once a time slice
    // has gone by.
    if (yield && std::chrono::steady_clock::now() - lastYield_ > std::chrono::milliseconds(8)) {
        platform::yieldNow();
        lastYield_ = std::chrono::steady_clock::now();
    }
    return reached;
}

std::int64_t WorkDone::done() {
    std::lock_guard lock(mutex_);
    return done_;
}

} // namespace io
