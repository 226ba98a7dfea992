#pragma once
// A closed ring of integer points that can be built, measured, traversed, transformed, offset,
// merged and hit-tested. The action list draws and hit-tests its disclosure triangles with it.
//
// Points holds the coordinates: element 0 is no coordinate, point k (1-based) keeps its x in
// element 2k-1 and its y in element 2k; the ring closes from the last point back to point 1.
// Point numbers outside the ring either wrap or are refused as each operation says; any access
// that still falls outside Points raises OutOfBoundsException.
//
// Arithmetic on coordinates is done wide, so no sum or product overflows. A result that must
// become a coordinate again goes through toInt32(): rounded to the nearest integer (halves away
// from zero) and clamped to the Int32 range.
#include "controls/sourcelist/Int32Array.h"

#include <array>
#include <cstdint>

class Polygon {
public:
    // Scratch storage of the segment operations (Carve, ShiftLine, GetIntersection,
    // LinesIntersect): row 0 the meeting point, rows 1 and 2 two segments as x1, y1, x2, y2 in
    // columns 1 to 4. Column 0 is never used.
    class LineTable {
    public:
        double at(std::int64_t row, std::int64_t column) const;
        double& at(std::int64_t row, std::int64_t column);

    private:
        std::array<std::array<double, 5>, 3> v_{};
    };

    Int32Array Points{0};
    LineTable Line;

    Polygon() = default;
    virtual ~Polygon() = default;
    Polygon(const Polygon&) = default;
    Polygon& operator=(const Polygon&) = default;

    // The class's one conversion of a Double to a coordinate or point number.
    static std::int32_t toInt32(double v);

    // --- Points, bounds and hit test ---
    virtual std::int32_t NumberOfPoints() const;
    virtual std::int32_t RightEdge() const;
    virtual std::int32_t LeftEdge() const;
    virtual std::int32_t BottomEdge() const;
    virtual std::int32_t TopEdge() const;
    virtual std::int32_t XCenter() const;
    virtual std::int32_t YCenter() const;
    virtual void AddPoint(std::int32_t x, std::int32_t y);
    virtual void InsertPoint(std::int32_t k, std::int32_t x, std::int32_t y);
    virtual void RemovePoint(std::int32_t k);
    virtual void SwapPoints(std::int32_t a, std::int32_t b);
    // A new polygon with the same points; it shares nothing with this one.
    virtual Polygon Copy() const;
    virtual std::int32_t NextPointAfter(std::int32_t k) const;
    virtual std::int32_t PointBefore(std::int32_t k) const;
    virtual std::int32_t StepPointsAway(std::int32_t k, std::int32_t steps) const;
    virtual std::int32_t ClosestPointTo(std::int32_t x, std::int32_t y) const;
    virtual double DistanceToPoint(std::int32_t k, std::int32_t x, std::int32_t y) const;
    // Even-odd rule, half-open in y: left and top edges are inside, right and bottom ones outside.
    virtual bool IsWithin(std::int32_t x, std::int32_t y) const;

    // --- Slopes, reordering and transforms ---
    // Slopes are dy/dx; a vertical edge gives dy * 100000.
    virtual double Ascent(std::int32_t k) const;
    virtual double HypoAscent(std::int32_t k) const;
    virtual void IterateBackward();
    virtual void IterateForward();
    virtual void FlipRange(std::int32_t start, std::int32_t span);
    virtual void MoveBy(std::int32_t dx, std::int32_t dy);
    virtual void FlipHorizontal();
    virtual void FlipVertical();
    // Percentages, 100 meaning the whole; an argument that is not finite changes nothing.
    virtual void Scale(double px, double py);
    virtual void Skew(double a, double b);
    // Degrees, positive turning clockwise on the screen; an angle that is not finite changes nothing.
    virtual void RotateAroundCenter(double degrees);
    virtual void RotateAround(std::int32_t cx, std::int32_t cy, double degrees);
    virtual double AngleFromCenter(std::int32_t k) const;

    // --- Offsetting and line intersection ---
    virtual void Carve(std::int32_t distance);
    virtual void ShiftLine(std::int32_t row, std::int32_t distance);
    virtual void GetIntersection();
    virtual bool LinesIntersect() const;

    // --- Merging, ranges, orientation and area ---
    virtual bool MergeWith(const Polygon& other);
    virtual Polygon ReturnJointEdgeWith(const Polygon& other) const;
    virtual void ClearArtefacts();
    virtual void RemoveRange(std::int32_t start, std::int32_t count);
    virtual void InsertRange(std::int32_t start, std::int32_t count, std::int32_t x, std::int32_t y);
    virtual void InsertPolygon(const Polygon* other, std::int32_t start, bool reversed);
    virtual bool Clockwise() const;
    // Signed: positive when the points run clockwise on the screen.
    virtual double Area() const;

protected:
    virtual void IteratePoints(std::int32_t steps);
    virtual void CommentAndVersion() {}

    std::int32_t xOf(std::int64_t k) const { return Points.at(2 * k - 1); }
    std::int32_t yOf(std::int64_t k) const { return Points.at(2 * k); }
    void setPoint(std::int64_t k, std::int32_t x, std::int32_t y);
    bool samePoint(std::int64_t k, const Polygon& other, std::int64_t ko) const;

private:
    struct SharedRun {
        std::int32_t f = 0;  // first point of the run in this polygon
        std::int32_t l = 0;  // the run's last point, numbered in the other polygon
        std::int32_t j = 0;  // points in the run; 0 when there is none
    };
    SharedRun findSharedRun(const Polygon& other) const;
    void rotateLastToFront();
    void removeRepeatedPoints();
    void removeSpikes(std::int32_t n);
};
