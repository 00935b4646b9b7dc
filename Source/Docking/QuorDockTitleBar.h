#pragma once
// The title bar of a control panel: the caption and the close, pin (auto-hide) and menu buttons. Its owner
// wires the buttons' clicks to OnCloseClick, OnAutoHideClick and OnMenuClick.

#include "Base/QuorStyledControls.h"
#include "Docking/QuorDockTypes.h"

#include <QPointer>

#include <functional>

#include <QMenu>

namespace Quor {

class TQuorDockPanelManagerBase;
class TQuorDockTitleBar;

class TQuorDockTitleBarButton : public TQuorSpeedButton {
    Q_OBJECT

public:
    enum Role {
        Content,
        CloseButton,
        MenuButton,
        FloatButton,
        AutohideButton,
        Text,
        Icon,
        EmptyPlace,
        RoleCount
    };

    TQuorDockTitleBarButton(Role role, TQuorDockTitleBar* titleBar);

    Role GetRole() const { return FRole; }
    bool IsChecked() const { return FChecked; }
    void SetChecked(bool value);
    QMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TQuorDockTitleBar* FTitleBar;
    Role FRole;
    bool FChecked = false;
    QPointer<QMenu> FPopupMenu;
};

class TQuorDockTitleBar : public TQuorCustomStyledControl {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TQuorDockTitleBar* sender)>;

    TQuorDockTitleBar(TQuorDockPanelManagerBase* manager, QWidget* owner);

    Qt::Orientation GetOrientation() const { return FOrientation; }
    void SetOrientation(Qt::Orientation orientation);
    bool IsCloseButtonVisible() const;
    void SetCloseButtonVisible(bool value);
    bool IsAutoHideButtonVisible() const;
    void SetAutoHideButtonVisible(bool value);
    bool IsMenuButtonVisible() const;
    void SetMenuButtonVisible(bool value);
    void SetAutoHideButtonState(bool checked);
    void SetButtonMenu(QMenu* menu);
    void SetDockFeatures(TQuorDockPanelFeatures features);
    QString GetTitle() const { return FTitle; }
    void SetTitle(const QString& title);
    bool IsTitleActive() const { return FTitleActive; }
    void SetTitleActive(bool value);
    QFont GetFont() const { return font(); }
    TAlphaColor GetFontColor() const;
    // The fill of the bar: the highlight colour while the caption is active, the base colour otherwise.
    TAlphaColor GetBackgroundColor() const;

    // The rectangle of a button role, or of the caption (role Text), inside `area`; false when the role has
    // no visible place.
    bool GetButtonRect(const QRectF& area, QRectF& rect, TQuorDockTitleBarButton::Role role) const;
    // The height of a line of the caption font plus the margins, in logical units.
    qreal CalcTitleBarHeight() const;
    QSizeF GetDefaultSize() const { return QSizeF(100, CalcTitleBarHeight()); }
    QRectF GetTitleAreaRect() const { return FTitleAreaRect; }

    TQuorDockTitleBarButton* GetCloseButton() const { return FCloseButton; }
    TQuorDockTitleBarButton* GetAutoHideButton() const { return FAutoHideButton; }
    TQuorDockTitleBarButton* GetMenuButton() const { return FMenuButton; }
    TQuorDockPanelManagerBase* GetManager() const { return FManager; }

    TNotifyEvent OnCloseClick;
    TNotifyEvent OnAutoHideClick;
    TNotifyEvent OnMenuClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Switches the panel between docked and floating when it allows that by a caption double click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Dragging the caption drags the panel (its group when every panel of it may float) to a new place; a
    // floating window that shows this group only, or the window's own title bar, drags the whole window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The control panel whose caption this is; nil for a floating window's own title bar.
    class TQuorDockControlPanel* OwnerPanel() const;
    // The floating window whose own title bar this is, or whose only group shows its caption here.
    class TQuorDockWindow* WholeWindow() const;
    void RunDrag(class TQuorDockPanelBase* subject, const QPointF& offset);
    TQuorDockTitleBarButton* CreateButton(TQuorDockTitleBarButton::Role role,
                                          TNotifyEvent TQuorDockTitleBar::*event);
    void SetButtonVisible(TQuorDockTitleBarButton* button, bool value);
    // Places the visible buttons in the title area.
    void UpdateButtons();

    TQuorDockPanelManagerBase* FManager;
    TQuorDockTitleBarButton* FCloseButton;
    TQuorDockTitleBarButton* FAutoHideButton;
    TQuorDockTitleBarButton* FMenuButton;
    Qt::Orientation FOrientation = Qt::Horizontal;
    QString FTitle;
    bool FTitleActive = false;
    bool FMovable = false;
    bool FFloatable = false;
    QRectF FTitleAreaRect;
    // Screen point (logical) of the press that may start a drag; CursorPositionInvalid when none.
    QPointF FPressPos;
};

} // namespace Quor
