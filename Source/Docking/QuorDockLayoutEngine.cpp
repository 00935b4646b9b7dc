#include "Docking/QuorDockLayoutEngine.h"

#include "Docking/QuorDockAutoHideLayoutPanel.h"
#include "Docking/QuorDockAutoHideWindow.h"
#include "Docking/QuorDockCentralControl.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockCustomWindow.h"
#include "Docking/QuorDockDocumentLayoutPanel.h"
#include "Docking/QuorDockDocumentTabbedLayoutPanel.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QSet>
#include <QWidget>

QUOR_UNIT("Source/Docking/QuorDockingPanelManager");

namespace Quor {

namespace {

const QString CentralPanelID = "CentralPanel-id";

int AreaIndex(TQuorDockArea area) {
    return int(area);
}

} // namespace

TQuorDockLayoutEngine::TQuorDockLayoutEngine(TQuorDockPanelManagerBase* manager)
    : FManager(manager) {}

TQuorDockLayoutEngine::~TQuorDockLayoutEngine() {
    try {
        ReleaseData(true);
    } catch (const std::exception& error) {
        ReportException(error);
    }
    if (!FLayoutPanelList.isEmpty() || !FControlPanelList.isEmpty() || !FWindowList.isEmpty())
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
}

void TQuorDockLayoutEngine::Init(bool documentLayout) {
    // The document layout is the central panel of a document-centred site; that kind is not built here.
    QUOR_ASSERT(!documentLayout);
    if (!FRootSplitPanel)
        SetRootPanel(new TQuorDockSplitLayoutPanel(this));
    TQuorDockPanelBase* old = FCentralPanel;
    FCentralPanel = new TQuorDockCentralControl(this);
    if (old) {
        auto* parent = qobject_cast<TQuorDockSplitLayoutPanel*>(old->GetParentPanel());
        QUOR_ASSERT(parent);
        parent->ReplacePanel(old, FCentralPanel);
        delete old;
    } else {
        FRootSplitPanel->Init(FCentralPanel, true);
    }
}

TQuorDockSplitLayoutPanel* TQuorDockLayoutEngine::GetRootPanel() const {
    return FRootSplitPanel;
}

TQuorDockPanelBase* TQuorDockLayoutEngine::GetRootPanelBase() const {
    return FRootSplitPanel;
}

void TQuorDockLayoutEngine::SetRootPanel(TQuorDockSplitLayoutPanel* split) {
    QUOR_ASSERT(split);
    FRootSplitPanel = split;
    split->SetPlatformParent(FManager ? FManager->GetRootLayout() : nullptr);
    split->setVisible(true);
}

TQuorDockAutoHideWindow* TQuorDockLayoutEngine::GetAutoHideWindow(TQuorDockArea area) const {
    if (area == TQuorDockArea::None)
        return nullptr;
    return FAutoHideWindows[size_t(AreaIndex(area))].get();
}

TQuorDockPanelBase* TQuorDockLayoutEngine::GetControlPanelByID(const QString& id) const {
    if (FCentralPanel && FCentralPanel->GetID() == id)
        return FCentralPanel;
    for (TQuorDockControlPanel* panel : FControlPanelList)
        if (panel->GetID() == id)
            return panel;
    return nullptr;
}

// The first panel of an ID wins, the central panel before all, as GetControlPanelByID finds them.
QHash<QString, TQuorDockPanelBase*> TQuorDockLayoutEngine::GetControlPanelsByID() const {
    QHash<QString, TQuorDockPanelBase*> panels;
    panels.reserve(FControlPanelList.size() + 1);
    if (FCentralPanel)
        panels.insert(FCentralPanel->GetID(), FCentralPanel);
    for (TQuorDockControlPanel* panel : FControlPanelList)
        if (!panels.contains(panel->GetID()))
            panels.insert(panel->GetID(), panel);
    return panels;
}

// A panel without an ID is numbered by its place in the list, as panels created in the same order are
// numbered alike at the next start; a number some panel already holds (panels deleted and created since
// the last numbering move the places) is passed over for the next free one, so no two panels share an ID.
void TQuorDockLayoutEngine::AssignPanelIDs() {
    if (FCentralPanel)
        FCentralPanel->SetID(CentralPanelID);
    QSet<QString> taken;
    for (const TQuorDockControlPanel* panel : FControlPanelList)
        taken.insert(panel->GetID());
    for (int i = 0; i < FControlPanelList.size(); ++i) {
        TQuorDockControlPanel* panel = FControlPanelList[i];
        if (!panel->GetID().isEmpty())
            continue;
        const QString pattern = panel->GetClassName() == DocumentPanelClassName ? "Document%1" : "Panel%1";
        int number = i;
        while (taken.contains(pattern.arg(number)))
            ++number;
        panel->SetID(pattern.arg(number));
        taken.insert(panel->GetID());
    }
    for (int i = 0; i < FLayoutPanelList.size(); ++i)
        FLayoutPanelList[i]->SetID(QString("Layout%1").arg(i));
}

TQuorDockArea TQuorDockLayoutEngine::FindDockPanelArea(TQuorDockPanelBase* panel) const {
    QUOR_ASSERT(panel);
    TQuorDockPanelBase* parent = panel->GetParentPanel();
    if (!parent || panel == FCentralPanel)
        return TQuorDockArea::None;
    if (auto* autoHide = qobject_cast<TQuorDockAutoHideLayoutPanel*>(parent))
        return autoHide->GetDockArea();
    auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(parent);
    if (split && IsLayoutPanelSupported(split, TQuorDockLayoutPanel::Split) && FCentralPanel) {
        const int central = split->ContainsPanel(FCentralPanel);
        const int index = split->IndexOfChild(panel);
        // A panel holding the central panel lies on no side of it: the answer is its parent's.
        if (central != -1 && index != central) {
            if (index < central)
                return split->GetHorizontal() ? TQuorDockArea::Left : TQuorDockArea::Top;
            return split->GetHorizontal() ? TQuorDockArea::Right : TQuorDockArea::Bottom;
        }
    }
    return FindDockPanelArea(parent);
}

bool TQuorDockLayoutEngine::IsValid() const {
    return FRootSplitPanel && FManager &&
           (qobject_cast<TQuorDockCentralControl*>(FCentralPanel) ||
            qobject_cast<TQuorDockDocumentLayoutPanel*>(FCentralPanel));
}

void TQuorDockLayoutEngine::AddDockPanelToList(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    if (qobject_cast<TQuorDockLayoutPanel*>(panel)) {
        QUOR_ASSERT(!FLayoutPanelList.contains(panel));
        FLayoutPanelList.append(panel);
    } else if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel)) {
        QUOR_ASSERT(!FControlPanelList.contains(control));
        FControlPanelList.append(control);
    } else {
        QUOR_ASSERT(false);
    }
}

