#pragma once
// A multi-line box of plain text of any length, for the task dialogs. Its text is held whole in a
// TextAreaModel, through which every edit passes (keys, word keys, selections, pastes, drops,
// input methods, undo), so text() is exactly what was typed or pasted; WrappedLines lays out only
// the lines in view, so a line of a million characters shows at once and a key in it answers at
// once. A paste with nothing, or nothing textual, on the clipboard is nothing.
#include "platform/textbox/TextAreaModel.h"
#include "platform/textbox/WrappedLines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QInputMethodEvent>
#include <QPoint>
#include <QString>

#include <functional>

class QDropEvent;
class QMenu;
class QMimeData;

namespace platform {

class TextArea : public QAbstractScrollArea, private WrappedLines::Source {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE setTabChangesFocus)
public:
    explicit TextArea(QWidget* parent = nullptr);
    ~TextArea() override;

    // The text as typed or pasted; "\n" ends each line.
    QString text() const { return model_.text(); }
    // Replaces the text; the cursor goes to its start, and there is nothing to undo.
    void setText(const QString& text);
    // What typing or pasting `text` at the cursor does, over its selection.
    void insertText(const QString& text);

    int cursorPosition() const { return int(model_.position()); }
    int anchorPosition() const { return int(model_.anchor()); }
    bool hasSelection() const { return model_.hasSelection(); }
    QString selectedText() const { return model_.selectedText(); }
    // Selects from `anchor` to `position`, where the cursor goes.
    void setSelection(int anchor, int position);
    void setCursorPosition(int position) { setSelection(position, position); }

