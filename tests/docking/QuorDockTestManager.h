#pragma once
// A panel manager double for the docking tests: the manager's side of the engine (batches that remember
// owners and lay the site out once, the central panel's visibility, margins, default features) and the
// tree operations the manager builds from the engine and the layouts (insert next to a target, close, show,
// auto-hide and restore). Calls that need floating windows are recorded only.

#include "Base/QuorThemeManager.h"
#include "Docking/QuorDockingControlPanel.h"
#include "Docking/QuorDockingLayoutPanel.h"
#include "Docking/QuorDockingPanel.h"
#include "Docking/QuorDockingPanelManager.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace QuorTest {

using namespace Quor;

// The root layout control: every resize lays the dock site out.
class TTestRootLayout : public QWidget {
public:
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class TTestDockManager : public TQuorDockPanelManagerBase {
public:
    explicit TTestDockManager(QSize rootSize = QSize(800, 600));
    ~TTestDockManager() override;

    TQuorDockLayoutEngine& Engine() const { return *FEngine; }
    TTestRootLayout* RootLayout() const { return FRoot.get(); }
    TQuorDockSplitLayoutPanel* Root() const { return FEngine->GetRootPanel(); }
    TQuorDockPanelBase* Central() const { return FEngine->GetCentralPanel(); }

    TQuorDockLayoutEngineBase* GetLayoutEngineBase() const override { return FEngine.get(); }
    QWidget* GetRootLayout() const override { return FRoot.get(); }
    bool HasRootLayout() const { return FRoot != nullptr; }
    TQuorThemeManager* GetThemeManager() const override { return FTheme.get(); }
    bool IsCentralPanelVisible() const override { return CentralPanelVisible; }
    QSizeF GetMinClientSize() const override { return MinClientSize; }
    qreal GetMargin() const override { return Margin; }
    TQuorDockPanelFeatures GetDefaultFeatures() const override { return DefaultFeatures; }
    bool IsCloseGroupOnButtonClick() const override { return CloseGroupOnButtonClick; }
    bool IsHideGroupOnButtonClick() const override { return HideGroupOnButtonClick; }

    void BeginUpdate() override;
    void EndUpdate() override;
    void SetDockPanelFloat(TQuorDockPanelBase* panel, bool value) override;
    void SetDockPanelAutoHide(TQuorDockPanelBase* panel, bool value) override;
    void ShowDockPanel(TQuorDockPanelBase* panel, bool setFocus) override;
    void CloseDockPanel(TQuorDockPanelBase* panel) override;
    void SwitchDockPanel(TQuorDockPanelBase* panel) override;
    void ActiveDockPanelChanged(TQuorDockPanelBase* panel, bool active) override;
    void UpdateFocusPanel() override { Calls << "UpdateFocusPanel"; }

    // A new control panel inserted at `area` of `target` (the root when nil).
    TQuorDockControlPanel* AddPanel(const QString& title, TQuorDockPanelArea area,
                                    TQuorDockPanelBase* target = nullptr);
    void InsertDockPanel(TQuorDockPanelBase* panel, TQuorDockPanelArea area, TQuorDockPanelBase* target);
    void RemoveDockPanel(TQuorDockPanelBase* panel);
    void AutoHideDockPanel(TQuorDockPanelBase* panel);
    void PreservePanelState();
    void RecalcLayout();
    // The site goes before the manager, as when the application frees the form first.
    void DestroyRootLayout() { FRoot.reset(); }
    int UpdateCount() const { return FUpdateCount; }
    int RecalcCount() const { return FRecalcCount; }

    bool CentralPanelVisible = true;
    QSizeF MinClientSize{60, 60};
    qreal Margin = 0;
    TQuorDockPanelFeatures DefaultFeatures = DefaultDockPanelFeatures;
    bool CloseGroupOnButtonClick = false;
    bool HideGroupOnButtonClick = true;
    // "Operation:panel title" of every manager call the panels and layouts make.
    QStringList Calls;

private:
    void InsertDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                 TQuorDockPanelBase* target);
    void RestoreFromAutoHide(TQuorDockTabbedLayoutPanel* group);
    static QString TitleOf(const TQuorDockPanelBase* panel);

    // Declared first so that it goes last: the engine's layouts are its child widgets.
    std::unique_ptr<TTestRootLayout> FRoot;
    std::unique_ptr<TQuorThemeManager> FTheme;
    std::unique_ptr<TQuorDockLayoutEngine> FEngine;
    int FUpdateCount = 0;
    int FRecalcCount = 0;
};

// What is wrong with the tree of `manager`, as readable sentences; empty when every rule holds:
// the tree is a tree (parents and children agree, widgets follow the panels), each kind holds only what it
// may, owners are live tabbed layouts, and visible children tile their split with splitters between them.
QStringList CheckDockTree(const TTestDockManager& manager);
// The same rules for the trees of any engine, floating windows included: a window shows exactly while its
// tree is not empty, and no control panel sits in a hidden one.
QStringList CheckDockTree(const TQuorDockLayoutEngine& engine);
// A one-line picture of a subtree: S-(..) / S|(..) for vertical / horizontal splits, T[...] for tabbed
// layouts (* marks the active tab), A{...} for auto-hide layouts, C for the central panel.
QString DescribeTree(const TQuorDockPanelBase* panel);

} // namespace QuorTest
