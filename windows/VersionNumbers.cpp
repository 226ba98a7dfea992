/*
 * Parses a trimmed version text into unsigned 64-bit numbers split at dots. Two such lists are
 * compared place by place, with any missing place counted as 0.
 */
#include "windows/VersionNumbers.h"

#include <QStringList>

#include <algorithm>

namespace VersionNumbers {

std::optional<std::vector<qulonglong>> fParse(const QString& text) {
    const QString version = text.trimmed();
    if (version.size() > kMaxLength) return std::nullopt;
    std::vector<qulonglong> numbers;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        // The digit check refuses signs, blanks and letters within a part, so toULongLong is left
        // to fail only on overflow, as with 18446744073709551616.
        const bool digitsOnly = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        bool ok = false;
        const qulonglong n = digitsOnly ? part.toULongLong(&ok) : 0;
        if (!ok) return std::nullopt;
        numbers.push_back(n);
    }
    return numbers;
}

int fCompare(const std::vector<qulonglong>& a, const std::vector<qulonglong>& b) {
    // Comparing "1.2" with "1.2.0", the third place is 0 against 0, so the two are equal.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qulonglong x = i < a.size() ? a[i] : 0;
        const qulonglong y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace VersionNumbers
