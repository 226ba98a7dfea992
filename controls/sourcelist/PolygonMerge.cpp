// Polygon: merging along a shared run of edges, runs of points, pruning, orientation and area.
#include "controls/sourcelist/Polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Finds the first edge the two outlines share in opposite directions: this outline's a equals the
// other's b, and a's next point equals the point before b. The run then grows backwards through
// this outline while the other advances, moving f, and forwards from a's second successor while
// the other steps back, moving l. j counts the matched points, starting at 2, and each growth loop
// is capped at one lap. When no edge matches, a default SharedRun is returned.
Polygon::SharedRun Polygon::findSharedRun(const Polygon& other) const {
    const std::int32_t n = NumberOfPoints(), m = other.NumberOfPoints();
    for (std::int32_t a = 1; a <= n; ++a) {
        for (std::int32_t b = other.PointBefore(0); b >= 1; --b) {
            if (!samePoint(a, other, b) || !samePoint(NextPointAfter(a), other, other.PointBefore(b))) continue;
            SharedRun run{a, other.PointBefore(b), 2};
            std::int32_t pa = PointBefore(a), qb = other.NextPointAfter(b);
            for (std::int32_t steps = 0; steps < n && samePoint(pa, other, qb); ++steps) {
                run.f = pa;
                pa = PointBefore(pa);
                qb = other.NextPointAfter(qb);
                ++run.j;
            }
            pa = NextPointAfter(NextPointAfter(a));
            qb = other.PointBefore(run.l);
            for (std::int32_t steps = 0; steps < m && samePoint(pa, other, qb); ++steps) {
                run.l = qb;
                qb = other.PointBefore(qb);
                pa = NextPointAfter(pa);
                ++run.j;
            }
            return run;
        }
    }
    return {};
}

bool Polygon::MergeWith(const Polygon& otherIn) {
    // Merging with itself reads the other's points while this list changes: work from a copy.
    const Polygon copy = &otherIn == this ? Copy() : Polygon();
    const Polygon& other = &otherIn == this ? copy : otherIn;
    const std::int32_t n = NumberOfPoints(), m = other.NumberOfPoints();
    if (n < 3 || m < 3) return false;
    const SharedRun run = findSharedRun(other);
    // A run longer than this outline wraps round it: the two outlines coincide, nothing to join.
    if (run.j == 0 || run.j > n) return false;
    // Shifts the ring by -f, drops j - 1 points at the front, then inserts m - j + 1 of the
    // other's points at position 1, walking backwards from l, each landing ahead of the last. The
    // result has n + m - 2j + 2 points, so two squares sharing one edge (j = 2) give 6.
    IteratePoints(-run.f);
    for (std::int32_t i = 0; i < run.j - 1; ++i) RemovePoint(1);
    std::int32_t o = run.l;
    for (std::int64_t i = 0; i < std::int64_t(m) - run.j + 1; ++i) {
        InsertPoint(1, other.xOf(o), other.yOf(o));
        o = other.PointBefore(o);
    }
    // The seam can leave doubled points and out-and-back folds; these two passes remove them.
    removeRepeatedPoints();
    removeSpikes(NumberOfPoints());
    return true;
}

Polygon Polygon::ReturnJointEdgeWith(const Polygon& other) const {
    Polygon joint;
    if (NumberOfPoints() < 1 || other.NumberOfPoints() < 1) return joint;
    const SharedRun run = findSharedRun(other);
    if (run.j == 0) return joint;
    // Makes room for j points of two elements each, then copies them from this outline starting at
    // f.
    joint.Points.ResizeTo(2 * std::int64_t(run.j));
    std::int32_t k = run.f;
    for (std::int32_t i = 1; i <= run.j; ++i) {
        joint.setPoint(i, xOf(k), yOf(k));
        k = NextPointAfter(k);
    }
    return joint;
}

