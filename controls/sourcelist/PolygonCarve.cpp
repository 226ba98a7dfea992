// Polygon: offsetting the outline by a distance, and the segment geometry it uses.
#include "controls/sourcelist/Polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kHalfPi = 1.5707963267948966;

struct Segments {
    double ax, ay, bx, by, cx, cy, dx, dy;
};

Segments readSegments(const Polygon::LineTable& line) {
    return {line.at(1, 1), line.at(1, 2), line.at(1, 3), line.at(1, 4),
            line.at(2, 1), line.at(2, 2), line.at(2, 3), line.at(2, 4)};
}

double denominator(const Segments& s) {
    return (s.bx - s.ax) * (s.dy - s.cy) - (s.by - s.ay) * (s.dx - s.cx);
}

// Position of the meeting point along the first segment: 0 at its start, 1 at its end.
double alongFirst(const Segments& s) {
    return ((s.ay - s.cy) * (s.dx - s.cx) - (s.ax - s.cx) * (s.dy - s.cy)) / denominator(s);
}

} // namespace

void Polygon::ShiftLine(std::int32_t row, std::int32_t distance) {
    const double sx = Line.at(row, 1), sy = Line.at(row, 2), ex = Line.at(row, 3), ey = Line.at(row, 4);
    const double dx = ex - sx, dy = ey - sy;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A segment of no length has no direction to shift it across; it stays where it is.
    if (!(length > 0.0) || !std::isfinite(length)) return;
    const double angle = std::acos(std::clamp(dx / length, -1.0, 1.0)) - kHalfPi;
    double mx = std::cos(angle) * double(distance);
    const double my = std::sin(angle) * double(distance);
    if (dy < 0) mx = -mx;
    Line.at(row, 1) += mx;
    Line.at(row, 3) += mx;
    Line.at(row, 2) += my;
    Line.at(row, 4) += my;
}

bool Polygon::LinesIntersect() const {
    const Segments s = readSegments(Line);
    const double den = denominator(s);
    const double u = alongFirst(s);
    const double v = ((s.ay - s.cy) * (s.bx - s.ax) - (s.ax - s.cx) * (s.by - s.ay)) / den;
    // Parallel segments give a zero den; the comparisons with the resulting NaN all fail.
    return 0 < u && u < 1 && 0 < v && v < 1;
}

void Polygon::GetIntersection() {
    const Segments s = readSegments(Line);
    const double u = alongFirst(s);
    Line.at(0, 1) = s.ax + (u * s.bx - u * s.ax);
    Line.at(0, 2) = s.ay + (u * s.by - u * s.ay);
}

void Polygon::Carve(std::int32_t distance) {
    const std::int32_t n = NumberOfPoints();
    std::vector<std::int32_t> outline;
    auto append = [&](std::int64_t row, std::int64_t column) {
        outline.push_back(toInt32(Line.at(row, column)));
        outline.push_back(toInt32(Line.at(row, column + 1)));
    };
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t j = NextPointAfter(i), k = NextPointAfter(j);
        const double row1[] = {double(xOf(i)), double(yOf(i)), double(xOf(j)), double(yOf(j))};
        const double row2[] = {double(xOf(j)), double(yOf(j)), double(xOf(k)), double(yOf(k))};
        for (int c = 0; c < 4; ++c) {
            Line.at(1, c + 1) = row1[c];
            Line.at(2, c + 1) = row2[c];
        }
        ShiftLine(1, distance);
        ShiftLine(2, distance);
        GetIntersection();
        if (LinesIntersect()) {
            append(0, 1);
        } else {
            append(1, 3);
            append(2, 1);
        }
    }
    append(2, 3);
    Points.ResizeTo(std::int64_t(outline.size()));
    for (std::size_t i = 0; i < outline.size(); ++i) Points.at(std::int64_t(i) + 1) = outline[i];
}
