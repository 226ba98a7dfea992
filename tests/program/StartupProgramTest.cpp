// The whole program's start: the main window opens after the start-up steps, also when one fails.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "mainwindow/wMain.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class StartupProgram : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Startup::sSteps();
        mCodeBaseGlv::resetAll();
    }
    void TearDown() override {
        Startup::sSteps() = saved_;
        delete wMain::Existing();
    }
    // As the program does it.
    static void launch() { Startup::sLaunch(*App(), [] { wMain::Instance().show(); }); }

    RecordMessages messages;
    std::vector<Startup::Step> saved_;
};

} // namespace

TEST_F(StartupProgram, MainWindowOpensWithNoMessage) {
    launch();
    ASSERT_NE(wMain::Existing(), nullptr);
    EXPECT_TRUE(wMain::Existing()->isVisible());
    EXPECT_TRUE(messages.all().empty());
    EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "L");
}

TEST_F(StartupProgram, MainWindowOpensAfterAFailedStep) {
    Startup::sSteps()[2].run = [] { throw std::runtime_error("no platform"); };
    launch();
    ASSERT_NE(wMain::Existing(), nullptr);
    EXPECT_TRUE(wMain::Existing()->isVisible());
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text, "Startup Exception: 1010\nPlease Contact Support ...");
    EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "");
}
