/*
 * Implements the pixel-test helpers: images filled with a background colour at a device-pixel
 * ratio, pixel reads in device pixels, and pictures saved under the build's test-output folder.
 */
#include "QuorImageProbe.h"

#include <QDir>

namespace QuorTest {

QImage MakeImage(int pixelWidth, int pixelHeight, qreal devicePixelRatio, QColor background) {
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    return image;
}

quint32 PixelAt(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

QString SavePicture(const QImage& image, const QString& name) {
    const QString dir = QStringLiteral(QUOR_TEST_OUTPUT_DIR);
    // mkpath creates the folder when it is missing, and the path is returned whether or not save
    // succeeds.
    QDir().mkpath(dir);
    const QString path = dir + '/' + name;
    image.save(path);
    return path;
}

} // namespace QuorTest
