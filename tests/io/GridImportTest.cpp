/*
 * Tests the file import that fills a grid. Each case writes the bytes to a temporary file, reads
 * it back through a platform::LineReader and passes it to io::importDelimited, or to
 * io::importLines when no delimiter is given. Each case then compares the rows, the column count
 * and the io::ImportSummary counters with what the case expects. The cases cover the column rule
 * for a trailing delimiter, the cap of 60 data fields, quoting, unclosed quotes, byte-order marks,
 * the row limit and bytes the encoding cannot decode.
 */
#include "IoTestSupport.h"

#include "io/GridImport.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// Rows come as iotest::rowsOf renders them: the row number, then each cell, joined by '|'. columns
// counts the row-number column too, so "a,b" gives 3.
struct Imported {
    QStringList rows;
    int columns;
    io::ImportSummary summary;
};

// Builds a fresh grid and a fresh temporary file on each call, so no case sees another's data. The
// directory lives only for this call, so every check reads from the grid and summary returned.
Imported importBytes(const QByteArray& bytes, const QString& delimiter, int maxRows = 1000000,
                     const QByteArray& encoding = QByteArray()) {
    QTemporaryDir dir;
    platform::LineReader reader(iotest::writeFile(dir, "in.txt", bytes), encoding, 5);
    EXPECT_TRUE(reader.open());
    platform::GridStore grid;
    // The grid starts at zero columns, so the count returned is the one the import itself set.
    grid.SetColumnCount(0);
    // An empty delimiter selects the whole-line text import, which takes neither maxRows nor a
    // delimiter.
    const io::ImportSummary s = delimiter.isEmpty() ? io::importLines(reader, grid, {})
                                                    : io::importDelimited(reader, delimiter, maxRows, grid, {});
    return {iotest::rowsOf(grid), grid.ColumnCount(), s};
}

// Joins the numbers 1 to n-1 and then last with commas: fieldsLine(3, "x") gives "1,2,x", and
// fieldsLine(61, "") gives "1,...,60," with a trailing delimiter.
QByteArray fieldsLine(int n, const char* last) {
    QByteArrayList f;
    for (int i = 1; i < n; ++i) f << QByteArray::number(i);
    f << last;
    return f.join(',');
}

// Worked example for the column rule: in "a,b,\nc,d\n" the second line has no trailing comma, so
// the first line's trailing comma keeps an empty column. That gives 4 columns, not 3.
TEST(GridImport, DelimitedFilesFillTheGrid) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList rows;
        int columns;
    } cases[] = {
        {"every line ends with the delimiter: no extra column", "a,b,\rc,d,\r", {"1|a|b", "2|c|d"}, 3},
        {"one line without it keeps the empty column", "a,b,\nc,d\n", {"1|a|b|", "2|c|d|"}, 4},
        {"ragged lines", "a\nb,c,d\ne,f", {"1|a||", "2|b|c|d", "3|e|f|"}, 4},
        {"CRLF and a final line end", "x,y\r\nz,w\r\n", {"1|x|y", "2|z|w"}, 3},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFh1,h2\n", {"1|h1|h2"}, 3},
        {"quoted fields", "\"a,1\",\"q\"\"\"\n\"multi\nline\",x\n", {"1|a,1|q\"", "2|multi\nline|x"}, 3},
        {"empty lines count for the column rule", "a,\n\nb,\n", {"1|a", "2|", "3|b"}, 2},
        {"empty file: no row", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported got = importBytes(c.bytes, QStringLiteral(","));
        EXPECT_EQ(got.rows, c.rows);
        EXPECT_EQ(got.columns, c.columns);
        // None of these inputs, quoted line breaks included, may count as lost data.
        EXPECT_FALSE(got.summary.lostData());
    }
}

TEST(GridImport, LineOfSeventyFieldsKeepsSixtyAndIsReported) {
    // The first line has 70 fields, so fields 61 to 70 are dropped and counted once. The second
    // line, "a,b,", is padded to the same 61 columns.
    const Imported got = importBytes(fieldsLine(70, "70") + "\na,b,\n", QStringLiteral(","));
    EXPECT_EQ(got.columns, 61);  // never more: row numbers and 60 data columns
    ASSERT_EQ(got.rows.size(), 2);
    const QStringList first = got.rows[0].split(u'|');
    ASSERT_EQ(first.size(), 61);
    // Index 60 holds the last data field kept, because index 0 holds the row number.
    EXPECT_EQ(first[60], "60");
    EXPECT_EQ(got.summary.linesOverFieldCap, 1);
}

TEST(GridImport, SixtyOneFieldsWithAnEmptyLastLoseNothing) {
    // Our own export of 60 data columns: the last delimiter ends the line and makes no column.
    const Imported got = importBytes(fieldsLine(61, "") + "\n", QStringLiteral(","));
    EXPECT_EQ(got.columns, 61);
    EXPECT_EQ(got.summary.linesOverFieldCap, 0);
}

TEST(GridImport, MillionFieldLineGivesSixtyOneColumnsAndAWarning) {
    QByteArray line;
    line.reserve(4 << 20);
    // One million "x," pairs come to 2,000,000 bytes, within the 4 << 20 bytes reserved, so the
    // loop does not reallocate.
    for (int i = 0; i < 1000000; ++i) line += "x,";
    QTemporaryDir dir;
    platform::LineReader reader(iotest::writeFile(dir, "wide.csv", line + "\nlast\n"), QByteArray());
    ASSERT_TRUE(reader.open());
    platform::GridStore grid;
    grid.SetColumnCount(0);
    const io::ImportSummary s = io::importDelimited(reader, QStringLiteral(","), 1000000, grid, {});
    EXPECT_EQ(grid.ColumnCount(), 61);
    EXPECT_EQ(grid.ListCount(), 2);
    // Every field is "x", so column 60 shows that the line was cut at the cap and not dropped as a
    // whole.
    EXPECT_EQ(grid.Cell(0, 60), "x");
    EXPECT_EQ(grid.Cell(1, 1), "last");
    EXPECT_EQ(s.linesOverFieldCap, 1);
    EXPECT_TRUE(s.lostData());
}

