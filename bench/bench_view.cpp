// The table view on screen: painting a whole 1600 x 900 frame, scrolling a row, jumping to the end with pixel
// scrolling, and opening the 1M-row table to its first painted frame. The peer is a QTableView of the same
// size and columns over a QAbstractTableModel that serves the same values from memory. Everything runs
// offscreen at scale 1.

#include "BenchTable.h"
#include "DataGrid/BandedView/QuorGridBandedTableView.h"
#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Editors/QuorGridNumberBox.h"
#include "DataGrid/TableView/QuorGridFilterControls.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace Quor;

namespace {

constexpr int FrameWidth = 1600;
constexpr int FrameHeight = 900;
constexpr int CategoryColumn = 2;
constexpr int SmallRowCount = 1000;

// The bench table's first rows in a file of their own (made once, beside the big one).
QString SmallDatabasePath() {
    const QString path = Bench::BenchDatabasePath() + QStringLiteral(".1000.sqlite");
    if (QFile::exists(path))
        return path;
    const QString name = QStringLiteral("bench-small");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("ATTACH DATABASE '%1' AS big").arg(Bench::BenchDatabasePath()));
        query.exec(QStringLiteral("CREATE TABLE data AS SELECT * FROM big.data WHERE id <= %1").arg(SmallRowCount));
        query.exec(QStringLiteral("DETACH DATABASE big"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return path;
}

// A grid bound to an open table, laid out at the frame size.
class TGridOnTable {
public:
    using TViewType = TQuorCustomDataGrid::TQuorGridViewType;
    explicit TGridOnTable(const QString& path, TViewType viewType = TViewType::TableView) {
        Connection.SetParams({"Database=" + path, "DriverID=SQLite", "LockingMode=Normal"});
        Table.SetConnection(&Connection);
        Table.SetTableName("data");
        Table.Open();
        Source.SetDataSet(&Table);
        Grid = std::make_unique<TQuorDataGrid>();
        Grid->resize(FrameWidth, FrameHeight);
        Grid->SetViewType(viewType);
        View()->SetDataSource(&Source);
        Grid->show();
        QApplication::processEvents();
    }
    ~TGridOnTable() {
        View()->SetDataSource(nullptr);
        Grid.reset();
    }
    TQuorGridTableView* View() const { return static_cast<TQuorGridTableView*>(Grid->GetRootView()); }
    void Group(bool grouped) {
        TQuorGridTableColumn* category = View()->GetTableColumn(CategoryColumn);
        category->SetGroupIndex(grouped ? 0 : -1);
        if (grouped)
            View()->ExpandAll();
        QApplication::processEvents();
    }

    TSQLConnection Connection;
    TSQLTable Table;
    TDataSource Source;
    std::unique_ptr<TQuorDataGrid> Grid;
};

// One grid per table size for the whole run: the open is timed only by its own benchmarks. They are widgets,
// so main lets them go before the application object.
std::map<int, std::unique_ptr<TGridOnTable>>& SharedGrids() {
    static std::map<int, std::unique_ptr<TGridOnTable>> grids;
    return grids;
}

TGridOnTable& SharedGrid(int rows) {
    auto& grid = SharedGrids()[rows];
    if (!grid)
        grid = std::make_unique<TGridOnTable>(rows == SmallRowCount ? SmallDatabasePath()
                                                                    : Bench::BenchDatabasePath());
    return *grid;
}

void PaintFrame(QWidget& widget, QImage& image) {
    QPainter painter(&image);
    widget.render(&painter);
}

// --- Ours ----------------------------------------------------------------------------------------------------

// --- Export
// ----------------------------------------------------------------------------------------------------

// Resident and peak resident memory of the process in kB, from /proc (0 where it cannot be read).
long long ProcStatusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts a new peak of resident memory at the current size (Linux: "5" to clear_refs).
void ResetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The whole 1M table exported as the user sees it (all eight columns, no grouping), the progress dialog's
// checks included; the sqlite3 command line writing the same table as CSV is measured beside it.
void ExportBenchmark(benchmark::State& state, TQuorGridExportFormat format, const QString& name) {
    TGridOnTable& grid = SharedGrid(1000000);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    long long peakAboveKb = 0;
    for (auto _ : state) {
        const long long before = ProcStatusKb("VmRSS:");
        ResetPeakMemory();
        if (!grid.View()->ExportToFile(path, format)) {
            state.SkipWithError(grid.View()->GetExportError().toUtf8().constData());
            return;
        }
        peakAboveKb = std::max(peakAboveKb, ProcStatusKb("VmHWM:") - before);
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB_above_table"] = double(peakAboveKb) / 1024;
}

void BM_ExportCsv_Quor(benchmark::State& state) {
    ExportBenchmark(state, TQuorGridExportFormat::Csv, QStringLiteral("data.csv"));
}
BENCHMARK(BM_ExportCsv_Quor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportCsv_Sqlite3Cli(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.csv");
    for (auto _ : state) {
        QProcess sqlite;
        sqlite.setStandardOutputFile(path);
        sqlite.start(QStringLiteral("sqlite3"),
                     {QStringLiteral("-csv"), QStringLiteral("-header"), Bench::BenchDatabasePath(),
                      QStringLiteral("SELECT * FROM data")});
        if (!sqlite.waitForFinished(600000) || sqlite.exitCode() != 0) {
            state.SkipWithError("the sqlite3 command line failed (package sqlite3)");
            return;
        }
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_ExportCsv_Sqlite3Cli)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportXlsx_Quor(benchmark::State& state) {
    if (!CreateXlsxExportWriter(QStringLiteral("probe.xlsx"))) {
        state.SkipWithError("built without libxlsxwriter");
        return;
    }
    ExportBenchmark(state, TQuorGridExportFormat::Xlsx, QStringLiteral("data.xlsx"));
}
BENCHMARK(BM_ExportXlsx_Quor)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 1M table in the banded view: three bands of two column rows each (id name / category, quantity price /
// amount, born / active). Kept in the shared grids under the negated row count.
TGridOnTable& SharedBandedGrid(int rows) {
    auto& grid = SharedGrids()[-rows];
    if (grid)
        return *grid;
    grid = std::make_unique<TGridOnTable>(Bench::BenchDatabasePath(), TGridOnTable::TViewType::BandedTableView);
    auto* view = static_cast<TQuorGridBandedTableView*>(grid->View());
    {
        TQuorGridViewUpdate update(*view);
        const int bands[] = {0, 0, 0, 1, 1, 1, 2, 2};
        const int rowsOf[] = {0, 0, 1, 0, 0, 1, 0, 1};
        view->GetBand(0)->SetCaption(QStringLiteral("Who"));
        view->AddBand(QStringLiteral("Figures"));
        view->AddBand(QStringLiteral("Other"));
        for (int column = 0; column < view->GetColumnCount(); ++column) {
            TQuorGridBandedTableColumn* banded = view->GetBandedColumn(column);
            banded->SetBandIndex(bands[column]);
            banded->SetRowIndex(rowsOf[column]);
        }
    }
    QApplication::processEvents();
    return *grid;
}

void BM_PaintFrame_Banded_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedBandedGrid(int(state.range(0)));
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    PaintFrame(*grid.Grid, image);
    for (auto _ : state)
        PaintFrame(*grid.Grid, image);
}
BENCHMARK(BM_PaintFrame_Banded_Quor)->ArgNames({"rows"})->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PaintFrame_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(int(state.range(0)));
    grid.Group(state.range(1) != 0);
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    PaintFrame(*grid.Grid, image); // texts are loaded once per bound row
    for (auto _ : state)
        PaintFrame(*grid.Grid, image);
    grid.Group(false);
}
BENCHMARK(BM_PaintFrame_Quor)
    ->ArgNames({"rows", "grouped"})
    ->Args({1000, 0})
    ->Args({1000000, 0})
    ->Args({1000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// Ctrl+A and Ctrl+C on the 1M table in the multi-row policy: every row's texts, as the cells show them, into
// the clipboard's tab-separated text and HTML table.
void BM_CopyAllRows_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(1000000);
    TQuorGridTableView* view = grid.View();
    const TQuorGridSelectionPolicy policy = view->GetOptions().GetSelectionPolicy();
    view->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    view->SelectAll();
    QApplication::processEvents();
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!view->CopyToClipboard())
            state.SkipWithError("nothing copied");
        bytes = QGuiApplication::clipboard()->mimeData()->text().size();
    }
    state.counters["text_chars"] = double(bytes);
    QGuiApplication::clipboard()->clear();
    view->GetOptions().SetSelectionPolicy(policy);
    QApplication::processEvents();
}
BENCHMARK(BM_CopyAllRows_Quor)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 1M table grouped by category, with group footers and the footer shown: sums and counts of two columns.
void BM_PaintFrameGroupedWithSummaries_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(1000000);
    TQuorGridTableView* view = grid.View();
    constexpr int QuantityColumn = 3;
    constexpr int PriceColumn = 4;
    TQuorGridTableColumn* category = view->GetTableColumn(CategoryColumn);
    view->GetOptions().SetFooterSummaryVisible(true);
    view->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    view->GetTableColumn(QuantityColumn)->SetFooterSummary(TQuorGridSummaryType::SummarySum);
    view->GetTableColumn(PriceColumn)->SetFooterSummary(TQuorGridSummaryType::SummaryAverage);
    view->GetTableColumn(QuantityColumn)->SetGroupSummary(category, TQuorGridSummaryType::SummarySum);
    view->GetTableColumn(PriceColumn)->SetGroupSummary(category, TQuorGridSummaryType::SummaryCount);
    grid.Group(true);
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    PaintFrame(*grid.Grid, image);
    for (auto _ : state)
        PaintFrame(*grid.Grid, image);
    grid.Group(false);
    view->GetTableColumn(QuantityColumn)->SetFooterSummary(TQuorGridSummaryType::SummaryNone);
    view->GetTableColumn(PriceColumn)->SetFooterSummary(TQuorGridSummaryType::SummaryNone);
    view->GetTableColumn(QuantityColumn)->SetGroupSummary(category, TQuorGridSummaryType::SummaryNone);
    view->GetTableColumn(PriceColumn)->SetGroupSummary(category, TQuorGridSummaryType::SummaryNone);
    view->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryHide);
    view->GetOptions().SetFooterSummaryVisible(false);
    QApplication::processEvents();
}
BENCHMARK(BM_PaintFrameGroupedWithSummaries_Quor)->Unit(benchmark::kMillisecond);

// A window edge dragged over the 1M table grouped by category with group footers: every frame the grid
// grows or shrinks by one pixel each way, lays itself out and paints. Heights and rows stay as they are, so
// a frame should cost about what a plain repaint does.
void BM_ResizeFrame_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(1000000);
    TQuorGridTableView* view = grid.View();
    constexpr int QuantityColumn = 3;
    TQuorGridTableColumn* category = view->GetTableColumn(CategoryColumn);
    view->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    view->GetTableColumn(QuantityColumn)->SetGroupSummary(category, TQuorGridSummaryType::SummarySum);
    grid.Group(true);
    QImage image(FrameWidth + 1, FrameHeight + 1, QImage::Format_ARGB32_Premultiplied);
    PaintFrame(*grid.Grid, image);
    int step = 0;
    for (auto _ : state) {
        const int grow = ++step % 2;
        grid.Grid->resize(FrameWidth + grow, FrameHeight + grow);
        PaintFrame(*grid.Grid, image);
    }
    if (grid.Grid->height() != FrameHeight + step % 2)
        state.SkipWithError("the grid was not resized");
    grid.Grid->resize(FrameWidth, FrameHeight);
    grid.Group(false);
    view->GetTableColumn(QuantityColumn)->SetGroupSummary(category, TQuorGridSummaryType::SummaryNone);
    view->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryHide);
    QApplication::processEvents();
}
BENCHMARK(BM_ResizeFrame_Quor)->Unit(benchmark::kMillisecond);

