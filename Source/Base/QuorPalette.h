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

    TAlphaColor GetWindowText() const { return GetColor(WindowText); }
    TAlphaColor GetButton() const { return GetColor(Button); }
    TAlphaColor GetLight() const { return GetColor(Light); }
    TAlphaColor GetMidlight() const { return GetColor(Midlight); }
    TAlphaColor GetDark() const { return GetColor(Dark); }
    TAlphaColor GetMid() const { return GetColor(Mid); }
    TAlphaColor GetText() const { return GetColor(Text); }
    TAlphaColor GetBrightText() const { return GetColor(BrightText); }
    TAlphaColor GetButtonText() const { return GetColor(ButtonText); }
    TAlphaColor GetBase() const { return GetColor(Base); }
    TAlphaColor GetWindow() const { return GetColor(Window); }
    TAlphaColor GetShadow() const { return GetColor(Shadow); }
    TAlphaColor GetHighlight() const { return GetColor(Highlight); }
    TAlphaColor GetHighlightedText() const { return GetColor(HighlightedText); }
    TAlphaColor GetAlternateBase() const { return GetColor(AlternateBase); }
    TAlphaColor GetToolTipBase() const { return GetColor(ToolTipBase); }
    TAlphaColor GetToolTipText() const { return GetColor(ToolTipText); }

    // Same current group and all 51 colours equal.
    bool Equals(const TQuorPalette& other) const { return *this == other; }
    friend bool operator==(const TQuorPalette&, const TQuorPalette&) = default;
};

} // namespace Quor
