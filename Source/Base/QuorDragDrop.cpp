/*
 * Supplies the default behaviour of drag objects. The cursor shows whether the current target
 * accepts the drop. The window active when the drag began is remembered through a guarded pointer
 * and reactivated when the drag ends. The base drop and drag painting do nothing except check
 * acceptance.
 */
#include "Base/QuorDragDrop.h"

#include "Base/QuorPlatformCalls.h"
#include "Platform/QuorAssert.h"

#include <QApplication>
#include <QWidget>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

TQuorDragDropObject::TQuorDragDropObject(TQuorGraphicPrimitive* source)
    : FSource(source) {}

TQuorDragDropObject::~TQuorDragDropObject() {
    FSource = nullptr;
    FTarget = nullptr;
}

TPoint TQuorDragDropObject::GetCursorPos() const {
    return RoundPoint(PlatformFMXGetMousePosition());
}

void TQuorDragDropObject::BeginEvent() {
    PlatformFMXSetCursor(FCursor);
    // QPointer becomes null if this window is destroyed during the drag, so EndEvent then skips
    // reactivation instead of touching a freed window.
    FActiveForm = QApplication::activeWindow();
}

void TQuorDragDropObject::MoveEvent(const TPoint&) {
    PlatformFMXSetCursor(IsAccepted() ? FAcceptedCursor : FCursor);
}

void TQuorDragDropObject::AcceptEvent() {
    QUOR_ASSERT(IsAccepted());
}

void TQuorDragDropObject::EndEvent() {
    PlatformFMXSetCursor(crArrow);
    if (FActiveForm)
        FActiveForm->activateWindow();
}

void TQuorDragDropObject::PaintEvent(TQuorPainter&) {}

TQuorNativeDragObject::TQuorNativeDragObject(TQuorGraphicControl* control, TQuorGraphicPrimitive* source)
    : TQuorDragDropObject(source)
    , FGraphicControl(control) {}

} // namespace Quor
