/*
 * Builds and evaluates the grid's row filter: a tree of group conditions combining value
 * conditions, which read one cell of a model row and test it against stored values by an operator,
 * and frozen conditions, which answer from a map of model rows renumbered as rows are inserted and
 * removed. TQuorGridFilter holds the root group and the active state, and tells the view host when
 * that state changes. Clone copies a whole tree deeply.
 */
#include "DataGrid/QuorGridFilter.h"

#include "DataGrid/QuorGridModelController.h"
#include "DataGrid/QuorGridModelDataBinding.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

// --- Value condition ---------------------------------------------------------------------------------------

void TQuorGridFilterValueCondition::SetModelColumn(int column) {
    // Clearing the binding makes ReadValue go through the controller with this column.
    FModelColumn = column;
    FDataBinding = nullptr;
}

void TQuorGridFilterValueCondition::SetDataBinding(TQuorGridModelDataBinding* dataBinding) {
    FDataBinding = dataBinding;
    FModelColumn = dataBinding ? dataBinding->GetColumn() : -1;
}

void TQuorGridFilterValueCondition::AddValue(const Variant& value) {
    // FValueSet serves Equal and NotEqual lookups; FValues and FPatterns stay parallel, so TestAll
    // pairs value i with pattern i.
    QUOR_ASSERT(FValueSet.count(value) == 0);
    FValueSet.insert(value);
    FValues.push_back(value);
    // Compiled once per value, not per row; an invalid pattern stays invalid and matches nothing.
    FPatterns.emplace_back(value.DisplayText());
}

void TQuorGridFilterValueCondition::ClearValues() {
    FValues.clear();
    FValueSet.clear();
    FPatterns.clear();
}

// The binding is preferred over the controller; a failed read, or neither source, gives an empty
// Variant.
Variant TQuorGridFilterValueCondition::ReadValue(int modelRow) const {
    Variant value;
    bool read = false;
    if (FDataBinding)
        read = FDataBinding->GetValue(modelRow, FRole, value);
    else if (TQuorGridModelController* controller = FFilter ? FFilter->GetController() : nullptr)
        read = controller->GetModelValue(FModelColumn, modelRow, value, FRole);
    return read ? value : Variant();
}

namespace {

// For example pattern x* on abc finds only empty matches and fails, while on axc the match x
// counts.
bool MatchesSomewhere(const QRegularExpression& pattern, const QString& text) {
    if (!pattern.isValid())
        return false;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext())
        if (matches.next().capturedLength() > 0)
            return true; // an empty match does not count
    return false;
}

} // namespace

