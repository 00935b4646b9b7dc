#pragma once
// The header settings a saved grid layout may give a column or a band; each is absent when the layout does
// not name it. Kept apart from the layout document so that views holding them while a layout loads do not
// make the document's reader part of their public header.

#include "Base/QuorText.h"
#include "Platform/QuorTypes.h"

#include <optional>

namespace Quor {

struct TQuorLayoutHeaderSettings {
    std::optional<TQuorIconApperance> IconApperance;
    std::optional<TAlignment> TextAlignment;
    std::optional<TQuorTextElideMode> TextElideMode;
    std::optional<bool> Visible;
};

} // namespace Quor
