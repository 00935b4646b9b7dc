/*
 * Draws a docked panel's caption and up to three buttons (close, auto-hide pin, menu), laid out
 * from the right edge and transposed when the bar is vertical. Button clicks call the TNotifyEvent
 * members OnCloseClick, OnAutoHideClick and OnMenuClick, which the owning layout sets and clears.
 * Caption and icon colours come from the manager's theme, or from the Qt palette when there is
 * none, and switch to the highlight colours while the title is active. The mouse handlers drive
 * the manager's drag-drop object: a press arms a drag and records FPressPos, a move past the
 * threshold tears off the panel or its whole tabbed group, and a release before that stops the
 * drag. A double click floats or re-docks the panel through SwitchDockPanel.
 */
#include "Docking/QuorDockTitleBar.h"

#include "Base/QuorGeometry.h"
#include "Base/QuorPainter.h"
#include "Base/QuorText.h"
#include "Base/QuorThemeManager.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockDragDropObject.h"
#include "Docking/QuorDockLayoutPanel.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockWindow.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>

QUOR_UNIT("Source/Docking/QuorDockingTitleBar");

namespace Quor {

namespace {

// The layout side of each button in logical units; ButtonSpacing separates buttons from each other
// and from the right edge.
constexpr qreal ButtonSide = 15;
constexpr qreal ButtonSpacing = 2;
// The icon side is this share of the button's smaller pixel side. For example, a 20-pixel button
// gets a 14-pixel icon.
constexpr qreal IconShare = 0.7;

// Swaps the axes; applying it twice restores the rect, so the vertical layout is computed as a
// horizontal one.
QRectF Transposed(const QRectF& r) {
    return QRectF(r.y(), r.x(), r.height(), r.width());
}

TQuorThemeManager* ThemeOf(const TQuorDockPanelManagerBase* manager) {
    return manager ? manager->GetThemeManager() : nullptr;
}

TQuorThemeManager::IconKind IconOf(TQuorDockTitleBarButton::Role role, bool checked) {
    switch (role) {
    case TQuorDockTitleBarButton::CloseButton:
        return TQuorThemeManager::TitleBarCloseIcon;
    case TQuorDockTitleBarButton::MenuButton:
        return TQuorThemeManager::TitleBarMenuIcon;
    default:
        // Every role other than close and menu gets the pin icon, shown as pinned while checked.
        return checked ? TQuorThemeManager::TitleBarPinnedIcon : TQuorThemeManager::TitleBarPinIcon;
    }
}

} // namespace

TQuorDockTitleBarButton::TQuorDockTitleBarButton(Role role, TQuorDockTitleBar* titleBar)
    : TQuorSpeedButton(titleBar)
    , FTitleBar(titleBar)
    , FRole(role) {
    resize(14, 14);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The buttons never take keyboard focus, so clicking one does not move focus away from the
    // panel.
    setFocusPolicy(Qt::NoFocus);
}

void TQuorDockTitleBarButton::SetChecked(bool value) {
    if (value == FChecked)
        return;
    FChecked = value;
    update();
}

void TQuorDockTitleBarButton::paintEvent(QPaintEvent* event) {
    TQuorSpeedButton::paintEvent(event);
    QuorGuard([&] {
        TQuorThemeManager* theme = ThemeOf(FTitleBar->GetManager());
        if (!theme)
            return;
        TQuorPainter painter(this);
        const TRect bounds = painter.ToPixelRect(QRectF(rect()));
        const int side = int(Round(IconShare * qMin(bounds.Width(), bounds.Height())));
        // The icon is tinted with the caption's font colour and drawn centred over the base
        // button's painting; without a theme no icon is drawn.
        QImage icon = theme->GetIcon(IconOf(FRole, FChecked), TSize(side, side));
        VireoSetShadeColor(icon, FTitleBar->GetFontColor(), false);
        painter.DrawBitmap(AlignedRect(TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                       TSize(side, side), bounds),
                           icon, false);
    });
}

void TQuorDockTitleBarButton::mousePressEvent(QMouseEvent* event) {
    // With a popup menu, a left press opens the menu under the button's bottom-left corner and
    // never reaches the base button.
    if (event->button() == Qt::LeftButton && FPopupMenu) {
        FPopupMenu->popup(mapToGlobal(QPoint(0, height())));
        event->accept();
        return;
    }
    TQuorSpeedButton::mousePressEvent(event);
}

TQuorDockTitleBar::TQuorDockTitleBar(TQuorDockPanelManagerBase* manager, QWidget* owner)
    : TQuorCustomStyledControl(owner)
    , FManager(manager)
    , FPressPos(CursorPositionInvalid) {
    SetStyleLookup("menuitemstyle");
    // The buttons start hidden; SetDockFeatures shows them.
    FCloseButton = CreateButton(TQuorDockTitleBarButton::CloseButton, &TQuorDockTitleBar::OnCloseClick);
    FAutoHideButton =
        CreateButton(TQuorDockTitleBarButton::AutohideButton, &TQuorDockTitleBar::OnAutoHideClick);
    FMenuButton = CreateButton(TQuorDockTitleBarButton::MenuButton, &TQuorDockTitleBar::OnMenuClick);
}

TQuorDockTitleBarButton* TQuorDockTitleBar::CreateButton(TQuorDockTitleBarButton::Role role,
                                                         TNotifyEvent TQuorDockTitleBar::*event) {
    auto* button = new TQuorDockTitleBarButton(role, this);
    button->hide();
    // The member pointer lets one lambda read whichever handler is assigned at click time, and a
    // null handler is skipped.
    connect(button, &QToolButton::clicked, this, [this, event] {
        QuorGuard([&] {
            // A copy: the handler may unwire this very event while it runs.
            const TNotifyEvent handler = this->*event;
            if (handler)
                handler(this);
        });
    });
    return button;
}

void TQuorDockTitleBar::SetOrientation(Qt::Orientation orientation) {
    if (orientation == FOrientation)
        return;
    FOrientation = orientation;
    UpdateButtons();
}

bool TQuorDockTitleBar::IsCloseButtonVisible() const {
    return !FCloseButton->isHidden();
}

void TQuorDockTitleBar::SetCloseButtonVisible(bool value) {
    SetButtonVisible(FCloseButton, value);
}

bool TQuorDockTitleBar::IsAutoHideButtonVisible() const {
    return !FAutoHideButton->isHidden();
}

void TQuorDockTitleBar::SetAutoHideButtonVisible(bool value) {
    SetButtonVisible(FAutoHideButton, value);
}

bool TQuorDockTitleBar::IsMenuButtonVisible() const {
    return !FMenuButton->isHidden();
}

void TQuorDockTitleBar::SetMenuButtonVisible(bool value) {
    SetButtonVisible(FMenuButton, value);
}

void TQuorDockTitleBar::SetButtonVisible(TQuorDockTitleBarButton* button, bool value) {
    // Relayout and repaint happen only when the visibility actually changes.
    if (value == !button->isHidden())
        return;
    button->setVisible(value);
    UpdateButtons();
    update();
}

void TQuorDockTitleBar::SetAutoHideButtonState(bool checked) {
    if (checked == FAutoHideButton->IsChecked())
        return;
    FAutoHideButton->SetChecked(checked);
    update();
}

void TQuorDockTitleBar::SetButtonMenu(QMenu* menu) {
    FMenuButton->SetPopupMenu(menu);
}

void TQuorDockTitleBar::SetDockFeatures(TQuorDockPanelFeatures features) {
    SetCloseButtonVisible(features.Contains(DockPanelClosable));
    SetAutoHideButtonVisible(features.Contains(DockPanelAutoHide));
    SetMenuButtonVisible(features.Contains(DockPanelMenuButton));
}

void TQuorDockTitleBar::SetTitle(const QString& title) {
    if (title == FTitle)
        return;
    FTitle = title;
    update();
}

void TQuorDockTitleBar::SetTitleActive(bool value) {
    if (value == FTitleActive)
        return;
    FTitleActive = value;
    update();
    // The buttons' icons take the caption's colour.
    for (TQuorDockTitleBarButton* button : {FCloseButton, FAutoHideButton, FMenuButton})
        button->update();
}

// The caption of the active panel is drawn in the palette's highlight colours, as selected items are.
TAlphaColor TQuorDockTitleBar::GetFontColor() const {
    if (const TQuorThemeManager* theme = ThemeOf(FManager))
        return FTitleActive ? theme->Palette().GetHighlightedText() : theme->Palette().GetText();
    return FromQColor(palette().color(FTitleActive ? QPalette::HighlightedText : QPalette::WindowText));
}

TAlphaColor TQuorDockTitleBar::GetBackgroundColor() const {
    if (const TQuorThemeManager* theme = ThemeOf(FManager))
        return FTitleActive ? theme->Palette().GetHighlight() : theme->Palette().GetBase();
    return FromQColor(palette().color(FTitleActive ? QPalette::Highlight : QPalette::Base));
}

bool TQuorDockTitleBar::GetButtonRect(const QRectF& area, QRectF& rect,
                                      TQuorDockTitleBarButton::Role role) const {
    const bool vertical = FOrientation == Qt::Vertical;
    const QRectF a = vertical ? Transposed(area) : area;
    // Visible buttons are placed right to left in this order. The float slot follows FFloatable,
    // and every later button moves left to make room for it.
    const struct {
        TQuorDockTitleBarButton::Role Role;
        bool Visible;
    } order[] = {{TQuorDockTitleBarButton::CloseButton, IsCloseButtonVisible()},
                 {TQuorDockTitleBarButton::AutohideButton, IsAutoHideButtonVisible()},
                 {TQuorDockTitleBarButton::FloatButton, FFloatable},
                 {TQuorDockTitleBarButton::MenuButton, IsMenuButtonVisible()}};
    qreal right = a.right() - ButtonSpacing;
    bool found = false;
    QRectF result;
    for (const auto& element : order) {
        if (!element.Visible)
            continue;
        // Each button is ButtonSide square and vertically centred. For example, width 100 with
        // close and menu visible places close at x 83–98 and menu at x 66–81.
        const QRectF button(right - ButtonSide, a.top() + (a.height() - ButtonSide) / 2, ButtonSide,
                            ButtonSide);
        // A hidden role is never matched, so the method returns false for it.
        if (element.Role == role) {
            result = button;
            found = true;
        }
        right = button.left() - ButtonSpacing;
    }
    if (role == TQuorDockTitleBarButton::Text) {
        // The text takes whatever is left of the last button; in the example above that is 0–64.
        // An empty remainder returns false.
        result = QRectF(a.left(), a.top(), qMax<qreal>(0, right - a.left()), a.height());
        found = !result.isEmpty();
    }
    rect = vertical ? Transposed(result) : result;
    return found;
}

qreal TQuorDockTitleBar::CalcTitleBarHeight() const {
    const float scale = GetScaleFactorForControl(this);
    // The font height is rounded to whole pixels at the control's scale, a margin is added on each
    // side, and the result is converted back to logical units, so the bar height lands on a pixel
    // boundary.
    const int textPixels = ToPixel(float(QFontMetricsF(font()).height()), scale);
    return FromPixel(textPixels + 2 * int(PM_DockControlTitleMargin), scale);
}

void TQuorDockTitleBar::UpdateButtons() {
    QRectF area = QRectF(QPointF(0, 0), QSizeF(size()));
    if (FOrientation == Qt::Vertical)
        area = Transposed(area);
    // The inset is applied in horizontal coordinates and transposed back, so FTitleAreaRect holds
    // widget coordinates that GetButtonRect transposes again.
    area.adjust(PM_DockControlFrameWidth, PM_DockControlFrameWidth, -PM_DockControlFrameWidth,
                -PM_DockControlFrameWidth);
    FTitleAreaRect = FOrientation == Qt::Vertical ? Transposed(area) : area;
    for (TQuorDockTitleBarButton* button : {FCloseButton, FAutoHideButton, FMenuButton}) {
        QRectF r;
        // Buttons that are hidden keep their old geometry.
        if (GetButtonRect(FTitleAreaRect, r, button->GetRole()))
            button->setGeometry(ToQRect(RoundRect(r)));
    }
}

void TQuorDockTitleBar::resizeEvent(QResizeEvent* event) {
    TQuorCustomStyledControl::resizeEvent(event);
    QuorGuard([&] { UpdateButtons(); });
}

void TQuorDockTitleBar::paintEvent(QPaintEvent*) {
    QuorGuard([&] {
        TQuorPainter painter(this);
        painter.FillRect(painter.ToPixelRect(QRectF(rect())), GetBackgroundColor());
        QRectF text;
        // With no room left for text, only the background is painted.
        if (!GetButtonRect(FTitleAreaRect, text, TQuorDockTitleBarButton::Text))
            return;
        painter.SetFont(font());
        painter.SetTextColor(GetFontColor());
        painter.DrawText(painter.ToPixelRect(text), FTitle, false, 0, TAlignment::taLeftJustify,
                         TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);
    });
}

} // namespace Quor

