// The task dialogs' text box: what each editing route does to its text, in short lines and in
// lines long enough to wrap over hundreds of rows.
#include "platform/textbox/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace {

using platform::TextArea;

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

// A box the size the task dialogs give it, shown and focused.
class Box : public TextArea {
public:
    Box() {
        resize(246, 58);
        setTabChangesFocus(true);
        show();
        activateWindow();
        setFocus();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(this, k, m); }
    void keys(const QString& text) { QTest::keyClicks(this, text); }
    // The viewport point where a row (counted from the top of the view) has its left or right end.
    QPoint rowStart(int row) const { return {6, 4 + row * rowHeight() + rowHeight() / 2}; }
    QPoint rowEnd(int row) const { return {viewport()->width() - 2, rowStart(row).y()}; }
    // A row's height as Qt's text boxes have it: the font's line spacing, rounded up.
    int rowHeight() const { return int(std::ceil(QFontMetricsF(font()).lineSpacing())); }
    int rowsInView() const { return (viewport()->height() - 4) / rowHeight(); }
    // A drag of `text` from another program let go at a viewport point.
    void drop(const QString& text, const QPoint& at) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &drop);
    }
    void commit(const QString& text, int replaceFrom = 0, int replaceLength = 0) {
        QInputMethodEvent event;
        event.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(this, &event);
    }
    void compose(const QString& preedit) {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        QInputMethodEvent event(preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline}});
        QApplication::sendEvent(this, &event);
    }
};

// Every way a paste reaches the box.
struct Way {
    const char* name;
    std::function<void(TextArea&)> paste;
};
const Way kWays[] = {
    {"Ctrl+V", [](TextArea& b) { QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier); }},
    {"Shift+Insert", [](TextArea& b) { QTest::keyClick(&b, Qt::Key_Insert, Qt::ShiftModifier); }},
    // What Edit > Paste calls.
    {"paste()", [](TextArea& b) { b.paste(); }},
    {"context menu", [](TextArea& b) {
         std::unique_ptr<QMenu> menu(b.createStandardContextMenu());
         QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
         ASSERT_NE(paste, nullptr);
         paste->trigger();
     }},
};

TEST(TextArea, APasteOfNothingOrNothingTextualChangesNothing) {
    struct Clip {
        const char* name;
        std::function<QMimeData*()> make;
    };
    const Clip clips[] = {
        // What a clipboard nobody owns gives under X.
        {"no format at all", [] { return new QMimeData; }},
        {"a picture only", [] {
             auto* m = new QMimeData;
             m->setImageData(QImage(4, 4, QImage::Format_RGB32));
             return m;
         }},
        {"an empty text", [] {
             auto* m = new QMimeData;
             m->setText(QString());
             return m;
         }},
    };
    Box box;
    for (const Clip& clip : clips) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(clip.name) + " by " + way.name);
            clipboard()->setMimeData(clip.make());
            box.setText(QStringLiteral("kept"));
            box.setCursorPosition(4);
            way.paste(box);
            EXPECT_EQ(box.text(), QStringLiteral("kept"));
            EXPECT_EQ(box.cursorPosition(), 4);
            EXPECT_FALSE(box.isUndoAvailable());
        }
    }
    clipboard()->clear();
    box.setText(QStringLiteral("kept"));
    for (const Way& way : kWays) way.paste(box);
    EXPECT_EQ(box.text(), QStringLiteral("kept"));
}

TEST(TextArea, EveryWayOfPastingInsertsTheTextExactly) {
    const QString pasted = QStringLiteral("\u00A0no-break, line\u2028separator\tand tab \n");
    Box box;
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        clipboard()->setText(pasted);
        box.setText(QStringLiteral("ab"));
        box.setCursorPosition(1);
        way.paste(box);
        EXPECT_EQ(box.text(), u'a' + pasted + u'b');
        EXPECT_EQ(box.cursorPosition(), 1 + pasted.size());
    }
    // Over a selection, as typing does.
    clipboard()->setText(QStringLiteral("X"));
    box.setText(QStringLiteral("abcd"));
    box.setSelection(1, 3);
    box.paste();
    EXPECT_EQ(box.text(), QStringLiteral("aXd"));
}

