// The layout engine: its lists, collecting layouts nobody needs, the sides panels belong to, identifiers,
// the dock site's geometry with auto-hide strips and margins, auto-hiding groups, releasing everything, and
// the floating window list.
#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingDocumentPanel.h"
#include "Docking/QuorDockingPanelSplitter.h"
#include "Platform/QuorServiceDoubles.h"

#include <QPointer>

using namespace Quor;
using namespace QuorTest;

namespace {

using LayoutEngineTest = DockTest;

TEST_F(LayoutEngineTest, InitPutsTheCentralPanelFirstInAHorizontalRootSplit) {
    TQuorDockLayoutEngine& engine = Manager.Engine();
    EXPECT_TRUE(engine.IsValid());
    EXPECT_EQ(Tree(), "S|(C)");
    EXPECT_TRUE(Manager.Root()->GetHorizontal());
    EXPECT_EQ(Manager.Root()->parentWidget(), Manager.RootLayout());
    EXPECT_EQ(Manager.Central()->GetID(), "CentralPanel-id");
    // The central panel is in neither list; the root split is a layout panel of the engine.
    EXPECT_EQ(engine.GetLayoutPanelList(), QList<TQuorDockPanelBase*>({Manager.Root()}));
    EXPECT_TRUE(engine.GetControlPanelList().isEmpty());

    // A second Init replaces the central panel in its place.
    Manager.AddPanel("A", LeftDockPanelArea);
    QPointer<TQuorDockPanelBase> old = Manager.Central();
    engine.Init(false);
    EXPECT_FALSE(old);
    EXPECT_EQ(Tree(), "S|(T[*A] C)");
    EXPECT_THROW(engine.Init(true), EQuorAssertionFailed);
}

TEST_F(LayoutEngineTest, RegistrationIsCheckedAndCentralAndControlsAreApart) {
    TQuorDockLayoutEngine& engine = Manager.Engine();
    auto* panel = new TQuorDockControlPanel(&Manager, "P");
    EXPECT_THROW(engine.AddDockPanelToList(panel), EQuorAssertionFailed);
    EXPECT_THROW(engine.AddDockPanelToList(Manager.Root()), EQuorAssertionFailed);
    EXPECT_THROW(engine.AddDockPanelToList(Manager.Central()), EQuorAssertionFailed);
    EXPECT_THROW(engine.RemoveDockPanelFromList(Manager.Central()), EQuorAssertionFailed);
    EXPECT_THROW(engine.FindDockPanelArea(nullptr), EQuorAssertionFailed);
    EXPECT_THROW(engine.DetachDockPanel(nullptr), EQuorAssertionFailed);
    EXPECT_THROW(engine.SetRootPanel(nullptr), EQuorAssertionFailed);
    delete panel;
    EXPECT_TRUE(engine.GetControlPanelList().isEmpty());
}

TEST_F(LayoutEngineTest, CollectsOnlyWhenDirty) {
    Manager.RecalcLayout();
    auto* split = new TQuorDockSplitLayoutPanel(&Manager.Engine());
    QPointer<TQuorDockSplitLayoutPanel> guard(split);
    Manager.Engine().DeleteEmptyDockControls(); // not dirty: creating a layout changes no tree
    EXPECT_TRUE(guard);
    Manager.Engine().SetLayoutDirty();
    Manager.Engine().DeleteEmptyDockControls();
    EXPECT_FALSE(guard);
    EXPECT_FALSE(Manager.Engine().IsLayoutDirty());
}

TEST_F(LayoutEngineTest, SplitsAfterRemovalAndCollapse) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", BottomDockPanelArea, a);
    TQuorDockTabbedLayoutPanel* groupB = GroupOf(b);
    // B leaves for good: no panel remembers its group any more.
    Manager.RemoveDockPanel(b);
    b->GetInfo()->Clear();
    Manager.Engine().SetLayoutDirty();
    Manager.RecalcLayout();
    EXPECT_FALSE(Manager.Engine().GetLayoutPanelList().contains(groupB));
    // The split keeps its one remaining child; it is not the only child of its parent.
    EXPECT_EQ(Tree(), "S|(S-(T[*A]) C)");

