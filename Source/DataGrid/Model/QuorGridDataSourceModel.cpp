/*
 * Presents a data set's records as rows and its fields as columns, reading cells through the data
 * link's cursor or in bulk from posted values. A value written to a record that is not open for
 * editing waits in FChanges, keyed by column, record key and role, and Submit later writes it into
 * that record. An optional new-record row after the records keeps its values in FNewRecordValues
 * until Submit appends and posts it, always after the pending changes. Every change the model
 * makes itself is queued on the link as an event and sent at once, and two scoped guards mark the
 * model's own field writes and appends so the link does not report them again.
 */
#include "DataGrid/Model/QuorGridDataSourceModel.h"

#include "Platform/Data/DataSet.h"
#include "Platform/Data/DataSource.h"
#include "Platform/QuorAssert.h"

#include <algorithm>
#include <numeric>
#include <vector>

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

namespace {
// Flag ordinals every cell of an active data set carries besides ItemIsEditable.
constexpr int BaseFlagOrdinals[] = {0, 2, 4, 8, 16};

// Blank means cleared, an empty string or an empty byte array; a number, including zero, is never
// blank. A blank value clears the field in WriteField and is left out by SubmitNewRecord.
bool IsBlank(const Variant& value) {
    if (value.IsClear())
        return true;
    if (value.IsString())
        return value.ToString().isEmpty();
    if (value.IsArray())
        return value.ToBytes().isEmpty();
    return false;
}

// Keeps the link from echoing the model's own field writes, also when the write raises.
class TChangesDisabled {
public:
    explicit TChangesDisabled(TQuorGridDataLink& link)
        : FLink(link) {
        FLink.SetDisableChanges(true);
    }
    // Runs on every exit from the scope, so the flag goes off again even when the field write
    // throws.
    ~TChangesDisabled() { FLink.SetDisableChanges(false); }
    TChangesDisabled(const TChangesDisabled&) = delete;
    TChangesDisabled& operator=(const TChangesDisabled&) = delete;

private:
    TQuorGridDataLink& FLink;
};

// Marks the model's own append of its new record, also when posting it raises.
class TModelAppending {
public:
    explicit TModelAppending(TQuorGridDataLink& link)
        : FLink(link) {
        FLink.SetModelAppending(true);
    }
    // Runs on every exit from the scope, so the flag goes off again even when Append or Post
    // throws.
    ~TModelAppending() { FLink.SetModelAppending(false); }
    TModelAppending(const TModelAppending&) = delete;
    TModelAppending& operator=(const TModelAppending&) = delete;

private:
    TQuorGridDataLink& FLink;
};
} // namespace

// The model owns its link, and the link sends its model events back to this model.
TQuorGridDataSourceModel::TQuorGridDataSourceModel()
    : FDataLink(std::make_unique<TQuorGridDataLink>(this)) {}

TQuorGridDataSourceModel::~TQuorGridDataSourceModel() {
    // Leaving the data source raises the model's reset events; nobody may listen any more.
    OnAboutToBeReset = nullptr;
    OnReset = nullptr;
    // The link is destroyed here, in the destructor body, while every other member is still alive
    // for the events it raises on leaving.
    FDataLink.reset();
}

TDataSet* TQuorGridDataSourceModel::DataSet() const {
    return FDataLink->GetDataSet();
}

bool TQuorGridDataSourceModel::IsActive() const {
    const TDataSet* dataSet = DataSet();
    // All three must hold; the link can be inactive while the data set is active.
    return dataSet && dataSet->IsActive() && FDataLink->IsActive();
}

bool TQuorGridDataSourceModel::IsColumnInRange(int column) const {
    // Needs a data set; each caller checks IsActive or the data set first.
    return column >= 0 && column < DataSet()->GetFieldCount();
}

TField* TQuorGridDataSourceModel::FieldAt(int column) const {
    return DataSet()->GetFields().GetField(column);
}

void TQuorGridDataSourceModel::DisableControls() {
    if (IsActive())
        DataSet()->DisableControls();
}

void TQuorGridDataSourceModel::EnableControls() {
    // Enables only when controls are disabled, so an unmatched call does nothing.
    if (IsActive() && DataSet()->ControlsDisabled())
        DataSet()->EnableControls();
}

