/*
 * Declares the table view's option set, where each option is a field with a getter and a setter.
 * Every setter goes through one of two helpers that store only a differing value. One helper then
 * just calls Changed; the other calls RequestLayout first and Changed after it. Setting the group
 * row style fans out into other setters, and group palettes are built lazily per level and kept
 * until cleared. Assign copies every table field except the palette cache from another table
 * options object.
 */
#pragma once
// The table view's options: the view options plus the header, rows, new-row and summary settings of a
// table, the group row style (which restyles lines and colours) and a palette per group level.

#include "DataGrid/View/QuorGridViewOptions.h"

#include <map>

namespace Quor {

// Where the new-row line appears; FNewRowPlace starts at NewRowNone.
enum class TQuorGridNewRowPlace { NewRowNone, NewRowTop, NewRowBottom };
// Where group summaries go; FGroupSummaryPlace starts hidden.
enum class TQuorGridGroupSummaryPlace { GroupSummaryHide, GroupSummaryRow, GroupSummaryFooter };
// GroupStandard is the default; picking the other value through SetGroupRowStyle also changes
// lines, colours, alternating rows and quick customization.
enum class TQuorGridGroupRowStyle { GroupStandard, GroupMicrosoftOutlook };

class TQuorGridTableViewOptions : public TQuorGridViewOptions {
public:
    // The line and background colours the non-standard group row style applies through
    // SetGridLineColor and SetBackgroundColor.
    static constexpr TAlphaColor OutlookGridLineColor = 0xFFE3EFFF;
    static constexpr TAlphaColor OutlookBackgroundColor = 0xFFFFFFFF;
    // Starting values of FFixedSeparatorColor and FFixedSeparatorWidth.
    static constexpr TAlphaColor DefaultFixedSeparatorColor = 0xFF000000;
    static constexpr int DefaultFixedSeparatorWidth = 2;
    // Group levels cycle through this many shades.
    static constexpr int GroupShadeLevels = 5;

    // Every option starts from the field initializers below; the view goes to the base options.
    explicit TQuorGridTableViewOptions(TQuorGridViewBase* view)
        : TQuorGridViewOptions(view) {}

    // Copies the base options, then the table fields only when the source is a table options
    // object; cached group palettes are not copied.
    void Assign(const TQuorGridViewOptions& source) override;

    bool GetColumnAutoWidth() const { return FColumnAutoWidth; }
    // Options that change what is laid out use SetAndLayout, so each is followed by a layout
    // request as well as Changed.
    void SetColumnAutoWidth(bool value) { SetAndLayout(FColumnAutoWidth, value); }
    bool GetColumnsHeader() const { return FColumnsHeader; }
    void SetColumnsHeader(bool value) { SetAndLayout(FColumnsHeader, value); }
    bool GetColumnsQuickMenuVisible() const { return FColumnsQuickMenuVisible; }
    void SetColumnsQuickMenuVisible(bool value) { SetAndLayout(FColumnsQuickMenuVisible, value); }
    bool GetColumnsQuickCustomization() const { return FColumnsQuickCustomization; }
    void SetColumnsQuickCustomization(bool value) { SetAndLayout(FColumnsQuickCustomization, value); }
    int GetColumnsQuickCustomizationMaxDropDownCount() const {
        return FColumnsQuickCustomizationMaxDropDownCount;
    }
    void SetColumnsQuickCustomizationMaxDropDownCount(int value) {
        // Options that change no layout, such as this count and the menu switches, use
        // SetAndNotify and only call Changed.
        SetAndNotify(FColumnsQuickCustomizationMaxDropDownCount, value);
    }
    bool GetRowsQuickSelection() const { return FRowsQuickSelection; }
    void SetRowsQuickSelection(bool value) { SetAndLayout(FRowsQuickSelection, value); }
    bool GetFrozenPlaceQuickSelection() const { return FFrozenPlaceQuickSelection; }
    void SetFrozenPlaceQuickSelection(bool value) { SetAndLayout(FFrozenPlaceQuickSelection, value); }
    bool GetRowFrozenButtonVisible() const { return FRowFrozenButtonVisible; }
    void SetRowFrozenButtonVisible(bool value) { SetAndLayout(FRowFrozenButtonVisible, value); }
    bool GetRowAutoHeight() const { return FRowAutoHeight; }
    void SetRowAutoHeight(bool value) { SetAndLayout(FRowAutoHeight, value); }
    bool GetMainMenuEnabled() const { return FMainMenuEnabled; }
    void SetMainMenuEnabled(bool value) { SetAndNotify(FMainMenuEnabled, value); }
    bool GetSummaryMenuEnabled() const { return FSummaryMenuEnabled; }
    void SetSummaryMenuEnabled(bool value) { SetAndNotify(FSummaryMenuEnabled, value); }
    bool GetFocusFollowsMouse() const { return FFocusFollowsMouse; }
    void SetFocusFollowsMouse(bool value) { SetAndNotify(FFocusFollowsMouse, value); }
    bool GetFastScrollEffect() const { return FFastScrollEffect; }
    void SetFastScrollEffect(bool value) { SetAndNotify(FFastScrollEffect, value); }
    bool GetMoveLastColumn() const { return FMoveLastColumn; }
    void SetMoveLastColumn(bool value) { SetAndNotify(FMoveLastColumn, value); }
    TQuorGridNewRowPlace GetNewRowPlace() const { return FNewRowPlace; }
    void SetNewRowPlace(TQuorGridNewRowPlace value) { SetAndLayout(FNewRowPlace, value); }
    TQuorGridGroupSummaryPlace GetGroupSummaryPlace() const { return FGroupSummaryPlace; }
    void SetGroupSummaryPlace(TQuorGridGroupSummaryPlace value) { SetAndLayout(FGroupSummaryPlace, value); }
    const QFont& GetGroupRowFont() const { return FGroupRowFont; }
    // Fonts compare with QFont's operator==, so an equal font changes nothing and raises nothing.
    void SetGroupRowFont(const QFont& value) { SetAndLayout(FGroupRowFont, value); }
    int GetGroupRowHeight() const { return FGroupRowHeight; }
    // The setter checks no range; the field starts at -1.
    void SetGroupRowHeight(int value) { SetAndLayout(FGroupRowHeight, value); }
    TQuorGridGroupRowStyle GetGroupRowStyle() const { return FGroupRowStyle; }
    // The outlook style restyles lines, colours and the quick customization; the standard style restores
    // the alternating rows and the customization.
    void SetGroupRowStyle(TQuorGridGroupRowStyle value);
    bool GetFooterSummaryVisible() const { return FFooterSummaryVisible; }
    void SetFooterSummaryVisible(bool value) { SetAndLayout(FFooterSummaryVisible, value); }
    bool GetDecorateSelection() const { return FDecorateSelection; }
    void SetDecorateSelection(bool value) { SetAndLayout(FDecorateSelection, value); }

