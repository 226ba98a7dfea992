// The action list as the main window fills it, and the dispatcher reached through real clicks.
#include "DispatchFixture.h"

#include "controls/sourcelist/SourceList.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wInsert.h"
#include "support/ListClicks.h"
#include "support/Recorders.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

namespace {

// Opens the fixture's window and waits until it is exposed, so that ListClicks presses land on a
// laid-out list; list is set only after that wait succeeds.
class DispatchList : public DispatchFixture {
protected:
    void SetUp() override {
        DispatchFixture::SetUp();
        // A failed ASSERT here returns from SetUp, and gtest then skips the test body.
        ASSERT_NE(w->qList, nullptr);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        list = w->qList;
    }

    // dynamic_cast gives nullptr when the row at index is of another kind, so a wrong index or
    // kind shows up as a null row.
    template <class Row>
    Row* row(SourceListRows& rows, int index) {
        return dynamic_cast<Row*>(rows.at(index).get());
    }
    // Same for the list's top-level entries, reached through Item rather than a Rows collection.
    SourceListTitle* title(int index) { return dynamic_cast<SourceListTitle*>(list->Item(index)); }

    // One press and release on the row's place in the list, so selection reaches the window
    // through the list's own signals.
    void click(const SourceListRow* r) { ListClicks::click(list, r); }
    // As the mouse delivers it: press, release, double-click event, release.
    void doubleClickRow(const SourceListRow* r) { ListClicks::doubleClick(list, r); }

    SourceList* list = nullptr;
};

// At open the list holds six top-level entries, each title followed by a divider, and no encoding
// has been picked yet.
TEST_F(DispatchList, OpensWithItsTitlesFoldersAndItemsInOrder) {
    EXPECT_TRUE(w->pEncoding.isEmpty());
    EXPECT_EQ(w->sttEncoding->text(), QStringLiteral("Encoding: System Default"));

    ASSERT_EQ(list->ListCount(), 6);
    // A nullptr marks the places where a divider is expected instead of a title.
    const char* titles[] = {"ACTIONS", nullptr, "ENCODINGS", nullptr, "GRID", nullptr};
    for (int i = 0; i < 6; ++i) {
        if (titles[i]) {
            ASSERT_NE(title(i), nullptr) << i;
            EXPECT_EQ(title(i)->text(), QLatin1String(titles[i]));
            // Only ACTIONS is fixed open; ENCODINGS (2) and GRID (4) can be expanded but start
            // collapsed.
            EXPECT_EQ(title(i)->expandable(), i != 0);
            EXPECT_EQ(title(i)->expanded(), i == 0);
        } else {
            EXPECT_NE(dynamic_cast<SourceListDivider*>(list->Item(i)), nullptr) << i;
        }
    }

    struct FolderCase {
        const char* name;
        int items;
        const char* first;
        const char* last;
    };
    // Only each folder's count, first item and last item are checked. The list shows texts in
    // title case, unlike the starters' texts in the fixture.
    const FolderCase folders[] = {
        {"Remove", 12, "Remove Leading Spaces", "Remove Control Characters"},
        {"Replace", 2, "Replace Text", "Reverse Text"},
        {"Find", 7, "Find Contains", "Count Occurences"},
        {"Insert", 6, "Insert At The Beginning Of The Column", "Insert Both Sides Padding, Align Centre"},
        {"Format", 8, "Format As Upper Case", "Validate Email Addresses"},
    };
    SourceListRows& actions = title(0)->Rows();
    ASSERT_EQ(actions.size(), std::size(folders));
    int taskItems = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto* f = row<SourceListFolder>(actions, static_cast<int>(i));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->text(), QLatin1String(folders[i].name));
        EXPECT_FALSE(f->expanded());
        ASSERT_EQ(f->ListCount(), folders[i].items) << folders[i].name;
        EXPECT_EQ(row<SourceListItem>(f->Rows(), 0)->text(), QLatin1String(folders[i].first));
        EXPECT_EQ(row<SourceListItem>(f->Rows(), f->ListCount() - 1)->text(), QLatin1String(folders[i].last));
        taskItems += f->ListCount();
    }
    // 12 + 2 + 7 + 6 + 8 = 35 task items, the same number of rows as the dispatch table in
    // DispatchTest.
    EXPECT_EQ(taskItems, 35);

    // Encoding and grid items keep their text letter for letter.
    QStringList options;
    // Titles 2 and 4 are ENCODINGS and GRID: seven encodings, then two grid items.
    for (int t : {2, 4})
        for (auto& r : title(t)->Rows()) options << dynamic_cast<SourceListItem*>(r.get())->text();
    EXPECT_EQ(options, (QStringList{"ASCII", "ISOLatin1", "MacRoman", "MacCentralEurRoman", "UTF8", "UTF16",
                                    "WindowsANSI", "Activate the Horizontal Scrollbar", "Fit Columns to Grid Width"}));
}