// --- Shape -------------------------------------------------------------------------------------------------

bool TQuorGridDataSourceModel::HasIndex(int row, int column, const TModelIndex& parent) {
    // Counts the new-record row as well, since GetRowCount includes it.
    return row >= 0 && row < GetRowCount(parent) && column >= 0 && column < GetColumnCount(parent);
}

TModelIndex TQuorGridDataSourceModel::CreateIndex(int row, int column, const TModelIndex& /*parent*/) {
    return TModelIndex::Create(this, row, column, nullptr);
}

TModelIndex TQuorGridDataSourceModel::GetParent(const TModelIndex& /*child*/) {
    return TModelIndex::Null();
}

int TQuorGridDataSourceModel::GetRowCount(const TModelIndex& /*parent*/) {
    // For example, 10 records and a pending new record give 11 rows; an inactive model has none.
    return IsActive() ? FDataLink->GetAllRecordCount() + (FNewRecord ? 1 : 0) : 0;
}

int TQuorGridDataSourceModel::GetColumnCount(const TModelIndex& /*parent*/) {
    return IsActive() ? DataSet()->GetFieldCount() : 0;
}

bool TQuorGridDataSourceModel::HasChildren(const TModelIndex& /*parent*/) {
    return false;
}

// An inactive model gives no flags. The row is not looked at: all cells of a column share its
// flags, and a column outside the field definitions never becomes editable.
TModelItemFlags TQuorGridDataSourceModel::GetFlags(const TModelIndex& index) {
    TModelItemFlags flags;
    if (!IsActive())
        return flags;
    for (int ordinal : BaseFlagOrdinals)
        flags.Include(ordinal);
    const TFieldDefs& defs = DataSet()->GetFieldDefs();
    if (index.Column >= 0 && index.Column < defs.GetCount() && !defs.GetItem(index.Column).IsReadOnly())
        flags.Include(TModelItemFlag::ItemIsEditable);
    return flags;
}

// --- Reading -----------------------------------------------------------------------------------------------

Variant TQuorGridDataSourceModel::RecordKey(int row) const {
    // The row is used as a record position; out of range gives an empty Variant, which callers
    // read as "no such record".
    const TDataSet* dataSet = DataSet();
    return row >= 0 && row < dataSet->GetRecordCount() ? dataSet->GetRecordKey(row) : Variant();
}

const Variant* TQuorGridDataSourceModel::FindChange(int column, const Variant& record,
                                                    TModelItemDataRole role) const {
    const auto found = FChanges.find(TChangeKey{column, record, role});
    return found == FChanges.end() ? nullptr : &found->second;
}

// Falls back to the EditRole value, so a value set with EditRole also answers, say, a DisplayRole
// read. With no pending changes it returns at once, without looking up the record key.
const Variant* TQuorGridDataSourceModel::FindCellChange(int column, int row, TModelItemDataRole role) const {
    if (FChanges.empty())
        return nullptr;
    const Variant record = RecordKey(row);
    if (record.IsEmpty())
        return nullptr;
    const Variant* change = FindChange(column, record, role);
    return change ? change : FindChange(column, record, TModelItemDataRole::EditRole);
}

// New-record values are stored under an empty record key; the same EditRole fallback applies.
const Variant* TQuorGridDataSourceModel::FindNewRecordValue(int column, TModelItemDataRole role) const {
    const auto found = FNewRecordValues.find(TChangeKey{column, Variant(), role});
    if (found != FNewRecordValues.end())
        return &found->second;
    const auto edit = FNewRecordValues.find(TChangeKey{column, Variant(), TModelItemDataRole::EditRole});
    return edit == FNewRecordValues.end() ? nullptr : &edit->second;
}

// True means some requested value lives only in the model, so a bulk reader that sees posted data
// alone would miss it.
bool TQuorGridDataSourceModel::HasValuesOutsideDataSet(int column, const std::vector<int>& rows) const {
    return HasChangesIn(column) ||
           (FNewRecord && std::find(rows.begin(), rows.end(), NewRecordRow()) != rows.end());
}

// Pending changes of a column are values the data set does not hold yet: bulk readers take the value path.
bool TQuorGridDataSourceModel::HasChangesIn(int column) const {
    return std::any_of(FChanges.begin(), FChanges.end(),
                       [column](const auto& change) { return change.first.Column == column; });
}

