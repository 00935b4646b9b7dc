/*
 * Test helpers that give each test its own database and read its contents back outside the code
 * under test. TPostgresServer gathers PostgreSQL settings from environment variables.
 * TTestDatabase opens a Qt connection under a unique name, to a SQLite file or to a fresh
 * PostgreSQL schema, and builds the parameter list handed to the code under test. Its Exec,
 * TryExec and Value run setup SQL with {key} expanded, and NativeText re-reads data through the
 * sqlite3 or libpq client. Its destructor drops the schema and removes the connection.
 * TOtherSession opens a second PostgreSQL session on the same schema, for example to hold locks
 * from outside.
 */
#include "SQLBackendSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace Quor::Test {

namespace {

// Yields names such as prefix_pid_counter_hex. The process id and counter separate concurrent
// processes and repeated calls, and the six hex digits separate reruns. The result contains only
// letters, digits and underscores, so it also serves as a schema name.
QString NextName(const char* prefix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
}

// Binds the schema name as a value: the server quotes it.
bool SetSearchPath(QSqlDatabase& db, const QString& schema, QString& error) {
    // The false argument makes the setting last for the whole session rather than only the current
    // transaction.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT set_config('search_path', quote_ident(?), false)"));
    query.addBindValue(schema);
    if (query.exec())
        return true;
    error = query.lastError().text();
    return false;
}

} // namespace

// Only the first empty required variable is recorded in Missing, and Ok is true only when none is
// empty. QUOR_PG_SOCKET_DIR is optional.
TPostgresServer TPostgresServer::FromEnvironment() {
    TPostgresServer server;
    const auto read = [&server](const char* name, QString& value) {
        value = qEnvironmentVariable(name);
        if (value.isEmpty() && server.Missing.isEmpty())
            server.Missing = QLatin1String(name);
    };
    read("QUOR_PG_HOST", server.Host);
    read("QUOR_PG_PORT", server.Port);
    read("QUOR_PG_DATABASE", server.Database);
    read("QUOR_PG_USER", server.User);
    read("QUOR_PG_PASSWORD", server.Password);
    server.SocketDir = qEnvironmentVariable("QUOR_PG_SOCKET_DIR");
    server.Ok = server.Missing.isEmpty();
    return server;
}

// Port stays as text here, whereas the Qt connection converts it with toInt.
QStringList TPostgresServer::Params() const {
    return {QStringLiteral("DriverID=PG"),       QStringLiteral("Server=") + Host,
            QStringLiteral("Port=") + Port,      QStringLiteral("Database=") + Database,
            QStringLiteral("User_Name=") + User, QStringLiteral("Password=") + Password};
}

// Construction never throws. Callers must check the ready flag, with FError holding the reason
// when it is false.
TTestDatabase::TTestDatabase(TBackend backend)
    : FBackend(backend)
    , FConnectionName(NextName("raw")) {
    if (backend == TBackend::SQLite) {
        FPath = FDir.filePath(QStringLiteral("test.sqlite"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
        db.setDatabaseName(FPath);
        FReady = FDir.isValid() && db.open();
        if (!FReady)
            FError = db.lastError().text();
        return;
    }
    FReady = OpenPostgres();
}

// Each failing step stores its error and stops, so later steps never run on a half-prepared
// connection.
bool TTestDatabase::OpenPostgres() {
    FServer = TPostgresServer::FromEnvironment();
    if (!FServer.Ok) {
        FError = QStringLiteral("no PostgreSQL server: %1 is not set. Run the tests through "
                                "scripts/run-tests.sh, or: scripts/pg-server.sh run -- ctest -L postgres")
                     .arg(FServer.Missing);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        FError = QStringLiteral("Qt's PostgreSQL driver is missing (scripts/install-deps.sh installs it)");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FConnectionName);
    db.setHostName(FServer.Host);
    db.setPort(FServer.Port.toInt());
    db.setDatabaseName(FServer.Database);
    db.setUserName(FServer.User);
    db.setPassword(FServer.Password);
    if (!db.open()) {
        FError = QStringLiteral("cannot reach the PostgreSQL server: ") + db.lastError().text();
        return false;
    }
    FSchema = NextName("quor_test");
    QSqlQuery query(db);
    // The name is ours (letters, digits and underscores), quoted all the same.
    if (!query.exec(QStringLiteral("CREATE SCHEMA \"%1\"").arg(FSchema))) {
        FError = query.lastError().text();
        // Cleared so the destructor does not try to drop a schema that was never created.
        FSchema.clear();
        return false;
    }
    // A session of a failed test that still holds a lock must not leave the clean-up waiting for ever.
    if (!query.exec(QStringLiteral("SET lock_timeout = '10s'"))) {
        FError = query.lastError().text();
        return false;
    }
    // Unqualified table names in later SQL then resolve to the test schema.
    return SetSearchPath(db, FSchema, FError);
}

// The inner block ends the local QSqlDatabase handle before removeDatabase, since Qt warns when a
// connection is removed while a handle to it still exists. CASCADE drops every object the test
// created in the schema.
TTestDatabase::~TTestDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        if (db.isOpen() && !FSchema.isEmpty()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(FSchema));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
}

// Each extra "Name=value" first removes any entry with the same name, ignoring case, and is then
// appended. For example, "busytimeout=10" replaces "BusyTimeout=50".
QStringList TTestDatabase::Params(const QStringList& extra) const {
    QStringList params;
    if (FBackend == TBackend::SQLite)
        params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + FPath,
                  QStringLiteral("BusyTimeout=50")};
    else
        params = FServer.Params() << QStringLiteral("Schema=") + FSchema << QStringLiteral("LockTimeout=300");
    for (const QString& param : extra) {
        const QString name = param.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        params.erase(
            std::remove_if(params.begin(), params.end(),
                           [&name](const QString& p) { return p.startsWith(name, Qt::CaseInsensitive); }),
            params.end());
        params << param;
    }
    return params;
}

