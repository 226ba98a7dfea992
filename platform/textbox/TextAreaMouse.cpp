// The text box's mouse, drags and drops, clipboard and context menu.
#include "platform/textbox/TextArea.h"

#include "platform/textbox/AutoScroll.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>

#include <memory>

namespace platform {
namespace {

// A null source or empty text counts as nothing to insert, so an empty clipboard neither enables
// Paste nor is accepted as a drop.
bool holdsText(const QMimeData* source) { return source && source->hasText() && !source->text().isEmpty(); }

// Rounds the event's fractional position to whole viewport pixels, the form positionAt takes.
QPoint pointOf(const QMouseEvent* e) { return e->position().toPoint(); }

} // namespace

// ---- clipboard ----

bool TextArea::canInsertFromMimeData(const QMimeData* source) const { return !readOnly_ && holdsText(source); }

// Checked again here because paste and middle-click both arrive here, and readOnly_ must still
// block them.
void TextArea::insertFromMimeData(const QMimeData* source) {
    if (!canInsertFromMimeData(source)) return;
    insertText(source->text());
}

// The caller receives a new object; the clipboard or QDrag it is handed to takes ownership of it.
QMimeData* TextArea::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(model_.selectedText());
    return data;
}

void TextArea::copy() {
    // With no selection the clipboard keeps what it held instead of being emptied.
    if (!model_.hasSelection()) return;
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void TextArea::cut() {
    if (readOnly_ || !model_.hasSelection()) return;
    // Copy must run before the removal, which empties the selection it reads.
    copy();
    editText([&] { model_.removeSelection(); });
}

void TextArea::paste() {
    if (readOnly_) return;
    insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void TextArea::del() {
    if (readOnly_ || !model_.hasSelection()) return;
    editText([&] { model_.removeSelection(); });
}

void TextArea::undo() {
    if (readOnly_) return;
    editText([&] { model_.undo(); });
}

void TextArea::redo() {
    if (readOnly_) return;
    editText([&] { model_.redo(); });
}

void TextArea::selectAll() {
    dropPreedit();
    model_.selectAll();
    viewport()->update();
    tellCursor();
    setSelectionClipboard();
}

void TextArea::setSelectionClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only platforms with a selection clipboard, as X11 has, get one; elsewhere nothing is set.
    if (model_.hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

// ---- mouse ----

void TextArea::commitPreedit() {
    if (preedit_.isEmpty()) return;
    QGuiApplication::inputMethod()->commit();
    cancelPreedit();
}

// Any press, whatever the button, first ends an input-method composition; only the left button
// goes on to move the cursor or select.
void TextArea::mousePressEvent(QMouseEvent* e) {
    commitPreedit();
    if (e->button() != Qt::LeftButton) return;
    const QPoint point = pointOf(e);
    const qsizetype pos = positionAt(point);
    // pressPoint_ is the origin for measuring a drag's distance; lastMousePoint_ is where
    // autoScroll takes the selection to.
    pressPoint_ = lastMousePoint_ = point;
    mayDrag_ = false;
    selecting_ = true;
    // A third click needs the timer that the double click started to still run and a position near
    // the double click's. For example, a drag distance of 10 and a shift of (3,4) give 7 < 10,
    // which selects the paragraph.
    if (tripleClickTimer_.isActive() &&
        (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClickTimer_.stop();
        unit_ = Unit::Paragraph;
        unitAnchor_ = paragraphWithEnd(pos);
        // The edit count at selection time, so that a later shift-click extends by paragraphs only
        // if the text has not changed since.
        unitEdits_ = edits_;
        model_.setSelection(unitAnchor_.first, unitAnchor_.second);
        cursorMoved();
        setSelectionClipboard();
        return;
    }
    if (e->modifiers() & Qt::ShiftModifier) {
        // After a double or triple click, by the words or lines it selected, while the text is
        // as it was then.
        if (edits_ != unitEdits_) unit_ = Unit::Character;
        extendMouseSelection(pos, true);
        return;
    }
    unit_ = Unit::Character;
    // The test is half-open: with a selection of 4..9, a press at 9 places the cursor instead of
    // starting a drag.
    if (model_.hasSelection() && pos >= model_.selectionStart() && pos < model_.selectionEnd()) {
        // A press in the selection may start dragging it; a release without a drag places the cursor.
        mayDrag_ = true;
        selecting_ = false;
        return;
    }
    model_.moveTo(pos, false);
    cursorMoved();
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    commitPreedit();
    const QPoint point = pointOf(e);
    unit_ = Unit::Word;
    unitAnchor_ = model_.wordAt(positionAt(point));
    unitEdits_ = edits_;
    model_.setSelection(unitAnchor_.first, unitAnchor_.second);
    selecting_ = true;
    mayDrag_ = false;
    tripleClickPoint_ = point;
    // The interval opens the window in which a third press becomes a paragraph selection.
    tripleClickTimer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    cursorMoved();
    setSelectionClipboard();
}

void TextArea::mouseMoveEvent(QMouseEvent* e) {
    // buttons() gives the buttons held, not the one that changed, so a move without the left
    // button held is ignored.
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint point = pointOf(e);
    lastMousePoint_ = point;
    if (mayDrag_) {
        // The distance must be strictly greater than the limit, so slight jitter after a press in
        // the selection still counts as a click.
        if ((point - pressPoint_).manhattanLength() > QApplication::startDragDistance()) {
            mayDrag_ = false;
            startDrag();
        }
        return;
    }
    if (!selecting_) return;
    extendMouseSelection(positionAt(point));
    // Auto scroll starts once, when the pointer leaves the viewport. autoScroll then reschedules
    // itself, and the timer stops when the pointer comes back.
    if (viewport()->rect().contains(point))
        autoScrollTimer_.stop();
    else if (!autoScrollTimer_.isActive())
        autoScrollTimer_.start(kAutoScrollFirstMs, this);
}

void TextArea::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint point = pointOf(e);
    if (e->button() == Qt::LeftButton) {
        autoScrollTimer_.stop();
        // If mayDrag_ is still set, no drag began, so the release places the cursor and drops the
        // selection.
        if (mayDrag_) {
            mayDrag_ = false;
            moveCursor(positionAt(point), false);
        }
        selecting_ = false;
        setSelectionClipboard();
    } else if (e->button() == Qt::MiddleButton && !readOnly_ && QGuiApplication::clipboard()->supportsSelection()) {
        const QMimeData* selection = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        // The check comes before the cursor move, so a middle click with nothing to paste leaves
        // the cursor where it was.
        if (!canInsertFromMimeData(selection)) return;
        moveCursor(positionAt(point), false);
        insertFromMimeData(selection);
    }
}

std::pair<qsizetype, qsizetype> TextArea::paragraphWithEnd(qsizetype pos) const {
    const auto [from, to] = model_.paragraphAround(pos);
    // One past the paragraph's end takes in the character after it, clamped to the text's size so
    // the last paragraph does not run past the end.
    return {from, std::min(to + 1, model_.size())};
}

void TextArea::extendMouseSelection(qsizetype pos, bool intoView) {
    std::pair<qsizetype, qsizetype> at{pos, pos};
    if (unit_ == Unit::Word) at = model_.wordAt(pos);
    if (unit_ == Unit::Paragraph) at = paragraphWithEnd(pos);
    // A word or paragraph selection always keeps the anchor unit whole. With an anchor of {10,15},
    // the unit {3,6} selects 15→3, and the unit {20,24} selects 10→24.
    if (unit_ == Unit::Character)
        model_.moveTo(pos, true);
    else if (at.first < unitAnchor_.first)
        model_.setSelection(unitAnchor_.second, at.first);
    else
        model_.setSelection(unitAnchor_.first, std::max(at.second, unitAnchor_.second));
    cursorMoved(false, intoView);
}

void TextArea::autoScroll() {
    const std::optional<AutoScrollStep> step = autoScrollStep(viewport()->rect(), lastMousePoint_);
    // With no step the timer stops. Otherwise it is restarted with this step's interval, so each
    // step sets the pace of the next.
    if (!step) {
        autoScrollTimer_.stop();
        return;
    }
    autoScrollTimer_.start(step->intervalMs, this);
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + step->rows);
    // y is clamped into the viewport, for example to 0..299 for a height of 300, so the selection
    // reaches the first or last visible row.
    const QPoint inside(lastMousePoint_.x(), std::clamp(lastMousePoint_.y(), 0, viewport()->height() - 1));
    extendMouseSelection(positionAt(inside));
}

// ---- drags and drops ----

void TextArea::startDrag() {
    // Bounds and edit count are taken before exec, whose event loop may let the text change before
    // it returns.
    const qsizetype from = model_.selectionStart();
    const qsizetype to = model_.selectionEnd();
    const quint64 version = edits_;
    auto* drag = new QDrag(this);
    drag->setMimeData(createMimeDataFromSelection());
    // A read-only box offers only a copy, so its text cannot be moved out of it.
    const Qt::DropActions actions = readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    dragging_ = true;
    // dragging_ is true only during exec, which tells dropEvent that a drop comes from this
    // widget's own drag.
    const Qt::DropAction done = drag->exec(actions, Qt::MoveAction);
    // A move within this widget was already done by insertDropped, so the removal below skips
    // drops whose target is this widget or its viewport.
    dragging_ = false;
    // Moved into another window: the text leaves this one, if it is still where it was.
    if (done == Qt::MoveAction && drag->target() != viewport() && drag->target() != this && edits_ == version &&
        !readOnly_)
        editText([&] { model_.replace(from, to, QString()); });
}

// Entering is handled as a move, so acceptance and the drop marker apply from the first event.
void TextArea::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void TextArea::dragMoveEvent(QDragMoveEvent* e) {
    if (!canInsertFromMimeData(e->mimeData())) {
        e->ignore();
        return;
    }
    dropPosition_ = positionAt(e->position().toPoint());
    e->acceptProposedAction();
    viewport()->update();
}

void TextArea::dragLeaveEvent(QDragLeaveEvent*) {
    // A dropPosition_ of -1 means no drop marker is shown.
    dropPosition_ = -1;
    viewport()->update();
}

void TextArea::dropEvent(QDropEvent* e) {
    // Cleared first so the marker goes away whether the drop is taken or refused.
    dropPosition_ = -1;
    if (!canInsertFromMimeData(e->mimeData())) {
        e->ignore();
        viewport()->update();
        return;
    }
    insertDropped(e->mimeData(), positionAt(e->position().toPoint()), dropMovesSelection(e));
    e->acceptProposedAction();
}

bool TextArea::dropMovesSelection(const QDropEvent* e) const {
    // Only a move of this widget's own drag moves the selection; a drop from elsewhere inserts.
    return dragging_ && e->dropAction() == Qt::MoveAction;
}

void TextArea::insertDropped(const QMimeData* data, qsizetype at, bool moveSelection) {
    const QString text = TextAreaModel::normalized(data->text());
    editText([&] {
        if (!moveSelection || !model_.hasSelection()) {
            model_.setSelection(at, at);
            model_.insert(text);
            return;
        }
        const qsizetype from = model_.selectionStart();
        const qsizetype to = model_.selectionEnd();
        // Dropped onto itself: nothing moves.
        if (at >= from && at <= to) {
            model_.setSelection(to, to);
            return;
        }
        // One edit over the span between the old place and the new, so one undo takes it back.
        const QString& all = model_.text();
        // With "0123456789", the selection 6..8 ("67") and a drop at 2, the span 2..8 becomes
        // "672345", giving "0167234589" with the cursor at 4.
        if (at < from) {
            model_.replace(at, to, text + all.mid(at, from - at));
            model_.setSelection(at + text.size(), at + text.size());
        } else {
            // With the selection 2..4 ("23") and a drop at 8, the span 2..8 becomes "4567"+"23",
            // giving "0145672389".
            model_.replace(from, at, all.mid(to, at - to) + text);
        }
    });
}

// ---- context menu ----

QMenu* TextArea::createStandardContextMenu() {
    auto* menu = new QMenu(this);
    const auto add = [&](const QString& text, const char* name, QKeySequence::StandardKey key, bool on,
                         void (TextArea::*slot)()) {
        QString caption = text;
        // value(0) yields an empty sequence when the key has no binding, as with UnknownKey, so
        // that caption gets no tab.
        const QKeySequence shortcut = QKeySequence::keyBindings(key).value(0);
        if (!shortcut.isEmpty()) caption += u'\t' + shortcut.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(QIcon::fromTheme(QLatin1String(name)), caption, this, slot);
        // The icon's theme name doubles as the object name, by which the action can be found.
        action->setObjectName(QLatin1String(name));
        action->setEnabled(on);
    };
    const bool selection = model_.hasSelection();
    // Enabled states are fixed when the menu is built and do not follow changes while it is open.
    add(tr("&Undo"), "edit-undo", QKeySequence::Undo, !readOnly_ && model_.canUndo(), &TextArea::undo);
    add(tr("&Redo"), "edit-redo", QKeySequence::Redo, !readOnly_ && model_.canRedo(), &TextArea::redo);
    menu->addSeparator();
    add(tr("Cu&t"), "edit-cut", QKeySequence::Cut, !readOnly_ && selection, &TextArea::cut);
    add(tr("&Copy"), "edit-copy", QKeySequence::Copy, selection, &TextArea::copy);
    // canInsertFromMimeData also folds in readOnly_, so a read-only box never enables Paste.
    add(tr("&Paste"), "edit-paste", QKeySequence::Paste,
        canInsertFromMimeData(QGuiApplication::clipboard()->mimeData()), &TextArea::paste);
    add(tr("Delete"), "edit-delete", QKeySequence::UnknownKey, !readOnly_ && selection, &TextArea::del);
    menu->addSeparator();
    add(tr("Select All"), "select-all", QKeySequence::SelectAll, model_.size() > 0, &TextArea::selectAll);
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent* e) {
    commitPreedit();
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu deletes itself when it closes instead of leaking.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

} // namespace platform
