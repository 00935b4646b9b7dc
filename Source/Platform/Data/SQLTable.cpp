/*
 * Reads one database table in full into the data set's columns and writes single-record inserts,
 * updates and deletes back to it. InternalInitFieldDefs reads the schema (the SQLite catalog, the
 * PostgreSQL catalog or the Qt driver's record) into FColumns and the key members, and
 * DefineFields turns them into field definitions. InternalLoad then fetches every row through the
 * native SQLite loader, the PostgreSQL batch loader or a forward-only QSqlQuery. Writes locate a
 * record by a hidden rowid (kept per row in FRowIds), an integer rowid alias, or the primary key
 * columns; updates are refused when the stored values changed, setting FRefusedAsChanged for
 * Refresh.
 */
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

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

QUOR_UNIT("Source/Platform/Data/SQLTable");

namespace Quor {

namespace {

// Days between the Julian day epoch and the date-time epoch 1899-12-30.
constexpr double JulianDayOfDateTimeEpoch = 2415018.5;

// Prefers the database's own message over Qt's combined text when the driver supplied one; every
// error built from a QSqlError in this file goes through here.
QString ErrorText(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

// Declared column types to field types, after SQLite's affinity rules, with the common names of dates,
// money, Booleans and pictures recognised first.
TFieldType FieldTypeFromDeclared(const QString& declared, int& size, int& precision) {
    // Only the first "(n)" or "(n, m)" is used: `first` is n, `second` is m or -1, and `base` is
    // the text before the parentheses. Example: "decimal(10, 2)" gives base "DECIMAL", first 10
    // and second 2, so ftBCD with size 2 and precision 10. "VARCHAR(40)" gives ftWideString of
    // size 40, and "NUMERIC" with no parentheses falls through every test to ftFloat.
    const QString upper = declared.trimmed().toUpper();
    static const QRegularExpression sizes(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch match = sizes.match(upper);
    const int first = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int second = match.hasMatch() && !match.captured(2).isEmpty() ? match.captured(2).toInt() : -1;
    const QString base = match.hasMatch() ? upper.left(match.capturedStart()).trimmed() : upper;
    // Reset here so that only the BCD and sized-string results carry a size or precision back to
    // the caller.
    size = 0;
    precision = 0;
    // A column declared without any type maps to a text.
    if (base.isEmpty())
        return TFieldType::ftWideString;
    if (base == QLatin1String("DATE"))
        return TFieldType::ftDate;
    if (base == QLatin1String("TIME"))
        return TFieldType::ftTime;
    // Prefix tests, so longer spellings such as "DATETIME2" or "TIMESTAMP WITH TIME ZONE" also
    // become date-times; these named types are tested before the affinity rules below.
    if (base.startsWith(QLatin1String("DATETIME")) || base.startsWith(QLatin1String("TIMESTAMP")))
        return TFieldType::ftDateTime;
    if (base.startsWith(QLatin1String("BOOL")) || base == QLatin1String("BIT"))
        return TFieldType::ftBoolean;
    if (base == QLatin1String("MONEY") || base == QLatin1String("CURRENCY") ||
        base == QLatin1String("SMALLMONEY"))
        return TFieldType::ftCurrency;
    // DECIMAL and NUMERIC become exact BCD only with an explicit scale of 0 to 4; without a scale,
    // or with more decimals, they fall through to ftFloat at the end.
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
    // Exact names are checked before the "INT" substring test, which would otherwise turn them
    // into 64-bit fields.
    if (base == QLatin1String("INT") || base == QLatin1String("INT4") || base == QLatin1String("MEDIUMINT"))
        return TFieldType::ftInteger;
    if (base.contains(QLatin1String("INT")))
        return TFieldType::ftLargeint; // INTEGER holds 64 bits in SQLite
    // SQLite's text affinity: a sized CHAR or VARCHAR becomes a string of that size, while an
    // unsized one, or any type naming TEXT (even with a size), becomes a memo.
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

// Field types for drivers other than SQLite and PostgreSQL, from the metatype the Qt driver
// reports for the column; unlisted types, QString among them, become wide strings. This path never
// yields single, BCD or currency fields.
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

// Text form of a date-time for SQLite storage and PostgreSQL parameters. Milliseconds appear only
// when nonzero: 12:30:05.250 gives "12:30:05.250", while 12:30:05.000 gives "12:30:05".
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

// A Null that still carries a type, so the driver binds a Null of the column's kind. Boolean uses
// the integer type because SQLite receives Booleans as 0 and 1 (see ToDatabase); currency,
// date-time, text and Any all bind as a string Null.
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

// What a PostgreSQL catalog type turns into: the field type, its size and precision, the decoder
// for the wire value, and a cast appended to the column in the select list (see ReadExpression). A
// null Cast reads the column as it is; the defaults describe a memo read through ::text.
struct TPostgresType {
    TFieldType Type = TFieldType::ftWideMemo;
    int Size = 0;
    int Precision = 0;
    TPGWireType Wire = TPGWireType::Text;
    const char* Cast = "::text"; // types without a decoder of their own travel as text
};

// The server's header of a type modifier (its length word), and a numeric's precision and scale in it.
constexpr int TypeModifierHeader = 4;
constexpr int NumericModifierBits = 16;
constexpr int NumericModifierMask = 0xffff;
// Numbers that fit the currency storage: at most four decimals and fourteen whole digits.
constexpr int CurrencyDecimals = 4;
constexpr int CurrencyWholeDigits = 14;

// Catalog type names (of the base type, for domains) to field types.
TPostgresType PostgresType(const QString& name, int modifier) {
    // `modifier` is the catalog's type modifier; -1 means none, which gives length 0. Example:
    // varchar(40) has modifier 44, so length 40. numeric(12,2) has modifier (12 << 16 | 2) + 4 =
    // 786438, so length 786434, precision 12 and scale 2.
    const int length = modifier >= TypeModifierHeader ? modifier - TypeModifierHeader : 0;
    const auto is = [&name](const char* candidate) { return name == QLatin1String(candidate); };
    if (is("int2"))
        return {TFieldType::ftSmallint, 0, 0, TPGWireType::Int2, nullptr};
    if (is("int4"))
        return {TFieldType::ftInteger, 0, 0, TPGWireType::Int4, nullptr};
    if (is("int8"))
        return {TFieldType::ftLargeint, 0, 0, TPGWireType::Int8, nullptr};
    if (is("float4"))
        return {TFieldType::ftSingle, 0, 0, TPGWireType::Float4, nullptr};
    if (is("float8"))
        return {TFieldType::ftFloat, 0, 0, TPGWireType::Float8, nullptr};
    if (is("bool"))
        return {TFieldType::ftBoolean, 0, 0, TPGWireType::Bool, nullptr};
    // Money is cast to numeric so that the numeric decoder reads it into a currency field.
    if (is("money"))
        return {TFieldType::ftCurrency, 0, 0, TPGWireType::Numeric, "::numeric"};
    if (is("numeric")) {
        const int precision = (length >> NumericModifierBits) & NumericModifierMask;
        const int scale = length & NumericModifierMask;
        // The exact-storage limits. numeric(18,4) has 14 whole digits and fits as BCD;
        // numeric(20,2) has 18 whole digits and becomes float8. A numeric without a modifier fails
        // the first test and also becomes float8.
        if (modifier >= TypeModifierHeader && scale <= CurrencyDecimals &&
            precision - scale <= CurrencyWholeDigits)
            return {TFieldType::ftBCD, scale, precision, TPGWireType::Numeric, nullptr};
        return {TFieldType::ftFloat, 0, 0, TPGWireType::Float8, "::float8"}; // beyond the exact storage
    }
    // bpchar is char(n). An unsized varchar has length 0 and becomes a memo, like text.
    if (is("varchar") || is("bpchar"))
        return {length > 0 ? TFieldType::ftWideString : TFieldType::ftWideMemo, length, 0, TPGWireType::Text,
                nullptr};
    if (is("text") || is("name") || is("citext"))
        return {TFieldType::ftWideMemo, 0, 0, TPGWireType::Text, nullptr};
    if (is("bytea"))
        return {TFieldType::ftBlob, 0, 0, TPGWireType::Bytea, nullptr};
    if (is("date"))
        return {TFieldType::ftDate, 0, 0, TPGWireType::Date, nullptr};
    if (is("time"))
        return {TFieldType::ftTime, 0, 0, TPGWireType::Time, nullptr};
    // The time-zone types are cast to their plain forms, so the offset is dropped and the value is
    // read as local to the session.
    if (is("timetz"))
        return {TFieldType::ftTime, 0, 0, TPGWireType::Time, "::time"};
    if (is("timestamp"))
        return {TFieldType::ftDateTime, 0, 0, TPGWireType::Timestamp, nullptr};
    if (is("timestamptz")) // shown in the session's time zone, which is this computer's
        return {TFieldType::ftDateTime, 0, 0, TPGWireType::Timestamp, "::timestamp"};
    // A uuid is decoded as text into a GUID field.
    if (is("uuid"))
        return {TFieldType::ftGuid, 0, 0, TPGWireType::Text, "::text"};
    // Any other type gets the defaults: a memo read through ::text.
    return {};
}

// Catalog Booleans are read back as text: only "t" is true, and anything else, including the empty
// text of a Null, counts as false.
bool CatalogFlag(const QString& text) {
    return text == QLatin1String("t");
}

// Rows per batch when the connection gives no "FetchRows".
constexpr int DefaultFetchRows = 2000;

} // namespace

// Closes first, then unregisters, so a later Close of the connection never reaches a destroyed
// table.
TSQLTable::~TSQLTable() {
    Close();
    if (FConnection)
        FConnection->RemoveTable(this);
}

// Setting the same connection again is a no-op. Otherwise the table is closed before the switch,
// so loaded rows never outlive the connection they came from, and the registration moves with the
// pointer.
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

// The loaded columns and keys belong to the current name, so the name can only change while the
// data set is closed.
void TSQLTable::SetTableName(const QString& value) {
    if (IsActive())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    FTableName = value;
}

// Every database access in this file goes through here, so a table without a connection raises
// instead of dereferencing null.
TSQLConnection& TSQLTable::Connection() const {
    if (!FConnection)
        throw EDatabaseError(QStringLiteral("No connection assigned to the table"));
    return *FConnection;
}

QString TSQLTable::Quote(const QString& name) const {
    return Connection().QuoteIdentifier(name);
}

// FPostgres and FSchemaName are set by ReadPostgresSchema, so qualifying applies only after the
// schema has been read on PostgreSQL. Every other database gets the bare quoted name.
QString TSQLTable::QualifiedName(const QString& table) const {
    if (FPostgres && !FSchemaName.isEmpty())
        return Quote(FSchemaName) + QLatin1Char('.') + Quote(table);
    return Quote(table);
}

// A null raw handle is reported as not connected, and no PostgreSQL call is made.
pg_conn* TSQLTable::PostgresConnection() const {
    pg_conn* handle = PostgresHandle(Connection().GetDatabase());
    if (!handle)
        throw EDatabaseError(QStringLiteral("Cannot access table '%1': not connected").arg(FTableName));
    return handle;
}

// Wraps a failed prepare in an EDatabaseError naming FTableName.
QSqlQuery TSQLTable::Prepare(const QString& sql) const {
    QSqlQuery query(Connection().GetDatabase());
    if (!query.prepare(sql))
        throw EDatabaseError(
            QStringLiteral("Cannot access table '%1': %2").arg(FTableName, ErrorText(query.lastError())));
    return query;
}

// `action` completes the phrase: "insert into" gives "Cannot insert into table 'T': ...". The name
// shown is GetUpdateTableName, not FTableName.
void TSQLTable::Execute(QSqlQuery& query, const QString& action) const {
    if (!query.exec())
        throw EDatabaseError(QStringLiteral("Cannot %1 table '%2': %3")
                                 .arg(action, GetUpdateTableName(), ErrorText(query.lastError())));
}

// --- Schema ------------------------------------------------------------------------------------------------

void TSQLTable::InternalInitFieldDefs() {
    // Opens the connection if needed. FPostgres also requires a raw handle, so without one a
    // PostgreSQL connection falls back to the generic driver path. All key state is reset before a
    // reader runs, so a reopen under another name keeps nothing from the old table. DefineFields
    // must follow the reader because it builds fields from FColumns.
    if (FTableName.isEmpty())
        throw EDatabaseError(QStringLiteral("No table name given"));
    Connection().Open();
    FSQLite = Connection().IsSQLite();
    FPostgres = Connection().IsPostgres() && PostgresHandle(Connection().GetDatabase()) != nullptr;
    FSchemaName.clear();
    FColumns.clear();
    FKeyFields.clear();
    FRowIdField = -1;
    FRowIdName.clear();
    FKeyed = false;
    if (FSQLite)
        ReadSQLiteSchema();
    else if (FPostgres)
        ReadPostgresSchema();
    else
        ReadDriverSchema();
    DefineFields();
}

void TSQLTable::ReadSQLiteSchema() {
    // Matches the name case-insensitively, as SQLite resolves names, and only tables or views. The
    // stored CREATE text is kept for the WITHOUT ROWID and AUTOINCREMENT tests.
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
    // Views and WITHOUT ROWID tables have no rowid, so they can only be keyed by declared key
    // columns.
    const bool hasRowId = !isView && !withoutRowId.match(sql).hasMatch();

    // "notnull" is quoted because NOTNULL is an SQLite keyword. pk is the column's position in the
    // primary key, 0 when it is not part of it; here it only marks membership, so FKeyFields
    // follow column order.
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
    // A name found in sqlite_master but with no columns reported is treated as missing too.
    if (FColumns.empty())
        throw EDatabaseError(QStringLiteral("Table '%1' not found").arg(FTableName));

    for (std::size_t i = 0; i < FColumns.size(); ++i) {
        const TColumnInfo& column = FColumns[i];
        // Only a lone key column declared exactly INTEGER on a rowid table is SQLite's rowid
        // alias. "id INTEGER PRIMARY KEY" qualifies; "id INT PRIMARY KEY" does not, so such a
        // table keeps a hidden rowid as well.
        if (column.PrimaryKey && primaryKeys == 1 && hasRowId &&
            column.DeclaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            FRowIdField = int(i);
        if (column.PrimaryKey)
            FKeyFields.push_back(int(i));
    }
    // Picks the first rowid name no column uses: a table with its own "rowid" column reads the
    // hidden one as "_rowid_".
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
    // A view is never keyed, since it has no rowid and the key-column case excludes it, so writes
    // to it are refused.
    FKeyed = FRowIdField >= 0 || !FRowIdName.isEmpty() || (!isView && !FKeyFields.empty());
    // Marks the rowid alias with the "AUTOINC" type name, which DefineFields maps to ftAutoInc.
    if (FRowIdField >= 0 && autoIncrement.match(sql).hasMatch())
        FColumns[std::size_t(FRowIdField)].DeclaredType = QStringLiteral("AUTOINC");
}

// Generic Qt driver path. DeclaredType only holds the metatype name here; DefineFields reads the
// record again for the types and relies on it having the same column order as FColumns. Keys come
// from the primary index, in column order.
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

void TSQLTable::ReadPostgresSchema() {
    pg_conn* handle = PostgresConnection();
    const QString schema = Connection().GetSchema();
    const auto fail = [this](const EDatabaseError& error) {
        return EDatabaseError(QStringLiteral("Cannot read table '%1': %2").arg(FTableName, error.Message()));
    };
    try {
        // The name is quoted on the server from the bound text, then resolved as the server resolves names.
        const TPGResult table = PostgresExec(
            handle,
            QStringLiteral("SELECT c.oid, c.relkind, n.nspname FROM pg_catalog.pg_class c "
                           "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE c.oid = to_regclass(CASE WHEN $1::text = '' THEN quote_ident($2::text) "
                           "ELSE quote_ident($1::text) || '.' || quote_ident($2::text) END)"),
            {TPGParam::Text(schema), TPGParam::Text(FTableName)});
        // to_regclass yields null for a name that does not resolve, which the query returns as a
        // row with a null oid. The message names the schema when one was given.
        if (table.RowCount() == 0 || table.IsNull(0, 0)) {
            if (schema.isEmpty())
                throw EDatabaseError(QStringLiteral("Table '%1' not found").arg(FTableName));
            throw EDatabaseError(
                QStringLiteral("Table '%1' not found in schema '%2'").arg(FTableName, schema));
        }
        // FRelation holds the oid as text and is reused by the column query below and by
        // LoadPostgres's row count. FSchemaName is the schema the name actually resolved to, even
        // when no "Schema" was set, so QualifiedName qualifies every later statement.
        FRelation = table.Text(0, 0);
        const QString& relation = FRelation;
        const QString kind = table.Text(0, 1);
        FSchemaName = table.Text(0, 2);
        // Only ordinary ('r') and partitioned ('p') tables are keyed; views and other relations
        // load read-only.
        const bool isTable = kind == QLatin1String("r") || kind == QLatin1String("p");
        // Per column: the name, the base type for domains, the domain's modifier when it is a
        // domain, not-null and default merged from column and domain, identity kind, generated
        // kind, whether the default calls nextval, and the 1-based position in the primary key (0
        // otherwise). Dropped and system columns are skipped, and attnum order matches the select
        // list.
        const TPGResult columns = PostgresExec(
            handle,
            QStringLiteral(
                "SELECT a.attname, bt.typname, "
                "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END, "
                "a.attnotnull OR t.typnotnull, a.atthasdef OR t.typdefault IS NOT NULL, a.attidentity, "
                "a.attgenerated, coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', "
                "false), "
                "CASE WHEN a.attnum = ANY (i.indkey) THEN array_position(i.indkey::int2[], a.attnum) - "
                "array_lower(i.indkey::int2[], 1) + 1 ELSE 0 END "
                "FROM pg_catalog.pg_attribute a "
                "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
                "JOIN pg_catalog.pg_type bt ON bt.oid = CASE WHEN t.typtype = 'd' THEN t.typbasetype "
                "ELSE t.oid END "
                "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                "LEFT JOIN pg_catalog.pg_index i ON i.indrelid = a.attrelid AND i.indisprimary "
                "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
            {TPGParam::Text(relation)});
        // Sorted by key position, so FKeyFields, ORDER BY and the key conditions follow the key's
        // declared column order.
        std::vector<std::pair<int, int>> keys; // (position in the key, field)
        for (int r = 0; r < columns.RowCount(); ++r) {
            TColumnInfo column;
            column.Name = columns.Text(r, 0);
            column.DeclaredType = columns.Text(r, 1);
            const TPostgresType type = PostgresType(column.DeclaredType, columns.Text(r, 2).toInt());
            column.Type = type.Type;
            column.Size = type.Size;
            column.Precision = type.Precision;
            column.Wire = type.Wire;
            column.Cast = type.Cast ? QLatin1String(type.Cast) : QString();
            column.NotNull = CatalogFlag(columns.Text(r, 3));
            const QString identity = columns.Text(r, 5);
            const bool generated = !columns.Text(r, 6).isEmpty();
            // An identity column, or a serial-style nextval default, is generated by the server.
            column.AutoInc = !identity.isEmpty() || CatalogFlag(columns.Text(r, 7));
            column.HasDefault = CatalogFlag(columns.Text(r, 4)) || column.AutoInc || generated;
            // Columns the server always computes refuse values; so do views here.
            column.ReadOnly = identity == QLatin1String("a") || generated;
            const int keyPosition = columns.Text(r, 8).toInt();
            column.PrimaryKey = keyPosition > 0;
            if (column.PrimaryKey)
                keys.emplace_back(keyPosition, r);
            FColumns.push_back(column);
        }
        std::sort(keys.begin(), keys.end());
        for (const auto& key : keys)
            FKeyFields.push_back(key.second);
        // Catalog errors are rethrown naming the table; other exceptions pass through unchanged.
        FKeyed = isTable && !FKeyFields.empty();
    } catch (const EPostgresError& error) {
        throw fail(error);
    }
}

void TSQLTable::DefineFields() {
    // A field is required only when the column is NOT NULL and the database cannot fill it, so a
    // defaulted column is never demanded from the user.
    TFieldDefs& defs = GetFieldDefs();
    defs.Clear();
    if (FPostgres) {
        for (const TColumnInfo& column : FColumns) {
            // A generated whole-number key is the record's identity: writes are keyed by it.
            const bool identity = column.AutoInc && column.PrimaryKey;
            // Example: "id serial primary key" is int4 with a nextval default, so it becomes a
            // read-only ftAutoInc with arAutoInc. An int8 identity key stays ftLargeint but is
            // still read-only.
            const TFieldType type =
                identity && column.Type == TFieldType::ftInteger ? TFieldType::ftAutoInc : column.Type;
            TFieldDef& def = defs.Add(column.Name, type, column.Size, column.NotNull && !column.HasDefault);
            def.SetPrecision(column.Precision);
            def.SetReadOnly(column.ReadOnly || identity);
            if (column.AutoInc)
                def.SetAutoGenerateValue(TAutoRefreshFlag::arAutoInc);
            else if (column.HasDefault)
                def.SetAutoGenerateValue(TAutoRefreshFlag::arDefault);
        }
        return;
    }
    // SQLite types come from the declared text. Other drivers take metatypes from the driver's
    // record by position i, which matches FColumns because ReadDriverSchema built it from the same
    // record.
    const QSqlRecord record = FSQLite ? QSqlRecord() : Connection().GetDatabase().record(FTableName);
    for (std::size_t i = 0; i < FColumns.size(); ++i) {
        const TColumnInfo& column = FColumns[i];
        int size = 0;
        int precision = 0;
        // Starts as ftAutoInc so that the "AUTOINC" marker from ReadSQLiteSchema needs no further
        // mapping.
        TFieldType type = TFieldType::ftAutoInc;
        if (column.DeclaredType != QLatin1String("AUTOINC"))
            type = FSQLite ? FieldTypeFromDeclared(column.DeclaredType, size, precision)
                           : FieldTypeFromMeta(record.field(int(i)).metaType());
        // The rowid alias is never required, since SQLite assigns it when it is left empty.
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
    // The hidden rowid comes first, so every reader shifts column indices by one when FRowIdName
    // is set (InternalLoad, LoadNative, ReadGenerated).
    QStringList names;
    if (!FRowIdName.isEmpty())
        names << FRowIdName;
    for (const TColumnInfo& column : FColumns)
        names << ReadExpression(column);
    return names.join(QLatin1String(", "));
}

QString TSQLTable::ReadExpression(const TColumnInfo& column) const {
    // The cast is applied only on PostgreSQL. For example, a timestamptz column reads as the
    // quoted name followed by ::timestamp.
    return FPostgres && !column.Cast.isEmpty() ? Quote(column.Name) + column.Cast : Quote(column.Name);
}

QString TSQLTable::KeyCondition() const {
    // Placeholders appear in the order BindKey binds them. The hidden rowid name is one of three
    // fixed words and is used unquoted. The result is empty when there is no key, a case the
    // writers exclude by asserting FKeyed.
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
    // Same choice of key as KeyCondition, for ORDER BY; empty when the table has no key.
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
    // The key Refresh uses to find the current record again after reloading. A single key returns
    // its posted value directly.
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
    // Each part is written as type, ':', length, ':', text. The length prefix keeps key ("ab",
    // "c") apart from ("a", "bc"): the parts read 2:ab then 1:c in one, and 1:a then 2:bc in the
    // other.
    for (int field : FKeyFields) {
        const Variant value = GetPostedValue(row, field);
        const QString text = value.DisplayText();
        key += QString::number(int(value.VarType())) + QLatin1Char(':') + QString::number(text.size()) +
               QLatin1Char(':') + text;
    }
    return Variant(key);
}

void TSQLTable::InternalLoad() {
    const QString table = QualifiedName(FTableName);
    if (FPostgres) {
        QString sql = QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + table;
        // A server keeps no order: records come in key order, put in order here for a whole-number key.
        const int integerKey = IntegerKeyField();
        // An integer key is sorted locally afterwards (see SortByIntegerKey); any other key is
        // ordered by the server.
        if (integerKey < 0 && !KeyColumns().isEmpty())
            sql += QStringLiteral(" ORDER BY ") + KeyColumns();
        LoadPostgres(sql);
        if (integerKey >= 0)
            SortByIntegerKey(integerKey);
        return;
    }
    // The count only sizes the columns' reservations, so rows added or removed before the SELECT
    // cost nothing but a reallocation.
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
    // When LoadNative returns false, the rows are read through Qt below.
    if (FSQLite && LoadNative(sql))
        return;
    QSqlQuery query(Connection().GetDatabase());
    // Forward-only, so the driver need not keep rows already read.
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EDatabaseError(
            QStringLiteral("Cannot read table '%1': %2").arg(FTableName, ErrorText(query.lastError())));
    // Result column 0 is the hidden rowid when there is one, so field i sits at result column i +
    // offset.
    const int offset = FRowIdName.isEmpty() ? 0 : 1;
    while (query.next()) {
        if (offset)
            FRowIds.push_back(query.value(0).toLongLong());
        for (int i = 0; i < GetColumnCount(); ++i)
            AppendCell(GetColumn(i), i, query.value(i + offset));
    }
    // next() returns false both at the end and on a failure, so the error check tells the two
    // apart.
    if (query.lastError().isValid())
        throw EDatabaseError(
            QStringLiteral("Cannot read table '%1': %2").arg(FTableName, ErrorText(query.lastError())));
}

bool TSQLTable::LoadNative(const QString& sql) {
    // The null slot stands for the hidden rowid, so target.Columns lines up with the result
    // columns. AppendGeneral receives result column indices and shifts them back to field indices,
    // and AppendRowId collects the rowids. Errors are rethrown naming the table.
    TSQLiteLoadTarget target;
    if (!FRowIdName.isEmpty())
        target.Columns.push_back(nullptr);
    for (int i = 0; i < GetColumnCount(); ++i)
        target.Columns.push_back(&GetColumn(i));
    const int offset = FRowIdName.isEmpty() ? 0 : 1;
    target.AppendGeneral = [this, offset](int column, const QVariant& value) {
        AppendCell(GetColumn(column - offset), column - offset, value);
    };
    target.AppendRowId = [this](qint64 value) { FRowIds.push_back(value); };
    try {
        return LoadSQLiteRows(Connection().GetDatabase(), sql, target);
    } catch (const EDatabaseError& error) {
        throw EDatabaseError(QStringLiteral("Cannot read table '%1': %2").arg(FTableName, error.Message()));
    }
}

// The field of a primary key made of one whole-number column; -1 for any other key, or none.
int TSQLTable::IntegerKeyField() const {
    if (FKeyFields.size() != 1)
        return -1;
    const int field = FKeyFields.front();
    // Reads TColumnInfo::Type, which only ReadPostgresSchema fills, so the result counts only on
    // the PostgreSQL path where InternalLoad calls it.
    return StorageKindOf(FColumns[std::size_t(field)].Type) == TStorageKind::Integer ? field : -1;
}

// A table's rows come from the server as they lie in the table, which is key order until rows are updated or
// deleted. Checking that order here, and sorting only when it does not hold, spares the server a walk through
// the key's index (its scan in key order takes about twice as long as reading the table straight through).
void TSQLTable::SortByIntegerKey(int field) {
    // Columns with odd values are read through Get() and ToInt64(); others use the integer storage
    // directly.
    const TQuorColumn& key = GetColumn(field);
    const qsizetype rows = key.Count();
    const bool odd = key.HasOddValues();
    const auto value = [&key, odd](qsizetype row) {
        return odd ? key.Get(row).ToInt64() : key.GetInteger(row);
    };
    // Scans for the first descent and returns when there is none. Example: keys 1, 2, 5, 3 stop at
    // row 3, and sorting gives the order 0, 1, 3, 2, which Permute applies to every column.
    qsizetype row = 1;
    while (row < rows && value(row - 1) <= value(row))
        ++row;
    if (row >= rows)
        return;
    std::vector<quint32> order(std::size_t(rows), 0);
    std::iota(order.begin(), order.end(), quint32(0));
    // The keys are converted once so the comparator does not convert them again for each
    // comparison.
    std::vector<qint64> keys(static_cast<std::size_t>(rows));
    for (qsizetype r = 0; r < rows; ++r)
        keys[std::size_t(r)] = value(r);
    std::sort(order.begin(), order.end(), [&keys](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    for (int i = 0; i < GetColumnCount(); ++i)
        GetColumn(i).Permute(order);
}

void TSQLTable::LoadPostgres(const QString& select) {
    // Column i is field i, since PostgreSQL has no hidden rowid, and Types gives each column its
    // wire decoder. BatchRows comes from "FetchRows", at least 1; a malformed value raises.
    TPostgresLoadTarget target;
    // The planner's row count when the table has statistics (no second pass over it), else a count.
    target.CountStatement =
        QStringLiteral(
            "SELECT CASE WHEN c.reltuples > 0 THEN c.reltuples::bigint ELSE (SELECT count(*) FROM %1) "
            "END FROM pg_catalog.pg_class c WHERE c.oid = $1::oid")
            .arg(QualifiedName(FTableName));
    target.CountParams = {TPGParam::Text(FRelation)};
    target.BatchRows = Connection().GetIntParam(QStringLiteral("FetchRows"), DefaultFetchRows, 1);
    for (int i = 0; i < GetColumnCount(); ++i) {
        target.Columns.push_back(&GetColumn(i));
        target.Types.push_back(FColumns[std::size_t(i)].Wire);
    }
    try {
        LoadPostgresRows(PostgresConnection(), select, target);
    } catch (const EPostgresError& error) {
        throw EDatabaseError(QStringLiteral("Cannot read table '%1': %2").arg(FTableName, error.Message()));
    }
}

void TSQLTable::AppendCell(TQuorColumn& column, int field, const QVariant& value) const {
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
    return FromValue(field, Variant::FromQVariant(value));
}

Variant TSQLTable::FromValue(int field, Variant v) const {
    // SQLite keeps dates that are numbers as Julian day numbers: 2415019.5 minus the epoch gives
    // 1.0, one day after 1899-12-30. A text bound for a bytes field becomes its UTF-8 bytes.
    // varEmpty as the target means the field takes any value, so it is kept as it is.
    if (v.IsClear())
        return Variant::Null();
    const TField* f = GetFields().GetField(field);
    const TStorageKind kind = StorageKindOf(f->GetDataType());
    if (FSQLite && f->IsDateTimeField() && (v.IsFloat() || v.IsOrdinal()))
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
    // The inverse of FromValue. Currency goes as exact decimal text, so no binary float rounding
    // reaches the database. On SQLite, date-times go as text from DateTimeText and Booleans as 0
    // or 1; other drivers get QDateTime and bool.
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
    // Clears the refusal flag so a reopened table never cancels an edit in Refresh, and releases
    // the rowids' memory.
    FRefusedAsChanged = false;
    FRowIds.clear();
    FRowIds.shrink_to_fit();
}

// --- Writing -----------------------------------------------------------------------------------------------

void TSQLTable::BindKey(QSqlQuery& query, int row) const {
    // Binds in the same order as KeyCondition. The values come from the data set's stored row, not
    // from the edit buffer, so the key is the one the database still holds.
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
    // Only assigned fields are sent, so the database fills the rest; with none assigned, DEFAULT
    // VALUES is used.
    QUOR_ASSERT(FKeyed);
    if (FPostgres) {
        PostgresInsert(buffer);
        return;
    }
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
    // lastInsertId may be invalid on drivers that do not report one; ReadGenerated then falls back
    // to the key values in the buffer.
    const QVariant rowId = query.lastInsertId();
    ReadGenerated(buffer, rowId);
    // FRowIds parallels the rows, so the new rowid goes in at the inserted row's position.
    if (!FRowIdName.isEmpty())
        FRowIds.insert(FRowIds.begin() + row, rowId.toLongLong());
}

// After an insert the database holds values we did not send (the key, defaults): read the row back. The
// insert has already happened, so a failed read-back keeps what we have rather than raising.
void TSQLTable::ReadGenerated(TRecordBuffer& buffer, const QVariant& rowId) {
    QString condition;
    std::vector<QVariant> keys;
    // On SQLite the new rowid finds the row. Otherwise, a lone key field left empty takes the
    // returned id, and a composite key needs every key value in the buffer; if any is empty, the
    // buffer stays as it was sent.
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
    // Skips the hidden rowid column, as in InternalLoad.
    const int offset = FRowIdName.isEmpty() ? 0 : 1;
    for (int i = 0; i < GetFieldCount(); ++i)
        buffer.Values[std::size_t(i)] = FromDatabase(i, query.value(i + offset));
}

// Untouched values are not rewritten (nor compared): another user's change to them stays.
std::vector<int> TSQLTable::WrittenFields(const TRecordBuffer& buffer) {
    // An empty result makes InternalUpdate a no-op, with no statement sent.
    std::vector<int> fields;
    for (std::size_t i = 0; i < buffer.Assigned.size(); ++i)
        if (buffer.Assigned[i])
            fields.push_back(int(i));
    return fields;
}

void TSQLTable::RefuseChangedRecord() {
    // The flag is set before the throw so Refresh knows the pending edit was refused. A successful
    // update or delete, or InternalClose, clears it.
    FRefusedAsChanged = true;
    throw EDatabaseError(QString::fromLatin1(ChangedByAnotherUserMessage));
}

namespace {

// Two values as the same column stores them: Null matches Null, and NaN matches NaN.
bool SameStoredValue(const Variant& a, const Variant& b) {
    // Without the NaN test, a field holding NaN would never match itself and every update of it
    // would be refused.
    if (a.IsClear() || b.IsClear())
        return a.IsClear() && b.IsClear();
    if (a.IsFloat() && b.IsFloat() && std::isnan(a.ToDouble()) && std::isnan(b.ToDouble()))
        return true;
    return a == b;
}

} // namespace

// Both sides went through the same conversion from the database's form, so a value read with less
// precision than the database keeps (a time to the millisecond, a date kept as text) still matches.
void TSQLTable::CheckUnchanged(int row, const std::vector<int>& fields,
                               const std::vector<TQuorColumn>& stored) {
    // stored[i] holds one value (row 0) for fields[i]; a mismatch with the row's current value
    // refuses the update.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!SameStoredValue(stored[i].Get(0), GetColumn(fields[i]).Get(row)))
            RefuseChangedRecord();
}

std::vector<QVariant> TSQLTable::ReadStoredValues(int row, const std::vector<int>& fields) const {
    // Reads the written columns by key, as the database stores them now; values come back in the
    // order of `fields`. A missing row raises its own message instead of a refusal.
    QStringList names;
    for (int field : fields)
        names << Quote(FColumns[std::size_t(field)].Name);
    QSqlQuery query =
        Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                    .arg(names.join(QLatin1String(", ")), Quote(GetUpdateTableName()), KeyCondition()));
    BindKey(query, row);
    Execute(query, QStringLiteral("update"));
    if (!query.next())
        throw EDatabaseError(QStringLiteral("Cannot update table '%1': the record no longer exists")
                                 .arg(GetUpdateTableName()));
    std::vector<QVariant> values;
    for (std::size_t i = 0; i < fields.size(); ++i)
        values.push_back(query.value(int(i)));
    return values;
}

QString TSQLTable::StillHolds(const QString& column) const {
    // SQLite's IS also matches Null with Null. Elsewhere, an equality-or-both-null test needs each
    // value bound twice, which InternalUpdate does. Example: column x gives "(x = ? OR (x IS NULL
    // AND ? IS NULL))".
    if (FSQLite)
        return column + QLatin1String(" IS ?");
    return QStringLiteral("(%1 = ? OR (%1 IS NULL AND ? IS NULL))").arg(column);
}

// The update is refused unless every written field still holds what this data set read: the values just
// read are compared with ours, and the UPDATE itself requires them again, so a change made by another
// program between the two statements is caught as well.
void TSQLTable::InternalUpdate(int row, TRecordBuffer& buffer) {
    QUOR_ASSERT(FKeyed);
    const std::vector<int> fields = WrittenFields(buffer);
    if (fields.empty())
        return;
    if (FPostgres) {
        PostgresUpdate(row, buffer, fields);
        FRefusedAsChanged = false;
        return;
    }
    // Stored values pass through AppendCell into columns of the field's type, so both sides of the
    // comparison are converted the same way.
    const std::vector<QVariant> stored = ReadStoredValues(row, fields);
    std::vector<TQuorColumn> storedColumns;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        storedColumns.emplace_back(GetFields().GetField(fields[i])->GetDataType());
        AppendCell(storedColumns.back(), fields[i], stored[i]);
    }
    CheckUnchanged(row, fields, storedColumns);

    QStringList assignments;
    QStringList conditions{KeyCondition()};
    for (int field : fields) {
        const QString column = Quote(FColumns[std::size_t(field)].Name);
        assignments << column + QLatin1String(" = ?");
        conditions << StillHolds(column);
    }
    QSqlQuery query = Prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                  .arg(Quote(GetUpdateTableName()), assignments.join(QLatin1String(", ")),
                                       conditions.join(QLatin1String(" AND "))));
    // Binds in placeholder order: the new values in `fields` order, then the key, then each stored
    // value once for SQLite or twice elsewhere.
    for (int field : fields)
        query.addBindValue(ToDatabase(field, buffer.Values[std::size_t(field)]));
    BindKey(query, row);
    for (const QVariant& value : stored) {
        query.addBindValue(value);
        if (!FSQLite)
            query.addBindValue(value);
    }
    Execute(query, QStringLiteral("update"));
    // Zero affected rows here means the WHERE clause no longer matched, so the update is refused
    // as changed by another user.
    if (query.numRowsAffected() == 0)
        RefuseChangedRecord(); // the record was there a moment ago: another user has just changed it
    FRefusedAsChanged = false;
}

void TSQLTable::InternalDelete(int row) {
    // A delete checks no values, only that a row with the key existed; FRowIds then drops the
    // row's entry to stay parallel.
    QUOR_ASSERT(FKeyed);
    if (FPostgres) {
        PostgresDelete(row);
        return;
    }
    QSqlQuery query =
        Prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quote(GetUpdateTableName()), KeyCondition()));
    BindKey(query, row);
    Execute(query, QStringLiteral("delete from"));
    if (query.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("Cannot delete from table '%1': the record no longer exists")
                                 .arg(GetUpdateTableName()));
    if (!FRowIdName.isEmpty())
        FRowIds.erase(FRowIds.begin() + row);
    FRefusedAsChanged = false;
}

// --- PostgreSQL --------------------------------------------------------------------------------------------

TPGParam TSQLTable::ToPostgres(int field, const Variant& value) const {
    // Every value except bytes goes as text for the server to parse. Floats use max_digits10 so
    // they read back exactly (0.1 goes as "0.10000000000000001"), and NaN and infinities use the
    // server's own words. A text holding NUL is refused before sending.
    const TField* f = GetFields().GetField(field);
    const TStorageKind kind = StorageKindOf(f->GetDataType());
    if (value.IsClear())
        return TPGParam::Null();
    if (!FitsStorageKind(kind, value))
        return TPGParam::Text(value.ToString()); // the server converts it or refuses it
    switch (kind) {
    case TStorageKind::Integer:
        return TPGParam::Text(QString::number(value.ToInt64()));
    case TStorageKind::Float: {
        const double number = value.ToDouble();
        if (std::isnan(number))
            return TPGParam::Text(QStringLiteral("NaN"));
        if (std::isinf(number))
            return TPGParam::Text(number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
        return TPGParam::Text(QString::number(number, 'g', std::numeric_limits<double>::max_digits10));
    }
    case TStorageKind::Currency:
        return TPGParam::Text(value.ToCurrency().ToString());
    case TStorageKind::DateTime:
        return TPGParam::Text(DateTimeText(f->GetDataType(), value.ToDateTime()));
    case TStorageKind::Boolean:
        return TPGParam::Text(value.ToBoolean() ? QStringLiteral("t") : QStringLiteral("f"));
    case TStorageKind::Text: {
        const QString text = value.ToString();
        if (text.contains(QChar(0)))
            throw EDatabaseError(
                QStringLiteral("Field '%1': PostgreSQL cannot store a text with the NUL character (U+0000)")
                    .arg(f->GetFieldName()));
        return TPGParam::Text(text);
    }
    case TStorageKind::Bytes:
        return TPGParam::Bytes(value.ToBytes());
    case TStorageKind::Any:
        break;
    }
    return TPGParam::Text(value.ToString());
}

void TSQLTable::AddPostgresKey(std::vector<TPGParam>& params, int row) const {
    // PostgreSQL tables have no hidden rowid, so the key is always FKeyFields, bound in the same
    // order as PostgresKeyCondition numbers them.
    for (int field : FKeyFields)
        params.push_back(ToPostgres(field, GetColumn(field).Get(row)));
}

QString TSQLTable::PostgresKeyCondition(int first) const {
    // Numbers placeholders from `first`. Two key columns a and b starting at 3 give "a" = $3 AND
    // "b" = $4.
    QStringList parts;
    for (int field : FKeyFields)
        parts << QStringLiteral("%1 = $%2").arg(Quote(FColumns[std::size_t(field)].Name)).arg(first++);
    return parts.join(QLatin1String(" AND "));
}

TPGResult TSQLTable::ExecPostgres(const QString& sql, const std::vector<TPGParam>& params,
                                  const QString& action) {
    try {
        return PostgresExec(PostgresConnection(), sql, params, true);
    } catch (const EPostgresError& error) {
        QString reason = error.Message();
        if (error.IsLockOrConflict())
            reason = QStringLiteral("another user is changing this record; try again later (%1)").arg(reason);
        else if (error.IsTimeout())
            reason = QStringLiteral("the server did not finish in time (%1)").arg(reason);
        throw EDatabaseError(
            QStringLiteral("Cannot %1 table '%2': %3").arg(action, GetUpdateTableName(), reason));
    }
}

// The row as the server stored it: generated keys, defaults, and what other users changed in it.
void TSQLTable::ReadReturnedRow(const TPGResult& result, TRecordBuffer& buffer) const {
    // Result columns line up with fields because SelectList on PostgreSQL has no hidden rowid. An
    // empty result leaves the buffer as it was sent.
    if (result.RowCount() == 0)
        return;
    for (int i = 0; i < GetFieldCount(); ++i) {
        if (result.IsNull(0, i)) {
            buffer.Values[std::size_t(i)] = Variant::Null();
            continue;
        }
        const Variant value =
            PostgresValue(FColumns[std::size_t(i)].Wire, result.Data(0, i), result.Length(0, i));
        buffer.Values[std::size_t(i)] = FromValue(i, value);
    }
}

void TSQLTable::PostgresInsert(TRecordBuffer& buffer) {
    QStringList names;
    QStringList marks;
    std::vector<TPGParam> params;
    // Placeholders are numbered after each push, so assigned fields 0 and 2 become $1 and $2.
    for (int i = 0; i < GetFieldCount(); ++i) {
        if (!buffer.Assigned[std::size_t(i)])
            continue; // the server supplies its default (or Null)
        names << Quote(FColumns[std::size_t(i)].Name);
        params.push_back(ToPostgres(i, buffer.Values[std::size_t(i)]));
        marks << QStringLiteral("$%1").arg(params.size());
    }
    const QString table = QualifiedName(GetUpdateTableName());
    const QString values = params.empty()
                               ? QStringLiteral("DEFAULT VALUES")
                               : QStringLiteral("(%1) VALUES (%2)")
                                     .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    // RETURNING brings back the stored row, with defaults and generated keys, into the buffer.
    const TPGResult result =
        ExecPostgres(QStringLiteral("INSERT INTO %1 %2 RETURNING %3").arg(table, values, SelectList()),
                     params, QStringLiteral("insert into"));
    ReadReturnedRow(result, buffer);
}

void TSQLTable::ReadPostgresStored(int row, const std::vector<int>& fields, std::vector<TQuorColumn>& stored,
                                   std::vector<TPGParam>& texts) {
    // Each written column is selected twice: decoded, for the comparison with this data set, and
    // as ::text, for the UPDATE's condition. For fields {2, 5}, result columns 0 and 1 are decoded
    // and 2 and 3 are the texts, so field 5's text sits at count + 1.
    QStringList columns;
    for (int field : fields)
        columns << ReadExpression(FColumns[std::size_t(field)]);
    for (int field : fields)
        columns << Quote(FColumns[std::size_t(field)].Name) + QLatin1String("::text");
    std::vector<TPGParam> params;
    AddPostgresKey(params, row);
    const TPGResult result =
        ExecPostgres(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                         .arg(columns.join(QLatin1String(", ")), QualifiedName(GetUpdateTableName()),
                              PostgresKeyCondition(1)),
                     params, QStringLiteral("update"));
    if (result.RowCount() == 0)
        throw EDatabaseError(
            QStringLiteral("Cannot update table '%1': the record no longer exists (another "
                           "user deleted it or changed its key); refresh to see the table as "
                           "it is now")
                .arg(GetUpdateTableName()));
    const int count = int(fields.size());
    for (int i = 0; i < count; ++i) {
        const int field = fields[std::size_t(i)];
        stored.emplace_back(GetFields().GetField(field)->GetDataType());
        AppendPostgresCell(stored.back(), FColumns[std::size_t(field)].Wire, result, 0, i);
        texts.push_back(result.IsNull(0, count + i)
                            ? TPGParam::Null()
                            : TPGParam{TPGParam::TKind::Text,
                                       QByteArray(result.Data(0, count + i), result.Length(0, count + i))});
    }
}

// As on SQLite: compared with what this data set read, then required again by the UPDATE, there as the
// column's exact text so that every type (also those without an equality operator) compares fully.
void TSQLTable::PostgresUpdate(int row, TRecordBuffer& buffer, const std::vector<int>& fields) {
    // CheckUnchanged runs first, so a difference already visible raises before any UPDATE is sent.
    std::vector<TQuorColumn> stored;
    std::vector<TPGParam> texts;
    ReadPostgresStored(row, fields, stored, texts);
    CheckUnchanged(row, fields, stored);

    QStringList assignments;
    std::vector<TPGParam> params;
    for (int field : fields) {
        params.push_back(ToPostgres(field, buffer.Values[std::size_t(field)]));
        assignments
            << QStringLiteral("%1 = $%2").arg(Quote(FColumns[std::size_t(field)].Name)).arg(params.size());
    }
    // Numbering example with two fields and one key: SET a = $1, b = $2 WHERE k = $3 AND a::text
    // IS NOT DISTINCT FROM $4 AND b::text IS NOT DISTINCT FROM $5. IS NOT DISTINCT FROM treats two
    // Nulls as equal.
    QStringList conditions{PostgresKeyCondition(int(params.size()) + 1)};
    AddPostgresKey(params, row);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        params.push_back(texts[i]);
        conditions << QStringLiteral("%1::text IS NOT DISTINCT FROM $%2")
                          .arg(Quote(FColumns[std::size_t(fields[i])].Name))
                          .arg(params.size());
    }
    const TPGResult result =
        ExecPostgres(QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                         .arg(QualifiedName(GetUpdateTableName()), assignments.join(QLatin1String(", ")),
                              conditions.join(QLatin1String(" AND ")), SelectList()),
                     params, QStringLiteral("update"));
    if (result.RowCount() == 0)
        RefuseChangedRecord(); // the record was there a moment ago: another user has just changed it
    ReadReturnedRow(result, buffer);
}

void TSQLTable::PostgresDelete(int row) {
    // Keyed by the data set's key values; zero affected rows means the row is gone or its key
    // changed.
    std::vector<TPGParam> params;
    AddPostgresKey(params, row);
    const TPGResult result =
        ExecPostgres(QStringLiteral("DELETE FROM %1 WHERE %2")
                         .arg(QualifiedName(GetUpdateTableName()), PostgresKeyCondition(1)),
                     params, QStringLiteral("delete from"));
    if (result.AffectedRows() == 0)
        throw EDatabaseError(QStringLiteral("Cannot delete from table '%1': the record no longer exists "
                                            "(another user deleted it or changed its key)")
                                 .arg(GetUpdateTableName()));
}

// --- Refreshing --------------------------------------------------------------------------------------------

void TSQLTable::Refresh() {
    // The user was told to refresh to see the other user's change: the refused edit makes way for it.
    if (FRefusedAsChanged && GetState() == TDataSetState::dsEdit)
        Cancel();
    // Remembers the current row and its key, then reopens. The same key is searched for linearly;
    // when it is gone, the old position is kept, clamped to the last record. Example: at row 9 of
    // 12 with the record deleted elsewhere and 8 rows left, row 7 is chosen.
    CheckBrowseMode();
    const int row = GetCurrentRow();
    const Variant key = row >= 0 && FKeyed ? GetRecordKey(row) : Variant();
    Close();
    Open();
    if (GetRecordCount() == 0 || row < 0)
        return;
    int target = std::min(row, GetRecordCount() - 1);
    if (!key.IsEmpty()) {
        for (int r = 0; r < GetRecordCount(); ++r) {
            if (GetRecordKey(r) == key) {
                target = r;
                break;
            }
        }
    }
    // SetRecNo counts from 1, while rows count from 0.
    SetRecNo(target + 1);
}

} // namespace Quor
