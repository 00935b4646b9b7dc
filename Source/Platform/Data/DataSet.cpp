/*
 * Runs the in-memory data set. Open builds one field and one TQuorColumn per field definition, and
 * the cursor FCurrent indexes rows of those columns. An edit or insert works on FBuffer until Post
 * writes it into the columns or Cancel drops it; each write goes to the Internal* hooks before
 * memory changes. Every state change passes through SetState, which sends deUpdateState. DataEvent
 * either forwards events to every registered source or, while DisableControls is nested, folds
 * them into held flags that EnableControls turns into at most one state event and one change
 * event. Record keys are numbers made on first request and kept aligned with rows on insert and
 * delete.
 */
#include "Platform/Data/DataSet.h"

#include "Platform/Data/DataSource.h"
#include "Platform/QuorAssert.h"

#include <algorithm>

QUOR_UNIT("Source/Platform/Data/DataSet");

namespace Quor {

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    // Detach first: the sources tell their links that the data set is gone.
    const std::vector<TDataSource*> sources = FDataSources;
    // Iterating a copy keeps the loop valid if DataSetDestroyed changes FDataSources.
    for (TDataSource* source : sources)
        source->DataSetDestroyed(this);
}

void TDataSet::Raise(const TDataSetNotifyEvent& handler, TDataSet& dataSet) {
    if (handler)
        handler(dataSet);
}

// --- Opening and closing -----------------------------------------------------------------------------------

void TDataSet::Open() {
    if (IsActive())
        return;
    // A failure while defining, creating or loading tears the fields and columns down and
    // rethrows. The state was never set, so the data set stays inactive.
    try {
        InternalInitFieldDefs();
        CreateFieldsAndColumns();
        InternalLoad();
    } catch (...) {
        DestroyFieldsAndColumns();
        throw;
    }
    // After opening, the cursor is on the first record with Bof set; an empty data set gets cursor
    // -1 and Eof as well. SetState comes before the handlers, so AfterOpen sees an active data
    // set.
    FCurrent = GetRecordCount() > 0 ? 0 : -1;
    FBof = true;
    FEof = GetRecordCount() == 0;
    FModified = false;
    SetState(TDataSetState::dsBrowse);
    Raise(AfterOpen, *this);
    Raise(AfterScroll, *this);
}

void TDataSet::Close() {
    if (!IsActive())
        return;
    // BeforeClose runs while the data set is still active. Links hear the switch to inactive
    // before InternalClose runs and before the columns are destroyed.
    Raise(BeforeClose, *this);
    FBuffer = {};
    FModified = false;
    SetState(TDataSetState::dsInactive);
    InternalClose();
    DestroyFieldsAndColumns();
    FCurrent = -1;
    FBof = FEof = true;
}

void TDataSet::CreateFieldsAndColumns() {
    // Clears any earlier set, so a reopened data set starts with no fields, columns or record
    // keys. Field i and column i share the index of definition i, which GetFieldValue and
    // SetFieldValue rely on.
    DestroyFieldsAndColumns();
    for (int i = 0; i < FFieldDefs.GetCount(); ++i) {
        const TFieldDef& def = FFieldDefs.GetItem(i);
        FFields.Add(std::make_unique<TField>(this, def, i));
        FColumns.push_back(std::make_unique<TQuorColumn>(def.GetDataType()));
    }
}

void TDataSet::DestroyFieldsAndColumns() {
    FFields.Clear();
    FColumns.clear();
    FRecordIds.clear();
}

