// The text box driven at random by every editing route (keys, word keys, mouse selections,
// pastes, cuts, drops, input methods, undo and redo) over lines up to 100,000 characters long,
// its text compared after every step with a plain string edited by rules of the test's own.
#include "platform/textbox/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// The box; a drop while its own selection is dragged moves that selection.
class Box : public platform::TextArea {
public:
    // Set only around the drop in the selection-drag step, so every other drop the test sends is
    // answered as not moving anything.
    bool draggingOwnSelection = false;

protected:
    // The box asks this during a drop; the answer is the flag, so the test decides per drop
    // whether it is a move.
    bool dropMovesSelection(const QDropEvent*) const override { return draggingOwnSelection; }
};

// What the text should be, by rules written apart from the box's.
namespace expect {

// Pairs go first so that "\r\n" becomes one line end: "a\r\nb" gives "a\nb", where replacing "\r"
// first would give "a\n\nb". The line separator U+2028 is left as it is; only the paragraph
// separator becomes "\n".
QString lineEnds(QString s) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QChar::ParagraphSeparator, u'\n');
    return s;
}

// An equal from and to inserts, and an empty with deletes. For example, "hello" with 1, 3 and "X"
// gives "h" + "X" + "lo" = "hXlo".
QString replaced(const QString& text, qsizetype from, qsizetype to, const QString& with) {
    return text.left(from) + with + text.mid(to);
}

// The paragraph (line without its end) around a position: its start and end.
std::pair<qsizetype, qsizetype> paragraph(const QString& text, qsizetype pos) {
    // The search starts at pos - 1, so a "\n" sitting at pos belongs to the paragraph before it;
    // with no earlier "\n", lastIndexOf gives -1 and start is 0. In "ab\ncd", pos 3 gives (3, 5)
    // and pos 2 gives (0, 2).
    const qsizetype start = pos == 0 ? 0 : text.lastIndexOf(u'\n', pos - 1) + 1;
    const qsizetype end = text.indexOf(u'\n', pos);
    return {start, end < 0 ? text.size() : end};
}

// The first strong character of the paragraph decides: left-to-right gives false, and either
// right-to-left class gives true. A paragraph with no strong character, such as blanks or digits
// only, counts as left-to-right.
bool rightToLeft(const QString& text, qsizetype pos) {
    const auto [start, end] = paragraph(text, pos);
    for (const char32_t c : text.mid(start, end - start).toUcs4()) {
        const QChar::Direction d = QChar::direction(c);
        if (d == QChar::DirL) return false;
        if (d == QChar::DirR || d == QChar::DirAL) return true;
    }
    return false;
}

