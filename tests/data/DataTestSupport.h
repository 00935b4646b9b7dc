#pragma once
// Helpers of the data tests: readable GoogleTest output for Qt strings, and a raw connection to an SQLite
// file.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace Quor::Test {

// A second, raw connection to the same file: sets up schemas and checks what really is on disk.
class TRawDatabase {
public:
    explicit TRawDatabase(const QString& path)
        : FName(QStringLiteral("raw-%1").arg(quintptr(this), 0, 16)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", FName);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~TRawDatabase() {
        QSqlDatabase::database(FName).close();
        QSqlDatabase::removeDatabase(FName);
    }
    void Exec(const QString& sql) const {
        QSqlQuery query(QSqlDatabase::database(FName));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }
    QVariant Value(const QString& sql) const {
        QSqlQuery query(QSqlDatabase::database(FName));
        if (!query.exec(sql) || !query.next())
            return QVariant();
        return query.value(0);
    }

private:
    QString FName;
};

} // namespace Quor::Test
