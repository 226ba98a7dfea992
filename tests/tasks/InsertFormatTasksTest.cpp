// The Insert tasks and the case tasks of the Format folder through the main window.
#include "TaskFixture.h"

#include "CellForms.h"

#include "app/mGeneralSettings.h"
#include "mainwindow/wInsert.h"
#include "support/ListClicks.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

namespace {

// The refusal texts are compared whole, so any change to the wording the application shows must be
// repeated here.
const QString kGrowthRefusal =
    QStringLiteral("The Grid Would Hold More than 1,000,000,000 Characters: Nothing Was Changed ...");
const QString kWidthRefusal = QStringLiteral("Please Enter the Width as a Whole Number from 1 to 1000000 ...");
const QString kNoColumn = QStringLiteral("Please Click a Column Heading to Choose a Column ...");

// Pins the pad-character setting to "*" so padding expectations do not depend on the stored
// setting; TearDown restores the saved value after the base fixture's own teardown has not yet
// run.
class InsertFormatTasks : public TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        // The old value is read before it is overwritten; otherwise TearDown would restore "*".
        padChar = mGeneralSettings::GETpPadChar();
        mGeneralSettings::SETpPadChar(QStringLiteral("*"));
    }
    void TearDown() override {
        mGeneralSettings::SETpPadChar(padChar);
        TaskFixture::TearDown();
    }

    // Holds the user's pad character from SetUp until TearDown.
    QString padChar;
};

// Each case runs twice, over all columns and over column 2 alone, with only row 1 selected, so
// rows 0 and 2 must come out untouched. The completion tails are compared exactly, including the
// double space in the lower-case one.
TEST_F(InsertFormatTasks, CaseTasksShowTheirTextsAndConvertTheScopeCellsOfSelectedRows) {
    struct Case {
        const char* item;
        const char* start;
        const char* tail;
        Rows allColumns;   // the selected row after a run over all columns
        Rows column2;      // the same row after a run over column 2
    };
    const Case cases[] = {
        {"Format as UPPER CASE", "Converting to: UPPER CASE ...:  Selected Rows / Column", " Rows: UPPER CASE ...",
         {{"ABC DEF", "XYZ"}}, {{"abc Def", "XYZ"}}},
        {"Format as lower case", "Converting to: lower case ...:  Selected Rows / Column", " Rows:  lower case ...",
         {{"abc def", "xyz"}}, {{"abc Def", "xyz"}}},
        {"Format as Title Case", "Converting to: Title Case ...:  Selected Rows / Column", " Rows: Title Case ...",
         {{"Abc Def", "Xyz"}}, {{"abc Def", "Xyz"}}},
    };
    const Rows before = {{"abc Def", "XyZ"}, {"abc Def", "XyZ"}, {"abc Def", "XyZ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (int column : {0, 2}) {
            setGrid(before);
            select({1});
            // Column 0 in the loop stands for the all-columns scope, not a column number.
            if (column == 0) allColumns();
            else oneColumn(column);
            // Clearing first makes status.front() the start text of this run.
            status.clear();
            run(QString::fromLatin1(c.item));
            const Rows& selectedRow = column == 0 ? c.allColumns : c.column2;
            EXPECT_EQ(data(), (Rows{before[0], selectedRow[0], before[2]}));
            ASSERT_FALSE(status.empty());
            EXPECT_EQ(status.front().text, QLatin1String(c.start));
            // The count is 1, the single selected row.
            EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1") + QLatin1String(c.tail));
            EXPECT_EQ(rowNumbers(), (std::vector<QString>{"1", "2", "3"}));
            expectIdle();
        }
        // No row selected: nothing changes and the count is 0.
        setGrid(before);
        allColumns();
        run(QString::fromLatin1(c.item));
        EXPECT_EQ(data(), before);
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: 0") + QLatin1String(c.tail));
    }
}

