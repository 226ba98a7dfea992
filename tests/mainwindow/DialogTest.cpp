/*
 * Tests the find, insert and columns task dialogs as the main window opens them, through a fixture
 * that double-clicks list items by their text and records each task start in dialogStarts. Each
 * dialog class gives its one live instance through Existing(), or null once it is closed, while
 * the mCodeBaseGlv globals hold each dialog's visible flag and task number. Proceed hands the
 * typed text to a task, and w->endJob() must end that job before another Proceed can start one.
 * Tests call flushDeletes() after a dialog closes, before they open that dialog again.
 */
#include "DispatchFixture.h"

#include "mainwindow/wColumns.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wInsert.h"
#include "support/Recorders.h"
#include "app/mCodeBaseCsh.h"

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QMimeData>
#include <QTest>

#include <functional>

namespace {

using Dialogs = DispatchFixture;

// These are the visible texts of the list items that doubleClick looks for, so each must match its
// item's text character for character.
const QString kReplaceText = QStringLiteral("Replace Text");
const QString kFindContains = QStringLiteral("Find Contains");
const QString kCount = QStringLiteral("Count Occurences");
const QString kRemoveText = QStringLiteral("Remove Text");
const QString kRemoveAfter = QStringLiteral("Remove Text After ...");
const QString kPadLeft = QStringLiteral("Insert Left Padding, Align Right");
const QString kInsertBegin = QStringLiteral("Insert at the Beginning of the Column");
const QString kSpecific = QStringLiteral("Show Duplicate Rows - Specific Columns");

void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Task numbers 0, 1 and 6 keep the full 274-pixel dialog with its Replace box, and numbers 2 to 5
// shrink it to 183. The buttons move up by the same 91 pixels (234 to 143), so they stay 40 pixels
// above the bottom edge.
TEST_F(Dialogs, FindDialogShrinksForEveryTaskButReplace) {
    struct Case {
        int number;
        int height;
        int buttonTop;
        bool replaceBox;
    };
    const Case cases[] = {{1, 274, 234, true}, {2, 183, 143, false}, {3, 183, 143, false},
                          {4, 183, 143, false}, {5, 183, 143, false}, {0, 274, 234, true},
                          {6, 274, 234, true}};
    // Both platform codes are tried. Only the button height depends on the platform: 30 pixels for
    // "L" and 20 for "M".
    for (const char* platform : {"L", "M"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(platform) + " number " + std::to_string(c.number));
            // The platform and the find number are set before sOpenFindWindow, because the opener
            // reads these globals when it builds the dialog.
            mCodeBaseGlv::SETpPlatform(QString::fromLatin1(platform));
            mCodeBaseGlv::SETpFindNumber(c.number);
            w->sOpenFindWindow();
            wFind* d = wFind::Existing();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Find"));
            EXPECT_EQ(d->size(), QSize(304, c.height));
            EXPECT_EQ(d->grp1->title(), QStringLiteral("Find"));
            EXPECT_EQ(d->grp2->title(), QStringLiteral("Replace"));
            EXPECT_EQ(d->edtReplace->isVisible(), c.replaceBox);
            const int buttonHeight = QLatin1String(platform) == QLatin1String("L") ? 30 : 20;
            EXPECT_EQ(d->pbProceed->geometry(), QRect(195, c.buttonTop, 80, buttonHeight));
            EXPECT_EQ(d->pbCancel->geometry(), QRect(103, c.buttonTop, 80, buttonHeight));
            EXPECT_EQ(d->edtFind->mapTo(d, QPoint(0, 0)), QPoint(29, 32));
            // Cancel destroys the instance and resets the find number to 0, which is why each case
            // sets its number again.
            click(d->pbCancel);
            EXPECT_EQ(wFind::Existing(), nullptr);
            EXPECT_EQ(mCodeBaseGlv::GETpFindNumber(), 0);
            flushDeletes();
        }
    }
}

