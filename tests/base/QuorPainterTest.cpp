/*
 * Checks that TQuorPainter, drawing on a QImage with a device pixel ratio of 1, 1.5 or 2, puts
 * fills, lines, frames, bitmaps, clips and paths on whole device pixels. Each probed row or column
 * is reduced to a coverage string. Paint runs the drawing while a painter exists only inside a
 * scope, so painting has ended before the image is read. Other tests read painter state directly:
 * pen thickness over the scale, translation, opacity, Save/Restore balance and its assertion
 * reports, clearing, paths and the pixel/logical conversion helpers.
 */
#include "Base/QuorGraphics.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServiceDoubles.h"

#include "QuorImageProbe.h"

#include <QWidget>

#include <stdexcept>
#include <type_traits>

#include <gtest/gtest.h>

using namespace Quor;
using QuorTest::MakeImage;
using QuorTest::PixelAt;

namespace {

constexpr TAlphaColor Ink = 0xFF2040C0;
// A fully transparent pixel, compared as a raw value against probed pixels.
constexpr quint32 Transparent = 0x00000000;

// Runs `draw` with a painter on a transparent image of `size` device pixels at `scale`.
template <typename Draw> QImage Paint(qreal scale, int size, Draw draw) {
    QImage image = MakeImage(size, size, scale);
    {
        // The painter is destroyed at the closing brace, so drawing is finished before the image
        // is returned.
        TQuorPainter painter(&image);
        draw(painter);
    }
    return image;
}

// '#' for a fully covered device pixel, '+' for a partly covered one, '.' for an empty one.
QChar Coverage(const QImage& image, int x, int y) {
    const int alpha = qAlpha(PixelAt(image, x, y));
    // Only full alpha counts as covered. Any antialiased partial coverage shows as '+', so a
    // blurred edge cannot pass as a crisp one.
    return alpha == 255 ? '#' : (alpha == 0 ? '.' : '+');
}

// Character i of the string is device pixel i of row y. ColumnCoverage does the same down column
// x.
QString RowCoverage(const QImage& image, int y) {
    QString row;
    for (int x = 0; x < image.width(); ++x)
        row += Coverage(image, x, y);
    return row;
}

QString ColumnCoverage(const QImage& image, int x) {
    QString column;
    for (int y = 0; y < image.height(); ++y)
        column += Coverage(image, x, y);
    return column;
}

// The parameter is the image's device pixel ratio. Each parameterised test expects the same
// coverage strings at every scale, which shows that geometry is given in device pixels.
class PainterAtScale : public testing::TestWithParam<qreal> {};

} // namespace

TEST(PainterTest, SnappedRectAtOneAndAHalf) {
    QImage image = MakeImage(10, 10, 1.5);
    TQuorPainter painter(&image);
    // At scale 1.5, device rect 1..4 becomes logical left 1 / 1.5. Its width is Round(3) / 1.5 = 2
    // and its height is 3 / 1.5 = 2.
    const QRectF snapped = painter.SnappedRect(TRect(1, 1, 4, 4));
    EXPECT_FLOAT_EQ(float(snapped.left()), 1 / 1.5f);
    EXPECT_FLOAT_EQ(float(snapped.top()), 1 / 1.5f);
    EXPECT_FLOAT_EQ(float(snapped.width()), float(Round(2 * 1.5)) / 1.5f);
    EXPECT_FLOAT_EQ(float(snapped.height()), 2.0f);
}

TEST_P(PainterAtScale, FillCoversExactlyTheDevicePixels) {
    const QImage image = Paint(GetParam(), 12, [](TQuorPainter& p) { p.FillRect(TRect(1, 2, 4, 7), Ink); });
    // TRect(1, 2, 4, 7) is half-open: row 4 is covered at columns 1..3, and column 2 is covered at
    // rows 2..6.
    EXPECT_EQ(RowCoverage(image, 4), ".###........");
    EXPECT_EQ(ColumnCoverage(image, 2), "..#####.....");
    EXPECT_EQ(PixelAt(image, 3, 6), Ink);
}

