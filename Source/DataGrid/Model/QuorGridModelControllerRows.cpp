// The controller's rows: the update cycle and its stages (records -> sort -> groups -> grid rows), the model
// notifications with their incremental paths, focus, expansion and frozen rows.

#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/Model/QuorGridSortKeys.h"
#include "DataGrid/Model/QuorGridWaitCursor.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_set>

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

namespace {

// Bound controls of a data-source model's data set stay quiet while the records are sorted.
class TControlsDisabled {
public:
    // Only a data-source model gets DisableControls. Any other model, or a null one, casts to
    // null, and then the guard does nothing at construction or destruction.
    explicit TControlsDisabled(TQuorModelAbstract* model)
        : FModel(dynamic_cast<TQuorGridDataSourceModel*>(model)) {
        if (FModel)
            FModel->DisableControls();
    }
    // Re-enables the controls on every exit from the owning scope, exceptions included. It pairs
    // with the constructor's call only when the cast found a data-source model.
    ~TControlsDisabled() {
        if (FModel)
            FModel->EnableControls();
    }
    // Copies are deleted so that one DisableControls can never be matched by two EnableControls
    // calls.
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    // Null when the model given was not a data-source model.
    TQuorGridDataSourceModel* FModel;
};

} // namespace

// --- Update cycle ------------------------------------------------------------------------------------------

void TQuorGridModelController::Refresh() {
    // The wait cursor stays up for the whole refresh. Both dirty flags are set inside one update,
    // so the EndUpdate below ends in a full rebuild: records map, groups, then grid rows.
    TQuorGridWaitCursor cursor(FShowWaitCursor);
    BeginUpdate();
    FRecordSortingDirty = true;
    FRecordGroupingDirty = true;
    EndUpdate();
}

void TQuorGridModelController::EndUpdate() {
    // Each EndUpdate must match an earlier BeginUpdate. ApplyChanges runs at every EndUpdate but
    // returns early until the outermost one brings the counter back to zero.
    QUOR_ASSERT(FUpdateDataStack > 0);
    --FUpdateDataStack;
    ApplyChanges();
}

void TQuorGridModelController::ApplyChanges() {
    // While an update or notification is open, or the host is being destroyed, this returns and
    // clears nothing. The pending FChanges and dirty flags are acted on by a later call.
    if (FUpdateDataStack > 0 || FNotificationDepth > 0 || FViewHost->IsDestroying())
        return;
    // A re-sort also counts as a grouping change, because groups are built on the sorted order.
    if (FRecordSortingDirty)
        FChanges |= ccfSortingChanged | ccfGroupingChanged;
    else if (FRecordGroupingDirty)
        FChanges |= ccfGroupingChanged;
    // Either change moves grid rows, so the grid rows are laid out again below.
    if (FChanges & (ccfSortingChanged | ccfGroupingChanged))
        FChanges |= ccfRowsChanged;
    bool rebuilt = false;
    // RebuildRecordsMap clears FRecordSortingDirty and RebuildGroups clears FRecordGroupingDirty.
    // After either branch, no dirty flag is left for the next cycle.
    if (FRecordSortingDirty) {
        RebuildRecordsMap();
        RebuildGroups();
        rebuilt = true;
    } else if (FRecordGroupingDirty) {
        RebuildGroups();
        rebuilt = true;
    }
    if (FChanges & ccfRowsChanged) {
        // After a rebuild, RebuildGroups has already reset each persistent row's record. Here, for
        // example after an expand or collapse, the records stand but grid rows move, so the rows
        // only forget their cached grid row index.
        if (!rebuilt)
            for (TQuorGridPersistentRow* row : FPersistRows)
                row->ForgetRowIndex();
        RebuildGridRows();
    }
    // If this cycle moved no focus, EnsureFocus may move it now and raise ccfFocusChanged. Because
    // `changes` is captured afterwards, that flag is reported in the same notification.
    if (!(FChanges & ccfFocusChanged))
        EnsureFocus();
    // Expanding or collapsing changes which rows show, not what the records and groups hold.
    if (rebuilt || (FChanges & ccfDataChanged))
        FSummary->MarkChanged();
    FSummary->Recalculate();
    // FChanges is copied and cleared before the host hears of it. Changes raised from inside
    // ControllerChanged then start a fresh set instead of being wiped by this cycle.
    const TQuorGridChangeFlags changes = FChanges;
    FChanges = 0;
    if (changes != 0)
        FViewHost->ControllerChanged(changes);
}

// --- Stage 1: records --------------------------------------------------------------------------------------

bool TQuorGridModelController::RowPassesFilters(int modelRow) {
    // The row being added passes no matter what. Any other row must satisfy each active filter,
    // and an inactive filter accepts every row.
    if (modelRow == FAddingModelRowIndex)
        return true; // the new-row line's row is never filtered
    if (FFilter->IsActive() && !FFilter->validateRow(modelRow))
        return false;
    return !FModelFilter->IsActive() || FModelFilter->validateRow(modelRow);
}

void TQuorGridModelController::EnterFrozen(int modelRow, bool top) {
    // Leaving first keeps the counters exact on re-entry. For example, row 5 frozen on top and
    // then at the bottom ends with a top count of 0 and a bottom count of 1.
    LeaveFrozen(modelRow);
    FFrozenRows[modelRow] = top;
    ++(top ? FFrozenRowsTopCount : FFrozenRowsBottomCount);
}

void TQuorGridModelController::LeaveFrozen(int modelRow) {
    // A row that is not frozen is left alone. A frozen row decrements the counter of the side it
    // was recorded on.
    const auto found = FFrozenRows.find(modelRow);
    if (found == FFrozenRows.end())
        return;
    --(found->second ? FFrozenRowsTopCount : FFrozenRowsBottomCount);
    FFrozenRows.erase(found);
}

// Keeps the rows the filter accepts, deciding them in one pass; the new-row line's row is never filtered.
// Returns how many were dropped.
int TQuorGridModelController::KeepAccepted(TQuorGridFilter& filter, std::vector<int>& rows) {
    std::vector<char> accepted;
    // validateRows fills `accepted` with one entry per row, in the same order as `rows`.
    filter.validateRows(rows, accepted);
    // The rows are compacted in place, with the write index never passing the read index, so the
    // order is kept. For example, rows {0,1,2,3} with accepted {1,0,1,0}, where 3 is the adding
    // row, become {0,2,3} with 1 dropped.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (accepted[i] || rows[i] == FAddingModelRowIndex)
            rows[kept++] = rows[i];
    const int dropped = int(rows.size() - kept);
    rows.resize(kept);
    return dropped;
}

