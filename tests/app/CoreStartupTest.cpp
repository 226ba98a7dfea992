// The application's open event: its six steps, their order and the single start-up warning.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "platform/files/OwnFiles.h"
#include "support/Recorders.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Every failing step, whatever it throws, produces this single warning.
const QString kStartupWarning = "Startup Exception: 1010\nPlease Contact Support ...";

class CoreStartup : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the real step list, so tests may change Startup::sSteps() and TearDown can put it
        // back.
        saved_ = Startup::sSteps();
        mCodeBaseGlv::resetAll();
        // With no cache name set and no settings file present, a test can tell which steps ran.
        mProgramInfo::SETpLocalCacheFileName({});
        QFile::remove(platform::dataFolder() + "/Vellumax_GeneralSettings.ini");
    }
    void TearDown() override { Startup::sSteps() = saved_; }

    // The standard steps, each noting its name before it runs; the step at `failAt` throws instead.
    std::vector<Startup::Step> traced(QStringList* ran, int failAt = -1) const {
        // Works on a copy of the saved list, leaving the live list untouched.
        std::vector<Startup::Step> steps = saved_;
        for (int k = 0; k < int(steps.size()); ++k) {
            // The original runner is copied out before steps[k].run is replaced. The wrapper then
            // calls the old step rather than itself.
            auto inner = steps[k].run;
            const QString name = steps[k].name;
            steps[k].run = [=] {
                ran->push_back(name);
                // The name is logged before the throw, so a failure at step k leaves k + 1 names.
                if (k == failAt) throw std::runtime_error("step failed");
                inner();
            };
        }
        return steps;
    }

    RecordMessages messages;
    std::vector<Startup::Step> saved_;
};

} // namespace

TEST_F(CoreStartup, OpenEventSetsNamesScreenPlatformAndSettings) {
    App()->Event_Open();

    EXPECT_TRUE(messages.all().empty());
    EXPECT_EQ(mProgramInfo::GETpLocalCacheFileName(), "Vellumax_Cache.vlx");
    EXPECT_GT(mCodeBaseGlv::GETpMainScreenWidth(), 0);
    EXPECT_GT(mCodeBaseGlv::GETpMainScreenHeight(), 0);
    // On the machine running these tests, the platform step sets "L".
    EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "L");
    EXPECT_TRUE(QFile::exists(mGeneralSettings::fSettingsFilePath()));
    // The pad character is "*" even though SetUp removed the settings file beforehand.
    EXPECT_EQ(mGeneralSettings::GETpPadChar(), "*");
}

TEST_F(CoreStartup, StepsRunInTheirOrder) {
    QStringList ran;
    Startup::sRunSteps(traced(&ran));
    EXPECT_EQ(ran, QStringList({"sSetFileNameConstants", "sSetMainScreenResolution", "sSetPlatformVariable",
                                "sLoadPrefs", "sCalculateLSKey", "sLocalisedSettingsFromFile"}));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(CoreStartup, AFailingStepSkipsTheRestWithOneWarning) {
    // Fails at each of the six positions in turn. Every time, the following steps are skipped and
    // exactly one warning appears.
    for (int failAt = 0; failAt < 6; ++failAt) {
        messages.clear();
        QStringList ran;
        Startup::sRunSteps(traced(&ran, failAt));
        EXPECT_EQ(ran.size(), failAt + 1) << "failing step " << failAt;
        ASSERT_EQ(messages.all().size(), 1u) << "failing step " << failAt;
        EXPECT_EQ(messages.all()[0].kind, "warning");
        EXPECT_EQ(messages.all()[0].text, kStartupWarning);
    }
}

TEST_F(CoreStartup, AnyKindOfExceptionIsCaught) {
    // A thrown int, not derived from std::exception, still gets the standard warning.
    Startup::sRunSteps({{"throws a number", [] { throw 42; }}});
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text, kStartupWarning);
}

TEST_F(CoreStartup, FailureInTheOpenEventKeepsWhatEarlierStepsSet) {
    // No screen: the second step fails, so names are set but platform and settings are not.
    Startup::sSteps()[1].run = [] { throw NilObjectException(); };
    App()->Event_Open();

    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text, kStartupWarning);
    EXPECT_EQ(mCodeBaseGlv::GETpGeneralSettingsFileName(), "Vellumax_GeneralSettings.ini");
    // Steps 2 and 3 never ran, so the platform stays empty and no settings file is written.
    EXPECT_EQ(mCodeBaseGlv::GETpPlatform(), "");
    EXPECT_FALSE(QFile::exists(mGeneralSettings::fSettingsFilePath()));
}

TEST_F(CoreStartup, AnExceptionWhileTheWarningIsShownIsNotCaught) {
    struct ThrowingMessages : platform::MessageSink {
        void information(const QString&) override {}
        void warning(const QString&) override { throw std::runtime_error("dialog failed"); }
        void plain(const QString&) override {}
    };
    platform::setMessages(std::make_unique<ThrowingMessages>());
    // The step's own exception is caught, but the one thrown while showing the warning leaves
    // sRunSteps.
    EXPECT_THROW(Startup::sRunSteps({{"fails", [] { throw std::runtime_error("x"); }}}), std::runtime_error);
    platform::setMessages(nullptr);
}

TEST_F(CoreStartup, LaunchOpensTheDefaultWindowAfterTheSteps) {
    for (const bool failing : {false, true}) {
        // Each pass reruns SetUp and ends with TearDown, so the step change from the failing pass
        // does not carry into the other.
        SetUp();
        messages.clear();
        // Step 3 is sLoadPrefs; its failure comes after the platform is set.
        if (failing) Startup::sSteps()[3].run = [] { throw std::runtime_error("settings"); };
        QString platformWhenWindowOpened = "not opened";
        // The window opener records the platform when it runs. Seeing "L" shows it ran after the
        // platform step, even when a later step failed.
        Startup::sLaunch(*App(), [&] { platformWhenWindowOpened = mCodeBaseGlv::GETpPlatform(); });
        EXPECT_EQ(platformWhenWindowOpened, "L") << (failing ? "with" : "without") << " a failing step";
        EXPECT_EQ(messages.all().size(), failing ? 1u : 0u);
        TearDown();
    }
}