// Maps each changed record's key to its current row in a single pass, stopping once every key has
// been found; the first matching row wins. Keys with no row are removed, so a missing key means
// the record is gone.
std::unordered_map<Variant, int> TQuorGridDataSourceModel::RowsOfChangedRecords() const {
    std::unordered_map<Variant, int> rows;
    for (const auto& change : FChanges)
        rows.emplace(change.first.Record, -1);
    std::size_t found = 0;
    const int count = DataSet()->GetRecordCount();
    for (int row = 0; row < count && found < rows.size(); ++row) {
        const auto it = rows.find(DataSet()->GetRecordKey(row));
        if (it != rows.end() && it->second < 0) {
            it->second = row;
            ++found;
        }
    }
    std::erase_if(rows, [](const auto& entry) { return entry.second < 0; });
    return rows;
}

// Nothing open counts as success. A failed post is reported through FLastError and false instead
// of an exception; only std::exception is caught.
bool TQuorGridDataSourceModel::PostEditing() {
    TDataSet* dataSet = DataSet();
    if (!IsEditState(dataSet->GetState()))
        return true;
    try {
        dataSet->Post();
        return true;
    } catch (const std::exception& e) {
        FLastError = QString::fromStdString(e.what());
        return false;
    }
}

// Order of lookup: the new-record row answers from its own values (Null when nothing was written),
// then a pending change, and only then the data set, through the cursor.
bool TQuorGridDataSourceModel::GetData(const TModelIndex& index, Variant& value, TModelItemDataRole role) {
    if (!IsActive())
        return false;
    if (IsNewRecordRow(index.Row)) {
        if (!IsColumnInRange(index.Column))
            return false;
        const Variant* written = FindNewRecordValue(index.Column, role);
        value = written ? *written : Variant::Null();
        return true;
    }
    if (const Variant* change = FindCellChange(index.Column, index.Row, role)) {
        value = *change;
        return true;
    }
    // Reads never raise: a record that cannot be posted, reached or read gives no value.
    if (!IsColumnInRange(index.Column) || !PostEditing() || !FDataLink->SetCursorToRecNo(index.Row))
        return false;
    value = FieldAt(index.Column)->GetValue();
    return true;
}

void TQuorGridDataSourceModel::GetColumnData(int column, const std::vector<int>& rows,
                                             const TModelIndex& /*parent*/, TModelItemDataRole role,
                                             std::vector<Variant>& values, std::vector<char>* produced) {
    // Every slot starts empty and unproduced; produced[i] becomes 1 only for rows that got a
    // value. Rows outside the records stay unproduced.
    values.assign(rows.size(), Variant());
    if (produced)
        produced->assign(rows.size(), 0);
    if (!IsActive() || !IsColumnInRange(column))
        return;
    // As GetData: a pending change wins, then the posted record; nothing when the open record cannot post.
    const bool posted = PostEditing();
    const TDataSet* dataSet = DataSet();
    const int recordCount = dataSet->GetRecordCount();
    const bool columnChanged = HasChangesIn(column);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        // Per-row lookups are done only when the column has pending changes at all.
        const Variant* change = columnChanged ? FindCellChange(column, row, role) : nullptr;
        if (IsNewRecordRow(row)) {
            const Variant* written = FindNewRecordValue(column, role);
            values[i] = written ? *written : Variant::Null();
        } else if (change)
            values[i] = *change;
        else if (posted && row >= 0 && row < recordCount)
            values[i] = dataSet->GetPostedValue(row, column);
        else
            continue;
        if (produced)
            (*produced)[i] = 1;
    }
}

// False tells the caller to take another path: a column that is not text, values living only in
// the model, or an open record that will not post. The returned views do not own their text.
bool TQuorGridDataSourceModel::GetColumnTexts(int column, const std::vector<int>& rows,
                                              const TModelIndex& /*parent*/, TModelItemDataRole /*role*/,
                                              std::vector<QStringView>& texts, std::vector<bool>& present) {
    if (!IsActive() || !IsColumnInRange(column) || !DataSet()->IsTextColumn(column) ||
        HasValuesOutsideDataSet(column, rows) || !PostEditing())
        return false;
    const TDataSet* dataSet = DataSet();
    const int recordCount = dataSet->GetRecordCount();
    texts.assign(rows.size(), QStringView());
    present.assign(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringView text;
        if (rows[i] >= 0 && rows[i] < recordCount && dataSet->GetPostedText(rows[i], column, text)) {
            texts[i] = text;
            present[i] = true;
        }
    }
    return true;
}

