// Where a window opens from what the cache holds, and what it stores when it closes.
#include "app/Vellumax.h"
#include "app/WindowPlacement.h"
#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

// QRect lives in the global namespace, so gtest finds this overload and prints failed comparisons
// as "x,y wxh" instead of raw bytes.
static void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

TEST(ServicesWindowPlacement, PlaceFromStoredValues) {
    // Free areas: a screen with a 30 px panel at its foot, and a lower screen to its right.
    const std::vector<QRect> areas = {QRect(0, 0, 1280, 770), QRect(1280, 0, 1024, 768)};
    // A title bar of 20 and borders of 1 and 5: the frame is 2 wider and 25 taller than the window.
    const QMargins frame(1, 20, 1, 5);
    // The size the window was built with, used when the cache holds no row for it.
    const QSize design(461, 550);
    struct Case {
        const char* what;
        bool stored;
        int height, width, left, top;
        QRect expected;  // the frame's top-left, the window's size
        // The default minimum; one case raises it above the area's height.
        QSize minimum = {200, 100};
    };
    // Worked examples with the frame 2 wider and 25 taller: at left 2200 a 700-wide window has a
    // 702-wide frame, and the second area ends at 2304, so it moves to 2304 - 702 = 1602; at top
    // 700 a 300-tall window has a 325-tall frame, lifted to 770 - 325 = 445; across both screens
    // the frame covers 180 px of the first and 522 of the second, so it goes onto the second at
    // 1280.
    const Case cases[] = {
        {"stored row", true, 500, 700, 50, 60, QRect(50, 60, 700, 500)},
        {"no row: the design size, not another window's", false, 500, 700, 50, 60, QRect(50, 60, 461, 550)},
        {"reset row: the minimum size", true, 0, 0, 100, 140, QRect(100, 140, 200, 100)},
        {"on the second screen", true, 500, 700, 1500, 100, QRect(1500, 100, 700, 500)},
        {"frame touching the area's edges", true, 745, 1278, 0, 0, QRect(0, 0, 1278, 745)},
        {"partly off the right edge: moved in", true, 500, 700, 2200, 100, QRect(1602, 100, 700, 500)},
        {"partly off the left and top: moved in", true, 300, 400, -50, -10, QRect(0, 0, 400, 300)},
        {"frame under the panel: lifted", true, 300, 400, 300, 700, QRect(300, 445, 400, 300)},
        {"no row, the last fetch's place low on the screen", false, 0, 0, 821, 713, QRect(817, 195, 461, 550)},
        {"across both screens: onto the one it covers most", true, 500, 700, 1100, 100, QRect(1280, 100, 700, 500)},
        {"larger than the area: sized down", true, 881, 1600, 100, 140, QRect(0, 0, 1278, 745)},
        {"taller than the area, minimum taller still", true, 900, 400, 50, 60, QRect(50, 0, 400, 800), {200, 800}},
        {"wholly right of every screen", true, 500, 700, 2400, 100, QRect(100, 140, 700, 500)},
        {"wholly above every screen", true, 500, 700, 50, -600, QRect(100, 140, 700, 500)},
        {"below the lower screen, beside the taller one", true, 300, 400, 1400, 790, QRect(100, 140, 400, 300)},
        {"wholly off and larger than the area", true, 900, 1400, 3000, 100, QRect(0, 0, 1278, 745)},
        {"size at the integer limit: onto the screen it covers most", true, INT_MAX, INT_MAX, 500, 300,
         QRect(1280, 0, 1022, 743)},
        {"width a little under the limit", true, 500, INT_MAX - 8, 50, 60, QRect(0, 60, 1278, 500)},
        {"size at the lowest integer", true, INT_MIN, INT_MIN, 50, 60, QRect(50, 60, 200, 100)},
        {"place at the integer limit", true, 500, 700, INT_MAX, INT_MAX, QRect(100, 140, 700, 500)},
        {"place a little under the limit", true, 500, 700, INT_MAX - 16, INT_MAX - 16, QRect(100, 140, 700, 500)},
        {"place at the lowest integer", true, 500, 700, INT_MIN, INT_MIN, QRect(100, 140, 700, 500)},
        {"everything at the limits", true, INT_MAX, INT_MIN, INT_MAX, INT_MIN, QRect(100, 0, 200, 745)},
        {"no row, the last fetch's place at the limit", false, 0, 0, INT_MAX, INT_MIN, QRect(100, 140, 461, 550)},
    };
    // A place wholly off every area falls back to 100,140, even when it lies inside the two areas'
    // bounding box but on neither screen; a row of zeros takes the minimum size; a size above the
    // area is cut to 1278 x 745 unless the minimum is larger, as 800 is; sizes and places at
    // INT_MAX or INT_MIN follow the same rules without overflowing, and INT_MIN sizes become the
    // minimum.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no row the design size is used, but the last fetch's place is still moved in:
        // 821,713 with a 463 x 575 frame becomes 1280 - 463 = 817 and 770 - 575 = 195.
        EXPECT_EQ(WindowPlacement::fPlacement(c.stored, design, c.minimum, c.height, c.width, c.left, c.top, frame,
                                              areas),
                  c.expected);
    }
}

