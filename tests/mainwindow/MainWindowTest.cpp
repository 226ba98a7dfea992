// The main window as it opens: its controls' texts and states, and how they follow the window's size.
#include "MainWindowFixture.h"

#include "app/Vellumax.h"
#include "controls/sourcelist/SourceList.h"
#include "controls/sourcelist/SourceListScroller.h"
#include "mainwindow/ProgressWheel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

namespace {

class MainWindowOpen : public MainWindowFixture {};

TEST_F(MainWindowOpen, ControlsShowTheirDesignTexts) {
    wMain& m = open(false);
    struct Case {
        QWidget* control;
        const char* text;
    } cases[] = {
        {m.grpData, "Data Grid"},
        {m.lblInfo, "Vellumax by Tessaline"},
        {m.grpOutput, "Output Format"},
        {m.rb2[0], "XLS"},
        {m.rb2[1], "TAB"},
        {m.rb2[2], "CSV"},
        {m.rb2[3], "CDL"},
        {m.rb2[4], "TXT"},
        {m.chkSRO, "SRO"},
        {m.lblCount, ""},
        {m.sttInfo, ""},
        {m.chkLargeText, "Large Text"},
        {m.chkGridEdit, "Direct Grid Edit"},
        {m.rb1[1], "Apply to Selected Column Only"},
        {m.rb1[0], "Apply to All Columns"},
        {m.chkHoverbox, "Hover Box"},
    };
    // Each control's text is read by its kind: button text, label text or group title. A control
    // of any other kind keeps an empty string.
    for (const Case& c : cases) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(c.control)) text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c.control)) text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c.control)) text = g->title();
        EXPECT_EQ(text, QLatin1String(c.text));
    }
    EXPECT_EQ(m.windowTitle(), "Vellumax");
}

TEST_F(MainWindowOpen, ShortCaptionsOnTheLinuxPlatformCode) {
    struct Case {
        const char* platform;
        const char* allColumns;
        const char* gridEdit;
    } cases[] = {{"L", "Apply All Cols", "Grid Edit"}, {"M", "Apply to All Columns", "Direct Grid Edit"}};
    // The window is built anew for each platform code: "L" gives the short captions and "M" the
    // full ones. Each window is deleted before the next is opened.
    for (const Case& c : cases) {
        mCodeBaseGlv::SETpPlatform(c.platform);
        wMain& m = open(false);
        EXPECT_EQ(m.rb1[0]->text(), c.allColumns) << c.platform;
        EXPECT_EQ(m.chkGridEdit->text(), c.gridEdit) << c.platform;
        delete w.data();
    }
}

TEST_F(MainWindowOpen, OptionsStartAsDesignedAndTabIsTheOutputThatSaveUses) {
    wMain& m = open(false);
    EXPECT_TRUE(m.chkHoverbox->isChecked());
    EXPECT_FALSE(m.chkSRO->isChecked());
    EXPECT_FALSE(m.chkLargeText->isChecked());
    EXPECT_FALSE(m.chkGridEdit->isChecked());
    EXPECT_TRUE(m.rb1[1]->isChecked());
    EXPECT_FALSE(m.rb1[0]->isChecked());
    // Only the TAB button, index 1, starts checked, which matches pOutput 1 and the format "TAB"
    // that Save uses.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.rb2[i]->isChecked(), i == 1) << i;
    // The button shown and the format used agree from the start.
    EXPECT_EQ(m.pOutput, 1);
    EXPECT_EQ(wMain::fSaveFormat(m.pOutput), "TAB");
    EXPECT_FALSE(m.pAllColumns);
    EXPECT_EQ(m.pCurrentColumn, 0);
}

TEST_F(MainWindowOpen, ProgressControlsAndScratchGridAreHidden) {
    // The window is shown here, because isVisible is true only for widgets whose window is shown.
    // Only hidden controls could pass unshown.
    wMain& m = open();
    EXPECT_FALSE(m.pw1->isVisible());
    EXPECT_FALSE(m.proB1->isVisible());
    EXPECT_EQ(m.proB1->value(), 0);
    EXPECT_EQ(m.proB1->maximum(), 100);
    EXPECT_FALSE(m.lstTranspose->isVisible());
    EXPECT_TRUE(m.lstGrid->isVisible());
    EXPECT_TRUE(m.canImage->isVisible());
}

TEST_F(MainWindowOpen, GridHasOneColumnNoHeadingAndTheDesignFont) {
    wMain& m = open(false);
    EXPECT_EQ(m.lstGrid->ColumnCount(), 1);
    EXPECT_FALSE(m.lstGrid->HasHeading());
    EXPECT_EQ(m.lstGrid->TextFont(), "Verdana");
    EXPECT_EQ(m.lstGrid->TextSize(), 11);
    EXPECT_EQ(m.lstGrid->DefaultRowHeight(), 24);
    EXPECT_EQ(m.lstGrid->GridLinesHorizontal(), 2);
    EXPECT_EQ(m.lstGrid->GridLinesVertical(), 3);
    EXPECT_EQ(m.popupFONTSIZE->currentText(), "11");
}

TEST_F(MainWindowOpen, UpdateTimerFiresOnceAfterThreeSeconds) {
    wMain& m = open(false);
    EXPECT_TRUE(m.timCheckUpdates->isActive());
    EXPECT_TRUE(m.timCheckUpdates->isSingleShot());
    EXPECT_EQ(m.timCheckUpdates->interval(), 3000);
}

