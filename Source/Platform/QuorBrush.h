#pragma once
// Fill and stroke brushes as the drawing interface describes them: a kind (none, solid, linear gradient,
// bitmap), a colour, and for strokes a thickness and a dash. Converted to QBrush/QPen when drawing.

#include "Platform/QuorTypes.h"

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPen>

namespace Quor {

enum class TBrushKind { None, Solid, Gradient, Bitmap };
enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };
enum class TWrapMode { Tile, TileOriginal, TileStretch };

struct TGradientPoint {
    TAlphaColor Color = TAlphaColors::Black;
    float Offset = 0; // 0..1
    friend bool operator==(const TGradientPoint&, const TGradientPoint&) = default;
};

// A linear gradient from StartPosition to StopPosition, both relative to the filled rectangle (0..1).
struct TGradient {
    QPointF StartPosition{0, 0};
    QPointF StopPosition{0, 1};
    QList<TGradientPoint> Points;
    friend bool operator==(const TGradient&, const TGradient&) = default;
};

class TBrush {
public:
    TBrush() = default;
    TBrush(TBrushKind kind, TAlphaColor color)
        : FKind(kind)
        , FColor(color) {}

    TBrushKind Kind() const { return FKind; }
    void SetKind(TBrushKind kind) { FKind = kind; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor color) { FColor = color; }
    const TGradient& Gradient() const { return FGradient; }
    void SetGradient(const TGradient& gradient) { FGradient = gradient; }
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& bitmap) { FBitmap = bitmap; }
    TWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TWrapMode mode) { FWrapMode = mode; }

    // The Qt brush that paints this brush over `target` (logical units; gradients and stretched bitmaps are
    // relative to it).
    QBrush ToQBrush(const QRectF& target) const;

    friend bool operator==(const TBrush& a, const TBrush& b) {
        return a.FKind == b.FKind && a.FColor == b.FColor && a.FGradient == b.FGradient &&
               a.FWrapMode == b.FWrapMode && a.FBitmap.cacheKey() == b.FBitmap.cacheKey();
    }

private:
    TBrushKind FKind = TBrushKind::Solid;
    TAlphaColor FColor = TAlphaColors::Black;
    TGradient FGradient;
    QImage FBitmap;
    TWrapMode FWrapMode = TWrapMode::Tile;
};

class TStrokeBrush : public TBrush {
public:
    TStrokeBrush() = default;
    TStrokeBrush(TBrushKind kind, TAlphaColor color)
        : TBrush(kind, color) {}

    // Logical units; kept in double precision so a thickness of n device pixels stays exact at any scale.
    qreal Thickness() const { return FThickness; }
    void SetThickness(qreal thickness) { FThickness = thickness; }
    TStrokeDash Dash() const { return FDash; }
    void SetDash(TStrokeDash dash) { FDash = dash; }
    // Custom dash pattern, in units of the thickness.
    const QList<qreal>& CustomDash() const { return FCustomDash; }
    void SetCustomDash(const QList<qreal>& pattern) {
        FCustomDash = pattern;
        FDash = TStrokeDash::Custom;
    }
    // Takes every property of a fill brush, keeping thickness and dash.
    void AssignBrush(const TBrush& brush) { static_cast<TBrush&>(*this) = brush; }

    // Flat caps and miter joins: the stroke ends exactly at its end points.
    QPen ToQPen(const QRectF& target) const;

private:
    qreal FThickness = 1;
    TStrokeDash FDash = TStrokeDash::Solid;
    QList<qreal> FCustomDash;
};

} // namespace Quor
