/*
 * Draws and drives the group-by panel and its tabs. The panel keeps one tab primitive per grouping
 * column of the view, in group order, and rebuilds that list only when the view's groups change.
 * LayoutPanel sizes the panel, places the tabs as a staircase and then places the field chooser
 * button. Each tab paints its column's caption on a styled header item, passes clicks on as header
 * clicks, starts column drags and hands drop checks to its parent. Its close button ungroups
 * through a queued call, because the re-layout that follows deletes the tab and the button itself.
 * Tabs also serve as field chooser entries, which hide the close button and ignore clicks.
 */
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Base/QuorStyledControls.h"
#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridFieldChooser.h"
#include "DataGrid/View/QuorGridViewButtons.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"

#include <QPainter>

#include <cmath>

namespace Quor {

// --- Close button -------------------------------------------------------------------------------------------

TQuorGridHeaderColumnTabCloseButtonGraphic::TQuorGridHeaderColumnTabCloseButtonGraphic(
    TQuorGridTableGroupPanelColumnGraphic* tab)
    : TQuorGraphicPrimitive(tab)
    , FTab(tab) {}

void TQuorGridHeaderColumnTabCloseButtonGraphic::PaintEvent(TQuorPainter& painter) {
    // The cross darkens from grey to black while the pointer is over it.
    const TAlphaColor color = IsMouseOver() ? 0xFF000000 : 0xFF606060;
    painter.SetPenThickness(1);
    // The 3-pixel inset keeps both diagonals inside the box: at Size 12 they run from (3,3) to
    // (9,9) and from (9,3) to (3,9).
    const int inset = 3;
    const int w = GetWidth();
    const int h = GetHeight();
    TStrokeBrush pen = painter.Stroke();
    pen.SetColor(color);
    painter.SetPenBrush(pen);
    painter.DrawLine(TPoint(inset, inset), TPoint(w - inset, h - inset));
    painter.DrawLine(TPoint(w - inset, inset), TPoint(inset, h - inset));
}

void TQuorGridHeaderColumnTabCloseButtonGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                                   TShiftState shift) {
    if (CheckClickEvent(point, button, shift))
        FTab->Ungroup(); // frees this button with its tab: nothing of it is used afterwards
}

// --- Tab ----------------------------------------------------------------------------------------------------

TQuorGridTableGroupPanelColumnGraphic::TQuorGridTableGroupPanelColumnGraphic(TQuorGraphicPrimitive* parent,
                                                                             TQuorGridTableView* view,
                                                                             TQuorGridTableColumnBase* column)
    : TQuorGraphicPrimitive(parent)
    , FView(view)
    , FColumn(column)
    , FCloseButtonGP(new TQuorGridHeaderColumnTabCloseButtonGraphic(this)) {
    // With this hit ID, hit testing reports the tab as a tab column, and HitColumnIndex supplies
    // which column.
    SetID(int(TQuorGridHitInfo::hitTabColumn));
}

int TQuorGridTableGroupPanelColumnGraphic::HitColumnIndex() const {
    return FColumn->GetIndex();
}

TSize TQuorGridTableGroupPanelColumnGraphic::SizeHint() const {
    const TQuorGridMetrics& metrics = FView->GetGrid()->GetMetrics();
    const QFont font = FView->ZoomedFont(FView->GetOptions().GetColumnFont());
    // The caption is measured at scale 1.0 in the zoomed column font.
    TSize hint = metrics.column_sizeHint(FColumn, font, FColumn->GetCaption(), 1.0f);
    const int margin = TQuorGridTableGroupPanelGraphic::Margin;
    // Room for the close button and one Margin is added, then clamped to 40..250. For example, a
    // caption hint of 100 gives 100 + 12 + 5 = 117.
    hint.cx = std::clamp(hint.cx + TQuorGridHeaderColumnTabCloseButtonGraphic::Size + margin, MinWidth, MaxWidth);
    // The tab is never shorter than the header text height plus 4.
    hint.cy = std::max(hint.cy, FView->GetHeaderTextHeight() + 4);
    return hint;
}

