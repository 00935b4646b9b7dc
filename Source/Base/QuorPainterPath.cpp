/*
 * Builds a QPainterPath from device-pixel coordinates by asking the referenced painter to convert
 * and snap each point, so every point uses the painter's scale and pen as they are when it is
 * added. Rectangles are built from those same points.
 */
#include "Base/QuorPainterPath.h"

#include "Base/QuorPainter.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

TQuorPainterPath::TQuorPainterPath(const TQuorPainter& painter)
    : FPainter(painter) {}

// Adds half the pen, as DrawLine does: with a 1-pixel pen at scale 1, x = 4 becomes 4.5, which
// covers column 4.
QPointF TQuorPainterPath::ShiftedPoint(int x, int y) const {
    const qreal half = FPainter.HalfPen();
    return FPainter.SnappedPoint({x, y}) + QPointF(half, half);
}

void TQuorPainterPath::MoveTo(int x, int y) {
    FData.moveTo(ShiftedPoint(x, y));
}
void TQuorPainterPath::LineTo(int x, int y) {
    FData.lineTo(ShiftedPoint(x, y));
}

void TQuorPainterPath::ArcTo(int x, int y, int w, int h, float startAngle, float arcLength) {
    // The centre is snapped but not shifted by half the pen, unlike MoveTo and LineTo.
    const QPointF centre = FPainter.SnappedPoint({x, y});
    const QPointF radius = FPainter.FromPixelPoint({w, h}); // a length: no grid offset applies
    const QRectF bounds(centre - radius, centre + radius);
    // Qt measures angles counter-clockwise; the path interface measures them clockwise on screen.
    FData.arcTo(bounds, -startAngle, -arcLength);
}

void TQuorPainterPath::CloseSubpath() {
    FData.closeSubpath();
}
void TQuorPainterPath::Clear() {
    FData.clear();
}

void TQuorPainterPath::AddRect(const TRect& rect) {
    MoveTo(rect.Left, rect.Top);
    LineTo(rect.Right, rect.Top);
    LineTo(rect.Right, rect.Bottom);
    LineTo(rect.Left, rect.Bottom);
    LineTo(rect.Left, rect.Top);
    CloseSubpath();
}

void TQuorPainterPath::AddRoundedRect(const TRect& rect, int radiusX, int radiusY) {
    QUOR_ASSERT(radiusX <= 0 && radiusY <= 0);
    AddRect(rect);
}

} // namespace Quor
