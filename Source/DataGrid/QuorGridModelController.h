#pragma once
// The model controller's data access: reading and writing cells of its model, submitting, adding and removing
// rows, the new-row line's bookkeeping and per-column default values. Rows, sorting, grouping, filters,
// summaries and selection build on this.

#include "DataGrid/QuorGridModelValueKey.h"
#include "DataGrid/QuorGridViewInterface.h"
#include "DataGrid/QuorModelAbstract.h"

#include <memory>
#include <unordered_map>

namespace Quor {

enum class TQuorGridEditStrategy { OnFieldChange, OnRowChange };

class TQuorGridModelController {
public:
    // Takes ownership of the view host, which must not be nil.
    explicit TQuorGridModelController(std::unique_ptr<TQuorGridViewInterface> viewHost);
    ~TQuorGridModelController();
    TQuorGridModelController(const TQuorGridModelController&) = delete;
    TQuorGridModelController& operator=(const TQuorGridModelController&) = delete;

    TQuorModelAbstract* GetModel() const { return FModel; }
    // The model is not owned. Pending data of the previous model is submitted first.
    void SetModel(TQuorModelAbstract* model, const TModelIndex& parent = TModelIndex::Null());
    const TModelIndex& GetParentIndex() const { return FParentIndex; }
    int GetModelColumnCount() const;
    TQuorGridViewInterface& GetViewHost() const { return *FViewHost; }

    bool GetModelValue(int modelColumn, int modelRow, Variant& value, TModelItemDataRole role);
    bool SetModelValue(int modelColumn, int modelRow, const Variant& value, TModelItemDataRole role);
    // True exactly when no written data remains unsubmitted.
    bool SubmitData();
    bool InsertModelRow(int modelRow);
    bool RemoveModelRow(int modelRow);
    bool IsDataDirty() const { return FDataDirty; }

    void BeginAddRow(int modelRowIndex) { FAddingModelRowIndex = modelRowIndex; }
    void EndAddRow();
    bool IsNewRowMode() const { return FAddingModelRowIndex != -1; }
    int GetAddingModelRowIndex() const { return FAddingModelRowIndex; }

    bool GetDefaultValue(int modelColumn, TModelItemDataRole role, Variant& value) const;
    void SetDefaultValue(int modelColumn, const Variant& value, TModelItemDataRole role);
    void RemoveDefaultValue(int modelColumn, TModelItemDataRole role);
    void RemoveDefaultValues(int modelColumn);

    TQuorGridEditStrategy GetEditStrategy() const { return FEditStrategy; }
    void SetEditStrategy(TQuorGridEditStrategy value) { FEditStrategy = value; }
    bool IsShowWaitCursor() const { return FShowWaitCursor; }
    void SetShowWaitCursor(bool value) { FShowWaitCursor = value; }

    // Rebuild marks: the records map and the groups must be rebuilt.
    bool IsRecordSortingDirty() const { return FRecordSortingDirty; }
    bool IsRecordGroupingDirty() const { return FRecordGroupingDirty; }

private:
    TQuorModelAbstract* FModel = nullptr; // not owned
    TModelIndex FParentIndex;
    int FAddingModelRowIndex = -1;
    std::unique_ptr<TQuorGridViewInterface> FViewHost;
    bool FRecordSortingDirty = true;
    bool FRecordGroupingDirty = true;
    bool FDataDirty = false;
    std::unordered_map<TQuorGridModelValueKey, Variant, TModelValueEqualityComparer,
                       TModelValueEqualityComparer>
        FDefValues;
    bool FShowWaitCursor = true;
    TQuorGridEditStrategy FEditStrategy = TQuorGridEditStrategy::OnRowChange;
};

} // namespace Quor
