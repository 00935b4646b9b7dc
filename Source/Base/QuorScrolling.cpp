/*
 * Scrollable primitives keep one scroll-bar primitive per axis whose policy is not None, decide on
 * each UpdateScrollBars which bars show, place them on the bottom and right edges and size their
 * ranges from the view size; bar value changes flow back into the stored offsets and the scroll
 * events, and the wheel moves the bars. Buffered primitives hold a paint buffer sized to the
 * bounded rectangle, render into it only while it is empty and draw the bitmap on each paint;
 * every Update empties it.
 */
#include "Base/QuorScrolling.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"

#include <QScrollBar>

#include <algorithm>

namespace Quor {

namespace {
// One wheel notch in the standard wheel-delta units; amounts below it accumulate in
// TakeWheelLines.
constexpr int WheelNotch = 120;
constexpr TAlphaColor BufferResetColor = 0xFF000000;
constexpr TAlphaColor BufferPaintColor = 0xFFFFFFFF;

// Bar state while deciding which bars show.
enum class TBarState { Off, On, Undecided };

// None never shows a bar and Visible always does; Auto, or any other value, is left for Decide.
TBarState InitialState(TQuorScrollableGraphicPrimitive::TScrollOverflow overflow) {
    switch (overflow) {
    case TQuorScrollableGraphicPrimitive::TScrollOverflow::gsoNone:
        return TBarState::Off;
    case TQuorScrollableGraphicPrimitive::TScrollOverflow::gsoVisible:
        return TBarState::On;
    case TQuorScrollableGraphicPrimitive::TScrollOverflow::gsoAuto:
        break;
    }
    return TBarState::Undecided;
}

// An undecided axis is off when the content fits even with the other bar, on when it does not fit even
// without it.
TBarState Decide(TBarState state, int view, int available, int otherBar) {
    if (state != TBarState::Undecided)
        return state;
    // Example with a 16-pixel other bar and 400 available: a view of 400 is Off, 500 exceeds 416
    // and is On, 410 stays Undecided because it fits only while the other bar is hidden.
    if (view <= available)
        return TBarState::Off;
    if (view > available + otherBar)
        return TBarState::On;
    return TBarState::Undecided;
}
} // namespace

// ---------------------------------------------------------------- scrollable primitive

TQuorScrollableGraphicPrimitive::TQuorScrollableGraphicPrimitive(TQuorGraphicControl* control,
                                                                 TQuorGraphicPrimitive* parentPrimitive)
    : TQuorGraphicPrimitive(control, parentPrimitive) {}

TQuorScrollableGraphicPrimitive::TQuorScrollableGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive)
    : TQuorScrollableGraphicPrimitive(parentPrimitive ? parentPrimitive->GraphicControl() : nullptr,
                                      parentPrimitive) {}

QScrollBar* TQuorScrollableGraphicPrimitive::ScrollVer() const {
    return FScrollVerGP ? FScrollVerGP->ScrollBar() : nullptr;
}

QScrollBar* TQuorScrollableGraphicPrimitive::ScrollHor() const {
    return FScrollHorGP ? FScrollHorGP->ScrollBar() : nullptr;
}

// Each setter creates or deletes bars to match the policy and then decides visibility, so a change
// takes effect at once.
void TQuorScrollableGraphicPrimitive::SetOverflow(TScrollOverflow overflow) {
    FOverflowX = overflow;
    FOverflowY = overflow;
    CreateScrollBars();
    UpdateScrollBars();
}

void TQuorScrollableGraphicPrimitive::SetOverflowX(TScrollOverflow overflow) {
    FOverflowX = overflow;
    CreateScrollBars();
    UpdateScrollBars();
}

void TQuorScrollableGraphicPrimitive::SetOverflowY(TScrollOverflow overflow) {
    FOverflowY = overflow;
    CreateScrollBars();
    UpdateScrollBars();
}