void TDataSet::CheckActive() const {
    if (!IsActive())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

TQuorColumn& TDataSet::GetColumn(int index) const {
    QUOR_ASSERT(index >= 0 && index < GetColumnCount());
    return *FColumns[std::size_t(index)];
}

std::size_t TDataSet::MemoryBytes() const {
    std::size_t total = 0;
    for (const auto& column : FColumns)
        total += column->MemoryBytes();
    return total;
}

// --- Navigation --------------------------------------------------------------------------------------------

int TDataSet::GetRecordCount() const {
    // Every column receives the same inserts and erases, so the first one's length is the record
    // count. No columns (closed, or no fields) gives 0.
    return FColumns.empty() ? 0 : int(FColumns.front()->Count());
}

int TDataSet::GetRecNo() const {
    if (!IsSequenced())
        return -1;
    // While inserting, the number is that of the place the new record will take, not that of the
    // cursor.
    if (FState == TDataSetState::dsInsert)
        return FInsertRow + 1;
    return FCurrent + 1;
}

void TDataSet::SetRecNo(int value) {
    CheckActive();
    // MoveBy clamps, so a number past either end lands on the first or last record. Example: on
    // record 3 (FCurrent 2), SetRecNo(7) moves by 4.
    MoveBy(value - (FCurrent + 1));
}

void TDataSet::MoveCursorQuietly(int row) {
    QUOR_ASSERT(row >= -1 && row < GetRecordCount());
    QUOR_ASSERT(!IsEditState(FState));
    // Neither Bof nor Eof changes and no event is sent; data links use this to walk their window.
    FCurrent = row;
}

void TDataSet::First() {
    CheckBrowseMode();
    FCurrent = GetRecordCount() > 0 ? 0 : -1;
    FBof = true;
    FEof = GetRecordCount() == 0;
    DataEvent(TDataEvent::deDataSetChange);
    Raise(AfterScroll, *this);
}

void TDataSet::Last() {
    CheckBrowseMode();
    // On an empty data set this gives -1, with both Bof and Eof set.
    FCurrent = GetRecordCount() - 1;
    FEof = true;
    FBof = GetRecordCount() == 0;
    DataEvent(TDataEvent::deDataSetChange);
    Raise(AfterScroll, *this);
}

int TDataSet::MoveBy(int distance) {
    // A pending edit is posted or cancelled before the cursor moves.
    CheckBrowseMode();
    if (distance == 0 || GetRecordCount() == 0)
        return 0;
    // Example: with 10 records and the cursor at 7, MoveBy(5) clamps to 9, so it moves 2 and sets
    // Eof because 2 < 5. MoveBy(-3) from row 1 moves -1 and sets Bof. Only a real move sends
    // deDataSetScroll and AfterScroll.
    const int target = std::clamp(FCurrent + distance, 0, GetRecordCount() - 1);
    const int moved = target - FCurrent;
    if (distance > 0) {
        FBof = false;
        FEof = moved < distance;
    } else {
        FEof = false;
        FBof = moved > distance;
    }
    FCurrent = target;
    if (moved != 0) {
        DataEvent(TDataEvent::deDataSetScroll, moved);
        Raise(AfterScroll, *this);
    }
    return moved;
}

// --- Editing -----------------------------------------------------------------------------------------------

void TDataSet::LoadBuffer(int row) {
    const int count = GetColumnCount();
    // Every field starts null and unassigned. Row -1 (an insert) leaves them that way; any other
    // row copies in its posted values.
    FBuffer.Values.assign(std::size_t(count), Variant::Null());
    FBuffer.Assigned.assign(std::size_t(count), false);
    if (row >= 0)
        for (int i = 0; i < count; ++i)
            FBuffer.Values[std::size_t(i)] = FColumns[std::size_t(i)]->Get(row);
}

void TDataSet::BeginInsertAppend(bool append) {
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    Raise(BeforeInsert, *this);
    FRowBeforeInsert = FCurrent;
    // Insert places the new record at the cursor, ahead of the current record. Append, or Insert
    // with no current record, places it after the last. FRowBeforeInsert lets Cancel put the
    // cursor back.
    FInsertRow = append || FCurrent < 0 ? GetRecordCount() : FCurrent;
    LoadBuffer(-1);
    FModified = false;
    if (append) {
        FEof = true;
        FBof = false;
    } else {
        FEof = FBof = GetRecordCount() == 0;
    }
    SetState(TDataSetState::dsInsert);
    DataEvent(TDataEvent::deDataSetChange);
    Raise(AfterInsert, *this);
}

void TDataSet::Append() {
    BeginInsertAppend(true);
}

void TDataSet::Insert() {
    BeginInsertAppend(false);
}

void TDataSet::Edit() {
    if (IsEditState(FState))
        return;
    CheckActive();
    // Editing an empty data set starts an insert instead.
    if (GetRecordCount() == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    Raise(BeforeEdit, *this);
    LoadBuffer(FCurrent);
    FModified = false;
    SetState(TDataSetState::dsEdit);
    DataEvent(TDataEvent::deRecordChange);
    Raise(AfterEdit, *this);
}

void TDataSet::CheckRequiredFields() const {
    for (int i = 0; i < FFields.GetCount(); ++i) {
        const TField* field = FFields.GetField(i);
        const bool generated = field->GetAutoGenerateValue() != TAutoRefreshFlag::arNone;
        // Fields with generated values are exempt, since InternalInsert may fill them.
        if (field->IsRequired() && !generated && FBuffer.Values[std::size_t(i)].IsClear())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(field->GetFieldName()));
    }
}

void TDataSet::StoreBuffer(int row, bool inserting) {
    for (int i = 0; i < GetColumnCount(); ++i) {
        TQuorColumn& column = *FColumns[std::size_t(i)];
        // An insert shifts each column's later rows down, while an update overwrites in place;
        // record keys change only on insert.
        if (inserting)
            column.Insert(row, FBuffer.Values[std::size_t(i)]);
        else
            column.Set(row, FBuffer.Values[std::size_t(i)]);
    }
    if (inserting)
        RecordKeysInserted(row);
}

void TDataSet::Post() {
    if (!IsEditState(FState))
        return;
    // Links first write their pending edits into the buffer and run their browse-mode checks; only
    // then are required fields checked.
    DataEvent(TDataEvent::deUpdateRecord);
    DataEvent(TDataEvent::deCheckBrowseMode);
    Raise(BeforePost, *this);
    CheckRequiredFields();
    // The store's write comes first: when it is refused, memory and state stay as they were.
    const bool inserting = FState == TDataSetState::dsInsert;
    if (inserting) {
        // InternalInsert may fill generated values into the buffer before it is stored, and the
        // cursor then moves to the new record.
        InternalInsert(FInsertRow, FBuffer);
        StoreBuffer(FInsertRow, true);
        FCurrent = FInsertRow;
    } else {
        InternalUpdate(FCurrent, FBuffer);
        StoreBuffer(FCurrent, false);
    }
    FBuffer = {};
    FModified = false;
    FBof = FEof = false;
    SetState(TDataSetState::dsBrowse);
    // Posted records changed, so the change event carries the records flag when controls are
    // disabled.
    RecordsChanged();
    Raise(AfterPost, *this);
}

void TDataSet::Cancel() {
    if (!IsEditState(FState))
        return;
    DataEvent(TDataEvent::deCheckBrowseMode);
    Raise(BeforeCancel, *this);
    InternalCancel();
    if (FState == TDataSetState::dsInsert)
        FCurrent = std::min(std::max(FRowBeforeInsert, FInsertRow), GetRecordCount() - 1);
    FBuffer = {};
    FModified = false;
    FBof = FEof = GetRecordCount() == 0;
    SetState(TDataSetState::dsBrowse);
    DataEvent(TDataEvent::deDataSetChange);
    Raise(AfterCancel, *this);
}

void TDataSet::Delete() {
    CheckActive();
    // Deleting a record that is being inserted, or a key being set, only cancels it.
    if (FState == TDataSetState::dsInsert || FState == TDataSetState::dsSetKey) {
        Cancel();
        return;
    }
    if (GetRecordCount() == 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    DataEvent(TDataEvent::deCheckBrowseMode);
    Raise(BeforeDelete, *this);
    // The store deletes first; if it throws, the columns, keys and cursor are left unchanged.
    InternalDelete(FCurrent);
    for (auto& column : FColumns)
        column->Erase(FCurrent);
    RecordKeysErased(FCurrent);
    // The cursor stays in place, which is now the following record, or the new last one.
    FCurrent = std::min(FCurrent, GetRecordCount() - 1);
    FBuffer = {};
    FModified = false;
    FBof = FEof = GetRecordCount() == 0;
    SetState(TDataSetState::dsBrowse);
    RecordsChanged();
    Raise(AfterDelete, *this);
    Raise(AfterScroll, *this);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(TDataEvent::deCheckBrowseMode);
    // deUpdateRecord lets links write their pending edits, so FModified reflects them. A modified
    // record is posted and an untouched one is cancelled.
    if (IsEditState(FState)) {
        DataEvent(TDataEvent::deUpdateRecord);
        if (FModified)
            Post();
        else
            Cancel();
    }
}

// --- Fields ------------------------------------------------------------------------------------------------

Variant TDataSet::GetFieldValue(const TField& field) const {
    const std::size_t index = std::size_t(field.GetIndex());
    // In edit or insert state fields read the buffer, so unposted changes show. Otherwise they
    // read the posted value at the cursor, or null when there is no current record.
    if (IsEditState(FState))
        return FBuffer.Values[index];
    if (!IsActive() || FCurrent < 0)
        return Variant::Null();
    return FColumns[index]->Get(FCurrent);
}

Variant TDataSet::GetPostedValue(int row, int fieldIndex) const {
    QUOR_ASSERT(fieldIndex >= 0 && fieldIndex < GetColumnCount());
    QUOR_ASSERT(row >= 0 && row < GetRecordCount());
    return FColumns[std::size_t(fieldIndex)]->Get(row);
}

bool TDataSet::IsTextColumn(int fieldIndex) const {
    // A Text column that holds odd values is not reported as text, so callers never view an odd
    // row's slot through GetText.
    return fieldIndex >= 0 && fieldIndex < GetColumnCount() &&
           FColumns[std::size_t(fieldIndex)]->GetKind() == TStorageKind::Text &&
           !FColumns[std::size_t(fieldIndex)]->HasOddValues();
}

bool TDataSet::GetPostedText(int row, int fieldIndex, QStringView& text) const {
    QUOR_ASSERT(IsTextColumn(fieldIndex));
    QUOR_ASSERT(row >= 0 && row < GetRecordCount());
    const TQuorColumn& column = *FColumns[std::size_t(fieldIndex)];
    if (column.IsNull(row))
        return false;
    text = column.GetText(row);
    return true;
}

void TDataSet::SetFieldValue(TField& field, const Variant& value) {
    if (!IsEditState(FState))
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (field.IsReadOnly())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field.GetFieldName()));
    const std::size_t index = std::size_t(field.GetIndex());
    // The buffer keeps what the field's ConvertValue returns. The field is marked assigned and the
    // record modified, and deFieldChange carries the field's address to the links.
    FBuffer.Values[index] = field.ConvertValue(value);
    FBuffer.Assigned[index] = true;
    FModified = true;
    DataEvent(TDataEvent::deFieldChange, reinterpret_cast<std::intptr_t>(&field));
}

