/*
 * Exercises the SQLite table dataset against a real database file in a temporary directory. SetUp
 * uses a separate raw connection to build a table with one column per declared type and three
 * rows, then points the connection under test at the same file. OpenTable wires a fresh table to
 * that connection and opens it. Writes go through the table (Append or Edit, SetValue, Post,
 * Delete) and are checked both through a table and by querying the raw connection, so a cached
 * value cannot hide a missing write. The raw connection also changes, locks or extends the file
 * behind the table's back.
 */
#include "Platform/Data/SQLTable.h"
#include "Platform/Data/SQLConnection.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

using namespace Quor;
using Quor::Test::TRawDatabase;

namespace {

// Hashes the whole file with SHA-256, so a test can show that a failed write left every byte as it
// was. A failed open is recorded as a test failure, but the function still returns the hash of the
// empty read.
QByteArray FileHash(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class SQLTableTest : public ::testing::Test {
protected:
    // Order matters here: the schema and rows must exist before any table opens, because opening
    // reads the schema into field types. BusyTimeout caps how long a blocked write waits before it
    // fails, and the exclusive-lock test depends on that.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath("test.sqlite");
        Raw = std::make_unique<TRawDatabase>(Path);
        // Declares one column per type the loader maps. NOT NULL UNIQUE on name drives the
        // constraint test, and the DEFAULT on status drives the default-value checks.
        Raw->Exec(
            "CREATE TABLE data (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(40) NOT NULL UNIQUE, "
            "memo TEXT, qty INTEGER, ratio REAL, price MONEY, born DATE, alarm TIME, stamp DATETIME, "
            "active BOOLEAN, picture BLOB, amount DECIMAL(10,2), status TEXT DEFAULT 'new')");
        // Autoincrement gives these rows ids 1 to 3. Later tests rely on those ids and on 'first'
        // being the first record.
        Raw->Exec("INSERT INTO data (name, qty) VALUES ('first', 1), ('second', 2), ('third', 3)");
        Connection.SetParams({"Database=" + Path, "DriverID=SQLite", "LockingMode=Normal", "BusyTimeout=50"});
    }
    // Uses the same name for reading and for updates. Open runs before returning, so opening
    // failures surface as exceptions from this call.
    std::unique_ptr<TSQLTable> OpenTable(const QString& name = "data") {
        auto table = std::make_unique<TSQLTable>();
        table->SetConnection(&Connection);
        table->SetTableName(name);
        table->SetUpdateTableName(name);
        table->Open();
        return table;
    }
    // Reads the field at the table's current record, so callers position the cursor first.
    static Variant Value(const TSQLTable& table, const char* field) {
        return table.FieldByName(field)->GetValue();
    }

    // Declared first so it is destroyed last, after Connection and Raw, which are destroyed in
    // reverse declaration order.
    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TRawDatabase> Raw;
    TSQLConnection Connection;
};

} // namespace

TEST_F(SQLTableTest, ReadsTheSchemaIntoFieldTypes) {
    auto table = OpenTable();
    struct Case {
        const char* Field;
        TFieldType Type;
    };
    // TEXT maps to a wide memo whether or not it has a default, while VARCHAR(40) becomes a sized
    // wide string. INTEGER becomes a 64-bit integer, MONEY becomes currency and DECIMAL becomes
    // BCD.
    const Case cases[] = {{"id", TFieldType::ftAutoInc},     {"name", TFieldType::ftWideString},
                          {"memo", TFieldType::ftWideMemo},  {"qty", TFieldType::ftLargeint},
                          {"ratio", TFieldType::ftFloat},    {"price", TFieldType::ftCurrency},
                          {"born", TFieldType::ftDate},      {"alarm", TFieldType::ftTime},
                          {"stamp", TFieldType::ftDateTime}, {"active", TFieldType::ftBoolean},
                          {"picture", TFieldType::ftBlob},   {"amount", TFieldType::ftBCD},
                          {"status", TFieldType::ftWideMemo}};
    for (const Case& c : cases)
        EXPECT_EQ(table->FieldByName(c.Field)->GetDataType(), c.Type) << c.Field;
    // The size 40 comes from VARCHAR(40), and NOT NULL makes the field required.
    EXPECT_EQ(table->FieldByName("name")->GetSize(), 40);
    EXPECT_TRUE(table->FieldByName("name")->IsRequired());
    // The AUTOINCREMENT key is read-only and generated by the database. The DEFAULT on status
    // marks it as filled by the database when left unset.
    EXPECT_TRUE(table->FieldByName("id")->IsReadOnly());
    EXPECT_EQ(table->FieldByName("id")->GetAutoGenerateValue(), TAutoRefreshFlag::arAutoInc);
    EXPECT_EQ(table->FieldByName("status")->GetAutoGenerateValue(), TAutoRefreshFlag::arDefault);
    // All three rows are loaded, and the cursor starts on the first.
    EXPECT_EQ(table->GetRecordCount(), 3);
    EXPECT_TRUE(Value(*table, "name") == Variant("first"));
}

