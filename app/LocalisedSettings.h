#pragma once
// The enciphered localised-settings file and its key.
#include <QByteArray>
#include <QString>

namespace mProgramInfo {
void sCalculateLSKey();
QString GETpLSKey();
} // namespace mProgramInfo

namespace mCodebaseStd {
// Reads the localised product web addresses into the application object, when the file holds them.
void sLocalisedSettingsFromFile();
} // namespace mCodebaseStd
