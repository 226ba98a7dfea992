/*
 * Reads cells in their own form, Latin-1 or UTF-16, without copying them where it can. cutView
 * slices a cell in place, and the two indexOfText overloads search each form. The count and
 * contains helpers reach those overloads through withText. Every test treats an empty text as
 * found nowhere.
 */
#include "tasks/frame/CellText.h"

#include <string_view>
#include <type_traits>

namespace tasks {

QAnyStringView cutView(QAnyStringView cell, CellCut cut) {
    return cell.visit([cut](auto t) -> QAnyStringView {
        using View = decltype(t);
        if constexpr (std::is_same_v<View, QLatin1StringView> || std::is_same_v<View, QStringView>) {
            return t.sliced(cut.from, cut.length);
        } else {
            // In a release build any other form yields an empty view.
            Q_ASSERT_X(false, "cutView", "cells are Latin-1 or UTF-16");
            return {};
        }
    });
}

QString cutText(QAnyStringView cell, CellCut cut) {
    return withText(cell, [cut](auto t) { return t.sliced(cut.from, cut.length).toString(); });
}

qsizetype indexOfText(QLatin1StringView cell, QStringView text, qsizetype from) {
    if (text.isEmpty()) return -1;
    // A text with a character beyond Latin-1 cannot occur; a short one is searched as Latin-1
    // without converting it on the heap for every cell.
    char latin1[256];
    // A text longer than the buffer falls back to Qt's own search.
    if (text.size() > qsizetype(sizeof latin1)) return cell.indexOf(text, from);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For example, "é" (0xE9) fits in Latin-1, but "€" (0x20AC) cannot occur in a Latin-1
        // cell, so the result is -1 at once.
        if (text[i].unicode() > 0xff) return -1;
        latin1[i] = static_cast<char>(text[i].unicode());
    }
    const std::string_view hay(cell.data(), static_cast<std::size_t>(cell.size()));
    // When `from` lies past the cell's end, std::string_view::find gives npos, so the result is
    // -1.
    const std::size_t at = hay.find(std::string_view(latin1, static_cast<std::size_t>(text.size())),
                                    static_cast<std::size_t>(from));
    return at == std::string_view::npos ? -1 : static_cast<qsizetype>(at);
}

qsizetype indexOfText(QStringView cell, QStringView text, qsizetype from) {
    return text.isEmpty() ? -1 : cell.indexOf(text, from);
}

qint64 countText(QAnyStringView cell, QStringView text) {
    return withText(cell, [text](auto t) {
        qint64 n = 0;
        // Each search starts after the previous hit's end, so "aa" occurs twice in "aaaa", not
        // three times. An empty text gives -1 at once, so the loop never runs.
        for (qsizetype at = indexOfText(t, text); at >= 0; at = indexOfText(t, text, at + text.size())) ++n;
        return n;
    });
}

bool containsText(QAnyStringView cell, QStringView text) {
    return withText(cell, [text](auto t) { return indexOfText(t, text) >= 0; });
}

bool beginsWithText(QAnyStringView cell, QStringView text) {
    return !text.isEmpty() && withText(cell, [text](auto t) { return t.startsWith(text); });
}

bool endsWithText(QAnyStringView cell, QStringView text) {
    return !text.isEmpty() && withText(cell, [text](auto t) { return t.endsWith(text); });
}

bool isText(QAnyStringView cell, QStringView text) {
    // QAnyStringView::equal compares across forms, so a Latin-1 cell can equal a UTF-16 text.
    return !text.isEmpty() && QAnyStringView::equal(cell, text);
}

} // namespace tasks
