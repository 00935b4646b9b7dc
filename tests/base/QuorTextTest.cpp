/*
 * Checks the painter's text drawing and measuring: how alignments map to text alignment, trimming
 * and wrapping inside a rectangle at device scales 1, 1.5 and 2, vertical alignment, measured
 * sizes, the painter-free width and height helpers, and the layout of an icon beside a caption.
 * Drawing goes through DrawTextImage onto a 200 by 80 image from MakeImage. Results are judged by
 * where ink lands, as found by RightmostInk and BottommostInk, which look for pixels with non-zero
 * alpha. Every test sets the same 12-pixel font so the pixel thresholds hold.
 */
#include "Base/QuorGraphics.h"
#include "Platform/QuorAssert.h"

#include "QuorImageProbe.h"

#include <gtest/gtest.h>

using namespace Quor;
using QuorTest::MakeImage;
using QuorTest::PixelAt;

namespace {

// Text colour for every drawing test; its full alpha is what makes drawn text register in the ink
// probes.
constexpr TAlphaColor Ink = 0xFF000000;

// A fixed family at a fixed pixel size, so measured widths and heights, and the thresholds
// compared against them, come from one known font.
QFont TestFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    return font;
}

// The rightmost device column with any ink, or -1.
int RightmostInk(const QImage& image) {
    // Columns are scanned from the right and every row of a column is checked before moving left,
    // so the first hit is the rightmost column holding any ink.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(PixelAt(image, x, y)) != 0)
                return x;
    // An image with no ink gives -1, which fails the ASSERT_GE against the rectangle's left edge
    // in the trimming test instead of passing its less-than checks.
    return -1;
}

// The same scan turned on its side: rows from the bottom, giving the lowest row with any ink, or
// -1 when nothing was drawn.
int BottommostInk(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(PixelAt(image, x, y)) != 0)
                return y;
    return -1;
}

// Every drawing is left-justified into rect on a fresh image; wrap and valign default to a single
// top-aligned line, so only trimming must be given.
QImage DrawTextImage(qreal scale, const TRect& rect, const QString& text, TTextTrimming trimming,
                     bool wrap = false, TVerticalAlignment valign = TVerticalAlignment::taAlignTop) {
    QImage image = MakeImage(200, 80, scale);
    TQuorPainter painter(&image);
    painter.SetFont(TestFont());
    painter.SetTextColor(Ink);
    painter.DrawText(rect, text, wrap, 0, TAlignment::taLeftJustify, valign, trimming);
    return image;
}

// Value-parameterised fixture whose GetParam() is the device scale handed to DrawTextImage.
class TextAtScale : public testing::TestWithParam<qreal> {};

} // namespace

// Horizontal and vertical alignments share one three-valued TTextAlign, so left and top both come
// out as Leading and right and bottom as Trailing.
TEST(TextTest, ToTextAlign) {
    EXPECT_EQ(ToTextAlign(TAlignment::taLeftJustify), TTextAlign::Leading);
    EXPECT_EQ(ToTextAlign(TAlignment::taRightJustify), TTextAlign::Trailing);
    EXPECT_EQ(ToTextAlign(TAlignment::taCenter), TTextAlign::Center);
    EXPECT_EQ(ToTextAlign(TVerticalAlignment::taAlignTop), TTextAlign::Leading);
    EXPECT_EQ(ToTextAlign(TVerticalAlignment::taAlignBottom), TTextAlign::Trailing);
    EXPECT_EQ(ToTextAlign(TVerticalAlignment::taVerticalCenter), TTextAlign::Center);
}