TEST_F(SQLTableTest, EveryValueKindRoundTripsThroughTheFile) {
    // The explicit length of 48 keeps every character after the embedded NUL. The quotes and SQL
    // text inside must be stored as plain data for the row count below to be 4.
    const QString hostile = QString::fromUtf16(u"it's \"quoted\"\0 after NUL'); DROP TABLE data; --", 48);
    const QByteArray blob("\x89PNG\0\x01\xff", 7);
    // Expected dates go through DateTimeFromQt, so both the write and the readback comparison use
    // the same conversion.
    const auto when = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms))));
    };
    {
        auto table = OpenTable();
        table->Append();
        table->FieldByName("name")->SetValue(hostile);
        // 3000 repeats of a non-Latin-1 character make a long text outside the single-byte range.
        table->FieldByName("memo")->SetValue(QString(3000, QChar(0x263A)));
        // 2^40 = 1099511627776, which is beyond the 32-bit range.
        table->FieldByName("qty")->SetValue(qint64(1) << 40);
        table->FieldByName("ratio")->SetValue(-0.1);
        // Currency is scaled by 10000 (12.34 reads back as 123400 below), so this value is
        // -1234567890.1234.
        table->FieldByName("price")->SetValue(Variant(TCurrency::FromScaled(-12345678901234)));
        // One day before 1899-12-30, the zero date, so the date value is negative. It must still
        // land in the file as the text 1899-12-29.
        table->FieldByName("born")->SetValue(when(1899, 12, 29, 0, 0, 0, 0));
        // The time is given as text and reads back as a day fraction: (6*3600 + 30*60 + 15.25) /
        // 86400 = 23415.25 / 86400.
        table->FieldByName("alarm")->SetValue("06:30:15.250");
        // The last millisecond of a leap day checks both day validity and sub-second precision.
        table->FieldByName("stamp")->SetValue(when(2024, 2, 29, 23, 59, 59, 999));
        table->FieldByName("active")->SetValue(true);
        table->FieldByName("picture")->SetValue(blob);
        // Text goes into the DECIMAL(10,2) field and reads back as currency: 12.34 becomes scaled
        // 123400.
        table->FieldByName("amount")->SetValue("12.34");
        // Clear stores an explicit null, and the file must keep it rather than apply the column
        // default 'new'.
        table->FieldByName("status")->Clear();
        // The writing table goes out of scope right after Post, so the checks below see only what
        // reached the file.
        table->Post();
    }
    // Exactly four rows means one insert happened and the data table still exists.
    EXPECT_EQ(Raw->Value("SELECT count(*) FROM data").toInt(), 4)
        << "the hostile text did not change the SQL";
    EXPECT_EQ(Raw->Value("SELECT born FROM data WHERE id = 4").toString(), "1899-12-29");
    EXPECT_TRUE(Raw->Value("SELECT status FROM data WHERE id = 4").isNull())
        << "an explicit Null beats the default";

    // A new table reloads from the file, so every value below comes from storage rather than the
    // writer's record buffer.
    auto table = OpenTable();
    // The appended row has id 4, the last of the four.
    table->Last();
    EXPECT_TRUE(Value(*table, "name") == Variant(hostile));
    EXPECT_EQ(Value(*table, "name").ToString().size(), 48);
    EXPECT_TRUE(Value(*table, "memo") == Variant(QString(3000, QChar(0x263A))));
    EXPECT_TRUE(Value(*table, "qty") == Variant(qint64(1) << 40));
    EXPECT_TRUE(Value(*table, "ratio") == Variant(-0.1));
    EXPECT_EQ(Value(*table, "price").ToCurrency().Scaled, -12345678901234);
    EXPECT_TRUE(Value(*table, "born") == when(1899, 12, 29, 0, 0, 0, 0));
    EXPECT_TRUE(Value(*table, "alarm") == Variant::FromDateTime((6 * 3600 + 30 * 60 + 15.25) / 86400.0));
    EXPECT_TRUE(Value(*table, "stamp") == when(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_TRUE(Value(*table, "active") == Variant(true));
    EXPECT_TRUE(Value(*table, "picture") == Variant(blob));
    EXPECT_EQ(Value(*table, "amount").ToCurrency().Scaled, 123400);
    EXPECT_TRUE(Value(*table, "status").IsNull());
    // The money column yields a currency variant, not a double, so the scaled value above is
    // exact.
    EXPECT_TRUE(Value(*table, "price").VarType() == TVarType::varCurrency);
}

TEST_F(SQLTableTest, InsertReadsBackTheGeneratedKeyAndDefaults) {
    auto table = OpenTable();
    table->Append();
    table->FieldByName("name")->SetValue("fourth");
    table->Post();
    // With three rows present, autoincrement gives 4. After Post the table holds both the
    // generated key and the DEFAULT 'new', though neither was set.
    EXPECT_EQ(table->FieldByName("id")->GetAsInteger(), 4);
    EXPECT_TRUE(Value(*table, "status") == Variant("new"));
    // The cursor stays on the inserted record, which is record number 4.
    EXPECT_EQ(table->GetRecNo(), 4);
    EXPECT_EQ(Raw->Value("SELECT name FROM data WHERE id = 4").toString(), "fourth");
}

TEST_F(SQLTableTest, UpdateAndDeleteTouchExactlyTheirRecord) {
    auto table = OpenTable();
    // Record 2 is 'second' with qty 2. The raw query shows that only that row changed: 1,20,3.
    table->SetRecNo(2);
    table->Edit();
    table->FieldByName("qty")->SetValue(20);
    table->Post();
    EXPECT_EQ(Raw->Value("SELECT group_concat(qty) FROM data").toString(), "1,20,3");
    // Delete removes the current record, and the cursor then lands on the following one, 'third'.
    table->Delete();
    EXPECT_EQ(Raw->Value("SELECT group_concat(name) FROM data").toString(), "first,third");
    EXPECT_TRUE(Value(*table, "name") == Variant("third"));
}

TEST_F(SQLTableTest, TablesWithoutIntegerKeyAreKeyedByTheRowId) {
    // "rowid" is taken by a column of the table, so another name of the row id must be used.
    Raw->Exec("CREATE TABLE \"we\"\"ird 'tab'\" (\"na\"\"me\" TEXT, rowid TEXT, \"it's\" INTEGER)");
    Raw->Exec("INSERT INTO \"we\"\"ird 'tab'\" VALUES ('a', 'x', 1), ('b', 'y', 2), ('c', 'z', 3)");
    // The name is passed unquoted, so the table itself must quote identifiers holding both double
    // and single quotes.
    auto table = OpenTable("we\"ird 'tab'");
    // There is no INTEGER PRIMARY KEY, yet the table stays modifiable because rows are addressed
    // by their row id.
    EXPECT_TRUE(table->CanModify());
    ASSERT_NE(table->FindField("na\"me"), nullptr);
    // Record 2 is 'b', which gets it's=22. First then moves to 'a', which is deleted, leaving b22
    // and c3.
    table->SetRecNo(2);
    table->Edit();
    table->FieldByName("it's")->SetValue(22);
    table->Post();
    table->First();
    table->Delete();
    EXPECT_EQ(Raw->Value("SELECT group_concat(\"na\"\"me\" || \"it's\") FROM \"we\"\"ird 'tab'\"").toString(),
              "b22,c3");
    // Editing the just-appended row only reaches the file if the insert learned the new row's id.
    // The raw query then finds 4 on the 'd' row.
    table->Append();
    table->FieldByName("na\"me")->SetValue("d");
    table->Post();
    table->Edit();
    table->FieldByName("it's")->SetValue(4);
    table->Post();
    EXPECT_EQ(Raw->Value("SELECT \"it's\" FROM \"we\"\"ird 'tab'\" WHERE \"na\"\"me\" = 'd'").toInt(), 4);
}

TEST_F(SQLTableTest, AConstraintViolationKeepsTheEditAndTheFile) {
    auto table = OpenTable();
    // The hash is taken before the failing write so any change to the file shows up.
    const QByteArray before = FileHash(Path);
    table->Append();
    // 'first' already exists in the UNIQUE name column.
    table->FieldByName("name")->SetValue("first"); // UNIQUE
    try {
        table->Post();
        FAIL() << "the duplicate was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("UNIQUE constraint failed")) << e.what();
    }
    // The failed Post leaves the insert open with the typed value, ready for correction. Count 3
    // and the unchanged hash show that nothing was written.
    EXPECT_EQ(table->GetState(), TDataSetState::dsInsert);
    EXPECT_TRUE(Value(*table, "name") == Variant("first")) << "the edit is kept for correction";
    EXPECT_EQ(table->GetRecordCount(), 3);
    EXPECT_EQ(FileHash(Path), before);
    // After the correction, the same pending insert posts normally.
    table->FieldByName("name")->SetValue("unique now");
    table->Post();
    EXPECT_EQ(table->GetRecordCount(), 4);
}

TEST_F(SQLTableTest, ALockedDatabaseRefusesTheWriteAndChangesNothing) {
    auto table = OpenTable();
    // The raw connection holds an exclusive lock until the ROLLBACK below, so the Post waits out
    // BusyTimeout and then fails.
    Raw->Exec("BEGIN EXCLUSIVE");
    table->Edit();
    table->FieldByName("qty")->SetValue(99);
    try {
        table->Post();
        FAIL() << "wrote through an exclusive lock";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("locked")) << e.what();
    }
    // The edit survives the failure. Cancel discards it, bringing back the loaded qty of 1.
    EXPECT_EQ(table->GetState(), TDataSetState::dsEdit);
    table->Cancel();
    EXPECT_TRUE(Value(*table, "qty") == Variant(qint64(1)));
    // Releases the lock before the fixture is torn down.
    Raw->Exec("ROLLBACK");
}

