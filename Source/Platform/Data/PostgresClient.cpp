/*
 * Talks to a PostgreSQL server through libpq and turns its binary results into suite values.
 * PostgresExec runs single statements with text or bytea parameters and raises EPostgresError
 * carrying the server's message and SQLSTATE. PostgresValue decodes one binary cell into a
 * Variant. LoadPostgresRows streams a SELECT into column stores: inside a read-only transaction it
 * can count rows to reserve space, then declares a cursor and fetches fixed-size batches through a
 * pipeline that keeps several requests in flight, appending each cell by a fast typed path or the
 * general Variant path.
 */
#include "Platform/Data/PostgresClient.h"

#include "Platform/Data/SQLiteLoader.h"
#include "Platform/QuorTypes.h"

#include <QSqlDriver>
#include <QtEndian>

#include <libpq-fe.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Quor {

namespace {

// 2000-01-01, the server's day 0, in the suite's day numbers (days since 1899-12-30).
constexpr qint64 ServerEpochDay = 36526;
constexpr qint64 MicrosecondsPerMillisecond = 1000;
constexpr qint64 MillisecondsPerDay = 24LL * 3600 * 1000;
// Server time stamps count microseconds, while suite date-times are days with a fraction, so
// conversions go through milliseconds per day.
constexpr qint64 MicrosecondsPerDay = MillisecondsPerDay * MicrosecondsPerMillisecond;
// Binary numerics: digits in base 10000 (four decimal digits each, so one digit is the currency's scale).
constexpr qint64 NumericBase = 10000;
constexpr quint16 NumericPositive = 0x0000;
constexpr quint16 NumericNegative = 0x4000;
constexpr quint16 NumericNaN = 0xC000;
constexpr quint16 NumericInfinity = 0xD000;
// The header holds four two-byte fields (digit count, weight, sign, display scale), followed by
// the base-10000 digits.
constexpr int NumericHeaderBytes = 8;
// Batches asked for ahead of the one being stored: the server keeps making rows meanwhile.
constexpr int FetchesUnderWay = 4;
// Bytea parameters are sent in binary form, which needs their type.
constexpr Oid ByteaOid = 17;

QString ResultError(const PGresult* result, pg_conn* connection) {
    // Prefers the server's primary message from the result. Without a result or a message, it
    // falls back to the connection's last error.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary)
        return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    QString text = QString::fromUtf8(primary).trimmed();
    if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        text += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail).trimmed());
    return text;
}

QString ResultState(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // Empty when there is no result or no SQLSTATE field; IsLockOrConflict and IsTimeout are then
    // both false.
    return state ? QString::fromLatin1(state) : QString();
}

template <typename T> T ReadBig(const char* data) {
    // memcpy avoids unaligned reads; the wire order is big-endian.
    T value;
    std::memcpy(&value, data, sizeof(T));
    return qFromBigEndian(value);
}

