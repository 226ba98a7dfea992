// The action list's rows and properties, without a window.
#include "controls/sourcelist/SourceList.h"
#include "support/PrintQString.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts every Refresh call and the ones that ask to erase the background, then forwards to
// SourceList so the base repaint and layout still run. Tests read the counts before and after a
// call to see whether that call asked for a repaint.
class CountingList : public SourceList {
public:
    void Refresh(bool eraseBackground) override {
        ++refreshes;
        if (eraseBackground) ++erasing;
        SourceList::Refresh(eraseBackground);
    }
    int refreshes = 0;
    int erasing = 0;
};

// Reduces a row to one string so rows can be compared as lists. Dividers become "-" and any other
// row kind becomes "?".
QString textOf(const SourceListRow* row) {
    if (auto* t = dynamic_cast<const SourceListTitle*>(row)) return t->text();
    if (auto* f = dynamic_cast<const SourceListFolder*>(row)) return f->text();
    if (auto* i = dynamic_cast<const SourceListItem*>(row)) return i->text();
    if (dynamic_cast<const SourceListDivider*>(row)) return "-";
    return "?";
}

// Walks only the top-level rows, 0 to ListCount()-1. Children of titles and folders never appear
// here.
std::vector<QString> topLevel(const SourceList& list) {
    std::vector<QString> out;
    for (int i = 0; i < list.ListCount(); ++i) out.push_back(textOf(list.Item(i)));
    return out;
}

} // namespace

// Out-of-range reads return nullptr. Removing from an empty list must do nothing. With no window
// there is no scroller.
TEST(SourceListModel, EmptyList) {
    SourceList list;
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.Item(-1), nullptr);
    list.RemoveRow(0);
    list.RemoveAllRows();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.contentHeight(), 0);
    EXPECT_EQ(list.selectedRow(), nullptr);
    EXPECT_EQ(list.Scroller(), nullptr);
}

// A negative index inserts at the front and an index at or past the count appends. With a, b, c:
// -3 gives new, a, b, c; 99 gives a, b, c, new; 2 puts new before c.
TEST(SourceListModel, InsertionRule) {
    struct Case {
        int index;
        std::vector<QString> expected;
    } cases[] = {
        {-3, {"new", "a", "b", "c"}}, {3, {"a", "b", "c", "new"}}, {2, {"a", "b", "new", "c"}},
        {0, {"new", "a", "b", "c"}},  {99, {"a", "b", "c", "new"}},
    };
    for (const auto& c : cases) {
        SourceList titles, folders;
        for (const char* t : {"a", "b", "c"}) {
            titles.AddTitle(std::make_unique<SourceListTitle>(&titles, t, false));
            folders.AddFolder(std::make_unique<SourceListFolder>(&folders, t));
        }
        titles.InsertTitle(c.index, std::make_unique<SourceListTitle>(&titles, "new", false));
        auto expectedFolders = c.expected;
        // Folder texts are title-cased when built, so each expected one-word text gets its first
        // letter raised: "new" becomes "New".
        for (auto& t : expectedFolders) t = t.at(0).toUpper() + t.mid(1);
        folders.InsertFolder(c.index, std::make_unique<SourceListFolder>(&folders, "new"));
        EXPECT_EQ(topLevel(titles), c.expected) << c.index;
        EXPECT_EQ(topLevel(folders), expectedFolders) << c.index;
    }
    // On an empty list, index 5 appends "x", then -1 puts "y" in front of it.
    SourceList empty;
    empty.InsertTitle(5, std::make_unique<SourceListTitle>(&empty, "x", false));
    empty.InsertTitle(-1, std::make_unique<SourceListTitle>(&empty, "y", false));
    EXPECT_EQ(topLevel(empty), (std::vector<QString>{"y", "x"}));
}

// Only an append title-cases. After two dividers, inserting at ListCount() (2) stores "Remove
// Text". The inserts at 0 and -4 keep their text as given and go to the front. AddItem appends, so
// it title-cases too.
TEST(SourceListModel, InsertItemTitleCasesOnlyWhenItAppends) {
    SourceList list;
    list.AddDivider();
    list.AddDivider();
    list.InsertItem(list.ListCount(), "remove text");
    list.InsertItem(0, "remove text");
    list.InsertItem(-4, "x-ray");
    list.AddItem("format as UPPER CASE");
    EXPECT_EQ(topLevel(list), (std::vector<QString>{"x-ray", "remove text", "-", "-", "Remove Text",
                                                     "Format As Upper Case"}));
    // Index 1 holds the item inserted at 0, after "x-ray" went in front of it. A top-level item
    // belongs to the list, has no parent and no indent, and is always visible.
    auto* item = static_cast<SourceListItem*>(list.Item(1));
    EXPECT_EQ(item->container(), &list);
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_EQ(item->indentLevel(), 0);
    EXPECT_TRUE(item->visible());
}

