#pragma once
// A folder row: holds child folders and items, starts collapsed, can be selected. Its text is
// stored in title case when it is made; text assigned later is kept as given.
#include "controls/sourcelist/Polygon.h"
#include "controls/sourcelist/SourceListRow.h"

#include <QPixmap>
#include <QString>
#include <QVariant>

#include <memory>

class SourceList;
class SourceListItem;

class SourceListFolder : public SourceListRow {
public:
    // Does not add the folder anywhere: the list's, a title's or a folder's AddFolder does.
    SourceListFolder(SourceList* list, const QString& text, const QPixmap& icon = QPixmap(),
                     const QVariant& tag = QVariant());
    ~SourceListFolder() override;

    SourceList* container() const { return mContainer; }
    void setContainer(SourceList* list);
    QString text() const { return mText; }
    void setText(const QString& text);
    // The folder's own icon, or the list's default folder icon.
    QPixmap icon() const;
    void setIcon(const QPixmap& icon);
    QVariant rowTag() const { return mRowtag; }
    void setRowTag(const QVariant& tag) { mRowtag = tag; }
    bool expanded() const { return mExpanded; }
    // Repaints even when the value does not change.
    void setExpanded(bool expanded);
    // Shown when every title and folder above it is expanded.
    bool visible() const;
    SourceListRow* parent() const { return mParent; }
    void setParent(SourceListRow* parent);
    bool selected() const { return mSelected; }
    // Selecting clears every other selection of the list and scrolls the row into view.
    void setSelected(bool selected);
    int indentLevel() const;

    // Takes the folder as the last child and makes this folder its parent.
    SourceListFolder* AddFolder(std::unique_ptr<SourceListFolder> folder);
    // A new item with the text in title case; returns it, owned by this folder.
    SourceListItem* AddItem(const QString& text, const QPixmap& icon = QPixmap(), const QVariant& tag = QVariant());
    int ListCount() const;
    SourceListRow* Child(int index) const;
    SourceListRows& Rows() { return items; }
    const SourceListRows& Rows() const { return items; }

    // The triangle drawn last for the folder; an empty polygon until then.
    std::unique_ptr<Polygon> DisclosureArrow;

private:
    SourceList* mContainer = nullptr;
    SourceListRows items;
    QString mText;
    QPixmap mIcon;
    QVariant mRowtag;
    bool mExpanded = false;
    SourceListRow* mParent = nullptr;
    bool mSelected = false;
};
