#include "TaskFixture.h"

#include "mainwindow/wColumns.h"
#include "tasks/find/Duplicates.h"

#include <QPointer>
#include <QScopeGuard>

#include <functional>
#include <random>

namespace {

// The plain reference: a row is a duplicate when an earlier row has equal key cells, one by one.
std::vector<int> allPairsDuplicates(const Rows& rows, const std::vector<int>& keyColumns) {
    std::vector<int> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            bool same = true;
            for (int c : keyColumns) same = same && rows[i][c - 1] == rows[j][c - 1];
            if (same) {
                out.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    return out;
}

QString dupesCompletion(std::size_t rows, std::size_t found) {
    return QStringLiteral("Action Complete: %1 Rows Processed ...  Duplicates Found: %2").arg(rows).arg(found);
}

} // namespace

class Duplicates : public TaskFixture {
protected:
    void runAll() { run(QStringLiteral("Show Duplicate Rows")); }
    void runSpecific(const QString& columns) {
        w->sListSelected(QStringLiteral("Show Duplicate Rows - Specific Columns"), 2);
        wColumns* dialog = wColumns::Existing();
        ASSERT_NE(dialog, nullptr);
        dialog->edtFind->setText(columns);
        dialog->pbProceed_Action();
        ASSERT_TRUE(platform::waitForThreads(60000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(Duplicates, SmallFixturesOverAllColumns) {
    struct Case {
        const char* name;
        Rows grid;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"three equal rows", {{"a", "b"}, {"a", "b"}, {"a", "b"}}, {1, 2}},
        {"two pairs", {{"a", "b"}, {"c", "d"}, {"a", "b"}, {"c", "d"}}, {2, 3}},
        {"top-most of each group stays", {{"x"}, {"y"}, {"y"}, {"x"}, {"z"}}, {2, 3}},
        {"cells are not joined", {{"ab", "c"}, {"a", "bc"}, {"abc", ""}}, {}},
        {"empty rows are equal", {{"", ""}, {"a", ""}, {"", ""}}, {2}},
        {"letter case counts", {{"a"}, {"A"}}, {}},
        {"empty grid", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.grid);
        selectAll();  // the double click clears it
        oneColumn(0);
        status.clear();
        runAll();
        EXPECT_EQ(selectedRows(), c.selected);
        EXPECT_EQ(w->pDupesFound, static_cast<int>(c.selected.size()));
        EXPECT_EQ(status.front().text, QStringLiteral("Finding Duplicates ..."));
        EXPECT_EQ(completion(), dupesCompletion(c.grid.size(), c.selected.size()));
        for (std::size_t r = 0; r < c.grid.size(); ++r) EXPECT_EQ(w->lstGrid->Cell(r, 0), QString::number(r + 1));
        EXPECT_EQ(data(), c.grid);
        EXPECT_TRUE(w->pAllColumns);
        EXPECT_TRUE(w->rb1[0]->isChecked());
        expectIdle();
    }
}

TEST_F(Duplicates, RowsAreToldApartByPositionAndRowNumbersAreNeverTouched) {
    setGrid({{"", ""}, {"", ""}, {"", ""}});
    w->lstGrid->SetCell(0, 0, QStringLiteral("NEW"));
    w->lstGrid->SetCell(1, 0, QStringLiteral("NEW"));
    w->lstGrid->SetCell(2, 0, QStringLiteral("D3"));
    runAll();
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(rowNumbers(), (std::vector<QString>{"NEW", "NEW", "D3"}));
    EXPECT_EQ(completion(), dupesCompletion(3, 2));
}

TEST_F(Duplicates, SpecificColumnsAreExactlyTheNumbersTyped) {
    struct Case {
        const char* typed;
        Rows grid;
        std::vector<int> selected;
    };
    const Rows twelve = {
        {"a", "1", "x", "", "", "", "", "", "", "", "p"},
        {"b", "1", "y", "", "", "", "", "", "", "", "p"},
        {"a", "2", "x", "", "", "", "", "", "", "", "q"},
        {"a", "2", "y", "", "", "", "", "", "", "", "p"},
    };
    const Case cases[] = {
        {"2", twelve, {1, 3}},
        {"11", twelve, {1, 3}},     // column 11 only, not 1 as well
        {"1 11", twelve, {3}},
        {"1,3", twelve, {2}},       // columns 1 and 3
        {"1\n3", twelve, {2}},
        {"3 1  99 0", twelve, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setGrid(c.grid);
        runSpecific(QString::fromLatin1(c.typed));
        EXPECT_EQ(selectedRows(), c.selected);
        EXPECT_EQ(completion(), dupesCompletion(c.grid.size(), c.selected.size()));
        EXPECT_EQ(wColumns::Existing(), nullptr) << "its dialog is closed at the end";
        expectIdle();
    }
}

TEST_F(Duplicates, EqualTextsMatchWhateverFormTheGridKeepsThemIn) {
    // The euro sign makes the grid keep its row wide; the same key text elsewhere is Latin-1.
    const QString cafe = QString::fromUtf16(u"caf\u00e9");
    setGrid({{cafe, "a"}, {cafe, QString::fromUtf16(u"\u20ac")}, {cafe, "a"}});
    runSpecific(QStringLiteral("1"));
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2}));
    runAll();
    EXPECT_EQ(selectedRows(), (std::vector<int>{2}));
}

TEST_F(Duplicates, KeysOfEveryLengthMatchInBothFormsAndOnlyWhenEqual) {
    // Keys are hashed a word at a time: lengths around the word size, in a Latin-1 row and in a
    // row a euro sign outside the key makes wide; the last row differs in its last character only.
    for (int length : {1, 7, 8, 9, 15, 16, 17, 33}) {
        SCOPED_TRACE(length);
        const QString text = QString(length, QLatin1Char('k'));
        const QString other = text.first(length - 1) + QLatin1Char('x');
        for (const QString& first : {text, QString::fromUtf16(u"\u20ac") + text}) {
            setGrid({{first, text, "a"},
                     {first, text, QString::fromUtf16(u"\u20ac")},
                     {first, text, "b"},
                     {first, other, "a"}});
            runSpecific(QStringLiteral("1 2"));
            EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2}));
        }
    }
}

