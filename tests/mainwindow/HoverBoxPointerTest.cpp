// The hover box and the pointer: the box stays shown while the pointer rests on a cell, however
// the pointer got there, and never lies under it, not even between two steps of a re-placement.
#include "MainWindowFixture.h"

#include "mainwindow/wHover.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <functional>
#include <vector>

namespace {

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class HoverBoxPointer : public MainWindowFixture {
protected:
    // A grid of two columns, row numbers narrow and column 1 as wide as the rest.
    wMain& openGrid() {
        wMain& m = open();
        m.lstGrid->SetColumnCount(2);
        for (int r = 0; r < 4; ++r) m.lstGrid->AddRow(QString::number(r + 1));
        for (int r = 0; r < 4; ++r) m.lstGrid->SetCell(r, 1, QStringLiteral("r%1c1").arg(r));
        m.lstGrid->SetColumnWidths("40,*");
        m.lstGrid->UpdateNow();
        QCoreApplication::processEvents();
        return m;
    }
    QWidget* viewport() const { return w->lstGrid->viewport(); }
    QPoint cellCentre(int row, int column) const {
        return {w->lstGrid->columnViewportPosition(column) + w->lstGrid->columnWidth(column) / 2,
                w->lstGrid->rowViewportPosition(row) + w->lstGrid->rowHeight(row) / 2};
    }
    // A motion to `global` reported to the grid, the pointer's cell being the one at `local`.
    void reportMove(QPoint local, QPoint global) {
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
    // One motion event of the pointer to `local`, as X11 reports it: a move to the grid, or, when
    // the pointer lands on the box (its frame takes the pointer), a leave of the grid and nothing
    // more. The pointer's place is set first, as the window system knows it.
    void pointerTo(QPoint local) {
        const QPoint global = viewport()->mapToGlobal(local);
        QCursor::setPos(global);
        ASSERT_EQ(QCursor::pos(), global);
        const wHover* hover = wHover::Existing();
        if (hover && hover->isVisible() && hover->frameGeometry().contains(global)) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(viewport(), &leave);
        } else {
            reportMove(local, global);
        }
    }
};

// The box at every move and resize it is told of, for one re-placement: its frame, and whether
// the size limits the window system is given held it at its size (a window manager that sees them
// eased may give the box a resize handle, a taller frame, and keep it).
class PlaceLog : public QObject {
public:
    explicit PlaceLog(QWidget* box) : box_(box) { box->installEventFilter(this); }
    ~PlaceLog() override { box_->removeEventFilter(this); }
    struct Place {
        QRect frame;
        bool fixed;
    };
    std::vector<Place> places;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            const QWindow* window = box_->windowHandle();
            places.push_back({box_->frameGeometry(), window->minimumSize() == box_->size() &&
                                                         window->maximumSize() == box_->size()});
        }
        return false;
    }

private:
    QWidget* box_;
};

