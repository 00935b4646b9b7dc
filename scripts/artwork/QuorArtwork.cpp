// Draws the PNG artwork of the base library and of the data grid. Its output is committed; the build never
// runs it. Run it after changing a picture:
//   cmake --build build --target QuorArtwork
//   QT_QPA_PLATFORM=offscreen build/scripts/artwork/QuorArtwork resources/base resources/grid \
//       Examples/Shared/resources
// The first directory receives the base artwork, the second (optional) the grid's icons and logo, the third
// (optional) the demo program's header tile and logo. List a new grid picture in resources/grid.qrc as well
// (alias = file name, prefix /grid), a new demo picture in Examples/Shared/resources/demo.qrc.
//   QT_QPA_PLATFORM=offscreen build/scripts/artwork/QuorArtwork --sheet /tmp/grid-icons-sheet.png
// writes a contact sheet for review (not committed): every grid icon and, for comparison, the title-bar
// icons at 1x, at 2x scaled smoothly and at 4x pixel by pixel, black and recoloured to a grey-blue shade.
//
// Icons are black glyphs on transparency: the theme manager recolours their black pixels to a shade
// colour, keeping alpha. Textures and the grid logo are coloured and are not recoloured.
// Grid icons are 15 x 15 and sit on the pixel grid: straight strokes are whole pixels, 45-degree strokes
// pixel staircases. Only a few glyphs use partial alpha (the clear button's cross is antialiased like the
// title-bar close; the pencil's wooden cone and the ellipsis' round dots are lighter at the edges).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTransform>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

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

// ---------------------------------------------------------------- grid icons

constexpr int GridIconSize = 15;

// A grid icon drawn on whole pixels. Coordinates are pixel indices (0..14; the middle one is 7) and ranges
// are inclusive. A mirrored glyph flips every coordinate, so a pair of icons can share one drawing.
class TGlyph {
public:
    explicit TGlyph(bool mirrorX = false, bool mirrorY = false, int size = GridIconSize)
        : FImage(Blank(size, size))
        , FPainter(&FImage) {
        FPainter.setTransform(
            QTransform(mirrorX ? -1 : 1, 0, 0, mirrorY ? -1 : 1, mirrorX ? size : 0, mirrorY ? size : 0));
    }

    void Fill(int x0, int y0, int x1, int y1, int alpha = 255) {
        FPainter.fillRect(QRect(QPoint(qMin(x0, x1), qMin(y0, y1)), QPoint(qMax(x0, x1), qMax(y0, y1))),
                          QColor(0, 0, 0, alpha));
    }
    void Dot(int x, int y, int alpha = 255) { Fill(x, y, x, y, alpha); }
    void HLine(int x0, int x1, int y) { Fill(x0, y, x1, y); }
    void VLine(int x, int y0, int y1) { Fill(x, y0, x, y1); }
    void Frame(int x0, int y0, int x1, int y1) {
        HLine(x0, x1, y0);
        HLine(x0, x1, y1);
        VLine(x0, y0, y1);
        VLine(x1, y0, y1);
    }
    // A 45-degree staircase from (x0, y0) toward (x1, y1), one pixel per step, `thick` pixels tall.
    void Diagonal(int x0, int y0, int x1, int y1, int thick = 1) {
        const int dx = x1 >= x0 ? 1 : -1;
        const int dy = y1 >= y0 ? 1 : -1;
        for (int i = 0; i <= std::abs(x1 - x0); ++i)
            VLine(x0 + i * dx, y0 + i * dy, y0 + i * dy + thick - 1);
    }
    // A solid triangle with its point at (x, y) and `depth` more rows (or columns), each one pixel wider on
    // both sides; `toward` is the direction the point faces.
    void Triangle(int x, int y, int depth, Qt::ArrowType toward) {
        for (int i = 0; i <= depth; ++i) {
            switch (toward) {
            case Qt::UpArrow:
                HLine(x - i, x + i, y + i);
                break;
            case Qt::DownArrow:
                HLine(x - i, x + i, y - i);
                break;
            case Qt::LeftArrow:
                VLine(x + i, y - i, y + i);
                break;
            default:
                VLine(x - i, y - i, y + i);
                break;
            }
        }
    }
    // An arrow from its point (x, y) back to `tail`, with a two-step open head.
    void Arrow(int x, int y, int tail, Qt::ArrowType toward) {
        const bool vertical = toward == Qt::UpArrow || toward == Qt::DownArrow;
        const int back = toward == Qt::UpArrow || toward == Qt::LeftArrow ? 1 : -1;
        if (vertical) {
            VLine(x, y, tail);
            Diagonal(x - 1, y + back, x - 2, y + 2 * back);
            Diagonal(x + 1, y + back, x + 2, y + 2 * back);
        } else {
            HLine(x, tail, y);
            Diagonal(x + back, y - 1, x + 2 * back, y - 2);
            Diagonal(x + back, y + 1, x + 2 * back, y + 2);
        }
    }
    // For antialiased strokes, in pixel-edge coordinates (a pixel's centre is at index + 0.5).
    QPainter& Painter() {
        FPainter.setRenderHint(QPainter::Antialiasing);
        return FPainter;
    }
    QImage Image() {
        FPainter.end();
        return FImage;
    }

private:
    QImage FImage;
    QPainter FPainter;
};

