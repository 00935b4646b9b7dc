/*
 * Builds the demo tables with the same content on every run. CreateDemoDatabase fills a temporary
 * SQLite file through a private connection and renames it onto the target only after the fill
 * succeeds. FillDemoTables writes into any open connection inside one transaction. Within that
 * transaction the schema is dropped and recreated in the connection's dialect, the city rows are
 * inserted with fixed ids, and BindRow fills each data row from one seeded generator. All
 * randomness comes from one engine drawn in a fixed order, so a given row count yields the same
 * rows on SQLite and on PostgreSQL.
 */
#include "DemoDatabase.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace Quor::Demo {

namespace {

// Fixed seed: the same rows on every machine. Only the engine's raw output is used, never a standard
// distribution, whose results differ between standard libraries.
constexpr std::uint32_t Seed = 20240611;
// Side in pixels of each generated square picture.
constexpr int PictureSize = 16;
// Number of distinct pictures. MakePicture spreads their hues evenly round the colour wheel, and
// BindRow picks among them by index.
constexpr int PictureCount = 8;

// Every call consumes engine output, so adding, removing or reordering any draw in BindRow changes
// every later row.
class TRandom {
public:
    // 0 .. bound - 1
    int Below(int bound) { return int(FEngine() % std::uint32_t(bound)); }
    // Succeeds for percent of the 100 values 0..99; for example, Chance(15) is true when
    // Below(100) returns 0..14.
    bool Chance(int percent) { return Below(100) < percent; }
    // N is the array's compile-time size, so the drawn index is always in bounds.
    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items) {
        return items[std::size_t(Below(int(N)))];
    }

private:
    // Each TRandom starts from the same seed, so every FillData run replays the same sequence.
    std::mt19937 FEngine{Seed};
};

constexpr std::array<const char*, 24> FirstNames{"Anna",  "Boris", "Clara", "David",  "Elena", "Felix",
                                                 "Greta", "Hugo",  "Irene", "Jonas",  "Karla", "Lukas",
                                                 "Maria", "Niko",  "Olga",  "Paul",   "Rosa",  "Simon",
                                                 "Tanja", "Ugo",   "Vera",  "Walter", "Xenia", "Yuri"};
constexpr std::array<const char*, 20> LastNames{
    "Adler",  "Berger", "Costa",  "Dietz", "Engel", "Fischer", "Gruber", "Hansen", "Ivanov", "Jensen",
    "Keller", "Lang",   "Moreau", "Novak", "Olsen", "Petrov",  "Rossi",  "Schulz", "Torres", "Vogel"};
constexpr std::array<const char*, 12> Cities{"Amsterdam", "Barcelona", "Copenhagen", "Dublin",
                                             "Edinburgh", "Florence",  "Geneva",     "Hamburg",
                                             "Krakow",    "Lisbon",    "Munich",     "Vienna"};
// Entry i is the country of Cities[i], and FillCities reads both at the same index, so the two
// arrays must keep one length and one order.
constexpr std::array<const char*, 12> Countries{"Netherlands",    "Spain",    "Denmark",     "Ireland",
                                                "United Kingdom", "Italy",    "Switzerland", "Germany",
                                                "Poland",         "Portugal", "Germany",     "Austria"};
constexpr std::array<const char*, 10> Products{"Desk lamp", "Office chair", "Notebook", "Monitor arm",
                                               "Keyboard",  "Headset",      "Webcam",   "Standing desk",
                                               "Cable set", "Printer paper"};
// One remark holds a line break and double quotes, so the notes column contains multi-line text
// with quote characters.
constexpr std::array<const char*, 8> Remarks{"Delivered on time.",
                                             "Customer asked for a call before delivery.",
                                             "Gift wrapping requested.\nCard text: \"Happy birthday!\"",
                                             "Second order this month; offer the loyalty discount.",
                                             "Invoice to the company address, not the delivery address.",
                                             "Damaged box reported, replacement sent.",
                                             "Leave at the reception desk.",
                                             "Paid in advance."};

