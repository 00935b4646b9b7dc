#pragma once
// Ties a view column to a model column: chooses the roles used to display, edit, sort and summarise, applies
// the column's default values (which also fix the type values are seen in), and can redirect reads and
// writes to a relation model through a foreign key. Every read and write of a cell value goes through here.

#include "DataGrid/Model/QuorGridSummaryTypes.h"
#include "DataGrid/Model/QuorModelAbstract.h"
#include "Platform/QuorEventArgs.h"

#include <map>

#include <memory>

namespace Quor {

class TDataSource;
class TQuorGridModelController;
class TQuorGridModelDataBinding;

enum class TQuorGridRelationMode { NoRelation, ForeignKeyRelation, MasterDetailsRelation };

struct TQuorGridIndexColumn {
    int Column = -1;
    TModelItemDataRole Role = TModelItemDataRole::NoRole;
};

class TQuorGridRelationEventArgs : public TQuorBaseEventArgs {
public:
    TQuorGridRelationEventArgs(TQuorGridModelController* controller, TQuorGridModelDataBinding* binding)
        : FController(controller)
        , FDataBinding(binding) {}
    TQuorGridModelController* GetController() const { return FController; }
    TQuorGridModelDataBinding* GetDataBinding() const { return FDataBinding; }

private:
    TQuorGridModelController* FController;   // not owned
    TQuorGridModelDataBinding* FDataBinding; // not owned
};

class TQuorGridModelDataBinding {
public:
    TQuorGridModelDataBinding(TQuorGridModelController* modelController, int column);
    ~TQuorGridModelDataBinding();
    TQuorGridModelDataBinding(const TQuorGridModelDataBinding&) = delete;
    TQuorGridModelDataBinding& operator=(const TQuorGridModelDataBinding&) = delete;

    int GetColumn() const { return FColumn; }
    void SetColumn(int value) { FColumn = value; }
    TQuorGridModelController* GetController() const { return FModelController; }
    QString GetColumnName() const;
    QString GetColumnTitle() const;
    // The column's field type ordinal (data-type header role).
    int GetValueType() const;

    TModelItemDataRole GetDisplayRole() const { return FDisplayRole; }
    void SetDisplayRole(TModelItemDataRole value) { FDisplayRole = value; }
    TModelItemDataRole GetEditRole() const { return FEditRole; }
    void SetEditRole(TModelItemDataRole value) { FEditRole = value; }
    TModelItemDataRole GetSortRole() const { return FSortRole; }
    void SetSortRole(TModelItemDataRole value) { FSortRole = value; }
    TModelItemDataRole GetSummaryRole() const { return FSummaryRole; }
    void SetSummaryRole(TModelItemDataRole value) { FSummaryRole = value; }
    TQuorGridSummaryTypes GetSupportedSummaryTypes() const { return FSupportedSummaryTypes; }
    void SetSupportedSummaryTypes(TQuorGridSummaryTypes value) { FSupportedSummaryTypes = value; }
    TQuorGridRelationMode GetRelationMode() const { return FRelationMode; }
    void SetRelationMode(TQuorGridRelationMode value) { FRelationMode = value; }
    TModelItemDataRole GetForeignKeyMasterRole() const { return FForeignKeyMasterRole; }
    TModelItemDataRole GetforeignKeyRole() const { return FForeignKeyRole; }
    int GetForeignKeyColumn() const { return FForeignKeyColumn; }

    // Asks the view for a relation (QueryRelation) while none is set.
    TQuorModelAbstract* GetRelationModel();
    // Takes ownership of `model`; the previous relation model is freed.
    void SetRelationModel(std::unique_ptr<TQuorModelAbstract> model, const TModelIndex& parentIndex);
    TDataSource* GetRelationDataSource() const;
    void SetRelationDataSource(TDataSource* dataSource);
    const TModelIndex& GetRelationParentIndex() const { return FRelationParentIndex; }

    TQuorGridModelDataBinding& SetForeignKey(int column, TModelItemDataRole role,
                                             TModelItemDataRole masterRole);
    TQuorGridModelDataBinding& SetForeignKey(const QString& columnName, TModelItemDataRole role,
                                             TModelItemDataRole masterRole);
    QString GetForeignKeyColumnName() const;
    void SetRoleMapping(TModelItemDataRole role, int column, TModelItemDataRole foreignRole);
    void SetRoleMapping(TModelItemDataRole role, const QString& columnName, TModelItemDataRole foreignRole);
    int GetForeignColumnMapping(TModelItemDataRole role) const;
    TModelItemDataRole GetForeignRoleMapping(TModelItemDataRole role) const;
    QString GetForeignColumnNameMapping(TModelItemDataRole role) const;

    // The relation row whose key column equals the value (linear scan), or the null index.
    TModelIndex FindRelationModelIndex(const Variant& foreignKeyValue) const;

    bool GetValue(int modelRow, TModelItemDataRole role, Variant& value);
    bool SetValue(int modelRow, TModelItemDataRole role, const Variant& value);
    // GetValue for many rows at once (values[i] for rows[i], Unassigned where nothing is produced); reads
    // the column in one call to the model unless a relation redirects the reads.
    // produced[i] (when asked for) is what GetValue would return.
    void GetValues(const std::vector<int>& rows, TModelItemDataRole role, std::vector<Variant>& values,
                   std::vector<char>* produced = nullptr);
    // The same reads as views of texts, when the model keeps the column as text and GetValue would give
    // exactly those texts (no relation, no default value reshaping them); false otherwise.
    bool GetTexts(const std::vector<int>& rows, TModelItemDataRole role, std::vector<QStringView>& texts,
                  std::vector<bool>& present);

private:
    bool IsForeignRead(TModelItemDataRole role) const;
    TModelIndex RelationIndex(int modelRow, TModelItemDataRole role, TModelItemDataRole& mappedRole) const;
    int RelationColumnByName(const QString& name) const;
    QString RelationHeader(int column) const;
    // Default D of (column, role) reshapes `value`: D for blanks, else the value in D's type (D when it
    // cannot be converted).
    void ApplyDefault(TModelItemDataRole role, Variant& value, bool writing) const;
    static void ApplyKnownDefault(const Variant& def, TModelItemDataRole role, Variant& value, bool writing);

    TQuorGridModelController* FModelController; // not owned
    int FColumn;
    TModelItemDataRole FDisplayRole = TModelItemDataRole::DisplayRole;
    TModelItemDataRole FEditRole = TModelItemDataRole::EditRole;
    TModelItemDataRole FSortRole = TModelItemDataRole::DisplayRole;
    TModelItemDataRole FSummaryRole = TModelItemDataRole::DisplayRole;
    TQuorGridSummaryTypes FSupportedSummaryTypes;
    TQuorGridRelationMode FRelationMode = TQuorGridRelationMode::NoRelation;
    std::unique_ptr<TQuorModelAbstract> FRelationModel;
    TModelIndex FRelationParentIndex{0, 0, nullptr, nullptr};
    int FForeignKeyColumn = 0;
    TModelItemDataRole FForeignKeyMasterRole = TModelItemDataRole::EditRole;
    TModelItemDataRole FForeignKeyRole = TModelItemDataRole::DisplayRole;
    std::map<TModelItemDataRole, TQuorGridIndexColumn> FForeignColumnRoleMap;
};

} // namespace Quor
