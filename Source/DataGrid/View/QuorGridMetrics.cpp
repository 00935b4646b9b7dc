/*
 * Measures texts and headers for a grid. Every measurement builds a throwaway 1×1 image painter at
 * the grid's scale and hands it to the platform text functions, so sizes match what painting at
 * that scale produces. column_sizeHint combines those text sizes with margins and an icon that are
 * scaled by the factor it is given.
 */
#include "DataGrid/View/QuorGridMetrics.h"

#include "Base/QuorText.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridViewBase.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace Quor {

namespace {

// A painter over a scratch image at the scale, so that texts measure as they will paint.
class TMeasureCanvas {
public:
    explicit TMeasureCanvas(float scale)
        : FImage(1, 1, QImage::Format_ARGB32_Premultiplied) {
        // The pixel ratio is set before begin so that the painter already measures at the scale.
        FImage.setDevicePixelRatio(scale);
        FPainter.begin(&FImage);
    }
    const QPainter* Painter() const { return &FPainter; }

private:
    QImage FImage;
    QPainter FPainter;
};

} // namespace

float TQuorGridMetrics::Scale() const {
    // A metrics object without a grid measures at scale 1.
    return FGrid ? FGrid->GetScaleFactor() : 1.0f;
}

int TQuorGridMetrics::GetPixelMetric(TQuorGridPixelMeticsId id) const {
    switch (id) {
    case pmHeaderMargin:
        return HeaderMargin;
    case pmSmallIconSize:
        return SmallIconSize;
    case pmGridGroupPanelHeight:
        // The height is three lines of the root view's group header font; without a grid or root
        // view it is -1.
        if (FGrid && FGrid->GetRootView())
            return GroupPanelTextLines *
                   FontHeight(FGrid->GetRootView()->GetOptions().GetGroupsHeaderTextFont());
        return -1;
    }
    return -1;
}

TSize TQuorGridMetrics::BoundedText(const QFont& font, const QString& text, bool wordWrap) const {
    // Each call makes its own canvas, so no painter state carries over between measurements.
    const TMeasureCanvas canvas(Scale());
    return PlatformFMXBoundedText(canvas.Painter(), text, wordWrap, &font);
}

TSize TQuorGridMetrics::BoundedText(const TRect& rect, const QFont& font, bool wordWrap,
                                    const QString& text) const {
    const TMeasureCanvas canvas(Scale());
    return PlatformFMXBoundedText(canvas.Painter(), rect, text, wordWrap, &font);
}

int TQuorGridMetrics::FontHeight(const QFont& font) const {
    const TMeasureCanvas canvas(Scale());
    return PlatformFMXFontHeight(canvas.Painter(), &font);
}

TSize TQuorGridMetrics::column_sizeHint(const TQuorGridColumnBase* column, const QFont& font,
                                        const QString& text, float scaleFactor) const {
    // Margin and icon are rounded after scaling; at scale 2 they become m = 10 and i = 30.
    const int m = int(Round(HeaderMargin * double(scaleFactor)));
    const int i = int(Round(SmallIconSize * double(scaleFactor)));
    const bool iconOnly = column && column->GetIconApperance() == TQuorIconApperance::IconOnly;
    const bool withIcon = column && column->GetIconApperance() != TQuorIconApperance::IconInvisible;
    QFont scaled = font;
    // A point-sized font is scaled in points and a pixel-sized one in whole pixels, never below 1.
    // A font with neither size stays as it is.
    if (scaled.pointSizeF() > 0)
        scaled.setPointSizeF(scaled.pointSizeF() * scaleFactor);
    else if (scaled.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(Round(scaled.pixelSize() * double(scaleFactor)))));
    const QString shown = iconOnly ? QString() : text;
    // With no text shown, the width is 0 but the height is one line, so an icon-only header keeps
    // a text row's height.
    const TSize textSize = shown.isEmpty() ? TSize(0, FontHeight(scaled)) : BoundedText(scaled, shown, false);
    // For example, at scale 2 with a 40×16 text and an icon, cx = 30 + 40 + 30 = 100 and cy =
    // max(16, 30) + 20 = 50. A sortable column then adds 40, giving 140.
    TSize size = withIcon ? TSize(i + textSize.cx + 3 * m, std::max(textSize.cy, i) + 2 * m)
                          : TSize(textSize.cx + 2 * m, textSize.cy + 2 * m);
    if (column && column->IsSortEnabled())
        size.cx += m + i; // room for the sort indicator
    return size;
}

} // namespace Quor