TEST_F(SQLTableTest, ARecordDeletedBehindOurBackIsReported) {
    auto table = OpenTable();
    // Row 1 disappears after the table loaded it, but the table still holds its copy.
    Raw->Exec("DELETE FROM data WHERE id = 1");
    table->Edit();
    table->FieldByName("qty")->SetValue(5);
    // Updating a row that is no longer in the file raises an error, and so does deleting it.
    EXPECT_THROW(table->Post(), EDatabaseError);
    table->Cancel();
    EXPECT_THROW(table->Delete(), EDatabaseError);
    // The loaded records stay as they were, so the count is still 3.
    EXPECT_EQ(table->GetRecordCount(), 3);
}

TEST_F(SQLTableTest, ViewsAreReadOnly) {
    Raw->Exec("CREATE VIEW names AS SELECT name FROM data");
    auto table = OpenTable("names");
    // A view cannot be modified, and Edit raises, but reading its rows works.
    EXPECT_FALSE(table->CanModify());
    EXPECT_THROW(table->Edit(), EDatabaseError);
    EXPECT_EQ(table->GetRecordCount(), 3);
}

TEST_F(SQLTableTest, OpeningFailuresGiveClearTextsAndCreateNothing) {
    struct Case {
        QString Database;
        QString Table;
        const char* Message;
    };
    const QString missing = Dir.filePath("missing.sqlite");
    const QString corrupt = Dir.filePath("corrupt.sqlite");
    // The file exists but holds no SQLite database: 4096 bytes of 'x'.
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The cases are a missing file, an unknown table, an empty name and a corrupt file. Each
    // message text only has to appear somewhere in the error.
    const Case cases[] = {{missing, "data", "does not exist"},
                          {Path, "nope", "Table 'nope' not found"},
                          {Path, "", "No table name given"},
                          {corrupt, "data", "not a database"}};
    for (const Case& c : cases) {
        // A fresh connection for each case keeps one failed open from affecting the next.
        TSQLConnection connection;
        connection.SetParams({"Database=" + c.Database, "DriverID=SQLite"});
        TSQLTable table;
        table.SetConnection(&connection);
        table.SetTableName(c.Table);
        try {
            table.Open();
            // ADD_FAILURE is used rather than FAIL, so the loop goes on to the remaining cases.
            ADD_FAILURE() << c.Message;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.what();
        }
        // After any failure the table is inactive and has no fields left from a partial open.
        EXPECT_FALSE(table.IsActive());
        EXPECT_EQ(table.GetFieldCount(), 0);
    }
    // Trying to open a missing database must not create the file.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SQLTableTest, ClosingTheConnectionClosesItsTables) {
    auto table = OpenTable();
    // Closing the connection deactivates the tables using it. Reopening a table reconnects the
    // connection.
    Connection.Close();
    EXPECT_FALSE(table->IsActive());
    EXPECT_FALSE(Connection.IsConnected());
    table->Open();
    EXPECT_TRUE(Connection.IsConnected());
}
