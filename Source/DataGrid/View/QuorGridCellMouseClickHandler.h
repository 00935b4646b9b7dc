#pragma once
// The click tracker of the data cell pressed last: a press focuses the cell (Ctrl toggles its selection,
// Shift extends the selection from the anchor), a right press keeps a selection it lands in, the release
// and the double click give the editor its chance to open, and every click ends in the view's row and cell
// click events.

#include "DataGrid/Model/QuorGridRows.h"
#include "Platform/QuorInput.h"

namespace Quor {

class TQuorGridViewBase;

class TQuorGridCellMouseClickHandler {
public:
    TQuorGridCellMouseClickHandler(TQuorGridViewBase* view, const TQuorGridRow* row, int columnIndex);

    // SelectCurrent: the press toggles the cell's selection instead of focusing it plainly (Ctrl held).
    bool MousePress(TMouseButton button, bool selectCurrent, TShiftState shift);
    bool MouseDblClick(TMouseButton button, bool selectCurrent);
    bool MouseRelease(TMouseButton button);
    // An error in the middle of a click forgets it: the release that follows raises nothing.
    void ResetClick();

    bool IsPressed() const { return FIsPressed; }
    bool IsDblClicked() const { return FIsDblClicked; }
    bool GetFocusByMousePress() const { return FFocusByMousePress; }
    int GetColumnIndex() const { return FColumnIndex; }
    // The pressed row, wherever sorting has moved it; nil once its record has gone.
    TQuorGridRow* GetRow();

private:
    bool IsDragging() const;

    TQuorGridViewBase* FView; // not owned
    TQuorGridPersistentRow FPersistentRow;
    int FColumnIndex;
    bool FIsPressed = false;
    bool FIsDblClicked = false;
    bool FFocusByMousePress = false;
    bool FSelectCurrent = false; // the press changed the selection only
};

} // namespace Quor