// Indexes 3 and -1 are out of range and leave the list unchanged. Index 2 removes the last row.
TEST(SourceListModel, RemoveRow) {
    struct Case {
        int index;
        std::vector<QString> expected;
    } cases[] = {{2, {"a", "b"}}, {3, {"a", "b", "c"}}, {-1, {"a", "b", "c"}}, {0, {"b", "c"}}};
    for (const auto& c : cases) {
        SourceList list;
        for (const char* t : {"a", "b", "c"}) list.AddTitle(std::make_unique<SourceListTitle>(&list, t, false));
        list.RemoveRow(c.index);
        EXPECT_EQ(topLevel(list), c.expected) << c.index;
    }
    SourceList one;
    one.AddDivider();
    one.RemoveRow(0);
    EXPECT_EQ(one.ListCount(), 0);
}

// Removing the title at 0 also drops its selected child, and the list must not keep pointing at
// it.
TEST(SourceListModel, RemovedRowsAreForgotten) {
    SourceList list;
    auto* title = list.AddTitle(std::make_unique<SourceListTitle>(&list, "t", false));
    auto* item = title->AddItem("gone");
    item->setSelected(true);
    list.Refresh(false);  // a layout pass records the selected row
    ASSERT_EQ(list.selectedRow(), item);
    list.RemoveRow(0);
    EXPECT_EQ(list.selectedRow(), nullptr);

    auto* folder = list.AddFolder(std::make_unique<SourceListFolder>(&list, "f"));
    folder->setSelected(true);
    list.Refresh(false);
    ASSERT_EQ(list.selectedRow(), folder);
    list.RemoveAllRows();
    EXPECT_EQ(list.selectedRow(), nullptr);
}

// Each setter must cause exactly one Refresh, whether or not the value is new to the list.
TEST(SourceListModel, Properties) {
    CountingList list;
    struct Setter {
        const char* name;
        void (*set)(SourceList&);
    } setters[] = {
        {"rowHeight", [](SourceList& l) { l.setRowHeight(20); }},
        {"indentAmount", [](SourceList& l) { l.setIndentAmount(12); }},
        {"margin", [](SourceList& l) { l.setMargin(10); }},
        {"textSize", [](SourceList& l) { l.setTextSize(11); }},
        {"font", [](SourceList& l) { l.setFontName("SmallSystem"); }},
        {"scrollY", [](SourceList& l) { l.setScrollY(3); }},
    };
    for (const auto& s : setters) {
        const int before = list.refreshes;
        s.set(list);
        EXPECT_EQ(list.refreshes, before + 1) << s.name;
    }
    EXPECT_EQ(list.fontName(), "SmallSystem");
    // An empty font name falls back to "System".
    list.setFontName("");
    EXPECT_EQ(list.fontName(), "System");

    // Changing either default icon stores the pixmap but never repaints.
    const int before = list.refreshes;
    QPixmap red(4, 4);
    red.fill(Qt::red);
    list.setDefaultItemIcon(red);
    list.setDefaultFolderIcon(red);
    EXPECT_EQ(list.refreshes, before);
    EXPECT_EQ(list.defaultItemIcon().cacheKey(), red.cacheKey());

    // The double-click time is in sixtieths of a second, taken from the platform interval in
    // milliseconds; 500 ms gives 30. Setting a different value leaves the reading unchanged.
    const int ticks = QGuiApplication::styleHints()->mouseDoubleClickInterval() * 60 / 1000;
    EXPECT_EQ(list.doubleClickTime(), ticks);
    list.setDoubleClickTime(ticks + 50);
    EXPECT_EQ(list.doubleClickTime(), ticks);
}

// The placeholder size follows the row height. 20 gives 16, 5 gives 1 and 4 gives a null pixmap,
// which fits a side of rowHeight minus 4. The border and centre pixels are checked for two
// different colours.
TEST(SourceListModel, PlaceholderIcons) {
    SourceList list;
    list.setRowHeight(20);
    const QPixmap a = list.defaultItemIcon(), b = list.defaultItemIcon();
    EXPECT_EQ(a.size(), QSize(16, 16));
    EXPECT_NE(a.cacheKey(), b.cacheKey());  // made afresh on every read
    const QImage img = a.toImage();
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xADADADu);
    EXPECT_EQ(img.pixel(15, 15) & 0xFFFFFF, 0xADADADu);
    EXPECT_EQ(img.pixel(8, 8) & 0xFFFFFF, 0xDADADAu);
    EXPECT_EQ(list.defaultFolderIcon().size(), QSize(16, 16));
    list.setRowHeight(4);
    EXPECT_TRUE(list.defaultItemIcon().isNull());
    list.setRowHeight(5);
    EXPECT_EQ(list.defaultFolderIcon().size(), QSize(1, 1));
}

