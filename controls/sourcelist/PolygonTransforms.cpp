// Polygon: slopes, reordering of the ring, and the transforms that move every point in place.
#include "controls/sourcelist/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// A coordinate formed from a wide sum, clamped to the Int32 range.
std::int32_t saturate(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

double slope(std::int64_t dx, std::int64_t dy) {
    // A vertical step (dx 0) gives dy * 100000 instead of dividing by zero, so the sign follows
    // dy: dy = -3 gives -300000, and a zero step gives 0.
    if (dx == 0) return double(dy * 100000);
    return double(dy) / double(dx);
}

// Direction of (dx, dy) in radians, y growing downwards; 0 for the origin itself.
double direction(double dx, double dy) {
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r == 0.0) return 0.0;
    // acos yields 0..pi and a negative dy mirrors it, so (0, -5) gives -pi/2 and every result lies
    // in -pi..pi.
    const double theta = std::acos(std::clamp(dx / r, -1.0, 1.0));
    return dy < 0.0 ? -theta : theta;
}

} // namespace

double Polygon::Ascent(std::int32_t k) const {
    const std::int32_t j = NextPointAfter(k);
    return slope(std::int64_t(xOf(j)) - xOf(k), std::int64_t(yOf(j)) - yOf(k));
}

double Polygon::HypoAscent(std::int32_t k) const {
    if (NumberOfPoints() <= 2) return 0.0;
    // Slope of the chord from the point before k to the point after it, skipping k itself.
    const std::int32_t b = PointBefore(k), a = NextPointAfter(k);
    return slope(std::int64_t(xOf(a)) - xOf(b), std::int64_t(yOf(a)) - yOf(b));
}

void Polygon::rotateLastToFront() {
    const std::int32_t n = NumberOfPoints();
    const std::int32_t lastX = xOf(n), lastY = yOf(n);
    // Works from the end down so each point reads its predecessor before that one is overwritten.
    for (std::int32_t k = n; k >= 2; --k) {
        const std::int32_t b = PointBefore(k);
        setPoint(k, xOf(b), yOf(b));
    }
    setPoint(1, lastX, lastY);
}

void Polygon::IterateBackward() { rotateLastToFront(); }

// Moves the points the same way as IterateBackward: the last point becomes point 1.
void Polygon::IterateForward() { rotateLastToFront(); }

void Polygon::IteratePoints(std::int32_t steps) {
    const std::int32_t n = NumberOfPoints();
    if (n <= 1) return;
    // Builds the new order in a separate 1-based buffer, with point k landing at StepPointsAway(k,
    // steps), so no point is overwritten before it is read; elements past 2n keep their place.
    std::vector<std::int32_t> moved(2 * std::size_t(n) + 1);
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::size_t f = std::size_t(StepPointsAway(k, steps));
        moved[2 * f - 1] = xOf(k);
        moved[2 * f] = yOf(k);
    }
    for (std::int64_t i = 1; i <= 2 * std::int64_t(n); ++i) Points.at(i) = moved[std::size_t(i)];
}

void Polygon::FlipRange(std::int32_t start, std::int32_t span) {
    if (span < 2) return;
    std::int32_t b = StepPointsAway(start, span);
    std::int32_t c = start;
    // Swaps pairs moving inwards over the span + 1 points from start: span 4 swaps (s, s+4), (s+1,
    // s+3) and s+2 with itself, while span 3 swaps two pairs.
    for (std::int32_t i = 0; i < span / 2 + 1; ++i) {
        const std::int32_t cx = xOf(c), cy = yOf(c);
        setPoint(c, xOf(b), yOf(b));
        setPoint(b, cx, cy);
        c = NextPointAfter(c);
        b = PointBefore(b);
    }
}

void Polygon::MoveBy(std::int32_t dx, std::int32_t dy) {
    const std::int32_t n = NumberOfPoints();
    for (std::int32_t k = 1; k <= n; ++k)
        setPoint(k, saturate(std::int64_t(xOf(k)) + dx), saturate(std::int64_t(yOf(k)) + dy));
}

