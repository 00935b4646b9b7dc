/*
 * Builds the main dock form and passes its docking and bar calls on to the objects it owns. Init
 * creates the root layout and then a panel manager, and binds the two through the layout. Every
 * docking call after that goes through DockPanelManager(), which reads the manager back from the
 * layout. The menu bar, status bar and central control calls go to the layout. The destructor
 * takes the two apart in the reverse order.
 */
#include "Docking/QuorDockMainForm.h"

#include "Docking/QuorDockMainFormLayout.h"
#include "Docking/QuorDockPanelManager.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingMainForm");

namespace Quor {

TQuorDockMainForm::TQuorDockMainForm(QWidget* owner)
    : TQuorForm(owner) {
    Init();
}

// The layout fills the form; the manager belongs to the layout, whose own root layout it becomes.
void TQuorDockMainForm::Init() {
    // The form is the layout's parent widget, so SetClientAligned on the next line finds a parent
    // to watch and sizes the layout to the form's contents rectangle at once.
    FFormLayout = new TQuorDockMainFormLayout(this);
    FFormLayout->SetClientAligned(true);
    auto* manager = new TQuorDockPanelManager(FFormLayout);
    // Binding goes through the layout, which calls the manager's SetRootLayout(this), so the
    // manager's dock site moves into the layout.
    FFormLayout->SetDockPanelManager(manager);
}

TQuorDockMainForm::~TQuorDockMainForm() {
    // The manager lets go of the layout before the layout, and the manager with it, is destroyed.
    TQuorDockPanelManager* manager = DockPanelManager();
    FFormLayout->SetDockPanelManager(nullptr);
    // Deleting the manager before the layout means the layout's destructor finds no manager bound
    // and has no dock site to move out.
    delete manager;
    delete FFormLayout;
}

TQuorDockPanelManager* TQuorDockMainForm::DockPanelManager() const {
    // Answers nil when the layout holds no manager, or one that is only a
    // TQuorDockPanelManagerBase. The forwarding methods below call through this result without
    // checking it.
    return dynamic_cast<TQuorDockPanelManager*>(FFormLayout->DockPanelManager());
}

TQuorDockWindow* TQuorDockMainForm::AddDockWindow(TQuorDockPanelBase* panel, const TRect& screenRect) {
    return DockPanelManager()->AddDockWindow(panel, screenRect);
}

TQuorDockControlPanel* TQuorDockMainForm::AddDockPanel(const QString& title, TQuorDockPanelArea area,
                                                       TQuorDockPanelBase* target) {
    return DockPanelManager()->AddDockPanel(title, area, target);
}

TQuorDockControlPanel* TQuorDockMainForm::AddDockPanel(const QString& title, const QSizeF& defaultSize,
                                                       TQuorDockPanelBase* target, TQuorDockPanelArea area) {
    return DockPanelManager()->AddDockPanel(title, defaultSize, target, area);
}

void TQuorDockMainForm::InsertDockPanel(TQuorDockPanelBase* panel, TQuorDockPanelArea area,
                                        TQuorDockPanelBase* target) {
    DockPanelManager()->InsertDockPanel(panel, area, target);
}

void TQuorDockMainForm::InsertDockPanel(TQuorDockPanelBase* panel, const QSizeF& defaultSize,
                                        TQuorDockPanelBase* target, TQuorDockPanelArea area) {
    DockPanelManager()->InsertDockPanel(panel, defaultSize, target, area);
}

void TQuorDockMainForm::RemoveDockPanel(TQuorDockPanelBase* panel) {
    DockPanelManager()->RemoveDockPanel(panel);
}

void TQuorDockMainForm::ClearDockPanels() {
    DockPanelManager()->ClearDockPanels();
}

void TQuorDockMainForm::SaveToStream(QIODevice& stream) {
    DockPanelManager()->SaveToStream(stream);
}

bool TQuorDockMainForm::LoadFromStream(QIODevice& stream) {
    return DockPanelManager()->LoadFromStream(stream);
}

QWidget* TQuorDockMainForm::GetMenuBar() const {
    return FFormLayout->GetMenuBar();
}

void TQuorDockMainForm::SetMenuBar(QWidget* menuBar) {
    FFormLayout->SetMenuBar(menuBar);
}

QWidget* TQuorDockMainForm::GetStatusBar() const {
    return FFormLayout->GetStatusBar();
}

void TQuorDockMainForm::SetStatusBar(QWidget* statusBar) {
    FFormLayout->SetStatusBar(statusBar);
}

QWidget* TQuorDockMainForm::GetCentralControl() const {
    return FFormLayout->GetCentralControl();
}

void TQuorDockMainForm::SetCentralControl(QWidget* control) {
    FFormLayout->SetCentralControl(control);
}

} // namespace Quor