void TQuorGridTableGroupPanelColumnGraphic::Layout() {
    constexpr int size = TQuorGridHeaderColumnTabCloseButtonGraphic::Size;
    const auto* table = dynamic_cast<const TQuorGridTableColumn*>(FColumn);
    // Chooser entries never show the button. Table columns show it only while grouping is enabled
    // for them, and any other column kind always shows it.
    FCloseButtonGP->SetVisibility(!FChooserEntry && (!table || table->GetGroupingEnabled()));
    // The button is right-aligned with one Margin and centred vertically: a 117 x 22 tab gives x =
    // 100 and top = 5.
    const int x = GetWidth() - size - TQuorGridTableGroupPanelGraphic::Margin;
    FCloseButtonGP->SetRect(TRect(x, (GetHeight() - size) / 2, x + size, (GetHeight() - size) / 2 + size));
}

void TQuorGridTableGroupPanelColumnGraphic::Ungroup() {
    // From the event loop: the new layout frees this tab and its button, whose handler calls here.
    TQuorGridTableView* view = FView;
    // The index is captured instead of the column pointer, so the queued call looks the column up
    // again and does nothing if that index no longer holds a table column.
    const int index = FColumn->GetIndex();
    QMetaObject::invokeMethod(
        view->GetGrid(),
        [view, index] {
            auto* column = dynamic_cast<TQuorGridTableColumn*>(view->GetColumn(index));
            if (!column)
                return;
            // Both changes are made inside one view update held by this scoped object.
            TQuorGridViewUpdate update(*view);
            column->SetGroupIndex(-1);
            // The column is shown again, since leaving the grouping is paired here with becoming
            // visible.
            column->SetVisible(true);
        },
        Qt::QueuedConnection);
}

void TQuorGridTableGroupPanelColumnGraphic::PaintEvent(TQuorPainter& painter) {
    QPainter* canvas = painter.PlatformCanvas();
    const TRect bounds(0, 0, GetWidth(), GetHeight());
    // The styled background needs both a platform canvas and an owning graphic control; without
    // either, only the caption is drawn. Saving and restoring keeps the style painting from
    // changing the canvas state used afterwards.
    if (canvas && GraphicControl()) {
        canvas->save();
        PaintStyledElement(*canvas, *GraphicControl(), QStringLiteral("headeritemstyle"),
                           painter.FromPixelRect(bounds).toAlignedRect(), QStyle::State_Enabled | QStyle::State_Raised);
        canvas->restore();
    }
    const int margin = TQuorGridTableGroupPanelGraphic::Margin;
    painter.SetFont(FView->ZoomedFont(FView->GetOptions().GetColumnFont()));
    const TQuorThemeManager& theme = FView->GetGrid()->GetThemeManager();
    // A field chooser's entry takes the light shade colour where it reads on the tab.
    painter.SetTextColor(FChooserEntry ? ReadableTextColor(theme.ShadePalette().GetLight(), 0xFF000000,
                                                           theme.GetWindowBackgroundBrush().Color())
                                       : 0xFF000000);
    // The caption stops 2 pixels before a visible close button, otherwise one Margin before the
    // right edge. The max below keeps the text rectangle from having a negative width.
    const int right = FCloseButtonGP->GetVisibility() ? FCloseButtonGP->GetLeft() - 2 : bounds.Right - margin;
    painter.DrawText(TRect(margin, 0, std::max(margin, right), bounds.Bottom), FColumn->GetCaption(), false, 0,
                     TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);
}

void TQuorGridTableGroupPanelColumnGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                              TShiftState shift) {
    // A plain tab click acts like a header click, so it sorts by the column according to the Shift
    // and Ctrl rules.
    if (!FChooserEntry && CheckClickEvent(point, button, shift))
        FColumn->DoClick(shift);
}

bool TQuorGridTableGroupPanelColumnGraphic::StartDragDropEvent(const TPoint& /*point*/) {
    // A tab drag starts only when the options allow moving columns.
    return FView->GetOptions().GetColumnMovingEnabled();
}

