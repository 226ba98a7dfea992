/*
 * Works out what each Remove task does to one cell. The cutting functions only find the part that
 * stays and return it as a CellCut of start and length. They return nothing when the whole cell
 * would stay, so unchanged cells are left alone. withText runs one generic lambda over the cell's
 * text, and charOf turns either a char or a QChar element into a QChar. The two rewrites first
 * check that something would change before they build a new QString.
 */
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

// The value is cast to uchar first, so a byte above 127 becomes a code from 128 to 255 instead of
// a negative value.
QChar charOf(char c) { return QChar(static_cast<uchar>(c)); }
QChar charOf(QChar c) { return c; }

// The cell without the white space at the ends asked for; nothing when there is none there.
Part trim(QAnyStringView cell, bool leading, bool trailing) {
    return withText(cell, [=](auto t) -> Part {
        qsizetype begin = 0;
        qsizetype end = t.size();
        if (leading)
            while (begin < end && charOf(t[begin]).isSpace()) ++begin;
        if (trailing)
            while (end > begin && charOf(t[end - 1]).isSpace()) --end;
        // For "  ab " trimmed at both ends, begin is 2 and end is 4, giving CellCut{2, 2}. A cell
        // of only spaces gives a cut of length 0.
        if (begin == 0 && end == t.size()) return std::nullopt;
        return CellCut{begin, end - begin};
    });
}

// The cell cut to [from, from + length) around the first occurrence of marker.
template <class Cut>
Part cutAtMarker(QAnyStringView cell, const QString& marker, Cut cut) {
    // An empty marker is treated as found nowhere, so it changes no cell.
    if (marker.isEmpty()) return std::nullopt;
    return withText(cell, [&](auto t) -> Part {
        const qsizetype at = indexOfText(t, marker);
        if (at < 0) return std::nullopt;
        // cut maps the marker's position and the cell's size to the start and length of the part
        // that stays.
        const auto [from, length] = cut(at, t.size());
        // A cut covering the whole cell is reported as no change. This happens, for example, when
        // removing the text before a marker that sits at position 0.
        if (from == 0 && length == t.size()) return std::nullopt;
        return CellCut{from, length};
    });
}

} // namespace

Part trimLeadingPart(QAnyStringView cell) { return trim(cell, true, false); }
Part trimTrailingPart(QAnyStringView cell) { return trim(cell, false, true); }
Part trimBothPart(QAnyStringView cell) { return trim(cell, true, true); }

NewText removeText(QAnyStringView cell, const QString& text) {
    if (!containsText(cell, text)) return std::nullopt;
    return cell.toString().remove(text);
}

Part removeTextFromStartPart(QAnyStringView cell, const QString& text) {
    if (!beginsWithText(cell, text)) return std::nullopt;
    // For "abcdef" and the text "ab", this gives CellCut{2, 4}, which is "cdef".
    return CellCut{text.size(), cell.size() - text.size()};
}

Part removeTextFromEndPart(QAnyStringView cell, const QString& text) {
    if (!endsWithText(cell, text)) return std::nullopt;
    return CellCut{0, cell.size() - text.size()};
}

Part removeTextBeforePart(QAnyStringView cell, const QString& marker) {
    // With "x=1" and the marker "=", at is 1 and the cut is {1, 2}, which is "=1".
    return cutAtMarker(cell, marker, [](qsizetype at, qsizetype size) { return std::pair{at, size - at}; });
}

Part removeTextAfterPart(QAnyStringView cell, const QString& marker) {
    return cutAtMarker(cell, marker,
                       [&](qsizetype at, qsizetype) { return std::pair{qsizetype(0), at + marker.size()}; });
}

Part removePunctuationFromEndPart(QAnyStringView cell) {
    return withText(cell, [](auto t) -> Part {
        qsizetype end = t.size();
        while (end > 0 && punctuation().contains(charOf(t[end - 1]))) --end;
        if (end == t.size()) return std::nullopt;
        return CellCut{0, end};
    });
}

NewText removeControlCharacters(QAnyStringView cell) {
    const bool any = withText(cell, [](auto t) {
        // Only a scan is done here, so a cell without codes below 32 never builds a new string.
        return std::any_of(t.begin(), t.end(), [](auto c) { return charOf(c).unicode() < 32; });
    });
    if (!any) return std::nullopt;
    return StringUtils::Remove(cell.toString(), StringUtils::ControlCharacters());
}

} // namespace tasks::remove
