#pragma once
// A multi-line box of plain text of any length. Beside what QPlainTextEdit does, it
// - takes a paste with nothing, or nothing textual, on the clipboard as nothing (Qt 6.4 ends the
//   program on a clipboard without formats);
// - keeps its text exactly as typed or pasted: text() blanks no no-break space and breaks no line
//   at a line separator;
// - holds a long line in pieces (LinePieces.h), so a line of any length shows at once and an
//   edit lays out only its own piece. The cuts are only for the layout: text(), the clipboard
//   and the cursor keys pass over them.
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

class QTextBlock;

namespace platform {

class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    // The text as typed or pasted; "\n" ends each line.
    QString text() const;
    // Replaces the text; the cursor goes to its start, and there is nothing to undo.
    void setText(const QString& text);
    // What typing or pasting `text` at the cursor does, over its selection.
    void insertText(const QString& text);

    // Each would lay a long line out whole or change characters of the text.
    void setPlainText(const QString&) = delete;
    QString toPlainText() const = delete;
    void insertPlainText(const QString&) = delete;
    void appendPlainText(const QString&) = delete;

    // Whether `block` is a piece that continues the line of the block before it.
    static bool continuesLine(const QTextBlock& block);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The text between two positions of the document.
    QString textBetween(int from, int to) const;
    // Inserts at the cursor within an edit block of the caller's.
    void insertAt(QTextCursor& cursor, QStringView text);
    // Cuts every line from the block at `from` to the one at `to` that is too long.
    void cutLongLines(int from, int to);
    // Whether the key's edit may leave a line too long: the lines it may join are long enough.
    bool mayMakeALineTooLong(const QKeyEvent* event) const;
    void editByKey(QKeyEvent* event);
    // Lines that any other edit made too long are cut right after it. Not after an undo or redo,
    // whose next undo would be undone again.
    void noteChange(int position, int removed, int added);
    void cutChangedLines();
    // Whether moving from one position to the next only crossed a cut.
    bool onlyACutBetween(int from, int to) const;

    int changedFrom_ = -1;
    int changedTo_ = -1;
    bool newEdit_ = false;
};

} // namespace platform
