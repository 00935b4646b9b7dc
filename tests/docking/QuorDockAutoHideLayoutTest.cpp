// Auto-hide strips and their layout: one open panel at a time, the 100 ms slide timed by the injectable
// clock, where the slide-out, its group and its splitter go on each side, tab clicks, and the splitter that
// resizes the open panel.
#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingPanelSplitter.h"
#include "Platform/QuorServiceDoubles.h"

#include <QTabBar>

using namespace Quor;
using namespace QuorTest;

namespace {

// Every side's slide-out and root split in these tests are measured against an 800 by 600 site.
constexpr qreal SiteWidth = 800;
constexpr qreal SiteHeight = 600;

// One auto-hide side: the area the panel is first docked in, the strip side it then hides to,
// where that strip's tabs sit, and the unit direction the slide-out moves as it slides in.
struct TSideCase {
    const char* Name;
    TQuorDockPanelArea Area;
    TQuorDockArea Side;
    TQuorDockTabPosition TabPosition;
    QPointF HiddenDirection; // where the slide-out goes when slid in
};
// Cases print by name (their padding bytes are not worth printing).
void PrintTo(const TSideCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each case docks P on its side, tabs Q into P's group and auto-hides P. Both then sit in that
// side's strip, which is why the tab bar counts two panels.
class AutoHideSideTest : public DockTest, public testing::WithParamInterface<TSideCase> {
protected:
    void SetUp() override {
        Manager.RootLayout()->resize(int(SiteWidth), int(SiteHeight));
        Panel = Manager.AddPanel("P", GetParam().Area);
        Other = Manager.AddPanel("Q", InsideDockPanelArea, Panel);
        // Auto-hiding P takes its whole group along, Q included.
        Manager.AutoHideDockPanel(Panel);
        Window = Manager.Engine().GetAutoHideWindow(GetParam().Side);
        ASSERT_TRUE(Window);
        Layout = Window->GetAutoHidePanel();
    }
    // The slide-out fully open: against the inner side of the strip, the panel's dock size plus the splitter
    // deep.
    QRectF OpenRect() const {
        const QRectF bar = Window->GetBarRect();
        // 150 is the panel's dock size. For example, on the left, with the bar's right edge at x,
        // the open rect runs from x to x + 150 + PM_SplitterWidth, at the bar's full height.
        const qreal extent = 150 + PM_SplitterWidth;
        switch (GetParam().Side) {
        case TQuorDockArea::Left:
            return QRectF(bar.right(), bar.top(), extent, bar.height());
        case TQuorDockArea::Right:
            return QRectF(bar.left() - extent, bar.top(), extent, bar.height());
        case TQuorDockArea::Top:
            return QRectF(bar.left(), bar.bottom(), bar.width(), extent);
        // The remaining case is the bottom side, where the slide-out sits above the strip.
        default:
            return QRectF(bar.left(), bar.top() - extent, bar.width(), extent);
        }
    }
    // Shifts the open rect by the hidden share of its own size in the hidden direction. Share 1 is
    // fully slid in and 0 fully open; on the left, share 0.5 moves it left by half its width.
    QRectF SlidRect(qreal hiddenShare) const {
        const QRectF open = OpenRect();
        const QPointF d = GetParam().HiddenDirection;
        return open.translated(d.x() * hiddenShare * open.width(), d.y() * hiddenShare * open.height());
    }

    // Test services whose clock the tests advance, so the slide depends only on the time set by
    // hand.
    TQuorScopedServices Services;
    TQuorDockControlPanel* Panel = nullptr;
    TQuorDockControlPanel* Other = nullptr;
    TQuorDockAutoHideWindow* Window = nullptr;
    TQuorDockAutoHideLayoutPanel* Layout = nullptr;
};

// Timer ticks are called by hand after each clock step. At 50 of 100 ms the rect is half hidden;
// at 99 ms the slide is still running; at 100 ms it is fully open and the timer stops.
TEST_P(AutoHideSideTest, SlidesOutAndInIn100MillisecondsByTheClock) {
    EXPECT_EQ(Layout->GetDockArea(), GetParam().Side);
    EXPECT_EQ(Window->GetTabBar()->GetTabPosition(), GetParam().TabPosition);
    EXPECT_EQ(Window->GetTabBar()->GetPanelCount(), 2);
    EXPECT_FALSE(Layout->IsVisible());
    EXPECT_EQ(Manager.Root()->GetGeometry().isEmpty(), false);

    // ShowPanel makes P the active panel, starts the timer and shows the slide-out at share 1,
    // still fully slid in.
    Panel->ShowPanel();
    EXPECT_EQ(Layout->GetActivePanel(), Panel);
    ASSERT_TRUE(Layout->HasAnimatoin());
    EXPECT_TRUE(Layout->GetAnimationTimer()->isActive());
    EXPECT_TRUE(Layout->IsVisible());
    EXPECT_EQ(Layout->GetGeometry(), SlidRect(1));
    Services.Clock().Advance(50);
    Layout->AnimationTimeout();
    EXPECT_EQ(Layout->GetGeometry(), SlidRect(0.5));
    Services.Clock().Advance(49);
    Layout->AnimationTimeout();
    EXPECT_TRUE(Layout->HasAnimatoin());
    Services.Clock().Advance(1);
    Layout->AnimationTimeout();
    EXPECT_EQ(Layout->GetGeometry(), OpenRect());
    EXPECT_FALSE(Layout->HasAnimatoin());
    EXPECT_FALSE(Layout->GetAnimationTimer()->isActive());
    EXPECT_TRUE(GroupOf(Panel)->IsVisible());
    EXPECT_EQ(GroupOf(Panel)->ActivePanel(), Panel);

    // Passing true slides the panel back in. After 40 ms it is 40% hidden and still active. After
    // 100 ms in total the active panel is cleared and the layout hides.
    Layout->CloseActivePanel(true);
    Services.Clock().Advance(40);
    Layout->AnimationTimeout();
    EXPECT_EQ(Layout->GetGeometry(), SlidRect(0.4));
    EXPECT_EQ(Layout->GetActivePanel(), Panel);
    Services.Clock().Advance(60);
    Layout->AnimationTimeout();
    EXPECT_EQ(Layout->GetActivePanel(), nullptr);
    EXPECT_FALSE(Layout->HasAnimatoin());
    EXPECT_FALSE(Layout->IsVisible());
    EXPECT_EQ(GroupOf(Panel)->ActivePanel(), nullptr);
    ExpectSoundTree();
}

// Once fully open, the group and splitter are placed in the slide-out's own coordinates, with the
// splitter on the side facing the site. On the left the group spans x 0 to 150 and the splitter
// starts at 150; on the right the splitter comes first and the group starts at its width.
TEST_P(AutoHideSideTest, TheOpenGroupFillsTheSlideOutBesideItsSplitter) {
    Panel->ShowPanel();
    Services.Clock().Advance(100);
    Layout->AnimationTimeout();
    const QRectF group = GroupOf(Panel)->GetGeometry();
    const QRectF splitter = Layout->GetSplitter()->GetBounds();
    const qreal s = PM_SplitterWidth;
    switch (GetParam().Side) {
    case TQuorDockArea::Left:
        EXPECT_EQ(group, QRectF(0, 0, 150, OpenRect().height()));
        EXPECT_EQ(splitter, QRectF(150, 0, s, OpenRect().height()));
        break;
    case TQuorDockArea::Right:
        EXPECT_EQ(splitter, QRectF(0, 0, s, OpenRect().height()));
        EXPECT_EQ(group, QRectF(s, 0, 150, OpenRect().height()));
        break;
    case TQuorDockArea::Top:
        EXPECT_EQ(group, QRectF(0, 0, OpenRect().width(), 150));
        EXPECT_EQ(splitter, QRectF(0, 150, OpenRect().width(), s));
        break;
    default:
        EXPECT_EQ(splitter, QRectF(0, 0, OpenRect().width(), s));
        EXPECT_EQ(group, QRectF(0, s, OpenRect().width(), 150));
        break;
    }
    EXPECT_FALSE(Layout->GetSplitter()->isHidden());
    // The splitter is horizontal exactly on the top and bottom sides.
    EXPECT_EQ(Layout->GetSplitter()->IsHorizontal(), IsHorizontalDockArea(GetParam().Side));
}

// The splitter resizes against the root layout. Its allowed rect is the root's size less one
// splitter width at each end along the resize axis, and nothing is united into it.
TEST_P(AutoHideSideTest, TheSplitterResizesTheOpenPanelWithinTheRootSplit) {
    Panel->ShowPanel();
    Services.Clock().Advance(100);
    Layout->AnimationTimeout();
    TQuorDockAutoHidePanelSplitter* splitter = Layout->GetSplitter();
    EXPECT_EQ(splitter->GetRelativePanel(), Manager.Root());
    QRectF allowed, united;
    ASSERT_TRUE(splitter->CalcAllowedRect(allowed, united));
    EXPECT_TRUE(united.isEmpty());
    const QRectF r(QPointF(0, 0), Manager.Root()->GetGeometry().size());
    const qreal e = PM_SplitterWidth;
    switch (GetParam().Side) {
    case TQuorDockArea::Left:
        EXPECT_EQ(allowed, QRectF(QPointF(r.left() + e, r.top()), QPointF(r.right() - e, r.bottom())));
        break;
    case TQuorDockArea::Right:
        // The right side counts the splitter in the open panel's minimum.
        EXPECT_EQ(allowed, QRectF(QPointF(r.left() + e, r.top()), QPointF(r.right() - e, r.bottom())));
        break;
    case TQuorDockArea::Top:
        EXPECT_EQ(allowed, QRectF(QPointF(r.left(), r.top() + e), QPointF(r.right(), r.bottom() - e)));
        break;
    default:
        EXPECT_EQ(allowed, QRectF(QPointF(r.left(), r.top() + e), QPointF(r.right(), r.bottom() - e)));
        break;
    }
    // Drag the splitter 40 units towards the dock site's inside: the panel grows by 40.
    const QRectF start = splitter->GetRelativeRect();
    // Inward is the opposite of the hidden direction: on the left the drag goes +40 in x, on the
    // bottom −40 in y. Either way the dock size goes from 150 to 190.
    const QPointF inward = -GetParam().HiddenDirection * 40;
    splitter->MouseDown(start.center());
    splitter->MouseMove(start.center() + inward);
    splitter->MouseUp();
    // Top and bottom panels are sized by height, left and right ones by width.
    const qreal dock =
        IsHorizontalDockArea(GetParam().Side) ? Panel->GetDockSize().height() : Panel->GetDockSize().width();
    EXPECT_DOUBLE_EQ(dock, 190);
}

// Each strip's tabs face away from its edge, for example the left strip's tabs on its right. Test
// names are the case names.
INSTANTIATE_TEST_SUITE_P(
    Sides, AutoHideSideTest,
    testing::Values(
        TSideCase{"Left", LeftDockPanelArea, TQuorDockArea::Left, RightTabPosition, QPointF(-1, 0)},
        TSideCase{"Right", RightDockPanelArea, TQuorDockArea::Right, LeftTabPosition, QPointF(1, 0)},
        TSideCase{"Top", TopDockPanelArea, TQuorDockArea::Top, BottomTabPosition, QPointF(0, -1)},
        TSideCase{"Bottom", BottomDockPanelArea, TQuorDockArea::Bottom, TopTabPosition, QPointF(0, 1)}),
    [](const testing::TestParamInfo<TSideCase>& info) { return std::string(info.param.Name); });

// The same site size, without the per-side panels, for tests that build their own.
class AutoHideTest : public DockTest {
protected:
    void SetUp() override { Manager.RootLayout()->resize(int(SiteWidth), int(SiteHeight)); }
    TQuorScopedServices Services;
};

TEST_F(AutoHideTest, OpeningOnAnotherSideClosesTheOpenPanelAtOnce) {
    auto* left = Manager.AddPanel("L", LeftDockPanelArea);
    auto* right = Manager.AddPanel("R", RightDockPanelArea);
    Manager.AutoHideDockPanel(left);
    Manager.AutoHideDockPanel(right);
    TQuorDockAutoHideLayoutPanel* leftLayout =
        Manager.Engine().GetAutoHideWindow(TQuorDockArea::Left)->GetAutoHidePanel();
    TQuorDockAutoHideLayoutPanel* rightLayout =
        Manager.Engine().GetAutoHideWindow(TQuorDockArea::Right)->GetAutoHidePanel();
    left->ShowPanel();
    ASSERT_EQ(leftLayout->GetActivePanel(), left);
    ASSERT_TRUE(leftLayout->HasAnimatoin());
    // Opening a panel on another side closes the left one at once, even mid-slide.
    right->ShowPanel();
    // No time passed: the left one closed without a slide.
    EXPECT_EQ(leftLayout->GetActivePanel(), nullptr);
    EXPECT_FALSE(leftLayout->HasAnimatoin());
    EXPECT_FALSE(leftLayout->IsVisible());
    EXPECT_EQ(rightLayout->GetActivePanel(), right);
    ExpectSoundTree();
}

TEST_F(AutoHideTest, TabClicksToggleAndSwitchTheSlideOut) {
    auto* a = Manager.AddPanel("A", RightDockPanelArea);
    auto* b = Manager.AddPanel("B", BottomDockPanelArea, a);
    Manager.AutoHideDockPanel(a);
    Manager.AutoHideDockPanel(b);
    TQuorDockAutoHideWindow* window = Manager.Engine().GetAutoHideWindow(TQuorDockArea::Right);
    TQuorDockAutoHideLayoutPanel* layout = window->GetAutoHidePanel();
    // Two groups of one panel each, since B was docked below A rather than into its group.
    ASSERT_EQ(DescribeTree(layout), "A{T[*A] T[*B]}");
    QTabBar* tabs = window->GetTabBar()->GetTabControl();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "A");
    EXPECT_EQ(tabs->tabText(1), "B");
    EXPECT_EQ(layout->GetActivePanel(), nullptr); // rebuilding the tabs opened nothing

    // Choosing a tab opens its panel and hides the group of the panel that was open before.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(layout->GetActivePanel(), b);
    EXPECT_FALSE(GroupOf(a)->IsVisible());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(layout->GetActivePanel(), a);
    EXPECT_FALSE(GroupOf(b)->IsVisible());
    // A click on the open panel's tab slides it in.
    emit window->GetTabBar()->TabClicked(0);
    EXPECT_EQ(layout->GetActivePanel(), nullptr);
    EXPECT_FALSE(layout->IsVisible());
    // A second click on the same tab opens that panel again.
    emit window->GetTabBar()->TabClicked(0);
    EXPECT_EQ(layout->GetActivePanel(), a);
    ExpectSoundTree();
}

TEST_F(AutoHideTest, RestoringAGroupPutsItBackWhereItWasDocked) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", InsideDockPanelArea, a);
    const QString before = Tree();
    TQuorDockTabbedLayoutPanel* docked = GroupOf(a);
    Manager.AutoHideDockPanel(a);
    // The group A left behind is kept, so turning auto-hide off can put the panels back into it.
    EXPECT_TRUE(docked->IsPreserved());
    a->ShowPanel();
    // B hid together with A, so turning auto-hide off for B returns both to the kept group and
    // restores the tree exactly as it was.
    Manager.SetDockPanelAutoHide(b, false);
    EXPECT_EQ(GroupOf(a), docked);
    EXPECT_EQ(GroupOf(b), docked);
    EXPECT_EQ(Tree(), before);
    // The strip's group is gone and the strip hides.
    TQuorDockAutoHideWindow* window = Manager.Engine().GetAutoHideWindow(TQuorDockArea::Left);
    EXPECT_EQ(window->GetAutoHidePanel()->GetChildCount(), 0);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(window->GetTabBar()->GetPanelCount(), 0);
    ExpectSoundTree();
}

