#pragma once
// Filters: a tree of conditions deciding, row by row, whether a model row takes part in the grid. Group
// conditions combine their items left to right without precedence; value conditions compare one column's
// value with a set of values; a frozen-value condition lists frozen model rows and where they stand. Every
// condition renders itself as the text the filter panel and the history show.

#include "DataGrid/Model/QuorModelAbstract.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quor {

class TQuorGridFilter;
class TQuorGridFilterGroupCondition;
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

// Presentations stop after the item or value that takes them to this length.
constexpr int FilterPresentationLimit = 1024;
// The history keeps this many conditions, dropping the oldest.
constexpr int FilterHistoryCapacity = 5;

class TQuorGridFilterCondition {
public:
    explicit TQuorGridFilterCondition(TQuorGridFilter* filter)
        : FFilter(filter) {}
    virtual ~TQuorGridFilterCondition() = default;
    TQuorGridFilterCondition(const TQuorGridFilterCondition&) = delete;
    TQuorGridFilterCondition& operator=(const TQuorGridFilterCondition&) = delete;

    virtual bool IsTrue(int modelRow) = 0;
    virtual std::unique_ptr<TQuorGridFilterCondition> Clone() const = 0;
    virtual void CreatePresentation(QString& text) const = 0;
    virtual int GetConditionCount() const = 0;
    // IsTrue for many rows, result[i] for rows[i]; conditions that can read a column in one call do.
    virtual void IsTrueRows(const std::vector<int>& rows, std::vector<char>& result);
    TQuorGridFilter* GetFilter() const { return FFilter; }

protected:
    TQuorGridFilter* FFilter; // not owned
};

class TQuorGridFilterValueCondition : public TQuorGridFilterCondition {
public:
    using TQuorGridFilterCondition::TQuorGridFilterCondition;
    bool IsTrue(int modelRow) override;
    void IsTrueRows(const std::vector<int>& rows, std::vector<char>& result) override;
    std::unique_ptr<TQuorGridFilterCondition> Clone() const override;
    void CreatePresentation(QString& text) const override;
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
    // Why a pattern value cannot match (empty when every pattern compiles); only pattern operators use it.
    QString GetErrorText() const;

private:
    Variant ReadValue(int modelRow) const;
    void ReadValues(const std::vector<int>& rows, std::vector<Variant>& values) const;
    // Texts of the rows where the column keeps its values as texts; `byValue` tells that rows without a text
    // are to be decided by their values (a text default value stands for them).
    bool ReadTexts(const std::vector<int>& rows, std::vector<QStringView>& texts, std::vector<bool>& present,
                   bool& byValue) const;
    bool TestValue(const Variant& value) const;
    bool TestAll(const Variant& value) const;
    bool IsInSet(const Variant& value) const;
    bool TestTextsInSet(const std::vector<int>& rows, std::vector<char>& result) const;
    bool TestTextsByPattern(const std::vector<int>& rows, std::vector<char>& result) const;
    QString OperatorText(const Variant& value) const;
    QString ColumnTitle() const;

    int FModelColumn = -1;
    TQuorGridModelDataBinding* FDataBinding = nullptr; // not owned
    TModelItemDataRole FRole = TModelItemDataRole::DisplayRole;
    TQuorGridFilterValueOperator FOp = TQuorGridFilterValueOperator::FilterUndefined;
    std::vector<Variant> FValues; // insertion order, so that presentations are deterministic
    std::unordered_set<Variant> FValueSet;
    std::vector<QRegularExpression> FPatterns; // one per value, compiled when the value is added
    // Per pattern, a text every match contains (empty when none is known): rows without it skip the
    // expression.
    struct TPatternLiteral {
        QString Text;
        bool Caseless = false; // ASCII letters in either case; texts with other characters run the expression
    };
    static TPatternLiteral RequiredLiteral(const QRegularExpression& pattern);
    std::vector<TPatternLiteral> FPatternLiterals;
};

class TQuorGridFilterFrozenValueCondition : public TQuorGridFilterCondition {
public:
    using TQuorGridFilterCondition::TQuorGridFilterCondition;
    bool IsTrue(int modelRow) override { return FModelRows.count(modelRow) != 0; }
    std::unique_ptr<TQuorGridFilterCondition> Clone() const override;
    void CreatePresentation(QString& text) const override { text.clear(); }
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
    void IsTrueRows(const std::vector<int>& rows, std::vector<char>& result) override;
    std::unique_ptr<TQuorGridFilterCondition> Clone() const override;
    void CreatePresentation(QString& text) const override;
    // Children plus the children's own counts.
    int GetConditionCount() const override;

