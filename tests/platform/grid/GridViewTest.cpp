// The grid view offscreen: selection by mouse and keyboard into the store, heading presses,
// column widths, editing, painting and batched updates.
#include "platform/grid/ListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using platform::GridStore;
using platform::ListBox;

namespace {

// Each test gets a fresh ListBox in a 320 by 320 window, with 8 rows of fixed 20-pixel height and
// 3 columns. The 8 rows fill 160 pixels, which leaves empty space below them for the tests that
// press or hover there.
class GridView : public ::testing::Test {
protected:
    // Store changes reach the model only when a refresh runs (see the batching test). UpdateNow
    // after show gives the view its 8 rows before any test reads row positions.
    void SetUp() override {
        box.resize(320, 320);
        box.SetDefaultRowHeight(20);
        box.SetColumnCount(3);
        for (int i = 0; i < 8; ++i) {
            // Column 0 holds the 1-based row number ("1" to "8") and column 1 holds "r" plus the
            // 0-based index. The cell texts and drag orders that tests expect rest on these
            // values.
            const QString cells[] = {QString::number(i + 1), QStringLiteral("r%1").arg(i)};
            // Only two strings are passed for three columns, so column 2 stays empty; the colour
            // test samples there.
            box.store().AddRow(std::span<const QString>(cells));
        }
        box.show();
        box.UpdateNow();
    }

    // Gives the centre of a cell in viewport coordinates. For row 2 of 20-pixel rows with no
    // scrolling, the row spans y 40 to 59, so y is 40 + 10 = 50.
    QPoint cellPoint(int row, int column) const {
        return {box.columnViewportPosition(column) + box.columnWidth(column) / 2,
                box.rowViewportPosition(row) + box.rowHeight(row) / 2};
    }
    // Clicks column 1, the "r" text column, unless a test picks another column.
    void click(int row, Qt::KeyboardModifiers mods = {}, int column = 1) {
        QTest::mouseClick(box.viewport(), Qt::LeftButton, mods, cellPoint(row, column));
    }
    void clickBelowTheRows() {
        // With 8 rows of 20 pixels this is y 170. The assertion stops the test if the point falls
        // outside the viewport and would miss the empty space.
        const int y = box.rowViewportPosition(7) + box.rowHeight(7) + 10;
        ASSERT_LT(y, box.viewport()->height());
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(20, y));
    }
    // Reads selection from ListBox::Selected row by row, not from Qt's selection model. A std::set
    // makes the comparison independent of order.
    std::set<int> selectedRows() const {
        std::set<int> rows;
        for (int r = 0; r < box.ListCount(); ++r)
            if (box.Selected(r)) rows.insert(r);
        return rows;
    }
    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        // A move reports no button of its own but carries the held buttons in the fourth argument.
        // This lets the drag test send moves with the left button down.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, box.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &e);
    }

    ListBox box;
};

struct Press {
    int row;  // -1: the empty space below the rows
    Qt::KeyboardModifiers mods;
};

} // namespace

// Cases run one after another on the same box. The only reset between them is SetListIndex(-1),
// which the repaint test also uses to clear the selection.
TEST_F(GridView, MouseSelectsRowsInTheStore) {
    const Qt::KeyboardModifiers none{}, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // In "shift range from the last ctrl-click", the ctrl-click on 6 moves the anchor. The
    // shift-click on 4 then gives 4 to 6 and drops 2. In "ctrl-shift adds a range", rows 6 to 7
    // join the existing 1.
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::set<int> expected;
    } cases[] = {
        {"click", {{2, none}}, {2}},
        {"second click replaces", {{2, none}, {5, none}}, {5}},
        {"shift-click down", {{2, none}, {5, shift}}, {2, 3, 4, 5}},
        {"shift-click up", {{5, none}, {2, shift}}, {2, 3, 4, 5}},
        {"ctrl-click adds", {{2, none}, {5, ctrl}, {7, ctrl}}, {2, 5, 7}},
        {"ctrl-click removes", {{2, none}, {5, ctrl}, {2, ctrl}}, {5}},
        {"shift range from the last ctrl-click", {{2, none}, {6, ctrl}, {4, shift}}, {4, 5, 6}},
        {"ctrl-shift adds a range", {{1, none}, {6, ctrl}, {7, ctrl | shift}}, {1, 6, 7}},
        {"click on a selected row keeps only it", {{2, none}, {5, ctrl}, {5, none}}, {5}},
        {"click below the rows clears", {{2, none}, {3, shift}, {-1, none}}, {}},
    };
    for (const Case& c : cases) {
        box.SetListIndex(-1);
        for (const Press& p : c.presses) {
            if (p.row < 0) clickBelowTheRows();
            else click(p.row, p.mods);
        }
        EXPECT_EQ(selectedRows(), c.expected) << c.name;
        EXPECT_EQ(box.store().SelectedCount(), static_cast<std::int64_t>(c.expected.size())) << c.name;
        // The expected ListIndex is the lowest selected row, not the last row clicked. In
        // "ctrl-click adds" the last click is on 7, but 2 is expected.
        EXPECT_EQ(box.ListIndex(), c.expected.empty() ? -1 : *c.expected.begin()) << c.name;
    }
    // Qt's own selection model is never used.
    EXPECT_FALSE(box.selectionModel()->hasSelection());
}

