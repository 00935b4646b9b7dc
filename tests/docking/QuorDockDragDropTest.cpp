// Drag and drop without the move loop: the edge test (sides, ties, the outer band, content that cannot float
// weighed by the panel's ratio), finding the target under a point (title bars, edges, splitter gaps, other
// floating windows, the dragged window and hidden windows) and the drop that follows.
#include "QuorDockManagerFixtures.h"

#include "Docking/QuorDockingDragDropObject.h"
#include "Docking/QuorDockingTitleBar.h"

#include <QCoreApplication>

using namespace Quor;
using namespace QuorTest;

namespace {

class DragDropTest : public ManagerTest {
protected:
    DragDropTest() {
        A = Manager->AddDockPanel("A", LeftDockPanelArea);
        C = Manager->AddDockPanel("C", RightDockPanelArea);
        Dragged = Manager->AddDockWindow(C, TRect(Px(500), Px(400), Px(700), Px(550)));
        QCoreApplication::processEvents();
    }
    ~DragDropTest() override { Drag().StopDrag(); }

    TQuorDockDragDropObject& Drag() const { return *Manager->GetDragDropObject(); }
    static int Px(int units) { return int(units * RunScale()); }
    void Begin() {
        Drag().StartDrag();
        Drag().InitDrag(Dragged->GetLayoutPanel(), TPoint(0, 0), Dragged->GetScreenGeometry());
    }
    // A screen point `units` (logical) from the top-left of `widget`.
    static TPoint At(const QWidget* widget, QPointF units) {
        const TRect r = MapToScreenRect(widget);
        return TPoint(r.Left + Px(1) * units.x(), r.Top + Px(1) * units.y());
    }

