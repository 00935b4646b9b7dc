#pragma once
// Sort and group rules. Sorting sees one combined list: the group rules in their order, then the sort rules.

#include <memory>
#include <vector>

namespace Quor {

class TQuorGridModelDataBinding;

enum class TQuorGridSortOrder { SortNone, SortAscending, SortDescending };

struct TQuorGridSortColumnRule {
    TQuorGridSortOrder Order = TQuorGridSortOrder::SortNone;
    bool CaseSensitivity = false;
    bool LocaleAware = false;
    TQuorGridModelDataBinding* DataBinding = nullptr; // not owned
};

class TQuorGridSortColumnRules {
public:
    // A binding keeps its place in the list when only its order changes (index -1); SortNone removes it.
    void SetSortRule(TQuorGridModelDataBinding* dataBinding, int index, TQuorGridSortOrder order,
                     bool caseSensitivity, bool localeAware);
    void SetGroupRule(TQuorGridModelDataBinding* dataBinding, int index, TQuorGridSortOrder order,
                      bool caseSensitivity, bool localeAware);
    int GetCount() const { return int(FGroupRulesList.size() + FSortRulesList.size()); }
    // Group rules first, then sort rules; an index beyond both is an error.
    TQuorGridSortColumnRule* GetRule(int index) const;
    int GetGroupRulesCount() const { return int(FGroupRulesList.size()); }
    int GetSortRulesCount() const { return int(FSortRulesList.size()); }
    // nullptr outside the range.
    TQuorGridSortColumnRule* GetGroupRule(int index) const;
    TQuorGridSortColumnRule* GetSortRule(int index) const;
    TQuorGridSortColumnRule* GetGroupRuleByColumn(const TQuorGridModelDataBinding* dataBinding) const;
    TQuorGridSortColumnRule* GetSortRuleByColumn(const TQuorGridModelDataBinding* dataBinding) const;
    void Clear();
    void ClearSorting() { FSortRulesList.clear(); }
    void ClearGrouping() { FGroupRulesList.clear(); }

private:
    using TRuleList = std::vector<std::unique_ptr<TQuorGridSortColumnRule>>;
    static void SetRule(TRuleList& list, TQuorGridModelDataBinding* dataBinding, int index,
                        TQuorGridSortOrder order, bool caseSensitivity, bool localeAware);
    static TQuorGridSortColumnRule* Find(const TRuleList& list, const TQuorGridModelDataBinding* dataBinding);

    TRuleList FSortRulesList;
    TRuleList FGroupRulesList;
};

} // namespace Quor
