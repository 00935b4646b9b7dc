/*
 * Builds the docking demo's window in a fixed order: a dock site with central content, four side
 * panels, three tabbed documents and the settings column, then restores the arrangement from the
 * layout file. Every lookup goes through the site's panel manager, so the site must exist before
 * any other step runs. The grid panel gets a grid only when the SQLite table opens; otherwise a
 * message label takes its place and FGrid stays null, which the destructor and showEvent check.
 * The Save and Load buttons, closing the form and the Panels menu all act on that one manager and
 * on the layout file chosen at construction.
 */
#include "DockingDemoForm.h"

#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "Docking/QuorDockSite.h"
#include "Docking/QuorDockingDocumentPanel.h"
#include "Docking/QuorDockingPanelManager.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/DataTypes.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>

namespace Quor {

namespace {

// The table the grid panel opens; Notes.txt names the same table in its text.
const QString TableName = QStringLiteral("data");

// One document panel: ID becomes the panel's ID and the prefix of its editor's object name, Title
// the tab caption, Text the editor's starting content, all read as Latin-1.
struct TDocumentText {
    const char* ID;
    const char* Title;
    const char* Text;
};
// Read in order by CreateDocuments, so the first entry anchors the tab group; each ID must match a
// document ID in GetPanelIDs for the Panels menu to list it.
constexpr TDocumentText Documents[] = {
    {"Document1", "Welcome.txt",
     "Drag a panel by its caption or by its selected tab and drop it beside another panel, onto a tab strip "
     "or a caption (it joins that group), or anywhere outside to let it float.\n\nThe buttons at the right "
     "save the arrangement and bring it back; the last saved one returns at the next start."},
    {"Document2", "Notes.txt", "Notes\n\n- The grid panel shows the table \"data\" of the demo database.\n"},
    {"Document3", "Todo.txt", "Todo\n\n[ ] try the five styles\n[ ] switch the drop guides on\n"},
};

// The parent must already have a layout, since the button is appended to it unchecked.
QPushButton* AddButton(QWidget* parent, const QString& text, const QString& name) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    parent->layout()->addWidget(button);
    return button;
}

} // namespace

const QString TDockingDemoForm::DefaultDatabasePath = QStringLiteral("../Examples/SQLData/database.sqlite");
const QString TDockingDemoForm::LayoutFileName = QStringLiteral("docking-layout.xml");

// An empty layoutFile picks DefaultLayoutFile, i.e. docking-layout.xml in the application's config
// folder.
TDockingDemoForm::TDockingDemoForm(const QString& databasePath, const QString& layoutFile, QWidget* parent)
    : TQuorDemoForm(DesignedClientSize, parent)
    , FLayoutFile(layoutFile.isEmpty() ? DefaultLayoutFile() : layoutFile) {
    setWindowTitle(QStringLiteral("Docking example"));
    SetProductTitle(QStringLiteral("QuorDocking example"));
    // The site comes first because GetManager, used by every later step, dereferences FSite.
    CreateSite();
    CreatePanels();
    // The Grid panel exists only after CreatePanels; it receives either the grid or the database
    // error label.
    GetPanel(QStringLiteral("Grid"))->SetContent(CreateGridContent(databasePath));
    CreateDocuments();
    // Settings come after all panels because the Panels menu lists only the panels GetPanel finds
    // at that moment; they also create FStatus, so a load error below has a label to show in.
    CreateSettings();
    // A missing, unreadable or malformed file leaves the arrangement just made.
    if (QFileInfo::exists(FLayoutFile) && !GetManager()->LoadFromFile(FLayoutFile))
        ShowStatus(QStringLiteral("The saved layout was not loaded: ") + GetManager()->GetLastError());
}

TDockingDemoForm::~TDockingDemoForm() {
    // The grid is a child widget and outlives these members; it must let go of the data first.
    if (FGrid && FGrid->GetRootView())
        FGrid->GetRootView()->SetDataSource(nullptr);
}