std::vector<int> TQuorGridModelController::CollectRecords(int rowCount) {
    // Records start as every model row in model order, 0..rowCount-1. A negative count gives an
    // empty list.
    std::vector<int> records(std::size_t(std::max(rowCount, 0)));
    std::iota(records.begin(), records.end(), 0);
    // Only the model filter's drops lower FPureRowCount. Rows removed by FFilter still count in
    // it.
    if (FModelFilter->IsActive())
        FPureRowCount -= KeepAccepted(*FModelFilter, records);
    if (FFilter->IsActive())
        KeepAccepted(*FFilter, records);
    // Frozen rows are chosen only among records that survived both filters, and never include the
    // adding row. GetFrozenPosition decides top (true) or bottom.
    if (FFrozenRowsFilter->IsActive() && FFrozenCondition)
        for (int r : records)
            if (r != FAddingModelRowIndex && FFrozenRowsFilter->validateRow(r))
                EnterFrozen(r, FFrozenCondition->GetFrozenPosition(r));
    return records;
}

// Read as GetValue reads, through the column read, so that a binary search moves no data-set cursor.
Variant TQuorGridModelController::SortValue(int rule, int modelRow) {
    // A one-row batch through the same GetValues call the sort stage uses, by sort role. Its
    // single value is returned.
    TQuorGridModelDataBinding* binding = FSortRules.GetRule(rule)->DataBinding;
    std::vector<Variant> values;
    binding->GetValues({modelRow}, binding->GetSortRole(), values);
    return values.front();
}

void TQuorGridModelController::SortRecordsMap() {
    // With no sort rules and no frozen rows there is no order to impose. An empty map has nothing
    // to sort either.
    if ((FFrozenRows.empty() && FSortRules.GetCount() == 0) || FRecordsMap.empty())
        return;
    // The controls stay disabled for the whole sort and are re-enabled when `quiet` leaves scope.
    TControlsDisabled quiet(FModel);
    TQuorGridSortStage stage;
    // One order per sort rule, in rule order. The value and text readers below take the same rule
    // index.
    for (int i = 0; i < FSortRules.GetCount(); ++i)
        stage.Orders.push_back(FSortRules.GetRule(i)->Order);
    stage.ReadValues = [this](int rule, const std::vector<int>& modelRows, std::vector<Variant>& values) {
        TQuorGridModelDataBinding* binding = FSortRules.GetRule(rule)->DataBinding;
        binding->GetValues(modelRows, binding->GetSortRole(), values);
    };
    stage.ReadTexts = [this](int rule, const std::vector<int>& modelRows, std::vector<QStringView>& texts,
                             std::vector<bool>& present) {
        TQuorGridModelDataBinding* binding = FSortRules.GetRule(rule)->DataBinding;
        return binding->GetTexts(modelRows, binding->GetSortRole(), texts, present);
    };
    // Frozen-top rows rank -1, others 0, and frozen-bottom rows 1, so the sort puts top rows first
    // and bottom rows last. The rank is set only when some row is frozen.
    if (!FFrozenRows.empty())
        stage.FrozenRank = [this](int modelRow) {
            const TQuorGridRowFrozenPlace place = GetModelRowFrozenPlace(modelRow);
            return place == TQuorGridRowFrozenPlace::FrozenTop
                       ? -1
                       : (place == TQuorGridRowFrozenPlace::FrozenNone ? 0 : 1);
        };
    // FGroupKeys is handed to SortRecords along with the grouping depth. It counts as valid once
    // SortRecords returns.
    SortRecords(FRecordsMap, stage, GetGroupingDepth(), &FGroupKeys);
    FGroupKeysValid = true;
}

void TQuorGridModelController::RebuildRecordsMap() {
    TQuorGridWaitCursor cursor(FShowWaitCursor);
    // The rebuild reads the model as it is now, which already holds every change still queued.
    if (FModel)
        FModel->DiscardHeldNotifications();
    // A null model gives no rows.
    const int n = FModel ? FModel->GetRowCount(FParentIndex) : 0;
    // Starts at the model's row count; CollectRecords subtracts what the model filter drops.
    FPureRowCount = n;
    // Frozen state is rebuilt from scratch by CollectRecords, which calls EnterFrozen for each
    // frozen row.
    FFrozenRows.clear();
    FFrozenRowsTopCount = FFrozenRowsBottomCount = 0;
    FRecordsMap = CollectRecords(n);
    // The keys stay invalid if SortRecordsMap returns early (no rules and no frozen rows, or no
    // records). Grouping then reads values instead.
    FGroupKeysValid = false;
    SortRecordsMap();
    FRecordSortingDirty = false;
}

// A three-way order matching the sort: frozen rank first, then each sort rule, then the model row.
// Two distinct rows never compare equal; for example, rows 3 and 7 tied on every rule give -1.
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
        if (rank(a) != rank(b))
            return rank(a) - rank(b);
    }
    for (int i = 0; i < FSortRules.GetCount(); ++i) {
        const int result = CompareSortValues(SortValue(i, a), SortValue(i, b));
        if (result != 0)
            return FSortRules.GetRule(i)->Order == TQuorGridSortOrder::SortDescending ? -result : result;
    }
    return a < b ? -1 : 1;
}

bool TQuorGridModelController::InsertRecord(int modelRow) {
    // A filtered-out row is not placed, and the caller gets false.
    if (!RowPassesFilters(modelRow))
        return false;
    // The frozen state is entered before the search, so CompareRecords already ranks the row with
    // the frozen rows.
    if (modelRow != FAddingModelRowIndex && FFrozenRowsFilter->IsActive() && FFrozenCondition &&
        FFrozenRowsFilter->validateRow(modelRow))
        EnterFrozen(modelRow, FFrozenCondition->GetFrozenPosition(modelRow));
    // Invariant: map[lo] compares at or before the row and map[hi] after it, with -1 and size as
    // sentinels. The row goes at lo+1. For example, results ≤,≤,> over three records give lo=1, so
    // it is inserted at 2.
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
    // Keys are placed while the map already holds the record but the key vectors do not.
    PlaceGroupKeys(lo + 1);
    // The groups are rebuilt at the next ApplyChanges.
    FRecordGroupingDirty = true;
    return true;
}

