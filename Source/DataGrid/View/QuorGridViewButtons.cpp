/*
 * Paints the grid's small glass buttons, an embedded check box and the soft shadow behind pop-up
 * windows. Shade buttons tint one glass texture with the theme's Mid, Light or Dark colour by
 * pointer state, and variants override only the background or content step of the shared paint
 * path. The shadowed window and its shadow point at each other; the shadow is a sibling one
 * z-layer below, grown by Border on each side. The shadow caches the window's blurred, blackened
 * shape until it is invalidated on resize or the painter's scale changes.
 */
#include "DataGrid/View/QuorGridViewButtons.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Base/QuorResources.h"
#include "Base/QuorText.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridMetrics.h"
#include "DataGrid/View/QuorGridViewBase.h"

#include <QCheckBox>
#include <QPainter>
#include <QtMath>
#include <qdrawutil.h>

#include <cmath>

namespace Quor {

namespace {

// Null when there is no host or the host is not a data grid; callers then skip the theme's colours
// or icons.
TQuorThemeManager* ThemeOf(const TQuorGraphicPrimitive* primitive) {
    auto* grid = primitive->GraphicControl() ? dynamic_cast<TQuorCustomDataGrid*>(primitive->GraphicControl()) : nullptr;
    return grid ? &grid->GetThemeManager() : nullptr;
}

// The texture with every visible pixel in one colour, its alpha kept.
QImage Tinted(const QImage& texture, TAlphaColor color) {
    // SourceIn keeps the texture's alpha and replaces its colour; a tint with its own alpha scales
    // the texture's alpha further.
    QImage tinted = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tinted);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), QColor::fromRgba(color));
    return tinted;
}

// A three-pass box blur of the alpha channel, close to a Gaussian of the given radius.
QImage BlurredAlpha(const QImage& source, int radius) {
    // One byte per pixel; a radius of zero or less returns the alpha unblurred.
    QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
    if (radius <= 0)
        return alpha;
    const int w = alpha.width();
    const int h = alpha.height();
    // One buffer long enough for a row or a column, reused by every pass in both directions.
    std::vector<int> line(std::max(w, h));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> uchar& { return horizontal ? alpha.scanLine(o)[i] : alpha.scanLine(i)[o]; };
            // The row or column is copied first because the writes below overwrite samples the
            // sliding window still needs.
            for (int i = 0; i < inner; ++i)
                line[i] = at(i);
            int sum = 0;
            // The first window is centred on sample 0 with its left half clamped to sample 0, so
            // edges blur as if repeated; radius 5 gives 11 samples, six of them sample 0.
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, inner - 1)];
            for (int i = 0; i < inner; ++i) {
                at(i) = uchar(sum / (2 * radius + 1));
                // Slides the window one step: the sample entering on the right is added, the one
                // leaving on the left removed, both clamped to the line.
                sum += line[std::min(i + radius + 1, inner - 1)] - line[std::max(i - radius, 0)];
            }
        }
    };
    // Repeating the box blur three times in both directions makes its profile close to a Gaussian.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return alpha;
}

} // namespace

TAlphaColor ReadableTextColor(TAlphaColor wanted, TAlphaColor alternative, TAlphaColor background) {
    const QColor back = QColor::fromRgba(background);
    // A fully transparent background gives no lightness to compare against, so the wanted colour
    // is kept.
    if (back.alpha() == 0)
        return wanted;
    // Lightness ranges from 0 to 1; wanted 0.9 on a 0.7 background differs by 0.2, under 0.35, so
    // the alternative is returned.
    const double contrast = std::abs(QColor::fromRgba(wanted).lightnessF() - back.lightnessF());
    return contrast >= 0.35 ? wanted : alternative;
}

// --- Shade button -------------------------------------------------------------------------------------------

TQuorGridShadeButtonPrimitive::TQuorGridShadeButtonPrimitive(TQuorGraphicPrimitive* parent)
    : TQuorGraphicPrimitive(parent)
    , FTexture(CreateBaseResourceBitmap(QStringLiteral("glass_background_rounded_png"))) {}

void TQuorGridShadeButtonPrimitive::SetText(const QString& text) {
    // An unchanged text skips the repaint.
    if (FText == text)
        return;
    FText = text;
    Update();
}

void TQuorGridShadeButtonPrimitive::SetIcon(const QImage& icon) {
    FIcon = icon;
    Update();
}

