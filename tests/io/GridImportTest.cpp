#include "IoTestSupport.h"

#include "io/GridImport.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

struct Imported {
    QStringList rows;
    int columns;
    io::ImportSummary summary;
};

Imported importBytes(const QByteArray& bytes, const QString& delimiter, int maxRows = 1000000,
                     const QByteArray& encoding = QByteArray()) {
    QTemporaryDir dir;
    platform::LineReader reader(iotest::writeFile(dir, "in.txt", bytes), encoding, 5);
    EXPECT_TRUE(reader.open());
    platform::GridStore grid;
    grid.SetColumnCount(0);
    const io::ImportSummary s = delimiter.isEmpty() ? io::importLines(reader, grid, {})
                                                    : io::importDelimited(reader, delimiter, maxRows, grid, {});
    return {iotest::rowsOf(grid), grid.ColumnCount(), s};
}

QByteArray fieldsLine(int n, const char* last) {
    QByteArrayList f;
    for (int i = 1; i < n; ++i) f << QByteArray::number(i);
    f << last;
    return f.join(',');
}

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
        EXPECT_FALSE(got.summary.lostData());
    }
}

TEST(GridImport, LineOfSeventyFieldsKeepsSixtyAndIsReported) {
    const Imported got = importBytes(fieldsLine(70, "70") + "\na,b,\n", QStringLiteral(","));
    EXPECT_EQ(got.columns, 71);  // the column rule does not apply
    ASSERT_EQ(got.rows.size(), 2);
    const QStringList first = got.rows[0].split(u'|');
    EXPECT_EQ(first[60], "60");
    EXPECT_EQ(first[61], "");  // field 61 was dropped
    EXPECT_EQ(first[70], "");
    EXPECT_EQ(got.summary.linesOverFieldCap, 1);
}

TEST(GridImport, SixtyOneFieldsWithAnEmptyLastLoseNothing) {
    const Imported got = importBytes(fieldsLine(61, "") + "\n", QStringLiteral(","));
    EXPECT_EQ(got.columns, 62);
    EXPECT_EQ(got.summary.linesOverFieldCap, 0);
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
        const Imported got = importBytes(c.bytes, QStringLiteral(","), 3);
        EXPECT_EQ(got.rows.size(), c.rows);
        EXPECT_EQ(got.summary.rowsOverLimit, c.over);
    }
}

TEST(GridImport, UndecodableBytesAreCounted) {
    const Imported got = importBytes("a,\xFF\n", QStringLiteral(","), 10, "ASCII");
    EXPECT_EQ(got.rows, QStringList({u"1|a|\uFFFD"_qs}));
    EXPECT_EQ(got.summary.undecodableBytes, 1);
    EXPECT_TRUE(got.summary.lostData());
}

TEST(GridImport, TextLinesGoWholeIntoColumnOne) {
    const Imported got = importBytes("a,b\tc\r\"q\"\r\n\n", QString());
    EXPECT_EQ(got.rows, QStringList({"1|a,b\tc", "2|\"q\"", "3|"}));
    EXPECT_EQ(got.columns, 2);
}

} // namespace
