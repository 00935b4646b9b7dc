/*
 * Provides the dock tab strips: a widget holding a QTabBar that is inset by an indent on the side
 * the tabs face, plus one item object per tab that ties the tab to its control panel. Items and
 * tabs are appended together so their indexes match, and Clear removes both. The tab position sets
 * the QTabBar shape, the inset and the default size. An event filter on the tab bar lets a left
 * press on the current tab of a floatable panel arm a drag on the manager's drag-drop object and
 * grab the mouse. The drag is posted once the pointer passes the threshold, or stopped on release.
 * Subclasses choose the starting position and the item type.
 */
#include "Docking/QuorDockTabBar.h"

#include "Base/QuorPainter.h"
#include "Base/QuorThemeManager.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockDragDropObject.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTabBar>

QUOR_UNIT("Source/Docking/QuorDockingLayoutPanel");

namespace Quor {

namespace {

// Answers the natural size of a tab, which QTabBar keeps to its subclasses.
class TQuorDockTabControl : public QTabBar {
public:
    using QTabBar::QTabBar;
    using QTabBar::tabSizeHint;
};

// The QTabBar shape whose tabs run along the side the position names.
QTabBar::Shape ShapeOf(TQuorDockTabPosition position) {
    switch (position) {
    case TopTabPosition:
        return QTabBar::RoundedNorth;
    case LeftTabPosition:
        return QTabBar::RoundedWest;
    case RightTabPosition:
        return QTabBar::RoundedEast;
    // BottomTabPosition lands here, and so would NoneTabPosition, which SetTabPosition asserts
    // against.
    default:
        return QTabBar::RoundedSouth;
    }
}

bool IsVerticalPosition(TQuorDockTabPosition position) {
    return position == LeftTabPosition || position == RightTabPosition;
}

} // namespace

TQuorDockTabBar::TQuorDockTabBar(TQuorDockPanelManagerBase* manager, QWidget* parent)
    : QWidget(parent)
    , FManager(manager)
    , FTabControl(new TQuorDockTabControl(this))
    , FIndent(TabBarIndent) {
    FTabControl->setExpanding(false);
    FTabControl->setDrawBase(false);
    FTabControl->setUsesScrollButtons(true);
    FTabControl->setFocusPolicy(Qt::NoFocus);
    // The control stays hidden until UpdateGeometry places it for a real position.
    FTabControl->hide();
    connect(FTabControl, &QTabBar::currentChanged, this, [this](int index) { emit TabChanged(index); });
    connect(FTabControl, &QTabBar::tabBarClicked, this, [this](int index) { emit TabClicked(index); });
    // The filter sees the tab control's mouse events before QTabBar handles them.
    FTabControl->installEventFilter(this);
}

TQuorDockTabBar::~TQuorDockTabBar() = default;

std::unique_ptr<TQuorDockPanelTabItem> TQuorDockTabBar::CreateItem() const {
    return std::make_unique<TQuorDockPanelTabItem>();
}

TQuorDockPanelTabItem* TQuorDockTabBar::AddItem() {
    // Item and tab are appended together so an item's index in FItems equals its tab index, which
    // GetPanelByIndex relies on.
    FItems.push_back(CreateItem());
    FTabControl->addTab(QString());
    return FItems.back().get();
}

void TQuorDockTabBar::AddPanel(TQuorDockControlPanel* panel) {
    QUOR_ASSERT(panel);
    TQuorDockPanelTabItem* item = AddItem();
    item->SetPanel(panel);
    const int index = GetPanelCount() - 1;
    FTabControl->setTabText(index, panel->GetTitle());
    FTabControl->setTabToolTip(index, panel->GetToolTip());
    // A panel without an icon leaves the tab with text only.
    if (!panel->GetIcon().isNull())
        FTabControl->setTabIcon(index, QIcon(QPixmap::fromImage(panel->GetIcon())));
    UpdateGeometry();
}

void TQuorDockTabBar::Clear() {
    // Tabs go before the items, so a currentChanged emitted during removal still finds every item.
    while (FTabControl->count() > 0)
        FTabControl->removeTab(FTabControl->count() - 1);
    FItems.clear();
}

TQuorDockControlPanel* TQuorDockTabBar::GetPanelByIndex(int index) const {
    // Any index out of range, including the -1 QTabBar uses for no tab, gives null.
    if (index < 0 || index >= GetPanelCount())
        return nullptr;
    return FItems[size_t(index)]->GetPanel();
}

int TQuorDockTabBar::GetCurrentIndex() const {
    return FTabControl->currentIndex();
}

void TQuorDockTabBar::SetCurrentIndex(int index) {
    FTabControl->setCurrentIndex(index);
}

void TQuorDockTabBar::SetTabPosition(TQuorDockTabPosition position) {
    QUOR_ASSERT(position != NoneTabPosition);
    FTabPosition = position;
    FTabControl->setShape(ShapeOf(position));
    UpdateGeometry();
}

QSizeF TQuorDockTabBar::GetDefaultSize() const {
    // An empty strip answers the control's own size hint.
    if (FTabControl->count() == 0)
        return QSizeF(FTabControl->sizeHint());
    // A vertical shape already answers the transposed size.
    QSizeF size(static_cast<const TQuorDockTabControl*>(FTabControl)->tabSizeHint(0));
    if (IsVerticalPosition(FTabPosition))
        size.setWidth(size.width() + FIndent);
    else
        size.setHeight(size.height() + FIndent);
    return size;
}

void TQuorDockTabBar::UpdateGeometry() {
    const int w = width(), h = height(), i = FIndent;
    QRect bounds;
    switch (FTabPosition) {
    case TopTabPosition:
        // The indent is cut from the side the tabs face: width 200, height 30, indent 4 at the top
        // puts the control at (0, 4, 200, 26).
        bounds = QRect(0, i, w, h - i);
        break;
    case BottomTabPosition:
        bounds = QRect(0, 0, w, h - i);
        break;
    case LeftTabPosition:
        bounds = QRect(i, 0, w - i, h);
        break;
    case RightTabPosition:
        bounds = QRect(0, 0, w - i, h);
        break;
    case NoneTabPosition:
        FTabControl->hide();
        return;
    }
    FTabControl->setGeometry(bounds);
    FTabControl->show();
}

void TQuorDockTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QuorGuard([&] { UpdateGeometry(); });
}

