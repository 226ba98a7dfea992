// The toolbar's and the menu bar's commands of the main window.
#include "mainwindow/wMain.h"

#include "app/Links.h"
#include "app/UpdateEntry.h"
#include "app/Vellumax.h"
#include "app/mMenu.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/tbMain.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QMenuBar>
#include <QUrl>

namespace {

const QString kFullScreenItem = QStringLiteral("UtilitiesFullScrteenToggle");

void showUrl(const QString& address) { platform::urlOpener().open(QUrl(address)); }

bool same(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

bool run(const char* starter, wMain& w) {
    ActionTable::runStarter(QLatin1String(starter), w);
    return true;
}

// Items whose windows or jobs the program does not have are left without a handler, so they stay
// disabled; a starter-backed item is enabled while its job is registered.
struct MenuHandler {
    const char* item;
    bool (wMain::*handler)();
    const char* starter;
};

const MenuHandler kMenuHandlers[] = {
    {"QorPreferences", &wMain::_QorPreferences_Action, "Preferences"},
    {"HelpVellumaxHelp", &wMain::_HelpVellumaxHelp_Action, "Help"},
    {"HelpSendFeedback", &wMain::_HelpSendFeedback_Action, nullptr},
    {"HelpVisitOurWebsite", &wMain::_HelpVisitOurWebsite_Action, nullptr},
    {"HelpAboutVellumax", &wMain::_HelpAboutVellumax_Action, "About"},
    {"FileOpenCSV", &wMain::_FileOpenCSV_Action, "OpenCSV"},
    {"FileOpenTAB", &wMain::_FileOpenTAB_Action, "OpenTAB"},
    {"FileSaveCDL", &wMain::_FileSaveCDL_Action, "SaveCDL"},
    {"FileSaveCSV", &wMain::_FileSaveCSV_Action, "SaveCSV"},
    {"FileSaveTAB", &wMain::_FileSaveTAB_Action, "SaveTAB"},
    {"FileSaveXLS", &wMain::_FileSaveXLS_Action, "SaveXLS"},
    {"FileOpenText", &wMain::_FileOpenText_Action, "OpenText"},
    {"FileSaveText", &wMain::_FileSaveText_Action, "SaveText"},
    {"HelpTwittertessaline", &wMain::_HelpTwittertessaline_Action, nullptr},
    {"HelpProductWebsiteEnglish", &wMain::_HelpProductWebsiteEnglish_Action, nullptr},
    {"HelpTessalineBlog", &wMain::_HelpTessalineBlog_Action, nullptr},
    {"HelpTessalineWebsite", &wMain::_HelpTessalineWebsite_Action, nullptr},
    {"UtilitiesFullScrteenToggle", &wMain::_UtilitiesFullScrteenToggle_Action, nullptr},
    {"ActionsViewWindowSettings", &wMain::_ActionsViewWindowSettings_Action, "ViewWindowSettings"},
};

} // namespace

void wMain::AddMenuHandlers() {
    mMenu& bar = mMenu::Instance();
    for (const MenuHandler& h : kMenuHandlers) {
        mMenu::Handler canAct;
        if (h.starter) canAct = [starter = QLatin1String(h.starter)] { return ActionTable::hasStarter(starter); };
        bar.AddMenuHandler(this, QLatin1String(h.item), [this, f = h.handler] { return (this->*f)(); },
                           std::move(canAct));
    }
    bar.AddMenuHandler(
        this, QStringLiteral("FileCheckForUpdates"), [this] { return _FileCheckForUpdates_Action(); },
        [] { return mCodebaseStd::hasUpdateCheck(); });
    // Its shortcut must work also while full screen hides the menu bar.
    addAction(bar.item(kFullScreenItem));
}

void wMain::refreshToolbarEnabling() {
    tbMain1->tooOpenTAB->setEnabled(ActionTable::hasStarter(QStringLiteral("OpenTAB")));
    tbMain1->tooOpenCSV->setEnabled(ActionTable::hasStarter(QStringLiteral("OpenCSV")));
    tbMain1->tooOpenText->setEnabled(ActionTable::hasStarter(QStringLiteral("OpenText")));
    tbMain1->tooSave->setEnabled(ActionTable::hasStarter(QStringLiteral("SaveChoice")));
    tbMain1->tooPrefs->setEnabled(ActionTable::hasStarter(QStringLiteral("Preferences")));
    tbMain1->tooHelp->setEnabled(ActionTable::hasStarter(QStringLiteral("Help")));
}

void wMain::tbMain1_Action(QAction* item) {
    const QString name = item->objectName();
    if (same(name, "tooOpenTAB")) {
        run("OpenTAB", *this);
    } else if (same(name, "tooOpenCSV")) {
        run("OpenCSV", *this);
    } else if (same(name, "tooOpenText")) {
        run("OpenText", *this);
    } else if (same(name, "tooHelp")) {
        sHelp();
    } else if (same(name, "tooSupport")) {
        mCodebaseStd::sEmailSupport();
    } else if (same(name, "tooZoom")) {
        const QString zoom = AppOrThrow().GETpZoomStatus();
        if (same(zoom, "Out")) sZoomIn();
        else if (same(zoom, "In")) sZoomOut();
    } else if (same(name, "tooPrefs")) {
        run("Preferences", *this);
    } else if (same(name, "tooSave")) {
        if (!fSaveFormat(pOutput).isEmpty()) run("SaveChoice", *this);
    }
}

void wMain::sHelp() { ActionTable::runStarter(QStringLiteral("Help"), *this); }

bool wMain::_HelpVellumaxHelp_Action() {
    sHelp();
    return true;
}

bool wMain::_HelpSendFeedback_Action() {
    mCodebaseStd::sSendFeedback();
    return true;
}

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

bool wMain::_QorPreferences_Action() { return run("Preferences", *this); }
bool wMain::_HelpAboutVellumax_Action() { return run("About", *this); }
bool wMain::_ActionsViewWindowSettings_Action() { return run("ViewWindowSettings", *this); }

bool wMain::_FileOpenCSV_Action() { return run("OpenCSV", *this); }
bool wMain::_FileOpenTAB_Action() { return run("OpenTAB", *this); }
bool wMain::_FileOpenText_Action() { return run("OpenText", *this); }
bool wMain::_FileSaveCDL_Action() { return run("SaveCDL", *this); }
bool wMain::_FileSaveCSV_Action() { return run("SaveCSV", *this); }
bool wMain::_FileSaveTAB_Action() { return run("SaveTAB", *this); }
bool wMain::_FileSaveXLS_Action() { return run("SaveXLS", *this); }
bool wMain::_FileSaveText_Action() { return run("SaveText", *this); }

bool wMain::_FileCheckForUpdates_Action() {
    mCodebaseStd::sCheckForUpdates(true, this);
    return true;
}

bool wMain::_UtilitiesFullScrteenToggle_Action() {
    // The menu bar follows in changeEvent, which also sees the window manager's own state changes.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    return true;
}
