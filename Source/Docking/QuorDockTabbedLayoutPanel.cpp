/*
 * Keeps a list of control panels of which only the active one is shown, and mirrors that list in a
 * tab strip along the bottom. The tab bar is rebuilt from FChildPanelList after every insert or
 * remove, so tab index and child index always match. Selection travels in both directions: a user
 * tab change reaches SetActivePanel through TabChanged, and SetActivePanel moves the tab back with
 * the bar's signals blocked so the two cannot loop. Each member's title bar buttons are wired to
 * this group while it belongs here, and FPreserved lets an emptied group stay in the tree without
 * taking room.
 */
#include "Docking/QuorDockTabbedLayoutPanel.h"

#include "Docking/QuorDockAutoHideLayoutPanel.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockTabBar.h"
#include "Docking/QuorDockTitleBar.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QApplication>
#include <QSignalBlocker>

QUOR_UNIT("Source/Docking/QuorDockingLayoutPanel");

namespace Quor {

namespace {

// True when FindPanels finds any document-class panel from this panel; a null panel gives false.
bool ContainsDocumentPanels(TQuorDockPanelBase* panel) {
    return panel && !panel->FindPanels(DocumentPanelClassName).isEmpty();
}

// Climbs from the panel through its parents and stops at the first one that supports a document
// layout; reaching the root gives false.
bool LiesInDocumentLayout(const TQuorDockPanelBase* panel) {
    for (const TQuorDockPanelBase* p = panel; p; p = p->GetParentPanel())
        if (IsLayoutPanelSupported(p, TQuorDockLayoutPanel::Document))
            return true;
    return false;
}

} // namespace

TQuorDockTabbedLayoutPanel::TQuorDockTabbedLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine)
    : TQuorDockLayoutPanel(layoutEngine) {
    // A virtual call made from the constructor runs this class's CreateTabBar, so a derived kind
    // has to swap in its own bar through InstallTabBar in its own constructor.
    InstallTabBar(CreateTabBar());
}

TQuorDockTabbedLayoutPanel::~TQuorDockTabbedLayoutPanel() = default;

void TQuorDockTabbedLayoutPanel::InstallTabBar(TQuorDockPanelTabBar* tabBar) {
    // On the first install FTabBar is still null and the delete does nothing; on later installs
    // the old bar goes away together with its connection.
    delete FTabBar;
    FTabBar = tabBar;
    FTabBar->setParent(this);
    // Only TabChanged is connected, so a click on the tab that is already selected does not
    // activate anything here.
    connect(FTabBar, &TQuorDockTabBar::TabChanged, this,
            [this](int index) { QuorGuard([&] { TabBarItemChanged(index); }); });
    // The position is reset to the bottom on every install, which matches GetTabPosition always
    // answering BottomTabPosition.
    FTabBar->SetTabPosition(BottomTabPosition);
    DoRebuildTabs();
}

TQuorDockPanelTabBar* TQuorDockTabbedLayoutPanel::CreateTabBar() {
    return new TQuorDockPanelTabBar(DockManager(), this);
}

TQuorDockLayoutPanel* TQuorDockTabbedLayoutPanel::CreateSameKind() const {
    return new TQuorDockTabbedLayoutPanel(GetLayoutEngine());
}

void TQuorDockTabbedLayoutPanel::Init(TQuorDockControlPanel* controlPanel) {
    QUOR_ASSERT(controlPanel);
    // The group takes the panel's dock size before the panel is parented to it, so the group
    // starts out as large as its first tab.
    SetDockSize(controlPanel->GetDockSize());
    controlPanel->SetParentPanel(this);
    SetActivePanel(controlPanel, true, true);
}

void TQuorDockTabbedLayoutPanel::InsertChildPanel(TQuorDockPanelBase* panel) {
    auto* controlPanel = qobject_cast<TQuorDockControlPanel*>(panel);
    QUOR_ASSERT(controlPanel);
    // The base insert comes first so that FChildPanelList already holds the panel when the tabs
    // are rebuilt from it.
    TQuorDockLayoutPanel::InsertChildPanel(panel);
    // Set directly rather than through SetPreserved, so the parent gets no layout notice and the
    // geometry is left as it is.
    FPreserved = false;
    DoRebuildTabs();
    SetActivePanel(controlPanel, true, true);
    ConnectToTitleBar(controlPanel);
}

