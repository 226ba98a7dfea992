/*
 * Drives the Remove tasks through TaskFixture's grid, selection, scope and run helpers, checking
 * cells, status texts and counts. Immediate tasks rewrite the scope cells of the selected rows,
 * while text-removal tasks take their text from the insert dialog by hand-over number. Remove
 * Selected Rows and Remove Blank Rows delete whole rows but keep the original row numbers on those
 * that stay. They also clear the selection and reset the scope to all columns.
 */
#include "TaskFixture.h"

namespace {

// One row of cells before and after; text is what is typed into the dialog opened with number.
struct TextTaskCase {
    const char* name;
    int number;  // the text-entry dialog's hand-over number
    Rows before;
    const char* text;
    Rows after;
};

} // namespace

class RemoveTasks : public TaskFixture {};

// Each item is run under its name and its upper-case name, so the lookup must ignore case. An
// unselected copy of the row must stay as it was. Tab, CR and LF are removed, but the delete
// character is kept, and punctuation goes only from the end: "a.b." becomes "a.b".
TEST_F(RemoveTasks, ImmediateTasksShowTheirTextsAndRewriteTheScopeCells) {
    struct Case {
        const char* item;
        const char* start;
        Rows before, after;
    };
    const Case cases[] = {
        {"Remove Leading Spaces", "Removing Leading Spaces:  Selected Rows / Column", {{" a ", "  "}}, {{"a ", ""}}},
        {"Remove Trailing Spaces", "Removing Trailing Spaces:  Selected Rows / Column", {{" a ", "  "}}, {{" a", ""}}},
        {"Remove Leading and Trailing Spaces", "Removing Leading and Trailing Spaces:  Selected Rows / Column",
         {{" a  b ", "\t"}}, {{"a  b", ""}}},
        {"Remove Punctuation from End of Column", "Removing Punctuation ...:  Selected Rows / Column",
         {{"Hi!?", "a.b."}}, {{"Hi", "a.b"}}},
        {"Remove Control Characters", "Removing Control Characters ...", {{"a\tb", "\x7f\r\n"}}, {{"ab", "\x7f"}}},
    };
    for (const Case& c : cases) {
        for (const QString& item : {QString::fromLatin1(c.item), QString::fromLatin1(c.item).toUpper()}) {
            SCOPED_TRACE(item.toStdString());
            Rows grid = c.before;
            grid.push_back(c.before[0]);  // an unselected copy stays as it was
            setGrid(grid);
            select({0});
            allColumns();
            status.clear();
            run(item);
            ASSERT_FALSE(status.empty());
            EXPECT_EQ(status.front().text, QLatin1String(c.start));
            EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Rows Processed ..."));
            EXPECT_EQ(data(), (Rows{c.after[0], c.before[0]}));
        }
    }
}

// 3 removes every occurrence, 4 and 5 remove the text only at the start or the end, and 6 and 7
// remove what comes before or after the first marker while keeping the marker ("ab-cd-ef" becomes
// "-cd-ef" or "ab-"). A cell shorter than the text, or without it there, stays.
TEST_F(RemoveTasks, TextTasksTakeTheDialogTextAndAnEmptyTextChangesNoCell) {
    const TextTaskCase cases[] = {
        {"remove text", 3, {{"abab", "xaby", "ab"}}, "ab", {{"", "xy", ""}}},
        {"from start", 4, {{"abab", "xaby", "a"}}, "ab", {{"ab", "xaby", "a"}}},
        {"from end", 5, {{"abab", "xaby", "b"}}, "ab", {{"ab", "xaby", "b"}}},
        {"before", 6, {{"ab-cd-ef", "abc", "-"}}, "-", {{"-cd-ef", "abc", "-"}}},
        {"after", 7, {{"ab-cd-ef", "abc", "-"}}, "-", {{"ab-", "abc", "-"}}},
        {"multi-line text", 3, {{"a\nb", "a b"}}, "\n", {{"ab", "a b"}}},
    };
    for (const TextTaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.before);
        selectAll();
        allColumns();
        status.clear();
        runInsert(c.number, QString::fromLatin1(c.text));
        EXPECT_EQ(data(), c.after);
        EXPECT_EQ(status.front().text, QStringLiteral("Removing Text ...:  Selected Rows / Column"));
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Rows Processed ..."));

        // An empty text or marker is found nowhere: "Remove Text After ..." must not blank the column.
        setGrid(c.before);
        selectAll();
        runInsert(c.number, QString());
        EXPECT_EQ(data(), c.before);
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Rows Processed ..."));
    }
}

