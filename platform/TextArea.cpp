/*
 * Keeps long lines of a QPlainTextEdit split into piece blocks, each piece after the first marked
 * with a block property, while reading and editing treat the pieces as one line. insertAt cuts
 * what it inserts at once. Other edits are recorded by noteChange and cut by a queued
 * cutChangedLines, joined to the same undo step. Key presses that may grow a line too long are cut
 * inside their own edit block.
 */
#include "platform/TextArea.h"

#include "platform/LinePieces.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

// Block property set on each piece that continues its line; insertAt clears it on the blocks that
// a line end starts.
constexpr int kContinuesLine = QTextFormat::UserProperty + 1;

// Characters the document takes as the end of a paragraph; "\r\n" is one.
bool endsLine(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 ||
           c.unicode() == 0xFDD1;
}

bool pastesText(const QMimeData* source) { return source && source->hasText() && !source->text().isEmpty(); }

bool isBackspace(const QKeyEvent* e) {
    return e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier);
}

bool isLineEnd(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool movesOneCharacter(QKeyEvent* e) {
    return e->matches(QKeySequence::MoveToNextChar) || e->matches(QKeySequence::MoveToPreviousChar) ||
           e->matches(QKeySequence::SelectNextChar) || e->matches(QKeySequence::SelectPreviousChar);
}

} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::noteChange);
    // Undo and redo add no undo command, so only a new edit sets this flag, and cutChangedLines
    // leaves what undo or redo changed uncut.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { newEdit_ = true; });
}

bool TextArea::continuesLine(const QTextBlock& block) {
    // The first block continues nothing, even if it still carries the mark after the line before
    // it was removed.
    return block.previous().isValid() && block.blockFormat().boolProperty(kContinuesLine);
}

QString TextArea::text() const { return textBetween(0, document()->characterCount() - 1); }

// Walks the blocks from the one holding `from`, clipping each to the range, and adds "\n" only for
// a separator inside the range whose next block starts a line. Example: "ab" at 0 and piece "cd"
// at 3, range 0..5, gives "ab", no break, then "cd": "abcd".
QString TextArea::textBetween(int from, int to) const {
    QString out;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const QString line = b.text();
        const int start = b.position();
        const int a = std::max(from - start, 0);
        const int e = std::min<int>(to - start, int(line.size()));
        if (e > a) out += QStringView(line).mid(a, e - a);
        const int separator = start + int(line.size());
        const QTextBlock next = b.next();
        if (!next.isValid() || separator >= to) break;
        if (separator >= from && !continuesLine(next)) out += u'\n';
    }
    return out;
}

void TextArea::setText(const QString& text) {
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    insertAt(c, text);
    c.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    setTextCursor(QTextCursor(doc));
}

void TextArea::insertText(const QString& text) {
    QTextCursor c = textCursor();
    c.beginEditBlock();
    insertAt(c, text);
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

void TextArea::insertAt(QTextCursor& cursor, QStringView text) {
    cursor.removeSelectedText();
    const int from = cursor.position();
    // A line end typed into a piece ends the line: the block it starts continues nothing.
    QTextBlockFormat lineStart = cursor.blockFormat();
    lineStart.clearProperty(kContinuesLine);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!endsLine(text[i])) continue;
        if (i > start) cursor.insertText(text.mid(start, i - start).toString());
        cursor.insertBlock(lineStart);
        // "\r\n" makes one block because the \n after a \r is skipped. Example: "a\r\nb" inserts
        // "a", one block, then "b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) cursor.insertText(text.mid(start).toString());
    cutLongLines(from, cursor.position());
}

void TextArea::cutLongLines(int from, int to) {
    QTextDocument* doc = document();
    QTextBlockFormat piece;
    piece.setProperty(kContinuesLine, true);
    int at = from;
    while (at <= to) {
        const QTextBlock b = doc->findBlock(at);
        if (!b.isValid()) break;
        const QString line = b.text();
        const QList<qsizetype> cuts = linePieceCuts(line);
        // From the last cut back, so that the earlier offsets still hold.
        for (auto i = cuts.size(); i-- > 0;) {
            QTextCursor c(doc);
            c.setPosition(b.position() + int(cuts[i]));
            c.insertBlock(piece);
        }
        to += int(cuts.size());
        // Start of the next original line: the line's text, one separator per cut and its own
        // separator. Example: a 10-character line at 0 cut at 4 and 8 becomes "abcd", "efgh",
        // "ij", and the next line starts at 13.
        at = b.position() + int(line.size()) + int(cuts.size()) + 1;
    }
}

void TextArea::noteChange(int position, int removed, int added) {
    const bool queued = changedFrom_ >= 0;
    if (!queued) {
        changedFrom_ = position;
        changedTo_ = position + added;
    } else {
        // Changes made before the queued cut runs merge into one range. An end at or after the
        // removed text moves by the net change, then the range widens to hold the new text.
        // Example: range 10..20, then 2 removed and 5 added at 5, gives 5..23.
        if (changedTo_ >= position + removed) changedTo_ += added - removed;
        changedFrom_ = std::min(changedFrom_, position);
        changedTo_ = std::max(changedTo_, position + added);
    }
    // Only the first change queues the cut; cutChangedLines resets the range to -1, so the next
    // change queues it again.
    if (!queued) QMetaObject::invokeMethod(this, &TextArea::cutChangedLines, Qt::QueuedConnection);
}

