// The dock panel model: enumerations and sets, a new control panel, SetParentPanel and the visibility it
// keeps, searching and copying subtrees, the derived states with their commands, owners that outlive their
// layouts, and the picture of a panel without content.
#include "QuorDockTestFixtures.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockingTitleBar.h"
#include "Platform/QuorServiceDoubles.h"

#include "QuorImageProbe.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>

using namespace Quor;
using namespace QuorTest;

namespace {

// Pins the ordinal of each enumerator and the bit layout of the set types; saved layouts and masks
// depend on these numbers staying fixed.
TEST(DockTypesTest, OrdinalsAndMasks) {
    // Each row pairs an enumerator, turned into an int, with the ordinal it must keep; enum-class
    // values are cast explicitly.
    const struct {
        int Ordinal;
        int Expected;
    } ordinals[] = {
        {LeftDockPanelArea, 0},
        {RightDockPanelArea, 1},
        {TopDockPanelArea, 2},
        {BottomDockPanelArea, 3},
        {InsideDockPanelArea, 4},
        {DockPanelClosable, 0},
        {DockPaneNoCaption, 3},
        {DockPanelFloatableByCaptionDoubleClick, 7},
        {DockPanelHoverShow, 8},
        {NoneTabPosition, 0},
        {BottomTabPosition, 4},
        {int(TQuorDockArea::Left), 0},
        {int(TQuorDockArea::Bottom), 3},
        {TQuorDockLayoutPanel::Split, 0},
        {TQuorDockLayoutPanel::Tabbed, 1},
        {TQuorDockLayoutPanel::AutoHide, 2},
        {TQuorDockLayoutPanel::Document, 3},
        {dsSaveState, 2},
    };
    // A failure names only the two numbers, so the row is found by its expected value.
    for (const auto& c : ordinals)
        EXPECT_EQ(c.Ordinal, c.Expected);
    // "None" is stored as a byte.
    EXPECT_EQ(quint8(TQuorDockArea::None), 255);

    // The five areas Left to Inside take bits 0 to 4: 1+2+4+8+16 = 31.
    EXPECT_EQ(AllDockPanelAreas.Mask(), 31);
    // Five area bits fit in one byte, while the feature set needs a second byte because HoverShow
    // has ordinal 8, the ninth bit.
    EXPECT_EQ(sizeof(TQuorDockPanelAreas), 1u);
    EXPECT_EQ(sizeof(TQuorDockPanelFeatures), 2u);
    // The default feature set has six members and leaves out DockPaneNoCaption (ordinal 3) and
    // DockPanelHoverShow.
    EXPECT_EQ(
        DefaultDockPanelFeatures,
        (TQuorDockPanelFeatures{DockPanelClosable, DockPanelAutoHide, DockPanelFloatable, DockPanelMenuButton,
                                DockPanelDockable, DockPanelFloatableByCaptionDoubleClick}));
    // Ordinal 8 gives mask 1 << 8 = 256.
    EXPECT_EQ((TQuorDockPanelFeatures{DockPanelHoverShow}).Mask(), 256);
    // Left (bit 0) plus Inside (bit 4) gives 1 + 16 = 17.
    TQuorDockPanelAreas areas{LeftDockPanelArea, InsideDockPanelArea};
    EXPECT_EQ(areas.Mask(), 17);
    // Exclude removes a single member and leaves the other in the set.
    areas.Exclude(LeftDockPanelArea);
    EXPECT_TRUE(areas.Contains(InsideDockPanelArea));
    EXPECT_FALSE(areas.Contains(LeftDockPanelArea));
}

// TQuorDockMinMaxSize keeps both axes; the bool picks the width when true and the height when
// false.
TEST(DockTypesTest, MinMaxSizeSelectsWidthWhenHorizontal) {
    // Min size is (1, 2) and max size is (3, 4), so each getter shows which component it read.
    TQuorDockMinMaxSize size{QSizeF(1, 2), QSizeF(3, 4)};
    EXPECT_EQ(size.GetMinSize(true), 1);
    EXPECT_EQ(size.GetMinSize(false), 2);
    EXPECT_EQ(size.GetMaxSize(true), 3);
    EXPECT_EQ(size.GetMaxSize(false), 4);
    // The setters change only the chosen component: height 4 becomes 9, and width 1 becomes 7.
    size.SetMaxSize(false, 9);
    size.SetMinSize(true, 7);
    EXPECT_EQ(size.MaxSize, QSizeF(3, 9));
    EXPECT_EQ(size.MinSize, QSizeF(7, 2));
    // Empty zeroes the max size; only that side is checked here.
    size.Empty();
    EXPECT_EQ(size.MaxSize, QSizeF(0, 0));
}

using ControlPanelTest = DockTest;

// A panel built without docking starts closed. Its features are worked out from the manager's
// defaults at construction.
TEST_F(ControlPanelTest, NewPanelIsClosedWithDefaults) {
    // HoverShow is in the manager's defaults, so it is dropped if the panel does not request it.
    Manager.DefaultFeatures = {DockPanelClosable, DockPanelFloatable, DockPanelHoverShow};
    auto* panel = new TQuorDockControlPanel(&Manager, "Output");
    EXPECT_TRUE(panel->IsClosed());
    EXPECT_FALSE(panel->IsDocked());
    // Mask 183 sets bits 0, 1, 2, 4, 5 and 7. Bit 8 is not among them, so the intersection with
    // the manager's set keeps only Closable and Floatable.
    EXPECT_EQ(panel->GetRequestedFeatures().Mask(), 183);
    // The manager's defaults intersected with the panel's own.
    EXPECT_EQ(panel->GetFeatures(), (TQuorDockPanelFeatures{DockPanelClosable, DockPanelFloatable}));
    EXPECT_EQ(panel->GetAllowedAreas().Mask(), 31);
    // A new panel's dock size is 150 by 150.
    EXPECT_EQ(panel->GetDockSize(), QSizeF(150, 150));
    EXPECT_EQ(panel->GetTitle(), "Output");
    EXPECT_EQ(panel->GetTitleBar()->GetTitle(), "Output");
    EXPECT_EQ(panel->GetClassName(), "TQuorDockControlPanel");
    // Construction registers the panel in the engine's control panel list.
    EXPECT_TRUE(Manager.Engine().GetControlPanelList().contains(panel));

    // The menu button's actions are in menu order: Float, Dock, Auto Hide, then Hide. The Visible
    // action is not in this menu.
    const QList<QAction*> menu = panel->GetMenuButton()->actions();
    ASSERT_EQ(menu.size(), 4);
    EXPECT_EQ(menu[0]->text(), "Float");
    EXPECT_EQ(menu[1]->text(), "Dock");
    EXPECT_EQ(menu[2]->text(), "Auto Hide");
    EXPECT_EQ(menu[3]->text(), "Hide");
    EXPECT_EQ(panel->GetVisibleAction()->text(), "Visible");
    // The title bar's menu button pops up the same menu object the panel owns.
    EXPECT_EQ(panel->GetTitleBar()->GetMenuButton()->GetPopupMenu(), panel->GetMenuButton());
}

// With no manager there are no defaults to intersect, so the feature set is empty. The Visible and
// Hide commands then leave the panel closed.
TEST(ControlPanelWithoutManagerTest, HasNoFeaturesAndItsCommandsDoNothing) {
    TQuorDockLayoutEngine engine(nullptr);
    auto* panel = new TQuorDockControlPanel(&engine, "Alone");
    EXPECT_TRUE(panel->GetFeatures().IsEmpty());
    panel->GetVisibleAction()->trigger();
    panel->GetHideAction()->trigger();
    EXPECT_TRUE(panel->IsClosed());
}

// The title bar shows a button only for features that are in effect, and changing the features
// updates them straight away.
TEST_F(ControlPanelTest, TitleBarShowsTheButtonsOfTheFeaturesInEffect) {
    auto* panel = Manager.AddPanel("A", LeftDockPanelArea);
    TQuorDockTitleBar* bar = panel->GetTitleBar();
    EXPECT_TRUE(bar->IsCloseButtonVisible());
    EXPECT_TRUE(bar->IsAutoHideButtonVisible());
    EXPECT_TRUE(bar->IsMenuButtonVisible());
    // MenuButton is left out here, so its button is hidden and its rectangle is no longer laid
    // out.
    panel->SetFeatures({DockPanelClosable, DockPanelAutoHide});
    EXPECT_FALSE(bar->IsMenuButtonVisible());
    // Without the menu button the pin takes the slot left of the close button.
    const QRectF area(0, 0, 200, 20);
    // GetButtonRect returns false for a button that has no slot.
    QRectF close, pin, text, menu;
    ASSERT_TRUE(bar->GetButtonRect(area, close, TQuorDockTitleBarButton::CloseButton));
    ASSERT_TRUE(bar->GetButtonRect(area, pin, TQuorDockTitleBarButton::AutohideButton));
    ASSERT_TRUE(bar->GetButtonRect(area, text, TQuorDockTitleBarButton::Text));
    EXPECT_FALSE(bar->GetButtonRect(area, menu, TQuorDockTitleBarButton::MenuButton));
    // In a 200 by 20 area, close is 15 wide at x 183, which leaves 2 to the right. Its y is (20 -
    // 15) / 2 = 2.5. The pin sits 2 further left at 183 - 2 - 15 = 166. The text gets everything
    // to its left, 166 - 2 = 164 wide.
    EXPECT_EQ(close, QRectF(183, 2.5, 15, 15));
    EXPECT_EQ(pin, QRectF(166, 2.5, 15, 15));
    EXPECT_EQ(text, QRectF(0, 0, 164, 20));
}

// The height is computed in device pixels and then converted back, so at a fractional scale the
// expected value goes through the same rounding.
TEST_F(ControlPanelTest, TitleBarHeightAndVerticalButtons) {
    auto* panel = new TQuorDockControlPanel(&Manager, "P");
    TQuorDockTitleBar* bar = panel->GetTitleBar();
    // A line of the caption font plus 3 pixels above and below, in logical units.
    const float scale = GetScaleFactorForControl(bar);
    // Rounds the font line height to whole pixels at the control's scale before adding the 6
    // pixels of padding.
    const int text = ToPixel(float(QFontMetricsF(bar->font()).height()), scale);
    EXPECT_DOUBLE_EQ(bar->CalcTitleBarHeight(), FromPixel(text + 6, scale));
    // The default size is 100 long and one title bar thick.
    EXPECT_EQ(bar->GetDefaultSize(), QSizeF(100, bar->CalcTitleBarHeight()));
    // Standing on its side, the title bar lays its buttons out from the bottom.
    bar->SetOrientation(Qt::Vertical);
    QRectF close;
    // Vertically the layout turns by a quarter. In a 20 by 200 area, close starts at y 183 and is
    // centred at x 2.5.
    ASSERT_TRUE(bar->GetButtonRect(QRectF(0, 0, 20, 200), close, TQuorDockTitleBarButton::CloseButton));
    EXPECT_EQ(close, QRectF(2.5, 183, 15, 15));
    // The panel's inner layout then puts the title bar at the left.
    panel->GetLayout()->setGeometry(0, 0, 300, 200);
    panel->GetLayout()->SetVerticalTitleBar(true);
    // The content rectangle starts one title bar width from the left and keeps the full height of
    // 200.
    EXPECT_EQ(panel->GetLayout()->GetContentRect(),
              QRectF(bar->GetDefaultSize().height(), 0, 300 - bar->GetDefaultSize().height(), 200));
    // The panel was never docked, so the test deletes it itself.
    delete panel;
}

// Deleting a docked panel directly is reported as an exception through the dialog service double.
// The tree still repairs itself: the group keeps A alone and makes it active.
TEST_F(ControlPanelTest, DestroyingADockedPanelIsReportedAndRepairsTheTree) {
    // Installs service doubles for this scope so the reported exception is captured instead of
    // shown.
    TQuorScopedServices services;
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", InsideDockPanelArea, a);
    TQuorDockTabbedLayoutPanel* group = GroupOf(a);
    delete b;
    ASSERT_EQ(services.Dialogs().Exceptions().size(), 1);
    // The report names the control panel's source path.
    EXPECT_TRUE(services.Dialogs().Exceptions().first().contains("Source/Docking/QuorDockingControlPanel"));
    EXPECT_EQ(group->Children(), QList<TQuorDockPanelBase*>({a}));
    EXPECT_EQ(group->ActivePanel(), a);
    EXPECT_FALSE(Manager.Engine().GetControlPanelList().contains(b));
    // An empty update cycle lets the engine finish any deferred layout work before the tree is
    // checked.
    Manager.BeginUpdate();
    Manager.EndUpdate();
    ExpectSoundTree();
}

// Records the calls SetParentPanel makes, in order. The log is shared: the engine tears the panels down after
// the test body.
using TLog = std::shared_ptr<QStringList>;

// A tabbed layout that logs its three hooks under its name and then calls the base, so the log
// shows the order SetParentPanel uses.
class TRecordingTabbed : public TQuorDockTabbedLayoutPanel {
public:
    TRecordingTabbed(TQuorDockLayoutEngineBase* engine, TLog log, QString name)
        : TQuorDockTabbedLayoutPanel(engine)
        , FLog(std::move(log))
        , FName(std::move(name)) {}
    // The entry is logged before calling the base, so it records the call order and not the
    // completion order.
    void InsertChildPanel(TQuorDockPanelBase* panel) override {
        *FLog << FName + ".Insert";
        TQuorDockTabbedLayoutPanel::InsertChildPanel(panel);
    }
    void RemoveChildPanel(TQuorDockPanelBase* panel) override {
        *FLog << FName + ".Remove";
        TQuorDockTabbedLayoutPanel::RemoveChildPanel(panel);
    }
    void ChildLayoutChanged() override {
        *FLog << FName + ".ChildLayoutChanged";
        TQuorDockTabbedLayoutPanel::ChildLayoutChanged();
    }

private:
    TLog FLog;
    QString FName;
};

// A control panel that logs when its parent layout tells it about a change.
class TRecordingPanel : public TQuorDockControlPanel {
public:
    TRecordingPanel(TQuorDockPanelManagerBase* manager, TLog log)
        : TQuorDockControlPanel(manager, "P")
        , FLog(std::move(log)) {}
    void ParentLayoutChanged() override {
        *FLog << "P.ParentLayoutChanged";
        TQuorDockControlPanel::ParentLayoutChanged();
    }

private:
    TLog FLog;
};

// A move between groups removes the panel from its old parent, inserts it into the new one, tells
// the new parent, then tells the panel, and marks the layout dirty. Setting the same parent again
// does nothing.
TEST_F(ControlPanelTest, SetParentPanelRemovesInsertsAndNotifiesInOrder) {
    const TLog log = std::make_shared<QStringList>();
    auto* first = new TRecordingTabbed(&Manager.Engine(), log, "A");
    auto* second = new TRecordingTabbed(&Manager.Engine(), log, "B");
    auto* panel = new TRecordingPanel(&Manager, log);
    // Places the panel in the first group before the log is cleared, so only the move below is
    // recorded.
    panel->SetParentPanel(first);
    // Remembered, so the collections below keep it.
    panel->GetInfo()->DockingOwner = second;
    log->clear();
    Manager.Engine().DeleteEmptyDockControls(); // clears the dirty flag
    panel->SetParentPanel(second);
    // The old parent only learns of the removal; it is not told ChildLayoutChanged.
    EXPECT_EQ(*log, QStringList({"A.Remove", "B.Insert", "B.ChildLayoutChanged", "P.ParentLayoutChanged"}));
    EXPECT_TRUE(Manager.Engine().IsLayoutDirty());
    EXPECT_EQ(panel->GetParentPanel(), second);
    // The Qt widget parent follows the dock parent.
    EXPECT_EQ(panel->parentWidget(), second);
    EXPECT_EQ(first->GetChildCount(), 0);

    // Hangs the second group under the root so that it has a settled place, then clears the dirty
    // flag again.
    second->SetParentPanel(Manager.Root());
    Manager.Engine().DeleteEmptyDockControls();
    EXPECT_FALSE(Manager.Engine().IsLayoutDirty());
    log->clear();
    // The parent is unchanged, so no hook runs and the layout stays clean.
    panel->SetParentPanel(second);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_FALSE(Manager.Engine().IsLayoutDirty());
}

// SetParentPanel, InsertChildPanel and Assign check their argument types and throw an assertion
// failure on the wrong kind. Clone of a control panel returns null.
TEST_F(ControlPanelTest, OnlyATabbedLayoutMayHoldAControlPanel) {
    auto* panel = new TQuorDockControlPanel(&Manager, "P");
    // The root is a split layout and not a tabbed one, so the call throws and the panel stays
    // closed.
    EXPECT_THROW(panel->SetParentPanel(Manager.Root()), EQuorAssertionFailed);
    EXPECT_TRUE(panel->IsClosed());
    EXPECT_THROW(panel->InsertChildPanel(Manager.Root()), EQuorAssertionFailed);
    EXPECT_EQ(panel->Clone(nullptr), nullptr);
    EXPECT_THROW(panel->Assign(Manager.Root(), nullptr), EQuorAssertionFailed);
}

TEST_F(ControlPanelTest, ReParentingKeepsThePanelsOwnVisibility) {
    Manager.RootLayout()->show();
    auto* shown = Manager.AddPanel("Shown", LeftDockPanelArea);
    auto* hidden = Manager.AddPanel("Hidden", InsideDockPanelArea, shown);
    TQuorDockTabbedLayoutPanel* group = GroupOf(shown);
    ASSERT_EQ(group, GroupOf(hidden));
    // Makes Shown the group's active tab; the other tab is hidden.
    group->SetActivePanel(shown, false, true);
    ASSERT_TRUE(shown->isVisible());
    ASSERT_TRUE(hidden->isHidden());

    // Moving the whole group into a new split re-parents the group's widget: it must stay shown.
    Manager.AddPanel("Below", BottomDockPanelArea, shown);
    EXPECT_FALSE(group->isHidden());
    EXPECT_TRUE(group->isVisible());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(hidden->isHidden());

    // A panel moved to another group keeps its visibility across the move, then shows as the active tab.
    auto* other = Manager.AddPanel("Other", RightDockPanelArea);
    // The move is wrapped in an update so the tree is settled before visibility is checked.
    Manager.BeginUpdate();
    shown->SetParentPanel(GroupOf(other));
    Manager.EndUpdate();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(GroupOf(other)->ActivePanel(), shown);
    ExpectSoundTree();
}

// FindPanels compares class names exactly. A layout with no children is not reported, even when it
// is the panel searched from.
TEST_F(ControlPanelTest, FindPanelsMatchesClassNamesExactlyAndSkipsEmptyLayouts) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* document = new TQuorDockDocumentPanel(&Manager, "Doc");
    Manager.InsertDockPanel(document, InsideDockPanelArea, a);
    // Closing this panel leaves its group empty but kept in the tree, shown as T[] below.
    auto* closed = Manager.AddPanel("Closed", RightDockPanelArea);
    TQuorDockTabbedLayoutPanel* preserved = GroupOf(closed);
    Manager.CloseDockPanel(closed);

