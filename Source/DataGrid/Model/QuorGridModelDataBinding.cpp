/*
 * Binds one view column to one model column and routes every cell read and write for it. Normally
 * values come from the controller's model at FColumn. In ForeignKeyRelation mode, any role other
 * than the master role is redirected. The key is read from this column, matched against
 * FForeignKeyColumn of an owned relation model, and the mapped column and role of the matching row
 * are used instead. Values read, and values written to the master model, are then reshaped by the
 * column's default value through ApplyKnownDefault. The relation model is installed by
 * SetRelationModel or SetRelationDataSource, or requested from the view host on first use.
 */
#include "DataGrid/Model/QuorGridModelDataBinding.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "Platform/Data/Field.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

TQuorGridModelDataBinding::TQuorGridModelDataBinding(TQuorGridModelController* modelController, int column)
    : FModelController(modelController)
    , FColumn(column) {}

TQuorGridModelDataBinding::~TQuorGridModelDataBinding() = default;

QString TQuorGridModelDataBinding::GetColumnName() const {
    TQuorModelAbstract* model = FModelController ? FModelController->GetModel() : nullptr;
    // A column of -1 means the binding is not attached to a model column, so there is no header to
    // read.
    if (FColumn == -1 || !model)
        return QString();
    Variant value;
    model->GetHeaderData(FColumn, 0, value, TModelItemDataRole::DisplayRole);
    return value.DisplayText();
}

QString TQuorGridModelDataBinding::GetColumnTitle() const {
    TQuorModelAbstract* model = FModelController ? FModelController->GetModel() : nullptr;
    if (FColumn == -1 || !model)
        return QString();
    Variant value;
    model->GetHeaderData(FColumn, 0, value, TModelItemDataRole::TitleRole);
    return value.DisplayText();
}

int TQuorGridModelDataBinding::GetValueType() const {
    TQuorModelAbstract* model = FModelController ? FModelController->GetModel() : nullptr;
    if (FColumn == -1 || !model)
        return -1;
    Variant value;
    model->GetHeaderData(FColumn, 0, value, TModelItemDataRole::DataTypeRole);
    Variant ordinal;
    // A header that gives no type, or one that is not convertible to an integer, yields -1, the
    // same result as an unbound column.
    return value.TryConvertTo(TVarType::varInteger, ordinal) ? int(ordinal.ToInt64()) : -1;
}

// --- Relation ----------------------------------------------------------------------------------------------

TQuorModelAbstract* TQuorGridModelDataBinding::GetRelationModel() {
    // The answer is read back from FRelationModel after the query, so a handler that installs
    // nothing leaves the result null. The query is then asked again on the next call.
    if (!FRelationModel && FModelController) {
        TQuorGridRelationEventArgs args(FModelController, this);
        FModelController->GetViewHost().QueryRelation(args);
    }
    return FRelationModel.get();
}

void TQuorGridModelDataBinding::SetRelationModel(std::unique_ptr<TQuorModelAbstract> model,
                                                 const TModelIndex& parentIndex) {
    // Assigning the unique_ptr destroys the previous relation model, so pointers and indexes taken
    // from it must not outlive this call.
    FRelationModel = std::move(model);
    FRelationParentIndex = parentIndex;
}

TDataSource* TQuorGridModelDataBinding::GetRelationDataSource() const {
    // Only a relation model of type TQuorGridDataSourceModel, such as the one built by
    // SetRelationDataSource, yields a data source; any other model gives null.
    const auto* model = dynamic_cast<const TQuorGridDataSourceModel*>(FRelationModel.get());
    return model ? model->GetDataSource() : nullptr;
}

void TQuorGridModelDataBinding::SetRelationDataSource(TDataSource* dataSource) {
    std::unique_ptr<TQuorModelAbstract> model;
    // A null data source clears the relation model. In both cases the parent index is reset to the
    // null index.
    if (dataSource) {
        auto sourceModel = std::make_unique<TQuorGridDataSourceModel>();
        sourceModel->SetDataSource(dataSource);
        model = std::move(sourceModel);
    }
    SetRelationModel(std::move(model), TModelIndex::Null());
}

TQuorGridModelDataBinding& TQuorGridModelDataBinding::SetForeignKey(int column, TModelItemDataRole role,
                                                                    TModelItemDataRole masterRole) {
    FForeignKeyColumn = column;
    FForeignKeyRole = role;
    FForeignKeyMasterRole = masterRole;
    return *this;
}

TQuorGridModelDataBinding& TQuorGridModelDataBinding::SetForeignKey(const QString& columnName,
                                                                    TModelItemDataRole role,
                                                                    TModelItemDataRole masterRole) {
    // The name is resolved against the relation model present at this moment. Without one, or
    // without a matching header, the key column becomes -1, and FindRelationModelIndex then finds
    // nothing. The relation must be set before this overload is used.
    return SetForeignKey(RelationColumnByName(columnName), role, masterRole);
}

