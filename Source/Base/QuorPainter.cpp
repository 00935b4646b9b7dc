/*
 * Converts between integer device pixels and Qt's logical coordinates, and draws through a
 * QPainter that is either borrowed or opened on a paint device. Stroke and fill brushes live in
 * the painter rather than in the QPainter; each drawing call applies them to the canvas, with the
 * current opacity, just before it draws. Save and Restore push and pop these brushes in step with
 * the QPainter's own state stack. Rectangles, points and lines are snapped to the device grid, and
 * strokes are inset or shifted by half the pen so they cover whole pixels; polygons are only
 * divided by the scale.
 */
#include "Base/QuorPainter.h"

#include "Base/QuorGeometry.h"
#include "Base/QuorPainterPath.h"
#include "Base/QuorText.h"
#include "Platform/QuorAssert.h"

#include <QApplication>
#include <QPainterPathStroker>
#include <QWidget>

#include <exception>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

namespace {
constexpr size_t InitialStateCapacity = 5;
// Clear covers the whole device whatever the transform; the raster engine clips this to the device.
const QRectF EverywhereRect(-1e7, -1e7, 2e7, 2e7);
// Pens up to this width in device pixels take Qt's cosmetic line drawer (see StrokeOutline).
constexpr qreal ThinPenDeviceWidth = 1.0 + 1e-9;
} // namespace

// Same computation as ToPixel; at scale 1.5 a value of 10 becomes 15.
int DPI_Scaled(int value, float scale) {
    return int(Round(double(value) * scale));
}
int ToPixel(float value, float scale) {
    return int(Round(double(value) * scale));
}
// The inverse of ToPixel without rounding: 15 at scale 1.5 gives 10.
float FromPixel(int value, float scale) {
    return float(value) / scale;
}

TRect ToPixelRect(const QRectF& r, float scale) {
    return {ToPixel(float(r.left()), scale), ToPixel(float(r.top()), scale), ToPixel(float(r.right()), scale),
            ToPixel(float(r.bottom()), scale)};
}

TPoint ToPixelPoint(const QPointF& p, float scale) {
    return {ToPixel(float(p.x()), scale), ToPixel(float(p.y()), scale)};
}
TSize ToPixelSize(const QSizeF& s, float scale) {
    return {ToPixel(float(s.width()), scale), ToPixel(float(s.height()), scale)};
}

// Corners are converted one by one, so the size is (Right - Left) / scale; (3, 3, 18, 9) at scale
// 1.5 gives origin (2, 2) and size 10 x 4.
QRectF FromPixelRect(const TRect& r, float scale) {
    const float left = FromPixel(r.Left, scale);
    const float top = FromPixel(r.Top, scale);
    return QRectF(QPointF(left, top), QPointF(FromPixel(r.Right, scale), FromPixel(r.Bottom, scale)));
}

QPointF FromPixelPoint(const TPoint& p, float scale) {
    return {FromPixel(p.X, scale), FromPixel(p.Y, scale)};
}
QSizeF FromPixelSize(const TSize& s, float scale) {
    return {FromPixel(s.cx, scale), FromPixel(s.cy, scale)};
}

float GetScaleFactorForControl(const QWidget* control) {
    if (control)
        return float(control->devicePixelRatioF());
    // Top-level widgets can only be queried from a QApplication; under a QCoreApplication or
    // QGuiApplication the cast fails and the ratio is 1.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        if (!topLevels.isEmpty())
            return float(topLevels.first()->devicePixelRatioF());
    }
    return 1;
}

TQuorPainter::TQuorPainter(QPainter* canvas, float absoluteOpacity)
    : FAbsoluteOpacity(absoluteOpacity) {
    // Room for a few nested Save calls before the state stack reallocates.
    FStates.reserve(InitialStateCapacity);
    SetPlatformCanvas(canvas);
}

// The owned QPainter begins painting on the device here and ends when FOwnedCanvas is reset in the
// destructor.
TQuorPainter::TQuorPainter(QPaintDevice* device, float absoluteOpacity)
    : FAbsoluteOpacity(absoluteOpacity)
    , FOwnedCanvas(std::make_unique<QPainter>(device)) {
    FStates.reserve(InitialStateCapacity);
    SetPlatformCanvas(FOwnedCanvas.get());
}

