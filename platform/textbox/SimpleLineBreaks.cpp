#include "platform/textbox/SimpleLineBreaks.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace platform {

SimpleLineBreaks::SimpleLineBreaks(const QFont& font) : font_(font) {}

bool SimpleLineBreaks::isSimple(QChar c) {
    const char16_t u = c.unicode();
    // Printable ASCII, Latin-1's letters and signs but the no-break space and the soft hyphen,
    // the Latin extensions, IPA, Greek and Cyrillic; not their combining marks.
    if (u >= 0x20 && u < 0x7F) return true;
    if (u < 0xA1 || u == 0xAD) return false;
    if (u >= 0x300 && u < 0x370) return false;
    if (u >= 0x483 && u < 0x48A) return false;
    return u < 0x500 && c.category() != QChar::Other_NotAssigned;
}

bool SimpleLineBreaks::isSimple(QStringView text) {
    for (QChar c : text)
        if (!isSimple(c)) return false;
    return true;
}

const SimpleLineBreaks::Metrics& SimpleLineBreaks::metrics(QChar c) {
    Metrics& m = metrics_[c.unicode()];
    if (m.advance < 0) {
        m.advance = font_.horizontalAdvance(c);
        // The layout holds the bearing in 1/64 pixels.
        m.overhang = std::max<qreal>(0, -std::round(font_.rightBearing(c) * 64) / 64);
    }
    return m;
}

qsizetype SimpleLineBreaks::lineEnd(QStringView text, qsizetype start, qreal width, bool byCharacters, qreal* used) {
    qreal taken = 0;      // width of the words and blanks taken
    qreal blanks = 0;     // blanks waiting for the next word
    qreal overhang = 0;   // ink of the last word taken past its advance
    qsizetype pos = start;
    while (pos < text.size()) {
        if (text[pos] == u' ') {
            while (pos < text.size() && text[pos] == u' ') blanks += metrics(text[pos++]).advance;
            blanks = std::min(blanks, width);
            continue;
        }
        // The word, as far as it may still fit: one that overfills the line ends it there.
        qsizetype end = pos;
        qreal word = 0;
        do {
            word += metrics(text[end++]).advance;
        } while (!byCharacters && end < text.size() && text[end] != u' ' && !breaks_[size_t(end)] &&
                 taken + blanks + word <= width);
        const bool wordGoesOn = !byCharacters && end < text.size() && text[end] != u' ' && !breaks_[size_t(end)];
        const qreal ink = metrics(text[end - 1]).overhang;
        if (pos > start && (wordGoesOn || taken + blanks + word + ink > width)) break;
        if (wordGoesOn) {
            // A first word wider than the line.
            *used = word;
            return end;
        }
        taken += blanks + word;
        blanks = 0;
        overhang = ink;
        pos = end;
    }
    *used = taken + overhang;
    return pos;
}

std::vector<int> SimpleLineBreaks::lineStarts(QStringView text, qreal width) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    breaks_.assign(size_t(text.size()) + 1, false);
    for (qsizetype i = finder.toNextBoundary(); i >= 0; i = finder.toNextBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) breaks_[size_t(i)] = true;
    // The layout compares in 1/64 pixels.
    width = std::round(width * 64) / 64;
    std::vector<int> starts;
    qsizetype start = 0;
    while (start < text.size()) {
        qreal used = 0;
        qsizetype end = lineEnd(text, start, width, false, &used);
        // A word wider than the line is broken between characters.
        if (used > width) end = lineEnd(text, start, width, true, &used);
        if (end >= text.size()) break;
        starts.push_back(int(end));
        start = end;
    }
    return starts;
}

} // namespace platform