// Like the find dialog, these dialogs keep their buttons 40 pixels above the bottom: 153 - 113 for
// Insert and 174 - 134 for Columns.
TEST_F(Dialogs, InsertAndColumnsDialogsKeepTheirDesign) {
    for (const char* platform : {"L", "M"}) {
        mCodeBaseGlv::SETpPlatform(QString::fromLatin1(platform));
        const int buttonHeight = QLatin1String(platform) == QLatin1String("L") ? 30 : 20;
        doubleClick(kInsertBegin);
        wInsert* in = wInsert::Existing();
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->windowTitle(), QStringLiteral("Insert"));
        EXPECT_EQ(in->size(), QSize(304, 153));
        EXPECT_EQ(in->pbProceed->geometry(), QRect(195, 113, 80, buttonHeight));
        EXPECT_EQ(in->pbCancel->geometry(), QRect(103, 113, 80, buttonHeight));
        EXPECT_EQ(in->edtInsert->mapTo(in, QPoint(0, 0)), QPoint(29, 32));
        click(in->pbCancel);

        doubleClick(kSpecific);
        wColumns* co = wColumns::Existing();
        ASSERT_NE(co, nullptr);
        EXPECT_EQ(co->windowTitle(), QStringLiteral("Columns"));
        EXPECT_EQ(co->size(), QSize(304, 174));
        EXPECT_EQ(co->grp1->title(), QStringLiteral("Enter Column Numbers to Search"));
        EXPECT_EQ(co->StaticText1->text(), QStringLiteral("Use a SPACE between Column Numbers"));
        EXPECT_EQ(co->pbProceed->geometry(), QRect(195, 134, 80, buttonHeight));
        EXPECT_EQ(co->pbCancel->geometry(), QRect(103, 134, 80, buttonHeight));
        click(co->pbCancel);
        // Cancel on the columns dialog clears its visible flag as well as closing it.
        EXPECT_FALSE(mCodeBaseGlv::GETpColumnVisible());
        flushDeletes();
    }
}