namespace {

// A key strictly between two keys of one level; either side may be open. False when none fits.
bool KeyBetween(std::optional<std::int64_t> low, std::optional<std::int64_t> high, std::int64_t& key) {
    // Open sides are filled in 2^20 away from the known key, leaving room for later inserts.
    constexpr std::int64_t Step = std::int64_t(1) << 20;
    // __int128, a GCC/Clang extension, keeps lo, hi and their sums from overflowing near the int64
    // limits. For example, low=100 with no high gives lo=100 and hi=100+2^21, so the key is
    // 100+2^20.
    const __int128 lo = low ? __int128(*low) : (high ? __int128(*high) - 2 * Step : -Step);
    const __int128 hi = high ? __int128(*high) : lo + 2 * Step;
    // Adjacent keys leave nothing between them. For example, 10 and 13 give 11, while 10 and 11
    // give false.
    if (hi - lo < 2)
        return false;
    const __int128 mid = lo + (hi - lo) / 2;
    // A midpoint equal to the clear key, or at an int64 extreme, is refused, so the caller gives
    // the keys up.
    if (IsClearSortKey(std::int64_t(mid)) || mid <= std::numeric_limits<std::int64_t>::min() ||
        mid >= std::numeric_limits<std::int64_t>::max())
        return false;
    key = std::int64_t(mid);
    return true;
}

} // namespace

// A record just placed at `record` gets grouping keys that agree with its neighbours: a neighbour's key
// where the values compare equal within the same run of the levels above, else a key strictly between
// them. When none fits, the keys are given up and the next regroup reads values.
void TQuorGridModelController::PlaceGroupKeys(int record) {
    // Once the keys are invalid, regrouping reads values, so there is nothing to keep up to date.
    if (!FGroupKeysValid)
        return;
    const int depth = GetGroupingDepth();
    // Keys are given up with frozen rows, with a level count that does not match, or when
    // CanGroupBySortKeys, told of this one unkeyed record, says keys cannot stand for values.
    if (!FFrozenRows.empty() || int(FGroupKeys.size()) != depth || !CanGroupBySortKeys(1)) {
        FGroupKeysValid = false;
        return;
    }
    // The keys lack the new record, so keys[record-1] belongs to the left neighbour and
    // keys[record] to the right one.
    const int count = GetRecordCount(); // the new record included; the keys do not have it yet
    // Whether each neighbour exists and is still in the same run of all levels above. Both start
    // true only when the neighbour exists.
    bool sameLeft = record > 0;
    bool sameRight = record + 1 < count;
    std::vector<std::int64_t> placed(static_cast<std::size_t>(depth));
    for (int j = 0; j < depth; ++j) {
        const std::vector<std::int64_t>& keys = FGroupKeys[std::size_t(j)];
        const Variant value = ReadGroupValue(j, record);
        // A clear value keeps this clear key for the rule's order.
        std::int64_t key = ClearSortKey(FSortRules.GetGroupRule(j)->Order);
        const auto equalTo = [&](int neighbour) {
            return CompareSortValues(value, ReadGroupValue(j, neighbour)) == 0;
        };
        if (!value.IsClear()) {
            // An equal neighbour in the same run shares its key. The left neighbour is tried
            // first.
            if (sameLeft && equalTo(record - 1)) {
                key = keys[std::size_t(record - 1)];
            } else if (sameRight && equalTo(record + 1)) {
                key = keys[std::size_t(record)];
            } else {
                // A neighbour bounds the new key only while it is in the same run and its key is
                // not clear. Otherwise that side is open.
                const auto bound = [&](bool same, std::size_t at) {
                    return same && !IsClearSortKey(keys[at]) ? std::optional<std::int64_t>(keys[at])
                                                             : std::nullopt;
                };
                if (!KeyBetween(bound(sameLeft, std::size_t(record - 1)),
                                bound(sameRight, std::size_t(record)), key)) {
                    FGroupKeysValid = false;
                    return;
                }
            }
        }
        placed[std::size_t(j)] = key;
        // A neighbour stays in the same run only if it got the same key at this level.
        // Short-circuiting means keys[record-1] is never read at record 0, nor keys[record] at the
        // end.
        sameLeft = sameLeft && key == keys[std::size_t(record - 1)];
        sameRight = sameRight && key == keys[std::size_t(record)];
    }
    // Keys are inserted only after every level has succeeded. A give-up above returns before
    // touching any key vector.
    for (int j = 0; j < depth; ++j)
        FGroupKeys[std::size_t(j)].insert(FGroupKeys[std::size_t(j)].begin() + record,
                                          placed[std::size_t(j)]);
}

int TQuorGridModelController::FindRecord(int modelRow) const {
    // A linear scan. It gives -1 for a row that was filtered out or is not in the model.
    const auto found = std::find(FRecordsMap.begin(), FRecordsMap.end(), modelRow);
    return found == FRecordsMap.end() ? -1 : int(found - FRecordsMap.begin());
}

int TQuorGridModelController::GetModelRowIndexByRecord(int record) const {
    // Out-of-range records give -1 instead of reading past the map.
    return record >= 0 && record < GetRecordCount() ? FRecordsMap[std::size_t(record)] : -1;
}

// --- Model notifications -----------------------------------------------------------------------------------

void TQuorGridModelController::ModelAboutToBeReset() {
    // Opens an update that ModelReset closes. The host hears of the coming reset first.
    BeginUpdate();
    FViewHost->ModelAboutToBeUpdated(false);
}

void TQuorGridModelController::ModelReset() {
    TQuorGridWaitCursor cursor(FShowWaitCursor);
    // The whole records map is rebuilt when the EndUpdate below brings the update count to zero.
    FRecordSortingDirty = true;
    FSummary->MarkChanged();
    FViewHost->ModelUpdated();
    EndUpdate();
}

void TQuorGridModelController::ModelDataChanged(const TModelIndex& index) {
    // Changes under another parent do not concern this controller's rows.
    if (!index.GetParent().IsEqual(FParentIndex))
        return;
    FChanges |= ccfDataChanged;
    bool ruleColumn = false;
    for (int i = 0; i < FSortRules.GetCount(); ++i)
        ruleColumn = ruleColumn || FSortRules.GetRule(i)->DataBinding->GetColumn() == index.Column;
    // A value in a sort-rule column, or any change while a filter is active, can move or hide the
    // row. Inside an edit batch this only marks the map for a full re-sort.
    if ((ruleColumn || FFilter->IsActive() || FModelFilter->IsActive()) && FEditBatchDepth > 0) {
        FRecordSortingDirty = true; // placed with every other change of the batch, at its end
    } else if (ruleColumn || FFilter->IsActive() || FModelFilter->IsActive()) {
        // A row outside the map (filtered out) may re-enter; a row in it moves to its new place or leaves.
        const int record = FindRecord(index.Row);
        if (record >= 0) {
            // The record and its keys are removed at the same position, so the keys stay aligned
            // with the map.
            FRecordsMap.erase(FRecordsMap.begin() + record);
            if (FGroupKeysValid)
                for (std::vector<std::int64_t>& keys : FGroupKeys)
                    keys.erase(keys.begin() + record);
            FRecordGroupingDirty = true;
        }
        // Its frozen state is entered again by InsertRecord, or dropped when it no longer passes.
        LeaveFrozen(index.Row);
        // Only a row still within the model's range is placed again. InsertRecord filters it again
        // before choosing its place.
        if (index.Row >= 0 && index.Row < (FModel ? FModel->GetRowCount(FParentIndex) : 0))
            InsertRecord(index.Row);
    }
    // Always applied: ccfDataChanged alone makes ApplyChanges mark the summary changed.
    ApplyChanges();
}

