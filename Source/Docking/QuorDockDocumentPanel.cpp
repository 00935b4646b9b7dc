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

// A document behind another tab is given no room: it keeps the size it last showed at, which a window or
// a document layout made for it later takes (a zero size there leaves the documents no room at all).
void TQuorDockDocumentPanel::resizeEvent(QResizeEvent* event) {
    TQuorDockControlPanel::resizeEvent(event);
    if (!size().isEmpty())
        SetDockSize(QSizeF(size()));
}

} // namespace Quor