// Hand-over number 1 inserts at the beginning and 2 at the end. The scope is narrowed to column 2
// and pAllColumns is then forced true, so the expected rows show that insertion changes only the
// chosen column. The empty cell in row 2 receives the text alone, and two rows are counted.
TEST_F(InsertFormatTasks, InsertTasksChangeTheChosenColumnOnlyWhateverTheScope) {
    struct Case {
        const char* name;
        int number;
        QString text;
        Rows after;  // of rows 0 and 2 (selected); row 1 stays
    };
    const Case cases[] = {
        {"beginning", 1, "ab", {{"x", "ab42"}, {"y", "ab"}}},
        {"end", 2, "ab", {{"x", "42ab"}, {"y", "ab"}}},
        {"a line break", 2, "a\nb", {{"x", "42a\nb"}, {"y", "a\nb"}}},
        {"empty text", 1, "", {{"x", "42"}, {"y", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid({{"x", "42"}, {"z", "7"}, {"y", ""}});
        select({0, 2});
        oneColumn(2);
        w->pAllColumns = true;  // not looked at
        status.clear();
        runInsert(c.number, c.text);
        EXPECT_EQ(data(), (Rows{c.after[0], {"z", "7"}, c.after[1]}));
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.front().text, QStringLiteral("Inserting Text ...:  Selected Rows / Column"));
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: 2 Rows Processed ..."));
        EXPECT_TRUE(messages.all().empty());
        expectIdle();
    }
}

// Number 8 pads on the left, 9 on the right and 10 on both sides. The typed " 5\n" checks that the
// width is trimmed. With "xy" centred, an empty cell needs 5: "xyx" goes left and "xy" goes right,
// so each side starts the pad text afresh. "abcdef" is past the width and stays.
TEST_F(InsertFormatTasks, PaddingTakesTheWidthFromTheDialogAndThePadCharacterAtTheStart) {
    struct Case {
        int number;
        const char* pad;
        Rows after;
    };
    const Case cases[] = {
        {8, "*", {{"**abc", "abcdef", "*****", u(u"****\u00e9")}}},
        {9, "*", {{"abc**", "abcdef", "*****", u(u"\u00e9****")}}},
        {10, "*", {{"*abc*", "abcdef", "*****", u(u"**\u00e9**")}}},
        {10, "xy", {{"xabcx", "abcdef", "xyxxy", u(u"xy\u00e9xy")}}},
        {8, "", {{"abc", "abcdef", "", u(u"\u00e9")}}},
    };
    const Rows before = {{"abc", "abcdef", "", u(u"\u00e9")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.pad);
        Rows grid;
        // Each cell becomes its own single-column row, so the four cells sit in one column that is
        // chosen as column 1.
        for (const QString& cell : before[0]) grid.push_back({cell});
        setGrid(grid);
        selectAll();
        oneColumn(1);
        // Set per case, after SetUp's "*", because the task reads the pad character when it
        // starts.
        mGeneralSettings::SETpPadChar(QString::fromUtf8(c.pad));
        status.clear();
        runInsert(c.number, QStringLiteral(" 5\n"));
        Rows expected;
        for (const QString& cell : c.after[0]) expected.push_back({cell});
        EXPECT_EQ(data(), expected);
        EXPECT_EQ(status.front().text, QStringLiteral("Inserting Padding ..."));
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: 4 Rows Processed ..."));
        expectIdle();
    }
}

// A bad width is refused before anything starts: no status text, an unchanged grid, and the
// calling dialog still visible. oneColumn(0) leaves no column chosen, which the insert, padding
// and case tasks all refuse with kNoColumn, unlike the allColumns() scope that the case tasks
// accept.
TEST_F(InsertFormatTasks, ABadWidthOrNoChosenColumnStartsNothingAndKeepsTheDialog) {
    setGrid({{"abc"}});
    selectAll();
    QDialog origin;
    origin.show();
    for (const char* typed : {"", "0", "-3", "2.5", "20 px", "1000001"}) {
        SCOPED_TRACE(typed);
        oneColumn(1);
        status.clear();
        runDialog(ActionTable::Dialog::Insert, 8, QString::fromLatin1(typed), {}, &origin);
        expectOnlyInformation(kWidthRefusal);
        EXPECT_TRUE(status.empty());
        EXPECT_TRUE(origin.isVisible());
        EXPECT_EQ(data(), (Rows{{"abc"}}));
        expectIdle();
    }
    for (int number : {1, 2, 8, 9, 10}) {
        SCOPED_TRACE(number);
        oneColumn(0);
        runDialog(ActionTable::Dialog::Insert, number, QStringLiteral("5"), {}, &origin);
        expectOnlyInformation(kNoColumn);
        EXPECT_TRUE(origin.isVisible());
        // One row still numbered "1" shows that the refused run neither added nor removed rows.
        EXPECT_EQ(rowNumbers(), std::vector<QString>{"1"});
    }
    for (const char* item : {"Format as UPPER CASE", "Format as lower case", "Format as Title Case"}) {
        oneColumn(0);
        run(QString::fromLatin1(item));
        expectOnlyInformation(kNoColumn);
    }
}

// In the insert cases, each of the 1,000 chosen cells gains a million characters, 10^9 in all. The
// test expects the refusal before any start text and the grid exactly as it was, for padding and
// replace as well.
TEST_F(InsertFormatTasks, RewritesThatWouldGrowTheGridPastTheBoundChangeNothing) {
    // 1,000 selected cells, each to gain a million characters: a billion in all.
    Rows grid(1000, std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")});
    setGrid(grid);
    selectAll();
    oneColumn(1);
    const QString million(1000000, QLatin1Char('x'));
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"insert at the beginning", [&] { runInsert(1, million); }},
        {"insert at the end", [&] { runInsert(2, million); }},
        {"left padding", [&] { runInsert(8, QStringLiteral("1000000")); }},
        {"centred padding", [&] { runInsert(10, QStringLiteral("1000000")); }},
        {"replace", [&] { runFind(1, QStringLiteral("a"), QStringLiteral("y") + million); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status.clear();
        c.start();
        expectOnlyInformation(kGrowthRefusal);
        EXPECT_TRUE(status.empty()) << "refused before its start text";
        EXPECT_EQ(data(), grid);
        expectIdle();
    }
    // The same with one row fewer selected fits: the bound counts the rows the task would change.
    w->lstGrid->SetSelected(0, false);
    w->lstGrid->SetSelected(1, false);
    grid = Rows(2, std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")});
    setGrid(grid);
    select({1});
    runInsert(2, million);
    EXPECT_TRUE(messages.all().empty());
    // Cell (1,1) is the chosen column of the one selected row, which now holds "a" followed by the
    // million x's.
    EXPECT_EQ(w->lstGrid->Cell(1, 1), QStringLiteral("a") + million);
    // A replacement no longer than its find text is never refused, and counts only where it finds.
    runFind(1, QStringLiteral("a"), QString());
    EXPECT_TRUE(messages.all().empty());
}

// The new row shows "NEW" as its number and has empty data cells. It goes above the current row,
// or at the end when there is none (-1). The current index moves down by one, so the same row
// stays current. The task runs without a thread and ends with focus on the grid.
TEST_F(InsertFormatTasks, InsertBlankRowPutsNewAboveTheCurrentRowOrAtTheEnd) {
    struct Case {
        const char* name;
        int rows;
        int current;  // -1: none
        std::vector<QString> numbers;
    };
    const Case cases[] = {
        {"in the middle", 4, 1, {"1", "NEW", "2", "3", "4"}},
        {"at the first row", 3, 0, {"NEW", "1", "2", "3"}},
        {"at the last row", 3, 2, {"1", "2", "NEW", "3"}},
        {"no current row: at the end", 3, -1, {"1", "2", "3", "NEW"}},
        {"empty grid", 0, -1, {"NEW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows grid;
        for (int r = 0; r < c.rows; ++r) grid.push_back({QStringLiteral("r%1").arg(r + 1), QStringLiteral("x")});
        // The second argument gives two data columns, so even the empty grid has cells for the new
        // row.
        setGrid(grid, 2);
        w->lstGrid->SetListIndex(c.current);
        status.clear();
        w->sListSelected(QStringLiteral("Insert Blank Row"), 2);  // runs at once, no thread
        EXPECT_EQ(rowNumbers(), c.numbers);
        // Every row must have both data cells empty exactly when it is a NEW row, and filled
        // otherwise.
        for (int r = 0; r < w->lstGrid->ListCount(); ++r) {
            const bool blank = w->lstGrid->Cell(r, 0) == QLatin1String("NEW");
            EXPECT_EQ(w->lstGrid->Cell(r, 1).isEmpty(), blank);
            EXPECT_EQ(w->lstGrid->Cell(r, 2).isEmpty(), blank);
        }
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("Rows: %1").arg(c.rows + 1));
        ASSERT_EQ(statusTexts().size(), 2u);
        EXPECT_EQ(statusTexts()[0], QStringLiteral("Inserting Blank Row ..."));
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Row Inserted ..."));
        EXPECT_EQ(w->lstGrid->ListIndex(), c.current < 0 ? -1 : c.current + 1) << "the current row stays current";
        EXPECT_EQ(w->focusWidget(), w->lstGrid);
        expectIdle();
    }
    // Twice in a row: two new rows above the same current row.
    setGrid({{"a"}, {"b"}});
    w->lstGrid->SetListIndex(1);
    w->sListSelected(QStringLiteral("Insert Blank Row"), 2);
    w->sListSelected(QStringLiteral("Insert Blank Row"), 2);
    EXPECT_EQ(rowNumbers(), (std::vector<QString>{"1", "NEW", "NEW", "2"}));
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("Rows: 4"));
}

// tryBeginJob takes the job slot, so Insert Blank Row must leave the grid and even the count label
// untouched. endJob frees the slot for later tests.
TEST_F(InsertFormatTasks, InsertBlankRowDoesNothingWhileAJobRuns) {
    setGrid({{"a"}, {"b"}});
    ASSERT_TRUE(w->tryBeginJob());
    w->sListSelected(QStringLiteral("Insert Blank Row"), 2);
    EXPECT_EQ(rowNumbers(), (std::vector<QString>{"1", "2"}));
    EXPECT_TRUE(w->lblCount->text().isEmpty());
    w->endJob();
}

} // namespace

namespace {

// The window is shown and the fixture waits until it is exposed, so the simulated mouse clicks
// reach real on-screen widgets; it is hidden again before the base teardown.
class InsertFormatClicks : public InsertFormatTasks {
protected:
    void SetUp() override {
        InsertFormatTasks::SetUp();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override {
        w->hide();
        InsertFormatTasks::TearDown();
    }

    // A double click with the mouse on the item the list shows as `shown`.
    void doubleClick(const char* shown) {
        // ASSERT_NE inside a void helper returns only from the helper; the calling test goes on
        // with its next step.
        SourceListItem* item = ListClicks::taskItem(w->qList, QString::fromLatin1(shown));
        ASSERT_NE(item, nullptr) << shown;
        ListClicks::doubleClick(w->qList, item);
    }
    // Types into the open insert dialog and presses its Proceed button, then waits for the job.
    void proceed(const QString& typed, const QString& caption) {
        wInsert* d = wInsert::Existing();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        // grp1's title is the caption the dialog shows for the task it was opened for: "Text" or
        // the width prompt.
        EXPECT_EQ(d->grp1->title(), caption);
        d->edtInsert->setText(typed);
        QTest::mouseClick(d->pbProceed, Qt::LeftButton);
        // Waits up to 60 seconds for worker threads, so the grid is final before it is checked.
        ASSERT_TRUE(platform::waitForThreads(60000));
        // Sends pending deferred deletions, so a dialog the task scheduled for deletion is
        // destroyed before Existing() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(wInsert::Existing(), nullptr) << "the task closes its dialog";
    }
};

// A null typed text means the item runs without a dialog. Width 6 on "eF gH" leaves 1 to fill, and
// centring puts that odd one on the left, as in the padding table. Only the start of the
// completion text is compared, and hex has its own.
TEST_F(InsertFormatClicks, EveryItemIsReachedThroughTheListAndTheDialogsProceed) {
    struct Case {
        const char* shown;          // as the list shows it
        const char* typed;          // nullptr: no dialog
        const char* caption;
        Rows after;                 // rows 1 and 2 selected, column 1 chosen
        const char* completion = "Action Complete: 2 Rows";
    };
    const Case cases[] = {
        {"Format As Upper Case", nullptr, nullptr, {{"ab Cd"}, {"EF GH"}, {"IJ"}}},
        {"Format As Lower Case", nullptr, nullptr, {{"ab Cd"}, {"ef gh"}, {"ij"}}},
        {"Format As Title Case", nullptr, nullptr, {{"ab Cd"}, {"Ef Gh"}, {"Ij"}}},
        {"Insert At The Beginning Of The Column", "<", "Text", {{"ab Cd"}, {"<eF gH"}, {"<iJ"}}},
        {"Insert At The End Of The Column", ">", "Text", {{"ab Cd"}, {"eF gH>"}, {"iJ>"}}},
        {"Insert Left Padding, Align Right", "6", "Insert Desired Width, ie: 20", {{"ab Cd"}, {"*eF gH"}, {"****iJ"}}},
        {"Insert Right Padding, Align Left", "6", "Insert Desired Width, ie: 20", {{"ab Cd"}, {"eF gH*"}, {"iJ****"}}},
        {"Insert Both Sides Padding, Align Centre", "6", "Insert Desired Width, ie: 20",
         {{"ab Cd"}, {"*eF gH"}, {"**iJ**"}}},
        {"Format As Hexadecimal", nullptr, nullptr, {{"ab Cd"}, {"65 46 20 67 48"}, {"69 4A"}}, "Action Complete ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        setGrid({{"ab Cd"}, {"eF gH"}, {"iJ"}});
        select({1, 2});
        oneColumn(1);
        doubleClick(c.shown);
        if (c.typed) proceed(QString::fromLatin1(c.typed), QString::fromLatin1(c.caption));
        ASSERT_TRUE(platform::waitForThreads(60000));
        EXPECT_EQ(data(), c.after);
        EXPECT_TRUE(completion().startsWith(QLatin1String(c.completion)));
        EXPECT_TRUE(messages.all().empty());
        expectIdle();
    }

    // Octal runs first and binary then converts its result, so the final cell shows the two
    // conversions chained.
    setGrid({{"12", "a@b.cd"}, {"x", "y"}});
    select({0});
    oneColumn(1);
    doubleClick("Format As Octal");
    ASSERT_TRUE(platform::waitForThreads(60000));
    doubleClick("Format As Binary");
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(data(), (Rows{{"1110", "a@b.cd"}, {"x", "y"}})) << "12 in octal is 14, and 14 in binary 1110";
    oneColumn(2);
    // With column 2 chosen, the run leaves row 1, whose cell is "y", as the only selected row.
    doubleClick("Validate Email Addresses");
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    // Transposing the 2x2 data swaps the off-diagonal cells, as the expected rows show.
    doubleClick("Transpose Columns / Rows");
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(data(), (Rows{{"1110", "x"}, {"a@b.cd", "y"}}));

    setGrid({{"a"}, {"b"}});
    w->lstGrid->SetListIndex(1);
    // Insert Blank Row runs at once on a double click, so no thread wait is needed before
    // checking.
    doubleClick("Insert Blank Row");
    EXPECT_EQ(rowNumbers(), (std::vector<QString>{"1", "NEW", "2"}));
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("Rows: 3"));
    EXPECT_EQ(w->focusWidget(), w->lstGrid);
}

} // namespace
