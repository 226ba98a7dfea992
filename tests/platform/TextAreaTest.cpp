// The task dialogs' text box: pastes of nothing, text kept exactly, long lines held in pieces
// that editing passes over.
#include "platform/LinePieces.h"
#include "platform/TextArea.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::TextArea;

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

// The longest block of the box's document: what one layout pass takes on.
int longestBlock(const TextArea& box) {
    int most = 0;
    // A QTextBlock's length counts its block separator, so length() - 1 is its text alone.
    for (QTextBlock b = box.document()->firstBlock(); b.isValid(); b = b.next()) most = std::max(most, b.length() - 1);
    return most;
}

// With KeepAnchor, the anchor stays where the previous call left it, so two calls build a
// selection.
void putCursor(TextArea& box, int position, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor) {
    QTextCursor c = box.textCursor();
    c.setPosition(position, mode);
    box.setTextCursor(c);
}

// characterCount includes the document's final separator, so the last position is one less: for
// "kept" that is 4, after the last character.
void toEnd(TextArea& box) { putCursor(box, box.document()->characterCount() - 1); }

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
         // The menu exists only for this paste and is freed by the unique_ptr. Its paste action is
         // found by the object name "edit-paste".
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
        // What a clipboard nobody owns gives under X: Qt 6.4's own paste ends the program on it.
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
    TextArea box;
    box.resize(246, 58);
    for (const Clip& clip : clips) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(clip.name) + " by " + way.name);
            // A fresh QMimeData is made for each paste, since setting it hands it to the
            // clipboard.
            clipboard()->setMimeData(clip.make());
            // The text is reset before every paste, so a failure under one way cannot carry over
            // to the next.
            box.setText(QStringLiteral("kept"));
            toEnd(box);
            way.paste(box);
            EXPECT_EQ(box.text(), QStringLiteral("kept"));
            EXPECT_EQ(box.textCursor().position(), 4);
        }
    }
    // Last case: an emptied clipboard, pasted by every way in a row.
    clipboard()->clear();
    box.setText(QStringLiteral("kept"));
    for (const Way& way : kWays) way.paste(box);
    EXPECT_EQ(box.text(), QStringLiteral("kept"));
}

TEST(TextArea, EveryWayOfPastingInsertsTheTextExactly) {
    // The pasted text holds a no-break space, a line separator U+2028, a tab and a trailing \n,
    // all of which must arrive unchanged.
    const QString pasted = QStringLiteral("\u00A0no-break, line\u2028separator\tand tab \n");
    TextArea box;
    box.resize(246, 58);
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        clipboard()->setText(pasted);
        box.setText(QStringLiteral("ab"));
        putCursor(box, 1);
        way.paste(box);
        EXPECT_EQ(box.text(), u'a' + pasted + u'b');
        // The cursor lands right after the inserted text. With one 'a' before it, that is 1 plus
        // the pasted length.
        EXPECT_EQ(box.textCursor().position(), 1 + pasted.size());
    }
    // Over a selection, as typing does.
    clipboard()->setText(QStringLiteral("X"));
    box.setText(QStringLiteral("abcd"));
    putCursor(box, 1);
    // "bc" is selected (positions 1 to 3), so the paste replaces it and gives "aXd".
    putCursor(box, 3, QTextCursor::KeepAnchor);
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
    // Each case goes in through setText and through paste. Only the \r\n, \r and U+2029 case comes
    // back changed, each turned into \n.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"blanks and line ends kept", QStringLiteral(" a\nb "), QStringLiteral(" a\nb ")},
        {"a line end alone", QStringLiteral("\n"), QStringLiteral("\n")},
        {"empty lines at the end", QStringLiteral("a\n\n"), QStringLiteral("a\n\n")},
        {"a no-break space", QStringLiteral("no\u00A0break"), QStringLiteral("no\u00A0break")},
        {"a line separator", QStringLiteral("a\u2028b"), QStringLiteral("a\u2028b")},
        {"a tab and a pair", QStringLiteral("\t") + smile, QStringLiteral("\t") + smile},
        {"other line ends become \\n", QStringLiteral("a\r\nb\rc\u2029d"), QStringLiteral("a\nb\nc\nd")},
        {"a line a little too long", QString(4097, u'x'), QString(4097, u'x')},
        {"a million without a blank", QString(1'000'000, u'x'), QString(1'000'000, u'x')},
        {"a hundred thousand of words", words, words},
        {"long lines between short ones", QStringLiteral("a\n") + QString(9000, u'y') + QStringLiteral("\n\nb") + QString(5000, u'z'),
         QStringLiteral("a\n") + QString(9000, u'y') + QStringLiteral("\n\nb") + QString(5000, u'z')},
        {"pairs where lines are cut", QString(5000, u'y') + smile.repeated(3000), QString(5000, u'y') + smile.repeated(3000)},
    };
    TextArea box;
    box.resize(246, 58);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(c.in);
        EXPECT_TRUE(box.text() == c.out);
        // The text returned is whole, yet no block may exceed the longest whole line: long lines
        // are held in several blocks that text() joins back.
        EXPECT_LE(longestBlock(box), platform::kLongestWholeLine);
        EXPECT_EQ(box.textCursor().position(), 0);

        box.setText(QString());
        clipboard()->setText(c.in);
        box.paste();
        EXPECT_TRUE(box.text() == c.out);
        EXPECT_LE(longestBlock(box), platform::kLongestWholeLine);

        // The clipboard still holds c.in from the paste above, so it is cleared first; only the
        // copy can then make it equal again.
        clipboard()->clear();
        box.selectAll();
        box.copy();
        EXPECT_TRUE(clipboard()->text() == c.out);
    }
}

