/*
 * Keeps the grid's rows as compact GridRow blocks with a parallel byte-per-row selection vector,
 * plus running totals: selected rows, heap bytes of all blocks and an upper bound on cells per
 * row. Each mutator updates those totals itself, then records its kind of change in a bit mask
 * through note, which emits the matching signal only on the first record after TakeChanges. Cell
 * and selection writes also widen a changed-row range that the view reads before TakeChanges
 * resets it.
 */
#include "platform/grid/GridStore.h"

#include "platform/grid/GridRow.h"
#include "platform/grid/RowDisposal.h"
#include "platform/threads/WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace platform {

// Rules every mutator keeps: selected has exactly one entry per row, selectedCount equals the
// number of 1 bytes in it, and heapBytes equals the sum of each row's heapBytes().
struct GridStore::Impl {
    std::vector<GridRow> rows;
    std::vector<std::uint8_t> selected;  // one byte per row: fills and counts stay simple and fast
    std::int64_t selectedCount = 0;
    int columns = 1;
    // Only SetColumnCount, DeleteAllRows and TransposeData lower it; removing rows leaves it as it
    // is.
    int widestRow = 0;        // most cells any row may hold; lowering the column count below it trims
    std::size_t heapBytes = 0; // blocks of all rows
    unsigned pending = 0;
    int changedFirst = -1;  // rows whose cells or selection changed since TakeChanges()
    int changedLast = -1;

    bool validRow(int row) const { return row >= 0 && static_cast<std::size_t>(row) < rows.size(); }
    // Inserts a row and its cleared selection byte at the same index, so the two vectors stay
    // aligned; at may equal rows.size() to append.
    void add(GridRow&& row, std::size_t at) {
        heapBytes += row.heapBytes();
        widestRow = std::max(widestRow, row.cellCount());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        selected.insert(selected.begin() + static_cast<std::ptrdiff_t>(at), 0);
    }
};

GridStore::GridStore(QObject* parent) : QObject(parent), d(new Impl) {}
GridStore::~GridStore() {
    disposeRows(std::move(d->rows));
    delete d;
}

void GridStore::note(Change change) {
    // A kind already pending emits nothing, so a million SetCell calls between two TakeChanges
    // emit cellsChanged once. The three row kinds share rowsChanged, so it may still fire once for
    // each.
    if (d->pending & change) return;
    d->pending |= change;
    switch (change) {
    case RowsAppended:
    case RowsRestructured:
    case RowsCleared: emit rowsChanged(); break;
    case CellsChanged: emit cellsChanged(); break;
    case SelectionChanged: emit selectionChanged(); break;
    case ColumnsChanged: emit columnsChanged(); break;
    }
}

void GridStore::noteRows(Change change, int first, int last) {
    // changedFirst < 0 means no range yet; otherwise the range only widens, e.g. rows 7 then 3
    // give 3..7.
    if (d->changedFirst < 0 || first < d->changedFirst) d->changedFirst = first;
    if (last > d->changedLast) d->changedLast = last;
    note(change);
}

unsigned GridStore::PendingChanges() const { return d->pending; }

unsigned GridStore::TakeChanges() {
    // The range is reset with the mask, so callers read ChangedFirstRow and ChangedLastRow before
    // this call.
    const unsigned p = d->pending;
    d->pending = 0;
    d->changedFirst = d->changedLast = -1;
    return p;
}

int GridStore::ChangedFirstRow() const { return d->changedFirst; }
int GridStore::ChangedLastRow() const { return d->changedLast; }

int GridStore::ListCount() const { return static_cast<int>(d->rows.size()); }
int GridStore::ColumnCount() const { return d->columns; }

