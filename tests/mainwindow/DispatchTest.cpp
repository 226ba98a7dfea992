/*
 * Calls the main window's sListSelected directly for each row of kTasks and kEncodings and checks
 * its effects. These are the scope text written to sttInfo, which starter or dialog runs, whether
 * the grid selection is cleared, the column scope, and the numbers recorded in mCodeBaseGlv. Kind
 * 1 acts as a selection and kind 2 as a double click; the fixture's doubleClick sends 1, 2, 1 in
 * that order. Each task row is tried once as written and once in title case. resetBetweenCases
 * first brings the window back to one fixed state: no dialogs, no job, reset globals, row 0
 * selected, the first radio checked and column 1 current.
 */
#include "DispatchFixture.h"

#include "app/StringUtils.h"
#include "mainwindow/wColumns.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wInsert.h"
#include "support/Recorders.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// What a double click on the item leads to. Start runs the registered starter; Find, Insert and
// Columns open that dialog; Remove also opens the insert dialog, with caption "Text".
enum class Does { Start, Find, Insert, Remove, Columns };

// rows and columns are the two lines of the scope text, joined with a newline.
struct TaskCase {
    const char* text;
    const char* rows;
    const char* columns;
    Does does;
    int number;        // hand-over number for the find and insert dialogs
    bool clears;       // the grid's selection is cleared first
    const char* caption;  // the insert dialog's group caption
};

// These pointers are compared by address further down, so rows must use these constants. The
// literals "Specified Columns Only" and "All Columns" never equal kOne or kScope.
constexpr const char* kSel = "Selected Rows Only";
constexpr const char* kAll = "All Rows Only";
constexpr const char* kScope = "Selected Column / All Columns";
constexpr const char* kOne = "Selected Column Only";
constexpr const char* kAllOnly = "All Columns Only";
constexpr const char* kWidth = "Insert Desired Width, ie: 20";

// 35 rows, one per task item in the list. In every row, clears is true exactly where rows is kAll.
const TaskCase kTasks[] = {
    {"Remove Leading Spaces", kSel, kScope, Does::Start, 0, false, ""},
    {"Remove Trailing Spaces", kSel, kScope, Does::Start, 0, false, ""},
    {"Remove Leading and Trailing Spaces", kSel, kScope, Does::Start, 0, false, ""},
    {"Remove Text", kSel, kScope, Does::Remove, 3, false, "Text"},
    {"Remove Selected Row(s)", kSel, kAllOnly, Does::Start, 0, false, ""},
    {"Remove Text from Start of Column", kSel, kScope, Does::Remove, 4, false, "Text"},
    {"Remove Text from End of Column", kSel, kScope, Does::Remove, 5, false, "Text"},
    {"Remove Punctuation from End of Column", kSel, kScope, Does::Start, 0, false, ""},
    {"Remove Text Before ...", kSel, kScope, Does::Remove, 6, false, "Text"},
    {"Remove Text After ...", kSel, kScope, Does::Remove, 7, false, "Text"},
    {"Remove Blank Rows", kSel, kAllOnly, Does::Start, 0, false, ""},
    {"Remove Control Characters", kSel, kScope, Does::Start, 0, false, ""},
    {"Replace Text", kSel, kScope, Does::Find, 1, false, ""},
    {"Reverse Text", kSel, kScope, Does::Start, 0, false, ""},
    {"Find Contains", kAll, kScope, Does::Find, 2, true, ""},
    {"Find Text at Beginning of Column", kAll, kScope, Does::Find, 4, true, ""},
    {"Find Text - Only", kAll, kScope, Does::Find, 5, true, ""},
    {"Show Duplicate Rows", kAll, kAllOnly, Does::Start, 0, true, ""},
    {"Show Duplicate Rows - Specific Columns", kAll, "Specified Columns Only", Does::Columns, 0, true, ""},
    {"Find Empty Strings", kAll, kScope, Does::Start, 0, true, ""},
    {"Count Occurences", kSel, kScope, Does::Find, 3, false, ""},
    {"Insert at the Beginning of the Column", kSel, kOne, Does::Insert, 1, false, "Text"},
    {"Insert at the End of the Column", kSel, kOne, Does::Insert, 2, false, "Text"},
    {"Insert Blank Row", "Current Row Only", kAllOnly, Does::Start, 0, false, ""},
    {"Insert Left Padding, Align Right", kSel, kOne, Does::Insert, 8, false, kWidth},
    {"Insert Right Padding, Align Left", kSel, kOne, Does::Insert, 9, false, kWidth},
    {"Insert Both Sides Padding, Align Centre", kSel, kOne, Does::Insert, 10, false, kWidth},
    {"Format as UPPER CASE", kSel, kScope, Does::Start, 0, false, ""},
    {"Format as lower case", kSel, kScope, Does::Start, 0, false, ""},
    {"Format as Title Case", kSel, kScope, Does::Start, 0, false, ""},
    {"Format as Hexadecimal", kSel, kScope, Does::Start, 0, false, ""},
    {"Format as Octal", kSel, kScope, Does::Start, 0, false, ""},
    {"Format as Binary", kSel, kScope, Does::Start, 0, false, ""},
    {"Transpose Columns / Rows", kAll, "All Columns", Does::Start, 0, true, ""},
    {"Validate Email Addresses", kAll, kScope, Does::Start, 0, true, ""},
};

