#pragma once
// The banded view's header and root primitive, and the drag of band and column headers. The header stacks
// the band levels above the column area: root bands side by side, nested bands below their parents, bottom
// bands reaching down to the columns, which sit in column rows under them. A dragged header's top and bottom
// fifths make new column rows and band levels.

#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"

namespace Quor {

class TQuorGridBandedTableView;
class TQuorGridTableBand;

class TQuorGridBandedTableHeaderGraphic : public TQuorGridTableHeaderGraphic {
public:
    TQuorGridBandedTableHeaderGraphic(TQuorGraphicPrimitive* parent, TQuorGridBandedTableView* view);

    TQuorGridTableColumnQuickButtonGraphic* GetQuickBandButton() const { return FQuickBandButton; }
    int GetBandAreaHeight() const { return FBandAreaHeight; }
    int LayoutHeader(int width) override;

private:
    // Places a band and its subtree at a point with `levels` band levels below it; `first` and `last` say
    // whether it is at an outer end of the header.
    void LayoutBand(TQuorGridTableBand* band, int x, int y, int levels, bool first, bool last);
    // Places the column rows of a bottom band from a top edge; answers the height they take.
    int LayoutColumnRows(TQuorGridTableBand* band, int top, int lineHeight);
    void PlaceHeader(TQuorGridColumnPrimitive* header, const TRect& rect, bool fixed);
    void HideUnshownHeaders();

    TQuorGridBandedTableView* FBandedView;                    // not owned
    TQuorGridTableColumnQuickButtonGraphic* FQuickBandButton; // a child, left of the band levels
    int FBandAreaHeight = 0;
};

class TQuorGridBandedTableViewGraphic : public TQuorGridTableViewGraphic {
public:
    using TQuorGridTableViewGraphic::TQuorGridTableViewGraphic;
    TQuorGridBandedTableHeaderGraphic* GetBandedHeader() const;

protected:
    TQuorGridTableHeaderGraphic* CreateHeaderGraphic(TQuorGridTableView* view) override;
};

class TQuorGridBandedTableDragColumnObject : public TQuorGridTableDragColumnObject {
public:
    TQuorGridBandedTableDragColumnObject(TQuorGraphicPrimitive* source, TQuorGridBandedTableView* view,
                                         TQuorGridTableColumnBase* column, const TPoint& grabPoint);

    // The zone of a point inside a header of a size: the top and bottom fifths when vertical zones are
    // allowed, else the left or right half.
    static TQuorGridLayoutZone ZoneOf(const TPoint& local, int width, int height, bool vertical);

    int GetSourceBandIndex() const { return FSourceBandIndex; }
    int GetSourceRowIndex() const { return FSourceRowIndex; }
    int GetInsertedRowIndex() const { return FInsertedRowIndex; }
    TQuorGridLayoutZone GetBandZone() const { return FBandZone; }
    void Clear();

    bool CheckDropColumnTarget(TQuorGridTableColumnBase* target, const TPoint& local) override;
    void MoveEvent(const TPoint& pos) override;
    void AcceptEvent() override;

private:
    bool CheckBandDrop(TQuorGridTableBand* band, TQuorGridTableColumnBase* target, const TPoint& local);
    bool CheckColumnDrop(TQuorGridTableColumnBase* target, const TPoint& local);
    // The insertion line at a target's left or right edge (vertical arrows), or along its top or bottom edge
    // over a width (the horizontal arrows at its two ends).
    void ShowEdgeMarks(const TQuorGridColumnPrimitive* header, TQuorGridLayoutZone zone, int lineWidth);

    TQuorGridBandedTableView* FBandedView; // not owned
    int FSourceBandIndex = -1;
    int FSourceRowIndex = -1;
    int FInsertedRowIndex = -1;
    TQuorGridLayoutZone FBandZone = TQuorGridLayoutZone::ZoneUndefined;
};

} // namespace Quor
