#pragma once
// A palette: 17 colour roles in three colour groups, copied by value. Hosts, view options and pop-ups each
// keep their own copy, filled by a theme manager.

#include "Platform/QuorTypes.h"

#include <array>

namespace Quor {

struct TQuorPalette {
    // Ordinals are used as array indexes.
    enum TColorRole {
        WindowText,
        Button,
        Light,
        Midlight,
        Dark,
        Mid,
        Text,
        BrightText,
        ButtonText,
        Base,
        Window,
        Shadow,
        Highlight,
        HighlightedText,
        AlternateBase,
        ToolTipBase,
        ToolTipText,
        ColorRoleCount
    };
    enum TColorGroup { Active, Disabled, Inactive, ColorGroupCount };

    std::array<std::array<TAlphaColor, ColorRoleCount>, ColorGroupCount> Data;
    TColorGroup Current = Active;

    // The default colours.
    TQuorPalette();

    TAlphaColor GetColor(TColorGroup group, TColorRole role) const { return Data[group][role]; }
    void SetColor(TColorGroup group, TColorRole role, TAlphaColor color) { Data[group][role] = color; }
    // The colour of a role in the current group.
    TAlphaColor GetColor(TColorRole role) const { return Data[Current][role]; }
    // Sets a role in all three groups.
    void SetColor(TColorRole role, TAlphaColor color);
    TColorGroup GetCurrentColorGroup() const { return Current; }
    void SetCurrentColorGroup(TColorGroup group) { Current = group; }

    friend bool operator==(const TQuorPalette&, const TQuorPalette&) = default;
};

} // namespace Quor
