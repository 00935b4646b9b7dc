/*
 * Runs a query through SQLite's C interface on the connection that Qt's SQLite driver already
 * holds, and appends each cell straight into typed column storage. LoadSQLiteRows steps the
 * statement row by row. For each cell, AppendFast tries to store the value directly by the
 * column's storage kind. When it declines, GeneralValue builds a QVariant for the target's
 * AppendGeneral callback. Dates and currency texts go through strict fixed-layout parsers that
 * decline anything else rather than guess. Dates become day counts from the epoch, with the time
 * of day as the fraction.
 */
#include "Platform/Data/SQLiteLoader.h"

#include "Platform/Data/DataTypes.h"
#include "Platform/QuorTypes.h"

#include <QDate>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Quor {

namespace {

constexpr qint64 MillisecondsPerDay = 24LL * 3600 * 1000;
constexpr int CurrencyDecimals = 4;
// 1899-12-30, day 0 of TDateTime.
constexpr qint64 JulianDayOfEpoch = 2415019;

// Returns the sqlite3 connection behind a Qt connection, or nullptr when the connection is closed
// or its driver's handle does not carry Qt's SQLite type name. This way a handle from another
// driver is never read as a sqlite3 pointer.
sqlite3* NativeHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so its data is read as a pointer to a sqlite3*.
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Reads exactly count characters as decimal digits; callers have already fixed the text's length.
// Any non-digit returns false.
bool Digits(const char* text, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool ParseDate(const char* text, qint64& days) {
    int year = 0, month = 0, day = 0;
    if (!Digits(text, 4, year) || text[4] != '-' || !Digits(text + 5, 2, month) || text[7] != '-' ||
        !Digits(text + 8, 2, day))
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    // QDate has already rejected impossible days such as February 30. Subtracting the epoch's
    // Julian day gives, for example, 1900-01-01 → 2415021 − 2415019 = 2.
    days = date.toJulianDay() - JulianDayOfEpoch;
    return true;
}

// Accepts only "HH:mm:ss" (8 characters) or "HH:mm:ss.zzz" (12). Hours above 23, or minutes or
// seconds above 59, fail.
bool ParseTime(const char* text, int length, qint64& msecs) {
    int hour = 0, minute = 0, second = 0, milli = 0;
    if (length != 8 && length != 12)
        return false;
    if (!Digits(text, 2, hour) || text[2] != ':' || !Digits(text + 3, 2, minute) || text[5] != ':' ||
        !Digits(text + 6, 2, second))
        return false;
    if (length == 12 && (text[8] != '.' || !Digits(text + 9, 3, milli)))
        return false;
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    // For example, "12:30:00" gives (12 × 60 + 30) × 60 × 1000 = 45,000,000 ms, which is 0.520833
    // of a day.
    msecs = ((hour * 60LL + minute) * 60 + second) * 1000 + milli;
    return true;
}

TDateTime Combine(qint64 days, qint64 msecs) {
    const double fraction = double(msecs) / double(MillisecondsPerDay);
    // Before the epoch the time fraction is subtracted, not added: day −1 at 06:00 gives −1.25.
    // The whole part still names the day and the fraction its time.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

struct TStatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Returns what Qt Sql would give for the cell's stored type, for cells AppendFast declines. A null
// or unknown type gives an invalid QVariant.
QVariant GeneralValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    case SQLITE_TEXT: {
        // The UTF-16 text is fetched before its byte count, so the count refers to the converted
        // buffer. Halving it gives the number of QChars.
        const void* text = sqlite3_column_text16(statement, column);
        return QVariant(
            QString(static_cast<const QChar*>(text), sqlite3_column_bytes16(statement, column) / 2));
    }
    default:
        return QVariant();
    }
}

// The fast path for one cell; false leaves the cell to the general path.
bool AppendFast(TQuorColumn& target, sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    // Every kind takes a null cell here, so nulls never reach the general path.
    if (type == SQLITE_NULL) {
        target.AppendNull();
        return true;
    }
    switch (target.GetKind()) {
    case TStorageKind::Integer:
        if (type != SQLITE_INTEGER)
            return false;
        target.AppendInteger(sqlite3_column_int64(statement, column));
        return true;
    case TStorageKind::Boolean:
        if (type != SQLITE_INTEGER)
            return false;
        // Any non-zero integer is stored as 1.
        target.AppendInteger(sqlite3_column_int64(statement, column) != 0 ? 1 : 0);
        return true;
    case TStorageKind::Float:
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return false;
        // An integer cell is widened to double by SQLite.
        target.AppendFloat(sqlite3_column_double(statement, column));
        return true;
    case TStorageKind::Currency: {
        qint64 scaled = 0;
        if (type != SQLITE_TEXT)
            return false; // numbers keep the general rounding rules
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        if (!ParseCurrencyFast(text, sqlite3_column_bytes(statement, column), scaled))
            return false;
        target.AppendInteger(scaled);
        return true;
    }
    case TStorageKind::DateTime: {
        TDateTime value = 0;
        if (type != SQLITE_TEXT)
            return false;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        if (!ParseIsoDateTimeFast(text, sqlite3_column_bytes(statement, column), value))
            return false;
        target.AppendFloat(value);
        return true;
    }
    case TStorageKind::Text: {
        if (type != SQLITE_TEXT)
            return false; // numbers become text by the variant's rules, not SQLite's
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
        target.AppendText(QStringView(text, sqlite3_column_bytes16(statement, column) / 2));
        return true;
    }
    case TStorageKind::Bytes:
        // A text cell is stored as the bytes SQLite returns for it when read as a blob.
        if (type != SQLITE_BLOB && type != SQLITE_TEXT)
            return false;
        target.AppendBytes(QByteArrayView(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
        return true;
    // An Any column sends every non-null cell through the general path.
    case TStorageKind::Any:
        return false;
    }
    return false;
}

} // namespace

// The length alone selects the form: 10 means a date, 8 or 12 a bare time, and 19 or 23 a date
// with a time.
bool ParseIsoDateTimeFast(const char* text, int length, TDateTime& value) {
    qint64 days = 0;
    qint64 msecs = 0;
    if (length == 10) {
        if (!ParseDate(text, days))
            return false;
        value = Combine(days, 0);
        return true;
    }
    if (length == 8 || length == 12) {
        if (!ParseTime(text, length, msecs))
            return false;
        // A bare time has no day part, so the value is the fraction alone, on day 0.
        value = double(msecs) / double(MillisecondsPerDay);
        return true;
    }
    // ParseDate reads only the first ten characters. The time is parsed from position 11 with the
    // remaining length, which is 8 or 12.
    if ((length == 19 || length == 23) && (text[10] == ' ' || text[10] == 'T') && ParseDate(text, days) &&
        ParseTime(text + 11, length - 11, msecs)) {
        value = Combine(days, msecs);
        return true;
    }
    return false;
}

// Rejects a leading "+", an empty whole part (".5"), a point with no decimals ("5."), a fifth
// decimal and any trailing character.
bool ParseCurrencyFast(const char* text, int length, qint64& scaled) {
    constexpr int MaxWholeDigits = 14; // keeps value * 10^4 inside 64 bits
    int i = 0;
    const bool negative = length > 0 && text[0] == '-';
    if (negative)
        ++i;
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++wholeDigits)
        whole = whole * 10 + (text[i] - '0');
    if (wholeDigits == 0 || wholeDigits > MaxWholeDigits)
        return false;
    qint64 fraction = 0;
    int decimals = 0;
    if (i < length && text[i] == '.') {
        for (++i; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
            // A fifth decimal makes the text fail; it is never rounded.
            if (decimals == CurrencyDecimals)
                return false;
            fraction = fraction * 10 + (text[i] - '0');
        }
        if (decimals == 0)
            return false;
    }
    if (i != length)
        return false;
    // Pads the fraction to four places. For "-12.5" the fraction is 5 with one decimal, padded to
    // 5000, so scaled is −(12 × TCurrency::Scale + 5000).
    for (int d = decimals; d < CurrencyDecimals; ++d)
        fraction *= 10;
    scaled = whole * TCurrency::Scale + fraction;
    if (negative)
        scaled = -scaled;
    return true;
}

// Returns false only when no SQLite handle is found; every other failure throws. Rows appended
// before a failing step stay appended.
bool LoadSQLiteRows(const QSqlDatabase& db, const QString& sql, const TSQLiteLoadTarget& target) {
    sqlite3* handle = NativeHandle(db);
    if (!handle)
        return false;
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    // Owned from here on, so the statement is finalized both on return and when a failing step
    // throws.
    const std::unique_ptr<sqlite3_stmt, TStatementDeleter> statement(raw);
    // The cell count per row comes from target.Columns, not from the statement, so Columns needs
    // one entry per selected column.
    const int columns = int(target.Columns.size());
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            // A nullptr entry sends the cell as an integer to AppendRowId. Every other cell tries
            // the fast path first and falls back to a QVariant.
            TQuorColumn* column = target.Columns[std::size_t(i)];
            if (!column)
                target.AppendRowId(sqlite3_column_int64(raw, i));
            else if (!AppendFast(*column, raw, i))
                target.AppendGeneral(i, GeneralValue(raw, i));
        }
    }
    // A successful run ends with SQLITE_DONE; any other code is raised with SQLite's message.
    if (status != SQLITE_DONE)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    return true;
}

} // namespace Quor
