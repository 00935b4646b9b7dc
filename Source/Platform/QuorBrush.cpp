/*
 * Turns the platform's brush description into Qt painting objects for one target rectangle. Solid
 * colours map directly, while gradients and bitmaps are placed relative to the rectangle. A stroke
 * becomes a pen that paints with the same brush and adds a dash pattern.
 */
#include "Platform/QuorBrush.h"

#include <QLinearGradient>

namespace Quor {

namespace {
QBrush GradientBrush(const TGradient& gradient, const QRectF& target) {
    // Maps a relative point into the target. For a target at (10, 20) sized 100 × 50, the default
    // stop (0, 1) lands at (10, 70).
    const auto at = [&](QPointF relative) {
        return QPointF(target.left() + relative.x() * target.width(),
                       target.top() + relative.y() * target.height());
    };
    QLinearGradient linear(at(gradient.StartPosition), at(gradient.StopPosition));
    for (const TGradientPoint& point : gradient.Points)
        linear.setColorAt(point.Offset, ToQColor(point.Color));
    return QBrush(linear);
}

QBrush BitmapBrush(const QImage& bitmap, TWrapMode mode, const QRectF& target) {
    // A null image gives no brush, which also keeps the stretch below from dividing by a zero
    // size.
    if (bitmap.isNull())
        return Qt::NoBrush;
    QBrush brush(bitmap);
    // Tiles start at the target's top-left corner. Only TileStretch also scales one copy to fill
    // the target; the other modes keep the image's own size.
    QTransform transform = QTransform::fromTranslate(target.left(), target.top());
    if (mode == TWrapMode::TileStretch)
        transform.scale(target.width() / bitmap.width(), target.height() / bitmap.height());
    brush.setTransform(transform);
    return brush;
}

// Dash patterns in units of the pen width. The platform's dot is one on, one off (Qt's DotLine is not).
QList<qreal> DashPattern(TStrokeDash dash, const QList<qreal>& custom) {
    switch (dash) {
    case TStrokeDash::Dash:
        return {3, 1};
    case TStrokeDash::Dot:
        return {1, 1};
    case TStrokeDash::DashDot:
        return {3, 1, 1, 1};
    case TStrokeDash::DashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case TStrokeDash::Custom:
        return custom;
    case TStrokeDash::Solid:
        break;
    }
    return {};
}
} // namespace

QBrush TBrush::ToQBrush(const QRectF& target) const {
    switch (FKind) {
    case TBrushKind::None:
        return Qt::NoBrush;
    case TBrushKind::Solid:
        return QBrush(ToQColor(FColor));
    case TBrushKind::Gradient:
        return GradientBrush(FGradient, target);
    case TBrushKind::Bitmap:
        return BitmapBrush(FBitmap, FWrapMode, target);
    }
    return Qt::NoBrush;
}

QPen TStrokeBrush::ToQPen(const QRectF& target) const {
    // Qt draws a width-0 pen as a one-pixel cosmetic line, so zero or negative thickness gives no
    // pen at all.
    if (Kind() == TBrushKind::None || FThickness <= 0)
        return Qt::NoPen;
    QPen pen(ToQBrush(target), FThickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const QList<qreal> pattern = DashPattern(FDash, FCustomDash);
    // Qt measures dash patterns in pen widths, so the pattern scales with the thickness. An empty
    // pattern, as for Solid, leaves the solid line.
    if (!pattern.isEmpty())
        pen.setDashPattern(pattern);
    return pen;
}

} // namespace Quor
