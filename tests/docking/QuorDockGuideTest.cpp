// Drop guides: off by default (the edges alone decide, as always); on, a cross of buttons over the panel
// under the pointer and one button inside each edge of the dock site, real frameless windows that take no
// input and never activate; a button under the pointer decides where the drop goes.
#include "QuorDockManagerFixtures.h"
#include "QuorImageProbe.h"

#include "Docking/QuorDockingDragDropObject.h"
#include "Docking/QuorDockingTitleBar.h"

#include <QCoreApplication>
#include <QPainter>

using namespace Quor;
using namespace QuorTest;

namespace {

// Fixture with A docked left and B and C docked right, then C floated into `Dragged` at a
// rectangle given in units scaled by `Px`. The tests drive the drag object directly with
// `StartDrag`, `InitDrag` and `MoveDrag` rather than with mouse events, so no move loop runs.
class GuideTest : public ManagerTest {
protected:
    GuideTest() {
        A = Manager->AddDockPanel("A", LeftDockPanelArea);
        B = Manager->AddDockPanel("B", RightDockPanelArea);
        C = Manager->AddDockPanel("C", RightDockPanelArea);
        Dragged = Manager->AddDockWindow(C, TRect(Px(500), Px(400), Px(700), Px(550)));
        QCoreApplication::processEvents();
    }
    // Ends any drag a test left running, including one cut short by a failed ASSERT, while the
    // manager that owns the drag object still exists.
    ~GuideTest() override { Drag().StopDrag(); }

    TQuorDockDragDropObject& Drag() const { return *Manager->GetDragDropObject(); }
    // Converts design units to pixels at this run's scale, truncating: at scale 1.5, `Px(32)` is
    // 48 and `Px(5)` is 7.
    static int Px(int units) { return int(units * RunScale()); }
    // `StartDrag` comes first; `InitDrag` then carries the floating window's layout panel, grabbed
    // at offset (0, 0), starting from the window's screen rectangle.
    void Begin() {
        Drag().StartDrag();
        Drag().InitDrag(Dragged->GetLayoutPanel(), TPoint(0, 0), Dragged->GetScreenGeometry());
    }
    // Integer halves round toward the left and top: Left 10 with Width 5 gives X 12.
    static TPoint Middle(const TRect& r) { return TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2); }
    // The guide whose buttons dock at `target`: the cross, or the site's guide at `side`.
    TQuorDockGuideWindow* Guide(const TQuorDockPanelBase* target, TQuorDockPanelArea side) const {
        // A cross guide matches by its target alone. A site-edge guide must also offer `side`,
        // because the site has one guide per edge, all with `Root()` as target. The first match
        // wins.
        for (TQuorDockGuideWindow* guide : Drag().GetGuideWindows())
            if (guide->GetTarget() == target && (!guide->IsSiteEdge() || guide->GetAreas().Contains(side)))
                return guide;
        return nullptr;
    }
    TPoint Button(const TQuorDockPanelBase* target, TQuorDockPanelArea area) const {
        const TQuorDockGuideWindow* guide = Guide(target, area);
        // The (-1, -1) result lets a test ASSERT against it instead of dereferencing a missing
        // guide.
        return guide ? Middle(guide->ButtonRect(area)) : TPoint(-1, -1);
    }
    TPoint MiddleOf(const TQuorDockPanelBase* panel) const { return Middle(panel->ScreenRect()); }

    TQuorDockControlPanel* A = nullptr;
    TQuorDockControlPanel* B = nullptr;
    TQuorDockControlPanel* C = nullptr;
    TQuorDockWindow* Dragged = nullptr;
};

