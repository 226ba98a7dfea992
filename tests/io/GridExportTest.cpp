/*
 * These tests check how the grid is written as delimited or text lines. needsQuotes decides cell
 * by cell, and writeRows writes each chosen row through platform::LineWriter in the asked-for
 * encoding. writeBytes runs the writer into memory, so the exact bytes can be compared. The
 * remaining tests cover a failed first write, which must end the row loop early, and a full
 * save-and-reopen through io::importDelimited for every delimiter and encoding tried.
 */
#include "IoTestSupport.h"
#include "support/FileFaults.h"

#include "io/GridExport.h"
#include "io/GridImport.h"
#include "io/RowFormat.h"
#include "platform/files/CheckedFile.h"
#include "platform/text/TextCodec.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Writes into an in-memory buffer. `only`, when given, flags the rows to write, and an empty
// encoding leaves the choice to LineWriter. finish must succeed.
QByteArray writeBytes(const platform::GridStore& grid, const io::RowLayout& layout,
                      const std::vector<bool>* only = nullptr, const QByteArray& encoding = QByteArray()) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::LineWriter out(buffer, encoding);
    io::writeRows(grid, layout, only, out, {});
    EXPECT_TRUE(out.finish());
    return buffer.data();
}

io::RowLayout delimited(const platform::GridStore& grid, const QString& delimiter) {
    // Writes from column 1 up to the column count, with quoting. With fill(grid, 3, ...) the two
    // cells of each row are written.
    return {1, grid.ColumnCount(), delimiter, true};
}

TEST(GridExport, QuotesOnlyTheCellsThatWouldNotReadBack) {
    struct Case {
        QString cell;
        QString delimiter;
        bool quoted;
    } cases[] = {
        {"plain", ",", false},
        {"", ",", false},
        {"a,b", ",", true},
        {"0123456789abcdef,g", ",", true},
        {"0123456789abcdefghijklmnopqrstuvwxyz", ",", false},
        {"0123456789\rx", ",", true},
        {"a\tb", ",", false},
        {"a\tb", "\t", true},
        {"line\nbreak", ",", true},
        {"cr\ronly", ",", true},
        {"\"starts", ",", true},
        {"in\"side", ",", false},
        {"a~b", "~~", false},
        {"a~~b", "~~", true},
        {"ends~", "~~", true},   // "ends~~~" would split after "ends"
        {"~starts", "~~", false},
        {"a\"b,c", "\"", false},  // no quoting with a quote delimiter
        {"01234567,", ",", true},   // the delimiter at each place of an 8-byte word and after it
        {"0123456,", ",", true},
        {"01234567\n89", ",", true},
        {"0123456789abcdefghijklmnopq\r", ",", true},
        {u"\u00e9t\u00e9;x"_qs, ";", true},
        {u"\u00e9t\u00e9,x"_qs, ";", false},
        {u"a\u00a7b"_qs, u"\u00a7"_qs, true},   // a delimiter beyond ASCII
        {u"a\u00a7b"_qs, u"\u0100"_qs, false},
        {u"a\u0100b"_qs, u"\u0100"_qs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " / " + c.delimiter.toStdString());
        EXPECT_EQ(io::needsQuotes(c.cell, c.delimiter), c.quoted);
        // The same rule for cells the grid holds as Latin-1.
        if (c.cell == QString::fromLatin1(c.cell.toLatin1())) {
            const QByteArray latin1 = c.cell.toLatin1();
            EXPECT_EQ(io::format::needsQuotes(QLatin1StringView(latin1), c.delimiter), c.quoted);
        }
    }
    platform::GridStore grid;
    // One column holding "a","b": the cell starts with a quote, so it is quoted and its four
    // quotes are doubled.
    iotest::fill(grid, 2, {{"\"a\",\"b\""}});
    EXPECT_EQ(writeBytes(grid, delimited(grid, ",")), QByteArray("\"\"\"a\"\",\"\"b\"\"\",\r"));
}

TEST(GridExport, EveryFieldIsFollowedByTheDelimiterAndEveryLineByCr) {
    platform::GridStore grid;
    iotest::fill(grid, 3, {{"a", "b"}, {"", "c"}});
    // Cells "a", "b" and "", "c" give "a,b,\r,c,\r": an empty cell still gets its delimiter.
    EXPECT_EQ(writeBytes(grid, delimited(grid, ",")), QByteArray("a,b,\r,c,\r"));
    EXPECT_EQ(writeBytes(grid, delimited(grid, "\t")), QByteArray("a\tb\t\r\tc\t\r"));
    EXPECT_EQ(writeBytes(grid, delimited(grid, "<>")), QByteArray("a<>b<>\r<>c<>\r"));
    // The text writer: column 1 alone, unquoted.
    EXPECT_EQ(writeBytes(grid, {1, 2, QString(), false}), QByteArray("a\r\r"));

    // With one column there are no cells to write, so each of the two rows is just "\r".
    iotest::fill(grid, 1, {{}, {}});
    EXPECT_EQ(writeBytes(grid, delimited(grid, ",")), QByteArray("\r\r"));
}

TEST(GridExport, AwkwardCellsAreQuotedOthersWrittenAsTheyAre) {
    platform::GridStore grid;
    iotest::fill(grid, 4, {{"a,b", "\"q\"", "x\"y"}, {"1\r\n2", "", " s "}});
    EXPECT_EQ(writeBytes(grid, delimited(grid, ",")),
              QByteArray("\"a,b\",\"\"\"q\"\"\",x\"y,\r\"1\r\n2\",, s ,\r"));
}

