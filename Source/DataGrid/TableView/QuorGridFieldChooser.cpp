/*
 * Provides a pop-up field chooser: a button toggles a shadowed window that lists the view's hidden
 * table columns as entries, one panel per field provider (at most two), each with its title
 * rotated along its left edge. ColumnsUpdated keeps each panel's entries in step with its
 * provider's fields. Place sizes each panel with Arrange and then positions the window so its tab
 * wraps around the button. Drop checks pass from a panel up to the chooser, which hands the
 * decision to a column drag object.
 */
#include "DataGrid/TableView/QuorGridFieldChooser.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Base/QuorResources.h"
#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridMetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

namespace Quor {

namespace {

// Falls back to 1 when the primitive is not attached to a graphic control.
float ScaleOf(const TQuorGraphicPrimitive* primitive) {
    return primitive->GraphicControl() ? primitive->GraphicControl()->GetScaleFactor() : 1.0f;
}

const TQuorPalette& Shade(const TQuorGridTableView* view) {
    return view->GetGrid()->GetThemeManager().ShadePalette();
}

} // namespace

// --- Column provider ----------------------------------------------------------------------------------------

std::vector<TQuorGridColumnBase*> TQuorGridFieldChooserColumnProvider::GetFields() const {
    // Returns every column of the view in index order, whether visible or not; Arrange filters out
    // the visible ones.
    std::vector<TQuorGridColumnBase*> fields;
    fields.reserve(std::size_t(FView->GetColumnCount()));
    for (int i = 0; i < FView->GetColumnCount(); ++i)
        fields.push_back(FView->GetColumn(i));
    return fields;
}

TQuorGridViewBase* TQuorGridFieldChooserColumnProvider::GetView() const {
    return FView;
}

// --- Panel --------------------------------------------------------------------------------------------------

TQuorGridFieldChooserPanel::TQuorGridFieldChooserPanel(TQuorGraphicPrimitive* parent, TQuorGridTableView* view,
                                                       TQuorGridFieldChooserProviderAbstract* provider)
    : TQuorScrollableGraphicPrimitive(parent)
    , FView(view)
    , FProvider(provider) {
    // Every method uses the provider without a null check.
    Q_ASSERT(provider);
    // Scrolls only vertically, and only when the list is taller than the space given.
    SetOverflowX(TScrollOverflow::gsoNone);
    SetOverflowY(TScrollOverflow::gsoAuto);
    SetUpdateOnScrolling(true);
}

// Two passes: it deletes entries whose field the provider no longer returns, then creates entries
// for new fields and keeps existing ones. Only table columns get an entry, and new entries stay
// invisible until Arrange.
void TQuorGridFieldChooserPanel::ColumnsUpdated() {
    const std::vector<TQuorGridColumnBase*> fields = FProvider->GetFields();
    for (auto it = FColGroups.begin(); it != FColGroups.end();) {
        if (std::find(fields.begin(), fields.end(), it->first) == fields.end()) {
            delete it->second;
            it = FColGroups.erase(it);
        } else {
            ++it;
        }
    }
    for (TQuorGridColumnBase* field : fields) {
        auto* column = dynamic_cast<TQuorGridTableColumnBase*>(field);
        if (!column || FColGroups.count(field))
            continue;
        auto* entry = new TQuorGridTableGroupPanelColumnGraphic(this, FView, column);
        entry->SetChooserEntry(true);
        entry->SetVisibility(false);
        FColGroups.emplace(field, entry);
    }
}

QFont TQuorGridFieldChooserPanel::TitleFont() const {
    QFont font = GraphicControl() ? GraphicControl()->font() : QFont();
    font.setBold(true);
    return font;
}

QFont TQuorGridFieldChooserPanel::DescriptionFont() const {
    return GraphicControl() ? GraphicControl()->font() : QFont();
}

// The title is drawn rotated, so its font height, scaled and rounded up, plus TitleGap gives the
// width of the strip left of the entries.
int TQuorGridFieldChooserPanel::StripWidth() const {
    return int(std::ceil(QFontMetricsF(TitleFont()).height() * ScaleOf(this))) + TitleGap;
}

// Wrapped at DescriptionWidth inside a 10000-high box so that the height is effectively unlimited,
// then scaled to pixels.
TSize TQuorGridFieldChooserPanel::DescriptionSize() const {
    const float scale = ScaleOf(this);
    const QRectF r = QFontMetricsF(DescriptionFont())
                         .boundingRect(QRectF(0, 0, DescriptionWidth, 10000), Qt::TextWordWrap,
                                       FProvider->GetDescription());
    return {int(std::ceil(r.width() * scale)), int(std::ceil(r.height() * scale))};
}

std::vector<TQuorGridTableGroupPanelColumnGraphic*> TQuorGridFieldChooserPanel::ShownEntries() const {
    return FShown;
}

// Shows only the entries whose column is hidden in the view and gives them all the same size, the
// largest size hint, stacked below each other. The width is at least the description width plus
// 10, so the empty message fits. The height is the largest of the stacked entries, the title
// length and the description height plus 10. Example: three entries 24 high give y = 72, and a
// 90-pixel title makes the height 90.
TSize TQuorGridFieldChooserPanel::Arrange(int maxHeight) {
    FShown.clear();
    for (TQuorGridColumnBase* field : FProvider->GetFields()) {
        const auto found = FColGroups.find(field);
        if (found == FColGroups.end())
            continue;
        const bool hidden = !FView->IsColumnVisible(field);
        // An entry is visible exactly when its column is hidden in the view.
        found->second->SetVisibility(hidden);
        if (hidden)
            FShown.push_back(found->second);
    }
    FShowEmptyMessage = FShown.empty();
    const int strip = StripWidth();
    const TSize description = DescriptionSize();
    int entryWidth = description.cx + 10;
    int entryHeight = 0;
    for (TQuorGridTableGroupPanelColumnGraphic* entry : FShown) {
        const TSize hint = entry->SizeHint();
        entryWidth = std::max(entryWidth, hint.cx);
        entryHeight = std::max(entryHeight, hint.cy);
    }
    int y = 0;
    for (TQuorGridTableGroupPanelColumnGraphic* entry : FShown) {
        entry->SetRect(TRect(strip, y, strip + entryWidth, y + entryHeight));
        entry->Layout();
        y += entryHeight;
    }
    const int titleLength = int(std::ceil(QFontMetricsF(TitleFont()).horizontalAdvance(FProvider->GetTitle()) *
                                          ScaleOf(this)));
    int width = strip + entryWidth;
    int height = std::max({y, titleLength, description.cy + 10});
    // The content height is kept at least 1 even when the list is empty.
    SetViewSize(TSize(width, std::max(y, 1)));
    // When clamped, the panel is widened by the scaled scroll bar width so that the bar does not
    // cover the entries.
    if (height > maxHeight) {
        // A negative limit becomes 0.
        height = std::max(0, maxHeight);
        const QScrollBar* bar = ScrollVer();
        width += bar ? int(std::ceil(bar->sizeHint().width() * ScaleOf(this))) : 0;
    }
    return {width, height};
}

void TQuorGridFieldChooserPanel::PaintEvent(TQuorPainter& painter) {
    const TQuorPalette& shade = Shade(FView);
    const int strip = StripWidth();
    // The title runs up the left edge.
    painter.Save();
    // Moving to the bottom edge and turning by -90 degrees makes the title read from bottom to
    // top; the rectangle's width is then the panel's height and its height the strip.
    painter.Translate(0, GetHeight());
    painter.Rotate(-90);
    painter.SetFont(TitleFont());
    const TAlphaColor background = FView->GetGrid()->GetThemeManager().GetWindowBackgroundBrush().Color();
    painter.SetTextColor(ReadableTextColor(shade.GetLight(), shade.GetWindowText(), background));
    painter.DrawText(TRect(0, 0, GetHeight(), strip), FProvider->GetTitle(), false, 0, TAlignment::taCenter,
                     TVerticalAlignment::taVerticalCenter, TTextTrimming::Character);
    painter.Restore();
    // The description appears only when no entries are shown.
    if (!FShowEmptyMessage)
        return;
    painter.SetFont(DescriptionFont());
    painter.SetTextColor(shade.GetWindowText());
    painter.DrawText(TRect(strip + DescriptionInset, DescriptionInset, GetWidth() - DescriptionInset,
                           GetHeight() - DescriptionInset),
                     FProvider->GetDescription(), true, 0, TAlignment::taLeftJustify,
                     TVerticalAlignment::taAlignTop, TTextTrimming::Word);
}

// Maps the point to site coordinates and back into the chooser's, so that a drop over a panel is
// judged as a drop on the chooser.
bool TQuorGridFieldChooserPanel::CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) {
    TQuorGraphicPrimitive* chooser = ParentGP();
    return chooser && chooser->CheckDragDropEvent(chooser->LocalPointFromSite(MapToSite(point)), dragDropObject);
}

