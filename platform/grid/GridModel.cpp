/*
 * A table model over a GridStore: cell text is read from the store and written to it, while
 * headings, the chosen column, the read-only columns and editability live in the model. Row and
 * column counts are cached at construction and change only in syncShape, inside the matching reset
 * or insert notifications, so views never see counts that move without being told.
 */
#include "platform/grid/GridModel.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace platform {

GridModel::GridModel(GridStore* store, QObject* parent)
    : QAbstractTableModel(parent), store_(store), rows_(store->ListCount()), columns_(store->ColumnCount()) {}

// A flat table: no item has children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // Display and edit show the same text.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return store_->Cell(index.row(), index.column());
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The check goes through flags, so read-only columns and a non-editable model refuse writes.
    if (!(flags(index) & Qt::ItemIsEditable) || role != Qt::EditRole) return false;
    store_->SetCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The whole-model switch and the per-column read-only set must both allow an edit.
    if (editable_ && !readOnlyColumns_.contains(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Headings are blank unless set: no numbering.
    if (role == Qt::DisplayRole) return heading(section);
    // Only the chosen column's header gets bold text and highlight colours; -1 means no column is
    // chosen.
    if (section != chosen_) return {};
    switch (role) {
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::BackgroundRole: return QGuiApplication::palette().brush(QPalette::Highlight);
    case Qt::ForegroundRole: return QGuiApplication::palette().brush(QPalette::HighlightedText);
    default: return {};
    }
}

void GridModel::setColumnEditable(int column, bool on) {
    if (on) readOnlyColumns_.remove(column);
    else readOnlyColumns_.insert(column);
}

void GridModel::setChosenColumn(int column) {
    // Any negative value means none. Both the old and the new section are refreshed, so the
    // highlight moves.
    column = std::max(column, -1);
    if (column == chosen_) return;
    const int old = chosen_;
    chosen_ = column;
    for (int c : {old, column})
        if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

// Columns past the stored list read as blank.
QString GridModel::heading(int column) const { return headings_.value(column); }

void GridModel::setHeading(int column, const QString& text) {
    if (column < 0) return;
    while (headings_.size() <= column) headings_.append(QString());
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

bool GridModel::syncShape(unsigned changes) {
    const int rows = store_->ListCount();
    const int columns = store_->ColumnCount();
    // Restructuring, a column change or fewer rows resets the model and returns true. Growth alone
    // inserts rows at the end, so with 10 cached and 12 now, rows 10 to 11 are inserted.
    if ((changes & (GridStore::RowsRestructured | GridStore::ColumnsChanged)) || rows < rows_ ||
        columns != columns_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
        return true;
    }
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    return false;
}

void GridModel::rowsChanged(int first, int last) {
    first = std::max(first, 0);
    // The range is clamped to the cached rows: -3 to 100 with 10 rows becomes 0 to 9.
    last = std::min(last, rows_ - 1);
    if (first > last || columns_ == 0) return;
    emit dataChanged(index(first, 0), index(last, columns_ - 1), {Qt::DisplayRole, Qt::EditRole});
}

} // namespace platform