void TQuorGridModelController::ModelRowInserted(const TModelIndex& parent, int row) {
    if (!parent.IsEqual(FParentIndex))
        return;
    // Bumping the generation makes IsCommittedIndexed false, so the next selection commit does a
    // full merge.
    ++FLayoutGeneration;
    // Every stored model row at or after `row` moves down by one. For example, inserting at 4
    // turns records 4 and 7 into 5 and 8, while 2 stays.
    for (int& modelRow : FRecordsMap)
        if (modelRow >= row)
            ++modelRow;
    // Re-keyed into a fresh map, because shifting keys in place could overwrite an entry that has
    // not moved yet.
    std::unordered_map<int, bool> frozen;
    for (const auto& [modelRow, top] : FFrozenRows)
        frozen[modelRow >= row ? modelRow + 1 : modelRow] = top;
    FFrozenRows.swap(frozen);
    if (FFrozenCondition)
        FFrozenCondition->RowInserted(row);
    // Shifted persistent rows drop their cached record. RebuildGroups assigns it again.
    for (TQuorGridPersistentRow* persistent : FPersistRows)
        if (persistent->FModelRowIndex >= row) {
            ++persistent->FModelRowIndex;
            persistent->SetRecord(-1);
        }
    if (!IsDataUpdating() && FAddingModelRowIndex >= row)
        ++FAddingModelRowIndex;
    ++FPureRowCount;
    FSummary->MarkChanged();
    // Placed after the shift, so the number `row` now refers only to the new model row.
    InsertRecord(row);
    FChanges |= ccfModelRowsChanged;
    ApplyChanges();
}

void TQuorGridModelController::ModelRowsRemoved(const TModelIndex& parent, int startRow, int endRow) {
    if (!parent.IsEqual(FParentIndex))
        return;
    ++FLayoutGeneration;
    // For example, removing 3..5 gives a count of 3. Records 3–5 go away and record 8 becomes 5.
    const int count = endRow - startRow + 1;
    // The removed rows leave their frozen side first, so the top and bottom counters drop with
    // them.
    for (int r = startRow; r <= endRow; ++r)
        LeaveFrozen(r);
    // remove_if keeps the survivors in their sorted order.
    const auto removed = std::remove_if(FRecordsMap.begin(), FRecordsMap.end(), [&](int modelRow) {
        return modelRow >= startRow && modelRow <= endRow;
    });
    if (removed != FRecordsMap.end()) {
        FRecordsMap.erase(removed, FRecordsMap.end());
        // The keys cannot be matched to the removed positions, so grouping will read values.
        FGroupKeysValid = false;
        FRecordGroupingDirty = true;
    }
    for (int& modelRow : FRecordsMap)
        if (modelRow > endRow)
            modelRow -= count;
    // Removed rows already left, so only the survivors are re-keyed.
    std::unordered_map<int, bool> frozen;
    for (const auto& [modelRow, top] : FFrozenRows)
        frozen[modelRow > endRow ? modelRow - count : modelRow] = top;
    FFrozenRows.swap(frozen);
    if (FFrozenCondition)
        FFrozenCondition->RowsRemoved(startRow, endRow);
    FSummary->MarkChanged();
    FPureRowCount -= count;
    for (TQuorGridPersistentRow* persistent : FPersistRows) {
        // A persistent row on a removed model row is cleared. One after the range shifts up and
        // drops its cached record.
        if (persistent->FModelRowIndex >= startRow && persistent->FModelRowIndex <= endRow) {
            persistent->Clear();
        } else if (persistent->FModelRowIndex > endRow) {
            persistent->FModelRowIndex -= count;
            persistent->SetRecord(-1);
        }
    }
    if (!IsDataUpdating() && FAddingModelRowIndex != -1) {
        // The adding row is expected never to be among the removed rows.
        QUOR_ASSERT(FAddingModelRowIndex < startRow || FAddingModelRowIndex > endRow);
        if (FAddingModelRowIndex > endRow)
            FAddingModelRowIndex -= count;
    }
    FChanges |= ccfModelRowsChanged;
    ApplyChanges();
}

// --- Stage 3: groups ---------------------------------------------------------------------------------------

