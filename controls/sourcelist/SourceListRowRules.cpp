/*
 * Holds the behavior folders and items share; the rows pass in their own fields by reference.
 * Visibility and indentation walk up the parent chain, recursing through folders and stopping at a
 * title or at the top level. Selection, list moves and repaints go through the owning SourceList,
 * and each step is skipped when the row has no list.
 */
#include "controls/sourcelist/SourceListRowRules.h"

#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListScroller.h"

namespace SourceListRowRules {

bool visibleUnder(const SourceListRow* parent) {
    if (!parent) return true;
    if (auto* title = dynamic_cast<const SourceListTitle*>(parent)) return title->expanded();
    // The walk stops at a title, whose expanded flag decides. A folder must be expanded and itself
    // visible. Any other kind of parent counts as hidden.
    if (auto* folder = dynamic_cast<const SourceListFolder*>(parent)) return folder->expanded() && folder->visible();
    return false;
}

int indentUnder(const SourceListRow* parent, int topLevel) {
    if (!parent) return topLevel;
    // Under a title the level is 1, whatever topLevel is.
    if (dynamic_cast<const SourceListTitle*>(parent)) return 1;
    if (auto* folder = dynamic_cast<const SourceListFolder*>(parent)) return folder->indentLevel() + 1;
    return 0;
}

// Does nothing when the value is unchanged. Scrolling uses rowTop from the last paint. With height
// 200, rowTop 190 and row 20, the bottom is 210, so the value grows by 10. A negative rowTop
// scrolls up by that amount.
void select(SourceListRow& row, SourceList* list, bool& stored, bool value) {
    if (value == stored) return;
    if (value && list) list->DeselectAll();
    stored = value;
    if (value && list) {
        if (SourceListScroller* scroller = list->Scroller()) {
            const qint64 bottom = qint64(row.rowTop) + list->rowHeight();
            if (list->height() < bottom) scroller->setValue(int(scroller->value() + bottom - list->height()));
            if (row.rowTop < 0) scroller->setValue(scroller->value() + row.rowTop);
        }
    }
    // Skipped while the list is refreshing, so a selection made during a refresh does not start
    // another refresh.
    if (list && !list->refreshing) list->Refresh(false);
}

void moveToList(SourceList*& stored, SourceList* list, bool visible) {
    SourceList* old = stored;
    stored = list;
    if (visible && old) old->Refresh(false);
    if (visible && list) list->Refresh(false);
}

void repaint(SourceList* list) {
    if (list) list->Refresh(false);
}

std::unique_ptr<SourceListItem> newItem(SourceList* list, SourceListRow* parent, const QString& text,
                                        const QPixmap& icon, const QVariant& tag) {
    auto item = std::make_unique<SourceListItem>();
    item->setContainer(list);
    if (parent) item->setParent(parent);
    item->setText(text);
    item->setIcon(icon);
    item->setRowTag(tag);
    return item;
}

} // namespace SourceListRowRules
