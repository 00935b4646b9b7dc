#pragma once
// Vector paths built in device pixels: every point is converted to logical units, snapped to the device grid
// and moved by half the canvas's current stroke thickness, so a stroked path lands on whole pixels.

#include "Platform/QuorTypes.h"

#include <QPainterPath>

namespace Quor {

class TQuorPainter;

class TQuorPainterPath {
public:
    // The painter (not owned) must outlive the path; its scale and pen are read at each call.
    explicit TQuorPainterPath(const TQuorPainter& painter);

    void MoveTo(int x, int y);
    void MoveTo(TPoint point) { MoveTo(point.X, point.Y); }
    void LineTo(int x, int y);
    void LineTo(TPoint point) { LineTo(point.X, point.Y); }
    // An elliptic arc around centre (x, y) with radii (w, h); angles in degrees, clockwise on screen.
    void ArcTo(int x, int y, int w, int h, float startAngle, float arcLength);
    void CloseSubpath();
    void Clear();
    void AddRect(const TRect& rect);
    // Radii of 0 or less give AddRect; rounded corners are not supported (assertion failure).
    void AddRoundedRect(const TRect& rect, int radiusX, int radiusY);

    const QPainterPath& Data() const { return FData; }

private:
    QPointF ShiftedPoint(int x, int y) const;

    QPainterPath FData;
    const TQuorPainter& FPainter;
};

} // namespace Quor
