/*
 * Checks that bitmap_to_variant stores an image as PNG bytes in an array variant, and that
 * variant_to_bitmap reads it back with the same size and pixel values. Values that are not PNG
 * data yield a null image, and an empty image yields an empty byte array.
 */
#include "Base/QuorBitmapVariant.h"

#include <gtest/gtest.h>

using namespace Quor;

// The fill value and the one pixel set at (2, 1) must both come back exactly, so the stored alpha
// must survive the round trip.
TEST(BitmapVariantTest, RoundTripsThroughPngBytes) {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(0x80FF0000));
    image.setPixel(2, 1, 0xFF00FF00);
    Variant value;
    bitmap_to_variant(image, value);
    ASSERT_TRUE(value.IsArray());
    EXPECT_TRUE(value.ToBytes().startsWith("\x89PNG"));
    QImage back;
    variant_to_bitmap(value, back);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.pixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(back.pixel(0, 0), 0x80FF0000u);
}

TEST(BitmapVariantTest, NonPictureValuesLeaveTheBitmapEmpty) {
    const Variant values[] = {Variant(), Variant::Null(), Variant("not a picture"),
                              Variant(QByteArray("\x89PNG junk")), Variant(QByteArray())};
    for (const Variant& value : values) {
        // A non-null 4x4 bitmap is passed in, so the check proves that the call clears it rather
        // than merely leaving it unset.
        QImage bitmap(4, 4, QImage::Format_ARGB32);
        variant_to_bitmap(value, bitmap);
        EXPECT_TRUE(bitmap.isNull());
    }
    // It starts as an integer, so the checks show that an empty image replaces the value with an
    // empty byte array.
    Variant empty(5);
    bitmap_to_variant(QImage(), empty);
    EXPECT_TRUE(empty.IsArray());
    EXPECT_TRUE(empty.ToBytes().isEmpty());
}
