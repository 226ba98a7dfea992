// Where the lines of a text box wrap: laid out a chunk at a time and again after edits, they
// break where one layout of the whole line breaks them.
#include "platform/textbox/SimpleLineBreaks.h"
#include "platform/textbox/WrappedLines.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::WrappedLines;

class Paragraphs : public WrappedLines::Source {
public:
    int paragraphCount() const override { return int(lines.size()); }
    int paragraphLength(int p) const override { return int(lines[p].size()); }
    QString paragraphText(int p, int from, int length) const override { return lines[p].mid(from, length); }
    Qt::LayoutDirection paragraphDirection(int) const override { return Qt::LeftToRight; }
    QStringList lines;
};

constexpr qreal kWidth = 230;

// The font the lines are laid out in: no shaping where none is needed.
QFont layoutFont() {
    QFont font;
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The line starts of one layout of the whole line by Qt.
std::vector<int> wholeLayoutStarts(const QString& line, const QFont& font = layoutFont()) {
    QTextLayout layout(line, font);
    QTextOption o(Qt::AlignLeft);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    o.setTextDirection(Qt::LeftToRight);
    o.setTabStopDistance(80);
    layout.setTextOption(o);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(kWidth);
        starts.push_back(l.textStart());
    }
    layout.endLayout();
    return starts;
}

std::vector<int> starts(WrappedLines& lines, int p) {
    std::vector<int> out;
    const int count = lines.exactLineCount(p);
    for (int i = 0; i < count; ++i) out.push_back(lines.lineStart(p, i));
    return out;
}

QString repeated(const QString& s, int times) { return s.repeated(times); }

