#include "tasks/remove/RemoveOps.h"

#include "app/StringUtils.h"
#include "tasks/frame/CellText.h"

#include <algorithm>

namespace tasks::remove {

namespace {

const QString& punctuation() {
    static const QString set = QStringLiteral(".?!:;,");
    return set;
}

QChar charOf(char c) { return QChar(static_cast<uchar>(c)); }
QChar charOf(QChar c) { return c; }

// The cell without the white space at the ends asked for; nothing when there is none there.
NewText trim(QAnyStringView cell, bool leading, bool trailing) {
    return withText(cell, [=](auto t) -> NewText {
        qsizetype begin = 0;
        qsizetype end = t.size();
        if (leading)
            while (begin < end && charOf(t[begin]).isSpace()) ++begin;
        if (trailing)
            while (end > begin && charOf(t[end - 1]).isSpace()) --end;
        if (begin == 0 && end == t.size()) return std::nullopt;
        return t.sliced(begin, end - begin).toString();
    });
}

// The cell cut to [from, from + length) around the first occurrence of marker.
template <class Cut>
NewText cutAtMarker(QAnyStringView cell, const QString& marker, Cut cut) {
    if (marker.isEmpty()) return std::nullopt;
    return withText(cell, [&](auto t) -> NewText {
        const qsizetype at = indexOfText(t, marker);
        if (at < 0) return std::nullopt;
        const auto [from, length] = cut(at, t.size());
        if (from == 0 && length == t.size()) return std::nullopt;
        return t.sliced(from, length).toString();
    });
}

} // namespace

NewText trimLeading(QAnyStringView cell) { return trim(cell, true, false); }
NewText trimTrailing(QAnyStringView cell) { return trim(cell, false, true); }
NewText trimBoth(QAnyStringView cell) { return trim(cell, true, true); }

NewText removeText(QAnyStringView cell, const QString& text) {
    if (!containsText(cell, text)) return std::nullopt;
    return cell.toString().remove(text);
}

NewText removeTextFromStart(QAnyStringView cell, const QString& text) {
    if (!beginsWithText(cell, text)) return std::nullopt;
    return withText(cell, [&](auto t) { return t.sliced(text.size()).toString(); });
}

NewText removeTextFromEnd(QAnyStringView cell, const QString& text) {
    if (!endsWithText(cell, text)) return std::nullopt;
    return withText(cell, [&](auto t) { return t.first(t.size() - text.size()).toString(); });
}

NewText removeTextBefore(QAnyStringView cell, const QString& marker) {
    return cutAtMarker(cell, marker, [](qsizetype at, qsizetype size) { return std::pair{at, size - at}; });
}

NewText removeTextAfter(QAnyStringView cell, const QString& marker) {
    return cutAtMarker(cell, marker,
                       [&](qsizetype at, qsizetype) { return std::pair{qsizetype(0), at + marker.size()}; });
}

NewText removePunctuationFromEnd(QAnyStringView cell) {
    if (cell.empty() || !punctuation().contains(cell.back())) return std::nullopt;
    return StringUtils::RTrim(cell.toString(), punctuation());
}

NewText removeControlCharacters(QAnyStringView cell) {
    const bool any = withText(cell, [](auto t) {
        return std::any_of(t.begin(), t.end(), [](auto c) { return charOf(c).unicode() < 32; });
    });
    if (!any) return std::nullopt;
    return StringUtils::Remove(cell.toString(), StringUtils::ControlCharacters());
}

} // namespace tasks::remove
