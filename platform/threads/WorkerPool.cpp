#include "platform/threads/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

int processorsAllowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

struct Batch {
    bool done = false;
    std::exception_ptr error;
};

// Workers sleep until a call hands out pieces; whoever is free takes the next one.
class Pool {
public:
    static Pool& instance() {
        static Pool pool;
        return pool;
    }

    int threads() const { return limit_ > 0 ? limit_ : allowed_; }
    void limit(int threads) { limit_ = threads; }
    void failStarts(bool fail) { failStarts_ = fail; }

    void run(int count, const std::function<void(int)>& piece) {
        if (std::min(threads(), count) <= 1) {
            finishStartedHere();
            for (int i = 0; i < count; ++i) piece(i);
            return;
        }
        Batch batch;
        start(batch, count, piece);
        finish(batch);
    }

    // Hands the pieces to the workers and returns; finish() takes the ones left and waits. A
    // batch this thread started and has not finished is finished first.
    void start(Batch& batch, int count, const std::function<void(int)>& piece) {
        finishStartedHere();
        const int helpers = std::min(threads(), count) - 1;
        if (helpers <= 0) {
            // No one to hand them to: they run now.
            batch.done = true;
            for (int i = 0; i < count; ++i) {
                try {
                    piece(i);
                } catch (...) {
                    if (!batch.error) batch.error = std::current_exception();
                }
            }
            return;
        }
        // A thread that cannot be started throws here, with the pool as it was.
        std::unique_lock call(callMutex_);
        startWorkers(helpers);
        call.release();   // complete() unlocks it
        {
            std::lock_guard lock(mutex_);
            piece_ = &piece;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            finished_ = 0;
            error_ = nullptr;
            wanted_ = helpers;
            ++generation_;
        }
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
        inFlight_.store(&batch, std::memory_order_relaxed);
        wake_.notify_all();
    }

    // A batch this thread started and has not finished: finished now, before another one.
    void finishStartedHere() {
        Batch* earlier = inFlight_.load(std::memory_order_relaxed);
        if (earlier && owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) complete(*earlier);
    }

    void finish(Batch& batch) {
        complete(batch);
        if (std::exception_ptr e = std::exchange(batch.error, nullptr)) std::rethrow_exception(e);
    }

    // Runs what is left of the batch here and waits for the rest; its fault is kept in it.
    void complete(Batch& batch) {
        if (batch.done) return;
        batch.done = true;
        work();
        {
            std::unique_lock lock(mutex_);
            // Every helper woken for this batch checks in, so none still reads it once it returns.
            done_.wait(lock, [&] { return finished_ == wanted_; });
            piece_ = nullptr;
            batch.error = std::exchange(error_, nullptr);
        }
        inFlight_.store(nullptr, std::memory_order_relaxed);
        callMutex_.unlock();
    }

private:
    Pool() : allowed_(processorsAllowed()) {}
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    void startWorkers(int helpers) {
        if (failStarts_)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "a worker thread could not be started");
        while (static_cast<int>(workers_.size()) < helpers)
            workers_.emplace_back([this, index = static_cast<int>(workers_.size())] { loop(index); });
    }

    // Takes pieces until none is left.
    void work() {
        for (;;) {
            const int i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= count_) return;
            try {
                (*piece_)(i);
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!error_) error_ = std::current_exception();
            }
        }
    }

    void loop(int index) {
        unsigned long seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && index < wanted_); });
                if (stopping_) return;
                seen = generation_;
            }
            work();
            std::lock_guard lock(mutex_);
            if (++finished_ == wanted_) done_.notify_all();
        }
    }

    const int allowed_;
    int limit_ = 0;
    std::atomic<bool> failStarts_{false};
    std::mutex callMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* piece_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int finished_ = 0;  // helpers done with this call
    int wanted_ = 0;
    unsigned long generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr error_;
    // Started and not finished, by the thread `owner_`; set and cleared by that thread only.
    std::atomic<Batch*> inFlight_{nullptr};
    std::atomic<std::thread::id> owner_;
};

} // namespace

int workerThreads() { return Pool::instance().threads(); }

void runPieces(int count, const std::function<void(int)>& piece) { Pool::instance().run(count, piece); }

struct StartedPieces::State : Batch {
    std::function<void(int)> piece;
};

StartedPieces::StartedPieces(int count, std::function<void(int piece)> piece) : d(std::make_unique<State>()) {
    d->piece = std::move(piece);
    Pool::instance().start(*d, count, d->piece);
}

StartedPieces::~StartedPieces() {
    if (d) Pool::instance().complete(*d);
}

void StartedPieces::finish() { Pool::instance().finish(*d); }

void setWorkerThreadsForTests(int threads) { Pool::instance().limit(std::max(0, threads)); }

void setWorkerStartFailsForTests(bool fail) { Pool::instance().failStarts(fail); }

} // namespace platform
