/*
 * Hosts one owned root primitive and turns Qt's widget events, given in logical coordinates, into
 * device-pixel calls routed to the primitive found by a hit test from the root. Painting asks the
 * root for a paint order of entries for each update rectangle and paints every entry with its own
 * clip, translation and opacity, with an active drag painted last. Mouse input keeps the hovered,
 * pressed, focused and active primitive pointers and drives the drag states: a press may create a
 * drag object that stays in dragPreparing until the mouse moves past the threshold, then
 * dragActive until the release. Drags coming from outside get a native drag object that this
 * control owns and frees when the drag leaves or drops. Keys and wheel steps bubble from a
 * primitive to its ancestors, and DeleteGPNotify clears every pointer to a primitive that is going
 * away.
 */
#include "Base/QuorGraphicControl.h"

#include "Base/QuorDragDrop.h"
#include "Base/QuorPainter.h"
#include "Base/QuorStyleResources.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

namespace {
// Logical rectangle covering a pixel rectangle, rounded outward so a fractional scale loses no pixel.
QRect OutwardLogicalRect(const QRectF& r) {
    // Floors the near edges and ceils the far ones. Example: x 10.5, y 3.2, width 4, height 2
    // gives right 14.5 and bottom 5.2, so the result is left 10, top 3, width 5, height 3.
    const int left = int(std::floor(r.left()));
    const int top = int(std::floor(r.top()));
    const int right = int(std::ceil(r.right()));
    const int bottom = int(std::ceil(r.bottom()));
    return QRect(left, top, right - left, bottom - top);
}

// Qt reports Shift+Tab as Backtab, so both keys count here.
bool IsTabKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}
} // namespace

TQuorGraphicControl::TQuorGraphicControl(QWidget* parent)
    : QWidget(parent)
    , FEffects(std::make_unique<TQuorEffects>(this)) {
    // Strong focus takes the keyboard by Tab and by click; MouseDown sets the focus only when the
    // policy includes click focus.
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held, which is what keeps hover up to date.
    setMouseTracking(true);
    setAcceptDrops(true);
    // The timer runs only while a left press is held: MouseDown starts it and MouseUp stops it.
    FPressedTimer.setInterval(PressedCheckInterval);
    connect(&FPressedTimer, &QTimer::timeout, this, [this] { QuorGuard([this] { CheckPressedState(); }); });
    connect(&TQuorStyleManager::Instance(), &TQuorStyleManager::StyleChanged, this,
            [this](QWidget* styledWindow) {
                // A null window is taken as a style change for every window; a change for another
                // top-level window is ignored.
                if (!styledWindow || styledWindow == window())
                    QuorGuard([this] { StyleChangedHandler(); });
            });
}

TQuorGraphicControl::~TQuorGraphicControl() {
    // Set first so that a GeometryChanged call during teardown does no hit test or hover update.
    FDestroying = true;
    // The drag object goes before the root, so it never outlives the primitives it holds as source
    // or target.
    FDragDropObject.reset();
    FRootGP.reset();
}

// ---------------------------------------------------------------- root, geometry, invalidation

void TQuorGraphicControl::SetRoot(std::unique_ptr<TQuorGraphicPrimitive> root) {
    // The previous root is destroyed by this assignment; a null root leaves the control empty and
    // skips the rest.
    FRootGP = std::move(root);
    if (!FRootGP)
        return;
    RealignRootGeometry();
    // Focus goes to the new root only when the widget has the keyboard; otherwise SetFocusGP would
    // leave FFocusedGP null anyway.
    if (hasFocus())
        SetFocusGP(FRootGP.get(), 0);
    // The new tree picks up the current style at once.
    StyleChanged();
}

void TQuorGraphicControl::RealignRootGeometry() {
    if (!FRootGP)
        return;
    // The root always covers the whole widget, converted to device pixels with the current scale.
    FRootGP->SetRect(ToPixelRect(QRectF(0, 0, width(), height()), GetScaleFactor()));
    // Off by default: the root then only gets new geometry, and no update is requested here.
    if (FUpdateOnResize)
        FRootGP->Update();
}

float TQuorGraphicControl::GetScaleFactor() const {
    return GetScaleFactorForControl(this);
}

void TQuorGraphicControl::Update(const TRect& r) {
    // One pixel is added to width and height: a rectangle at (10, 10) of 5 by 5 invalidates 6 by
    // 6.
    const TRect grown(r.TopLeft(), r.Width() + 1, r.Height() + 1);
    // The pixel rectangle is turned back into logical units and widened to whole logical pixels,
    // so a fractional scale never leaves a partly covered pixel unpainted.
    InvalidateRect(OutwardLogicalRect(FromPixelRect(grown, GetScaleFactor())));
}

