// Messages, the badge they put on the program's icon, and the timing routines.
#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "platform/widgets/DockBadge.h"
#include "support/Recorders.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Notes whether a badge was on the icon while each message was open.
class BadgeWatcher : public platform::MessageSink {
public:
    // Only information and warning calls are logged; plain messages are dropped. The badge flag is
    // read inside the call, which is while the message is being shown.
    void information(const QString& t) override { seen.push_back({"information", t, platform::dockBadgeShown()}); }
    void warning(const QString& t) override { seen.push_back({"warning", t, platform::dockBadgeShown()}); }
    void plain(const QString&) override {}
    struct Seen {
        QString kind, text;
        bool badged;
    };
    // Returns a pointer to this watcher's own vector. The fixture keeps it after the watcher is
    // moved into the platform. Moving the unique_ptr does not move the object, so the pointer
    // stays usable as long as the watcher lives.
    std::vector<Seen>* log() { return &seen; }
    std::vector<Seen> seen;
};

class CoreMessages : public ::testing::Test {
protected:
    void SetUp() override {
        auto watcher = std::make_unique<BadgeWatcher>();
        // Taken before the move, because `watcher` is empty afterwards.
        seen = watcher->log();
        platform::setMessages(std::move(watcher));
        // Captured before any test badges the icon, so TearDown and iconIsPlain compare against
        // the icon the test started with.
        plainIcon = QApplication::windowIcon();
    }
    void TearDown() override {
        // The badge is cleared first and the saved icon put back next. Then the sink is removed
        // and the platform emptied, so the next test does not inherit "M" or this watcher.
        platform::resetDockIcon();
        QApplication::setWindowIcon(plainIcon);
        platform::setMessages(nullptr);
        mCodeBaseGlv::SETpPlatform({});
    }
    // Compares Qt cache keys rather than pixels, so any replacement of the window icon counts as
    // not plain.
    static bool iconIsPlain(const QIcon& plain) { return QApplication::windowIcon().cacheKey() == plain.cacheKey(); }

    std::vector<BadgeWatcher::Seen>* seen = nullptr;
    QIcon plainIcon;
};

} // namespace

TEST_F(CoreMessages, MessagesShowTheirTextUnchanged) {
    mCodeBaseGlv::SETpPlatform("L");
    mCodebaseStd::sDisplayInformationMessage("Action Complete ...\nRows: 3");
    // An empty warning is still passed through and logged with empty text.
    mCodebaseStd::sDisplayWarningMessage("");
    ASSERT_EQ(seen->size(), 2u);
    EXPECT_EQ((*seen)[0].kind, "information");
    EXPECT_EQ((*seen)[0].text, "Action Complete ...\nRows: 3");
    EXPECT_EQ((*seen)[1].kind, "warning");
    EXPECT_EQ((*seen)[1].text, "");
}

TEST_F(CoreMessages, BadgeOnlyOnTheMacPlatformAndOnlyWhileTheMessageIsOpen) {
    struct Case {
        QString platform;
        bool badged;
    } cases[] = {{"M", true}, {"m", true}, {"L", false}, {"", false}};
    for (const auto& c : cases) {
        seen->clear();
        mCodeBaseGlv::SETpPlatform(c.platform);
        mCodebaseStd::sDisplayInformationMessage("note");
        mCodebaseStd::sDisplayWarningMessage("caution");
        ASSERT_EQ(seen->size(), 2u);
        EXPECT_EQ((*seen)[0].badged, c.badged) << c.platform.toStdString();
        EXPECT_EQ((*seen)[1].badged, c.badged) << c.platform.toStdString();
        // Once each call returns, the badge is gone and the original icon is back.
        EXPECT_FALSE(platform::dockBadgeShown()) << c.platform.toStdString();
        EXPECT_TRUE(iconIsPlain(plainIcon)) << c.platform.toStdString();
    }
}

TEST_F(CoreMessages, AMessageDuringATaskLeavesTheIconPlain) {
    mCodeBaseGlv::SETpPlatform("M");
    mCodebaseStd::sDrawNoteIconDock();  // a task starts
    EXPECT_FALSE(iconIsPlain(plainIcon));
    mCodebaseStd::sDisplayWarningMessage("caution over the note");
    EXPECT_TRUE((*seen)[0].badged);
    // One reset undoes any number of badges.
    EXPECT_TRUE(iconIsPlain(plainIcon));
    // Ending the task when the icon is already plain leaves it plain.
    mCodebaseStd::sResetDockIcon();  // the task ends
    EXPECT_TRUE(iconIsPlain(plainIcon));
}

TEST_F(CoreMessages, BadgeIsPaintedOverTheIcon) {
    // A null base icon means the only opaque pixels come from the badge.
    QApplication::setWindowIcon(QIcon());
    platform::drawDockBadge(platform::DockBadge::Caution);
    const QImage image = QApplication::windowIcon().pixmap(128, 128).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "outside the badge stays clear";
    // The badge's corner is at 15, 16, so 32 pixels further in each direction (47, 48) lands
    // inside it.
    EXPECT_GT(qAlpha(image.pixel(15 + 32, 16 + 32)), 0) << "the badge sits at 15, 16";
    platform::resetDockIcon();
    // The reset restores the null icon set above, not the fixture's saved one.
    EXPECT_TRUE(QApplication::windowIcon().isNull());
}

TEST_F(CoreMessages, ElapsedTimeIsTheDifferenceOnTheClock) {
    double now = 1000.0;
    {
        // The test clock is given the address of `now`, so advancing `now` advances the clock.
        platform::setClock(std::make_unique<TestClock>(&now));
        // Puts the real clock back when the block is left, even if it is left early.
        const auto resetClock = qScopeGuard([] { platform::setClock(nullptr); });
        const double start = mCodebaseStd::fStartTimerValue();
        // Exact equality holds because no time has passed on the test clock.
        EXPECT_EQ(mCodebaseStd::fElaspsedTimerValue(start), 0.0);
        now += 2.25;
        // 1002.25 minus 1000.0 gives 2.25.
        EXPECT_DOUBLE_EQ(mCodebaseStd::fElaspsedTimerValue(start), 2.25);
    }

    // The real clock never runs backwards.
    const double realStart = mCodebaseStd::fStartTimerValue();
    EXPECT_GE(mCodebaseStd::fElaspsedTimerValue(realStart), 0.0);
}