    // --- public, not stored
    bool GetColumnHeaderHints() const { return FColumnHeaderHints; }
    // Header hints only notify, while the fixed separator colour and width below ask for a layout.
    void SetColumnHeaderHints(bool value) { SetAndNotify(FColumnHeaderHints, value); }
    TAlphaColor GetFixedSeparatorColor() const { return FFixedSeparatorColor; }
    void SetFixedSeparatorColor(TAlphaColor value) { SetAndLayout(FFixedSeparatorColor, value); }
    int GetFixedSeparatorWidth() const { return FFixedSeparatorWidth; }
    void SetFixedSeparatorWidth(int value) { SetAndLayout(FFixedSeparatorWidth, value); }
    bool GetColumnHidingEnabled() const { return FColumnHidingEnabled; }
    void SetColumnHidingEnabled(bool value) { SetAndNotify(FColumnHidingEnabled, value); }
    bool GetColumnMovingEnabled() const { return FColumnMovingEnabled; }
    void SetColumnMovingEnabled(bool value) { SetAndNotify(FColumnMovingEnabled, value); }
    bool GetColumnHidingOnGroupingEnabled() const { return FColumnHidingOnGroupingEnabled; }
    void SetColumnHidingOnGroupingEnabled(bool value) { SetAndNotify(FColumnHidingOnGroupingEnabled, value); }
    bool GetColumnHorSizingEnabled() const { return FColumnHorSizingEnabled; }
    void SetColumnHorSizingEnabled(bool value) { SetAndNotify(FColumnHorSizingEnabled, value); }
    bool GetGroupingEnabled() const { return FGroupingEnabled; }
    void SetGroupingEnabled(bool value) { SetAndNotify(FGroupingEnabled, value); }

    // The palette of a group level: the grid's palette with its Dark colour shaded by level.
    const TQuorPalette& GetGroupPalette(int level);
    // Drops every cached level palette, so the next GetGroupPalette rebuilds from the grid's
    // current palette; references returned earlier no longer point at live entries.
    void ClearGroupPalette() override { FGroupPalettes.clear(); }

private:
    // Stores and calls Changed only when the value differs, so setting the same value twice
    // notifies once; T needs operator== and assignment.
    template <typename T> void SetAndNotify(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    // Like SetAndNotify, but it requests a layout before calling Changed, so the layout request
    // always comes first.
    template <typename T> void SetAndLayout(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        RequestLayout();
        Changed();
    }

    bool FColumnAutoWidth = false;
    bool FColumnsHeader = true;
    bool FColumnsQuickMenuVisible = true;
    bool FColumnsQuickCustomization = true;
    // Starts at 0; the setter checks no range.
    int FColumnsQuickCustomizationMaxDropDownCount = 0;
    bool FRowsQuickSelection = false;
    bool FFrozenPlaceQuickSelection = false;
    bool FRowFrozenButtonVisible = false;
    bool FRowAutoHeight = false;
    bool FMainMenuEnabled = true;
    bool FSummaryMenuEnabled = true;
    bool FFocusFollowsMouse = false;
    bool FFastScrollEffect = true;
    bool FMoveLastColumn = false;
    TQuorGridNewRowPlace FNewRowPlace = TQuorGridNewRowPlace::NewRowNone;
    TQuorGridGroupSummaryPlace FGroupSummaryPlace = TQuorGridGroupSummaryPlace::GroupSummaryHide;
    QFont FGroupRowFont;
    int FGroupRowHeight = -1;
    TQuorGridGroupRowStyle FGroupRowStyle = TQuorGridGroupRowStyle::GroupStandard;
    bool FFooterSummaryVisible = false;
    bool FDecorateSelection = false;
    bool FColumnHeaderHints = true;
    TAlphaColor FFixedSeparatorColor = DefaultFixedSeparatorColor;
    int FFixedSeparatorWidth = DefaultFixedSeparatorWidth;
    bool FColumnHidingEnabled = true;
    bool FColumnMovingEnabled = true;
    bool FColumnHidingOnGroupingEnabled = true;
    bool FColumnHorSizingEnabled = true;
    bool FGroupingEnabled = true;
    // Maps a group level to its shaded palette. GetGroupPalette fills it on demand, and std::map
    // keeps earlier references valid as entries are added.
    std::map<int, TQuorPalette> FGroupPalettes;
};

} // namespace Quor
