// The whole program's start: the main window opens after the start-up steps, also when one fails.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "mainwindow/wMain.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test starts from a reset mCodeBaseGlv and the default step list, and ends by restoring that
// list and deleting whatever main window was made, so a replaced step or a leftover window never
// carries over into the next test.
class StartupProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy is taken before any test edits a step, and TearDown writes it back.
        saved_ = Startup::sSteps();
        mCodeBaseGlv::resetAll();
    }
    void TearDown() override {
        Startup::sSteps() = saved_;
        // Existing() may be null when no window was made; deleting null does nothing.
        delete wMain::Existing();
    }
    // As the program does it.
    static void launch() { Startup::sLaunch(*App(), [] { wMain::Instance().show(); }); }

    // The tests read every message shown during the run through all() on this recorder.
    RecordMessages messages;
    std::vector<Startup::Step> saved_;
};

} // namespace

// With the default steps, the test expects a shown window, no message, and the platform value "L".
TEST_F(StartupProgram, MainWindowOpensWithNoMessage) {
    launch();
    ASSERT_NE(wMain::Existing(), nullptr);
    EXPECT_TRUE(wMain::Existing()->isVisible());
    EXPECT_TRUE(messages.all().empty());
    EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "L");
}

TEST_F(StartupProgram, MainWindowOpensAfterAFailedStep) {
    // Step 2 now throws; the test expects exactly one message, a window that still shows, and a
    // platform value left empty.
    Startup::sSteps()[2].run = [] { throw std::runtime_error("no platform"); };
    launch();
    ASSERT_NE(wMain::Existing(), nullptr);
    EXPECT_TRUE(wMain::Existing()->isVisible());
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text, "Startup Exception: 1010\nPlease Contact Support ...");
    EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "");
}

TEST_F(StartupProgram, AnExceptionMakingTheMainWindowReachesTheHandler) {
    // The expected text is this heading followed by the exception text in upper case: "no window"
    // becomes "NO WINDOW".
    const QString heading = "Error: 1999\nAn Unhandled Exception Occurred ...\n";
    struct Case {
        const char* name;
        std::function<void()> makeView;
        bool loopRuns;  // a window shows, so the program runs on
    } cases[] = {
        {"before any window", [] { throw std::runtime_error("no window"); }, false},
        {"made, not shown",
         [] {
             wMain::Instance();
             throw std::runtime_error("no window");
         },
         false},
        {"after it shows",
         [] {
             wMain::Instance().show();
             throw std::runtime_error("no window");
         },
         true},
    };
    // Only the case that shows the window enters the loop and returns its 0; the other two return
    // 1 without entering it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each case, so the check for exactly one message applies to that
        // case alone.
        messages.clear();
        bool loopEntered = false;
        const int code = Startup::sRun(*App(), c.makeView, [&] {
            loopEntered = true;
            return 0;
        });
        EXPECT_EQ(loopEntered, c.loopRuns);
        EXPECT_EQ(code, c.loopRuns ? 0 : 1);
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].kind, "warning");
        EXPECT_EQ(messages.all()[0].text, heading + "NO WINDOW");
        // The window is deleted so that the next case's Instance() builds a fresh, hidden one.
        delete wMain::Existing();
    }
}

TEST_F(StartupProgram, AnExceptionOutOfTheEventLoopReachesTheHandlerAndTheLoopGoesOn) {
    int entries = 0;
    const int code = Startup::sRun(*App(), [] { wMain::Instance().show(); }, [&]() -> int {
        // The loop body throws twice and then returns 5, so sRun has to enter it three times, give
        // two messages, and exit with 5; "row 12" shows as "ROW 12".
        if (++entries < 3) throw std::out_of_range("row 12");
        return 5;
    });
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(code, 5);
    ASSERT_EQ(messages.all().size(), 2u);
    EXPECT_EQ(messages.all()[1].text, "Error: 1999\nAn Unhandled Exception Occurred ...\nROW 12");
}
