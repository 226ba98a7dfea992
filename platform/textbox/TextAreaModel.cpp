/*
 * Keeps the text in one QString, with an index of where each paragraph starts. change() is the one
 * place that alters the text: it keeps the index in step and reports each alteration to the
 * listener. User edits go through edit(), which records the removed and inserted text and the
 * cursor before the edit, then either joins the last history entry or pushes a new one. done_
 * counts the applied entries; those after it are what redo reapplies. Cursor steps and snapping
 * work on one paragraph at a time through the TextMoves functions, while the "\n" between
 * paragraphs is handled here as a single step.
 */
#include "platform/textbox/TextAreaModel.h"

#include "platform/textbox/TextMoves.h"

namespace platform {

// The empty text still has one paragraph starting at 0, so paragraphStarts_ is never empty.
TextAreaModel::TextAreaModel() : paragraphStarts_{0} {}

// Example: "a\r\nb\rc" becomes "a\nb\nc", with "\r\n" counted as one line end.
QString TextAreaModel::normalized(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += u'\n';
        } else if (c == QChar::ParagraphSeparator) {
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

void TextAreaModel::setText(QStringView text) {
    const qsizetype old = text_.size();
    history_.clear();
    done_ = 0;
    position_ = anchor_ = 0;
    // The cursor is reset both before change, so the listener never sees a cursor past the new
    // text's end, and again after it.
    change(0, old, normalized(text));
    position_ = anchor_ = 0;
    mayJoin_ = false;
}

qsizetype TextAreaModel::paragraphLength(int paragraph) const {
    // A paragraph's length excludes its "\n". Example: "ab\ncd" has starts {0,3}, giving lengths
    // 3-1-0 = 2 and 5-3 = 2.
    const qsizetype end = paragraph + 1 < paragraphCount() ? paragraphStarts_[paragraph + 1] - 1 : text_.size();
    return end - paragraphStarts_[paragraph];
}

int TextAreaModel::paragraphAt(qsizetype pos) const {
    // upper_bound finds the first start past pos, and the one before it holds pos. So the "\n" at
    // 2 in "ab\ncd" belongs to paragraph 0. A negative pos gives 0.
    const auto after = std::upper_bound(paragraphStarts_.begin(), paragraphStarts_.end(), pos);
    return std::max(0, int(after - paragraphStarts_.begin()) - 1);
}

Qt::LayoutDirection TextAreaModel::direction(int paragraph, Qt::LayoutDirection fallback) const {
    const Qt::LayoutDirection d = firstStrongDirection(this->paragraph(paragraph));
    return d == Qt::LayoutDirectionAuto ? fallback : d;
}

void TextAreaModel::setSelection(qsizetype anchor, qsizetype position) {
    anchor = characterStart(anchor);
    position = characterStart(position);
    // A call that changes nothing keeps mayJoin_. Any real move stops the next edit from joining
    // the last one.
    if (anchor == anchor_ && position == position_) return;
    anchor_ = anchor;
    position_ = position;
    mayJoin_ = false;
}

void TextAreaModel::change(qsizetype from, qsizetype removed, QStringView added) {
    TextChange c;
    c.from = from;
    c.removed = removed;
    c.added = added.size();
    // The touched paragraphs are found with the old index, before the text changes. Example:
    // "ab\ncd\nef" has starts {0,3,6}. change(1, 4, "X\nY") gives first 0 and last 1, removes
    // start 3, inserts 3, and shifts 6 by -1, so the index becomes {0,3,5} for "aX\nY\nef".
    const int first = paragraphAt(from);
    const int last = paragraphAt(from + removed);
    c.firstParagraph = first;
    c.firstLengthBefore = paragraphLength(first);
    c.paragraphsBefore = last - first + 1;
    // The removed text is copied before the replace, and only while the keepsRemovedText_ callback
    // says so.
    if (keepsRemovedText_ && keepsRemovedText_()) c.removedText = text_.mid(from, removed);

    text_.replace(from, removed, added.data(), added.size());
    paragraphStarts_.remove(first + 1, last - first);
    QList<qsizetype> fresh;
    for (qsizetype i = 0; i < added.size(); ++i)
        if (added[i] == u'\n') fresh.append(from + i + 1);
    paragraphStarts_.insert(first + 1, fresh.size(), 0);
    std::copy(fresh.begin(), fresh.end(), paragraphStarts_.begin() + first + 1);
    const qsizetype shift = added.size() - removed;
    for (qsizetype i = first + 1 + fresh.size(); i < paragraphStarts_.size(); ++i) paragraphStarts_[i] += shift;
    c.paragraphsAfter = int(fresh.size()) + 1;
    if (onChange_) onChange_(c);
}

bool TextAreaModel::joins(const Edit& next) const {
    const Edit& last = history_.back();
    // Typing joins when the new text starts where the last insert ended. Backspace joins a pure
    // deletion that ends where the last one began. Delete joins one at the same spot. Other never
    // joins.
    if (last.kind != next.kind) return false;
    switch (next.kind) {
    case EditKind::Typing:
        return next.removed.isEmpty() && last.from + last.inserted.size() == next.from;
    case EditKind::Backspace:
        return last.inserted.isEmpty() && next.inserted.isEmpty() && next.from + next.removed.size() == last.from;
    case EditKind::Delete:
        return last.inserted.isEmpty() && next.inserted.isEmpty() && next.from == last.from;
    case EditKind::Other:
        break;
    }
    return false;
}

void TextAreaModel::edit(qsizetype from, qsizetype to, const QString& text, EditKind kind) {
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    // An empty edit returns here, before it touches history or mayJoin_.
    if (from == to && text.isEmpty()) return;
    Edit e{from, text_.mid(from, to - from), text, anchor_, position_, kind};
    change(from, to - from, text);
    // Redo entries are dropped before joins() reads history_.back(), so back() is always the last
    // applied entry.
    history_.resize(done_);
    // A joined entry keeps the first edit's cursor, so undo returns to where the whole run began.
    // Example: Backspace removes "c" at 9 and then "b" at 8, and the entry becomes {from 8,
    // removed "bc"}.
    if (mayJoin_ && done_ > 0 && joins(e)) {
        Edit& last = history_.back();
        if (kind == EditKind::Typing) {
            last.inserted += e.inserted;
        } else if (kind == EditKind::Backspace) {
            last.removed.prepend(e.removed);
            last.from = e.from;
        } else {
            last.removed += e.removed;
        }
    } else {
        history_.push_back(std::move(e));
        ++done_;
    }
    // placeAfterEdit sets the cursor directly rather than through setSelection, so mayJoin_ stays
    // true and the next keystroke may join.
    placeAfterEdit(from + text.size());
    mayJoin_ = true;
}

void TextAreaModel::insert(QStringView text, EditKind kind) {
    edit(selectionStart(), selectionEnd(), normalized(text), kind);
}

void TextAreaModel::replace(qsizetype from, qsizetype to, QStringView text, EditKind kind) {
    edit(from, to, normalized(text), kind);
}

void TextAreaModel::removeSelection() { edit(selectionStart(), selectionEnd(), QString(), EditKind::Other); }

void TextAreaModel::deletePrevious() {
    if (hasSelection()) return removeSelection();
    const int p = paragraphAt(position_);
    const qsizetype start = paragraphStart(p);
    // At a paragraph's start, Backspace removes the "\n" before it. At position 0, from is -1,
    // which edit clamps to an empty range and ignores. Inside a paragraph it removes one code
    // point, so a combining mark goes before its base letter.
    const qsizetype from =
        position_ == start ? position_ - 1 : start + previousCodePoint(paragraph(p), position_ - start);
    edit(from, position_, QString(), EditKind::Backspace);
}

void TextAreaModel::deleteNext() {
    if (hasSelection()) return removeSelection();
    // At the text's end, nextCharacter returns size(), and the empty edit is ignored.
    edit(position_, nextCharacter(position_), QString(), EditKind::Delete);
}

void TextAreaModel::deleteWordBefore() {
    if (hasSelection()) return removeSelection();
    edit(previousWord(position_), position_, QString(), EditKind::Other);
}

void TextAreaModel::deleteWordAfter() {
    if (hasSelection()) return removeSelection();
    edit(position_, nextWord(position_), QString(), EditKind::Other);
}

void TextAreaModel::deleteToLineEnd() {
    if (hasSelection()) return removeSelection();
    const int p = paragraphAt(position_);
    const qsizetype end = paragraphStart(p) + paragraphLength(p);
    // At the text's end, end + 1 is clamped back to size(), and nothing is removed.
    edit(position_, position_ == end ? end + 1 : end, QString(), EditKind::Other);
}

void TextAreaModel::asOneEdit(const std::function<void()>& edits) {
    const QString before = text_;
    const qsizetype anchor = anchor_;
    const qsizetype position = position_;
    const size_t done = done_;
    // Turning off joining makes the first inner edit push an entry rather than join an older one.
    // The comparison with done then finds every recorded edit.
    mayJoin_ = false;
    edits();
    // When no edit was recorded, any cursor change made inside is kept, and history is untouched.
    if (done_ == done) return;
    // The span the edits changed, found by what they left alike at either end.
    const qsizetype most = std::min(before.size(), text_.size());
    qsizetype head = 0;
    while (head < most && before[head] == text_[head]) ++head;
    qsizetype tail = 0;
    while (tail < most - head && before[before.size() - 1 - tail] == text_[text_.size() - 1 - tail]) ++tail;
    // The inner entries are replaced by one entry. The text itself is already changed, and no
    // listener is called again.
    history_.resize(done);
    done_ = done;
    // When the edits leave the text as it was, nothing is recorded.
    if (head == before.size() && head == text_.size()) return;
    history_.push_back({head, before.mid(head, before.size() - head - tail), text_.mid(head, text_.size() - head - tail),
                        anchor, position, EditKind::Other});
    done_ = done + 1;
}

void TextAreaModel::undo() {
    if (!canUndo()) return;
    const Edit& e = history_[--done_];
    // Undo applies the inverse change: the inserted characters are replaced by the removed text.
    change(e.from, e.inserted.size(), e.removed);
    anchor_ = characterStart(e.anchorBefore);
    position_ = characterStart(e.positionBefore);
    mayJoin_ = false;
}

void TextAreaModel::redo() {
    if (!canRedo()) return;
    const Edit& e = history_[done_++];
    change(e.from, e.removed.size(), e.inserted);
    // Redo puts the cursor after the reinserted text, as the original edit did.
    placeAfterEdit(e.from + e.inserted.size());
    mayJoin_ = false;
}

void TextAreaModel::placeAfterEdit(qsizetype pos) {
    // An edit may join what it leaves on either side into one character (a letter typed before
    // a mark, two halves of a pair an input method left apart): the cursor goes past it, so that
    // what is typed next follows what was.
    pos = std::clamp<qsizetype>(pos, 0, size());
    const int p = paragraphAt(pos);
    const qsizetype start = paragraphStart(p);
    position_ = anchor_ = start + characterEnd(paragraph(p), pos - start);
}

qsizetype TextAreaModel::characterStart(qsizetype pos) const {
    pos = std::clamp<qsizetype>(pos, 0, size());
    const int p = paragraphAt(pos);
    const qsizetype start = paragraphStart(p);
    return start + platform::characterStart(paragraph(p), pos - start);
}

qsizetype TextAreaModel::nextCharacter(qsizetype pos) const {
    if (pos >= size()) return size();
    const int p = paragraphAt(pos);
    const qsizetype start = paragraphStart(p);
    // A position on a paragraph's "\n" steps over it by one. In "ab\ncd", 2 goes to 3.
    if (pos - start >= paragraphLength(p)) return pos + 1;
    return start + platform::nextCharacter(paragraph(p), pos - start);
}

qsizetype TextAreaModel::previousCharacter(qsizetype pos) const {
    if (pos <= 0) return 0;
    const int p = paragraphAt(pos);
    const qsizetype start = paragraphStart(p);
    // At a paragraph's start, the step back lands on the previous paragraph's "\n". In "ab\ncd", 3
    // goes to 2.
    if (pos == start) return pos - 1;
    return start + platform::previousCharacter(paragraph(p), pos - start);
}

qsizetype TextAreaModel::nextWord(qsizetype pos) const {
    if (pos >= size()) return size();
    const int p = paragraphAt(pos);
    const qsizetype start = paragraphStart(p);
    if (pos - start >= paragraphLength(p)) return pos + 1;
    return start + nextWordStart(paragraph(p), pos - start);
}

qsizetype TextAreaModel::previousWord(qsizetype pos) const {
    if (pos <= 0) return 0;
    const int p = paragraphAt(pos);
    const qsizetype start = paragraphStart(p);
    if (pos == start) return pos - 1;
    return start + previousWordStart(paragraph(p), pos - start);
}

bool TextAreaModel::isRightToLeft(qsizetype pos, Qt::LayoutDirection fallback) const {
    return direction(paragraphAt(pos), fallback) == Qt::RightToLeft;
}

qsizetype TextAreaModel::left(qsizetype pos, Qt::LayoutDirection fallback) const {
    // The direction is taken from the paragraph that holds pos.
    return isRightToLeft(pos, fallback) ? nextCharacter(pos) : previousCharacter(pos);
}

qsizetype TextAreaModel::right(qsizetype pos, Qt::LayoutDirection fallback) const {
    return isRightToLeft(pos, fallback) ? previousCharacter(pos) : nextCharacter(pos);
}

qsizetype TextAreaModel::wordLeft(qsizetype pos, Qt::LayoutDirection fallback) const {
    return isRightToLeft(pos, fallback) ? nextWord(pos) : previousWord(pos);
}

qsizetype TextAreaModel::wordRight(qsizetype pos, Qt::LayoutDirection fallback) const {
    return isRightToLeft(pos, fallback) ? previousWord(pos) : nextWord(pos);
}

std::pair<qsizetype, qsizetype> TextAreaModel::wordAt(qsizetype pos) const {
    const int p = paragraphAt(pos);
    const qsizetype start = paragraphStart(p);
    const auto [from, to] = wordAround(paragraph(p), pos - start);
    return {start + from, start + to};
}

std::pair<qsizetype, qsizetype> TextAreaModel::paragraphAround(qsizetype pos) const {
    const int p = paragraphAt(pos);
    // The end excludes the paragraph's "\n".
    return {paragraphStart(p), paragraphStart(p) + paragraphLength(p)};
}

} // namespace platform
