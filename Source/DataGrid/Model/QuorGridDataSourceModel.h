#pragma once
// The table model over a data set: rows are the data set's records in its own order, columns its fields.
// Values written while the data set is browsing are kept as pending changes until Submit writes them (or
// Revert drops them), so that several cells of several records can be committed together.
// A row added with InsertRow (the new-row line) is a record of the model alone, after the data set's
// records, until Submit appends and posts it with the values written to it: a table whose columns must have
// a value can be filled in before anything reaches the data set, and a refused record loses nothing.

#include "DataGrid/Model/QuorGridDataLink.h"
#include "DataGrid/Model/QuorGridModelValueKey.h"
#include "DataGrid/Model/QuorModelAbstract.h"

#include <memory>
#include <unordered_map>

namespace Quor {

class TDataSource;
class TDataSet;
class TField;

class TQuorGridDataSourceModel : public TQuorModelAbstract {
public:
    TQuorGridDataSourceModel();
    ~TQuorGridDataSourceModel() override;

    void SetDataSource(TDataSource* dataSource) { FDataLink->SetDataSource(dataSource); }
    TDataSource* GetDataSource() const { return FDataLink->GetDataSource(); }
    TQuorGridDataLink& GetDataLink() const { return *FDataLink; }
    void DisableControls();
    void EnableControls();

    bool HasIndex(int row, int column, const TModelIndex& parent) override;
    TModelIndex CreateIndex(int row, int column, const TModelIndex& parent) override;
    TModelIndex GetParent(const TModelIndex& child) override;
    int GetRowCount(const TModelIndex& parent) override;
    int GetColumnCount(const TModelIndex& parent) override;
    bool HasChildren(const TModelIndex& parent) override;
    bool GetData(const TModelIndex& index, Variant& value, TModelItemDataRole role) override;
    // Reads the data set's column directly: the same values GetData gives, without moving the cursor.
    void GetColumnData(int column, const std::vector<int>& rows, const TModelIndex& parent,
                       TModelItemDataRole role, std::vector<Variant>& values,
                       std::vector<char>* produced = nullptr) override;
    bool GetColumnTexts(int column, const std::vector<int>& rows, const TModelIndex& parent,
                        TModelItemDataRole role, std::vector<QStringView>& texts,
                        std::vector<bool>& present) override;
    // Integer, currency and double columns, read directly from the data set while the column has no pending
    // change.
    bool GetColumnNumbers(int column, const std::vector<int>& rows, const TModelIndex& parent,
                          TModelItemDataRole role, TModelColumnNumbers& numbers) override;
    bool SetData(const TModelIndex& index, const Variant& value, TModelItemDataRole role) override;
    void GetHeaderData(int column, int orientation, Variant& value, TModelItemDataRole role) override;
    bool SetHeaderData(int column, int orientation, const Variant& value, TModelItemDataRole role) override;
    bool InsertRow(int row, const TModelIndex& parent) override;
    bool InsertColumns(int column, int count, const TModelIndex& parent) override;
    bool InsertColumn(int column, const TModelIndex& parent) override;
    bool RemoveRows(int row, int count, const TModelIndex& parent) override;
    bool RemoveRow(int row, const TModelIndex& parent) override;
    bool RemoveColumns(int column, int count, const TModelIndex& parent) override;
    bool RemoveColumn(int column, const TModelIndex& parent) override;
    TModelItemFlags GetFlags(const TModelIndex& index) override;
    bool Submit() override;
    void Revert() override;
    bool RevertRow(int row, const TModelIndex& parent) override;
    void Reset() override;

    int GetPendingChangeCount() const { return int(FChanges.size()); }
    // A row added by InsertRow that Submit has not written yet.
    bool HasNewRecord() const { return FNewRecord; }
    // The data set went away or came back: a record that was never written goes with what it was added to.
    void ForgetNewRecord();
    void DiscardHeldNotifications() override { FDataLink->ClearEvents(); }

private:
    bool IsActive() const;
    TDataSet* DataSet() const;
    TField* FieldAt(int column) const;
    bool IsColumnInRange(int column) const;
    // A pending change is kept under its record's key, so that it follows the record wherever inserts,
    // deletes, resets and reopening move it, and never lands in another.
    struct TChangeKey {
        int Column = -1;
        Variant Record;
        TModelItemDataRole Role = TModelItemDataRole::DisplayRole;
        friend bool operator==(const TChangeKey& a, const TChangeKey& b) = default;
    };
    struct TChangeKeyHash {
        std::size_t operator()(const TChangeKey& key) const {
            return qHashMulti(0, key.Column, key.Record, quint8(key.Role));
        }
    };
    using TChanges = std::unordered_map<TChangeKey, Variant, TChangeKeyHash>;

    Variant RecordKey(int row) const;
    const Variant* FindChange(int column, const Variant& record, TModelItemDataRole role) const;
    // The change GetData reads for a cell: under the role, else under EditRole.
    const Variant* FindCellChange(int column, int row, TModelItemDataRole role) const;
    // The pending changes of one column by row, as GetData reads them.
    std::unordered_map<int, const Variant*> ColumnChangesByRow(int column, TModelItemDataRole role) const;
    // The row of each record that has pending changes; records that are gone are missing.
    std::unordered_map<Variant, int> RowsOfChangedRecords() const;
    void DropChangesOf(const Variant& record);
    bool HasChangesIn(int column) const;
    // The record the data set has open for editing, -1 when it cannot be told.
    int EditingRecNo() const;
    void WriteField(int column, const Variant& value);
    bool StorePendingChange(const TModelIndex& index, const Variant& value, TModelItemDataRole role);
    bool PostEditing();
    bool SubmitChanges();
    // The new record's row: right after the data set's records.
    int NewRecordRow() const { return FDataLink->GetAllRecordCount(); }
    bool IsNewRecordRow(int row) const { return FNewRecord && row == NewRecordRow(); }
    // What the new record holds for a cell, as GetData reads it: under the role, else under EditRole.
    const Variant* FindNewRecordValue(int column, TModelItemDataRole role) const;
    // The value the new record is written with: the EditRole value, else one of another role.
    const Variant* NewRecordValueToWrite(int column) const;
    // Values that bulk readers cannot view in the data set: pending changes, or the new record among the
    // rows.
    bool HasValuesOutsideDataSet(int column, const std::vector<int>& rows) const;
    bool SubmitNewRecord();
    void DropNewRecord();
    // Tells the receiver that the columns of a row hold other values now.
    void SendRowChanged(int row, const std::vector<int>& columns);
    void HeaderValue(const TField& field, TModelItemDataRole role, Variant& value) const;

    std::unique_ptr<TQuorGridDataLink> FDataLink;
    TChanges FChanges;
    bool FNewRecord = false;
    TChanges FNewRecordValues; // keyed with an empty record: the record exists nowhere else yet
};

} // namespace Quor
