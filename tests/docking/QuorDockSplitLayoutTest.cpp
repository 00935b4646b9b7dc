// The split layout: how its length is shared (the exact numbers, the central panel's stretch, minimum and
// maximum clamping), where children and splitters go, size limits, insertion order, replacing children,
// dragging splitters and the preview rectangles. Every number is in logical units, so the same expectations
// hold in the run at scale 2.
#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingDocumentPanel.h"
#include "Docking/QuorDockingPanelSplitter.h"

#include <QApplication>
#include <QMouseEvent>

using namespace Quor;
using namespace QuorTest;

namespace {

// A control panel with size limits of its own.
class TSizedPanel : public TQuorDockControlPanel {
public:
    // Keeps the limits it is given and hands them out in GetMinMaxData, so each case can give a
    // child its own minimum and maximum along the split's axis.
    TSizedPanel(TQuorDockPanelManagerBase* manager, const QString& title, QSizeF min, QSizeF max)
        : TQuorDockControlPanel(manager, title)
        , FMin(min)
        , FMax(max) {}
    // Reports only the stored pair and never calls the base version, so limits set on the widget
    // with setMinimumSize play no part for this class.
    void GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const override {
        minMaxSize.MinSize = FMin;
        minMaxSize.MaxSize = FMax;
    }

private:
    QSizeF FMin, FMax;
};

// NoLimit is the maximum for an unbounded child, and Across is the length every child gets across
// the axis.
constexpr qreal NoLimit = 10000;
constexpr qreal Across = 300;

// One child of a case: Dock is its dock size along the axis and Min and Max its limits there. With
// Central set, the manager's central panel is used instead, and Min and Max are ignored.
struct TChildSetup {
    qreal Dock;
    qreal Min = 0;
    qreal Max = NoLimit;
    bool Central = false;
};

// Extent is the split's length along its axis. CentralVisible goes to the manager before layout.
// Expected has one entry per child, in order.
struct TSplitCase {
    const char* Name;
    bool Horizontal;
    qreal Extent;
    std::vector<TChildSetup> Panels;
    bool CentralVisible;
    std::vector<qreal> Expected; // lengths along the axis; 0 for an empty child
};
// Cases print by name (their padding bytes are not worth printing).
void PrintTo(const TSplitCase& c, std::ostream* os) {
    *os << c.Name;
}

class SplitLengthTest : public DockTest, public testing::WithParamInterface<TSplitCase> {};

// Builds the split, lays it out with one SetGeometry call and walks the children. Each non-empty
// child must start where the previous one ended plus one splitter. For TwoEqual, 405 − 5 leaves
// 400, shared 150:150, so the children get 200 and 200 and the second starts at 205.
TEST_P(SplitLengthTest, SharesTheLengthByDockSizesAndLimits) {
    const TSplitCase& c = GetParam();
    Manager.CentralPanelVisible = c.CentralVisible;
    auto* split = new TQuorDockSplitLayoutPanel(&Manager.Engine());
    split->SetHorizontal(c.Horizontal);
    TQuorDockPanelArray children;
    for (size_t i = 0; i < c.Panels.size(); ++i) {
        const TChildSetup& setup = c.Panels[i];
        // A child starts as the central panel, and only non-central entries get a tabbed layout of
        // their own.
        TQuorDockPanelBase* child = Manager.Central();
        QSizeF size(Across, Across);
        // Only the axis component of the dock size comes from the case; across the axis the child
        // keeps Across.
        SetAxisLength(size, c.Horizontal, setup.Dock);
        if (!setup.Central) {
            QSizeF min(0, 0), max(NoLimit, NoLimit);
            SetAxisLength(min, c.Horizontal, setup.Min);
            SetAxisLength(max, c.Horizontal, setup.Max);
            // The sized panel is wrapped in a tabbed layout, and its limits still reach the split
            // through it, as the MinimumKept case shows.
            auto* tabbed = new TQuorDockTabbedLayoutPanel(&Manager.Engine());
            tabbed->Init(new TSizedPanel(&Manager, QString::number(i), min, max));
            child = tabbed;
        }
        child->SetDockSize(size);
        // With no insert parameter set, parenting appends, so children keep the order of the case.
        child->SetParentPanel(split);
        children.append(child);
    }
    split->SetGeometry(c.Horizontal ? QRectF(0, 0, c.Extent, Across) : QRectF(0, 0, Across, c.Extent));

    qreal position = 0;
    for (size_t i = 0; i < c.Expected.size(); ++i) {
        const QRectF r = children[int(i)]->GetGeometry();
        // An empty child adds neither length nor a splitter, so position is not advanced past it.
        if (c.Expected[i] == 0) {
            EXPECT_TRUE(r.isEmpty()) << i;
            continue;
        }
        EXPECT_DOUBLE_EQ(c.Horizontal ? r.left() : r.top(), position) << i;
        EXPECT_DOUBLE_EQ(AxisLength(r.size(), c.Horizontal), c.Expected[i]) << i;
        EXPECT_DOUBLE_EQ(AxisLength(r.size(), !c.Horizontal), Across) << i;
        position += c.Expected[i] + PM_SplitterWidth;
    }
    // Release the central panel before the split goes, so the engine finds it where it left it.
    if (Manager.Central()->GetParentPanel() == split) {
        Manager.Central()->SetParentPanel(nullptr);
        Manager.Central()->SetParentPanel(Manager.Root());
    }
}

// Worked cases. ProportionalShrinking: 205 − 5 = 200, shared 100:300, gives 50 and 150.
// CentralTakesTheRest: 800 − 10 = 790; the sides keep 150 and the central panel gets 490 whatever
// its dock size of 999. CentralKeepsItsMinimum: 290 − 60 leaves 230, so each side gets 115.
// MinimumsDoNotFit: the first child keeps its 300 and the second gets the remaining 100.
// DockSizeClampedFirst: the dock size 50 is raised to the minimum 100, so it weighs 1:1 and gives
// 200 and 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLengthTest,
    testing::Values(
        TSplitCase{"TwoEqual", true, 405, {{150}, {150}}, true, {200, 200}},
        TSplitCase{"TwoEqualVertical", false, 405, {{150}, {150}}, true, {200, 200}},
        TSplitCase{"Proportional", true, 405, {{100}, {300}}, true, {100, 300}},
        TSplitCase{"ProportionalShrinking", true, 205, {{100}, {300}}, true, {50, 150}},
        TSplitCase{
            "CentralTakesTheRest", true, 800, {{150}, {999, 0, NoLimit, true}, {150}}, true, {150, 490, 150}},
        TSplitCase{
            "CentralTakesTheRestVertical", false, 600, {{0, 0, NoLimit, true}, {100}}, true, {495, 100}},
        TSplitCase{"HiddenCentralTakesNoRoom",
                   true,
                   405,
                   {{150}, {999, 0, NoLimit, true}, {150}},
                   false,
                   {200, 0, 200}},
        TSplitCase{
            "CentralKeepsItsMinimum", true, 300, {{200}, {0, 0, NoLimit, true}, {200}}, true, {115, 60, 115}},
        TSplitCase{"MinimumKept", true, 405, {{150, 300}, {150}}, true, {300, 100}},
        TSplitCase{"MinimumsDoNotFit", true, 405, {{150, 300}, {150, 300}}, true, {300, 100}},
        TSplitCase{"MaximumKept", true, 405, {{150}, {150, 0, 100}}, true, {300, 100}},
        TSplitCase{"DockSizeClampedFirst", true, 405, {{50, 100}, {100}}, true, {200, 200}}),
    [](const testing::TestParamInfo<TSplitCase>& info) { return std::string(info.param.Name); });

