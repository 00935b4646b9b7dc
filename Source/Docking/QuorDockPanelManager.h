#pragma once
// TQuorDockPanelManager: the object an application talks to for docking. It owns the layout engine (the dock
// tree) and a theme manager, hosts the root layout of the main dock site in its site, moves control panels
// between the docked, floating, auto-hidden and closed states, lets the application veto those moves, and
// saves and loads the arrangement.
//
// Every change of the tree runs inside BeginUpdate/EndUpdate: the outermost BeginUpdate remembers the
// groups the panels are in (their owners), the outermost EndUpdate collects what is no longer needed and
// lays the site and the floating windows out once.

#include "Base/QuorThemeManager.h"
#include "Docking/QuorDockLayoutEngine.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Platform/QuorTypes.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QIODevice;

namespace Quor {

class TQuorDockControlPanel;
class TQuorDockDragDropObject;
class TQuorDockMainFormLayout;
class TQuorDockWindow;

// The theme manager of docking: icons come from the base resources, the palette from the site's window.
class TQuorDockThemeManager : public TQuorThemeManager {
public:
    QImage CreateBitmap(IconKind kind) override { return TQuorThemeManager::CreateBitmap(kind); }
};

class TQuorDockPanelManager;
// `handled` is False on entry; setting it skips the manager's own action (show, close, auto-hide, float).
using TQuorDockPanelNotifyEvent =
    std::function<void(TQuorDockPanelManager* sender, TQuorDockPanelBase* panel, bool& handled)>;

class TQuorDockPanelManager : public QObject, public TQuorDockPanelManagerBase {
    Q_OBJECT

public:
    // A widget owner becomes the site: a window as the site form, any other widget as the site control.
    explicit TQuorDockPanelManager(QObject* owner = nullptr);
    ~TQuorDockPanelManager() override;
    TQuorDockPanelManager(const TQuorDockPanelManager&) = delete;
    TQuorDockPanelManager& operator=(const TQuorDockPanelManager&) = delete;

    // --- site and central panel
    QWidget* GetSiteControl() const;
    void SetSiteControl(QWidget* control);
    QWidget* GetSiteForm() const;
    void SetSiteForm(QWidget* form);
    QWidget* GetCentralControl() const;
    void SetCentralControl(QWidget* control);
    bool IsCentralPanelVisible() const override { return FCentralPanelVisible; }
    // An invisible central panel is empty and leaves its room to its neighbours.
    void SetCentralPanelVisible(bool value);
    // Binds a root layout made elsewhere (the main form's): the dock site moves into it.
    void SetRootLayout(QWidget* layout);

    // --- the base's questions
    TQuorDockLayoutEngineBase* GetLayoutEngineBase() const override { return FLayoutEngine.get(); }
    QWidget* GetRootLayout() const override { return FLayout; }
    TQuorThemeManager* GetThemeManager() const override { return FThemeManager.get(); }
    QSizeF GetMinClientSize() const override { return FMinClientSize; }
    void SetMinClientSize(const QSizeF& size) { FMinClientSize = size; }
    qreal GetMargin() const override { return FMargin; }
    void SetMargin(qreal value);
    TQuorDockPanelFeatures GetDefaultFeatures() const override { return FDefaultPanelFeatures; }
    void SetDefaultFeatures(TQuorDockPanelFeatures features) { FDefaultPanelFeatures = features; }
    bool IsCloseGroupOnButtonClick() const override { return FCloseGroupOnButtonClick; }
    void SetCloseGroupOnButtonClick(bool value) { FCloseGroupOnButtonClick = value; }
    bool IsHideGroupOnButtonClick() const override { return FHideGroupOnButtonClick; }
    void SetHideGroupOnButtonClick(bool value) { FHideGroupOnButtonClick = value; }
    QString GetWindowTitle() const override { return FWindowTitle; }
    void SetWindowTitle(const QString& title) { FWindowTitle = title; }
    TQuorDockPanelBase* GetActiveDockPanel() const override;
    bool IsDockPanelFullContentsWhileDraggingShown() const {
        return FShowDockWindowFullContentsWhileDragging;
    }
    void SetDockPanelFullContentsWhileDraggingShown(bool value) {
        FShowDockWindowFullContentsWhileDragging = value;
    }
    bool IsDockPanelTransparentWhileDragging() const { return FPanelTransparent; }
    void SetDockPanelTransparentWhileDragging(bool value) { FPanelTransparent = value; }
    // Drop guides during a drag: buttons over the panel under the pointer and inside the four edges of the
    // dock site, each docking at its side when the pointer is over it. Off by default.
    bool IsDockingGuidesShown() const { return FShowDockingGuides; }
    void SetDockingGuidesShown(bool value) { FShowDockingGuides = value; }
    bool IsSplittersLocked() const override { return FLockSplitters; }
    // Locks or frees every splitter of the site, the floating windows and the slide-outs.
    void SetSplittersLocked(bool value);
    bool IsNormalState() const { return FState == dsNormalState; }
    bool IsReadState() const { return FState == dsReadState; }
    bool IsSaveState() const { return FSaveMode; }
    bool IsLayoutCreated() const { return FLayoutCreated; }
    TQuorDockLayoutEngine* LayoutEngine() const { return FLayoutEngine.get(); }
    TQuorDockDragDropObject* GetDragDropObject() const override { return FDragDropObject.get(); }

