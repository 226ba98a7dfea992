// Where a window opens from what the cache holds, and what it stores when it closes.
#include "app/Vellumax.h"
#include "app/WindowPlacement.h"
#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

static void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

TEST(ServicesWindowPlacement, PlaceFromStoredValues) {
    const std::vector<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    const QSize design(400, 300), minimum(200, 100);
    struct Case {
        const char* what;
        bool stored;
        int height, width, left, top;
        QRect expected;
    };
    const Case cases[] = {
        {"stored row", true, 500, 700, 50, 60, QRect(50, 60, 700, 500)},
        {"no row: the design size, not another window's", false, 500, 700, 50, 60, QRect(50, 60, 400, 300)},
        {"reset row: the minimum size", true, 0, 0, 100, 140, QRect(100, 140, 200, 100)},
        {"on the second screen", true, 500, 700, 1500, 100, QRect(1500, 100, 700, 500)},
        {"partly off the right edge stays", true, 500, 700, 2200, 100, QRect(2200, 100, 700, 500)},
        {"wholly right of every screen", true, 500, 700, 2400, 100, QRect(100, 140, 700, 500)},
        {"wholly above every screen", true, 500, 700, 50, -600, QRect(100, 140, 700, 500)},
        {"below the shorter screen, beside the taller one", true, 300, 400, 1400, 790, QRect(100, 140, 400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacement::fPlacement(c.stored, design, minimum, c.height, c.width, c.left, c.top, screens),
                  c.expected);
    }
}

class ServicesWindowPlacementCache : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mProgramInfo::SETpLocalCacheFileName(QStringLiteral("Vellumax_Cache.vlx"));
        QFile::remove(mCodeBaseCsh::fCacheFilePath());
        AppOrThrow().pDontWriteWinPosZero = false;
    }
    void TearDown() override { QFile::remove(mCodeBaseCsh::fCacheFilePath()); }
    RecordMessages messages;
};

TEST_F(ServicesWindowPlacementCache, StoreThenRestore) {
    QWidget closing;
    closing.setGeometry(60, 70, 420, 310);
    WindowPlacement::store(&closing, "Find");
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Find");
    EXPECT_EQ(mCodeBaseGlv::GETpWinTransp(), 100);

    QWidget opening;
    opening.resize(200, 150);
    WindowPlacement::restore(&opening, "Find");
    EXPECT_EQ(opening.pos(), closing.pos());
    EXPECT_EQ(opening.size(), QSize(420, 310));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(ServicesWindowPlacementCache, WindowWithoutRowKeepsItsDesignSize) {
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 600, 700, 50, 60, 100);
    QWidget main;
    WindowPlacement::restore(&main, "Main");
    EXPECT_EQ(main.size(), QSize(700, 600));

    QWidget find;
    find.resize(380, 160);
    WindowPlacement::restore(&find, "Find");
    EXPECT_EQ(find.size(), QSize(380, 160));
}

TEST_F(ServicesWindowPlacementCache, ResetRowOpensAtTheMinimumSize) {
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("About", 0, 0, 0, 0, 0);
    QWidget about;
    about.setMinimumSize(240, 120);
    about.resize(500, 400);
    WindowPlacement::restore(&about, "About");
    EXPECT_EQ(about.geometry(), QRect(100, 140, 240, 120));
}

} // namespace
