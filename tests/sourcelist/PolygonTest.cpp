// Polygon: point list, ring, hit test, transforms, offsetting, merging and area.
#include "controls/sourcelist/OutOfBoundsException.h"
#include "controls/sourcelist/Polygon.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Pts = std::vector<std::pair<int, int>>;

// Adds the points in the given order, so point k of the result is the k-th pair.
Polygon make(const Pts& pts) {
    Polygon p;
    for (auto [x, y] : pts) p.AddPoint(x, y);
    return p;
}

Pts points(const Polygon& p) {
    Pts out;
    // Point k sits at Points indices 2k-1 and 2k, with index 0 left over, so the two points (3,4)
    // and (5,6) are read from indices 1 to 4.
    for (int k = 1; k <= p.NumberOfPoints(); ++k) out.emplace_back(p.Points.at(2 * k - 1), p.Points.at(2 * k));
    return out;
}

// Numbered points P1..Pn at (k, 10k), so a result reads back as point numbers.
Polygon numbered(int n) {
    Polygon p;
    for (int k = 1; k <= n; ++k) p.AddPoint(k, 10 * k);
    return p;
}

// A point reads back as its number only when y is ten times x and as -1 otherwise, so a point that
// was moved or made anew shows up as -1.
std::vector<int> numbers(const Polygon& p) {
    std::vector<int> out;
    for (auto [x, y] : points(p)) out.push_back(y == 10 * x ? x : -1);
    return out;
}

// kSquare runs (0,0), (10,0), (10,10), (0,10), the order Clockwise() reports as clockwise, with
// area 100; kL is a 20 by 20 square minus its 10 by 10 lower right quarter, with area 400 - 100 =
// 300.
const Pts kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Pts kL = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};

} // namespace

// ---------------------------------------------------------------- points, ring, hit test

TEST(Polygon, NewPolygonHasOnlyElementZero) {
    // A new polygon holds only element 0, set to 0, so Ubound is 0 and the point count, edges and
    // centre all read 0.
    Polygon p;
    EXPECT_EQ(p.Points.Ubound(), 0);
    EXPECT_EQ(p.Points.at(0), 0);
    EXPECT_EQ(p.NumberOfPoints(), 0);
    EXPECT_EQ(p.LeftEdge(), 0);
    EXPECT_EQ(p.RightEdge(), 0);
    EXPECT_EQ(p.TopEdge(), 0);
    EXPECT_EQ(p.BottomEdge(), 0);
    EXPECT_EQ(p.XCenter(), 0);
    EXPECT_EQ(p.YCenter(), 0);
    EXPECT_FALSE(p.IsWithin(0, 0));
    // With no point to pick, ClosestPointTo answers 0, which is not a valid point number.
    EXPECT_EQ(p.ClosestPointTo(3, 4), 0);
    // On an empty ring, every index, however far out of range, gives 1 for the next point and for
    // any step, and 0 for the point before.
    for (int k : {INT_MIN, -1, 0, 1, 5, INT_MAX}) {
        EXPECT_EQ(p.NextPointAfter(k), 1) << k;
        EXPECT_EQ(p.PointBefore(k), 0) << k;
        for (int s : {INT_MIN, -3, 0, 2, INT_MAX}) EXPECT_EQ(p.StepPointsAway(k, s), 1) << k << " " << s;
    }
}

TEST(Polygon, OnePointAnswersForEverything) {
    Polygon p = make({{5, 7}});
    EXPECT_EQ(p.ClosestPointTo(5, 7), 1);
    EXPECT_EQ(p.ClosestPointTo(3000000, -3000000), 1);
    // A single point encloses no area, so not even its own position is within it.
    EXPECT_FALSE(p.IsWithin(5, 7));
    EXPECT_EQ(p.NextPointAfter(1), 1);
    EXPECT_EQ(p.PointBefore(1), 1);
    EXPECT_EQ(p.LeftEdge(), 5);
    EXPECT_EQ(p.RightEdge(), 5);
    EXPECT_EQ(p.TopEdge(), 7);
    EXPECT_EQ(p.BottomEdge(), 7);
    EXPECT_EQ(p.XCenter(), 5);
    EXPECT_EQ(p.YCenter(), 7);
}

TEST(Polygon, PointsUseTheDrawingLayout) {
    Polygon p = make({{3, 4}, {5, 6}});
    EXPECT_EQ(p.Points.Ubound(), 4);
    const int expected[] = {0, 3, 4, 5, 6};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(p.Points.at(i), expected[i]);
    // A trailing odd element belongs to no point.
    p.Points.Append(9);
    EXPECT_EQ(p.NumberOfPoints(), 2);
}

