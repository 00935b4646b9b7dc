#pragma once
// Turns focus changes into selection ranges: a plain focus change selects the cell (or row) alone, Ctrl
// toggles it, Shift extends from the anchor; single-selection policies ignore Shift.

#include "DataGrid/View/QuorGridEventArgs.h"
#include "Platform/QuorInput.h"

namespace Quor {

class TQuorGridViewBase;

class TQuorGridViewSelectionHandler {
public:
    explicit TQuorGridViewSelectionHandler(TQuorGridViewBase* view)
        : FView(view) {}

    TShiftState GetKeyboardModifiers() const { return FKeyboardModifiers; }
    void SetKeyboardModifiers(TShiftState value) { FKeyboardModifiers = value; }
    TQuorGridEditorActivationPolicy GetActivationPolicy() const { return FActivationPolicy; }
    void SetActivationPolicy(TQuorGridEditorActivationPolicy value) { FActivationPolicy = value; }
    bool GetKeepSelected() const { return FKeepSelected; }
    void SetKeepSelected(bool value) { FKeepSelected = value; }
    int GetShiftRowIndex() const { return FShiftRowIndex; }
    int GetShiftColumnIndex() const { return FShiftColumnIndex; }

    void UpdateSelection(int rowIndex, int columnIndex, bool focusChanged);

private:
    bool IsRowPolicy() const;

    TQuorGridViewBase* FView; // not owned
    TShiftState FKeyboardModifiers;
    TQuorGridEditorActivationPolicy FActivationPolicy = 0;
    int FShiftColumnIndex = -1;
    int FShiftRowIndex = -1;
    bool FShiftSelect = true;
    bool FKeepSelected = false;
};

} // namespace Quor