// Only integer, 64-bit integer, currency and double columns qualify; any other type, or a value
// held only in the model, makes the caller fall back to GetData.
bool TQuorGridDataSourceModel::GetColumnNumbers(int column, const std::vector<int>& rows,
                                                const TModelIndex& /*parent*/, TModelItemDataRole /*role*/,
                                                TModelColumnNumbers& numbers) {
    if (!IsActive() || !IsColumnInRange(column))
        return false;
    // Types whose values GetData hands out exactly as the data set keeps them.
    const TVarType type = ValueTypeOf(FieldAt(column)->GetDataType());
    if (type != TVarType::varInteger && type != TVarType::varInt64 && type != TVarType::varCurrency &&
        type != TVarType::varDouble)
        return false;
    if (HasValuesOutsideDataSet(column, rows) || !PostEditing())
        return false;
    numbers.ValueType = type;
    return DataSet()->GetPostedNumbers(column, rows, numbers.Integers, numbers.Floats, numbers.Nulls);
}

void TQuorGridDataSourceModel::GetHeaderData(int column, int /*orientation*/, Variant& value,
                                             TModelItemDataRole role) {
    // Starts empty, so an unhandled role, an inactive model or a column out of range gives an
    // empty value.
    value = Variant();
    if (IsActive() && IsColumnInRange(column))
        HeaderValue(*FieldAt(column), role, value);
}

// Roles that do not apply to the field, such as a precision for a non-float field, leave the value
// empty.
void TQuorGridDataSourceModel::HeaderValue(const TField& field, TModelItemDataRole role,
                                           Variant& value) const {
    switch (role) {
    case TModelItemDataRole::DisplayRole:
        value = Variant(field.GetFieldName());
        break;
    case TModelItemDataRole::TitleRole:
        value = Variant(field.GetDisplayLabel());
        break;
    case TModelItemDataRole::AlignmentRole:
        value = Variant(int(field.GetAlignment()));
        break;
    case TModelItemDataRole::AutoGenerateRole:
        value = Variant(field.GetAutoGenerateValue() != TAutoRefreshFlag::arNone);
        break;
    case TModelItemDataRole::DataTypeRole:
        value = Variant(int(field.GetDataType()));
        break;
    case TModelItemDataRole::DisplayFormatRole:
        if (field.IsNumericField() || field.IsDateTimeField())
            value = Variant(field.GetDisplayFormat());
        break;
    case TModelItemDataRole::EditFormatRole:
        if (field.IsNumericField())
            value = Variant(field.GetEditFormat());
        break;
    case TModelItemDataRole::MinValueRole:
        if (field.HasLimits())
            value = field.GetMinValue();
        break;
    case TModelItemDataRole::MaxValueRole:
        if (field.HasLimits())
            value = field.GetMaxValue();
        break;
    case TModelItemDataRole::PrecisionRole:
        if (field.IsFloatLikeField())
            value = Variant(field.GetPrecision());
        break;
    case TModelItemDataRole::CurrencyRole:
        if (field.IsFloatLikeField())
            value = Variant(field.IsCurrency());
        break;
    default:
        break;
    }
}

// Renames the field whatever the role; true whenever a data set exists, even when nothing was
// renamed.
bool TQuorGridDataSourceModel::SetHeaderData(int column, int /*orientation*/, const Variant& value,
                                             TModelItemDataRole /*role*/) {
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return false;
    if (dataSet->IsActive() && IsColumnInRange(column))
        FieldAt(column)->SetFieldName(value.DisplayText());
    return true;
}

// --- Writing -----------------------------------------------------------------------------------------------

void TQuorGridDataSourceModel::WriteField(int column, const Variant& value) {
    // While the guard lives, the link ignores the RecordChanged this write raises.
    TChangesDisabled guard(*FDataLink);
    TField* field = FieldAt(column);
    if (IsBlank(value))
        field->Clear();
    else
        field->SetValue(value);
}