    EXPECT_EQ(Manager.Root()->FindPanels("TQuorDockControlPanel"), TQuorDockPanelArray({a}));
    EXPECT_EQ(Manager.Root()->FindPanels("TQuorDockDocumentPanel"), TQuorDockPanelArray({document}));
    // The preserved (empty) group is left out; the other one is found.
    EXPECT_EQ(Manager.Root()->FindPanels("TQuorDockTabbedLayoutPanel"), TQuorDockPanelArray({GroupOf(a)}))
        << Tree().toStdString();
    EXPECT_TRUE(preserved->FindPanels("TQuorDockTabbedLayoutPanel").isEmpty());
    ASSERT_EQ(Tree(), "S|(S-(T[A *Doc]) C T[])");
    // Splits are listed from the top down: the root first, then its first child, the inner split.
    EXPECT_EQ(Manager.Root()->FindPanels("TQuorDockSplitLayoutPanel"),
              TQuorDockPanelArray({Manager.Root(), Manager.Root()->GetChild(0)}));
}

// ContainsPanel answers 1 for the panel itself, the index of the direct child whose subtree holds
// the panel, or -1 when the panel is not below it.
TEST_F(ControlPanelTest, ContainsPanelAnswersTheIndexOfTheChildHoldingIt) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", BottomDockPanelArea, a);
    EXPECT_EQ(a->ContainsPanel(a), 1);
    // A and B are in different groups, so neither contains the other.
    EXPECT_EQ(a->ContainsPanel(b), -1);
    EXPECT_EQ(Manager.Root()->ContainsPanel(Manager.Root()), 1);
    // Root: [split(A, B), central]; B sits two levels below the root.
    ASSERT_EQ(Tree(), "S|(S-(T[*A] T[*B]) C)");
    // B sits inside child 0, the inner split, so the root answers 0. Central is the root's child
    // 1.
    EXPECT_EQ(Manager.Root()->ContainsPanel(b), 0);
    EXPECT_EQ(Manager.Root()->ContainsPanel(Manager.Central()), 1);
    auto* inner = qobject_cast<TQuorDockLayoutPanel*>(Manager.Root()->GetChild(0));
    // Inside the inner split, B's group is child 1 and A's is child 0.
    EXPECT_EQ(inner->ContainsPanel(b), 1);
    EXPECT_EQ(inner->ContainsPanel(a), 0);
}