void GridStore::SetColumnCount(int columns) {
    // Negative counts become 0. Rows are trimmed only when the new count is below widestRow:
    // lowering 61 to 40 truncates each row holding more than 40 cells and sets widestRow to 40, so
    // raising the count later brings no text back.
    columns = std::max(0, columns);
    if (columns == d->columns) return;
    d->columns = columns;
    if (columns < d->widestRow) {
        for (GridRow& row : d->rows) {
            if (row.cellCount() <= columns) continue;
            d->heapBytes -= row.heapBytes();
            row.truncate(columns);
            d->heapBytes += row.heapBytes();
        }
        d->widestRow = columns;
    }
    note(ColumnsChanged);
}

QString GridStore::Cell(int row, int column) const {
    if (!d->validRow(row) || column >= d->columns) return {};
    return d->rows[row].cell(column);
}

QAnyStringView GridStore::CellView(int row, int column) const {
    if (!d->validRow(row) || column >= d->columns) return {};
    return d->rows[row].cellView(column);
}

int GridStore::CellViews(int row, std::span<QAnyStringView> into) const {
    if (!d->validRow(row)) return 0;
    // The span is cut to at most ColumnCount entries, so cells past the count are not read even
    // when the row holds them.
    return d->rows[row].cellViews(into.first(std::min<std::size_t>(into.size(), static_cast<std::size_t>(d->columns))));
}

int GridStore::CellLength(int row, int column) const {
    if (!d->validRow(row) || column >= d->columns) return 0;
    return d->rows[row].cellLength(column);
}

std::int64_t GridStore::RowTextLength(int row) const { return d->validRow(row) ? d->rows[row].textLength() : 0; }

void GridStore::SetCell(int row, int column, const QString& text) {
    if (!d->validRow(row) || column < 0 || column >= d->columns) return;
    GridRow& r = d->rows[row];
    d->heapBytes += static_cast<std::size_t>(r.setCell(column, text));
    d->widestRow = std::max(d->widestRow, r.cellCount());
    noteRows(CellsChanged, row, row);
}

void GridStore::SetCells(int row, std::span<const int> columns, std::span<const QStringView> texts) {
    if (!d->validRow(row) || columns.empty()) return;
    // Columns are ascending, so checking the two ends decides whether every column lies inside the
    // grid.
    if (columns.front() < 0 || columns.back() >= d->columns) {
        // Outside the grid: each cell alone, so that those are ignored.
        for (std::size_t i = 0; i < columns.size(); ++i) SetCell(row, columns[i], texts[i].toString());
        return;
    }
    GridRow& r = d->rows[row];
    const std::size_t before = r.heapBytes();
    r.setCells(columns, texts);
    d->heapBytes = d->heapBytes - before + r.heapBytes();
    d->widestRow = std::max(d->widestRow, r.cellCount());
    noteRows(CellsChanged, row, row);
}

GridStore::RebuiltRow GridStore::RowWithCells(int row, std::span<const int> columns,
                                               std::span<const QAnyStringView> texts) const {
    if (!d->validRow(row)) return {};
    // Columns outside the grid are left out, as SetCells ignores them.
    const auto first = std::lower_bound(columns.begin(), columns.end(), 0) - columns.begin();
    const auto count = std::lower_bound(columns.begin(), columns.end(), d->columns) - columns.begin() - first;
    const GridRow& old = d->rows[row];
    RebuiltRow out;
    out.row = row;
    out.cells = old.withCells(columns.subspan(first, count), texts.subspan(first, count));
    // Computed here, on the reading side, so PutRow adjusts heapBytes and widestRow without
    // touching the new block.
    out.heapChange = static_cast<std::ptrdiff_t>(out.cells.heapBytes()) - static_cast<std::ptrdiff_t>(old.heapBytes());
    out.cellCount = out.cells.cellCount();
    return out;
}

void GridStore::PutRow(RebuiltRow& rebuilt) {
    if (!d->validRow(rebuilt.row)) return;
    // Swapping leaves the replaced row in rebuilt.cells, so its block is freed by the caller
    // rather than inside this call.
    std::swap(d->rows[rebuilt.row], rebuilt.cells);
    d->heapBytes = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(d->heapBytes) + rebuilt.heapChange);
    d->widestRow = std::max(d->widestRow, rebuilt.cellCount);
    noteRows(CellsChanged, rebuilt.row, rebuilt.row);
}

