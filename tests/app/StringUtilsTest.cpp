// The cell routines of the tasks: tables of texts in and texts out.
#include "app/StringUtils.h"

#include <gtest/gtest.h>

using namespace StringUtils;

namespace {

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, a surrogate pair
const QString kCat = QString::fromUtf8("\xF0\x9F\x90\xB1");    // U+1F431

// A function pointer lets PadLeft, PadRight and PadBoth share one table of cases.
struct PadCase {
    const char* name;
    QString (*pad)(const QString&, qint64, const QString&);
    QString s;
    qint64 width;
    QString fill;
    QString expected;
};

} // namespace

TEST(StringUtils, TitleCaseStartsWordsOnlyAfterWhiteSpace) {
    const struct {
        QString in, expected;
    } cases[] = {
        {"Remove Selected Row(s)", "Remove Selected Row(s)"},
        {"remove selected ROW(S)", "Remove Selected Row(s)"},
        {"Format as UPPER CASE", "Format As Upper Case"},
        {"cell's o'neil", "Cell's O'neil"},
        {"utf-8 x2 2nd", "Utf-8 X2 2nd"},
        {"(brackets) [x] \"quoted\"", "(brackets) [x] \"quoted\""},
        {"two  spaces\ttab\nline\u00a0nbsp", "Two  Spaces\tTab\nLine\u00a0Nbsp"},
        {"  lead", "  Lead"},
        {"\u00e9t\u00c9 \u00c5SA", "\u00c9t\u00e9 \u00c5sa"},
        {kSmile + "ab " + kSmile + " cd", kSmile + "ab " + kSmile + " Cd"},
        // Letters beyond the first 65,536 code points are cased as the others (Deseret).
        {QString::fromUtf16(u"\U00010428\U00010428 deseret"), QString::fromUtf16(u"\U00010400\U00010428 Deseret")},
        {QString::fromUtf16(u"x\U00010400 \U00010400\U00010400"), QString::fromUtf16(u"X\U00010428 \U00010400\U00010428")},
        // A lone surrogate is no letter and no white space; the text after it stays whole.
        {QString(QChar(0xD801)) + "ab c", QString(QChar(0xD801)) + "ab C"},
        {"", ""},
    };
    // A word starts only after white space, so a letter after "(", an apostrophe, a digit or an
    // emoji stays lower, and the rest of each word is lowered: "ROW(S)" becomes "Row(s)", and
    // "2nd" keeps its lower "nd". Tab, line break and no-break space all count as white space.
    for (const auto& c : cases) EXPECT_EQ(TitleCase(c.in), c.expected) << c.in.toStdString();
}

TEST(StringUtils, RepeatMakesWholeCopies) {
    struct Case {
        QString s;
        qint64 count;
        QString expected;
    } cases[] = {
        {"ab", 3, "ababab"}, {"ab", 0, ""},     {"ab", -2, ""},   {"", 5, ""},
        {"xyz", 1, "xyz"},   {"ab", 5, "ababababab"}, {kSmile, 2, kSmile + kSmile},
    };
    // A count of zero or below, or an empty text, gives an empty result.
    for (const auto& c : cases) EXPECT_EQ(Repeat(c.s, c.count), c.expected) << c.s.toStdString() << " x" << c.count;
}

TEST(StringUtils, RepeatRefusesCountsAboveTheBound) {
    // kMaxWidth itself is allowed; one more, or 2^40, gives a null string instead of an attempt to
    // build it.
    EXPECT_EQ(Repeat("a", kMaxWidth).size(), kMaxWidth);
    EXPECT_EQ(Repeat("a", kMaxWidth + 1), QString());
    EXPECT_EQ(Repeat("abc", qint64(1) << 40), QString());
}