TQuorDragDropObject* TQuorGridTableGroupPanelColumnGraphic::CreateDragDropObject(const TPoint& point) {
    return FView->CreateColumnDragObject(this, FColumn, point);
}

bool TQuorGridTableGroupPanelColumnGraphic::CheckDragDropEvent(const TPoint& point,
                                                               TQuorDragDropObject* dragDropObject) {
    // A tab under the pointer stands for the panel around it (the group panel, or a field chooser list).
    TQuorGraphicPrimitive* panel = ParentGP();
    // The point is mapped through site coordinates into the parent's own coordinates before the
    // parent decides.
    return panel->CheckDragDropEvent(panel->LocalPointFromSite(MapToSite(point)), dragDropObject);
}

// --- Panel --------------------------------------------------------------------------------------------------

TQuorGridTableGroupPanelGraphic::TQuorGridTableGroupPanelGraphic(TQuorGraphicPrimitive* parent,
                                                                 TQuorGridTableView* view)
    : TQuorGraphicPrimitive(parent)
    , FView(view)
    , FFieldChooserButton(new TQuorGridFieldChooserButtonPrimitive(this, parent->ParentGP(), view)) {
    SetID(int(TQuorGridHitInfo::hitGroupPanel));
    // Z index 80 places the panel relative to its sibling primitives.
    SetZIndex(ZIndex);
}

void TQuorGridTableGroupPanelGraphic::SyncTabs() {
    const std::vector<TQuorGridColumnBase*>& groups = FView->GetGroups();
    // If the same columns are already present in the same order, the existing tabs stay as they
    // are.
    bool same = groups.size() == FColumnsGPs.size();
    for (std::size_t i = 0; same && i < groups.size(); ++i)
        same = FColumnsGPs[i]->GetColumn() == groups[i];
    if (same)
        return;
    // Tabs of columns still grouped are kept (one of them may be dragged now); the others go.
    std::vector<TQuorGridTableGroupPanelColumnGraphic*> tabs;
    for (TQuorGridColumnBase* column : groups) {
        auto found = std::find_if(FColumnsGPs.begin(), FColumnsGPs.end(),
                                  [column](const auto* tab) { return tab->GetColumn() == column; });
        if (found != FColumnsGPs.end()) {
            tabs.push_back(*found);
            // Erasing each match leaves only the tabs of ungrouped columns in FColumnsGPs, and
            // those are deleted below.
            FColumnsGPs.erase(found);
        } else {
            // Group columns are taken to be table columns here.
            tabs.push_back(new TQuorGridTableGroupPanelColumnGraphic(this, FView,
                                                                    static_cast<TQuorGridTableColumnBase*>(column)));
        }
    }
    for (TQuorGridTableGroupPanelColumnGraphic* gone : FColumnsGPs)
        delete gone;
    FColumnsGPs = std::move(tabs);
}

int TQuorGridTableGroupPanelGraphic::LayoutPanel(int width) {
    // When the panel is hidden, its tabs are not synced and it takes no height.
    const bool shown = FView->GetOptions().GetGroupsHeader();
    SetVisibility(shown);
    if (!shown)
        return 0;
    SyncTabs();
    const int panelHeight = FView->GetOptions().GetGroupsHeaderHeight();
    int height = panelHeight;
    int top = 0;
    if (!FColumnsGPs.empty()) {
        const int tabHeight = FColumnsGPs.front()->SizeHint().cy;
        // The stack height uses the first tab's height for every tab. For example, three 22-pixel
        // tabs give 22 + 7 * 2 = 36.
        const int stack = tabHeight + TabStep * (int(FColumnsGPs.size()) - 1);
        // If the centring margin is smaller than TabStep, the panel grows instead. With a height
        // of 40, (40 - 36) / 2 = 2 < 7, so the height becomes 36 + 14 = 50 and the top becomes 7.
        // A single tab fits: top = 9.
        if (TabStep > (panelHeight - stack) / 2.0) {
            height = stack + 2 * TabStep;
            top = TabStep;
        } else {
            // Centred; a half pixel rounds to even.
            top = int(std::nearbyint((panelHeight - stack) / 2.0));
        }
        // Each tab starts TabGap to the right of the previous one and TabStep lower.
        int x = TabGap;
        for (TQuorGridTableGroupPanelColumnGraphic* tab : FColumnsGPs) {
            const TSize hint = tab->SizeHint();
            tab->SetRect(TRect(x, top, x + hint.cx, top + hint.cy));
            tab->Layout();
            x += hint.cx + TabGap;
            top += TabStep;
        }
    }
    SetRect(TRect(0, 0, width, height));
    FFieldChooserButton->SetVisibility(FView->GetOptions().GetFieldChooserEnabled());
    const int side = FFieldChooserButton->ButtonSize();
    // The field chooser button sits at a fixed top-right spot, whatever the tab layout.
    const int buttonLeft = width - side - TQuorGridFieldChooserButtonPrimitive::RightInset;
    FFieldChooserButton->SetRect(TRect(buttonLeft, TQuorGridFieldChooserButtonPrimitive::Top, buttonLeft + side,
                                       TQuorGridFieldChooserButtonPrimitive::Top + side));
    return height;
}