// The rectangle spans x 10 to 70, only 60 wide, for a caption that needs far more. Both trimming
// modes must keep ink left of Right. Untrimmed ink must pass Right + 40 = 110, which proves the
// caption really overflows and so gives the trimmed checks their meaning.
TEST_P(TextAtScale, TrimmedTextStaysInsideItsRectangle) {
    const QString text = "A rather long caption that cannot fit";
    const TRect rect(10, 10, 70, 30);
    const QImage elided = DrawTextImage(GetParam(), rect, text, TTextTrimming::Character);
    ASSERT_GE(RightmostInk(elided), rect.Left);
    EXPECT_LT(RightmostInk(elided), rect.Right);
    const QImage byWord = DrawTextImage(GetParam(), rect, text, TTextTrimming::Word);
    EXPECT_LT(RightmostInk(byWord), rect.Right);
    const QImage untrimmed = DrawTextImage(GetParam(), rect, text, TTextTrimming::None);
    EXPECT_GT(RightmostInk(untrimmed), rect.Right + 40);
}

// With wrapping on, character trimming must keep ink above Bottom = 34 and left of Right = 80.
// Without trimming, ink must fall below Bottom, showing that the text would otherwise need more
// lines than fit.
TEST_P(TextAtScale, WrappedTextIsCutToTheLinesThatFit) {
    const QString text = "one two three four five six seven eight nine ten eleven twelve";
    const TRect rect(0, 0, 80, 34); // room for two lines of a 12-pixel font at any scale
    const QImage trimmed = DrawTextImage(GetParam(), rect, text, TTextTrimming::Character, true);
    EXPECT_LT(BottommostInk(trimmed), rect.Bottom);
    EXPECT_LT(RightmostInk(trimmed), rect.Right);
    const QImage overflowing = DrawTextImage(GetParam(), rect, text, TTextTrimming::None, true);
    EXPECT_GT(BottommostInk(overflowing), rect.Bottom);
}

// "Ag" reaches from an ascender to a descender, so its lowest ink row tracks where the line sits.
// In the 80-pixel-high rectangle, top alignment must end above row 30 and bottom alignment below
// row 70, and centred text must lie more than 20 rows from each.
TEST_P(TextAtScale, VerticalAlignmentMovesTheBlock) {
    const TRect rect(0, 0, 200, 80);
    const QImage top = DrawTextImage(GetParam(), rect, "Ag", TTextTrimming::None);
    const QImage bottom =
        DrawTextImage(GetParam(), rect, "Ag", TTextTrimming::None, false, TVerticalAlignment::taAlignBottom);
    const QImage centre = DrawTextImage(GetParam(), rect, "Ag", TTextTrimming::None, false,
                                        TVerticalAlignment::taVerticalCenter);
    EXPECT_LT(BottommostInk(top), 30);
    EXPECT_GT(BottommostInk(bottom), 70);
    EXPECT_GT(BottommostInk(centre), BottommostInk(top) + 20);
    EXPECT_LT(BottommostInk(centre), BottommostInk(bottom) - 20);
}

// Instances are named after ten times the scale, so 1.0, 1.5 and 2.0 become x10, x15 and x20,
// because googletest parameter names must be alphanumeric.
INSTANTIATE_TEST_SUITE_P(Scales, TextAtScale, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             return "x" + std::to_string(int(info.param * 10));
                         });

// For each scale and text, BoundedText must equal the rectangle MeasureText gives for the box
// taken through FromPixelRect, brought back with ToPixelRect, and grown by one in each dimension.
// A measured 7 by 14 would have to come out as 8 by 15. The 10000 box is large enough not to
// constrain any of the texts, and the last check ties FontHeight to a one-line "Ag".
TEST(TextTest, BoundedTextAddsOnePixelEachWay) {
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        QImage image = MakeImage(10, 10, scale);
        TQuorPainter painter(&image);
        const QFont font = TestFont();
        painter.SetFont(font);
        const TRect box(0, 0, 10000, 10000);
        for (const QString text : {"W", "Hello, world", "two\nlines"}) {
            const QRectF measured = MeasureText(font, &image, FromPixelRect(box, float(scale)), text, false);
            const TRect pixels = ToPixelRect(measured, float(scale));
            EXPECT_EQ(painter.BoundedText(box, text, false), TSize(pixels.Width() + 1, pixels.Height() + 1));
        }
        EXPECT_EQ(painter.FontHeight(), painter.BoundedText(box, "Ag", false).cy);
    }
}

