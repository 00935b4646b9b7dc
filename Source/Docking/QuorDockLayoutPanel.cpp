/*
 * Keeps a layout's children in a plain list, appended in insertion order, and answers emptiness,
 * search, containment and docking questions by recursing into that subtree. Layout-change notices
 * travel two ways: down to every child, and up to the parent layout or, at the top, to the dock
 * window. Cloning builds a layout of the same kind, lets it copy the source, then records the
 * source-to-copy pair in the map. AssignChildren moves control panels across and clones layout
 * children.
 */
#include "Docking/QuorDockLayoutPanel.h"

#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockWindowBase.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingPanel");

namespace Quor {

TQuorDockLayoutPanel::TQuorDockLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine)
    : TQuorDockLayoutPanelBase(layoutEngine) {
    Register();
}

TQuorDockLayoutPanel::~TQuorDockLayoutPanel() {
    // The engine destroys layouts only when they are empty. Should one go with children, they are let go
    // rather than destroyed with it: control panels belong to the application and layouts to the engine.
    if (!FChildPanelList.isEmpty()) {
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
        // Walks a copy so that the loop is unaffected if releasing a child edits FChildPanelList.
        const QList<TQuorDockPanelBase*> children = FChildPanelList;
        for (TQuorDockPanelBase* child : children) {
            // Each child gets its own try, so one failure neither stops the others from being
            // released nor escapes the destructor.
            try {
                child->SetParentPanel(nullptr);
            } catch (const std::exception& error) {
                ReportException(error);
            }
        }
    }
    Unregister();
}

// Clears each child's back pointer, then the list, so neither side still points at the other.
void TQuorDockLayoutPanel::ForgetChildren() {
    for (TQuorDockPanelBase* child : FChildPanelList)
        child->ForgetParentPanel();
    FChildPanelList.clear();
}

bool TQuorDockLayoutPanel::CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel, bool) const {
    if (!dragPanel)
        return false;
    // Docking is allowed if any one control panel in the dragged subtree accepts the area; the
    // third argument is not used here.
    for (TQuorDockControlPanel* panel : GetControlPanels(dragPanel))
        if (panel->IsAreaAllowed(area))
            return true;
    return false;
}

int TQuorDockLayoutPanel::IndexOfChild(const TQuorDockPanelBase* panel) const {
    return int(FChildPanelList.indexOf(const_cast<TQuorDockPanelBase*>(panel)));
}

void TQuorDockLayoutPanel::InsertChildPanel(TQuorDockPanelBase* panel) {
    // A null or already listed panel fails the assertion, so each child appears once.
    QUOR_ASSERT(panel && IndexOfChild(panel) == -1);
    FChildPanelList.append(panel);
}

void TQuorDockLayoutPanel::RemoveChildPanel(TQuorDockPanelBase* panel) {
    const int index = IndexOfChild(panel);
    QUOR_ASSERT(index != -1);
    FChildPanelList.removeAt(index);
}

// A layout with no children, or with only empty children, counts as empty.
bool TQuorDockLayoutPanel::IsEmpty() const {
    for (const TQuorDockPanelBase* child : FChildPanelList)
        if (!child->IsEmpty())
            return false;
    return true;
}

bool TQuorDockLayoutPanel::IsAutoHide() const {
    return GetParentPanel() && GetParentPanel()->IsAutoHide();
}

TQuorDockPanelArray TQuorDockLayoutPanel::FindPanels(const QString& className) {
    TQuorDockPanelArray result;
    // An empty layout is not reported, but its children are still searched, and a match is listed
    // before its descendants.
    if (!IsEmpty() && GetClassName() == className)
        result.append(this);
    for (TQuorDockPanelBase* child : FChildPanelList)
        result.append(child->FindPanels(className));
    return result;
}

// Gives 1 for the panel itself; otherwise the index of the child whose subtree holds it. For a
// panel under the third child this returns 2, and -1 if it is absent.
int TQuorDockLayoutPanel::ContainsPanel(const TQuorDockPanelBase* panel) const {
    if (panel == this)
        return 1;
    for (int i = 0; i < GetChildCount(); ++i)
        if (FChildPanelList.at(i)->ContainsPanel(panel) != -1)
            return i;
    return -1;
}

void TQuorDockLayoutPanel::ParentLayoutChanged() {
    // Children are told before the base class handles the change.
    for (TQuorDockPanelBase* child : FChildPanelList)
        child->ParentLayoutChanged();
    TQuorDockLayoutPanelBase::ParentLayoutChanged();
}

void TQuorDockLayoutPanel::ChildLayoutChanged() {
    // With neither a parent nor a window, the notice goes nowhere.
    if (GetParentPanel())
        GetParentPanel()->ChildLayoutChanged();
    else if (GetDockWindow())
        GetDockWindow()->ChildLayoutChanged();
}

TQuorDockPanelBase* TQuorDockLayoutPanel::Clone(TQuorDockPanelMap* panelMap) {
    TQuorDockLayoutPanel* copy = CreateSameKind();
    copy->Assign(this, panelMap);
    // The pair is recorded only after Assign, so the map gains this layout's entry after any
    // entries its copying adds.
    if (panelMap)
        panelMap->insert(this, copy);
    return copy;
}

void TQuorDockLayoutPanel::AssignChildren(TQuorDockLayoutPanel* source, TQuorDockPanelMap* panelMap) {
    // Walks a copy, since moving a control panel to this layout may change the source's list.
    const QList<TQuorDockPanelBase*> children = source->FChildPanelList;
    for (TQuorDockPanelBase* child : children) {
        // Without a map, empty children are dropped. With a map, every child is kept, so each one
        // gets an entry.
        if (!panelMap && child->IsEmpty())
            continue;
        if (qobject_cast<TQuorDockControlPanel*>(child)) {
            // Control panels are moved, not copied, so they map to themselves.
            if (panelMap)
                panelMap->insert(child, child);
            child->SetParentPanel(this);
        } else if (TQuorDockPanelBase* copy = child->Clone(panelMap)) {
            copy->SetParentPanel(this);
        }
    }
}

bool IsLayoutPanelSupported(const TQuorDockPanelBase* panel, TQuorDockLayoutPanel::Kind kind) {
    const auto* layout = qobject_cast<const TQuorDockLayoutPanel*>(panel);
    // Null and non-layout panels give false.
    return layout && layout->GetLayoutType() == kind;
}

QList<TQuorDockControlPanel*> GetControlPanels(TQuorDockPanelBase* panel) {
    QList<TQuorDockControlPanel*> result;
    // Searches depth-first; a panel that is neither a control panel nor a layout contributes
    // nothing.
    if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel)) {
        result.append(control);
    } else if (auto* layout = qobject_cast<TQuorDockLayoutPanel*>(panel)) {
        for (TQuorDockPanelBase* child : layout->Children())
            result.append(GetControlPanels(child));
    }
    return result;
}

} // namespace Quor
