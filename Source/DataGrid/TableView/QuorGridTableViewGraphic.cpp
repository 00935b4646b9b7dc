/*
 * Builds and drives the table view's tree of primitives. It covers a header line of column
 * headers, each with a sort icon, a filter button and an optional embedded editor, plus a corner
 * quick button and drag objects that resize a column's width or its header line count. The root
 * stacks the header, the new row, the frozen rows, the scrolling rows panel, the footer, the
 * filter strip and the fixed-column separators. UpdateLayout alternates PlaceFrame and
 * UpdateScrollBars, and the rows layout binds only the rows at the current vertical scroll value.
 * Keys pass through ShortcutOverrideEvent and then KeyPressEvent, which send them to navigation,
 * editing, the clipboard or the view's action shortcuts.
 */
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"

#include "Base/QuorEmbedGraphicPrimitive.h"
#include "Base/QuorGraphicControl.h"
#include "Base/QuorPainter.h"
#include "Base/QuorStyledControls.h"
#include "Base/QuorText.h"
#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridFieldChooser.h"
#include "DataGrid/TableView/QuorGridQuickCustomization.h"
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "DataGrid/TableView/QuorGridTableRowGraphics.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridFilterPanel.h"
#include "DataGrid/View/QuorGridMetrics.h"
#include "DataGrid/View/QuorGridViewActions.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quor {

namespace {

// The static cast trusts the column's view to be a TQuorGridTableView and does no runtime check;
// the result is dereferenced straight away by its callers.
TQuorGridTableView* TableViewOf(const TQuorGridColumnBase* column) {
    return static_cast<TQuorGridTableView*>(column->GetView());
}

} // namespace

// --- Column header ----------------------------------------------------------------------------------------

TQuorGridTableColumnGraphic::TQuorGridTableColumnGraphic(TQuorGraphicPrimitive* parent,
                                                         TQuorGridColumnBase* column)
    : TQuorGridColumnPrimitive(parent, column) {
    // The header is pinned vertically, so it stays on top while rows scroll; whether it is also
    // pinned horizontally is decided per column in LayoutHeader, from the column's fixed kind.
    SetStyleName(QStringLiteral("headeritemstyle"));
    SetFixedGPY(this, true);
}

// Draws the themed section, then the sort icon when the column is sorted, then the caption in
// whatever content rectangle is left. Without a column or a platform QPainter nothing is drawn,
// because the section background needs the QPainter.
void TQuorGridTableColumnGraphic::PaintEvent(TQuorPainter& painter) {
    TQuorGridColumnBase* column = GetColumn();
    QPainter* canvas = painter.PlatformCanvas();
    if (!column || !canvas)
        return;
    PaintBackground(painter, *canvas);
    const TQuorGridTableView* view = TableViewOf(column);
    const float zoom = view->GetOptions().GetZoomFactor();
    TRect text = ContentRect();
    const TQuorGridSortOrder order = view->GetColumnSortOrder(column);
    if (order != TQuorGridSortOrder::SortNone) {
        // The indicator at the right end of the content; the caption keeps the rest.
        const int side = int(Round(TQuorGridMetrics::SmallIconSize * zoom));
        const int margin = int(Round(TQuorGridMetrics::HeaderMargin * zoom));
        // Clamped to the content's left edge, so in a header narrower than the icon the icon
        // starts at the content edge instead of left of it.
        const int left = std::max(text.Left, text.Right - side);
        const int top = text.Top + (text.Height() - side) / 2;
        const QImage& icon = view->GetGrid()->GetThemeManager().GetIcon(
            order == TQuorGridSortOrder::SortAscending ? TQuorThemeManager::SortIndicatorDESCIcon
                                                       : TQuorThemeManager::SortIndicatorASCIcon,
            TSize{side, side});
        painter.DrawBitmap(TRect(left, top, left + side, top + side), icon, false);
        // The caption loses the icon's width and one margin; the max keeps Right from passing
        // Left. Example: content 10..110, side 16, margin 4 gives a caption area of 10..90.
        text.Right = std::max(text.Left, text.Right - side - margin);
    }
    PaintCaption(painter, text);
}

// Fills the primitive's pixel rectangle, converted to logical coordinates by FromPixelRect, with
// the platform style's header section, including hover, pressed and position states. It then tints
// the result with the column's decoration colour.
void TQuorGridTableColumnGraphic::PaintBackground(TQuorPainter& painter, QPainter& canvas) const {
    QWidget* widget = GraphicControl();
    QStyleOptionHeader option;
    option.initFrom(widget);
    option.rect = painter.FromPixelRect(TRect(0, 0, GetWidth(), GetHeight())).toAlignedRect();
    option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
    // The pointer over the filter button or the header editor is over the header.
    if (IsMouseOverRecursive())
        option.state |= QStyle::State_MouseOver;
    // Sunken only while the left button is held and the pointer is over the header itself, not
    // over a child such as the filter button or the embedded editor.
    if (IsLeftButtonPressed() && IsMouseOver())
        option.state |= QStyle::State_Sunken;
    // The position tells the style whether to draw the section as the first, a middle or the last
    // of the header line, as flagged by SetFirstLast in LayoutHeader.
    option.position = IsFirst() ? QStyleOptionHeader::Beginning
                                : (IsLast() ? QStyleOptionHeader::End : QStyleOptionHeader::Middle);
    // The style's own sort arrow stays off; PaintEvent draws the theme's icon instead, so only one
    // indicator ever appears.
    option.sortIndicator = QStyleOptionHeader::None;
    PaintHeaderSection(canvas, option, widget);
    // A zero decoration colour means no tint. The fill is drawn at DecorationOpacity times the
    // current opacity, and the previous opacity is restored afterwards so later drawing is not
    // faded.
    if (const TAlphaColor decoration = GetColumn()->GetDecorationColor()) {
        const float opacity = painter.GetOpacity();
        painter.SetOpacity(opacity * DecorationOpacity);
        painter.FillRect(TRect(0, 0, GetWidth(), GetHeight()), decoration);
        painter.SetOpacity(opacity);
    }
}

// The room for icon and caption: inside a zoomed margin on every side, to the right of a visible
// header editor plus one margin, and to the left of the filter button. Example: width 120, margin
// 3, editor right edge 40, button 16 wide gives Left 43 and Right 101.
TRect TQuorGridTableColumnGraphic::ContentRect() const {
    const float zoom = TableViewOf(GetColumn())->GetOptions().GetZoomFactor();
    const int margin = int(Round(TQuorGridMetrics::HeaderMargin * zoom));
    TRect content(margin, margin, GetWidth() - margin, GetHeight() - margin);
    if (FColumnEditorGP && FColumnEditorGP->GetVisibility())
        content.Left = std::max(content.Left, FColumnEditorGP->GetRect().Right + margin);
    if (FFilterButtonGP)
        content.Right -= FFilterButtonGP->GetWidth();
    // A header too narrow for its parts gets an empty rectangle rather than one whose right edge
    // lies before its left.
    content.Right = std::max(content.Left, content.Right);
    return content;
}

void TQuorGridTableColumnGraphic::PaintCaption(TQuorPainter& painter, const TRect& rect) const {
    const TQuorGridColumnBase* column = GetColumn();
    const TQuorGridTableView* view = TableViewOf(column);
    TAlphaColor color = view->GetOptions().GetColumnTextColor();
    // A zero colour in the options means none was set, so the control palette's button text colour
    // is used; without a control the zero colour stays.
    if (color == 0 && GraphicControl())
        color = FromQColor(GraphicControl()->palette().color(QPalette::ButtonText));
    painter.SetFont(view->GetHeaderFont(column));
    painter.SetTextColor(color);
    const QImage& icon = column->GetIcon();
    // The cells' rule: the column's elide mode, an ellipsis where the caption does not fit.
    paint_icon_and_text(painter, rect, icon.isNull() ? nullptr : &icon, column->GetCaption(),
                        column->GetTextAlignment(), column->GetTextVerticalAlignment(),
                        column->GetTextElideMode(), column->GetIconApperance(), 0,
                        TQuorGridEditor::IconSpacing, nullptr, QString(), false, nullptr);
}

// Keeps the embedded header editor in step with the column. When the column's editor object
// differs from FColumnEditorSource, the old embedded primitive is deleted and a new one wraps a
// freshly created widget. Later layouts only reposition it, and a column without an editor ends
// with no primitive at all.
void TQuorGridTableColumnGraphic::LayoutColumnEditor() {
    const auto* table = dynamic_cast<const TQuorGridTableColumn*>(GetColumn());
    TQuorGridTableColumnEditor* editor = table ? table->GetColumnEditor() : nullptr;
    if (editor != FColumnEditorSource) {
        delete FColumnEditorGP;
        FColumnEditorGP = nullptr;
        FColumnEditorSource = editor;
        if (editor) {
            FColumnEditorGP = new TQuorEmbedGraphicPrimitive(this);
            FColumnEditorGP->SetWidget(editor->CreateEditorWidget());
        }
    }
    // Without an embedded widget there is nothing to size; ContentRect then ignores the editor
    // because the primitive is absent.
    if (!FColumnEditorGP || !FColumnEditorGP->GetWidget())
        return;
    // At the left inside the margin, as wide as the control wants but never over half the header.
    const float zoom = TableViewOf(GetColumn())->GetOptions().GetZoomFactor();
    // The size hint is in the widget's logical pixels while primitives are laid out in device
    // pixels, so it is scaled by the control's scale factor and rounded up.
    const float scale = GraphicControl() ? GraphicControl()->GetScaleFactor() : 1.0f;
    const int margin = int(Round(TQuorGridMetrics::HeaderMargin * zoom));
    const QWidget* control = FColumnEditorGP->GetWidget();
    const int logical =
        std::clamp(control->sizeHint().width(), control->minimumWidth(), control->maximumWidth());
    const int wanted = int(std::ceil(logical * scale));
    // Never more than half the header minus a margin, and never negative. Example: header 100
    // wide, margin 4, wanted 80 gives min(80, 46) = 46.
    const int width = std::max(0, std::min(wanted, GetWidth() / 2 - margin));
    FColumnEditorGP->SetRect(TRect(margin, margin, margin + width, std::max(margin, GetHeight() - margin)));
    // A zero width hides the editor, and ContentRect then gives its room back to the caption.
    FColumnEditorGP->SetVisibility(width > 0);
}

