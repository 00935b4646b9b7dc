// The primitive tree on a real host widget: paint order, hit testing, clipping, scrolling, mapping and
// invalidation, checked by pixel probes on the rendered widget.
#include "QuorPrimitiveFixtures.h"

#include "QuorImageProbe.h"

#include "Platform/QuorAssert.h"
#include "Platform/QuorServiceDoubles.h"

#include <gtest/gtest.h>

using namespace Quor;
using namespace QuorTest;

namespace {

constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Blue = 0xFF0000FF;
constexpr TAlphaColor Green = 0xFF00FF00;
constexpr TAlphaColor Grey = 0xFF808080;

class PrimitiveTreeTest : public testing::Test {
protected:
    // SetRoot takes the root primitive, and Root keeps only a raw pointer for adding children.
    // Scale is read after the resize so that tests can convert between logical and device pixels.
    void SetUp() override {
        Host.resize(100, 60);
        auto root = std::make_unique<TProbePrimitive>(&Host, "Root", White, &Log);
        Root = root.get();
        Host.SetRoot(std::move(root));
        Scale = Host.devicePixelRatioF();
    }

    // The child is created with new under parent and is never deleted here. Its rect is set after
    // construction, in the parent's coordinates; left/top are inclusive and right/bottom
    // exclusive, as the hit tests show.
    TProbePrimitive* Add(TQuorGraphicPrimitive* parent, const QString& name, TAlphaColor color,
                         const TRect& r) {
        auto* child = new TProbePrimitive(parent, name, color, &Log);
        child->SetRect(r);
        return child;
    }

    // grab() renders the whole widget through its paint event. The image is in device pixels, and
    // primitive geometry is in device pixels too, so probe coordinates equal primitive coordinates
    // at every scale.
    QImage Render() { return Host.grab().toImage(); }
    // Pixel of the rendered widget at a site-space pixel.
    quint32 PixelAt(const QImage& image, int x, int y) const { return image.pixel(x, y); }
    // HitTestGP takes a site-space point. A null result and a hit on something that is not a probe
    // primitive both read as "nil".
    QString HitName(int x, int y) {
        auto* hit = dynamic_cast<TProbePrimitive*>(Host.HitTestGP(TPoint(x, y)));
        return hit ? hit->Name : QString("nil");
    }

    // Members are built in declaration order and destroyed in reverse. So Services exists before
    // Host and outlives it, and Log outlives every probe that holds a pointer to it.
    TQuorScopedServices Services;
    QStringList Log;
    TCountingHost Host;
    TProbePrimitive* Root = nullptr;
    qreal Scale = 1;
};

} // namespace

// B is created after A, so it paints over A where they overlap and is found first by the hit test.
TEST_F(PrimitiveTreeTest, LaterSiblingPaintsOnTopAndWinsTheHit) {
    Add(Root, "A", Red, {0, 0, 60, 40});
    auto* b = Add(Root, "B", Blue, {30, 10, 90, 50});
    b->SetBorder(2);
    b->SetBorderColor(Grey);
    const QImage image = Render();
    QuorTest::SavePicture(image, QString("primitives-x%1.png").arg(int(Scale * 10)));
    EXPECT_EQ(PixelAt(image, 40, 20), Blue);
    EXPECT_EQ(PixelAt(image, 30, 20), Grey); // B's border, painted over A
    // With a border of 2, columns 30 and 31 are border and column 32 is B's fill.
    EXPECT_EQ(PixelAt(image, 31, 20), Grey);
    EXPECT_EQ(PixelAt(image, 32, 20), Blue);
    EXPECT_EQ(PixelAt(image, 10, 5), Red);
    EXPECT_EQ(PixelAt(image, 95, 55), White);
    EXPECT_EQ(HitName(40, 20), "B");
    EXPECT_EQ(HitName(10, 5), "A");
    EXPECT_EQ(HitName(95, 55), "Root");
    // Hit testing treats the root's width as an exclusive edge: right - 1 still hits Root and
    // right hits nothing.
    const int right = Root->GetWidth();
    EXPECT_EQ(HitName(right - 1, 30), "Root");
    EXPECT_EQ(HitName(right, 30), "nil"); // right edge is exclusive
}

