#pragma once
// The data behind the grid: rows of text cells, a selection bit per row, no widgets.
// Sized for 1,000,000 rows by 61 columns: cells are stored compactly, never one object per cell.
#include <QObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

class GridStore : public QObject {
    Q_OBJECT
public:
    explicit GridStore(QObject* parent = nullptr);
    ~GridStore() override;

    int ListCount() const;
    int ColumnCount() const;
    void SetColumnCount(int columns);

    // Reading or writing outside the grid is ignored (an empty text is read).
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    // Length of a cell's text without building a QString.
    int CellLength(int row, int column) const;

    // New row at the end: the given cells fill columns 0.., the rest are empty.
    void AddRow(const QString& first = QString());
    void AddRow(std::span<const QString> cells);
    void AddRow(std::span<const QStringView> cells);
    void InsertRow(int row, const QString& first = QString());
    void RemoveRow(int row);
    // Removes every row whose flag is set, in one pass; flags.size() must equal ListCount().
    void RemoveRows(const std::vector<bool>& remove);
    void DeleteAllRows();
    void ReserveRows(int rows);

    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    void SelectAll();
    void ClearSelection();
    std::int64_t SelectedCount() const;
    // Snapshot of the selection as one flag per row.
    std::vector<bool> SelectionFlags() const;

    // The current row (-1: none). Setting -1 also clears the selection.
    int ListIndex() const;
    void SetListIndex(int row);

    // Bytes held by the cells (for the bench's memory figures).
    std::size_t MemoryUsage() const;

signals:
    // Coalesced by the view; emitted at most once per change batch.
    void rowsChanged();           // rows added, inserted or removed
    void cellsChanged();          // cell texts changed
    void selectionChanged();
    void columnsChanged();

private:
    struct Impl;
    Impl* d;
};

} // namespace platform
