#include "DataGrid/Editors/QuorGridPopupBase.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace Quor {

namespace {
constexpr int ButtonMargin = 3;
constexpr int GripPanelHeight = 20;
constexpr int ButtonTextPadding = 8;
} // namespace

TQuorPopupBase::TQuorPopupBase(bool closeVisible, bool cancelVisible, bool okVisible)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(ButtonMargin, ButtonMargin, ButtonMargin, 0);
    buttons->addStretch(1);
    // Right-aligned in this order, as the strip reads from the right: Close, Cancel, Ok.
    FOkButton = AddButton(QStringLiteral("Ok"), okVisible, &TQuorPopupBase::OkButtonClick);
    FCancelButton = AddButton(QStringLiteral("Cancel"), cancelVisible, &TQuorPopupBase::CancelButtonClick);
    FCloseButton = AddButton(QStringLiteral("Close"), closeVisible, &TQuorPopupBase::CloseButtonClick);
    for (QPushButton* button : {FOkButton, FCancelButton, FCloseButton})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    FPanel = new QWidget(this);
    FPanel->setFixedHeight(GripPanelHeight);
    auto* panelLayout = new QHBoxLayout(FPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addStretch(1);
    FGrip = new QSizeGrip(FPanel);
    FGrip->setFixedSize(GripPanelHeight, GripPanelHeight);
    panelLayout->addWidget(FGrip);
    layout->addWidget(FPanel);
}

TQuorPopupBase::~TQuorPopupBase() {
    // Closing reports through PopupClosed, which a derived class can no longer take: only hide here.
    FWasOpen = false;
    hide();
    // The central control belongs to whoever set it; it must not go with the pop-up's children.
    if (FCentralWidget)
        FCentralWidget->setParent(nullptr);
}

QPushButton* TQuorPopupBase::AddButton(const QString& text, bool visible, void (TQuorPopupBase::*click)()) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    button->setVisible(visible);
    // The style's 75-pixel minimum of a push button would make two buttons wider than the narrowest pop-up:
    // the text and a little room are the least a button needs.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + 2 * ButtonTextPadding);
    connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    return button;
}

void TQuorPopupBase::SetCentralWidget(QWidget* widget) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (FCentralWidget) {
        layout->removeWidget(FCentralWidget);
        FCentralWidget->setParent(nullptr);
    }
    FCentralWidget = widget;
    if (widget) {
        widget->setParent(this);
        layout->insertWidget(0, widget, 1);
        widget->show();
    }
}

void TQuorPopupBase::Open(const QPoint& screenTopLeft, const QSize& size) {
    if (isVisible())
        return;
    setGeometry(QRect(screenTopLeft, size));
    FWasOpen = true;
    show();
    raise();
    activateWindow();
}

void TQuorPopupBase::OkButtonClick() {
    close();
}

void TQuorPopupBase::CancelButtonClick() {
    close();
}

void TQuorPopupBase::CloseButtonClick() {
    close();
}

void TQuorPopupBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Taken here, so it never goes on to cancel the edit the pop-up belongs to.
        event->accept();
        CancelButtonClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQuorPopupBase::mousePressEvent(QMouseEvent* event) {
    // Qt hands a popup every press while it is open; one outside closes it unless auto-hiding is off.
    if (!rect().contains(event->position().toPoint()) && !FAutoHiding) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TQuorPopupBase::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!FWasOpen || event->spontaneous())
        return;
    FWasOpen = false;
    PopupClosed();
}

} // namespace Quor
