/*
 * Hosts a Qt widget inside a graphic primitive. The widget lives as an off-screen tool window that
 * Qt lays out and polishes. It is sized to the primitive's rectangle minus the margins, converted
 * to logical units by the host scale, and rendered into the host's painter in PaintEvent. A spy
 * event filter on the widget tree turns each paint request into an invalidation of the matching
 * pixel rectangle of the primitive, and ignores paints caused by the primitive's own rendering.
 * Mouse, wheel, key, focus and context-menu events of the primitive are rebuilt as Qt events and
 * sent to the control under the point, the captured control or the focused control. An owned
 * widget is freed through the event loop; a foreign one is only hidden.
 */
#include "Base/QuorEmbedGraphicPrimitive.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>

#include <cmath>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

namespace {
// How far the widget's logical size may differ from the target before it is resized again.
constexpr qreal SizeTolerance = 0.001;
// Added to the size hint in each direction, as room for the focus frame.
constexpr int SizeHintPadding = 2;

// Scales a logical rectangle to pixels, flooring the near edges and taking the ceiling of the far
// ones so every partly covered pixel is included; for example, left 10.3 and right 20.2 at scale
// 1.5 give 15 and 31.
TRect OutwardPixelRect(const QRectF& logical, float scale) {
    return TRect(int(std::floor(logical.left() * scale)), int(std::floor(logical.top() * scale)),
                 int(std::ceil(logical.right() * scale)), int(std::ceil(logical.bottom() * scale)));
}
} // namespace

// Watches the embedded widget tree: paint requests become invalidations of the primitive, and controls
// added later are watched too.
class TQuorEmbedSpy : public QObject {
public:
    explicit TQuorEmbedSpy(TQuorEmbedGraphicPrimitive* owner)
        : FOwner(owner) {}

    // Filters go on the widget and on each descendant already present; descendants added later are
    // caught through ChildAdded on a watched parent.
    void Watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            FOwner->WidgetRepaintRequested(static_cast<QWidget*>(watched),
                                           static_cast<QPaintEvent*>(event)->rect());
        else if (event->type() == QEvent::ChildAdded) {
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                Watch(static_cast<QWidget*>(child));
        }
        // Returning false lets every event continue to its widget: the spy only observes.
        return false;
    }

private:
    TQuorEmbedGraphicPrimitive* FOwner;
};

TQuorEmbedGraphicPrimitive::TQuorEmbedGraphicPrimitive(TQuorGraphicControl* control,
                                                       TQuorGraphicPrimitive* parentPrimitive)
    : TQuorGraphicPrimitive(control, parentPrimitive) {}

TQuorEmbedGraphicPrimitive::TQuorEmbedGraphicPrimitive(TQuorGraphicPrimitive* parentPrimitive)
    : TQuorEmbedGraphicPrimitive(parentPrimitive ? parentPrimitive->GraphicControl() : nullptr,
                                 parentPrimitive) {}

TQuorEmbedGraphicPrimitive::~TQuorEmbedGraphicPrimitive() {
    DisconnectWidget();
}

void TQuorEmbedGraphicPrimitive::SetWidget(std::unique_ptr<QWidget> widget) {
    if (widget.get() == FWidget.get())
        return;
    // The previous widget is released first: a foreign one is hidden, an owned one is freed later.
    DisconnectWidget();
    FWidget = std::move(widget);
    FForeignWidget = false;
    ConnectWidget();
    // An own control looks like the host from the start; a foreign one is styled by whoever made it.
    ApplyHostPalette();
    UpdateWidget(true);
}

void TQuorEmbedGraphicPrimitive::SetForeignWidget(QWidget* widget) {
    if (widget == FWidget.get())
        return;
    DisconnectWidget();
    // A foreign widget is held in the same owning pointer, but DisconnectWidget releases it
    // without deleting it.
    FWidget.reset(widget);
    // A null widget counts as not foreign, and ConnectWidget then does nothing.
    FForeignWidget = widget != nullptr;
    ConnectWidget();
    UpdateWidget(true);
}

