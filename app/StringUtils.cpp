#include "app/StringUtils.h"

#include <QChar>

#include <algorithm>
#include <optional>
#include <vector>

namespace StringUtils {

namespace {

// Length in UTF-16 units of the character starting at i: 2 for a surrogate pair, else 1
// (a lone surrogate is kept as a character of its own).
qsizetype unitsAt(QStringView s, qsizetype i) {
    return (i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

// Where the character that ends just before `end` starts.
qsizetype startBefore(QStringView s, qsizetype end) {
    return (end >= 2 && s[end - 1].isLowSurrogate() && s[end - 2].isHighSurrogate()) ? end - 2 : end - 1;
}

char32_t codePointAt(QStringView s, qsizetype i) {
    return unitsAt(s, i) == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
}

qsizetype codePointCount(QStringView s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); i += unitsAt(s, i)) ++n;
    return n;
}

std::vector<char32_t> codePoints(QStringView s) {
    std::vector<char32_t> out;
    for (qsizetype i = 0; i < s.size(); i += unitsAt(s, i)) out.push_back(codePointAt(s, i));
    return out;
}

// Appends n characters made of pad repeated from its start.
void appendFill(QString& out, const QString& pad, qsizetype n, qsizetype padLength) {
    if (pad.size() == 1) {
        out.resize(out.size() + n, pad.front());
        return;
    }
    if (padLength == pad.size()) {
        // One unit per character: whole copies, then the start of one more.
        for (; n >= pad.size(); n -= pad.size()) out += pad;
        out += QStringView(pad).first(n);
        return;
    }
    for (qsizetype i = 0; n > 0; --n) {
        const qsizetype units = unitsAt(pad, i);
        out.append(pad.constData() + i, units);
        i += units;
        if (i == pad.size()) i = 0;
    }
}

// s with fill characters before and after it, built in one piece.
QString padded(const QString& s, const QString& pad, qsizetype before, qsizetype after, qsizetype padLength) {
    QString out;
    out.reserve(s.size() + (before + after) * (padLength == pad.size() ? 1 : 2));
    appendFill(out, pad, before, padLength);
    out += s;
    appendFill(out, pad, after, padLength);
    return out;
}

// How many characters a pad routine has to add, or 0 when it leaves s alone.
qsizetype padNeed(const QString& s, qint64 width, const QString& pad, qsizetype* padLength) {
    if (pad.isEmpty() || width > kMaxWidth) return 0;
    const qsizetype length = codePointCount(s);
    if (length >= width) return 0;
    *padLength = codePointCount(pad);
    return width - length;
}

} // namespace

namespace {

char32_t upper(char32_t c) {
    if (c < 0x80) return c >= U'a' && c <= U'z' ? c - 32 : c;
    return QChar::toUpper(c);
}

char32_t lower(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
    return QChar::toLower(c);
}

// Code point by code point, so that letters beyond the first 65,536 are cased too; a lone
// surrogate is a character of its own and no letter.
template <class View>
std::optional<QString> titleCaseChange(View text) {
    QString out;  // made at the first character that changes
    QChar* o = nullptr;
    qsizetype n = 0;  // units written to out
    bool startOfWord = true;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if constexpr (std::is_same_v<View, QStringView>) {
            units = unitsAt(text, i);
            c = codePointAt(text, i);
        }
        const char32_t titled = QChar::isLetter(c) ? (startOfWord ? upper(c) : lower(c)) : c;
        startOfWord = QChar::isSpace(c);
        if (titled != c && !o) {
            out = QString(text.size(), Qt::Uninitialized);
            o = out.data();
            for (; n < i; ++n) o[n] = text[n];
        }
        if (o) {
            const qsizetype need = QChar::requiresSurrogates(titled) ? 2 : 1;
            // A mapping may take more units than the character it replaces.
            if (n + need + (text.size() - i - units) > out.size()) {
                out.resize(n + need + (text.size() - i - units));
                o = out.data();
            }
            if (need == 2) {
                o[n++] = QChar::highSurrogate(titled);
                o[n++] = QChar::lowSurrogate(titled);
            } else {
                o[n++] = QChar(static_cast<char16_t>(titled));
            }
        }
        i += units;
    }
    if (!o) return std::nullopt;
    out.truncate(n);
    return out;
}

} // namespace

std::optional<QString> TitleCaseChange(QAnyStringView text) {
    return text.visit([](auto t) -> std::optional<QString> {
        if constexpr (std::is_same_v<decltype(t), QLatin1StringView> || std::is_same_v<decltype(t), QStringView>)
            return titleCaseChange(t);
        else
            return titleCaseChange(QStringView(t.toString()));
    });
}

QString TitleCase(const QString& text) { return TitleCaseChange(text).value_or(text); }

QString Repeat(const QString& s, qint64 count) {
    if (count <= 0 || count > kMaxWidth || s.isEmpty()) return {};
    if (count == 1) return s;
    return s.repeated(count);
}

qint64 Count(const QString& s, const QString& find) {
    if (find.isEmpty()) return 0;
    qint64 count = 0;
    for (qsizetype at = s.indexOf(find); at >= 0; at = s.indexOf(find, at + find.size())) ++count;
    return count;
}

QString PadLeft(const QString& s, qint64 width, const QString& pad) {
    qsizetype padLength = 0;
    const qsizetype need = padNeed(s, width, pad, &padLength);
    return need ? padded(s, pad, need, 0, padLength) : s;
}

QString PadRight(const QString& s, qint64 width, const QString& pad) {
    qsizetype padLength = 0;
    const qsizetype need = padNeed(s, width, pad, &padLength);
    return need ? padded(s, pad, 0, need, padLength) : s;
}

QString PadBoth(const QString& s, qint64 width, const QString& pad) {
    qsizetype padLength = 0;
    const qsizetype need = padNeed(s, width, pad, &padLength);
    return need ? padded(s, pad, need - need / 2, need / 2, padLength) : s;
}

QString Remove(const QString& s, const QString& chars) {
    if (s.isEmpty() || chars.isEmpty()) return s;
    std::vector<char32_t> set = codePoints(chars);
    std::sort(set.begin(), set.end());
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype units = unitsAt(s, i);
        if (!std::binary_search(set.begin(), set.end(), codePointAt(s, i))) out.append(s.constData() + i, units);
        i += units;
    }
    return out;
}

QString ControlCharacters() {
    // Built once, before any caller can see it (initialisation of a local static is atomic).
    static const QString controls = [] {
        QString text;
        for (char16_t code = 0; code < 32; ++code) text.append(QChar(code));
        return text;
    }();
    return controls;
}

QString RTrim(const QString& s, const QString& chars) {
    if (chars.isEmpty()) return s;
    std::vector<char32_t> set = codePoints(chars);
    for (char32_t& c : set) c = QChar::toCaseFolded(c);
    qsizetype end = s.size();
    while (end > 0) {
        const qsizetype start = startBefore(s, end);
        const char32_t folded = QChar::toCaseFolded(codePointAt(s, start));
        if (std::find(set.begin(), set.end(), folded) == set.end()) break;
        end = start;
    }
    return s.left(end);
}

QString HexB(QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
    static constexpr char digits[] = "0123456789ABCDEF";
    QString out(bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar* o = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        o[3 * i] = QLatin1Char(digits[b >> 4]);
        o[3 * i + 1] = QLatin1Char(digits[b & 0x0F]);
    }
    return out;
}

QString Reverse(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype end = s.size(); end > 0;) {
        const qsizetype start = startBefore(s, end);
        out.append(s.constData() + start, end - start);
        end = start;
    }
    return out;
}

} // namespace StringUtils
