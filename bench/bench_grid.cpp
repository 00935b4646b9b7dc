// The grid's logic layer on the 1M-row table, through the data-source model, against Qt's proxy model over a
// fully fetched QSqlTableModel on the same file in the same run. The table is opened once per program run;
// each benchmark times only the operation named.

#include "BenchTable.h"
#include "DataGrid/Model/QuorDataGridModelController.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlTableModel>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

using namespace Quor;

namespace {

// Columns of the bench table.
constexpr int NameColumn = 1;
constexpr int CategoryColumn = 2;
constexpr int QuantityColumn = 3;
constexpr int PriceColumn = 4;
constexpr int AmountColumn = 5;
constexpr int ColumnCount = 8;

class TBenchView : public TQuorGridViewInterface {
public:
    void ControllerChanged(TQuorGridChangeFlags) override {}
    void QueryRelation(TQuorGridRelationEventArgs&) override {}
    void GroupExpanding(TQuorGridModelGroup*, bool&) override {}
    void GroupExpanded(TQuorGridModelGroup*) override {}
    void GroupCollapsing(TQuorGridModelGroup*, bool&) override {}
    void GroupCollapsed(TQuorGridModelGroup*) override {}
    void FilterActivated() override {}
    void FilterDeactivated() override {}
    void SelectionChanged(TQuorGridSelection*, TQuorGridSelection*) override {}
    TQuorGridModelDataBinding* DataBindingByColumnIndex(int index) override {
        return index >= 0 && index < int(Bindings.size()) ? Bindings[std::size_t(index)] : nullptr;
    }
    int GetFirstColumnIndex() override { return 0; }
    void ModelAboutToBeUpdated(bool) override {}
    void ModelUpdated() override {}
    void ColumnInserted(int) override {}
    void ColumnRemoved(TQuorGridModelDataBinding*) override {}
    int KeepGroupLevelExpanded() override { return -1; }
    bool IsDestroying() override { return false; }

    std::vector<TQuorGridModelDataBinding*> Bindings;
};

// The default value of the editor repository a table view gives a column of this field type.
std::optional<Variant> EditorDefaultValue(TFieldType type) {
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo:
        return Variant(QString());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLongWord:
    case TFieldType::ftByte:
        return Variant(0);
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return Variant(0.0); // repositories with decimals
    case TFieldType::ftBoolean:
        return Variant(false);
    case TFieldType::ftBytes:
    case TFieldType::ftBlob:
        return Variant(QByteArray());
    default: // dates and date-times keep no default; the table has no time column
        return std::nullopt;
    }
}

// The table data set, its data-source model and a controller with one binding per column (view column i
// shows model column i). Opened once, on first use.
class TQuorGrid {
public:
    static TQuorGrid& Get() {
        static TQuorGrid grid;
        return grid;
    }
    TQuorGridModelController& Controller() { return *FController; }
    TQuorGridModelDataBinding* Binding(int column) { return FBindings[std::size_t(column)].get(); }
    TQuorGridDataSourceModel& Model() { return FModel; }
    // The display and edit default values a table view puts in the controller for each column, as the
    // editor repository chosen by the column's field type sets them: empty texts, integer 0, 0.0 where the
    // repository shows decimals, False. Columns without such a repository (64-bit integers, dates) get none.
    void SetEditorDefaultValues() {
        for (int column = 0; column < ColumnCount; ++column)
            if (const std::optional<Variant> value =
                    EditorDefaultValue(TFieldType(Binding(column)->GetValueType())))
                for (TModelItemDataRole role :
                     {TModelItemDataRole::DisplayRole, TModelItemDataRole::EditRole})
                    FController->SetDefaultValue(column, *value, role);
    }
    void RemoveDefaultValues() {
        for (int column = 0; column < ColumnCount; ++column)
            FController->RemoveDefaultValues(column);
    }
    // No rules, filters, summaries, default values or selection; records in model order.
    void Reset() {
        RemoveDefaultValues();
        FController->BeginUpdate();
        FController->ClearSorting();
        FController->ClearGrouping();
        FController->GetFilter().SetActive(false);
        FController->GetFilter().Clear();
        FController->GetSummary().ClearSettings();
        FController->ClearSelect();
        FController->Refresh();
        FController->EndUpdate();
    }

private:
    TQuorGrid() {
        FConnection.SetParams({"Database=" + Bench::BenchDatabasePath(), "DriverID=SQLite"});
        FTable.SetConnection(&FConnection);
        FTable.SetTableName("data");
        FTable.Open();
        FSource.SetDataSet(&FTable);
        auto view = std::make_unique<TBenchView>();
        TBenchView* viewPtr = view.get();
        FController = std::make_unique<TQuorGridModelController>(std::move(view));
        FController->SetShowWaitCursor(false);
        for (int column = 0; column < ColumnCount; ++column) {
            FBindings.push_back(std::make_unique<TQuorGridModelDataBinding>(FController.get(), column));
            viewPtr->Bindings.push_back(FBindings.back().get());
        }
        FModel.SetDataSource(&FSource);
        FController->SetModel(&FModel);
        if (FController->GetRecordCount() != Bench::BenchRowCount) {
            std::fprintf(stderr, "bench grid: the table has %d rows\n", FController->GetRecordCount());
            std::exit(1);
        }
    }