    // --- batches
    void BeginUpdate() override;
    void EndUpdate() override;
    int GetUpdateCount() const { return FUpdateCount; }

    // --- panels
    // A new control panel with that title, inserted at `area` of `target` (the root split when nil).
    TQuorDockControlPanel* AddDockPanel(const QString& title, TQuorDockPanelArea area,
                                        TQuorDockPanelBase* target = nullptr);
    TQuorDockControlPanel* AddDockPanel(const QString& title, const QSizeF& defaultSize,
                                        TQuorDockPanelBase* target, TQuorDockPanelArea area);
    // Inserts a closed panel; a zero size stands for the panel's own default size.
    void InsertDockPanel(TQuorDockPanelBase* panel, TQuorDockPanelArea area, TQuorDockPanelBase* target);
    void InsertDockPanel(TQuorDockPanelBase* panel, const QSizeF& defaultSize, TQuorDockPanelBase* target,
                         TQuorDockPanelArea area);
    // Detaches the panel (it becomes closed) without an event.
    void RemoveDockPanel(TQuorDockPanelBase* panel);
    // Lets go of the whole arrangement; the control panels are closed and kept, and the site is rebuilt as
    // a root split holding the central panel.
    void ClearDockPanels();
    // Floats a control panel or a group in a new window at `screenRect` (screen pixels).
    TQuorDockWindow* AddDockWindow(TQuorDockPanelBase* panel, const TRect& screenRect);

    void SetDockPanelFloat(TQuorDockPanelBase* panel, bool value) override;
    bool IsDockPanelFloat(TQuorDockPanelBase* panel) const;
    void SetDockPanelAutoHide(TQuorDockPanelBase* panel, bool value) override;
    bool IsDockPanelAutoHide(TQuorDockPanelBase* panel) const;
    bool IsPanelAutoHide(TQuorDockPanelBase* panel) const { return IsDockPanelAutoHide(panel); }
    void ShowDockPanel(TQuorDockPanelBase* panel, bool setFocus) override;
    void CloseDockPanel(TQuorDockPanelBase* panel) override;
    bool IsDockPanelClosed(TQuorDockPanelBase* panel) const;
    void SwitchDockPanel(TQuorDockPanelBase* panel) override;
    void AutoHideDockPanel(TQuorDockPanelBase* panel);
    void EnsureVisible(TQuorDockPanelBase* panel);
    void ActiveDockPanelChanged(TQuorDockPanelBase* panel, bool active) override;
    void CloseAutoHideActivePanels(bool animated);
    TQuorDockArea FindDockPanelArea(TQuorDockPanelBase* panel) const;
    TQuorDockSplitLayoutPanel* GetLayoutPanel() const;
    void BestFit();

