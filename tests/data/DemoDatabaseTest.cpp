/*
 * Checks the program that builds the demo database. Before each test, a fixture builds a fresh
 * SQLite file of TestRows rows in a temporary folder. Each test then opens that file through
 * TOpenDemo, with the same connection and table classes the application uses. The tests read back
 * column types, nulls, pictures and city keys, and compare SHA-256 dumps of two builds to prove
 * each run gives the same rows. They also check that a rebuild replaces the file, that a missing
 * folder fails without leaving a file, and that the program run as its own process obeys
 * --if-missing.
 */
#include "DemoDatabase.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <set>

using namespace Quor;

namespace {

// The bounds below scale with this count: a sometimes-null column must stay under TestRows / 4
// nulls (100), and more than TestRows / 2 rows (200) must hold a picture.
constexpr int TestRows = 400;

// Connection is declared before Table, so it is destroyed after it and the table never outlives
// the connection it points at.
struct TOpenDemo {
    explicit TOpenDemo(const QString& path, const QString& table = "data") {
        Connection.SetParams({"Database=" + path, "DriverID=SQLite", "LockingMode=Normal"});
        Table.SetConnection(&Connection);
        Table.SetTableName(table);
        Table.Open();
    }
    TSQLConnection Connection;
    TSQLTable Table;
};

// Every value of every row, as text: equal dumps mean equal contents.
QByteArray Dump(TSQLTable& table) {
    // Only the SHA-256 digest is kept, so two dumps compare as 32 bytes whatever the table size.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (table.First(); !table.IsEof(); table.Next())
        for (int i = 0; i < table.GetFieldCount(); ++i) {
            const Variant value = table.GetFields().GetField(i)->GetValue();
            // A null gets its own marker so that it hashes differently from an empty text.
            if (value.IsClear())
                hash.addData(QByteArray("<null>"));
            else
                hash.addData(value.IsArray() ? value.ToBytes() : value.ToString().toUtf8());
            // The separator keeps neighbouring values apart, so "ab","c" and "a","bc" give
            // different digests.
            hash.addData(QByteArray("|"));
        }
    return hash.result();
}

class DemoDatabaseTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, removed with the fixture, and a newly built file in
    // it; ASSERT ends the test at once if either step fails.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath("database.sqlite");
        const Demo::TDemoDatabaseResult result = Demo::CreateDemoDatabase(Path, TestRows);
        ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    }
    QTemporaryDir Dir;
    QString Path;
};

TEST_F(DemoDatabaseTest, TableDataHasAColumnOfEveryKindTheGridEdits) {
    TOpenDemo demo(Path);
    struct TCase {
        const char* Name;
        TFieldType Type;
    };
    const TCase cases[] = {
        {"id", TFieldType::ftAutoInc},         {"customer", TFieldType::ftWideString},
        {"product", TFieldType::ftWideString}, {"notes", TFieldType::ftWideMemo},
        {"quantity", TFieldType::ftLargeint},  {"weight", TFieldType::ftFloat},
        {"price", TFieldType::ftCurrency},     {"order_date", TFieldType::ftDate},
        {"delivery_time", TFieldType::ftTime}, {"modified", TFieldType::ftDateTime},
        {"paid", TFieldType::ftBoolean},       {"picture", TFieldType::ftGraphic},
        {"city_id", TFieldType::ftLargeint},
    };
    // Checking the count first makes sure no extra column slips past the loop below.
    ASSERT_EQ(demo.Table.GetFieldCount(), int(std::size(cases)));
    for (const TCase& c : cases) {
        const TField* field = demo.Table.FindField(c.Name);
        ASSERT_NE(field, nullptr) << c.Name;
        EXPECT_EQ(field->GetDataType(), c.Type) << c.Name;
    }
    // Besides its type, id must carry the auto-increment flag.
    EXPECT_EQ(demo.Table.FieldByName("id")->GetAutoGenerateValue(), TAutoRefreshFlag::arAutoInc);
    EXPECT_EQ(demo.Table.GetRecordCount(), TestRows);
}

