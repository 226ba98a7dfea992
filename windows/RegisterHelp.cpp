#include "windows/RegisterHelp.h"

#include "mainwindow/ActionTable.h"
#include "windows/wHelp.h"

namespace windows {

void registerHelp() {
    ActionTable::addStarter(QStringLiteral("Help"), [](wMain&) {
        wHelp& help = wHelp::Instance();
        help.show();
        help.raise();
        help.activateWindow();
    });
}

} // namespace windows
