// The cell operations of the Remove, Replace and Find tasks, as plain functions.
#include "tasks/find/FindOps.h"
#include "tasks/remove/RemoveOps.h"

#include <gtest/gtest.h>

namespace {

using namespace tasks::remove;
using namespace tasks::find;

QString u(const char16_t* s) { return QString::fromUtf16(s); }

struct TrimCase {
    QString cell, leading, trailing, both;
};

struct TextCase {
    QString cell, text, result;
};

void expectRewrites(QString (*op)(const QString&, const QString&), const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(op(c.cell, c.text), c.result) << "cell \"" << c.cell.toStdString() << "\" text \""
                                                << c.text.toStdString() << '"';
}

} // namespace

TEST(CellOps, TrimsRemoveUnicodeWhiteSpaceAtTheirEndsOnly) {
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
        EXPECT_EQ(trimLeading(c.cell), c.leading);
        EXPECT_EQ(trimTrailing(c.cell), c.trailing);
        EXPECT_EQ(trimBoth(c.cell), c.both);
        EXPECT_EQ(trimBoth(trimBoth(c.cell)), trimBoth(c.cell));
    }
}

TEST(CellOps, RemoveTextEverywhereAtTheStartAndAtTheEnd) {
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
    expectRewrites(removeTextFromStart, {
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
    expectRewrites(removeTextFromEnd, {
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
    expectRewrites(removeTextBefore, {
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
    expectRewrites(removeTextAfter, {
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
    const std::pair<QString, QString> cases[] = {
        {"Hello!!!", "Hello"}, {"a.b.", "a.b"}, {"...abc", "...abc"}, {"?!", ""}, {"end. ", "end. "},
        {"a,;:", "a"},         {"", ""},        {"a-", "a-"},          {u(u"\u00e9."), u(u"\u00e9")},
    };
    for (const auto& [cell, result] : cases) EXPECT_EQ(removePunctuationFromEnd(cell), result) << cell.toStdString();
}

TEST(CellOps, ControlCharactersGoWhereverTheyStand) {
    const std::pair<QString, QString> cases[] = {
        {"a\tb", "ab"},
        {"\t\t", ""},
        {"\t", ""},  // a lone control character goes like any other
        {QString(QChar(0)) + "x" + QChar(31), "x"},
        {u(u"a\u007fb"), u(u"a\u007fb")},  // 127 is not among them
        {u(u"\u00e9\u00e8\r\n\U0001F600"), u(u"\u00e9\u00e8\U0001F600")},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto& [cell, result] : cases) EXPECT_EQ(removeControlCharacters(cell), result) << cell.toStdString();
}

TEST(CellOps, ReplaceIsExactLeftToRightAndAnEmptyFindChangesNothing) {
    struct Case {
        QString cell, find, replacement, result;
    };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},     {"aaaa", "aa", "b", "bb"},   {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},          {"", "", "x", ""},           {"Abc", "a", "x", "Abc"},
        {"abc", "abcd", "x", "abc"},      {"a\nb", "\n", " ", "a b"},  {"abc", "b", "", "ac"},
        {"ab", "ab", "abab", "abab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceText(c.cell, c.find, c.replacement), c.result)
            << c.cell.toStdString() << " / " << c.find.toStdString();
}

TEST(CellOps, FindTestsAreExactAndAnEmptyFindMatchesNothing) {
    struct Case {
        QString cell, find;
        bool contains, begins, only;
    };
    const Case cases[] = {
        {"abc", "b", true, false, false},   {"abc", "ab", true, true, false},  {"abc", "abc", true, true, true},
        {"ab", "abc", false, false, false}, {"abc", "", false, false, false}, {"", "", false, false, false},
        {"Abc", "ab", false, false, false}, {"a\nb", "a\n", true, true, false}, {"a b", "a\n", false, false, false},
        {"", "a", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " / " + c.find.toStdString());
        EXPECT_EQ(containsText(c.cell, c.find), c.contains);
        EXPECT_EQ(beginsWithText(c.cell, c.find), c.begins);
        EXPECT_EQ(isText(c.cell, c.find), c.only);
    }
}
