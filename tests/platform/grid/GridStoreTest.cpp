/*
 * Checks the compact GridStore against ReferenceGrid, a plain vector-of-vectors model holding the
 * same rows, cells and selection. expectSame compares the two cell by cell, including one column
 * past the grid, along with lengths and selection, after fixed step lists, table cases and
 * thousands of seeded random edits. Other tests cover the change flags and the signals batched
 * behind them, selection and moving rows, transposing, and rows rebuilt aside and then put back.
 * Several tests end by removing every row and checking that MemoryUsage drops back near zero,
 * which shows the byte counts kept during edits balance out.
 */
#include "platform/grid/GridStore.h"
#include "platform/grid/RowDisposal.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using platform::GridStore;

namespace {

// The plain reference the compact store must agree with.
struct ReferenceGrid {
    // Cells at or past columns read as empty; a row may hold fewer cells than columns, and its
    // missing cells read as empty too.
    int columns = 1;
    std::vector<std::vector<QString>> rows;
    std::vector<bool> selected;

    // Empty for any row or column outside the grid, and for a cell past the end of what the row
    // stores.
    QString cell(int r, int c) const {
        if (r < 0 || r >= static_cast<int>(rows.size()) || c < 0 || c >= columns) return {};
        return c < static_cast<int>(rows[r].size()) ? rows[r][c] : QString();
    }
    // Writes outside the grid are dropped; inside it, the row is lengthened to reach column c,
    // padding with empty cells.
    void setCell(int r, int c, const QString& t) {
        if (r < 0 || r >= static_cast<int>(rows.size()) || c < 0 || c >= columns) return;
        if (static_cast<int>(rows[r].size()) <= c) rows[r].resize(c + 1);
        rows[r][c] = t;
    }
    // A negative count becomes 0, and stored cells past the new count are cut off, so widening
    // again later reads them as empty.
    void setColumns(int n) {
        columns = std::max(0, n);
        for (auto& row : rows)
            if (static_cast<int>(row.size()) > columns) row.resize(columns);
    }
    // at is clamped to [0, rows], so -3 inserts at the top and 99 appends; the new row holds only
    // its first cell and starts unselected.
    void insert(int at, const QString& first) {
        at = std::clamp(at, 0, static_cast<int>(rows.size()));
        rows.insert(rows.begin() + at, std::vector<QString>{first});
        selected.insert(selected.begin() + at, false);
    }
    void remove(int r) {
        if (r < 0 || r >= static_cast<int>(rows.size())) return;
        rows.erase(rows.begin() + r);
        selected.erase(selected.begin() + r);
    }
};

// ASSERT_* here only returns from this helper, so callers check HasFatalFailure to stop. Column
// ref.columns, one past the last, is read too, and must be empty with length 0. The expected
// RowTextLength is the sum of the row's cell lengths in UTF-16 units.
void expectSame(const GridStore& store, const ReferenceGrid& ref, const char* where) {
    ASSERT_EQ(store.ListCount(), static_cast<int>(ref.rows.size())) << where;
    ASSERT_EQ(store.ColumnCount(), ref.columns) << where;
    std::int64_t selected = 0;
    for (int r = 0; r < store.ListCount(); ++r) {
        std::int64_t rowText = 0;
        for (int c = 0; c < ref.columns + 1; ++c) {
            ASSERT_EQ(store.Cell(r, c), ref.cell(r, c)) << where << " row " << r << " column " << c;
            ASSERT_EQ(store.CellLength(r, c), ref.cell(r, c).size()) << where;
            rowText += ref.cell(r, c).size();
        }
        ASSERT_EQ(store.RowTextLength(r), rowText) << where << " row " << r;
        ASSERT_EQ(store.Selected(r), static_cast<bool>(ref.selected[r])) << where << " row " << r;
        selected += ref.selected[r];
    }
    ASSERT_EQ(store.SelectedCount(), selected) << where;
}

const QString kLong = QString(70000, QLatin1Char('x'));  // past 16-bit offsets on its own
// Nine texts, one per form; row 5 of CellsRoundTripInEveryForm holds the surrogate pair. pick(8)
// never chooses kLong, and pick(9) can.
const QString kTexts[] = {
    QString(),
    QStringLiteral("a"),
    QStringLiteral("hello world"),
    QStringLiteral("caf\u00e9 \u00ff"),               // Latin-1, not ASCII
    QStringLiteral("\u03a9mega \u4e2d\u6587"),         // needs UTF-16
    QString::fromUtf8("\xF0\x9F\x98\x80 pair"),        // a surrogate pair
    QStringLiteral("line\nbreak\r\n"),
    QString(300, QChar(0x263A)),
    kLong,
};

} // namespace

