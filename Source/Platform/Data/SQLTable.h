#pragma once
// A database table opened as a data set: the schema comes from the database, all rows are read into memory
// by column, and every posted change is written with one statement whose values are all bound and whose
// identifiers are all quoted by us. Writes are keyed by rowid on SQLite (by primary key elsewhere); generated
// values (auto-increment keys, column defaults) are read back after an insert. Memory changes only once the
// database has accepted the write.
// On PostgreSQL the schema comes from the server's catalog (names are case-sensitive; the table is looked up
// in the connection's Schema, else through the search path), rows are read in key order from a cursor in
// batches, and writes go through libpq with real parameters: inserts and updates read the stored row back
// with RETURNING, so generated keys, defaults and other users' changes to the record show at once. A write
// to a record that another user deleted, or whose key changed, fails with a clear message and changes
// nothing; so does a write that meets another session's lock for longer than the lock timeout.
// Several users on one table: an update writes only the fields the user changed, and only while each of them
// still holds the value this data set last read (the same rule on every back end). When another user changed
// one of them in the meantime the post fails with ChangedByAnotherUserMessage, writes nothing and keeps the
// edit; Refresh then drops that refused edit and shows the record as it is now. Deletes are keyed only.

#include "Platform/Data/DataSet.h"
#include "Platform/Data/PostgresClient.h"

#include <QSqlQuery>
#include <QString>

#include <vector>

namespace Quor {

class TSQLConnection;

class TSQLTable : public TDataSet {
public:
    static constexpr const char* ChangedByAnotherUserMessage =
        "Another user changed this record since you read it. Refresh to see their changes.";

    TSQLTable() = default;
    ~TSQLTable() override;

    TSQLConnection* GetConnection() const { return FConnection; }
    void SetConnection(TSQLConnection* connection);
    const QString& GetTableName() const { return FTableName; }
    void SetTableName(const QString& value);
    // The table writes go to; the table read when empty.
    QString GetUpdateTableName() const { return FUpdateTableName.isEmpty() ? FTableName : FUpdateTableName; }
    void SetUpdateTableName(const QString& value) { FUpdateTableName = value; }

    bool CanModify() const override { return FKeyed; }
    // The rowid, or the primary key: it names the record across inserts, deletes and reopening.
    Variant GetRecordKey(int row) const override;
    // SQLite keeps any value in any column; other databases convert or refuse.
    bool KeepsValuesOfAnyKind() const override { return FSQLite; }
    // Reads the table again (others' inserts, edits and deletes show), first posting a modified record
    // being edited (an edit refused because another user changed the record is dropped instead); the
    // cursor returns to the record it was on, or to the same position when it is gone.
    void Refresh();

protected:
    void InternalInitFieldDefs() override;
    void InternalLoad() override;
    void InternalClose() override;
    void InternalInsert(int row, TRecordBuffer& buffer) override;
    void InternalUpdate(int row, TRecordBuffer& buffer) override;
    void InternalDelete(int row) override;
    void InternalCancel() override { FRefusedAsChanged = false; }

private:
    struct TColumnInfo {
        QString Name;
        QString DeclaredType;
        bool PrimaryKey = false;
        bool NotNull = false;
        bool HasDefault = false;
        // PostgreSQL: the field as the catalog describes it, and how its values travel.
        TFieldType Type = TFieldType::ftUnknown;
        int Size = 0;
        int Precision = 0;
        bool AutoInc = false;
        bool ReadOnly = false;
        TPGWireType Wire = TPGWireType::Text;
        QString Cast;
    };

    void ReadSQLiteSchema();
    void ReadDriverSchema();
    void ReadPostgresSchema();
    void DefineFields();
    QString Quote(const QString& name) const;
    // The table named in SQL: schema-qualified on PostgreSQL.
    QString QualifiedName(const QString& table) const;
    QString SelectList() const;
    // A column in the select list: cast on PostgreSQL to a type with a decoder.
    QString ReadExpression(const TColumnInfo& column) const;
    QString KeyCondition() const;
    // The key's quoted column names, for ORDER BY; empty without a key.
    QString KeyColumns() const;
    void BindKey(QSqlQuery& query, int row) const;
    QSqlQuery Prepare(const QString& sql) const;
    void Execute(QSqlQuery& query, const QString& action) const;
    void ReadBack(QSqlQuery& query, TRecordBuffer& buffer) const;
    void ReadGenerated(TRecordBuffer& buffer, const QVariant& rowId);
    // The fields an update writes: those the user assigned.
    static std::vector<int> WrittenFields(const TRecordBuffer& buffer);
    // The written fields as the database holds them now; raises when the record is gone.
    std::vector<QVariant> ReadStoredValues(int row, const std::vector<int>& fields) const;
    // `stored` holds one value per field of `fields`, in a column of that field's type; raises when one of
    // them differs from what this data set read for `row`.
    void CheckUnchanged(int row, const std::vector<int>& fields, const std::vector<TQuorColumn>& stored);
    // The condition "the column still holds the bound value", Null matching Null.
    QString StillHolds(const QString& column) const;
    [[noreturn]] void RefuseChangedRecord();
    // Reads the rows through SQLite's own interface; false when the connection does not offer it.
    bool LoadNative(const QString& sql);
    void AppendCell(TQuorColumn& column, int field, const QVariant& value) const;
    QVariant ToDatabase(int field, const Variant& value) const;
    Variant FromDatabase(int field, const QVariant& value) const;
    Variant FromValue(int field, Variant value) const;
    TSQLConnection& Connection() const;

    pg_conn* PostgresConnection() const;
    void LoadPostgres(const QString& select);
    int IntegerKeyField() const;
    void SortByIntegerKey(int field);
    void PostgresInsert(TRecordBuffer& buffer);
    void PostgresUpdate(int row, TRecordBuffer& buffer, const std::vector<int>& fields);
    // The written fields as the server holds them now: as a load reads them into `stored`, and as their
    // exact text (Null for Null) in `texts`. Raises when the record is gone.
    void ReadPostgresStored(int row, const std::vector<int>& fields, std::vector<TQuorColumn>& stored,
                            std::vector<TPGParam>& texts);
    void PostgresDelete(int row);
    TPGParam ToPostgres(int field, const Variant& value) const;
    void AddPostgresKey(std::vector<TPGParam>& params, int row) const;
    // The WHERE condition on the key, its parameters numbered from `first`.
    QString PostgresKeyCondition(int first) const;
    TPGResult ExecPostgres(const QString& sql, const std::vector<TPGParam>& params, const QString& action);
    void ReadReturnedRow(const TPGResult& result, TRecordBuffer& buffer) const;

    TSQLConnection* FConnection = nullptr; // not owned
    QString FTableName;
    QString FUpdateTableName;
    std::vector<TColumnInfo> FColumns;
    bool FSQLite = false;
    bool FPostgres = false;
    QString FSchemaName; // PostgreSQL: the schema the table was found in
    QString FRelation;   // PostgreSQL: the table's object id
    bool FKeyed = false;
    // SQLite: the column that is the rowid (INTEGER PRIMARY KEY), or -1 when the rowid is kept aside in
    // FRowIds under the name FRowIdName.
    int FRowIdField = -1;
    QString FRowIdName;
    std::vector<qint64> FRowIds;
    std::vector<int> FKeyFields; // primary-key fields where there is no rowid
    // The edit under way was refused because another user changed its record.
    bool FRefusedAsChanged = false;
};

} // namespace Quor
