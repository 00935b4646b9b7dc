#pragma once
// The model controller's data access: reading and writing cells of its model, submitting, adding and removing
// rows, the new-row line's bookkeeping and per-column default values. Rows, sorting, grouping, filters,
// summaries and selection build on this.

#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/Model/QuorGridModelValueKey.h"
#include "DataGrid/Model/QuorGridRows.h"
#include "DataGrid/Model/QuorGridSelection.h"
#include "DataGrid/Model/QuorGridSortColumnRules.h"
#include "DataGrid/Model/QuorGridSummary.h"
#include "DataGrid/Model/QuorGridViewInterface.h"
#include "DataGrid/Model/QuorModelAbstract.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // GetModelValue for many rows (Unassigned where nothing is read), in one call to the model.
    void GetModelColumnValues(int modelColumn, const std::vector<int>& modelRows, TModelItemDataRole role,
                              std::vector<Variant>& values, std::vector<char>* produced = nullptr);
    // True exactly when no written data remains unsubmitted.
    bool SubmitData();
    // Adds a model row (the model writes it when data is submitted) and gives it the default values.
    bool InsertModelRow(int modelRow);
    bool RemoveModelRow(int modelRow);
    // Takes back what was written to the row and not yet submitted; false when nothing was pending.
    bool RevertModelRow(int modelRow);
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

    // --- Update cycle
    // Marks the records and the groups for rebuilding inside one update bracket.
    void Refresh();
    void BeginUpdate() { ++FUpdateDataStack; }
    // The outermost call runs the update cycle.
    void EndUpdate();
    bool IsDataUpdating() const { return FUpdateDataStack > 0; }
    // A batch of edits to many records (a paste): changed records keep their places, so the grid's rows and
    // the records map agree while the batch walks them, and the map is sorted, filtered and grouped once at
    // the end. Outside a batch a changed record moves to its new place at once.
    void BeginEditBatch() {
        BeginUpdate();
        ++FEditBatchDepth;
    }
    void EndEditBatch() {
        --FEditBatchDepth;
        EndUpdate();
    }

    // --- Sorting and grouping (callers follow these with Refresh)
    void SetSortOrder(TQuorGridModelDataBinding* dataBinding, int sortIndex, TQuorGridSortOrder order,
                      bool caseSensitivity = false, bool localeAware = false);
    TQuorGridSortOrder GetSortOrder(const TQuorGridModelDataBinding* dataBinding) const;
    void SetGroupOrder(TQuorGridModelDataBinding* dataBinding, int groupIndex, TQuorGridSortOrder order,
                       bool caseSensitivity = false, bool localeAware = false);
    TQuorGridSortOrder GetGroupOrder(const TQuorGridModelDataBinding* dataBinding) const;
    void ClearSorting() { FSortRules.ClearSorting(); }
    void ClearGrouping() { FSortRules.ClearGrouping(); }
    bool IsGrouping() const { return FSortRules.GetGroupRulesCount() > 0; }
    int GetGroupingDepth() const { return FSortRules.GetGroupRulesCount(); }
    const TQuorGridSortColumnRules& GetSortRules() const { return FSortRules; }

    // --- Rows and groups
    int GetGridRowCount() const { return FGridRowCount; }
    // nullptr outside 0 .. count - 1; valid until the next layout.
    TQuorGridRow* GetGridRow(int index);
    TQuorGridRow* GetGridRowByModelRow(int modelRow);
    int GetRecordCount() const { return int(FRecordsMap.size()); }
    int GetModelRowIndexByRecord(int record) const;
    const std::vector<int>& GetRecordsMap() const { return FRecordsMap; }
    int GetPureRowCount() const { return FPureRowCount; }
    int GetFrozenTopGridRowCount() const { return FFrozenRowsTopCount; }
    int GetFrozenBottomGridRowCount() const { return FFrozenRowsBottomCount; }
    int ModelGroupCount() const { return FGroupsCount; }
    PQuorGridModelGroup ModelGroup(int index);
    std::vector<TQuorGridModelGroup>& GetGroups() { return FGroups; }
    bool ExpandGroup(PQuorGridModelGroup group, bool disableChanged = false);
    bool CollapseGroup(PQuorGridModelGroup group, bool disableChanged = false);
    void ExpandAllGroup();
    void CollapseAllGroup();
    // The grid row showing the model row after expanding its groups; -1 when a group refused.
    int EnsureVisible(int modelRow);
    int GetRowIndexByPersistentRow(const TQuorGridPersistentRow& persistentRow);
    // The record shown by a grid row, through binary search over the layout (-1 when none).
    int GetRecordOfGridRow(int rowIndex);
    // The grid row showing a record: the data row where a group header shows the same record.
    int GetGridRowIndexByRecord(int record);

    // --- Focus
    TQuorGridRow* GetFocusedRow() { return FFocusedRowIndex->GetRow(); }
    int GetFocusedRowIndex() { return FFocusedRowIndex->GetRowIndex(); }
    int GetFocusedColumnIndex() const { return FFocusedRowIndex->GetColumnIndex(); }
    int GetOldFocusedRowIndex() const { return FOldFocusCell.GetRowIndex(); }
    int GetOldFocusedColumnIndex() const { return FOldFocusCell.GetColumnIndex(); }
    bool IsRowFocused(const TQuorGridRow* row) const { return FFocusedRowIndex->IsEqual(row); }
    bool IsCellFocused(const TQuorGridRow* row, int columnIndex) const {
        return IsRowFocused(row) && FFocusedRowIndex->IsCellSet(columnIndex);
    }
    bool SetCellFocus(const TQuorGridRow* row, int columnIndex);
    void EnsureFocus();
    const TQuorGridPersistentRow& GetFocusedPersistentRow() const { return *FFocusedRowIndex; }

    // --- Frozen rows
    TQuorGridRowFrozenPlace GetFrozenPlace() const { return FFrozenPlace; }
    void SetFrozenPlace(TQuorGridRowFrozenPlace place);
    void AddModelRowToFrozenFilter(int modelRowIndex, TQuorGridRowFrozenPlace place);
    void RemoveModelRowFromFrozenFilter(int modelRowIndex);
    // FrozenNone when the model row is not frozen.
    TQuorGridRowFrozenPlace GetModelRowFrozenPlace(int modelRow) const;

    // --- Parts
    TQuorGridSummary& GetSummary() { return *FSummary; }
    TQuorGridFilter& GetFilter() { return *FFilter; }
    TQuorGridFilter& GetModelFilter() { return *FModelFilter; }
    TQuorGridFilter& GetFrozenRowsFilter() { return *FFrozenRowsFilter; }

    // --- Selection
    // The one entry point for changing the selection; the view hears of every call (SelectionChanged).
    void SelectRanges(const TQuorGridSelectionRanges& ranges, TQuorGridSelectionOperation operation);
    void ClearSelect();
    // The selection as it looks now, the ranges being made included.
    bool IsRowSelected(const TQuorGridRow* row) const;
    bool IsCellSelected(const TQuorGridCell& cell) const;
    bool IsAllSelected() const { return FAllSelected; }
    // The committed ranges merged with those being made, its cell list rebuilt; owned by the controller.
    TQuorGridSelection* GetSelection();
    const TQuorGridSelectionRanges& GetSelectionRanges() const { return FSelectionRanges; }
    const TQuorGridSelectionRanges& GetCurrentSelectionRanges() const { return FCurrentSelectionRanges; }
    int GetPersistentRowCount() const { return int(FPersistRows.size()); }

    // The record comparison read through the bindings (what the sort keys must reproduce).
    int CompareRecords(int modelRowA, int modelRowB);

