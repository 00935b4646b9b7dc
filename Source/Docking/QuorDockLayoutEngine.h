#pragma once
// TQuorDockLayoutEngine: owns the dock tree of one manager. It knows every layout panel, control panel,
// floating window and auto-hide strip made for the manager, holds the main root split and the central
// panel, lays the dock site out, collects layouts that are no longer needed and numbers the panels.
//
// Ownership: the engine destroys its layout panels, windows and auto-hide strips, and at its end the central
// panel and the control panels still registered with it.

#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockTypes.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>

#include <array>
#include <memory>

class QXmlStreamWriter;

namespace Quor {

struct TQuorDockLayoutDocument;

class TQuorDockAutoHideWindow;
class TQuorDockControlPanel;
class TQuorDockCustomWindow;
class TQuorDockPanelBase;
class TQuorDockSplitLayoutPanel;
class TQuorDockLayoutPanel;

class TQuorDockLayoutEngine : public TQuorDockLayoutEngineBase {
public:
    explicit TQuorDockLayoutEngine(TQuorDockPanelManagerBase* manager);
    ~TQuorDockLayoutEngine() override;
    TQuorDockLayoutEngine(const TQuorDockLayoutEngine&) = delete;
    TQuorDockLayoutEngine& operator=(const TQuorDockLayoutEngine&) = delete;

    // Creates the root split when missing and a central panel in it (a central control; document layouts
    // as central panel are not available), replacing an existing central panel in its place.
    void Init(bool documentLayout);
    TQuorDockPanelManagerBase* DockManager() const override { return FManager; }
    TQuorDockPanelBase* GetCentralPanel() const override { return FCentralPanel; }
    TQuorDockSplitLayoutPanel* GetRootPanel() const;
    TQuorDockPanelBase* GetRootPanelBase() const override;
    void SetRootPanel(TQuorDockSplitLayoutPanel* split);
    const QList<TQuorDockCustomWindow*>& GetWindowList() const { return FWindowList; }
    TQuorDockAutoHideWindow* GetAutoHideWindow(TQuorDockArea area) const;
    const QList<TQuorDockPanelBase*>& GetLayoutPanelList() const { return FLayoutPanelList; }
    const QList<TQuorDockControlPanel*>& GetControlPanelList() const { return FControlPanelList; }
    TQuorDockPanelBase* GetControlPanelByID(const QString& id) const;
    // GetControlPanelByID for every ID at once: one look-up each where a document names many panels.
    QHash<QString, TQuorDockPanelBase*> GetControlPanelsByID() const;
    void AssignPanelIDs();
    TQuorDockArea FindDockPanelArea(TQuorDockPanelBase* panel) const override;
    bool IsValid() const;

    void AddDockPanelToList(TQuorDockPanelBase* panel) override;
    void RemoveDockPanelFromList(TQuorDockPanelBase* panel) override;
    // Clears the panel's parent; a floating window's root leaves its window.
    void DetachDockPanel(TQuorDockPanelBase* panel);

    void AddDockWindow(TQuorDockCustomWindow* window);
    void ResetDockWindow(TQuorDockCustomWindow* window);
    void DeleteDockWindow(TQuorDockCustomWindow* window);
    void DockWindowActivated(TQuorDockCustomWindow* window);
    bool IsFloatingWindow(const TQuorDockWindowBase* window) const override;
    bool IsLoading() const override { return FLoading; }

    void SetLayoutDirty() override { FDirty = true; }
    bool IsLayoutDirty() const { return FDirty; }
    bool IsFinalized() const { return FFinalized; }
    void SetFinalized(bool value) { FFinalized = value; }

    // Destroys the layouts no panel needs any more and the floating windows left without a tree.
    void DeleteEmptyDockControls();
    // Lets go of the whole arrangement; with `full` also the central panel and the control panels.
    void ReleaseData(bool full);
    // Takes a closed control panel of another engine into this engine's list; it remembers no owner.
    void AdoptControlPanel(TQuorDockControlPanel* panel);
    // Forgets the control panels and the central panel without touching them.
    void ClearControlPanels();

    // Writes the tree: control panels, layouts, floating windows, the root and the central panel.
    void SaveLayoutToXML(QXmlStreamWriter& writer) const;
    // Builds a checked document into this new engine from the panels of `source`, the engine in use. False,
    // with the reason and nothing changed anywhere, when the document does not fit those panels.
    bool LoadLayoutFromXML(const TQuorDockLayoutDocument& document, const TQuorDockLayoutEngine& source,
                           QString& error);

    // A new layout panel of the named class for this engine, as a stored layout names it; nil for a name that
    // is not a layout class of this library.
    TQuorDockPanelBase* CreatePanelByClassName(const QString& className);

    void UpdateGeometry();
    void UpdateChildrenGeometry(const QRectF& rect);
    QRectF RepositionMargins(const QRectF& rect) const;
    // Moves a group (a tabbed layout or a control panel) into the auto-hide strip of its side.
    void HideDockPanel(TQuorDockPanelBase* panel);
    void CloseAutoHideActivePanels(bool animated) override;
    // Re-parents the main tree and the auto-hide strips to the manager's present root layout.
    void UpdateDockSite();

private:
    TQuorDockAutoHideWindow* EnsureAutoHideWindow(TQuorDockArea side);
    // A loaded panel joins this engine's list where it stands; the old engine forgets it at the swap.
    void AddLoadedControlPanel(TQuorDockControlPanel* panel);
    // The strip of `side` with a loaded auto-hide layout as its root.
    void CreateAutoHideWindow(TQuorDockArea side, TQuorDockLayoutPanel* layout);
    void CollectWindows();
    // The collection of layouts alone, windows untouched.
    void DeleteEmptyLayouts();
    void DeleteLayout(TQuorDockLayoutPanel* layout);
    // Sends the notifications a load held back, once for the finished trees.
    void NotifyLoadedTrees();

    QPointer<TQuorDockSplitLayoutPanel> FRootSplitPanel;
    TQuorDockPanelBase* FCentralPanel = nullptr;
    QList<TQuorDockPanelBase*> FLayoutPanelList;
    QList<TQuorDockControlPanel*> FControlPanelList;
    QList<TQuorDockCustomWindow*> FWindowList;
    std::array<std::unique_ptr<TQuorDockAutoHideWindow>, DockAreaCount> FAutoHideWindows;
    TQuorDockPanelManagerBase* FManager;
    bool FDirty = false;
    bool FFinalized = false;
    bool FLoading = false;
};

} // namespace Quor
