/*
 * Every setting is a plain field with an in-class default, read through inline getters and changed
 * through setters declared here. The view pointer given to the constructor is the only link to the
 * grid, and the protected helpers reach it. Some getters return a derived value rather than the
 * raw field: the zoom factor depends on FZoomEnabled, and several colours are read out of a brush.
 * Those settings have a matching Set…Brush and Set…Color pair on one field. The line-style enum
 * comes with constexpr predicates, so painting code can ask which lines a style draws without its
 * own switch.
 */
#pragma once
// The appearance and behaviour settings every view shares. Each setter stores the value and, when it
// changed, does the work the setting needs (a layout update of the view, a repaint, the root's scroll-bar
// overflow, its border, clearing sorting or grouping) and then raises OnChange. A setting with a "stored"
// predicate is written to layouts and forms only when the predicate holds.

#include "Base/QuorPalette.h"
#include "DataGrid/Model/QuorGridSelection.h"
#include "Platform/QuorBrush.h"
#include "Platform/QuorTypes.h"

#include <QFont>
#include <QString>

#include <functional>

namespace Quor {

// Only a pointer to the view is held, so a forward declaration is enough here.
class TQuorGridViewBase;

// Backed by quint8, so the setting fits in one byte; FGridLines starts as LinesBoth2D.
enum class TQuorGridLinesStyle : quint8 {
    LinesNone,
    LinesBoth,
    LinesBoth2D,
    LinesHorizontal,
    LinesHorizontal2D,
    LinesVertical
};

// Which lines a style draws: a row's bottom line, a cell's right line, and the 2D styles' extra gap.
constexpr bool DrawsHorizontalLines(TQuorGridLinesStyle style) {
    // Four of the six styles draw horizontal lines: LinesBoth, LinesHorizontal and both 2D styles;
    // LinesNone and LinesVertical give false.
    return style == TQuorGridLinesStyle::LinesBoth || style == TQuorGridLinesStyle::LinesHorizontal ||
           style == TQuorGridLinesStyle::LinesBoth2D || style == TQuorGridLinesStyle::LinesHorizontal2D;
}
// Three styles draw vertical lines: LinesBoth, LinesVertical and LinesBoth2D. LinesHorizontal2D
// draws none, and there is no vertical-only 2D style.
constexpr bool DrawsVerticalLines(TQuorGridLinesStyle style) {
    return style == TQuorGridLinesStyle::LinesBoth || style == TQuorGridLinesStyle::LinesVertical ||
           style == TQuorGridLinesStyle::LinesBoth2D;
}
// True only for LinesBoth2D and LinesHorizontal2D, and both of them also satisfy
// DrawsHorizontalLines.
constexpr bool Is2D(TQuorGridLinesStyle style) {
    return style == TQuorGridLinesStyle::LinesBoth2D || style == TQuorGridLinesStyle::LinesHorizontal2D;
}
// FScrollBarsMode starts as ScrollAuto.
enum class TQuorGridScrollBarsMode { ScrollNone, ScrollBoth, ScrollHorizontal, ScrollVertical, ScrollAuto };
// With ScrollByPixel, the view's root scrolls vertically in pixels; horizontal scrolling counts
// pixels under either value.
enum class TQuorGridScrollItemStyle { ScrollByItem, ScrollByPixel };
// FNewRowHighlightEffect starts as RowFlashEffect.
enum class TQuorGridRowHighlightEffect { RowFlashEffect, RowAlphaEffect };

class TQuorGridViewOptions {
public:
    using TNotifyEvent = std::function<void(TQuorGridViewOptions* sender)>;

    // Initial colour of FGridLineBrush, which GetGridLineColor reads back.
    static constexpr TAlphaColor DefaultGridLineColor = 0xFFD3D3D3;
    // Initial value of FBorderColor.
    static constexpr TAlphaColor DefaultBorderColor = 0xFFA9A9A9;
    // Initial value of FGroupsHeaderTextColor.
    static constexpr TAlphaColor DefaultGroupsHeaderTextColor = 0xFFFFFFFF;
    // Initial FZoomFactor, and also what GetZoomFactor returns while zoom is disabled.
    static constexpr float DefaultZoomFactor = 1.0f;
    // Initial value of FNewRowOpacity.
    static constexpr float DefaultNewRowOpacity = 0.7f;
    // Initial value of FNewRowFlashInterval.
    static constexpr int DefaultNewRowFlashInterval = 70;
    // Floats are stored when they differ from their default by more than this.
    static constexpr float StoredEpsilon = 1e-7f;
    // Defined out of line. IsGroupsHeaderTextStored compares the current text against it by value.
    static const QString DefaultGroupsHeaderText;
    // Defined out of line. IsNewRowTextStored compares the current text against it by value.
    static const QString DefaultNewRowText;