TQuorScrollBarPrimitive* TQuorScrollableGraphicPrimitive::CreateBar(Qt::Orientation orientation) {
    auto* bar = new TQuorScrollBarPrimitive(this);
    SetFixedGPX(bar, true);
    SetFixedGPY(bar, true);
    QScrollBar* scrollBar = bar->ScrollBar();
    scrollBar->setOrientation(orientation);
    // The bar has its thickness from the start, so the first decision about the bars measures right.
    const TSize hint = bar->SizeHint();
    // Only the thickness matters here; SetScrollBarPos later gives the bar its length and
    // position.
    bar->SetRect(orientation == Qt::Horizontal ? TRect(0, 0, 0, hint.cy) : TRect(0, 0, hint.cx, 0));
    // The scroll bar is the connection's context object, so the connection ends when that
    // QScrollBar is destroyed; every value change, including setValue from WheelEvent, reaches
    // ScrollHorChanged or ScrollVerChanged.
    if (orientation == Qt::Horizontal)
        QObject::connect(scrollBar, &QScrollBar::valueChanged, scrollBar,
                         [this](int v) { ScrollHorChanged(v); });
    else
        QObject::connect(scrollBar, &QScrollBar::valueChanged, scrollBar,
                         [this](int v) { ScrollVerChanged(v); });
    return bar;
}

// Any policy but None wants a bar; calling this again with unchanged policies creates and deletes
// nothing, so existing bars keep their state.
void TQuorScrollableGraphicPrimitive::CreateScrollBars() {
    const auto wanted = [](TScrollOverflow overflow) { return overflow != TScrollOverflow::gsoNone; };
    if (wanted(FOverflowX) && !FScrollHorGP)
        FScrollHorGP = CreateBar(Qt::Horizontal);
    else if (!wanted(FOverflowX) && FScrollHorGP) {
        delete FScrollHorGP;
        FScrollHorGP = nullptr;
    }
    if (wanted(FOverflowY) && !FScrollVerGP)
        FScrollVerGP = CreateBar(Qt::Vertical);
    else if (!wanted(FOverflowY) && FScrollVerGP) {
        delete FScrollVerGP;
        FScrollVerGP = nullptr;
    }
}

// Takes a strip off the base content rectangle for each visible bar; std::max stops the rectangle
// from inverting, e.g. a 10-pixel-high area with a 16-pixel bar gets zero height.
TRect TQuorScrollableGraphicPrimitive::BoundedRect() const {
    TRect r = TQuorGraphicPrimitive::BoundedRect();
    if (FScrollHorGP && FScrollHorGP->GetVisibility())
        r.Bottom = std::max(r.Top, r.Bottom - FScrollHorGP->GetHeight());
    if (FScrollVerGP && FScrollVerGP->GetVisibility())
        r.Right = std::max(r.Left, r.Right - FScrollVerGP->GetWidth());
    return r;
}

// Unlike BoundedRect this ignores visibility, giving the smallest content size a bar decision can
// leave, which Decide compares against.
TSize TQuorScrollableGraphicPrimitive::MinBoundedSize() const {
    const TRect content = TQuorGraphicPrimitive::BoundedRect();
    return {content.Width() - (FScrollVerGP ? FScrollVerGP->GetWidth() : 0),
            content.Height() - (FScrollHorGP ? FScrollHorGP->GetHeight() : 0)};
}

void TQuorScrollableGraphicPrimitive::UpdateScrollBars() {
    const TSize min = MinBoundedSize();
    const TSize view = FViewSize;
    const int vbarWidth = FScrollVerGP ? FScrollVerGP->GetWidth() : 0;
    const int hbarHeight = FScrollHorGP ? FScrollHorGP->GetHeight() : 0;
    TBarState horizontal = Decide(InitialState(FOverflowX), view.cx, min.cx, vbarWidth);
    TBarState vertical = Decide(InitialState(FOverflowY), view.cy, min.cy, hbarHeight);
    // Two undecided axes each fit while the other bar is hidden, so hiding both fits, e.g. a
    // 410x310 view in 416x316 with 16-pixel bars. Otherwise the undecided axis follows the decided
    // one: a shown bar takes the strip it needed, a hidden one gives it back.
    if (horizontal == TBarState::Undecided && vertical == TBarState::Undecided) {
        horizontal = TBarState::Off;
        vertical = TBarState::Off;
    } else if (horizontal == TBarState::Undecided) {
        horizontal = vertical;
    } else if (vertical == TBarState::Undecided) {
        vertical = horizontal;
    }
    if (FScrollHorGP)
        FScrollHorGP->SetVisibility(horizontal == TBarState::On);
    if (FScrollVerGP)
        FScrollVerGP->SetVisibility(vertical == TBarState::On);
    // Bars are placed before BoundedRect is read below, because BoundedRect subtracts the sizes of
    // the visible bars.
    SetScrollBarPos();

    // The maximum is the largest scroll offset; one arrow step is one page.
    const TRect b = BoundedRect();
    if (QScrollBar* bar = ScrollHor()) {
        // Example: a 1000-pixel-wide view in a 400-pixel bounded width gives a range of 0 to 600;
        // a narrower view gives 0 to 0.
        bar->setRange(0, std::max(0, view.cx - b.Width()));
        bar->setSingleStep(b.Width());
        bar->setPageStep(b.Width());
    }
    if (QScrollBar* bar = ScrollVer()) {
        bar->setRange(0, std::max(0, view.cy - b.Height()));
        bar->setSingleStep(b.Height());
        bar->setPageStep(b.Height());
    }
}

