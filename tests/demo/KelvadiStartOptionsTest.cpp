// Kelvadi's command line: --database and --connection give TSQLConnection its parameters; a connection string
// is split into its "Name=Value" items, and a malformed one is refused with a message that never repeats the
// string's text (it may hold the password).

#include "MainForm.h"
#include "StartOptions.h"

#include "Platform/Data/DataTypes.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Quor;

namespace {

QStringList ParamsFor(const QStringList& arguments) {
    TStartOptions options;
    EXPECT_TRUE(options.Parser().parse(QStringList{QStringLiteral("Kelvadi")} + arguments))
        << options.Parser().errorText().toStdString();
    return options.ConnectionParams();
}

struct TAcceptedCase {
    const char* Name;
    QStringList Arguments;
    QStringList Params;
};

class KelvadiStartOptions : public ::testing::TestWithParam<TAcceptedCase> {};

TEST_P(KelvadiStartOptions, GiveTheConnectionParameters) {
    EXPECT_EQ(ParamsFor(GetParam().Arguments), GetParam().Params);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, KelvadiStartOptions,
    ::testing::Values(
        TAcceptedCase{"NoOption", {}, TMainForm::SQLiteParams(TMainForm::DefaultDatabasePath)},
        TAcceptedCase{"DatabaseFile", {"--database", "/data/other.sqlite"},
                      TMainForm::SQLiteParams("/data/other.sqlite")},
        TAcceptedCase{"Server",
                      {"--connection", "DriverID=PG;Server=db.example;Port=5433;Database=demo;User_Name=anna;"
                                       "Password=s3cret"},
                      {"DriverID=PG", "Server=db.example", "Port=5433", "Database=demo", "User_Name=anna",
                       "Password=s3cret"}},
        // Names in any case come back spelt as the connection reads them; blanks and empty items go.
        TAcceptedCase{"BlanksCaseAndEmptyItems",
                      {"--connection", " driverid = PG ;; SERVER=/tmp/socket dir ; port=5432 ;"},
                      {"DriverID=PG", "Server=/tmp/socket dir", "Port=5432"}},
        // Only the first '=' separates: the rest belongs to the value.
        TAcceptedCase{"EqualsInTheValue", {"--connection", "DriverID=PG;Password=a=b=="},
                      {"DriverID=PG", "Password=a=b=="}},
        TAcceptedCase{"QuotedValueWithSemicolonAndQuote",
                      {"--connection", "DriverID=PG;Password=\"se;cr\"\"et\" ;Schema=Reports"},
                      {"DriverID=PG", "Password=se;cr\"et", "Schema=Reports"}},
        // A quote that does not open the value is an ordinary character.
        TAcceptedCase{"QuoteInsideABareValue", {"--connection", "DriverID=PG;Password=ab\"c;Port=1"},
                      {"DriverID=PG", "Password=ab\"c", "Port=1"}},
        TAcceptedCase{"EmptyValue", {"--connection", "DriverID=PG;Password="}, {"DriverID=PG", "Password="}},
        TAcceptedCase{"SQLiteThroughAConnectionString",
                      {"--connection", "DriverID=SQLite;Database=/data/x.sqlite;OpenMode=ReadOnly"},
                      {"DriverID=SQLite", "Database=/data/x.sqlite", "OpenMode=ReadOnly"}}),
    [](const ::testing::TestParamInfo<TAcceptedCase>& info) { return std::string(info.param.Name); });

struct TRefusedCase {
    const char* Name;
    QStringList Arguments;
    const char* Expected;
};

class KelvadiStartOptionsRefused : public ::testing::TestWithParam<TRefusedCase> {};

// Every refused string below holds the password "s3cret" or a piece of it ("cret"): neither may show.
TEST_P(KelvadiStartOptionsRefused, SayWhyWithoutTheirText) {
    TStartOptions options;
    ASSERT_TRUE(options.Parser().parse(QStringList{QStringLiteral("Kelvadi")} + GetParam().Arguments));
    try {
        const QStringList params = options.ConnectionParams();
        FAIL() << "accepted: " << params.join(QLatin1Char('|')).toStdString();
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String(GetParam().Expected))) << error.what();
        EXPECT_FALSE(error.Message().contains(QLatin1String("cret"))) << error.what();
        EXPECT_FALSE(error.Message().contains(QLatin1String("s3"))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, KelvadiStartOptionsRefused,
    ::testing::Values(
        TRefusedCase{"BothOptions", {"--database", "a.sqlite", "--connection", "DriverID=PG;Password=s3cret"},
                     "either --database or --connection"},
        TRefusedCase{"EmptyString", {"--connection", ""}, "no parameters"},
        TRefusedCase{"OnlySeparators", {"--connection", " ; ;"}, "no parameters"},
        // A ';' in an unquoted password cuts it: the rest is an item of its own.
        TRefusedCase{"ItemWithoutEquals", {"--connection", "DriverID=PG;Password=s3;cret;Port=1"},
                     "item 3 is not of the form Name=Value"},
        TRefusedCase{"ItemWithoutName", {"--connection", "DriverID=PG;=s3cret"}, "item 2 is not of the form"},
        TRefusedCase{"UnknownName", {"--connection", "DriverID=PG;Password=s3;cret=x"},
                     "item 3 names no known parameter"},
        TRefusedCase{"MisspeltName", {"--connection", "DriverID=PG;Sever=s3cret"},
                     "item 2 names no known parameter (known are DriverID, Database, Server"},
        TRefusedCase{"NameTwice", {"--connection", "Password=s3cret;DriverID=PG;password=s3cret"},
                     "parameter Password is given twice"},
        TRefusedCase{"UnclosedQuote", {"--connection", "DriverID=PG;Password=\"s3cret;Port=1"},
                     "item 2 has a quoted value without its closing quote"},
        TRefusedCase{"TextAfterTheQuotes", {"--connection", "DriverID=PG;Password=\"s3\"cret"},
                     "item 2 has more after its quoted value"}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.Name); });

} // namespace
