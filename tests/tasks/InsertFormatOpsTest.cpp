// The cell operations of the Insert and Format tasks, as plain functions, in every cell form.
#include "CellForms.h"

#include <QLocale>
#include <QScopeGuard>

#include "tasks/insertformat/CaseOps.h"
#include "tasks/insertformat/InsertOps.h"
#include "tasks/insertformat/NumberOps.h"

#include <gtest/gtest.h>

namespace {

using namespace tasks::insertformat;

// The Turkish default below would make a locale-aware mapping turn "I" into a dotless i, so the
// last case passes only if the case conversion ignores the locale. In the sharp-s case, upper case
// turns the one character into "SS", so the six-character cell becomes the seven-character
// "STRASSE". The surrogate-pair case checks that a letter stored as two UTF-16 units is mapped as
// one character.
TEST(InsertFormatOps, CaseConversionIsUnicodesAndTheSameInEveryLocale) {
    struct Case {
        QString cell, upper, lower;
    };
    const Case cases[] = {
        {"abc Def", "ABC DEF", "abc def"},
        {"XyZ", "XYZ", "xyz"},
        {"", "", ""},
        {"123 -_!", "123 -_!", "123 -_!"},
        {u(u"stra\u00dfe"), "STRASSE", u(u"stra\u00dfe")},  // grows by one character
        {u(u"\u00c9cole \u00e9l\u00e8ve"), u(u"\u00c9COLE \u00c9L\u00c8VE"), u(u"\u00e9cole \u00e9l\u00e8ve")},
        {u(u"\u00ff\u00b5"), u(u"\u0178\u039c"), u(u"\u00ff\u00b5")},  // Latin-1 cells whose capitals are not
        {u(u"\u03c3\u03bf\u03c6\u03af\u03b1 \u0399"), u(u"\u03a3\u039f\u03a6\u038a\u0391 \u0399"),
         u(u"\u03c3\u03bf\u03c6\u03af\u03b1 \u03b9")},
        {u(u"\U00010428x\U00010400"), u(u"\U00010400X\U00010400"), u(u"\U00010428x\U00010428")},  // surrogate pairs
        {"I", "I", "i"},  // no Turkish dotless i, whatever the locale
    };
    // The guard puts back the default locale in force before the test when the test body ends,
    // even when an assertion ends it early, so later tests never inherit Turkish.
    const auto restoreLocale = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        // eachForm calls the lambda with the cell in each of its forms, and expectResult gets the
        // original cell beside the result and the expected text.
        eachForm(c.cell, [&](QAnyStringView cell) {
            expectResult(upperCase(cell), c.cell, c.upper);
            expectResult(lowerCase(cell), c.cell, c.lower);
        });
    }
}

// Only the first character of each word is raised and the rest are lowered. Words are split by any
// whitespace, so tabs and line breaks start words too. A word that opens with a digit stays as it
// is ("123abc"), and a parenthesis does not start a new word, so "Row(S)" becomes "Row(s)".
TEST(InsertFormatOps, TitleCaseIsTheActionListsRule) {
    const std::pair<QString, QString> cases[] = {
        {"abc Def", "Abc Def"},
        {"XyZ", "Xyz"},
        {"", ""},
        {"hello   WORLD\tagain\nnow", "Hello   World\tAgain\nNow"},
        {u(u"\u00e9cole \u00c9L\u00c8VE"), u(u"\u00c9cole \u00c9l\u00e8ve")},
        {"123abc", "123abc"},
        {u(u"\u00ff\u00c0 x"), u(u"\u0178\u00e0 X")},  // a Latin-1 cell whose capital is not Latin-1
        {"Remove Selected Row(S)", "Remove Selected Row(s)"},
        {u(u"\U00010428\U00010428 deseret"), u(u"\U00010400\U00010428 Deseret")},  // surrogate pairs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        eachForm(c.first, [&](QAnyStringView view) { expectResult(titleCase(view), c.first, c.second); });
    }
}

