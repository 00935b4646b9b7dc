/*
 * Shows summary values per column: footer cells under the rows, and group cells on a group row or
 * on a line that closes a group. A strip keeps one cell per registered column and lays the cells
 * out from the column headers' positions; cells reload their value lazily on the next paint after
 * being marked dirty. A cell reads its value from the model controller's summary, formats it, and
 * then lets the view's footer or group text handler replace the text, alignment and palette. Group
 * strips find their model group through their virtual row, and their presses focus that row. The
 * summary action applies a chosen summary type to the footer or to a group setting inside one
 * controller update.
 */
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"

#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Base/QuorStyledControls.h"
#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridTableRowGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridEventArgs.h"
#include "Platform/QuorAssert.h"

#include <QPainter>

#include <algorithm>

QUOR_UNIT("Source/DataGrid/TableView/QuorGridTableSummaryGraphics");

namespace Quor {

using TSummaryType = TQuorGridSummaryType;

// Min and max values are shown as "MIN=" or "MAX=" followed by the column editor repository's text
// for the value. This is used only when a view, a column and a repository are all present; every
// other case falls back to SummaryValueText.
QString SummaryDisplayText(const TQuorGridTableView* view, const TQuorGridTableColumnBase* column,
                           const TQuorGridSummaryValue& value) {
    const bool extreme = value.SummaryType == TSummaryType::SummaryMin || value.SummaryType == TSummaryType::SummaryMax;
    if (extreme && view && column)
        if (const TQuorGridEditorRepositoryAbstract* repository = view->GetEditorRepository(column))
            return (value.SummaryType == TSummaryType::SummaryMin ? QStringLiteral("MIN=") : QStringLiteral("MAX=")) +
                   repository->ValueToText(value.Value);
    return SummaryValueText(value);
}

// --- Summary cell -------------------------------------------------------------------------------------------

TQuorGridTableSummaryCellGraphic::TQuorGridTableSummaryCellGraphic(TQuorGridTableSummaryGraphicBase* strip,
                                                                   TQuorGridTableView* view,
                                                                   TQuorGridTableColumnBase* column)
    : TQuorGraphicPrimitive(strip)
    , FStrip(strip)
    , FView(view)
    , FTableColumn(column) {
    QUOR_ASSERT(view && column);
}

int TQuorGridTableSummaryCellGraphic::HitColumnIndex() const {
    return FTableColumn->GetIndex();
}

// A column without a data binding keeps whatever it showed before. The order matters: the value is
// read, the default text and palette are set, and then the handler may override them.
void TQuorGridTableSummaryCellGraphic::LoadSummaryData() {
    if (!FTableColumn->GetDataBinding())
        return;
    FValue = ReadValue();
    FDisplayText = SummaryDisplayText(FView, FTableColumn, FValue);
    FPalette = FView->GetOptions().GetCellPalette();
    Variant shown = FValue.Value;
    // An average is passed to the handler as value divided by count, for example 30 over 4 gives
    // 7.5; a zero count or a clear value is passed unchanged.
    if (FValue.SummaryType == TSummaryType::SummaryAverage && FValue.Count != 0 && !shown.IsClear())
        shown = Variant(shown.ToDouble() / FValue.Count);
    RaiseTextEvent(shown);
}

// Whatever the handler left in the arguments becomes the cell's text, alignment and palette.
void TQuorGridTableSummaryCellGraphic::TakeTextEventResults(const TQuorGridSummaryTextEventArgs& args) {
    FDisplayText = args.GetText();
    FTextAlignment = args.GetAlignment();
    FPalette = args.GetPalette();
}

// Cells placed inside a group row skip the header-style background and paint only their box.
bool TQuorGridTableSummaryCellGraphic::PaintsBackground() const {
    return !FStrip->IsInGroupRow();
}

void TQuorGridTableSummaryCellGraphic::PaintEvent(TQuorPainter& painter) {
    if (FDirtyData)
        LoadSummaryData();
    const TRect bounds(0, 0, GetWidth(), GetHeight());
    QPainter* canvas = painter.PlatformCanvas();
    if (PaintsBackground() && canvas && GraphicControl()) {
        // The style's drawing leaves its pen, brush and font behind on the canvas.
        canvas->save();
        PaintStyledElement(*canvas, *GraphicControl(), QStringLiteral("headeritemstyle"),
                           painter.FromPixelRect(bounds).toAlignedRect(), QStyle::State_Enabled);
        canvas->restore();
    }
    // The box is inset BoxInset horizontally and BoxInsetY vertically. Nothing more is drawn when
    // there is no text or the inset leaves no room.
    const TRect box(bounds.Left + BoxInset, bounds.Top + BoxInsetY, bounds.Right - BoxInset, bounds.Bottom - BoxInsetY);
    if (FDisplayText.isEmpty() || box.Width() <= 0 || box.Height() <= 0)
        return;
    painter.FillRect(box, FPalette.GetColor(TQuorPalette::Base));
    painter.SetPenThickness(1);
    // The frame's right and bottom edges are pulled in by one pixel so the 1-pixel outline stays
    // inside the filled box.
    painter.DrawRect(TRect(box.Left, box.Top, box.Right - 1, box.Bottom - 1), FPalette.GetColor(TQuorPalette::Dark));
    painter.SetFont(FView->ZoomedFont(FView->GetOptions().GetCellFont()));
    painter.SetTextColor(FPalette.GetColor(TQuorPalette::Text));
    // The text keeps 2 pixels from each side of the box, is centred vertically, and is trimmed by
    // character when it is too wide.
    const TRect textRect(box.Left + 2, box.Top, box.Right - 2, box.Bottom);
    painter.DrawText(textRect, FDisplayText, false, 0, FTextAlignment, TVerticalAlignment::taVerticalCenter,
                     TTextTrimming::Character);
}

void TQuorGridTableSummaryCellGraphic::MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    TQuorGraphicPrimitive::MousePressEvent(point, button, shift);
    // The strip decides what a press on one of its cells does, so a cell and the strip's own area
    // behave alike.
    FStrip->PressFromCell(button, shift);
}

