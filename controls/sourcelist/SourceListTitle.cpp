/*
 * Implements a group header that owns its items and folders in display order. Every change,
 * construction included, asks the list to refresh with true, while folders and items pass false.
 * Text is kept as given, and items added here are not title-cased. Children appended here get the
 * title as parent, which puts them at indent level 1.
 */
#include "controls/sourcelist/SourceListTitle.h"

#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListRowRules.h"

SourceListTitle::SourceListTitle(SourceList* list, const QString& text, bool expandable)
    : mContainer(list), mText(text), mExpandable(expandable) {
    // Does nothing when made without a list.
    repaint();
}

SourceListTitle::~SourceListTitle() = default;

void SourceListTitle::repaint() const {
    if (mContainer) mContainer->Refresh(true);
}

void SourceListTitle::setContainer(SourceList* list) {
    mContainer = list;
    repaint();
}

void SourceListTitle::setText(const QString& text) {
    mText = text;
    repaint();
}

void SourceListTitle::setExpandable(bool expandable) {
    mExpandable = expandable;
    repaint();
}

void SourceListTitle::setExpanded(bool expanded) {
    mExpanded = expanded;
    repaint();
}

SourceListItem* SourceListTitle::AddItem(const QString& text, const QPixmap& icon, const QVariant& tag) {
    auto item = SourceListRowRules::newItem(mContainer, this, text, icon, tag);
    SourceListItem* added = item.get();
    items.push_back(std::move(item));
    repaint();
    return added;
}

SourceListFolder* SourceListTitle::AddFolder(std::unique_ptr<SourceListFolder> folder) {
    SourceListFolder* added = folder.get();
    added->setParent(this);
    items.push_back(std::move(folder));
    repaint();
    return added;
}

int SourceListTitle::ListCount() const {
    return int(items.size());
}

SourceListRow* SourceListTitle::Child(int index) const {
    return rowAt(items, index);
}