TEST(TextArea, TextComesBackExactlyAsSetPastedOrCopied) {
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QString words;
    for (int i = 0; i < 20'000; ++i) words += QStringLiteral("word ");
    struct Case {
        const char* name;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"blanks and line ends kept", QStringLiteral(" a\nb "), QStringLiteral(" a\nb ")},
        {"a line end alone", QStringLiteral("\n"), QStringLiteral("\n")},
        {"empty lines at the end", QStringLiteral("a\n\n"), QStringLiteral("a\n\n")},
        {"a no-break space", QStringLiteral("no\u00A0break"), QStringLiteral("no\u00A0break")},
        {"a line separator", QStringLiteral("a\u2028b"), QStringLiteral("a\u2028b")},
        {"a tab and a pair", QStringLiteral("\t") + smile, QStringLiteral("\t") + smile},
        {"other line ends become \\n", QStringLiteral("a\r\nb\rc\u2029d"), QStringLiteral("a\nb\nc\nd")},
        {"a million without a blank", QString(1'000'000, u'x'), QString(1'000'000, u'x')},
        {"a hundred thousand of words", words, words},
        {"long lines between short ones", QStringLiteral("a\n") + QString(9000, u'y') + QStringLiteral("\n\nb") + QString(5000, u'z'),
         QStringLiteral("a\n") + QString(9000, u'y') + QStringLiteral("\n\nb") + QString(5000, u'z')},
        {"pairs in a long line", QString(5000, u'y') + smile.repeated(3000), QString(5000, u'y') + smile.repeated(3000)},
    };
    Box box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.in);
        EXPECT_TRUE(box.text() == c.out);
        EXPECT_EQ(box.cursorPosition(), 0);

        box.setText(QString());
        clipboard()->setText(c.in);
        box.paste();
        EXPECT_TRUE(box.text() == c.out);

        clipboard()->clear();
        box.selectAll();
        box.copy();
        EXPECT_TRUE(clipboard()->text() == c.out);
    }
}

// The word keys know nothing of where a line wraps: in a word of 5,000 characters, over a
// hundred rows, they do what they do in a word of 5.
TEST(TextArea, WordKeysActInALongWordAsInAShortOne) {
    struct Case {
        const char* name;
        std::function<QString(const QString& w)> text;
        std::function<void(Box&)> keys;
        std::function<QString(const QString& w)> result;
        std::function<int(int n)> cursor;
    };
    const auto ctrl = Qt::ControlModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {"Ctrl+End, Ctrl+Left twice, Ctrl+Backspace", [](const QString& w) { return w; },
         [&](Box& b) {
             b.key(Qt::Key_End, ctrl);
             b.key(Qt::Key_Left, ctrl);
             b.key(Qt::Key_Left, ctrl);
             b.key(Qt::Key_Backspace, ctrl);
         },
         [](const QString& w) { return w; }, [](int) { return 0; }},
        {"Ctrl+Home, Ctrl+Right, Ctrl+Delete", [](const QString& w) { return w; },
         [&](Box& b) {
             b.key(Qt::Key_Home, ctrl);
             b.key(Qt::Key_Right, ctrl);
             b.key(Qt::Key_Delete, ctrl);
         },
         [](const QString& w) { return w; }, [](int n) { return n; }},
        {"Ctrl+Backspace at the end takes the last word", [](const QString& w) { return w + u' ' + w; },
         [&](Box& b) {
             b.key(Qt::Key_End, ctrl);
             b.key(Qt::Key_Backspace, ctrl);
         },
         [](const QString& w) { return w + u' '; }, [](int n) { return n + 1; }},
        {"Ctrl+Delete at the start takes a word and its blank", [](const QString& w) { return w + u' ' + w; },
         [&](Box& b) {
             b.key(Qt::Key_Home, ctrl);
             b.key(Qt::Key_Delete, ctrl);
         },
         [](const QString& w) { return w; }, [](int) { return 0; }},
        {"Ctrl+Shift+Right twice, then typing", [](const QString& w) { return w + u' ' + w + u'.' + w; },
         [&](Box& b) {
             b.key(Qt::Key_Home, ctrl);
             b.key(Qt::Key_Right, ctrlShift);
             b.key(Qt::Key_Right, ctrlShift);
             b.keys(QStringLiteral("q"));
         },
         [](const QString& w) { return u'q' + (u'.' + w); }, [](int) { return 1; }},
        {"Ctrl+Shift+Left, Delete", [](const QString& w) { return w + u'.' + w; },
         [&](Box& b) {
             b.key(Qt::Key_End, ctrl);
             b.key(Qt::Key_Left, ctrlShift);
             b.key(Qt::Key_Delete);
         },
         [](const QString& w) { return w + u'.'; }, [](int n) { return n + 1; }},
    };
    Box box;
    for (const int n : {5, 5000}) {
        const QString word(n, u'x');
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in a word of " + std::to_string(n));
            box.setText(c.text(word));
            c.keys(box);
            EXPECT_TRUE(box.text() == c.result(word)) << box.text().size();
            EXPECT_EQ(box.cursorPosition(), c.cursor(n));
        }
    }
}

