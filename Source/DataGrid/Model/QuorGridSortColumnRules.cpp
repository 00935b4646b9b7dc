/*
 * Keeps two ordered, owning lists of sort rules, one for grouping and one for sorting, both
 * changed only through the shared static SetRule, so each list holds at most one rule per binding.
 * Lookups by binding scan a list linearly and return a non-owning pointer that stays valid until
 * that rule is replaced, removed or cleared. GetRule reads the two lists as one sequence, group
 * rules first.
 */
#include "DataGrid/Model/QuorGridSortColumnRules.h"

#include "Platform/QuorAssert.h"

#include <algorithm>

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

void TQuorGridSortColumnRules::SetRule(TRuleList& list, TQuorGridModelDataBinding* dataBinding, int index,
                                       TQuorGridSortOrder order, bool caseSensitivity, bool localeAware) {
    // Any earlier rule for the binding is removed first, so setting a rule again replaces it
    // rather than adding a second one.
    const auto found = std::find_if(list.begin(), list.end(), [dataBinding](const auto& rule) {
        return rule->DataBinding == dataBinding;
    });
    if (found != list.end()) {
        // The position is taken before the erase, so the new rule lands where the old one was;
        // e.g. [A,B,C] with B set again at -1 gives index 1, then [A,C], then B is inserted back
        // between A and C.
        if (index == -1)
            index = int(found - list.begin());
        list.erase(found);
    }
    // The old rule is already gone, so SortNone with any index just removes the binding's rule, or
    // does nothing if it had none.
    if (order == TQuorGridSortOrder::SortNone)
        return;
    auto rule = std::make_unique<TQuorGridSortColumnRule>(
        TQuorGridSortColumnRule{order, caseSensitivity, localeAware, dataBinding});
    // Any other negative index, -1 for a binding that had no rule, and any index at or past the
    // end all append.
    if (index < 0 || index >= int(list.size()))
        list.push_back(std::move(rule));
    else
        list.insert(list.begin() + index, std::move(rule));
}

TQuorGridSortColumnRule* TQuorGridSortColumnRules::Find(const TRuleList& list,
                                                        const TQuorGridModelDataBinding* dataBinding) {
    for (const auto& rule : list)
        if (rule->DataBinding == dataBinding)
            return rule.get();
    return nullptr;
}

void TQuorGridSortColumnRules::SetSortRule(TQuorGridModelDataBinding* dataBinding, int index,
                                           TQuorGridSortOrder order, bool caseSensitivity, bool localeAware) {
    SetRule(FSortRulesList, dataBinding, index, order, caseSensitivity, localeAware);
}

void TQuorGridSortColumnRules::SetGroupRule(TQuorGridModelDataBinding* dataBinding, int index,
                                            TQuorGridSortOrder order, bool caseSensitivity,
                                            bool localeAware) {
    SetRule(FGroupRulesList, dataBinding, index, order, caseSensitivity, localeAware);
}

TQuorGridSortColumnRule* TQuorGridSortColumnRules::GetRule(int index) const {
    QUOR_ASSERT(index >= 0 && index < GetCount());
    // Example: with 2 group rules and 3 sort rules, index 1 is the second group rule and index 3
    // is the second sort rule.
    if (index < GetGroupRulesCount())
        return FGroupRulesList[std::size_t(index)].get();
    return FSortRulesList[std::size_t(index - GetGroupRulesCount())].get();
}

TQuorGridSortColumnRule* TQuorGridSortColumnRules::GetGroupRule(int index) const {
    return index >= 0 && index < GetGroupRulesCount() ? FGroupRulesList[std::size_t(index)].get() : nullptr;
}

TQuorGridSortColumnRule* TQuorGridSortColumnRules::GetSortRule(int index) const {
    return index >= 0 && index < GetSortRulesCount() ? FSortRulesList[std::size_t(index)].get() : nullptr;
}

TQuorGridSortColumnRule*
TQuorGridSortColumnRules::GetGroupRuleByColumn(const TQuorGridModelDataBinding* dataBinding) const {
    return Find(FGroupRulesList, dataBinding);
}

TQuorGridSortColumnRule*
TQuorGridSortColumnRules::GetSortRuleByColumn(const TQuorGridModelDataBinding* dataBinding) const {
    return Find(FSortRulesList, dataBinding);
}

void TQuorGridSortColumnRules::Clear() {
    FSortRulesList.clear();
    FGroupRulesList.clear();
}

} // namespace Quor
