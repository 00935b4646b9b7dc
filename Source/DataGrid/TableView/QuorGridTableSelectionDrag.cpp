/*
 * Handles a mouse drag across the rows of a table view. The selection object builds a rubber band
 * from an anchor (the pressed cell or group row) to the pointer. It scrolls one small step per
 * move, and a 25 ms timer repeats the last move while the pointer stays outside the rows. Each
 * column the band crosses becomes one cell range between the anchor row and the row under the
 * pointer, and those ranges replace the selection. With the rubber-band option on, the band is
 * shown and the selection is made only when the drag ends; with it off, the selection follows
 * every move. The cell drag object carries a cell's data and clears the selection when it begins.
 */
#include "DataGrid/TableView/QuorGridTableSelectionDrag.h"

#include "Base/QuorGraphicControl.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "Base/QuorPainter.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridSelection.h"
#include "DataGrid/TableView/QuorGridTableRowGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"

#include <algorithm>

namespace Quor {

// Fills the whole band with its colour at the class's opacity, then sets the opacity back to 1 so
// later painting with the same painter is not affected.
void TQuorGridTableSelectionRubberBand::PaintEvent(TQuorPainter& painter) {
    painter.SetOpacity(Opacity);
    painter.FillRect(TRect(0, 0, GetWidth(), GetHeight()), Color);
    painter.SetOpacity(1.0f);
}

// --- Selection object ---------------------------------------------------------------------------------------

TQuorGridTableSelectionObject::TQuorGridTableSelectionObject(TQuorGridTableView* view,
                                                             const TQuorGraphicPrimitive* grabbed, int anchorRow,
                                                             int anchorColumn, const TPoint& grabPoint)
    : TQuorDragDropObject(view->GetTableGraphic()->GetRowsPanel())
    , FView(view)
    , FRubberBandGP(new TQuorGridTableSelectionRubberBand(view->GetTableGraphic()->GetRowsPanel()))
    , FStartCell(&view->GetModelController(), anchorRow, anchorColumn)
    , FEndCell(&view->GetModelController(), anchorRow, -1)
    , FCellPos(grabPoint)
    , FLastPos(grabbed ? grabbed->MapToSite(grabPoint) : grabPoint) {
    // The band's rectangle is computed in rows-panel coordinates on every move, so it is marked
    // fixed on both axes.
    TQuorGraphicPrimitive::SetFixedGPX(FRubberBandGP, true);
    TQuorGraphicPrimitive::SetFixedGPY(FRubberBandGP, true);
    FRubberBandGP->SetZIndex(BandZIndex);
    FRubberBandGP->SetVisibility(false);
    SetCursor(crArrow);
    FScrollTimer.setInterval(ScrollIntervalMs);
    // The timer repeats the last pointer position through MoveEvent, so scrolling continues while
    // the mouse is held still outside the rows.
    QObject::connect(&FScrollTimer, &QTimer::timeout, [this] { MoveEvent(FLastPos); });
}

// The timer is stopped before the band is deleted, so a pending tick cannot reach the deleted band
// through MoveEvent.
TQuorGridTableSelectionObject::~TQuorGridTableSelectionObject() {
    FScrollTimer.stop();
    delete FRubberBandGP;
}

TPoint TQuorGridTableSelectionObject::ToRowsPanel(const TPoint& sitePos) const {
    return FView->GetTableGraphic()->GetRowsPanel()->LocalPointFromSite(sitePos);
}

void TQuorGridTableSelectionObject::BeginEvent() {
    TQuorDragDropObject::BeginEvent();
    // The band is shown only when rubber-band selection is on; otherwise it is still placed but
    // stays invisible.
    FRubberBandGP->SetVisibility(FView->GetOptions().GetRubberBandSelection());
    FRubberBandGP->Update();
}

void TQuorGridTableSelectionObject::MoveEvent(const TPoint& pos) {
    TQuorDragDropObject::MoveEvent(pos);
    // Once the rows have gone away, later moves (including timer ticks) do nothing.
    if (FLost)
        return;
    FLastPos = pos;
    const TPoint panelPos = ToRowsPanel(pos);
    if (AutoScroll(panelPos)) {
        if (!FScrollTimer.isActive())
            FScrollTimer.start();
    } else {
        FScrollTimer.stop();
    }
    // With rubber-band selection on, only the band moves here; the selection is applied in
    // EndEvent.
    PlaceBand(panelPos);
    if (!FView->GetOptions().GetRubberBandSelection())
        SelectTo(panelPos);
}

void TQuorGridTableSelectionObject::EndEvent() {
    FScrollTimer.stop();
    // A lost drag ends without touching the selection.
    if (!FLost)
        SelectTo(ToRowsPanel(FLastPos));
    FRubberBandGP->SetVisibility(false);
    TQuorDragDropObject::EndEvent();
}

// Scrolls by at most one step per axis: PixelSmallChange horizontally and the rows layout's small
// change vertically, toward whichever side the pointer has crossed. Comparing with the saved
// values makes the result false once scrolling hits its limit, and MoveEvent then stops the timer.
bool TQuorGridTableSelectionObject::AutoScroll(const TPoint& panelPos) {
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const int scrollX = root->GetHorizontalScroll();
    const int scrollY = root->GetScrollValue();
    if (panelPos.X < 0)
        root->SetHorizontalScroll(scrollX - TQuorGridTableViewGraphic::PixelSmallChange);
    else if (panelPos.X > root->GetWidth())
        root->SetHorizontalScroll(scrollX + TQuorGridTableViewGraphic::PixelSmallChange);
    const int step = root->GetRowsLayout().VerticalSmallChange();
    if (panelPos.Y < 0)
        root->SetScrollValue(scrollY - step);
    else if (panelPos.Y > root->GetRowsPanelHeight())
        root->SetScrollValue(scrollY + step);
    return root->GetHorizontalScroll() != scrollX || root->GetScrollValue() != scrollY;
}

// The grab point is stored relative to the grabbed primitive, so the anchor is recomputed after
// each scroll. When the anchor row is on screen, the point is mapped through its visible cell or
// group row. Otherwise x comes from the column header and y is pinned just outside the panel on
// the anchor's side.
TPoint TQuorGridTableSelectionObject::AnchorPoint() const {
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const TQuorGraphicPrimitive* panel = root->GetRowsPanel();
    const TQuorGridVirtualRowsLayout& layout = root->GetRowsLayout();
    const int row = FStartCell.GetRowIndex();
    const int column = FStartCell.GetColumnIndex();
    const TQuorGridTableVirtualRow* virtualRow = layout.FindVirtualRow(row);
    const bool onScreen = virtualRow && virtualRow->GetRect().Bottom > 0 &&
                          virtualRow->GetRect().Top < panel->GetHeight();
    if (onScreen) {
        const TQuorGraphicPrimitive* grabbed = nullptr;
        if (column < 0)
            grabbed = virtualRow->GetGroupGraphic();
        else if (const auto* tableColumn = dynamic_cast<const TQuorGridTableColumnBase*>(FView->GetColumn(column)))
            grabbed = virtualRow->GetCell(tableColumn);
        if (grabbed && grabbed->GetVisibility())
            return panel->LocalPointFromSite(grabbed->MapToSite(FCellPos));
    }
    TPoint anchor;
    const auto* tableColumn = dynamic_cast<const TQuorGridTableColumnBase*>(FView->GetColumn(column));
    if (tableColumn && tableColumn->GetGPrimitive())
        anchor.X = panel->LocalPointFromSite(tableColumn->GetGPrimitive()->MapToSite(FCellPos)).X;
    else
        anchor.X = FCellPos.X;
    if (virtualRow && onScreen)
        anchor.Y = panel->LocalPointFromSite(virtualRow->GetDataRowGraphic()->MapToSite(FCellPos)).Y;
    else
        anchor.Y = row < layout.GetTopRow() ? -1 : panel->GetHeight() + 1;
    return anchor;
}

void TQuorGridTableSelectionObject::PlaceBand(const TPoint& panelPos) {
    const TPoint anchor = AnchorPoint();
    const TRect band(std::min(anchor.X, panelPos.X), std::min(anchor.Y, panelPos.Y), std::max(anchor.X, panelPos.X),
                     std::max(anchor.Y, panelPos.Y));
    const TRect old = FRubberBandGP->GetRect();
    FRubberBandGP->SetRect(band);
    if (FRubberBandGP->GetVisibility() && old != band)
        FView->GetTableGraphic()->GetRowsPanel()->Update();
}

// A header counts when it overlaps [x1, x2]. For a header at left 100 with width 50, the range
// 140..200 includes it (100 <= 200 and 140 < 150), but 150..200 does not. Columns are returned in
// visible order; hidden headers are skipped.
std::vector<int> TQuorGridTableSelectionObject::GetHeaderColumnListFromRange(int x1, int x2) const {
    if (x1 > x2)
        std::swap(x1, x2);
    const TQuorGraphicPrimitive* panel = FView->GetTableGraphic()->GetRowsPanel();
    std::vector<int> columns;
    for (TQuorGridTableColumnBase* column : FView->GetVisibleColumnsInOrder()) {
        const TQuorGraphicPrimitive* header = column->GetGPrimitive();
        if (!header || !header->GetVisibility())
            continue;
        const int left = panel->LocalPointFromSite(header->MapToSite(TPoint())).X;
        if (left <= x2 && x1 < left + header->GetWidth())
            columns.push_back(column->GetIndex());
    }
    return columns;
}

void TQuorGridTableSelectionObject::SelectTo(const TPoint& panelPos) {
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const TQuorGridTableVirtualRow* endRow = root->GetRowsLayout().GetVirtualRowByPosY(panelPos.Y);
    TQuorGridModelController* controller = &FView->GetModelController();
    const int anchorRow = FStartCell.GetRowIndex();
    // A model reset under the drag leaves no rows (or fewer than the anchor): the drag ends quietly.
    if (!endRow || endRow->GetRowIndex() < 0 || anchorRow < 0 || anchorRow >= FView->GetRowCount()) {
        FLost = true;
        FScrollTimer.stop();
        FRubberBandGP->SetVisibility(false);
        return;
    }
    FEndCell = TQuorGridCell(controller, endRow->GetRowIndex(), -1);
    const TPoint anchor = AnchorPoint();
    TQuorGridSelectionRanges ranges;
    const std::vector<int> columns = GetHeaderColumnListFromRange(anchor.X, panelPos.X);
    // One range per crossed column, from the anchor row to the end row.
    for (int column : columns)
        ranges.Add(std::make_unique<TQuorGridCellSelectionRange>(controller, anchorRow, column,
                                                                 FEndCell.GetRowIndex(), column));
    // A band that crosses no column header selects whole rows, with -1 as the column.
    if (columns.empty())
        ranges.Add(
            std::make_unique<TQuorGridCellSelectionRange>(controller, anchorRow, -1, FEndCell.GetRowIndex(), -1));
    // sopClear together with sopSelect replaces the current selection rather than adding to it.
    FView->SelectCurrentRanges(ranges, sopClear | sopSelect);
    root->GetRowsPanel()->Update();
}

// --- Cell drag ----------------------------------------------------------------------------------------------

TQuorGridCellDragObject::TQuorGridCellDragObject(TQuorGridTableView* view, TQuorGridTableCellGraphic* cell,
                                                 const TPoint& pos)
    : TQuorNativeDragObject(view->GetGrid(), cell)
    , FView(view)
    , FCellGP(cell)
    , FPos(pos) {}

// A drag needs a source cell; without one it does not start.
bool TQuorGridCellDragObject::StartDrag() {
    return FCellGP != nullptr;
}

void TQuorGridCellDragObject::BeginEvent() {
    TQuorNativeDragObject::BeginEvent();
    // The press that prepared the drag has focused and selected its cell by now.
    FView->SelectCurrentRanges(TQuorGridSelectionRanges(), sopClear);
}

void TQuorGridCellDragObject::MoveEvent(const TPoint& pos) {
    TQuorNativeDragObject::MoveEvent(pos);
    if (GetTarget())
        return;
    // While the drag is over no target, the model row and column go back to -1.
    FModelRow = -1;
    FModelColumn = -1;
}

} // namespace Quor