TEST(SourceListModel, TitleExpansionRules) {
    CountingList list;
    const int before = list.refreshes;
    auto title = std::make_unique<SourceListTitle>(&list, "Encodings", true);
    // Building a title with its list as container repaints once with erasing but does not add the
    // title. The caller must still add it.
    EXPECT_EQ(list.erasing, 1);  // constructing repaints with erasing but adds nothing
    EXPECT_EQ(list.refreshes, before + 1);
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_FALSE(title->expanded());

    // A fixed title always reports expanded. setExpanded(false) is still stored, so making the
    // title expandable then shows it collapsed.
    SourceListTitle fixed(&list, "Actions", false);
    EXPECT_TRUE(fixed.expanded());
    fixed.setExpanded(false);
    EXPECT_TRUE(fixed.expanded());
    fixed.setExpandable(true);
    EXPECT_FALSE(fixed.expanded());

    const int erasing = list.erasing;
    // setText repaints with erasing even when the text is the same.
    fixed.setText(fixed.text());  // an unchanged value still repaints
    EXPECT_EQ(list.erasing, erasing + 1);
    EXPECT_EQ(fixed.text(), "Actions");
}

TEST(SourceListModel, TitleChildren) {
    SourceList list;
    auto* title = list.AddTitle(std::make_unique<SourceListTitle>(&list, "ENCODINGS", true));
    EXPECT_EQ(title->ListCount(), 0);
    EXPECT_EQ(title->Child(0), nullptr);
    // Rows() hands out the same container every time, so a reference taken early stays valid as
    // children are added.
    SourceListRows& rows = title->Rows();
    auto* latin = title->AddItem("ISOLatin1");
    auto* utf = title->AddItem("UTF8");
    EXPECT_EQ(&title->Rows(), &rows);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(title->Child(1), utf);
    EXPECT_EQ(title->Child(-1), nullptr);
    EXPECT_EQ(title->Child(2), nullptr);
    // Items added to a title keep their text as given, unlike items added to folders or the list.
    EXPECT_EQ(latin->text(), "ISOLatin1");  // a title keeps its items' text as given
    EXPECT_EQ(latin->parent(), title);
    EXPECT_EQ(latin->container(), &list);
    EXPECT_EQ(latin->indentLevel(), 1);
    EXPECT_FALSE(latin->visible());  // the title starts collapsed
    title->setExpanded(true);
    EXPECT_TRUE(latin->visible());

    SourceList other;
    // A folder keeps the container it was built with, even when it is added under a title of
    // another list.
    auto* folder = title->AddFolder(std::make_unique<SourceListFolder>(&other, "f"));
    EXPECT_EQ(folder->parent(), title);
    EXPECT_EQ(folder->container(), &other);
    EXPECT_EQ(folder->indentLevel(), 1);
}

TEST(SourceListModel, FoldersAndItemsInTheTree) {
    SourceList list;
    auto* folder = list.AddFolder(std::make_unique<SourceListFolder>(&list, "top"));
    EXPECT_EQ(folder->ListCount(), 0);
    EXPECT_EQ(folder->Child(0), nullptr);
    EXPECT_FALSE(folder->expanded());
    EXPECT_FALSE(folder->selected());
    EXPECT_EQ(folder->rowTop, 0);
    // A folder that was never drawn has an empty arrow shape, so no point falls inside it.
    const SourceListFolder fresh(&list, "never shown");
    EXPECT_EQ(fresh.DisclosureArrow->NumberOfPoints(), 0);
    EXPECT_FALSE(fresh.DisclosureArrow->IsWithin(0, 0));

    auto* title = list.AddTitle(std::make_unique<SourceListTitle>(&list, "t", false));
    auto* underTitle = title->AddFolder(std::make_unique<SourceListFolder>(&list, "a"));
    auto* nested = underTitle->AddFolder(std::make_unique<SourceListFolder>(&list, "b"));
    auto* deep = nested->AddItem("deep");
    auto* titleItem = title->AddItem("plain");
    // Indents: a top-level folder is 1 and a top-level item 0. A child of a title sits at 1, a
    // folder inside a folder adds one (2), and an item in that level-2 folder is at 3.
    struct Case {
        const char* name;
        const SourceListRow* row;
        int indent;
    } cases[] = {{"top folder", folder, 1}, {"folder under title", underTitle, 1},
                 {"folder in folder", nested, 2}, {"item in level 2", deep, 3},
                 {"item under title", titleItem, 1}};
    // Tries the folder cast, then the item cast. The value stays -1 if the row is neither.
    for (const auto& c : cases) {
        int indent = -1;
        if (auto* f = dynamic_cast<const SourceListFolder*>(c.row)) indent = f->indentLevel();
        if (auto* i = dynamic_cast<const SourceListItem*>(c.row)) indent = i->indentLevel();
        EXPECT_EQ(indent, c.indent) << c.name;
    }
    EXPECT_EQ(underTitle->Child(0), nested);
    EXPECT_EQ(nested->Child(0), deep);

    // Visible only when every folder above is expanded; a fixed title counts as expanded.
    EXPECT_TRUE(folder->visible());
    EXPECT_TRUE(titleItem->visible());
    EXPECT_FALSE(deep->visible());
    nested->setExpanded(true);
    EXPECT_FALSE(deep->visible());  // its grandparent is still collapsed
    underTitle->setExpanded(true);
    EXPECT_TRUE(deep->visible());
}

