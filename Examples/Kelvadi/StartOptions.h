#pragma once
// Kelvadi's command line: the table "data" is opened in an SQLite file (--database <file>, by default
// "../Examples/SQLData/database.sqlite" relative to the working directory) or through a connection string
// (--connection "DriverID=PG;Server=...;Port=...;Database=...;User_Name=...;Password=...").

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace Quor {

class TStartOptions {
public:
    TStartOptions();
    TStartOptions(const TStartOptions&) = delete;
    TStartOptions& operator=(const TStartOptions&) = delete;

    // The parser with Kelvadi's options, for QCommandLineParser::process or parse.
    QCommandLineParser& Parser() { return FParser; }
    // The connection parameters the parsed options ask for. Raises EDatabaseError when both options are
    // given or the connection string is malformed; the message never holds the string's text.
    QStringList ConnectionParams() const;

private:
    QCommandLineParser FParser;
    QCommandLineOption FDatabase;
    QCommandLineOption FConnection;
};

} // namespace Quor
