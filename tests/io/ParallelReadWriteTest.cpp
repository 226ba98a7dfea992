// The import and export on worker threads give what reading line by line and writing row by row
// give, with blocks and chunks so small that quoted fields, line ends and characters cross their edges.
#include "IoTestSupport.h"
#include "support/FileChanges.h"
#include "support/PrintQString.h"

#include "io/GridExport.h"
#include "io/GridImport.h"
#include "platform/text/TextCodec.h"
#include "platform/threads/WorkerPool.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <vector>

namespace {

struct Result {
    QStringList rows;
    int columns;
    io::ImportSummary s;
};

Result import(const QString& path, const QByteArray& encoding, const QString& delimiter, int maxRows,
              const io::ImportOptions& options) {
    platform::LineReader reader(path, encoding, 5);
    EXPECT_TRUE(reader.open());
    platform::GridStore grid;
    grid.SetColumnCount(0);
    const io::ImportSummary s = delimiter.isEmpty()
                                    ? io::importLines(reader, grid, {}, options)
                                    : io::importDelimited(reader, delimiter, maxRows, grid, {}, options);
    return {iotest::rowsOf(grid), grid.ColumnCount(), s};
}

void expectSameResult(const Result& blocks, const Result& line) {
    EXPECT_EQ(blocks.rows, line.rows);
    EXPECT_EQ(blocks.columns, line.columns);
    EXPECT_EQ(blocks.s.rows, line.s.rows);
    EXPECT_EQ(blocks.s.linesOverFieldCap, line.s.linesOverFieldCap);
    EXPECT_EQ(blocks.s.rowsOverLimit, line.s.rowsOverLimit);
    EXPECT_EQ(blocks.s.undecodableBytes, line.s.undecodableBytes);
    EXPECT_EQ(blocks.s.strayQuoteLine, line.s.strayQuoteLine);
    EXPECT_EQ(blocks.s.readFailed, line.s.readFailed);
}

void expectSame(const QString& path, const QByteArray& encoding, int maxRows = 1000000) {
    for (const QString& delimiter : {QStringLiteral(","), QStringLiteral("\t"), QStringLiteral("~~"), QString()}) {
        const Result line = import(path, encoding, delimiter, maxRows, {});
        for (qsizetype block : {1, 2, 3, 5, 8, 16, 64, 512 * 1024}) {
            SCOPED_TRACE("delimiter '" + delimiter.toStdString() + "', block " + std::to_string(block));
            expectSameResult(import(path, encoding, delimiter, maxRows, {true, block}), line);
        }
    }
}

const char* const kEncodings[] = {"UTF-8", "", "UTF-16", "UTF-16LE", "UTF-16BE", "ISO-8859-1", "CP1252",
                                  "MACINTOSH", "MAC-CENTRALEUROPE", "ASCII"};

QByteArray encoded(const QString& text, const QByteArray& encoding) {
    platform::TextEncoder encoder(encoding);
    QByteArray bytes;
    encoder.encode(text, bytes);
    return bytes;
}

TEST(ParallelImport, SameGridAsLineByLineInEveryEncoding) {
    const QString texts[] = {
        u"a,b,\rc,d,\r"_qs,
        u"\"a,1\",\"q\"\"\"\n\"multi\nline\r\nover\rthree\",x\n"_qs,
        u"x,\"long quoted field that runs\nover many blocks, with \"\"quotes\"\" and, commas\",y\r\nz\r\n"_qs,
        u"a,b\nc,\"d\ne,f\n"_qs,                              // a quote that never closes
        u"\"a\nb\",\"c\nd,e\n"_qs,                            // ... after a record over two lines
        u"caf\u00e9,\u20ac,\U0001F600\r\n\ufeffx\n"_qs,
        u"\ufeff\ufeffh1,h2\n"_qs,
        u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,"
        u"36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62\na~~b~~\n"_qs,
        u"\n\r\n\r\n"_qs,
        u"no line end at the end"_qs,
        u"tab\tfields\t\"quoted\ttab\"\t\n"_qs,
        // Lines of plain ASCII next to others: a quoted field from the one kind into the other and back.
        u"plain,\"opens in plain\nand goes on past caf\u00e9\",x\r\n\u20ac,\"opens at \u00e9\r\ninto plain \"\"q\"\"\",y\r"
        u"last,\"plain\rover\r\nthree lines\"\r\n"_qs,
        QString(),
    };
    QTemporaryDir dir;
    for (const char* encoding : kEncodings)
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(encoding) + ": " + text.left(30).toStdString());
            expectSame(iotest::writeFile(dir, "in.txt", encoded(text, encoding)), encoding);
        }
}

