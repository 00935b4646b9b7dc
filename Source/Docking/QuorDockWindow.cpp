#include "Docking/QuorDockWindow.h"

#include "Base/QuorPainter.h"
#include "Base/QuorPlatformCalls.h"
#include "Base/QuorStyleResources.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockControlPanelLayout.h"
#include "Docking/QuorDockDocumentLayoutPanel.h"
#include "Docking/QuorDockDocumentPanel.h"
#include "Docking/QuorDockDocumentTabbedLayoutPanel.h"
#include "Docking/QuorDockDragDropObject.h"
#include "Docking/QuorDockLayoutEngine.h"
#include "Docking/QuorDockPanelManagerBase.h"
#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockTitleBar.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QTimer>
#include <QMargins>
#include <QWindow>

#include <cmath>
#include <functional>
#include <utility>

QUOR_UNIT("Source/Docking/QuorDockingWindow");

namespace Quor {

// ---------------------------------------------------------------- TQuorDockWindowForm

TQuorDockWindowForm::TQuorDockWindowForm(TQuorDockWindow* dockWindow)
    : TQuorForm(nullptr)
    , FDockWindow(dockWindow) {
    // A tool window: no task-bar entry, above its transient parent (the main form). Shown without taking
    // the focus; a click into it activates it as usual.
    setWindowFlag(Qt::Tool, true);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TQuorDockWindowForm::SetBounds(const QRect& frameGeometry) {
    const QPoint before = frameGeometry.topLeft();
    const bool moved = before != this->frameGeometry().topLeft();
    TQuorForm::SetBounds(frameGeometry);
    if (moved)
        FDockWindow->Move();
}

void TQuorDockWindowForm::changeEvent(QEvent* event) {
    TQuorForm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    QuorGuard([&] {
        if (isActiveWindow())
            FDockWindow->Activated();
        else
            FDockWindow->Deactivated();
    });
}

// Never hidden behind the tree's back: a panel left in a hidden window would float out of reach. The
// panels close after the event has returned (closing may collect the window with its form), and the
// collection hides the window once its tree is empty; a panel that may not close keeps it on screen.
void TQuorDockWindowForm::closeEvent(QCloseEvent* event) {
    if (!event->spontaneous()) {
        TQuorForm::closeEvent(event);
        return;
    }
    event->ignore();
    const QPointer<TQuorDockWindowForm> form(this);
    QMetaObject::invokeMethod(
        qApp,
        [form] {
            if (form)
                QuorGuard([&] { form->GetDockWindow()->CloseDockPanel(); });
        },
        Qt::QueuedConnection);
}

// The window layout fills the client, inside the frame the form keeps free for resizing.
void TQuorDockWindowForm::resizeEvent(QResizeEvent* event) {
    TQuorForm::resizeEvent(event);
    if (QWidget* layout = FDockWindow->GetWindowLayout())
        layout->setGeometry(contentsRect());
}

// ---------------------------------------------------------------- TQuorDockWindowLayout

TQuorDockWindowLayout::TQuorDockWindowLayout(QWidget* parent)
    : QWidget(parent) {}

void TQuorDockWindowLayout::SetTitleBar(QWidget* titleBar) {
    FTitleBar = titleBar;
    if (titleBar)
        titleBar->setParent(this);
    UpdateGeometry();
}

void TQuorDockWindowLayout::SetCentralControl(QWidget* control) {
    FCentralControl = control;
    UpdateGeometry();
}

void TQuorDockWindowLayout::SetVerticalTitleBar(bool value) {
    if (value == FVerticalTitleBar)
        return;
    FVerticalTitleBar = value;
    UpdateGeometry();
}

// The title band has the title bar's default height while the title bar shows, none otherwise; the root
// panel takes the rest.
void TQuorDockWindowLayout::UpdateGeometry() {
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    qreal band = 0;
    if (FTitleBar && !FTitleBar->isHidden()) {
        const auto* titleBar = qobject_cast<const TQuorDockTitleBar*>(FTitleBar.data());
        band = titleBar ? titleBar->GetDefaultSize().height() : FTitleBar->sizeHint().height();
    }
    QRectF rest = bounds;
    if (FVerticalTitleBar) {
        FTitleRect = QRectF(0, 0, band, bounds.height());
        rest.setLeft(band);
    } else {
        FTitleRect = QRectF(0, 0, bounds.width(), band);
        rest.setTop(band);
    }
    if (FTitleBar && band > 0)
        FTitleBar->setGeometry(ToQRect(RoundRect(FTitleRect)));
    if (auto* panel = qobject_cast<TQuorDockPanelBase*>(FCentralControl.data()))
        panel->SetGeometry(rest);
    else if (FCentralControl)
        FCentralControl->setGeometry(ToQRect(RoundRect(rest)));
}

void TQuorDockWindowLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QuorGuard([&] { UpdateGeometry(); });
}

// ---------------------------------------------------------------- TQuorDockWindow

TQuorDockWindow::TQuorDockWindow(TQuorDockLayoutEngine* layoutEngine)
    : TQuorDockCustomWindow(layoutEngine)
    , FForm(std::make_unique<TQuorDockWindowForm>(this)) {
    layoutEngine->AddDockWindow(this);
    FLayout = new TQuorDockWindowLayout(FForm.get());
    FLayout->setGeometry(FForm->contentsRect());
    FTitleBar = new TQuorDockTitleBar(DockManager(), FLayout);
    FTitleBar->SetCloseButtonVisible(true);
    FTitleBar->OnCloseClick = [this](TQuorDockTitleBar*) { CloseDockPanel(); };
    FLayout->SetTitleBar(FTitleBar);
}

TQuorDockWindow::~TQuorDockWindow() {
    // The tree belongs to the engine: it leaves the form before the form and its children go.
    if (GetLayoutPanel()) {
        try {
            SetLayoutPanel(nullptr);
        } catch (const std::exception& error) {
            ReportException(error);
        }
    }
}

void TQuorDockWindow::SetLayoutPanel(TQuorDockLayoutPanel* panel) {
    TQuorDockCustomWindow::SetLayoutPanel(panel);
    if (panel) {
        panel->SetPlatformParent(FLayout);
        panel->setVisible(true);
    }
    FLayout->SetCentralControl(panel);
}

void TQuorDockWindow::InitWindow(TQuorDockPanelBase* panel) {
    QUOR_ASSERT(panel);
    UpdateStyle();
    TQuorDockLayoutEngine* engine = GetLayoutEngine();
    TQuorDockPanelBase* content = nullptr;
    if (auto* document = qobject_cast<TQuorDockDocumentPanel*>(panel)) {
        auto* tabbed = new TQuorDockDocumentTabbedLayoutPanel(engine);
        tabbed->Init(document);
        auto* documents = new TQuorDockDocumentLayoutPanel(engine);
        documents->Init(tabbed, true);
        content = documents;
    } else if (auto* control = qobject_cast<TQuorDockControlPanel*>(panel)) {
        auto* tabbed = new TQuorDockTabbedLayoutPanel(engine);
        tabbed->Init(control);
        content = tabbed;
    } else {
        QUOR_ASSERT(IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Tabbed));
        content = panel;
    }
    auto* split = new TQuorDockSplitLayoutPanel(engine);
    SetLayoutPanel(split);
    split->Init(content, true);
}

