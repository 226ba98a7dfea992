/*
 * Converts between byte encodings and QString. UTF-8, ASCII and Latin-1 are handled in place with
 * ASCII fast paths, and every other encoding goes through iconv to or from host-order UTF-16.
 * TextDecoder carries the bytes of a character cut at the end of one block into the next block,
 * and both converters count what they had to replace. LineReader reads a file block by block after
 * skipping a byte-order mark, decodes into one buffer, and splits lines, including a CR LF cut
 * across two blocks. LineWriter buffers text, encodes it and writes it to a device, writing an
 * extra U+FEFF first when the text's own leading U+FEFF would otherwise be read back as a mark.
 */
#include "platform/text/TextCodec.h"

#include "platform/threads/CooperativeThread.h"
#include "platform/files/FileReads.h"
#include "platform/text/UnitScan.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// QString's own form, which iconv converts from and to.
constexpr const char* kHostUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";
// iconv_open returns (iconv_t)-1 on failure; this value marks a converter that was never opened.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

enum class Kind { Utf8, Ascii, Latin1, Iconv };

// Only these names get the built-in converters; every other name, including UTF-16 and UTF-32,
// goes to iconv. Callers pass names that have already gone through effectiveEncoding.
Kind kindOf(const QByteArray& name) {
    const QByteArray n = name.toUpper();
    if (n == "UTF-8" || n == "UTF8") return Kind::Utf8;
    if (n == "ASCII" || n == "US-ASCII" || n == "ANSI_X3.4-1968") return Kind::Ascii;
    if (n == "ISO-8859-1" || n == "ISO8859-1" || n == "LATIN1") return Kind::Latin1;
    return Kind::Iconv;
}

// Code units per character step of an encoding, so that a bad character is skipped whole.
int unitBytes(const QByteArray& name) { return name.toUpper().startsWith("UTF-16") ? 2 : 1; }

// The QString's data() is non-const, so the string is detached before the pointer is handed out.
char16_t* tail(QString& s, qsizetype from) { return reinterpret_cast<char16_t*>(s.data()) + from; }

bool asciiOnly8(const uchar* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ULL) == 0;
}

// Masks each 16-bit unit with 0xFF80: 'A' (0x0041) leaves 0, while 'é' (0x00E9) leaves 0x0080,
// which ends the run.
bool asciiOnly4(const char16_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0xFF80FF80FF80FF80ULL) == 0;
}

// Widens the leading run of ASCII bytes of [p, p + n) into `o`; returns its length.
qsizetype widenAscii(const uchar* p, qsizetype n, char16_t* o) {
    // The SSE2 loop takes 16 bytes at a time: movemask is nonzero when any byte has its top bit
    // set, and unpacking with zero widens the bytes to 16-bit units. The scalar loop then goes 8
    // at a time, so the length returned is a multiple of 8, and the caller handles the remaining
    // bytes one by one.
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(v) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i + 8 <= n && asciiOnly8(p + i); i += 8)
        for (int k = 0; k < 8; ++k) o[i + k] = p[i + k];
    return i;
}

// Narrows the leading run of ASCII characters of [s, s + n) into `o`; returns its length.
qsizetype narrowAscii(const char16_t* s, qsizetype n, uchar* o) {
    // Each SSE2 step ORs 16 units and masks them with 0xFF80; cmpeq against zero gives 0xFFFF from
    // movemask only when every unit is below 0x80. packus then saturates the units to bytes, which
    // is exact for such values. The scalar loop goes 4 at a time, so the result is a multiple of
    // 4.
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
        const __m128i any = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, zero)) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i + 4 <= n && asciiOnly4(s + i); i += 4)
        for (int k = 0; k < 4; ++k) o[i + k] = static_cast<uchar>(s[i + k]);
    return i;
}

} // namespace