// "a" x 2048 | "b" x 2048 | "c": one line held in three pieces.
class TextAreaPieces : public ::testing::Test {
public:
    void SetUp() override {
        box.resize(246, 58);
        box.setText(a + b + u'c');
        // 2048 a's, 2048 b's and "c" are held in three blocks, the second a continuation of the
        // first line rather than a line of its own.
        ASSERT_EQ(box.document()->blockCount(), 3);
        ASSERT_TRUE(TextArea::continuesLine(box.document()->findBlockByNumber(1)));
    }
    int pieceStart(int n) const { return box.document()->findBlockByNumber(n).position(); }
    // A block's end is its position plus its length minus its separator. For piece 0 that is 2048,
    // and piece 1 then starts at 2049, since the cut itself takes a position.
    int pieceEnd(int n) const {
        const QTextBlock block = box.document()->findBlockByNumber(n);
        return block.position() + block.length() - 1;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&box, k, m); }

    const QString a = QString(2048, u'a');
    const QString b = QString(2048, u'b');
    TextArea box;
};

TEST_F(TextAreaPieces, EditingPassesOverTheCuts) {
    struct Case {
        const char* name;
        std::function<int(TextAreaPieces&)> at;
        std::function<void(TextAreaPieces&)> keys;
        QString text;
    };
    const QString c = QStringLiteral("c");
    // Worked from the fixture: Backspace at 2049 removes the last 'a', not the cut. Delete at 2048
    // removes the first 'b'. Shift+Right twice from 2047 selects one 'a' and one 'b' across the
    // cut, which X replaces.
    const Case cases[] = {
        {"Backspace at a piece's start takes the character before the cut",
         [](TextAreaPieces& t) { return t.pieceStart(1); }, [](TextAreaPieces& t) { t.key(Qt::Key_Backspace); },
         a.left(2047) + b + c},
        {"Delete at a piece's end takes the character after the cut",
         [](TextAreaPieces& t) { return t.pieceEnd(0); }, [](TextAreaPieces& t) { t.key(Qt::Key_Delete); },
         a + b.left(2047) + c},
        {"Right crosses the cut and a character",
         [](TextAreaPieces& t) { return t.pieceEnd(0); },
         [](TextAreaPieces& t) {
             t.key(Qt::Key_Right);
             t.key(Qt::Key_X);
         },
         a + u'b' + u'x' + b.left(2047) + c},
        {"Left crosses the cut and a character",
         [](TextAreaPieces& t) { return t.pieceStart(1); },
         [](TextAreaPieces& t) {
             t.key(Qt::Key_Left);
             t.key(Qt::Key_X);
         },
         a.left(2047) + u'x' + u'a' + b + c},
        {"Shift+Right selects across the cut",
         [](TextAreaPieces& t) { return t.pieceEnd(0) - 1; },
         [](TextAreaPieces& t) {
             t.key(Qt::Key_Right, Qt::ShiftModifier);
             t.key(Qt::Key_Right, Qt::ShiftModifier);
             t.key(Qt::Key_X);
         },
         a.left(2047) + u'x' + b.left(2047) + c},
        {"Return in a piece ends the line there",
         [](TextAreaPieces& t) { return t.pieceStart(1) + 10; }, [](TextAreaPieces& t) { t.key(Qt::Key_Return); },
         a + b.left(10) + u'\n' + b.mid(10) + c},
        {"Shift+Return too", [](TextAreaPieces& t) { return t.pieceStart(1); },
         [](TextAreaPieces& t) { t.key(Qt::Key_Return, Qt::ShiftModifier); }, a + u'\n' + b + c},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case edits the box, so SetUp rebuilds the three pieces first.
        SetUp();
        putCursor(box, test.at(*this));
        test.keys(*this);
        EXPECT_TRUE(box.text() == test.text);
    }
    // After a line end typed into a piece, the rest of that line still continues it.
    SetUp();
    putCursor(box, pieceStart(1) + 10);
    key(Qt::Key_Return);
    // The cursor is at the start of the block the Return made, which begins a real line. The "c"
    // piece after it still continues that new line.
    EXPECT_FALSE(TextArea::continuesLine(box.textCursor().block()));
    EXPECT_TRUE(TextArea::continuesLine(box.textCursor().block().next()));
}

