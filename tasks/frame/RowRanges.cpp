#include "tasks/frame/RowRanges.h"

#include "platform/threads/CooperativeThread.h"
#include "platform/threads/WorkerPool.h"

#include <algorithm>
#include <exception>

namespace tasks {

namespace {

// A batch is about kRangesPerThread ranges per thread, so a thread that finishes early takes
// another while the others end theirs, and a batch stays a few milliseconds long.
constexpr int kRangeRows = 1024;
constexpr int kRangesPerThread = 4;

int& rangeRowsSeam() {
    static int rows = 0;
    return rows;
}

} // namespace

void setRangeRowsForTests(int rows) { rangeRowsSeam() = std::max(0, rows); }

namespace detail {

int rangesPerBatch(RowWork where) {
    return where == RowWork::JobThread ? 1 : kRangesPerThread * platform::workerThreads();
}

void runRanges(RowWork where, const std::function<int()>& rowCount, const RangeStep& work, const BatchStep& whole,
               const RangeStep& apply) {
    const bool workers = where == RowWork::Workers;
    const int rows = !workers ? 1 : rangeRowsSeam() > 0 ? rangeRowsSeam() : kRangeRows;
    const int slots = rangesPerBatch(where);
    std::vector<RowRange> batch(static_cast<std::size_t>(slots));
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(slots));
    // A range that fails keeps what it did before the fault: it and the ranges before it are
    // applied, as one row after another would have left them, and then the fault goes on.
    auto guarded = [&](int i) {
        try {
            work(i, batch[i]);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    for (int next = 0;;) {
        const int count = rowCount();
        int n = 0;
        for (; n < slots && next < count; ++n) {
            batch[n] = {next, std::min(count, next + rows)};
            next = batch[n].end;
        }
        if (n == 0) return;
        std::fill(errors.begin(), errors.end(), nullptr);
        if (workers)
            platform::runPieces(n, guarded);
        else
            guarded(0);
        const bool failed = std::any_of(errors.begin(), errors.begin() + n, [](auto& e) { return e != nullptr; });
        if (whole && !failed) whole(std::span<const RowRange>(batch.data(), static_cast<std::size_t>(n)));
        for (int i = 0; i < n; ++i) {
            apply(i, batch[i]);
            if (errors[i]) std::rethrow_exception(errors[i]);
        }
        if (workers)
            platform::yieldIfDue();
        else
            platform::yield();
    }
}

} // namespace detail

} // namespace tasks