void TQuorGridModelController::RebuildGroups() {
    // Cleared first, so a later cycle regroups only if something marks it again.
    FRecordGroupingDirty = false;
    // 1. Remember expanded groups (value, column); groups inside collapsed ones are not remembered.
    std::unordered_set<TQuorGridRecordMapKey, TQuorGridRecordMapKeyHash> saved;
    // Groups are stored in pre-order. For a collapsed group, the inner loop skips its deeper
    // descendants. The saved key holds no parent, so equal value-and-column groups under different
    // parents are restored alike.
    for (int i = 0; i < FGroupsCount; ++i) {
        const TQuorGridModelGroup& group = FGroups[std::size_t(i)];
        if (group.Expanded) {
            saved.insert(TQuorGridRecordMapKey{group.GroupValue, group.DataBinding->GetColumn()});
            continue;
        }
        while (i + 1 < FGroupsCount && FGroups[std::size_t(i + 1)].Depth > group.Depth)
            ++i;
    }
    // 2, 3. Drop the groups; persistent rows forget their record, group references to ungrouped columns die.
    FGroups.clear();
    FGroupsCount = 0;
    std::vector<TQuorGridPersistentRow*> live;
    // Every persistent row loses its record. One referring to a group column that is no longer
    // grouped is cleared and dropped. Valid rows get records again from AssignPersistentRecords.
    for (TQuorGridPersistentRow* row : FPersistRows) {
        row->SetRecord(-1);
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
            live.push_back(row);
    }
    AssignPersistentRecords(live);
    // 4. One pass over the records with a stack of open groups.
    const int count = GetRecordCount();
    const int depth = GetGroupingDepth();
    // Frozen-bottom records follow this index and are never grouped. Frozen-top ones are skipped
    // by starting at FFrozenRowsTopCount. For example, 10 records with 2 at the bottom give
    // lastGrouped 7.
    const int lastGrouped = count - 1 - FFrozenRowsBottomCount;
    // Groups holding the focused record are expanded as they close.
    const int focusRecord =
        FFocusedRowIndex->IsValid() ? FindRecord(FFocusedRowIndex->GetModelRowIndex()) : -1;
    const int focusGroupColumn = FFocusedRowIndex->GetGroupModelColumn();
    // Breaks come from the sort keys when they can; otherwise values are read in blocks of records, each
    // block with the next record as its neighbour.
    const bool byKeys = CanGroupBySortKeys();
    constexpr int BlockRecords = 4096;
    std::vector<std::vector<Variant>> levelValues;
    int blockStart = -1;
    int blockEnd = -1;
    // With keys, values are read one at a time; otherwise they come from the current block,
    // indexed from blockStart.
    const auto valueAt = [&](int j, int record) {
        return byKeys ? ReadGroupValue(j, record)
                      : levelValues[std::size_t(j)][std::size_t(record - blockStart)];
    };
    // Unequal keys mean unequal values. Equal keys that are not clear mean equal values. Equal
    // clear keys fall through to a real comparison with the rule's case and locale settings.
    const auto breaksAfter = [&](int j, int record, const TQuorGridSortColumnRule& rule) {
        if (byKeys) {
            const std::int64_t key = FGroupKeys[std::size_t(j)][std::size_t(record)];
            if (key != FGroupKeys[std::size_t(j)][std::size_t(record + 1)])
                return true;
            if (!IsClearSortKey(key))
                return false; // equal keys are equal values
        }
        return CompareValues(valueAt(j, record), valueAt(j, record + 1), rule.CaseSensitivity,
                             rule.LocaleAware) != 0;
    };
    std::vector<int> open;
    // A depth of 0 builds no groups. Records are visited from the first unfrozen one to
    // lastGrouped.
    for (int r = std::max(FFrozenRowsTopCount, 0); depth > 0 && r <= lastGrouped; ++r) {
        // A block spans r..min(lastGrouped, r+4096), so its last record is read as a neighbour and
        // read again as the next block's first. For example, r=0 gives 0..4096, and the refill
        // comes at r=4096.
        if (!byKeys && r >= blockEnd) {
            blockStart = r;
            blockEnd = std::min(lastGrouped, r + BlockRecords);
            levelValues = ReadGroupValues(blockStart, blockEnd);
        }
        int breakLevel = -1;
        for (int j = 0; j < depth; ++j) {
            const TQuorGridSortColumnRule* rule = FSortRules.GetGroupRule(j);
            TQuorGridModelDataBinding* binding = rule->DataBinding;
            // Every level deeper than the open stack opens a group at r. After a break at level k,
            // levels k and below open here.
            if (int(open.size()) < j + 1) {
                const Variant v = valueAt(j, r);
                TQuorGridModelGroup group;
                group.DataBinding = binding;
                group.Depth = j;
                group.ParentIndex = open.empty() ? -1 : open.back();
                group.FirstRecord = r;
                // Only groups whose (value, column) were saved as expanded come back expanded.
                group.Expanded =
                    !saved.empty() && saved.count(TQuorGridRecordMapKey{v, binding->GetColumn()});
                group.GroupValue = v;
                group.Index = FGroupsCount++;
                FGroups.push_back(group);
                open.push_back(group.Index);
            }
            // breakLevel becomes the shallowest level whose value changes after r. Deeper levels
            // still open groups but are not tested again.
            if (r != lastGrouped && breakLevel == -1 && breaksAfter(j, r, *rule))
                breakLevel = j;
        }
        // The last grouped record closes every open group.
        if (r == lastGrouped)
            breakLevel = 0;
        if (breakLevel == -1) {
            // The records up to the end of the key run share every key: no group opens or closes there.
            const int runEnd = byKeys ? LastOfKeyRun(r, lastGrouped) : r;
            if (runEnd > r + 1)
                r = runEnd - 1;
            continue;
        }
        // Groups at breakLevel and deeper close at r.
        while (int(open.size()) > breakLevel) {
            TQuorGridModelGroup& group = FGroups[std::size_t(open.back())];
            open.pop_back();
            group.LastRecord = r;
            // A group is marked Last when its parent closes at this record too. A level-0 group
            // empties the stack, so it is always marked.
            group.Last = int(open.size()) > breakLevel || open.empty();
            // A group holding the focused record is forced open unless its column is the focused
            // row's group column.
            if (focusRecord >= group.FirstRecord && focusRecord <= group.LastRecord &&
                group.DataBinding->GetColumn() != focusGroupColumn)
                group.Expanded = true;
        }
    }
}

std::vector<std::vector<Variant>> TQuorGridModelController::ReadGroupValues(int firstRecord, int lastRecord) {
    // One value list per grouping level, indexed from firstRecord. The range is inclusive, and an
    // empty range gives empty lists.
    std::vector<std::vector<Variant>> levels(static_cast<std::size_t>(GetGroupingDepth()));
    if (lastRecord < firstRecord)
        return levels;
    // The same model-row list is read for each level, by display role.
    const std::vector<int> rows(FRecordsMap.begin() + firstRecord, FRecordsMap.begin() + lastRecord + 1);
    for (int j = 0; j < GetGroupingDepth(); ++j) {
        TQuorGridModelDataBinding* binding = FSortRules.GetGroupRule(j)->DataBinding;
        binding->GetValues(rows, binding->GetDisplayRole(), levels[std::size_t(j)]);
    }
    return levels;
}

// Persistent rows learn their records: through a model row -> record table when there are many of them,
// by a scan of the records map for each when there are few.
void TQuorGridModelController::AssignPersistentRecords(const std::vector<TQuorGridPersistentRow*>& rows) {
    constexpr std::size_t FewRows = 8;
    // Eight or fewer rows each scan the map. More rows share one inverse table sized by the
    // largest model row in the map.
    if (rows.size() <= FewRows) {
        for (TQuorGridPersistentRow* row : rows)
            row->FRecord = FindRecord(row->FModelRowIndex);
        return;
    }
    int maxModelRow = -1;
    for (int modelRow : FRecordsMap)
        maxModelRow = std::max(maxModelRow, modelRow);
    // Model rows missing from the map, for example filtered ones, keep -1.
    std::vector<int> recordOf(std::size_t(maxModelRow + 1), -1);
    for (std::size_t r = 0; r < FRecordsMap.size(); ++r)
        recordOf[std::size_t(FRecordsMap[r])] = int(r);
    for (TQuorGridPersistentRow* row : rows)
        row->FRecord = row->FModelRowIndex <= maxModelRow ? recordOf[std::size_t(row->FModelRowIndex)] : -1;
}