TEST_F(TextAreaPieces, ASelectionAcrossACutIsCopiedWithoutIt) {
    // Selects 2046 to 2051: "aa", the cut, then "bb". The copy must give the four letters without
    // the cut, and the cut removes only those four.
    putCursor(box, pieceEnd(0) - 2);
    putCursor(box, pieceStart(1) + 2, QTextCursor::KeepAnchor);
    box.copy();
    EXPECT_EQ(clipboard()->text(), QStringLiteral("aabb"));
    box.cut();
    EXPECT_TRUE(box.text() == a.left(2046) + b.mid(2) + u'c');
    box.undo();
    EXPECT_TRUE(box.text() == a + b + u'c');
}

TEST(TextArea, ALineGrownLongIsCutAndUndoneWithTheEditThatGrewIt) {
    // 4096 characters is a line linePieceCuts leaves whole. Each edit below makes one line longer:
    // 4097 by typing, 8192 by joining, and 8190 by deleting "x\nx" at 4095 to 4098.
    const QString line(4096, u'x');
    const QString twoLines = line + u'\n' + line;
    struct Case {
        const char* name;
        std::function<void(TextArea&)> edit;
        QString text;
    };
    const Case cases[] = {
        {"a character typed", [](TextArea& b) {
             putCursor(b, 4096);
             QTest::keyClick(&b, Qt::Key_Y);
         }, line + u'y' + u'\n' + line},
        {"two lines joined by Backspace", [](TextArea& b) {
             putCursor(b, 4097);
             QTest::keyClick(&b, Qt::Key_Backspace);
         }, line + line},
        {"two lines joined by Delete", [](TextArea& b) {
             putCursor(b, 4096);
             QTest::keyClick(&b, Qt::Key_Delete);
         }, line + line},
        // As Edit > Delete does.
        {"two lines joined by deleting a selection", [](TextArea& b) {
             putCursor(b, 4095);
             putCursor(b, 4098, QTextCursor::KeepAnchor);
             b.textCursor().removeSelectedText();
         }, line.left(4095) + line.mid(1)},
    };
    TextArea box;
    box.resize(246, 58);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(twoLines);
        c.edit(box);
        // Events are run before the checks, so cuts made after the edit call returns are in place.
        QCoreApplication::processEvents();
        EXPECT_LE(longestBlock(box), platform::kLongestWholeLine);
        EXPECT_TRUE(box.text() == c.text);
        // One undo takes back the edit and its cuts, and nothing cuts the line again.
        box.undo();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.text() == twoLines);
        EXPECT_EQ(box.document()->blockCount(), 2);
        // The single undo took the edit and its cuts together, leaving nothing undoable since
        // setText.
        EXPECT_FALSE(box.document()->isUndoAvailable());
        box.redo();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.text() == c.text);
        EXPECT_LE(longestBlock(box), platform::kLongestWholeLine);
        // The redo brought back the edit with its cuts in one step, so no redo is left.
        EXPECT_EQ(box.document()->availableRedoSteps(), 0);
    }
}

// An edit outside an edit block is undone in two steps, its cuts first; what an undo brings back
// is never cut again, or the next undo would only undo that.
TEST(TextArea, AnUndoneCutIsNotMadeAgain) {
    const QString line(4096, u'x');
    TextArea box;
    box.setText(line + u'\n' + line);
    // The insert goes through a cursor of its own rather than a key, so it is an edit outside an
    // edit block.
    QTextCursor c(box.document());
    c.setPosition(4096);
    c.insertText(QStringLiteral("y"));
    QCoreApplication::processEvents();
    // The 4097-character line is cut at 2048 and 4096, as linePieceCuts cuts it, into three
    // blocks. With the second line that makes four.
    EXPECT_EQ(box.document()->blockCount(), 4);
    box.undo();
    QCoreApplication::processEvents();
    // The first undo removes only the cuts. The 4097-character line with its 'y' stays in one
    // block and must not be cut again.
    EXPECT_EQ(box.document()->blockCount(), 2);
    EXPECT_TRUE(box.text() == line + u'y' + u'\n' + line);
    box.undo();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.text() == line + u'\n' + line);
    EXPECT_FALSE(box.document()->isUndoAvailable());
}

TEST(TextArea, TextWithBlanksWrapsBetweenWords) {
    TextArea box;
    box.resize(246, 58);
    box.show();
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
    box.setText(text);
    const QTextBlock block = box.document()->firstBlock();
    // Asking for the block's rectangle makes the layout lay the block out, so its QTextLayout has
    // lines to inspect.
    box.document()->documentLayout()->blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    ASSERT_GT(layout->lineCount(), 1);
    // Each wrapped line must begin right after a blank: a break between words, never inside one.
    for (int i = 1; i < layout->lineCount(); ++i) EXPECT_EQ(text[layout->lineAt(i).textStart() - 1], u' ') << i;
}

} // namespace