// The store starts empty, so the row for each text has that text's index in kTexts.
TEST(GridStore, CellsRoundTripInEveryForm) {
    GridStore store;
    store.SetColumnCount(4);
    for (const QString& text : kTexts) {
        // Alone in a row, beside narrow neighbours, and overwriting a wide neighbour.
        const QString cells[] = {QStringLiteral("1"), text, QStringLiteral("tail")};
        // Only three cells are given to a four-column grid; column 3 stays unstored until SetCell
        // writes it below.
        store.AddRow(std::span<const QString>(cells));
        const int r = store.ListCount() - 1;
        EXPECT_EQ(store.Cell(r, 1), text);
        EXPECT_EQ(store.Cell(r, 2), QStringLiteral("tail"));
        // Rewriting column 2 with the text and column 0 with a CJK character changes the widths of
        // neighbouring cells, yet column 1 must keep its text.
        store.SetCell(r, 2, text);
        store.SetCell(r, 0, QStringLiteral("\u4e2d"));
        EXPECT_EQ(store.Cell(r, 1), text);
        EXPECT_EQ(store.Cell(r, 2), text);
        EXPECT_EQ(store.Cell(r, 0), QStringLiteral("\u4e2d"));
        store.SetCell(r, 0, QStringLiteral("plain again"));
        store.SetCell(r, 3, text);
        EXPECT_EQ(store.Cell(r, 0), QStringLiteral("plain again"));
        EXPECT_EQ(store.Cell(r, 3), text);
    }
    // Row 5 holds the surrogate pair; the first unit being a high surrogate and the UTF-8 matching
    // show that the pair came back whole.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80 pair");
    EXPECT_TRUE(store.Cell(5, 1).at(0).isHighSurrogate());
    EXPECT_EQ(store.Cell(5, 1).toUtf8(), pair.toUtf8());
}

TEST(GridStore, OutsideTheGridIsIgnored) {
    GridStore store;
    store.SetColumnCount(2);
    store.AddRow(QStringLiteral("1"));
    // Connected before any write, so a count of 0 shows that out-of-range writes emit nothing.
    // With one row and two columns, row 1 and column 2 are already outside.
    QSignalSpy cells(&store, &GridStore::cellsChanged);
    struct Case { int row, column; } cases[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 2}, {0, 99}, {99, 99}};
    for (auto c : cases) {
        store.SetCell(c.row, c.column, QStringLiteral("x"));
        EXPECT_EQ(store.Cell(c.row, c.column), QString()) << c.row << "," << c.column;
        EXPECT_EQ(store.CellLength(c.row, c.column), 0);
    }
    store.SetSelected(-1, true);
    store.SetSelected(1, true);
    EXPECT_FALSE(store.Selected(1));
    store.RemoveRow(-1);
    store.RemoveRow(1);
    EXPECT_EQ(store.ListCount(), 1);
    EXPECT_EQ(store.Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(store.Cell(0, 1), QString());
    EXPECT_EQ(cells.count(), 0);
    EXPECT_EQ(store.SelectedCount(), 0);
}

