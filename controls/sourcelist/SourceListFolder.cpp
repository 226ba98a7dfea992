/*
 * Implements a folder row that owns its child folders and items in display order and keeps its
 * list repainted as its state changes. Visibility, indentation, selection and moves between lists
 * all go through the shared row rules, with the folder passing its own fields by reference.
 * Children appended here stay owned by the folder, so the raw pointers returned to callers stay
 * valid for as long as the folder holds them.
 */
#include "controls/sourcelist/SourceListFolder.h"

#include "app/StringUtils.h"
#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListRowRules.h"

using namespace SourceListRowRules;

SourceListFolder::SourceListFolder(SourceList* list, const QString& text, const QPixmap& icon, const QVariant& tag)
    : DisclosureArrow(std::make_unique<Polygon>()) {
    // With no parent yet the folder counts as visible, so this already refreshes the list, before
    // the text and icon are stored.
    setContainer(list);
    mText = StringUtils::TitleCase(text);
    mIcon = icon;
    mRowtag = tag;
}

SourceListFolder::~SourceListFolder() = default;

void SourceListFolder::setContainer(SourceList* list) {
    moveToList(mContainer, list, visible());
}

void SourceListFolder::setText(const QString& text) {
    mText = text;
    if (visible()) repaint(mContainer);
}

QPixmap SourceListFolder::icon() const {
    // The folder's own icon wins. With no icon and no list, the null pixmap comes back.
    if (!mIcon.isNull() || !mContainer) return mIcon;
    return mContainer->defaultFolderIcon();
}

void SourceListFolder::setIcon(const QPixmap& icon) {
    mIcon = icon;
    if (visible()) repaint(mContainer);
}

void SourceListFolder::setExpanded(bool expanded) {
    mExpanded = expanded;
    repaint(mContainer);
}

bool SourceListFolder::visible() const {
    return visibleUnder(mParent);
}

void SourceListFolder::setParent(SourceListRow* parent) {
    mParent = parent;
    repaint(mContainer);
}

void SourceListFolder::setSelected(bool selected) {
    select(*this, mContainer, mSelected, selected);
}

// A top-level folder sits at level 1, one deeper than a top-level item at 0. A folder inside a
// folder under a title gets 1 + 1 = 2.
int SourceListFolder::indentLevel() const {
    return indentUnder(mParent, 1);
}

// The parent is set before the folder is stored, so the repaint from setParent goes through the
// container given to the child at construction. The child keeps that container.
SourceListFolder* SourceListFolder::AddFolder(std::unique_ptr<SourceListFolder> folder) {
    SourceListFolder* added = folder.get();
    added->setParent(this);
    items.push_back(std::move(folder));
    repaint(mContainer);
    return added;
}

SourceListItem* SourceListFolder::AddItem(const QString& text, const QPixmap& icon, const QVariant& tag) {
    // Items added here get title-cased text, while a later setText keeps the text as given.
    auto item = newItem(mContainer, this, StringUtils::TitleCase(text), icon, tag);
    SourceListItem* added = item.get();
    items.push_back(std::move(item));
    repaint(mContainer);
    return added;
}

int SourceListFolder::ListCount() const {
    return int(items.size());
}

SourceListRow* SourceListFolder::Child(int index) const {
    return rowAt(items, index);
}
