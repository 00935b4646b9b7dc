#include "Docking/QuorDockDocumentPanel.h"

#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingDocumentPanel");

namespace Quor {

TQuorDockDocumentPanel::TQuorDockDocumentPanel(TQuorDockPanelManagerBase* manager, const QString& caption)
    : TQuorDockControlPanel(manager, caption) {
    Init();
}

void TQuorDockDocumentPanel::Init() {
    SetAllowedAreas({InsideDockPanelArea});
}

void TQuorDockDocumentPanel::SetGeometry(const QRectF& rect) {
    TQuorDockControlPanel::SetGeometry(rect);
    setVisible(!rect.isEmpty());
}

void TQuorDockDocumentPanel::resizeEvent(QResizeEvent* event) {
    TQuorDockControlPanel::resizeEvent(event);
    SetDockSize(QSizeF(size()));
}

} // namespace Quor
