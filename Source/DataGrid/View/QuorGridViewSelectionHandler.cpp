/*
 * Turns one focus move into at most one SelectCells call on the view. The modifier keys and the
 * editor activation policy are set on the handler beforehand. The anchor row and column and the
 * select-or-unselect direction persist between calls, so a later Shift move extends from the last
 * plain or Ctrl move. Row policies widen the column range to every column the view shows.
 */
#include "DataGrid/View/QuorGridViewSelectionHandler.h"

#include "DataGrid/View/QuorGridViewBase.h"

namespace Quor {

bool TQuorGridViewSelectionHandler::IsRowPolicy() const {
    const TQuorGridSelectionPolicy policy = FView->GetOptions().GetSelectionPolicy();
    return policy == TQuorGridSelectionPolicy::RowSelection ||
           policy == TQuorGridSelectionPolicy::MultiRowSelection;
}

void TQuorGridViewSelectionHandler::UpdateSelection(int rowIndex, int columnIndex, bool focusChanged) {
    TQuorGridModelController& controller = FView->GetModelController();
    const TQuorGridRow* row = controller.GetGridRow(rowIndex);
    if (!row)
        return;
    const bool wasSelected = IsRowPolicy() ? controller.IsRowSelected(row)
                                           : controller.IsCellSelected(TQuorGridCell(row, columnIndex));
    // With KeepSelected, moving onto an already selected cell or row leaves the selection
    // untouched.
    if (wasSelected && FKeepSelected)
        return;
    TShiftState shift = FKeyboardModifiers;
    TQuorGridSelectionOperation operation = 0;
    if (!FView->GetOptions().IsMultiSelect()) {
        // For a single-select policy, Shift is stripped and clearing is forced.
        shift &= ~TShiftState(ssShift); // one cell or row at a time
        operation |= sopClear;
    }
    const bool shiftHeld = shift.testFlag(ssShift);
    const bool ctrlHeld = shift.testFlag(ssCtrl);
    // A plain move clears, selects only the target, and moves the anchor here.
    if (!shiftHeld && !ctrlHeld) {
        operation |= sopClear | sopSelect;
        FShiftRowIndex = rowIndex;
        FShiftColumnIndex = columnIndex;
    }
    // Without a focus change, only Ctrl acts; re-clicking the focused cell with no keys changes
    // nothing.
    if (!focusChanged && !ctrlHeld)
        return;
    if (ctrlHeld) {
        // Ctrl toggles, and FShiftSelect remembers the direction. Example: Ctrl on selected row 3
        // unselects it, with the anchor at 3. Ctrl+Shift on row 6 then gives
        // sopStartCurrent|sopUnselect over rows 3..6.
        if ((FActivationPolicy & eaSelectCurrentEvent) && !shiftHeld) {
            FShiftSelect = !wasSelected;
            operation |= FShiftSelect ? sopSelect : sopUnselect;
            FShiftRowIndex = rowIndex;
            FShiftColumnIndex = columnIndex;
        }
    } else {
        FShiftSelect = true;
    }
    if (shiftHeld)
        operation |= sopStartCurrent | (FShiftSelect ? sopSelect : sopUnselect);
    // With no anchor yet (-1), the range starts and ends at the target.
    const int anchorRow = FShiftRowIndex < 0 ? rowIndex : FShiftRowIndex;
    int columnFrom = FShiftColumnIndex < 0 ? columnIndex : FShiftColumnIndex;
    int columnTo = columnIndex;
    if (IsRowPolicy()) {
        // Every column the row shows, first to last on screen.
        columnFrom = FView->GetFirstColumnIndex();
        columnTo = FView->GetLastColumnIndex();
    }
    FView->SelectCells(anchorRow, rowIndex, columnFrom, columnTo, operation);
}

} // namespace Quor