TEST(GridExport, OnlyTheFlaggedRowsWhenAskedFor) {
    platform::GridStore grid;
    iotest::fill(grid, 2, {{"r0"}, {"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}});
    const std::vector<bool> flags{false, false, true, false, false, true};
    // Only rows 2 and 5 are flagged, so only "r2" and "r5" are written.
    EXPECT_EQ(writeBytes(grid, delimited(grid, ","), &flags), QByteArray("r2,\rr5,\r"));
    const std::vector<bool> none(6, false);
    // No row flagged means not even an empty line is written.
    EXPECT_EQ(writeBytes(grid, delimited(grid, ","), &none), QByteArray());
}

TEST(GridExport, WholeLinesAreEncoded) {
    platform::GridStore grid;
    iotest::fill(grid, 2, {{u"é"_qs}});
    // The UTF-16 output starts with the byte order mark FF FE and is little-endian, so "é" becomes
    // E9 00 and each ASCII character is followed by 00.
    EXPECT_EQ(writeBytes(grid, delimited(grid, ","), nullptr, "UTF-16"), QByteArray("\xFF\xFE\xE9\x00,\x00\r\x00", 8));
    EXPECT_EQ(writeBytes(grid, delimited(grid, ","), nullptr, "ISO-8859-1"), QByteArray("\xE9,\r"));
    // A row beyond Latin-1, with a cell that needs quotes.
    iotest::fill(grid, 3, {{u"€"_qs, u"a,€"_qs}});
    // With no encoding given, the bytes are UTF-8: "€" is E2 82 AC, and "a,€" is quoted because of
    // its comma.
    EXPECT_EQ(writeBytes(grid, delimited(grid, ",")), QByteArray("\xE2\x82\xAC,\"a,\xE2\x82\xAC\",\r"));
}

// A disk full at the first write ends the row loop there, so that the failure is reported at once
// instead of after the rest of the grid was formatted for nothing: row by row, the first write
// comes after about a million characters (some 1,700 of these rows); in chunks, after the first
// chunk of one row.
TEST(GridExport, AFailedWriteEndsTheRowLoop) {
    // The 8000 rows of 600 characters give about 4.8 million characters, far more than the first
    // write takes.
    constexpr int kRows = 8000;
    platform::GridStore grid;
    iotest::fill(grid, 2, std::vector<QStringList>(kRows, QStringList{QString(600, u'x')}));
    QTemporaryDir dir;
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "in chunks" : "row by row");
        int writes = 0;
        // Every write fails with ENOSPC and is counted; other file steps pass.
        const InjectFileFault full([&](platform::FileStep step, qint64) {
            if (step != platform::FileStep::Write) return 0;
            ++writes;
            return ENOSPC;
        });
        platform::CheckedFile file(dir.filePath(QStringLiteral("out.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        platform::LineWriter out(file, "UTF-8");
        int formatted = 0;  // rows formatted, as the progress reports them
        io::writeRows(grid, delimited(grid, ","), nullptr, out, [&](int row) { formatted = row + 1; },
                      {parallel, 1, 1});
        EXPECT_FALSE(out.finish());
        // Exactly one write is tried: the row loop stops at the first failure.
        EXPECT_EQ(writes, 1);
        EXPECT_GT(formatted, 0);
        // Fewer than 4000 rows were formatted, so the loop ended well before the grid did.
        EXPECT_LT(formatted, kRows / 2);
    }
}

// Grid -> file -> grid gives the same grid, for each delimiter and encoding.
TEST(GridExport, AwkwardGridsSurviveSaveAndReopen) {
    // The rows hold delimiters, quotes, every kind of line break, empty cells, and parts of the
    // "~~" delimiter.
    const std::vector<QStringList> rows = {
        {"a,b", "\"quoted\"", "in\"side", "tab\there"},
        {"line\nbreak", "cr\ronly", "crlf\r\nend", ""},
        {"", "", "", "last"},
        {" blanks ", "~", "~~x", "x~"},
        {"\"", "\"\"", ",", "\t"},
    };
    const char* encodings[] = {"UTF-8", "UTF-16", "ISO-8859-1", "CP1252", "MACINTOSH", "MAC-CENTRALEUROPE", "ASCII"};
    const QString delimiters[] = {",", "\t", "~", "~~", ";"};
    QTemporaryDir dir;
    for (const char* encoding : encodings)
        for (const QString& delimiter : delimiters) {
            SCOPED_TRACE(std::string(encoding) + " " + delimiter.toStdString());
            platform::GridStore grid;
            iotest::fill(grid, 5, rows);
            const QString path =
                iotest::writeFile(dir, "round.txt", writeBytes(grid, delimited(grid, delimiter), nullptr, encoding));
            // Reading back in 7-byte blocks puts block ends inside quoted fields and multi-byte
            // characters.
            platform::LineReader reader(path, encoding, 7);
            ASSERT_TRUE(reader.open());
            platform::GridStore back;
            // The grid starts with no columns, so the count compared below comes from the import
            // alone.
            back.SetColumnCount(0);
            const io::ImportSummary s = io::importDelimited(reader, delimiter, 1000000, back, {});
            // No cell may be lost or cut in any encoding, ASCII included, since every cell here is
            // ASCII.
            EXPECT_FALSE(s.lostData());
            EXPECT_EQ(iotest::rowsOf(back), iotest::rowsOf(grid));
            EXPECT_EQ(back.ColumnCount(), grid.ColumnCount());
        }
}

} // namespace