// Days and milliseconds to a date-time: the fraction counts away from day 0, as the platform's does.
TDateTime Combine(qint64 days, qint64 msecs) {
    const double fraction = double(msecs) / double(MillisecondsPerDay);
    // Example: day -2 with 6 hours gives -2.25, not -1.75.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

TDateTime FromMicroseconds(qint64 micros) {
    qint64 days = micros / MicrosecondsPerDay;
    qint64 rest = micros % MicrosecondsPerDay;
    // C++ division truncates toward zero, so a negative remainder borrows a day: -1 microsecond
    // becomes day -1 with 86399999 ms.
    if (rest < 0) {
        rest += MicrosecondsPerDay;
        --days;
    }
    // Shifts the day from the server's day 0 onto the suite's; microseconds below a millisecond
    // are dropped.
    return Combine(days + ServerEpochDay, rest / MicrosecondsPerMillisecond);
}

// The server's infinite dates and time stamps have no date-time: they are kept as the server writes them.
bool IsInfinite(TPGWireType type, const char* data) {
    if (type == TPGWireType::Date) {
        // The extreme integer values are the server's encodings of -infinity and infinity.
        const qint32 days = ReadBig<qint32>(data);
        return days == std::numeric_limits<qint32>::min() || days == std::numeric_limits<qint32>::max();
    }
    if (type == TPGWireType::Timestamp) {
        const qint64 micros = ReadBig<qint64>(data);
        return micros == std::numeric_limits<qint64>::min() || micros == std::numeric_limits<qint64>::max();
    }
    return false;
}

Variant InfiniteValue(TPGWireType type, const char* data) {
    const bool past = type == TPGWireType::Date ? ReadBig<qint32>(data) == std::numeric_limits<qint32>::min()
                                                : ReadBig<qint64>(data) == std::numeric_limits<qint64>::min();
    return Variant(past ? QStringLiteral("-infinity") : QStringLiteral("infinity"));
}

TDateTime DateTimeValue(TPGWireType type, const char* data) {
    switch (type) {
    case TPGWireType::Date:
        return Combine(ReadBig<qint32>(data) + ServerEpochDay, 0);
    case TPGWireType::Time:
        // Time of day: 12:00 is 43200000000 microseconds, which is 43200000 ms, which gives 0.5.
        return double(ReadBig<qint64>(data) / MicrosecondsPerMillisecond) / double(MillisecondsPerDay);
    default:
        return FromMicroseconds(ReadBig<qint64>(data));
    }
}

// The numeric's digits in base 10000 with their weight, as a double (for numbers beyond the currency).
double NumericToDouble(const char* data) {
    const int count = ReadBig<qint16>(data);
    const int weight = ReadBig<qint16>(data + 2);
    const quint16 sign = ReadBig<quint16>(data + 4);
    double value = 0;
    for (int i = 0; i < count; ++i)
        value += ReadBig<qint16>(data + 8 + 2 * i) * std::pow(double(NumericBase), weight - i);
    return sign == NumericNegative ? -value : value;
}

// UTF-8 into the column without a QString per cell when the text is ASCII, as most are.
void AppendUtf8(TQuorColumn& column, const char* data, int length, std::vector<char16_t>& buffer) {
    bool ascii = true;
    // Scanning stops at the first byte at or above 0x80; such a byte sends the whole cell through
    // QString's UTF-8 decoder.
    for (int i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(data[i]) < 0x80;
    if (!ascii) {
        column.AppendText(QString::fromUtf8(data, length));
        return;
    }
    // ASCII bytes are their own UTF-16 code units, so they are widened into the buffer without
    // decoding. The buffer is reused across cells, so cells do not each allocate.
    buffer.resize(std::size_t(length));
    for (int i = 0; i < length; ++i)
        buffer[std::size_t(i)] = char16_t(data[i]);
    column.AppendText(QStringView(buffer.data(), length));
}

// The fast path for one cell of a column whose storage matches its wire type; false leaves the cell to
// the general path.
bool AppendFast(TQuorColumn& column, TPGWireType type, const char* data, int length,
                std::vector<char16_t>& buffer) {
    // Each case stores directly only when the column's storage kind matches what the wire type
    // decodes to. On a mismatch it returns false before appending anything, so the general path
    // can still add the cell.
    const TStorageKind kind = column.GetKind();
    switch (type) {
    case TPGWireType::Int2:
        if (kind != TStorageKind::Integer)
            return false;
        column.AppendInteger(ReadBig<qint16>(data));
        return true;
    case TPGWireType::Int4:
        if (kind != TStorageKind::Integer)
            return false;
        column.AppendInteger(ReadBig<qint32>(data));
        return true;
    case TPGWireType::Int8:
        if (kind != TStorageKind::Integer)
            return false;
        column.AppendInteger(ReadBig<qint64>(data));
        return true;
    case TPGWireType::Float4:
        if (kind != TStorageKind::Float)
            return false;
        column.AppendFloat(std::bit_cast<float>(ReadBig<quint32>(data)));
        return true;
    case TPGWireType::Float8:
        if (kind != TStorageKind::Float)
            return false;
        column.AppendFloat(std::bit_cast<double>(ReadBig<quint64>(data)));
        return true;
    case TPGWireType::Bool:
        if (kind != TStorageKind::Boolean)
            return false;
        // Booleans are stored as the integers 0 and 1.
        column.AppendInteger(data[0] != 0 ? 1 : 0);
        return true;
    case TPGWireType::Numeric: {
        qint64 scaled = 0;
        // A numeric takes the fast path only into a currency column, and only when it fits exactly
        // with four decimals.
        if (kind != TStorageKind::Currency || !PostgresNumericToCurrency(data, length, scaled))
            return false;
        column.AppendInteger(scaled);
        return true;
    }
    case TPGWireType::Text:
        if (kind == TStorageKind::Currency) {
            qint64 scaled = 0;
            // A currency column fed text parses it directly into a scaled integer; text that does
            // not parse falls to the general path.
            if (!ParseCurrencyFast(data, length, scaled))
                return false;
            column.AppendInteger(scaled);
            return true;
        }
        if (kind != TStorageKind::Text)
            return false;
        AppendUtf8(column, data, length, buffer);
        return true;
    case TPGWireType::Bytea:
        if (kind != TStorageKind::Bytes)
            return false;
        column.AppendBytes(QByteArrayView(data, length));
        return true;
    case TPGWireType::Date:
    case TPGWireType::Time:
    case TPGWireType::Timestamp:
        // Infinite dates have no date-time, so they go to the general path, which keeps them as
        // text.
        if (kind != TStorageKind::DateTime || IsInfinite(type, data))
            return false;
        column.AppendFloat(DateTimeValue(type, data));
        return true;
    }
    return false;
}

// The general path: the value as a variant, stored as the column stores it.
void AppendGeneral(TQuorColumn& column, TPGWireType type, const char* data, int length) {
    Variant value = PostgresValue(type, data, length);
    // Text that parses as money becomes a currency first; text that does not parse stays as text
    // for the column to store.
    if (type == TPGWireType::Text && column.GetKind() == TStorageKind::Currency) {
        TCurrency currency;
        if (TCurrency::TryParse(value.ToString(), currency))
            value = Variant(currency);
    }
    column.Insert(column.Count(), value);
}

class TTransaction {
public:
    explicit TTransaction(pg_conn* connection)
        : FConnection(connection)
        , FOwn(PQtransactionStatus(connection) == PQTRANS_IDLE) {
        if (!FOwn)
            return;
        // Repeatable read gives the count statement and the cursor one snapshot, so the reserved
        // size matches the rows fetched. A cursor declared without HOLD also needs a transaction
        // block.
        PostgresExec(FConnection, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        // The whole result is read: plan for the total time, not for the first rows.
        PostgresExec(FConnection, QStringLiteral("SET LOCAL cursor_tuple_fraction = 1"));
    }
    ~TTransaction() {
        // Leaving without Commit, as on an exception, rolls back. The result is freed unchecked,
        // so the destructor does not throw.
        if (FOwn && !FDone) {
            PGresult* result = PQexec(FConnection, "ROLLBACK");
            PQclear(result);
        }
    }
    void Commit() {
        if (FOwn)
            PostgresExec(FConnection, QStringLiteral("COMMIT"));
        FDone = true;
    }

private:
    pg_conn* FConnection;
    bool FOwn;
    bool FDone = false;
};

[[noreturn]] void RaiseConnectionError(pg_conn* connection) {
    throw EPostgresError(QString::fromUtf8(PQerrorMessage(connection)).trimmed(), QString());
}

// Batches are asked for ahead in libpq's pipeline mode, so that the server makes the next batches while
// this one is stored. Leaving it (also on a failure) settles what is still under way.
class TFetchPipeline {
public:
    TFetchPipeline(pg_conn* connection, const QString& fetch)
        : FConnection(connection)
        , FFetch(fetch.toUtf8()) {
        if (!PQenterPipelineMode(FConnection))
            RaiseConnectionError(FConnection);
    }
    ~TFetchPipeline() {
        // Nothing is left to settle when pipeline mode is already off.
        if (PQpipelineStatus(FConnection) == PQ_PIPELINE_OFF)
            return;
        if (PQpipelineSync(FConnection)) {
            // Everything up to the sync point; results of requests that were still under way are dropped.
            for (;;) {
                PGresult* result = PQgetResult(FConnection);
                if (!result) {
                    // A null result only separates one request's results from the next, so reading
                    // goes on. It stops on a null only when the connection has failed, which would
                    // otherwise loop forever.
                    if (PQstatus(FConnection) != CONNECTION_OK)
                        break;
                    continue;
                }
                const bool synced = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
                PQclear(result);
                if (synced)
                    break;
            }
        }
        // Leaving pipeline mode lets later plain statements such as CLOSE run through
        // PostgresExec.
        PQexitPipelineMode(FConnection);
    }
    TFetchPipeline(const TFetchPipeline&) = delete;
    TFetchPipeline& operator=(const TFetchPipeline&) = delete;

    void Send() {
        // Each fetch asks for binary results (the final 1). The flush request makes the server
        // send this result without waiting for a sync, and PQflush pushes the queued bytes out
        // now.
        if (!PQsendQueryParams(FConnection, FFetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 1) ||
            !PQsendFlushRequest(FConnection) || PQflush(FConnection) != 0)
            RaiseConnectionError(FConnection);
    }
    // The result of the oldest request sent.
    pg_result* Receive() {
        PGresult* result = PQgetResult(FConnection);
        if (!result)
            RaiseConnectionError(FConnection);
        // A failed fetch becomes EPostgresError with its SQLSTATE; the result is freed first
        // because nothing else owns it.
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            const QString message = ResultError(result, FConnection);
            const QString state = ResultState(result);
            PQclear(result);
            throw EPostgresError(message, state);
        }
        PGresult* end = PQgetResult(FConnection); // each request's results end with a null
        PQclear(end);
        // The caller takes ownership of the returned result.
        return result;
    }

private:
    pg_conn* FConnection;
    QByteArray FFetch;
};

} // namespace

bool EPostgresError::IsLockOrConflict() const {
    // lock_not_available, serialization_failure, deadlock_detected
    return FSqlState == QLatin1String("55P03") || FSqlState == QLatin1String("40001") ||
           FSqlState == QLatin1String("40P01");
}

bool EPostgresError::IsTimeout() const {
    return FSqlState == QLatin1String("57014"); // query_canceled: the statement timeout
}

bool PostgresNumericToCurrency(const char* data, int length, qint64& scaled) {
    // Returns false, leaving scaled untouched, for anything that cannot be an exact currency: a
    // short buffer, NaN or an infinity, a fifth decimal, or a value beyond qint64.
    if (length < NumericHeaderBytes)
        return false;
    const int count = ReadBig<qint16>(data);
    const int weight = ReadBig<qint16>(data + 2);
    const quint16 sign = ReadBig<quint16>(data + 4);
    // The buffer must hold every digit that the header announces.
    if ((sign != NumericPositive && sign != NumericNegative) || length < NumericHeaderBytes + 2 * count)
        return false;
    // value x 10^4 = sum of digit[i] x 10000^(weight - i + 1)
    constexpr qint64 Limit = std::numeric_limits<qint64>::max() / NumericBase;
    qint64 total = 0;
    // Example: 12.5 arrives as weight 0 with digits [12, 5000]: 12 x 10000^1 + 5000 x 10000^0 =
    // 125000, which is the currency 12.5.
    for (int i = 0; i < count; ++i) {
        const qint64 digit = ReadBig<qint16>(data + NumericHeaderBytes + 2 * i);
        const int power = weight - i + 1;
        if (power < 0) {
            if (digit != 0)
                return false; // a fifth decimal or more
            continue;
        }
        qint64 term = digit;
        for (int p = 0; p < power; ++p) {
            // Checked before each multiplication, so the term never overflows.
            if (term > Limit)
                return false;
            term *= NumericBase;
        }
        if (total > std::numeric_limits<qint64>::max() - term)
            return false;
        total += term;
    }
    // Negating cannot overflow, because total never exceeds the qint64 maximum.
    scaled = sign == NumericNegative ? -total : total;
    return true;
}

pg_conn* PostgresHandle(const QSqlDatabase& db) {
    // A closed database, or one without a driver, has no connection to lend.
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt names the type after the typedef or after the struct, depending on its version.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds the pointer itself; the connection stays with the Qt driver.
    return *static_cast<pg_conn* const*>(handle.constData());
}

// --- TPGResult ---------------------------------------------------------------------------------------------

void TPGResult::TDeleter::operator()(pg_result* result) const {
    PQclear(result);
}

TPGResult::TPGResult(pg_result* result)
    : FResult(result) {}

int TPGResult::RowCount() const {
    return PQntuples(FResult.get());
}

int TPGResult::ColumnCount() const {
    return PQnfields(FResult.get());
}

bool TPGResult::IsNull(int row, int column) const {
    return PQgetisnull(FResult.get(), row, column) != 0;
}

const char* TPGResult::Data(int row, int column) const {
    return PQgetvalue(FResult.get(), row, column);
}

int TPGResult::Length(int row, int column) const {
    return PQgetlength(FResult.get(), row, column);
}

int TPGResult::AffectedRows() const {
    // PQcmdTuples is empty for commands that report no count, which reads as 0.
    return QByteArray(PQcmdTuples(FResult.get())).toInt();
}

QString TPGResult::Text(int row, int column) const {
    // A null cell reads as a null QString, which is distinct from an empty text.
    return IsNull(row, column) ? QString() : QString::fromUtf8(Data(row, column), Length(row, column));
}

// --- Statements --------------------------------------------------------------------------------------------

TPGResult PostgresExec(pg_conn* connection, const QString& sql, const std::vector<TPGParam>& params,
                       bool binary) {
    if (!connection)
        throw EPostgresError(QStringLiteral("Not connected to a PostgreSQL server"), QString());
    const QByteArray statement = sql.toUtf8();
    const int count = int(params.size());
    std::vector<Oid> types(params.size(), 0); // 0: the server infers the type from the statement
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
    std::vector<int> formats(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const TPGParam& param = params[i];
        if (param.Kind == TPGParam::TKind::Null)
            continue;
        values[i] = param.Data.constData();
        lengths[i] = int(param.Data.size());
        // Text parameters use text format with the type left to the server. Bytes go raw in binary
        // format, which requires the bytea type.
        if (param.Kind == TPGParam::TKind::Bytes) {
            types[i] = ByteaOid;
            formats[i] = 1;
        }
    }
    // binary selects the result format: with 1, every column arrives in the wire form that
    // PostgresValue decodes.
    TPGResult result(PQexecParams(connection, statement.constData(), count, types.data(), values.data(),
                                  lengths.data(), formats.data(), binary ? 1 : 0));
    const ExecStatusType status = PQresultStatus(result.FResult.get());
    // TPGResult already owns the result, so throwing here still frees it.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw EPostgresError(ResultError(result.FResult.get(), connection),
                             ResultState(result.FResult.get()));
    return result;
}