// The horizontal bar lies along the bottom and stops short of a visible vertical bar, the vertical
// bar along the right stops above a visible horizontal one, so they never overlap in the corner.
void TQuorScrollableGraphicPrimitive::SetScrollBarPos() {
    // A hidden bar keeps its thickness, so the next decision measures the content without it correctly.
    const int hThick = FScrollHorGP ? FScrollHorGP->SizeHint().cy : 0;
    const int vThick = FScrollVerGP ? FScrollVerGP->SizeHint().cx : 0;
    const int hh = FScrollHorGP && FScrollHorGP->GetVisibility() ? hThick : 0;
    const int vw = FScrollVerGP && FScrollVerGP->GetVisibility() ? vThick : 0;
    const TRect c = TQuorGraphicPrimitive::BoundedRect();
    if (FScrollHorGP)
        FScrollHorGP->SetRect(TRect(TPoint(0, c.Height() - hThick), c.Width() - vw, hThick));
    if (FScrollVerGP)
        FScrollVerGP->SetRect(TRect(TPoint(c.Width() - vThick, 0), vThick, c.Height() - hh));
}

TRect TQuorScrollableGraphicPrimitive::ViewRect() const {
    TRect r = GetRect();
    r.SetWidth(std::max(r.Width(), FViewSize.cx));
    r.SetHeight(std::max(r.Height(), FViewSize.cy));
    return r;
}

void TQuorScrollableGraphicPrimitive::UpdateLayout() {
    UpdateScrollBars();
    TQuorGraphicPrimitive::UpdateLayout();
}

// Reached from the bar's valueChanged, so the stored offset follows the bar; SetScrollX alone does
// not move the bar.
void TQuorScrollableGraphicPrimitive::ScrollHorChanged(int value) {
    FScrollX = value;
    ScrollXEvent(value);
}

void TQuorScrollableGraphicPrimitive::ScrollVerChanged(int value) {
    FScrollY = value;
    ScrollYEvent(value);
}

void TQuorScrollableGraphicPrimitive::ScrollXEvent(int) {
    if (FUpdateOnScrolling)
        Update();
}

void TQuorScrollableGraphicPrimitive::ScrollYEvent(int) {
    if (FUpdateOnScrolling)
        Update();
}

void TQuorScrollableGraphicPrimitive::WheelEvent(const TPoint&, TShiftState shift, int wheelDelta,
                                                 bool& handled) {
    const bool horizontal = shift.testFlag(ssHorizontal);
    TQuorScrollBarPrimitive* barGP = horizontal ? FScrollHorGP : FScrollVerGP;
    if (!barGP)
        return;
    QScrollBar* bar = barGP->ScrollBar();
    const TQuorGraphicControl* host = GraphicControl();
    // Without a host the pixel delta is 0 and the notch path is taken.
    const TPoint pixels = host ? host->GetWheelPixelDelta() : TPoint();
    const int pixelDelta = horizontal ? pixels.X : pixels.Y;
    // The bar clamps the value to its range and reports the change through its handler.
    if (pixelDelta != 0 && ScrollsInPixels(horizontal)) {
        (horizontal ? FWheelLinesX : FWheelLinesY) = 0;
        // Pixel scrolling drops any partial notch so a later notch starts from zero; a positive
        // delta lowers the value, towards the start.
        bar->setValue(bar->value() - pixelDelta);
    } else {
        // Example: one notch (wheelDelta 120) with WheelScrollLines 1 takes one line and lowers
        // the value by one single step.
        bar->setValue(bar->value() - TakeWheelLines(horizontal, wheelDelta) * bar->singleStep());
    }
    handled = true;
}

