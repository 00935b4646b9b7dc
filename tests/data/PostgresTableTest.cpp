// What only a PostgreSQL server shows: connection parameters (and a password that never leaks), schemas and
// case-sensitive names, keys the server generates, types beyond the common ones, loading in batches, and
// several users changing the same table at once through connections of their own.

#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"

#include "DataTestSupport.h"
#include "SQLBackendSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <memory>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Builds a date-time Variant from local wall-clock parts; the hour, minute, second and millisecond
// default to midnight.
Variant When(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms))));
}

// Every message Qt logs while it lives.
class TLogCapture {
public:
    // Clears what an earlier capture left in the list, then routes every Qt message into it until
    // the destructor puts the previous handler back.
    TLogCapture() {
        Messages().clear();
        // The lambda captures nothing, so it converts to the plain function pointer
        // qInstallMessageHandler takes; that is why the list lives in a static function and not in
        // the object.
        FPrevious = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { Messages() << text; });
    }
    ~TLogCapture() { qInstallMessageHandler(FPrevious); }
    // One list is shared by every capture, so a second capture made while one is alive would clear
    // the first one's messages.
    static QStringList& Messages() {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler FPrevious = nullptr;
};

class PostgresTest : public ::testing::Test {
protected:
    // Each test starts from a three-row data table whose ids 1 to 3 come from serial; Ours and
    // Theirs stand for two users, with the same parameters but connections of their own.
    void SetUp() override {
        Database = std::make_unique<TTestDatabase>(TBackend::PostgreSQL);
        ASSERT_TRUE(Database->IsReady()) << Database->Error().toStdString();
        // note starts null in every row, which the lock test relies on at its end.
        ASSERT_TRUE(Database->Exec("CREATE TABLE data (id serial PRIMARY KEY, name text NOT NULL UNIQUE, "
                                   "qty integer, note text)"));
        ASSERT_TRUE(Database->Exec("INSERT INTO data (name, qty) VALUES ('first', 1), ('second', 2), "
                                   "('third', 3)"));
        Ours.SetParams(Database->Params());
        Theirs.SetParams(Database->Params());
    }
    // Order matters: the grid model and data source let go of their data set before the tables are
    // destroyed, and the tables go before their connections close.
    void TearDown() override {
        Model.SetDataSource(nullptr);
        Source.SetDataSet(nullptr);
        Tables.clear();
        Ours.Close();
        Theirs.Close();
    }
    // The fixture owns every table, so a returned reference stays valid for the whole test;
    // unique_ptr keeps each table at a fixed address while the vector grows.
    TSQLTable& OpenTable(TSQLConnection& connection, const QString& name = "data") {
        auto table = std::make_unique<TSQLTable>();
        table->SetConnection(&connection);
        table->SetTableName(name);
        table->Open();
        Tables.push_back(std::move(table));
        return *Tables.back();
    }
    // Returns the message of the EDatabaseError that the open throws, or an empty string when the
    // open succeeds.
    static QString OpenError(TSQLConnection& connection) {
        try {
            connection.Open();
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return QString();
    }
    // Returns the post's error message or an empty string; the table is left in whatever state the
    // failed post leaves it, which tests check afterwards.
    static QString PostError(TSQLTable& table) {
        try {
            table.Post();
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return QString();
    }
    // Reads a setting of this connection's own session; the name is bound as a parameter, and any
    // failure gives an empty string.
    static QString Setting(TSQLConnection& connection, const char* name) {
        QSqlQuery query(connection.GetDatabase());
        query.prepare(QStringLiteral("SELECT current_setting(?)"));
        query.addBindValue(QString::fromLatin1(name));
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }
    static Variant Value(const TSQLTable& table, const char* field) {
        return table.FieldByName(field)->GetValue();
    }

    std::unique_ptr<TTestDatabase> Database;
    TSQLConnection Ours;
    TSQLConnection Theirs;
    std::vector<std::unique_ptr<TSQLTable>> Tables;
    TDataSource Source;
    TQuorGridDataSourceModel Model;
};

// --- Connection --------------------------------------------------------------------------------------------

TEST_F(PostgresTest, APasswordNeverAppearsInAnErrorOrALog) {
    // There are three ways to fail: a wrong password holding quotes, a backslash and a host= pair;
    // a database that does not exist; and port 1, where the connection is refused. Each error must
    // name its cause but never the password used.
    const TPostgresServer server = TPostgresServer::FromEnvironment();
    const QString wrong = QStringLiteral("s3cr3t' pw\\ \"x\"; host=nowhere");
    struct Case {
        QStringList Params;
        QString Password;
        const char* Reason;
    };
    const Case cases[] = {
        {{"DriverID=PG", "Server=" + server.Host, "Port=" + server.Port, "Database=" + server.Database,
          "User_Name=" + server.User, "Password=" + wrong},
         wrong,
         "password authentication failed"},
        {{"DriverID=PG", "Server=" + server.Host, "Port=" + server.Port, "Database=no_such_database",
          "User_Name=" + server.User, "Password=" + server.Password},
         server.Password,
         "does not exist"},
        {{"DriverID=PG", "Server=" + server.Host, "Port=1", "Database=" + server.Database,
          "User_Name=" + server.User, "Password=" + server.Password},
         server.Password,
         "Connection refused"},
    };
    // One capture spans all three attempts, so anything the driver logs during any of them is
    // checked afterwards.
    TLogCapture log;
    for (const Case& c : cases) {
        TSQLConnection connection;
        connection.SetParams(c.Params);
        const QString error = OpenError(connection);
        EXPECT_TRUE(error.contains(c.Reason)) << error.toStdString();
        EXPECT_FALSE(error.contains(c.Password)) << "the password leaked into: " << error.toStdString();
        EXPECT_FALSE(connection.IsConnected());
    }
    // Both passwords are looked for in every message, including the correct one used in the second
    // and third cases.
    for (const QString& message : TLogCapture::Messages()) {
        EXPECT_FALSE(message.contains(wrong)) << message.toStdString();
        EXPECT_FALSE(message.contains(server.Password)) << message.toStdString();
    }
}

TEST_F(PostgresTest, APasswordWithQuotesAndBackslashesConnects) {
    // The role name is built from the test schema, so parallel test databases do not share it.
    const QString role = Database->Schema() + QStringLiteral("_user");
    // The password holds quotes, a backslash, a semicolon and port=1, so it must reach the server
    // as one value and not be split into parameters.
    const QString password = QStringLiteral("it's a \"pass\" \\ word; port=1 = x");
    ASSERT_TRUE(Database->Exec("CREATE FUNCTION pg_temp.make_role(name text, pw text) RETURNS void "
                               "LANGUAGE plpgsql AS $f$ BEGIN "
                               "EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', name, pw); END $f$"));
    // Name and password are bound values, so no quoting is done on the client.
    QSqlQuery make(Database->Raw());
    make.prepare("SELECT pg_temp.make_role(?, ?)");
    make.addBindValue(role);
    make.addBindValue(password);
    ASSERT_TRUE(make.exec()) << make.lastError().text().toStdString();
    const TPostgresServer server = TPostgresServer::FromEnvironment();
    {
        // The connection closes at the end of this scope, so the role is no longer logged in when
        // it is dropped below.
        TSQLConnection connection;
        connection.SetParams({"DriverID=PG", "Server=" + server.Host, "Port=" + server.Port,
                              "Database=" + server.Database, "User_Name=" + role, "Password=" + password});
        const QString error = OpenError(connection);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // session_authorization shows which user the session logged in as.
        EXPECT_EQ(Setting(connection, "session_authorization"), role);
    }
    QSqlQuery drop(Database->Raw());
    drop.exec(QStringLiteral("DROP ROLE \"%1\"").arg(role));
}

TEST_F(PostgresTest, ConnectsThroughTheServersUnixSocket) {
    const TPostgresServer server = TPostgresServer::FromEnvironment();
    // A folder path given as Server makes libpq use the server's Unix socket in that folder.
    ASSERT_FALSE(server.SocketDir.isEmpty()) << "QUOR_PG_SOCKET_DIR is not set";
    TSQLConnection connection;
    connection.SetParams({"DriverID=PG", "Server=" + server.SocketDir, "Port=" + server.Port,
                          "Database=" + server.Database, "User_Name=" + server.User,
                          "Schema=" + Database->Schema()});
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName("data");
    table.Open();
    EXPECT_EQ(table.GetRecordCount(), 3);
    QSqlQuery query(connection.GetDatabase());
    // inet_server_addr() is NULL when the session came over a Unix socket, so true proves the
    // connection did not use TCP.
    ASSERT_TRUE(query.exec("SELECT inet_server_addr() IS NULL") && query.next());
    EXPECT_TRUE(query.value(0).toBool()) << "not through the socket";
}

TEST_F(PostgresTest, MalformedParametersAreRefusedClearly) {
    struct Case {
        const char* Param;
        const char* Message;
    };
    // Each case passes one bad parameter along with the test database's own; the open must fail
    // with a message that names it. For example, 70000 is above the highest port 65535, and
    // LoginTimeout=0 is refused as well.
    const Case cases[] = {{"Port=abc", "Parameter Port"},
                          {"Port=70000", "Port must be at most 65535"},
                          {"LockTimeout=-1", "Parameter LockTimeout"},
                          {"StatementTimeout=soon", "Parameter StatementTimeout"},
                          {"LoginTimeout=0", "Parameter LoginTimeout"}};
    for (const Case& c : cases) {
        TSQLConnection connection;
        connection.SetParams(Database->Params({c.Param}));
        const QString error = OpenError(connection);
        EXPECT_TRUE(error.contains(c.Message)) << c.Param << ": " << error.toStdString();
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST_F(PostgresTest, TheSessionWaitsForLocksOnlyAsLongAsItIsTold) {
    TSQLConnection connection;
    // StatementTimeout is in milliseconds, so 4000 shows on the server as 4s.
    connection.SetParams(Database->Params({"StatementTimeout=4000"}));
    connection.Open();
    // The 300ms lock timeout comes with Database->Params and not from this call; the plain server
    // parameters below give 5s and 1min instead.
    EXPECT_EQ(Setting(connection, "lock_timeout"), "300ms");
    EXPECT_EQ(Setting(connection, "statement_timeout"), "4s");
    // The schema name is plain, so search_path holds it without quotes.
    EXPECT_EQ(Setting(connection, "search_path"), Database->Schema()) << "a plain name needs no quotes";
    TSQLConnection defaults;
    defaults.SetParams(TPostgresServer::FromEnvironment().Params());
    defaults.Open();
    EXPECT_EQ(Setting(defaults, "lock_timeout"), "5s");
    EXPECT_EQ(Setting(defaults, "statement_timeout"), "1min");
}

// --- Tables ------------------------------------------------------------------------------------------------

TEST_F(PostgresTest, TheSchemaChoosesTheTableAndNamesAreCaseSensitive) {
    // A second schema holds its own data table with one row, while a table named "Data" with
    // capitalised columns sits beside data in the test schema.
    const QString other = Database->Schema() + QStringLiteral("_b");
    ASSERT_TRUE(Database->Exec(QStringLiteral("CREATE SCHEMA \"%1\"").arg(other)));
    ASSERT_TRUE(Database->Exec(
        QStringLiteral("CREATE TABLE \"%1\".data (id int PRIMARY KEY, name text)").arg(other)));
    ASSERT_TRUE(Database->Exec(QStringLiteral("INSERT INTO \"%1\".data VALUES (7, 'elsewhere')").arg(other)));
    ASSERT_TRUE(Database->Exec("CREATE TABLE \"Data\" (\"Id\" int PRIMARY KEY, \"Name\" text)"));
    ASSERT_TRUE(Database->Exec("INSERT INTO \"Data\" VALUES (1, 'upper')"));

    TSQLTable& mine = OpenTable(Ours);
    EXPECT_EQ(mine.GetRecordCount(), 3);
    // "Data" opens the quoted mixed-case table and not data.
    TSQLTable& upper = OpenTable(Ours, "Data");
    EXPECT_TRUE(Value(upper, "Name") == Variant("upper"));
    upper.Edit();
    upper.FieldByName("Name")->SetValue("UPPER");
    upper.Post();
    // The update reached "Data" and left row 1 of data as it was.
    EXPECT_EQ(Database->Value("SELECT \"Name\" FROM \"Data\"").toString(), "UPPER");
    EXPECT_EQ(Database->Value("SELECT name FROM data WHERE id = 1").toString(), "first");

    // Theirs is pointed at the other schema before its first table opens, so there "data" resolves
    // to the one-row table.
    Theirs.SetParams(Database->Params({"Schema=" + other}));
    TSQLTable& elsewhere = OpenTable(Theirs);
    ASSERT_EQ(elsewhere.GetRecordCount(), 1);
    elsewhere.Edit();
    elsewhere.FieldByName("name")->SetValue("still elsewhere");
    elsewhere.Post();
    EXPECT_EQ(Database->Value(QStringLiteral("SELECT name FROM \"%1\".data").arg(other)).toString(),
              "still elsewhere");
    // Nothing of the other schema's row has reached our own data table.
    EXPECT_EQ(Database->Value("SELECT count(*) FROM data WHERE name LIKE '%elsewhere'").toInt(), 0);

    TSQLConnection nowhere;
    nowhere.SetParams(Database->Params({"Schema=no_such_schema"}));
    TSQLTable missing;
    missing.SetConnection(&nowhere);
    missing.SetTableName("data");
    // Opening a table in a schema that does not exist must throw, and the message must name the
    // schema.
    try {
        missing.Open();
        ADD_FAILURE() << "found a table in a schema that does not exist";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("not found in schema 'no_such_schema'")) << e.what();
    }
    // The tables are destroyed before the other schema is dropped with CASCADE.
    Tables.clear();
    Database->Exec(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(other));
}

TEST_F(PostgresTest, KeysTheServerGeneratesAndKeysOfSeveralColumns) {
    // ident has an identity key and a stored column equal to twice the length of n; wide has a
    // bigserial key; pairs has a two-column key given in the order (b, a).
    ASSERT_TRUE(Database->Exec("CREATE TABLE ident (id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                               "n text, twice integer GENERATED ALWAYS AS (length(n) * 2) STORED)"));
    ASSERT_TRUE(Database->Exec("CREATE TABLE wide (id bigserial PRIMARY KEY, n text)"));
    ASSERT_TRUE(Database->Exec("CREATE TABLE pairs (a int, b text, v int, PRIMARY KEY (b, a))"));
    ASSERT_TRUE(Database->Exec("INSERT INTO pairs VALUES (2, 'x', 0), (1, 'y', 0), (1, 'x', 0)"));

    TSQLTable& ident = OpenTable(Ours, "ident");
    EXPECT_EQ(ident.FieldByName("id")->GetDataType(), TFieldType::ftAutoInc);
    // The identity column and the generated column are both read-only, so a post never sends a
    // value for them.
    EXPECT_TRUE(ident.FieldByName("id")->IsReadOnly());
    EXPECT_TRUE(ident.FieldByName("twice")->IsReadOnly()) << "a generated column refuses values";
    ident.Append();
    ident.FieldByName("n")->SetValue("abc");
    ident.Post();
    // After the post, id 1 and twice 6 (abc has 3 letters, times 2) come back from the server.
    EXPECT_TRUE(Value(ident, "id") == Variant(1));
    EXPECT_TRUE(Value(ident, "twice") == Variant(6)) << "read back with RETURNING";
    ident.Edit();
    ident.FieldByName("n")->SetValue("abcde");
    ident.Post();
    // abcde has 5 letters, so twice becomes 10.
    EXPECT_TRUE(Value(ident, "twice") == Variant(10));

    TSQLTable& wide = OpenTable(Ours, "wide");
    // bigserial reads as a large integer and not as AutoInc, unlike the identity, but it still
    // carries the auto-increment flag.
    EXPECT_EQ(wide.FieldByName("id")->GetDataType(), TFieldType::ftLargeint);
    EXPECT_EQ(wide.FieldByName("id")->GetAutoGenerateValue(), TAutoRefreshFlag::arAutoInc);
    wide.Append();
    wide.Post(); // DEFAULT VALUES
    EXPECT_TRUE(Value(wide, "id") == Variant(qint64(1)));

    TSQLTable& pairs = OpenTable(Ours, "pairs");
    ASSERT_EQ(pairs.GetRecordCount(), 3);
    // GetPostedValue takes a row and a column index, with column 0 being a and column 1 being b;
    // rows are sorted by b then a, giving (1,x), (2,x), (1,y).
    EXPECT_TRUE(pairs.GetPostedValue(0, 0) == Variant(1) && pairs.GetPostedValue(0, 1) == Variant("x"))
        << "ordered by the key's columns in the key's order (b, a)";
    EXPECT_TRUE(pairs.GetPostedValue(1, 0) == Variant(2) && pairs.GetPostedValue(2, 1) == Variant("y"));
    EXPECT_FALSE(pairs.GetRecordKey(0) == pairs.GetRecordKey(2)) << "same a, other b";
    // Record numbers start at 1, so record 3 is the third row, (1, y).
    pairs.SetRecNo(3);
    pairs.Edit();
    pairs.FieldByName("v")->SetValue(9);
    pairs.FieldByName("a")->SetValue(5); // the key itself: found by its old value
    pairs.Post();
    EXPECT_EQ(Database->Value("SELECT v FROM pairs WHERE a = 5 AND b = 'y'").toInt(), 9);
    // A sum of 9 shows that no other row was changed.
    EXPECT_EQ(Database->Value("SELECT sum(v) FROM pairs").toInt(), 9);
    pairs.First();
    // First is (1, x); after it is deleted, only (2, x) remains with b = 'x'.
    pairs.Delete();
    EXPECT_EQ(Database->Value("SELECT count(*) FROM pairs WHERE b = 'x'").toInt(), 1);
}

TEST_F(PostgresTest, TablesWithoutAKeyAndViewsAreReadOnly) {
    ASSERT_TRUE(Database->Exec("CREATE TABLE loose (n text)"));
    // Two equal rows that no key could tell apart.
    ASSERT_TRUE(Database->Exec("INSERT INTO loose VALUES ('a'), ('a')"));
    ASSERT_TRUE(Database->Exec("CREATE VIEW names AS SELECT id, name FROM data"));
    for (const char* name : {"loose", "names"}) {
        TSQLTable& table = OpenTable(Ours, name);
        // A table without a key, and a view, can be read but not changed: CanModify is false and
        // Edit throws.
        EXPECT_FALSE(table.CanModify()) << name;
        EXPECT_THROW(table.Edit(), EDatabaseError) << name;
        EXPECT_GE(table.GetRecordCount(), 2) << name;
    }
}

TEST_F(PostgresTest, OtherTypesReadAsTextAndWideNumbersAsFloats) {
    // The columns cover types with no field class of their own: a domain over integer, uuid,
    // jsonb, interval, an array, numerics of wide, unlimited and small precision, timetz, an
    // infinite timestamp and NaN.
    ASSERT_TRUE(Database->Exec("CREATE DOMAIN positive AS integer CHECK (VALUE > 0)"));
    ASSERT_TRUE(
        Database->Exec("CREATE TABLE misc (id int PRIMARY KEY, u uuid, j jsonb, span interval, list int[], "
                       "exact numeric(30,10), free numeric, tz timetz, p positive, far timestamp, c varchar, "
                       "n4 numeric(18,4), n0 numeric(5,0), odd numeric(6,2))"));
    ASSERT_TRUE(Database->Exec(
        "INSERT INTO misc VALUES (1, 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '{\"k\": [1, 2]}', "
        "'1 day 02:00:00', '{1,2,3}', 12345678901234567890.0123456789, 0.5, '10:20:30+02', 5, 'infinity', "
        "'v', -99999999999999.9999, 12345, 'NaN')"));
    TSQLTable& misc = OpenTable(Ours, "misc");
    struct Case {
        const char* Field;
        TFieldType Type;
        Variant Value;
    };
    // numeric(18,4) and numeric(5,0) read as BCD scaled by 10000: -99999999999999.9999 becomes
    // -999999999999999999, and 12345 becomes 123450000. Wider numerics read as floats, and timetz
    // keeps only the wall time 10:20:30 as a fraction of a day, without its +02 offset.
    const Case cases[] = {
        {"u", TFieldType::ftGuid, Variant("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},
        {"j", TFieldType::ftWideMemo, Variant("{\"k\": [1, 2]}")},
        {"span", TFieldType::ftWideMemo, Variant("1 day 02:00:00")},
        {"list", TFieldType::ftWideMemo, Variant("{1,2,3}")},
        {"exact", TFieldType::ftFloat, Variant(12345678901234567890.0123456789)},
        {"free", TFieldType::ftFloat, Variant(0.5)},
        {"tz", TFieldType::ftTime, Variant::FromDateTime((10 * 3600 + 20 * 60 + 30) / 86400.0)},
        {"p", TFieldType::ftInteger, Variant(5)},
        {"far", TFieldType::ftDateTime, Variant("infinity")}, // no date-time stands for it: kept as given
        {"c", TFieldType::ftWideMemo, Variant("v")},
        {"n4", TFieldType::ftBCD, Variant(TCurrency::FromScaled(-999999999999999999))},
        {"n0", TFieldType::ftBCD, Variant(TCurrency::FromScaled(123450000))},
        {"odd", TFieldType::ftBCD, Variant("NaN")}, // not a number: kept as the server names it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(misc.FieldByName(c.Field)->GetDataType(), c.Type) << c.Field;
        EXPECT_TRUE(Value(misc, c.Field) == c.Value)
            << c.Field << ": " << Value(misc, c.Field).DisplayText().toStdString();
    }
    // Text written into uuid, jsonb and array columns must be read by the server as those types,
    // as the query on u::text, j->>0 and list[1] shows.
    misc.Edit();
    misc.FieldByName("u")->SetValue("00000000-0000-0000-0000-000000000001");
    misc.FieldByName("j")->SetValue("[\"it's\"]");
    misc.FieldByName("list")->SetValue("{4}");
    misc.Post();
    EXPECT_EQ(Database->Value("SELECT u::text || ' ' || (j->>0) || ' ' || list[1] FROM misc").toString(),
              "00000000-0000-0000-0000-000000000001 it's 4");
    misc.Edit();
    // -1 breaks the CHECK of the positive domain, so the post fails and the table must stay in
    // edit.
    misc.FieldByName("p")->SetValue(-1);
    const QString error = PostError(misc);
    EXPECT_TRUE(error.contains("violates check constraint")) << error.toStdString();
    EXPECT_EQ(misc.GetState(), TDataSetState::dsEdit);
}

TEST_F(PostgresTest, ZonedTimesAreInstantsShownInThisComputersZone) {
    ASSERT_TRUE(Database->Exec("CREATE TABLE times (id int PRIMARY KEY, zoned timestamptz)"));
    ASSERT_TRUE(Database->Exec("INSERT INTO times VALUES (1, NULL)"));
    TSQLTable& table = OpenTable(Ours, "times");
    // A local date-time with 5 ms must be stored as the same instant; both sides are compared in
    // UTC to the millisecond.
    const QDateTime local(QDate(2021, 7, 1), QTime(12, 0, 0, 5));
    table.Edit();
    table.FieldByName("zoned")->SetValue(Variant::FromDateTime(DateTimeFromQt(local)));
    table.Post();
    EXPECT_EQ(
        Database->Value("SELECT to_char(zoned AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS') FROM times")
            .toString(),
        local.toUTC().toString("yyyy-MM-dd HH:mm:ss.zzz"));
}

TEST_F(PostgresTest, LoadsInBatchesAndLeavesNoCursorOrTransaction) {
    ASSERT_TRUE(Database->Exec("CREATE TABLE many (id int PRIMARY KEY, name text, amount numeric(12,2), "
                               "born date)"));
    // 2503 rows are inserted with ids in descending order and loaded 100 per batch.
    ASSERT_TRUE(Database->Exec("INSERT INTO many SELECT g, 'n' || g, g / 4.0, DATE '2000-01-01' + g "
                               "FROM generate_series(2503, 1, -1) g"));
    TSQLConnection connection;
    connection.SetParams(Database->Params({"FetchRows=100"}));
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName("many");
    table.Open();
    ASSERT_EQ(table.GetRecordCount(), 2503);
    // The rows checked sit at both edges of batch boundaries (99/100, 2499/2500) and at the last
    // row, 2502.
    for (int row : {0, 99, 100, 1234, 2499, 2500, 2502}) {
        const int id = row + 1;
        EXPECT_TRUE(table.GetPostedValue(row, 0) == Variant(id)) << row;
        EXPECT_TRUE(table.GetPostedValue(row, 1) == Variant(QStringLiteral("n%1").arg(id))) << row;
        // id / 4.0 as currency scaled by 10000 is id * 2500; for example, id 100 gives 25.00, or
        // 250000.
        EXPECT_EQ(table.GetPostedValue(row, 2).ToCurrency().Scaled, qint64(id) * 2500) << row;
        EXPECT_TRUE(table.GetPostedValue(row, 3) == Variant::FromDateTime(When(2000, 1, 1).ToDateTime() + id))
            << row;
    }
    QSqlQuery query(connection.GetDatabase());
    // The load must leave no server cursor open.
    ASSERT_TRUE(query.exec("SELECT count(*) FROM pg_cursors") && query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);

    // Inside a transaction of the caller's, the load reads what the transaction sees and leaves it open.
    QSqlDatabase db = connection.GetDatabase();
    // The table is closed first, so the Open below starts a new load inside the caller's
    // transaction.
    table.Close();
    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(query.exec("INSERT INTO many VALUES (9999, 'uncommitted', 0, NULL)"));
    table.Open();
    // 2504 rows include the uncommitted one, which only this transaction can see.
    EXPECT_EQ(table.GetRecordCount(), 2504);
    ASSERT_TRUE(db.rollback()) << "the transaction was still the caller's";
    table.Close();
    table.Open();
    // After the rollback and a fresh load, the uncommitted row is gone.
    EXPECT_EQ(table.GetRecordCount(), 2503);
}

// Updated and deleted rows leave the table out of key order on disk; a whole-number key is put in order after
// the load, every column moving with it (texts, bytes, numbers, dates and nulls; a key below the 32-bit
// range). A key of two columns is ordered by the server.
TEST_F(PostgresTest, RowsComeInKeyOrderWhateverTheOrderOnDisk) {
    ASSERT_TRUE(Database->Exec("CREATE TABLE shuffled (id bigint PRIMARY KEY, name text, pic bytea, "
                               "amount numeric(12,2), born date)"));
    // 5003 is prime and 7919 is not a multiple of it, so (g * 7919) % 5003 for g from 1 to 5002
    // gives each id from 1 to 5002 exactly once, in scrambled order. pic holds the id as 4 bytes,
    // with its hex padded to 8 digits.
    ASSERT_TRUE(Database->Exec("INSERT INTO shuffled SELECT (g * 7919) % 5003, 'n' || ((g * 7919) % 5003), "
                               "decode(lpad(to_hex((g * 7919) % 5003), 8, '0'), 'hex'), "
                               "((g * 7919) % 5003) / 4.0, DATE '2000-01-01' + (g * 7919) % 5003 "
                               "FROM generate_series(1, 5002) g"));
    // These updates and deletes move rows around on disk, so the server's natural order is no
    // longer the key order.
    ASSERT_TRUE(Database->Exec("UPDATE shuffled SET name = name || '!' WHERE id % 3 = 0"));
    ASSERT_TRUE(Database->Exec("DELETE FROM shuffled WHERE id % 10 = 5"));
    ASSERT_TRUE(Database->Exec("UPDATE shuffled SET born = NULL, pic = NULL WHERE id % 7 = 0"));
    // -6000000000 is below -2^31, so it must keep its 64-bit value and still sort first.
    ASSERT_TRUE(Database->Exec("INSERT INTO shuffled VALUES (-6000000000, 'low', NULL, 1, NULL)"));
    TSQLTable& table = OpenTable(Ours, "shuffled");
    const int count = Database->Value("SELECT count(*) FROM shuffled").toInt();
    ASSERT_EQ(table.GetRecordCount(), count);
    EXPECT_TRUE(table.GetPostedValue(0, 0) == Variant(qint64(-6000000000))) << "the smallest key first";
    int row = 1;
    // The loop walks the ids 1 to 5002 and skips those ending in 5, which were deleted; every
    // third name ends in '!', and every seventh row has a null picture and date.
    for (int id = 1; id < 5003; ++id) {
        if (id % 10 == 5)
            continue;
        ASSERT_TRUE(table.GetPostedValue(row, 0) == Variant(id)) << "row " << row;
        const QString name = QStringLiteral("n%1").arg(id) + (id % 3 == 0 ? QStringLiteral("!") : QString());
        EXPECT_TRUE(table.GetPostedValue(row, 1) == Variant(name)) << id;
        EXPECT_EQ(table.GetPostedValue(row, 2).IsNull(), id % 7 == 0) << id;
        if (id % 7 != 0) {
            EXPECT_TRUE(table.GetPostedValue(row, 2) ==
                        Variant(QByteArray::fromHex(QByteArray::number(id, 16).rightJustified(8, '0'))))
                << id;
            EXPECT_TRUE(table.GetPostedValue(row, 4) == Variant::FromDateTime(When(2000, 1, 1).ToDateTime() + id))
                << id;
        }
        EXPECT_EQ(table.GetPostedValue(row, 3).ToCurrency().Scaled, qint64(id) * 2500) << id;
        ++row;
    }
    // row ends at count, so the table holds no row besides those checked.
    EXPECT_EQ(row, count);

    ASSERT_TRUE(Database->Exec("CREATE TABLE pairs (a int, b text, PRIMARY KEY (a, b))"));
    // A key of (a, b) is sorted by a then b: 0w, 1y, 1z, 2x.
    ASSERT_TRUE(Database->Exec("INSERT INTO pairs VALUES (2, 'x'), (1, 'z'), (1, 'y'), (0, 'w')"));
    TSQLTable& pairs = OpenTable(Ours, "pairs");
    const QStringList expected = {"0w", "1y", "1z", "2x"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(pairs.GetPostedValue(r, 0).DisplayText() + pairs.GetPostedValue(r, 1).DisplayText(),
                  expected[r]);
}

TEST_F(PostgresTest, AFailureHalfWayThroughTheLoadLeavesTheConnectionUsable) {
    // Row 1500 of the view fails only when it is made, many batches into the load.
    ASSERT_TRUE(Database->Exec("CREATE VIEW fragile AS SELECT g AS id, 1000 / (g - 1500) AS x "
                               "FROM generate_series(1, 2000) g"));
    TSQLConnection connection;
    connection.SetParams(Database->Params({"FetchRows=100"}));
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName("fragile");
    // The open must throw with the server's division by zero message and leave the table closed
    // with no fields.
    try {
        table.Open();
        ADD_FAILURE() << "the failing row was not reported";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("Cannot read table 'fragile': division by zero")) << e.what();
    }
    EXPECT_FALSE(table.IsActive());
    EXPECT_EQ(table.GetFieldCount(), 0);
    // The same connection must still read and write another table afterwards.
    TSQLTable data;
    data.SetConnection(&connection);
    data.SetTableName("data");
    data.Open();
    EXPECT_EQ(data.GetRecordCount(), 3);
    data.Edit();
    data.FieldByName("qty")->SetValue(4);
    data.Post();
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 1").toInt(), 4)
        << "committed, not in a left-over "
           "transaction";
}

TEST_F(PostgresTest, ALoadThatMeetsALockFailsClearlyInsteadOfWaiting) {
    // The other session keeps an access-exclusive lock on data in an open transaction, so any read
    // of data would wait.
    TOtherSession other(*Database, "lock-holder");
    ASSERT_TRUE(other.Exec("BEGIN"));
    ASSERT_TRUE(other.Exec("LOCK TABLE data IN ACCESS EXCLUSIVE MODE"));
    struct Case {
        const char* LockTimeout;
        const char* StatementTimeout;
        const char* Message;
    };
    // One case stops the wait with the lock timeout and the other with the statement timeout, each
    // time with the other timeout set to 0.
    const Case cases[] = {{"LockTimeout=200", "StatementTimeout=0", "lock timeout"},
                          {"LockTimeout=0", "StatementTimeout=200", "statement timeout"}};
    for (const Case& c : cases) {
        TSQLConnection connection;
        connection.SetParams(Database->Params({c.LockTimeout, c.StatementTimeout}));
        TSQLTable table;
        table.SetConnection(&connection);
        table.SetTableName("data");
        try {
            table.Open();
            ADD_FAILURE() << "read a locked table";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains("Cannot read table 'data'")) << e.what();
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.what();
        }
        EXPECT_FALSE(table.IsActive());
    }
}

// --- Several users -----------------------------------------------------------------------------------------

TEST_F(PostgresTest, AnotherUsersChangeToOtherColumnsIsKeptAndShown) {
    TSQLTable& ours = OpenTable(Ours);
    TSQLTable& theirs = OpenTable(Theirs);
    // Theirs changes qty of the first record, then ours changes note of the same record; the
    // result 100 ours shows that our update wrote only note.
    theirs.Edit();
    theirs.FieldByName("qty")->SetValue(100);
    theirs.Post();
    ours.Edit();
    ours.FieldByName("note")->SetValue("ours");
    ours.Post();
    EXPECT_EQ(Database->Value("SELECT qty || ' ' || note FROM data WHERE id = 1").toString(), "100 ours");
    EXPECT_TRUE(Value(ours, "qty") == Variant(100)) << "the written row comes back as the server has it";
}

TEST_F(PostgresTest, ARecordWhoseKeyAnotherUserChangedFailsAndKeepsTheEdit) {
    // A text key, so another user can rename it.
    ASSERT_TRUE(Database->Exec("CREATE TABLE codes (code text PRIMARY KEY, qty int)"));
    ASSERT_TRUE(Database->Exec("INSERT INTO codes VALUES ('a', 1), ('b', 2)"));
    TSQLTable& ours = OpenTable(Ours, "codes");
    TSQLTable& theirs = OpenTable(Theirs, "codes");
    theirs.Edit();
    // Key a becomes z, so our table still looks for a.
    theirs.FieldByName("code")->SetValue("z");
    theirs.Post();
    ours.Edit();
    ours.FieldByName("qty")->SetValue(11);
    const QString error = PostError(ours);
    EXPECT_TRUE(error.contains("no longer exists")) << error.toStdString();
    EXPECT_TRUE(error.contains("changed its key")) << error.toStdString();
    EXPECT_EQ(ours.GetState(), TDataSetState::dsEdit);
    EXPECT_TRUE(Value(ours, "qty") == Variant(11));
    // z still has qty 1, so our edit was not written to any row.
    EXPECT_EQ(Database->Value("SELECT qty FROM codes WHERE code = 'z'").toInt(), 1);
    ours.Cancel();
    // After a cancel and a refresh, the renamed record appears second, as z after b.
    ours.Refresh();
    ASSERT_EQ(ours.GetRecordCount(), 2);
    EXPECT_TRUE(ours.GetPostedValue(1, 0) == Variant("z"));
}

TEST_F(PostgresTest, ALockHeldByAnotherSessionIsReportedNotWaitedOn) {
    TSQLTable& ours = OpenTable(Ours);
    {
        // The other session's open transaction holds the row lock on id 1, so our post would wait
        // on it.
        TOtherSession other(*Database, "row-locker");
        ASSERT_TRUE(other.Exec("BEGIN"));
        ASSERT_TRUE(other.Exec("UPDATE data SET note = 'held' WHERE id = 1"));
        ours.Edit();
        ours.FieldByName("qty")->SetValue(5);
        const QString error = PostError(ours);
        // The post must give up with the lock timeout from the test database's parameters, keeping
        // the table in edit with our value.
        EXPECT_TRUE(error.contains("another user is changing this record")) << error.toStdString();
        EXPECT_TRUE(error.contains("lock timeout")) << error.toStdString();
        EXPECT_EQ(ours.GetState(), TDataSetState::dsEdit);
        EXPECT_TRUE(Value(ours, "qty") == Variant(5));
        // The rollback releases the lock before the scope ends, so the same post then succeeds;
        // note stays null because their update was rolled back.
        ASSERT_TRUE(other.Exec("ROLLBACK"));
    }
    ours.Post();
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 1").toInt(), 5);
    EXPECT_TRUE(Database->Value("SELECT note FROM data WHERE id = 1").isNull());
}

TEST_F(PostgresTest, ASerializationFailureIsReportedAndTheEditKept) {
    TSQLTable& ours = OpenTable(Ours);
    TSQLTable& theirs = OpenTable(Theirs);
    QSqlQuery snapshot(Ours.GetDatabase());
    // Our connection holds a repeatable-read snapshot taken before theirs changes note, so
    // updating that row from the snapshot makes the server refuse with "could not serialize".
    ASSERT_TRUE(snapshot.exec("BEGIN ISOLATION LEVEL REPEATABLE READ"));
    ASSERT_TRUE(snapshot.exec("SELECT count(*) FROM data"));
    theirs.Edit();
    theirs.FieldByName("note")->SetValue("theirs");
    theirs.Post();
    ours.Edit();
    ours.FieldByName("qty")->SetValue(7);
    const QString error = PostError(ours);
    EXPECT_TRUE(error.contains("another user is changing this record")) << error.toStdString();
    EXPECT_TRUE(error.contains("could not serialize")) << error.toStdString();
    EXPECT_EQ(ours.GetState(), TDataSetState::dsEdit);
    // Once the snapshot ends, the post is tried again and succeeds, and the row read back carries
    // their note.
    ASSERT_TRUE(snapshot.exec("ROLLBACK"));
    ours.Post();
    EXPECT_TRUE(Value(ours, "note") == Variant("theirs"));
    EXPECT_EQ(Database->Value("SELECT qty || ' ' || note FROM data WHERE id = 1").toString(), "7 theirs");
}

TEST_F(PostgresTest, PendingChangesOfTheGridSurviveAnotherUsersDelete) {
    TSQLTable& ours = OpenTable(Ours);
    TSQLTable& theirs = OpenTable(Theirs);
    Source.SetDataSet(&ours);
    Model.SetDataSource(&Source);
    // Cells are made under the null parent, as in a flat table model.
    const auto cell = [this](int row, int column) {
        return Model.CreateIndex(row, column, TModelIndex::Null());
    };
    const int qty = ours.FieldByName("qty")->GetIndex();
    // Two pending qty changes are made, for records 1 and 3.
    ASSERT_TRUE(Model.SetData(cell(0, qty), Variant(10), TModelItemDataRole::EditRole));
    ASSERT_TRUE(Model.SetData(cell(2, qty), Variant(30), TModelItemDataRole::EditRole));
    theirs.Delete(); // record 1, which holds a pending change of ours

    // Submit fails on the deleted record and keeps both changes, so record 3 is not written
    // either.
    EXPECT_FALSE(Model.Submit());
    EXPECT_TRUE(Model.GetLastError().contains("no longer exists")) << Model.GetLastError().toStdString();
    EXPECT_EQ(Model.GetPendingChangeCount(), 2) << "nothing is lost";
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 3").toInt(), 3);

    // After a refresh the deleted record is gone: its change is reported as unwritable, never put into
    // another record, and the other change is written.
    ours.Refresh();
    EXPECT_EQ(ours.GetRecordCount(), 2);
    // The second submit writes 30 to id 3, drops the change that has no record left, and still
    // reports failure.
    EXPECT_FALSE(Model.Submit());
    EXPECT_TRUE(
        Model.GetLastError().contains("1 change(s) could not be submitted: their record no longer exists"))
        << Model.GetLastError().toStdString();
    EXPECT_EQ(Model.GetPendingChangeCount(), 0);
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 3").toInt(), 30);
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 2").toInt(), 2);
    EXPECT_EQ(Database->Value("SELECT count(*) FROM data").toInt(), 2);
}

} // namespace