// Where one character ends and the next begins. Between two letters of Thai, Khmer or Devanagari
// (or marks on them), Qt's own clusters; elsewhere the extended grapheme rules, which keep a
// surrogate pair, marks on their letter, a skin tone on its emoji, a joined family, a flag and a
// keycap whole.
namespace characters {

// A valid pair yields its whole code point; a lone surrogate comes back as its own unit value.
char32_t at(const QString& line, qsizetype i) {
    if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(line[i], line[i + 1]);
    return line[i].unicode();
}

// The code point that ends at i.
qsizetype startBefore(const QString& line, qsizetype i) {
    // Needs i >= 1, and i must be a code point start; a pair is stepped over as one code point.
    return i >= 2 && line[i - 1].isLowSurrogate() && line[i - 2].isHighSurrogate() ? i - 2 : i - 1;
}

bool isSyllabic(char32_t c) {
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Thai || script == QChar::Script_Khmer || script == QChar::Script_Devanagari;
}

// Marks, the two joiners and the five skin-tone modifiers glue to whatever is on their left.
bool isExtend(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing || c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
}

// Format characters other than ZWNJ and ZWJ count as controls, so they stand alone with a break on
// both sides.
bool isControl(char32_t c) {
    const QChar::Category category = QChar::category(c);
    // A lone half of a surrogate pair is a letter here, as in Qt's rules.
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || (category == QChar::Other_Format && c != 0x200C && c != 0x200D);
}

// Four regional indicators make two flags; whether a break falls between two indicators depends on
// how many come before them, counted in boundary.
bool isRegional(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
// A block range used in place of the pictographic property; skin tones are excluded because
// isExtend already takes them.
bool isPictographic(char32_t c) {
    return c >= 0x1F000 && c <= 0x1FAFF && !isRegional(c) && !(c >= 0x1F3FB && c <= 0x1F3FF);
}

// Whether the code point starting at i is a Thai, Khmer or Devanagari letter, or a mark, joiner
// or selector on one.
bool syllabicAt(const QString& line, qsizetype i) {
    // Walks left over marks and inherited-script code points to their base. For example, U+0915
    // followed by U+0301: at the mark, the script is Inherited, so the loop steps back to U+0915
    // and returns true.
    while (true) {
        const char32_t c = at(line, i);
        if (isSyllabic(c)) return true;
        const QChar::Category category = QChar::category(c);
        const bool onItsBase = QChar::script(c) == QChar::Script_Inherited || category == QChar::Mark_NonSpacing ||
                               category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
        if (!onItsBase || i == 0) return false;
        i = startBefore(line, i);
    }
}

bool boundary(const QString& line, qsizetype i) {
    // The ends of a line are always boundaries, and a low surrogate after its high one never is.
    if (i <= 0 || i >= line.size()) return true;
    if (line[i].isLowSurrogate() && line[i - 1].isHighSurrogate()) return false;
    const qsizetype leftStart = startBefore(line, i);
    const char32_t left = at(line, leftStart);
    const char32_t right = at(line, i);
    // QTextBoundaryFinder is given only the run of such letters around i, so its result depends on
    // that run alone and not on the text beyond it.
    if (syllabicAt(line, leftStart) && syllabicAt(line, i)) {
        // Qt's own, within the run of such letters around i.
        qsizetype from = leftStart;
        while (from > 0 && syllabicAt(line, startBefore(line, from))) from = startBefore(line, from);
        qsizetype to = i;
        while (to < line.size() && syllabicAt(line, to)) to += QChar::requiresSurrogates(at(line, to)) ? 2 : 1;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.mid(from, to - from));
        finder.setPosition(i - from);
        return finder.isAtBoundary();
    }
    // Controls break on both sides before the extend rule is tried, so a mark after a control
    // starts a new character.
    if (isControl(left) || isControl(right)) return true;
    if (isExtend(right)) return false;
    // An emoji, marks or skin tones, a joiner: the emoji after it joins.
    if (left == 0x200D && isPictographic(right)) {
        for (qsizetype k = leftStart; k > 0;) {
            k = startBefore(line, k);
            const char32_t c = at(line, k);
            if (isPictographic(c)) return false;
            if (!isExtend(c) || c == 0x200D) break;
        }
    }
    if (isRegional(left) && isRegional(right)) {
        int before = 0;
        // This counts the regional indicators that run up to i. An odd count means i splits a
        // pair: in kFlags, the indicators start at units 0, 2, 4 and 6, so i = 2 has a count of 1
        // (no break), while i = 4 has a count of 2 (break).
        for (qsizetype k = i; k > 0 && isRegional(at(line, startBefore(line, k))); k = startBefore(line, k)) ++before;
        if (before % 2 == 1) return false;
    }
    return true;
}

} // namespace characters

// Positions are made relative to their paragraph, so a position on a "\n" is that paragraph's end
// and is always a boundary.
bool isBoundary(const QString& text, qsizetype pos) {
    const auto [start, end] = paragraph(text, pos);
    return characters::boundary(text.mid(start, end - start), pos - start);
}