// Where a word wraps, one row's end and the next row's start are one place: a selection from
// the one to the other holds nothing, and the keys step over it as over any place.
TEST(TextArea, ASelectionFromARowsEndToTheNextRowsStartHoldsNothing) {
    Box box;
    const QString line(5000, u'x');
    box.setText(line);
    const int end = box.positionAt(box.rowEnd(0));
    ASSERT_GT(end, 10);
    ASSERT_EQ(box.positionAt(box.rowStart(1)), end);
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, box.rowEnd(0));
    QTest::mouseMove(box.viewport(), box.rowStart(1));
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, box.rowStart(1));
    EXPECT_FALSE(box.hasSelection());
    EXPECT_EQ(box.cursorPosition(), end);
    box.key(Qt::Key_Right);
    EXPECT_EQ(box.cursorPosition(), end + 1);
    box.key(Qt::Key_Left);
    box.key(Qt::Key_Delete);
    EXPECT_TRUE(box.text() == QString(4999, u'x'));
    box.key(Qt::Key_Backspace);
    EXPECT_TRUE(box.text() == QString(4998, u'x'));
    EXPECT_EQ(box.cursorPosition(), end - 1);
    // A selection across the wrap holds exactly the characters on either side.
    box.setText(line);
    box.setSelection(end - 2, end + 2);
    box.copy();
    EXPECT_EQ(clipboard()->text(), QStringLiteral("xxxx"));
}

TEST(TextArea, AnInputMethodsLineEndsEndLines) {
    Box box;
    for (const QString& committed : {QStringLiteral("1\n2"), QStringLiteral("1\r2"), QStringLiteral("1\r\n2"),
                                     QStringLiteral("1\u20292")}) {
        SCOPED_TRACE(committed.toStdString());
        box.setText(QStringLiteral("ab"));
        box.setCursorPosition(1);
        box.commit(committed);
        EXPECT_EQ(box.text(), QStringLiteral("a1\n2b"));
        EXPECT_EQ(box.cursorPosition(), 4);
    }
    // Inside a line that wraps over many rows.
    const QString line(5000, u'x');
    box.setText(line);
    box.setCursorPosition(2500);
    box.commit(QStringLiteral("1\u20292"));
    EXPECT_TRUE(box.text() == line.left(2500) + QStringLiteral("1\n2") + line.mid(2500));
    // Uncommitted text is shown, not held; a commit replacing what is before the cursor takes its place.
    box.setText(QStringLiteral("ab"));
    box.setCursorPosition(2);
    box.compose(QStringLiteral("\u3042\n"));
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
    EXPECT_EQ(box.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    box.commit(QStringLiteral("B"), -1, 1);
    EXPECT_EQ(box.text(), QStringLiteral("aB"));
    // Typing ends the composition; the uncommitted text is gone.
    box.compose(QStringLiteral("zz"));
    box.keys(QStringLiteral("c"));
    EXPECT_EQ(box.text(), QStringLiteral("aBc"));
}

// Left and Right go the way the line runs, as given by its first strong character, however long.
TEST(TextArea, LeftAndRightFollowTheWayTheLineRuns) {
    const QString alef(2049, QChar(0x05d0));
    struct Case {
        const char* name;
        QString text;
        Qt::Key key;
        int from;
        int to;
    };
    const QString mixed = u'a' + QString(2047, u'x') + alef;
    const Case cases[] = {
        {"Left at the end of a line begun left to right", mixed, Qt::Key_Left, int(mixed.size()), int(mixed.size()) - 1},
        {"Right at its end stays", mixed, Qt::Key_Right, int(mixed.size()), int(mixed.size())},
        {"Left in a line begun right to left goes on in the text", alef + u'a', Qt::Key_Left, 0, 1},
        {"Right in it goes back", alef + u'a', Qt::Key_Right, 5, 4},
        {"each line its own way", QStringLiteral("ab\n\u05d0\u05d1"), Qt::Key_Left, 4, 5},
    };
    Box box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.text);
        box.setCursorPosition(c.from);
        box.key(c.key);
        EXPECT_EQ(box.cursorPosition(), c.to);
    }
}

