#pragma once
// The enciphered localised-settings file and its key.
#include <QByteArray>
#include <QString>

#include <optional>

namespace mProgramInfo {
// Puts the key together from the build's key word; it is never held whole in the source.
void sCalculateLSKey();
QString GETpLSKey();
} // namespace mProgramInfo

namespace mCodebaseStd {
// Reads the localised product web addresses into the application object, when the file in the
// data folder holds them. No file: nothing happens.
void sLocalisedSettingsFromFile();
// The tag's value when it is an http or https address; otherwise nothing.
std::optional<QString> fWebAddressTag(const QString& plain, const QString& tag);
} // namespace mCodebaseStd
