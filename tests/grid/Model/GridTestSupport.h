/*
 * Rows are vectors of Variant held in memory, and Change, Insert and Remove write that storage
 * before they raise the matching model event, so a listener that reads back already sees the new
 * values. The model is flat: every parent is null, no row has children, and the structural methods
 * of the abstract interface refuse by returning false, so rows change only through these helpers.
 * GetData counts successful reads in Reads and fails for the cells listed in Unreadable.
 * TRecordingView keeps each controller change set, counts filter switches, and lets tests steer
 * group expansion, selection callbacks and column bindings through its public members.
 */
#pragma once
// A small table model held in memory and a recording view, for driving the controller without a data set.

#include "DataGrid/Model/QuorDataGridModelController.h"

#include <functional>
#include <set>
#include <vector>

namespace Quor::Test {

class TTableModel : public TQuorModelAbstract {
public:
    // The column count is fixed here, and every added row needs at least that many values, because
    // GetData and Change index into the row without checking its length.
    explicit TTableModel(int columns)
        : FColumns(columns) {}
    void AddRow(std::vector<Variant> row) { FRows.push_back(std::move(row)); }
    // Edits that raise the model's events as a real model would.
    void Change(int row, int column, const Variant& value) {
        FRows[std::size_t(row)][std::size_t(column)] = value;
        DataChangedEvent(CreateIndex(row, column, TModelIndex::Null()));
    }
    void Insert(int row, std::vector<Variant> values) {
        // row may run from 0 to the current row count; the event follows the insert, so handlers
        // see the shifted rows.
        FRows.insert(FRows.begin() + row, std::move(values));
        InsertRowEvent(TModelIndex::Null(), row);
    }
    void Remove(int row) {
        FRows.erase(FRows.begin() + row);
        // The removed range is given inclusively at both ends, so a single row is passed as (row,
        // row).
        RemoveRowsEvent(TModelIndex::Null(), row, row);
    }

    bool HasIndex(int row, int column, const TModelIndex&) override {
        // The parent is ignored, so with 3 rows and 2 columns (2, 1) is valid and (3, 0) is not.
        return row >= 0 && row < int(FRows.size()) && column >= 0 && column < FColumns;
    }
    TModelIndex CreateIndex(int row, int column, const TModelIndex& parent) override {
        return HasIndex(row, column, parent) ? TModelIndex::Create(this, row, column) : TModelIndex::Null();
    }
    TModelIndex GetParent(const TModelIndex&) override { return TModelIndex::Null(); }
    int GetRowCount(const TModelIndex&) override { return int(FRows.size()); }
    int GetColumnCount(const TModelIndex&) override { return FColumns; }
    bool HasChildren(const TModelIndex&) override { return false; }
    bool GetData(const TModelIndex& index, Variant& value, TModelItemDataRole) override {
        // A cell in Unreadable fails before Reads is incremented, so failed reads are never
        // counted.
        if (!index.IsValid() || Unreadable.count({index.Row, index.Column}))
            return false;
        ++Reads;
        value = FRows[std::size_t(index.Row)][std::size_t(index.Column)];
        return true;
    }
    bool SetData(const TModelIndex& index, const Variant& value, TModelItemDataRole) override {
        if (!index.IsValid())
            return false;
        // Routed through Change, so an edit made by the controller raises the same
        // DataChangedEvent as an edit made by the test.
        Change(index.Row, index.Column, value);
        return true;
    }
    void GetHeaderData(int column, int, Variant& value, TModelItemDataRole role) override {
        // Cleared first, so any role other than the title, or a column past the end of Titles,
        // yields an empty Variant rather than the caller's old value.
        value = Variant();
        if (role == TModelItemDataRole::TitleRole && column >= 0 && column < int(Titles.size()))
            value = Variant(Titles[std::size_t(column)]);
    }
    bool SetHeaderData(int, int, const Variant&, TModelItemDataRole) override { return false; }
    bool InsertRow(int, const TModelIndex&) override { return false; }
    bool InsertColumns(int, int, const TModelIndex&) override { return false; }
    bool InsertColumn(int, const TModelIndex&) override { return false; }
    bool RemoveRows(int, int, const TModelIndex&) override { return false; }
    bool RemoveRow(int, const TModelIndex&) override { return false; }
    bool RemoveColumns(int, int, const TModelIndex&) override { return false; }
    bool RemoveColumn(int, const TModelIndex&) override { return false; }
    TModelItemFlags GetFlags(const TModelIndex&) override { return TModelItemFlags(); }
    bool Submit() override { return true; }
    void Revert() override {}
    // Both reset events are raised in order with no change to the rows, which lets a test force a
    // full reload of unchanged data.
    void Reset() override {
        AboutToBeResetEvent();
        ResetEvent();
    }

    long long Reads = 0;
    std::vector<QString> Titles;              // the title header of each column
    std::set<std::pair<int, int>> Unreadable; // (row, column) cells whose reads fail

private:
    int FColumns;
    std::vector<std::vector<Variant>> FRows;
};

class TRecordingView : public TQuorGridViewInterface {
public:
    std::vector<TQuorGridChangeFlags> Changes;
    std::function<bool(TQuorGridModelGroup*)> AllowExpand;
    int FirstColumn = 0;
    std::vector<TQuorGridModelDataBinding*> Bindings;

    void ControllerChanged(TQuorGridChangeFlags changes) override { Changes.push_back(changes); }
    void QueryRelation(TQuorGridRelationEventArgs&) override {}
    void GroupExpanding(TQuorGridModelGroup* group, bool& allow) override {
        // With no AllowExpand set, allow keeps whatever value the controller passed in.
        if (AllowExpand)
            allow = AllowExpand(group);
    }
    void GroupExpanded(TQuorGridModelGroup*) override {}
    void GroupCollapsing(TQuorGridModelGroup*, bool&) override {}
    void GroupCollapsed(TQuorGridModelGroup*) override {}
    void FilterActivated() override { ++FilterActivations; }
    void FilterDeactivated() override { ++FilterDeactivations; }
    void SelectionChanged(TQuorGridSelection* selection, TQuorGridSelection* oldSelection) override {
        if (OnSelectionChanged)
            OnSelectionChanged(selection, oldSelection);
    }
    int FilterActivations = 0;
    int FilterDeactivations = 0;
    std::function<void(TQuorGridSelection*, TQuorGridSelection*)> OnSelectionChanged;
    TQuorGridModelDataBinding* DataBindingByColumnIndex(int index) override {
        // The index selects from Bindings by position, not by model column, and any index outside
        // it yields null.
        return index >= 0 && index < int(Bindings.size()) ? Bindings[std::size_t(index)] : nullptr;
    }
    int GetFirstColumnIndex() override { return FirstColumn; }
    void ModelAboutToBeUpdated(bool) override {}
    void ModelUpdated() override {}
    void ColumnInserted(int) override {}
    void ColumnRemoved(TQuorGridModelDataBinding*) override {}
    int KeepGroupLevelExpanded() override { return -1; }
    bool IsDestroying() override { return false; }
};

} // namespace Quor::Test