void TQuorDockTabbedLayoutPanel::RemoveChildPanel(TQuorDockPanelBase* panel) {
    TQuorDockLayoutPanel::RemoveChildPanel(panel);
    auto* controlPanel = qobject_cast<TQuorDockControlPanel*>(panel);
    DoRebuildTabs();
    if (FChildPanelList.isEmpty())
        SetPreserved(true);
    if (controlPanel) {
        // A removed panel loses this group's button handlers and its highlighted caption, because
        // it may be dropped somewhere else.
        DisconnectFromTitleBar(controlPanel);
        controlPanel->GetTitleBar()->SetTitleActive(false);
    }
    // When the active panel leaves, the last remaining child takes its place. For example,
    // removing active B from [A,B,C] activates C. Clearing FActivePanel beforehand makes
    // SetActivePanel treat the fallback as a change.
    if (panel == FActivePanel) {
        auto* last = FChildPanelList.isEmpty() ? nullptr
                                               : qobject_cast<TQuorDockControlPanel*>(FChildPanelList.last());
        FActivePanel = nullptr;
        SetActivePanel(last, true, true);
    }
}

void TQuorDockTabbedLayoutPanel::DoRebuildTabs() {
    // Read before Clear wipes the bar's selection.
    const int current = FTabBar->GetCurrentIndex();
    {
        // Blocking signals stops Clear and AddPanel from emitting TabChanged, which would
        // otherwise activate panels halfway through the rebuild.
        const QSignalBlocker blocker(FTabBar);
        FTabBar->Clear();
        for (TQuorDockPanelBase* child : FChildPanelList)
            FTabBar->AddPanel(qobject_cast<TQuorDockControlPanel*>(child));
    }
    // The old index is restored only when it is above 0 and still in range. For example, current 2
    // with only 2 tabs left is skipped.
    if (current > 0 && current < FTabBar->GetPanelCount()) {
        const QSignalBlocker blocker(FTabBar);
        FTabBar->SetCurrentIndex(current);
    }
    // The strip shows the tab of the panel the layout shows, wherever the rebuild moved it.
    SelectActiveTab();
}

void TQuorDockTabbedLayoutPanel::TabBarItemChanged(int index) {
    SetCurrentTabIndex(index);
}

int TQuorDockTabbedLayoutPanel::GetCurrentTabIndex() const {
    return FTabBar->GetCurrentIndex();
}

// Nothing happens when the bar has no panel for the index.
void TQuorDockTabbedLayoutPanel::SetCurrentTabIndex(int index) {
    if (TQuorDockControlPanel* panel = FTabBar->GetPanelByIndex(index))
        SetActivePanel(panel, true, true);
}

// On a change FActive drops to false until FocusChanged sees focus inside the new panel. With
// update the children are laid out again so that only the active one is visible; without it
// UpdatePanel(true) does the layout. Focus is given only when asked for and only while this layout
// is visible.
void TQuorDockTabbedLayoutPanel::SetActivePanel(TQuorDockControlPanel* panel, bool focus, bool update) {
    if (panel != FActivePanel) {
        FActivePanel = panel;
        // The focus stays where it was until the new tab takes it.
        FActive = false;
        UpdateTitlesActive();
    }
    if (update) {
        MakeCurrentTabVisible();
        SetChildrenGeometry(GetGeometry());
    } else {
        UpdatePanel(true);
    }
    SelectActiveTab();
    if (focus && FActivePanel && isVisible())
        FActivePanel->setFocus();
}

void TQuorDockTabbedLayoutPanel::SelectActiveTab() {
    // A null or foreign panel gives -1 and leaves the bar untouched. The signals are blocked so
    // the selection does not come back in through TabChanged.
    const int index = IndexOfChild(FActivePanel);
    if (index < 0 || index == FTabBar->GetCurrentIndex())
        return;
    const QSignalBlocker blocker(FTabBar);
    FTabBar->SetCurrentIndex(index);
}

