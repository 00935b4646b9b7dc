/*
 * Coordinates a docking arrangement: the manager owns a layout engine, a drag-drop object and a
 * theme manager, binds a root layout widget to a dock site, and offers the operations that insert,
 * tabify, float, auto-hide, show, close and activate panels. Most operations open a batch guard,
 * hand the tree edits to the layout engine and mark the layout dirty. EndUpdate recalculates
 * geometry only when the outermost BeginUpdate/EndUpdate pair closes. Application focus and style
 * signals are routed into FocusChanged and StyleChanged, which keep the active panel, slid-out
 * auto-hide panels and the palette in step. Layouts are saved as XML through a save file, and a
 * loaded layout goes into a fresh engine that replaces the current one only once it has been
 * built.
 */
#include "Docking/QuorDockPanelManager.h"

#include "Base/QuorPainter.h"
#include "Base/QuorStyleResources.h"
#include "Docking/QuorDockAutoHideLayoutPanel.h"
#include "Docking/QuorDockAutoHideWindow.h"
#include "Docking/QuorDockCentralControl.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockDocumentLayoutPanel.h"
#include "Docking/QuorDockDocumentTabbedLayoutPanel.h"
#include "Docking/QuorDockDragDropObject.h"
#include "Docking/QuorDockLayoutStorage.h"
#include "Docking/QuorDockMainFormLayout.h"
#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Docking/QuorDockSplitterBase.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockWindow.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QScreen>
#include <QSet>
#include <QXmlStreamWriter>

QUOR_UNIT("Source/Docking/QuorDockingPanelManager");

namespace Quor {

namespace {

// Size of a window a panel floats in when it has no place of its own, logical units.
constexpr QSizeF FloatWindowSize(250, 350);
// Top-left corner kept by DefaultFloatRect when there is no screen or site area to centre the
// float window on.
constexpr QPointF FloatWindowFallbackPos(100, 100);

// Returns the group that directly holds the panel. It returns null for a null panel, for a panel
// with no parent, and for a panel whose parent is no TQuorDockTabbedLayoutPanel.
TQuorDockTabbedLayoutPanel* GroupOf(const TQuorDockPanelBase* panel) {
    return panel ? qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel()) : nullptr;
}

// The panel itself, or the group a control panel sits in.
TQuorDockPanelBase* GroupOrSelf(TQuorDockPanelBase* panel) {
    // For a closed control panel this returns null, since a closed panel has no parent (see
    // IsDockPanelClosed).
    if (qobject_cast<TQuorDockControlPanel*>(panel))
        return panel->GetParentPanel();
    return panel;
}

// True when any control panel gathered under the panel has the document class name. This lets
// document panels stay inside a document layout while other panels dock beside it.
bool ContainsDocuments(TQuorDockPanelBase* panel) {
    for (const TQuorDockControlPanel* control : GetControlPanels(panel))
        if (control->GetClassName() == DocumentPanelClassName)
            return true;
    return false;
}

// True when the application's focus widget is the panel itself or one of its descendants. False
// when no widget has focus.
bool HoldsFocus(const QWidget* panel) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == panel || panel->isAncestorOf(focus));
}

} // namespace

// ---------------------------------------------------------------- construction

TQuorDockPanelManager::TQuorDockPanelManager(QObject* owner)
    : QObject(owner)
    , FThemeManager(std::make_unique<TQuorDockThemeManager>()) {
    // Both handlers run through QuorGuard and are connected with this manager as the context
    // object. Qt drops such connections when the QObject base is destroyed, which happens only
    // after the destructor body, so the destructor also disconnects them explicitly.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* oldControl, QWidget* newControl) {
        QuorGuard([&] { FocusChanged(oldControl, newControl); });
    });
    connect(&TQuorStyleManager::Instance(), &TQuorStyleManager::StyleChanged, this,
            [this](QWidget* window) { QuorGuard([&] { StyleChanged(window); }); });
    // Init must come before DoSetDockSite, because SetRootLayout marks the engine's layout dirty
    // and so needs FLayoutEngine to exist.
    Init();
    // An owner that is a widget becomes the dock site at once. A non-widget owner leaves the
    // manager without a site until SetSiteControl or SetSiteForm is called.
    if (auto* site = qobject_cast<QWidget*>(owner))
        DoSetDockSite(site);
}

TQuorDockPanelManager::~TQuorDockPanelManager() {
    // No message reaches a manager half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&TQuorStyleManager::Instance(), nullptr, this, nullptr);
    // Unbinding the site destroys the manager's own root layout and unbinds any foreign root. An
    // exception thrown here is reported instead of leaving the destructor.
    try {
        DoSetDockSite(nullptr);
        SetRootLayout(nullptr);
    } catch (const std::exception& error) {
        ReportException(error);
    }
    FDragDropObject.reset();
    FLayoutEngine.reset();
}

void TQuorDockPanelManager::Init() {
    // The engine and the drag-drop object are both built with this manager. SetLayoutEngine may
    // later replace the engine, but the drag-drop object stays.
    FLayoutEngine = std::make_unique<TQuorDockLayoutEngine>(this);
    FLayoutEngine->Init(false);
    FDragDropObject = std::make_unique<TQuorDockDragDropObject>(this);
}

// ---------------------------------------------------------------- site

QWidget* TQuorDockPanelManager::GetSiteControl() const {
    // The site is reported by whether the root layout's parent is a window. When a parented layout
    // is bound, exactly one of GetSiteControl and GetSiteForm is non-null.
    QWidget* parent = FLayout ? FLayout->parentWidget() : nullptr;
    return parent && !parent->isWindow() ? parent : nullptr;
}

// Both setters go through DoSetDockSite, so setting one replaces any site set through the other.
void TQuorDockPanelManager::SetSiteControl(QWidget* control) {
    DoSetDockSite(control);
}