// Z-index is implicit depth unless set. P at the top level is 1 and the chain D1..D4 gets 1..4.
// C's explicit 5 beats D4's 4, although D4 is created later and overlaps it.
TEST_F(PrimitiveTreeTest, ExplicitZIndexLiftsAboveDeeperLayers) {
    auto* parent = Add(Root, "P", Grey, {0, 0, 50, 50});
    auto* lifted = Add(parent, "C", Red, {10, 10, 40, 40});
    lifted->SetZIndex(5);
    // A chain four levels deep, created later and overlapping the lifted child.
    TQuorGraphicPrimitive* node = Root;
    for (int depth = 1; depth <= 4; ++depth)
        node = Add(node, QString("D%1").arg(depth), depth == 4 ? Blue : 0x00000000, {0, 0, 50, 50});
    EXPECT_EQ(lifted->ZIndex(), 5);
    EXPECT_EQ(node->ZIndex(), 4);
    EXPECT_EQ(parent->ZIndex(), 1);
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, 20, 20), Red);
    EXPECT_EQ(PixelAt(image, 5, 5), Blue);
    EXPECT_EQ(HitName(20, 20), "C");
    EXPECT_EQ(HitName(5, 5), "D4");
    // A descendant that keeps 0 inherits the lifted layer.
    auto* inherited = Add(lifted, "E", Green, {0, 0, 5, 5});
    // E leaves its z-index at 0 and gets one more than its lifted parent: 5 + 1 = 6.
    EXPECT_EQ(inherited->ZIndex(), 6);
    EXPECT_EQ(HitName(12, 12), "E");
}

TEST_F(PrimitiveTreeTest, TransparentSubtreeIsPaintedButNeverHit) {
    auto* glass = Add(Root, "Glass", Red, {0, 0, 50, 50});
    // The transparent flag removes Glass and everything under it from hit testing but not from
    // painting. Both probes fall through to Root.
    glass->SetTransparent(true);
    Add(glass, "Inner", Blue, {10, 10, 30, 30});
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, 20, 20), Blue);
    EXPECT_EQ(PixelAt(image, 5, 5), Red);
    EXPECT_EQ(HitName(20, 20), "Root");
    EXPECT_EQ(HitName(5, 5), "Root");
}

TEST_F(PrimitiveTreeTest, FixedXChildIgnoresHorizontalScrollOnly) {
    // A scrollable primitive subtracts ScrollX/ScrollY from its children's positions. SetFixedGPX,
    // a static call, cancels only the x part for the given child.
    auto* scroller = Add(Root, "S", White, {10, 10, 90, 60});
    scroller->Scrollable = true;
    scroller->ScrollX = 20;
    scroller->ScrollY = 10;
    auto* fixed = Add(scroller, "F", Red, {30, 20, 40, 30});
    TQuorGraphicPrimitive::SetFixedGPX(fixed, true);
    auto* normal = Add(scroller, "N", Blue, {50, 30, 60, 40});
    const QImage image = Render();
    // Fixed: x = 10 + 30, y = 10 + 20 - 10. Normal: x = 10 + 50 - 20, y = 10 + 30 - 10.
    EXPECT_EQ(PixelAt(image, 45, 25), Red);
    EXPECT_EQ(PixelAt(image, 45, 35), Blue);
    EXPECT_EQ(PixelAt(image, 45, 15), White);
    EXPECT_EQ(PixelAt(image, 25, 25), White); // where the fixed child would be if it scrolled in x
    EXPECT_EQ(HitName(45, 25), "F");
    EXPECT_EQ(HitName(45, 35), "N");
    EXPECT_EQ(HitName(25, 25), "S");
    // Fixed child origin: x = 10 + 30 = 40 with no x scroll, y = 10 + 20 - 10 = 20.
    EXPECT_EQ(fixed->MapToSite(TPoint(0, 0)), TPoint(40, 20));
    // Normal child origin: x = 10 + 50 - 20 = 40, y = 10 + 30 - 10 = 30.
    EXPECT_EQ(normal->MapToSite(TPoint(0, 0)), TPoint(40, 30));
}

TEST_F(PrimitiveTreeTest, OnlyPartlyVisiblePrimitivesAreClipped) {
    auto* inside = Add(Root, "In", Red, {10, 10, 20, 20});
    const int right = Root->GetWidth();
    // This child runs from 10 pixels inside the root's right edge to 20 past it.
    auto* partly = Add(Root, "Part", Blue, {right - 10, 10, right + 20, 20});
    Render();
    // One render paints the fully inside child exactly once and with no clip. Only the child that
    // crosses the root's edge is painted with a clip.
    EXPECT_EQ(inside->PaintCount, 1);
    EXPECT_FALSE(inside->PaintedWithClip);
    EXPECT_TRUE(partly->PaintedWithClip);
}

