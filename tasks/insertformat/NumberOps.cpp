/*
 * Rewrites one cell as octal, binary or the hex of its bytes in an encoding, and says how much
 * each can lengthen it. Octal and binary parse a signed whole number within 64 bits and write its
 * magnitude's bits in groups. The hex path encodes the cell into thread-local buffers, taking a
 * hand-made route for Latin-1 cells in UTF-8 or ISO-8859-1, and counts unencodable characters in a
 * shared atomic.
 */
#include "tasks/insertformat/NumberOps.h"

#include "app/StringUtils.h"
#include "platform/text/TextCodec.h"
#include "tasks/frame/CellText.h"

#include <bit>
#include <memory>
#include <limits>

namespace tasks::insertformat {

namespace {

// The cell's bytes would carry a byte-order mark in "UTF-16"; a cell's bytes are the text alone.
QByteArray withoutMark(const QByteArray& encoding) {
    // Names are compared in upper case, so "utf-16" matches too.
    const QByteArray name = platform::effectiveEncoding(encoding).toUpper();
    if (name == "UTF-16") return "UTF-16LE";
    if (name == "UTF-32") return "UTF-32LE";
    return name;
}

struct WholeNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

template <class View>
std::optional<WholeNumber> parseWhole(View t) {
    WholeNumber n;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) n.negative = t[i++] == QLatin1Char('-');
    // An empty cell or a lone sign is not a number.
    if (i == t.size()) return std::nullopt;
    // A negative number may reach 2^63, a positive one only 2^63 - 1.
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (n.negative ? 1 : 0);
    for (; i < t.size(); ++i) {
        const char16_t c = QChar(t[i]).unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const std::uint64_t digit = c - u'0';
        // Tests magnitude * 10 + digit > limit without overflowing: "9223372036854775808" is
        // refused, but with a minus it is accepted.
        if (n.magnitude > (limit - digit) / 10) return std::nullopt;
        n.magnitude = n.magnitude * 10 + digit;
    }
    return n;
}

std::optional<WholeNumber> wholeNumber(QAnyStringView cell) {
    if (cell.empty()) return std::nullopt;
    return withText(cell, [](auto t) { return parseWhole(t); });
}

// Digits of the number in base 2^bits, with "-" before a negative one.
qsizetype writtenLength(const WholeNumber& n, int bits) {
    // For 10 in octal, bit_width is 4, so (4 + 2) / 3 = 2 digits, "12"; zero takes one digit, and
    // "-0" gets no sign.
    const int width = n.magnitude ? std::bit_width(n.magnitude) : 1;
    return (width + bits - 1) / bits + (n.negative && n.magnitude ? 1 : 0);
}

std::optional<QString> inBase(QAnyStringView cell, int bits) {
    const std::optional<WholeNumber> n = wholeNumber(cell);
    if (!n) return std::nullopt;
    QString out(writtenLength(*n, bits), Qt::Uninitialized);
    QChar* end = out.data() + out.size();
    std::uint64_t m = n->magnitude;
    do {
        *--end = QLatin1Char(static_cast<char>('0' + (m & ((1u << bits) - 1))));
        m >>= bits;
    } while (m);
    // A slot left over at the front is the one reserved for the sign.
    if (end != out.data()) *--end = QLatin1Char('-');
    // A cell already in that form, such as "1" in binary, counts as unchanged.
    if (QAnyStringView::equal(cell, out)) return std::nullopt;
    return out;
}

qint64 growthInBase(QAnyStringView cell, int bits) {
    const std::optional<WholeNumber> n = wholeNumber(cell);
    // May be negative: "+5" to octal gives -1; non-numbers add 0.
    return n ? writtenLength(*n, bits) - cell.size() : 0;
}

// Each thread keeps an encoder and its buffers for the encoding it met last.
struct HexScratch {
    QByteArray encoding;
    std::unique_ptr<platform::TextEncoder> encoder;
    QString wide;
    QByteArray bytes;

    platform::TextEncoder& encoderFor(const QByteArray& name) {
        if (!encoder || encoding != name) {
            encoder = std::make_unique<platform::TextEncoder>(name);
            encoding = name;
        }
        return *encoder;
    }
};

HexScratch& scratch() {
    // Per thread, so workers converting at once never share the buffers or encoder.
    thread_local HexScratch s;
    return s;
}

} // namespace