// A point list that has shrunk below two points (repeats) or three (spikes) has nothing left to
// compare a point with but itself; both passes stop there.
void Polygon::removeRepeatedPoints() {
    const std::int32_t n = NumberOfPoints();
    std::int32_t k = 1, p = 1, q = NextPointAfter(1);
    // k advances only on a distinct pair, so after a removal the same place is checked again, and
    // the pass ends after n distinct pairs. NextPointAfter(PointBefore(p)) brings p back into
    // range when the last point was removed. For example, A, A, B loses one A and goes on with A,
    // B.
    while (k <= n && NumberOfPoints() >= 2) {
        if (samePoint(p, *this, q)) {
            RemovePoint(p);
            p = NextPointAfter(PointBefore(p));
            q = NextPointAfter(p);
        } else {
            ++k;
            p = NextPointAfter(p);
            q = NextPointAfter(q);
        }
    }
}

void Polygon::removeSpikes(std::int32_t n) {
    if (n <= 2) return;
    std::int32_t p = 1, q = NextPointAfter(NextPointAfter(1)), k = 1;
    while (k <= n && NumberOfPoints() >= 3) {
        // A point equal to the one two ahead marks a spike p, x, p. Both p and x are removed and p
        // steps back one, so the point before the spike is compared with its new neighbour two
        // ahead: A, B, A, C becomes A, C.
        if (samePoint(p, *this, q)) {
            RemovePoint(p);
            p = NextPointAfter(PointBefore(p));
            RemovePoint(p);
            p = PointBefore(p);
            q = NextPointAfter(NextPointAfter(p));
        } else {
            p = NextPointAfter(p);
            q = NextPointAfter(q);
            ++k;
        }
    }
}

void Polygon::ClearArtefacts() {
    const std::int32_t n = NumberOfPoints();
    removeRepeatedPoints();
    removeSpikes(n);
}

void Polygon::RemoveRange(std::int32_t start, std::int32_t count) {
    const std::int32_t n = NumberOfPoints();
    const std::int32_t c = std::max(std::min(count, n), 0);
    if (c == 0) return;
    const std::int32_t s = NextPointAfter(PointBefore(start));
    std::vector<std::int32_t> kept;  // point numbers, in their new order
    // Removes the c points after s and keeps s itself: n = 6, s = 2, c = 2 drops 3 and 4, leaving
    // 1, 2, 5, 6. When the run passes point n, the kept list starts c + 1 points after s and wraps
    // round to end at s; if c equals n, nothing is kept.
    if (std::int64_t(s) + c <= n) {
        for (std::int32_t k = 1; k <= n; ++k)
            if (k <= s || k > s + c) kept.push_back(k);
    } else if (c < n) {
        // The run passes point n: the list begins after it and ends with point s.
        for (std::int32_t k = StepPointsAway(s, c + 1);; k = NextPointAfter(k)) {
            kept.push_back(k);
            if (k == s) break;
        }
    }
    std::vector<std::int32_t> coords;
    for (std::int32_t k : kept) {
        coords.push_back(xOf(k));
        coords.push_back(yOf(k));
    }
    // Anything after the last point (an odd trailing element) stays after it.
    const std::int64_t tail = std::int64_t(Points.Ubound()) - 2 * std::int64_t(n);
    std::vector<std::int32_t> trailing;
    for (std::int64_t i = 1; i <= tail; ++i) trailing.push_back(Points.at(2 * std::int64_t(n) + i));
    Points.ResizeTo(std::int64_t(coords.size() + trailing.size()));
    std::int64_t e = 1;
    for (std::int32_t v : coords) Points.at(e++) = v;
    for (std::int32_t v : trailing) Points.at(e++) = v;
}