QWidget* TQuorDockPanelManager::GetSiteForm() const {
    QWidget* parent = FLayout ? FLayout->parentWidget() : nullptr;
    return parent && parent->isWindow() ? parent : nullptr;
}

void TQuorDockPanelManager::SetSiteForm(QWidget* form) {
    DoSetDockSite(form);
}

void TQuorDockPanelManager::DoSetDockSite(QWidget* site) {
    // Passing the site that already hosts the manager's own layout does nothing.
    const QWidget* current = FOwnLayout ? FOwnLayout->parentWidget() : nullptr;
    if (site == current)
        return;
    // The dock site leaves the old root layout before that layout and its children are destroyed.
    if (FOwnLayout) {
        // The unique_ptr deletes the old own layout when this block ends. By then it has been
        // unbound and, if it was the active root, replaced by null.
        std::unique_ptr<TQuorDockMainFormLayout> old(FOwnLayout.data());
        if (FLayout == FOwnLayout)
            SetRootLayout(nullptr);
        old->BindDockPanelManager(nullptr);
    }
    if (!site)
        return;
    // The new layout is a child of the site and fills its client area. It takes the site's palette
    // before it becomes the root.
    auto* layout = new TQuorDockMainFormLayout(site);
    layout->setObjectName("RootLayout");
    FOwnLayout = layout;
    layout->SetClientAligned(true);
    FThemeManager->LoadPalette(site);
    SetRootLayout(layout);
    // The layout is shown only after SetRootLayout, so the engine has already been told of the new
    // site.
    layout->show();
}

void TQuorDockPanelManager::SetRootLayout(QWidget* layout) {
    if (layout == FLayout)
        return;
    // The previous root is unbound before the new one is bound, so a main form layout that is no
    // longer the root does not keep pointing at this manager.
    if (auto* old = qobject_cast<TQuorDockMainFormLayout*>(FLayout.data()))
        old->BindDockPanelManager(nullptr);
    FLayout = layout;
    if (auto* bound = qobject_cast<TQuorDockMainFormLayout*>(layout))
        bound->BindDockPanelManager(this);
    if (FLayoutEngine)
        FLayoutEngine->UpdateDockSite();
    // A root layout made elsewhere replaces the one the manager made for its site.
    if (FOwnLayout && layout && layout != FOwnLayout) {
        // The replaced own layout is unbound and then deleted when this block ends. The new root
        // was already bound above.
        std::unique_ptr<TQuorDockMainFormLayout> own(FOwnLayout.data());
        own->BindDockPanelManager(nullptr);
    }
    if (layout) {
        FThemeManager->LoadPalette(layout->window());
        const TQuorDockManagerBatch batch(this);
        FLayoutEngine->SetLayoutDirty();
    }
}

QWidget* TQuorDockPanelManager::GetCentralControl() const {
    // Returns null when the engine's central panel is not a TQuorDockCentralControl. In the same
    // case SetCentralControl does nothing.
    const auto* central = qobject_cast<TQuorDockCentralControl*>(FLayoutEngine->GetCentralPanel());
    return central ? central->GetContent() : nullptr;
}

void TQuorDockPanelManager::SetCentralControl(QWidget* control) {
    if (auto* central = qobject_cast<TQuorDockCentralControl*>(FLayoutEngine->GetCentralPanel()))
        central->SetContent(control);
}

// Only the flag changes here. The central panel's parent is told its child layout changed and the
// layout is marked dirty, so the flag takes effect at the next layout pass. A central panel with a
// parent is required.
void TQuorDockPanelManager::SetCentralPanelVisible(bool value) {
    if (value == FCentralPanelVisible)
        return;
    const TQuorDockManagerBatch batch(this);
    FCentralPanelVisible = value;
    TQuorDockPanelBase* central = FLayoutEngine->GetCentralPanel();
    QUOR_ASSERT(central && central->GetParentPanel());
    central->GetParentPanel()->ChildLayoutChanged();
    FLayoutEngine->SetLayoutDirty();
}

void TQuorDockPanelManager::SetMargin(qreal value) {
    if (value == FMargin)
        return;
    const TQuorDockManagerBatch batch(this);
    FMargin = value;
    FLayoutEngine->SetLayoutDirty();
}

// Every splitter lies in a layout panel of the engine (the auto-hide ones in the slide-out layouts), so the
// engine's layouts reach them all, in the site and in the floating windows alike.
void TQuorDockPanelManager::SetSplittersLocked(bool value) {
    // Only each splitter's cursor is refreshed. FindDirectChildrenOnly keeps the search to
    // splitters owned directly by each layout panel, so nested layouts do not reach the same
    // splitter twice.
    if (value == FLockSplitters)
        return;
    FLockSplitters = value;
    for (TQuorDockPanelBase* layout : FLayoutEngine->GetLayoutPanelList())
        for (TQuorDockSplitterBase* splitter :
             layout->findChildren<TQuorDockSplitterBase*>(Qt::FindDirectChildrenOnly))
            splitter->UpdateCursor();
}

// ---------------------------------------------------------------- batches and layout

void TQuorDockPanelManager::BeginUpdate() {
    // Owners are recorded only when the outermost batch opens, so they describe the arrangement as
    // it was before any nested change.
    if (FUpdateCount == 0)
        PreservePanelState();
    ++FUpdateCount;
}

void TQuorDockPanelManager::EndUpdate() {
    QUOR_ASSERT(FUpdateCount > 0);
    // Nested batches only count. Example: Begin, Begin, End, End recalculates once, after the
    // second End. An End without a matching Begin trips the assertion.
    if (--FUpdateCount == 0)
        RecalcLayout();
}

