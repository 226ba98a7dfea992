/*
 * Implements the leaf row. Each setter stores its value and asks the list to repaint, and
 * visibility, indentation, selection and moves between lists go to the shared row rules. An item
 * with no parent sits at indent level 0 and counts as visible.
 */
#include "controls/sourcelist/SourceListItem.h"

#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListRowRules.h"

using namespace SourceListRowRules;

void SourceListItem::setContainer(SourceList* list) {
    moveToList(mContainer, list, visible());
}

QPixmap SourceListItem::icon() const {
    if (!mIcon.isNull() || !mContainer) return mIcon;
    return mContainer->defaultItemIcon();
}

void SourceListItem::setIcon(const QPixmap& icon) {
    mIcon = icon;
    if (visible()) repaint(mContainer);
}

void SourceListItem::setParent(SourceListRow* parent) {
    mParent = parent;
    repaint(mContainer);
}

void SourceListItem::setText(const QString& text) {
    mText = text;
    repaint(mContainer);
}

bool SourceListItem::visible() const {
    return visibleUnder(mParent);
}

void SourceListItem::setSelected(bool selected) {
    select(*this, mContainer, mSelected, selected);
}

int SourceListItem::indentLevel() const {
    return indentUnder(mParent, 0);
}