void TQuorGraphicControl::InvalidateRect(const QRect& logical) {
    QWidget::update(logical);
}

void TQuorGraphicControl::UpdateLayout() {
    if (FRootGP)
        FRootGP->UpdateLayout();
}

TQuorGraphicPrimitive* TQuorGraphicControl::HitTestGP(const TPoint& pos) const {
    if (!FRootGP)
        return nullptr;
    int zIndex = FRootGP->ZIndex();
    // The walk starts at the root with zero offsets and the root's full size as the clip, so any
    // point inside the widget lands on some primitive.
    return FRootGP->HitTest(pos, 0, 0, 0, 0, TRect(0, 0, FRootGP->GetWidth(), FRootGP->GetHeight()), zIndex);
}

TPoint TQuorGraphicControl::ToPixel(const QPointF& logicalPos) const {
    return ToPixelPoint(logicalPos, GetScaleFactor());
}

TPoint TQuorGraphicControl::SiteToGlobal(const TPoint& sitePos) const {
    return RoundPoint(mapToGlobal(FromPixelPoint(sitePos, GetScaleFactor())));
}

TPoint TQuorGraphicControl::GlobalToSite(const TPoint& globalPos) const {
    return ToPixel(mapFromGlobal(QPointF(globalPos.X, globalPos.Y)));
}

TPoint TQuorGraphicControl::CurrentMousePos() const {
    const IQuorMouseService* mouse = Services().Mouse();
    // Without a mouse service the global point (-1, -1) is used.
    const QPointF global = mouse ? mouse->GetMousePos() : QPointF(-1, -1);
    return ToPixel(mapFromGlobal(global));
}

// ---------------------------------------------------------------- painting

void TQuorGraphicControl::paintEvent(QPaintEvent* event) {
    QuorGuard([&] {
        // No realignment here: with update-on-resize it would invalidate the root in every paint, for ever.
        // The geometry follows resizes and screen changes.
        if (!FRootGP || IsLocked())
            return;
        TQuorPainter painter(static_cast<QPaintDevice*>(this));
        // Every rectangle of the update region is painted on its own, each with a fresh paint
        // order.
        for (const QRect& rect : event->region())
            PaintRect(painter, rect);
    });
}

void TQuorGraphicControl::PaintRect(TQuorPainter& painter, const QRect& logical) {
    // Rectangles are clipped to the widget; one that falls wholly outside paints nothing.
    const QRect r = logical & rect();
    if (r.isEmpty())
        return;
    // Only a translucent widget needs its pixels cleared; Qt has already painted an opaque one's parent
    // background under it.
    if (testAttribute(Qt::WA_TranslucentBackground)) {
        const float scale = GetScaleFactor();
        painter.ClearRect(ToPixelRect(QRectF(r), scale), TAlphaColors::Null);
    }
    TQuorPaintOrder paintOrder;
    // The root fills paintOrder with the primitives touching this rectangle, starting from zero
    // offsets and full opacity.
    FRootGP->ExecutePaint(0, 0, 0, 0, 1.0, ToPixelRect(QRectF(r), GetScaleFactor()), paintOrder);
    PaintEntries(painter, paintOrder);
    // The drag image comes after all primitives so it lies on top of them.
    if (FDragDropObject && FDragDropState == TQuorDragDropState::dragActive) {
        painter.Save();
        FDragDropObject->PaintEvent(painter);
        painter.Restore();
    }
}

void TQuorGraphicControl::PaintEntries(TQuorPainter& painter, TQuorPaintOrder& paintOrder) {
    // Entries are painted group by group in the paint order's iteration order, so a later layer
    // covers an earlier one.
    for (auto& [zIndex, entries] : paintOrder) {
        for (const TQuorGraphicPaintData& entry : entries) {
            TQuorGraphicPrimitive* gp = entry.GP;
            // Save and Restore around each entry keep its clip, translation and opacity from
            // reaching the next one.
            painter.Save();
            // A wholly visible primitive is painted without a clip.
            if (gp->ClipNeeded() || entry.Clip.Width() != gp->GetWidth() ||
                entry.Clip.Height() != gp->GetHeight())
                painter.IntersectClipRect(entry.Clip);
            // After the translation the primitive paints in its own local coordinates.
            painter.Translate(entry.GX, entry.GY);
            painter.SetOpacity(float(entry.Opacity));
            gp->PaintEvent(painter);
            gp->DrawBorder(painter);
            // Painting clears the primitive's pending-update flag.
            gp->FUpdating = false;
            painter.Restore();
        }
        entries.clear();
    }
}