QString TQuorGridModelDataBinding::RelationHeader(int column) const {
    if (!FRelationModel || column == -1)
        return QString();
    Variant value;
    FRelationModel->GetHeaderData(column, 0, value, TModelItemDataRole::DisplayRole);
    return value.DisplayText();
}

int TQuorGridModelDataBinding::RelationColumnByName(const QString& name) const {
    if (!FRelationModel)
        return -1;
    // The first column whose display header equals the name wins, so a duplicate header name
    // resolves to its leftmost column.
    const int count = FRelationModel->GetColumnCount(FRelationParentIndex);
    for (int column = 0; column < count; ++column) {
        Variant header;
        FRelationModel->GetHeaderData(column, 0, header, TModelItemDataRole::DisplayRole);
        if (header == Variant(name))
            return column;
    }
    return -1;
}

QString TQuorGridModelDataBinding::GetForeignKeyColumnName() const {
    return RelationHeader(FForeignKeyColumn);
}

void TQuorGridModelDataBinding::SetRoleMapping(TModelItemDataRole role, int column,
                                               TModelItemDataRole foreignRole) {
    // A later mapping for the same role replaces the earlier one. A column of -1, as from an
    // unknown name, is stored but makes RelationIndex return the null index.
    FForeignColumnRoleMap[role] = TQuorGridIndexColumn{column, foreignRole};
}

void TQuorGridModelDataBinding::SetRoleMapping(TModelItemDataRole role, const QString& columnName,
                                               TModelItemDataRole foreignRole) {
    SetRoleMapping(role, RelationColumnByName(columnName), foreignRole);
}

int TQuorGridModelDataBinding::GetForeignColumnMapping(TModelItemDataRole role) const {
    const auto found = FForeignColumnRoleMap.find(role);
    return found == FForeignColumnRoleMap.end() ? -1 : found->second.Column;
}

TModelItemDataRole TQuorGridModelDataBinding::GetForeignRoleMapping(TModelItemDataRole role) const {
    const auto found = FForeignColumnRoleMap.find(role);
    return found == FForeignColumnRoleMap.end() ? TModelItemDataRole::NoRole : found->second.Role;
}

QString TQuorGridModelDataBinding::GetForeignColumnNameMapping(TModelItemDataRole role) const {
    return RelationHeader(GetForeignColumnMapping(role));
}

TModelIndex TQuorGridModelDataBinding::FindRelationModelIndex(const Variant& foreignKeyValue) const {
    if (!FRelationModel || FForeignKeyColumn == -1)
        return TModelIndex::Null();
    const int rows = FRelationModel->GetRowCount(FRelationParentIndex);
    for (int row = 0; row < rows; ++row) {
        const TModelIndex index = FRelationModel->CreateIndex(row, FForeignKeyColumn, FRelationParentIndex);
        Variant key;
        // The key is compared against the relation's display-role data. The first matching row is
        // returned, so duplicate keys resolve to the lowest row.
        if (FRelationModel->GetData(index, key, TModelItemDataRole::DisplayRole) &&
            CompareValues(key, foreignKeyValue, true, true) == 0)
            return index;
    }
    return TModelIndex::Null();
}

TModelIndex TQuorGridModelDataBinding::RelationIndex(int modelRow, TModelItemDataRole role,
                                                     TModelItemDataRole& mappedRole) const {
    Variant key;
    // The key comes from this binding's own column in the master model, read with the master role
    // (EditRole unless SetForeignKey changed it).
    FModelController->GetModelValue(FColumn, modelRow, key, FForeignKeyMasterRole);
    const TModelIndex found = FindRelationModelIndex(key);
    const auto mapping = FForeignColumnRoleMap.find(role);
    // The null index results from any of three cases: the key is not found, the role has no
    // mapping, or the role is mapped to column -1.
    if (!found.IsValid() || mapping == FForeignColumnRoleMap.end() || mapping->second.Column == -1)
        return TModelIndex::Null();
    mappedRole = mapping->second.Role;
    // The target cell is the found row's cell in the mapped column, under the same parent as the
    // match.
    return FRelationModel->CreateIndex(found.Row, mapping->second.Column, found.GetParent());
}

// --- Values ------------------------------------------------------------------------------------------------

bool TQuorGridModelDataBinding::IsForeignRead(TModelItemDataRole role) const {
    // The master role is excluded so that the key itself is still read and written in the master
    // model. With the default master role EditRole, reading DisplayRole goes to the relation,
    // while EditRole still reads the key.
    return FRelationMode == TQuorGridRelationMode::ForeignKeyRelation && role != FForeignKeyMasterRole;
}