QImage QuickButton() {
    // A bulleted list.
    TGlyph g;
    for (int y : {3, 7, 11}) {
        g.Fill(2, y - 1, 3, y);
        g.HLine(6, 12, y);
    }
    return g.Image();
}

QImage FocusRowSelect() {
    TGlyph g;
    g.Triangle(10, 7, 4, Qt::RightArrow);
    return g.Image();
}

QImage Filter(bool bold) {
    // A funnel: a cone from a 13-pixel rim down to a 3-pixel spout.
    TGlyph g;
    if (bold) {
        for (int i = 0; i <= 5; ++i)
            g.HLine(1 + i, 13 - i, 2 + i);
        g.Fill(6, 7, 8, 12);
    } else {
        g.HLine(1, 13, 2);
        g.Diagonal(1, 2, 6, 7);
        g.Diagonal(13, 2, 8, 7);
        g.VLine(6, 7, 12);
        g.VLine(8, 7, 12);
        g.HLine(6, 8, 12);
    }
    return g.Image();
}

QImage MenuButton() {
    // A down chevron, two pixels thick.
    TGlyph g;
    g.Diagonal(3, 4, 7, 8, 2);
    g.Diagonal(11, 4, 7, 8, 2);
    return g.Image();
}

QImage SortIndicator(bool ascending) {
    TGlyph g;
    if (ascending)
        g.Triangle(7, 5, 3, Qt::UpArrow);
    else
        g.Triangle(7, 9, 3, Qt::DownArrow);
    return g.Image();
}

QImage SortMenu(bool ascending) {
    // An arrow beside bars that grow downward (ascending) or shrink downward (descending: the same picture
    // upside down).
    TGlyph g(false, !ascending);
    g.Arrow(3, 2, 12, Qt::UpArrow);
    for (int i = 0; i < 4; ++i)
        g.HLine(7, 8 + 2 * i, 3 + 3 * i);
    return g.Image();
}

QImage FrozenPin(bool pinned) {
    // The title-bar pin at 15 pixels: head, guard and needle.
    TGlyph g;
    if (pinned) {
        g.Frame(5, 1, 9, 6);
        g.HLine(3, 11, 7);
        g.VLine(7, 8, 13);
    } else {
        g.Frame(8, 5, 13, 9);
        g.VLine(7, 3, 11);
        g.HLine(1, 6, 7);
    }
    return g.Image();
}

QImage FrozenPlace(bool top) {
    // A bar with an arrow pointing at it; the bottom one is the same picture upside down.
    TGlyph g(false, !top);
    g.Fill(2, 1, 12, 2);
    g.Arrow(7, 4, 13, Qt::UpArrow);
    return g.Image();
}

QImage DragDropBox() {
    // A box holding a four-way move arrow.
    TGlyph g;
    g.Frame(1, 1, 13, 13);
    g.HLine(3, 11, 7);
    g.VLine(7, 3, 11);
    g.Triangle(7, 3, 1, Qt::UpArrow);
    g.Triangle(7, 11, 1, Qt::DownArrow);
    g.Triangle(3, 7, 1, Qt::LeftArrow);
    g.Triangle(11, 7, 1, Qt::RightArrow);
    return g.Image();
}

