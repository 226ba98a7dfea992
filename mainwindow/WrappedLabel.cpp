/*
 * Wraps a label's plain text with QTextLayout for both sizing and painting. layOut() breaks the
 * text into lines at a given width. fit() counts how many lines fit the contents height and builds
 * an ellipsis-ended last line when the text is cut. paintEvent() and shownLines() both lay out at
 * the current size and apply fit(), so what is drawn and what is reported always agree.
 */
#include "mainwindow/WrappedLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// The text layout breaks lines only at the Unicode line separator.
QString withLineSeparators(QString text) {
    // CRLF is replaced first so that it yields one separator rather than two.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

int WrappedLabel::layOut(QTextLayout& layout, int width) const {
    layout.setText(withLineSeparators(text()));
    layout.setFont(font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Lines are given at least 1 px even when the margins leave no room.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Line heights are fractional; rounding up keeps the last line from being cut off.
    return static_cast<int>(std::ceil(y));
}

int WrappedLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    QTextLayout layout;
    return layOut(layout, width - m.left() - m.right()) + m.top() + m.bottom();
}

// The hints are one average character by one line plus margins, whatever the text.
QSize WrappedLabel::sizeHint() const { return minimumSizeHint(); }

QSize WrappedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right() + fontMetrics().averageCharWidth(), m.top() + m.bottom() + fontMetrics().height()};
}

namespace {

// A laid-out line's text without the line break or blanks it ends in, which show nothing.
QString lineText(const QTextLayout& layout, int index) {
    const QTextLine line = layout.lineAt(index);
    QString text = layout.text().mid(line.textStart(), line.textLength());
    while (!text.isEmpty() && (text.back() == QChar::LineSeparator || text.back().isSpace())) text.chop(1);
    return text;
}

} // namespace

WrappedLabel::Fit WrappedLabel::fit(const QTextLayout& layout, QSize area) const {
    Fit f;
    const int count = layout.lineCount();
    while (f.lines < count && layout.lineAt(f.lines).rect().bottom() <= area.height()) ++f.lines;
    // If every line fits there is no cut; if none fits, nothing is shown and there is no cut line
    // either.
    if (f.lines == count || f.lines == 0) return f;
    // Cut: the last line that fits ends in "…", shortened where "…" does not fit after it.
    --f.lines;
    // When the line plus "…" is too wide, elidedText() trims the tail and ends it in its own
    // ellipsis.
    f.cutLine = fontMetrics().elidedText(lineText(layout, f.lines) + QChar(0x2026), Qt::ElideRight,
                                         std::max(1, area.width()));
    return f;
}

QStringList WrappedLabel::shownLines() const {
    QTextLayout layout;
    layOut(layout, contentsRect().width());
    const Fit f = fit(layout, contentsRect().size());
    QStringList lines;
    for (int i = 0; i < f.lines; ++i) lines << lineText(layout, i);
    if (!f.cutLine.isEmpty()) lines << f.cutLine;
    return lines;
}

void WrappedLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    QTextLayout layout;
    layOut(layout, area.width());
    const Fit f = fit(layout, area.size());
    QPainter painter(this);
    painter.setClipRect(area);
    painter.setPen(palette().color(foregroundRole()));
    // When the whole text fits, the layout is drawn in one call.
    if (f.cutLine.isEmpty() && f.lines == layout.lineCount()) {
        layout.draw(&painter, area.topLeft());
        return;
    }
    for (int i = 0; i < f.lines; ++i) layout.lineAt(i).draw(&painter, area.topLeft());
    if (!f.cutLine.isEmpty()) {
        const QTextLine last = layout.lineAt(f.lines);
        painter.setFont(font());
        // The cut line starts at the laid-out line's x, keeping its alignment, and sits on that
        // line's baseline.
        painter.drawText(QPointF(area.left() + last.x(), area.top() + last.y() + last.ascent()), f.cutLine);
    }
}
