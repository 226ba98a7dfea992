/*
 * Checks that a grid task split into row ranges on worker threads leaves the same grid, selection
 * and status texts as the same task run with worker threads and range rows set to 0. Random grids
 * and selections go through five task kinds: two trims, a rewrite that grows or empties cells, a
 * match that selects rows, and a tally. Each Outcome is compared with the baseline run. The
 * duplicates job is checked the same way, and a cell operation that throws must leave the same
 * partial grid and one error message wherever it runs. TearDown sets both settings back to 0 so
 * that the next test starts from the baseline.
 */
#include "CellForms.h"
#include "TaskFixture.h"

#include "platform/threads/WorkerPool.h"
#include "tasks/frame/CellText.h"
#include "tasks/frame/GridTask.h"
#include "tasks/frame/RowRanges.h"
#include "tasks/remove/RemoveOps.h"

#include <random>

namespace {

// What a run leaves behind, everything the user can see of it.
struct Outcome {
    Rows grid;
    std::vector<int> selected;
    std::vector<QString> status;  // start, progress, completion (its seconds cut off)
    // The defaulted comparison covers all three members, so EXPECT_EQ fails on any difference in
    // cells, selected rows or status texts.
    bool operator==(const Outcome&) const = default;
};

// Lets gtest print a failing Outcome: the row count, the selected indices, then each status text
// on its own line; the cells themselves are not printed.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << o.grid.size() << " rows, selected:";
    for (int r : o.selected) out << ' ' << r;
    for (const QString& s : o.status) out << "\n  " << s.toStdString();
    return out;
}

// The trim as a rewrite that builds the new text, so that the frame's rewrite path is the one run.
std::optional<QString> trimmed(QAnyStringView cell) { return cutResult(cell, tasks::remove::trimBothPart(cell)); }

tasks::GridTask trimTask() { return tasks::rewriteTask(QStringLiteral("Trimming"), trimmed); }

// The same trim through cutTask, which is given the part to cut rather than a rebuilt text, so
// both frame paths meet the same expected grid at the end of the first test.
tasks::GridTask cutTrimTask() {
    return tasks::cutTask(QStringLiteral("Trimming"), tasks::remove::trimBothPart);
}

// Lengthens the cells holding an "a" (wider, too) and empties those holding a "b": some rows grow,
// some shrink, some grow in one cell and shrink in another.
tasks::GridTask growTask() {
    // The "a" test comes first, so "ba" becomes "ba€+" and is never emptied, while "b " becomes
    // "".
    return tasks::rewriteTask(QStringLiteral("Growing"), [](QAnyStringView cell) -> std::optional<QString> {
        if (tasks::containsText(cell, QStringView(u"a"))) return cell.toString() + QStringLiteral("\u20ac+");
        if (tasks::containsText(cell, QStringView(u"b"))) return QString();
        return std::nullopt;
    });
}

// Runs on all rows, and its completion text prints the rows, cells and selected-row counts, so a
// range that is counted twice or dropped shows up in the compared status.
tasks::GridTask containsTask() {
    tasks::GridTask task;
    task.startText = QStringLiteral("Finding");
    task.rows = tasks::RowRule::All;
    task.operation.match = [](QAnyStringView cell) { return tasks::containsText(cell, QStringView(u"a")); };
    task.completion = [](const tasks::Counts& c) {
        return QStringLiteral("%1 %2 %3").arg(c.rows).arg(c.cells).arg(c.rowsSelected);
    };
    return task;
}

// The tally adds each cell's size; the completion prints rows and total, so any lost or repeated
// range changes the text.
tasks::GridTask tallyTask() {
    tasks::GridTask task;
    task.startText = QStringLiteral("Counting");
    task.operation.tally = [](QAnyStringView cell) { return cell.size(); };
    task.completion = [](const tasks::Counts& c) { return QStringLiteral("%1 %2").arg(c.rows).arg(c.total); };
    return task;
}

