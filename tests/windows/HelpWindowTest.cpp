// The Help window: its design, topics, single instance, placement, contextual menu, and how the
// main window opens it.
#include "HelpFixture.h"

#include "app/mCodeBaseCsh.h"
#include "app/mMenu.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "windows/HelpTopics.h"
#include "windows/RegisterHelp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "support/PrintQString.h"

namespace {

const QString kPrompt = QStringLiteral("Please select a Help Topic from the Menu above ...");

struct Topic {
    const char* row;
    QStringList (*page)();
};

const Topic kTopics[] = {
    {"Introduction", HelpTopics::Introduction}, {"Quick Start", HelpTopics::QuickStart},
    {"Windows", HelpTopics::Windows},           {"Menus", HelpTopics::Menus},
    {"Removing Vellumax", HelpTopics::Remove},
};

using HelpWindow = HelpFixture;

} // namespace

TEST_F(HelpWindow, OpensWithPromptAndFiveTopicsNoneChosen) {
    wHelp& h = open();
    EXPECT_EQ(h.windowTitle(), "Help");
    EXPECT_EQ(h.grpHelp->title(), "Vellumax Help System");
    EXPECT_EQ(text(h), kPrompt);
    EXPECT_TRUE(h.edtHelpText->isReadOnly());
    // Verdana where it is installed, the application's font where it is not.
    const QString family = QFontDatabase::hasFamily("Verdana") ? QString("Verdana") : QApplication::font().family();
    EXPECT_EQ(h.edtHelpText->font().family(), family);
    EXPECT_EQ(h.edtHelpText->font().pixelSize(), 12);
    ASSERT_EQ(h.popupHELP->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h.popupHELP->itemText(i), kTopics[i].row);
    EXPECT_EQ(h.popupHELP->currentIndex(), -1);
    // The pop-up is taller on this platform, its top 5 higher to make room.
    EXPECT_EQ(h.popupHELP->geometry(), QRect(12, 29, 397, 30));
    // The content never goes below its design size; it stretches with the window.
    EXPECT_GE(h.centralWidget()->width(), 461);
    EXPECT_GE(h.centralWidget()->height(), 467);
    h.resize(h.width() + 100, h.height() + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.edtHelpText->width(), 397 + 100);
    EXPECT_EQ(h.popupHELP->width(), 397);
    h.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(h.centralWidget()->width(), 461);
    EXPECT_GE(h.centralWidget()->height(), 467);
}

TEST_F(HelpWindow, EachTopicShowsItsWholePageAndReplacesTheLast) {
    wHelp& h = open();
    for (const Topic& t : kTopics) {
        choose(h, t.row);
        EXPECT_EQ(text(h), HelpTopics::fPage(t.page())) << t.row;
    }
    choose(h, "Quick Start");
    choose(h, "Introduction");
    EXPECT_EQ(text(h), HelpTopics::fPage(HelpTopics::Introduction()));
    choose(h, "Menus");
    const QString menus = text(h);
    EXPECT_EQ(menus.count("\n\n"), 7);
    EXPECT_TRUE(menus.endsWith("window.\n\n"));
    choose(h, "Windows");
    choose(h, "Menus");
    EXPECT_EQ(text(h), menus);
}

TEST_F(HelpWindow, OneInstanceUntilClosedThenAFreshOne) {
    wHelp& h = open();
    choose(h, "Menus");
    EXPECT_EQ(&wHelp::Instance(), &h);
    EXPECT_EQ(h.popupHELP->count(), 5);
    EXPECT_EQ(h.popupHELP->currentText(), "Menus");

    h.resize(h.width() + 40, h.height() + 30);
    const QSize closedAt = h.size();
    QPointer<wHelp> gone = &h;
    h.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(wHelp::Existing(), nullptr);
    // Its place is kept under its own name.
    ASSERT_TRUE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition("wIHelp"));
    EXPECT_EQ(mCodeBaseGlv::GETpWinWidth(), closedAt.width());
    EXPECT_EQ(mCodeBaseGlv::GETpWinHeight(), closedAt.height());

    wHelp& again = open();
    EXPECT_EQ(text(again), kPrompt);
    EXPECT_EQ(again.popupHELP->currentIndex(), -1);
    EXPECT_EQ(again.popupHELP->count(), 5);
    EXPECT_EQ(again.size(), closedAt);
}