using SplitLayoutTest = DockTest;

// The real root with the central panel hidden: 405 = 200 + 5 + 200, with the splitter at x 200.
TEST_F(SplitLayoutTest, TwoPanelsOf150In405UnitsGet200AndASplitterAtTheRunScale) {
    Manager.CentralPanelVisible = false;
    Manager.RootLayout()->resize(405, 300);
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", RightDockPanelArea);
    Manager.RootLayout()->show();
    EXPECT_EQ(GroupOf(a)->GetGeometry(), QRectF(0, 0, 200, 300));
    EXPECT_EQ(GroupOf(b)->GetGeometry(), QRectF(205, 0, 200, 300));
    ASSERT_EQ(Manager.Root()->GetSplitters().size(), 1u);
    EXPECT_EQ(Manager.Root()->GetSplitters()[0]->GetBounds(), QRectF(200, 0, 5, 300));
    // The widgets are placed on the same logical numbers and drawn in device pixels.
    EXPECT_EQ(GroupOf(b)->geometry(), QRect(205, 0, 200, 300));
    // The widget's pixel ratio follows the run scale, so a grab is the logical size times the
    // scale.
    EXPECT_DOUBLE_EQ(GroupOf(b)->devicePixelRatioF(), RunScale());
    EXPECT_EQ(GroupOf(b)->grab().size(), QSize(int(200 * RunScale()), int(300 * RunScale())));
    ExpectSoundTree();
}