    TQuorDockControlPanel* A = nullptr;
    TQuorDockControlPanel* C = nullptr;
    TQuorDockWindow* Dragged = nullptr;
};

struct TEdgeCase {
    const char* Name;
    TRect Rect;   // logical units, converted to pixels at the run's scale
    QPoint Point; // logical units
    bool Inner;
    bool Floatable;
    int Expected; // a TQuorDockPanelArea, or -1 for none
};

class CheckDockTest : public DragDropTest, public testing::WithParamInterface<TEdgeCase> {};

TEST_P(CheckDockTest, ChoosesTheNearestAllowedSide) {
    const TEdgeCase& c = GetParam();
    if (!c.Floatable)
        C->SetFeatures(TQuorDockPanelFeatures{DockPanelDockable, DockPanelClosable});
    Begin();
    const TRect rect(Px(c.Rect.Left), Px(c.Rect.Top), Px(c.Rect.Right), Px(c.Rect.Bottom));
    const TPoint point(Px(c.Point.x()), Px(c.Point.y()));
    const bool found = Drag().CheckDock(rect, point, c.Inner, Central());
    EXPECT_EQ(found, c.Expected != -1);
    if (found) {
        EXPECT_EQ(int(Drag().GetTargetArea()), c.Expected);
    }
}

const TRect Box(100, 100, 300, 200);
const TRect Wide(100, 100, 500, 200);
INSTANTIATE_TEST_SUITE_P(
    Sides, CheckDockTest,
    testing::Values(TEdgeCase{"InnerLeft", Box, {105, 150}, true, true, LeftDockPanelArea},
                    TEdgeCase{"InnerRight", Box, {295, 150}, true, true, RightDockPanelArea},
                    TEdgeCase{"InnerTop", Box, {200, 103}, true, true, TopDockPanelArea},
                    TEdgeCase{"InnerBottom", Box, {200, 197}, true, true, BottomDockPanelArea},
                    TEdgeCase{"InnerMiddleFindsNothing", Box, {200, 150}, true, true, -1},
                    TEdgeCase{"InnerOutsideFindsNothing", Box, {90, 150}, true, true, -1},
                    TEdgeCase{"TieKeepsTopBeforeLeft", Box, {102, 102}, true, true, TopDockPanelArea},
                    TEdgeCase{"TieKeepsBottomBeforeRight", Box, {298, 198}, true, true, BottomDockPanelArea},
                    TEdgeCase{"OuterLeftBand", Box, {95, 150}, false, true, LeftDockPanelArea},
                    TEdgeCase{"OuterRightBand", Box, {305, 150}, false, true, RightDockPanelArea},
                    TEdgeCase{"OuterTopBand", Box, {200, 90}, false, true, TopDockPanelArea},
                    TEdgeCase{"OuterBottomBand", Box, {200, 210}, false, true, BottomDockPanelArea},
                    TEdgeCase{"OuterInsideFindsNothing", Box, {200, 150}, false, true, -1},
                    TEdgeCase{"OuterNearTheEdgeInsideFindsNothing", Box, {103, 150}, false, true, -1},
                    TEdgeCase{"OuterFarAwayFindsNothing", Box, {200, 30}, false, true, -1},
                    TEdgeCase{"EmptyRectFindsNothing", TRect(100, 100, 100, 200), {100, 150}, true, true, -1},
                    // Cannot float: the nearest side wins anywhere, left and right weighed by height / width.
                    TEdgeCase{"FixedFarFromEveryEdge", Wide, {180, 150}, true, false, LeftDockPanelArea},
                    TEdgeCase{"FixedTopBeatsWeighedLeft", Wide, {150, 110}, true, false, TopDockPanelArea},
                    TEdgeCase{"FixedTieKeepsTop", Wide, {300, 150}, true, false, TopDockPanelArea},
                    TEdgeCase{"FixedRight", Wide, {420, 150}, true, false, RightDockPanelArea}),
    [](const testing::TestParamInfo<TEdgeCase>& info) { return std::string(info.param.Name); });

TEST_F(DragDropTest, AnAreaNoDraggedPanelAllowsIsNeverChosen) {
    C->SetAllowedAreas(TQuorDockPanelAreas{RightDockPanelArea, TopDockPanelArea});
    Begin();
    const TRect box(Px(100), Px(100), Px(300), Px(200));
    EXPECT_FALSE(Drag().CheckDock(box, TPoint(Px(105), Px(150)), true, Central()));
    EXPECT_TRUE(Drag().CheckDock(box, TPoint(Px(295), Px(150)), true, Central()));
}

// Where the point is, what FindLayout finds there.
TEST_F(DragDropTest, FindLayoutFindsTitleBarsEdgesAndNothingInSplitterGaps) {
    Begin();
    auto* groupA = GroupOf(A);
    const QWidget* site = Manager->GetRootLayout();
    struct TCase {
        const char* Name;
        TPoint Point;
        TQuorDockPanelBase* Target;
        bool Attach;
        int Area;
    };
    const qreal groupWidth = groupA->width();
    const TCase cases[] = {
        {"title bar of A", At(A->GetTitleBar(), {20, 5}), groupA, true, -1},
        {"left edge inside A's group", At(groupA, {5, 200}), groupA, false, LeftDockPanelArea},
        {"right edge inside the central panel", At(Central(), {Central()->width() - 5.0, 300}), Central(),
         false, RightDockPanelArea},
        {"outside the site's left edge", At(site, {-5, 300}), Root(), false, LeftDockPanelArea},
        {"outside the site's bottom edge", At(site, {400, site->height() + 5.0}), Root(), false,
         BottomDockPanelArea},
        {"the splitter between A and the centre", At(site, {groupWidth + 2, 300}), nullptr, false, -1},
        {"the middle of the central panel", At(Central(), {Central()->width() / 2.0, 300}), nullptr, false,
         -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Drag().MoveDrag(c.Point, TShiftState());
        EXPECT_EQ(Drag().GetTargetPanel(), c.Target)
            << (Drag().GetTargetPanel() ? DescribeTree(Drag().GetTargetPanel()).toStdString() : "") << " "
            << int(Drag().GetTargetArea()) << " " << Tree().toStdString();
        EXPECT_EQ(Drag().IsAttach(), c.Attach);
        if (c.Area != -1) {
            EXPECT_EQ(int(Drag().GetTargetArea()), c.Area);
        }
        // The preview shows exactly while there is a target.
        EXPECT_EQ(Drag().GetLastRect().IsEmpty(), c.Target == nullptr);
    }
}

TEST_F(DragDropTest, OtherVisibleWindowsComeFirstTheDraggedAndHiddenOnesNever) {
    TQuorDockControlPanel* d = Manager->AddDockPanel("D", RightDockPanelArea);
    TQuorDockWindow* other = Manager->AddDockWindow(d, TRect(Px(20), Px(20), Px(320), Px(320)));
    QCoreApplication::processEvents();
    Begin();
    const TPoint overOther = At(d->GetTitleBar(), {20, 5});
    EXPECT_TRUE(Drag().FindLayout(overOther));
    EXPECT_EQ(Drag().GetTargetPanel(), GroupOf(d));
    // Under that point the site has the middle of A's group, far from its edges and its caption: no drop.
    ASSERT_TRUE(GroupOf(A)->ScreenRect().Contains(overOther));
    ASSERT_FALSE(GroupOf(A)->CanDockInRect(GroupOf(A)->ScreenRect(), overOther));
    other->Hide();
    Drag().MoveDrag(overOther, TShiftState());
    EXPECT_EQ(Drag().GetTargetPanel(), nullptr);
    EXPECT_TRUE(Drag().GetLastRect().IsEmpty());
    // The dragged window itself is skipped: over its own caption the site underneath answers.
    Drag().StopDrag();
    other->Show();
    Drag().StartDrag();
    Drag().InitDrag(other->GetLayoutPanel(), TPoint(0, 0), other->GetScreenGeometry());
    Drag().MoveDrag(overOther, TShiftState());
    EXPECT_EQ(Drag().GetTargetPanel(), nullptr);
    EXPECT_TRUE(Drag().GetLastRect().IsEmpty());
    // Moved over the site's left edge, the same drag finds the site beneath its own window.
    Drag().MoveDrag(At(Manager->GetRootLayout(), {-5, 300}), TShiftState());
    EXPECT_EQ(Drag().GetTargetPanel(), Root());
    EXPECT_EQ(Drag().GetTargetArea(), LeftDockPanelArea);
}

TEST_F(DragDropTest, CtrlAndUndockableContentNeverShowAPreview) {
    Begin();
    const TPoint edge = At(GroupOf(A), {5, 200});
    Drag().MoveDrag(edge, TShiftState(TShiftStateFlag::ssCtrl));
    EXPECT_EQ(Drag().GetTargetPanel(), nullptr);
    Drag().StopDrag();
    C->SetFeatures(TQuorDockPanelFeatures{DockPanelFloatable, DockPanelClosable});
    Begin();
    EXPECT_FALSE(Drag().IsDockable());
    Drag().MoveDrag(edge, TShiftState());
    EXPECT_EQ(Drag().GetTargetPanel(), nullptr);
    EXPECT_EQ(Drag().GetHighlightWindow(), nullptr);
}

// The drop without the loop: attach, beside an edge, floating where dropped, and nothing without a move.
TEST_F(DragDropTest, AcceptDragDocksWhereThePreviewShowed) {
    Begin();
    Drag().AcceptDrag(); // never moved: nothing happens
    EXPECT_TRUE(C->IsFloat());

    Drag().MoveDrag(At(A->GetTitleBar(), {20, 5}), TShiftState());
    ASSERT_TRUE(Drag().IsAttach());
    Drag().AcceptDrag();
    Drag().StopDrag();
    EXPECT_EQ(GroupOf(C), GroupOf(A));
    ExpectSoundTree();

    Manager->SetDockPanelFloat(C, true);
    Dragged = WindowOf(C);
    Begin();
    Drag().MoveDrag(At(Manager->GetRootLayout(), {-5, 300}), TShiftState());
    Drag().AcceptDrag();
    Drag().StopDrag();
    EXPECT_TRUE(C->IsDocked());
    EXPECT_EQ(Root()->GetChild(0), GroupOf(C)) << Tree().toStdString();
    ExpectSoundTree();
}

// A window holding a document and a panel beside it, dropped at the bottom edge of the central panel,
// brings its document layout into the site; hiding the central panel then leaves the document where it
// is: only the central panel's own layout stands for it.
TEST_F(DragDropTest, DocumentsDroppedIntoTheSiteStayWhenTheCentralPanelHides) {
    auto* document = new TQuorDockDocumentPanel(Manager.get(), "Doc");
    Dragged = Manager->AddDockWindow(document, TRect(Px(300), Px(300), Px(600), Px(500)));
    Manager->AddDockPanel("Tool", RightDockPanelArea, Dragged->GetLayoutPanel());
    QCoreApplication::processEvents();
    Begin();
    Drag().MoveDrag(At(Central(), {Central()->width() / 2.0, Central()->height() - 3.0}), TShiftState());
    ASSERT_EQ(Drag().GetTargetPanel(), Central());
    ASSERT_EQ(Drag().GetTargetArea(), BottomDockPanelArea);
    Drag().AcceptDrag();
    Drag().StopDrag();
    ASSERT_TRUE(document->IsDocked()) << Tree().toStdString();
    EXPECT_EQ(FindParentDocumentLayout(GroupOf(document))->TopDockWindow(), nullptr);
    TQuorDockPanelBase* documents = FindParentDocumentLayout(GroupOf(document));
    Manager->SetCentralPanelVisible(false);
    Site.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(documents->IsEmpty());
    EXPECT_FALSE(documents->GetGeometry().isEmpty());
    EXPECT_TRUE(document->isVisible()) << Tree().toStdString();
    EXPECT_GT(document->width(), 0);
    EXPECT_TRUE(Central()->IsEmpty());
    ExpectSoundTree();
}

} // namespace
