#pragma once
// What the Remove tasks do to one cell. Comparisons are exact (letter case counts); an empty text
// or marker is found nowhere, so it changes nothing.
#include <QString>

namespace tasks::remove {

// White space as Unicode defines it, at the start, the end or both ends.
QString trimLeading(const QString& cell);
QString trimTrailing(const QString& cell);
QString trimBoth(const QString& cell);

// Every occurrence of text, left to right without overlaps.
QString removeText(const QString& cell, const QString& text);
// text once, when the cell begins / ends with it.
QString removeTextFromStart(const QString& cell, const QString& text);
QString removeTextFromEnd(const QString& cell, const QString& text);

// Cut at the first occurrence of marker, which stays; a cell without it is left alone.
QString removeTextBefore(const QString& cell, const QString& marker);
QString removeTextAfter(const QString& cell, const QString& marker);

// The run of ".?!:;," at the end.
QString removePunctuationFromEnd(const QString& cell);
// Every character with a code from 0 to 31; 127 stays.
QString removeControlCharacters(const QString& cell);

} // namespace tasks::remove