// Clone builds new layout panels but moves the existing control panels into them, emptying the
// source groups. The map records each old-to-new pair.
TEST_F(ControlPanelTest, CloneMovesControlPanelsAndCopiesLayouts) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", InsideDockPanelArea, a);
    auto* c = Manager.AddPanel("C", BottomDockPanelArea, a);
    auto* source = qobject_cast<TQuorDockSplitLayoutPanel*>(Manager.Root()->GetChild(0));
    ASSERT_TRUE(source);
    ASSERT_EQ(DescribeTree(source), "S-(T[A *B] T[*C])");
    // A distinctive dock size shows that the copy takes over the source's size.
    source->SetDockSize(QSizeF(222, 111));
    TQuorDockTabbedLayoutPanel* groupAB = GroupOf(a);
    groupAB->SetActivePanel(a, false, true);
    // Closing C leaves its group empty; cloning with a map keeps such groups.
    Manager.CloseDockPanel(c); // its group is now empty (preserved)

    TQuorDockPanelMap map;
    TQuorDockPanelBase* copy = source->Clone(&map);
    auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(copy);
    ASSERT_TRUE(split);
    EXPECT_FALSE(split->GetHorizontal());
    EXPECT_EQ(split->GetDockSize(), QSizeF(222, 111));
    EXPECT_EQ(split->GetGeometry(), source->GetGeometry());
    // With a map the empty group is copied too; the panels moved and the copy shows the same tab.
    EXPECT_EQ(DescribeTree(split), "S-(T[*A B] T[])");
    EXPECT_EQ(DescribeTree(source), "S-(T[] T[])");
    EXPECT_EQ(map.value(source), split);
    EXPECT_EQ(map.value(groupAB), split->GetChild(0));
    // Control panels map to themselves because they are moved and not copied.
    EXPECT_EQ(map.value(a), a);
    EXPECT_EQ(map.value(b), b);
    // Five entries: the split, the two groups, and A and B.
    EXPECT_EQ(map.size(), 5);

    // Without a map empty children are skipped.
    TQuorDockPanelBase* again = split->Clone(nullptr);
    EXPECT_EQ(DescribeTree(again), "S-(T[*A B])");
    // The second copy is hung under the root so that the engine owns it and the tree check covers
    // it.
    again->SetParentPanel(Manager.Root());
    // A control panel cannot be cloned, even with a map.
    EXPECT_EQ(a->Clone(&map), nullptr);
    Manager.BeginUpdate();
    Manager.EndUpdate();
    ExpectSoundTree();
}