void GridStore::AddRowBlockWithCells(int row, std::span<const int> columns, std::span<const QAnyStringView> texts,
                                     RowBlocks& into) const {
    if (!d->validRow(row)) return;
    const auto first = std::lower_bound(columns.begin(), columns.end(), 0) - columns.begin();
    const auto count = std::lower_bound(columns.begin(), columns.end(), d->columns) - columns.begin() - first;
    const std::size_t size =
        d->rows[row].appendWithCells(columns.subspan(first, count), texts.subspan(first, count), into.bytes);
    // appendWithCells appended the new block to into.bytes and returned its size, so the block
    // starts size bytes before the end.
    into.rows.push_back({row, into.bytes.size() - size, size});
}

void GridStore::PutRowBlocks(const RowBlocks& blocks) {
    if (blocks.rows.empty()) return;
    // The rows lie all over memory: each is fetched a few rows before it is written.
    constexpr std::size_t kAhead = 16;
    const std::vector<RowBlocks::Entry>& rows = blocks.rows;
    auto fetch = [&](std::size_t i) {
        if (i < rows.size() && d->validRow(rows[i].row)) d->rows[rows[i].row].prefetch();
    };
    for (std::size_t i = 0; i < kAhead; ++i) fetch(i);
    int firstRow = rows.front().row;
    int lastRow = firstRow;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        fetch(i + kAhead);
        const RowBlocks::Entry& e = rows[i];
        if (!d->validRow(e.row)) continue;
        GridRow& r = d->rows[e.row];
        d->heapBytes = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(d->heapBytes) +
                                                r.assign(std::span(blocks.bytes).subspan(e.at, e.size)));
        d->widestRow = std::max(d->widestRow, r.cellCount());
        firstRow = std::min(firstRow, e.row);
        lastRow = std::max(lastRow, e.row);
    }
    noteRows(CellsChanged, firstRow, lastRow);
}

void GridStore::AddRow(const QString& first) {
    const QStringView cell(first);
    AddRow(std::span<const QStringView>(&cell, 1));
}

void GridStore::AddRow(std::span<const QString> cells) {
    // Reused across calls on the same thread so adding rows allocates no view vector each time;
    // the views point into cells and are used before return.
    thread_local std::vector<QStringView> views;
    views.assign(cells.begin(), cells.end());
    AddRow(std::span<const QStringView>(views));
}

void GridStore::AddRow(std::span<const QStringView> cells) {
    d->add(GridRow(cells), d->rows.size());
    note(RowsAppended);
}

