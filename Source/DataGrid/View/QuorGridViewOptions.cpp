/*
 * Holds the grid view's display and behaviour settings and turns each change into its visible
 * effect. Most setters go through Store and act only when the value really changed, then request a
 * view layout, a grid repaint, a root primitive repaint or a border or scroll-bar update, and
 * finally raise OnChange. A few setters skip the equality check or leave out OnChange, as noted at
 * each. The Is...Stored predicates report whether a value differs from its default. Assign copies
 * a whole set through the same setters, so every copied value triggers its usual effects. The view
 * pointer may be null, and every effect checks it before use.
 */
#include "DataGrid/View/QuorGridViewOptions.h"

#include "DataGrid/Model/QuorDataGridModelController.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"
#include "Platform/QuorAssert.h"

#include <QFontMetrics>

#include <cmath>

QUOR_UNIT("Source/DataGrid/QuorDataGrid");

namespace Quor {

const QString TQuorGridViewOptions::DefaultGroupsHeaderText =
    QStringLiteral("Drag a column header here to group by that column");
const QString TQuorGridViewOptions::DefaultNewRowText = QStringLiteral("Click here to add a new row");

namespace {

// Stores `value` in `field`; true when it changed.
template <typename T> bool Store(T& field, const T& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

// True only for a solid brush of exactly this color; any other kind or color counts as differing.
bool IsSolidOf(const TBrush& brush, TAlphaColor color) {
    return brush == TBrush(TBrushKind::Solid, color);
}

using TScrollOverflow = TQuorScrollableGraphicPrimitive::TScrollOverflow;

} // namespace

// With a view and grid present the palette starts as the grid's own; otherwise it keeps its
// default.
TQuorGridViewOptions::TQuorGridViewOptions(TQuorGridViewBase* view)
    : FView(view) {
    if (FView && FView->GetGrid())
        FCellPalette = FView->GetGrid()->GetPalette();
}

// --- Effects -----------------------------------------------------------------------------------------------

void TQuorGridViewOptions::Changed() {
    if (OnChange)
        OnChange(this);
}

void TQuorGridViewOptions::RequestLayout() {
    if (FView)
        FView->RequestUpdateLayout();
}

void TQuorGridViewOptions::RepaintGrid() {
    if (FView && FView->GetGrid())
        FView->GetGrid()->update();
}

void TQuorGridViewOptions::RepaintRoot() {
    if (FView && FView->GetViewGraphic())
        FView->GetViewGraphic()->Update();
}

// Width and color are pushed to the root primitive, which is then laid out and repainted;
// FBorderStyled is not consulted here.
void TQuorGridViewOptions::UpdateBorder() {
    TQuorGridViewPrimitiveBase* root = FView ? FView->GetViewGraphic() : nullptr;
    if (!root)
        return;
    root->SetBorder(FBorderWidth);
    root->SetBorderColor(FBorderColor);
    root->UpdateLayout();
    root->Update();
}

void TQuorGridViewOptions::UpdateScrollBars() {
    TQuorGridViewPrimitiveBase* root = FView ? FView->GetViewGraphic() : nullptr;
    if (!root)
        return;
    // None, Both and Auto set both axes in one call; the two single-axis modes set each axis
    // separately.
    switch (FScrollBarsMode) {
    case TQuorGridScrollBarsMode::ScrollNone:
        root->SetOverflow(TScrollOverflow::gsoNone);
        break;
    case TQuorGridScrollBarsMode::ScrollBoth:
        root->SetOverflow(TScrollOverflow::gsoVisible);
        break;
    case TQuorGridScrollBarsMode::ScrollHorizontal:
        root->SetOverflowX(TScrollOverflow::gsoNone);
        root->SetOverflowY(TScrollOverflow::gsoVisible);
        break;
    case TQuorGridScrollBarsMode::ScrollVertical:
        root->SetOverflowX(TScrollOverflow::gsoVisible);
        root->SetOverflowY(TScrollOverflow::gsoNone);
        break;
    case TQuorGridScrollBarsMode::ScrollAuto:
        root->SetOverflow(TScrollOverflow::gsoAuto);
        break;
    }
}

// Applies the scroll-bar and border state to the root without raising OnChange.
void TQuorGridViewOptions::ApplyToRoot() {
    UpdateScrollBars();
    UpdateBorder();
}

// --- Stored with the form ----------------------------------------------------------------------------------

void TQuorGridViewOptions::SetFieldChooserEnabled(bool value) {
    if (Store(FFieldChooserEnabled, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetAlternatingRowColors(bool value) {
    if (Store(FAlternatingRowColors, value))
        Changed();
}

void TQuorGridViewOptions::SetGridLines(TQuorGridLinesStyle value) {
    FGridLines = value; // set unconditionally: the group row style re-applies it
    RequestLayout();
    Changed();
}

// Only the color is replaced; the rest of the brush is kept, and going through SetGridLineBrush
// gives the same layout request and notification.
void TQuorGridViewOptions::SetGridLineColor(TAlphaColor value) {
    if (FGridLineBrush.Color() == value)
        return;
    TBrush brush = FGridLineBrush;
    brush.SetColor(value);
    SetGridLineBrush(brush);
}

void TQuorGridViewOptions::SetGridLineWidth(int value) {
    if (Store(FGridLineWidth, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetGridLineBrush(const TBrush& value) {
    if (Store(FGridLineBrush, value)) {
        RequestLayout();
        Changed();
    }
}

bool TQuorGridViewOptions::IsGridLineBrushStored() const {
    // Stored only when the brush is not the default solid grid-line color.
    return !IsSolidOf(FGridLineBrush, DefaultGridLineColor);
}

void TQuorGridViewOptions::SetGridLineStrokeDash(TStrokeDash value) {
    if (Store(FGridLineStrokeDash, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetScrollBars(TQuorGridScrollBarsMode value) {
    if (Store(FScrollBarsMode, value)) {
        UpdateScrollBars();
        Changed();
    }
}

void TQuorGridViewOptions::SetGroupsHeader(bool value) {
    if (Store(FGroupsHeader, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetColumnFont(const QFont& value) {
    if (!Store(FColumnFont, value))
        return;
    // The column height follows the font: the point size when positive, else the pixel size; QFont
    // reports -1 for the unused one, so a 14-pixel font gives 14. This replaces any height set by
    // SetColumnHeight without going through it.
    FColumnHeight = Round(FColumnFont.pointSizeF() > 0 ? FColumnFont.pointSizeF() : FColumnFont.pixelSize());
    RequestLayout();
    Changed();
}

void TQuorGridViewOptions::SetColumnTextColor(TAlphaColor value) {
    // The brush is changed in place and only OnChange is raised; no layout is requested.
    if (FColumnBrush.Color() == value)
        return;
    FColumnBrush.SetColor(value);
    Changed();
}

void TQuorGridViewOptions::SetCellFont(const QFont& value) {
    if (Store(FCellFont, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetZoomEnabled(bool value) {
    if (Store(FZoomEnabled, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetZoomFactor(float value) {
    if (Store(FZoomFactor, value)) {
        RequestLayout();
        Changed();
    }
}

bool TQuorGridViewOptions::IsZoomFactorStored() const {
    // Compared within StoredEpsilon, since a float read back may not equal the default exactly.
    return std::abs(FZoomFactor - DefaultZoomFactor) > StoredEpsilon;
}

void TQuorGridViewOptions::SetZoomIndicatorActive(bool value) {
    if (Store(FZoomIndicatorActive, value))
        Changed();
}

void TQuorGridViewOptions::SetGroupsHeaderBrush(const TBrush& value) {
    if (Store(FGroupsHeaderBrush, value))
        Changed();
}

bool TQuorGridViewOptions::IsGroupsHeaderBrushStored() const {
    // Stored only when the brush differs from a solid brush of color 0.
    return !IsSolidOf(FGroupsHeaderBrush, 0);
}

void TQuorGridViewOptions::SetGroupsHeaderColor(TAlphaColor value) {
    if (FGroupsHeaderBrush.Color() == value)
        return;
    TBrush brush = FGroupsHeaderBrush;
    brush.SetColor(value);
    SetGroupsHeaderBrush(brush);
}

void TQuorGridViewOptions::SetGroupsHeaderTextColor(TAlphaColor value) {
    if (Store(FGroupsHeaderTextColor, value))
        Changed();
}

void TQuorGridViewOptions::SetGroupsHeaderTextFont(const QFont& value) {
    FGroupsHeaderTextFont = value; // no notification: the style change rewrites it before a layout
}

void TQuorGridViewOptions::SetGroupsHeaderText(const QString& value) {
    if (Store(FGroupsHeaderText, value))
        Changed();
}

int TQuorGridViewOptions::GetGroupsHeaderHeight() const {
    // An explicit positive height wins; with none, the grid's pixel metric is used, and without a
    // grid the height is GroupPanelTextLines times the line height of the header font.
    if (FGroupsHeaderHeight > 0)
        return FGroupsHeaderHeight;
    if (FView && FView->GetGrid())
        return FView->GetGrid()->GetMetrics().GetPixelMetric(TQuorGridMetrics::pmGridGroupPanelHeight);
    return TQuorGridMetrics::GroupPanelTextLines * QFontMetrics(FGroupsHeaderTextFont).height();
}

void TQuorGridViewOptions::SetGroupsHeaderHeight(int value) {
    if (Store(FGroupsHeaderHeight, value))
        RequestLayout(); // no notification
}

void TQuorGridViewOptions::SetBackgroundColor(TAlphaColor value) {
    if (FBackgroundBrush.Color() == value)
        return;
    TBrush brush = FBackgroundBrush;
    brush.SetColor(value);
    // Unlike SetBackgroundBrush alone, a color change also repaints the grid.
    SetBackgroundBrush(brush);
    RepaintGrid();
}

void TQuorGridViewOptions::SetBackgroundBrush(const TBrush& value) {
    if (Store(FBackgroundBrush, value))
        Changed();
}

bool TQuorGridViewOptions::IsBackgroundBrushStored() const {
    return !IsSolidOf(FBackgroundBrush, 0);
}

void TQuorGridViewOptions::SetTransparentBackground(bool value) {
    if (Store(FTransparentBackground, value)) {
        RepaintGrid();
        Changed();
    }
}

void TQuorGridViewOptions::SetFilterEnabled(bool value) {
    if (Store(FFilterEnabled, value))
        Changed();
}

void TQuorGridViewOptions::SetFilterPanelAutoHide(bool value) {
    if (Store(FFilterPanelAutoHide, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetFilterPanelHeight(int value) {
    if (Store(FFilterPanelHeight, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetScrollRowStyle(TQuorGridScrollItemStyle value) {
    if (Store(FScrollRowStyle, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetRubberBandSelection(bool value) {
    if (Store(FRubberBandSelection, value))
        Changed();
}

void TQuorGridViewOptions::SetSelectionPolicy(TQuorGridSelectionPolicy value) {
    if (Store(FSelectionPolicy, value)) {
        RequestLayout();
        Changed();
    }
}

// Only the two multi-selection policies count; any other policy is single selection.
bool TQuorGridViewOptions::IsMultiSelect() const {
    return FSelectionPolicy == TQuorGridSelectionPolicy::MultiRowSelection ||
           FSelectionPolicy == TQuorGridSelectionPolicy::MultiCellSelection;
}

void TQuorGridViewOptions::SetNewRowHighlightEffect(TQuorGridRowHighlightEffect value) {
    if (Store(FNewRowHighlightEffect, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetNewRowFlashInterval(int value) {
    if (Store(FNewRowFlashInterval, value))
        Changed();
}

void TQuorGridViewOptions::SetNewRowOpacity(float value) {
    if (Store(FNewRowOpacity, value))
        Changed();
}

bool TQuorGridViewOptions::IsNewRowOpacityStored() const {
    return std::abs(FNewRowOpacity - DefaultNewRowOpacity) > StoredEpsilon;
}

void TQuorGridViewOptions::SetNewRowText(const QString& value) {
    if (Store(FNewRowText, value))
        Changed();
}

// --- Public, not stored ------------------------------------------------------------------------------------

void TQuorGridViewOptions::SetColumnsAutoScroll(bool value) {
    if (Store(FColumnsAutoScroll, value))
        Changed();
}

void TQuorGridViewOptions::SetColumnHeight(int value) {
    if (Store(FColumnHeight, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetCellHeight(int value) {
    if (Store(FCellHeight, value)) {
        RequestLayout();
        Changed();
    }
}

void TQuorGridViewOptions::SetCellPalette(const TQuorPalette& value) {
    if (Store(FCellPalette, value))
        Changed();
}

void TQuorGridViewOptions::SetSortEnabled(bool value) {
    if (!Store(FSortEnabled, value))
        return;
    // Turning sorting off clears the controller's sorting and refreshes it; turning it on restores
    // nothing.
    if (!value && FView) {
        TQuorGridModelController& controller = FView->GetModelController();
        controller.ClearSorting();
        controller.Refresh();
    }
    Changed();
}

void TQuorGridViewOptions::SetGroupSortEnabled(bool value) {
    if (!Store(FGroupSortEnabled, value))
        return;
    // Turning group sorting off removes the view's grouping.
    if (!value && FView)
        FView->ClearGrouping();
    Changed();
}

void TQuorGridViewOptions::SetModelDecoration(bool value) {
    if (Store(FModelDecoration, value)) {
        RepaintRoot();
        Changed();
    }
}

void TQuorGridViewOptions::SetBorderWidth(int value) {
    FBorderStyled = false; // a width set by hand; a style change still overwrites it
    if (Store(FBorderWidth, value)) {
        UpdateBorder();
        Changed();
    }
}

void TQuorGridViewOptions::SetBorderColor(TAlphaColor value) {
    if (Store(FBorderColor, value)) {
        UpdateBorder();
        Changed();
    }
}

void TQuorGridViewOptions::SetBorderStyled(bool value) {
    if (Store(FBorderStyled, value)) {
        UpdateBorder();
        Changed();
    }
}

void TQuorGridViewOptions::SetDragEnabled(bool value) {
    // No equality check, so OnChange is raised even when the value is unchanged.
    FDragEnabled = value;
    Changed();
}

void TQuorGridViewOptions::SetDropEnabled(bool value) {
    // Raises OnChange on every call, changed or not.
    FDropEnabled = value;
    Changed();
}

void TQuorGridViewOptions::SetCellButtonAutoRaise(bool value) {
    if (Store(FCellButtonAutoRaise, value)) {
        RepaintRoot();
        Changed();
    }
}

void TQuorGridViewOptions::SetCellButtonWidth(int value) {
    if (!Store(FCellButtonWidth, value))
        return;
    // Lays out the root primitive directly instead of requesting a view layout.
    if (FView && FView->GetViewGraphic())
        FView->GetViewGraphic()->UpdateLayout();
    Changed();
}

// --- Copy --------------------------------------------------------------------------------------------------

void TQuorGridViewOptions::Assign(const TQuorGridViewOptions& source) {
    // Every field goes through its setter, so only values that differ cause effects, and the order
    // matters where setters touch one another.
    SetFieldChooserEnabled(source.FFieldChooserEnabled);
    SetAlternatingRowColors(source.FAlternatingRowColors);
    SetGridLines(source.FGridLines);
    SetGridLineWidth(source.FGridLineWidth);
    SetGridLineBrush(source.FGridLineBrush);
    SetGridLineStrokeDash(source.FGridLineStrokeDash);
    SetScrollBars(source.FScrollBarsMode);
    SetGroupsHeader(source.FGroupsHeader);
    SetColumnFont(source.FColumnFont);
    // The text color is taken through the getter, since it lives inside the column brush.
    SetColumnTextColor(source.GetColumnTextColor());
    SetCellFont(source.FCellFont);
    SetZoomEnabled(source.FZoomEnabled);
    SetZoomFactor(source.FZoomFactor);
    SetZoomIndicatorActive(source.FZoomIndicatorActive);
    SetGroupsHeaderBrush(source.FGroupsHeaderBrush);
    SetGroupsHeaderTextColor(source.FGroupsHeaderTextColor);
    SetGroupsHeaderTextFont(source.FGroupsHeaderTextFont);
    SetGroupsHeaderText(source.FGroupsHeaderText);
    SetGroupsHeaderHeight(source.FGroupsHeaderHeight);
    SetBackgroundBrush(source.FBackgroundBrush);
    SetTransparentBackground(source.FTransparentBackground);
    SetFilterEnabled(source.FFilterEnabled);
    SetFilterPanelAutoHide(source.FFilterPanelAutoHide);
    SetFilterPanelHeight(source.FFilterPanelHeight);
    SetScrollRowStyle(source.FScrollRowStyle);
    SetAutoCreateColumns(source.FAutoCreateColumns);
    SetRubberBandSelection(source.FRubberBandSelection);
    SetSelectionPolicy(source.FSelectionPolicy);
    SetNewRowHighlightEffect(source.FNewRowHighlightEffect);
    SetNewRowFlashInterval(source.FNewRowFlashInterval);
    SetNewRowOpacity(source.FNewRowOpacity);
    SetNewRowText(source.FNewRowText);
    SetColumnsAutoScroll(source.FColumnsAutoScroll);
    SetColumnHeight(source.FColumnHeight);
    SetCellHeight(source.FCellHeight);
    SetCellPalette(source.FCellPalette);
    SetSortEnabled(source.FSortEnabled);
    SetGroupSortEnabled(source.FGroupSortEnabled);
    SetModelDecoration(source.FModelDecoration);
    SetBorderColor(source.FBorderColor);
    // SetBorderWidth always clears FBorderStyled, so it is called only when widths differ and
    // before SetBorderStyled, which then copies the source flag.
    if (source.FBorderWidth != FBorderWidth)
        SetBorderWidth(source.FBorderWidth);
    SetBorderStyled(source.FBorderStyled);
    SetDragEnabled(source.FDragEnabled);
    SetDropEnabled(source.FDropEnabled);
    SetCellButtonAutoRaise(source.FCellButtonAutoRaise);
    SetCellButtonWidth(source.FCellButtonWidth);
}

} // namespace Quor