// The dialog is window-modal over w, but doubleClick still returns while the dialog stays on
// screen.
TEST_F(Dialogs, ShownWindowModalOverTheMainWindowWithoutWaiting) {
    doubleClick(kReplaceText);  // returns: the dialog does not block the caller
    wFind* d = wFind::Existing();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    EXPECT_EQ(d->parentWidget(), w);
    EXPECT_TRUE(d->isWindow());
    // Neither button is default or auto-default, so QDialog gives Enter to no button and Enter
    // cannot trigger Proceed or Cancel.
    EXPECT_FALSE(d->pbProceed->isDefault() || d->pbProceed->autoDefault());
    EXPECT_FALSE(d->pbCancel->isDefault() || d->pbCancel->autoDefault());
    // No cancel button: Escape leaves the dialog and its flag alone.
    QTest::keyClick(d->edtFind, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(mCodeBaseGlv::GETpFindVisible());
    // Tab moves on instead of typing a tab.
    d->edtFind->setFocus();
    EXPECT_TRUE(d->edtFind->tabChangesFocus());
}

// One opener toggles its dialog. A second item that belongs to the same dialog closes it but still
// stores its own task number, so the next double click opens the dialog for that task.
TEST_F(Dialogs, OpenersToggleTheirDialogAndCloseTheOthersTheyAnswerFor) {
    // The same item twice: shown, then closed.
    doubleClick(kReplaceText);
    ASSERT_NE(wFind::Existing(), nullptr);
    doubleClick(kReplaceText);
    EXPECT_EQ(wFind::Existing(), nullptr);
    EXPECT_FALSE(mCodeBaseGlv::GETpFindVisible());

    // A second item of the same dialog closes it; the third double click shows it for that item.
    doubleClick(kReplaceText);
    doubleClick(kCount);
    EXPECT_EQ(wFind::Existing(), nullptr);
    // The number is 3 from the Count item, even though that double click only closed the dialog.
    EXPECT_EQ(mCodeBaseGlv::GETpFindNumber(), 3);
    flushDeletes();
    doubleClick(kCount);
    ASSERT_NE(wFind::Existing(), nullptr);
    // Count is task 3, one of the shrunken layouts, so it shows no Replace box.
    EXPECT_FALSE(wFind::Existing()->edtReplace->isVisible());

    // The columns item closes the find dialog and shows its own.
    doubleClick(kSpecific);
    EXPECT_EQ(wFind::Existing(), nullptr);
    EXPECT_FALSE(mCodeBaseGlv::GETpFindVisible());
    ASSERT_NE(wColumns::Existing(), nullptr);

    // A removal item leaves the columns dialog open and its flag set.
    doubleClick(kRemoveText);
    // Removal items open the insert dialog next to the columns dialog instead of closing it.
    EXPECT_NE(wColumns::Existing(), nullptr);
    EXPECT_TRUE(mCodeBaseGlv::GETpColumnVisible());
    ASSERT_NE(wInsert::Existing(), nullptr);
    EXPECT_TRUE(mCodeBaseGlv::GETpInsertVisible());

    // A find item closes both.
    doubleClick(kFindContains);
    EXPECT_EQ(wColumns::Existing(), nullptr);
    EXPECT_EQ(wInsert::Existing(), nullptr);
    EXPECT_FALSE(mCodeBaseGlv::GETpColumnVisible());
    EXPECT_FALSE(mCodeBaseGlv::GETpInsertVisible());
    ASSERT_NE(wFind::Existing(), nullptr);
    // Find Contains falls in the 2 to 5 range, so the dialog opens at the short height of 183.
    EXPECT_EQ(wFind::Existing()->height(), 183);
}

// rb1[0] picks all columns and rb1[1] picks chosen columns, and pAllColumns follows rb1[0]. Insert
// items switch the scope to chosen columns, whether they open the dialog or close it.
TEST_F(Dialogs, InsertItemsForceTheColumnScopeAndSetTheirPrompt) {
    w->rb1[0]->setChecked(true);
    ASSERT_TRUE(w->pAllColumns);
    doubleClick(kPadLeft);
    EXPECT_FALSE(w->pAllColumns);
    EXPECT_FALSE(w->rb1[0]->isChecked());
    EXPECT_TRUE(w->rb1[1]->isChecked());
    ASSERT_NE(wInsert::Existing(), nullptr);
    EXPECT_EQ(wInsert::Existing()->grp1->title(), QStringLiteral("Insert Desired Width, ie: 20"));

    // Closing through an insert item forces the scope too.
    w->rb1[0]->setChecked(true);
    doubleClick(kInsertBegin);
    EXPECT_EQ(wInsert::Existing(), nullptr);
    EXPECT_FALSE(w->pAllColumns);
    flushDeletes();

    // A removal item neither sets a caption nor touches the scope: a fresh dialog reads "Text".
    w->rb1[0]->setChecked(true);
    // Remove After is task 7 of the insert dialog. It sets no prompt, so the group keeps its
    // default title "Text".
    doubleClick(kRemoveAfter);
    ASSERT_NE(wInsert::Existing(), nullptr);
    EXPECT_EQ(wInsert::Existing()->grp1->title(), QStringLiteral("Text"));
    EXPECT_TRUE(w->pAllColumns);
    EXPECT_EQ(mCodeBaseGlv::GETpInsertNumber(), 7);
}

// A screen reader names each box by its group's title, the one the dialog shows for the task.
TEST_F(Dialogs, EachTextBoxIsNamedByItsGroupsTitle) {
    // The lambda uses the accessible interface without a null check, so every box passed to it
    // must have one.
    const auto name = [](QWidget* box) { return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name); };
    doubleClick(kReplaceText);
    wFind* find = wFind::Existing();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(name(find->edtFind), QStringLiteral("Find"));
    EXPECT_EQ(name(find->edtReplace), QStringLiteral("Replace"));
    click(find->pbCancel);
    flushDeletes();
    doubleClick(kPadLeft);
    ASSERT_NE(wInsert::Existing(), nullptr);
    EXPECT_EQ(name(wInsert::Existing()->edtInsert), QStringLiteral("Insert Desired Width, ie: 20"));
    click(wInsert::Existing()->pbCancel);
    flushDeletes();
    doubleClick(kSpecific);
    ASSERT_NE(wColumns::Existing(), nullptr);
    EXPECT_EQ(name(wColumns::Existing()->edtFind), QStringLiteral("Enter Column Numbers to Search"));
    click(wColumns::Existing()->pbCancel);
    flushDeletes();
}

