/*
 * Drives the replace, reverse, count, find and empty-string tasks through the main window and
 * checks the grid data, the selected rows and the status texts each one leaves. Each test builds a
 * grid with setGrid, sets the row selection and the column scope, and then starts a task, either
 * by name with run or by find-dialog number with runFind. The data is checked right after, so the
 * task has finished by then. The expected values show three things: only the scope cells of
 * selected rows are written, finds add to the selection and count matches, and counting writes
 * nothing.
 */
#include "TaskFixture.h"

class FindTasks : public TaskFixture {};

// Dialog number 1 replaces. Row 0 is selected and all columns are in scope, so every "-" in both
// of its cells becomes "+", while row 1 keeps "a-b".
TEST_F(FindTasks, ReplaceWritesTheSelectedRowsAndAnEmptyFindChangesNothing) {
    setGrid({{"a-b", "--"}, {"a-b", "x"}});
    select({0});
    allColumns();
    runFind(1, QStringLiteral("-"), QStringLiteral("+"));
    EXPECT_EQ(data(), (Rows{{"a+b", "++"}, {"a-b", "x"}}));
    EXPECT_EQ(statusTexts().front(), QStringLiteral("Replacing Text ...:  Selected Rows / Column"));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Rows Processed ..."));

    // An empty find text writes nothing, yet the completion still counts both selected rows.
    selectAll();
    runFind(1, QString(), QStringLiteral("x"));
    EXPECT_EQ(data(), (Rows{{"a+b", "++"}, {"a-b", "x"}}));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 2 Rows Processed ..."));

    // The replacement may hold a line end. With only column 2 in scope, row 1's "x" is replaced
    // and row 0's "++" has no match.
    oneColumn(2);
    runFind(1, QStringLiteral("x"), QStringLiteral("y\nz"));
    EXPECT_EQ(data(), (Rows{{"a+b", "++"}, {"a-b", "y\nz"}}));
}

TEST_F(FindTasks, ReverseKeepsSurrogatePairsWhole) {
    const QString face = QString::fromUtf16(u"\U0001F600");
    // The grid has four data columns, so the expected data pads row 1's single cell with three
    // empty ones. Only the selected row 0 is reversed: "a", face, "b" becomes "b", face, "a", and
    // the two UTF-16 units of the face stay in order.
    setGrid({{"abc", "", "x", QStringLiteral("a") + face + QStringLiteral("b")}, {"abc"}}, 4);
    select({0});
    allColumns();
    run(QStringLiteral("Reverse Text"));
    EXPECT_EQ(data(), (Rows{{"cba", "", "x", QStringLiteral("b") + face + QStringLiteral("a")}, {"abc", "", "", ""}}));
    EXPECT_EQ(statusTexts().front(), QStringLiteral("Reversing Text ...:  Selected Rows / Column"));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Rows Processed ..."));
}

