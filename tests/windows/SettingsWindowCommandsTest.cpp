// The main window's Prefs button and its Preferences, About and View Window Settings items: each
// opens its window once; after Delete Preferences the main window's close stores no place.
#include "SettingsWindowsFixture.h"

#include "app/mMenu.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"
#include "windows/RegisterSettingsWindows.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>

namespace {

// Each test starts with speech set to "FALSE" and a registered set of settings windows, then
// builds and shows a fresh main window. TearDown deletes that window, waits for the platform
// threads, and only then puts the saved speech setting back.
class SettingsWindowCommands : public SettingsWindowsFixture {
protected:
    void SetUp() override {
        SettingsWindowsFixture::SetUp();
        // The run's own speech setting is kept here so TearDown can restore it, whatever this test
        // changes.
        savedSpeech = mGeneralSettings::GETpUseSpeech();
        mGeneralSettings::SETpUseSpeech("FALSE");
        windows::registerSettingsWindows();
        main = new wMain;
        shown(*main.data());
    }
    void TearDown() override {
        // main is a QPointer, so data() is null if the window has already deleted itself, and
        // deleting null does nothing.
        delete main.data();
        // This waits up to 10000 ms for threads to finish before speech is restored and the
        // fixture removes its files.
        platform::waitForThreads(10000);
        mGeneralSettings::SETpUseSpeech(savedSpeech);
        SettingsWindowsFixture::TearDown();
    }
    // Because ASSERT_TRUE sits in a void helper, a failure returns only from this helper and not
    // from the calling test.
    void activateMain() {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.data()));
    }
    template <class W>
    static int count() {
        int n = 0;
        // The bool is added as 0 or 1, so hidden windows and other top-level widgets add nothing.
        for (QWidget* w : QApplication::topLevelWidgets()) n += dynamic_cast<W*>(w) != nullptr && w->isVisible();
        return n;
    }

    QPointer<wMain> main;
    QString savedSpeech;
};

TEST_F(SettingsWindowCommands, EachCommandOpensItsWindowOnce) {
    EXPECT_TRUE(main->tbMain1->tooPrefs->isEnabled());
    main->tbMain1->tooPrefs->trigger();
    wGeneralSettings* prefs = wGeneralSettings::Existing();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->parentWidget(), nullptr) << "shown without a parent";

    // For each command, existing returns the single instance of its window and open counts the
    // visible ones of that type.
    struct Item {
        const char* name;
        std::function<QWidget*()> existing;
        std::function<int()> open;
    } items[] = {
        {"QorPreferences", [] { return wGeneralSettings::Existing(); }, [] { return count<wGeneralSettings>(); }},
        {"HelpAboutVellumax", [] { return wAbout::Existing(); }, [] { return count<wAbout>(); }},
        {"ActionsViewWindowSettings", [] { return wViewWinSettings::Existing(); },
         [] { return count<wViewWinSettings>(); }},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        QAction* action = mMenu::Instance().item(item.name);
        // Each command is triggered twice, and the count must stay 1 both times. Reactivating main
        // before each trigger makes the trigger come from the main window, not from the window
        // opened last time.
        for (int k = 0; k < 2; ++k) {
            activateMain();
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
            ASSERT_NE(item.existing(), nullptr);
            EXPECT_TRUE(item.existing()->isVisible());
            EXPECT_EQ(item.open(), 1);
        }
    }
    // Preferences has been opened again through the menu, yet the toolbar button still reaches the
    // first window.
    main->tbMain1->tooPrefs->trigger();
    EXPECT_EQ(wGeneralSettings::Existing(), prefs);
    EXPECT_EQ(count<wGeneralSettings>(), 1);
}

TEST_F(SettingsWindowCommands, AfterDeletePreferencesTheMainWindowStoresNoPlace) {
    // The window is moved off zero so that any place written on close would be a real one.
    main->move(200, 210);
    main->tbMain1->tooPrefs->trigger();
    QTest::mouseClick(wGeneralSettings::Existing()->btnDelPrefs, Qt::LeftButton);
    // This runs the deletions queued by the Delete Preferences click before the main window
    // closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(cacheRow("Main").has_value());
    // The Preferences row is checked to show that only the main window's place is withheld.
    EXPECT_TRUE(cacheRow("Preferences").has_value()) << "every other window still stores its place";
}

} // namespace