// Closed and auto-hidden panels keep the owners they had.
void TQuorDockPanelManager::PreservePanelState() {
    for (TQuorDockControlPanel* panel : FLayoutEngine->GetControlPanelList()) {
        TQuorDockTabbedLayoutPanel* group = GroupOf(panel);
        if (!group || group->IsAutoHide())
            continue;
        PQuorDockControlPanelInfo info = panel->GetInfo();
        info->LastOwner = group;
        // LastOwner always follows the current group. Only one of FloatingOwner and DockingOwner
        // is updated, depending on whether the group's top window is a floating window; the other
        // keeps its last recorded value.
        if (FLayoutEngine->IsFloatingWindow(group->TopDockWindow()))
            info->FloatingOwner = group;
        else
            info->DockingOwner = group;
    }
}

void TQuorDockPanelManager::UpdateGeometry() {
    // Nothing happens until a root panel exists. FLayoutCreated turns true after the first pass
    // and gates the focusing step in ShowDockPanel.
    if (!FLayoutEngine || !FLayoutEngine->GetRootPanel())
        return;
    // Empty dock controls are removed before the geometry pass, so that pass sees the tree without
    // them.
    FLayoutEngine->DeleteEmptyDockControls();
    FLayoutEngine->UpdateGeometry();
    FLayoutCreated = true;
}

void TQuorDockPanelManager::RecalcLayout() {
    // Nothing is recalculated outside dsNormalState, without an engine, or once the engine reports
    // itself finalized.
    if (FState != dsNormalState || !FLayoutEngine || FLayoutEngine->IsFinalized())
        return;
    UpdateGeometry();
    // The window list is copied first, so a window update that changes the engine's list cannot
    // disturb the loop. Each floating TQuorDockWindow updates its geometry after the site does.
    const QList<TQuorDockCustomWindow*> windows = FLayoutEngine->GetWindowList();
    for (TQuorDockCustomWindow* window : windows)
        if (auto* floating = dynamic_cast<TQuorDockWindow*>(window))
            floating->UpdateGeometry();
}

void TQuorDockPanelManager::BestFit() {
    // Only split layouts adjust their size, and all of them do so within one batch.
    const TQuorDockManagerBatch batch(this);
    for (TQuorDockPanelBase* layout : FLayoutEngine->GetLayoutPanelList())
        if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(layout))
            split->AdjustSize();
}

TQuorDockSplitLayoutPanel* TQuorDockPanelManager::GetLayoutPanel() const {
    return FLayoutEngine ? FLayoutEngine->GetRootPanel() : nullptr;
}

TQuorDockArea TQuorDockPanelManager::FindDockPanelArea(TQuorDockPanelBase* panel) const {
    // Top is returned when there is no engine.
    return FLayoutEngine ? FLayoutEngine->FindDockPanelArea(panel) : TQuorDockArea::Top;
}

void TQuorDockPanelManager::CloseAutoHideActivePanels(bool animated) {
    FLayoutEngine->CloseAutoHideActivePanels(animated);
}

// ---------------------------------------------------------------- inserting

TQuorDockControlPanel* TQuorDockPanelManager::AddDockPanel(const QString& title, TQuorDockPanelArea area,
                                                           TQuorDockPanelBase* target) {
    // A zero size asks InsertDockPanel to pick a default size.
    return AddDockPanel(title, QSizeF(0, 0), target, area);
}

TQuorDockControlPanel* TQuorDockPanelManager::AddDockPanel(const QString& title, const QSizeF& defaultSize,
                                                           TQuorDockPanelBase* target,
                                                           TQuorDockPanelArea area) {
    // The cast selects the constructor that takes the manager base type.
    auto* panel = new TQuorDockControlPanel(static_cast<TQuorDockPanelManagerBase*>(this), title);
    InsertDockPanel(panel, defaultSize, target, area);
    return panel;
}

void TQuorDockPanelManager::InsertDockPanel(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                            TQuorDockPanelBase* target) {
    InsertDockPanel(panel, QSizeF(0, 0), target, area);
}

void TQuorDockPanelManager::InsertDockPanel(TQuorDockPanelBase* panel, const QSizeF& defaultSize,
                                            TQuorDockPanelBase* target, TQuorDockPanelArea area) {
    TQuorDockSplitLayoutPanel* root = GetLayoutPanel();
    // The panel must not have a parent yet, and a root split must exist.
    QUOR_ASSERT(root && panel && !panel->GetParentPanel());
    const TQuorDockManagerBatch batch(this);
    QSizeF size = defaultSize;
    // The default applies only when both dimensions are zero. Inside takes the root split's
    // default size, and any other area takes the panel's own. Example: 120.6 x 80.4 is rounded to
    // 121 x 80 pixels, and that rounded size is stored as the dock size.
    if (size.isNull())
        size = area == InsideDockPanelArea ? root->GetDefaultSize() : panel->GetDefaultSize();
    panel->resize(QSize(int(Round(size.width())), int(Round(size.height()))));
    panel->SetDockSize(QSizeF(panel->size()));
    InsertDockPanelInternal(panel, area, target);
    // For Inside, the panel is first inserted like Top and then moved into the target's group as a
    // tab.
    if (area == InsideDockPanelArea && target)
        TabifyDockPanelInternal(panel, target);
}