TEST(ParallelImport, SameCountsOfUndecodableBytesAndTheRowLimit) {
    QTemporaryDir dir;
    const QByteArray bytes = "a,\xFF\xFE\n\xE2\x82\n\"q\xC3\n\xA9\",x\n\xF0\x9F\x98\n";
    for (const char* encoding : {"UTF-8", "ASCII", "CP1252"}) {
        SCOPED_TRACE(encoding);
        expectSame(iotest::writeFile(dir, "bad.txt", bytes), encoding);
    }
    const QString path = iotest::writeFile(dir, "rows.txt", "a\nb\n\"c\nd\"\ne\n\"f\ng\n");
    for (int limit : {1, 2, 3, 4})
        expectSame(path, "UTF-8", limit);
    // An odd byte at the end of UTF-16.
    expectSame(iotest::writeFile(dir, "odd.txt", QByteArray("\xFF\xFE" "a\0,\0b", 7)), "UTF-16");
}

// Random mixes of the characters that matter to the reader.
TEST(ParallelImport, SameGridOnRandomFiles) {
    const QString pieces[] = {u"a"_qs, u"bc"_qs, u","_qs, u","_qs, u"\""_qs, u"\"\""_qs, u"\n"_qs,
                              u"\r"_qs, u"\r\n"_qs, u"\t"_qs, u"~"_qs, u"\u00e9"_qs, u"\u20ac"_qs};
    std::mt19937 random(13);
    QTemporaryDir dir;
    for (int i = 0; i < 60; ++i) {
        QString text;
        const int length = static_cast<int>(random() % 200);
        for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
        const char* encoding = kEncodings[random() % std::size(kEncodings)];
        SCOPED_TRACE(std::string(encoding) + ": " + text.toStdString());
        expectSame(iotest::writeFile(dir, "random.txt", encoded(text, encoding)), encoding);
    }
}

// Long runs of plain ASCII with a rare other character, so that blocks read as bytes and blocks
// decoded alternate, with quoted fields and line ends across their edges.
TEST(ParallelImport, SameGridOnMostlyAsciiFiles) {
    const QString pieces[] = {u"ab"_qs, u"c d "_qs, u","_qs, u","_qs, u"\t"_qs, u"\""_qs, u"\"\""_qs,
                              u"\n"_qs, u"\r"_qs, u"\r\n"_qs, u"~~"_qs, u"12345678"_qs};
    const QString rare[] = {u"\u00e9"_qs, u"\u20ac"_qs, u"\u00ff\""_qs};
    std::mt19937 random(29);
    QTemporaryDir dir;
    for (int i = 0; i < 12; ++i) {
        QString text;
        const int length = 200 + static_cast<int>(random() % 500);
        for (int k = 0; k < length; ++k)
            text += random() % 60 == 0 ? rare[random() % std::size(rare)] : pieces[random() % std::size(pieces)];
        const char* encoding = kEncodings[random() % std::size(kEncodings)];
        SCOPED_TRACE(std::string(encoding) + ": " + text.toStdString());
        expectSame(iotest::writeFile(dir, "mostly-ascii.txt", encoded(text, encoding)), encoding);
    }
}

// The rows without the empty cells at their ends, which depend on the widest row kept.
QStringList trimmed(QStringList rows) {
    for (QString& row : rows)
        while (row.endsWith(u'|')) row.chop(1);
    return rows;
}

