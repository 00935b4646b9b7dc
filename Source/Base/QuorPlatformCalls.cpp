/*
 * Forwards mouse-position and cursor calls to the platform services, tolerating a missing service.
 */
#include "Base/QuorPlatformCalls.h"

#include "Platform/QuorServices.h"

namespace Quor {

QPointF PlatformFMXGetMousePosition() {
    const IQuorMouseService* mouse = Services().Mouse();
    return mouse ? mouse->GetMousePos() : QPointF(-1, -1);
}

void PlatformFMXSetCursor(TCursor cursor) {
    if (IQuorCursorService* service = Services().Cursor())
        service->SetCursor(cursor);
}

void PlatformFMXRestoreDefaultCursor() {
    // The arrow is taken as the default cursor.
    PlatformFMXSetCursor(crArrow);
}

} // namespace Quor
