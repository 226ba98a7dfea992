#pragma once
// What the Replace and Reverse tasks do to one cell: its new text, or nothing when it stays as it
// is. Comparisons are exact (letter case counts); an empty find text is found nowhere.
#include <QAnyStringView>
#include <QString>

#include <optional>

namespace tasks::find {

// Every occurrence of find, left to right without overlaps, replaced.
std::optional<QString> replaceText(QAnyStringView cell, const QString& find, const QString& replacement);

// Characters the replacement adds to the cell (0 when it is no longer than find).
qint64 replaceGrowth(QAnyStringView cell, const QString& find, const QString& replacement);

// The characters in reverse order; a surrogate pair stays whole.
std::optional<QString> reverseText(QAnyStringView cell);

} // namespace tasks::find