TEST_F(HelpWindow, FirstOpeningAfterTheHoverBoxLowOnTheScreenLiesWhollyOnIt) {
    // No row for Help: it takes the left and top of the last row fetched, the hover box's.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint low(area.right() - 780, area.bottom() - 187);
    mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord("wIHelp");
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Hover", 30, 300, low.x(), low.y(), 100);
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Hover");
    wHelp& h = open();
    EXPECT_EQ(h.pos().x(), low.x());
    EXPECT_LT(h.pos().y(), low.y());
    EXPECT_EQ(h.size(), h.minimumSizeHint());
    EXPECT_TRUE(area.contains(h.frameGeometry()));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(HelpWindow, ContextualClickPopsUpTheEditMenuWithoutChangingTheText) {
    wHelp& h = open();
    choose(h, "Menus");
    h.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
    mMenu& bar = mMenu::Instance();
    QMenu* editMenu = bar.menu("EditMenu");
    QWidget* popped = nullptr;
    std::map<QString, bool> enabled;
    auto closeWhenShown = [&] {
        popped = QApplication::activePopupWidget();
        for (const char* item : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            enabled[item] = bar.item(item)->isEnabled();
        if (popped) popped->close();
    };
    // A popped-up menu waits in an event loop of its own: it is closed as soon as it is up.
    QTimer whenShown;
    QObject::connect(&whenShown, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget()) closeWhenShown();
    });
    whenShown.start(0);
    QTest::mouseClick(h.edtHelpText->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(popped, editMenu);
    // Nothing may change the read-only text: only Copy and Select All are on.
    EXPECT_EQ(enabled, (std::map<QString, bool>{{"EditClear", false}, {"EditCopy", true}, {"EditCut", false},
                                               {"EditPaste", false}, {"EditSelectAll", true}, {"EditUndo", false}}));
    h.edtHelpText->selectAll();
    bar.item("EditClear")->trigger();
    bar.item("EditCut")->trigger();
    EXPECT_EQ(text(h), HelpTopics::fPage(HelpTopics::Menus()));

    // A plain click pops nothing up and still places the cursor.
    popped = nullptr;
    QTest::mouseClick(h.edtHelpText->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(popped, nullptr);
    EXPECT_FALSE(h.edtHelpText->textCursor().hasSelection());
}

TEST_F(HelpWindow, ToolbarHasSpeakPrintAndASpace) {
    wHelp& h = open();
    const QList<QAction*> items = h.tbHelp1->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], h.tbHelp1->tooSpeak);
    EXPECT_EQ(items[1], h.tbHelp1->tooPrint);
    EXPECT_EQ(items[2], h.tbHelp1->ToolItem1);
    const char* expected[][3] = {{"tooSpeak", "Speak", "Read the Help Text Aloud"},
                                 {"tooPrint", "Print", "Print the Help Text"},
                                 {"ToolItem1", "Untitled", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->objectName(), expected[i][0]);
        EXPECT_EQ(items[i]->text(), expected[i][1]);
        if (*expected[i][2]) {
            EXPECT_EQ(items[i]->toolTip(), expected[i][2]);
        }
        EXPECT_TRUE(items[i]->isEnabled());
    }
    EXPECT_FALSE(items[0]->icon().isNull());
    EXPECT_FALSE(items[1]->icon().isNull());
    EXPECT_NE(h.tbHelp1->widgetForAction(items[2]), nullptr);
    // An item of another name does nothing.
    QAction other(QStringLiteral("Other"));
    other.setObjectName(QStringLiteral("tooOther"));
    h.tbHelp1_Action(&other);
    platform::waitForThreads(10000);
    EXPECT_TRUE(spoken->isEmpty());
    EXPECT_EQ(*printAsked, 0);
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(HelpWindow, MainWindowHelpButtonAndMenuItemOpenOneWindow) {
    mGeneralSettings::SETpUseSpeech("FALSE");
    windows::registerHelp();
    QPointer<wMain> main = new wMain;
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.data()));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.data()));
    EXPECT_TRUE(main->tbMain1->tooHelp->isEnabled());
    QAction* menuItem = mMenu::Instance().item("HelpVellumaxHelp");
    EXPECT_TRUE(menuItem->isEnabled());

    main->tbMain1->tooHelp->trigger();
    wHelp* first = wHelp::Existing();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    choose(*first, "Windows");

    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.data()));
    menuItem->trigger();
    EXPECT_EQ(wHelp::Existing(), first);
    EXPECT_EQ(text(*first), HelpTopics::fPage(HelpTopics::Windows()));
    int helpWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) helpWindows += qobject_cast<wHelp*>(w) != nullptr;
    EXPECT_EQ(helpWindows, 1);

    // Deleted, not closed: closing the main window quits.
    delete main.data();
    ActionTable::clear();
}