Variant PostgresValue(TPGWireType type, const char* data, int length) {
    switch (type) {
    case TPGWireType::Int2:
        return Variant::FromSmallint(ReadBig<qint16>(data));
    case TPGWireType::Int4:
        return Variant(int(ReadBig<qint32>(data)));
    case TPGWireType::Int8:
        return Variant(qint64(ReadBig<qint64>(data)));
    case TPGWireType::Float4:
        return Variant::FromSingle(std::bit_cast<float>(ReadBig<quint32>(data)));
    case TPGWireType::Float8:
        return Variant(std::bit_cast<double>(ReadBig<quint64>(data)));
    case TPGWireType::Bool:
        return Variant(data[0] != 0);
    case TPGWireType::Numeric: {
        qint64 scaled = 0;
        // Numerics that fit four decimals within qint64 become currency; the rest fall through to
        // the named values or a double.
        if (PostgresNumericToCurrency(data, length, scaled))
            return Variant(TCurrency::FromScaled(scaled));
        const quint16 sign = length >= NumericHeaderBytes ? ReadBig<quint16>(data + 4) : 0;
        if (sign != NumericPositive && sign != NumericNegative) // NaN and the infinities: kept as named
            return Variant(sign == NumericNaN        ? QStringLiteral("NaN")
                           : sign == NumericInfinity ? QStringLiteral("Infinity")
                                                     : QStringLiteral("-Infinity"));
        return Variant(NumericToDouble(data));
    }
    case TPGWireType::Text:
        return Variant(QString::fromUtf8(data, length));
    case TPGWireType::Bytea:
        return Variant(QByteArray(data, length));
    case TPGWireType::Date:
    case TPGWireType::Time:
    case TPGWireType::Timestamp:
        if (IsInfinite(type, data))
            return InfiniteValue(type, data);
        return Variant::FromDateTime(DateTimeValue(type, data));
    }
    return Variant::Null();
}

