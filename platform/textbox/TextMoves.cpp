#include "platform/textbox/TextMoves.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {
namespace {

// How far around a position a grapheme cluster is looked for; longer clusters are cut there.
constexpr qsizetype kClusterReach = 64;

bool isWordSeparator(QChar c) {
    switch (c.unicode()) {
    case u'.': case u',': case u'?': case u'!': case u'@': case u'#': case u'$': case u':': case u';':
    case u'-': case u'<': case u'>': case u'[': case u']': case u'(': case u')': case u'{': case u'}':
    case u'=': case u'/': case u'+': case u'%': case u'&': case u'^': case u'*': case u'\'': case u'"':
    case u'`': case u'~': case u'|': case u'\\':
        return true;
    default:
        return false;
    }
}

enum class Kind { Space, Separator, Word };

Kind kindOf(QChar c) {
    if (c.isSpace()) return Kind::Space;
    return isWordSeparator(c) ? Kind::Separator : Kind::Word;
}

// A window of the line around pos whose edges split no surrogate pair.
std::pair<qsizetype, qsizetype> clusterWindow(QStringView line, qsizetype pos) {
    qsizetype from = std::max<qsizetype>(0, pos - kClusterReach);
    qsizetype to = std::min(line.size(), pos + kClusterReach);
    if (from > 0 && line[from].isLowSurrogate()) --from;
    if (to < line.size() && line[to].isLowSurrogate()) ++to;
    return {from, to};
}

// The grapheme cluster boundary after or before pos.
qsizetype clusterBoundary(QStringView line, qsizetype pos, bool forward) {
    const auto [from, to] = clusterWindow(line, pos);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.mid(from, to - from));
    finder.setPosition(pos - from);
    const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (found < 0) return forward ? to : from;
    return from + found;
}

} // namespace

qsizetype nextCharacter(QStringView line, qsizetype pos) {
    if (pos >= line.size()) return line.size();
    return clusterBoundary(line, pos, true);
}

qsizetype previousCharacter(QStringView line, qsizetype pos) {
    if (pos <= 0) return 0;
    return clusterBoundary(line, std::min(pos, line.size()), false);
}

qsizetype previousCodePoint(QStringView line, qsizetype pos) {
    if (pos <= 0) return 0;
    pos = std::min(pos, line.size());
    if (pos >= 2 && line[pos - 1].isLowSurrogate() && line[pos - 2].isHighSurrogate()) return pos - 2;
    return pos - 1;
}

qsizetype nextWordStart(QStringView line, qsizetype pos) {
    const qsizetype end = line.size();
    if (pos >= end) return end;
    if (kindOf(line[pos]) == Kind::Separator) {
        while (pos < end && kindOf(line[pos]) == Kind::Separator) ++pos;
    } else {
        while (pos < end && kindOf(line[pos]) == Kind::Word) ++pos;
    }
    while (pos < end && kindOf(line[pos]) == Kind::Space) ++pos;
    return pos;
}

qsizetype previousWordStart(QStringView line, qsizetype pos) {
    pos = std::min(pos, line.size());
    while (pos > 0 && kindOf(line[pos - 1]) == Kind::Space) --pos;
    if (pos > 0 && kindOf(line[pos - 1]) == Kind::Separator) {
        while (pos > 0 && kindOf(line[pos - 1]) == Kind::Separator) --pos;
    } else {
        while (pos > 0 && kindOf(line[pos - 1]) == Kind::Word) --pos;
    }
    return pos;
}

std::pair<qsizetype, qsizetype> wordAround(QStringView line, qsizetype pos) {
    if (line.isEmpty()) return {0, 0};
    pos = std::clamp<qsizetype>(pos, 0, line.size());
    const qsizetype at = pos == line.size() ? pos - 1 : pos;
    const Kind kind = kindOf(line[at]);
    qsizetype from = at;
    qsizetype to = at + 1;
    while (from > 0 && kindOf(line[from - 1]) == kind) --from;
    while (to < line.size() && kindOf(line[to]) == kind) ++to;
    return {from, to};
}

Qt::LayoutDirection firstStrongDirection(QStringView line) {
    int isolates = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        char32_t code = line[i].unicode();
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        } else if (line[i].isSurrogate()) {
            // Half a pair stands for no character: it sets no direction.
            continue;
        }
        switch (QChar::direction(code)) {
        case QChar::DirLRI: case QChar::DirRLI: case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            if (isolates > 0) --isolates;
            break;
        case QChar::DirL:
            if (isolates == 0) return Qt::LeftToRight;
            break;
        case QChar::DirR: case QChar::DirAL:
            if (isolates == 0) return Qt::RightToLeft;
            break;
        default:
            break;
        }
    }
    return Qt::LayoutDirectionAuto;
}

} // namespace platform
