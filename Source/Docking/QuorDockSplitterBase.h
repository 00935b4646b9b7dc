#pragma once
// Splitters: a thin bar the user drags to share room between panels. Positions are taken in the
// coordinates of a relative panel; a drag is clamped to the band CalcAllowedRect allows and applied by
// DoReposition inside a manager batch, so the layout is recomputed once when the batch ends.

#include "Base/QuorStyledControls.h"
#include "Docking/QuorDockingConst.h"

#include <QRectF>

namespace Quor {

class TQuorDockLayoutPanelBase;
class TQuorDockPanelBase;

class TQuorDockSplitterBase : public TQuorCustomStyledControl {
    Q_OBJECT

public:
    explicit TQuorDockSplitterBase(TQuorDockLayoutPanelBase* layoutPanel);

    virtual TQuorDockPanelBase* GetRelativePanel() const;
    virtual void DoReposition(const QRectF& rect, const QRectF& united) = 0;
    virtual bool CalcAllowedRect(QRectF& allowed, QRectF& united) = 0;
    // A horizontal splitter is a horizontal bar: it moves up and down.
    virtual bool IsHorizontal() const = 0;

    TQuorDockLayoutPanelBase* GetLayoutPanel() const { return FLayoutPanel; }
    // The splitter's rectangle in the relative panel's coordinates.
    QRectF GetRelativeRect() const;
    bool IsPressed() const { return FPressedPos != CursorPositionInvalid; }
    // The manager's splitters are locked: presses start no drag and the cursor offers no resize.
    bool IsLocked() const;
    void UpdateCursor();
    QRectF GetBounds() const { return FBounds; }
    void SetBounds(const QRectF& rect);
    QRectF GetAllowedRect() const { return FAllowedRect; }
    QRectF GetUnitedRect() const { return FUnitedRect; }

    // The mouse in the relative panel's coordinates; the Qt mouse handlers translate to these.
    void MouseDown(const QPointF& pos);
    void MouseMove(const QPointF& pos);
    void MouseUp();

protected:
    // A press is about to start a drag.
    virtual void Pressed() {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF RelativePos(const QPointF& globalPos) const;

    TQuorDockLayoutPanelBase* FLayoutPanel;
    QRectF FAllowedRect;
    QRectF FUnitedRect;
    QPointF FPressedPos = CursorPositionInvalid;
    QRectF FPressedGeometry;
    QRectF FBounds;
};

} // namespace Quor
