#include "MainForm.h"

#include "DataGrid/BandedView/QuorGridBandedTableView.h"
#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DemoSettingsFrame.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"
#include "Platform/QuorServices.h"

#include <QLayout>
#include <QScrollArea>

namespace Quor {

namespace {

constexpr TAlphaColor GridLineColor = 0xFFF0F0F0;
constexpr TAlphaColor GroupsHeaderTextColor = 0xFF000000;
constexpr int GroupsHeaderHeight = 51;
constexpr float NewRowOpacity = 0.3f;

} // namespace

const QString TMainForm::DefaultDatabasePath = QStringLiteral("../Examples/SQLData/database.sqlite");
const QString TMainForm::TableName = QStringLiteral("data");
const QString TMainForm::GeneratedColumnName = QStringLiteral("id");
const QString TMainForm::CityColumnName = QStringLiteral("city_id");
const QString TMainForm::GridVersion = QStringLiteral("1.9.0");
const QString TMainForm::PlatformName = QStringLiteral("Qt 6 on Linux");

TMainForm::TMainForm(const QString& databasePath, QWidget* parent)
    : TMainForm(SQLiteParams(databasePath), parent) {}

TMainForm::TMainForm(const QStringList& connectionParams, QWidget* parent)
    : TQuorDemoForm(DesignedClientSize, parent)
    , FConnection(std::make_unique<TSQLConnection>())
    , FTable(std::make_unique<TSQLTable>())
    , FDataSource(std::make_unique<TDataSource>()) {
    setWindowTitle(QStringLiteral("Kelvadi"));
    SettingsLayout->setFixedWidth(SettingsWidth);
    FormCreate(connectionParams);
}

QStringList TMainForm::SQLiteParams(const QString& databasePath) {
    // No OpenMode parameter: the default opens an existing file for reading and writing and never makes one.
    return {QStringLiteral("Database=") + databasePath, QStringLiteral("DriverID=SQLite"),
            QStringLiteral("LockingMode=Normal")};
}

TMainForm::~TMainForm() {
    // The grid is a child widget and outlives these members; it must let go of the data first.
    if (TQuorGridViewBase* view = FGrid->GetRootView())
        view->SetDataSource(nullptr);
}

TQuorGridTableView* TMainForm::GetView() const {
    return static_cast<TQuorGridTableView*>(FGrid->GetRootView());
}

void TMainForm::FormCreate(const QStringList& connectionParams) {
    SetProductTitle(QStringLiteral("QuorDataGrid ") + GridVersion + QStringLiteral(" for ") + PlatformName);
    CreateGrid();
    // The grid is bound only to an open table: on a database error nothing is bound to unwind.
    OpenTable(connectionParams);
    FDataSource->SetDataSet(FTable.get());
    GetView()->SetDataSource(FDataSource.get());
    MarkGeneratedColumn();
    LeaveCityToTheDatabase();
    CreateSettingsFrame();
}

void TMainForm::CreateGrid() {
    FGrid = new TQuorDataGrid(Contents);
    FGrid->setObjectName(QStringLiteral("QuorDataGrid1"));
    FGrid->setFocusPolicy(Qt::StrongFocus);
    Contents->layout()->addWidget(FGrid);
    FGrid->SetViewType(TQuorDataGrid::TQuorGridViewType::TableView);
    ApplyViewOptions();
}

void TMainForm::ApplyViewOptions() {
    ApplyGridLineColor();
    TQuorGridTableViewOptions& options = GetView()->GetOptions();
    options.SetGroupsHeaderTextColor(GroupsHeaderTextColor);
    options.SetGroupsHeaderHeight(GroupsHeaderHeight);
    options.SetNewRowOpacity(NewRowOpacity);
    options.SetNewRowPlace(TQuorGridNewRowPlace::NewRowTop);
}

void TMainForm::ApplyGridLineColor() {
    TQuorGridTableViewOptions& options = GetView()->GetOptions();
    options.SetGridLineColor(GridLineColor);
    TBrush lines = options.GetGridLineBrush();
    lines.SetColor(GridLineColor);
    options.SetGridLineBrush(lines);
}

// A style book brings its own grid lines and group panel text; the default style is the form as designed,
// light grey lines and black hint included, so going back to it restores them (the grid takes what every
// style it is given names, and keeps it under a style that names nothing).
void TMainForm::StyleSelected(int index) {
    if (index != DefaultStyle)
        return;
    ApplyGridLineColor();
    GetView()->GetOptions().SetGroupsHeaderTextColor(GroupsHeaderTextColor);
}

// A grid bound to its data while its window was hidden shows only its first column until its style is
// applied again; applying it once the window is first shown lays the grid out in full.
void TMainForm::showEvent(QShowEvent* event) {
    TQuorDemoForm::showEvent(event);
    if (!FShown) {
        FShown = true;
        FGrid->StyleChanged();
        ApplyGridLineColor();
    }
}

void TMainForm::OpenTable(const QStringList& connectionParams) {
    FConnection->SetParams(connectionParams);
    FConnection->SetLoginPrompt(false);
    FTable->SetConnection(FConnection.get());
    FTable->SetTableName(TableName);
    FTable->SetUpdateTableName(TableName);
    FTable->Open();
}

// The database numbers new rows itself, so the new-row line must not ask the user for an id.
void TMainForm::MarkGeneratedColumn() {
    TQuorGridTableView* view = GetView();
    if (TQuorGridColumnBase* column = view->GetColumnByModelColumnName(GeneratedColumnName))
        if (TQuorGridEditorRepositoryAbstract* repository = view->GetEditorRepository(column))
            repository->SetAutoGeneratedValue(true);
}

void TMainForm::LeaveCityToTheDatabase() {
    TQuorGridTableView* view = GetView();
    if (TQuorGridColumnBase* column = view->GetColumnByModelColumnName(CityColumnName))
        if (TQuorGridEditorRepositoryAbstract* repository = view->GetEditorRepository(column)) {
            repository->RemoveDefaultValue(TModelItemDataRole::DisplayRole);
            repository->RemoveDefaultValue(TModelItemDataRole::EditRole);
        }
}

// The settings scroll when the window is lower than they are, so the form can be made small.
void TMainForm::CreateSettingsFrame() {
    auto* scroll = new QScrollArea(SettingsLayout);
    scroll->setObjectName(QStringLiteral("SettingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false); // the form's style shows through
    FSettingsFrame = new TQuorDataGridSettingsFrame(scroll);
    FSettingsFrame->setAutoFillBackground(false);
    scroll->setWidget(FSettingsFrame);
    SettingsLayout->layout()->addWidget(scroll);
    FSettingsFrame->Initialize(FGrid);
    FSettingsFrame->EnableNewRowPositionSetting(true);
    FSettingsFrame->OnViewTypeChange = [this](TQuorDataGrid*) { ViewTypeChanged(); };
}

void TMainForm::ViewTypeChanged() {
    ApplyViewOptions();
    MarkGeneratedColumn();
    LeaveCityToTheDatabase();
    if (auto* banded = dynamic_cast<TQuorGridBandedTableView*>(GetView()))
        ArrangeDemoBands(banded);
}

namespace {

// A band's columns by model column name: row, span and, for the first row, the width the band takes.
struct TDemoBandColumn {
    const char* Name;
    int Row;
    int Span;
    int Width; // 0: stretched over the band's width
};

struct TDemoBand {
    const char* Caption;
    const char* Parent; // nil for a root band
    std::initializer_list<TDemoBandColumn> Columns;
};

const TDemoBand DemoBands[] = {
    {"Order", nullptr, {}},
    {"No.", "Order", {{"id", 0, 2, 50}}},
    {"Customer", "Order", {{"customer", 0, 1, 150}, {"product", 1, 1, 0}}},
    {"Goods", "Order", {{"quantity", 0, 1, 75}, {"weight", 0, 1, 75}, {"price", 1, 1, 0}}},
    {"Delivery",
     nullptr,
     {{"order_date", 0, 1, 95},
      {"delivery_time", 0, 1, 85},
      {"city_id", 0, 1, 70},
      {"modified", 1, 1, 0},
      {"paid", 1, 1, 0}}},
    {"Notes", nullptr, {{"notes", 0, 2, 170}, {"picture", 0, 2, 90}}},
};

} // namespace

void TMainForm::ArrangeDemoBands(TQuorGridBandedTableView* view) {
    TQuorGridViewUpdate update(*view);
    // The view made "Band 1" for the columns: it becomes the first band of the list.
    view->GetBand(0)->SetCaption(QString::fromLatin1(DemoBands[0].Caption));
    for (std::size_t i = 1; i < std::size(DemoBands); ++i)
        view->AddBand(QString::fromLatin1(DemoBands[i].Caption));
    const auto bandIndex = [](const char* caption) {
        for (std::size_t i = 0; i < std::size(DemoBands); ++i)
            if (qstrcmp(DemoBands[i].Caption, caption) == 0)
                return int(i);
        return -1;
    };
    for (std::size_t i = 0; i < std::size(DemoBands); ++i) {
        const TDemoBand& band = DemoBands[i];
        if (band.Parent)
            view->GetBand(int(i))->SetBandIndex(bandIndex(band.Parent));
        for (const TDemoBandColumn& entry : band.Columns) {
            auto* column = dynamic_cast<TQuorGridBandedTableColumn*>(
                view->GetColumnByModelColumnName(QString::fromLatin1(entry.Name)));
            if (!column)
                continue;
            column->SetBandIndex(int(i));
            column->SetRowIndex(entry.Row);
            column->SetRowSpan(entry.Span);
        }
    }
    // Widths last: a first-row column sets its band's width, the second row stretches over it.
    for (const TDemoBand& band : DemoBands)
        for (const TDemoBandColumn& entry : band.Columns)
            if (entry.Width > 0)
                if (auto* column = dynamic_cast<TQuorGridBandedTableColumn*>(
                        view->GetColumnByModelColumnName(QString::fromLatin1(entry.Name))))
                    column->SetWidth(entry.Width);
}

std::unique_ptr<TMainForm> CreateMainFormOrReport(const QString& databasePath) {
    return CreateMainFormOrReport(TMainForm::SQLiteParams(databasePath));
}

std::unique_ptr<TMainForm> CreateMainFormOrReport(const QStringList& connectionParams) {
    try {
        return std::make_unique<TMainForm>(connectionParams);
    } catch (const std::exception& error) {
        ReportStartError(QString::fromUtf8(error.what()));
        return nullptr;
    }
}

void ReportStartError(const QString& message) {
    Services().Dialogs().MessageDlg(message, TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
}

} // namespace Quor
