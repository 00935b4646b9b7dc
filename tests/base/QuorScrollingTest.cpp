// Scroll-bar decisions, wheel scrolling, buffered painting and smooth effects.
#include "QuorPrimitiveFixtures.h"

#include "Base/QuorScrolling.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServiceDoubles.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Quor;
using namespace QuorTest;

namespace {

using TOverflow = TQuorScrollableGraphicPrimitive::TScrollOverflow;

// Each test gets a 400 x 300 host whose white root holds a 300 x 200 scroller with a 1-pixel
// border, so the content area is 298 x 198.
class ScrollingTest : public testing::Test {
protected:
    void SetUp() override {
        Host.resize(400, 300);
        auto root = std::make_unique<TProbePrimitive>(&Host, "Root", 0xFFFFFFFF, &Log);
        Root = root.get();
        Host.SetRoot(std::move(root));
        // The scroller is created with Root as its parent and is never deleted by the tests
        // themselves.
        Scroller = new TQuorScrollableGraphicPrimitive(Root);
        Scroller->SetRect(TRect(0, 0, 300, 200));
        Scroller->SetBorder(1);
    }

    // Thickness of the bars as the style draws them, in pixels.
    int Thickness() const { return Scroller->ScrollVerGP()->SizeHint().cx; }

    // Services is declared before Host, so the service doubles exist before the host is built and
    // are destroyed only after it; the clock and dialogs doubles are read by the tests below.
    TQuorScopedServices Services;
    QStringList Log;
    TCountingHost Host;
    TProbePrimitive* Root = nullptr;
    TQuorScrollableGraphicPrimitive* Scroller = nullptr;
};

} // namespace

TEST_F(ScrollingTest, BarVisibilityTable) {
    // Content inside the 1-pixel border: 298 x 198. dw, dh: view size relative to the content, in units of
    // the bar thickness t plus pixels (view = content + dwT * t + dw).
    struct Case {
        const char* Name;
        TOverflow X, Y;
        int DwT, Dw, DhT, Dh;
        bool H, V;
    };
    // Worked case: "too wide even without a bar" gives 299 x (198 - t); 299 is more than 298, so
    // the horizontal bar shows, and the height still fits beside that bar, so the vertical bar
    // stays hidden. In "wide only with the other bar", a height of 199 needs the vertical bar,
    // which takes t from the width, so the width of 298 now needs a bar too.
    const Case cases[] = {
        {"fits only without bars: both hidden", TOverflow::gsoAuto, TOverflow::gsoAuto, 0, 0, 0, 0, false,
         false},
        {"fits with bars: both hidden", TOverflow::gsoAuto, TOverflow::gsoAuto, -1, 0, -1, 0, false, false},
        {"too wide even without a bar", TOverflow::gsoAuto, TOverflow::gsoAuto, 0, 1, -1, 0, true, false},
        {"too wide and too tall", TOverflow::gsoAuto, TOverflow::gsoAuto, 0, 1, 0, 1, true, true},
        {"wide only with the other bar: takes its state", TOverflow::gsoAuto, TOverflow::gsoAuto, 0, 0, 0, 1,
         true, true},
        {"exactly as wide as the area beside a shown bar", TOverflow::gsoAuto, TOverflow::gsoVisible, -1, 0,
         -1, 0, false, true},
        {"one pixel wider than that", TOverflow::gsoAuto, TOverflow::gsoVisible, -1, 1, -1, 0, true, true},
        {"always and never", TOverflow::gsoVisible, TOverflow::gsoNone, -5, 0, 5, 0, true, false},
    };
    for (const Case& c : cases) {
        Scroller->SetOverflowX(c.X);
        Scroller->SetOverflowY(c.Y);
        Scroller->SetOverflowX(c.X); // both bars exist before deciding, as in use
        // When Y is gsoNone there is no vertical bar for Thickness() to read, so the height of the
        // horizontal bar is used as t instead.
        const int t = c.Y == TOverflow::gsoNone ? Scroller->ScrollHorGP()->SizeHint().cy : Thickness();
        Scroller->SetViewSize(TSize(298 + c.DwT * t + c.Dw, 198 + c.DhT * t + c.Dh));
        Scroller->UpdateScrollBars();
        // A horizontal bar exists exactly when X is not gsoNone; the checks after this treat a
        // missing bar as hidden.
        ASSERT_EQ(Scroller->ScrollHorGP() != nullptr, c.X != TOverflow::gsoNone) << c.Name;
        EXPECT_EQ(Scroller->ScrollHorGP() && Scroller->ScrollHorGP()->GetVisibility(), c.H) << c.Name;
        EXPECT_EQ(Scroller->ScrollVerGP() && Scroller->ScrollVerGP()->GetVisibility(), c.V) << c.Name;
    }
}

