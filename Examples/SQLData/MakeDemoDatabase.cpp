// Builds the demo database: MakeDemoDatabase [--if-missing] [--rows N] <path>. With --if-missing an existing
// file is left alone, so a database the user has edited in the demo survives a rebuild; --rows sets the
// number of rows of "data" (default Quor::Demo::DemoRowCount).
// MakeDemoDatabase [--rows N] --connection "DriverID=PG;Server=...;Database=...;User_Name=..." writes the
// same tables into a database on a server instead (replacing "data" and "city" there).

#include "DemoDatabase.h"
#include "Platform/Data/DataTypes.h"
#include "Platform/Data/SQLConnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "MakeDemoDatabase: %s\n", qPrintable(message));
    return 1;
}

int FillServer(const QString& connectionString, int rows) {
    try {
        Quor::TSQLConnection connection;
        connection.SetParams(Quor::ParseConnectionString(connectionString));
        connection.Open();
        const Quor::Demo::TDemoDatabaseResult result = Quor::Demo::FillDemoTables(connection.GetDatabase(), rows);
        if (!result.Ok)
            return Fail(connection.HidePassword(result.Error));
        std::printf("MakeDemoDatabase: wrote %d rows to the server\n", rows);
        return 0;
    } catch (const Quor::EDatabaseError& error) {
        return Fail(error.Message());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    int rows = Quor::Demo::DemoRowCount;
    if (const qsizetype option = args.indexOf(QStringLiteral("--rows")); option >= 0 && option + 1 < args.size()) {
        bool ok = false;
        rows = args[option + 1].toInt(&ok);
        if (!ok || rows < 0)
            rows = -1;
        args.remove(option, 2);
    }
    QString connection;
    const qsizetype connectionOption = args.indexOf(QStringLiteral("--connection"));
    if (connectionOption >= 0 && connectionOption + 1 < args.size()) {
        connection = args[connectionOption + 1];
        args.remove(connectionOption, 2);
    }
    const bool toServer = connectionOption >= 0;
    if (rows < 0 || (toServer ? (!args.isEmpty() || ifMissing || connection.isEmpty()) : args.size() != 1)) {
        std::fprintf(stderr, "usage: MakeDemoDatabase [--if-missing] [--rows N] <path>\n"
                             "       MakeDemoDatabase [--rows N] --connection <connection string>\n");
        return 2;
    }
    if (toServer)
        return FillServer(connection, rows);
    const QString path = args.front();
    if (ifMissing && QFileInfo::exists(path))
        return 0;
    const Quor::Demo::TDemoDatabaseResult result = Quor::Demo::CreateDemoDatabase(path, rows);
    if (!result.Ok)
        return Fail(result.Error);
    std::printf("MakeDemoDatabase: wrote %s\n", qPrintable(path));
    return 0;
}