namespace Quor {

void TQuorDockTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TQuorCustomStyledControl::mouseDoubleClickEvent(event);
        return;
    }
    QuorGuard([&] {
        // The title bar lies in the panel's inner layout.
        QWidget* layout = parentWidget();
        auto* panel = qobject_cast<TQuorDockControlPanel*>(layout ? layout->parentWidget() : nullptr);
        // Acts only when there is a manager and the panel sits in a tabbed layout.
        if (!panel || !FManager ||
            !IsLayoutPanelSupported(panel->GetParentPanel(), TQuorDockLayoutPanel::Tabbed))
            return;
        const TQuorDockPanelFeatures features = panel->GetFeatures();
        if (!features.Contains(DockPanelFloatable) ||
            !features.Contains(DockPanelFloatableByCaptionDoubleClick))
            return;
        // An auto-hidden panel also needs the auto-hide feature before it can be switched.
        if (panel->IsAutoHide() && !features.Contains(DockPanelAutoHide))
            return;
        FManager->SwitchDockPanel(panel);
    });
    // The event is accepted even when no switch happened.
    event->accept();
}

// ---------------------------------------------------------------- dragging

TQuorDockControlPanel* TQuorDockTitleBar::OwnerPanel() const {
    // The title bar lies in the panel's inner layout.
    QWidget* layout = parentWidget();
    return qobject_cast<TQuorDockControlPanel*>(layout ? layout->parentWidget() : nullptr);
}

