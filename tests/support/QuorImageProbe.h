#pragma once
// Helpers for pixel tests: images at a device-pixel ratio, pixel probes and saving pictures to look at.

#include <QColor>
#include <QImage>
#include <QString>

namespace QuorTest {

// A transparent ARGB image of `pixelWidth` x `pixelHeight` device pixels at the given ratio.
QImage MakeImage(int pixelWidth, int pixelHeight, qreal devicePixelRatio,
                 QColor background = Qt::transparent);
// The un-premultiplied ARGB value of a device pixel.
quint32 PixelAt(const QImage& image, int x, int y);
// Writes the image under the build's test-output folder and returns the path.
QString SavePicture(const QImage& image, const QString& name);

} // namespace QuorTest
