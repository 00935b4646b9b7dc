// The table data set's cases that matter, run against both back ends from one table of cases: the same
// table (one DDL, the same type names) on an SQLite file and in a schema on a PostgreSQL server. Where the
// back ends rightly differ (field types, the texts of refusals, whether a value that does not fit is kept)
// each case says what each one must do.

#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"

#include "DataTestSupport.h"
#include "SQLBackendSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Every type the data set maps, under names both back ends read. `{key}` is the generated integer key.
const char* const DataTable =
    "CREATE TABLE data (id {key}, name VARCHAR(40) NOT NULL UNIQUE, memo TEXT, small SMALLINT, "
    "qty INTEGER, big BIGINT, ratio REAL, wide DOUBLE PRECISION, price MONEY, amount NUMERIC(10,2), "
    "code CHAR(5), born DATE, alarm TIME, stamp TIMESTAMP, zoned TIMESTAMPTZ, active BOOLEAN, "
    "picture BYTEA, status TEXT DEFAULT 'new')";

// Builds a date-time Variant from calendar parts through QDateTime and DateTimeFromQt; the time
// parts default to zero, so When(1899, 12, 29) is that day at midnight, which is how the date-only
// and time-stamp fields are both set and compared.
Variant When(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms))));
}

// Each test runs once per back end, on a fresh database holding the data table and three seeded
// rows. Tests that read 'WHERE id = 4' after an insert rely on those rows getting the keys 1, 2
// and 3 in that order.
class SQLTableBackendTest : public ::testing::TestWithParam<TBackend> {
protected:
    // ASSERT_TRUE in SetUp ends the test before its body runs, so an unreachable PostgreSQL server
    // shows up as a failure with the reason from Error(). The table must be created before the
    // INSERT, and the connections only get their parameters here: each table opens them later.
    void SetUp() override {
        Database = std::make_unique<TTestDatabase>(GetParam());
        ASSERT_TRUE(Database->IsReady()) << Database->Error().toStdString();
        ASSERT_TRUE(Database->Exec(DataTable));
        ASSERT_TRUE(Database->Exec("INSERT INTO data (name, qty) VALUES ('first', 1), ('second', 2), "
                                   "('third', 3)"));
        // Both connections get the same parameters, so OtherConnection reaches the same file or
        // schema as a separate session. That is what lets it stand in for a second user.
        Connection.SetParams(Database->Params());
        OtherConnection.SetParams(Database->Params());
    }
    // The model is detached from the source, and the source from its data set, before
    // Tables.clear() destroys the tables they point at. The connections close only after every
    // table on them is gone.
    void TearDown() override {
        Model.SetDataSource(nullptr);
        Source.SetDataSet(nullptr);
        Tables.clear();
        Connection.Close();
        OtherConnection.Close();
    }
    TSQLTable& OpenTable(const QString& name = "data") { return OpenTableOn(Connection, name); }
    // The same table through a connection of its own: another user, or another program on the same file.
    TSQLTable& OpenOtherUsersTable() { return OpenTableOn(OtherConnection, "data"); }
    // The fixture owns every table it opens, so the returned reference stays valid until
    // Tables.clear(). Storing unique_ptr keeps each table in place when the vector grows. If Open
    // throws EDatabaseError, the table is never stored and the exception reaches the test.
    TSQLTable& OpenTableOn(TSQLConnection& connection, const QString& name) {
        auto table = std::make_unique<TSQLTable>();
        table->SetConnection(&connection);
        table->SetTableName(name);
        table->Open();
        Tables.push_back(std::move(table));
        return *Tables.back();
    }
    // Reads the named field of the current record, which includes an edit not yet posted.
    static Variant Value(const TSQLTable& table, const char* field) {
        return table.FieldByName(field)->GetValue();
    }
    bool Postgres() const { return GetParam() == TBackend::PostgreSQL; }
    // The message of the EDatabaseError that Post raises; empty when it posted.
    static QString PostError(TSQLTable& table) {
        // Only EDatabaseError is turned into a message. Any other exception passes through and
        // fails the test.
        try {
            table.Post();
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return QString();
    }
    // Edits the current record's field and posts it: the message of the refusal, empty when it posted.
    static QString EditAndPost(TSQLTable& table, const QString& field, const Variant& value) {
        table.Edit();
        table.FieldByName(field)->SetValue(value);
        return PostError(table);
    }

    // Made in SetUp rather than in the constructor, so its readiness can be asserted with a
    // message.
    std::unique_ptr<TTestDatabase> Database;
    TSQLConnection Connection;
    TSQLConnection OtherConnection;
    // Tables opened by a test, dropped in bulk to force a reread from storage.
    std::vector<std::unique_ptr<TSQLTable>> Tables;
    TDataSource Source;
    TQuorGridDataSourceModel Model;
};

// One row per column of DataTable, holding the field type each back end must map it to.
TEST_P(SQLTableBackendTest, ReadsTheSchemaIntoFieldTypes) {
    TSQLTable& table = OpenTable();
    struct Case {
        const char* Field;
        TFieldType SQLite;
        TFieldType PostgreSQL;
    };
    const Case cases[] = {
        {"id", TFieldType::ftAutoInc, TFieldType::ftAutoInc},
        {"name", TFieldType::ftWideString, TFieldType::ftWideString},
        {"memo", TFieldType::ftWideMemo, TFieldType::ftWideMemo},
        {"small", TFieldType::ftSmallint, TFieldType::ftSmallint},
        {"qty", TFieldType::ftLargeint, TFieldType::ftInteger}, // SQLite's INTEGER holds 64 bits
        {"big", TFieldType::ftLargeint, TFieldType::ftLargeint},
        {"ratio", TFieldType::ftFloat, TFieldType::ftSingle}, // SQLite's REAL is a double
        {"wide", TFieldType::ftFloat, TFieldType::ftFloat},
        {"price", TFieldType::ftCurrency, TFieldType::ftCurrency},
        {"amount", TFieldType::ftBCD, TFieldType::ftBCD},
        {"code", TFieldType::ftWideString, TFieldType::ftWideString},
        {"born", TFieldType::ftDate, TFieldType::ftDate},
        {"alarm", TFieldType::ftTime, TFieldType::ftTime},
        {"stamp", TFieldType::ftDateTime, TFieldType::ftDateTime},
        {"zoned", TFieldType::ftDateTime, TFieldType::ftDateTime},
        {"active", TFieldType::ftBoolean, TFieldType::ftBoolean},
        {"picture", TFieldType::ftBlob, TFieldType::ftBlob},
        {"status", TFieldType::ftWideMemo, TFieldType::ftWideMemo},
    };
    // The count check catches a column without a case: DataTable has 18 columns and there are 18
    // cases.
    ASSERT_EQ(table.GetFieldCount(), int(std::size(cases)));
    for (const Case& c : cases)
        EXPECT_EQ(table.FieldByName(c.Field)->GetDataType(), Postgres() ? c.PostgreSQL : c.SQLite) << c.Field;
    EXPECT_EQ(table.FieldByName("name")->GetSize(), 40);
    EXPECT_EQ(table.FieldByName("code")->GetSize(), 5);
    // For NUMERIC(10,2), GetSize reports the scale, 2, not the precision.
    EXPECT_EQ(table.FieldByName("amount")->GetSize(), 2) << "the scale";
    EXPECT_TRUE(table.FieldByName("name")->IsRequired());
    EXPECT_FALSE(table.FieldByName("memo")->IsRequired());
    EXPECT_TRUE(table.FieldByName("id")->IsReadOnly());
    // The key is generated by the back end and the status by its DEFAULT, so both are expected to
    // be read back after an insert.
    EXPECT_EQ(table.FieldByName("id")->GetAutoGenerateValue(), TAutoRefreshFlag::arAutoInc);
    EXPECT_EQ(table.FieldByName("status")->GetAutoGenerateValue(), TAutoRefreshFlag::arDefault);
    EXPECT_EQ(table.GetRecordCount(), 3);
    EXPECT_TRUE(Value(table, "name") == Variant("first"));
    // Only SQLite keeps a value of another kind than its column, which the later case on values
    // that do not fit depends on.
    EXPECT_EQ(table.KeepsValuesOfAnyKind(), !Postgres());
}

TEST_P(SQLTableBackendTest, EveryValueKindRoundTrips) {
    // The text holds quotes, a backslash, a statement terminator with a DROP and a non-Latin
    // character. If it were pasted into SQL unescaped, the row count or the table itself would
    // change.
    const QString hostile = QStringLiteral("it's \"q\" \\'); DROP TABLE data; --\u263A");
    // The length 8 is given explicitly because the literal contains NUL bytes, which would
    // otherwise end it.
    const QByteArray blob("\x89PNG\0\x01\xff\0", 8);
    {
        // The writing table lives only in this block, so no reference to it survives the
        // Tables.clear() below.
        TSQLTable& table = OpenTable();
        table.Append();
        table.FieldByName("name")->SetValue(hostile);
        table.FieldByName("memo")->SetValue(QString(3000, QChar(0x263A)));
        // Range edges: -32768 is the SMALLINT minimum, 2147483647 the INTEGER maximum, and 1 << 40
        // needs more than 32 bits.
        table.FieldByName("small")->SetValue(-32768);
        table.FieldByName("qty")->SetValue(2147483647);
        table.FieldByName("big")->SetValue(qint64(1) << 40);
        table.FieldByName("ratio")->SetValue(-2.25);
        table.FieldByName("wide")->SetValue(-0.1);
        table.FieldByName("price")->SetValue(Variant(TCurrency::FromScaled(-12345678900)));
        // The amount is given as text and read back as currency: 12.34 gives Scaled 123400, a
        // scale of 10000.
        table.FieldByName("amount")->SetValue("12.34");
        table.FieldByName("code")->SetValue("ABCDE");
        table.FieldByName("born")->SetValue(When(1899, 12, 29));
        table.FieldByName("alarm")->SetValue("06:30:15.250");
        table.FieldByName("stamp")->SetValue(When(2024, 2, 29, 23, 59, 59, 999));
        table.FieldByName("zoned")->SetValue(When(2021, 7, 1, 12, 0, 0, 5));
        table.FieldByName("active")->SetValue(true);
        table.FieldByName("picture")->SetValue(blob);
        // An explicit Null rather than an unset field, so the row must not take the 'new' default.
        table.FieldByName("status")->Clear();
        table.Post();
    }
    // The row gets id 4, the next key after the three seeded rows.
    EXPECT_EQ(Database->Value("SELECT count(*) FROM data").toInt(), 4) << "the hostile text changed the SQL";
    EXPECT_EQ(Database->Value("SELECT name FROM data WHERE id = 4").toString(), hostile);
    EXPECT_TRUE(Database->Value("SELECT status FROM data WHERE id = 4").isNull())
        << "an explicit Null beats the default";

    // Reopening makes every value come from storage, not from the data set's own copy. Last()
    // lands on the appended row, since records come in key order.
    Tables.clear();
    TSQLTable& table = OpenTable();
    table.Last();
    EXPECT_TRUE(Value(table, "name") == Variant(hostile));
    EXPECT_TRUE(Value(table, "memo") == Variant(QString(3000, QChar(0x263A))));
    EXPECT_TRUE(Value(table, "small") == Variant(-32768));
    EXPECT_TRUE(Value(table, "qty") == Variant(2147483647));
    EXPECT_TRUE(Value(table, "big") == Variant(qint64(1) << 40));
    EXPECT_TRUE(Value(table, "ratio") == Variant(-2.25));
    EXPECT_TRUE(Value(table, "wide") == Variant(-0.1));
    EXPECT_EQ(Value(table, "price").ToCurrency().Scaled, -12345678900);
    EXPECT_TRUE(Value(table, "price").VarType() == TVarType::varCurrency);
    EXPECT_EQ(Value(table, "amount").ToCurrency().Scaled, 123400);
    EXPECT_TRUE(Value(table, "code") == Variant("ABCDE"));
    EXPECT_TRUE(Value(table, "born") == When(1899, 12, 29));
    // A time is a fraction of a day: 6:30:15.250 is 23415.25 seconds, and 23415.25 / 86400 is
    // about 0.2710.
    EXPECT_TRUE(Value(table, "alarm") == Variant::FromDateTime((6 * 3600 + 30 * 60 + 15.25) / 86400.0));
    EXPECT_TRUE(Value(table, "stamp") == When(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_TRUE(Value(table, "zoned") == When(2021, 7, 1, 12, 0, 0, 5));
    EXPECT_TRUE(Value(table, "active") == Variant(true));
    EXPECT_TRUE(Value(table, "picture") == Variant(blob));
    EXPECT_TRUE(Value(table, "status").IsNull());
    // HasOddValues flags a field holding a value of another kind than its type, which SQLite
    // allows.
    for (int field = 0; field < table.GetFieldCount(); ++field)
        EXPECT_FALSE(table.HasOddValues(field))
            << table.GetFields().GetField(field)->GetFieldName().toStdString()
            << " was not stored in its own kind";
}

// After Post, the generated key and the default are read back into the record. RecNo counts from 1
// while GetRecordKey takes a row index from 0, so row 3 is record 4 and has key 4.
TEST_P(SQLTableBackendTest, InsertReadsBackTheGeneratedKeyAndDefaults) {
    TSQLTable& table = OpenTable();
    table.Append();
    table.FieldByName("name")->SetValue("fourth");
    table.Post();
    EXPECT_EQ(table.FieldByName("id")->GetAsInteger(), 4);
    EXPECT_TRUE(Value(table, "status") == Variant("new"));
    EXPECT_EQ(table.GetRecNo(), 4);
    EXPECT_TRUE(table.GetRecordKey(3) == Variant(4));
    EXPECT_EQ(Database->Value("SELECT name FROM data WHERE id = 4").toString(), "fourth");
}

// SetRecNo(2) selects the second record, id 2. The loop checks that its neighbours kept their qty.
TEST_P(SQLTableBackendTest, UpdateAndDeleteTouchExactlyTheirRecord) {
    TSQLTable& table = OpenTable();
    table.SetRecNo(2);
    table.Edit();
    table.FieldByName("qty")->SetValue(20);
    table.Post();
    for (const auto& [id, qty] : {std::pair{1, 1}, {2, 20}, {3, 3}})
        EXPECT_EQ(Database->Value(QStringLiteral("SELECT qty FROM data WHERE id = %1").arg(id)).toInt(), qty);
    table.Delete();
    EXPECT_EQ(Database->Value("SELECT count(*) FROM data").toInt(), 2);
    EXPECT_FALSE(Database->Value("SELECT name FROM data WHERE id = 2").isValid());
    // After Delete, the cursor moves on to the following record.
    EXPECT_TRUE(Value(table, "name") == Variant("third"));
}

TEST_P(SQLTableBackendTest, RecordsComeInKeyOrderAndAreNamedByTheirKey) {
    // Rows stored out of key order, and a row the server moves by rewriting it.
    ASSERT_TRUE(Database->Exec("DELETE FROM data"));
    // Explicit keys are given in neither ascending nor descending order. The later UPDATE rewrites
    // the row with the smallest key.
    ASSERT_TRUE(Database->Exec("INSERT INTO data (id, name) VALUES (30, 'c'), (10, 'a'), (20, 'b')"));
    ASSERT_TRUE(Database->Exec("UPDATE data SET memo = 'moved' WHERE id = 10"));
    TSQLTable& table = OpenTable();
    ASSERT_EQ(table.GetRecordCount(), 3);
    const int ids[] = {10, 20, 30};
    for (int row = 0; row < 3; ++row) {
        // Column 0 is id, so the posted values must come sorted by key, and each row must be named
        // by its own key.
        EXPECT_TRUE(table.GetPostedValue(row, 0) == Variant(ids[row])) << row;
        EXPECT_TRUE(table.GetRecordKey(row) == Variant(ids[row])) << row;
    }
}

TEST_P(SQLTableBackendTest, AConstraintViolationKeepsTheEditPending) {
    struct Case {
        const char* Field;
        Variant Value;
        const char* SQLite;
        const char* PostgreSQL;
    };
    // Null in the NOT NULL name gives the same text on both back ends, while the duplicate gives
    // each back end's own wording.
    const Case cases[] = {
        {"name", Variant("first"), "UNIQUE constraint failed", "duplicate key value violates unique"},
        {"name", Variant::Null(), "must have a value", "must have a value"},
    };
    TSQLTable& table = OpenTable();
    for (const Case& c : cases) {
        table.Append();
        table.FieldByName("qty")->SetValue(7);
        table.FieldByName(c.Field)->SetValue(c.Value);
        const QString error = PostError(table);
        EXPECT_TRUE(error.contains(Postgres() ? c.PostgreSQL : c.SQLite)) << error.toStdString();
        // After the refusal the record stays in insert mode with all its values. Neither the data
        // set nor the store gained a row, and Cancel is needed before the next Append.
        EXPECT_EQ(table.GetState(), TDataSetState::dsInsert);
        EXPECT_TRUE(Value(table, "qty") == Variant(7)) << "the edit is kept for correction";
        EXPECT_EQ(table.GetRecordCount(), 3);
        EXPECT_EQ(Database->Value("SELECT count(*) FROM data").toInt(), 3);
        table.Cancel();
    }
    // The refused insert can be corrected in place: changing only the name lets the same pending
    // record post.
    table.Append();
    table.FieldByName("name")->SetValue("first");
    EXPECT_FALSE(PostError(table).isEmpty());
    table.FieldByName("name")->SetValue("unique now");
    table.Post();
    EXPECT_EQ(table.GetRecordCount(), 4);
    EXPECT_EQ(Database->Value("SELECT count(*) FROM data").toInt(), 4);
}

TEST_P(SQLTableBackendTest, QuotedNamesAreKeptExactly) {
    // In SQL the double quote inside a name is doubled. TSQLTable is given the plain name, we"ird
    // 'Tab', and must quote it itself.
    ASSERT_TRUE(Database->Exec("CREATE TABLE \"we\"\"ird 'Tab'\" (\"Key\" {key}, \"na\"\"me\" TEXT, "
                               "\"it's\" INTEGER, \"MiXed Case\" TEXT)"));
    ASSERT_TRUE(Database->Exec("INSERT INTO \"we\"\"ird 'Tab'\" (\"na\"\"me\", \"it's\") VALUES ('a', 1), "
                               "('b', 2), ('c', 3)"));
    TSQLTable& table = OpenTable("we\"ird 'Tab'");
    // CanModify shows the quoted "Key" column was recognised as the table's key.
    EXPECT_TRUE(table.CanModify());
    ASSERT_NE(table.FindField("na\"me"), nullptr);
    // Index 3 is the fourth column, whose mixed case must survive unchanged.
    EXPECT_EQ(table.GetFields().GetField(3)->GetFieldName(), "MiXed Case");
    table.SetRecNo(2);
    table.Edit();
    table.FieldByName("it's")->SetValue(22);
    table.FieldByName("MiXed Case")->SetValue("x'y\"z");
    table.Post();
    // Record 1 is deleted and one row appended: the count stays at 3 and the new key is 4.
    table.First();
    table.Delete();
    table.Append();
    table.FieldByName("na\"me")->SetValue("d");
    table.Post();
    EXPECT_EQ(table.FieldByName("Key")->GetAsInteger(), 4);
    EXPECT_EQ(Database->Value("SELECT count(*) FROM \"we\"\"ird 'Tab'\"").toInt(), 3);
    EXPECT_EQ(Database->Value("SELECT \"it's\" FROM \"we\"\"ird 'Tab'\" WHERE \"Key\" = 2").toInt(), 22);
    EXPECT_EQ(Database->Value("SELECT \"MiXed Case\" FROM \"we\"\"ird 'Tab'\" WHERE \"Key\" = 2").toString(),
              "x'y\"z");
    EXPECT_EQ(Database->Value("SELECT \"na\"\"me\" FROM \"we\"\"ird 'Tab'\" WHERE \"Key\" = 4").toString(),
              "d");
}

TEST_P(SQLTableBackendTest, TextsAndBinaryValuesWithNulCharacters) {
    // Bytes with NUL round-trip on both. A text with NUL: SQLite keeps it, PostgreSQL texts cannot hold
    // it, so the write is refused with a clear reason and nothing is cut short.
    const QByteArray blob("\0\0'\"\\\0", 6);
    // The text is 12 UTF-16 units: 'before' (6), a NUL and 'after' (5). The explicit length keeps
    // the NUL.
    const QString text = QString::fromUtf16(u"before\0after", 12);
    TSQLTable& table = OpenTable();
    // The blob goes to record 1 in a post of its own, so the memo's refusal on PostgreSQL cannot
    // take the blob with it.
    table.Edit();
    table.FieldByName("picture")->SetValue(blob);
    table.Post();
    table.Edit();
    table.FieldByName("memo")->SetValue(text);
    const QString error = PostError(table);
    if (Postgres()) {
        EXPECT_TRUE(error.contains("NUL")) << error.toStdString();
        EXPECT_EQ(table.GetState(), TDataSetState::dsEdit);
        EXPECT_TRUE(Value(table, "memo") == Variant(text));
        table.Cancel();
        // memo was never set on the seeded rows, so Null here means the refused text left no
        // trace, not even a cut-short part.
        EXPECT_TRUE(Database->Value("SELECT memo FROM data WHERE id = 1").isNull());
    } else {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    Tables.clear();
    TSQLTable& reopened = OpenTable();
    EXPECT_TRUE(Value(reopened, "picture") == Variant(blob));
    EXPECT_TRUE(Value(reopened, "memo") == (Postgres() ? Variant::Null() : Variant(text)));
}

TEST_P(SQLTableBackendTest, AValueThatDoesNotFitIsRefusedUnlessTheStoreKeepsAnyKind) {
    // PostgreSQL refuses (the field, or else the server), and the edit stays for correction. SQLite keeps
    // what it is given, in its own kind.
    struct Case {
        const char* Field;
        Variant Value;
        const char* PostgreSQL;
        bool SQLiteKeepsItAside;
    };
    // The flag says whether SQLite stores the value as given. Cases where it is false are skipped
    // on SQLite, and the table is dropped at the start of the next case.
    const Case cases[] = {{"qty", Variant("abc"), "not a valid value for field 'qty'", true},
                          {"born", Variant("not a date"), "not a valid value for field 'born'", true},
                          {"small", Variant(100000), "not a valid value for field 'small'", false},
                          {"code", Variant("too long"), "value too long", false}};
    for (const Case& c : cases) {
        Tables.clear();
        TSQLTable& table = OpenTable();
        // The index is taken before editing, for the HasOddValues checks.
        const int field = table.FieldByName(c.Field)->GetIndex();
        table.Edit();
        if (!Postgres()) {
            if (!c.SQLiteKeepsItAside)
                continue;
            table.FieldByName(c.Field)->SetValue(c.Value);
            table.Post();
            EXPECT_TRUE(Value(table, c.Field) == c.Value) << c.Field;
            EXPECT_TRUE(table.HasOddValues(field)) << c.Field;
            continue;
        }
        QString error;
        // A field may refuse the value in SetValue itself, and the server only when posting, so
        // both paths are caught into one message.
        try {
            table.FieldByName(c.Field)->SetValue(c.Value);
            error = PostError(table);
        } catch (const EDatabaseError& e) {
            error = e.Message();
        }
        EXPECT_TRUE(error.contains(c.PostgreSQL)) << c.Field << ": " << error.toStdString();
        EXPECT_EQ(table.GetState(), TDataSetState::dsEdit);
        table.Cancel();
        EXPECT_FALSE(table.HasOddValues(field));
        // qty is set on all three seeded rows and the other fields on none. So 0 and 3 Nulls
        // respectively show that nothing was written.
        EXPECT_EQ(Database->Value(QStringLiteral("SELECT count(*) FROM data WHERE %1 IS NULL").arg(c.Field))
                      .toInt(),
                  c.Field == QLatin1String("qty") ? 0 : 3)
            << "nothing was written";
    }
}

TEST_P(SQLTableBackendTest, ARecordDeletedByAnotherUserFailsClearlyAndLosesNothing) {
    TSQLTable& table = OpenTable();
    // The row is deleted on the raw connection after the table read it, so the table still shows
    // it.
    ASSERT_TRUE(Database->Exec("DELETE FROM data WHERE id = 1"));
    table.Edit();
    table.FieldByName("qty")->SetValue(5);
    const QString error = PostError(table);
    EXPECT_TRUE(error.contains("no longer exists")) << error.toStdString();
    EXPECT_EQ(table.GetState(), TDataSetState::dsEdit);
    EXPECT_TRUE(Value(table, "qty") == Variant(5));
    table.Cancel();
    // A delete of the vanished record is refused too, and the table still counts 3.
    EXPECT_THROW(table.Delete(), EDatabaseError);
    EXPECT_EQ(table.GetRecordCount(), 3);
}

TEST_P(SQLTableBackendTest, RefreshShowsOtherUsersInsertsEditsAndDeletes) {
    TSQLTable& table = OpenTable();
    // Record 3 is 'third', id 3.
    table.SetRecNo(3); // "third"
    ASSERT_TRUE(Database->Exec("INSERT INTO data (name, qty) VALUES ('theirs', 9)"));
    ASSERT_TRUE(Database->Exec("UPDATE data SET qty = 33 WHERE id = 3"));
    ASSERT_TRUE(Database->Exec("DELETE FROM data WHERE id = 1"));
    EXPECT_EQ(table.GetRecordCount(), 3) << "nothing shows before the refresh";
    table.Refresh();
    // After the refresh the count is 3 again but for other rows (3 - 1 + 1). Column 1 is name, so
    // row 0 is now 'second' and row 2 the inserted 'theirs'.
    ASSERT_EQ(table.GetRecordCount(), 3);
    EXPECT_TRUE(Value(table, "name") == Variant("third")) << "the cursor stays on its record";
    EXPECT_TRUE(Value(table, "qty") == Variant(33));
    EXPECT_TRUE(table.GetPostedValue(0, 1) == Variant("second"));
    EXPECT_TRUE(table.GetPostedValue(2, 1) == Variant("theirs"));
}

TEST_P(SQLTableBackendTest, TheModelSubmitsPendingChangesByKeyAndKeepsThemWhenRefused) {
    TSQLTable& table = OpenTable();
    Source.SetDataSet(&table);
    Model.SetDataSource(&Source);
    // Top-level cells: the row is the record and the column is the field index.
    const auto cell = [this](int row, int column) {
        return Model.CreateIndex(row, column, TModelIndex::Null());
    };
    const int name = table.FieldByName("name")->GetIndex();
    const int qty = table.FieldByName("qty")->GetIndex();
    // Changes to rows 0 and 2 are sent by key to ids 1 and 3, leaving id 2 untouched.
    ASSERT_TRUE(Model.SetData(cell(0, qty), Variant(10), TModelItemDataRole::EditRole));
    ASSERT_TRUE(Model.SetData(cell(2, qty), Variant(30), TModelItemDataRole::EditRole));
    EXPECT_TRUE(Model.Submit()) << Model.GetLastError().toStdString();
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 1").toInt(), 10);
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 2").toInt(), 2);
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 3").toInt(), 30);

    ASSERT_TRUE(Model.SetData(cell(1, qty), Variant(22), TModelItemDataRole::EditRole));
    // Row 1's name is set to one another row already holds, so the submit of row 1 fails on
    // UNIQUE.
    ASSERT_TRUE(Model.SetData(cell(1, name), Variant("third"), TModelItemDataRole::EditRole)); // UNIQUE
    EXPECT_FALSE(Model.Submit());
    EXPECT_TRUE(Model.GetLastError().contains(Postgres() ? "duplicate key" : "UNIQUE"))
        << Model.GetLastError().toStdString();
    // Both pending cells of row 1 stay, and neither reached the store: its qty is still 2.
    EXPECT_EQ(Model.GetPendingChangeCount(), 2) << "a refused submit keeps the changes";
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 2").toInt(), 2);
    Variant shown;
    ASSERT_TRUE(Model.GetData(cell(1, qty), shown, TModelItemDataRole::DisplayRole));
    EXPECT_TRUE(shown == Variant(22));
    // Correcting only the name lets the kept qty of 22 go through with it.
    ASSERT_TRUE(Model.SetData(cell(1, name), Variant("second!"), TModelItemDataRole::EditRole));
    EXPECT_TRUE(Model.Submit()) << Model.GetLastError().toStdString();
    EXPECT_EQ(Database->Value("SELECT name FROM data WHERE id = 2").toString(), "second!");
    EXPECT_EQ(Database->Value("SELECT qty FROM data WHERE id = 2").toInt(), 22);
}

// --- Several users on one table ---------------------------------------------------------------------------

const QString ChangedByAnotherUser = QString::fromLatin1(TSQLTable::ChangedByAnotherUserMessage);

// One user edits, another who read the record before writes the same field: the second post is refused and
// keeps its edit, the file or server keeps the first value, Refresh shows it and a new edit then posts.
TEST_P(SQLTableBackendTest, TheSameFieldWrittenByTwoUsersRefusesTheSecondPost) {
    // The cases cover a number, Null becoming text and text becoming Null, so the check for
    // another user's change must handle Null on either side.
    struct TCase {
        const char* Field;
        const char* Stored; // SQL literal held before both users read the record
        Variant First, Second;
        const char* FirstText;
        const char* SecondText;
    };
    const TCase cases[] = {
        {"qty", "1", Variant(250), Variant(275), "250", "275"},
        {"memo", "NULL", Variant("ours"), Variant("theirs"), "ours", "theirs"},
        {"memo", "'was'", Variant::Null(), Variant("theirs"), "<null>", "theirs"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " from " + c.Stored);
        // The stored value is set before either table opens, so both users read it.
        ASSERT_TRUE(
            Database->Exec(QStringLiteral("UPDATE data SET %1 = %2 WHERE id = 1").arg(c.Field, c.Stored)));
        const QString stored = QStringLiteral("SELECT %1 FROM data WHERE id = 1").arg(c.Field);
        TSQLTable& first = OpenTable();
        TSQLTable& second = OpenOtherUsersTable();
        EXPECT_EQ(EditAndPost(first, c.Field, c.First), QString());
        // NativeText reads through the back end's own client library, with "<null>" for Null as in
        // the third case.
        EXPECT_EQ(Database->NativeText(stored), c.FirstText);

        // The second table read the record before the first post, so its post is refused with
        // exactly the shared message.
        EXPECT_EQ(EditAndPost(second, c.Field, c.Second), ChangedByAnotherUser);
        EXPECT_EQ(second.GetState(), TDataSetState::dsEdit) << "the edit stays pending";
        EXPECT_TRUE(Value(second, c.Field) == c.Second) << "with the user's value";
        EXPECT_EQ(Database->NativeText(stored), c.FirstText) << "the first user's value is not lost";

        second.Refresh();
        EXPECT_EQ(second.GetState(), TDataSetState::dsBrowse);
        EXPECT_TRUE(Value(second, "name") == Variant("first")) << "on the same record";
        EXPECT_TRUE(Value(second, c.Field) == c.First) << "Refresh shows the first user's value";
        EXPECT_EQ(EditAndPost(second, c.Field, c.Second), QString()) << "a new edit after the refresh posts";
        EXPECT_EQ(Database->NativeText(stored), c.SecondText);
        // Both tables are dropped, so the next case opens after its own UPDATE.
        Tables.clear();
    }
}

// Both users read record 1 before any post. Each post touches only its own fields, so no post is
// refused.
TEST_P(SQLTableBackendTest, EditsToDifferentFieldsOfOneRecordAreBothKept) {
    TSQLTable& first = OpenTable();
    TSQLTable& second = OpenOtherUsersTable();
    EXPECT_EQ(EditAndPost(first, "qty", 250), QString());
    second.Edit();
    second.FieldByName("memo")->SetValue("theirs");
    second.FieldByName("status")->SetValue("seen");
    second.Post();
    // first still holds the stale memo and status, but posting amount must not write them back.
    EXPECT_EQ(EditAndPost(first, "amount", 12.5), QString());
    // NUMERIC(10,2) prints two decimals on PostgreSQL, while SQLite prints the stored 12.5 as it
    // is.
    EXPECT_EQ(Database->NativeText("SELECT qty || ' ' || memo || ' ' || status || ' ' || amount FROM data "
                                   "WHERE id = 1"),
              Postgres() ? "250 theirs seen 12.50" : "250 theirs seen 12.5");
    second.Refresh();
    EXPECT_TRUE(Value(second, "qty") == Variant(250));
    EXPECT_TRUE(Value(second, "memo") == Variant("theirs"));
}

// A time kept finer than the data set reads it (microseconds on the server, a day number on SQLite) is
// compared as read, so the field stays editable, and is still guarded against another user's change.
TEST_P(SQLTableBackendTest, AFieldStoredFinerThanItIsReadIsEditableAndGuarded) {
    // The stored value carries more precision than the data set reads back.
    const char* finer = Postgres() ? "'2020-01-02 03:04:05.123456'" : "2458850.6278370";
    ASSERT_TRUE(Database->Exec(QStringLiteral("UPDATE data SET stamp = %1 WHERE id = 1").arg(finer)));
    TSQLTable& first = OpenTable();
    TSQLTable& second = OpenOtherUsersTable();
    EXPECT_EQ(EditAndPost(first, "stamp", When(2021, 5, 6, 7, 8, 9)), QString());
    // Both back ends print the new value the same way after the first post.
    EXPECT_EQ(Database->NativeText("SELECT stamp FROM data WHERE id = 1"), "2021-05-06 07:08:09");
    EXPECT_EQ(EditAndPost(second, "stamp", When(2022, 1, 1)), ChangedByAnotherUser);
    EXPECT_EQ(Database->NativeText("SELECT stamp FROM data WHERE id = 1"), "2021-05-06 07:08:09");
}

// Refresh drops only an edit the user was told about; an edit of a stale record not yet posted is posted
// first, refused, and kept.
TEST_P(SQLTableBackendTest, RefreshDropsOnlyAnEditAlreadyRefused) {
    TSQLTable& first = OpenTable();
    TSQLTable& second = OpenOtherUsersTable();
    // The second user is refused and cancels, then starts a new edit that has not been posted.
    EXPECT_EQ(EditAndPost(first, "qty", 250), QString());
    EXPECT_EQ(EditAndPost(second, "qty", 275), ChangedByAnotherUser);
    second.Cancel();
    second.Edit();
    second.FieldByName("qty")->SetValue(276);
    try {
        // Refresh first tries to post a pending edit. The refusal reaches the caller, and the edit
        // with 276 stays.
        second.Refresh();
        ADD_FAILURE() << "the refresh dropped an edit nobody was told about";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), ChangedByAnotherUser);
    }
    EXPECT_EQ(second.GetState(), TDataSetState::dsEdit);
    EXPECT_TRUE(Value(second, "qty") == Variant(276));
    // This edit has now been refused once, so this Refresh drops it and shows the stored 250.
    second.Refresh();
    EXPECT_TRUE(Value(second, "qty") == Variant(250));
    EXPECT_EQ(Database->NativeText("SELECT qty FROM data WHERE id = 1"), "250");
}

// Deletes are keyed only: a record another user changed is deleted; a record another user deleted cannot
// be changed and the edit is kept.
TEST_P(SQLTableBackendTest, DeleteAndEditByTwoUsers) {
    TSQLTable& first = OpenTable();
    TSQLTable& second = OpenOtherUsersTable();
    EXPECT_EQ(EditAndPost(first, "qty", 250), QString());
    // The delete succeeds although first changed qty after second read the row.
    second.Delete(); // record 1, read before the edit
    EXPECT_EQ(Database->NativeText("SELECT qty FROM data WHERE id = 1"), "<none>");

    second.Edit(); // record 2
    second.FieldByName("qty")->SetValue(22);
    // first still lists record 1 from its earlier read, so Next moves it to record 2, which it
    // deletes.
    first.Next();
    first.Delete();
    const QString error = PostError(second);
    EXPECT_TRUE(error.contains("no longer exists")) << error.toStdString();
    EXPECT_EQ(second.GetState(), TDataSetState::dsEdit);
    EXPECT_TRUE(Value(second, "qty") == Variant(22));
    // Only id 3 is left.
    EXPECT_EQ(Database->NativeText("SELECT count(*) FROM data"), "1");
}

// The grid writes through its model: the refusal reaches its error text and the change stays pending.
TEST_P(SQLTableBackendTest, TheModelReportsAnotherUsersChangeAndKeepsThePendingChange) {
    TSQLTable& first = OpenTable();
    TSQLTable& second = OpenOtherUsersTable();
    // The model writes through second, which read record 1 before first changed it.
    Source.SetDataSet(&second);
    Model.SetDataSource(&Source);
    const int qty = second.FieldByName("qty")->GetIndex();
    const TModelIndex cell = Model.CreateIndex(0, qty, TModelIndex::Null());
    EXPECT_EQ(EditAndPost(first, "qty", 250), QString());
    ASSERT_TRUE(Model.SetData(cell, Variant(275), TModelItemDataRole::EditRole));
    EXPECT_FALSE(Model.Submit());
    EXPECT_TRUE(Model.GetLastError().contains(ChangedByAnotherUser)) << Model.GetLastError().toStdString();
    // The single pending cell is kept after the refusal.
    EXPECT_EQ(Model.GetPendingChangeCount(), 1);
    EXPECT_EQ(Database->NativeText("SELECT qty FROM data WHERE id = 1"), "250");
}

TEST_P(SQLTableBackendTest, OpeningAMissingTableFailsClearly) {
    // A local table, not kept in Tables, since Open is expected to throw.
    TSQLTable table;
    table.SetConnection(&Connection);
    table.SetTableName("nope");
    try {
        table.Open();
        FAIL() << "opened a missing table";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("Table 'nope' not found")) << e.what();
    }
    // A failed Open leaves the table closed and without fields.
    EXPECT_FALSE(table.IsActive());
    EXPECT_EQ(table.GetFieldCount(), 0);
}

// Each test runs once per back end. Instances are named by the back end, e.g.
// Backends/SQLTableBackendTest.EveryValueKindRoundTrips/SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, SQLTableBackendTest,
                         ::testing::Values(TBackend::SQLite, TBackend::PostgreSQL),
                         [](const ::testing::TestParamInfo<TBackend>& info) {
                             return std::string(BackendName(info.param));
                         });

} // namespace
