/*
 * Shows a GridStore that the box owns in a table view, through a table model that reads each cell
 * from the store on demand. Any rows, columns or cells change in the store resets the whole model,
 * so the view reloads everything it shows. The store and the model are children of the box.
 */
#include "platform/ListBox.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace platform {

// Placeholder adaptor; replaced by the batched one.
class GridModel : public QAbstractTableModel {
public:
    GridModel(GridStore* s, QObject* parent) : QAbstractTableModel(parent), s_(s) {
        auto reset = [this] { beginResetModel(); endResetModel(); };
        connect(s_, &GridStore::rowsChanged, this, reset);
        connect(s_, &GridStore::columnsChanged, this, reset);
        connect(s_, &GridStore::cellsChanged, this, reset);
    }
    // A flat table: an item has no children, so a valid parent has no rows or columns.
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : s_->ListCount(); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : s_->ColumnCount(); }
    QVariant data(const QModelIndex& i, int role) const override {
        // Display and edit show the same stored text; every other role is empty.
        if (role == Qt::DisplayRole || role == Qt::EditRole) return s_->Cell(i.row(), i.column());
        return {};
    }
    GridStore* s_;
};

// store_ is declared before model_, so it already exists when the model is built on it.
ListBox::ListBox(QWidget* parent) : QTableView(parent), store_(new GridStore(this)), model_(new GridModel(store_, this)) {
    setModel(model_);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, &ListBox::headerPressed);
}
ListBox::~ListBox() = default;

bool ListBox::HasHeading() const { return horizontalHeader()->isVisible(); }
void ListBox::SetHasHeading(bool on) { horizontalHeader()->setVisible(on); }
QString ListBox::Heading(int) const { return {}; }
void ListBox::SetHeading(int, const QString&) {}
QString ListBox::ColumnWidths() const { return widths_; }
void ListBox::SetColumnWidths(const QString& widths) { widths_ = widths; }
void ListBox::SetGridLinesHorizontal(int) {}
void ListBox::SetColumnSortDirection(int, int) {}
int ListBox::ScrollPosition() const { return 0; }
void ListBox::SetScrollPosition(int row) { scrollTo(model_->index(row, 0)); }
void ListBox::SetEditable(bool on) { editable_ = on; }
bool ListBox::Editable() const { return editable_; }

} // namespace platform
