// Renders one picture of everything the painter draws, at scale 2, for a person to look at
// (build/test-output/painter-scale2.png), and probes the pixels whose places are known.
#include "Base/QuorGraphics.h"

#include "QuorImageProbe.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Quor;
using QuorTest::MakeImage;
using QuorTest::PixelAt;

namespace {

constexpr TAlphaColor Background = 0xFFFFFFFF;
constexpr TAlphaColor Frame = 0xFF303030;
constexpr TAlphaColor Accent = 0xFF2A6FDB;
constexpr TAlphaColor Soft = 0xFFDCE8FA;

QImage MakeIcon() {
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xE0, 0x60, 0x20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 8, 4, 16));
    return icon;
}

void DrawScene(TQuorPainter& painter) {
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    painter.SetFont(font);
    painter.Clear(Background);

    // Lines of 1, 2 and 3 pixels.
    painter.SetPenColor(Frame);
    for (int i = 0; i < 3; ++i) {
        painter.SetPenThickness(i + 1);
        painter.DrawLine(TPoint(20, 20 + i * 12), TPoint(220, 20 + i * 12));
    }
    painter.SetPenThickness(1);
    painter.SetPenDash(TStrokeDash::Dash);
    painter.DrawLine(TPoint(20, 60), TPoint(220, 60));
    painter.SetPenDash(TStrokeDash::Solid);

    // Rectangles: a fill with a 1-pixel frame, a 2-pixel frame, rounded fill and frame.
    painter.FillRect(TRect(20, 80, 120, 140), Soft);
    painter.DrawRect(TRect(20, 80, 120, 140), Accent);
    painter.SetPenThickness(2);
    painter.DrawRect(TRect(140, 80, 240, 140), Frame);
    painter.SetPenThickness(1);
    painter.FillRoundedRect(TRect(260, 80, 360, 140), Soft, 8, 8);
    painter.DrawRoundedRect(TRect(260, 80, 360, 140), Accent, 8, 8);

    // Text: plain, elided in a narrow box, wrapped and centred.
    painter.SetTextColor(Frame);
    painter.DrawText(TRect(20, 160, 380, 190), "Plain text, left aligned", false, 0,
                     TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, TTextTrimming::None);
    painter.DrawRect(TRect(20, 200, 180, 230), Accent);
    painter.DrawText(TRect(20, 200, 180, 230), "This caption is far too long for its box", false, 0,
                     TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter,
                     TTextTrimming::Character);
    painter.DrawRect(TRect(200, 200, 380, 290), Accent);
    painter.DrawText(TRect(200, 200, 380, 290), "Wrapped and centred text that needs a few lines", true, 0,
                     TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);

    // Icon with text.
    const QImage icon = MakeIcon();
    painter.DrawRect(TRect(20, 250, 180, 290), Accent);
    bool fits = false;
    TRect textRect;
    paint_icon_and_text(painter, TRect(24, 250, 180, 290), &icon, "Icon and text", TAlignment::taLeftJustify,
                        TVerticalAlignment::taVerticalCenter, TQuorTextElideMode::ElideRight,
                        TQuorIconApperance::IconAlignLeft, 0, 6, &fits, {}, false, &textRect);
}

} // namespace

TEST(PainterPictureTest, EverythingAtScaleTwo) {
    QImage image = MakeImage(400, 310, 2.0);
    {
        TQuorPainter painter(&image);
        DrawScene(painter);
    }
    const QString path = QuorTest::SavePicture(image, "painter-scale2.png");
    EXPECT_TRUE(QFileInfo::exists(path));

    // Crisp 1-, 2- and 3-pixel lines: full rows, clean neighbours.
    for (int i = 0; i < 3; ++i) {
        const int y = 20 + i * 12;
        for (int row = y; row < y + i + 1; ++row)
            EXPECT_EQ(PixelAt(image, 100, row), Frame) << "line " << i << " row " << row;
        EXPECT_EQ(PixelAt(image, 100, y - 1), Background);
        EXPECT_EQ(PixelAt(image, 100, y + i + 1), Background);
    }
    // Filled rectangle with its frame on the outermost pixels.
    EXPECT_EQ(PixelAt(image, 20, 100), Accent);
    EXPECT_EQ(PixelAt(image, 119, 100), Accent);
    EXPECT_EQ(PixelAt(image, 21, 100), Soft);
    EXPECT_EQ(PixelAt(image, 120, 100), Background);
    // Two-pixel frame.
    EXPECT_EQ(PixelAt(image, 140, 100), Frame);
    EXPECT_EQ(PixelAt(image, 141, 100), Frame);
    EXPECT_EQ(PixelAt(image, 142, 100), Background);
    // Rounded rectangle: the corner pixel stays background.
    EXPECT_EQ(PixelAt(image, 260, 80), Background);
    EXPECT_EQ(PixelAt(image, 310, 110), Soft);
    // The icon sits at the left of its box, vertically centred: (24, 254) to (56, 286).
    EXPECT_EQ(qRed(PixelAt(image, 30, 270)), 0xE0);
}
