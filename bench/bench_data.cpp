// Opening a 1M-row x 8-column SQLite table: the table data set against QSqlTableModel fully fetched, on the
// same file in the same run. Each benchmark reports, besides its time, the peak growth of the process's
// resident memory while the table was opened and held (PeakMB) -- measured in-process: freed heap is
// returned and the kernel's peak counter restarted before each iteration.

#include "BenchTable.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlTableModel>

#include <algorithm>
#include <memory>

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

void BM_OpenTable_Quor(benchmark::State& state) {
    const QString path = Bench::BenchDatabasePath();
    TPeakMemory memory;
    double dataBytes = 0;
    for (auto _ : state) {
        memory.Start(state);
        TSQLConnection connection;
        connection.SetParams({"Database=" + path, "DriverID=SQLite", "LockingMode=Normal"});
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

} // namespace

int main(int argc, char** argv) {
    return Quor::Bench::RunBenchmarks(argc, argv);
}