// One state case: a name, a step that puts the freshly docked panel into the state, and the four
// state flags expected after it.
struct TStateCase {
    const char* Name;
    std::function<void(TTestDockManager&, TQuorDockControlPanel*)> Arrange;
    bool Closed, Docked, Floating, AutoHide;
};
// Cases print by name (their padding bytes are not worth printing).
void PrintTo(const TStateCase& c, std::ostream* os) {
    *os << c.Name;
}

class ControlPanelStateTest : public DockTest, public testing::WithParamInterface<TStateCase> {};

// Each state enables only the commands that can leave it. Visible is always enabled and checked
// while the panel is open; the auto-hide button's checked state follows IsAutoHide.
TEST_P(ControlPanelStateTest, StatesEnableTheirCommands) {
    const TStateCase& c = GetParam();
    auto* panel = Manager.AddPanel("P", LeftDockPanelArea);
    c.Arrange(Manager, panel);
    EXPECT_EQ(panel->IsClosed(), c.Closed);
    EXPECT_EQ(panel->IsDocked(), c.Docked);
    EXPECT_EQ(panel->IsFloat(), c.Floating);
    EXPECT_EQ(panel->IsAutoHide(), c.AutoHide);
    // Float and auto-hide are only possible from the docked state.
    EXPECT_EQ(panel->GetFloatAction()->isEnabled(), c.Docked);
    EXPECT_EQ(panel->GetAutoHideAction()->isEnabled(), c.Docked);
    // Dock applies only when floating or auto-hidden.
    EXPECT_EQ(panel->GetDockAction()->isEnabled(), c.Floating || c.AutoHide);
    EXPECT_EQ(panel->GetHideAction()->isEnabled(), !c.Closed);
    EXPECT_TRUE(panel->GetVisibleAction()->isEnabled());
    EXPECT_EQ(panel->GetVisibleAction()->isChecked(), !c.Closed);
    EXPECT_EQ(panel->GetTitleBar()->GetAutoHideButton()->IsChecked(), c.AutoHide);
    EXPECT_EQ(panel->IsActive(), !c.Closed);
}