QFont TQuorGridShadeButtonPrimitive::HostFont() const {
    return GraphicControl() ? GraphicControl()->font() : QFont();
}

TSize TQuorGridShadeButtonPrimitive::SizeHint() const {
    // A grid host sizes the button like a column header; otherwise text width plus margins, with
    // height from a sample holding both an ascender and a descender.
    auto* grid = GraphicControl() ? dynamic_cast<TQuorCustomDataGrid*>(GraphicControl()) : nullptr;
    TSize hint;
    if (grid) {
        hint = grid->GetMetrics().column_sizeHint(nullptr, HostFont(), FText, 1.0f);
    } else {
        const int margin = TQuorGridMetrics::HeaderMargin;
        hint = TSize(PlatformGetTextWidth(FText, HostFont()) + 2 * margin,
                     PlatformGetTextRect(QStringLiteral("Hg"), HostFont()).Height() + 2 * margin);
    }
    // An icon takes a square as high as the hint plus a 6-pixel gap: 60 x 20 becomes 86 x 20.
    if (!FIcon.isNull())
        hint.cx += hint.cy + 6;
    return hint;
}

TQuorPalette TQuorGridShadeButtonPrimitive::ButtonPalette() const {
    // Without a host the default palette is used; only the three roles the textures are tinted
    // with are replaced from the theme.
    TQuorPalette palette = GraphicControl() ? GraphicControl()->GetPalette() : TQuorPalette();
    if (const TQuorThemeManager* theme = ThemeOf(this)) {
        const TQuorPalette& shade = theme->ShadePalette();
        for (TQuorPalette::TColorRole role : {TQuorPalette::Mid, TQuorPalette::Light, TQuorPalette::Dark})
            palette.SetColor(role, shade.GetColor(role));
    }
    return palette;
}

void TQuorGridShadeButtonPrimitive::DrawTexture(TQuorPainter& painter, const QImage& texture,
                                                const QMargins& margins, TAlphaColor tint, float opacity) const {
    QPainter* canvas = painter.PlatformCanvas();
    // No canvas or an empty button draws nothing.
    if (!canvas || texture.isNull() || GetWidth() <= 0 || GetHeight() <= 0)
        return;
    canvas->save();
    // Multiplied so an opacity already set on the canvas still applies.
    canvas->setOpacity(canvas->opacity() * opacity);
    // The texture is drawn as a nine-slice: margin corners stay unscaled and the middle stretches
    // over the button's rectangle, which is mapped by the painter and rounded outward.
    qDrawBorderPixmap(canvas, painter.FromPixelRect(TRect(0, 0, GetWidth(), GetHeight())).toAlignedRect(), margins,
                      QPixmap::fromImage(Tinted(texture, tint)));
    canvas->restore();
}

void TQuorGridShadeButtonPrimitive::PaintBackground(TQuorPainter& painter, const TQuorPalette& palette) {
    // Pressed-over is tested first; pressing and then moving off the button shows the rest state,
    // and an auto-raising button shows nothing at rest.
    if (IsPressedOver())
        DrawTexture(painter, FTexture, QMargins(5, 5, 6, 6), palette.GetDark(), 1.0f);
    else if (IsMouseOver())
        DrawTexture(painter, FTexture, QMargins(5, 5, 6, 6), palette.GetLight(), 0.8f);
    else if (!FAutoRise)
        DrawTexture(painter, FTexture, QMargins(5, 5, 6, 6), palette.GetMid(), 0.7f);
}

void TQuorGridShadeButtonPrimitive::PaintContent(TQuorPainter& painter, const TQuorPalette& palette) {
    const int margin = TQuorGridMetrics::HeaderMargin;
    // Content starts after the left margin and stops a margin above the bottom edge.
    TRect content(margin, 0, GetWidth(), GetHeight() - margin);
    // A one-pixel shift down and right gives the pressed look.
    if (IsPressedOver())
        content.Offset(1, 1);
    painter.SetFont(HostFont());
    painter.SetTextColor(palette.GetButtonText());
    // Without an icon no image is passed and the icon is marked invisible, so only the text is
    // laid out.
    paint_icon_and_text(painter, content, FIcon.isNull() ? nullptr : &FIcon, FText, TAlignment::taCenter,
                        TVerticalAlignment::taVerticalCenter, TQuorTextElideMode::ElideRight,
                        FIcon.isNull() ? TQuorIconApperance::IconInvisible : TQuorIconApperance::IconAlignLeft, 0,
                        4, nullptr, QString(), false, nullptr);
}