TEST_P(PainterAtScale, OnePixelLineLiesOnItsRow) {
    const QImage image = Paint(GetParam(), 12, [](TQuorPainter& p) {
        p.SetPenThickness(1);
        p.SetPenColor(Ink);
        p.DrawLine(TPoint(0, 5), TPoint(10, 5));
    });
    // Both ends move by half a pixel, so the flat-capped line half-covers its first and last pixels.
    EXPECT_EQ(RowCoverage(image, 5), "+#########+.");
    EXPECT_EQ(RowCoverage(image, 4), "............");
    EXPECT_EQ(RowCoverage(image, 6), "............");
    EXPECT_EQ(PixelAt(image, 5, 5), Ink);
}

TEST_P(PainterAtScale, TwoPixelBorderCoversTwoPixelsEachSide) {
    const QImage image = Paint(GetParam(), 12, [](TQuorPainter& p) {
        p.SetPenThickness(2);
        p.DrawRect(TRect(0, 0, 10, 10), Ink);
    });
    // A 2-pixel pen on rect 0..10 stays inside it, covering columns 0, 1 and 8, 9 with nothing
    // past 9.
    EXPECT_EQ(RowCoverage(image, 5), "##......##..");
    EXPECT_EQ(ColumnCoverage(image, 5), "##......##..");
    EXPECT_EQ(PixelAt(image, 0, 0), Ink); // miter joins fill the corners
    EXPECT_EQ(PixelAt(image, 9, 9), Ink);
}

TEST_P(PainterAtScale, OnePixelFrameHasWholeCorners) {
    const QImage image = Paint(GetParam(), 12, [](TQuorPainter& p) {
        p.SetPenThickness(1);
        p.DrawRect(TRect(1, 1, 10, 10), Ink);
    });
    // A 1-pixel frame on rect 1..10 covers pixels 1 through 9, the last one being right - 1.
    EXPECT_EQ(RowCoverage(image, 1), ".#########..");
    EXPECT_EQ(RowCoverage(image, 5), ".#.......#..");
    EXPECT_EQ(RowCoverage(image, 9), ".#########..");
}

TEST_P(PainterAtScale, TwoPixelRightBorderLineCoversTheLastTwoColumns) {
    // A right border of width 2 on a 10-pixel-wide box is a line from x = 8 of thickness 2.
    const QImage image = Paint(GetParam(), 12, [](TQuorPainter& p) {
        p.SetPenThickness(2);
        p.SetPenColor(Ink);
        p.DrawLine(TPoint(8, 0), TPoint(8, 10));
    });
    // This matches the primitive tree's right border of 2, which covers columns 8 and 9.
    EXPECT_EQ(RowCoverage(image, 5), "........##..");
}

TEST_P(PainterAtScale, BitmapsAreDrawnAtTheirPixelSize) {
    QImage bitmap(4, 4, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(QColor::fromRgba(Ink));
    QImage hiDpiBitmap = bitmap;
    hiDpiBitmap.setDevicePixelRatio(2); // its own ratio must not shrink it again
    for (const QImage& source : {bitmap, hiDpiBitmap}) {
        const QImage image =
            Paint(GetParam(), 10, [&](TQuorPainter& p) { p.DrawBitmap(TPoint(2, 3), source, true); });
        EXPECT_EQ(RowCoverage(image, 4), "..####....");
        EXPECT_EQ(ColumnCoverage(image, 3), "...####...");
    }
}

TEST_P(PainterAtScale, ClipAndTranslateWorkInPixels) {
    const QImage image = Paint(GetParam(), 12, [](TQuorPainter& p) {
        p.Save();
        // The clip is set before the translation, so it stays at untranslated x 0..6. The
        // translated fill reaches 2..9 and is cut to columns 2..5.
        p.IntersectClipRect(TRect(0, 0, 6, 12));
        p.Translate(2, 0);
        p.FillRect(TRect(0, 0, 8, 12), Ink); // reaches x = 2..9, clipped at 6
        p.Restore();
        p.FillRect(TRect(10, 0, 11, 12), Ink); // the clip and translation are gone
    });
    EXPECT_EQ(RowCoverage(image, 3), "..####....#.");
}

INSTANTIATE_TEST_SUITE_P(Scales, PainterAtScale, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             // Test names become x10, x15 and x20.
                             return "x" + std::to_string(int(info.param * 10));
                         });

TEST(PainterTest, OneLogicalPixelLineAtScaleOne) {
    QImage image = MakeImage(12, 4, 1);
    TQuorPainter painter(&image);
    painter.SetPenThickness(1);
    // At scale 1 with a 1-pixel pen, HalfPen is 0.5, so the line runs through the centre of pixel
    // 0.
    const QPointF from = painter.SnappedPoint({0, 0}) + QPointF(painter.HalfPen(), painter.HalfPen());
    EXPECT_EQ(from, QPointF(0.5, 0.5));
}