// ---------------------------------------------------------------- hover, press, move, release

void TQuorGraphicControl::MouseOverUpdate(const TPoint& pos, bool forcePressGP) {
    TQuorGraphicPrimitive* gp = HitTestGP(pos);
    // Nothing is announced when the mouse is still over the same primitive.
    if (gp == FOverGP)
        return;
    TQuorGraphicPrimitive* previous = FOverGP;
    FOverGP = gp;
    // While a primitive is pressed, hover changes are recorded but not announced, unless the
    // caller forces them as GeometryChanged does.
    const bool notify = forcePressGP || !FPressedGP;
    if (previous && notify)
        previous->MouseOutEvent();
    if (FOverGP && FOverGP == gp && notify)
        gp->MouseOverEvent(gp->LocalPointFromSite(pos));
}

void TQuorGraphicControl::GeometryChanged() {
    // During destruction the primitives may already be gone, so no hit test is made.
    if (!FDestroying)
        MouseOverUpdate(CurrentMousePos(), true);
}

void TQuorGraphicControl::SetPressedGP(TQuorGraphicPrimitive* primitive) {
    // Keeps FIsLeftButtonPressed true on the pressed primitive only: the old one is cleared before
    // the new one is set.
    if (FPressedGP)
        FPressedGP->FIsLeftButtonPressed = false;
    FPressedGP = primitive;
    if (FPressedGP)
        FPressedGP->FIsLeftButtonPressed = true;
}

void TQuorGraphicControl::CaptureMouse() {
    // Grabs only a visible widget and only once.
    if (isVisible() && QWidget::mouseGrabber() != this)
        grabMouse();
}

