#include "Base/QuorEffects.h"

#include <algorithm>

namespace Quor {

void TQuorEffects::Add(std::unique_ptr<TQuorSmoothEffect> effect) {
    StopEffect(effect->GetPrimitive());
    effect->SetActive(true);
    FList.push_back(std::move(effect));
}

TQuorSmoothEffect* TQuorEffects::Find(const TQuorGraphicPrimitive* primitive) const {
    const auto it = std::find_if(FList.begin(), FList.end(),
                                 [&](const auto& effect) { return effect->GetPrimitive() == primitive; });
    return it == FList.end() ? nullptr : it->get();
}

void TQuorEffects::StopEffect(const TQuorGraphicPrimitive* primitive) {
    std::erase_if(FList, [&](const auto& effect) { return effect->GetPrimitive() == primitive; });
}

} // namespace Quor