// A 30-pixel font given only for measuring must more than double the height, while the painter
// keeps reporting its own 12-pixel font afterwards. The platform functions called with null are
// expected to give a zero size and a zero height.
TEST(TextTest, BoundedTextUsesAGivenFontOnlyForMeasuring) {
    QImage image = MakeImage(10, 10, 1);
    TQuorPainter painter(&image);
    painter.SetFont(TestFont());
    QFont big = TestFont();
    big.setPixelSize(30);
    const TSize small = painter.BoundedText("Text", false);
    EXPECT_GT(painter.BoundedText("Text", false, &big).cy, small.cy * 2);
    EXPECT_EQ(painter.GetFont().pixelSize(), 12);
    EXPECT_EQ(PlatformFMXBoundedText(nullptr, "Text", false, nullptr), TSize(0, 0));
    EXPECT_EQ(PlatformFMXFontHeight(nullptr, nullptr), 0);
}

// Forty repeats of "word " measured as one line and then balanced. Balanced must be under a third
// as wide and over three times as tall, with a width within 35% of the side of a square of the
// same area. For a 1200 by 15 line, that square's side is sqrt(18000) ≈ 134, so anything from
// about 87 to 181 passes.
TEST(TextTest, BalancedWrappingIsAboutAsWideAsTall) {
    QImage image = MakeImage(10, 10, 1);
    TQuorPainter painter(&image);
    painter.SetFont(TestFont());
    QString text;
    for (int i = 0; i < 40; ++i)
        text += "word ";
    const TSize line = painter.BoundedText(text, false);
    const TSize balanced = painter.BoundedText(text, true);
    EXPECT_LT(balanced.cx, line.cx / 3);
    EXPECT_GT(balanced.cy, line.cy * 3);
    const double expectedWidth = std::sqrt(double(line.cx) * line.cy);
    EXPECT_NEAR(balanced.cx, expectedWidth, expectedWidth * 0.35);
}

// Measuring without a painter: empty text gives zero width and a default TRect, and the rectangle
// for a text is exactly as wide as the width helper reports.
TEST(TextTest, DetachedMeasuring) {
    const QFont font = TestFont();
    EXPECT_EQ(PlatformGetTextWidth("", font), 0);
    EXPECT_EQ(PlatformGetTextRect("", font), TRect());
    const int width = PlatformGetTextWidth("Hello", font);
    EXPECT_GT(width, 10);
    const TRect rect = PlatformGetTextRect("Hello", font);
    EXPECT_EQ(rect.Width(), width);
    EXPECT_GT(rect.Height(), 8);
    EXPECT_GT(PlatformGetTextWidth("Hello, world", font), width);
}

// Empty text gives -1, which sets it apart from any real height, since the next check requires a
// one-line height above zero.
TEST(TextTest, HeightForWidth) {
    const QFont font = TestFont();
    const auto height = [&](const QString& text, int width) {
        return PlatformGetTextHeightForWidth(text, width, font, TAlignment::taLeftJustify,
                                             TVerticalAlignment::taAlignTop);
    };
    EXPECT_EQ(height("", 100), -1);
    const int oneLine = height("short", 1000);
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(height("several words that must wrap onto more lines", 60), oneLine * 2);
    // A single word wider than the box cannot wrap: one line, plus the overflow penalty.
    EXPECT_EQ(height("Unbreakablewordwithoutspaces", 20), oneLine + 10);
}