// In a line with a Thai, Khmer or Devanagari letter, Qt offers a place after every UTF-16 unit
// of the emoji beside it; no key, click or call puts the cursor inside one, nor takes half of one.
TEST(TextArea, NoKeyOrClickSplitsACharacter) {
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString thai = QStringLiteral("\u0E01 ") + smile + u'x';
    const QString khmer = QStringLiteral("\u1780 ") + family + u'x';
    struct Case {
        const char* name;
        QString text;
        int from;
        std::function<void(Box&)> keys;
        QString result;
        int cursor;
    };
    const Case cases[] = {
        {"Delete before a pair", thai, 2, [](Box& b) { b.key(Qt::Key_Delete); }, QStringLiteral("\u0E01 x"), 2},
        {"Left after a pair, then typing", thai, 4,
         [](Box& b) {
             b.key(Qt::Key_Left);
             b.keys(QStringLiteral("z"));
         },
         QStringLiteral("\u0E01 z") + smile + u'x', 3},
        {"Right over a pair, then Backspace", thai, 2,
         [](Box& b) {
             b.key(Qt::Key_Right);
             b.key(Qt::Key_Backspace);
         },
         QStringLiteral("\u0E01 x"), 2},
        {"Delete before a family", khmer, 2, [](Box& b) { b.key(Qt::Key_Delete); }, QStringLiteral("\u1780 x"), 2},
        {"Shift+Left after a family, then typing", khmer, 10,
         [](Box& b) {
             b.key(Qt::Key_Left, Qt::ShiftModifier);
             b.keys(QStringLiteral("z"));
         },
         QStringLiteral("\u1780 zx"), 3},
        {"a place set inside a pair", thai, 3, [](Box& b) { b.keys(QStringLiteral("z")); },
         QStringLiteral("\u0E01 z") + smile + u'x', 3},
        {"a place set inside a family", khmer, 7, [](Box& b) { b.keys(QStringLiteral("z")); },
         QStringLiteral("\u1780 z") + family + u'x', 3},
        // The letter takes the mark; the next goes after both.
        {"typing before a mark", QStringLiteral("\t\u0301"), 1, [](Box& b) { b.keys(QStringLiteral("ab")); },
         QStringLiteral("\ta\u0301b"), 4},
    };
    Box box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.text);
        box.setCursorPosition(c.from);
        c.keys(box);
        EXPECT_EQ(box.text(), c.result);
        EXPECT_EQ(box.cursorPosition(), c.cursor);
    }
    // A click anywhere along the row lands between characters.
    const QString emoji = QStringLiteral("\u0E01 ") + QString::fromUcs4(U"\U0001F44D\U0001F3FF\U0001F1EB\U0001F1F7") +
                          QString::fromUcs4(U"\U0001F1E9\U0001F1EA1\uFE0F\u20E3");
    const std::pair<QString, std::set<int>> rows[] = {
        {thai, {0, 1, 2, 4, 5}},
        {khmer, {0, 1, 2, 10, 11}},
        {emoji, {0, 1, 2, 6, 10, 14, 17}},
    };
    for (const auto& [text, stops] : rows) {
        box.setText(text);
        std::set<int> places;
        for (int x = 0; x < box.viewport()->width(); ++x) places.insert(box.positionAt({x, box.rowStart(0).y()}));
        EXPECT_EQ(places, stops) << text.toStdString();
    }
}