// Every case starts from a click on row 2, so row 2 is both the current row and the anchor.
TEST_F(GridView, KeysMoveAndExtendTheSelection) {
    struct Key {
        int key;
        Qt::KeyboardModifiers mods;
    };
    const Qt::KeyboardModifiers none{}, shift = Qt::ShiftModifier;
    // In "shift back over the anchor", shift-Down gives {2,3}, shift-Up shrinks it to {2}, and a
    // second shift-Up grows it upward to {1,2}. In "end then shift-home", End moves the anchor to
    // 7, so shift-Home spans all eight rows. "down past the end" stays on 7.
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::set<int> expected;
    } cases[] = {
        {"down", {{Qt::Key_Down, none}}, {3}},
        {"up", {{Qt::Key_Up, none}}, {1}},
        {"shift-down twice", {{Qt::Key_Down, none}, {Qt::Key_Down, shift}, {Qt::Key_Down, shift}}, {3, 4, 5}},
        {"shift-up past the top", {{Qt::Key_Up, shift}, {Qt::Key_Up, shift}, {Qt::Key_Up, shift}}, {0, 1, 2}},
        {"shift back over the anchor", {{Qt::Key_Down, shift}, {Qt::Key_Up, shift}, {Qt::Key_Up, shift}}, {1, 2}},
        {"end then shift-home", {{Qt::Key_End, none}, {Qt::Key_Home, shift}}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"down past the end", {{Qt::Key_End, none}, {Qt::Key_Down, none}}, {7}},
    };
    for (const Case& c : cases) {
        // A plain click replaces the previous case's selection, as "second click replaces" shows,
        // so no other reset is needed here.
        click(2);
        for (const Key& k : c.keys) QTest::keyClick(&box, static_cast<Qt::Key>(k.key), k.mods);
        EXPECT_EQ(selectedRows(), c.expected) << c.name;
    }
    click(2);
    // Select-all sets the store's count to all 8 rows. The Down key that follows still starts from
    // row 2 and gives {3}.
    QTest::keySequence(&box, QKeySequence::SelectAll);
    EXPECT_EQ(box.store().SelectedCount(), 8);
    // After select-all the keys go on from the clicked row.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(selectedRows(), std::set<int>{3});
}

