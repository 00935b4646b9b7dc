/*
 * Implements the test manager and a tree checker for the docking engine. The constructor builds
 * the root widget, the theme and the engine, and wires root resizes to engine layout. BeginUpdate
 * and EndUpdate nest: the outermost begin records each docked panel's owners, and the outermost
 * end deletes empty layouts and recomputes geometry. Each manager callback appends a line to
 * Calls, and some also move panels in the tree. InsertDockPanelInternal wraps control panels in
 * tabbed groups and adds splits where orientations differ. TTreeChecker walks the root, auto-hide
 * and floating trees, collecting rule breaks as sentences; DescribeTree prints a subtree on one
 * line.
 */
#include "QuorDockTestManager.h"

#include "Docking/QuorDockingLayoutPanel.h"
#include "Docking/QuorDockingPanelSplitter.h"
#include "Docking/QuorDockingWindow.h"
#include "Platform/QuorAssert.h"

#include <QSet>

QUOR_UNIT("tests/docking/QuorDockTestManager");

namespace QuorTest {

// The base handler runs first, then the callback if one is set; an empty std::function is skipped,
// so a root whose callback was cleared only resizes.
void TTestRootLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

// The root is resized and themed before the engine exists, and OnResize is set only at the end, so
// no resize can reach a null engine.
TTestDockManager::TTestDockManager(QSize rootSize)
    : FRoot(std::make_unique<TTestRootLayout>())
    , FTheme(std::make_unique<TQuorThemeManager>()) {
    FRoot->resize(rootSize);
    FTheme->LoadPalette(FRoot.get());
    FEngine = std::make_unique<TQuorDockLayoutEngine>(this);
    FEngine->Init(false);
    FRoot->OnResize = [this] { FEngine->UpdateGeometry(); };
}

// The callback is cleared before the engine goes, so a resize during teardown cannot call into a
// destroyed engine; FRoot may already be null after DestroyRootLayout.
TTestDockManager::~TTestDockManager() {
    if (FRoot)
        FRoot->OnResize = nullptr;
    FEngine.reset();
}

// Only the outermost begin snapshots owners, so nested batches keep the state from before any
// change: Begin (0→1, snapshot), Begin (1→2), End (2→1), End (1→0, RecalcLayout).
void TTestDockManager::BeginUpdate() {
    if (FUpdateCount == 0)
        PreservePanelState();
    ++FUpdateCount;
}

void TTestDockManager::EndUpdate() {
    // An unbalanced EndUpdate would drive the count negative and never lay out again.
    QUOR_ASSERT(FUpdateCount > 0);
    if (--FUpdateCount == 0)
        RecalcLayout();
}

// Records, for every control panel sitting in a non-auto-hide tabbed group, that group as
// LastOwner and as FloatingOwner or DockingOwner by the kind of its top window; closed and
// auto-hidden panels keep their earlier owners.
void TTestDockManager::PreservePanelState() {
    for (TQuorDockControlPanel* panel : FEngine->GetControlPanelList()) {
        auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel());
        if (!tabbed || tabbed->IsAutoHide())
            continue;
        panel->GetInfo()->LastOwner = tabbed;
        if (FEngine->IsFloatingWindow(tabbed->TopDockWindow()))
            panel->GetInfo()->FloatingOwner = tabbed;
        else
            panel->GetInfo()->DockingOwner = tabbed;
    }
}

void TTestDockManager::RecalcLayout() {
    // Counted before the early return, so tests see every outermost EndUpdate, including those
    // after the engine is finalized.
    ++FRecalcCount;
    if (FEngine->IsFinalized() || !FEngine->GetRootPanel())
        return;
    // Empty layouts are deleted before geometry is computed, so they take no room in the pass that
    // follows.
    FEngine->DeleteEmptyDockControls();
    FEngine->UpdateGeometry();
}

// Control panels print their title, other panels their class name, and a null panel prints "nil",
// so Calls can record null arguments.
QString TTestDockManager::TitleOf(const TQuorDockPanelBase* panel) {
    if (const auto* control = qobject_cast<const TQuorDockControlPanel*>(panel))
        return control->GetTitle();
    return panel ? panel->GetClassName() : QString("nil");
}

