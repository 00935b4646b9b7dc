#pragma once
// The sort stage: each rule's values are read once per rebuild and turned into 64-bit keys that order
// exactly as the value comparison (both text flags off) orders the values -- numbers and dates by value,
// texts by rank among the lower-cased texts, anything mixed by rank under the comparison itself. The sort
// then compares integers only, and never reads a value through the model or moves a data-set cursor.

#include "DataGrid/Model/QuorGridSortColumnRules.h"
#include "Platform/QuorVariant.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quor {

// Keys of one rule for a list of values; values[i] gets keys[i].
std::vector<std::int64_t> MakeSortKeys(const std::vector<Variant>& values);
// The same keys for texts viewed in place; a text not present stands for a clear value.
std::vector<std::int64_t> MakeTextSortKeys(const std::vector<QStringView>& texts,
                                           const std::vector<bool>& present);

struct TQuorGridSortStage {
    // For each rule (group rules first): its order, and the values of the model rows read through the
    // binding (values[i] for modelRows[i]).
    std::vector<TQuorGridSortOrder> Orders;
    std::function<void(int rule, const std::vector<int>& modelRows, std::vector<Variant>& values)> ReadValues;
    // Optional: the texts of a rule kept as text, without making values; false sends the rule to ReadValues.
    std::function<bool(int rule, const std::vector<int>& modelRows, std::vector<QStringView>& texts,
                       std::vector<bool>& present)>
        ReadTexts;
    // -1 top-frozen, 0 not frozen, +1 bottom-frozen.
    std::function<int(int modelRow)> FrozenRank;
};

// Sorts model rows: frozen rank, then the rules in order (descending ones reversed), ties by model row.
// With `sortedKeys`, the keys of the first `keptRules` rules come back in the sorted order: equal keys of a
// rule are exactly the values the comparison finds equal (Null against Unassigned aside: both are clear).
void SortRecords(std::vector<int>& records, const TQuorGridSortStage& stage, int keptRules = 0,
                 std::vector<std::vector<std::int64_t>>* sortedKeys = nullptr);
// The order the keys give two values: clear values (Null and Unassigned alike) first, then the sort order
// of the values with both text flags off. Placing one record among sorted ones uses it, so that the place
// is the one a full sort gives.
int CompareSortValues(const Variant& a, const Variant& b);
// Whether a key returned by SortRecords stands for a clear value (Null or Unassigned).
bool IsClearSortKey(std::int64_t key);
// The key SortRecords gives a clear value under that order.
std::int64_t ClearSortKey(TQuorGridSortOrder order);

} // namespace Quor