void TQuorDockLayoutEngine::RemoveDockPanelFromList(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    if (FLayoutPanelList.removeOne(panel))
        return;
    // Found by address: a panel being destroyed may no longer be of its final class, and a central control
    // is in neither list.
    const qsizetype removed = FControlPanelList.removeIf([panel](const TQuorDockControlPanel* control) {
        return static_cast<const TQuorDockPanelBase*>(control) == panel;
    });
    QUOR_ASSERT(removed == 1);
}

void TQuorDockLayoutEngine::DetachDockPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    panel->SetParentPanel(nullptr);
    for (TQuorDockCustomWindow* window : FWindowList)
        if (window && window->GetLayoutPanel() == panel)
            window->SetLayoutPanel(nullptr);
}

void TQuorDockLayoutEngine::AddDockWindow(TQuorDockCustomWindow* window) {
    QUOR_ASSERT(window && !FWindowList.contains(window));
    FWindowList.append(window);
}

void TQuorDockLayoutEngine::ResetDockWindow(TQuorDockCustomWindow* window) {
    const qsizetype index = FWindowList.indexOf(window);
    if (index != -1)
        FWindowList[index] = nullptr;
}

void TQuorDockLayoutEngine::DeleteDockWindow(TQuorDockCustomWindow* window) {
    QUOR_ASSERT(window && !window->GetLayoutPanel());
    delete window;
}