TEST_F(Duplicates, RandomGridsAgreeWithTheAllPairsReference) {
    std::mt19937 random(20240611);
    // The euro sign makes some rows wide, so that equal texts meet in both forms.
    const QString values[] = {"", "a", "b", "ab", "ba", QString::fromUtf16(u"\u00e9"), QString::fromUtf16(u"\u20ac")};
    for (int round = 0; round < 60; ++round) {
        const int rows = std::uniform_int_distribution(0, 25)(random);
        const int columns = std::uniform_int_distribution(1, 4)(random);
        Rows grid(rows, std::vector<QString>(columns));
        for (auto& row : grid)
            for (auto& cell : row) cell = values[std::uniform_int_distribution(0, 6)(random)];
        std::vector<int> all(columns);
        std::iota(all.begin(), all.end(), 1);
        const std::vector<int> some = {std::uniform_int_distribution(1, columns)(random)};
        SCOPED_TRACE(round);

        setGrid(grid, columns);
        runAll();
        EXPECT_EQ(selectedRows(), allPairsDuplicates(grid, all));

        runSpecific(QString::number(some[0]));
        EXPECT_EQ(selectedRows(), allPairsDuplicates(grid, some));
    }
}

namespace {

// Rows of two key cells added to a grid one at a time, each offered to an index made before it
// with room for `room` rows (-1: the grid's rows then, none), its answers checked against the
// all-pairs reference.
void expectIndexAnswersAsRowsArrive(int rowCount, int room, const std::function<std::vector<QString>(int)>& keyOf) {
    platform::GridStore grid;
    grid.SetColumnCount(3);
    tasks::find::DuplicateIndex index(grid, {1, 2}, room);
    Rows rows;
    std::vector<bool> found;
    for (int r = 0; r < rowCount; ++r) {
        std::vector<QString> cells = keyOf(r);
        cells.insert(cells.begin(), QString::number(r));
        grid.AddRow(std::span<const QString>(cells));
        rows.push_back({cells[1], cells[2]});
        found.push_back(index.offer(r));
    }
    std::vector<bool> expected(rows.size(), false);
    for (int r : allPairsDuplicates(rows, {1, 2})) expected[r] = true;
    EXPECT_EQ(found, expected);
}

} // namespace

TEST_F(Duplicates, IndexFollowsRowsAddedAfterItWasBuilt) {
    std::mt19937 random(7);
    expectIndexAnswersAsRowsArrive(2000, -1, [&](int) {
        return std::vector<QString>{QString::number(random() % 40), QString::number(random() % 40)};
    });
}

// Keys whose hashes agree are still compared cell by cell: with every key hashed alike, or by its
// first character only, different keys must not be taken as duplicates, and equal keys still are.
TEST_F(Duplicates, KeysThatHashAlikeAreStillComparedCellByCell) {
    using tasks::find::setKeyHashForTests;
    using Hash = tasks::find::KeyHash;
    const struct {
        const char* name;
        Hash hash;
    } hashes[] = {
        {"every key alike", [](std::span<const QAnyStringView>) -> std::uint64_t { return 42; }},
        {"first character only",
         [](std::span<const QAnyStringView> key) -> std::uint64_t {
             return key.empty() ? 0 : qHash(key[0].toString().left(1));
         }},
    };
    const Rows grid = {{"ab", "x", "1"}, {"ac", "x", "1"}, {"ab", "y", "1"}, {"ab", "x", "2"},
                       {"b", "x", "1"},  {"ab", "x", "1"}, {"ac", "x", "1"}, {"ab", "y", "2"}};
    const struct {
        const char* typed;
        std::vector<int> selected;
    } keys[] = {
        {"1", {2, 3, 5, 6, 7}},
        {"1 2", {3, 5, 6, 7}},
        {"1 2 3", {5, 6}},
        {"2 3", {1, 4, 5, 6}},
    };
    const auto resetHash = qScopeGuard([] { setKeyHashForTests(nullptr); });
    for (const auto& h : hashes) {
        SCOPED_TRACE(h.name);
        setKeyHashForTests(h.hash);
        for (const auto& k : keys) {
            SCOPED_TRACE(k.typed);
            setGrid(grid);
            runSpecific(QString::fromLatin1(k.typed));
            EXPECT_EQ(selectedRows(), k.selected);
        }
        setGrid(grid);
        runAll();
        EXPECT_EQ(selectedRows(), (std::vector<int>{5, 6}));

        // The index alone, growing past its room: the references are hashed again.
        expectIndexAnswersAsRowsArrive(200, 4, [](int r) {
            return std::vector<QString>{QStringLiteral("k%1").arg(r % 7), QString::number(r % 5)};
        });
    }
}
