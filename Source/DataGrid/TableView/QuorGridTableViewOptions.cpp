/*
 * Implements the table options that do more than store a field: switching the group row style,
 * building and caching a shaded palette per group level, and copying settings from another options
 * object. Switching the style drives several other setters, each raising its own notifications.
 * GetGroupPalette fills the FGroupPalettes cache that ClearGroupPalette empties. Assign runs the
 * base copy first and then the table-specific setters in a fixed order.
 */
#include "DataGrid/TableView/QuorGridTableViewOptions.h"

#include "Base/QuorColors.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"

namespace Quor {

void TQuorGridTableViewOptions::SetGroupRowStyle(TQuorGridGroupRowStyle value) {
    // An equal style returns here, so nothing is restyled and neither RequestLayout nor Changed
    // runs.
    if (FGroupRowStyle == value)
        return;
    FGroupRowStyle = value;
    // The non-standard style sets horizontal lines only, fixed line and background colours, and
    // turns off alternating rows and quick customization. Each of these setters notifies on its
    // own before the final RequestLayout and Changed below.
    if (value == TQuorGridGroupRowStyle::GroupMicrosoftOutlook) {
        SetGridLines(TQuorGridLinesStyle::LinesHorizontal);
        SetGridLineColor(OutlookGridLineColor);
        SetAlternatingRowColors(false);
        SetColumnsQuickCustomization(false);
        SetBackgroundColor(OutlookBackgroundColor);
    } else {
        // Going back to the standard style restores only alternating rows and quick customization;
        // the grid lines, their colour and the background keep what the other style set.
        SetAlternatingRowColors(true);
        SetColumnsQuickCustomization(true);
    }
    RequestLayout();
    Changed();
}

const TQuorPalette& TQuorGridTableViewOptions::GetGroupPalette(int level) {
    // A returned reference stays valid inside the std::map until ClearGroupPalette empties it. A
    // palette built while no view or grid is attached starts from a default palette and stays
    // cached until then as well.
    const auto found = FGroupPalettes.find(level);
    if (found != FGroupPalettes.end())
        return found->second;
    TQuorPalette palette;
    if (GetView() && GetView()->GetGrid())
        palette = GetView()->GetGrid()->GetPalette();
    // Level 0 gives 110, level 3 gives 140, and level 7 wraps to 7 % 5 = 2, giving 130, so the
    // shades repeat every five levels.
    const double factor = 110 + 10 * (level % GroupShadeLevels);
    for (int group = 0; group < TQuorPalette::ColorGroupCount; ++group) {
        const auto colorGroup = TQuorPalette::TColorGroup(group);
        // Only the Dark role of each colour group changes: a light Dark colour goes through
        // MakeColorDarker, any other through MakeColorLighter.
        const TAlphaColor dark = palette.GetColor(colorGroup, TQuorPalette::Dark);
        palette.SetColor(colorGroup, TQuorPalette::Dark,
                         IsColorLight(dark) ? MakeColorDarker(dark, factor) : MakeColorLighter(dark, factor));
    }
    return FGroupPalettes.emplace(level, palette).first->second;
}

void TQuorGridTableViewOptions::Assign(const TQuorGridViewOptions& source) {
    TQuorGridViewOptions::Assign(source);
    const auto* table = dynamic_cast<const TQuorGridTableViewOptions*>(&source);
    // Options of another type keep only what the base Assign copied.
    if (!table)
        return;
    // Each setter acts only on a value that differs, so assigning equal options raises no layout
    // request or notification from these lines.
    SetColumnAutoWidth(table->FColumnAutoWidth);
    SetColumnsHeader(table->FColumnsHeader);
    SetColumnsQuickMenuVisible(table->FColumnsQuickMenuVisible);
    SetColumnsQuickCustomization(table->FColumnsQuickCustomization);
    SetColumnsQuickCustomizationMaxDropDownCount(table->FColumnsQuickCustomizationMaxDropDownCount);
    SetRowsQuickSelection(table->FRowsQuickSelection);
    SetFrozenPlaceQuickSelection(table->FFrozenPlaceQuickSelection);
    SetRowFrozenButtonVisible(table->FRowFrozenButtonVisible);
    SetRowAutoHeight(table->FRowAutoHeight);
    SetMainMenuEnabled(table->FMainMenuEnabled);
    SetSummaryMenuEnabled(table->FSummaryMenuEnabled);
    SetFocusFollowsMouse(table->FFocusFollowsMouse);
    SetFastScrollEffect(table->FFastScrollEffect);
    SetMoveLastColumn(table->FMoveLastColumn);
    SetNewRowPlace(table->FNewRowPlace);
    SetGroupSummaryPlace(table->FGroupSummaryPlace);
    SetGroupRowFont(table->FGroupRowFont);
    SetGroupRowHeight(table->FGroupRowHeight);
    // Calling SetGroupRowStyle here would run the restyle again and overwrite the alternating-row
    // and quick customization values copied above. The direct store also raises no notification of
    // its own.
    FGroupRowStyle = table->FGroupRowStyle; // its restyling is already in the copied settings
    SetFooterSummaryVisible(table->FFooterSummaryVisible);
    SetDecorateSelection(table->FDecorateSelection);
    SetColumnHeaderHints(table->FColumnHeaderHints);
    SetFixedSeparatorColor(table->FFixedSeparatorColor);
    SetFixedSeparatorWidth(table->FFixedSeparatorWidth);
    SetColumnHidingEnabled(table->FColumnHidingEnabled);
    SetColumnMovingEnabled(table->FColumnMovingEnabled);
    SetColumnHidingOnGroupingEnabled(table->FColumnHidingOnGroupingEnabled);
    SetColumnHorSizingEnabled(table->FColumnHorSizingEnabled);
    SetGroupingEnabled(table->FGroupingEnabled);
}

} // namespace Quor