// --- Chooser ------------------------------------------------------------------------------------------------

TQuorGridFieldChooserPrimitive::TQuorGridFieldChooserPrimitive(TQuorGraphicPrimitive* root,
                                                               TQuorGridTableView* view)
    : TQuorGridWinShadowedPrimitive(root)
    , FView(view) {
    // The chooser is pinned in both directions and reports itself in hit tests as the field
    // chooser.
    SetID(int(TQuorGridHitInfo::hitFieldChooser));
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
    // Providers beyond the second are ignored.
    const auto& providers = view->GetFieldProviders();
    if (!providers.empty())
        FPanel0 = new TQuorGridFieldChooserPanel(this, view, providers[0].get());
    if (providers.size() > 1)
        FPanel1 = new TQuorGridFieldChooserPanel(this, view, providers[1].get());
    ColumnsUpdated();
    // Starts hidden; the button shows it.
    SetWinVisible(false);
}

void TQuorGridFieldChooserPrimitive::ColumnsUpdated() {
    for (TQuorGridFieldChooserPanel* panel : {FPanel0, FPanel1})
        if (panel)
            panel->ColumnsUpdated();
}

void TQuorGridFieldChooserPrimitive::ShowDropTargetArea(bool show) {
    // Repaints only on a change, and the shadow too because the outline colour changes.
    if (FPaintSelected == show)
        return;
    FPaintSelected = show;
    Update();
    if (GetShadow())
        GetShadow()->Update();
}