// Each case gets its own test name from its Name field.
INSTANTIATE_TEST_SUITE_P(
    States, ControlPanelStateTest,
    testing::Values(
        TStateCase{"Docked", [](TTestDockManager&, TQuorDockControlPanel*) {}, false, true, false, false},
        TStateCase{"Closed", [](TTestDockManager& m, TQuorDockControlPanel* p) { m.CloseDockPanel(p); }, true,
                   false, false, false},
        TStateCase{"AutoHide", [](TTestDockManager& m, TQuorDockControlPanel* p) { m.AutoHideDockPanel(p); },
                   false, false, false, true},
        TStateCase{"Floating",
                   [](TTestDockManager& m, TQuorDockControlPanel* p) {
                       (new TTestFloatingWindow(&m.Engine()))->Float(p);
                   },
                   false, false, true, false}),
    [](const testing::TestParamInfo<TStateCase>& info) { return std::string(info.param.Name); });

// The commands and setters report to the manager as "name:title:flag" calls. The float and dock
// commands pass 1 and 0, and Deactivate reports an active change with 0.
TEST_F(ControlPanelTest, CommandsAskTheManager) {
    auto* panel = Manager.AddPanel("P", LeftDockPanelArea);
    Manager.Calls.clear();
    panel->GetFloatAction()->trigger();
    // Dock is disabled while the panel is docked, and a disabled QAction ignores trigger, so it is
    // enabled by hand.
    panel->GetDockAction()->setEnabled(true);
    panel->GetDockAction()->trigger();
    panel->Deactivate();
    panel->SetFloat(true);
    EXPECT_EQ(Manager.Calls, QStringList({"SetDockPanelFloat:P:1", "SetDockPanelFloat:P:0",
                                          "ActiveDockPanelChanged:P:0", "SetDockPanelFloat:P:1"}));
    Manager.Calls.clear();
    // Hide goes through the manager's CloseDockPanel and leaves the panel closed.
    panel->GetHideAction()->trigger();
    EXPECT_EQ(Manager.Calls, QStringList({"CloseDockPanel:P"}));
    EXPECT_TRUE(panel->IsClosed());
}