// Makes 0 to 120 rows, so the empty grid is one of the cases, with 1 to 5 columns of the same
// width.
Rows randomGrid(std::mt19937& random) {
    // Blanks at either end, wide characters, empty cells and repeated rows.
    const QString values[] = {"", "a", " a", "b ", " ab ", "\u00e9 ", "\u20ac", "\u3000x\u3000", "ba", "a b"};
    const int rows = std::uniform_int_distribution(0, 120)(random);
    const int columns = std::uniform_int_distribution(1, 5)(random);
    Rows grid;
    for (int r = 0; r < rows; ++r) {
        // A quarter of the later rows copy an earlier one, which gives the duplicates test
        // something to find; the r > 0 guard keeps the modulo off an empty grid.
        if (r > 0 && random() % 4 == 0) {
            grid.push_back(grid[random() % grid.size()]);
            continue;
        }
        std::vector<QString> row(columns);
        for (QString& cell : row) cell = values[random() % std::size(values)];
        grid.push_back(row);
    }
    return grid;
}

} // namespace

class RowRanges : public TaskFixture {
protected:
    // Both settings go back to 0 before the base TearDown waits for threads, so no later test
    // inherits a round's random counts.
    void TearDown() override {
        platform::setWorkerThreadsForTests(0);
        tasks::setRangeRowsForTests(0);
        TaskFixture::TearDown();
    }

    // The last status write is replaced by the info label's text without its trailing seconds, so
    // two runs of different lengths still compare equal.
    Outcome outcome() {
        Outcome o{data(), selectedRows(), statusTexts()};
        if (!o.status.empty()) o.status.back() = completion();
        return o;
    }

    // Selection indices are grid rows; the status is cleared so that only this run's writes are
    // kept, and the wait allows up to 60000 ms.
    Outcome runTask(const Rows& grid, const std::vector<int>& selection, tasks::GridTask task) {
        setGrid(grid);
        for (int r : selection) w->lstGrid->SetSelected(r, true);
        allColumns();
        status.clear();
        EXPECT_TRUE(tasks::startGridTask(*w, std::move(task)));
        EXPECT_TRUE(platform::waitForThreads(60000));
        return outcome();
    }

    // The job is started as a double click on its list item, not through startGridTask, so the
    // whole action path is compared.
    Outcome runDuplicates(const Rows& grid) {
        setGrid(grid);
        status.clear();
        run(QStringLiteral("Show Duplicate Rows"));
        return outcome();
    }
};

TEST_F(RowRanges, WorkerThreadsGiveWhatOneRowAtATimeOnTheJobThreadGives) {
    // The fixed seed makes every round repeat exactly, and SCOPED_TRACE names the failing one.
    std::mt19937 random(20261212);
    const std::function<tasks::GridTask()> kinds[] = {trimTask, cutTrimTask, growTask, containsTask, tallyTask};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const Rows grid = randomGrid(random);
        // About two rows in three are selected, so each run also has to leave the unselected rows
        // alone.
        std::vector<int> selection;
        for (int r = 0; r < static_cast<int>(grid.size()); ++r)
            if (random() % 3 != 0) selection.push_back(r);
        // Thread and range counts are drawn once per round and shared by all five kinds; 1 to 9
        // rows a range on a 0–120 row grid gives both many small ranges and few large ones.
        const int threads = std::uniform_int_distribution(1, 4)(random);
        const int rangeRows = std::uniform_int_distribution(1, 9)(random);
        for (const auto& kind : kinds) {
            platform::setWorkerThreadsForTests(0);
            tasks::setRangeRowsForTests(0);
            // The baseline run, with both settings at 0 and the task not wrapped in onWorkers.
            const Outcome alone = runTask(grid, selection, kind());

            platform::setWorkerThreadsForTests(threads);
            tasks::setRangeRowsForTests(rangeRows);
            const Outcome parallel = runTask(grid, selection, tasks::onWorkers(kind()));
            EXPECT_EQ(parallel, alone) << threads << " threads, " << rangeRows << " rows a range";
        }
    }
    // The trim's result against the plain cell operation.
    const Rows grid = {{" a ", "b"}, {"\u3000x\u3000", ""}, {" c", "d "}};
    // Three threads with one row a range gives each row its own range; row 2 is not selected, so "
    // c" and "d " keep their blanks, while the ideographic spaces around "x" are trimmed like the
    // plain ones.
    platform::setWorkerThreadsForTests(3);
    tasks::setRangeRowsForTests(1);
    EXPECT_EQ(runTask(grid, {0, 1}, tasks::onWorkers(trimTask())).grid,
              (Rows{{"a", "b"}, {"x", ""}, {" c", "d "}}));
    EXPECT_EQ(runTask(grid, {0, 1}, tasks::onWorkers(cutTrimTask())).grid,
              (Rows{{"a", "b"}, {"x", ""}, {" c", "d "}}));
}