// Inside counts as neither horizontal nor after: it inserts like Top.
void TQuorDockPanelManager::InsertDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                                    TQuorDockPanelBase* target) {
    QUOR_ASSERT(panel && !panel->GetParentPanel());
    TQuorDockSplitLayoutPanel* root = GetLayoutPanel();
    auto* targetControl = qobject_cast<TQuorDockControlPanel*>(target);
    // A null target, or an auto-hidden or closed control target, falls back to the root split, so
    // the panel docks at the edge of the site.
    if (!target || (targetControl && (targetControl->IsAutoHide() || targetControl->IsClosed())))
        target = root;
    const TQuorDockManagerBatch batch(this);
    const bool horizontal = area == LeftDockPanelArea || area == RightDockPanelArea;
    const bool after = area == RightDockPanelArea || area == BottomDockPanelArea;
    // A bare control panel is first wrapped in a new tabbed group. From here on, panel is that
    // group.
    if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel)) {
        auto* tabbed = new TQuorDockTabbedLayoutPanel(FLayoutEngine.get());
        tabbed->Init(control);
        panel = tabbed;
    }
    auto* window = dynamic_cast<TQuorDockWindow*>(target->GetDockWindow());
    // At the root, or in a floating window's layout, the target itself must be a split. Elsewhere
    // the split used is the target's parent.
    if (target == root || (window && FLayoutEngine->IsFloatingWindow(window))) {
        auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(target);
        QUOR_ASSERT(split);
        // With the same orientation, the split gets the after flag and no sibling anchor, then
        // adopts the panel.
        if (split->GetHorizontal() == horizontal) {
            split->SetExtraInsertParam(nullptr, after);
            panel->SetParentPanel(split);
            return;
        }
        // With the other orientation, a new split wraps the old one and becomes the window's
        // layout or the new root, and the panel goes beside the old split. Example: Left into a
        // vertical root gives a horizontal root holding the panel, then the old root.
        auto* outer = new TQuorDockSplitLayoutPanel(FLayoutEngine.get());
        if (window) {
            window->SetLayoutPanel(outer);
        } else {
            // The new root starts with an empty geometry.
            outer->SetGeometry(QRectF());
            FLayoutEngine->SetRootPanel(outer);
        }
        outer->Init(split, horizontal);
        outer->SetExtraInsertParam(split, after);
        panel->SetParentPanel(outer);
        return;
    }
    QUOR_ASSERT(target->GetParentPanel());
    // Next to a tab means next to its whole group.
    if (IsLayoutPanelSupported(target->GetParentPanel(), TQuorDockLayoutPanel::Tabbed))
        target = target->GetParentPanel();
    // A document layout holds document groups only: other panels dock beside the whole document area.
    if (TQuorDockPanelBase* documents = target->GetParentPanel();
        IsLayoutPanelSupported(documents, TQuorDockLayoutPanel::Document) && documents->GetParentPanel() &&
        !ContainsDocuments(panel))
        target = documents;
    auto* parent = qobject_cast<TQuorDockSplitLayoutPanel*>(target->GetParentPanel());
    QUOR_ASSERT(parent);
    // When the parent has the same orientation, the panel becomes a sibling of target, placed
    // before or after it.
    if (parent->GetHorizontal() == horizontal) {
        parent->SetExtraInsertParam(target, after);
        panel->SetParentPanel(parent);
        return;
    }
    // Otherwise target is replaced in its parent by a new split of the requested orientation. That
    // split holds target and then takes the panel beside it.
    auto* split = new TQuorDockSplitLayoutPanel(FLayoutEngine.get());
    parent->ReplacePanel(target, split);
    split->Init(target, horizontal);
    split->SetExtraInsertParam(target, after);
    panel->SetParentPanel(split);
}

void TQuorDockPanelManager::InsertDockPanelBefore(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                                  TQuorDockPanelBase* target) {
    QUOR_ASSERT(panel);
    // A split holding only one tabbed group is reduced to that group before the move.
    auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(panel);
    if (split && split->GetChildCount() == 1 &&
        IsLayoutPanelSupported(split->GetChild(0), TQuorDockLayoutPanel::Tabbed))
        panel = split->GetChild(0);
    const TQuorDockManagerBatch batch(this);
    // A control panel moves as it is. Any other panel is replaced by Clone(nullptr), and that
    // result is inserted.
    if (qobject_cast<TQuorDockControlPanel*>(panel))
        FLayoutEngine->DetachDockPanel(panel);
    else
        panel = panel->Clone(nullptr);
    InsertDockPanelInternal(panel, area, target);
    FControlLastFocus = nullptr;
}

void TQuorDockPanelManager::InsertCenterDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                                          TQuorDockPanelBase* target) {
    QUOR_ASSERT(panel && target);
    const TQuorDockManagerBatch batch(this);
    // Each control panel is detached and inserted in a document group of its own, so several
    // panels become several document groups. Target and group both get a 100 x 100 dock size for
    // every insertion.
    for (TQuorDockControlPanel* control : GetControlPanels(panel)) {
        FLayoutEngine->DetachDockPanel(control);
        auto* wrapper = new TQuorDockDocumentTabbedLayoutPanel(FLayoutEngine.get());
        wrapper->Init(control);
        target->SetDockSize(QSizeF(100, 100));
        wrapper->SetDockSize(QSizeF(100, 100));
        InsertDockPanelInternal(wrapper, area, target);
    }
}

void TQuorDockPanelManager::TabifyDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelBase* target) {
    const TQuorDockManagerBatch batch(this);
    AttachDockPanelInternal(panel, target);
}

// Every control panel of a layout moves: documents included, so none is left behind in the old tree.
void TQuorDockPanelManager::AttachDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelBase* target) {
    QUOR_ASSERT(panel && target);
    // A control target stands for the group it sits in. The resolved target must then be a tabbed
    // or a document layout.
    if (qobject_cast<TQuorDockControlPanel*>(target))
        target = target->GetParentPanel();
    const bool tabbed = IsLayoutPanelSupported(target, TQuorDockLayoutPanel::Tabbed);
    QUOR_ASSERT(tabbed || IsLayoutPanelSupported(target, TQuorDockLayoutPanel::Document));
    // The list is collected before the loop, since the moves change the tree that GetControlPanels
    // walks. In a tabbed target each panel becomes another tab; in a document layout each gets a
    // new document group.
    const QList<TQuorDockControlPanel*> panels = GetControlPanels(panel);
    for (TQuorDockControlPanel* control : panels) {
        if (tabbed) {
            control->SetParentPanel(target);
            continue;
        }
        FLayoutEngine->DetachDockPanel(control);
        auto* wrapper = new TQuorDockDocumentTabbedLayoutPanel(FLayoutEngine.get());
        wrapper->Init(control);
        wrapper->SetParentPanel(target);
    }
    FControlLastFocus = nullptr;
}