// When the auto-hidden panel is closed, its strip group is removed but LastOwner keeps the docked
// group. Showing the panel again brings it back into that group.
TEST_F(ControlPanelTest, VisibleCommandClosesAnAutoHiddenPanelAndShowsItAgainInItsLastGroup) {
    auto* panel = Manager.AddPanel("P", LeftDockPanelArea);
    TQuorDockTabbedLayoutPanel* docked = GroupOf(panel);
    panel->GetAutoHideAction()->trigger();
    ASSERT_TRUE(panel->IsAutoHide());
    // After auto-hide the panel belongs to a different group, the one for the strip.
    TQuorDockTabbedLayoutPanel* hiddenGroup = GroupOf(panel);
    panel->GetVisibleAction()->trigger();
    EXPECT_TRUE(panel->IsClosed());
    EXPECT_FALSE(panel->GetVisibleAction()->isChecked());
    // The strip's group is collected; the remembered docked group is kept.
    EXPECT_FALSE(Manager.Engine().GetLayoutPanelList().contains(hiddenGroup));
    ASSERT_EQ(panel->GetInfo()->LastOwner, docked);
    panel->GetVisibleAction()->trigger();
    EXPECT_EQ(GroupOf(panel), docked);
    EXPECT_TRUE(panel->IsDocked());
    EXPECT_TRUE(panel->GetVisibleAction()->isChecked());
    ExpectSoundTree();
}

