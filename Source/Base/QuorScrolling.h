#pragma once
// Scrollable primitives (children in a larger virtual area, scrolled by two embedded scroll bars) and
// buffered primitives (rendered once into a bitmap, repainted from it until invalidated).

#include "Base/QuorEmbedGraphicPrimitive.h"
#include "Base/QuorGraphicPrimitive.h"

#include <QImage>

#include <memory>

class QScrollBar;

namespace Quor {

class TQuorPainter;

class TQuorScrollableGraphicPrimitive : public TQuorGraphicPrimitive {
public:
    // Bar policy per axis.
    enum class TScrollOverflow { gsoNone, gsoVisible, gsoAuto };

    TQuorScrollableGraphicPrimitive(TQuorGraphicControl* control, TQuorGraphicPrimitive* parentPrimitive);
    explicit TQuorScrollableGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive);

    TQuorScrollBarPrimitive* ScrollVerGP() const { return FScrollVerGP; }
    TQuorScrollBarPrimitive* ScrollHorGP() const { return FScrollHorGP; }
    QScrollBar* ScrollVer() const;
    QScrollBar* ScrollHor() const;

    // The setters store only: no invalidation, no bar update.
    int ScrollX() const { return FScrollX; }
    int ScrollY() const { return FScrollY; }
    void SetScrollX(int x) { FScrollX = x; }
    void SetScrollY(int y) { FScrollY = y; }
    TScrollOverflow OverflowX() const { return FOverflowX; }
    TScrollOverflow OverflowY() const { return FOverflowY; }
    void SetOverflow(TScrollOverflow overflow);
    void SetOverflowX(TScrollOverflow overflow);
    void SetOverflowY(TScrollOverflow overflow);
    // Size of the virtual content in pixels; owners call UpdateScrollBars (or UpdateLayout) afterwards.
    TSize ViewSize() const { return FViewSize; }
    void SetViewSize(const TSize& size) { FViewSize = size; }
    bool IsUpdateOnScrolling() const { return FUpdateOnScrolling; }
    void SetUpdateOnScrolling(bool updateOn) { FUpdateOnScrolling = updateOn; }

    // The content rectangle inside the borders without the strips of the visible bars.
    TRect BoundedRect() const;
    // The content size inside the borders minus the strips of the bars that exist, shown or not.
    TSize MinBoundedSize() const;

    void CreateScrollBars();
    // Decides which bars show, places them and sets their ranges.
    virtual void UpdateScrollBars();
    void SetScrollBarPos();
    virtual bool CanScrollX() const { return true; }
    virtual bool CanScrollY() const { return true; }
    // Called with the new offset when a bar moves; repaints when update-on-scrolling is set.
    virtual void ScrollXEvent(int x);
    virtual void ScrollYEvent(int y);

    TRect ViewRect() const override;
    void UpdateLayout() override;
    bool IsScrollable() const override { return true; }
    // A wheel notch scrolls WheelScrollLines lines of the bar's single step (one page here); parts of a
    // notch add up until they make a whole line. A touchpad's pixel distance moves an axis that counts
    // pixels by exactly that distance. Unhandled (so it bubbles) when the axis has no bar.
    void WheelEvent(const TPoint& point, TShiftState shift, int wheelDelta, bool& handled) override;
    virtual int WheelScrollLines() const { return 1; }
    // Whether an axis's bar counts pixels (rather than rows or other items).
    virtual bool ScrollsInPixels(bool /*horizontal*/) const { return true; }
    int GetScrollX() const override { return FScrollX; }
    int GetScrollY() const override { return FScrollY; }
    const TQuorGraphicPrimitive* ScrollBarVerGP() const override { return FScrollVerGP; }
    const TQuorGraphicPrimitive* ScrollBarHorGP() const override { return FScrollHorGP; }

    void ScrollVerChanged(int value);
    void ScrollHorChanged(int value);

private:
    TQuorScrollBarPrimitive* CreateBar(Qt::Orientation orientation);
    // Whole lines of the notches given plus those left over; what remains of a line is kept.
    int TakeWheelLines(bool horizontal, int wheelDelta);

    TQuorScrollBarPrimitive* FScrollVerGP = nullptr; // a child: owned through the tree
    TQuorScrollBarPrimitive* FScrollHorGP = nullptr;
    int FScrollX = 0;
    int FScrollY = 0;
    TScrollOverflow FOverflowX = TScrollOverflow::gsoNone;
    TScrollOverflow FOverflowY = TScrollOverflow::gsoNone;
    TSize FViewSize;
    bool FUpdateOnScrolling = false;
    int FWheelLinesX = 0; // what the wheel left of a line, per axis, in 1/120 of a line
    int FWheelLinesY = 0;
};

// An off-screen bitmap that a primitive paints into once and then repaints from.
class TQuorGraphicPaintBuffer {
public:
    TQuorGraphicPaintBuffer();
    ~TQuorGraphicPaintBuffer();

    // Opaque black, marked empty.
    void Reset();
    // Resizes (rounded) and resets; nothing when the size is the same.
    void setSize(const QSizeF& size);
    // A painter on the bitmap, which is first filled opaque white.
    TQuorPainter& BeginPaint();
    void EndPaint();
    const QImage& buffer() const { return FBuffer; }
    bool isEmpty() const { return FEmpty; }

private:
    std::unique_ptr<TQuorPainter> FPainter;
    QImage FBuffer;
    bool FEmpty = true;
};

class TQuorBufferedGraphicPrimitive : public TQuorGraphicPrimitive {
public:
    TQuorBufferedGraphicPrimitive(TQuorGraphicControl* control, TQuorGraphicPrimitive* parentPrimitive);
    explicit TQuorBufferedGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive);

    void PaintEvent(TQuorPainter& painter) override;
    // Every invalidation forces the buffer to be rendered again.
    void Update(const TRect& r) override;
    using TQuorGraphicPrimitive::Update;
    void ResizeEvent(const TRect& rect) override;
    void ResetPaintBuffer() { FPaintBuffer.Reset(); }
    const TQuorGraphicPaintBuffer& PaintBuffer() const { return FPaintBuffer; }

protected:
    // Draws the content into the buffer, in buffer pixels.
    virtual void BufferPaintEvent(TQuorPainter& painter) = 0;

private:
    TQuorGraphicPaintBuffer FPaintBuffer;
};

} // namespace Quor