void TQuorDockPanelManager::RemoveDockPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    const TQuorDockManagerBatch batch(this);
    // Unlike CloseDockPanel, no ClosePanelEvent is raised here, so no handler can veto the
    // removal.
    FLayoutEngine->DetachDockPanel(panel);
}

void TQuorDockPanelManager::ClearDockPanels() {
    // A drag in progress is stopped before the engine releases its data.
    CancelDrag();
    const TQuorDockManagerBatch batch(this);
    FLayoutEngine->ReleaseData(false);
    RebuildSkeleton();
}

// The manager stays usable: a new root split holds the central panel again.
void TQuorDockPanelManager::RebuildSkeleton() {
    TQuorDockPanelBase* central = FLayoutEngine->GetCentralPanel();
    auto* root = new TQuorDockSplitLayoutPanel(FLayoutEngine.get());
    FLayoutEngine->SetRootPanel(root);
    // With no central panel, the new root stays empty.
    if (central)
        root->Init(central, true);
    FLayoutEngine->SetLayoutDirty();
}

// ---------------------------------------------------------------- floating

TQuorDockWindow* TQuorDockPanelManager::FloatingWindowOf(const TQuorDockPanelBase* panel) const {
    // Returns null for a null panel, and for a panel whose top window is not a floating
    // TQuorDockWindow.
    TQuorDockWindowBase* window = panel ? panel->TopDockWindow() : nullptr;
    if (!FLayoutEngine->IsFloatingWindow(window))
        return nullptr;
    return dynamic_cast<TQuorDockWindow*>(window);
}

TQuorDockWindow* TQuorDockPanelManager::AddDockWindow(TQuorDockPanelBase* panel, const TRect& screenRect) {
    auto* control = qobject_cast<TQuorDockControlPanel*>(panel);
    // Only a control panel or a tabbed group can be given a window. A control is detached and goes
    // in as it is; a group is replaced by its clone.
    QUOR_ASSERT(control || IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Tabbed));
    const TQuorDockManagerBatch batch(this);
    TQuorDockPanelBase* content = panel;
    if (control)
        FLayoutEngine->DetachDockPanel(control);
    else
        content = panel->Clone(nullptr);
    auto* window = new TQuorDockWindow(FLayoutEngine.get());
    window->InitWindow(content);
    // The window is shown at the given screen rectangle while the batch is still open.
    window->ShowOnScreen(screenRect);
    return window;
}

// The 250 x 350 rectangle is centred on the desktop or on the site. Example: a site at global
// (200, 100) sized 800 x 600 gives the centre (600, 400) and the rectangle (475, 225, 250, 350)
// before ToPixelRect. With no area it stays at (100, 100) with a scale of 1.
TRect TQuorDockPanelManager::DefaultFloatRect(bool onDesktop) const {
    QRectF area;
    float scale = 1;
    if (onDesktop) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            area = QRectF(screen->availableGeometry());
            scale = float(screen->devicePixelRatio());
        }
    } else if (FLayout) {
        area = QRectF(QPointF(FLayout->mapToGlobal(QPoint(0, 0))), QSizeF(FLayout->size()));
        scale = GetScaleFactorForControl(FLayout);
    }
    QRectF rect(FloatWindowFallbackPos, FloatWindowSize);
    if (!area.isEmpty())
        rect.moveCenter(area.center());
    return ToPixelRect(rect, scale);
}

void TQuorDockPanelManager::SetDockPanelFloat(TQuorDockPanelBase* panel, bool value) {
    // A handler that marks the event handled vetoes the change.
    if (!panel || RaiseEvent(FloatPanelEvent, panel))
        return;
    auto* control = qobject_cast<TQuorDockControlPanel*>(panel);
    // A docked control floats its whole group at the group's current screen rectangle. A control
    // that is not docked floats alone at the default rectangle, centred on the desktop when it is
    // closed and on the site otherwise.
    if (value) {
        if (!control) {
            // A group floats as it is.
            if (IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Tabbed) && !FloatingWindowOf(panel))
                AddDockWindow(panel, panel->ScreenRect());
        } else if (control->IsDocked()) {
            TQuorDockTabbedLayoutPanel* group = GroupOf(control);
            AddDockWindow(group, group->ScreenRect());
        } else {
            AddDockWindow(control, DefaultFloatRect(control->IsClosed()));
        }
        FControlLastFocus = nullptr;
        return;
    }
    // Docking back applies only to a control that is floating or auto-hidden. Its auto-hide is
    // undone first; then, if it sits in a floating window, that window's whole layout is switched
    // back.
    if (!control || !(control->IsFloat() || control->IsAutoHide()))
        return;
    const TQuorDockManagerBatch batch(this);
    if (control->IsAutoHide())
        SetDockPanelAutoHide(control, false);
    if (TQuorDockWindow* window = FloatingWindowOf(control))
        SwitchDockPanel(window->GetLayoutPanel());
}

// A control reports its own float state. Any other panel counts as floating when it sits in a
// floating window.
bool TQuorDockPanelManager::IsDockPanelFloat(TQuorDockPanelBase* panel) const {
    const auto* control = qobject_cast<TQuorDockControlPanel*>(panel);
    return control ? control->IsFloat() : FloatingWindowOf(panel) != nullptr;
}

TQuorDockPanelBase* TQuorDockPanelManager::GetPanelOwner(TQuorDockControlPanel* panel, bool toFloat) {
    const PQuorDockControlPanelInfo info = panel->GetInfo();
    // Either owner may be null, which callers treat as no remembered place.
    return toFloat ? info->FloatingOwner.data() : info->DockingOwner.data();
}

