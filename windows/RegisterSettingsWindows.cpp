#include "windows/RegisterSettingsWindows.h"

#include "mainwindow/ActionTable.h"
#include "windows/wAbout.h"
#include "windows/wGeneralSettings.h"
#include "windows/wViewWinSettings.h"

#include <QWidget>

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
    ActionTable::addStarter(QStringLiteral("Preferences"), showWindow<wGeneralSettings>);
    ActionTable::addStarter(QStringLiteral("About"), showWindow<wAbout>);
    ActionTable::addStarter(QStringLiteral("ViewWindowSettings"), showWindow<wViewWinSettings>);
}

} // namespace windows
