// The controller's rows: the update cycle and its stages (records -> sort -> groups -> grid rows), the model
// notifications with their incremental paths, focus, expansion and frozen rows.

#include "DataGrid/QuorGridDataSourceModel.h"
#include "DataGrid/QuorGridModelController.h"
#include "DataGrid/QuorGridModelDataBinding.h"
#include "DataGrid/QuorGridSortKeys.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <algorithm>
#include <unordered_set>

// Turns the model's rows into grid rows in four stages: rows that pass the filters are collected
// into a records map and sorted, with frozen rows ranked before or after the rest; the records are
// cut into nested groups in pre-order; then each group and record gets a grid row index, and grid
// row objects are created on lookup. Work is requested through the sorting and grouping dirty
// marks and the FChanges flags, and ApplyChanges runs the stages that are needed once the update
// nesting counter is back to zero. It then reports the flags to the view host. Model notifications
// patch the records map, the frozen set, the persistent rows and the new-row index in place where
// they can, and mark only the grouping as dirty. Focus moves, group expansion and frozen-row edits
// use the same flag-and-apply path.
QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

namespace {

// Shows the wait cursor for a rebuild and restores the previous one on every exit path.
class TWaitCursor {
public:
    explicit TWaitCursor(bool show)
        : FService(show ? Services().Cursor() : nullptr) {
        // With show false no service is fetched, so the destructor has nothing to restore;
        // otherwise the current cursor is saved before the hourglass replaces it.
        if (FService) {
            FPrevious = FService->GetCursor();
            FService->SetCursor(crHourGlass);
        }
    }
    ~TWaitCursor() {
        if (FService)
            FService->SetCursor(FPrevious);
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    IQuorCursorService* FService;
    TCursor FPrevious = crDefault;
};

// Bound controls of a data-source model's data set stay quiet while the records are sorted.
class TControlsDisabled {
public:
    // dynamic_cast gives null for a null model and for models that are not data-source models, so
    // those skip the disable/enable pair entirely.
    explicit TControlsDisabled(TQuorModelAbstract* model)
        : FModel(dynamic_cast<TQuorGridDataSourceModel*>(model)) {
        if (FModel)
            FModel->DisableControls();
    }
    // Re-enabling in the destructor pairs each DisableControls with exactly one EnableControls,
    // even when the sort leaves early.
    ~TControlsDisabled() {
        if (FModel)
            FModel->EnableControls();
    }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    TQuorGridDataSourceModel* FModel;
};

// Collapses a 64-bit comparison result to -1, 0 or 1, so it fits an int and can be negated for
// descending order; for example 5000000000 becomes 1 instead of being truncated.
int Sign(qint64 value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// --- Update cycle ------------------------------------------------------------------------------------------

void TQuorGridModelController::Refresh() {
    // The cursor scope covers EndUpdate, so the wait cursor stays up during the rebuild that runs
    // there; inside an outer update the rebuild waits for the outermost EndUpdate.
    TWaitCursor cursor(FShowWaitCursor);
    BeginUpdate();
    FRecordSortingDirty = true;
    FRecordGroupingDirty = true;
    EndUpdate();
}

void TQuorGridModelController::EndUpdate() {
    // An unbalanced EndUpdate is asserted; every call tries to apply, but ApplyChanges returns at
    // once until the counter reaches zero.
    QUOR_ASSERT(FUpdateDataStack > 0);
    --FUpdateDataStack;
    ApplyChanges();
}

void TQuorGridModelController::ApplyChanges() {
    // Nothing is lost by returning here: the dirty marks and FChanges stay set for the next apply.
    if (FUpdateDataStack > 0 || FViewHost->IsDestroying())
        return;
    // Dirty marks become change flags. Re-sorting implies regrouping, and either of them implies
    // that the grid rows change.
    if (FRecordSortingDirty)
        FChanges |= ccfSortingChanged | ccfGroupingChanged;
    else if (FRecordGroupingDirty)
        FChanges |= ccfGroupingChanged;
    if (FChanges & (ccfSortingChanged | ccfGroupingChanged))
        FChanges |= ccfRowsChanged;
    bool rebuilt = false;
    // RebuildRecordsMap clears the sorting mark and RebuildGroups clears the grouping mark, so the
    // same work is not repeated on the next apply.
    if (FRecordSortingDirty) {
        RebuildRecordsMap();
        RebuildGroups();
        rebuilt = true;
    } else if (FRecordGroupingDirty) {
        RebuildGroups();
        rebuilt = true;
    }
    if (FChanges & ccfRowsChanged) {
        // RebuildGroups resets the records of persistent rows when it runs; without a rebuild they
        // are told here to forget their row index instead.
        if (!rebuilt)
            for (TQuorGridPersistentRow* row : FPersistRows)
                row->ForgetRowIndex();
        RebuildGridRows();
    }
    // EnsureFocus runs only when focus did not move in this cycle; any focus flag it raises is
    // still reported, because the flags are copied afterwards.
    if (!(FChanges & ccfFocusChanged))
        EnsureFocus();
    if (FChanges & (ccfRowsChanged | ccfDataChanged))
        FSummary->MarkChanged();
    FSummary->Recalculate();
    // The flags are copied and cleared before the view is told, so changes the view host raises
    // inside ControllerChanged collect for the next cycle.
    const TQuorGridChangeFlags changes = FChanges;
    FChanges = 0;
    if (changes != 0)
        FViewHost->ControllerChanged(changes);
}

// --- Stage 1: records --------------------------------------------------------------------------------------

bool TQuorGridModelController::RowPassesFilters(int modelRow) {
    if (modelRow == FAddingModelRowIndex)
        return true; // the new-row line's row is never filtered
    // Each filter counts only while it is active, and the row must pass both of them.
    if (FFilter->IsActive() && !FFilter->validateRow(modelRow))
        return false;
    return !FModelFilter->IsActive() || FModelFilter->validateRow(modelRow);
}

void TQuorGridModelController::EnterFrozen(int modelRow, bool top) {
    // Leaving first keeps the counters right when a row is frozen again, possibly at the other
    // end: row 7 frozen top and then bottom leaves a top count of 0 and a bottom count of 1.
    LeaveFrozen(modelRow);
    FFrozenRows[modelRow] = top;
    ++(top ? FFrozenRowsTopCount : FFrozenRowsBottomCount);
}

void TQuorGridModelController::LeaveFrozen(int modelRow) {
    // Rows that are not frozen are ignored, so callers may pass any row, as ModelRowsRemoved does
    // for each removed row.
    const auto found = FFrozenRows.find(modelRow);
    if (found == FFrozenRows.end())
        return;
    --(found->second ? FFrozenRowsTopCount : FFrozenRowsBottomCount);
    FFrozenRows.erase(found);
}

std::vector<int> TQuorGridModelController::CollectRecords(int rowCount) {
    std::vector<int> records;
    records.reserve(std::size_t(rowCount));
    // Rows are frozen only while the frozen-rows filter is active and a frozen condition exists.
    const bool frozenActive = FFrozenRowsFilter->IsActive() && FFrozenCondition;
    for (int r = 0; r < rowCount; ++r) {
        // The new-row line's row is recorded unconditionally and is never frozen.
        if (r != FAddingModelRowIndex) {
            // FPureRowCount starts at the full row count and only model-filter failures reduce it.
            // With 10 rows, 3 failing the model filter and 2 more failing only the user filter, it
            // ends at 7 while the map holds 5 records. The model filter is checked first, so a row
            // failing both is subtracted once.
            if (FModelFilter->IsActive() && !FModelFilter->validateRow(r)) {
                --FPureRowCount;
                continue;
            }
            if (FFilter->IsActive() && !FFilter->validateRow(r))
                continue;
            // Frozen rows stay in the records; SortRecordsMap moves them to the ends later.
            if (frozenActive && FFrozenRowsFilter->validateRow(r))
                EnterFrozen(r, FFrozenCondition->GetFrozenPosition(r));
        }
        records.push_back(r);
    }
    return records;
}

Variant TQuorGridModelController::SortValue(int rule, int modelRow) {
    TQuorGridModelDataBinding* binding = FSortRules.GetRule(rule)->DataBinding;
    Variant value;
    // The value is read through the rule's binding under its sort role into a freshly constructed
    // Variant.
    binding->GetValue(modelRow, binding->GetSortRole(), value);
    return value;
}

void TQuorGridModelController::SortRecordsMap() {
    // Sorting runs even without sort rules when rows are frozen, so that the frozen rows still
    // move to the top or bottom.
    if ((FFrozenRows.empty() && FSortRules.GetCount() == 0) || FRecordsMap.empty())
        return;
    // Controls stay disabled for the whole sort, because ReadValue reads model values during the
    // comparisons.
    TControlsDisabled quiet(FModel);
    TQuorGridSortStage stage;
    for (int i = 0; i < FSortRules.GetCount(); ++i)
        stage.Orders.push_back(FSortRules.GetRule(i)->Order);
    stage.ReadValue = [this](int rule, int modelRow) { return SortValue(rule, modelRow); };
    if (!FFrozenRows.empty())
        stage.FrozenRank = [this](int modelRow) {
            const TQuorGridRowFrozenPlace place = GetModelRowFrozenPlace(modelRow);
            return place == TQuorGridRowFrozenPlace::FrozenTop
                       ? -1
                       : (place == TQuorGridRowFrozenPlace::FrozenNone ? 0 : 1);
        };
    SortRecords(FRecordsMap, stage);
}

void TQuorGridModelController::RebuildRecordsMap() {
    TWaitCursor cursor(FShowWaitCursor);
    // With no model there are zero rows and the map ends up empty.
    const int n = FModel ? FModel->GetRowCount(FParentIndex) : 0;
    FPureRowCount = n;
    // The frozen set is rebuilt from scratch because CollectRecords enters each frozen row again
    // through EnterFrozen; the counters must start at zero to match.
    FFrozenRows.clear();
    FFrozenRowsTopCount = FFrozenRowsBottomCount = 0;
    FRecordsMap = CollectRecords(n);
    SortRecordsMap();
    FRecordSortingDirty = false;
}

int TQuorGridModelController::CompareRecords(int a, int b) {
    if (a == b)
        return 0;
    if (!FFrozenRows.empty()) {
        const auto rank = [this](int row) {
            const TQuorGridRowFrozenPlace place = GetModelRowFrozenPlace(row);
            return place == TQuorGridRowFrozenPlace::FrozenTop
                       ? -1
                       : (place == TQuorGridRowFrozenPlace::FrozenNone ? 0 : 1);
        };
        // The frozen rank decides first: a top row against a bottom row gives -1 - 1 = -2. The
        // result is not normalised, and InsertRecord only looks at its sign.
        if (rank(a) != rank(b))
            return rank(a) - rank(b);
    }
    for (int i = 0; i < FSortRules.GetCount(); ++i) {
        // Values compare with case sensitivity and locale awareness both off, and the first rule
        // that tells the rows apart decides, negated for a descending rule.
        const int result = Sign(CompareValues(SortValue(i, a), SortValue(i, b), false, false));
        if (result != 0)
            return FSortRules.GetRule(i)->Order == TQuorGridSortOrder::SortDescending ? -result : result;
    }
    // Rows equal on every key fall back to model row order, so two different rows never compare
    // equal and the order is total.
    return a < b ? -1 : 1;
}

bool TQuorGridModelController::InsertRecord(int modelRow) {
    if (!RowPassesFilters(modelRow))
        return false;
    // Same freezing test as CollectRecords, with the new-row line's row excluded.
    if (modelRow != FAddingModelRowIndex && FFrozenRowsFilter->IsActive() && FFrozenCondition &&
        FFrozenRowsFilter->validateRow(modelRow))
        EnterFrozen(modelRow, FFrozenCondition->GetFrozenPosition(modelRow));
    // Upper-bound binary search on a map already sorted by CompareRecords. lo ends on the last
    // record that sorts at or before the new row. With map [2, 5, 9], no rules and no frozen rows,
    // inserting 7: mid 1 (5 vs 7) sets lo to 1, mid 2 (9 vs 7) sets hi to 2, and 7 goes in at 2,
    // giving [2, 5, 7, 9].
    int lo = -1;
    int hi = int(FRecordsMap.size());
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (CompareRecords(FRecordsMap[std::size_t(mid)], modelRow) <= 0)
            lo = mid;
        else
            hi = mid;
    }
    FRecordsMap.insert(FRecordsMap.begin() + (lo + 1), modelRow);
    // Only the groups need rebuilding; the map is already in order. A row that fails the filters
    // returns false and leaves the map untouched.
    FRecordGroupingDirty = true;
    return true;
}

int TQuorGridModelController::FindRecord(int modelRow) const {
    // Linear search over the map; -1 when the row was filtered out or is unknown.
    const auto found = std::find(FRecordsMap.begin(), FRecordsMap.end(), modelRow);
    return found == FRecordsMap.end() ? -1 : int(found - FRecordsMap.begin());
}

int TQuorGridModelController::GetModelRowIndexByRecord(int record) const {
    return record >= 0 && record < GetRecordCount() ? FRecordsMap[std::size_t(record)] : -1;
}

// --- Model notifications -----------------------------------------------------------------------------------

void TQuorGridModelController::ModelAboutToBeReset() {
    // Opens an update that ModelReset closes, so the two must come in pairs or the update counter
    // stays raised.
    BeginUpdate();
    FViewHost->ModelAboutToBeUpdated(false);
}

void TQuorGridModelController::ModelReset() {
    TWaitCursor cursor(FShowWaitCursor);
    // Marking sorting dirty makes EndUpdate's apply rebuild the records, the groups and the grid
    // rows.
    FRecordSortingDirty = true;
    FSummary->MarkChanged();
    FViewHost->ModelUpdated();
    EndUpdate();
}

void TQuorGridModelController::ModelDataChanged(const TModelIndex& index) {
    // Only changes to children of the shown parent matter.
    if (!index.GetParent().IsEqual(FParentIndex))
        return;
    FChanges |= ccfDataChanged;
    bool ruleColumn = false;
    for (int i = 0; i < FSortRules.GetCount(); ++i)
        ruleColumn = ruleColumn || FSortRules.GetRule(i)->DataBinding->GetColumn() == index.Column;
    // A change in a sort column, or under any active filter, may move the row or change whether it
    // passes, so the row is taken out and inserted again; otherwise only ccfDataChanged is raised.
    if (ruleColumn || FFilter->IsActive() || FModelFilter->IsActive()) {
        // A row outside the map (filtered out) may re-enter; a row in it moves to its new place or leaves.
        const int record = FindRecord(index.Row);
        if (record >= 0) {
            FRecordsMap.erase(FRecordsMap.begin() + record);
            FRecordGroupingDirty = true;
        }
        // Its frozen state is entered again by InsertRecord, or dropped when it no longer passes.
        LeaveFrozen(index.Row);
        // The row is re-inserted only while it lies within the model's current row count.
        if (index.Row >= 0 && index.Row < (FModel ? FModel->GetRowCount(FParentIndex) : 0))
            InsertRecord(index.Row);
    }
    ApplyChanges();
}

void TQuorGridModelController::ModelRowInserted(const TModelIndex& parent, int row) {
    if (!parent.IsEqual(FParentIndex))
        return;
    // Every index at or after the inserted row shifts up by one in the map, the frozen set, the
    // frozen condition and the persistent rows.
    for (int& modelRow : FRecordsMap)
        if (modelRow >= row)
            ++modelRow;
    // Keys of an unordered_map cannot be changed in place, so the shifted entries go into a new
    // map that is swapped in; {3: top, 5: bottom} with an insert at 4 becomes {3: top, 6: bottom}.
    std::unordered_map<int, bool> frozen;
    for (const auto& [modelRow, top] : FFrozenRows)
        frozen[modelRow >= row ? modelRow + 1 : modelRow] = top;
    FFrozenRows.swap(frozen);
    if (FFrozenCondition)
        FFrozenCondition->RowInserted(row);
    for (TQuorGridPersistentRow* persistent : FPersistRows)
        if (persistent->FModelRowIndex >= row) {
            ++persistent->FModelRowIndex;
            // Moved persistent rows lose their record so that it is looked up again.
            persistent->SetRecord(-1);
        }
    // While data updates are in progress the new-row index is left as it is.
    if (!IsDataUpdating() && FAddingModelRowIndex >= row)
        ++FAddingModelRowIndex;
    ++FPureRowCount;
    FSummary->MarkChanged();
    // InsertRecord runs after the renumbering, so no stale entry in the map equals the new row;
    // the row may still be filtered out.
    InsertRecord(row);
    FChanges |= ccfModelRowsChanged;
    ApplyChanges();
}

void TQuorGridModelController::ModelRowsRemoved(const TModelIndex& parent, int startRow, int endRow) {
    if (!parent.IsEqual(FParentIndex))
        return;
    // The range is inclusive: removing rows 3 to 5 gives a count of 3, and row 8 becomes row 5.
    const int count = endRow - startRow + 1;
    // Removed rows leave the frozen set first, so the top and bottom counters drop with them.
    for (int r = startRow; r <= endRow; ++r)
        LeaveFrozen(r);
    const auto removed = std::remove_if(FRecordsMap.begin(), FRecordsMap.end(), [&](int modelRow) {
        return modelRow >= startRow && modelRow <= endRow;
    });
    if (removed != FRecordsMap.end()) {
        FRecordsMap.erase(removed, FRecordsMap.end());
        FRecordGroupingDirty = true;
    }
    for (int& modelRow : FRecordsMap)
        if (modelRow > endRow)
            modelRow -= count;
    std::unordered_map<int, bool> frozen;
    for (const auto& [modelRow, top] : FFrozenRows)
        frozen[modelRow > endRow ? modelRow - count : modelRow] = top;
    FFrozenRows.swap(frozen);
    if (FFrozenCondition)
        FFrozenCondition->RowsRemoved(startRow, endRow);
    FSummary->MarkChanged();
    FPureRowCount -= count;
    for (TQuorGridPersistentRow* persistent : FPersistRows) {
        // Persistent rows inside the range are cleared; those after it shift down and lose their
        // record.
        if (persistent->FModelRowIndex >= startRow && persistent->FModelRowIndex <= endRow) {
            persistent->Clear();
        } else if (persistent->FModelRowIndex > endRow) {
            persistent->FModelRowIndex -= count;
            persistent->SetRecord(-1);
        }
    }
    if (!IsDataUpdating() && FAddingModelRowIndex != -1) {
        // The new-row line's row is asserted not to be among the removed rows.
        QUOR_ASSERT(FAddingModelRowIndex < startRow || FAddingModelRowIndex > endRow);
        if (FAddingModelRowIndex > endRow)
            FAddingModelRowIndex -= count;
    }
    FChanges |= ccfModelRowsChanged;
    ApplyChanges();
}

// --- Stage 3: groups ---------------------------------------------------------------------------------------

void TQuorGridModelController::RebuildGroups() {
    // The mark is cleared first; the whole group list is recomputed from the current records map.
    FRecordGroupingDirty = false;
    // 1. Remember expanded groups (value, column); groups inside collapsed ones are not remembered.
    std::unordered_set<TQuorGridRecordMapKey, TQuorGridRecordMapKeyHash> saved;
    for (int i = 0; i < FGroupsCount; ++i) {
        const TQuorGridModelGroup& group = FGroups[std::size_t(i)];
        if (group.Expanded) {
            saved.insert(TQuorGridRecordMapKey{group.GroupValue, group.DataBinding->GetColumn()});
            continue;
        }
        // Groups are stored in pre-order, so the descendants of a collapsed group are the
        // following entries with greater depth; they are skipped, which is why groups inside
        // collapsed ones are not remembered.
        while (i + 1 < FGroupsCount && FGroups[std::size_t(i + 1)].Depth > group.Depth)
            ++i;
    }
    // 2, 3. Drop the groups; persistent rows forget their record, group references to ungrouped columns die.
    FGroups.clear();
    FGroupsCount = 0;
    // Persistent rows are indexed by model row so that the single pass below can give each of them
    // its record.
    std::unordered_map<int, std::vector<TQuorGridPersistentRow*>> byModelRow;
    for (TQuorGridPersistentRow* row : FPersistRows) {
        row->SetRecord(-1);
        // A persistent row tied to a group column that no longer has a group rule is cleared.
        if (row->FGroupColumn != -1) {
            bool grouped = false;
            for (int j = 0; j < FSortRules.GetGroupRulesCount(); ++j)
                grouped =
                    grouped || FSortRules.GetGroupRule(j)->DataBinding->GetColumn() == row->FGroupColumn;
            if (!grouped) {
                row->Clear();
                continue;
            }
        }
        if (row->IsValid())
            byModelRow[row->FModelRowIndex].push_back(row);
    }
    // 4. One pass over the records with a stack of open groups.
    const int count = GetRecordCount();
    const int depth = GetGroupingDepth();
    // Frozen records stay out of groups. With 10 records, 2 frozen top and 1 frozen bottom,
    // records 2 to 8 are grouped and lastGrouped is 8.
    const int lastGrouped = count - 1 - FFrozenRowsBottomCount;
    // The focused row's record, so that every group containing it can be forced open below.
    const int focusRecord =
        FFocusedRowIndex->IsValid() ? FindRecord(FFocusedRowIndex->GetModelRowIndex()) : -1;
    const int focusGroupColumn = FFocusedRowIndex->GetGroupModelColumn();
    std::vector<int> open;
    // Holds the values read for record r + 1, so each grouped record after the first is read once
    // rather than twice.
    std::vector<Variant> nextValues(std::size_t(std::max(depth, 0)));
    for (int r = 0; r < count; ++r) {
        const auto persistent = byModelRow.find(FRecordsMap[std::size_t(r)]);
        if (persistent != byModelRow.end())
            for (TQuorGridPersistentRow* row : persistent->second)
                row->FRecord = r;
        if (depth == 0 || r < FFrozenRowsTopCount || r > lastGrouped)
            continue;
        int breakLevel = -1;
        for (int j = 0; j < depth; ++j) {
            const TQuorGridSortColumnRule* rule = FSortRules.GetGroupRule(j);
            TQuorGridModelDataBinding* binding = rule->DataBinding;
            Variant v;
            if (r > FFrozenRowsTopCount)
                v = nextValues[std::size_t(j)]; // read as the neighbour of the previous record
            else
                binding->GetValue(FRecordsMap[std::size_t(r)], binding->GetDisplayRole(), v);
            // When fewer than j + 1 groups are open, a group for level j opens at this record
            // under the innermost open group; it is expanded again if its value and column were
            // saved.
            if (int(open.size()) < j + 1) {
                TQuorGridModelGroup group;
                group.DataBinding = binding;
                group.Depth = j;
                group.ParentIndex = open.empty() ? -1 : open.back();
                group.FirstRecord = r;
                group.Expanded =
                    !saved.empty() && saved.count(TQuorGridRecordMapKey{v, binding->GetColumn()});
                group.GroupValue = v;
                group.Index = FGroupsCount++;
                FGroups.push_back(group);
                open.push_back(group.Index);
            }
            // breakLevel becomes the outermost level whose value differs from the next record.
            // Grouping by levels A and B, records (x, p) then (x, q) give breakLevel 1 and close
            // only the B group, while (x, p) then (y, p) give 0 and close both.
            if (r != lastGrouped) {
                Variant w;
                binding->GetValue(FRecordsMap[std::size_t(r + 1)], binding->GetDisplayRole(), w);
                if (breakLevel == -1 && CompareValues(v, w, rule->CaseSensitivity, rule->LocaleAware) != 0)
                    breakLevel = j;
                nextValues[std::size_t(j)] = w;
            }
        }
        // The last grouped record closes every group that is still open.
        if (r == lastGrouped)
            breakLevel = 0;
        if (breakLevel == -1)
            continue;
        // Groups close from the innermost out down to breakLevel, each ending at record r.
        while (int(open.size()) > breakLevel) {
            TQuorGridModelGroup& group = FGroups[std::size_t(open.back())];
            open.pop_back();
            group.LastRecord = r;
            // Last is set when the group's parent closes at the same record, and also when no
            // group is left open after it.
            group.Last = int(open.size()) > breakLevel || open.empty();
            // A group that contains the focused record is forced open, unless its column is the
            // focused row's group column.
            if (focusRecord >= group.FirstRecord && focusRecord <= group.LastRecord &&
                group.DataBinding->GetColumn() != focusGroupColumn)
                group.Expanded = true;
        }
    }
}

PQuorGridModelGroup TQuorGridModelController::ModelGroup(int index) {
    // Null for an index outside the built groups.
    return index >= 0 && index < FGroupsCount ? &FGroups[std::size_t(index)] : nullptr;
}

// --- Stage 4: grid rows ------------------------------------------------------------------------------------

void TQuorGridModelController::RebuildGridRows() {
    // Grid indices are about to change, so the cached grid rows and the old focus cell are
    // dropped.
    FOldFocusCell = TQuorGridCell(nullptr, -1, -1);
    FGridRows.clear();
    // Without grouping, grid row i is simply record i.
    if (!IsGrouping()) {
        FGridRowCount = GetRecordCount();
        return;
    }
    // a is the last grid row index handed out; grouped rows start right after the top frozen rows.
    int a = FFrozenRowsTopCount - 1;
    for (int i = 0; i < FGroupsCount; ++i) {
        TQuorGridModelGroup& group = FGroups[std::size_t(i)];
        group.RowIndex = a + 1;
        if (group.Expanded) {
            // An expanded innermost group takes its header plus one row per record: records 4 to 6
            // take 6 - 4 + 2 = 4 rows. An expanded outer group takes only its header, and its
            // children follow it.
            a += group.Depth == GetGroupingDepth() - 1 ? group.LastRecord - group.FirstRecord + 2 : 1;
            continue;
        }
        ++a;
        // A collapsed group takes one row, and all its descendants share that RowIndex and are
        // skipped, which keeps RowIndex non-decreasing for GetGridRow's binary search.
        while (i + 1 < FGroupsCount && FGroups[std::size_t(i + 1)].Depth > group.Depth)
            FGroups[std::size_t(++i)].RowIndex = group.RowIndex;
    }
    // The bottom frozen rows follow the last grouped row.
    FGridRowCount = a + 1 + FFrozenRowsBottomCount;
}

TQuorGridRow* TQuorGridModelController::GetGridRow(int index) {
    if (index < 0 || index >= FGridRowCount)
        return nullptr;
    // Grid rows are built on first lookup and kept in FGridRows until RebuildGridRows clears it.
    const auto found = FGridRows.find(index);
    if (found != FGridRows.end())
        return &found->second;
    PQuorGridModelGroup group = nullptr;
    TQuorGridRowType type = TQuorGridRowType::DataRow;
    // Only rows between the top and bottom frozen rows can belong to a group.
    if (IsGrouping() && index >= FFrozenRowsTopCount && index < FGridRowCount - FFrozenRowsBottomCount &&
        FGroupsCount > 0) {
        // The last group starting at or before the row, then back to the outermost sharing its header.
        const auto begin = FGroups.begin();
        const auto end = begin + FGroupsCount;
        // upper_bound finds the first group starting after the row, and stepping back one gives
        // the last group starting at or before it.
        auto it = std::upper_bound(begin, end, index,
                                   [](int row, const TQuorGridModelGroup& g) { return row < g.RowIndex; });
        QUOR_ASSERT(it != begin);
        --it;
        // Collapsed descendants share their ancestor's RowIndex, so the walk back reaches the
        // outermost of them, the one whose header is actually shown.
        while (it != begin && (it - 1)->RowIndex == it->RowIndex)
            --it;
        group = &*it;
        // The group's own RowIndex is its header; any later index is a data row inside it.
        type = index == group->RowIndex ? TQuorGridRowType::GroupRow : TQuorGridRowType::DataRow;
    }
    return &FGridRows.emplace(index, TQuorGridRow(this, type, index, group)).first->second;
}

int TQuorGridModelController::GetRecordOfGridRow(int rowIndex) {
    // -1 when the grid index is out of range.
    const TQuorGridRow* row = GetGridRow(rowIndex);
    return row ? row->GetRecord() : -1;
}

int TQuorGridModelController::GetGridRowIndexByRecord(int record) {
    if (record < 0)
        return -1;
    // Binary search for the highest grid row whose record is at most the given one, which assumes
    // records never decrease from one grid row to the next; -1 for a negative record.
    int lo = 0;
    int hi = FGridRowCount - 1;
    int found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (GetRecordOfGridRow(mid) <= record) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

TQuorGridRow* TQuorGridModelController::GetGridRowByModelRow(int modelRow) {
    // An unknown or filtered-out model row gives -1 at each step and ends in nullptr.
    return GetGridRow(GetGridRowIndexByRecord(FindRecord(modelRow)));
}

int TQuorGridModelController::GetRowIndexByPersistentRow(const TQuorGridPersistentRow& persistentRow) {
    int record = persistentRow.GetRecord();
    // A cached record of -1, as left by SetRecord(-1), is looked up again from the model row.
    if (record < 0 && persistentRow.IsValid())
        record = FindRecord(persistentRow.GetModelRowIndex());
    int index = GetGridRowIndexByRecord(record);
    // The search only finds the nearest row at or below; it counts only when that row holds
    // exactly this record.
    if (index < 0 || GetRecordOfGridRow(index) != record)
        return -1;
    // A persistent data row matches only a data row, never a group header.
    if (persistentRow.GetGroupModelColumn() == -1)
        return GetGridRow(index)->GetType() == TQuorGridRowType::DataRow ? index : -1;
    // A persistent group row walks back over rows holding the same record until it finds a header
    // of the same group column.
    for (; index >= 0; --index) {
        const TQuorGridRow* row = GetGridRow(index);
        if (row->GetRecord() != record)
            return -1;
        if (row->GetType() == TQuorGridRowType::GroupRow &&
            row->GetGroupColumn() == persistentRow.GetGroupModelColumn())
            return index;
    }
    return -1;
}

// --- Expansion ---------------------------------------------------------------------------------------------

bool TQuorGridModelController::ChangeGroupState(PQuorGridModelGroup group, bool expand, bool disableChanged) {
    // Asking for the current state succeeds without raising any events.
    if (group->Expanded == expand)
        return true;
    // The view host can veto the change through allow, and then nothing changes.
    bool allow = true;
    if (expand)
        FViewHost->GroupExpanding(group, allow);
    else
        FViewHost->GroupCollapsing(group, allow);
    if (!allow)
        return false;
    group->Expanded = expand;
    // ccfGroupingChanged leads ApplyChanges to rebuild the grid rows only; the groups themselves
    // are not rebuilt, because the grouping mark stays clear.
    FChanges |= ccfGroupingChanged;
    if (expand)
        FViewHost->GroupExpanded(group);
    else
        FViewHost->GroupCollapsed(group);
    // With disableChanged set, the caller is responsible for applying the changes.
    if (!disableChanged)
        ApplyChanges();
    return true;
}

bool TQuorGridModelController::ExpandGroup(PQuorGridModelGroup group, bool disableChanged) {
    return ChangeGroupState(group, true, disableChanged);
}

bool TQuorGridModelController::CollapseGroup(PQuorGridModelGroup group, bool disableChanged) {
    return ChangeGroupState(group, false, disableChanged);
}

void TQuorGridModelController::ExpandAllGroup() {
    // The update bracket turns all expansions into one apply; groups the view host vetoes stay as
    // they are.
    BeginUpdate();
    for (int i = 0; i < FGroupsCount; ++i)
        ExpandGroup(&FGroups[std::size_t(i)], true);
    EndUpdate();
}

void TQuorGridModelController::CollapseAllGroup() {
    BeginUpdate();
    for (int i = 0; i < FGroupsCount; ++i)
        CollapseGroup(&FGroups[std::size_t(i)], true);
    EndUpdate();
}

int TQuorGridModelController::EnsureVisible(int modelRow) {
    const int record = FindRecord(modelRow);
    // The row must be in the records map.
    QUOR_ASSERT(record >= 0);
    if (IsGrouping()) {
        // Outermost first: pre-order puts ancestors before their descendants.
        for (int i = 0; i < FGroupsCount; ++i) {
            PQuorGridModelGroup group = &FGroups[std::size_t(i)];
            if (record < group->FirstRecord || record > group->LastRecord || group->Expanded)
                continue;
            // Each expansion applies at once, rebuilding the grid rows without rebuilding FGroups,
            // so the loop keeps walking the same groups; a veto ends the search with -1.
            if (!ExpandGroup(group, false))
                return -1;
        }
    }
    return GetGridRowIndexByRecord(record);
}

// --- Focus -------------------------------------------------------------------------------------------------

void TQuorGridModelController::MoveFocus(const TQuorGridRow* row, int columnIndex) {
    // The previous cell is captured before moving and kept as FOldFocusCell only if the row or the
    // column actually changed. Nothing is applied here.
    const TQuorGridCell previous(this, FFocusedRowIndex->GetRowIndex(), FFocusedRowIndex->GetColumnIndex());
    bool changed = false;
    if (!FFocusedRowIndex->IsEqual(row)) {
        FFocusedRowIndex->SetRow(row);
        changed = true;
    }
    if (FFocusedRowIndex->GetColumnIndex() != columnIndex) {
        FFocusedRowIndex->SetColumnIndex(columnIndex);
        changed = true;
    }
    if (changed) {
        FOldFocusCell = previous;
        FChanges |= ccfFocusChanged;
    }
}

bool TQuorGridModelController::SetCellFocus(const TQuorGridRow* row, int columnIndex) {
    const TQuorGridChangeFlags before = FChanges;
    MoveFocus(row, columnIndex);
    // True only if this call raised the focus flag; a flag already pending from earlier in the
    // same update gives false.
    const bool changed = (FChanges & ccfFocusChanged) && !(before & ccfFocusChanged);
    ApplyChanges();
    return changed;
}

void TQuorGridModelController::EnsureFocus() {
    TQuorGridRow* row = FFocusedRowIndex->GetRow();
    // Without a focused row, focus falls back to grid row 0 and the view's first column; with no
    // grid rows it is left alone.
    if (!row)
        row = GetGridRow(0);
    if (!row)
        return;
    int column = FFocusedRowIndex->GetColumnIndex();
    if (column == -1)
        column = FViewHost->GetFirstColumnIndex();
    MoveFocus(row, column);
}

// --- Sorting rules -----------------------------------------------------------------------------------------

void TQuorGridModelController::SetSortOrder(TQuorGridModelDataBinding* dataBinding, int sortIndex,
                                            TQuorGridSortOrder order, bool caseSensitivity,
                                            bool localeAware) {
    FSortRules.SetSortRule(dataBinding, sortIndex, order, caseSensitivity, localeAware);
    // A group rule on the same binding follows the new order, and SortNone becomes SortAscending
    // for it, so a grouped column always keeps an order.
    if (TQuorGridSortColumnRule* group = FSortRules.GetGroupRuleByColumn(dataBinding))
        group->Order = order == TQuorGridSortOrder::SortNone ? TQuorGridSortOrder::SortAscending : order;
}

TQuorGridSortOrder
TQuorGridModelController::GetSortOrder(const TQuorGridModelDataBinding* dataBinding) const {
    // A group rule's order takes precedence over a sort rule on the same binding.
    if (const TQuorGridSortColumnRule* group = FSortRules.GetGroupRuleByColumn(dataBinding))
        return group->Order;
    if (const TQuorGridSortColumnRule* sort = FSortRules.GetSortRuleByColumn(dataBinding))
        return sort->Order;
    return TQuorGridSortOrder::SortNone;
}

void TQuorGridModelController::SetGroupOrder(TQuorGridModelDataBinding* dataBinding, int groupIndex,
                                             TQuorGridSortOrder order, bool caseSensitivity,
                                             bool localeAware) {
    FSortRules.SetGroupRule(dataBinding, groupIndex, order, caseSensitivity, localeAware);
}

TQuorGridSortOrder
TQuorGridModelController::GetGroupOrder(const TQuorGridModelDataBinding* dataBinding) const {
    const TQuorGridSortColumnRule* group = FSortRules.GetGroupRuleByColumn(dataBinding);
    return group ? group->Order : TQuorGridSortOrder::SortNone;
}

// --- Frozen rows -------------------------------------------------------------------------------------------

void TQuorGridModelController::SetFrozenPlace(TQuorGridRowFrozenPlace place) {
    // FrozenNone is stored as FrozenTop, so this setter never leaves the place as FrozenNone.
    FFrozenPlace = place == TQuorGridRowFrozenPlace::FrozenNone ? TQuorGridRowFrozenPlace::FrozenTop : place;
}

TQuorGridRowFrozenPlace TQuorGridModelController::GetModelRowFrozenPlace(int modelRow) const {
    const auto found = FFrozenRows.find(modelRow);
    if (found == FFrozenRows.end())
        return TQuorGridRowFrozenPlace::FrozenNone;
    // The stored flag is true for top rows and false for bottom rows.
    return found->second ? TQuorGridRowFrozenPlace::FrozenTop : TQuorGridRowFrozenPlace::FrozenBottom;
}

void TQuorGridModelController::AddModelRowToFrozenFilter(int modelRowIndex, TQuorGridRowFrozenPlace place) {
    BeginUpdate();
    // Created once: a group condition holding a single frozen-value condition under AND, owned by
    // the frozen-rows filter; FFrozenCondition points into it.
    if (!FFrozenCondition) {
        auto group = std::make_unique<TQuorGridFilterGroupCondition>(FFrozenRowsFilter.get());
        FFrozenCondition = static_cast<TQuorGridFilterFrozenValueCondition*>(group->AddCondition(
            std::make_unique<TQuorGridFilterFrozenValueCondition>(FFrozenRowsFilter.get()),
            TQuorGridFilterGroupOperator::FilterAnd));
        FFrozenRowsFilter->SetCondition(std::move(group));
    }
    // FrozenNone removes the row; any other place adds it or moves it.
    if (place == TQuorGridRowFrozenPlace::FrozenNone)
        FFrozenCondition->RemoveFrozenModelRow(modelRowIndex);
    else
        FFrozenCondition->AddFrozenModelRow(modelRowIndex, place == TQuorGridRowFrozenPlace::FrozenTop);
    // The filter is activated even when a removal has emptied the condition, and both marks force
    // the frozen set and the order to be rebuilt at EndUpdate.
    FFrozenRowsFilter->SetActive(true);
    FRecordSortingDirty = FRecordGroupingDirty = true;
    EndUpdate();
}

void TQuorGridModelController::RemoveModelRowFromFrozenFilter(int modelRowIndex) {
    if (!FFrozenCondition)
        return;
    BeginUpdate();
    FFrozenCondition->RemoveFrozenModelRow(modelRowIndex);
    // With no frozen rows left the filter goes inactive, so CollectRecords stops freezing rows.
    if (FFrozenCondition->GetConditionCount() == 0)
        FFrozenRowsFilter->SetActive(false);
    FRecordSortingDirty = FRecordGroupingDirty = true;
    EndUpdate();
}

void TQuorGridModelController::RemovePersistentRow(TQuorGridPersistentRow* row) {
    // Removes every occurrence of the pointer from the list; the row object itself is not deleted
    // here.
    std::erase(FPersistRows, row);
}

} // namespace Quor