// The distinct values a filter pop-up offers for the 1,000-value category column of the 1M table.
void BM_FilterPopupValues_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(1000000);
    TQuorGridTableColumn* category = grid.View()->GetTableColumn(CategoryColumn);
    std::size_t items = 0;
    for (auto _ : state)
        items = CollectFilterValues(category).size();
    state.counters["items"] = double(items);
}
BENCHMARK(BM_FilterPopupValues_Quor)->Unit(benchmark::kMillisecond);

void BM_ScrollStep_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(1000000);
    grid.Group(state.range(0) != 0);
    TQuorGridTableViewGraphic* root = grid.View()->GetTableGraphic();
    grid.View()->GetOptions().SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByItem);
    QApplication::processEvents();
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    root->SetScrollValue(0);
    PaintFrame(*grid.Grid, image);
    int value = 0;
    for (auto _ : state) {
        value += TQuorGridTableView::ScrollItemUnits;
        root->SetScrollValue(value);
        PaintFrame(*grid.Grid, image);
    }
    root->SetScrollValue(0);
    grid.Group(false);
}
BENCHMARK(BM_ScrollStep_Quor)->ArgName("grouped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScrollToEndByPixel_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(int(state.range(0)));
    TQuorGridTableView* view = grid.View();
    TQuorGridTableViewGraphic* root = view->GetTableGraphic();
    view->GetOptions().SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByPixel);
    QApplication::processEvents();
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        root->SetScrollValue(0);
        PaintFrame(*grid.Grid, image);
        state.ResumeTiming();
        root->SetScrollValue(root->ScrollVer()->maximum());
        PaintFrame(*grid.Grid, image);
    }
    if (view->GetTableGraphic()->GetRowsLayout().GetBottomRow() != view->GetRowCount() - 1)
        state.SkipWithError("the last row is not shown");
    root->SetScrollValue(0);
    view->GetOptions().SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByItem);
    QApplication::processEvents();
}
BENCHMARK(BM_ScrollToEndByPixel_Quor)->ArgName("rows")->Arg(1000000)->Unit(benchmark::kMillisecond);