void TextArea::cutChangedLines() {
    const int last = document()->characterCount() - 1;
    const int from = std::clamp(changedFrom_, 0, last);
    const int to = std::clamp(changedTo_, from, last);
    changedFrom_ = changedTo_ = -1;
    // Changes that came with no new undo command, such as undo and redo, are not cut.
    if (!std::exchange(newEdit_, false)) return;
    bool tooLong = false;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to && !tooLong; b = b.next())
        tooLong = b.length() - 1 > kLongestWholeLine;
    if (!tooLong) return;
    // Undone together with the edit that made the line long.
    QTextCursor c(document());
    c.joinPreviousEditBlock();
    cutLongLines(from, to);
    c.endEditBlock();
    // The cuts are no edit of the user's to cut after.
    newEdit_ = false;
}

bool TextArea::onlyACutBetween(int from, int to) const {
    if (std::abs(to - from) != 1) return false;
    const QTextBlock b = document()->findBlock(std::max(from, to));
    // A step of one that lands on, or comes from, the start of a piece crossed only the separator
    // that a cut made.
    return b.position() == std::max(from, to) && continuesLine(b);
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const { return !isReadOnly() && pastesText(source); }

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !pastesText(source)) return;
    insertText(source->text());
}

QMimeData* TextArea::createMimeDataFromSelection() const {
    const QTextCursor c = textCursor();
    auto* data = new QMimeData;
    // Only plain text is offered, read through textBetween, so the cuts leave no line breaks on
    // the clipboard.
    data->setText(textBetween(c.selectionStart(), c.selectionEnd()));
    return data;
}

bool TextArea::mayMakeALineTooLong(const QKeyEvent* event) const {
    const QTextCursor c = textCursor();
    QTextBlock first = document()->findBlock(c.selectionStart());
    QTextBlock last = document()->findBlock(c.selectionEnd());
    if (c.selectionStart() == first.position() && first.previous().isValid()) first = first.previous();
    if (c.selectionEnd() == last.position() + last.length() - 1 && last.next().isValid()) last = last.next();
    // Counts the characters outside the selection, from the line before a selection that starts a
    // line through the line after one that ends a line: the most that one key could join. Example:
    // "abc" at 0, "de" at 4, cursor at 4 gives 4 + 3 - 1 - 0 = 6.
    const int kept = last.position() + last.length() - 1 - first.position() - (c.selectionEnd() - c.selectionStart());
    return kept + event->text().size() > kLongestWholeLine;
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly() || !mayMakeALineTooLong(event)) {
        editByKey(event);
        return;
    }
    // The line is cut before anything lays it out, and one undo takes back both.
    QTextCursor c = textCursor();
    // Cutting starts at the block before the selection, because Backspace may join the cursor's
    // line to it. The clamp below keeps the start at or before the cursor's block.
    const int from = document()->findBlock(c.selectionStart()).previous().position();
    c.beginEditBlock();
    editByKey(event);
    const QTextBlock at = textCursor().block();
    cutLongLines(std::min(std::max(from, 0), at.position()), at.position() + at.length() - 1);
    c.endEditBlock();
}

void TextArea::editByKey(QKeyEvent* event) {
    if (!isReadOnly()) {
        if (isLineEnd(event)) {
            // Goes through insertText, so the new block starts a line rather than a piece, and any
            // long line is cut.
            insertText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        // Backspace and Delete next to a cut take the character beyond it.
        QTextCursor c = textCursor();
        if (!c.hasSelection()) {
            QTextBlock b = c.block();
            int at = c.position();
            if (isBackspace(event)) {
                // At the start of a piece the cursor first moves back over each cut, so Backspace
                // deletes the character before the cut and not its separator.
                while (at == b.position() && continuesLine(b)) {
                    b = b.previous();
                    at = b.position() + b.length() - 1;
                }
            } else if (event->matches(QKeySequence::Delete)) {
                while (at == b.position() + b.length() - 1 && continuesLine(b.next())) {
                    b = b.next();
                    at = b.position();
                }
            }
            if (at != c.position()) {
                c.setPosition(at);
                setTextCursor(c);
            }
        }
    }
    if (!movesOneCharacter(event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // A step that only crossed a cut goes on by one character the same way.
    const QTextCursor::MoveMode mode =
        event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar)
            ? QTextCursor::KeepAnchor
            : QTextCursor::MoveAnchor;
    int from = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    QTextCursor c = textCursor();
    // Loops so that several cuts in a row are crossed; it stops where the cursor can move no
    // further.
    while (onlyACutBetween(from, c.position())) {
        const bool forward = c.position() > from;
        from = c.position();
        if (!c.movePosition(forward ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter, mode)) break;
    }
    if (c != textCursor()) setTextCursor(c);
}

} // namespace platform