void TQuorGraphicControl::ReleaseMouseCapture() {
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

void TQuorGraphicControl::StartActiveDrag() {
    // The state is set before the begin events so handlers already see an active drag; the capture
    // keeps moves and the release coming when the mouse leaves the widget.
    FDragDropState = TQuorDragDropState::dragActive;
    CaptureMouse();
    if (TQuorGraphicPrimitive* source = FDragDropObject->GetSource())
        source->BeginDragDropEvent();
    if (FDragDropObject)
        FDragDropObject->BeginEvent();
}

void TQuorGraphicControl::MouseDown(TMouseButton button, TShiftState shift, const TPoint& pos) {
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    // The check can only tell a lost left release: watching a held right or middle button with it would
    // end that press as a left click.
    FPressedButton = button;
    if (button == TMouseButton::mbLeft)
        FPressedTimer.start();
    else
        FPressedTimer.stop();
    if (!FRootGP)
        return;
    // Qt's double-click event arrives with ssDouble; it skips the drag set-up below.
    if (shift.testFlag(ssDouble)) {
        MouseDoubleClickPressed(button, shift, pos);
        return;
    }
    TQuorGraphicPrimitive* gp = HitTestGP(pos);
    // The root covers the widget, so a press inside it is expected to hit a primitive.
    QUOR_ASSERT(gp);
    SetPressedGP(gp);
    const TPoint local = gp->LocalPointFromSite(pos);
    // Only a left press may start a drag, and only when the primitive agrees at its local point.
    if (button == TMouseButton::mbLeft && gp->StartDragDropEvent(local)) {
        std::unique_ptr<TQuorDragDropObject> object(gp->CreateDragDropObject(local));
        if (object) {
            // A new drag must not start while another is still running.
            QUOR_ASSERT(FDragDropState == TQuorDragDropState::dragNone);
            FDragDropObject = std::move(object);
            FDragStartPos = pos;
            // Not owned as a foreign drag, so EndForeignDrag leaves it alone; StopDragDrop ends it
            // on release.
            FDragDropObjectOwner = false;
            // An immediate drag starts on the press; otherwise DoMouseMove starts it once the
            // mouse has travelled far enough.
            if (FDragDropObject->GetImmediateStart())
                StartActiveDrag();
            else
                FDragDropState = TQuorDragDropState::dragPreparing;
        }
    }
    // The press reaches the primitive after the drag set-up, so it already sees the drag state.
    gp->MousePressEvent(local, button, shift);
}

void TQuorGraphicControl::MouseDoubleClickPressed(TMouseButton button, TShiftState shift, const TPoint& pos) {
    if (!FRootGP)
        return;
    TQuorGraphicPrimitive* gp = HitTestGP(pos);
    QUOR_ASSERT(gp);
    // The pointer is set directly; both flags stay true until MouseUp clears them.
    FPressedGP = gp;
    gp->FIsLeftButtonPressed = true;
    gp->FIsLeftButtonDblClicked = true;
    gp->MouseDoubleClickEvent(gp->LocalPointFromSite(pos), button, shift);
}

void TQuorGraphicControl::ApplyCursor(const TQuorGraphicPrimitive* primitive) {
    // A null primitive leaves the cursor as it is.
    if (primitive)
        setCursor(ToQtCursorShape(primitive->GetCursor()));
}

void TQuorGraphicControl::DoMouseMove(const TPoint& pos, TShiftState shift) {
    if (!FRootGP)
        return;
    if (FDragDropState == TQuorDragDropState::dragPreparing) {
        // Manhattan distance in pixels against a threshold scaled to pixels. Example: start (10,
        // 10), now (13, 12) gives 5; at scale 1.5 the threshold is 6, so the drag waits; at (14,
        // 13) the distance 7 starts it.
        const int distance = std::abs(pos.X - FDragStartPos.X) + std::abs(pos.Y - FDragStartPos.Y);
        if (distance >= DragThreshold * GetScaleFactor())
            StartActiveDrag();
    }
    // The same move that starts a drag also moves it.
    if (FDragDropState == TQuorDragDropState::dragActive) {
        QUOR_ASSERT(FDragDropObject);
        MoveDragDropObject(pos, FDragDropObject.get());
    }
    // While any drag is prepared or running, hover and move events to the primitives are held
    // back.
    if (FDragDropState != TQuorDragDropState::dragNone)
        return;
    MouseOverUpdate(pos, false);
    // A pressed primitive receives every move, even outside its bounds; only without a press does
    // the hovered one get them.
    if (FPressedGP) {
        FPressedGP->MouseMoveEvent(FPressedGP->LocalPointFromSite(pos), shift);
        ApplyCursor(FPressedGP);
    } else if (FOverGP) {
        FOverGP->MouseMoveEvent(FOverGP->LocalPointFromSite(pos), shift);
        ApplyCursor(FOverGP);
    }
}

void TQuorGraphicControl::MouseUp(TMouseButton button, TShiftState shift, const TPoint& pos) {
    // The release arrived, so the check for a lost release stops.
    FPressedTimer.stop();
    if (FPressedGP)
        FPressedGP->MouseReleaseEvent(FPressedGP->LocalPointFromSite(pos), button, shift);
    // The release handler may have destroyed the primitive, which clears the pointer.
    if (FPressedGP) {
        FPressedGP->FIsLeftButtonPressed = false;
        FPressedGP->FIsLeftButtonDblClicked = false;
    }
    // Cleared in every case, including when the primitive was already forgotten.
    FPressedGP = nullptr;
    if (!FDragDropObject)
        return;
    QUOR_ASSERT(FDragDropState != TQuorDragDropState::dragNone);
    // On acceptance the target gets the drop at its own local point before the object's accept
    // event.
    if (FDragDropObject->IsAccepted()) {
        if (TQuorGraphicPrimitive* target = FDragDropObject->GetTarget())
            target->AcceptDragDropEvent(target->LocalPointFromSite(pos), FDragDropObject.get());
        if (FDragDropObject)
            FDragDropObject->AcceptEvent();
    }
    // Runs for accepted and refused drags alike, and also for a drag that was still only prepared.
    StopDragDrop();
}

void TQuorGraphicControl::CheckPressedState() {
    const IQuorMouseService* mouse = Services().Mouse();
    if (FPressedGP && FPressedButton == TMouseButton::mbLeft && mouse && !mouse->IsLeftButtonDown())
        MouseUp(TMouseButton::mbLeft, {}, CurrentMousePos());
}

void TQuorGraphicControl::StopDragDrop() {
    QUOR_ASSERT(FDragDropObject);
    // Only an active drag received begin events, so only it gets end events; a prepared one is
    // just dropped.
    if (FDragDropState == TQuorDragDropState::dragActive) {
        if (TQuorGraphicPrimitive* source = FDragDropObject->GetSource())
            source->EndDragDropEvent();
        FDragDropObject->EndEvent();
    }
    FDragDropObject.reset();
    // The capture is released and the state reset before the move below, so that move updates
    // hover normally.
    ReleaseMouseCapture();
    FDragDropState = TQuorDragDropState::dragNone;
    DoMouseMove(CurrentMousePos(), {});
}

void TQuorGraphicControl::MoveDragDropObject(const TPoint& pos, TQuorDragDropObject* dragDropObject) {
    TQuorGraphicPrimitive* gp = HitTestGP(pos);
    // A primitive that refuses the drag at this point is not a target, and the object then sees no
    // target.
    if (gp && !gp->CheckDragDropEvent(gp->LocalPointFromSite(pos), dragDropObject))
        gp = nullptr;
    dragDropObject->SetTarget(gp);
    dragDropObject->MoveEvent(pos);
}

// ---------------------------------------------------------------- drags from outside

std::unique_ptr<TQuorNativeDragObject> TQuorGraphicControl::CreateNativeDragDropObject(const TPoint& pos) {
    // The native object starts from the primitive under the mouse, which may be null.
    return std::make_unique<TQuorNativeDragObject>(this, HitTestGP(pos));
}

void TQuorGraphicControl::DragEnter(const QMimeData* data, const TPoint& pos) {
    // During an active drag only the data is refreshed; an internal drag object is not native and
    // is left untouched.
    if (FDragDropState == TQuorDragDropState::dragActive) {
        if (auto* native = dynamic_cast<TQuorNativeDragObject*>(FDragDropObject.get()))
            native->SetMimeData(data);
        return;
    }
    QUOR_ASSERT(!FDragDropObject);
    std::unique_ptr<TQuorNativeDragObject> object = CreateNativeDragDropObject(pos);
    // Without an object the drag from outside is ignored, and dragEnterEvent rejects it.
    if (!object)
        return;
    object->SetMimeData(data);
    FDragDropObject = std::move(object);
    // Marks this as a drag from outside, which EndForeignDrag frees.
    FDragDropObjectOwner = true;
    FDragDropState = TQuorDragDropState::dragActive;
    FDragDropObject->SetTarget(HitTestGP(pos));
    FDragDropObject->BeginEvent();
}

bool TQuorGraphicControl::DragOver(const QMimeData* data, const TPoint& pos) {
    if (auto* native = dynamic_cast<TQuorNativeDragObject*>(FDragDropObject.get()))
        native->SetMimeData(data);
    if (!FDragDropObject)
        return false;
    MoveDragDropObject(pos, FDragDropObject.get());
    // The result tells dragMoveEvent whether a drop is allowed at this point.
    return FDragDropObject->IsAccepted();
}

void TQuorGraphicControl::EndForeignDrag() {
    // An internal drag leaving or dropping here keeps running; MouseUp and StopDragDrop end it.
    if (!FDragDropObjectOwner)
        return;
    FDragDropObjectOwner = false;
    FDragDropObject->EndEvent();
    FDragDropObject.reset();
    FDragDropState = TQuorDragDropState::dragNone;
}

void TQuorGraphicControl::DragLeave() {
    if (auto* native = dynamic_cast<TQuorNativeDragObject*>(FDragDropObject.get()))
        native->SetMimeData(nullptr);
    if (!FDragDropObject)
        return;
    FDragDropObject->SetTarget(nullptr);
    // No target and the point (-1, -1) tell the object that the mouse has left.
    FDragDropObject->MoveEvent(TPoint(-1, -1));
    EndForeignDrag();
}

void TQuorGraphicControl::DragDrop(const QMimeData* data, const TPoint& pos) {
    if (!FDragDropObject)
        return;
    if (auto* native = dynamic_cast<TQuorNativeDragObject*>(FDragDropObject.get()))
        native->SetMimeData(data);
    // As in MouseUp, the target receives the drop before the object's accept event.
    if (FDragDropObject->IsAccepted()) {
        if (TQuorGraphicPrimitive* target = FDragDropObject->GetTarget())
            target->AcceptDragDropEvent(target->LocalPointFromSite(pos), FDragDropObject.get());
        FDragDropObject->AcceptEvent();
    }
    EndForeignDrag();
}

// ---------------------------------------------------------------- wheel, keys, context menu

void TQuorGraphicControl::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    // A plain wheel step at the current mouse position has no pixel distance.
    MouseWheelAt(CurrentMousePos(), shift, wheelDelta, TPoint(), handled);
}

