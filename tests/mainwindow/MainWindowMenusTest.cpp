// The toolbar and the menu bar: their items in order, and where each command goes.
#include "MainWindowFixture.h"

#include "app/Vellumax.h"
#include "app/mMenu.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/tbMain.h"
#include "platform/textbox/TextArea.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Every job name the menu and toolbar tests expect to be started; SetUp swaps each one for a stub
// that only records its name.
const char* const kStarters[] = {"OpenCSV", "OpenTAB", "OpenText", "SaveChoice", "SaveCSV",
                                 "SaveTAB", "SaveCDL", "SaveText", "SaveXLS"};

class MainWindowCommands : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Each starter notes its name; the toolbar's Save also the format it would write.
        for (const char* name : kStarters)
            ActionTable::addStarter(name, [log = started, name = QString(name)](wMain& m) {
                // SaveChoice records the format chosen for the window's current output, for
                // example "SaveChoice:TAB" while pOutput is 1, so the test can check which radio
                // button Save follows.
                log->push_back(name == "SaveChoice" ? name + ":" + wMain::fSaveFormat(m.pOutput) : name);
            });
    }
    // The File items are enabled only while the main window is the active one, as the test with
    // another window shows, so tests that trigger them open through this helper.
    wMain& openActive() {
        wMain& m = open();
        m.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        return m;
    }
    // Looks up an action by name on the menu singleton that all windows share.
    static QAction* item(const char* name) { return mMenu::Instance().item(name); }

    std::shared_ptr<QStringList> started = std::make_shared<QStringList>();
};

// The toolbar is checked on a window that is never shown; the test needs only the actions' names,
// texts, tips and enabled states.
TEST_F(MainWindowCommands, ToolbarItemsInOrder) {
    wMain& m = open(false);
    struct Item {
        const char* name;
        const char* caption;
        const char* helpTag;
    } items[] = {
        {"tooOpenTAB", "Open TAB", "Open a Tab Delimited File"},
        {"tooOpenCSV", "Open CSV", "Open a Comma Separated File"},
        {"tooOpenText", "Open Text", "Open a Text File"},
        {"spc1", "Untitled", nullptr},
        {"tooPrefs", "Prefs", nullptr},
        {"spcLast", "Untitled", nullptr},
        {"tooSave", "Save", "Save the Contents of the Grid"},
        {"spc2", "Untitled", nullptr},
        {"tooZoom", "Zoom", "Zoom the Grid In / Out"},
        {"spc3", "Untitled", nullptr},
        {"tooHelp", "Help", "Open the Help Window"},
        {"tooSupport", "Support", "Send an Email to Support"},
    };
    const QList<QAction*> actions = m.tbMain1->actions();
    // The count is asserted first so that the indexed loop below cannot read past the end of the
    // actions.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        EXPECT_EQ(actions[i]->objectName(), items[i].name);
        EXPECT_EQ(actions[i]->text(), items[i].caption) << items[i].name;
        // Spacers and Prefs have no tip listed, so only their name and caption are compared.
        if (items[i].helpTag) {
            EXPECT_EQ(actions[i]->toolTip(), items[i].helpTag) << items[i].name;
        }
    }
    // Index 8 is the position of tooZoom in the table, so the field and the list must point to the
    // same action.
    EXPECT_EQ(m.tbMain1->tooZoom, actions[8]);
    // Without the preferences and help windows their buttons stay off.
    EXPECT_FALSE(m.tbMain1->tooPrefs->isEnabled());
    EXPECT_FALSE(m.tbMain1->tooHelp->isEnabled());
    for (QAction* a : {m.tbMain1->tooOpenTAB, m.tbMain1->tooOpenCSV, m.tbMain1->tooOpenText, m.tbMain1->tooSave,
                       m.tbMain1->tooZoom, m.tbMain1->tooSupport})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(MainWindowCommands, ToolbarOpenAndSaveStartTheirJobs) {
    wMain& m = open();
    m.tbMain1->tooOpenTAB->trigger();
    m.tbMain1->tooOpenCSV->trigger();
    m.tbMain1->tooOpenText->trigger();
    EXPECT_EQ(*started, QStringList({"OpenTAB", "OpenCSV", "OpenText"}));

    started->clear();
    m.tbMain1->tooSave->trigger();
    // There are six Save triggers but only five expected entries, and they are listed in trigger
    // order, so one of the triggers starts no job.
    for (int i : {0, 2, 3, 4}) {
        QTest::mouseClick(m.rb2[i], Qt::LeftButton);
        m.tbMain1->tooSave->trigger();
    }
    // The output index is set directly, without a radio button, to a value outside the five
    // buttons.
    m.pOutput = 7;
    m.tbMain1->tooSave->trigger();
    EXPECT_EQ(*started, QStringList({"SaveChoice:TAB", "SaveChoice:XLS", "SaveChoice:CSV", "SaveChoice:Custom",
                                     "SaveChoice:Text"}));
}