TEST(Polygon, HitTestSquareAndTriangleEdges) {
    const Polygon square = make(kSquare);
    // X and T move the triangle away from the origin; (X+8, T+5) is its right tip and counts as
    // outside, while X+7, one step to its left, is inside.
    const int X = 11, T = 5;
    const Polygon triangle = make({{X, T}, {X + 8, T + 5}, {X, T + 10}});
    const Polygon segment = make({{0, 0}, {10, 10}});
    struct Case {
        const Polygon* p;
        int x, y;
        bool inside;
    } cases[] = {
        // left and top edges are inside, right and bottom edges outside
        {&square, 0, 0, true},      {&square, 5, 0, true},      {&square, 0, 5, true},
        {&square, 5, 5, true},      {&square, 10, 5, false},    {&square, 5, 10, false},
        {&square, 10, 10, false},   {&square, -1, 5, false},    {&square, 11, 5, false},
        {&triangle, X + 2, T + 5, true}, {&triangle, X + 8, T + 5, false}, {&triangle, X, T + 10, false},
        {&triangle, X + 7, T + 5, true}, {&triangle, X - 1, T + 5, false},
        // one segment is crossed twice, once each way
        {&segment, 2, 5, false},    {&segment, 8, 5, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.p->IsWithin(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(square.LeftEdge(), 0);
    EXPECT_EQ(square.TopEdge(), 0);
    EXPECT_EQ(square.RightEdge(), 10);
    EXPECT_EQ(square.BottomEdge(), 10);
    EXPECT_EQ(square.XCenter(), 5);
    EXPECT_EQ(square.YCenter(), 5);
}

// Spans here reach 2^32 - 1, which is more than an int holds, yet the cases expect the same
// answers as for a small square.
TEST(Polygon, HitTestWithExtremeCoordinatesDoesNotOverflow) {
    const Polygon huge = make({{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}});
    EXPECT_TRUE(huge.IsWithin(0, 0));
    EXPECT_TRUE(huge.IsWithin(INT_MIN, INT_MIN));
    EXPECT_FALSE(huge.IsWithin(INT_MAX, 0));
    const Polygon slanted = make({{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}});
    EXPECT_TRUE(slanted.IsWithin(INT_MIN + 10, 0));
    EXPECT_FALSE(slanted.IsWithin(INT_MAX - 10, 0));
    EXPECT_EQ(huge.XCenter(), -1);  // -0.5, rounded away from zero
    // INT_MAX + INT_MAX would overflow an int, yet the centre of two points both at x = INT_MAX is
    // expected to be INT_MAX.
    EXPECT_EQ(make({{INT_MAX, 0}, {INT_MAX, 1}}).XCenter(), INT_MAX);
}

TEST(Polygon, OneConversionFromDouble) {
    struct Case {
        double in;
        int out;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.4, 0}, {std::nan(""), 0}, {1e300, INT_MAX}, {-INFINITY, INT_MIN},
        {2147483647.4, INT_MAX}, {-2147483648.6, INT_MIN},
    };
    // toInt32 rounds halves away from zero (2.5 to 3, -2.5 to -3), turns NaN into 0, and clamps
    // anything beyond the int range, so 1e300 gives INT_MAX.
    for (const auto& c : cases) EXPECT_EQ(Polygon::toInt32(c.in), c.out) << c.in;
    // The centre of 0 and 5 is 2.5, which the same conversion rounds to 3.
    EXPECT_EQ(make({{0, 0}, {5, 0}}).XCenter(), 3);
}

TEST(Polygon, StepPointsAwayWrapsBothWays) {
    const Polygon five = numbered(5);
    struct Case {
        int k, s, expected;
    } cases[] = {
        {3, 2, 5}, {3, 4, 2}, {3, -4, 4}, {1, -1, 5}, {2, 10, 2}, {6, 1, 1}, {0, 1, 1},
        {5, 0, 5}, {5, -5, 5}, {1, INT_MAX, 3}, {5, INT_MIN, 2},
    };
    // Steps wrap within 1 to n. From 3, four steps go 4, 5, 1, 2 and end on 2. From 1, INT_MAX
    // steps equal INT_MAX mod 5 = 2 steps and end on 3. From 5, INT_MIN steps leave a remainder of
    // -3 and end on 2.
    for (const auto& c : cases) EXPECT_EQ(five.StepPointsAway(c.k, c.s), c.expected) << c.k << " " << c.s;
    // A start outside 1 to n gives 1 for the next point and n for the point before, as the walks
    // from 6, 7, -1 and the int limits show.
    struct Walk {
        int k, next, before;
    } walks[] = {{1, 2, 5}, {4, 5, 3}, {5, 1, 4}, {6, 1, 5}, {7, 1, 5}, {-1, 1, 5}, {INT_MAX, 1, 5}, {INT_MIN, 1, 5}};
    for (const auto& w : walks) {
        EXPECT_EQ(five.NextPointAfter(w.k), w.next) << w.k;
        EXPECT_EQ(five.PointBefore(w.k), w.before) << w.k;
    }
}

TEST(Polygon, InsertRemoveAndSwapPoints) {
    Polygon p = numbered(3);
    // InsertPoint(k, ...) puts the new point before point k: 0 is ignored, 8 is past the end of
    // three points and appends, 1 puts the point first, and 3 puts it before the old third point.
    p.InsertPoint(0, 7, 7);
    EXPECT_EQ(numbers(p), (std::vector<int>{1, 2, 3}));
    p.InsertPoint(3 + 5, 4, 40);
    EXPECT_EQ(numbers(p), (std::vector<int>{1, 2, 3, 4}));
    p.InsertPoint(1, 9, 90);
    EXPECT_EQ(numbers(p), (std::vector<int>{9, 1, 2, 3, 4}));
    p.InsertPoint(3, 8, 80);
    EXPECT_EQ(numbers(p), (std::vector<int>{9, 1, 8, 2, 3, 4}));

    // A number past the end removes the last point and 0 removes the first; 2 then removes the 8,
    // which now sits second.
    p.RemovePoint(6 + 5);
    EXPECT_EQ(numbers(p), (std::vector<int>{9, 1, 8, 2, 3}));
    p.RemovePoint(0);
    EXPECT_EQ(numbers(p), (std::vector<int>{1, 8, 2, 3}));
    p.RemovePoint(2);
    EXPECT_EQ(numbers(p), (std::vector<int>{1, 2, 3}));

    p.SwapPoints(1, 3);
    EXPECT_EQ(numbers(p), (std::vector<int>{3, 2, 1}));
    // Swaps that name 0, a number past the end, a negative number or the same point twice all
    // leave the order as it was.
    for (auto [a, b] : {std::pair{0, 1}, {1, 4}, {-1, 2}, {2, 2}}) p.SwapPoints(a, b);
    EXPECT_EQ(numbers(p), (std::vector<int>{3, 2, 1}));
    Polygon one = numbered(1);
    one.SwapPoints(1, 1);
    EXPECT_EQ(numbers(one), (std::vector<int>{1}));
}

TEST(Polygon, OutOfRangePointNumbersRaiseOutOfBounds) {
    Polygon empty;
    // Removal from an empty polygon throws even for 0, which on a filled polygon means the first
    // point, and it leaves Ubound at 0.
    EXPECT_THROW(empty.RemovePoint(1), OutOfBoundsException);
    EXPECT_THROW(empty.RemovePoint(0), OutOfBoundsException);
    EXPECT_EQ(empty.Points.Ubound(), 0);

    Polygon p = numbered(3);
    EXPECT_THROW(p.RemovePoint(-1), OutOfBoundsException);
    EXPECT_THROW(p.RemovePoint(INT_MIN), OutOfBoundsException);
    EXPECT_THROW(p.InsertPoint(-2, 1, 1), OutOfBoundsException);
    // DistanceToPoint and AngleFromCenter take point numbers only from 1 upward, and Ascent only
    // up to the count, so 0 and 4 throw here.
    EXPECT_THROW(p.DistanceToPoint(0, 1, 1), OutOfBoundsException);
    EXPECT_THROW(p.DistanceToPoint(INT_MIN, 1, 1), OutOfBoundsException);
    EXPECT_THROW(p.Ascent(4), OutOfBoundsException);
    EXPECT_THROW(p.AngleFromCenter(0), OutOfBoundsException);
    EXPECT_THROW(p.FlipRange(9, 2), OutOfBoundsException);
    EXPECT_THROW(empty.Ascent(1), OutOfBoundsException);
    EXPECT_THROW(empty.IterateBackward(), OutOfBoundsException);
    EXPECT_THROW(empty.IterateForward(), OutOfBoundsException);
    EXPECT_THROW(p.ShiftLine(3, 1), OutOfBoundsException);
    EXPECT_THROW(p.ShiftLine(-1, 1), OutOfBoundsException);
    // None of the failed calls changed any point.
    EXPECT_EQ(numbers(p), (std::vector<int>{1, 2, 3}));

    // The first removal of a point stays when the second one fails.
    Polygon odd;
    odd.Points.Append(5);
    EXPECT_THROW(odd.RemovePoint(0), OutOfBoundsException);
    EXPECT_EQ(odd.Points.Ubound(), 0);
}

TEST(Polygon, DistancesAndClosestPoint) {
    const Polygon p = make({{1, 1}, {10, 0}, {50, 50}, {0, 10}});
    // Point 1 is (1,1); the target (4,-3) lies 3 across and 4 down from it, which gives a distance
    // of 5.
    EXPECT_DOUBLE_EQ(p.DistanceToPoint(1, 1 + 3, 1 - 4), 5.0);
    EXPECT_DOUBLE_EQ(p.DistanceToPoint(5, 100, 100), 0.0);
    EXPECT_EQ(p.ClosestPointTo(0, 0), 1);
    EXPECT_EQ(p.ClosestPointTo(8, 8), 2);  // points 2 and 4 equally near: the lower wins
    EXPECT_EQ(p.ClosestPointTo(45, 49), 3);
    EXPECT_EQ(p.ClosestPointTo(2000000, 0), 0);  // nobody nearer than a million
    // From (INT_MIN, INT_MIN) to (INT_MAX, INT_MIN) is 2^32 - 1 along x, and the distance comes
    // out without int overflow.
    EXPECT_DOUBLE_EQ(make({{INT_MIN, INT_MIN}}).DistanceToPoint(1, INT_MAX, INT_MIN), 4294967295.0);
}

TEST(Polygon, CopySharesNothing) {
    Polygon original = make(kSquare);
    // Only Line element (1,1) is set; the copy reads 0 there, so Copy takes the points but not the
    // Line table.
    original.Line.at(1, 1) = 4.0;
    Polygon copy = original.Copy();
    EXPECT_EQ(points(copy), kSquare);
    EXPECT_DOUBLE_EQ(copy.Line.at(1, 1), 0.0);
    // The copy is moved and grown, then the original shrinks, and neither change reaches the
    // other: the original keeps four points and the copy has five.
    copy.MoveBy(1, 1);
    copy.AddPoint(3, 3);
    EXPECT_EQ(points(original), kSquare);
    original.RemovePoint(1);
    EXPECT_EQ(copy.NumberOfPoints(), 5);
}

// ---------------------------------------------------------------- slopes, reordering, transforms

TEST(Polygon, SlopesOfEdgesAndChords) {
    const Polygon square = make(kSquare);
    const Polygon triangle = make({{0, 0}, {4, 2}, {0, 4}});
    // Ascent(k) is the slope of the edge from point k to the next point; a vertical edge reads as
    // dy times 100000, so the square's right edge, 10 down, gives 1000000, and its left edge, 10
    // up, gives -1000000.
    EXPECT_DOUBLE_EQ(square.Ascent(1), 0.0);
    EXPECT_DOUBLE_EQ(square.Ascent(2), 1000000.0);
    EXPECT_DOUBLE_EQ(square.Ascent(4), -1000000.0);
    // Edge 1 of the triangle runs from (0,0) to (4,2), so its slope is 2 / 4 = 0.5.
    EXPECT_DOUBLE_EQ(triangle.Ascent(1), 0.5);
    // HypoAscent(k) is the slope of the chord joining point k's two neighbours: for point 1 that
    // chord runs from (0,4) to (4,2), giving -0.5; for point 2 it runs from (0,0) to (0,4), a
    // vertical chord that reads 4 * 100000.
    EXPECT_DOUBLE_EQ(triangle.HypoAscent(1), -0.5);
    EXPECT_DOUBLE_EQ(triangle.HypoAscent(2), 400000.0);
    // With two points, both neighbours of point 1 are point 2, a chord of no length that reads 0;
    // a single point likewise gives 0 for both slopes.
    EXPECT_DOUBLE_EQ(make({{1, 1}, {5, 5}}).HypoAscent(1), 0.0);
    EXPECT_DOUBLE_EQ(make({{1, 1}}).HypoAscent(1), 0.0);
    EXPECT_DOUBLE_EQ(make({{1, 1}}).Ascent(1), 0.0);
    // A tall vertical edge: dy * 100000 is formed wide, not wrapped.
    EXPECT_DOUBLE_EQ(make({{0, 0}, {0, 30000}, {5, 5}}).Ascent(1), 3000000000.0);
    // dy from INT_MIN to INT_MAX is 2^32 - 1, and it is multiplied by 100000.
    EXPECT_DOUBLE_EQ(make({{0, INT_MIN}, {0, INT_MAX}}).Ascent(1), double(UINT32_MAX) * 100000.0);
}

TEST(Polygon, ReorderingTheRing) {
    struct Case {
        const char* name;
        void (*op)(Polygon&);
        int n;
        std::vector<int> expected;
    } cases[] = {
        {"backward", [](Polygon& p) { p.IterateBackward(); }, 4, {4, 1, 2, 3}},
        {"forward", [](Polygon& p) { p.IterateForward(); }, 4, {4, 1, 2, 3}},
        {"backward one point", [](Polygon& p) { p.IterateBackward(); }, 1, {1}},
        {"flip 5,3", [](Polygon& p) { p.FlipRange(5, 3); }, 6, {6, 5, 3, 4, 2, 1}},
        {"flip 1,2", [](Polygon& p) { p.FlipRange(1, 2); }, 6, {3, 2, 1, 4, 5, 6}},
        {"flip 1,1", [](Polygon& p) { p.FlipRange(1, 1); }, 6, {1, 2, 3, 4, 5, 6}},
        {"flip 1,0", [](Polygon& p) { p.FlipRange(1, 0); }, 6, {1, 2, 3, 4, 5, 6}},
        {"flip invalid start, short span", [](Polygon& p) { p.FlipRange(99, 1); }, 3, {1, 2, 3}},
    };
    // FlipRange(5, 3) on six points reverses the four points 5, 6, 1, 2 around the wrap and leaves
    // 3 and 4 alone; FlipRange(1, 2) reverses points 1 to 3; spans of 1 and 0, and a start past
    // the end with span 1, change nothing.
    for (auto& c : cases) {
        Polygon p = numbered(c.n);
        c.op(p);
        EXPECT_EQ(numbers(p), c.expected) << c.name;
    }
}

// IteratePoints is protected; a subclass reaches it the way merging does.
struct Iterable : Polygon {
    using Polygon::IteratePoints;
};

// IteratePoints(s) moves each point s places later around the ring: 1 brings the last point to the
// front, -1 sends the first to the back, 4 is a full turn on four points, and -6 acts as -2.
TEST(Polygon, IteratePointsMovesEachPointBySteps) {
    struct Case {
        int steps;
        std::vector<int> expected;
    } cases[] = {{1, {4, 1, 2, 3}}, {-1, {2, 3, 4, 1}}, {0, {1, 2, 3, 4}}, {4, {1, 2, 3, 4}}, {-6, {3, 4, 1, 2}}};
    for (const auto& c : cases) {
        Iterable p;
        for (int k = 1; k <= 4; ++k) p.AddPoint(k, 10 * k);
        p.IteratePoints(c.steps);
        EXPECT_EQ(numbers(p), c.expected) << c.steps;
    }
    // An empty ring stays empty and nothing throws.
    Iterable empty;
    empty.IteratePoints(3);
    EXPECT_EQ(empty.NumberOfPoints(), 0);
}

// Scale takes percentages about the centre (5,5): at 200, the corner at 0 goes to 5 + (0 - 5) * 2
// = -5; at 0, every corner collapses onto the centre; at -100 on x, left and right swap.
TEST(Polygon, TransformsOfTheSquare) {
    struct Case {
        const char* name;
        void (*op)(Polygon&);
        Pts expected;
    } cases[] = {
        {"flip horizontal", [](Polygon& p) { p.FlipHorizontal(); }, {{10, 0}, {0, 0}, {0, 10}, {10, 10}}},
        {"flip vertical", [](Polygon& p) { p.FlipVertical(); }, {{0, 10}, {10, 10}, {10, 0}, {0, 0}}},
        {"scale 200", [](Polygon& p) { p.Scale(200, 200); }, {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}},
        {"scale 100", [](Polygon& p) { p.Scale(100, 100); }, kSquare},
        {"scale 0", [](Polygon& p) { p.Scale(0, 0); }, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
        {"scale -100 mirrors", [](Polygon& p) { p.Scale(-100, 100); }, {{10, 0}, {0, 0}, {0, 10}, {10, 10}}},
        {"skew 10,0", [](Polygon& p) { p.Skew(10, 0); }, {{1, 0}, {11, 0}, {9, 10}, {-1, 10}}},
        {"skew 0,10", [](Polygon& p) { p.Skew(0, 10); }, {{0, 1}, {10, -1}, {10, 9}, {0, 11}}},
        {"move", [](Polygon& p) { p.MoveBy(3, -2); }, {{3, -2}, {13, -2}, {13, 8}, {3, 8}}},
        {"rotate 90 about centre", [](Polygon& p) { p.RotateAroundCenter(90); }, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"scale NaN", [](Polygon& p) { p.Scale(std::nan(""), 100); }, kSquare},
        {"scale infinite", [](Polygon& p) { p.Scale(100, INFINITY); }, kSquare},
        {"skew NaN", [](Polygon& p) { p.Skew(std::nan(""), 0); }, kSquare},
        {"rotate NaN", [](Polygon& p) { p.RotateAroundCenter(std::nan("")); }, kSquare},
        {"rotate infinite", [](Polygon& p) { p.RotateAround(0, 0, -INFINITY); }, kSquare},
    };
    // RotateAroundCenter(90) turns (0,0) about (5,5) to (10,0); angles or factors that are NaN or
    // infinite leave the square untouched.
    for (auto& c : cases) {
        Polygon p = make(kSquare);
        c.op(p);
        EXPECT_EQ(points(p), c.expected) << c.name;
    }
}

// A single point is its own centre, so flips, scaling, skew and rotation about the centre leave it
// in place; only MoveBy shifts it, here (1,1) by (3,-2) to (4,-1).
TEST(Polygon, TransformsLeaveASinglePointAlone) {
    void (*ops[])(Polygon&) = {
        [](Polygon& p) { p.FlipHorizontal(); }, [](Polygon& p) { p.FlipVertical(); },
        [](Polygon& p) { p.Scale(300, 50); },   [](Polygon& p) { p.Skew(20, 20); },
        [](Polygon& p) { p.RotateAroundCenter(45); },
    };
    for (auto op : ops) {
        Polygon p = make({{1, 1}});
        op(p);
        EXPECT_EQ(points(p), (Pts{{1, 1}}));
    }
    Polygon p = make({{1, 1}});
    p.MoveBy(3, -2);
    EXPECT_EQ(points(p), (Pts{{4, -1}}));
}

TEST(Polygon, TransformsClampInsteadOfWrapping) {
    Polygon p = make({{INT_MAX - 1, INT_MIN + 1}, {0, 0}});
    // (INT_MAX - 1) + 10 and (INT_MIN + 1) - 10 would leave the int range, so they stop at INT_MAX
    // and INT_MIN, while (0,0) moves normally.
    p.MoveBy(10, -10);
    EXPECT_EQ(points(p), (Pts{{INT_MAX, INT_MIN}, {10, -10}}));
    Polygon wide = make({{-2000000000, 0}, {2000000000, 0}, {0, 10}});
    // The centre x is 0, so 400 percent sends ±2000000000 to ±8000000000, which is clamped to the
    // int limits; y is scaled by 100 percent and stays as it was.
    wide.Scale(400, 100);
    EXPECT_EQ(points(wide), (Pts{{INT_MIN, 0}, {INT_MAX, 0}, {0, 10}}));
    Polygon flat = make({{0, 0}, {10, 0}, {20, 0}});  // no height: no horizontal shear
    flat.Skew(10, 10);
    EXPECT_EQ(points(flat), (Pts{{0, 0}, {10, 0}, {20, 0}}));
    Polygon tall = make({{0, 0}, {0, INT_MAX}});
    tall.Skew(10, 10);  // 100 * height does not fit in 32 bits
    EXPECT_EQ(points(tall), (Pts{{0, 0}, {0, INT_MAX}}));
}

TEST(Polygon, RotationsAndAngles) {
    struct Case {
        int x, y;
        double degrees;
        std::pair<int, int> expected;
    } cases[] = {
        {10, 0, 90, {0, 10}},  {0, 10, 90, {-10, 0}}, {0, -10, 90, {10, 0}},
        {10, 0, 180, {-10, 0}}, {0, 0, 90, {0, 0}},    {7, 7, 360, {7, 7}},
    };
    for (const auto& c : cases) {
        Polygon p = make({{c.x, c.y}});
        // RotateAround(0, 0, 90) turns (10,0) to (0,10) and (0,10) to (-10,0), so positive degrees
        // carry the x axis onto the y axis.
        p.RotateAround(0, 0, c.degrees);
        EXPECT_EQ(points(p), (Pts{c.expected})) << c.x << "," << c.y << " by " << c.degrees;
    }
    const Polygon diamond = make({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    const double angles[] = {-90, 0, 90, 180};
    // AngleFromCenter gives degrees measured from the centre (5,5): (5,0) lies at dy = -5 and
    // gives -90, (10,5) lies along x and gives 0, and (0,5) gives 180.
    for (int k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(diamond.AngleFromCenter(k), angles[k - 1]) << k;
    // A point on the centre has no direction; it reads as 0.
    EXPECT_DOUBLE_EQ(make({{5, 5}, {5, 5}}).AngleFromCenter(1), 0.0);
}

// ---------------------------------------------------------------- offsetting

TEST(Polygon, CarveOffsetsTheOutline) {
    struct Case {
        const char* name;
        Pts start;
        int distance;
        Pts expected;
    } cases[] = {
        {"square out", kSquare, 1,
         {{10, -1}, {11, 0}, {11, 10}, {10, 11}, {0, 11}, {-1, 10}, {-1, 0}, {0, -1}, {10, -1}}},
        {"square in", kSquare, -1, {{9, 1}, {9, 9}, {1, 9}, {1, 1}, {10, 1}}},
        {"L out: inner corner meets", kL, 2,
         {{20, -2}, {22, 0}, {22, 10}, {20, 12}, {12, 12}, {12, 20}, {10, 22}, {0, 22}, {-2, 20}, {-2, 0},
          {0, -2}, {20, -2}}},
        {"L in: inner corner bevelled", kL, -2,
         {{18, 2}, {18, 8}, {10, 8}, {8, 10}, {8, 18}, {2, 18}, {2, 2}, {20, 2}}},
        {"straight run gives a point twice", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 1,
         {{5, -1}, {5, -1}, {10, -1}, {11, 0}, {11, 10}, {10, 11}, {0, 11}, {-1, 10}, {-1, 0}, {0, -1}, {5, -1}}},
        {"two points", {{0, 0}, {10, 0}}, 2, {{10, -2}, {10, 2}, {0, 2}, {0, -2}, {10, -2}}},
        {"no points", {}, 5, {{0, 0}}},
        {"distance 0", kSquare, 0,
         {{10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 10}, {0, 0}, {0, 0}, {10, 0}}},
    };
    // Carve moves the outline out for a positive distance and in for a negative one; outward, each
    // corner of the square becomes two points one unit out along each side, and the last point
    // repeats the first, which makes nine points.
    for (const auto& c : cases) {
        Polygon p = make(c.start);
        p.Carve(c.distance);
        EXPECT_EQ(points(p), c.expected) << c.name;
        // Ubound stays exactly twice the point count, so no stray element is left behind.
        EXPECT_EQ(p.Points.Ubound(), 2 * int(c.expected.size())) << c.name;
    }
}

TEST(Polygon, CarveSurvivesDegenerateEdges) {
    // Repeated points make edges without direction; nothing may turn into NaN coordinates.
    for (const Pts& start : {Pts{{3, 3}}, Pts{{3, 3}, {3, 3}}, Pts{{0, 0}, {0, 0}, {10, 0}, {10, 10}}}) {
        Polygon p = make(start);
        p.Carve(2);
        // Each outline gains at least one point, and every coordinate stays below 20 in size.
        EXPECT_GE(p.NumberOfPoints(), int(start.size()) + 1);
        for (auto [x, y] : points(p)) {
            EXPECT_LT(std::abs(x), 20);
            EXPECT_LT(std::abs(y), 20);
        }
    }
    Polygon far = make({{INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN}});
    far.Carve(INT_MAX);  // pushed beyond the range: clamped, not wrapped
    EXPECT_GE(far.NumberOfPoints(), 4);
}

TEST(Polygon, SegmentOperations) {
    // rows fills Line rows 1 and 2 with two segments, stored as x1, y1, x2, y2 in columns 1 to 4.
    auto rows = [](Polygon& p, std::array<double, 4> r1, std::array<double, 4> r2) {
        for (int c = 0; c < 4; ++c) {
            p.Line.at(1, c + 1) = r1[c];
            p.Line.at(2, c + 1) = r2[c];
        }
    };
    Polygon p;
    rows(p, {0, 0, 10, 0}, {5, -5, 5, 5});
    EXPECT_TRUE(p.LinesIntersect());
    // GetIntersection leaves the crossing point in row 0, columns 1 and 2, which here is (5, 0).
    p.GetIntersection();
    EXPECT_DOUBLE_EQ(p.Line.at(0, 1), 5.0);
    EXPECT_DOUBLE_EQ(p.Line.at(0, 2), 0.0);
    rows(p, {0, 0, 10, 0}, {10, 0, 10, 10});
    EXPECT_FALSE(p.LinesIntersect());  // touching at an end point
    rows(p, {0, 0, 10, 0}, {0, 5, 10, 5});
    EXPECT_FALSE(p.LinesIntersect());  // parallel

    struct Shift {
        std::array<double, 4> before;
        std::array<int, 4> after;
    } shifts[] = {
        {{0, 0, 10, 0}, {0, -3, 10, -3}},
        {{0, 0, 0, 10}, {3, 0, 3, 10}},
        {{10, 0, 0, 0}, {10, 3, 0, 3}},
        {{4, 4, 4, 4}, {4, 4, 4, 4}},  // no length, no direction: left in place
    };
    for (const auto& s : shifts) {
        rows(p, s.before, {0, 0, 0, 0});
        // ShiftLine(1, 3) moves row 1 three units along (dy, -dx) of its direction: a rightward
        // segment moves to y = -3, a downward one to x = +3, and a leftward one to y = +3.
        p.ShiftLine(1, 3);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Polygon::toInt32(p.Line.at(1, c + 1)), s.after[c]) << c;
    }
}

// ---------------------------------------------------------------- merging, ranges, orientation

TEST(Polygon, MergeAndJointEdge) {
    const Pts right = {{10, 0}, {20, 0}, {20, 10}, {10, 10}};
    const Pts rightReversed = {{10, 10}, {20, 10}, {20, 0}, {10, 0}};
    struct Case {
        const char* name;
        Pts a, b;
        bool merged;
        Pts afterMerge;
        Pts joint;
    } cases[] = {
        {"shared edge", kSquare, right, true,
         {{20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}, {{10, 0}, {10, 10}}},
        {"shared run of three", {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}},
         {{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 5}}, true,
         {{20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}, {{10, 0}, {10, 5}, {10, 10}}},
        {"opposite direction", kSquare, rightReversed, false, kSquare, {}},
        {"corner only", kSquare, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, false, kSquare, {}},
        {"two points", {{10, 0}, {10, 10}}, right, false, {{10, 0}, {10, 10}}, {{10, 0}, {10, 10}}},
        {"other has two points", kSquare, {{10, 10}, {10, 0}}, false, kSquare, {{10, 0}, {10, 10}}},
        {"itself: same direction", kSquare, kSquare, false, kSquare, {}},
    };
    // MergeWith joins two polygons only when a walks the shared edge one way and b walks it the
    // other: the square goes from (10,0) to (10,10) and right comes back from (10,10) to (10,0),
    // while rightReversed walks it the same way as the square and is refused. ReturnJointEdgeWith
    // still reports the shared run for two-point polygons that do not merge.
    for (const auto& c : cases) {
        Polygon a = make(c.a);
        const Polygon b = make(c.b);
        EXPECT_EQ(points(a.ReturnJointEdgeWith(b)), c.joint) << c.name;
        EXPECT_EQ(a.MergeWith(b), c.merged) << c.name;
        EXPECT_EQ(points(a), c.afterMerge) << c.name;
        // b is never changed by either call.
        EXPECT_EQ(points(b), c.b) << c.name;
    }
    EXPECT_EQ(Polygon().ReturnJointEdgeWith(make(kSquare)).NumberOfPoints(), 0);
}

TEST(Polygon, MergeOfCoincidingOutlinesRemovesNoMoreThanItHas) {
    // The same ring walked the other way shares every edge: the run wraps round both.
    Polygon a = make(kSquare);
    const Polygon b = make({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    EXPECT_FALSE(a.MergeWith(b));
    EXPECT_EQ(points(a), kSquare);
    // Merging with itself through the same object is read from a copy.
    Polygon self = make(kSquare);
    EXPECT_FALSE(self.MergeWith(self));
    EXPECT_EQ(points(self), kSquare);
}

TEST(Polygon, ClearArtefactsRemovesRepeatsAndSpikes) {
    struct Case {
        const char* name;
        Pts start, expected;
    } cases[] = {
        {"repeated point", {{0, 0}, {0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"spike", {{0, 0}, {10, 0}, {20, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"detour at the start", {{0, 0}, {5, 5}, {0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"repeat across the wrap", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"clean square", kSquare, kSquare},
        // Degenerate outlines stop before a point is compared with itself.
        {"no points", {}, {}},
        {"single point", {{4, 4}}, {{4, 4}}},
        {"two equal points", {{4, 4}, {4, 4}}, {{4, 4}}},
        {"all equal", {{4, 4}, {4, 4}, {4, 4}, {4, 4}}, {{4, 4}}},
        {"there and back", {{0, 0}, {5, 5}, {0, 0}}, {{0, 0}, {5, 5}}},
        {"two spikes", {{0, 0}, {5, 0}, {0, 0}, {0, 5}, {0, 0}}, {{0, 0}, {0, 5}}},
    };
    for (const auto& c : cases) {
        Polygon p = make(c.start);
        // In the spike case, (20,0) sits between two (10,0) points and is removed, then the
        // repeated (10,0) folds into one point, which leaves the square; in the wrap case, the
        // last (0,0) equals the first and is dropped.
        p.ClearArtefacts();
        EXPECT_EQ(points(p), c.expected) << c.name;
    }
}

TEST(Polygon, RemoveRangeWrapsAroundTheRing) {
    struct Case {
        int n, start, count;
        std::vector<int> expected;
    } cases[] = {
        {6, 2, 2, {1, 2, 5, 6}}, {6, 5, 3, {3, 4, 5}}, {6, 0, 2, {1, 4, 5, 6}}, {6, 2, 10, {}},
        {6, 2, 0, {1, 2, 3, 4, 5, 6}}, {6, 2, -3, {1, 2, 3, 4, 5, 6}}, {6, 6, 1, {2, 3, 4, 5, 6}},
        {20, 10, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20}},
        {20, 18, 5, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {0, 1, 3, {}},
    };
    for (const auto& c : cases) {
        Polygon p = numbered(c.n);
        // RemoveRange(start, count) removes count points following point start, wrapping around
        // the ring: (2, 2) on six points removes 3 and 4, (5, 3) removes 6, 1 and 2, and (18, 5)
        // on twenty removes 19, 20, 1, 2 and 3. A count of 0 or less removes nothing, and a count
        // past the size clears the ring.
        p.RemoveRange(c.start, c.count);
        EXPECT_EQ(numbers(p), c.expected) << c.n << ": " << c.start << ", " << c.count;
        EXPECT_EQ(p.Points.Ubound(), 2 * int(c.expected.size()));
    }
}

TEST(Polygon, InsertRangeAndInsertPolygon) {
    // s is the point being inserted, and P(k) names point k of p3.
    const std::pair<int, int> s{7, 8};
    const Pts p3 = {{1, 10}, {2, 20}, {3, 30}};
    const auto P = [&](int k) { return p3[k - 1]; };
    struct Range {
        Pts start;
        int at, count;
        Pts expected;
    } ranges[] = {
        {p3, 2, 2, {P(1), P(2), s, s, P(3)}},
        {p3, 3, 1, {P(1), P(2), P(3), s}},
        {p3, 9, 1, {P(1), s, P(2), P(3)}},
        {{}, 1, 2, {s, s}},
        {p3, 1, 6, {P(1), s, s, s, s, s, s, P(2), P(3)}},
        {p3, 1, 0, p3},
        {p3, 1, -1, p3},
    };
    for (const auto& r : ranges) {
        Polygon p = make(r.start);
        // InsertRange(at, count, 7, 8) puts count copies of (7, 8) after point at: (2, 2) gives
        // P1, P2, s, s, P3, and counts of 0 or less change nothing.
        p.InsertRange(r.at, r.count, 7, 8);
        EXPECT_EQ(points(p), r.expected) << r.at << ", " << r.count;
    }
    Polygon big = make(p3);
    // A count of INT_MAX throws OutOfBoundsException and leaves the points as they were.
    EXPECT_THROW(big.InsertRange(1, INT_MAX, 7, 8), OutOfBoundsException);
    EXPECT_EQ(points(big), p3);

    const Pts o2 = {{-1, -1}, {-2, -2}};
    const Pts o3 = {{-1, -1}, {-2, -2}, {-3, -3}};
    struct Insert {
        Pts start;
        const Pts* other;
        int at;
        bool reversed;
        Pts expected;
    } inserts[] = {
        {p3, &o2, 2, false, {P(1), P(2), o2[0], o2[1], P(3)}},
        {p3, &o2, 2, true, {P(1), P(2), o2[1], o2[0], P(3)}},
        {p3, &o2, 3, false, {P(1), P(2), P(3), o2[0], o2[1]}},
        {{}, &o3, 1, false, {o3[2], o3[0], o3[1]}},
        {p3, nullptr, 1, false, p3},
    };
    for (const auto& i : inserts) {
        Polygon p = make(i.start);
        Polygon other = i.other ? make(*i.other) : Polygon();
        // InsertPolygon puts the other polygon's points after point at, in reverse order when
        // asked; a null polygon adds nothing.
        p.InsertPolygon(i.other ? &other : nullptr, i.at, i.reversed);
        EXPECT_EQ(points(p), i.expected) << i.at << (i.reversed ? " reversed" : "");
    }
    Polygon self = make(p3);
    // Inserting a polygon into itself appends its three points once, in the order they had before
    // the insertion.
    self.InsertPolygon(&self, 3, false);
    EXPECT_EQ(points(self), (Pts{P(1), P(2), P(3), P(1), P(2), P(3)}));
}

TEST(Polygon, OrientationAndArea) {
    struct Case {
        const char* name;
        Pts pts;
        bool clockwise;
        double area;
    } cases[] = {
        {"square", kSquare, true, 100.0},
        {"square reversed", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, false, -100.0},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, true, 6.0},
        {"L", kL, true, 300.0},
        {"straight corner on an axis", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 100.0},
        {"repeated point", {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 100.0},
        // the cosine of the straight corner comes out a hair above 1
        {"straight slanted corner", {{0, 0}, {12, 12}, {24, 24}, {0, 24}}, true, 288.0},
        {"two points", {{0, 0}, {10, 0}}, false, 0.0},
        {"none", {}, false, 0.0},
        {"huge", {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}, true,
         double(UINT32_MAX) * double(UINT32_MAX)},
    };
    for (const auto& c : cases) {
        const Polygon p = make(c.pts);
        // Area is positive in the clockwise order and negative in its reverse, so the square gives
        // 100 and -100 and the 4 by 3 right triangle gives 6; two points or none are not clockwise
        // and give 0.
        EXPECT_EQ(p.Clockwise(), c.clockwise) << c.name;
        // The tolerance is a fraction of the expected area, so the zero cases must come out as
        // exactly 0, and the huge square, (2^32 - 1) squared or about 1.8e19, must land within
        // 1e-12 of that.
        EXPECT_NEAR(p.Area(), c.area, std::abs(c.area) * 1e-12) << c.name;
    }
}
