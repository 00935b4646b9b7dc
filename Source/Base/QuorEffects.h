#pragma once
// The host's runner of smooth effects (cross-fades of a snapshot over a primitive). The host stops a
// primitive's effect when the primitive goes away.

#include <memory>
#include <vector>

namespace Quor {

class TQuorGraphicControl;
class TQuorGraphicPrimitive;

class TQuorSmoothEffect {
public:
    TQuorSmoothEffect(TQuorGraphicPrimitive* primitive, int duration)
        : FPrimitive(primitive)
        , FDuration(duration) {}
    virtual ~TQuorSmoothEffect() = default;

    TQuorGraphicPrimitive* GetPrimitive() const { return FPrimitive; }
    int Duration() const { return FDuration; }
    bool IsActive() const { return FActive; }
    void SetActive(bool active) { FActive = active; }

private:
    TQuorGraphicPrimitive* FPrimitive; // not owned
    int FDuration;
    bool FActive = false;
};

class TQuorEffects {
public:
    explicit TQuorEffects(TQuorGraphicControl* control)
        : FGraphicControl(control) {}

    // Takes ownership of a running effect.
    void Add(std::unique_ptr<TQuorSmoothEffect> effect);
    TQuorSmoothEffect* Find(const TQuorGraphicPrimitive* primitive) const;
    // Stops and frees the primitive's effect, if one runs.
    void StopEffect(const TQuorGraphicPrimitive* primitive);
    int Count() const { return int(FList.size()); }
    TQuorGraphicControl* GraphicControl() const { return FGraphicControl; }

private:
    TQuorGraphicControl* FGraphicControl; // not owned
    std::vector<std::unique_ptr<TQuorSmoothEffect>> FList;
};

} // namespace Quor
