/*
 * These tests check io::DelimitedParser on its own and as it reads lines from platform::LineReader
 * over a temporary file. The helper joins each record's kept fields with "|" and reports a quote
 * still open at the end as "open at line:column". Each table case is read twice, once in 1-byte
 * blocks and once in one large block, so the block size must not change any record. Further tests
 * cover the cap on kept fields and a quote that is made literal.
 */
#include "IoTestSupport.h"

#include "io/DelimitedParser.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// The records of `bytes` (UTF-8), each as its kept fields joined by "|", read in tiny blocks so
// that block ends fall everywhere.
QStringList records(const QByteArray& bytes, const QString& delimiter, int keep = 60, qsizetype block = 1) {
    // The folder must outlive the reader, which reads the file inside it.
    QTemporaryDir dir;
    // An empty encoding is passed; `block` sets how many bytes the reader reads at a time.
    platform::LineReader reader(iotest::writeFile(dir, "in.csv", bytes), QByteArray(), block);
    EXPECT_TRUE(reader.open());
    io::DelimitedParser parser(delimiter, keep);
    QStringList out;
    auto take = [&] {
        QStringList fields;
        for (QStringView f : parser.fields()) fields << f.toString();
        out << fields.join(u'|');
    };
    QStringView line, end;
    // addLine returns true only once a record is complete. While a quote is open, the line and its
    // ending are carried on into the next call, so a field can span several lines.
    while (reader.next(line, end))
        if (parser.addLine(line, end)) take();
    // A quote left open is reported where it stands; the importer decides what to do with it.
    if (parser.open()) out << QStringLiteral("open at %1:%2").arg(parser.openQuoteLine()).arg(parser.openQuoteColumn());
    return out;
}

struct Case {
    const char* name;
    QByteArray bytes;
    QString delimiter;
    QStringList records;
};

TEST(DelimitedParser, SplitsFieldsAndReadsQuotedFields) {
    const Case cases[] = {
        {"plain fields", "a,b,c\n", ",", {"a|b|c"}},
        {"long fields", "0123456789abcdefghij,0123456789,\n", ",", {"0123456789abcdefghij|0123456789|"}},
        {"empty fields and trailing delimiter", "a,,c,\r", ",", {"a||c|"}},
        {"empty line is one empty field", "a\n\nb", ",", {"a", "", "b"}},
        {"blanks kept", " a , b ", ",", {" a | b "}},
        {"quoted delimiter", "\"a,b\",c", ",", {"a,b|c"}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x", ",", {"say \"hi\"|x"}},
        {"empty quoted field", "\"\",\"\"", ",", {"|"}},
        {"quote inside a plain field is literal", "a\"b,c\"", ",", {"a\"b|c\""}},
        {"text after the closing quote is kept", "\"ab\"c,d", ",", {"abc|d"}},
        {"LF inside quotes", "\"a\nb\",c\nd", ",", {"a\nb|c", "d"}},
        {"CRLF and CR inside quotes stay as they are", "\"a\r\nb\rc\",d\r\ne", ",", {"a\r\nb\rc|d", "e"}},
        {"quoted line breaks across several lines", "x,\"1\n2\n\n3\",y\r", ",", {"x|1\n2\n\n3|y"}},
        {"doubled quote at the end of a line", "\"a\"\"\nb\"", ",", {"a\"\nb"}},
        {"quote that never closes stays open", "a,\"open\nmore,still", ",", {"open at 0:2"}},
        {"open quote after a closed one", "\"a\nb\",\"c\nd", ",", {"open at 1:3"}},
        {"tab delimiter", "\"a\tb\"\tc\t\n", "\t", {"a\tb|c|"}},
        {"several-character delimiter", "a~~b~~\n\"x~\"~~y", "~~", {"a|b|", "x~|y"}},
        {"letters match by case", "aXbxc", "X", {"a|bxc"}},
        {"a quote as delimiter turns quoting off", "\"a\"b", "\"", {"|a|b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(records(c.bytes, c.delimiter), c.records);
        // 1 << 20 bytes puts the whole input in one block, so block ends fall nowhere.
        EXPECT_EQ(records(c.bytes, c.delimiter, 60, 1 << 20), c.records);
    }
}

TEST(DelimitedParser, KeepsTheFirstFieldsAndCountsTheRest) {
    // Keeps only the first 3 fields.
    io::DelimitedParser p(QStringLiteral(","), 3);
    ASSERT_TRUE(p.addLine(u"a,b,c,d,\"e,f\"", {}));
    // fieldCount counts all five fields, but only three are kept. droppedText is set because "d"
    // and "e,f" carried text past the cap.
    EXPECT_EQ(p.fieldCount(), 5);
    EXPECT_EQ(p.fields().size(), 3u);
    EXPECT_TRUE(p.droppedText());

    // Empty fields beyond the cap lose nothing.
    ASSERT_TRUE(p.addLine(u"a,b,c,,\"\"", {}));
    // The last two fields are empty, so nothing of value was dropped, although the count is still
    // 5.
    EXPECT_EQ(p.fieldCount(), 5);
    EXPECT_FALSE(p.droppedText());

    // A quoted field over several lines beyond the cap.
    EXPECT_FALSE(p.addLine(u"a,b,c,\"x", u"\n"));
    ASSERT_TRUE(p.addLine(u"y\"", {}));
    // The record reads a, b, c, "x\ny": four fields, and the fourth is dropped with its text.
    EXPECT_EQ(p.fieldCount(), 4);
    EXPECT_TRUE(p.droppedText());
}

TEST(DelimitedParser, QuoteMadeLiteralOpensNoField) {
    io::DelimitedParser p(QStringLiteral(","), 60);
    // The extra argument 2 is where the quote stands in this line; the quote is then read as a
    // plain character, and so is the closing quote at the end, since no quoted field was opened.
    ASSERT_TRUE(p.addLine(u"a,\"b,c\"", {}, 2));
    QStringList fields;
    for (QStringView f : p.fields()) fields << f.toString();
    EXPECT_EQ(fields, QStringList({"a", "\"b", "c\""}));
    EXPECT_FALSE(p.open());
    // The last field "c\"" is not empty. After "x," the record ends in an empty field.
    EXPECT_FALSE(p.endsEmpty());
    ASSERT_TRUE(p.addLine(u"x,", {}));
    EXPECT_TRUE(p.endsEmpty());
}

} // namespace