namespace {

// Decodes the whole characters of [p, p + n); returns the bytes used. Without `final` a character
// cut by the end is left for later; with it, its bytes are undecodable.
qsizetype decodeUtf8(const uchar* p, qsizetype n, QString& out, std::int64_t& bad, bool final) {
    // n units always suffice: one byte, two bytes or three bytes each give one unit, four bytes
    // give two units, and a bad byte gives one U+FFFD. The string is shrunk to what was written at
    // the end.
    const qsizetype old = out.size();
    out.resize(old + n);
    char16_t* const o0 = tail(out, old);
    char16_t* o = o0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype run = widenAscii(p + i, n - i, o);
        o += run;
        i += run;
        if (i >= n) break;
        const uchar c = p[i];
        if (c < 0x80) {
            *o++ = c;
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0;
        uchar lo = 0x80, hi = 0xBF;  // range of the second byte; the others are always 80..BF
        // C0, C1 and F5–FF never start a valid sequence. Narrowing the second byte's range refuses
        // overlong forms after E0 and F0, and code points above U+10FFFF after F4.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        }
        bool ok = len != 0;
        int k = 1;
        // Stops at the first byte outside its range or at the end of the input. The ranges go back
        // to 80..BF after the second byte.
        for (; ok && k < len && i + k < n; ++k) {
            const uchar b = p[i + k];
            if (b < lo || b > hi) ok = false;
            lo = 0x80;
            hi = 0xBF;
            cp = (cp << 6) | (b & 0x3F);
        }
        // A sequence cut by the end leaves i at its lead byte, so those bytes are not counted as
        // used. Example: input ending in E2 82 without final returns the offset of E2, and the
        // caller keeps both bytes.
        if (ok && k < len) {
            if (!final) break;
            ok = false;
        }
        if (!ok) {
            // One replacement per bad byte; the bytes after it are looked at afresh.
            *o++ = 0xFFFD;
            ++bad;
            ++i;
            continue;
        }
        // Example: U+1F600 (F0 9F 98 80) becomes D83D DE00.
        if (cp >= 0x10000) {
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    out.resize(old + (o - o0));
    return i;
}

// Byte values equal Latin-1 code points. With highest 0x7F, each byte from 80 to FF becomes
// U+FFFD. Every byte is used, so nothing is ever carried.
qsizetype decodeSingleByte(const uchar* p, qsizetype n, QString& out, std::int64_t& bad, uchar highest) {
    const qsizetype old = out.size();
    out.resize(old + n);
    char16_t* o = tail(out, old);
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] <= highest) {
            o[i] = p[i];
        } else {
            o[i] = 0xFFFD;
            ++bad;
        }
    }
    return n;
}

} // namespace

// A blank or all-whitespace name means UTF-8; any other name is used trimmed.
QByteArray effectiveEncoding(const QByteArray& name) {
    return name.trimmed().isEmpty() ? QByteArrayLiteral("UTF-8") : name.trimmed();
}

// ---------------------------------------------------------------------------------------------

struct TextDecoder::Impl {
    Kind kind;
    iconv_t cd = kNoIconv;
    int unit = 1;

    // Returns the number of bytes used; the caller keeps the rest for the next block.
    qsizetype run(const uchar* p, qsizetype n, QString& out, std::int64_t& bad, bool final) {
        switch (kind) {
        case Kind::Utf8: return decodeUtf8(p, n, out, bad, final);
        case Kind::Ascii: return decodeSingleByte(p, n, out, bad, 0x7F);
        case Kind::Latin1: return decodeSingleByte(p, n, out, bad, 0xFF);
        case Kind::Iconv: return viaIconv(p, n, out, bad, final);
        }
        return n;
    }