    // A split whose only child is a split with one child is collapsed into it.
    auto* outer = new TQuorDockSplitLayoutPanel(&Manager.Engine());
    auto* inner = new TQuorDockSplitLayoutPanel(&Manager.Engine());
    QPointer<TQuorDockSplitLayoutPanel> innerGuard(inner);
    Manager.BeginUpdate();
    Manager.Root()->SetExtraInsertParam(nullptr, true);
    outer->SetParentPanel(Manager.Root());
    inner->SetParentPanel(outer);
    GroupOf(a)->SetParentPanel(inner);
    EXPECT_EQ(Tree(), "S|(S-() C S|(S|(T[*A])))");
    Manager.EndUpdate();
    EXPECT_FALSE(innerGuard);
    // The empty split went; the nested one collapsed into its parent.
    EXPECT_EQ(Tree(), "S|(C S|(T[*A]))");
    ExpectSoundTree();
}

TEST_F(LayoutEngineTest, ARememberedEmptyGroupSurvivesUntilNoPanelNamesIt) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    QPointer<TQuorDockTabbedLayoutPanel> group = GroupOf(a);
    Manager.CloseDockPanel(a);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->IsPreserved());
    EXPECT_TRUE(group->GetGeometry().isEmpty());
    EXPECT_EQ(Tree(), "S|(T[] C)");
    // Further collections keep it while it is remembered.
    for (int i = 0; i < 3; ++i) {
        Manager.Engine().SetLayoutDirty();
        Manager.RecalcLayout();
        EXPECT_TRUE(group);
    }
    // As a floating owner it is kept too.
    a->GetInfo()->DockingOwner = nullptr;
    a->GetInfo()->FloatingOwner = group.data();
    Manager.Engine().SetLayoutDirty();
    Manager.RecalcLayout();
    EXPECT_TRUE(group);
    // The first collection after no panel names it destroys it; the last owner alone does not keep it.
    a->GetInfo()->FloatingOwner = nullptr;
    ASSERT_EQ(a->GetInfo()->LastOwner, group);
    Manager.Engine().SetLayoutDirty();
    Manager.RecalcLayout();
    EXPECT_FALSE(group);
    EXPECT_EQ(a->GetInfo()->LastOwner, nullptr);
    EXPECT_EQ(Tree(), "S|(C)");
    // Showing, docking and auto-hiding the panel afterwards find no owner and touch nothing that died.
    Manager.Calls.clear();
    a->ShowPanel();
    a->SetFloat(false);
    a->SetAutoHide(true);
    EXPECT_TRUE(a->IsClosed());
    EXPECT_TRUE(Manager.Calls.contains("float:A"));
    ExpectSoundTree();
}

TEST_F(LayoutEngineTest, AutoHideLayoutsAreNeverCollected) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    Manager.AutoHideDockPanel(a);
    TQuorDockAutoHideLayoutPanel* strip =
        Manager.Engine().GetAutoHideWindow(TQuorDockArea::Left)->GetAutoHidePanel();
    Manager.CloseDockPanel(a);
    a->GetInfo()->Clear();
    Manager.Engine().SetLayoutDirty();
    Manager.RecalcLayout();
    EXPECT_TRUE(Manager.Engine().GetLayoutPanelList().contains(strip));
    EXPECT_EQ(strip->GetChildCount(), 0);
    ExpectSoundTree();
}