void TQuorGraphicControl::MouseWheelAt(const TPoint& pos, TShiftState shift, int wheelDelta,
                                       const TPoint& pixelDelta, bool& handled) {
    TQuorGraphicPrimitive* gp = HitTestGP(pos);
    // Without a primitive under the mouse the focused one, if any, gets the wheel.
    if (!gp)
        gp = FFocusedGP;
    handled = false;
    // Held only while the wheel is handed out: a primitive that reads it later finds no distance.
    struct TPixelDeltaScope {
        TPoint& Delta;
        ~TPixelDeltaScope() { Delta = TPoint(); }
    } scope{FWheelPixelDelta};
    FWheelPixelDelta = pixelDelta;
    // Each primitive converts the point to its own coordinates; the walk ends at the first that
    // sets handled or at the root.
    for (; gp && !handled; gp = gp->ParentGP())
        gp->WheelEvent(gp->LocalPointFromSite(pos), shift, wheelDelta, handled);
}

namespace {
// Offers a key to the focused primitive and then to its ancestors until one clears it.
void BubbleKey(TQuorGraphicPrimitive* focused,
               void (TQuorGraphicPrimitive::*handler)(quint16&, QChar&, TShiftState), quint16& key,
               QChar& keyChar, TShiftState shift) {
    for (TQuorGraphicPrimitive* gp = focused; gp;) {
        // The parent is taken before the handler runs and used for the next step.
        TQuorGraphicPrimitive* parent = gp->ParentGP();
        (gp->*handler)(key, keyChar, shift);
        // The walk stops only when both the key and the character are cleared; clearing one of
        // them lets the key go on to the parent.
        if (key == 0 && keyChar.isNull())
            break;
        gp = parent;
    }
}
} // namespace