TEST_F(RowRanges, DuplicatesAreTheSameWhateverTheThreadsAndRanges) {
    std::mt19937 random(1212);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const Rows grid = randomGrid(random);
        // The baseline for duplicates uses one worker thread and range rows 0.
        platform::setWorkerThreadsForTests(1);
        tasks::setRangeRowsForTests(0);
        const Outcome alone = runDuplicates(grid);
        // The first of equal rows stays; only later ones are marked.
        for (int r : alone.selected) {
            bool earlier = false;
            // Each row marked as a duplicate must equal some earlier row; this does not check that
            // every repeat is marked.
            for (int e = 0; e < r && !earlier; ++e) earlier = grid[e] == grid[r];
            EXPECT_TRUE(earlier) << r;
        }
        for (int threads : {2, 5}) {
            platform::setWorkerThreadsForTests(threads);
            tasks::setRangeRowsForTests(std::uniform_int_distribution(1, 7)(random));
            EXPECT_EQ(runDuplicates(grid), alone) << threads << " threads";
        }
    }
}

TEST_F(RowRanges, AFaultOnAWorkerLeavesWhatItLeavesOnTheJobThread) {
    // Cells before the faulty one stay written, those after it stay as they were.
    const Rows grid = {{" a", "b "}, {" c", " d"}, {" e", "boom", " f"}, {" g", " h"}, {" i", " j"}};
    // Row 2 has three cells, so setGrid makes three data columns and the shorter rows get an empty
    // third cell, as the expected grid shows.
    std::vector<Outcome> outcomes;
    for (tasks::RowWork where : {tasks::RowWork::JobThread, tasks::RowWork::Workers}) {
        platform::setWorkerThreadsForTests(3);
        tasks::setRangeRowsForTests(2);
        tasks::GridTask task = trimTask();
        task.work = where;
        // The transform trims like trimTask but throws on the cell "boom", which is in row 2,
        // column 2.
        task.operation.transform = [](QAnyStringView cell) {
            if (cell == QLatin1String("boom")) throw std::runtime_error("cell boom");
            return trimmed(cell);
        };
        messages.clear();
        setGrid(grid);
        selectAll();
        allColumns();
        status.clear();
        EXPECT_TRUE(tasks::startGridTask(*w, task));
        EXPECT_TRUE(platform::waitForThreads(60000));
        // Runs the deletions posted as the job ended, before the messages and the idle state are
        // read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(messages.all().size(), 1u);
        // The error message carries the exception's text in capitals after a fixed heading.
        EXPECT_EQ(messages.all()[0].text, QStringLiteral("Error: 1999\nAn Unhandled Exception Occurred ...\nCELL BOOM"));
        expectIdle();
        // Built directly rather than through outcome(), so the completion-seconds check is not
        // applied after a failed run.
        outcomes.push_back({data(), selectedRows(), statusTexts()});
    }
    // Rows 0 and 1 and the "e" cell are trimmed before the throw; " f" and rows 3 and 4 keep their
    // blanks, even though with two rows a range rows 3 and 4 could fall to another worker.
    EXPECT_EQ(outcomes[0].grid, (Rows{{"a", "b", ""}, {"c", "d", ""}, {"e", "boom", " f"}, {" g", " h", ""}, {" i", " j", ""}}));
    EXPECT_EQ(outcomes[1], outcomes[0]);
}