    // iconv counts bytes, so outLeft is the free units × 2 and written grows by half the bytes
    // produced. E2BIG grows the buffer and tries again. EINVAL without final stops at a cut
    // character. EILSEQ, or EINVAL with final, writes one U+FFFD and skips one unit (or, for a cut
    // at the end, all that is left), adding the skipped bytes to bad.
    qsizetype viaIconv(const uchar* p, qsizetype n, QString& out, std::int64_t& bad, bool final) {
        const qsizetype old = out.size();
        qsizetype written = 0;  // code units
        out.resize(old + n + 8);
        char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
        std::size_t inLeft = static_cast<std::size_t>(n);
        auto put = [&](char16_t c) {
            if (old + written + 1 > out.size()) out.resize(out.size() + 64);
            *tail(out, old + written) = c;
            ++written;
        };
        while (inLeft > 0) {
            char* o = reinterpret_cast<char*>(tail(out, old + written));
            std::size_t outLeft = static_cast<std::size_t>(out.size() - old - written) * 2;
            const std::size_t before = outLeft;
            const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
            written += static_cast<qsizetype>((before - outLeft) / 2);
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() + static_cast<qsizetype>(inLeft) + 64);
            } else if (errno == EINVAL && !final) {
                break;  // cut character: the rest waits for the next block
            } else {
                const std::size_t skip = errno == EINVAL ? inLeft : std::min<std::size_t>(unit, inLeft);
                put(0xFFFD);
                bad += static_cast<std::int64_t>(skip);
                in += skip;
                inLeft -= skip;
            }
        }
        out.resize(old + written);
        return n - static_cast<qsizetype>(inLeft);
    }
};

// Converts from the named encoding to host UTF-16. If iconv_open fails, cd stays kNoIconv and
// isValid is false.
TextDecoder::TextDecoder(const QByteArray& encoding) : d(std::make_unique<Impl>()) {
    const QByteArray name = effectiveEncoding(encoding);
    d->kind = kindOf(name);
    d->unit = unitBytes(name);
    if (d->kind == Kind::Iconv) d->cd = iconv_open(kHostUtf16, name.constData());
}

TextDecoder::~TextDecoder() {
    if (d->cd != kNoIconv) iconv_close(d->cd);
}

bool TextDecoder::isValid() const { return d->kind != Kind::Iconv || d->cd != kNoIconv; }

void TextDecoder::decode(QByteArrayView bytes, QString& out) {
    if (!isValid()) return;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype n = bytes.size();
    // Complete a character cut at the end of the last block, one byte at a time.
    while (!pending_.isEmpty() && n > 0) {
        // Feeds the next byte and decodes again until the cut character completes or proves bad.
        // Example: pending E2 82 and next byte AC decodes "€", used is 3, and pending_ empties.
        // Pending E2 with next byte 41 gives U+FFFD then 'A'.
        pending_.append(static_cast<char>(*p++));
        --n;
        const qsizetype used =
            d->run(reinterpret_cast<const uchar*>(pending_.constData()), pending_.size(), out, bad_, false);
        pending_.remove(0, used);
    }
    if (n == 0) return;
    const qsizetype used = d->run(p, n, out, bad_, false);
    // The bytes of a character cut by the block's end wait for the next decode or for finish.
    pending_ = QByteArray(reinterpret_cast<const char*>(p + used), n - used);
}

// With final set, bytes of a character that never completed become U+FFFD and count as bad.
void TextDecoder::finish(QString& out) {
    if (!isValid() || pending_.isEmpty()) return;
    d->run(reinterpret_cast<const uchar*>(pending_.constData()), pending_.size(), out, bad_, true);
    pending_.clear();
}

// ---------------------------------------------------------------------------------------------

struct TextEncoder::Impl {
    Kind kind;
    iconv_t cd = kNoIconv;