TEST(PainterTest, PenThicknessIsDividedByTheScale) {
    QImage image = MakeImage(4, 4, 2);
    TQuorPainter painter(&image);
    painter.SetPenThickness(2);
    // Thickness is set in device pixels and stored in logical units: 2 / 2 = 1.
    EXPECT_FLOAT_EQ(painter.Stroke().Thickness(), 1.0f);
    EXPECT_FLOAT_EQ(painter.GetScaleFactor(), 2.0f);
}

TEST(PainterTest, TranslateByZeroLeavesTheMatrix) {
    QImage image = MakeImage(4, 4, 1.5);
    TQuorPainter painter(&image);
    // The rotation is applied straight to the underlying QPainter. Translate(0, 0) must leave that
    // matrix exactly as it was.
    painter.PlatformCanvas()->rotate(10);
    const QTransform before = painter.PlatformCanvas()->transform();
    painter.Translate(0, 0);
    EXPECT_EQ(painter.PlatformCanvas()->transform(), before);
    painter.PlatformCanvas()->resetTransform();
    painter.Translate(3, 6);
    // The offsets are device pixels divided by the scale: 3 / 1.5 = 2 and 6 / 1.5 = 4.
    EXPECT_DOUBLE_EQ(painter.PlatformCanvas()->transform().dx(), 2.0);
    EXPECT_DOUBLE_EQ(painter.PlatformCanvas()->transform().dy(), 4.0);
}

TEST(PainterTest, OpacityMultipliesTheOwnersOpacity) {
    QImage image = MakeImage(4, 4, 1);
    {
        TQuorPainter painter(&image, 0.5f);
        painter.SetOpacity(0.5f);
        // The owner's opacity of 0.5 times the set 0.5 gives 0.25. A black fill then has alpha of
        // about 255 * 0.25 = 64.
        EXPECT_FLOAT_EQ(painter.GetOpacity(), 0.25f);
        painter.FillRect(TRect(0, 0, 4, 4), TAlphaColors::Black);
    }
    EXPECT_NEAR(qAlpha(PixelAt(image, 1, 1)), 64, 1);
}

TEST(PainterTest, ClearReplacesPixelsIncludingAlpha) {
    QImage image = MakeImage(6, 6, 1.5, Qt::red);
    {
        TQuorPainter painter(&image);
        painter.Translate(3, 3); // clearing ignores the transform
        painter.Clear(0x80000000);
        // This rect is shifted by the translation to device pixel (3, 3) and replaced with full
        // transparency, not blended.
        painter.ClearRect(TRect(0, 0, 1, 1), Transparent); // at the translated origin
    }
    // Clear replaces the red pixels, alpha included, with alpha 0x80 across the whole image.
    EXPECT_EQ(qAlpha(PixelAt(image, 0, 0)), 0x80);
    EXPECT_EQ(PixelAt(image, 3, 3), Transparent);
    EXPECT_EQ(qAlpha(PixelAt(image, 5, 5)), 0x80);
}

TEST(PainterTest, RoundedRectsLeaveTheCornersOut) {
    QImage image = MakeImage(20, 20, 1);
    {
        TQuorPainter painter(&image);
        painter.FillRoundedRect(TRect(0, 0, 20, 20), Ink, 6, 6);
    }
    // With radius 6, the corner pixel lies outside the curve, while the middle of the top edge is
    // filled.
    EXPECT_EQ(PixelAt(image, 0, 0), Transparent);
    EXPECT_EQ(PixelAt(image, 10, 10), Ink);
    EXPECT_EQ(PixelAt(image, 10, 0), Ink);
}

TEST(PainterTest, BrushesPersistUntilChangedAndRestore) {
    QImage image = MakeImage(4, 4, 1);
    TQuorPainter painter(&image);
    painter.SetTextColor(Ink);
    painter.Save();
    painter.SetFillColor(TAlphaColors::Red);
    painter.SetPenDash(TStrokeDash::Dot);
    // SetTextColor also sets the fill colour: after Restore, Fill() is back to Ink. Restore also
    // reverts the dash to solid.
    EXPECT_EQ(painter.Fill().Color(), TAlphaColors::Red);
    painter.Restore();
    EXPECT_EQ(painter.Fill().Color(), Ink);
    EXPECT_EQ(painter.Stroke().Dash(), TStrokeDash::Solid);
}

