/*
 * Estimates how long the grid's text would become under a rewriting task. It takes the current
 * length of every row, then adds each visited cell's growth, summed range by range. Once the sum
 * passes kMaxGridText the row count drops to zero, so no further batch runs.
 */
#include "tasks/frame/Growth.h"

#include "platform/grid/GridStore.h"

#include <algorithm>

namespace tasks {

qint64 grownTextLength(const platform::GridStore& grid, const std::vector<bool>* rows,
                       const std::vector<int>& columns, const Growth& growth, RowWork where) {
    qint64 total = 0;
    for (int r = 0; r < grid.ListCount(); ++r) total += grid.RowTextLength(r);
    RowSteps<qint64> steps;
    steps.work = [&](RowRange range, qint64& added) {
        added = 0;
        for (int r = range.first; r < range.end; ++r) {
            // Rows past the end of the flag vector count as unflagged.
            if (rows && !(static_cast<std::size_t>(r) < rows->size() && (*rows)[r])) continue;
            for (int c : columns) added += std::max<qint64>(0, growth(grid.CellView(r, c)));
        }
    };
    steps.apply = [&](RowRange, qint64& added) { total += added; };
    // No rows are left to count once past the bound.
    forEachRowRange(where, [&] { return total > kMaxGridText ? 0 : grid.ListCount(); }, steps);
    return total;
}

QString growthRefusalText() {
    return QStringLiteral("The Grid Would Hold More than 1,000,000,000 Characters: Nothing Was Changed ...");
}

} // namespace tasks