// Row 0 gets "zz" and column 1 gets a sort direction. If the press sorted, "zz" would leave row 0
// and "r1" would leave row 1; both are checked to stay.
TEST_F(GridView, HeadingPressChoosesAColumnWithoutSorting) {
    box.SetHasHeading(true);
    box.store().SetCell(0, 1, QStringLiteral("zz"));
    box.SetColumnSortDirection(1, 1);
    box.UpdateNow();
    click(4);
    QSignalSpy pressed(&box, &ListBox::headerPressed);
    QHeaderView* heading = box.horizontalHeader();
    // The press lands 5 pixels into section 1, at half the heading's height.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(1) + 5, heading->height() / 2));
    // Runs pending events so anything the press queued is handled before the spy is counted.
    QApplication::processEvents();
    ASSERT_EQ(pressed.count(), 1);
    // The signal's first argument is the pressed column's index.
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(box.Cell(0, 1), QStringLiteral("zz"));
    EXPECT_EQ(box.Cell(1, 1), QStringLiteral("r1"));
    // The row 4 selection made before the press survives it.
    EXPECT_EQ(selectedRows(), std::set<int>{4});
    EXPECT_FALSE(heading->isSortIndicatorShown());
    // Headings are blank, not numbered.
    EXPECT_EQ(box.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_TRUE(box.HasHeading());
    box.SetHasHeading(false);
    EXPECT_FALSE(box.HasHeading());
}

TEST_F(GridView, ChosenHeadingIsDrawnAsChosen) {
    box.SetHasHeading(true);
    // Fixed widths make every section wide enough that the sampled point stays inside its own
    // section.
    box.SetColumnWidths(QStringLiteral("60,100,100"));
    box.UpdateNow();
    QHeaderView* heading = box.horizontalHeader();
    // The colour in the middle of a section's lower part, away from its text.
    auto shade = [&](int column) {
        // grab renders the heading again on each call, so every sample shows the state at that
        // moment.
        const QImage picture = heading->grab().toImage();
        return picture.pixelColor(heading->sectionViewportPosition(column) + heading->sectionSize(column) - 8,
                                  heading->height() - 4);
    };
    // Column 2 is never chosen before this, so its colour is the reference for an unchosen
    // heading.
    const QColor plain = shade(2);
    EXPECT_EQ(shade(1), plain);
    box.SetChosenColumn(1);
    EXPECT_EQ(box.ChosenColumn(), 1);
    EXPECT_NE(shade(1), plain);
    EXPECT_EQ(shade(2), plain);
    box.SetChosenColumn(2);
    EXPECT_EQ(shade(1), plain);
    EXPECT_NE(shade(2), plain);
    // -1 chooses no column; both sections then return to the plain colour.
    box.SetChosenColumn(-1);
    EXPECT_EQ(shade(2), plain);
}

TEST_F(GridView, HeadingStateHoldsWhileHidden) {
    box.hide();
    box.SetHasHeading(true);
    EXPECT_TRUE(box.HasHeading());
    box.SetHeading(2, QStringLiteral("Name"));
    EXPECT_EQ(box.Heading(2), QStringLiteral("Name"));
    // A heading never set, and a column past the end, both read back as an empty string.
    EXPECT_EQ(box.Heading(1), QString());
    EXPECT_EQ(box.Heading(40), QString());
}

TEST_F(GridView, ColumnWidthsStringsSizeTheSections) {
    // The width is measured once before the loop; every case shares it.
    const int available = box.viewport()->width();
    const int quarter = static_cast<int>(std::lround(available / 4.0));
    struct Case {
        const char* widths;
        int columns;
        std::vector<int> expected;
    } cases[] = {
        {"50,*", 2, {50, available - 50}},
        {"100,100,100", 3, {100, 100, 100}},
        {"*,*", 2, {available / 2, available - available / 2}},
        {"25%,*", 2, {quarter, available - quarter}},
    };
    for (const Case& c : cases) {
        box.SetColumnCount(c.columns);
        box.SetColumnWidths(QString::fromLatin1(c.widths));
        box.UpdateNow();
        // ColumnWidths returns the string exactly as given, not sizes worked out from it.
        EXPECT_EQ(box.ColumnWidths(), QString::fromLatin1(c.widths));
        std::vector<int> sizes;
        for (int i = 0; i < c.columns; ++i) sizes.push_back(box.horizontalHeader()->sectionSize(i));
        EXPECT_EQ(sizes, c.expected) << c.widths;
    }
    // Shares follow the grid's width; a column the user dragged keeps its width.
    box.SetColumnCount(3);
    box.SetColumnWidths(QStringLiteral("50,*,*"));
    box.UpdateNow();
    box.horizontalHeader()->resizeSection(0, 80);
    // After the drag, section 0 is 80. If the viewport grows from 300 to 400, the two star columns
    // share 400 - 80 = 320.
    box.resize(box.width() + 100, box.height());
    QApplication::processEvents();
    const int wider = box.viewport()->width();
    EXPECT_EQ(box.horizontalHeader()->sectionSize(0), 80);
    EXPECT_EQ(box.horizontalHeader()->sectionSize(1) + box.horizontalHeader()->sectionSize(2), wider - 80);
    // Setting the string again forgets the dragged width.
    box.SetColumnWidths(QStringLiteral("50,*,*"));
    // The value is checked without UpdateNow, so the string takes effect at once.
    EXPECT_EQ(box.horizontalHeader()->sectionSize(0), 50);
}

TEST_F(GridView, EditingWritesTheStoreOnlyWhenOn) {
    // Closed editors linger until deleted later, hidden.
    auto editor = [&]() -> QLineEdit* {
        for (QLineEdit* e : box.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    };
    click(1, {}, 1);
    EXPECT_EQ(editor(), nullptr);
    // While editing is off, even a direct EditCell opens nothing, and the model does not mark the
    // cell as editable.
    box.EditCell(1, 1);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(box.model()->flags(box.model()->index(1, 1)) & Qt::ItemIsEditable);

    box.SetEditable(true);
    for (int column : {1, 0}) {  // the row-number column too
        // Once editing is on, a single click opens the editor; no double click is needed.
        click(3, {}, column);
        QLineEdit* e = editor();
        ASSERT_NE(e, nullptr) << column;
        EXPECT_EQ(e->text(), box.Cell(3, column));
        e->selectAll();
        // The non-ASCII text checks that the edited value reaches the store unchanged.
        e->insert(QStringLiteral("caf\u00e9 %1").arg(column));
        // Return commits the edit. processEvents then lets the commit reach the store before the
        // cell is read.
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(box.Cell(3, column), QStringLiteral("caf\u00e9 %1").arg(column));
    }
    // Opening and committing editors leaves the clicked row 3 as the only selected row.
    EXPECT_EQ(selectedRows(), std::set<int>{3});

    // A column kept from editing opens no editor, also when asked directly.
    box.SetColumnEditable(0, false);
    click(4, {}, 0);
    EXPECT_EQ(editor(), nullptr);
    box.EditCell(4, 0);
    EXPECT_EQ(editor(), nullptr);
    // A write through the model itself is refused too. Row 4's column 0 keeps its setup value "5"
    // (4 + 1).
    EXPECT_FALSE(box.model()->setData(box.model()->index(4, 0), QStringLiteral("x"), Qt::EditRole));
    EXPECT_EQ(box.Cell(4, 0), QStringLiteral("5"));
    click(4, {}, 1);
    // Turning one column off leaves the other columns editable.
    EXPECT_NE(editor(), nullptr);

    // Turning editing off for the whole box closes column 1 again, and row 5 keeps "r5".
    box.SetEditable(false);
    click(5, {}, 1);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(box.Cell(5, 1), QStringLiteral("r5"));
}

TEST_F(GridView, TwoColourRowsUnderTheSelection) {
    const QColor even(0xE6, 0xED, 0xF5), odd(Qt::white);
    box.SetGridLinesHorizontal(1);
    box.SetGridLinesVertical(1);
    box.SetRowColours(even, odd);
    auto colourAt = [&](int row) {
        const QImage image = box.viewport()->grab().toImage();
        // Column 2 is sampled because it holds no text, so the pixel is pure background.
        return QColor(image.pixel(cellPoint(row, 2)));  // column 2 holds no text
    };
    const QColor base = box.viewport()->palette().color(QPalette::Base);
    box.SetTwoColourRows(false);
    // While two-colour rows are off, even red row colours leave the palette's Base colour showing.
    box.SetRowColours(Qt::red, Qt::red);
    EXPECT_EQ(colourAt(0), base);
    box.SetRowColours(even, odd);
    box.SetTwoColourRows(true);
    // Row 0 counts as even, so rows 0 and 2 take the first colour and row 1 the second.
    EXPECT_EQ(colourAt(0), even);
    EXPECT_EQ(colourAt(1), odd);
    EXPECT_EQ(colourAt(2), even);
    box.SetSelected(2, true);
    box.UpdateNow();
    const QColor highlight = box.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = box.palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor selected = colourAt(2);
    // Either highlight is accepted, because the offscreen window may or may not be active when it
    // is grabbed.
    EXPECT_TRUE(selected == highlight || selected == inactive) << selected.name().toStdString();
    EXPECT_NE(selected, even);
    // Row 3 keeps its odd colour, so a selected row does not shift the alternation of the rows
    // below it.
    EXPECT_EQ(colourAt(3), odd);
}

TEST_F(GridView, StoreChangesReachTheModelInOneBatch) {
    QAbstractItemModel* model = box.model();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    // The loops make 500 additions, 508 cell writes and 254 selections (even rows 0 to 506). None
    // of them reaches the model yet.
    for (int i = 0; i < 500; ++i) box.AddRow(QString::number(i));
    for (int r = 0; r < box.ListCount(); ++r) box.SetCell(r, 2, QStringLiteral("x"));
    for (int r = 0; r < box.ListCount(); r += 2) box.SetSelected(r, true);
    // Nothing reaches the view until the event loop runs.
    EXPECT_EQ(model->rowCount(), 8);
    EXPECT_EQ(changed.count() + inserted.count() + reset.count(), 0);
    // qWaitFor spins the event loop until the model shows all 8 + 500 rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 508; }));
    // Every change taken: no later refresh can bring more.
    EXPECT_EQ(box.store().PendingChanges(), 0u);
    QApplication::processEvents();
    EXPECT_EQ(inserted.count(), 1);
    // All cell writes and selection changes arrive as a single dataChanged, and all additions as a
    // single rowsInserted.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model->data(model->index(507, 2)).toString(), QStringLiteral("x"));

    // Rows removed or inserted anywhere but the end: one reset.
    box.RemoveRow(0);
    // Row count after these steps: 508 - 1 + 1 - 1 = 507. After removing row 0, the insert at 3
    // puts "NEW" in column 0 of row 3.
    box.InsertRow(3, QStringLiteral("NEW"));
    box.RemoveRow(100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reset.count() == 1; }));
    EXPECT_EQ(box.store().PendingChanges(), 0u);
    QApplication::processEvents();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model->rowCount(), 507);
    EXPECT_EQ(model->data(model->index(3, 0)).toString(), QStringLiteral("NEW"));
}

