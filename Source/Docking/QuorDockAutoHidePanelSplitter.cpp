/*
 * Computes and applies the drag range for the splitter on the inner edge of an auto-hide
 * slide-out. CalcAllowedRect turns the open panel's min/max limits into a band of allowed splitter
 * positions inside the root split's rectangle, measured from the strip's side. DoReposition clips
 * a dragged rectangle against that band and writes the resulting length back into the open panel's
 * dock size. Both methods do nothing while no panel is open or the dock area is None.
 */
#include "Docking/QuorDockAutoHidePanelSplitter.h"

#include "Docking/QuorDockAutoHideLayoutPanel.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockLayoutEngineBase.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingPanelSplitter");

namespace Quor {

TQuorDockAutoHidePanelSplitter::TQuorDockAutoHidePanelSplitter(TQuorDockAutoHideLayoutPanel* layoutPanel)
    : TQuorDockSplitterBase(layoutPanel) {}

TQuorDockAutoHideLayoutPanel* TQuorDockAutoHidePanelSplitter::AutoHideLayout() const {
    return static_cast<TQuorDockAutoHideLayoutPanel*>(GetLayoutPanel());
}

// Positions are taken relative to the engine's root panel; the layout panel itself is used only
// when the engine has no root.
TQuorDockPanelBase* TQuorDockAutoHidePanelSplitter::GetRelativePanel() const {
    TQuorDockPanelBase* root = GetLayoutPanel()->GetLayoutEngine()->GetRootPanelBase();
    return root ? root : GetLayoutPanel();
}

bool TQuorDockAutoHidePanelSplitter::IsHorizontal() const {
    return IsHorizontalDockArea(AutoHideLayout()->GetDockArea());
}

bool TQuorDockAutoHidePanelSplitter::CalcAllowedRect(QRectF& allowed, QRectF& united) {
    const TQuorDockArea side = AutoHideLayout()->GetDockArea();
    if (side == TQuorDockArea::None || !AutoHideLayout()->GetActivePanel())
        return false;
    // The root split's rectangle in its own coordinates, which the splitter's positions are taken in.
    const QRectF r(QPointF(0, 0), GetRelativePanel()->GetGeometry().size());
    // e keeps the band at least one splitter width plus gap away from each edge of the root
    // rectangle.
    const qreal e = PM_SplitterWidth + SplitterGapConst;
    TQuorDockMinMaxSize limits;
    AutoHideLayout()->CalcMinMaxInfo(limits, side == TQuorDockArea::Right || side == TQuorDockArea::Bottom);
    const bool horizontal = !IsHorizontalDockArea(side);
    const qreal min = limits.GetMinSize(horizontal), max = limits.GetMaxSize(horizontal);
    // united is never filled here and is always left empty.
    united = QRectF();
    allowed = r;
    // With a 1000-wide root, min 100, max 400 and e below 100: Left allows x 100..400, Right
    // allows x 600..900.
    switch (side) {
    case TQuorDockArea::Left:
        allowed.setLeft(r.left() + qMax(e, min));
        allowed.setRight(qMin(r.right() - e, r.left() + max));
        break;
    case TQuorDockArea::Right:
        allowed.setLeft(qMax(r.left() + e, r.right() - max));
        allowed.setRight(r.right() - qMax(e, min));
        break;
    case TQuorDockArea::Top:
        allowed.setTop(r.top() + qMax(e, min));
        allowed.setBottom(qMin(r.bottom() - e, r.top() + max));
        break;
    case TQuorDockArea::Bottom:
        allowed.setTop(qMax(r.top() + e, r.bottom() - max));
        allowed.setBottom(r.bottom() - qMax(e, min));
        break;
    case TQuorDockArea::None:
        break;
    }
    // The range is empty when min exceeds max or the root is too small, and the caller then gets
    // false.
    return !allowed.isEmpty();
}

void TQuorDockAutoHidePanelSplitter::DoReposition(const QRectF& rect, const QRectF&) {
    TQuorDockControlPanel* panel = AutoHideLayout()->GetActivePanel();
    QRectF allowed, united;
    if (!panel || !CalcAllowedRect(allowed, united))
        return;
    // The edge facing the strip goes to the band's edge on that side; what lies between is the panel.
    QRectF result = rect;
    // Only the axis across the strip changes; the other component of the dock size is kept.
    QSizeF dock = panel->GetDockSize();
    switch (AutoHideLayout()->GetDockArea()) {
    // For example, with the band's left at 100 and the dragged rect's right at 356, the panel's
    // width becomes 256.
    case TQuorDockArea::Left:
        result.setLeft(allowed.left());
        dock.setWidth(result.width());
        break;
    case TQuorDockArea::Right:
        result.setRight(allowed.right());
        dock.setWidth(result.width());
        break;
    case TQuorDockArea::Top:
        result.setTop(allowed.top());
        dock.setHeight(result.height());
        break;
    case TQuorDockArea::Bottom:
        result.setBottom(allowed.bottom());
        dock.setHeight(result.height());
        break;
    // With no side, the dock size is left untouched.
    case TQuorDockArea::None:
        return;
    }
    panel->SetDockSize(dock);
}

} // namespace Quor