// The last record from `record` on (up to `last`) whose keys equal its keys at every grouping level. Keys
// of one level are sorted within each run of the levels above, so each level's run end is a binary search
// inside the run above. A clear key ends the run at once: Null and Unassigned share it but differ.
int TQuorGridModelController::LastOfKeyRun(int record, int last) const {
    // The run end is exclusive. It starts at last+1 and narrows at each level.
    int end = last + 1;
    for (const std::vector<std::int64_t>& keys : FGroupKeys) {
        const std::int64_t key = keys[std::size_t(record)];
        if (IsClearSortKey(key))
            return record;
        // upper_bound needs this level's keys ascending within the run above. For example, keys
        // 3,3,3,7 from record 5 end the run before 8, and the result is 7.
        end = int(std::upper_bound(keys.begin() + record, keys.begin() + end, key) - keys.begin());
    }
    return end - 1;
}

Variant TQuorGridModelController::ReadGroupValue(int level, int record) {
    // Reads by display role, as ReadGroupValues does, so that CompareValues and group values
    // agree.
    TQuorGridModelDataBinding* binding = FSortRules.GetGroupRule(level)->DataBinding;
    std::vector<Variant> values;
    binding->GetValues({FRecordsMap[std::size_t(record)]}, binding->GetDisplayRole(), values);
    return values.front();
}

bool TQuorGridModelController::CanGroupBySortKeys(int pendingRecords) const {
    // Keys stand for values only when each level has one key per record, less the pendingRecords
    // not yet keyed. PlaceGroupKeys passes 1.
    if (!FGroupKeysValid || int(FGroupKeys.size()) != GetGroupingDepth())
        return false;
    for (int j = 0; j < GetGroupingDepth(); ++j) {
        const TQuorGridSortColumnRule* rule = FSortRules.GetGroupRule(j);
        // A rule that compares case-sensitively or locale-aware, or sorts on a role other than the
        // displayed one, can call values equal or unequal where the keys disagree.
        if (rule->CaseSensitivity || rule->LocaleAware ||
            rule->DataBinding->GetSortRole() != rule->DataBinding->GetDisplayRole() ||
            FGroupKeys[std::size_t(j)].size() + std::size_t(pendingRecords) != FRecordsMap.size())
            return false;
    }
    return true;
}

PQuorGridModelGroup TQuorGridModelController::ModelGroup(int index) {
    // Null outside 0..FGroupsCount-1.
    return index >= 0 && index < FGroupsCount ? &FGroups[std::size_t(index)] : nullptr;
}

// --- Stage 4: grid rows ------------------------------------------------------------------------------------

void TQuorGridModelController::RebuildGridRows() {
    // The cached grid rows and the old focus cell refer to the previous layout, so both are
    // dropped. GetGridRow rebuilds rows on demand.
    ++FLayoutGeneration;
    FOldFocusCell = TQuorGridCell(nullptr, -1, -1);
    FGridRows.clear();
    if (!IsGrouping()) {
        // Without grouping, each record is one grid row.
        FGridRowCount = GetRecordCount();
        return;
    }
    // `a` is the last grid row assigned so far. Frozen-top rows take rows
    // 0..FFrozenRowsTopCount-1.
    int a = FFrozenRowsTopCount - 1;
    for (int i = 0; i < FGroupsCount; ++i) {
        TQuorGridModelGroup& group = FGroups[std::size_t(i)];
        group.RowIndex = a + 1;
        if (group.Expanded) {
            // An expanded innermost group takes its header plus one row per record; for example,
            // records 4..6 take 4 rows. An expanded outer group takes just its header, and its
            // children follow in pre-order.
            a += group.Depth == GetGroupingDepth() - 1 ? group.LastRecord - group.FirstRecord + 2 : 1;
            continue;
        }
        // A collapsed group takes its header alone. Its descendants are skipped and share the
        // header's RowIndex, which GetGridRow's walk back relies on.
        ++a;
        while (i + 1 < FGroupsCount && FGroups[std::size_t(i + 1)].Depth > group.Depth)
            FGroups[std::size_t(++i)].RowIndex = group.RowIndex;
    }
    // Frozen-bottom rows follow the last grouped row.
    FGridRowCount = a + 1 + FFrozenRowsBottomCount;
}

TQuorGridRow* TQuorGridModelController::GetGridRow(int index) {
    if (index < 0 || index >= FGridRowCount)
        return nullptr;
    // Rows are built once and kept in FGridRows until RebuildGridRows clears it.
    const auto found = FGridRows.find(index);
    if (found != FGridRows.end())
        return &found->second;
    PQuorGridModelGroup group = nullptr;
    TQuorGridRowType type = TQuorGridRowType::DataRow;
    // Frozen rows, and every row when not grouping, are data rows with no group.
    if (IsGrouping() && index >= FFrozenRowsTopCount && index < FGridRowCount - FFrozenRowsBottomCount &&
        FGroupsCount > 0) {
        // The last group starting at or before the row, then back to the outermost sharing its header.
        const auto begin = FGroups.begin();
        const auto end = begin + FGroupsCount;
        // upper_bound relies on RowIndex never decreasing in group order, which RebuildGridRows
        // guarantees.
        auto it = std::upper_bound(begin, end, index,
                                   [](int row, const TQuorGridModelGroup& g) { return row < g.RowIndex; });
        QUOR_ASSERT(it != begin);
        --it;
        while (it != begin && (it - 1)->RowIndex == it->RowIndex)
            --it;
        group = &*it;
        type = index == group->RowIndex ? TQuorGridRowType::GroupRow : TQuorGridRowType::DataRow;
    }
    return &FGridRows.emplace(index, TQuorGridRow(this, type, index, group)).first->second;
}

int TQuorGridModelController::GetRecordOfGridRow(int rowIndex) {
    const TQuorGridRow* row = GetGridRow(rowIndex);
    // No grid row at this index gives -1.
    return row ? row->GetRecord() : -1;
}

int TQuorGridModelController::GetGridRowIndexByRecord(int record) {
    if (record < 0)
        return -1;
    // Finds the last grid row whose record is at or before `record`, assuming records never
    // decrease down the grid. Each probe may build and cache a row.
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
    // A model row that is not in the map gives record -1, then index -1, then null.
    return GetGridRow(GetGridRowIndexByRecord(FindRecord(modelRow)));
}

