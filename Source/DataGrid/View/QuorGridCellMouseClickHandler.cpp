/*
 * Runs one mouse click on a data cell from press to release and turns it into focus changes and
 * click events on the view. The constructor ties a persistent row to the view's model controller,
 * so the pressed row is found again after sorting and reads as null once its record is gone.
 * MousePress records whether the cell was already focused and whether the press only changes the
 * selection, and these flags pick the editor activation policy that MousePress, MouseDblClick and
 * MouseRelease pass to the view's SetCellFocus. MouseRelease acts only after a press or double
 * click, resets the state, and then raises the row and cell events.
 */
#include "DataGrid/View/QuorGridCellMouseClickHandler.h"

#include "Base/QuorGraphicControl.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewSelectionHandler.h"

namespace Quor {

TQuorGridCellMouseClickHandler::TQuorGridCellMouseClickHandler(TQuorGridViewBase* view, const TQuorGridRow* row,
                                                               int columnIndex)
    : FView(view)
    , FPersistentRow(&view->GetModelController())
    , FColumnIndex(columnIndex) {
    FPersistentRow.SetRow(row);
}

TQuorGridRow* TQuorGridCellMouseClickHandler::GetRow() {
    return FPersistentRow.IsValid() ? FPersistentRow.GetRow() : nullptr;
}

bool TQuorGridCellMouseClickHandler::IsDragging() const {
    const TQuorCustomDataGrid* grid = FView->GetGrid();
    return grid && grid->DragDropState() == TQuorDragDropState::dragActive;
}

void TQuorGridCellMouseClickHandler::ResetClick() {
    FIsPressed = false;
    FIsDblClicked = false;
}

bool TQuorGridCellMouseClickHandler::MousePress(TMouseButton button, bool selectCurrent, TShiftState shift) {
    FIsPressed = true;
    // FIsPressed is set before the drag check, so a release that ends a drag still raises the
    // click events, though it focuses nothing.
    if (IsDragging())
        return false;
    const TQuorGridRow* row = GetRow();
    if (!row)
        return false;
    const int rowIndex = row->GetRowIndex();
    if (button == TMouseButton::mbLeft) {
        // True only when the pressed cell is already the focused one. For example, with row 3,
        // column 2 focused, a press there gives eaActivateByMousePressFocused, and the same flag
        // later picks the double-click and release policies.
        FFocusByMousePress =
            rowIndex == FView->GetFocusedRowIndex() && FColumnIndex == FView->GetFocusedColumnIndex();
        // A negative column index always takes the selection-only path.
        FSelectCurrent = selectCurrent || FColumnIndex < 0;
        const TQuorGridEditorActivationPolicy policy =
            FSelectCurrent ? eaSelectCurrentEvent
                           : (FFocusByMousePress ? eaActivateByMousePressFocused : eaActivateByMousePressNoFocused);
        return FView->SetCellFocus(rowIndex, FColumnIndex, policy, shift);
    }
    if (button == TMouseButton::mbRight) {
        // The menu that follows acts on the selection the click landed in: a selected row or cell stays
        // selected with the rest. The row is not scrolled to either.
        TQuorGridViewSelectionHandler& selection = FView->GetSelectionHandler();
        selection.SetKeepSelected(true);
        // An empty shift state, so a right press never extends or toggles the selection.
        const bool focused = FView->SetCellFocus(rowIndex, FColumnIndex, eaOtherMouseEvents, {});
        selection.SetKeepSelected(false);
        return focused;
    }
    return false;
}

bool TQuorGridCellMouseClickHandler::MouseDblClick(TMouseButton button, bool selectCurrent) {
    FIsDblClicked = true;
    const TQuorGridRow* row = GetRow();
    if (button != TMouseButton::mbLeft || IsDragging() || !row)
        return false;
    // A Ctrl double click is consumed without asking the view to focus again, so it gives the
    // editor no chance to open.
    if (selectCurrent)
        return true;
    return FView->SetCellFocus(row->GetRowIndex(), FColumnIndex,
                               FFocusByMousePress ? eaActivateByDblClickFocused : eaActivateByDblClickNoFocused, {});
}

bool TQuorGridCellMouseClickHandler::MouseRelease(TMouseButton button) {
    // Returns false for a release with no press or double click before it, such as one after
    // ResetClick.
    if (!FIsPressed && !FIsDblClicked)
        return false;
    // Read before ResetClick clears the flag.
    const bool doubleClick = FIsDblClicked;
    TQuorGridRow* row = GetRow();
    // A Ctrl click only changes the selection; it opens no editor.
    if (row && !IsDragging() && button == TMouseButton::mbLeft && !FSelectCurrent && !doubleClick &&
        !FView->IsEditing())
        FView->SetCellFocus(row->GetRowIndex(), FColumnIndex,
                            FFocusByMousePress ? eaActivateByClickFocused : eaActivateByClickNoFocused, {});
    ResetClick();
    row = GetRow(); // the editor that opened may have re-sorted or removed it
    if (!row)
        return true;
    // A release after a double click raises the double-click events instead of the click events.
    // Row events come before cell events, and the release reports true even when the row is gone.
    const auto& onRow = doubleClick ? FView->OnRowDblClick : FView->OnRowClick;
    const auto& onCell = doubleClick ? FView->OnCellDblClick : FView->OnCellClick;
    TQuorGridRowClickEventArgs rowArgs(row);
    if (onRow)
        onRow(FView, rowArgs);
    TQuorGridCellClickEventArgs cellArgs(TQuorGridCell(row, FColumnIndex));
    if (onCell)
        onCell(FView, cellArgs);
    return true;
}

} // namespace Quor
