/*
 * Checks the basic value types and their Qt conversions. It covers half-to-even rounding,
 * truncation toward zero, and rectangles whose right and bottom edges are exclusive, along with
 * their geometry operations and their QRect and QRectF conversions. It also covers packed ARGB
 * colours, and TDateTime, which counts days from 1899-12-30 with the fraction as the time of day.
 */
#include "Platform/QuorTypes.h"

#include <gtest/gtest.h>

using namespace Quor;

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. Other values go to
// the nearest integer, so -7.6 gives -8. The 1e10 + 0.5 case shows the rounding works beyond the
// 32-bit range.
TEST(RoundTest, RoundsHalfToEven) {
    struct Case {
        double Value;
        qint64 Expected;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {1e10 + 0.5, 10000000000},
                          {-7.6, -8}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.Value), c.Expected) << c.Value;
    // Trunc drops the fraction toward zero, so -2.7 gives -2 rather than -3.
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
}

TEST(RectTest, RightAndBottomAreExclusive) {
    const TRect r(10, 20, 30, 50);
    // Width is Right minus Left, 30 - 10 = 20, and Contains takes x in [10, 30), so 29 is inside
    // and 30 is outside.
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_TRUE(r.Contains(TPoint(10, 20)));
    EXPECT_TRUE(r.Contains(TPoint(29, 49)));
    EXPECT_FALSE(r.Contains(TPoint(30, 49)));
    EXPECT_FALSE(r.Contains(TPoint(29, 50)));
    // A width of zero or less counts as empty.
    EXPECT_TRUE(TRect(5, 5, 5, 10).IsEmpty());
    EXPECT_TRUE(TRect(5, 5, 4, 10).IsEmpty());
    EXPECT_FALSE(TRect(0, 0, 1, 1).IsEmpty());
}

TEST(RectTest, IntersectAndUnion) {
    struct Case {
        TRect A, B, Intersection, Union;
    };
    // Rectangles that do not overlap give the all-zero rect as their intersection. Union skips an
    // empty operand, so adding {3,3,3,3} leaves A unchanged.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}}, // touching edges do not overlap
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, {0, 0, 30, 30}},
        {{0, 0, 10, 10}, {3, 3, 3, 3}, {0, 0, 0, 0}, {0, 0, 10, 10}}, // empty operand ignored by union
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRect::Intersect(c.A, c.B), c.Intersection);
        EXPECT_EQ(TRect::Union(c.A, c.B), c.Union);
        // IntersectsWith is only compared when B is non-empty.
        if (!c.B.IsEmpty()) {
            EXPECT_EQ(c.A.IntersectsWith(c.B), !c.Intersection.IsEmpty());
        }
    }
}

TEST(RectTest, OffsetInflateAndLocation) {
    TRect r(1, 2, 3, 4);
    r.Offset(10, 20);
    EXPECT_EQ(r, TRect(11, 22, 13, 24));
    // Inflate moves each edge outward: the left edge goes from 11 to 10, and the bottom edge goes
    // from 24 to 26.
    r.Inflate(1, 2);
    EXPECT_EQ(r, TRect(10, 20, 14, 26));
    r.SetLocation(0, 0);
    // SetLocation keeps the size of 4 by 6 and moves only the top-left corner.
    EXPECT_EQ(r, TRect(0, 0, 4, 6));
    TRect reversed(10, 10, 0, 0);
    reversed.NormalizeRect();
    EXPECT_EQ(reversed, TRect(0, 0, 10, 10));
}

TEST(RectTest, QtConvertersKeepEdgesExact) {
    const TRect r(3, 4, 13, 24);
    const QRect q = ToQRect(r);
    EXPECT_EQ(q.x(), 3);
    EXPECT_EQ(q.width(), 10);
    // For QRect, right() is x + width - 1, so 3 + 10 - 1 = 12. FromQRect turns it back into the
    // exclusive 13.
    EXPECT_EQ(q.right(), 12); // Qt's right edge is inclusive
    EXPECT_EQ(FromQRect(q), r);
    // Each edge is rounded on its own, half to even: x 0.5 gives 0, right 2.5 gives 2, y 1.5 gives
    // 2, and bottom 3.5 gives 4.
    EXPECT_EQ(RoundRect(QRectF(0.5, 1.5, 2.0, 2.0)), TRect(0, 2, 2, 4)); // 2.5 -> 2, 3.5 -> 4
    EXPECT_EQ(RoundPoint(QPointF(2.5, -2.5)), TPoint(2, -2));
}

TEST(ColorTest, QtConversionKeepsAlpha) {
    // The layout is 0xAARRGGBB, so alpha is 0x80, red 0xFF, green 0x20 and blue 0x40.
    const TAlphaColor c = 0x80FF2040;
    EXPECT_EQ(ToQColor(c).alpha(), 0x80);
    EXPECT_EQ(FromQColor(ToQColor(c)), c);
    EXPECT_EQ(MakeAlphaColor(0x12, 0x34, 0x56, 0x78), 0x12345678u);
    EXPECT_EQ(AlphaOf(c), 0x80);
    EXPECT_EQ(RedOf(c), 0xFF);
    EXPECT_EQ(GreenOf(c), 0x20);
    EXPECT_EQ(BlueOf(c), 0x40);
}

TEST(DateTimeTest, ConvertsToAndFromQt) {
    struct Case {
        QDateTime Qt;
        TDateTime Value;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25}, // days count back, the time forward
        {QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 45351.75},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DateTimeFromQt(c.Qt), c.Value) << c.Qt.toString().toStdString();
        EXPECT_EQ(DateTimeToQt(c.Value), c.Qt) << c.Value;
    }
    const TTimeStamp stamp = DateTimeToTimeStamp(2.5);
    EXPECT_EQ(stamp.Date, 693596); // 1900-01-01 counted from 0001-01-01 as day 1
    // The time part is milliseconds since midnight, so 0.5 day is half of MSecsPerDay.
    EXPECT_EQ(stamp.Time, MSecsPerDay / 2);
}
