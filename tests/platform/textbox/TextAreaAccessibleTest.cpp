// The text box as assistive technology sees it through Qt: its role, states and name, its text
// read by characters, words, sentences, rows and paragraphs (also in a line of a million
// characters), its cursor and selection, edits made through it, and the events that tell of
// typing and moving.
#include "platform/textbox/TextArea.h"

#include "support/PrintQString.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::TextArea;

// A box the size the task dialogs give it, shown and focused.
class Box : public TextArea {
public:
    Box() {
        resize(246, 58);
        show();
        activateWindow();
        setFocus();
    }
    QAccessibleInterface* access() { return QAccessible::queryAccessibleInterface(this); }
    QAccessibleTextInterface* reader() { return access()->textInterface(); }
    QAccessibleEditableTextInterface* editor() { return access()->editableTextInterface(); }
};

// Qt's accessibility switched on, as a screen reader switches it on, while it lives; the events
// about one object are kept as text.
class Listening {
public:
    explicit Listening(QObject* about) : about_(about) {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&Listening::record);
        platformAccessibility()->setActive(true);
    }
    ~Listening() {
        platformAccessibility()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    // The events since the last call.
    std::vector<std::string> heard() { return std::exchange(heard_, {}); }

private:
    static QPlatformAccessibility* platformAccessibility() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static std::string said(QAccessibleEvent* e) {
        const auto text = [](const QString& s) { return s.toStdString(); };
        switch (e->type()) {
        case QAccessible::TextInserted: {
            auto* t = static_cast<QAccessibleTextInsertEvent*>(e);
            return "insert " + std::to_string(t->changePosition()) + " " + text(t->textInserted());
        }
        case QAccessible::TextRemoved: {
            auto* t = static_cast<QAccessibleTextRemoveEvent*>(e);
            return "remove " + std::to_string(t->changePosition()) + " " + text(t->textRemoved());
        }
        case QAccessible::TextUpdated: {
            auto* t = static_cast<QAccessibleTextUpdateEvent*>(e);
            return "update " + std::to_string(t->changePosition()) + " " + text(t->textRemoved()) + ">" +
                   text(t->textInserted());
        }
        case QAccessible::TextCaretMoved:
            return "cursor " + std::to_string(static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition());
        case QAccessible::TextSelectionChanged: {
            auto* t = static_cast<QAccessibleTextSelectionEvent*>(e);
            return "selection " + std::to_string(t->selectionStart()) + " " + std::to_string(t->selectionEnd());
        }
        case QAccessible::StateChanged: {
            const QAccessible::State s = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
            return std::string("state") + (s.readOnly ? " readOnly" : "") + (s.editable ? " editable" : "");
        }
        default:
            return "event " + std::to_string(int(e->type()));
        }
    }
    static void record(QAccessibleEvent* e) {
        if (current_ && e->object() == current_->about_) current_->heard_.push_back(said(e));
    }

    static inline Listening* current_ = nullptr;
    QObject* about_;
    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<std::string> heard_;
};

using Heard = std::vector<std::string>;