void TQuorGridTableSummaryCellGraphic::ShowContextMenuEvent(const TPoint& screenPos, const TPoint& /*localPos*/) {
    // The summary menu replaces the view's menu here; with summary menus off a summary cell has none.
    if (FView->GetOptions().GetSummaryMenuEnabled())
        FView->ShowSummaryContextMenu(QPoint(screenPos.X, screenPos.Y));
}

// --- Footer cell --------------------------------------------------------------------------------------------

TQuorGridSummaryValue TQuorGridTableFooterSummaryCellGraphic::ReadValue() const {
    // The footer value depends only on the column's binding.
    return View()->GetModelController().GetSummary().GetFooterSummaryValue(GetTableColumn()->GetDataBinding());
}

// Without a handler, false is returned and the default text, alignment and palette stay.
bool TQuorGridTableFooterSummaryCellGraphic::RaiseTextEvent(const Variant& shownValue) {
    TQuorGridTableView* view = View();
    if (!view->OnSummaryFooterText)
        return false;
    TQuorGridSummaryTextEventArgs args(GetTableColumn()->GetDataBinding(), FPalette, FDisplayText, shownValue,
                                       GetValue().SummaryType);
    view->OnSummaryFooterText(view, args);
    TakeTextEventResults(args);
    return true;
}

// Without a binding there is nothing to set; the binding's own summary role is passed along with
// the type.
void TQuorGridTableFooterSummaryCellGraphic::SetSummaryType(TQuorGridSummaryType kind) {
    TQuorGridModelDataBinding* binding = GetTableColumn()->GetDataBinding();
    if (!binding)
        return;
    View()->GetModelController().GetSummary().SetFooterSetting(binding, binding->GetSummaryRole(), kind);
}

// --- Group cell ---------------------------------------------------------------------------------------------