// An empty cell gives the text alone at either end, an empty text leaves the cell unchanged, and a
// surrogate-pair emoji is inserted whole.
TEST(InsertFormatOps, InsertPutsTheTextBeforeOrAfterTheCell) {
    struct Case {
        QString cell, text, beginning, end;
    };
    const Case cases[] = {
        {"42", "ab", "ab42", "42ab"},
        {"", "ab", "ab", "ab"},
        {"42", "", "42", "42"},
        {"42", "a\nb", "a\nb42", "42a\nb"},
        {u(u"\u00e9"), u(u"\U0001F600"), u(u"\U0001F600\u00e9"), u(u"\u00e9\U0001F600")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " / " + c.text.toStdString());
        eachForm(c.cell, [&](QAnyStringView cell) {
            expectResult(insertAtBeginning(cell, c.text), c.cell, c.beginning);
            expectResult(insertAtEnd(cell, c.text), c.cell, c.end);
        });
    }
}

// The pad text repeats and is cut to fill width minus length: "xy" filling 5 gives "xyxyx". For
// centring, "abc" to 8 needs 5, so 3 go left and 2 go right. A cell already at or past the width
// is returned unchanged, and so is any cell given an empty pad.
TEST(InsertFormatOps, PaddingFillsToTheWidthInCodePointsAndNeverCuts) {
    struct Case {
        QString cell;
        int width;
        QString pad, right, left, centre;
    };
    // The emoji is one code point but two QString units, so these cases tell code-point counting
    // apart from size(): smile plus "a" counts 2 toward a width of 4, which leaves 2 dashes.
    const QString smile = u(u"\U0001F600");
    const Case cases[] = {
        {"abc", 8, "=", "=====abc", "abc=====", "===abc=="},
        {"abc", 8, "xy", "xyxyxabc", "abcxyxyx", "xyxabcxy"},
        {"abc", 3, "*", "abc", "abc", "abc"},
        {"abcdef", 3, "*", "abcdef", "abcdef", "abcdef"},
        {"", 5, "*", "*****", "*****", "*****"},
        {"ab", 5, "*", "***ab", "ab***", "**ab*"},  // odd: the extra one on the left
        {"abc", 8, "", "abc", "abc", "abc"},
        {u(u"\u00e9"), 3, "*", u(u"**\u00e9"), u(u"\u00e9**"), u(u"*\u00e9*")},
        {smile + "a", 4, "-", "--" + smile + "a", smile + "a--", "-" + smile + "a-"},
        {"a", 4, smile, smile + smile + smile + "a", "a" + smile + smile + smile, smile + smile + "a" + smile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " to " + std::to_string(c.width) + " with " + c.pad.toStdString());
        eachForm(c.cell, [&](QAnyStringView cell) {
            expectResult(pad(cell, Align::Right, c.width, c.pad), c.cell, c.right);
            expectResult(pad(cell, Align::Left, c.width, c.pad), c.cell, c.left);
            expectResult(pad(cell, Align::Centre, c.width, c.pad), c.cell, c.centre);
            // The growth check never counts less than padding adds.
            EXPECT_GE(padGrowth(cell, c.width, c.pad), c.right.size() - c.cell.size());
        });
    }
}

// Surrounding whitespace and leading zeros are accepted. Signs, fractions, exponents, inner spaces
// or letters, non-ASCII digits, values past a million and numbers too long for an int are all
// rejected.
TEST(InsertFormatOps, AWidthIsAWholeNumberFromOneToAMillion) {
    const std::pair<const char*, int> cases[] = {
        {"20", 20},         {" 20 ", 20},   {"\t20\n", 20}, {"0020", 20},     {"1", 1},
        {"1000000", 1000000}, {"0", 0},     {"1000001", 0}, {"-5", 0},        {"+5", 0},
        {"2.5", 0},         {"20a", 0},     {"2 0", 0},     {"", 0},          {"   ", 0},
        {"99999999999999999999", 0},        {"1e3", 0},     {"\xd9\xa3", 0},  // an Arabic-Indic three
    };
    for (const auto& [typed, width] : cases) {
        SCOPED_TRACE(typed);
        const std::optional<int> got = parseWidth(QString::fromUtf8(typed));
        // value_or(0) folds a rejected width into 0, so a 0 in the table covers both a rejection
        // and the rejected "0"; the test does not tell them apart.
        EXPECT_EQ(got.value_or(0), width);
    }
}

} // namespace