// Open an editor on a quantity cell of the sorted and grouped table, type a value, post it and repaint.
void BM_EditAndPost_Quor(benchmark::State& state) {
    TGridOnTable& grid = SharedGrid(1000000);
    TQuorGridTableView* view = grid.View();
    TQuorGridTableColumn* name = view->GetTableColumn(1);
    name->SetSortOrder(TQuorGridSortOrder::SortAscending);
    grid.Group(true);
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    constexpr int QuantityColumn = 3;
    // The first data row under the first group. The focus stays on its row, so the edit stays pending (the
    // default strategy writes when the row is left): the figure is the editor's and the view's, not SQLite's.
    const int row = 1;
    int value = 1;
    for (auto _ : state) {
        view->SetCellFocus(row, QuantityColumn, 0, {});
        if (!view->ShowEditor(eaActivateByEnter)) {
            state.SkipWithError("no editor");
            break;
        }
        auto* editor = dynamic_cast<TQuorGridNumericEditor*>(view->ActiveEditor());
        // As typing does: the box's text changes and it reports the edit.
        const QString typed = QString::number(value++ % 10000);
        editor->GetNumericEdit()->setText(typed);
        editor->GetNumericEdit()->textEdited(typed);
        view->CloseEditor();
        PaintFrame(*grid.Grid, image);
    }
    view->GetModel()->Revert(); // the bench table stays as it was made
    name->SetSortOrder(TQuorGridSortOrder::SortNone);
    grid.Group(false);
}
BENCHMARK(BM_EditAndPost_Quor)->Unit(benchmark::kMillisecond);