// A quote that opens a field and never closes is read as a character from its line on; the rows
// before it stay as they were read.
TEST(GridImport, UnclosedQuoteIsReadAsACharacterFromItsLine) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList rows;
        // Zero stands for no stray quote, as in the last case, whose quoted field closes.
        std::int64_t line;
    } cases[] = {
        {"quote on the third line", "a,b\nc,d\ne,\"f\ng,h\n", {"1|a|b", "2|c|d", "3|e|\"f", "4|g|h"}, 3},
        {"first character of the file", "\"x,y\nz\n", {"1|\"x|y", "2|z|"}, 1},
        {"record began on an earlier line", "\"a\nb\",\"c\nd,e\n",
         {"1|a\nb|\"c", "2|d|e"}, 2},
        {"quotes after it read as usual", "1,\"2\n\"\"3\"\",4\n", {"1|1|\"2", "2|3\"\"|4"}, 1},
        {"a closed quoted field is no stray", "\"a,\"b\"\n", {"1|a,b\""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported got = importBytes(c.bytes, QStringLiteral(","));
        EXPECT_EQ(got.rows, c.rows);
        EXPECT_EQ(got.summary.strayQuoteLine, c.line);
        EXPECT_FALSE(got.summary.lostData());
    }
}

TEST(GridImport, UnclosedQuotePastTheRowLimitCountsItsRows) {
    const Imported got = importBytes("a\nb\n\"c\nd\ne\n", QStringLiteral(","), 2);
    EXPECT_EQ(got.rows, QStringList({"1|a", "2|b"}));
    EXPECT_EQ(got.summary.rowsOverLimit, 3);
    EXPECT_EQ(got.summary.strayQuoteLine, 3);
}

// The byte-order mark goes, once: a U+FEFF after it is the first character of the first cell.
TEST(GridImport, OneByteOrderMarkIsSkipped) {
    // The UTF-16 cases pass an explicit length, because the bytes hold '\0' and a plain C string
    // would end at the first one.
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray encoding;
        QStringList rows;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBF" "a,b", "UTF-8", {"1|a|b"}},
        {"UTF-8, two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "UTF-8", {u"1|\uFEFFa"_qs}},
        {"system default, two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "", {u"1|\uFEFFa"_qs}},
        {"UTF-16 little-endian", QByteArray("\xFF\xFE" "a\0,\0b\0", 8), "UTF-16", {"1|a|b"}},
        {"UTF-16 big-endian", QByteArray("\xFE\xFF\0a\0,\0b", 8), "UTF-16", {"1|a|b"}},
        {"UTF-16, two marks", QByteArray("\xFF\xFE\xFF\xFE" "a\0", 6), "UTF-16", {u"1|\uFEFFa"_qs}},
        {"UTF-16LE, two marks", QByteArray("\xFF\xFE\xFF\xFE" "a\0", 6), "UTF-16LE", {u"1|\uFEFFa"_qs}},
        {"Latin-1 has none", "\xEF\xBB\xBF" "a", "ISO-8859-1", {u"1|\u00EF\u00BB\u00BFa"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported got = importBytes(c.bytes, QStringLiteral(","), 1000000, c.encoding);
        EXPECT_EQ(got.rows, c.rows);
    }
}

TEST(GridImport, RowLimitReadsNoMoreAndCountsTheRest) {
    struct Case {
        QByteArray bytes;
        int rows;
        std::int64_t over;
    } cases[] = {
        {"a\nb\nc\n", 3, 0},
        {"a\nb\nc\nd\n\"e\nf\"\n", 3, 2},
    };
    for (const Case& c : cases) {
        // In the second case the limit of 3 keeps a, b and c. Then "d" and the quoted record
        // "e\nf", which spans two lines, count as 2 rows over the limit, not 3.
        const Imported got = importBytes(c.bytes, QStringLiteral(","), 3);
        EXPECT_EQ(got.rows.size(), c.rows);
        EXPECT_EQ(got.summary.rowsOverLimit, c.over);
    }
}

TEST(GridImport, UndecodableBytesAreCounted) {
    // 0xFF is not ASCII, so it becomes U+FFFD, and the count of 1 marks the import as lost data.
    const Imported got = importBytes("a,\xFF\n", QStringLiteral(","), 10, "ASCII");
    EXPECT_EQ(got.rows, QStringList({u"1|a|\uFFFD"_qs}));
    EXPECT_EQ(got.summary.undecodableBytes, 1);
    EXPECT_TRUE(got.summary.lostData());
}

TEST(GridImport, TextLinesGoWholeIntoColumnOne) {
    // Lines end at \r, \r\n or \n, so "a,b\tc", "\"q\"" and the empty line give 3 rows. Commas,
    // tabs and quotes are kept as they are, in the one data column.
    const Imported got = importBytes("a,b\tc\r\"q\"\r\n\n", QString());
    EXPECT_EQ(got.rows, QStringList({"1|a,b\tc", "2|\"q\"", "3|"}));
    EXPECT_EQ(got.columns, 2);
}

} // namespace