// A release counts as a click on the caption only when it does not end a double-click fit, passes
// the click check, and lies neither on a width-sizing edge nor in the line-count zone. Only then
// does the column's DoClick run with the shift state.
void TQuorGridTableColumnGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                    TShiftState shift) {
    TQuorGridColumnPrimitive::MouseReleaseEvent(point, button, shift);
    // Reads and clears the flag in one step, so only the first release after a best fit is
    // skipped.
    const bool fitted = std::exchange(FFittedOnPress, false);
    if (GetColumn() && !fitted && CheckClickEvent(point, button, shift) && !ColumnToSize(point) &&
        !InLineSizingZone(point))
        GetColumn()->DoClick(shift);
}

void TQuorGridTableColumnGraphic::MouseDoubleClickEvent(const TPoint& point, TMouseButton button,
                                                        TShiftState shift) {
    TQuorGridColumnPrimitive::MouseDoubleClickEvent(point, button, shift);
    // A left double-click on a sizing edge fits the column that edge belongs to, which may be the
    // previous column when the left edge was hit.
    if (button == TMouseButton::mbLeft)
        if (TQuorGridTableColumnBase* column = ColumnToSize(point)) {
            column->BestFit();
            FFittedOnPress = true; // the edge has moved: the release that follows is no click on the caption
        }
}

// Finds which column a press here would resize. The rightmost SizingZone pixels resize this column
// and the leftmost resize the previous visible column on the same header line, each only when the
// view allows sizing it. Example with a zone of 4 on a header 100 wide: x 97 sizes this column, x
// 2 the previous one, x 50 none.
TQuorGridTableColumnBase* TQuorGridTableColumnGraphic::ColumnToSize(const TPoint& point) const {
    auto* column = dynamic_cast<TQuorGridTableColumnBase*>(GetColumn());
    if (!column || point.Y < 0 || point.Y >= GetHeight())
        return nullptr;
    const TQuorGridTableView* view = column->GetTableView();
    if (point.X >= GetWidth() - SizingZone && point.X < GetWidth() && view->CanSizeColumn(column))
        return column;
    if (point.X >= 0 && point.X < SizingZone)
        if (TQuorGridTableColumnBase* previous = view->GetPrevColumnInRow(column);
            previous && view->CanSizeColumn(previous))
            return previous;
    return nullptr;
}

// The line-count zone is the bottom strip, with Y strictly greater than Height minus SizingZone
// and up to Height, across the full width. It is active only when the view lets this column's
// header line span change, which the base table view refuses.
bool TQuorGridTableColumnGraphic::InLineSizingZone(const TPoint& point) const {
    auto* column = dynamic_cast<TQuorGridTableColumnBase*>(GetColumn());
    if (!column || point.X < 0 || point.X >= GetWidth() || point.Y <= GetHeight() - SizingZone ||
        point.Y > GetHeight())
        return false;
    return column->GetTableView()->IsColumnRowSizable(column);
}

void TQuorGridTableColumnGraphic::MouseMoveEvent(const TPoint& point, TShiftState shift) {
    TQuorGridColumnPrimitive::MouseMoveEvent(point, shift);
    // The line-count zone wins over a width edge in a bottom corner, matching the order
    // CreateDragDropObject uses.
    SetCursor(InLineSizingZone(point) ? crVSplit : ColumnToSize(point) ? crHSplit : crDefault);
}

bool TQuorGridTableColumnGraphic::CanMoveColumn() const {
    auto* column = static_cast<TQuorGridTableColumnBase*>(GetColumn());
    if (!column)
        return false;
    return TableViewOf(column)->CanMoveColumn(column);
}

// A drag may start for line sizing, width sizing or moving the column; CreateDragDropObject checks
// these in the same order to decide which object it makes.
bool TQuorGridTableColumnGraphic::StartDragDropEvent(const TPoint& point) {
    return InLineSizingZone(point) || ColumnToSize(point) != nullptr || CanMoveColumn();
}

// Sizing objects get the press point in site coordinates, while the move object from the view gets
// the local point; the trailing true makes the sizing object change the line span instead of the
// width.
TQuorDragDropObject* TQuorGridTableColumnGraphic::CreateDragDropObject(const TPoint& point) {
    if (InLineSizingZone(point))
        return new TQuorGridTableColumnSizingObject(this, static_cast<TQuorGridTableColumnBase*>(GetColumn()),
                                                    MapToSite(point), true);
    if (TQuorGridTableColumnBase* column = ColumnToSize(point))
        return new TQuorGridTableColumnSizingObject(this, column, MapToSite(point));
    auto* column = static_cast<TQuorGridTableColumnBase*>(GetColumn());
    return CanMoveColumn() ? TableViewOf(column)->CreateColumnDragObject(this, column, point) : nullptr;
}

// Only column-move drags can land on a header; the drag object itself judges the target column and
// the local point.
bool TQuorGridTableColumnGraphic::CheckDragDropEvent(const TPoint& point,
                                                     TQuorDragDropObject* dragDropObject) {
    auto* drag = dynamic_cast<TQuorGridTableDragColumnObject*>(dragDropObject);
    return drag && GetColumn() &&
           drag->CheckDropColumnTarget(static_cast<TQuorGridTableColumnBase*>(GetColumn()), point);
}

// With header hints on, hovering a header that is clipped by the horizontal viewport sets the
// caption as the grid's tooltip; MouseOutEvent clears it again.
void TQuorGridTableColumnGraphic::MouseOverEvent(const TPoint& point) {
    TQuorGridColumnPrimitive::MouseOverEvent(point);
    Update(); // the hover look, and the filter button that shows while the pointer is over the header
    auto* column = static_cast<TQuorGridTableColumnBase*>(GetColumn());
    if (!column)
        return;
    TQuorGridTableView* view = TableViewOf(column);
    if (view->GetOptions().GetColumnHeaderHints() && !view->IsShowingOnView(column))
        view->GetGrid()->setToolTip(column->GetCaption());
}

void TQuorGridTableColumnGraphic::MouseOutEvent() {
    TQuorGridColumnPrimitive::MouseOutEvent();
    Update();
    if (auto* column = static_cast<TQuorGridTableColumnBase*>(GetColumn()))
        TableViewOf(column)->GetGrid()->setToolTip(QString());
}

// The button exists only while both the view options and the column allow filtering; otherwise it
// is deleted so ContentRect gets its room back. Once created it is only repositioned, as a zoomed
// square whose left edge sits RightInset zoomed pixels in from the header's right edge and Top
// zoomed pixels down.
void TQuorGridTableColumnGraphic::LayoutFilterButton() {
    auto* column = static_cast<TQuorGridTableColumnBase*>(GetColumn());
    const auto* table = dynamic_cast<const TQuorGridTableColumn*>(column);
    const bool enabled =
        table && TableViewOf(column)->GetOptions().GetFilterEnabled() && table->GetFilterEnabled();
    if (!enabled) {
        delete FFilterButtonGP;
        FFilterButtonGP = nullptr;
        return;
    }
    if (!FFilterButtonGP)
        FFilterButtonGP = new TQuorGridTableColumnFilterButton(this, column);
    const float zoom = TableViewOf(column)->GetOptions().GetZoomFactor();
    const int size = int(Round(TQuorGridTableColumnFilterButton::Size * zoom));
    const int x = GetWidth() - int(Round(TQuorGridTableColumnFilterButton::RightInset * zoom));
    const int y = int(Round(TQuorGridTableColumnFilterButton::Top * zoom));
    FFilterButtonGP->SetRect(TRect(x, y, x + size, y + size));
}

// --- Filter button ----------------------------------------------------------------------------------------

TQuorGridTableColumnFilterButton::TQuorGridTableColumnFilterButton(TQuorGridTableColumnGraphic* header,
                                                                   TQuorGridTableColumnBase* column)
    : TQuorGraphicPrimitive(header)
    , FHeader(header)
    , FColumn(column) {
    // The id lets hit testing report a filter-button hit, and the z-index lies above the header
    // line's.
    SetID(int(TQuorGridHitInfo::hitColumnFilterButton));
    SetZIndex(TQuorGridTableHeaderGraphic::ZIndex + 5);
    SetCursor(crHandPoint);
}

// Lets the hit info name the column this button belongs to.
int TQuorGridTableColumnFilterButton::HitColumnIndex() const {
    return FColumn->GetIndex();
}

// The icon shows while the pointer is over the button or its header, or whenever the column has a
// filter condition, so filtered columns stay marked; the bold icon appears only when the button
// itself is hovered.
void TQuorGridTableColumnFilterButton::PaintEvent(TQuorPainter& painter) {
    const auto* table = dynamic_cast<const TQuorGridTableColumn*>(FColumn);
    const bool filtered = table && table->GetFilterCondition();
    const bool over = IsMouseOver();
    if (!over && !FHeader->IsMouseOver() && !filtered)
        return;
    const TQuorGridTableView* view = TableViewOf(FColumn);
    const QImage& icon = view->GetGrid()->GetThemeManager().GetIcon(
        over ? TQuorThemeManager::FilterToolButtonBoldIcon : TQuorThemeManager::FilterToolButtonIcon,
        TSize{GetWidth(), GetHeight()});
    painter.DrawBitmap(TRect(0, 0, GetWidth(), GetHeight()), icon, false);
}

