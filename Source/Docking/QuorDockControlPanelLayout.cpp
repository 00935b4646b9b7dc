/*
 * Places a control panel's title bar and its content inside the panel. Each setter changes one
 * input (the title bar, its visibility, the content or the title orientation) and then calls
 * UpdateLayout. UpdateLayout recomputes the title strip and the content rectangle from the
 * widget's current size, and resizeEvent runs it again on every resize. The title bar's default
 * height is the strip's thickness, laid along the top or, when vertical, down the left edge.
 */
#include "Docking/QuorDockControlPanelLayout.h"

#include "Docking/QuorDockTitleBar.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorTypes.h"

QUOR_UNIT("Source/Docking/QuorDockingControlPanel");

namespace Quor {

TQuorDockControlPanelLayout::TQuorDockControlPanelLayout(QWidget* parent)
    : QWidget(parent) {}

void TQuorDockControlPanelLayout::SetTitleBar(TQuorDockTitleBar* titleBar) {
    // The title bar is set once: a second call trips the assertion, and no setter replaces it
    // later.
    QUOR_ASSERT(!FTitleBar);
    FTitleBar = titleBar;
    FTitleBar->setParent(this);
    FTitleBar->show();
    UpdateLayout();
}

void TQuorDockControlPanelLayout::SetTitleBarVisible(bool value) {
    // Without a title bar there is nothing to show or hide; an unchanged value skips the relayout.
    if (!FTitleBar || value == IsTitleBarVisible())
        return;
    FTitleBar->setVisible(value);
    UpdateLayout();
}

bool TQuorDockControlPanelLayout::IsTitleBarVisible() const {
    return FTitleBar && !FTitleBar->isHidden();
}

void TQuorDockControlPanelLayout::SetContent(QWidget* content) {
    if (content == FContent)
        return;
    if (FContent)
        FContent->setParent(nullptr);
    FContent = content;
    if (FContent) {
        FContent->setParent(this);
        FContent->show();
    }
    UpdateLayout();
}

void TQuorDockControlPanelLayout::SetVerticalTitleBar(bool value) {
    if (value == FVerticalTitleBar)
        return;
    FVerticalTitleBar = value;
    UpdateLayout();
}

void TQuorDockControlPanelLayout::UpdateLayout() {
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    FContentRect = bounds;
    // A hidden title bar gives its strip to the content, which keeps the full bounds. Example: a
    // 200x100 panel with a 20-high bar gets title (0,0,200,20) and content (0,20,200,80)
    // horizontally, or title (0,0,20,100) and content (20,0,180,100) when vertical.
    if (FTitleBar && !FTitleBar->isHidden()) {
        const qreal height = FTitleBar->GetDefaultSize().height();
        QRectF title;
        if (FVerticalTitleBar) {
            title = QRectF(0, 0, height, bounds.height());
            FContentRect.setLeft(height);
        } else {
            title = QRectF(0, 0, bounds.width(), height);
            FContentRect.setTop(height);
        }
        FTitleBar->setGeometry(ToQRect(RoundRect(title)));
    }
    if (FContent)
        FContent->setGeometry(ToQRect(RoundRect(FContentRect)));
}

void TQuorDockControlPanelLayout::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so the layout reads the new size().
    QWidget::resizeEvent(event);
    QuorGuard([&] { UpdateLayout(); });
}

} // namespace Quor
