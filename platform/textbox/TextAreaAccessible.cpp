/*
 * Exposes each TextArea to Qt's accessibility layer as editable multi-line text.
 * installTextAreaAccessible registers a factory once; it builds a TextAreaAccessible only for
 * objects whose class name is exactly TextArea's. Reads come from the box's model, and every write
 * (value, insert, delete, replace) goes through the box's replaceText, so it can be undone and
 * does nothing in a read-only box. Offsets from a client are clamped to 0..size(). Boundary
 * queries go through spanAt, which works from the model's paragraphs and word or sentence spans,
 * and from the box's rows on screen for lines.
 */
#include "platform/textbox/TextAreaAccessible.h"

#include "platform/textbox/TextArea.h"
#include "platform/textbox/TextSpans.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace platform {
namespace {

using Span = std::pair<int, int>;

class TextAreaAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TextAreaAccessible(TextArea* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // This object answers both text interfaces; any other kind is left to the widget.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A box is marked either read-only or editable, never both, following isReadOnly() at each
    // query.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.selectableText = true;
        if (box()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        return s;
    }

    // The name is the widget's: its accessible name, else its label's text or its group box's title.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) return box()->text();
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString& text) override {
        // Setting the value replaces the whole text in one edit, so a single undo restores the old
        // text.
        if (type != QAccessible::Value) return QAccessibleWidget::setText(type, text);
        box()->replaceText(0, size(), text);
    }

    // ---- QAccessibleTextInterface ----

    void selection(int index, int* start, int* end) const override {
        const TextAreaModel& m = box()->model();
        // There is at most one selection, at index 0; any other index, or no selection, gives 0
        // for both ends.
        const bool any = index == 0 && m.hasSelection();
        *start = any ? int(m.selectionStart()) : 0;
        *end = any ? int(m.selectionEnd()) : 0;
    }
    int selectionCount() const override { return box()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        // The selection collapses onto the cursor, so the cursor stays where it was.
        if (index == 0) box()->setCursorPosition(box()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override {
        // `start` becomes the anchor and `end` the cursor, so a backward range leaves the cursor
        // at its start.
        if (index == 0) box()->setSelection(clamped(start), clamped(end));
    }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(clamped(position)); }

    QString text(int start, int end) const override {
        // -1 stands for the end of the text.
        if (end == -1) end = size();
        return textOf({clamped(std::min(start, end)), clamped(std::max(start, end))});
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const Span at = spanAt(offset, type);
        // The span just before the one at `offset`. For paragraphs in "ab\ncd" at offset 4: the
        // span is {3,5}, and 2 (the line end) yields {0,2}, "ab". An empty span comes back at the
        // text's start.
        return answer(at.first == 0 ? Span{0, 0} : spanAt(at.first - 1, type), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        int next = spanAt(offset, type).second;
        // Spans but characters leave out the line end after a paragraph's last one.
        if (type != QAccessible::CharBoundary && next < size() && box()->model().text()[next] == u'\n') ++next;
        return answer(next >= size() ? Span{size(), size()} : spanAt(next, type), start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return answer(spanAt(offset, type), start, end);
    }
    int characterCount() const override { return size(); }

    QRect characterRect(int offset) const override {
        const QRect r = box()->characterRect(offset);
        // Stays null past the text; otherwise the rect moves from viewport to screen coordinates.
        return r.isNull() ? r : r.translated(box()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        // Points outside the viewport give -1, not the nearest position.
        return box()->viewport()->rect().contains(at) ? box()->positionAt(at) : -1;
    }
    // Only `start` is brought into view; the cursor does not move.
    void scrollToSubstring(int start, int) override { box()->scrollToPosition(clamped(start)); }
    // Plain text: one run without attributes.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = size();
        return QString();
    }

    // ---- QAccessibleEditableTextInterface ----

    void deleteText(int start, int end) override { box()->replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { box()->replaceText(offset, offset, text); }
    // replaceText orders and clamps the two ends itself, so they are passed on unchanged.
    void replaceText(int start, int end, const QString& text) override { box()->replaceText(start, end, text); }

private:
    TextArea* box() const { return static_cast<TextArea*>(widget()); }
    int size() const { return int(box()->model().size()); }
    int clamped(int offset) const { return std::clamp(offset, 0, size()); }
    QString textOf(const Span& span) const { return box()->model().text().mid(span.first, span.second - span.first); }
    QString answer(const Span& span, int* start, int* end) const {
        *start = span.first;
        *end = span.second;
        return textOf(span);
    }

    // The span of a kind at an offset. Past the text a character is empty; at a line end the
    // other kinds give the paragraph's last span (empty in an empty paragraph), as the line end
    // belongs to none of them.
    Span spanAt(int offset, QAccessible::TextBoundaryType type) const {
        const TextAreaModel& m = box()->model();
        const int pos = clamped(offset);
        const int p = m.paragraphAt(pos);
        const int start = int(m.paragraphStart(p));
        const int length = int(m.paragraphLength(p));
        switch (type) {
        case QAccessible::CharBoundary: {
            // At the text's end there is no character, so the span is empty.
            if (pos == size()) return {pos, pos};
            const qsizetype end = m.nextCharacter(pos);
            // Going forward one character and back again gives the whole character around `pos`,
            // even one of several code units.
            return {int(m.previousCharacter(end)), int(end)};
        }
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            if (length == 0) return {pos, pos};
            const auto find = type == QAccessible::WordBoundary ? wordSpanAt : sentenceSpanAt;
            // A line end lies at offset `length`, so it is pulled back to the last character. In
            // "ab" offset 2 becomes 1, giving the paragraph's last word or sentence.
            const auto [from, to] = find(m.paragraph(p), std::min(pos - start, length - 1));
            return {start + int(from), start + int(to)};
        }
        case QAccessible::ParagraphBoundary:
            return {start, start + length};
        case QAccessible::LineBoundary:
            return box()->rowBounds(pos);
        case QAccessible::NoBoundary:
            break;
        }
        // NoBoundary covers the whole text.
        return {0, size()};
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    // A subclass has another class name, so it gets no interface here.
    if (className != QLatin1String(TextArea::staticMetaObject.className())) return nullptr;
    auto* box = qobject_cast<TextArea*>(object);
    return box ? new TextAreaAccessible(box) : nullptr;
}

} // namespace

void installTextAreaAccessible() {
    // A function-local static runs the installation only once, however many boxes call this.
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    (void)installed;
}

} // namespace platform