// The text passes through untouched, leading and trailing spaces and the embedded newline
// included, together with the dialog as origin. Proceed clears the visible flag but keeps the task
// number 1.
TEST_F(Dialogs, ProceedHandsTheTypedTextsToItsTaskAndClearsTheFlag) {
    doubleClick(kReplaceText);
    wFind* d = wFind::Existing();
    ASSERT_NE(d, nullptr);
    d->edtFind->setText(QStringLiteral(" a\nb "));
    d->edtReplace->setText(QStringLiteral("c"));
    click(d->pbProceed);
    ASSERT_EQ(dialogStarts.size(), 1u);
    EXPECT_EQ(dialogStarts[0].dialog, ActionTable::Dialog::Find);
    EXPECT_EQ(dialogStarts[0].number, 1);
    EXPECT_EQ(dialogStarts[0].input.text, QStringLiteral(" a\nb "));
    EXPECT_EQ(dialogStarts[0].input.replacement, QStringLiteral("c"));
    EXPECT_EQ(dialogStarts[0].input.origin, d);
    EXPECT_FALSE(mCodeBaseGlv::GETpFindVisible());
    EXPECT_EQ(mCodeBaseGlv::GETpFindNumber(), 1);

    // One job at a time: a second Proceed while it runs starts nothing.
    click(d->pbProceed);
    EXPECT_EQ(dialogStarts.size(), 1u);
    w->endJob();

    // An empty field still starts the task.
    d->close();
    flushDeletes();
    // Pad Left is insert task 8 and Remove Text is task 3. Both start with an empty box, as the
    // checks after the loop show.
    for (const QString& item : {kPadLeft, kRemoveText}) {
        doubleClick(item);
        wInsert* in = wInsert::Existing();
        ASSERT_NE(in, nullptr);
        click(in->pbProceed);
        EXPECT_FALSE(mCodeBaseGlv::GETpInsertVisible());
        w->endJob();
        in->close();
        flushDeletes();
    }
    ASSERT_EQ(dialogStarts.size(), 3u);
    EXPECT_EQ(dialogStarts[1].dialog, ActionTable::Dialog::Insert);
    EXPECT_EQ(dialogStarts[1].number, 8);
    EXPECT_EQ(dialogStarts[2].number, 3);
    EXPECT_EQ(dialogStarts[2].input.text, QString());
}

// Find number 6 opens a dialog but has no task behind Proceed, so nothing starts and the flag
// stays set.
TEST_F(Dialogs, AProceedThatStartsNothingKeepsTheDialogAndItsFlag) {
    // No task for the number (a find number the dialog does not know).
    mCodeBaseGlv::SETpFindNumber(6);
    w->sOpenFindWindow();
    wFind* d = wFind::Existing();
    ASSERT_NE(d, nullptr);
    click(d->pbProceed);
    EXPECT_TRUE(dialogStarts.empty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(mCodeBaseGlv::GETpFindVisible());
    // So its opener closes it, as for any shown dialog.
    w->sOpenFindWindow();
    EXPECT_EQ(wFind::Existing(), nullptr);

    // The task itself declines (a column scope it cannot use, say).
    refuseDialogTasks = true;
    doubleClick(kInsertBegin);
    ASSERT_NE(wInsert::Existing(), nullptr);
    click(wInsert::Existing()->pbProceed);
    EXPECT_TRUE(mCodeBaseGlv::GETpInsertVisible());
    EXPECT_FALSE(w->busy());
}

// Every box of the task dialogs takes a paste of nothing as nothing (Qt 6.4's own paste ends the
// program on it), and hands its text on exactly, a pasted one or a line of a million characters.
TEST_F(Dialogs, EachBoxTakesAnEmptyPasteAsNothingAndHandsOnItsTextExactly) {
    // input is a pointer to a member of DialogInput. It selects which field, text or replacement,
    // the box's contents must arrive in.
    struct Box {
        const char* name;
        QString item;
        std::function<QDialog*()> dialog;
        std::function<platform::TextArea*()> box;
        // The task's input that the box fills.
        QString ActionTable::DialogInput::*input;
        QString line;
    };
    // Each box gets a one-million-character line. The columns box gets "1," repeated 500,000
    // times, also one million characters, so its text keeps naming data columns.
    const QString letters = QString(1'000'000, u'q');
    const Box boxes[] = {
        {"Insert", kRemoveText, [] { return wInsert::Existing(); }, [] { return wInsert::Existing()->edtInsert; },
         &ActionTable::DialogInput::text, letters},
        {"Find", kFindContains, [] { return wFind::Existing(); }, [] { return wFind::Existing()->edtFind; },
         &ActionTable::DialogInput::text, letters},
        {"Replace", kReplaceText, [] { return wFind::Existing(); }, [] { return wFind::Existing()->edtReplace; },
         &ActionTable::DialogInput::replacement, letters},
        {"Columns", kSpecific, [] { return wColumns::Existing(); }, [] { return wColumns::Existing()->edtFind; },
         &ActionTable::DialogInput::text, QStringLiteral("1,").repeated(500'000)},
    };
    const QString pasted = QStringLiteral(" 2\u00A03\n");
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        doubleClick(b.item);
        ASSERT_NE(b.dialog(), nullptr);
        platform::TextArea* box = b.box();
        box->setText(QStringLiteral("1"));
        box->setCursorPosition(1);
        // The clipboard takes ownership of each QMimeData. Both paste shortcuts run against each
        // empty one, and the text "1" must come through unchanged.
        for (QMimeData* nothing : {new QMimeData, new QMimeData}) {
            QGuiApplication::clipboard()->setMimeData(nothing);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        }
        EXPECT_TRUE(b.dialog()->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("1"));

        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), u'1' + pasted);
        // The cast relies on every dialog in the table deriving from TaskDialog, which holds
        // pbProceed.
        click(static_cast<TaskDialog*>(b.dialog())->pbProceed);
        ASSERT_FALSE(dialogStarts.empty());
        EXPECT_EQ(dialogStarts.back().input.*b.input, u'1' + pasted);
        w->endJob();

        box->setText(b.line);
        click(static_cast<TaskDialog*>(b.dialog())->pbProceed);
        // EXPECT_TRUE with == keeps gtest from printing both million-character strings if they
        // differ.
        EXPECT_TRUE(dialogStarts.back().input.*b.input == b.line);
        w->endJob();
        b.dialog()->close();
        flushDeletes();
    }
    // Four boxes with two Proceeds each give 8 starts.
    EXPECT_EQ(dialogStarts.size(), 8u);
}

