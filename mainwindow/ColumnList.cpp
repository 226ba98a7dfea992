/*
 * Reads the columns dialog's text as sorted, unique data-column numbers. parse() cuts the text at
 * separators and passes each piece to columnOf(), which accepts only digit runs between 1 and
 * columnCount-1.
 */
#include "mainwindow/ColumnList.h"

#include <algorithm>

namespace ColumnList {

namespace {
bool isSeparator(QChar c) { return c.isSpace() || c == QLatin1Char(','); }

// Digits only: "+3", "-1" and "3.0" name no column.
int columnOf(QStringView token, int columnCount) {
    if (token.isEmpty()) return -1;
    qint64 value = 0;
    for (QChar c : token) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        value = value * 10 + (c.unicode() - '0');
        // With columnCount 5, "12" becomes 1 and then 12, which is 5 or more and is rejected.
        if (value >= columnCount) return -1;  // also stops overflow on long digit runs
    }
    // "0" and "00" read as 0 and are rejected, so column 0 is never kept.
    return value >= 1 ? static_cast<int>(value) : -1;
}
} // namespace

std::vector<int> parse(const QString& text, int columnCount) {
    std::vector<int> columns;
    qsizetype start = 0;
    // i runs one past the end so that a last token with no trailing separator is still read; runs
    // of separators give empty tokens, which columnOf() rejects.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) continue;
        const int c = columnOf(QStringView(text).mid(start, i - start), columnCount);
        if (c > 0) columns.push_back(c);
        start = i + 1;
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

} // namespace ColumnList