TQuorGridTableGroupSummaryCellGraphic::TQuorGridTableGroupSummaryCellGraphic(TQuorGridTableSummaryGraphicBase* strip,
                                                                             TQuorGridTableVirtualRow* row,
                                                                             TQuorGridTableColumnBase* column)
    : TQuorGridTableSummaryCellGraphic(strip, row->GetView(), column)
    , FTableRow(row) {
    // Footer cells get their hit ID from the footer strip's CreateSummaryCell; group cells set
    // theirs here.
    SetID(int(TQuorGridHitInfo::hitGroupSummaryCell));
}

namespace {

// The cast relies on group summary cells being created only by
// TQuorGridTableGroupSummaryGraphic::CreateSummaryCell, so their strip is always that type.
TQuorGridModelGroup* GroupOfStrip(const TQuorGridTableSummaryGraphicBase* strip) {
    return static_cast<const TQuorGridTableGroupSummaryGraphic*>(strip)->GetModelGroup();
}

} // namespace

// The grid row that heads the model group, found by the group's row index; null when the strip has
// no group.
TQuorGridRow* TQuorGridTableGroupSummaryCellGraphic::GetGroupRow() const {
    const TQuorGridModelGroup* group = GroupOfStrip(Strip());
    return group ? View()->GetRow(group->RowIndex) : nullptr;
}

// Hit tests report the virtual row's own grid row, which for a footer line is not the group's
// header row.
TQuorGridRow* TQuorGridTableGroupSummaryCellGraphic::HitRow() const {
    return FTableRow->GetGridRow();
}

TQuorGridSummaryValue TQuorGridTableGroupSummaryCellGraphic::ReadValue() const {
    const TQuorGridModelGroup* group = GroupOfStrip(Strip());
    // Without a model group the value is default-constructed.
    if (!group)
        return {};
    return View()->GetModelController().GetSummary().GetGroupSummaryValue(group, GetTableColumn()->GetDataBinding());
}

bool TQuorGridTableGroupSummaryCellGraphic::RaiseTextEvent(const Variant& shownValue) {
    TQuorGridTableView* view = View();
    if (!view->OnSummaryGroupText)
        return false;
    const TQuorGridModelGroup* group = GroupOfStrip(Strip());
    // The handler is told the grouping column, or -1 when the group or its binding is missing.
    const int groupColumn = group && group->DataBinding ? group->DataBinding->GetColumn() : -1;
    TQuorGridSummaryGroupTextEventArgs args(GetTableColumn()->GetDataBinding(), FPalette, FDisplayText, shownValue,
                                            GetValue().SummaryType, groupColumn);
    view->OnSummaryGroupText(view, args);
    TakeTextEventResults(args);
    return true;
}

void TQuorGridTableGroupSummaryCellGraphic::SetSummaryType(TQuorGridSummaryType kind) {
    const TQuorGridModelGroup* group = GroupOfStrip(Strip());
    TQuorGridModelDataBinding* binding = GetTableColumn()->GetDataBinding();
    // A group setting needs the grouping column's binding and this column's binding; if either is
    // missing nothing changes. Note that the summary role goes last here, unlike in the footer
    // setting.
    if (!group || !group->DataBinding || !binding)
        return;
    View()->GetModelController().GetSummary().SetGroupSetting(group->DataBinding, binding, kind,
                                                              binding->GetSummaryRole());
}

// --- Strip --------------------------------------------------------------------------------------------------

TQuorGridTableSummaryGraphicBase::TQuorGridTableSummaryGraphicBase(TQuorGraphicPrimitive* parent,
                                                                   TQuorGridTableView* view)
    : TQuorScrollableGraphicPrimitive(parent)
    , FView(view) {}

// Only the map is cleared; the cells are deleted as children of the strip.
TQuorGridTableSummaryGraphicBase::~TQuorGridTableSummaryGraphicBase() {
    // The cells are children and go with the strip.
    FSummaryCells.clear();
}

