#pragma once
// Smooth effects: cross-fades of a snapshot bitmap over a primitive, and the host's runner that drives
// them on one 50 ms timer and frees them when they end or their primitive goes away.

#include "Base/QuorStyleOptions.h"
#include "Platform/QuorTypes.h"

#include <QImage>
#include <QTimer>

#include <memory>
#include <vector>

namespace Quor {

class TQuorGraphicControl;
class TQuorGraphicPrimitive;
class TQuorPainter;

class TQuorSmoothEffect {
public:
    TQuorSmoothEffect() = default;
    virtual ~TQuorSmoothEffect() = default;

    // Binds the effect to its primitive (not owned).
    void Intialize(TQuorGraphicPrimitive* primitive) { FPrimitive = primitive; }
    TQuorGraphicPrimitive* GetPrimitive() const { return FPrimitive; }
    void SetPaintBuffer(const QImage& bitmap);
    // Both 0 frees the buffer; otherwise it gets that size and is cleared to transparent.
    void SetPaintBufferSize(int width, int height);
    TSize GetPaintBufferSize() const;
    const QImage* PaintBuffer() const { return FPaintBuffer.get(); }
    int Duration() const { return FDuration; }
    // Starts now with no snapshot; callers set it afterwards with SetPaintBuffer.
    void StartEffect(int duration);
    bool IsActive() const { return FActive; }
    void SetActive(bool active) { FActive = active; }

    // The snapshot fading out (opacity 1 - progress).
    void PaintTo(TQuorPainter& painter);
    // The snapshot fading in; `currentOpacity` receives the progress (1 when finished).
    void PaintToCurrent(TQuorPainter& painter, double& currentOpacity);

private:
    // Progress 0..1 by the injectable clock; the effect deactivates itself at the end.
    double Progress();
    void PaintBufferAt(TQuorPainter& painter, double opacity);

    std::unique_ptr<QImage> FPaintBuffer;
    TQuorGraphicPrimitive* FPrimitive = nullptr; // not owned
    int FDuration = 0;
    bool FActive = false;
    TDateTime FTime = 0;
};

class TQuorEffects {
public:
    static constexpr int TickInterval = 50;

    explicit TQuorEffects(TQuorGraphicControl* control);
    ~TQuorEffects();

    // Takes ownership of the effect and keeps the timer running while effects exist.
    void Run(std::unique_ptr<TQuorSmoothEffect> effect);
    // Removes and frees the effect.
    void Stop(TQuorSmoothEffect* effect);
    TQuorSmoothEffect* FindEffect(const TQuorGraphicPrimitive* primitive) const;
    // Stops and frees every effect of the primitive (its primitive is going away).
    void StopEffect(const TQuorGraphicPrimitive* primitive);
    int Count() const { return int(FList.size()); }
    bool IsTimerActive() const { return FTimer.isActive(); }
    // One tick: frees finished effects and those of hidden primitives, and repaints the others.
    void Update();

private:
    TQuorGraphicControl* FGraphicControl; // not owned
    std::vector<std::unique_ptr<TQuorSmoothEffect>> FList;
    QTimer FTimer;
};

// What a fading header-like element looks like: its style option and a background bitmap.
class TQuorEffectSettings {
public:
    void SetStyleOption(const TQuorStyleOptionHeader& option) { FOption = option; }
    const TQuorStyleOptionHeader& GetStyleOption() const { return FOption; }
    void setBg(const QImage& background) { FBackground = background; }
    const QImage& bg() const { return FBackground; }
    QSizeF GetSize() const { return QSizeF(FBackground.size()); }

private:
    TQuorStyleOptionHeader FOption;
    QImage FBackground;
};

} // namespace Quor
