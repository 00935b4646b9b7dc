#pragma once
// Filters: a tree of conditions deciding, row by row, whether a model row takes part in the grid. Group
// conditions combine their items left to right without precedence; value conditions compare one column's
// value with a set of values; a frozen-value condition lists frozen model rows and where they stand.

#include "DataGrid/QuorModelAbstract.h"

#include <QRegularExpression>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quor {

class TQuorGridFilter;
class TQuorGridModelController;
class TQuorGridModelDataBinding;

enum class TQuorGridFilterValueOperator {
    FilterUndefined,
    FilterEqual,
    FilterNotEqual,
    FilterLess,
    FilterLessEqual,
    FilterGreater,
    FilterGreaterEqual,
    FilterLike,
    FilterNotLike,
};
enum class TQuorGridFilterGroupOperator { FilterGroupUndefined, FilterOr, FilterAnd, FilterNot };

class TQuorGridFilterCondition {
public:
    explicit TQuorGridFilterCondition(TQuorGridFilter* filter)
        : FFilter(filter) {}
    virtual ~TQuorGridFilterCondition() = default;
    virtual bool IsTrue(int modelRow) = 0;
    virtual std::unique_ptr<TQuorGridFilterCondition> Clone() const = 0;
    virtual int GetConditionCount() const = 0;
    TQuorGridFilter* GetFilter() const { return FFilter; }

protected:
    TQuorGridFilter* FFilter; // not owned
};

class TQuorGridFilterValueCondition : public TQuorGridFilterCondition {
public:
    using TQuorGridFilterCondition::TQuorGridFilterCondition;
    bool IsTrue(int modelRow) override;
    std::unique_ptr<TQuorGridFilterCondition> Clone() const override;
    int GetConditionCount() const override { return int(FValues.size()); }

    int GetModelColumn() const { return FModelColumn; }
    void SetModelColumn(int column);
    TQuorGridModelDataBinding* GetDataBinding() const { return FDataBinding; }
    void SetDataBinding(TQuorGridModelDataBinding* dataBinding);
    TModelItemDataRole GetModelRole() const { return FRole; }
    TQuorGridFilterValueCondition* SetModelRole(TModelItemDataRole role) {
        FRole = role;
        return this;
    }
    TQuorGridFilterValueOperator GetValueOperator() const { return FOp; }
    void SetValueOperator(TQuorGridFilterValueOperator op) { FOp = op; }
    // Adding a value already in the set is an error.
    void AddValue(const Variant& value);
    void ClearValues();
    // Values in the order they were added.
    const std::vector<Variant>& GetValues() const { return FValues; }

private:
    Variant ReadValue(int modelRow) const;
    bool TestAll(const Variant& value) const;

    int FModelColumn = -1;
    TQuorGridModelDataBinding* FDataBinding = nullptr; // not owned
    TModelItemDataRole FRole = TModelItemDataRole::DisplayRole;
    TQuorGridFilterValueOperator FOp = TQuorGridFilterValueOperator::FilterUndefined;
    std::vector<Variant> FValues;
    std::unordered_set<Variant> FValueSet;
    std::vector<QRegularExpression> FPatterns; // one per value, compiled when the value is added
};

class TQuorGridFilterFrozenValueCondition : public TQuorGridFilterCondition {
public:
    using TQuorGridFilterCondition::TQuorGridFilterCondition;
    bool IsTrue(int modelRow) override { return FModelRows.count(modelRow) != 0; }
    std::unique_ptr<TQuorGridFilterCondition> Clone() const override;
    int GetConditionCount() const override { return int(FModelRows.size()); }
    void AddFrozenModelRow(int modelRow, bool topPosition) { FModelRows[modelRow] = topPosition; }
    void RemoveFrozenModelRow(int modelRow) { FModelRows.erase(modelRow); }
    bool GetFrozenPosition(int modelRow) const;
    // Model rows are renumbered when rows are inserted or removed above them.
    void RowInserted(int modelRow);
    void RowsRemoved(int startRow, int endRow);

private:
    std::unordered_map<int, bool> FModelRows;
};

class TQuorGridFilterGroupCondition : public TQuorGridFilterCondition {
public:
    using TQuorGridFilterCondition::TQuorGridFilterCondition;
    bool IsTrue(int modelRow) override;
    std::unique_ptr<TQuorGridFilterCondition> Clone() const override;
    int GetConditionCount() const override;

    TQuorGridFilterGroupCondition* AddGroup(TQuorGridFilterGroupOperator groupOperator);
    TQuorGridFilterValueCondition* AddValue(int column, TModelItemDataRole role,
                                            TQuorGridFilterGroupOperator groupOperator,
                                            TQuorGridFilterValueOperator valueOperator, const Variant& value);
    TQuorGridFilterCondition* AddCondition(std::unique_ptr<TQuorGridFilterCondition> condition,
                                           TQuorGridFilterGroupOperator groupOperator);
    void RemoveCondition(int index);
    int GetCount() const { return int(FItems.size()); }
    // nullptr outside the range.
    TQuorGridFilterCondition* GetCondition(int index, TQuorGridFilterGroupOperator& op) const;

private:
    struct TItem {
        std::unique_ptr<TQuorGridFilterCondition> c;
        TQuorGridFilterGroupOperator op;
    };
    std::vector<TItem> FItems;
};

class TQuorGridFilter {
public:
    explicit TQuorGridFilter(TQuorGridModelController* controller)
        : FController(controller) {}

    TQuorGridModelController* GetController() const { return FController; }
    TQuorGridFilterGroupCondition* GetCondition() const { return FCondition.get(); }
    // Takes ownership; nullptr lets every row pass.
    void SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition> groupCondition);
    // True without a condition; whether the filter is active is the caller's test.
    bool validateRow(int modelRow) { return !FCondition || FCondition->IsTrue(modelRow); }
    bool IsActive() const { return FActive; }
    // Tells the view when the state changes; it does not refresh the rows.
    void SetActive(bool active);
    void Clear() { FCondition.reset(); }

private:
    TQuorGridModelController* FController; // not owned
    std::unique_ptr<TQuorGridFilterGroupCondition> FCondition;
    bool FActive = false;
};

} // namespace Quor
