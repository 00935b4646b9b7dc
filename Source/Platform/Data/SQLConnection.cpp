/*
 * Opens and sets up a database connection through Qt's SQL module from a list of Name=Value
 * parameters, and turns a semicolon-separated connection string into such a list.
 * ParseConnectionString reads items with TConnectionStringReader, checks each name against
 * KnownParams, rejects unknown or repeated names, and gives the items back in the canonical
 * spelling. TSQLConnection keeps the list in FParams, which GetParam searches. Open builds a named
 * QSqlDatabase from the list, then runs SQLite or PostgreSQL session setup, closing again if that
 * fails. Tables register through AddTable. Close closes each registered table before the database.
 */
#include "Platform/Data/SQLConnection.h"

#include "Platform/Data/DataTypes.h"
#include "Platform/Data/PostgresClient.h"
#include "Platform/Data/SQLTable.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <algorithm>
#include <array>

namespace Quor {

namespace {
// Short ids are matched with case and surrounding blanks ignored. An empty id gives SQLite, and
// any other id passes through trimmed as a Qt driver name: " pg " gives QPSQL, while "QOCI" stays
// QOCI.
QString DriverFromId(const QString& id) {
    const QString upper = id.trimmed().toUpper();
    if (upper.isEmpty() || upper == QLatin1String("SQLITE"))
        return QStringLiteral("QSQLITE");
    if (upper == QLatin1String("PG"))
        return QStringLiteral("QPSQL");
    if (upper == QLatin1String("MYSQL"))
        return QStringLiteral("QMYSQL");
    if (upper == QLatin1String("ODBC"))
        return QStringLiteral("QODBC");
    return id.trimmed();
}

// databaseText is empty when the driver reported no message of its own; Qt's combined text is used
// then.
QString ErrorText(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

// The parameters a connection reads, in the spelling a connection string is given back with.
constexpr std::array<QLatin1StringView, 14> KnownParams{
    QLatin1StringView("DriverID"),    QLatin1StringView("Database"),         QLatin1StringView("Server"),
    QLatin1StringView("Port"),        QLatin1StringView("User_Name"),        QLatin1StringView("Password"),
    QLatin1StringView("Schema"),      QLatin1StringView("LockTimeout"),      QLatin1StringView("StatementTimeout"),
    QLatin1StringView("LoginTimeout"), QLatin1StringView("FetchRows"),       QLatin1StringView("LockingMode"),
    QLatin1StringView("BusyTimeout"), QLatin1StringView("OpenMode")};

// Item numbers count empty items too, so they match positions in the string: in "a=1;;b" the item
// "b" is item 3.
[[noreturn]] void RaiseMalformed(int item, const QString& reason) {
    throw EDatabaseError(QStringLiteral("Connection string: item %1 %2").arg(item).arg(reason));
}

struct TConnectionItem {
    int Number = 0; // counted from 1, empty items included
    QString Name;
    QString Value;
};

// Reads "Name=Value" items separated by ';'. A value that starts with a double quote runs to the closing
// quote, ';' included, with "" for a quote; anywhere else a quote is an ordinary character.
class TConnectionStringReader {
public:
    explicit TConnectionStringReader(const QString& text)
        : FText(text) {}

    // The next non-empty item; false at the end.
    bool Next(TConnectionItem& item) {
        // The condition is <= so that an item after the last ';' is read. For "a=1;" a second,
        // empty item at position 4 is read, counted and skipped, and FPos then becomes 5, which
        // ends the loop.
        while (FPos <= FText.size()) {
            ++FNumber;
            const qsizetype end = ItemEnd();
            const QString raw = FText.mid(FPos, end - FPos);
            const qsizetype start = FPos;
            // Steps past the ';'. At the end of the text FPos becomes size + 1, which stops the
            // loop.
            FPos = end + 1;
            if (raw.trimmed().isEmpty())
                continue;
            // Only the first '=' splits the item, so "Password=a=b" has the value "a=b". The value
            // is read from the text's own positions so that quotes are judged there.
            const qsizetype equals = raw.indexOf(QLatin1Char('='));
            if (equals < 0 || raw.left(equals).trimmed().isEmpty())
                RaiseMalformed(FNumber, QStringLiteral("is not of the form Name=Value"));
            item.Number = FNumber;
            item.Name = raw.left(equals).trimmed();
            item.Value = ReadValue(start + equals + 1, end);
            return true;
        }
        return false;
    }

private:
    qsizetype SkipBlanks(qsizetype from, qsizetype end) const {
        while (from < end && FText[from].isSpace())
            ++from;
        return from;
    }

    // Where the current item ends: the next ';' outside a quoted value, or the end of the text.
    qsizetype ItemEnd() const {
        qsizetype equals = FPos;
        // The scan also stops at ';', so an item without '=' ends there and a quote in the next
        // item is not taken as this item's value.
        while (equals < FText.size() && FText[equals] != QLatin1Char('=') && FText[equals] != QLatin1Char(';'))
            ++equals;
        qsizetype at = equals < FText.size() && FText[equals] == QLatin1Char('=')
                           ? SkipBlanks(equals + 1, FText.size())
                           : equals;
        if (at < FText.size() && FText[at] == QLatin1Char('"')) {
            for (++at; at < FText.size(); ++at) {
                if (FText[at] != QLatin1Char('"'))
                    continue;
                // A doubled quote inside a quoted value is one literal quote. Both characters are
                // skipped so that the scan does not stop there.
                if (at + 1 < FText.size() && FText[at + 1] == QLatin1Char('"'))
                    ++at;
                else
                    break;
            }
        }
        const qsizetype semicolon = FText.indexOf(QLatin1Char(';'), std::min(at, FText.size()));
        return semicolon < 0 ? FText.size() : semicolon;
    }

    // Unquoted values are trimmed but keep inner blanks, and a quote that does not come first
    // stays an ordinary character. Quoted values keep everything between the quotes, ';' and
    // blanks included, with "" read as one quote: ` "a""b" ` gives a"b.
    QString ReadValue(qsizetype from, qsizetype end) const {
        from = SkipBlanks(from, end);
        if (from >= end || FText[from] != QLatin1Char('"'))
            return FText.mid(from, end - from).trimmed();
        QString value;
        qsizetype at = from + 1;
        for (;; ++at) {
            // The end is only reached here when ItemEnd found no closing quote, because otherwise
            // it put the end after that quote.
            if (at >= end)
                RaiseMalformed(FNumber, QStringLiteral("has a quoted value without its closing quote"));
            if (FText[at] == QLatin1Char('"')) {
                if (at + 1 < end && FText[at + 1] == QLatin1Char('"')) {
                    value += QLatin1Char('"');
                    ++at;
                    continue;
                }
                break;
            }
            value += FText[at];
        }
        // Only blanks may follow the closing quote: `"a" ` is accepted and `"a"b` raises.
        if (SkipBlanks(at + 1, end) != end)
            RaiseMalformed(FNumber, QStringLiteral("has more after its quoted value"));
        return value;
    }

    // A reference to the caller's string: the reader must not outlive it.
    const QString& FText;
    qsizetype FPos = 0;
    int FNumber = 0;
};

// Used when a parameter is absent: the lock and statement timeouts are in milliseconds, the login
// timeout in seconds for connect_timeout, and LargestPort caps the Port parameter.
constexpr int DefaultLockTimeoutMs = 5000;
constexpr int DefaultStatementTimeoutMs = 60000;
constexpr int DefaultLoginTimeoutSeconds = 10;
constexpr int LargestPort = 65535;
} // namespace

// Names match case-insensitively and come back in KnownParams spelling: "driverid=PG; user_name =
// a" gives "DriverID=PG" and "User_Name=a". Values are not checked here; Open checks them. A blank
// string raises "no parameters given".
QStringList ParseConnectionString(const QString& text) {
    QStringList params;
    std::vector<QLatin1StringView> seen;
    TConnectionStringReader reader(text);
    TConnectionItem item;
    while (reader.Next(item)) {
        const auto known = std::find_if(KnownParams.begin(), KnownParams.end(), [&item](QLatin1StringView k) {
            return item.Name.compare(k, Qt::CaseInsensitive) == 0;
        });
        if (known == KnownParams.end())
            RaiseMalformed(item.Number, QStringLiteral("names no known parameter (known are %1)")
                                            .arg(QStringList(KnownParams.begin(), KnownParams.end())
                                                     .join(QLatin1String(", "))));
        // Repeats are found after spelling is settled, so "Port=1;port=2" raises.
        if (std::find(seen.begin(), seen.end(), *known) != seen.end())
            throw EDatabaseError(QStringLiteral("Connection string: parameter %1 is given twice").arg(*known));
        seen.push_back(*known);
        params << QString(*known) + QLatin1Char('=') + item.Value;
    }
    if (params.isEmpty())
        throw EDatabaseError(QStringLiteral("Connection string: no parameters given"));
    return params;
}

// The object's address in hex gives each live connection its own name in Qt's connection registry.
TSQLConnection::TSQLConnection()
    : FConnectionName(QStringLiteral("quor-connection-%1").arg(quintptr(this), 0, 16)) {}

// Close runs first, so the tables close while the database is still there. The loop runs over a
// copy, which stays valid if SetConnection changes FTables.
TSQLConnection::~TSQLConnection() {
    Close();
    const std::vector<TSQLTable*> tables = FTables;
    for (TSQLTable* table : tables)
        table->SetConnection(nullptr);
    if (QSqlDatabase::contains(FConnectionName)) {
        // FDatabase is released before removeDatabase because Qt expects no QSqlDatabase to still
        // refer to a connection it removes.
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
    }
}

// Open reads the parameters into FDatabase, so they are frozen while connected.
void TSQLConnection::SetParams(const QStringList& params) {
    if (IsConnected())
        throw EDatabaseError(QStringLiteral("Cannot change the parameters of an open connection"));
    FParams = params;
}

// The first match wins. Names are compared trimmed and case-insensitively, and values are returned
// trimmed: "Port = 5432" gives "5432". Items without '=' or with an empty name are skipped. An
// absent name gives an empty string, the same as an empty value.
QString TSQLConnection::GetParam(const QString& name) const {
    for (const QString& param : FParams) {
        const qsizetype equals = param.indexOf(QLatin1Char('='));
        if (equals > 0 && param.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return param.mid(equals + 1).trimmed();
    }
    return QString();
}

// An absent or empty value returns the fallback without checking it against `minimum`. Otherwise
// the value must parse and be at least `minimum`: LoginTimeout=0 with minimum 1 raises.
int TSQLConnection::GetIntParam(const QString& name, int fallback, int minimum) const {
    const QString text = GetParam(name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw EDatabaseError(QStringLiteral("Parameter %1 must be a whole number of at least %2, not '%3'")
                                 .arg(name)
                                 .arg(minimum)
                                 .arg(text));
    return value;
}

// Every occurrence of the password text in a message becomes ****. An empty password leaves the
// text as it is.
QString TSQLConnection::HidePassword(const QString& text) const {
    const QString password = GetParam(QStringLiteral("Password"));
    if (password.isEmpty())
        return text;
    QString hidden = text;
    hidden.replace(password, QStringLiteral("****"));
    return hidden;
}

QString TSQLConnection::GetDriverName() const {
    return DriverFromId(GetParam(QStringLiteral("DriverID")));
}

// Example: my"t becomes "my""t" (for MySQL, `my"t`), and a.b is quoted whole as one name.
QString TSQLConnection::QuoteIdentifier(const QString& name) const {
    if (GetDriverName() == QLatin1String("QMYSQL")) {
        QString quoted = name;
        quoted.replace(QLatin1Char('`'), QLatin1String("``"));
        return QLatin1Char('`') + quoted + QLatin1Char('`');
    }
    // Standard SQL: double quotes, embedded quotes doubled. Dots are part of the name, not a schema path.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An empty path raises even in a Create mode. ":memory:" and Create modes skip the existence
// check. Any other path must already be a file, so a mistyped path fails here instead of opening a
// new, empty database.
void TSQLConnection::CheckSQLiteFile() const {
    const QString path = GetParam(QStringLiteral("Database"));
    const QString mode = GetParam(QStringLiteral("OpenMode"));
    const bool mayCreate = mode.startsWith(QLatin1String("Create"), Qt::CaseInsensitive);
    if (path.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file given"));
    if (path == QLatin1String(":memory:") || mayCreate)
        return;
    const QFileInfo info(path);
    if (!info.exists())
        throw EDatabaseError(QStringLiteral("Database file '%1' does not exist").arg(path));
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("Database '%1' is not a file").arg(path));
}

void TSQLConnection::Open() {
    if (IsConnected())
        return;
    const QString driver = GetDriverName();
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw EDatabaseError(QStringLiteral("Database driver '%1' is not available").arg(driver));
    if (IsSQLite())
        CheckSQLiteFile();
    // An entry left by an earlier Open or a failed setup is removed, so addDatabase starts from a
    // fresh entry under the same name.
    if (QSqlDatabase::contains(FConnectionName)) {
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
    }
    FDatabase = QSqlDatabase::addDatabase(driver, FConnectionName);
    FDatabase.setDatabaseName(GetParam(QStringLiteral("Database")));
    FDatabase.setHostName(GetParam(QStringLiteral("Server")));
    // Port is checked only when given, and must be from 1 to LargestPort.
    if (!GetParam(QStringLiteral("Port")).isEmpty()) {
        const int port = GetIntParam(QStringLiteral("Port"), 0, 1);
        if (port > LargestPort)
            throw EDatabaseError(QStringLiteral("Parameter Port must be at most %1").arg(LargestPort));
        FDatabase.setPort(port);
    }
    FDatabase.setUserName(GetParam(QStringLiteral("User_Name")));
    FDatabase.setPassword(GetParam(QStringLiteral("Password")));
    if (IsSQLite()) {
        QStringList options;
        const QString timeout = GetParam(QStringLiteral("BusyTimeout"));
        if (!timeout.isEmpty())
            options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeout.toInt());
        // Qt's SQLite driver takes its options as one ';'-joined text. Only an exact,
        // case-insensitive "ReadOnly" opens the file read-only.
        if (GetParam(QStringLiteral("OpenMode")).compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0)
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        FDatabase.setConnectOptions(options.join(QLatin1Char(';')));
    } else if (IsPostgres()) {
        FDatabase.setConnectOptions(PostgresOptions());
    }
    // The driver's reason is reported with the password hidden, and the entry is removed so that
    // the next Open starts clean.
    if (!FDatabase.open()) {
        const QString reason = HidePassword(ErrorText(FDatabase.lastError()));
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
        throw EDatabaseError(QStringLiteral("Cannot open database: %1").arg(reason));
    }
    // If session setup fails, the just-opened connection is closed before the error goes on, so no
    // half-configured connection stays open.
    try {
        if (IsSQLite())
            ConfigureSQLite();
        else if (IsPostgres())
            ConfigurePostgres();
    } catch (...) {
        Close();
        throw;
    }
}

// The login timeout defaults to 10 seconds with a minimum of 1. Only the parsed number enters the
// driver's option text.
QString TSQLConnection::PostgresOptions() const {
    // Numbers only: the options go into the driver's connection text as they are.
    const int login = GetIntParam(QStringLiteral("LoginTimeout"), DefaultLoginTimeoutSeconds, 1);
    return QStringLiteral("connect_timeout=%1").arg(login);
}

// Session settings, every value bound: waiting on another session's lock ends in an error after the lock
// timeout; date-times without a zone are read and written in this computer's time zone; the schema
// parameter becomes the search path.
void TSQLConnection::ConfigurePostgres() {
    // PostgresHandle gives nullptr when the connection is not one of Qt's PostgreSQL driver.
    pg_conn* handle = PostgresHandle(FDatabase);
    if (!handle)
        throw EDatabaseError(
            QStringLiteral("Cannot open database: the PostgreSQL driver gave no connection"));
    // The values go as bound text parameters. The third set_config argument, false, makes each
    // setting last for the session rather than only the current transaction.
    const int lockTimeout = GetIntParam(QStringLiteral("LockTimeout"), DefaultLockTimeoutMs);
    const int statementTimeout = GetIntParam(QStringLiteral("StatementTimeout"), DefaultStatementTimeoutMs);
    try {
        PostgresExec(handle,
                     QStringLiteral("SELECT set_config('lock_timeout', $1, false), "
                                    "set_config('statement_timeout', $2, false)"),
                     {TPGParam::Text(QString::number(lockTimeout)),
                      TPGParam::Text(QString::number(statementTimeout))});
        // quote_ident makes the schema a single identifier, so a value like "a,b" names one schema
        // and is not read as a path list.
        if (!GetSchema().isEmpty())
            PostgresExec(handle, QStringLiteral("SELECT set_config('search_path', quote_ident($1), false)"),
                         {TPGParam::Text(GetSchema())});
    } catch (const EDatabaseError& error) {
        throw EDatabaseError(QStringLiteral("Cannot open database: %1").arg(HidePassword(error.Message())));
    }
    // When the system zone id is empty, the server's own zone stays in effect.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (zone.isEmpty())
        return;
    // Only a refusal by the server is ignored here; other EDatabaseError kinds go on to Open.
    try {
        PostgresExec(handle, QStringLiteral("SELECT set_config('TimeZone', $1, false)"),
                     {TPGParam::Text(QString::fromUtf8(zone))});
    } catch (const EPostgresError&) {
        // A zone the server does not know: its own zone serves, for reading and writing alike.
    }
}

// "Exclusive" in any case gives EXCLUSIVE locking, and any other non-empty value gives NORMAL, so
// "Shared" becomes NORMAL.
void TSQLConnection::ConfigureSQLite() {
    QSqlQuery query(FDatabase);
    const QString locking = GetParam(QStringLiteral("LockingMode"));
    if (!locking.isEmpty()) {
        const bool exclusive = locking.compare(QLatin1String("Exclusive"), Qt::CaseInsensitive) == 0;
        if (!query.exec(exclusive ? QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")
                                  : QStringLiteral("PRAGMA locking_mode = NORMAL")))
            throw EDatabaseError(
                QStringLiteral("Cannot open database: %1").arg(ErrorText(query.lastError())));
    }
    // SQLite opens files lazily: read the schema now so that a file that is not a database fails here.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        throw EDatabaseError(QStringLiteral("Cannot open database: %1").arg(ErrorText(query.lastError())));
}

// Tables close before the database, over a copy of the list. The registry entry stays until the
// next Open or the destructor. isValid is false before the first Open.
void TSQLConnection::Close() {
    const std::vector<TSQLTable*> tables = FTables;
    for (TSQLTable* table : tables)
        table->Close();
    if (FDatabase.isValid())
        FDatabase.close();
}

// Each table is registered at most once, and the pointer is not owned. RemoveTable drops every
// occurrence of the table.
void TSQLConnection::AddTable(TSQLTable* table) {
    if (std::find(FTables.begin(), FTables.end(), table) == FTables.end())
        FTables.push_back(table);
}

void TSQLConnection::RemoveTable(TSQLTable* table) {
    FTables.erase(std::remove(FTables.begin(), FTables.end(), table), FTables.end());
}

} // namespace Quor
