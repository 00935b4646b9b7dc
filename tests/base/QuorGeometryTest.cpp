/*
 * Checks the free geometry helpers against hand-worked values. TRect is given as left, top, right
 * and bottom, so the builders that take a width and height add them to the origin, while the
 * QRectF variants keep width and height as given. Integer alignment truncates a half pixel that
 * the floating version keeps. Mirroring reflects a rectangle across its bounds, line intersection
 * tells bounded from unbounded crossings, and clipping cuts back the end of a segment that leaves
 * a rectangle.
 */
#include "Base/QuorGeometry.h"

#include <gtest/gtest.h>

using namespace Quor;

TEST(GeometryTest, RectangleBuilders) {
    // 1 + 3 = 4 and 2 + 4 = 6 give the right and bottom.
    EXPECT_EQ(CreateRect(1, 2, 3, 4), TRect(1, 2, 4, 6));
    EXPECT_EQ(CreateRect(TPoint(1, 2), TSize(3, 4)), TRect(1, 2, 4, 6));
    EXPECT_EQ(CreateRectF(1, 2, 3, 4), QRectF(1, 2, 3, 4));
    // Each delta is added to its own edge: right 10 - 3 = 7, bottom 10 - 4 = 6. AdjustRect does
    // the same in place.
    EXPECT_EQ(AdjustedRect(TRect(0, 0, 10, 10), 1, 2, -3, -4), TRect(1, 2, 7, 6));
    TRect r(0, 0, 10, 10);
    AdjustRect(r, -1, -1, 1, 1);
    EXPECT_EQ(r, TRect(-1, -1, 11, 11));
    QRectF f(0, 0, 10, 10);
    // The edges move to 0.5 and 9.5, so the width is 9.
    AdjustRectF(f, 0.5f, 0.5f, -0.5f, -0.5f);
    EXPECT_EQ(f, QRectF(0.5, 0.5, 9, 9));
}

// Centering a 3-wide box in 10 gives (10 - 3) / 2 = 3.5, truncated to 3. Right and bottom
// alignment end at the box's edges, so the origin is 15 - 4 = 11 and 15 - 2 = 13. A 12-wide box
// overhangs by 1 on each side, and a 4-wide box in 11 again lands at 3.
TEST(GeometryTest, AlignedRectPlacesAndTruncates) {
    using A = TAlignment;
    using V = TVerticalAlignment;
    struct Case {
        A H;
        V Vt;
        TSize Size;
        TRect In, Expected;
    };
    const Case cases[] = {
        {A::taCenter, V::taVerticalCenter, {3, 3}, {0, 0, 10, 10}, {3, 3, 6, 6}}, // 3.5 truncates to 3
        {A::taLeftJustify, V::taAlignTop, {4, 2}, {5, 5, 15, 15}, {5, 5, 9, 7}},
        {A::taRightJustify, V::taAlignBottom, {4, 2}, {5, 5, 15, 15}, {11, 13, 15, 15}},
        {A::taCenter, V::taVerticalCenter, {12, 12}, {0, 0, 10, 10}, {-1, -1, 11, 11}}, // larger than the box
        {A::taCenter, V::taVerticalCenter, {4, 4}, {0, 0, 11, 11}, {3, 3, 7, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlignedRect(c.H, c.Vt, c.Size, c.In), c.Expected);
    // The floating version keeps the half unit.
    EXPECT_EQ(AlignedRectF(A::taCenter, V::taVerticalCenter, QSizeF(3, 3), QRectF(0, 0, 10, 10)),
              QRectF(3.5, 3.5, 3, 3));
}

// Left-to-right (true) leaves the rectangle as it is; otherwise its new left is bounds.left +
// bounds.right - r.right.
TEST(GeometryTest, VisualRectMirrorsInsideBounds) {
    const QRectF bounds(10, 0, 100, 20);
    const QRectF r(20, 5, 30, 10);
    EXPECT_EQ(VisualRectF(true, bounds, r), r);
    EXPECT_EQ(VisualRectF(false, bounds, r), QRectF(70, 5, 30, 10)); // 10 + 110 - 50
}

// Bounded means the crossing lies on both segments; unbounded means it lies only on the extended
// lines. The point is written only when the lines cross, which the -7 sentinel shows for parallel
// and zero-length lines.
TEST(GeometryTest, LineIntersection) {
    struct Case {
        TQuorLine A, B;
        TQuorLineIntersectType Type;
        TPoint Point;
    };
    using T = TQuorLineIntersectType;
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, T::BoundedIntersection, {5, 5}},
        {{0, 0, 4, 4}, {0, 10, 10, 0}, T::UnboundedIntersection, {5, 5}},  // beyond this segment
        {{0, 0, 10, 10}, {0, 10, 2, 8}, T::UnboundedIntersection, {5, 5}}, // beyond the other
        {{0, 0, 10, 0}, {0, 5, 10, 5}, T::NoIntersection, {-7, -7}},       // parallel: point untouched
        {{0, 0, 0, 0}, {0, 0, 10, 0}, T::NoIntersection, {-7, -7}},        // zero length never intersects
    };
    for (const Case& c : cases) {
        TPoint p(-7, -7);
        EXPECT_EQ(c.A.Intersect(c.B, p), c.Type);
        EXPECT_EQ(p, c.Point);
    }
    // Translate shifts both ends by the same amount.
    TQuorLine moved(1, 2, 3, 4);
    moved.Translate(10, 20);
    EXPECT_EQ(moved, TQuorLine(11, 22, 13, 24));
}

// The rectangle's right and bottom are at 10 and exclusive. An end that lies outside is moved to
// where the segment crosses the edge. With neither end inside, the result is false and the line is
// zeroed.
TEST(GeometryTest, IntersectLineClipsTheEndOutside) {
    const TRect rect(0, 0, 10, 10);
    struct Case {
        TQuorLine In;
        bool Result;
        TQuorLine Out;
    };
    const Case cases[] = {
        {{2, 2, 8, 8}, true, {2, 2, 8, 8}},     // both inside: unchanged
        {{5, 5, 20, 5}, true, {5, 5, 10, 5}},   // ends on the right edge
        {{5, 5, 5, 30}, true, {5, 5, 5, 10}},   // ends on the bottom edge
        {{-10, 5, 5, 5}, true, {0, 5, 5, 5}},   // starts on the left edge
        {{5, 5, -10, 5}, true, {5, 5, 0, 5}},   // runs leftwards out of the rectangle: its end is clipped
        {{5, 5, 5, -10}, true, {5, 5, 5, 0}},   // runs upwards
        {{-5, 5, 20, 5}, false, {0, 0, 0, 0}},  // passes through without an end inside
        {{2, 2, 10, 10}, true, {2, 2, 10, 10}}, // end on the exclusive corner lies outside; crossing is there
    };
    for (const Case& c : cases) {
        TQuorLine line = c.In;
        EXPECT_EQ(intersect_line(line, rect), c.Result);
        EXPECT_EQ(line, c.Out) << line.P1.X << "," << line.P1.Y << " " << line.P2.X << "," << line.P2.Y;
    }
}

TEST(GeometryTest, MillisecondsBetweenIsSymmetric) {
    const TDateTime a = 45000.25;
    const TDateTime b = a + 1500.0 / MSecsPerDay;
    EXPECT_EQ(MillisecondsBetween(a, b), 1500);
    EXPECT_EQ(MillisecondsBetween(b, a), 1500);
    EXPECT_EQ(DateTimeToMilliseconds(0.5), 693594 * MSecsPerDay + MSecsPerDay / 2);
}
