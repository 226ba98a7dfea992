// The toolbar's and the menu bar's commands of the main window.
#include "mainwindow/wMain.h"

#include "app/Links.h"
#include "app/UpdateEntry.h"
#include "app/Vellumax.h"
#include "app/mMenu.h"
#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/tbMain.h"
#include "platform/net/UrlOpener.h"

#include <QAction>
#include <QUrl>

namespace {

namespace Starter = ActionNames::Starter;

// Spelled as in the kMenuHandlers row it names; AddMenuHandlers also adds this item's action to
// the window.
const QString kFullScreenItem = QStringLiteral("UtilitiesFullScrteenToggle");

void showUrl(const QString& address) { platform::urlOpener().open(QUrl(address)); }

// The match ignores case, so a toolbar name or zoom status of "OUT" matches "Out".
bool same(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Returns true whatever runStarter does, so the menu handlers built on it always report success.
bool run(const char* starter, wMain& w) {
    ActionTable::runStarter(QLatin1String(starter), w);
    return true;
}

// Items whose windows or jobs the program does not have are left without a handler, so they stay
// disabled; a starter-backed item is enabled while its job is registered.
struct MenuHandler {
    // Menu item name given to mMenu::AddMenuHandler.
    const char* item;
    // Member run on the window when the item is chosen; its bool becomes the handler's result.
    bool (wMain::*handler)();
    // When set, the item's enabling check asks ActionTable for this starter; nullptr passes an
    // empty check.
    const char* starter;
};

// One row per menu item, registered in this order. Rows that share a starter with a toolbar button
// run the same job as that button.
const MenuHandler kMenuHandlers[] = {
    {"QorPreferences", &wMain::_QorPreferences_Action, Starter::kPreferences},
    {"HelpVellumaxHelp", &wMain::_HelpVellumaxHelp_Action, Starter::kHelp},
    {"HelpSendFeedback", &wMain::_HelpSendFeedback_Action, nullptr},
    {"HelpVisitOurWebsite", &wMain::_HelpVisitOurWebsite_Action, nullptr},
    {"HelpAboutVellumax", &wMain::_HelpAboutVellumax_Action, Starter::kAbout},
    {"FileOpenCSV", &wMain::_FileOpenCSV_Action, Starter::kOpenCSV},
    {"FileOpenTAB", &wMain::_FileOpenTAB_Action, Starter::kOpenTAB},
    {"FileSaveCDL", &wMain::_FileSaveCDL_Action, Starter::kSaveCDL},
    {"FileSaveCSV", &wMain::_FileSaveCSV_Action, Starter::kSaveCSV},
    {"FileSaveTAB", &wMain::_FileSaveTAB_Action, Starter::kSaveTAB},
    {"FileSaveXLS", &wMain::_FileSaveXLS_Action, Starter::kSaveXLS},
    {"FileOpenText", &wMain::_FileOpenText_Action, Starter::kOpenText},
    {"FileSaveText", &wMain::_FileSaveText_Action, Starter::kSaveText},
    {"HelpTwittertessaline", &wMain::_HelpTwittertessaline_Action, nullptr},
    {"HelpProductWebsiteEnglish", &wMain::_HelpProductWebsiteEnglish_Action, nullptr},
    {"HelpTessalineBlog", &wMain::_HelpTessalineBlog_Action, nullptr},
    {"HelpTessalineWebsite", &wMain::_HelpTessalineWebsite_Action, nullptr},
    {"UtilitiesFullScrteenToggle", &wMain::_UtilitiesFullScrteenToggle_Action, nullptr},
    {"ActionsViewWindowSettings", &wMain::_ActionsViewWindowSettings_Action, Starter::kViewWindowSettings},
};

} // namespace

void wMain::AddMenuHandlers() {
    mMenu& bar = mMenu::Instance();
    for (const MenuHandler& h : kMenuHandlers) {
        mMenu::Handler canAct;
        // The check calls hasStarter each time it is asked, so it reflects the starters registered
        // at that moment.
        if (h.starter) canAct = [starter = QLatin1String(h.starter)] { return ActionTable::hasStarter(starter); };
        // The member pointer is copied into the lambda and called on this window.
        bar.AddMenuHandler(this, QLatin1String(h.item), [this, f = h.handler] { return (this->*f)(); },
                           std::move(canAct));
    }
    // Registered apart from the table because its enabling asks mCodebaseStd::hasUpdateCheck, not
    // ActionTable.
    bar.AddMenuHandler(
        this, QStringLiteral("FileCheckForUpdates"), [this] { return _FileCheckForUpdates_Action(); },
        [] { return mCodebaseStd::hasUpdateCheck(); });
    // Its shortcut must work also while full screen hides the menu bar.
    addAction(bar.item(kFullScreenItem));
}

// Enables each toolbar button only while the starter its press runs is registered. Help follows
// kHelp through sHelp, and tooSupport and tooZoom are never disabled here.
void wMain::refreshToolbarEnabling() {
    const auto has = [](const char* starter) { return ActionTable::hasStarter(QLatin1String(starter)); };
    tbMain1->tooOpenTAB->setEnabled(has(Starter::kOpenTAB));
    tbMain1->tooOpenCSV->setEnabled(has(Starter::kOpenCSV));
    tbMain1->tooOpenText->setEnabled(has(Starter::kOpenText));
    tbMain1->tooSave->setEnabled(has(Starter::kSaveChoice));
    tbMain1->tooPrefs->setEnabled(has(Starter::kPreferences));
    tbMain1->tooHelp->setEnabled(has(Starter::kHelp));
}

// Chooses the work by the pressed action's objectName, compared without case; a name not listed
// does nothing.
void wMain::tbMain1_Action(QAction* item) {
    const QString name = item->objectName();
    if (same(name, "tooOpenTAB")) {
        run(Starter::kOpenTAB, *this);
    } else if (same(name, "tooOpenCSV")) {
        run(Starter::kOpenCSV, *this);
    } else if (same(name, "tooOpenText")) {
        run(Starter::kOpenText, *this);
    } else if (same(name, "tooHelp")) {
        sHelp();
    } else if (same(name, "tooSupport")) {
        mCodebaseStd::sEmailSupport();
    } else if (same(name, "tooZoom")) {
        // Toggles the zoom: "Out" zooms in and "In" zooms out; any other status leaves the layout
        // as it is.
        const QString zoom = AppOrThrow().GETpZoomStatus();
        if (same(zoom, "Out")) sZoomIn();
        else if (same(zoom, "In")) sZoomOut();
    } else if (same(name, "tooPrefs")) {
        run(Starter::kPreferences, *this);
    } else if (same(name, "tooSave")) {
        // Saving starts only when fSaveFormat gives a non-empty format for pOutput, the output
        // choice that rb2_Action keeps between 0 and 4.
        if (!fSaveFormat(pOutput).isEmpty()) run(Starter::kSaveChoice, *this);
    }
}

// Shared by the toolbar's Help button and the Help menu item.
void wMain::sHelp() { run(Starter::kHelp, *this); }

bool wMain::_HelpVellumaxHelp_Action() {
    sHelp();
    return true;
}

bool wMain::_HelpSendFeedback_Action() {
    mCodebaseStd::sSendFeedback();
    return true;
}

// Opens the localised product site; _HelpProductWebsiteEnglish_Action opens the English one.
bool wMain::_HelpVisitOurWebsite_Action() {
    showUrl(AppOrThrow().GETpProductWebsiteLocalised());
    return true;
}

bool wMain::_HelpProductWebsiteEnglish_Action() {
    showUrl(AppOrThrow().GETpProductWebsiteEnglish());
    return true;
}

bool wMain::_HelpTwittertessaline_Action() {
    showUrl(QStringLiteral("https://twitter.com/tessaline"));
    return true;
}

bool wMain::_HelpTessalineBlog_Action() {
    showUrl(QStringLiteral("https://blog.tessaline.invalid/"));
    return true;
}

bool wMain::_HelpTessalineWebsite_Action() {
    showUrl(QStringLiteral("https://www.tessaline.invalid/"));
    return true;
}

// These return run's result, which is always true.
bool wMain::_QorPreferences_Action() { return run(Starter::kPreferences, *this); }
bool wMain::_HelpAboutVellumax_Action() { return run(Starter::kAbout, *this); }
bool wMain::_ActionsViewWindowSettings_Action() { return run(Starter::kViewWindowSettings, *this); }

bool wMain::_FileOpenCSV_Action() { return run(Starter::kOpenCSV, *this); }
bool wMain::_FileOpenTAB_Action() { return run(Starter::kOpenTAB, *this); }
bool wMain::_FileOpenText_Action() { return run(Starter::kOpenText, *this); }
bool wMain::_FileSaveCDL_Action() { return run(Starter::kSaveCDL, *this); }
bool wMain::_FileSaveCSV_Action() { return run(Starter::kSaveCSV, *this); }
bool wMain::_FileSaveTAB_Action() { return run(Starter::kSaveTAB, *this); }
bool wMain::_FileSaveXLS_Action() { return run(Starter::kSaveXLS, *this); }
bool wMain::_FileSaveText_Action() { return run(Starter::kSaveText, *this); }

// Passes true and this window to mCodebaseStd's update check.
bool wMain::_FileCheckForUpdates_Action() {
    mCodebaseStd::sCheckForUpdates(true, this);
    return true;
}

// XOR flips only the full-screen bit: a maximized window becomes maximized and full screen, and
// the next toggle returns it to just maximized.
bool wMain::_UtilitiesFullScrteenToggle_Action() {
    // The menu bar follows in changeEvent, which also sees the window manager's own state changes.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    return true;
}
