#include "Platform/Data/SQLTable.h"

#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLiteLoader.h"
#include "Platform/QuorAssert.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include <cmath>

QUOR_UNIT("Source/Platform/Data/SQLTable");

namespace Quor {

namespace {

// Days between the Julian day epoch and the date-time epoch 1899-12-30.
constexpr double JulianDayOfDateTimeEpoch = 2415018.5;

QString ErrorText(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

// Declared column types to field types, after SQLite's affinity rules, with the common names of dates,
// money, Booleans and pictures recognised first.
TFieldType FieldTypeFromDeclared(const QString& declared, int& size, int& precision) {
    const QString upper = declared.trimmed().toUpper();
    static const QRegularExpression sizes(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch match = sizes.match(upper);
    const int first = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int second = match.hasMatch() && !match.captured(2).isEmpty() ? match.captured(2).toInt() : -1;
    const QString base = match.hasMatch() ? upper.left(match.capturedStart()).trimmed() : upper;
    size = 0;
    precision = 0;
    if (base.isEmpty())
        return TFieldType::ftWideString;
    if (base == QLatin1String("DATE"))
        return TFieldType::ftDate;
    if (base == QLatin1String("TIME"))
        return TFieldType::ftTime;
    if (base.startsWith(QLatin1String("DATETIME")) || base.startsWith(QLatin1String("TIMESTAMP")))
        return TFieldType::ftDateTime;
    if (base.startsWith(QLatin1String("BOOL")) || base == QLatin1String("BIT"))
        return TFieldType::ftBoolean;
    if (base == QLatin1String("MONEY") || base == QLatin1String("CURRENCY") ||
        base == QLatin1String("SMALLMONEY"))
        return TFieldType::ftCurrency;
    if ((base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC")) && second >= 0 &&
        second <= 4) {
        size = second;
        precision = first;
        return TFieldType::ftBCD;
    }
    if (base == QLatin1String("IMAGE") || base == QLatin1String("PICTURE") ||
        base == QLatin1String("GRAPHIC") || base == QLatin1String("PHOTO"))
        return TFieldType::ftGraphic;
    if (base == QLatin1String("SINGLE"))
        return TFieldType::ftSingle;
    if (base == QLatin1String("SMALLINT") || base == QLatin1String("INT2"))
        return TFieldType::ftSmallint;
    if (base == QLatin1String("TINYINT"))
        return TFieldType::ftShortint;
    if (base == QLatin1String("INT") || base == QLatin1String("INT4") || base == QLatin1String("MEDIUMINT"))
        return TFieldType::ftInteger;
    if (base.contains(QLatin1String("INT")))
        return TFieldType::ftLargeint; // INTEGER holds 64 bits in SQLite
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("CLOB")) ||
        base.contains(QLatin1String("TEXT"))) {
        if (first > 0 && !base.contains(QLatin1String("TEXT"))) {
            size = first;
            return TFieldType::ftWideString;
        }
        return TFieldType::ftWideMemo;
    }
    if (base.contains(QLatin1String("BLOB")) || base.contains(QLatin1String("BINARY")) ||
        base == QLatin1String("BYTEA"))
        return TFieldType::ftBlob;
    return TFieldType::ftFloat; // REAL, FLOAT, DOUBLE and the numeric affinity
}

TFieldType FieldTypeFromMeta(const QMetaType& type) {
    switch (type.id()) {
    case QMetaType::Bool:
        return TFieldType::ftBoolean;
    case QMetaType::Short:
        return TFieldType::ftSmallint;
    case QMetaType::Int:
    case QMetaType::UInt:
        return TFieldType::ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TFieldType::ftLargeint;
    case QMetaType::Float:
    case QMetaType::Double:
        return TFieldType::ftFloat;
    case QMetaType::QDate:
        return TFieldType::ftDate;
    case QMetaType::QTime:
        return TFieldType::ftTime;
    case QMetaType::QDateTime:
        return TFieldType::ftDateTime;
    case QMetaType::QByteArray:
        return TFieldType::ftBlob;
    default:
        return TFieldType::ftWideString;
    }
}

QString DateTimeText(TFieldType type, TDateTime value) {
    const QDateTime dt = DateTimeToQt(value);
    const QString time = dt.time().msec() != 0 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss");
    switch (type) {
    case TFieldType::ftDate:
        return dt.toString(QStringLiteral("yyyy-MM-dd"));
    case TFieldType::ftTime:
        return dt.toString(time);
    default:
        return dt.toString(QStringLiteral("yyyy-MM-dd ") + time);
    }
}

QVariant TypedNull(TStorageKind kind) {
    switch (kind) {
    case TStorageKind::Integer:
    case TStorageKind::Boolean:
        return QVariant(QMetaType::fromType<qlonglong>());
    case TStorageKind::Float:
        return QVariant(QMetaType::fromType<double>());
    case TStorageKind::Bytes:
        return QVariant(QMetaType::fromType<QByteArray>());
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

} // namespace

TSQLTable::~TSQLTable() {
    Close();
    if (FConnection)
        FConnection->RemoveTable(this);
}

void TSQLTable::SetConnection(TSQLConnection* connection) {
    if (FConnection == connection)
        return;
    Close();
    if (FConnection)
        FConnection->RemoveTable(this);
    FConnection = connection;
    if (FConnection)
        FConnection->AddTable(this);
}

void TSQLTable::SetTableName(const QString& value) {
    if (IsActive())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    FTableName = value;
}

TSQLConnection& TSQLTable::Connection() const {
    if (!FConnection)
        throw EDatabaseError(QStringLiteral("No connection assigned to the table"));
    return *FConnection;
}

QString TSQLTable::Quote(const QString& name) const {
    return Connection().QuoteIdentifier(name);
}

QSqlQuery TSQLTable::Prepare(const QString& sql) const {
    QSqlQuery query(Connection().GetDatabase());
    if (!query.prepare(sql))
        throw EDatabaseError(
            QStringLiteral("Cannot access table '%1': %2").arg(FTableName, ErrorText(query.lastError())));
    return query;
}

void TSQLTable::Execute(QSqlQuery& query, const QString& action) const {
    if (!query.exec())
        throw EDatabaseError(QStringLiteral("Cannot %1 table '%2': %3")
                                 .arg(action, GetUpdateTableName(), ErrorText(query.lastError())));
}

// --- Schema ------------------------------------------------------------------------------------------------

void TSQLTable::InternalInitFieldDefs() {
    if (FTableName.isEmpty())
        throw EDatabaseError(QStringLiteral("No table name given"));
    Connection().Open();
    FSQLite = Connection().IsSQLite();
    FColumns.clear();
    FKeyFields.clear();
    FRowIdField = -1;
    FRowIdName.clear();
    FKeyed = false;
    if (FSQLite)
        ReadSQLiteSchema();
    else
        ReadDriverSchema();
    DefineFields();
}

void TSQLTable::ReadSQLiteSchema() {
    QSqlQuery master = Prepare(QStringLiteral(
        "SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table', 'view')"));
    master.addBindValue(FTableName);
    Execute(master, QStringLiteral("read"));
    if (!master.next())
        throw EDatabaseError(QStringLiteral("Table '%1' not found").arg(FTableName));
    const bool isView = master.value(0).toString() == QLatin1String("view");
    const QString sql = master.value(1).toString();
    static const QRegularExpression withoutRowId(QStringLiteral("\\bWITHOUT\\s+ROWID\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression autoIncrement(QStringLiteral("\\bAUTOINCREMENT\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const bool hasRowId = !isView && !withoutRowId.match(sql).hasMatch();

    QSqlQuery info =
        Prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"));
    info.addBindValue(FTableName);
    Execute(info, QStringLiteral("read"));
    int primaryKeys = 0;
    while (info.next()) {
        TColumnInfo column;
        column.Name = info.value(0).toString();
        column.DeclaredType = info.value(1).toString();
        column.NotNull = info.value(2).toInt() != 0;
        column.HasDefault = !info.value(3).isNull();
        column.PrimaryKey = info.value(4).toInt() > 0;
        primaryKeys += column.PrimaryKey ? 1 : 0;
        FColumns.push_back(column);
    }
    if (FColumns.empty())
        throw EDatabaseError(QStringLiteral("Table '%1' not found").arg(FTableName));

    for (std::size_t i = 0; i < FColumns.size(); ++i) {
        const TColumnInfo& column = FColumns[i];
        if (column.PrimaryKey && primaryKeys == 1 && hasRowId &&
            column.DeclaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            FRowIdField = int(i);
        if (column.PrimaryKey)
            FKeyFields.push_back(int(i));
    }
    if (FRowIdField < 0 && hasRowId) {
        // The rowid has three names; a table may use some of them for its own columns.
        for (const char* name : {"rowid", "_rowid_", "oid"}) {
            const bool taken = std::any_of(FColumns.begin(), FColumns.end(), [name](const TColumnInfo& c) {
                return c.Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
            });
            if (!taken) {
                FRowIdName = QLatin1String(name);
                break;
            }
        }
    }
    FKeyed = FRowIdField >= 0 || !FRowIdName.isEmpty() || (!isView && !FKeyFields.empty());
    if (FRowIdField >= 0 && autoIncrement.match(sql).hasMatch())
        FColumns[std::size_t(FRowIdField)].DeclaredType = QStringLiteral("AUTOINC");
}

void TSQLTable::ReadDriverSchema() {
    const QSqlDatabase db = Connection().GetDatabase();
    const QSqlRecord record = db.record(FTableName);
    if (record.isEmpty())
        throw EDatabaseError(QStringLiteral("Table '%1' not found").arg(FTableName));
    const QSqlIndex primary = db.primaryIndex(FTableName);
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        TColumnInfo column;
        column.Name = field.name();
        column.DeclaredType = QString::fromLatin1(field.metaType().name());
        column.NotNull = field.requiredStatus() == QSqlField::Required;
        column.HasDefault = field.defaultValue().isValid() || field.isAutoValue();
        column.PrimaryKey = primary.contains(field.name());
        if (column.PrimaryKey)
            FKeyFields.push_back(i);
        FColumns.push_back(column);
    }
    FKeyed = !FKeyFields.empty();
}

void TSQLTable::DefineFields() {
    TFieldDefs& defs = GetFieldDefs();
    defs.Clear();
    const QSqlRecord record = FSQLite ? QSqlRecord() : Connection().GetDatabase().record(FTableName);
    for (std::size_t i = 0; i < FColumns.size(); ++i) {
        const TColumnInfo& column = FColumns[i];
        int size = 0;
        int precision = 0;
        TFieldType type = TFieldType::ftAutoInc;
        if (column.DeclaredType != QLatin1String("AUTOINC"))
            type = FSQLite ? FieldTypeFromDeclared(column.DeclaredType, size, precision)
                           : FieldTypeFromMeta(record.field(int(i)).metaType());
        const bool rowId = int(i) == FRowIdField;
        TFieldDef& def = defs.Add(column.Name, type, size, column.NotNull && !column.HasDefault && !rowId);
        def.SetPrecision(precision);
        if (rowId) {
            def.SetAutoGenerateValue(TAutoRefreshFlag::arAutoInc);
            def.SetReadOnly(true); // the record's identity: writes are keyed by it
        } else if (column.HasDefault) {
            def.SetAutoGenerateValue(TAutoRefreshFlag::arDefault);
        }
    }
}

// --- Reading -----------------------------------------------------------------------------------------------

QString TSQLTable::SelectList() const {
    QStringList names;
    if (!FRowIdName.isEmpty())
        names << FRowIdName;
    for (const TColumnInfo& column : FColumns)
        names << Quote(column.Name);
    return names.join(QLatin1String(", "));
}

QString TSQLTable::KeyCondition() const {
    if (!FRowIdName.isEmpty())
        return FRowIdName + QLatin1String(" = ?");
    if (FRowIdField >= 0)
        return Quote(FColumns[std::size_t(FRowIdField)].Name) + QLatin1String(" = ?");
    QStringList parts;
    for (int field : FKeyFields)
        parts << Quote(FColumns[std::size_t(field)].Name) + QLatin1String(" = ?");
    return parts.join(QLatin1String(" AND "));
}

QString TSQLTable::KeyColumns() const {
    if (!FRowIdName.isEmpty())
        return FRowIdName;
    if (FRowIdField >= 0)
        return Quote(FColumns[std::size_t(FRowIdField)].Name);
    QStringList names;
    for (int field : FKeyFields)
        names << Quote(FColumns[std::size_t(field)].Name);
    return names.join(QLatin1String(", "));
}

Variant TSQLTable::GetRecordKey(int row) const {
    if (!FRowIdName.isEmpty())
        return Variant(FRowIds[std::size_t(row)]);
    if (FRowIdField >= 0)
        return GetPostedValue(row, FRowIdField);
    if (FKeyFields.size() == 1)
        return GetPostedValue(row, FKeyFields.front());
    if (FKeyFields.empty())
        return TDataSet::GetRecordKey(row);
    // Several key columns: their values with their kinds, in one text that no two keys share.
    QString key;
    for (int field : FKeyFields) {
        const Variant value = GetPostedValue(row, field);
        const QString text = value.DisplayText();
        key += QString::number(int(value.VarType())) + QLatin1Char(':') + QString::number(text.size()) +
               QLatin1Char(':') + text;
    }
    return Variant(key);
}

void TSQLTable::InternalLoad() {
    const QString table = Quote(FTableName);
    QSqlQuery count = Prepare(QStringLiteral("SELECT count(*) FROM ") + table);
    Execute(count, QStringLiteral("read"));
    const qsizetype expected = count.next() ? qsizetype(count.value(0).toLongLong()) : 0;
    for (int i = 0; i < GetColumnCount(); ++i)
        GetColumn(i).Reserve(expected);
    FRowIds.clear();
    if (!FRowIdName.isEmpty())
        FRowIds.reserve(std::size_t(expected));

    QString sql = QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + table;
    // Records come in key order: a database keeps no order of its own without one.
    const QString key = KeyColumns();
    if (!key.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + key;
    if (FSQLite && LoadNative(sql))
        return;
    QSqlQuery query(Connection().GetDatabase());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EDatabaseError(
            QStringLiteral("Cannot read table '%1': %2").arg(FTableName, ErrorText(query.lastError())));
    const int offset = FRowIdName.isEmpty() ? 0 : 1;
    while (query.next()) {
        if (offset)
            FRowIds.push_back(query.value(0).toLongLong());
        for (int i = 0; i < GetColumnCount(); ++i)
            AppendCell(i, query.value(i + offset));
    }
    if (query.lastError().isValid())
        throw EDatabaseError(
            QStringLiteral("Cannot read table '%1': %2").arg(FTableName, ErrorText(query.lastError())));
}

bool TSQLTable::LoadNative(const QString& sql) {
    TSQLiteLoadTarget target;
    if (!FRowIdName.isEmpty())
        target.Columns.push_back(nullptr);
    for (int i = 0; i < GetColumnCount(); ++i)
        target.Columns.push_back(&GetColumn(i));
    const int offset = FRowIdName.isEmpty() ? 0 : 1;
    target.AppendGeneral = [this, offset](int column, const QVariant& value) {
        AppendCell(column - offset, value);
    };
    target.AppendRowId = [this](qint64 value) { FRowIds.push_back(value); };
    try {
        return LoadSQLiteRows(Connection().GetDatabase(), sql, target);
    } catch (const EDatabaseError& error) {
        throw EDatabaseError(QStringLiteral("Cannot read table '%1': %2").arg(FTableName, error.Message()));
    }
}

void TSQLTable::AppendCell(int field, const QVariant& value) {
    TQuorColumn& column = GetColumn(field);
    if (value.isNull()) {
        column.AppendNull();
        return;
    }
    bool ok = false;
    switch (column.GetKind()) {
    case TStorageKind::Integer:
        if (value.typeId() == QMetaType::LongLong) {
            column.AppendInteger(value.toLongLong());
            return;
        }
        break;
    case TStorageKind::Float: {
        const double d = value.toDouble(&ok);
        if (ok) {
            column.AppendFloat(d);
            return;
        }
        break;
    }
    case TStorageKind::Text:
        if (value.typeId() == QMetaType::QString) {
            column.AppendText(value.toString());
            return;
        }
        break;
    case TStorageKind::Bytes:
        if (value.typeId() == QMetaType::QByteArray) {
            column.AppendBytes(value.toByteArray());
            return;
        }
        break;
    default:
        break;
    }
    column.Insert(column.Count(), FromDatabase(field, value));
}

// A stored value in the field's type when it converts faithfully; anything else (a text in a number column,
// a fraction in an integer one, a blob in a text one) is kept as the database holds it.
Variant TSQLTable::FromDatabase(int field, const QVariant& value) const {
    if (value.isNull())
        return Variant::Null();
    const TField* f = GetFields().GetField(field);
    const TStorageKind kind = StorageKindOf(f->GetDataType());
    Variant v = Variant::FromQVariant(value);
    if (f->IsDateTimeField() && (v.IsFloat() || v.IsOrdinal()))
        v = Variant::FromDateTime(v.ToDouble() - JulianDayOfDateTimeEpoch); // SQLite's own day numbers
    if (kind == TStorageKind::Bytes && v.IsString())
        v = Variant(v.ToString().toUtf8());
    const TVarType target = ValueTypeOf(f->GetDataType());
    Variant converted;
    if (target == TVarType::varEmpty || v.VarType() == target)
        return v;
    if (v.TryConvertTo(target, converted) && IsFaithfulConversion(v, converted))
        return converted;
    return v;
}

QVariant TSQLTable::ToDatabase(int field, const Variant& value) const {
    const TField* f = GetFields().GetField(field);
    const TStorageKind kind = StorageKindOf(f->GetDataType());
    if (value.IsClear())
        return TypedNull(kind);
    if (!FitsStorageKind(kind, value))
        return value.ToQVariant(); // kept as given, as the field kept it
    switch (kind) {
    case TStorageKind::Integer:
        return QVariant(qlonglong(value.ToInt64()));
    case TStorageKind::Float:
        return QVariant(value.ToDouble());
    case TStorageKind::Currency:
        return QVariant(value.ToCurrency().ToString()); // exact decimal text
    case TStorageKind::DateTime:
        if (FSQLite)
            return QVariant(DateTimeText(f->GetDataType(), value.ToDateTime()));
        return DateTimeToQt(value.ToDateTime());
    case TStorageKind::Boolean:
        return FSQLite ? QVariant(qlonglong(value.ToBoolean() ? 1 : 0)) : QVariant(value.ToBoolean());
    case TStorageKind::Text:
        return QVariant(value.ToString());
    case TStorageKind::Bytes:
        return QVariant(value.ToBytes());
    case TStorageKind::Any:
        break;
    }
    return value.ToQVariant();
}

void TSQLTable::InternalClose() {
    FRowIds.clear();
    FRowIds.shrink_to_fit();
}

// --- Writing -----------------------------------------------------------------------------------------------

void TSQLTable::BindKey(QSqlQuery& query, int row) const {
    if (!FRowIdName.isEmpty()) {
        query.addBindValue(qlonglong(FRowIds[std::size_t(row)]));
        return;
    }
    if (FRowIdField >= 0) {
        query.addBindValue(qlonglong(GetColumn(FRowIdField).Get(row).ToInt64()));
        return;
    }
    for (int field : FKeyFields)
        query.addBindValue(ToDatabase(field, GetColumn(field).Get(row)));
}

void TSQLTable::InternalInsert(int row, TRecordBuffer& buffer) {
    QUOR_ASSERT(FKeyed);
    QStringList names;
    QStringList marks;
    std::vector<int> fields;
    for (int i = 0; i < GetFieldCount(); ++i) {
        if (!buffer.Assigned[std::size_t(i)])
            continue; // the database supplies its default (or Null)
        names << Quote(FColumns[std::size_t(i)].Name);
        marks << QStringLiteral("?");
        fields.push_back(i);
    }
    const QString table = Quote(GetUpdateTableName());
    const QString sql =
        fields.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    QSqlQuery query = Prepare(sql);
    for (int field : fields)
        query.addBindValue(ToDatabase(field, buffer.Values[std::size_t(field)]));
    Execute(query, QStringLiteral("insert into"));
    const QVariant rowId = query.lastInsertId();
    ReadGenerated(buffer, rowId);
    if (!FRowIdName.isEmpty())
        FRowIds.insert(FRowIds.begin() + row, rowId.toLongLong());
}

// After an insert the database holds values we did not send (the key, defaults): read the row back. The
// insert has already happened, so a failed read-back keeps what we have rather than raising.
void TSQLTable::ReadGenerated(TRecordBuffer& buffer, const QVariant& rowId) {
    QString condition;
    std::vector<QVariant> keys;
    if (FSQLite && (FRowIdField >= 0 || !FRowIdName.isEmpty()) && rowId.isValid()) {
        condition = (FRowIdName.isEmpty() ? Quote(FColumns[std::size_t(FRowIdField)].Name) : FRowIdName) +
                    QLatin1String(" = ?");
        keys.push_back(rowId);
    } else {
        if (FKeyFields.size() == 1 && rowId.isValid() && buffer.Values[std::size_t(FKeyFields[0])].IsClear())
            buffer.Values[std::size_t(FKeyFields[0])] = Variant::FromQVariant(rowId);
        QStringList parts;
        for (int field : FKeyFields) {
            if (buffer.Values[std::size_t(field)].IsClear())
                return; // no way to find the row again
            parts << Quote(FColumns[std::size_t(field)].Name) + QLatin1String(" = ?");
            keys.push_back(ToDatabase(field, buffer.Values[std::size_t(field)]));
        }
        condition = parts.join(QLatin1String(" AND "));
    }
    QSqlQuery query(Connection().GetDatabase());
    if (!query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                           .arg(SelectList(), Quote(GetUpdateTableName()), condition)))
        return;
    for (const QVariant& key : keys)
        query.addBindValue(key);
    if (!query.exec() || !query.next())
        return;
    const int offset = FRowIdName.isEmpty() ? 0 : 1;
    for (int i = 0; i < GetFieldCount(); ++i)
        buffer.Values[std::size_t(i)] = FromDatabase(i, query.value(i + offset));
}

void TSQLTable::InternalUpdate(int row, TRecordBuffer& buffer) {
    QUOR_ASSERT(FKeyed);
    QStringList assignments;
    std::vector<int> fields;
    for (int i = 0; i < GetFieldCount(); ++i) {
        if (!buffer.Assigned[std::size_t(i)])
            continue; // untouched values are not rewritten
        assignments << Quote(FColumns[std::size_t(i)].Name) + QLatin1String(" = ?");
        fields.push_back(i);
    }
    if (fields.empty())
        return;
    QSqlQuery query =
        Prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(Quote(GetUpdateTableName()), assignments.join(QLatin1String(", ")), KeyCondition()));
    for (int field : fields)
        query.addBindValue(ToDatabase(field, buffer.Values[std::size_t(field)]));
    BindKey(query, row);
    Execute(query, QStringLiteral("update"));
    if (query.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("Cannot update table '%1': the record no longer exists")
                                 .arg(GetUpdateTableName()));
}

void TSQLTable::InternalDelete(int row) {
    QUOR_ASSERT(FKeyed);
    QSqlQuery query =
        Prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quote(GetUpdateTableName()), KeyCondition()));
    BindKey(query, row);
    Execute(query, QStringLiteral("delete from"));
    if (query.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("Cannot delete from table '%1': the record no longer exists")
                                 .arg(GetUpdateTableName()));
    if (!FRowIdName.isEmpty())
        FRowIds.erase(FRowIds.begin() + row);
}

} // namespace Quor