void Pencil(TGlyph& g) {
    // A pencil along the rising diagonal: a black point at the lower left, a lighter wooden cone widening
    // into a body five diagonals wide, and a cut before the end cap at the upper right.
    for (int x = 0; x < GridIconSize; ++x) {
        for (int y = 0; y < GridIconSize; ++y) {
            const int across = x + y - 14; // 0 on the pencil's axis
            const int along = x - y;       // -10 at the point, 9 at the end
            const int halfWidth = qMin(2, (along + 10) / 2);
            if (along < -10 || along > 9 || std::abs(across) > halfWidth || along == 5)
                continue;
            g.Dot(x, y, along > -9 && along < -4 ? 150 : 255);
        }
    }
}

QImage RowEdit() {
    TGlyph g;
    Pencil(g);
    return g.Image();
}

QImage RowEditModify() {
    // The pencil with a dot: modified.
    TGlyph g;
    Pencil(g);
    g.Fill(11, 10, 12, 13);
    g.Fill(10, 11, 13, 12);
    return g.Image();
}

void Check(TGlyph& g, int x, int y, int shortArm, int longArm) {
    // A check mark two pixels thick whose lowest pixel is (x, y + 1).
    g.Diagonal(x - shortArm, y - shortArm, x, y, 2);
    g.Diagonal(x, y, x + longArm, y - longArm, 2);
}

QImage RowEditValid() {
    TGlyph g;
    Check(g, 5, 10, 3, 7);
    return g.Image();
}

QImage Zoom(bool in) {
    // A magnifier: a round lens eleven pixels across with a plus or minus, and a thick handle to the lower
    // right.
    TGlyph g;
    constexpr int Lens[][2] = {{4, 8}, {2, 3}, {2, 2}, {1, 1}, {1, 1}, {1, 1}}; // outer pixels of rows 1..6
    for (int row = 0; row < 6; ++row) {
        for (int y : {1 + row, 11 - row}) {
            const int from = Lens[row][0], to = Lens[row][1];
            if (row == 0) {
                g.HLine(from, to, y);
                continue;
            }
            g.HLine(from, to, y);
            g.HLine(12 - to, 12 - from, y);
        }
    }
    for (int i = 0; i < 4; ++i) {
        g.Dot(11 + i, 11 + i);
        if (i < 3) {
            g.Dot(12 + i, 11 + i);
            g.Dot(11 + i, 12 + i);
        }
    }
    g.HLine(4, 8, 6);
    if (in)
        g.VLine(6, 4, 8);
    return g.Image();
}

QImage ComboPictureIcon() {
    // A framed picture: a sun over two hills.
    TGlyph g;
    g.Frame(1, 2, 13, 12);
    g.Fill(9, 4, 10, 5);
    g.Diagonal(2, 10, 5, 7);
    g.Diagonal(6, 8, 8, 10);
    g.Diagonal(8, 10, 10, 8);
    g.Diagonal(11, 8, 12, 9);
    g.Fill(2, 11, 12, 11);
    return g.Image();
}

QImage ComboTextIcon() {
    // A page of text: lines of uneven length.
    TGlyph g;
    g.Frame(2, 1, 12, 13);
    for (int y : {4, 6, 8})
        g.HLine(4, 10, y);
    g.HLine(4, 8, 10);
    return g.Image();
}

QImage NewRow() {
    TGlyph g;
    g.HLine(3, 11, 7);
    g.VLine(7, 3, 11);
    return g.Image();
}

QImage TextButton() {
    // An ellipsis of three round dots.
    TGlyph g;
    for (int x : {2, 7, 12}) {
        g.Fill(x - 1, 8, x + 1, 8);
        g.Fill(x, 7, x, 9);
        for (int dx : {-1, 1})
            for (int dy : {-1, 1})
                g.Dot(x + dx, 8 + dy, 96);
    }
    return g.Image();
}

QImage ClearButton() {
    TGlyph g;
    QPainter& p = g.Painter();
    p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(3, 3), QPointF(12, 12));
    p.drawLine(QPointF(12, 3), QPointF(3, 12));
    return g.Image();
}

QImage ChoiceButton() {
    TGlyph g;
    g.Triangle(7, 9, 3, Qt::DownArrow);
    return g.Image();
}

QImage SettingsButton() {
    // A gear: a ring round a round hole, with eight teeth.
    TGlyph g;
    for (int x = 0; x < GridIconSize; ++x) {
        for (int y = 0; y < GridIconSize; ++y) {
            const int dx = std::abs(x - 7), dy = std::abs(y - 7);
            const int squared = dx * dx + dy * dy;
            if (squared <= 5)
                continue; // the hole
            const bool ring = squared <= 21;
            const bool straightTooth = qMin(dx, dy) <= 1 && qMax(dx, dy) <= 6;
            const bool slantedTooth = std::abs(dx - dy) <= 1 && dx + dy <= 9;
            if (ring || straightTooth || slantedTooth)
                g.Dot(x, y);
        }
    }
    return g.Image();
}

