/*
 * Tests the text codecs and the line reader and writer of the platform layer. decodeAll and
 * encodeAll run one decoder or encoder over a whole input and report its count of bad bytes or
 * characters. These checks cover round trips in several encodings, replacement and counting of
 * bytes that cannot be decoded, question marks for characters that cannot be encoded, one
 * byte-order mark per stream, and decoding split at every byte. LineReader tests write a file,
 * read it back with several block sizes, and compare the lines and line ends. Other tests cut,
 * grow or cap a file while it is read, using ChangeFileWhenRead and ReadsEndAt. LineWriter is
 * checked against a device that takes only a few bytes.
 */
#include "IoTestSupport.h"
#include "support/FileChanges.h"
#include "support/PrintQString.h"

#include "platform/text/TextCodec.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <optional>

using platform::LineReader;
using platform::TextDecoder;
using platform::TextEncoder;

namespace {

// Decodes the bytes in one call, then calls finish so that a character cut at the end is flushed.
// For example, "ok\xE2\x82" gives two replacement characters and a count of 2. The count is
// written only when bad is given.
QString decodeAll(const QByteArray& encoding, const QByteArray& bytes, std::int64_t* bad = nullptr) {
    TextDecoder d(encoding);
    QString out;
    d.decode(bytes, out);
    d.finish(out);
    if (bad) *bad = d.undecodableBytes();
    return out;
}

// Encodes in one call with no finish step. The count is the number of characters the encoding
// could not hold, written only when bad is given.
QByteArray encodeAll(const QByteArray& encoding, const QString& text, std::int64_t* bad = nullptr) {
    TextEncoder e(encoding);
    QByteArray out;
    e.encode(text, out);
    if (bad) *bad = e.unencodableCharacters();
    return out;
}

// A small text that each of the seven encodings holds, and its bytes there.
struct EncodedText {
    const char* encoding;
    QString text;
    QByteArray bytes;
};

// Shared by the round-trip test and the split-decoding test. The UTF-16 entry's bytes start with
// the FF FE mark, which decodes to no character and which the encoder writes itself.
const EncodedText kEncodedTexts[] = {
    {"ASCII", u"Cafe, 12"_qs, "Cafe, 12"},
    {"ISO-8859-1", u"Café ÿ"_qs, "Caf\xE9 \xFF"},
    {"MACINTOSH", u"Café €"_qs, "Caf\x8E \xDB"},
    {"MAC-CENTRALEUROPE", u"Čeština ž"_qs, "\x89" "e\xE4tina \xEC"},
    {"UTF-8", u"Café 😀"_qs, "Caf\xC3\xA9 \xF0\x9F\x98\x80"},
    {"UTF-8", u"0123456789abcdefghij é ABCDEFGHIJKLMNOPQRSTUVWXYZ"_qs,
     "0123456789abcdefghij \xC3\xA9 ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"UTF-16", u"Ça"_qs, QByteArray("\xFF\xFE\xC7\x00\x61\x00", 6)},
    {"CP1252", u"Café ž€"_qs, "Caf\xE9 \x9E\x80"},
};

TEST(TextCodec, EachEncodingReadsAndWritesItsText) {
    for (const EncodedText& c : kEncodedTexts) {
        SCOPED_TRACE(c.encoding);
        // Starts at -1 so that a run leaving the count unset fails the check for 0.
        std::int64_t bad = -1;
        EXPECT_EQ(decodeAll(c.encoding, c.bytes, &bad), c.text);
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(encodeAll(c.encoding, c.text, &bad), c.bytes);
        EXPECT_EQ(bad, 0);
    }
}

TEST(TextCodec, SystemDefaultIsUtf8) {
    // An empty encoding name resolves to UTF-8, for the name and for both directions of the codec.
    EXPECT_EQ(platform::effectiveEncoding(QByteArray()), "UTF-8");
    EXPECT_EQ(decodeAll(QByteArray(), "\xC3\xA9"), u"é"_qs);
    EXPECT_EQ(encodeAll(QByteArray(), u"é"_qs), "\xC3\xA9");
}

TEST(TextCodec, UnknownEncodingIsInvalid) {
    EXPECT_FALSE(TextDecoder("NO-SUCH-ENCODING").isValid());
    EXPECT_FALSE(TextEncoder("NO-SUCH-ENCODING").isValid());
    // An encoding that does not exist makes open fail, even for a path that can be opened.
    LineReader r(QStringLiteral("/dev/null"), "NO-SUCH-ENCODING");
    EXPECT_FALSE(r.open());
}

// Each case pairs its input with the text and the count. Each bad byte becomes one U+FFFD and
// counts once, so the overlong pair gives 2 and the encoded surrogate gives 3.
TEST(TextCodec, UndecodableBytesAreReplacedAndCounted) {
    struct Case {
        const char* encoding;
        QByteArray bytes;
        QString text;
        std::int64_t bad;
    } cases[] = {
        {"UTF-8", "a\xFF" "b", u"a\uFFFDb"_qs, 1},
        {"UTF-8", "a\xC0\x80", u"a\uFFFD\uFFFD"_qs, 2},             // overlong
        {"UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"_qs, 3},      // a surrogate
        {"UTF-8", "ok\xE2\x82", u"ok\uFFFD\uFFFD"_qs, 2},            // cut at the end of the file
        {"UTF-8", "\xE2\x82" "A", u"\uFFFD\uFFFDA"_qs, 2},           // cut inside the text
        {"ASCII", "a\xE9", u"a\uFFFD"_qs, 1},
        {"CP1252", "a\x81", u"a\uFFFD"_qs, 1},
        {"UTF-16", QByteArray("\xFF\xFE" "a\x00" "b", 5), u"a\uFFFD"_qs, 1},  // odd last byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        std::int64_t bad = 0;
        EXPECT_EQ(decodeAll(c.encoding, c.bytes, &bad), c.text);
        EXPECT_EQ(bad, c.bad);
    }
}

TEST(TextCodec, CharactersTheEncodingCannotHoldBecomeQuestionMarks) {
    struct Case {
        const char* encoding;
        QString text;
        QByteArray bytes;
        std::int64_t bad;
    } cases[] = {
        {"ASCII", u"é😀x"_qs, "??x", 2},   // a surrogate pair is one character
        {"ISO-8859-1", u"€1"_qs, "?1", 1},
        {"MACINTOSH", u"ž"_qs, "?", 1},
        {"CP1252", u"a😀"_qs, "a?", 1},
        {"UTF-8", QString(QChar(0xD800)) + u"a"_qs, "?a", 1},  // half a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        std::int64_t bad = 0;
        EXPECT_EQ(encodeAll(c.encoding, c.text, &bad), c.bytes);
        EXPECT_EQ(bad, c.bad);
    }
}

TEST(TextCodec, Utf16WritesOneByteOrderMarkPerStream) {
    TextEncoder e("UTF-16");
    QByteArray out;
    e.encode(u"a"_qs, out);
    e.encode(u"b"_qs, out);
    // Two encode calls give one 2-byte mark and then 2 bytes per character, 6 bytes in all. The
    // second call adds no second mark.
    EXPECT_EQ(out, QByteArray("\xFF\xFE" "a\x00" "b\x00", 6));
}

// Characters cut by a block end are completed by the next block, at any cut.
TEST(TextCodec, DecodingInPiecesGivesTheSameText) {
    for (const EncodedText& c : kEncodedTexts) {
        // The cut runs from 0 to the full size inclusive, so an empty first piece and an empty
        // second piece are both tested.
        for (qsizetype cut = 0; cut <= c.bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(c.encoding) + " cut " + std::to_string(cut));
            TextDecoder d(c.encoding);
            QString out;
            d.decode(c.bytes.left(cut), out);
            d.decode(c.bytes.mid(cut), out);
            d.finish(out);
            EXPECT_EQ(out, c.text);
            EXPECT_EQ(d.undecodableBytes(), 0);
        }
    }
}

// The import reads such bytes as Latin-1 without decoding them: each must decode to the
// character of its own number.
TEST(TextCodec, BytesThatStandForThemselves) {
    const struct {
        const char* encoding;
        // The highest byte that decodes to the character with its own number; -1 means no such
        // byte, as in UTF-16 and UTF-32.
        int highest;
    } cases[] = {{"", 0x7F},          {"UTF-8", 0x7F},      {"ASCII", 0x7F},         {"ISO-8859-1", 0xFF},
                 {"latin1", 0xFF},    {"ISO-8859-15", 0x7F}, {"ISO-8859-2", 0x7F},   {"CP1252", 0x7F},
                 {"WINDOWS-1250", 0x7F}, {"MACINTOSH", 0x7F}, {"MAC-CENTRALEUROPE", 0x7F},
                 {"UTF-16", -1},      {"UTF-16LE", -1},     {"UTF-32", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(platform::sameCharactersUpTo(c.encoding), c.highest);
        // With no such byte there is nothing to decode.
        if (c.highest < 0) continue;
        QByteArray bytes;
        // Bytes 0 through highest; fromLatin1 maps each byte to the code point of the same number,
        // which the decoder must match.
        for (int b = 0; b <= c.highest; ++b) bytes.append(static_cast<char>(b));
        EXPECT_EQ(decodeAll(c.encoding, bytes), QString::fromLatin1(bytes));
    }
}

struct Lines {
    QStringList lines;
    QStringList ends;
};

// Reads the whole file with the given block size and copies each line view and its line end into
// strings, one pair per line.
Lines readLines(const QString& path, const QByteArray& encoding, qsizetype block) {
    Lines out;
    LineReader r(path, encoding, block);
    EXPECT_TRUE(r.open());
    QStringView line, end;
    while (r.next(line, end)) {
        out.lines << line.toString();
        out.ends << end.toString();
    }
    return out;
}

TEST(LineReader, SplitsAtCrLfAndCrlfWhereverTheBlocksEnd) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
        QStringList ends;
    } cases[] = {
        {"empty file", "", {}, {}},
        {"one line, no end", "abc", {"abc"}, {""}},
        {"final LF starts no line", "a\nb\n", {"a", "b"}, {"\n", "\n"}},
        {"CR only", "a\rb\r", {"a", "b"}, {"\r", "\r"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}, {"\r\n", "\r\n"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}, {"\r", "\n", "\r\n", ""}},
        {"long lines", "0123456789abcdefghijklmnop\r\n0123456789abcdefghijklmnopqrstuvwxyz",
         {"0123456789abcdefghijklmnop", "0123456789abcdefghijklmnopqrstuvwxyz"}, {"\r\n", ""}},
        {"empty lines", "\n\r\n\r", {"", "", ""}, {"\n", "\r\n", "\r"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}, {"\n", "\r", ""}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFx\ny", {"x", "y"}, {"\n", ""}},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = iotest::writeFile(dir, QStringLiteral("lines.txt"), c.bytes);
        // Block sizes of 1, 2 and 3 bytes put a CR and its LF, and parts of a line, in different
        // blocks. 4 << 20 reads the whole file in one block.
        for (qsizetype block : {1, 2, 3, 4 << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            const Lines got = readLines(path, "UTF-8", block);
            EXPECT_EQ(got.lines, c.lines);
            EXPECT_EQ(got.ends, c.ends);
        }
    }
}

TEST(LineReader, Utf16FileWithByteOrderMark) {
    QTemporaryDir dir;
    // After the mark, "\r\0\n\0" is one CRLF. Block 3 splits the 2-byte characters across reads.
    const QByteArray bytes("\xFF\xFE" "a\x00\r\x00\n\x00\xE9\x00", 10);
    const Lines got = readLines(iotest::writeFile(dir, "u16.txt", bytes), "UTF-16", 3);
    EXPECT_EQ(got.lines, QStringList({"a", u"é"_qs}));
}

TEST(LineReader, CountsUndecodableBytesOfTheWholeFile) {
    QTemporaryDir dir;
    // With 2-byte blocks, \xFF counts 1 and \xFE\xFD count 2, giving 3 over the whole file, while
    // the read itself does not fail.
    LineReader r(iotest::writeFile(dir, "bad.txt", "a\xFF\nb\xFE\xFD"), "UTF-8", 2);
    ASSERT_TRUE(r.open());
    QStringView line, end;
    while (r.next(line, end)) {
    }
    EXPECT_EQ(r.undecodableBytes(), 3);
    EXPECT_FALSE(r.failed());
}

// Another program cuts the file, or adds to it, while it is read (just before the first read past
// `at`): a reading that ends before the size the file had when it was opened, of a file smaller
// now, has failed, and hands out the lines whose line end it read.
TEST(LineReader, AFileCutShortWhileReadIsNotReadToTheEnd) {
    // Bytes 0-3 hold "one\n", 7 the CR and 8 its LF. A cut at 8 leaves "two" ended by its CR. A
    // cut at 12 leaves "thr" with no line end, so it is no line.
    const QByteArray text = "one\ntwo\r\nthree\rfour\n";
    const QStringList all{"one", "two", "three", "four"};
    struct Case {
        const char* name;
        qint64 at;
        QByteArray added;  // empty: the file is cut to `at` bytes
        QStringList lines;
        bool failed;
    } cases[] = {
        {"cut before any line", 0, "", {}, true},
        {"cut between CR and LF", 8, "", {"one", "two"}, true},
        {"cut at a line end", 9, "", {"one", "two"}, true},
        {"cut inside a line", 12, "", {"one", "two"}, true},
        {"cut to the size it had", text.size(), "", all, false},
        {"grows while read", 9, "five\n", all + QStringList{"five"}, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases)
        for (qsizetype block : {1, 3, 4 << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            const QString path = iotest::writeFile(dir, QStringLiteral("cut.txt"), text);
            // Runs the lambda before the first read past c.at: it resizes the file to c.at, or
            // appends c.added when that is not empty.
            ChangeFileWhenRead change(c.at, [&] {
                QFile f(path);
                if (c.added.isEmpty())
                    EXPECT_TRUE(f.resize(c.at));
                else
                    EXPECT_TRUE(f.open(QIODevice::Append) && f.write(c.added) == c.added.size());
            });
            LineReader r(path, "UTF-8", block);
            ASSERT_TRUE(r.open());
            QStringList lines;
            QStringView line, end;
            while (r.next(line, end)) lines << line.toString();
            // Confirms that the change really ran during the reading.
            EXPECT_TRUE(change.changed());
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(r.failed(), c.failed);
        }
}

// A reading that ends before the size the file had when it was opened was not cut short while the
// file is no smaller: a pseudo-file's size is no length (/sys reports 4096 bytes for a few). Nor
// was one of a file cut only after it was read to its end. Its last line counts without a line
// end, and a character cut by that end is an undecodable byte.
TEST(LineReader, ReadsThatEndBeforeTheSizeOfAFileLeftWholeAreItsEnd) {
    // Pads the text with 'x' to 4096 bytes, so the file's size is larger than what the reads
    // return.
    const auto padded = [](const QByteArray& text) { return text + QByteArray(4096 - text.size(), 'x'); };
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 readsEnd;  // -1: at the file's end, which is then cut to nothing
        QStringList lines;
        std::int64_t undecodable;
    } cases[] = {
        {"reads end at a line end", padded("always [madvise] never\n"), 23, {"always [madvise] never"}, 0},
        {"reads end inside a line", padded("one\ntwo\nthree\n"), 7, {"one", "two"}, 0},
        {"reads end inside a character", padded("caf\xC3\xA9\n"), 4, {u"caf\uFFFD"_qs}, 1},
        {"cut once read to its end", "one\ntwo", -1, {"one", "two"}, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases)
        for (qsizetype block : {1, 3, 4 << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            const QString path = iotest::writeFile(dir, QStringLiteral("short.txt"), c.bytes);
            std::optional<ReadsEndAt> pseudo;
            std::optional<ChangeFileWhenRead> cut;
            if (c.readsEnd >= 0)
                pseudo.emplace(c.readsEnd);
            else
                cut.emplace(c.bytes.size(), [&] { EXPECT_TRUE(QFile(path).resize(0)); }, true);
            LineReader r(path, "UTF-8", block);
            ASSERT_TRUE(r.open());
            QStringList lines;
            QStringView line, end;
            while (r.next(line, end)) lines << line.toString();
            if (cut) {
                EXPECT_TRUE(cut->changed());
            }
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(r.undecodableBytes(), c.undecodable);
            // No case counts as a failed read: the file is no smaller, or it was cut only after
            // being read whole.
            EXPECT_FALSE(r.failed());
        }
}

TEST(LineReader, MissingFileDoesNotOpen) {
    LineReader r(QStringLiteral("/nonexistent/vellumax/file.csv"), QByteArray());
    // A path that cannot be opened fails open and leaves an error message.
    EXPECT_FALSE(r.open());
    EXPECT_FALSE(r.errorString().isEmpty());
}

// A device that takes only so many bytes.
class ShortDevice : public QIODevice {
public:
    // Opens itself for writing at once, so a LineWriter can use it directly.
    explicit ShortDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    QByteArray data;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* p, qint64 n) override {
        // Takes at most what is left of room_. With room 3, a 7-byte write takes 3 bytes and
        // returns 3, and any later write returns -1.
        const qint64 take = std::min(n, room_ - static_cast<qint64>(data.size()));
        if (take <= 0) return -1;
        data.append(p, take);
        return take;
    }

private:
    qint64 room_;
};

TEST(LineWriter, WritesWholeLinesAndReportsAFailedWrite) {
    ShortDevice roomy(1 << 20);
    platform::LineWriter ok(roomy, "ISO-8859-1");
    ok.buffer() += u"é,€\r"_qs;
    ok.lineDone();
    EXPECT_TRUE(ok.finish());
    // ISO-8859-1 holds é as E9 but not €, which becomes '?' and counts 1.
    EXPECT_EQ(roomy.data, "\xE9,?\r");
    EXPECT_EQ(ok.unencodableCharacters(), 1);

    ShortDevice tight(3);
    platform::LineWriter failing(tight, "UTF-8");
    failing.buffer() += u"abcdef\r"_qs;
    // finish reports false when the device takes fewer bytes than the line needs.
    EXPECT_FALSE(failing.finish());
}

} // namespace