void TQuorDockTabbedLayoutPanel::SetDockPanelVisible(TQuorDockControlPanel* panel, bool focus) {
    // Inside an auto-hide layout, that parent decides how the panel is shown.
    if (auto* autoHide = qobject_cast<TQuorDockAutoHideLayoutPanel*>(GetParentPanel())) {
        autoHide->ShowActivePanel(panel, focus);
        return;
    }
    SetActivePanel(panel, focus, true);
}

QString TQuorDockTabbedLayoutPanel::GetTitle() const {
    return FActivePanel ? FActivePanel->GetTitle() : QString();
}

void TQuorDockTabbedLayoutPanel::SetPreserved(bool value) {
    if (value == FPreserved)
        return;
    FPreserved = value;
    // Passes through the base SetGeometry so that the strip and the children are not laid out
    // against an empty rect.
    if (FPreserved)
        TQuorDockLayoutPanel::SetGeometry(QRectF());
    if (GetParentPanel())
        GetParentPanel()->ChildLayoutChanged();
    // This also clears FTitleVisible through the override.
    ParentLayoutChanged();
}

void TQuorDockTabbedLayoutPanel::SetTabPosition(TQuorDockTabPosition position) {
    FTabBar->SetTabPosition(position);
}

bool TQuorDockTabbedLayoutPanel::IsTabsVisible() const {
    // No strip inside an auto-hide parent; elsewhere only from two children up, so a single child
    // gets the full height.
    if (IsLayoutPanelSupported(GetParentPanel(), AutoHide))
        return false;
    return GetChildCount() > 1;
}

bool TQuorDockTabbedLayoutPanel::IsTitleVisible() const {
    return FTitleVisible && FActivePanel && !FActivePanel->GetFeatures().Contains(DockPaneNoCaption);
}

void TQuorDockTabbedLayoutPanel::ParentLayoutChanged() {
    // After any parent layout change the title stays hidden until SetTitleVisible turns it on
    // again.
    FTitleVisible = false;
    TQuorDockLayoutPanel::ParentLayoutChanged();
}

void TQuorDockTabbedLayoutPanel::SetGeometry(const QRectF& rect) {
    TQuorDockLayoutPanel::SetGeometry(rect);
    // A preserved group records its rect but lays out neither its strip nor its children.
    if (FPreserved)
        return;
    // Must come first: SetChildrenGeometry reads the strip height from FTabBarRect.
    UpdateTabBarGeometry();
    SetChildrenGeometry(rect);
}

void TQuorDockTabbedLayoutPanel::UpdateTabBarGeometry() {
    if (!IsTabsVisible()) {
        // An empty rect makes TabBarHeight 0, so the children get the whole height.
        FTabBarRect = QRectF();
        FTabBar->hide();
        return;
    }
    const qreal height = FTabBar->GetDefaultSize().height();
    const QRectF local(QPointF(0, 0), GetGeometry().size());
    // The strip starts past the frame and reaches as far as the layout clips it.
    QRectF bar = local.translated(PM_DockControlFrameWidth, 0);
    // The strip is bottom-aligned. For example, a 200×300 layout with a 24-high default tab gives
    // a bar at (PM_DockControlFrameWidth, 276) of size 200×24.
    bar.setTop(bar.bottom() - height);
    FTabBarRect = bar;
    FTabBar->setGeometry(ToQRect(RoundRect(bar)));
    FTabBar->show();
    // Keeps the strip above the child panel widgets, which share the same parent.
    FTabBar->raise();
}

void TQuorDockTabbedLayoutPanel::SetChildrenGeometry(const QRectF& rect) {
    QRectF child(QPointF(0, 0), rect.size());
    // For example, 300 high with a 24 strip gives children 276; the result is clamped at 0 when
    // the strip is taller than the layout.
    child.setHeight(qMax<qreal>(0, child.height() - TabBarHeight()));
    for (TQuorDockPanelBase* panel : FChildPanelList) {
        panel->SetGeometry(child);
        panel->setVisible(panel == FActivePanel);
    }
}

