// Where the cursor keys go within a line: whole characters, words, and the line's direction.
#include "platform/textbox/TextMoves.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Every place Right stops at from the line's start, and Left from its end, in order.
std::vector<qsizetype> stopsRight(const QString& line) {
    std::vector<qsizetype> stops{0};
    while (stops.back() < line.size()) stops.push_back(nextCharacter(line, stops.back()));
    return stops;
}

std::vector<qsizetype> stopsLeft(const QString& line) {
    std::vector<qsizetype> stops{line.size()};
    while (stops.back() > 0) stops.push_back(previousCharacter(line, stops.back()));
    std::reverse(stops.begin(), stops.end());
    return stops;
}

// Qt breaks lines that hold a Thai, Khmer or Devanagari letter after every UTF-16 unit of what
// follows it: surrogate pairs and emoji sequences stay whole all the same, and the letters' own
// clusters are Qt's.
TEST(TextMoves, NoCharacterIsSplitWhateverScriptIsBesideIt) {
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString thumb = QString::fromUcs4(U"\U0001F44D\U0001F3FF");
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString flags = QString::fromUcs4(U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA");
    const QString keycap = QStringLiteral("1\uFE0F\u20E3");
    const QString thai = QStringLiteral("\u0E01 ");
    const QString khmer = QStringLiteral("\u1780 ");
    const QString devanagari = QStringLiteral("\u0915 ");
    const QString marks = u'a' + QString(600, QChar(0x0301));
    // Forty people joined into one character, longer than a first look around a place reaches.
    QString joined = QString::fromUcs4(U"\U0001F468");
    for (int i = 1; i < 40; ++i) joined += QString::fromUcs4(U"\u200D\U0001F468");
    const qsizetype n = joined.size();
    struct Case {
        const char* name;
        QString line;
        std::vector<qsizetype> stops;
    };
    const Case cases[] = {
        {"a pair alone", u'a' + smile + u'x', {0, 1, 3, 4}},
        {"a pair after a Thai letter", thai + smile + u'x', {0, 1, 2, 4, 5}},
        {"a pair before one", smile + u' ' + thai, {0, 2, 3, 4, 5}},
        {"pairs after a Thai letter with nothing between", QStringLiteral("\u0E01") + smile + smile, {0, 1, 3, 5}},
        {"a skin tone after a Thai letter", thai + thumb, {0, 1, 2, 6}},
        {"a joined family after a Khmer letter", khmer + family, {0, 1, 2, 10}},
        {"two flags after a Devanagari letter", devanagari + flags, {0, 1, 2, 6, 10}},
        // Qt alone pairs the first flag's second half with the second's first here.
        {"two flags after an emoji", smile + flags + family, {0, 2, 6, 10, 18}},
        {"a keycap after a Thai letter", thai + keycap, {0, 1, 2, 5}},
        {"a keycap alone", keycap + u'x', {0, 3, 4}},
        {"a Thai cluster stays Qt's", QStringLiteral("\u0E01\u0E31\u0E49\u0E32x"), {0, 3, 4, 5}},
        {"a Devanagari conjunct stays Qt's", QStringLiteral("\u0915\u094D\u200D\u0937\u093F"), {0, 5}},
        {"a Khmer cluster stays Qt's", QStringLiteral("\u1780\u17D2\u1780\u17B6"), {0, 4}},
        {"zero-width characters beside a Thai letter", thai + QStringLiteral("a\u200B\u200C\u200D\u2060b"),
         {0, 1, 2, 3, 4, 6, 7, 8}},
        {"six hundred marks on one letter", marks + u'b', {0, 601, 602}},
        {"six hundred marks after a Thai letter", thai + marks, {0, 1, 2, 603}},
        {"a lone half of a pair", QStringLiteral("\xD83Dx"), {0, 1, 2}},
        {"a mark outside the first plane on a Thai letter", QStringLiteral("\u0E01") + QString::fromUcs4(U"\U0001D167"),
         {0, 1, 3}},
        {"a long joined sequence", u'a' + joined + u'b', {0, 1, 1 + n, 2 + n}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stopsRight(c.line), c.stops);
        EXPECT_EQ(stopsLeft(c.line), c.stops);
        // A place inside a character belongs to the character's start, or its end.
        for (size_t i = 0; i + 1 < c.stops.size(); ++i) {
            EXPECT_EQ(characterEnd(c.line, c.stops[i]), c.stops[i]);
            for (qsizetype pos = c.stops[i]; pos < c.stops[i + 1]; ++pos)
                EXPECT_EQ(characterStart(c.line, pos), c.stops[i]) << pos;
            for (qsizetype pos = c.stops[i] + 1; pos < c.stops[i + 1]; ++pos)
                EXPECT_EQ(characterEnd(c.line, pos), c.stops[i + 1]) << pos;
        }
        EXPECT_EQ(characterStart(c.line, c.line.size()), c.line.size());
        EXPECT_EQ(characterEnd(c.line, c.line.size()), c.line.size());
    }
}

// Word keys and a double click find runs by UTF-16 unit; their edges move out of a character
// that a run's edge cuts.
TEST(TextMoves, WordEdgesLieBetweenCharacters) {
    const QString thai = QStringLiteral("\u0E01 ");
    const QString keycap = QStringLiteral("#\uFE0F\u20E3");
    // A separator starts a keycap, whose marks count as word characters.
    const QString line = thai + keycap + QStringLiteral("z");
    EXPECT_EQ(nextWordStart(line, 2), 5);
    EXPECT_EQ(wordAround(line, 2), std::make_pair(qsizetype(2), qsizetype(5)));
    EXPECT_EQ(wordAround(line, 4), std::make_pair(qsizetype(2), qsizetype(6)));
    // A mark on a blank makes one character of them.
    const QString markedBlank = QStringLiteral("x \u0301y");
    EXPECT_EQ(previousWordStart(markedBlank, 4), 1);
    EXPECT_EQ(nextWordStart(markedBlank, 0), 3);
    EXPECT_EQ(wordAround(markedBlank, 3), std::make_pair(qsizetype(1), qsizetype(4)));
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
