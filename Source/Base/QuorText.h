#pragma once
// Text measuring, text layout with eliding, and the icon-and-text layout shared by all painting code.

#include "Platform/QuorTypes.h"

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

namespace Quor {

class TQuorPainter;

enum class TQuorTextElideMode { ElideLeft, ElideMiddle, ElideNone, ElideRight };
enum class TQuorIconApperance { IconInvisible, IconOnly, IconAlignLeft, IconAlignRight };

TTextAlign ToTextAlign(TAlignment alignment);
TTextAlign ToTextAlign(TVerticalAlignment alignment);

// How a block of text is laid out in a logical rectangle.
struct TQuorTextLayoutOptions {
    bool WordWrap = false;
    TTextAlign HorzAlign = TTextAlign::Leading;
    TTextAlign VertAlign = TTextAlign::Leading;
    TTextTrimming Trimming = TTextTrimming::None;
    bool RightToLeft = false;
};

// Draws `text` into the logical rectangle with the painter's current pen colour and font. Lines that do
// not fit are trimmed with an ellipsis according to the options.
void LayoutAndDrawText(QPainter& painter, const QRectF& rect, const QString& text,
                       const TQuorTextLayoutOptions& options);
// The logical rectangle the text occupies when laid out at the rectangle's top-left (leading alignment).
QRectF MeasureText(const QFont& font, const QPaintDevice* device, const QRectF& rect, const QString& text,
                   bool wordWrap);

// Pixel size of the text laid out in the pixel rectangle, plus one pixel in each direction. A nil canvas
// gives (0, 0). When `font` is given it is used for the measuring only.
TSize PlatformFMXBoundedText(const QPainter* canvas, const TRect& rect, const QString& text, bool wordWrap,
                             const QFont* font);
// As above in a 10000 x 10000 box; wrapped text is balanced to come out about as wide as it is tall.
TSize PlatformFMXBoundedText(const QPainter* canvas, const QString& text, bool wordWrap, const QFont* font);
int PlatformFMXFontHeight(const QPainter* canvas, const QFont* font);
int PlatformGetTextWidth(const QString& text, const QFont& font);
TRect PlatformGetTextRect(const QString& text, const QFont& font);
int PlatformGetTextHeightForWidth(const QString& text, int width, const QFont& font, TAlignment horzAlign,
                                  TVerticalAlignment vertAlign);

// The sixth argument is accepted for compatibility and not read.
void draw_text(TQuorPainter& painter, const QString& text, const TRect& rect, TAlignment alignment,
               TVerticalAlignment verticalAlignment, bool unused, bool wordWrap);

// Lays out an optional icon and a text in `rect` and draws them. `direction` must be 0. `selectedText` and
// `selectCaseSensitivity` are passed through by callers and not drawn.
void paint_icon_and_text(TQuorPainter& painter, const TRect& rect, const QImage* bitmap, const QString& text,
                         TAlignment alignment, TVerticalAlignment verticalAlignment,
                         TQuorTextElideMode elideMode, TQuorIconApperance iconAppearance, int direction,
                         int spacing, bool* fits, const QString& selectedText, bool selectCaseSensitivity,
                         TRect* textRect);

} // namespace Quor
