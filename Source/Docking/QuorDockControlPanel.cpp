/*
 * Implements an application panel with a title bar, a content layout and five command actions.
 * Most commands hand the request to the manager and let it move the panel. Docked, floating,
 * auto-hide, closed and active states are derived on demand from the parent panel and the top dock
 * window. ParentLayoutChanged feeds UpdateActions, which enables the commands for the current
 * state. Construction registers the panel and builds its layout before setting the title.
 * Destruction detaches the panel from any remaining parent before it unregisters.
 */
#include "Docking/QuorDockControlPanel.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockControlPanelLayout.h"
#include "Docking/QuorDockEmptyContent.h"
#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockLayoutPanel.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockTitleBar.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QAction>
#include <QMenu>

QUOR_UNIT("Source/Docking/QuorDockingControlPanel");

namespace Quor {

namespace {

// A panel built from a manager requires a non-null manager; the delegated constructor uses its
// engine.
TQuorDockLayoutEngineBase* EngineOf(TQuorDockPanelManagerBase* manager) {
    QUOR_ASSERT(manager);
    return manager->GetLayoutEngineBase();
}

} // namespace

TQuorDockControlPanel::TQuorDockControlPanel(TQuorDockPanelManagerBase* manager, const QString& title)
    : TQuorDockControlPanel(EngineOf(manager), title) {}

TQuorDockControlPanel::TQuorDockControlPanel(TQuorDockLayoutEngineBase* layoutEngine, const QString& title)
    : TQuorDockPanelBase(layoutEngine) {
    setFocusPolicy(Qt::StrongFocus);
    Register();
    // InitializePanel creates FLayout and the title bar, which SetTitle, SetMenuButton and
    // SetFeatures all dereference, so it must come before them.
    InitializePanel(title);
    SetTitle(title);
}

TQuorDockControlPanel::~TQuorDockControlPanel() {
    // The destructor of the base repairs the tree when a docked panel is destroyed; the parent's removal
    // handler still sees a control panel here.
    if (GetParentPanel()) {
        // A panel still having a parent here is reported as an assertion failure, then detached so
        // the tree is not left pointing at it.
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
        try {
            TQuorDockPanelBase::SetParentPanel(nullptr);
        } catch (const std::exception& error) {
            ReportException(error);
        }
    }
    Unregister();
}

void TQuorDockControlPanel::InitializePanel(const QString& title) {
    FLayout = new TQuorDockControlPanelLayout(this);
    FLayout->SetTitleBar(new TQuorDockTitleBar(DockManager(), this));
    FLayout->GetTitleBar()->SetTitle(title);

    // Each action is owned by the panel and runs its handler through QuorGuard, so exceptions do
    // not escape the triggered signal.
    FAutoHideAction = CreateAction("Auto Hide", &TQuorDockControlPanel::AutoHideChangedEvent);
    FFloatAction = CreateAction("Float", &TQuorDockControlPanel::FloatingChangedEvent);
    FDockAction = CreateAction("Dock", &TQuorDockControlPanel::DockableChangedEvent);
    FHideAction = CreateAction("Hide", &TQuorDockControlPanel::HideChangedEvent);
    FVisibleAction = CreateAction("Visible", &TQuorDockControlPanel::VisibleChangedEvent);
    FVisibleAction->setCheckable(true);

    // The Visible action is not added to the menu; it is only reachable through GetVisibleAction.
    auto* menu = new QMenu(this);
    menu->addAction(FFloatAction);
    menu->addAction(FDockAction);
    menu->addAction(FAutoHideAction);
    menu->addAction(FHideAction);
    SetMenuButton(menu);

    SetFeatures(DefaultDockPanelFeatures);
    UpdateActions();
}

QAction* TQuorDockControlPanel::CreateAction(const QString& text, void (TQuorDockControlPanel::*handler)()) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, [this, handler] { QuorGuard([&] { (this->*handler)(); }); });
    return action;
}

QWidget* TQuorDockControlPanel::GetContent() const {
    return FLayout->GetContent();
}

void TQuorDockControlPanel::SetContent(QWidget* control) {
    FLayout->SetContent(control);
    update();
}

void TQuorDockControlPanel::SetTitle(const QString& title) {
    // An unchanged title skips the title bar update.
    if (title == FTitle)
        return;
    FTitle = title;
    GetTitleBar()->SetTitle(title);
}

void TQuorDockControlPanel::SetMenuButton(QMenu* menu) {
    FMenuButton = menu;
    GetTitleBar()->SetButtonMenu(menu);
}

TQuorDockPanelFeatures TQuorDockControlPanel::GetFeatures() const {
    const TQuorDockPanelManagerBase* manager = DockManager();
    // Only features present both in the manager's defaults and in this panel's request take
    // effect. With no manager the result is empty.
    return manager ? manager->GetDefaultFeatures() * FFeatures : TQuorDockPanelFeatures();
}

void TQuorDockControlPanel::SetFeatures(TQuorDockPanelFeatures features) {
    if (features == FFeatures)
        return;
    FFeatures = features;
    // The title bar shows the buttons of the features in effect.
    GetTitleBar()->SetDockFeatures(GetFeatures());
    update();
}

