#include "windows/RegisterSettingsWindows.h"

#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "windows/wAbout.h"
#include "windows/wGeneralSettings.h"
#include "windows/wViewWinSettings.h"

namespace windows {

namespace {
// Shows the window's single instance, bringing an open one to the front.
template <class W>
void showWindow(wMain&) {
    W& w = W::Instance();
    w.show();
    w.raise();
    w.activateWindow();
}
} // namespace

void registerSettingsWindows() {
    using namespace ActionNames::Starter;
    ActionTable::addStarter(QLatin1String(kPreferences), showWindow<wGeneralSettings>);
    ActionTable::addStarter(QLatin1String(kAbout), showWindow<wAbout>);
    ActionTable::addStarter(QLatin1String(kViewWindowSettings), showWindow<wViewWinSettings>);
}

} // namespace windows
