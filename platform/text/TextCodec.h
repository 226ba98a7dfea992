#pragma once
// Named text encodings (iconv names) for reading and writing data files. The empty name is the
// system default, UTF-8. UTF-8, ASCII and ISO-8859-1 are converted here directly; the others
// (MACINTOSH, MAC-CENTRALEUROPE, CP1252, UTF-16, ...) through iconv.
#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

class QIODevice;

namespace platform {

// The name actually used for an encoding: the system default (empty) is "UTF-8".
QByteArray effectiveEncoding(const QByteArray& name);

// Bytes to text, block by block: a character cut at the end of a block is completed by the next.
// Bytes that do not decode become U+FFFD, each one counted.
class TextDecoder {
public:
    explicit TextDecoder(const QByteArray& encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // False when the encoding is unknown.
    bool isValid() const;
    // Appends the text of `bytes` to `out`.
    void decode(QByteArrayView bytes, QString& out);
    // End of input: a character left incomplete is undecodable.
    void finish(QString& out);
    std::int64_t undecodableBytes() const { return bad_; }

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    QByteArray pending_;   // the start of a character cut at the end of the last block
    std::int64_t bad_ = 0;
};

// Text to bytes. A character the encoding cannot hold is written as "?" and counted. UTF-16 is
// written as iconv's "UTF-16" writes it: a byte-order mark (FF FE) before the first character,
// then little-endian code units. The other encodings get no byte-order mark.
class TextEncoder {
public:
    explicit TextEncoder(const QByteArray& encoding);
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    bool isValid() const;
    // Appends the bytes of `text` to `out`.
    void encode(QStringView text, QByteArray& out);
    std::int64_t unencodableCharacters() const { return bad_; }

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    std::int64_t bad_ = 0;
};

// Each Latin-1 character's bytes on its own in an encoding that encodes character by character
// (those of decodesByLine): text held as Latin-1 then needs no encoder. Bytes and "?" counts are
// those TextEncoder gives.
class Latin1Bytes {
public:
    explicit Latin1Bytes(const QByteArray& encoding);

    struct Char {
        std::uint8_t length;
        bool unencodable;
        char bytes[4];
    };
    const Char& operator[](unsigned char c) const { return chars_[c]; }
    // Every ASCII character is its own single byte.
    bool asciiAsIs() const { return asciiAsIs_; }
    // The most bytes one character takes.
    int longest() const { return longest_; }

private:
    Char chars_[256];
    bool asciiAsIs_ = true;
    int longest_ = 1;
};

// The length of the byte-order mark that `head` (the file's first bytes) begins with in `encoding`,
// and in `readAs` the encoding to read the rest in: a mark that gives the byte order names it.
qsizetype byteOrderMark(const QByteArray& encoding, QByteArrayView head, QByteArray& readAs);

// Whether text in `encoding` can be decoded or encoded in pieces cut at line ends, each on its own
// (no state carries from one line to the next); the bytes of one code unit in `unitBytes`.
bool decodesByLine(const QByteArray& encoding, int& unitBytes);

// The highest byte that decodes, like every byte below it, to the character of its own number
// (0x7F where the encoding extends ASCII, 0xFF for ISO-8859-1); -1 when bytes do not stand for
// characters one for one. Such bytes can be read as Latin-1 text without decoding them.
int sameCharactersUpTo(const QByteArray& encoding);

// Reads a text file in large blocks and hands out its lines, ended by CR, LF or CRLF. One leading
// byte-order mark of the encoding is skipped (for "UTF-16" and "UTF-32" it also sets the byte
// order); a U+FEFF after it is text. A line end at the very end of the file starts no further
// line, so an empty file has no line at all.
class LineReader {
public:
    LineReader(const QString& path, const QByteArray& encoding, qsizetype blockBytes = 4 << 20);
    ~LineReader();

    // False when the file cannot be opened, is not a regular file (a folder, FIFO or device) or
    // the encoding is unknown; see errorString().
    bool open();
    QString errorString() const { return error_; }

    // The next line and the line end that closed it (empty for a last line without one). Both
    // views stay valid until the next call. False at the end of the file or after a read error.
    // A file cut short while it is read ends with the last line whose line end was read.
    bool next(QStringView& line, QStringView& lineEnd);
    // Starts again at the first line; undecodable bytes are counted afresh.
    bool rewind();

    // The file was not read to its end: a read failed, or another program cut it short (it
    // ended before the size it had when it was opened, and is smaller than that now).
    bool failed() const { return failed_ || cutShort_; }
    std::int64_t undecodableBytes() const { return decoder_ ? decoder_->undecodableBytes() : 0; }
    QString path() const { return path_; }
    // The open file's descriptor (-1 before open()), for reading at given places beside the lines.
    int handle() const { return fd_.get(); }
    // The file's size when it was opened: a reading that ends sooner may have been cut short.
    qint64 sizeAtOpen() const { return sizeAtOpen_; }
    QByteArray encoding() const { return encoding_; }

private:
    void startDecoding();
    void refill();

    QString path_;
    FileDescriptor fd_;
    qint64 sizeAtOpen_ = 0;
    qint64 at_ = 0;        // the file's next byte to read
    QByteArray encoding_;
    std::unique_ptr<TextDecoder> decoder_;
    QByteArray raw_;
    QString text_;
    qsizetype pos_ = 0;    // start of the next line in text_
    qsizetype scan_ = 0;   // where the search for its line end goes on
    qsizetype blockBytes_;
    bool eof_ = false;
    bool failed_ = false;
    bool cutShort_ = false;
    QString error_;
};

// Builds lines of text, encodes them whole and writes them to a device in large blocks. A U+FEFF
// that begins the text gets a byte-order mark before it where a reader would take it for one.
class LineWriter {
public:
    LineWriter(QIODevice& device, const QByteArray& encoding);

    bool isValid() const { return encoder_.isValid(); }
    // The text of the lines not yet written; append a whole line, then call lineDone().
    QString& buffer() { return text_; }
    void lineDone() {
        if (text_.size() >= kBlockChars) flush();
    }
    // Writes what is left; false when any write failed.
    bool finish();
    bool failed() const { return failed_; }
    std::int64_t unencodableCharacters() const { return encoder_.unencodableCharacters() + unencodableElsewhere_; }

    QByteArray encoding() const { return encoding_; }
    // Writes lines encoded elsewhere (by another TextEncoder of the same encoding), after what
    // the buffer holds; `first` is their text's first character, `unencodable` their count.
    void writeEncoded(const QByteArray& bytes, QChar first, std::int64_t unencodable);

private:
    static constexpr qsizetype kBlockChars = 1 << 20;
    void flush();
    void write(const QByteArray& bytes);

    QIODevice& device_;
    QByteArray encoding_;
    TextEncoder encoder_;
    bool started_ = false;
    std::int64_t unencodableElsewhere_ = 0;
    QString text_;
    QByteArray bytes_;
    bool failed_ = false;
};

} // namespace platform