void TQuorGridFieldChooserPrimitive::Place(const TPoint& button, int buttonSize, int rootHeight) {
    FButtonSize = buttonSize;
    // Leaves room for the button plus 25 pixels of the root's height.
    const int maxHeight = rootHeight - (buttonSize + 25);
    // The panels start below the tab: a gap above the button, the button itself and two more gaps.
    const int panelTop = 3 * Gap + buttonSize;
    TSize size0 = FPanel0 ? FPanel0->Arrange(maxHeight) : TSize();
    TSize size1 = FPanel1 ? FPanel1->Arrange(maxHeight) : TSize();
    const int height = std::max(size0.cy, size1.cy);
    // Both panels share the taller height, so their lists line up.
    if (FPanel1) {
        // Two providers: the second one's list first, the first one's to its right.
        FPanel1->SetRect(TRect(Gap, panelTop, Gap + size1.cx, panelTop + height));
        if (FPanel0)
            FPanel0->SetRect(TRect(Gap + size1.cx, panelTop, Gap + size1.cx + size0.cx, panelTop + height));
    } else if (FPanel0) {
        FPanel0->SetRect(TRect(Gap, panelTop, Gap + size0.cx, panelTop + height));
    }
    for (TQuorGridFieldChooserPanel* panel : {FPanel0, FPanel1})
        if (panel)
            panel->UpdateScrollBars();
    FSizeHint = TSize(size0.cx + size1.cx, height);
    const int width = FSizeHint.cx + 2 * Gap;
    // The window is right-aligned to the button. Example: a button at X 500, size 20, Gap 4 and
    // width 208 give a left of 316 and a right edge of 524, which is 500 + 20 + 4.
    const int left = button.X + buttonSize + Gap - width;
    const int top = button.Y - Gap;
    // The tab takes the button plus 2 × Gap, then the panels, then 2 × Gap, which leaves one Gap
    // below the panels.
    SetRect(TRect(left, top, left + width, top + buttonSize + 2 * Gap + FSizeHint.cy + 2 * Gap));
}