// Every stored value must read back in its field's type: a value the table data set cannot convert would
// read as Null, so non-null counts prove the formats match.
TEST_F(DemoDatabaseTest, ValuesReadBackInTheirTypesWithSomeNulls) {
    TOpenDemo demo(Path);
    std::map<QString, int> nulls;
    std::set<qint64> ids;
    for (demo.Table.First(); !demo.Table.IsEof(); demo.Table.Next()) {
        for (int i = 0; i < demo.Table.GetFieldCount(); ++i) {
            const TField* field = demo.Table.GetFields().GetField(i);
            if (field->IsNull())
                ++nulls[field->GetFieldName()];
        }
        // Ids go into a set, so any duplicate would leave fewer than TestRows entries.
        ids.insert(demo.Table.FieldByName("id")->GetAsLargeInt());
        EXPECT_GT(demo.Table.FieldByName("price")->GetAsCurrency().Scaled, 0);
        const TDateTime time = demo.Table.FieldByName("delivery_time")->GetAsDateTime();
        // A time is a fraction of a day: 8.0 / 24 is 08:00 and 18.0 / 24 is 18:00, so every
        // delivery time must fall in [08:00, 18:00).
        EXPECT_GE(time, 8.0 / 24);
        EXPECT_LT(time, 18.0 / 24);
    }
    EXPECT_EQ(int(ids.size()), TestRows);
    // nulls[name] inserts 0 for a column that was never null, so a missing key counts as no nulls.
    for (const char* always : {"id", "customer", "product", "quantity", "weight", "price", "order_date",
                               "delivery_time", "modified", "paid"})
        EXPECT_EQ(nulls[always], 0) << always;
    for (const char* sometimes : {"notes", "picture", "city_id"}) {
        EXPECT_GT(nulls[sometimes], 0) << sometimes;
        EXPECT_LT(nulls[sometimes], TestRows / 4) << sometimes;
    }
}

TEST_F(DemoDatabaseTest, PicturesArePngAndCityKeysResolve) {
    // The city table is read first so that every city_id in data can be checked against the keys
    // that exist.
    TOpenDemo cities(Path, "city");
    std::set<qint64> cityIds;
    for (cities.Table.First(); !cities.Table.IsEof(); cities.Table.Next()) {
        cityIds.insert(cities.Table.FieldByName("id")->GetAsLargeInt());
        EXPECT_FALSE(cities.Table.FieldByName("name")->GetAsString().isEmpty());
    }
    ASSERT_FALSE(cityIds.empty());

    TOpenDemo demo(Path);
    int pictures = 0;
    for (demo.Table.First(); !demo.Table.IsEof(); demo.Table.Next()) {
        const TField* city = demo.Table.FieldByName("city_id");
        if (!city->IsNull()) {
            EXPECT_TRUE(cityIds.count(city->GetAsLargeInt()));
        }
        const QByteArray png = demo.Table.FieldByName("picture")->GetAsBytes();
        // Rows whose picture reads as empty are not counted or decoded.
        if (png.isEmpty())
            continue;
        ++pictures;
        const QImage image = QImage::fromData(png, "PNG");
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(16, 16));
    }
    // More than 200 of the 400 rows must hold a picture.
    EXPECT_GT(pictures, TestRows / 2);
}

TEST_F(DemoDatabaseTest, SameRowsOnEveryRun) {
    const QString second = Dir.filePath("second.sqlite");
    // A second build into another file in the same folder must hash the same, value for value, as
    // the fixture's build.
    ASSERT_TRUE(Demo::CreateDemoDatabase(second, TestRows).Ok);
    TOpenDemo a(Path);
    TOpenDemo b(second);
    EXPECT_EQ(Dump(a.Table), Dump(b.Table));
}

TEST_F(DemoDatabaseTest, ReplacesAnExistingFileAndFailsCleanlyInAMissingFolder) {
    // The fixture already made a 400-row file at Path, so a 10-row build over it must leave
    // exactly 10 rows.
    ASSERT_TRUE(Demo::CreateDemoDatabase(Path, 10).Ok);
    TOpenDemo demo(Path);
    EXPECT_EQ(demo.Table.GetRecordCount(), 10);

    // The folder "missing" is never created, so the build must fail with a message and leave
    // neither the file nor its .part file behind.
    const QString nowhere = Dir.filePath("missing/database.sqlite");
    const Demo::TDemoDatabaseResult result = Demo::CreateDemoDatabase(nowhere, 10);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere + ".part"));
}

// The build runs the program with --if-missing: it makes a missing file and keeps an existing one.
TEST(MakeDemoDatabaseProgram, CreatesWhenMissingAndKeepsAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("database.sqlite");
    // QUOR_MAKE_DEMO_DATABASE gives the program's path, and exit code 0 means success; on this
    // first run no file exists, so one of DemoRowCount rows must be made.
    ASSERT_EQ(QProcess::execute(QUOR_MAKE_DEMO_DATABASE, {"--if-missing", path}), 0);
    {
        // The inner scope closes the connection before the file is overwritten.
        TOpenDemo demo(path);
        EXPECT_EQ(demo.Table.GetRecordCount(), Demo::DemoRowCount);
    }
    QFile file(path);
    // Four bytes that are no database replace the file, so the second run can only pass by leaving
    // the file untouched.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("kept");
    file.close();
    ASSERT_EQ(QProcess::execute(QUOR_MAKE_DEMO_DATABASE, {"--if-missing", path}), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
    // Run without arguments, the program must exit with a non-zero code.
    EXPECT_NE(QProcess::execute(QUOR_MAKE_DEMO_DATABASE, {}), 0);
}

} // namespace