void TQuorEmbedGraphicPrimitive::ConnectWidget() {
    if (!FWidget)
        return;
    // An off-screen window of its own: laid out, polished and repainted by Qt, never shown on screen. A tool
    // window, because showing a plain window closes every open pop-up: a control embedded inside a pop-up
    // (the check box of a filter pop-up's list) would close the pop-up it was clicked in.
    FWidget->setParent(nullptr, Qt::Tool);
    FWidget->setAttribute(Qt::WA_DontShowOnScreen);
    // Qt counts it as a shown window: it must not keep the program running once its real windows closed.
    FWidget->setAttribute(Qt::WA_QuitOnClose, false);
    auto spy = std::make_unique<TQuorEmbedSpy>(this);
    spy->Watch(FWidget.get());
    FSpy = std::move(spy);
    FWidget->show();
    // A widget set while the primitive already has focus or the mouse is given the focus-in, enter
    // and move that the host delivered before, so its state matches the primitive's.
    TQuorGraphicControl* host = GraphicControl();
    if (!host)
        return;
    if (host->GetFocusedGP() == this)
        FocusInEvent();
    if (host->GetOverGP() == this) {
        const TPoint point = LocalPointFromSite(host->CurrentMousePos());
        MouseOverEvent(point);
        MouseMoveEvent(point, {});
    }
}

void TQuorEmbedGraphicPrimitive::DisconnectWidget() {
    // Hover and capture are cleared first, so no later event is sent to a control of the old
    // widget.
    FOverWidget = nullptr;
    FCaptured = nullptr;
    FSpy.reset(); // its filters go with it
    QWidget* widget = FWidget.release();
    if (widget && FForeignWidget)
        widget->hide(); // its owner frees it
    else if (widget)
        ReleaseWidget(widget);
    FForeignWidget = false;
}

void TQuorEmbedGraphicPrimitive::ReleaseWidget(QWidget* widget) {
    // The primitive may be going away from inside one of the widget's own signals (an editor closed from
    // its returnPressed), with the widget's code still to run after it: the widget is freed from the event
    // loop. Until then it says nothing more to whoever listened to it through this primitive.
    widget->blockSignals(true);
    // Children are blocked as well, since blocking the widget's signals leaves its children's
    // signals running.
    for (QObject* child : widget->findChildren<QObject*>())
        child->blockSignals(true);
    widget->hide();
    widget->deleteLater();
}

void TQuorEmbedGraphicPrimitive::SetMargins(int left, int top, int right, int bottom) {
    FMargins = TRect(left, top, right, bottom);
    UpdateWidget(false);
}

TRect TQuorEmbedGraphicPrimitive::WidgetRect() const {
    const TRect bounded = BoundedRect();
    // Each margin shrinks its side; for example, bounds (0,0,100,20) with margins 2,1,2,1 give
    // (2,1,98,19).
    return TRect(bounded.Left + FMargins.Left, bounded.Top + FMargins.Top, bounded.Right - FMargins.Right,
                 bounded.Bottom - FMargins.Bottom);
}

float TQuorEmbedGraphicPrimitive::HostScale() const {
    // Without a host the scale is 1, so pixel and logical sizes are equal.
    return GraphicControl() ? GraphicControl()->GetScaleFactor() : 1.0f;
}