TQuorDockWindow* TQuorDockTitleBar::WholeWindow() const {
    if (TQuorDockControlPanel* panel = OwnerPanel()) {
        // The panel's top dock window moves as a whole only when that window's own title bar is
        // hidden.
        auto* window = dynamic_cast<TQuorDockWindow*>(panel->TopDockWindow());
        if (window && window->GetTitleBar() && window->GetTitleBar()->isHidden())
            return window;
        return nullptr;
    }
    QWidget* layout = parentWidget();
    // A title bar that is not inside a panel belongs to a window form and carries that form's dock
    // window.
    auto* form = qobject_cast<TQuorDockWindowForm*>(layout ? layout->parentWidget() : nullptr);
    return form ? form->GetDockWindow() : nullptr;
}

void TQuorDockTitleBar::RunDrag(TQuorDockPanelBase* subject, const QPointF& offset) {
    TQuorDockDragDropObject* drag = FManager ? FManager->GetDragDropObject() : nullptr;
    if (drag)
        drag->RunDrag(subject, offset);
}

void TQuorDockTitleBar::mousePressEvent(QMouseEvent* event) {
    TQuorDockDragDropObject* drag = FManager ? FManager->GetDragDropObject() : nullptr;
    if (event->button() != Qt::LeftButton || !drag) {
        TQuorCustomStyledControl::mousePressEvent(event);
        return;
    }
    event->accept();
    QuorGuard([&] {
        TQuorDockControlPanel* panel = OwnerPanel();
        // A panel without the floatable feature gets no drag; the press is still accepted.
        if (panel && !panel->GetFeatures().Contains(DockPanelFloatable))
            return;
        if (auto* group =
                qobject_cast<TQuorDockTabbedLayoutPanel*>(panel ? panel->GetParentPanel() : nullptr))
            group->RestoreFocus();
        if (TQuorDockWindow* window = WholeWindow(); window && window->GetLayoutPanel()) {
            // A whole window is dragged at once from the rounded press point, with no threshold
            // and no mouse grab.
            drag->StartDrag();
            RunDrag(window->GetLayoutPanel(),
                    QPointF(RoundPoint(event->globalPosition()).X, RoundPoint(event->globalPosition()).Y));
            return;
        }
        if (!panel)
            return;
        FPressPos = event->globalPosition();
        // The grab keeps move and release events arriving here while the drag is armed.
        grabMouse();
        drag->StartDrag();
    });
}

