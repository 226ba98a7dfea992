#include "app/Startup.h"

#include "app/FileTypes.h"
#include "app/LocalisedSettings.h"
#include "app/Vellumax.h"
#include "app/mCodebaseStd.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "platform/Seams.h"

namespace Startup {

std::vector<Step>& sSteps() {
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
    if (failed)
        mCodebaseStd::sDisplayWarningMessage("Startup Exception: 1010" + platform::EndOfLine() +
                                             "Please Contact Support ...");
}

void sLaunch(Vellumax& app, const std::function<void()>& makeDefaultView) {
    FileTypes::_Initialize();
    // The menu bar is made the application's menu bar here, before the open event, once it exists.
    app.Event_Open();
    makeDefaultView();
}

} // namespace Startup