void Polygon::FlipHorizontal() {
    const std::int32_t n = NumberOfPoints();
    if (n <= 1) return;
    const std::int64_t xc = XCenter();
    // Mirrors each x about the centre as 2 * xc - x, so with xc = 10 the value 4 becomes 16; the y
    // slots are untouched.
    for (std::int32_t k = 1; k <= n; ++k) Points.at(2 * std::int64_t(k) - 1) = saturate(2 * xc - xOf(k));
}

void Polygon::FlipVertical() {
    const std::int32_t n = NumberOfPoints();
    if (n <= 1) return;
    const std::int64_t yc = YCenter();
    for (std::int32_t k = 1; k <= n; ++k) Points.at(2 * std::int64_t(k)) = saturate(2 * yc - yOf(k));
}

void Polygon::Scale(double px, double py) {
    const std::int32_t n = NumberOfPoints();
    if (n <= 1 || !std::isfinite(px) || !std::isfinite(py)) return;
    const std::int64_t xc = XCenter(), yc = YCenter();
    // px and py are percentages: 100 keeps a point in place and 50 halves its distance from the
    // centre, so xc = 10 and x = 30 give 20.
    const double fx = px / 100.0, fy = py / 100.0;
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int64_t x = xc + toInt32(double(xOf(k) - xc) * fx);
        const std::int64_t y = yc + toInt32(double(yOf(k) - yc) * fy);
        setPoint(k, saturate(x), saturate(y));
    }
}

void Polygon::Skew(double a, double b) {
    const std::int32_t n = NumberOfPoints();
    if (n <= 1 || !std::isfinite(a) || !std::isfinite(b)) return;
    const std::int64_t xc = XCenter(), yc = YCenter();
    const std::int64_t w = std::int64_t(RightEdge()) - LeftEdge();
    const std::int64_t h = std::int64_t(BottomEdge()) - TopEdge();
    // The shear factors scale a and b by the aspect ratio: w = 100, h = 50, a = 10 gives kx = 0.4,
    // so a point at y = yc - 10 moves 4 to the right.
    double kx = ((a * double(w)) * 2.0) / double(100 * h);
    double ky = ((b * double(h)) * 2.0) / double(100 * w);
    // A flat polygon has no extent to shear along that axis.
    if (!std::isfinite(kx)) kx = 0.0;
    if (!std::isfinite(ky)) ky = 0.0;
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t x = xOf(k), y = yOf(k);
        setPoint(k, toInt32(double(x) + kx * double(yc - y)), toInt32(double(y) + ky * double(xc - x)));
    }
}

void Polygon::RotateAroundCenter(double degrees) {
    RotateAround(XCenter(), YCenter(), degrees);
}

void Polygon::RotateAround(std::int32_t cx, std::int32_t cy, double degrees) {
    if (!std::isfinite(degrees)) return;
    // Converts each point to polar form around (cx, cy), adds the angle and converts back; a turn
    // of 90 degrees carries (cx + 10, cy) to about (cx, cy + 10).
    const double r0 = degrees * kDegToRad;
    const std::int32_t n = NumberOfPoints();
    for (std::int32_t k = 1; k <= n; ++k) {
        const double dx = double(std::int64_t(xOf(k)) - cx);
        const double dy = double(std::int64_t(yOf(k)) - cy);
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r == 0.0) continue;  // the centre itself stays put
        const double theta = direction(dx, dy) + r0;
        setPoint(k, toInt32(double(cx) + r * std::cos(theta)), toInt32(double(cy) + r * std::sin(theta)));
    }
}

double Polygon::AngleFromCenter(std::int32_t k) const {
    const double dx = double(xOf(k)) - double(XCenter());
    const double dy = double(yOf(k)) - double(YCenter());
    // The point's direction from the centre, in degrees within -180..180.
    return direction(dx, dy) * kRadToDeg;
}
