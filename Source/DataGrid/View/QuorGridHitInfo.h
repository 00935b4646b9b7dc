#pragma once
// What a point of the grid is over: the kind of element (every grid primitive carries its kind as its
// identifier), the view, and the row and column concerned.

#include "DataGrid/Model/QuorDataGridModelController.h"

namespace Quor {

class TQuorGraphicPrimitive;
class TQuorGridViewBase;

class TQuorGridHitInfo {
public:
    enum TInfo : quint8 {
        hitUnknown = 0,
        hitFieldChooser = 1,
        hitGroupPanel = 2,
        hitView = 3,
        hitColumn = 4,
        hitTabColumn = 5,
        hitColumnFilterButton = 6,
        hitBand = 7,
        hitCell = 8,
        hitPreviewCell = 9,
        hitCellButton = 10,
        hitGroupSummaryCell = 11,
        hitFooterSummaryCell = 12,
        hitGroupRow = 13,
        hitGroupBranchButton = 14,
    };
    // Identifiers may carry other bits above these.
    static constexpr int InfoMask = 0x7F;

    TQuorGridHitInfo(TInfo info, TQuorGridViewBase* view, const TQuorGridCell& cell)
        : FInfo(info)
        , FView(view)
        , FCell(cell) {}
    // The record for the primitive under a point (nil: over nothing).
    static std::unique_ptr<TQuorGridHitInfo> Create(TQuorGridViewBase* view, TQuorGraphicPrimitive* hit);

    TInfo GetInfo() const { return FInfo; }
    TQuorGridViewBase* GetView() const { return FView; }
    TQuorGridRow* GetRow() const { return FCell.GetRow(); }
    int GetColumnIndex() const { return FCell.GetColumnIndex(); }
    TModelIndex GetModelIndex() const { return FCell.GetModelIndex(); }

private:
    TInfo FInfo;
    TQuorGridViewBase* FView;
    TQuorGridCell FCell;
};

// Primitives that stand for a column, a row or a cell tell the hit test which; the hit test asks through
// this interface so that it needs no knowledge of the concrete primitives.
class IQuorGridHitSource {
public:
    virtual ~IQuorGridHitSource() = default;
    // The column index the primitive stands for, -1 when none.
    virtual int HitColumnIndex() const { return -1; }
    // The grid row the primitive stands for, nil when none.
    virtual TQuorGridRow* HitRow() const { return nullptr; }
};

} // namespace Quor