// A file cut short while it is read, at every byte: the rows are exactly the records whose last
// line end was read (a line cut in two is no row, and a character cut in two no undecodable byte),
// the blocks give the rows the lines give, and both say that the file was not read to the end.
// When the file is cut to nothing as a read reaches past that byte, as a truncation to zero does,
// the rows are the first records too, as many as were read whole before. Encodings read in blocks
// and encodings read line by line.
TEST(ParallelImport, AFileCutShortKeepsTheWholeRecordsReadBeforeTheCutAndSaysSo) {
    const QString text =
        u"a,\"quoted, over\nlines\",c\r\nd,e\n\"f\"\"g\",h,caf\u00e9\n1,2\r3,\u20ac\U0001F600\n\u4e2d,x\n"_qs;
    QTemporaryDir dir;
    for (const char* encoding : {"UTF-8", "UTF-16LE", "CP1252", "GB18030", "UTF-32LE", "BIG5"}) {
        int unit = 0;
        const bool inBlocks = platform::decodesByLine(encoding, unit);
        const QByteArray bytes = encoded(text, encoding);
        for (const QString& delimiter : {QStringLiteral(","), QString()}) {
            const QString path = iotest::writeFile(dir, QStringLiteral("cut.txt"), bytes);
            const QStringList all = trimmed(import(path, encoding, delimiter, 1000000, {}).rows);
            // Where the first character of each row's line end ends, in bytes. Every quote of the text
            // belongs to a quoted field: a line end ends a record where the quotes before it are even
            // in number.
            std::vector<qint64> rowEnds;
            for (qsizetype i = 0; i < text.size(); ++i)
                if ((text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) || text[i] == u'\r')
                    if (delimiter.isEmpty() || text.left(i).count(u'"') % 2 == 0)
                        rowEnds.push_back(encoded(text.left(i + 1), encoding).size());
            ASSERT_EQ(rowEnds.size(), static_cast<std::size_t>(all.size()));

            for (qint64 at = 0; at < bytes.size(); ++at) {
                SCOPED_TRACE(std::string(encoding) + " '" + delimiter.toStdString() + "', cut at " +
                             std::to_string(at));
                const qsizetype whole =
                    std::count_if(rowEnds.begin(), rowEnds.end(), [&](qint64 end) { return end <= at; });
                for (const bool toNothing : {false, true}) {
                    SCOPED_TRACE(toNothing ? "to nothing" : "to that byte");
                    auto importCut = [&](const io::ImportOptions& options) {
                        iotest::writeFile(dir, QStringLiteral("cut.txt"), bytes);
                        const CutFileWhenRead cut(path, at, toNothing ? 0 : at);
                        const Result r = import(path, encoding, delimiter, 1000000, options);
                        const QStringList rows = trimmed(r.rows);
                        EXPECT_EQ(rows, all.mid(0, toNothing ? rows.size() : whole));
                        EXPECT_LE(rows.size(), whole);
                        EXPECT_EQ(r.s.undecodableBytes, 0);
                        EXPECT_TRUE(r.s.readFailed);
                        return r;
                    };
                    const Result line = importCut({});
                    if (!inBlocks) continue;
                    // Reads on the workers race the cut to nothing: each reading gets as far as it does.
                    const std::vector<qsizetype> blockSizes = toNothing ? std::vector<qsizetype>{5}
                                                                        : std::vector<qsizetype>{1, 5, 64};
                    for (qsizetype block : blockSizes) {
                        SCOPED_TRACE("block " + std::to_string(block));
                        const Result blocks = importCut({true, block});
                        if (!toNothing) expectSameResult(blocks, line);
                    }
                }
            }
        }
    }
}