TEST_F(HoverBoxPointer, StaysShownWhenAMoveLandsThePointerOnIt) {
    wMain& m = openGrid();
    struct Case {
        const char* name;
        std::vector<int> steps;  // px to the right in each motion event; then at rest
    } cases[] = {
        {"one jump of 25 px", {25}},
        {"one jump of 80 px", {80}},
        {"3 steps of 25 px", std::vector<int>(3, 25)},
        {"5 steps of 25 px", std::vector<int>(5, 25)},
        {"7 steps of 25 px", std::vector<int>(7, 25)},
        {"a jump of 25 px, then one of 80", {25, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPoint at = cellCentre(1, 1);
        at.setX(60);
        pointerTo(at);
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        ASSERT_TRUE(hover->isVisible());
        int landed = 0;
        for (int step : c.steps) {
            at.rx() += step;
            ASSERT_TRUE(viewport()->rect().contains(at));
            landed += hover->frameGeometry().contains(viewport()->mapToGlobal(at));
            pointerTo(at);
        }
        ASSERT_GT(landed, 0) << "no move landed on the box";
        // At rest on the cell: its box shown beside the pointer, not under it.
        const QPoint pointer = viewport()->mapToGlobal(at);
        EXPECT_TRUE(hover->isVisible());
        EXPECT_FALSE(hover->frameGeometry().contains(pointer));
        EXPECT_EQ(hover->frameGeometry().left(), pointer.x() + 20);
        EXPECT_EQ(hover->sttHover->text(), m.lstGrid->Cell(1, 1));
        // (The platform's own report of the pointer's place comes after and changes nothing.)
        QCoreApplication::processEvents();
        EXPECT_TRUE(hover->isVisible());
    }
}

TEST_F(HoverBoxPointer, StaysShownWhenALeaveComesWhileThePointerRestsOnTheCells) {
    // X11 reports a leave of the grid now and then as the box is re-placed, though the pointer
    // has not moved: the pointer is still over the cells, not on the box.
    wMain& m = openGrid();
    const QPoint at(60, cellCentre(1, 1).y());
    pointerTo(at);
    wHover* hover = wHover::Existing();
    ASSERT_NE(hover, nullptr);
    ASSERT_TRUE(hover->isVisible());
    const QRect placed = hover->frameGeometry();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport(), &leave);
    EXPECT_TRUE(hover->isVisible());
    EXPECT_EQ(hover->frameGeometry(), placed);
    EXPECT_EQ(hover->sttHover->text(), m.lstGrid->Cell(1, 1));
}

TEST_F(HoverBoxPointer, HidesWhenThePointerLeavesTheGrid) {
    openGrid();
    const int y = cellCentre(0, 1).y();
    struct Case {
        const char* name;
        QPoint start;                              // on a cell
        std::function<QPoint(QRect box)> leaveTo;  // where the pointer goes, given the box's frame
    } cases[] = {
        {"above the grid", {60, y}, [&](QRect) { return viewport()->mapToGlobal(QPoint(60, -30)); }},
        // Where the box reaches past the grid's right edge, the pointer on it is off the grid.
        {"onto the box, beside the grid", {viewport()->width() - 30, y},
         [](QRect box) { return box.topRight() + QPoint(-3, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointerTo(c.start);
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        ASSERT_TRUE(hover->isVisible());
        const QPoint to = c.leaveTo(hover->frameGeometry());
        ASSERT_FALSE(viewport()->rect().contains(viewport()->mapFromGlobal(to)));
        QCursor::setPos(to);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport(), &leave);
        EXPECT_FALSE(hover->isVisible());
        QCoreApplication::processEvents();
    }
}

TEST_F(HoverBoxPointer, NeverUnderThePointerBetweenTheStepsOfAReplacement) {
    wMain& m = openGrid();
    QString tallLines;
    for (int i = 1; i <= 300; ++i) tallLines += QStringLiteral("line %1\n").arg(i);
    m.lstGrid->SetCell(1, 1, tallLines);                              // narrow, as tall as the area
    m.lstGrid->SetCell(2, 1, QString("word ").repeated(20000));       // wide, as tall as the area
    m.lstGrid->SetCell(3, 1, QString("word ").repeated(420));         // wider than row 1's, lower
    const QRect screen = m.screen()->availableGeometry();
    struct Case {
        const char* name;
        QPoint from, to;       // the pointer's places on the screen
        int fromRow, toRow;    // row 0 short, row 1 many lines, row 2 huge, row 3 medium
        bool mixed = false;    // one side grows, the other shrinks
    } cases[] = {
        {"near the right edge, to a huge cell", screen.bottomRight() - QPoint(100, 40),
         screen.bottomRight() - QPoint(40, 11), 0, 2},
        {"left of the pointer, the box growing", {screen.right() - 200, 300}, {screen.right() - 180, 320}, 0, 2},
        {"from the left side to the right", {screen.right() - 150, 300}, {300, 310}, 2, 0},
        {"from the right side to the left", {300, 300}, {screen.right() - 60, 305}, 0, 2},
        {"wider and lower", {300, 300}, {310, 305}, 1, 3, true},
        {"narrower and taller", {300, 300}, {310, 305}, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reportMove(cellCentre(c.fromRow, 1), c.from);
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        ASSERT_TRUE(hover->isVisible());
        ASSERT_FALSE(hover->frameGeometry().contains(c.from));
        const QRect before = hover->frameGeometry();
        PlaceLog log(hover);
        reportMove(cellCentre(c.toRow, 1), c.to);
        const QRect after = hover->frameGeometry();
        ASSERT_NE(after, before) << "the box did not move";
        if (c.mixed) {
            ASSERT_NE(after.width() > before.width(), after.height() > before.height()) << text(after);
        }
        ASSERT_FALSE(log.places.empty());
        for (const PlaceLog::Place& place : log.places) {
            const std::string where = text(place.frame);
            EXPECT_FALSE(place.frame.contains(c.to)) << where;
            EXPECT_TRUE(before.contains(place.frame) || after.contains(place.frame)) << where;
            EXPECT_TRUE(place.fixed) << where;
        }
        EXPECT_TRUE(screen.contains(after)) << text(after);
    }
}

} // namespace
