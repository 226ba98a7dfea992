#pragma once
// The spans of one line of text (a paragraph) that assistive technology reads by: words and
// sentences. A word span runs from one word start of the cursor keys (Ctrl+Right) to the next: a
// word or a run of separators with the white space after it. A sentence span is a sentence as
// Unicode finds it, with the white space after it. The spans of a line follow each other without
// gaps. Each is found within a bounded reach around the offset, so that a line of a million
// characters answers at once: a span longer than the reach comes in pieces cut at multiples of it
// (a surrogate pair stays whole).
#include <QStringView>

#include <utility>

namespace platform {

constexpr qsizetype kSpanReach = 1024;

// The span that holds the character at pos (0 <= pos < line.size()), as offsets into the line.
std::pair<qsizetype, qsizetype> wordSpanAt(QStringView line, qsizetype pos);
std::pair<qsizetype, qsizetype> sentenceSpanAt(QStringView line, qsizetype pos);

} // namespace platform
