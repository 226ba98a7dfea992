#pragma once
// The rules folders and items share: visibility and indentation from the parent chain,
// selection with scrolling into view, and moving a row to another list.
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <memory>

class SourceList;
class SourceListItem;
class SourceListRow;

namespace SourceListRowRules {

// Shown when every title and folder above the row is expanded.
bool visibleUnder(const SourceListRow* parent);
// Indent level of a row under parent; topLevel is the level without a parent.
int indentUnder(const SourceListRow* parent, int topLevel);
// Stores a changed selection; selecting clears the list's other selections first and scrolls
// the row into view.
void select(SourceListRow& row, SourceList* list, bool& stored, bool value);
// Stores the new list, repainting the old and the new one where the row shows.
void moveToList(SourceList*& stored, SourceList* list, bool visible);
void repaint(SourceList* list);
// A new item set up through its setters: list first, since the others repaint through it.
std::unique_ptr<SourceListItem> newItem(SourceList* list, SourceListRow* parent, const QString& text,
                                        const QPixmap& icon, const QVariant& tag);

} // namespace SourceListRowRules
