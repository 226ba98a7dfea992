#pragma once
// The program's start: file types, the application's open event with its start-up steps, and
// then the default window. The window is handed in, so that app/ does not depend on it.
#include <QString>

#include <functional>
#include <vector>

class Vellumax;

namespace Startup {

struct Step {
    QString name;
    std::function<void()> run;
};

// The steps of the open event, in their order: data-file names, main screen size, platform
// code, settings, key of the localised-settings file, localised web addresses.
// Tests may replace a step's routine and must put it back.
std::vector<Step>& sSteps();

// Runs the steps in order inside one catch. A step that throws skips the rest and shows
// "Startup Exception: 1010"; the program runs on with what the earlier steps set. An exception
// raised while that warning is shown is not caught here.
void sRunSteps(const std::vector<Step>& steps);

// Everything between creating the application object and entering its event loop.
void sLaunch(Vellumax& app, const std::function<void()>& makeDefaultView);

// sLaunch, then the event loop (`eventLoop`, the application's own when empty) until the program
// quits; returns the exit code. An exception thrown by the launch, or out of the event loop past
// notify(), goes to the application's unhandled-exception handler like any other. After one from
// the launch the program runs on only when a window shows (else exit code 1); after one from the
// loop the loop is entered again.
int sRun(Vellumax& app, const std::function<void()>& makeDefaultView, const std::function<int()>& eventLoop = {});

} // namespace Startup