    // Three bytes per unit cover the worst case: a BMP character needs 3 bytes, and a surrogate
    // pair needs 4 bytes for its 2 units. Examples: 'é' gives C3 A9, and D83D DE00 gives F0 9F 98
    // 80.
    void encodeUtf8(QStringView text, QByteArray& out, std::int64_t& bad) {
        const qsizetype n = text.size();
        const char16_t* s = text.utf16();
        const qsizetype old = out.size();
        out.resize(old + n * 3);
        uchar* const o0 = reinterpret_cast<uchar*>(out.data()) + old;
        uchar* o = o0;
        for (qsizetype i = 0; i < n;) {
            // narrowAscii returns 0 when fewer than 4 ASCII units lead, so those go through the
            // per-character branches below.
            if (const qsizetype run = narrowAscii(s + i, n - i, o)) {
                o += run;
                i += run;
                continue;
            }
            const char32_t c = s[i++];
            if (c < 0x80) {
                *o++ = static_cast<uchar>(c);
            } else if (c < 0x800) {
                *o++ = static_cast<uchar>(0xC0 | (c >> 6));
                *o++ = static_cast<uchar>(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(s[i])) {
                const char32_t cp = QChar::surrogateToUcs4(static_cast<char16_t>(c), s[i++]);
                *o++ = static_cast<uchar>(0xF0 | (cp >> 18));
                *o++ = static_cast<uchar>(0x80 | ((cp >> 12) & 0x3F));
                *o++ = static_cast<uchar>(0x80 | ((cp >> 6) & 0x3F));
                *o++ = static_cast<uchar>(0x80 | (cp & 0x3F));
            } else if (QChar::isSurrogate(c)) {
                *o++ = '?';  // half a pair is no character
                ++bad;
            } else {
                *o++ = static_cast<uchar>(0xE0 | (c >> 12));
                *o++ = static_cast<uchar>(0x80 | ((c >> 6) & 0x3F));
                *o++ = static_cast<uchar>(0x80 | (c & 0x3F));
            }
        }
        out.resize(old + (o - o0));
    }

    void encodeSingleByte(QStringView text, QByteArray& out, std::int64_t& bad, char16_t highest) {
        const qsizetype n = text.size();
        const char16_t* s = text.utf16();
        const qsizetype old = out.size();
        out.resize(old + n);
        char* o = out.data() + old;
        qsizetype w = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i];
            if (c <= highest) {
                o[w++] = static_cast<char>(c);
                continue;
            }
            o[w++] = '?';
            ++bad;
            // A whole surrogate pair gives a single '?' and a single count. Example: U+1F600 in
            // Latin-1 counts 1.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) ++i;
        }
        out.resize(old + w);
    }

    // Four bytes per unit plus 16 is the first guess; convert grows the buffer on E2BIG and
    // returns true once all input is converted. On any other stop, one unit or one surrogate pair
    // is skipped, counted once, and "?" is converted through the same descriptor so that the mark
    // is in the target encoding.
    void viaIconv(QStringView text, QByteArray& out, std::int64_t& bad) {
        static const char16_t kQuestion[] = u"?";
        const qsizetype old = out.size();
        qsizetype written = 0;
        out.resize(old + text.size() * 4 + 16);
        char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
        std::size_t inLeft = static_cast<std::size_t>(text.size()) * 2;
        auto convert = [&](char** src, std::size_t* srcLeft) {
            for (;;) {
                char* o = out.data() + old + written;
                std::size_t outLeft = static_cast<std::size_t>(out.size() - old - written);
                const std::size_t before = outLeft;
                const std::size_t r = iconv(cd, src, srcLeft, &o, &outLeft);
                written += static_cast<qsizetype>(before - outLeft);
                if (r == static_cast<std::size_t>(-1) && errno == E2BIG) {
                    out.resize(out.size() + static_cast<qsizetype>(*srcLeft) * 2 + 64);
                    continue;
                }
                return r != static_cast<std::size_t>(-1);
            }
        };
        while (inLeft > 0) {
            if (convert(&in, &inLeft)) break;
            // A character the encoding cannot hold, or half a surrogate pair.
            const auto* c = reinterpret_cast<const char16_t*>(in);
            std::size_t skip = 2;
            if (inLeft >= 4 && QChar::isHighSurrogate(c[0]) && QChar::isLowSurrogate(c[1])) skip = 4;
            in += skip;
            inLeft -= skip;
            ++bad;
            char* q = const_cast<char*>(reinterpret_cast<const char*>(kQuestion));
            std::size_t qLeft = 2;
            convert(&q, &qLeft);
        }
        out.resize(old + written);
    }
};

TextEncoder::TextEncoder(const QByteArray& encoding) : d(std::make_unique<Impl>()) {
    const QByteArray name = effectiveEncoding(encoding);
    d->kind = kindOf(name);
    if (d->kind == Kind::Iconv) d->cd = iconv_open(name.constData(), kHostUtf16);
}

TextEncoder::~TextEncoder() {
    if (d->cd != kNoIconv) iconv_close(d->cd);
}

