#include "Docking/QuorDockEmptyContent.h"

#include "Base/QuorPainter.h"
#include "Base/QuorText.h"
#include "Docking/QuorDockingResources.h"

namespace Quor {

namespace {

constexpr TAlphaColor EmptyContentTextColor = 0xFF808080;
constexpr TAlphaColor EmptyContentFrameColor = 0xFFA9A9A9;
constexpr int LogoTextSpacing = 5;

} // namespace

void PaintEmptyContent(TQuorPainter& painter, const TRect& rect, const QString& text) {
    const QImage logo = CreateDockingResourceBitmap(DockingLogoResource);
    painter.Save();
    painter.IntersectClipRect(rect);
    painter.SetTextColor(EmptyContentTextColor);
    paint_icon_and_text(painter, rect, &logo, text, TAlignment::taCenter,
                        TVerticalAlignment::taVerticalCenter, TQuorTextElideMode::ElideRight,
                        TQuorIconApperance::IconAlignLeft, 0, LogoTextSpacing, nullptr, {}, false, nullptr);
    painter.Restore();
    painter.SetPenThickness(1);
    painter.DrawRect(rect, EmptyContentFrameColor);
}

} // namespace Quor
