#include "platform/textbox/TextSpans.h"

#include "platform/textbox/TextMoves.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {
namespace {

using Span = std::pair<qsizetype, qsizetype>;

// The span around pos in a piece of a line, as the whole line would have it unless the piece's
// edges cut it.
using FindSpan = Span (*)(QStringView text, qsizetype pos);

Span wordIn(QStringView text, qsizetype pos) {
    const qsizetype start = previousWordStart(text, pos + 1);
    return {start, nextWordStart(text, start)};
}

Span sentenceIn(QStringView text, qsizetype pos) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.setPosition(pos + 1);
    const qsizetype start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    finder.setPosition(start);
    const qsizetype end = finder.toNextBoundary();
    return {start, end < 0 ? text.size() : end};
}

// Where the n-th piece of a long span starts: a multiple of the reach, past a surrogate pair's middle.
qsizetype pieceStart(QStringView line, qsizetype n) {
    qsizetype at = n * kSpanReach;
    if (splitsPair(line, at)) ++at;
    return at;
}

Span spanAt(QStringView line, qsizetype pos, FindSpan find) {
    // One character more than the reach on either side, so that a span of at most the reach is
    // always found whole, wherever pos lies in it.
    const qsizetype from = std::max<qsizetype>(0, pos - kSpanReach - 1);
    const qsizetype to = std::min(line.size(), pos + kSpanReach + 1);
    auto [start, end] = find(line.mid(from, to - from), pos - from);
    start += from;
    end += from;
    // An edge of the window is no edge of the span, unless it is the line's.
    const bool startFound = start > from || from == 0;
    const bool endFound = end < to || to == line.size();
    if (startFound && endFound && end - start <= kSpanReach) return {start, end};
    qsizetype n = pos / kSpanReach;
    qsizetype piece = pieceStart(line, n);
    if (piece > pos) piece = pieceStart(line, --n);
    return {std::max(start, piece), std::min(end, pieceStart(line, n + 1))};
}

} // namespace

Span wordSpanAt(QStringView line, qsizetype pos) { return spanAt(line, pos, wordIn); }

Span sentenceSpanAt(QStringView line, qsizetype pos) { return spanAt(line, pos, sentenceIn); }

} // namespace platform
