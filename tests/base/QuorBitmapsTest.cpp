/*
 * Checks the bitmap helpers: blending one image over another, turning an image into bytes and
 * back, and nine-slice drawing that keeps corner pieces at their size while stretching the edges
 * and centre.
 */
#include "Base/QuorGraphics.h"

#include "QuorImageProbe.h"

#include <gtest/gtest.h>

using namespace Quor;
using QuorTest::MakeImage;
using QuorTest::PixelAt;

// The result takes the first image's 4x4 size, and the 2x2 blue image is scaled up to cover it. A
// 0.5 weight gives about half of each colour: 127 red and 128 blue, within a tolerance of 2.
TEST(BitmapsTest, MixImagesDrawsTheSecondOverTheFirst) {
    const QImage red = MakeImage(4, 4, 1, Qt::red);
    const QImage blue = MakeImage(2, 2, 1, Qt::blue);
    QImage result;
    mix_images(red, blue, result, 0.5);
    ASSERT_EQ(result.size(), QSize(4, 4));
    const QColor mixed = QColor::fromRgba(PixelAt(result, 3, 3)); // the second image is stretched over all
    EXPECT_NEAR(mixed.red(), 127, 2);
    EXPECT_NEAR(mixed.blue(), 128, 2);

    QImage untouched = blue;
    // With a null first image the call writes nothing, so the output keeps what it held before.
    mix_images(QImage(), red, untouched, 1);
    EXPECT_EQ(untouched, blue);
}

TEST(BitmapsTest, PngBytesRoundTripAndBadBytesLeaveItEmpty) {
    QImage source = MakeImage(3, 2, 1, Qt::transparent);
    // A half-alpha pixel among fully transparent ones checks that alpha comes back unchanged after
    // the round trip.
    source.setPixel(1, 1, 0x80FF0000);
    QImage loaded;
    bytes_to_bitmap(bitmap_to_bytes(source), loaded);
    ASSERT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(PixelAt(loaded, 1, 1), PixelAt(source, 1, 1));
    EXPECT_EQ(PixelAt(loaded, 0, 0), 0u);

    EXPECT_TRUE(bitmap_to_bytes(QImage()).isEmpty());
    // loaded still holds the 3x2 image at this point, so finding it null shows that unreadable
    // bytes clear it rather than leave it as it was.
    bytes_to_bitmap(QByteArray("not a picture"), loaded);
    EXPECT_TRUE(loaded.isNull());
}

TEST(BitmapsTest, NineSliceKeepsCornersAndStretchesTheRest) {
    // A 6 x 6 bitmap with 2-pixel margins: red corners, green edges, blue centre.
    QImage bitmap(6, 6, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool edgeX = x < 2 || x >= 4;
            const bool edgeY = y < 2 || y >= 4;
            bitmap.setPixel(x, y, edgeX && edgeY ? 0xFFFF0000 : (edgeX || edgeY ? 0xFF00FF00 : 0xFF0000FF));
        }
    // Both scales are checked against the same pixel coordinates, so the expected corner and edge
    // positions do not change with the scale.
    for (const qreal scale : {1.0, 2.0}) {
        QImage image = MakeImage(24, 24, scale);
        {
            TQuorPainter painter(&image);
            draw_pixmap_texture(painter, TRect(2, 2, 22, 22), bitmap, 2, 2, 2, 2);
        }
        // Pixel 20 still belongs to the bottom-right corner while 22 stays transparent, so the
        // drawn area ends before the rectangle's far coordinates.
        EXPECT_EQ(PixelAt(image, 2, 2), 0xFFFF0000u);
        EXPECT_EQ(PixelAt(image, 3, 3), 0xFFFF0000u);
        EXPECT_EQ(PixelAt(image, 4, 2), 0xFF00FF00u); // the top edge starts right after the corner
        EXPECT_EQ(PixelAt(image, 19, 3), 0xFF00FF00u);
        EXPECT_EQ(PixelAt(image, 20, 20), 0xFFFF0000u); // bottom-right corner, unscaled
        EXPECT_EQ(PixelAt(image, 12, 12), 0xFF0000FFu);
        EXPECT_EQ(PixelAt(image, 1, 1), 0u);
        EXPECT_EQ(PixelAt(image, 22, 22), 0u);
    }
}
