#pragma once
// TQuorDockTabbedLayoutPanel: shows one of its control panels at a time, with a tab strip at the bottom
// when it holds two or more and is not auto-hidden. A tabbed layout that lost its last tab is preserved: it
// takes no room and stays while some panel remembers it as an owner.

#include "Docking/QuorDockLayoutPanel.h"

#include <QPointer>

namespace Quor {

class TQuorDockControlPanel;
class TQuorDockPanelTabBar;
class TQuorDockTitleBar;

class TQuorDockTabbedLayoutPanel : public TQuorDockLayoutPanel {
    Q_OBJECT

public:
    explicit TQuorDockTabbedLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine);
    ~TQuorDockTabbedLayoutPanel() override;

    // Takes the panel's dock size, makes it the first tab and activates it.
    void Init(TQuorDockControlPanel* controlPanel);
    TQuorDockControlPanel* ActivePanel() const { return FActivePanel; }
    void SetActivePanel(TQuorDockControlPanel* panel, bool focus, bool update);
    void SetDockPanelVisible(TQuorDockControlPanel* panel, bool focus);
    int GetCurrentTabIndex() const;
    void SetCurrentTabIndex(int index);
    QString GetTitle() const;
    void SetTitleVisible(bool value) { FTitleVisible = value; }
    bool IsActive() const { return FActive; }
    bool IsAllowMaximize() const { return false; }
    bool IsPreserved() const { return FPreserved; }
    void SetPreserved(bool value);
    void AdjustSize();
    void CloseDockPanel(TQuorDockControlPanel* panel);
    void RestoreFocus();
    // Whether a drop at `point` (screen pixels) lands on the group: on the active panel's title bar, or on
    // the visible tabs.
    bool CanDockInRect(const TRect& rect, const TPoint& point) const;
    TQuorDockTabPosition GetTabPosition() const { return BottomTabPosition; }
    void SetTabPosition(TQuorDockTabPosition position);
    void DoRebuildTabs();
    void ConnectToTitleBar(TQuorDockControlPanel* panel);
    void DisconnectFromTitleBar(TQuorDockControlPanel* panel);
    void OnCloseClicked();
    void OnAutoHideClicked();
    void OnMenuButtonClicked() {}
    void ShowDockPanel() {}
    TQuorDockPanelTabBar* GetTabBar() const { return FTabBar; }

    Kind GetLayoutType() const override { return Tabbed; }
    bool CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel, bool center) const override;
    void InsertChildPanel(TQuorDockPanelBase* panel) override;
    void RemoveChildPanel(TQuorDockPanelBase* panel) override;
    void ParentLayoutChanged() override;
    void GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const override;
    void UpdatePanel(bool activateChanged) override;
    void SetGeometry(const QRectF& rect) override;
    void Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) override;
    // The group is active while the focus lies in its active panel: that panel's caption is highlighted and
    // the manager hears that it became the active panel.
    void FocusChanged() override;

    virtual void UpdateTabBarGeometry();
    virtual TQuorDockPanelTabBar* CreateTabBar();
    virtual bool IsTitleVisible() const;
    virtual bool IsTabsVisible() const;
    virtual void SetChildrenGeometry(const QRectF& rect);

protected:
    TQuorDockLayoutPanel* CreateSameKind() const override;
    // Replaces the tab bar; a kind with a tab bar of its own installs it from its constructor.
    void InstallTabBar(TQuorDockPanelTabBar* tabBar);

private:
    void TabBarItemChanged(int index);
    void MakeCurrentTabVisible() {}
    void SelectActiveTab();
    void UpdateTitlesActive();
    qreal TabBarHeight() const { return FTabBarRect.height(); }

    QPointer<TQuorDockControlPanel> FActivePanel;
    TQuorDockPanelTabBar* FTabBar = nullptr;
    QRectF FTabBarRect;
    bool FTitleVisible = false;
    bool FActive = false;
    bool FMaximized = false;
    bool FEnsureSelectedTab = false;
    bool FPreserved = false;
};

} // namespace Quor
