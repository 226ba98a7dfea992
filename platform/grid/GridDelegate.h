#pragma once
// Paints grid cells straight from the store: background (selection highlight, or the two row
// colours), the text on one elided line, and the grid lines. Editing is QStyledItemDelegate's.
#include "platform/grid/GridStore.h"

#include <QColor>
#include <QStyledItemDelegate>

namespace platform {

struct GridLook {
    bool twoColourRows = false;
    QColor evenRows{0xE6, 0xED, 0xF5};
    QColor oddRows{Qt::white};
    // Line styles: 2 thin dotted, 3 or more thin solid, anything else none.
    int horizontalLines = 1;
    int verticalLines = 1;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(const GridStore* store, const GridLook* look, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const GridStore* store_;
    const GridLook* look_;
};

} // namespace platform