void BM_OpenTable_Quor(benchmark::State& state) {
    for (auto _ : state) {
        TSQLConnection connection;
        connection.SetParams({"Database=" + Bench::BenchDatabasePath(), "DriverID=SQLite", "LockingMode=Normal"});
        TSQLTable table;
        table.SetConnection(&connection);
        table.SetTableName("data");
        table.Open();
        if (table.GetRecordCount() != Bench::BenchRowCount)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_OpenTable_Quor)->Unit(benchmark::kMillisecond);

void BM_OpenToFirstFrame_Quor(benchmark::State& state) {
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TGridOnTable grid(Bench::BenchDatabasePath());
        PaintFrame(*grid.Grid, image);
        if (grid.View()->GetRowCount() != Bench::BenchRowCount)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_OpenToFirstFrame_Quor)->Unit(benchmark::kMillisecond);

// --- The peer ------------------------------------------------------------------------------------------------

// The bench table's values in memory, one typed vector per column.
class TMemoryTableModel : public QAbstractTableModel {
public:
    explicit TMemoryTableModel(const QString& path) {
        const QString name = QStringLiteral("bench-peer-load");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec(QStringLiteral("SELECT id, name, category, quantity, price, amount, born, active FROM data"));
            while (query.next()) {
                FId.push_back(query.value(0).toLongLong());
                FName.push_back(query.value(1).toString());
                FCategory.push_back(query.value(2).toString());
                FQuantity.push_back(query.value(3).toInt());
                FPrice.push_back(query.value(4).toDouble());
                FAmount.push_back(query.value(5).toString());
                FBorn.push_back(query.value(6).toDate());
                FActive.push_back(query.value(7).toBool());
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(FId.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return QVariant();
        const std::size_t r = std::size_t(index.row());
        switch (index.column()) {
        case 0:
            return FId[r];
        case 1:
            return FName[r];
        case 2:
            return FCategory[r];
        case 3:
            return FQuantity[r];
        case 4:
            return FPrice[r];
        case 5:
            return FAmount[r];
        case 6:
            return FBorn[r];
        default:
            return bool(FActive[r]);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* names[] = {"id", "name", "category", "quantity", "price", "amount", "born", "active"};
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return QString::fromLatin1(names[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::vector<qint64> FId;
    std::vector<QString> FName;
    std::vector<QString> FCategory;
    std::vector<int> FQuantity;
    std::vector<double> FPrice;
    std::vector<QString> FAmount;
    std::vector<QDate> FBorn;
    std::vector<char> FActive;
};

struct TPeer {
    TPeer()
        : Model(Bench::BenchDatabasePath()) {
        View.setModel(&Model);
        View.resize(FrameWidth, FrameHeight);
        View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        View.verticalHeader()->setDefaultSectionSize(24);
        View.verticalHeader()->hide();
        View.show();
        QApplication::processEvents();
    }
    TMemoryTableModel Model;
    QTableView View;
};

std::unique_ptr<TPeer>& SharedPeerSlot() {
    static std::unique_ptr<TPeer> peer;
    return peer;
}

TPeer& SharedPeer() {
    if (!SharedPeerSlot())
        SharedPeerSlot() = std::make_unique<TPeer>();
    return *SharedPeerSlot();
}

void BM_PaintFrame_QTableView(benchmark::State& state) {
    TPeer& peer = SharedPeer();
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    PaintFrame(peer.View, image);
    for (auto _ : state)
        PaintFrame(peer.View, image);
}
BENCHMARK(BM_PaintFrame_QTableView)->ArgName("rows")->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ScrollStep_QTableView(benchmark::State& state) {
    TPeer& peer = SharedPeer();
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = peer.View.verticalScrollBar();
    bar->setValue(0);
    PaintFrame(peer.View, image);
    for (auto _ : state) {
        bar->setValue(bar->value() + 1);
        PaintFrame(peer.View, image);
    }
    bar->setValue(0);
}
BENCHMARK(BM_ScrollStep_QTableView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench::BenchDatabasePath();
    SmallDatabasePath();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SharedGrids().clear();
    SharedPeerSlot().reset();
    return 0;
}
