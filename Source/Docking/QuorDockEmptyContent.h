#pragma once
// The picture a panel without content shows: the logo and a sentence, centred in a framed rectangle.

#include "Platform/QuorTypes.h"

#include <QString>

namespace Quor {

class TQuorPainter;

// Draws the logo followed, 5 pixels further, by `text`, both centred in `rect` (device pixels) and clipped to
// it, and frames the rectangle.
void PaintEmptyContent(TQuorPainter& painter, const TRect& rect, const QString& text);

} // namespace Quor