private:
    friend class TQuorGridPersistentRow;

    // Model notifications.
    void HookModel();
    void UnhookModel();
    void ModelAboutToBeReset();
    void ModelReset();
    void ModelDataChanged(const TModelIndex& index);
    void ModelRowInserted(const TModelIndex& parent, int row);
    void ModelRowsRemoved(const TModelIndex& parent, int startRow, int endRow);

    // The stages of the update cycle.
    void ApplyChanges();
    void RebuildRecordsMap();
    std::vector<int> CollectRecords(int rowCount);
    int KeepAccepted(TQuorGridFilter& filter, std::vector<int>& rows);
    void SortRecordsMap();
    void RebuildGroups();
    // The grouping columns' display values of records first..last, one vector per level.
    std::vector<std::vector<Variant>> ReadGroupValues(int firstRecord, int lastRecord);
    Variant ReadGroupValue(int level, int record);
    // Groups can break where the sort keys change: the keys are those of the records map as sorted, and
    // every grouping rule compares as the sort does (both text flags off) on the values it sorts by.
    // `pendingRecords` records of the map have no keys yet.
    bool CanGroupBySortKeys(int pendingRecords = 0) const;
    void PlaceGroupKeys(int record);
    int LastOfKeyRun(int record, int last) const;
    void AssignPersistentRecords(const std::vector<TQuorGridPersistentRow*>& rows);
    void RebuildGridRows();

    bool RowPassesFilters(int modelRow);
    bool InsertRecord(int modelRow);
    void EnterFrozen(int modelRow, bool top);
    void LeaveFrozen(int modelRow);
    int FindRecord(int modelRow) const;
    void MoveFocus(const TQuorGridRow* row, int columnIndex);
    bool ChangeGroupState(PQuorGridModelGroup group, bool expand, bool disableChanged);
    Variant SortValue(int rule, int modelRow);

    void AddPersistentRow(TQuorGridPersistentRow* row) { FPersistRows.insert(row); }
    bool IsSelected(bool committed, bool current) const;
    bool IsCommittedIndexed() const;
    void CommitCurrentSelection();
    bool IsFirstRangeAllRows();
    void RemovePersistentRow(TQuorGridPersistentRow* row);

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

    std::vector<int> FRecordsMap; // record -> model row
    // The grouping rules' sort keys by record, while the records map is as the last full sort left it.
    std::vector<std::vector<std::int64_t>> FGroupKeys;
    bool FGroupKeysValid = false;
    std::vector<TQuorGridModelGroup> FGroups;
    int FGroupsCount = 0;
    TQuorGridSortColumnRules FSortRules;
    // Grid rows made on first access; node-based so that handed-out pointers stay put until the next layout.
    std::unordered_map<int, TQuorGridRow> FGridRows;
    int FGridRowCount = 0;
    std::unordered_map<int, bool> FFrozenRows; // model row -> top
    int FFrozenRowsTopCount = 0;
    int FFrozenRowsBottomCount = 0;
    std::unique_ptr<TQuorGridSummary> FSummary;
    std::unique_ptr<TQuorGridFilter> FFilter;
    std::unique_ptr<TQuorGridFilter> FModelFilter;
    std::unique_ptr<TQuorGridFilter> FFrozenRowsFilter;
    TQuorGridFilterFrozenValueCondition* FFrozenCondition = nullptr; // inside FFrozenRowsFilter
    std::unordered_set<TQuorGridPersistentRow*> FPersistRows;        // not owned
    std::unique_ptr<TQuorGridPersistentRow> FFocusedRowIndex;
    TQuorGridCell FOldFocusCell;
    int FUpdateDataStack = 0;
    int FEditBatchDepth = 0;
    // Inside a group of model notifications: the model is read once the group ends.
    int FNotificationDepth = 0;
    int FPureRowCount = 0;
    TQuorGridRowFrozenPlace FFrozenPlace = TQuorGridRowFrozenPlace::FrozenTop;
    TQuorGridChangeFlags FChanges = 0;
    TQuorGridSelectionRanges FSelectionRanges;
    TQuorGridSelectionRanges FCurrentSelectionRanges;
    TQuorGridSelectionOperation FCurrentSelectionOperation = 0;
    bool FAllSelected = false;
    std::unique_ptr<TQuorGridSelection> FSelection;
    // Counts layouts and renumberings: grid rows resolved before a change are not trusted after it.
    int FLayoutGeneration = 0;
    int FSelectionIndexedAt = -1; // the generation the committed list was last normalised at
    bool FSelectionSameSpan = true;
};

} // namespace Quor
