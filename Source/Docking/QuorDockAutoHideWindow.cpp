/*
 * Implements one side's auto-hide strip: a tab bar in a plain widget that is parented to the
 * manager's root layout, plus the slide-out auto-hide layout that shows one open panel.
 * SetGeometryEx is called first and carves the strip's band off the site rectangle, recording it
 * in FBarRect. UpdateGeometryEx then uses FBarRect to place the tabs and to put the slide-out
 * beside the strip. Selecting or re-clicking a tab goes through TabBarItemChanged, which closes
 * any open panel and opens a different selected one. DoRebuildTabs refills the tab bar from the
 * non-empty groups without firing selection signals.
 */
#include "Docking/QuorDockAutoHideWindow.h"

#include "Docking/QuorDockAutoHideLayoutPanel.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockLayoutEngine.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockTabBar.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QSignalBlocker>
#include <QTabBar>

QUOR_UNIT("Source/Docking/QuorDockingWindow");

namespace Quor {

namespace {

// Left and Right strips run vertically, so their thickness is a width; Top and Bottom strips take
// it from the height.
bool IsVerticalSide(TQuorDockArea side) {
    return side == TQuorDockArea::Left || side == TQuorDockArea::Right;
}

// The tabs face the dock area.
TQuorDockTabPosition TabPositionOf(TQuorDockArea side) {
    switch (side) {
    case TQuorDockArea::Left:
        return RightTabPosition;
    case TQuorDockArea::Right:
        return LeftTabPosition;
    case TQuorDockArea::Top:
        return BottomTabPosition;
    default:
        return TopTabPosition;
    }
}

} // namespace

// The tab bar is a child of FLayout. Both connections use the tab bar as context, so they go away
// when the bar is destroyed.
TQuorDockAutoHideWindow::TQuorDockAutoHideWindow(TQuorDockLayoutEngine* layoutEngine, TQuorDockArea side)
    : TQuorDockCustomWindow(layoutEngine)
    , FLayout(new QWidget)
    , FTabBar(new TQuorDockAutoHideTabBar(layoutEngine->DockManager(), FLayout)) {
    QObject::connect(FTabBar, &TQuorDockTabBar::TabChanged, FTabBar,
                     [this](int) { QuorGuard([&] { TabBarItemChanged(); }); });
    // A click on the selected tab counts as a selection change, so it slides the open panel in.
    QObject::connect(FTabBar, &TQuorDockTabBar::TabClicked, FTabBar, [this](int index) {
        if (index >= 0 && index == FTabBar->GetCurrentIndex())
            QuorGuard([&] { TabBarItemChanged(); });
    });
    // SetDockArea must run before UpdateDockSite so the tab position is set before the strip is
    // parented.
    SetDockArea(side);
    UpdateDockSite();
}

// Errors from detaching the layout are reported rather than thrown out of the destructor. If the
// root layout already destroyed FLayout, the QPointer is null and the delete does nothing.
TQuorDockAutoHideWindow::~TQuorDockAutoHideWindow() {
    try {
        SetLayoutPanel(nullptr);
    } catch (const std::exception& error) {
        ReportException(error);
    }
    delete FLayout;
}

TQuorDockAutoHideLayoutPanel* TQuorDockAutoHideWindow::GetAutoHidePanel() const {
    return FAutoHidePanel;
}

void TQuorDockAutoHideWindow::SetDockArea(TQuorDockArea side) {
    // Every later switch on the side expects a real side; None would leave the strip with no band.
    QUOR_ASSERT(side != TQuorDockArea::None);
    FDockArea = side;
    FHorizontal = IsHorizontalDockArea(side);
    FTabBar->SetTabPosition(TabPositionOf(side));
}

void TQuorDockAutoHideWindow::SetLayoutPanel(TQuorDockLayoutPanel* panel) {
    QUOR_ASSERT(!panel || IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::AutoHide));
    TQuorDockCustomWindow::SetLayoutPanel(panel);
    // qobject_cast yields null for anything other than an auto-hide layout, so FAutoHidePanel is
    // null after detaching.
    FAutoHidePanel = qobject_cast<TQuorDockAutoHideLayoutPanel*>(panel);
    UpdateDockSite();
}

void TQuorDockAutoHideWindow::UpdateDockSite() {
    const TQuorDockPanelManagerBase* manager = DockManager();
    QWidget* root = manager ? manager->GetRootLayout() : nullptr;
    // Reparenting happens only when the root changes. The strip is shown only if it has a root and
    // Show was called.
    if (FLayout && FLayout->parentWidget() != root) {
        FLayout->setParent(root);
        FLayout->setVisible(root && FVisible);
    }
    if (FAutoHidePanel) {
        FAutoHidePanel->SetPlatformParent(root);
        // A slide-out with no open panel and no running animation stays hidden.
        if (!FAutoHidePanel->GetActivePanel() && !FAutoHidePanel->HasAnimatoin())
            FAutoHidePanel->setVisible(false);
    }
}