// With t the vertical bar's width and h the horizontal bar's height, the horizontal bar fills the
// bottom strip except the corner, and the vertical bar fills the right strip above it. BoundedRect
// is in parent coordinates, shifted by the border: (1,1) to (299 - t, 199 - h). The horizontal
// range is the view width less the visible width, and one step is that visible width, a page.
TEST_F(ScrollingTest, BarsArePlacedInTheirStripsAndRangesAreTheLargestOffsets) {
    Scroller->SetOverflow(TOverflow::gsoVisible);
    Scroller->SetViewSize(TSize(1000, 120));
    Scroller->UpdateScrollBars();
    const int t = Thickness();
    const int h = Scroller->ScrollHorGP()->SizeHint().cy;
    EXPECT_EQ(Scroller->ScrollHorGP()->GetRect(), TRect(TPoint(0, 198 - h), 298 - t, h));
    EXPECT_EQ(Scroller->ScrollVerGP()->GetRect(), TRect(TPoint(298 - t, 0), t, 198 - h));
    EXPECT_EQ(Scroller->BoundedRect(), TRect(1, 1, 299 - t, 199 - h));
    EXPECT_EQ(Scroller->ScrollHor()->maximum(), 1000 - (298 - t));
    EXPECT_EQ(Scroller->ScrollHor()->singleStep(), 298 - t);
    EXPECT_EQ(Scroller->ScrollVer()->maximum(), 0); // the view is smaller than the area
    // The view rectangle is expected to keep the 1000 width and to report 200 rather than the 120
    // given as height.
    EXPECT_EQ(Scroller->ViewRect(), TRect(0, 0, 1000, 200));
}

// One notch is 120, so 240 is two pages up: from 3 pages to 1. A second 240 would reach -1 page
// and is clamped to 0, and -120000 is clamped to the maximum. ssHorizontal sends the wheel to the
// horizontal bar instead.
TEST_F(ScrollingTest, WheelScrollsAPagePerNotchWithinTheRange) {
    Scroller->SetOverflow(TOverflow::gsoVisible);
    Scroller->SetViewSize(TSize(2000, 3000));
    Scroller->UpdateScrollBars();
    QScrollBar* bar = Scroller->ScrollVer();
    const int page = bar->singleStep();
    bar->setValue(3 * page);
    bool handled = false;
    Scroller->WheelEvent(TPoint(), {}, 240, handled); // two notches up
    EXPECT_TRUE(handled);
    EXPECT_EQ(bar->value(), page);
    EXPECT_EQ(Scroller->ScrollY(), page);
    Scroller->WheelEvent(TPoint(), {}, 240, handled);
    EXPECT_EQ(bar->value(), 0); // limited by the range
    Scroller->WheelEvent(TPoint(), {}, -120 * 1000, handled);
    EXPECT_EQ(bar->value(), bar->maximum());

    Scroller->WheelEvent(TPoint(), TShiftState(ssHorizontal), -120, handled);
    EXPECT_EQ(Scroller->ScrollX(), Scroller->ScrollHor()->singleStep());

    Scroller->SetOverflow(TOverflow::gsoNone); // no bars: the wheel bubbles on
    handled = false;
    Scroller->WheelEvent(TPoint(), {}, 120, handled);
    EXPECT_FALSE(handled);
}

