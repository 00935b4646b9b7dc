#pragma once
// Value types with the semantics of the framework the suite was designed against: integer rectangles whose
// right and bottom edges are exclusive, banker's rounding, 32-bit ARGB colours and day-based time stamps.
// Qt types appear only in the explicit converters at the end.

#include <QtGlobal>

#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cstdint>

namespace Quor {

// Rounds half to even, like the platform's Round. qRound and std::round round half away from zero and
// must not be used in geometry or value code.
qint64 Round(double value);
// Rounds toward zero.
qint64 Trunc(double value);

struct TPoint {
    int X = 0;
    int Y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(int x, int y)
        : X(x)
        , Y(y) {}

    void Offset(int dx, int dy) {
        X += dx;
        Y += dy;
    }
    bool IsZero() const { return X == 0 && Y == 0; }

    friend constexpr TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr bool operator==(TPoint a, TPoint b) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;

    constexpr TSize() = default;
    constexpr TSize(int width, int height)
        : cx(width)
        , cy(height) {}

    int Width() const { return cx; }
    int Height() const { return cy; }
    bool IsZero() const { return cx == 0 && cy == 0; }

    friend constexpr bool operator==(TSize a, TSize b) = default;
};

// Integer rectangle: Left/Top inclusive, Right/Bottom exclusive; Width = Right - Left.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int left, int top, int right, int bottom)
        : Left(left)
        , Top(top)
        , Right(right)
        , Bottom(bottom) {}
    constexpr TRect(TPoint topLeft, TPoint bottomRight)
        : Left(topLeft.X)
        , Top(topLeft.Y)
        , Right(bottomRight.X)
        , Bottom(bottomRight.Y) {}
    constexpr TRect(TPoint topLeft, int width, int height)
        : Left(topLeft.X)
        , Top(topLeft.Y)
        , Right(topLeft.X + width)
        , Bottom(topLeft.Y + height) {}

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    void SetWidth(int width) { Right = Left + width; }
    void SetHeight(int height) { Bottom = Top + height; }
    TSize Size() const { return {Width(), Height()}; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    TPoint CenterPoint() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    // True when every pixel of `r` lies in this rectangle; an empty `r` is contained when its corner is.
    bool Contains(const TRect& r) const {
        return r.Left >= Left && r.Top >= Top && r.Right <= Right && r.Bottom <= Bottom;
    }
    bool IntersectsWith(const TRect& r) const {
        return Left < r.Right && Right > r.Left && Top < r.Bottom && Bottom > r.Top;
    }

    void Offset(int dx, int dy);
    void Offset(TPoint d) { Offset(d.X, d.Y); }
    void Inflate(int dx, int dy);
    void Inflate(int dLeft, int dTop, int dRight, int dBottom);
    void SetLocation(int x, int y);
    void NormalizeRect();

    // Overlap of two rectangles; disjoint or empty input gives (0, 0, 0, 0).
    static TRect Intersect(const TRect& a, const TRect& b);
    // Smallest rectangle holding both; an empty operand is ignored.
    static TRect Union(const TRect& a, const TRect& b);
    static TRect Empty() { return {}; }

    friend constexpr bool operator==(const TRect& a, const TRect& b) = default;
};

// Colours are $AARRGGBB.
using TAlphaColor = quint32;

namespace TAlphaColors {
inline constexpr TAlphaColor Null = 0x00000000;
inline constexpr TAlphaColor Black = 0xFF000000;
inline constexpr TAlphaColor White = 0xFFFFFFFF;
inline constexpr TAlphaColor Red = 0xFFFF0000;
inline constexpr TAlphaColor Lime = 0xFF00FF00;
inline constexpr TAlphaColor Blue = 0xFF0000FF;
inline constexpr TAlphaColor Gray = 0xFF808080;
inline constexpr TAlphaColor Silver = 0xFFC0C0C0;
inline constexpr TAlphaColor Whitesmoke = 0xFFF5F5F5;
} // namespace TAlphaColors

constexpr quint8 AlphaOf(TAlphaColor c) {
    return quint8(c >> 24);
}
constexpr quint8 RedOf(TAlphaColor c) {
    return quint8(c >> 16);
}
constexpr quint8 GreenOf(TAlphaColor c) {
    return quint8(c >> 8);
}
constexpr quint8 BlueOf(TAlphaColor c) {
    return quint8(c);
}
constexpr TAlphaColor MakeAlphaColor(quint8 a, quint8 r, quint8 g, quint8 b) {
    return (TAlphaColor(a) << 24) | (TAlphaColor(r) << 16) | (TAlphaColor(g) << 8) | TAlphaColor(b);
}

// Date-time as days since 1899-12-30; the fraction is the time of day. No time zone. Before the epoch the
// integral part counts days backwards while the fraction still counts the time forwards (-1.25 is
// 1899-12-29 06:00).
using TDateTime = double;
inline constexpr qint64 MSecsPerDay = 86400000;
// Milliseconds since midnight and days since 0001-01-01 (day 1), the platform's time stamp.
struct TTimeStamp {
    qint64 Time = 0;
    qint64 Date = 0;
};
TTimeStamp DateTimeToTimeStamp(TDateTime value);
TDateTime DateTimeFromQt(const QDateTime& value);
QDateTime DateTimeToQt(TDateTime value);
// The same date and time fields as a UTC date-time: for formatting many values, where a local date-time
// would consult the time zone for each one.
QDateTime DateTimeFieldsToQt(TDateTime value);

// Text and alignment enumerations of the drawing interface. Their order is the design's; never cast them to
// Qt enumerations.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum class TTextAlign { Center, Leading, Trailing };
enum class TTextTrimming { None, Character, Word };
enum class TFillTextFlag { RightToLeft = 1 };
using TFillTextFlags = unsigned; // set of TFillTextFlag bits

// Explicit converters to and from Qt. QRect stores an inclusive right edge; these keep the edges exact.
inline QPoint ToQPoint(TPoint p) {
    return {p.X, p.Y};
}
inline TPoint FromQPoint(QPoint p) {
    return {p.x(), p.y()};
}
inline QSize ToQSize(TSize s) {
    return {s.cx, s.cy};
}
inline TSize FromQSize(QSize s) {
    return {s.width(), s.height()};
}
inline QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}
inline TRect FromQRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
inline QRectF ToQRectF(const TRect& r) {
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}
// Rounds every edge half to even (QRectF::toRect rounds half away from zero).
TRect RoundRect(const QRectF& r);
TPoint RoundPoint(const QPointF& p);
inline QColor ToQColor(TAlphaColor c) {
    return QColor::fromRgba(c);
} // QColor(QRgb) would drop alpha
inline TAlphaColor FromQColor(const QColor& c) {
    return c.rgba();
}

} // namespace Quor