// With an empty caption, the call must report that text does not fit and leave an empty text
// rectangle; fits starts true, so false must come from the call. The 8 by 8 icon centred in 40 by
// 20 starts at ((40-8)/2, (20-8)/2) = (16, 6). (23, 13) is therefore its last pixel, and (15, 6)
// just left of it stays clear. The painter lives in its own block so that it is gone before the
// pixels are read.
TEST(IconAndTextTest, EmptyTextDrawsOnlyTheIcon) {
    QImage image = MakeImage(40, 20, 1);
    QImage icon(8, 8, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    bool fits = true;
    TRect textRect(1, 1, 1, 1);
    {
        TQuorPainter painter(&image);
        paint_icon_and_text(painter, TRect(0, 0, 40, 20), &icon, "", TAlignment::taLeftJustify,
                            TVerticalAlignment::taVerticalCenter, TQuorTextElideMode::ElideRight,
                            TQuorIconApperance::IconAlignLeft, 0, 4, &fits, {}, false, &textRect);
    }
    EXPECT_FALSE(fits);
    EXPECT_TRUE(textRect.IsEmpty());
    // IconOnly centres the icon in the whole rectangle: (16, 6) to (24, 14).
    EXPECT_EQ(PixelAt(image, 16, 6), 0xFFFF0000);
    EXPECT_EQ(PixelAt(image, 23, 13), 0xFFFF0000);
    EXPECT_EQ(PixelAt(image, 15, 6), 0u);
}

TEST(IconAndTextTest, IconsTakeTheirSideAndTextFitsOrElides) {
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::blue);
    struct Case {
        TQuorIconApperance Appearance;
        int Width;
        TRect ExpectedTextRect;
        bool Fits;
    };
    // The 16-pixel icon plus the 6 passed before &fits gives the 22 pixels that the icon's side
    // loses: the text starts at 22 for a left icon and ends at 200 - 22 = 178 for a right one. An
    // invisible icon leaves the whole width. At width 40 only 18 pixels remain for "Caption text",
    // so it must elide and report that it does not fit.
    const Case cases[] = {
        {TQuorIconApperance::IconAlignLeft, 200, {22, 0, 200, 20}, true},
        {TQuorIconApperance::IconAlignRight, 200, {0, 0, 178, 20}, true},
        {TQuorIconApperance::IconInvisible, 200, {0, 0, 200, 20}, true},
        {TQuorIconApperance::IconAlignLeft, 40, {22, 0, 40, 20}, false},
    };
    for (const Case& c : cases) {
        QImage image = MakeImage(c.Width, 20, 1);
        // fits starts opposite to the expected answer, so each case proves that the call wrote it.
        bool fits = !c.Fits;
        TRect textRect;
        {
            TQuorPainter painter(&image);
            painter.SetFont(TestFont());
            painter.SetTextColor(Ink);
            paint_icon_and_text(painter, TRect(0, 0, c.Width, 20), &icon, "Caption text",
                                TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter,
                                TQuorTextElideMode::ElideRight, c.Appearance, 0, 6, &fits, "cap", false,
                                &textRect);
        }
        EXPECT_EQ(textRect, c.ExpectedTextRect);
        EXPECT_EQ(fits, c.Fits);
        EXPECT_LT(RightmostInk(image), c.Width);
    }
}

// Passing 1 after the icon appearance, where the other calls pass 0, must raise
// EQuorAssertionFailed even with a null icon, a null fits pointer and a null text rectangle.
TEST(IconAndTextTest, DirectionOneIsAnAssertion) {
    QImage image = MakeImage(10, 10, 1);
    TQuorPainter painter(&image);
    EXPECT_THROW(paint_icon_and_text(painter, TRect(0, 0, 10, 10), nullptr, "x", TAlignment::taLeftJustify,
                                     TVerticalAlignment::taAlignTop, TQuorTextElideMode::ElideNone,
                                     TQuorIconApperance::IconAlignLeft, 1, 0, nullptr, {}, false, nullptr),
                 EQuorAssertionFailed);
}