// Reads that end before the size of a file left whole, as a pseudo-file's do, are its end: the
// blocks give the rows the lines give, the last line without a line end among them, and nothing
// says that the file was not read to the end.
TEST(ParallelImport, ReadsThatEndBeforeTheSizeOfAFileLeftWholeAreItsEnd) {
    QTemporaryDir dir;
    const QString path =
        iotest::writeFile(dir, QStringLiteral("pseudo.txt"), "a,b\nc,d\ne,f\n" + QByteArray(4084, 'x'));
    const struct {
        qint64 readsEnd;
        QStringList rows;
    } cases[] = {{6, {"1|a|b", "2|c"}}, {12, {"1|a|b", "2|c|d", "3|e|f"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("reads end at " + std::to_string(c.readsEnd));
        const ReadsEndAt pseudo(c.readsEnd);
        const Result line = import(path, "UTF-8", QStringLiteral(","), 1000000, {});
        EXPECT_EQ(trimmed(line.rows), c.rows);
        EXPECT_FALSE(line.s.readFailed);
        for (qsizetype block : {1, 5, 64}) {
            SCOPED_TRACE("block " + std::to_string(block));
            expectSameResult(import(path, "UTF-8", QStringLiteral(","), 1000000, {true, block}), line);
        }
    }
}

} // namespace

namespace {

QByteArray written(const platform::GridStore& grid, const io::RowLayout& layout, const std::vector<bool>* only,
                   const QByteArray& encoding, const io::ExportOptions& options, std::int64_t& unencodable,
                   bool title = true) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::LineWriter out(buffer, encoding);
    if (title) {
        out.buffer() += u"title\r"_qs;  // as the spreadsheet export writes its first lines
        out.lineDone();
    }
    io::writeRows(grid, layout, only, out, {}, options);
    EXPECT_TRUE(out.finish());
    unencodable = out.unencodableCharacters();
    return buffer.data();
}

// The export on worker threads writes the bytes of the writing row by row, chunk edges anywhere.
// Rows the grid holds as Latin-1 are copied or looked up byte by byte there, so the cells cover
// each way: ASCII of every length around the 16 bytes copied at once, quotes, delimiters and line
// ends at the edges of those 16 bytes, Latin-1 beyond ASCII, and rows beyond Latin-1 (halves of
// surrogate pairs included).
TEST(ParallelExport, SameBytesAsRowByRow) {
    std::mt19937 random(19);
    const QString ascii[] = {u"a"_qs, u""_qs, u"a,b"_qs, u"\"q\""_qs, u"in\"side"_qs, u"line\nbreak"_qs,
                             u"cr\ronly"_qs, u"tab\there"_qs, u"0123456789abcde"_qs, u"0123456789abcdef"_qs,
                             u"0123456789abcdefg"_qs, u"0123456789abcdef,"_qs, u"0123456789abcdefghijklmnopqrstu\t"_qs,
                             u"0123456789abcdefghijklmnopqrstuvw"_qs, u"x~"_qs, u"~~y"_qs, u"\""_qs};
    const QString latin1[] = {u"caf\u00e9"_qs, u"\u00e9"_qs, u"0123456789abcdef\u00e9"_qs, u"a\u00a7b"_qs,
                              u"\u00ff\"x"_qs};
    const QString wide[] = {u"\u20ac"_qs, u"\U0001F600"_qs, u"\ufeffmark"_qs, u"end"_qs + QChar(0xD83D),
                            QString(QChar(0xDE00)) + u"x"_qs, u"a,\u20ac"_qs};
    // First, rows where a delimiter is the first character of a line or joins a surrogate pair.
    std::vector<QStringList> rows{{u""_qs, QString(QChar(0xDE00)) + u"x"_qs, u"a"_qs, u""_qs},
                                  {u""_qs, u"\ufeffmark"_qs, u""_qs, u""_qs}};
    for (int r = 0; r < 300; ++r) {
        // Each row keeps to ASCII, to Latin-1 or to neither.
        const int kind = static_cast<int>(random() % 3);
        QStringList row;
        for (int c = 0; c < 4; ++c) {
            const int from = kind == 0 ? 0 : static_cast<int>(random() % (kind == 1 ? 2 : 3));
            if (from == 0) row << ascii[random() % std::size(ascii)];
            if (from == 1) row << latin1[random() % std::size(latin1)];
            if (from == 2) row << wide[random() % std::size(wide)];
        }
        rows.push_back(row);
    }
    platform::GridStore grid;
    iotest::fill(grid, 5, rows);
    std::vector<bool> some(rows.size());
    for (std::size_t r = 0; r < some.size(); ++r) some[r] = random() % 3 == 0;
    std::vector<io::RowLayout> layouts{{1, 2, QString(), false}};   // the text export
    for (const QString& delimiter : {u","_qs, u"\t"_qs, u"~~"_qs, u"\""_qs, u"\u00a7"_qs, u"\u20ac"_qs,
                                     u"\ufeff"_qs, QString(QChar(0xD83D))})
        layouts.push_back({1, grid.ColumnCount(), delimiter, true});
    for (const char* encoding : kEncodings)
        for (const io::RowLayout& layout : layouts)
            for (const std::vector<bool>* only : std::initializer_list<const std::vector<bool>*>{nullptr, &some}) {
                // Without a title line, the first character written may ask for a byte-order mark.
                const bool title = only != nullptr;
                SCOPED_TRACE(std::string(encoding) + " '" + layout.delimiter.toStdString() + "'" + (only ? " some" : ""));
                std::int64_t lineBad = 0;
                const QByteArray line = written(grid, layout, only, encoding, {}, lineBad, title);
                for (int chunk : {1, 7, 4096}) {
                    std::int64_t chunkBad = 0;
                    EXPECT_EQ(written(grid, layout, only, encoding, {true, chunk}, chunkBad, title), line) << chunk;
                    EXPECT_EQ(chunkBad, lineBad);
                }
            }
    // A first cell that begins with U+FEFF gets its byte-order mark in both.
    iotest::fill(grid, 2, {{u"\ufeffx"_qs}});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::LineWriter out(buffer, "UTF-8");
    io::writeRows(grid, {1, 2, QStringLiteral(","), true}, nullptr, out, {}, {true, 1});
    EXPECT_TRUE(out.finish());
    EXPECT_EQ(buffer.data(), "\xEF\xBB\xBF\xEF\xBB\xBFx,\r");
}

// A device whose n-th write throws, as running out of memory there would.
class ThrowingDevice : public QBuffer {
public:
    explicit ThrowingDevice(int throwAt) : throwAt_(throwAt) {}

protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (++writes_ == throwAt_) throw std::bad_alloc();
        return QBuffer::writeData(data, size);
    }

private:
    int throwAt_;
    int writes_ = 0;
};