// A column's default value fixes the kind its values are seen in, but never changes a value: a value the
// default's kind cannot hold exactly (a 64-bit number beyond a 32-bit default, a text that is no number)
// keeps its own kind. A clear value read for display stays clear, so an empty cell never shows a number it
// does not hold; read for editing it starts from the default. A clear value written stays clear.
void TQuorGridModelDataBinding::ApplyDefault(TModelItemDataRole role, Variant& value, bool writing) const {
    Variant def;
    // Columns without a default for this role are left untouched.
    if (FModelController->GetDefaultValue(FColumn, role, def))
        ApplyKnownDefault(def, role, value, writing);
}

void TQuorGridModelDataBinding::ApplyKnownDefault(const Variant& def, TModelItemDataRole role, Variant& value,
                                                  bool writing) {
    // A value already of the default's type is kept as it is, even when clear.
    if (value.VarType() == def.VarType())
        return;
    if (value.IsClear()) {
        if (!writing && role != TModelItemDataRole::DisplayRole)
            value = def;
        return;
    }
    Variant converted;
    // A clear default carries no target type, so a non-clear value keeps its own type.
    if (!def.IsClear() && value.TryConvertTo(def.VarType(), converted) &&
        IsFaithfulConversion(value, converted))
        value = converted;
}

bool TQuorGridModelDataBinding::GetValue(int modelRow, TModelItemDataRole role, Variant& value) {
    // Row -1 stands for no model row; it fails without touching `value` and without applying the
    // default.
    if (modelRow == -1 || !FModelController)
        return false;
    bool result = false;
    if (IsForeignRead(role)) {
        if (!GetRelationModel())
            return false;
        TModelItemDataRole mappedRole = TModelItemDataRole::NoRole;
        const TModelIndex index = RelationIndex(modelRow, role, mappedRole);
        if (!index.IsValid())
            return false;
        // The relation cell is read with the mapped role, not the role asked for.
        result = FRelationModel->GetData(index, value, mappedRole);
    } else {
        result = FModelController->GetModelValue(FColumn, modelRow, value, role);
    }
    // The default is applied even when the read failed, and also to values from the relation
    // model, using this column's default rather than the relation's.
    ApplyDefault(role, value, false);
    return result;
}

void TQuorGridModelDataBinding::GetValues(const std::vector<int>& rows, TModelItemDataRole role,
                                          std::vector<Variant>& values, std::vector<char>* produced) {
    // Relation reads cannot be done in bulk, so each row goes through GetValue. `values` and
    // `produced` are sized to `rows` first, giving an Unassigned variant and 0 wherever nothing is
    // read.
    if (!FModelController || IsForeignRead(role)) {
        values.assign(rows.size(), Variant());
        if (produced)
            produced->assign(rows.size(), 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool read = GetValue(rows[i], role, values[i]);
            if (produced)
                (*produced)[i] = read;
        }
        return;
    }
    FModelController->GetModelColumnValues(FColumn, rows, role, values, produced);
    // The default is looked up once for the block.
    Variant def;
    if (!FModelController->GetDefaultValue(FColumn, role, def))
        return;
    // Rows of -1 are skipped, so they stay unreshaped exactly as GetValue leaves them.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != -1)
            ApplyKnownDefault(def, role, values[i], false);
}

bool TQuorGridModelDataBinding::GetTexts(const std::vector<int>& rows, TModelItemDataRole role,
                                         std::vector<QStringView>& texts, std::vector<bool>& present) {
    Variant def;
    // Any default for the role makes this return false, even one that would leave the texts
    // unchanged, since defaults can reshape values. The same holds for relation reads and a
    // missing controller.
    if (!FModelController || IsForeignRead(role) || FModelController->GetDefaultValue(FColumn, role, def))
        return false;
    TQuorModelAbstract* model = FModelController->GetModel();
    return model &&
           model->GetColumnTexts(FColumn, rows, FModelController->GetParentIndex(), role, texts, present);
}

bool TQuorGridModelDataBinding::SetValue(int modelRow, TModelItemDataRole role, const Variant& value) {
    if (modelRow == -1 || !FModelController)
        return false;
    if (IsForeignRead(role)) {
        if (!GetRelationModel())
            return false;
        TModelItemDataRole mappedRole = TModelItemDataRole::NoRole;
        const TModelIndex index = RelationIndex(modelRow, role, mappedRole);
        // Values written through the relation go to the mapped relation cell under the mapped
        // role, and no default is applied to them.
        return index.IsValid() && FRelationModel->SetData(index, value, mappedRole);
    }
    Variant written = value;
    // When writing, a clear value stays clear. Any other value is converted to the default's type
    // before it reaches the model, when that conversion is faithful.
    ApplyDefault(role, written, true);
    return FModelController->SetModelValue(FColumn, modelRow, written, role);
}

} // namespace Quor