// Title case raises the first letter of each space-separated word and lowers the rest. So "utf-8"
// becomes "Utf-8", "x2" becomes "X2" and "cell's" becomes "Cell's". It applies when a folder is
// built and when items are added to a folder or the list.
TEST(SourceListModel, TitleCaseForFoldersAndTheirItems) {
    SourceList list;
    struct Case {
        QString in, out;
    } cases[] = {
        {"Format as UPPER CASE", "Format As Upper Case"},
        {"insert text at END of cell's", "Insert Text At End Of Cell's"},
        {"convert to utf-8 and x2", "Convert To Utf-8 And X2"},
    };
    for (const auto& c : cases) {
        SourceListFolder folder(&list, c.in);
        EXPECT_EQ(folder.text(), c.out);
        EXPECT_EQ(folder.AddItem(c.in)->text(), c.out);
        EXPECT_EQ(list.AddItem(c.in)->text(), c.out);
        // Later setText calls on folders and items store the text unchanged.
        folder.setText(c.in);  // later texts are kept as given
        EXPECT_EQ(folder.text(), c.in);
        // The static_cast relies on the first child being the item added just above.
        auto* item = static_cast<SourceListItem*>(folder.Child(0));
        item->setText(c.in);
        EXPECT_EQ(item->text(), c.in);
    }
}

TEST(SourceListModel, RepaintsOnlyWhereAChangeCanShow) {
    CountingList list;
    auto* outer = list.AddFolder(std::make_unique<SourceListFolder>(&list, "outer"));
    auto* inner = outer->AddFolder(std::make_unique<SourceListFolder>(&list, "inner"));
    auto* item = inner->AddItem("x");

    int before = list.refreshes;
    // A folder inside a collapsed folder cannot be seen, so changing its text or icon skips the
    // repaint.
    inner->setText("hidden");  // inside a collapsed folder
    inner->setIcon(QPixmap());
    EXPECT_EQ(list.refreshes, before);
    // An item repaints on setText even though its folders are collapsed.
    item->setText("y");  // an item repaints whatever
    EXPECT_EQ(list.refreshes, before + 1);

    before = list.refreshes;
    // setExpanded repaints even when the state does not change.
    outer->setExpanded(outer->expanded());  // unchanged, still repaints
    EXPECT_EQ(list.refreshes, before + 1);

    item->setSelected(true);
    before = list.refreshes;
    // setSelected with the value the row already holds does nothing, not even a repaint.
    // Afterwards the refreshing flag must be clear again.
    item->setSelected(true);  // no change: nothing at all
    EXPECT_EQ(list.refreshes, before);
    EXPECT_FALSE(list.refreshing);
}

TEST(SourceListModel, SelectingOneClearsEveryOther) {
    SourceList list;
    auto* title = list.AddTitle(std::make_unique<SourceListTitle>(&list, "t", true));
    auto* folder = title->AddFolder(std::make_unique<SourceListFolder>(&list, "f"));
    auto* sub = folder->AddFolder(std::make_unique<SourceListFolder>(&list, "g"));
    auto* deep = sub->AddItem("deep");
    auto* top = list.AddItem("top");
    // Clearing a row that is not selected leaves the selection elsewhere alone.
    deep->setSelected(true);
    sub->setSelected(false);
    EXPECT_TRUE(deep->selected());
    // Selecting any row clears the selection throughout the tree: across nesting levels, under a
    // title and at the top level.
    folder->setSelected(true);
    EXPECT_FALSE(deep->selected());
    EXPECT_TRUE(folder->selected());
    top->setSelected(true);
    EXPECT_FALSE(folder->selected());
    EXPECT_TRUE(top->selected());
    deep->setSelected(true);
    // DeselectAll clears every row, nested ones included, and leaves the refreshing flag clear.
    list.DeselectAll();
    for (SourceListRow* r : std::initializer_list<SourceListRow*>{folder, sub}) {
        EXPECT_FALSE(static_cast<SourceListFolder*>(r)->selected());
    }
    EXPECT_FALSE(deep->selected());
    EXPECT_FALSE(top->selected());
    EXPECT_FALSE(list.refreshing);
}
