/*
 * Calls each job folder's registration function once, in a fixed order, to fill the action table
 * with every job's entries at start-up.
 */
#include "program/JobRegistration.h"

#include "io/Register.h"
#include "tasks/find/Register.h"
#include "tasks/insertformat/Register.h"
#include "tasks/remove/Register.h"
#include "windows/RegisterHelp.h"
#include "windows/RegisterSettingsWindows.h"

void registerAllJobs() {
    io::registerJobs();
    tasks::remove::registerJobs();
    tasks::find::registerJobs();
    tasks::insertformat::registerJobs();
    windows::registerHelp();
    windows::registerSettingsWindows();
}