bool TextEncoder::isValid() const { return d->kind != Kind::Iconv || d->cd != kNoIconv; }

// Output is appended to out. Empty text returns at once and leaves out untouched.
void TextEncoder::encode(QStringView text, QByteArray& out) {
    if (!isValid() || text.isEmpty()) return;
    switch (d->kind) {
    case Kind::Utf8: d->encodeUtf8(text, out, bad_); break;
    case Kind::Ascii: d->encodeSingleByte(text, out, bad_, 0x7F); break;
    case Kind::Latin1: d->encodeSingleByte(text, out, bad_, 0xFF); break;
    case Kind::Iconv: d->viaIconv(text, out, bad_); break;
    }
}

// Builds a table for U+0000..U+00FF: each entry holds its encoded bytes (capped at the size of the
// entry's array) and whether they were unencodable. longest_ records the longest encoding, and
// asciiAsIs_ is cleared if any code point below 0x80 does not encode to its own single byte.
// Example: in ASCII, U+00E9 gives '?' of length 1, marked unencodable.
Latin1Bytes::Latin1Bytes(const QByteArray& encoding) {
    TextEncoder encoder(encoding);
    QByteArray bytes;
    for (int c = 0; c < 256; ++c) {
        bytes.resize(0);
        const std::int64_t before = encoder.unencodableCharacters();
        const char16_t one = static_cast<char16_t>(c);
        encoder.encode(QStringView(&one, 1), bytes);
        Char& e = chars_[c];
        e.length = static_cast<std::uint8_t>(std::min<qsizetype>(bytes.size(), sizeof e.bytes));
        e.unencodable = encoder.unencodableCharacters() != before;
        std::memcpy(e.bytes, bytes.constData(), e.length);
        longest_ = std::max<int>(longest_, e.length);
        if (c < 0x80 && !(e.length == 1 && e.bytes[0] == static_cast<char>(c))) asciiAsIs_ = false;
    }
}

// ---------------------------------------------------------------------------------------------

qsizetype byteOrderMark(const QByteArray& encoding, QByteArrayView head, QByteArray& readAs) {
    // Returns how many mark bytes to skip and sets readAs to the encoding to decode with. Plain
    // UTF-16 or UTF-32 takes its byte order from the mark; a named order accepts only its own
    // mark. Example: "UTF-16" with head FE FF gives "UTF-16BE" and 2. Without a mark, readAs is
    // the name as given.
    const QByteArray n = effectiveEncoding(encoding).toUpper();
    readAs = encoding;
    auto starts = [&](const char* mark, qsizetype len) { return head.startsWith(QByteArrayView(mark, len)); };
    if (kindOf(n) == Kind::Utf8) return starts("\xEF\xBB\xBF", 3) ? 3 : 0;
    if (n == "UTF-32" || n == "UTF-32LE" || n == "UTF-32BE") {
        if (n != "UTF-32BE" && starts("\xFF\xFE\0\0", 4)) return readAs = "UTF-32LE", 4;
        if (n != "UTF-32LE" && starts("\0\0\xFE\xFF", 4)) return readAs = "UTF-32BE", 4;
        return 0;
    }
    if (n == "UTF-16" || n == "UTF-16LE" || n == "UTF-16BE") {
        if (n != "UTF-16BE" && starts("\xFF\xFE", 2)) return readAs = "UTF-16LE", 2;
        if (n != "UTF-16LE" && starts("\xFE\xFF", 2)) return readAs = "UTF-16BE", 2;
    }
    return 0;
}

// True with one-byte units for the built-in kinds, the listed single-byte sets and any ISO-8859
// part. True with two-byte units only for UTF-16 with its byte order named. Every other name is
// false, and unitBytes is then left at 2.
bool decodesByLine(const QByteArray& encoding, int& unitBytes) {
    const QByteArray n = effectiveEncoding(encoding).toUpper();
    unitBytes = 1;
    if (kindOf(n) != Kind::Iconv) return true;
    static const char* const kSingleByte[] = {"CP1252", "WINDOWS-1252", "MACINTOSH", "MAC", "MAC-CENTRALEUROPE",
                                              "CP1250", "WINDOWS-1250"};
    for (const char* name : kSingleByte)
        if (n == name) return true;
    if (n.startsWith("ISO-8859-") || n.startsWith("ISO8859-")) return true;
    unitBytes = 2;
    return n == "UTF-16LE" || n == "UTF-16BE";
}