class ServicesWindowPlacementCache : public ::testing::Test {
protected:
    // Each test starts with fresh globals and with the named cache file removed, so no row from
    // another test is found.
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mProgramInfo::SETpLocalCacheFileName(QStringLiteral("Vellumax_Cache.vlx"));
        QFile::remove(mCodeBaseCsh::fCacheFilePath());
        AppOrThrow().pDontWriteWinPosZero = false;
    }
    // Removes the cache file, so rows stored here don't reach other tests.
    void TearDown() override { QFile::remove(mCodeBaseCsh::fCacheFilePath()); }
    RecordMessages messages;
};

TEST_F(ServicesWindowPlacementCache, StoreThenRestore) {
    QWidget closing;
    closing.setGeometry(60, 70, 420, 310);
    WindowPlacement::store(&closing, "Find");
    // The fetch fills the globals from the row just stored; the transparency stored for this
    // window reads back as 100.
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Find");
    EXPECT_EQ(mCodeBaseGlv::GETpWinTransp(), 100);

    QWidget opening;
    opening.resize(200, 150);
    // restore takes the stored place and size over the widget's own 200 x 150.
    WindowPlacement::restore(&opening, "Find");
    EXPECT_EQ(opening.pos(), closing.pos());
    EXPECT_EQ(opening.size(), QSize(420, 310));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(ServicesWindowPlacementCache, WindowWithoutRowKeepsItsDesignSize) {
    // The cache arguments run height, width, left, top, transparency, so this row gives 700 x 600.
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 600, 700, 50, 60, 100);
    QWidget main;
    WindowPlacement::restore(&main, "Main");
    EXPECT_EQ(main.size(), QSize(700, 600));

    QWidget find;
    find.resize(380, 160);
    // With no row for "Find" the globals still hold Main's fetched values; the window must keep
    // its own 380 x 160 rather than take them.
    WindowPlacement::restore(&find, "Find");
    EXPECT_EQ(find.size(), QSize(380, 160));
}

TEST_F(ServicesWindowPlacementCache, ResetRowOpensAtTheMinimumSize) {
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("About", 0, 0, 0, 0, 0);
    QWidget about;
    about.setMinimumSize(240, 120);
    about.resize(500, 400);
    // A row of zeros gives the minimum size, and its zero place gives way to 100,140.
    WindowPlacement::restore(&about, "About");
    EXPECT_EQ(about.geometry(), QRect(100, 140, 240, 120));
}

TEST_F(ServicesWindowPlacementCache, WindowOpensWhollyOnTheScreensFreeArea) {
    // The cases are built relative to the real primary screen's free area, so they hold on any
    // screen size.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        int left, top, width, height;  // as the cache holds them
    } cases[] = {
        {"partly off the right and the bottom", area.right() - 100, area.bottom() - 50, 500, 300},
        {"partly off the left", area.left() - 200, 300, 500, 300},
        {"as large as the screen", 100, 140, area.width(), area.height()},
        {"size at the integer limit", 500, 300, INT_MAX, INT_MAX},
        {"everything a little under the limit", INT_MAX - 8, INT_MAX - 8, INT_MAX - 8, INT_MAX - 8},
        {"everything at the lowest integer", INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Placed", c.height, c.width, c.left, c.top, 100);
        QWidget window;
        window.setMinimumSize(200, 100);
        // WindowPlace keeps the window and its name together, so restore and a later store use the
        // same row.
        WindowPlace place(&window, "Placed");
        place.restore();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // frameGeometry includes the title bar and borders, so the whole outer frame must fit.
        EXPECT_TRUE(area.contains(window.frameGeometry()));
        // Moved only as far as needed: a side that was on the screen stays near where it was.
        if (c.top >= area.top() && qint64(c.top) + c.height <= qint64(area.bottom()) + 1) {
            EXPECT_EQ(window.pos().y(), c.top);
        }
        // Width is compared only when it lies between the minimum and the area's width, where no
        // resizing is needed.
        if (c.width >= window.minimumWidth() && c.width < area.width()) {
            EXPECT_EQ(window.width(), c.width);
        }
    }
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(ServicesWindowPlacementCache, MaximisedOrFullScreenWindowKeepsItsNormalPlace) {
    const QRect normal(300, 200, 600, 400);
    struct Case {
        const char* what;
        bool shownFirst;
        std::function<void(QWidget&)> grow;
    } cases[] = {
        {"maximised after it showed", true, [](QWidget& w) { w.showMaximized(); }},
        {"maximised before it ever showed", false, [](QWidget& w) { w.showMaximized(); }},
        {"full screen", true, [](QWidget& w) { w.showFullScreen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Grown", normal.height(), normal.width(), normal.left(),
                                                       normal.top(), 100);
        QWidget window;
        WindowPlace place(&window, "Grown");
        place.restore();
        if (c.shownFirst) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        c.grow(window);
        // Window managers apply maximise and full screen after the call returns, so the test waits
        // for the size to change before storing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() != normal.size(); }));
        // store must write the normal geometry, not the grown one.
        place.store();
        // The fetch returns false when no row exists, which stops this case.
        ASSERT_TRUE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("Grown"));
        using namespace mCodeBaseGlv;
        EXPECT_EQ(QRect(GETpWinLeft(), GETpWinTop(), GETpWinWidth(), GETpWinHeight()), normal);
    }
    EXPECT_TRUE(messages.all().empty());
}

} // namespace
