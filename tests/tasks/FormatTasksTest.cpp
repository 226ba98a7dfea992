// The number-base, transpose and e-mail tasks of the Format folder through the main window.
#include "TaskFixture.h"

#include "CellForms.h"

namespace {

class FormatTasks : public TaskFixture {};

TEST_F(FormatTasks, NumberBaseTasksRewriteTheScopeCellsOfSelectedRowsAndCountNothing) {
    struct Case {
        const char* item;
        const char* start;
        std::vector<QString> selectedRow;  // "8", "-5", "x", "" after the task
    };
    // Hexadecimal writes the character codes of the text, so "8" becomes 38, "-5" becomes 2D 35
    // and "x" becomes 78. Octal and binary convert the number itself: 8 becomes 10 and 1000, and
    // -5 becomes -5 and -101. They leave "x" as it is. The empty cell stays empty in all three.
    const Case cases[] = {
        {"Format as Hexadecimal", "Converting to: Hexadecimal ...:  Selected Rows / Column", {"38", "2D 35", "78", ""}},
        {"Format as Octal", "Converting to: Octal ...:  Selected Rows / Column", {"10", "-5", "x", ""}},
        {"Format as Binary", "Converting to: Binary ...:  Selected Rows / Column", {"1000", "-101", "x", ""}},
    };
    // The two rows are equal, so the expected data shows at a glance that only the selected row
    // changed.
    const Rows before = {{"8", "-5", "x", ""}, {"8", "-5", "x", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        setGrid(before);
        // Row 1 is selected with all columns in scope, so all four cells of that row are
        // converted.
        select({1});
        allColumns();
        status.clear();
        run(QString::fromLatin1(c.item));
        EXPECT_EQ(data(), (Rows{before[0], c.selectedRow}));
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.front().text, QLatin1String(c.start));
        // These tasks report no count, only a fixed completion text.
        EXPECT_EQ(completion(), QStringLiteral("Action Complete ..."));
        // Column 0 keeps the row numbers 1 and 2 after the rewrite.
        EXPECT_EQ(rowNumbers(), (std::vector<QString>{"1", "2"}));
        EXPECT_TRUE(messages.all().empty());
        expectIdle();

        // One column: only that one; no row selected: nothing, and the same completion text.
        setGrid(before);
        select({0});
        oneColumn(1);
        run(QString::fromLatin1(c.item));
        // Only column 1 of row 0 is converted, so that cell takes the first expected value and the
        // other three keep their text.
        EXPECT_EQ(data(), (Rows{{c.selectedRow[0], "-5", "x", ""}, before[1]}));
        setGrid(before);
        run(QString::fromLatin1(c.item));
        EXPECT_EQ(data(), before);
        EXPECT_EQ(completion(), QStringLiteral("Action Complete ..."));
    }
}

TEST_F(FormatTasks, HexTakesTheEncodingAtTheStartAndWarnsOfCharactersItCannotHold) {
    struct Case {
        const char* item;  // the encoding item
        QString cell, hex;
        int unencodable;
    };
    // UTF-8 writes the accented letter as two bytes and the euro sign as three. ISO Latin-1 holds
    // the letter in one byte but not the euro sign, so each euro sign is written as ? and counted.
    // That gives two in the second case and no warning in the third.
    const Case cases[] = {
        {"UTF8", u(u"\u00e9\u20ac"), "C3 A9 E2 82 AC", 0},
        {"ISOLatin1", u(u"\u00e9\u20ac\u20ac"), "E9 3F 3F", 2},
        {"ISOLatin1", u(u"\u00e9"), "E9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.cell.toStdString());
        // The encoding item is chosen from the list before the hex task starts.
        w->sListSelected(QString::fromLatin1(c.item), 1);
        setGrid({{c.cell}});
        selectAll();
        oneColumn(1);
        w->sListSelected(QStringLiteral("Format as Hexadecimal"), 2);
        w->sListSelected(QStringLiteral("UTF16"), 1);  // chosen meanwhile: not this run's
        // The hex task runs on a thread, so the test waits for all threads before reading the
        // grid.
        ASSERT_TRUE(platform::waitForThreads(60000));
        EXPECT_EQ(data(), (Rows{{c.hex}}));
        // Only a run with characters the encoding cannot hold should record a message: one warning
        // naming how many were written as ?.
        const std::vector<RecordedMessage> seen = takeMessages();
        if (c.unencodable == 0) {
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].kind, QStringLiteral("warning"));
            EXPECT_EQ(seen[0].text, QStringLiteral("Some Characters Cannot Be Held in the Chosen Encoding ...\n"
                                                   "Characters Converted as ?: %1 ...")
                                        .arg(c.unencodable));
            EXPECT_EQ(completion(), QStringLiteral("Action Complete ...")) << "the warning follows the completion";
        }
    }
}

