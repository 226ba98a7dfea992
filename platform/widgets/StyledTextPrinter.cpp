/*
 * Lays a plain text out once, with no margin and at a fixed width, and records each line's top and
 * bottom in document coordinates. DrawBlock then paints the whole document layout, clipped to the
 * next run of whole lines that fits, and shifted so that run starts at the given point. next_ is
 * the first line not yet drawn, and Eof compares it with the number of lines kept.
 */
#include "platform/widgets/StyledTextPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace platform {

StyledTextPrinter::StyledTextPrinter(const QString& text, const QFont& font, const QColor& colour, qreal width)
    : colour_(colour) {
    document_.setDocumentMargin(0);
    document_.setDefaultFont(font);
    document_.setPlainText(text);
    document_.setTextWidth(width);
    // The layout is otherwise made in steps, leaving the end of a long text without lines yet.
    document_.size();
    // This counts the lines up to and including the last one with non-blank text, so the resize
    // below drops trailing blank lines. For example, lines "a", "", "" give 1, and three lines
    // shrink to one.
    std::size_t lastVisible = 0;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF r = line.rect().translated(origin);
            lines_.push_back({r.top(), r.bottom()});
            if (!block.text().mid(line.textStart(), line.textLength()).trimmed().isEmpty())
                lastVisible = lines_.size();
        }
    }
    // A text of blank lines alone still prints its one, empty, block.
    lines_.resize(std::max<std::size_t>(lastVisible, lines_.empty() ? 0 : 1));
}

void StyledTextPrinter::DrawBlock(QPainter& g, qreal left, qreal top, qreal height) {
    if (Eof()) return;
    const qreal start = lines_[next_].top;
    // end starts one past next_, so at least one line is drawn even when it is taller than height.
    std::size_t end = next_ + 1;
    while (end < lines_.size() && lines_[end].bottom - start <= height) ++end;
    // A lone line taller than height is clipped at start + height, its overflow lost.
    const qreal stop = std::min(lines_[end - 1].bottom, start + height);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, colour_);
    context.clip = QRectF(0, start, document_.textWidth(), stop - start);
    g.save();
    // Shifting by −start puts the run's first line at `top` on the page.
    g.translate(left, top - start);
    g.setClipRect(context.clip);
    document_.documentLayout()->draw(&g, context);
    g.restore();
    next_ = end;
}

} // namespace platform