void TQuorDockLayoutEngine::DockWindowActivated(TQuorDockCustomWindow* window) {
    const qsizetype index = FWindowList.indexOf(window);
    if (index > 0)
        FWindowList.move(index, 0);
}

bool TQuorDockLayoutEngine::IsFloatingWindow(const TQuorDockWindowBase* window) const {
    if (!window)
        return false;
    for (const TQuorDockCustomWindow* floating : FWindowList)
        if (floating && floating == window)
            return true;
    return false;
}

// A tabbed layout is kept while a control panel sits in it or remembers it as its docking or floating
// owner. An empty split goes, and so does an empty document layout (not the central panel); a split whose
// only child is a split with one child is collapsed into it.
void TQuorDockLayoutEngine::DeleteEmptyDockControls() {
    if (!FDirty)
        return;
    DeleteEmptyLayouts();
    CollectWindows();
    FDirty = false;
}

// A layout without children leaves its parent in the model and its widget goes with it where it stands:
// taking it out of its window first would cost Qt a walk over the whole window for each layout collected.
void TQuorDockLayoutEngine::DeleteLayout(TQuorDockLayoutPanel* layout) {
    TQuorDockPanelBase* parent = layout->GetParentPanel();
    if (!parent || layout->GetChildCount() != 0) {
        DetachDockPanel(layout);
        delete layout;
        return;
    }
    parent->RemoveChildPanel(layout);
    layout->ForgetParentPanel();
    SetLayoutDirty();
    delete layout;
}

void TQuorDockLayoutEngine::DeleteEmptyLayouts() {
    QSet<const TQuorDockPanelBase*> kept;
    for (TQuorDockControlPanel* panel : FControlPanelList) {
        kept.insert(panel->GetInfo()->DockingOwner);
        kept.insert(panel->GetInfo()->FloatingOwner);
        kept.insert(panel->GetParentPanel());
    }
    bool deleted = true;
    while (deleted) {
        deleted = false;
        QList<QPointer<TQuorDockPanelBase>> snapshot;
        for (TQuorDockPanelBase* panel : FLayoutPanelList)
            snapshot.append(panel);
        for (const QPointer<TQuorDockPanelBase>& entry : snapshot) {
            TQuorDockPanelBase* panel = entry;
            if (!panel)
                continue;
            if (IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Tabbed)) {
                if (kept.contains(panel))
                    continue;
                DeleteLayout(static_cast<TQuorDockLayoutPanel*>(panel));
                deleted = true;
            } else if (IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Document)) {
                // A document area that lost its last group goes, as an empty split does; a document
                // layout that is the central panel stands for it and stays.
                if (static_cast<TQuorDockLayoutPanel*>(panel)->GetChildCount() != 0 || panel == FCentralPanel)
                    continue;
                DetachDockPanel(panel);
                delete panel;
                deleted = true;
            } else if (IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Split)) {
                auto* split = static_cast<TQuorDockSplitLayoutPanel*>(panel);
                if (split->GetChildCount() == 0) {
                    DeleteLayout(split);
                    deleted = true;
                    continue;
                }
                auto* parent = qobject_cast<TQuorDockSplitLayoutPanel*>(split->GetParentPanel());
                if (split->GetChildCount() == 1 && parent &&
                    IsLayoutPanelSupported(parent, TQuorDockLayoutPanel::Split) &&
                    parent->GetChildCount() == 1) {
                    split->CollapseChainIntoParent();
                    delete split;
                    deleted = true;
                }
            }
        }
    }
}

