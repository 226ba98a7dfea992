#pragma once
// The vertical scroll bar of a SourceList, made as a child of the list. Its value is the number
// of pixels by which the list's rows are moved up; the list places it at its right edge and
// shows it only while the rows are taller than the list.
#include <QScrollBar>

class SourceList;

class SourceListScroller : public QScrollBar {
    Q_OBJECT
public:
    // Binds to parent when that is a SourceList; otherwise stays unbound and does nothing.
    explicit SourceListScroller(QWidget* parent);

    SourceList* target() const { return target_; }

private:
    SourceList* target_ = nullptr;
};