void TQuorDockAutoHideWindow::Show() {
    FVisible = true;
    // A strip without a parent stays hidden even though FVisible records the request.
    if (FLayout && FLayout->parentWidget())
        FLayout->show();
}

void TQuorDockAutoHideWindow::Hide() {
    FVisible = false;
    if (FLayout)
        FLayout->hide();
}

void TQuorDockAutoHideWindow::DoRaise() {
    if (FAutoHidePanel)
        FAutoHidePanel->raise();
    if (FLayout)
        FLayout->raise();
}

bool TQuorDockAutoHideWindow::IsVisible() const {
    return FVisible;
}

qreal TQuorDockAutoHideWindow::GetBarSize() const {
    if (!FTabBar)
        return 0;
    const QSizeF size = FTabBar->GetDefaultSize();
    return IsVerticalSide(FDockArea) ? size.width() : size.height();
}

qreal TQuorDockAutoHideWindow::GetPanelSize(const TQuorDockPanelBase* panel) const {
    if (!panel)
        return 0;
    return AxisLength(panel->GetDockSize(), IsVerticalSide(FDockArea));
}

// Example: rect 0,0 800x600 on the Left with a bar size of 24 gives FBarRect 0,0 24x600 and rest
// from x 24. With no panel, or an empty one, the strip hides, rest is the whole rect and FBarRect
// stays empty.
void TQuorDockAutoHideWindow::SetGeometryEx(const QRectF& rect, QRectF& rest) {
    rest = rect;
    FBarRect = QRectF();
    const bool visible = FAutoHidePanel && !FAutoHidePanel->IsEmpty();
    visible ? Show() : Hide();
    if (!visible)
        return;
    const qreal b = GetBarSize();
    switch (FDockArea) {
    case TQuorDockArea::Left:
        FBarRect = QRectF(rect.left(), rect.top(), b, rect.height());
        rest.setLeft(rect.left() + b);
        break;
    case TQuorDockArea::Right:
        FBarRect = QRectF(rect.right() - b, rect.top(), b, rect.height());
        rest.setRight(rect.right() - b);
        break;
    case TQuorDockArea::Top:
        FBarRect = QRectF(rect.left(), rect.top(), rect.width(), b);
        rest.setTop(rect.top() + b);
        break;
    case TQuorDockArea::Bottom:
        FBarRect = QRectF(rect.left(), rect.bottom() - b, rect.width(), b);
        rest.setBottom(rect.bottom() - b);
        break;
    case TQuorDockArea::None:
        break;
    }
    // FBarRect is rounded to whole pixels before it is given to the widget.
    if (FLayout)
        FLayout->setGeometry(ToQRect(RoundRect(FBarRect)));
    DoRaise();
}

// Tabs are placed in the strip widget's own coordinates, so they start at 0,0 within FBarRect's
// size.
void TQuorDockAutoHideWindow::UpdateGeometryEx() {
    // Without its strip (the root layout went first) there is nothing to place.
    if (!FTabBar)
        return;
    // Side strips leave the corners to the top and bottom strips.
    const auto shortenBy = [this](TQuorDockArea other) {
        const TQuorDockAutoHideWindow* window = GetLayoutEngine()->GetAutoHideWindow(other);
        return window && window->GetAutoHidePanel() && !window->GetAutoHidePanel()->IsEmpty() ? GetBarSize()
                                                                                              : 0;
    };
    // The manager's margin offsets the first tab along the strip.
    const qreal manager = DockManager() ? DockManager()->GetMargin() : 0;
    QRectF tabs(QPointF(0, 0), FBarRect.size());
    qreal top = 0, bottom = 0;
    // A side strip is shortened by a bar size at each end where a non-empty top or bottom strip
    // exists. The same top and bottom values later trim the slide-out.
    if (IsVerticalSide(FDockArea)) {
        top = shortenBy(TQuorDockArea::Top);
        bottom = shortenBy(TQuorDockArea::Bottom);
        tabs.setTop(tabs.top() + top + manager);
        tabs.setBottom(tabs.bottom() - bottom);
    } else {
        tabs.setLeft(tabs.left() + manager);
    }
    FTabBar->setGeometry(ToQRect(RoundRect(tabs)));

    TQuorDockAutoHideLayoutPanel* layout = FAutoHidePanel;
    if (!layout)
        return;
    // When nothing is open, any leftover open state is closed at once, without animation. The
    // slide-out stays visible only while an animation runs.
    TQuorDockControlPanel* open = layout->GetActivePanel();
    if (!open)
        layout->CloseActivePanel(false);
    layout->setVisible(open || layout->HasAnimatoin());
    if (!open)
        return;
    // The slide-out spans the panel's dock length plus the splitter, on the outer side of the
    // strip. Example: a Left FBarRect of 0,0 24x600 with a top strip of 24 and a panel width of
    // 200 gives x 24, y 24, width 200 plus the splitter, height 576.
    const qreal extent = GetPanelSize(open) + PM_SplitterWidth;
    QRectF slide;
    switch (FDockArea) {
    case TQuorDockArea::Left:
        slide = QRectF(FBarRect.right(), FBarRect.top() + top, extent, FBarRect.height() - top - bottom);
        break;
    case TQuorDockArea::Right:
        slide =
            QRectF(FBarRect.left() - extent, FBarRect.top() + top, extent, FBarRect.height() - top - bottom);
        break;
    case TQuorDockArea::Top:
        slide = QRectF(FBarRect.left(), FBarRect.bottom(), FBarRect.width(), extent);
        break;
    case TQuorDockArea::Bottom:
        slide = QRectF(FBarRect.left(), FBarRect.top() - extent, FBarRect.width(), extent);
        break;
    case TQuorDockArea::None:
        break;
    }
    layout->SetGeometryAnimated(slide);
    layout->raise();
}