TEST(TextAreaAccess, AnEditableMultiLineTextNamedByItsLabelOrGroup) {
    // As the task dialogs make it: in a group box titled with what it holds.
    QGroupBox group(QStringLiteral("Find"));
    group.resize(264, 95);
    auto* box = new TextArea(&group);
    box->setGeometry(9, 26, 246, 58);
    group.show();
    group.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&group));
    box->setFocus();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_NE(a->textInterface(), nullptr);
    EXPECT_NE(a->editableTextInterface(), nullptr);
    QAccessible::State s = a->state();
    EXPECT_TRUE(s.editable);
    EXPECT_TRUE(s.multiLine);
    EXPECT_TRUE(s.focusable);
    EXPECT_TRUE(s.focused);
    EXPECT_FALSE(s.readOnly);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Find"));
    // The name follows the title, as the insert dialog retitles its group for each task.
    group.setTitle(QStringLiteral("Insert Desired Width, ie: 20"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Insert Desired Width, ie: 20"));
    box->setAccessibleName(QStringLiteral("Own"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Own"));

    {
        Listening heard(box);
        box->setReadOnly(true);
        s = a->state();
        EXPECT_TRUE(s.readOnly);
        EXPECT_FALSE(s.editable);
        box->setReadOnly(true);
        box->setReadOnly(false);
        EXPECT_TRUE(a->state().editable);
        EXPECT_EQ(heard.heard(), (Heard{"state readOnly editable", "state readOnly editable"}));
    }

    // A label that names the box its buddy names it.
    QWidget form;
    auto* label = new QLabel(QStringLiteral("&Text"), &form);
    auto* named = new TextArea(&form);
    label->setBuddy(named);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(named)->text(QAccessible::Name), QStringLiteral("Text"));
}

struct Read {
    QAccessible::TextBoundaryType type;
    int offset;
    // What textAtOffset, textBeforeOffset and textAfterOffset give: text, start, end.
    const char* at;
    int atStart, atEnd;
    const char* before;
    int beforeStart, beforeEnd;
    const char* after;
    int afterStart, afterEnd;
};

void expectRead(QAccessibleTextInterface* t, const Read& r) {
    SCOPED_TRACE("boundary " + std::to_string(int(r.type)) + " at " + std::to_string(r.offset));
    int start = -1;
    int end = -1;
    EXPECT_EQ(t->textAtOffset(r.offset, r.type, &start, &end), QString::fromUtf8(r.at));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(r.atStart, r.atEnd)) << "at";
    EXPECT_EQ(t->textBeforeOffset(r.offset, r.type, &start, &end), QString::fromUtf8(r.before));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(r.beforeStart, r.beforeEnd)) << "before";
    EXPECT_EQ(t->textAfterOffset(r.offset, r.type, &start, &end), QString::fromUtf8(r.after));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(r.afterStart, r.afterEnd)) << "after";
}

// A line end is a character of its own; the other spans leave it out, and at it give the
// paragraph's last span, as Qt's own text boxes do. An empty line is an empty span.
TEST(TextAreaAccess, ReadsTheTextByCharactersWordsSentencesRowsAndParagraphs) {
    using Q = QAccessible;
    // O0 n1 e2 _3 t4 w5 o6 .7 _8 T9 h10 r11 e12 e13 \n14 \n15 S16 i17 x18 _19 e20 ́21 !22
    const QString text = QStringLiteral("One two. Three\n\nSix e\u0301!");
    const Read reads[] = {
        {Q::CharBoundary, 0, "O", 0, 1, "", 0, 0, "n", 1, 2},
        {Q::CharBoundary, 14, "\n", 14, 15, "e", 13, 14, "\n", 15, 16},
        {Q::CharBoundary, 20, "e\u0301", 20, 22, " ", 19, 20, "!", 22, 23},
        {Q::CharBoundary, 21, "e\u0301", 20, 22, " ", 19, 20, "!", 22, 23},
        {Q::CharBoundary, 23, "", 23, 23, "!", 22, 23, "", 23, 23},
        {Q::WordBoundary, 0, "One ", 0, 4, "", 0, 0, "two", 4, 7},
        {Q::WordBoundary, 3, "One ", 0, 4, "", 0, 0, "two", 4, 7},
        {Q::WordBoundary, 7, ". ", 7, 9, "two", 4, 7, "Three", 9, 14},
        {Q::WordBoundary, 14, "Three", 9, 14, ". ", 7, 9, "", 15, 15},
        {Q::WordBoundary, 15, "", 15, 15, "Three", 9, 14, "Six ", 16, 20},
        {Q::WordBoundary, 23, "!", 22, 23, "e\u0301", 20, 22, "", 23, 23},
        {Q::SentenceBoundary, 4, "One two. ", 0, 9, "", 0, 0, "Three", 9, 14},
        {Q::SentenceBoundary, 16, "Six e\u0301!", 16, 23, "", 15, 15, "", 23, 23},
        {Q::LineBoundary, 3, "One two. Three", 0, 14, "", 0, 0, "", 15, 15},
        {Q::LineBoundary, 15, "", 15, 15, "One two. Three", 0, 14, "Six e\u0301!", 16, 23},
        {Q::LineBoundary, 23, "Six e\u0301!", 16, 23, "", 15, 15, "", 23, 23},
        {Q::ParagraphBoundary, 14, "One two. Three", 0, 14, "", 0, 0, "", 15, 15},
        {Q::ParagraphBoundary, 17, "Six e\u0301!", 16, 23, "", 15, 15, "", 23, 23},
        {Q::NoBoundary, 5, "One two. Three\n\nSix e\u0301!", 0, 23, "", 0, 0, "", 23, 23},
    };
    Box box;
    box.setText(text);
    QAccessibleTextInterface* t = box.reader();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), 23);
    EXPECT_EQ(t->text(4, 7), QStringLiteral("two"));
    EXPECT_EQ(t->text(13, 17), QStringLiteral("e\n\nS"));
    EXPECT_EQ(t->text(20, -1), QStringLiteral("e\u0301!"));
    EXPECT_EQ(t->text(-5, 99), text);
    EXPECT_EQ(box.access()->text(QAccessible::Value), text);
    for (const Read& r : reads) expectRead(t, r);
}