TEST_F(LayoutEngineTest, FindDockPanelAreaTellsTheSideOfTheCentralPanel) {
    auto* left = Manager.AddPanel("Left", LeftDockPanelArea);
    auto* right = Manager.AddPanel("Right", RightDockPanelArea);
    auto* top = Manager.AddPanel("Top", TopDockPanelArea);
    auto* bottom = Manager.AddPanel("Bottom", BottomDockPanelArea);
    auto* belowLeft = Manager.AddPanel("BelowLeft", BottomDockPanelArea, left);
    auto* beside = Manager.AddPanel("Beside", RightDockPanelArea, top);
    auto* closed = new TQuorDockControlPanel(&Manager, "Closed");
    ASSERT_EQ(Tree(), "S-(S|(T[*Top] T[*Beside]) S|(S-(T[*Left] T[*BelowLeft]) C T[*Right]) T[*Bottom])");
    const TQuorDockLayoutEngine& engine = Manager.Engine();
    const struct {
        TQuorDockPanelBase* Panel;
        TQuorDockArea Expected;
    } cases[] = {
        {GroupOf(left), TQuorDockArea::Left},
        {left, TQuorDockArea::Left},
        {GroupOf(right), TQuorDockArea::Right},
        {GroupOf(top), TQuorDockArea::Top},
        {GroupOf(bottom), TQuorDockArea::Bottom},
        {GroupOf(belowLeft), TQuorDockArea::Left},
        {GroupOf(beside), TQuorDockArea::Top},
        {Manager.Central(), TQuorDockArea::None},
        {closed, TQuorDockArea::None},
        {Manager.Root(), TQuorDockArea::None},
        // The split holding the central panel lies on no side of it.
        {Manager.Central()->GetParentPanel(), TQuorDockArea::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.FindDockPanelArea(c.Panel), c.Expected) << DescribeTree(c.Panel).toStdString();

    Manager.AutoHideDockPanel(right);
    EXPECT_EQ(engine.FindDockPanelArea(GroupOf(right)), TQuorDockArea::Right);
    EXPECT_EQ(engine.FindDockPanelArea(right), TQuorDockArea::Right);
}

TEST_F(LayoutEngineTest, AssignPanelIDsKeepsApplicationIDsAndRenumbersLayouts) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* named = Manager.AddPanel("Named", RightDockPanelArea);
    auto* document = new TQuorDockDocumentPanel(&Manager, "Doc");
    Manager.InsertDockPanel(document, InsideDockPanelArea, a);
    named->SetID("Properties");
    Manager.Root()->SetID("stale");
    Manager.Central()->SetID("renamed");
    Manager.Engine().AssignPanelIDs();
    EXPECT_EQ(a->GetID(), "Panel0");
    EXPECT_EQ(named->GetID(), "Properties");
    EXPECT_EQ(document->GetID(), "Document2");
    EXPECT_EQ(Manager.Central()->GetID(), "CentralPanel-id");
    const QList<TQuorDockPanelBase*>& layouts = Manager.Engine().GetLayoutPanelList();
    for (int i = 0; i < layouts.size(); ++i)
        EXPECT_EQ(layouts[i]->GetID(), QString("Layout%1").arg(i));
    EXPECT_EQ(Manager.Root()->GetID(), "Layout0");

    EXPECT_EQ(Manager.Engine().GetControlPanelByID("CentralPanel-id"), Manager.Central());
    EXPECT_EQ(Manager.Engine().GetControlPanelByID("Properties"), named);
    EXPECT_EQ(Manager.Engine().GetControlPanelByID("Document2"), document);
    EXPECT_EQ(Manager.Engine().GetControlPanelByID("Layout0"), nullptr);
    EXPECT_EQ(Manager.Engine().GetControlPanelByID("properties"), nullptr);
}

TEST_F(LayoutEngineTest, StripsTakeTheirBandsInSideOrderAndTheMarginInsetsTheRest) {
    Manager.RootLayout()->resize(800, 600);
    Manager.Margin = 4;
    for (TQuorDockPanelArea area :
         {LeftDockPanelArea, RightDockPanelArea, TopDockPanelArea, BottomDockPanelArea})
        Manager.AutoHideDockPanel(Manager.AddPanel(QString("P%1").arg(area), area));
    const TQuorDockLayoutEngine& engine = Manager.Engine();
    const qreal l = engine.GetAutoHideWindow(TQuorDockArea::Left)->GetBarSize();
    const qreal r = engine.GetAutoHideWindow(TQuorDockArea::Right)->GetBarSize();
    const qreal t = engine.GetAutoHideWindow(TQuorDockArea::Top)->GetBarSize();
    const qreal b = engine.GetAutoHideWindow(TQuorDockArea::Bottom)->GetBarSize();
    ASSERT_GT(l, 0);
    // Left and Right take the full height; Top and Bottom only the width between them.
    EXPECT_EQ(engine.GetAutoHideWindow(TQuorDockArea::Left)->GetBarRect(), QRectF(0, 0, l, 600));
    EXPECT_EQ(engine.GetAutoHideWindow(TQuorDockArea::Right)->GetBarRect(), QRectF(800 - r, 0, r, 600));
    EXPECT_EQ(engine.GetAutoHideWindow(TQuorDockArea::Top)->GetBarRect(), QRectF(l, 0, 800 - l - r, t));
    EXPECT_EQ(engine.GetAutoHideWindow(TQuorDockArea::Bottom)->GetBarRect(),
              QRectF(l, 600 - b, 800 - l - r, b));
    EXPECT_EQ(Manager.Root()->GetGeometry(), QRectF(l + 4, t + 4, 800 - l - r - 8, 600 - t - b - 8));

    // While finalized nothing is laid out.
    Manager.Engine().SetFinalized(true);
    Manager.RootLayout()->resize(700, 500);
    Manager.Engine().UpdateGeometry();
    EXPECT_EQ(Manager.Root()->GetGeometry(), QRectF(l + 4, t + 4, 800 - l - r - 8, 600 - t - b - 8));
    Manager.Engine().SetFinalized(false);
    Manager.Engine().UpdateGeometry();
    EXPECT_EQ(Manager.Root()->GetGeometry(), QRectF(l + 4, t + 4, 700 - l - r - 8, 500 - t - b - 8));
}

