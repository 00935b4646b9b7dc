/*
 * Gives the grid controller its model access. The constructor builds the summary, three filters,
 * the focus row and the selection around a view host. SetModel lets go of the old model: it
 * unhooks its callbacks, submits pending writes and resets selection and persistent rows before
 * refreshing. Cell reads and writes go through model indices under the parent index. Successful
 * writes and removals set a dirty flag that only SubmitData clears. Default values are kept per
 * column and role and fill new rows.
 */
#include "DataGrid/Model/QuorGridModelController.h"

#include "Platform/QuorAssert.h"

#include <iterator>

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

TQuorGridModelController::TQuorGridModelController(std::unique_ptr<TQuorGridViewInterface> viewHost)
    : FViewHost(std::move(viewHost)) {
    // Every other part reaches the view through this host, so a null one is rejected at once.
    QUOR_ASSERT(FViewHost != nullptr);
    FSummary = std::make_unique<TQuorGridSummary>(this);
    FFilter = std::make_unique<TQuorGridFilter>(this);
    FModelFilter = std::make_unique<TQuorGridFilter>(this);
    FFrozenRowsFilter = std::make_unique<TQuorGridFilter>(this);
    FFocusedRowIndex = std::make_unique<TQuorGridPersistentRow>(this);
    FSelection = std::make_unique<TQuorGridSelection>(this);
}

TQuorGridModelController::~TQuorGridModelController() {
    // Let go of the model without the rebuild SetModel makes: a rebuild would recalculate summaries and tell
    // the view, reading bindings and a view that their owners may already have freed.
    if (FModel) {
        // Callbacks are cleared before the submit, so notifications it may raise do not call back
        // into a controller being destroyed.
        UnhookModel();
        SubmitData();
        FModel = nullptr;
    }
    FGridRows.clear();
    FFocusedRowIndex.reset();
    // Persistent rows are not owned, so they are only detached here, never freed.
    for (TQuorGridPersistentRow* row : FPersistRows)
        row->Detach();
    FPersistRows.clear();
}

void TQuorGridModelController::SetModel(TQuorModelAbstract* model, const TModelIndex& parent) {
    // The same model under an equal parent is a no-op: nothing is submitted and the selection
    // survives.
    if (model == FModel && parent.IsEqual(FParentIndex))
        return;
    if (FModel) {
        UnhookModel();
        SubmitData();
    }
    // The old model's rows mean nothing in the new one, so persistent rows, ranges and the
    // selection object all start over.
    for (TQuorGridPersistentRow* row : FPersistRows)
        row->Clear();
    FSelectionRanges.Clear();
    FCurrentSelectionRanges.Clear();
    FCurrentSelectionOperation = 0;
    FSelection = std::make_unique<TQuorGridSelection>(this);
    FAllSelected = false;
    // Grid rows resolved before this point are no longer trusted.
    ++FLayoutGeneration;
    FGroups.clear();
    FGroupsCount = 0;
    FModel = model;
    FParentIndex = parent;
    // The new model starts with nothing pending, whatever the old model's submit returned.
    FDataDirty = false;
    if (FModel)
        HookModel();
    Refresh();
}

int TQuorGridModelController::GetModelColumnCount() const {
    return FModel ? FModel->GetColumnCount(FParentIndex) : 0;
}

bool TQuorGridModelController::GetModelValue(int modelColumn, int modelRow, Variant& value,
                                             TModelItemDataRole role) {
    if (!FModel)
        return false;
    const TModelIndex index = FModel->CreateIndex(modelRow, modelColumn, FParentIndex);
    // An invalid index, for example a row past the end, gives false without asking the model for
    // data.
    return index.IsValid() && FModel->GetData(index, value, role);
}

void TQuorGridModelController::GetModelColumnValues(int modelColumn, const std::vector<int>& modelRows,
                                                    TModelItemDataRole role, std::vector<Variant>& values,
                                                    std::vector<char>* produced) {
    if (!FModel) {
        // Without a model each requested row still gets an Unassigned value and a 0 in produced,
        // so both vectors match modelRows in size.
        values.assign(modelRows.size(), Variant());
        if (produced)
            produced->assign(modelRows.size(), 0);
        return;
    }
    FModel->GetColumnData(modelColumn, modelRows, FParentIndex, role, values, produced);
}

bool TQuorGridModelController::SetModelValue(int modelColumn, int modelRow, const Variant& value,
                                             TModelItemDataRole role) {
    if (!FModel)
        return false;
    const TModelIndex index = FModel->CreateIndex(modelRow, modelColumn, FParentIndex);
    if (!index.IsValid() || !FModel->SetData(index, value, role))
        return false;
    // Only a write the model accepted counts as pending data.
    FDataDirty = true;
    return true;
}

