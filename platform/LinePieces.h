#pragma once
// Where a long line is cut into pieces that a text box lays out one by one: text layout takes
// time that grows with the square of a line's length when no blank breaks it, so a box keeps no
// line longer than a few thousand characters and puts the rest of a long line in following
// pieces that continue it. The cuts are only for the layout: they are no part of the text.
#include <QList>
#include <QStringView>

namespace platform {

// A line this long or shorter stays whole.
constexpr qsizetype kLongestWholeLine = 4096;
// The most characters of one piece of a longer line.
constexpr qsizetype kLinePieceLength = 2048;

// The offsets at which `line` is cut, ascending, none at 0 or at its end; empty when the line
// stays whole. A cut falls after a blank in the second half of a piece where there is one, else
// between two characters (never inside a surrogate pair, nor before a combining mark within
// reach), so each piece holds at most `pieceLength` characters.
QList<qsizetype> linePieceCuts(QStringView line, qsizetype longestWhole = kLongestWholeLine,
                               qsizetype pieceLength = kLinePieceLength);

} // namespace platform