TEST_F(AutoHideTest, AnOpenPanelThatLeavesItsGroupIsNoLongerOpen) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", InsideDockPanelArea, a);
    Manager.AutoHideDockPanel(a);
    TQuorDockAutoHideLayoutPanel* layout =
        Manager.Engine().GetAutoHideWindow(TQuorDockArea::Left)->GetAutoHidePanel();
    TQuorDockTabbedLayoutPanel* strip = GroupOf(a);
    b->ShowPanel();
    ASSERT_EQ(layout->GetActivePanel(), b);
    // Closing the open panel leaves its group, which the layout is not told of.
    Manager.CloseDockPanel(b);
    // The layout still finds its open panel gone and clears it.
    EXPECT_EQ(layout->GetActivePanel(), nullptr);
    EXPECT_FALSE(strip->IsVisible());
    EXPECT_FALSE(layout->IsVisible());
    ExpectSoundTree();

    // Docked back and auto-hidden again, the panel comes back closed, not open in its new group.
    a->ShowPanel();
    ASSERT_EQ(layout->GetActivePanel(), a);
    // Turning auto-hide off clears the open panel. Hiding A again leaves it closed and its new
    // group not shown.
    Manager.SetDockPanelAutoHide(a, false);
    EXPECT_EQ(layout->GetActivePanel(), nullptr);
    Manager.AutoHideDockPanel(a);
    EXPECT_EQ(layout->GetActivePanel(), nullptr);
    EXPECT_FALSE(GroupOf(a)->IsVisible());
    ExpectSoundTree();
}

TEST_F(AutoHideTest, ContainsTellsTheStripAndSlideOutApart) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    Manager.AutoHideDockPanel(a);
    TQuorDockAutoHideWindow* window = Manager.Engine().GetAutoHideWindow(TQuorDockArea::Left);
    // Contains covers the tab bar, the hidden panels and the slide-out, but not the central panel
    // or null.
    EXPECT_TRUE(window->Contains(window->GetTabBar()));
    EXPECT_TRUE(window->Contains(a));
    EXPECT_TRUE(window->Contains(window->GetAutoHidePanel()));
    EXPECT_FALSE(window->Contains(Manager.Central()));
    EXPECT_FALSE(window->Contains(nullptr));
    // GetPanelSize gives a panel's dock size, 150 here, and 0 for null.
    EXPECT_EQ(window->GetPanelSize(a), 150);
    EXPECT_EQ(window->GetPanelSize(nullptr), 0);
    // A null collapse window fails an assertion, which throws EQuorAssertionFailed in these tests.
    EXPECT_THROW(window->GetAutoHidePanel()->SetCollapseWindow(nullptr), EQuorAssertionFailed);
}

} // namespace