// The steps run in order on one store and one reference, each starting from the state the one
// before it left.
TEST(GridStore, OperationsKeepRowsAndSelection) {
    struct Step {
        const char* name;
        std::function<void(GridStore&, ReferenceGrid&)> apply;
    };
    // One flag per row, set where pick(row index) is true.
    auto removeFlags = [](int n, auto pick) {
        std::vector<bool> f(n);
        for (int i = 0; i < n; ++i) f[i] = pick(i);
        return f;
    };
    const std::vector<Step> steps = {
        {"fill", [](GridStore& s, ReferenceGrid& r) {
             s.SetColumnCount(4);
             r.setColumns(4);
             for (int i = 0; i < 10; ++i) {
                 const QString cells[] = {QString::number(i + 1), kTexts[i % 9], QStringLiteral("c%1").arg(i)};
                 s.AddRow(std::span<const QString>(cells));
                 r.rows.push_back({cells[0], cells[1], cells[2]});
                 r.selected.push_back(false);
             }
         }},
        {"select odd rows", [](GridStore& s, ReferenceGrid& r) {
             for (int i = 1; i < 10; i += 2) s.SetSelected(i, true), r.selected[i] = true;
         }},
        {"insert at top, middle, past the end, negative", [](GridStore& s, ReferenceGrid& r) {
             // From the 10 filled rows: top, then 5, then 99 appends, then -3 goes to the top,
             // leaving 14 rows.
             for (int at : {0, 5, 99, -3}) s.InsertRow(at, QStringLiteral("NEW")), r.insert(at, QStringLiteral("NEW"));
         }},
        {"remove first, last and out of range", [](GridStore& s, ReferenceGrid& r) {
             // The indices are worked out once, before any removal, and the reference gets the
             // same indices in the same order.
             for (int at : {0, s.ListCount() - 1, s.ListCount(), -1}) s.RemoveRow(at), r.remove(at);
         }},
        {"compaction removes every third row", [&](GridStore& s, ReferenceGrid& r) {
             const auto flags = removeFlags(s.ListCount(), [](int i) { return i % 3 == 0; });
             s.RemoveRows(flags);
             // Removed from the back so that the indices still to be removed do not shift.
             for (int i = static_cast<int>(flags.size()) - 1; i >= 0; --i)
                 if (flags[i]) r.remove(i);
         }},
        {"rows taken out come out in order, whole", [&](GridStore& s, ReferenceGrid& r) {
             // TakeRows hands the removed rows back in row order; column 1 of each is compared
             // with the reference's.
             const auto flags = removeFlags(s.ListCount(), [](int i) { return i % 4 == 1; });
             std::vector<QString> expected;
             for (std::size_t i = 0; i < flags.size(); ++i)
                 if (flags[i]) expected.push_back(r.rows[i].size() > 1 ? r.rows[i][1] : QString());
             const std::vector<platform::GridRow> taken = s.TakeRows(flags);
             std::vector<QString> got;
             for (const platform::GridRow& row : taken) got.push_back(row.cell(1));
             EXPECT_EQ(got, expected);
             for (int i = static_cast<int>(flags.size()) - 1; i >= 0; --i)
                 if (flags[i]) r.remove(i);
         }},
        {"short flag list keeps the rest", [&](GridStore& s, ReferenceGrid& r) {
             // Two flags for more rows: only row 1 goes, and rows past the end of the list are
             // kept.
             s.RemoveRows({false, true});
             r.remove(1);
         }},
        {"more columns show nothing new", [](GridStore& s, ReferenceGrid& r) { s.SetColumnCount(8), r.setColumns(8); }},
        {"write past the stored cells", [](GridStore& s, ReferenceGrid& r) {
             // Column 7 exists only since the widening to 8; storing an empty text at 6 must still
             // read back as empty.
             s.SetCell(2, 7, kTexts[4]), r.setCell(2, 7, kTexts[4]);
             s.SetCell(3, 6, QString()), r.setCell(3, 6, QString());
         }},
        {"fewer columns drop cells", [](GridStore& s, ReferenceGrid& r) { s.SetColumnCount(2), r.setColumns(2); }},
        {"dropped cells stay gone", [](GridStore& s, ReferenceGrid& r) { s.SetColumnCount(8), r.setColumns(8); }},
        {"no columns at all", [](GridStore& s, ReferenceGrid& r) { s.SetColumnCount(0), r.setColumns(0); }},
        {"columns again", [](GridStore& s, ReferenceGrid& r) { s.SetColumnCount(3), r.setColumns(3); }},
        {"remove everything by flags", [&](GridStore& s, ReferenceGrid& r) {
             s.RemoveRows(std::vector<bool>(s.ListCount(), true));
             r.rows.clear();
             r.selected.clear();
         }},
    };
    GridStore store;
    ReferenceGrid ref;
    // Stops at the first step that fails, so later steps do not pile errors on a wrong state.
    for (const Step& step : steps) {
        step.apply(store, ref);
        expectSame(store, ref, step.name);
        if (HasFatalFailure()) return;
    }
}