QSqlDatabase TTestDatabase::Raw() const {
    return QSqlDatabase::database(FConnectionName, false);
}

// {key} becomes the backend's auto-numbered primary key column type, so one CREATE TABLE text
// serves both backends.
QString TTestDatabase::Expand(const QString& sql) const {
    QString expanded = sql;
    expanded.replace(QLatin1String("{key}"), FBackend == TBackend::SQLite
                                                 ? QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT")
                                                 : QLatin1String("serial PRIMARY KEY"));
    return expanded;
}

// Returns an empty string on success, otherwise the driver's error text.
QString TTestDatabase::TryExec(const QString& sql) const {
    QSqlQuery query(Raw());
    return query.exec(Expand(sql)) ? QString() : query.lastError().text();
}

// A failure is recorded without stopping the test, and the message includes the SQL.
bool TTestDatabase::Exec(const QString& sql) const {
    const QString error = TryExec(sql);
    EXPECT_TRUE(error.isEmpty()) << sql.toStdString() << ": " << error.toStdString();
    return error.isEmpty();
}

// Returns an invalid QVariant when the query fails or returns no row. Only the first column of the
// first row is read.
QVariant TTestDatabase::Value(const QString& sql) const {
    QSqlQuery query(Raw());
    if (!query.exec(Expand(sql)) || !query.next())
        return QVariant();
    return query.value(0);
}

QString TTestDatabase::NativeText(const QString& sql) const {
    return FBackend == TBackend::SQLite ? SQLiteText(sql) : PostgresText(sql);
}

QString TTestDatabase::SQLiteText(const QString& sql) const {
    sqlite3* raw = nullptr;
    // The handle is wrapped before the error check because sqlite3_open_v2 can hand back a handle
    // even when it fails, and that handle still needs closing.
    const int opened = sqlite3_open_v2(FPath.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        return QStringLiteral("<error: cannot open the file>");
    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &rawStatement, nullptr) != SQLITE_OK)
        return QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db.get())));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(rawStatement, sqlite3_finalize);
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_DONE)
        return QStringLiteral("<none>");
    if (step != SQLITE_ROW)
        return QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db.get())));
    if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL)
        return QStringLiteral("<null>");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
}

QString TTestDatabase::PostgresText(const QString& sql) const {
    // These byte arrays must outlive the call, because keys and values point into their buffers.
    const QByteArray host = FServer.Host.toUtf8(), port = FServer.Port.toUtf8(),
                     name = FServer.Database.toUtf8(), user = FServer.User.toUtf8(),
                     password = FServer.Password.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {host.constData(), port.constData(),     name.constData(),
                            user.constData(), password.constData(), nullptr};
    const std::unique_ptr<PGconn, void (*)(PGconn*)> connection(PQconnectdbParams(keys, values, 0), PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return QStringLiteral("<error: %1>").arg(QString::fromUtf8(PQerrorMessage(connection.get())));
    const QByteArray schema = FSchema.toUtf8();
    const char* schemaParam[] = {schema.constData()};
    // The result is discarded, so a failure here shows up only as an error in the following query.
    PQclear(PQexecParams(connection.get(), "SELECT set_config('search_path', quote_ident($1), false)", 1,
                         nullptr, schemaParam, nullptr, nullptr, 0));
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexec(connection.get(), sql.toUtf8().constData()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        return QStringLiteral("<error: %1>").arg(QString::fromUtf8(PQresultErrorMessage(result.get())));
    if (PQntuples(result.get()) == 0)
        return QStringLiteral("<none>");
    if (PQgetisnull(result.get(), 0, 0))
        return QStringLiteral("<null>");
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

// Uses the environment settings directly, so the name must not be in use by another connection.
// Open and search-path failures are recorded without stopping the test.
TOtherSession::TOtherSession(const TTestDatabase& database, const QString& name)
    : FName(name) {
    const TPostgresServer server = TPostgresServer::FromEnvironment();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(server.Host);
    db.setPort(server.Port.toInt());
    db.setDatabaseName(server.Database);
    db.setUserName(server.User);
    db.setPassword(server.Password);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    QString error;
    EXPECT_TRUE(SetSearchPath(db, database.Schema(), error)) << error.toStdString();
}

TOtherSession::~TOtherSession() {
    QSqlDatabase::database(FName, false).close();
    QSqlDatabase::removeDatabase(FName);
}

QSqlDatabase TOtherSession::Db() const {
    return QSqlDatabase::database(FName, false);
}

// Unlike TTestDatabase::Exec, the SQL runs without {key} expansion.
bool TOtherSession::Exec(const QString& sql) const {
    QSqlQuery query(Db());
    const bool ok = query.exec(sql);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

} // namespace Quor::Test