// Opens the column's filter pop-up at the button's bottom-left corner. The site point is in device
// pixels and is divided by the grid's scale factor before mapToGlobal, which works in logical
// coordinates. Example: corner (200, 40) at scale 2 gives widget point (100, 20).
void TQuorGridTableColumnFilterButton::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                         TShiftState shift) {
    if (!CheckClickEvent(point, button, shift))
        return;
    auto* table = dynamic_cast<TQuorGridTableColumn*>(FColumn);
    TQuorGridTableView* view = TableViewOf(FColumn);
    TQuorCustomDataGrid* grid = view->GetGrid();
    const float scale = grid->GetScaleFactor();
    const TPoint corner = MapToSite(TPoint(0, GetHeight()));
    view->ShowColumnFilterPopup(table,
                                grid->mapToGlobal(QPoint(int(corner.X / scale), int(corner.Y / scale))));
}

// The header repaints because the button's own PaintEvent depends on hover over the header as well
// as over the button.
void TQuorGridTableColumnFilterButton::MouseOverEvent(const TPoint& point) {
    TQuorGraphicPrimitive::MouseOverEvent(point);
    FHeader->Update();
}

void TQuorGridTableColumnFilterButton::MouseOutEvent() {
    TQuorGraphicPrimitive::MouseOutEvent();
    FHeader->Update();
}

// A drop over the button is judged as a drop on the header below it, with the point carried
// through site coordinates into the header's local space.
bool TQuorGridTableColumnFilterButton::CheckDragDropEvent(const TPoint& point,
                                                          TQuorDragDropObject* dragDropObject) {
    return FHeader->CheckDragDropEvent(FHeader->LocalPointFromSite(MapToSite(point)), dragDropObject);
}

// --- Column sizing ----------------------------------------------------------------------------------------

TQuorGridTableColumnSizingObject::TQuorGridTableColumnSizingObject(TQuorGraphicPrimitive* source,
                                                                   TQuorGridTableColumnBase* column,
                                                                   const TPoint& sitePos, bool lineCount)
    : TQuorDragDropObject(source)
    , FColumn(column)
    , FStart(sitePos)
    , FOrient(lineCount) {
    // FOrient true sizes the header's line span under a vertical split cursor, false sizes the
    // width under a horizontal one; FDeltaX and FDeltaY hold the change shown so far.
    SetImmediateStart(true);
    SetCursor(lineCount ? crVSplit : crHSplit);
    SetAcceptedCursor(lineCount ? crVSplit : crHSplit);
}

// Height of one header line: the header's height divided by its line span, with both floored at 1
// so neither this division nor the one in SizedLineCount divides by zero.
int TQuorGridTableColumnSizingObject::LineHeight() const {
    const int lines = std::max(1, FColumn->GetTableView()->GetColumnRowSpan(FColumn));
    return std::max(1, FColumn->GetGPrimitive()->GetHeight() / lines);
}

// The current span plus the vertical drag in whole lines, rounded to the nearest, never below one.
// Example: span 2, line height 20, dragged 27 down gives 1.35, which rounds to 1, so 3 lines;
// dragged 50 up gives -2.5, which rounds to -3 away from zero, so max(1, -1) = 1.
int TQuorGridTableColumnSizingObject::SizedLineCount() const {
    const int lines = FColumn->GetTableView()->GetColumnRowSpan(FColumn);
    return std::max(1, lines + int(std::lround(double(FDeltaY) / LineHeight())));
}

// The first visible column's header also carries the group indent, GroupIndentWidth per grouped
// column, which is removed to get the width the column itself owns. Example: three grouped columns
// put 60 pixels in front, so a header 160 wide stands for a column width of 100.
int TQuorGridTableColumnSizingObject::HeaderWidthWithoutIndent() const {
    const TQuorGridTableView* view = FColumn->GetTableView();
    const int indent = view->HasGroupIndent(FColumn)
                           ? view->GetGroupColumnCount() * TQuorGridTableView::GroupIndentWidth
                           : 0;
    return FColumn->GetGPrimitive()->GetWidth() - indent;
}

// Both modes repaint the root only when the shown delta changes, so pointer moves that give the
// same result cost nothing.
void TQuorGridTableColumnSizingObject::MoveEvent(const TPoint& pos) {
    TQuorDragDropObject::MoveEvent(pos);
    const TQuorGridTableView* view = FColumn->GetTableView();
    if (FOrient) {
        if (pos.Y - FStart.Y == FDeltaY)
            return;
        FDeltaY = pos.Y - FStart.Y;
        if (TQuorGraphicPrimitive* root = view->GetViewGraphic())
            root->Update();
        return;
    }
    const int width = HeaderWidthWithoutIndent();
    // The dragged width is kept within the view's limits; the upper bound is lifted to the minimum
    // when the maximum is smaller, because std::clamp needs low <= high. Example: width 100
    // dragged 30 right with limits 20..110 gives 110, so FDeltaX is 10.
    const int wanted =
        std::clamp(width + (pos.X - FStart.X), view->GetColumnMinWidth(FColumn),
                   std::max(view->GetColumnMinWidth(FColumn), view->GetColumnMaxWidth(FColumn)));
    if (wanted - width == FDeltaX)
        return;
    FDeltaX = wanted - width;
    if (TQuorGraphicPrimitive* root = view->GetViewGraphic())
        root->Update();
}

// Line mode writes the new span through the view and repaints. Width mode sets the column width
// from the current header width plus the delta; with no change it only repaints the root.
void TQuorGridTableColumnSizingObject::AcceptEvent() {
    if (FOrient) {
        FColumn->GetTableView()->SetColumnRowSpan(FColumn, SizedLineCount());
        if (TQuorGraphicPrimitive* root = FColumn->GetView()->GetViewGraphic())
            root->Update();
        return;
    }
    if (FDeltaX != 0)
        FColumn->SetWidth(HeaderWidthWithoutIndent() + FDeltaX);
    else if (TQuorGraphicPrimitive* root = FColumn->GetView()->GetViewGraphic())
        root->Update();
}

// Draws a dotted vertical guide where the header's right edge would stand after accepting, across
// the root's full height in site coordinates; the previous stroke is saved and put back
// afterwards.
void TQuorGridTableColumnSizingObject::PaintEvent(TQuorPainter& painter) {
    const TQuorGridColumnPrimitive* header = FColumn->GetGPrimitive();
    const TQuorGraphicPrimitive* root = FColumn->GetView()->GetViewGraphic();
    if (!header || !root)
        return;
    if (FOrient) {
        PaintLineCountIndicator(painter);
        return;
    }
    const int x = header->MapToSite(TPoint(header->GetWidth(), 0)).X + FDeltaX;
    const TPoint top = root->MapToSite(TPoint(0, 0));
    TStrokeBrush pen = painter.Stroke();
    painter.SetPenColor(0xFF000000);
    painter.SetPenThickness(1);
    painter.SetPenDash(TStrokeDash::Dot);
    painter.DrawLine(TPoint(x, top.Y), TPoint(x, top.Y + root->GetHeight()));
    painter.SetPenBrush(pen);
}

void TQuorGridTableColumnSizingObject::PaintLineCountIndicator(TQuorPainter& painter) const {
    const TQuorGridColumnPrimitive* header = FColumn->GetGPrimitive();
    const TQuorGraphicPrimitive* root = FColumn->GetView()->GetViewGraphic();
    // The horizontal guide sits at the header's top plus one line height per line of the new span,
    // across the root's width.
    const int y = header->MapToSite(TPoint(0, 0)).Y + LineHeight() * SizedLineCount();
    const int left = root->MapToSite(TPoint(0, 0)).X;
    TStrokeBrush pen = painter.Stroke();
    painter.SetPenColor(0xFF000000);
    painter.SetPenThickness(1);
    painter.SetPenDash(TStrokeDash::Dot);
    painter.DrawLine(TPoint(left, y), TPoint(left + root->GetWidth(), y));
    painter.SetPenBrush(pen);
}

// --- Quick button -----------------------------------------------------------------------------------------

TQuorGridTableColumnQuickButtonGraphic::TQuorGridTableColumnQuickButtonGraphic(TQuorGraphicPrimitive* parent,
                                                                               TQuorGridTableView* view,
                                                                               bool bands)
    : TQuorGraphicPrimitive(parent)
    , FView(view)
    , FBands(bands) {
    // Pinned on both axes, so the corner neither scrolls with the columns nor with the rows.
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
}

TQuorGridTableColumnQuickButtonGraphic::~TQuorGridTableColumnQuickButtonGraphic() = default;

