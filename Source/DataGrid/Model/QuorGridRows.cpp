/*
 * Grid rows, cells and persistent rows, all resolved through a TQuorGridModelController. A row
 * maps its grid row index to a record, through its group, the frozen bottom block, or identity,
 * and then asks the controller for the model row of that record. A cell stores only controller,
 * row index and column index, and finds its row and model index on each call. A persistent row
 * registers with the controller for its whole lifetime and keeps record, model row and group
 * column. Its grid row index can then be recomputed by the controller once it has been reset to
 * -1.
 */
#include "DataGrid/Model/QuorGridRows.h"

#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

// --- TQuorGridRow ------------------------------------------------------------------------------------------

int TQuorGridRow::GetRecord() const {
    if (FGroup)
        return FType == TQuorGridRowType::GroupRow ? FGroup->FirstRecord
                                                   : FGroup->FirstRecord + (FRowIndex - FGroup->RowIndex - 1);
    const int count = FController->GetGridRowCount();
    // Frozen bottom rows map onto the last records. Example: 100 grid rows, 2 frozen at the bottom
    // and 500 records give rows 98 and 99 records 498 and 499.
    if (FRowIndex >= count - FController->GetFrozenBottomGridRowCount())
        return FController->GetRecordCount() + FRowIndex - count;
    return FRowIndex;
}

int TQuorGridRow::GetModelRowIndex() const {
    return FController->GetModelRowIndexByRecord(GetRecord());
}

TQuorGridRow* TQuorGridRow::GetParentGroupRow() const {
    // A negative ParentIndex marks a top-level group, which has no parent row.
    if (!FGroup || FGroup->ParentIndex < 0)
        return nullptr;
    return FController->GetGridRow(FController->ModelGroup(FGroup->ParentIndex)->RowIndex);
}

bool TQuorGridRow::IsLast() const {
    if (!FGroup)
        return true;
    if (FType == TQuorGridRowType::GroupRow)
        return FGroup->Last;
    // The last data row sits after the group row, one row per record. Example: RowIndex 10 with
    // records 40 to 44 puts the last data row at 15.
    return FRowIndex == FGroup->RowIndex + FGroup->LastRecord - FGroup->FirstRecord + 1;
}

void TQuorGridRow::SetExpanded(bool value) {
    if (!FGroup || FGroup->Expanded == value)
        return;
    if (value)
        FController->ExpandGroup(FGroup, false);
    else
        FController->CollapseGroup(FGroup, false);
}

int TQuorGridRow::GetGroupColumn() const {
    // A non-group row reports column 0, which is also a valid model column.
    return FGroup ? FGroup->DataBinding->GetColumn() : 0;
}

bool TQuorGridRow::IsFrozen() const {
    return GetFrozenPlace() != TQuorGridRowFrozenPlace::FrozenNone;
}

void TQuorGridRow::SetFrozen(bool value) {
    // Only data rows can be frozen. The state is kept per model row in the controller's frozen
    // filter, at the controller's current frozen place.
    if (FType != TQuorGridRowType::DataRow || IsFrozen() == value)
        return;
    if (value)
        FController->AddModelRowToFrozenFilter(GetModelRowIndex(), FController->GetFrozenPlace());
    else
        FController->RemoveModelRowFromFrozenFilter(GetModelRowIndex());
}

TQuorGridRowFrozenPlace TQuorGridRow::GetFrozenPlace() const {
    return FController->GetModelRowFrozenPlace(GetModelRowIndex());
}

TQuorGridCell TQuorGridRow::GetCell(int index) const {
    return TQuorGridCell(FController, FRowIndex, index);
}

bool TQuorGridRow::GetGroupValue(Variant& value) const {
    if (!FGroup) {
        value = Variant();
        return false;
    }
    value = FGroup->GroupValue;
    return true;
}

// --- TQuorGridCell -----------------------------------------------------------------------------------------

TQuorGridCell::TQuorGridCell(const TQuorGridRow* row, int columnIndex)
    : FController(row ? row->GetController() : nullptr)
    , FRowIndex(row ? row->GetRowIndex() : -1)
    , FColumnIndex(columnIndex) {}