void TQuorEmbedGraphicPrimitive::UpdateWidget(bool force) {
    if (!FWidget)
        return;
    const TRect w = WidgetRect();
    // An empty rectangle leaves the widget at its last geometry.
    if (w.IsEmpty())
        return;
    const float scale = HostScale();
    // Example: a 150 by 30 pixel rectangle at scale 1.5 becomes 100 by 20 logical units.
    const QSizeF size(w.Width() / scale, w.Height() / scale);
    // Placed where the primitive shows it, so pop-ups of the widget (a combo box list) open in place.
    QPoint screenPos = FWidget->pos();
    if (TQuorGraphicControl* host = GraphicControl())
        screenPos = ToQPoint(RoundPoint(host->mapToGlobal(FromPixelPoint(MapToSite(w.TopLeft()), scale))));
    // Subtracting the tolerance keeps floating-point noise from rounding a size up: 100.0004 stays
    // 100, while 100.5 becomes 101.
    const QSize target(int(std::ceil(size.width() - SizeTolerance)),
                       int(std::ceil(size.height() - SizeTolerance)));
    // Without force the geometry is set only when it changes, so repeated paints and resizes do
    // not resize the widget.
    if (!force && FWidget->pos() == screenPos && FWidget->size() == target)
        return;
    FWidget->setGeometry(QRect(screenPos, target));
}

QPointF TQuorEmbedGraphicPrimitive::ToScene(const TPoint& point) const {
    const TRect w = WidgetRect();
    const float scale = HostScale();
    // The point is taken relative to the widget rectangle and divided by the scale; for example,
    // (32,14) with left 2 and top 1 at scale 1.5 gives (20, 8.67).
    return QPointF((point.X - w.Left) / scale, (point.Y - w.Top) / scale);
}

QPoint TQuorEmbedGraphicPrimitive::ScenePoint(const TPoint& point) const {
    return ToQPoint(RoundPoint(ToScene(point)));
}

QPoint TQuorEmbedGraphicPrimitive::ToWidget(QWidget* control, const TPoint& point) const {
    // Rounded once, in the scene: the control chosen at a point and the position it is told agree.
    return control->mapFrom(FWidget.get(), ScenePoint(point));
}

bool TQuorEmbedGraphicPrimitive::AcceptsInput() const {
    return FWidget && FWidget->isEnabled();
}

QWidget* TQuorEmbedGraphicPrimitive::GetOverWidget(const TPoint& point) const {
    // Every caller first passes AcceptsInput, which requires a widget.
    QUOR_ASSERT(FWidget);
    QWidget* child = FWidget->childAt(ScenePoint(point));
    return child ? child : FWidget.get();
}

QWidget* TQuorEmbedGraphicPrimitive::MouseTarget(const TPoint& point) const {
    // A captured control keeps receiving the mouse even after the pointer has left it.
    return FCaptured ? FCaptured.data() : GetOverWidget(point);
}

QWidget* TQuorEmbedGraphicPrimitive::GetCaptured() const {
    return FCaptured;
}

QWidget* TQuorEmbedGraphicPrimitive::GetFocused() const {
    return FWidget ? FWidget->focusWidget() : nullptr;
}

void TQuorEmbedGraphicPrimitive::WidgetRepaintRequested(QWidget* control, const QRect& region) {
    if (FPainting || !FWidget)
        return; // our own rendering, not a change
    // A change from the widget marks the primitive as not painted until the next PaintEvent.
    FPainted = false;
    const TRect w = WidgetRect();
    const float scale = HostScale();
    // The region is moved from the reporting control's coordinates into the top widget's before it
    // is scaled.
    const QRectF logical(control->mapTo(FWidget.get(), region.topLeft()), region.size());
    // The region is clipped to the widget rectangle's size and then offset by its top-left into
    // primitive coordinates.
    TRect r = TRect::Intersect(OutwardPixelRect(logical, scale), TRect(0, 0, w.Width(), w.Height()));
    if (r.IsEmpty())
        return;
    r.Offset(w.Left, w.Top);
    Update(r);
}

// ---------------------------------------------------------------- painting and geometry