void TQuorGridTableSummaryGraphicBase::RegistrColumnGraphic(TQuorGridTableColumnBase* column) {
    // Registering the same column twice is an error.
    QUOR_ASSERT(!FSummaryCells.contains(column));
    FSummaryCells[column] = CreateSummaryCell(column);
}

void TQuorGridTableSummaryGraphicBase::UnregistrColumnGraphic(TQuorGridTableColumnBase* column) {
    const auto found = FSummaryCells.find(column);
    QUOR_ASSERT(found != FSummaryCells.end());
    // An unknown column asserts and, where asserts are off, is ignored.
    if (found == FSummaryCells.end())
        return;
    // The cell is taken out of the mask before it is deleted.
    GetMaskObject()->RemoveGP(found->second);
    delete found->second;
    FSummaryCells.erase(found);
}

TQuorGridTableSummaryCellGraphic*
TQuorGridTableSummaryGraphicBase::GetSummaryCell(const TQuorGridTableColumnBase* column) const {
    const auto found = FSummaryCells.find(column);
    return found == FSummaryCells.end() ? nullptr : found->second;
}

void TQuorGridTableSummaryGraphicBase::UpdateGraphicFixedState(TQuorGridTableColumnBase* column) {
    TQuorGridTableSummaryCellGraphic* cell = GetSummaryCell(column);
    if (!cell)
        return;
    // Columns fixed to the left or right do not scroll horizontally, so their cells are fixed on x
    // and kept out of the mask. Other columns' cells are added to it.
    const bool fixed = column->GetFixedKind() == TQuorGridColumnFixedKind::FixedLeft ||
                       column->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight;
    SetFixedGPX(cell, fixed);
    if (fixed)
        GetMaskObject()->RemoveGP(cell);
    else
        GetMaskObject()->AddGP(cell);
}

void TQuorGridTableSummaryGraphicBase::UpdateSummaryCellsData() {
    // Only marks cells dirty; each cell reloads in its next PaintEvent.
    for (const auto& [column, cell] : FSummaryCells)
        cell->SetDirtyData();
}

bool TQuorGridTableSummaryGraphicBase::IsInGroupRow() const {
    // Summaries sit in the group row only for a group-row strip when the view places group
    // summaries in the row.
    return IsGroupRowSummary() &&
           FView->GetOptions().GetGroupSummaryPlace() == TQuorGridGroupSummaryPlace::GroupSummaryRow;
}

void TQuorGridTableSummaryGraphicBase::UpdateCellsLayout() {
    // A hidden strip keeps its old layout; it is laid out when shown and called again.
    if (!GetVisibility())
        return;
    const int indent = GetLeftIndent();
    const int lineHeight = FView->GetHeaderTextHeight();
    const bool inRow = IsInGroupRow();
    const TQuorGridTableViewGraphic* root = FView->GetTableGraphic();
    const int headerIndent = root->GetHeaderIndent();
    const int captionRight = inRow ? GetCaptionRight() : 0;
    for (const auto& [key, cell] : FSummaryCells) {
        TQuorGridTableColumnBase* column = cell->GetTableColumn();
        const TQuorGridColumnPrimitive* header = column->GetGPrimitive();
        // A cell is shown only when its header exists, is visible, and the view shows the column.
        const bool visible = header && header->GetVisibility() && FView->IsColumnVisible(column);
        cell->SetVisibility(visible);
        if (!visible)
            continue;
        UpdateGraphicFixedState(column);
        // Header positions include the header indent, which the strip does not have. For example,
        // a header spanning 120..220 with headerIndent 20 gives 100..200.
        TRect r(header->GetLeft() - headerIndent, 0, header->GetRect().Right - headerIndent, 0);
        const bool carriesIndent = FView->HasGroupIndent(column);
        // The column carrying the group indent starts indent further right, clamped so Left never
        // passes Right. For example, 100..200 with indent 40 becomes 140..200.
        if (carriesIndent)
            r.Left = std::min(r.Right, r.Left + indent);
        // Inside a group row, the indent column gives up GroupIndentWidth at its right edge while
        // the other columns shift left by that width. Then every cell moves left by the strip's
        // indent.
        if (inRow) {
            if (carriesIndent)
                r.Right = std::max(r.Left, r.Right - TQuorGridTableView::GroupIndentWidth);
            else
                r.Offset(-TQuorGridTableView::GroupIndentWidth, 0);
            r.Offset(-indent, 0);
        }
        const TQuorGridCellLines lines = FView->GetColumnCellLines(column);
        const int span = lines.Count;
        const int line = lines.First;
        // Inside a group row the cells share the row's lines and keep clear of its caption.
        const int rowLines = std::max(1, FView->GetRowLineCount());
        const int step = inRow ? std::max(lineHeight, GetHeight() / rowLines) : lineHeight + 4;
        // A cell that overlaps the group caption starts right of it; if less than
        // MinInRowCellWidth remains, the cell is hidden.
        if (inRow && r.Left < captionRight) {
            r.Left = std::min(r.Right, captionRight);
            if (r.Width() < MinInRowCellWidth) {
                cell->SetVisibility(false);
                continue;
            }
        }
        r.Top = line * step;
        r.Bottom = r.Top + step * span;
        cell->SetRect(r);
    }
}