// Real wheel events through the host: parts of a notch add up to a whole line (a page here), and a
// touchpad's pixel distance moves the bar by that many device pixels.
TEST_F(ScrollingTest, WheelPartsAddUpAndTouchpadPixelsScrollByPixels) {
    Scroller->SetOverflow(TOverflow::gsoVisible);
    Scroller->SetViewSize(TSize(2000, 3000));
    Scroller->UpdateScrollBars();
    QScrollBar* bar = Scroller->ScrollVer();
    const int page = bar->singleStep();
    // Positions are given in logical pixels, and the pixel distance is expected to be converted to
    // device pixels by multiplying it by this ratio.
    const qreal scale = Host.devicePixelRatioF();
    const auto wheel = [&](QPoint angle, QPoint pixels) {
        const QPointF at(50 / scale, 50 / scale);
        QWheelEvent event(at, Host.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Host, &event);
        return event.isAccepted();
    };
    // Angles of -60 add up: the first half notch is accepted but moves nothing, and the second
    // completes one line, here a page.
    EXPECT_TRUE(wheel(QPoint(0, -60), QPoint()));
    EXPECT_EQ(bar->value(), 0) << "half a notch: not yet a line";
    wheel(QPoint(0, -60), QPoint());
    EXPECT_EQ(bar->value(), page);
    // When a pixel distance comes with the angle, the bar moves by 9 logical pixels times the
    // scale, rounded, and the 120 of angle adds no further page.
    wheel(QPoint(0, -120), QPoint(0, -9));
    EXPECT_EQ(bar->value(), page + int(Round(9 * scale)));
    EXPECT_EQ(Scroller->ScrollY(), bar->value());
    wheel(QPoint(0, 120), QPoint(0, 4));
    EXPECT_EQ(bar->value(), page + int(Round(9 * scale)) - int(Round(4 * scale)));
    EXPECT_EQ(Host.GetWheelPixelDelta(), TPoint())
        << "the distance is only held while the wheel is handed out";
}

// The child's site position is the border plus its own offset less the scroll: 1 + 100 - 40 = 61
// across and 1 + 100 - 30 = 71 down. The bars are placed outside the scrolled content, so the bar
// maps to the border plus its own top.
TEST_F(ScrollingTest, ScrollOffsetsMoveChildrenButNotTheBars) {
    Scroller->SetOverflow(TOverflow::gsoVisible);
    Scroller->SetViewSize(TSize(1000, 1000));
    Scroller->UpdateScrollBars();
    auto* child = new TProbePrimitive(Scroller, "C", 0xFFFF0000, &Log);
    child->SetRect(TRect(100, 100, 110, 110));
    Scroller->ScrollHor()->setValue(40);
    Scroller->ScrollVer()->setValue(30);
    EXPECT_EQ(child->MapToSite(TPoint()), TPoint(1 + 100 - 40, 1 + 100 - 30));
    const TQuorScrollBarPrimitive* bar = Scroller->ScrollHorGP();
    EXPECT_EQ(bar->MapToSite(TPoint()), TPoint(1, 1 + bar->GetTop()));
}

namespace {
// Counts how often the buffer is actually rendered, as opposed to merely drawn from the buffer.
class TCountingBuffered : public TQuorBufferedGraphicPrimitive {
public:
    using TQuorBufferedGraphicPrimitive::TQuorBufferedGraphicPrimitive;
    int Renders = 0;

protected:
    void BufferPaintEvent(TQuorPainter& painter) override {
        ++Renders;
        painter.FillRect(TRect(0, 0, 4, 4), 0xFF00FF00);
    }
};
} // namespace