void TQuorEmbedGraphicPrimitive::PaintEvent(TQuorPainter& painter) {
    FPainted = true;
    if (!FWidget || FWidget->isHidden())
        return;
    // Geometry is brought up to date first, because the primitive may have moved without a resize.
    UpdateWidget(false);
    const TRect w = WidgetRect();
    const float scale = painter.GetScaleFactor();
    QPainter* canvas = painter.PlatformCanvas();
    canvas->save();
    canvas->setOpacity(painter.GetOpacity());
    // The pixel offset is divided by the scale to match the logical units the widget renders in.
    canvas->translate(w.Left / scale, w.Top / scale);
    // FPainting marks the paints caused by render, which WidgetRepaintRequested ignores, so
    // rendering does not invalidate the primitive again and repaint in a loop.
    FPainting = true;
    FWidget->render(canvas, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    FPainting = false;
    canvas->restore();
}

void TQuorEmbedGraphicPrimitive::ResizeEvent(const TRect& rect) {
    TQuorGraphicPrimitive::ResizeEvent(rect);
    UpdateWidget(false);
}

TSize TQuorEmbedGraphicPrimitive::SizeHint() const {
    if (!FWidget)
        return TQuorGraphicPrimitive::SizeHint();
    // The widget's logical size hint is scaled to pixels; borders, margins and padding are then
    // added.
    const TSize pixels = ToPixelSize(QSizeF(FWidget->sizeHint()), HostScale());
    return {pixels.cx + BorderLeft() + BorderRight() + FMargins.Left + FMargins.Right + SizeHintPadding,
            pixels.cy + BorderTop() + BorderBottom() + FMargins.Top + FMargins.Bottom + SizeHintPadding};
}

TCursor TQuorEmbedGraphicPrimitive::GetCursor() const {
    // The hovered control's own cursor wins over the top widget's. A widget with no explicitly set
    // cursor is passed over, and the primitive's cursor is the fallback.
    for (const QWidget* w :
         {static_cast<const QWidget*>(FOverWidget.data()), static_cast<const QWidget*>(FWidget.get())})
        if (w && w->testAttribute(Qt::WA_SetCursor))
            return FromQtCursorShape(w->cursor().shape());
    return TQuorGraphicPrimitive::GetCursor();
}

void TQuorEmbedGraphicPrimitive::ApplyHostPalette() {
    if (!FWidget || !GraphicControl())
        return;
    // The widget has no parent: an inherited palette (nothing set explicitly) would resolve against the
    // application's, so every role is taken as set.
    QPalette palette = GraphicControl()->palette();
    palette.setResolveMask(QPalette::ResolveMask(~QPalette::ResolveMask(0)));
    FWidget->setPalette(palette);
}

void TQuorEmbedGraphicPrimitive::StyleChanged() {
    ApplyHostPalette();
    TQuorGraphicPrimitive::StyleChanged();
}

// ---------------------------------------------------------------- input

void TQuorEmbedGraphicPrimitive::SendMouse(int type, const TPoint& point, TMouseButton button,
                                           TShiftState shift) {
    const auto eventType = QEvent::Type(type);
    QWidget* target = MouseTarget(point);
    // The local position comes from the scene point rounded once, and the global position is
    // derived from it, so both describe the same spot.
    const QPoint local = ToWidget(target, point);
    const QPointF global = target->mapToGlobal(QPointF(local));
    Qt::MouseButtons buttons = ButtonsFromShift(shift);
    Qt::MouseButton qtButton = Qt::NoButton;
    // Moves carry no button of their own. For press and release, the held buttons from the shift
    // state are adjusted to the state after the event: a press adds the button, a release removes
    // it.
    if (eventType != QEvent::MouseMove) {
        qtButton = ToQtButton(button);
        if (eventType == QEvent::MouseButtonRelease)
            buttons &= ~qtButton;
        else
            buttons |= qtButton;
    }
    QMouseEvent event(eventType, QPointF(local), global, qtButton, buttons, ModifiersFromShift(shift));
    // The control pressed keeps the mouse until the last button goes up, as with a window's implicit grab.
    if (eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseButtonDblClick)
        FCaptured = target;
    QCoreApplication::sendEvent(target, &event);
    // Capture ends only when no button is still held; releasing one of two held buttons keeps it.
    if (eventType == QEvent::MouseButtonRelease && buttons == Qt::NoButton)
        FCaptured = nullptr;
}

void TQuorEmbedGraphicPrimitive::SetHovered(QWidget* control, const TPoint& point) {
    // Nothing is sent while the pointer stays over the same control.
    if (control == FOverWidget)
        return;
    if (FOverWidget) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(FOverWidget, &leave);
    }
    FOverWidget = control;
    if (control) {
        const QPointF local(ToWidget(control, point));
        QEnterEvent enter(local, local, control->mapToGlobal(local));
        QCoreApplication::sendEvent(control, &enter);
    }
}