// --- Notifications -----------------------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState state) {
    if (FState == state)
        return;
    FState = state;
    DataEvent(TDataEvent::deUpdateState);
}

void TDataSet::AddDataSource(TDataSource* dataSource) {
    // Adding a source twice keeps one entry, so it is notified once per event.
    if (std::find(FDataSources.begin(), FDataSources.end(), dataSource) == FDataSources.end())
        FDataSources.push_back(dataSource);
}

void TDataSet::RemoveDataSource(TDataSource* dataSource) {
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), dataSource), FDataSources.end());
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info) {
    // While controls are disabled, `info` is dropped and only the kind of event is remembered.
    if (FDisableCount > 0)
        HoldBackEvent(event);
    else
        NotifyDataSources(event, info);
}

void TDataSet::NotifyDataSources(TDataEvent event, std::intptr_t info) {
    // A handler may detach a source while we iterate.
    const std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
            source->DataEvent(event, info);
}

void TDataSet::HoldBackEvent(TDataEvent event) {
    switch (event) {
    case TDataEvent::deUpdateState:
        FHeldStateChange = true;
        break;
    case TDataEvent::deLayoutChange:
    case TDataEvent::deFieldListChange:
        FHeldLayoutChange = true;
        break;
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
        FHeldDataChange = true;
        break;
    default:
        break; // browse-mode checks and the like concern the moment, not the end of the bracket
    }
}