bool TQuorGridModelController::SubmitData() {
    if (!FDataDirty)
        return true;
    // Without a model there is nothing to submit, so the flag is dropped. A failed Submit keeps
    // it, so a later call tries again.
    if (!FModel || FModel->Submit())
        FDataDirty = false;
    return !FDataDirty;
}

bool TQuorGridModelController::InsertModelRow(int modelRow) {
    if (!FModel)
        return false;
    if (!FModel->InsertRow(modelRow, FParentIndex))
        return false;
    // Only EditRole defaults are written. With DisplayRole and EditRole defaults on column 2, only
    // the EditRole one reaches the new row, and writing it marks the data dirty.
    for (const auto& [key, value] : FDefValues)
        if (key.Role == TModelItemDataRole::EditRole)
            SetModelValue(key.Column, modelRow, value, key.Role);
    return true;
}

bool TQuorGridModelController::RevertModelRow(int modelRow) {
    return FModel && FModel->RevertRow(modelRow, FParentIndex);
}

bool TQuorGridModelController::RemoveModelRow(int modelRow) {
    if (!FModel || !FModel->RemoveRow(modelRow, FParentIndex))
        return false;
    FDataDirty = true;
    return true;
}

void TQuorGridModelController::EndAddRow() {
    FAddingModelRowIndex = -1;
    // The finished row must find its place, so the records map and the groups are marked for
    // rebuilding.
    FRecordSortingDirty = true;
    FRecordGroupingDirty = true;
}

void TQuorGridModelController::HookModel() {
    FModel->OnAboutToBeReset = [this](TQuorModelAbstract*) { ModelAboutToBeReset(); };
    FModel->OnReset = [this](TQuorModelAbstract*) { ModelReset(); };
    // Layout changes are deliberately ignored: an empty handler is set, not a null one.
    FModel->OnLayoutChange = [](TQuorModelAbstract*) {};
    FModel->OnDataChange = [this](TQuorModelAbstract*, const TModelIndex& index) { ModelDataChanged(index); };
    FModel->OnRowsRemove = [this](TQuorModelAbstract*, const TModelIndex& parent, int startRow, int endRow) {
        ModelRowsRemoved(parent, startRow, endRow);
    };
    FModel->OnRowInsert = [this](TQuorModelAbstract*, const TModelIndex& parent, int row) {
        ModelRowInserted(parent, row);
    };
    FModel->OnBeginNotifications = [this](TQuorModelAbstract*) { ++FNotificationDepth; };
    // Every end calls ApplyChanges, nested or not, after the depth has been lowered.
    FModel->OnEndNotifications = [this](TQuorModelAbstract*) {
        --FNotificationDepth;
        ApplyChanges();
    };
}

void TQuorGridModelController::UnhookModel() {
    FModel->OnAboutToBeReset = nullptr;
    FModel->OnReset = nullptr;
    FModel->OnLayoutChange = nullptr;
    FModel->OnDataChange = nullptr;
    FModel->OnRowsRemove = nullptr;
    FModel->OnRowInsert = nullptr;
    FModel->OnBeginNotifications = nullptr;
    FModel->OnEndNotifications = nullptr;
    // The depth is reset so that a group the old model left open cannot hold back the next model.
    FNotificationDepth = 0;
}

bool TQuorGridModelController::GetDefaultValue(int modelColumn, TModelItemDataRole role,
                                               Variant& value) const {
    // Defaults are stored under row -1, so one entry per column and role covers every row.
    const auto found = FDefValues.find(TQuorGridModelValueKey{modelColumn, -1, role});
    if (found == FDefValues.end()) {
        value = Variant();
        return false;
    }
    value = found->second;
    return true;
}

void TQuorGridModelController::SetDefaultValue(int modelColumn, const Variant& value,
                                               TModelItemDataRole role) {
    FDefValues[TQuorGridModelValueKey{modelColumn, -1, role}] = value;
}

void TQuorGridModelController::RemoveDefaultValue(int modelColumn, TModelItemDataRole role) {
    FDefValues.erase(TQuorGridModelValueKey{modelColumn, -1, role});
}

void TQuorGridModelController::RemoveDefaultValues(int modelColumn) {
    // Removes the column's defaults in every role.
    std::erase_if(FDefValues, [modelColumn](const auto& entry) { return entry.first.Column == modelColumn; });
}

} // namespace Quor