void TQuorDockPanelManager::SwitchDockPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    const TQuorDockManagerBatch batch(this);
    // The direction follows where the panel is now: outside floating windows and auto-hide strips
    // it floats, and otherwise it docks.
    const bool toFloat = !FloatingWindowOf(panel) && !panel->IsAutoHide();
    if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel))
        SwitchDockPanel(control, GetPanelOwner(control, toFloat));
    else
        SwitchLayout(panel, toFloat);
    FControlLastFocus = nullptr;
}

// Each panel goes to its own owner, or joins the one the panel before it went to.
void TQuorDockPanelManager::SwitchLayout(TQuorDockPanelBase* layout, bool toFloat) {
    const QList<TQuorDockControlPanel*> panels = GetControlPanels(layout);
    TQuorDockControlPanel* focused = nullptr;
    TQuorDockControlPanel* active = nullptr;
    const auto* group = qobject_cast<TQuorDockTabbedLayoutPanel*>(layout);
    for (TQuorDockControlPanel* panel : panels) {
        // Focus and the active panel are found before anything moves, so they describe the
        // arrangement being switched. In a single group the group's active tab counts; for a
        // larger layout the manager's active panel does.
        if (!focused && HoldsFocus(panel))
            focused = panel;
        if (group ? group->ActivePanel() == panel : FActivePanel == panel)
            active = panel;
    }
    TQuorDockPanelBase* previous = nullptr;
    for (TQuorDockControlPanel* panel : panels) {
        TQuorDockPanelBase* owner = GetPanelOwner(panel, toFloat);
        // Example: for panels A, B and C where only A remembers an owner G, all three go to G. If
        // none remembers one, A gets a new floating window, previous becomes A's new parent, and B
        // and C join it. A panel that refused to move passes on its current parent.
        if (!owner)
            owner = previous;
        if (!SwitchDockPanel(panel, owner)) {
            // A panel that could not move is neither focused nor shown afterward.
            if (focused == panel)
                focused = nullptr;
            if (active == panel)
                active = nullptr;
        }
        previous = owner ? owner : panel->GetParentPanel();
    }
    // The focused panel wins over the active one, and it is shown with focus.
    if (TQuorDockControlPanel* shown = focused ? focused : active)
        ShowDockPanel(shown, true);
}

bool TQuorDockPanelManager::SwitchDockPanel(TQuorDockControlPanel* panel, TQuorDockPanelBase* owner) {
    const TQuorDockPanelFeatures features = panel->GetFeatures();
    // The features may forbid the move: a floating panel without DockPanelDockable stays floating,
    // and a docked panel without DockPanelFloatable stays docked. In both cases false is returned.
    if ((panel->IsFloat() && !features.Contains(DockPanelDockable)) ||
        (panel->IsDocked() && !features.Contains(DockPanelFloatable)))
        return false;
    TRect rect = panel->ScreenRect();
    // A panel that was never laid out (hidden in its strip) has no rectangle of its own.
    if (rect.IsEmpty() || !panel->GetParentPanel())
        rect = DefaultFloatRect(false);
    // With an owner, the panel joins it as a tab, and the owner's floating window is shown if it
    // is hidden. Without an owner, the panel gets a new floating window at rect.
    if (owner) {
        TabifyDockPanelInternal(panel, owner);
        if (TQuorDockWindow* window = FloatingWindowOf(owner); window && !window->IsVisible())
            window->ShowOnScreen(rect);
    } else {
        AddDockWindow(panel, rect);
    }
    return true;
}

// ---------------------------------------------------------------- auto-hide

void TQuorDockPanelManager::SetDockPanelAutoHide(TQuorDockPanelBase* panel, bool value) {
    QUOR_ASSERT(panel);
    // A handler that marks the event handled vetoes the change.
    if (RaiseEvent(AutoHidePanelEvent, panel))
        return;
    if (value) {
        AutoHideDockPanel(panel);
        return;
    }
    // Undoing auto-hide switches the panel's group, and for a group in an auto-hide strip that
    // switch docks it back.
    if (panel->IsAutoHide())
        SwitchDockPanel(GroupOrSelf(panel));
}

bool TQuorDockPanelManager::IsDockPanelAutoHide(TQuorDockPanelBase* panel) const {
    return panel && panel->IsAutoHide();
}

void TQuorDockPanelManager::AutoHideDockPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    const TQuorDockManagerBatch batch(this);
    TQuorDockPanelBase* group = GroupOrSelf(panel);
    // Nothing happens for a closed control, which has no group, or for a group that sits neither
    // in a layout nor in a window.
    if (!group || (!group->GetParentPanel() && !group->GetDockWindow()))
        return;
    // A group already in an auto-hide layout is not hidden again; that layout is only told to
    // close its active panel.
    if (auto* autoHide = qobject_cast<TQuorDockAutoHideLayoutPanel*>(group->GetParentPanel())) {
        autoHide->CloseActivePanel(false);
        return;
    }
    FLayoutEngine->HideDockPanel(group);
}

// ---------------------------------------------------------------- show, close, activation

void TQuorDockPanelManager::ShowDockPanel(TQuorDockPanelBase* panel, bool setFocus) {
    if (!panel || !FLayoutEngine || RaiseEvent(ShowPanelEvent, panel))
        return;
    auto* control = qobject_cast<TQuorDockControlPanel*>(panel);
    {
        const TQuorDockManagerBatch batch(this);
        // A closed control returns to its last group as the active tab, and that group's floating
        // window is shown. If no tabbed last owner is recorded, the control is still closed
        // afterwards and is floated instead.
        if (control && control->IsClosed()) {
            if (auto* last =
                    qobject_cast<TQuorDockTabbedLayoutPanel*>(control->GetInfo()->LastOwner.data())) {
                control->SetParentPanel(last);
                last->SetActivePanel(control, false, true);
                if (TQuorDockWindow* window = FloatingWindowOf(last))
                    window->Show();
            }
        } else if (TQuorDockTabbedLayoutPanel* group = GroupOf(panel); group && control) {
            // A control already in a group is made visible there, taking focus when asked.
            group->SetDockPanelVisible(control, setFocus);
        }
        if (control && control->IsClosed())
            SetDockPanelFloat(control, true);
    }
    // Focus is given after the batch closes, and only once a layout has been created and the panel
    // is visible.
    if (setFocus && FLayoutCreated && panel->isVisible())
        panel->setFocus();
}