QImage SelectButton() {
    // A ticked box.
    TGlyph g;
    g.Frame(1, 1, 13, 13);
    Check(g, 6, 8, 2, 4);
    return g.Image();
}

// The cross of a closable tab or panel: grey at rest, dark under the pointer, on a dark disc when pressed.
QImage TabClose(int state) {
    QImage image = Blank(13, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor cross(110, 110, 110);
    if (state == 1)
        cross = QColor(20, 20, 20);
    if (state == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
        cross = Qt::white;
    }
    p.setPen(QPen(cross, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(9, 9));
    p.drawLine(QPointF(9, 4), QPointF(4, 9));
    return image;
}

// A square-cornered glass face for push buttons, stretched with 2-pixel margins.
QImage SquareGlassBackground() {
    QImage image = Blank(40, 24);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, 24);
    fill.setColorAt(0, QColor(255, 255, 255, 235));
    fill.setColorAt(0.5, QColor(238, 242, 246, 210));
    fill.setColorAt(0.51, QColor(224, 230, 236, 210));
    fill.setColorAt(1, QColor(244, 246, 248, 225));
    p.setPen(QPen(QColor(150, 160, 170, 210), 1));
    p.setBrush(fill);
    p.drawRect(QRectF(0.5, 0.5, 39, 23));
    return image;
}

QImage FieldChooser() {
    // A list of fields with a plus.
    TGlyph g;
    g.Frame(1, 1, 7, 13);
    g.HLine(1, 7, 5);
    g.HLine(1, 7, 9);
    g.HLine(9, 13, 11);
    g.VLine(11, 9, 13);
    return g.Image();
}

QImage GroupByBox() {
    // A box holding bars indented one level each.
    TGlyph g;
    g.Frame(0, 1, 14, 13);
    g.Fill(2, 4, 7, 4);
    g.Fill(4, 7, 9, 7);
    g.Fill(6, 10, 12, 10);
    return g.Image();
}

QImage GroupByField() {
    // Bars indented one level each: a staircase.
    TGlyph g;
    g.Fill(1, 2, 7, 3);
    g.Fill(4, 6, 10, 7);
    g.Fill(7, 10, 13, 11);
    return g.Image();
}

QImage Align(Qt::Alignment alignment) {
    // Lines of text, long and short in turn.
    TGlyph g;
    for (int i = 0; i < 5; ++i) {
        const int width = i % 2 == 0 ? 11 : 7;
        const int left = alignment == Qt::AlignLeft    ? 2
                         : alignment == Qt::AlignRight ? 13 - width
                                                       : 7 - width / 2;
        g.HLine(left, left + width - 1, 3 + 2 * i);
    }
    return g.Image();
}

QImage FixedColumn(bool left) {
    // A bar at the edge with an arrow pointing at it; the right one is the same picture mirrored.
    TGlyph g(!left, false);
    g.Fill(1, 2, 2, 12);
    g.Arrow(4, 7, 13, Qt::LeftArrow);
    return g.Image();
}

QImage SummarySum() {
    // A sigma: top and bottom bars joined by a chevron pointing right.
    TGlyph g;
    g.HLine(3, 11, 2);
    g.VLine(11, 2, 4);
    g.Diagonal(3, 3, 7, 7);
    g.Diagonal(7, 7, 3, 11);
    g.HLine(3, 11, 12);
    g.VLine(11, 10, 12);
    return g.Image();
}

QImage SummaryExtreme(bool maximum) {
    // Three bars of rising height with an arrow above the tallest (maximum) or below the shortest (minimum).
    TGlyph g;
    g.Fill(2, 10, 4, 13);
    g.Fill(6, 7, 8, 13);
    g.Fill(10, 4, 12, 13);
    if (maximum)
        g.Triangle(11, 0, 2, Qt::UpArrow);
    else
        g.Triangle(3, 8, 2, Qt::DownArrow);
    return g.Image();
}

QImage SummaryCount() {
    // A number sign.
    TGlyph g;
    g.VLine(5, 1, 13);
    g.VLine(9, 1, 13);
    g.HLine(2, 12, 5);
    g.HLine(2, 12, 9);
    return g.Image();
}

QImage SummaryAverage() {
    // An x with a bar over it.
    TGlyph g;
    g.HLine(3, 11, 2);
    g.Diagonal(3, 5, 11, 13);
    g.Diagonal(11, 5, 3, 13);
    return g.Image();
}

QImage GridLogo() {
    // A small table: a blue heading row, white and pale rows, one selected row, grey rules.
    QImage image = Blank(32, 32);
    QPainter p(&image);
    const QColor frame(0x3A, 0x6E, 0xA5), rule(0xB8, 0xC6, 0xD4);
    p.fillRect(QRect(2, 3, 28, 26), Qt::white);
    QLinearGradient heading(0, 3, 0, 10);
    heading.setColorAt(0, QColor(0x5B, 0x9B, 0xDE));
    heading.setColorAt(1, QColor(0x2F, 0x6D, 0xB5));
    p.fillRect(QRect(2, 3, 28, 7), heading);
    p.fillRect(QRect(2, 15, 28, 4), QColor(0xEE, 0xF3, 0xF8));
    p.fillRect(QRect(2, 20, 28, 4), QColor(0xC4, 0xDD, 0xF6));
    for (int y : {14, 19, 24})
        p.fillRect(QRect(2, y, 28, 1), rule);
    for (int x : {11, 20})
        p.fillRect(QRect(x, 10, 1, 19), rule);
    for (int x : {11, 20})
        p.fillRect(QRect(x, 4, 1, 5), QColor(0x8C, 0xB8, 0xE6));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 2.5, 29, 27), 2, 2);
    return image;
}

