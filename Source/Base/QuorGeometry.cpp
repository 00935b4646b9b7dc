/*
 * Rectangle helpers for integer TRect and floating QRectF (adjusting, creating, aligning a size in
 * a rectangle, mirroring for right-to-left layout), segment intersection and the clipping of a
 * segment to a rectangle, two painter helpers, and millisecond arithmetic on TDateTime.
 * intersect_line clips by running TQuorLine::Intersect against each of the rectangle's four edges
 * in turn.
 */
#include "Base/QuorGeometry.h"

#include "Base/QuorPainter.h"

#include <array>

namespace Quor {

void AdjustRect(TRect& r, int dLeft, int dTop, int dRight, int dBottom) {
    r.Left += dLeft;
    r.Top += dTop;
    r.Right += dRight;
    r.Bottom += dBottom;
}

void AdjustRectF(QRectF& r, float dLeft, float dTop, float dRight, float dBottom) {
    r.adjust(dLeft, dTop, dRight, dBottom);
}

TRect AdjustedRect(const TRect& r, int dLeft, int dTop, int dRight, int dBottom) {
    TRect result = r;
    AdjustRect(result, dLeft, dTop, dRight, dBottom);
    return result;
}

QRectF AdjustedRectF(const QRectF& r, float dLeft, float dTop, float dRight, float dBottom) {
    return r.adjusted(dLeft, dTop, dRight, dBottom);
}

// Width and height become Right and Bottom. Example: (10, 20, 30, 40) gives {10, 20, 40, 60}.
TRect CreateRect(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}
TRect CreateRect(TPoint point, TSize size) {
    return CreateRect(point.X, point.Y, size.cx, size.cy);
}
QRectF CreateRectF(float x, float y, float w, float h) {
    return QRectF(x, y, w, h);
}
QRectF CreateRectF(QPointF point, QSizeF size) {
    return QRectF(point, size);
}

// Centring truncates the half-difference. Example: a width of 11 and size.cx of 4 give 5.5 - 2 =
// 3.5, so x = Left + 3. A size larger than the rectangle puts x before Left. Any other alignment
// keeps Left and Top.
TRect AlignedRect(TAlignment alignment, TVerticalAlignment verticalAlignment, TSize size, const TRect& r) {
    int x = r.Left;
    if (alignment == TAlignment::taRightJustify)
        x = r.Left + r.Width() - size.cx;
    else if (alignment == TAlignment::taCenter)
        x = r.Left + int(Trunc(r.Width() / 2.0 - size.cx / 2.0));
    int y = r.Top;
    if (verticalAlignment == TVerticalAlignment::taAlignBottom)
        y = r.Top + r.Height() - size.cy;
    else if (verticalAlignment == TVerticalAlignment::taVerticalCenter)
        y = r.Top + int(Trunc(r.Height() / 2.0 - size.cy / 2.0));
    return CreateRect(x, y, size.cx, size.cy);
}

QRectF AlignedRectF(TAlignment alignment, TVerticalAlignment verticalAlignment, QSizeF size,
                    const QRectF& r) {
    float x = float(r.left());
    if (alignment == TAlignment::taRightJustify)
        x = float(r.left() + r.width() - size.width());
    else if (alignment == TAlignment::taCenter)
        x = float(r.left() + r.width() / 2 - size.width() / 2);
    float y = float(r.top());
    if (verticalAlignment == TVerticalAlignment::taAlignBottom)
        y = float(r.top() + r.height() - size.height());
    else if (verticalAlignment == TVerticalAlignment::taVerticalCenter)
        y = float(r.top() + r.height() / 2 - size.height() / 2);
    return QRectF(x, y, size.width(), size.height());
}

// Mirrors horizontally inside bounds. Example: bounds 0 to 100 and r from 10 to 30 give a
// rectangle from 70 to 90.
QRectF VisualRectF(bool leftToRight, const QRectF& bounds, const QRectF& r) {
    if (leftToRight)
        return r;
    return QRectF(bounds.left() + bounds.right() - r.right(), r.top(), r.width(), r.height());
}

TQuorLineIntersectType TQuorLine::Intersect(const TQuorLine& line, TPoint& point) const {
    const TPoint a = P2 - P1;
    const TPoint b = line.P1 - line.P2;
    const TPoint c = P1 - line.P1;
    // d is zero for parallel or collinear segments and for a segment of zero length, which all
    // count as no intersection.
    const double d = double(a.Y) * b.X - double(a.X) * b.Y;
    if (d == 0)
        return TQuorLineIntersectType::NoIntersection;
    const double na = (double(b.Y) * c.X - double(b.X) * c.Y) / d;
    // The point is set before the bounds test, so it also holds the crossing of the extended lines
    // when the result is unbounded. Bounded means na and nb both lie in 0 to 1, the ends included.
    point = P1 + TPoint(int(Round(a.X * na)), int(Round(a.Y * na)));
    if (na < 0 || na > 1)
        return TQuorLineIntersectType::UnboundedIntersection;
    const double nb = (double(a.X) * c.Y - double(a.Y) * c.X) / d;
    return (nb >= 0 && nb <= 1) ? TQuorLineIntersectType::BoundedIntersection
                                : TQuorLineIntersectType::UnboundedIntersection;
}

void TQuorLine::Translate(int dx, int dy) {
    P1.Offset(dx, dy);
    P2.Offset(dx, dy);
}

// Both ends inside leave the line as it is. Both ends outside reset the line and give false, even
// when the segment passes through the rectangle.
bool intersect_line(TQuorLine& line, const TRect& rect) {
    const bool in1 = rect.Contains(line.P1);
    const bool in2 = rect.Contains(line.P2);
    if (in1 && in2)
        return true;
    if (!in1 && !in2) {
        line = TQuorLine();
        return false;
    }
    const int l = rect.Left, t = rect.Top, w = rect.Width(), h = rect.Height();
    const std::array<TQuorLine, 4> edges = {{
        TQuorLine(l, t, l, t + h),
        TQuorLine(l, t, l + w, t),
        TQuorLine(l + w, t, l + w, t + h),
        TQuorLine(l, t + h, l + w, t + h),
    }};
    // The crossing replaces the end that lies outside, whichever way the segment runs.
    TPoint& outside = in1 ? line.P2 : line.P1;
    // The first edge with a bounded crossing wins.
    for (const TQuorLine& edge : edges) {
        TPoint p;
        if (edge.Intersect(line, p) == TQuorLineIntersectType::BoundedIntersection) {
            outside = p;
            break;
        }
    }
    return true;
}

void draw_line(TQuorPainter& painter, const TQuorLine& line) {
    painter.DrawLine(line);
}

void draw_select_frame(TQuorPainter& painter, TAlphaColor color, const TRect& rect) {
    // The dotted style and the thickness stay set on the painter after the call.
    painter.SetPenDash(TStrokeDash::Dot);
    painter.SetPenThickness(1);
    painter.DrawRect(rect, color);
}

qint64 DateTimeToMilliseconds(TDateTime dt) {
    const TTimeStamp stamp = DateTimeToTimeStamp(dt);
    // Days since the timestamp's origin times MSecsPerDay, plus the milliseconds into that day.
    return stamp.Date * MSecsPerDay + stamp.Time;
}

qint64 MillisecondsBetween(TDateTime a, TDateTime b) {
    const qint64 ma = DateTimeToMilliseconds(a);
    const qint64 mb = DateTimeToMilliseconds(b);
    // An absolute difference, so the order of the arguments does not matter.
    return ma > mb ? ma - mb : mb - ma;
}

} // namespace Quor
