// Where the main window opens, and what its close keeps for the next start.
#include "MainWindowFixture.h"

#include "app/Vellumax.h"
#include "app/mCodeBaseCsh.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wHover.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>

namespace {

// The cache file is removed before and after each test, so one test's stored window rows never
// reach another.
class MainWindowPlacement : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        QFile::remove(mCodeBaseCsh::fCacheFilePath());
    }
    void TearDown() override {
        // The preferences-deleted flag is cleared before the base TearDown deletes the window.
        AppOrThrow().SETpPrefsDelete(false);
        MainWindowFixture::TearDown();
        QFile::remove(mCodeBaseCsh::fCacheFilePath());
    }
    // The row stored for a window, or nullopt.
    static std::optional<mCodeBaseCsh::WindowRecord> stored(const QString& name = "Main") {
        // The fetch may return no result at all, which is treated the same as no matching row.
        const auto rows = mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings();
        if (rows)
            for (const auto& r : *rows)
                if (r.name == name) return r;
        return std::nullopt;
    }
    // Close deletes the window later, so the posted deferred deletes are delivered here; after
    // this, w is null and the close has stored its rows.
    void closeWindow() {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// With no cache file, the window opens at 100,140 with its content at the design size of 1000 by
// 440, and no messages appear.
TEST_F(MainWindowPlacement, FirstStartOpensAtTheDesignSizeAt100By140) {
    wMain& m = open();
    EXPECT_EQ(m.pos(), QPoint(100, 140));
    EXPECT_EQ(content(), QSize(1000, 440));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(MainWindowPlacement, StoredSizeBelowTheMinimumIsRaisedToIt) {
    // The minimum comes from a window that was never shown, and it is deleted before the cases
    // store their own sizes.
    const QSize minimum = open(false).minimumSizeHint();
    delete w.data();
    struct Case {
        QSize stored;
        QSize opened;
    } cases[] = {
        {{1200, 300}, {1200, minimum.height()}},
        {minimum, minimum},
        {{1300, 700}, {1300, 700}},
        {{900, minimum.height() + 1}, {minimum.width(), minimum.height() + 1}},
    };
    for (const Case& c : cases) {
        // The arguments run height, width, left, top and then the value that is stored as transp.
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", c.stored.height(), c.stored.width(), 50, 60, 100);
        wMain& m = open(false);
        // Each side is raised on its own. For example, 900 by minimum height plus one opens at the
        // minimum width by that same height.
        EXPECT_EQ(m.size(), c.opened) << c.stored.width() << "x" << c.stored.height();
        EXPECT_EQ(m.pos(), QPoint(50, 60));
        delete w.data();
    }
}

TEST_F(MainWindowPlacement, CloseKeepsThePlaceForTheNextStart) {
    wMain& m = open();
    m.move(210, 220);
    // The window is made 33 px taller so the size differs from the design size.
    m.resize(1111, m.height() + 33);
    QCoreApplication::processEvents();
    const QPoint place = m.pos();
    const QSize size = m.size();
    closeWindow();
    ASSERT_TRUE(w.isNull());
    const auto row = stored();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(QPoint(row->left, row->top), place);
    EXPECT_EQ(QSize(row->width, row->height), size);
    EXPECT_EQ(row->transp, 100);

    wMain& again = open();
    EXPECT_EQ(again.pos(), place);
    EXPECT_EQ(again.size(), size);
    // The controls follow a size restored before the window first showed.
    EXPECT_EQ(again.grpData->width(), again.centralWidget()->width() - 350);
    EXPECT_EQ(again.lblInfo->y(), again.centralWidget()->height() - 41);
}

TEST_F(MainWindowPlacement, MaximisedWindowComesBackAtItsNormalPlace) {
    const QRect normal(210, 120, 1150, 620);
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", normal.height(), normal.width(), normal.left(),
                                                   normal.top(), 100);
    wMain& m = open();
    ASSERT_EQ(QRect(m.pos(), m.size()), normal);
    m.showMaximized();
    // The test waits until the size changes, because maximising takes effect later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.size() != normal.size(); }));
    closeWindow();
    const auto row = stored();
    ASSERT_TRUE(row.has_value());
    // The stored row holds the normal geometry, not the maximised one.
    EXPECT_EQ(QRect(row->left, row->top, row->width, row->height), normal);

    wMain& again = open();
    EXPECT_FALSE(again.isMaximized());
    EXPECT_EQ(QRect(again.pos(), again.size()), normal);
    EXPECT_TRUE(again.screen()->availableGeometry().contains(again.frameGeometry()));
}

TEST_F(MainWindowPlacement, CloseAfterThePreferencesWereDeletedStoresNothing) {
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 500, 1100, 30, 40, 100);
    open();
    // Once the preferences are marked deleted, the close must not write the moved place, so the
    // row still holds 30,40 instead of 400,300.
    AppOrThrow().SETpPrefsDelete(true);
    w->move(400, 300);
    closeWindow();
    const auto row = stored();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(QPoint(row->left, row->top), QPoint(30, 40));
}

TEST_F(MainWindowPlacement, HoverBoxKeepsItsPlaceWhenTheProgramEnds) {
    wMain& m = open();
    m.lstGrid->AddRow("1");
    // A mouse move over the one grid row makes the hover box appear. Its row is written only when
    // the window closes, which is checked before and after.
    m.lstGrid_MouseMove(0, 0, QPoint(300, 200));
    ASSERT_NE(wHover::Existing(), nullptr);
    const QPoint place = wHover::Existing()->pos();
    EXPECT_FALSE(stored("Hover").has_value());
    closeWindow();
    const auto row = stored("Hover");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(QPoint(row->left, row->top), place);
    EXPECT_EQ(row->width, 300);
}

TEST_F(MainWindowPlacement, CloseMakesNoDialogJustToCloseIt) {
    open();
    // The visible flags are set without opening the dialogs; after close, no wFind exists and the
    // find flag keeps its value.
    mCodeBaseGlv::SETpFindVisible(true);
    mCodeBaseGlv::SETpInsertVisible(true);
    closeWindow();
    EXPECT_EQ(wFind::Existing(), nullptr);
    EXPECT_TRUE(mCodeBaseGlv::GETpFindVisible());
}

} // namespace
