#pragma once
// The data set: a cursor over records with the platform's state machine (inactive, browse, edit, insert) and
// its data events, delivered to data sources in the platform's order. Records live in memory by column;
// subclasses load them (InternalInitFieldDefs, InternalLoad) and persist writes (InternalInsert,
// InternalUpdate, InternalDelete), which run before memory changes so that a refused write changes nothing.

#include "Platform/Data/ColumnStore.h"
#include "Platform/Data/DataTypes.h"
#include "Platform/Data/Field.h"
#include "Platform/Data/FieldDefs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quor {

class TDataSource;

// The record being edited or inserted: one value per field, and which fields were written.
struct TRecordBuffer {
    std::vector<Variant> Values;
    std::vector<bool> Assigned;
};

class TDataSet {
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet& dataSet)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    void Open();
    void Close();
    bool IsActive() const { return FState != TDataSetState::dsInactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    TDataSetState GetState() const { return FState; }

    TFieldDefs& GetFieldDefs() { return FFieldDefs; }
    const TFieldDefs& GetFieldDefs() const { return FFieldDefs; }
    const TFields& GetFields() const { return FFields; }
    int GetFieldCount() const { return FFields.GetCount(); }
    TField* FindField(const QString& name) const { return FFields.FindField(name); }
    TField* FieldByName(const QString& name) const { return FFields.FieldByName(name); }

    // Posted records; a record being appended counts only once it is posted.
    int GetRecordCount() const;
    // 1-based number of the current record; -1 when the data set does not number its records.
    int GetRecNo() const;
    void SetRecNo(int value);
    virtual bool IsSequenced() const { return true; }
    bool IsBof() const { return FBof; }
    bool IsEof() const { return FEof; }
    bool IsEmpty() const { return GetRecordCount() == 0; }

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves the cursor; returns the distance actually moved.
    int MoveBy(int distance);

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified record being edited, cancels an unmodified one.
    void CheckBrowseMode();
    bool IsModified() const { return FModified; }
    virtual bool CanModify() const { return true; }

    // Nested; notifications are held back and one change (and one state change) is sent at the end.
    void DisableControls() { ++FDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel,
        AfterCancel, BeforeDelete, AfterDelete, AfterOpen, BeforeClose, AfterScroll;

    // Field access (TField calls these).
    Variant GetFieldValue(const TField& field) const;
    void SetFieldValue(TField& field, const Variant& value);
    void FieldListChanged() { DataEvent(TDataEvent::deFieldListChange); }

    // Data sources register themselves.
    void AddDataSource(TDataSource* dataSource);
    void RemoveDataSource(TDataSource* dataSource);
    // 0-based current row, -1 when there is none. Data links move it without events to read their buffers.
    int GetCurrentRow() const { return FCurrent; }
    void MoveCursorQuietly(int row);
    // The posted value of field `fieldIndex` in 0-based row `row`, wherever the cursor stands; bulk readers
    // use it instead of moving the cursor per record.
    Variant GetPostedValue(int row, int fieldIndex) const;
    // Whether the field's values are kept as texts; then GetPostedText views them in place (null rows give
    // false), valid until the data set changes.
    bool IsTextColumn(int fieldIndex) const;
    bool GetPostedText(int row, int fieldIndex, QStringView& text) const;
    // Whether some rows of the field hold a value of another kind than the field's (kept as stored).
    bool HasOddValues(int fieldIndex) const;
    // The posted numbers of a field kept as numbers (integer, currency and float fields) for many rows,
    // wherever the cursor stands, for readers that total or rank a column: integers[i] (integer fields as
    // they are, currency scaled by 10^4) or floats[i] for rows[i], and nulls[i] set where the field is null.
    // False for other fields, for a row out of range, and when the field holds values of another kind (read
    // GetPostedValue then).
    bool GetPostedNumbers(int fieldIndex, const std::vector<int>& rows, std::vector<qint64>& integers,
                          std::vector<double>& floats, std::vector<char>& nulls) const;
    // Bytes held by the records.
    std::size_t MemoryBytes() const;

    // A value naming the record at 0-based `row` for as long as it exists: inserts and deletes elsewhere do
    // not change it, and stores with keys keep it across closing and reopening. Here a number given to each
    // record in memory; tables give their key.
    virtual Variant GetRecordKey(int row) const;
    // Whether fields keep a value they cannot convert (or convert only with a loss) as it was given, as a
    // store without strict column types does, instead of refusing it.
    virtual bool KeepsValuesOfAnyKind() const { return false; }

protected:
    // Fills the field definitions before fields are created; a failure leaves the data set closed.
    virtual void InternalInitFieldDefs() {}
    // Loads the records into the (empty) columns.
    virtual void InternalLoad() {}
    virtual void InternalClose() {}
    // Persistence of one write; raise EDatabaseError to refuse it. Insert may fill generated values in; `row`
    // is where the record will stand.
    virtual void InternalInsert(int /*row*/, TRecordBuffer& /*buffer*/) {}
    virtual void InternalUpdate(int /*row*/, TRecordBuffer& /*buffer*/) {}
    virtual void InternalDelete(int /*row*/) {}
    // The record being edited or inserted is abandoned.
    virtual void InternalCancel() {}

    TQuorColumn& GetColumn(int index) const;
    int GetColumnCount() const { return int(FColumns.size()); }
    void DataEvent(TDataEvent event, std::intptr_t info = 0);
    void CheckActive() const;

private:
    void SetState(TDataSetState state);
    void CreateFieldsAndColumns();
    void DestroyFieldsAndColumns();
    void BeginInsertAppend(bool append);
    void LoadBuffer(int row);
    void CheckRequiredFields() const;
    void StoreBuffer(int row, bool inserting);
    void NotifyDataSources(TDataEvent event, std::intptr_t info);
    // Posted records were added, changed or removed.
    void RecordsChanged();
    void RecordKeysInserted(int row);
    void RecordKeysErased(int row);
    void HoldBackEvent(TDataEvent event);
    static void Raise(const TDataSetNotifyEvent& handler, TDataSet& dataSet);

    TFieldDefs FFieldDefs;
    TFields FFields;
    std::vector<std::unique_ptr<TQuorColumn>> FColumns;
    std::vector<TDataSource*> FDataSources; // not owned
    TDataSetState FState = TDataSetState::dsInactive;
    int FCurrent = -1;
    int FInsertRow = -1; // where the record being inserted goes
    int FRowBeforeInsert = -1;
    bool FBof = true;
    bool FEof = true;
    bool FModified = false;
    TRecordBuffer FBuffer;
    int FDisableCount = 0;
    bool FHeldStateChange = false;
    bool FHeldDataChange = false;
    bool FHeldLayoutChange = false;
    bool FHeldRecordsChange = false;
    // Numbers naming the records in memory, made on first demand.
    mutable std::vector<qint64> FRecordIds;
    mutable qint64 FNextRecordId = 0;
};

} // namespace Quor
