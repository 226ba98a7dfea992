// Where the text box draws: for every position, the row and place of its cursor, and for every
// row in view, its pixels, compared with Qt's own layout of each whole line in the box's font,
// width, wrap, direction and alignment; and that the scroll bar rests once the text is laid out.
#include "platform/textbox/TextArea.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::TextArea;

// What Qt's own text boxes leave between the frame and the text.
constexpr int kMargin = 4;

QFont boxFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// Latin, Greek and Cyrillic alone are drawn without shaping (no kerning); all else is shaped.
QFont referenceFont(bool unshaped) {
    QFont font = boxFont();
    if (unshaped) font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A line runs the way of its first strong letter; one without any runs left to right.
Qt::LayoutDirection directionOf(const QString& line) {
    for (const char32_t c : line.toUcs4()) {
        const QChar::Direction d = QChar::direction(c);
        if (d == QChar::DirL) return Qt::LeftToRight;
        if (d == QChar::DirR || d == QChar::DirAL) return Qt::RightToLeft;
    }
    return Qt::LeftToRight;
}

// A row's height in Qt's text boxes: the line's, leading included, rounded up.
int rowHeight() {
    QTextLayout probe(QStringLiteral("x"), boxFont());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1000);
    probe.endLayout();
    return int(line.height());
}

// Qt's layout of a text, each line (paragraph) laid out whole, its rows counted from the top.
class WholeLayout {
public:
    WholeLayout(const QString& text, bool unshaped, qreal width) {
        int rows = 0;
        int start = 0;
        for (const QString& line : text.split(u'\n')) {
            auto layout = std::make_unique<QTextLayout>(line, referenceFont(unshaped));
            QTextOption option(Qt::AlignLeft);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            option.setTextDirection(directionOf(line));
            option.setTabStopDistance(80);
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) l.setLineWidth(width);
            layout->endLayout();
            paragraphs_.push_back({std::move(layout), start, rows});
            rows += paragraphs_.back().layout->lineCount();
            start += int(line.size()) + 1;
        }
        rows_ = rows;
    }

    int rows() const { return rows_; }
    // The row a position's cursor stands on, and its x there.
    std::pair<int, qreal> place(int position) const {
        const Paragraph& p = paragraphOf(position);
        const QTextLine line = p.layout->lineForTextPosition(position - p.start);
        return {p.firstRow + line.lineNumber(), line.cursorToX(position - p.start)};
    }
    // Draws a row as the box's row `shown` (counted from the top of the view) would stand.
    void drawRow(QPainter& painter, int row, int shown, int height, qreal ascent) const {
        for (const Paragraph& p : paragraphs_) {
            if (row < p.firstRow || row >= p.firstRow + p.layout->lineCount()) continue;
            const QTextLine line = p.layout->lineAt(row - p.firstRow);
            line.draw(&painter, QPointF(kMargin, kMargin + shown * height + ascent - line.ascent() - line.y()));
        }
    }

private:
    struct Paragraph {
        std::unique_ptr<QTextLayout> layout;
        int start;
        int firstRow;
    };
    const Paragraph& paragraphOf(int position) const {
        for (size_t i = paragraphs_.size(); i-- > 0;)
            if (paragraphs_[i].start <= position) return paragraphs_[i];
        return paragraphs_.front();
    }
    std::vector<Paragraph> paragraphs_;
    int rows_ = 0;
};

struct Case {
    const char* name;
    QString text;
    bool unshaped;
};

QString times(const QString& s, int n) { return s.repeated(n); }