int TQuorGridModelController::GetRowIndexByPersistentRow(const TQuorGridPersistentRow& persistentRow) {
    int record = persistentRow.GetRecord();
    // A row whose record was dropped looks it up again from its model row.
    if (record < 0 && persistentRow.IsValid())
        record = FindRecord(persistentRow.GetModelRowIndex());
    int index = GetGridRowIndexByRecord(record);
    // No grid row shows exactly this record, for example when it is hidden in a collapsed group.
    if (index < 0 || GetRecordOfGridRow(index) != record)
        return -1;
    if (persistentRow.GetGroupModelColumn() == -1)
        return GetGridRow(index)->GetType() == TQuorGridRowType::DataRow ? index : -1;
    // A persistent group row walks up through rows of the same record to that column's header. It
    // stops at the first row with a different record.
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
    // A group already in the wanted state succeeds without telling the host.
    if (group->Expanded == expand)
        return true;
    // The host can veto through `allow`. The state and the flags then stay untouched.
    bool allow = true;
    if (expand)
        FViewHost->GroupExpanding(group, allow);
    else
        FViewHost->GroupCollapsing(group, allow);
    if (!allow)
        return false;
    group->Expanded = expand;
    // Only the flag is raised. ApplyChanges then relays grid rows without rebuilding groups, since
    // no dirty flag is set.
    FChanges |= ccfGroupingChanged;
    if (expand)
        FViewHost->GroupExpanded(group);
    else
        FViewHost->GroupCollapsed(group);
    // With disableChanged the caller applies the changes, as the update-wrapped loops below do.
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
    BeginUpdate();
    // Each group changes without applying. The EndUpdate below applies once, and groups whose
    // change was vetoed keep their state.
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
            // A veto of any ancestor stops the walk, and the caller gets -1.
            if (!ExpandGroup(group, false))
                return -1;
        }
    }
    return GetGridRowIndexByRecord(record);
}

// --- Focus -------------------------------------------------------------------------------------------------

void TQuorGridModelController::MoveFocus(const TQuorGridRow* row, int columnIndex) {
    // Captured before the change so that FOldFocusCell holds the cell focus left. Nothing is
    // applied here.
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
    // True only when this call raised the focus flag. A flag already pending from earlier in an
    // open update gives false.
    const bool changed = (FChanges & ccfFocusChanged) && !(before & ccfFocusChanged);
    ApplyChanges();
    return changed;
}

void TQuorGridModelController::EnsureFocus() {
    // With no focused row, grid row 0 is used. With no column, the host's first column is used. No
    // grid rows means no focus.
    TQuorGridRow* row = FFocusedRowIndex->GetRow();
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
    // A group rule on the same column follows the sort order. SortNone becomes ascending, so a
    // grouped column always keeps an order.
    if (TQuorGridSortColumnRule* group = FSortRules.GetGroupRuleByColumn(dataBinding))
        group->Order = order == TQuorGridSortOrder::SortNone ? TQuorGridSortOrder::SortAscending : order;
}

TQuorGridSortOrder
TQuorGridModelController::GetSortOrder(const TQuorGridModelDataBinding* dataBinding) const {
    // A group rule wins over a sort rule on the same column.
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
    // FFrozenPlace is never FrozenNone; FrozenNone is stored as FrozenTop.
    FFrozenPlace = place == TQuorGridRowFrozenPlace::FrozenNone ? TQuorGridRowFrozenPlace::FrozenTop : place;
}

TQuorGridRowFrozenPlace TQuorGridModelController::GetModelRowFrozenPlace(int modelRow) const {
    const auto found = FFrozenRows.find(modelRow);
    if (found == FFrozenRows.end())
        return TQuorGridRowFrozenPlace::FrozenNone;
    // The map's flag is true for the top and false for the bottom.
    return found->second ? TQuorGridRowFrozenPlace::FrozenTop : TQuorGridRowFrozenPlace::FrozenBottom;
}

void TQuorGridModelController::AddModelRowToFrozenFilter(int modelRowIndex, TQuorGridRowFrozenPlace place) {
    BeginUpdate();
    // The first call builds an And group holding one frozen-value condition and hands the group to
    // the filter. FFrozenCondition points at the inner condition.
    if (!FFrozenCondition) {
        auto group = std::make_unique<TQuorGridFilterGroupCondition>(FFrozenRowsFilter.get());
        FFrozenCondition = static_cast<TQuorGridFilterFrozenValueCondition*>(group->AddCondition(
            std::make_unique<TQuorGridFilterFrozenValueCondition>(FFrozenRowsFilter.get()),
            TQuorGridFilterGroupOperator::FilterAnd));
        FFrozenRowsFilter->SetCondition(std::move(group));
    }
    // FrozenNone removes the row instead of adding it.
    if (place == TQuorGridRowFrozenPlace::FrozenNone)
        FFrozenCondition->RemoveFrozenModelRow(modelRowIndex);
    else
        FFrozenCondition->AddFrozenModelRow(modelRowIndex, place == TQuorGridRowFrozenPlace::FrozenTop);
    FFrozenRowsFilter->SetActive(true);
    // The filter is switched on and both dirty flags are set, so EndUpdate re-sorts and regroups
    // with the new frozen set.
    FRecordSortingDirty = FRecordGroupingDirty = true;
    EndUpdate();
}

void TQuorGridModelController::RemoveModelRowFromFrozenFilter(int modelRowIndex) {
    // Without a condition there is nothing to remove, and no update is opened.
    if (!FFrozenCondition)
        return;
    BeginUpdate();
    FFrozenCondition->RemoveFrozenModelRow(modelRowIndex);
    // The filter is switched off once its last condition is gone.
    if (FFrozenCondition->GetConditionCount() == 0)
        FFrozenRowsFilter->SetActive(false);
    FRecordSortingDirty = FRecordGroupingDirty = true;
    EndUpdate();
}

void TQuorGridModelController::RemovePersistentRow(TQuorGridPersistentRow* row) {
    // The row is only unregistered here, not cleared.
    FPersistRows.erase(row);
}

// --- Selection ---------------------------------------------------------------------------------------------

// The committed list is normalised, and all its ranges span the same columns, as of the current layout.
bool TQuorGridModelController::IsCommittedIndexed() const {
    return FSelectionIndexedAt == FLayoutGeneration && FSelectionSameSpan;
}