void TQuorDockPanelManager::CloseDockPanel(TQuorDockPanelBase* panel) {
    if (!panel)
        return;
    const TQuorDockManagerBatch batch(this);
    // The batch opens before the veto check, so even a vetoed close passes through one batch.
    if (RaiseEvent(ClosePanelEvent, panel))
        return;
    // The owners stay remembered: showing the panel brings it back.
    FLayoutEngine->DetachDockPanel(panel);
}

bool TQuorDockPanelManager::IsDockPanelClosed(TQuorDockPanelBase* panel) const {
    // A null panel counts as closed, and so does a panel without a parent.
    return !panel || !panel->GetParentPanel();
}

void TQuorDockPanelManager::EnsureVisible(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    // A control is shown first and then its group's window is raised. For any other panel only its
    // window is raised.
    if (qobject_cast<TQuorDockControlPanel*>(panel)) {
        ShowDockPanel(panel, false);
        panel = panel->GetParentPanel();
    }
    // The window the panel shows in comes to the front.
    if (TQuorDockWindowBase* window = panel ? panel->TopDockWindow() : nullptr)
        window->DoRaise();
}

TQuorDockPanelBase* TQuorDockPanelManager::GetActiveDockPanel() const {
    return FActivePanel;
}

void TQuorDockPanelManager::ActiveDockPanelChanged(TQuorDockPanelBase* panel, bool active) {
    auto* control = qobject_cast<TQuorDockControlPanel*>(panel);
    // On activation the previous panel is deactivated before the new one is announced. A
    // non-control panel arriving as active only clears the active panel. Deactivation applies only
    // to the panel that is active now.
    if (active && control != FActivePanel) {
        if (TQuorDockControlPanel* old = FActivePanel)
            RaiseEvent(DeactivationEvent, old);
        FActivePanel = control;
        if (control)
            RaiseEvent(ActivationEvent, control);
    } else if (!active && control && control == FActivePanel) {
        FActivePanel = nullptr;
        RaiseEvent(DeactivationEvent, control);
    }
}

bool TQuorDockPanelManager::RaiseEvent(const TQuorDockPanelNotifyEvent& event, TQuorDockPanelBase* panel) {
    // Returns whether the handler marked the event handled. An unset handler counts as not
    // handled, so the action goes ahead.
    if (!event)
        return false;
    bool handled = false;
    event(this, panel, handled);
    return handled;
}

// ---------------------------------------------------------------- focus and style

// The focus moving out of a slid-out panel slides it in (the first such side only). The groups learn where
// the focus is, so the panel holding it becomes the active one.
void TQuorDockPanelManager::FocusChanged(QWidget*, QWidget* newControl) {
    if (newControl && FLayoutEngine) {
        for (TQuorDockArea side : DockAreas) {
            TQuorDockAutoHideWindow* window = FLayoutEngine->GetAutoHideWindow(side);
            TQuorDockAutoHideLayoutPanel* layout = window ? window->GetAutoHidePanel() : nullptr;
            // A side is skipped when it has no window or slide-out layout, when nothing is slid
            // out, or when the new focus lies inside its window.
            if (!layout || !layout->GetActivePanel() || window->Contains(newControl))
                continue;
            window->CloseActivePanel(true);
            break;
        }
    }
    // A null newControl leaves the slide-outs, the groups and the active panel as they are.
    if (!newControl)
        return;
    UpdateFocusPanel();
    // The focus went to the dock site outside every panel (the central content, say): no panel is active.
    // Focus that leaves the site (a menu, another window) leaves the active panel as it was.
    if (FActivePanel && !FActivePanel->isAncestorOf(newControl) && FActivePanel != newControl &&
        LiesInDockSite(newControl))
        ActiveDockPanelChanged(FActivePanel, false);
}

bool TQuorDockPanelManager::LiesInDockSite(const QWidget* control) const {
    // The site layout counts, and so do the forms of floating TQuorDockWindows. Other windows in
    // the engine's list do not.
    if (FLayout && (FLayout == control || FLayout->isAncestorOf(control)))
        return true;
    for (TQuorDockCustomWindow* window : FLayoutEngine->GetWindowList()) {
        auto* floating = dynamic_cast<TQuorDockWindow*>(window);
        if (floating && floating->GetForm()->isAncestorOf(control))
            return true;
    }
    return false;
}

void TQuorDockPanelManager::UpdateFocusPanel() {
    if (!FLayoutEngine)
        return;
    // Every tabbed layout rechecks focus first, then every visible floating window.
    for (TQuorDockPanelBase* layout : FLayoutEngine->GetLayoutPanelList())
        if (IsLayoutPanelSupported(layout, TQuorDockLayoutPanel::Tabbed))
            layout->FocusChanged();
    for (TQuorDockCustomWindow* window : FLayoutEngine->GetWindowList())
        if (auto* floating = dynamic_cast<TQuorDockWindow*>(window); floating && floating->IsVisible())
            floating->FocusChanged();
}

