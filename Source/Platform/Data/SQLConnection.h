#pragma once
// A database connection configured by "Name=Value" parameters: "Database=path", "DriverID=SQLite" (or PG,
// MySQL, ODBC, or a Qt driver name), "LockingMode=Normal|Exclusive", "BusyTimeout=ms", "OpenMode=ReadWrite|
// ReadOnly|Create", "Server", "Port", "User_Name", "Password". An SQLite file must exist unless the open mode
// says Create: a mistyped path never yields a new empty database.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace Quor {

class TSQLTable;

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
    // The identifier as the database reads it, quoted by us whatever it contains.
    QString QuoteIdentifier(const QString& name) const;

    // Tables register themselves so that closing the connection closes them.
    void AddTable(TSQLTable* table);
    void RemoveTable(TSQLTable* table);

private:
    void ConfigureSQLite();
    void CheckSQLiteFile() const;

    QStringList FParams;
    bool FLoginPrompt = false;
    QString FConnectionName;
    QSqlDatabase FDatabase;
    std::vector<TSQLTable*> FTables; // not owned
};

} // namespace Quor