    // Keeps the view pointer without taking ownership; the view must outlive the options.
    explicit TQuorGridViewOptions(TQuorGridViewBase* view);
    virtual ~TQuorGridViewOptions() = default;
    // Copying is deleted, so settings pass between instances only through Assign.
    TQuorGridViewOptions(const TQuorGridViewOptions&) = delete;
    TQuorGridViewOptions& operator=(const TQuorGridViewOptions&) = delete;

    // Copies every setting (not the view nor OnChange), with the effects of each change.
    virtual void Assign(const TQuorGridViewOptions& source);
    TQuorGridViewBase* GetView() const { return FView; }
    // Starts empty, and calling an empty std::function throws std::bad_function_call.
    TNotifyEvent OnChange;

    // --- stored with the form
    bool GetFieldChooserEnabled() const { return FFieldChooserEnabled; }
    void SetFieldChooserEnabled(bool value);
    bool GetAlternatingRowColors() const { return FAlternatingRowColors; }
    void SetAlternatingRowColors(bool value);
    TQuorGridLinesStyle GetGridLines() const { return FGridLines; }
    void SetGridLines(TQuorGridLinesStyle value);
    // Colour and brush share FGridLineBrush, so SetGridLineColor and SetGridLineBrush change the
    // same state.
    TAlphaColor GetGridLineColor() const { return FGridLineBrush.Color(); }
    void SetGridLineColor(TAlphaColor value);
    int GetGridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int value);
    const TBrush& GetGridLineBrush() const { return FGridLineBrush; }
    void SetGridLineBrush(const TBrush& value);
    bool IsGridLineBrushStored() const;
    TStrokeDash GetGridLineStrokeDash() const { return FGridLineStrokeDash; }
    void SetGridLineStrokeDash(TStrokeDash value);
    TQuorGridScrollBarsMode GetScrollBars() const { return FScrollBarsMode; }
    void SetScrollBars(TQuorGridScrollBarsMode value);
    bool GetGroupsHeader() const { return FGroupsHeader; }
    void SetGroupsHeader(bool value);
    const QFont& GetColumnFont() const { return FColumnFont; }
    void SetColumnFont(const QFont& value);
    // The column text colour is kept as the colour of FColumnBrush, a solid brush.
    TAlphaColor GetColumnTextColor() const { return FColumnBrush.Color(); }
    void SetColumnTextColor(TAlphaColor value);
    const QFont& GetCellFont() const { return FCellFont; }
    void SetCellFont(const QFont& value);
    bool GetZoomEnabled() const { return FZoomEnabled; }
    void SetZoomEnabled(bool value);
    // The stored factor while zoom is enabled, else 1: disabling zoom keeps the factor.
    float GetZoomFactor() const { return FZoomEnabled ? FZoomFactor : DefaultZoomFactor; }
    // Returns the raw factor regardless of FZoomEnabled. For example, with zoom disabled and a
    // factor of 1.5, GetZoomFactor gives 1 and this gives 1.5.
    float GetStoredZoomFactor() const { return FZoomFactor; }
    void SetZoomFactor(float value);
    bool IsZoomFactorStored() const;
    bool GetZoomIndicatorActive() const { return FZoomIndicatorActive; }
    void SetZoomIndicatorActive(bool value);
    const TBrush& GetGroupsHeaderBrush() const { return FGroupsHeaderBrush; }
    void SetGroupsHeaderBrush(const TBrush& value);
    bool IsGroupsHeaderBrushStored() const;
    // Reads the colour of FGroupsHeaderBrush, the same field that GetGroupsHeaderBrush returns.
    TAlphaColor GetGroupsHeaderColor() const { return FGroupsHeaderBrush.Color(); }
    void SetGroupsHeaderColor(TAlphaColor value);
    TAlphaColor GetGroupsHeaderTextColor() const { return FGroupsHeaderTextColor; }
    void SetGroupsHeaderTextColor(TAlphaColor value);
    const QFont& GetGroupsHeaderTextFont() const { return FGroupsHeaderTextFont; }
    void SetGroupsHeaderTextFont(const QFont& value);
    const QString& GetGroupsHeaderText() const { return FGroupsHeaderText; }
    void SetGroupsHeaderText(const QString& value);
    // A by-value comparison, so setting the text back to the default makes it unstored again.
    bool IsGroupsHeaderTextStored() const { return FGroupsHeaderText != DefaultGroupsHeaderText; }
    // The stored height when above 0, else three group-header text lines.
    int GetGroupsHeaderHeight() const;
    // The raw field, starting at -1, without the substitution that GetGroupsHeaderHeight makes.
    int GetStoredGroupsHeaderHeight() const { return FGroupsHeaderHeight; }
    void SetGroupsHeaderHeight(int value);
    // Background colour and background brush share FBackgroundBrush.
    TAlphaColor GetBackgroundColor() const { return FBackgroundBrush.Color(); }
    void SetBackgroundColor(TAlphaColor value);
    const TBrush& GetBackgroundBrush() const { return FBackgroundBrush; }
    void SetBackgroundBrush(const TBrush& value);
    bool IsBackgroundBrushStored() const;
    bool GetTransparentBackground() const { return FTransparentBackground; }
    void SetTransparentBackground(bool value);
    bool GetFilterEnabled() const { return FFilterEnabled; }
    void SetFilterEnabled(bool value);
    bool GetFilterPanelAutoHide() const { return FFilterPanelAutoHide; }
    void SetFilterPanelAutoHide(bool value);
    int GetFilterPanelHeight() const { return FFilterPanelHeight; }
    void SetFilterPanelHeight(int value);
    TQuorGridScrollItemStyle GetScrollRowStyle() const { return FScrollRowStyle; }
    void SetScrollRowStyle(TQuorGridScrollItemStyle value);
    bool GetAutoCreateColumns() const { return FAutoCreateColumns; }
    // Inline and store-only: it calls neither Changed nor any of the update helpers.
    void SetAutoCreateColumns(bool value) { FAutoCreateColumns = value; }
    bool GetRubberBandSelection() const { return FRubberBandSelection; }
    void SetRubberBandSelection(bool value);
    TQuorGridSelectionPolicy GetSelectionPolicy() const { return FSelectionPolicy; }
    void SetSelectionPolicy(TQuorGridSelectionPolicy value);
    // The selection handler consults it. When it is false, Shift is stripped and every selection
    // change clears first.
    bool IsMultiSelect() const;
    TQuorGridRowHighlightEffect GetNewRowHighlightEffect() const { return FNewRowHighlightEffect; }
    void SetNewRowHighlightEffect(TQuorGridRowHighlightEffect value);
    int GetNewRowFlashInterval() const { return FNewRowFlashInterval; }
    void SetNewRowFlashInterval(int value);
    float GetNewRowOpacity() const { return FNewRowOpacity; }
    void SetNewRowOpacity(float value);
    bool IsNewRowOpacityStored() const;
    const QString& GetNewRowText() const { return FNewRowText; }
    void SetNewRowText(const QString& value);
    bool IsNewRowTextStored() const { return FNewRowText != DefaultNewRowText; }

