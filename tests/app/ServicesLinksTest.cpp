// Window transitions, the feedback and support links, and the e-mail check.
#include "app/Links.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"
#include "platform/plugins/CGSConnectionPlugin.h"
#include "platform/net/UrlOpener.h"
#include "support/Recorders.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// toLatin1 would replace characters at or above 256, so this gate keeps the Latin-1 comparison to
// texts it can carry exactly.
bool fitsLatin1(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 256; });
}

TEST(ServicesLinks, TransitionCodes) {
    struct Case {
        const char* type;
        const char* direction;
        int expectType, expectOption;
    };
    // Type and direction are matched independently and regardless of case. "Spin" yields type -1
    // while its "Left" still yields option 1, and "Sideways" yields option -1 beside a valid Cube
    // type.
    const Case cases[] = {
        {"WarpFade", "Up", 5, 8},   {"flip", "LEFT", 9, 1},   {"CUBE", "right", 7, 2},
        {"Flip", "down", 9, 0},     {"Spin", "Left", -1, 1},  {"Cube", "Sideways", 7, -1},
        {"", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.direction);
        CGSTransitionRequestPlugin request;
        // Both fields start at -1, the value expected for unrecognized words, so a stale value
        // cannot hide in the result.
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
    // Both a null window and one never shown are refused. The fourth argument alone decides
    // whether that refusal raises exactly one warning.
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
    // The plugin's window handle ties the transition to this shown widget.
    request.Win = connection.CGSWindow(&window);
    std::unique_ptr<CGSTransitionPlugin> transition = connection.NewTransition(request);
    ASSERT_TRUE(transition);
    transition->Invoke(0.2f);
    transition->Wait(0.2f);
    // Invoke followed by a wait of its own duration ends with the window almost fully faded.
    EXPECT_LT(window.windowOpacity(), 0.05);
    transition->Release();
    // Release gives the window back at full opacity.
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);

    RecordMessages messages;
    // On a shown window the transition succeeds, so no warning is recorded, and the window ends
    // fully opaque.
    mCodebaseStd::sFXWindowTransition("Cube", "Up", 0, 1, &window);
    EXPECT_TRUE(messages.all().empty());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

TEST(ServicesLinks, FeedbackAndSupportLinks) {
    auto recorder = std::make_unique<UrlRecorder>();
    // The log handle is copied before the recorder is moved into the opener, so the test can still
    // read what was opened.
    const auto log = recorder->log;
    platform::setUrlOpener(std::move(recorder));
    // The scope guards undo the opener and the platform at scope exit, even when an expectation
    // fails.
    const auto resetOpener = qScopeGuard([] { platform::setUrlOpener(nullptr); });
    const auto restorePlatform =
        qScopeGuard([before = mCodeBaseGlv::GETpPlatform()] { mCodeBaseGlv::SETpPlatform(before); });
    mCodeBaseGlv::SETpPlatform("M");

    mCodebaseStd::sSendFeedback();
    mCodebaseStd::sEmailSupport();

    const std::string version = mProgramInfo::GETpProgramVersion().toStdString();
    // Feedback builds a mail link from the platform, lower-cased, and the program version; support
    // opens a fixed web page. The two must appear in call order.
    EXPECT_EQ(*log, (std::vector<std::string>{"mailto:vellumax.m-" + version + "-feedback@vellumax.invalid",
                                              "https://www.vellumax.invalid/support/"}));
}

TEST(ServicesLinks, EmailCheck) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Dots and hyphens may only join runs of word characters, and the underscore is allowed only
    // before "@". The domain must end in a dot part, and blanks, "+", line breaks or a doubled "@"
    // anywhere refuse the text.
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

// The check means exactly what this pattern means, matched against the whole text.
TEST(ServicesLinks, EmailCheckAgreesWithItsPatternOnRandomTexts) {
    const QRegularExpression pattern(
        QStringLiteral(R"(^\w+((-\w+)|(\.\w+))*\@[A-Za-z0-9]+((\.|-)[A-Za-z0-9]+)*\.[A-Za-z0-9]+$)"));
    const auto byPattern = [&](const QString& text) {
        const QRegularExpressionMatch m = pattern.match(text);
        return m.hasMatch() && m.capturedLength() == text.size();
    };
    // Pieces chosen to make near misses likely: words, the joins, "@", and characters the
    // pattern refuses (a blank, "+", a line break, a non-ASCII letter, half a surrogate pair).
    const QString pieces[] = {"a", "Zz9", "_", "x_1", ".", "-", "@", "@", "b.co", "c-d", "..", "+",
                              " ", "\n", QString::fromUtf16(u"\u00e9"), QString::fromUtf16(u"\U0001F600"), QString(QChar(0xD83D))};
    // A fixed seed makes every run produce the same texts, so any failure can be repeated.
    std::mt19937 random(20261212);
    int valid = 0;
    for (int i = 0; i < 200000; ++i) {
        QString text;
        // Between 0 and 8 pieces are joined, so the empty text is among the cases.
        const int count = static_cast<int>(random() % 9);
        for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
        const bool expected = byPattern(text);
        valid += expected;
        ASSERT_EQ(mCodebaseStd::CheckEmailValid(text), expected) << text.toStdString();
        if (fitsLatin1(text)) {
            const QByteArray latin1 = text.toLatin1();
            // The Latin-1 overload must give the same answer as the QString one for every text it
            // can hold.
            ASSERT_EQ(mCodebaseStd::CheckEmailValid(QLatin1StringView(latin1)), expected) << text.toStdString();
        }
    }
    // Without enough accepted texts, agreement would only prove that both sides refuse.
    EXPECT_GT(valid, 100) << "the texts must reach both answers";
}

} // namespace