TEST(GridStore, RandomEditsMatchTheReference) {
    // Cell rewrites cross every form change: narrow to wide text, 16- to 32-bit offsets, growing
    // and shrinking in place, writes past the stored cells.
    std::mt19937 rng(12345);
    // Gives a value in [0, n); n must be positive, which the refill below keeps true for the row
    // count.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    GridStore store;
    ReferenceGrid ref;
    store.SetColumnCount(6);
    ref.setColumns(6);
    for (int i = 0; i < 40; ++i) {
        const QString cells[] = {QString::number(i + 1), kTexts[pick(8)], kTexts[pick(8)]};
        // Odd rows arrive whole; even rows start with one cell and grow by writes.
        if (i % 2) {
            store.AddRow(std::span<const QString>(cells));
        } else {
            // As an import may fill a row: the number first, then field by field.
            store.AddRow(cells[0]);
            store.SetCell(i, 1, cells[1]);
            store.SetCell(i, 2, cells[2]);
        }
        ref.rows.push_back({cells[0], cells[1], cells[2]});
        ref.selected.push_back(false);
    }
    expectSame(store, ref, "filled");
    for (int step = 0; step < 3000; ++step) {
        const int r = pick(store.ListCount());
        // 0 to 6 in a six-column grid, so column 6 is an out-of-grid write that store and
        // reference both ignore.
        const int c = pick(7);
        const QString& text = kTexts[pick(9)];
        switch (pick(10)) {
        case 0: store.InsertRow(r, text), ref.insert(r, text); break;
        case 1: store.RemoveRow(r), ref.remove(r); break;
        case 2: {
            const bool on = pick(2);
            store.SetSelected(r, on);
            ref.selected[r] = on;
            break;
        }
        default: store.SetCell(r, c, text), ref.setCell(r, c, text);
        }
        // Keeps at least 5 rows, so pick(ListCount()) never sees 0.
        if (store.ListCount() < 5) {
            store.AddRow(QStringLiteral("refill"));
            ref.rows.push_back({QStringLiteral("refill")});
            ref.selected.push_back(false);
        }
        // Compares every 500 steps, step 0 included.
        if (step % 500 == 0) {
            expectSame(store, ref, "random edits");
            if (HasFatalFailure()) return;
        }
    }
    expectSame(store, ref, "random edits, end");
    // Every byte the rewrites counted in or out is counted out again as the rows go.
    store.RemoveRows(std::vector<bool>(store.ListCount(), true));
    EXPECT_LT(store.MemoryUsage(), 4096u);
}