void GridStore::AddRows(std::vector<GridRow>&& rows, std::size_t heapBytes, int widestRow) {
    if (rows.empty()) return;
    // The caller's totals are taken as given; the resize gives the new rows zeroed selection
    // bytes.
    d->heapBytes += heapBytes;
    d->widestRow = std::max(d->widestRow, widestRow);
    d->rows.insert(d->rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    d->selected.resize(d->rows.size(), 0);
    note(RowsAppended);
}

void GridStore::InsertRow(int row, const QString& first) {
    const QStringView cell(first);
    d->add(GridRow(std::span<const QStringView>(&cell, 1)),
           static_cast<std::size_t>(std::clamp(row, 0, ListCount())));
    note(RowsRestructured);
}

void GridStore::RemoveRow(int row) {
    if (!d->validRow(row)) return;
    d->heapBytes -= d->rows[row].heapBytes();
    d->selectedCount -= d->selected[row];
    d->rows.erase(d->rows.begin() + row);
    d->selected.erase(d->selected.begin() + row);
    note(RowsRestructured);
}

void GridStore::RemoveRows(const std::vector<bool>& remove) { TakeRows(remove); }

std::vector<GridRow> GridStore::TakeRows(const std::vector<bool>& remove) {
    std::vector<GridRow> taken;
    const std::size_t n = d->rows.size();
    auto removed = [&](std::size_t r) { return r < remove.size() && remove[r]; };
    // The removed rows lie all over memory, so asking each for its size is mostly waiting:
    // workers wait side by side before the rows move.
    const int pieces = static_cast<int>(std::min<std::size_t>(64, n / 16384 + 1));
    std::vector<std::size_t> bytes(static_cast<std::size_t>(pieces), 0);
    runPieces(pieces, [&](int p) {
        // Piece p covers rows [n*p/pieces, n*(p+1)/pieces), so the pieces tile 0..n exactly and
        // each writes only its own slot of bytes.
        const std::size_t from = n * static_cast<std::size_t>(p) / static_cast<std::size_t>(pieces);
        const std::size_t to = n * static_cast<std::size_t>(p + 1) / static_cast<std::size_t>(pieces);
        for (std::size_t r = from; r < to; ++r)
            if (removed(r)) bytes[static_cast<std::size_t>(p)] += d->rows[r].heapBytes();
    });
    for (std::size_t b : bytes) d->heapBytes -= b;
    std::size_t w = 0;
    // A stable compaction: kept rows slide down to w in their order, together with their selection
    // bytes.
    for (std::size_t r = 0; r < n; ++r) {
        if (removed(r)) {
            d->selectedCount -= d->selected[r];
            taken.push_back(std::move(d->rows[r]));
            continue;
        }
        if (w != r) {
            d->rows[w] = std::move(d->rows[r]);
            d->selected[w] = d->selected[r];
        }
        ++w;
    }
    if (w == n) return taken;
    d->rows.resize(w);
    d->selected.resize(w);
    note(RowsRestructured);
    return taken;
}

void GridStore::DeleteAllRows() {
    const bool hadRows = !d->rows.empty();
    disposeRows(std::move(d->rows));
    // A fresh vector replaces the moved-from one; swapping with an empty temporary releases the
    // flags' capacity too.
    d->rows = std::vector<GridRow>();
    std::vector<std::uint8_t>().swap(d->selected);
    d->selectedCount = 0;
    d->heapBytes = 0;
    d->widestRow = 0;
    // RowsCleared is noted even for an empty grid, so the view still returns to the top.
    if (hadRows) note(RowsRestructured);
    note(RowsCleared);
}

void GridStore::ReserveRows(int rows) {
    if (rows <= 0) return;
    d->rows.reserve(static_cast<std::size_t>(rows));
    d->selected.reserve(static_cast<std::size_t>(rows));
}

void GridStore::MoveSelectedRows(int before) {
    if (d->selectedCount == 0) return;
    const std::size_t n = d->rows.size();
    const std::size_t at = static_cast<std::size_t>(std::clamp(before, 0, ListCount()));
    std::vector<GridRow> moved;
    moved.reserve(n);
    std::size_t unselectedAbove = 0;
    // Three passes build the new order: unselected rows above the target, then every selected row,
    // then the remaining unselected rows. With rows A B C D E, B and D selected and before = 3: A
    // C, then B D, then E, giving A C B D E, with unselectedAbove 2.
    for (std::size_t r = 0; r < at; ++r)
        if (!d->selected[r]) moved.push_back(std::move(d->rows[r])), ++unselectedAbove;
    for (std::size_t r = 0; r < n; ++r)
        if (d->selected[r]) moved.push_back(std::move(d->rows[r]));
    for (std::size_t r = at; r < n; ++r)
        if (!d->selected[r]) moved.push_back(std::move(d->rows[r]));
    d->rows.swap(moved);
    std::fill(d->selected.begin(), d->selected.end(), std::uint8_t{0});
    // The selected rows now form one block starting at unselectedAbove, so the flags are rewritten
    // as that block, rows 2 and 3 in the example; selectedCount is unchanged.
    std::fill_n(d->selected.begin() + static_cast<std::ptrdiff_t>(unselectedAbove), d->selectedCount, std::uint8_t{1});
    note(RowsRestructured);
    note(SelectionChanged);
}

void GridStore::TransposeData() {
    const int n = ListCount();
    const int m = std::max(0, d->columns);
    std::vector<GridRow> turned;
    // Former columns 1..m-1 become rows of n + 1 cells, cells[0] never written so column 0 stays
    // empty. With 3 rows by 4 columns: 3 new rows of 4 cells, and former row 0, column 2 lands at
    // row 1, column 1.
    turned.reserve(static_cast<std::size_t>(std::max(0, m - 1)));
    std::vector<QString> cells(static_cast<std::size_t>(n) + 1);
    std::vector<QStringView> views(cells.size());
    for (int c = 1; c < m; ++c) {
        for (int r = 0; r < n; ++r) cells[r + 1] = d->rows[r].cell(c);
        std::copy(cells.begin(), cells.end(), views.begin());
        turned.emplace_back(std::span<const QStringView>(views));
    }
    d->rows.swap(turned);
    d->selected.assign(d->rows.size(), 0);
    d->selectedCount = 0;
    d->heapBytes = 0;
    for (const GridRow& row : d->rows) d->heapBytes += row.heapBytes();
    d->columns = n + 1;
    d->widestRow = d->columns;
    note(RowsRestructured);
    note(ColumnsChanged);
    note(SelectionChanged);
}

bool GridStore::Selected(int row) const { return d->validRow(row) && d->selected[row]; }

void GridStore::SetSelected(int row, bool selected) {
    // Setting a flag to its current value is ignored, so the count and the notice change only on
    // real changes.
    if (!d->validRow(row) || static_cast<bool>(d->selected[row]) == selected) return;
    d->selected[row] = selected;
    d->selectedCount += selected ? 1 : -1;
    noteRows(SelectionChanged, row, row);
}

void GridStore::SelectAll() {
    // SelectAll and ClearSelection mark rows 0..ListCount()-1, and return early with no notice
    // when nothing would change.
    if (d->selectedCount == static_cast<std::int64_t>(d->selected.size())) return;
    std::fill(d->selected.begin(), d->selected.end(), std::uint8_t{1});
    d->selectedCount = static_cast<std::int64_t>(d->selected.size());
    noteRows(SelectionChanged, 0, ListCount() - 1);
}

void GridStore::ClearSelection() {
    if (d->selectedCount == 0) return;
    std::fill(d->selected.begin(), d->selected.end(), std::uint8_t{0});
    d->selectedCount = 0;
    noteRows(SelectionChanged, 0, ListCount() - 1);
}

void GridStore::SelectRange(int first, int last) {
    if (d->rows.empty()) return;
    // Ends are ordered then clamped: first -3, last 2 selects 0..2; a range lying wholly past the
    // end ends with first > last and is dropped.
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, ListCount() - 1);
    if (first > last) return;
    std::int64_t added = 0;
    for (int r = first; r <= last; ++r) {
        added += 1 - d->selected[r];
        d->selected[r] = 1;
    }
    if (added == 0) return;
    d->selectedCount += added;
    noteRows(SelectionChanged, first, last);
}

std::int64_t GridStore::SelectedCount() const { return d->selectedCount; }

std::vector<bool> GridStore::SelectionFlags() const { return {d->selected.begin(), d->selected.end()}; }

int GridStore::ListIndex() const {
    if (d->selectedCount == 0) return -1;
    // Reached only with a selected row present, so the first 1 byte exists and gives the lowest
    // selected row.
    const void* hit = std::memchr(d->selected.data(), 1, d->selected.size());
    return static_cast<int>(static_cast<const std::uint8_t*>(hit) - d->selected.data());
}

void GridStore::SetListIndex(int row) {
    // Row -1 clears and then SetSelected ignores it, leaving nothing selected.
    ClearSelection();
    SetSelected(row, true);
}

std::size_t GridStore::MemoryUsage() const {
    return d->heapBytes + d->rows.capacity() * sizeof(GridRow) + d->selected.capacity();
}

} // namespace platform