// The demo form's header strip is filled with this tile side by side: a deep blue band, darker towards the
// bottom, with a thin light rule at the top and a faint diagonal weave so the strip does not look flat. The
// title is painted over it in white, so every pixel stays dark enough for white text.
QImage TopHeaderTile() {
    constexpr int Width = 40, Height = 80;
    QImage image(Width, Height, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, Height);
    band.setColorAt(0, QColor(0x24, 0x4E, 0x86));
    band.setColorAt(0.55, QColor(0x1B, 0x3C, 0x6B));
    band.setColorAt(1, QColor(0x12, 0x2A, 0x4E));
    p.fillRect(QRect(0, 0, Width, Height), band);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 14), 6));
    // Two diagonals per tile that meet their neighbours' at the tile edges, so the tiling shows no seam.
    for (int x = -Height; x < Width + Height; x += Width / 2)
        p.drawLine(QPointF(x, Height), QPointF(x + Height, 0));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, Width, 1), QColor(0x6F, 0x9C, 0xD8));
    p.fillRect(QRect(0, Height - 1, Width, 1), QColor(0x0B, 0x1C, 0x36));
    return image;
}

// The demo program's logo, 48 x 48: the grid's table glyph drawn large on a white card with a soft shadow,
// with one group row and one selected row, readable on the dark header strip.
QImage KelvadiLogo() {
    constexpr int Size = 48;
    QImage image = Blank(Size, Size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(4, 5, 42, 41), 5, 5);
    const QRectF card(2, 2, 42, 41);
    QPainterPath clip;
    clip.addRoundedRect(card, 5, 5);
    p.setClipPath(clip);
    p.fillRect(card, Qt::white);
    QLinearGradient heading(0, 2, 0, 13);
    heading.setColorAt(0, QColor(0x6C, 0xA8, 0xEC));
    heading.setColorAt(1, QColor(0x2F, 0x6D, 0xB5));
    p.fillRect(QRectF(2, 2, 42, 11), heading);
    p.fillRect(QRectF(2, 13, 42, 7), QColor(0xE4, 0xEC, 0xF5));  // group row
    p.fillRect(QRectF(2, 27, 42, 7), QColor(0xB5, 0xD3, 0xF5));  // selected row
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor rule(0xB8, 0xC6, 0xD4);
    for (int y : {20, 27, 34, 41})
        p.fillRect(QRect(2, y, 42, 1), rule);
    for (int x : {16, 30})
        p.fillRect(QRect(x, 20, 1, 23), rule);
    for (int x : {16, 30})
        p.fillRect(QRect(x, 4, 1, 7), QColor(0x9C, 0xC4, 0xF0));
    // The group row's expand triangle.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2F, 0x6D, 0xB5));
    p.drawPolygon(QPolygonF({QPointF(5, 14.5), QPointF(11, 14.5), QPointF(8, 18.5)}));
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3A, 0x6E, 0xA5), 1.2));
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    return image;
}

