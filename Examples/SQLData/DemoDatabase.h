#pragma once
// The demo program's database: a table "data" with a column of every kind the grid shows and edits, and a
// lookup table "city" that "data"."city_id" points into. Rows are made up but believable, and the same on
// every run, so screenshots and tests can rely on them.

#include <QSqlDatabase>
#include <QString>

namespace Quor::Demo {

// Rows of "data" in the database the build makes.
constexpr int DemoRowCount = 5000;

struct TDemoDatabaseResult {
    bool Ok = false;
    QString Error;
};

// Writes a new database to `path` (through a temporary file, so a failed run never leaves half a database
// behind); an existing file is replaced.
TDemoDatabaseResult CreateDemoDatabase(const QString& path, int rowCount = DemoRowCount);

// Writes the same tables, with the same rows, into an open database: an SQLite file or a PostgreSQL
// database (where they go into the first schema of the session's search path). Tables "data" and "city"
// that are there already are replaced. All or nothing: one transaction.
TDemoDatabaseResult FillDemoTables(QSqlDatabase db, int rowCount = DemoRowCount);

} // namespace Quor::Demo
