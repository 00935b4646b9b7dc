/*
 * Declares the Kelvadi demo's two command-line options on one parser and turns the parsed values
 * into connection parameters: SQLite parameters for a file by default, or a parsed connection
 * string.
 */
#include "StartOptions.h"

#include "MainForm.h"
#include "Platform/Data/DataTypes.h"
#include "Platform/Data/SQLConnection.h"

namespace Quor {

TStartOptions::TStartOptions()
    : FDatabase(QStringLiteral("database"), QStringLiteral("The SQLite database file."), QStringLiteral("file"),
                TMainForm::DefaultDatabasePath)
    , FConnection(QStringLiteral("connection"),
                  QStringLiteral("A connection string instead of the file, as "
                                 "\"DriverID=PG;Server=host;Port=5432;Database=name;User_Name=user;"
                                 "Password=secret\"; a value holding ';' goes in double quotes."),
                  QStringLiteral("parameters")) {
    FParser.setApplicationDescription(QStringLiteral("The data grid demo on the table \"data\" of an SQLite "
                                                     "file or of a database server."));
    FParser.addHelpOption();
    FParser.addOption(FDatabase);
    FParser.addOption(FConnection);
}

QStringList TStartOptions::ConnectionParams() const {
    // Without --connection, the --database file, or its default path, becomes SQLite parameters.
    if (!FParser.isSet(FConnection))
        return TMainForm::SQLiteParams(FParser.value(FDatabase));
    // isSet is true only when --database was given on the command line, so its default value alone
    // never raises this error.
    if (FParser.isSet(FDatabase))
        throw EDatabaseError(QStringLiteral("Give either --database or --connection, not both"));
    return ParseConnectionString(FParser.value(FConnection));
}

} // namespace Quor