    TQuorGridFilterGroupCondition* AddGroup(TQuorGridFilterGroupOperator groupOperator);
    TQuorGridFilterValueCondition* AddValue(int column, TModelItemDataRole role,
                                            TQuorGridFilterGroupOperator groupOperator,
                                            TQuorGridFilterValueOperator valueOperator, const Variant& value);
    TQuorGridFilterValueCondition* AddValue(std::unique_ptr<TQuorGridFilterValueCondition> valueCondition,
                                            TQuorGridFilterGroupOperator groupOperator);
    TQuorGridFilterCondition* AddCondition(std::unique_ptr<TQuorGridFilterCondition> condition,
                                           TQuorGridFilterGroupOperator groupOperator);
    void RemoveCondition(int index);
    void Clear() { FItems.clear(); }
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

// The last conditions a user filter had, oldest first, with the one shown.
class TQuorGridFilterHistory {
public:
    explicit TQuorGridFilterHistory(TQuorGridFilter* filter)
        : FFilter(filter) {}

    TQuorGridFilter* GetFilter() const { return FFilter; }
    int GetCount() const { return int(FConditions.size()); }
    // nullptr outside the range.
    TQuorGridFilterGroupCondition* GetCondition(int index) const;
    int GetCurrentIndex() const { return FCurrentIndex; }
    // update: the current entry is replaced (the history must not be empty) and nothing is raised. Else the
    // entries after the current one go, the condition is appended, the oldest beyond the capacity is dropped,
    // the new entry becomes current and OnChange is raised.
    void SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition> condition, bool update);
    // Shows an entry: the filter becomes active with a copy of it, and the controller refreshes. Ignored
    // outside the range.
    void SetCurrentIndex(int index);

    std::function<void(TQuorGridFilterHistory* sender)> OnChange;

private:
    TQuorGridFilter* FFilter; // not owned
    std::vector<std::unique_ptr<TQuorGridFilterGroupCondition>> FConditions;
    int FCurrentIndex = -1;
};

class TQuorGridFilter {
public:
    explicit TQuorGridFilter(TQuorGridModelController* controller);
    ~TQuorGridFilter();
    TQuorGridFilter(const TQuorGridFilter&) = delete;
    TQuorGridFilter& operator=(const TQuorGridFilter&) = delete;

    TQuorGridModelController* GetController() const { return FController; }
    TQuorGridFilterHistory& GetHistory() { return *FHistory; }
    TQuorGridFilterGroupCondition* GetCondition() const { return FCondition.get(); }
    // Takes ownership; nullptr lets every row pass. With addToHistory a copy goes into the history.
    void SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition> groupCondition,
                      bool addToHistory = false);
    // True without a condition; whether the filter is active is the caller's test.
    bool validateRow(int modelRow) { return !FCondition || FCondition->IsTrue(modelRow); }
    // validateRow for many rows, result[i] for rows[i].
    void validateRows(const std::vector<int>& rows, std::vector<char>& result);
    bool IsActive() const { return FActive; }
    // Tells the view when the state changes; it does not refresh the rows.
    void SetActive(bool active);
    // Frees the condition; the active state and the history stay.
    void Clear() { FCondition.reset(); }

    // The text of any condition of this filter; nil gives the empty-filter text.
    void GetPresentation(const TQuorGridFilterCondition* condition, QString& text);
    // The root condition's presentation, made on first use and kept.
    QString GetName();
    void SetName(const QString& name) { FName = name; }
    // 0 without a condition; else the root's count less one (the root itself).
    int GetConditionCount() const;

    // While a presentation is built: conditions written without enclosing brackets.
    bool IsWithoutBrackets(const TQuorGridFilterCondition* condition) const;
    void AddWithoutBrackets(const TQuorGridFilterCondition* condition) { FBrackets.push_back(condition); }
    void RemoveWithoutBrackets(const TQuorGridFilterCondition* condition);

private:
    TQuorGridModelController* FController; // not owned
    std::unique_ptr<TQuorGridFilterHistory> FHistory;
    std::unique_ptr<TQuorGridFilterGroupCondition> FCondition;
    QString FName;
    bool FActive = false;
    std::vector<const TQuorGridFilterCondition*> FBrackets; // not owned
};

} // namespace Quor
