/*
 * Turns a tabbed layout into a document group. The constructor installs a document tab bar along
 * the top. The group always shows tabs and never its own title, and each document's own title bar
 * is hidden while it is a child and shown again when it is removed. Layout gives the room below
 * the tab strip to the active document and an empty rectangle to every other one. CanDock adds
 * document rules on top of the base tabbed rules, judging side drops by the group's place among
 * the sibling document groups of its parent split.
 */
#include "Docking/QuorDockDocumentTabbedLayoutPanel.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockControlPanelLayout.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Docking/QuorDockTabBar.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingDocumentPanel");

namespace Quor {

namespace {

bool ContainsDocuments(TQuorDockPanelBase* panel) {
    // Any panel of the document class anywhere in the subtree counts; nil counts as none.
    return panel && !panel->FindPanels(DocumentPanelClassName).isEmpty();
}

void SetOwnTitleBarVisible(TQuorDockPanelBase* panel, bool visible) {
    // Only control panels have a layout with a title bar; other panels are left as they are.
    if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel))
        control->GetLayout()->SetTitleBarVisible(visible);
}

// Whether a side of a document group may take a drop: the outer sides only of the first and last groups of
// the split along its axis, every side across it.
bool SideAllowed(TQuorDockPanelArea area, bool horizontal, bool first, bool last) {
    const TQuorDockPanelArea before = horizontal ? LeftDockPanelArea : TopDockPanelArea;
    const TQuorDockPanelArea after = horizontal ? RightDockPanelArea : BottomDockPanelArea;
    // Example: in a horizontal split of three groups, the middle one refuses Left and Right but
    // takes Top and Bottom; the first takes Left but not Right, and the last takes Right but not
    // Left.
    if (area == before)
        return first;
    if (area == after)
        return last;
    return true;
}

} // namespace

TQuorDockDocumentTabbedLayoutPanel::TQuorDockDocumentTabbedLayoutPanel(
    TQuorDockLayoutEngineBase* layoutEngine)
    : TQuorDockTabbedLayoutPanel(layoutEngine) {
    InstallTabBar(CreateTabBar());
    SetTabPosition(TopTabPosition);
}

TQuorDockLayoutPanel* TQuorDockDocumentTabbedLayoutPanel::CreateSameKind() const {
    return new TQuorDockDocumentTabbedLayoutPanel(GetLayoutEngine());
}

TQuorDockPanelTabBar* TQuorDockDocumentTabbedLayoutPanel::CreateTabBar() {
    return new TQuorDockDocumentTabBar(DockManager(), this);
}

void TQuorDockDocumentTabbedLayoutPanel::ClosePanel(int index) {
    // Indexes out of range are ignored, and without a manager nothing is closed.
    if (index < 0 || index >= GetChildCount())
        return;
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->CloseDockPanel(GetChild(index));
}

void TQuorDockDocumentTabbedLayoutPanel::UpdateTabBarGeometry() {
    TQuorDockPanelTabBar* bar = GetTabBar();
    const QSizeF size = GetGeometry().size();
    // A group with no room hides the bar, so a zero-size group shows no strip.
    if (!IsTabsVisible() || size.isEmpty()) {
        bar->hide();
        return;
    }
    bar->setGeometry(ToQRect(RoundRect(QRectF(0, 0, size.width(), bar->GetDefaultSize().height()))));
    bar->show();
    // Raised so the strip is drawn above overlapping sibling widgets.
    bar->raise();
}

// The active document fills the room below the tab strip; the others get none.
void TQuorDockDocumentTabbedLayoutPanel::SetChildrenGeometry(const QRectF& rect) {
    const qreal tabs = GetTabBar()->isHidden() ? 0 : GetTabBar()->GetDefaultSize().height();
    QRectF active(QPointF(0, 0), rect.size());
    // qMin keeps the top from passing the bottom: a 30-high strip in a 20-high group leaves the
    // active document a zero-height rect, and the document is then hidden.
    active.setTop(qMin(active.bottom(), tabs));
    for (TQuorDockPanelBase* child : Children()) {
        SetOwnTitleBarVisible(child, false);
        const QRectF r = child == ActivePanel() ? active : QRectF();
        child->SetGeometry(r);
        child->setVisible(!r.isEmpty());
    }
}

// An activation without a full layout pass places the documents by the same rule.
void TQuorDockDocumentTabbedLayoutPanel::UpdatePanel(bool activateChanged) {
    // The documents are placed here, so the base update is always told that no activation changed.
    if (activateChanged && GetParentPanel())
        SetChildrenGeometry(GetGeometry());
    TQuorDockTabbedLayoutPanel::UpdatePanel(false);
}

// A panel leaving the group gets its title bar back.
void TQuorDockDocumentTabbedLayoutPanel::RemoveChildPanel(TQuorDockPanelBase* panel) {
    TQuorDockTabbedLayoutPanel::RemoveChildPanel(panel);
    SetOwnTitleBarVisible(panel, true);
}

bool TQuorDockDocumentTabbedLayoutPanel::CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel,
                                                 bool center) const {
    if (!TQuorDockTabbedLayoutPanel::CanDock(area, dragPanel, center))
        return area == InsideDockPanelArea && ContainsDocuments(dragPanel);
    if (area == InsideDockPanelArea)
        return true;
    // Side drops are judged against the parent split; with no split parent they are refused.
    const auto* split = qobject_cast<const TQuorDockSplitLayoutPanel*>(GetParentPanel());
    if (!split)
        return false;
    QList<const TQuorDockPanelBase*> groups;
    for (const TQuorDockPanelBase* child : split->Children())
        if (qobject_cast<const TQuorDockDocumentTabbedLayoutPanel*>(child))
            groups.append(child);
    const qsizetype k = groups.indexOf(this);
    if (k == -1)
        return !ContainsDocuments(dragPanel);
    // k counts document groups only, so other children of the split never make this group first or
    // last.
    return SideAllowed(area, split->GetHorizontal(), k == 0, k == groups.size() - 1);
}

void TQuorDockDocumentTabbedLayoutPanel::paintEvent(QPaintEvent*) {
    QuorGuard([&] {
        TQuorPainter painter(this);
        painter.FillRect(painter.ToPixelRect(QRectF(rect())), PanelDefaultColor);
    });
}

} // namespace Quor
