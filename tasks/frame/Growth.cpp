#include "tasks/frame/Growth.h"

#include "platform/CooperativeThread.h"
#include "platform/GridStore.h"

#include <algorithm>

namespace tasks {

qint64 grownTextLength(const platform::GridStore& grid, const std::vector<bool>* rows,
                       const std::vector<int>& columns, const Growth& growth) {
    qint64 total = 0;
    for (int r = 0; r < grid.ListCount(); ++r) total += grid.RowTextLength(r);
    for (int r = 0; r < grid.ListCount() && total <= kMaxGridText; ++r) {
        if (rows && !(static_cast<std::size_t>(r) < rows->size() && (*rows)[r])) continue;
        for (int c : columns) total += std::max<qint64>(0, growth(grid.CellView(r, c)));
        platform::yield();
    }
    return total;
}

QString growthRefusalText() {
    return QStringLiteral("The Grid Would Hold More than 1,000,000,000 Characters: Nothing Was Changed ...");
}

} // namespace tasks