// The original mask is kept so UpdateMask always shifts from it and never shifts twice.
void TQuorGridTableSummaryGraphicBase::SetMask(const TRect& maskRect) {
    FOrigMask = maskRect;
    GetMaskObject()->setRect(maskRect);
}

void TQuorGridTableSummaryGraphicBase::UpdateMask(int leftIndent) {
    TRect mask = FOrigMask;
    // For example, an original left of 50 with leftIndent 20 gives 30, however often this is
    // called.
    mask.Left -= leftIndent;
    GetMaskObject()->setRect(mask);
}

void TQuorGridTableSummaryGraphicBase::UpdateBorder() {
    // A strip inside a group row draws no grid lines of its own.
    FHasBorder = !IsInGroupRow();
}

void TQuorGridTableSummaryGraphicBase::PaintEvent(TQuorPainter& painter) {
    if (!FHasBorder)
        return;
    const TQuorGridViewOptions& options = FView->GetOptions();
    // Grid lines are at least 1 pixel. Only the bottom and right edges are drawn.
    const int width = std::max(1, options.GetGridLineWidth());
    const TRect r(0, 0, GetWidth(), GetHeight());
    DrawGridLine(painter, FView, TRect(r.Left, r.Bottom - width, r.Right, r.Bottom));
    DrawGridLine(painter, FView, TRect(r.Right - width, r.Top, r.Right, r.Bottom));
}

// --- Footer strip -------------------------------------------------------------------------------------------

TQuorGridTableFooterSummaryGraphic::TQuorGridTableFooterSummaryGraphic(TQuorGraphicPrimitive* parent,
                                                                       TQuorGridTableView* view)
    : TQuorGridTableSummaryGraphicBase(parent, view) {
    SetZIndex(ZIndex);
}

TQuorGridTableSummaryCellGraphic* TQuorGridTableFooterSummaryGraphic::CreateSummaryCell(TQuorGridTableColumnBase* column) {
    auto* cell = new TQuorGridTableFooterSummaryCellGraphic(this, GetView(), column);
    // Gives footer cells the footer hit ID so hit tests can tell them from group summary cells.
    cell->SetID(int(TQuorGridHitInfo::hitFooterSummaryCell));
    return cell;
}

// --- Group strip --------------------------------------------------------------------------------------------

TQuorGridTableGroupSummaryGraphic::TQuorGridTableGroupSummaryGraphic(TQuorGraphicPrimitive* parent,
                                                                     TQuorGridTableVirtualRow* row)
    : TQuorGridTableSummaryGraphicBase(parent, row->GetView())
    , FRow(row) {
    SetZIndex(ZIndex);
}

