#pragma once
// The multi-column list box: a table view over a GridStore, with the list-box operations the
// main window and its jobs call (Cell, Selected, AddRow, ...), forwarded to the store.
// Store changes reach the view in batches: at most one model update per refresh interval.
// Selection lives in the store; the view's own selection model is unused (leave Qt's selection
// mode alone and choose single or multiple rows with SetSelectionType).
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridSelectionInput.h"
#include "platform/grid/GridStore.h"

#include <QTableView>
#include <QTimer>

#include <vector>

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
    // Re-applied when the grid is resized; a column the user resized keeps its width until the
    // string is set again.
    QString ColumnWidths() const;
    void SetColumnWidths(const QString& widths);

    // Grid-line styles: 1 none, 2 thin dotted, 3 thin solid.
    void SetGridLinesHorizontal(int style);
    void SetGridLinesVertical(int style);
    int GridLinesHorizontal() const { return look_.horizontalLines; }
    int GridLinesVertical() const { return look_.verticalLines; }
    // Accepted and ignored: the grid never sorts.
    void SetColumnSortDirection(int column, int direction);

    // The top visible row.
    int ScrollPosition() const;
    void SetScrollPosition(int row);

    // Direct cell editing ("Direct Grid Edit"): while on, a click opens the cell's editor and the
    // edited text is written to the store.
    void SetEditable(bool on);
    // Opens the editor of one cell at once, while editing is on and the column is editable.
    void EditCell(int row, int column);
    // Every column is editable while editing is on, unless kept from it here.
    void SetColumnEditable(int column, bool on);

    // The heading of this column is drawn as chosen (highlighted, bold); -1 for none.
    void SetChosenColumn(int column);
    int ChosenColumn() const;

    // Row background in two alternating colours (rows 0, 2, 4 ... `even`), under the selection.
    void SetTwoColourRows(bool on);
    void SetRowColours(const QColor& even, const QColor& odd);

    // The cells' font family and size in pixels (0: the application's default size).
    void SetTextFont(const QString& family);
    QString TextFont() const;
    void SetTextSize(int pixels);
    int TextSize() const;
    // Row height in pixels; -1 follows the font. A height set straight on the vertical header
    // is kept as well. Rows never get lower than the font's line height, so no letter is clipped.
    void SetDefaultRowHeight(int pixels);
    int DefaultRowHeight() const;

    // Applies pending store changes to the view now instead of at the next refresh.
    void UpdateNow();

    // 0: one row at a time; 1: several rows (the default), with Shift, Ctrl and Ctrl+A.
    void SetSelectionType(int type) { input_.setMultiple(type == 1); }

    // Rows can be dragged to a new place (on by default).
    void SetDragReorder(bool on) { dragReorder_ = on; }

signals:
    // A heading press; the grid never sorts.
    void headerPressed(int column);
    // The mouse rests over a cell (row, column), or left the cells (-1, -1). Emitted on every
    // move; row -1 below the last row, column -1 right of the last column.
    void cellHovered(int row, int column);
    // The same move, with the pointer's screen position.
    void mouseMoved(int row, int column, QPoint globalPos);
    // The pointer left the grid.
    void mouseExited();
    // A mouse press on a cell, after the grid's own selection handling.
    void cellClicked(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void doItemsLayout() override;

private:
    void scheduleRefresh();
    void applyPendingChanges();
    void applyColumnWidths();
    void onSectionResized(int column, int oldSize, int newSize);
    void updateRowHeight();
    void ensureRowVisible(int row);
    int visibleRowCount() const;
    int dropRowAt(int y) const;
    bool rowsShown(int first, int last) const;

    GridStore* store_;
    GridModel* model_;
    GridLook look_;
    GridDelegate* delegate_;
    GridSelectionInput input_;
    QTimer refreshTimer_;
    QString widths_;
    std::vector<int> userWidths_;  // per column: the width the user dragged it to, or -1
    bool applyingWidths_ = false;
    bool quietLayout_ = false;  // rows were only added below the visible ones: no repaint
    int rowHeight_ = -1;
    int fontRowHeight_ = -1;  // the height last taken from the font
    int pendingScroll_ = -1;

    // Mouse press and row dragging.
    bool dragReorder_ = true;
    int pressRow_ = -1;
    QPoint pressPos_;
    bool pressDeferred_ = false;  // plain press on a selected row: acted on at release unless dragged
    bool dragging_ = false;
    int dropRow_ = -1;
};

} // namespace platform
