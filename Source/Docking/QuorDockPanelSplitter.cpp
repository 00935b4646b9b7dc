/*
 * Keeps the bar between two neighbours of a split inside the range their size limits allow, and
 * turns a new bar position into dock sizes for both. A press first has the split copy its
 * on-screen lengths into dock sizes; CalcAllowedRect then bounds the drag, and DoReposition
 * divides the same sum anew. The neighbours are held by QPointer, so if either one is destroyed,
 * both methods do nothing.
 */
#include "Docking/QuorDockPanelSplitter.h"

#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingPanelSplitter");

namespace Quor {

TQuorDockPanelSplitter::TQuorDockPanelSplitter(TQuorDockSplitLayoutPanel* layoutPanel,
                                               TQuorDockPanelBase* first, TQuorDockPanelBase* second)
    : TQuorDockSplitterBase(layoutPanel)
    , FFirst(first)
    , FSecond(second) {
    UpdateCursor();
}

TQuorDockSplitLayoutPanel* TQuorDockPanelSplitter::Split() const {
    return static_cast<TQuorDockSplitLayoutPanel*>(GetLayoutPanel());
}

// A horizontal split lays its panels side by side, so the bar between them is vertical.
bool TQuorDockPanelSplitter::IsHorizontal() const {
    return !Split()->GetHorizontal();
}

bool TQuorDockPanelSplitter::CalcAllowedRect(QRectF& allowed, QRectF& united) {
    if (!FFirst || !FSecond)
        return false;
    // Along the split's axis: widths for a vertical bar, heights for a horizontal one.
    const bool axis = !IsHorizontal();
    TQuorDockMinMaxSize first, second;
    FFirst->GetMinMaxData(first);
    FSecond->GetMinMaxData(second);
    united = FFirst->GetGeometry().united(FSecond->GetGeometry());
    allowed = united;
    const qreal unitedStart = axis ? united.left() : united.top();
    const qreal unitedEnd = axis ? united.right() : united.bottom();
    const qreal unitedLength = unitedEnd - unitedStart;
    // The first neighbour keeps at least its minimum, and never less than SplitterGapConst; the
    // second keeps its minimum plus the bar's width, counted from the far end.
    qreal start = unitedStart + qMax(SplitterGapConst, first.GetMinSize(axis));
    qreal end = unitedEnd - qMax(SplitterGapConst, second.GetMinSize(axis) + PM_SplitterWidth);
    // A maximum shorter than the pair's whole length caps how far the bar may move away from that
    // neighbour.
    if (unitedLength > first.GetMaxSize(axis))
        end = qMin(end, unitedStart + first.GetMaxSize(axis));
    if (unitedLength > second.GetMaxSize(axis))
        start = qMax(start, unitedEnd - second.GetMaxSize(axis) - PM_SplitterWidth);
    if (axis) {
        allowed.setLeft(start);
        allowed.setRight(end);
    } else {
        allowed.setTop(start);
        allowed.setBottom(end);
    }
    // False when the limits leave no room, so the bar cannot move.
    return !allowed.isEmpty();
}

void TQuorDockPanelSplitter::DoReposition(const QRectF& rect, const QRectF& united) {
    if (!FFirst || !FSecond)
        return;
    const bool axis = !IsHorizontal();
    QSizeF first = FFirst->GetDockSize();
    QSizeF second = FSecond->GetDockSize();
    const qreal sum = AxisLength(first, axis) + AxisLength(second, axis) + PM_SplitterWidth;
    // The bar's offset into the union is scaled onto the sum of the dock sizes, not onto pixels.
    // For example, with dock sizes of 100 each and the bar halfway, the first gets (200 +
    // PM_SplitterWidth) / 2 and the second that less PM_SplitterWidth, so the sum holds.
    const qreal offset = axis ? rect.left() - united.left() : rect.top() - united.top();
    const qreal length = AxisLength(united.size(), axis);
    const qreal firstLength = length > 0 ? offset / length * sum : 0;
    SetAxisLength(first, axis, firstLength);
    SetAxisLength(second, axis, sum - firstLength - PM_SplitterWidth);
    FFirst->SetDockSize(first);
    FSecond->SetDockSize(second);
}

void TQuorDockPanelSplitter::Pressed() {
    // This makes the sum used by DoReposition match what is on screen when the drag starts.
    Split()->AdjustSize();
}

} // namespace Quor
