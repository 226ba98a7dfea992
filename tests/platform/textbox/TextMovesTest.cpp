// Where the cursor keys go within a line: whole characters, words, and the line's direction.
#include "platform/textbox/TextMoves.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(TextMoves, CharactersAreWholeClustersAndBackspaceTakesOneCodePoint) {
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString line = u'a' + smile + QStringLiteral("e\u0301") + family + u'z';
    // a | smile(2) | e + accent(2) | family (8) | z
    EXPECT_EQ(nextCharacter(line, 0), 1);
    EXPECT_EQ(nextCharacter(line, 1), 3);
    EXPECT_EQ(nextCharacter(line, 3), 5);
    EXPECT_EQ(nextCharacter(line, 5), 5 + family.size());
    EXPECT_EQ(nextCharacter(line, line.size()), line.size());
    EXPECT_EQ(previousCharacter(line, 5 + family.size()), 5);
    EXPECT_EQ(previousCharacter(line, 5), 3);
    EXPECT_EQ(previousCharacter(line, 3), 1);
    EXPECT_EQ(previousCharacter(line, 0), 0);
    EXPECT_EQ(previousCodePoint(line, 5), 4);
    EXPECT_EQ(previousCodePoint(line, 3), 1);
    EXPECT_EQ(previousCodePoint(line, 1), 0);
}

TEST(TextMoves, WordsAreRunsBetweenBlanksAndSeparators) {
    struct Case {
        const char* line;
        qsizetype from;
        qsizetype next;
        qsizetype previous;
    };
    const Case cases[] = {
        {"alpha beta", 0, 6, 0},
        {"alpha beta", 3, 6, 0},
        {"alpha beta", 6, 10, 0},
        {"alpha beta", 10, 10, 6},
        {"alpha   beta", 5, 8, 0},
        {"a.b", 0, 1, 0},
        {"a.b", 1, 2, 0},
        {"a..b", 1, 3, 0},
        {"a..b", 4, 4, 3},
        {"a..b", 3, 4, 1},
        {"x(y) z", 4, 5, 3},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(nextWordStart(line, c.from), c.next) << c.line << " from " << c.from;
        EXPECT_EQ(previousWordStart(line, c.from), c.previous) << c.line << " from " << c.from;
    }
    // A word of any length is one word.
    const QString longWord(5000, u'x');
    EXPECT_EQ(nextWordStart(longWord, 0), 5000);
    EXPECT_EQ(previousWordStart(longWord, 5000), 0);
    EXPECT_EQ(previousWordStart(longWord, 0), 0);
}

TEST(TextMoves, ADoubleClickSelectsTheRunItHits) {
    const QString line = QStringLiteral("one  two.three");
    EXPECT_EQ(wordAround(line, 1), std::make_pair(qsizetype(0), qsizetype(3)));
    EXPECT_EQ(wordAround(line, 3), std::make_pair(qsizetype(3), qsizetype(5)));
    EXPECT_EQ(wordAround(line, 8), std::make_pair(qsizetype(8), qsizetype(9)));
    EXPECT_EQ(wordAround(line, 14), std::make_pair(qsizetype(9), qsizetype(14)));
    EXPECT_EQ(wordAround(QString(), 0), std::make_pair(qsizetype(0), qsizetype(0)));
}

TEST(TextMoves, ALineRunsTheWayOfItsFirstStrongCharacter) {
    struct Case {
        QString line;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {QStringLiteral("abc \u05d0"), Qt::LeftToRight},
        {QStringLiteral("123 \u05d0 abc"), Qt::RightToLeft},
        {QStringLiteral("\u0627"), Qt::RightToLeft},
        {QStringLiteral("123 ..."), Qt::LayoutDirectionAuto},
        {QString(), Qt::LayoutDirectionAuto},
        // An isolated run does not count.
        {QStringLiteral("\u2067\u05d0\u2069 abc"), Qt::LeftToRight},
        {u'a' + QString(2047, u'x') + QString(2049, QChar(0x05d0)), Qt::LeftToRight},
    };
    for (const Case& c : cases) EXPECT_EQ(firstStrongDirection(c.line), c.direction) << c.line.toStdString();
}

} // namespace
