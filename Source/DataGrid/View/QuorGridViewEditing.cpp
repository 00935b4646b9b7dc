// The view's side of in-place editing: starting, posting, closing and hiding the editor of the focused cell,
// and the new-row line (a model row added at the end, submitted or taken back as a whole).

#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"

#include <exception>

namespace Quor {

namespace {

// Caption passed as the first argument to DoError when the new-row code cannot insert, show or
// submit a row.
const QString DataError = QStringLiteral("Data Error.");

} // namespace

// False whenever no editor is active; otherwise asks the active editor whether its context holds
// unposted changes.
bool TQuorGridViewBase::IsModified() const {
    return FEditContext.Editor && FEditContext.Editor->IsContextModified();
}

// A zero policy means no activation was asked for, so it is refused before any repository lookup.
bool TQuorGridViewBase::CanActivateEditor(TQuorGridEditorActivationPolicy policy) const {
    if (policy == 0)
        return false;
    const TQuorGridEditorRepositoryAbstract* repository = GetEditorRepository(GetColumn(GetFocusedColumnIndex()));
    if (!repository)
        return false;
    // Both sides are normalized before comparing, and the request passes only if every bit it
    // carries is also allowed; e.g. wanted 0b011 against allowed 0b001 leaves 0b010, so it is
    // refused.
    const TQuorGridEditorActivationPolicy wanted = NormalizeActivationPolicy(policy);
    const TQuorGridEditorActivationPolicy allowed = NormalizeActivationPolicy(repository->GetEditorActivationPolicy());
    return (wanted & ~allowed) == 0;
}

// True means nothing failed, not that an editor opened: it is also returned when already editing,
// when OnEditorBeforeStart handles the event, or when the cell is not editable. False comes only
// from a missing row or column, a group row, or a cell without an editor.
bool TQuorGridViewBase::StartEditor(TQuorGridEditorActivationPolicy policy) {
    if (IsEditing())
        return true;
    TQuorGridRow* row = GetFocusedRow();
    TQuorGridColumnBase* column = GetColumn(GetFocusedColumnIndex());
    if (!row || row->GetType() == TQuorGridRowType::GroupRow || !column)
        return false;
    if (OnEditorBeforeStart) {
        TQuorGridEditorEventArgs args(column, policy, row);
        OnEditorBeforeStart(this, args);
        if (args.IsHandled())
            return true;
    }
    TQuorGridEditorRepositoryAbstract* repository = GetEditorRepository(column);
    const TModelIndex index = TQuorGridCell(row, GetFocusedColumnIndex()).GetModelIndex();
    if (!repository || !repository->GetEditable() || !GetModel() ||
        !GetModel()->GetFlags(index).Contains(TModelItemFlag::ItemIsEditable))
        return true; // nothing to edit here, and nothing went wrong
    IQuorGridEditCell* cell = GetEditCell(GetFocusedColumnIndex());
    TQuorGridEditorAbstract* editor = cell ? cell->GetEditor() : nullptr;
    if (!editor)
        return false;
    // The edit context is filled before the widget swap; PostEditor later finds the model row
    // through PersistentRow and drops the write if it is no longer valid, and EndEditing releases
    // it.
    FEditContext.PersistentRow = std::make_unique<TQuorGridPersistentRow>(row);
    FEditContext.Editor = editor;
    FEditContext.Cell = cell;
    // The widget is detached while edit mode flips and reattached after the data is marked dirty,
    // so the cell rebuilds its content for the new mode; EndEditing repeats this order in reverse.
    cell->DetachEditorWidget();
    editor->SetEditMode(true);
    cell->MarkDataDirty();
    cell->AttachEditorWidget();
    cell->RepaintCell();
    cell->FocusCell(true);
    if (OnEditorEditModeChange)
        OnEditorEditModeChange(this, editor);
    FEditContext.Changed = true;
    if (OnEditorStart) {
        TQuorGridEditorEventArgs args(column, policy, row);
        OnEditorStart(this, args);
    }
    return true;
}

bool TQuorGridViewBase::ShowEditor(TQuorGridEditorActivationPolicy policy) {
    if (!StartEditor(policy))
        return false;
    // FocusedRowChanged is raised with the same index as old and new row, except while the new row
    // is being added; it also runs when StartEditor returned true without opening an editor.
    if (!IsNewRowEditing())
        FocusedRowChanged(GetFocusedRowIndex(), GetFocusedRowIndex());
    return true;
}

// Returns false when there is no editor, OnEditorBeforeStop handles the event, validation fails or
// the model refuses the value; returns true without writing when nothing changed or the row is
// gone.
bool TQuorGridViewBase::PostEditor() {
    TQuorGridEditorAbstract* editor = FEditContext.Editor;
    if (!editor)
        return false;
    TQuorGridColumnBase* column = GetColumn(GetFocusedColumnIndex());
    if (OnEditorBeforeStop) {
        TQuorGridEditorEventArgs args(column, 0, GetFocusedRow());
        OnEditorBeforeStop(this, args);
        if (args.IsHandled())
            return false;
    }
    if (!editor->IsContextModified() || !FEditContext.PersistentRow || !FEditContext.PersistentRow->IsValid())
        return true;
    const TQuorGridEditorRepositoryAbstract* repository = editor->GetEditorRepository();
    // Validate is skipped only when the repository disables validation and the editor already
    // reports itself validated; in every other case it runs.
    const bool valid = (!repository->IsValidationEnabled() && editor->IsValidated()) || editor->Validate();
    if (!valid)
        return false;
    TQuorGridModelDataBinding* binding = editor->GetSite()->GetDataBinding();
    const int modelRow = FEditContext.PersistentRow->GetModelRowIndex();
    bool written = false;
    // The value goes through the site's data binding at its edit role, at the model row held by
    // the edit context.
    try {
        written = binding->SetValue(modelRow, binding->GetEditRole(), editor->GetContextValue());
    } catch (const std::exception&) {
        written = false; // a failed conversion is a refusal like any other
    }
    if (!written) {
        editor->GetSite()->ShowHint(QStringLiteral("Can't set value to the model."));
        return false;
    }
    // The value is read back after the write and loaded into the editor, so the editor shows what
    // the model now holds rather than what was typed.
    Variant stored;
    binding->GetValue(modelRow, binding->GetEditRole(), stored);
    editor->UpdateContext(stored);
    // Marking FNewRowModify makes CloseNewRowEditor submit the new row instead of taking it back.
    if (IsNewRowEditing()) {
        FNewRowModify = true;
        if (FEditContext.Cell) {
            FEditContext.Cell->MarkDataDirty();
            FEditContext.Cell->RepaintCell();
        }
    }
    return true;
}

// A handled OnEditorStop vetoes the close and keeps the editor open; a failed post does the same.
// The update guard spans the whole close.
bool TQuorGridViewBase::CloseEditor() {
    if (!IsEditing())
        return true;
    TQuorGridViewUpdate update(*this);
    if (OnEditorStop) {
        TQuorGridEditorEventArgs args(GetColumn(GetFocusedColumnIndex()), 0, GetFocusedRow());
        OnEditorStop(this, args);
        if (args.IsHandled())
            return false;
    }
    if (!PostEditor())
        return false;
    EndEditing();
    return true;
}

// Ends editing without PostEditor, so unposted editor changes are dropped.
void TQuorGridViewBase::HideEditor() {
    if (!IsEditing())
        return;
    TQuorGridViewUpdate update(*this);
    EndEditing();
}

// Expects an active editor in the edit context; both callers here check IsEditing() first. The
// cell may be null.
void TQuorGridViewBase::EndEditing() {
    TQuorGridEditorAbstract* editor = FEditContext.Editor;
    IQuorGridEditCell* cell = FEditContext.Cell;
    if (cell)
        cell->DetachEditorWidget();
    editor->SetEditMode(false);
    if (cell) {
        cell->MarkDataDirty();
        cell->AttachEditorWidget();
        cell->RepaintCell();
        cell->FocusCell(false);
    }
    if (OnEditorEditModeChange)
        OnEditorEditModeChange(this, editor);
    if (OnEditorStop) {
        TQuorGridEditorEventArgs args(GetColumn(GetFocusedColumnIndex()), 0, GetFocusedRow());
        OnEditorStop(this, args);
    }
    // The context is cleared only after the handlers ran, so OnEditorEditModeChange and
    // OnEditorStop still see the editor and cell.
    FEditContext.Editor = nullptr;
    FEditContext.Cell = nullptr;
    FEditContext.Changed = true;
    FEditContext.PersistentRow.reset();
}

bool TQuorGridViewBase::RevertFocusedRow() {
    const TQuorGridRow* row = GetFocusedRow();
    // Refused while editing, and for group or other non-data rows or rows not backed by a model
    // row (index below zero).
    if (IsEditing() || !row || row->GetType() != TQuorGridRowType::DataRow || row->GetModelRowIndex() < 0)
        return false;
    TQuorGridViewUpdate update(*this);
    return FModelController->RevertModelRow(row->GetModelRowIndex());
}

bool TQuorGridViewBase::ValidateEditor() {
    return FEditContext.Editor && FEditContext.Editor->Validate();
}

void TQuorGridViewBase::EditorModified(TQuorGridEditorAbstract* editor) {
    if (OnEditorModify)
        OnEditorModify(this, editor);
    if (FViewGraphicPrimitive)
        FViewGraphicPrimitive->RepaintRows(); // the row strip shows the changed state
    // With immediate post on the repository, each change in the active editor is written at once;
    // changes from other editors only repaint.
    if (editor == FEditContext.Editor && editor->GetEditorRepository()->GetImmediatePost())
        PostEditor();
}

void TQuorGridViewBase::EditorRepositoryChanged(TQuorGridEditorRepositoryAbstract*) {
    if (FViewGraphicPrimitive)
        FViewGraphicPrimitive->RepaintRows();
}

// --- New row -------------------------------------------------------------------------------------------------

bool TQuorGridViewBase::IsNewRowEditing() const {
    // The new-row state lives in the model controller: it holds while the controller reports an
    // adding row index of zero or more.
    return FModelController && FModelController->GetAddingModelRowIndex() >= 0;
}

// A handled OnNewRowEditorClick returns true without adding a row; a handler that marks the args
// modified makes a later close submit even if nothing is edited.
bool TQuorGridViewBase::ShowNewRowEditor() {
    FreeClickHandler();
    if (IsNewRowEditing())
        return true;
    bool modified = false;
    if (OnNewRowEditorClick) {
        TQuorGridNewRowEventArgs args;
        OnNewRowEditorClick(this, args);
        if (args.IsHandled())
            return true;
        modified = args.IsModified();
    }
    TQuorModelAbstract* model = GetModel();
    if (!model)
        return false;
    // The row is appended after the last one under the controller's parent; with 5 rows, count is
    // 5 and the new row gets model index 5.
    const int count = model->GetRowCount(FModelController->GetParentIndex());
    {
        TQuorGridViewUpdate update(*this);
        FModelController->BeginAddRow(count);
        // A failed insert still has to end the add that BeginAddRow began, or the controller would
        // stay in adding state.
        if (!FModelController->InsertModelRow(count)) {
            FModelController->EndAddRow();
            DoError(DataError, QStringLiteral("Can't add new row to the data model. Data provider is invalid."));
            return false;
        }
    }
    // The rows are rebuilt once the insert's update is over; only then has the new row a grid row.
    const int gridRow = FModelController->EnsureVisible(count);
    // A row that cannot be shown is removed and the add ended, leaving the model as before.
    if (gridRow < 0) {
        TQuorGridViewUpdate update(*this);
        FModelController->RemoveModelRow(count);
        FModelController->EndAddRow();
        DoError(DataError, QStringLiteral("Can't add new row to the data model. The row is not visible."));
        return false;
    }
    FNewRowModify = modified;
    const int column = GetFirstColumnIndex();
    const bool shown = column >= 0 && SetCellFocus(gridRow, column, 0, {});
    RequestUpdateLayout();
    // If focus cannot be placed, CloseNewRowEditor submits or takes back the row depending on
    // FNewRowModify.
    if (!shown) {
        CloseNewRowEditor();
        return false;
    }
    return true;
}

// Discards the new row: the editor is hidden without posting and the pending insert is removed.
void TQuorGridViewBase::HideNewRowEditor() {
    if (!IsNewRowEditing())
        return;
    TQuorGridViewUpdate update(*this);
    HideEditor();
    // The index is captured before EndAddRow ends the add.
    const int row = FModelController->GetAddingModelRowIndex();
    FModelController->EndAddRow();
    FModelController->RemoveModelRow(row); // takes back the pending insert
    FNewRowModify = false;
}

bool TQuorGridViewBase::CloseNewRowEditor() {
    if (!GetModel())
        return false;
    if (!IsNewRowEditing())
        return true;
    // The editor is posted first, so a value typed into the new row can set FNewRowModify before
    // it is checked.
    if (!CloseEditor())
        return false;
    // A new row that was never modified is taken back rather than submitted.
    if (!FNewRowModify) {
        HideNewRowEditor();
        return true;
    }
    TQuorGridViewUpdate update(*this);
    // On a failed submit the add stays open and the editor is already closed, so the user can
    // correct and close again.
    if (!FModelController->SubmitData()) {
        DoError(DataError,
                QStringLiteral("Can't submit data to the data model. Error: %1").arg(GetModel()->GetLastError()));
        return false;
    }
    FModelController->EndAddRow();
    FNewRowModify = false;
    return true;
}

} // namespace Quor
