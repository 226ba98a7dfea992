// What the action list draws: read back from grab().
#include "ActionListFixture.h"

namespace {

// Drops the alpha byte, so each expected colour below is written as 0xRRGGBB.
QRgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Makes the list's window active or inactive and waits until it is.
bool setActive(QWidget* window, bool active, std::unique_ptr<QWidget>& other) {
    // When `active` is false, it shows a separate 50 by 50 widget and activates that instead. It
    // succeeds only once that widget is active and the list's window is not.
    if (active) {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // Assigning here destroys any widget left from an earlier call. The new one stays alive in the
    // fixture, so the window stays inactive while the test grabs the list.
    other = std::make_unique<QWidget>();
    other->resize(50, 50);
    other->show();
    other->activateWindow();
    return QTest::qWaitForWindowActive(other.get()) && !window->isActiveWindow();
}

} // namespace

class Paint : public ActionListFixture {
protected:
    std::unique_ptr<QWidget> other;
};

TEST_F(Paint, BackgroundBorderAndDividers) {
    // The same checks run with the window active and then inactive; only the background colour
    // depends on that state.
    for (bool active : {true, false}) {
        ASSERT_TRUE(setActive(window.get(), active, other));
        const QImage img = shot();
        ASSERT_EQ(img.size(), QSize(kWidth, kHeight));
        const QRgb background = active ? 0xE6EDF5 : 0xE8E8E8;
        EXPECT_EQ(at(img, 150, 210), background) << active;
        EXPECT_EQ(at(img, 290, 125), background) << active;
        // These points lie on each of the four one-pixel edges, top, right, bottom and left.
        for (QPoint border : {QPoint(0, 0), QPoint(kWidth - 1, 50), QPoint(100, kHeight - 1), QPoint(0, 200)})
            EXPECT_EQ(at(img, border.x(), border.y()), 0xA5A5A5u) << border.x() << "," << border.y();
        // Dividers: a line across the whole width in the middle of their band.
        for (int x : {1, 150, kWidth - 2}) {
            EXPECT_EQ(at(img, x, 130), 0xA5A5A5u) << x;
            EXPECT_EQ(at(img, x, 170), 0xA5A5A5u) << x;
            // Rows 129 and 131 are background, so each divider is exactly one pixel tall.
            EXPECT_EQ(at(img, x, 129), background) << x;
            EXPECT_EQ(at(img, x, 131), background) << x;
        }
        // The rows after the dividers start at 140 and 180, 10 pixels below the lines at 130 and
        // 170.
        EXPECT_EQ(list->Item(1)->rowTop, 140);
        EXPECT_EQ(list->Item(3)->rowTop, 180);
    }
}

TEST_F(Paint, SelectionBandRampsFromTopToBottomColour) {
    remove->setExpanded(true);
    removeText->setSelected(true);
    // The expected colours below are measured from this row top.
    const int r = removeText->rowTop;
    ASSERT_EQ(r, 60);
    struct Band {
        bool active;
        QRgb line0, line10, line19, line20;
    } bands[] = {
        // line 10 is half way: red (105 + 39) / 2 = 72 when active, (181 + 138) / 2 = 159.5 -> 159 when not
        {true, 0x2755A0, qRgb(72, 116, 182) & 0xFFFFFF, qRgb(42, 88, 162) & 0xFFFFFF, 0x2755A0},
        {false, 0x8A8A8A, qRgb(159, 159, 159) & 0xFFFFFF, qRgb(140, 140, 140) & 0xFFFFFF, 0x8A8A8A},
    };
    for (const auto& b : bands) {
        ASSERT_TRUE(setActive(window.get(), b.active, other));
        const QImage img = shot();
        for (int x : {1, 5, 281}) {  // the scroll bar covers x 282 on
            EXPECT_EQ(at(img, x, r), b.line0) << b.active << " x " << x;
            EXPECT_EQ(at(img, x, r + 10), b.line10) << b.active << " x " << x;
            EXPECT_EQ(at(img, x, r + 19), b.line19) << b.active << " x " << x;
            // The band reaches one line into the next row.
            EXPECT_EQ(at(img, x, r + 20), b.line20) << b.active << " x " << x;
        }
        EXPECT_EQ(at(img, 0, r + 10), 0xA5A5A5u);  // the border stays on top
        // Line r + 21 already shows something other than the band's end colour, so the band stops
        // after one line into the next row.
        EXPECT_NE(at(img, 5, r + 21), b.line20);
    }
}

TEST_F(Paint, IconsTrianglesAndIndentation) {
    remove->setExpanded(true);
    SourceListItem* topLevel = list->InsertItem(1, "top level");
    // Without default icons every row shows the grey placeholder: frame ADADAD, inside DADADA.
    const QImage img = shot();
    struct Row {
        const char* name;
        const SourceListRow* row;
        int iconLeft;
    } rows[] = {
        {"folder, level 1", remove, 24},
        {"item in a folder, level 2", leading, 36},
        {"item at the top level", topLevel, 12},
    };
    for (const auto& r : rows) {
        // Icons are 16 by 16 pixels, starting 2 below the row top. Their left edge moves 12 pixels
        // per nesting level: 12, 24 and 36.
        const int top = r.row->rowTop + 2;
        ASSERT_GE(r.row->rowTop, 0) << r.name;
        ASSERT_LE(r.row->rowTop + 20, kHeight) << r.name;
        EXPECT_EQ(at(img, r.iconLeft, top), 0xADADADu) << r.name;
        EXPECT_EQ(at(img, r.iconLeft + 15, top + 15), 0xADADADu) << r.name;
        EXPECT_EQ(at(img, r.iconLeft + 5, top + 5), 0xDADADAu) << r.name;
        // The pixels just left and right of the frame must differ from it, which pins the icon's
        // left edge and its width.
        EXPECT_NE(at(img, r.iconLeft - 1, top + 5), 0xADADADu) << r.name;
        EXPECT_NE(at(img, r.iconLeft + 16, top + 5), 0xADADADu) << r.name;
    }
    // An expanded folder's triangle points down (X 11..21, T+2..T+10), a collapsed one right.
    EXPECT_EQ(at(img, 16, remove->rowTop + 9), 0x939BA4u);
    EXPECT_EQ(at(img, 13, replace->rowTop + 10), 0x939BA4u);
    // The arrow is a triangle, and its hit test covers the same pixel that is painted.
    EXPECT_EQ(remove->DisclosureArrow->NumberOfPoints(), 3);
    EXPECT_TRUE(remove->DisclosureArrow->IsWithin(16, remove->rowTop + 9));
    EXPECT_TRUE(replace->DisclosureArrow->IsWithin(13, replace->rowTop + 10));
    EXPECT_TRUE(encodings->DisclosureArrow->IsWithin(13, encodings->rowTop + 10));
    EXPECT_EQ(actions->DisclosureArrow, nullptr);  // not expandable: never gets one
}

TEST_F(Paint, TitlesAreDrawnInCapitalsAndKeepTheirText) {
    const QImage capitals = shot();
    actions->setText("Actions");
    EXPECT_EQ(actions->text(), "Actions");
    // Setting the same word with different case leaves the image unchanged, although text()
    // returns exactly what was set. So only the drawing is capitalised, and a different word
    // (next) does change it.
    EXPECT_EQ(shot(), capitals);
    actions->setText("Other");
    EXPECT_NE(shot(), capitals);
}

TEST_F(Paint, UsesTheDefaultIconsWhenTheyAreSet) {
    QPixmap red(8, 8);
    red.fill(Qt::red);
    list->setDefaultFolderIcon(red);  // stored only; the next paint shows it, scaled to 16 by 16
    const QImage img = shot();
    // The point (32, top + 10) lies inside the 16 by 16 icon that the 8 by 8 red picture is scaled
    // up to fill. The next check reads the icon's last column and line, at 24 + 15 and rowTop + 2
    // + 15.
    EXPECT_EQ(at(img, 24 + 8, remove->rowTop + 2 + 8), 0xFF0000u);
    EXPECT_EQ(at(img, 24 + 15, remove->rowTop + 17), 0xFF0000u);
    list->setDefaultFolderIcon(QPixmap());  // a null picture counts as none
    // Once the picture is null again, the grey placeholder's inside comes back.
    EXPECT_EQ(at(shot(), 24 + 8, remove->rowTop + 2 + 8), 0xDADADAu);
}

TEST_F(Paint, CollapsingAFolderTakesItsRowsAway) {
    remove->setExpanded(true);
    leading->setSelected(true);
    // The expected band colour depends on whether the window actually became active.
    ASSERT_EQ(shot().pixel(5, leading->rowTop) & 0xFFFFFF, list->isActiveWindow() ? 0x2755A0u : 0x8A8A8Au);
    remove->setExpanded(false);
    const QImage img = shot();
    // Rows hidden in a collapsed folder report rowTop -1.
    EXPECT_EQ(leading->rowTop, -1);
    EXPECT_EQ(replace->rowTop, 40);  // three rows up
    EXPECT_EQ(list->Item(1)->rowTop, 140);
    // Down the whole height at x 5, only background, border or divider colours remain, so the
    // selected row's band is no longer drawn.
    for (int y = 1; y < kHeight - 1; ++y) {
        const QRgb p = img.pixel(5, y) & 0xFFFFFF;
        EXPECT_TRUE(p == 0xE6EDF5 || p == 0xE8E8E8 || p == 0xA5A5A5) << y;
    }
    EXPECT_TRUE(leading->selected());  // still selected, just not shown
}

TEST(PaintEmpty, BackgroundAndBorderOnly) {
    QWidget window;
    SourceList list(&window);
    list.setGeometry(0, 0, 100, 60);
    list.setRowHeight(20);
    // The list is the scroller's parent, so it deletes the scroller.
    auto* scroller = new SourceListScroller(&list);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage img = list.grab().toImage();
    const QRgb background = list.isActiveWindow() ? 0xE6EDF5 : 0xE8E8E8;
    // ASSERT stops at the first wrong pixel instead of reporting thousands.
    for (int y = 1; y < 59; ++y)
        for (int x = 1; x < 99; ++x) ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, background) << x << "," << y;
    EXPECT_EQ(img.pixel(0, 30) & 0xFFFFFF, 0xA5A5A5u);
    EXPECT_EQ(img.pixel(99, 59) & 0xFFFFFF, 0xA5A5A5u);
    // With no rows the content height is 0, which fits the 60-pixel list, so the scroller stays
    // hidden with an empty range.
    EXPECT_TRUE(scroller->isHidden());
    EXPECT_EQ(scroller->value(), 0);
    EXPECT_EQ(scroller->maximum(), 0);
    EXPECT_EQ(list.contentHeight(), 0);
}
