#pragma once
// A database connection configured by "Name=Value" parameters: "DriverID=SQLite" (or PG, MySQL, ODBC, or a
// Qt driver name), "Database" (a file for SQLite, a database name on a server), "Server", "Port",
// "User_Name", "Password".
// SQLite: "LockingMode=Normal|Exclusive", "BusyTimeout=ms", "OpenMode=ReadWrite|ReadOnly|Create". A file must
// exist unless the open mode says Create: a mistyped path never yields a new empty database.
// PostgreSQL: "Schema" (where tables are looked up, and the session's search path), "LockTimeout=ms"
// (default 5000) and "StatementTimeout=ms" (default 60000, 0 for none) so that a lock held by another
// session is reported instead of waited on, "LoginTimeout=s" (default 10), "FetchRows" (rows per batch when
// a table is read, default 2000). "Server" is a host name or address, or the folder of the server's Unix
// socket. The password never appears in an error text.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace Quor {

class TSQLTable;

// The parameters of a connection string "Name=Value;Name=Value;...", one "Name=Value" each, in order.
// Names are those listed above, in any case, each at most once; blanks around items, names and values are
// ignored, as are empty items. A value holding ';' is written in double quotes ("a;b"), a quote inside
// them doubled. Raises EDatabaseError on a malformed string; the text of an item is never repeated in the
// message (it may hold the password or part of it).
QStringList ParseConnectionString(const QString& text);

class TSQLConnection {
public:
    TSQLConnection();
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection&) = delete;
    TSQLConnection& operator=(const TSQLConnection&) = delete;

    const QStringList& GetParams() const { return FParams; }
    void SetParams(const QStringList& params);
    // Value of the parameter `name` (case-insensitive), empty when absent.
    QString GetParam(const QString& name) const;
    bool IsLoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool value) { FLoginPrompt = value; }

    // Raises EDatabaseError with the reason when the database cannot be opened.
    void Open();
    void Close();
    bool IsConnected() const { return FDatabase.isOpen(); }
    void SetConnected(bool value) { value ? Open() : Close(); }

    // The Qt connection; valid while connected.
    QSqlDatabase GetDatabase() const { return FDatabase; }
    // The Qt driver name chosen by DriverID ("QSQLITE", ...).
    QString GetDriverName() const;
    bool IsSQLite() const { return GetDriverName() == QLatin1String("QSQLITE"); }
    bool IsPostgres() const { return GetDriverName() == QLatin1String("QPSQL"); }
    // PostgreSQL: the schema tables are looked up in; empty for the session's search path.
    QString GetSchema() const { return GetParam(QStringLiteral("Schema")); }
    // The parameter as a whole number, `fallback` when absent; raises EDatabaseError when malformed or below
    // `minimum`.
    int GetIntParam(const QString& name, int fallback, int minimum = 0) const;
    // `text` with the password blotted out, for texts that come from the driver or the server.
    QString HidePassword(const QString& text) const;
    // The identifier as the database reads it, quoted by us whatever it contains.
    QString QuoteIdentifier(const QString& name) const;

    // Tables register themselves so that closing the connection closes them.
    void AddTable(TSQLTable* table);
    void RemoveTable(TSQLTable* table);

private:
    void ConfigureSQLite();
    void CheckSQLiteFile() const;
    QString PostgresOptions() const;
    void ConfigurePostgres();

    QStringList FParams;
    bool FLoginPrompt = false;
    QString FConnectionName;
    QSqlDatabase FDatabase;
    std::vector<TSQLTable*> FTables; // not owned
};

} // namespace Quor
