/*
 * Blends two images, encodes and decodes PNG streams through an in-memory buffer, and draws a
 * bitmap as nine slices. The nine slices are four unscaled corners, four edges stretched along one
 * axis, and a centre stretched both ways. Each slice is passed to TQuorPainter::DrawBitmap, and
 * the functions share no state.
 */
#include "Base/QuorBitmaps.h"

#include "Base/QuorGeometry.h"
#include "Base/QuorPainter.h"

#include <QBuffer>
#include <QPainter>

namespace Quor {

void mix_images(const QImage& bitmap1, const QImage& bitmap2, QImage& result, double opacity) {
    if (bitmap1.isNull() || bitmap2.isNull())
        return;
    // Drawing happens on a premultiplied ARGB copy of bitmap1, so the painter can blend with
    // opacity and bitmap1 itself stays unchanged.
    result = bitmap1.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // QPainter on an image works in device-independent pixels, so a 200x100 image at ratio 2 gets
    // a 100x50 target, which still covers the whole image.
    const QRectF target(0, 0, result.width() / result.devicePixelRatio(),
                        result.height() / result.devicePixelRatio());
    painter.drawImage(target, bitmap2, QRectF(bitmap2.rect()));
}

QByteArray bitmap_to_bytes(const QImage& bitmap) {
    QByteArray bytes;
    if (bitmap.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "PNG");
    return bytes;
}

void bytes_to_bitmap(const QByteArray& bytes, QImage& bitmap) {
    bitmap = QImage();
    QImage loaded;
    // Empty input skips decoding; loadFromData detects the format from the data itself.
    if (!bytes.isEmpty() && loaded.loadFromData(bytes))
        bitmap = loaded;
}

void draw_pixmap_texture(TQuorPainter& painter, const TRect& rect, const QImage& bitmap, int left, int top,
                         int right, int bottom) {
    const int W = bitmap.width(), H = bitmap.height();
    const int X = rect.Left, Y = rect.Top, w = rect.Width(), h = rect.Height();
    // With a 30x30 bitmap, margins of 10 and a 100x50 rect, the stretched middle is 10x10 in the
    // bitmap and 80x30 on screen.
    const int innerW = W - left - right, innerH = H - top - bottom;
    const int targetW = w - left - right, targetH = h - top - bottom;
    struct TSlice {
        TRect Source;
        TRect Target;
    };
    const TSlice slices[] = {
        {CreateRect(0, 0, left, top), CreateRect(X, Y, left, top)},
        {CreateRect(W - right, 0, right, top), CreateRect(X + w - right, Y, right, top)},
        {CreateRect(0, H - bottom, left, bottom), CreateRect(X, Y + h - bottom, left, bottom)},
        {CreateRect(W - right, H - bottom, right, bottom),
         CreateRect(X + w - right, Y + h - bottom, right, bottom)},
        {CreateRect(left, 0, innerW, top), CreateRect(X + left, Y, targetW, top)},
        {CreateRect(left, H - bottom, innerW, bottom), CreateRect(X + left, Y + h - bottom, targetW, bottom)},
        {CreateRect(0, top, left, innerH), CreateRect(X, Y + top, left, targetH)},
        {CreateRect(W - right, top, right, innerH), CreateRect(X + w - right, Y + top, right, targetH)},
        {CreateRect(left, top, innerW, innerH), CreateRect(X + left, Y + top, targetW, targetH)},
    };
    for (const TSlice& slice : slices)
        if (!slice.Source.IsEmpty() && !slice.Target.IsEmpty())
            painter.DrawBitmap(slice.Target, bitmap, slice.Source, false);
}

} // namespace Quor
