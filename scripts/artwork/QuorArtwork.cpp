// Draws the base library's PNG artwork into resources/base/. Run it after changing a picture:
//   cmake --build build --target QuorArtwork && build/scripts/artwork/QuorArtwork resources/base
// Icons are black glyphs on transparency (the theme manager recolours them); textures are light.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QPen GlyphPen(qreal width) {
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage AcrylicNoise() {
    // Deterministic grey noise in eight levels, repeating every 200 pixels along a row: it is drawn at 5 %
    // opacity, where neither the coarse levels nor the repeat show, and it compresses to a small file.
    constexpr int Period = 200;
    QImage image(800, 600, QImage::Format_Grayscale8);
    QRandomGenerator random(20261212);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < Period; ++x)
            line[x] = uchar(96 + 20 * int(random.bounded(8)));
        for (int x = Period; x < image.width(); ++x)
            line[x] = line[x - Period];
    }
    return image;
}

QImage SelectedBackground(bool over) {
    QImage image = Blank(30, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 30);
    fill.setColorAt(0, over ? QColor(0xD8, 0xEA, 0xFD) : QColor(0xE5, 0xF1, 0xFB));
    fill.setColorAt(1, over ? QColor(0xB8, 0xD8, 0xF9) : QColor(0xCC, 0xE4, 0xF7));
    p.setPen(QPen(over ? QColor(0x7D, 0xA2, 0xCE) : QColor(0x99, 0xC3, 0xEA), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 29, 29), 3, 3);
    return image;
}

QImage GlassBackground() {
    QImage image = Blank(114, 36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 36);
    fill.setColorAt(0, QColor(255, 255, 255, 230));
    fill.setColorAt(0.5, QColor(240, 244, 248, 200));
    fill.setColorAt(0.51, QColor(226, 232, 238, 200));
    fill.setColorAt(1, QColor(246, 248, 250, 220));
    p.setPen(QPen(QColor(160, 170, 180, 200), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 113, 35), 6, 6);
    return image;
}

QImage Close() {
    QImage image = Blank(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(GlyphPen(1.6));
    p.drawLine(QPointF(5, 5), QPointF(13, 13));
    p.drawLine(QPointF(13, 5), QPointF(5, 13));
    return image;
}

QImage Pin(bool pinned) {
    QImage image = Blank(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(GlyphPen(1.3));
    if (pinned) {
        // Upright pin: head, body, needle.
        p.drawRect(QRectF(6.5, 3.5, 5, 7));
        p.drawLine(QPointF(4.5, 10.5), QPointF(13.5, 10.5));
        p.drawLine(QPointF(9, 10.5), QPointF(9, 15.5));
    } else {
        // Pin lying on its side.
        p.drawRect(QRectF(7.5, 6.5, 7, 5));
        p.drawLine(QPointF(7.5, 4.5), QPointF(7.5, 13.5));
        p.drawLine(QPointF(2.5, 9), QPointF(7.5, 9));
    }
    return image;
}

QImage ArrowDown() {
    QImage image = Blank(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(5, 7);
    arrow.lineTo(13, 7);
    arrow.lineTo(9, 12);
    arrow.closeSubpath();
    p.fillPath(arrow, Qt::black);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    const struct {
        const char* Name;
        QImage Image;
    } images[] = {
        {"acrylic_noise.png", AcrylicNoise()},
        {"selected_background.png", SelectedBackground(false)},
        {"selected_background_over.png", SelectedBackground(true)},
        {"glass_background_rounded.png", GlassBackground()},
        {"titlebar_close-18x18.png", Close()},
        {"titlebar_pin-18x18.png", Pin(false)},
        {"titlebar_pinned-18x18.png", Pin(true)},
        {"indicator_arrowdown-18x18.png", ArrowDown()},
    };
    for (const auto& image : images) {
        const QString path = dir + '/' + image.Name;
        if (!image.Image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
