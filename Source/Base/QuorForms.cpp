/*
 * Implements a form that can drop the native window frame and still be resized from its edges, a
 * loop that makes a window follow the mouse, and pop-up window helpers. CheckFrameSection maps a
 * screen-pixel point to a frame section. The mouse handlers use it to show a resize cursor while
 * hovering and, on a left press, to start a system resize or, failing that, a manual one whose
 * state (FResizeSection, FResizeStart, FResizeStartGeometry) lives from the press to the left
 * release. StartDrag runs TWindowMoveLoop, which filters events application-wide while the form
 * holds the mouse grab. Both the manual resize and the move loop change the window only through
 * the virtual SetBounds.
 */
#include "Base/QuorForms.h"

#include "Base/QuorPainter.h"
#include "Base/QuorPlatformCalls.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

namespace {

Qt::Edges EdgesOf(TQuorFormFrameSection section) {
    switch (section) {
    case TQuorFormFrameSection::LeftSection:
        return Qt::LeftEdge;
    case TQuorFormFrameSection::TopLeftSection:
        return Qt::TopEdge | Qt::LeftEdge;
    case TQuorFormFrameSection::TopSection:
        return Qt::TopEdge;
    case TQuorFormFrameSection::TopRightSection:
        return Qt::TopEdge | Qt::RightEdge;
    case TQuorFormFrameSection::RightSection:
        return Qt::RightEdge;
    case TQuorFormFrameSection::BottomRightSection:
        return Qt::BottomEdge | Qt::RightEdge;
    case TQuorFormFrameSection::BottomSection:
        return Qt::BottomEdge;
    case TQuorFormFrameSection::BottomLeftSection:
        return Qt::BottomEdge | Qt::LeftEdge;
    case TQuorFormFrameSection::NoSection:
    case TQuorFormFrameSection::TitleBarArea:
        break;
    }
    return {};
}

Qt::CursorShape CursorOf(TQuorFormFrameSection section) {
    switch (section) {
    case TQuorFormFrameSection::LeftSection:
    case TQuorFormFrameSection::RightSection:
        return Qt::SizeHorCursor;
    case TQuorFormFrameSection::TopSection:
    case TQuorFormFrameSection::BottomSection:
        return Qt::SizeVerCursor;
    case TQuorFormFrameSection::TopLeftSection:
    case TQuorFormFrameSection::BottomRightSection:
        return Qt::SizeFDiagCursor;
    case TQuorFormFrameSection::TopRightSection:
    case TQuorFormFrameSection::BottomLeftSection:
        return Qt::SizeBDiagCursor;
    case TQuorFormFrameSection::NoSection:
    case TQuorFormFrameSection::TitleBarArea:
        break;
    }
    return Qt::ArrowCursor;
}

// Follows the mouse with a window until the left button goes up, keeping the point of the window that was
// taken hold of under the mouse. The mouse is grabbed by the window, so every move and the release arrive
// here whatever lies under the pointer. A window destroyed while it is carried (the program replaced
// what it showed from a key or a timer) ends the loop as a release would.
class TWindowMoveLoop : public TQuorMessageLoop, public QObject {
public:
    // `grabOffset`: the mouse position relative to the window's top-left, logical units.
    TWindowMoveLoop(TQuorCustomForm* form, const QPoint& grabOffset, const QRect& startFrame)
        : FForm(form)
        , FGrabOffset(grabOffset)
        , FStartFrame(startFrame) {
        // The filter sees the events of every object while the loop runs, so moves and the release
        // are caught whichever widget Qt would deliver them to. The destructor removes it.
        qApp->installEventFilter(this);
        FForm->grabMouse();
        // FForm is a QPointer, so after this it reads null and the filter, ProcessStep and MoveTo
        // all skip the window.
        QObject::connect(form, &QObject::destroyed, this, [this] { Quit(); });
    }
    ~TWindowMoveLoop() override {
        if (FForm)
            FForm->releaseMouse();
        qApp->removeEventFilter(this);
    }

protected:
    // Moves and every button release are swallowed while the loop runs, but only the left release
    // ends it. Keys other than Esc pass on.
    bool eventFilter(QObject*, QEvent* event) override {
        if (!FForm)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove:
            Follow(static_cast<QMouseEvent*>(event)->globalPosition());
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The last Follow comes before Quit, so the window ends exactly at the release
                // point.
                Follow(static_cast<QMouseEvent*>(event)->globalPosition());
                Quit();
            }
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return false;
            Cancel();
            return true;
        default:
            return false;
        }
    }

    // A release that went astray (another grab, a lost event) must not leave the window glued to the mouse.
    void ProcessStep() override {
        // Without a mouse service, only the loss of the form ends the loop from here.
        const IQuorMouseService* mouse = Services().Mouse();
        if (!FForm || (mouse && !mouse->IsLeftButtonDown()))
            Quit();
    }

