/*
 * Implements the behaviour of the view's root primitive. Initialize builds the hidden filter panel
 * and then its slide; the panel methods forward to the slide. The zoom indicator is created on the
 * first zoom. Wheel input goes to the view's zoom before ordinary scrolling, and context-menu
 * requests go to the view. The methods here test the view or the slide for null first, so before
 * Initialize they do nothing, scroll in pixels, or report a filter panel height of 0.
 */
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"

#include "Base/QuorGraphicControl.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridFilterPanel.h"
#include "DataGrid/View/QuorGridHitInfo.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridZoomIndicator.h"

#include <QApplication>

namespace Quor {

std::unique_ptr<TQuorGridColumnPrimitive>
TQuorGridViewPrimitiveBase::CreateColumnPrimitive(TQuorGridColumnBase* column) {
    // The parent comes from the virtual ColumnHeaderParent, so a root that moves headers under
    // another primitive gets new headers created there.
    return std::make_unique<TQuorGridColumnPrimitive>(ColumnHeaderParent(), column);
}

TQuorGridViewPrimitiveBase::TQuorGridViewPrimitiveBase(TQuorGraphicControl* control)
    : TQuorScrollableGraphicPrimitive(control, nullptr) {
    // Hit tests that land on the root itself report hitView.
    SetID(int(TQuorGridHitInfo::hitView));
}

// The slide refers to the panel, a child freed with the tree after this body.
TQuorGridViewPrimitiveBase::~TQuorGridViewPrimitiveBase() = default;

void TQuorGridViewPrimitiveBase::Initialize(TQuorGridViewBase* view) {
    FView = view;
    // The panel becomes a child at HeaderZIndex and is fixed on both axes, as the zoom indicator
    // is.
    FFilterPanel = new TQuorGridFilterPanelPrimitive(this, view, HeaderZIndex);
    SetFixedGPX(FFilterPanel, true);
    SetFixedGPY(FFilterPanel, true);
    FFilterPanel->SetVisibility(false);
    // Made after the panel because the slide takes the panel pointer.
    FFilterSlide = std::make_unique<TQuorGridFilterPanelSlide>(view, FFilterPanel);
}

int TQuorGridViewPrimitiveBase::PlaceFilterPanel(const TRect& content) {
    return FFilterSlide ? FFilterSlide->Place(content) : 0;
}

void TQuorGridViewPrimitiveBase::ActivateFilterPanel() {
    if (FFilterSlide)
        FFilterSlide->ActivateFilterPanel();
}

void TQuorGridViewPrimitiveBase::HideFilterPanel() {
    if (FFilterSlide)
        FFilterSlide->HideFilterPanel();
}

void TQuorGridViewPrimitiveBase::StartZooming() {
    if (!FView || !FView->GetOptions().GetZoomIndicatorActive())
        return;
    // Created on the first call only; later calls reuse the indicator and restart it.
    if (!FZoomIndicatorGP)
        FZoomIndicatorGP = new TQuorGridZoomIndicatorGraphic(this, FView);
    FZoomIndicatorGP->Start();
}

void TQuorGridViewPrimitiveBase::WheelEvent(const TPoint& point, TShiftState shift, int wheelDelta,
                                            bool& handled) {
    // If the view's ZoomWheel accepts the wheel, the event is consumed and the base class never
    // scrolls.
    if (FView && FView->ZoomWheel(shift, wheelDelta)) {
        handled = true;
        return;
    }
    TQuorScrollableGraphicPrimitive::WheelEvent(point, shift, wheelDelta, handled);
}

int TQuorGridViewPrimitiveBase::WheelScrollLines() const {
    return QApplication::wheelScrollLines();
}

bool TQuorGridViewPrimitiveBase::ScrollsInPixels(bool horizontal) const {
    // Horizontal scrolling always counts pixels. Vertical scrolling counts pixels only under
    // ScrollByPixel, or when no view is set.
    return horizontal || !FView ||
           FView->GetOptions().GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByPixel;
}

void TQuorGridViewPrimitiveBase::ShowContextMenuEvent(const TPoint& screenPos, const TPoint&) {
    TQuorGraphicControl* host = GraphicControl();
    if (!FView || !host)
        return;
    // localPos is ignored and the hit is recomputed from the screen position. The menu therefore
    // gets the primitive under the pointer even when the request bubbled up from a child.
    TQuorGraphicPrimitive* hit = host->HitTestGP(host->GlobalToSite(screenPos));
    FView->ShowContextMenu(QPoint(screenPos.X, screenPos.Y), hit);
}

} // namespace Quor