TEST(GridStore, SelectionAndCurrentRow) {
    GridStore store;
    for (int i = 0; i < 6; ++i) store.AddRow(QString::number(i));
    EXPECT_EQ(store.ListIndex(), -1);
    // After rows 4 and 2 are selected, ListIndex is 2. SelectRange(5, 3) then adds rows 3 to 5
    // with the bounds given high first, and row 2 stays selected.
    store.SetSelected(4, true);
    store.SetSelected(2, true);
    EXPECT_EQ(store.ListIndex(), 2);
    EXPECT_EQ(store.SelectedCount(), 2);
    store.SelectRange(5, 3);
    EXPECT_EQ(store.SelectionFlags(), (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(store.SelectedCount(), 4);
    // SetListIndex selects that row alone, and -1 leaves nothing selected.
    store.SetListIndex(1);
    EXPECT_EQ(store.SelectionFlags(), (std::vector<bool>{false, true, false, false, false, false}));
    store.SelectAll();
    EXPECT_EQ(store.SelectedCount(), 6);
    store.SetListIndex(-1);
    EXPECT_EQ(store.SelectedCount(), 0);
    EXPECT_EQ(store.ListIndex(), -1);
    store.SetSelected(3, true);
    store.DeleteAllRows();
    EXPECT_EQ(store.SelectedCount(), 0);
    EXPECT_EQ(store.ListIndex(), -1);
}

// Trace of {1, 3} before 0: the selected rows 1 and 3 go, in their order, in front of row 0,
// giving 130245. With {0, 2} before 6 they go to the end, giving 134502. With {2, 3} before 3
// nothing moves. The selection follows the moved rows, checked by their text.
TEST(GridStore, MoveSelectedRowsKeepsTheirOrder) {
    struct Case {
        std::vector<int> selected;
        int before;
        const char* expected;  // row texts after the move
    } cases[] = {
        {{1, 3}, 0, "130245"},
        {{0, 2}, 6, "134502"},
        {{0, 2}, 4, "130245"},
        {{4}, 1, "041235"},
        {{2, 3}, 3, "012345"},
        {{}, 0, "012345"},
    };
    for (const Case& c : cases) {
        GridStore store;
        for (int i = 0; i < 6; ++i) store.AddRow(QString::number(i));
        for (int r : c.selected) store.SetSelected(r, true);
        store.MoveSelectedRows(c.before);
        QString order;
        for (int r = 0; r < store.ListCount(); ++r) order += store.Cell(r, 0);
        EXPECT_EQ(order, QLatin1String(c.expected)) << c.before;
        EXPECT_EQ(store.SelectedCount(), static_cast<std::int64_t>(c.selected.size()));
        for (int r = 0; r < store.ListCount(); ++r)
            EXPECT_EQ(store.Selected(r), std::count(c.selected.begin(), c.selected.end(), store.Cell(r, 0).toInt()) > 0);
    }
}

TEST(GridStore, ChangesAreSignalledOncePerBatch) {
    GridStore store;
    store.SetColumnCount(3);
    // SetColumnCount records ColumnsChanged; taking it here lets the checks below start from no
    // flags.
    EXPECT_EQ(store.TakeChanges(), unsigned(GridStore::ColumnsChanged));
    QSignalSpy rows(&store, &GridStore::rowsChanged);
    QSignalSpy cells(&store, &GridStore::cellsChanged);
    QSignalSpy selection(&store, &GridStore::selectionChanged);
    for (int i = 0; i < 1000; ++i) store.AddRow(QString::number(i));
    for (int i = 0; i < 1000; ++i) store.SetCell(i, 1, QStringLiteral("x"));
    for (int i = 0; i < 1000; ++i) store.SetSelected(i, true);
    // 1000 of each kind of edit emits its signal once, as long as the flags have not been taken.
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(cells.count(), 1);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(store.TakeChanges(), unsigned(GridStore::RowsAppended | GridStore::CellsChanged | GridStore::SelectionChanged));
    EXPECT_EQ(store.TakeChanges(), 0u);

    // Once the flags are taken, a further change emits again. Inserting, unlike appending, is
    // reported as RowsRestructured.
    store.InsertRow(0);
    store.SetCell(0, 1, QStringLiteral("y"));
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(cells.count(), 2);
    EXPECT_EQ(store.TakeChanges(), unsigned(GridStore::RowsRestructured | GridStore::CellsChanged));
    // Nothing that changes nothing is announced.
    store.SetSelected(5, true);
    store.RemoveRows(std::vector<bool>(store.ListCount(), false));
    store.SetColumnCount(3);
    EXPECT_EQ(store.TakeChanges(), 0u);
    // Deleting every row makes a new grid, an empty one too.
    store.DeleteAllRows();
    EXPECT_EQ(store.TakeChanges(), unsigned(GridStore::RowsRestructured | GridStore::RowsCleared));
    store.DeleteAllRows();
    EXPECT_EQ(store.TakeChanges(), unsigned(GridStore::RowsCleared));
}

// 10000 rows of 11 cells: a number of 1 to 5 digits plus ten cells of 10 Latin-1 characters, about
// 105 characters a row.
TEST(GridStore, MemoryStaysCompact) {
    GridStore store;
    store.SetColumnCount(11);
    std::vector<QString> cells(11, QStringLiteral("abcdefghij"));
    for (int i = 0; i < 10000; ++i) {
        cells[0] = QString::number(i + 1);
        store.AddRow(std::span<const QString>(cells));
    }
    // About 105 characters of Latin-1 text a row; UTF-16 or an object per cell would need far more.
    const double perRow = static_cast<double>(store.MemoryUsage()) / store.ListCount();
    EXPECT_GT(perRow, 105);
    EXPECT_LT(perRow, 180);
    store.DeleteAllRows();
    // Deleting every row gives back nearly all of the memory.
    EXPECT_LT(store.MemoryUsage(), 1024u);
}

// Large grids are freed on a background thread: the grid is usable at once, and grids dropped one
// after the other (opening file after file) are all freed.
TEST(GridStore, RowsOfLargeGridsAreFreedInTheBackground) {
    // Three rounds; in each, 20000 rows are dropped by DeleteAllRows and then written again, and
    // the store is destroyed at the end of the round.
    std::vector<QString> cells(4, QStringLiteral("text"));
    for (int round = 0; round < 3; ++round) {
        GridStore store;
        store.SetColumnCount(4);
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 20000; ++i) store.AddRow(std::span<const QString>(cells));
            if (pass == 0) store.DeleteAllRows();
        }
        EXPECT_EQ(store.ListCount(), 20000);
        EXPECT_EQ(store.Cell(19999, 3), QStringLiteral("text"));
    }
    // Waits for the background freeing to end before the test ends.
    platform::waitForDisposal();
}