// A line end before a line long enough to wrap over hundreds of rows stays, whatever the keys do
// to the text after it: the Find box hands the task exactly the text it shows.
TEST_F(Dialogs, TheFindBoxKeepsALineEndBeforeALongLineByEveryKeyRoute) {
    struct Case {
        const char* name;
        std::function<void(platform::TextArea*)> last;
        QString text;
    };
    const Case cases[] = {
        {"Delete", [](platform::TextArea* b) { QTest::keyClick(b, Qt::Key_Delete); }, QStringLiteral("x\n")},
        {"a letter typed", [](platform::TextArea* b) { QTest::keyClick(b, Qt::Key_Q); }, QStringLiteral("x\nq")},
        {"Ctrl+X", [](platform::TextArea* b) { QTest::keyClick(b, Qt::Key_X, Qt::ControlModifier); }, QStringLiteral("x\n")},
        {"Backspace", [](platform::TextArea* b) { QTest::keyClick(b, Qt::Key_Backspace); }, QStringLiteral("x\n")},
    };
    // 4097 letters make a line that wraps over hundreds of rows at the dialog's width.
    const QString letters(4097, u'q');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doubleClick(kFindContains);
        wFind* d = wFind::Existing();
        ASSERT_NE(d, nullptr);
        platform::TextArea* box = d->edtFind;
        QGuiApplication::clipboard()->setText(QStringLiteral("x\n") + letters);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Ctrl+Home goes to the start of "x" and Down goes to the start of the long line.
        // Ctrl+Shift+End then selects the whole long line and leaves the line end before it out of
        // the selection.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(box->selectedText() == letters);
        // Each key route replaces the selected letters: Delete, Ctrl+X and Backspace leave "x\n",
        // and typing q leaves "x\nq".
        c.last(box);
        EXPECT_EQ(box->text(), c.text);
        click(d->pbProceed);
        ASSERT_FALSE(dialogStarts.empty());
        EXPECT_EQ(dialogStarts.back().input.text, c.text);
        w->endJob();
        d->close();
        flushDeletes();
    }
}