// Rows are the rows the box shows: they wrap at blanks, the blank ending its row, and follow each
// other over the whole line.
TEST(TextAreaAccess, ALineIsARowOnScreen) {
    QString text;
    for (int i = 0; i < 12; ++i) text += QStringLiteral("alpha beta gamma ");
    text += QStringLiteral("end");
    Box box;
    box.setText(text);
    QAccessibleTextInterface* t = box.reader();
    // A row's height as Qt's text boxes have it: the font's line spacing, rounded up.
    const qreal rowHeight = std::ceil(QFontMetricsF(box.font()).lineSpacing());
    const QRect top = t->characterRect(0);
    QStringList rows;
    int start = 0;
    int end = 0;
    QString row = t->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    while (!row.isEmpty()) {
        SCOPED_TRACE("row " + std::to_string(rows.size()) + ": " + row.toStdString());
        const QRect first = t->characterRect(start);
        // Each row one row lower than the one before, in view or below it, at the same left.
        EXPECT_EQ(first.y(), top.y() + int(std::floor(rows.size() * rowHeight)));
        EXPECT_EQ(first.x(), top.x());
        rows.append(row);
        // Every character of a row is on the row.
        for (int i = start; i < end; ++i) {
            int s = -1;
            int e = -1;
            t->textAtOffset(i, QAccessible::LineBoundary, &s, &e);
            ASSERT_EQ(std::make_pair(s, e), std::make_pair(start, end)) << "at " << i;
            EXPECT_EQ(t->characterRect(i).y(), first.y()) << "at " << i;
        }
        const int rowEnd = end;
        row = t->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
        if (row.isEmpty()) break;
        EXPECT_EQ(start, rowEnd);
        EXPECT_TRUE(rows.back().endsWith(u' '));
        EXPECT_FALSE(row.startsWith(u' '));
    }
    EXPECT_GT(rows.size(), 5);
    EXPECT_EQ(rows.join(QString()), text);
}