// Closing B leaves its tabbed layout in the column as an empty child. The column then has no
// splitter, and A fills the whole column.
TEST_F(SplitLayoutTest, AnEmptyChildTakesNoRoomAndHasNoSplitter) {
    Manager.RootLayout()->resize(405, 300);
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* b = Manager.AddPanel("B", BottomDockPanelArea, a);
    TQuorDockTabbedLayoutPanel* groupB = GroupOf(b);
    Manager.CloseDockPanel(b);
    auto* column = qobject_cast<TQuorDockSplitLayoutPanel*>(GroupOf(a)->GetParentPanel());
    ASSERT_EQ(DescribeTree(column), "S-(T[*A] T[])");
    EXPECT_TRUE(column->GetSplitters().empty());
    EXPECT_EQ(GroupOf(a)->GetGeometry(), QRectF(QPointF(0, 0), column->GetGeometry().size()));
    EXPECT_TRUE(groupB->GetGeometry().isEmpty());
    ExpectSoundTree();
}

// Along the axis the minimums and maximums add, plus one splitter for each pair of non-empty
// children. Across the axis the largest minimum and the smallest maximum win. Horizontal: minimum
// 10 + 30 + 5 by max(20, 5) = 20, maximum 100 + 50 + 5 by min(200, 300) = 200. Vertical: minimum
// height 20 + 5 + 5 = 30 by width max(10, 30) = 30.
TEST_F(SplitLayoutTest, SizeLimitsAddAlongTheAxisAndMeetAcrossIt) {
    auto* split = new TQuorDockSplitLayoutPanel(&Manager.Engine());
    for (const auto& [min, max] :
         {std::pair{QSizeF(10, 20), QSizeF(100, 200)}, {QSizeF(30, 5), QSizeF(50, 300)}}) {
        auto* tabbed = new TQuorDockTabbedLayoutPanel(&Manager.Engine());
        tabbed->Init(new TSizedPanel(&Manager, "P", min, max));
        tabbed->SetParentPanel(split);
    }
    auto* closed = new TQuorDockTabbedLayoutPanel(&Manager.Engine());
    // Only one splitter width is added above, so the empty child brings no splitter either.
    closed->SetParentPanel(split); // empty: not counted
    TQuorDockMinMaxSize limits;
    split->GetMinMaxData(limits);
    EXPECT_EQ(limits.MinSize, QSizeF(10 + 30 + 5, 20));
    EXPECT_EQ(limits.MaxSize, QSizeF(100 + 50 + 5, 200));
    split->SetHorizontal(false);
    split->GetMinMaxData(limits);
    EXPECT_EQ(limits.MinSize, QSizeF(30, 25 + 5));
    EXPECT_EQ(limits.MaxSize, QSizeF(50, 500 + 5));
    // Without children the base limits; the central panel brings the manager's minimum client size.
    TQuorDockMinMaxSize base;
    (new TQuorDockSplitLayoutPanel(&Manager.Engine()))->GetMinMaxData(base);
    EXPECT_EQ(base.MaxSize, QSizeF(100000, 100000));
    // The root holds the central panel, so its minimum is 60 by 60 instead of the base zero.
    Manager.Root()->GetMinMaxData(base);
    EXPECT_EQ(base.MinSize, QSizeF(60, 60));
}

