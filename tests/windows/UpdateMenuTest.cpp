// The File menu's "Check For Updates ..." and the main window's start-up check.
#include "UpdateFixture.h"
#include "mainwindow/MainWindowFixture.h"

#include "app/mGeneralSettings.h"
#include "app/mMenu.h"

#include <QAction>
#include <QTimer>

namespace {

// A main window beside the update server.
class UpdateFromMainWindow : public UpdateFixture {
protected:
    struct Window : MainWindowFixture {
        void TestBody() override {}
        using MainWindowFixture::open;
        using MainWindowFixture::SetUp;
        using MainWindowFixture::TearDown;
    } main;

    void SetUp() override {
        UpdateFixture::SetUp();
        main.SetUp();
        saved = mGeneralSettings::GETpUpdateAtStartup();
    }
    void TearDown() override {
        mGeneralSettings::SETpUpdateAtStartup(saved);
        main.TearDown();
        UpdateFixture::TearDown();
    }
    QString saved;
};

} // namespace

TEST_F(UpdateFromMainWindow, MenuItemChecksWithMessages) {
    servePage(page("1.10.0", server.url("/v.zip")));
    wMain& m = main.open();
    m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QAction* item = mMenu::Instance().item("FileCheckForUpdates");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->empty(); }, 5000));
    EXPECT_EQ(messages(), QStringList{"Version Download for VELLUMAX_LINUX\nYou Currently Have the Latest Version ..."});
    EXPECT_EQ(shown->front().window, &m);
}

TEST_F(UpdateFromMainWindow, StartupTimerChecksOnlyWhenTheSettingSaysSo) {
    servePage(page("1.10.0", server.url("/v.zip")));
    wMain& m = main.open(false);
    EXPECT_TRUE(m.timCheckUpdates->isSingleShot());
    EXPECT_EQ(m.timCheckUpdates->interval(), 3000);
    struct Case {
        const char* setting;
        bool asks;
    } cases[] = {{"TRUE", true}, {"true", true}, {"FALSE", false}, {"", false}};
    // A check starts its request, with its time limit, at once.
    auto recorder = std::make_unique<LimitRecorder>();
    const auto limits = recorder->limits;
    platform::setTimers(std::move(recorder));
    for (const Case& c : cases) {
        server.requested.clear();
        limits->clear();
        mGeneralSettings::SETpUpdateAtStartup(c.setting);
        m.timCheckUpdates_Action();
        ASSERT_EQ(limits->size(), c.asks ? 1u : 0u) << c.setting;
        // The check has ended when its request is gone.
        if (c.asks) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !limits->front().owner; }, 60000)) << c.setting;
        }
        EXPECT_EQ(server.requested.size(), c.asks ? 1 : 0) << c.setting;
        EXPECT_TRUE(shown->empty()) << c.setting;  // the same version: nothing to say at start-up
    }
}