// In insert state this is the row the link follows the insert at (-1 when the insert is not an
// append); in edit state it is the current record; otherwise -1.
int TQuorGridDataSourceModel::EditingRecNo() const {
    const TDataSetState state = DataSet()->GetState();
    if (state == TDataSetState::dsInsert)
        return FDataLink->GetBrowseRecNo();
    return state == TDataSetState::dsEdit ? FDataLink->GetCurrentRecNo() : -1;
}

bool TQuorGridDataSourceModel::StorePendingChange(const TModelIndex& index, const Variant& value,
                                                  TModelItemDataRole role) {
    // Keyed by the record, not the row, so the change stays with its record when sorting or
    // deletions move it to another row.
    const Variant record = RecordKey(index.Row);
    if (record.IsEmpty()) {
        FLastError = QStringLiteral("Cannot change record %1: there is no such record").arg(index.Row);
        return false;
    }
    FChanges[TChangeKey{index.Column, record, role}] = value;
    FDataLink->AddEvent(TModelEventID::meChange, index.Row, index.Column);
    FDataLink->SendEvents(); // the controller re-sorts and re-filters before SetData returns
    return true;
}

bool TQuorGridDataSourceModel::SetData(const TModelIndex& index, const Variant& value,
                                       TModelItemDataRole role) {
    if (!IsActive() || !IsColumnInRange(index.Column))
        return false;
    if (IsNewRecordRow(index.Row)) {
        // Stored per role under an empty record key; the data set is not touched until Submit.
        FNewRecordValues[TChangeKey{index.Column, Variant(), role}] = value;
        SendRowChanged(index.Row, {index.Column});
        return true;
    }
    // A record open for editing takes the value directly; a value for any other record waits, so that it
    // never lands in the record being edited.
    if (IsEditState(DataSet()->GetState()) && index.Row == EditingRecNo()) {
        try {
            WriteField(index.Column, value);
            return true;
        } catch (const std::exception& e) {
            FLastError = QString::fromStdString(e.what());
            return false;
        }
    }
    // A row that has no record is refused with FLastError set and nothing stored.
    return StorePendingChange(index, value, role);
}

bool TQuorGridDataSourceModel::Submit() {
    // Cleared first, so after a false result FLastError holds only this call's error.
    FLastError.clear();
    if (!IsActive())
        return false;
    // The records there are first: the new one comes after them, in the data set as on the screen.
    return SubmitChanges() && (!FNewRecord || SubmitNewRecord());
}

// Trace: changes at row 7 column 2, row 3 column 5 and row 3 column 1 sort to (3,1), (3,5), (7,2).
// Row 3 is edited with both fields written, then posted when the loop moves to row 7, which is
// edited and posted at the end.
bool TQuorGridDataSourceModel::SubmitChanges() {
    TDataSet* dataSet = DataSet();
    // Each change goes to the row its record stands at now, rows in ascending order.
    const std::unordered_map<Variant, int> rowOf = RowsOfChangedRecords();
    std::vector<std::pair<int, const TChangeKey*>> keys;
    std::vector<TChangeKey> gone;
    // A change whose record key was not found in any row is collected in gone.
    for (const auto& change : FChanges) {
        const auto found = rowOf.find(change.first.Record);
        if (found == rowOf.end())
            gone.push_back(change.first);
        else
            keys.emplace_back(found->second, &change.first);
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second->Column < b.second->Column);
    });
    std::vector<TChangeKey> written;
    try {
        int currentRow = -1;
        for (const auto& [row, key] : keys) {
            if (row != currentRow) {
                if (IsEditState(dataSet->GetState()))
                    dataSet->Post();
                if (!FDataLink->SetCursorToRecNo(row))
                    continue; // cannot happen for a posted record; the change then stays pending
                currentRow = row;
                dataSet->Edit();
            }
            WriteField(key->Column, FChanges.at(*key));
            written.push_back(*key);
        }
        if (IsEditState(dataSet->GetState()))
            dataSet->Post();
    } catch (const std::exception& e) {
        FLastError = QString::fromStdString(e.what());
        dataSet->Cancel();
        return false;
    }
    // Erasing only after the loop keeps the key pointers held in keys valid while they are in use.
    for (const TChangeKey& key : written)
        FChanges.erase(key);
    // A change whose record no longer exists can never be written; it is dropped and reported, and never
    // lands in another record.
    for (const TChangeKey& key : gone)
        FChanges.erase(key);
    if (!gone.empty()) {
        FLastError = QStringLiteral("%1 change(s) could not be submitted: their record no longer exists")
                         .arg(gone.size());
        return false;
    }
    if (!FChanges.empty()) {
        FLastError = QStringLiteral("%1 change(s) could not be submitted: their record cannot be reached")
                         .arg(FChanges.size());
        return false;
    }
    return true;
}