void TQuorDockTabbedLayoutPanel::UpdatePanel(bool activateChanged) {
    // Without a parent panel even the base update is skipped.
    if (!GetParentPanel())
        return;
    if (activateChanged) {
        QRectF active(QPointF(0, 0), GetGeometry().size());
        // The active panel reaches one unit under the strip; without a strip it keeps the whole height.
        active.setHeight(qMax<qreal>(0, active.height() - qMax<qreal>(0, TabBarHeight() - 1)));
        for (TQuorDockPanelBase* panel : FChildPanelList) {
            const QRectF r = panel == FActivePanel ? active : QRectF();
            panel->SetGeometry(r);
            // Panels that are not active get an empty rect and are hidden.
            panel->setVisible(!r.isEmpty());
        }
    }
    TQuorDockLayoutPanel::UpdatePanel(activateChanged);
}

void TQuorDockTabbedLayoutPanel::GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const {
    TQuorDockLayoutPanel::GetMinMaxData(minMaxSize);
    // An empty group keeps the base limits unchanged.
    if (IsEmpty())
        return;
    // For example, child minimum heights of 50 and 80 with a 20-unit strip allowance give a
    // minimum height of 100. The maximum heights take no strip allowance.
    const qreal tabs = IsTabsVisible() ? FTabBar->GetDefaultSize().height() - PM_TabBarTabVSpace : 0;
    for (const TQuorDockPanelBase* child : FChildPanelList) {
        TQuorDockMinMaxSize c;
        child->GetMinMaxData(c);
        minMaxSize.MinSize.setWidth(qMax(minMaxSize.MinSize.width(), c.MinSize.width()));
        minMaxSize.MinSize.setHeight(qMax(minMaxSize.MinSize.height(), c.MinSize.height() + tabs));
        minMaxSize.MaxSize.setWidth(qMin(minMaxSize.MaxSize.width(), c.MaxSize.width()));
        minMaxSize.MaxSize.setHeight(qMin(minMaxSize.MaxSize.height(), c.MaxSize.height()));
    }
}

void TQuorDockTabbedLayoutPanel::AdjustSize() {
    // Left and right areas pick one axis and all other areas pick the other. That length is copied
    // from the current geometry into the group's dock size and into each non-empty child's dock
    // size.
    const TQuorDockArea side = GetLayoutEngine()->FindDockPanelArea(this);
    const bool horizontal = side == TQuorDockArea::Left || side == TQuorDockArea::Right;
    const qreal length = AxisLength(GetGeometry().size(), horizontal);
    QSizeF own = GetDockSize();
    SetAxisLength(own, horizontal, length);
    SetDockSize(own);
    for (TQuorDockPanelBase* child : FChildPanelList) {
        if (child->IsEmpty())
            continue;
        QSizeF size = child->GetDockSize();
        SetAxisLength(size, horizontal, length);
        child->SetDockSize(size);
    }
}

void TQuorDockTabbedLayoutPanel::CloseDockPanel(TQuorDockControlPanel* panel) {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->CloseDockPanel(panel);
}

void TQuorDockTabbedLayoutPanel::OnCloseClicked() {
    TQuorDockPanelManagerBase* manager = DockManager();
    if (!manager)
        return;
    if (manager->IsCloseGroupOnButtonClick()) {
        // Iterates over a copy because each close removes a child from FChildPanelList.
        const QList<TQuorDockPanelBase*> children = FChildPanelList;
        for (TQuorDockPanelBase* child : children)
            manager->CloseDockPanel(child);
    } else if (FActivePanel) {
        manager->CloseDockPanel(FActivePanel);
    }
}

void TQuorDockTabbedLayoutPanel::OnAutoHideClicked() {
    TQuorDockPanelManagerBase* manager = DockManager();
    if (!manager || !FActivePanel)
        return;
    if (IsLayoutPanelSupported(GetParentPanel(), AutoHide)) {
        // Un-pinning puts the group (or only the active panel) back where it was docked.
        if (manager->IsHideGroupOnButtonClick())
            manager->SwitchDockPanel(this);
        else
            manager->SwitchDockPanel(FActivePanel);
        return;
    }
    // The current extent is stored in the dock sizes before the panel leaves for the auto-hide
    // strip.
    AdjustSize();
    TQuorDockControlPanel* panel = FActivePanel;
    // Unwired first, so this group's handlers no longer answer the panel's title bar once it
    // leaves.
    DisconnectFromTitleBar(panel);
    manager->SetDockPanelAutoHide(panel, true);
}

