#pragma once
// Reads a query's rows straight from SQLite's C interface into column storage. Qt Sql hands out one
// QVariant per cell, which costs more than the rest of loading together; here texts go from SQLite's
// buffer into the column's pool and numbers into its vectors, and only unusual cells (a text in a number
// column, a date SQLite stores as a day number) take the general path through a QVariant.

#include "Platform/Data/ColumnStore.h"
#include "Platform/QuorTypes.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace Quor {

struct TSQLiteLoadTarget {
    // One column per selected column, in order; nullptr for a selected column that is handled by RowId.
    std::vector<TQuorColumn*> Columns;
    // Called for a cell the fast paths do not take, with the value as Qt Sql would give it.
    std::function<void(int column, const QVariant& value)> AppendGeneral;
    // Called with the integer of a column whose entry in Columns is nullptr (the rowid).
    std::function<void(qint64 value)> AppendRowId;
};

// False when `db` is not an open connection of Qt's SQLite driver (nothing is read then). Raises
// EDatabaseError with SQLite's message when the statement fails.
bool LoadSQLiteRows(const QSqlDatabase& db, const QString& sql, const TSQLiteLoadTarget& target);

// Strict ISO forms "yyyy-MM-dd", "HH:mm:ss[.zzz]" and "yyyy-MM-dd[ T]HH:mm:ss[.zzz]"; false for anything
// else, which the caller parses the general way.
bool ParseIsoDateTimeFast(const char* text, int length, TDateTime& value);
// Decimal text with at most four decimals ("-12.5", "3", "0.0001"); false for anything else.
bool ParseCurrencyFast(const char* text, int length, qint64& scaled);

} // namespace Quor