namespace {

// Bytes are written as upper-case hex pairs joined by single spaces. An empty encoding name gives
// the same bytes as UTF-8 in the é case. Each character the encoding cannot hold becomes one byte
// and is counted. For example, "abc" becomes 8 characters, so growth must be at least 5.
TEST(InsertFormatOps, HexWritesTheCellsBytesInTheEncodingChosen) {
    struct Case {
        const char* encoding;
        QString cell, hex;
        std::int64_t unencodable;
    };
    const Case cases[] = {
        {"", "abc", "61 62 63", 0},
        {"", "\t", "09", 0},
        {"", "a", "61", 0},
        {"", "", "", 0},
        {"", "61 62", "36 31 20 36 32", 0},  // twice: the digits and blanks of the first
        {"", u(u"\u00e9"), "C3 A9", 0},
        {"UTF-8", u(u"\u20ac\U0001F600"), "E2 82 AC F0 9F 98 80", 0},
        {"ISO-8859-1", u(u"\u00e9a"), "E9 61", 0},
        {"ISO-8859-1", u(u"\u20ac"), "3F", 1},
        {"ASCII", u(u"a\u00e9"), "61 3F", 1},
        {"UTF-16", u(u"a\u00e9"), "61 00 E9 00", 0},  // no byte-order mark in a cell
        {"CP1252", u(u"\u20ac"), "80", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + c.cell.toStdString());
        eachForm(c.cell, [&](QAnyStringView cell) {
            // A new converter is built for each form, so the unencodable count checked below
            // covers this one convert only.
            HexConverter hex{QByteArray(c.encoding)};
            expectResult(hex.convert(cell), c.cell, c.hex);
            EXPECT_EQ(hex.unencodableCharacters(), c.unencodable);
            EXPECT_GE(hex.growth(cell), c.hex.size() - c.cell.size());
        });
    }
}

// Only a whole decimal number with an optional sign and no spaces, within signed 64 bits, is
// converted; anything else comes back unchanged, with a growth of 0. Leading zeros and a plus sign
// are dropped and "-0" becomes "0". Growth must match exactly: "8" to "1000" is 3.
TEST(InsertFormatOps, OctalAndBinaryConvertOnlyWholeDecimalNumbers) {
    struct Case {
        QString cell, octal, binary;
    };
    // max is 2^63-1, which is 21 octal sevens or 63 binary ones. min has no positive 64-bit
    // counterpart, yet it is still converted, and the two values one step beyond them are returned
    // unchanged.
    const QString max = "9223372036854775807";
    const QString min = "-9223372036854775808";
    const Case cases[] = {
        {"0", "0", "0"},
        {"8", "10", "1000"},
        {"5", "5", "101"},
        {"-8", "-10", "-1000"},
        {"+8", "10", "1000"},
        {"-0", "0", "0"},
        {"007", "7", "111"},
        {max, "777777777777777777777", QString(63, '1')},
        {min, "-1000000000000000000000", "-1" + QString(63, '0')},
        {"9223372036854775808", "9223372036854775808", "9223372036854775808"},  // past 64 bits: left
        {"-9223372036854775809", "-9223372036854775809", "-9223372036854775809"},
        {"", "", ""},
        {"abc", "abc", "abc"},
        {" 5", " 5", " 5"},
        {"5 ", "5 ", "5 "},
        {"5.0", "5.0", "5.0"},
        {"1e3", "1e3", "1e3"},
        {"0x10", "0x10", "0x10"},
        {"-", "-", "-"},
        {"+-5", "+-5", "+-5"},
        {u(u"\u0665"), u(u"\u0665"), u(u"\u0665")},  // an Arabic-Indic five
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        eachForm(c.cell, [&](QAnyStringView cell) {
            expectResult(toOctal(cell), c.cell, c.octal);
            expectResult(toBinary(cell), c.cell, c.binary);
            EXPECT_EQ(octalGrowth(cell), c.octal.size() - c.cell.size());
            EXPECT_EQ(binaryGrowth(cell), c.binary.size() - c.cell.size());
        });
    }
}

} // namespace
