/*
 * Implements the central region's panel: it owns one content widget that always fills its client
 * area and paints a fixed background. When no content is set, it also paints a placeholder
 * message. Its emptiness and minimum size follow the manager's central-panel visibility. Clone and
 * Assign copy it within the panel tree and record the mapping.
 */
#include "Docking/QuorDockCentralControl.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockEmptyContent.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingDocumentPanel");

namespace Quor {

namespace {

constexpr TAlphaColor CentralPanelColor = 0xFFA9A9A9;
// Every central control, including clones, takes this same ID.
const QString CentralPanelID = "CentralPanel-id";

} // namespace

TQuorDockCentralControl::TQuorDockCentralControl(TQuorDockLayoutEngineBase* layoutEngine)
    : TQuorDockPanelBase(layoutEngine) {
    SetID(CentralPanelID);
}

void TQuorDockCentralControl::SetContent(QWidget* control) {
    if (control == FContent)
        return;
    // The previous content is only unparented, not deleted; the caller keeps it.
    if (FContent)
        FContent->setParent(nullptr);
    FContent = control;
    if (FContent) {
        FContent->setParent(this);
        FContent->show();
    }
    // The new content is sized immediately, not on the next resize.
    UpdateLayout();
    update();
}

void TQuorDockCentralControl::UpdateLayout() {
    if (FContent)
        FContent->setGeometry(QRect(QPoint(0, 0), size()));
}

void TQuorDockCentralControl::SetGeometry(const QRectF& rect) {
    TQuorDockPanelBase::SetGeometry(rect);
    UpdateLayout();
}

bool TQuorDockCentralControl::IsEmpty() const {
    const TQuorDockPanelManagerBase* manager = DockManager();
    // Without a manager the region never counts as empty.
    return manager && !manager->IsCentralPanelVisible();
}

void TQuorDockCentralControl::GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const {
    TQuorDockPanelBase::GetMinMaxData(minMaxSize);
    const TQuorDockPanelManagerBase* manager = DockManager();
    // The base limits are kept, and only the minimum is raised, and only while the central panel
    // is visible.
    if (manager && manager->IsCentralPanelVisible())
        minMaxSize.MinSize = manager->GetMinClientSize();
}

TQuorDockPanelBase* TQuorDockCentralControl::Clone(TQuorDockPanelMap* panelMap) {
    auto* copy = new TQuorDockCentralControl(GetLayoutEngine());
    copy->Assign(this, panelMap);
    // The map records original to copy so that later lookups can find the clone.
    if (panelMap)
        panelMap->insert(this, copy);
    return copy;
}

void TQuorDockCentralControl::Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) {
    QUOR_ASSERT(qobject_cast<TQuorDockCentralControl*>(source));
    TQuorDockPanelBase::Assign(source, panelMap);
}

void TQuorDockCentralControl::resizeEvent(QResizeEvent* event) {
    TQuorDockPanelBase::resizeEvent(event);
    QuorGuard([&] { UpdateLayout(); });
}

void TQuorDockCentralControl::paintEvent(QPaintEvent*) {
    // Painting is guarded so an exception inside a paint event is handled by QuorGuard instead of
    // escaping into Qt.
    QuorGuard([&] {
        TQuorPainter painter(this);
        const TRect bounds = painter.ToPixelRect(QRectF(rect()));
        painter.FillRect(bounds, CentralPanelColor);
        if (!FContent)
            PaintEmptyContent(painter, bounds, "The central panel is not configured.");
    });
}

} // namespace Quor