// SetExtraInsertParam places the next insertion before or after the given child, and the next
// SetParentPanel uses it up. Trace: A; B before A gives B A; C after B gives B C A; D appends; E
// goes to the start and F to the end, because their reference is not a child.
TEST_F(SplitLayoutTest, InsertionFollowsTheExtraParameterOnce) {
    auto* split = new TQuorDockSplitLayoutPanel(&Manager.Engine());
    auto make = [&](const QString& title) {
        auto* tabbed = new TQuorDockTabbedLayoutPanel(&Manager.Engine());
        tabbed->Init(new TQuorDockControlPanel(&Manager, title));
        return tabbed;
    };
    auto* a = make("A");
    a->SetParentPanel(split); // appends
    auto* b = make("B");
    split->SetExtraInsertParam(a, false);
    b->SetParentPanel(split); // before A
    auto* c = make("C");
    split->SetExtraInsertParam(b, true);
    c->SetParentPanel(split); // after B
    auto* d = make("D");
    d->SetParentPanel(split); // the parameter was consumed: appends
    auto* e = make("E");
    split->SetExtraInsertParam(Manager.Root(), false);
    e->SetParentPanel(split); // not a child, before: at the start
    auto* f = make("F");
    split->SetExtraInsertParam(Manager.Root(), true);
    f->SetParentPanel(split); // not a child, after: at the end
    EXPECT_EQ(DescribeTree(split), "S|(T[*E] T[*B] T[*C] T[*A] T[*D] T[*F])");
    // E sits at index 0, before position 1, while A sits at index 3, which does not count as
    // before position 3.
    EXPECT_TRUE(split->IsPanelBeforePosition(e, 1));
    EXPECT_FALSE(split->IsPanelBeforePosition(a, 3));
    // Removing a panel that is not a child fails the assertion and throws.
    EXPECT_THROW(split->RemoveChildPanel(Manager.Root()), EQuorAssertionFailed);

    // A new split takes the place of a child and holds it.
    auto* replacement = new TQuorDockSplitLayoutPanel(&Manager.Engine());
    // ReplacePanel puts the new split at C's index, and Init then moves C into it. The new split
    // comes out as S-, shown as S-(T[*C]) in the tree.
    split->ReplacePanel(c, replacement);
    replacement->Init(c, false);
    EXPECT_EQ(DescribeTree(split), "S|(T[*E] T[*B] S-(T[*C]) T[*A] T[*D] T[*F])");
    // Moving a child up is only for a split that is its parent's only child.
    EXPECT_THROW(replacement->ReplaceChildToParent(), EQuorAssertionFailed);
}

// Two groups of 200 with one splitter at x 200 to 205, with the central panel hidden, as in the
// layout test above.
class SplitterDragTest : public DockTest {
protected:
    void SetUp() override {
        Manager.CentralPanelVisible = false;
        Manager.RootLayout()->resize(405, 300);
        A = Manager.AddPanel("A", LeftDockPanelArea);
        B = Manager.AddPanel("B", RightDockPanelArea);
        ASSERT_EQ(Manager.Root()->GetSplitters().size(), 1u);
        Splitter = Manager.Root()->GetSplitters()[0].get();
    }
    qreal Width(TQuorDockControlPanel* panel) const { return GroupOf(panel)->GetGeometry().width(); }
    // Dragging must keep this sum at 400 and only move width from one group to the other.
    qreal DockSum() const { return GroupOf(A)->GetDockSize().width() + GroupOf(B)->GetDockSize().width(); }

    TQuorDockControlPanel* A = nullptr;
    TQuorDockControlPanel* B = nullptr;
    TQuorDockPanelSplitter* Splitter = nullptr;
};

