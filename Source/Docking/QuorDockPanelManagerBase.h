#pragma once
// What the dock panels, layouts and the engine ask of the panel manager. The manager implements it; panels
// and layouts call it and do nothing where there is no manager.

#include "Docking/QuorDockTypes.h"
#include "Platform/QuorAssert.h"

#include <QSizeF>
#include <QString>

class QWidget;

namespace Quor {

class TQuorDockLayoutEngineBase;
class TQuorDockPanelBase;
class TQuorThemeManager;

class TQuorDockPanelManagerBase {
public:
    virtual ~TQuorDockPanelManagerBase() = default;

    virtual TQuorDockLayoutEngineBase* GetLayoutEngineBase() const = 0;
    // The control the main dock site is laid out in; nil while the manager has no site.
    virtual QWidget* GetRootLayout() const = 0;
    virtual TQuorThemeManager* GetThemeManager() const = 0;

    virtual bool IsCentralPanelVisible() const = 0;
    virtual QSizeF GetMinClientSize() const = 0;
    virtual qreal GetMargin() const = 0;
    virtual TQuorDockPanelFeatures GetDefaultFeatures() const = 0;
    virtual bool IsCloseGroupOnButtonClick() const = 0;
    virtual bool IsHideGroupOnButtonClick() const = 0;
    // Locked splitters stay where they are: presses on them start no drag.
    virtual bool IsSplittersLocked() const { return false; }

    // Changes are batched; the outermost EndUpdate lays the dock site out once.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    virtual void SetDockPanelFloat(TQuorDockPanelBase* panel, bool value) = 0;
    virtual void SetDockPanelAutoHide(TQuorDockPanelBase* panel, bool value) = 0;
    virtual void ShowDockPanel(TQuorDockPanelBase* panel, bool setFocus) = 0;
    virtual void CloseDockPanel(TQuorDockPanelBase* panel) = 0;
    virtual void SwitchDockPanel(TQuorDockPanelBase* panel) = 0;
    virtual void ActiveDockPanelChanged(TQuorDockPanelBase* panel, bool active) = 0;
    virtual void UpdateFocusPanel() = 0;
    // The caption of floating windows that hold several groups.
    virtual QString GetWindowTitle() const { return {}; }
    // The control panel that became active last; nil when none.
    virtual TQuorDockPanelBase* GetActiveDockPanel() const { return nullptr; }
    // The controller of panel drags; nil for a manager that offers none.
    virtual class TQuorDockDragDropObject* GetDragDropObject() const { return nullptr; }
};

// BeginUpdate ... EndUpdate for a scope; nothing without a manager.
class TQuorDockManagerBatch {
public:
    explicit TQuorDockManagerBatch(TQuorDockPanelManagerBase* manager)
        : FManager(manager) {
        if (FManager)
            FManager->BeginUpdate();
    }
    // The layout pass of the outermost EndUpdate runs here; a failure in it is reported, never thrown out
    // of a destructor.
    ~TQuorDockManagerBatch() {
        if (!FManager)
            return;
        try {
            FManager->EndUpdate();
        } catch (const std::exception& error) {
            ReportException(error);
        }
    }
    TQuorDockManagerBatch(const TQuorDockManagerBatch&) = delete;
    TQuorDockManagerBatch& operator=(const TQuorDockManagerBatch&) = delete;

private:
    TQuorDockPanelManagerBase* FManager;
};

} // namespace Quor