// The buffer takes the primitive's 20 x 20 size when the rect is set. The second grab reuses the
// buffer, so it renders only once, and Update forces one more render. Pixel (11,11) lies inside
// the 4 x 4 fill that starts at (10,10), and (20,20) lies outside it.
TEST_F(ScrollingTest, BufferedPrimitiveRendersOncePerInvalidation) {
    auto* buffered = new TCountingBuffered(Root);
    buffered->SetRect(TRect(10, 10, 30, 30));
    EXPECT_EQ(buffered->PaintBuffer().buffer().size(), QSize(20, 20));
    Host.grab();
    Host.grab();
    EXPECT_EQ(buffered->Renders, 1);
    buffered->Update();
    const QImage image = Host.grab().toImage();
    EXPECT_EQ(buffered->Renders, 2);
    EXPECT_EQ(image.pixel(11, 11), 0xFF00FF00u); // the content
    EXPECT_EQ(image.pixel(20, 20), 0xFFFFFFFFu); // the buffer's white background
}

namespace {
// Renders green, and then fails as told.
class TFailingBuffered : public TQuorBufferedGraphicPrimitive {
public:
    enum class TFault { None, Throws, LeavesAStateSaved };
    using TQuorBufferedGraphicPrimitive::TQuorBufferedGraphicPrimitive;
    TFault Fault = TFault::None;

protected:
    // Green is always filled first; Throws then raises an assertion partway through the paint, and
    // LeavesAStateSaved calls Save with no matching Restore.
    void BufferPaintEvent(TQuorPainter& painter) override {
        painter.FillRect(TRect(0, 0, 4, 4), 0xFF00FF00);
        if (Fault == TFault::Throws)
            RaiseAssertion("Source/Base/QuorGraphics", __LINE__);
        if (Fault == TFault::LeavesAStateSaved)
            painter.Save();
    }
};
} // namespace

// In both cases the grab must close painting on the buffer and report exactly one "Assertion
// failure" through the dialogs double. A thrown paint leaves the buffer empty so it is rendered
// again, while an unmatched Save keeps the rendered buffer. The second grab, with no fault, must
// show green and report nothing new.
TEST_F(ScrollingTest, AFailedBufferPaintIsReportedAndClosesTheBuffer) {
    using TFault = TFailingBuffered::TFault;
    struct Case {
        TFault Fault;
        bool RenderedAgain; // a paint that did not finish leaves the buffer to be rendered again
    };
    for (const Case c : {Case{TFault::Throws, true}, Case{TFault::LeavesAStateSaved, false}}) {
        auto* buffered = new TFailingBuffered(Root);
        buffered->SetRect(TRect(10, 10, 30, 30));
        buffered->Fault = c.Fault;
        // The count is read per case, since the earlier case has already added its report.
        const qsizetype reported = Services.Dialogs().Exceptions().size();
        Host.grab();
        EXPECT_FALSE(buffered->PaintBuffer().buffer().paintingActive()) << int(c.Fault);
        ASSERT_EQ(Services.Dialogs().Exceptions().size(), reported + 1) << int(c.Fault);
        EXPECT_TRUE(Services.Dialogs().Exceptions().last().startsWith("Assertion failure")) << int(c.Fault);
        EXPECT_EQ(buffered->PaintBuffer().isEmpty(), c.RenderedAgain) << int(c.Fault);

        buffered->Fault = TFault::None;
        const QImage image = Host.grab().toImage();
        EXPECT_EQ(image.pixel(11, 11), 0xFF00FF00u) << int(c.Fault);
        EXPECT_EQ(Services.Dialogs().Exceptions().size(), reported + 1) << int(c.Fault);
        // Deleting the primitive takes it out of Root before the next case builds its own.
        delete buffered;
    }
}

// ---------------------------------------------------------------- effects

namespace {
class EffectsTest : public ScrollingTest {
protected:
    // Intialize binds the effect to the primitive and Run takes ownership, so the returned raw
    // pointer stays valid only while the effects list still holds the effect.
    TQuorSmoothEffect* StartOn(TQuorGraphicPrimitive* primitive, int duration) {
        auto effect = std::make_unique<TQuorSmoothEffect>();
        effect->Intialize(primitive);
        effect->StartEffect(duration);
        TQuorSmoothEffect* raw = effect.get();
        Host.GetEffects()->Run(std::move(effect));
        return raw;
    }
};
} // namespace