// The owner fields read null once their layout is deleted. Showing, floating and auto-hiding then
// work without touching the deleted layout.
TEST_F(ControlPanelTest, OwnersOfADestroyedLayoutReadAsNil) {
    auto* panel = Manager.AddPanel("P", LeftDockPanelArea);
    // QPointer lets the test see whether the group still exists after closing and after the
    // delete.
    QPointer<TQuorDockTabbedLayoutPanel> group = GroupOf(panel);
    Manager.CloseDockPanel(panel);
    // Closing keeps the now-empty group, and the panel still names it as both docking owner and
    // last owner.
    ASSERT_TRUE(group);
    ASSERT_EQ(panel->GetInfo()->DockingOwner, group);
    ASSERT_EQ(panel->GetInfo()->LastOwner, group);

    // The layout goes the way the engine destroys layouts: detached, then deleted.
    Manager.Engine().DetachDockPanel(group);
    delete group;
    EXPECT_EQ(panel->GetInfo()->DockingOwner, nullptr);
    EXPECT_EQ(panel->GetInfo()->LastOwner, nullptr);
    EXPECT_EQ(panel->GetInfo()->FloatingOwner, nullptr);

    // Show, float and dock with the owner gone: nothing names the dead layout.
    Manager.Calls.clear();
    // With no owner to return to, the panel stays closed through all three calls. The manager
    // double's log holds a "float:P" entry.
    panel->ShowPanel();
    panel->SetFloat(false);
    panel->SetAutoHide(true);
    EXPECT_TRUE(panel->IsClosed());
    EXPECT_TRUE(Manager.Calls.contains("float:P"));
    ExpectSoundTree();
}