    TSQLConnection FConnection;
    TSQLTable FTable;
    TDataSource FSource;
    TQuorGridDataSourceModel FModel;
    std::unique_ptr<TQuorGridModelController> FController;
    std::vector<std::unique_ptr<TQuorGridModelDataBinding>> FBindings;
};

// The peer: QSqlTableModel fully fetched, loaded once on first use; each benchmark works on a proxy of its
// own over it, so that no benchmark inherits the sort order or the filter another one left.
class TPeer {
public:
    static TPeer& Get() {
        static TPeer peer;
        return peer;
    }
    // A new proxy in source order without a filter, its rows mapped already.
    std::unique_ptr<QSortFilterProxyModel> NewProxy() {
        auto proxy = std::make_unique<QSortFilterProxyModel>();
        proxy->setSourceModel(FModel.get());
        // Our sort and filters ignore case; the peer does the same work.
        proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        proxy->setFilterCaseSensitivity(Qt::CaseSensitive); // as our equality and patterns
        benchmark::DoNotOptimize(proxy->rowCount());
        return proxy;
    }
    // No filter: every row shown again.
    static void ClearFilter(QSortFilterProxyModel& proxy) {
        proxy.setFilterRegularExpression(QRegularExpression());
        proxy.setFilterFixedString(QString());
    }

private:
    TPeer() {
        FDatabase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-grid-peer"));
        FDatabase.setDatabaseName(Bench::BenchDatabasePath());
        FDatabase.open();
        FModel = std::make_unique<QSqlTableModel>(nullptr, FDatabase);
        FModel->setTable(QStringLiteral("data"));
        FModel->select();
        while (FModel->canFetchMore())
            FModel->fetchMore();
    }

    QSqlDatabase FDatabase;
    std::unique_ptr<QSqlTableModel> FModel;
};

void SortArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgName("column")->Arg(NameColumn)->Arg(CategoryColumn)->Unit(benchmark::kMillisecond);
}

// --- Sorting and grouping ----------------------------------------------------------------------------------

void BM_Sort_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    grid.Reset();
    TQuorGridModelController& controller = grid.Controller();
    controller.SetSortOrder(grid.Binding(int(state.range(0))), -1, TQuorGridSortOrder::SortAscending);
    for (auto _ : state)
        controller.Refresh();
    state.counters["Records"] = controller.GetRecordCount();
}
BENCHMARK(BM_Sort_Quor)->Apply(SortArguments);

void BM_Sort_QSortFilterProxyModel(benchmark::State& state) {
    const std::unique_ptr<QSortFilterProxyModel> proxy = TPeer::Get().NewProxy();
    for (auto _ : state) {
        state.PauseTiming();
        proxy->sort(-1); // back to source order, or sorting the same column again would do nothing
        state.ResumeTiming();
        proxy->sort(int(state.range(0)), Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy->rowCount());
    }
    state.counters["Records"] = proxy->rowCount();
}
BENCHMARK(BM_Sort_QSortFilterProxyModel)->Apply(SortArguments);

void BM_SortTwoColumns_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    grid.Reset();
    TQuorGridModelController& controller = grid.Controller();
    controller.SetSortOrder(grid.Binding(CategoryColumn), -1, TQuorGridSortOrder::SortAscending);
    controller.SetSortOrder(grid.Binding(NameColumn), -1, TQuorGridSortOrder::SortDescending);
    for (auto _ : state)
        controller.Refresh();
}
BENCHMARK(BM_SortTwoColumns_Quor)->Unit(benchmark::kMillisecond);

void GroupByCategorySortByName(TQuorGrid& grid) {
    grid.Reset();
    grid.Controller().SetGroupOrder(grid.Binding(CategoryColumn), -1, TQuorGridSortOrder::SortAscending);
    grid.Controller().SetSortOrder(grid.Binding(NameColumn), -1, TQuorGridSortOrder::SortAscending);
}

