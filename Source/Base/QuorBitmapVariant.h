#pragma once
// Bitmaps held in variants (picture cells, picture default values) as PNG bytes.

#include "Platform/QuorVariant.h"

#include <QImage>

namespace Quor {

// `value` becomes a byte-array variant holding the bitmap's PNG stream (empty for an empty bitmap).
void bitmap_to_variant(const QImage& bitmap, Variant& value);
// The bitmap is emptied first; a value that is not a byte array, or bytes that do not decode, leave it empty.
void variant_to_bitmap(const Variant& value, QImage& bitmap);

} // namespace Quor