// The list text of an encoding item and the name pEncoding must hold after it is chosen.
struct EncodingCase {
    const char* text;
    const char* iconvName;
};

// The seven encodings, in the same order as the list shows them.
const EncodingCase kEncodings[] = {
    {"ASCII", "ASCII"},         {"ISOLatin1", "ISO-8859-1"}, {"MacRoman", "MACINTOSH"},
    {"MacCentralEurRoman", "MAC-CENTRALEUROPE"}, {"UTF8", "UTF-8"}, {"UTF16", "UTF-16"},
    {"WindowsANSI", "CP1252"},
};

class Dispatch : public DispatchFixture {
protected:
    // Back to a quiet window between the rows of a table.
    void resetBetweenCases() {
        // Closed dialogs are only deleted once deferred deletes run, and the next row's Existing()
        // checks need them gone.
        w->closeTaskDialogs();
        flushDeletes();
        // A Start row leaves the window busy, because the fixture's starter calls tryBeginJob;
        // without endJob every later start would be refused.
        if (w->busy()) w->endJob();
        mCodeBaseGlv::resetAll();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("L"));
        started.clear();
        w->sttInfo->clear();
        w->rb1[0]->setChecked(true);
        // Row 0 selected gives the later checks a selection that a clearing task visibly removes.
        w->lstGrid->SetSelected(0, true);
        w->pCurrentColumn = 1;
    }
};

// For every row, and for its title-cased text, the three calls of a double click are checked one
// by one.
TEST_F(Dispatch, EveryTaskItemShowsItsScopeAndStartsItsActionOnce) {
    for (const TaskCase& c : kTasks) {
        const QString text = QString::fromLatin1(c.text);
        // started records the table text, so a title-cased text is shown to reach the same
        // starter.
        for (const QString& shown : {text, StringUtils::TitleCase(text)}) {
            SCOPED_TRACE(shown.toStdString());
            resetBetweenCases();
            const QString scope = QString::fromLatin1(c.rows) + QLatin1Char('\n') + QString::fromLatin1(c.columns);

            w->sListSelected(shown, 1);
            EXPECT_EQ(w->sttInfo->text(), scope);
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(wFind::Existing(), nullptr);
            EXPECT_EQ(wInsert::Existing(), nullptr);
            EXPECT_TRUE(w->lstGrid->Selected(0));

            w->sttInfo->clear();
            w->sListSelected(shown, 2);
            EXPECT_EQ(w->sttInfo->text(), QString()) << "a double click writes no scope";
            // Rows with clears set drop row 0 during the double click, before any dialog or
            // starter runs.
            EXPECT_EQ(w->lstGrid->Selected(0), !c.clears);

            w->sListSelected(shown, 1);
            EXPECT_EQ(w->sttInfo->text(), scope);

            // Start rows give exactly one entry; other rows open a dialog instead and start
            // nothing.
            EXPECT_EQ(started, c.does == Does::Start ? QStringList{text} : QStringList{});
            wFind* find = wFind::Existing();
            wInsert* insert = wInsert::Existing();
            wColumns* columns = wColumns::Existing();
            EXPECT_EQ(find != nullptr && find->isVisible(), c.does == Does::Find);
            EXPECT_EQ(mCodeBaseGlv::GETpFindVisible(), c.does == Does::Find);
            // For example, Find Contains records 2 and Count Occurences records 3; rows without a
            // find dialog leave 0.
            EXPECT_EQ(mCodeBaseGlv::GETpFindNumber(), c.does == Does::Find ? c.number : 0);
            // Remove rows use the insert dialog with numbers 3 to 7; Insert rows use 1, 2, 8, 9
            // and 10.
            const bool insertDialog = c.does == Does::Insert || c.does == Does::Remove;
            EXPECT_EQ(insert != nullptr && insert->isVisible(), insertDialog);
            EXPECT_EQ(mCodeBaseGlv::GETpInsertVisible(), insertDialog);
            EXPECT_EQ(mCodeBaseGlv::GETpInsertNumber(), insertDialog ? c.number : 0);
            if (insertDialog) {
                EXPECT_EQ(insert->grp1->title(), QString::fromLatin1(c.caption));
            }
            EXPECT_EQ(columns != nullptr && columns->isVisible(), c.does == Does::Columns);
            EXPECT_EQ(mCodeBaseGlv::GETpColumnVisible(), c.does == Does::Columns);
            // Only insert and pad force the scope to the chosen column.
            EXPECT_EQ(w->pAllColumns, c.does != Does::Insert);
            // Insert rows switch to the second radio button. Remove rows share the insert dialog
            // but keep the first one checked.
            EXPECT_EQ(w->rb1[0]->isChecked(), c.does != Does::Insert);
            if (c.does == Does::Insert) {
                EXPECT_TRUE(w->rb1[1]->isChecked());
            }
        }
    }
}

