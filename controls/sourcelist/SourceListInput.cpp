// SourceList: mouse, keyboard and wheel.
#include "controls/sourcelist/SourceList.h"

#include "controls/sourcelist/SourceListScroller.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>


// Time in sixtieths of a second, truncated. FirstClickTime and the result of doubleClickTime() are
// compared in these units.
std::int64_t SourceList::ticks() { return static_cast<std::int64_t>(platform::clock().seconds() * 60); }

// Depth-first search in display order. A row answers only when y lies strictly inside its band:
// with rowTop 20 and row height 18, y 21 to 37 hit, while 20 and 38 do not. The sum is widened to
// 64 bits so a large rowTop cannot overflow.
SourceListRow* SourceList::getRowFromY(const SourceListRows& rows, int y) const {
    for (const auto& row : rows) {
        if (dynamic_cast<const SourceListDivider*>(row.get())) continue;
        if (row->rowTop < y && y < qint64(row->rowTop) + mRowheight) return row.get();
        // Only shown rows answer: a collapsed title or folder is not searched.
        const SourceListRows* children = nullptr;
        if (auto* title = dynamic_cast<const SourceListTitle*>(row.get()); title && title->expanded())
            children = &title->Rows();
        else if (auto* folder = dynamic_cast<const SourceListFolder*>(row.get()); folder && folder->expanded())
            children = &folder->Rows();
        if (children)
            if (SourceListRow* found = getRowFromY(*children, y)) return found;
    }
    return nullptr;
}

// Toggles a folder or title only when the press lies inside the triangle recorded by the last
// paint. Otherwise it returns false so the press is handled as an ordinary click.
bool SourceList::DisclosureClick() {
    SourceListRow* row = getRowFromY(items, mouseDownY);
    if (auto* folder = dynamic_cast<SourceListFolder*>(row)) {
        if (!folder->DisclosureArrow || !folder->DisclosureArrow->IsWithin(mouseDownX, mouseDownY)) return false;
        folder->setExpanded(!folder->expanded());
        return true;
    }
    if (auto* title = dynamic_cast<SourceListTitle*>(row)) {
        if (!title->DisclosureArrow || !title->DisclosureArrow->IsWithin(mouseDownX, mouseDownY)) return false;
        title->setExpanded(!title->expanded());
        return true;
    }
    return false;
}

// A second press counts only on the same row, within the time, and only once per sequence. After a
// double click, the next quick press starts a new sequence instead of firing again.
bool SourceList::DoubleClicked(SourceListRow* row) const {
    return !clickSequenceSpent_ && row == mouseDownOnRow && ticks() - FirstClickTime < doubleClickTime();
}

// The return value becomes releasePending_. It is false after a disclosure toggle, so that release
// does not also select the row.
bool SourceList::Event_MouseDown(int x, int y) {
    mouseDownX = x;
    mouseDownY = y;
    if (DisclosureClick()) return false;
    SourceListRow* row = getRowFromY(items, y);
    if (DoubleClicked(row)) {
        clickSequenceSpent_ = true;
        if (auto* item = dynamic_cast<SourceListItem*>(mouseDownOnRow)) emit ItemDoubleClicked(item);
        else if (auto* folder = dynamic_cast<SourceListFolder*>(mouseDownOnRow)) emit FolderDoubleClicked(folder);
        return true;
    }
    // A press on empty space also starts a sequence with a null row. A second quick press there
    // matches it but emits nothing.
    FirstClickTime = ticks();
    mouseDownOnRow = row;
    clickSequenceSpent_ = false;
    return true;
}

// Selects only when press and release land on the same row, so dragging off a row cancels. Titles,
// dividers and empty space select nothing.
void SourceList::Event_MouseUp(int, int y) {
    SourceListRow* row = getRowFromY(items, y);
    if (row != mouseDownOnRow) return;
    if (auto* item = dynamic_cast<SourceListItem*>(row)) {
        item->setSelected(true);
        selectedRow_ = item;
        emit ItemSelected(item);
    } else if (auto* folder = dynamic_cast<SourceListFolder*>(row)) {
        folder->setSelected(true);
        selectedRow_ = folder;
        emit FolderSelected(folder);
    } else {
        return;
    }
    if (Scroller_) Scroller_->update();
}