std::vector<Case> cases() {
    QString tabEvery7;
    for (int i = 0; tabEvery7.size() < 3000; ++i) tabEvery7 += QStringLiteral("abcdef").left(1 + i % 6).leftJustified(6, u'x') + u'\t';
    tabEvery7.truncate(3000);
    return {
        {"tabs", QStringLiteral("a\tbb\tccc\tdddd\te"), true},
        {"tab-delimited rows", QStringLiteral("id\tname\tcity\n1\tAlice\tParis\n2\tBob\tRome"), true},
        {"Latin with long words",
         times(QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis and supercalifragilisticexpialidocious "), 4), true},
        {"Greek", times(QStringLiteral("\u0397 \u03b3\u03c1\u03ae\u03b3\u03bf\u03c1\u03b7 \u03ba\u03b1\u03c6\u03ad "
                                       "\u03b1\u03bb\u03b5\u03c0\u03bf\u03cd \u03c0\u03b7\u03b4\u03ac\u03b5\u03b9. "), 5), true},
        {"Cyrillic", times(QStringLiteral("\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 "
                                          "\u044d\u0442\u0438\u0445 \u043c\u044f\u0433\u043a\u0438\u0445 "
                                          "\u0431\u0443\u043b\u043e\u043a. "), 5), true},
        {"Hebrew", times(QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d6\u05d4\u05d5 "
                                        "\u05d8\u05e7\u05e1\u05d8 \u05d1\u05e2\u05d1\u05e8\u05d9\u05ea. "), 5), false},
        {"Arabic", times(QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                                        "\u0647\u0630\u0627 \u0646\u0635 \u0639\u0631\u0628\u064a. "), 5), false},
        {"Arabic words longer than a row",
         times(QStringLiteral("\u0628\u0627\u0644\u0639\u0627\u0644\u0645\u0647\u0630\u0627").repeated(12) + u' ', 4), false},
        {"Arabic with vowel marks",
         times(QStringLiteral("\u0628\u0650\u0633\u0652\u0645\u0650 \u0627\u0644\u0644\u0651\u064e\u0647\u0650 "
                              "\u0627\u0644\u0631\u0651\u064e\u062d\u0652\u0645\u064e\u0670\u0646\u0650 "), 5), false},
        {"mixed, left to right",
         times(QStringLiteral("The word \u05e9\u05dc\u05d5\u05dd means peace, \u0645\u0631\u062d\u0628\u0627 "
                              "hello (12 \u0663\u0664). "), 4), false},
        {"mixed, right to left",
         times(QStringLiteral("\u05e9\u05dc\u05d5\u05dd world 42, \u05e2\u05d5\u05dc\u05dd (test) ok. "), 5), false},
        {"ideographs", times(QStringLiteral("\u6f22\u5b57\u30c6\u30ad\u30b9\u30c8\u306e\u6298\u308a\u8fd4\u3057\u3002"), 8), false},
        {"emoji", times(QString::fromUcs4(U"\U0001F600 \U0001F44D\U0001F3FF \U0001F468\u200D\U0001F469\u200D\U0001F467 "
                                           U"\U0001F1EB\U0001F1F7 1\uFE0F\u20E3 x"), 6), false},
        {"combining marks", times(QStringLiteral("e\u0301a\u0308o\u0302 \u0415\u0308\u0436 n\u0303n\u0303 "), 8), false},
        {"a tab every 7 characters", tabEvery7, true},
    };
}

// Widths of the box, the task dialogs' among them.
const int kWidths[] = {150, 246, 420};

// The box with a text, laid out wholly: its scroll bar counts the rows of Qt's layout.
class LaidOutBox {
public:
    LaidOutBox(const Case& c, int width) : case_(c) {
        box_.setFont(boxFont());
        box_.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box_.resize(width, 58);
        box_.show();
        box_.setText(c.text);
        laidOut_ = QTest::qWaitFor([&] { return settled(); });
    }
    bool laidOut() const { return laidOut_; }
    TextArea& box() { return box_; }
    const WholeLayout& whole() const { return *whole_; }
    int visibleRows() const { return (box_.viewport()->height() - kMargin) / rowHeight(); }
    // Rows, scroll bar and width agree with Qt's layout at the box's width.
    bool settled() {
        const qreal width = box_.viewport()->width() - 2 * kMargin;
        if (!whole_ || width != width_) whole_ = std::make_unique<WholeLayout>(case_.text, case_.unshaped, width_ = width);
        const QScrollBar* bar = box_.verticalScrollBar();
        const int most = std::max(0, whole_->rows() - bar->pageStep());
        return bar->maximum() == most && bar->isVisibleTo(&box_) == (most > 0);
    }

private:
    const Case& case_;
    TextArea box_;
    std::unique_ptr<WholeLayout> whole_;
    qreal width_ = -1;
    bool laidOut_ = false;
};

// Positions to check: every one, but in long lines those of the first and last rows and a sample.
std::vector<int> positionsOf(const QString& text) {
    std::vector<int> out;
    for (int i = 0; i <= text.size(); ++i)
        if (text.size() < 600 || i < 300 || i > text.size() - 300 || i % 7 == 3) out.push_back(i);
    return out;
}

// Runs `check` on a box laid out with each case's text at each width.
void forEachBox(const std::vector<Case>& all, const std::function<void(const Case&, LaidOutBox&)>& check) {
    for (const Case& c : all) {
        for (const int width : kWidths) {
            SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.text.size()) + " characters) at " +
                         std::to_string(width));
            LaidOutBox laid(c, width);
            EXPECT_TRUE(laid.laidOut());
            if (laid.laidOut()) check(c, laid);
        }
    }
}

