#include "app/Startup.h"
#include "app/Vellumax.h"
#include "mainwindow/wMain.h"
#include "platform/files/UserFolders.h"
#include "program/JobRegistration.h"
#include "windows/cAutoUpdate.h"

int main(int argc, char** argv) {
    // Before Qt and the libraries it loads read a per-user folder.
    platform::ProcessUserFolders folders;
    platform::settleUserFolders(folders);
    Vellumax app(argc, argv);
    registerAllJobs();
    cAutoUpdate::sRegister();
    // The main window is the default window; it opens after the start-up steps have run.
    return Startup::sRun(app, [] { wMain::Instance().show(); });
}
