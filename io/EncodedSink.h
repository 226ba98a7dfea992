#pragma once
// A sink for io::format that writes encoded bytes at once: Latin-1 text through the table of each
// character's bytes (ASCII copied as it is where the encoding keeps it), UTF-16 text gathered and
// given to an encoder. The bytes and "?" count are those of encoding the rows' text whole.
#include "io/RowFormat.h"
#include "platform/text/TextCodec.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace io {

// What every chunk of one save shares; only for encodings that encode character by character.
struct ByteEncoding {
    ByteEncoding(const QByteArray& encoding, const QString& delimiter);

    QByteArray encoding;
    platform::Latin1Bytes latin1;
    QString delimiter;
    QByteArray delimiterBytes;
    std::int64_t delimiterUnencodable = 0;
    // A delimiter with half a surrogate pair could join the text around it: it goes with the text.
    bool delimiterAsText = false;
    bool delimiterOneByte = false;   // one byte, encodable
    // Cells may be copied as they are (ASCII is its own bytes, the delimiter one character at most),
    // looking for this character besides CR, LF, quotes and non-ASCII.
    bool plainCells = false;
    char plainStop = '\r';
};

class EncodedSink {
public:
    EncodedSink(const ByteEncoding& encoding, qsizetype expectBytes);

    void text(QLatin1StringView s);
    void text(QStringView s);
    void mark(char c) {
        if (!gathered_.isEmpty()) {
            gathered_ += QLatin1Char(c);
            return;
        }
        put(enc_.latin1[static_cast<unsigned char>(c)]);
    }
    void delimiter() {
        if (enc_.delimiterOneByte && gathered_.isEmpty()) {
            *room(1) = enc_.delimiterBytes.front();
            ++at_;
        } else if (!enc_.delimiter.isEmpty()) {
            longDelimiter();
        }
    }
    // Copies cells from `i` on, each with the delimiter after it, while they are plain; returns
    // the first that is not.
    int plainRun(const format::CellText* cells, int i, int n, std::uintptr_t readFrom, std::uintptr_t readTo) {
        if (!enc_.plainCells || !gathered_.isEmpty() || (!enc_.delimiterOneByte && !enc_.delimiter.isEmpty()))
            return i;
        const char d = enc_.delimiterOneByte ? enc_.delimiterBytes.front() : '\0';
        const int dLength = enc_.delimiterOneByte ? 1 : 0;
        char* o = at_;
        for (; i < n; ++i) {
            const format::CellText& c = cells[i];
            if (c.kind != format::CellText::Latin1) break;
            if (end_ - o < c.size + 32) {
                at_ = o;
                grow(c.size + 32);
                o = at_;
            }
            if (!copyPlain(static_cast<const char*>(c.data), c.size, o, readFrom, readTo)) break;
            o += c.size;
            *o = d;   // room was made for it either way
            o += dLength;
        }
        at_ = o;
        return i;
    }

    // Encodes what was gathered and hands the bytes over.
    QByteArray take();
    // U+FEFF when the text begins with it (the writer may put a byte-order mark before it), else null.
    QChar first() const { return first_; }
    std::int64_t unencodable() const { return bad_ + (encoder_ ? encoder_->unencodableCharacters() : 0); }

private:
    // Copies a cell that has no quote at its start, no CR, LF or delimiter, and only ASCII, sixteen
    // bytes at a time; the last ones are read where the bytes from `readFrom` to `readTo` allow.
    // False, with nothing counted as written, for any other cell.
    bool copyPlain(const char* p, qsizetype n, char* o, std::uintptr_t readFrom, std::uintptr_t readTo) const {
        if (n == 0) return true;
#if defined(__SSE2__)
        if (p[0] == '"') return false;
        qsizetype i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = load(p + i);
            if (stops(v) != 0) return false;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), v);
        }
        if (i < n) {
            const auto at = reinterpret_cast<std::uintptr_t>(p);
            if (at + static_cast<std::uintptr_t>(i) + 16 <= readTo) {
                const __m128i v = load(p + i);
                if ((stops(v) & ((1u << (n - i)) - 1)) != 0) return false;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), v);
            } else if (at + static_cast<std::uintptr_t>(n) >= readFrom + 16) {
                const __m128i v = load(p + n - 16);
                if ((stops(v) >> (16 - (n - i))) != 0) return false;
                std::memcpy(o + i, p + i, static_cast<std::size_t>(n - i));
            } else {
                return false;
            }
        }
        return true;
#else
        (void)p;
        (void)o;
        (void)readFrom;
        (void)readTo;
        return false;
#endif
    }
#if defined(__SSE2__)
    static __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // A bit for each byte that stops a plain copy: the delimiter, CR, LF or non-ASCII.
    unsigned stops(__m128i v) const {
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(enc_.plainStop)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        return static_cast<unsigned>(_mm_movemask_epi8(hit) | _mm_movemask_epi8(v));
    }
#endif
    char* room(qsizetype n) {
        if (end_ - at_ < n) grow(n);
        return at_;
    }
    void put(const platform::Latin1Bytes::Char& c) {
        std::memcpy(room(sizeof c.bytes), c.bytes, sizeof c.bytes);
        at_ += c.length;
        bad_ += c.unencodable;
    }
    void grow(qsizetype n);
    void longDelimiter();
    void encodeGathered();
    // Text not in Latin-1 is gathered; only it can begin with U+FEFF.
    void gather(QStringView s) {
        if (at_ == bytes_.constData() && gathered_.isEmpty() && s.front() == QChar(0xFEFF)) first_ = s.front();
        gathered_ += s;
    }

    const ByteEncoding& enc_;
    QByteArray bytes_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    QString gathered_;   // UTF-16 text not yet encoded
    std::unique_ptr<platform::TextEncoder> encoder_;
    std::int64_t bad_ = 0;
    QChar first_;
};

} // namespace io