// Places the corner's parts from left to right as zoomed squares centred vertically, each followed
// by a margin. The band variant hides both parts. The frozen-place slot is kept whenever the row
// pin button or the frozen-place quick selection is on, but the switch is visible only with the
// latter, and the quick-select box is visible only in multi-select.
void TQuorGridTableColumnQuickButtonGraphic::LayoutParts() {
    const TQuorGridTableViewOptions& options = FView->GetOptions();
    if (FBands) {
        for (TQuorGraphicPrimitive* part : {static_cast<TQuorGraphicPrimitive*>(FFrozenPlaceButtonGP),
                                            static_cast<TQuorGraphicPrimitive*>(FQuickSelectGP)})
            if (part)
                part->SetVisibility(false);
        return;
    }
    if (!FFrozenPlaceButtonGP)
        FFrozenPlaceButtonGP = new TQuorGridTableColumnFrozenPlaceButtonGraphic(this, FView);
    if (!FQuickSelectGP)
        FQuickSelectGP = new TQuorGridTableQuickSelectButtonPrimitive(this, FView);
    const float zoom = options.GetZoomFactor();
    const int margin = int(Round(TQuorGridMetrics::HeaderMargin * zoom));
    int x = margin;
    // Every placed part advances x by its side plus a margin, so a slot that is reserved but
    // hidden still takes room. Example: margin 3 and side 16 place the first part at 3..19 and
    // start the next at 22.
    const auto place = [&](TQuorGraphicPrimitive* part, int hint, bool visible) {
        const int side = int(Round(hint * zoom));
        const int top = (GetHeight() - side) / 2;
        part->SetRect(TRect(x, top, x + side, top + side));
        // A zero-height corner, which means a hidden header line, hides every part.
        part->SetVisibility(visible && GetHeight() > 0);
        x += side + margin;
    };
    // The slots follow the size hint, so that they stand above the row strips' pins and boxes.
    if (options.GetRowFrozenButtonVisible() || options.GetFrozenPlaceQuickSelection())
        place(FFrozenPlaceButtonGP, TQuorGridTableColumnFrozenPlaceButtonGraphic::HintSize,
              options.GetFrozenPlaceQuickSelection());
    else
        FFrozenPlaceButtonGP->SetVisibility(false);
    if (options.GetRowsQuickSelection())
        place(FQuickSelectGP, TQuorGridTableQuickSelectButtonPrimitive::HintSize, options.IsMultiSelect());
    else
        FQuickSelectGP->SetVisibility(false);
}

bool TQuorGridTableColumnQuickButtonGraphic::MenuEnabled() const {
    const TQuorGridQuickCustomization offer = FView->GetQuickCustomization(FBands);
    return offer.Enabled && offer.MenuVisible;
}

// The pop-up is built on the first click and kept; later clicks toggle it at the corner's
// bottom-left, converted from device to logical pixels as for the filter button.
void TQuorGridTableColumnQuickButtonGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                               TShiftState shift) {
    TQuorGraphicPrimitive::MouseReleaseEvent(point, button, shift);
    if (!CheckClickEvent(point, button, shift) || !MenuEnabled())
        return;
    TQuorCustomDataGrid* grid = FView->GetGrid();
    if (!FPopup)
        FPopup = std::make_unique<TQuorGridQuickCustomizationPopup>(grid, FView, FBands);
    const float scale = grid->GetScaleFactor();
    const TPoint corner = MapToSite(TPoint(0, GetHeight()));
    FPopup->Toggle(grid->mapToGlobal(QPoint(int(corner.X / scale), int(corner.Y / scale))));
}

// The width sums one slot per enabled part, each with its trailing margin, plus one leading margin
// when any part is present; with none the width is 0, which LayoutHeader takes as the signal to
// hide the button. Example at zoom 1 with margin 2 and only the menu icon of side 16: 16 + 2 + 2 =
// 20.
TSize TQuorGridTableColumnQuickButtonGraphic::SizeHint() const {
    const TQuorGridTableViewOptions& options = FView->GetOptions();
    const float zoom = options.GetZoomFactor();
    const int margin = int(Round(TQuorGridMetrics::HeaderMargin * zoom));
    int width = 0;
    bool any = false;
    if (options.GetRowFrozenButtonVisible() || options.GetFrozenPlaceQuickSelection()) {
        width += int(Round(17 * zoom)) + margin;
        any = true;
    }
    if (options.GetRowsQuickSelection()) {
        width += int(Round(17 * zoom)) + margin;
        any = true;
    }
    if (FView->GetQuickCustomization(FBands).Enabled) {
        width += int(Round(IconSide * zoom)) + margin;
        any = true;
    }
    if (any)
        width += margin;
    const TQuorGridMetrics& metrics = FView->GetGrid()->GetMetrics();
    // The height follows the zoomed column font, and 'Hg' spans a capital and a descender;
    // LayoutHeader uses this height for the whole header line.
    const int height =
        metrics.BoundedText(FView->ZoomedFont(options.GetColumnFont()), QStringLiteral("Hg"), false).cy +
        2 * margin;
    return {width, height};
}

// Painted as a beginning header section so the corner matches the column headers; the menu icon is
// drawn only when the offer is enabled with its menu visible, IconInset in from the right edge.
void TQuorGridTableColumnQuickButtonGraphic::PaintEvent(TQuorPainter& painter) {
    QPainter* canvas = painter.PlatformCanvas();
    QWidget* widget = GraphicControl();
    if (!canvas || !widget)
        return;
    QStyleOptionHeader option;
    option.initFrom(widget);
    option.rect = painter.FromPixelRect(TRect(0, 0, GetWidth(), GetHeight())).toAlignedRect();
    option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
    option.position = QStyleOptionHeader::Beginning;
    PaintHeaderSection(*canvas, option, widget);
    if (!MenuEnabled())
        return;
    // The menu icon at the right end, centred vertically.
    const int side = int(Round(IconSide * FView->GetOptions().GetZoomFactor()));
    const QImage& icon =
        FView->GetGrid()->GetThemeManager().GetIcon(TQuorThemeManager::QuickButtonIcon, TSize{side, side});
    const int left = std::max(0, GetWidth() - side - IconInset);
    const int top = (GetHeight() - side) / 2;
    painter.DrawBitmap(TRect(left, top, left + side, top + side), icon, false);
}

// --- Frozen-place switch ----------------------------------------------------------------------------------

TQuorGridTableColumnFrozenPlaceButtonGraphic::TQuorGridTableColumnFrozenPlaceButtonGraphic(
    TQuorGraphicPrimitive* parent, TQuorGridTableView* view)
    : TQuorGraphicPrimitive(parent)
    , FView(view) {
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
}

// The pressed fill shows only while the button is held over it, the icon follows the controller's
// current frozen place, and the hover frame stops one pixel short on the right and bottom so it
// stays inside the rectangle.
void TQuorGridTableColumnFrozenPlaceButtonGraphic::PaintEvent(TQuorPainter& painter) {
    const TRect r(0, 0, GetWidth(), GetHeight());
    const bool hovered = IsMouseOver();
    if (IsLeftButtonPressed() && hovered)
        painter.FillRect(r, PressedColor);
    const bool top = FView->GetModelController().GetFrozenPlace() == TQuorGridRowFrozenPlace::FrozenTop;
    const int side = int(Round(TQuorGridMetrics::SmallIconSize * FView->GetOptions().GetZoomFactor()));
    const QImage& icon = FView->GetGrid()->GetThemeManager().GetIcon(
        top ? TQuorThemeManager::FrozenPlaceTopIcon : TQuorThemeManager::FrozenPlaceBottomIcon,
        TSize{side, side});
    const int left = (r.Width() - side) / 2;
    const int upper = (r.Height() - side) / 2;
    painter.DrawBitmap(TRect(left, upper, left + side, upper + side), icon, false);
    if (hovered) {
        painter.SetPenThickness(1);
        painter.DrawRect(TRect(0, 0, r.Right - 1, r.Bottom - 1), HoverFrameColor);
    }
}

void TQuorGridTableColumnFrozenPlaceButtonGraphic::MousePressEvent(const TPoint& point, TMouseButton button,
                                                                   TShiftState shift) {
    TQuorGraphicPrimitive::MousePressEvent(point, button, shift);
    // Repaints so the pressed fill appears at once.
    Update();
}

void TQuorGridTableColumnFrozenPlaceButtonGraphic::MouseReleaseEvent(const TPoint& point, TMouseButton button,
                                                                     TShiftState shift) {
    // Repaints on every release to drop the pressed fill; only a full click flips the frozen place
    // between top and bottom.
    TQuorGraphicPrimitive::MouseReleaseEvent(point, button, shift);
    Update();
    if (!CheckClickEvent(point, button, shift))
        return;
    TQuorGridModelController& controller = FView->GetModelController();
    controller.SetFrozenPlace(controller.GetFrozenPlace() == TQuorGridRowFrozenPlace::FrozenTop
                                  ? TQuorGridRowFrozenPlace::FrozenBottom
                                  : TQuorGridRowFrozenPlace::FrozenTop);
}

void TQuorGridTableColumnFrozenPlaceButtonGraphic::MouseOverEvent(const TPoint& point) {
    TQuorGraphicPrimitive::MouseOverEvent(point);
    Update();
}

void TQuorGridTableColumnFrozenPlaceButtonGraphic::MouseOutEvent() {
    TQuorGraphicPrimitive::MouseOutEvent();
    Update();
}

// --- Header line ------------------------------------------------------------------------------------------

TQuorGridTableHeaderGraphic::TQuorGridTableHeaderGraphic(TQuorGraphicPrimitive* parent,
                                                         TQuorGridTableView* view)
    : TQuorScrollableGraphicPrimitive(parent)
    , FView(view)
    , FQuickColumnButton(new TQuorGridTableColumnQuickButtonGraphic(this, view))
    , FGroupPanel(new TQuorGridTableGroupPanelGraphic(this, view)) {
    // The group panel and the quick button do not scroll horizontally with the columns; the header
    // itself is pinned on both axes and shifts its columns through SetScrollX.
    SetFixedGPX(FGroupPanel, true);
    SetFixedGPX(FQuickColumnButton, true);
    SetZIndex(ZIndex);
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
}