void TQuorGraphicControl::KeyDown(quint16& key, QChar& keyChar, TShiftState shift) {
    BubbleKey(FFocusedGP, &TQuorGraphicPrimitive::KeyPressEvent, key, keyChar, shift);
}

bool TQuorGraphicControl::ShortcutOverride(quint16 key, QChar keyChar, TShiftState shift) {
    // The first primitive on the way up that claims the key wins.
    for (TQuorGraphicPrimitive* gp = FFocusedGP; gp; gp = gp->ParentGP())
        if (gp->ShortcutOverrideEvent(key, keyChar, shift))
            return true;
    return false;
}

void TQuorGraphicControl::KeyUp(quint16& key, QChar& keyChar, TShiftState shift) {
    BubbleKey(FFocusedGP, &TQuorGraphicPrimitive::KeyReleaseEvent, key, keyChar, shift);
}

bool TQuorGraphicControl::DialogKey(quint16& key, TShiftState shift) {
    // Only Tab is routed here; any other key is left to normal handling.
    if (key != vk::Tab)
        return false;
    QChar keyChar;
    // Tab goes through KeyDown with a null character, so it counts as consumed once a primitive
    // zeroes the key.
    KeyDown(key, keyChar, shift);
    return key == 0;
}

bool TQuorGraphicControl::ShowContextMenu(const QPoint& screenPos) {
    // The screen point is mapped to the widget and then to site pixels for the hit test.
    const TPoint pos = ToPixel(mapFromGlobal(QPointF(screenPos)));
    TQuorGraphicPrimitive* gp = HitTestGP(pos);
    if (gp)
        gp->ShowContextMenuEvent(FromQPoint(screenPos), gp->LocalPointFromSite(pos));
    return gp != nullptr;
}

// ---------------------------------------------------------------- focus, enter, leave, style

void TQuorGraphicControl::SetFocusGP(TQuorGraphicPrimitive* primitive, int) {
    if (primitive == FFocusedGP)
        return;
    // FUpdateFocus stays true for the whole switch, so a focus change raised from a focus handler
    // does not re-enter through DoEnter or DoExit.
    struct TFocusBracket {
        bool& Flag;
        explicit TFocusBracket(bool& flag)
            : Flag(flag) {
            Flag = true;
        }
        ~TFocusBracket() { Flag = false; }
    } bracket(FUpdateFocus);
    if (FFocusedGP)
        FFocusedGP->FocusOutEvent();
    // The active primitive remembers the choice even when the widget lacks the keyboard; the
    // focused one is set only when it has it.
    FActiveGP = primitive;
    FFocusedGP = hasFocus() ? primitive : nullptr;
    if (FFocusedGP)
        FFocusedGP->FocusInEvent();
}

void TQuorGraphicControl::DoEnter() {
    if (FUpdateFocus)
        return;
    // On entry the remembered primitive, or else the root, gets the focus back.
    if (!FActiveGP)
        FActiveGP = FRootGP.get();
    SetFocusGP(FActiveGP, 0);
}

void TQuorGraphicControl::DoExit() {
    if (FUpdateFocus)
        return;
    // Clearing the focus also clears FActiveGP, so it is set back afterwards and DoEnter can
    // restore it.
    TQuorGraphicPrimitive* remembered = FFocusedGP;
    SetFocusGP(nullptr, 0);
    FActiveGP = remembered;
}