void TQuorDockTabBar::paintEvent(QPaintEvent*) {
    QuorGuard([&] {
        TQuorPainter painter(this);
        // Without a manager or theme, the widget palette's window colour is used.
        const TQuorThemeManager* theme = FManager ? FManager->GetThemeManager() : nullptr;
        const TAlphaColor color =
            theme ? theme->Palette().GetWindow() : FromQColor(palette().color(QPalette::Window));
        painter.FillRect(painter.ToPixelRect(QRectF(rect())), color);
    });
}

TQuorDockDragDropObject* TQuorDockTabBar::DragDropObject() const {
    return FManager ? FManager->GetDragDropObject() : nullptr;
}

bool TQuorDockTabBar::eventFilter(QObject* watched, QEvent* event) {
    // Events of other objects, and every event while tab drag is off, get the default handling.
    if (watched != FTabControl || !IsTabDragEnabled())
        return QWidget::eventFilter(watched, event);
    bool taken = false;
    QuorGuard([&] {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            taken = TabMousePress(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            taken = TabMouseMove(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            TabMouseRelease();
            break;
        default:
            break;
        }
    });
    // A press is never taken, so QTabBar still selects the tab that was pressed.
    return taken;
}

// Only the selected tab arms a drag; a press on another tab is left to select it.
bool TQuorDockTabBar::TabMousePress(const QMouseEvent* event) {
    TQuorDockDragDropObject* drag = DragDropObject();
    if (!drag || event->button() != Qt::LeftButton)
        return false;
    const int index = FTabControl->tabAt(event->position().toPoint());
    TQuorDockControlPanel* panel = GetPanelByIndex(index);
    // A press arms nothing when it is off every tab, on a tab that is not current, or on a panel
    // that cannot float.
    if (index < 0 || index != FTabControl->currentIndex() || !panel ||
        !panel->GetFeatures().Contains(DockPanelFloatable))
        return false;
    // The global press position is rounded to whole pixels before it is stored as the drag origin.
    drag->ArmTabDrag(panel,
                     QPointF(RoundPoint(event->globalPosition()).X, RoundPoint(event->globalPosition()).Y));
    // The grab keeps moves and the release coming to the tab control even outside it, and the move
    // and release handlers use this grab to know the drag was armed here.
    FTabControl->grabMouse();
    return false;
}

// The drag itself runs from the event loop: tearing the panel off rebuilds this strip.
bool TQuorDockTabBar::TabMouseMove(const QMouseEvent* event) {
    TQuorDockDragDropObject* drag = DragDropObject();
    // Only a drag armed on a panel, still starting and still grabbed by this strip, is followed.
    if (!drag || !drag->IsDragStart() || !drag->GetArmedTabPanel() || QWidget::mouseGrabber() != FTabControl)
        return false;
    if (!TQuorDockDragDropObject::IsPastDragThreshold(event->globalPosition() - drag->GetArmedTabPos(),
                                                      GetScaleFactorForControl(this)))
        return true;
    // The grab is dropped before the drag is posted, so the tab control does not hold the mouse
    // while the posted drag runs.
    FTabControl->releaseMouse();
    drag->PostArmedTabDrag();
    return true;
}

void TQuorDockTabBar::TabMouseRelease() {
    // A release without this strip's grab means no drag was armed here.
    if (QWidget::mouseGrabber() != FTabControl)
        return;
    FTabControl->releaseMouse();
    TQuorDockDragDropObject* drag = DragDropObject();
    // A release before the threshold stops the armed drag that was never posted.
    if (drag && drag->IsDragStart() && drag->GetArmedTabPanel())
        drag->StopDrag();
}

TQuorDockPanelTabBar::TQuorDockPanelTabBar(TQuorDockPanelManagerBase* manager, QWidget* parent)
    : TQuorDockTabBar(manager, parent) {
    // Panel strips start with their tabs along the bottom.
    SetTabPosition(BottomTabPosition);
}

TQuorDockDocumentTabBar::TQuorDockDocumentTabBar(TQuorDockPanelManagerBase* manager, QWidget* parent)
    : TQuorDockPanelTabBar(manager, parent) {
    // Runs after the base constructor has set the bottom position, so the document strip ends with
    // its tabs on top.
    SetTabPosition(TopTabPosition);
}

// AddItem creates every item through this method, so each tab of an auto-hide strip gets an
// auto-hide item.
std::unique_ptr<TQuorDockPanelTabItem> TQuorDockAutoHideTabBar::CreateItem() const {
    return std::make_unique<TQuorDockPanelAutoHideTabItem>();
}

} // namespace Quor