TEST_F(FindTasks, CountAddsNonOverlappingOccurrencesOfTheSelectedRows) {
    struct Case {
        const char* name;
        Rows grid;
        std::vector<int> selected;
        int column;
        const char* find;
        const char* completion;
    };
    // Dialog number 3 counts matches left to right without overlap. "aaaa" holds two "aa" and the
    // second cell one, giving 3. In the selected rows 0 and 2, "abc" once plus "abcabc" twice also
    // gives 3. Letter case matters, so "Abc abc" counts 1.
    const Case cases[] = {
        {"overlapping matches count once", {{"aaaa", "aa"}}, {0}, 0, "aa", "Action Complete ... 3 Occurrences of: aa Found ..."},
        {"only selected rows", {{"abc"}, {"abc"}, {"abcabc"}}, {0, 2}, 1, "abc",
         "Action Complete ... 3 Occurrences of: abc Found ..."},
        {"no occurrence still names the text", {{"abc"}}, {0}, 1, "zz", "Action Complete ... 0 Occurrences of: zz Found ..."},
        {"empty text counts nothing", {{"abc", ""}}, {0}, 0, "", "Action Complete ... 0 Occurrences of:  Found ..."},
        {"find longer than the cell", {{"ab"}}, {0}, 1, "abc", "Action Complete ... 0 Occurrences of: abc Found ..."},
        {"a line end in the text", {{"a\nb\na\nb"}}, {0}, 1, "a\nb", "Action Complete ... 2 Occurrences of: a\nb Found ..."},
        {"letter case counts", {{"Abc abc"}}, {0}, 1, "abc", "Action Complete ... 1 Occurrences of: abc Found ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.grid);
        // Rows are selected directly on the grid, so the final check can confirm that counting
        // leaves the selection as it was.
        for (int r : c.selected) w->lstGrid->SetSelected(r, true);
        if (c.column == 0) allColumns();
        else oneColumn(c.column);
        // Cleared so that the front entry is this case's start text and not one left over from the
        // previous case.
        status.clear();
        runFind(3, QString::fromLatin1(c.find));
        EXPECT_EQ(status.front().text, QStringLiteral("Searching / Counting ..."));
        EXPECT_EQ(completion(), QString::fromLatin1(c.completion));
        EXPECT_EQ(data(), c.grid) << "nothing is written";
        EXPECT_EQ(selectedRows(), c.selected);
    }
}

TEST_F(FindTasks, FindTasksSelectMatchingRowsAndCountCellsAndRows) {
    struct Case {
        const char* name;
        int number;  // find dialog: 2 contains, 4 beginning, 5 only
        Rows grid;
        int column;
        const char* find;
        std::vector<int> selected;
        const char* completion;
        const char* start;
    };
    const char* contains = "Finding Text (Contains) ...:  Selected Rows / Column";
    const char* beginning = "Finding Text (Beginning of Column) ...:  Selected Rows / Column";
    const char* only = "Finding Text (Only) ...:  Selected Rows / Column";
    // Row 0 holds "ab" inside, at the start and alone. Row 1 has none. Row 2 matches only in
    // column 3, since "AB" differs in case. So contains finds 4 cells, beginning 3 and only 2, all
    // in rows 0 and 2.
    const Rows grid = {{"xab", "ab", "abx"}, {"a", "b", ""}, {"AB", "zz", "ab"}};
    // An empty find text matches nothing in any mode. With no data columns the row numbers in
    // column 0 are not searched, so "1" finds nothing.
    const Case cases[] = {
        {"contains, one row with three cells", 2, grid, 0, "ab", {0, 2}, "Action Complete: 4 Found ... 2 Lines Selected ... ", contains},
        {"beginning", 4, grid, 0, "ab", {0, 2}, "Action Complete: 3 Found ... 2 Lines Selected ... ", beginning},
        {"only", 5, grid, 0, "ab", {0, 2}, "Action Complete: 2 Found ... 2 Lines Selected ... ", only},
        {"one column", 2, grid, 1, "ab", {0}, "Action Complete: 1 Found ... 1 Lines Selected ... ", contains},
        {"text longer than the cell", 4, {{"ab"}}, 1, "abc", {}, "Action Complete: 0 Found ... 0 Lines Selected ... ", beginning},
        {"empty text contains", 2, grid, 0, "", {}, "Action Complete: 0 Found ... 0 Lines Selected ... ", contains},
        {"empty text beginning", 4, grid, 0, "", {}, "Action Complete: 0 Found ... 0 Lines Selected ... ", beginning},
        {"empty text only", 5, grid, 0, "", {}, "Action Complete: 0 Found ... 0 Lines Selected ... ", only},
        {"line end", 2, {{"a\nb"}, {"a b"}}, 1, "a\nb", {0}, "Action Complete: 1 Found ... 1 Lines Selected ... ", contains},
        {"empty grid", 2, {}, 0, "a", {}, "Action Complete: 0 Found ... 0 Lines Selected ... ", contains},
        {"only the row-number column", 5, {{}, {}}, 0, "1", {}, "Action Complete: 0 Found ... 0 Lines Selected ... ", only},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.grid);
        if (c.column == 0) allColumns();
        else oneColumn(c.column);
        status.clear();
        runFind(c.number, QString::fromLatin1(c.find));
        EXPECT_EQ(status.front().text, QLatin1String(c.start));
        // There is one status write for the start, one per row and one for the completion, so the
        // count is the row count plus two even when nothing matches.
        EXPECT_EQ(status.size(), c.grid.size() + 2) << "every row is visited";
        EXPECT_EQ(selectedRows(), c.selected);
        EXPECT_EQ(completion(), QLatin1String(c.completion));
        EXPECT_EQ(data(), c.grid);
    }
}

TEST_F(FindTasks, RowsSelectedCountsOnlyRowsWithAMatchAndNothingIsDeselected) {
    setGrid({{"no"}, {"yes"}, {"no"}});
    select({0});  // selected before the task, without a match
    oneColumn(1);
    runFind(2, QStringLiteral("yes"));
    // Row 0 stays selected though it has no match, and only row 1, which has a match, counts
    // toward the lines selected.
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Found ... 1 Lines Selected ... "));

    // Started from the list, the selection is cleared first.
    w->sListSelected(QStringLiteral("Find Empty Strings"), 2);
    // Started through the list, the task runs on a thread, so the test waits before reading the
    // selection. No cell in column 1 is empty, so nothing is selected again afterwards.
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_TRUE(selectedRows().empty());
}

TEST_F(FindTasks, FindEmptyStringsSelectsRowsWithAnEmptyScopeCellAndCountsEveryRow) {
    // Row 1 holds a space, which is not empty. Rows 0 and 3 each have an empty cell. Row 2,
    // selected beforehand, loses its selection.
    setGrid({{"a", ""}, {" ", "b"}, {"c", "d"}, {"", ""}});
    select({2});
    allColumns();
    run(QStringLiteral("Find Empty Strings"));
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 3}));
    EXPECT_EQ(statusTexts().front(), QStringLiteral("Finding Empty Strings ..."));
    // The completion counts every row visited, not the rows found.
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 4 Rows Processed ..."));

    // With only column 1 in scope, row 0's empty cell lies in column 2, so only row 3 is found.
    oneColumn(1);
    run(QStringLiteral("Find Empty Strings"));
    EXPECT_EQ(selectedRows(), (std::vector<int>{3}));

    // With no data columns there is no cell to be empty, so nothing is selected, yet both rows are
    // still counted.
    setGrid({{}, {}}, 0);
    allColumns();
    run(QStringLiteral("Find Empty Strings"));
    EXPECT_TRUE(selectedRows().empty());
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 2 Rows Processed ..."));
}