// A Group virtual row uses its grid row's group, and any other type except Summary has none. A
// Summary line climbs GetSummaryLevel parents from the row's group: level 0 is the row's own group
// and level 2 its grandparent. The result is null once a parent index is negative.
TQuorGridModelGroup* TQuorGridTableGroupSummaryGraphic::GetModelGroup() const {
    const TQuorGridRow* row = FRow->GetGridRow();
    TQuorGridModelGroup* group = row ? row->GetModelGroup() : nullptr;
    if (FRow->GetType() != TQuorGridTableVirtualRowType::Summary)
        return FRow->GetType() == TQuorGridTableVirtualRowType::Group ? group : nullptr;
    // Footer lines follow the row that ends their groups, innermost first.
    TQuorGridModelController& controller = GetView()->GetModelController();
    for (int level = 0; group && level < FRow->GetSummaryLevel(); ++level)
        group = group->ParentIndex >= 0 ? controller.ModelGroup(group->ParentIndex) : nullptr;
    return group;
}

int TQuorGridTableGroupSummaryGraphic::GetLeftIndent() const {
    const TQuorGridModelGroup* group = GetModelGroup();
    if (!group)
        return 0;
    // A group row is indented by its level; a footer line like the rows of the group it closes.
    if (FRow->GetType() == TQuorGridTableVirtualRowType::Group)
        return group->Depth * TQuorGridTableView::GroupIndentWidth;
    const bool outlook =
        GetView()->GetOptions().GetGroupRowStyle() == TQuorGridGroupRowStyle::GroupMicrosoftOutlook;
    return (group->Depth + (outlook ? 0 : 1)) * TQuorGridTableView::GroupIndentWidth;
}

// The caption's right edge is found from the group row's left, its text start and the measured
// width of its "Caption: value" text. It is converted to the strip's coordinates and padded by
// BoxInset; UpdateCellsLayout keeps the cells right of it.
int TQuorGridTableGroupSummaryGraphic::GetCaptionRight() const {
    const TQuorGridTableGroupRowGraphic* groupRow = FRow->GetGroupGraphic();
    const TQuorGridTableView* view = GetView();
    const TQuorGridMetrics& metrics = view->GetGrid()->GetMetrics();
    const int textWidth =
        metrics.BoundedText(view->ZoomedFont(view->GetOptions().GetGroupRowFont()), groupRow->GetText(), false).cx;
    const int captionRight = groupRow->GetLeft() + groupRow->GetTextLeft() + textWidth;
    return captionRight - GetLeft() + TQuorGridTableSummaryCellGraphic::BoxInset;
}

bool TQuorGridTableGroupSummaryGraphic::IsGroupRowSummary() const {
    const TQuorGridRow* row = FRow->GetGridRow();
    // Both the virtual row and its bound grid row must be group rows.
    return FRow->GetType() == TQuorGridTableVirtualRowType::Group && row &&
           row->GetType() == TQuorGridRowType::GroupRow;
}

TQuorGridTableSummaryCellGraphic* TQuorGridTableGroupSummaryGraphic::CreateSummaryCell(TQuorGridTableColumnBase* column) {
    return new TQuorGridTableGroupSummaryCellGraphic(this, FRow, column);
}

// Repaints the row only when the summaries are drawn inside it, so hover changes show there.
void TQuorGridTableGroupSummaryGraphic::RepaintGroupRow() {
    if (GetView()->GetOptions().GetGroupSummaryPlace() == TQuorGridGroupSummaryPlace::GroupSummaryRow)
        FRow->Repaint();
}

void TQuorGridTableGroupSummaryGraphic::MousePressEvent(const TPoint& point, TMouseButton button, TShiftState shift) {
    TQuorGraphicPrimitive::MousePressEvent(point, button, shift);
    PressFromCell(button, shift);
}