// --- Loading -----------------------------------------------------------------------------------------------

namespace {
// Appends one column's cells for every row of the batch, so a batch is stored column by column.
void AppendBatchColumn(const TPGResult& batch, int c, TQuorColumn& column, TPGWireType type,
                       std::vector<char16_t>& buffer) {
    const int rows = batch.RowCount();
    for (int r = 0; r < rows; ++r) {
        if (batch.IsNull(r, c)) {
            column.AppendNull();
            continue;
        }
        const char* data = batch.Data(r, c);
        const int length = batch.Length(r, c);
        if (!AppendFast(column, type, data, length, buffer))
            AppendGeneral(column, type, data, length);
    }
}
} // namespace

void AppendPostgresCell(TQuorColumn& column, TPGWireType type, const TPGResult& result, int row, int cell) {
    if (result.IsNull(row, cell)) {
        column.AppendNull();
        return;
    }
    // A fresh buffer on each call: unlike batch loading, nothing is reused across cells.
    std::vector<char16_t> buffer;
    const char* data = result.Data(row, cell);
    const int length = result.Length(row, cell);
    if (!AppendFast(column, type, data, length, buffer))
        AppendGeneral(column, type, data, length);
}

void LoadPostgresRows(pg_conn* connection, const QString& select, const TPostgresLoadTarget& target) {
    // The counter is shared by every call and thread, so each load in this process declares a
    // cursor name no other load uses.
    static std::atomic<int> cursors{0};
    const QString cursor = QStringLiteral("quor_load_%1").arg(++cursors);
    const int columns = int(target.Columns.size());
    TTransaction transaction(connection);
    if (!target.CountStatement.isEmpty()) {
        const TPGResult count = PostgresExec(connection, target.CountStatement, target.CountParams);
        // A count that comes back without rows gives -1; only a positive count reserves space.
        const qsizetype rows = count.RowCount() > 0 ? count.Text(0, 0).toLongLong() : -1;
        if (rows > 0)
            for (TQuorColumn* column : target.Columns)
                column->Reserve(rows);
    }
    PostgresExec(connection, QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(cursor, select));
    std::vector<char16_t> buffer;
    {
        // The pipeline lives in its own block so that its destructor leaves pipeline mode before
        // CLOSE runs as a plain statement.
        TFetchPipeline pipeline(connection,
                                QStringLiteral("FETCH %1 FROM %2").arg(target.BatchRows).arg(cursor));
        // Sends FetchesUnderWay - 1 requests ahead. The loop sends one more before each receive,
        // so four fetches are outstanding whenever a batch is read.
        for (int i = 1; i < FetchesUnderWay; ++i)
            pipeline.Send();
        for (;;) {
            pipeline.Send();
            const TPGResult batch(pipeline.Receive());
            const int rows = batch.RowCount();
            // Checked on every batch before any of its cells is appended, so a mismatch leaves the
            // columns at the previous batch boundary.
            if (batch.ColumnCount() != columns)
                throw EPostgresError(QStringLiteral("The server sent %1 columns instead of %2")
                                         .arg(batch.ColumnCount())
                                         .arg(columns),
                                     QString());
            for (int c = 0; c < columns; ++c)
                AppendBatchColumn(batch, c, *target.Columns[std::size_t(c)], target.Types[std::size_t(c)],
                                  buffer);
            // A short batch means the cursor is exhausted. With 1000-row batches and 2500 rows,
            // the third batch has 500 rows and ends the loop; a row count that is a multiple of
            // the batch size ends on an empty batch. Fetches still under way are dropped when the
            // pipeline closes.
            if (rows < target.BatchRows)
                break;
        }
    }
    PostgresExec(connection, QStringLiteral("CLOSE %1").arg(cursor));
    // Commits only after the cursor is closed; an exception before this point leaves the rollback
    // to the transaction's destructor.
    transaction.Commit();
}

} // namespace Quor