TEST_F(MainWindowCommands, MenuBarHoldsItsEntriesInOrder) {
    mMenu& bar = mMenu::Instance();
    // Both calls must return the same object, because the bar is one instance shared by every
    // window.
    EXPECT_EQ(&bar, &mMenu::Instance());
    EXPECT_EQ(bar.entryNames(""), QStringList({"FileMenu", "EditMenu", "ActionsMenu", "HelpMenu"}));
    struct Entry {
        const char* menu;
        const char* name;
        const char* caption;  // "-": separator
        QKeySequence shortcut = {};
    } entries[] = {
        {"FileMenu", "FileOpenTAB", "Open TAB"},
        {"FileMenu", "FileOpenCSV", "Open CSV"},
        {"FileMenu", "FileOpenText", "Open Text"},
        {"FileMenu", "UntitledSeparator2", "-"},
        {"FileMenu", "FileSaveXLS", "Save XLS"},
        {"FileMenu", "FileSaveTAB", "Save TAB"},
        {"FileMenu", "FileSaveCSV", "Save CSV"},
        {"FileMenu", "FileSaveCDL", "Save CDL"},
        {"FileMenu", "FileSaveText", "Save Text"},
        {"FileMenu", "UntitledSeparator1", "-"},
        {"FileMenu", "FileCheckForUpdates", "Check For Updates ..."},
        {"FileMenu", "FileQuit", "&Quit", QKeySequence("Ctrl+Q")},
        {"EditMenu", "EditUndo", "&Undo", QKeySequence("Ctrl+Z")},
        {"EditMenu", "UntitledMenu1", "-"},
        {"EditMenu", "EditCut", "Cu&t", QKeySequence("Ctrl+X")},
        {"EditMenu", "EditCopy", "&Copy", QKeySequence("Ctrl+C")},
        {"EditMenu", "EditPaste", "&Paste", QKeySequence("Ctrl+V")},
        {"EditMenu", "EditClear", "&Delete"},
        {"EditMenu", "UntitledMenu0", "-"},
        {"EditMenu", "EditSelectAll", "Select &All", QKeySequence("Ctrl+A")},
        {"ActionsMenu", "UtilitiesFullScrteenToggle", "Full Screen Toggle", QKeySequence("Ctrl+\\")},
        {"ActionsMenu", "UntitledSeparator0", "-"},
        {"ActionsMenu", "ActionsViewWindowSettings", "View Window Settings"},
        {"HelpMenu", "HelpAboutVellumax", "About"},
        {"HelpMenu", "HelpVellumaxHelp", "Help"},
        {"HelpMenu", "QorPreferences", "Preferences"},
        {"HelpMenu", "HelpSendFeedback", "Send Feedback"},
        {"HelpMenu", "UntitledSeparator", "-"},
        {"HelpMenu", "HelpTessalineWebsite", "Tessaline Website"},
        {"HelpMenu", "HelpTessalineBlog", "Tessaline Blog"},
        {"HelpMenu", "UntitledSeparator3", "-"},
        {"HelpMenu", "HelpVisitOurWebsite", "Product Website [Localised]"},
        {"HelpMenu", "HelpProductWebsiteEnglish", "Product Website [English]"},
        {"HelpMenu", "UntitledSeparator4", "-"},
        {"HelpMenu", "HelpTwittertessaline", "Twitter @tessaline"},
    };
    // Names are collected per menu in table order, so each entry's expected index in its menu is
    // the count so far minus one.
    std::map<QString, QStringList> perMenu;
    for (const Entry& e : entries) {
        perMenu[e.menu] << e.name;
        QAction* a = bar.item(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        if (QLatin1String(e.caption) == QLatin1String("-")) {
            EXPECT_TRUE(a->isSeparator()) << e.name;
        } else {
            EXPECT_EQ(a->text(), e.caption) << e.name;
            EXPECT_EQ(a->shortcut(), e.shortcut) << e.name;
        }
        // A separator or item in the wrong place fails here, because the index is checked even for
        // separators.
        EXPECT_EQ(bar.menu(e.menu)->actions().indexOf(a), perMenu[e.menu].size() - 1) << e.name;
    }
    // After the loop, the whole list is compared as well, so an extra entry that no table row
    // names also fails.
    for (const auto& [menu, names] : perMenu) {
        EXPECT_EQ(bar.entryNames(menu), names);
        EXPECT_EQ(bar.menu(menu)->actions().size(), names.size());
    }
    struct Title {
        const char* menu;
        const char* caption;
    } titles[] = {{"FileMenu", "&File"}, {"EditMenu", "&Edit"}, {"ActionsMenu", "Actions"}, {"HelpMenu", "Help"}};
    // The menus themselves are found by name like their items, and their action text is the title
    // shown on the bar.
    for (const Title& t : titles) EXPECT_EQ(bar.item(t.menu)->text(), t.caption);
}

// The window's own menu bar shows the shared menus in the same order, even when the window has not
// been shown.
TEST_F(MainWindowCommands, WindowCarriesTheSharedMenus) {
    wMain& m = open(false);
    QStringList titles;
    for (QAction* a : m.menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "Actions", "Help"}));
}