void TQuorGridShadeButtonPrimitive::PaintEvent(TQuorPainter& painter) {
    // The palette is built once per paint and shared by both stages.
    const TQuorPalette palette = ButtonPalette();
    PaintBackground(painter, palette);
    PaintContent(painter, palette);
}

void TQuorGridShadeButtonPrimitive::MouseMoveEvent(const TPoint& point, TShiftState shift) {
    Update();
    // A sub-button hands the move to its parent, with the point mapped through site coordinates,
    // so the parent keeps tracking the pointer over its child.
    if (FSubButton && ParentGP())
        ParentGP()->MouseMoveEvent(ParentGP()->LocalPointFromSite(MapToSite(point)), shift);
}

void TQuorGridShadeButtonPrimitive::MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    // The base call records the press first, so the repaint already sees the pressed state.
    TQuorGraphicPrimitive::MousePressEvent(point, button, shift);
    Update();
}

void TQuorGridShadeButtonPrimitive::MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    // The repaint always runs; OnClick fires only when the release counts as a click and a handler
    // is set.
    Update();
    if (CheckClickEvent(point, button, shift) && OnClick)
        OnClick(this);
}

void TQuorGridShadeButtonPrimitive::MouseOverEvent(const TPoint& point) {
    Update();
    if (FSubButton && ParentGP())
        ParentGP()->MouseOverEvent(ParentGP()->LocalPointFromSite(MapToSite(point)));
}

void TQuorGridShadeButtonPrimitive::MouseOutEvent() {
    Update();
    if (FSubButton && ParentGP())
        ParentGP()->MouseOutEvent();
}

// --- Push, pin and close buttons ----------------------------------------------------------------------------

TQuorGridPushButtonPrimitive::TQuorGridPushButtonPrimitive(TQuorGraphicPrimitive* parent)
    : TQuorGridShadeButtonPrimitive(parent)
    , FTexture(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("glass_background_png"))) {}

void TQuorGridPushButtonPrimitive::PaintBackground(TQuorPainter& painter, const TQuorPalette& palette) {
    // Unlike the shade button, this one draws its rest state even when auto-raise is set.
    const QMargins margins(2, 2, 2, 2);
    if (IsPressedOver())
        DrawTexture(painter, FTexture, margins, palette.GetDark(), 1.0f);
    else if (IsMouseOver())
        DrawTexture(painter, FTexture, margins, palette.GetLight(), 0.8f);
    else
        DrawTexture(painter, FTexture, margins, palette.GetMid(), 0.7f);
}

TSize TQuorGridShadeButtonPrimitive::ScaledSquare(int side) const {
    // 13 units at scale 1.5 is 19.5, rounded to 20 x 20.
    const float scale = GraphicControl() ? GraphicControl()->GetScaleFactor() : 1.0f;
    const int scaled = int(std::lround(side * scale));
    return {scaled, scaled};
}

TQuorGridPinButtonPrimitive::TQuorGridPinButtonPrimitive(TQuorGraphicPrimitive* parent, TQuorGridViewBase* view)
    : TQuorGridShadeButtonPrimitive(parent)
    , FView(view) {}

void TQuorGridPinButtonPrimitive::PaintContent(TQuorPainter& painter, const TQuorPalette& /*palette*/) {
    TQuorThemeManager* theme = ThemeOf(this);
    if (!theme)
        return;
    // FView must be set; auto-hide shows the pin off, otherwise on.
    const bool autoHide = FView->GetOptions().GetFilterPanelAutoHide();
    // One pixel is left free on each side, never below 1: a 20 x 20 button gives an 18-pixel icon
    // at (1, 1).
    const int side = std::max(1, std::min(GetWidth(), GetHeight()) - 2);
    const QImage& icon =
        theme->GetIcon(autoHide ? TQuorThemeManager::FrozenPinOffIcon : TQuorThemeManager::FrozenPinOnIcon,
                       TSize(side, side));
    TRect target((GetWidth() - side) / 2, (GetHeight() - side) / 2, 0, 0);
    target.Right = target.Left + side;
    target.Bottom = target.Top + side;
    // The shift follows the left button alone, so it stays while the press is dragged off the
    // button.
    if (IsLeftButtonPressed())
        target.Offset(1, 1);
    painter.DrawBitmap(target, icon, false);
}