// -1 unless decodesByLine reports one-byte units. Otherwise it returns 0xFF for Latin-1 and 0x7F
// for every other such encoding.
int sameCharactersUpTo(const QByteArray& encoding) {
    int unit = 0;
    if (!decodesByLine(encoding, unit) || unit != 1) return -1;
    return kindOf(effectiveEncoding(encoding)) == Kind::Latin1 ? 0xFF : 0x7F;
}

// This decoder serves only the isValid check in open; startDecoding replaces it once the
// byte-order mark has been read.
LineReader::LineReader(const QString& path, const QByteArray& encoding, qsizetype blockBytes)
    : path_(path), encoding_(encoding), decoder_(std::make_unique<TextDecoder>(encoding)), blockBytes_(blockBytes) {}

LineReader::~LineReader() = default;

bool LineReader::open() {
    if (!decoder_->isValid()) {
        error_ = QStringLiteral("Unknown text encoding");
        return false;
    }
    if (fd_) return true;
    // Once fd_ is set, later calls return true at once without reopening.
    fd_ = openRegularFile(path_, error_, sizeAtOpen_);
    if (!fd_) return false;
    startDecoding();
    return true;
}

// Reads up to 4 bytes at offset 0, where a short or failed read gives a shorter or empty head. The
// decoder is rebuilt for the encoding the mark selects, which also drops pending bytes and counts.
// Reading starts past the mark, so the mark never reaches the text.
void LineReader::startDecoding() {
    char head[4];
    const qint64 got = readAt(fd_.get(), head, sizeof head, 0);
    QByteArray readAs;
    const qsizetype mark = byteOrderMark(encoding_, QByteArrayView(head, std::max<qint64>(got, 0)), readAs);
    decoder_ = std::make_unique<TextDecoder>(readAs);
    at_ = mark;
}

// Drops all decoded text and flags, then starts over after the mark with a fresh decoder.
bool LineReader::rewind() {
    if (!fd_) return false;
    text_.resize(0);
    pos_ = scan_ = 0;
    eof_ = failed_ = cutShort_ = false;
    startDecoding();
    return true;
}

void LineReader::refill() {
    // The unread rest moves to the front of the same buffer: a fresh one per block would cost
    // page faults on every block.
    if (pos_ > 0) {
        const qsizetype rest = text_.size() - pos_;
        std::memmove(text_.data(), text_.constData() + pos_, static_cast<std::size_t>(rest) * sizeof(QChar));
        text_.resize(rest);
        scan_ -= pos_;
        pos_ = 0;
    }
    raw_.resize(blockBytes_);
    // Reads at an explicit offset, so at_ alone tracks the position in the file and is advanced
    // only by what was actually read.
    const qint64 got = readAt(fd_.get(), raw_.data(), blockBytes_, at_);
    if (got < 0) {
        failed_ = true;
        eof_ = true;
        error_ = qt_error_string(errno);
        return;
    }
    if (got == 0) {
        eof_ = true;
        // Where another program cut the file, a line and a character may be cut in two: neither
        // is part of the file.
        cutShort_ = endedCutShort(fd_.get(), sizeAtOpen_, at_);
        if (!cutShort_) decoder_->finish(text_);
        return;
    }
    at_ += got;
    // Grows by doubling: a line as long as the file costs linear time.
    if (text_.capacity() < text_.size() + got + 16) text_.reserve(std::max(text_.size() + got + 16, 2 * text_.capacity()));
    decoder_->decode(QByteArrayView(raw_.constData(), got), text_);
}