void TQuorDockAutoHideWindow::DoRebuildTabs() {
    if (!FTabBar)
        return;
    // The current index is remembered and restored afterwards if it is still in range; a shorter
    // list leaves no selection.
    const int current = FTabBar->GetCurrentIndex();
    // Rebuilding selects nothing: a selection change would slide a panel out.
    const QSignalBlocker blocker(FTabBar);
    FTabBar->Clear();
    if (FAutoHidePanel) {
        // Groups that report empty add no tabs, so tab indices count only panels of non-empty
        // groups.
        for (TQuorDockPanelBase* group : FAutoHidePanel->Children()) {
            if (group->IsEmpty())
                continue;
            for (TQuorDockControlPanel* panel : GetControlPanels(group))
                FTabBar->AddPanel(panel);
        }
    }
    if (current >= 0 && current < FTabBar->GetPanelCount())
        FTabBar->SetCurrentIndex(current);
}

// Re-clicking the open panel's tab closes it without reopening it, because the selected panel then
// equals the open one. Picking another tab closes the open one first and then slides the new one
// out.
void TQuorDockAutoHideWindow::TabBarItemChanged() {
    if (!FAutoHidePanel || !FTabBar)
        return;
    // The batch wraps the close and the open together in one manager batch.
    const TQuorDockManagerBatch batch(DockManager());
    TQuorDockControlPanel* open = FAutoHidePanel->GetActivePanel();
    // When this strip has a panel open, open panels are closed through the layout engine, not only
    // in this strip.
    if (open)
        GetLayoutEngine()->CloseAutoHideActivePanels(false);
    TQuorDockControlPanel* selected = FTabBar->GetPanelByIndex(FTabBar->GetCurrentIndex());
    if (selected && selected != open)
        FAutoHidePanel->ShowActivePanel(selected, true);
}

void TQuorDockAutoHideWindow::CloseActivePanel(bool animated) {
    if (FAutoHidePanel)
        FAutoHidePanel->CloseActivePanel(animated);
}

// Panels are matched on the DockingOwner of their first control panel. They join the first tabbed
// child whose first member has the same owner. True is returned once such a group is found, even
// if no panel has the auto-hide feature and none moves.
bool TQuorDockAutoHideWindow::FindTabbedPanelToHide(TQuorDockPanelBase* panel) {
    const QList<TQuorDockControlPanel*> panels = GetControlPanels(panel);
    if (panels.isEmpty() || !panels.first()->GetInfo()->DockingOwner || !FAutoHidePanel)
        return false;
    const TQuorDockPanelBase* owner = panels.first()->GetInfo()->DockingOwner;
    for (TQuorDockPanelBase* child : FAutoHidePanel->Children()) {
        auto* group = qobject_cast<TQuorDockTabbedLayoutPanel*>(child);
        const QList<TQuorDockControlPanel*> members = GetControlPanels(group);
        if (!group || members.isEmpty() || members.first()->GetInfo()->DockingOwner != owner)
            continue;
        AddDockControlsTo(group, panels, DockPanelAutoHide);
        return true;
    }
    return false;
}

void TQuorDockAutoHideWindow::AddDockControlsTo(TQuorDockTabbedLayoutPanel* tabbed,
                                                const QList<TQuorDockControlPanel*>& panels,
                                                TQuorDockPanelFeature feature) {
    // Panels lacking the feature stay where they are.
    for (TQuorDockControlPanel* panel : panels)
        if (panel->GetFeatures().Contains(feature))
            panel->SetParentPanel(tabbed);
}

// Covers the strip widget, the slide-out and everything nested in either.
bool TQuorDockAutoHideWindow::Contains(const QWidget* control) const {
    if (!control)
        return false;
    const QWidget* layout = FAutoHidePanel;
    return (FLayout && (control == FLayout || FLayout->isAncestorOf(control))) || control == layout ||
           (layout && layout->isAncestorOf(control));
}

} // namespace Quor
