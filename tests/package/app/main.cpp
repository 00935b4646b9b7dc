// Opens the table "data" of an SQLite database in a grid, makes the grid the central control of a dock
// site and docks one panel beside it. Prints what it found; exits with 0 only when all of it holds.
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "Docking/QuorDockingControlPanel.h"
#include "Docking/QuorDockingPanelManager.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

using namespace Quor;

namespace {

bool Check(bool condition, const char* what) {
    std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    return condition;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: OstreloPackageApp DATABASE\n");
        return 2;
    }

    TSQLConnection connection;
    connection.SetParams(
        {QStringLiteral("Database=") + QString::fromLocal8Bit(argv[1]), QStringLiteral("DriverID=SQLite")});
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName(QStringLiteral("data"));
    table.Open();
    TDataSource source;
    source.SetDataSet(&table);

    QWidget window;
    window.resize(1000, 700);
    TQuorDockPanelManager manager;
    manager.SetSiteControl(&window);
    auto* grid = new TQuorDataGrid(&window);
    grid->SetViewType(TQuorDataGrid::TQuorGridViewType::TableView);
    grid->GetRootView()->SetDataSource(&source);
    manager.SetCentralControl(grid);
    TQuorDockControlPanel* panel = manager.AddDockPanel(QStringLiteral("Notes"), LeftDockPanelArea);
    panel->SetContent(new QLabel(QStringLiteral("Docked beside the grid")));
    window.show();
    QApplication::processEvents();

    bool ok = Check(table.GetRecordCount() > 0, "the table has records");
    ok &= Check(grid->GetRootView()->GetRowCount() == table.GetRecordCount(), "the grid shows every record");
    ok &= Check(manager.FindDockPanelArea(panel) == TQuorDockArea::Left, "the panel is docked on the left");
    ok &= Check(grid->isVisible() && panel->isVisible(), "grid and panel are shown");
    ok &= Check(panel->mapTo(&window, QPoint()).x() < grid->mapTo(&window, QPoint()).x(),
                "the panel lies left of the grid");
    // Tear down in order: the view lets go of the data source before it goes.
    grid->GetRootView()->SetDataSource(nullptr);
    return ok ? 0 : 1;
}
