#pragma once
// A window holding a dock tree: the engine's floating windows and its auto-hide strips share this base.

#include "Docking/QuorDockWindowBase.h"

#include <QPointer>

namespace Quor {

class TQuorDockLayoutEngine;
class TQuorDockLayoutPanel;
class TQuorDockPanelManagerBase;

class TQuorDockCustomWindow : public TQuorDockWindowBase {
public:
    explicit TQuorDockCustomWindow(TQuorDockLayoutEngine* layoutEngine);
    ~TQuorDockCustomWindow() override;
    TQuorDockCustomWindow(const TQuorDockCustomWindow&) = delete;
    TQuorDockCustomWindow& operator=(const TQuorDockCustomWindow&) = delete;

    // The old root leaves the window and its widget parent; the new one is detached from any parent panel
    // and names this window. Either way the engine collects at the next update.
    virtual void SetLayoutPanel(TQuorDockLayoutPanel* panel);
    TQuorDockLayoutPanel* GetLayoutPanel() const { return FRootPanel; }
    TQuorDockLayoutEngine* GetLayoutEngine() const { return FLayoutEngine; }
    TQuorDockPanelManagerBase* DockManager() const;
    // Called by the collection of empty layouts: a floating window whose tree emptied hides and lets its root
    // go. Nothing to do for an auto-hide strip.
    virtual void CheckToFinalize() {}

private:
    TQuorDockLayoutEngine* FLayoutEngine;
    QPointer<TQuorDockLayoutPanel> FRootPanel;
};

} // namespace Quor
