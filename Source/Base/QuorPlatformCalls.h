#pragma once
// Thin calls into the platform services that painting and input code share.

#include "Platform/QuorInput.h"

#include <QPointF>

namespace Quor {

// Screen position of the mouse; (-1, -1) when the platform has no mouse service.
QPointF PlatformFMXGetMousePosition();
// Sets the application cursor; silent when the platform has no cursor service.
void PlatformFMXSetCursor(TCursor cursor);
void PlatformFMXRestoreDefaultCursor();

// Returns its argument; silences unused-value warnings.
template <typename T> constexpr const T& UNUSED(const T& value) {
    return value;
}

// Caption text is drawn by the window manager on this platform; kept for callers of the drawing interface.
inline void drawDwmCaptionText() {}

} // namespace Quor
