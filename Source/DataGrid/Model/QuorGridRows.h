#pragma once
// Grid rows, cells, group nodes and row references that survive re-sorting. Three numberings meet here:
// model row (the model's own), record (position in the controller's filtered, sorted records) and grid row
// (position among the group and data rows shown).

#include "Platform/QuorVariant.h"

namespace Quor {

class TQuorGridModelController;
class TQuorGridModelDataBinding;
struct TModelIndex;

enum class TQuorGridRowType { DataRow, GroupRow };
enum class TQuorGridRowFrozenPlace { FrozenNone, FrozenTop, FrozenBottom };

struct TQuorGridModelGroup {
    TQuorGridModelDataBinding* DataBinding = nullptr; // the grouping column; not owned
    int Depth = 0;
    int RowIndex = -1; // grid row of the header; collapsed descendants share their ancestor's
    int Index = -1;
    int ParentIndex = -1;
    bool Last = false; // no sibling follows inside the parent
    int FirstRecord = -1;
    int LastRecord = -1;
    bool Expanded = false;
    Variant GroupValue;
};
using PQuorGridModelGroup = TQuorGridModelGroup*;

// A group value and the model column it belongs to: how expanded groups are remembered across regrouping.
struct TQuorGridRecordMapKey {
    Variant Value;
    int Column = -1;
    friend bool operator==(const TQuorGridRecordMapKey& a, const TQuorGridRecordMapKey& b) {
        return a.Column == b.Column && a.Value == b.Value;
    }
};
struct TQuorGridRecordMapKeyHash {
    std::size_t operator()(const TQuorGridRecordMapKey& key) const {
        return key.Value.Hash() ^ std::size_t(key.Column);
    }
};

class TQuorGridCell;

// Valid until the controller's next layout.
class TQuorGridRow {
public:
    TQuorGridRow(TQuorGridModelController* controller, TQuorGridRowType type, int rowIndex,
                 PQuorGridModelGroup group)
        : FController(controller)
        , FType(type)
        , FRowIndex(rowIndex)
        , FGroup(group) {}

    TQuorGridRowType GetType() const { return FType; }
    int GetRowIndex() const { return FRowIndex; }
    PQuorGridModelGroup GetModelGroup() const { return FGroup; }
    TQuorGridModelController* GetController() const { return FController; }
    int GetDepth() const { return FGroup ? FGroup->Depth : -1; }
    int GetModelRowIndex() const;
    TQuorGridRow* GetParentGroupRow() const;
    bool IsLast() const;
    bool IsExpanded() const { return FGroup && FGroup->Expanded; }
    void SetExpanded(bool value);
    int GetGroupColumn() const;
    bool IsFrozen() const;
    void SetFrozen(bool value);
    TQuorGridRowFrozenPlace GetFrozenPlace() const;
    TQuorGridCell GetCell(int index) const;
    bool GetGroupValue(Variant& value) const;
    // The record shown: a group row shows its group's first record.
    int GetRecord() const;

    int FYpos = -1; // the view's vertical position of the row

private:
    TQuorGridModelController* FController; // not owned
    TQuorGridRowType FType;
    int FRowIndex;
    PQuorGridModelGroup FGroup; // not owned; nil outside groups
};
using PQuorGridRow = TQuorGridRow*;

class TQuorGridCell {
public:
    TQuorGridCell() = default;
    TQuorGridCell(TQuorGridModelController* controller, int rowIndex, int columnIndex)
        : FController(controller)
        , FRowIndex(rowIndex)
        , FColumnIndex(columnIndex) {}
    // A nil row gives no controller and row -1.
    TQuorGridCell(const TQuorGridRow* row, int columnIndex);

    TQuorGridRow* GetRow() const;
    int GetRowIndex() const { return FRowIndex; }
    int GetColumnIndex() const { return FColumnIndex; }
    TQuorGridModelController* GetController() const { return FController; }
    TModelIndex GetModelIndex() const;

private:
    TQuorGridModelController* FController = nullptr; // not owned
    int FRowIndex = -1;
    int FColumnIndex = -1;
};

// A reference to a row that survives rebuilding: by model row (renumbered when rows are inserted or
// removed), with its record renewed at each regrouping and its grid row recomputed on demand.
class TQuorGridPersistentRow {
public:
    explicit TQuorGridPersistentRow(TQuorGridModelController* controller);
    TQuorGridPersistentRow(const TQuorGridPersistentRow& index);
    explicit TQuorGridPersistentRow(const TQuorGridRow* gridRow);
    ~TQuorGridPersistentRow();
    TQuorGridPersistentRow& operator=(const TQuorGridPersistentRow&) = delete;

    void Clear();
    bool IsValid() const { return FModelRowIndex >= 0; }
    void SetRow(const TQuorGridRow* gridRow);
    bool IsEqual(const TQuorGridRow* gridRow) const;
    void SetColumnIndex(int value) { FColumnIndex = value; }
    int GetColumnIndex() const { return FColumnIndex; }
    bool IsCellSet(int index) const { return index == FColumnIndex; }
    int GetGroupModelColumn() const { return FGroupColumn; }
    int GetModelRowIndex() const { return FModelRowIndex; }
    int GetRecord() const { return FRecord; }
    void SetRecord(int value) {
        FRecord = value;
        FRowIndex = -1;
    }
    int GetRowIndex();
    TQuorGridRow* GetRow();
    void Assign(const TQuorGridPersistentRow& source);
    TQuorGridModelController* GetController() const { return FController; }

private:
    friend class TQuorGridModelController;
    void SetModelRowIndex(int value) { FModelRowIndex = value; }
    void ForgetRowIndex() { FRowIndex = -1; }
    void Detach() { FController = nullptr; }

    TQuorGridModelController* FController; // not owned
    int FColumnIndex = -1;
    int FRecord = -1;
    int FModelRowIndex = -1;
    int FRowIndex = -1;
    int FGroupColumn = -1;
};

} // namespace Quor