void TQuorGraphicControl::DoMouseEnter() {
    // During a drag hover stays frozen.
    if (FRootGP && FDragDropState == TQuorDragDropState::dragNone)
        MouseOverUpdate(CurrentMousePos(), false);
}

void TQuorGraphicControl::DoMouseLeave() {
    if (!FRootGP)
        return;
    // Any cursor a primitive set is reset when the mouse leaves.
    setCursor(Qt::ArrowCursor);
    // During a drag the hovered primitive is kept.
    if (FDragDropState == TQuorDragDropState::dragNone) {
        if (FOverGP)
            FOverGP->MouseOutEvent();
        FOverGP = nullptr;
    }
}

void TQuorGraphicControl::StyleChangedHandler() {
    StyleChanged();
}

void TQuorGraphicControl::StyleChanged() {
    if (FRootGP)
        FRootGP->StyleChanged();
}

void TQuorGraphicControl::DeleteGPNotify(TQuorGraphicPrimitive* primitive) {
    // Any running effect on the primitive is stopped first.
    FEffects->StopEffect(primitive);
    // The keyboard stays with the grid: a focused primitive that goes hands the focus to the root.
    if (FFocusedGP == primitive)
        FFocusedGP = FRootGP && FRootGP.get() != primitive ? FRootGP.get() : nullptr;
    if (FOverGP == primitive)
        FOverGP = nullptr;
    if (FPressedGP == primitive)
        FPressedGP = nullptr;
    if (FActiveGP == primitive)
        FActiveGP = FRootGP && FRootGP.get() != primitive ? FRootGP.get() : nullptr;
    if (FRootGP.get() == primitive)
        (void)FRootGP.release(); // it is being destroyed by whoever deletes it
    // The drag object must not keep pointers to a destroyed source or target.
    if (FDragDropObject) {
        if (FDragDropObject->FSource == primitive)
            FDragDropObject->FSource = nullptr;
        // A drop on a destroyed target would reach freed memory.
        if (FDragDropObject->FTarget == primitive)
            FDragDropObject->FTarget = nullptr;
    }
}

// ---------------------------------------------------------------- Qt event handlers

namespace {
// The events after which the device-pixel ratio, and so the root's pixel rectangle, may differ.
bool IsScaleChange(const QEvent& event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // From Qt 6.6 a ratio change has its own event; a screen change is checked on every version.
    if (event.type() == QEvent::DevicePixelRatioChange)
        return true;
#endif
    return event.type() == QEvent::ScreenChangeInternal;
}
} // namespace

bool TQuorGraphicControl::event(QEvent* event) {
    // The root is realigned and the event still continues to the checks below and QWidget::event.
    if (IsScaleChange(*event))
        QuorGuard([this] { RealignRootGeometry(); });
    // Tab and Backtab never reach keyPressEvent: QWidget::event moves the focus first. The primitives see
    // them before that, and a primitive that clears the key keeps the focus where it is.
    if (event->type() == QEvent::KeyPress && IsTabKey(*static_cast<QKeyEvent*>(event))) {
        bool consumed = false;
        QuorGuard([&] {
            const TQuorKeyInfo info = KeyInfoFromEvent(*static_cast<QKeyEvent*>(event));
            // Copied because DialogKey clears the key it is given.
            quint16 key = info.Key;
            consumed = DialogKey(key, info.Shift);
        });
        if (consumed) {
            event->accept();
            return true;
        }
    }
    // A key the focused primitive handles is its own, not a shortcut of the window (Ctrl+A selects all
    // rows rather than running a window's action; an editor keeps its Ctrl+C).
    if (event->type() == QEvent::ShortcutOverride) {
        bool own = false;
        QuorGuard([&] {
            const TQuorKeyInfo info = KeyInfoFromEvent(*static_cast<QKeyEvent*>(event));
            own = ShortcutOverride(info.Key, info.KeyChar, info.Shift);
        });
        if (own) {
            event->accept();
            return true;
        }
    }
    // Everything not consumed above gets the normal QWidget handling, including the focus move for
    // Tab.
    return QWidget::event(event);
}

void TQuorGraphicControl::resizeEvent(QResizeEvent* event) {
    // The base handler runs first; then the root gets the new size.
    QWidget::resizeEvent(event);
    QuorGuard([this] { RealignRootGeometry(); });
}

void TQuorGraphicControl::mousePressEvent(QMouseEvent* event) {
    TMouseButton button;
    // Buttons with no mapping get Qt's default handling.
    if (!MouseButtonFromQt(event->button(), button))
        return QWidget::mousePressEvent(event);
    QuorGuard([&] { MouseDown(button, ShiftFromMouseEvent(*event), ToPixel(event->position())); });
}

void TQuorGraphicControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt replaces the second press of a double click with this event; it carries ssDouble.
    TMouseButton button;
    if (!MouseButtonFromQt(event->button(), button))
        return QWidget::mouseDoubleClickEvent(event);
    QuorGuard([&] { MouseDown(button, ShiftFromMouseEvent(*event), ToPixel(event->position())); });
}

void TQuorGraphicControl::mouseMoveEvent(QMouseEvent* event) {
    QuorGuard([&] { DoMouseMove(ToPixel(event->position()), ShiftFromMouseEvent(*event)); });
}

void TQuorGraphicControl::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!MouseButtonFromQt(event->button(), button))
        return QWidget::mouseReleaseEvent(event);
    QuorGuard([&] { MouseUp(button, ShiftFromMouseEvent(*event), ToPixel(event->position())); });
}

void TQuorGraphicControl::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    QuorGuard([&] {
        const QPoint angle = event->angleDelta();
        // Touchpads report the distance in logical pixels besides the angle; the primitives count device
        // pixels.
        const TPoint pixelDelta = RoundPoint(QPointF(event->pixelDelta()) * GetScaleFactor());
        // The vertical angle is used, and the horizontal only when it is zero: (0, 120) gives 120,
        // (-120, 0) gives -120.
        MouseWheelAt(ToPixel(event->position()), ShiftFromWheelEvent(*event),
                     angle.y() != 0 ? angle.y() : angle.x(), pixelDelta, handled);
    });
    // An unhandled wheel is ignored, so Qt passes it on to the parent widget.
    event->setAccepted(handled);
}

void TQuorGraphicControl::keyPressEvent(QKeyEvent* event) {
    if (IsTabKey(*event))
        return QWidget::keyPressEvent(event); // routed in event() already
    TQuorKeyInfo info = KeyInfoFromEvent(*event);
    QuorGuard([&] { KeyDown(info.Key, info.KeyChar, info.Shift); });
    // Accepted only when fully consumed; otherwise the base handler sees the key.
    if (info.Key == 0 && info.KeyChar.isNull())
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TQuorGraphicControl::keyReleaseEvent(QKeyEvent* event) {
    TQuorKeyInfo info = KeyInfoFromEvent(*event);
    QuorGuard([&] { KeyUp(info.Key, info.KeyChar, info.Shift); });
    // Same rule as for a press.
    if (info.Key == 0 && info.KeyChar.isNull())
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void TQuorGraphicControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The base handler runs first, then the primitive focus is restored.
    QuorGuard([this] { DoEnter(); });
}

void TQuorGraphicControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The base handler runs first, then the primitive focus is cleared and remembered.
    QuorGuard([this] { DoExit(); });
}

void TQuorGraphicControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    QuorGuard([this] { DoMouseEnter(); });
}

void TQuorGraphicControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    QuorGuard([this] { DoMouseLeave(); });
}

void TQuorGraphicControl::contextMenuEvent(QContextMenuEvent* event) {
    bool shown = false;
    QuorGuard([&] { shown = ShowContextMenu(event->globalPos()); });
    // Not shown when no primitive was hit, so the event is left ignored for Qt to pass on.
    event->setAccepted(shown);
}

void TQuorGraphicControl::dragEnterEvent(QDragEnterEvent* event) {
    QuorGuard([&] { DragEnter(event->mimeData(), ToPixel(event->position())); });
    // Accepting the enter keeps the move events coming; each move decides whether a drop is allowed.
    event->setAccepted(FDragDropObject != nullptr);
}

void TQuorGraphicControl::dragMoveEvent(QDragMoveEvent* event) {
    bool accepted = false;
    QuorGuard([&] { accepted = DragOver(event->mimeData(), ToPixel(event->position())); });
    if (accepted) {
        // An allowed drop is always offered as a move.
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQuorGraphicControl::dragLeaveEvent(QDragLeaveEvent* event) {
    QuorGuard([this] { DragLeave(); });
    event->accept();
}

void TQuorGraphicControl::dropEvent(QDropEvent* event) {
    QuorGuard([&] { DragDrop(event->mimeData(), ToPixel(event->position())); });
    // The drop is always accepted as a move, even when no drag object was there.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TQuorGraphicControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Style and palette changes of the widget itself reach the primitives like a style manager
    // change.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        QuorGuard([this] { StyleChangedHandler(); });
}

} // namespace Quor
