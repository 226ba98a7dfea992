// What the text box offers assistive technology: where its rows and characters are, an edit of
// any range, and the events that tell of changes of its text, cursor, selection and state.
#include "platform/textbox/TextArea.h"

#include "platform/textbox/TextAreaAccessible.h"

#include <QAccessible>

#include <algorithm>
#include <cmath>

namespace platform {

void TextArea::setUpAccess() {
    installTextAreaAccessible();
    // The removed text is copied only for an event that someone reads.
    model_.setKeepsRemovedText([] { return QAccessible::isActive(); });
}

std::pair<int, int> TextArea::rowBounds(int position) {
    const Row row = rowOf(std::clamp<qsizetype>(position, 0, model_.size()));
    return {int(positionOf(row, lines_.lineStart(row.paragraph, row.line))),
            int(positionOf(row, lines_.lineEnd(row.paragraph, row.line)))};
}

QRect TextArea::characterRect(int position) {
    if (position < 0 || position >= model_.size()) return {};
    const Row row = rowOf(position);
    const int p = row.paragraph;
    const qsizetype start = model_.paragraphStart(p);
    const int from = shownOffset(p, position - start);
    // A line end has no width; a character that ends its row ends where the row does.
    const qsizetype next = model_.nextCharacter(position);
    const int to = next > start + model_.paragraphLength(p)
                       ? from
                       : std::min(shownOffset(p, next - start), lines_.lineEnd(p, row.line));
    const WrappedLines::Window w = lines_.window(p, row.line, 1);
    const qreal x1 = w.line(0).cursorToX(from - w.base);
    const qreal x2 = w.line(0).cursorToX(to - w.base);
    // Rows down from the top one by their numbers, so that a row out of view is where it would be drawn.
    const Row top = topRow();
    const QPointF origin =
        rowOrigin(lines_.linesBefore(p) + row.line - lines_.linesBefore(top.paragraph) - top.line);
    // From the whole pixel the cursor stands on there, as cursorRect() has it.
    const qreal left = std::round(origin.x() + x1) + std::min(x1, x2) - x1;
    return QRectF(left, origin.y(), std::abs(x2 - x1), lines_.lineHeight()).toAlignedRect();
}

void TextArea::replaceText(int from, int to, const QString& text) {
    if (readOnly_) return;
    const qsizetype a = std::clamp<qsizetype>(std::min(from, to), 0, model_.size());
    const qsizetype b = std::clamp<qsizetype>(std::max(from, to), 0, model_.size());
    editText([&] {
        const qsizetype anchor = model_.anchor();
        const qsizetype position = model_.position();
        model_.replace(a, b, text);
        const qsizetype added = model_.position() - a;
        // Before the range a position stays; at its end or past it, it moves with the text after
        // it (so at an insertion's place it goes after the new text); within it, after the new text.
        const auto follow = [&](qsizetype at) { return at < a ? at : at >= b ? at + added - (b - a) : a + added; };
        model_.setSelection(follow(anchor), follow(position));
    });
}

void TextArea::scrollToPosition(int position) {
    const Row row = rowOf(std::clamp<qsizetype>(position, 0, model_.size()));
    const int visible = visibleRows();
    const int below = rowsFromTop(row, visible);
    if (below < 0 || below >= visible) setTopRow(row);
}

void TextArea::tellTextChange(const TextChange& c) {
    if (!QAccessible::isActive() || (c.removed == 0 && c.added == 0)) return;
    const int at = int(c.from);
    const QString added = model_.text().mid(c.from, c.added);
    // Kept by the model while someone listens; blanks of its length should that have begun since.
    const QString removed = c.removedText.size() == c.removed ? c.removedText : QString(c.removed, u' ');
    if (c.removed == 0) {
        QAccessibleTextInsertEvent event(this, at, added);
        QAccessible::updateAccessibility(&event);
    } else if (c.added == 0) {
        QAccessibleTextRemoveEvent event(this, at, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, at, removed, added);
        QAccessible::updateAccessibility(&event);
    }
}

void TextArea::tellCursor() {
    const qsizetype anchor = model_.anchor();
    const qsizetype position = model_.position();
    const bool moved = position != toldPosition_;
    // A selection that changed, came or went; a cursor without one moving alone is no selection event.
    const bool selectionChanged =
        (moved || anchor != toldAnchor_) && (anchor != position || toldAnchor_ != toldPosition_);
    toldAnchor_ = anchor;
    toldPosition_ = position;
    if (!QAccessible::isActive()) return;
    if (moved) {
        QAccessibleTextCursorEvent event(this, int(position));
        QAccessible::updateAccessibility(&event);
    }
    if (selectionChanged) {
        QAccessibleTextSelectionEvent event(this, int(anchor), int(position));
        QAccessible::updateAccessibility(&event);
    }
}

void TextArea::tellReadOnly() {
    if (readOnly_ == toldReadOnly_) return;
    toldReadOnly_ = readOnly_;
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.readOnly = true;
    changed.editable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace platform
