/*
 * Builds the shared benchmark SQLite table once and measures process memory through Linux /proc
 * files. BenchDatabasePath fills a ".part" file through Fill and renames it into place only after
 * the fill commits, so a run that dies midway leaves no file that later runs would reuse.
 * ResidentBytes and PeakResidentBytes read kB values from /proc/self/status; ResetPeakMemory must
 * come first for the peak to cover only what follows it. RunBenchmarks makes the table before any
 * benchmark starts, keeping its creation out of every timing.
 */
#include "BenchTable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace Quor::Bench {

namespace {

// Any setup failure ends the process with status 1, since no benchmark can run on a partial table.
void Fail(const QString& what) {
    std::fprintf(stderr, "bench table: %s\n", qPrintable(what));
    std::exit(1);
}

// An empty sql runs the prepared statement with its bound values; otherwise the text is run
// directly.
void Exec(QSqlQuery& query, const QString& sql = QString()) {
    if (!(sql.isEmpty() ? query.exec() : query.exec(sql)))
        Fail(query.lastError().text());
}

void Fill(const QString& path) {
    const QString name = QStringLiteral("bench-fill");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            Fail(db.lastError().text());
        QSqlQuery query(db);
        // No journal and a single transaction keep the million inserts fast; a crash only spoils
        // the .part file.
        Exec(query, QStringLiteral("PRAGMA journal_mode = OFF"));
        Exec(query, QStringLiteral("BEGIN"));
        Exec(query, QStringLiteral("CREATE TABLE data (id INTEGER PRIMARY KEY, name VARCHAR(40), category "
                                   "VARCHAR(20), quantity INTEGER, price REAL, amount MONEY, born DATE, "
                                   "active BOOLEAN)"));
        query.prepare(QStringLiteral("INSERT INTO data VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        // The fixed seed and fixed order of draws give the same table on every run.
        std::mt19937 random(42);
        const QDate first(1950, 1, 1);
        for (int row = 1; row <= BenchRowCount; ++row) {
            const std::uint32_t r = random();
            query.addBindValue(row);
            // A six-digit number plus the row modulo 97 makes names nearly unique.
            query.addBindValue(QStringLiteral("Name %1 %2").arg(random() % 900000 + 100000).arg(row % 97));
            query.addBindValue(CategoryText(int(r % BenchCategoryCount)));
            query.addBindValue(int(random() % 10000));
            query.addBindValue(double(random() % 1000000) / 100.0);
            // Exact decimal text such as "12345.07": whole part below 100000, cents zero-padded to
            // two digits.
            query.addBindValue(
                QStringLiteral("%1.%2").arg(random() % 100000).arg(random() % 100, 2, 10, QLatin1Char('0')));
            // Up to 19999 days after 1950-01-01, written as ISO text.
            query.addBindValue(first.addDays(random() % 20000).toString(Qt::ISODate));
            query.addBindValue(int(random() % 2));
            Exec(query);
        }
        Exec(query, QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(name);
}

// Returns 0 when the key or the file is missing; stoll skips the spaces and stops before " kB".
long long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    // A starts-with test; the colon keeps a key from matching a longer one.
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    return 0;
}

} // namespace

QString CategoryText(int category) {
    // For example 42 gives "Category 0042".
    return QStringLiteral("Category %1").arg(category, 4, 10, QLatin1Char('0'));
}

QString BenchDatabasePath() {
    const QString path = QStringLiteral(QUOR_BENCH_DATA_DIR "/bench_table.sqlite");
    if (QFileInfo::exists(path))
        return path;
    std::fprintf(stderr, "bench table: making %s (first run only)\n", qPrintable(path));
    const QString part = path + QStringLiteral(".part");
    // Clears a leftover from an interrupted run so Fill starts on an empty file.
    QFile::remove(part);
    Fill(part);
    if (!QFile::rename(part, path))
        Fail(QStringLiteral("cannot move the table to ") + path);
    return path;
}

long long ResidentBytes() {
    // The kernel reports kB, so 2048 becomes 2097152 bytes.
    return StatusKiB("VmRSS") * 1024;
}

long long PeakResidentBytes() {
    return StatusKiB("VmHWM") * 1024;
}

void ResetPeakMemory() {
    // Hands freed heap pages back so the restarted peak starts from the lowest resident size.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current resident size
}

int RunBenchmarks(int argc, char** argv) {
    // Qt loads SQL drivers only once a QCoreApplication exists.
    QCoreApplication app(argc, argv);
    // Removes the benchmark library's flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    BenchDatabasePath();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Quor::Bench