void TDataSet::EnableControls() {
    QUOR_ASSERT(FDisableCount > 0);
    // Only the outermost call sends anything. The flags are reset before notifying, so a handler
    // that disables and enables again starts clean.
    if (--FDisableCount > 0)
        return;
    const bool stateChange = std::exchange(FHeldStateChange, false);
    const bool layoutChange = std::exchange(FHeldLayoutChange, false);
    const bool dataChange = std::exchange(FHeldDataChange, false);
    const bool recordsChange = std::exchange(FHeldRecordsChange, false);
    // The state goes out first, so links become active before they hear of data. A layout change
    // covers any data change; otherwise a single deDataSetChange carries
    // RecordsChangedWhileControlsDisabled if records were posted or deleted in between.
    if (stateChange)
        NotifyDataSources(TDataEvent::deUpdateState, 0);
    if (layoutChange)
        NotifyDataSources(TDataEvent::deLayoutChange, 0);
    else if (dataChange)
        NotifyDataSources(TDataEvent::deDataSetChange,
                          recordsChange ? RecordsChangedWhileControlsDisabled : 0);
}

void TDataSet::RecordsChanged() {
    if (FDisableCount > 0)
        FHeldRecordsChange = true;
    DataEvent(TDataEvent::deDataSetChange);
}

