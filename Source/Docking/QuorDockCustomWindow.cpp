/*
 * Ties a dock window to its layout engine and to the root layout panel of its dock tree. The root
 * is held in a QPointer and told which window holds it. Swapping roots unlinks the old one from
 * the window and its widget parent, and marks the engine's layout dirty.
 */
#include "Docking/QuorDockCustomWindow.h"

#include "Docking/QuorDockLayoutEngine.h"
#include "Docking/QuorDockLayoutPanel.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingWindow");

namespace Quor {

TQuorDockCustomWindow::TQuorDockCustomWindow(TQuorDockLayoutEngine* layoutEngine)
    : FLayoutEngine(layoutEngine) {
    QUOR_ASSERT(layoutEngine);
}

TQuorDockCustomWindow::~TQuorDockCustomWindow() {
    // The engine drops this window before the root's link back to it is cleared.
    FLayoutEngine->ResetDockWindow(this);
    if (FRootPanel)
        FRootPanel->SetDockWindow(nullptr);
}

TQuorDockPanelManagerBase* TQuorDockCustomWindow::DockManager() const {
    return FLayoutEngine->DockManager();
}

void TQuorDockCustomWindow::SetLayoutPanel(TQuorDockLayoutPanel* panel) {
    if (FRootPanel) {
        FRootPanel->SetDockWindow(nullptr);
        FRootPanel->SetPlatformParent(nullptr);
        FLayoutEngine->SetLayoutDirty();
    }
    FRootPanel = panel;
    if (panel) {
        panel->SetParentPanel(nullptr);
        panel->SetDockWindow(this);
        FLayoutEngine->SetLayoutDirty();
    }
}

} // namespace Quor
