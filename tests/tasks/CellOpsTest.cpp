// The cell operations of the Remove, Replace and Find tasks, as plain functions. Each case runs
// on the cell as UTF-16 and, where it fits, as Latin-1: the grid keeps texts in both forms.
#include "CellForms.h"

#include "tasks/find/FindOps.h"
#include "tasks/frame/CellText.h"
#include "tasks/remove/RemoveOps.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace {

using namespace tasks::remove;
using namespace tasks::find;
using tasks::beginsWithText;
using tasks::containsText;
using tasks::isText;

// Each cell comes with the text each trim should leave: from the start only, from the end only,
// and from both ends. Where an expected text equals the cell, the trim must give nothing at all.
struct TrimCase {
    QString cell, leading, trailing, both;
};

// The text is the argument of a two-argument operation, the text to remove or the marker to cut
// at. A result equal to the cell means expectResult also demands that the operation gives nothing.
struct TextCase {
    QString cell, text, result;
};

// The cell's new text, whether the operation rewrites the cell or cuts it.
NewText newText(QAnyStringView, const NewText& text) { return text; }
// An operation either gives its new text at once, which the first overload passes through, or
// gives a Part that cutResult turns into text. So overload resolution on the operation's return
// type lets one test body serve both kinds, and both give nothing for a cell left whole.
NewText newText(QAnyStringView cell, const Part& part) { return cutResult(cell, part); }

// The constraint picks this overload for operations called with the cell and a text. Operations on
// the cell alone go to the overload below, so every test can call expectRewrites by the same name.
template <class Op>
    requires std::is_invocable_v<Op, QAnyStringView, const QString&>
void expectRewrites(Op op, const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        // The trace names both the cell and the text, so a failure inside either of eachForm's
        // passes still shows which case it came from.
        SCOPED_TRACE("cell \"" + c.cell.toStdString() + "\" text \"" + c.text.toStdString() + '"');
        eachForm(c.cell, [&](QAnyStringView cell) { expectResult(newText(cell, op(cell, c.text)), c.cell, c.result); });
    }
}

// This overload is for operations that take only the cell. Each pair is the cell and the text it
// should become.
template <class Op>
    requires std::is_invocable_v<Op, QAnyStringView>
void expectRewrites(Op op, const std::vector<std::pair<QString, QString>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        eachForm(c.first, [&](QAnyStringView view) { expectResult(newText(view, op(view)), c.first, c.second); });
    }
}

} // namespace

TEST(CellOps, TrimsRemoveUnicodeWhiteSpaceAtTheirEndsOnly) {
    // No-break, em and ideographic spaces count as white space, while inner runs such as "a  b"
    // stay. The emoji is not white space, so only its trailing space goes. Cases holding
    // characters above 255 run in the UTF-16 form alone.
    const TrimCase cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"a  b", "a  b", "a  b", "a  b"},
        {"\t\r\n a \n", "a \n", "\t\r\n a", "a"},
        {u(u"\u00a0\u2003x\u3000"), u(u"x\u3000"), u(u"\u00a0\u2003x"), "x"},
        {u(u"\U0001F600 "), u(u"\U0001F600 "), u(u"\U0001F600"), u(u"\U0001F600")},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        eachForm(c.cell, [&](QAnyStringView cell) {
            expectResult(newText(cell, trimLeadingPart(cell)), c.cell, c.leading);
            expectResult(newText(cell, trimTrailingPart(cell)), c.cell, c.trailing);
            expectResult(newText(cell, trimBothPart(cell)), c.cell, c.both);
            // This trims the expected both-ends text a second time, to show the trim gives nothing
            // and so rewrites no cell.
            EXPECT_FALSE(trimBothPart(c.both).has_value()) << "trimming twice changes nothing more";
        });
    }
}