void TQuorDockTitleBar::mouseMoveEvent(QMouseEvent* event) {
    TQuorDockDragDropObject* drag = FManager ? FManager->GetDragDropObject() : nullptr;
    if (FPressPos == CursorPositionInvalid || !drag || !drag->IsDragStart()) {
        TQuorCustomStyledControl::mouseMoveEvent(event);
        return;
    }
    QuorGuard([&] {
        if (!TQuorDockDragDropObject::IsPastDragThreshold(event->globalPosition() - FPressPos,
                                                          GetScaleFactorForControl(this)))
            return;
        TQuorDockControlPanel* panel = OwnerPanel();
        if (!panel)
            return;
        // The whole group goes when every panel of it may float.
        TQuorDockPanelBase* subject = panel;
        if (TQuorDockPanelBase* group = panel->GetParentPanel()) {
            bool all = true;
            // The tabbed group is torn off as a whole when all of its control panels are
            // floatable; otherwise only this panel goes.
            for (TQuorDockControlPanel* member : GetControlPanels(group))
                all = all && member->GetFeatures().Contains(DockPanelFloatable);
            if (all && IsLayoutPanelSupported(group, TQuorDockLayoutPanel::Tabbed))
                subject = group;
        }
        const QPointF press = FPressPos;
        releaseMouse();
        // The drag uses the press point rather than the current one, and the bar is disarmed and
        // released before RunDrag takes over.
        FPressPos = CursorPositionInvalid;
        RunDrag(subject, press);
    });
}

void TQuorDockTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (FPressPos == CursorPositionInvalid) {
        TQuorCustomStyledControl::mouseReleaseEvent(event);
        return;
    }
    FPressPos = CursorPositionInvalid;
    TQuorDockDragDropObject* drag = FManager ? FManager->GetDragDropObject() : nullptr;
    // The drag is still only started when the mouse never passed the threshold, so it is stopped
    // here and no tear-off happens.
    if (drag && drag->IsDragStart()) {
        releaseMouse();
        QuorGuard([&] { drag->StopDrag(); });
    }
}

} // namespace Quor
