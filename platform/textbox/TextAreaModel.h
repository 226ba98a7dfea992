#pragma once
// What a text box holds, without a window: its text (lines ended by "\n"), its cursor and
// selection, the edits that keys, pastes and drops make, and their undo. The box's view only lays
// this out; every edit passes through here, so the text is exactly what was typed or pasted.
#include <QList>
#include <QString>
#include <QStringView>
#include <Qt>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// One edit of the text: `removed` characters at `from` replaced by `added` ones.
struct TextChange {
    qsizetype from = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
    // The lines (paragraphs) it touched, counted as they were before and are after it.
    int firstParagraph = 0;
    // The first one's length before the edit.
    qsizetype firstLengthBefore = 0;
    int paragraphsBefore = 1;
    int paragraphsAfter = 1;
    // The text it removed; kept only while the model is asked to keep it (setKeepsRemovedText).
    QString removedText;
};

class TextAreaModel {
public:
    // How an edit joins the one before it in the undo history.
    enum class EditKind { Typing, Backspace, Delete, Other };

    TextAreaModel();

    // Called after every change of the text, before the cursor is placed.
    void setChangeListener(std::function<void(const TextChange&)> listener) { onChange_ = std::move(listener); }
    // Whether each change carries the text it removed, asked at each change: the copy costs time in
    // proportion to what is removed, so it is made only while someone reads it.
    void setKeepsRemovedText(std::function<bool()> keeps) { keepsRemovedText_ = std::move(keeps); }

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }
    // Replaces the text; the cursor goes to its start and there is nothing to undo.
    void setText(QStringView text);

    int paragraphCount() const { return int(paragraphStarts_.size()); }
    qsizetype paragraphStart(int paragraph) const { return paragraphStarts_[paragraph]; }
    qsizetype paragraphLength(int paragraph) const;
    QStringView paragraph(int paragraph) const { return QStringView(text_).mid(paragraphStart(paragraph), paragraphLength(paragraph)); }
    int paragraphAt(qsizetype pos) const;
    // The direction of a paragraph: its first strong character's, else `fallback`.
    Qt::LayoutDirection direction(int paragraph, Qt::LayoutDirection fallback) const;

    qsizetype position() const { return position_; }
    qsizetype anchor() const { return anchor_; }
    bool hasSelection() const { return position_ != anchor_; }
    qsizetype selectionStart() const { return std::min(position_, anchor_); }
    qsizetype selectionEnd() const { return std::max(position_, anchor_); }
    QString selectedText() const { return text_.mid(selectionStart(), selectionEnd() - selectionStart()); }
    // A position inside a character (a surrogate pair, a grapheme cluster) goes to its start: so
    // does every position the cursor or the selection's anchor takes.
    void setSelection(qsizetype anchor, qsizetype position);
    void moveTo(qsizetype position, bool keepAnchor) { setSelection(keepAnchor ? anchor_ : position, position); }
    void selectAll() { setSelection(0, size()); }

    // Typing or pasting `text` over the selection. "\r\n", "\r" and U+2029 end a line as "\n" does.
    void insert(QStringView text, EditKind kind = EditKind::Other);
    // Replaces the characters between two positions, the selection aside, leaving the cursor after
    // the new text.
    void replace(qsizetype from, qsizetype to, QStringView text, EditKind kind = EditKind::Other);
    void removeSelection();
    // Backspace: the selection, else one code point before the cursor.
    void deletePrevious();
    // Delete: the selection, else the character (grapheme cluster) after the cursor.
    void deleteNext();
    // Ctrl+Backspace and Ctrl+Delete: the selection, else to the previous or next word start.
    void deleteWordBefore();
    void deleteWordAfter();
    // To the end of the cursor's line, or its line end when it stands there.
    void deleteToLineEnd();

    // Runs edits that one undo takes back together.
    void asOneEdit(const std::function<void()>& edits);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < history_.size(); }
    void undo();
    void redo();

    // Positions one step from `pos`, within the text. Left and right follow the direction of
    // the paragraph (`fallback` where it has none); a line end is one step.
    qsizetype nextCharacter(qsizetype pos) const;
    qsizetype previousCharacter(qsizetype pos) const;
    qsizetype nextWord(qsizetype pos) const;
    qsizetype previousWord(qsizetype pos) const;
    qsizetype left(qsizetype pos, Qt::LayoutDirection fallback) const;
    qsizetype right(qsizetype pos, Qt::LayoutDirection fallback) const;
    qsizetype wordLeft(qsizetype pos, Qt::LayoutDirection fallback) const;
    qsizetype wordRight(qsizetype pos, Qt::LayoutDirection fallback) const;
    std::pair<qsizetype, qsizetype> wordAt(qsizetype pos) const;
    // pos where a character starts there, else the start of the character that holds it.
    qsizetype characterStart(qsizetype pos) const;
    std::pair<qsizetype, qsizetype> paragraphAround(qsizetype pos) const;

    // Text as the model holds it: line ends made "\n".
    static QString normalized(QStringView text);

private:
    struct Edit {
        qsizetype from;
        QString removed;
        QString inserted;
        qsizetype anchorBefore, positionBefore;
        EditKind kind;
    };

    // Changes the text and its paragraph index, and tells the listener.
    void change(qsizetype from, qsizetype removed, QStringView added);
    // An edit the user made: recorded for undo, joined to the one before where it continues it.
    void edit(qsizetype from, qsizetype to, const QString& text, EditKind kind);
    bool joins(const Edit& next) const;
    bool isRightToLeft(qsizetype pos, Qt::LayoutDirection fallback) const;
    // Puts cursor and anchor at `pos`, past the character that holds it.
    void placeAfterEdit(qsizetype pos);

    QString text_;
    // Where each paragraph starts; the first at 0.
    QList<qsizetype> paragraphStarts_;
    qsizetype position_ = 0;
    qsizetype anchor_ = 0;
    std::vector<Edit> history_;
    size_t done_ = 0;
    // Whether the next edit may join the last one: nothing has moved the cursor since.
    bool mayJoin_ = false;
    std::function<void(const TextChange&)> onChange_;
    std::function<bool()> keepsRemovedText_;
};

} // namespace platform