    // The text position nearest a point of the viewport, and the cursor's place in it.
    int positionAt(const QPoint& viewportPoint);
    QRect cursorRect();
    void ensureCursorVisible();

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    bool tabChangesFocus() const { return tabChangesFocus_; }
    void setTabChangesFocus(bool changes) { tabChangesFocus_ = changes; }
    bool isUndoAvailable() const { return model_.canUndo(); }
    bool isRedoAvailable() const { return model_.canRedo(); }
    // Whether lines not yet in view are still to be laid out, while the box waits.
    bool isLayingOut() const { return lines_.hasWork(); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Undo, Redo, Cut, Copy, Paste, Delete and Select All; the caller owns it.
    QMenu* createStandardContextMenu();

    // ---- for assistive technology (TextAreaAccess.cpp) ----
    // The text with its lines, cursor and selection, to read.
    const TextAreaModel& model() const { return model_; }
    // Where the row on screen that holds `position` starts and ends (its line end not included).
    std::pair<int, int> rowBounds(int position);
    // Where the character at `position` is drawn, in viewport coordinates (a line end has no width);
    // a null rect past the text.
    QRect characterRect(int position);
    // Replaces the text between two positions as the user's edit: undo() takes it back and
    // textChanged() tells of it. The cursor and the selection stay on the text around them, as
    // other cursors of a document do. Nothing in a read-only box.
    void replaceText(int from, int to, const QString& text);
    // Scrolls `position` into view; the cursor stays.
    void scrollToPosition(int position);

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    // Edit > Delete: the selection goes.
    void del();
    void selectAll();

signals:
    void textChanged();
    void cursorPositionChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    // Whether a drop moves the box's own selection: it is dragged from here, and moved.
    virtual bool dropMovesSelection(const QDropEvent* event) const;
    virtual bool canInsertFromMimeData(const QMimeData* source) const;
    virtual void insertFromMimeData(const QMimeData* source);
    virtual QMimeData* createMimeDataFromSelection() const;

private:
    // A line on screen: line `line` of paragraph `paragraph`.
    struct Row {
        int paragraph = 0;
        int line = 0;
    };
    enum class Unit { Character, Word, Paragraph };

    // WrappedLines::Source: the text as shown, an input method's uncommitted text included.
    int paragraphCount() const override { return model_.paragraphCount(); }
    int paragraphLength(int paragraph) const override;
    QString paragraphText(int paragraph, int from, int length) const override;
    Qt::LayoutDirection paragraphDirection(int paragraph) const override;

    // Offsets within a paragraph as the model has them and as shown.
    int shownOffset(int paragraph, qsizetype offset) const;
    qsizetype modelOffset(int paragraph, int shown) const;
    // Where the cursor is shown in its paragraph: within the input method's text while there is one.
    int shownCursor(int paragraph) const;
    Row rowOf(qsizetype position);
    Row cursorRow();
    qsizetype positionOf(const Row& row, int shownOffset) const;
    // The row after or before one; false at the text's end or start.
    bool nextRow(Row& row);
    bool previousRow(Row& row);
    Row topRow();
    void setTopRow(const Row& row);
    int visibleRows() const;
    // The top row of a view whose last row is `row` (or the first row, when fewer rows are above).
    Row viewTopEndingAt(Row row);
    // Where a row so many rows below the top one starts, in the viewport.
    QPointF rowOrigin(int rowsBelowTop) const;
    // Rows from the top one down to `row`, counted up to `most`; -1 when it lies above the top.
    int rowsFromTop(const Row& row, int most);
    qreal cursorX();
    QRect positionRect(qsizetype position);
    // The part of the cursor's line an input method is shown, as positions of the text.
    std::pair<qsizetype, qsizetype> surroundingText() const;
    qsizetype positionInRow(const Row& row, qreal x);

    void textChange(const TextChange& change);
    // Every edit passes here: the input method's text is dropped first and the view follows.
    void editText(const std::function<void()>& edit);
    // After the cursor moved: shown, and in view unless not `intoView` (a mouse selection leaves
    // the view where it is: past its edge, auto-scrolling moves it).
    void cursorMoved(bool keepDesiredX = false, bool intoView = true);
    void moveCursor(qsizetype position, bool keepAnchor);
    bool moveByKey(QKeyEvent* event);
    void moveVertically(int rows, bool keepAnchor, bool page);
    void updateScrollBar();
    // The width lines wrap at.
    qreal wrapWidth() const;
    // Whether the cursor's row is one of those in view.
    bool cursorInView();
    // Shows the scroll bar at once when the text surely needs it, so that the text is laid out at
    // the width it leaves, not first at the width without it.
    void showScrollBarIfNeeded();
    void scheduleLayoutWork();
    // The input method's uncommitted text: dropped from the view; also forgotten by the input
    // method; committed.
    void dropPreedit();
    void cancelPreedit();
    void commitPreedit();
    // After the cursor or the text changed: the cursor shown, in view (unless not `intoView`), and
    // told to input methods.
    void showCursor(bool intoView = true);
    void restartBlink();
    void setSelectionClipboard();
    // To `position` by the selection's unit; the view stays where it is unless `intoView`.
    void extendMouseSelection(qsizetype position, bool intoView = false);
    void autoScroll();
    // A paragraph with its line end, as a triple click selects it.
    std::pair<qsizetype, qsizetype> paragraphWithEnd(qsizetype position) const;
    void startDrag();
    void insertDropped(const QMimeData* data, qsizetype at, bool moveSelection);

    // Assistive technology: set up once for each box, then told of every change of the text, of
    // the cursor and selection, and of the read-only state; quiet while none listens.
    void setUpAccess();
    void tellTextChange(const TextChange& change);
    void tellCursor();
    void tellReadOnly();

    TextAreaModel model_;
    WrappedLines lines_;
    bool readOnly_ = false;
    bool tabChangesFocus_ = false;
    // The model position where the top row starts.
    qsizetype topPosition_ = 0;
    bool settingScrollBar_ = false;
    // The scroll bar is being shown before the cursor is brought into view: a new width need not
    // keep the cursor where it was.
    bool showingScrollBar_ = false;
    // The x a run of Up and Down keys keeps to; < 0 when none.
    qreal desiredX_ = -1;
    // An input method's text not yet committed, shown at the cursor.
    QString preedit_;
    int preeditCursor_ = 0;
    bool preeditCursorVisible_ = true;
    QList<QInputMethodEvent::Attribute> preeditFormats_;
    int preeditParagraph_ = -1;
    bool cursorOn_ = false;
    QBasicTimer blinkTimer_;
    QBasicTimer workTimer_;
    QBasicTimer tripleClickTimer_;
    QBasicTimer autoScrollTimer_;
    // Mouse selection: by the unit of the last double or triple click, from what it selected.
    Unit unit_ = Unit::Character;
    std::pair<qsizetype, qsizetype> unitAnchor_{0, 0};
    // The edits made when it was selected.
    quint64 unitEdits_ = 0;
    QPoint pressPoint_;
    QPoint tripleClickPoint_;
    QPoint lastMousePoint_;
    bool selecting_ = false;
    bool mayDrag_ = false;
    // The selection is being dragged.
    bool dragging_ = false;
    // Where a drop would insert; < 0 when nothing is dragged over the box.
    qsizetype dropPosition_ = -1;
    // Counts edits, so that a drag knows whether its text is still where it was.
    quint64 edits_ = 0;
    // The cursor, selection and read-only state assistive technology was last told of.
    qsizetype toldAnchor_ = 0;
    qsizetype toldPosition_ = 0;
    bool toldReadOnly_ = false;
};

} // namespace platform
