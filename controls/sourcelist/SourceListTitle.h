#pragma once
// A section heading, drawn in bold capitals. It owns its child folders and items; an expandable
// title has a disclosure triangle that shows or hides them, one that is not always shows them.
// Every change repaints the list with erasing.
#include "controls/sourcelist/Polygon.h"
#include "controls/sourcelist/SourceListRow.h"

#include <QPixmap>
#include <QString>
#include <QVariant>

#include <memory>

class SourceList;
class SourceListFolder;
class SourceListItem;

class SourceListTitle : public SourceListRow {
public:
    // Does not add the title to the list: the list's AddTitle does.
    SourceListTitle(SourceList* list, const QString& text, bool expandable);
    ~SourceListTitle() override;

    SourceList* container() const { return mContainer; }
    void setContainer(SourceList* list);
    QString text() const { return mText; }
    void setText(const QString& text);
    bool expandable() const { return mExpandable; }
    void setExpandable(bool expandable);
    // A title that is not expandable always reads expanded.
    bool expanded() const { return mExpandable ? mExpanded : true; }
    void setExpanded(bool expanded);

    // A new item with the text as given (no case change); returns it, owned by the title.
    SourceListItem* AddItem(const QString& text, const QPixmap& icon = QPixmap(), const QVariant& tag = QVariant());
    // Takes the folder as the last child; its container stays the list it was made with.
    SourceListFolder* AddFolder(std::unique_ptr<SourceListFolder> folder);
    int ListCount() const;
    // The child at index, or nullptr outside 0..ListCount()-1.
    SourceListRow* Child(int index) const;
    // The title's own child array, not a copy.
    SourceListRows& Rows() { return items; }
    const SourceListRows& Rows() const { return items; }

    // The triangle drawn last for the title; none until it is first drawn as expandable.
    std::unique_ptr<Polygon> DisclosureArrow;

private:
    void repaint() const;

    SourceList* mContainer = nullptr;
    QString mText;
    bool mExpandable = false;
    SourceListRows items;
    bool mExpanded = false;
};
