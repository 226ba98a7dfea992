#pragma once
// Text routines shared by the tasks and the action list. Each takes its text by value and
// returns a new one; none reports an error and none yields.
// "Characters" here are code points: a surrogate pair counts as one and is never split.
#include <QAnyStringView>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace StringUtils {

// Widths and repeat counts above this change nothing (a typed width of 2^31 must not build a
// gigantic text).
inline constexpr qint64 kMaxWidth = 1000000;

// A letter starts a word when it is the first character or follows white space; every other
// letter is lower case: "remove selected ROW(S)" gives "Remove Selected Row(s)".
QString TitleCase(const QString& text);
// The same, or nothing when the text is already so (then nothing is copied).
std::optional<QString> TitleCaseChange(QAnyStringView text);

// count copies of s; empty for a count of 0 or below, or above kMaxWidth.
QString Repeat(const QString& s, qint64 count);

// Non-overlapping, case-sensitive occurrences of find in s; an empty find is found nowhere.
qint64 Count(const QString& s, const QString& find);

// s right-aligned, left-aligned or centred in width characters, filled with repeats of pad.
// Unchanged when s is already that wide, when pad is empty or when width is above kMaxWidth.
// Centring puts the odd character on the left; both sides start with pad's first character.
QString PadLeft(const QString& s, qint64 width, const QString& pad);
QString PadRight(const QString& s, qint64 width, const QString& pad);
QString PadBoth(const QString& s, qint64 width, const QString& pad);

// s without every character that occurs in chars (exact code point comparison).
QString Remove(const QString& s, const QString& chars);

// The 32 characters with codes 0 to 31, in order.
QString ControlCharacters();

// s without its trailing run of characters that occur in chars (letter case ignored).
QString RTrim(const QString& s, const QString& chars);

// The bytes as upper-case hexadecimal pairs separated by blanks: "0A FF".
// Callers pass the text already encoded in the encoding the user chose.
QString HexB(QByteArrayView bytes);

// The characters of s in reverse order; surrogate pairs stay whole.
QString Reverse(const QString& s);

} // namespace StringUtils