QString TDockingDemoForm::DefaultLayoutFile() {
    // AppConfigLocation is built from the application's organization and application names, so the
    // result differs if those are set after this call; the folder may not exist yet, which
    // SaveLayout handles.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(LayoutFileName);
}

TQuorDockPanelManager* TDockingDemoForm::GetManager() const {
    return FSite->DockPanelManager();
}

TQuorDockControlPanel* TDockingDemoForm::GetPanel(const QString& id) const {
    TQuorDockPanelBase* panel = GetManager()->LayoutEngine()->GetControlPanelByID(id);
    // Null both for an unknown ID and for a panel that is not a TQuorDockControlPanel, so every
    // caller checks the result.
    return qobject_cast<TQuorDockControlPanel*>(panel);
}

// Sets the order of the Panels menu; each ID must equal one given by SetID in CreatePanels or
// CreateDocuments, or the menu skips it.
QStringList TDockingDemoForm::GetPanelIDs() const {
    return {QStringLiteral("Editor"),   QStringLiteral("Items"),     QStringLiteral("Properties"),
            QStringLiteral("Grid"),     QStringLiteral("Document1"), QStringLiteral("Document2"),
            QStringLiteral("Document3")};
}

void TDockingDemoForm::CreateSite() {
    FSite = new TQuorDockSite(Contents);
    FSite->setObjectName(QStringLiteral("DockSite"));
    Contents->layout()->addWidget(FSite);
    // Made without a parent; it is placed only through SetCentralControl below.
    auto* central = new QTextBrowser;
    central->setObjectName(QStringLiteral("CentralContent"));
    central->setHtml(QStringLiteral(
        "<h2>Central content</h2><p>The panels around it are docked, tabbed, auto-hidden or floating at "
        "will. Pin a panel with its caption's button to collapse it to the edge.</p>"));
    GetManager()->SetWindowTitle(QStringLiteral("Tools"));
    GetManager()->SetCentralControl(central);
}

void TDockingDemoForm::CreatePanels() {
    TQuorDockPanelManager* manager = GetManager();
    TQuorDockControlPanel* editor =
        manager->AddDockPanel(QStringLiteral("Editor"), QSizeF(280, 200), nullptr, LeftDockPanelArea);
    editor->SetID(QStringLiteral("Editor"));
    auto* text = new QPlainTextEdit(QStringLiteral("A text editor in a panel.\n"));
    text->setObjectName(QStringLiteral("EditorText"));
    editor->SetContent(text);

    // Items takes editor as its target, so editor must be created first.
    TQuorDockControlPanel* items =
        manager->AddDockPanel(QStringLiteral("Items"), InsideDockPanelArea, editor);
    items->SetID(QStringLiteral("Items"));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("ItemsList"));
    list->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                    QStringLiteral("Delta"), QStringLiteral("Epsilon")});
    items->SetContent(list);

    TQuorDockControlPanel* properties =
        manager->AddDockPanel(QStringLiteral("Properties"), QSizeF(240, 200), nullptr, RightDockPanelArea);
    properties->SetID(QStringLiteral("Properties"));
    properties->SetContent(CreateOptionsContent());

    // Left empty here; the constructor sets its content once the database has been tried.
    TQuorDockControlPanel* grid =
        manager->AddDockPanel(QStringLiteral("Grid"), QSizeF(300, 220), nullptr, BottomDockPanelArea);
    grid->SetID(QStringLiteral("Grid"));
}

