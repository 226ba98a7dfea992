// Speech: each call speaks its own text on a speech thread, gated by the setting where asked.
#include "app/Speech.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "platform/threads/CooperativeThread.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>

namespace {

class CoreSpeech : public ::testing::Test {
protected:
    void SetUp() override {
        auto recorder = std::make_unique<SpeechRecorder>();
        // The log is shared, so the fixture can still read it after the recorder is handed to the
        // platform.
        spoken = recorder->log;
        platform::setSpeech(std::move(recorder));
        saved = mGeneralSettings::GETpUseSpeech();
        // A known earlier text shows whether a call replaced the speech text.
        mCodeBaseGlv::SETpSpeechText("earlier text");
    }
    void TearDown() override {
        // Lets any speech threads started by the test finish before the recorder is removed and
        // the setting restored.
        platform::waitForThreads(10000);
        platform::setSpeech(nullptr);
        mGeneralSettings::SETpUseSpeech(saved);
    }
    std::shared_ptr<QStringList> spoken;
    QString saved;
};

} // namespace

TEST_F(CoreSpeech, IfSetSpeaksOnlyWhenTheSettingIsTrue) {
    struct Case {
        QString setting;
        bool speaks;
    } cases[] = {{"TRUE", true}, {"true", true}, {"FALSE", false}, {"", false}, {"yes", false}, {"TRUE ", false}};
    for (const auto& c : cases) {
        spoken->clear();
        mCodeBaseGlv::SETpSpeechText("earlier text");
        mGeneralSettings::SETpUseSpeech(c.setting);
        mCodebaseStd::sSpeakText_IfSet("Welcome");
        ASSERT_TRUE(platform::waitForThreads(10000));
        EXPECT_EQ(*spoken, c.speaks ? QStringList{"Welcome"} : QStringList{}) << c.setting.toStdString();
        // The speech text changes only when something is spoken.
        EXPECT_EQ(mCodeBaseGlv::GETpSpeechText(), c.speaks ? "Welcome" : "earlier text") << c.setting.toStdString();
    }
}

TEST_F(CoreSpeech, SpeakTextIgnoresTheSetting) {
    mGeneralSettings::SETpUseSpeech("FALSE");
    mCodebaseStd::sSpeakText("Help text");
    ASSERT_TRUE(platform::waitForThreads(10000));
    EXPECT_EQ(*spoken, QStringList{"Help text"});
}

TEST_F(CoreSpeech, CallsReturnAtOnceAndEachSpeaksItsOwnText) {
    mCodebaseStd::sSpeakText("first");
    // Empty text is still spoken and logged as "".
    mCodebaseStd::sSpeakText("");
    mCodebaseStd::sSpeakText("third");
    // Nothing is logged until the threads are waited for: the calls only start them.
    EXPECT_TRUE(spoken->isEmpty()) << "speech waits for the threads to run";
    ASSERT_TRUE(platform::waitForThreads(10000));
    EXPECT_EQ(*spoken, (QStringList{"first", "", "third"}));
}