void TQuorDockLayoutEngine::NotifyLoadedTrees() {
    const QList<TQuorDockPanelBase*> layouts = FLayoutPanelList;
    for (TQuorDockPanelBase* layout : layouts)
        if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(layout))
            split->UpdateSplitters();
    // From each root the parents' news goes down the whole tree, the children's news up to its window.
    for (TQuorDockPanelBase* layout : layouts) {
        if (layout->GetParentPanel())
            continue;
        layout->ParentLayoutChanged();
        layout->ChildLayoutChanged();
    }
    for (TQuorDockControlPanel* panel : FControlPanelList)
        if (!panel->GetParentPanel())
            panel->ParentLayoutChanged();
}

void TQuorDockLayoutEngine::CollectWindows() {
    const QList<TQuorDockCustomWindow*> windows = FWindowList;
    for (TQuorDockCustomWindow* window : windows) {
        if (!window || !FWindowList.contains(window))
            continue;
        window->CheckToFinalize();
        if (!window->GetLayoutPanel())
            DeleteDockWindow(window);
    }
    FWindowList.removeAll(nullptr);
}

void TQuorDockLayoutEngine::ReleaseData(bool full) {
    FRootSplitPanel = nullptr;
    const QList<TQuorDockCustomWindow*> windows = FWindowList;
    for (TQuorDockCustomWindow* window : windows) {
        if (!window)
            continue;
        window->SetLayoutPanel(nullptr);
        delete window;
    }
    FWindowList.clear();
    for (auto& window : FAutoHideWindows)
        window.reset();
    const QList<TQuorDockPanelBase*> layouts = FLayoutPanelList;
    // When everything goes, the tree is unlinked in the model and its widgets deleted where they are: taking
    // each panel out of its window first costs Qt a walk over the whole window per panel.
    if (full)
        for (TQuorDockPanelBase* layout : layouts)
            static_cast<TQuorDockLayoutPanel*>(layout)->ForgetChildren();
    for (TQuorDockPanelBase* layout : layouts)
        DetachDockPanel(layout);
    const QList<TQuorDockControlPanel*> controls = FControlPanelList;
    for (TQuorDockControlPanel* control : controls)
        DetachDockPanel(control);
    // The central panel has no home any more either way.
    if (FCentralPanel)
        FCentralPanel->SetParentPanel(nullptr);
    if (full) {
        delete FCentralPanel;
        FCentralPanel = nullptr;
        for (TQuorDockControlPanel* control : controls)
            delete control;
    }
    // A layout may have gone already as the widget child of another.
    QList<QPointer<TQuorDockPanelBase>> remaining;
    for (TQuorDockPanelBase* layout : layouts)
        remaining.append(layout);
    for (const QPointer<TQuorDockPanelBase>& layout : remaining)
        delete layout.data();
    QUOR_ASSERT(FLayoutPanelList.isEmpty());
}

void TQuorDockLayoutEngine::AdoptControlPanel(TQuorDockControlPanel* panel) {
    QUOR_ASSERT(panel && panel->IsClosed() && !FControlPanelList.contains(panel));
    panel->GetInfo()->Clear();
    panel->SetLayoutEngine(this);
    FControlPanelList.append(panel);
}

// The checked document names each panel once.
void TQuorDockLayoutEngine::AddLoadedControlPanel(TQuorDockControlPanel* panel) {
    QUOR_ASSERT(panel);
    panel->SetLayoutEngine(this);
    FControlPanelList.append(panel);
}

void TQuorDockLayoutEngine::CreateAutoHideWindow(TQuorDockArea side, TQuorDockLayoutPanel* layout) {
    auto& window = FAutoHideWindows[size_t(AreaIndex(side))];
    QUOR_ASSERT(!window);
    window = std::make_unique<TQuorDockAutoHideWindow>(this, side);
    window->SetLayoutPanel(layout);
}

