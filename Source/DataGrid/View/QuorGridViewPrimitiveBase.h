#pragma once
// The root primitive of a view. The view turns controller changes into calls on it (UpdateView); the
// concrete views' roots hold the header, group panel, rows, footer and filter panel and do the work. The
// root carries the hit-test identifier hitView.

#include "Base/QuorScrolling.h"

#include <memory>

namespace Quor {

class TQuorGridColumnBase;
class TQuorGridColumnPrimitive;
class TQuorGridFieldChooserPrimitive;
class TQuorGridFilterPanelPrimitive;
class TQuorGridFilterPanelSlide;
class TQuorGridViewBase;
class TQuorGridZoomIndicatorGraphic;

class TQuorGridViewPrimitiveBase : public TQuorScrollableGraphicPrimitive {
public:
    // The header line's layer; the filter panel and its history pop-up lie above it.
    static constexpr int HeaderZIndex = 50;

    explicit TQuorGridViewPrimitiveBase(TQuorGraphicControl* control);
    ~TQuorGridViewPrimitiveBase() override;

    TQuorGridViewBase* GetView() const { return FView; }
    // Stores the view and creates the filter panel, hidden until the view shows it.
    virtual void Initialize(TQuorGridViewBase* view);
    // Where column header primitives live.
    virtual TQuorGraphicPrimitive* ColumnHeaderParent() { return this; }
    // The header primitive of a new column, a child of ColumnHeaderParent.
    virtual std::unique_ptr<TQuorGridColumnPrimitive> CreateColumnPrimitive(TQuorGridColumnBase* column);
    virtual void ColumnCreated(TQuorGridColumnBase* /*column*/) {}
    virtual void ColumnDestroying(TQuorGridColumnBase* /*column*/) {}
    virtual void ColumnVisibleChanged(TQuorGridColumnBase* /*column*/, bool /*visible*/) {}
    // After a zoom change: column widths and layout follow the new factor.
    virtual void UpdateZooming() = 0;

    // The steps of the view's UpdateView, which the rows layout carries out.
    virtual void ColumnsUpdated() {}      // the field chooser's entries follow the columns
    virtual void ResetVirtualRows() {}    // bound rows are re-bound to grid rows
    virtual void ResetAutoHeightMode() {} // measured automatic row heights are forgotten
    virtual void UpdateRows(bool /*force*/) {}
    virtual void RepaintRows() { Update(); }
    // Ctrl + wheel zooms the view and consumes the wheel.
    void WheelEvent(const TPoint& point, TShiftState shift, int wheelDelta, bool& handled) override;
    // A notch scrolls as many lines as the platform's wheel setting says; a line is a row when scrolling by
    // item. A touchpad's pixel distance scrolls smoothly where the bar counts pixels.
    int WheelScrollLines() const override;
    bool ScrollsInPixels(bool horizontal) const override;
    // A context-menu request that reached the root (from any primitive below it) opens the view's menu.
    void ShowContextMenuEvent(const TPoint& screenPos, const TPoint& localPos) override;

    // The filter panel and its auto-hide slide.
    TQuorGridFilterPanelPrimitive* GetFilterPanel() const { return FFilterPanel; }
    TQuorGridFilterPanelSlide& GetFilterSlide() const { return *FFilterSlide; }
    void ActivateFilterPanel();
    void HideFilterPanel();
    // The field chooser hanging from the group panel's button; nil where the view has none.
    virtual TQuorGridFieldChooserPrimitive* GetFieldChooser() const { return nullptr; }
    // Shows the zoom factor fading out in the middle (when the options ask for the indicator).
    void StartZooming();
    TQuorGridZoomIndicatorGraphic* GetZoomIndicator() const { return FZoomIndicatorGP; }

protected:
    // Places the filter panel at the bottom of `content`; returns the height it keeps from the rows.
    int PlaceFilterPanel(const TRect& content);

private:
    TQuorGridViewBase* FView = nullptr; // not owned
    TQuorGridFilterPanelPrimitive* FFilterPanel = nullptr;  // a child
    std::unique_ptr<TQuorGridFilterPanelSlide> FFilterSlide;
    TQuorGridZoomIndicatorGraphic* FZoomIndicatorGP = nullptr; // a child, made on first use
};

} // namespace Quor
