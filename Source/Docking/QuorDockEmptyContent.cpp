#include "Docking/QuorDockEmptyContent.h"

#include "Base/QuorGeometry.h"
#include "Base/QuorPainter.h"
#include "Docking/QuorDockingResources.h"

namespace Quor {

namespace {

constexpr TAlphaColor EmptyContentTextColor = 0xFF808080;
constexpr TAlphaColor EmptyContentFrameColor = 0xFFA9A9A9;
constexpr int LogoTextSpacing = 5;

} // namespace

void PaintEmptyContent(TQuorPainter& painter, const TRect& rect, const QString& text) {
    const QImage logo = CreateDockingResourceBitmap(DockingLogoResource);
    const TSize textSize = painter.BoundedText(text, false);
    // The logo and the sentence form one block, centred; a block wider than the rectangle starts at its left
    // edge and the sentence is cut short.
    const TSize block(qMin(logo.width() + LogoTextSpacing + textSize.cx, rect.Width()),
                      qMax(logo.height(), textSize.cy));
    const TRect placed = AlignedRect(TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, block, rect);
    painter.Save();
    painter.IntersectClipRect(rect);
    painter.DrawBitmap(TPoint(placed.Left, placed.Top + (placed.Height() - logo.height()) / 2), logo, false);
    painter.SetTextColor(EmptyContentTextColor);
    painter.DrawText(
        TRect(placed.Left + logo.width() + LogoTextSpacing, placed.Top, rect.Right, placed.Bottom), text,
        false, 0, TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);
    painter.Restore();
    painter.SetPenThickness(1);
    painter.DrawRect(rect, EmptyContentFrameColor);
}

} // namespace Quor