namespace {

// Calls back once, at the first show of the widget it watches.
class TQuorShowWatch : public QObject {
public:
    TQuorShowWatch(QWidget* watched, std::function<void()> shown)
        : FShown(std::move(shown)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && FShown) {
            watched->removeEventFilter(this);
            // After the show has finished: the main form is mapped first, its windows above it.
            QTimer::singleShot(0, this, std::exchange(FShown, nullptr));
        }
        return false;
    }

private:
    std::function<void()> FShown;
};

} // namespace

void TQuorDockWindow::AttachToMainForm() {
    const TQuorDockPanelManagerBase* manager = DockManager();
    QWidget* root = manager ? manager->GetRootLayout() : nullptr;
    QWidget* mainForm = root ? root->window() : nullptr;
    if (!mainForm)
        return;
    if (!mainForm->windowHandle() || !mainForm->isVisible()) {
        if (!FMainFormWatch)
            FMainFormWatch = std::make_unique<TQuorShowWatch>(mainForm, [this] { MainFormShown(); });
        return;
    }
    FForm->winId();
    if (QWindow* handle = FForm->windowHandle())
        handle->setTransientParent(mainForm->windowHandle());
}

void TQuorDockWindow::MainFormShown() {
    // The watch is the object this call is delivered to: it goes once the call has returned.
    FMainFormWatch.release()->deleteLater();
    if (!FForm->isVisible()) {
        AttachToMainForm();
        return;
    }
    // The window system reads the tie when a window is mapped: shown again, the window now stays above.
    FForm->hide();
    AttachToMainForm();
    FForm->show();
    UpdateFormFrame(FForm.get());
    FLayout->UpdateGeometry();
}