// The clock double decides progress: at 0 ms of 200 the opacity is 0, and at 50 ms it is 50 / 200
// = 0.25. After 200 ms the effect is inactive but still counted until Update removes it, and with
// none left the timer stops.
TEST_F(EffectsTest, ProgressFollowsTheClockAndTheEffectEndsOnTime) {
    TQuorSmoothEffect* effect = StartOn(Scroller, 200);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    TQuorPainter painter(&image);
    double opacity = -1;
    effect->PaintToCurrent(painter, opacity);
    EXPECT_DOUBLE_EQ(opacity, 0);
    Services.Clock().Advance(50);
    effect->PaintToCurrent(painter, opacity);
    EXPECT_NEAR(opacity, 0.25, 1e-9);
    effect->PaintTo(painter); // no snapshot: nothing drawn, but time still runs
    Services.Clock().Advance(150);
    effect->PaintTo(painter);
    EXPECT_FALSE(effect->IsActive());
    EXPECT_EQ(Host.GetEffects()->Count(), 1);
    Host.GetEffects()->Update();
    EXPECT_EQ(Host.GetEffects()->Count(), 0);
    EXPECT_FALSE(Host.GetEffects()->IsTimerActive());
}

// A zero duration reports full opacity on the first paint and ends at once; Update then removes
// the effect and asks for exactly one repaint.
TEST_F(EffectsTest, ZeroDurationPaintsTheFinalStateAtOnce) {
    TQuorSmoothEffect* effect = StartOn(Scroller, 0);
    effect->SetPaintBufferSize(4, 4);
    EXPECT_EQ(effect->GetPaintBufferSize(), TSize(4, 4));
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    TQuorPainter painter(&image);
    double opacity = 0;
    effect->PaintToCurrent(painter, opacity);
    EXPECT_DOUBLE_EQ(opacity, 1);
    EXPECT_FALSE(effect->IsActive());
    Host.Invalidated.clear();
    Host.GetEffects()->Update();
    EXPECT_EQ(Host.GetEffects()->Count(), 0);
    EXPECT_EQ(Host.Invalidated.size(), 1u); // the last frame is repainted once
}

// Hiding the parent makes Update drop the child's effect, while the sibling's effect survives.
// Deleting that sibling removes its effect without another Update, and with the list empty the
// timer is stopped.
TEST_F(EffectsTest, EffectsGoWithHiddenOrDestroyedPrimitives) {
    auto* child = new TProbePrimitive(Scroller, "C", 0, &Log);
    StartOn(child, 1000);
    auto* other = new TProbePrimitive(Root, "O", 0, &Log);
    StartOn(other, 1000);
    EXPECT_TRUE(Host.GetEffects()->IsTimerActive());
    Scroller->SetVisibility(false); // the parent of the animated primitive
    Host.GetEffects()->Update();
    EXPECT_EQ(Host.GetEffects()->FindEffect(child), nullptr);
    ASSERT_NE(Host.GetEffects()->FindEffect(other), nullptr);
    delete other;
    EXPECT_EQ(Host.GetEffects()->Count(), 0);
    EXPECT_FALSE(Host.GetEffects()->IsTimerActive());
}

// No Intialize call is made, so the effect has no primitive; Update reports this once through the
// dialogs double and leaves the effect in the list.
TEST_F(EffectsTest, AnEffectWithoutAPrimitiveIsReportedAndKept) {
    auto effect = std::make_unique<TQuorSmoothEffect>();
    effect->StartEffect(100);
    Host.GetEffects()->Run(std::move(effect));
    Host.GetEffects()->Update();
    EXPECT_EQ(Host.GetEffects()->Count(), 1);
    ASSERT_EQ(Services.Dialogs().Exceptions().size(), 1);
    EXPECT_TRUE(Services.Dialogs().Exceptions().first().startsWith("Assertion failure"));
}
