#pragma once
// Kelvadi's main form: one grid in a table view over the table "data" of an SQLite database or of a
// database server, the demo form's style strip and the grid's settings frame.

#include "DemoMainForm.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Quor {

class TDataSource;
class TQuorDataGrid;
class TQuorDataGridSettingsFrame;
class TQuorGridBandedTableView;
class TQuorGridTableView;
class TSQLConnection;
class TSQLTable;

class TMainForm : public TQuorDemoForm {
    Q_OBJECT

public:
    // Relative to the working directory: the program is started from a folder beside Examples.
    static const QString DefaultDatabasePath;
    static const QString TableName;
    static const QString GeneratedColumnName;
    // The column that names a row of the table "city": a new record leaves it to the database (Null) rather
    // than the number editor's 0, which names no city.
    static const QString CityColumnName;
    static const QString GridVersion;
    static const QString PlatformName;
    static constexpr QSize DesignedClientSize{1120, 662};
    static constexpr int SettingsWidth = 250;

    // Opens the table; raises EDatabaseError with the database's text when the file is missing, is not a
    // database, lacks the table or is locked. A missing file is never created.
    explicit TMainForm(const QString& databasePath = DefaultDatabasePath, QWidget* parent = nullptr);
    // Opens the table on the connection these parameters describe (TSQLConnection's parameters); raises
    // EDatabaseError as above, or when the server cannot be reached.
    explicit TMainForm(const QStringList& connectionParams, QWidget* parent = nullptr);
    ~TMainForm() override;

    TQuorDataGrid* GetGrid() const { return FGrid; }
    TQuorGridTableView* GetView() const;
    TQuorDataGridSettingsFrame* GetSettingsFrame() const { return FSettingsFrame; }
    TSQLTable& GetTable() const { return *FTable; }
    TSQLConnection& GetConnection() const { return *FConnection; }

    // The connection parameters of the SQLite file at `databasePath`.
    static QStringList SQLiteParams(const QString& databasePath);
    // The demo's bands over the table "data": "Order" over "No." (the id on both lines), "Customer" and
    // "Goods", then "Delivery" and "Notes" (notes and picture on both lines); two column rows throughout.
    static void ArrangeDemoBands(TQuorGridBandedTableView* view);

protected:
    void StyleSelected(int index) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QStringList& connectionParams);
    void CreateGrid();
    void ApplyViewOptions();
    void ApplyGridLineColor();
    void OpenTable(const QStringList& connectionParams);
    void MarkGeneratedColumn();
    void LeaveCityToTheDatabase();
    void CreateSettingsFrame();
    // The settings frame switched the view: the designed options, the generated id, the city without a
    // default and the demo's bands.
    void ViewTypeChanged();

    // Declared in the order they are needed: the table uses the connection, the data source the table.
    std::unique_ptr<TSQLConnection> FConnection;
    std::unique_ptr<TSQLTable> FTable;
    std::unique_ptr<TDataSource> FDataSource;
    TQuorDataGrid* FGrid = nullptr;                       // owned by Contents
    TQuorDataGridSettingsFrame* FSettingsFrame = nullptr; // owned by SettingsLayout
    bool FShown = false;
};

// The main form on the database, or nil after the database's error was shown in a message box.
std::unique_ptr<TMainForm> CreateMainFormOrReport(const QString& databasePath);
std::unique_ptr<TMainForm> CreateMainFormOrReport(const QStringList& connectionParams);
// Shows an error that keeps the program from starting.
void ReportStartError(const QString& message);

} // namespace Quor