TQuorGridCloseButtonPrimitive::TQuorGridCloseButtonPrimitive(TQuorGraphicPrimitive* parent)
    : TQuorGridShadeButtonPrimitive(parent)
    , FNormal(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_header_tab_close_png")))
    , FOver(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_header_tab_close_over_png")))
    , FPressed(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_header_tab_close_press_png"))) {}

void TQuorGridCloseButtonPrimitive::PaintContent(TQuorPainter& painter, const TQuorPalette& /*palette*/) {
    // Pressed-over wins over hover; a missing picture draws nothing.
    const QImage& bitmap = IsPressedOver() ? FPressed : IsMouseOver() ? FOver : FNormal;
    if (bitmap.isNull())
        return;
    // The largest square that fits, centred on the longer side.
    const int side = std::min(GetWidth(), GetHeight());
    TRect target((GetWidth() - side) / 2, (GetHeight() - side) / 2, 0, 0);
    target.Right = target.Left + side;
    target.Bottom = target.Top + side;
    if (IsPressedOver())
        target.Offset(1, 1);
    painter.DrawBitmap(target, bitmap, false);
}

// --- Check box ----------------------------------------------------------------------------------------------

TQuorGridCheckBoxPrimitive::TQuorGridCheckBoxPrimitive(TQuorGraphicPrimitive* parent)
    : TQuorEmbedGraphicPrimitive(parent) {
    // The pointer is kept before ownership moves to the embedding; NoFocus keeps a click from
    // taking keyboard focus.
    auto checkBox = std::make_unique<QCheckBox>();
    checkBox->setFocusPolicy(Qt::NoFocus);
    FCheckBox = checkBox.get();
    SetWidget(std::move(checkBox));
}

void TQuorGridCheckBoxPrimitive::SetText(const QString& text) {
    FCheckBox->setText(text);
}

void TQuorGridCheckBoxPrimitive::SetChecked(bool checked) {
    FCheckBox->setChecked(checked);
}

bool TQuorGridCheckBoxPrimitive::IsChecked() const {
    return FCheckBox->isChecked();
}

void TQuorGridCheckBoxPrimitive::SetFont(const QFont& font) {
    FCheckBox->setFont(font);
}

TSize TQuorGridCheckBoxPrimitive::SizeHint() const {
    const float scale = GraphicControl() ? GraphicControl()->GetScaleFactor() : 1.0f;
    const QSize hint = FCheckBox->sizeHint();
    const int height = int(std::ceil(hint.height() * scale));
    // Width is capped at the height, so an 80 x 18 hint at scale 1 gives 18 x 18.
    const int width = std::min(int(std::ceil(hint.width() * scale)), height);
    return {width, height};
}

void TQuorGridCheckBoxPrimitive::MouseOverEvent(const TPoint& point) {
    // The base handles the widget's own hover first, then the parent gets the same event in its
    // own coordinates.
    TQuorEmbedGraphicPrimitive::MouseOverEvent(point);
    if (ParentGP())
        ParentGP()->MouseOverEvent(ParentGP()->LocalPointFromSite(MapToSite(point)));
}

void TQuorGridCheckBoxPrimitive::MouseOutEvent() {
    TQuorEmbedGraphicPrimitive::MouseOutEvent();
    if (ParentGP())
        ParentGP()->MouseOutEvent();
}

// --- Shadow -------------------------------------------------------------------------------------------------

TQuorGridShadowPrimitive::TQuorGridShadowPrimitive(TQuorGraphicPrimitive* parent,
                                                   TQuorGridWinShadowedPrimitive* window)
    : TQuorGraphicPrimitive(parent)
    , FPrimitive(window) {
    SetTransparent(true);
}

TQuorGridShadowPrimitive::~TQuorGridShadowPrimitive() {
    // Clears the window's link so its destructor does not delete this shadow again.
    if (FPrimitive)
        FPrimitive->FShadow = nullptr;
}

QImage TQuorGridShadowPrimitive::RenderWindowBackground(float scale) const {
    // At least 1 x 1 so an empty window still yields a valid image.
    QImage image(std::max(1, FPrimitive->GetWidth()), std::max(1, FPrimitive->GetHeight()),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    TQuorPainter painter(&image, 1.0f);
    FPrimitive->PaintBackground(painter);
    return image;
}

void TQuorGridShadowPrimitive::PaintEvent(TQuorPainter& painter) {
    QPainter* canvas = painter.PlatformCanvas();
    if (!canvas || !FPrimitive || FPrimitive->GetWidth() <= 0 || FPrimitive->GetHeight() <= 0)
        return;
    const float scale = painter.GetScaleFactor();
    // Rebuilt after Invalidate or when the scale differs from the one the cache was made at.
    if (FShadow.isNull() || FShadowScale != scale) {
        // The window's shape, blurred and made black; kept until the shape changes.
        QImage background = RenderWindowBackground(scale);
        background.setDevicePixelRatio(1); // copied pixel for pixel into the padded image
        // Border pixels on each side give the blur room to spread, matching the rectangle
        // ResizeEvent gives the shadow.
        QImage padded(background.width() + 2 * Border, background.height() + 2 * Border,
                      QImage::Format_ARGB32_Premultiplied);
        padded.fill(Qt::transparent);
        {
            QPainter p(&padded);
            p.drawImage(Border, Border, background);
        }
        // Softness 0.5 gives a blur radius of 5.
        const QImage alpha = BlurredAlpha(padded, int(std::lround(Softness * 10)));
        FShadow = QImage(padded.size(), QImage::Format_ARGB32_Premultiplied);
        FShadow.fill(Qt::black);
        QPainter p(&FShadow);
        // DestinationIn keeps the black only where the blurred alpha is, with its strength.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
        FShadowScale = scale;
    }
    const double radians = qDegreesToRadians(double(Direction));
    // Distance 4 at 45 degrees gives 2.83 on each axis, rounded to an offset of (3, 3).
    const TPoint offset(int(std::lround(Distance * std::cos(radians))), int(std::lround(Distance * std::sin(radians))));
    canvas->save();
    canvas->setOpacity(canvas->opacity() * Opacity);
    // The copy shares the cached pixels; only its ratio is set so it draws at logical size without
    // altering the cache.
    QImage shadow = FShadow;
    shadow.setDevicePixelRatio(scale);
    canvas->drawImage(painter.FromPixelPoint(offset), shadow);
    canvas->restore();
}

// --- Shadowed window ----------------------------------------------------------------------------------------

TQuorGridWinShadowedPrimitive::TQuorGridWinShadowedPrimitive(TQuorGraphicPrimitive* parent)
    : TQuorGraphicPrimitive(parent)
    , FShadow(new TQuorGridShadowPrimitive(parent, this)) {
    // Created with the window's parent so it is a sibling, and hidden until SetWinVisible shows
    // it.
    FShadow->SetVisibility(false);
}

TQuorGridWinShadowedPrimitive::~TQuorGridWinShadowedPrimitive() {
    if (FShadow) {
        // The back-link is cleared first so the shadow's destructor does not write into the window
        // being destroyed.
        FShadow->FPrimitive = nullptr;
        delete FShadow;
    }
}

void TQuorGridWinShadowedPrimitive::SetZIndex(int zIndex) {
    TQuorGraphicPrimitive::SetZIndex(zIndex);
    if (FShadow)
        FShadow->SetZIndex(zIndex - 1);
}

void TQuorGridWinShadowedPrimitive::SetWinVisible(bool visible) {
    if (FShadow) {
        // The shadow takes the window's fixed flags so both stay together when the grid scrolls.
        SetFixedGPX(FShadow, IsGPFixedX(this));
        SetFixedGPY(FShadow, IsGPFixedY(this));
        FShadow->SetVisibility(visible);
        FShadow->Update();
    }
    SetVisibility(visible);
    Update();
}

void TQuorGridWinShadowedPrimitive::ResizeEvent(const TRect& rect) {
    TQuorGraphicPrimitive::ResizeEvent(rect);
    if (!FShadow)
        return;
    // The window's rectangle grown by the room of the blur, one layer below the window.
    constexpr int border = TQuorGridShadowPrimitive::Border;
    const TRect r = GetRect();
    // Grown by Border on every side to match the padded shadow image, so the blur lines up with
    // the window.
    FShadow->SetRect(TRect(r.Left - border, r.Top - border, r.Right + border, r.Bottom + border));
    FShadow->SetZIndex(TQuorGraphicPrimitive::ZIndex() - 1);
    // The shape may have changed, so the cached shadow is dropped and rebuilt on its next paint.
    FShadow->Invalidate();
}

void TQuorGridWinShadowedPrimitive::PaintEvent(TQuorPainter& painter) {
    PaintBackground(painter);
}

} // namespace Quor