struct TArtwork {
    const char* Name;
    QImage Image;
};

std::vector<TArtwork> GridArtwork() {
    return {
        {"grid_quickbutton.png", QuickButton()},
        {"grid_focusrowselect.png", FocusRowSelect()},
        {"grid_filter.png", Filter(false)},
        {"grid_filter_over.png", Filter(true)},
        {"grid_menu_button_icon.png", MenuButton()},
        {"grid_sort_indicator_asc.png", SortIndicator(true)},
        {"grid_sort_indicator_desc.png", SortIndicator(false)},
        {"grid_sort_indicator_menu_asc.png", SortMenu(true)},
        {"grid_sort_indicator_menu_desc.png", SortMenu(false)},
        {"grid_frozen_pin_on.png", FrozenPin(true)},
        {"grid_frozen_pin_off.png", FrozenPin(false)},
        {"grid_frozen_place_top.png", FrozenPlace(true)},
        {"grid_frozen_place_bottom.png", FrozenPlace(false)},
        {"grid_dragdrop_icon.png", DragDropBox()},
        {"grid_rowedit_icon.png", RowEdit()},
        {"grid_rowedit_modify_icon.png", RowEditModify()},
        {"grid_rowedit_valid_icon.png", RowEditValid()},
        {"grid_zoom_in_icon.png", Zoom(true)},
        {"grid_zoom_out_icon.png", Zoom(false)},
        {"grid_newrow_icon.png", NewRow()},
        {"grid_cbimageicon.png", ComboPictureIcon()},
        {"grid_cbtexticon.png", ComboTextIcon()},
        {"grid_text_btn.png", TextButton()},
        {"grid_clear_btn.png", ClearButton()},
        {"grid_choice_btn.png", ChoiceButton()},
        {"grid_settings_btn.png", SettingsButton()},
        {"grid_select_btn.png", SelectButton()},
        {"grid_fieldchooser_icon.png", FieldChooser()},
        {"grid_fieldchooser_button_icon.png", FieldChooser()},
        {"grid_header_tab_close.png", TabClose(0)},
        {"grid_header_tab_close_over.png", TabClose(1)},
        {"grid_header_tab_close_press.png", TabClose(2)},
        {"glass_background.png", SquareGlassBackground()},
        {"grid_groupbybox_icon.png", GroupByBox()},
        {"grid_groupbyfield_icon.png", GroupByField()},
        {"grid_align_left_icon.png", Align(Qt::AlignLeft)},
        {"grid_align_center_icon.png", Align(Qt::AlignHCenter)},
        {"grid_align_right_icon.png", Align(Qt::AlignRight)},
        {"grid_fixed_left_icon.png", FixedColumn(true)},
        {"grid_fixed_right_icon.png", FixedColumn(false)},
        {"summaryMenuSum_png.png", SummarySum()},
        {"summaryMenuMin_png.png", SummaryExtreme(false)},
        {"summaryMenuMax_png.png", SummaryExtreme(true)},
        {"summaryMenuCount_png.png", SummaryCount()},
        {"summaryMenuAvg_png.png", SummaryAverage()},
        {"grid_logo.png", GridLogo()},
    };
}

std::vector<TArtwork> BaseArtwork() {
    return {
        {"acrylic_noise.png", AcrylicNoise()},
        {"selected_background.png", SelectedBackground(false)},
        {"selected_background_over.png", SelectedBackground(true)},
        {"glass_background_rounded.png", GlassBackground()},
        {"titlebar_close-18x18.png", Close()},
        {"titlebar_pin-18x18.png", Pin(false)},
        {"titlebar_pinned-18x18.png", Pin(true)},
        {"indicator_arrowdown-18x18.png", ArrowDown()},
    };
}

std::vector<TArtwork> DemoArtwork() {
    return {
        {"topheader.png", TopHeaderTile()},
        {"kelvadi_logo.png", KelvadiLogo()},
    };
}

// ---------------------------------------------------------------- contact sheet

// Black pixels take the colour, alpha kept: what the theme manager does to an icon.
QImage Shaded(const QImage& icon, QColor colour) {
    QImage pixels = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(line[x]) != 0 && (line[x] & 0xFFFFFF) == 0)
                line[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(line[x]));
    }
    return pixels;
}

