/*
 * Tests the fast text parsers the SQLite loader uses for ISO date-times and currency amounts. It
 * also tests how the loader reads cells whose storage class differs from what the column's
 * declared type expects. Each parser takes a text and its length, returns whether it accepted the
 * text and writes the value through its out parameter. A rejected text is left to the general
 * Variant conversion, so every accepted date is also checked against that conversion. The table
 * test writes its file through Qt's SQLite driver and reads it back through the connection and
 * table under test.
 */
#include "Platform/Data/SQLiteLoader.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstring>

using namespace Quor;

namespace {

// Builds expected values through DateTimeFromQt; the time parts default to midnight.
TDateTime When(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTimeFromQt(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
}

// The fast parser must agree with the variant's general conversion wherever it accepts a text.
TEST(SQLiteLoaderParse, IsoDateTimesMatchTheGeneralConversion) {
    struct TCase {
        const char* Text;
        bool Accepted;
        TDateTime Expected;
    };
    // 1899-12-30 is day 0.0. 2023-02-29 is rejected because 2023 has no leap day, and 24:00:00 is
    // out of range. A time without seconds, a zone suffix or one-digit month and day are left to
    // the general path. The T separator is accepted like a space.
    const TCase cases[] = {
        {"2024-02-29", true, When(2024, 2, 29)},
        {"1899-12-30", true, 0.0},
        {"1899-12-29 06:00:00", true, When(1899, 12, 29, 6)},
        {"1700-01-01", true, When(1700, 1, 1)},
        {"06:30:15", true, (6 * 3600 + 30 * 60 + 15) / 86400.0},
        {"06:30:15.250", true, (6 * 3600 + 30 * 60 + 15.25) / 86400.0},
        {"2024-02-29 23:59:59.999", true, When(2024, 2, 29, 23, 59, 59, 999)},
        {"2024-02-29T23:59:59", true, When(2024, 2, 29, 23, 59, 59)},
        {"2023-02-29", false, 0}, // no such day
        {"2024-2-9", false, 0},   // short form: general path
        {"24:00:00", false, 0},
        {"2024-02-29 12:00", false, 0},
        {"2024-02-29 12:00:00+01:00", false, 0}, // zones: general path
        {"", false, 0},
        {"abcd-ef-gh", false, 0},
    };
    for (const TCase& c : cases) {
        // The -1 start value means the case expecting 0.0 passes only if the parser actually wrote
        // a result.
        TDateTime value = -1;
        EXPECT_EQ(ParseIsoDateTimeFast(c.Text, int(std::strlen(c.Text)), value), c.Accepted) << c.Text;
        if (!c.Accepted)
            continue;
        EXPECT_DOUBLE_EQ(value, c.Expected) << c.Text;
        Variant general;
        // The same text through the general conversion must also be accepted and give the same
        // double.
        ASSERT_TRUE(Variant(QString::fromLatin1(c.Text)).TryConvertTo(TVarType::varDate, general)) << c.Text;
        EXPECT_DOUBLE_EQ(value, general.ToDateTime()) << c.Text;
    }
}

TEST(SQLiteLoaderParse, CurrencyTextIsExact) {
    struct TCase {
        const char* Text;
        bool Accepted;
        qint64 Scaled;
    };
    // The scale is 10000: 12.34 becomes 123400, -0.0001 becomes -1 and 3 becomes 30000. Fourteen
    // integer digits plus four decimals are accepted; fifteen integer digits, five decimals, a
    // missing digit on either side of the point, an exponent, a leading space or a lone minus are
    // rejected.
    const TCase cases[] = {
        {"12.34", true, 123400}, {"-0.0001", true, -1},
        {"3", true, 30000},      {"99999999999999.9999", true, 999999999999999999LL},
        {"0.5", true, 5000},     {"1.23456", false, 0},
        {"1.", false, 0},        {".5", false, 0},
        {"1e3", false, 0},       {"", false, 0},
        {"-", false, 0},         {"123456789012345", false, 0},
        {" 1", false, 0},
    };
    for (const TCase& c : cases) {
        // The sentinel -7 matches no expected result, so an accepted case must have written its
        // value.
        qint64 scaled = -7;
        EXPECT_EQ(ParseCurrencyFast(c.Text, int(std::strlen(c.Text)), scaled), c.Accepted) << c.Text;
        if (c.Accepted) {
            EXPECT_EQ(scaled, c.Scaled) << c.Text;
        }
    }
}

// Cells stored in a form the column's type does not expect take the general path and read as the
// general conversion gives them.
TEST(SQLiteLoaderTable, UnusualStoredValuesReadAsStoredUnlessTheyConvertFaithfully) {
    QTemporaryDir dir;
    const QString path = dir.filePath("odd.sqlite");
    {
        // Qt's own driver writes the file under the connection name "odd". The braces destroy db
        // and the query before removeDatabase, which expects the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "odd");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, txt TEXT, num INTEGER, price MONEY, "
                           "born DATE, flag BOOLEAN, pic BLOB, ratio REAL)"));
        // Row 1: the usual forms. Row 2: every column holding another storage class.
        ASSERT_TRUE(q.exec("INSERT INTO t VALUES (1, 'text', 5, '1.25', '2020-01-02', 1, x'0102', 0.5)"));
        // Every column gets another storage class here: an integer in TEXT, a word in INTEGER, a
        // five-decimal real in MONEY, a Julian day number in DATE, 7 in BOOLEAN, text in BLOB and
        // text in REAL.
        ASSERT_TRUE(q.exec("INSERT INTO t VALUES (2, 123, 'seven', 1.23456, 2458850.5, 7, 'abc', '2.5')"));
        ASSERT_TRUE(q.exec("INSERT INTO t VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    }
    QSqlDatabase::removeDatabase("odd");

    TSQLConnection connection;
    connection.SetParams({"Database=" + path, "DriverID=SQLite"});
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName("t");
    // Only reading is tested, so no update table name is set.
    table.Open();
    ASSERT_EQ(table.GetRecordCount(), 3);
    const auto value = [&](const char* field) { return table.FieldByName(field)->GetValue(); };

    table.SetRecNo(1);
    EXPECT_EQ(value("txt").ToString(), "text");
    EXPECT_EQ(value("num").ToInt64(), 5);
    // The stored '1.25' reads as currency scaled 12500.
    EXPECT_EQ(value("price").ToCurrency().Scaled, 12500);
    EXPECT_DOUBLE_EQ(value("born").ToDateTime(), When(2020, 1, 2));
    EXPECT_TRUE(value("flag").ToBoolean());
    EXPECT_EQ(value("pic").ToBytes(), QByteArray("\x01\x02", 2));
    EXPECT_DOUBLE_EQ(value("ratio").ToDouble(), 0.5);

    table.SetRecNo(2);
    EXPECT_EQ(value("txt").ToString(), "123");
    // 'seven' cannot become an integer, so the cell reads as the stored text.
    EXPECT_TRUE(value("num") == Variant("seven")) << "a text an integer column cannot hold reads as stored";
    // Five decimals do not fit currency's four, so the cell stays a double rather than being
    // rounded to 1.2346.
    EXPECT_EQ(value("price").VarType(), TVarType::varDouble)
        << "money with more than 4 decimals is not rounded";
    EXPECT_DOUBLE_EQ(value("price").ToDouble(), 1.23456);
    // The real 2458850.5 is read as a Julian day number and lands on the same date as row 1.
    EXPECT_DOUBLE_EQ(value("born").ToDateTime(), When(2020, 1, 2)) << "SQLite's Julian day number";
    // 7 in a BOOLEAN column reads as true.
    EXPECT_TRUE(value("flag").ToBoolean());
    EXPECT_EQ(value("pic").ToBytes(), QByteArray("abc"));
    EXPECT_DOUBLE_EQ(value("ratio").ToDouble(), 2.5);

    table.SetRecNo(3);
    // NULL reads as a clear value in every column type.
    for (const char* field : {"txt", "num", "price", "born", "flag", "pic", "ratio"})
        EXPECT_TRUE(value(field).IsClear()) << field;
}

} // namespace