// Lays out the group panel above the header line and returns their total height, which PlaceFrame
// uses as the top of the next band. Widths are made valid, fitted by auto width and made valid
// again, because the fit may change them. The fixed runs are then summed, the headers placed left
// to right, and the scrolling headers masked between the runs.
int TQuorGridTableHeaderGraphic::LayoutHeader(int width) {
    const TQuorGridTableViewOptions& options = FView->GetOptions();
    const bool shown = options.GetColumnsHeader();
    const int panel = FGroupPanel->LayoutPanel(width);
    // The corner keeps its width without the header line: the row strips below it still need it.
    const TSize quick = FQuickColumnButton->SizeHint();
    // FLineHeight is 0 when the header line is off, which also hides the quick button and every
    // column header.
    FLineHeight = shown ? quick.cy : 0;
    FQuickColumnButton->SetVisibility(quick.cx > 0 && FLineHeight > 0);
    const std::vector<TQuorGridTableColumnBase*> columns = FView->GetVisibleColumnsInOrder();
    for (TQuorGridTableColumnBase* column : columns)
        column->EnsureWidth();
    if (options.GetColumnAutoWidth()) {
        FView->ApplyAutoWidth();
        for (TQuorGridTableColumnBase* column : columns)
            column->EnsureWidth();
    }
    // The left run starts at the corner's width and adds the left-fixed columns; the right run
    // sums the right-fixed ones. Example: corner 40, left-fixed 100 and 50, right-fixed 80 gives
    // indents of 190 and 80.
    FLeftFixedIndent = quick.cx;
    FRightFixedIndent = 0;
    for (TQuorGridTableColumnBase* column : columns) {
        const int w = column->GetGPrimitive()->GetWidth();
        if (column->GetFixedKind() == TQuorGridColumnFixedKind::FixedLeft)
            FLeftFixedIndent += w;
        else if (column->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight)
            FRightFixedIndent += w;
    }
    const int available = std::max(0, width - quick.cx);
    int x = quick.cx;
    bool pinned = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        TQuorGridTableColumnBase* column = columns[i];
        TQuorGridColumnPrimitive* header = column->GetGPrimitive();
        const bool fixed = column->GetFixedKind() != TQuorGridColumnFixedKind::FixedNone;
        // At the first right-fixed column, when the placed columns plus the right run would pass
        // the width, x jumps so the run ends at the right edge, but never left of the left run.
        // Example: width 500, corner 40, x 600, run 80: 500 < 680, so x = max(190, 40 + 460 - 80)
        // = 420, and the run covers 420..500.
        if (column->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight && !pinned) {
            pinned = true;
            if (width < FRightFixedIndent + x)
                x = std::max(FLeftFixedIndent, quick.cx + available - FRightFixedIndent);
        }
        header->SetRect(TRect(x, panel, x + header->GetWidth(), panel + FLineHeight));
        header->SetVisibility(shown);
        static_cast<TQuorGridTableColumnGraphic*>(header)->LayoutFilterButton();
        static_cast<TQuorGridTableColumnGraphic*>(header)->LayoutColumnEditor();
        // Fixed headers are pinned horizontally and stay put while the rest scroll.
        SetFixedGPX(header, fixed);
        static_cast<TQuorGridColumnPrimitive*>(header)->SetFirstLast(i == 0, i + 1 == columns.size());
        x += header->GetWidth();
    }
    // Headers of hidden columns are hidden here, because the loop above only touches visible ones.
    for (int i = 0; i < FView->GetColumnCountInOrder(); ++i) {
        TQuorGridTableColumnBase* column = FView->GetColumnInOrder(i);
        if (!FView->IsColumnVisible(column) && column->GetGPrimitive())
            column->GetGPrimitive()->SetVisibility(false);
    }
    FQuickColumnButton->SetRect(TRect(0, panel, quick.cx, panel + FLineHeight));
    FQuickColumnButton->LayoutParts();
    // Corner plus the visible columns' widths; UpdateScrollBars uses it as the horizontal view
    // size, and PlaceFooter as the footer's widest extent.
    FColumnsWidth = quick.cx + FView->GetColumnsWidth();
    // Scrolling columns are clipped between the fixed runs.
    TQuorGraphicMask* mask = GetMaskObject();
    // Scrolling headers show only between the left run's end and the right run's start; with the
    // example above that is 190..420, and the max stops the rectangle from inverting when the runs
    // overlap.
    mask->setRect(TRect(FLeftFixedIndent, panel, std::max(FLeftFixedIndent, width - FRightFixedIndent),
                        panel + FLineHeight));
    // A column whose fixed kind changed moves between masked and unmasked here on the next layout.
    for (TQuorGridTableColumnBase* column : columns) {
        if (column->GetFixedKind() == TQuorGridColumnFixedKind::FixedNone)
            mask->AddGP(column->GetGPrimitive());
        else
            mask->RemoveGP(column->GetGPrimitive());
    }
    SetRect(TRect(0, 0, width, panel + FLineHeight));
    return panel + FLineHeight;
}

// Fills the whole header with the grid's header brush, so space right of the last column and
// behind the group panel still looks like header.
void TQuorGridTableHeaderGraphic::PaintEvent(TQuorPainter& painter) {
    painter.FillRect(TRect(0, 0, GetWidth(), GetHeight()),
                     FView->GetGrid()->GetThemeManager().GetGridHeaderBrush());
}

// --- Fixed column separators ------------------------------------------------------------------------------

TQuorGridTableViewFixedDecorGraphic::TQuorGridTableViewFixedDecorGraphic(TQuorGraphicPrimitive* parent,
                                                                         TQuorGridTableView* view)
    : TQuorGraphicPrimitive(parent)
    , FView(view) {
    // Transparent and pinned on both axes, with a z-index above the header's, so the separators
    // are drawn over headers and rows alike.
    SetTransparent(true);
    SetFixedGPX(this, true);
    SetFixedGPY(this, true);
    SetZIndex(TQuorGridTableHeaderGraphic::ZIndex + 10);
}

// Draws one bar just inside the last left-fixed header's right edge and one a pixel right of the
// first right-fixed header's left edge, each the configured width, over the whole height. Example:
// last left header at 40, 150 wide, separator 2 gives firstBar 186 and a bar over 186..188. The
// right bar is skipped when it would not start right of the left one.
void TQuorGridTableViewFixedDecorGraphic::PaintEvent(TQuorPainter& painter) {
    const TQuorGridTableViewOptions& options = FView->GetOptions();
    TQuorGridTableColumnBase* lastLeft = nullptr;
    TQuorGridTableColumnBase* firstRight = nullptr;
    FView->GetFixedColumnBounds(lastLeft, firstRight);
    const int width = options.GetFixedSeparatorWidth();
    const int top = 0;
    int firstBar = -1;
    if (lastLeft && lastLeft->GetGPrimitive()) {
        const TQuorGridColumnPrimitive* header = lastLeft->GetGPrimitive();
        firstBar = header->GetLeft() + header->GetWidth() - width - 2;
        painter.FillRect(TRect(firstBar, top, firstBar + width, GetHeight()),
                         options.GetFixedSeparatorColor());
    }
    if (firstRight && firstRight->GetGPrimitive()) {
        const int x = firstRight->GetGPrimitive()->GetLeft() + 1;
        if (x > firstBar)
            painter.FillRect(TRect(x, top, x + width, GetHeight()), options.GetFixedSeparatorColor());
    }
}

// --- Root -------------------------------------------------------------------------------------------------

TQuorGridTableViewGraphic::TQuorGridTableViewGraphic(TQuorGraphicControl* control)
    : TQuorGridViewPrimitiveBase(control) {
    // The single-shot timer coalesces fast scrolling; each start leads to one FlushFastScroll, run
    // through QuorGuard.
    FFastScrollTimer.setSingleShot(true);
    QObject::connect(&FFastScrollTimer, &QTimer::timeout,
                     [this] { QuorGuard([this] { FlushFastScroll(); }); });
}

TQuorGridTableViewGraphic::~TQuorGridTableViewGraphic() {
    // Stops the timer first, so no flush can start while the root is being torn down.
    FFastScrollTimer.stop();
    // Virtual rows free their primitives before the tree goes.
    FRowsLayout.reset();
}

// Builds the child primitives once the view is known: header, rows panel, new-row panel and
// delimiters, frozen-row delimiters, fixed separators, footer and finally the rows layout. The
// footer starts hidden, and PlaceFooter shows it when the options ask for a footer summary.
void TQuorGridTableViewGraphic::Initialize(TQuorGridViewBase* view) {
    TQuorGridViewPrimitiveBase::Initialize(view);
    TQuorGridTableView* table = GetTableView();
    FHeader = CreateHeaderGraphic(table);
    FRowsPanel = new TQuorGridTableRowsPanel(this);
    SetFixedGPX(FRowsPanel, true);
    SetFixedGPY(FRowsPanel, true);
    FNewRowPanelGP = new TQuorGridNewRowGraphic(this, table);
    FNewRowDelimeterGP = new TQuorGridNewRowDelimeterGraphic(this, table);
    FTopFrozenRowsDelimeterGP = new TQuorGridNewRowDelimeterGraphic(this, table);
    FBottomFrozenRowsDelimeterGP = new TQuorGridNewRowDelimeterGraphic(this, table);
    FFixedDecorGP = new TQuorGridTableViewFixedDecorGraphic(this, table);
    FFooterGP = new TQuorGridTableFooterGraphic(this, table);
    SetFixedGPX(FFooterGP, true);
    SetFixedGPY(FFooterGP, true);
    FFooterGP->SetVisibility(false);
    FRowsLayout = std::make_unique<TQuorGridVirtualRowsLayout>(table);
}

