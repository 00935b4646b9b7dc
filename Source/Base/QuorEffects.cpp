/*
 * Runs cross-fade effects. Each effect measures its progress from its start time on the service
 * clock, paints its snapshot bitmap at an opacity taken from that progress, and marks itself
 * inactive once its duration has passed. The runner owns the effects in a list, starts its timer
 * when one is added and stops it when the list empties. On each tick it repaints the union of the
 * effects' primitive rectangles in site coordinates, and frees the effects that have ended or
 * whose primitive, or an ancestor of it, is hidden.
 */
#include "Base/QuorEffects.h"

#include "Base/QuorGeometry.h"
#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <algorithm>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

// ---------------------------------------------------------------- smooth effect

void TQuorSmoothEffect::SetPaintBuffer(const QImage& bitmap) {
    FPaintBuffer = std::make_unique<QImage>(bitmap);
}

void TQuorSmoothEffect::SetPaintBufferSize(int width, int height) {
    if (width == 0 && height == 0) {
        FPaintBuffer.reset();
        return;
    }
    FPaintBuffer = std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    FPaintBuffer->fill(Qt::transparent);
}

TSize TQuorSmoothEffect::GetPaintBufferSize() const {
    return FPaintBuffer ? TSize(FPaintBuffer->width(), FPaintBuffer->height()) : TSize();
}

void TQuorSmoothEffect::StartEffect(int duration) {
    FTime = Services().Clock().Now();
    FDuration = duration;
    FActive = true;
    // Any earlier snapshot is dropped, so a restarted effect never shows the previous one, and
    // painting draws nothing until SetPaintBuffer is called.
    SetPaintBufferSize(0, 0);
}

double TQuorSmoothEffect::Progress() {
    // A zero or negative duration finishes at once: progress is 1 and the effect turns inactive.
    if (FDuration <= 0) {
        FActive = false;
        return 1;
    }
    const TDateTime now = Services().Clock().Now();
    if (now < FTime)
        FTime = now; // the clock moved back
    const qint64 elapsed = MillisecondsBetween(FTime, now);
    if (elapsed >= FDuration) {
        FActive = false;
        return 1;
    }
    // Example: with duration 200 and 50 ms elapsed the result is 0.25, so PaintTo draws at opacity
    // 0.75 and PaintToCurrent at 0.25.
    return double(elapsed) / FDuration;
}

void TQuorSmoothEffect::PaintBufferAt(TQuorPainter& painter, double opacity) {
    if (!FPaintBuffer)
        return;
    // The previous opacity is restored so later drawing through the same painter is not faded.
    const float saved = painter.GetOpacity();
    painter.SetOpacity(float(opacity));
    painter.DrawBitmap(TPoint(0, 0), *FPaintBuffer, true);
    painter.SetOpacity(saved);
}

void TQuorSmoothEffect::PaintTo(TQuorPainter& painter) {
    PaintBufferAt(painter, 1 - Progress());
}

void TQuorSmoothEffect::PaintToCurrent(TQuorPainter& painter, double& currentOpacity) {
    currentOpacity = Progress();
    PaintBufferAt(painter, currentOpacity);
}

// ---------------------------------------------------------------- runner

TQuorEffects::TQuorEffects(TQuorGraphicControl* control)
    : FGraphicControl(control) {
    FTimer.setInterval(TickInterval);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { QuorGuard([this] { Update(); }); });
}

TQuorEffects::~TQuorEffects() {
    FTimer.stop();
    FList.clear();
}

void TQuorEffects::Run(std::unique_ptr<TQuorSmoothEffect> effect) {
    effect->SetActive(true);
    FList.push_back(std::move(effect));
    if (!FTimer.isActive())
        FTimer.start();
}

void TQuorEffects::Stop(TQuorSmoothEffect* effect) {
    // Erasing the owning pointer frees the effect, so the caller's pointer is invalid afterwards.
    std::erase_if(FList, [&](const auto& item) { return item.get() == effect; });
    if (FList.empty())
        FTimer.stop();
}

TQuorSmoothEffect* TQuorEffects::FindEffect(const TQuorGraphicPrimitive* primitive) const {
    const auto it = std::find_if(FList.begin(), FList.end(),
                                 [&](const auto& effect) { return effect->GetPrimitive() == primitive; });
    return it == FList.end() ? nullptr : it->get();
}

void TQuorEffects::StopEffect(const TQuorGraphicPrimitive* primitive) {
    // FindEffect is searched again after each Stop because the removal changes the list; the loop
    // ends when no effect of the primitive remains.
    while (TQuorSmoothEffect* effect = FindEffect(primitive))
        Stop(effect);
}

namespace {
bool IsShown(const TQuorGraphicPrimitive* primitive) {
    for (const TQuorGraphicPrimitive* gp = primitive; gp; gp = gp->ParentGP())
        if (!gp->GetVisibility())
            return false;
    return true;
}
} // namespace

void TQuorEffects::Update() {
    TRect dirty;
    // Walks from the back so that Stop, which erases the current entry, leaves the entries still
    // to be visited at their indices.
    for (int i = int(FList.size()) - 1; i >= 0; --i) {
        TQuorSmoothEffect* effect = FList[size_t(i)].get();
        TQuorGraphicPrimitive* primitive = effect->GetPrimitive();
        if (!primitive) {
            // Left in the list, reported on every tick.
            ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
            continue;
        }
        if (!IsShown(primitive)) {
            Stop(effect);
            continue;
        }
        const TRect bounded = primitive->BoundedRect();
        // The rectangle is moved from primitive to site coordinates and keeps its size. Finished
        // effects are included before they are stopped, so their last frame gets repainted away.
        dirty = TRect::Union(
            dirty, TRect(primitive->MapToSite(bounded.TopLeft()), bounded.Width(), bounded.Height()));
        if (!effect->IsActive())
            Stop(effect);
    }
    if (FGraphicControl && !dirty.IsEmpty())
        FGraphicControl->Update(dirty);
}

} // namespace Quor
