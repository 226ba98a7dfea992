#pragma once
// What the Remove tasks do to one cell: its new text, or nothing when it stays as it is.
// Comparisons are exact (letter case counts); an empty text or marker is found nowhere, so it
// changes nothing.
#include "tasks/frame/CellText.h"

#include <QAnyStringView>
#include <QString>

#include <optional>

namespace tasks::remove {

using NewText = std::optional<QString>;
// Most of them only cut the cell: the part that stays, or nothing when it stays whole.
using Part = std::optional<CellCut>;

// White space as Unicode defines it, at the start, the end or both ends.
Part trimLeadingPart(QAnyStringView cell);
Part trimTrailingPart(QAnyStringView cell);
Part trimBothPart(QAnyStringView cell);

// Every occurrence of text, left to right without overlaps.
NewText removeText(QAnyStringView cell, const QString& text);
// text once, when the cell begins / ends with it.
Part removeTextFromStartPart(QAnyStringView cell, const QString& text);
Part removeTextFromEndPart(QAnyStringView cell, const QString& text);

// Cut at the first occurrence of marker, which stays; a cell without it is left alone.
Part removeTextBeforePart(QAnyStringView cell, const QString& marker);
Part removeTextAfterPart(QAnyStringView cell, const QString& marker);

// The run of ".?!:;," at the end.
Part removePunctuationFromEndPart(QAnyStringView cell);
// Every character with a code from 0 to 31; 127 stays.
NewText removeControlCharacters(QAnyStringView cell);

} // namespace tasks::remove