QImage ContactSheet(const std::vector<TArtwork>& icons) {
    constexpr int Columns = 2, NameWidth = 200, Gap = 10, Largest = 72, HeaderHeight = 24;
    constexpr int Scales[] = {1, 2, 4, 1, 2, 4}; // of each picture: black, then shaded; 4x pixel by pixel
    const QColor shade(0x5F, 0x74, 0x8E);
    // A picture is shown at its scale or as large as fits in Largest pixels.
    const auto shownScale = [&](const QImage& image, int scale) {
        return qMax(1, qMin(scale, Largest / qMax(image.width(), image.height())));
    };
    int pitch[std::size(Scales)] = {};
    int rowHeight = 0;
    for (size_t cell = 0; cell < std::size(Scales); ++cell) {
        for (const auto& icon : icons) {
            const int scale = shownScale(icon.Image, Scales[cell]);
            pitch[cell] = qMax(pitch[cell], icon.Image.width() * scale);
            rowHeight = qMax(rowHeight, icon.Image.height() * scale + 8);
        }
    }
    int columnWidth = NameWidth;
    for (int width : pitch)
        columnWidth += Gap + width;
    const int rows = int(icons.size() + Columns - 1) / Columns;
    QImage sheet(Columns * (columnWidth + 2 * Gap), HeaderHeight + rows * rowHeight, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    for (int c = 0; c < Columns; ++c)
        p.drawText(QPoint(c * (columnWidth + 2 * Gap) + Gap, 16),
                   QStringLiteral("name | black 1x 2x 4x (pixels) | shaded 1x 2x 4x (pixels)"));
    for (size_t i = 0; i < icons.size(); ++i) {
        const int left = int(i / rows) * (columnWidth + 2 * Gap) + Gap;
        const int top = HeaderHeight + int(i % rows) * rowHeight;
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawLine(left, top, left + columnWidth, top);
        p.setPen(Qt::black);
        QString name = QString::fromLatin1(icons[i].Name);
        name.chop(4);
        p.drawText(QRect(left, top, NameWidth, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
        int x = left + NameWidth;
        for (size_t cell = 0; cell < std::size(Scales); ++cell) {
            const bool pixels = Scales[cell] == 4;
            const QImage icon = cell < 3 ? icons[i].Image : Shaded(icons[i].Image, shade);
            const int scale = shownScale(icon, Scales[cell]);
            const QSize size = icon.size() * scale;
            const QImage scaled = icon.scaled(size, Qt::IgnoreAspectRatio,
                                              pixels ? Qt::FastTransformation : Qt::SmoothTransformation);
            x += Gap;
            const int y = top + (rowHeight - size.height()) / 2;
            if (pixels) {
                p.setPen(QColor(0xF0, 0xF0, 0xF0));
                for (int k = 0; k <= icon.width(); ++k)
                    p.drawLine(x + scale * k, y, x + scale * k, y + size.height());
                for (int k = 0; k <= icon.height(); ++k)
                    p.drawLine(x, y + scale * k, x + size.width(), y + scale * k);
            }
            p.drawImage(QPoint(x, y), scaled);
            x += pitch[cell];
        }
    }
    return sheet;
}

bool Save(const std::vector<TArtwork>& artwork, const QString& dir) {
    QDir().mkpath(dir);
    for (const auto& image : artwork) {
        const QString path = dir + '/' + image.Name;
        if (!image.Image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--sheet") == 0) {
        std::vector<TArtwork> icons = GridArtwork();
        for (const auto& image : BaseArtwork())
            if (image.Image.width() == 18 && image.Image.height() == 18)
                icons.push_back(image);
        const QString path = QString::fromLocal8Bit(argv[2]);
        if (!ContactSheet(icons).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        return 0;
    }
    if (argc > 4) {
        std::fprintf(stderr,
                     "usage: QuorArtwork [base-dir [grid-dir [demo-dir]]] | QuorArtwork --sheet file.png\n");
        return 2;
    }
    if (!Save(BaseArtwork(), argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")))
        return 1;
    if (argc > 2 && !Save(GridArtwork(), QString::fromLocal8Bit(argv[2])))
        return 1;
    if (argc > 3 && !Save(DemoArtwork(), QString::fromLocal8Bit(argv[3])))
        return 1;
    return 0;
}
