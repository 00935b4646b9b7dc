#pragma once
// PostgreSQL through libpq on the connection that Qt's PostgreSQL driver opened. Statements go with real
// parameters (values never become part of the SQL text), results come in binary form, and a table is read
// from a server-side cursor in batches straight into column storage, so that no result is held whole
// besides the columns.

#include "Platform/Data/ColumnStore.h"
#include "Platform/Data/DataTypes.h"
#include "Platform/QuorVariant.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace Quor {

// How a column's values arrive in a binary result. The select list casts the server types that have no
// decoder here to one that has (money to numeric, timestamptz to timestamp, the rest to text).
enum class TPGWireType {
    Int2,
    Int4,
    Int8,
    Float4,
    Float8,
    Bool,
    Numeric,
    Text,
    Bytea,
    Date,
    Time,
    Timestamp
};

// A binary numeric as currency (value x 10^4); false when it has more than four decimals, does not fit,
// or is not a number.
bool PostgresNumericToCurrency(const char* data, int length, qint64& scaled);

// The libpq connection of an open connection of Qt's PostgreSQL driver; nullptr for anything else.
pg_conn* PostgresHandle(const QSqlDatabase& db);

// A refused statement: the server's message, and its SQLSTATE code (empty when the connection failed).
class EPostgresError : public EDatabaseError {
public:
    EPostgresError(const QString& message, const QString& sqlState)
        : EDatabaseError(message)
        , FSqlState(sqlState) {}
    const QString& SqlState() const { return FSqlState; }
    // Another transaction holds a lock, or a concurrent change made the statement fail.
    bool IsLockOrConflict() const;
    bool IsTimeout() const;

private:
    QString FSqlState;
};

// One parameter of a statement: Null, a text, or raw bytes (sent in binary form, for bytea).
struct TPGParam {
    enum class TKind { Null, Text, Bytes };
    TKind Kind = TKind::Null;
    QByteArray Data;

    static TPGParam Null() { return {}; }
    static TPGParam Text(const QString& text) { return {TKind::Text, text.toUtf8()}; }
    static TPGParam Bytes(const QByteArray& bytes) { return {TKind::Bytes, bytes}; }
};

class TPGResult {
public:
    explicit TPGResult(pg_result* result);
    int RowCount() const;
    int ColumnCount() const;
    bool IsNull(int row, int column) const;
    const char* Data(int row, int column) const;
    int Length(int row, int column) const;
    // The number of rows an INSERT, UPDATE or DELETE touched.
    int AffectedRows() const;
    // A cell of a text-format result.
    QString Text(int row, int column) const;

private:
    friend TPGResult PostgresExec(pg_conn*, const QString&, const std::vector<TPGParam>&, bool);
    struct TDeleter {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, TDeleter> FResult;
};

// Runs one statement with $1, $2, ... bound to `params`; rows in binary form when `binary`. Raises
// EPostgresError when the server refuses it.
TPGResult PostgresExec(pg_conn* connection, const QString& sql, const std::vector<TPGParam>& params = {},
                       bool binary = false);

// One binary value as a variant of the kind the wire type stands for (texts as strings, Bool as Boolean,
// dates and times as date-times in the suite's day numbers).
Variant PostgresValue(TPGWireType type, const char* data, int length);

// Appends one cell of a binary result to `column` exactly as a table load stores it.
void AppendPostgresCell(TQuorColumn& column, TPGWireType type, const TPGResult& result, int row, int cell);

struct TPostgresLoadTarget {
    // A statement giving the number of rows (or a close estimate), to size the columns once; none when
    // empty. A negative number means unknown.
    QString CountStatement;
    std::vector<TPGParam> CountParams;
    // One column per selected column, in order, with the wire type the select list gives it.
    std::vector<TQuorColumn*> Columns;
    std::vector<TPGWireType> Types;
    // Rows per FETCH from the cursor.
    int BatchRows = 2000;
};

// Reads the rows of `select` through a cursor, a batch at a time, appending each to the columns. Runs in
// a read-only snapshot of its own (or inside the caller's open transaction), so the count used to size the
// columns and the rows agree. Raises EPostgresError when a statement fails; the columns then hold part of
// the rows and the caller discards them.
void LoadPostgresRows(pg_conn* connection, const QString& select, const TPostgresLoadTarget& target);

} // namespace Quor
