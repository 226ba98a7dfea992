// The text box's keys and input methods.
#include "platform/textbox/TextArea.h"

#include <QKeyEvent>
#include <QTextFormat>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// How much of a line around the cursor an input method is shown.
constexpr qsizetype kSurroundingReach = 1024;

// The moves a key can make. Left and Right are turned into a step back or forward by the
// paragraph's direction in moveByKey, and WordLeft and WordRight leave that to the model. Up,
// Down, PageUp and PageDown are handled by moveVertically, which places the cursor itself.
enum class Move {
    Left, Right, WordLeft, WordRight, LineStart, LineEnd, ParagraphStart, ParagraphEnd,
    Up, Down, PageUp, PageDown, Start, End
};

// One row of the key table. `select` true means the move keeps the anchor, so it extends the
// selection instead of collapsing it.
struct KeyMove {
    QKeySequence::StandardKey key;
    Move move;
    bool select;
};

// Read by isTextEditKey, to claim these keys before window shortcuts, and by moveByKey, to pick
// the move. moveByKey keeps the last row that matches, so where a key matches more than one
// standard key, the later row wins.
const KeyMove kKeyMoves[] = {
    {QKeySequence::MoveToNextChar, Move::Right, false},
    {QKeySequence::SelectNextChar, Move::Right, true},
    {QKeySequence::MoveToPreviousChar, Move::Left, false},
    {QKeySequence::SelectPreviousChar, Move::Left, true},
    {QKeySequence::MoveToNextWord, Move::WordRight, false},
    {QKeySequence::SelectNextWord, Move::WordRight, true},
    {QKeySequence::MoveToPreviousWord, Move::WordLeft, false},
    {QKeySequence::SelectPreviousWord, Move::WordLeft, true},
    {QKeySequence::MoveToStartOfLine, Move::LineStart, false},
    {QKeySequence::SelectStartOfLine, Move::LineStart, true},
    {QKeySequence::MoveToEndOfLine, Move::LineEnd, false},
    {QKeySequence::SelectEndOfLine, Move::LineEnd, true},
    {QKeySequence::MoveToStartOfBlock, Move::ParagraphStart, false},
    {QKeySequence::SelectStartOfBlock, Move::ParagraphStart, true},
    {QKeySequence::MoveToEndOfBlock, Move::ParagraphEnd, false},
    {QKeySequence::SelectEndOfBlock, Move::ParagraphEnd, true},
    {QKeySequence::MoveToNextLine, Move::Down, false},
    {QKeySequence::SelectNextLine, Move::Down, true},
    {QKeySequence::MoveToPreviousLine, Move::Up, false},
    {QKeySequence::SelectPreviousLine, Move::Up, true},
    {QKeySequence::MoveToNextPage, Move::PageDown, false},
    {QKeySequence::SelectNextPage, Move::PageDown, true},
    {QKeySequence::MoveToPreviousPage, Move::PageUp, false},
    {QKeySequence::SelectPreviousPage, Move::PageUp, true},
    {QKeySequence::MoveToStartOfDocument, Move::Start, false},
    {QKeySequence::SelectStartOfDocument, Move::Start, true},
    {QKeySequence::MoveToEndOfDocument, Move::End, false},
    {QKeySequence::SelectEndOfDocument, Move::End, true},
};

