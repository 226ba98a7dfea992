/*
 * Checks the shared frame that runs grid tasks. The tests cover the status and progress sequence,
 * the row and column scope, taking inputs when a task starts, allowing one job at a time,
 * recovering from an exception, handling the dialog a task came from, and holding back progress
 * writes. Most tests start a task with run and check the result right after. Tests that start
 * through sListSelected wait for the worker threads themselves. The status list records each write
 * with its text, bar value and whether the bar showed, and it is cleared before a run so that its
 * front is that run's start.
 */
#include "TaskFixture.h"

#include "mainwindow/wFind.h"
#include "mainwindow/wInsert.h"
#include "tasks/frame/GridTask.h"

#include <QDialog>
#include <QPointer>

#include <stdexcept>

namespace {

// Trimming is the task used to exercise the frame, together with the start text it writes first.
const QString kTrim = QStringLiteral("Remove Leading and Trailing Spaces");
const QString kTrimStart = QStringLiteral("Removing Leading and Trailing Spaces:  Selected Rows / Column");

// One scope case for the status-sequence test: the grid with its data column count, the rows
// selected and the column in scope, followed by the expected progress writes, bar maximum,
// completion and data.
struct FrameCase {
    const char* name;
    Rows grid;
    int dataColumns;
    std::vector<int> selected;
    int column;  // 0: all columns
    std::vector<std::pair<QString, int>> progress;  // status texts and bar values between start and end
    // The expected progress bar maximum is the grid's row count, or 0 for an empty grid.
    int maximum;
    const char* completion;
    Rows after;
};

} // namespace

class Frame : public TaskFixture {};

TEST_F(Frame, StatusSequenceCountsAndBarFollowTheRowsAndColumnsInScope) {
    // Every cell is padded with spaces, so trimming any cell shows up as a change.
    const Rows ten = {{" a ", " b "}, {" c ", " d "}, {" e ", " f "}, {" g ", " h "}, {" i ", " j "},
                      {" k ", " l "}, {" m ", " n "}, {" o ", " p "}, {" q ", " r "}, {" s ", " t "}};
    Rows someTrimmedInColumn2 = ten;
    // This is the expected result when rows 2, 3 and 8 are selected with column 2 in scope: only
    // those three second cells are trimmed.
    for (int r : {2, 3, 8}) someTrimmedInColumn2[r][1] = someTrimmedInColumn2[r][1].trimmed();
    // Each selected row writes one "Processing Row" status with its 1-based number as the bar
    // value, against a maximum of the row count. Unselected rows write nothing. Rows with no data
    // columns still count as processed, so two selected rows out of three give 2.
    const FrameCase cases[] = {
        {"selected rows, one column", ten, 2, {2, 3, 8}, 2,
         {{"Processing Row: 3 / 10", 3}, {"Processing Row: 4 / 10", 4}, {"Processing Row: 9 / 10", 9}}, 10,
         "Action Complete: 3 Rows Processed ...", someTrimmedInColumn2},
        {"selected rows, all columns", {{" a", "b "}, {" c", "d "}}, 2, {0, 1}, 0,
         {{"Processing Row: 1 / 2", 1}, {"Processing Row: 2 / 2", 2}}, 2, "Action Complete: 2 Rows Processed ...",
         {{"a", "b"}, {"c", "d"}}},
        {"no row selected", {{" a "}, {" b "}}, 1, {}, 1, {}, 2, "Action Complete: 0 Rows Processed ...",
         {{" a "}, {" b "}}},
        {"empty grid", {}, 2, {}, 0, {}, 0, "Action Complete: 0 Rows Processed ...", {}},
        {"only the row-number column", {{}, {}, {}}, 0, {0, 2}, 0,
         {{"Processing Row: 1 / 3", 1}, {"Processing Row: 3 / 3", 3}}, 3, "Action Complete: 2 Rows Processed ...",
         {{}, {}, {}}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.grid, c.dataColumns);
        for (int r : c.selected) w->lstGrid->SetSelected(r, true);
        if (c.column == 0) allColumns();
        else oneColumn(c.column);
        status.clear();

        run(kTrim);

        std::vector<std::pair<QString, int>> seen;
        for (const StatusWrite& s : status) {
            seen.push_back({s.text, s.bar});
            // Every write, start and completion included, shows the progress bar.
            EXPECT_TRUE(s.progressShown) << s.text.toStdString();
        }
        // The start and completion writes frame the progress writes, so there are two more entries
        // than expected progress values.
        ASSERT_EQ(seen.size(), c.progress.size() + 2);
        EXPECT_EQ(seen.front(), std::make_pair(kTrimStart, 0));
        EXPECT_EQ(std::vector(seen.begin() + 1, seen.end() - 1), c.progress);
        // The last write is the one left in the info label.
        EXPECT_EQ(seen.back().first, w->lblInfo->text());
        EXPECT_EQ(completion(), QLatin1String(c.completion));
        EXPECT_EQ(w->proB1->maximum(), c.maximum);
        EXPECT_EQ(data(), c.after);
        EXPECT_EQ(selectedRows(), c.selected) << "the selection stays as it was";
        // Column 0 keeps the row numbers 1 to n after the task.
        for (std::size_t r = 0; r < c.grid.size(); ++r) EXPECT_EQ(w->lstGrid->Cell(r, 0), QString::number(r + 1));
        expectIdle();
    }
}