TEST_F(GuideTest, OffByDefaultTheEdgesAloneDecide) {
    EXPECT_FALSE(Manager->IsDockingGuidesShown());
    Begin();
    EXPECT_FALSE(Drag().IsGuideMode());
    // The middle of a group is far from its edges: nothing there without guides.
    Drag().MoveDrag(MiddleOf(GroupOf(A)), TShiftState());
    EXPECT_TRUE(Drag().GetGuideWindows().isEmpty());
    EXPECT_EQ(Drag().GetTargetPanel(), nullptr);
    // An edge still docks as it always did.
    const TPoint edge(Root()->ScreenRect().Left - Px(5), MiddleOf(Root()).Y);
    Drag().MoveDrag(edge, TShiftState());
    EXPECT_EQ(Drag().GetTargetPanel(), Root());
    EXPECT_EQ(Drag().GetTargetArea(), LeftDockPanelArea);
    // A drop chosen by an edge alone is not a side dock; only a guide's side button makes
    // `IsSideDock` true.
    EXPECT_FALSE(Drag().IsSideDock());
    EXPECT_TRUE(Drag().GetGuideWindows().isEmpty());
}

TEST_F(GuideTest, GuidesAreInputTransparentToolWindowsAtTheirPlaces) {
    Manager->SetDockingGuidesShown(true);
    Begin();
    Drag().MoveDrag(MiddleOf(GroupOf(A)), TShiftState());
    const QList<TQuorDockGuideWindow*> guides = Drag().GetGuideWindows();
    // One cross over A's group plus one guide for each of the site's four edges.
    ASSERT_EQ(guides.size(), 5);
    for (const TQuorDockGuideWindow* guide : guides) {
        EXPECT_TRUE(guide->isWindow());
        EXPECT_TRUE(guide->isVisible());
        const Qt::WindowFlags flags = guide->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
        EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
        // The window type bits must be exactly `Qt::Tool`, not just contain the tool bit.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_TRUE(guide->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_FALSE(guide->isActiveWindow());
    }
    // Each button is a square cell 32 units wide.
    const int cell = Px(32);
    // The cross: five buttons centred on the group, each a cell, the sides around the middle.
    TQuorDockGuideWindow* cross = Guide(GroupOf(A), InsideDockPanelArea);
    ASSERT_NE(cross, nullptr);
    EXPECT_FALSE(cross->IsSiteEdge());
    const TRect centre = cross->ButtonRect(InsideDockPanelArea);
    const TPoint groupMiddle = MiddleOf(GroupOf(A));
    // Off by at most one pixel, since both middles come from integer halving.
    EXPECT_LE(std::abs(Middle(centre).X - groupMiddle.X), 1);
    EXPECT_LE(std::abs(Middle(centre).Y - groupMiddle.Y), 1);
    struct TNeighbour {
        TQuorDockPanelArea Area;
        int Dx, Dy;
    };
    for (const TNeighbour n : {TNeighbour{LeftDockPanelArea, -1, 0}, TNeighbour{RightDockPanelArea, 1, 0},
                               TNeighbour{TopDockPanelArea, 0, -1}, TNeighbour{BottomDockPanelArea, 0, 1}}) {
        SCOPED_TRACE(int(n.Area));
        TRect expected = centre;
        // Each side button is the centre button shifted one cell: at scale 1, Left is `centre`
        // moved 32 pixels left and Bottom is `centre` moved 32 pixels down.
        expected.Offset(n.Dx * cell, n.Dy * cell);
        EXPECT_EQ(cross->ButtonRect(n.Area), expected);
    }
    // The site: one button inside each edge, 8 units in, centred along it.
    const TRect site = Root()->ScreenRect();
    // Each edge button sits 8 units inside its edge.
    const int in = Px(8);
    struct TEdge {
        TQuorDockPanelArea Side;
        TRect Expected;
    };
    const TPoint m = Middle(site);
    // At scale 1 with `site.Left` 0, the Left button spans x 8 to 40 and y from m.Y - 16 to m.Y +
    // 16.
    const TEdge edges[] = {
        {LeftDockPanelArea,
         TRect(site.Left + in, m.Y - cell / 2, site.Left + in + cell, m.Y - cell / 2 + cell)},
        {RightDockPanelArea,
         TRect(site.Right - in - cell, m.Y - cell / 2, site.Right - in, m.Y - cell / 2 + cell)},
        {TopDockPanelArea, TRect(m.X - cell / 2, site.Top + in, m.X - cell / 2 + cell, site.Top + in + cell)},
        {BottomDockPanelArea,
         TRect(m.X - cell / 2, site.Bottom - in - cell, m.X - cell / 2 + cell, site.Bottom - in)},
    };
    for (const TEdge& e : edges) {
        SCOPED_TRACE(int(e.Side));
        TQuorDockGuideWindow* guide = Guide(Root(), e.Side);
        ASSERT_NE(guide, nullptr);
        EXPECT_TRUE(guide->IsSiteEdge());
        EXPECT_EQ(guide->ButtonRect(e.Side), e.Expected);
        EXPECT_LE(std::abs(guide->ButtonRect(e.Side).Left - e.Expected.Left), 1);
    }
    // The button under the pointer is lit; the drop's preview shows where it goes.
    Drag().MoveDrag(Middle(cross->ButtonRect(TopDockPanelArea)), TShiftState());
    // The hot area reports the lit button as an int, so the area is cast before comparing.
    EXPECT_EQ(cross->GetHotArea(), int(TopDockPanelArea));
    // The guides and preview are separate top-level windows that `grab()` cannot capture, so each
    // one is rendered and painted over the main window at its screen offset.
    QImage picture = Window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = picture.devicePixelRatio();
    {
        QPainter painter(&picture);
        QList<TQuorForm*> overlays;
        // The preview goes in first so that the guides are painted over it.
        if (Drag().GetHighlightWindow())
            overlays.append(Drag().GetHighlightWindow());
        for (TQuorDockGuideWindow* guide : Drag().GetGuideWindows())
            overlays.append(guide);
        for (TQuorForm* overlay : overlays) {
            // Sized in device pixels, then tagged with `dpr`, so the image covers the overlay's
            // logical size.
            const QSize pixels(int(overlay->width() * dpr), int(overlay->height() * dpr));
            // Only the highlight window is matched by pointer; every other entry in the list came
            // from `GetGuideWindows`, which makes the downcast hold.
            QImage image = overlay == Drag().GetHighlightWindow()
                               ? Drag().GetHighlightWindow()->Render(pixels, float(dpr))
                               : static_cast<TQuorDockGuideWindow*>(overlay)->Render(pixels, float(dpr));
            image.setDevicePixelRatio(dpr);
            painter.drawImage(QPointF(overlay->geometry().topLeft() - Window.geometry().topLeft()), image);
        }
    }
    SavePicture(picture, "dock-guides.png");
}