// At a paragraph's end, forward steps over the "\n" by one unit; at its start, backward steps back
// over the previous one. Both are clamped, so at the very end or start of the text the position
// stays put. Otherwise the position walks one unit at a time until it reaches a boundary.
qsizetype grapheme(const QString& text, qsizetype pos, bool forward) {
    const auto [start, end] = paragraph(text, pos);
    if (forward && pos == end) return std::min(pos + 1, text.size());
    if (!forward && pos == start) return std::max<qsizetype>(pos - 1, 0);
    const QString line = text.mid(start, end - start);
    qsizetype i = pos - start;
    do i += forward ? 1 : -1;
    while (!characters::boundary(line, i));
    return start + i;
}

// A regex character class held as a string; the word patterns use it whole, and also without its
// brackets inside a negated class.
const QString kSeparators = QStringLiteral(R"([.,?!@#$:;\-<>\[\]()={}/+%&^*'"`~|\\])");
const QRegularExpression kWordAhead(QStringLiteral(R"((?:%1+|[^\s%2]+)?\s*)").arg(kSeparators, kSeparators.mid(1, kSeparators.size() - 2)),
                                   QRegularExpression::UseUnicodePropertiesOption);
// With \z, the leftmost match that reaches the end wins, and that is the start of the last run
// together with its blanks. "foo bar  " gives 4.
const QRegularExpression kWordBehind(QStringLiteral(R"((?:%1+|[^\s%2]+)?\s*\z)").arg(kSeparators, kSeparators.mid(1, kSeparators.size() - 2)),
                                    QRegularExpression::UseUnicodePropertiesOption);

qsizetype word(const QString& text, qsizetype pos, bool forward) {
    const auto [start, end] = paragraph(text, pos);
    if (forward && pos == end) return std::min(pos + 1, text.size());
    if (!forward && pos == start) return std::max<qsizetype>(pos - 1, 0);
    QString line = text.mid(start, end - start);
    // A lone half of a surrogate pair (an input method may leave one) is a word character.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const bool paired = line[i].isHighSurrogate() ? i + 1 < line.size() && line[i + 1].isLowSurrogate()
                            : line[i].isLowSurrogate() ? i > 0 && line[i - 1].isHighSurrogate()
                                                       : true;
        if (!paired) line[i] = u'w';
    }
    const QString original = text.mid(start, end - start);
    // A word's edge inside a character moves out of it, the way the key goes.
    if (forward) {
        const QRegularExpressionMatch m = kWordAhead.match(line, pos - start, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
        qsizetype i = m.capturedEnd();
        while (!characters::boundary(original, i)) ++i;
        return start + i;
    }
    // Only the text left of the cursor is searched, but the boundary walk reads the whole
    // paragraph, and it moves left until it leaves the character.
    qsizetype i = kWordBehind.match(line.left(pos - start)).capturedStart();
    while (!characters::boundary(original, i)) --i;
    return start + i;
}

qsizetype previousCodePoint(const QString& text, qsizetype pos) {
    if (pos >= 2 && text[pos - 1].isLowSurrogate() && text[pos - 2].isHighSurrogate()) return pos - 2;
    return pos - 1;
}

} // namespace expect

const QString kSmile = QString::fromUcs4(U"\U0001F600");
const QString kThumb = QString::fromUcs4(U"\U0001F44D\U0001F3FF");
const QString kFamily = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
const QString kFlags = QString::fromUcs4(U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA");
const QString kKeycap = QStringLiteral("1\uFE0F\u20E3");
// One character 601 units long: a letter carrying 600 acute marks.
const QString kMarks = u'a' + QString(600, QChar(0x0301));

// Letters of the scripts Qt finds clusters of by rules of its own, zero-width characters, and emoji.
const QStringList kSyllabic = {QStringLiteral("\u0E01"), QStringLiteral("\u1780"), QStringLiteral("\u0915")};
const QStringList kZeroWidth = {QStringLiteral("\u200B"), QStringLiteral("\u200C"), QStringLiteral("\u200D"),
                                QStringLiteral("\u2060")};
const QStringList kEmoji = {kSmile, kThumb, kFamily, kFlags, kKeycap};

// Each entry is equally likely, so a repeated entry weighs more.
QString pick(QRandomGenerator& random, const QStringList& from) { return from[random.bounded(int(from.size()))]; }

// Characters the steps type and paste: letters of both directions, blanks, separators, pairs and
// emoji sequences, marks, zero-width characters, Thai, Khmer and Devanagari letters, and line
// ends of every kind.
QString randomPiece(QRandomGenerator& random, int most) {
    // Built once. The repeated "x" and " " make letters and blanks the most common pieces.
    static const QStringList pieces = QStringList{
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u00A0"), QStringLiteral("."),
        QStringLiteral("-"), QStringLiteral("("), QStringLiteral("\u05d0"), QStringLiteral("\u0627"),
        QStringLiteral("e\u0301"), QStringLiteral("\u0301"), QStringLiteral("\n"), QStringLiteral("\r\n"),
        QStringLiteral("\r"), QStringLiteral("\u2029"), QStringLiteral("\u2028"),
    } + kSyllabic + kZeroWidth + kEmoji;
    QString out;
    // Between 1 and most pieces, each drawn from the whole list.
    const int n = random.bounded(most) + 1;
    for (int i = 0; i < n; ++i) out += pick(random, pieces);
    return out;
}

QString randomText(QRandomGenerator& random) {
    QString text;
    // One to four paragraphs joined by "\n"; each paragraph takes one of seven shapes, and the
    // default branch covers the seventh.
    const int lines = random.bounded(4) + 1;
    for (int i = 0; i < lines; ++i) {
        if (i) text += u'\n';
        switch (random.bounded(7)) {
        case 0: text += randomPiece(random, 40); break;
        // A single paragraph of up to 100,000 units, which the narrow box must wrap or scroll.
        case 1: text += QString(random.bounded(100'000) + 1, u'x'); break;
        case 2: text += QStringLiteral("word ").repeated(random.bounded(6000) + 1); break;
        // Between 4000 and 6999 copies of one letter, then a blank and 3000 y's, so the
        // paragraph's first strong letter sets its direction for the arrow-key checks.
        case 3: text += QString(random.bounded(3000) + 4000, QChar(0x05d0)) + u' ' + QString(3000, u'y'); break;
        case 4:
            for (int n = random.bounded(60) + 1; n > 0; --n) {
                if (random.bounded(3))
                    text += pick(random, kZeroWidth);
                else
                    text += random.bounded(2) ? u'a' : u' ';
            }
            break;
        case 5: text += QStringLiteral("b ") + kMarks.repeated(random.bounded(3) + 1) + QStringLiteral(" c"); break;
        default:
            for (int n = random.bounded(60) + 1; n > 0; --n) {
                text += pick(random, random.bounded(2) ? kSyllabic : kEmoji);
                if (random.bounded(4) == 0) text += u' ';
            }
            break;
        }
    }
    return text;
}

class RandomEditing {
public:
    // Kept small so that long paragraphs wrap and scroll. Shown and focused before the first step
    // so that key, mouse and input method events reach a live widget.
    explicit RandomEditing(quint32 seed) : random_(seed) {
        box_.resize(246, 58);
        box_.setTabChangesFocus(true);
        box_.show();
        box_.activateWindow();
        box_.setFocus();
        reset();
    }

    void reset() {
        // The model holds line ends already normalized, so from the start the box is expected to
        // keep exactly what it was given.
        text_ = expect::lineEnds(randomText(random_));
        box_.setText(text_);
        // The history restarts with the new text as its only state, and nothing is left to redo.
        states_ = {hash()};
        redo_.clear();
    }

    void step(int n) {
        // The selection is read before the action, and every expected edit below is measured
        // against these positions.
        const qsizetype a = box_.anchorPosition();
        const qsizetype p = box_.cursorPosition();
        const qsizetype from = std::min(a, p);
        const qsizetype to = std::max(a, p);
        const bool selection = from != to;
        // An edit, even one that leaves the text as it was, is one the box can undo: it ends what
        // there was to redo.
        bool edited = false;
        // Edits apply to the model in call order, so a second edit in the same step sees the text
        // the first one left.
        const auto edit = [&](qsizetype f, qsizetype t, const QString& with) {
            edited = edited || f != t || !with.isEmpty();
            text_ = expect::replaced(text_, f, t, with);
        };
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&box_, k, m); };
        std::string what;
        switch (random_.bounded(30)) {
        case 0: case 1: case 2: {
            const QString typed = randomPiece(random_, 1);
            what = "type";
            // The key carries text but no key code, as typed characters arrive.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(&box_, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(&box_, &release);
            // A control character alone ("\r", "\n") is no text a key types.
            if (typed != u"\r" && typed != u"\n" && typed != u"\r\n") edit(from, to, expect::lineEnds(typed));
            break;
        }
        case 3: {
            const Qt::Key k = random_.bounded(2) ? Qt::Key_Return : Qt::Key_Enter;
            what = "return";
            // With or without Shift, either key replaces the selection with one "\n".
            key(k, random_.bounded(2) ? Qt::ShiftModifier : Qt::NoModifier);
            edit(from, to, QStringLiteral("\n"));
            break;
        }
        case 4:
            what = "backspace";
            key(Qt::Key_Backspace);
            // At position 0 with no selection nothing is removed; right after a "\n", the line end
            // goes and the two paragraphs join.
            if (selection)
                edit(from, to, {});
            else if (p > 0)
                edit(expect::previousCodePoint(text_, p), p, {});
            break;
        case 5:
            what = "delete";
            key(Qt::Key_Delete);
            if (selection)
                edit(from, to, {});
            else
                edit(p, expect::grapheme(text_, p, true), {});
            break;
        case 6:
            what = "ctrl+backspace";
            key(Qt::Key_Backspace, Qt::ControlModifier);
            if (selection)
                edit(from, to, {});
            else
                edit(expect::word(text_, p, false), p, {});
            break;
        case 7:
            what = "ctrl+delete";
            key(Qt::Key_Delete, Qt::ControlModifier);
            if (selection)
                edit(from, to, {});
            else
                edit(p, expect::word(text_, p, true), {});
            break;
        case 8: case 9: {
            const bool left = random_.bounded(2);
            const bool shift = random_.bounded(2);
            what = left ? "left" : "right";
            key(left ? Qt::Key_Left : Qt::Key_Right, shift ? Qt::ShiftModifier : Qt::NoModifier);
            // Keys move visually. In a right-to-left paragraph Left moves forward; in a
            // left-to-right one Right does. The direction is taken from the paragraph at p.
            const bool forward = left == expect::rightToLeft(text_, p);
            // Without Shift, a selection collapses to its end on the key's side, with no further
            // step; with Shift, or with no selection, the cursor moves one character.
            const qsizetype target = !shift && selection ? (forward ? to : from) : expect::grapheme(text_, p, forward);
            // around shows the model's units near the old cursor, so the failing case can be read
            // off.
            EXPECT_EQ(box_.cursorPosition(), target) << what << " step " << n << ": " << around(text_, p);
            EXPECT_EQ(box_.anchorPosition(), shift ? a : target) << what << " step " << n;
            break;
        }
        case 10: {
            const bool left = random_.bounded(2);
            const bool shift = random_.bounded(2);
            what = left ? "ctrl+left" : "ctrl+right";
            key(left ? Qt::Key_Left : Qt::Key_Right, Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier));
            // Unlike plain arrows, a selection is not collapsed first: the target is always one
            // word from the cursor.
            const qsizetype target = expect::word(text_, p, left == expect::rightToLeft(text_, p));
            EXPECT_EQ(box_.cursorPosition(), target) << what << " step " << n;
            EXPECT_EQ(box_.anchorPosition(), shift ? a : target) << what << " step " << n;
            break;
        }
        case 11: {
            static const Qt::Key moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
            what = "move";
            Qt::KeyboardModifiers m = random_.bounded(2) ? Qt::ShiftModifier : Qt::NoModifier;
            if (random_.bounded(5) == 0) m |= Qt::ControlModifier;
            // The moves are not predicted; the checks after the step still hold the text unchanged
            // and both ends on character boundaries.
            key(moves[random_.bounded(6)], m);
            break;
        }
        case 12: {
            what = "click";
            // randomPoint can fall up to 10 pixels outside the viewport, so clicks and drags also
            // try the edges.
            const QPoint at = randomPoint();
            const bool shift = random_.bounded(3) == 0;
            QTest::mouseClick(box_.viewport(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, at);
            break;
        }
        case 13: {
            what = "mouse selection";
            const QPoint start = randomPoint();
            const QPoint end = randomPoint();
            QTest::mousePress(box_.viewport(), Qt::LeftButton, {}, start);
            QTest::mouseMove(box_.viewport(), end);
            QTest::mouseRelease(box_.viewport(), Qt::LeftButton, {}, end);
            break;
        }
        case 14:
            what = "double click";
            QTest::mouseDClick(box_.viewport(), Qt::LeftButton, {}, randomPoint());
            break;
        case 15:
            what = "select all";
            key(Qt::Key_A, Qt::ControlModifier);
            break;
        case 16:
            what = "copy";
            // Clearing first means that a copy that writes nothing is seen as empty text rather
            // than as the previous clipboard contents; with no selection, empty is what is
            // expected.
            QGuiApplication::clipboard()->clear();
            key(Qt::Key_C, Qt::ControlModifier);
            EXPECT_TRUE(QGuiApplication::clipboard()->text() == text_.mid(from, to - from)) << what << " step " << n;
            break;
        case 17:
            what = "cut";
            QGuiApplication::clipboard()->clear();
            key(Qt::Key_X, Qt::ControlModifier);
            EXPECT_TRUE(QGuiApplication::clipboard()->text() == text_.mid(from, to - from)) << what << " step " << n;
            edit(from, to, {});
            break;
        case 18: case 19: {
            what = "paste";
            const int kind = random_.bounded(16);
            // One paste in sixteen is a run of up to 20,000 z's, another is kMarks, and the rest
            // are up to 12 pieces. Unlike typing, a pasted "\r" is kept and becomes "\n".
            const QString pasted = kind == 0 ? QString(random_.bounded(20'000) + 1, u'z')
                                   : kind == 1 ? kMarks
                                               : randomPiece(random_, 12);
            QGuiApplication::clipboard()->setText(pasted);
            pasteSomeWay();
            edit(from, to, expect::lineEnds(pasted));
            break;
        }
        case 20:
            what = "paste of nothing";
            // Data with no text: the text must stay as it was, and no edit is recorded.
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
            pasteSomeWay();
            break;
        case 21: {
            what = "drop";
            const QPoint at = randomPoint();
            // The spot is read before the drop; a drop that is not a move inserts there and leaves
            // any selection in place.
            const qsizetype spot = box_.positionAt(at);
            const QString dropped = randomPiece(random_, 8);
            drop(dropped, at);
            edit(spot, spot, expect::lineEnds(dropped));
            break;
        }
        case 22: {
            if (!selection) break;
            what = "selection dragged";
            const QPoint at = randomPoint();
            const qsizetype spot = box_.positionAt(at);
            const QString moved = text_.mid(from, to - from);
            box_.draggingOwnSelection = true;
            drop(moved, at);
            box_.draggingOwnSelection = false;
            // Whatever lies between the selection and the spot shifts to make room. In "abcdef"
            // with "de" (3 to 5) selected, spot 1 replaces 1 to 5 with "de" + "bc", giving
            // "adebcf". A spot inside the selection, or at either of its ends, changes nothing.
            if (spot < from)
                edit(spot, to, moved + text_.mid(spot, from - spot));
            else if (spot > to)
                edit(from, spot, text_.mid(to, spot - to) + moved);
            break;
        }
        case 23: {
            what = "input method commit";
            const QString committed = randomPiece(random_, 4);
            int replaceFrom = 0;
            int replaceLength = 0;
            if (random_.bounded(3) == 0) {
                // In one commit of three, the replacement starts 0 to 3 units before the cursor
                // and spans 0 to 3 units; draws of 0 and 0 fall back to a plain insert.
                replaceFrom = -random_.bounded(4);
                replaceLength = random_.bounded(4);
            }
            QInputMethodEvent event;
            event.setCommitString(committed, replaceFrom, replaceLength);
            QApplication::sendEvent(&box_, &event);
            if (replaceFrom == 0 && replaceLength == 0) {
                edit(from, to, expect::lineEnds(committed));
            } else {
                // The selection goes first, and the range is then measured from where it began and
                // clamped to the text. With "abcd", the cursor at 3, -2 and 1: f is 1, t is 2, and
                // the result is "a", the committed text, then "cd".
                edit(from, to, {});
                const qsizetype f = std::clamp<qsizetype>(from + replaceFrom, 0, text_.size());
                const qsizetype t = std::clamp<qsizetype>(f + replaceLength, f, text_.size());
                edit(f, t, expect::lineEnds(committed));
            }
            break;
        }
        case 24: {
            what = "input method composing";
            // Preedit text only, with no commit: box_.text() must not change, and the check below
            // holds it to that.
            QInputMethodEvent event(randomPiece(random_, 5), {});
            QApplication::sendEvent(&box_, &event);
            break;
        }
        case 25: case 26: {
            what = "undo";
            const bool couldUndo = box_.isUndoAvailable();
            key(Qt::Key_Z, Qt::ControlModifier);
            // The states are compared by the hashes of the box's text and of the model.
            if (hash() != currentState()) {
                EXPECT_TRUE(std::find(states_.begin(), states_.end(), hash()) != states_.end())
                    << what << " step " << n << " brought back no earlier text";
                // The state undone from is kept for redo, the model adopts the box's text, and the
                // history drops back to the state restored.
                redo_.push_back(currentState());
                text_ = box_.text();
                trimTo(hash());
            } else if (couldUndo) {
                // It took back an edit that left the text as it was (a character typed over itself).
                EXPECT_TRUE(states_.size() >= 2 && states_[states_.size() - 2] == currentState())
                    << what << " step " << n << " took back an edit that changed the text, and changed nothing";
                redo_.push_back(currentState());
                // At least the first state always stays in the history.
                if (states_.size() > 1) states_.pop_back();
            }
            // Returns early, so the recording of edits below never runs for an undo.
            return check(n, what, true);
        }
        case 27: {
            what = "redo";
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            if (redo_.empty()) {
                EXPECT_EQ(hash(), currentState()) << what << " step " << n << " with nothing to redo";
            } else {
                // Redo must bring back exactly the state last undone, and that state rejoins the
                // history.
                EXPECT_EQ(hash(), redo_.back()) << what << " step " << n;
                redo_.pop_back();
                text_ = box_.text();
                states_.push_back(hash());
            }
            return check(n, what, true);
        }
        case 28:
            what = "paint";
            // Renders the box off screen and then runs the queued events; the text must not
            // change.
            box_.grab();
            QCoreApplication::processEvents();
            break;
        default:
            // Only draw 29 reaches here, and one in six of those replaces the text: about one step
            // in 180.
            if (random_.bounded(6) == 0) {
                what = "new text";
                reset();
            }
            break;
        }
        if (edited) {
            // The model's hash is recorded, not the box's, so any mismatch between the two is left
            // for check to report.
            states_.push_back(expectedHash());
            redo_.clear();
        }
        check(n, what, false);
    }

private:
    size_t hash() const { return qHash(box_.text()); }
    size_t expectedHash() const { return qHash(text_); }
    size_t currentState() const { return states_.back(); }
    // Undone states leave the history; redo brings them back one by one.
    void trimTo(size_t state) {
        while (states_.size() > 1 && states_.back() != state) states_.pop_back();
    }

    // The UTF-16 units around a position, in hex, "|" at it.
    static std::string around(const QString& text, qsizetype pos) {
        // Up to 8 units on each side, each in hex and led by a blank, with "|" before the unit at
        // pos: "ab" at 1 gives " 61|62".
        std::string out;
        for (qsizetype i = std::max<qsizetype>(0, pos - 8); i < std::min(text.size(), pos + 8); ++i)
            out += (i == pos ? "|" : " ") + QString::number(text[i].unicode(), 16).toStdString();
        return out;
    }

    void check(int n, const std::string& what, bool undoing) {
        if (box_.text() != text_) {
            const QString box = box_.text();
            qsizetype first = 0;
            while (first < std::min(box.size(), text_.size()) && box[first] == text_[first]) ++first;
            // FAIL and the ASSERTs are fatal and return from check only; the test loop stops on
            // them.
            FAIL() << what << " at step " << n << (undoing ? " (undo)" : "") << ": box holds " << box.size()
                   << " characters, the model " << text_.size() << "; they part at " << first << ": box"
                   << around(box, first) << ", model" << around(text_, first);
        }
        ASSERT_LE(box_.cursorPosition(), text_.size());
        ASSERT_LE(box_.anchorPosition(), text_.size());
        // Neither end of the selection lies inside a character.
        ASSERT_TRUE(expect::isBoundary(text_, box_.cursorPosition()))
            << what << " at step " << n << ": the cursor splits a character: " << around(text_, box_.cursorPosition());
        ASSERT_TRUE(expect::isBoundary(text_, box_.anchorPosition()))
            << what << " at step " << n << ": the anchor splits a character: " << around(text_, box_.anchorPosition());
    }

    QPoint randomPoint() {
        const QRect r = box_.viewport()->rect();
        // For a viewport W pixels wide, x runs from -10 to W + 9; y works the same way with the
        // height.
        return {random_.bounded(r.width() + 20) - 10, random_.bounded(r.height() + 20) - 10};
    }

    void pasteSomeWay() {
        switch (random_.bounded(4)) {
        case 0: QTest::keyClick(&box_, Qt::Key_V, Qt::ControlModifier); break;
        case 1: QTest::keyClick(&box_, Qt::Key_Insert, Qt::ShiftModifier); break;
        case 2: box_.paste(); break;
        default: {
            // The menu is found by its action's object name and deleted when the unique_ptr goes
            // out of scope.
            std::unique_ptr<QMenu> menu(box_.createStandardContextMenu());
            menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
        }
        }
    }

    void drop(const QString& text, const QPoint& at) {
        QMimeData data;
        data.setText(text);
        // Enter and drop use the same point and the same data, which lives on the stack through
        // both events; the enter offers copy or move, and the drop proposes a move.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box_.viewport(), &enter);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box_.viewport(), &drop);
    }

    // Seeded per run, so the same seed replays the same steps.
    QRandomGenerator random_;
    Box box_;
    // The model: the text the box should hold after every step.
    QString text_;
    // Texts after each edit since the last new text, as hashes; and those undone, to redo.
    std::vector<size_t> states_;
    // Hashes of undone states, most recent last; any new edit empties it.
    std::vector<size_t> redo_;
};

TEST(TextAreaRandom, EveryEditingRouteKeepsTheTextExact) {
    // Eight seeds of 600 steps each; SCOPED_TRACE names the seed in every failure.
    for (quint32 seed : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u}) {
        SCOPED_TRACE(seed);
        RandomEditing run(seed);
        for (int n = 0; n < 600; ++n) {
            run.step(n);
            // A fatal failure in check only leaves check, so this ends the whole test at the first
            // one.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

} // namespace