// A press at x 202, 2 units into the splitter, followed by a move to 232, shifts it by 30: A gets
// 230, B gets 400 − 230 = 170, and the splitter moves to 230. A move to 102 shifts it −100 from
// the start, so A gets 100.
TEST_F(SplitterDragTest, DragMovesRoomAndKeepsTheSumOfDockSizes) {
    // The splitter between side-by-side groups is not horizontal; the one between stacked groups
    // further down is.
    EXPECT_FALSE(Splitter->IsHorizontal());
    Splitter->MouseDown(QPointF(202, 100));
    EXPECT_TRUE(Splitter->IsPressed());
    // The press copies the present widths into the dock sizes: 200 + 200.
    EXPECT_DOUBLE_EQ(DockSum(), 400); // the press takes the present sizes
    Splitter->MouseMove(QPointF(232, 100));
    EXPECT_DOUBLE_EQ(Width(A), 230);
    EXPECT_DOUBLE_EQ(Width(B), 170);
    EXPECT_EQ(Splitter->GetBounds(), QRectF(230, 0, 5, 300));
    EXPECT_DOUBLE_EQ(DockSum(), 400);
    // Back the other way, past where it started.
    Splitter->MouseMove(QPointF(102, 100));
    EXPECT_DOUBLE_EQ(Width(A), 100);
    EXPECT_DOUBLE_EQ(DockSum(), 400);
    Splitter->MouseUp();
    EXPECT_FALSE(Splitter->IsPressed());
    // After MouseUp the splitter is no longer pressed, and a move changes nothing.
    Splitter->MouseMove(QPointF(300, 100));
    EXPECT_DOUBLE_EQ(Width(A), 100);
    ExpectSoundTree();
}

// The minimums bound the splitter's left edge to between A's 50 and 405 − 5 − 150 = 250. The
// allowed rect is that band, and the united rect spans both groups and the splitter. Moves to 400
// and to −50 clamp A at 250 and at 50.
TEST_F(SplitterDragTest, DragIsClampedToTheAllowedBandAndIgnoresCrossMovement) {
    B->setMinimumSize(150, 0);
    A->setMinimumSize(50, 0);
    Splitter->MouseDown(QPointF(202, 100));
    const int recalcs = Manager.RecalcCount();
    // A move only across the axis leaves RecalcCount unchanged, so no layout pass runs.
    Splitter->MouseMove(QPointF(202, 160)); // across the axis only: nothing to do
    EXPECT_EQ(Manager.RecalcCount(), recalcs);
    Splitter->MouseMove(QPointF(400, 100));
    EXPECT_EQ(Splitter->GetAllowedRect(), QRectF(50, 0, 250 - 50, 300));
    EXPECT_EQ(Splitter->GetUnitedRect(), QRectF(0, 0, 405, 300));
    EXPECT_DOUBLE_EQ(Width(A), 250);
    EXPECT_DOUBLE_EQ(Width(B), 150);
    Splitter->MouseMove(QPointF(-50, 100));
    EXPECT_DOUBLE_EQ(Width(A), 50);
    EXPECT_DOUBLE_EQ(DockSum(), 400);
}

// Real Qt events go the same way as direct calls: a press at local x 2 and a move 40 units left
// give A 200 − 40 = 160 and B 240, and the release ends the press.
TEST_F(SplitterDragTest, MouseEventsDriveTheSplitter) {
    Manager.RootLayout()->show();
    const QPointF start = Splitter->mapToGlobal(QPointF(2, 100));
    const QPointF end = start + QPointF(-40, 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 100), start, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Splitter, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(-38, 100), end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Splitter, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-38, 100), end, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Splitter, &release);
    EXPECT_DOUBLE_EQ(Width(A), 160);
    EXPECT_DOUBLE_EQ(Width(B), 240);
    EXPECT_FALSE(Splitter->IsPressed());
}

// The middle split holds only the hidden central panel, so the root has one splitter, a horizontal
// bar with the vertical-split cursor. A move from (100, 202) to (180, 262) uses only the 60 down:
// Top gets 260 and Bottom 400 − 260 = 140.
TEST_F(SplitLayoutTest, AHorizontalSplitterMovesOnlyUpAndDown) {
    Manager.CentralPanelVisible = false;
    Manager.RootLayout()->resize(300, 405);
    auto* top = Manager.AddPanel("Top", TopDockPanelArea);
    auto* bottom = Manager.AddPanel("Bottom", BottomDockPanelArea);
    ASSERT_EQ(Tree(), "S-(T[*Top] S|(C) T[*Bottom])");
    // The middle split holds only the hidden central panel, so it is empty and takes no room.
    ASSERT_EQ(Manager.Root()->GetSplitters().size(), 1u);
    TQuorDockPanelSplitter* splitter = Manager.Root()->GetSplitters()[0].get();
    EXPECT_TRUE(splitter->IsHorizontal());
    EXPECT_EQ(splitter->cursor().shape(), ToQtCursorShape(crVSplit));
    splitter->MouseDown(QPointF(100, 202));
    splitter->MouseMove(QPointF(180, 262));
    EXPECT_DOUBLE_EQ(GroupOf(top)->GetGeometry().height(), 260);
    EXPECT_DOUBLE_EQ(GroupOf(bottom)->GetGeometry().height(), 140);
    EXPECT_EQ(splitter->GetBounds(), QRectF(0, 260, 300, 5));
}

