// The tabbed layout: its tab strip (shown at the bottom only with two or more tabs and never in an auto-hide
// strip), which tab is active after adding, removing and clicking, the preserved state of an empty group,
// size limits, the title-bar buttons and the docking rules.
#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingTitleBar.h"

#include <QTabBar>

using namespace Quor;
using namespace QuorTest;

namespace {

class TabbedLayoutTest : public DockTest {
protected:
    void SetUp() override {
        Manager.RootLayout()->resize(600, 400);
        A = Manager.AddPanel("A", LeftDockPanelArea);
        Group = GroupOf(A);
    }
    TQuorDockControlPanel* AddTab(const QString& title) {
        return Manager.AddPanel(title, InsideDockPanelArea, A);
    }
    QString Tabs() const {
        QStringList titles;
        QTabBar* bar = Group->GetTabBar()->GetTabControl();
        for (int i = 0; i < bar->count(); ++i)
            titles << (i == bar->currentIndex() ? "*" : "") + bar->tabText(i);
        return titles.join(' ');
    }

    TQuorDockControlPanel* A = nullptr;
    TQuorDockTabbedLayoutPanel* Group = nullptr;
};

TEST_F(TabbedLayoutTest, OneTabShowsNoStripTwoShowItAtTheBottom) {
    EXPECT_FALSE(Group->IsTabsVisible());
    EXPECT_TRUE(Group->GetTabBar()->isHidden());
    const QRectF bounds = Group->GetGeometry();
    EXPECT_EQ(A->GetGeometry(), QRectF(QPointF(0, 0), bounds.size()));

    auto* b = AddTab("B");
    ASSERT_EQ(GroupOf(b), Group);
    EXPECT_TRUE(Group->IsTabsVisible());
    EXPECT_FALSE(Group->GetTabBar()->isHidden());
    EXPECT_EQ(Group->GetTabBar()->GetTabControl()->shape(), QTabBar::RoundedSouth);
    const qreal strip = Group->GetTabBar()->GetDefaultSize().height();
    ASSERT_GT(strip, TabBarIndent);
    // Along the bottom, moved right by the frame width; the active tab gets the rest above it.
    EXPECT_EQ(
        Group->GetTabBar()->geometry(),
        ToQRect(RoundRect(QRectF(PM_DockControlFrameWidth, bounds.height() - strip, bounds.width(), strip))));
    EXPECT_EQ(b->GetGeometry(), QRectF(0, 0, bounds.width(), bounds.height() - strip));
    EXPECT_EQ(A->GetGeometry(), b->GetGeometry());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(A->IsVisible());
    ExpectSoundTree();
}

TEST_F(TabbedLayoutTest, AnActivationWithoutRelayoutReachesUnderTheStrip) {
    auto* b = AddTab("B");
    const QRectF bounds = Group->GetGeometry();
    const qreal strip = Group->GetTabBar()->geometry().height();
    Group->SetActivePanel(A, false, false);
    // The active tab reaches one unit under the strip; the others get nothing and hide.
    EXPECT_EQ(A->GetGeometry(), QRectF(0, 0, bounds.width(), bounds.height() - (strip - 1)));
    EXPECT_TRUE(b->GetGeometry().isEmpty());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(A->IsVisible());
    EXPECT_EQ(Tabs(), "*A B");
}

TEST_F(TabbedLayoutTest, TabsActivateInOrderAndTheLastRemainingTakesOver) {
    auto* b = AddTab("B");
    auto* c = AddTab("C");
    auto* d = AddTab("D");
    // Each new tab is appended and becomes active.
    EXPECT_EQ(Group->ActivePanel(), d);
    EXPECT_EQ(Tabs(), "A B C *D");

    // Closing a tab that is not active keeps the active one and its selected tab.
    Manager.CloseDockPanel(b);
    EXPECT_EQ(Group->ActivePanel(), d);
    EXPECT_EQ(Tabs(), "A C *D");

    // Closing the active tab activates the last remaining one.
    Group->SetActivePanel(A, false, true);
    EXPECT_EQ(Tabs(), "*A C D");
    Manager.CloseDockPanel(A);
    EXPECT_EQ(Group->ActivePanel(), d);
    EXPECT_EQ(Tabs(), "C *D");
    EXPECT_TRUE(d->IsVisible());
    EXPECT_FALSE(c->IsVisible());

    // A click on a tab activates its panel.
    Group->GetTabBar()->GetTabControl()->setCurrentIndex(0);
    EXPECT_EQ(Group->ActivePanel(), c);
    EXPECT_TRUE(c->IsVisible());
    EXPECT_FALSE(d->IsVisible());
    EXPECT_EQ(Group->GetTitle(), "C");
    EXPECT_EQ(Group->GetCurrentTabIndex(), 0);
    Group->SetCurrentTabIndex(5); // no such tab
    EXPECT_EQ(Group->ActivePanel(), c);
    ExpectSoundTree();
}

TEST_F(TabbedLayoutTest, ClosingTheLastTabPreservesTheGroupAcrossCollections) {
    Manager.CloseDockPanel(A);
    EXPECT_TRUE(Group->IsPreserved());
    EXPECT_TRUE(Group->IsEmpty());
    EXPECT_EQ(Group->ActivePanel(), nullptr);
    EXPECT_TRUE(Group->GetGeometry().isEmpty());
    EXPECT_EQ(Tree(), "S|(T[] C)");
    // The central panel takes the room the group gave up.
    EXPECT_EQ(Manager.Central()->GetGeometry(), QRectF(0, 0, 600, 400));
    for (int i = 0; i < 2; ++i) {
        Manager.Engine().SetLayoutDirty();
        Manager.RecalcLayout();
    }
    EXPECT_TRUE(Manager.Engine().GetLayoutPanelList().contains(Group));

    // Showing the panel again puts it back into the very group, at its old place.
    A->ShowPanel();
    EXPECT_EQ(GroupOf(A), Group);
    EXPECT_FALSE(Group->IsPreserved());
    EXPECT_EQ(Tree(), "S|(T[*A] C)");
    EXPECT_EQ(Group->GetGeometry(), QRectF(0, 0, 150, 400));
    ExpectSoundTree();
}

TEST_F(TabbedLayoutTest, NoStripInsideAnAutoHideStrip) {
    AddTab("B");
    Manager.AutoHideDockPanel(A);
    TQuorDockTabbedLayoutPanel* hidden = GroupOf(A);
    ASSERT_TRUE(hidden->IsAutoHide());
    EXPECT_EQ(hidden->GetChildCount(), 2);
    EXPECT_FALSE(hidden->IsTabsVisible());
}

TEST_F(TabbedLayoutTest, SizeLimitsCombineTheTabsAndTheStrip) {
    A->setMinimumSize(40, 30);
    auto* b = AddTab("B");
    b->setMinimumSize(20, 50);
    TQuorDockMinMaxSize limits;
    Group->GetMinMaxData(limits);
    const qreal strip = Group->GetTabBar()->GetDefaultSize().height() - PM_TabBarTabVSpace;
    EXPECT_EQ(limits.MinSize, QSizeF(40, 50 + strip));
    EXPECT_EQ(limits.MaxSize, QSizeF(10000, 10000));
    Manager.CloseDockPanel(b);
    Group->GetMinMaxData(limits);
    EXPECT_EQ(limits.MinSize, QSizeF(40, 30));
    Manager.CloseDockPanel(A);
    Group->GetMinMaxData(limits);
    EXPECT_EQ(limits.MinSize, QSizeF(0, 0));
    EXPECT_EQ(limits.MaxSize, QSizeF(100000, 100000));
}

TEST_F(TabbedLayoutTest, CloseButtonClosesTheActiveTabOrTheGroup) {
    auto* b = AddTab("B");
    AddTab("C");
    b->GetTitleBar()->GetCloseButton()->click();
    // Any tab's close button stands for the group: the active tab closes.
    EXPECT_EQ(Tabs(), "A *B");
    Manager.CloseGroupOnButtonClick = true;
    A->GetTitleBar()->GetCloseButton()->click();
    EXPECT_TRUE(A->IsClosed());
    EXPECT_TRUE(b->IsClosed());
    EXPECT_TRUE(Group->IsPreserved());
    // A panel that left the group is no longer wired to it.
    EXPECT_FALSE(A->GetTitleBar()->OnCloseClick);
}

TEST_F(TabbedLayoutTest, PinButtonAutoHidesAndUnpinsTheGroup) {
    AddTab("B");
    Manager.RecalcLayout();
    const qreal width = Group->GetGeometry().width();
    Manager.Calls.clear();
    Group->OnAutoHideClicked();
    // Pinning records the group's size and auto-hides through the manager.
    EXPECT_EQ(Manager.Calls.first(), "SetDockPanelAutoHide:B:1");
    EXPECT_EQ(Group->GetDockSize().width(), width);
    TQuorDockTabbedLayoutPanel* hidden = GroupOf(A);
    ASSERT_TRUE(hidden->IsAutoHide());

    Manager.Calls.clear();
    hidden->OnAutoHideClicked();
    EXPECT_EQ(Manager.Calls.first(), "SwitchDockPanel:TQuorDockTabbedLayoutPanel");
    EXPECT_EQ(GroupOf(A), Group);
    ExpectSoundTree();

    Manager.HideGroupOnButtonClick = false;
    Manager.AutoHideDockPanel(A);
    Manager.Calls.clear();
    GroupOf(A)->OnAutoHideClicked();
    EXPECT_EQ(Manager.Calls.first(), "SwitchDockPanel:B");
}

TEST_F(TabbedLayoutTest, TitleShowsOnlyWhenAskedAndTheActivePanelHasACaption) {
    EXPECT_FALSE(Group->IsTitleVisible());
    Group->SetTitleVisible(true);
    EXPECT_TRUE(Group->IsTitleVisible());
    A->SetFeatures({DockPaneNoCaption});
    Manager.DefaultFeatures = TQuorDockPanelFeatures::FromMask(0xFFFF);
    EXPECT_FALSE(Group->IsTitleVisible());
    A->SetFeatures(DefaultDockPanelFeatures);
    // A new parent clears the request.
    Manager.AddPanel("Below", BottomDockPanelArea, A);
    EXPECT_FALSE(Group->IsTitleVisible());
}

TEST_F(TabbedLayoutTest, DockingRulesFollowAllowedAreasAndDocumentPanels) {
    auto* dragged = new TQuorDockControlPanel(&Manager, "Dragged");
    dragged->SetAllowedAreas({InsideDockPanelArea, LeftDockPanelArea});
    EXPECT_TRUE(Group->CanDock(InsideDockPanelArea, dragged, false));
    EXPECT_TRUE(Group->CanDock(LeftDockPanelArea, dragged, false));
    EXPECT_FALSE(Group->CanDock(RightDockPanelArea, dragged, false));
    EXPECT_FALSE(Manager.Root()->CanDock(TopDockPanelArea, dragged, false));
    EXPECT_TRUE(Manager.Root()->CanDock(LeftDockPanelArea, dragged, false));
    auto* document = new TQuorDockDocumentPanel(&Manager, "Doc");
    // Document panels dock into neither tabbed nor split layouts here.
    EXPECT_FALSE(Group->CanDock(InsideDockPanelArea, document, false));
    EXPECT_FALSE(Manager.Root()->CanDock(LeftDockPanelArea, document, false));
    EXPECT_TRUE(Manager.Root()->CanDock(InsideDockPanelArea, document, false));
}

TEST_F(TabbedLayoutTest, DropOnTheTitleBarOrTheVisibleTabs) {
    Manager.RootLayout()->show();
    const TRect title = MapToScreenRect(A->GetTitleBar());
    EXPECT_TRUE(Group->CanDockInRect(TRect(), title.CenterPoint()));
    const TRect content = MapToScreenRect(A, QRectF(10, 100, 10, 10));
    EXPECT_FALSE(Group->CanDockInRect(TRect(), content.TopLeft()));
    AddTab("B");
    const TRect tabs = MapToScreenRect(Group->GetTabBar());
    EXPECT_TRUE(Group->CanDockInRect(TRect(), tabs.CenterPoint()));
}

TEST_F(TabbedLayoutTest, AdjustSizeTakesTheSideAxis) {
    auto* b = AddTab("B");
    Manager.RecalcLayout();
    Group->AdjustSize();
    EXPECT_EQ(Group->GetDockSize().width(), Group->GetGeometry().width());
    EXPECT_EQ(b->GetDockSize().width(), Group->GetGeometry().width());
    auto* bottom = Manager.AddPanel("Bottom", BottomDockPanelArea);
    GroupOf(bottom)->AdjustSize();
    EXPECT_EQ(GroupOf(bottom)->GetDockSize().height(), GroupOf(bottom)->GetGeometry().height());
}

} // namespace