// ReleaseData(false) removes every layout and window but keeps the control panels. All three end
// up closed with no owner of any kind.
TEST_F(ControlPanelTest, ReleasingTheArrangementLeavesNoOwnerBehind) {
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", BottomDockPanelArea);
    auto* floating = Manager.AddPanel("F", RightDockPanelArea);
    (new TTestFloatingWindow(&Manager.Engine()))->Float(floating);
    // One panel is closed, one auto-hidden and one floating, so each kind of owner is cleared on
    // release.
    Manager.CloseDockPanel(b);
    Manager.AutoHideDockPanel(a);
    Manager.BeginUpdate();
    Manager.EndUpdate();
    ASSERT_TRUE(floating->IsFloat());
    // B has a last owner before the release, so the null checks after it show that release cleared
    // it.
    ASSERT_TRUE(b->GetInfo()->LastOwner);

    Manager.Engine().ReleaseData(false);
    for (TQuorDockControlPanel* panel : {a, b, floating}) {
        EXPECT_TRUE(panel->IsClosed()) << panel->GetTitle().toStdString();
        EXPECT_EQ(panel->GetInfo()->DockingOwner, nullptr);
        EXPECT_EQ(panel->GetInfo()->FloatingOwner, nullptr);
        EXPECT_EQ(panel->GetInfo()->LastOwner, nullptr);
    }
    EXPECT_TRUE(Manager.Engine().GetLayoutPanelList().isEmpty());
    EXPECT_TRUE(Manager.Engine().GetWindowList().isEmpty());
    // The three control panels are still registered after the release.
    EXPECT_EQ(Manager.Engine().GetControlPanelList().size(), 3);
    EXPECT_EQ(Manager.Engine().GetAutoHideWindow(TQuorDockArea::Left), nullptr);
    // With LastOwner cleared, ShowPanel has no group to return to and B stays closed.
    b->ShowPanel();
    EXPECT_TRUE(b->IsClosed());
}

// With no content, the panel paints its own background, frame and grey text below the title bar.
// Once content is set, that painting stops.
TEST_F(ControlPanelTest, PanelWithoutContentPaintsTheLogoAndSentence) {
    auto* panel = Manager.AddPanel("Empty", LeftDockPanelArea);
    Manager.RootLayout()->show();
    const QImage image = panel->grab().toImage();
    // The grab is saved under a name that includes the run scale, one image per scale.
    SavePicture(image, QString("docking-empty-panel-scale%1.png").arg(RunScale()));
    const qreal dpr = image.devicePixelRatio();
    // The content rectangle is in logical units; multiplying by the device pixel ratio gives the
    // first image row below the title bar.
    const int titleBottom = int(Round(panel->GetLayout()->GetContentRect().top() * dpr));
    // The content rectangle is filled and framed; the text is grey.
    EXPECT_EQ(PixelAt(image, 5, titleBottom + 5), PanelDefaultColor);
    EXPECT_EQ(PixelAt(image, 0, image.height() - 1), 0xFFA9A9A9u);
    EXPECT_EQ(PixelAt(image, image.width() - 1, titleBottom + 5), 0xFFA9A9A9u);
    bool grey = false;
    // The text is only required to appear somewhere below the title bar, so the search stops at
    // the first grey pixel.
    for (int x = 0; x < image.width() && !grey; ++x)
        for (int y = titleBottom; y < image.height() && !grey; ++y)
            grey = PixelAt(image, x, y) == 0xFF808080u;
    EXPECT_TRUE(grey);

    // With content nothing of that is painted.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
    content->setPalette(palette);
    panel->SetContent(content);
    // Setting content makes the panel valid.
    EXPECT_TRUE(panel->IsValid());
    const QImage filled = panel->grab().toImage();
    EXPECT_EQ(PixelAt(filled, 5, titleBottom + 5), 0xFF204060u);
    // The bottom-left corner that showed the frame now shows the content's colour.
    EXPECT_EQ(PixelAt(filled, 0, filled.height() - 1), 0xFF204060u);
}

} // namespace