// Where the pointer is over a button, that button decides the drop. Each case starts from A at the left,
// B at the right and C floating (its old group at the right stays as its owner).
struct TGuideDropCase {
    const char* Name;
    // The guide's panel: A's group, the central panel, or (nil) the site.
    enum { GroupOfA, CentralPanel, Site } Target;
    TQuorDockPanelArea Area;
    const char* Expected;
};

class GuideDropTest : public GuideTest, public testing::WithParamInterface<TGuideDropCase> {};

TEST_P(GuideDropTest, ADropOverAGuideDocksAtItsSide) {
    const TGuideDropCase& c = GetParam();
    TQuorDockPanelBase* target = c.Target == TGuideDropCase::GroupOfA       ? GroupOf(A)
                                 : c.Target == TGuideDropCase::CentralPanel ? Central()
                                                                            : Root();
    Manager->SetDockingGuidesShown(true);
    Begin();
    // Show the guides over the target (the site's show anywhere), then move onto the button.
    Drag().MoveDrag(target == Root() ? MiddleOf(Central()) : MiddleOf(target), TShiftState());
    const TPoint button = Button(target, c.Area);
    // Fails here, rather than moving to (-1, -1), when the case's area has no button.
    ASSERT_NE(button, TPoint(-1, -1));
    Drag().MoveDrag(button, TShiftState());
    EXPECT_EQ(Drag().GetTargetPanel(), target);
    // The Inside button attaches C as a tab, which is a centre dock. The other buttons are side
    // docks, which must also report their area as the target area.
    EXPECT_EQ(Drag().IsAttach(), c.Area == InsideDockPanelArea);
    EXPECT_EQ(Drag().IsCenterDock(), c.Area == InsideDockPanelArea);
    EXPECT_EQ(Drag().IsSideDock(), c.Area != InsideDockPanelArea);
    if (c.Area != InsideDockPanelArea) {
        EXPECT_EQ(Drag().GetTargetArea(), c.Area);
    }
    ASSERT_NE(Drag().GetHighlightWindow(), nullptr);
    // The preview stands exactly over the rectangle the drop would fill.
    EXPECT_EQ(Drag().GetHighlightWindow()->GetScreenGeometry(), Drag().GetContainerRect());
    // `AcceptDrag` performs the drop, and `StopDrag` removes the guide windows.
    Drag().AcceptDrag();
    Drag().StopDrag();
    EXPECT_TRUE(Drag().GetGuideWindows().isEmpty());
    EXPECT_TRUE(C->IsDocked());
    EXPECT_EQ(Tree(), c.Expected);
    ExpectSoundTree();
}