// The columns dialog checks its text against the grid's data columns before it starts anything,
// and shows one information message for each refused text.
TEST_F(Dialogs, ColumnsProceedNeedsADataColumn) {
    RecordMessages messages;
    mCodeBaseGlv::SETpColumnString(QStringLiteral("earlier "));
    doubleClick(kSpecific);
    wColumns* d = wColumns::Existing();
    ASSERT_NE(d, nullptr);
    // The grid has data columns 1 to 3.
    for (const char* refused : {"", "0", " ", "4", "0 4 x", "-1"}) {
        messages.clear();
        d->edtFind->setText(QString::fromLatin1(refused));
        click(d->pbProceed);
        EXPECT_TRUE(dialogStarts.empty()) << refused;
        ASSERT_EQ(messages.all().size(), 1u) << refused;
        EXPECT_EQ(messages.all()[0].kind, QStringLiteral("information"));
        EXPECT_EQ(messages.all()[0].text, QStringLiteral("Please Enter Valid Column Numbers ..."));
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(mCodeBaseGlv::GETpColumnVisible());
        // A refused Proceed leaves the stored column string at its earlier value.
        EXPECT_EQ(mCodeBaseGlv::GETpColumnString(), QStringLiteral("earlier "));
    }

    messages.clear();
    // "3,1\n" names columns 3 and 1, so the task starts with the text exactly as typed.
    d->edtFind->setText(QStringLiteral("3,1\n"));
    click(d->pbProceed);
    EXPECT_TRUE(messages.all().empty());
    ASSERT_EQ(dialogStarts.size(), 1u);
    EXPECT_EQ(dialogStarts[0].dialog, ActionTable::Dialog::Columns);
    EXPECT_EQ(dialogStarts[0].number, 1);
    EXPECT_EQ(dialogStarts[0].input.text, QStringLiteral("3,1\n"));
    EXPECT_EQ(dialogStarts[0].input.origin, d);
    // The stored column string is the typed text with one space appended: "3,1\n" becomes "3,1\n
    // ".
    EXPECT_EQ(mCodeBaseGlv::GETpColumnString(), QStringLiteral("3,1\n "));
    EXPECT_FALSE(mCodeBaseGlv::GETpColumnVisible());

    // While that job runs, Proceed is silent.
    messages.clear();
    // An empty text would normally be refused with a message, but while the job runs Proceed does
    // nothing at all.
    d->edtFind->setText(QString());
    click(d->pbProceed);
    EXPECT_TRUE(messages.all().empty());
    EXPECT_EQ(dialogStarts.size(), 1u);
}

// Cancel throws away the typed text along with the instance and resets the insert number to 0. The
// next opener builds a new dialog with an empty box and task number 3.
TEST_F(Dialogs, CancelResetsTheHandOverAndClosesTheInstance) {
    doubleClick(kRemoveText);
    wInsert* in = wInsert::Existing();
    ASSERT_NE(in, nullptr);
    in->edtInsert->setText(QStringLiteral("typed"));
    click(in->pbCancel);
    EXPECT_EQ(wInsert::Existing(), nullptr);
    EXPECT_FALSE(mCodeBaseGlv::GETpInsertVisible());
    EXPECT_EQ(mCodeBaseGlv::GETpInsertNumber(), 0);
    flushDeletes();
    // The next double click shows a fresh instance at once.
    doubleClick(kRemoveText);
    ASSERT_NE(wInsert::Existing(), nullptr);
    EXPECT_TRUE(wInsert::Existing()->edtInsert->text().isEmpty());
    EXPECT_EQ(mCodeBaseGlv::GETpInsertNumber(), 3);
}

TEST_F(Dialogs, EveryCloseStoresThePlaceUnderTheDialogsName) {
    mCodeBaseGlv::SETpFindNumber(3);
    struct Case {
        QString item;
        QString name;
        QSize size;
    };
    const Case cases[] = {{kCount, QStringLiteral("Find"), {304, 183}},
                          {kRemoveText, QStringLiteral("Insert"), {304, 153}},
                          {kSpecific, QStringLiteral("Columns"), {304, 174}}};
    for (const Case& c : cases) {
        // The stored record is deleted first, so a successful fetch proves that the close wrote a
        // new one, with the dialog's size and an opacity of 100.
        mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord(c.name);
        doubleClick(c.item);  // shown
        w->closeTaskDialogs();
        ASSERT_TRUE(mCodeBaseCsh::SQL_f_Cache_FetchWindowPosition(c.name)) << c.name.toStdString();
        EXPECT_EQ(QSize(mCodeBaseGlv::GETpWinWidth(), mCodeBaseGlv::GETpWinHeight()), c.size);
        EXPECT_EQ(mCodeBaseGlv::GETpWinTransp(), 100);
        flushDeletes();
    }
}

// closeTaskDialogs closes only the dialogs that exist and changes no visible flag. The columns
// flag stays set after its dialog closes, and the find flag set by hand stays too.
TEST_F(Dialogs, MainWindowCloseClosesOnlyDialogsThatExist) {
    doubleClick(kSpecific);
    ASSERT_NE(wColumns::Existing(), nullptr);
    mCodeBaseGlv::SETpFindVisible(true);  // set, but no find dialog open
    w->closeTaskDialogs();
    EXPECT_EQ(wColumns::Existing(), nullptr);
    EXPECT_EQ(wFind::Existing(), nullptr);
    EXPECT_EQ(wInsert::Existing(), nullptr);
    EXPECT_TRUE(mCodeBaseGlv::GETpFindVisible());
    EXPECT_TRUE(mCodeBaseGlv::GETpColumnVisible());
}

} // namespace