    // --- public, not stored
    bool GetColumnsAutoScroll() const { return FColumnsAutoScroll; }
    void SetColumnsAutoScroll(bool value);
    int GetColumnHeight() const { return FColumnHeight; }
    void SetColumnHeight(int value);
    int GetCellHeight() const { return FCellHeight; }
    void SetCellHeight(int value);
    const TQuorPalette& GetCellPalette() const { return FCellPalette; }
    void SetCellPalette(const TQuorPalette& value);
    bool GetSortEnabled() const { return FSortEnabled; }
    void SetSortEnabled(bool value);
    bool GetGroupSortEnabled() const { return FGroupSortEnabled; }
    void SetGroupSortEnabled(bool value);
    bool GetModelDecoration() const { return FModelDecoration; }
    void SetModelDecoration(bool value);
    int GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    TAlphaColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor value);
    bool GetBorderStyled() const { return FBorderStyled; }
    void SetBorderStyled(bool value);
    bool GetDragEnabled() const { return FDragEnabled; }
    void SetDragEnabled(bool value);
    bool GetDropEnabled() const { return FDropEnabled; }
    void SetDropEnabled(bool value);
    bool GetCellButtonAutoRaise() const { return FCellButtonAutoRaise; }
    void SetCellButtonAutoRaise(bool value);
    int GetCellButtonWidth() const { return FCellButtonWidth; }
    void SetCellButtonWidth(int value);
    // Always false, whatever the other options hold.
    bool AllowFilterEditor() const { return false; }

    // The group row colours the table view derives from the style; none here.
    virtual void ClearGroupPalette() {}
    // Re-applies the settings that live on the root primitive (overflow and border); the view calls it
    // once its root exists.
    void ApplyToRoot();