// Each expected tree keeps the empty `T[]` on the right, which is C's old group kept as its
// remembered owner. For example, "LeftOfAsGroup" puts C's new group `T[*C]` just before `T[*A]`.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GuideDropTest,
    testing::Values(TGuideDropCase{"LeftOfAsGroup", TGuideDropCase::GroupOfA, LeftDockPanelArea,
                                   "S|(T[*C] T[*A] C T[*B] T[])"},
                    TGuideDropCase{"IntoAsGroup", TGuideDropCase::GroupOfA, InsideDockPanelArea,
                                   "S|(T[A *C] C T[*B] T[])"},
                    TGuideDropCase{"BelowTheCentralPanel", TGuideDropCase::CentralPanel, BottomDockPanelArea,
                                   "S|(T[*A] S-(C T[*C]) T[*B] T[])"},
                    TGuideDropCase{"TopOfTheSite", TGuideDropCase::Site, TopDockPanelArea,
                                   "S-(T[*C] S|(T[*A] C T[*B] T[]))"},
                    TGuideDropCase{"RightOfTheSite", TGuideDropCase::Site, RightDockPanelArea,
                                   "S|(T[*A] C T[*B] T[] T[*C])"}),
    [](const testing::TestParamInfo<TGuideDropCase>& info) { return std::string(info.param.Name); });

// With guides on, a point off every button still docks by the edge. It is 100 units above the
// middle so that it stays clear of the site's left button, which is centred vertically.
TEST_F(GuideTest, AwayFromTheButtonsTheEdgesStillDecideAndCtrlHidesTheGuides) {
    Manager->SetDockingGuidesShown(true);
    Begin();
    const TPoint edge(Root()->ScreenRect().Left - Px(5), MiddleOf(Root()).Y - Px(100));
    Drag().MoveDrag(edge, TShiftState());
    EXPECT_FALSE(Drag().GetGuideWindows().isEmpty());
    EXPECT_EQ(Drag().GetTargetPanel(), Root());
    EXPECT_EQ(Drag().GetTargetArea(), LeftDockPanelArea);
    EXPECT_FALSE(Drag().IsSideDock());
    // Holding Ctrl hides the guides, and the middle of a group then has no target, just as with
    // guides off.
    Drag().MoveDrag(MiddleOf(GroupOf(A)), TShiftState(TShiftStateFlag::ssCtrl));
    EXPECT_TRUE(Drag().GetGuideWindows().isEmpty());
    EXPECT_EQ(Drag().GetTargetPanel(), nullptr);
}

// With C limited to the left side, every guide shows a Left button and has neither a Right nor a
// Top button.
TEST_F(GuideTest, OnlyAllowedSidesGetButtons) {
    C->SetAllowedAreas(TQuorDockPanelAreas{LeftDockPanelArea});
    Manager->SetDockingGuidesShown(true);
    Begin();
    Drag().MoveDrag(MiddleOf(GroupOf(A)), TShiftState());
    for (const TQuorDockGuideWindow* guide : Drag().GetGuideWindows()) {
        EXPECT_TRUE(guide->GetAreas().Contains(LeftDockPanelArea)) << int(guide->GetAreas().Mask());
        EXPECT_FALSE(guide->GetAreas().Contains(RightDockPanelArea));
        EXPECT_FALSE(guide->GetAreas().Contains(TopDockPanelArea));
    }
}

} // namespace
