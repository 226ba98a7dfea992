#include "tasks/insertformat/InsertOps.h"

#include "app/StringUtils.h"

#include <algorithm>

namespace tasks::insertformat {

namespace {

bool isUtf16(QAnyStringView cell) {
    return cell.visit([](auto t) { return std::is_same_v<decltype(t), QStringView>; });
}

// The fewest code points the cell can hold: a Latin-1 text has one per unit, and a UTF-16 one
// at least one per two units.
qint64 leastCodePoints(QAnyStringView cell) { return isUtf16(cell) ? (cell.size() + 1) / 2 : cell.size(); }

} // namespace

std::optional<QString> insertAtBeginning(QAnyStringView cell, const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text + cell.toString();
}

std::optional<QString> insertAtEnd(QAnyStringView cell, const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return cell.toString() + text;
}

std::optional<QString> pad(QAnyStringView cell, Align align, int width, const QString& pad) {
    // A cell that is wide enough already is left as it stands, without a copy.
    if (pad.isEmpty() || (!isUtf16(cell) && cell.size() >= width)) return std::nullopt;
    const QString text = cell.toString();
    QString padded;
    switch (align) {
    case Align::Right: padded = StringUtils::PadLeft(text, width, pad); break;
    case Align::Left: padded = StringUtils::PadRight(text, width, pad); break;
    case Align::Centre: padded = StringUtils::PadBoth(text, width, pad); break;
    }
    if (padded.size() == text.size()) return std::nullopt;
    return padded;
}

qint64 padGrowth(QAnyStringView cell, int width, const QString& pad) {
    if (pad.isEmpty()) return 0;
    const qint64 need = std::max<qint64>(0, width - leastCodePoints(cell));
    // A pad character may be a surrogate pair: two units.
    const bool pairs = std::any_of(pad.begin(), pad.end(), [](QChar c) { return c.isSurrogate(); });
    return pairs ? 2 * need : need;
}

std::optional<int> parseWidth(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    qint64 width = 0;
    for (QChar c : t) {
        width = width * 10 + (c.unicode() - u'0');
        if (width > StringUtils::kMaxWidth) return std::nullopt;
    }
    if (width < 1) return std::nullopt;
    return static_cast<int>(width);
}

QString widthRefusalText() {
    return QStringLiteral("Please Enter the Width as a Whole Number from 1 to 1000000 ...");
}

} // namespace tasks::insertformat