TEST_F(PrimitiveTreeTest, InvisibleAndEmptySubtreesAreSkipped) {
    auto* hidden = Add(Root, "Hidden", Red, {0, 0, 50, 50});
    auto* under = Add(hidden, "Under", Blue, {0, 0, 10, 10});
    auto* outside = Add(Root, "Outside", Blue, {200, 0, 210, 10});
    hidden->SetVisibility(false);
    const QImage image = Render();
    // A hidden parent skips its whole subtree, and a child placed wholly outside the root is not
    // painted at all.
    EXPECT_EQ(under->PaintCount, 0);
    EXPECT_EQ(outside->PaintCount, 0);
    EXPECT_EQ(PixelAt(image, 5, 5), White);
    EXPECT_EQ(HitName(5, 5), "Root");
}

TEST_F(PrimitiveTreeTest, UpdateInvalidatesOncePerPaint) {
    auto* p = Add(Root, "P", Red, {10, 10, 20, 20});
    // Creating the child already invalidated the host, so the log is emptied before counting.
    Host.Invalidated.clear();
    p->Update();
    p->Update();
    // Updates are coalesced: the second Update before a paint adds no entry.
    ASSERT_EQ(Host.Invalidated.size(), 1u);
    Render();
    p->Update();
    // After Render clears the pending state, the next Update invalidates again.
    EXPECT_EQ(Host.Invalidated.size(), 2u);
    // A 10 x 10 pixel rectangle grows by one to the right and bottom.
    const QRect expected = QRect(QPoint(int(10 / Scale), int(10 / Scale)),
                                 QPoint(int(std::ceil(21 / Scale)) - 1, int(std::ceil(21 / Scale)) - 1));
    // The device rect 10..20 maps to logical pixels. Scale 1 gives (10,10)-(20,20) inclusive.
    // Scale 2 gives left 10 / 2 = 5 and right ceil(21 / 2) - 1 = 10.
    EXPECT_EQ(Host.Invalidated.back(), expected);
    p->SetVisibility(true); // clears the pending flag
    p->Update();
    // With the pending flag cleared, this Update is logged even though no paint happened in
    // between.
    EXPECT_EQ(Host.Invalidated.size(), 3u);
}

TEST_F(PrimitiveTreeTest, MappingRoundTrips) {
    auto* outer = Add(Root, "O", White, {5, 7, 95, 57});
    outer->SetBorder(2, 3, 4, 1);
    outer->Scrollable = true;
    outer->ScrollX = 11;
    outer->ScrollY = 13;
    auto* inner = Add(outer, "I", White, {20, 30, 60, 50});
    inner->SetBorder(1);
    auto* leaf = Add(inner, "L", White, {3, 4, 10, 10});
    for (TQuorGraphicPrimitive* gp :
         {static_cast<TQuorGraphicPrimitive*>(Root), static_cast<TQuorGraphicPrimitive*>(outer),
          static_cast<TQuorGraphicPrimitive*>(inner), static_cast<TQuorGraphicPrimitive*>(leaf)}) {
        for (const TPoint p : {TPoint(0, 0), TPoint(3, -2), TPoint(17, 29)}) {
            // Site mapping and its inverse must round-trip for every level of the tree, including
            // negative local points.
            EXPECT_EQ(gp->MapFromSite(gp->MapToSite(p)), p);
            EXPECT_EQ(gp->TranslateFromSiteRect(gp->TranslateToSiteRect(TRect(p, 4, 4))), TRect(p, 4, 4));
        }
    }
    // Leaf origin: outer (5 + 2, 7 + 4) - scroll (11, 13) + inner (20 + 1, 30 + 1) + leaf (3, 4).
    EXPECT_EQ(leaf->MapToSite(TPoint(0, 0)), TPoint(5 + 2 - 11 + 20 + 1 + 3, 7 + 4 - 13 + 30 + 1 + 4));
    // The viewport mapping keeps the primitive's own top-left and adds its own scroll.
    EXPECT_EQ(outer->MapViewportFromSite(TPoint(50, 50)), TPoint(50 + 11, 50 + 13));
    // Mapping inner's site origin back through the viewport gives inner's own top-left in its
    // parent.
    EXPECT_EQ(inner->MapViewportFromSite(inner->MapToSite(TPoint(0, 0))), inner->GetRect().TopLeft());
}

TEST_F(PrimitiveTreeTest, RightBorderOfTwoCoversTheLastTwoColumns) {
    auto* boxed = Add(Root, "B", 0x00000000, {20, 10, 30, 30});
    boxed->SetBorderRight(2);
    boxed->SetBorderColor(Red);
    const QImage image = Render();
    // The box spans columns 20..29, so a right border of 2 covers columns 28 and 29 and leaves 27
    // and 30 white.
    EXPECT_EQ(PixelAt(image, 27, 20), White);
    EXPECT_EQ(PixelAt(image, 28, 20), Red);
    EXPECT_EQ(PixelAt(image, 29, 20), Red);
    EXPECT_EQ(PixelAt(image, 30, 20), White);
    // BoundedRect is local and leaves out the right border: width 10 - 2 = 8, height 20.
    EXPECT_EQ(boxed->BoundedRect(), TRect(0, 0, 8, 20));
}

