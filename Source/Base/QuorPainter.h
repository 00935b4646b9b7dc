#pragma once
// TQuorPainter: the one drawing surface of the suite. Callers draw in integer device pixels; the painter
// divides by the canvas scale and snaps to the device pixel grid before anything reaches the QPainter.

#include "Platform/QuorBrush.h"
#include "Platform/QuorTypes.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPolygonF>

#include <memory>
#include <vector>

class QWidget;

namespace Quor {

class TQuorPainterPath;
struct TQuorLine;

// Float pixel polygon.
using TPolygon = QPolygonF;

// Pixel <-> logical conversions. Rounding is half to even.
int DPI_Scaled(int value, float scale);
int ToPixel(float value, float scale);
float FromPixel(int value, float scale);
TRect ToPixelRect(const QRectF& r, float scale);
TPoint ToPixelPoint(const QPointF& p, float scale);
TSize ToPixelSize(const QSizeF& s, float scale);
QRectF FromPixelRect(const TRect& r, float scale);
QPointF FromPixelPoint(const TPoint& p, float scale);
QSizeF FromPixelSize(const TSize& s, float scale);

// The device-pixel ratio of the control; without a control, that of the application's first top-level
// widget; otherwise 1.
float GetScaleFactorForControl(const QWidget* control);

class TQuorPainter {
public:
    // Paints on an active QPainter (not owned), as nested painting inside a paint event does.
    TQuorPainter(QPainter* canvas, float absoluteOpacity);
    // Opens a QPainter on `device` (a widget inside its paint event, or an image of any device-pixel ratio)
    // and closes it at destruction.
    explicit TQuorPainter(QPaintDevice* device, float absoluteOpacity = 1);
    // Saved states must be balanced before destruction; otherwise the canvas is cleaned up and an
    // assertion failure is reported (unless another exception is already in flight). Never throws.
    ~TQuorPainter();
    TQuorPainter(const TQuorPainter&) = delete;
    TQuorPainter& operator=(const TQuorPainter&) = delete;

    QPainter* PlatformCanvas() const { return FPlatformCanvas; }
    void SetPlatformCanvas(QPainter* canvas);

    void Save();
    void Restore();

    // Caller opacity times the owner's absolute opacity; every drawing call uses it.
    float GetOpacity() const { return FAbsoluteOpacity * FOpacity; }
    void SetOpacity(float opacity) { FOpacity = opacity; }
    float GetScaleFactor() const;
    QFont GetFont() const;
    void SetFont(const QFont& font);

    // Current canvas brushes; they persist until changed and are saved and restored with Save/Restore.
    const TStrokeBrush& Stroke() const { return FStroke; }
    const TBrush& Fill() const { return FFill; }

    void SetPenColor(TAlphaColor color);
    void SetPenBrush(const TStrokeBrush& brush);
    void SetPenDash(TStrokeDash dash);
    void SetPenThickness(int thickness);
    void SetFillColor(TAlphaColor color);
    void SetTextColor(TAlphaColor color);

    void DrawRect(const TRect& r);
    void DrawRect(const TRect& r, TAlphaColor color);
    void DrawRoundedRect(const TRect& r, TAlphaColor color, float radiusX, float radiusY);
    void FillRect(const TRect& r, TAlphaColor color);
    void FillRect(const TRect& r, const TBrush& brush);
    void FillRoundedRect(const TRect& r, TAlphaColor color, float radiusX, float radiusY);
    void DrawLine(TPoint p1, TPoint p2);
    void DrawLine(const TQuorLine& line);
    void DrawBitmap(TPoint pos, const QImage& bitmap, const TRect& srcRect, bool highSpeed);
    void DrawBitmap(const TRect& r, const QImage& bitmap, const TRect& srcRect, bool highSpeed);
    void DrawBitmap(TPoint pos, const QImage& bitmap, bool highSpeed);
    void DrawBitmap(const TRect& r, const QImage& bitmap, bool highSpeed);
    void DrawPolygon(const TPolygon& points);
    void FillPolygon(const TPolygon& points);
    void DrawPath(const TQuorPainterPath& path);
    void FillPath(const TQuorPainterPath& path, const TBrush* brush = nullptr);
    void Clear(TAlphaColor color);
    void ClearRect(const TRect& r, TAlphaColor color);
    void IntersectClipRect(const TRect& r);
    void DrawText(const TRect& r, const QString& text, bool wordWrap, TFillTextFlags flags,
                  TAlignment alignment, TVerticalAlignment verticalAlignment, TTextTrimming trimming);

    void Translate(int offsetX, int offsetY);
    void SetScale(int scaleX, int scaleY);
    void Rotate(int angle);

    QRectF FromPixelRect(const TRect& r) const;
    QPointF FromPixelPoint(const TPoint& p) const;
    TRect ToPixelRect(const QRectF& r) const;
    TPoint ToPixelPoint(const QPointF& p) const;

    TSize BoundedText(const QString& text, bool wordWrap, const QFont* font = nullptr) const;
    TSize BoundedText(const TRect& rect, const QString& text, bool wordWrap,
                      const QFont* font = nullptr) const;
    int FontHeight(const QFont* font = nullptr) const;

    // The logical rectangle that a pixel rectangle reaches the canvas as: left and top snapped to the
    // device grid, width and height rounded to whole device pixels.
    QRectF SnappedRect(const TRect& r) const;
    // A pixel point in logical units, snapped to the device grid.
    QPointF SnappedPoint(TPoint p) const;
    // Half the current stroke thickness, in logical units.
    qreal HalfPen() const { return FStroke.Thickness() / 2; }

private:
    struct TSavedState {
        TStrokeBrush Stroke;
        TBrush Fill;
    };

    // Logical geometry is computed in double precision: single-precision thirds at scale 1.5 would leave
    // edges a hair short of the device grid and show as partly covered pixels.
    qreal AlignToPixelHorizontally(qreal value) const;
    qreal AlignToPixelVertically(qreal value) const;
    void ApplyStroke(const QRectF& target);
    void ApplyFill(const QRectF& target);
    void StrokeRect(const QRectF& snapped, qreal radiusX, qreal radiusY);
    void StrokeOutline(const QPainterPath& outline);
    void FillSnappedRect(const QRectF& snapped, qreal radiusX, qreal radiusY);
    void DrawImage(const QRectF& target, const QImage& bitmap, const QRectF& source, bool highSpeed);

    float FOpacity = 1;
    float FAbsoluteOpacity = 1;
    QPainter* FPlatformCanvas = nullptr;
    std::unique_ptr<QPainter> FOwnedCanvas;
    std::vector<TSavedState> FStates;
    TStrokeBrush FStroke;
    TBrush FFill;
};

} // namespace Quor
