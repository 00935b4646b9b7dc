#pragma once
// TQuorDockDocumentPanel: a control panel shown as a document. It docks only as a tab (area Inside) and
// lives in document tabbed layouts, whose tabs run along the top.

#include "Docking/QuorDockControlPanel.h"

namespace Quor {

class TQuorDockDocumentPanel : public TQuorDockControlPanel {
    Q_OBJECT

public:
    TQuorDockDocumentPanel(TQuorDockPanelManagerBase* manager, const QString& caption);

    void Init();
    TQuorDockPanelAreas GetAllowedAreas() const override { return {InsideDockPanelArea}; }
    // Placed like a control panel, and shown only while it has room.
    void SetGeometry(const QRectF& rect) override;

protected:
    // The size the document was last given is the size it asks for.
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace Quor
