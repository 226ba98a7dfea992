#include "tasks/frame/GridTask.h"

#include "app/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/CooperativeThread.h"
#include "tasks/frame/TaskRun.h"

#include <memory>
#include <vector>

namespace tasks {

namespace {

struct Inputs {
    std::vector<bool> rows;  // selection at the start; empty when every row is visited
    std::vector<int> columns;
};

// The cells of one row; true when one of them matched.
bool workRow(platform::GridStore& grid, int row, const std::vector<int>& columns, const CellOperation& op,
             Counts& counts) {
    bool matched = false;
    for (int column : columns) {
        // Read, change and write one cell without giving way in between; the view is not kept
        // past the write.
        const QAnyStringView text = grid.CellView(row, column);
        if (op.transform) {
            if (std::optional<QString> changed = op.transform(text)) grid.SetCell(row, column, *changed);
        } else if (op.match) {
            if (op.match(text)) {
                grid.SetSelected(row, true);
                ++counts.cells;
                matched = true;
            }
        } else if (op.tally) {
            counts.total += op.tally(text);
        }
        platform::yield();
    }
    return matched;
}

void runGridTask(wMain& w, const GridTask& task, const Inputs& in) {
    platform::GridStore& grid = w.lstGrid->store();
    const std::vector<bool>* rows = task.rows == RowRule::Selected ? &in.rows : nullptr;
    if (task.growth && grownTextLength(grid, rows, in.columns, task.growth) > kMaxGridText) {
        mCodebaseStd::sDisplayInformationMessage(growthRefusalText());
        return;
    }
    TaskRun run(w, task.startText);
    Counts counts;
    const bool selectedOnly = task.rows == RowRule::Selected;
    for (int i = 0; i < grid.ListCount(); ++i) {
        if (selectedOnly && !(static_cast<std::size_t>(i) < in.rows.size() && in.rows[i])) {
            platform::yield();
            continue;
        }
        ++counts.rows;
        run.progress(i);
        if (workRow(grid, i, in.columns, task.operation, counts)) ++counts.rowsSelected;
        platform::yield();
    }
    run.finish(task.completion(counts));
}

} // namespace

QString rowsProcessedTail() { return QStringLiteral(" Rows Processed ..."); }

std::function<QString(const Counts&)> rowsCompletion(const QString& tail) {
    return [tail](const Counts& c) { return QStringLiteral("Action Complete: ") + QString::number(c.rows) + tail; };
}

Rewrite everyCell(std::function<QString(const QString&)> rewrite) {
    return [rewrite = std::move(rewrite)](QAnyStringView cell) -> std::optional<QString> {
        const QString text = cell.toString();
        QString changed = rewrite(text);
        if (changed == text) return std::nullopt;
        return changed;
    };
}

GridTask rewriteTask(const QString& startText, Rewrite transform) {
    GridTask task;
    task.startText = startText;
    task.operation.transform = std::move(transform);
    task.completion = rowsCompletion(rowsProcessedTail());
    return task;
}

bool startGridTask(wMain& w, GridTask task, QPointer<QWidget> origin) {
    if (w.busy()) return false;
    std::optional<std::vector<int>> columns = takeColumns(w, task.columns);
    if (!columns) return false;
    auto in = std::make_shared<Inputs>();
    in->columns = std::move(*columns);
    if (task.rows == RowRule::Selected) in->rows = w.lstGrid->store().SelectionFlags();
    return startJob(
        w, [task = std::move(task), in](wMain& m) { runGridTask(m, task, *in); }, origin);
}

} // namespace tasks
