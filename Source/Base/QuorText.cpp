/*
 * Lays out, trims, aligns and measures text with Qt font metrics for the Quor painting layer.
 * LayoutAndDrawText splits text at newlines and word-wraps each paragraph with QTextLayout. When
 * trimming, it keeps only the lines the rectangle's height holds, then places each line by its
 * alignment, mirrored for right-to-left. Every measurement goes through MeasureText, which asks
 * QFontMetricsF for a left/top bounding rect. Code with a canvas measures on its device and
 * converts pixels with its device pixel ratio; code without one measures on a 1 x 1 image.
 * paint_icon_and_text divides a rectangle between an icon and its text before drawing either.
 */
#include "Base/QuorText.h"

#include "Base/QuorGeometry.h"
#include "Base/QuorPainter.h"
#include "Platform/QuorAssert.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <optional>

QUOR_UNIT("Source/Base/QuorGraphics")

namespace Quor {

namespace {
// Side of the box used when a measurement should not be limited by its bounds.
constexpr int MeasureBoxSize = 10000;
// Added to a height-for-width result when the text still overflows the requested width.
constexpr int HeightForWidthOverflowPenalty = 10;
// A single line of this sample is measured to give the font's height.
const QString FontHeightSample = QStringLiteral("Ag");

struct TTextLine {
    QString Text;
    // Set on the line that absorbed the lines cut off below it, so that line is always passed
    // through trimming.
    bool Elided = false;
};

// Breaks one paragraph into lines no wider than `width` (or into one line when not wrapping).
QStringList BreakParagraph(const QString& paragraph, const QFont& font, const QPaintDevice* device,
                           qreal width, bool wordWrap) {
    if (!wordWrap || paragraph.isEmpty())
        return {paragraph};
    // The layout takes a non-const device to read its metrics, hence the cast.
    QTextLayout layout(paragraph, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A wrapped line keeps the space it broke at; it takes no room at the end of a line.
        QString text = paragraph.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        lines.append(text);
    }
    layout.endLayout();
    return lines;
}

QString ElideWords(const QFontMetricsF& metrics, const QString& text, qreal width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // Tries word breaks from the last space backwards, so the first candidate that fits keeps the
    // most words; a space at index 0 is never used. Example: a too-wide "one two three" becomes
    // "one two…" if that fits, else "one…".
    for (qsizetype space = text.lastIndexOf(' '); space > 0; space = text.lastIndexOf(' ', space - 1)) {
        const QString candidate = text.left(space).trimmed() + ellipsis;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // When no word boundary gives a short enough text, elision falls back to characters.
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QString Trim(const QFontMetricsF& metrics, const QString& text, qreal width, TTextTrimming trimming) {
    if (trimming == TTextTrimming::Word)
        return ElideWords(metrics, text, width);
    // Every trimming other than Word elides by character at the right.
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// The lines to draw: wrapped, cut to the lines that fit when trimming, the last one elided.
std::vector<TTextLine> BuildLines(const QString& text, const QFont& font, const QPaintDevice* device,
                                  const QRectF& rect, const TQuorTextLayoutOptions& options) {
    const QFontMetricsF metrics(font, device);
    std::vector<TTextLine> lines;
    // Splitting always yields at least one paragraph, so the list of lines is never empty.
    for (const QString& paragraph : text.split('\n'))
        for (const QString& line : BreakParagraph(paragraph, font, device, rect.width(), options.WordWrap))
            lines.push_back({line});
    if (options.Trimming == TTextTrimming::None)
        return lines;

    const auto fitting = std::max<size_t>(1, size_t(std::floor(rect.height() / metrics.lineSpacing())));
    if (lines.size() > fitting) {
        QStringList rest;
        for (size_t i = fitting - 1; i < lines.size(); ++i)
            rest.append(lines[i].Text.trimmed());
        lines.resize(fitting);
        lines.back().Text = rest.join(' ');
        lines.back().Elided = true;
    }
    for (TTextLine& line : lines)
        if (line.Elided || metrics.horizontalAdvance(line.Text) > rect.width())
            line.Text = Trim(metrics, line.Text, rect.width(), options.Trimming);
    return lines;
}

qreal AlignedOffset(TTextAlign align, qreal available, qreal used) {
    switch (align) {
    case TTextAlign::Leading:
        return 0;
    case TTextAlign::Center:
        // When the text is wider than the space the offset is negative, so centered text overhangs
        // both sides equally.
        return (available - used) / 2;
    case TTextAlign::Trailing:
        return available - used;
    }
    // Values outside the enum fall back to leading.
    return 0;
}

TTextAlign Mirrored(TTextAlign align) {
    // Under right-to-left, leading means the right edge; center stays as it is.
    if (align == TTextAlign::Leading)
        return TTextAlign::Trailing;
    if (align == TTextAlign::Trailing)
        return TTextAlign::Leading;
    return align;
}

// Measures with `font` when given, else with the canvas font.
QRectF MeasureOnCanvas(const QPainter& canvas, const QFont* font, const QRectF& rect, const QString& text,
                       bool wordWrap) {
    return MeasureText(font ? *font : canvas.font(), canvas.device(), rect, text, wordWrap);
}

float CanvasScale(const QPainter& canvas) {
    // Without a device the scale is 1.
    return canvas.device() ? float(canvas.device()->devicePixelRatioF()) : 1.0f;
}

// Measures on a throw-away 1 x 1 bitmap, as code without a canvas does.
QRectF MeasureDetached(const QString& text, const QFont& font, const QRectF& box, bool wordWrap) {
    // The image only supplies a paint device for the font metrics; nothing is drawn on it.
    const QImage bitmap(1, 1, QImage::Format_ARGB32_Premultiplied);
    return MeasureText(font, &bitmap, box, text, wordWrap);
}
} // namespace

TTextAlign ToTextAlign(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taLeftJustify:
        return TTextAlign::Leading;
    case TAlignment::taRightJustify:
        return TTextAlign::Trailing;
    case TAlignment::taCenter:
        return TTextAlign::Center;
    }
    // Values outside the enum map to leading, as in the vertical version below.
    return TTextAlign::Leading;
}

TTextAlign ToTextAlign(TVerticalAlignment alignment) {
    switch (alignment) {
    case TVerticalAlignment::taAlignTop:
        return TTextAlign::Leading;
    case TVerticalAlignment::taAlignBottom:
        return TTextAlign::Trailing;
    case TVerticalAlignment::taVerticalCenter:
        return TTextAlign::Center;
    }
    return TTextAlign::Leading;
}

void LayoutAndDrawText(QPainter& painter, const QRectF& rect, const QString& text,
                       const TQuorTextLayoutOptions& options) {
    // Empty text draws nothing and leaves the painter's direction untouched.
    if (text.isEmpty())
        return;
    const QFont font = painter.font();
    const QFontMetricsF metrics(font, painter.device());
    const std::vector<TTextLine> lines = BuildLines(text, font, painter.device(), rect, options);
    const qreal lineHeight = metrics.lineSpacing();
    // The last line counts only its own height, not the spacing after it: 3 lines with spacing 16
    // and height 14 make a block 46 high.
    const qreal blockHeight = lineHeight * qreal(lines.size() - 1) + metrics.height();
    // Alignment is mirrored here, while the layout direction set below makes drawText order
    // mixed-direction runs right to left.
    const TTextAlign horzAlign = options.RightToLeft ? Mirrored(options.HorzAlign) : options.HorzAlign;

    const Qt::LayoutDirection savedDirection = painter.layoutDirection();
    painter.setLayoutDirection(options.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // y is the top of the current line; drawText takes a baseline, hence the ascent added when
    // drawing.
    qreal y = rect.top() + AlignedOffset(options.VertAlign, rect.height(), blockHeight);
    for (const TTextLine& line : lines) {
        const qreal width = metrics.horizontalAdvance(line.Text);
        const qreal x = rect.left() + AlignedOffset(horzAlign, rect.width(), width);
        painter.drawText(QPointF(x, y + metrics.ascent()), line.Text);
        y += lineHeight;
    }
    // The caller's direction is restored so later drawing is unaffected.
    painter.setLayoutDirection(savedDirection);
}

QRectF MeasureText(const QFont& font, const QPaintDevice* device, const QRectF& rect, const QString& text,
                   bool wordWrap) {
    const QFontMetricsF metrics(font, device);
    // The rect only bounds the layout: with wrapping it sets the width to break at, and the result
    // is the area the text occupies.
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0);
    return metrics.boundingRect(rect, flags, text);
}

TSize PlatformFMXBoundedText(const QPainter* canvas, const TRect& rect, const QString& text, bool wordWrap,
                             const QFont* font) {
    if (!canvas)
        return {0, 0};
    const float scale = CanvasScale(*canvas);
    // The pixel rect is converted to logical units with the canvas scale, measured and converted
    // back; one unit is then added to each side.
    const QRectF measured = MeasureOnCanvas(*canvas, font, FromPixelRect(rect, scale), text, wordWrap);
    const TRect pixels = ToPixelRect(measured, scale);
    return {pixels.Width() + 1, pixels.Height() + 1};
}

TSize PlatformFMXBoundedText(const QPainter* canvas, const QString& text, bool wordWrap, const QFont* font) {
    if (!canvas)
        return {0, 0};
    TRect box(0, 0, MeasureBoxSize, MeasureBoxSize);
    // Measuring wrapped text with no box first takes its natural size, then wraps at a width close
    // to the side of a square of the same area, round(sqrt(cx / cy + 1) * cy). Example: 400 x 16
    // gives sqrt(26) * 16 ≈ 81.6, so the text is measured again at width 82.
    if (wordWrap) {
        const TSize natural = PlatformFMXBoundedText(canvas, box, text, true, font);
        // Empty text measures zero high and keeps the full box.
        if (natural.cy > 0)
            box.SetWidth(int(Round(std::sqrt(double(natural.cx) / natural.cy + 1) * natural.cy)));
    }
    return PlatformFMXBoundedText(canvas, box, text, wordWrap, font);
}

int PlatformFMXFontHeight(const QPainter* canvas, const QFont* font) {
    // A null canvas gives a height of 0.
    return PlatformFMXBoundedText(canvas, TRect(0, 0, MeasureBoxSize, MeasureBoxSize), FontHeightSample,
                                  false, font)
        .cy;
}

int PlatformGetTextWidth(const QString& text, const QFont& font) {
    if (text.isEmpty())
        return 0;
    // The width is truncated, not rounded.
    return int(
        Trunc(MeasureDetached(text, font, QRectF(0, 0, MeasureBoxSize, MeasureBoxSize), false).width()));
}

TRect PlatformGetTextRect(const QString& text, const QFont& font) {
    if (text.isEmpty())
        return {};
    const QRectF measured = MeasureDetached(text, font, QRectF(0, 0, MeasureBoxSize, MeasureBoxSize), false);
    return {0, 0, int(Trunc(measured.width())), int(Trunc(measured.height()))};
}

int PlatformGetTextHeightForWidth(const QString& text, int width, const QFont& font, TAlignment,
                                  TVerticalAlignment) {
    // The alignments place the text inside the box; they do not change its measured size.
    if (text.isEmpty())
        return -1;
    const QRectF measured = MeasureDetached(text, font, QRectF(0, 0, width, MeasureBoxSize), true);
    int height = int(Trunc(measured.height()));
    // A result wider than asked means a word could not be broken at that width: width 50 and a
    // 70-wide word give the wrapped height plus 10.
    if (measured.width() > width)
        height += HeightForWidthOverflowPenalty;
    return height;
}

void draw_text(TQuorPainter& painter, const QString& text, const TRect& rect, TAlignment alignment,
               TVerticalAlignment verticalAlignment, bool, bool wordWrap) {
    // The unnamed flag is ignored and the text is never trimmed.
    painter.DrawText(rect, text, wordWrap, 0, alignment, verticalAlignment, TTextTrimming::None);
}

void paint_icon_and_text(TQuorPainter& painter, const TRect& rect, const QImage* bitmap, const QString& text,
                         TAlignment alignment, TVerticalAlignment verticalAlignment,
                         TQuorTextElideMode elideMode, TQuorIconApperance iconAppearance, int direction,
                         int spacing, bool* fits, const QString& /*selectedText*/,
                         bool /*selectCaseSensitivity*/, TRect* textRect) {
    // Only direction 0 is handled.
    QUOR_ASSERT(direction == 0);
    if (fits)
        *fits = false;
    TRect iconRect = rect;
    TRect textArea = rect;
    // Empty text turns any appearance into icon-only, so a present icon is centered in the whole
    // rect and the text area is cleared.
    if (text.isEmpty())
        iconAppearance = TQuorIconApperance::IconOnly;

    if (bitmap && !bitmap->isNull() && iconAppearance != TQuorIconApperance::IconInvisible) {
        const int bitmapWidth = bitmap->width();
        // Example: a rect from 0 to 100, a 16-wide bitmap and spacing 4 give an icon column 0 to
        // 16 and text from 20; IconAlignRight mirrors this, and any other appearance centers the
        // icon in the whole rect.
        if (iconAppearance == TQuorIconApperance::IconAlignLeft) {
            iconRect.SetWidth(bitmapWidth);
            textArea.Left += bitmapWidth + spacing;
        } else if (iconAppearance == TQuorIconApperance::IconAlignRight) {
            iconRect.Left = iconRect.Right - bitmapWidth;
            textArea.SetWidth(textArea.Width() - (bitmapWidth + spacing));
        }
        const TRect placed = AlignedRect(TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                         {bitmap->width(), bitmap->height()}, iconRect);
        painter.DrawBitmap(placed.TopLeft(), *bitmap, true);
        if (iconAppearance == TQuorIconApperance::IconOnly)
            textArea = TRect();
    }

    if (!textArea.IsEmpty()) {
        TSize natural = painter.BoundedText(text, false);
        // One unit is added to the natural single-line width, so fits needs the text area to be at
        // least that wide.
        natural.cx += 1;
        if (fits)
            *fits = textArea.Width() >= natural.cx;
        if (!text.isEmpty()) {
            // Any elide mode other than ElideNone trims by character.
            const TTextTrimming trimming =
                elideMode == TQuorTextElideMode::ElideNone ? TTextTrimming::None : TTextTrimming::Character;
            painter.DrawText(textArea, text, false, 0, alignment, verticalAlignment, trimming);
        }
    }
    // textRect receives the area given to text, which is empty after an icon-only draw.
    if (textRect)
        *textRect = textArea;
}

} // namespace Quor