TEST_F(LayoutEngineTest, HideDockPanelMovesAGroupToItsSideAndKeepsTheDockedGroup) {
    auto* a = Manager.AddPanel("A", RightDockPanelArea);
    auto* b = Manager.AddPanel("B", InsideDockPanelArea, a);
    TQuorDockTabbedLayoutPanel* docked = GroupOf(a);
    Manager.AutoHideDockPanel(b);
    TQuorDockAutoHideWindow* window = Manager.Engine().GetAutoHideWindow(TQuorDockArea::Right);
    ASSERT_TRUE(window);
    // The whole group moved into a copy in the strip; the docked group stays, preserved and remembered.
    EXPECT_EQ(DescribeTree(window->GetAutoHidePanel()), "A{T[A *B]}");
    EXPECT_EQ(Tree(), "S|(C S-(T[]))");
    EXPECT_EQ(a->GetInfo()->DockingOwner, docked);
    EXPECT_TRUE(a->IsAutoHide());
    EXPECT_EQ(window->GetTabBar()->GetPanelCount(), 2);

    // A panel of the same docked group joins the group in the strip rather than making a new one.
    auto* c = new TQuorDockControlPanel(&Manager, "C");
    Manager.BeginUpdate();
    c->SetParentPanel(docked);
    Manager.EndUpdate();
    Manager.AutoHideDockPanel(c);
    EXPECT_EQ(DescribeTree(window->GetAutoHidePanel()), "A{T[A B *C]}");
    EXPECT_EQ(window->GetTabBar()->GetPanelCount(), 3);

    // A panel without a side goes to the Left strip, wrapped in a group of its own.
    auto* lone = new TQuorDockControlPanel(&Manager, "Lone");
    Manager.BeginUpdate();
    Manager.Engine().HideDockPanel(lone);
    Manager.EndUpdate();
    EXPECT_EQ(DescribeTree(Manager.Engine().GetAutoHideWindow(TQuorDockArea::Left)->GetAutoHidePanel()),
              "A{T[*Lone]}");
    ExpectSoundTree();
}

TEST_F(LayoutEngineTest, ReleaseDataWithFullDestroysEverything) {
    QPointer<TQuorDockControlPanel> a = Manager.AddPanel("A", LeftDockPanelArea);
    QPointer<TQuorDockControlPanel> b = Manager.AddPanel("B", TopDockPanelArea);
    QPointer<TQuorDockPanelBase> central = Manager.Central();
    QPointer<TQuorDockSplitLayoutPanel> root = Manager.Root();
    Manager.AutoHideDockPanel(b);
    Manager.Engine().ReleaseData(true);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(central);
    EXPECT_FALSE(root);
    EXPECT_EQ(Manager.Root(), nullptr);
    EXPECT_EQ(Manager.Central(), nullptr);
    EXPECT_TRUE(Manager.Engine().GetLayoutPanelList().isEmpty());
    EXPECT_TRUE(Manager.Engine().GetControlPanelList().isEmpty());
    EXPECT_EQ(Manager.Engine().GetAutoHideWindow(TQuorDockArea::Top), nullptr);
}

TEST_F(LayoutEngineTest, ClearControlPanelsForgetsWithoutTouching) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    TQuorDockPanelBase* central = Manager.Central();
    Manager.Engine().ClearControlPanels();
    EXPECT_TRUE(Manager.Engine().GetControlPanelList().isEmpty());
    EXPECT_EQ(Manager.Central(), nullptr);
    EXPECT_FALSE(a->IsClosed());
    // Another engine adopts them that way; here the same one takes the panel back, and the central panel,
    // which no engine frees now, is freed by hand.
    Manager.Engine().AddDockPanelToList(a);
    Manager.BeginUpdate();
    central->SetParentPanel(nullptr);
    Manager.EndUpdate();
    delete central;
}