void TTestDockManager::SetDockPanelFloat(TQuorDockPanelBase* panel, bool value) {
    Calls << QString("SetDockPanelFloat:%1:%2").arg(TitleOf(panel)).arg(value);
}

void TTestDockManager::SwitchDockPanel(TQuorDockPanelBase* panel) {
    Calls << QString("SwitchDockPanel:%1").arg(TitleOf(panel));
    // A control panel stands for its parent group; any other panel is taken as the group itself.
    TQuorDockPanelBase* group = qobject_cast<TQuorDockControlPanel*>(panel) ? panel->GetParentPanel() : panel;
    if (auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(group); tabbed && tabbed->IsAutoHide())
        RestoreFromAutoHide(tabbed);
}

void TTestDockManager::ActiveDockPanelChanged(TQuorDockPanelBase* panel, bool active) {
    Calls << QString("ActiveDockPanelChanged:%1:%2").arg(TitleOf(panel)).arg(active);
}

// The call is recorded before the assert, which TitleOf allows because it accepts null.
void TTestDockManager::SetDockPanelAutoHide(TQuorDockPanelBase* panel, bool value) {
    Calls << QString("SetDockPanelAutoHide:%1:%2").arg(TitleOf(panel)).arg(value);
    QUOR_ASSERT(panel);
    if (value) {
        AutoHideDockPanel(panel);
        return;
    }
    // Turning auto-hide off only acts when the panel's group is currently auto-hidden.
    if (auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel());
        tabbed && tabbed->IsAutoHide())
        RestoreFromAutoHide(tabbed);
}

// Each panel goes back to the group it was docked in (or to the one the panel before it went to).
void TTestDockManager::RestoreFromAutoHide(TQuorDockTabbedLayoutPanel* group) {
    // Example: a group holds A (docking owner G1), B (no owner) and C (owner G2); A and B go to G1
    // and C to G2. If the first panels have no owner, each is recorded as "float:" and left where
    // it is.
    const TQuorDockManagerBatch batch(this);
    TQuorDockPanelBase* previous = nullptr;
    for (TQuorDockControlPanel* panel : GetControlPanels(group)) {
        TQuorDockPanelBase* owner = panel->GetInfo()->DockingOwner;
        if (!owner)
            owner = previous;
        if (!owner) {
            Calls << QString("float:%1").arg(panel->GetTitle());
            continue;
        }
        panel->SetParentPanel(owner);
        previous = owner;
    }
}

void TTestDockManager::AutoHideDockPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    const TQuorDockManagerBatch batch(this);
    // The group is resolved as in SwitchDockPanel; a group with neither a parent nor a dock window
    // is detached and is left alone.
    TQuorDockPanelBase* group = qobject_cast<TQuorDockControlPanel*>(panel) ? panel->GetParentPanel() : panel;
    if (!group || (!group->GetParentPanel() && !group->GetDockWindow()))
        return;
    // An already auto-hidden group is not hidden again; its layout closes the active panel
    // instead.
    if (auto* autoHide = qobject_cast<TQuorDockAutoHideLayoutPanel*>(group->GetParentPanel())) {
        autoHide->CloseActivePanel(false);
        return;
    }
    FEngine->HideDockPanel(group);
}

// Only control panels are shown; any other panel is recorded and ignored.
void TTestDockManager::ShowDockPanel(TQuorDockPanelBase* panel, bool setFocus) {
    Calls << QString("ShowDockPanel:%1:%2").arg(TitleOf(panel)).arg(setFocus);
    auto* control = qobject_cast<TQuorDockControlPanel*>(panel);
    if (!control)
        return;
    const TQuorDockManagerBatch batch(this);
    // A closed panel goes back to its LastOwner, if that is still a tabbed layout, and becomes its
    // active tab.
    if (control->IsClosed()) {
        if (auto* last = qobject_cast<TQuorDockTabbedLayoutPanel*>(control->GetInfo()->LastOwner.data())) {
            control->SetParentPanel(last);
            last->SetActivePanel(control, false, true);
        }
    } else if (auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(control->GetParentPanel())) {
        tabbed->SetDockPanelVisible(control, setFocus);
    }
    // Still closed means no tabbed LastOwner was found, so the float the real manager would do is
    // only recorded.
    if (control->IsClosed())
        Calls << QString("float:%1").arg(control->GetTitle());
}