// Only Shift may go with Return or Enter here, so Shift+Enter also inserts "\n". Ctrl, Alt and
// Meta chords are left to the InsertParagraphSeparator and InsertLineSeparator checks or to other
// handlers.
bool isLineEnd(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Text a key types: printable, or a tab, or a format character such as a joiner.
bool typesText(const QKeyEvent* e) {
    const QString text = e->text();
    if (text.isEmpty()) return false;
    const Qt::KeyboardModifiers m = e->modifiers();
    // Ctrl, alone or with Shift, never types, even when the event carries text. Ctrl+Alt is not in
    // this test, so such a chord can still type.
    if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    // A surrogate pair is joined into one code point before the category test. Otherwise a
    // character outside the BMP, such as many emoji, would be rejected as Other_Surrogate.
    char32_t code = text[0].unicode();
    if (text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        code = QChar::surrogateToUcs4(text[0], text[1]);
    // A tab's category is Other_Control, so it must pass here before the category test rejects it.
    if (code == u'\t') return true;
    const QChar::Category category = QChar::category(code);
    // Only control and lone-surrogate characters are refused, so format characters (category Cf),
    // such as joiners, are typed.
    return category != QChar::Other_Control && category != QChar::Other_Surrogate;
}

// Keys the box takes before any shortcut of the window can.
bool isTextEditKey(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m == Qt::NoModifier || m == Qt::ShiftModifier || m == Qt::KeypadModifier) {
        // Qt numbers every character key below Key_Escape, where the special keys begin. So any
        // character key, bare or shifted, is claimed from the window's shortcuts.
        if (e->key() < Qt::Key_Escape) return true;
        switch (e->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End:
        case Qt::Key_Backspace: case Qt::Key_Insert: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left:
        case Qt::Key_Right: case Qt::Key_PageUp: case Qt::Key_PageDown:
            return true;
        default:
            break;
        }
    }
    for (QKeySequence::StandardKey k :
         {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Redo, QKeySequence::Undo,
          QKeySequence::SelectAll, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine})
        if (e->matches(k)) return true;
    for (const KeyMove& k : kKeyMoves)
        if (e->matches(k.key)) return true;
    return false;
}

} // namespace

// Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to this box instead of firing
// a window shortcut. A read-only box claims nothing, so its window's shortcuts still work.
bool TextArea::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!readOnly_ && isTextEditKey(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A tab is text unless it moves the focus.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !tabChangesFocus_ &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Tab and Backtab are sent straight to keyPressEvent because the base event handler
            // would use them to move the focus. Ctrl and Alt chords still take the default path.
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextArea::keyPressEvent(QKeyEvent* e) {
    // Any key first drops an unfinished input-method composition.
    cancelPreedit();
    // Select-all, copy and cursor moves come before the read-only test, so they also work in a
    // read-only box.
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (e->matches(QKeySequence::Copy)) {
        copy();
    } else if (moveByKey(e)) {
        setSelectionClipboard();
    } else if (readOnly_ || ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && tabChangesFocus_)) {
        e->ignore();
        return;
    } else if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) {
        editText([&] { model_.deletePrevious(); });
    } else if (isLineEnd(e) || e->matches(QKeySequence::InsertParagraphSeparator) ||
               e->matches(QKeySequence::InsertLineSeparator)) {
        editText([&] { model_.insert(u"\n"); });
    } else if (e->matches(QKeySequence::Undo)) {
        undo();
    } else if (e->matches(QKeySequence::Redo)) {
        redo();
    } else if (e->matches(QKeySequence::Cut)) {
        cut();
    } else if (e->matches(QKeySequence::Paste)) {
        paste();
    } else if (e->matches(QKeySequence::Delete)) {
        editText([&] { model_.deleteNext(); });
    } else if (e->matches(QKeySequence::Backspace)) {
        editText([&] { model_.deletePrevious(); });
    } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
        editText([&] { model_.deleteWordAfter(); });
    } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
        editText([&] { model_.deleteWordBefore(); });
    } else if (e->matches(QKeySequence::DeleteEndOfLine)) {
        editText([&] { model_.deleteToLineEnd(); });
    } else if (typesText(e)) {
        // Typing marks the edit so the model can join a run of typed characters into one undo
        // step.
        editText([&] { model_.insert(e->text(), TextAreaModel::EditKind::Typing); });
    } else {
        e->ignore();
        return;
    }
    e->accept();
}