// Each cell is "r" plus its original number, and the check below pairs each kept number with its
// cell, so data and numbers must stay aligned. The status shows the start text, one "Processing
// Row: 1 / N" with bar 1 (N is 0 for the empty grid), and the completion.
TEST_F(RemoveTasks, RemoveSelectedRowsTakesTheRowsSelectedAtTheStartAndKeepsRowNumbers) {
    struct Case {
        const char* name;
        int rows;
        std::vector<int> selected;
        std::vector<QString> remaining;
    };
    const Case cases[] = {
        {"rows 2 and 3 of 5", 5, {1, 2}, {"1", "4", "5"}},
        {"adjacent run at the top", 4, {0, 1, 2}, {"4"}},
        {"every row", 3, {0, 1, 2}, {}},
        {"only the last row", 3, {2}, {"1", "2"}},
        {"none", 2, {}, {"1", "2"}},
        {"empty grid", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows grid;
        for (int r = 0; r < c.rows; ++r) grid.push_back({QStringLiteral("r%1").arg(r + 1)});
        setGrid(grid);
        for (int r : c.selected) w->lstGrid->SetSelected(r, true);
        // The task runs from a no-column scope, so the later pAllColumns and radio checks show it
        // resets the scope to all columns.
        oneColumn(0);  // the task needs no column and forces all columns
        status.clear();
        run(QStringLiteral("Remove Selected Row(s)"));

        EXPECT_EQ(rowNumbers(), c.remaining);
        for (int r = 0; r < w->lstGrid->ListCount(); ++r)
            EXPECT_EQ(w->lstGrid->Cell(r, 1), QLatin1Char('r') + w->lstGrid->Cell(r, 0));
        ASSERT_EQ(status.size(), 3u);
        EXPECT_EQ(status[0].text, QStringLiteral("Removing Selected Row(s) ..."));
        EXPECT_EQ(status[1].text, QStringLiteral("Processing Row: 1 / %1").arg(c.rows));
        EXPECT_EQ(status[1].bar, 1);
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: %1 Rows Deleted ...").arg(c.selected.size()));
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("Rows: %1").arg(c.remaining.size()));
        EXPECT_TRUE(selectedRows().empty());
        EXPECT_TRUE(w->pAllColumns);
        EXPECT_TRUE(w->rb1[0]->isChecked());
        EXPECT_FALSE(w->rb1[1]->isChecked());
        expectIdle();
    }
}

// The selection is changed after the start and before the thread finishes, yet row 1, selected at
// the start, is the one removed.
TEST_F(RemoveTasks, RemoveSelectedRowsIgnoresSelectionChangesAfterItsStart) {
    setGrid({{"a"}, {"b"}, {"c"}});
    select({1});
    w->sListSelected(QStringLiteral("Remove Selected Row(s)"), 2);
    w->lstGrid->SetSelected(0, true);
    w->lstGrid->SetSelected(1, false);
    ASSERT_TRUE(platform::waitForThreads(60000));
    EXPECT_EQ(data(), (Rows{{"a"}, {"c"}}));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 1 Rows Deleted ..."));
}

// A row counts as blank only when every data cell is empty: " " keeps row 3. The user's selection
// is ignored. With zero data columns, rows holding only a number count as blank and all go.
TEST_F(RemoveTasks, RemoveBlankRowsRemovesExactlyTheBlankRows) {
    struct Case {
        const char* name;
        Rows grid;
        int dataColumns;
        std::vector<int> selected;
        std::vector<QString> remaining;
    };
    const Case cases[] = {
        {"blank rows between others, the user's selection ignored",
         {{"a", ""}, {"", ""}, {"", " "}, {"", ""}, {"", "b"}}, 2, {0, 2}, {"1", "3", "5"}},
        {"no blank row", {{"a"}, {"b"}}, 1, {1}, {"1", "2"}},
        {"only the row-number column", {{}, {}, {}}, 0, {}, {}},
        {"empty grid", {}, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.grid, c.dataColumns);
        for (int r : c.selected) w->lstGrid->SetSelected(r, true);
        oneColumn(1);
        status.clear();
        run(QStringLiteral("Remove Blank Rows"));

        EXPECT_EQ(rowNumbers(), c.remaining);
        const auto removed = c.grid.size() - c.remaining.size();
        std::vector<QString> expected{QStringLiteral("Removing Blank Rows ...:  Selected Rows / Column")};
        // The expected status holds one progress text per row, then whatever lblInfo ends up
        // showing, which the completion check then pins.
        for (std::size_t r = 1; r <= c.grid.size(); ++r)
            expected.push_back(QStringLiteral("Processing Row: %1 / %2").arg(r).arg(c.grid.size()));
        expected.push_back(w->lblInfo->text());
        EXPECT_EQ(statusTexts(), expected);
        EXPECT_EQ(completion(), QStringLiteral("Action Complete: %1 Rows Deleted ...").arg(removed));
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("Rows: %1").arg(c.remaining.size()));
        EXPECT_TRUE(selectedRows().empty()) << "the rows that stay end unselected";
        EXPECT_TRUE(w->pAllColumns);
        EXPECT_TRUE(w->rb1[0]->isChecked());
        expectIdle();
    }
}