void TTestDockManager::CloseDockPanel(TQuorDockPanelBase* panel) {
    Calls << QString("CloseDockPanel:%1").arg(TitleOf(panel));
    // A null panel is recorded and then ignored.
    if (!panel)
        return;
    const TQuorDockManagerBatch batch(this);
    panel->SetParentPanel(nullptr);
}

// Same detach as CloseDockPanel but unrecorded and without a null check, so the panel must be
// non-null.
void TTestDockManager::RemoveDockPanel(TQuorDockPanelBase* panel) {
    const TQuorDockManagerBatch batch(this);
    panel->SetParentPanel(nullptr);
}

TQuorDockControlPanel* TTestDockManager::AddPanel(const QString& title, TQuorDockPanelArea area,
                                                  TQuorDockPanelBase* target) {
    // The cast passes the manager as its panel-manager base type.
    auto* panel = new TQuorDockControlPanel(static_cast<TQuorDockPanelManagerBase*>(this), title);
    InsertDockPanel(panel, area, target);
    return panel;
}

void TTestDockManager::InsertDockPanel(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                       TQuorDockPanelBase* target) {
    const TQuorDockManagerBatch batch(this);
    InsertDockPanelInternal(panel, area, target);
    auto* control = qobject_cast<TQuorDockControlPanel*>(panel);
    // Only an Inside insert of a control panel onto a target moves further; other areas are
    // finished after the internal insert.
    if (area != InsideDockPanelArea || !target || !control)
        return;
    // Inside has neither a horizontal nor an after flag, so the internal insert first puts the
    // panel above the target; if the target's group is tabbed, the control then moves into it,
    // leaving the group made for it empty.
    TQuorDockPanelBase* group =
        qobject_cast<TQuorDockControlPanel*>(target) ? target->GetParentPanel() : target;
    if (IsLayoutPanelSupported(group, TQuorDockLayoutPanel::Tabbed))
        control->SetParentPanel(group);
}

void TTestDockManager::InsertDockPanelInternal(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                               TQuorDockPanelBase* target) {
    auto* targetControl = qobject_cast<TQuorDockControlPanel*>(target);
    // A missing target, or an auto-hidden or closed control panel, falls back to the root split.
    if (!target || (targetControl && (targetControl->IsAutoHide() || targetControl->IsClosed())))
        target = Root();
    const TQuorDockManagerBatch batch(this);
    // Example: Right gives horizontal and after, so the panel goes after the target in a
    // horizontal split; Top gives neither, so it goes before the target in a vertical one.
    const bool horizontal = area == LeftDockPanelArea || area == RightDockPanelArea;
    const bool after = area == RightDockPanelArea || area == BottomDockPanelArea;
    // A control panel is wrapped in a new tabbed group; layout panels are inserted as they are.
    if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel)) {
        auto* tabbed = new TQuorDockTabbedLayoutPanel(FEngine.get());
        tabbed->Init(control);
        panel = tabbed;
    }
    if (target == Root()) {
        TQuorDockSplitLayoutPanel* root = Root();
        // Same orientation as the root: the panel joins it with no anchor. Otherwise a new split
        // becomes the root with the old root as its only child, e.g. a vertical root and Left give
        // S|(new, old).
        if (root->GetHorizontal() == horizontal) {
            root->SetExtraInsertParam(nullptr, after);
            panel->SetParentPanel(root);
        } else {
            auto* split = new TQuorDockSplitLayoutPanel(FEngine.get());
            // The new root starts with empty geometry until the next layout pass sizes it.
            split->SetGeometry(QRectF());
            FEngine->SetRootPanel(split);
            split->Init(root, horizontal);
            split->SetExtraInsertParam(root, after);
            panel->SetParentPanel(split);
        }
        return;
    }
    QUOR_ASSERT(target->GetParentPanel());
    // A control target climbs to its tabbed group, so the new panel sits beside the whole group
    // rather than inside it.
    if (IsLayoutPanelSupported(target->GetParentPanel(), TQuorDockLayoutPanel::Tabbed))
        target = target->GetParentPanel();
    auto* parent = qobject_cast<TQuorDockSplitLayoutPanel*>(target->GetParentPanel());
    QUOR_ASSERT(parent);
    // A parent of matching orientation takes the panel next to the target; otherwise the target is
    // replaced by a new split holding it, and the panel is placed beside it there.
    if (parent->GetHorizontal() == horizontal) {
        parent->SetExtraInsertParam(target, after);
        panel->SetParentPanel(parent);
    } else {
        auto* split = new TQuorDockSplitLayoutPanel(FEngine.get());
        parent->ReplacePanel(target, split);
        split->Init(target, horizontal);
        split->SetExtraInsertParam(target, after);
        panel->SetParentPanel(split);
    }
}