void TQuorGridFieldChooserPrimitive::PaintBackground(TQuorPainter& painter) {
    QPainter* canvas = painter.PlatformCanvas();
    if (!canvas)
        return;
    // The body below, and a step up around the button at the top right: one outline.
    const int w = GetWidth();
    const int h = GetHeight();
    // The tab spans from the button less two gaps to the right edge and reaches Gap below the
    // body's top, so the union joins the two shapes without a seam.
    const int tabLeft = w - FButtonSize - 2 * Gap;
    const int bodyTop = FButtonSize + 2 * Gap;
    QPainterPath tab;
    // A half-pixel inset keeps the 1-pixel stroke crisp; the tab's bottom is not inset because it
    // lies inside the body.
    tab.addRoundedRect(painter.FromPixelRect(TRect(tabLeft, 0, w, bodyTop + Gap)).adjusted(0.5, 0.5, -0.5, 0), 5, 5);
    QPainterPath body;
    body.addRoundedRect(painter.FromPixelRect(TRect(0, bodyTop, w, h)).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    const QPainterPath outline = body.united(tab).simplified();
    const TQuorPalette& shade = Shade(FView);
    canvas->save();
    canvas->setRenderHint(QPainter::Antialiasing);
    canvas->fillPath(outline, Qt::black);
    canvas->fillPath(outline, QColor::fromRgba(FView->GetGrid()->GetThemeManager().GetWindowBackgroundBrush().Color()));
    // While it is a drop target, the border uses the window colour instead of the window text
    // colour.
    canvas->setPen(QPen(QColor::fromRgba(FPaintSelected ? shade.GetWindow() : shade.GetWindowText()), 1));
    canvas->drawPath(outline);
    canvas->restore();
}

bool TQuorGridFieldChooserPrimitive::CheckDragDropEvent(const TPoint& point, TQuorDragDropObject* dragDropObject) {
    // Only column drags are considered, and the drag object decides whether the drop is accepted.
    auto* drag = dynamic_cast<TQuorGridTableDragColumnObject*>(dragDropObject);
    return drag && drag->CheckDropFieldChooserTarget(this, point);
}

// --- Button -------------------------------------------------------------------------------------------------

TQuorGridFieldChooserButtonPrimitive::TQuorGridFieldChooserButtonPrimitive(TQuorGraphicPrimitive* parent,
                                                                           TQuorGraphicPrimitive* root,
                                                                           TQuorGridTableView* view)
    : TQuorGridShadeButtonPrimitive(parent)
    , FView(view)
    , FFieldChooser(new TQuorGridFieldChooserPrimitive(root, view))
    , FIcon(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_fieldchooser_button_icon_png"))) {
    // The button sits above the root, and the chooser one level below the button, so the button is
    // painted over the tab that surrounds it.
    SetZIndex(root->ZIndex() + ZIndexAboveRoot);
    FFieldChooser->SetZIndex(root->ZIndex() + ZIndexAboveRoot - 1);
    OnClick = [this](TQuorGridShadeButtonPrimitive*) {
        if (FView->IsFieldChooserVisible())
            FView->HideFieldChooser();
        else
            FView->ShowFieldChooser();
    };
}

// 70% of the smaller of the group panel height and the header height, at least 1. Example: a panel
// of 30 and a header of 40 give min(21, 28) = 21.
int TQuorGridFieldChooserButtonPrimitive::ButtonSize() const {
    const TQuorGridMetrics& metrics = FView->GetGrid()->GetMetrics();
    const int panel = metrics.GetPixelMetric(TQuorGridMetrics::pmGridGroupPanelHeight);
    const int header = FView->GetOptions().GetGroupsHeaderHeight();
    return std::max(1, int(std::min(std::lround(0.7 * panel), std::lround(0.7 * header))));
}

TSize TQuorGridFieldChooserButtonPrimitive::SizeHint() const {
    const int side = ButtonSize();
    return {side, side};
}

void TQuorGridFieldChooserButtonPrimitive::PaintContent(TQuorPainter& painter, const TQuorPalette& /*palette*/) {
    // The icon takes 3/5 of the smaller side, centred. Example: 21 × 21 gives a side of 12 at
    // offset 4, and pressing moves it 1 pixel down and to the right.
    const int side = std::min(GetWidth(), GetHeight()) * 3 / 5;
    TRect target((GetWidth() - side) / 2, (GetHeight() - side) / 2, 0, 0);
    target.Right = target.Left + side;
    target.Bottom = target.Top + side;
    if (IsPressedOver())
        target.Offset(1, 1);
    painter.DrawBitmap(target, FIcon, false);
}

void TQuorGridFieldChooserButtonPrimitive::SetFieldChooserVisible(bool visible) {
    // Does nothing while the field chooser option is off.
    if (!FView->GetOptions().GetFieldChooserEnabled())
        return;
    // Entries are refreshed before showing so that the list matches the current columns.
    if (visible)
        FFieldChooser->ColumnsUpdated();
    FFieldChooser->SetWinVisible(visible);
    // The parent's layout is updated only when showing.
    if (visible && FFieldChooser->ParentGP())
        FFieldChooser->ParentGP()->UpdateLayout();
}

} // namespace Quor
