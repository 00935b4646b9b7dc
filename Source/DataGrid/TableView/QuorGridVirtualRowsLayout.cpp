/*
 * Shows only the grid rows that fit in the rows panel by binding a small pool of reusable virtual
 * rows to them, and computes the row heights, positions and scroll ranges this needs. Each virtual
 * row owns a quick-row button, a data row with one cell per column, a group indent, a group row
 * and a group summary strip, and shows only the parts its type uses. On each update PlaceRows
 * finds the first row for the scroll value, grows the pool, and queues frozen top rows, frozen
 * bottom rows, then scrollable rows with their footer summary lines in FWaiting. EndUpdate then
 * binds each queued entry to the focused-row item, to a pool row already showing the same row,
 * type and level, or to a free pool row, and releases rows left unused. Row positions are rebuilt
 * lazily when their basis changes, and measured auto heights are cached per row and dropped when
 * column widths or metrics change. A single-shot timer drives the opacity flashing of the row
 * being added on the new-row line.
 */
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"

#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridTableRowGraphics.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"

#include <QScrollBar>

#include <algorithm>
#include <unordered_map>

namespace Quor {

namespace {

using TRowType = TQuorGridTableVirtualRowType;

// The three row kinds that carry cells and load data; group, summary and Undefined rows have no
// cells to fill.
bool IsDataType(TRowType type) {
    return type == TRowType::NewData || type == TRowType::FrozenData || type == TRowType::Data;
}

// The text height of "Hg" in a font at a zoom, as a header would size it: text + 2 x margin.
int HeaderHintHeight(const TQuorGridTableView* view, const QFont& font, float zoom) {
    const TQuorGridMetrics& metrics = view->GetGrid()->GetMetrics();
    // The margin is 5 scaled by the zoom on each side, so at zoom 2 the text height of "Hg" gets
    // 20 added.
    return metrics.BoundedText(view->ZoomedFont(font), QStringLiteral("Hg"), false).cy + 2 * int(Round(5 * zoom));
}

} // namespace

// --- TQuorGridTableVirtualRow ------------------------------------------------------------------------------

TQuorGridTableVirtualRow::TQuorGridTableVirtualRow(TQuorGridVirtualRowsLayout* layout, TQuorGridTableView* view)
    : FLayout(layout)
    , FView(view) {
    // Every graphic starts under the rows panel; Reparent later moves them onto the root when the
    // row is frozen or the new row.
    TQuorGraphicPrimitive* panel = view->GetTableGraphic()->GetRowsPanel();
    FQuickRowButtonGraphic = new TQuorGridTableQuickRowButtonGraphic(panel, this);
    FDataRowGraphic = new TQuorGridTableDataRowGraphic(panel, this);
    FGroupIndentGraphic = new TQuorGridTableGroupIndentGraphic(panel, this);
    FGroupGraphic = new TQuorGridTableGroupRowGraphic(panel, this);
    FGroupSummaryGraphic = new TQuorGridTableGroupSummaryGraphic(panel, this);
    // Visible columns come first, in display order, then the hidden ones, so each column of the
    // view has a cell from the start and showing a column later needs no new cell; AddColumn
    // ignores a column that already has one.
    for (TQuorGridTableColumnBase* column : view->GetVisibleColumnsInOrder())
        AddColumn(column);
    for (int i = 0; i < view->GetColumnCountInOrder(); ++i)
        if (!view->IsColumnVisible(view->GetColumnInOrder(i)))
            AddColumn(view->GetColumnInOrder(i));
    // A new row is unbound until Initialize and SetRect give it a row and a rectangle.
    HideAll();
}

// The graphics are deleted in the reverse order of their creation.
TQuorGridTableVirtualRow::~TQuorGridTableVirtualRow() {
    // The data row frees its cells with it.
    delete FGroupSummaryGraphic;
    delete FGroupGraphic;
    delete FGroupIndentGraphic;
    delete FDataRowGraphic;
    delete FQuickRowButtonGraphic;
}

// A negative FRowIndex means the row is bound to nothing.
TQuorGridRow* TQuorGridTableVirtualRow::GetGridRow() const {
    return FRowIndex >= 0 ? FView->GetRow(FRowIndex) : nullptr;
}

// FOpacity keeps the value, while only the data row graphic is drawn with it; the flashing reads
// it back each tick.
void TQuorGridTableVirtualRow::SetOpacity(double value) {
    FOpacity = value;
    FDataRowGraphic->SetOpacity(value);
}

// Rebinding to the same row, type and level is a no-op, so the cells keep their loaded data and
// are not marked dirty.
void TQuorGridTableVirtualRow::Initialize(int rowIndex, TQuorGridTableVirtualRowType type, int summaryLevel) {
    if (rowIndex == FRowIndex && type == FType && summaryLevel == FSummaryLevel)
        return;
    // Taken before FRowIndex is overwritten; a change of type alone on the same row, such as Data
    // to FrozenData, does not fade the cells in.
    const bool otherRow = rowIndex != FRowIndex;
    FRowIndex = rowIndex;
    FType = type;
    FSummaryLevel = summaryLevel;
    Reparent();
    MarkDirty();
    if (otherRow && FLayout->IsFadingInLoadedRows() && IsDataType(type))
        for (TQuorGridTableCellGraphic* cell : FCells)
            cell->StartFadeIn();
    // Clearing the rectangle makes a later SetRect with the old rectangle go through instead of
    // being skipped as unchanged.
    if (type == TRowType::Undefined) {
        FRect = TRect();
        HideAll();
    }
}

void TQuorGridTableVirtualRow::Reparent() {
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const bool onRoot = FType == TRowType::NewData || FType == TRowType::FrozenData;
    // Frozen and new rows sit on the root so they stay put while the rows panel scrolls; all other
    // rows live in the panel.
    TQuorGraphicPrimitive* parent = onRoot ? static_cast<TQuorGraphicPrimitive*>(root) : root->GetRowsPanel();
    for (TQuorGraphicPrimitive* primitive :
         std::initializer_list<TQuorGraphicPrimitive*>{FQuickRowButtonGraphic, FDataRowGraphic, FGroupIndentGraphic,
                                                       FGroupGraphic, FGroupSummaryGraphic}) {
        // Only moves a graphic when its parent actually differs.
        if (primitive->ParentGP() != parent)
            primitive->SetParentGP(parent);
        // On the root, rows stay where they are while the root scrolls.
        TQuorGraphicPrimitive::SetFixedGPX(primitive, true);
        TQuorGraphicPrimitive::SetFixedGPY(primitive, true);
    }
    // The z values differ by parent: on the root the quick-row button is placed just under the
    // data row (45 under 46).
    FQuickRowButtonGraphic->SetZIndex(onRoot ? 45 : 90);
    FDataRowGraphic->SetZIndex(onRoot ? 46 : TQuorGridTableDataRowGraphic::ZIndex);
}

// SetRect calls this first and then shows only the parts the row's type needs.
void TQuorGridTableVirtualRow::HideAll() {
    FQuickRowButtonGraphic->SetVisibility(false);
    FDataRowGraphic->SetVisibility(false);
    FGroupIndentGraphic->SetVisibility(false);
    FGroupGraphic->SetVisibility(false);
    FGroupSummaryGraphic->SetVisibility(false);
}

// Cells only record that they are stale and load later in Reload; the summary strip refreshes its
// cells at once.
void TQuorGridTableVirtualRow::MarkDirty() {
    for (TQuorGridTableCellGraphic* cell : FCells)
        cell->MarkDirty();
    FGroupSummaryGraphic->UpdateSummaryCellsData();
}

// Only visible cells load, and without force only the dirty ones; cells of hidden columns stay
// stale until they are shown.
void TQuorGridTableVirtualRow::Reload(bool force) {
    if (!IsDataType(FType))
        return;
    for (TQuorGridTableCellGraphic* cell : FCells)
        if (cell->GetVisibility() && (force || cell->IsDirty()))
            cell->LoadData();
}

// Summary rows and unbound rows give -1, which GetGroupIndent and SetRect treat as no indent.
int TQuorGridTableVirtualRow::GetLevel() const {
    if (FType == TRowType::Summary)
        return -1;
    const TQuorGridRow* row = GetGridRow();
    return row ? row->GetDepth() : -1;
}

// Example: a data row at level 2 in the standard style gets 2 × GroupIndentWidth plus one more for
// its own level, 3 × GroupIndentWidth; a group row at level 2 gets 2 ×; an Outlook data row at
// level 2 gets 2 ×. Frozen and new rows are never indented.
int TQuorGridTableVirtualRow::GetGroupIndent() const {
    const int level = GetLevel();
    if (level < 0 || FType == TRowType::NewData || FType == TRowType::FrozenData)
        return 0;
    const bool outlook =
        FView->GetOptions().GetGroupRowStyle() == TQuorGridGroupRowStyle::GroupMicrosoftOutlook;
    const bool group = FType == TRowType::Group;
    return level * TQuorGridTableView::GroupIndentWidth +
           (!group && !outlook ? TQuorGridTableView::GroupIndentWidth : 0);
}

void TQuorGridTableVirtualRow::SetRect(const TRect& r, bool force) {
    // Unchanged rectangles are skipped unless forced; otherwise every part is hidden and only
    // those the type needs are shown again.
    if (r == FRect && !force)
        return;
    FRect = r;
    HideAll();
    if (FType == TRowType::Undefined)
        return;
    // The strip left of the row.
    FQuickRowButtonGraphic->SetVisibility(r.Left > 0 && FType != TRowType::Summary);
    FQuickRowButtonGraphic->SetRect(TRect(0, r.Top, r.Left, r.Bottom));
    FQuickRowButtonGraphic->LayoutParts();
    if (IsDataType(FType)) {
        LayoutData(r);
    } else if (FType == TRowType::Group) {
        // max(0, level) keeps an unbound level of -1 from shifting the group row left of the row.
        const int left = r.Left + std::max(0, GetLevel()) * TQuorGridTableView::GroupIndentWidth;
        // The right edge is kept at least at the left edge so a row narrower than its indent gets
        // an empty, not inverted, rectangle.
        FGroupGraphic->SetRect(TRect(left, r.Top, std::max(left, r.Right), r.Bottom));
        FGroupGraphic->LayoutButton();
        FGroupGraphic->SetVisibility(true);
        if (FView->GetOptions().GetGroupSummaryPlace() == TQuorGridGroupSummaryPlace::GroupSummaryRow) {
            // Right of the branch button, over the row's own rectangle.
            const int stripLeft = std::min(left + TQuorGridTableView::GroupIndentWidth, std::max(left, r.Right));
            LayoutSummaryStrip(TRect(stripLeft, r.Top, std::max(stripLeft, r.Right), r.Bottom));
        }
    } else if (FType == TRowType::Summary) {
        LayoutSummaryStrip(r);
    }
    const int indent = GetGroupIndent();
    // The indent graphic fills the space left of the content, e.g. a level-1 data row in the
    // standard style gets a strip 2 × GroupIndentWidth wide starting at the row's left.
    if (FType != TRowType::NewData && FType != TRowType::FrozenData && FType != TRowType::Summary &&
        indent > 0) {
        FGroupIndentGraphic->SetRect(TRect(r.Left, r.Top, r.Left + indent, r.Bottom));
        FGroupIndentGraphic->SetVisibility(true);
    }
}

void TQuorGridTableVirtualRow::LayoutSummaryStrip(const TRect& r) {
    // Visibility must be set before UpdateSummaryLayout, which returns early for a hidden strip.
    FGroupSummaryGraphic->SetRect(r);
    FGroupSummaryGraphic->SetVisibility(true);
    UpdateSummaryLayout();
}

void TQuorGridTableVirtualRow::UpdateSummaryLayout() {
    if (!FGroupSummaryGraphic->GetVisibility())
        return;
    // Scrolling cells are clipped between the fixed runs, in the strip's own coordinates.
    const TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const TQuorGridTableHeaderGraphic* headerLine = root->GetHeader();
    // Converts header-line coordinates into the strip's own: the strip's distance from the row's
    // left plus the header indent. Example: with the strip 40 right of the row, a header indent of
    // 20, a left fixed run ending at 100, a row 500 wide and a right fixed run of 80, offset is 60
    // and the mask runs from 40 to 380.
    const int offset = FGroupSummaryGraphic->GetLeft() - FRect.Left + root->GetHeaderIndent();
    const int left = headerLine->GetLeftFixedIndent() - offset;
    const int right = FRect.Width() - headerLine->GetRightFixedIndent() + root->GetHeaderIndent() - offset;
    // The tall mask height covers the strip whatever its height; max keeps the mask from turning
    // inverted when the fixed runs overlap.
    FGroupSummaryGraphic->SetMask(TRect(left, 0, std::max(left, right), 65535));
    FGroupSummaryGraphic->UpdateBorder();
    FGroupSummaryGraphic->UpdateCellsLayout();
}

void TQuorGridTableVirtualRow::LayoutData(const TRect& r) {
    // Visibility is set before UpdateCellsLayout, which reads the data row's bounded height.
    FDataRowGraphic->SetRect(r);
    FDataRowGraphic->SetVisibility(true);
    UpdateCellsLayout();
}

void TQuorGridTableVirtualRow::UpdateCellsLayout() {
    // The summary strip is laid out first because group rows have one too; only data types go on
    // to the cells.
    UpdateSummaryLayout();
    if (!IsDataType(FType))
        return;
    const TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const int indentX = root->GetHeaderIndent();
    const int height = FDataRowGraphic->BoundedRect().Height();
    const int groupIndent = GetGroupIndent();
    const int groupColumnIndent = FView->GetGroupColumnCount() * TQuorGridTableView::GroupIndentWidth;
    const bool outlook =
        FView->GetOptions().GetGroupRowStyle() == TQuorGridGroupRowStyle::GroupMicrosoftOutlook;
    // Scrolling cells are clipped between the fixed runs.
    const TQuorGridTableHeaderGraphic* headerLine = root->GetHeader();
    TQuorGraphicMask* mask = FDataRowGraphic->GetMaskObject();
    // The mask, in the data row's coordinates, spans from the end of the left fixed run to the
    // start of the right one, so scrolling cells never draw over fixed columns.
    mask->setRect(TRect(headerLine->GetLeftFixedIndent() - indentX, 0,
                        std::max(headerLine->GetLeftFixedIndent() - indentX,
                                 FDataRowGraphic->GetWidth() - headerLine->GetRightFixedIndent()),
                        height));
    for (TQuorGridTableCellGraphic* cell : FCells) {
        TQuorGridTableColumnBase* column = cell->GetColumn();
        const TQuorGridColumnPrimitive* header = column->GetGPrimitive();
        // Hidden columns and columns whose header has no graphic hide their cell and skip the
        // layout.
        const bool visible = FView->IsColumnVisible(column) && header;
        cell->SetVisibility(visible);
        if (!visible)
            continue;
        // Cells sit under their headers; the header line starts at the header indent.
        TRect rect(header->GetLeft() - indentX, 0, header->GetRect().Right - indentX, height);
        PlaceOnCellLines(cell, rect);
        TRect layout(0, 0, rect.Width(), rect.Height());
        // In Outlook style the indent is one less than the group column count; otherwise it is the
        // row's own group indent. Either way it is capped by the width reserved for group columns
        // and by the cell width. Example: standard style, two group columns, a level-1 data row:
        // the indent is 2 × GroupIndentWidth; in Outlook style it would be 1 ×.
        if (FView->HasGroupIndent(column)) {
            // The cell's own part starts right of the indent its header reserves.
            const int shift = outlook ? std::max(0, FView->GetGroupColumnCount() - 1) *
                                            TQuorGridTableView::GroupIndentWidth
                                      : groupIndent;
            layout.Left = std::min(layout.Right, std::min(shift, groupColumnIndent));
        }
        // Fixed columns do not scroll horizontally and are taken out of the mask so its clip does
        // not cut them.
        const bool fixed = column->GetFixedKind() != TQuorGridColumnFixedKind::FixedNone;
        TQuorGraphicPrimitive::SetFixedGPX(cell, fixed);
        if (fixed)
            mask->RemoveGP(cell);
        else
            mask->AddGP(cell);
        // Buttons are updated after both the cell rectangle and its layout rectangle are set.
        cell->SetRect(rect);
        cell->SetLayoutRect(layout);
        cell->UpdateButtons();
    }
}

// A row of several cell lines: the cell keeps to its column's lines, and one that ends above the row's last
// line draws the line below it (the row draws only its own bottom line).
void TQuorGridTableVirtualRow::PlaceOnCellLines(TQuorGridTableCellGraphic* cell, TRect& rect) const {
    const int lineCount = FView->GetRowLineCount();
    if (lineCount <= 1)
        return;
    const TQuorGridTableViewOptions& options = FView->GetOptions();
    // Only styles that draw horizontal lines add the line width to each step.
    const int lineWidth = DrawsHorizontalLines(options.GetGridLines()) ? options.GetGridLineWidth() : 0;
    const int step = FLayout->GetCellHeight() + lineWidth;
    const TQuorGridCellLines lines = FView->GetColumnCellLines(cell->GetColumn());
    const bool last = lines.First + lines.Count >= lineCount;
    rect.Top = lines.First * step;
    rect.Bottom = last ? rect.Bottom : rect.Top + lines.Count * step;
    cell->SetBorderBottom(last ? 0 : lineWidth);
}

void TQuorGridTableVirtualRow::AddColumn(TQuorGridTableColumnBase* column) {
    // A column that already has a cell is ignored, so adding twice is harmless.
    if (GetCell(column))
        return;
    // The cell is created under the data row graphic, and the summary strip is told of the column
    // as well so both stay in step.
    FCells.push_back(new TQuorGridTableCellGraphic(FDataRowGraphic, this, column));
    FGroupSummaryGraphic->RegistrColumnGraphic(column);
}

void TQuorGridTableVirtualRow::RemoveColumn(TQuorGridTableColumnBase* column) {
    // A column without a cell is ignored; otherwise its cell is deleted and the summary strip
    // forgets the column.
    const auto found = std::find_if(FCells.begin(), FCells.end(),
                                    [column](const TQuorGridTableCellGraphic* c) { return c->GetColumn() == column; });
    if (found == FCells.end())
        return;
    delete *found;
    FCells.erase(found);
    FGroupSummaryGraphic->UnregistrColumnGraphic(column);
}

void TQuorGridTableVirtualRow::UpdateCellButtons(TQuorGridTableColumnBase* column) {
    if (TQuorGridTableCellGraphic* cell = GetCell(column))
        cell->UpdateButtons();
}

void TQuorGridTableVirtualRow::ApplyScrollX(int scrollX) {
    // The data row and the summary strip scroll together so summary cells stay under their
    // columns.
    FDataRowGraphic->SetScrollX(scrollX);
    FGroupSummaryGraphic->SetScrollX(scrollX);
}

TQuorGridTableCellGraphic* TQuorGridTableVirtualRow::GetCell(const TQuorGridTableColumnBase* column) const {
    // A linear search; null when the column has no cell in this row.
    for (TQuorGridTableCellGraphic* cell : FCells)
        if (cell->GetColumn() == column)
            return cell;
    return nullptr;
}

void TQuorGridTableVirtualRow::Repaint() {
    FQuickRowButtonGraphic->Update();
    FDataRowGraphic->Update();
    FGroupGraphic->Update();
    FGroupIndentGraphic->Update();
    FGroupSummaryGraphic->Update();
}

// --- TQuorGridVirtualRowsLayout ----------------------------------------------------------------------------

TQuorGridVirtualRowsLayout::TQuorGridVirtualRowsLayout(TQuorGridTableView* view)
    : FView(view) {
    // Single-shot: each FlashTick re-arms it, reading the interval from the options again every
    // time.
    FNewRowAnimationTimer.setSingleShot(true);
    QObject::connect(&FNewRowAnimationTimer, &QTimer::timeout, [this] { FlashTick(); });
}

TQuorGridVirtualRowsLayout::~TQuorGridVirtualRowsLayout() {
    // Stops a pending tick before the layout goes away.
    FNewRowAnimationTimer.stop();
}

void TQuorGridVirtualRowsLayout::ComputeMetrics() {
    // The old heights are kept to tell whether measured auto heights must be dropped at the end.
    const int oldCellHeight = FDefaultCellHeight;
    const int oldDataRowHeight = FDefaultDataRowHeight;
    const TQuorGridTableViewOptions& options = FView->GetOptions();
    const float zoom = options.GetZoomFactor();
    const TQuorGridLinesStyle lines = options.GetGridLines();
    const int lineCount = FView->GetRowLineCount();
    const int lineWidth = options.GetGridLineWidth();
    // A set cell height is scaled by the zoom; otherwise the height comes from the cell font as a
    // header would size it.
    FDefaultCellHeight = options.GetCellHeight() > 0 ? int(Round(zoom * options.GetCellHeight()))
                                                     : HeaderHintHeight(FView, options.GetCellFont(), zoom);
    // Example: two lines of 20, line width 1, horizontal lines drawn and a 2D style: 2 × 1 + 2 ×
    // 20 + 1 + 1 = 44.
    int data = DrawsHorizontalLines(lines) ? lineCount * lineWidth : 0;
    data += std::max(lineCount, 1) * FDefaultCellHeight;
    if (Is2D(lines))
        data += lineWidth + 1;
    FDefaultDataRowHeight = data;
    // A set group height is scaled by the zoom; otherwise it comes from the group font. With
    // summaries in the group row it is multiplied by the line count, then the line width and, for
    // Outlook, 14 more are added.
    int group = options.GetGroupRowHeight() > 0 ? int(Round(zoom * options.GetGroupRowHeight()))
                                                : HeaderHintHeight(FView, options.GetGroupRowFont(), zoom);
    if (options.GetGroupSummaryPlace() == TQuorGridGroupSummaryPlace::GroupSummaryRow)
        group *= std::max(lineCount, 1);
    if (DrawsHorizontalLines(lines))
        group += lineWidth;
    if (options.GetGroupRowStyle() == TQuorGridGroupRowStyle::GroupMicrosoftOutlook)
        group += 13 + 1;
    FDefaultGroupRowHeight = group;
    // Summary lines are one header text height plus 4 per row line.
    FDefaultSummaryHeight = (FView->GetHeaderTextHeight() + 4) * std::max(lineCount, 1);
    // Rows were measured against the old line height; the positions see the new heights by themselves.
    if (FDefaultCellHeight != oldCellHeight || FDefaultDataRowHeight != oldDataRowHeight)
        ResetAutoHeights();
}

// Missing rows count at the default data height, group rows at the group height, and data rows at
// their cached measured height if any; nothing is measured here.
int TQuorGridVirtualRowsLayout::GetRowHeight(int rowIndex) const {
    const TQuorGridRow* row = FView->GetRow(rowIndex);
    if (!row)
        return FDefaultDataRowHeight;
    if (row->GetType() == TQuorGridRowType::GroupRow)
        return FDefaultGroupRowHeight;
    const auto measured = FAutoHeightInfo.find(rowIndex);
    return measured != FAutoHeightInfo.end() ? measured->second : FDefaultDataRowHeight;
}

bool TQuorGridVirtualRowsLayout::IsAutoHeightActive() const {
    // The option alone is not enough; a visible column spanning more than one line turns measuring
    // off.
    if (!FView->GetOptions().GetRowAutoHeight())
        return false;
    // Only while every visible column spans one line.
    for (const TQuorGridTableColumnBase* column : FView->GetVisibleColumnsInOrder())
        if (FView->GetColumnRowSpan(column) != 1)
            return false;
    return true;
}

// The width fingerprint is always dropped; the positions are invalidated only when measured
// heights existed, since only then do they hold extras.
void TQuorGridVirtualRowsLayout::ResetAutoHeights() {
    FAutoHeightWidths.clear();
    if (FAutoHeightInfo.empty())
        return; // the positions hold no measured height
    FAutoHeightInfo.clear();
    FPositionsValid = false;
}

// The widths of the visible columns, in display order, that the cached heights were measured
// against.
std::vector<int> TQuorGridVirtualRowsLayout::AutoHeightWidths() const {
    std::vector<int> widths;
    for (const TQuorGridTableColumnBase* column : FView->GetVisibleColumnsInOrder())
        widths.push_back(column->GetWidth());
    return widths;
}

void TQuorGridVirtualRowsLayout::DropAutoHeightsMeasuredAtOtherWidths() {
    // Any change of a visible column's width, of the visible set or of its order that changes the
    // list drops all measured heights.
    if (!FAutoHeightInfo.empty() && AutoHeightWidths() != FAutoHeightWidths)
        ResetAutoHeights();
}

// A cached height is returned as is; only data rows are measured, each other row gets its plain
// height.
int TQuorGridVirtualRowsLayout::GetAutoHeight(int rowIndex) {
    const auto measured = FAutoHeightInfo.find(rowIndex);
    if (measured != FAutoHeightInfo.end())
        return measured->second;
    const TQuorGridRow* row = FView->GetRow(rowIndex);
    if (!row || row->GetType() != TQuorGridRowType::DataRow)
        return GetRowHeight(rowIndex);
    const int modelRow = row->GetModelRowIndex();
    // Columns that reserve the group indent lose (depth + 1) × GroupIndentWidth plus 10, so a
    // width of 150 at depth 1 leaves 150 − 2 × GroupIndentWidth − 10 for the text.
    const int indent = std::max(0, row->GetDepth() + 1) * TQuorGridTableView::GroupIndentWidth;
    // Starting from the default cell height means a column's hint can only raise the line.
    int line = FDefaultCellHeight;
    for (TQuorGridTableColumnBase* column : FView->GetVisibleColumnsInOrder()) {
        TQuorGridModelDataBinding* binding = column->GetDataBinding();
        const TQuorGridEditorRepositoryAbstract* repository = FView->GetEditorRepository(column);
        // Columns without a binding or an editor repository, and rows without a model row, do not
        // take part.
        if (!binding || !repository || modelRow < 0)
            continue;
        Variant value;
        binding->GetValue(modelRow, binding->GetDisplayRole(), value);
        const int width = column->GetWidth() - (FView->HasGroupIndent(column) ? indent : 0) - 10;
        line = std::max(line, repository->HeightHint(width, value));
    }
    const TQuorGridTableViewOptions& options = FView->GetOptions();
    const TQuorGridLinesStyle lines = options.GetGridLines();
    // Line widths are added as ComputeMetrics does, but for a single line, and the result never
    // falls below the default data row height.
    int height = line + (DrawsHorizontalLines(lines) ? options.GetGridLineWidth() : 0);
    if (Is2D(lines))
        height += options.GetGridLineWidth() + 1;
    height = std::max(height, FDefaultDataRowHeight);
    // The first measurement records the widths it was taken at, which
    // DropAutoHeightsMeasuredAtOtherWidths compares against later.
    if (FAutoHeightInfo.empty())
        FAutoHeightWidths = AutoHeightWidths();
    FAutoHeightInfo[rowIndex] = height;
    // Built positions take the new height as an extra over the default in place, so no rebuild is
    // needed.
    if (FPositionsValid)
        FPositions.SetExtra(rowIndex, height - FDefaultDataRowHeight);
    return height;
}

int TQuorGridVirtualRowsLayout::GetRowHeightWithSummaries(int rowIndex) {
    const TQuorGridRowPositions& positions = GetPositions();
    // Scrollable rows take their height with footer lines from the positions; frozen rows outside
    // that range get their plain height.
    if (rowIndex >= positions.FirstRow() && rowIndex < positions.FirstRow() + positions.RowCount())
        return positions.RowHeightWithSummaries(rowIndex);
    return GetRowHeight(rowIndex);
}

// Collects everything the positions depend on; frozen top and bottom rows are left out of the
// range. A difference in any field makes GetPositions rebuild.
TQuorGridVirtualRowsLayout::TPositionsBasis TQuorGridVirtualRowsLayout::CurrentPositionsBasis() const {
    TQuorGridModelController& controller = FView->GetModelController();
    TPositionsBasis basis;
    basis.First = controller.GetFrozenTopGridRowCount();
    basis.End = FView->GetRowCount() - controller.GetFrozenBottomGridRowCount();
    basis.DataRowHeight = FDefaultDataRowHeight;
    basis.GroupRowHeight = FDefaultGroupRowHeight;
    basis.SummaryHeight = FDefaultSummaryHeight;
    basis.Grouping = controller.IsGrouping();
    basis.GroupCount = controller.ModelGroupCount();
    basis.Footers =
        FView->GetOptions().GetGroupSummaryPlace() == TQuorGridGroupSummaryPlace::GroupSummaryFooter;
    return basis;
}

bool TQuorGridVirtualRowsLayout::ArePositionsCurrent() const {
    return FPositionsValid && CurrentPositionsBasis() == FPositionsBasis;
}

// Metrics are computed on first use and stale measured heights dropped before the basis is
// compared. The returned reference is to FPositions and changes with the next rebuild.
const TQuorGridRowPositions& TQuorGridVirtualRowsLayout::GetPositions() {
    if (FDefaultDataRowHeight < 0)
        ComputeMetrics();
    DropAutoHeightsMeasuredAtOtherWidths();
    const TPositionsBasis basis = CurrentPositionsBasis();
    if (!FPositionsValid || !(basis == FPositionsBasis))
        BuildPositions(basis);
    return FPositions;
}

void TQuorGridVirtualRowsLayout::BuildPositions(const TPositionsBasis& basis) {
    std::vector<int> groupRows;
    std::vector<TQuorGridRowPositions::TFooterRun> footers;
    // Group rows and footer runs exist only while grouping; otherwise every row counts at the data
    // height.
    if (basis.Grouping)
        CollectGroupRows(basis, groupRows, footers);
    FPositions.Build(basis.First, basis.End - basis.First, basis.DataRowHeight, basis.GroupRowHeight,
                     basis.SummaryHeight, std::move(groupRows), std::move(footers));
    // Measured heights survive a rebuild by being applied again as extras over the default data
    // height.
    for (const auto& [row, height] : FAutoHeightInfo)
        FPositions.SetExtra(row, height - basis.DataRowHeight);
    FPositionsBasis = basis;
    FPositionsValid = true;
    ++FPositionsBuildCount;
}

// Walks the model groups in order, listing header rows in the scrollable range and counting footer
// summary lines per row.
void TQuorGridVirtualRowsLayout::CollectGroupRows(
    const TPositionsBasis& basis, std::vector<int>& groupRows,
    std::vector<TQuorGridRowPositions::TFooterRun>& footers) const {
    TQuorGridModelController& controller = FView->GetModelController();
    const int first = basis.First;
    const int end = basis.End;
    const bool withFooters = basis.Footers;
    // A group shows a header row unless a collapsed ancestor hides it (then it shares that row).
    struct TOpen {
        int Depth;
    };
    std::vector<TOpen> open;
    std::unordered_map<int, int> footerLines;
    // Closes every open group at the given depth or deeper, each adding one footer line to endRow,
    // the last row before the next header. Lines for rows before the first scrollable row are
    // dropped.
    const auto close = [&](int depth, int endRow) {
        while (!open.empty() && open.back().Depth >= depth) {
            if (withFooters && endRow >= first)
                ++footerLines[endRow];
            open.pop_back();
        }
    };
    int lastHeader = -1;
    // Example: group A at depth 0 on row 5 and group B at depth 1 on row 6, both expanded, then
    // group C at depth 0 on row 10: C closes B and A, so row 9 gets 2 footer lines.
    for (int i = 0; i < controller.ModelGroupCount(); ++i) {
        const TQuorGridModelGroup* group = controller.ModelGroup(i);
        if (group->RowIndex < first || group->RowIndex >= end)
            continue;
        if (group->RowIndex == lastHeader)
            continue; // inside a collapsed ancestor
        close(group->Depth, group->RowIndex - 1);
        lastHeader = group->RowIndex;
        groupRows.push_back(group->RowIndex);
        if (group->Expanded)
            open.push_back({group->Depth});
        else if (withFooters)
            ++footerLines[group->RowIndex];
    }
    // Groups still open at the end close on the last scrollable row.
    close(0, end - 1);
    for (const auto& [row, lines] : footerLines)
        footers.push_back({row, lines});
    // The map's order is unspecified, so the runs are sorted by row.
    std::sort(footers.begin(), footers.end(), [](const auto& a, const auto& b) { return a.Row < b.Row; });
}

void TQuorGridVirtualRowsLayout::FirstRowForScroll(int scrollValue, int& firstRow, int& offset) {
    const TQuorGridRowPositions& positions = GetPositions();
    offset = 0;
    // No scrollable rows gives -1, which PlaceRows takes as nothing to place.
    if (positions.IsEmpty()) {
        firstRow = -1;
        return;
    }
    if (FView->GetOptions().GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByItem) {
        // By item the scroll value counts ScrollItemUnits per row, rounded to the nearest row and
        // clamped to the scrollable range, with no pixel offset.
        const int step = int(Round(scrollValue / double(TQuorGridTableView::ScrollItemUnits)));
        firstRow = std::clamp(positions.FirstRow() + step, positions.FirstRow(),
                              positions.FirstRow() + positions.RowCount() - 1);
        return;
    }
    // By pixel the row under the scroll value is found, and offset is how far that row's top lies
    // above the panel's top.
    firstRow = positions.FindRow(std::max(0, scrollValue));
    offset = std::max(0, scrollValue - positions.RowTop(firstRow));
}

// Counts how many whole rows, footers included, fit from the last scrollable row upward. Example:
// panel 100 with last rows of 40 each: room goes 60, 20, -20, so 2 fit. At least 1 is returned
// even when the last row is taller than the panel.
int TQuorGridVirtualRowsLayout::RowsFittingFromEnd(int panelHeight) {
    const TQuorGridRowPositions& positions = GetPositions();
    if (positions.IsEmpty() || panelHeight <= 0)
        return 0;
    int fit = 0;
    int room = panelHeight;
    for (int row = positions.FirstRow() + positions.RowCount() - 1; row >= positions.FirstRow(); --row) {
        room -= positions.RowHeightWithSummaries(row);
        if (room < 0)
            break;
        ++fit;
    }
    return std::max(fit, 1);
}

int TQuorGridVirtualRowsLayout::VerticalRange(int panelHeight) {
    const TQuorGridRowPositions& positions = GetPositions();
    // By item the range stops where the last rows that fit are fully in view: with 50 rows and 2
    // fitting, 48 steps of ScrollItemUnits.
    if (FView->GetOptions().GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByItem)
        return std::max(0, (positions.RowCount() - RowsFittingFromEnd(panelHeight)) *
                               TQuorGridTableView::ScrollItemUnits);
    // By pixel the range is the height of everything beyond the panel.
    return std::max(0, positions.TotalHeight() - panelHeight);
}

int TQuorGridVirtualRowsLayout::VerticalSmallChange() const {
    return FView->GetOptions().GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByItem
               ? TQuorGridTableView::ScrollItemUnits
               : TQuorGridTableViewGraphic::PixelSmallChange;
}

// Cached measured heights count; other frozen rows count at their default height.
int TQuorGridVirtualRowsLayout::GetFrozenHeights(bool top) {
    TQuorGridModelController& controller = FView->GetModelController();
    int height = 0;
    if (top) {
        for (int row = 0; row < controller.GetFrozenTopGridRowCount(); ++row)
            height += GetRowHeight(row);
    } else {
        const int count = FView->GetRowCount();
        for (int row = count - controller.GetFrozenBottomGridRowCount(); row < count; ++row)
            height += GetRowHeight(row);
    }
    return height;
}

// The same parent rule Reparent applies.
TQuorGraphicPrimitive* TQuorGridVirtualRowsLayout::ParentFor(TQuorGridTableVirtualRowType type) const {
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    return type == TRowType::NewData || type == TRowType::FrozenData ? static_cast<TQuorGraphicPrimitive*>(root)
                                                                     : root->GetRowsPanel();
}

void TQuorGridVirtualRowsLayout::GrowPool(int panelHeight) {
    // Rows too short to pool are not given more pool rows.
    if (FDefaultDataRowHeight <= MinPooledRowHeight)
        return;
    // Enough rows to fill the panel with the shorter of the two row kinds, plus 5, capped at
    // MaxVirtualRows. Example: panel 600, data rows 24, group rows 30: max(25, 30) = 30 rows. The
    // pool never shrinks.
    const double wanted =
        std::max(panelHeight / double(std::max(1, FDefaultGroupRowHeight)) + 5, panelHeight / double(FDefaultDataRowHeight) + 5);
    const int target = std::min(MaxVirtualRows, int(Round(wanted)));
    const bool grew = int(FVirtualRows.size()) < target;
    while (int(FVirtualRows.size()) < target)
        FVirtualRows.push_back(std::make_unique<TQuorGridTableVirtualRow>(this, FView));
    if (!FFocusedRowLayoutItem)
        FFocusedRowLayoutItem = std::make_unique<TQuorGridTableVirtualRow>(this, FView);
    // New rows take the current horizontal scroll so their cells line up with the older ones.
    if (grew)
        ApplyScrollX(FView->GetTableGraphic()->GetHorizontalScroll());
}

TQuorGridTableVirtualRowType TQuorGridVirtualRowsLayout::TypeOf(int rowIndex, bool frozen) const {
    const TQuorGridRow* row = FView->GetRow(rowIndex);
    // Group rows stay Group even when frozen; other rows become FrozenData or Data.
    if (row && row->GetType() == TQuorGridRowType::GroupRow)
        return TRowType::Group;
    return frozen ? TRowType::FrozenData : TRowType::Data;
}

void TQuorGridVirtualRowsLayout::Queue(int rowIndex, TQuorGridTableVirtualRowType type, const TRect& rect,
                                       int summaryLevel) {
    TWaitingRowParam param;
    param.Rect = rect;
    param.RowIndex = rowIndex;
    param.Type = type;
    param.SummaryLevel = summaryLevel;
    FWaiting.push_back(param);
}

// Capacity is the pool size; the focused-row item is not counted.
bool TQuorGridVirtualRowsLayout::QueueRowWithSummaries(int rowIndex, bool frozen, TRect& rect) {
    const int capacity = int(FVirtualRows.size());
    if (int(FWaiting.size()) >= capacity)
        return false;
    // This is where auto heights get measured, so placing rows can change the total height.
    const int height = IsAutoHeightActive() ? GetAutoHeight(rowIndex) : GetRowHeight(rowIndex);
    // The queued rectangle starts at the running top, and the running top then moves past the row.
    Queue(rowIndex, TypeOf(rowIndex, frozen), TRect(rect.Left, rect.Top, rect.Right, rect.Top + height), 0);
    rect.Top += height;
    // Frozen rows get no footer lines.
    if (frozen)
        return true;
    const int lines = GetPositions().FooterLines(rowIndex);
    // Each footer line gets its level and the summary height, and stops once the queue is full.
    for (int level = 0; level < lines && int(FWaiting.size()) < capacity; ++level) {
        Queue(rowIndex, TRowType::Summary, TRect(rect.Left, rect.Top, rect.Right, rect.Top + FDefaultSummaryHeight),
              level);
        rect.Top += FDefaultSummaryHeight;
    }
    return true;
}

void TQuorGridVirtualRowsLayout::UpdateRows(bool force, int scrollValue) {
    // The scroll view height is taken before and after placing because measuring heights while
    // placing can change it.
    const int total = GetScrollViewHeight();
    PlaceRows(force, scrollValue);
    if (GetScrollViewHeight() != total)
        RowHeightsMeasured(scrollValue);
}

// Rows measured while they were placed changed the total height: the scroll bar takes the new range (a bar
// that appears takes room from the rows, so the whole view is laid out again), and a view scrolled to the
// end stays at the end.
void TQuorGridVirtualRowsLayout::RowHeightsMeasured(int scrollValue) {
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const QScrollBar* bar = root->ScrollVer();
    if (!bar)
        return;
    // Taken before the range changes; a value of 0 never counts as at the end, so a view at the
    // top stays there.
    const bool atEnd = scrollValue > 0 && scrollValue >= bar->maximum();
    const bool shown = root->ScrollVerGP()->GetVisibility();
    root->UpdateScrollBars();
    // A bar that appears or disappears changes the room for the rows, so the whole view is laid
    // out again; otherwise a view at the end is moved to the new end.
    if (root->ScrollVerGP()->GetVisibility() != shown)
        root->UpdateLayout();
    else if (atEnd && bar->maximum() != scrollValue)
        root->SetScrollValue(bar->maximum());
}

void TQuorGridVirtualRowsLayout::PlaceRows(bool force, int scrollValue) {
    TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    if (FDefaultDataRowHeight < 0)
        ComputeMetrics();
    const int height = root->GetRowsPanelHeight();
    const int width = root->GetRowsWidth();
    int firstRow = -1;
    int offset = 0;
    FirstRowForScroll(scrollValue, firstRow, offset);
    // Grows the pool before placing; an empty pool means there is nothing to place into.
    GrowPool(height);
    if (FVirtualRows.empty())
        return;

    // Begin: every row is free; the queue is empty.
    FTopGridRow = -1;
    FBottomGridRow = -1;
    FWaiting.clear();
    FFocusedGridRow = FView->GetFocusedRowIndex();
    for (const auto& row : FVirtualRows)
        row->SetReady(true);
    FFocusedRowLayoutItem->SetReady(true);

    TQuorGridModelController& controller = FView->GetModelController();
    const int indent = root->GetHeaderIndent();
    const int count = FView->GetRowCount();
    const int topFrozen = controller.GetFrozenTopGridRowCount();
    const int bottomFrozen = controller.GetFrozenBottomGridRowCount();
    // The frozen rectangles start with zero height at the tops of their areas and grow as rows are
    // queued. Frozen rows are queued first, so a full pool cuts scrollable rows, not frozen ones.
    TRect topRect(indent, root->GetTopFrozenTop(), width, root->GetTopFrozenTop());
    for (int row = 0; row < topFrozen; ++row)
        if (!QueueRowWithSummaries(row, true, topRect))
            break;
    TRect bottomRect(indent, root->GetBottomFrozenTop(), width, root->GetBottomFrozenTop());
    for (int row = count - bottomFrozen; row < count; ++row)
        if (!QueueRowWithSummaries(row, true, bottomRect))
            break;
    const bool byItem = FView->GetOptions().GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByItem;
    // Starting at -offset puts the first row partly above the panel when scrolling by pixel.
    TRect rect(indent, -offset, width, -offset);
    const int lastScrollable = count - bottomFrozen - 1;
    // Stops when there are no scrollable rows, at the panel's bottom, at the last scrollable row,
    // or when the queue is full.
    for (int row = std::max(firstRow, 0); firstRow >= 0 && row <= lastScrollable; ++row) {
        if (rect.Top >= height)
            break;
        if (!QueueRowWithSummaries(row, false, rect))
            break;
        if (FTopGridRow < 0)
            FTopGridRow = row;
        // By pixel the bottom row is the first whose bottom, footers included, reaches the panel's
        // bottom, even if cut off; by item it is the last fully shown row. Example: panel 100 with
        // rows of 40 from 0: by item row 1, by pixel row 2; an exact fit at 100 counts that row in
        // both.
        if (FBottomGridRow < 0) {
            if (byItem ? rect.Top > height : rect.Top >= height)
                FBottomGridRow = byItem ? std::max(FTopGridRow, row - 1) : row;
            else if (rect.Top == height)
                FBottomGridRow = row;
        }
    }
    // When rows run out before the panel's bottom, the last queued data or group row is taken;
    // scrollable rows are queued last, so the search from the back finds one of them.
    if (FBottomGridRow < 0 && FTopGridRow >= 0) {
        for (auto it = FWaiting.rbegin(); it != FWaiting.rend(); ++it)
            if (it->Type == TRowType::Data || it->Type == TRowType::Group) {
                FBottomGridRow = it->RowIndex;
                break;
            }
    }
    EndUpdate(force);
}

void TQuorGridVirtualRowsLayout::EndUpdate(bool force) {
    // Rows already showing the same grid row and type are kept; the focused row uses its own item.
    std::unordered_map<long long, TQuorGridTableVirtualRow*> showing;
    // Packs the row index above bit 8, the type in bits 4 to 7 and the level in bits 0 to 3; e.g.
    // row 3, a type of value 2 and level 1 give 768 | 32 | 1 = 801.
    const auto key = [](int row, TRowType type, int level) {
        return (static_cast<long long>(row) << 8) | (int(type) << 4) | level;
    };
    for (const auto& row : FVirtualRows)
        if (row->GetType() != TRowType::Undefined)
            showing[key(row->GetRowIndex(), row->GetType(), row->GetSummaryLevel())] = row.get();
    const bool newRowEditing = FView->IsNewRowEditing();
    for (TWaitingRowParam& param : FWaiting) {
        const bool focusable =
            param.Type == TRowType::FrozenData || param.Type == TRowType::Data || param.Type == TRowType::Group;
        const bool newRowShown = newRowEditing && FView->GetTableGraphic()->GetNewRowGraphic()->GetVisibility();
        // The first queued entry of the focused grid row goes to the focused-row item, unless that
        // item is needed for the new-row line.
        if (focusable && param.RowIndex == FFocusedGridRow && !newRowShown && FFocusedRowLayoutItem->IsReady()) {
            param.Row = FFocusedRowLayoutItem.get();
            param.Row->SetReady(false);
            continue;
        }
        const auto found = showing.find(key(param.RowIndex, param.Type, param.SummaryLevel));
        // A pool row already showing the same key keeps it, so its cells need no reload.
        if (found != showing.end() && found->second->IsReady()) {
            param.Row = found->second;
            param.Row->SetReady(false);
        }
    }
    // A forced update re-places every row. It reloads their texts too when it carries out a change of the
    // view (columns, options, data); a layout of geometry alone (a resize, a zoom step) keeps the texts the
    // rows hold, and cells marked dirty load either way.
    const bool reload = force && FView->GetContextStates() != 0;
    std::size_t nextFree = 0;
    for (TWaitingRowParam& param : FWaiting) {
        // Kept rows are only rebound when they show another row or type, which happens for the
        // focused-row item; SetRect is forced then so the parts are shown again.
        if (param.Row) {
            const bool rebound = param.Row->GetRowIndex() != param.RowIndex || param.Row->GetType() != param.Type;
            param.Row->Initialize(param.RowIndex, param.Type, param.SummaryLevel);
            param.Row->SetRect(param.Rect, force || rebound);
            param.Row->Reload(reload);
            continue;
        }
        // Free rows are handed out in pool order; when none is left the remaining entries stay
        // unplaced.
        while (nextFree < FVirtualRows.size() && !FVirtualRows[nextFree]->IsReady())
            ++nextFree;
        if (nextFree >= FVirtualRows.size())
            break;
        TQuorGridTableVirtualRow* row = FVirtualRows[nextFree].get();
        row->SetReady(false);
        param.Row = row;
        row->Initialize(param.RowIndex, param.Type, param.SummaryLevel);
        // A newly bound row always places and reloads everything.
        row->SetRect(param.Rect, true);
        row->Reload(true);
    }
    // Still free here means the focused row was not queued or the new-row line needs it.
    if (FFocusedRowLayoutItem->IsReady()) {
        TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
        const TQuorGraphicPrimitive* line = root->GetNewRowGraphic();
        if (FView->IsNewRowEditing() && FFocusedGridRow >= 0 && line->GetVisibility()) {
            // The row being added is edited on the new-row line.
            FFocusedRowLayoutItem->SetReady(false);
            FFocusedRowLayoutItem->Initialize(FFocusedGridRow, TRowType::NewData);
            FFocusedRowLayoutItem->SetRect(line->GetRect(), force);
            FFocusedRowLayoutItem->Reload(true);
            // Flashing starts only when the item newly takes the new-row line, so an ongoing
            // animation is not restarted.
            if (FTransparentRow != FFocusedRowLayoutItem.get())
                StartFlashing(FFocusedRowLayoutItem.get());
        } else {
            FFocusedRowLayoutItem->Release();
            if (FTransparentRow == FFocusedRowLayoutItem.get())
                StopFlashing();
        }
    }
    // Pool rows left free after binding show nothing this time.
    for (const auto& row : FVirtualRows)
        if (row->IsReady())
            row->Release();
    if (FView->GetGrid())
        FView->GetGrid()->GeometryChanged();
}

TQuorGridTableVirtualRow* TQuorGridVirtualRowsLayout::GetVirtualRow(int rowIndex,
                                                                     TQuorGridTableVirtualRowType type) const {
    // The focused-row item is checked first because it shows the focused row in place of a pool
    // row; for summary rows the first matching level is returned.
    if (FFocusedRowLayoutItem && FFocusedRowLayoutItem->GetRowIndex() == rowIndex &&
        FFocusedRowLayoutItem->GetType() == type)
        return FFocusedRowLayoutItem.get();
    for (const auto& row : FVirtualRows)
        if (row->GetRowIndex() == rowIndex && row->GetType() == type)
            return row.get();
    return nullptr;
}

TQuorGridTableVirtualRow* TQuorGridVirtualRowsLayout::FindVirtualRow(int rowIndex) const {
    // Summary lines share their row's index, so they are skipped to find the row itself.
    for (TQuorGridTableVirtualRow* row : BoundRows())
        if (row->GetRowIndex() == rowIndex && row->GetType() != TRowType::Summary)
            return row;
    return nullptr;
}

// Pool rows come before the focused-row item in the returned list.
std::vector<TQuorGridTableVirtualRow*> TQuorGridVirtualRowsLayout::BoundRows() const {
    std::vector<TQuorGridTableVirtualRow*> rows;
    for (const auto& row : FVirtualRows)
        if (row->GetType() != TRowType::Undefined)
            rows.push_back(row.get());
    if (FFocusedRowLayoutItem && FFocusedRowLayoutItem->GetType() != TRowType::Undefined)
        rows.push_back(FFocusedRowLayoutItem.get());
    return rows;
}

TQuorGridTableVirtualRow* TQuorGridVirtualRowsLayout::GetVirtualRowByPosY(int y) const {
    TQuorGridTableVirtualRow* top = nullptr;
    TQuorGridTableVirtualRow* bottom = nullptr;
    // Only data, frozen and group rows are hit; summary lines and the new row are not.
    for (TQuorGridTableVirtualRow* row : BoundRows()) {
        if (row->GetType() != TRowType::Data && row->GetType() != TRowType::FrozenData &&
            row->GetType() != TRowType::Group)
            continue;
        if (row->GetRect().Top <= y && y < row->GetRect().Bottom)
            return row;
        if (row->GetRowIndex() == FTopGridRow)
            top = row;
        if (row->GetRowIndex() == FBottomGridRow)
            bottom = row;
    }
    // A y outside every row maps to the top row when above it and to the bottom row otherwise,
    // which may be null.
    const bool above = top && y < top->GetRect().Top;
    return above ? top : bottom;
}

bool TQuorGridVirtualRowsLayout::IsRowVisible(int rowIndex) const {
    const TQuorGridTableVirtualRow* row = FindVirtualRow(rowIndex);
    if (!row)
        return false;
    // Frozen rows always count as visible; others, with their footer lines, must lie wholly inside
    // the panel.
    if (row->GetType() == TRowType::FrozenData)
        return true;
    const int panel = FView->GetTableGraphic()->GetRowsPanelHeight();
    // Footer lines count only when the positions are current, since a const method cannot rebuild
    // them.
    const int footer = ArePositionsCurrent() ? FPositions.FooterLines(rowIndex) * FDefaultSummaryHeight : 0;
    return row->GetRect().Top >= 0 && row->GetRect().Bottom + footer <= panel;
}

TQuorGridTableCellGraphic* TQuorGridVirtualRowsLayout::GetCellGraphic(int rowIndex, int columnIndex) const {
    // Columns that are not table columns have no cell, so they give null.
    const auto* column = dynamic_cast<const TQuorGridTableColumnBase*>(FView->GetColumn(columnIndex));
    const TQuorGridTableVirtualRow* row = FindVirtualRow(rowIndex);
    return row && column ? row->GetCell(column) : nullptr;
}

// The pool and the focused-row item must gain cells for the same columns so any of them can show
// any row.
void TQuorGridVirtualRowsLayout::AddColumn(TQuorGridTableColumnBase* column) {
    for (const auto& row : FVirtualRows)
        row->AddColumn(column);
    if (FFocusedRowLayoutItem)
        FFocusedRowLayoutItem->AddColumn(column);
}

void TQuorGridVirtualRowsLayout::RemoveColumn(TQuorGridTableColumnBase* column) {
    for (const auto& row : FVirtualRows)
        row->RemoveColumn(column);
    if (FFocusedRowLayoutItem)
        FFocusedRowLayoutItem->RemoveColumn(column);
}

void TQuorGridVirtualRowsLayout::UpdateCellButtons(TQuorGridTableColumnBase* column) {
    for (const auto& row : FVirtualRows)
        row->UpdateCellButtons(column);
    if (FFocusedRowLayoutItem)
        FFocusedRowLayoutItem->UpdateCellButtons(column);
}

void TQuorGridVirtualRowsLayout::EditorChanging(TQuorGridTableColumnBase* column) {
    // Resets the editor of the column's cell in every pool row and the focused-row item.
    const auto reset = [column](TQuorGridTableVirtualRow* row) {
        if (TQuorGridTableCellGraphic* cell = row->GetCell(column))
            cell->ResetEditor();
    };
    for (const auto& row : FVirtualRows)
        reset(row.get());
    if (FFocusedRowLayoutItem)
        reset(FFocusedRowLayoutItem.get());
}

void TQuorGridVirtualRowsLayout::EditorRepositoryChanged(TQuorGridTableColumnBase* column) {
    // A cell's existing editor is told of the new repository, and the cell is marked for reload
    // and repainted.
    const auto refresh = [column](TQuorGridTableVirtualRow* row) {
        if (TQuorGridTableCellGraphic* cell = row->GetCell(column)) {
            if (TQuorGridEditorAbstract* editor = cell->GetExistingEditor())
                editor->RepositoryUpdated();
            cell->MarkDataDirty();
            cell->Update();
        }
    };
    for (const auto& row : FVirtualRows)
        refresh(row.get());
    if (FFocusedRowLayoutItem)
        refresh(FFocusedRowLayoutItem.get());
}

// The edited cell is always the focused-row item's, so null when that item is unbound.
TQuorGridTableCellGraphic* TQuorGridVirtualRowsLayout::GetEditCellPrimitive(int columnIndex) const {
    const auto* column = dynamic_cast<const TQuorGridTableColumnBase*>(FView->GetColumn(columnIndex));
    if (!FFocusedRowLayoutItem || !column || FFocusedRowLayoutItem->GetType() == TRowType::Undefined)
        return nullptr;
    return FFocusedRowLayoutItem->GetCell(column);
}

// Lays out the cells again in every pool row and the focused-row item, e.g. after columns moved or
// resized.
void TQuorGridVirtualRowsLayout::UpdateCellsLayout() {
    for (const auto& row : FVirtualRows)
        row->UpdateCellsLayout();
    if (FFocusedRowLayoutItem)
        FFocusedRowLayoutItem->UpdateCellsLayout();
}

void TQuorGridVirtualRowsLayout::ResetVirtualRows() {
    // Grid rows were rebuilt: the same index may now show another record.
    FPositionsValid = false;
    for (const auto& row : FVirtualRows)
        row->Release();
    if (FFocusedRowLayoutItem)
        FFocusedRowLayoutItem->Release();
}

// Every pool row and the focused-row item scroll by the same amount so cells stay under their
// headers.
void TQuorGridVirtualRowsLayout::ApplyScrollX(int scrollX) {
    for (const auto& row : FVirtualRows)
        row->ApplyScrollX(scrollX);
    if (FFocusedRowLayoutItem)
        FFocusedRowLayoutItem->ApplyScrollX(scrollX);
}

void TQuorGridVirtualRowsLayout::RepaintRows() {
    for (TQuorGridTableVirtualRow* row : BoundRows())
        row->Repaint();
}

// --- New-row flashing --------------------------------------------------------------------------------------

void TQuorGridVirtualRowsLayout::StartFlashing(TQuorGridTableVirtualRow* row) {
    // The row is recorded even when null, which StopFlashing and FlashTick handle.
    FTransparentRow = row;
    const TQuorGridViewOptions& options = FView->GetOptions();
    if (!row)
        return;
    // The alpha effect just sets a fixed opacity and starts no timer.
    if (options.GetNewRowHighlightEffect() == TQuorGridRowHighlightEffect::RowAlphaEffect) {
        row->SetOpacity(options.GetNewRowOpacity());
        return;
    }
    // Flashing starts from the last opacity, 1.0 after StopFlashing.
    row->SetOpacity(FTransparentRowOpacity);
    FNewRowAnimationTimer.start(options.GetNewRowFlashInterval());
}

void TQuorGridVirtualRowsLayout::StopFlashing() {
    // The row gets full opacity back and the state is cleared for the next row.
    FNewRowAnimationTimer.stop();
    if (FTransparentRow)
        FTransparentRow->SetOpacity(1.0);
    FTransparentRow = nullptr;
    FTransparentRowOpacity = 1.0;
}

// Moves the opacity back and forth between the new-row opacity and FlashUpperBound by
// FlashIncrement, with FTransparentRowAnimationOrder telling the direction. Example with bounds
// 0.5 and 1.0 and a step of 0.1: 1.0, 0.9, … down to about 0.5, then up again.
double TQuorGridVirtualRowsLayout::FlashStep(double opacity) {
    const double lower = FView->GetOptions().GetNewRowOpacity();
    if (opacity >= FlashUpperBound)
        FTransparentRowAnimationOrder = true;
    if (FTransparentRowAnimationOrder) {
        opacity -= FlashIncrement;
        if (opacity <= lower)
            FTransparentRowAnimationOrder = false;
    } else {
        opacity += FlashIncrement;
        if (opacity >= FlashUpperBound)
            FTransparentRowAnimationOrder = true;
    }
    return opacity;
}

void TQuorGridVirtualRowsLayout::FlashTick() {
    if (!FTransparentRow)
        return;
    // Reads the opacity back from the row, steps it, applies it and repaints only the data row.
    FTransparentRowOpacity = FlashStep(FTransparentRow->GetOpacity());
    FTransparentRow->SetOpacity(FTransparentRowOpacity);
    FTransparentRow->GetDataRowGraphic()->Update();
    // Re-arms the single-shot timer for the next step.
    FNewRowAnimationTimer.start(FView->GetOptions().GetNewRowFlashInterval());
}

} // namespace Quor
