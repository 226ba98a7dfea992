#pragma once
// The data behind the grid: rows of text cells, a selection flag per row, no widgets.
// Sized for 1,000,000 rows by 61 columns: each row is one compact block (GridRow), never one
// object per cell.
#include "platform/grid/GridRow.h"

#include <QObject>
#include <QAnyStringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

class GridRow;

class GridStore : public QObject {
    Q_OBJECT
public:
    explicit GridStore(QObject* parent = nullptr);
    ~GridStore() override;

    int ListCount() const;
    // Cells of columns at or past ColumnCount are not read; lowering the count drops them. A row
    // may be added with more cells than the count: they show once the count grows.
    int ColumnCount() const;
    void SetColumnCount(int columns);

    // Reading or writing outside the grid is ignored (an empty text is read).
    QString Cell(int row, int column) const;
    // A cell's text without a copy, for readers of many cells; valid until the grid changes.
    QAnyStringView CellView(int row, int column) const;
    // Views of a row's cells 0, 1, ... (up to ColumnCount and into.size()); returns how many were
    // filled: the cells after them read as empty. Valid until the grid changes.
    int CellViews(int row, std::span<QAnyStringView> into) const;
    void SetCell(int row, int column, const QString& text);
    // Several cells of one row at once (a task rewriting whole rows): `columns` ascending and
    // inside the grid, each with its text in `texts`. The row is rebuilt once.
    void SetCells(int row, std::span<const int> columns, std::span<const QStringView> texts);
    // The same rewrite in two steps: the new row built aside while the grid is only read (on a
    // task's worker threads), then put in place of the row before the grid changes otherwise.
    // What the store must know of the new row is taken aside too, so putting it reads no block.
    struct RebuiltRow {
        int row = -1;  // -1: nothing to put
        GridRow cells;
        std::ptrdiff_t heapChange = 0;
        int cellCount = 0;
    };
    // Texts Latin-1 or UTF-16 (parts of the row's own cells among them); columns outside the grid
    // are left out. An invalid row builds nothing.
    RebuiltRow RowWithCells(int row, std::span<const int> columns, std::span<const QAnyStringView> texts) const;
    // Afterwards `rebuilt.cells` holds the row it replaced, to be freed wherever suits the caller.
    void PutRow(RebuiltRow& rebuilt);
    // The same rewrite as the bytes of rows' new blocks, back to back in buffers reused from row to
    // row. Putting them copies each over its row's own block when it fits there (a row that shrinks
    // or keeps its length), so nothing is allocated or freed.
    struct RowBlocks {
        struct Entry {
            int row;
            std::size_t at;  // in bytes
            std::size_t size;
        };
        std::vector<Entry> rows;
        std::vector<unsigned char> bytes;
        void clear() {
            rows.clear();
            bytes.clear();
        }
    };
    void AddRowBlockWithCells(int row, std::span<const int> columns, std::span<const QAnyStringView> texts,
                              RowBlocks& into) const;
    // In the order added, before the grid changes otherwise.
    void PutRowBlocks(const RowBlocks& blocks);
    // Length of a cell's text without building a QString.
    int CellLength(int row, int column) const;
    // Characters of all the cells a row holds, in O(1).
    std::int64_t RowTextLength(int row) const;

    // New row at the end: the given cells fill columns 0.., the rest are empty.
    void AddRow(const QString& first = QString());
    void AddRow(std::span<const QString> cells);
    void AddRow(std::span<const QStringView> cells);
    // Appends rows built elsewhere (a reader's worker threads build them; only this thread adds),
    // with their heapBytes() summed and their most cells, worked out where they were built.
    void AddRows(std::vector<GridRow>&& rows, std::size_t heapBytes, int widestRow);
    // A negative row inserts at the top, a row past the end appends.
    void InsertRow(int row, const QString& first = QString());
    void RemoveRow(int row);
    // Removes every row whose flag is set, in one pass; flags.size() must equal ListCount().
    void RemoveRows(const std::vector<bool>& remove);
    // The same, handing the removed rows over: freeing many rows takes a while, which the caller
    // may spread out.
    std::vector<GridRow> TakeRows(const std::vector<bool>& remove);
    void DeleteAllRows();
    void ReserveRows(int rows);
    // Moves the selected rows, in their order, to stand before row `before` (counted before the
    // move; ListCount() for the end). They stay selected.
    void MoveSelectedRows(int before);

    // Turns the grid over its diagonal, leaving column 0 out: the data cells of former column
    // c + 1 make row c, from column 1 on, and former row r makes column r + 1. Column 0 of the
    // new rows is empty, the column count becomes ListCount() + 1, and no row is selected.
    void TransposeData();

    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    void SelectAll();
    void ClearSelection();
    // Selects rows first..last (in either order) and leaves the others as they are.
    void SelectRange(int first, int last);
    std::int64_t SelectedCount() const;
    // Snapshot of the selection as one flag per row.
    std::vector<bool> SelectionFlags() const;

    // The current row: the first selected row, -1 when none is. Setting a row selects it alone;
    // setting -1 clears the selection.
    int ListIndex() const;
    void SetListIndex(int row);

    // Bytes held by the cells, the row table and the selection flags (for the bench).
    std::size_t MemoryUsage() const;

    // What changed since the last TakeChanges(). Each signal below is emitted only when its kind
    // of change is first recorded after a TakeChanges(), so a million writes cost one emission.
    enum Change : unsigned {
        RowsAppended = 1,       // rows added at the end only
        RowsRestructured = 2,   // rows inserted, removed or all deleted
        CellsChanged = 4,
        SelectionChanged = 8,
        ColumnsChanged = 16,
        RowsCleared = 32,       // every row deleted: a new grid, shown from its start
    };
    unsigned TakeChanges();
    // The changes recorded and not taken yet: 0 once a view has taken them all.
    unsigned PendingChanges() const;
    // The rows whose cells or selection changed since the last TakeChanges() lie within
    // ChangedFirstRow() .. ChangedLastRow(); both -1 when none did.
    int ChangedFirstRow() const;
    int ChangedLastRow() const;

signals:
    void rowsChanged();           // rows added, inserted or removed
    void cellsChanged();          // cell texts changed
    void selectionChanged();
    void columnsChanged();

private:
    void note(Change change);
    void noteRows(Change change, int first, int last);

    struct Impl;
    Impl* d;
};

} // namespace platform