// Up and Down past the first or last row move nothing; with Shift they select to the text's start
// or end, as Qt's own text boxes do.
TEST(TextArea, ShiftUpAndDownPastTheEdgeRowsSelectToTheTextsEnds) {
    const QString lines = QStringLiteral("abc\ndef");
    const QString wrapped(3000, u'x');
    struct Case {
        const char* name;
        QString text;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int anchor;
        int cursor;
    };
    const Case cases[] = {
        {"Shift+Up on the first line", lines, 2, Qt::Key_Up, Qt::ShiftModifier, 2, 0},
        {"Up there", lines, 2, Qt::Key_Up, Qt::NoModifier, 2, 2},
        {"Shift+Down on the last line", lines, 5, Qt::Key_Down, Qt::ShiftModifier, 5, 7},
        {"Down there", lines, 5, Qt::Key_Down, Qt::NoModifier, 5, 5},
        {"Shift+Down on the first line", lines, 2, Qt::Key_Down, Qt::ShiftModifier, 2, 6},
        {"Shift+Up on the first row of a wrapped line", wrapped, 7, Qt::Key_Up, Qt::ShiftModifier, 7, 0},
        {"Shift+Down on its last row", wrapped, 2995, Qt::Key_Down, Qt::ShiftModifier, 2995, 3000},
    };
    Box box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.text);
        box.setCursorPosition(c.from);
        box.key(c.key, c.modifiers);
        EXPECT_EQ(box.anchorPosition(), c.anchor);
        EXPECT_EQ(box.cursorPosition(), c.cursor);
    }
}

// After a double click, Shift+click extends the selection by whole words; after a triple click,
// by whole lines with their ends; after an edit, by characters again.
TEST(TextArea, AShiftClickExtendsBySelectedUnit) {
    // A triple click is a press soon after a double click: "soon" made long enough for any machine.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(3'600'000);
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
    Box box;
    const QString text = QStringLiteral("alpha beta gamma\nsecond line\nthird");
    // The viewport point of a text position, inside its character.
    const auto at = [&](int position) {
        box.setCursorPosition(position);
        return box.cursorRect().center() + QPoint(2, 0);
    };
    const auto selection = [&] { return std::make_pair(box.anchorPosition(), box.cursorPosition()); };
    struct Case {
        const char* name;
        int clicks;
        int first;
        int shiftClick;
        std::pair<int, int> selected;
    };
    const Case cases[] = {
        {"words forward", 2, 7, 12, {6, 16}},
        {"words back", 2, 12, 2, {16, 0}},
        {"within the word", 2, 12, 14, {11, 16}},
        {"lines forward", 3, 2, 32, {0, 34}},
        {"lines back", 3, 20, 2, {29, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(text);
        const QPoint first = at(c.first);
        const QPoint shift = at(c.shiftClick);
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, first);
        if (c.clicks == 3) QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, first);
        QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, shift);
        EXPECT_EQ(selection(), c.selected);
    }
    // An edit between: by characters.
    box.setText(text);
    const QPoint first = at(2);
    const QPoint shift = at(8);
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, first);
    box.keys(QStringLiteral("A"));
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, shift);
    EXPECT_EQ(box.text(), QStringLiteral("A beta gamma\nsecond line\nthird"));
    EXPECT_EQ(selection(), std::make_pair(1, box.positionAt(shift)));
}

TEST(TextArea, InputMethodsAreToldTheBoxTakesManyLines) {
    Box box;
    EXPECT_EQ(box.inputMethodQuery(Qt::ImHints).toInt(), int(Qt::ImhMultiLine));
    box.setInputMethodHints(Qt::ImhNoPredictiveText);
    EXPECT_EQ(box.inputMethodQuery(Qt::ImHints).toInt(), int(Qt::ImhMultiLine | Qt::ImhNoPredictiveText));
}

