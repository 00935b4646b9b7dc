#pragma once
// The benchmarks' shared table: 1,000,000 rows x 8 columns in an SQLite file in the build folder, made on
// the first run and kept. Columns: id INTEGER PRIMARY KEY, name (nearly unique text), category (1,000
// values), quantity INTEGER, price REAL, amount MONEY, born DATE, active BOOLEAN.

#include <QString>

namespace Quor::Bench {

constexpr int BenchRowCount = 1'000'000;
constexpr int BenchCategoryCount = 1'000;

// Path of the table's file; creates it when missing. Aborts the program when it cannot.
QString BenchDatabasePath();
QString CategoryText(int category);

// The main of a benchmark program on the table: makes the table outside any timing, then runs the
// benchmarks the command line selects.
int RunBenchmarks(int argc, char** argv);

// Resident memory of this process in bytes, and its peak since the last ResetPeakMemory.
long long ResidentBytes();
long long PeakResidentBytes();
// Returns freed heap to the system and restarts the peak at the current resident size.
void ResetPeakMemory();

} // namespace Quor::Bench
