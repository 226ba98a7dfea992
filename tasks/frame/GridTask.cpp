#include "tasks/frame/GridTask.h"

#include "app/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/grid/GridStore.h"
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
    // A new cell: its text lies in `texts` from `at`.
    struct Edit {
        int row;
        int column;
        qsizetype at;
        qsizetype length;
    };
    // New cells, written where they stand by the job's thread (when it works the rows).
    std::vector<Edit> edits;
    // From workers, rows that grow, rebuilt whole there. Once put, each holds the row it replaced:
    // those are freed while the next range is worked, on a worker again, one before each row
    // built there (the allocator then hands the block just freed straight back).
    std::vector<platform::GridStore::RebuiltRow> rows;
    std::vector<platform::GridStore::RebuiltRow> spent;
    std::size_t released = 0;
    // Any other row's new block, built here and copied over its own block by the job's thread,
    // which allocates nothing for it.
    platform::GridStore::RowBlocks blocks;
    // New texts back to back; the buffer is kept from range to range.
    QString texts;
    std::vector<int> matchedRows;
    qint64 cells = 0;
    qint64 total = 0;
    int reached = -1;  // the last row begun: the range's end unless a cell operation threw

    void clear() {
        edits.clear();
        spent.clear();
        spent.swap(rows);
        released = 0;
        blocks.clear();
        texts.resize(0);
        matchedRows.clear();
        cells = total = 0;
        reached = -1;
    }
    void releaseOne() {
        if (released < spent.size()) spent[released++].cells = platform::GridRow();
    }
};

// The edits of a range: rows rebuilt on workers put, their blocks copied, other edits written a
// row at a time.
void applyEdits(platform::GridStore& grid, RangeResult& out) {
    for (platform::GridStore::RebuiltRow& row : out.rows) grid.PutRow(row);
    grid.PutRowBlocks(out.blocks);
    std::vector<int> columns;
    std::vector<QStringView> texts;
    const std::vector<RangeResult::Edit>& edits = out.edits;
    for (std::size_t i = 0; i < edits.size();) {
        const int row = edits[i].row;
        columns.clear();
        texts.clear();
        for (; i < edits.size() && edits[i].row == row; ++i) {
            columns.push_back(edits[i].column);
            texts.push_back(QStringView(out.texts).sliced(edits[i].at, edits[i].length));
        }
        grid.SetCells(row, columns, texts);
    }
}

// A match or a tally on one cell; false for a rewrite.
bool countCell(QAnyStringView text, int row, const CellOperation& op, bool& matched, RangeResult& out) {
    if (op.match) {
        if (op.match(text)) {
            if (!matched) out.matchedRows.push_back(row);
            ++out.cells;
            matched = true;
        }
        return true;
    }
    if (op.tally) {
        out.total += op.tally(text);
        return true;
    }
    return false;
}

// The cells of one row on the job's thread; new texts go into `out` to be written where they stand.
void workRow(const platform::GridStore& grid, int row, const std::vector<int>& columns, const CellOperation& op,
             RangeResult& out) {
    bool matched = false;
    for (int column : columns) {
        const QAnyStringView text = grid.CellView(row, column);
        if (countCell(text, row, op, matched, out)) continue;
        std::optional<QString> changed;
        if (op.cut) {
            if (const std::optional<CellCut> cut = op.cut(text)) changed = cutText(text, *cut);
        } else {
            changed = op.transform(text);
        }
        if (changed) {
            out.edits.push_back({row, column, out.texts.size(), changed->size()});
            out.texts += *changed;
        }
    }
}

// The same on a worker thread, the row read once, and its new block built here: a row that grows
// gets one of its own, any other has it copied over its old one. A cut's text is the part of the
// cell where it lies. The row a faulty cell operation leaves has the cells before the fault.
void workRowAside(const platform::GridStore& grid, int row, const std::vector<int>& columns, const CellOperation& op,
                  RangeResult& out) {
    thread_local std::vector<QAnyStringView> cells;
    cells.resize(static_cast<std::size_t>(std::max(0, grid.ColumnCount())));
    const int stored = grid.CellViews(row, cells);
    auto cellAt = [&](int column) { return column >= 0 && column < stored ? cells[column] : QAnyStringView(); };
    if (!op.cut && !op.transform) {
        bool matched = false;
        for (int column : columns) countCell(cellAt(column), row, op, matched, out);
        return;
    }
    // The row's new cells: a cut's part where it lies, a rewrite's text in out.texts up to its end.
    thread_local std::vector<int> changed;
    thread_local std::vector<QAnyStringView> texts;
    thread_local std::vector<qsizetype> ends;
    changed.clear();
    texts.clear();
    ends.clear();
    const qsizetype firstText = out.texts.size();
    qsizetype ahead = 0;  // new minus old characters so far
    bool grows = false;
    auto finish = [&] {
        if (changed.empty()) return;
        for (std::size_t k = 0; k < ends.size(); ++k) {
            const qsizetype from = k == 0 ? firstText : ends[k - 1];
            texts.push_back(QStringView(out.texts).sliced(from, ends[k] - from));
        }
        if (grows) {
            out.releaseOne();
            out.rows.push_back(grid.RowWithCells(row, changed, texts));
        } else {
            grid.AddRowBlockWithCells(row, changed, texts, out.blocks);
        }
        if (out.texts.size() != firstText) out.texts.resize(firstText);
    };
    try {
        for (int column : columns) {
            const QAnyStringView text = cellAt(column);
            qsizetype length = 0;
            if (op.cut) {
                const std::optional<CellCut> cut = op.cut(text);
                if (!cut) continue;
                texts.push_back(cutView(text, *cut));
                length = cut->length;
            } else {
                const std::optional<QString> fresh = op.transform(text);
                if (!fresh) continue;
                out.texts += *fresh;
                ends.push_back(out.texts.size());
                length = fresh->size();
            }
            changed.push_back(column);
            ahead += length - text.size();
            grows = grows || ahead > 0;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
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
    const bool aside = task.work == RowWork::Workers;
    RowSteps<RangeResult> steps;
    steps.work = [&](RowRange range, RangeResult& out) {
        out.clear();
        for (int i = range.first; i < range.end; ++i) {
            if (!visited(i)) continue;
            out.reached = i;
            if (aside)
                workRowAside(grid, i, in.columns, task.operation, out);
            else
                workRow(grid, i, in.columns, task.operation, out);
        }
        out.spent.clear();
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

GridTask rewriteTask(const QString& startText, Rewrite transform) {
    GridTask task;
    task.startText = startText;
    task.operation.transform = std::move(transform);
    task.completion = rowsCompletion(rowsProcessedTail());
    return task;
}

GridTask cutTask(const QString& startText, Cut cut) {
    GridTask task = rewriteTask(startText, {});
    task.operation.cut = std::move(cut);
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