TEST_F(Frame, OneColumnScopeWithoutAChosenDataColumnStartsNothing) {
    setGrid({{" a ", " b "}});
    selectAll();
    // With two data columns, 0 is the row-number column, 3 is past the end, and -1 and 99 are out
    // of range. Each gives one information message and no status.
    for (int column : {0, 3, -1, 99}) {
        SCOPED_TRACE(column);
        oneColumn(column);
        messages.clear();
        status.clear();
        run(kTrim);
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].kind, QStringLiteral("information"));
        EXPECT_EQ(messages.all()[0].text, QStringLiteral("Please Click a Column Heading to Choose a Column ..."));
        EXPECT_TRUE(status.empty());
        EXPECT_EQ(data(), (Rows{{" a ", " b "}}));
        expectIdle();
    }
    // A dialog task refused so leaves its dialog as it is.
    QDialog origin;
    origin.show();
    oneColumn(0);
    // Insert task number 3 with column 0 in scope is refused before it hides its origin dialog,
    // and the window is not left busy.
    runDialog(ActionTable::Dialog::Insert, 3, QStringLiteral("a"), {}, &origin);
    EXPECT_TRUE(origin.isVisible());
    EXPECT_FALSE(w->busy());
    // All columns need no chosen column.
    w->pAllColumns = true;
    run(kTrim);
    EXPECT_EQ(data(), (Rows{{"a", "b"}}));
}

TEST_F(Frame, InputsAreTakenWhenTheTaskStarts) {
    setGrid({{" a ", " b "}, {" c ", " d "}, {" e ", " f "}});
    select({0});
    oneColumn(1);
    // The trim starts from the list on a thread. The selection and column changes that follow must
    // not reach it, so only row 0's first cell is trimmed and one row is counted.
    w->sListSelected(kTrim, 2);
    // What the user does before the thread first runs changes nothing for it.
    w->lstGrid->SetSelected(1, true);
    w->lstGrid->SetSelected(0, false);
    w->pCurrentColumn = 2;
    allColumns();
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(data(), (Rows{{"a", " b "}, {" c ", " d "}, {" e ", " f "}}));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Rows Processed ..."));

    // The dialog's text too: Proceed hands it over, later edits do not reach the task.
    setGrid({{"xaby"}});
    selectAll();
    w->sListSelected(QStringLiteral("Remove Text"), 2);
    wInsert* dialog = wInsert::Existing();
    ASSERT_NE(dialog, nullptr);
    dialog->edtInsert->setText(QStringLiteral("ab"));
    // Proceed hands "ab" to the task, so "xaby" loses "ab" and keeps "xy".
    dialog->pbProceed_Action();
    dialog->edtInsert->setText(QStringLiteral("x"));
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(data(), (Rows{{"xy"}}));
}

TEST_F(Frame, OneJobAtATimeARefusedStartDoesNothing) {
    setGrid({{" a "}});
    selectAll();
    allColumns();
    // Holding the job slot by hand makes every start below refuse silently: no status, no data
    // change and no message.
    ASSERT_TRUE(w->tryBeginJob());
    run(kTrim);
    run(QStringLiteral("Remove Blank Rows"));
    runInsert(3, QStringLiteral("a"));
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(data(), (Rows{{" a "}}));
    EXPECT_TRUE(messages.all().empty());
    // Frees the slot so the double clicks below can run.
    w->endJob();

    // Two double clicks in a row: the second finds the first still running.
    w->sListSelected(QStringLiteral("Remove Leading Spaces"), 2);
    w->sListSelected(QStringLiteral("Remove Trailing Spaces"), 2);
    ASSERT_TRUE(platform::waitForThreads(60000));
    // Only the leading space went, so the second start was refused rather than queued.
    EXPECT_EQ(data(), (Rows{{"a "}}));
    EXPECT_EQ(statusTexts().front(), QStringLiteral("Removing Leading Spaces:  Selected Rows / Column"));
    expectIdle();
}

