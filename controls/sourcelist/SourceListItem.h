#pragma once
// A leaf row: an action the user picks. Made only by the AddItem and InsertItem operations of
// the list, a title or a folder.
#include "controls/sourcelist/SourceListRow.h"

#include <QPixmap>
#include <QString>
#include <QVariant>

class SourceList;

class SourceListItem : public SourceListRow {
public:
    SourceListItem() = default;

    SourceList* container() const { return mContainer; }
    void setContainer(SourceList* list);
    // The item's own icon, or the list's default item icon.
    QPixmap icon() const;
    void setIcon(const QPixmap& icon);
    SourceListRow* parent() const { return mParent; }
    void setParent(SourceListRow* parent);
    QVariant rowTag() const { return mRowtag; }
    void setRowTag(const QVariant& tag) { mRowtag = tag; }
    QString text() const { return mText; }
    // Stored as given; always repaints the list.
    void setText(const QString& text);
    bool visible() const;
    bool selected() const { return mSelected; }
    void setSelected(bool selected);
    int indentLevel() const;

private:
    SourceList* mContainer = nullptr;
    QPixmap mIcon;
    SourceListRow* mParent = nullptr;
    QVariant mRowtag;
    QString mText;
    bool mSelected = false;
};
