// Opening a 1M-row x 8-column SQLite table: the table data set against QSqlTableModel fully fetched, on the
// same file in the same run. Each benchmark reports, besides its time, the peak growth of the process's
// resident memory while the table was opened and held (PeakMB) -- measured in-process: freed heap is
// returned and the kernel's peak counter restarted before each iteration.
// The _PG pair does the same on a 1M-row table of the same columns on a PostgreSQL server. The program
// starts its own throwaway server (scripts/pg-server.sh) unless QUOR_PG_* already name one, and fills the
// table there, outside any timing, on first use. Each of the pair opens the table once untimed before it is
// measured: the first open in the process pays alone for the allocator's first growth to a hundred megabytes
// and more (a third of the time and more here), which would otherwise fall on whichever of the pair runs
// first.

#include "BenchTable.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Quor;

namespace {

constexpr double MiB = 1024.0 * 1024.0;

class TPeakMemory {
public:
    void Start(benchmark::State& state) {
        state.PauseTiming();
        Bench::ResetPeakMemory();
        FBaseline = Bench::ResidentBytes();
        state.ResumeTiming();
    }
    void Stop(benchmark::State& state) {
        state.PauseTiming();
        FPeak = std::max(FPeak, Bench::PeakResidentBytes() - FBaseline);
        state.ResumeTiming();
    }
    void Report(benchmark::State& state) const { state.counters["PeakMB"] = double(FPeak) / MiB; }

private:
    long long FBaseline = 0;
    long long FPeak = 0;
};

// Opens the bench table through the table data set; the number of rows it holds.
int OpenQuorTable(const QStringList& params) {
    TSQLConnection connection;
    connection.SetParams(params);
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName("data");
    table.Open();
    return table.GetRecordCount();
}

// Opens the bench table through the table data set in every iteration, with its peak memory and data size.
void OpenTableTimed(benchmark::State& state, const QStringList& params) {
    TPeakMemory memory;
    double dataBytes = 0;
    for (auto _ : state) {
        memory.Start(state);
        TSQLConnection connection;
        connection.SetParams(params);
        TSQLTable table;
        table.SetConnection(&connection);
        table.SetTableName("data");
        table.Open();
        if (table.GetRecordCount() != Bench::BenchRowCount)
            state.SkipWithError("wrong row count");
        memory.Stop(state);
        dataBytes = double(table.MemoryBytes());
    }
    memory.Report(state);
    state.counters["DataMB"] = dataBytes / MiB;
}

void BM_OpenTable_Quor(benchmark::State& state) {
    OpenTableTimed(state,
                   {"Database=" + Bench::BenchDatabasePath(), "DriverID=SQLite", "LockingMode=Normal"});
}
BENCHMARK(BM_OpenTable_Quor)->Unit(benchmark::kMillisecond);

void BM_OpenTable_QSqlTableModel(benchmark::State& state) {
    const QString path = Bench::BenchDatabasePath();
    TPeakMemory memory;
    const QString name = QStringLiteral("bench-peer");
    for (auto _ : state) {
        memory.Start(state);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            auto model = std::make_unique<QSqlTableModel>(nullptr, db);
            model->setTable(QStringLiteral("data"));
            model->select();
            while (model->canFetchMore())
                model->fetchMore();
            if (model->rowCount() != Bench::BenchRowCount)
                state.SkipWithError("wrong row count");
            memory.Stop(state);
            model.reset();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    memory.Report(state);
}
BENCHMARK(BM_OpenTable_QSqlTableModel)->Unit(benchmark::kMillisecond);

// --- PostgreSQL --------------------------------------------------------------------------------------------

QString Env(const char* name) {
    return qEnvironmentVariable(name);
}

QStringList PostgresParams() {
    return {"DriverID=PG",
            "Server=" + Env("QUOR_PG_HOST"),
            "Port=" + Env("QUOR_PG_PORT"),
            "Database=" + Env("QUOR_PG_DATABASE"),
            "User_Name=" + Env("QUOR_PG_USER"),
            "Password=" + Env("QUOR_PG_PASSWORD")};
}

QSqlDatabase OpenPeer(const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(Env("QUOR_PG_HOST"));
    db.setPort(Env("QUOR_PG_PORT").toInt());
    db.setDatabaseName(Env("QUOR_PG_DATABASE"));
    db.setUserName(Env("QUOR_PG_USER"));
    db.setPassword(Env("QUOR_PG_PASSWORD"));
    if (!db.open()) {
        std::fprintf(stderr, "bench: cannot reach the server: %s\n", qPrintable(db.lastError().text()));
        std::exit(1);
    }
    return db;
}

// The table on the server, made once: the columns of the SQLite table, values spread by fixed formulas.
bool EnsurePostgresTable() {
    static const bool made = [] {
        const QString name = QStringLiteral("bench-pg-fill");
        bool ok = true;
        {
            QSqlDatabase db = OpenPeer(name);
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT count(*) FROM data"));
            if (!query.next() || query.value(0).toInt() != Bench::BenchRowCount) {
                std::fprintf(stderr, "bench: filling the PostgreSQL table (first run only)\n");
                const char* const steps[] = {
                    "DROP TABLE IF EXISTS data",
                    "CREATE TABLE data (id serial PRIMARY KEY, name varchar(40), category varchar(20), "
                    "quantity integer, price double precision, amount numeric(12,2), born date, active "
                    "boolean)",
                    "INSERT INTO data (name, category, quantity, price, amount, born, active) "
                    "SELECT 'Name ' || (100000 + g * 7919 % 900000) || ' ' || g % 97, "
                    "'Category ' || lpad((g * 31 % 1000)::text, 4, '0'), (g * 13 % 10000)::int, "
                    "(g * 104729 % 1000000) / 100.0, (g * 7561 % 10000000) / 100.0, "
                    "DATE '1950-01-01' + (g * 17 % 20000)::int, g % 2 = 0 FROM generate_series(1::bigint, "
                    "1000000) g",
                    "VACUUM ANALYZE data"};
                for (const char* step : steps) {
                    if (!query.exec(QString::fromLatin1(step))) {
                        std::fprintf(stderr, "bench: %s\n", qPrintable(query.lastError().text()));
                        ok = false;
                        break;
                    }
                }
                // The server writes the new table out now rather than in the background of the first
                // measurement (only a superuser may ask; otherwise the warm-ups absorb most of it).
                query.exec(QStringLiteral("CHECKPOINT"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }();
    return made;
}

void BM_OpenTable_Quor_PG(benchmark::State& state) {
    if (!EnsurePostgresTable()) {
        state.SkipWithError("no table on the server");
        return;
    }
    OpenQuorTable(PostgresParams()); // warm-up, untimed
    OpenTableTimed(state, PostgresParams());
}
BENCHMARK(BM_OpenTable_Quor_PG)->Unit(benchmark::kMillisecond);

// The peer's whole table: QSqlTableModel fetches in steps, so it is asked for more until it has every row.
int OpenPeerModel(const QString& name, TPeakMemory* memory, benchmark::State* state) {
    int rows = 0;
    {
        QSqlDatabase db = OpenPeer(name);
        auto model = std::make_unique<QSqlTableModel>(nullptr, db);
        model->setTable(QStringLiteral("data"));
        model->select();
        while (model->canFetchMore())
            model->fetchMore();
        rows = model->rowCount();
        if (memory)
            memory->Stop(*state);
        model.reset();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

void BM_OpenTable_QSqlTableModel_PG(benchmark::State& state) {
    if (!EnsurePostgresTable()) {
        state.SkipWithError("no table on the server");
        return;
    }
    const QString name = QStringLiteral("bench-pg-peer");
    OpenPeerModel(name, nullptr, nullptr); // warm-up, untimed
    TPeakMemory memory;
    for (auto _ : state) {
        memory.Start(state);
        if (OpenPeerModel(name, &memory, &state) != Bench::BenchRowCount)
            state.SkipWithError("wrong row count");
    }
    memory.Report(state);
}
BENCHMARK(BM_OpenTable_QSqlTableModel_PG)->Unit(benchmark::kMillisecond);

// Without a server named in the environment, runs this program again beside a throwaway one.
void RunBesideAServer(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QUOR_PG_PORT"))
        return;
    std::vector<char*> args;
    std::string script = QUOR_PG_SERVER_SCRIPT;
    std::string run = "run";
    std::string separator = "--";
    args.push_back(script.data());
    args.push_back(run.data());
    args.push_back(separator.data());
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(script.c_str(), args.data());
    std::perror("bench: cannot start the PostgreSQL server script");
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    RunBesideAServer(argc, argv);
    return Quor::Bench::RunBenchmarks(argc, argv);
}