public:
    bool IsCancelled() const { return FCancelled; }

private:
    // The start frame goes back through SetBounds, so a subclass that follows moves also sees the
    // restore. StartDrag then reports false.
    void Cancel() {
        FCancelled = true;
        QuorGuard([&] {
            if (FForm)
                FForm->SetBounds(FStartFrame);
        });
        Quit();
    }

    // SetBounds is virtual (docking looks for drop targets there): what it raises is reported here, inside
    // Qt's event dispatch, and the loop goes on.
    void Follow(const QPointF& globalPos) {
        QuorGuard([&] { MoveTo(globalPos); });
    }

    void MoveTo(const QPointF& globalPos) {
        if (!FForm)
            return;
        // Example: mouse at (300, 200) with FGrabOffset (20, 10) gives a top-left of (280, 190).
        // moveTopLeft keeps the frame's size, so SetBounds takes its move path.
        const TPoint mouse = RoundPoint(globalPos);
        QRect frame = FForm->frameGeometry();
        frame.moveTopLeft(ToQPoint(mouse) - FGrabOffset);
        // A move that changes nothing is not reported to SetBounds.
        if (frame != FForm->frameGeometry())
            FForm->SetBounds(frame);
    }

    QPointer<TQuorCustomForm> FForm;
    QPoint FGrabOffset;
    QRect FStartFrame;
    bool FCancelled = false;
};

} // namespace

// ---------------------------------------------------------------- TQuorCustomForm

TQuorCustomForm::TQuorCustomForm(QWidget* owner, bool frameless)
    : QWidget(owner, Qt::Window)
    , FNativeFrameless(frameless) {
    // Without tracking, mouseMoveEvent would only arrive with a button down, and the hover cursor
    // over the borders would not update.
    setMouseTracking(true);
    ApplyFrameMode();
}

TQuorCustomForm::~TQuorCustomForm() = default;

float TQuorCustomForm::GetScaleFactor() const {
    return float(devicePixelRatioF());
}

void TQuorCustomForm::ApplyFrameMode() {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, FNativeFrameless);
    // The content leaves the invisible resize border free.
    const int margin = FNativeFrameless ? FFrameThickness : 0;
    setContentsMargins(margin, margin, margin, margin);
    if (wasVisible)
        show(); // changing window flags recreates (and hides) the native window
}

void TQuorCustomForm::SetNativeFrameless(bool value) {
    if (value == FNativeFrameless)
        return;
    FNativeFrameless = value;
    ApplyFrameMode();
}

void TQuorCustomForm::SetFrameThickness(int value) {
    if (value == FFrameThickness)
        return;
    FFrameThickness = value;
    ApplyFrameMode();
}

TRect TQuorCustomForm::GetScreenGeometry() const {
    return ToPixelRect(QRectF(frameGeometry()), GetScaleFactor());
}

void TQuorCustomForm::SetScreenGeometry(const TRect& r) {
    const QRectF logical = FromPixelRect(r, GetScaleFactor());
    SetBounds(ToQRect(TRect(RoundPoint(logical.topLeft()), RoundPoint(logical.bottomRight()))));
}

