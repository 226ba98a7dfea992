// The hover box and the pointer: the box stays shown while the pointer rests on a cell, however
// the pointer got there, and never lies under it, not even between two steps of a re-placement.
#include "MainWindowFixture.h"

#include "mainwindow/wHover.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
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
        const QScopedValueRollback<bool> reporting(reporting_, true);
        QApplication::sendEvent(viewport(), &move);
    }
    // The pointer to `local`, reported as X11 and Qt report it. The pointer is in the grid where it
    // is over the cells and not on the box (the box's frame takes the pointer). Into the grid: an
    // enter; out of it: a leave; within it: a motion, which Qt drops when it is at the pixel of the
    // last motion it delivered. A box re-placed from under the pointer gives an enter. The
    // pointer's place is set first, as the window system knows it.
    void pointerTo(QPoint local) { pointerAt(viewport()->mapToGlobal(local)); }
    void pointerAt(QPoint global) {
        QCursor::setPos(global);
        ASSERT_EQ(QCursor::pos(), global);
        const QPoint local = viewport()->mapFromGlobal(global);
        const bool wasInGrid = inGrid_;
        inGrid_ = inGrid(global);
        if (wasInGrid && !inGrid_) {
            deliver(QEvent::Leave, global);
            // Re-placed from under the pointer: back in the grid.
            inGrid_ = inGrid(global);
            if (inGrid_) deliver(QEvent::Enter, global);
            return;
        }
        if (inGrid_ && !wasInGrid) deliver(QEvent::Enter, global);
        if (!inGrid_) return;
        if (global == lastMotion_) {
            ++dropped_;
            return;
        }
        lastMotion_ = global;
        reportMove(local, global);
    }
    bool inGrid(QPoint global) const {
        const wHover* hover = wHover::Existing();
        return viewport()->rect().contains(viewport()->mapFromGlobal(global)) &&
               !(hover && hover->isVisible() && hover->frameGeometry().contains(global));
    }
    void deliver(QEvent::Type type, QPoint global) {
        const QScopedValueRollback<bool> reporting(reporting_, true);
        const QPointF local(viewport()->mapFromGlobal(global));
        if (type == QEvent::Enter) {
            QEnterEvent enter(local, local, QPointF(global));
            QApplication::sendEvent(viewport(), &enter);
        } else {
            QEvent leave(type);
            QApplication::sendEvent(viewport(), &leave);
        }
    }

    bool inGrid_ = false;
    QPoint lastMotion_{-1, -1};
    int dropped_ = 0;  // motions Qt did not deliver

    // While it lives, the platform's own reports of the pointer are held back (on the offscreen
    // platform a move of the cursor is reported): only what the test reports reaches the windows.
    class PlatformReportsHeld : public QObject {
    public:
        explicit PlatformReportsHeld(const bool& reporting) : reporting_(reporting) { qApp->installEventFilter(this); }
        ~PlatformReportsHeld() override { qApp->removeEventFilter(this); }

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            const QEvent::Type t = event->type();
            return !reporting_ && (t == QEvent::MouseMove || t == QEvent::Enter || t == QEvent::Leave);
        }

    private:
        const bool& reporting_;
    };
    bool reporting_ = false;  // the test is reporting an event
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
        pointerAt(to);
        EXPECT_FALSE(hover->isVisible());
        QCoreApplication::processEvents();
    }
}