TEST_F(MainWindowCommands, FileItemsStartTheirJobs) {
    openActive();
    struct Case {
        const char* item;
        const char* starter;
    } cases[] = {{"FileOpenCSV", "OpenCSV"}, {"FileOpenTAB", "OpenTAB"}, {"FileOpenText", "OpenText"},
                 {"FileSaveCDL", "SaveCDL"}, {"FileSaveCSV", "SaveCSV"}, {"FileSaveTAB", "SaveTAB"},
                 {"FileSaveXLS", "SaveXLS"}, {"FileSaveText", "SaveText"}};
    for (const Case& c : cases) {
        // The log is cleared for each item, so each trigger must start exactly its one job and
        // nothing else.
        started->clear();
        // Asserting that the item is enabled first makes a disabled item fail with a clear message
        // instead of an empty log.
        ASSERT_TRUE(item(c.item)->isEnabled()) << c.item;
        item(c.item)->trigger();
        EXPECT_EQ(*started, QStringList{c.starter}) << c.item;
    }
}

TEST_F(MainWindowCommands, HelpWebItemsOpenTheirAddresses) {
    openActive();
    auto recorder = std::make_unique<UrlRecorder>();
    const auto log = recorder->log;
    // Addresses are recorded instead of opened; the log pointer is kept before the recorder is
    // moved.
    platform::setUrlOpener(std::move(recorder));
    // The guard resets the opener on every exit, including an early return from a failed ASSERT.
    const auto resetOpener = qScopeGuard([] { platform::setUrlOpener(nullptr); });
    const struct Case {
        const char* item;
        std::string address;
    } cases[] = {
        {"HelpTwittertessaline", "https://twitter.com/tessaline"},
        {"HelpTessalineBlog", "https://blog.tessaline.invalid/"},
        {"HelpTessalineWebsite", "https://www.tessaline.invalid/"},
        {"HelpVisitOurWebsite", AppOrThrow().GETpProductWebsiteLocalised().toStdString()},
        {"HelpProductWebsiteEnglish", AppOrThrow().GETpProductWebsiteEnglish().toStdString()},
    };
    for (const Case& c : cases) {
        log->clear();
        item(c.item)->trigger();
        EXPECT_EQ(*log, std::vector<std::string>{c.address}) << c.item;
    }
}

