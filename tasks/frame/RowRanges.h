#pragma once
// A job's rows in ranges. A task whose work on a row reads only that row (and inputs fixed at its
// start) has its ranges worked on worker threads, a batch at a time, while the job's thread waits;
// then the job's thread applies the batch's results in row order, shows progress and gives way.
// No grid write, widget or signal ever happens off the job's thread, and nothing else runs on
// that thread while workers read the grid.
#include "platform/threads/WorkerPool.h"

#include <functional>
#include <span>
#include <vector>

namespace tasks {

struct RowRange {
    int first = 0;
    int end = 0;  // one past the last row
};

enum class RowWork {
    Workers,   // pure: ranges on worker threads, the grid only read there
    JobThread, // one row at a time on the job's thread, giving way between rows
};

// What a task does with its rows, batch by batch. A result is reused for later ranges: work resets it.
template <class Result>
struct RowSteps {
    // Fills the range's result; on a worker thread when the work is pure. When it throws, what it
    // filled so far is applied (with the ranges before it) and the exception goes on from there.
    std::function<void(RowRange, Result&)> work;
    // Optional, on the job's thread once the batch's ranges are worked and before any is applied:
    // for a step over the whole batch (it may hand pieces to the workers itself).
    std::function<void(std::span<const RowRange>, std::span<Result>)> batch;
    // Uses the result on the job's thread, ranges in row order.
    std::function<void(RowRange, Result&)> apply;
};

namespace detail {
using RangeStep = std::function<void(int slot, RowRange range)>;
using BatchStep = std::function<void(std::span<const RowRange> ranges)>;
int rangesPerBatch(RowWork where);
void runRanges(RowWork where, const std::function<int()>& rowCount, const RangeStep& work, const BatchStep& batch,
               const RangeStep& apply);
} // namespace detail

// Rows 0 .. rowCount() in ranges; the count is asked again before each batch, so rows that go
// meanwhile are not visited.
template <class Result>
void forEachRowRange(RowWork where, const std::function<int()>& rowCount, const RowSteps<Result>& steps) {
    std::vector<Result> results(static_cast<std::size_t>(detail::rangesPerBatch(where)));
    detail::BatchStep batch;
    if (steps.batch)
        batch = [&](std::span<const RowRange> ranges) {
            steps.batch(ranges, std::span<Result>(results.data(), ranges.size()));
        };
    detail::runRanges(
        where, rowCount, [&](int slot, RowRange r) { steps.work(r, results[static_cast<std::size_t>(slot)]); }, batch,
        [&](int slot, RowRange r) { steps.apply(r, results[static_cast<std::size_t>(slot)]); });
    // What the last ranges hold (rows they let go among it) is freed on the workers too.
    if (where == RowWork::Workers)
        platform::runPieces(static_cast<int>(results.size()),
                            [&](int slot) { results[static_cast<std::size_t>(slot)] = Result(); });
}

// Test seam: rows per range on worker threads (0 restores the default).
void setRangeRowsForTests(int rows);

} // namespace tasks