// A million characters answer as a dozen do: each answer holds what was asked, words and
// sentences are found near the offset, and a row is the row on screen.
TEST(TextAreaAccess, AMillionCharactersAnswerNearTheOffset) {
    using Q = QAccessible;
    // x x x ... x _Needle._YYY...Y: the word at 500,000 is short, the runs around it long.
    const QString text = QString(499'999, u'x') + QStringLiteral(" Needle. ") + QString(1'000'000 - 500'008, u'Y');
    ASSERT_EQ(text.size(), 1'000'000);
    Box box;
    box.setText(text);
    QAccessibleTextInterface* t = box.reader();
    EXPECT_EQ(t->characterCount(), 1'000'000);
    EXPECT_EQ(t->text(499'998, 500'006), QStringLiteral("x Needle"));
    const Read reads[] = {
        {Q::CharBoundary, 500'000, "N", 500'000, 500'001, " ", 499'999, 500'000, "e", 500'001, 500'002},
        {Q::WordBoundary, 500'002, "Needle", 500'000, 500'006, "", 499'712, 500'000, ". ", 500'006, 500'008},
        {Q::CharBoundary, 999'999, "Y", 999'999, 1'000'000, "Y", 999'998, 999'999, "", 1'000'000, 1'000'000},
    };
    for (const Read& r : reads) {
        if (r.type != Q::WordBoundary) {
            expectRead(t, r);
            continue;
        }
        int start = -1;
        int end = -1;
        EXPECT_EQ(t->textAtOffset(r.offset, r.type, &start, &end), QString::fromUtf8(r.at));
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(r.atStart, r.atEnd));
        // The word before is the end of the run of x's and its blank: its last piece.
        EXPECT_EQ(t->textBeforeOffset(r.offset, r.type, &start, &end), QString(287, u'x') + u' ');
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(r.beforeStart, r.beforeEnd));
        EXPECT_EQ(t->textAfterOffset(r.offset, r.type, &start, &end), QString::fromUtf8(r.after));
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(r.afterStart, r.afterEnd));
    }
    int start = -1;
    int end = -1;
    // The sentence up to the Y's is long: the piece around the offset, up to its end.
    EXPECT_EQ(t->textAtOffset(500'002, Q::SentenceBoundary, &start, &end), QString(287, u'x') + QStringLiteral(" Needle. "));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(499'712, 500'008));
    EXPECT_EQ(t->textAfterOffset(500'002, Q::SentenceBoundary, &start, &end), QString(728, u'Y'));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(500'008, 500'736));
    EXPECT_TRUE(t->textAtOffset(3, Q::ParagraphBoundary, &start, &end) == text);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 1'000'000));

    // In a line of x's every row holds as many; the row at 500,000 is the one on screen there.
    box.setText(QString(1'000'000, u'x'));
    t->textAtOffset(0, Q::LineBoundary, &start, &end);
    const int n = end;
    ASSERT_GT(n, 10);
    const int k = 500'000 / n;
    EXPECT_EQ(t->textAtOffset(500'000, Q::LineBoundary, &start, &end), QString(n, u'x'));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(k * n, k * n + n));
    t->textBeforeOffset(500'000, Q::LineBoundary, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(k * n - n, k * n));
    t->textAfterOffset(500'000, Q::LineBoundary, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(k * n + n, k * n + 2 * n));
    t->textAtOffset(1'000'000, Q::LineBoundary, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(999'999 / n * n, 1'000'000));
    // Scrolled to it, the row shows at the top of the box, the cursor left where it was.
    t->scrollToSubstring(500'000, 500'001);
    const QRect shown = t->characterRect(500'000);
    const QRect viewport(box.viewport()->mapToGlobal(QPoint(0, 0)), box.viewport()->size());
    EXPECT_TRUE(viewport.contains(shown)) << shown.y() << " in " << viewport.y() << ".." << viewport.bottom();
    EXPECT_EQ(t->offsetAtPoint(shown.center()), 500'000);
    EXPECT_EQ(box.cursorPosition(), 0);
}

TEST(TextAreaAccess, CharacterPlacesAndPointsAgree) {
    Box box;
    box.setText(QStringLiteral("ab\ncd"));
    QAccessibleTextInterface* t = box.reader();
    const QRect a = t->characterRect(0);
    const QRect b = t->characterRect(1);
    const QFontMetricsF metrics(box.font());
    EXPECT_NEAR(a.width(), metrics.horizontalAdvance(u'a'), 1.0);
    EXPECT_NEAR(b.x(), a.x() + metrics.horizontalAdvance(u'a'), 1.0);
    EXPECT_EQ(b.y(), a.y());
    // Rows as Qt's text boxes have them: the font's line spacing, rounded up.
    const int rowHeight = int(std::ceil(metrics.lineSpacing()));
    EXPECT_EQ(a.height(), rowHeight);
    // The line end has no width; the next line is one row lower.
    EXPECT_EQ(t->characterRect(2).width(), 0);
    EXPECT_EQ(t->characterRect(3).y(), a.y() + rowHeight);
    EXPECT_EQ(t->characterRect(3).x(), a.x());
    EXPECT_TRUE(t->characterRect(5).isNull());
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(t->offsetAtPoint(t->characterRect(i).center() - QPoint(1, 0)), i) << i;
    EXPECT_EQ(t->offsetAtPoint(box.viewport()->mapToGlobal(QPoint(-3, 5))), -1);
}

TEST(TextAreaAccess, SetsTheCursorAndTheSelection) {
    Box box;
    box.setText(QStringLiteral("abcdef"));
    QAccessibleTextInterface* t = box.reader();
    t->setCursorPosition(4);
    EXPECT_EQ(box.cursorPosition(), 4);
    EXPECT_EQ(t->cursorPosition(), 4);
    EXPECT_EQ(t->selectionCount(), 0);
    t->setSelection(0, 5, 2);
    EXPECT_EQ(box.anchorPosition(), 5);
    EXPECT_EQ(box.cursorPosition(), 2);
    int start = -1;
    int end = -1;
    t->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(2, 5));
    EXPECT_EQ(t->selectionCount(), 1);
    t->selection(1, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    EXPECT_EQ(box.cursorPosition(), 2);
    t->addSelection(1, 99);
    EXPECT_EQ(box.selectedText(), QStringLiteral("bcdef"));
    t->setCursorPosition(-4);
    EXPECT_EQ(box.cursorPosition(), 0);
}

// An edit through the box's interface is the user's: undo takes it back, textChanged tells of
// it, and the cursor stays on the text around it.
TEST(TextAreaAccess, EditsAreTheUsersEditsThatUndoTakesBack) {
    struct Case {
        const char* name;
        int anchor, position;  // in "abcdef"
        std::function<void(QAccessibleEditableTextInterface*)> edit;
        const char* text;
        int anchorAfter, positionAfter;
    };
    const Case cases[] = {
        {"insert before the cursor", 3, 3, [](auto* e) { e->insertText(1, QStringLiteral("ZZ")); }, "aZZbcdef", 5, 5},
        {"insert at the cursor", 3, 3, [](auto* e) { e->insertText(3, QStringLiteral("ZZ")); }, "abcZZdef", 5, 5},
        {"insert after the cursor", 3, 3, [](auto* e) { e->insertText(4, QStringLiteral("ZZ")); }, "abcdZZef", 3, 3},
        {"delete around the cursor", 3, 3, [](auto* e) { e->deleteText(2, 5); }, "abf", 2, 2},
        {"delete before a selection", 4, 6, [](auto* e) { e->deleteText(0, 2); }, "cdef", 2, 4},
        {"replace, line ends made \\n", 0, 0, [](auto* e) { e->replaceText(1, 3, QStringLiteral("X\r\nY")); },
         "aX\nYdef", 0, 0},
        {"replace backwards", 6, 6, [](auto* e) { e->replaceText(5, 1, QStringLiteral("-")); }, "a-f", 3, 3},
        {"past the end", 0, 0, [](auto* e) { e->insertText(40, QStringLiteral("!")); }, "abcdef!", 0, 0},
    };
    Box box;
    QSignalSpy changed(&box, &TextArea::textChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText(QStringLiteral("abcdef"));
        box.setSelection(c.anchor, c.position);
        changed.clear();
        c.edit(box.editor());
        EXPECT_EQ(box.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(box.anchorPosition(), c.anchorAfter);
        EXPECT_EQ(box.cursorPosition(), c.positionAfter);
        box.undo();
        EXPECT_EQ(box.text(), QStringLiteral("abcdef"));
        EXPECT_EQ(box.anchorPosition(), c.anchor);
        EXPECT_EQ(box.cursorPosition(), c.position);
    }
    // The whole text as the value, undone as one edit.
    box.access()->setText(QAccessible::Value, QStringLiteral("new"));
    EXPECT_EQ(box.text(), QStringLiteral("new"));
    box.undo();
    EXPECT_EQ(box.text(), QStringLiteral("abcdef"));
    // A read-only box takes nothing.
    box.setReadOnly(true);
    changed.clear();
    box.editor()->insertText(0, QStringLiteral("no"));
    box.editor()->deleteText(0, 6);
    box.access()->setText(QAccessible::Value, QStringLiteral("no"));
    EXPECT_EQ(box.text(), QStringLiteral("abcdef"));
    EXPECT_EQ(changed.count(), 0);
}

// The events of typing and moving, each with its place and text, as Qt's own text boxes send
// them: a change of the text, then the cursor, then the selection.
TEST(TextAreaAccess, TypingAndMovingSendTheirEvents) {
    Box box;
    box.setText(QStringLiteral("hello"));
    Listening listening(&box);
    struct Step {
        const char* name;
        std::function<void()> act;
        Heard heard;
    };
    const Step steps[] = {
        {"End", [&] { QTest::keyClick(&box, Qt::Key_End); }, {"cursor 5"}},
        {"typing x", [&] { QTest::keyClicks(&box, QStringLiteral("x")); }, {"insert 5 x", "cursor 6"}},
        {"Shift+Left", [&] { QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier); }, {"cursor 5", "selection 6 5"}},
        {"Left ends the selection at its start", [&] { QTest::keyClick(&box, Qt::Key_Left); }, {"selection 5 5"}},
        {"Backspace", [&] { QTest::keyClick(&box, Qt::Key_Backspace); }, {"remove 4 o", "cursor 4"}},
        {"Select All", [&] { box.selectAll(); }, {"cursor 5", "selection 0 5"}},
        {"typing over it", [&] { QTest::keyClicks(&box, QStringLiteral("y")); },
         {"update 0 hellx>y", "cursor 1", "selection 1 1"}},
        {"undo", [&] { box.undo(); }, {"update 0 y>hellx", "cursor 5", "selection 0 5"}},
        {"a new text", [&] { box.setText(QStringLiteral("a\nb")); }, {"update 0 hellx>a\nb", "cursor 0", "selection 0 0"}},
        {"Down", [&] { QTest::keyClick(&box, Qt::Key_Down); }, {"cursor 2"}},
        {"inserted through the interface", [&] { box.editor()->insertText(0, QStringLiteral("ZZ")); },
         {"insert 0 ZZ", "cursor 4"}},
        {"a read-only box", [&] { box.setReadOnly(true); }, {"state readOnly editable"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(listening.heard(), step.heard);
    }
}

// The text a change removed is copied only while someone listens for it.
TEST(TextAreaAccess, RemovedTextIsKeptOnlyWhileAsked) {
    platform::TextAreaModel model;
    bool listening = false;
    std::vector<QString> removed;
    model.setKeepsRemovedText([&] { return listening; });
    model.setChangeListener([&](const platform::TextChange& c) { removed.push_back(c.removedText); });
    model.setText(QStringLiteral("hello"));
    model.replace(1, 4, QStringLiteral("-"));
    listening = true;
    model.replace(0, 2, QString());
    model.undo();
    EXPECT_EQ(removed, (std::vector<QString>{QString(), QString(), QStringLiteral("h-"), QString()}));
}

} // namespace