TEST_F(HoverBoxPointer, ShowsTheCellUnderThePointerOnceItRestsThoughAMotionWasLost) {
    wMain& m = openGrid();
    m.lstGrid->SetCell(0, 1, QString("word ").repeated(60));  // its box reaches over rows 1 to 3
    const QPoint a(110, cellCentre(2, 1).y());                  // on a short cell
    const QPoint b(60, cellCentre(0, 1).y());                   // on the long cell, left of a
    const QPoint nextRow = a + QPoint(25, m.lstGrid->rowHeight(2));
    struct Case {
        const char* name;
        std::vector<QPoint> path;  // the pointer's places in the grid, or off it; then at rest
        bool rightOnArrival;       // right before any check: the lost motion came with an enter
    } cases[] = {
        // The step back to a lands on b's box (a leave and an enter); the step to b again is at the
        // pixel of the last motion delivered.
        {"a jump to a long cell, back onto its box, to the long cell again", {a, b, a, b}, false},
        {"a step onto the box into the next row, back to the last motion's pixel", {a, nextRow, a}, false},
        {"out of the grid and back to the last motion's pixel", {a, {a.x(), -30}, a}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropped_ = 0;
        pointerAt(viewport()->mapToGlobal(QPoint(a.x(), -60)));
        for (QPoint p : c.path) pointerTo(p);
        ASSERT_GT(dropped_, 0) << "no motion was lost";
        const QPoint pointer = viewport()->mapToGlobal(c.path.back());
        const QString cell = m.lstGrid->Cell(m.lstGrid->rowAt(c.path.back().y()), 1);
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        auto shownRight = [&] {
            return hover->isVisible() && hover->sttHover->text() == cell &&
                   hover->frameGeometry().left() == pointer.x() + 20;
        };
        EXPECT_EQ(shownRight(), c.rightOnArrival) << hover->sttHover->text().toStdString();
        // What the box does while shown, as the pointer rests.
        hover->checkRest();
        EXPECT_TRUE(hover->isVisible());
        EXPECT_EQ(hover->sttHover->text(), cell);
        EXPECT_EQ(hover->frameGeometry().left(), pointer.x() + 20);
        EXPECT_FALSE(hover->frameGeometry().contains(pointer));
    }
}

TEST_F(HoverBoxPointer, FollowsAnUnreportedMoveWhileShownAndChecksNothingWhileHidden) {
    wMain& m = openGrid();
    const PlatformReportsHeld held(reporting_);
    pointerTo(QPoint(60, cellCentre(1, 1).y()));
    wHover* hover = wHover::Existing();
    ASSERT_NE(hover, nullptr);
    const QTimer* check = hover->findChild<QTimer*>(QStringLiteral("restCheck"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isActive());
    // Onto another cell, and no event says so.
    const QPoint to = viewport()->mapToGlobal(QPoint(70, cellCentre(3, 1).y()));
    QCursor::setPos(to);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hover->sttHover->text() == m.lstGrid->Cell(3, 1); }))
        << hover->sttHover->text().toStdString();
    EXPECT_EQ(hover->frameGeometry().left(), to.x() + 20);
    pointerAt(viewport()->mapToGlobal(QPoint(70, -30)));
    EXPECT_FALSE(hover->isVisible());
    EXPECT_FALSE(check->isActive());
}

TEST_F(HoverBoxPointer, ShowsTheCellThatAScrollBringsUnderTheRestingPointer) {
    wMain& m = openGrid();
    for (int r = 4; r < 200; ++r) {
        m.lstGrid->AddRow(QString::number(r + 1));
        m.lstGrid->SetCell(r, 1, QStringLiteral("r%1c1").arg(r));
    }
    m.lstGrid->UpdateNow();
    QCoreApplication::processEvents();
    const QPoint at(60, cellCentre(1, 1).y());
    pointerTo(at);
    wHover* hover = wHover::Existing();
    ASSERT_NE(hover, nullptr);
    ASSERT_EQ(hover->sttHover->text(), "r1c1");
    // A wheel or the keys scroll the rows; the pointer stays where it is.
    QScrollBar* rows = m.lstGrid->verticalScrollBar();
    ASSERT_GT(rows->maximum(), 10);
    rows->setValue(rows->value() + 10);
    const int under = m.lstGrid->rowAt(at.y());
    ASSERT_GE(under, 2);
    EXPECT_TRUE(hover->isVisible());
    EXPECT_EQ(hover->sttHover->text(), m.lstGrid->Cell(under, 1));
    EXPECT_EQ(hover->frameGeometry().left(), viewport()->mapToGlobal(at).x() + 20);
}

TEST_F(HoverBoxPointer, PlacedAgainWhereItsFrameLeavesTheFreeArea) {
    // A window manager may frame the box otherwise than measured; the next check mends it.
    wMain& m = openGrid();
    const QRect area = m.screen()->availableGeometry();
    struct Case {
        const char* name;
        int pastBottom;  // where the frame's bottom is moved to: px past the area's last row
        bool placedAgain;
    } cases[] = {
        {"4 px below the area", 4, true},
        {"within the area", -3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reportMove(cellCentre(1, 1), QPoint(200, area.bottom() - 40));
        wHover* hover = wHover::Existing();
        ASSERT_NE(hover, nullptr);
        const QRect placed = hover->frameGeometry();
        ASSERT_TRUE(area.contains(placed)) << text(placed);
        const int down = area.bottom() - placed.bottom() + c.pastBottom;
        ASSERT_GT(down, 0);
        hover->move(hover->pos() + QPoint(0, down));
        ASSERT_EQ(hover->frameGeometry(), placed.translated(0, down));
        hover->checkRest();
        EXPECT_EQ(hover->frameGeometry(), c.placedAgain ? placed : placed.translated(0, down))
            << text(hover->frameGeometry());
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