void TQuorDockWindow::ShowOnScreen(const TRect& screenRect) {
    if (!screenRect.IsEmpty())
        SetScreenGeometry(screenRect);
    AttachToMainForm();
    FForm->show();
    UpdateFormFrame(FForm.get());
    FLayout->UpdateGeometry();
}

void TQuorDockWindow::Show() {
    ShowOnScreen(TRect());
}

void TQuorDockWindow::Hide() {
    FForm->hide();
}

void TQuorDockWindow::DoRaise() {
    FForm->raise();
}

bool TQuorDockWindow::IsVisible() const {
    return FForm->isVisible();
}

void TQuorDockWindow::SetTitle(const QString& text) {
    FForm->setWindowTitle(text);
    FTitleBar->SetTitle(text);
}

QString TQuorDockWindow::GetTitle() const {
    return FForm->windowTitle();
}

TRect TQuorDockWindow::GetScreenGeometry() const {
    return FForm->GetScreenGeometry();
}

void TQuorDockWindow::SetScreenGeometry(const TRect& screenRect) {
    FForm->SetScreenGeometry(screenRect);
}

void TQuorDockWindow::UpdateGeometry() {
    FLayout->setGeometry(FForm->contentsRect());
    FLayout->UpdateGeometry();
    TQuorDockLayoutPanel* root = GetLayoutPanel();
    if (!root)
        return;
    // The form cannot be made smaller than its tree allows (plus the frame and the title band).
    TQuorDockMinMaxSize limits;
    root->GetMinMaxData(limits);
    const QMargins frame = FForm->contentsMargins();
    const QSizeF title = FLayout->GetTitleRect().size();
    const QSizeF band = FLayout->IsVerticalTitleBar() ? QSizeF(title.width(), 0) : QSizeF(0, title.height());
    const QSizeF minimum =
        (limits.MinSize + band).boundedTo(QSizeF(DockControlPanelMaxSize, DockControlPanelMaxSize));
    FForm->setMinimumSize(QSize(int(std::ceil(minimum.width())) + frame.left() + frame.right(),
                                int(std::ceil(minimum.height())) + frame.top() + frame.bottom()));
}

QList<TQuorDockTabbedLayoutPanel*> TQuorDockWindow::Groups() const {
    QList<TQuorDockTabbedLayoutPanel*> groups;
    if (TQuorDockLayoutPanel* root = GetLayoutPanel())
        for (TQuorDockPanelBase* panel : root->FindPanels(TabbedLayoutClassName))
            groups.append(static_cast<TQuorDockTabbedLayoutPanel*>(panel));
    return groups;
}

bool TQuorDockWindow::HasDocumentLayout() const {
    TQuorDockLayoutPanel* root = GetLayoutPanel();
    if (!root)
        return false;
    // Walked by hand: asking a document layout whether it is empty asks the window's tree in turn.
    QList<TQuorDockPanelBase*> pending{root};
    while (!pending.isEmpty()) {
        TQuorDockPanelBase* panel = pending.takeLast();
        if (IsLayoutPanelSupported(panel, TQuorDockLayoutPanel::Document))
            return true;
        if (auto* layout = qobject_cast<TQuorDockLayoutPanel*>(panel))
            pending.append(layout->Children());
    }
    return false;
}