namespace {

// Geometry is floating point, so positions are compared within this margin.
constexpr qreal Tolerance = 1e-6;

bool Near(qreal a, qreal b) {
    return qAbs(a - b) < Tolerance;
}

QString Name(const TQuorDockPanelBase* panel) {
    if (const auto* control = qobject_cast<const TQuorDockControlPanel*>(panel))
        return control->GetTitle();
    // Non-control panels print class name plus address in hex, so two layouts of one kind stay
    // apart.
    return panel ? QString("%1@%2").arg(panel->GetClassName()).arg(quintptr(panel), 0, 16) : "nil";
}

QString RectText(const QRectF& r) {
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Single use: FVisited is shared by every tree a run walks, so a panel reachable from two trees is
// reported.
class TTreeChecker {
public:
    explicit TTreeChecker(const TQuorDockLayoutEngine& engine)
        : FEngine(engine) {}

    // Registration and owner checks read FVisited, so they must run after every walk; auto-hide
    // trees are walked as not laid out, so their geometry is not checked.
    QStringList Run() {
        const TQuorDockLayoutEngine& engine = FEngine;
        if (!engine.GetRootPanel())
            return {"the engine has no root split"};
        Walk(engine.GetRootPanel(), nullptr, true);
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* window = engine.GetAutoHideWindow(side))
                if (window->GetAutoHidePanel())
                    Walk(window->GetAutoHidePanel(), nullptr, false);
        for (TQuorDockCustomWindow* window : engine.GetWindowList())
            if (window)
                CheckFloatingWindow(window);
        CheckRegistration();
        CheckOwners();
        return FProblems;
    }

private:
    void Problem(const QString& text) { FProblems << text; }

    // A floating window shows exactly while its tree has something to show; a hidden one keeps its tree only
    // for groups some panel remembers.
    void CheckFloatingWindow(TQuorDockCustomWindow* window) {
        TQuorDockLayoutPanel* root = window->GetLayoutPanel();
        if (!root) {
            Problem("a floating window without a tree outlived the collection");
            return;
        }
        if (root->GetDockWindow() != window)
            Problem(QString("the root %1 of a floating window does not name it").arg(Name(root)));
        if (!IsLayoutPanelSupported(root, TQuorDockLayoutPanel::Split))
            Problem(QString("the root of a floating window is %1, not a split").arg(Name(root)));
        // A window must be shown exactly while its tree is not empty; equal flags mean a mismatch.
        if (window->IsVisible() == root->IsEmpty())
            Problem(QString("a floating window holding %1 is %2")
                        .arg(DescribeTree(root), window->IsVisible() ? "shown" : "hidden"));
        // A panel in a hidden window counts as floating, but no one can see it or reach its title bar.
        if (!window->IsVisible())
            for (const TQuorDockControlPanel* panel : GetControlPanels(root))
                Problem(QString("%1 floats in a hidden window").arg(Name(panel)));
        // A hidden window is not laid out, so only its structure is checked.
        Walk(root, nullptr, window->IsVisible());
    }

    // `laidOut`: the last layout pass reached this panel. A split given no room keeps its children where
    // they were, so geometry is checked only below panels that have room.
    void Walk(TQuorDockPanelBase* panel, TQuorDockPanelBase* parent, bool laidOut) {
        // A panel seen before is reported and not descended into again, so a cycle cannot recurse
        // forever.
        if (FVisited.contains(panel)) {
            Problem(QString("%1 is reached twice").arg(Name(panel)));
            return;
        }
        FVisited.insert(panel);
        // Roots are walked with a null parent, so a root must name no parent panel.
        if (panel->GetParentPanel() != parent)
            Problem(QString("%1 names %2 as parent, not %3")
                        .arg(Name(panel), Name(panel->GetParentPanel()), Name(parent)));
        if (parent && panel->parentWidget() != parent)
            Problem(QString("the widget of %1 is not a child of its parent's").arg(Name(panel)));
        if (qobject_cast<TQuorDockControlPanel*>(panel) &&
            !IsLayoutPanelSupported(parent, TQuorDockLayoutPanel::Tabbed))
            Problem(QString("control panel %1 is not in a tabbed layout").arg(Name(panel)));
        auto* layout = qobject_cast<TQuorDockLayoutPanel*>(panel);
        if (!layout)
            return;
        // Example: a split with zero width passes false, so its children are checked for structure
        // but not for tiling.
        const bool childrenLaidOut = laidOut && !panel->GetGeometry().isEmpty();
        for (TQuorDockPanelBase* child : layout->Children()) {
            CheckContainment(layout, child);
            Walk(child, layout, childrenLaidOut);
        }
        if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(layout)) {
            if (laidOut)
                CheckSplitGeometry(split);
        } else if (auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(layout)) {
            CheckTabbedGeometry(tabbed);
        } else if (auto* autoHide = qobject_cast<TQuorDockAutoHideLayoutPanel*>(layout))
            CheckAutoHide(autoHide);
    }

