#pragma once
// The table model over a GridStore. Its row and column counts follow the store only when the
// owning view calls syncShape(), so the view can batch a burst of store changes into one update.
#include "platform/grid/GridStore.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>

namespace platform {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(GridStore* store, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Brings the counts up to the store's for the given GridStore::Change bits: rows added at
    // the end become one insertion, any other change of shape one reset. Returns true when the
    // model was reset.
    bool syncShape(unsigned changes);
    // One dataChanged over the rows first..last (clamped to the model's rows).
    void rowsChanged(int first, int last);

    void setEditable(bool on) { editable_ = on; }
    // A column can be kept from editing while editing is on.
    void setColumnEditable(int column, bool on);
    // The heading of this column (-1: none) is drawn as chosen.
    void setChosenColumn(int column);
    int chosenColumn() const { return chosen_; }
    QString heading(int column) const;
    void setHeading(int column, const QString& text);

private:
    GridStore* store_;
    int rows_ = 0;
    int columns_ = 0;
    bool editable_ = false;
    QSet<int> readOnlyColumns_;
    int chosen_ = -1;
    QStringList headings_;
};

} // namespace platform