TEST(TextAreaDrawing, EveryCursorStandsWhereQtsLayoutOfTheWholeLinePutsIt) {
    const int height = rowHeight();
    forEachBox(cases(), [&](const Case& c, LaidOutBox& laid) {
        TextArea& box = laid.box();
        int wrong = 0;
        for (int position : positionsOf(c.text)) {
            // A place inside a character is none: the cursor goes to the character's start.
            box.setCursorPosition(position);
            position = box.cursorPosition();
            const QRect r = box.cursorRect();
            const int row = box.verticalScrollBar()->value() + (r.top() - kMargin) / height;
            const auto [expectedRow, x] = laid.whole().place(position);
            if (row != expectedRow || std::abs(r.left() - kMargin - x) > 1) {
                ADD_FAILURE() << "position " << position << ": row " << row << " x " << r.left() - kMargin
                              << ", Qt's row " << expectedRow << " x " << x;
                if (++wrong == 5) break;
            }
        }
    });
}

// The first differing pixel's row of the view, or -1.
int firstDifferentRow(const QImage& a, const QImage& b, int height) {
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0)
            return (y - kMargin) / height;
    return -1;
}

TEST(TextAreaDrawing, EveryRowIsPaintedAsQtsLayoutOfTheWholeLineDrawsIt) {
    const int height = rowHeight();
    const qreal ascent = QFontMetricsF(boxFont()).ascent();
    forEachBox(cases(), [&](const Case&, LaidOutBox& laid) {
        TextArea& box = laid.box();
        QScrollBar* bar = box.verticalScrollBar();
        // No cursor is drawn in a box without the focus.
        box.clearFocus();
        for (const int top : {0, bar->maximum() / 2, bar->maximum()}) {
            bar->setValue(top);
            const QImage shown = box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage expected(shown.size(), QImage::Format_RGB32);
            expected.fill(box.palette().color(QPalette::Inactive, QPalette::Base));
            {
                QPainter painter(&expected);
                painter.setPen(box.palette().color(QPalette::Inactive, QPalette::Text));
                for (int row = 0; row * height < shown.height(); ++row)
                    laid.whole().drawRow(painter, top + row, row, height, ascent);
            }
            EXPECT_EQ(firstDifferentRow(shown, expected, height), -1) << "scrolled to row " << top;
        }
    });
}

// Laid out, the box changes its scroll bar no more: no range, value or visibility flickers, for
// every text of the table and, cut to every length around a view's worth, at every width.
TEST(TextAreaDrawing, TheScrollBarRestsOnceTheTextIsLaidOut) {
    std::vector<Case> all = cases();
    for (const Case& c : cases())
        for (int length = 8; length < std::min<int>(int(c.text.size()), 160); length += 4)
            if (!c.text[length].isLowSurrogate()) all.push_back({c.name, c.text.left(length), c.unshaped});
    forEachBox(all, [&](const Case&, LaidOutBox& laid) {
        QScrollBar* bar = laid.box().verticalScrollBar();
        int changes = 0;
        QObject::connect(bar, &QScrollBar::rangeChanged, [&] { ++changes; });
        QObject::connect(bar, &QScrollBar::valueChanged, [&] { ++changes; });
        const bool visible = bar->isVisibleTo(&laid.box());
        const int viewportWidth = laid.box().viewport()->width();
        for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(bar->isVisibleTo(&laid.box()), visible);
        EXPECT_EQ(laid.box().viewport()->width(), viewportWidth);
    });
}

// The reference is what Qt's own box shows: a plain text box of the same size and font puts
// every cursor of shaped text where the box does, to the pixel.
TEST(TextAreaDrawing, TheBoxPutsTheCursorWhereQtsOwnTextBoxDoes) {
    for (const Case& c : cases()) {
        if (c.unshaped) continue;
        SCOPED_TRACE(c.name);
        TextArea box;
        QPlainTextEdit edit;
        for (QAbstractScrollArea* a : {static_cast<QAbstractScrollArea*>(&box), static_cast<QAbstractScrollArea*>(&edit)}) {
            a->setFont(boxFont());
            a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            a->resize(246, 600);
            a->show();
        }
        edit.setTabStopDistance(80);
        edit.setPlainText(c.text);
        box.setText(c.text);
        ASSERT_EQ(edit.verticalScrollBar()->maximum(), 0);
        int wrong = 0;
        for (int position = 0; position <= c.text.size(); ++position) {
            box.setCursorPosition(position);
            if (box.cursorPosition() != position) continue;
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(position);
            edit.setTextCursor(cursor);
            const QRect expected = edit.cursorRect();
            const QRect r = box.cursorRect();
            if (r.top() != expected.top() || r.height() != expected.height() || std::abs(r.left() - expected.left()) > 1) {
                ADD_FAILURE() << "position " << position << ": " << r.left() << "," << r.top() << " height " << r.height()
                              << "; Qt's box " << expected.left() << "," << expected.top() << " height " << expected.height();
                if (++wrong == 5) break;
            }
        }
    }
}

} // namespace
