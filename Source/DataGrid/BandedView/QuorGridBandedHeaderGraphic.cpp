/*
 * Lays out the header of a banded table view and handles dragging bands and columns within it.
 * LayoutHeader drives the layout. It lays out the group panel, sizes the quick buttons and places
 * the visible root bands, each recursing through LayoutBand into its nested bands. It then stacks
 * the column rows under each bottom band with LayoutColumnRows, hides headers the view does not
 * show, and sets the mask that clips scrolling headers. The drag object sorts the pointer over a
 * target header into a zone with ZoneOf. It records in its fields where the dragged band or column
 * would go, shows arrows at that edge, and applies the recorded move in AcceptEvent.
 */
#include "DataGrid/BandedView/QuorGridBandedHeaderGraphic.h"

#include "DataGrid/BandedView/QuorGridBandedTableView.h"
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "Platform/QuorAssert.h"

#include <algorithm>

QUOR_UNIT("Source/DataGrid/QuorGridBandedTableView");

namespace Quor {

namespace {

// The arrow forms of the table's drag, in its order.
enum TArrowSlot { ArrowDown, ArrowUp, ArrowLeft, ArrowRight };

// Up and down zones mean a new level or row; left and right mean a move within a row.
bool IsVerticalZone(TQuorGridLayoutZone zone) {
    return zone == TQuorGridLayoutZone::ZoneUp || zone == TQuorGridLayoutZone::ZoneDown;
}

} // namespace

// --- Header ------------------------------------------------------------------------------------------------

TQuorGridBandedTableHeaderGraphic::TQuorGridBandedTableHeaderGraphic(TQuorGraphicPrimitive* parent,
                                                                     TQuorGridBandedTableView* view)
    : TQuorGridTableHeaderGraphic(parent, view)
    , FBandedView(view)
    , FQuickBandButton(new TQuorGridTableColumnQuickButtonGraphic(this, view, true)) {}

// Fixed headers are taken out of the mask so they are not clipped with the scrolling ones; other
// headers are added to it.
void TQuorGridBandedTableHeaderGraphic::PlaceHeader(TQuorGridColumnPrimitive* header, const TRect& rect,
                                                    bool fixed) {
    header->SetRect(rect);
    SetFixedGPX(header, fixed);
    TQuorGraphicMask* mask = GetMaskObject();
    if (fixed)
        mask->RemoveGP(header);
    else
        mask->AddGP(header);
}

// Lays out a band at (x, y) and recurses into its visible nested bands, left to right, one line
// lower. `levels` counts the band lines still below this one, and a bottom band's header stretches
// over them all. With lineHeight 20 and levels 2 it is 60 high, so bottom bands at different
// depths end on the same line. `first` and `last` pass down only along the leftmost and rightmost
// branches.
void TQuorGridBandedTableHeaderGraphic::LayoutBand(TQuorGridTableBand* band, int x, int y, int levels,
                                                   bool first, bool last) {
    const bool shown = FBandedView->GetOptions().GetBandsHeader();
    const int lineHeight = shown ? FBandedView->GetItemHeaderHeight(band) : 0;
    const bool fixed = band->GetFixedKind() != TQuorGridColumnFixedKind::FixedNone;
    // The width is settled before it is read for the header rectangle.
    band->EnsureWidth();
    TQuorGridColumnPrimitive* header = band->GetGPrimitive();
    header->SetFirstLast(first, last);
    header->SetVisibility(shown);
    if (band->IsBottomBand()) {
        // A bottom band reaches down to the column area.
        PlaceHeader(header, TRect(x, y, x + header->GetWidth(), y + lineHeight * (levels + 1)), fixed);
        // A bottom band holds columns, which the view arranges; any other band has the view
        // arrange its nested bands before they are laid out.
        FBandedView->ArrangeColumns(band);
        return;
    }
    PlaceHeader(header, TRect(x, y, x + header->GetWidth(), y + lineHeight), fixed);
    FBandedView->ArrangeNestedBands(band);
    std::vector<TQuorGridTableBand*> nested;
    for (TQuorGridTableBand* child : band->GetNestedBands())
        if (child->IsVisible())
            nested.push_back(child);
    // Hidden nested bands are skipped, and each placed child moves `left` by its width.
    int left = x;
    for (std::size_t i = 0; i < nested.size(); ++i) {
        LayoutBand(nested[i], left, y + lineHeight, levels - 1, first && i == 0,
                   last && i + 1 == nested.size());
        left += nested[i]->GetGPrimitive()->GetWidth();
    }
}

// Lays out the band's columns row by row, top down, each row running left to right from the band
// header's left edge, and returns the total height. A column is GetColumnRowSpan lines high, and a
// row advances by its tallest member. Example: with lineHeight 20, if row 0 holds spans 1 and 2
// and row 1 has no visible column, the result is 40. A band without columns returns 0.
int TQuorGridBandedTableHeaderGraphic::LayoutColumnRows(TQuorGridTableBand* band, int top, int lineHeight) {
    const bool shown = FBandedView->GetOptions().GetColumnsHeader();
    const TQuorGridColumnPrimitive* bandHeader = band->GetGPrimitive();
    const std::vector<TQuorGridBandedTableColumn*>& columns = band->GetNestedColumns();
    int lastRow = -1;
    for (const TQuorGridBandedTableColumn* column : columns)
        lastRow = std::max(lastRow, FBandedView->GetColumnRowIndex(column));
    int y = top;
    for (int row = 0; row <= lastRow; ++row) {
        std::vector<TQuorGridBandedTableColumn*> inRow;
        for (TQuorGridBandedTableColumn* column : columns)
            if (FBandedView->GetColumnRowIndex(column) == row && column->IsVisible())
                inRow.push_back(column);
        int x = bandHeader->GetLeft();
        int tallest = 0;
        for (std::size_t i = 0; i < inRow.size(); ++i) {
            TQuorGridBandedTableColumn* column = inRow[i];
            auto* header = static_cast<TQuorGridTableColumnGraphic*>(column->GetGPrimitive());
            const int height = FBandedView->GetColumnRowSpan(column) * lineHeight;
            // Only the outer columns under the band's first and last headers are marked first and
            // last.
            header->SetFirstLast(i == 0 && bandHeader->IsFirst(),
                                 i + 1 == inRow.size() && bandHeader->IsLast());
            header->SetVisibility(shown);
            PlaceHeader(header, TRect(x, y, x + header->GetWidth(), y + height),
                        column->GetFixedKind() != TQuorGridColumnFixedKind::FixedNone);
            // The filter button is placed once the header's rectangle is final.
            header->LayoutFilterButton();
            x += header->GetWidth();
            tallest = std::max(tallest, height);
        }
        y += tallest;
    }
    return y - top;
}

// Hides the headers of bands and columns the view reports as not visible; the layout passes set
// visibility only from the header options. Columns without a primitive are skipped.
void TQuorGridBandedTableHeaderGraphic::HideUnshownHeaders() {
    for (int i = 0; i < FBandedView->GetBandCount(); ++i) {
        TQuorGridTableBand* band = FBandedView->GetBand(i);
        if (!FBandedView->IsColumnVisible(band))
            band->GetGPrimitive()->SetVisibility(false);
    }
    for (int i = 0; i < FBandedView->GetColumnCount(); ++i) {
        TQuorGridColumnBase* column = FBandedView->GetColumn(i);
        if (!FBandedView->IsColumnVisible(column) && column->GetGPrimitive())
            column->GetGPrimitive()->SetVisibility(false);
    }
}

// Returns the bottom edge, which is also the header's height, since its rectangle starts at 0.
int TQuorGridBandedTableHeaderGraphic::LayoutHeader(int width) {
    TQuorGridBandedTableView* view = FBandedView;
    const TQuorGridBandedTableViewOptions& options = view->GetOptions();
    // Everything below the group panel starts at the value it returns.
    const int top = FGroupPanel->LayoutPanel(width);
    // 1. Both quick buttons as wide as the wider one.
    const int quickWidth = std::max(FQuickColumnButton->SizeHint().cx, FQuickBandButton->SizeHint().cx);

    // 2. Band levels.
    std::vector<TQuorGridTableBand*> roots;
    for (TQuorGridTableBand* band : view->GetRootBands())
        if (band->IsVisible())
            roots.push_back(band);
    // `levels` is the deepest level count among the visible roots.
    int levels = 0;
    for (const TQuorGridTableBand* band : roots)
        levels = std::max(levels, band->GetLevelCount());
    // With auto width the roots are fitted into what is left after the quick button and the group
    // indents. With width 500, a quick button of 20 and two group columns, that is 480 − 2 ×
    // GroupIndentWidth, never below 0.
    if (options.GetColumnAutoWidth())
        view->FitRootBands(std::max(
            0, width - quickWidth - view->GetGroupColumnCount() * TQuorGridTableView::GroupIndentWidth));
    const int bandLine =
        options.GetBandsHeader() ? view->GetItemHeaderHeight(roots.empty() ? nullptr : roots.front()) : 0;
    // The left fixed indent starts at the quick button and adds each left-fixed root; the right
    // indent sums the right-fixed roots. Both bound the mask set at the end.
    FLeftFixedIndent = quickWidth;
    FRightFixedIndent = 0;
    for (TQuorGridTableBand* band : roots) {
        band->EnsureWidth();
        if (band->GetFixedKind() == TQuorGridColumnFixedKind::FixedLeft)
            FLeftFixedIndent += band->GetGPrimitive()->GetWidth();
        else if (band->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight)
            FRightFixedIndent += band->GetGPrimitive()->GetWidth();
    }
    const int available = std::max(0, width - quickWidth);
    int x = quickWidth;
    int columnsWidth = 0;
    bool pinned = false;
    // Roots are placed left to right. At the first right-fixed root, if the rest of the width
    // cannot hold the right-fixed run, x jumps so that run ends at the right edge, but never left
    // of the left-fixed run. Example: width 300, quick button 20, right indent 80 and x 250: since
    // 300 < 330, x becomes max(left indent, 20 + 280 − 80) = 220.
    for (std::size_t i = 0; i < roots.size(); ++i) {
        TQuorGridTableBand* band = roots[i];
        if (band->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight && !pinned) {
            pinned = true;
            if (width < FRightFixedIndent + x)
                x = std::max(FLeftFixedIndent, quickWidth + available - FRightFixedIndent);
        }
        LayoutBand(band, x, top, levels, i == 0, i + 1 == roots.size());
        x += band->GetGPrimitive()->GetWidth();
        columnsWidth += band->GetGPrimitive()->GetWidth();
    }
    // One band line height, taken from the first visible root, serves every level; it is zero when
    // band headers are off.
    FBandAreaHeight = (levels + 1) * bandLine;

    // 3. Column rows under every bottom band.
    const int columnTop = top + FBandAreaHeight;
    // Every bottom band's rows share one line height. The column area is as tall as the tallest
    // band's rows, and at least one line.
    const int lineHeight = options.GetColumnsHeader() ? view->GetItemHeaderHeight(nullptr) : 0;
    int columnArea = lineHeight;
    std::vector<TQuorGridTableBand*> bottoms;
    view->GetBottomLevelBands(nullptr, bottoms);
    for (TQuorGridTableBand* band : bottoms)
        if (view->IsColumnVisible(band))
            columnArea = std::max(columnArea, LayoutColumnRows(band, columnTop, lineHeight));
    // The view arranges cell lines only after every column header is placed. Hiding runs last, so
    // the layout's SetVisibility calls cannot undo it.
    view->ArrangeCellLines();
    HideUnshownHeaders();
    FLineHeight = columnArea;

    // 4. Quick buttons beside both areas.
    FQuickBandButton->SetRect(TRect(0, top, quickWidth, top + FBandAreaHeight));
    // Each quick button shows only when it has both width and height.
    FQuickBandButton->SetVisibility(quickWidth > 0 && FBandAreaHeight > 0);
    FQuickColumnButton->SetRect(TRect(0, columnTop, quickWidth, columnTop + columnArea));
    FQuickColumnButton->SetVisibility(quickWidth > 0 && columnArea > 0);
    FColumnsWidth = quickWidth + columnsWidth;
    const int bottom = columnTop + columnArea;
    // Scrolling bands and columns are clipped between the fixed runs.
    GetMaskObject()->setRect(
        TRect(FLeftFixedIndent, top, std::max(FLeftFixedIndent, width - FRightFixedIndent), bottom));
    SetRect(TRect(0, 0, width, bottom));
    // The view is told only after the header's own rectangle is set.
    view->LayoutFinished();
    return bottom;
}

// --- Root --------------------------------------------------------------------------------------------------

TQuorGridBandedTableHeaderGraphic* TQuorGridBandedTableViewGraphic::GetBandedHeader() const {
    return static_cast<TQuorGridBandedTableHeaderGraphic*>(GetHeader());
}

TQuorGridTableHeaderGraphic* TQuorGridBandedTableViewGraphic::CreateHeaderGraphic(TQuorGridTableView* view) {
    return new TQuorGridBandedTableHeaderGraphic(this, static_cast<TQuorGridBandedTableView*>(view));
}

// --- Dragging ----------------------------------------------------------------------------------------------

TQuorGridBandedTableDragColumnObject::TQuorGridBandedTableDragColumnObject(TQuorGraphicPrimitive* source,
                                                                           TQuorGridBandedTableView* view,
                                                                           TQuorGridTableColumnBase* column,
                                                                           const TPoint& grabPoint)
    : TQuorGridTableDragColumnObject(source, view, column, grabPoint)
    , FBandedView(view) {}

// Vertical zones are checked first when allowed: the top fifth is Up and the bottom fifth Down.
// Otherwise the left half, middle included, is Left and the right half Right. Example with height
// 25 and width 100: y 3 is Up, y 21 is Down, and at y 12 x 50 is Left while x 51 is Right. A
// header under 5 pixels high has no vertical zones, and points outside the header are Undefined.
TQuorGridLayoutZone TQuorGridBandedTableDragColumnObject::ZoneOf(const TPoint& local, int width, int height,
                                                                 bool vertical) {
    if (vertical) {
        const int fifth = height / 5;
        if (local.Y >= 0 && local.Y < fifth)
            return TQuorGridLayoutZone::ZoneUp;
        if (local.Y > height - fifth && local.Y <= height)
            return TQuorGridLayoutZone::ZoneDown;
    }
    if (local.X >= 0 && local.X <= width / 2)
        return TQuorGridLayoutZone::ZoneLeft;
    if (local.X > width / 2 && local.X <= width)
        return TQuorGridLayoutZone::ZoneRight;
    return TQuorGridLayoutZone::ZoneUndefined;
}

// Clear leaves the visual and group indices to CheckDropColumnTarget.
void TQuorGridBandedTableDragColumnObject::Clear() {
    FSourceBandIndex = -1;
    FSourceRowIndex = -1;
    FInsertedRowIndex = -1;
    FBandZone = TQuorGridLayoutZone::ZoneUndefined;
}

// Once the base has moved the drag, losing the target discards the banded drop data recorded for
// the last one.
void TQuorGridBandedTableDragColumnObject::MoveEvent(const TPoint& pos) {
    TQuorGridTableDragColumnObject::MoveEvent(pos);
    if (!GetTarget())
        Clear();
}

// Every call starts cleared, so only the latest target's data survives. A nil target goes to the
// base. A target without a header, or in a different fixed run from the dragged item, is refused.
// On refusal the arrows are hidden.
bool TQuorGridBandedTableDragColumnObject::CheckDropColumnTarget(TQuorGridTableColumnBase* target,
                                                                 const TPoint& local) {
    Clear();
    FSourceVisualIndex = -1;
    FSourceGroupIndex = -1;
    if (!target)
        return TQuorGridTableDragColumnObject::CheckDropColumnTarget(target, local);
    if (!target->GetGPrimitive() ||
        FBandedView->GetColumnFixedKind(target) != FBandedView->GetColumnFixedKind(FColumn))
        return false;
    // The dragged item is treated as a band when FColumn casts to one, and as a column otherwise.
    auto* band = dynamic_cast<TQuorGridTableBand*>(FColumn);
    const bool accepted = band ? CheckBandDrop(band, target, local) : CheckColumnDrop(target, local);
    if (!accepted) {
        Clear();
        FSourceVisualIndex = -1;
        HideArrows();
    }
    return accepted;
}

// A column's top fifth opens a new band level above that column's band. Another band's top or
// bottom fifth opens a new level there. Its left or right half moves the band beside it, taking
// the target's band index and a visual position. Vertical zones exist only with
// ChangeNestedBandOnMoving.
bool TQuorGridBandedTableDragColumnObject::CheckBandDrop(TQuorGridTableBand* band,
                                                         TQuorGridTableColumnBase* target,
                                                         const TPoint& local) {
    const TQuorGridBandedTableViewOptions& options = FBandedView->GetOptions();
    const TQuorGridColumnPrimitive* header = target->GetGPrimitive();
    const bool vertical = options.GetChangeNestedBandOnMoving();
    const TQuorGridLayoutZone zone = ZoneOf(local, header->GetWidth(), header->GetHeight(), vertical);
    auto* targetBand = dynamic_cast<TQuorGridTableBand*>(target);
    if (!targetBand) {
        // Onto a column's top fifth: a new level above the column's band.
        auto* column = dynamic_cast<TQuorGridBandedTableColumn*>(target);
        if (!vertical || zone != TQuorGridLayoutZone::ZoneUp || !column || !column->GetParentBand() ||
            column->GetParentBand() == band || column->IsDescendant(band))
            return false;
        FSourceBandIndex = column->GetBandIndex();
        FBandZone = zone;
        ShowEdgeMarks(header, zone, column->GetParentBand()->GetGPrimitive()->GetWidth());
        return true;
    }
    // Never under its own branch, which would close a loop.
    if (targetBand == band || targetBand->IsDescendant(band) || zone == TQuorGridLayoutZone::ZoneUndefined)
        return false;
    if (IsVerticalZone(zone)) {
        // For a new level the target's list index is stored, and AcceptEvent passes it to
        // CreateBandRow.
        FSourceBandIndex = targetBand->GetListIndex();
        FBandZone = zone;
        ShowEdgeMarks(header, zone, header->GetWidth());
        return true;
    }
    // Between siblings, a drop to the right of the band's own slot is one less, since the band
    // leaves that slot. Own 1 with target 3 Right gives 4, then 3. Own 2 with target 1 Right gives
    // 2, which equals own and is refused when both bands have the same visibility.
    const int own = FBandedView->GetColumnVisualIndex(band);
    int position =
        FBandedView->GetColumnVisualIndex(targetBand) + (zone == TQuorGridLayoutZone::ZoneRight ? 1 : 0);
    if (band->GetParentBand() == targetBand->GetParentBand()) {
        if (own < position)
            --position;
        if (position == own && band->IsVisible() == targetBand->IsVisible())
            return false;
    }
    FSourceBandIndex = targetBand->GetBandIndex();
    FSourceVisualIndex = position;
    ShowEdgeMarks(header, zone, 0);
    return true;
}

// A column can open a new first row on a bottom band's bottom fifth, or a new row above or below a
// target column's row. It can also take a slot left or right of a target column, possibly in
// another band and row. Vertical zones exist only with ChangeColumnRowOnMoving.
bool TQuorGridBandedTableDragColumnObject::CheckColumnDrop(TQuorGridTableColumnBase* target,
                                                           const TPoint& local) {
    const TQuorGridBandedTableViewOptions& options = FBandedView->GetOptions();
    auto* column = dynamic_cast<TQuorGridBandedTableColumn*>(FColumn);
    if (!column)
        return false;
    const TQuorGridColumnPrimitive* header = target->GetGPrimitive();
    const bool vertical = options.GetChangeColumnRowOnMoving();
    const TQuorGridLayoutZone zone = ZoneOf(local, header->GetWidth(), header->GetHeight(), vertical);
    if (auto* targetBand = dynamic_cast<TQuorGridTableBand*>(target)) {
        // Onto a bottom band's bottom fifth: a new first row of that band.
        if (!vertical || zone != TQuorGridLayoutZone::ZoneDown || !targetBand->IsBottomBand())
            return false;
        FInsertedRowIndex = 0;
        FSourceBandIndex = targetBand->GetListIndex();
        ShowEdgeMarks(header, zone, header->GetWidth());
        return true;
    }
    auto* targetColumn = dynamic_cast<TQuorGridBandedTableColumn*>(target);
    if (!targetColumn || !targetColumn->GetParentBand() || targetColumn == column ||
        zone == TQuorGridLayoutZone::ZoneUndefined)
        return false;
    const bool sameBand = targetColumn->GetParentBand() == column->GetParentBand();
    // The band index is recorded only when the band changes.
    if (!sameBand)
        FSourceBandIndex = targetColumn->GetBandIndex();
    const int targetRow = targetColumn->GetRowIndex();
    if (IsVerticalZone(zone)) {
        // Up inserts at the target's row and Down one after it: row 2 with Down inserts row 3.
        FInsertedRowIndex = targetRow + (zone == TQuorGridLayoutZone::ZoneDown ? 1 : 0);
        ShowEdgeMarks(header, zone, targetColumn->GetParentBand()->GetGPrimitive()->GetWidth());
        return true;
    }
    const int own = FBandedView->GetColumnVisualIndex(column);
    int position =
        FBandedView->GetColumnVisualIndex(targetColumn) + (zone == TQuorGridLayoutZone::ZoneRight ? 1 : 0);
    const bool sameRow = sameBand && targetRow == column->GetRowIndex();
    // The row is recorded whenever the row or the band differs.
    if (targetRow != column->GetRowIndex() || !sameBand)
        FSourceRowIndex = targetRow;
    // This is the same shift as for bands, but applied within the band: own 0 with target 2 Right
    // gives 3, then 2.
    if (sameBand && own < position)
        --position;
    // Only a visible column dropped back on its own slot in its own row is refused.
    if (sameRow && position == own && FBandedView->IsColumnVisible(column))
        return false;
    FSourceVisualIndex = position;
    ShowEdgeMarks(header, zone, 0);
    return true;
}

// Left and right zones draw vertical marks at the header's left or right edge, over its height. Up
// and down zones point the right arrow at the header's left end and the left arrow lineWidth
// further right, on its top or bottom edge, and hide the other two. Points are mapped from the
// header to the site, then to the screen.
void TQuorGridBandedTableDragColumnObject::ShowEdgeMarks(const TQuorGridColumnPrimitive* header,
                                                         TQuorGridLayoutZone zone, int lineWidth) {
    if (!FArrows[ArrowDown])
        return; // the arrows exist once the drag has begun
    const TPoint origin = header->MapToSite(TPoint());
    if (!IsVerticalZone(zone)) {
        const int x = origin.X + (zone == TQuorGridLayoutZone::ZoneRight ? header->GetWidth() : 0);
        ShowVerticalMarks(x, origin.Y, origin.Y + header->GetHeight());
        return;
    }
    const int y = origin.Y + (zone == TQuorGridLayoutZone::ZoneDown ? header->GetHeight() : 0);
    FArrows[ArrowRight]->PointAt(ToScreen(TPoint(origin.X, y)));
    FArrows[ArrowLeft]->PointAt(ToScreen(TPoint(origin.X + lineWidth, y)));
    FArrows[ArrowRight]->SetVisibleOnScreen(true);
    FArrows[ArrowLeft]->SetVisibleOnScreen(true);
    FArrows[ArrowDown]->SetVisibleOnScreen(false);
    FArrows[ArrowUp]->SetVisibleOnScreen(false);
}

// Otherwise `update` lives until return, around every change below. A band is made visible and
// then either gets a new level from CreateBandRow or takes the recorded band index and visual
// position. A column is made visible and then takes band, new row and row index in that order
// before the base finishes the move.
void TQuorGridBandedTableDragColumnObject::AcceptEvent() {
    if (FSourceGroupIndex >= 0 || FHighlightedChooser) {
        // Onto the group panel or the field chooser: the table's grouping or hiding.
        TQuorGridTableDragColumnObject::AcceptEvent();
        return;
    }
    TQuorGridViewUpdate update(*FBandedView);
    if (auto* band = dynamic_cast<TQuorGridTableBand*>(FColumn)) {
        band->SetVisible(true);
        if (IsVerticalZone(FBandZone)) {
            QUOR_ASSERT(FSourceBandIndex >= 0); // a new band level needs its target
            FBandedView->CreateBandRow(band, FSourceBandIndex, FBandZone);
            return;
        }
        band->SetBandIndex(FSourceBandIndex);
        if (FSourceVisualIndex >= 0)
            FBandedView->SetColumnVisualIndex(band, FSourceVisualIndex);
        return;
    }
    auto* column = dynamic_cast<TQuorGridBandedTableColumn*>(FColumn);
    if (!column)
        return;
    column->SetVisible(true);
    // Band, new row and row index are applied in that order, each only when it was recorded.
    if (FSourceBandIndex >= 0)
        column->SetBandIndex(FSourceBandIndex);
    if (FInsertedRowIndex >= 0)
        FBandedView->CreateColumnRow(FInsertedRowIndex, column);
    if (FSourceRowIndex >= 0)
        column->SetRowIndex(FSourceRowIndex);
    TQuorGridTableDragColumnObject::AcceptEvent();
}

} // namespace Quor