void TQuorDockTabbedLayoutPanel::ConnectToTitleBar(TQuorDockControlPanel* panel) {
    TQuorDockTitleBar* titleBar = panel->GetTitleBar();
    QPointer<TQuorDockTabbedLayoutPanel> self(this);
    // The QPointer makes a handler left on a title bar do nothing once this group has been
    // destroyed.
    titleBar->OnCloseClick = [self](TQuorDockTitleBar*) {
        if (self)
            self->OnCloseClicked();
    };
    titleBar->OnAutoHideClick = [self](TQuorDockTitleBar*) {
        if (self)
            self->OnAutoHideClicked();
    };
    titleBar->OnMenuClick = [self](TQuorDockTitleBar*) {
        if (self)
            self->OnMenuButtonClicked();
    };
}

void TQuorDockTabbedLayoutPanel::DisconnectFromTitleBar(TQuorDockControlPanel* panel) {
    TQuorDockTitleBar* titleBar = panel->GetTitleBar();
    titleBar->OnCloseClick = nullptr;
    titleBar->OnAutoHideClick = nullptr;
    titleBar->OnMenuClick = nullptr;
}

void TQuorDockTabbedLayoutPanel::FocusChanged() {
    const QWidget* focus = QApplication::focusWidget();
    // True when the focus widget is the active panel itself or lies inside it.
    const bool active = FActivePanel && focus && (focus == FActivePanel || FActivePanel->isAncestorOf(focus));
    if (active != FActive) {
        FActive = active;
        UpdateTitlesActive();
    }
    // The manager hears about the active panel on every focus change while the group is active,
    // not only on the transition.
    if (FActive)
        if (TQuorDockPanelManagerBase* manager = DockManager())
            manager->ActiveDockPanelChanged(FActivePanel, true);
}

void TQuorDockTabbedLayoutPanel::UpdateTitlesActive() {
    // Only the active panel's caption is highlighted, and only while FActive is set.
    for (TQuorDockPanelBase* child : FChildPanelList)
        if (auto* panel = qobject_cast<TQuorDockControlPanel*>(child))
            panel->GetTitleBar()->SetTitleActive(FActive && panel == FActivePanel);
}

void TQuorDockTabbedLayoutPanel::RestoreFocus() {
    if (FActivePanel)
        FActivePanel->setFocus();
    else
        setFocus();
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->UpdateFocusPanel();
}

bool TQuorDockTabbedLayoutPanel::CanDock(TQuorDockPanelArea area, TQuorDockPanelBase* dragPanel,
                                         bool center) const {
    if (!TQuorDockLayoutPanel::CanDock(area, dragPanel, center))
        return false;
    // A centered drop beside this group, anywhere under a document layout, is accepted even when
    // it carries documents. Other drops reject a drag that contains document panels; a null drag
    // passes.
    if (area != InsideDockPanelArea && center && LiesInDocumentLayout(this))
        return true;
    return !ContainsDocumentPanels(dragPanel);
}

bool TQuorDockTabbedLayoutPanel::CanDockInRect(const TRect&, const TPoint& point) const {
    // A group whose active panel is a document never accepts a drop here.
    if (!FActivePanel || FActivePanel->GetClassName() == DocumentPanelClassName)
        return false;
    if (MapToScreenRect(FActivePanel->GetTitleBar()).Contains(point))
        return true;
    return IsTabsVisible() && MapToScreenRect(FTabBar).Contains(point);
}

void TQuorDockTabbedLayoutPanel::Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) {
    auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(source);
    QUOR_ASSERT(tabbed);
    TQuorDockLayoutPanel::Assign(source, panelMap);
    // Captured before AssignChildren, and applied only if that same panel object became a child
    // here, shown without focus.
    TQuorDockControlPanel* active = tabbed->FActivePanel;
    AssignChildren(tabbed, panelMap);
    // The copy shows the tab the source showed.
    if (active && IndexOfChild(active) != -1)
        SetActivePanel(active, false, true);
}

} // namespace Quor