// A disc of one hue on a transparent square: small, clearly a picture, different per row group.
QByteArray MakePicture(int index) {
    QImage image(PictureSize, PictureSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Hues step by 360 / 8 = 45 degrees: picture 0 has hue 0, picture 3 hue 135 and picture 7 hue
    // 315.
    const QColor colour = QColor::fromHsv(index * 360 / PictureCount, 200, 220);
    // For 16 pixels the centre is 7.5, between the two middle pixels, and a radius of 7 keeps the
    // disc one pixel clear of each edge.
    const double centre = (PictureSize - 1) / 2.0;
    const double radius = PictureSize / 2.0 - 1;
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x)
            if (std::hypot(x - centre, y - centre) <= radius)
                image.setPixel(x, y, colour.rgba());
    // The PNG is encoded into memory so its bytes can be bound directly as a blob value.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Closes and forgets the connection on every exit path.
class TConnection {
public:
    // The name holds this object's address in hex, so two live TConnection objects never share a
    // name in Qt's global connection list. A failed open is not reported here; Fill checks isOpen.
    explicit TConnection(const QString& path)
        : FName(QStringLiteral("quor-demo-%1").arg(quintptr(this), 0, 16)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(path);
        db.open();
    }
    // The QSqlDatabase copy is closed in its own scope so no handle is alive when removeDatabase
    // runs; otherwise Qt reports the connection as still in use.
    ~TConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    // Looked up without opening (false), so a failed open stays visible through isOpen and
    // lastError.
    QSqlDatabase Database() const { return QSqlDatabase::database(FName, false); }

private:
    QString FName;
};

// Runs statements on one connection and keeps the text of the latest failure, which FillDemoTables
// returns once the chain of steps stops.
class TWriter {
public:
    explicit TWriter(QSqlDatabase db)
        : FDb(std::move(db)) {}

    // Runs a one-off statement through a fresh query on the writer's connection.
    bool Exec(const QString& sql) {
        QSqlQuery query(FDb);
        if (query.exec(sql))
            return true;
        FError = query.lastError().text();
        return false;
    }
    // Runs a query the caller has already prepared and bound. FillCities and FillData bind every
    // placeholder again before each call.
    bool Run(QSqlQuery& query) {
        if (query.exec())
            return true;
        FError = query.lastError().text();
        return false;
    }
    const QString& Error() const { return FError; }

private:
    QSqlDatabase FDb;
    QString FError;
};

// The dialect is chosen by Qt driver name; any driver other than QPSQL gets the SQLite statements.
bool IsPostgres(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QPSQL");
}

// The same columns in each dialect: SQLite's declared types are those the table data set maps to its field
// types; the server's types map to the same field types.
bool CreateSchema(const QSqlDatabase& db, TWriter& writer) {
    // "data" is dropped before "city" because data.city_id references city.
    if (!writer.Exec(QStringLiteral("DROP TABLE IF EXISTS data")) ||
        !writer.Exec(QStringLiteral("DROP TABLE IF EXISTS city")) ||
        !writer.Exec(QStringLiteral("CREATE TABLE city (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, "
                                    "country VARCHAR(40))")))
        return false;
    // Both serial and AUTOINCREMENT let the database assign id, which is why the INSERT in
    // FillData leaves the id column out.
    if (IsPostgres(db))
        return writer.Exec(QStringLiteral(
            "CREATE TABLE data (id serial PRIMARY KEY, customer varchar(40) NOT NULL, product varchar(40), "
            "notes text, quantity integer, weight double precision, price money, order_date date, "
            "delivery_time time, modified timestamp, paid boolean, picture bytea, "
            "city_id integer REFERENCES city(id))"));
    return writer.Exec(QStringLiteral(
        "CREATE TABLE data (id INTEGER PRIMARY KEY AUTOINCREMENT, customer VARCHAR(40) NOT NULL, "
        "product VARCHAR(40), notes TEXT, quantity INTEGER, weight REAL, price MONEY, "
        "order_date DATE, delivery_time TIME, modified DATETIME, paid BOOLEAN, picture IMAGE, "
        "city_id INTEGER REFERENCES city(id))"));
}

// Ids are given explicitly as 1..12, so every city_id that BindRow draws (1 up to Cities.size())
// names an existing city.
bool FillCities(QSqlDatabase db, TWriter& writer) {
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO city (id, name, country) VALUES (?, ?, ?)"));
    for (std::size_t i = 0; i < Cities.size(); ++i) {
        insert.addBindValue(int(i) + 1);
        insert.addBindValue(QString::fromLatin1(Cities[i]));
        insert.addBindValue(QString::fromLatin1(Countries[i]));
        if (!writer.Run(insert))
            return false;
    }
    return true;
}

// Values in the forms the table data set writes: ISO dates and times, money as exact decimal text.
// Booleans go to SQLite as 0 and 1, to the server as booleans (it casts no integer to one).
void BindRow(QSqlQuery& insert, TRandom& random, const std::vector<QByteArray>& pictures, bool server) {
    // Order dates run over 3 × 365 days from this day, because Below(1095) returns 0..1094.
    const QDate firstDay(2021, 1, 4);
    const QString customer =
        QString::fromLatin1(random.Pick(FirstNames)) + u' ' + QString::fromLatin1(random.Pick(LastNames));
    const int quantity = 1 + random.Below(40);
    // Price in cents, 199..49998, which is 1.99 to 499.98. The formatting below turns 1205 into
    // "12.05" and 1005 into "10.05"; the zero padding keeps the cents at two digits.
    const int cents = 199 + random.Below(49800);
    const QDate orderDate = firstDay.addDays(random.Below(3 * 365));
    // Delivery times run from 08:00 (480 minutes) to 17:59 (480 + 599 minutes).
    const int minutes = 8 * 60 + random.Below(10 * 60);
    const int modifiedSeconds = random.Below(24 * 3600);
    // The modified stamp lies 0..4 days after the order date, at a random second of that day.
    const QDateTime modified(orderDate.addDays(random.Below(5)), QTime(0, 0).addSecs(modifiedSeconds));

    // Values are bound by position, so this order must match the column list of the INSERT
    // prepared in FillData.
    insert.addBindValue(customer);
    insert.addBindValue(QString::fromLatin1(random.Pick(Products)));
    // About 15 % of notes are NULL, bound as a null QVariant of type QString. Pick is drawn only
    // for a non-null note, so the number of draws per row varies but stays the same from run to
    // run.
    insert.addBindValue(random.Chance(15) ? QVariant(QMetaType::fromType<QString>())
                                          : QVariant(QString::fromLatin1(random.Pick(Remarks))));
    insert.addBindValue(quantity);
    // The weight is 0.20 + k/100 for k in 0..1999, so it runs from 0.20 to 20.19. Rounding to
    // hundredths removes floating-point residue such as 1.2300000000000002.
    insert.addBindValue(std::round((0.2 + random.Below(2000) / 100.0) * 100.0) / 100.0);
    insert.addBindValue(QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')));
    insert.addBindValue(orderDate.toString(Qt::ISODate));
    insert.addBindValue(QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm:ss")));
    insert.addBindValue(modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const bool paid = random.Chance(70);
    insert.addBindValue(server ? QVariant(paid) : QVariant(paid ? 1 : 0));
    // About 10 % of rows have no picture; the others take one of the eight prepared PNGs.
    insert.addBindValue(random.Chance(10) ? QVariant(QMetaType::fromType<QByteArray>())
                                          : QVariant(pictures[std::size_t(random.Below(PictureCount))]));
    // About 5 % of rows have a NULL city_id, so the lookup column also shows empty values.
    insert.addBindValue(random.Chance(5) ? QVariant(QMetaType::fromType<int>())
                                         : QVariant(1 + random.Below(int(Cities.size()))));
}

bool FillData(QSqlDatabase db, TWriter& writer, int rowCount) {
    // The pictures are encoded once and shared by all rows.
    std::vector<QByteArray> pictures;
    for (int i = 0; i < PictureCount; ++i)
        pictures.push_back(MakePicture(i));
    TRandom random;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO data (customer, product, notes, quantity, weight, price, order_date, delivery_time, "
        "modified, paid, picture, city_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The loop stops at the first failed row; the error stays in the writer for FillDemoTables to
    // report after its rollback.
    for (int row = 0; row < rowCount; ++row) {
        BindRow(insert, random, pictures, IsPostgres(db));
        if (!writer.Run(insert))
            return false;
    }
    return true;
}

// The TConnection lives until this function returns, so the SQLite file is closed before
// CreateDemoDatabase renames it.
TDemoDatabaseResult Fill(const QString& path, int rowCount) {
    TConnection connection(path);
    QSqlDatabase db = connection.Database();
    // If the open fails, the driver's error text is returned and no table is touched.
    if (!db.isOpen())
        return {false, db.lastError().text()};
    return FillDemoTables(db, rowCount);
}

} // namespace

TDemoDatabaseResult CreateDemoDatabase(const QString& path, int rowCount) {
    // The new database is built beside the target with a .part suffix, for example
    // "db.sqlite.part".
    const QString temporary = path + QStringLiteral(".part");
    // A temporary file left by an earlier failed run is deleted, so the build starts from an empty
    // file.
    QFile::remove(temporary);
    // A missing target folder fails with a message before any file is created.
    if (!QFileInfo(path).absoluteDir().exists())
        return {false, QStringLiteral("Folder of '%1' does not exist").arg(path)};
    TDemoDatabaseResult result = Fill(temporary, rowCount);
    if (result.Ok) {
        // QFile::rename does not overwrite an existing file, so the old database is removed first.
        QFile::remove(path);
        if (!QFile::rename(temporary, path))
            result = {false, QStringLiteral("Cannot move the new database to '%1'").arg(path)};
    }
    // After any failure, including a failed rename, the temporary file is deleted.
    if (!result.Ok)
        QFile::remove(temporary);
    return result;
}

TDemoDatabaseResult FillDemoTables(QSqlDatabase db, int rowCount) {
    // A closed connection is refused before any statement runs.
    if (!db.isOpen())
        return {false, QStringLiteral("The database is not open")};
    TWriter writer(db);
    // The && chain short-circuits: the first false skips every later step, COMMIT included, so a
    // partial schema or row set is never committed.
    const bool ok = writer.Exec(QStringLiteral("BEGIN")) && CreateSchema(db, writer) &&
                    FillCities(db, writer) && FillData(db, writer, rowCount) &&
                    writer.Exec(QStringLiteral("COMMIT"));
    if (!ok) {
        // The message is copied before ROLLBACK, because a failing ROLLBACK would overwrite the
        // writer's stored error.
        const QString error = writer.Error();
        writer.Exec(QStringLiteral("ROLLBACK"));
        return {false, error};
    }
    // Success carries an empty error string.
    return {true, QString()};
}

} // namespace Quor::Demo
