// Polygon: the point list, bounds, centre, editing, the ring and the hit test.
#include "controls/sourcelist/Polygon.h"

#include "controls/sourcelist/OutOfBoundsException.h"

#include <cmath>
#include <limits>

namespace {
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
} // namespace

// Rows 0..2 and columns 0..4 are inclusive, so column 0 is addressable even though it goes unused.
double Polygon::LineTable::at(std::int64_t row, std::int64_t column) const {
    if (row < 0 || row > 2 || column < 0 || column > 4) throw OutOfBoundsException("Line index outside 0..2, 0..4");
    return v_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

double& Polygon::LineTable::at(std::int64_t row, std::int64_t column) {
    if (row < 0 || row > 2 || column < 0 || column > 4) throw OutOfBoundsException("Line index outside 0..2, 0..4");
    return v_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// NaN gives 0. 2.5 gives 3 and -2.5 gives -3, since std::round rounds halves away from zero; 3e9
// gives the Int32 maximum.
std::int32_t Polygon::toInt32(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r <= double(kInt32Min)) return kInt32Min;
    if (r >= double(kInt32Max)) return kInt32Max;
    return static_cast<std::int32_t>(r);
}

// There is no check here: a point number outside the ring throws from Int32Array, so k = 0 fails
// at element -1.
void Polygon::setPoint(std::int64_t k, std::int32_t x, std::int32_t y) {
    Points.at(2 * k - 1) = x;
    Points.at(2 * k) = y;
}

bool Polygon::samePoint(std::int64_t k, const Polygon& other, std::int64_t ko) const {
    return xOf(k) == other.xOf(ko) && yOf(k) == other.yOf(ko);
}

std::int32_t Polygon::NumberOfPoints() const {
    // Integer division: Ubound 0 (element 0 only) gives no points, and Ubound 4 gives two.
    return Points.Ubound() / 2;
}

namespace {
// The extreme x (column 1) or y (column 2) of the points, or 0 without points.
template <typename Better>
std::int32_t extreme(const Polygon& p, int column, Better better) {
    const std::int32_t n = p.NumberOfPoints();
    if (n < 1) return 0;
    // Element `column` is point 1's x (1) or y (2); element 2k-2+column is point k's x at 2k-1 or
    // its y at 2k.
    std::int32_t best = p.Points.at(column);
    for (std::int64_t k = 2; k <= n; ++k) {
        const std::int32_t v = p.Points.at(2 * k - 2 + column);
        if (better(v, best)) best = v;
    }
    return best;
}
constexpr auto kGreater = [](std::int32_t a, std::int32_t b) { return a > b; };
constexpr auto kLess = [](std::int32_t a, std::int32_t b) { return a < b; };
} // namespace

std::int32_t Polygon::RightEdge() const { return extreme(*this, 1, kGreater); }
std::int32_t Polygon::LeftEdge() const { return extreme(*this, 1, kLess); }
std::int32_t Polygon::BottomEdge() const { return extreme(*this, 2, kGreater); }
std::int32_t Polygon::TopEdge() const { return extreme(*this, 2, kLess); }

std::int32_t Polygon::XCenter() const {
    // The sum is formed in 64 bits so that two large edges cannot overflow. Left 3 and right 8
    // give 5.5, which rounds to 6.
    return toInt32(double(std::int64_t(LeftEdge()) + RightEdge()) / 2.0);
}

std::int32_t Polygon::YCenter() const {
    return toInt32(double(std::int64_t(TopEdge()) + BottomEdge()) / 2.0);
}

void Polygon::AddPoint(std::int32_t x, std::int32_t y) {
    Points.Append(x);
    Points.Append(y);
}

void Polygon::InsertPoint(std::int32_t k, std::int32_t x, std::int32_t y) {
    // Point 0 is ignored, and a number past the last point appends.
    if (k == 0) return;
    if (k > NumberOfPoints()) {
        AddPoint(x, y);
        return;
    }
    // y goes in first and x in front of it at the same element, so the new pair becomes point k
    // and the old point k becomes k+1.
    Points.Insert(2 * std::int64_t(k) - 1, y);
    Points.Insert(2 * std::int64_t(k) - 1, x);
}

void Polygon::RemovePoint(std::int32_t k) {
    const std::int32_t n = NumberOfPoints();
    // 0 is treated as the first point and numbers past the end as the last. With no points, k
    // becomes 0 and element -1 throws.
    if (k > n) k = n;
    else if (k == 0) k = 1;
    Points.Remove(2 * std::int64_t(k) - 1);
    // Removing x lets y slide into the same element, so the same index is removed twice.
    Points.Remove(2 * std::int64_t(k) - 1);
}

void Polygon::SwapPoints(std::int32_t a, std::int32_t b) {
    const std::int32_t n = NumberOfPoints();
    // Out-of-range numbers, or fewer than two points, leave the ring unchanged without an error.
    if (n < 2 || a < 1 || a > n || b < 1 || b > n) return;
    const std::int32_t ax = xOf(a), ay = yOf(a);
    setPoint(a, xOf(b), yOf(b));
    setPoint(b, ax, ay);
}

Polygon Polygon::Copy() const {
    Polygon copy;
    // Only elements 1 on are copied; element 0 of the copy stays 0.
    copy.Points.ResizeTo(Points.Ubound());
    for (std::int64_t i = 1; i <= Points.Ubound(); ++i) copy.Points.at(i) = Points.at(i);
    return copy;
}

std::int32_t Polygon::NextPointAfter(std::int32_t k) const {
    const std::int64_t next = std::int64_t(k) + 1;
    // Point n wraps to 1, and any number outside 1..n also gives 1.
    return next >= 1 && next <= NumberOfPoints() ? std::int32_t(next) : 1;
}

std::int32_t Polygon::PointBefore(std::int32_t k) const {
    const std::int64_t before = std::int64_t(k) - 1;
    const std::int32_t n = NumberOfPoints();
    // Point 1 wraps to n, and any number outside 1..n gives n, which is 0 with no points.
    return before >= 1 && before <= n ? std::int32_t(before) : n;
}

std::int32_t Polygon::StepPointsAway(std::int32_t k, std::int32_t steps) const {
    const std::int32_t n = NumberOfPoints();
    if (k < 1 || k > n) return 1;
    // With n = 5, k = 2 and steps = -4: -2 % 5 is -2, so the result is -2 + 5 = 3 (2, 1, 5, 4, 3).
    // A remainder of 0 maps to point n.
    const std::int64_t r = (std::int64_t(k) + steps) % n;  // truncating: sign of k + steps
    return std::int32_t(r < 1 ? r + n : r);
}

double Polygon::DistanceToPoint(std::int32_t k, std::int32_t x, std::int32_t y) const {
    // Numbers above the count give 0; numbers below 1 reach xOf and throw.
    if (k > NumberOfPoints()) return 0.0;
    const double dx = double(std::int64_t(x) - xOf(k));
    const double dy = double(std::int64_t(y) - yOf(k));
    return std::sqrt(dx * dx + dy * dy);
}

std::int32_t Polygon::ClosestPointTo(std::int32_t x, std::int32_t y) const {
    const std::int32_t n = NumberOfPoints();
    // A single point is returned without measuring. Otherwise only a distance under 1000000 can
    // win, so the answer is 0 with no points or when every point is that far away.
    if (n == 1) return 1;
    double best = 1000000.0;
    std::int32_t answer = 0;
    for (std::int32_t k = 1; k <= n; ++k) {
        const double dx = double(std::int64_t(x) - xOf(k));
        const double dy = double(std::int64_t(y) - yOf(k));
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
            best = d;
            answer = k;
        }
    }
    return answer;
}

bool Polygon::IsWithin(std::int32_t x, std::int32_t y) const {
    const std::int32_t n = NumberOfPoints();
    // A single point or an empty ring contains nothing.
    if (n < 2) return false;
    bool inside = false;
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t j = NextPointAfter(i);
        const std::int64_t xi = xOf(i), yi = yOf(i), xj = xOf(j), yj = yOf(j);
        // An edge counts only when y lies in its half-open y range; a horizontal edge has yi ==
        // yj, fails both tests, and so never reaches the division below.
        if (!((yi <= y && y < yj) || (yj <= y && y < yi))) continue;
        // Each factor fits in 33 bits; the product is formed in Double so it cannot overflow.
        const double p = double(xj - xi) * double(y - yi);
        // `c` is the edge's x at height y; the crossing counts when the point lies left of it.
        const double c = double(xi) + p / double(yj - yi);
        if (double(x) < c) inside = !inside;
    }
    return inside;
}