TQuorDockTitleBar* TQuorDockControlPanel::GetTitleBar() const {
    return FLayout->GetTitleBar();
}

bool TQuorDockControlPanel::IsAutoHide() const {
    return GetParentPanel() && GetParentPanel()->IsAutoHide();
}

bool TQuorDockControlPanel::IsFloat() const {
    // A floating panel is attached, not auto-hidden, and its top dock window is one the engine
    // reports as floating.
    return GetParentPanel() && !IsAutoHide() && GetLayoutEngine()->IsFloatingWindow(TopDockWindow());
}

bool TQuorDockControlPanel::IsActive() const {
    // Active means the parent is a tabbed layout whose active panel is this one; any other parent
    // gives false.
    const auto* tabbed = qobject_cast<const TQuorDockTabbedLayoutPanel*>(GetParentPanel());
    return tabbed && tabbed->ActivePanel() == this;
}

void TQuorDockControlPanel::SetAutoHide(bool value) {
    // The setters and commands below do nothing without a manager.
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->SetDockPanelAutoHide(this, value);
}

void TQuorDockControlPanel::SetFloat(bool value) {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->SetDockPanelFloat(this, value);
}

void TQuorDockControlPanel::Activate() {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->ShowDockPanel(this, true);
}

void TQuorDockControlPanel::Deactivate() {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->ActiveDockPanelChanged(this, false);
}

void TQuorDockControlPanel::ShowPanel() {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->ShowDockPanel(this, true);
}

void TQuorDockControlPanel::ClosePanel() {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->CloseDockPanel(this);
}

// The menu actions only ever move toward their target state: Auto Hide and Float pass true, while
// Dock passes false to float.
void TQuorDockControlPanel::AutoHideChangedEvent() {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->SetDockPanelAutoHide(this, true);
}

void TQuorDockControlPanel::FloatingChangedEvent() {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->SetDockPanelFloat(this, true);
}

void TQuorDockControlPanel::DockableChangedEvent() {
    if (TQuorDockPanelManagerBase* manager = DockManager())
        manager->SetDockPanelFloat(this, false);
}

void TQuorDockControlPanel::HideChangedEvent() {
    if (DockManager())
        ClosePanel();
}

// The Visible action toggles: a closed panel is shown and an open one is closed.
void TQuorDockControlPanel::VisibleChangedEvent() {
    if (!DockManager())
        return;
    if (IsClosed())
        ShowPanel();
    else
        ClosePanel();
}

void TQuorDockControlPanel::SetParentPanel(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(!panel || IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Tabbed));
    TQuorDockPanelBase::SetParentPanel(panel);
}

void TQuorDockControlPanel::ParentLayoutChanged() {
    TQuorDockPanelBase::ParentLayoutChanged();
    UpdateActions();
}

// Example: a floating panel has Float and Auto Hide disabled and Dock and Hide enabled. A closed
// panel leaves only Visible enabled, and Visible is unchecked.
void TQuorDockControlPanel::UpdateActions() {
    GetTitleBar()->SetAutoHideButtonState(IsAutoHide());
    const bool closed = IsClosed();
    const bool docked = IsDocked();
    FFloatAction->setEnabled(docked);
    FDockAction->setEnabled(!closed && (IsFloat() || IsAutoHide()));
    FAutoHideAction->setEnabled(docked);
    FHideAction->setEnabled(!closed);
    FVisibleAction->setEnabled(true);
    FVisibleAction->setChecked(!closed);
}

void TQuorDockControlPanel::GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const {
    // The minimum comes from the widget's own minimum size. The maximum is the same constant on
    // both axes.
    minMaxSize.MinSize = QSizeF(minimumSize());
    minMaxSize.MaxSize = QSizeF(DockControlPanelMaxSize, DockControlPanelMaxSize);
}

TQuorDockPanelBase* TQuorDockControlPanel::Clone(TQuorDockPanelMap* panelMap) {
    if (panelMap)
        panelMap->insert(this, this);
    return nullptr;
}

void TQuorDockControlPanel::Assign(TQuorDockPanelBase* source, TQuorDockPanelMap* panelMap) {
    QUOR_ASSERT(qobject_cast<TQuorDockControlPanel*>(source));
    TQuorDockPanelBase::Assign(source, panelMap);
}

void TQuorDockControlPanel::resizeEvent(QResizeEvent* event) {
    TQuorDockPanelBase::resizeEvent(event);
    // The layout always fills the whole panel, title bar included.
    FLayout->setGeometry(rect());
}

void TQuorDockControlPanel::paintEvent(QPaintEvent*) {
    // Once content exists it covers the area, so nothing is painted here.
    if (GetContent())
        return;
    QuorGuard([&] { PaintEmptyContent(); });
}

void TQuorDockControlPanel::PaintEmptyContent() {
    TQuorPainter painter(this);
    // The layout's content rect is shifted by the layout's position into panel coordinates.
    const TRect content = painter.ToPixelRect(FLayout->GetContentRect().translated(FLayout->pos()));
    painter.FillRect(content, PanelDefaultColor);
    Quor::PaintEmptyContent(painter, content,
                            QString("The panel \"%1\" is not configured to show content.").arg(FTitle));
}

} // namespace Quor