void BM_GroupAndSort_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    GroupByCategorySortByName(grid);
    for (auto _ : state)
        grid.Controller().Refresh();
    state.counters["Groups"] = grid.Controller().ModelGroupCount();
}
BENCHMARK(BM_GroupAndSort_Quor)->Unit(benchmark::kMillisecond);

// One cell of the sorted column is edited through the model; the controller re-places its row.
void BM_EditSortedGroupedCell_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    GroupByCategorySortByName(grid);
    grid.Controller().Refresh();
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        const int row = int(random() % Bench::BenchRowCount);
        const Variant value(QStringLiteral("Name %1").arg(random() % 900000 + 100000));
        state.ResumeTiming();
        grid.Binding(NameColumn)->SetValue(row, TModelItemDataRole::EditRole, value);
    }
    grid.Model().Revert();
    grid.Reset();
}
BENCHMARK(BM_EditSortedGroupedCell_Quor)->Unit(benchmark::kMillisecond);

// Groups by the nearly unique name column (about a million groups), with a sum of the amount in every
// group: one rebuild with its summaries, and the memory it takes at its peak.
void GroupByNameWithSums(TQuorGrid& grid) {
    grid.Reset();
    grid.SetEditorDefaultValues();
    grid.Controller().SetGroupOrder(grid.Binding(NameColumn), -1, TQuorGridSortOrder::SortAscending);
    grid.Controller().GetSummary().SetDefaultGroupSetting(
        grid.Binding(AmountColumn), TModelItemDataRole::DisplayRole, TQuorGridSummaryType::SummarySum);
}

void BM_GroupSummaries_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    GroupByNameWithSums(grid);
    long long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::ResetPeakMemory();
        const long long before = Bench::ResidentBytes();
        state.ResumeTiming();
        grid.Controller().Refresh();
        state.PauseTiming();
        peak = std::max(peak, Bench::PeakResidentBytes() - before);
        state.ResumeTiming();
    }
    state.counters["Groups"] = grid.Controller().ModelGroupCount();
    state.counters["GroupResults"] = grid.Controller().GetSummary().GetGroupResultCount();
    state.counters["PeakMB"] = double(peak) / (1024.0 * 1024.0);
    grid.Reset();
}
BENCHMARK(BM_GroupSummaries_Quor)->Unit(benchmark::kMillisecond);

// Expanding and then collapsing one group of that grid: it changes which rows show, not the summaries.
void BM_ExpandCollapseGroup_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    GroupByNameWithSums(grid);
    TQuorGridModelController& controller = grid.Controller();
    controller.Refresh();
    const long long calculated = controller.GetSummary().GetGroupCalculationCount();
    for (auto _ : state) {
        controller.ExpandGroup(controller.ModelGroup(0));
        controller.CollapseGroup(controller.ModelGroup(0));
    }
    state.counters["GroupResultsComputed"] =
        double(controller.GetSummary().GetGroupCalculationCount() - calculated);
    grid.Reset();
}
BENCHMARK(BM_ExpandCollapseGroup_Quor)->Unit(benchmark::kMillisecond);

// --- Filtering ---------------------------------------------------------------------------------------------

constexpr int TickedCategories = 100;
// The pattern both sides filter the name column by.
const char* const NamePattern = "e 12.*7$";
// A pattern on the 1,000-value category column, whose literal part every row holds.
const char* const CategoryPattern = "y 0[1-3].7";

void SetUserFilter(TQuorGrid& grid, std::unique_ptr<TQuorGridFilterValueCondition> condition) {
    TQuorGridModelController& controller = grid.Controller();
    auto root = std::make_unique<TQuorGridFilterGroupCondition>(&controller.GetFilter());
    root->AddValue(std::move(condition), TQuorGridFilterGroupOperator::FilterAnd);
    controller.GetFilter().SetCondition(std::move(root));
    controller.GetFilter().SetActive(true);
}

// 100 ticked values of the 1,000-value column, as the filter pop-up builds them. The filters run with the
// columns' editor defaults, as under a table view.
void BM_FilterEqual_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    grid.Reset();
    grid.SetEditorDefaultValues();
    auto condition = std::make_unique<TQuorGridFilterValueCondition>(&grid.Controller().GetFilter());
    condition->SetDataBinding(grid.Binding(CategoryColumn));
    condition->SetValueOperator(TQuorGridFilterValueOperator::FilterEqual);
    for (int i = 0; i < TickedCategories; ++i)
        condition->AddValue(Variant(Bench::CategoryText(i * 7)));
    SetUserFilter(grid, std::move(condition));
    for (auto _ : state)
        grid.Controller().Refresh();
    state.counters["Records"] = grid.Controller().GetRecordCount();
    grid.Reset();
}
BENCHMARK(BM_FilterEqual_Quor)->Unit(benchmark::kMillisecond);

