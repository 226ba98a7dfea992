/*
 * Builds the application, registers jobs, runs Event_Open, shows the main window, then runs the
 * event loop.
 */
#include "app/Vellumax.h"
#include "app/main/JobRegistration.h"
#include "mainwindow/wMain.h"

int main(int argc, char** argv) {
    Vellumax app(argc, argv);
    registerAllJobs();
    app.Event_Open();
    wMain& w = wMain::Instance();
    w.show();
    return app.exec();
}