void Polygon::InsertRange(std::int32_t start, std::int32_t count, std::int32_t x, std::int32_t y) {
    const std::int32_t c = std::max(count, 0);
    if (c == 0) return;
    const std::int32_t n = NumberOfPoints();
    // at is the element index of point s + 1's x, so the new points become s + 1 .. s + c. Example
    // with 6 elements, start 1, count 2: at = 3 and width = 4, so elements 3..6 move to 7..10 and
    // slots 3..6 take (x, y) twice.
    const std::int64_t at = 2 * std::int64_t(std::min(NextPointAfter(PointBefore(start)), n)) + 1;
    const std::int64_t oldUbound = Points.Ubound();
    const std::int64_t width = 2 * std::int64_t(c);
    // Grow once and move every later element once, however long the run.
    Points.ResizeTo(oldUbound + width);
    for (std::int64_t i = oldUbound; i >= at; --i) Points.at(i + width) = Points.at(i);
    for (std::int64_t i = 0; i < c; ++i) {
        Points.at(at + 2 * i) = x;
        Points.at(at + 2 * i + 1) = y;
    }
}

void Polygon::InsertPolygon(const Polygon* otherIn, std::int32_t start, bool reversed) {
    if (!otherIn) return;
    const Polygon copy = otherIn == this ? Copy() : Polygon();
    const Polygon& other = otherIn == this ? copy : *otherIn;
    const std::int32_t s = NextPointAfter(PointBefore(start));
    const std::int32_t m = other.NumberOfPoints();
    if (m == 0) return;
    InsertRange(s, m, 0, 0);
    std::int32_t c = NextPointAfter(s);
    for (std::int32_t step = 0; step < m; ++step) {
        // Fills the reserved slots after s with the other's points in order 1..m, or m..1 when
        // reversed.
        const std::int32_t i = reversed ? m - step : step + 1;
        setPoint(c, other.xOf(i), other.yOf(i));
        c = NextPointAfter(c);
    }
}

bool Polygon::Clockwise() const {
    const std::int32_t n = NumberOfPoints();
    if (n < 3) return false;
    std::int32_t prev = n, cur = 1, next = 2;
    double sum = 0.0;
    // Adds the signed turn at each corner: acos gives its size and the cross product ax*by - ay*bx
    // gives its sign, computed in __int128 so products of 64-bit differences cannot overflow. For
    // the square (0,0), (10,0), (10,10), (0,10), each turn is +pi/2, the total is 2pi, and the
    // result is true.
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int64_t ax = std::int64_t(xOf(cur)) - xOf(prev), ay = std::int64_t(yOf(cur)) - yOf(prev);
        const std::int64_t bx = std::int64_t(xOf(next)) - xOf(cur), by = std::int64_t(yOf(next)) - yOf(cur);
        const double lengths = std::sqrt(double(ax) * double(ax) + double(ay) * double(ay)) *
                               std::sqrt(double(bx) * double(bx) + double(by) * double(by));
        // A corner with a repeated point has no turn; rounding can push a cosine a hair past +-1.
        if (lengths > 0.0) {
            const double dot = double(ax) * double(bx) + double(ay) * double(by);
            double angle = std::fabs(std::acos(std::clamp(dot / lengths, -1.0, 1.0)));
            if (__int128(by) * ax < __int128(bx) * ay) angle = -angle;
            sum += angle;
        }
        prev = cur;
        cur = next;
        next = NextPointAfter(next);
    }
    return sum > 0.0;
}

double Polygon::Area() const {
    const std::int32_t n = NumberOfPoints();
    if (n < 3) return 0.0;
    std::int32_t b = 1, a = 2;
    double sum = 0.0;
    for (std::int32_t k = 1; k <= n; ++k) {
        // Shoelace sum over consecutive pairs (b, a), ending with the pair of point n and point 1,
        // with products taken in 64 bits. The same square gives 200 / 2 = 100, which is positive
        // for the order Clockwise reports as true.
        sum = (sum + double(std::int64_t(xOf(b)) * yOf(a))) - double(std::int64_t(xOf(a)) * yOf(b));
        b = a;
        a = NextPointAfter(a);
    }
    return sum / 2.0;
}
