#pragma once
// The docking example's main form: the demo form's header, style buttons and settings column around a dock
// site. The site holds central content, four panels (a text editor, a list, the manager's options as a
// properties panel and a data grid on the demo database) and three documents as tabs. The settings column
// saves and loads the arrangement; the last saved arrangement comes back at start.

#include "DemoMainForm.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace Quor {

class TDataSource;
class TQuorDataGrid;
class TQuorDockControlPanel;
class TQuorDockPanelManager;
class TQuorDockSite;
class TSQLConnection;
class TSQLTable;

class TDockingDemoForm : public TQuorDemoForm {
    Q_OBJECT

public:
    static const QString DefaultDatabasePath;
    static const QString LayoutFileName;
    static constexpr QSize DesignedClientSize{1200, 860};

    // `layoutFile` empty: the file in the user's configuration folder. A database that does not open leaves
    // the grid panel with the database's message instead of a grid.
    explicit TDockingDemoForm(const QString& databasePath = DefaultDatabasePath,
                              const QString& layoutFile = QString(), QWidget* parent = nullptr);
    ~TDockingDemoForm() override;

    TQuorDockPanelManager* GetManager() const;
    TQuorDataGrid* GetGrid() const { return FGrid; }
    QString GetLayoutFile() const { return FLayoutFile; }
    // The panels by their IDs ("Editor", "Items", "Properties", "Grid", "Document1".."Document3").
    TQuorDockControlPanel* GetPanel(const QString& id) const;
    QStringList GetPanelIDs() const;
    // The message the database gave when it did not open; empty when the grid shows the table.
    QString GetDatabaseError() const { return FDatabaseError; }
    QLabel* GetStatusLabel() const { return FStatus; }
    // Lists every panel; choosing one shows it when it is closed and closes it when it shows.
    QMenu* GetPanelsMenu() const { return FPanelsMenu; }

    // The buttons' actions: true when the file was written or read and applied.
    bool SaveLayout();
    bool LoadLayout();

    // The layout file in the user's configuration folder.
    static QString DefaultLayoutFile();

protected:
    void showEvent(QShowEvent* event) override;
    // Closing the form keeps the arrangement for the next start, as Save layout does.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateSite();
    void CreatePanels();
    void CreateDocuments();
    QWidget* CreateGridContent(const QString& databasePath);
    QWidget* CreateOptionsContent();
    void CreateSettings();
    void CreatePanelsMenu();
    void ShowStatus(const QString& text);

    TQuorDockSite* FSite = nullptr;
    std::unique_ptr<TSQLConnection> FConnection;
    std::unique_ptr<TSQLTable> FTable;
    std::unique_ptr<TDataSource> FDataSource;
    TQuorDataGrid* FGrid = nullptr;
    QMenu* FPanelsMenu = nullptr; // owned by its button
    QString FDatabaseError;
    QString FLayoutFile;
    QLabel* FStatus = nullptr;
    bool FShown = false;
};

} // namespace Quor
