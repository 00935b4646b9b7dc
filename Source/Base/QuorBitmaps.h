#pragma once
// Bitmap blending, PNG byte streams of bitmaps, and nine-slice bitmap drawing.

#include "Platform/QuorTypes.h"

#include <QByteArray>
#include <QImage>

namespace Quor {

class TQuorPainter;

// `result` becomes `bitmap1` with `bitmap2` drawn over it, stretched to its size, at `opacity`.
// Nothing happens when either input is empty.
void mix_images(const QImage& bitmap1, const QImage& bitmap2, QImage& result, double opacity);
// The bitmap as a PNG stream; an empty bitmap gives an empty stream.
QByteArray bitmap_to_bytes(const QImage& bitmap);
// Loads a PNG (or any supported) stream; a stream that cannot be read leaves the bitmap empty.
void bytes_to_bitmap(const QByteArray& bytes, QImage& bitmap);
// Nine-slice drawing: corners unscaled, edges and centre stretched, margins in bitmap pixels.
void draw_pixmap_texture(TQuorPainter& painter, const TRect& rect, const QImage& bitmap, int left, int top,
                         int right, int bottom);

} // namespace Quor