TEST(PainterTest, DotDashIsOneOnOneOff) {
    const QImage image = Paint(1, 12, [](TQuorPainter& p) {
        p.SetPenThickness(1);
        p.SetPenDash(TStrokeDash::Dot);
        p.SetPenColor(Ink);
        p.DrawLine(TPoint(0, 2), TPoint(12, 2));
    });
    // One pixel on, one pixel off (a dot pattern of one on and two off would show "#..#..").
    EXPECT_EQ(RowCoverage(image, 2).mid(2, 8), "#.#.#.#.");
    const QImage frame =
        Paint(1, 12, [](TQuorPainter& p) { draw_select_frame(p, Ink, TRect(0, 0, 12, 12)); });
    EXPECT_EQ(RowCoverage(frame, 0).mid(2, 8), "#.#.#.#.");
    EXPECT_EQ(RowCoverage(frame, 1).mid(2, 8), "........");
}

TEST(PainterTest, UnbalancedSaveAndRestoreAreAssertions) {
    TQuorScopedServices services;
    QImage image = MakeImage(4, 4, 1);
    QPainter canvas(&image);
    {
        TQuorPainter painter(&canvas, 1);
        // Restore without a matching Save raises an assertion failure.
        EXPECT_THROW(painter.Restore(), EQuorAssertionFailed);
    }
    // A painter is destroyed inside owners that must not throw (a unique_ptr, an unwinding stack): a
    // forgotten Restore is reported, not thrown.
    const QTransform before = canvas.transform();
    EXPECT_TRUE(std::is_nothrow_destructible_v<TQuorPainter>);
    {
        TQuorPainter painter(&canvas, 1);
        painter.Save();
        painter.Translate(5, 5);
    }
    // Leaving a Save open in the destructor produces one report through the dialog double instead
    // of a throw. The canvas transform is put back anyway.
    ASSERT_EQ(services.Dialogs().Exceptions().size(), 1);
    EXPECT_TRUE(services.Dialogs().Exceptions().first().startsWith(
        "Assertion failure (Source/Base/QuorGraphics, line "));
    EXPECT_EQ(canvas.transform(), before); // the forgotten state was restored all the same

    // While another exception unwinds the stack, that one is reported by whoever catches it.
    EXPECT_THROW(
        {
            TQuorPainter painter(&canvas, 1);
            painter.Save();
            throw std::runtime_error("failed while drawing");
        },
        std::runtime_error);
    // With a std::runtime_error already unwinding, the painter adds no report of its own. It still
    // restores the canvas transform.
    EXPECT_EQ(services.Dialogs().Exceptions().size(), 1);
    EXPECT_EQ(canvas.transform(), before);
}

TEST(PainterTest, PathsSnapAndShiftByHalfThePen) {
    const QImage viaPath = Paint(1.5, 12, [](TQuorPainter& p) {
        p.SetPenThickness(1);
        p.SetPenColor(Ink);
        TQuorPainterPath path(p);
        path.AddRect(TRect(1, 1, 9, 9));
        p.DrawPath(path);
    });
    // At scale 1.5, a path rect gives the same coverage as a 1-pixel DrawRect, so path points are
    // snapped and shifted by half the pen.
    EXPECT_EQ(RowCoverage(viaPath, 5), ".#.......#..");
    EXPECT_EQ(RowCoverage(viaPath, 1), ".#########..");

    QImage image = MakeImage(4, 4, 1);
    TQuorPainter painter(&image);
    TQuorPainterPath path(painter);
    // Radii of 0 and -1 are accepted and add geometry to the path.
    path.AddRoundedRect(TRect(0, 0, 4, 4), 0, -1);
    EXPECT_FALSE(path.Data().isEmpty());
    path.Clear();
    // After Clear, radii of 2 raise an assertion failure and leave the path empty.
    EXPECT_THROW(path.AddRoundedRect(TRect(0, 0, 4, 4), 2, 2), EQuorAssertionFailed);
    EXPECT_TRUE(path.Data().isEmpty());
}

