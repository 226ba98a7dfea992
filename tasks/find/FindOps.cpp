/*
 * Works out the new text of one cell for the Replace and Reverse tasks, or nothing when the cell
 * stays as it is. The cell is read where it stands through withText and the CellText search
 * helpers. replaceGrowth lets the Replace task add up the extra characters before any cell
 * changes.
 */
#include "tasks/find/FindOps.h"

#include "app/StringUtils.h"
#include "tasks/frame/CellText.h"

#include <algorithm>

namespace tasks::find {

std::optional<QString> replaceText(QAnyStringView cell, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return std::nullopt;
    return withText(cell, [&](auto text) -> std::optional<QString> {
        qsizetype at = indexOfText(text, find);
        if (at < 0) return std::nullopt;
        // One pass and one allocation: most cells hold the text once or twice.
        QString out;
        // Room for two growing hits: find "ab" and replacement "xyz" on a 10-character cell
        // reserves 12, and shorter replacements reserve just the cell's size.
        out.reserve(text.size() + 2 * std::max<qsizetype>(0, replacement.size() - find.size()));
        qsizetype from = 0;
        do {
            out.append(text.sliced(from, at - from)).append(replacement);
            // The search resumes past the whole hit, so hits never overlap.
            from = at + find.size();
            at = indexOfText(text, find, from);
        } while (at >= 0);
        return out.append(text.sliced(from));
    });
}

qint64 replaceGrowth(QAnyStringView cell, const QString& find, const QString& replacement) {
    const qint64 more = replacement.size() - find.size();
    return more > 0 ? more * countText(cell, find) : 0;
}

std::optional<QString> reverseText(QAnyStringView cell) {
    // A text of zero or one character reads the same reversed, so it is left unchanged.
    if (cell.size() < 2) return std::nullopt;
    return StringUtils::Reverse(cell.toString());
}

} // namespace tasks::find
