#pragma once
// The group-by box above the header line: one tab per grouping column in group order, laid out as a
// staircase with connectors, each with a close button that ungroups its column; without tabs it shows the
// options' hint text. Headers and tabs dropped on it group their column at the position under the pointer.

#include "Base/QuorGraphicPrimitive.h"
#include "DataGrid/View/QuorGridHitInfo.h"

#include <vector>

namespace Quor {

class TQuorGridFieldChooserButtonPrimitive;
class TQuorGridTableColumnBase;
class TQuorGridTableView;

class TQuorGridTableGroupPanelColumnGraphic;

// The 12 x 12 cross on a tab.
class TQuorGridHeaderColumnTabCloseButtonGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int Size = 12;
    TQuorGridHeaderColumnTabCloseButtonGraphic(TQuorGridTableGroupPanelColumnGraphic* tab);
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;

private:
    TQuorGridTableGroupPanelColumnGraphic* FTab; // not owned: the parent
};

class TQuorGridTableGroupPanelColumnGraphic : public TQuorGraphicPrimitive, public IQuorGridHitSource {
public:
    static constexpr int MinWidth = 40;
    static constexpr int MaxWidth = 250;
    TQuorGridTableGroupPanelColumnGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view,
                                         TQuorGridTableColumnBase* column);
    TQuorGridTableColumnBase* GetColumn() const { return FColumn; }
    TQuorGridHeaderColumnTabCloseButtonGraphic* GetCloseButton() const { return FCloseButtonGP; }
    // An entry of the field chooser: no close button, the text in the shade palette's light colour, and a
    // click does not sort.
    void SetChooserEntry(bool value) { FChooserEntry = value; }
    bool IsChooserEntry() const { return FChooserEntry; }
    TSize SizeHint() const override;
    void Layout();
    // Inside an update: the column leaves the grouping and shows again.
    void Ungroup();
    int HitColumnIndex() const override;
    void PaintEvent(TQuorPainter& painter) override;
    void MouseReleaseEvent(const TPoint& point, TMouseButton button, TShiftState shift) override;
    // Dragging a tab moves its column like dragging its header.
    bool StartDragDropEvent(const TPoint& point) override;
    TQuorDragDropObject* CreateDragDropObject(const TPoint& point) override;
    bool CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) override;

private:
    TQuorGridTableView* FView;                                  // not owned
    TQuorGridTableColumnBase* FColumn;                          // not owned
    TQuorGridHeaderColumnTabCloseButtonGraphic* FCloseButtonGP; // a child
    bool FChooserEntry = false;
};

class TQuorGridTableGroupPanelGraphic : public TQuorGraphicPrimitive {
public:
    static constexpr int ZIndex = 80;
    static constexpr int TabGap = 5;  // between tabs, and before the first
    static constexpr int TabStep = 7; // each tab lower than the one before
    static constexpr int Margin = 5;
    static constexpr TAlphaColor LightPanelTextColor = 0xFF707070;

    TQuorGridTableGroupPanelGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view);
    // Tabs follow the view's grouping columns; returns the panel's height for a width (0 when hidden).
    int LayoutPanel(int width);
    const std::vector<TQuorGridTableGroupPanelColumnGraphic*>& GetTabs() const { return FColumnsGPs; }
    TQuorGridFieldChooserButtonPrimitive* GetFieldChooserButton() const { return FFieldChooserButton; }
    void PaintEvent(TQuorPainter& painter) override;
    bool CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) override;

private:
    void SyncTabs();

    TQuorGridTableView* FView; // not owned
    std::vector<TQuorGridTableGroupPanelColumnGraphic*> FColumnsGPs; // children, in group order
    TQuorGridFieldChooserButtonPrimitive* FFieldChooserButton;        // a child
};

} // namespace Quor
