#pragma once
// Children that keep their distance to the locked edges of their parent as the parent is resized;
// a child locked on two opposite edges stretches, one locked on neither edge of an axis stays put.
#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

struct Locks {
    bool left = false, top = false, right = false, bottom = false;
};

// Where a child goes when its parent's size changes by `delta`.
QRect followEdges(const QRect& child, Locks locks, QSize delta);

class EdgeLocks : public QObject {
public:
    // `parent` is taken to be at `designSize` while its children are placed.
    EdgeLocks(QWidget* parent, QSize designSize);
    void add(QWidget* child, Locks locks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Child {
        QWidget* widget;
        Locks locks;
    };
    QWidget* parent_;
    QSize last_;
    std::vector<Child> children_;
};
