// The scroll bar beside the action list: placement, range, visibility and scrolling into view.
#include "ActionListFixture.h"

using Scroller = ActionListFixture;

TEST_F(Scroller, BoundAndPlacedAtTheRightEdge) {
    EXPECT_EQ(list->Scroller(), scroller);
    EXPECT_EQ(scroller->target(), list);
    EXPECT_EQ(scroller->geometry(), QRect(kWidth - 16, 1, 16, kHeight - 2));
    EXPECT_EQ(scroller->singleStep(), 1);
    EXPECT_EQ(scroller->pageStep(), 20);
    EXPECT_TRUE(scroller->hasTracking());
    EXPECT_EQ(list->focusPolicy(), Qt::StrongFocus);
    list->ensureOpened();  // opened once: the rows are not added again
    EXPECT_EQ(list->ListCount(), 5);
    list->resize(kWidth + 20, kHeight + 40);  // it follows the list like a locked control
    EXPECT_EQ(scroller->geometry(), QRect(kWidth + 4, 1, 16, kHeight + 38));
}

TEST_F(Scroller, RangeAndVisibilityFollowTheRows) {
    // 200 pixels of rows in a 220 pixel list.
    EXPECT_TRUE(scroller->isHidden());
    EXPECT_EQ(scroller->maximum(), 0);
    EXPECT_EQ(list->scrollY(), 0);
    remove->setExpanded(true);  // three more rows: 260
    EXPECT_FALSE(scroller->isHidden());
    EXPECT_EQ(scroller->minimum(), 0);
    EXPECT_EQ(scroller->maximum(), 40);
    scroller->setValue(40);
    EXPECT_EQ(list->scrollY(), 40);
    EXPECT_EQ(remove->rowTop, -20);
    encodings->setExpanded(true);
    EXPECT_EQ(scroller->maximum(), 80);
    EXPECT_EQ(list->scrollY(), 40);
    remove->setExpanded(false);
    encodings->setExpanded(false);
    EXPECT_TRUE(scroller->isHidden());
    EXPECT_EQ(scroller->value(), 0);
    EXPECT_EQ(list->scrollY(), 0);
    EXPECT_EQ(remove->rowTop, 20);
}

TEST_F(Scroller, ContentExactlyAsTallAsTheList) {
    list->resize(kWidth, 200);
    EXPECT_TRUE(scroller->isHidden());
    list->resize(kWidth, 199);
    EXPECT_FALSE(scroller->isHidden());
    EXPECT_EQ(scroller->maximum(), 1);
}

TEST_F(Scroller, SelectingScrollsTheRowIntoView) {
    format->setExpanded(true);  // 240 pixels of rows; format's first item at 120
    list->resize(kWidth, 140);
    ASSERT_EQ(upper->rowTop, 120);
    upper->setSelected(true);  // its bottom at the list's bottom: stays
    EXPECT_EQ(scroller->value(), 0);
    list->resize(kWidth, 139);
    upper->setSelected(false);
    upper->setSelected(true);  // one pixel below: scrolls by one
    EXPECT_EQ(scroller->value(), 1);
    EXPECT_EQ(upper->rowTop, 119);

    scroller->setValue(50);
    ascii->setSelected(true);  // hidden in a collapsed title: rowTop -1 lowers the value by one
    EXPECT_EQ(scroller->value(), 49);
    EXPECT_FALSE(upper->selected());

    remove->setExpanded(true);
    scroller->setValue(30);
    ASSERT_EQ(remove->rowTop, -10);
    leading->setSelected(true);  // in view: stays
    EXPECT_EQ(scroller->value(), 30);
    remove->setSelected(true);  // above the top edge: comes down to it
    EXPECT_EQ(scroller->value(), 20);
    EXPECT_EQ(remove->rowTop, 0);
    EXPECT_FALSE(leading->selected());
}

TEST(ScrollerAlone, ListWithoutScrollerAndScrollerWithoutList) {
    QWidget window;
    SourceList list(&window);
    list.setGeometry(0, 0, 100, 40);
    list.setRowHeight(20);
    SourceListItem* items[5];
    for (int i = 0; i < 5; ++i) items[i] = list.AddItem(QString("item %1").arg(i));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(list.Scroller(), nullptr);
    items[0]->setSelected(true);
    items[4]->setSelected(true);  // out of view: selected, not scrolled
    EXPECT_FALSE(items[0]->selected());
    EXPECT_EQ(list.scrollY(), 0);
    list.SetupScroller();

    SourceListScroller stray(&window);
    EXPECT_EQ(stray.target(), nullptr);
    stray.setRange(0, 10);
    stray.setValue(5);
    EXPECT_EQ(list.scrollY(), 0);
}