// scan_ records how far the search for a line end has gone, so text already searched is not
// searched again after a refill. The views returned point into text_ and are only good until the
// next call, because refill moves and may reallocate it.
bool LineReader::next(QStringView& line, QStringView& lineEnd) {
    for (;;) {
        const char16_t* b = reinterpret_cast<const char16_t*>(text_.constData());
        const qsizetype n = text_.size();
        const qsizetype q = findLineEnd(b, std::max(scan_, pos_), n);
        scan_ = q;
        if (q < n) {
            qsizetype len = 1;
            // A CR at the buffer's end before end of file keeps its index in scan_ and waits for
            // the refill. Example: a block ending "abc\r" followed by one starting "\ndef" gives
            // the line "abc" with the end CR LF. After end of file, a final CR alone ends the
            // line.
            if (b[q] == u'\r') {
                if (q + 1 == n && !eof_) {
                    refill();  // an LF may follow in the next block
                    if (failed_) return false;
                    continue;
                }
                if (q + 1 < n && b[q + 1] == u'\n') len = 2;
            }
            line = QStringView(b + pos_, q - pos_);
            lineEnd = QStringView(b + q, len);
            pos_ = scan_ = q + len;
            return true;
        }
        if (eof_) {
            // What follows the last line end of a reading cut short is half a line.
            if (failed() || pos_ >= n) return false;
            // The last line without a line end comes out with an empty lineEnd.
            line = QStringView(b + pos_, n - pos_);
            lineEnd = QStringView();
            pos_ = scan_ = n;
            return true;
        }
        refill();
        if (failed_) return false;
        // A line as long as the file must not freeze the window while it is read; a block
        // takes milliseconds, so giving way after each costs nothing.
        yieldNow();
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Whether a U+FEFF written first in `encoding` would be read back as a byte-order mark and dropped.
bool readAsByteOrderMark(const QByteArray& encoding) {
    // Encodes U+FEFF alone and asks byteOrderMark whether it would skip all those bytes. Example:
    // UTF-8 gives EF BB BF, which is skipped as 3 bytes, so the result is true. Latin-1 gives '?',
    // which is not a mark, so the result is false.
    TextEncoder probe(encoding);
    QByteArray bytes;
    probe.encode(u"\uFEFF", bytes);
    QByteArray readAs;
    return !bytes.isEmpty() && byteOrderMark(encoding, bytes, readAs) == bytes.size();
}

} // namespace

LineWriter::LineWriter(QIODevice& device, const QByteArray& encoding)
    : device_(device), encoding_(encoding), encoder_(encoding) {
    text_.reserve(kBlockChars + 4096);
}

void LineWriter::flush() {
    if (text_.isEmpty()) return;
    bytes_.resize(0);
    // Only the first nonempty flush does this. If the text starts with U+FEFF that a reader would
    // drop as a mark, one extra U+FEFF is written before it, so the reader drops the extra one and
    // keeps the text's own.
    if (!started_) {
        started_ = true;
        if (text_.front() == QChar(0xFEFF) && readAsByteOrderMark(encoding_)) encoder_.encode(u"\uFEFF", bytes_);
    }
    encoder_.encode(text_, bytes_);
    text_.resize(0);
    write(bytes_);
}

// After the first short write, failed_ stays set and every later write is dropped; finish reports
// it.
void LineWriter::write(const QByteArray& bytes) {
    if (failed_ || bytes.isEmpty()) return;
    if (device_.write(bytes) != bytes.size()) {
        failed_ = true;
        return;
    }
}

// Flushes first, so that buffered text goes out before these bytes. The mark rule uses `first`,
// since the text behind the bytes is not at hand. Empty bytes do not count as the start.
void LineWriter::writeEncoded(const QByteArray& bytes, QChar first, std::int64_t unencodable) {
    flush();
    unencodableElsewhere_ += unencodable;
    if (bytes.isEmpty()) return;
    if (!started_) {
        started_ = true;
        if (first == QChar(0xFEFF) && readAsByteOrderMark(encoding_)) {
            bytes_.resize(0);
            encoder_.encode(u"\uFEFF", bytes_);
            write(bytes_);
        }
    }
    write(bytes);
}

// False if any write fell short.
bool LineWriter::finish() {
    flush();
    return !failed_;
}

} // namespace platform
