#pragma once
// The root primitive of a view. The view turns controller changes into calls on it (UpdateView); the
// concrete views' roots hold the header, group panel, rows, footer and filter panel and do the work. The
// root carries the hit-test identifier hitView.

#include "Base/QuorScrolling.h"

#include <memory>

namespace Quor {

class TQuorGridColumnBase;
class TQuorGridColumnPrimitive;
class TQuorGridViewBase;

class TQuorGridViewPrimitiveBase : public TQuorScrollableGraphicPrimitive {
public:
    explicit TQuorGridViewPrimitiveBase(TQuorGraphicControl* control);

    TQuorGridViewBase* GetView() const { return FView; }
    virtual void Initialize(TQuorGridViewBase* view) { FView = view; }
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
    // A context-menu request that reached the root (from any primitive below it) opens the view's menu.
    void ShowContextMenuEvent(const TPoint& screenPos, const TPoint& localPos) override;

private:
    TQuorGridViewBase* FView = nullptr; // not owned
};

} // namespace Quor
