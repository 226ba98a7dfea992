// Window transitions, the feedback and support links, and the e-mail check.
#include "app/Links.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"
#include "platform/CGSConnectionPlugin.h"
#include "platform/UrlOpener.h"
#include "support/Recorders.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ServicesLinks, TransitionCodes) {
    struct Case {
        const char* type;
        const char* direction;
        int expectType, expectOption;
    };
    const Case cases[] = {
        {"WarpFade", "Up", 5, 8},   {"flip", "LEFT", 9, 1},   {"CUBE", "right", 7, 2},
        {"Flip", "down", 9, 0},     {"Spin", "Left", -1, 1},  {"Cube", "Sideways", 7, -1},
        {"", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.direction);
        CGSTransitionRequestPlugin request;
        request.TransitionType = -1;
        request.TransitionOption = -1;
        mCodebaseStd::sSetTransitionCodes(request, c.type, c.direction);
        EXPECT_EQ(request.TransitionType, c.expectType);
        EXPECT_EQ(request.TransitionOption, c.expectOption);
    }
}

TEST(ServicesLinks, RefusedTransitionWarnsOnlyWhenAsked) {
    RecordMessages messages;
    QWidget hidden;
    for (QWidget* window : {static_cast<QWidget*>(nullptr), &hidden}) {
        messages.clear();
        mCodebaseStd::sFXWindowTransition("Flip", "Left", 1, 0, window);
        EXPECT_TRUE(messages.all().empty());
        mCodebaseStd::sFXWindowTransition("Flip", "Left", 1, 1, window);
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].kind, "warning");
        EXPECT_EQ(messages.all()[0].text.toStdString(), "CGS Transition Failed ...");
    }
}

TEST(ServicesLinks, TransitionFadesTheWindowAndGivesItBack) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    CGSConnectionPlugin connection;
    CGSTransitionRequestPlugin request;
    request.Win = connection.CGSWindow(&window);
    std::unique_ptr<CGSTransitionPlugin> transition = connection.NewTransition(request);
    ASSERT_TRUE(transition);
    transition->Invoke(0.2f);
    transition->Wait(0.2f);
    EXPECT_LT(window.windowOpacity(), 0.05);
    transition->Release();
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);

    RecordMessages messages;
    mCodebaseStd::sFXWindowTransition("Cube", "Up", 0, 1, &window);
    EXPECT_TRUE(messages.all().empty());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

TEST(ServicesLinks, FeedbackAndSupportLinks) {
    auto recorder = std::make_unique<UrlRecorder>();
    const auto log = recorder->log;
    platform::setUrlOpener(std::move(recorder));
    const QString platformBefore = mCodeBaseGlv::GETpPlatform();
    mCodeBaseGlv::SETpPlatform("M");

    mCodebaseStd::sSendFeedback();
    mCodebaseStd::sEmailSupport();

    mCodeBaseGlv::SETpPlatform(platformBefore);
    platform::setUrlOpener(nullptr);
    const std::string version = mProgramInfo::GETpProgramVersion().toStdString();
    EXPECT_EQ(*log, (std::vector<std::string>{"mailto:vellumax.m-" + version + "-feedback@vellumax.invalid",
                                              "https://www.vellumax.invalid/support/"}));
}

TEST(ServicesLinks, EmailCheck) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"john.smith@example.com", true},
        {"john-smith.jr@mail-server.example.org", true},
        {"john_smith@example.com", true},
        {"x@a.b", true},
        {"j0hn@123.co.uk", true},
        {"john..smith@example.com", false},
        {"john.@example.com", false},
        {"john-@example.com", false},
        {".john@example.com", false},
        {"john@exam_ple.com", false},
        {"john@examplecom", false},
        {"john@.example.com", false},
        {"john@-example.com", false},
        {"john+tag@example.com", false},
        {"john@exa+mple.com", false},
        {" john@example.com", false},
        {"john@example.com ", false},
        {"john@example-com", false},
        {"john@example.com\n", false},
        {"john@example.com\nmary@example.com", false},
        {"john@@example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mCodebaseStd::CheckEmailValid(QString::fromLatin1(c.text)), c.valid);
    }
}

} // namespace
