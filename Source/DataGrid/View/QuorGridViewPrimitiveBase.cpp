#include "DataGrid/View/QuorGridViewPrimitiveBase.h"

#include "Base/QuorGraphicControl.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "DataGrid/View/QuorGridViewBase.h"

namespace Quor {

std::unique_ptr<TQuorGridColumnPrimitive>
TQuorGridViewPrimitiveBase::CreateColumnPrimitive(TQuorGridColumnBase* column) {
    return std::make_unique<TQuorGridColumnPrimitive>(ColumnHeaderParent(), column);
}

TQuorGridViewPrimitiveBase::TQuorGridViewPrimitiveBase(TQuorGraphicControl* control)
    : TQuorScrollableGraphicPrimitive(control, nullptr) {
    SetID(int(TQuorGridHitInfo::hitView));
}

void TQuorGridViewPrimitiveBase::WheelEvent(const TPoint& point, TShiftState shift, int wheelDelta,
                                            bool& handled) {
    if (FView && FView->ZoomWheel(shift, wheelDelta)) {
        handled = true;
        return;
    }
    TQuorScrollableGraphicPrimitive::WheelEvent(point, shift, wheelDelta, handled);
}

void TQuorGridViewPrimitiveBase::ShowContextMenuEvent(const TPoint& screenPos, const TPoint&) {
    TQuorGraphicControl* host = GraphicControl();
    if (!FView || !host)
        return;
    TQuorGraphicPrimitive* hit = host->HitTestGP(host->GlobalToSite(screenPos));
    FView->ShowContextMenu(QPoint(screenPos.X, screenPos.Y), hit);
}

} // namespace Quor