void TQuorGridModelController::CommitCurrentSelection() {
    // The same-span merge is tried only when the committed list is indexed for this layout and
    // there is a current range. If it declines, the full merge runs and recomputes the span flag.
    if (!IsCommittedIndexed() || FCurrentSelectionRanges.IsEmpty() ||
        !SelectionRanges::MergeSelectSameSpan(FCurrentSelectionRanges, FCurrentSelectionOperation,
                                              FSelectionRanges)) {
        SelectionRanges::Merge(FCurrentSelectionRanges, FCurrentSelectionOperation, FSelectionRanges);
        FSelectionSameSpan = SelectionRanges::IsSameSpan(FSelectionRanges);
        FSelectionIndexedAt = FLayoutGeneration;
    }
    // The current ranges now live in the committed list.
    FCurrentSelectionRanges.Clear();
}

// Whether the first range of the merged selection, in normalised order, holds every grid row. A single
// range being selected into a same-span committed list is worked out from the run it joins; anything else
// from the merged ranges themselves.
bool TQuorGridModelController::IsFirstRangeAllRows() {
    // For example, 10 grid rows give last 9, and only a range covering 0..9 spans all. With no
    // rows, nothing spans.
    const int last = GetGridRowCount() - 1;
    const auto spansAll = [last](int top, int bottom) { return last >= 0 && top <= 0 && bottom >= last; };
    // Fast path: a committed list indexed for this layout and at most one current range.
    if (IsCommittedIndexed() && FCurrentSelectionRanges.Count() <= 1) {
        const auto& committed = FSelectionRanges.Items();
        if (FCurrentSelectionRanges.IsEmpty())
            return !committed.empty() &&
                   spansAll(committed.front()->GetTop(), committed.front()->GetBottom());
        const TQuorGridCellSelectionRange& c = *FCurrentSelectionRanges.Get(0);
        const TQuorGridSelectionOperation op = FCurrentSelectionOperation;
        const bool plainSelect = (op & sopSelect) && !(op & (sopUnselect | sopInvert));
        // The current range joins the run only if its columns match the first committed range, or
        // there is nothing committed.
        const bool sameSpan =
            committed.empty() || (c.IsValid() && c.GetLeft() == committed.front()->GetLeft() &&
                                  c.GetRight() == committed.front()->GetRight());
        if (plainSelect && sameSpan && c.IsValid()) {
            int top = c.GetTop();
            int bottom = c.GetBottom();
            for (const auto& r : committed) { // the run from the first range on, while it touches
                // A range that starts past the merged bottom+1 leaves a gap, and the run ends
                // there.
                if (r->GetTop() > bottom + 1)
                    break;
                // A range lying wholly above the current one, with a gap, stays first on its own.
                // For example, committed 0..2 with current 5..9 answers from 0..2.
                if (r->GetBottom() < top - 1)
                    return spansAll(committed.front()->GetTop(), committed.front()->GetBottom());
                top = std::min(top, r->GetTop());
                bottom = std::max(bottom, r->GetBottom());
            }
            return spansAll(top, bottom);
        }
    }
    // Any other case asks the selection built from the merged ranges.
    const TQuorGridSelectionRanges& merged = FSelection->GetRanges();
    return !merged.IsEmpty() && merged.Get(0)->IsValid() &&
           spansAll(merged.Get(0)->GetTop(), merged.Get(0)->GetBottom());
}

void TQuorGridModelController::SelectRanges(const TQuorGridSelectionRanges& ranges,
                                            TQuorGridSelectionOperation operation) {
    // An empty operation changes nothing and tells the host nothing.
    if (operation == 0)
        return;
    // The selection as it was is what the last call left in FSelection: committed merged with current.
    std::unique_ptr<TQuorGridSelection> old = std::move(FSelection);
    if (operation & sopClear) {
        // The old selection takes over the committed list, so it still describes what was
        // selected. The -1 forces the next commit to do a full merge.
        old->TakeCommitted(FSelectionRanges);
        FSelectionRanges.Clear();
        FCurrentSelectionRanges.Clear();
        FSelectionIndexedAt = -1;
    }
    // Without sopStartCurrent, the pending current ranges are merged into the committed list
    // before new ones start.
    if (!(operation & sopStartCurrent)) {
        if (!(operation & sopClear))
            old->DropCurrent(); // the committed list is about to hold it alone
        CommitCurrentSelection();
    }
    if (operation & (sopInvert | sopSelect | sopUnselect)) {
        // The new ranges are cloned, so later changes to the caller's list do not reach the
        // selection.
        FCurrentSelectionRanges.Clear();
        for (const auto& range : ranges.Items())
            FCurrentSelectionRanges.Add(TQuorGridCellSelectionRange::CreateClone(*range));
        FCurrentSelectionOperation = operation;
    }
    // A new selection object is built on each call over the committed and current ranges.
    FSelection = std::make_unique<TQuorGridSelection>(this);
    FSelection->SetSource(&FSelectionRanges, FCurrentSelectionRanges, FCurrentSelectionOperation);
    FAllSelected = IsFirstRangeAllRows();
    if (!FViewHost->IsDestroying())
        FViewHost->SelectionChanged(FSelection.get(), old.get());
}

void TQuorGridModelController::ClearSelect() {
    SelectRanges(TQuorGridSelectionRanges(), sopClear);
}

bool TQuorGridModelController::IsSelected(bool committed, bool current) const {
    // For unselect, a committed cell stays only outside the current ranges. For invert, the two
    // memberships are exclusive-or'ed. For select, either one counts. Otherwise only committed
    // ranges count.
    const TQuorGridSelectionOperation op = FCurrentSelectionOperation;
    if ((op & sopUnselect) && committed)
        return !current;
    if (op & sopInvert)
        return committed != current;
    if ((op & sopSelect) && !committed)
        return current;
    return committed;
}

bool TQuorGridModelController::IsRowSelected(const TQuorGridRow* row) const {
    if (!row)
        return false;
    const int index = row->GetRowIndex();
    return IsSelected(FSelectionRanges.IsAnyContainsRow(index),
                      FCurrentSelectionRanges.IsAnyContainsRow(index));
}

bool TQuorGridModelController::IsCellSelected(const TQuorGridCell& cell) const {
    const int row = cell.GetRowIndex();
    const int column = cell.GetColumnIndex();
    return IsSelected(FSelectionRanges.IsAnyContains(row, column),
                      FCurrentSelectionRanges.IsAnyContains(row, column));
}

TQuorGridSelection* TQuorGridModelController::GetSelection() {
    // Rebuilt on each request, so the caller sees the ranges as they are now.
    FSelection->Rebuild();
    return FSelection.get();
}

} // namespace Quor