HexConverter::HexConverter(const QByteArray& encoding)
    : encoding_(withoutMark(encoding)), utf8_(encoding_ == "UTF-8") {
    unitBytes_ = encoding_.startsWith("UTF-32") ? 4 : encoding_.startsWith("UTF-16") ? 2 : 1;
}

std::optional<QString> HexConverter::convert(QAnyStringView cell) {
    if (cell.empty()) return std::nullopt;
    HexScratch& s = scratch();
    // Latin-1 cells in UTF-8 or ISO-8859-1 skip the encoder; others are widened to UTF-16 first.
    if (latin1Bytes(cell, s.bytes)) return StringUtils::HexB(s.bytes);
    QStringView text;
    cell.visit([&](auto t) {
        if constexpr (std::is_same_v<decltype(t), QStringView>) {
            text = t;
        } else {
            s.wide.resize(t.size());
            for (qsizetype i = 0; i < t.size(); ++i) s.wide[i] = QChar(t[i]);
            text = s.wide;
        }
    });
    platform::TextEncoder& encoder = s.encoderFor(encoding_);
    // The per-thread encoder's counter runs across cells, so only this cell's rise is added to the
    // shared total.
    const std::int64_t before = encoder.unencodableCharacters();
    s.bytes.resize(0);  // keeps its room for the next cell
    encoder.encode(text, s.bytes);
    if (const std::int64_t bad = encoder.unencodableCharacters() - before) unencodable_ += bad;
    return StringUtils::HexB(s.bytes);
}

bool HexConverter::latin1Bytes(QAnyStringView cell, QByteArray& bytes) const {
    if (!utf8_ && encoding_ != "ISO-8859-1") return false;
    return cell.visit([&](auto t) {
        if constexpr (std::is_same_v<decltype(t), QLatin1StringView>) {
            // Every Latin-1 character has its bytes in both: itself, or two in UTF-8 from 0x80 on.
            bytes.resize(utf8_ ? byteLength(cell) : t.size());
            char* o = bytes.data();
            for (char ch : t) {
                const auto c = static_cast<unsigned char>(ch);
                if (c < 0x80 || !utf8_) {
                    *o++ = ch;
                } else {
                    *o++ = static_cast<char>(0xC0 | (c >> 6));
                    *o++ = static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            return true;
        } else {
            return false;
        }
    });
}

qint64 HexConverter::byteLength(QAnyStringView cell) const {
    if (!utf8_) return cell.size() * unitBytes_;
    return withText(cell, [](auto t) {
        qint64 bytes = t.size();
        if constexpr (std::is_same_v<decltype(t), QLatin1StringView>) {
            // One more byte for each character from 0x80 on; a loop the compiler vectorises.
            for (char c : t) bytes += static_cast<unsigned char>(c) >> 7;
        } else {
            for (QChar q : t) {
                const char16_t c = q.unicode();
                // In UTF-8 a unit below 0x80 takes 1 byte, below 0x800 takes 2, each half of a
                // surrogate pair takes 2 (4 for the pair), and the rest take 3.
                bytes += c < 0x80 ? 0 : c < 0x800 || QChar::isSurrogate(c) ? 1 : 2;
            }
        }
        return bytes;
    });
}

qint64 HexConverter::growth(QAnyStringView cell) const {
    // Each byte becomes two hex digits plus a separator, less one: "abc" is 3 bytes, so 3 * 3 - 1
    // = 8 characters, a growth of 5.
    return cell.empty() ? 0 : 3 * byteLength(cell) - 1 - cell.size();
}

// Three bits per digit is base 8, one bit base 2.
std::optional<QString> toOctal(QAnyStringView cell) { return inBase(cell, 3); }
std::optional<QString> toBinary(QAnyStringView cell) { return inBase(cell, 1); }
qint64 octalGrowth(QAnyStringView cell) { return growthInBase(cell, 3); }
qint64 binaryGrowth(QAnyStringView cell) { return growthInBase(cell, 1); }

} // namespace tasks::insertformat
