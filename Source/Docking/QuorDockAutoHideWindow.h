#pragma once
// TQuorDockAutoHideWindow: not a window of its own but the strip of tabs along one side of the main dock
// site, plus the slide-out where one collapsed panel is shown at a time. Its root is an auto-hide layout.

#include "Docking/QuorDockCustomWindow.h"
#include "Docking/QuorDockTabBar.h"
#include "Docking/QuorDockTypes.h"

#include <QPointer>
#include <QRectF>

class QWidget;

namespace Quor {

class TQuorDockAutoHideLayoutPanel;
class TQuorDockControlPanel;
class TQuorDockPanelBase;
class TQuorDockTabbedLayoutPanel;

class TQuorDockAutoHideWindow : public TQuorDockCustomWindow {
public:
    TQuorDockAutoHideWindow(TQuorDockLayoutEngine* layoutEngine, TQuorDockArea side);
    ~TQuorDockAutoHideWindow() override;

    TQuorDockArea GetDockArea() const { return FDockArea; }
    void SetDockArea(TQuorDockArea side);
    // Only an auto-hide layout (or nil) may be the root.
    void SetLayoutPanel(TQuorDockLayoutPanel* panel) override;
    TQuorDockAutoHideLayoutPanel* GetAutoHidePanel() const;
    // Parents the strip and the slide-out to the manager's root layout.
    void UpdateDockSite();

    void Show() override;
    void Hide() override;
    void DoRaise() override;
    bool IsVisible() const override;

    // Takes the strip's band from `rect` along this window's side; `rest` is what remains.
    void SetGeometryEx(const QRectF& rect, QRectF& rest);
    // Places the tabs in the strip and the slide-out beside it.
    void UpdateGeometryEx();
    qreal GetBarSize() const;
    qreal GetPanelSize(const TQuorDockPanelBase* panel) const;
    QRectF GetBarRect() const { return FBarRect; }
    void DoRebuildTabs();
    // A tab was selected (or the selected one clicked): the open panel slides in, another one slides out.
    void TabBarItemChanged();
    void CloseActivePanel(bool animated);
    // Lets the auto-hidden panels of `panel` join the group that was docked where they were docked.
    bool FindTabbedPanelToHide(TQuorDockPanelBase* panel);
    void AddDockControlsTo(TQuorDockTabbedLayoutPanel* tabbed, const QList<TQuorDockControlPanel*>& panels,
                           TQuorDockPanelFeature feature);
    bool Contains(const QWidget* control) const;
    TQuorDockAutoHideTabBar* GetTabBar() const { return FTabBar; }
    QWidget* GetStripLayout() const { return FLayout; }

private:
    // Owned, but a child of the manager's root layout: should that go first, it takes the strip with it.
    QPointer<QWidget> FLayout;
    QPointer<TQuorDockAutoHideTabBar> FTabBar;
    QRectF FBarRect;
    QPointer<TQuorDockAutoHideLayoutPanel> FAutoHidePanel;
    TQuorDockArea FDockArea = TQuorDockArea::None;
    QRectF FWindowRect;
    bool FHorizontal = false;
    bool FTracking = false;
    bool FDragDropStarted = false;
    // The strip's own visibility; a strip without a root layout stays a hidden widget.
    bool FVisible = false;
};

} // namespace Quor