// Returns false only when no table row matches. For any matching key it returns true, even when
// the cursor cannot move.
bool TextArea::moveByKey(QKeyEvent* e) {
    const KeyMove* found = nullptr;
    for (const KeyMove& k : kKeyMoves)
        if (e->matches(k.key)) found = &k;
    if (!found) return false;
    const bool keep = found->select;
    const Qt::LayoutDirection fallback = layoutDirection();
    const qsizetype pos = model_.position();
    qsizetype target = pos;
    switch (found->move) {
    case Move::Left:
    case Move::Right: {
        // The paragraph's direction comes from its first strong character, or the widget's
        // direction if it has none. Right goes forward in a left-to-right paragraph and backward
        // in a right-to-left one. For example, Right with rightToLeft true gives forward = (true
        // != true) = false.
        const bool rightToLeft = model_.direction(model_.paragraphAt(pos), fallback) == Qt::RightToLeft;
        const bool forward = (found->move == Move::Right) != rightToLeft;
        // Without Shift, an existing selection collapses to its edge on the side of the move, not
        // one character past it.
        if (!keep && model_.hasSelection())
            target = forward ? model_.selectionEnd() : model_.selectionStart();
        else
            target = forward ? model_.nextCharacter(pos) : model_.previousCharacter(pos);
        break;
    }
    case Move::WordLeft:
        target = model_.wordLeft(pos, fallback);
        break;
    case Move::WordRight:
        target = model_.wordRight(pos, fallback);
        break;
    case Move::LineStart: {
        // A line here is a row on screen. lines_ gives offsets within the paragraph, and
        // positionOf turns them into text positions.
        const Row row = cursorRow();
        target = positionOf(row, lines_.lineStart(row.paragraph, row.line));
        break;
    }
    case Move::LineEnd: {
        const Row row = cursorRow();
        // Example: "hello world" wrapped after "hello " has a first row with offsets 0 to 6. Since
        // 6 < 11 and offset 5 is a space, end becomes 5. The row's last row in its paragraph and a
        // row that would become empty are left unchanged.
        int end = lines_.lineEnd(row.paragraph, row.line);
        // A line that wraps at a blank ends before it, so the cursor stays on the line.
        if (end < paragraphLength(row.paragraph) && end > lines_.lineStart(row.paragraph, row.line) &&
            paragraphText(row.paragraph, end - 1, 1).at(0).isSpace())
            --end;
        target = positionOf(row, end);
        break;
    }
    case Move::ParagraphStart:
        // paragraphAround's second value stops before the paragraph's "\n".
        target = model_.paragraphAround(pos).first;
        break;
    case Move::ParagraphEnd:
        target = model_.paragraphAround(pos).second;
        break;
    // The vertical moves place the cursor themselves, so these cases return before moveCursor.
    case Move::Up:
        moveVertically(-1, keep, false);
        return true;
    case Move::Down:
        moveVertically(1, keep, false);
        return true;
    case Move::PageUp:
        moveVertically(-visibleRows(), keep, true);
        return true;
    case Move::PageDown:
        moveVertically(visibleRows(), keep, true);
        return true;
    case Move::Start:
        target = 0;
        break;
    case Move::End:
        target = model_.size();
        break;
    }
    moveCursor(target, keep);
    return true;
}

void TextArea::moveVertically(int rows, bool keepAnchor, bool page) {
    // desiredX_ keeps the column that the first vertical move started from. Repeated Up or Down
    // through short rows then comes back to that column. A negative value means no column is kept,
    // and the cursor's own x is used.
    const qreal x = desiredX_ >= 0 ? desiredX_ : cursorX();
    Row row = cursorRow();
    const int wanted = std::abs(rows);
    int moved = 0;
    while (moved < wanted && (rows > 0 ? nextRow(row) : previousRow(row))) ++moved;
    // A page key also scrolls the top row by the rows the cursor crossed, so the cursor keeps its
    // place on screen. The empty loop body is intended: its condition does the stepping.
    if (page && moved > 0) {
        Row top = topRow();
        for (int i = 0; i < moved && (rows > 0 ? nextRow(top) : previousRow(top)); ++i) {
        }
        setTopRow(top);
    }
    qsizetype target = model_.position();
    if (moved > 0)
        target = positionInRow(row, x);
    else if (page || keepAnchor)
        // Past the first or last row: a page key, or a selecting one, goes to the text's end.
        target = rows > 0 ? model_.size() : 0;
    // When no row was crossed by a plain Up or Down, target is still the old position, and the
    // cursor stays.
    model_.moveTo(target, keepAnchor);
    desiredX_ = x;
    cursorMoved(true);
}

