#include "Base/QuorPalette.h"

namespace Quor {

namespace {
// Rows: roles in declaration order; columns: Active, Disabled, Inactive. The active Window colour is
// $FF0F0F0F in the design's defaults, unlike the other two groups; kept as designed.
constexpr TAlphaColor DefaultColors[TQuorPalette::ColorRoleCount][TQuorPalette::ColorGroupCount] = {
    {0xFF000000, 0xFF787878, 0xFF000000}, // WindowText
    {0xFFF0F0F0, 0xFFF0F0F0, 0xFFF0F0F0}, // Button
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // Light
    {0xFFE3E3E3, 0xFFF7F7F7, 0xFFE3E3E3}, // Midlight
    {0xFFA0A0A0, 0xFFA0A0A0, 0xFFE3E3E3}, // Dark
    {0xFFA0A0A0, 0xFFA0A0A0, 0xFFA0A0A0}, // Mid
    {0xFF000000, 0xFF787878, 0xFF000000}, // Text
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // BrightText
    {0xFF000000, 0xFF787878, 0xFF000000}, // ButtonText
    {0xFFFFFFFF, 0xFFF0F0F0, 0xFFFFFFFF}, // Base
    {0xFF0F0F0F, 0xFFF0F0F0, 0xFFF0F0F0}, // Window
    {0xFF696969, 0xFF000000, 0xFF696969}, // Shadow
    {0xFF3399FF, 0xFF3399FF, 0xFFF0F0F0}, // Highlight
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}, // HighlightedText
    {0xFFF6F6F6, 0xFFF6F6F6, 0xFFF6F6F6}, // AlternateBase
    {0xFFFFFFDC, 0xFFFFFFDC, 0xFFFFFFDC}, // ToolTipBase
    {0xFF000000, 0xFF000000, 0xFF000000}, // ToolTipText
};
} // namespace

TQuorPalette::TQuorPalette() {
    for (int role = 0; role < ColorRoleCount; ++role)
        for (int group = 0; group < ColorGroupCount; ++group)
            Data[group][role] = DefaultColors[role][group];
}

void TQuorPalette::SetColor(TColorRole role, TAlphaColor color) {
    for (auto& group : Data)
        group[role] = color;
}

} // namespace Quor