void TQuorGridTableGroupSummaryGraphic::PressFromCell(TMouseButton button, TShiftState shift) {
    const TQuorGraphicControl* control = GraphicControl();
    const bool dragging = control && control->DragDropState() == TQuorDragDropState::dragActive;
    // Only plain left presses focus a row; right presses, double clicks and presses during an
    // active drag are ignored.
    if (button != TMouseButton::mbLeft || shift.testFlag(ssDouble) || dragging)
        return;
    const TQuorGridModelGroup* group = GetModelGroup();
    const TQuorGridRow* row = FRow->GetGridRow();
    // A group row focuses its own grid row, while a footer line focuses the header row of the
    // group it closes. Nothing is focused when neither is known.
    const int rowIndex = FRow->GetType() == TQuorGridTableVirtualRowType::Group && row ? row->GetRowIndex()
                         : group                                                   ? group->RowIndex
                                                                                   : -1;
    if (rowIndex >= 0)
        GetView()->SetFocusedRowIndex(rowIndex, shift, eaActivateByMousePress);
}

void TQuorGridTableGroupSummaryGraphic::MouseOverEvent(const TPoint& point) {
    TQuorGridTableSummaryGraphicBase::MouseOverEvent(point);
    RepaintGroupRow();
}

void TQuorGridTableGroupSummaryGraphic::MouseOutEvent() {
    TQuorGridTableSummaryGraphicBase::MouseOutEvent();
    RepaintGroupRow();
}

// --- Footer panel -------------------------------------------------------------------------------------------

TQuorGridTableFooterGraphic::TQuorGridTableFooterGraphic(TQuorGraphicPrimitive* parent, TQuorGridTableView* view)
    : TQuorGraphicPrimitive(parent)
    , FSummaryGraphic(new TQuorGridTableFooterSummaryGraphic(this, view)) {}

void TQuorGridTableFooterGraphic::LayoutFooter(int headerIndent) {
    // The strip begins after the header indent; its right edge is never left of its start, so a
    // narrow footer gives an empty strip rather than a negative width.
    FSummaryGraphic->SetRect(TRect(headerIndent, 0, std::max(headerIndent, GetWidth()), GetHeight()));
    FSummaryGraphic->UpdateBorder();
    FSummaryGraphic->UpdateCellsLayout();
}

// --- Summary action -----------------------------------------------------------------------------------------

TQuorGridSummaryAction::TQuorGridSummaryAction(TQuorGridSummaryType type, TQuorGridTableView* view,
                                               TQuorGridSummaryTarget target, QObject* parent)
    : QAction(parent)
    , FType(type)
    , FView(view)
    , FTarget(target) {
    // The action is checkable, and triggering it runs Execute.
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this] { Execute(); });
}

void TQuorGridSummaryAction::Execute() {
    const TQuorGridColumnBase* column = FView->GetColumn(FTarget.ColumnIndex);
    TQuorGridModelDataBinding* binding = column ? column->GetDataBinding() : nullptr;
    // A column missing or without a binding is ignored.
    if (!binding)
        return;
    TQuorGridSummary& summary = FView->GetModelController().GetSummary();
    TQuorGridModelController& controller = FView->GetModelController();
    // A negative group column index means a footer setting. BeginUpdate and EndUpdate wrap the
    // change so it is applied as one update.
    if (FTarget.GroupColumnIndex < 0) {
        controller.BeginUpdate();
        summary.SetFooterSetting(binding, binding->GetSummaryRole(), FType);
        controller.EndUpdate();
        return;
    }
    TQuorGridColumnBase* grouping = FView->GetColumn(FTarget.GroupColumnIndex);
    const std::vector<TQuorGridColumnBase*>& groups = FView->GetGroups();
    TQuorGridModelDataBinding* groupBinding = grouping ? grouping->GetDataBinding() : nullptr;
    // The grouping column must still be one of the view's groups when the action runs.
    if (!groupBinding || std::find(groups.begin(), groups.end(), grouping) == groups.end())
        return; // no longer grouped by that column
    controller.BeginUpdate();
    summary.SetGroupSetting(groupBinding, binding, FType, binding->GetSummaryRole());
    controller.EndUpdate();
}

} // namespace Quor