// --- Record keys -------------------------------------------------------------------------------------------

Variant TDataSet::GetRecordKey(int row) const {
    QUOR_ASSERT(row >= 0 && row < GetRecordCount());
    // Ids are made for all rows on the first request, counting on from FNextRecordId; until then
    // inserts and erases skip this step. Example: 3 rows get 0, 1, 2, and a later insert at row 1
    // leaves 0, 3, 1, 2. Reopening clears the ids but the counter carries on, so numbers are not
    // reused.
    if (FRecordIds.empty() && GetRecordCount() > 0) {
        FRecordIds.resize(std::size_t(GetRecordCount()));
        for (qint64& id : FRecordIds)
            id = FNextRecordId++;
    }
    return Variant(FRecordIds[std::size_t(row)]);
}

void TDataSet::RecordKeysInserted(int row) {
    if (!FRecordIds.empty())
        FRecordIds.insert(FRecordIds.begin() + row, FNextRecordId++);
}

void TDataSet::RecordKeysErased(int row) {
    if (!FRecordIds.empty())
        FRecordIds.erase(FRecordIds.begin() + row);
}

bool TDataSet::HasOddValues(int fieldIndex) const {
    return fieldIndex >= 0 && fieldIndex < GetColumnCount() &&
           FColumns[std::size_t(fieldIndex)]->HasOddValues();
}

bool TDataSet::GetPostedNumbers(int fieldIndex, const std::vector<int>& rows, std::vector<qint64>& integers,
                                std::vector<double>& floats, std::vector<char>& nulls) const {
    if (fieldIndex < 0 || fieldIndex >= GetColumnCount())
        return false;
    const TQuorColumn& column = *FColumns[std::size_t(fieldIndex)];
    const TStorageKind kind = column.GetKind();
    const bool floating = kind == TStorageKind::Float;
    // Only Integer, Currency and Float columns without odd values qualify. DateTime and Boolean
    // columns, though they also keep numbers, return false.
    if ((!floating && kind != TStorageKind::Integer && kind != TStorageKind::Currency) ||
        column.HasOddValues())
        return false;
    const int count = GetRecordCount();
    // The outputs are resized to rows.size(), and whichever of integers and floats goes unused is
    // left as it was. A row out of range returns false with the outputs only partly filled.
    nulls.resize(rows.size());
    if (floating)
        floats.resize(rows.size());
    else
        integers.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (row < 0 || row >= count)
            return false;
        nulls[i] = column.IsNull(row);
        // A null row leaves its number slot as it was.
        if (nulls[i])
            continue;
        if (floating)
            floats[i] = column.GetFloat(row);
        else
            integers[i] = column.GetInteger(row);
    }
    return true;
}

} // namespace Quor