// These five items stay disabled while their windows are absent; the eight below stay enabled even
// with the main window active.
TEST_F(MainWindowCommands, ItemsWithoutAWindowToShowStayDisabled) {
    openActive();
    for (const char* name : {"QorPreferences", "FileCheckForUpdates", "HelpAboutVellumax", "HelpVellumaxHelp",
                             "ActionsViewWindowSettings"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    for (const char* name : {"HelpSendFeedback", "HelpVisitOurWebsite", "HelpProductWebsiteEnglish",
                             "HelpTessalineWebsite", "HelpTessalineBlog", "HelpTwittertessaline",
                             "UtilitiesFullScrteenToggle", "FileQuit"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;
}

// The shared bar is attached to a plain window. While that window is active, the File items
// disable and a trigger starts nothing. When the main window is activated again, they enable
// again.
TEST_F(MainWindowCommands, AnotherWindowWithTheBarRunsNoneOfTheMainWindowsCommands) {
    wMain& m = openActive();
    QMainWindow other;
    mMenu::Instance().attachTo(other.menuBar());
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(item("FileOpenCSV")->isEnabled());
    item("FileOpenCSV")->trigger();
    EXPECT_TRUE(started->isEmpty());

    m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    EXPECT_TRUE(item("FileOpenCSV")->isEnabled());
}

TEST_F(MainWindowCommands, FullScreenToggleHidesTheMenuBarAndItsShortcutStillWorks) {
    wMain& m = openActive();
    item("UtilitiesFullScrteenToggle")->trigger();
    EXPECT_TRUE(m.isFullScreen());
    EXPECT_FALSE(m.menuBar()->isVisible());

    QTest::keyClick(&m, Qt::Key_Backslash, Qt::ControlModifier);
    EXPECT_FALSE(m.isFullScreen());
    EXPECT_TRUE(m.menuBar()->isVisible());
}

TEST_F(MainWindowCommands, MenuBarComesBackWhenTheWindowManagerEndsFullScreen) {
    wMain& m = openActive();
    item("UtilitiesFullScrteenToggle")->trigger();
    ASSERT_FALSE(m.menuBar()->isVisible());

    // A window manager that refuses full screen, or a user leaving it by its own key, resets the state.
    m.setWindowState(m.windowState() & ~Qt::WindowFullScreen);
    // The bar is shown again even though the toggle item was never used to leave full screen.
    EXPECT_TRUE(m.menuBar()->isVisible());

    item("UtilitiesFullScrteenToggle")->trigger();
    EXPECT_TRUE(m.isFullScreen());
    EXPECT_FALSE(m.menuBar()->isVisible());
}

TEST_F(MainWindowCommands, EditItemsActOnTheFocusedTextField) {
    openActive();
    // With no text field focused, Select All is disabled.
    EXPECT_FALSE(item("EditSelectAll")->isEnabled());
    // The sheet is its own top-level window but has the main window as its parent; that link is
    // what lets File commands reach the main window at the end.
    QWidget sheet(w.data(), Qt::Window);
    auto* field = new QLineEdit("some text", &sheet);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    field->setFocus();
    // Events are processed so the focus change reaches the Edit items' enabling before they are
    // checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(item("EditSelectAll")->isEnabled());
    item("EditSelectAll")->trigger();
    EXPECT_EQ(field->selectedText(), "some text");
    item("EditClear")->trigger();
    EXPECT_EQ(field->text(), "");
    item("EditUndo")->trigger();
    EXPECT_EQ(field->text(), "some text");
    // The task dialogs' text box too.
    auto* box = new platform::TextArea(&sheet);
    box->setText(QStringLiteral("box\ntext"));
    box->show();
    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(item("EditSelectAll")->isEnabled());
    item("EditSelectAll")->trigger();
    EXPECT_EQ(box->selectedText(), QStringLiteral("box\ntext"));
    // Cut puts the selected text on the system clipboard and empties the box, so the two pastes
    // below insert it twice.
    item("EditCut")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("box\ntext"));
    EXPECT_EQ(box->text(), QString());
    item("EditPaste")->trigger();
    item("EditPaste")->trigger();
    // Two pastes of "box\ntext" join into "box\ntextbox\ntext".
    EXPECT_EQ(box->text(), QStringLiteral("box\ntextbox\ntext"));
    // Selection 0 to 4 covers "box\n", since the newline counts as one character, so Delete leaves
    // "textbox\ntext".
    box->setSelection(0, 4);
    item("EditClear")->trigger();
    EXPECT_EQ(box->text(), QStringLiteral("textbox\ntext"));
    item("EditUndo")->trigger();
    EXPECT_EQ(box->text(), QStringLiteral("box\ntextbox\ntext"));
    // With the box read-only, Delete must leave the text unchanged.
    box->setReadOnly(true);
    QCoreApplication::processEvents();
    item("EditClear")->trigger();
    EXPECT_EQ(box->text(), QStringLiteral("box\ntextbox\ntext"));
    // A window of the main window's passes its commands on to it.
    started->clear();
    item("FileOpenTAB")->trigger();
    EXPECT_EQ(*started, QStringList{"OpenTAB"});
}

} // namespace