// A style change of the form hosting the site reaches the palette, the site and the floating windows.
void TQuorDockPanelManager::StyleChanged(QWidget* window) {
    QWidget* form = FLayout ? FLayout->window() : nullptr;
    // A null window is taken as a change that applies to the site's form. Any other window except
    // that form is ignored.
    if (!form || (window && window != form))
        return;
    const TQuorDockManagerBatch batch(this);
    FThemeManager->LoadPalette(form);
    FLayout->update();
    const QList<TQuorDockCustomWindow*> windows = FLayoutEngine->GetWindowList();
    for (TQuorDockCustomWindow* custom : windows) {
        if (auto* floating = dynamic_cast<TQuorDockWindow*>(custom)) {
            floating->UpdateStyle();
            floating->GetForm()->update();
        }
    }
    FLayoutEngine->SetLayoutDirty();
}

// ---------------------------------------------------------------- storage envelope

void TQuorDockPanelManager::SaveToStream(QIODevice& stream) {
    // FSaveMode stays raised for the whole write and is dropped by the scope guard even if writing
    // throws.
    FSaveMode = true;
    const auto restore = qScopeGuard([this] { FSaveMode = false; });
    // Collected whether or not the tree changed since: the owners the panels remember change at every
    // batch, and a group no one remembers any more (with the hidden window around it) is not written.
    FLayoutEngine->SetLayoutDirty();
    FLayoutEngine->DeleteEmptyDockControls();
    // IDs are assigned only after the empty dock controls are gone.
    FLayoutEngine->AssignPanelIDs();
    QXmlStreamWriter writer(&stream);
    WriteDockLayoutDocument(writer, *FLayoutEngine);
}

// Written beside the file and renamed over it only when complete: a failed save leaves the old layout.
bool TQuorDockPanelManager::SaveToFile(const QString& fileName) {
    QSaveFile file(fileName);
    // Failures to open or to commit leave the reason in FLastError. The save file replaces the
    // target only on commit, and commit fails if any write failed.
    if (!file.open(QIODevice::WriteOnly)) {
        FLastError = file.errorString();
        return false;
    }
    SaveToStream(file);
    if (!file.commit()) {
        FLastError = file.errorString();
        return false;
    }
    return true;
}

// The whole document is read and checked before the new engine is built, so a refused document changes
// nothing; on success the new engine replaces the present one.
bool TQuorDockPanelManager::LoadFromStream(QIODevice& stream) {
    // The current panels get IDs before the document is read, because LoadLayoutFromXML is given
    // the current engine alongside the document.
    FLayoutEngine->AssignPanelIDs();
    const TQuorDockManagerBatch batch(this);
    FLastError.clear();
    const std::optional<TQuorDockLayoutDocument> document =
        ReadDockLayoutDocument(stream.readAll(), FLastError);
    if (!document)
        return false;
    auto engine = std::make_unique<TQuorDockLayoutEngine>(this);
    // On failure the new engine clears its control panels before it is destroyed, and FLastError
    // holds the reason.
    if (!engine->LoadLayoutFromXML(*document, *FLayoutEngine, FLastError)) {
        engine->ClearControlPanels();
        return false;
    }
    SetLayoutEngine(std::move(engine));
    return true;
}

bool TQuorDockPanelManager::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    // An open failure leaves the reason in FLastError. Otherwise LoadFromStream clears FLastError
    // and sets it only on failure.
    if (!file.open(QIODevice::ReadOnly)) {
        FLastError = file.errorString();
        return false;
    }
    return LoadFromStream(file);
}

// A drag in progress carries a window of the arrangement about to go: it ends first, dropping nothing, and
// the move loop lets go of the window when the window is destroyed.
void TQuorDockPanelManager::CancelDrag() {
    if (FDragDropObject && FDragDropObject->IsDragStart())
        FDragDropObject->StopDrag();
}

void TQuorDockPanelManager::SetLayoutEngine(std::unique_ptr<TQuorDockLayoutEngine> engine) {
    // The engine must be valid and built for this manager.
    QUOR_ASSERT(engine && engine->IsValid() && engine->DockManager() == this);
    CancelDrag();
    const TQuorDockManagerBatch batch(this);
    std::unique_ptr<TQuorDockLayoutEngine> old = std::move(FLayoutEngine);
    // Panels the new engine did not adopt stay the application's: closed, owners forgotten, in the new
    // engine's list.
    const QList<TQuorDockControlPanel*> panels = old->GetControlPanelList();
    // The new engine's panels go into a set, so each membership test in the loop is a lookup.
    const QSet<TQuorDockControlPanel*> adopted(engine->GetControlPanelList().cbegin(),
                                               engine->GetControlPanelList().cend());
    for (TQuorDockControlPanel* panel : panels) {
        if (adopted.contains(panel))
            continue;
        // A panel the new engine did not take is detached from the old engine and handed to the
        // new one.
        old->DetachDockPanel(panel);
        engine->AdoptControlPanel(panel);
    }
    // The old central panel hands its content to the new one and goes.
    std::unique_ptr<TQuorDockPanelBase> oldCentral;
    // When both engines share the central panel, nothing moves. Otherwise the content widget
    // passes over when both panels are TQuorDockCentralControl, and the old central panel is
    // detached and held by oldCentral, which deletes it when the function returns.
    if (TQuorDockPanelBase* central = old->GetCentralPanel();
        central && central != engine->GetCentralPanel()) {
        auto* from = qobject_cast<TQuorDockCentralControl*>(central);
        auto* to = qobject_cast<TQuorDockCentralControl*>(engine->GetCentralPanel());
        if (from && to && from->GetContent())
            to->SetContent(from->GetContent());
        old->DetachDockPanel(central);
        oldCentral.reset(central);
    }
    old->ClearControlPanels();
    // Pointers into the old tree are dropped before the engines are swapped.
    FActivePanel = nullptr;
    FControlLastFocus = nullptr;
    FLayoutEngine = std::move(engine);
    // The new engine learns the site and is marked dirty before the old engine is destroyed. Focus
    // groups are refreshed last, against the new tree.
    FLayoutEngine->UpdateDockSite();
    FLayoutEngine->SetLayoutDirty();
    old.reset();
    UpdateFocusPanel();
}

} // namespace Quor
