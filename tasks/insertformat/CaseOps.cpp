#include "tasks/insertformat/CaseOps.h"

#include "app/StringUtils.h"
#include "tasks/frame/CellText.h"

#include <algorithm>

namespace tasks::insertformat {

namespace {

bool isAscii(QLatin1StringView t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII letters from..from+25 shifted by `shift`; most cells are plain ASCII, and these are
// changed without Unicode's tables and without a copy of the cells that stay as they are.
std::optional<QString> shiftAscii(QLatin1StringView t, char from, int shift) {
    const auto changes = [from](char c) { return c >= from && c <= from + 25; };
    const auto first = std::find_if(t.begin(), t.end(), changes);
    if (first == t.end()) return std::nullopt;
    QString out(t.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (char c : t) *o++ = QLatin1Char(changes(c) ? static_cast<char>(c + shift) : c);
    return out;
}

std::optional<QString> changedOnly(const QString& before, QString after) {
    if (after == before) return std::nullopt;
    return after;
}

// The ASCII fast path where the cell is plain ASCII, Unicode's own mapping otherwise.
template <class Unicode>
std::optional<QString> convert(QAnyStringView cell, char from, int shift, Unicode unicode) {
    return withText(cell, [&](auto t) -> std::optional<QString> {
        if constexpr (std::is_same_v<decltype(t), QLatin1StringView>)
            if (isAscii(t)) return shiftAscii(t, from, shift);
        const QString text = t.toString();
        return changedOnly(text, unicode(text));
    });
}

} // namespace

std::optional<QString> upperCase(QAnyStringView cell) {
    return convert(cell, 'a', -32, [](const QString& t) { return t.toUpper(); });
}

std::optional<QString> lowerCase(QAnyStringView cell) {
    return convert(cell, 'A', 32, [](const QString& t) { return t.toLower(); });
}

std::optional<QString> titleCase(QAnyStringView cell) { return StringUtils::TitleCaseChange(cell); }

} // namespace tasks::insertformat
