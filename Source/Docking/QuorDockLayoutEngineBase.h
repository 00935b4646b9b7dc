#pragma once
// What a dock panel needs of the engine that owns it. The engine itself (TQuorDockLayoutEngine) lives with
// the panel manager; panels know it only through this base.

#include "Docking/QuorDockTypes.h"

namespace Quor {

class TQuorDockPanelBase;
class TQuorDockPanelManagerBase;
class TQuorDockWindowBase;

class TQuorDockLayoutEngineBase {
public:
    virtual ~TQuorDockLayoutEngineBase() = default;

    // The manager that owns the engine; nil for an engine used on its own.
    virtual TQuorDockPanelManagerBase* DockManager() const = 0;
    // Layout and control panels register themselves when constructed and leave when destroyed.
    virtual void AddDockPanelToList(TQuorDockPanelBase* panel) = 0;
    virtual void RemoveDockPanelFromList(TQuorDockPanelBase* panel) = 0;
    // The tree changed: empty layouts are collected at the next geometry update.
    virtual void SetLayoutDirty() = 0;
    virtual TQuorDockPanelBase* GetCentralPanel() const = 0;
    // The side of the dock site the panel belongs to, None when it has none.
    virtual TQuorDockArea FindDockPanelArea(TQuorDockPanelBase* panel) const = 0;
    // The root split of the main dock site.
    virtual TQuorDockPanelBase* GetRootPanelBase() const = 0;
    // Slides in the open panel of every auto-hide strip, sides in the order Left, Right, Top, Bottom.
    virtual void CloseAutoHideActivePanels(bool animated) = 0;
    // Whether the window is one of the engine's floating windows.
    virtual bool IsFloatingWindow(const TQuorDockWindowBase* window) const = 0;
    // True while a stored layout is being built: panels then skip the notifications of each insertion and
    // splits their splitters, and the engine sends them once for the finished tree.
    virtual bool IsLoading() const { return false; }
};

} // namespace Quor
