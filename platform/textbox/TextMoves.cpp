#include "platform/textbox/TextMoves.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace platform {

bool splitsPair(QStringView text, qsizetype i) {
    return i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
}

namespace {

// How far around a position a grapheme cluster is looked for at first; the reach doubles until
// the cluster is found whole.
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

char32_t codePointAt(QStringView text, qsizetype i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Scripts whose clusters Qt finds by syllable rules of its own. Qt applies them to the whole run
// of text the script's letters stand in, blanks and emoji around them included, and they break
// after every UTF-16 unit of what they do not know: surrogate pairs and emoji sequences too.
bool hasOwnClusterRules(char32_t c) {
    switch (QChar::script(c)) {
    case QChar::Script_Devanagari: case QChar::Script_Bengali: case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati: case QChar::Script_Oriya: case QChar::Script_Tamil: case QChar::Script_Telugu:
    case QChar::Script_Kannada: case QChar::Script_Malayalam: case QChar::Script_Sinhala: case QChar::Script_Thai:
    case QChar::Script_Tibetan: case QChar::Script_Myanmar: case QChar::Script_Khmer:
        return true;
    default:
        return false;
    }
}

bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// Marks, joiners and variation selectors belong to the character before them.
bool takesItsBasesScript(char32_t c) { return isMark(c) || QChar::script(c) == QChar::Script_Inherited; }

// A character the standard rules treat alike but of no script with rules of its own.
char16_t standIn(char32_t c) {
    // U+0E33 (Thai sara am) is a letter that the rules take for a spacing mark.
    return isMark(c) || c == 0x0E33 ? u'\u0300' : u'a';
}

// Whether a window of a line may be started at i: what lies before it changes no boundary after
// it. A mark, joiner, skin tone or regional indicator continues what is before it.
bool startsAfresh(QStringView line, qsizetype i) {
    if (i == 0) return true;
    if (splitsPair(line, i)) return false;
    const char32_t c = codePointAt(line, i);
    const bool skinTone = c >= 0x1F3FB && c <= 0x1F3FF;
    return !isRegionalIndicator(c) && !skinTone && !takesItsBasesScript(c);
}

// The grapheme cluster boundaries of a piece of a line: Qt's own between two characters of the
// scripts above, the standard rules (found by Qt in a copy where those scripts' characters are
// replaced by stand-ins) wherever a character of any other script is on either side; never
// inside a surrogate pair.
class Boundaries {
public:
    explicit Boundaries(QStringView text) : text_(text), own_(text.size() + 1, false) {
        QString standard;
        bool base = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char32_t c = codePointAt(text, i);
            const bool own = takesItsBasesScript(c) ? base : hasOwnClusterRules(c);
            base = own;
            const qsizetype units = QChar::requiresSurrogates(c) ? 2 : 1;
            if (own) {
                if (standard.isNull()) standard = text.toString();
                for (qsizetype k = 0; k < units; ++k) {
                    own_[i + k] = true;
                    standard[i + k] = standIn(c);
                }
            }
            i += units - 1;
        }
        qt_ = found(text);
        standard_ = standard.isNull() ? qt_ : found(standard);
        // Qt pairs regional indicators wrongly after an emoji: they pair from the run's start.
        int regional = 0;
        for (qsizetype i = 0; i < text.size();) {
            const char32_t c = codePointAt(text, i);
            if (isRegionalIndicator(c)) {
                if (regional > 0) standard_[i] = regional % 2 == 0;
                ++regional;
            } else {
                regional = 0;
            }
            i += QChar::requiresSurrogates(c) ? 2 : 1;
        }
    }

    bool at(qsizetype i) const {
        if (i <= 0 || i >= text_.size()) return true;
        if (splitsPair(text_, i)) return false;
        return own_[i - 1] && own_[i] ? qt_[i] : standard_[i];
    }

private:
    static std::vector<bool> found(QStringView text) {
        std::vector<bool> at(text.size() + 1, false);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype p = finder.position(); p >= 0; p = finder.toNextBoundary()) at[p] = true;
        return at;
    }

    QStringView text_;
    // Whether each unit is of a script with rules of its own, or belongs to a character that is.
    std::vector<bool> own_;
    std::vector<bool> qt_;
    std::vector<bool> standard_;
};

// A window of the line around pos, `reach` wide each way, that starts afresh.
std::pair<qsizetype, qsizetype> clusterWindow(QStringView line, qsizetype pos, qsizetype reach) {
    qsizetype from = std::max<qsizetype>(0, pos - reach);
    const qsizetype to = std::min(line.size(), pos + reach);
    while (!startsAfresh(line, from)) --from;
    return {from, to + (splitsPair(line, to) ? 1 : 0)};
}

// The grapheme cluster boundary after or before pos, or at it when `orAt`.
qsizetype clusterBoundary(QStringView line, qsizetype pos, bool forward, bool orAt = false) {
    for (qsizetype reach = kClusterReach;; reach *= 2) {
        const auto [from, to] = clusterWindow(line, pos, reach);
        const Boundaries boundaries(line.mid(from, to - from));
        qsizetype i = pos - from;
        if (orAt && boundaries.at(i)) return pos;
        const qsizetype end = to - from;
        if (forward) {
            do ++i;
            while (i < end && !boundaries.at(i));
            // The window's end is a boundary only where the line ends.
            if (i < end || to == line.size()) return from + i;
        } else {
            do --i;
            while (i > 0 && !boundaries.at(i));
            if (i > 0 || from == 0) return from + i;
        }
    }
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

qsizetype characterStart(QStringView line, qsizetype pos) {
    pos = std::clamp<qsizetype>(pos, 0, line.size());
    if (pos == 0 || pos == line.size()) return pos;
    return clusterBoundary(line, pos, false, true);
}

qsizetype characterEnd(QStringView line, qsizetype pos) {
    pos = std::clamp<qsizetype>(pos, 0, line.size());
    if (pos == 0 || pos == line.size()) return pos;
    return clusterBoundary(line, pos, true, true);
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
    // A word's edge within a character (a separator with a keycap's marks, a blank with a mark)
    // moves past it.
    return characterEnd(line, pos);
}

qsizetype previousWordStart(QStringView line, qsizetype pos) {
    pos = std::min(pos, line.size());
    while (pos > 0 && kindOf(line[pos - 1]) == Kind::Space) --pos;
    if (pos > 0 && kindOf(line[pos - 1]) == Kind::Separator) {
        while (pos > 0 && kindOf(line[pos - 1]) == Kind::Separator) --pos;
    } else {
        while (pos > 0 && kindOf(line[pos - 1]) == Kind::Word) --pos;
    }
    return characterStart(line, pos);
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
    return {characterStart(line, from), characterEnd(line, to)};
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