TQuorGridTableHeaderGraphic* TQuorGridTableViewGraphic::CreateHeaderGraphic(TQuorGridTableView* view) {
    return new TQuorGridTableHeaderGraphic(this, view);
}

TQuorGridTableView* TQuorGridTableViewGraphic::GetTableView() const {
    return static_cast<TQuorGridTableView*>(GetView());
}

// Column headers go into the header primitive once it exists; before Initialize creates it they
// fall back to the root.
TQuorGraphicPrimitive* TQuorGridTableViewGraphic::ColumnHeaderParent() {
    return FHeader ? static_cast<TQuorGraphicPrimitive*>(FHeader) : this;
}

// Every header is a TQuorGridTableColumnGraphic, which LayoutHeader relies on when it static-casts
// each column's primitive.
std::unique_ptr<TQuorGridColumnPrimitive>
TQuorGridTableViewGraphic::CreateColumnPrimitive(TQuorGridColumnBase* column) {
    return std::make_unique<TQuorGridTableColumnGraphic>(ColumnHeaderParent(), column);
}

// The header indent is the corner's width, and 0 before the header exists.
int TQuorGridTableViewGraphic::GetHeaderIndent() const {
    return FHeader ? FHeader->GetQuickButton()->GetWidth() : 0;
}

int TQuorGridTableViewGraphic::GetRowsWidth() const {
    return BoundedRect().Width();
}

// --- Column hooks -----------------------------------------------------------------------------------------

void TQuorGridTableViewGraphic::ColumnCreated(TQuorGridColumnBase* column) {
    // Registers the new column with the rows layout and the footer's summary cells and sets its
    // summary cell's fixed state; ColumnDestroying undoes the first two. Both need Initialize to
    // have run, since FRowsLayout and FFooterGP are dereferenced unchecked.
    auto* tableColumn = static_cast<TQuorGridTableColumnBase*>(column);
    FRowsLayout->AddColumn(tableColumn);
    FFooterGP->SummaryGraphic()->RegistrColumnGraphic(tableColumn);
    FFooterGP->SummaryGraphic()->UpdateGraphicFixedState(tableColumn);
}

void TQuorGridTableViewGraphic::ColumnDestroying(TQuorGridColumnBase* column) {
    auto* tableColumn = static_cast<TQuorGridTableColumnBase*>(column);
    FRowsLayout->RemoveColumn(tableColumn);
    FFooterGP->SummaryGraphic()->UnregistrColumnGraphic(tableColumn);
}

// Refreshes the cell buttons of every bound row for this column, then repaints.
void TQuorGridTableViewGraphic::UpdateCellButtons(TQuorGridTableColumnBase* column) {
    FRowsLayout->UpdateCellButtons(column);
    Update();
}

// Zoom changes the row metrics first, then everything placed from them.
void TQuorGridTableViewGraphic::UpdateZooming() {
    FRowsLayout->ComputeMetrics();
    UpdateLayout();
}

void TQuorGridTableViewGraphic::ResetVirtualRows() {
    FRowsLayout->ResetVirtualRows();
}

void TQuorGridTableViewGraphic::ResetAutoHeightMode() {
    FRowsLayout->ResetAutoHeights();
}

// --- Layout -----------------------------------------------------------------------------------------------

void TQuorGridTableViewGraphic::UpdateScrollBars() {
    if (!FRowsLayout) {
        TQuorGridViewPrimitiveBase::UpdateScrollBars();
        return;
    }
    const int panel = FRowsPanel->GetHeight();
    const int fixedHeight = std::max(0, GetHeight() - panel);
    SetViewSize(TSize{FHeader->GetColumnsWidth(), fixedHeight + FRowsLayout->GetScrollViewHeight()});
    {
        // Range changes clamp the value; the layout reads the clamped value itself.
        const bool inLayout = FInLayout;
        // While set, ScrollYEvent ignores the values the bar reports as its range is changed, and
        // UpdateLayout is not re-entered; the previous flag is restored afterwards, so nested
        // calls keep it.
        FInLayout = true;
        TQuorGridViewPrimitiveBase::UpdateScrollBars();
        if (QScrollBar* bar = ScrollVer()) {
            const int range = FRowsLayout->VerticalRange(panel);
            bar->setRange(0, range);
            bar->setSingleStep(FRowsLayout->VerticalSmallChange());
            const bool byItem =
                GetView()->GetOptions().GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByItem;
            // By item, one page is the rows that fit at the end times ScrollItemUnits; 12 rows
            // give 240 units. By pixel, one page is the panel height, with at least 1 in both
            // cases.
            bar->setPageStep(byItem ? std::max(1, FRowsLayout->RowsFittingFromEnd(panel)) *
                                          TQuorGridTableView::ScrollItemUnits
                                    : std::max(1, panel));
            // A positive range with a hidden bar in auto mode makes the bar's primitive visible;
            // the next layout pass then accounts for the room it takes.
            if (range > 0 && !bar->isVisible() && OverflowY() == TScrollOverflow::gsoAuto)
                ScrollVerGP()->SetVisibility(true);
            // The stored value is clamped to the new range, so shrinking data never leaves the
            // rows past the end.
            FScrollValue = std::clamp(FScrollValue, 0, range);
            bar->setValue(FScrollValue);
        } else {
            FScrollValue = 0;
        }
        // Re-applies the bar's current value to header, footer and rows, since a layout may have
        // reset their offsets.
        if (QScrollBar* bar = ScrollHor()) {
            bar->setSingleStep(PixelSmallChange);
            ApplyHorizontalScroll(bar->value());
        }
        FInLayout = inLayout;
    }
}

// Stacks the bands from the top down: header, new row at top with its delimiter, top frozen rows
// with theirs, then the rows panel taking what is left. Below it come the bottom frozen rows, the
// new row at bottom, the footer and, at the very bottom, the filter strip. The tops of the frozen
// bands are recorded in FTopFrozenTop and FBottomFrozenTop.
void TQuorGridTableViewGraphic::PlaceFrame() {
    TQuorGridTableView* view = GetTableView();
    const TQuorGridTableViewOptions& options = view->GetOptions();
    TQuorGridModelController& controller = view->GetModelController();
    const TRect content = BoundedRect();
    const int width = content.Width();
    const int rowHeight = FRowsLayout->GetDataRowHeight();
    int y = FHeader->LayoutHeader(width);
    const TQuorGridNewRowPlace newRowPlace = options.GetNewRowPlace();
    const int indent = GetHeaderIndent();
    FNewRowPanelGP->SetVisibility(newRowPlace != TQuorGridNewRowPlace::NewRowNone);
    FNewRowDelimeterGP->SetVisibility(newRowPlace != TQuorGridNewRowPlace::NewRowNone);
    if (newRowPlace == TQuorGridNewRowPlace::NewRowTop) {
        // The new-row panel starts at the header indent, so its cells line up with the column
        // headers past the corner.
        FNewRowPanelGP->SetRect(TRect(indent, y, width, y + rowHeight));
        y += rowHeight;
        FNewRowDelimeterGP->SetRect(TRect(0, y, width, y + TQuorGridNewRowDelimeterGraphic::Height));
        y += TQuorGridNewRowDelimeterGraphic::Height;
    }
    const int topFrozenHeight = FRowsLayout->GetFrozenHeights(true);
    const int bottomFrozenHeight = FRowsLayout->GetFrozenHeights(false);
    FRowsLayout->SetFrozenHeights(topFrozenHeight, bottomFrozenHeight);
    FTopFrozenTop = y;
    const bool topFrozen = controller.GetFrozenTopGridRowCount() > 0;
    const bool bottomFrozen = controller.GetFrozenBottomGridRowCount() > 0;
    FTopFrozenRowsDelimeterGP->SetVisibility(topFrozen);
    if (topFrozen) {
        y += topFrozenHeight;
        FTopFrozenRowsDelimeterGP->SetRect(TRect(0, y, width, y + TQuorGridNewRowDelimeterGraphic::Height));
        y += TQuorGridNewRowDelimeterGraphic::Height;
    }
    const int filterStrip = PlaceFilterPanel(TRect(0, 0, width, content.Height()));
    const int footerHeight = FooterHeight();
    // Heights that belong under the panel. Example: content 600, footer 24, filter strip 30, no
    // bottom frozen rows, a bottom new row of 22 with a delimiter of 3 gives 79, so the panel ends
    // at 521.
    int below = footerHeight + filterStrip;
    if (bottomFrozen)
        below += TQuorGridNewRowDelimeterGraphic::Height + bottomFrozenHeight;
    if (newRowPlace == TQuorGridNewRowPlace::NewRowBottom)
        below += TQuorGridNewRowDelimeterGraphic::Height + rowHeight;
    // The panel's bottom never rises above its top; when the window is too small, the bands below
    // run past the bottom instead.
    const int panelBottom = std::max(y, content.Height() - below);
    FRowsPanel->SetRect(TRect(0, y, width, panelBottom));
    y = panelBottom;
    FBottomFrozenRowsDelimeterGP->SetVisibility(bottomFrozen);
    if (bottomFrozen) {
        FBottomFrozenRowsDelimeterGP->SetRect(
            TRect(0, y, width, y + TQuorGridNewRowDelimeterGraphic::Height));
        y += TQuorGridNewRowDelimeterGraphic::Height;
        FBottomFrozenTop = y;
        y += bottomFrozenHeight;
    } else {
        // Without bottom frozen rows, that band's top is simply the panel's bottom.
        FBottomFrozenTop = y;
    }
    if (newRowPlace == TQuorGridNewRowPlace::NewRowBottom) {
        FNewRowDelimeterGP->SetRect(TRect(0, y, width, y + TQuorGridNewRowDelimeterGraphic::Height));
        y += TQuorGridNewRowDelimeterGraphic::Height;
        FNewRowPanelGP->SetRect(TRect(indent, y, width, y + rowHeight));
        y += rowHeight;
    }
    // The footer sits directly above the filter strip, at the bottom of the content.
    PlaceFooter(content.Height() - filterStrip - footerHeight, width);
    // Covers the whole root, so the separators cross header, rows and footer.
    FFixedDecorGP->SetRect(TRect(0, 0, width, content.Height()));
    PlaceFieldChooser();
}

