/*
 * Every setter stores a value only when it differs from the current one. Values that change
 * measuring or placement (the band line, quick customization, band font, band height, ignoring row
 * spans) go through SetAndLayout, which requests a layout and then raises Changed. The other
 * values only raise Changed. The band text colour has its own setter because the band brush must
 * follow it, and Assign copies every field through these setters.
 */
#pragma once
// The banded view's options: the table view's plus the band header line, its quick button, the band font
// and colour, what the user may do with bands (hide, move, re-nest, size) and with column rows, and whether
// cells ignore their columns' row spans.

#include "DataGrid/TableView/QuorGridTableViewOptions.h"

namespace Quor {

class TQuorGridBandedTableViewOptions : public TQuorGridTableViewOptions {
public:
    explicit TQuorGridBandedTableViewOptions(TQuorGridViewBase* view);

    void Assign(const TQuorGridViewOptions& source) override;

    bool GetBandsHeader() const { return FBandsHeader; }
    void SetBandsHeader(bool value) { SetAndLayout(FBandsHeader, value); }
    bool GetBandsQuickMenuVisible() const { return FBandsQuickMenuVisible; }
    void SetBandsQuickMenuVisible(bool value) { SetAndNotify(FBandsQuickMenuVisible, value); }
    bool GetBandsQuickCustomization() const { return FBandsQuickCustomization; }
    void SetBandsQuickCustomization(bool value) { SetAndLayout(FBandsQuickCustomization, value); }
    int GetBandsQuickCustomizationMaxDropDownCount() const {
        return FBandsQuickCustomizationMaxDropDownCount;
    }
    void SetBandsQuickCustomizationMaxDropDownCount(int value) {
        SetAndNotify(FBandsQuickCustomizationMaxDropDownCount, value);
    }
    bool GetBandHeaderHints() const { return FBandHeaderHints; }
    void SetBandHeaderHints(bool value) { SetAndNotify(FBandHeaderHints, value); }
    bool GetBandHidingEnabled() const { return FBandHidingEnabled; }
    void SetBandHidingEnabled(bool value) { SetAndNotify(FBandHidingEnabled, value); }
    bool GetBandMovingEnabled() const { return FBandMovingEnabled; }
    void SetBandMovingEnabled(bool value) { SetAndNotify(FBandMovingEnabled, value); }
    bool GetChangeNestedBandOnMoving() const { return FChangeNestedBandOnMoving; }
    void SetChangeNestedBandOnMoving(bool value) { SetAndNotify(FChangeNestedBandOnMoving, value); }
    bool GetChangeColumnRowOnMoving() const { return FChangeColumnRowOnMoving; }
    void SetChangeColumnRowOnMoving(bool value) { SetAndNotify(FChangeColumnRowOnMoving, value); }
    bool GetColumnVerSizingEnabled() const { return FColumnVerSizingEnabled; }
    void SetColumnVerSizingEnabled(bool value) { SetAndNotify(FColumnVerSizingEnabled, value); }
    bool GetBandHorSizingEnabled() const { return FBandHorSizingEnabled; }
    void SetBandHorSizingEnabled(bool value) { SetAndNotify(FBandHorSizingEnabled, value); }
    const QFont& GetBandFont() const { return FBandFont; }
    void SetBandFont(const QFont& value) { SetAndLayout(FBandFont, value); }
    // The colour of the band brush; band headers themselves paint with the grid's palette.
    TAlphaColor GetBandTextColor() const { return FBandTextColor; }
    void SetBandTextColor(TAlphaColor value);
    const TBrush& GetBandBrush() const { return FBandBrush; }
    // Stored only: the band line's height follows the band font.
    int GetBandHeight() const { return FBandHeight; }
    void SetBandHeight(int value) { SetAndLayout(FBandHeight, value); }
    bool GetIgnoreRowSpanForCells() const { return FIgnoreRowSpanForCells; }
    void SetIgnoreRowSpanForCells(bool value) { SetAndLayout(FIgnoreRowSpanForCells, value); }

private:
    // The equality check comes first, so assigning the current value raises no notification.
    template <typename T> void SetAndNotify(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    // Used for values that alter sizes or cell placement: a layout is requested before the change
    // notice, and a repeated value triggers neither.
    template <typename T> void SetAndLayout(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        RequestLayout();
        Changed();
    }

    bool FBandsHeader = true;
    bool FBandsQuickMenuVisible = true;
    bool FBandsQuickCustomization = true;
    int FBandsQuickCustomizationMaxDropDownCount = 0;
    bool FBandHeaderHints = true;
    bool FBandHidingEnabled = true;
    bool FBandMovingEnabled = true;
    bool FChangeNestedBandOnMoving = true;
    bool FChangeColumnRowOnMoving = true;
    bool FColumnVerSizingEnabled = true;
    bool FBandHorSizingEnabled = true;
    // Set from the column font in the constructor and made bold there.
    QFont FBandFont;
    TAlphaColor FBandTextColor = 0;
    // The brush starts with the same colour value as FBandTextColor, so a fresh object already
    // matches and SetBandTextColor with that value returns early.
    TBrush FBandBrush{TBrushKind::Solid, 0};
    int FBandHeight = -1;
    bool FIgnoreRowSpanForCells = false;
};

} // namespace Quor