void TQuorEmbedGraphicPrimitive::MouseMoveEvent(const TPoint& point, TShiftState shift) {
    if (!AcceptsInput())
        return;
    // While a control is captured, hover does not move to the control under the pointer.
    if (!FCaptured)
        SetHovered(GetOverWidget(point), point);
    // The button argument is ignored for moves.
    SendMouse(QEvent::MouseMove, point, TMouseButton::mbLeft, shift);
}

void TQuorEmbedGraphicPrimitive::MousePressEvent(const TPoint& point, TMouseButton button,
                                                 TShiftState shift) {
    if (AcceptsInput())
        SendMouse(QEvent::MouseButtonPress, point, button, shift);
}

void TQuorEmbedGraphicPrimitive::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                   TShiftState shift) {
    if (AcceptsInput())
        SendMouse(QEvent::MouseButtonRelease, point, button, shift);
}

void TQuorEmbedGraphicPrimitive::MouseDoubleClickEvent(const TPoint& point, TMouseButton button,
                                                       TShiftState shift) {
    if (AcceptsInput())
        SendMouse(QEvent::MouseButtonDblClick, point, button, shift);
}

void TQuorEmbedGraphicPrimitive::MouseOverEvent(const TPoint& point) {
    if (AcceptsInput())
        SetHovered(GetOverWidget(point), point);
}

void TQuorEmbedGraphicPrimitive::MouseOutEvent() {
    if (!AcceptsInput())
        return;
    // When no child is hovered, the top widget receives the Leave.
    QWidget* over = FOverWidget ? FOverWidget.data() : FWidget.get();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(over, &leave);
    FOverWidget = nullptr;
}

void TQuorEmbedGraphicPrimitive::WheelEvent(const TPoint& point, TShiftState shift, int wheelDelta,
                                            bool& handled) {
    if (!AcceptsInput())
        return;
    QWidget* target = GetOverWidget(point);
    // The wheel target becomes the hovered control without any Leave or Enter events being sent.
    FOverWidget = target;
    const QPointF local(ToWidget(target, point));
    const QPoint angle = shift.testFlag(ssHorizontal) ? QPoint(wheelDelta, 0) : QPoint(0, wheelDelta);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), angle, ButtonsFromShift(shift),
                      ModifiersFromShift(shift), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
    // Handled reports whether the widget accepted the wheel, so the caller can pass an unaccepted
    // wheel on.
    handled = event.isAccepted();
}

void TQuorEmbedGraphicPrimitive::KeyPressEvent(quint16& key, QChar& keyChar, TShiftState shift) {
    if (!AcceptsInput())
        return;
    const quint16 savedKey = key;
    const QChar savedChar = keyChar;
    // Keys go to the widget's focused control, or to the widget itself when no control has focus.
    QWidget* target = FWidget->focusWidget() ? FWidget->focusWidget() : FWidget.get();
    QKeyEvent event(QEvent::KeyPress, QtKeyFromKey(key), ModifiersFromShift(shift),
                    keyChar.isNull() ? QString() : QString(keyChar));
    QCoreApplication::sendEvent(target, &event);
    // An accepted key is consumed: key and character are cleared so the parents do not act on it.
    if (event.isAccepted()) {
        key = 0;
        keyChar = QChar();
    }
    // Escape always continues to the primitive's parents (it closes editors and pop-ups there).
    if (savedKey == vk::Escape) {
        key = savedKey;
        keyChar = savedChar;
    }
}