// Counts the rows each timer event of the box scrolls.
class CountingBox : public Box {
public:
    std::vector<int> scrolled;

protected:
    void timerEvent(QTimerEvent* event) override {
        const int before = verticalScrollBar()->value();
        Box::timerEvent(event);
        scrolled.push_back(verticalScrollBar()->value() - before);
    }
};

// A selection dragged below the view scrolls it a row at each step of the auto-scroll timer, and
// no further: the mouse's moves leave the view where it is; the selection grows into each row
// that comes into view.
TEST(TextArea, ASelectionDraggedBelowTheViewScrollsItARowAStep) {
    CountingBox box;
    QString text;
    for (int i = 0; i < 100; ++i) text += QStringLiteral("row %1\n").arg(i, 2, 10, QChar(u'0'));
    box.setText(text);
    QScrollBar* bar = box.verticalScrollBar();
    const auto move = [&](const QPoint& to) {
        QMouseEvent event(QEvent::MouseMove, to, box.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &event);
    };
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, box.rowStart(0));
    // Two rows below the last one in view.
    move(box.rowStart(bar->pageStep() + 1));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(box.cursorPosition(), 7 * (bar->pageStep() + 1));
    box.scrolled.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 5; }, 60'000));
    for (int rows : box.scrolled) EXPECT_LE(rows, 1);
    EXPECT_EQ(std::count(box.scrolled.begin(), box.scrolled.end(), 1), bar->value());
    // The selection reaches the last row in view, wherever the view has come to.
    move(box.rowStart(bar->pageStep() - 1));
    EXPECT_EQ(box.anchorPosition(), 0);
    EXPECT_EQ(box.cursorPosition(), 7 * (bar->value() + bar->pageStep() - 1));
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, box.rowStart(bar->pageStep() - 1));
}

// Text dropped from another program goes where it falls: before the last character of a row of
// a long wrapped line, on every row in view, as anywhere else.
TEST(TextArea, ADropInsertsWhereItFalls) {
    for (const int length : {2048, 3000}) {
        SCOPED_TRACE(length);
        Box box;
        const QString line(length, u'x');
        box.setText(line);
        for (int page = 0; page < 3; ++page) {
            for (int row = 0; row < 2; ++row) {
                const int last = box.positionAt(box.rowEnd(row)) - 1;
                box.setCursorPosition(last);
                const QPoint at = box.cursorRect().center() + QPoint(1, 0);
                ASSERT_EQ(box.positionAt(at), last);
                box.setText(line);
                box.verticalScrollBar()->setValue(page * 20);
                const int spot = box.positionAt(at);
                box.drop(QStringLiteral("DROP\n"), at);
                EXPECT_TRUE(box.text() == line.left(spot) + QStringLiteral("DROP\n") + line.mid(spot)) << spot;
                EXPECT_EQ(box.cursorPosition(), spot + 5);
                box.setText(line);
                box.verticalScrollBar()->setValue(page * 20);
            }
        }
    }
}

// The box's own selection dragged within it moves, in one step that one undo takes back.
class DraggingBox : public Box {
protected:
    bool dropMovesSelection(const QDropEvent*) const override { return true; }
};

TEST(TextArea, ASelectionDraggedWithinTheBoxMovesAndOneUndoTakesItBack) {
    struct Case {
        const char* name;
        int from, to, at;
        QString result;
    };
    const Case cases[] = {
        {"forward", 0, 2, 5, QStringLiteral("cdeabfg")},
        {"back", 4, 6, 1, QStringLiteral("aefbcdg")},
        {"onto itself", 1, 4, 2, QStringLiteral("abcdefg")},
        {"to its own end", 1, 4, 4, QStringLiteral("abcdefg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraggingBox box;
        box.setText(QStringLiteral("abcdefg"));
        box.setCursorPosition(c.at);
        const QPoint at = box.cursorRect().center() + QPoint(1, 0);
        ASSERT_EQ(box.positionAt(at), c.at);
        box.setSelection(c.from, c.to);
        box.drop(box.selectedText(), at);
        EXPECT_EQ(box.text(), c.result);
        box.undo();
        EXPECT_EQ(box.text(), QStringLiteral("abcdefg"));
    }
}

TEST(TextArea, UndoTakesBackWholeEditsAndRestoresTheSelection) {
    Box box;
    box.setText(QStringLiteral("start "));
    box.setCursorPosition(6);
    box.keys(QStringLiteral("typed"));
    box.key(Qt::Key_Backspace);
    box.key(Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("start typ"));
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral("start typed"));
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral("start "));
    EXPECT_FALSE(box.isUndoAvailable());
    box.redo();
    EXPECT_EQ(box.text(), QStringLiteral("start typed"));
    // A cut selection comes back selected.
    box.setSelection(6, 11);
    box.cut();
    EXPECT_EQ(box.text(), QStringLiteral("start "));
    box.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("start typed"));
    EXPECT_EQ(box.selectedText(), QStringLiteral("typed"));
    // Typing after a move of the cursor is a step of its own.
    box.setCursorPosition(0);
    box.keys(QStringLiteral(">"));
    box.setCursorPosition(12);
    box.keys(QStringLiteral("<"));
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral(">start typed"));
}

