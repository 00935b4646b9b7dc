/*
 * Converts bitmaps to byte-array variants and back using the PNG stream helpers; decoding always
 * starts from an empty bitmap.
 */
#include "Base/QuorBitmapVariant.h"

#include "Base/QuorBitmaps.h"

namespace Quor {

void bitmap_to_variant(const QImage& bitmap, Variant& value) {
    value = Variant(bitmap_to_bytes(bitmap));
}

void variant_to_bitmap(const Variant& value, QImage& bitmap) {
    bitmap = QImage();
    if (value.IsArray())
        bytes_to_bitmap(value.ToBytes(), bitmap);
}

} // namespace Quor