    // Splits hold splits, tabbed, document layouts or the central panel; tabbed layouts hold only
    // control panels; auto-hide and document layouts hold only tabbed layouts.
    void CheckContainment(const TQuorDockLayoutPanel* layout, const TQuorDockPanelBase* child) {
        bool allowed = false;
        switch (layout->GetLayoutType()) {
        case TQuorDockLayoutPanel::Split:
            allowed = IsLayoutPanelSupported(child, TQuorDockLayoutPanel::Split) ||
                      IsLayoutPanelSupported(child, TQuorDockLayoutPanel::Tabbed) ||
                      IsLayoutPanelSupported(child, TQuorDockLayoutPanel::Document) ||
                      child == FEngine.GetCentralPanel();
            break;
        case TQuorDockLayoutPanel::Tabbed:
            allowed = qobject_cast<const TQuorDockControlPanel*>(child) != nullptr;
            break;
        case TQuorDockLayoutPanel::AutoHide:
            allowed = IsLayoutPanelSupported(child, TQuorDockLayoutPanel::Tabbed);
            break;
        case TQuorDockLayoutPanel::Document:
            allowed = IsLayoutPanelSupported(child, TQuorDockLayoutPanel::Tabbed);
            break;
        }
        if (!allowed)
            Problem(QString("%1 may not hold %2").arg(Name(layout), Name(child)));
    }