TPoint TQuorCustomForm::ScreenPixel(const QPointF& globalPos) const {
    return ToPixelPoint(globalPos, GetScaleFactor());
}

TQuorFormFrameSection TQuorCustomForm::CheckFrameSection(const TPoint& screenPoint) const {
    const TRect r = GetScreenGeometry();
    if (!r.Contains(screenPoint))
        return TQuorFormFrameSection::NoSection;
    const TPoint p = screenPoint - r.TopLeft();
    const int w = r.Width(), h = r.Height(), t = FFrameThickness;
    struct TArea {
        TRect Rect;
        TQuorFormFrameSection Section;
    };
    using S = TQuorFormFrameSection;
    const TArea areas[] = {
        {TRect(TPoint(0, 0), t, t), S::TopLeftSection},
        {TRect(TPoint(t, 0), w - 2 * t, t), S::TopSection},
        {TRect(TPoint(w - t, 0), t, t), S::TopRightSection},
        {TRect(TPoint(w - t, t), t, h - 2 * t), S::RightSection},
        {TRect(TPoint(w - t, h - t), t, t), S::BottomRightSection},
        {TRect(TPoint(t, h - t), w - 2 * t, t), S::BottomSection},
        {TRect(TPoint(0, h - t), t, t), S::BottomLeftSection},
        {TRect(TPoint(0, t), t, h - 2 * t), S::LeftSection},
        {TRect(TPoint(0, 0), w, FTitleBarHeight), S::TitleBarArea},
    };
    for (const TArea& area : areas)
        if (area.Rect.Contains(p))
            return area.Section;
    return S::NoSection;
}

// setGeometry takes the client rectangle, but callers pass the frame. A size change therefore
// removes the current frame-to-client margins first; for example, margins of 1, 30, 1, 1 turn a
// frame at (100, 100) into a client rectangle at (101, 130). A pure move uses move, which
// positions a window by its frame.
void TQuorCustomForm::SetBounds(const QRect& frameGeometry) {
    if (frameGeometry.size() != this->frameGeometry().size()) {
        const QMargins frameMargins(geometry().left() - this->frameGeometry().left(),
                                    geometry().top() - this->frameGeometry().top(),
                                    this->frameGeometry().right() - geometry().right(),
                                    this->frameGeometry().bottom() - geometry().bottom());
        setGeometry(frameGeometry.marginsRemoved(frameMargins));
    } else {
        move(frameGeometry.topLeft());
    }
}

bool TQuorCustomForm::StartDrag(TQuorCustomForm* form, const TPoint& pos) {
    QUOR_ASSERT(form);
    // Lets pending events run before the frame is read and the grab is taken.
    QCoreApplication::processEvents();
    const QRect start = form->frameGeometry();
    // Only one widget can grab the mouse, so any current grab is released before the loop's form
    // takes it.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // `pos` is the screen point taken hold of (docking passes the mouse position at the start of the drag):
    // the window moves by as far as the mouse has gone since, so that point is under the mouse again.
    const TPoint mouse = RoundPoint(PlatformFMXGetMousePosition());
    // Example: `pos` (100, 100) with the mouse now at (130, 110) moves the window by (30, 10). The
    // grab offset is measured after this move, so the point taken hold of stays under the mouse
    // from then on.
    form->SetBounds(form->frameGeometry().translated(mouse.X - pos.X, mouse.Y - pos.Y));
    // Paints the window at its new place at once, before the loop takes over.
    form->repaint();
    TWindowMoveLoop loop(form, ToQPoint(mouse) - form->frameGeometry().topLeft(), start);
    loop.Run();
    // True for a release and also when the form was destroyed during the loop. Only Esc gives
    // false.
    return !loop.IsCancelled();
}