TEST(StringUtils, PadRoutinesFillToTheWidth) {
    const PadCase cases[] = {
        {"left zero", PadLeft, "7", 3, "0", "007"},
        {"right two-char pad cut", PadRight, "ab", 5, "xy", "abxyx"},
        {"left already wider", PadLeft, "abcdef", 3, "-", "abcdef"},
        {"left exact width", PadLeft, "abc", 3, "-", "abc"},
        {"left zero width", PadLeft, "abc", 0, "-", "abc"},
        {"left negative width", PadLeft, "abc", -4, "-", "abc"},
        {"both odd need, extra on the left", PadBoth, "ab", 5, "-", "--ab-"},
        {"both two-char pad", PadBoth, "ab", 7, "xy", "xyxabxy"},
        {"both need one", PadBoth, "ab", 3, "-", "-ab"},
        {"both even need", PadBoth, "ab", 6, "xyz", "xyabxy"},
        {"left empty pad", PadLeft, "ab", 5, "", "ab"},
        {"right empty pad", PadRight, "ab", 5, "", "ab"},
        {"both empty pad", PadBoth, "ab", 5, "", "ab"},
        {"left empty text", PadLeft, "", 4, "*", "****"},
        // A surrogate pair is one character, in the text and in the pad.
        {"left pair in text", PadLeft, kSmile, 3, "*", "**" + kSmile},
        {"right pair as pad", PadRight, "a", 3, kSmile, "a" + kSmile + kSmile},
        {"right mixed pad never split", PadRight, "a", 3, kSmile + kCat + "x", "a" + kSmile + kCat},
        {"both pair pad", PadBoth, "ab", 5, kCat + "-", kCat + "-" + "ab" + kCat},
        {"width above the bound", PadLeft, "ab", kMaxWidth + 1, "*", "ab"},
        {"huge width", PadBoth, "ab", qint64(1) << 40, "*", "ab"},
    };
    // PadRight of "ab" to 5 with "xy" needs 3, so the fill repeats and is cut to "xyx"; PadBoth
    // puts the odd one on the left, so "ab" to 7 with "xy" needs 5, split 3 left ("xyx") and 2
    // right ("xy"). Widths and cuts count a surrogate pair as one character. An empty fill, or a
    // width at or under the length or above kMaxWidth, returns the text unchanged.
    for (const auto& c : cases) EXPECT_EQ(c.pad(c.s, c.width, c.fill), c.expected) << c.name;
}

TEST(StringUtils, PadUpToTheBoundStillWorks) {
    // Width kMaxWidth needs kMaxWidth - 1 fill characters, made from "ab" repeated and cut,
    // followed by the text.
    const QString padded = PadLeft("x", kMaxWidth, "ab");
    ASSERT_EQ(padded.size(), kMaxWidth);
    EXPECT_TRUE(padded.startsWith("abab"));
    EXPECT_TRUE(padded.endsWith("x"));
}

TEST(StringUtils, CountFindsNonOverlappingCaseSensitiveOccurrences) {
    struct Case {
        QString s, find;
        qint64 expected;
    } cases[] = {
        {"banana", "an", 2}, {"aaaa", "aa", 2}, {"aaa", "aa", 1}, {"aAa", "a", 2},
        {"abc", "", 0},      {"", "", 0},       {"", "x", 0},     {"abc", "abcd", 0},
        {kSmile + "a" + kSmile, kSmile, 2},
    };
    // After a match the search goes on past it, so "aaaa" holds two "aa" and "aaa" holds one; an
    // empty pattern counts as zero.
    for (const auto& c : cases)
        EXPECT_EQ(Count(c.s, c.find), c.expected) << c.s.toStdString() << " / " << c.find.toStdString();
}

