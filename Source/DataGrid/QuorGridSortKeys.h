#pragma once
// The sort stage: each rule's values are read once per rebuild and turned into 64-bit keys that order
// exactly as the value comparison (both text flags off) orders the values -- numbers and dates by value,
// texts by rank among the lower-cased texts, anything mixed by rank under the comparison itself. The sort
// then compares integers only, and never reads a value through the model or moves a data-set cursor.

#include "DataGrid/QuorGridSortColumnRules.h"
#include "Platform/QuorVariant.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quor {

// Keys of one rule for a list of values; values[i] gets keys[i].
std::vector<std::int64_t> MakeSortKeys(const std::vector<Variant>& values);

struct TQuorGridSortStage {
    // For each rule (group rules first): its order and the value of model row r, read through the binding.
    std::vector<TQuorGridSortOrder> Orders;
    std::function<Variant(int rule, int modelRow)> ReadValue;
    // -1 top-frozen, 0 not frozen, +1 bottom-frozen.
    std::function<int(int modelRow)> FrozenRank;
};

// Sorts model rows: frozen rank, then the rules in order (descending ones reversed), ties by model row.
void SortRecords(std::vector<int>& records, const TQuorGridSortStage& stage);

} // namespace Quor