TEST_F(Frame, AnExceptionEndsTheTaskClearsEverythingAndTheNextTaskRuns) {
    // Registers a task that shows its own dialog, then rewrites each cell to upper case and throws
    // on "boom".
    ActionTable::addTask(QStringLiteral("Failing Task"), [](wMain& m) {
        auto* origin = new QDialog(&m);
        origin->setAttribute(Qt::WA_DeleteOnClose);
        origin->setObjectName(QStringLiteral("failing-origin"));
        origin->show();
        tasks::startGridTask(m,
                             tasks::rewriteTask(QStringLiteral("Failing ..."),
                                                [](QAnyStringView cell) -> std::optional<QString> {
                                                    if (cell == QLatin1String("boom")) throw std::runtime_error("cell boom");
                                                    return cell.toString().toUpper();
                                                }),
                             origin);
    });
    setGrid({{"a"}, {"boom"}, {"c"}});
    selectAll();
    allColumns();
    // Started directly from the table. The origin dialog is hidden as the task begins.
    ActionTable::find(QStringLiteral("Failing Task"))->start(*w);
    QPointer<QDialog> origin = w->findChild<QDialog*>(QStringLiteral("failing-origin"));
    ASSERT_FALSE(origin.isNull());
    EXPECT_TRUE(origin->isHidden()) << "hidden as the task starts";
    ASSERT_TRUE(platform::waitForThreads(60000));
    // The origin dialog closes with WA_DeleteOnClose, which deletes it through deferred deletion.
    // The posted deletes are therefore delivered before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].kind, QStringLiteral("warning"));
    // The warning carries the exception text in upper case.
    EXPECT_EQ(messages.all()[0].text, QStringLiteral("Error: 1999\nAn Unhandled Exception Occurred ...\nCELL BOOM"));
    expectIdle();
    EXPECT_TRUE(origin.isNull()) << "its dialog is closed on the way out";
    // Row 0 was written before the throw. Rows 1 and 2 keep their text.
    EXPECT_EQ(data(), (Rows{{"A"}, {"boom"}, {"c"}})) << "cells written before the fault stay written";

    // A following task still starts and runs, so the job slot and busy state were released.
    run(QStringLiteral("Reverse Text"));
    EXPECT_EQ(data(), (Rows{{"A"}, {"moob"}, {"c"}}));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 3 Rows Processed ..."));
    expectIdle();
}

TEST_F(Frame, ADialogTaskHidesItsDialogAndClosesItAtTheEndAndNoOtherDialog) {
    setGrid({{"a-b"}});
    selectAll();
    allColumns();
    w->sListSelected(QStringLiteral("Remove Text After ..."), 2);
    QPointer<wInsert> insert = wInsert::Existing();
    ASSERT_FALSE(insert.isNull());
    insert->edtInsert->setText(QStringLiteral("-"));
    insert->pbProceed_Action();
    // Proceed hides the dialog and clears its visible flag at once. The dialog is deleted only
    // after the task ends.
    EXPECT_TRUE(insert->isHidden());
    EXPECT_FALSE(mCodeBaseGlv::GETpInsertVisible());
    ASSERT_TRUE(platform::waitForThreads(60000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(insert.isNull());
    // "a-b" keeps its text up to and including "-".
    EXPECT_EQ(data(), (Rows{{"a-"}}));

    // A task without a dialog leaves an open dialog alone.
    w->sListSelected(QStringLiteral("Replace Text"), 2);
    QPointer<wFind> find = wFind::Existing();
    ASSERT_FALSE(find.isNull());
    run(QStringLiteral("Reverse Text"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(find.isNull());
    EXPECT_FALSE(find->isHidden());
    EXPECT_EQ(data(), (Rows{{"-a"}}));
}

TEST_F(Frame, ProgressIsHeldBackBetweenWritesButTheLastRowIsAlwaysShown) {
    // A clock that stands still: after the first progress write nothing is due again.
    class StillClock : public platform::Clock {
    public:
        double seconds() const override { return 5.0; }
    };
    platform::setClock(std::make_unique<StillClock>());
    setGrid({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}});
    select({1, 2, 4});
    oneColumn(1);
    run(kTrim);
    std::vector<std::pair<QString, int>> seen;
    for (const StatusWrite& s : status) seen.push_back({s.text, s.bar});
    // Rows 2, 3 and 5 are processed. Row 2 is written, row 3 is held back, and row 5 is written
    // because it is the last. The completion shows 0.00s elapsed, and the bar stays at 5.
    const std::vector<std::pair<QString, int>> expected = {
        {kTrimStart, 0},
        {"Processing Row: 2 / 6", 2},
        {"Processing Row: 5 / 6", 5},
        {"Action Complete: 3 Rows Processed ...  [0.00s]", 5},
    };
    EXPECT_EQ(seen, expected);
}