// The EditRole value is preferred; otherwise the first value found for the column under any role.
const Variant* TQuorGridDataSourceModel::NewRecordValueToWrite(int column) const {
    if (const Variant* edit = FindNewRecordValue(column, TModelItemDataRole::EditRole))
        return edit;
    for (const auto& [key, value] : FNewRecordValues)
        if (key.Column == column)
            return &value;
    return nullptr;
}

// Appends the record with every value written to it and posts it. A blank value is left out, so that the
// database gives the column its default. The data set stores the record where the model showed it (after the
// others) and reads back what the database made (the key, the defaults); the row is told to read it again.
// A refusal cancels the append and keeps the record and its values, for the user to correct.
bool TQuorGridDataSourceModel::SubmitNewRecord() {
    TDataSet* dataSet = DataSet();
    const int row = NewRecordRow();
    {
        TModelAppending appending(*FDataLink);
        try {
            dataSet->Append();
            for (int column = 0; column < dataSet->GetFieldCount(); ++column)
                if (const Variant* value = NewRecordValueToWrite(column); value && !IsBlank(*value))
                    WriteField(column, *value);
            dataSet->Post();
        } catch (const std::exception& e) {
            FLastError = QString::fromStdString(e.what());
            dataSet->Cancel();
            return false;
        }
    }
    FNewRecord = false;
    FNewRecordValues.clear();
    // One entry per field, numbered 0 upward: three fields give {0, 1, 2}, so the whole row is
    // read again.
    std::vector<int> columns(std::size_t(dataSet->GetFieldCount()));
    std::iota(columns.begin(), columns.end(), 0);
    SendRowChanged(row, columns);
    return true;
}

// Changes of one row queue behind each other on the link instead of collapsing into a reset.
void TQuorGridDataSourceModel::SendRowChanged(int row, const std::vector<int>& columns) {
    for (int column : columns)
        FDataLink->AddEvent(TModelEventID::meChange, row, column);
    FDataLink->SendEvents(); // the receiver re-sorts and re-filters before the write returns
}

// Queues the removal of the new-record row and sends it, so the view loses that row at once.
void TQuorGridDataSourceModel::DropNewRecord() {
    if (!FNewRecord)
        return;
    const int row = NewRecordRow();
    FNewRecord = false;
    FNewRecordValues.clear();
    FDataLink->AddEvent(TModelEventID::meRemove, row, -1);
    FDataLink->SendEvents();
}

// No event is queued; the link calls this just before it resets the whole model.
void TQuorGridDataSourceModel::ForgetNewRecord() {
    FNewRecord = false;
    FNewRecordValues.clear();
}

// Pending changes go first, then any open edit is cancelled, then the new record is dropped with
// its removal event.
void TQuorGridDataSourceModel::Revert() {
    FChanges.clear();
    TDataSet* dataSet = DataSet();
    if (dataSet && dataSet->IsActive() && IsEditState(dataSet->GetState()))
        dataSet->Cancel();
    DropNewRecord();
}

// The row's values go back to what the data set holds (for the new record: to nothing written yet).
bool TQuorGridDataSourceModel::RevertRow(int row, const TModelIndex& /*parent*/) {
    if (!IsActive())
        return false;
    // For the new-record row the key is the empty Variant, which every new-record value carries,
    // so all of them match.
    TChanges& changes = IsNewRecordRow(row) ? FNewRecordValues : FChanges;
    const Variant record = IsNewRecordRow(row) ? Variant() : RecordKey(row);
    if (!IsNewRecordRow(row) && record.IsEmpty())
        return false;
    std::vector<int> columns;
    for (auto it = changes.begin(); it != changes.end();) {
        if (it->first.Record == record) {
            if (std::find(columns.begin(), columns.end(), it->first.Column) == columns.end())
                columns.push_back(it->first.Column);
            it = changes.erase(it);
        } else {
            ++it;
        }
    }
    // False when the row had nothing to revert; no event is sent then.
    if (columns.empty())
        return false;
    SendRowChanged(row, columns);
    return true;
}

