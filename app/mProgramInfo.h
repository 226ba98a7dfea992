#pragma once
// What the program is (name, sub-name, build, version) and the data-file names start-up sets.
// The key of the localised-settings file is declared with its reader (LocalisedSettings.h).
#include <QString>

namespace mProgramInfo {

QString GETpProgramName();
QString GETpProgramSubName();
QString GETpProgramBuild();
// The application's major, minor and patch numbers joined by "."; throws NilObjectException
// without an application object.
QString GETpProgramVersion();
QString GETpLocalCacheFileName();
void SETpLocalCacheFileName(const QString& name);

// Three version numbers as text: 1, 10, 0 gives "1.10.0".
QString fVersionText(int major, int minor, int patch);

} // namespace mProgramInfo

namespace mCodebaseStd {

// Start-up steps 1 to 3.
// The four data-file names, each the program name and a fixed suffix.
void sSetFileNameConstants();
// The main screen's height and width, taken once; throws NilObjectException without a screen.
void sSetMainScreenResolution();
// The platform code: "L" on this system.
void sSetPlatformVariable();

} // namespace mCodebaseStd
