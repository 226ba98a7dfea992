#pragma once
// Version texts such as "1.10.0", compared number by number.
#include <QString>

#include <optional>
#include <vector>

namespace VersionNumbers {

// Longest version text taken, blanks around it aside.
constexpr int kMaxLength = 64;

// The numbers of a version text; blanks around the whole text are ignored. Nothing when a part
// is not a whole number ("", "1..2", "2.0-beta") or the text is longer than kMaxLength.
std::optional<std::vector<qulonglong>> fParse(const QString& text);

// Below, equal to or above 0 as a is older than, the same as or newer than b; missing trailing
// numbers count as 0, so "1.2" equals "1.2.0" and "1.2.3.1" is newer than "1.2.3".
int fCompare(const std::vector<qulonglong>& a, const std::vector<qulonglong>& b);

} // namespace VersionNumbers