TEST(StringUtils, RemoveDropsEveryListedCharacter) {
    struct Case {
        const char* name;
        QString s, chars, expected;
    } cases[] = {
        {"controls", QString("a\tb\n"), ControlCharacters(), "ab"},
        {"a lone control character goes too", "\t", ControlCharacters(), ""},
        {"a lone ordinary character stays", "a", ControlCharacters(), "a"},
        {"every l", "Hello", "l", "Heo"},
        {"case counts", "ABC", "abc", "ABC"},
        {"empty set removes nothing", "abc", "", "abc"},
        {"empty text", "", "abc", ""},
        {"NUL inside", QString("a") + QChar(0) + "b", ControlCharacters(), "ab"},
        {"DEL is no control character", QString("a") + QChar(127), ControlCharacters(), QString("a") + QChar(127)},
        {"whole pair removed", "x" + kSmile + "y", kSmile, "xy"},
        // Two emoji share a high surrogate: removing one must leave the other whole.
        {"other pair kept whole", kSmile + kCat, kCat, kSmile},
        {"pair kept when only its half is listed", kSmile, kSmile.left(1), kSmile},
    };
    // The set is taken character by character, with a surrogate pair as one character: listing
    // only the high half of a pair removes nothing, and removing the cat keeps the smile although
    // both share that half. Matching is case-sensitive.
    for (const auto& c : cases) EXPECT_EQ(Remove(c.s, c.chars), c.expected) << c.name;
}

TEST(StringUtils, ControlCharactersAreCodesZeroToThirtyOne) {
    const QString controls = ControlCharacters();
    ASSERT_EQ(controls.size(), 32);
    // Exactly the codes 0 to 31, in order; DEL (127) is not among them, as the Remove cases rely
    // on.
    for (int code = 0; code < 32; ++code) EXPECT_EQ(controls[code].unicode(), code);
    EXPECT_EQ(ControlCharacters(), controls);
}

TEST(StringUtils, RTrimStripsOnlyTheTrailingRun) {
    struct Case {
        QString s, chars, expected;
    } cases[] = {
        {"Done?!.", ".?!:;,", "Done"}, {"a.b.", ".", "a.b"}, {"...", ".", ""},
        {"abcA", "a", "abc"},          {"abc", "", "abc"},   {"abc", ".", "abc"},
        {".a", ".", ".a"},             {"", ".", ""},
        {"x" + kSmile + kSmile, kSmile, "x"}, {"x" + kSmile, kCat, "x" + kSmile},
    };
    // Only the trailing run of listed characters goes, and matching ignores letter case: "abcA"
    // trimmed of "a" loses the final "A" and stops at "c". Leading ones stay, and a pair is
    // trimmed only when that whole pair is listed.
    for (const auto& c : cases) EXPECT_EQ(RTrim(c.s, c.chars), c.expected) << c.s.toStdString();
}

TEST(StringUtils, HexBWritesEachByteAsAPair) {
    struct Case {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {QByteArray(), ""},
        {"A", "41"},
        {"abc", "61 62 63"},
        {QByteArray("\x0a\xff", 2), "0A FF"},
        {QByteArray("\0", 1), "00"},
        {QString::fromUtf8("\xC3\xA9").toUtf8(), "C3 A9"},  // one character, two bytes
    };
    // Works on bytes, not characters: upper-case two-digit pairs joined by single spaces, nothing
    // for an empty array, so a two-byte UTF-8 character yields two pairs.
    for (const auto& c : cases) EXPECT_EQ(HexB(c.bytes), c.expected) << c.expected.toStdString();
}

TEST(StringUtils, ReverseKeepsSurrogatePairsWhole) {
    struct Case {
        QString s, expected;
    } cases[] = {
        {"abc", "cba"},
        {"x", "x"},
        {"", ""},
        {"ab" + kSmile, kSmile + "ba"},
        {kSmile + kCat, kCat + kSmile},
        {QString(QChar(0xD83D)) + "a", "a" + QString(QChar(0xD83D))},  // a lone surrogate moves as it is
    };
    // Surrogate pairs move as units, while a lone surrogate is treated as a character of its own.
    for (const auto& c : cases) EXPECT_EQ(Reverse(c.s), c.expected) << c.s.toStdString();
}