// Preview rectangles come back in screen pixels. Docking right of the root gives 200 + 5 + 200, so
// the new group starts at 205. Docking below A's group splits 300 − 5 into 147.5 and 147.5, so the
// lower part starts at 147.5 + 5 = 152.5.
TEST_F(SplitLayoutTest, PreviewRectanglesAreInScreenPixels) {
    Manager.CentralPanelVisible = false;
    Manager.RootLayout()->resize(405, 300);
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    Manager.RootLayout()->show();
    auto* dragged = new TQuorDockTabbedLayoutPanel(&Manager.Engine());
    dragged->Init(new TQuorDockControlPanel(&Manager, "N"));

    TRect screen;
    ASSERT_TRUE(Manager.Root()->CalculatePanelsRectSelf(dragged, RightDockPanelArea, screen, GroupOf(a)));
    EXPECT_EQ(screen, MapToScreenRect(Manager.Root(), QRectF(205, 0, 200, 300)));
    ASSERT_TRUE(Manager.Root()->CalculatePanelsRectSelf(dragged, LeftDockPanelArea, screen, GroupOf(a)));
    EXPECT_EQ(screen, MapToScreenRect(Manager.Root(), QRectF(0, 0, 200, 300)));
    ASSERT_TRUE(Manager.Root()->CalculatePanelsRectChild(GroupOf(a), dragged, screen, BottomDockPanelArea));
    EXPECT_EQ(screen, MapToScreenRect(GroupOf(a), QRectF(0, 152.5, 405, 147.5)));
    // Screen pixels: the logical rectangle times the scale.
    EXPECT_EQ(screen.Width(), int(Round(405 * RunScale())));
    TQuorDockPanelBase* dummy = nullptr;
    QRectF rect;
    // With nullptr where the dragged panel goes, the calculation reports false.
    EXPECT_FALSE(TQuorDockSplitLayoutPanel::CalculatePanelsRect(&Manager, nullptr, true, {GroupOf(a)}, rect,
                                                                dummy, QRectF(0, 0, 10, 10)));
    Manager.BeginUpdate();
    dragged->SetParentPanel(Manager.Root());
    Manager.EndUpdate();
}

// Root is S- of the holder and Beside. With the central panel hidden and a zero dock size, the
// holder still stretches: 300 − 5 − 100 = 195.
TEST_F(SplitLayoutTest, AZeroDockSizeMakesTheCentralHolderStretchWhileTheCentralPanelIsHidden) {
    Manager.RootLayout()->resize(405, 300);
    auto* a = Manager.AddPanel("A", LeftDockPanelArea);
    auto* beside = Manager.AddPanel("Beside", BottomDockPanelArea);
    Q_UNUSED(beside);
    // Root: S-(S|(T[A] C) T[Beside]); the upper split holds the central panel.
    auto* holder = qobject_cast<TQuorDockSplitLayoutPanel*>(Manager.Central()->GetParentPanel());
    ASSERT_EQ(DescribeTree(holder), "S|(T[*A] C)");
    Manager.CentralPanelVisible = false;
    holder->SetDockSize(QSizeF(0, 0));
    GroupOf(beside)->SetDockSize(QSizeF(150, 100));
    Manager.Engine().SetLayoutDirty();
    Manager.RecalcLayout();
    EXPECT_DOUBLE_EQ(holder->GetGeometry().height(), 300 - 5 - 100);
    // With a dock size of its own and the central panel hidden, it is weighed like any other child.
    holder->SetDockSize(QSizeF(0, 100));
    Manager.RecalcLayout();
    // With dock size 100 against Beside's 100, the 295 left after the splitter is shared 1:1,
    // giving 147.5.
    EXPECT_DOUBLE_EQ(holder->GetGeometry().height(), 147.5);
    Q_UNUSED(a);
}

} // namespace