TQuorPainter::~TQuorPainter() {
    // Captured before the loop below empties the stack.
    const bool balanced = FStates.empty();
    // Leave the canvas as it was given to us even when the caller forgot a Restore.
    for (; !FStates.empty(); FStates.pop_back())
        FPlatformCanvas->restore();
    // The owned QPainter is ended only after every pending restore has been applied to it.
    FOwnedCanvas.reset();
    // Painters are destroyed where nothing may throw (owned by a unique_ptr, or while a failure unwinds the
    // paint): the forgotten Restore is reported. During unwinding it is a consequence of the failure, which
    // whoever catches it reports.
    if (!balanced && std::uncaught_exceptions() == 0)
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
}

void TQuorPainter::SetPlatformCanvas(QPainter* canvas) {
    FPlatformCanvas = canvas;
    // A null canvas is accepted; no render hints are set and drawing calls would then dereference
    // it.
    if (FPlatformCanvas) {
        // Geometry is snapped to the device grid, so antialiasing only softens what is genuinely fractional.
        FPlatformCanvas->setRenderHint(QPainter::Antialiasing, true);
        FPlatformCanvas->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

void TQuorPainter::Save() {
    FPlatformCanvas->save();
    // Stroke and fill are not part of QPainter state, so they are stacked here alongside the
    // QPainter save; Restore must pop both in the same order.
    FStates.push_back({FStroke, FFill});
}

void TQuorPainter::Restore() {
    QUOR_ASSERT(!FStates.empty());
    FStroke = FStates.back().Stroke;
    FFill = FStates.back().Fill;
    FStates.pop_back();
    FPlatformCanvas->restore();
}

float TQuorPainter::GetScaleFactor() const {
    const QPaintDevice* device = FPlatformCanvas ? FPlatformCanvas->device() : nullptr;
    // Falls back to 1 when there is no canvas or the canvas has no device.
    return device ? float(device->devicePixelRatioF()) : 1.0f;
}

QFont TQuorPainter::GetFont() const {
    return FPlatformCanvas->font();
}
void TQuorPainter::SetFont(const QFont& font) {
    FPlatformCanvas->setFont(font);
}

void TQuorPainter::SetPenColor(TAlphaColor color) {
    FStroke.SetKind(TBrushKind::Solid);
    FStroke.SetColor(color);
}

void TQuorPainter::SetPenBrush(const TStrokeBrush& brush) {
    FStroke = brush;
}
void TQuorPainter::SetPenDash(TStrokeDash dash) {
    FStroke.SetDash(dash);
}
void TQuorPainter::SetPenThickness(int thickness) {
    // Thickness is given in device pixels and stored in logical units using the scale at the time
    // of the call: 3 at scale 1.5 becomes 2.
    FStroke.SetThickness(qreal(thickness) / GetScaleFactor());
}
void TQuorPainter::SetFillColor(TAlphaColor color) {
    // Unlike SetTextColor and FillRect, the fill's kind is left as it is; only its colour changes.
    FFill.SetColor(color);
}

void TQuorPainter::SetTextColor(TAlphaColor color) {
    FFill.SetKind(TBrushKind::Solid);
    FFill.SetColor(color);
}

qreal TQuorPainter::AlignToPixelHorizontally(qreal value) const {
    // Snap in device space, so a translation that is not a whole device pixel is honoured.
    const qreal scale = GetScaleFactor();
    const qreal offset = FPlatformCanvas->transform().dx();
    // Only the transform's horizontal translation is considered. Example: value 3.4, dx 0.5, scale
    // 1.5 gives (3.9 × 1.5) = 5.85, rounded to 6, back to 4, minus 0.5 is 3.5.
    return qreal(Round((value + offset) * scale)) / scale - offset;
}

qreal TQuorPainter::AlignToPixelVertically(qreal value) const {
    const qreal scale = GetScaleFactor();
    const qreal offset = FPlatformCanvas->transform().dy();
    return qreal(Round((value + offset) * scale)) / scale - offset;
}

QRectF TQuorPainter::SnappedRect(const TRect& r) const {
    const qreal scale = GetScaleFactor();
    // Rounding the device size removes floating-point error, so the width is a whole number of
    // device pixels: a 10-pixel width at scale 1.5 becomes exactly 10 / 1.5 logical units. Because
    // the left edge is snapped as well, the right edge also lands on the grid.
    const qreal width = qreal(Round(r.Width() / scale * scale)) / scale;
    const qreal height = qreal(Round(r.Height() / scale * scale)) / scale;
    return QRectF(AlignToPixelHorizontally(r.Left / scale), AlignToPixelVertically(r.Top / scale), width,
                  height);
}

QPointF TQuorPainter::SnappedPoint(TPoint p) const {
    const qreal scale = GetScaleFactor();
    return {AlignToPixelHorizontally(p.X / scale), AlignToPixelVertically(p.Y / scale)};
}

void TQuorPainter::ApplyStroke(const QRectF& target) {
    // The target bounds are passed to the brush conversion; the brush is cleared so that drawing a
    // path only strokes it.
    FPlatformCanvas->setOpacity(GetOpacity());
    FPlatformCanvas->setPen(FStroke.ToQPen(target));
    FPlatformCanvas->setBrush(Qt::NoBrush);
}

void TQuorPainter::ApplyFill(const QRectF& target) {
    FPlatformCanvas->setOpacity(GetOpacity());
    // Removing the pen keeps the fill from gaining an outline.
    FPlatformCanvas->setPen(Qt::NoPen);
    FPlatformCanvas->setBrush(FFill.ToQBrush(target));
}

void TQuorPainter::StrokeOutline(const QPainterPath& outline) {
    ApplyStroke(outline.boundingRect());
    const QPen pen = FPlatformCanvas->pen();
    // The pen width is logical, so it is multiplied back to device pixels: thickness 1 at scale 2
    // is 0.5 logical and 1 device pixel, and takes the filled-shape branch. The epsilon in
    // ThinPenDeviceWidth absorbs rounding in that product.
    const qreal deviceWidth = pen.widthF() * GetScaleFactor();
    // Qt strokes pens of at most one device pixel with its cosmetic line drawer, which leaves the corners
    // of a one-pixel frame three-quarters covered. Solid thin outlines are therefore filled as their exact
    // stroke shape; dashed ones keep the line drawer, whose dots land on whole pixels.
    if (pen.style() == Qt::SolidLine && deviceWidth <= ThinPenDeviceWidth) {
        QPainterPathStroker stroker(pen);
        FPlatformCanvas->fillPath(stroker.createStroke(outline), pen.brush());
        return;
    }
    FPlatformCanvas->drawPath(outline);
}

void TQuorPainter::StrokeRect(const QRectF& snapped, qreal radiusX, qreal radiusY) {
    const qreal half = HalfPen();
    // Moving each edge inward by half the pen keeps the stroke inside the snapped rectangle: with
    // a 1-pixel pen at scale 1, a rectangle from 0 to 10 is outlined at 0.5 to 9.5 and covers
    // pixels 0 through 9.
    const QRectF inset = snapped.adjusted(half, half, -half, -half);
    QPainterPath outline;
    // Radii reach Qt unscaled, in the canvas's logical units.
    if (radiusX > 0 || radiusY > 0)
        outline.addRoundedRect(inset, radiusX, radiusY, Qt::AbsoluteSize);
    else
        outline.addRect(inset);
    StrokeOutline(outline);
}

void TQuorPainter::FillSnappedRect(const QRectF& snapped, qreal radiusX, qreal radiusY) {
    // Fills use the snapped rectangle without an inset; only strokes need the half-pen adjustment.
    ApplyFill(snapped);
    if (radiusX > 0 || radiusY > 0)
        FPlatformCanvas->drawRoundedRect(snapped, radiusX, radiusY, Qt::AbsoluteSize);
    else
        FPlatformCanvas->drawRect(snapped);
}

void TQuorPainter::DrawRect(const TRect& r) {
    StrokeRect(SnappedRect(r), 0, 0);
}

void TQuorPainter::DrawRect(const TRect& r, TAlphaColor color) {
    // The colour remains the current stroke after the call, until it is changed or a Restore is
    // done.
    SetPenColor(color);
    DrawRect(r);
}

void TQuorPainter::DrawRoundedRect(const TRect& r, TAlphaColor color, float radiusX, float radiusY) {
    SetPenColor(color);
    StrokeRect(SnappedRect(r), radiusX, radiusY);
}

void TQuorPainter::FillRect(const TRect& r, TAlphaColor color) {
    // The solid fill replaces the current fill brush and persists after the call.
    FFill.SetKind(TBrushKind::Solid);
    FFill.SetColor(color);
    FillSnappedRect(SnappedRect(r), 0, 0);
}

void TQuorPainter::FillRect(const TRect& r, const TBrush& brush) {
    FFill = brush;
    FillSnappedRect(SnappedRect(r), 0, 0);
}

void TQuorPainter::FillRoundedRect(const TRect& r, TAlphaColor color, float radiusX, float radiusY) {
    FFill.SetKind(TBrushKind::Solid);
    FFill.SetColor(color);
    FillSnappedRect(SnappedRect(r), radiusX, radiusY);
}

void TQuorPainter::DrawLine(TPoint p1, TPoint p2) {
    const qreal half = HalfPen();
    // The half-pen shift centres the pen on the pixel row: with a 1-pixel pen at scale 1, y = 5
    // becomes 5.5, which covers exactly row 5.
    const QPointF from = SnappedPoint(p1) + QPointF(half, half);
    const QPointF to = SnappedPoint(p2) + QPointF(half, half);
    // The points may come in any order; normalising keeps the bounds passed to the pen with a
    // positive size.
    ApplyStroke(QRectF(from, to).normalized());
    FPlatformCanvas->drawLine(from, to);
}

void TQuorPainter::DrawLine(const TQuorLine& line) {
    DrawLine(line.P1, line.P2);
}

void TQuorPainter::DrawImage(const QRectF& target, const QImage& bitmap, const QRectF& source,
                             bool highSpeed) {
    // A null image draws nothing and leaves the canvas untouched.
    if (bitmap.isNull())
        return;
    FPlatformCanvas->setOpacity(GetOpacity());
    // This hint is not restored afterwards, so it stays on the canvas for later drawing.
    FPlatformCanvas->setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
    // Explicit source and target rectangles: the image's own device-pixel ratio must not apply again.
    FPlatformCanvas->drawImage(target, bitmap, source);
}

void TQuorPainter::DrawBitmap(TPoint pos, const QImage& bitmap, const TRect& srcRect, bool highSpeed) {
    // The destination is the source's size in device pixels at pos, so the image is drawn one to
    // one.
    DrawBitmap(TRect(pos, srcRect.Width(), srcRect.Height()), bitmap, srcRect, highSpeed);
}

void TQuorPainter::DrawBitmap(const TRect& r, const QImage& bitmap, const TRect& srcRect, bool highSpeed) {
    DrawImage(SnappedRect(r), bitmap, ToQRectF(srcRect), highSpeed);
}

void TQuorPainter::DrawBitmap(TPoint pos, const QImage& bitmap, bool highSpeed) {
    const TRect whole(0, 0, bitmap.width(), bitmap.height());
    // The bitmap's own pixel size is used as device pixels: at scale 2, a 20 x 20 image covers 10
    // x 10 logical units.
    DrawBitmap(TRect(pos, whole.Width(), whole.Height()), bitmap, whole, highSpeed);
}

void TQuorPainter::DrawBitmap(const TRect& r, const QImage& bitmap, bool highSpeed) {
    DrawBitmap(r, bitmap, TRect(0, 0, bitmap.width(), bitmap.height()), highSpeed);
}

namespace {
// Points are only divided by the scale, with no grid snapping and no half-pen shift, unlike
// rectangles and lines.
QPolygonF ToLogical(const TPolygon& points, qreal scale) {
    QPolygonF logical;
    logical.reserve(points.size());
    for (const QPointF& p : points)
        logical.append(p / scale);
    return logical;
}
} // namespace

void TQuorPainter::DrawPolygon(const TPolygon& points) {
    QPainterPath outline;
    outline.addPolygon(ToLogical(points, GetScaleFactor()));
    // Closing the subpath joins the last point back to the first, so the outline needs no repeated
    // start point.
    outline.closeSubpath();
    StrokeOutline(outline);
}

void TQuorPainter::FillPolygon(const TPolygon& points) {
    const QPolygonF logical = ToLogical(points, GetScaleFactor());
    ApplyFill(logical.boundingRect());
    // ApplyFill removed the pen, so only the interior is painted, using QPainter's default
    // odd-even fill rule.
    FPlatformCanvas->drawPolygon(logical);
}

void TQuorPainter::DrawPath(const TQuorPainterPath& path) {
    StrokeOutline(path.Data());
}

// Goes straight to fillPath rather than through ApplyFill. A brush passed in is used for this call
// only and does not replace the current fill.
void TQuorPainter::FillPath(const TQuorPainterPath& path, const TBrush* brush) {
    const QRectF bounds = path.Data().boundingRect();
    FPlatformCanvas->setOpacity(GetOpacity());
    FPlatformCanvas->fillPath(path.Data(), brush ? brush->ToQBrush(bounds) : FFill.ToQBrush(bounds));
}

void TQuorPainter::Clear(TAlphaColor color) {
    FPlatformCanvas->save();
    // With the transform reset, EverywhereRect is in device coordinates; Source composition
    // replaces pixels, including their alpha, so a transparent colour erases. The save/restore
    // pair brings back the transform and composition mode.
    FPlatformCanvas->resetTransform();
    FPlatformCanvas->setCompositionMode(QPainter::CompositionMode_Source);
    FPlatformCanvas->fillRect(EverywhereRect, ToQColor(color));
    FPlatformCanvas->restore();
}

void TQuorPainter::ClearRect(const TRect& r, TAlphaColor color) {
    FPlatformCanvas->save();
    // Unlike Clear, the current transform stays, so the snapped rectangle is filled where it would
    // be drawn.
    FPlatformCanvas->setCompositionMode(QPainter::CompositionMode_Source);
    FPlatformCanvas->fillRect(SnappedRect(r), ToQColor(color));
    FPlatformCanvas->restore();
}

void TQuorPainter::IntersectClipRect(const TRect& r) {
    // With no clip yet, the rectangle becomes the clip; otherwise the clip shrinks to the overlap.
    // Save/Restore undoes either case through the QPainter state.
    FPlatformCanvas->setClipRect(SnappedRect(r),
                                 FPlatformCanvas->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TQuorPainter::DrawText(const TRect& r, const QString& text, bool wordWrap, TFillTextFlags flags,
                            TAlignment alignment, TVerticalAlignment verticalAlignment,
                            TTextTrimming trimming) {
    TQuorTextLayoutOptions options;
    options.WordWrap = wordWrap;
    options.HorzAlign = ToTextAlign(alignment);
    options.VertAlign = ToTextAlign(verticalAlignment);
    options.Trimming = trimming;
    options.RightToLeft = (flags & unsigned(TFillTextFlag::RightToLeft)) != 0;
    FPlatformCanvas->setOpacity(GetOpacity());
    // QPainter draws text with its pen, so the fill colour set by SetTextColor or SetFillColor is
    // applied as the pen here.
    FPlatformCanvas->setPen(ToQColor(FFill.Color()));
    LayoutAndDrawText(*FPlatformCanvas, SnappedRect(r), text, options);
}

void TQuorPainter::Translate(int offsetX, int offsetY) {
    // Offsets are device pixels, so each is divided by the scale: Translate(3, 0) at scale 1.5
    // moves 2 logical units.
    if (offsetX == 0 && offsetY == 0)
        return;
    const qreal scale = GetScaleFactor();
    FPlatformCanvas->translate(offsetX / scale, offsetY / scale);
}

void TQuorPainter::SetScale(int scaleX, int scaleY) {
    const qreal scale = GetScaleFactor();
    // Each factor is divided by the canvas scale: SetScale(2, 2) at scale 2 calls scale(1, 1).
    FPlatformCanvas->scale(scaleX / scale, scaleY / scale);
}

void TQuorPainter::Rotate(int angle) {
    // Degrees, clockwise on screen under QPainter's y-down coordinates.
    FPlatformCanvas->rotate(angle);
}

// The member conversions use the canvas scale at the time of the call.
QRectF TQuorPainter::FromPixelRect(const TRect& r) const {
    return Quor::FromPixelRect(r, GetScaleFactor());
}
QPointF TQuorPainter::FromPixelPoint(const TPoint& p) const {
    return Quor::FromPixelPoint(p, GetScaleFactor());
}
TRect TQuorPainter::ToPixelRect(const QRectF& r) const {
    return Quor::ToPixelRect(r, GetScaleFactor());
}
TPoint TQuorPainter::ToPixelPoint(const QPointF& p) const {
    return Quor::ToPixelPoint(p, GetScaleFactor());
}

TSize TQuorPainter::BoundedText(const QString& text, bool wordWrap, const QFont* font) const {
    // Measurement is passed on to the platform layer together with this painter's canvas; the
    // optional font is passed through unchanged.
    return PlatformFMXBoundedText(FPlatformCanvas, text, wordWrap, font);
}

TSize TQuorPainter::BoundedText(const TRect& rect, const QString& text, bool wordWrap,
                                const QFont* font) const {
    return PlatformFMXBoundedText(FPlatformCanvas, rect, text, wordWrap, font);
}

// Passes the canvas and optional font on to the platform layer and returns its result.
int TQuorPainter::FontHeight(const QFont* font) const {
    return PlatformFMXFontHeight(FPlatformCanvas, font);
}

} // namespace Quor
