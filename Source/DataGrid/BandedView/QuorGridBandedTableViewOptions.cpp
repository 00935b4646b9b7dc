/*
 * Builds the banded options on top of the table view's and copies them between option objects. The
 * band font starts as a bold copy of the column font, and the band text colour is mirrored into
 * the band brush.
 */
#include "DataGrid/BandedView/QuorGridBandedTableViewOptions.h"

namespace Quor {

TQuorGridBandedTableViewOptions::TQuorGridBandedTableViewOptions(TQuorGridViewBase* view)
    : TQuorGridTableViewOptions(view)
    , FBandFont(GetColumnFont()) {
    FBandFont.setBold(true);
}

void TQuorGridBandedTableViewOptions::SetBandTextColor(TAlphaColor value) {
    if (FBandTextColor == value)
        return;
    FBandTextColor = value;
    // The brush takes the same colour, so GetBandBrush always matches the text colour. Changed
    // fires only when the value really differs.
    FBandBrush.SetColor(value);
    Changed();
}

void TQuorGridBandedTableViewOptions::Assign(const TQuorGridViewOptions& source) {
    TQuorGridTableViewOptions::Assign(source);
    // A source of another options kind supplies only its table-view part, and the band settings
    // stay as they are.
    const auto* banded = dynamic_cast<const TQuorGridBandedTableViewOptions*>(&source);
    if (!banded)
        return;
    // Each value goes through its setter. Only values that differ raise Changed, and the
    // layout-affecting ones also request a layout.
    SetBandsHeader(banded->FBandsHeader);
    SetBandsQuickMenuVisible(banded->FBandsQuickMenuVisible);
    SetBandsQuickCustomization(banded->FBandsQuickCustomization);
    SetBandsQuickCustomizationMaxDropDownCount(banded->FBandsQuickCustomizationMaxDropDownCount);
    SetBandHeaderHints(banded->FBandHeaderHints);
    SetBandHidingEnabled(banded->FBandHidingEnabled);
    SetBandMovingEnabled(banded->FBandMovingEnabled);
    SetChangeNestedBandOnMoving(banded->FChangeNestedBandOnMoving);
    SetChangeColumnRowOnMoving(banded->FChangeColumnRowOnMoving);
    SetColumnVerSizingEnabled(banded->FColumnVerSizingEnabled);
    SetBandHorSizingEnabled(banded->FBandHorSizingEnabled);
    SetBandFont(banded->FBandFont);
    SetBandTextColor(banded->FBandTextColor);
    SetBandHeight(banded->FBandHeight);
    SetIgnoreRowSpanForCells(banded->FIgnoreRowSpanForCells);
}

} // namespace Quor
