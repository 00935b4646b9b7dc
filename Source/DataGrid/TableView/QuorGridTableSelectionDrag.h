#pragma once
// Dragging over the rows of a table view: the selection object spans a rubber band from the grab point to
// the pointer, scrolls the view every 25 ms while the pointer is outside the rows, and turns the band into
// one cell range per column it crosses (whole rows when it crosses none), replacing the selection. With
// dragging enabled a cell starts a cell drag instead, which no primitive of the grid accepts.

#include "Base/QuorDragDrop.h"
#include "Base/QuorGraphicPrimitive.h"
#include "DataGrid/Model/QuorGridRows.h"

#include <QTimer>

#include <vector>

namespace Quor {

class TQuorGridTableCellGraphic;
class TQuorGridTableView;

// The translucent red band of a selection drag.
class TQuorGridTableSelectionRubberBand : public TQuorGraphicPrimitive {
public:
    static constexpr TAlphaColor Color = 0xFFFF0000;
    static constexpr float Opacity = 0.7f;
    using TQuorGraphicPrimitive::TQuorGraphicPrimitive;
    void PaintEvent(TQuorPainter& painter) override;
};

class TQuorGridTableSelectionObject : public TQuorDragDropObject {
public:
    static constexpr int ScrollIntervalMs = 25;
    static constexpr int BandZIndex = 1000;

    // `grabbed` is the cell or group row pressed, `grabPoint` local to it; `anchorColumn` is -1 for a
    // group row (whole rows).
    TQuorGridTableSelectionObject(TQuorGridTableView* view, const TQuorGraphicPrimitive* grabbed, int anchorRow,
                                  int anchorColumn, const TPoint& grabPoint);
    ~TQuorGridTableSelectionObject() override;

    const TQuorGridTableSelectionRubberBand* GetRubberBand() const { return FRubberBandGP; }
    bool IsScrolling() const { return FScrollTimer.isActive(); }
    // The anchor in rows-panel coordinates, as the band uses it now.
    TPoint AnchorPoint() const;
    // The columns whose headers overlap, horizontally, the range between two rows-panel x values.
    std::vector<int> GetHeaderColumnListFromRange(int x1, int x2) const;

    void BeginEvent() override;
    void MoveEvent(const TPoint& pos) override;
    void EndEvent() override;
    bool IsAccepted() const override { return false; }

private:
    TPoint ToRowsPanel(const TPoint& sitePos) const;
    // One small step of scrolling toward a pointer outside the rows; true when a scroll value changed.
    bool AutoScroll(const TPoint& panelPos);
    void PlaceBand(const TPoint& panelPos);
    void SelectTo(const TPoint& panelPos);

    TQuorGridTableView* FView;                      // not owned
    TQuorGridTableSelectionRubberBand* FRubberBandGP; // owned; a child of the rows panel while it lives
    TQuorGridCell FStartCell;
    TQuorGridCell FEndCell;
    TPoint FCellPos;
    TPoint FLastPos;
    QTimer FScrollTimer;
    // The rows went away under the drag (a model reset): the drag ends without selecting.
    bool FLost = false;
};

// A drag of cell data. Nothing inside the grid accepts it, so it never drops there.
class TQuorGridCellDragObject : public TQuorNativeDragObject {
public:
    TQuorGridCellDragObject(TQuorGridTableView* view, TQuorGridTableCellGraphic* cell, const TPoint& pos);
    TQuorGridTableCellGraphic* GetCell() const { return FCellGP; }
    // False without a cell.
    bool StartDrag();
    int GetModelRow() const { return FModelRow; }
    int GetModelColumn() const { return FModelColumn; }
    // Clears the selection as the drag starts.
    void BeginEvent() override;
    void MoveEvent(const TPoint& pos) override;
    void AcceptEvent() override {}

private:
    TQuorGridTableView* FView;           // not owned
    TQuorGridTableCellGraphic* FCellGP;  // not owned; nil for a drag from outside
    TPoint FPos;
    int FModelRow = -1;
    int FModelColumn = -1;
};

} // namespace Quor
