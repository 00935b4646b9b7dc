#include "Platform/QuorTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quor {

namespace {
// A double outside the 64-bit range (or NaN) has no integer: converting it is undefined behaviour, so it
// saturates at the nearest end (NaN gives 0).
qint64 SaturatedInteger(double value) {
    constexpr double Limit = 9223372036854775808.0; // 2^63, exactly representable
    if (std::isnan(value))
        return 0;
    if (value >= Limit)
        return std::numeric_limits<qint64>::max();
    if (value < -Limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}
} // namespace

qint64 Round(double value) {
    // nearbyint rounds in the current mode, which is to-nearest-even unless a program changes it; the suite
    // never does.
    return SaturatedInteger(std::nearbyint(value));
}

qint64 Trunc(double value) {
    return SaturatedInteger(std::trunc(value));
}

void TRect::Offset(int dx, int dy) {
    Left += dx;
    Right += dx;
    Top += dy;
    Bottom += dy;
}

void TRect::Inflate(int dx, int dy) {
    Inflate(dx, dy, dx, dy);
}

void TRect::Inflate(int dLeft, int dTop, int dRight, int dBottom) {
    Left -= dLeft;
    Top -= dTop;
    Right += dRight;
    Bottom += dBottom;
}

void TRect::SetLocation(int x, int y) {
    Offset(x - Left, y - Top);
}

void TRect::NormalizeRect() {
    if (Left > Right)
        std::swap(Left, Right);
    if (Top > Bottom)
        std::swap(Top, Bottom);
}

TRect TRect::Intersect(const TRect& a, const TRect& b) {
    TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom));
    if (r.IsEmpty())
        return {};
    return r;
}

TRect TRect::Union(const TRect& a, const TRect& b) {
    if (b.IsEmpty())
        return a;
    if (a.IsEmpty())
        return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TRect RoundRect(const QRectF& r) {
    return {int(Round(r.left())), int(Round(r.top())), int(Round(r.right())), int(Round(r.bottom()))};
}

TPoint RoundPoint(const QPointF& p) {
    return {int(Round(p.x())), int(Round(p.y()))};
}

namespace {
// Days from 0001-01-01 (day 1 of the time stamp) to the date-time epoch 1899-12-30.
constexpr qint64 DateDelta = 693594;
const QDate DateTimeEpoch(1899, 12, 30);

// Splits a date-time into whole days from the epoch and milliseconds into that day.
void SplitDateTime(TDateTime value, qint64& days, qint64& msecs) {
    qint64 total = Round(std::abs(value) * MSecsPerDay);
    days = total / MSecsPerDay;
    msecs = total % MSecsPerDay;
    if (value < 0)
        days = -days;
}
} // namespace

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
    qint64 days = 0;
    qint64 msecs = 0;
    SplitDateTime(value, days, msecs);
    return {msecs, days + DateDelta};
}

TDateTime DateTimeFromQt(const QDateTime& value) {
    const qint64 days = DateTimeEpoch.daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / MSecsPerDay;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime DateTimeToQt(TDateTime value) {
    qint64 days = 0;
    qint64 msecs = 0;
    SplitDateTime(value, days, msecs);
    return QDateTime(DateTimeEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QDateTime DateTimeFieldsToQt(TDateTime value) {
    qint64 days = 0;
    qint64 msecs = 0;
    SplitDateTime(value, days, msecs);
    return QDateTime(DateTimeEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

} // namespace Quor