// A probe that lands on a title, a divider or empty space changes nothing, so the arrow keys stop
// at a title.
void SourceList::selectByProbe(int probe) {
    SourceListRow* row = getRowFromY(items, probe);
    if (auto* folder = dynamic_cast<SourceListFolder*>(row)) {
        selectedRow_ = folder;
        folder->setSelected(true);
        emit FolderSelected(folder);
    } else if (auto* item = dynamic_cast<SourceListItem*>(row)) {
        selectedRow_ = item;
        item->setSelected(true);
        emit ItemSelected(item);
    }
}

// Probes half a row above the selected row. With rowTop 40 and row height 18 the probe is 31,
// inside the band 22 to 40 of the row above.
void SourceList::SelectPriorRow() {
    if (!dynamic_cast<SourceListFolder*>(selectedRow_) && !dynamic_cast<SourceListItem*>(selectedRow_)) return;
    selectByProbe(static_cast<int>(selectedRow_->rowTop - mRowheight / 2.0));
}

// Probes the middle of the next band. With rowTop 40 and row height 18 the probe is 40 + 18 + 9 =
// 67, inside 58 to 76.
void SourceList::SelectNextRow() {
    if (!dynamic_cast<SourceListFolder*>(selectedRow_) && !dynamic_cast<SourceListItem*>(selectedRow_)) return;
    selectByProbe(static_cast<int>((qint64(selectedRow_->rowTop) + mRowheight) + mRowheight / 2.0));
}

// Left only collapses and Right only expands the selected folder. All four arrows are consumed
// even when nothing changes, and other keys go to the base class.
bool SourceList::Event_KeyDown(int key) {
    auto* folder = dynamic_cast<SourceListFolder*>(selectedRow_);
    switch (key) {
    case Qt::Key_Up:
        SelectPriorRow();
        return true;
    case Qt::Key_Down:
        SelectNextRow();
        return true;
    case Qt::Key_Left:
        if (folder && folder->expanded()) folder->setExpanded(false);
        return true;
    case Qt::Key_Right:
        if (folder && !folder->expanded()) folder->setExpanded(true);
        return true;
    default:
        return false;
    }
}

void SourceList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        BufferedCanvas::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    releasePending_ = Event_MouseDown(p.x(), p.y());
}

// The second press of a double click arrives here; the list times double clicks itself.
void SourceList::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void SourceList::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no left press handled before it goes to the base class.
    if (event->button() != Qt::LeftButton || !releasePending_) {
        BufferedCanvas::mouseReleaseEvent(event);
        return;
    }
    releasePending_ = false;
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void SourceList::keyPressEvent(QKeyEvent* event) {
    if (Event_KeyDown(event->key())) event->accept();
    else BufferedCanvas::keyPressEvent(event);
}

void SourceList::wheelEvent(QWheelEvent* event) {
    if (Scroller_ && !Scroller_->isHidden()) {
        // Scrolling down moves the content up: the value grows.
        qint64 delta = -qint64(event->pixelDelta().y());
        // Without a pixel delta, one 120-unit notch moves wheelScrollLines rows. For example, 120
        // units, 3 lines and row height 18 give -54, moving the content down by 54 pixels.
        if (event->pixelDelta().isNull())
            delta = -qint64(event->angleDelta().y()) * QApplication::wheelScrollLines() * mRowheight / 120;
        Scroller_->setValue(int(std::clamp<qint64>(Scroller_->value() + delta, INT_MIN, INT_MAX)));
    }
    // The wheel event is left unaccepted, so Qt also offers it to the parent widget.
    event->ignore();
}