// Every stored value must hold, so with Greater and values 10 and 20 a cell must exceed both; an
// empty value list accepts any cell and an operator not handled here rejects every cell. Like
// never matches a clear cell and NotLike always does.
bool TQuorGridFilterValueCondition::TestAll(const Variant& value) const {
    using Op = TQuorGridFilterValueOperator;
    for (std::size_t i = 0; i < FValues.size(); ++i) {
        const Variant& w = FValues[i];
        bool holds = false;
        switch (FOp) {
        case Op::FilterLess:
            holds = CompareValues(value, w, false, false) < 0;
            break;
        case Op::FilterLessEqual:
            holds = CompareValues(value, w, false, false) <= 0;
            break;
        case Op::FilterGreater:
            holds = CompareValues(value, w, false, false) > 0;
            break;
        case Op::FilterGreaterEqual:
            holds = CompareValues(value, w, false, false) >= 0;
            break;
        case Op::FilterLike:
            holds = !value.IsClear() && MatchesSomewhere(FPatterns[i], value.DisplayText());
            break;
        case Op::FilterNotLike:
            holds = value.IsClear() || !MatchesSomewhere(FPatterns[i], value.DisplayText());
            break;
        default:
            return false;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool TQuorGridFilterValueCondition::IsTrue(int modelRow) {
    const Variant value = ReadValue(modelRow);
    switch (FOp) {
    case TQuorGridFilterValueOperator::FilterUndefined:
        return false;
    case TQuorGridFilterValueOperator::FilterEqual:
    case TQuorGridFilterValueOperator::FilterNotEqual: {
        // A clear cell not found as itself is also looked up as the empty Variant, so a stored
        // empty value matches any clear cell; NotEqual is true exactly when nothing matches.
        bool found = FValueSet.count(value) != 0;
        if (!found && value.IsClear())
            found = FValueSet.count(Variant()) != 0;
        return (FOp == TQuorGridFilterValueOperator::FilterEqual) == found;
    }
    default:
        return TestAll(value);
    }
}

// Values go through AddValue again so the set and the patterns are rebuilt; the copy shares the
// filter and the binding pointer.
std::unique_ptr<TQuorGridFilterCondition> TQuorGridFilterValueCondition::Clone() const {
    auto copy = std::make_unique<TQuorGridFilterValueCondition>(FFilter);
    copy->FModelColumn = FModelColumn;
    copy->FDataBinding = FDataBinding;
    copy->FRole = FRole;
    copy->FOp = FOp;
    for (const Variant& value : FValues)
        copy->AddValue(value);
    return copy;
}

// --- Frozen rows -------------------------------------------------------------------------------------------

bool TQuorGridFilterFrozenValueCondition::GetFrozenPosition(int modelRow) const {
    // A row missing from the map gives false, as does a stored false.
    const auto found = FModelRows.find(modelRow);
    return found != FModelRows.end() && found->second;
}

std::unique_ptr<TQuorGridFilterCondition> TQuorGridFilterFrozenValueCondition::Clone() const {
    auto copy = std::make_unique<TQuorGridFilterFrozenValueCondition>(FFilter);
    copy->FModelRows = FModelRows;
    return copy;
}

void TQuorGridFilterFrozenValueCondition::RowInserted(int modelRow) {
    // Keys change, so a new map is built: rows at or after the inserted row move up, e.g. {4, 9}
    // with an insert at 5 becomes {4, 10}.
    std::unordered_map<int, bool> renumbered;
    for (const auto& [row, top] : FModelRows)
        renumbered[row >= modelRow ? row + 1 : row] = top;
    FModelRows.swap(renumbered);
}

void TQuorGridFilterFrozenValueCondition::RowsRemoved(int startRow, int endRow) {
    // Rows in the removed range are dropped and later ones move down by its length, e.g. removing
    // 3 to 5 drops 4 and moves 8 to 5.
    const int count = endRow - startRow + 1;
    std::unordered_map<int, bool> renumbered;
    for (const auto& [row, top] : FModelRows) {
        if (row < startRow)
            renumbered[row] = top;
        else if (row > endRow)
            renumbered[row - count] = top;
    }
    FModelRows.swap(renumbered);
}

// --- Group condition ---------------------------------------------------------------------------------------

bool TQuorGridFilterGroupCondition::IsTrue(int modelRow) {
    using Op = TQuorGridFilterGroupOperator;
    // Items combine strictly left to right with no precedence: A OR B AND C is (A OR B) AND C, and
    // an item is not evaluated once && or || has decided. An empty group is true.
    bool result = true;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TItem& item = FItems[i];
        QUOR_ASSERT(item.op != Op::FilterGroupUndefined);
        if (i == 0)
            result = item.c->IsTrue(modelRow); // the first item's operator is not applied
        else if (item.op == Op::FilterAnd)
            result = result && item.c->IsTrue(modelRow);
        else if (item.op == Op::FilterOr)
            result = result || item.c->IsTrue(modelRow);
        else
            result = result && !item.c->IsTrue(modelRow); // NOT means AND NOT
    }
    return result;
}

std::unique_ptr<TQuorGridFilterCondition> TQuorGridFilterGroupCondition::Clone() const {
    auto copy = std::make_unique<TQuorGridFilterGroupCondition>(FFilter);
    // Children are cloned as well, so the copy owns a separate tree.
    for (const TItem& item : FItems)
        copy->FItems.push_back(TItem{item.c->Clone(), item.op});
    return copy;
}

int TQuorGridFilterGroupCondition::GetConditionCount() const {
    // Sums the children's own counts, so a nested group counts the conditions inside it.
    int count = 0;
    for (const TItem& item : FItems)
        count += item.c->GetConditionCount();
    return count;
}

TQuorGridFilterGroupCondition* TQuorGridFilterGroupCondition::AddGroup(TQuorGridFilterGroupOperator op) {
    // The new group is empty, shares this group's filter and stays owned by this group.
    return static_cast<TQuorGridFilterGroupCondition*>(
        AddCondition(std::make_unique<TQuorGridFilterGroupCondition>(FFilter), op));
}

TQuorGridFilterValueCondition*
TQuorGridFilterGroupCondition::AddValue(int column, TModelItemDataRole role,
                                        TQuorGridFilterGroupOperator groupOperator,
                                        TQuorGridFilterValueOperator valueOperator, const Variant& value) {
    // A condition with one value, addressed by model column rather than by binding.
    auto condition = std::make_unique<TQuorGridFilterValueCondition>(FFilter);
    condition->SetModelColumn(column);
    condition->SetModelRole(role);
    condition->SetValueOperator(valueOperator);
    condition->AddValue(value);
    return static_cast<TQuorGridFilterValueCondition*>(AddCondition(std::move(condition), groupOperator));
}

TQuorGridFilterCondition*
TQuorGridFilterGroupCondition::AddCondition(std::unique_ptr<TQuorGridFilterCondition> condition,
                                            TQuorGridFilterGroupOperator groupOperator) {
    // The group takes ownership; the returned pointer stays valid while the item remains, since
    // only the owning pointer moves within FItems.
    FItems.push_back(TItem{std::move(condition), groupOperator});
    return FItems.back().c.get();
}

void TQuorGridFilterGroupCondition::RemoveCondition(int index) {
    // An index out of range is ignored; removing destroys the condition and shifts later items
    // down.
    if (index >= 0 && index < GetCount())
        FItems.erase(FItems.begin() + index);
}

TQuorGridFilterCondition*
TQuorGridFilterGroupCondition::GetCondition(int index, TQuorGridFilterGroupOperator& op) const {
    // Out of range gives nullptr and leaves op untouched.
    if (index < 0 || index >= GetCount())
        return nullptr;
    op = FItems[std::size_t(index)].op;
    return FItems[std::size_t(index)].c.get();
}

// --- Filter ------------------------------------------------------------------------------------------------

void TQuorGridFilter::SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition> groupCondition) {
    FCondition = std::move(groupCondition);
}

void TQuorGridFilter::SetActive(bool active) {
    if (FActive == active)
        return;
    FActive = active;
    // The state changes even without a controller or while the view is being torn down; only the
    // notification is skipped.
    if (!FController || FController->GetViewHost().IsDestroying())
        return;
    if (active)
        FController->GetViewHost().FilterActivated();
    else
        FController->GetViewHost().FilterDeactivated();
}

} // namespace Quor