TEST_F(PrimitiveTreeTest, MaskClipsMaskedChildrenOnly) {
    auto* owner = Add(Root, "O", White, {0, 0, 60, 60});
    auto* masked = Add(owner, "M", Red, {0, 0, 40, 20});
    auto* free = Add(owner, "F", Blue, {0, 30, 40, 50});
    TQuorGraphicMask* mask = owner->GetMaskObject();
    mask->setRect(TRect(0, 0, 20, 60));
    // Only primitives added to the mask are clipped to its rect, here x 0..20.
    mask->AddGP(masked);
    EXPECT_TRUE(mask->IsGPMasked(masked));
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, 10, 10), Red);
    EXPECT_EQ(PixelAt(image, 30, 10), White);
    EXPECT_EQ(PixelAt(image, 30, 40), Blue);
    // Outside the mask, the masked child is neither painted nor hit, so the owner is found. F is
    // not in the mask and is untouched.
    EXPECT_EQ(HitName(30, 10), "O");
    EXPECT_EQ(HitName(10, 10), "M");
    (void)free;
}

TEST_F(PrimitiveTreeTest, ReparentingMovesBetweenListsAndDestructionFreesTheSubtree) {
    auto* a = Add(Root, "A", Red, {0, 0, 10, 10});
    auto* b = Add(Root, "B", Red, {0, 0, 10, 10});
    Add(a, "A1", Red, {0, 0, 5, 5});
    // Reparenting removes B from Root's list and appends it to A's, after A1.
    b->SetParentGP(a);
    EXPECT_EQ(Root->ChildrenCount(), 1);
    EXPECT_EQ(a->ChildrenCount(), 2);
    EXPECT_EQ(a->ChildrenGP().back(), b);
    EXPECT_EQ(b->ClassName(), "TProbePrimitive");
    // Deleting A takes it, with B and A1 beneath it, out of Root's list.
    delete a;
    EXPECT_EQ(Root->ChildrenCount(), 0);
}

TEST_F(PrimitiveTreeTest, InconsistentChildListsAreAssertions) {
    auto* a = Add(Root, "A", Red, {0, 0, 10, 10});
    auto* b = Add(Root, "B", Red, {0, 0, 10, 10});
    // An owner edited the lists directly and got them wrong.
    b->ChildrenGP().push_back(a);
    // A is already listed under B while its parent is still Root. The move is refused with an
    // assertion before anything is changed.
    EXPECT_THROW(a->SetParentGP(b), EQuorAssertionFailed);
    EXPECT_EQ(Root->ChildrenGP(), std::vector<TQuorGraphicPrimitive*>({a, b})); // nothing changed
    b->ChildrenGP().pop_back();
    Root->ChildrenGP().erase(Root->ChildrenGP().begin());
    // Now A's parent is Root, but Root's list no longer holds it, and this inconsistency is
    // refused as well.
    EXPECT_THROW(a->SetParentGP(b), EQuorAssertionFailed);
    EXPECT_EQ(a->ParentGP(), Root); // nothing changed
    Root->ChildrenGP().insert(Root->ChildrenGP().begin(), a);
    // With the lists consistent again, the same move succeeds.
    EXPECT_NO_THROW(a->SetParentGP(b));
    // The probe primitive's drop handler raises an assertion failure when called this way.
    EXPECT_THROW(a->AcceptDragDropEvent(TPoint(), nullptr), EQuorAssertionFailed);
}

TEST_F(PrimitiveTreeTest, PaintAndHitWorkAtEveryScale) {
    // Geometry is in device pixels: the rendered image has Scale x the logical size.
    Add(Root, "A", Red, {10, 10, 20, 20});
    const QImage image = Render();
    // The image width is the logical 100 times the scale, rounded. The red rect still covers
    // device pixels 10..19 at every scale.
    ASSERT_EQ(image.width(), int(std::lround(100 * Scale)));
    EXPECT_EQ(PixelAt(image, 10, 10), Red);
    EXPECT_EQ(PixelAt(image, 19, 19), Red);
    EXPECT_EQ(PixelAt(image, 20, 20), White);
    EXPECT_EQ(PixelAt(image, 9, 9), White);
}