// The documents share one group of tabs above the central content.
void TDockingDemoForm::CreateDocuments() {
    TQuorDockPanelManager* manager = GetManager();
    TQuorDockControlPanel* first = nullptr;
    for (const TDocumentText& document : Documents) {
        auto* panel = new TQuorDockDocumentPanel(manager, QString::fromLatin1(document.Title));
        panel->SetID(QString::fromLatin1(document.ID));
        auto* text = new QPlainTextEdit(QString::fromLatin1(document.Text));
        text->setObjectName(QString::fromLatin1(document.ID) + QStringLiteral("Text"));
        panel->SetContent(text);
        // Document1 is inserted and becomes first; Document2 and Document3 are then tabified onto
        // it, giving one group of three tabs.
        if (!first) {
            manager->InsertDockPanel(panel, QSizeF(400, 170), nullptr, InsideDockPanelArea);
            first = panel;
        } else {
            manager->TabifyDockPanelInternal(panel, first);
        }
    }
}

// The grid shows the table "data"; a database that does not open leaves its message in the panel.
QWidget* TDockingDemoForm::CreateGridContent(const QString& databasePath) {
    // All three objects exist even when opening fails; only FGrid stays null in that case.
    FConnection = std::make_unique<TSQLConnection>();
    FTable = std::make_unique<TSQLTable>();
    FDataSource = std::make_unique<TDataSource>();
    try {
        // No OpenMode: an existing file is opened, a missing one is never made.
        FConnection->SetParams(
            {QStringLiteral("Database=") + databasePath, QStringLiteral("DriverID=SQLite")});
        FConnection->SetLoginPrompt(false);
        FTable->SetConnection(FConnection.get());
        FTable->SetTableName(TableName);
        FTable->Open();
    } catch (const EDatabaseError& error) {
        FDatabaseError = error.Message();
        auto* message = new QLabel(QStringLiteral("The demo database did not open (make it with the build "
                                                  "target demo_database):\n") +
                                   FDatabaseError);
        message->setObjectName(QStringLiteral("DatabaseError"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        return message;
    }
    FGrid = new TQuorDataGrid;
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->SetViewType(TQuorDataGrid::TQuorGridViewType::TableView);
    // Binding happens only after Open succeeded, so an unopened table is never handed to the grid.
    FDataSource->SetDataSet(FTable.get());
    FGrid->GetRootView()->SetDataSource(FDataSource.get());
    return FGrid;
}

// The manager's options a user may try while dragging.
QWidget* TDockingDemoForm::CreateOptionsContent() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PropertiesContent"));
    auto* layout = new QVBoxLayout(content);
    // Each box starts from the manager's current value and is connected only afterwards, so
    // setChecked never calls the setter; using this as context drops the connection when the form
    // goes.
    const auto addOption = [&](const QString& text, const QString& name, bool value,
                               const std::function<void(bool)>& set) {
        auto* box = new QCheckBox(text, content);
        box->setObjectName(name);
        box->setChecked(value);
        connect(box, &QCheckBox::toggled, this, set);
        layout->addWidget(box);
    };
    TQuorDockPanelManager* manager = GetManager();
    addOption(QStringLiteral("Drop guides"), QStringLiteral("DropGuides"), manager->IsDockingGuidesShown(),
              [manager](bool on) { manager->SetDockingGuidesShown(on); });
    addOption(QStringLiteral("Close the whole group"), QStringLiteral("CloseGroup"),
              manager->IsCloseGroupOnButtonClick(),
              [manager](bool on) { manager->SetCloseGroupOnButtonClick(on); });
    addOption(QStringLiteral("Pin the whole group"), QStringLiteral("HideGroup"),
              manager->IsHideGroupOnButtonClick(),
              [manager](bool on) { manager->SetHideGroupOnButtonClick(on); });
    layout->addStretch();
    return content;
}

void TDockingDemoForm::CreateSettings() {
    auto* title = new QLabel(QStringLiteral("Layout"), SettingsLayout);
    SettingsLayout->layout()->addWidget(title);
    connect(AddButton(SettingsLayout, QStringLiteral("Save layout"), QStringLiteral("SaveLayout")),
            &QPushButton::clicked, this, [this] { SaveLayout(); });
    connect(AddButton(SettingsLayout, QStringLiteral("Load layout"), QStringLiteral("LoadLayout")),
            &QPushButton::clicked, this, [this] { LoadLayout(); });
    CreatePanelsMenu();
    FStatus = new QLabel(SettingsLayout);
    FStatus->setObjectName(QStringLiteral("LayoutStatus"));
    FStatus->setWordWrap(true);
    SettingsLayout->layout()->addWidget(FStatus);
    // The stretch is added only for a box layout, pushing the settings widgets to the top.
    if (auto* box = qobject_cast<QBoxLayout*>(SettingsLayout->layout()))
        box->addStretch();
}

void TDockingDemoForm::closeEvent(QCloseEvent* event) {
    // Saved before the base class handles the close, so the arrangement at close is the one
    // restored at the next start.
    SaveLayout();
    TQuorDemoForm::closeEvent(event);
}

// Every panel by its title, ticked while it shows: a closed panel comes back from here (its own visible
// action), also after a restart that kept it closed.
void TDockingDemoForm::CreatePanelsMenu() {
    QPushButton* button = AddButton(SettingsLayout, QStringLiteral("Panels"), QStringLiteral("PanelsButton"));
    // Parented to its button, which owns it.
    FPanelsMenu = new QMenu(button);
    FPanelsMenu->setObjectName(QStringLiteral("PanelsMenu"));
    for (const QString& id : GetPanelIDs()) {
        TQuorDockControlPanel* panel = GetPanel(id);
        if (!panel)
            continue;
        QAction* entry = FPanelsMenu->addAction(panel->GetTitle());
        // The ID is kept as the action's object name so aboutToShow can find the panel again for
        // each entry.
        entry->setObjectName(id);
        entry->setCheckable(true);
        // The panel is looked up again on each trigger; its own visible action does the showing or
        // closing.
        connect(entry, &QAction::triggered, this, [this, id] {
            if (TQuorDockControlPanel* shown = GetPanel(id))
                shown->GetVisibleAction()->trigger();
        });
    }
    // Ticks are refreshed each time the menu opens, because panels can change state outside this
    // menu, for example after LoadLayout.
    connect(FPanelsMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* entry : FPanelsMenu->actions())
            if (const TQuorDockControlPanel* panel = GetPanel(entry->objectName()))
                entry->setChecked(!panel->IsClosed());
    });
    button->setMenu(FPanelsMenu);
}