void TQuorDockLayoutEngine::ClearControlPanels() {
    FControlPanelList.clear();
    FCentralPanel = nullptr;
}

TQuorDockPanelBase* TQuorDockLayoutEngine::CreatePanelByClassName(const QString& className) {
    if (className == "TQuorDockSplitLayoutPanel")
        return new TQuorDockSplitLayoutPanel(this);
    if (className == "TQuorDockTabbedLayoutPanel")
        return new TQuorDockTabbedLayoutPanel(this);
    if (className == "TQuorDockAutoHideLayoutPanel")
        return new TQuorDockAutoHideLayoutPanel(this);
    if (className == DocumentLayoutClassName)
        return new TQuorDockDocumentLayoutPanel(this);
    if (className == "TQuorDockDocumentTabbedLayoutPanel")
        return new TQuorDockDocumentTabbedLayoutPanel(this);
    return nullptr;
}

void TQuorDockLayoutEngine::UpdateGeometry() {
    QWidget* root = FManager ? FManager->GetRootLayout() : nullptr;
    if (!root)
        return;
    UpdateChildrenGeometry(QRectF(QPointF(0, 0), QSizeF(root->size())));
}

void TQuorDockLayoutEngine::UpdateChildrenGeometry(const QRectF& rect) {
    if (FFinalized)
        return;
    QRectF rest = rect;
    for (TQuorDockArea side : DockAreas) {
        if (TQuorDockAutoHideWindow* window = GetAutoHideWindow(side)) {
            QRectF remaining;
            window->SetGeometryEx(rest, remaining);
            rest = remaining;
        }
    }
    for (TQuorDockArea side : DockAreas)
        if (TQuorDockAutoHideWindow* window = GetAutoHideWindow(side))
            window->UpdateGeometryEx();
    rest = RepositionMargins(rest);
    if (FRootSplitPanel)
        FRootSplitPanel->SetGeometry(rest);
}

QRectF TQuorDockLayoutEngine::RepositionMargins(const QRectF& rect) const {
    const qreal margin = FManager ? FManager->GetMargin() : 0;
    return rect.adjusted(margin, margin, -margin, -margin);
}

TQuorDockAutoHideWindow* TQuorDockLayoutEngine::EnsureAutoHideWindow(TQuorDockArea side) {
    auto& window = FAutoHideWindows[size_t(AreaIndex(side))];
    if (!window) {
        window = std::make_unique<TQuorDockAutoHideWindow>(this, side);
        window->SetLayoutPanel(new TQuorDockAutoHideLayoutPanel(this));
    }
    return window.get();
}

void TQuorDockLayoutEngine::HideDockPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    TQuorDockArea side = FindDockPanelArea(panel);
    if (side == TQuorDockArea::None)
        side = TQuorDockArea::Left;
    TQuorDockAutoHideWindow* window = EnsureAutoHideWindow(side);
    if (window->FindTabbedPanelToHide(panel))
        return;
    TQuorDockPanelBase* group = nullptr;
    if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel)) {
        auto* tabbed = new TQuorDockTabbedLayoutPanel(this);
        tabbed->Init(control);
        group = tabbed;
    } else {
        QUOR_ASSERT(IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Tabbed));
        group = panel->Clone(nullptr);
    }
    group->SetParentPanel(window->GetAutoHidePanel());
}

void TQuorDockLayoutEngine::CloseAutoHideActivePanels(bool animated) {
    for (TQuorDockArea side : DockAreas)
        if (TQuorDockAutoHideWindow* window = GetAutoHideWindow(side))
            window->CloseActivePanel(animated);
}

void TQuorDockLayoutEngine::UpdateDockSite() {
    if (FRootSplitPanel) {
        FRootSplitPanel->SetPlatformParent(FManager ? FManager->GetRootLayout() : nullptr);
        FRootSplitPanel->setVisible(true);
    }
    for (auto& window : FAutoHideWindows)
        if (window)
            window->UpdateDockSite();
}

} // namespace Quor