    // Empty children must take no room and are skipped, so splitters lie only between non-empty
    // ones. Example: a horizontal split 800 wide, splitter width w: child 1 starts at 0 and ends
    // at a, its splitter sits at a, child 2 starts at a+w and must end at 800.
    void CheckSplitGeometry(const TQuorDockSplitLayoutPanel* split) {
        const QRectF bounds = split->GetGeometry();
        if (bounds.isEmpty() || split->IsEmpty())
            return;
        const bool h = split->GetHorizontal();
        TQuorDockPanelArray panels;
        for (TQuorDockPanelBase* child : split->Children()) {
            if (!child->IsEmpty())
                panels.append(child);
            else if (!child->GetGeometry().isEmpty())
                Problem(QString("empty %1 takes room").arg(Name(child)));
        }
        const qreal extent = h ? bounds.width() : bounds.height();
        const qreal across = h ? bounds.height() : bounds.width();
        qreal expected = 0;
        for (int i = 0; i < panels.size(); ++i) {
            const QRectF r = panels[i]->GetGeometry();
            const qreal start = h ? r.left() : r.top();
            const qreal length = h ? r.width() : r.height();
            if (!Near(start, expected) || length < -Tolerance || !Near(h ? r.top() : r.left(), 0) ||
                !Near(h ? r.height() : r.width(), across))
                Problem(QString("%1 at %2 does not tile %3 %4")
                            .arg(Name(panels[i]), RectText(r), Name(split), RectText(bounds)));
            // The next expected start follows this child's actual edge, so one misplaced child is
            // reported once rather than shifting every later one.
            expected = start + length;
            if (i + 1 < panels.size()) {
                CheckSplitter(split, i, expected, panels[i], panels[i + 1]);
                expected += PM_SplitterWidth;
            }
        }
        if (!panels.isEmpty() && !Near(expected, extent))
            Problem(
                QString("the children of %1 end at %2, not %3").arg(Name(split)).arg(expected).arg(extent));
    }

    void CheckSplitter(const TQuorDockSplitLayoutPanel* split, int index, qreal at,
                       const TQuorDockPanelBase* first, const TQuorDockPanelBase* second) {
        // Splitter i lies between tiled children i and i+1; too few splitters is reported before
        // indexing.
        if (size_t(index) >= split->GetSplitters().size()) {
            Problem(QString("no splitter after %1 in %2").arg(Name(first), Name(split)));
            return;
        }
        const TQuorDockPanelSplitter* splitter = split->GetSplitters()[size_t(index)].get();
        const QRectF r = splitter->GetBounds();
        const bool h = split->GetHorizontal();
        if (splitter->GetFirst() != first || splitter->GetSecond() != second || splitter->isHidden() ||
            !Near(h ? r.left() : r.top(), at) || !Near(h ? r.width() : r.height(), PM_SplitterWidth))
            Problem(
                QString("splitter %1 of %2 is %3 between %4 and %5")
                    .arg(index)
                    .arg(Name(split), RectText(r), Name(splitter->GetFirst()), Name(splitter->GetSecond())));
    }

    void CheckTabbedGeometry(const TQuorDockTabbedLayoutPanel* tabbed) {
        if (tabbed->GetChildCount() == 0) {
            // An empty group is allowed only when preserved and given no geometry.
            if (!tabbed->IsPreserved() || !tabbed->GetGeometry().isEmpty())
                Problem(QString("%1 has no tabs but is not preserved").arg(Name(tabbed)));
            // Kept only because it is remembered: it must not show, take room or take clicks.
            if (!tabbed->size().isEmpty() && tabbed->isVisible())
                Problem(QString("the remembered empty %1 shows on screen").arg(Name(tabbed)));
            return;
        }
        // Auto-hidden groups manage their own tab visibility, so only their emptiness is checked.
        if (tabbed->IsAutoHide())
            return;
        if (!tabbed->ActivePanel() || tabbed->IndexOfChild(tabbed->ActivePanel()) == -1)
            Problem(QString("%1 shows no tab of its own").arg(Name(tabbed)));
        for (TQuorDockPanelBase* child : tabbed->Children()) {
            // The shown document given no room at all (its site squeezed to nothing) may hide until it has
            // some: it has nothing to show either way.
            if (child == tabbed->ActivePanel() && child->GetClassName() == DocumentPanelClassName &&
                child->GetGeometry().isEmpty())
                continue;
            // Exactly the active tab is visible and every other tab is hidden.
            if (child->IsVisible() != (child == tabbed->ActivePanel()))
                Problem(QString("tab %1 of %2 has the wrong visibility").arg(Name(child), Name(tabbed)));
        }
    }

