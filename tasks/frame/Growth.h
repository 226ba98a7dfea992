#pragma once
// The bound on what a rewriting task may add: the grid's text and what the task would add to the
// cells it visits must stay within kMaxGridText characters, or the task changes nothing.
#include "tasks/frame/RowRanges.h"

#include <QAnyStringView>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace platform {
class GridStore;
}

namespace tasks {

inline constexpr qint64 kMaxGridText = 1000000000;

// Characters (UTF-16 units) an operation would add to one cell; it may overestimate, never fall
// short. A shrinking cell counts as 0.
using Growth = std::function<qint64(QAnyStringView cell)>;

// The grid's characters plus the growth of every cell of `columns` in the rows flagged in `rows`
// (every row when it is null), stopping once past the bound. Rows are counted where `where` says
// (on worker threads only for a growth that reads nothing but its cell), giving way between them.
qint64 grownTextLength(const platform::GridStore& grid, const std::vector<bool>* rows,
                       const std::vector<int>& columns, const Growth& growth, RowWork where = RowWork::JobThread);

// The information message of a refused task.
QString growthRefusalText();

} // namespace tasks