// Announces a reset and performs it, in that order.
void TQuorGridDataSourceModel::Reset() {
    AboutToBeResetEvent();
    ResetEvent();
}

// --- Rows and columns --------------------------------------------------------------------------------------

// The new record goes to the end, whatever row is asked for; it reaches the data set when submitted.
bool TQuorGridDataSourceModel::InsertRow(int /*row*/, const TModelIndex& /*parent*/) {
    // Fails, with FLastError set, when inactive, already adding, read-only, or when an open edit
    // will not post.
    if (!IsActive())
        return false;
    if (FNewRecord) {
        FLastError = QStringLiteral("A new record is being added already");
        return false;
    }
    if (!DataSet()->CanModify()) {
        FLastError = QStringLiteral("Cannot modify a read-only dataset");
        return false;
    }
    if (!PostEditing())
        return false;
    FNewRecord = true;
    // The insert event makes the view show the new row before any value is written.
    FDataLink->AddEvent(TModelEventID::meInsert, NewRecordRow(), -1);
    FDataLink->SendEvents();
    return true;
}

bool TQuorGridDataSourceModel::RemoveRows(int row, int count, const TModelIndex& /*parent*/) {
    TDataSet* dataSet = DataSet();
    if (!dataSet)
        return false;
    // Exactly the requested records are removed: the range is checked first and every deletion only after
    // the cursor stands on its record.
    if (!IsActive() || count < 1 || row < 0 || row + count > GetRowCount(TModelIndex::Null())) {
        FLastError = QStringLiteral("Cannot remove rows %1 to %2: there is no such record")
                         .arg(row)
                         .arg(row + count - 1);
        return false;
    }
    // The new record is the last row: taking it back writes nothing.
    if (IsNewRecordRow(row + count - 1)) {
        DropNewRecord();
        if (--count == 0)
            return true;
    }
    if (!PostEditing())
        return false;
    bool result = true;
    // The same row is deleted each time, as a deletion moves the next record into it: row 4 with a
    // count of 3 removes the records at rows 4, 5 and 6.
    for (int done = 0; done < count && result; ++done) {
        // Positions are checked again after the move, so a cursor that lands elsewhere stops the
        // loop before anything else is deleted.
        if (!FDataLink->SetCursorToRecNo(row) || FDataLink->GetCurrentRecNo() != row) {
            FLastError = QStringLiteral("Cannot reach record %1; %2 of %3 rows were removed")
                             .arg(row)
                             .arg(done)
                             .arg(count);
            result = false;
            break;
        }
        try {
            // The key is read before Delete, while the record still exists.
            const Variant record = dataSet->GetRecordKey(row);
            dataSet->Delete();
            DropChangesOf(record); // the record is gone, and what was pending for it with it
        } catch (const std::exception& e) {
            FLastError = QStringLiteral("%1 (%2 of %3 rows were removed)")
                             .arg(QString::fromStdString(e.what()))
                             .arg(done)
                             .arg(count);
            result = false;
        }
    }
    // Sent even after a failure, so the removals that did happen reach the view.
    FDataLink->SendEvents();
    return result;
}

void TQuorGridDataSourceModel::DropChangesOf(const Variant& record) {
    std::erase_if(FChanges, [&record](const auto& change) { return change.first.Record == record; });
}

bool TQuorGridDataSourceModel::RemoveRow(int row, const TModelIndex& parent) {
    return RemoveRows(row, 1, parent);
}

// Columns are the data set's fields; the model never adds or removes any.
bool TQuorGridDataSourceModel::InsertColumns(int, int, const TModelIndex&) {
    return false;
}
bool TQuorGridDataSourceModel::InsertColumn(int, const TModelIndex&) {
    return false;
}
bool TQuorGridDataSourceModel::RemoveColumns(int, int, const TModelIndex&) {
    return false;
}
bool TQuorGridDataSourceModel::RemoveColumn(int, const TModelIndex&) {
    return false;
}

} // namespace Quor