// Reached through the header's group panel and its button; null before the header exists or
// without a group panel.
TQuorGridFieldChooserPrimitive* TQuorGridTableViewGraphic::GetFieldChooser() const {
    const TQuorGridTableGroupPanelGraphic* panel = FHeader ? FHeader->GetGroupPanel() : nullptr;
    return panel ? panel->GetFieldChooserButton()->GetFieldChooser() : nullptr;
}

void TQuorGridTableViewGraphic::SetFieldChooserVisible(bool visible) {
    if (FHeader)
        FHeader->GetGroupPanel()->GetFieldChooserButton()->SetFieldChooserVisible(visible);
}

void TQuorGridTableViewGraphic::ColumnsUpdated() {
    if (TQuorGridFieldChooserPrimitive* chooser = GetFieldChooser())
        chooser->ColumnsUpdated();
}

// The button's rectangle is relative to the group panel, so the panel's and the header's offsets
// are added to get root coordinates. The chooser also gets the root's height so it can fit inside
// it.
void TQuorGridTableViewGraphic::PlaceFieldChooser() {
    TQuorGridFieldChooserPrimitive* chooser = GetFieldChooser();
    if (!chooser || !chooser->GetVisibility())
        return;
    const TQuorGridTableGroupPanelGraphic* panel = FHeader->GetGroupPanel();
    const TQuorGridFieldChooserButtonPrimitive* button = panel->GetFieldChooserButton();
    // The button's place in the root; below the header line when the group panel is hidden.
    TPoint reference = button->GetRect().TopLeft();
    if (panel->GetVisibility())
        reference = TPoint(reference.X + panel->GetLeft() + FHeader->GetLeft(),
                           reference.Y + panel->GetTop() + FHeader->GetTop());
    else
        reference.Y += FHeader->GetHeight();
    chooser->Place(reference, button->ButtonSize(), BoundedRect().Height());
}

// Zero when the footer summary is off; otherwise the header text height plus 4 for each row line,
// with at least one line. Example: text height 16 gives 20 for one line and 60 for three.
int TQuorGridTableViewGraphic::FooterHeight() const {
    const TQuorGridTableView* view = GetTableView();
    if (!view->GetOptions().GetFooterSummaryVisible())
        return 0;
    return (view->GetHeaderTextHeight() + 4) * std::max(1, view->GetRowLineCount());
}

// No wider than the columns including the corner, so the footer ends with the last column when the
// columns are narrower than the view; the summary cells are laid out past the header indent.
void TQuorGridTableViewGraphic::PlaceFooter(int top, int width) {
    const int height = FooterHeight();
    FFooterGP->SetVisibility(height > 0);
    if (height == 0)
        return;
    const int indent = GetHeaderIndent();
    const int footerWidth = std::min(width, FHeader->GetColumnsWidth());
    FFooterGP->SetRect(TRect(0, top, std::max(0, footerWidth), top + height));
    FFooterGP->LayoutFooter(indent);
}

// FInLayout blocks nested layouts triggered by ResizeEvent or by scroll bar changes, and nothing
// runs while the view is destroyed. After the two passes, a final PlaceFrame settles the positions
// against the final bars, then masks and cells follow. The control hears of the geometry change
// before the rows are rebound by force at the current scroll value.
void TQuorGridTableViewGraphic::UpdateLayout() {
    if (!FRowsLayout || FInLayout || GetView()->IsDestroying())
        return;
    FInLayout = true;
    FRowsLayout->ComputeMetrics();
    // Twice: the bars' visibility changes the room, and the room changes what the bars need.
    for (int pass = 0; pass < 2; ++pass) {
        PlaceFrame();
        UpdateScrollBars();
    }
    PlaceFrame();
    UpdateFixedColumnMasks(); // lays out every bound row's cells with the new masks
    FInLayout = false;
    if (GraphicControl())
        GraphicControl()->GeometryChanged();
    UpdateRows(true);
    Update();
}

// The base resize runs first; the relayout is skipped while a layout is already setting
// rectangles.
void TQuorGridTableViewGraphic::ResizeEvent(const TRect& rect) {
    TQuorGridViewPrimitiveBase::ResizeEvent(rect);
    if (FRowsLayout && !FInLayout && GetView() && !GetView()->IsDestroying())
        UpdateLayout();
}

// The footer's mask spans from the left run's end to the right run's start, both shifted left by
// the header indent. Example: left indent 190, corner 40, rows 800 wide, right run 80 gives
// 150..680.
void TQuorGridTableViewGraphic::UpdateFixedColumnMasks() {
    if (!FRowsLayout)
        return;
    if (FFooterGP->GetVisibility()) {
        // The scrolling footer cells are clipped between the fixed runs, like the data cells.
        const int indent = GetHeaderIndent();
        const int left = FHeader->GetLeftFixedIndent() - indent;
        const int right = GetRowsWidth() - FHeader->GetRightFixedIndent() - indent;
        FFooterGP->SummaryGraphic()->SetMask(TRect(left, 0, std::max(left, right), GetHeight()));
    }
    for (TQuorGridTableVirtualRow* row : FRowsLayout->BoundRows())
        row->UpdateCellsLayout();
}

// Rebinds the rows at FScrollValue and does nothing while the model controller updates data or the
// view is destroyed. It cancels any pending fast-scroll flush, which this update covers, and
// records the time ScrollYEvent uses to spot fast scrolling.
void TQuorGridTableViewGraphic::UpdateRows(bool force) {
    TQuorGridTableView* view = GetTableView();
    if (!FRowsLayout || view->IsDestroying() || view->GetModelController().IsDataUpdating())
        return;
    FFastScrollTimer.stop();
    FRowsLayout->UpdateRows(force, FScrollValue);
    FLastRowsUpdateMs = Services().Clock().MonotonicMs();
}

// --- Scrolling --------------------------------------------------------------------------------------------

void TQuorGridTableViewGraphic::SetScrollValue(int value) {
    if (QScrollBar* bar = ScrollVer()) {
        value = std::clamp(value, 0, bar->maximum());
        const QSignalBlocker blocker(bar);
        bar->setValue(value);
    } else {
        value = 0;
    }
    if (value == FScrollValue)
        return;
    FScrollValue = value;
    UpdateRows(false);
    Update();
}

void TQuorGridTableViewGraphic::SetHorizontalScroll(int value) {
    QScrollBar* bar = ScrollHor();
    if (!bar)
        return;
    bar->setValue(std::clamp(value, 0, bar->maximum())); // reports through ScrollXEvent
}

// Header, footer summary and rows shift together, so cells stay under their headers.
void TQuorGridTableViewGraphic::ApplyHorizontalScroll(int x) {
    FHeader->SetScrollX(x);
    FFooterGP->SummaryGraphic()->SetScrollX(x);
    FRowsLayout->ApplyScrollX(x);
}

void TQuorGridTableViewGraphic::ScrollXEvent(int x) {
    ApplyHorizontalScroll(x);
    Update();
}

// The fade is switched on for this one update only, so ordinary updates load rows without it.
void TQuorGridTableViewGraphic::FlushFastScroll() {
    FFastScrollTimer.stop();
    // The rows that come into view now fade in: the eye follows the scroll rather than a jump.
    FRowsLayout->SetFadeInLoadedRows(true);
    UpdateRows(false);
    FRowsLayout->SetFadeInLoadedRows(false);
    Update();
}

// With the fast-scroll effect on, item scrolling, and the last row update less than
// FastScrollWindowMs ago, only the value is stored and one flush is started if none is pending.
// Later events just move FScrollValue, and the flush then binds the latest value. Before the first
// UpdateRows there is no time recorded, so nothing is coalesced.
void TQuorGridTableViewGraphic::ScrollYEvent(int y) {
    SetScrollY(0); // rows are placed by the rows layout, never shifted by the root
    // Values reported during layout are ignored because UpdateScrollBars has already set
    // FScrollValue itself.
    if (FInLayout || y == FScrollValue)
        return;
    FScrollValue = y;
    const TQuorGridTableViewOptions& options = GetTableView()->GetOptions();
    const bool coalesce = options.GetFastScrollEffect() &&
                          options.GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByItem &&
                          FLastRowsUpdateMs &&
                          Services().Clock().MonotonicMs() - *FLastRowsUpdateMs < FastScrollWindowMs;
    if (coalesce) {
        if (!FFastScrollTimer.isActive())
            FFastScrollTimer.start(FastScrollDelayMs);
        return;
    }
    UpdateRows(false);
    Update();
}

// --- Keyboard ---------------------------------------------------------------------------------------------

