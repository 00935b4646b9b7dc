#pragma once
// TQuorDockControlPanel: a panel the application creates and fills with its own content. It is closed until
// inserted into a tabbed layout; its state (docked, floating, auto-hide, closed, active) is read from the
// tree, never stored. Its commands ask the manager to move it.

#include "Docking/QuorDockControlPanelInfo.h"
#include "Docking/QuorDockPanelBase.h"

#include <QImage>
#include <QPointer>

class QAction;
#include <QMenu>

namespace Quor {

class TQuorDockControlPanelLayout;
class TQuorDockTitleBar;

class TQuorDockControlPanel : public TQuorDockPanelBase {
    Q_OBJECT

public:
    TQuorDockControlPanel(TQuorDockPanelManagerBase* manager, const QString& title);
    // A panel of an engine used without a manager.
    TQuorDockControlPanel(TQuorDockLayoutEngineBase* layoutEngine, const QString& title);
    ~TQuorDockControlPanel() override;

    virtual TQuorDockPanelAreas GetAllowedAreas() const { return FAllowedAreas; }
    void SetAllowedAreas(TQuorDockPanelAreas areas) { FAllowedAreas = areas; }
    bool IsAreaAllowed(TQuorDockPanelArea area) const { return GetAllowedAreas().Contains(area); }

    QWidget* GetContent() const;
    void SetContent(QWidget* control);
    QString GetTitle() const { return FTitle; }
    void SetTitle(const QString& title);
    QString GetToolTip() const { return FToolTip; }
    void SetToolTip(const QString& toolTip) { FToolTip = toolTip; }
    QImage GetIcon() const { return FIcon; }
    void SetIcon(const QImage& icon) { FIcon = icon; }
    QMenu* GetMenuButton() const { return FMenuButton; }
    void SetMenuButton(QMenu* menu);
    // The manager's default features that this panel requests; empty without a manager.
    TQuorDockPanelFeatures GetFeatures() const;
    TQuorDockPanelFeatures GetRequestedFeatures() const { return FFeatures; }
    void SetFeatures(TQuorDockPanelFeatures features);
    PQuorDockControlPanelInfo GetInfo() { return &FInfo; }
    TQuorDockTitleBar* GetTitleBar() const;
    TQuorDockControlPanelLayout* GetLayout() const { return FLayout; }

    bool IsValid() const { return GetContent() != nullptr; }
    bool IsClosed() const { return GetParentPanel() == nullptr; }
    bool IsAutoHide() const override;
    bool IsFloat() const;
    bool IsDocked() const { return !IsClosed() && !IsAutoHide() && !IsFloat(); }
    bool IsActive() const;
    void SetAutoHide(bool value);
    void SetFloat(bool value);
    void Activate();
    void Deactivate();
    void ShowPanel();
    void ClosePanel();

    QAction* GetAutoHideAction() const { return FAutoHideAction; }
    QAction* GetFloatAction() const { return FFloatAction; }
    QAction* GetDockAction() const { return FDockAction; }
    QAction* GetHideAction() const { return FHideAction; }
    QAction* GetVisibleAction() const { return FVisibleAction; }

    // Only a tabbed layout (or nothing) may hold a control panel.
    void SetParentPanel(TQuorDockPanelBase* panel) override;
    void ParentLayoutChanged() override;
    void GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const override;
    // Control panels move, they are never copied: the clone is nil and the map names the panel itself.
    TQuorDockPanelBase* Clone(TQuorDockPanelMap* panelMap) override;
    void Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) override;
    // Enables the commands that fit the panel's present state.
    void UpdateActions();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitializePanel(const QString& title);
    QAction* CreateAction(const QString& text, void (TQuorDockControlPanel::*handler)());
    void AutoHideChangedEvent();
    void FloatingChangedEvent();
    void DockableChangedEvent();
    void HideChangedEvent();
    void VisibleChangedEvent();
    void PaintEmptyContent();

    QAction* FAutoHideAction = nullptr;
    QAction* FFloatAction = nullptr;
    QAction* FDockAction = nullptr;
    QAction* FHideAction = nullptr;
    QAction* FVisibleAction = nullptr;
    QPointer<QMenu> FMenuButton;
    QImage FIcon;
    QString FTitle;
    QString FToolTip;
    TQuorDockPanelFeatures FFeatures;
    TQuorDockPanelAreas FAllowedAreas = AllDockPanelAreas;
    TQuorDockControlPanelInfo FInfo;
    TQuorDockControlPanelLayout* FLayout = nullptr;
};

} // namespace Quor
