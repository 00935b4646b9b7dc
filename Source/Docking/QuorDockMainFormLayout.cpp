/*
 * Keeps the dock site's root layout filling its form and binds a panel manager to it. When a full
 * manager is set or replaced, its dock site moves into this layout or out of it. On every resize
 * the manager lays the dock site out again.
 */
#include "Docking/QuorDockMainFormLayout.h"

#include "Docking/QuorDockPanelManager.h"
#include "Platform/QuorAssert.h"

#include <QEvent>

QUOR_UNIT("Source/Docking/QuorDockingMainFormLayout");

namespace Quor {

namespace {

// Only a full TQuorDockPanelManager can take or give up a root layout. A manager of the base kind
// is stored but never bound.
TQuorDockPanelManager* FullManager(TQuorDockPanelManagerBase* manager) {
    return dynamic_cast<TQuorDockPanelManager*>(manager);
}

} // namespace

TQuorDockMainFormLayout::TQuorDockMainFormLayout(QWidget* owner)
    : QWidget(owner) {}

TQuorDockMainFormLayout::~TQuorDockMainFormLayout() {
    // A manager still bound moves its dock site out before the layout's children go.
    if (TQuorDockPanelManager* manager = FullManager(FDockPanelManager)) {
        // A destructor must not throw, so a failure while moving the site out is reported and
        // swallowed.
        try {
            manager->SetRootLayout(nullptr);
        } catch (const std::exception& error) {
            ReportException(error);
        }
    }
}

void TQuorDockMainFormLayout::SetDockPanelManager(TQuorDockPanelManagerBase* manager) {
    // Setting the same manager again returns here, so the manager is not unbound and bound again.
    if (manager == FDockPanelManager)
        return;
    // The old manager lets go before the field changes, and the new one binds only after the field
    // holds it.
    if (TQuorDockPanelManager* previous = FullManager(FDockPanelManager))
        previous->SetRootLayout(nullptr);
    FDockPanelManager = manager;
    if (TQuorDockPanelManager* next = FullManager(manager))
        next->SetRootLayout(this);
}

void TQuorDockMainFormLayout::SetClientAligned(bool value) {
    if (value == FClientAligned)
        return;
    FClientAligned = value;
    // Without a parent the flag is only recorded, and no event filter is installed.
    if (!parentWidget())
        return;
    if (value) {
        parentWidget()->installEventFilter(this);
        // The layout is sized now, so it does not wait for the parent's next resize.
        setGeometry(parentWidget()->contentsRect());
    } else {
        parentWidget()->removeEventFilter(this);
    }
}

bool TQuorDockMainFormLayout::eventFilter(QObject* watched, QEvent* event) {
    if (FClientAligned && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->contentsRect());
    // The base result is passed on, so the resize still reaches the parent.
    return QWidget::eventFilter(watched, event);
}

void TQuorDockMainFormLayout::UpdateGeometry() {
    if (TQuorDockPanelManager* manager = FullManager(FDockPanelManager))
        manager->UpdateGeometry();
}

void TQuorDockMainFormLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The dock site is laid out again only after the widget's own resize handling has run.
    QuorGuard([&] { UpdateGeometry(); });
}

} // namespace Quor