// Trace of "ragged": column c of the old rows becomes row c - 1, with the old row r's text in
// column r + 1, so a,d,"" / b,"",e / c,"","". The new grid has rows + 1 columns, here 4. "no row"
// with 4 columns gives 3 rows of one empty column.
TEST(GridStore, TransposeDataTurnsTheDataCellsOverAndLeavesColumnZeroEmpty) {
    struct Case {
        const char* name;
        int columns;
        std::vector<std::vector<QString>> rows;       // with column 0
        std::vector<std::vector<QString>> expected;   // with column 0, which comes out empty
    };
    const Case cases[] = {
        {"ragged", 4, {{"1", "a", "b", "c"}, {"2", "d"}, {"3", "", "e"}},
         {{"", "a", "d", ""}, {"", "b", "", "e"}, {"", "c", "", ""}}},
        {"square", 3, {{"1", "a", "b"}, {"2", "c", kLong}}, {{"", "a", "c"}, {"", "b", kLong}}},
        {"one row", 3, {{"1", "a", QStringLiteral("\u00e9")}}, {{"", "a"}, {"", QStringLiteral("\u00e9")}}},
        {"no data column", 1, {{"1"}, {"2"}}, {}},
        {"no column at all", 0, {{"1"}}, {}},
        {"no row", 4, {}, {{""}, {""}, {""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridStore store;
        store.SetColumnCount(c.columns);
        for (const auto& row : c.rows) store.AddRow(std::span<const QString>(row));
        // Row 0 is selected first, so that the checks can show transposing leaves no row selected
        // and ListIndex at -1.
        if (store.ListCount()) store.SetSelected(0, true);
        const int rows = store.ListCount();
        store.TransposeData();
        ReferenceGrid ref;
        ref.columns = rows + 1;
        ref.rows = c.expected;
        ref.selected.assign(c.expected.size(), false);
        expectSame(store, ref, c.name);
        EXPECT_EQ(store.ListIndex(), -1);
    }
}

// Row 1 of two rows "1","ab","cd" is rewritten both with SetCells and with RowWithCells followed
// by PutRow, and both must end as the reference does.
TEST(GridStore, SetCellsRewritesSeveralCellsOfARowAtOnce) {
    struct Case {
        const char* name;
        std::vector<int> columns;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {"same lengths, in place", {1, 2}, {"xy", "zw"}},
        {"growing", {1, 3}, {"a much longer text", kLong}},
        {"shrinking and widening", {0, 2}, {"", QStringLiteral("\u03a9\U0001F600")}},
        {"past the stored cells", {2, 4}, {"p", "q"}},
        {"one cell", {3}, {"only"}},
        {"several shrinking, in their block", {1, 2}, {"a", ""}},
        {"a later cell grows into what an earlier one gave up", {0, 2}, {"", "cde"}},
        {"a later cell grows past what was given up", {1, 2}, {"a", "cdef"}},
        {"a shorter wide text in a narrow row", {1, 2}, {"", QStringLiteral("\u03a9")}},
        {"outside the grid is ignored", {1, 5}, {"in", "out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridStore store;
        ReferenceGrid ref;
        store.SetColumnCount(5);
        ref.setColumns(5);
        for (int r = 0; r < 2; ++r) {
            const std::vector<QString> cells{QString::number(r + 1), "ab", "cd"};
            store.AddRow(std::span<const QString>(cells));
            ref.rows.push_back(cells);
            ref.selected.push_back(false);
        }
        std::vector<QStringView> views(c.texts.begin(), c.texts.end());
        // The same rewrite built aside (as worker threads do) leaves the grid as it is until put.
        GridStore aside;
        aside.SetColumnCount(5);
        for (int r = 0; r < 2; ++r) aside.AddRow(std::span<const QString>(ref.rows[r]));
        const std::vector<QAnyStringView> anyViews(c.texts.begin(), c.texts.end());
        // Builds the new row without changing aside, so aside must still match the reference from
        // before the rewrite.
        GridStore::RebuiltRow fresh = aside.RowWithCells(1, c.columns, anyViews);
        expectSame(aside, ref, c.name);
        store.SetCells(1, c.columns, views);
        for (std::size_t k = 0; k < c.columns.size(); ++k) ref.setCell(1, c.columns[k], c.texts[k]);
        expectSame(store, ref, c.name);
        // PutRow swaps the built row in, and fresh then holds the row it replaced.
        aside.PutRow(fresh);
        expectSame(aside, ref, c.name);
        // The row replaced is handed back.
        EXPECT_EQ(fresh.cells.cell(1), QStringLiteral("ab"));
        // The bytes counted in and out agree with what the rows hold.
        for (GridStore* s : {&store, &aside}) {
            s->RemoveRows(std::vector<bool>(s->ListCount(), true));
            EXPECT_LT(s->MemoryUsage(), 4096u);
        }
    }
    GridStore store;
    store.AddRow(QStringLiteral("a"));
    const int column = 0;
    const QAnyStringView text(u"b");
    // Only row 0 exists, so asking for row 1 gives a row with no cells.
    EXPECT_EQ(store.RowWithCells(1, std::span(&column, 1), std::span(&text, 1)).cells.cellCount(), 0);
    GridStore::RebuiltRow misplaced = store.RowWithCells(0, std::span(&column, 1), std::span(&text, 1));
    misplaced.row = -1;
    // A RebuiltRow whose row is -1 is not put, and row 0 keeps "a".
    store.PutRow(misplaced);
    EXPECT_EQ(store.Cell(0, 0), QStringLiteral("a"));
}

TEST(GridStore, RowsRewrittenAsideFromPartsOfTheirOwnCells) {
    // A task's worker reads the cells where they lie and cuts parts of them, or brings texts of its
    // own; the row is built aside (a whole new row, or the bytes of its new block) and put later.
    struct Cut {
        std::string name;
        std::function<QAnyStringView(QAnyStringView cell)> part;
    };
    std::vector<Cut> cuts = {
        {"both ends cut", [](QAnyStringView c) {
             if (c.size() < 2) return c;
             return c.visit([](auto t) { return QAnyStringView(t.sliced(1, t.size() - 2)); });
         }},
        {"emptied", [](QAnyStringView c) { return c.visit([](auto t) { return QAnyStringView(t.first(0)); }); }},
        {"kept whole", [](QAnyStringView c) { return c; }},
    };
    // Static so the references the lambdas capture still point to live strings when the cuts run.
    static const QString elsewhere[] = {QString(), QStringLiteral("z"), QStringLiteral("\u4e2d\u6587 longer than before"),
                                        kLong};
    for (const QString& own : elsewhere)
        cuts.push_back({"a text from elsewhere of " + std::to_string(own.size()),
                        [&own](QAnyStringView) { return QAnyStringView(own); }});
    for (const QString& text : kTexts) {
        for (const Cut& cut : cuts) {
            for (bool whole : {true, false}) {
                SCOPED_TRACE(cut.name + (whole ? ", whole row" : ", block") + ", text of " +
                             std::to_string(text.size()));
                GridStore store;
                ReferenceGrid ref;
                store.SetColumnCount(4);
                ref.setColumns(4);
                const std::vector<QString> cells{QStringLiteral("1"), text, QStringLiteral("ab c"), text};
                store.AddRow(std::span<const QString>(cells));
                store.AddRow(std::span<const QString>(cells));
                for (int r = 0; r < 2; ++r) {
                    ref.rows.push_back(cells);
                    ref.selected.push_back(false);
                }
                std::vector<QAnyStringView> views(6);
                // Fills views with row 1's stored cells and returns how many there are; these
                // views read the store's own bytes, so the cut parts given to the rebuild can lie
                // inside the row being replaced.
                const int stored = store.CellViews(1, views);
                ASSERT_LE(stored, 4) << "no more than the grid's columns";
                for (int c = stored; c < 6; ++c) views[c] = QAnyStringView();
                for (int c = 0; c < 4; ++c) EXPECT_EQ(views[c].toString(), cells[c]);
                const std::vector<int> columns{1, 3};
                const std::vector<QAnyStringView> texts{cut.part(views[1]), cut.part(views[3])};
                for (std::size_t k = 0; k < columns.size(); ++k) ref.setCell(1, columns[k], texts[k].toString());
                // Whole: the row is rebuilt and put. Otherwise, a block for row 0 with no changes
                // and then one for row 1 go into a single RowBlocks and are put together.
                if (whole) {
                    GridStore::RebuiltRow fresh = store.RowWithCells(1, columns, texts);
                    store.PutRow(fresh);
                } else {
                    // Another row's block before it, that row as it was.
                    GridStore::RowBlocks blocks;
                    store.AddRowBlockWithCells(0, {}, {}, blocks);
                    store.AddRowBlockWithCells(1, columns, texts, blocks);
                    ASSERT_EQ(blocks.rows.size(), 2u);
                    store.PutRowBlocks(blocks);
                }
                expectSame(store, ref, cut.name.c_str());
                // The bytes counted in and out agree with what the rows hold.
                store.RemoveRows(std::vector<bool>(store.ListCount(), true));
                EXPECT_LT(store.MemoryUsage(), 4096u);
            }
        }
    }
}
