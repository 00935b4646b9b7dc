#pragma once
// The two back ends the table data set runs on, for tests that run one table of cases against both: an
// SQLite file in a temporary folder, and a schema of its own on the PostgreSQL server that
// scripts/pg-server.sh starts (found through QUOR_PG_HOST, QUOR_PG_PORT, QUOR_PG_DATABASE, QUOR_PG_USER and
// QUOR_PG_PASSWORD). A PostgreSQL test without a server fails: it is never skipped.
// Each back end has a raw Qt Sql connection of its own beside the data set's, which sets tables up and
// plays the other user.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <ostream>

namespace Quor::Test {

enum class TBackend { SQLite, PostgreSQL };

inline const char* BackendName(TBackend backend) {
    return backend == TBackend::SQLite ? "SQLite" : "PostgreSQL";
}

inline void PrintTo(TBackend backend, std::ostream* os) {
    *os << BackendName(backend);
}

// The server the tests run against, from the environment; Ok is false (and Missing names the variable)
// when a variable is not set.
struct TPostgresServer {
    QString Host, Port, Database, User, Password, SocketDir;
    bool Ok = false;
    QString Missing;
    static TPostgresServer FromEnvironment();
    // The data set's connection parameters for this server (through TCP, with the password).
    QStringList Params() const;
};

class TTestDatabase {
public:
    // A fresh database (SQLite) or schema (PostgreSQL). IsReady() is false, with the reason in Error(), when
    // it could not be made.
    explicit TTestDatabase(TBackend backend);
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    TBackend Backend() const { return FBackend; }
    bool IsPostgres() const { return FBackend == TBackend::PostgreSQL; }
    bool IsReady() const { return FReady; }
    const QString& Error() const { return FError; }
    // The schema of this database on the server (PostgreSQL).
    const QString& Schema() const { return FSchema; }
    // Connection parameters for TSQLConnection; `extra` are added, replacing those of the same name.
    QStringList Params(const QStringList& extra = {}) const;

    // Runs `sql` on the raw connection; `{key}` stands for the back end's generated integer primary key.
    // A failure is a test failure.
    bool Exec(const QString& sql) const;
    // The same, reporting failure instead: the error text, empty on success.
    QString TryExec(const QString& sql) const;
    // The first column of the first row, invalid when there is none.
    QVariant Value(const QString& sql) const;
    // The first column of the first row as text, read through the database's own client library (SQLite's
    // C interface on a connection of its own to the file, libpq on a session of its own); "<null>" for
    // Null, "<none>" when there is no row, "<error: ...>" when the statement fails.
    QString NativeText(const QString& sql) const;
    QSqlDatabase Raw() const;

private:
    QString Expand(const QString& sql) const;
    bool OpenPostgres();
    QString SQLiteText(const QString& sql) const;
    QString PostgresText(const QString& sql) const;

    TBackend FBackend;
    bool FReady = false;
    QString FError;
    QString FConnectionName;
    QTemporaryDir FDir;
    QString FPath;
    QString FSchema;
    TPostgresServer FServer;
};

// A raw PostgreSQL connection of its own to the same server and schema: another user. Closing it (at the
// latest when it goes out of scope, also when a test fails half-way) ends its open transaction.
class TOtherSession {
public:
    TOtherSession(const TTestDatabase& database, const QString& name);
    ~TOtherSession();
    TOtherSession(const TOtherSession&) = delete;
    TOtherSession& operator=(const TOtherSession&) = delete;
    QSqlDatabase Db() const;
    // Runs `sql`; a failure is a test failure.
    bool Exec(const QString& sql) const;

private:
    QString FName;
};

} // namespace Quor::Test
