/*
 * Builds a hit record from the primitive under a point. The primitive's identifier is masked to
 * its kind. The primitive is asked through IQuorGridHitSource for a row and a column, but only
 * where that kind carries them; otherwise a fixed column index per kind is used.
 */
#include "DataGrid/View/QuorGridHitInfo.h"

#include "Base/QuorGraphicPrimitive.h"
#include "DataGrid/View/QuorGridViewBase.h"

namespace Quor {

namespace {

// The column index a kind reports when its primitive names no column.
int ColumnWithout(TQuorGridHitInfo::TInfo info) {
    // Header-like kinds fall back to 0 rather than -1, and HasColumn uses that 0 to recognise
    // them. For example, a hitBand whose primitive reports -1 still yields column 0, while a
    // hitGroupRow yields -1.
    switch (info) {
    case TQuorGridHitInfo::hitColumn:
    case TQuorGridHitInfo::hitColumnFilterButton:
    case TQuorGridHitInfo::hitBand:
    case TQuorGridHitInfo::hitFooterSummaryCell:
        return 0;
    default:
        return -1;
    }
}

// Only these four kinds ask the source for a row; any other kind gets nil, even from a primitive
// that implements HitRow.
bool HasRow(TQuorGridHitInfo::TInfo info) {
    return info == TQuorGridHitInfo::hitCell || info == TQuorGridHitInfo::hitCellButton ||
           info == TQuorGridHitInfo::hitGroupSummaryCell || info == TQuorGridHitInfo::hitGroupRow;
}

bool HasColumn(TQuorGridHitInfo::TInfo info) {
    return ColumnWithout(info) == 0 || info == TQuorGridHitInfo::hitCell ||
           info == TQuorGridHitInfo::hitCellButton || info == TQuorGridHitInfo::hitGroupSummaryCell;
}

} // namespace

std::unique_ptr<TQuorGridHitInfo> TQuorGridHitInfo::Create(TQuorGridViewBase* view,
                                                           TQuorGraphicPrimitive* hit) {
    // A nil hit, or a masked value above hitGroupBranchButton, becomes hitUnknown. For example, an
    // identifier of 0x88 masks to 8, which is hitCell.
    const int id = hit ? (hit->GetID() & InfoMask) : hitUnknown;
    const TInfo info = id <= hitGroupBranchButton ? TInfo(id) : hitUnknown;
    // A primitive without the interface yields no row, and its column comes only from
    // ColumnWithout.
    const auto* source = dynamic_cast<const IQuorGridHitSource*>(hit);
    TQuorGridRow* row = source && HasRow(info) ? source->HitRow() : nullptr;
    int column = source && HasColumn(info) ? source->HitColumnIndex() : -1;
    if (column < 0)
        column = ColumnWithout(info);
    if (info == hitCellButton && !row)
        column = -1; // a button without a cell
    // Without a row, the cell is built from the controller with row index -1; the controller is
    // nil when there is no view.
    TQuorGridModelController* controller = view ? &view->GetModelController() : nullptr;
    return std::make_unique<TQuorGridHitInfo>(
        info, view, row ? TQuorGridCell(row, column) : TQuorGridCell(controller, -1, column));
}

} // namespace Quor