TEST(TextArea, TabMovesTheFocusOrIsTyped) {
    QWidget window;
    auto* box = new TextArea(&window);
    auto* next = new TextArea(&window);
    box->setTabChangesFocus(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(next->hasFocus());
    box->setTabChangesFocus(false);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), QStringLiteral("\t"));
    EXPECT_TRUE(box->hasFocus());
}

TEST(TextArea, TheContextMenuOffersWhatCanBeDone) {
    Box box;
    const auto enabled = [&box] {
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        std::map<QString, bool> on;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) on[a->objectName()] = a->isEnabled();
        return on;
    };
    clipboard()->clear();
    EXPECT_EQ(enabled(), (std::map<QString, bool>{{"edit-undo", false}, {"edit-redo", false}, {"edit-cut", false},
                                                  {"edit-copy", false}, {"edit-paste", false}, {"edit-delete", false},
                                                  {"select-all", false}}));
    clipboard()->setText(QStringLiteral("p"));
    box.keys(QStringLiteral("ab"));
    box.setSelection(0, 1);
    EXPECT_EQ(enabled(), (std::map<QString, bool>{{"edit-undo", true}, {"edit-redo", false}, {"edit-cut", true},
                                                  {"edit-copy", true}, {"edit-paste", true}, {"edit-delete", true},
                                                  {"select-all", true}}));
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    menu->findChild<QAction*>(QStringLiteral("edit-delete"))->trigger();
    EXPECT_EQ(box.text(), QStringLiteral("b"));
    box.setReadOnly(true);
    box.selectAll();
    EXPECT_EQ(enabled(), (std::map<QString, bool>{{"edit-undo", false}, {"edit-redo", false}, {"edit-cut", false},
                                                  {"edit-copy", true}, {"edit-paste", false}, {"edit-delete", false},
                                                  {"select-all", true}}));
}

TEST(TextArea, AReadOnlyBoxTakesNoEdit) {
    Box box;
    box.setText(QStringLiteral("fixed"));
    box.setReadOnly(true);
    box.selectAll();
    clipboard()->setText(QStringLiteral("pasted"));
    box.keys(QStringLiteral("typed"));
    box.key(Qt::Key_Backspace);
    box.key(Qt::Key_Return);
    box.key(Qt::Key_V, Qt::ControlModifier);
    box.paste();
    box.cut();
    box.del();
    box.commit(QStringLiteral("committed"));
    box.drop(QStringLiteral("dropped"), box.rowStart(0));
    EXPECT_EQ(box.text(), QStringLiteral("fixed"));
    box.setSelection(0, 3);
    box.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("fix"));
}

// When the text shrinks below the view, the rows above come back into it: none stays hidden
// above a view that no scroll bar could move.
TEST(TextArea, WhenTheTextShrinksNoRowStaysHiddenAboveTheView) {
    Box box;
    box.setText(QStringLiteral("x\n") + QString(4097, u'q'));
    box.key(Qt::Key_Home, Qt::ControlModifier);
    box.key(Qt::Key_Down);
    box.key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_GT(box.verticalScrollBar()->value(), 100);
    box.key(Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("x\n"));
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
    EXPECT_EQ(box.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box.positionAt(box.rowEnd(0)), 1);
    EXPECT_EQ(box.positionAt(box.rowStart(1)), 2);
}

