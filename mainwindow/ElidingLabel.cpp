/*
 * Paints the label's one line cut at the right with an ellipsis when it is wider than the contents
 * rectangle; otherwise, or when word-wrapped, QLabel paints it.
 */
#include "mainwindow/ElidingLabel.h"

#include <QPainter>
#include <QStyle>

void ElidingLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    if (wordWrap() || metrics.horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The base paint is skipped on this path, so the frame has to be drawn here.
    drawFrame(&painter);
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          metrics.elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
}