    // --- layout and focus
    void UpdateGeometry();
    void RecalcLayout();
    void UpdateFocusPanel() override;
    void FocusChanged(QWidget* oldControl, QWidget* newControl);

    // --- layout storage
    // False when the file cannot be written; an existing file is then left as it was.
    bool SaveToFile(const QString& fileName);
    void SaveToStream(QIODevice& stream);
    bool LoadFromFile(const QString& fileName);
    // False, with the arrangement unchanged, for a document that is malformed or does not fit the panels.
    bool LoadFromStream(QIODevice& stream);
    // Why the last save or load failed.
    QString GetLastError() const { return FLastError; }
    // Installs a valid engine; the old one forgets the panels and goes with everything else it owns.
    void SetLayoutEngine(std::unique_ptr<TQuorDockLayoutEngine> engine);

    // --- used by drag and drop and the operations above
    void InsertDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                 TQuorDockPanelBase* target);
    void InsertCenterDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                       TQuorDockPanelBase* target);
    void InsertDockPanelBefore(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                               TQuorDockPanelBase* target);
    void AttachDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelBase* target);
    void TabifyDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelBase* target);
    static TQuorDockPanelBase* GetPanelOwner(TQuorDockControlPanel* panel, bool toFloat);
    void PreservePanelState();

    // --- events
    TQuorDockPanelNotifyEvent ActivationEvent;
    TQuorDockPanelNotifyEvent DeactivationEvent;
    TQuorDockPanelNotifyEvent ShowPanelEvent;
    TQuorDockPanelNotifyEvent ClosePanelEvent;
    TQuorDockPanelNotifyEvent AutoHidePanelEvent;
    TQuorDockPanelNotifyEvent FloatPanelEvent;

private:
    void Init();
    void DoSetDockSite(QWidget* site);
    void StyleChanged(QWidget* window);
    // Raises an event; true when the handler took the action over.
    bool RaiseEvent(const TQuorDockPanelNotifyEvent& event, TQuorDockPanelBase* panel);
    bool SwitchDockPanel(TQuorDockControlPanel* panel, TQuorDockPanelBase* owner);
    void SwitchLayout(TQuorDockPanelBase* layout, bool toFloat);
    TQuorDockWindow* FloatingWindowOf(const TQuorDockPanelBase* panel) const;
    // 250 x 350 centred on the desktop, or on the root layout (at (100, 100) without one); screen pixels.
    TRect DefaultFloatRect(bool onDesktop) const;
    void RebuildSkeleton();
    void CancelDrag();
    // In the main dock site (slide-outs included) or in one of the floating windows.
    bool LiesInDockSite(const QWidget* control) const;

    std::unique_ptr<TQuorDockThemeManager> FThemeManager;
    int FUpdateCount = 0;
    TQuorDockManagerState FState = dsNormalState;
    std::unique_ptr<TQuorDockLayoutEngine> FLayoutEngine;
    std::unique_ptr<TQuorDockDragDropObject> FDragDropObject;
    QPointer<TQuorDockControlPanel> FActivePanel;
    QPointer<QWidget> FControlLastFocus;
    QString FWindowTitle;
    qreal FMargin = 0;
    TQuorDockPanelFeatures FDefaultPanelFeatures = DefaultDockPanelFeatures;
    bool FSaveMode = false;
    bool FShowDockWindowFullContentsWhileDragging = false;
    bool FPanelTransparent = true;
    bool FShowDockingGuides = false;
    bool FCentralPanelVisible = true;
    bool FLockSplitters = false;
    bool FLayoutCreated = false;
    bool FCloseGroupOnButtonClick = false;
    bool FHideGroupOnButtonClick = true;
    QSizeF FMinClientSize{60, 60};
    QString FLastError;
    // The root layout in use, and the one the manager made for its site (which it destroys).
    QPointer<QWidget> FLayout;
    QPointer<TQuorDockMainFormLayout> FOwnLayout;
};

} // namespace Quor