TEST_F(FormatTasks, TransposeTurnsTheGridAndRenumbersColumnZero) {
    struct Case {
        const char* name;
        Rows grid;
        int dataColumns;
        Rows after;
        int columns;  // after, column 0 included
    };
    // Row r of the old grid becomes data column r, and old column c becomes row c. Short rows are
    // filled with empty cells, so the ragged three-row grid gives three rows of three. The column
    // count includes column 0, so two rows with no data columns still become two columns: three
    // columns in all, with no rows.
    const Case cases[] = {
        {"ragged", {{"a", "b", "c"}, {"d"}, {"", "e"}}, 3, {{"a", "d", ""}, {"b", "", "e"}, {"c", "", ""}}, 4},
        {"square", {{"a", "b"}, {"c", "d"}}, 2, {{"a", "c"}, {"b", "d"}}, 3},
        {"one row", {{"a", "b", "c"}}, 3, {{"a"}, {"b"}, {"c"}}, 2},
        {"no data column: no rows left", {{}, {}}, 0, {}, 3},
        {"empty grid of one column", {}, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.grid, c.dataColumns);
        w->lstGrid->SetCell(0, 0, QStringLiteral("NEW"));  // column 0 is not carried over
        select({0});
        oneColumn(1);
        status.clear();
        run(QStringLiteral("Transpose Columns / Rows"));
        EXPECT_EQ(data(), c.after);
        EXPECT_EQ(w->lstGrid->ColumnCount(), c.columns);
        std::vector<QString> numbers;
        // The expected row numbers run from 1 to the new row count, which shows that column 0 was
        // rebuilt and the "NEW" text was not carried over.
        for (std::size_t r = 1; r <= c.after.size(); ++r) numbers.push_back(QString::number(r));
        EXPECT_EQ(rowNumbers(), numbers);
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("Rows: %1").arg(c.after.size()));
        // After a transpose the selection is empty, the scope is back to all columns and the first
        // rb1 button is checked.
        EXPECT_TRUE(selectedRows().empty());
        EXPECT_TRUE(w->pAllColumns);
        EXPECT_TRUE(w->rb1[0]->isChecked());
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.front().text, QStringLiteral("Transposing Columns / Rows ..."));
        EXPECT_EQ(completion(), QStringLiteral("Action Complete ..."));
        expectIdle();
    }
}

TEST_F(FormatTasks, TransposeTakesSixtyRowsAndRefusesMoreOrATextImport) {
    Rows sixty;
    for (int r = 0; r < 60; ++r) sixty.push_back({QStringLiteral("r%1").arg(r), QStringLiteral("s%1").arg(r)});
    setGrid(sixty);
    run(QStringLiteral("Transpose Columns / Rows"));
    // Sixty rows become sixty data columns plus column 0, and the two old columns become two rows.
    // The last row's second value lands in column 60 of row 1.
    EXPECT_EQ(w->lstGrid->ColumnCount(), 61);
    EXPECT_EQ(w->lstGrid->ListCount(), 2);
    EXPECT_EQ(w->lstGrid->Cell(1, 60), QStringLiteral("s59"));
    run(QStringLiteral("Transpose Columns / Rows"));
    EXPECT_EQ(data(), sixty) << "twice gives the grid back";

    struct Refusal {
        const char* name;
        int rows;
        const char* openedType;
        const char* text;
    };
    // Each refusal shows one information message and starts nothing. 61 rows would need more than
    // 60 columns, and a grid opened as a text file is refused even with three rows.
    const Refusal refusals[] = {
        {"61 rows", 61, "CSV",
         "Due to the Current 60 Column Limit of Vellumax, You Cannot Transpose a Grid with More than 60 Rows ..."},
        {"a text import", 3, "Text", "You Cannot Transpose a Text File ..."},
    };
    for (const Refusal& f : refusals) {
        SCOPED_TRACE(f.name);
        Rows grid;
        for (int r = 0; r < f.rows; ++r) grid.push_back({QStringLiteral("x%1").arg(r)});
        setGrid(grid);
        // The opened type is set by hand. The text case is refused for its type alone, the CSV
        // case for its row count.
        w->pOpenedType = QLatin1String(f.openedType);
        select({1});
        oneColumn(1);
        status.clear();
        run(QStringLiteral("Transpose Columns / Rows"));
        expectOnlyInformation(QLatin1String(f.text));
        EXPECT_EQ(data(), grid);
        // No status is written, so the refusal happens before the task starts.
        EXPECT_TRUE(status.empty());
        EXPECT_FALSE(w->pAllColumns) << "the scope stays";
        EXPECT_TRUE(selectedRows().empty()) << "the double click cleared the selection";
        expectIdle();
    }
    w->pOpenedType.clear();
}

TEST_F(FormatTasks, EmailValidationSelectsTheRowsOfFailingCellsAndCountsCells) {
    setGrid({{"john.smith@example.com", "x_y@mail-server.co.uk"},
             {"john+tag@example.com", "john@example"},
             {"", "mary@example.com"},
             {" a@b.cd", "a@b.cd"},
             {"a@b.cd", "a@b_c.de"}});
    select({0, 3});  // cleared by the double click
    allColumns();
    status.clear();
    run(QStringLiteral("Validate Email Addresses"));
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 5 Potentially Invalid Email Addresses Found ... "));
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front().text, QStringLiteral("Validating Email Addresses ...:  Selected Rows / Column"));
    // The second-to-last status write is the last row's progress, just before the completion.
    EXPECT_EQ(status[status.size() - 2].text, QStringLiteral("Processing Row: 5 / 5")) << "every row is visited";

    // With only column 2 in scope, its two failing cells select rows 1 and 4.
    oneColumn(2);
    run(QStringLiteral("Validate Email Addresses"));
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 4}));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 2 Potentially Invalid Email Addresses Found ... "));

    // An empty grid still completes, with a count of zero.
    setGrid({});
    allColumns();
    run(QStringLiteral("Validate Email Addresses"));
    EXPECT_EQ(completion(), QStringLiteral("Action Complete: 0 Potentially Invalid Email Addresses Found ... "));
    expectIdle();
}

} // namespace
