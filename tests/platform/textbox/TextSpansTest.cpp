// The spans assistive technology reads a line by: words and sentences, found near the offset
// asked about, also in a line of a million characters.
#include "platform/textbox/TextSpans.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace platform;
using Span = std::pair<qsizetype, qsizetype>;
using FindSpan = Span (*)(QStringView, qsizetype);

// The spans of a line, one after the other: each must begin where the one before ended, and
// every character of a span must give that span.
std::vector<Span> tiles(const QString& line, FindSpan find) {
    std::vector<Span> spans;
    qsizetype pos = 0;
    while (pos < line.size()) {
        const Span span = find(line, pos);
        EXPECT_EQ(span.first, pos) << "a gap or an overlap before " << pos;
        EXPECT_GT(span.second, pos);
        if (span.second <= pos) break;
        for (qsizetype i = span.first + 1; i < span.second; ++i) {
            const Span again = find(line, i);
            if (again != span) {
                ADD_FAILURE() << "at " << i << ": " << again.first << ".." << again.second << " in " << span.first
                              << ".." << span.second;
                return spans;
            }
        }
        spans.push_back(span);
        pos = span.second;
    }
    return spans;
}

std::vector<QString> texts(const QString& line, const std::vector<Span>& spans) {
    std::vector<QString> out;
    for (const Span& s : spans) out.push_back(line.mid(s.first, s.second - s.first));
    return out;
}

TEST(TextSpans, AWordRunsFromOneWordStartOfTheCursorKeysToTheNext) {
    struct Case {
        const char* line;
        std::vector<QString> words;
    };
    const Case cases[] = {
        {"one two", {"one ", "two"}},
        {"  lead", {"  ", "lead"}},
        {"end.  Next", {"end", ".  ", "Next"}},
        {"a(b) c", {"a", "(", "b", ") ", "c"}},
        {"tab\there", {"tab\t", "here"}},
        {"x", {"x"}},
        {"trailing   ", {"trailing   "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(texts(line, tiles(line, wordSpanAt)), c.words);
    }
    // Pairs and clusters belong to their word.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString line = QStringLiteral("caf\u0065\u0301 ") + smile + smile;
    EXPECT_EQ(texts(line, tiles(line, wordSpanAt)), (std::vector<QString>{QStringLiteral("cafe\u0301 "), smile + smile}));
}

TEST(TextSpans, ASentenceRunsToTheNextOneWithTheBlanksAfterIt) {
    const QString line = QStringLiteral("One two. Three? Yes! last");
    EXPECT_EQ(texts(line, tiles(line, sentenceSpanAt)),
              (std::vector<QString>{QStringLiteral("One two. "), QStringLiteral("Three? "), QStringLiteral("Yes! "),
                                    QStringLiteral("last")}));
}

// What a span from start to end is read as: whole when it is at most the reach, else in pieces
// cut at multiples of the reach.
std::vector<Span> pieces(qsizetype start, qsizetype end) {
    const qsizetype r = kSpanReach;
    if (end - start <= r) return {{start, end}};
    std::vector<Span> out;
    for (qsizetype piece = start; piece < end; piece = (piece / r + 1) * r)
        out.push_back({piece, std::min(end, (piece / r + 1) * r)});
    return out;
}

// The spans of a line from a start on.
std::vector<Span> from(const std::vector<Span>& spans, qsizetype start) {
    std::vector<Span> out;
    for (const Span& s : spans)
        if (s.first >= start) out.push_back(s);
    return out;
}

// A span of at most the reach is found whole wherever the offset lies in it, however far its
// edges are; a longer one comes in pieces cut at multiples of the reach.
TEST(TextSpans, SpansUpToTheReachAreWholeAndLongerOnesComeInPieces) {
    const qsizetype r = kSpanReach;
    struct Case {
        const char* name;
        qsizetype before;  // characters of the sentence before the long word, but its ". "
        qsizetype length;  // of the long word
    };
    const Case cases[] = {
        {"a word one short of the reach with its blank", 10, r - 2},
        {"a word of the reach with its blank", 10, r - 1},
        {"a word one past the reach", 10, r},
        {"a word far past the reach", 10, 3 * r + 5},
        {"a word starting on a multiple of the reach", r - 2, r + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sentence, then the long word with its blank, then a short last word.
        const QString line = QString(c.before, u'a') + QStringLiteral(". ") + QString(c.length, u'W') +
                             QStringLiteral(" b");
        const qsizetype start = c.before + 2;
        std::vector<Span> words = pieces(start, start + c.length + 1);
        words.push_back({line.size() - 1, line.size()});
        EXPECT_EQ(from(tiles(line, wordSpanAt), start), words);
        EXPECT_EQ(from(tiles(line, sentenceSpanAt), start), pieces(start, line.size()));
        EXPECT_EQ(tiles(line, sentenceSpanAt).front(), Span(0, start));
    }
}

// A line of a million characters answers near the offset: a word without end comes in pieces of
// the reach, and a short word far into the line is found whole.
TEST(TextSpans, AMillionCharactersAnswerNearTheOffset) {
    const qsizetype r = kSpanReach;
    const QString xs(1'000'000, u'x');
    const qsizetype at = 500'000;
    const Span piece{at / r * r, at / r * r + r};
    EXPECT_EQ(wordSpanAt(xs, at), piece);
    EXPECT_EQ(sentenceSpanAt(xs, at), piece);
    EXPECT_EQ(wordSpanAt(xs, xs.size() - 1), Span(xs.size() / r * r, xs.size()));
    EXPECT_EQ(wordSpanAt(xs, 0), Span(0, r));

    QString words;
    for (int i = 0; i < 200'000; ++i) words += QStringLiteral("word ");
    EXPECT_EQ(wordSpanAt(words, at + 2), Span(at, at + 5));
    EXPECT_EQ(sentenceSpanAt(words, at + 2), piece);
}

// A piece never ends between the halves of a surrogate pair.
TEST(TextSpans, APieceKeepsASurrogatePairWhole) {
    const qsizetype r = kSpanReach;
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // The pair's halves at r - 1 and r: the piece boundary moves past the low half.
    const QString line = QString(r - 1, u'x') + smile + QString(2 * r, u'x');
    EXPECT_EQ(wordSpanAt(line, r - 1), Span(0, r + 1));
    EXPECT_EQ(wordSpanAt(line, r), Span(0, r + 1));
    EXPECT_EQ(wordSpanAt(line, r + 1), Span(r + 1, 2 * r));
    tiles(line, wordSpanAt);
}

} // namespace
