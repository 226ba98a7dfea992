#include "platform/LinePieces.h"

namespace platform {
namespace {

// How far back a cut may move to keep a character and its marks together.
constexpr qsizetype kMostMarksKept = 32;

// A character that belongs with the one before it: the second half of a surrogate pair, a
// combining mark, a joiner, what a joiner joins, or a variation selector.
bool joinsPrevious(QStringView text, qsizetype at) {
    const QChar c = text[at];
    if (c.isLowSurrogate() || (at > 0 && text[at - 1].unicode() == 0x200D)) return true;
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        code = QChar::surrogateToUcs4(c, text[at + 1]);
    if (code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0100 && code <= 0xE01EF)) return true;
    const QChar::Category category = QChar::category(code);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The end of the piece that starts at `from`; the rest of the line is longer than `most`.
qsizetype pieceEnd(QStringView line, qsizetype from, qsizetype most) {
    const qsizetype limit = from + most;
    for (qsizetype i = limit - 1; i >= from + most / 2; --i)
        if (line[i].isSpace()) return i + 1;
    for (qsizetype end = limit; end > from && end > limit - kMostMarksKept; --end)
        if (!joinsPrevious(line, end)) return end;
    // A character with more marks than reach: only its surrogate pair stays whole.
    if (line[limit].isLowSurrogate() && limit - 1 > from) return limit - 1;
    return limit;
}

} // namespace

QList<qsizetype> linePieceCuts(QStringView line, qsizetype longestWhole, qsizetype pieceLength) {
    QList<qsizetype> cuts;
    if (line.size() <= longestWhole) return cuts;
    qsizetype from = 0;
    while (line.size() - from > pieceLength) {
        from = pieceEnd(line, from, pieceLength);
        cuts.append(from);
    }
    return cuts;
}

} // namespace platform