TEST(PainterTest, ArcsRunClockwise) {
    QImage image = MakeImage(20, 20, 1);
    TQuorPainter painter(&image);
    TQuorPainterPath path(painter);
    path.MoveTo(10, 10);
    path.ArcTo(10, 10, 5, 5, 0, 90); // from 3 o'clock clockwise to 6 o'clock
    const QPointF end = path.Data().currentPosition();
    EXPECT_NEAR(end.x(), 10, 1e-6);
    EXPECT_NEAR(end.y(), 15, 1e-6);
}

TEST(PainterTest, PolygonsAreScaledNotSnapped) {
    const QImage image = Paint(2, 10, [](TQuorPainter& p) {
        p.SetFillColor(Ink);
        TPolygon triangle;
        triangle << QPointF(0, 0) << QPointF(8, 0) << QPointF(0, 8);
        p.FillPolygon(triangle);
    });
    // The vertices are device pixels 0 and 8. Pixel (1, 1) is inside the triangle, and pixel (7,
    // 7) lies past the hypotenuse from (8, 0) to (0, 8).
    EXPECT_EQ(PixelAt(image, 1, 1), Ink);
    EXPECT_EQ(PixelAt(image, 7, 7), Transparent);
}

TEST(PainterTest, ScaleFactorForControl) {
    EXPECT_FLOAT_EQ(GetScaleFactorForControl(nullptr), 1.0f); // no top-level widget exists here
    QWidget widget;
    // For a widget, the scale factor is its own device pixel ratio.
    EXPECT_FLOAT_EQ(GetScaleFactorForControl(&widget), float(widget.devicePixelRatioF()));
}

TEST(ConversionTest, PixelsAndLogicalUnits) {
    // These conversions round halves to even: 2.5 and 4.5 go down, 7.5 goes up. ToPixelRect maps
    // 0.5 to 0, 2.5 to 2, 1.5 to 2 and 3.5 to 4. FromPixel divides by the scale: 3 / 1.5 = 2.
    EXPECT_EQ(ToPixel(2.5f, 1), 2);
    EXPECT_EQ(ToPixel(1.25f, 2), 2);   // 2.5 -> 2
    EXPECT_EQ(DPI_Scaled(3, 1.5f), 4); // 4.5 -> 4
    EXPECT_EQ(DPI_Scaled(5, 1.5f), 8); // 7.5 -> 8
    EXPECT_FLOAT_EQ(FromPixel(3, 1.5f), 2.0f);
    EXPECT_EQ(ToPixelRect(QRectF(QPointF(0.5, 1.5), QPointF(2.5, 3.5)), 1), TRect(0, 2, 2, 4));
    EXPECT_EQ(ToPixelPoint(QPointF(1, 3), 1.5f), TPoint(2, 4)); // 1.5 -> 2, 4.5 -> 4
    EXPECT_EQ(ToPixelSize(QSizeF(1, 3), 1.5f), TSize(2, 4));
    EXPECT_EQ(FromPixelRect(TRect(3, 3, 6, 9), 1.5f), QRectF(2, 2, 2, 4));
    EXPECT_EQ(FromPixelPoint(TPoint(3, 6), 2), QPointF(1.5, 3));
    EXPECT_EQ(FromPixelSize(TSize(3, 6), 2), QSizeF(1.5, 3));
}

namespace {
// A widget that paints through the painter in its paint event, as every host control does.
class TPaintedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        // The painter is built on the widget as the paint device during its paint event, and it is
        // destroyed when the event returns.
        TQuorPainter painter(static_cast<QPaintDevice*>(this));
        painter.FillRect(TRect(0, 0, width(), height()), TAlphaColors::White);
        painter.SetPenThickness(2);
        // At row 5, the 2-pixel frame on rect 2..20 covers columns 2, 3 and 18, 19, and leaves
        // column 4 and column 20 white.
        painter.DrawRect(TRect(2, 2, 20, 12), Ink);
    }
};
} // namespace

TEST(PainterTest, PaintsOnAWidgetInItsPaintEvent) {
    TPaintedWidget widget;
    widget.resize(30, 16);
    const QImage image = widget.grab().toImage();
    const qreal scale = widget.devicePixelRatioF();
    ASSERT_EQ(image.width(), int(30 * scale));
    EXPECT_EQ(PixelAt(image, 2, 5), Ink);
    EXPECT_EQ(PixelAt(image, 3, 5), Ink);
    EXPECT_EQ(PixelAt(image, 4, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 19, 5), Ink);
    EXPECT_EQ(PixelAt(image, 20, 5), 0xFFFFFFFFu);
}
