#include "Docking/QuorDockDocumentLayoutPanel.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockCustomWindow.h"
#include "Docking/QuorDockDocumentTabbedLayoutPanel.h"
#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingDocumentPanel");

namespace Quor {

namespace {

constexpr TAlphaColor DocumentLayoutColor = 0xFF808080;

// Control panels of the subtree whose class is exactly `className` (document panels are not control panels
// here). Read without asking any layout whether it is empty: a document layout's emptiness asks this.
int CountPanelsOfClass(TQuorDockPanelBase* panel, const QString& className) {
    int count = 0;
    for (const TQuorDockControlPanel* control : GetControlPanels(panel))
        if (control->GetClassName() == className)
            ++count;
    return count;
}

} // namespace

TQuorDockDocumentLayoutPanel::TQuorDockDocumentLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine)
    : TQuorDockSplitLayoutPanel(layoutEngine) {}

TQuorDockLayoutPanel* TQuorDockDocumentLayoutPanel::CreateSameKind() const {
    return new TQuorDockDocumentLayoutPanel(GetLayoutEngine());
}

bool TQuorDockDocumentLayoutPanel::IsSplitEmpty() const {
    return TQuorDockLayoutPanel::IsEmpty();
}

// As the central panel it is empty while the central panel is hidden. Anywhere else (a floating window, or
// the main site it was carried into with its documents) it is empty when no document is left in it: it then
// takes no room, and a window stays shown for as long as control panels beside it have something to show
// (the window's own emptiness is that of its root). Documents never hide with the central panel.
bool TQuorDockDocumentLayoutPanel::IsEmpty() const {
    if (GetLayoutEngine()->GetCentralPanel() == this) {
        const TQuorDockPanelManagerBase* manager = DockManager();
        return manager && !manager->IsCentralPanelVisible();
    }
    return IsSplitEmpty();
}

TQuorDockDocumentTabbedLayoutPanel* TQuorDockDocumentLayoutPanel::GetActivTabbedLayout() const {
    const TQuorDockPanelManagerBase* manager = DockManager();
    const TQuorDockPanelBase* active = manager ? manager->GetActiveDockPanel() : nullptr;
    if (active && active->GetClassName() != DocumentPanelClassName)
        active = nullptr;
    TQuorDockDocumentTabbedLayoutPanel* first = nullptr;
    for (TQuorDockPanelBase* child : FChildPanelList) {
        auto* tabbed = qobject_cast<TQuorDockDocumentTabbedLayoutPanel*>(child);
        if (!tabbed)
            continue;
        if (!first)
            first = tabbed;
        if (active && tabbed->IndexOfChild(active) != -1)
            return tabbed;
    }
    return first;
}

// Only Inside, and only for content that mixes documents and control panels.
bool TQuorDockDocumentLayoutPanel::CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel,
                                           bool center) const {
    if (!TQuorDockSplitLayoutPanel::CanDock(area, dragPanel, center))
        return false;
    TQuorDockPanelAreas allowed;
    for (const TQuorDockControlPanel* panel : GetControlPanels(dragPanel))
        if (panel->GetClassName() == DocumentPanelClassName)
            allowed = allowed + panel->GetAllowedAreas();
    if (!allowed.Contains(area))
        return false;
    const int documents = CountPanelsOfClass(dragPanel, DocumentPanelClassName);
    const int controls = CountPanelsOfClass(dragPanel, ControlPanelClassName);
    if (documents > 0 && controls > 0)
        return area == InsideDockPanelArea;
    return documents == 0 && controls > 0;
}

void TQuorDockDocumentLayoutPanel::paintEvent(QPaintEvent*) {
    QuorGuard([&] {
        TQuorPainter painter(this);
        painter.FillRect(painter.ToPixelRect(QRectF(rect())), DocumentLayoutColor);
    });
}

TQuorDockDocumentLayoutPanel* FindParentDocumentLayout(TQuorDockPanelBase* layout) {
    for (TQuorDockPanelBase* panel = layout; panel; panel = panel->GetParentPanel())
        if (auto* document = qobject_cast<TQuorDockDocumentLayoutPanel*>(panel))
            return document;
    return nullptr;
}

} // namespace Quor