TEST(LayoutEngineSiteTest, TheSiteGoingFirstLeavesTheEngineWhole) {
    TQuorScopedServices services;
    QPointer<TQuorDockControlPanel> a, b;
    QPointer<TQuorDockPanelBase> central;
    {
        TTestDockManager manager;
        a = manager.AddPanel("A", LeftDockPanelArea);
        b = manager.AddPanel("B", RightDockPanelArea);
        manager.AutoHideDockPanel(b);
        central = manager.Central();
        manager.DestroyRootLayout();
        // The root split went with the site and let go of its children rather than destroying them.
        EXPECT_EQ(manager.Root(), nullptr);
        EXPECT_TRUE(a && b && central);
        EXPECT_FALSE(services.Dialogs().Exceptions().isEmpty());
        EXPECT_EQ(manager.Engine().GetAutoHideWindow(TQuorDockArea::Right)->GetBarSize(), 0);
        manager.Engine().UpdateGeometry();
    }
    // The engine's end frees what it still owned.
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(central);
}

TEST_F(LayoutEngineTest, LayoutsAreMadeFromTheirClassNames) {
    for (const char* name :
         {"TQuorDockSplitLayoutPanel", "TQuorDockTabbedLayoutPanel", "TQuorDockAutoHideLayoutPanel"}) {
        TQuorDockPanelBase* panel = Manager.Engine().CreatePanelByClassName(name);
        ASSERT_TRUE(panel) << name;
        EXPECT_EQ(panel->GetClassName(), name);
        EXPECT_TRUE(Manager.Engine().GetLayoutPanelList().contains(panel));
    }
    for (const char* name : {"TQuorDockControlPanel", "TQuorDockWindow", "tquordocksplitlayoutpanel", ""})
        EXPECT_EQ(Manager.Engine().CreatePanelByClassName(name), nullptr) << name;
}

TEST_F(LayoutEngineTest, FloatingWindowsAreKeptInActivationOrderAndCollectedWithoutTree) {
    TQuorDockLayoutEngine& engine = Manager.Engine();
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", LeftDockPanelArea);
    auto* first = new TTestFloatingWindow(&engine);
    auto* second = new TTestFloatingWindow(&engine);
    first->Float(a);
    second->Float(b);
    Manager.BeginUpdate();
    Manager.EndUpdate();
    EXPECT_EQ(engine.GetWindowList(), QList<TQuorDockCustomWindow*>({first, second}));
    engine.DockWindowActivated(second);
    EXPECT_EQ(engine.GetWindowList(), QList<TQuorDockCustomWindow*>({second, first}));
    EXPECT_TRUE(a->IsFloat());
    EXPECT_EQ(a->GetInfo()->FloatingOwner, GroupOf(a));
    EXPECT_EQ(engine.FindDockPanelArea(a), TQuorDockArea::None);

    // A window whose last panel closed is hidden but kept while its group is remembered.
    Manager.CloseDockPanel(a);
    EXPECT_GE(first->FinalizeCount, 1);
    EXPECT_FALSE(first->Visible);
    EXPECT_TRUE(engine.GetWindowList().contains(first));
    EXPECT_THROW(engine.DeleteDockWindow(first), EQuorAssertionFailed);

    // Once its tree holds nothing, the window goes and its entry with it.
    a->GetInfo()->Clear();
    engine.SetLayoutDirty();
    Manager.RecalcLayout();
    EXPECT_EQ(engine.GetWindowList(), QList<TQuorDockCustomWindow*>({second}));

    // A window destroyed from outside leaves a nil entry that the next collection removes.
    TQuorDockLayoutPanel* root = second->GetLayoutPanel();
    second->SetLayoutPanel(nullptr);
    delete second;
    EXPECT_EQ(engine.GetWindowList(), QList<TQuorDockCustomWindow*>({nullptr}));
    engine.SetLayoutDirty();
    Manager.RecalcLayout();
    EXPECT_TRUE(engine.GetWindowList().isEmpty());
    // Its tree is now a detached root: the engine still owns it and frees it at the end.
    EXPECT_TRUE(engine.GetLayoutPanelList().contains(root) || !root);
}

} // namespace
