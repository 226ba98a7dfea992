/*
 * Keeps the grid as a vector of text rows beside a vector of selection flags, both indexed by row;
 * every method that adds or removes rows changes both, so they stay the same length. Each change
 * emits one signal for its kind. The current row is kept apart from the flags: setting it clears
 * the selection, then selects that row.
 */
#include "platform/GridStore.h"

#include <algorithm>

namespace platform {

// Placeholder storage; replaced by the compact one.
struct GridStore::Impl {
    // A row may hold fewer cells than ColumnCount(); the missing ones read as empty, and SetCell
    // grows a row up to the column it writes.
    std::vector<std::vector<QString>> rows;
    std::vector<bool> selected;
    int columns = 1;
    // -1 means no current row; only SetListIndex and DeleteAllRows change it.
    int listIndex = -1;
};

GridStore::GridStore(QObject* parent) : QObject(parent), d(new Impl) {}
GridStore::~GridStore() { delete d; }

int GridStore::ListCount() const { return static_cast<int>(d->rows.size()); }
int GridStore::ColumnCount() const { return d->columns; }
void GridStore::SetColumnCount(int columns) {
    // Zero or a negative count becomes 1. Cells stored past a smaller count stay in their rows,
    // but Cell() no longer reads them.
    d->columns = std::max(1, columns);
    emit columnsChanged();
}

QString GridStore::Cell(int row, int column) const {
    if (row < 0 || row >= ListCount() || column < 0 || column >= d->columns) return {};
    const auto& r = d->rows[row];
    return column < static_cast<int>(r.size()) ? r[column] : QString();
}
// Goes through Cell(), so a cell outside the grid has length 0.
int GridStore::CellLength(int row, int column) const { return Cell(row, column).size(); }

void GridStore::SetCell(int row, int column, const QString& text) {
    if (row < 0 || row >= ListCount() || column < 0 || column >= d->columns) return;
    auto& r = d->rows[row];
    // Example: a row of 2 cells written at column 4 grows to 5 cells, with columns 2 and 3 empty.
    if (column >= static_cast<int>(r.size())) r.resize(column + 1);
    r[column] = text;
    emit cellsChanged();
}

void GridStore::AddRow(const QString& first) {
    d->rows.push_back({first});
    d->selected.push_back(false);
    emit rowsChanged();
}
void GridStore::AddRow(std::span<const QString> cells) {
    d->rows.emplace_back(cells.begin(), cells.end());
    d->selected.push_back(false);
    emit rowsChanged();
}
void GridStore::AddRow(std::span<const QStringView> cells) {
    std::vector<QString> r;
    for (auto c : cells) r.push_back(c.toString());
    d->rows.push_back(std::move(r));
    d->selected.push_back(false);
    emit rowsChanged();
}
void GridStore::InsertRow(int row, const QString& first) {
    // Out-of-range positions are clamped: -3 inserts at the top, and a row past the end appends.
    row = std::clamp(row, 0, ListCount());
    d->rows.insert(d->rows.begin() + row, std::vector<QString>{first});
    d->selected.insert(d->selected.begin() + row, false);
    emit rowsChanged();
}
void GridStore::RemoveRow(int row) {
    if (row < 0 || row >= ListCount()) return;
    d->rows.erase(d->rows.begin() + row);
    d->selected.erase(d->selected.begin() + row);
    emit rowsChanged();
}
// Compacts in place: each kept row moves down to write position w in its order, together with its
// flag. Rows past remove.size() are kept. Example: flags {false, true, false} over rows A, B, C
// leave A, C. rowsChanged is emitted even when nothing was removed.
void GridStore::RemoveRows(const std::vector<bool>& remove) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < d->rows.size(); ++r) {
        if (r < remove.size() && remove[r]) continue;
        d->rows[w] = std::move(d->rows[r]);
        d->selected[w] = d->selected[r];
        ++w;
    }
    d->rows.resize(w);
    d->selected.resize(w);
    emit rowsChanged();
}
void GridStore::DeleteAllRows() {
    d->rows.clear();
    d->selected.clear();
    // No row remains, so there is no current row either.
    d->listIndex = -1;
    emit rowsChanged();
}
void GridStore::ReserveRows(int rows) { d->rows.reserve(rows); }

bool GridStore::Selected(int row) const { return row >= 0 && row < ListCount() && d->selected[row]; }
void GridStore::SetSelected(int row, bool selected) {
    if (row < 0 || row >= ListCount()) return;
    d->selected[row] = selected;
    emit selectionChanged();
}
void GridStore::SelectAll() {
    std::fill(d->selected.begin(), d->selected.end(), true);
    emit selectionChanged();
}
void GridStore::ClearSelection() {
    std::fill(d->selected.begin(), d->selected.end(), false);
    emit selectionChanged();
}
// Counts the set flags, one per row.
std::int64_t GridStore::SelectedCount() const { return std::count(d->selected.begin(), d->selected.end(), true); }
std::vector<bool> GridStore::SelectionFlags() const { return d->selected; }

int GridStore::ListIndex() const { return d->listIndex; }
void GridStore::SetListIndex(int row) {
    if (row < 0) {
        d->listIndex = -1;
        // ClearSelection emits selectionChanged, so -1 is reported as a selection change.
        ClearSelection();
        return;
    }
    // A row past the end is still stored as current; SetSelected then ignores it, so nothing is
    // selected.
    d->listIndex = row;
    ClearSelection();
    SetSelected(row, true);
}

std::size_t GridStore::MemoryUsage() const { return 0; }

} // namespace platform