// Example with WheelScrollLines 1: deltas of 40 leave 40, 80, then 120, which yields one line and
// a remainder of 0; with 80 left, a delta of -40 first clears it, leaving -40 and no line.
int TQuorScrollableGraphicPrimitive::TakeWheelLines(bool horizontal, int wheelDelta) {
    // Counted in notch units (1/120 of a line), so that parts add up exactly.
    int& left = horizontal ? FWheelLinesX : FWheelLinesY;
    const int units = wheelDelta * WheelScrollLines();
    if ((left < 0) != (units < 0))
        left = 0; // a turn the other way starts afresh
    left += units;
    // Integer division keeps the sign, so -250 gives -2 lines and leaves -10.
    const int whole = left / WheelNotch; // towards zero
    left -= whole * WheelNotch;
    return whole;
}

// ---------------------------------------------------------------- paint buffer

TQuorGraphicPaintBuffer::TQuorGraphicPaintBuffer() {
    Reset();
}
TQuorGraphicPaintBuffer::~TQuorGraphicPaintBuffer() = default;

void TQuorGraphicPaintBuffer::Reset() {
    if (!FBuffer.isNull())
        FBuffer.fill(ToQColor(BufferResetColor));
    FEmpty = true;
}

void TQuorGraphicPaintBuffer::setSize(const QSizeF& size) {
    const QSize pixels(int(Round(size.width())), int(Round(size.height())));
    if (FBuffer.size() == pixels)
        return;
    // An empty size such as 0x20 gives a null bitmap, which PaintEvent skips; an unchanged pixel
    // size keeps the bitmap and its content.
    FBuffer = pixels.isEmpty() ? QImage() : QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    Reset();
}

TQuorPainter& TQuorGraphicPaintBuffer::BeginPaint() {
    FPainter.reset(); // an image takes one painter at a time
    FPainter = std::make_unique<TQuorPainter>(&FBuffer, 1.0f);
    FPainter->Clear(BufferPaintColor);
    return *FPainter;
}

void TQuorGraphicPaintBuffer::EndPaint() {
    FPainter.reset();
    FEmpty = false;
}

// ---------------------------------------------------------------- buffered primitive

TQuorBufferedGraphicPrimitive::TQuorBufferedGraphicPrimitive(TQuorGraphicControl* control,
                                                             TQuorGraphicPrimitive* parentPrimitive)
    : TQuorGraphicPrimitive(control, parentPrimitive) {}

TQuorBufferedGraphicPrimitive::TQuorBufferedGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive)
    : TQuorBufferedGraphicPrimitive(parentPrimitive ? parentPrimitive->GraphicControl() : nullptr,
                                    parentPrimitive) {}

namespace {
// One paint into the buffer. Its painter is closed on every exit; a paint that did not finish leaves the
// buffer empty, so the next paint renders it again.
class TBufferPaint {
public:
    explicit TBufferPaint(TQuorGraphicPaintBuffer& buffer)
        : FBuffer(buffer)
        , FPainter(buffer.BeginPaint()) {}
    // EndPaint comes first so the painter is gone before Reset fills the bitmap, and so Reset's
    // empty flag is the one that remains when the paint did not finish, for example when
    // BufferPaintEvent throws.
    ~TBufferPaint() {
        FBuffer.EndPaint();
        if (!FFinished)
            FBuffer.Reset();
    }
    TBufferPaint(const TBufferPaint&) = delete;
    TBufferPaint& operator=(const TBufferPaint&) = delete;

    TQuorPainter& Painter() const { return FPainter; }
    void Finished() { FFinished = true; }

private:
    TQuorGraphicPaintBuffer& FBuffer;
    TQuorPainter& FPainter;
    bool FFinished = false;
};
} // namespace

void TQuorBufferedGraphicPrimitive::PaintEvent(TQuorPainter& painter) {
    if (FPaintBuffer.buffer().isNull())
        return;
    // Rendering happens only while the buffer is empty, i.e. after construction, a size change,
    // Reset or Update; otherwise the stored bitmap is reused.
    if (FPaintBuffer.isEmpty()) {
        TBufferPaint paint(FPaintBuffer);
        BufferPaintEvent(paint.Painter());
        paint.Finished();
    }
    painter.DrawBitmap(BoundedRect(), FPaintBuffer.buffer(), true);
}

// Emptying first means the next PaintEvent renders afresh.
void TQuorBufferedGraphicPrimitive::Update(const TRect& r) {
    FPaintBuffer.Reset();
    TQuorGraphicPrimitive::Update(r);
}

void TQuorBufferedGraphicPrimitive::ResizeEvent(const TRect& rect) {
    const TRect bounded = BoundedRect();
    FPaintBuffer.setSize(QSizeF(bounded.Width(), bounded.Height()));
    TQuorGraphicPrimitive::ResizeEvent(rect);
}

} // namespace Quor