TEST(CellOps, RemoveTextEverywhereAtTheStartAndAtTheEnd) {
    // Matches are removed left to right without overlap: "aaa" less "aa" leaves "a", not "". An
    // empty text or a different letter case leaves the cell as it is.
    expectRewrites(removeText, {
                                   {"abab", "ab", ""},
                                   {"xaby", "ab", "xy"},
                                   {"aaa", "aa", "a"},
                                   {"ab", "ab", ""},
                                   {"ab", "abc", "ab"},
                                   {"Ab", "ab", "Ab"},
                                   {"a b", " ", "ab"},
                                   {"a\nb\nc", "\n", "abc"},
                                   {"abc", "", "abc"},
                               });
    // Only one prefix goes: "abab" less "ab" leaves "ab". A leading space stops the match, so "
    // ab" stays.
    expectRewrites(removeTextFromStartPart, {
                                            {"abab", "ab", "ab"},
                                            {"xaby", "ab", "xaby"},
                                            {"ab", "ab", ""},
                                            {"ab", "abc", "ab"},
                                            {"Abc", "ab", "Abc"},
                                            {" ab", "ab", " ab"},
                                            {"a\nb", "a\n", "b"},
                                            {"abc", "", "abc"},
                                            {"", "a", ""},
                                        });
    // Only one suffix goes, mirroring the start. "ab " keeps its trailing space, and "bc" does not
    // match "bC".
    expectRewrites(removeTextFromEndPart, {
                                          {"abab", "ab", "ab"},
                                          {"xaby", "ab", "xaby"},
                                          {"ab", "ab", ""},
                                          {"ab", "xab", "ab"},
                                          {"abC", "bc", "abC"},
                                          {"ab ", "ab", "ab "},
                                          {"a\nb", "\nb", "a"},
                                          {"abc", "", "abc"},
                                      });
}

TEST(CellOps, RemoveBeforeAndAfterCutAtTheFirstMarkerAndKeepIt) {
    // The cut falls at the first marker, and the marker is kept: "a-b-c" becomes "-b-c". A marker
    // already at the start, as in "abc" with "ab", leaves nothing to remove, so the cell stays.
    expectRewrites(removeTextBeforePart, {
                                         {"ab-cd-ef", "-", "-cd-ef"},
                                         {"abcdef", "cd", "cdef"},
                                         {"abc", "ab", "abc"},
                                         {"abc", "c", "c"},
                                         {"a-b-c", "-", "-b-c"},
                                         {"abc", "abcd", "abc"},
                                         {"abc", "x", "abc"},
                                         {"a\nb", "\n", "\nb"},
                                         {"abc", "", "abc"},
                                         {"aBc", "b", "aBc"},
                                     });
    // Everything after the first marker goes: "a-b-c" becomes "a-". A marker at the very end, as
    // in "abc" with "c", leaves the cell whole.
    expectRewrites(removeTextAfterPart, {
                                        {"ab-cd-ef", "-", "ab-"},
                                        {"abcdef", "cd", "abcd"},
                                        {"abc", "ab", "ab"},
                                        {"abc", "c", "abc"},
                                        {"a-b-c", "-", "a-"},
                                        {"abc", "abcd", "abc"},
                                        {"a\nb", "\n", "a\n"},
                                        {"abc", "", "abc"},
                                    });
}

TEST(CellOps, PunctuationGoesOnlyFromTheEnd) {
    // Only a trailing run is removed: "a,;:" becomes "a". A trailing space ends the run at once,
    // so "end. " stays. The case "a-" shows the hyphen is kept.
    expectRewrites(removePunctuationFromEndPart, {
                                                 {"Hello!!!", "Hello"},
                                                 {"a.b.", "a.b"},
                                                 {"...abc", "...abc"},
                                                 {"?!", ""},
                                                 {"end. ", "end. "},
                                                 {"a,;:", "a"},
                                                 {"", ""},
                                                 {"a-", "a-"},
                                                 {u(u"\u00e9."), u(u"\u00e9")},
                                             });
}