bool TQuorCustomForm::BeginResize(TQuorFormFrameSection section, const QPointF& globalPos) {
    const Qt::Edges edges = EdgesOf(section);
    if (!edges)
        return false;
    // The window manager's resize is preferred. Where it is refused or there is no native window,
    // the form resizes itself, and grabMouse makes the moves and the release arrive here even
    // outside the window.
    if (windowHandle() && windowHandle()->startSystemResize(edges))
        return true;
    FResizeSection = section;
    FResizeStart = globalPos;
    FResizeStartGeometry = frameGeometry();
    grabMouse();
    return true;
}

void TQuorCustomForm::ResizeTo(const QPointF& globalPos) {
    // Each step starts from the geometry at the press with the total mouse offset, so rounding
    // errors do not build up over many moves.
    const QPoint delta = ToQPoint(RoundPoint(globalPos - FResizeStart));
    const Qt::Edges edges = EdgesOf(FResizeSection);
    QRect r = FResizeStartGeometry;
    if (edges & Qt::LeftEdge)
        r.setLeft(std::min(r.left() + delta.x(), r.right() - minimumWidth()));
    if (edges & Qt::RightEdge)
        r.setRight(std::max(r.right() + delta.x(), r.left() + minimumWidth()));
    if (edges & Qt::TopEdge)
        r.setTop(std::min(r.top() + delta.y(), r.bottom() - minimumHeight()));
    if (edges & Qt::BottomEdge)
        r.setBottom(std::max(r.bottom() + delta.y(), r.top() + minimumHeight()));
    SetBounds(r);
}

void TQuorCustomForm::mousePressEvent(QMouseEvent* event) {
    bool handled = false;
    // handled stays false for other buttons, for a framed form, for a press outside the borders,
    // or when the guarded code throws. The press then goes to the default handling.
    QuorGuard([&] {
        if (FNativeFrameless && event->button() == Qt::LeftButton)
            handled =
                BeginResize(CheckFrameSection(ScreenPixel(event->globalPosition())), event->globalPosition());
    });
    if (!handled)
        QWidget::mousePressEvent(event);
}

void TQuorCustomForm::mouseMoveEvent(QMouseEvent* event) {
    QuorGuard([&] {
        // While a manual resize is in progress, moves resize the window. Otherwise a frameless
        // form updates the cursor on every move.
        if (FResizeSection != TQuorFormFrameSection::NoSection)
            ResizeTo(event->globalPosition());
        else if (FNativeFrameless)
            setCursor(CursorOf(CheckFrameSection(ScreenPixel(event->globalPosition()))));
    });
    QWidget::mouseMoveEvent(event);
}

void TQuorCustomForm::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left release ends a manual resize. The last position is applied before the state is
    // cleared and the grab released.
    if (FResizeSection != TQuorFormFrameSection::NoSection && event->button() == Qt::LeftButton) {
        QuorGuard([&] { ResizeTo(event->globalPosition()); });
        FResizeSection = TQuorFormFrameSection::NoSection;
        releaseMouse();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- window functions and pop-up

void SetPopupFormWin(QWidget* form) {
    // Without a native window nothing changes.
    if (!form || !form->windowHandle())
        return;
    const bool wasVisible = form->isVisible();
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->setWindowFlags(form->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus);
    // Changing window flags hides the window, so a window that was visible is shown again.
    if (wasVisible)
        form->show();
}

void UpdateFormFrame(QWidget*) {}

// Raises only a window that has a native window.
void SetFormOnTopWin(QWidget* form) {
    if (form && form->windowHandle())
        form->raise();
}

void EnableTransitionsEffect(QWidget*, bool) {}

TQuorPopup::TQuorPopup(QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
}

// The window is moved before it is shown, so it appears at its place. raise keeps it above its
// siblings.
void TQuorPopup::Popup(const QPoint& screenPos) {
    move(screenPos);
    show();
    raise();
}

void TQuorPopup::ClosePopup() {
    // Hides without destroying, so Popup can show the window again.
    hide();
}

} // namespace Quor