void FilterLike(benchmark::State& state, int column, const char* pattern) {
    TQuorGrid& grid = TQuorGrid::Get();
    grid.Reset();
    grid.SetEditorDefaultValues();
    auto condition = std::make_unique<TQuorGridFilterValueCondition>(&grid.Controller().GetFilter());
    condition->SetDataBinding(grid.Binding(column));
    condition->SetValueOperator(TQuorGridFilterValueOperator::FilterLike);
    condition->AddValue(Variant(QString::fromLatin1(pattern)));
    SetUserFilter(grid, std::move(condition));
    for (auto _ : state)
        grid.Controller().Refresh();
    state.counters["Records"] = grid.Controller().GetRecordCount();
    grid.Reset();
}

void BM_FilterLike_Quor(benchmark::State& state) {
    FilterLike(state, NameColumn, NamePattern);
}
BENCHMARK(BM_FilterLike_Quor)->Unit(benchmark::kMillisecond);

// The same over a column of few distinct texts.
void BM_FilterLikeCategory_Quor(benchmark::State& state) {
    FilterLike(state, CategoryColumn, CategoryPattern);
}
BENCHMARK(BM_FilterLikeCategory_Quor)->Unit(benchmark::kMillisecond);

// mode 0: a fixed string on the category column; mode 1: the 100 ticked categories as one anchored
// alternation (the same rows as BM_FilterEqual_Quor); mode 2: the name pattern of BM_FilterLike_Quor; mode 3:
// the category pattern of BM_FilterLikeCategory_Quor.
void BM_Filter_QSortFilterProxyModel(benchmark::State& state) {
    const std::unique_ptr<QSortFilterProxyModel> proxy = TPeer::Get().NewProxy();
    QStringList ticked;
    for (int i = 0; i < TickedCategories; ++i)
        ticked << QRegularExpression::escape(Bench::CategoryText(i * 7));
    const QRegularExpression categories(QStringLiteral("^(%1)$").arg(ticked.join(QLatin1Char('|'))));
    const QRegularExpression names(QString::fromLatin1(NamePattern));
    const QRegularExpression categoryPattern(QString::fromLatin1(CategoryPattern));
    const int mode = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TPeer::ClearFilter(*proxy);
        proxy->setFilterKeyColumn(mode == 2 ? NameColumn : CategoryColumn);
        state.ResumeTiming();
        if (mode == 0)
            proxy->setFilterFixedString(Bench::CategoryText(7));
        else
            proxy->setFilterRegularExpression(mode == 1 ? categories : mode == 2 ? names : categoryPattern);
        benchmark::DoNotOptimize(proxy->rowCount());
    }
    state.counters["Records"] = proxy->rowCount();
}
BENCHMARK(BM_Filter_QSortFilterProxyModel)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

// --- Summaries ---------------------------------------------------------------------------------------------

// One kind (the argument) on three numeric columns over every record, with the columns' editor defaults.
void BM_FooterSummaries_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    grid.Reset();
    grid.SetEditorDefaultValues();
    TQuorGridSummary& summary = grid.Controller().GetSummary();
    const auto kind = TQuorGridSummaryType(state.range(0));
    for (int column : {QuantityColumn, PriceColumn, AmountColumn})
        summary.SetFooterSetting(grid.Binding(column), TModelItemDataRole::DisplayRole, kind);
    for (auto _ : state) {
        summary.MarkChanged();
        summary.Calculate();
    }
    state.SetLabel(SummaryValueText(summary.GetFooterSummaryValue(grid.Binding(PriceColumn))).toStdString());
    grid.Reset();
}
BENCHMARK(BM_FooterSummaries_Quor)
    ->ArgName("kind")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);

// --- Selection ---------------------------------------------------------------------------------------------

// Ctrl-clicks on that many separate rows (every other row), each a selection operation of its own.
void BM_SelectRows_Quor(benchmark::State& state) {
    TQuorGrid& grid = TQuorGrid::Get();
    grid.Reset();
    TQuorGridModelController& controller = grid.Controller();
    const int rows = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) {
            TQuorGridSelectionRanges ranges;
            ranges.Add(
                std::make_unique<TQuorGridCellSelectionRange>(&controller, 2 * i, 0, 2 * i, ColumnCount - 1));
            controller.SelectRanges(ranges, sopSelect);
        }
        state.PauseTiming();
        if (controller.GetSelection()->GetCellCount() != rows * ColumnCount)
            state.SkipWithError("wrong selection");
        controller.ClearSelect();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectRows_Quor)->ArgName("rows")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return Quor::Bench::RunBenchmarks(argc, argv);
}