protected:
    // Helpers the setters share; they are protected so that derived options can reuse them.
    void Changed();
    void RequestLayout();
    void RepaintGrid();
    void RepaintRoot();
    void UpdateBorder();
    void UpdateScrollBars();

private:
    TQuorGridViewBase* FView; // not owned
    bool FFieldChooserEnabled = true;
    // The 2D style with both directions is the default.
    TQuorGridLinesStyle FGridLines = TQuorGridLinesStyle::LinesBoth2D;
    int FGridLineWidth = 1;
    TBrush FGridLineBrush{TBrushKind::Solid, DefaultGridLineColor};
    TStrokeDash FGridLineStrokeDash = TStrokeDash::Solid;
    bool FAlternatingRowColors = true;
    TQuorGridScrollBarsMode FScrollBarsMode = TQuorGridScrollBarsMode::ScrollAuto;
    bool FGroupsHeader = true;
    TQuorGridScrollItemStyle FScrollRowStyle = TQuorGridScrollItemStyle::ScrollByItem;
    bool FColumnsAutoScroll = true;
    // Starts at -1, like FCellHeight, FGroupsHeaderHeight, FFilterPanelHeight and
    // FCellButtonWidth.
    int FColumnHeight = -1;
    QFont FColumnFont;
    TBrush FColumnBrush{TBrushKind::Solid, 0};
    int FCellHeight = -1;
    TQuorPalette FCellPalette;
    QFont FCellFont;
    bool FSortEnabled = true;
    bool FGroupSortEnabled = true;
    bool FModelDecoration = true;
    bool FRubberBandSelection = true;
    int FBorderWidth = 0;
    TAlphaColor FBorderColor = DefaultBorderColor;
    bool FBorderStyled = true;
    TBrush FBackgroundBrush{TBrushKind::Solid, 0};
    TBrush FGroupsHeaderBrush{TBrushKind::Solid, 0};
    TAlphaColor FGroupsHeaderTextColor = DefaultGroupsHeaderTextColor;
    QFont FGroupsHeaderTextFont;
    QString FGroupsHeaderText = DefaultGroupsHeaderText;
    int FGroupsHeaderHeight = -1;
    bool FTransparentBackground = false;
    bool FFilterEnabled = true;
    bool FFilterPanelAutoHide = false;
    int FFilterPanelHeight = -1;
    bool FDragEnabled = false;
    bool FDropEnabled = false;
    bool FZoomEnabled = true;
    // Kept while zoom is disabled, so re-enabling zoom restores the previous factor.
    float FZoomFactor = DefaultZoomFactor;
    bool FZoomIndicatorActive = true;
    bool FCellButtonAutoRaise = false;
    int FCellButtonWidth = -1;
    bool FAutoCreateColumns = true;
    TQuorGridSelectionPolicy FSelectionPolicy = TQuorGridSelectionPolicy::RowSelection;
    TQuorGridRowHighlightEffect FNewRowHighlightEffect = TQuorGridRowHighlightEffect::RowFlashEffect;
    int FNewRowFlashInterval = DefaultNewRowFlashInterval;
    float FNewRowOpacity = DefaultNewRowOpacity;
    QString FNewRowText = DefaultNewRowText;
};

} // namespace Quor
