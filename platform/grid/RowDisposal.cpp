/*
 * Frees large batches of grid rows on one detached background thread. disposeRows takes the
 * caller's rows and queues big batches to a Disposer made on first use; its worker frees batches
 * in queue order and counts them, and waitForDisposal blocks until that count reaches what had
 * been handed over when it was called.
 */
#include "platform/grid/RowDisposal.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// Below this the caller frees them itself: a hand-over costs more.
constexpr std::size_t kRowsWorthHandingOver = 4096;

class Disposer {
public:
    static Disposer& instance() {
        // Never destroyed: at exit the thread may still be freeing, and the process ends it.
        static Disposer* disposer = new Disposer;
        return *disposer;
    }

    void add(std::vector<GridRow>&& rows) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(rows));
            ++handed_;
        }
        wake_.notify_one();
    }

    void wait() {
        std::unique_lock lock(mutex_);
        // Batches are handed and freed in the same order by one worker, so freed_ reaching this
        // snapshot means every earlier batch is gone; batches handed later are not waited for.
        const unsigned long target = handed_;
        done_.wait(lock, [&] { return freed_ >= target; });
    }

private:
    Disposer() { std::thread([this] { loop(); }).detach(); }

    void loop() {
        for (;;) {
            std::vector<GridRow> rows;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !queue_.empty(); });
                rows = std::move(queue_.front());
                queue_.pop_front();
            }
            // Swapping with an empty vector frees the rows here, outside the lock, so add() never
            // waits on the freeing.
            std::vector<GridRow>().swap(rows);
            {
                std::lock_guard lock(mutex_);
                ++freed_;
            }
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::vector<GridRow>> queue_;
    unsigned long handed_ = 0;
    unsigned long freed_ = 0;
};

} // namespace

void disposeRows(std::vector<GridRow>&& rows) {
    std::vector<GridRow> gone = std::move(rows);
    // A small batch, say 100 rows, is freed right here when gone leaves scope on return.
    if (gone.size() < kRowsWorthHandingOver) return;
    Disposer::instance().add(std::move(gone));
}

void waitForDisposal() { Disposer::instance().wait(); }

} // namespace platform
