/*
 * Paints one grid cell per call, in this order: background, text, then grid lines. It reads the
 * cell text and the selection from the store, and the colours and line styles from the look,
 * through the pointers given at construction, so both must outlive the delegate.
 */
#include "platform/grid/GridDelegate.h"

#include <QPainter>

namespace platform {

namespace {

// Long cells are cut before measuring: only what fits a row is ever drawn.
constexpr qsizetype kMaxPaintedChars = 512;
// Pixels kept clear on the left and right of the text.
constexpr int kTextMargin = 3;

void drawLine(QPainter* p, int style, QPoint from, QPoint to, const QColor& colour) {
    // Width 0 gives a cosmetic one-pixel pen; styles below 2 draw nothing.
    if (style < 2) return;
    QPen pen(colour, 0, style == 2 ? Qt::DotLine : Qt::SolidLine);
    p->setPen(pen);
    p->drawLine(from, to);
}

} // namespace

GridDelegate::GridDelegate(const GridStore* store, const GridLook* look, QObject* parent)
    : QStyledItemDelegate(parent), store_(store), look_(look) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    const QRect r = option.rect;
    const bool selected = store_->Selected(row);
    const QPalette& pal = option.palette;
    // Inactive colours are used when the view's window is not active.
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;

    // Selection wins over row colours; row 0 counts as even. With neither, the view's own
    // background shows.
    if (selected) painter->fillRect(r, pal.brush(group, QPalette::Highlight));
    else if (look_->twoColourRows) painter->fillRect(r, row % 2 == 0 ? look_->evenRows : look_->oddRows);

    QString text = store_->Cell(row, index.column());
    if (!text.isEmpty()) {
        if (text.size() > kMaxPaintedChars) text.truncate(kMaxPaintedChars);
        const QRect textRect = r.adjusted(kTextMargin, 0, -kTextMargin, 0);
        const QFontMetrics fm(option.font);
        // One line per cell: line breaks inside a cell show as blanks.
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        const QString shown = fm.elidedText(text, Qt::ElideRight, textRect.width());
        painter->setFont(option.font);
        painter->setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    const QColor lines = pal.color(QPalette::Mid);
    // Only the bottom and right edges are drawn, so neighbouring cells share a single line.
    drawLine(painter, look_->horizontalLines, r.bottomLeft(), r.bottomRight(), lines);
    drawLine(painter, look_->verticalLines, r.topRight(), r.bottomRight(), lines);
}

} // namespace platform
