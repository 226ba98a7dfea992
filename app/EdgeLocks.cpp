/*
 * Keeps registered children at their distance from the locked edges of the parent. An event filter
 * on the parent watches its resizes. Each resize gives a size change, measured from the last size
 * seen, which starts as the design size. followEdges turns that change into a child's new
 * geometry.
 */
#include "app/EdgeLocks.h"

#include <QEvent>
#include <QWidget>

// Example: with a width change of +20, a child locked right only moves 20 to the right. One locked
// left and right grows 20 wider. One locked left only, or on neither side, stays put.
QRect followEdges(const QRect& child, Locks locks, QSize delta) {
    QRect r = child;
    if (locks.right) {
        if (locks.left) r.setWidth(r.width() + delta.width());
        else r.moveLeft(r.left() + delta.width());
    }
    if (locks.bottom) {
        if (locks.top) r.setHeight(r.height() + delta.height());
        else r.moveTop(r.top() + delta.height());
    }
    return r;
}

EdgeLocks::EdgeLocks(QWidget* parent, QSize designSize) : QObject(parent), parent_(parent), last_(designSize) {
    parent->installEventFilter(this);
}

void EdgeLocks::add(QWidget* child, Locks locks) { children_.push_back({child, locks}); }

bool EdgeLocks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) {
        const QSize now = parent_->size();
        const QSize delta = now - last_;
        // Stored before the children move, so the next resize is measured from this size.
        last_ = now;
        if (!delta.isNull())
            for (const Child& c : children_) c.widget->setGeometry(followEdges(c.widget->geometry(), c.locks, delta));
    }
    // Returns false so the parent still handles its own resize event.
    return false;
}
