#pragma once
// The multi-column list box: a table view over a GridStore, with the list-box operations the
// main window and its jobs call (Cell, Selected, AddRow, ...), forwarded to the store.
#include "platform/GridStore.h"

#include <QTableView>

namespace platform {

class GridModel;

class ListBox : public QTableView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    GridStore& store() { return *store_; }
    const GridStore& store() const { return *store_; }

    // List-box operations, as the jobs use them.
    int ListCount() const { return store_->ListCount(); }
    int ColumnCount() const { return store_->ColumnCount(); }
    void SetColumnCount(int c) { store_->SetColumnCount(c); }
    QString Cell(int row, int column) const { return store_->Cell(row, column); }
    void SetCell(int row, int column, const QString& t) { store_->SetCell(row, column, t); }
    bool Selected(int row) const { return store_->Selected(row); }
    void SetSelected(int row, bool s) { store_->SetSelected(row, s); }
    int ListIndex() const { return store_->ListIndex(); }
    void SetListIndex(int row) { store_->SetListIndex(row); }
    void AddRow(const QString& first = QString()) { store_->AddRow(first); }
    void InsertRow(int row, const QString& first = QString()) { store_->InsertRow(row, first); }
    void RemoveRow(int row) { store_->RemoveRow(row); }
    void DeleteAllRows() { store_->DeleteAllRows(); }

    bool HasHeading() const;
    void SetHasHeading(bool on);
    QString Heading(int column) const;
    void SetHeading(int column, const QString& text);

    // Widths string such as "100", "*", "50,*": pixels, percentages or shares of what is left.
    QString ColumnWidths() const;
    void SetColumnWidths(const QString& widths);

    void SetGridLinesHorizontal(int style);
    void SetColumnSortDirection(int column, int direction);

    int ScrollPosition() const;
    void SetScrollPosition(int row);

    // Direct cell editing ("Direct Grid Edit").
    void SetEditable(bool on);
    bool Editable() const;

signals:
    // A heading press; the grid never sorts.
    void headerPressed(int column);
    // The mouse rests over a cell (row, column), or left the cells (-1, -1).
    void cellHovered(int row, int column);

private:
    GridStore* store_;
    GridModel* model_;
    QString widths_;
    bool editable_ = false;
};

} // namespace platform
