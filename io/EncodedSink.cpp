/*
 * Writes formatted rows straight into a growing byte buffer. Latin-1 text goes through a
 * per-character byte table, while UTF-16 text is gathered and encoded later in one piece. Before
 * any Latin-1 text or delimiter bytes are written, gathered text is encoded first, so the output
 * stays in order. ByteEncoding computes, once per save, what every sink shares: the delimiter's
 * bytes, whether that delimiter is one byte, and whether cells may be copied plain.
 */
#include "io/EncodedSink.h"

#include <algorithm>
#include <cstring>

namespace io {

namespace {

bool holdsSurrogate(QStringView s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSurrogate(); });
}

} // namespace

ByteEncoding::ByteEncoding(const QByteArray& name, const QString& delimiterText)
    : encoding(name), latin1(name), delimiter(delimiterText), delimiterAsText(holdsSurrogate(delimiterText)) {
    platform::TextEncoder encoder(name);
    encoder.encode(delimiter, delimiterBytes);
    delimiterUnencodable = encoder.unencodableCharacters();
    // A one-byte delimiter may be written without the encoder only if it is one encoded byte,
    // holds no surrogate and is encodable.
    delimiterOneByte = !delimiterAsText && delimiterBytes.size() == 1 && delimiterUnencodable == 0;
    plainCells = latin1.asciiAsIs() && delimiter.size() <= 1;
    // A delimiter outside Latin-1 cannot be in a Latin-1 cell.
    if (delimiter.size() == 1 && delimiter.front().unicode() <= 0xFF)
        plainStop = static_cast<char>(delimiter.front().unicode());
}

EncodedSink::EncodedSink(const ByteEncoding& encoding, qsizetype expectBytes) : enc_(encoding) {
    // At least 4096 bytes; at_ is the write position and end_ the end of the writable room.
    bytes_.resize(std::max<qsizetype>(expectBytes, 4096));
    at_ = bytes_.data();
    end_ = at_ + bytes_.size();
}

void EncodedSink::grow(qsizetype n) {
    const qsizetype used = at_ - bytes_.data();
    // The buffer at least doubles, and at_ is recomputed from its offset because resizing may move
    // the data.
    bytes_.resize(std::max(used + n, 2 * bytes_.size()));
    at_ = bytes_.data() + used;
    end_ = bytes_.data() + bytes_.size();
}

void EncodedSink::encodeGathered() {
    // The encoder is made only when UTF-16 text is first encoded.
    if (!encoder_) encoder_ = std::make_unique<platform::TextEncoder>(enc_.encoding);
    bytes_.resize(at_ - bytes_.data());
    encoder_->encode(gathered_, bytes_);
    gathered_.resize(0);
    const qsizetype used = bytes_.size();
    // The buffer is trimmed so the encoder appends right after the written bytes, then widened to
    // its capacity so the spare room becomes writable space.
    bytes_.resize(std::max(used, bytes_.capacity()));
    at_ = bytes_.data() + used;
    end_ = bytes_.data() + bytes_.size();
}

void EncodedSink::text(QLatin1StringView s) {
    if (s.isEmpty()) return;
    // Latin-1 never completes a surrogate pair: the gathered text may be encoded apart.
    if (!gathered_.isEmpty()) encodeGathered();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const qsizetype n = s.size();
    const platform::Latin1Bytes& table = enc_.latin1;
    // A character's four bytes are copied and its length counted: room for three more at the end.
    char* o = room(n * table.longest() + 4);
    qsizetype i = 0;
    if (table.asciiAsIs()) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t v;
            std::memcpy(&v, p + i, 8);
            // Any high bit in the eight bytes means non-ASCII, and the table takes over from
            // there.
            if (v & 0x8080808080808080ULL) break;
            std::memcpy(o, &v, 8);
            o += 8;
        }
        for (; i < n && p[i] < 0x80; ++i) *o++ = static_cast<char>(p[i]);
    }
    for (; i < n; ++i) {
        const platform::Latin1Bytes::Char& c = table[p[i]];
        std::memcpy(o, c.bytes, sizeof c.bytes);
        o += c.length;
        bad_ += c.unencodable;
    }
    at_ = o;
}

void EncodedSink::text(QStringView s) {
    if (!s.isEmpty()) gather(s);
}

void EncodedSink::longDelimiter() {
    // Text still gathered must be encoded before the delimiter, and a delimiter holding a
    // surrogate joins that text, so both cases gather it.
    if (enc_.delimiterAsText || !gathered_.isEmpty()) {
        gather(enc_.delimiter);
        return;
    }
    if (at_ == bytes_.constData() && enc_.delimiter.front() == QChar(0xFEFF)) first_ = enc_.delimiter.front();
    const qsizetype n = enc_.delimiterBytes.size();
    std::memcpy(room(n), enc_.delimiterBytes.constData(), static_cast<std::size_t>(n));
    at_ += n;
    bad_ += enc_.delimiterUnencodable;
}

QByteArray EncodedSink::take() {
    if (!gathered_.isEmpty()) encodeGathered();
    bytes_.resize(at_ - bytes_.data());
    // Nulling both pointers leaves no room to write into after the bytes are handed over.
    at_ = end_ = nullptr;
    return std::move(bytes_);
}

} // namespace io
