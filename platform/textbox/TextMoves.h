#pragma once
// Where the cursor keys of a text box go within one line of text (a paragraph): by character
// (whole grapheme clusters), by code point (what Backspace takes), by word, and which way the
// line runs. Pure functions over the line's text; positions are offsets into it. No position they
// give lies inside a character: not between the halves of a surrogate pair, nor within an emoji
// sequence (a skin tone, a joined family, a flag, a keycap), whatever script is beside it.
#include <QStringView>
#include <Qt>

#include <utility>

namespace platform {

// Whether offset i falls between the halves of a surrogate pair.
bool splitsPair(QStringView text, qsizetype i);

qsizetype nextCharacter(QStringView line, qsizetype pos);
qsizetype previousCharacter(QStringView line, qsizetype pos);
// pos where a character starts there, else the start or the end of the character that holds it.
qsizetype characterStart(QStringView line, qsizetype pos);
qsizetype characterEnd(QStringView line, qsizetype pos);
// One code point back: a combining mark goes alone, a surrogate pair whole.
qsizetype previousCodePoint(QStringView line, qsizetype pos);

// A word is a run of characters that are neither white space nor word separators (punctuation
// such as . , - / ( ) " ...); each separator run counts as a word of its own. The next word's
// start lies past the word at pos and the white space after it; the previous word's start lies
// before the white space before pos. A word's edge inside a character moves to the character's
// edge.
qsizetype nextWordStart(QStringView line, qsizetype pos);
qsizetype previousWordStart(QStringView line, qsizetype pos);
// The word a double click at pos selects: the run of one kind (word characters, separators or
// white space) around the character at pos, or before it at the line's end.
std::pair<qsizetype, qsizetype> wordAround(QStringView line, qsizetype pos);

// The direction of the line's first strong character (isolated runs skipped), or
// Qt::LayoutDirectionAuto when it has none.
Qt::LayoutDirection firstStrongDirection(QStringView line);

} // namespace platform