TEST_F(MainWindowOpen, WelcomeIsSpokenOnlyWhenSpeechIsOn) {
    for (const char* setting : {"TRUE", "FALSE"}) {
        spoken->clear();
        mGeneralSettings::SETpUseSpeech(setting);
        open(false);
        // Threads are awaited before the log is read, so speech work that is still running is
        // counted.
        ASSERT_TRUE(platform::waitForThreads(10000));
        EXPECT_EQ(*spoken, setting == QLatin1String("TRUE") ? QStringList{"Welcome to Vellumax"} : QStringList{})
            << setting;
        // Each setting gets its own window, so the welcome can be spoken once per window.
        delete w.data();
    }
}

class MainWindowLayout : public MainWindowFixture {};

TEST_F(MainWindowLayout, ContentCannotShrinkBelowTheDesignSize) {
    wMain& m = open();
    EXPECT_EQ(content(), QSize(1000, 440));
    // Resizing to 400 by 200 leaves the content at 1000 by 440, because the content cannot go
    // below its design size.
    m.resize(400, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), QSize(1000, 440));
}

TEST_F(MainWindowLayout, ActionListKeepsItsScrollBarInsideItsRightEdge) {
    wMain& m = open();
    EXPECT_EQ(m.qList->Scroller(), m.SourceListScroller1);
    EXPECT_EQ(m.SourceListScroller1->parentWidget(), m.qList);
    const QRect bar = m.SourceListScroller1->geometry();
    // QRect::right() is inclusive, so width minus 1 puts the bar flush against the list's right
    // edge, one pixel below its top.
    EXPECT_EQ(bar.right(), m.qList->width() - 1);
    EXPECT_EQ(bar.top(), 1);
}

TEST_F(MainWindowLayout, ControlsFollowTheirLockedEdges) {
    wMain& m = open();
    struct Case {
        const char* name;
        QWidget* control;
        QRect design;  // in its parent's coordinates
        // For example, at a growth of 230 by 120, grpData goes from 650 by 304 to 880 by 424, and
        // popupFONTSIZE moves from x 553 to 783.
        int dx, dy, dw, dh;  // as a share of the growth: 1 follows it, 0 stays
    } cases[] = {
        {"grpData", m.grpData, {330, 14, 650, 304}, 0, 0, 1, 1},
        {"lstGrid", m.lstGrid, {12, 58, 626, 233}, 0, 0, 1, 1},
        {"popupFONTNAME", m.popupFONTNAME, {12, 26, 303, 20}, 0, 0, 0, 0},
        {"popupFONTSIZE", m.popupFONTSIZE, {553, 26, 85, 20}, 1, 0, 0, 0},
        {"lblInfo", m.lblInfo, {330, 399, 543, 20}, 0, 1, 1, 0},
        {"grpOutput", m.grpOutput, {20, 330, 298, 56}, 0, 1, 0, 0},
        {"rb2(0)", m.rb2[0], {6, 25, 43, 20}, 0, 0, 0, 0},
        {"lblCount", m.lblCount, {884, 399, 96, 20}, 1, 1, 0, 0},
        {"sttInfo", m.sttInfo, {20, 390, 298, 39}, 0, 1, 0, 0},
        {"pw1", m.pw1, {923, 330, 40, 29}, 1, 1, 0, 0},
        {"chkLargeText", m.chkLargeText, {819, 337, 92, 20}, 1, 1, 0, 0},
        {"chkGridEdit", m.chkGridEdit, {699, 337, 114, 20}, 1, 1, 0, 0},
        {"rb1(0)", m.rb1[0], {342, 337, 144, 20}, 0, 1, 0, 0},
        {"rb1(1)", m.rb1[1], {491, 337, 200, 20}, 0, 1, 0, 0},
        {"proB1", m.proB1, {612, 368, 351, 20}, 0, 1, 1, 0},
        {"sttEncoding", m.sttEncoding, {442, 368, 158, 20}, 0, 1, 0, 0},
        {"chkHoverbox", m.chkHoverbox, {342, 368, 80, 20}, 0, 1, 0, 0},
        {"canImage", m.canImage, {71, 261, 179, 57}, 0, 1, 0, 0},
        {"qList", m.qList, {20, 29, 298, 220}, 0, 0, 0, 1},
    };
    // Captions that run wider than their box may widen it; the place is the design's.
    for (const Case& c : cases) {
        const QRect r = c.control->geometry();
        EXPECT_EQ(r.topLeft(), c.design.topLeft()) << c.name;
        EXPECT_EQ(r.height(), c.design.height()) << c.name;
        if (!qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_EQ(r.width(), c.design.width()) << c.name;
        }
    }
    const QSize grow(230, 120);
    std::vector<QRect> before;
    // Growth is measured from each control's actual geometry, so a button widened by its caption
    // is compared with its own starting width.
    for (const Case& c : cases) before.push_back(c.control->geometry());
    m.resize(m.size() + grow);
    QCoreApplication::processEvents();
    // The content must grow by exactly the added size before the shares can be applied.
    ASSERT_EQ(content(), QSize(1000, 440) + grow);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QRect expected(before[i].x() + c.dx * grow.width(), before[i].y() + c.dy * grow.height(),
                             before[i].width() + c.dw * grow.width(), before[i].height() + c.dh * grow.height());
        EXPECT_EQ(c.control->geometry(), expected) << c.name;
    }
}

} // namespace
