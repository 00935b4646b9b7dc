#pragma once
// TQuorPopupBase: the frameless drop-down form of the combo editors. A top-level Qt::Popup window with a
// central control and a strip of Ok / Cancel / Close buttons over a size grip. Being a Qt popup, it receives
// the keyboard while it is open, so Esc reaches it before the grid: Esc is its Cancel. Closing it by any way
// (a button, Esc, a press outside while it auto-hides) calls PopupClosed once.

#include "Base/QuorPalette.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QSizeGrip;

namespace Quor {

class TQuorPopupBase : public QWidget {
public:
    // The buttons not asked for stay hidden.
    TQuorPopupBase(bool closeVisible, bool cancelVisible, bool okVisible);
    ~TQuorPopupBase() override;

    // The control fills the space above the buttons; the pop-up takes it as its child (not its owner).
    void SetCentralWidget(QWidget* widget);
    QWidget* GetCentralWidget() const { return FCentralWidget; }
    const TQuorPalette& GetPalette() const { return FPalette; }
    void SetPalette(const TQuorPalette& palette) { FPalette = palette; }
    QPushButton* GetOkButton() const { return FOkButton; }
    QPushButton* GetCancelButton() const { return FCancelButton; }
    QPushButton* GetCloseButton() const { return FCloseButton; }
    // While off, a press outside leaves the pop-up open (a file dialog opened from it, say).
    bool GetAutoHiding() const { return FAutoHiding; }
    void SetAutoHiding(bool value) { FAutoHiding = value; }

    // Opens at a screen point (logical units) with a size; nothing when already open.
    void Open(const QPoint& screenTopLeft, const QSize& size);
    bool IsOpen() const { return isVisible(); }
    void ClosePopup() { close(); }

protected:
    // Each closes the pop-up in the base.
    virtual void OkButtonClick();
    virtual void CancelButtonClick();
    virtual void CloseButtonClick();
    // After every closing, whatever closed it.
    virtual void PopupClosed() {}

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPushButton* AddButton(const QString& text, bool visible, void (TQuorPopupBase::*click)());

    QPushButton* FOkButton = nullptr;     // owned by the widget tree
    QPushButton* FCancelButton = nullptr; // owned by the widget tree
    QPushButton* FCloseButton = nullptr;  // owned by the widget tree
    QPointer<QWidget> FCentralWidget;     // not owned: its owner frees it
    QWidget* FPanel = nullptr;            // the button strip and the grip; owned by the widget tree
    QSizeGrip* FGrip = nullptr;           // owned by the widget tree
    bool FAutoHiding = true;
    TQuorPalette FPalette;
    bool FWasOpen = false;
};

} // namespace Quor
