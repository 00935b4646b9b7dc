#pragma once
// Rectangle builders, alignment of a size in a rectangle, right-to-left mirroring, line segments with
// intersection and clipping, and a millisecond clock difference.

#include "Platform/QuorTypes.h"

namespace Quor {

class TQuorPainter;

void AdjustRect(TRect& r, int dLeft, int dTop, int dRight, int dBottom);
void AdjustRectF(QRectF& r, float dLeft, float dTop, float dRight, float dBottom);
TRect AdjustedRect(const TRect& r, int dLeft, int dTop, int dRight, int dBottom);
QRectF AdjustedRectF(const QRectF& r, float dLeft, float dTop, float dRight, float dBottom);
TRect CreateRect(int x, int y, int w, int h);
TRect CreateRect(TPoint point, TSize size);
QRectF CreateRectF(float x, float y, float w, float h);
QRectF CreateRectF(QPointF point, QSizeF size);
// A rectangle of `size` placed in `r`; centring truncates.
TRect AlignedRect(TAlignment alignment, TVerticalAlignment verticalAlignment, TSize size, const TRect& r);
QRectF AlignedRectF(TAlignment alignment, TVerticalAlignment verticalAlignment, QSizeF size, const QRectF& r);
// `r` itself left to right; otherwise `r` mirrored horizontally inside `bounds`.
QRectF VisualRectF(bool leftToRight, const QRectF& bounds, const QRectF& r);

enum class TQuorLineIntersectType { NoIntersection, BoundedIntersection, UnboundedIntersection };

struct TQuorLine {
    TPoint P1;
    TPoint P2;

    TQuorLine() = default;
    TQuorLine(int x1, int y1, int x2, int y2)
        : P1(x1, y1)
        , P2(x2, y2) {}
    TQuorLine(TPoint p1, TPoint p2)
        : P1(p1)
        , P2(p2) {}

    // Where the two lines cross. `point` is left alone when they are parallel.
    TQuorLineIntersectType Intersect(const TQuorLine& line, TPoint& point) const;
    void Translate(int dx, int dy);

    friend bool operator==(const TQuorLine&, const TQuorLine&) = default;
};

// Clips the segment to the rectangle when at least one end lies in it (right and bottom edges exclusive):
// the end outside moves to where the segment crosses the rectangle's border.
// A segment with neither end inside becomes (0, 0)-(0, 0) and the result is false.
bool intersect_line(TQuorLine& line, const TRect& rect);
void draw_line(TQuorPainter& painter, const TQuorLine& line);
// A one-pixel dotted frame.
void draw_select_frame(TQuorPainter& painter, TAlphaColor color, const TRect& rect);

// Milliseconds since 0001-01-01 of the date-time's time stamp.
qint64 DateTimeToMilliseconds(TDateTime dt);
// The later value's milliseconds minus the earlier's; never negative.
qint64 MillisecondsBetween(TDateTime a, TDateTime b);

} // namespace Quor