TEST_F(GridView, ScrollPositionIsTheTopRow) {
    for (int i = 0; i < 1000; ++i) box.AddRow(QString::number(i));
    // Set before the view knows the new rows: applied once it does.
    box.SetScrollPosition(500);
    EXPECT_EQ(box.ScrollPosition(), 500);
    box.UpdateNow();
    EXPECT_EQ(box.ScrollPosition(), 500);
    // rowAt(0) is the row at the viewport's top edge, so the top row is 500.
    EXPECT_EQ(box.rowAt(0), 500);
    box.DeleteAllRows();
    box.UpdateNow();
    // Clearing every row brings the position back to 0.
    EXPECT_EQ(box.ScrollPosition(), 0);
}

TEST_F(GridView, ClearedGridShowsItsFirstRowAndColumn) {
    // Refilled before the view sees the clearing, or after.
    for (const bool refreshBetween : {false, true}) {
        SCOPED_TRACE(refreshBetween ? "refreshed between" : "one batch");
        box.DeleteAllRows();
        box.SetColumnCount(12);
        // Twelve 200-pixel columns are far wider than the 320-pixel box, so the grid can scroll
        // right.
        box.SetColumnWidths(QStringList(12, QStringLiteral("200")).join(u','));
        for (int i = 0; i < 1000; ++i) box.AddRow(QString::number(i + 1));
        box.UpdateNow();
        // Scrolled down and right, once the view has laid the wide columns out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            box.verticalScrollBar()->setValue(60);
            box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
            return box.rowAt(0) == 60 && box.columnAt(0) > 0;
        }));

        box.DeleteAllRows();
        if (refreshBetween) box.UpdateNow();
        // A few rows more than the view shows.
        for (int i = 0; i < 30; ++i) box.AddRow(QString::number(i + 1));
        box.UpdateNow();
        QCoreApplication::processEvents();
        // This shows that the top-left position checked below comes from a reset, not from a grid
        // too short to scroll.
        EXPECT_GT(box.verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(box.ScrollPosition(), 0);
        EXPECT_EQ(box.rowAt(0), 0);
        EXPECT_EQ(box.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(box.columnAt(0), 0);
    }
}

