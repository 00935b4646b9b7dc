/*
 * Handles the mouse side of a dock splitter. Qt mouse events become positions in the relative
 * panel's coordinates. A left press records the start point and the splitter's rectangle, and each
 * later move offsets that rectangle by the drag distance, clamps it to the band the subclass
 * reports and hands it to DoReposition. Whether a drag is running is kept only in the pressed
 * position, which MouseUp resets. Locked splitters ignore presses and moves and show no resize
 * cursor, and painting fills the background before drawing the style's splitter handle.
 */
#include "Docking/QuorDockSplitterBase.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockLayoutPanel.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorInput.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

QUOR_UNIT("Source/Docking/QuorDockingPanelSplitter");

namespace Quor {

TQuorDockSplitterBase::TQuorDockSplitterBase(TQuorDockLayoutPanelBase* layoutPanel)
    : TQuorCustomStyledControl(layoutPanel)
    , FLayoutPanel(layoutPanel) {
    QUOR_ASSERT(layoutPanel);
    SetStyleLookup("splitterstyle");
}

TQuorDockPanelBase* TQuorDockSplitterBase::GetRelativePanel() const {
    return FLayoutPanel;
}

QRectF TQuorDockSplitterBase::GetRelativeRect() const {
    const TQuorDockPanelBase* relative = GetRelativePanel();
    if (relative == parentWidget())
        return FBounds;
    // When the splitter is not a direct child of the relative panel, FBounds is in another
    // parent's coordinates, so the top-left corner is carried through global coordinates while the
    // size is kept.
    return QRectF(relative->mapFromGlobal(mapToGlobal(QPointF(0, 0))), FBounds.size());
}

void TQuorDockSplitterBase::SetBounds(const QRectF& rect) {
    FBounds = rect;
    // FBounds keeps the fractional rectangle while the widget gets the rounded one, and
    // GetRelativeRect reads FBounds, so drag arithmetic keeps sub-pixel positions.
    setGeometry(ToQRect(RoundRect(rect)));
}

bool TQuorDockSplitterBase::IsLocked() const {
    const TQuorDockPanelManagerBase* manager = FLayoutPanel->DockManager();
    return manager && manager->IsSplittersLocked();
}

// A locked splitter does not offer to resize.
void TQuorDockSplitterBase::UpdateCursor() {
    if (IsLocked())
        unsetCursor();
    else
        setCursor(ToQtCursorShape(IsHorizontal() ? crVSplit : crHSplit));
}

void TQuorDockSplitterBase::MouseDown(const QPointF& pos) {
    if (IsLocked())
        return;
    // Cleared so the band from an earlier drag cannot clamp this one; CalcAllowedRect fills them
    // again on every move.
    FAllowedRect = QRectF();
    FUnitedRect = QRectF();
    FPressedPos = pos;
    FPressedGeometry = GetRelativeRect();
    Pressed();
}

void TQuorDockSplitterBase::MouseMove(const QPointF& pos) {
    if (!IsPressed() || IsLocked())
        return;
    const QPointF delta = pos - FPressedPos;
    // When the subclass reports no allowed band, the move is dropped and the splitter stays put.
    if (delta.isNull() || !CalcAllowedRect(FAllowedRect, FUnitedRect))
        return;
    // Offsetting from the pressed rectangle, not the current one, keeps clamping from
    // accumulating: pressed top 100, drag of 30 and a band of 50 to 120 give 130, clamped to 120.
    QPointF topLeft = FPressedGeometry.topLeft() + delta;
    topLeft.setX(qBound(FAllowedRect.left(), topLeft.x(), FAllowedRect.right()));
    topLeft.setY(qBound(FAllowedRect.top(), topLeft.y(), FAllowedRect.bottom()));
    const QRectF current = GetRelativeRect();
    // A horizontal bar moves only vertically, so its x goes back to the pressed value; when the
    // clamped position equals the current one nothing is repositioned.
    if (IsHorizontal()) {
        topLeft.setX(FPressedGeometry.left());
        if (topLeft.y() == current.top())
            return;
    } else {
        topLeft.setY(FPressedGeometry.top());
        if (topLeft.x() == current.left())
            return;
    }
    // DoReposition runs while the batch is alive, and the batch ends when this method returns.
    const TQuorDockManagerBatch batch(FLayoutPanel->DockManager());
    DoReposition(QRectF(topLeft, FPressedGeometry.size()), FUnitedRect);
}

void TQuorDockSplitterBase::MouseUp() {
    // Only the pressed state is cleared; the allowed and united rectangles of the last move stay
    // readable through their getters.
    FPressedPos = CursorPositionInvalid;
}

QPointF TQuorDockSplitterBase::RelativePos(const QPointF& globalPos) const {
    return GetRelativePanel()->mapFromGlobal(globalPos);
}

void TQuorDockSplitterBase::mousePressEvent(QMouseEvent* event) {
    // Qt keeps sending the moves to the pressed widget until the release: that is the capture.
    if (event->button() == Qt::LeftButton)
        QuorGuard([&] { MouseDown(RelativePos(event->globalPosition())); });
    event->accept();
}

void TQuorDockSplitterBase::mouseMoveEvent(QMouseEvent* event) {
    // Moves arrive with or without a button held; MouseMove ignores those that follow no press.
    QuorGuard([&] { MouseMove(RelativePos(event->globalPosition())); });
    event->accept();
}

void TQuorDockSplitterBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        MouseUp();
    event->accept();
}

void TQuorDockSplitterBase::resizeEvent(QResizeEvent* event) {
    TQuorCustomStyledControl::resizeEvent(event);
    // The cursor is refreshed on every resize, which also picks up a change in the manager's lock.
    QuorGuard([&] { UpdateCursor(); });
}

void TQuorDockSplitterBase::paintEvent(QPaintEvent*) {
    QuorGuard([&] {
        {
            // This painter is scoped so it ends before the QPainter below opens on the same
            // widget, since a widget takes one active painter at a time.
            TQuorPainter painter(this);
            painter.FillRect(painter.ToPixelRect(QRectF(rect())), PanelDefaultColor);
        }
        // The style's own splitter handle with its grip.
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        option.rect = rect();
        // For CE_Splitter, QStyle's horizontal state means a handle between side-by-side panes,
        // which is a vertical bar, so it is set when this splitter is not horizontal.
        if (!IsHorizontal())
            option.state |= QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
    });
}

} // namespace Quor