TQuorGridRow* TQuorGridCell::GetRow() const {
    return FController ? FController->GetGridRow(FRowIndex) : nullptr;
}

TModelIndex TQuorGridCell::GetModelIndex() const {
    const TQuorGridRow* row = GetRow();
    // Out-of-range rows and a missing model both give the null index.
    if (!row || !FController->GetModel())
        return TModelIndex::Null();
    // The cell's column is a view column; its binding supplies the model column.
    TQuorGridModelDataBinding* binding = FController->GetViewHost().DataBindingByColumnIndex(FColumnIndex);
    QUOR_ASSERT(binding != nullptr);
    return FController->GetModel()->CreateIndex(row->GetModelRowIndex(), binding->GetColumn(),
                                                FController->GetParentIndex());
}

// --- TQuorGridPersistentRow --------------------------------------------------------------------------------

TQuorGridPersistentRow::TQuorGridPersistentRow(TQuorGridModelController* controller)
    : FController(controller) {
    // The controller keeps this object in its list until the destructor removes it, so the
    // controller must outlive every registered persistent row.
    if (FController)
        FController->AddPersistentRow(this);
}

TQuorGridPersistentRow::TQuorGridPersistentRow(const TQuorGridPersistentRow& index)
    : TQuorGridPersistentRow(index.FController) {
    Assign(index);
}

TQuorGridPersistentRow::TQuorGridPersistentRow(const TQuorGridRow* gridRow)
    : TQuorGridPersistentRow(gridRow ? gridRow->GetController() : nullptr) {
    SetRow(gridRow);
}

TQuorGridPersistentRow::~TQuorGridPersistentRow() {
    if (FController)
        FController->RemovePersistentRow(this);
}

void TQuorGridPersistentRow::Clear() {
    // Unlike SetRow(nullptr), this also resets the column index.
    FColumnIndex = FRecord = FModelRowIndex = FRowIndex = FGroupColumn = -1;
}

void TQuorGridPersistentRow::SetRow(const TQuorGridRow* gridRow) {
    if (!gridRow) {
        FRecord = FModelRowIndex = FRowIndex = FGroupColumn = -1;
        return;
    }
    // A group column of -1 marks a data row, and IsEqual uses that to tell group rows from data
    // rows.
    FGroupColumn = gridRow->GetType() == TQuorGridRowType::GroupRow ? gridRow->GetGroupColumn() : -1;
    FRecord = gridRow->GetRecord();
    FModelRowIndex = gridRow->GetModelRowIndex();
    FRowIndex = gridRow->GetRowIndex();
}

bool TQuorGridPersistentRow::IsEqual(const TQuorGridRow* gridRow) const {
    if (!IsValid() || !gridRow)
        return !IsValid() && !gridRow;
    if (FModelRowIndex != gridRow->GetModelRowIndex())
        return false;
    const bool groupRow = gridRow->GetType() == TQuorGridRowType::GroupRow;
    if (groupRow != (FGroupColumn != -1))
        return false;
    // Data rows match on the model row alone. Group rows must also match the group column.
    return !groupRow || gridRow->GetGroupColumn() == FGroupColumn;
}

int TQuorGridPersistentRow::GetRowIndex() {
    if (!FController)
        return -1;
    // A cached row index of -1 is recomputed from the stored record and model row, and cached
    // until reset.
    if (FRowIndex == -1 && IsValid())
        FRowIndex = FController->GetRowIndexByPersistentRow(*this);
    return FRowIndex;
}

TQuorGridRow* TQuorGridPersistentRow::GetRow() {
    return FController ? FController->GetGridRow(GetRowIndex()) : nullptr;
}

void TQuorGridPersistentRow::Assign(const TQuorGridPersistentRow& source) {
    FColumnIndex = source.FColumnIndex;
    FRecord = source.FRecord;
    FModelRowIndex = source.FModelRowIndex;
    FRowIndex = source.FRowIndex;
    FGroupColumn = source.FGroupColumn;
}

} // namespace Quor
