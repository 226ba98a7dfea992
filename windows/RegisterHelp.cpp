/*
 * Registers the Help starter, which ignores the main window it is given and brings the single Help
 * window to the front with focus.
 */
#include "windows/RegisterHelp.h"

#include "mainwindow/ActionNames.h"
#include "mainwindow/ActionTable.h"
#include "windows/wHelp.h"

namespace windows {

void registerHelp() {
    ActionTable::addStarter(QLatin1String(ActionNames::Starter::kHelp), [](wMain&) {
        wHelp& help = wHelp::Instance();
        help.show();
        help.raise();
        help.activateWindow();
    });
}

} // namespace windows
