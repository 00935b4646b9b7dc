/*
 * Shows the current zoom percentage in the middle of the view's root and fades it out. The
 * indicator is a fixed, transparent child that starts hidden. Start sizes a bold font from the
 * root's area, centres the rectangle, stops any running fade and marks the indicator active. The
 * next paint starts or reuses a smooth effect for FadeMs and hands it an image of the text. Later
 * paints let the effect draw until the fade ends, then hide the indicator. Repeated zoom steps
 * therefore restart the fade.
 */
#include "DataGrid/View/QuorGridZoomIndicator.h"

#include "Base/QuorEffects.h"
#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Base/QuorScrolling.h"
#include "Base/QuorText.h"
#include "DataGrid/View/QuorGridViewBase.h"

#include <QPainter>

#include <cmath>

namespace Quor {

TQuorGridZoomIndicatorGraphic::TQuorGridZoomIndicatorGraphic(TQuorGraphicPrimitive* root, TQuorGridViewBase* view)
    : TQuorGraphicPrimitive(root)
    , FView(view) {
    SetZIndex(ZIndex);
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
    SetTransparent(true);
    SetVisibility(false);
}

QString TQuorGridZoomIndicatorGraphic::Text() const {
    const float zoom = FView->GetOptions().GetZoomFactor();
    // Rounded to whole percent; for example, 1.25 gives 125, shown as "125%".
    return QStringLiteral("%1%2").arg(unsigned(std::lround(zoom * 100))).arg(QStringLiteral("%"));
}

void TQuorGridZoomIndicatorGraphic::Start() {
    TQuorGraphicPrimitive* root = ParentGP();
    if (!root)
        return;
    const auto* scrollable = dynamic_cast<const TQuorScrollableGraphicPrimitive*>(root);
    const TRect area = scrollable ? scrollable->BoundedRect() : root->BoundedRect();
    const float scale = GraphicControl() ? GraphicControl()->GetScaleFactor() : 1.0f;
    FFont = FView->GetOptions().GetColumnFont();
    FFont.setBold(true);
    // The size is taken in logical units: the root's pixels divided by the scale.
    const int side = int(std::min(area.Width(), area.Height()) / scale) / 4;
    FFont.setPixelSize(std::clamp(side, 10, 100));
    // Measured on a fixed three-digit sample, so the box does not change width from one zoom value
    // to the next.
    const TRect text = PlatformGetTextRect(QStringLiteral("000%"), FFont);
    // The text is measured in logical units and scaled back to the root's pixels.
    const int w = int(std::ceil(text.Width() * scale));
    const int h = int(std::ceil(text.Height() * scale));
    // Centred, and clamped at 0 when the box is larger than the area.
    const int left = std::max(0, area.Left + (area.Width() - w) / 2);
    const int top = std::max(0, area.Top + (area.Height() - h) / 2);
    SetRect(TRect(left, top, left + w, top + h));
    SetOpacity(1);
    FActive = true;
    SetVisibility(true);
    // Stops a fade still running, so the next paint begins a fresh one.
    if (TQuorEffects* effects = GetEffects())
        effects->StopEffect(this);
    Update();
}

void TQuorGridZoomIndicatorGraphic::RenderSnapshot(TQuorPainter& painter, TQuorSmoothEffect& effect) {
    const float scale = painter.GetScaleFactor();
    // At least 1×1, because a QImage with zero width or height is null.
    QImage snapshot(std::max(1, GetWidth()), std::max(1, GetHeight()), QImage::Format_ARGB32_Premultiplied);
    snapshot.setDevicePixelRatio(scale);
    snapshot.fill(Qt::transparent);
    TQuorPainter snapshotPainter(&snapshot, 1.0f);
    snapshotPainter.SetFont(FFont);
    snapshotPainter.SetTextColor(TextColor);
    snapshotPainter.DrawText(TRect(0, 0, GetWidth(), GetHeight()), Text(), false, 0, TAlignment::taCenter,
                             TVerticalAlignment::taVerticalCenter, TTextTrimming::None);
    effect.SetPaintBuffer(snapshot);
}

void TQuorGridZoomIndicatorGraphic::PaintEvent(TQuorPainter& painter) {
    TQuorEffects* effects = GetEffects();
    if (!effects)
        return;
    TQuorSmoothEffect* effect = effects->FindEffect(this);
    // FActive from Start is consumed once: the snapshot is taken on the first paint after Start,
    // and later paints only replay the effect.
    if (FActive) {
        if (!effect) {
            auto created = std::make_unique<TQuorSmoothEffect>();
            created->Intialize(this);
            effect = created.get();
            effects->Run(std::move(created));
        }
        effect->StartEffect(FadeMs);
        RenderSnapshot(painter, *effect);
        FActive = false;
    }
    if (effect && effect->IsActive()) {
        effect->PaintTo(painter);
        return;
    }
    // The fade is over: the indicator goes until the next zoom.
    SetVisibility(false);
}

} // namespace Quor