// With no column chosen, each non-Start row is double clicked with either radio button checked.
// Only rows that need a single column are refused, with one message, and the refusal comes before
// any selection clear.
TEST_F(Dispatch, WithNoColumnChosenNoSingleColumnDialogOpens) {
    for (bool allColumns : {false, true}) {
        for (const TaskCase& c : kTasks) {
            if (c.does == Does::Start) continue;
            SCOPED_TRACE(std::string(c.text) + (allColumns ? ", all columns" : ", selected column"));
            resetBetweenCases();
            // rb1[1] is the selected-column choice; rb1[0] covers all columns.
            w->rb1[allColumns ? 0 : 1]->setChecked(true);
            w->pCurrentColumn = 0;
            RecordMessages messages;
            w->sListSelected(QString::fromLatin1(c.text), 2);
            // For example, Find Contains has kScope, so it is refused only with rb1[1]; the
            // specific-columns row never is, and its dialog opens.
            const bool oneColumn = c.columns == kOne || (c.columns == kScope && !allColumns);
            const bool opened = wFind::Existing() || wInsert::Existing() || wColumns::Existing();
            EXPECT_EQ(opened, !oneColumn);
            ASSERT_EQ(messages.all().size(), oneColumn ? 1u : 0u);
            if (oneColumn) {
                EXPECT_EQ(messages.all()[0].text, "Please Click a Column Heading to Choose a Column ...");
                EXPECT_TRUE(w->lstGrid->Selected(0)) << "nothing changes";
            }
        }
    }
}

// Texts that match no task leave sttInfo untouched for every kind and start or open nothing. Kinds
// 0, 3 and -1 on a real task behave like kind 1.
TEST_F(Dispatch, ScopeTextIgnoresUnknownTextsAndTreatsOtherKindsAsASelection) {
    // A folder name, a title, an empty text, or a task text with a trailing or doubled space
    // matches nothing.
    for (const char* text : {"", "ACTIONS", "Remove", "Find", "Remove Text ", "Remove  Text", "Encoding"}) {
        w->sttInfo->setText(QStringLiteral("before"));
        for (int kind : {0, 1, 2, 3}) w->sListSelected(QString::fromLatin1(text), kind);
        EXPECT_EQ(w->sttInfo->text(), QStringLiteral("before")) << text;
    }
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(wFind::Existing(), nullptr);
    EXPECT_EQ(wInsert::Existing(), nullptr);
    EXPECT_EQ(wColumns::Existing(), nullptr);

    for (int kind : {0, 3, -1}) {
        w->sttInfo->clear();
        w->sListSelected(QStringLiteral("Reverse Text"), kind);
        EXPECT_EQ(w->sttInfo->text(), QStringLiteral("Selected Rows Only\nSelected Column / All Columns"));
    }
    EXPECT_TRUE(started.isEmpty());
}

