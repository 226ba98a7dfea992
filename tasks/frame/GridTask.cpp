#include "tasks/frame/GridTask.h"

#include "app/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/GridStore.h"
#include "tasks/frame/TaskRun.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace tasks {

namespace {

struct Inputs {
    std::vector<bool> rows;  // selection at the start; empty when every row is visited
    std::vector<int> columns;
};

// What one range of rows gives; read by the job's thread.
struct RangeResult {
    struct Edit {
        int row;
        int column;
        qsizetype at;  // in `texts`
        qsizetype length;
    };
    std::vector<Edit> edits;
    // Rows rebuilt whole on a worker thread, with their new cells; the job's thread only puts them.
    std::vector<std::pair<int, platform::GridRow>> rows;
    // The new texts back to back: each is freed at once by the thread that made it, and the
    // buffer is kept from range to range.
    QString texts;
    std::vector<int> matchedRows;
    qint64 cells = 0;
    qint64 total = 0;
    int reached = -1;  // the last row begun: the range's end unless a cell operation threw

    void clear() {
        edits.clear();
        rows.clear();
        texts.resize(0);
        matchedRows.clear();
        cells = total = 0;
        reached = -1;
    }
};

// Calls f(row, columns, texts) for the edits from `from` on, a row at a time.
template <class F>
void forEachEditedRow(const RangeResult& out, std::size_t from, F&& f) {
    const std::vector<RangeResult::Edit>& edits = out.edits;
    thread_local std::vector<int> columns;
    thread_local std::vector<QStringView> texts;
    for (std::size_t i = from; i < edits.size();) {
        const int row = edits[i].row;
        columns.clear();
        texts.clear();
        for (; i < edits.size() && edits[i].row == row; ++i) {
            columns.push_back(edits[i].column);
            texts.push_back(QStringView(out.texts).sliced(edits[i].at, edits[i].length));
        }
        f(row, std::span<const int>(columns), std::span<const QStringView>(texts));
    }
}

// The edits of a range, a row at a time: a row whose cells all change is rebuilt once.
void applyEdits(platform::GridStore& grid, RangeResult& out) {
    for (auto& [row, fresh] : out.rows) grid.PutRow(row, std::move(fresh));
    forEachEditedRow(out, 0, [&](int row, std::span<const int> columns, std::span<const QStringView> texts) {
        grid.SetCells(row, columns, texts);
    });
}

// The cells of one row, read only; what changes goes into `out`.
// On a worker thread a row that several new cells lengthen is built whole there (the job's
// thread would build it anew anyway), and its texts are let go; one new cell, or cells that
// shrink, are cheaper written where they stand.
void workRow(const platform::GridStore& grid, int row, const std::vector<int>& columns, const CellOperation& op,
             bool buildRows, RangeResult& out) {
    bool matched = false;
    const std::size_t firstEdit = out.edits.size();
    const qsizetype firstText = out.texts.size();
    qsizetype grown = 0;
    for (int column : columns) {
        const QAnyStringView text = grid.CellView(row, column);
        if (op.transform) {
            if (std::optional<QString> changed = op.transform(text)) {
                out.edits.push_back({row, column, out.texts.size(), changed->size()});
                out.texts += *changed;
                grown += changed->size() - text.size();
            }
        } else if (op.match) {
            if (op.match(text)) {
                if (!matched) out.matchedRows.push_back(row);
                ++out.cells;
                matched = true;
            }
        } else if (op.tally) {
            out.total += op.tally(text);
        }
    }
    if (!buildRows || out.edits.size() - firstEdit < 2 || grown <= 0) return;
    forEachEditedRow(out, firstEdit, [&](int r, std::span<const int> cs, std::span<const QStringView> texts) {
        out.rows.emplace_back(r, grid.RowWithCells(r, cs, texts));
    });
    out.edits.resize(firstEdit);
    out.texts.resize(firstText);
}

void runGridTask(wMain& w, const GridTask& task, const Inputs& in) {
    platform::GridStore& grid = w.lstGrid->store();
    const std::vector<bool>* rows = task.rows == RowRule::Selected ? &in.rows : nullptr;
    if (task.growth && grownTextLength(grid, rows, in.columns, task.growth, task.work) > kMaxGridText) {
        mCodebaseStd::sDisplayInformationMessage(growthRefusalText());
        return;
    }
    TaskRun run(w, task.startText);
    Counts counts;
    const bool selectedOnly = task.rows == RowRule::Selected;
    auto visited = [&](int row) {
        return !selectedOnly || (static_cast<std::size_t>(row) < in.rows.size() && in.rows[row]);
    };
    const bool buildRows = task.work == RowWork::Workers;
    RowSteps<RangeResult> steps;
    steps.work = [&](RowRange range, RangeResult& out) {
        out.clear();
        for (int i = range.first; i < range.end; ++i) {
            if (!visited(i)) continue;
            out.reached = i;
            workRow(grid, i, in.columns, task.operation, buildRows, out);
        }
    };
    steps.apply = [&](RowRange range, RangeResult& out) {
        applyEdits(grid, out);
        for (int row : out.matchedRows) grid.SetSelected(row, true);
        counts.cells += out.cells;
        counts.total += out.total;
        counts.rowsSelected += static_cast<qint64>(out.matchedRows.size());
        for (int i = range.first; i <= out.reached; ++i) {
            if (!visited(i)) continue;
            ++counts.rows;
            run.progress(i);
        }
    };
    forEachRowRange(task.work, [&] { return grid.ListCount(); }, steps);
    run.finish(task.completion(counts));
    if (task.afterwards) task.afterwards();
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

GridTask onWorkers(GridTask task) {
    task.work = RowWork::Workers;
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