    void CheckAutoHide(const TQuorDockAutoHideLayoutPanel* autoHide) {
        // Only the group containing the open panel may be visible; with none open, every group
        // must be hidden.
        const TQuorDockControlPanel* open = autoHide->GetActivePanel();
        for (TQuorDockPanelBase* group : autoHide->Children())
            if (group->IsVisible() && (!open || group->ContainsPanel(open) == -1))
                Problem(QString("auto-hidden %1 is shown though closed").arg(Name(group)));
    }

    void CheckRegistration() {
        // Every registered layout must have been reached by a walk, and every control panel that
        // is not closed must sit in a walked tree.
        for (TQuorDockPanelBase* layout : FEngine.GetLayoutPanelList())
            if (!FVisited.contains(layout))
                Problem(QString("%1 is registered but not in any tree").arg(Name(layout)));
        for (TQuorDockControlPanel* panel : FEngine.GetControlPanelList())
            if (!panel->IsClosed() && !FVisited.contains(panel))
                Problem(QString("%1 has a parent outside the trees").arg(Name(panel)));
    }

    void CheckOwners() {
        const QList<TQuorDockPanelBase*>& layouts = FEngine.GetLayoutPanelList();
        for (TQuorDockControlPanel* panel : FEngine.GetControlPanelList()) {
            const TQuorDockControlPanelInfo* info = panel->GetInfo();
            // Each remembered owner must still be registered and be a tabbed layout.
            for (TQuorDockPanelBase* owner :
                 {info->DockingOwner.data(), info->FloatingOwner.data(), info->LastOwner.data()})
                if (owner && (!layouts.contains(owner) ||
                              !IsLayoutPanelSupported(owner, TQuorDockLayoutPanel::Tabbed)))
                    Problem(QString("%1 names %2 as owner").arg(Name(panel), Name(owner)));
        }
    }

    // Held by reference, so a checker must not outlive the engine it checks.
    const TQuorDockLayoutEngine& FEngine;
    QSet<const TQuorDockPanelBase*> FVisited;
    QStringList FProblems;
};

} // namespace

// The manager overload checks its engine by the same rules.
QStringList CheckDockTree(const TTestDockManager& manager) {
    return TTreeChecker(manager.Engine()).Run();
}

QStringList CheckDockTree(const TQuorDockLayoutEngine& engine) {
    return TTreeChecker(engine).Run();
}

// Example: a vertical split holding a group with A active and B, then the central panel, prints
// "S-(T[*A B] C)".
QString DescribeTree(const TQuorDockPanelBase* panel) {
    if (!panel)
        return "nil";
    if (const auto* control = qobject_cast<const TQuorDockControlPanel*>(panel)) {
        const auto* tabbed = qobject_cast<const TQuorDockTabbedLayoutPanel*>(control->GetParentPanel());
        return (tabbed && tabbed->ActivePanel() == control ? "*" : "") + control->GetTitle();
    }
    const auto* layout = qobject_cast<const TQuorDockLayoutPanel*>(panel);
    // A panel that is neither a control panel nor a layout prints as "C".
    if (!layout)
        return "C";
    QStringList children;
    for (const TQuorDockPanelBase* child : layout->Children())
        children << DescribeTree(child);
    const QString inner = children.join(' ');
    switch (layout->GetLayoutType()) {
    case TQuorDockLayoutPanel::Split:
        return QString("S%1(%2)")
            .arg(static_cast<const TQuorDockSplitLayoutPanel*>(layout)->GetHorizontal() ? '|' : '-')
            .arg(inner);
    case TQuorDockLayoutPanel::Tabbed:
        return QString("T[%1]").arg(inner);
    case TQuorDockLayoutPanel::AutoHide:
        return QString("A{%1}").arg(inner);
    case TQuorDockLayoutPanel::Document:
        return QString("D(%1)").arg(inner);
    }
    // Reached only for a layout type the switch does not list.
    return {};
}

} // namespace QuorTest