bool TDockingDemoForm::SaveLayout() {
    // Makes the file's folder and any missing parents first, since the default path lies in a
    // config folder that may not exist yet.
    QDir().mkpath(QFileInfo(FLayoutFile).absolutePath());
    const bool saved = GetManager()->SaveToFile(FLayoutFile);
    ShowStatus(saved ? QStringLiteral("Saved to ") + FLayoutFile
                     : QStringLiteral("Not saved: ") + GetManager()->GetLastError());
    return saved;
}

bool TDockingDemoForm::LoadLayout() {
    // Unlike the constructor, this tries the file even when it does not exist, so that case
    // reports the manager's error.
    const bool loaded = GetManager()->LoadFromFile(FLayoutFile);
    ShowStatus(loaded ? QStringLiteral("Loaded from ") + FLayoutFile
                      : QStringLiteral("Not loaded: ") + GetManager()->GetLastError());
    return loaded;
}

void TDockingDemoForm::ShowStatus(const QString& text) {
    // FStatus is null until CreateSettings runs; earlier calls do nothing.
    if (FStatus)
        FStatus->setText(text);
}

// A grid bound while its window was hidden lays itself out in full once its style is applied again.
void TDockingDemoForm::showEvent(QShowEvent* event) {
    TQuorDemoForm::showEvent(event);
    // FShown limits this to the first show, so reshowing the form does not restyle the grid again;
    // FGrid is null when the database failed.
    if (!FShown) {
        FShown = true;
        if (FGrid)
            FGrid->StyleChanged();
    }
}

} // namespace Quor