// A chunk whose writing throws ends the save with that fault, although the threads that formatted
// the chunks after it wait for room to format more (a batch of 64 chunks, 4 ahead of the writing
// at most), and the workers take the next save as usual.
TEST(ParallelExport, AFaultWritingAChunkReachesTheCallerAndTheWorkersGoOn) {
    struct Threads {
        Threads() { platform::setWorkerThreadsForTests(2); }
        ~Threads() { platform::setWorkerThreadsForTests(0); }
    } threads;
    platform::GridStore grid;
    iotest::fill(grid, 3, std::vector<QStringList>(3000, QStringList{u"some"_qs, u"cells"_qs}));
    const io::RowLayout layout{1, grid.ColumnCount(), QStringLiteral(","), true};
    for (int throwAt : {1, 2, 40}) {
        SCOPED_TRACE(throwAt);
        ThrowingDevice device(throwAt);
        device.open(QIODevice::WriteOnly);
        platform::LineWriter out(device, "UTF-8");
        EXPECT_THROW(io::writeRows(grid, layout, nullptr, out, {}, {true, 1, 64}), std::bad_alloc);
    }
    std::int64_t unencodable = 0;
    EXPECT_EQ(written(grid, layout, nullptr, "UTF-8", {true, 1}, unencodable),
              written(grid, layout, nullptr, "UTF-8", {}, unencodable));
}

} // namespace