// Rows not yet in view are laid out while the box waits: the scroll bar comes to count them all.
TEST(TextArea, TheScrollBarComesToCountEveryRow) {
    Box box;
    box.setText(QString(20'000, u'x') + QStringLiteral("\nlast"));
    QScrollBar* bar = box.verticalScrollBar();
    // Every row of the long line holds as many characters as the first.
    const auto rows = [&] {
        const int perRow = box.positionAt(box.rowEnd(0));
        return (20'000 + perRow - 1) / perRow + 1;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() == rows() - bar->pageStep(); }))
        << bar->maximum() << " of " << rows() - bar->pageStep();
    box.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    box.key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace

// The cursor stays in view after a paste that brings up the scroll bar (and with it a narrower
// width), after a new text, and after any change of width, with a million characters as with ten.
TEST(TextArea, TheCursorStaysInViewWhateverChangesTheWidth) {
    const auto inView = [](Box& box) {
        const QRect r = box.cursorRect();
        return r.top() >= 0 && r.bottom() < box.viewport()->height() && box.positionAt(r.center()) == box.cursorPosition();
    };
    // Every turn of the event loop until the scroll bar has come and some turns after.
    const auto staysInView = [&](Box& box) {
        if (!inView(box)) return false;
        QScrollBar* bar = box.verticalScrollBar();
        for (int turn = 0; turn < 2000 && !bar->isVisible(); ++turn) {
            QCoreApplication::processEvents();
            if (!inView(box)) return false;
        }
        for (int turn = 0; turn < 100; ++turn) {
            QCoreApplication::processEvents();
            if (!inView(box)) return false;
        }
        return bar->isVisible() && bar->value() == bar->maximum();
    };
    const QString texts[] = {QStringLiteral("word ").repeated(200), QString(1'000'000, u'x'),
                             QStringLiteral("word ").repeated(200'000), QStringLiteral("a\nb\nc\nd\ne\nf\ng")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.size());
        Box box;
        clipboard()->setText(text);
        box.paste();
        EXPECT_TRUE(staysInView(box));
        EXPECT_EQ(box.cursorPosition(), text.size());
        for (const int width : {150, 420, 246}) {
            box.resize(width, 58);
            EXPECT_TRUE(inView(box)) << width;
            for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
            EXPECT_TRUE(inView(box)) << width;
        }
    }
}

// A new width keeps the text at the top of the view there, and leaves no room empty below the
// text's end: the rows from the top on are counted as laid out at the new width, not estimated
// (ideographs are far wider than an estimate in Latin letters takes them to be).
TEST(TextArea, ANewWidthKeepsTheTopOfTheView) {
    const QString ideographs = QString(300'000, QChar(0x6f22));
    for (const QString& text : {QString(1'000'000, u'x'), QStringLiteral("word\n") + ideographs,
                                QStringLiteral("word ").repeated(20'000) + u'\n' + ideographs}) {
        SCOPED_TRACE(text.size());
        Box box;
        box.setText(text);
        QScrollBar* bar = box.verticalScrollBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
        for (const int width : {150, 420, 246}) {
            bar->setValue(bar->maximum() - 3);
            const int top = box.positionAt(box.rowStart(0));
            box.resize(width, 58);
            // Where fewer rows are left below it, the view moves up only to show the last rows.
            const bool atEnd = box.positionAt(box.rowEnd(box.rowsInView() - 1)) == text.size();
            EXPECT_LE(box.positionAt(box.rowStart(0)), top) << width;
            if (!atEnd) {
                EXPECT_GT(box.positionAt(box.rowStart(1)), top) << width;
            }
        }
        // Wider, the view at the end shows the last rows and no room below them.
        box.resize(150, 58);
        bar->setValue(bar->maximum());
        box.resize(420, 58);
        EXPECT_EQ(box.positionAt(box.rowEnd(box.rowsInView() - 1)), text.size());
        EXPECT_EQ(bar->value(), bar->maximum());
    }
}