bool TQuorGridTableViewGraphic::EditingKey(quint16 key, TShiftState shift) {
    TQuorGridTableView* view = GetTableView();
    switch (key) {
    case vk::Return:
        // With validate-on-enter the editor closes only after validation passes, so a failed value
        // keeps the editor open.
        if (view->IsEditing()) {
            const TQuorGridEditorAbstract* editor = view->ActiveEditor();
            const bool validates = editor->GetEditorRepository()->GetValidateOnEnter();
            if (!validates || view->ValidateEditor())
                view->CloseEditor();
        } else if (view->CanActivateEditor(eaActivateByEnter)) {
            view->ShowEditor(eaActivateByEnter);
        }
        return true;
    case vk::Escape:
        // The first that applies: the filter history, the field chooser, the editor, the new-row editor.
        // (Pop-up forms are top-level pop-ups that take Esc themselves while open.)
        if (GetFilterPanel() && GetFilterPanel()->IsHistoryWindowVisible())
            GetFilterPanel()->SetHistoryWindowVisible(false);
        else if (view->IsFieldChooserVisible())
            view->HideFieldChooser();
        else if (view->IsEditing())
            view->HideEditor();
        else if (view->IsNewRowEditing())
            view->HideNewRowEditor();
        else
            view->RevertFocusedRow(); // the values posted to the row and not yet submitted go back
        return true;
    case vk::F1 + 1: // F2
        if (!view->IsEditing() && view->CanActivateEditor(eaActivateByKeyPress_F2))
            view->ShowEditor(eaActivateByKeyPress_F2);
        return true;
    case vk::Space:
        if (!shift.testFlag(ssCtrl))
            return false;
        // Ctrl+Space sends a select-current event to the focused cell with the pressed modifiers.
        view->SetCellFocus(view->GetFocusedRowIndex(), view->GetFocusedColumnIndex(), eaSelectCurrentEvent,
                           shift);
        return true;
    default:
        return false;
    }
}

namespace {

// A letter, digit, punctuation or symbol: what typing over a cell starts its editor with.
bool IsTypedCharacter(QChar keyChar) {
    // Non-text keys give a null character, and spaces and control characters are neither letters,
    // digits, punctuation nor symbols, so none of them count.
    return !keyChar.isNull() && (keyChar.isLetterOrNumber() || keyChar.isPunct() || keyChar.isSymbol());
}

// Turns the grid's key and shift state into a Qt key combination for the view's action shortcuts.
QKeyCombination KeyCombination(quint16 key, TShiftState shift) {
    return QKeyCombination(ModifiersFromShift(shift), Qt::Key(QtKeyFromKey(key)));
}

// Typing over a cell replaces its value: the whole text of the control is selected for the first character,
// whatever the editor selects when it opens.
void SelectAllText(QWidget* widget) {
    // Tries the common Qt text controls in turn, then falls back to the first QLineEdit child,
    // such as the line edit inside an editable combo box.
    if (!widget)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->selectAll();
    else if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        box->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->selectAll();
    else if (auto* inner = widget->findChild<QLineEdit*>())
        inner->selectAll();
}

} // namespace

// Opens the editor with a typed character when none is open, Ctrl and Alt are up, and key-press
// activation is allowed. The key is consumed even when the editor refuses to open. When the
// editor's policy eats key events, the character is replayed into the edit cell after selecting
// all its text, so it replaces the value; otherwise it is dropped after opening.
bool TQuorGridTableViewGraphic::TypedCharacter(quint16& key, QChar& keyChar, TShiftState shift) {
    TQuorGridTableView* view = GetTableView();
    const bool typed = IsTypedCharacter(keyChar);
    if (!typed || view->IsEditing() || shift.testFlag(ssCtrl) || shift.testFlag(ssAlt) ||
        !view->CanActivateEditor(eaActivateByKeyPress))
        return false;
    if (!view->ShowEditor(eaActivateByKeyPress))
        return true;
    const TQuorGridEditorAbstract* editor = view->ActiveEditor();
    const bool eats =
        editor && (NormalizeActivationPolicy(editor->GetEditorRepository()->GetEditorActivationPolicy()) &
                   eaEatingKeyEvents);
    if (eats)
        if (auto* cell = dynamic_cast<TQuorGridTableCellGraphic*>(
                FRowsLayout->GetEditCellPrimitive(view->GetFocusedColumnIndex()))) {
            SelectAllText(editor->GetCellWidget());
            cell->KeyPressEvent(key, keyChar, shift);
        }
    return true;
}

// Ctrl+C and Ctrl+Insert copy, Ctrl+Shift+C copies with headers, Ctrl+V and Shift+Insert paste,
// and anything with Alt is none. KeyC and KeyV are derived from KeyA, which takes the letter codes
// to run in alphabetical order.
TQuorGridTableViewGraphic::TClipboardKey TQuorGridTableViewGraphic::ClipboardKey(quint16 key,
                                                                                 TShiftState shift) {
    constexpr quint16 KeyC = vk::KeyA + ('C' - 'A');
    constexpr quint16 KeyV = vk::KeyA + ('V' - 'A');
    if (shift.testFlag(ssAlt))
        return TClipboardKey::None;
    const bool ctrl = shift.testFlag(ssCtrl);
    const bool shifted = shift.testFlag(ssShift);
    if ((key == KeyC && ctrl && !shifted) || (key == vk::Insert && ctrl && !shifted))
        return TClipboardKey::Copy;
    if (key == KeyC && ctrl && shifted)
        return TClipboardKey::CopyWithHeaders;
    if ((key == KeyV && ctrl && !shifted) || (key == vk::Insert && shifted && !ctrl))
        return TClipboardKey::Paste;
    return TClipboardKey::None;
}

bool TQuorGridTableViewGraphic::ClipboardKeyPress(quint16 key, TShiftState shift) {
    TQuorGridTableView* view = GetTableView();
    const TClipboardKey action = ClipboardKey(key, shift);
    // An open editor's own control keeps the clipboard's keys.
    if (action == TClipboardKey::None || view->IsEditing())
        return false;
    // Anything that is not a paste is one of the two copies here, since None returned earlier.
    if (action == TClipboardKey::Paste)
        view->PasteFromClipboard();
    else
        view->CopyToClipboard(action == TClipboardKey::CopyWithHeaders);
    return true;
}

// Claims a key before the application's shortcuts see it, returning true when KeyPressEvent will
// handle it. That covers clipboard keys while not editing, navigation and editing keys without
// Alt, Ctrl+Space, plain Ctrl+A, a typed character that would open an editor, and any shortcut the
// view's actions handle outside editing.
bool TQuorGridTableViewGraphic::ShortcutOverrideEvent(quint16 key, QChar keyChar, TShiftState shift) {
    TQuorGridTableView* view = GetTableView();
    if (ClipboardKey(key, shift) != TClipboardKey::None)
        return !view->IsEditing();
    switch (key) {
    case vk::Tab:
    case vk::Prior:
    case vk::Next:
    case vk::Home:
    case vk::End:
    case vk::Left:
    case vk::Right:
    case vk::Up:
    case vk::Down:
    case vk::Return:
    case vk::Escape:
    case vk::F1 + 1: // F2
        return !shift.testFlag(ssAlt);
    case vk::Space:
        return shift.testFlag(ssCtrl);
    default:
        break;
    }
    if (key == vk::KeyA && shift.testFlag(ssCtrl) && !shift.testFlag(ssAlt) && !shift.testFlag(ssShift))
        return true;
    const bool typed = IsTypedCharacter(keyChar);
    if (typed && !shift.testFlag(ssCtrl) && !shift.testFlag(ssAlt) && !view->IsEditing() &&
        view->CanActivateEditor(eaActivateByKeyPress))
        return true;
    return !view->IsEditing() && view->GetActions().HandlesShortcut(KeyCombination(key, shift));
}

// Arrows, Tab and the page keys always count as handled; Home and End depend on the focus move.
// Other keys go, in order, to the clipboard, the editing keys, typed characters and the action
// shortcuts, and the first that takes the key wins. A handled key is cleared to None with a null
// character; otherwise the base handler gets it.
void TQuorGridTableViewGraphic::KeyPressEvent(quint16& key, QChar& keyChar, TShiftState shift) {
    TQuorGridTableView* view = GetTableView();
    bool consumed = true;
    switch (key) {
    case vk::Tab:
        // Shift only picks the backward direction, so it is removed from the state passed on.
        if (shift.testFlag(ssShift))
            view->NavigateBacktab(shift & ~TShiftState(ssShift));
        else
            view->NavigateTab(shift);
        break;
    case vk::Prior:
        view->NavigatePageUp(shift);
        break;
    case vk::Next:
        view->NavigatePageDown(shift);
        break;
    // With no rows, Home and End are not consumed and go on to the base handler.
    case vk::Home:
    case vk::End:
        // Moves the focus like the arrows do: a key press that opens editors means a typed character.
        // Ctrl+Home and Ctrl+End go to the first and last row as Home and End do; Ctrl toggles nothing here.
        consumed = view->GetRowCount() > 0 &&
                   view->SetFocusedRowIndex(key == vk::Home ? 0 : view->GetRowCount() - 1,
                                            shift & ~TShiftState(ssCtrl), eaActivateByKeyboardFocus);
        break;
    case vk::Left:
        view->NavigateLeft(shift);
        break;
    case vk::Right:
        view->NavigateRight(shift);
        break;
    case vk::Up:
        view->NavigateUp(shift);
        break;
    case vk::Down:
        view->NavigateDown(shift);
        break;
    default:
        // Ctrl+A selects everything whatever other modifiers are held.
        if (key == vk::KeyA && shift.testFlag(ssCtrl)) {
            view->SelectAll();
            break;
        }
        consumed = ClipboardKeyPress(key, shift) || EditingKey(key, shift) ||
                   TypedCharacter(key, keyChar, shift) ||
                   (!view->IsEditing() && view->GetActions().ExecuteShortcut(KeyCombination(key, shift)));
        break;
    }
    if (consumed) {
        key = vk::None;
        keyChar = QChar();
        return;
    }
    TQuorGridViewPrimitiveBase::KeyPressEvent(key, keyChar, shift);
}

} // namespace Quor
