/*
 * Holds the state every dock tree node shares: its engine, parent, window, dock size, ID, geometry
 * and its own visibility. Kinds that hold children override the child methods, whose base versions
 * assert. SetParentPanel is where every parent change happens. It unlinks the panel from the old
 * parent, reparents the widget, links it to the new parent and marks the engine's layout dirty.
 * The screen rectangle helpers convert logical widget coordinates to screen pixels with the
 * control's scale.
 */
#include "Docking/QuorDockPanelBase.h"

#include "Base/QuorPainter.h"
#include "Docking/QuorDockLayoutEngineBase.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockWindowBase.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

QUOR_UNIT("Source/Docking/QuorDockingPanel");

namespace Quor {

// A panel starts with no parent widget, so it is a detached top-level widget. Its dock size starts
// at the default.
TQuorDockPanelBase::TQuorDockPanelBase(TQuorDockLayoutEngineBase* layoutEngine)
    : QWidget(nullptr)
    , FLayoutEngine(layoutEngine)
    , FDockSize(DockPanelDefaultSize) {
    QUOR_ASSERT(layoutEngine);
}

TQuorDockPanelBase::~TQuorDockPanelBase() {
    // A panel is destroyed only after it left the tree; when that rule is broken the tree is repaired first
    // so no parent keeps a pointer to the dead panel.
    if (FParentPanel || FDockWindow) {
        // The assertion is reported even when only the dock window is still set, but only the
        // parent link is repaired.
        ReportException(EQuorAssertionFailed(QuorUnitPath, __LINE__));
        if (FParentPanel) {
            try {
                FParentPanel->RemoveChildPanel(this);
            } catch (const std::exception& error) {
                ReportException(error);
            }
            FParentPanel = nullptr;
        }
    }
}

void TQuorDockPanelBase::Register() {
    FLayoutEngine->AddDockPanelToList(this);
}

void TQuorDockPanelBase::Unregister() noexcept {
    try {
        FLayoutEngine->RemoveDockPanelFromList(this);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

// A leaf has no children. Layout kinds override this and RemoveChildPanel.
void TQuorDockPanelBase::InsertChildPanel(TQuorDockPanelBase*) {
    QUOR_ASSERT(false);
}

void TQuorDockPanelBase::RemoveChildPanel(TQuorDockPanelBase*) {
    QUOR_ASSERT(false);
}

TQuorDockPanelArray TQuorDockPanelBase::FindPanels(const QString& className) {
    // A leaf answers itself on an exact class-name match, and nothing otherwise.
    if (GetClassName() == className)
        return {this};
    return {};
}

TQuorDockPanelBase* TQuorDockPanelBase::Clone(TQuorDockPanelMap*) {
    QUOR_ASSERT(false);
    return nullptr;
}

void TQuorDockPanelBase::Assign(TQuorDockPanelBase* source, TQuorDockPanelMap*) {
    QUOR_ASSERT(source);
    // Copies only the dock size. The ID, geometry, parent and window stay as they are.
    FDockSize = source->FDockSize;
}

int TQuorDockPanelBase::ContainsPanel(const TQuorDockPanelBase* panel) const {
    return panel == this ? 1 : -1;
}

void TQuorDockPanelBase::SetParentPanel(TQuorDockPanelBase* panel) {
    if (panel == FParentPanel)
        return;
    // The old parent lets go first, so the panel is never a child of two parents at once.
    if (FParentPanel)
        FParentPanel->RemoveChildPanel(this);
    FParentPanel = panel;
    SetPlatformParent(panel);
    // While the engine is loading, neither side is told of the change. The layout is still marked
    // dirty in every case, including a detach to nil.
    const bool notify = !FLayoutEngine->IsLoading();
    if (panel) {
        panel->InsertChildPanel(this);
        if (notify)
            panel->ChildLayoutChanged();
    }
    if (notify)
        ParentLayoutChanged();
    FLayoutEngine->SetLayoutDirty();
}

void TQuorDockPanelBase::SetPlatformParent(QWidget* parent) {
    if (parentWidget() == parent)
        return;
    // QWidget::setParent hides the widget (through setVisible), so the panel's own visibility is put back.
    const bool visible = FVisible;
    setParent(parent);
    FVisible = visible;
    // After a move to nil, the widget is left hidden, so a detached panel never opens as a window.
    if (parent)
        QWidget::setVisible(visible);
}

void TQuorDockPanelBase::setVisible(bool visible) {
    // The panel's own visibility is recorded even when the widget is not shown, so a later
    // SetPlatformParent can apply it.
    FVisible = visible;
    // A detached panel is a hidden top-level widget; showing it would open a window.
    if (parentWidget() || !visible)
        QWidget::setVisible(visible);
}

void TQuorDockPanelBase::GetMinMaxData(TQuorDockMinMaxSize& minMaxSize) const {
    minMaxSize.MinSize = QSizeF(0, 0);
    minMaxSize.MaxSize = QSizeF(DockPanelMaxSize, DockPanelMaxSize);
}

void TQuorDockPanelBase::UpdatePanel(bool activateChanged) {
    // Walks up to the root of the tree, and at the root passes the update to its window. A root
    // with no window does nothing.
    if (FParentPanel)
        FParentPanel->UpdatePanel(activateChanged);
    else if (FDockWindow)
        FDockWindow->UpdatePanel(activateChanged);
}

void TQuorDockPanelBase::SetGeometry(const QRectF& rect) {
    FGeometry = rect;
    // The exact rectangle is kept for the layout arithmetic, and only the widget's placement is
    // rounded.
    setGeometry(ToQRect(RoundRect(rect)));
}

TRect TQuorDockPanelBase::ScreenRect() const {
    return MapToScreenRect(this);
}

QString TQuorDockPanelBase::GetClassName() const {
    const QString name = QString::fromLatin1(metaObject()->className());
    // The last "::" is used, so with nested namespaces only the bare name is left. For example,
    // "Quor::TQuorDockControlPanel" gives "TQuorDockControlPanel", and the +2 skips both colons.
    const qsizetype separator = name.lastIndexOf(QLatin1String("::"));
    return separator < 0 ? name : name.mid(separator + 2);
}

TQuorDockPanelManagerBase* TQuorDockPanelBase::DockManager() const {
    return FLayoutEngine->DockManager();
}

TQuorDockWindowBase* TQuorDockPanelBase::TopDockWindow() const {
    // The walk starts at this panel, so a root panel with its own window answers that window.
    for (const TQuorDockPanelBase* panel = this; panel; panel = panel->FParentPanel)
        if (panel->FDockWindow)
            return panel->FDockWindow;
    return nullptr;
}

int GetPanelIndex(const TQuorDockPanelArray& panels, const TQuorDockPanelBase* panel) {
    // indexOf takes the array's element type, so the const is cast away for the lookup only.
    return int(panels.indexOf(const_cast<TQuorDockPanelBase*>(panel)));
}

TRect MapToScreenRect(const QWidget* control) {
    if (!control)
        return {};
    return MapToScreenRect(control, QRectF(QPointF(0, 0), QSizeF(control->size())));
}

TRect MapToScreenRect(const QWidget* control, const QRectF& local) {
    if (!control)
        return {};
    // Screen pixels for origin and size alike, as forms report their screen geometry.
    const float scale = GetScaleFactorForControl(control);
    // The origin goes through mapToGlobal before scaling. The size is only scaled, since sizes
    // have no position to map.
    const TPoint topLeft = ToPixelPoint(control->mapToGlobal(local.topLeft()), scale);
    const TSize size = ToPixelSize(local.size(), scale);
    return TRect(topLeft, size.cx, size.cy);
}

} // namespace Quor