// The input method is shown at most kSurroundingReach UTF-16 units on each side of the cursor,
// within the cursor's paragraph. Example: with the cursor at 2000 in a paragraph at 0 of length
// 5000, the window is 976 to 3024.
std::pair<qsizetype, qsizetype> TextArea::surroundingText() const {
    const int p = model_.paragraphAt(model_.position());
    const qsizetype start = model_.paragraphStart(p);
    const qsizetype end = start + model_.paragraphLength(p);
    qsizetype from = std::max(start, model_.position() - kSurroundingReach);
    qsizetype to = std::min(end, model_.position() + kSurroundingReach);
    // Each end is widened by one where it would split a surrogate pair, so the input method never
    // gets half a character.
    if (from > start && model_.text()[from].isLowSurrogate()) --from;
    if (to < end && model_.text()[to].isLowSurrogate()) ++to;
    return {from, to};
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The layout is laid out lazily; asking where the cursor is may lay out more of it.
    auto* self = const_cast<TextArea*>(this);
    const auto [from, to] = surroundingText();
    const qsizetype pos = model_.position();
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !readOnly_;
    case Qt::ImReadOnly:
        return readOnly_;
    case Qt::ImCursorRectangle:
        // The rectangles are moved from viewport coordinates into the widget's coordinates.
        return QRectF(self->cursorRect().translated(viewport()->geometry().topLeft()));
    case Qt::ImAnchorRectangle:
        return QRectF(self->positionRect(model_.anchor()).translated(viewport()->geometry().topLeft()));
    case Qt::ImFont:
        return font();
    case Qt::ImSurroundingText:
        return model_.text().mid(from, to - from);
    case Qt::ImCursorPosition:
        // Positions sent to the input method are offsets into the surroundingText window, except
        // ImAbsolutePosition.
        return int(pos - from);
    case Qt::ImAnchorPosition:
        // An anchor outside the window is reported at the window's nearest edge.
        return int(std::clamp(model_.anchor(), from, to) - from);
    case Qt::ImAbsolutePosition:
        return int(pos);
    case Qt::ImCurrentSelection:
        return model_.selectedText();
    case Qt::ImTextBeforeCursor:
        return model_.text().mid(from, pos - from);
    case Qt::ImTextAfterCursor:
        return model_.text().mid(pos, to - pos);
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImHints:
        return int(inputMethodHints() | Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TextArea::inputMethodEvent(QInputMethodEvent* e) {
    if (readOnly_) {
        e->ignore();
        return;
    }
    // The old preedit is removed before the commit, since the commit takes its place.
    dropPreedit();
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        editText([&] {
            // Only the commit string and the replacement range change the model. The preedit is
            // never stored in it.
            const bool replaces = e->replacementStart() != 0 || e->replacementLength() > 0;
            if (!replaces) {
                // The edit counts as Typing only when nothing is selected, so a commit that
                // overwrites a selection starts its own undo step.
                model_.insert(e->commitString(), model_.hasSelection() ? TextAreaModel::EditKind::Other
                                                                       : TextAreaModel::EditKind::Typing);
                return;
            }
            // Example: selection start 10, replacementStart -3, replacementLength 3, commit "ab".
            // The selection is removed, and then 7 to 10 becomes "ab". asOneEdit makes one undo
            // take back both steps.
            model_.asOneEdit([&] {
                // The span is counted from where the selection starts, wherever the cursor goes
                // when the selection is gone.
                const qsizetype at = model_.selectionStart();
                if (model_.hasSelection()) model_.removeSelection();
                const qsizetype from = std::clamp<qsizetype>(at + e->replacementStart(), 0, model_.size());
                const qsizetype to = std::clamp<qsizetype>(from + e->replacementLength(), from, model_.size());
                model_.replace(from, to, e->commitString());
            });
        });
    }
    // Selection offsets are counted in the surroundingText window. That window is recomputed here,
    // after the commit has changed the text.
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type != QInputMethodEvent::Selection) continue;
        const qsizetype start = surroundingText().first;
        model_.setSelection(start + a.start, start + a.start + a.length);
    }
    preedit_ = e->preeditString();
    // The preedit cursor sits at the preedit's end unless a Cursor attribute moves it. An
    // attribute with length 0 hides the cursor.
    preeditCursor_ = int(preedit_.size());
    preeditCursorVisible_ = true;
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::TextFormat && a.value.value<QTextFormat>().isCharFormat()) {
            preeditFormats_.append(a);
        } else if (a.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp(a.start, 0, int(preedit_.size()));
            preeditCursorVisible_ = a.length != 0;
        }
    }
    // The layout of the cursor's paragraph gets room for the preedit at the cursor's offset, with
    // nothing removed. The model's text stays without the preedit.
    if (!preedit_.isEmpty()) {
        preeditParagraph_ = model_.paragraphAt(model_.position());
        lines_.editParagraph(preeditParagraph_, int(model_.position() - model_.paragraphStart(preeditParagraph_)), 0,
                             int(preedit_.size()));
    }
    showCursor();
    e->accept();
}

} // namespace platform