// One group: its own panel title bar names and drags the window. Several groups or documents: the window's
// title bar shows the manager's window title above them.
void TQuorDockWindow::UpdatePanel(bool) {
    TQuorDockLayoutPanel* root = GetLayoutPanel();
    if (!root)
        return;
    const QList<TQuorDockTabbedLayoutPanel*> groups = Groups();
    for (TQuorDockTabbedLayoutPanel* group : groups)
        group->SetTitleVisible(groups.size() != 1);
    const bool documents = HasDocumentLayout();
    if (!documents)
        for (TQuorDockControlPanel* panel : GetControlPanels(root))
            panel->GetLayout()->SetTitleBarVisible(true);
    const TQuorDockPanelManagerBase* manager = DockManager();
    SetTitle(groups.size() == 1 ? groups.first()->GetTitle()
             : manager          ? manager->GetWindowTitle()
                                : QString());
    const bool ownTitleBar = groups.size() > 1 || documents;
    if (ownTitleBar != !FTitleBar->isHidden()) {
        FTitleBar->setVisible(ownTitleBar);
        FLayout->UpdateGeometry();
    }
}

// A window that still holds a panel stays as it is shown, whatever its document area holds.
void TQuorDockWindow::ChildLayoutChanged() {
    TQuorDockLayoutPanel* root = GetLayoutPanel();
    QUOR_ASSERT(root);
    if (root->IsEmpty())
        return;
    UpdatePanel(true);
    UpdatePosition();
}

// A rectangle read from a stored layout gives the window its size once.
void TQuorDockWindow::UpdatePosition() {
    const TRect load = RoundRect(FLoadRect);
    if (!load.IsEmpty())
        SetScreenGeometry(load);
    FLoadRect = QRectF();
}

void TQuorDockWindow::UpdateStyle() {
    const TQuorDockPanelManagerBase* manager = DockManager();
    const QWidget* root = manager ? manager->GetRootLayout() : nullptr;
    if (!root)
        return;
    TQuorStyleManager& styles = TQuorStyleManager::Instance();
    styles.SetStyleBook(FForm.get(), styles.WindowStyleBook(root->window()));
}

TQuorDockControlPanel* TQuorDockWindow::SelectedPanel() const {
    const QList<TQuorDockTabbedLayoutPanel*> groups = Groups();
    return groups.size() == 1 ? groups.first()->ActivePanel() : nullptr;
}

void TQuorDockWindow::CloseDockPanel() {
    TQuorDockLayoutPanel* root = GetLayoutPanel();
    if (!root)
        return;
    const TQuorDockManagerBatch batch(DockManager());
    for (TQuorDockControlPanel* panel : GetControlPanels(root))
        if (panel->GetFeatures().Contains(DockPanelClosable))
            panel->ClosePanel();
}

// Hidden only once nothing in the tree shows: a window whose documents are gone but that still holds
// control panels beside them stays, or those panels would float where nobody can see them.
void TQuorDockWindow::CheckToFinalize() {
    TQuorDockLayoutPanel* root = GetLayoutPanel();
    if (!root)
        return;
    if (root->IsEmpty())
        FinitWindow();
    UpdatePanel(false);
}

void TQuorDockWindow::FinitWindow() {
    Hide();
    TQuorDockLayoutPanel* root = GetLayoutPanel();
    if (root && root->GetChildCount() == 0)
        SetLayoutPanel(nullptr);
}

// The drag controller follows a dragged window from here; without a drag in progress a move reports
// nothing.
// While a drag carries this window, each of its moves looks for a place to drop.
void TQuorDockWindow::Move() {
    const TQuorDockPanelManagerBase* manager = DockManager();
    TQuorDockDragDropObject* drag = manager ? manager->GetDragDropObject() : nullptr;
    if (!drag || !drag->IsDragStart() || !IsVisible())
        return;
    const TPoint mouse = ToPixelPoint(PlatformFMXGetMousePosition(), FForm->GetScaleFactor());
    drag->MoveDrag(mouse, TShiftState());
}

void TQuorDockWindow::Activated() {
    FActive = true;
    GetLayoutEngine()->DockWindowActivated(this);
}

} // namespace Quor
