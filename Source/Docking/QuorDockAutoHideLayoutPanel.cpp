/*
 * Manages the collapsed groups of one side: it slides the active panel in and out, and lays out
 * the slid-out group beside its resize splitter. FActivePanel is a guarded pointer, and OpenGroup
 * checks it again before each use, because the panel can be deleted or docked elsewhere. Opening
 * runs through ShowActivePanel and StartAnimation. The timer then calls AnimationTimeout, which
 * moves the geometry on each tick and, for a close, finishes with CloseActivePanel(false).
 * SetGeometry decides which child group shows and where the splitter sits, and CalcMinMaxInfo adds
 * the splitter's width along one axis.
 */
#include "Docking/QuorDockAutoHideLayoutPanel.h"

#include "Base/QuorPainter.h"
#include "Base/QuorThemeManager.h"
#include "Docking/QuorDockAutoHidePanelSplitter.h"
#include "Docking/QuorDockAutoHideWindow.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

QUOR_UNIT("Source/Docking/QuorDockingLayoutPanel");

namespace Quor {

TQuorDockAutoHideLayoutPanel::TQuorDockAutoHideLayoutPanel(TQuorDockLayoutEngineBase* layoutEngine)
    : TQuorDockLayoutPanel(layoutEngine)
    , FAnimationTimer(new QTimer(this))
    , FSplitter(new TQuorDockAutoHidePanelSplitter(this)) {
    // Progress is measured on the clock, not by counting ticks, so late timer ticks do not slow
    // the slide down; they only make it move in coarser steps.
    FAnimationTimer->setInterval(AutoHideAnimationInterval);
    connect(FAnimationTimer, &QTimer::timeout, this, [this] { QuorGuard([&] { AnimationTimeout(); }); });
    // The splitter stays hidden until SetGeometry gives it bounds that are not empty.
    FSplitter->hide();
    // Painted whole by paintEvent: Qt need not draw what lies beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TQuorDockAutoHideLayoutPanel::~TQuorDockAutoHideLayoutPanel() = default;

TQuorDockLayoutPanel* TQuorDockAutoHideLayoutPanel::CreateSameKind() const {
    return new TQuorDockAutoHideLayoutPanel(GetLayoutEngine());
}

TQuorDockArea TQuorDockAutoHideLayoutPanel::GetDockArea() const {
    // Only a root under an auto-hide window has a side. Anything else reports None, which
    // AnimationTimeout treats as no offset and SetGeometry treats as a group filling the whole
    // rect.
    const auto* window = dynamic_cast<const TQuorDockAutoHideWindow*>(GetDockWindow());
    return window ? window->GetDockArea() : TQuorDockArea::None;
}

// The open panel counts only while it sits in one of this layout's groups: a panel docked back elsewhere
// leaves its group here without this layout being told.
TQuorDockTabbedLayoutPanel* TQuorDockAutoHideLayoutPanel::OpenGroup() const {
    if (!FActivePanel)
        return nullptr;
    auto* group = qobject_cast<TQuorDockTabbedLayoutPanel*>(FActivePanel->GetParentPanel());
    // IndexOfChild gives -1 when the group is no longer a direct child of this layout, and such a
    // group does not count as open.
    return group && IndexOfChild(group) != -1 ? group : nullptr;
}

TQuorDockControlPanel* TQuorDockAutoHideLayoutPanel::GetActivePanel() const {
    return OpenGroup() ? FActivePanel.data() : nullptr;
}

void TQuorDockAutoHideLayoutPanel::InsertChildPanel(TQuorDockPanelBase* panel) {
    if (FCollapseWindow)
        return;
    // Only tabbed groups are expected as children, because OpenGroup and SetGeometry treat the
    // open panel's parent as a tabbed group.
    QUOR_ASSERT(IsLayoutPanelSupported(panel, Tabbed));
    TQuorDockLayoutPanel::InsertChildPanel(panel);
    // A new group starts hidden. It shows only when SetGeometry finds that it is the open group.
    panel->setVisible(false);
    update();
}

void TQuorDockAutoHideLayoutPanel::RemoveChildPanel(TQuorDockPanelBase* panel) {
    if (FCollapseWindow)
        return;
    TQuorDockLayoutPanel::RemoveChildPanel(panel);
    // The open panel leaves with its group.
    if (FActivePanel && panel->ContainsPanel(FActivePanel) != -1) {
        StopAnimation();
        FActivePanel = nullptr;
        setVisible(false);
    }
    // The auto-hide window's tabs are rebuilt after every removal, so the removed group's tab goes
    // away.
    DoRebuildTabs();
}

void TQuorDockAutoHideLayoutPanel::ChildLayoutChanged() {
    TQuorDockLayoutPanel::ChildLayoutChanged();
    // Any change beneath closes the slide-out at once, before the tabs are rebuilt from the new
    // layout.
    CloseActivePanel(false);
    DoRebuildTabs();
}

void TQuorDockAutoHideLayoutPanel::DoRebuildTabs() {
    if (auto* window = dynamic_cast<TQuorDockAutoHideWindow*>(GetDockWindow()))
        window->DoRebuildTabs();
}

void TQuorDockAutoHideLayoutPanel::SetCollapseWindow(TQuorDockTabbedLayoutPanel*) {
    QUOR_ASSERT(false);
}

void TQuorDockAutoHideLayoutPanel::ShowActivePanel(TQuorDockControlPanel* panel, bool focus) {
    // Closing every side first keeps at most one slide-out open across the layout engine. Passing
    // false makes those closes immediate, which is what lets the assert below hold.
    GetLayoutEngine()->CloseAutoHideActivePanels(false);
    QUOR_ASSERT(!GetActivePanel());
    // A panel whose parent is not a tabbed group, or a null panel, cannot be slid out. The call
    // then does nothing more, and no panel becomes active.
    auto* group = panel ? qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel()) : nullptr;
    if (!group)
        return;
    FActivePanel = panel;
    group->SetActivePanel(panel, focus, true);
    // The current geometry is taken as the fully slid-out rect, and AnimationTimeout offsets it
    // from there.
    StartAnimation(true);
}

void TQuorDockAutoHideLayoutPanel::CloseActivePanel(bool animated) {
    TQuorDockTabbedLayoutPanel* group = OpenGroup();
    if (!group) {
        // The open panel left (closed or docked back): nothing is slid out any more.
        if (FActivePanel) {
            StopAnimation();
            FActivePanel = nullptr;
            // Every child is hidden, because no open group is left to show.
            for (TQuorDockPanelBase* child : FChildPanelList)
                child->setVisible(false);
            setVisible(false);
        }
        return;
    }
    if (animated) {
        // An animated close only starts the slide-in. The last tick calls back here with false to
        // finish the close.
        StartAnimation(false);
        return;
    }
    StopAnimation();
    group->SetActivePanel(nullptr, false, true);
    group->setVisible(false);
    FActivePanel = nullptr;
    setVisible(false);
}

void TQuorDockAutoHideLayoutPanel::StartAnimation(bool open) {
    if (!FAnimation)
        FAnimation = std::make_unique<TAnimation>();
    // Timing restarts from now on each call, so progress begins at 0 for an open and at 1 for a
    // close.
    FAnimation->Time = Services().Clock().MonotonicMs();
    FAnimation->OpenPanel = open;
    FAnimation->Duration = AutoHideAnimationDuration;
    FAnimation->Rect = GetGeometry();
    FAnimationTimer->start();
}

void TQuorDockAutoHideLayoutPanel::StopAnimation() {
    FAnimationTimer->stop();
    FAnimation.reset();
}

void TQuorDockAutoHideLayoutPanel::AnimationTimeout() {
    if (!FAnimation)
        return;
    // A copy, so the steps below do not read FAnimation, which CloseActivePanel frees through
    // StopAnimation.
    const TAnimation animation = *FAnimation;
    const qreal t = qreal(Services().Clock().MonotonicMs() - animation.Time);
    // With a Duration of 100 ms, an open 40 ms in has a progress of 0.4, which leaves 0.6 of the
    // rect hidden. A close 40 ms in has a progress of 0.6, which leaves 0.4 hidden. Both results
    // are clamped to the range 0 to 1.
    const qreal progress = animation.OpenPanel ? qMin<qreal>(t / animation.Duration, 1)
                                               : qMax<qreal>(1 - t / animation.Duration, 0);
    // The slide-out moves in from beyond the inner edge of its strip.
    const qreal hiddenShare = 1 - progress;
    QRectF rect = animation.Rect;
    switch (GetDockArea()) {
    case TQuorDockArea::Left:
        // On the left the rect moves outward by the hidden share: a width of 200 with 0.6 hidden
        // moves it 120 to the left.
        rect.translate(-hiddenShare * rect.width(), 0);
        break;
    case TQuorDockArea::Right:
        rect.translate(hiddenShare * rect.width(), 0);
        break;
    case TQuorDockArea::Top:
        rect.translate(0, -hiddenShare * rect.height());
        break;
    case TQuorDockArea::Bottom:
        rect.translate(0, hiddenShare * rect.height());
        break;
    case TQuorDockArea::None:
        break;
    }
    SetGeometry(rect);
    update();
    // The last tick first sets the clamped end position. A close then hides the layout, and the
    // animation is dropped in either case.
    if (t >= animation.Duration) {
        if (!animation.OpenPanel)
            CloseActivePanel(false);
        StopAnimation();
    }
}

void TQuorDockAutoHideLayoutPanel::SetGeometryAnimated(const QRectF& rect) {
    if (FAnimation) {
        FAnimation->Rect = rect;
        // During a slide the new rect becomes the target and one step is applied at once, so the
        // slide goes on toward the new bounds.
        AnimationTimeout();
    } else {
        SetGeometry(rect);
    }
}

void TQuorDockAutoHideLayoutPanel::SetGeometry(const QRectF& rect) {
    TQuorDockLayoutPanel::SetGeometry(rect);
    TQuorDockTabbedLayoutPanel* group = OpenGroup();
    // Every group except the open one is hidden, so the slide-out shows at most one group.
    for (TQuorDockPanelBase* child : FChildPanelList)
        if (child != group)
            child->setVisible(false);
    QRectF groupRect, splitterRect;
    if (group) {
        // Example on the Left side, with a dock width of 200, a splitter width s of 4 and a rect
        // of 300 by 500: the group gets 0,0,200,500 and the splitter gets 200,0,4,500. Right and
        // Bottom instead give the group everything but the splitter strip, and put the splitter at
        // 0 on the inner edge.
        const qreal w = rect.width(), h = rect.height(), s = PM_SplitterWidth;
        const QSizeF dock = FActivePanel->GetDockSize();
        switch (GetDockArea()) {
        case TQuorDockArea::Left:
            groupRect = QRectF(0, 0, dock.width(), h);
            splitterRect = QRectF(dock.width(), 0, s, h);
            break;
        case TQuorDockArea::Right:
            splitterRect = QRectF(0, 0, s, h);
            groupRect = QRectF(s, 0, w - s, h);
            break;
        case TQuorDockArea::Top:
            groupRect = QRectF(0, 0, w, dock.height());
            splitterRect = QRectF(0, dock.height(), w, s);
            break;
        case TQuorDockArea::Bottom:
            splitterRect = QRectF(0, 0, w, s);
            groupRect = QRectF(0, s, w, h - s);
            break;
        case TQuorDockArea::None:
            groupRect = QRectF(0, 0, w, h);
            break;
        }
        // Clipping empties the splitter when the dock size reaches the edge of the rect.
        // splitterRect also stays empty for None or when no group is open, and an empty
        // splitterRect hides the splitter below.
        splitterRect = splitterRect.intersected(QRectF(0, 0, w, h));
        group->SetGeometry(groupRect);
        group->setVisible(true);
    }
    FSplitter->SetBounds(splitterRect);
    FSplitter->setVisible(!splitterRect.isEmpty());
}

void TQuorDockAutoHideLayoutPanel::GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const {
    TQuorDockLayoutPanel::GetMinMaxData(minMaxSize);
    // The open group's limits go on top of the base ones. When no group is open, only the base
    // limits apply.
    if (const TQuorDockTabbedLayoutPanel* group = OpenGroup())
        group->GetMinMaxData(minMaxSize);
}

void TQuorDockAutoHideLayoutPanel::CalcMinMaxInfo(TQuorDockMinMaxSize& minMax, bool hasSplitter) const {
    // The limits start from 0 up to DockPanelMaxSize on both axes, and these are the limits
    // reported when nothing is slid out.
    minMax.MinSize = QSizeF(0, 0);
    minMax.MaxSize = QSizeF(DockPanelMaxSize, DockPanelMaxSize);
    if (!GetActivePanel())
        return;
    GetMinMaxData(minMax);
    if (hasSplitter) {
        // The splitter's width is added to both the minimum and the maximum, but only on the one
        // axis chosen by the negated IsHorizontalDockArea of this side.
        const bool horizontal = !IsHorizontalDockArea(GetDockArea());
        minMax.SetMinSize(horizontal, minMax.GetMinSize(horizontal) + PM_SplitterWidth);
        minMax.SetMaxSize(horizontal, minMax.GetMaxSize(horizontal) + PM_SplitterWidth);
    }
}

void TQuorDockAutoHideLayoutPanel::Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) {
    auto* autoHide = qobject_cast<TQuorDockAutoHideLayoutPanel*>(source);
    // The source must be another auto-hide layout. After the base part is assigned, its children
    // are copied through panelMap.
    QUOR_ASSERT(autoHide);
    TQuorDockLayoutPanel::Assign(source, panelMap);
    AssignChildren(autoHide, panelMap);
}

void TQuorDockAutoHideLayoutPanel::paintEvent(QPaintEvent*) {
    QuorGuard([&] {
        TQuorPainter painter(this);
        const TQuorDockPanelManagerBase* manager = DockManager();
        const TQuorThemeManager* theme = manager ? manager->GetThemeManager() : nullptr;
        const TAlphaColor color =
            theme ? theme->Palette().GetWindow() : FromQColor(palette().color(QPalette::Window));
        // Fills the whole widget with the theme's window colour, or with the widget palette's
        // colour when there is no theme manager, because WA_OpaquePaintEvent leaves nothing
        // painted underneath.
        painter.FillRect(painter.ToPixelRect(QRectF(rect())), color);
    });
}

} // namespace Quor