TEST_F(GridView, HoverReportsTheCellUnderThePointer) {
    QSignalSpy hovered(&box, &ListBox::cellHovered);
    QSignalSpy moved(&box, &ListBox::mouseMoved);
    QSignalSpy exited(&box, &ListBox::mouseExited);
    // The pointer stays in column 1 for both moves.
    sendMouse(QEvent::MouseMove, cellPoint(3, 1), Qt::NoButton);
    const int belowRows = box.rowViewportPosition(7) + box.rowHeight(7) + 5;
    sendMouse(QEvent::MouseMove, QPoint(cellPoint(0, 1).x(), belowRows), Qt::NoButton);
    ASSERT_EQ(hovered.count(), 2);
    EXPECT_EQ(hovered.at(0), (QList<QVariant>{3, 1}));
    // Below the rows the row is reported as -1 while the column stays 1.
    EXPECT_EQ(hovered.at(1), (QList<QVariant>{-1, 1}));
    // The third argument of mouseMoved is the pointer's global position.
    EXPECT_EQ(moved.at(0).at(2).toPoint(), box.viewport()->mapToGlobal(cellPoint(3, 1)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.viewport(), &leave);
    EXPECT_EQ(exited.count(), 1);
    // Leaving the viewport reports -1 for both row and column.
    EXPECT_EQ(hovered.last(), (QList<QVariant>{-1, -1}));
}

TEST_F(GridView, DraggingMovesTheSelectedRows) {
    click(1);
    // Rows 1 and 2, holding "2" and "3", are selected.
    click(2, Qt::ShiftModifier);
    const QPoint from = cellPoint(1, 1);
    const QPoint to(from.x(), box.rowViewportPosition(5) + box.rowHeight(5) - 3);  // lower half of row 5
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A small first move comes before the move to the target.
    sendMouse(QEvent::MouseMove, from + QPoint(0, 10), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QString order;
    for (int r = 0; r < box.ListCount(); ++r) order += box.Cell(r, 0);
    // The selected rows are dropped below row 5, which holds "6". Taking "2" and "3" out and
    // putting them after "6" gives 1 4 5 6 2 3 7 8.
    EXPECT_EQ(order, QStringLiteral("14562378"));
    // The moved rows stay selected at their new indices.
    EXPECT_EQ(selectedRows(), (std::set<int>{4, 5}));

    // Without reordering, the same drag moves nothing.
    box.SetDragReorder(false);
    sendMouse(QEvent::MouseButtonPress, cellPoint(4, 1), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, to + QPoint(0, 40), Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, to + QPoint(0, 40), Qt::NoButton);
    QString same;
    for (int r = 0; r < box.ListCount(); ++r) same += box.Cell(r, 0);
    EXPECT_EQ(same, order);
}

TEST_F(GridView, SingleSelectionTakesOneRowAtATime) {
    // Selection type 0 is single selection, as the expectations below show.
    box.SetSelectionType(0);
    click(2);
    click(5, Qt::ShiftModifier);
    // Shift and Ctrl clicks each just move the one selected row.
    EXPECT_EQ(selectedRows(), std::set<int>{5});
    click(6, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), std::set<int>{6});
    QTest::keyClick(&box, Qt::Key_Down, Qt::ShiftModifier);
    // Shift-Down from 6 moves the selection to 7 without extending it, and select-all adds
    // nothing.
    EXPECT_EQ(selectedRows(), std::set<int>{7});
    QTest::keySequence(&box, QKeySequence::SelectAll);
    EXPECT_EQ(selectedRows(), std::set<int>{7});
}

TEST_F(GridView, RowHeightFollowsTheFontOnlyWhenNotFixed) {
    QHeaderView* rows = box.verticalHeader();
    EXPECT_EQ(rows->defaultSectionSize(), 20);
    box.SetTextSize(10);
    EXPECT_EQ(rows->defaultSectionSize(), 20);  // fixed by SetDefaultRowHeight

    // -1 removes the fixed height, so the font now sets the height: 40-point text gives more than
    // 40 pixels, and 10-point less than 20.
    box.SetDefaultRowHeight(-1);
    box.SetTextSize(40);
    EXPECT_GT(rows->defaultSectionSize(), 40);
    box.SetTextSize(10);
    EXPECT_LT(rows->defaultSectionSize(), 20);

    // A height put straight on the header survives a later font change.
    rows->setDefaultSectionSize(24);
    box.SetTextFont(QStringLiteral("Serif"));
    box.SetTextSize(12);
    EXPECT_EQ(rows->defaultSectionSize(), 24);
    // DefaultRowHeight reports the height set on the header, and rows use it.
    EXPECT_EQ(box.DefaultRowHeight(), 24);
    EXPECT_EQ(box.rowHeight(0), 24);
}

TEST_F(GridView, RowsNeverLowerThanTheFontsLine) {
    // -1 lets the font decide the height; 17 and 24 are fixed heights.
    for (int fixed : {-1, 17, 24}) {
        box.SetDefaultRowHeight(fixed);
        for (int size = 9; size <= 36; ++size) {
            box.SetTextSize(size);
            const QFontMetrics metrics(box.font());
            // The taller of the font's height and its line spacing is the floor for a row.
            const int line = std::max(metrics.height(), metrics.lineSpacing());
            EXPECT_GE(box.rowHeight(0), line) << "size " << size << ", fixed " << fixed;
            // A fixed height the font fits in stays as it is.
            if (fixed >= line) {
                EXPECT_EQ(box.rowHeight(0), fixed) << "size " << size;
            }
        }
        // A fixed height that the font outgrew still reads back as it was set, even though the
        // rows grew beyond it.
        EXPECT_EQ(box.DefaultRowHeight(), fixed);
    }
}

TEST_F(GridView, ManyColumnsTakeTheirWidthsAtOnce) {
    // Each width used to cost time in proportion to the columns: 100,000 columns took seconds,
    // and a million would run far past this suite's time limit.
    constexpr int columns = 1000000;
    box.SetColumnCount(columns);
    box.UpdateNow();
    box.SetColumnWidths(QStringLiteral("30,70,*"));
    QHeaderView* heading = box.horizontalHeader();
    ASSERT_EQ(heading->count(), columns);
    EXPECT_EQ(heading->sectionSize(0), 30);
    EXPECT_EQ(heading->sectionSize(1), 70);
    // The expected position is 30 + 70 plus (columns - 3) sections of minimum size. So the star
    // column 2 and every unlisted column each get the header's minimum width.
    EXPECT_EQ(heading->sectionSize(columns - 1), heading->minimumSectionSize());
    EXPECT_EQ(heading->sectionPosition(columns - 1), 100 + (columns - 3) * heading->minimumSectionSize());
    box.resize(box.width() + 50, box.height());
    QApplication::processEvents();
    // Widening the box leaves the fixed width of column 1 alone.
    EXPECT_EQ(heading->sectionSize(1), 70);
}

TEST_F(GridView, OnlyChangesOnScreenRepaint) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Counts the paint events on the viewport and returns false, so painting still goes
            // ahead.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    box.viewport()->installEventFilter(&counter);
    // Whatever was asked to be painted is painted as the posted events are handled.
    auto settle = [] {
        // Three rounds let paint requests that are posted while earlier events are handled still
        // be delivered.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    };
    auto paintsAfter = [&](const std::function<void()>& change, bool repaints) {
        settle();
        counter.paints = 0;
        change();
        // The view takes the change at its next refresh.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.store().PendingChanges() == 0; }));
        // When no repaint is expected, settling instead proves that no paint event was posted.
        if (repaints) EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
        else settle();
        return counter.paints;
    };
    auto addRows = [&] {
        for (int i = 0; i < 100; ++i) box.AddRow(QStringLiteral("more"));
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool repaints;
    } cases[] = {
        {"rows added into empty space", addRows, true},
        {"rows added below a full view", addRows, false},
        {"cell below the view", [&] { box.SetCell(150, 1, QStringLiteral("x")); }, false},
        {"cell in view", [&] { box.SetCell(2, 1, QStringLiteral("x")); }, true},
        {"selection below the view", [&] { box.SetSelected(150, true); }, false},
        {"selection in view", [&] { box.SetSelected(1, true); }, true},
        {"selection cleared", [&] { box.SetListIndex(-1); }, true},
        {"row removed", [&] { box.RemoveRow(150); }, true},
    };
    for (const Case& c : cases) {
        const int n = paintsAfter(c.change, c.repaints);
        EXPECT_EQ(n > 0, c.repaints) << c.name << " " << n;
    }
    // After all cases, the model has taken every batched row change.
    EXPECT_EQ(box.model()->rowCount(), box.ListCount());
}
