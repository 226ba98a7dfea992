/*
 * Holds the ordered list of start-up steps and takes the program from launch to exit. sRun calls
 * sLaunch, which sets up file types and the menu bar, lets the application's open event run the
 * steps through sRunSteps, and then makes the default view. After that sRun enters the event loop.
 * Exceptions from the launch or the loop go to the application's unhandled-exception handler
 * through report. A failed launch ends the program unless a window is showing.
 */
#include "app/Startup.h"

#include "app/FileTypes.h"
#include "app/LocalisedSettings.h"
#include "app/Vellumax.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "app/mMenu.h"
#include "app/mProgramInfo.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace Startup {

std::vector<Step>& sSteps() {
    // A function-local static, so the list is built once, on the first call, and every caller
    // shares and may edit the same entries.
    static std::vector<Step> steps = {
        {QStringLiteral("sSetFileNameConstants"), mCodebaseStd::sSetFileNameConstants},
        {QStringLiteral("sSetMainScreenResolution"), mCodebaseStd::sSetMainScreenResolution},
        {QStringLiteral("sSetPlatformVariable"), mCodebaseStd::sSetPlatformVariable},
        {QStringLiteral("sLoadPrefs"), mGeneralSettings::sLoadPrefs},
        {QStringLiteral("sCalculateLSKey"), mProgramInfo::sCalculateLSKey},
        {QStringLiteral("sLocalisedSettingsFromFile"), mCodebaseStd::sLocalisedSettingsFromFile},
    };
    return steps;
}

void sRunSteps(const std::vector<Step>& steps) {
    bool failed = false;
    try {
        for (const Step& step : steps) step.run();
    } catch (...) {
        failed = true;
    }
    // The warning is shown outside the try, so an exception it raises reaches the caller instead
    // of counting as a failed step.
    if (failed)
        mCodebaseStd::sDisplayWarningMessage("Startup Exception: 1010" + platform::EndOfLine() +
                                             "Please Contact Support ...");
}

void sLaunch(Vellumax& app, const std::function<void()>& makeDefaultView) {
    FileTypes::_Initialize();
    // The menu bar's single instance exists before the open event; each window that shows it
    // puts its menus on its own bar.
    mMenu::Instance();
    // The open event runs the start-up steps, so settings and file names are in place before the
    // default view is made.
    app.Event_Open();
    makeDefaultView();
}

namespace {

// False when the handler itself failed: nothing is left to report with.
bool report(Vellumax& app, std::exception_ptr e) {
    try {
        app.Event_UnhandledException(exceptionText(e));
        return true;
    } catch (...) {
        // The handler itself failed, so standard error is the only place left to report.
        std::fprintf(stderr, "Error: 1999 (the error could not be shown)\n");
        return false;
    }
}

bool anyWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

} // namespace

int sRun(Vellumax& app, const std::function<void()>& makeDefaultView, const std::function<int()>& eventLoop) {
    try {
        sLaunch(app, makeDefaultView);
    } catch (...) {
        // A launch failure is survived only when the handler reported it and some top-level window
        // is visible. For example, if makeDefaultView throws before any window shows, sRun returns
        // 1.
        if (!report(app, std::current_exception()) || !anyWindowShown()) return 1;
    }
    // Each pass re-enters the event loop after a reported exception. Only a normal return from the
    // loop, or a handler that throws, leaves it.
    for (;;) {
        try {
            return eventLoop ? eventLoop() : app.exec();
        } catch (...) {
            if (!report(app, std::current_exception())) return 1;
        }
    }
}

} // namespace Startup