bool TQuorEmbedGraphicPrimitive::ShortcutOverrideEvent(quint16 key, QChar keyChar, TShiftState shift) {
    if (!AcceptsInput())
        return false;
    QWidget* target = FWidget->focusWidget() ? FWidget->focusWidget() : FWidget.get();
    QKeyEvent event(QEvent::ShortcutOverride, QtKeyFromKey(key), ModifiersFromShift(shift),
                    keyChar.isNull() ? QString() : QString(keyChar));
    // The event is ignored before sending, so acceptance afterwards means the control itself
    // claimed the key.
    event.ignore();
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
}

void TQuorEmbedGraphicPrimitive::KeyReleaseEvent(quint16& key, QChar& keyChar, TShiftState shift) {
    if (!AcceptsInput())
        return;
    QWidget* target = FWidget->focusWidget() ? FWidget->focusWidget() : FWidget.get();
    QKeyEvent event(QEvent::KeyRelease, QtKeyFromKey(key), ModifiersFromShift(shift),
                    keyChar.isNull() ? QString() : QString(keyChar));
    QCoreApplication::sendEvent(target, &event);
    if (event.isAccepted()) {
        key = 0;
        keyChar = QChar();
    }
}

void TQuorEmbedGraphicPrimitive::FocusInEvent() {
    if (!AcceptsInput())
        return;
    QWidget* target = FWidget->focusWidget();
    if (!target) {
        target = FWidget.get();
        // Walks the focus chain to the first control that takes focus, stopping before it wraps
        // back to the widget.
        while (target->focusPolicy() == Qt::NoFocus && target->nextInFocusChain() != FWidget.get())
            target = target->nextInFocusChain();
        target->setFocus(Qt::OtherFocusReason);
    }
    // The off-screen window is never the active one; the control is told of its focus directly.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(target, &focusIn);
}

void TQuorEmbedGraphicPrimitive::FocusOutEvent() {
    if (!AcceptsInput())
        return;
    if (QWidget* target = FWidget->focusWidget()) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(target, &focusOut);
    }
}

void TQuorEmbedGraphicPrimitive::ShowContextMenuEvent(const TPoint& screenPos, const TPoint& localPos) {
    if (AcceptsInput()) {
        QWidget* target = GetOverWidget(localPos);
        FOverWidget = target;
        QContextMenuEvent event(QContextMenuEvent::Mouse, ToWidget(target, localPos), ToQPoint(screenPos));
        // Marked unaccepted so that only a control that handles the menu suppresses the
        // primitive's default menu.
        event.setAccepted(false);
        QCoreApplication::sendEvent(target, &event);
        if (event.isAccepted())
            return;
    }
    // Reached when input is not accepted or the control ignored the event.
    TQuorGraphicPrimitive::ShowContextMenuEvent(screenPos, localPos);
}

// ---------------------------------------------------------------- scroll bar

TQuorScrollBarPrimitive::TQuorScrollBarPrimitive(TQuorGraphicControl* control,
                                                 TQuorGraphicPrimitive* parentPrimitive)
    : TQuorEmbedGraphicPrimitive(control, parentPrimitive) {
    // The scroll bar is an owned widget, so it takes the host palette from the start.
    SetWidget(std::make_unique<QScrollBar>());
}

TQuorScrollBarPrimitive::TQuorScrollBarPrimitive(TQuorGraphicPrimitive* parentPrimitive)
    : TQuorScrollBarPrimitive(parentPrimitive ? parentPrimitive->GraphicControl() : nullptr,
                              parentPrimitive) {}

QScrollBar* TQuorScrollBarPrimitive::ScrollBar() const {
    // Relies on the widget being the QScrollBar set in the constructor.
    return static_cast<QScrollBar*>(GetWidget());
}

} // namespace Quor