TEST(WrappedLines, ChunksBreakWhereOneLayoutOfTheWholeLineDoes) {
    struct Case {
        const char* name;
        QString line;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"one word", QStringLiteral("word")},
        {"words", repeated(QStringLiteral("alpha beta gamma "), 2000)},
        {"no blank at all", QString(9000, u'x')},
        {"long words between blanks", repeated(QString(300, u'y') + u' ', 30)},
        {"tabs", repeated(QStringLiteral("a\tbb\tccc\t"), 800)},
        {"line separators", repeated(QStringLiteral("ab\u2028"), 1500)},
        {"right to left words", repeated(QStringLiteral("\u05d0\u05d1\u05d2 \u05d3\u05d4 "), 900)},
        {"ideographs", QString(5000, QChar(0x6f22))},
        {"hyphens and punctuation", repeated(QStringLiteral("well-known (a.b,c;d) 1-2 3/4 x--y "), 200)},
        {"kerned pairs", repeated(QStringLiteral("AVAWATAY To Yo "), 300)},
        {"wide and narrow", repeated(QStringLiteral("iiiiiiWWWWWWlllMMM"), 300)},
        {"Greek and Cyrillic", repeated(QStringLiteral("αβγ жзий "), 600)},
        {"surrogate pairs", repeated(QString::fromUcs4(U"\U0001F600"), 3000)},
        {"Arabic", repeated(QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "), 500)},
        {"tab-delimited rows", repeated(QStringLiteral("1\tAlice\tParis\t"), 600)},
        {"combining marks", repeated(QStringLiteral("e\u0301"), 3000)},
        // No line ends within a chunk: it grows until one does, or the line ends.
        {"one cluster of 600 marks", u'a' + QString(600, QChar(0x0301))},
        {"one cluster of 1,000 marks", u'a' + QString(1000, QChar(0x0301))},
        {"zero-width spaces", QString(400, QChar(0x200b))},
        {"letters with many marks", repeated(u'a' + QString(38, QChar(0x0308)) + u'b' + QString(37, QChar(0x0301)), 60)},
    };
    Paragraphs source;
    WrappedLines lines(source);
    lines.setWidth(kWidth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.lines = {c.line};
        lines.reset();
        EXPECT_EQ(starts(lines, 0), wholeLayoutStarts(c.line, lines.fontOf(0)));
        EXPECT_EQ(lines.totalLines(), lines.exactLineCount(0));
    }
}

// Simple text is broken by adding up advances. Measured by Qt's own layout, each line fits the
// width and is full: its words and the next one would not fit.
TEST(WrappedLines, SimpleTextLinesFitAndAreFull) {
    const QString alphabet = QStringLiteral("aaaaeeiilmMWW..,,--//(())    1234\u00e9\u00c6\u03a9\u0416!?%'\"");
    Paragraphs source;
    WrappedLines lines(source);
    const auto naturalWidth = [](const QString& text) {
        QTextLayout layout(text, layoutFont());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(int(text.size()));
        layout.endLayout();
        return line.naturalTextWidth();
    };
    for (quint32 seed : {21u, 22u, 23u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        QString text;
        for (int i = 0; i < 6000; ++i) text += alphabet[random.bounded(int(alphabet.size()))];
        ASSERT_TRUE(platform::SimpleLineBreaks::isSimple(text));
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        for (const qreal width : {60.0, 230.0, 700.0}) {
            SCOPED_TRACE(width);
            source.lines = {text};
            lines.setWidth(width);
            lines.reset();
            const std::vector<int> found = starts(lines, 0);
            for (size_t i = 0; i + 1 < found.size(); ++i) {
                const int from = found[i];
                const int to = found[i + 1];
                const QString row = text.mid(from, to - from);
                // Within the width, blanks at the end aside; a single character always fits.
                QString ink = row;
                while (ink.endsWith(u' ')) ink.chop(1);
                if (ink.size() > 1) {
                    EXPECT_LE(naturalWidth(ink), width) << "row " << i << " [" << row.toStdString() << "]";
                }
                // The next word, or at least its first character, would not have fitted.
                breaks.setPosition(to);
                const int next = int(breaks.toNextBoundary());
                const int wordEnd = naturalWidth(row + text.mid(to, next - to)) > width ? next : to + 1;
                EXPECT_GT(naturalWidth(row + text.mid(to, wordEnd - to)) + 2, width) << "row " << i;
            }
        }
    }
}

// After any run of edits, each laid out only as far as a view asks, the lines are those of a
// fresh layout of the text as it now is.
TEST(WrappedLines, AfterEditsTheLinesAreThoseOfAFreshLayout) {
    const QString alphabet = QStringLiteral("aaaaabbbbxxxxxxx    -\t\u2028");
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        Paragraphs source;
        QString text;
        for (int i = 0; i < 6000; ++i) text += alphabet[random.bounded(int(alphabet.size()))];
        source.lines = {QStringLiteral("before"), text, QStringLiteral("after")};
        WrappedLines lines(source);
        lines.setWidth(kWidth);
        for (int step = 0; step < 150; ++step) {
            QString& line = source.lines[1];
            const int at = random.bounded(int(line.size()) + 1);
            const int removed = random.bounded(3) == 0 ? std::min(random.bounded(40), int(line.size()) - at) : 0;
            QString added;
            for (int n = random.bounded(removed ? 3 : 30); n > 0; --n) added += alphabet[random.bounded(int(alphabet.size()))];
            line.replace(at, removed, added);
            lines.editParagraph(1, at, removed, int(added.size()));
            // What a view near the edit asks, and sometimes more.
            lines.lineOf(1, std::min(at + int(added.size()), int(line.size())));
            if (random.bounded(4) == 0) lines.lineOf(1, random.bounded(int(line.size()) + 1));
            if (random.bounded(10) == 0) {
                Paragraphs fresh;
                fresh.lines = source.lines;
                WrappedLines again(fresh);
                again.setWidth(kWidth);
                ASSERT_EQ(starts(lines, 1), starts(again, 1)) << "step " << step;
            }
        }
        EXPECT_EQ(starts(lines, 1), wholeLayoutStarts(source.lines[1]));
    }
}

TEST(WrappedLines, CountsAreEstimatedUntilLaidOutAndExactAfter) {
    Paragraphs source;
    source.lines = {QString(20'000, u'x'), QStringLiteral("short"), QString(), repeated(QStringLiteral("word "), 4000)};
    WrappedLines lines(source);
    lines.setWidth(kWidth);
    EXPECT_FALSE(lines.isComplete(0));
    // A line far down the first paragraph is reached without laying out the rest.
    EXPECT_GT(lines.lineStart(0, 10), 0);
    EXPECT_FALSE(lines.isComplete(0));
    EXPECT_FALSE(lines.isComplete(3));
    while (lines.work(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
    int total = 0;
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(lines.isComplete(p)) << p;
        EXPECT_EQ(lines.linesBefore(p), total) << p;
        total += lines.lineCount(p);
    }
    EXPECT_EQ(lines.totalLines(), total);
    EXPECT_EQ(lines.lineCount(1), 1);
    EXPECT_EQ(lines.lineCount(2), 1);
    const int first = lines.lineCount(0);
    EXPECT_EQ(lines.lineAtNumber(first - 1), std::make_pair(0, first - 1));
    EXPECT_EQ(lines.lineAtNumber(first + 1), std::make_pair(2, 0));
    EXPECT_EQ(lines.lineAtNumber(total + 5), std::make_pair(3, lines.lineCount(3) - 1));
}

} // namespace