// Every kind of call on an encoding item sets pEncoding and shows the text, even while a job runs,
// and sttInfo is left alone.
TEST_F(Dispatch, EncodingItemsActOnEveryCallAndShowTheirText) {
    w->tryBeginJob();  // a running job does not stop them
    for (const EncodingCase& c : kEncodings) {
        for (int kind : {1, 2, 0}) {
            // Both values are overwritten before each call, so a value left by the previous case
            // cannot pass.
            w->pEncoding = "unset";
            w->sttEncoding->clear();
            w->sListSelected(QString::fromLatin1(c.text), kind);
            EXPECT_EQ(w->pEncoding, QByteArray(c.iconvName)) << c.text << " kind " << kind;
            EXPECT_EQ(w->sttEncoding->text(), QString::fromLatin1(c.text));
        }
    }
    // Not a task: the scope text stays, nothing starts.
    EXPECT_EQ(w->sttInfo->text(), QString());
    EXPECT_TRUE(started.isEmpty());
    // The label shows the text as the list passed it.
    w->sListSelected(QStringLiteral("utf8"), 1);
    // Lower-case "utf8" still maps to UTF-8.
    EXPECT_EQ(w->pEncoding, QByteArray("UTF-8"));
    EXPECT_EQ(w->sttEncoding->text(), QStringLiteral("utf8"));
}

// Each grid item writes one width per column: 100 each for the scrollbar, "*" each to fit. A
// lower-case text on one column gives "*".
TEST_F(Dispatch, GridItemsSetOneWidthPerColumnOnEveryCall) {
    w->tryBeginJob();  // a running job does not stop them
    struct Case {
        const char* text;
        int columns;
        const char* widths;
    };
    const Case cases[] = {
        {"Activate the Horizontal Scrollbar", 4, "100,100,100,100"},
        {"Fit Columns to Grid Width", 4, "*,*,*,*"},
        {"fit columns to grid width", 1, "*"},
    };
    for (const Case& c : cases) {
        w->lstGrid->SetColumnCount(c.columns);
        for (int kind : {1, 2}) {
            // A marker that a call which did nothing would leave in place.
            w->lstGrid->SetColumnWidths(QStringLiteral("unset"));
            w->sListSelected(QString::fromLatin1(c.text), kind);
            EXPECT_EQ(w->lstGrid->ColumnWidths(), QString::fromLatin1(c.widths)) << c.text << " kind " << kind;
        }
    }
    EXPECT_EQ(w->sttInfo->text(), QString());
}

// Once Reverse Text has started, the window is busy. Every later double click still writes its
// scope but starts, opens, clears and records nothing; after endJob a start works again.
TEST_F(Dispatch, ABusyWindowRefusesEveryStartButStillExplains) {
    doubleClick(QStringLiteral("Reverse Text"));
    ASSERT_EQ(started, QStringList{QStringLiteral("Reverse Text")});
    ASSERT_TRUE(w->busy());

    w->lstGrid->SetSelected(1, true);
    w->rb1[0]->setChecked(true);
    for (const TaskCase& c : kTasks) {
        w->sttInfo->clear();
        doubleClick(QString::fromLatin1(c.text));
        EXPECT_EQ(w->sttInfo->text(),
                  QString::fromLatin1(c.rows) + QLatin1Char('\n') + QString::fromLatin1(c.columns))
            << c.text;
    }
    // The single entry is the first Reverse Text; every refused start added nothing.
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(w->lstGrid->Selected(1)) << "a refused start clears nothing";
    EXPECT_EQ(wFind::Existing(), nullptr);
    EXPECT_EQ(wInsert::Existing(), nullptr);
    EXPECT_EQ(wColumns::Existing(), nullptr);
    EXPECT_EQ(mCodeBaseGlv::GETpFindNumber(), 0);
    EXPECT_EQ(mCodeBaseGlv::GETpInsertNumber(), 0);
    EXPECT_TRUE(w->pAllColumns) << "a refused insert item leaves the scope";

    w->endJob();
    doubleClick(QStringLiteral("Insert Blank Row"));
    EXPECT_EQ(started.size(), 2);
}

TEST_F(Dispatch, AnItemWithoutARegisteredJobDoesNothing) {
    ActionTable::clear();
    w->lstGrid->SetSelected(2, true);
    doubleClick(QStringLiteral("Format As Hexadecimal"));
    doubleClick(QStringLiteral("Validate Email Addresses"));  // clears, then finds no job
    EXPECT_FALSE(w->busy());
    // The lost selection comes from Validate Email Addresses, whose row has clears set; the
    // hexadecimal row does not clear.
    EXPECT_FALSE(w->lstGrid->Selected(2));
}

} // namespace