TEST(CellOps, ControlCharactersGoWhereverTheyStand) {
    // The cases show codes 0 to 31 go wherever they stand, while 127 and 128 stay.
    expectRewrites(removeControlCharacters, {
                                                {"a\tb", "ab"},
                                                {"\t\t", ""},
                                                {"\t", ""},  // a lone control character goes like any other
                                                {QString(QChar(0)) + "x" + QChar(31), "x"},
                                                {u(u"a\u007fb"), u(u"a\u007fb")},  // 127 is not among them
                                                {u(u"\u00e9\u00e8\r\n\U0001F600"), u(u"\u00e9\u00e8\U0001F600")},
                                                {u(u"\u00ff\u0080x"), u(u"\u00ff\u0080x")},
                                                {"", ""},
                                                {"plain", "plain"},
                                            });
}

TEST(CellOps, ReplaceIsExactLeftToRightAndAnEmptyFindChangesNothing) {
    struct Case {
        QString cell, find, replacement, result;
    };
    // Matches are found left to right and never overlap: "aaa" with "aa" to "xyz" gives "xyza". A
    // replacement is not searched again, so "ab" to "abab" gives "abab" and not a loop. An empty
    // find leaves even an empty cell untouched.
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},     {"aaaa", "aa", "b", "bb"},   {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},          {"", "", "x", ""},           {"Abc", "a", "x", "Abc"},
        {"abc", "abcd", "x", "abc"},      {"a\nb", "\n", " ", "a b"},  {"abc", "b", "", "ac"},
        {"ab", "ab", "abab", "abab"},     {"aaa", "aa", "xyz", "xyza"}, {u(u"\u00e9a\u00e9"), u(u"\u00e9"), "--", "--a--"},
        {"a-b", "-", u(u"\U0001F600"), u(u"a\U0001F600b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " / " + c.find.toStdString());
        eachForm(c.cell, [&](QAnyStringView cell) {
            // The growth is the result's length less the cell's, with zero as the floor. For
            // example, "aaa" to "xyza" grows by 1, while removing "b" from "abc" counts 0 rather
            // than -1.
            expectResult(replaceText(cell, c.find, c.replacement), c.cell, c.result);
            // What the growth check counts is what the rewrite adds.
            EXPECT_EQ(replaceGrowth(cell, c.find, c.replacement), std::max<qint64>(0, c.result.size() - c.cell.size()));
        });
    }
}

// The emoji's two UTF-16 units move together, so "a😀b" reverses to "b😀a" and no pair is split.
TEST(CellOps, ReverseKeepsSurrogatePairsWhole) {
    expectRewrites(reverseText, {
                                    {"abc", "cba"},
                                    {"", ""},
                                    {"x", "x"},
                                    {u(u"a\U0001F600b"), u(u"b\U0001F600a")},
                                    {u(u"\u00e9\u00ff"), u(u"\u00ff\u00e9")},
                                });
}

TEST(CellOps, FindTestsAreExactAndAnEmptyFindMatchesNothing) {
    struct Case {
        QString cell, find;
        bool contains, begins, only;
    };
    // An empty find answers false to all three tests, even on an empty cell. A euro sign find
    // cannot occur in a cell that fits Latin-1, and any difference in letter case fails every
    // test.
    const Case cases[] = {
        {"abc", "b", true, false, false},   {"abc", "ab", true, true, false},  {"abc", "abc", true, true, true},
        {"ab", "abc", false, false, false}, {"abc", "", false, false, false}, {"", "", false, false, false},
        {"Abc", "ab", false, false, false}, {"a\nb", "a\n", true, true, false}, {"a b", "a\n", false, false, false},
        {"", "a", false, false, false},
        {u(u"caf\u00e9"), u(u"\u00e9"), true, false, false},
        {"abc", u(u"\u20ac"), false, false, false},
        {QString(300, 'x') + "y", QString(299, 'x') + "y", true, false, false},  // longer than the short path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " / " + c.find.toStdString());
        eachForm(c.cell, [&](QAnyStringView cell) {
            // All three tests run on each form of the cell, so the Latin-1 and UTF-16 forms must
            // agree on each case.
            EXPECT_EQ(containsText(cell, c.find), c.contains);
            EXPECT_EQ(beginsWithText(cell, c.find), c.begins);
            EXPECT_EQ(isText(cell, c.find), c.only);
        });
    }
}