void TQuorGridTableGroupPanelGraphic::PaintEvent(TQuorPainter& painter) {
    const TQuorGridViewOptions& options = FView->GetOptions();
    const TRect bounds(0, 0, GetWidth(), GetHeight());
    const TBrush& brush = FView->GetGrid()->GetThemeManager().GetGridHeaderBrush();
    // The whole panel is filled with the header brush first.
    painter.FillRect(bounds, brush);
    if (FColumnsGPs.empty()) {
        painter.SetFont(options.GetGroupsHeaderTextFont());
        // The default white hint would vanish on a light or textured panel: it takes a grey that reads there.
        TAlphaColor text = options.GetGroupsHeaderTextColor();
        const QColor fill = QColor::fromRgba(brush.Color());
        // Only a solid, non-transparent fill with a lightness of at most 0.6 counts as dark.
        const bool darkFill = brush.Kind() == TBrushKind::Solid && fill.alpha() > 0 && fill.lightnessF() <= 0.6;
        // Only the default colour is replaced; a colour set by the user is kept.
        if (text == TQuorGridViewOptions::DefaultGroupsHeaderTextColor && !darkFill)
            text = LightPanelTextColor;
        painter.SetTextColor(text);
        painter.DrawText(TRect(Margin, Margin, bounds.Right - Margin, bounds.Bottom - Margin),
                         options.GetGroupsHeaderText(), false, 0, TAlignment::taLeftJustify,
                         TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);
        return;
    }
    // Connectors: down from each tab, then across to the next.
    TStrokeBrush pen = painter.Stroke();
    pen.SetColor(FView->GetGrid()->GetThemeManager().ShadeColor());
    painter.SetPenBrush(pen);
    // The pen scales with the control and is at least 1 pixel; for example, a scale of 1.5 rounds
    // to 2.
    painter.SetPenThickness(std::max(1, int(std::lround(GraphicControl() ? GraphicControl()->GetScaleFactor() : 1))));
    for (std::size_t i = 0; i + 1 < FColumnsGPs.size(); ++i) {
        const TRect r = FColumnsGPs[i]->GetRect();
        const int x = r.Right - TabGap;
        // A 3-pixel drop from near the right of tab i, then a horizontal line that ends at r.Right
        // + TabGap, which is the left edge of the next tab.
        painter.DrawLine(TPoint(x, r.Bottom), TPoint(x, r.Bottom + 3));
        painter.DrawLine(TPoint(x, r.Bottom + 3), TPoint(r.Right + TabGap, r.Bottom + 3));
    }
}

bool TQuorGridTableGroupPanelGraphic::CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) {
    auto* drag = dynamic_cast<TQuorGridTableDragColumnObject*>(dragDropObject);
    // Only column drag objects are accepted; the drag object itself decides whether this panel is
    // a valid header drop target at the point.
    return drag && drag->CheckDropHeaderTarget(this, point);
}

} // namespace Quor