// A double click on a folder only toggles it. A single click on an item writes its scope. A double
// click starts the task once, and its trailing selection writes the scope again.
TEST_F(DispatchList, ADoubleClickExplainsStartsOnceAndExplainsAgain) {
    auto* format = row<SourceListFolder>(title(0)->Rows(), 4);
    doubleClickRow(format);
    ASSERT_TRUE(format->expanded());
    doubleClickRow(format);
    EXPECT_FALSE(format->expanded());
    doubleClickRow(format);
    ASSERT_TRUE(format->expanded());
    EXPECT_TRUE(started.isEmpty());

    // Index 1 of Format is the lower-case item; its list text is title-cased, but it still reaches
    // the starter registered as "Format as lower case".
    auto* lower = row<SourceListItem>(format->Rows(), 1);
    ASSERT_EQ(lower->text(), QStringLiteral("Format As Lower Case"));
    click(lower);
    EXPECT_EQ(w->sttInfo->text(), QStringLiteral("Selected Rows Only\nSelected Column / All Columns"));
    EXPECT_TRUE(started.isEmpty());

    // Cleared so that the scope seen next can only come from the double click.
    w->sttInfo->clear();
    doubleClickRow(lower);
    EXPECT_EQ(started, QStringList{QStringLiteral("Format as lower case")});
    EXPECT_EQ(w->sttInfo->text(), QStringLiteral("Selected Rows Only\nSelected Column / All Columns"));

    // The arrow key moves to the next item: a selection, nothing starts.
    QTest::keyClick(list, Qt::Key_Down);
    // The Down key selects index 2 of the same folder, and started stays at the one entry from the
    // double click.
    EXPECT_EQ(list->selectedRow(), format->Rows().at(2).get());
    EXPECT_EQ(started.size(), 1);
}

// Find Contains is item 0 of the Find folder (index 2). The fixture's current column 1 lets it
// open its dialog with hand-over number 2.
TEST_F(DispatchList, ADialogItemOpensItsDialogOnceThroughTheList) {
    auto* find = row<SourceListFolder>(title(0)->Rows(), 2);
    find->setExpanded(true);
    auto* contains = row<SourceListItem>(find->Rows(), 0);
    // Row 1 is selected first so the test can see that this task clears the grid selection.
    w->lstGrid->SetSelected(1, true);
    doubleClickRow(contains);
    ASSERT_NE(wFind::Existing(), nullptr);
    EXPECT_TRUE(wFind::Existing()->isVisible());
    EXPECT_EQ(mCodeBaseGlv::GETpFindNumber(), 2);
    EXPECT_FALSE(w->lstGrid->Selected(1));
    EXPECT_EQ(w->sttInfo->text(), QStringLiteral("All Rows Only\nSelected Column / All Columns"));
}

// With no column chosen, both a selected-column find item and an insert item give one information
// message and open no dialog. A heading press on column 2 then chooses that column and lets the
// insert dialog open.
TEST_F(DispatchList, ASingleColumnItemAsksForAHeadingPressBeforeItsDialog) {
    RecordMessages messages;
    w->pCurrentColumn = 0;
    // The heading is turned on and the grid laid out, so that its sections have positions for the
    // presses below.
    w->lstGrid->SetHasHeading(true);
    w->lstGrid->UpdateNow();
    QCoreApplication::processEvents();
    const QString ask = QStringLiteral("Please Click a Column Heading to Choose a Column ...");
    auto* find = row<SourceListFolder>(title(0)->Rows(), 2);
    auto* insert = row<SourceListFolder>(title(0)->Rows(), 3);
    find->setExpanded(true);
    insert->setExpanded(true);
    auto* contains = row<SourceListItem>(find->Rows(), 0);
    auto* atStart = row<SourceListItem>(insert->Rows(), 0);

    // The selected-column scope, and the insert item that always acts on one column.
    for (SourceListItem* item : {contains, atStart}) {
        messages.clear();
        doubleClickRow(item);
        ASSERT_EQ(messages.all().size(), 1u) << item->text().toStdString();
        EXPECT_EQ(messages.all()[0].kind, "information");
        EXPECT_EQ(messages.all()[0].text, ask);
        EXPECT_EQ(wFind::Existing(), nullptr);
        EXPECT_EQ(wInsert::Existing(), nullptr);
    }
    // Row numbers are no column to act on.
    QHeaderView* heading = w->lstGrid->horizontalHeader();
    // Clicks the middle of the given heading section inside the header's viewport.
    auto pressHeading = [&](int column) {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2,
                                 heading->height() / 2));
    };
    pressHeading(0);
    messages.clear();
    doubleClickRow(atStart);
    // After pressing heading 0 the same message still comes, and the insert dialog stays closed.
    EXPECT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(wInsert::Existing(), nullptr);

    pressHeading(2);
    EXPECT_EQ(w->pCurrentColumn, 2);
    EXPECT_EQ(w->lstGrid->ChosenColumn(), 2);
    messages.clear();
    doubleClickRow(atStart);
    EXPECT_TRUE(messages.all().empty());
    ASSERT_NE(wInsert::Existing(), nullptr);
    EXPECT_TRUE(wInsert::Existing()->isVisible());
}

// Rows().at(6) is WindowsANSI, the seventh encoding. A single click sets pEncoding to CP1252 and
// shows the item text, not that byte name.
TEST_F(DispatchList, AnEncodingItemActsOnASingleClick) {
    SourceListTitle* encodings = title(2);
    encodings->setExpanded(true);
    click(encodings->Rows().at(6).get());
    EXPECT_EQ(w->pEncoding, QByteArray("CP1252"));
    EXPECT_EQ(w->sttEncoding->text(), QStringLiteral("WindowsANSI"));
}

} // namespace
