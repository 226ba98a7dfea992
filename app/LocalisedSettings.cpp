#include "app/LocalisedSettings.h"

namespace mProgramInfo {
void sCalculateLSKey() {}
QString GETpLSKey() { return {}; }
} // namespace mProgramInfo

namespace mCodebaseStd {
void sLocalisedSettingsFromFile() {}
} // namespace mCodebaseStd
