/*
 * Sets up a 16 px vertical bar with an empty range and ties its value to the parent list's scroll
 * offset through valueChanged. The range and steps set here are starting values.
 */
#include "controls/sourcelist/SourceListScroller.h"

#include "controls/sourcelist/SourceList.h"

SourceListScroller::SourceListScroller(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setFixedWidth(16);
    setRange(0, 0);
    setSingleStep(1);
    setPageStep(20);
    setTracking(true);
    setFocusPolicy(Qt::NoFocus);
    target_ = qobject_cast<SourceList*>(parent);
    if (!target_) return;
    connect(this, &QScrollBar::valueChanged, target_, &SourceList::setScrollY);
    // Runs the list's scroller setup only when the list already reports a scroller.
    if (target_->Scroller()) target_->SetupScroller();
}
