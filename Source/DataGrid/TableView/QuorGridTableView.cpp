/*
 * The table view: the grid view kind that keeps its columns in a visual order with left- and
 * right-fixed runs, and drives column filtering, the summary menu, keyboard navigation, cell
 * selection, row scrolling and export on top of the base view. The visual order lives in
 * FColumnVisualIndexies, which holds every column, hidden ones included: ColumnCreated appends to
 * it, ColumnDestroying erases from it, and most layout and navigation helpers filter it through
 * IsColumnVisible. Order and fixed-kind changes run inside a TQuorGridViewUpdate, and they and
 * width changes raise gstColumnsChanged so the table graphic lays out again. Row paging and
 * scrolling measure rows with the rows layout's heights, summaries included.
 */
#include "DataGrid/TableView/QuorGridTableView.h"

#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/Model/QuorGridSelection.h"
#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridFieldChooser.h"
#include "DataGrid/TableView/QuorGridFilterControls.h"
#include "DataGrid/TableView/QuorGridStretchWidthLayout.h"
#include "DataGrid/TableView/QuorGridTableRowGraphics.h"
#include "DataGrid/TableView/QuorGridTableSelectionDrag.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridContextMenu.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <algorithm>

QUOR_UNIT("Source/DataGrid/TableView/QuorGridTableView");

namespace Quor {

TQuorGridTableView::TQuorGridTableView(TQuorCustomDataGrid* grid)
    : TQuorGridViewBase(grid) {
    // GetQuickCustomization hands the front field provider to the quick customization menu, so the
    // view needs at least this one.
    AddFieldProvider(std::make_unique<TQuorGridFieldChooserColumnProvider>(this));
}

// The menu is the parent of its summary actions (see ShowSummaryContextMenu), so deleting it also
// deletes them; only a menu still held is deleted.
TQuorGridTableView::~TQuorGridTableView() {
    // Its entries point at this view.
    if (FSummaryMenu)
        delete FSummaryMenu.data();
}

TQuorGridTableViewOptions& TQuorGridTableView::GetOptions() const {
    // The downcast relies on CreateOptions, which makes the view's options as
    // TQuorGridTableViewOptions.
    return static_cast<TQuorGridTableViewOptions&>(TQuorGridViewBase::GetOptions());
}

TQuorGridTableViewGraphic* TQuorGridTableView::GetTableGraphic() const {
    // The downcast relies on CreateViewGraphic, which makes the view graphic as
    // TQuorGridTableViewGraphic; callers still test for null where the graphic may not exist yet.
    return static_cast<TQuorGridTableViewGraphic*>(GetViewGraphic());
}

std::unique_ptr<TQuorGridViewOptions> TQuorGridTableView::CreateOptions() {
    return std::make_unique<TQuorGridTableViewOptions>(this);
}

std::unique_ptr<TQuorGridViewPrimitiveBase> TQuorGridTableView::CreateViewGraphic() {
    return std::make_unique<TQuorGridTableViewGraphic>(GetGrid());
}

std::unique_ptr<TQuorGridColumnBase> TQuorGridTableView::CreateColumn(int modelColumn,
                                                                      const QString& caption) {
    // The column constructor takes the caption before the model column index, the reverse of this
    // method's parameters.
    return std::make_unique<TQuorGridTableColumn>(this, caption, modelColumn);
}

TQuorGridTableColumn* TQuorGridTableView::AddColumn(const QString& modelColumnName, const QString& caption) {
    return static_cast<TQuorGridTableColumn*>(TQuorGridViewBase::AddColumn(modelColumnName, caption));
}

TQuorGridTableColumn* TQuorGridTableView::AddColumn(int modelColumn, const QString& caption) {
    return static_cast<TQuorGridTableColumn*>(TQuorGridViewBase::AddColumn(modelColumn, caption));
}

TQuorGridTableColumn* TQuorGridTableView::GetTableColumn(int index) const {
    // nullptr when the index names no column or a column that is not a TQuorGridTableColumn.
    return dynamic_cast<TQuorGridTableColumn*>(GetColumn(index));
}

bool TQuorGridTableView::RowAutoHeight() const {
    return GetOptions().GetRowAutoHeight();
}

// --- Editing -----------------------------------------------------------------------------------------------

TQuorGridEditorRepositoryAbstract*
TQuorGridTableView::GetEditorRepository(const TQuorGridColumnBase* column) const {
    // Only table columns carry an editor repository; any other column kind, or null, gives
    // nullptr.
    auto* table = dynamic_cast<TQuorGridTableColumn*>(const_cast<TQuorGridColumnBase*>(column));
    return table ? table->GetEditorRepository() : nullptr;
}

void TQuorGridTableView::EditorRepositoryChanged(TQuorGridEditorRepositoryAbstract* repository) {
    // Only visible columns are passed on, so the rows layout rebuilds the cells of those columns
    // that use the changed repository.
    for (TQuorGridTableColumnBase* column : GetVisibleColumnsInOrder())
        if (GetEditorRepository(column) == repository)
            GetTableGraphic()->GetRowsLayout().EditorRepositoryChanged(column);
}

std::vector<TQuorGridColumnBase*> TQuorGridTableView::GetColumnsInVisualOrder() const {
    // Same columns and order as GetVisibleColumnsInOrder, widened to the base column pointer type.
    const std::vector<TQuorGridTableColumnBase*> columns = GetVisibleColumnsInOrder();
    return std::vector<TQuorGridColumnBase*>(columns.begin(), columns.end());
}

bool TQuorGridTableView::ShowContextMenu(const QPoint& screenPos, TQuorGraphicPrimitive* hit) {
    // With the main menu option off no context menu opens at all, not even one the base view would
    // show.
    return GetOptions().GetMainMenuEnabled() && TQuorGridViewBase::ShowContextMenu(screenPos, hit);
}

// --- Filtering ---------------------------------------------------------------------------------------------

bool TQuorGridTableView::ApplyColumnFilters() {
    // Builds a fresh AND group from clones of every table column's own filter condition and
    // installs it as the view filter's condition, replacing whatever was there.
    TQuorGridFilter& filter = GetFilter();
    auto root = std::make_unique<TQuorGridFilterGroupCondition>(&filter);
    bool any = false;
    // Columns without a condition, or that are not table columns, add nothing; when none adds
    // anything the filter still gets an empty group.
    for (int i = 0; i < GetColumnCount(); ++i) {
        auto* column = dynamic_cast<TQuorGridTableColumn*>(GetColumn(i));
        if (!column || !column->GetFilterCondition())
            continue;
        std::unique_ptr<TQuorGridFilterCondition> clone = column->GetFilterCondition()->Clone();
        root->AddCondition(std::move(clone), TQuorGridFilterGroupOperator::FilterAnd);
        any = true;
    }
    filter.SetCondition(std::move(root), true);
    // The controller is refreshed even when nothing was added, so clearing all column filters also
    // takes effect; the result only tells whether any column contributed.
    GetModelController().Refresh();
    return any;
}

TQuorGridFilterColumnPopup* TQuorGridTableView::ShowColumnFilterPopup(TQuorGridTableColumn* column,
                                                                      const QPoint& screenPos) {
    // A null column or one with filtering disabled opens nothing and gives nullptr.
    if (!column || !column->IsFilterEnabled())
        return nullptr;
    TQuorGridFilterColumnPopup* popup = column->GetFilterPopup();
    popup->Popup(screenPos);
    return popup;
}

void TQuorGridTableView::FilterChanged() {
    // No refresh while the view is being destroyed.
    if (!IsDestroying())
        GetModelController().Refresh();
}

bool TQuorGridTableView::IsFieldChooserVisible() const {
    const TQuorGridTableViewGraphic* root = GetTableGraphic();
    // Not visible when there is no graphic yet or it has no field chooser.
    const TQuorGridFieldChooserPrimitive* chooser = root ? root->GetFieldChooser() : nullptr;
    return chooser && chooser->GetVisibility();
}

void TQuorGridTableView::ShowFieldChooser() {
    if (TQuorGridTableViewGraphic* root = GetTableGraphic())
        root->SetFieldChooserVisible(true);
}

void TQuorGridTableView::HideFieldChooser() {
    if (TQuorGridTableViewGraphic* root = GetTableGraphic())
        root->SetFieldChooserVisible(false);
}

void TQuorGridTableView::HideFilterPanel() {
    // The base hides the panel first; then each table column drops its filter objects and the
    // filter dialog is destroyed, so the next dialog starts from the filter's condition again.
    TQuorGridViewBase::HideFilterPanel();
    for (int i = 0; i < GetColumnCount(); ++i)
        if (auto* column = dynamic_cast<TQuorGridTableColumn*>(GetColumn(i)))
            column->ClearFilterObjects();
    FFilterDialog.reset();
}

bool TQuorGridTableView::ExecuteFilterDialog() {
    // The dialog is made on first use from the filter's current condition and then kept, so a
    // later run shows the same editors.
    if (!FFilterDialog)
        FFilterDialog = std::make_unique<TQuorGridFilterDialog>(this, GetGrid(), GetFilter().GetCondition());
    TQuorGridFilterDialog* dialog = FFilterDialog.get();
    // Cancelled: the dialog is kept only while a filter is active; otherwise it goes and the next
    // run rebuilds it.
    if (!dialog->Execute()) {
        if (!GetFilter().IsActive())
            FFilterDialog.reset();
        return false;
    }
    // The update gathers hiding the panel, the new condition, showing the panel and the refresh
    // into one view update.
    TQuorGridViewUpdate update(*this);
    // The clone must be taken before HideFilterPanel, which resets FFilterDialog and so destroys
    // the dialog and the condition it holds.
    std::unique_ptr<TQuorGridFilterCondition> clone = dialog->GetCondition()->Clone();
    HideFilterPanel(); // lets the dialog go, not its condition's clone
    // The static_cast relies on the dialog's condition being a group condition, as the filter
    // takes only a group as its root.
    GetFilter().SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition>(
                                 static_cast<TQuorGridFilterGroupCondition*>(clone.release())),
                             true);
    ShowFilterPanel();
    GetModelController().Refresh();
    return true;
}

std::unique_ptr<TQuorNativeDragObject> TQuorGridTableView::CreateNativeDragDropObject(const TPoint& pos) {
    // The drag object is made with no cell, only the position the drag started at.
    return std::make_unique<TQuorGridCellDragObject>(this, nullptr, pos);
}

QFont TQuorGridTableView::GetHeaderFont(const TQuorGridColumnBase*) const {
    // The column font is scaled by the view's zoom; GetHeaderTextHeight measures the same zoomed
    // font.
    return ZoomedFont(GetOptions().GetColumnFont());
}

bool TQuorGridTableView::CanMoveColumn(const TQuorGridTableColumnBase* column) const {
    // Both the view option and the column's own flag must allow moving.
    if (!GetOptions().GetColumnMovingEnabled() || !column->GetMovingEnabled())
        return false;
    // Allowed when the last column may be moved, when more than one column is visible, or when the
    // column is hidden; so with MoveLastColumn off and one visible column, that column cannot move
    // while a hidden one still can.
    return GetOptions().GetMoveLastColumn() || GetVisibleColumnsInOrder().size() > 1 ||
           !IsColumnVisible(column);
}

bool TQuorGridTableView::CanHideColumn(const TQuorGridTableColumnBase* column) const {
    // Both the view option and the column flag must allow hiding.
    return GetOptions().GetColumnHidingEnabled() && column->GetHidingEnabled();
}

TQuorGridQuickCustomization TQuorGridTableView::GetQuickCustomization(bool /*bands*/) const {
    const TQuorGridTableViewOptions& options = GetOptions();
    // The front field provider is the field chooser provider added in the constructor when no
    // other was added before it.
    return {options.GetColumnsQuickCustomization(), options.GetColumnsQuickMenuVisible(),
            options.GetColumnsQuickCustomizationMaxDropDownCount(), GetFieldProviders().front().get()};
}

TQuorDragDropObject* TQuorGridTableView::CreateColumnDragObject(TQuorGraphicPrimitive* source,
                                                                TQuorGridTableColumnBase* column,
                                                                const TPoint& grabPoint) {
    return new TQuorGridTableDragColumnObject(source, this, column, grabPoint);
}

int TQuorGridTableView::GetHeaderTextHeight() const {
    // "Hg" has a tall letter and a letter with a descender, so its bounded height covers the full
    // line of the header font.
    return GetGrid()
        ->GetMetrics()
        .BoundedText(ZoomedFont(GetOptions().GetColumnFont()), QStringLiteral("Hg"), false)
        .cy;
}

namespace {

// One entry of the summary menu: the kind it sets, its caption, its key sequence text and its icon
// resource.
struct TSummaryMenuEntry {
    TQuorGridSummaryType Type;
    const char* Caption;
    const char* Shortcut;
    const char* Icon; // a grid image resource, nil for none
};

// The menu's entries in their order; a separator comes before "None".
constexpr TSummaryMenuEntry SummaryMenuEntries[] = {
    {TQuorGridSummaryType::SummarySum, "Sum", "Ctrl+U", ":/grid/summaryMenuSum_png"},
    {TQuorGridSummaryType::SummaryMin, "Min", "Ctrl+I", ":/grid/summaryMenuMin_png"},
    {TQuorGridSummaryType::SummaryMax, "Max", "Ctrl+A", ":/grid/summaryMenuMax_png"},
    {TQuorGridSummaryType::SummaryCount, "Count", "Ctrl+C", ":/grid/summaryMenuCount_png"},
    {TQuorGridSummaryType::SummaryAverage, "Average", "Ctrl+V", ":/grid/summaryMenuAvg_png"},
    {TQuorGridSummaryType::SummaryNone, "None", "Ctrl+N", nullptr},
};

} // namespace

// Besides the base view's menus, an open summary menu is closed too.
void TQuorGridTableView::CloseContextMenus() {
    TQuorGridViewBase::CloseContextMenus();
    if (FSummaryMenu)
        FSummaryMenu->close();
}

// Opens the summary menu for the summary cell under a screen position; false when no cell is
// there, the target cannot be resolved, or a context menu handler takes over.
bool TQuorGridTableView::ShowSummaryContextMenu(const QPoint& screenPos) {
    TQuorCustomDataGrid* grid = GetGrid();
    // The screen position is mapped to the grid widget and then to pixels, the coordinates
    // HitTestGP expects.
    const TPoint sitePos = grid->ToPixel(grid->mapFromGlobal(QPointF(screenPos)));
    auto* cell = dynamic_cast<TQuorGridTableSummaryCellGraphic*>(grid->HitTestGP(sitePos));
    if (!cell)
        return false;
    // Only one summary menu is open at a time: a previous one is closed before the new one is
    // built.
    if (FSummaryMenu)
        FSummaryMenu->close();
    GetEditorRepository(cell->GetTableColumn()); // the repository says which kinds the column offers
    // The kind the cell shows now, compared with each entry below.
    const TQuorGridSummaryType current = cell->GetValue().SummaryType;
    const TQuorGridModelDataBinding* binding = cell->GetTableColumn()->GetDataBinding();
    // A column without a data binding supports no kind, so only "None" stays enabled.
    const TQuorGridSummaryTypes supported =
        binding ? binding->GetSupportedSummaryTypes() : TQuorGridSummaryTypes();
    TQuorGridSummaryTarget target;
    // The target names the column by index, so it stays valid when the cell is rebuilt while the
    // menu is open.
    target.ColumnIndex = IndexOfColumn(cell->GetTableColumn());
    // A group cell sets the summary of a grouping, so the grouping column must be found by the
    // group's data binding.
    if (auto* groupCell = dynamic_cast<TQuorGridTableGroupSummaryCellGraphic*>(cell)) {
        const TQuorGridRow* groupRow = groupCell->GetGroupRow();
        const TQuorGridModelGroup* group = groupRow ? groupRow->GetModelGroup() : nullptr;
        if (!group || !group->DataBinding)
            return false;
        // Every column is searched; if more than one shares the group's binding the last one wins.
        for (int i = 0; i < GetColumnCount(); ++i)
            if (GetColumn(i)->GetDataBinding() == group->DataBinding)
                target.GroupColumnIndex = i;
        // No column with the group's binding: the menu is not shown.
        if (target.GroupColumnIndex < 0)
            return false;
    }
    // The menu owns its actions: both go once it has hidden and the chosen action has run.
    auto* menu = new TQuorGridContextMenu(grid);
    for (const TSummaryMenuEntry& entry : SummaryMenuEntries) {
        const bool none = entry.Type == TQuorGridSummaryType::SummaryNone;
        if (none)
            menu->addSeparator();
        auto* action = new TQuorGridSummaryAction(entry.Type, this, target, menu);
        action->setText(QString::fromLatin1(entry.Caption));
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
        // The shortcuts fire only while the menu widget has the keyboard focus, not in the rest of
        // the grid.
        action->setShortcutContext(Qt::WidgetShortcut);
        if (entry.Icon)
            action->setIcon(QIcon(QString::fromLatin1(entry.Icon)));
        action->setChecked(current == entry.Type);
        // "None" is always enabled, so a summary can be cleared even when the binding supports no
        // kind.
        action->setEnabled(none || supported.Contains(entry.Type));
        menu->addAction(action);
    }
    // A context menu handler sees the hit info of the cell and the built menu; when it marks the
    // event handled, the menu is deleted unshown and false is returned.
    if (OnContextMenu) {
        const std::unique_ptr<TQuorGridHitInfo> info = TQuorGridHitInfo::Create(this, cell);
        TQuorGridContextMenuEventArgs args(this, info.get(), menu);
        OnContextMenu(this, args);
        if (args.IsHandled()) {
            delete menu;
            return false;
        }
    }
    // Held so CloseContextMenus, the next call and the destructor can reach the open menu.
    FSummaryMenu = menu;
    menu->popup(screenPos);
    GetTableGraphic()->Update();
    return true;
}

IQuorGridEditCell* TQuorGridTableView::GetEditCell(int columnIndex) {
    return GetTableGraphic()->GetRowsLayout().GetEditCellPrimitive(columnIndex);
}

// --- Visual order ------------------------------------------------------------------------------------------

void TQuorGridTableView::ColumnCreated(TQuorGridColumnBase* column) {
    // A new column goes to the end of the visual order before the base view is told about it.
    FColumnVisualIndexies.push_back(static_cast<TQuorGridTableColumnBase*>(column));
    TQuorGridViewBase::ColumnCreated(column);
}

void TQuorGridTableView::ColumnDestroying(TQuorGridColumnBase* column) {
    // The dialog's editors belong to the columns' repositories.
    FFilterDialog.reset();
    TQuorGridViewBase::ColumnDestroying(column);
    // Later columns move one place to the left, so a remembered changed index no longer fits and
    // is reset.
    std::erase(FColumnVisualIndexies, column);
    FChangedColumnVisualIndex = -1;
}

TQuorGridTableColumnBase* TQuorGridTableView::GetColumnInOrder(int visualIndex) const {
    // Out-of-range visual indexes give nullptr.
    return visualIndex >= 0 && visualIndex < GetColumnCountInOrder()
               ? FColumnVisualIndexies[std::size_t(visualIndex)]
               : nullptr;
}

TQuorGridTableColumnBase* TQuorGridTableView::GetNextColumn(const TQuorGridTableColumnBase* anchor) const {
    // A null anchor starts at the first visual position; an anchor that is not in the order gets
    // index -1 and so also starts at 0.
    int i = anchor ? GetColumnVisualIndex(anchor) + 1 : 0;
    for (; i < GetColumnCountInOrder(); ++i)
        if (IsColumnVisible(FColumnVisualIndexies[std::size_t(i)]))
            return FColumnVisualIndexies[std::size_t(i)];
    return nullptr;
}

TQuorGridTableColumnBase* TQuorGridTableView::GetPrevColumn(const TQuorGridTableColumnBase* anchor) const {
    // A null anchor starts from the last visual position; an anchor not in the order gets -2, so
    // the loop does not run and the result is nullptr.
    int i = anchor ? GetColumnVisualIndex(anchor) - 1 : GetColumnCountInOrder() - 1;
    for (; i >= 0; --i) {
        TQuorGridTableColumnBase* column = FColumnVisualIndexies[std::size_t(i)];
        if (!IsColumnVisible(column))
            continue;
        // Right-fixed columns form their own run.
        if (anchor && anchor->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight &&
            column->GetFixedKind() != TQuorGridColumnFixedKind::FixedRight)
            return nullptr;
        return column;
    }
    return nullptr;
}

int TQuorGridTableView::GetColumnVisualIndex(const TQuorGridTableColumnBase* column) const {
    // Linear search; -1 when the column is not in the order.
    const auto found = std::find(FColumnVisualIndexies.begin(), FColumnVisualIndexies.end(), column);
    return found == FColumnVisualIndexies.end() ? -1 : int(found - FColumnVisualIndexies.begin());
}

void TQuorGridTableView::SetColumnVisualIndex(TQuorGridTableColumnBase* column, int index) {
    const int current = GetColumnVisualIndex(column);
    // The column must be in the visual order.
    QUOR_ASSERT(current >= 0);
    // The target is clamped into the order, so too large or negative indexes move the column to an
    // end.
    index = std::clamp(index, 0, GetLastVisualIndex());
    if (current == index)
        return;
    TQuorGridViewUpdate update(*this);
    // Erasing first and inserting after makes the index a position in the final order: with A B C
    // D, moving A to 2 gives B C D, then B C A D.
    FColumnVisualIndexies.erase(FColumnVisualIndexies.begin() + current);
    FColumnVisualIndexies.insert(FColumnVisualIndexies.begin() + index, column);
    AddViewState(gstColumnsChanged);
}

std::vector<TQuorGridTableColumnBase*> TQuorGridTableView::GetVisibleColumnsInOrder() const {
    // Hidden columns are left out; the visual order of the rest is kept.
    std::vector<TQuorGridTableColumnBase*> columns;
    for (TQuorGridTableColumnBase* column : FColumnVisualIndexies)
        if (IsColumnVisible(column))
            columns.push_back(column);
    return columns;
}

int TQuorGridTableView::GetFirstColumnIndex() const {
    // A model column index, not a visual one; GetFirstColumn is the first visible column.
    return IndexOfColumn(GetFirstColumn());
}

int TQuorGridTableView::GetLastColumnIndex() const {
    return IndexOfColumn(GetLastColumn());
}

// --- Fixed columns -----------------------------------------------------------------------------------------

TQuorGridColumnFixedKind
TQuorGridTableView::GetColumnFixedKind(const TQuorGridTableColumnBase* column) const {
    return column->GetFixedKind();
}

void TQuorGridTableView::GetFixedColumnBounds(TQuorGridTableColumnBase*& lastLeft,
                                              TQuorGridTableColumnBase*& firstRight) const {
    lastLeft = nullptr;
    firstRight = nullptr;
    // Only visible columns count: lastLeft ends as the last visible left-fixed column, firstRight
    // as the first visible right-fixed one; both stay null when their run is empty.
    for (TQuorGridTableColumnBase* column : FColumnVisualIndexies) {
        if (!IsColumnVisible(column))
            continue;
        if (column->GetFixedKind() == TQuorGridColumnFixedKind::FixedLeft)
            lastLeft = column;
        else if (column->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight && !firstRight)
            firstRight = column;
    }
}

// Moves the column to the edge of the run it joins or leaves, then stores the kind and updates the
// fixed column masks.
void TQuorGridTableView::SetColumnFixedKind(TQuorGridTableColumnBase* column, TQuorGridColumnFixedKind kind) {
    QUOR_ASSERT(GetColumnVisualIndex(column) >= 0);
    const TQuorGridColumnFixedKind old = column->GetFixedKind();
    if (old == kind)
        return;
    TQuorGridViewUpdate update(*this);
    TQuorGridTableColumnBase* lastLeft = nullptr;
    TQuorGridTableColumnBase* firstRight = nullptr;
    // The bounds are taken before the move, so they describe the runs the column joins or leaves.
    GetFixedColumnBounds(lastLeft, firstRight);
    // Target positions count after the column is taken out of the order.
    int index = GetColumnVisualIndex(column);
    switch (kind) {
    case TQuorGridColumnFixedKind::FixedLeft:
        // Just after the left-fixed run: with L0 L1 N2 N3, fixing N3 left gives target 2 and the
        // order L0 L1 N3 N2; an empty run puts it first.
        index = lastLeft ? GetColumnVisualIndex(lastLeft) + 1 : 0;
        break;
    case TQuorGridColumnFixedKind::FixedRight:
        // Just before the right-fixed run: with N0 N1 R2, fixing N0 gives target 1; erasing N0
        // leaves N1 R2 and the insert gives N1 N0 R2; an empty run puts it last.
        index = firstRight ? GetColumnVisualIndex(firstRight) - 1 : GetLastVisualIndex();
        break;
    case TQuorGridColumnFixedKind::FixedNone:
        // Just outside the run it leaves (where it is when it was the run's inner end).
        if (old == TQuorGridColumnFixedKind::FixedRight && firstRight)
            index = GetColumnVisualIndex(firstRight);
        else if (old == TQuorGridColumnFixedKind::FixedLeft && lastLeft)
            index = GetColumnVisualIndex(lastLeft);
        break;
    }
    SetColumnVisualIndex(column, index);
    // The kind is stored only after the move, which is positioned by the old runs.
    column->StoreFixedKind(kind);
    GetTableGraphic()->UpdateFixedColumnMasks();
    AddViewState(gstColumnsChanged);
}

// --- Widths ------------------------------------------------------------------------------------------------

int TQuorGridTableView::GetHeaderIndent() const {
    // 0 before the table graphic exists.
    return GetTableGraphic() ? GetTableGraphic()->GetHeaderIndent() : 0;
}

int TQuorGridTableView::GetAvailableWidth() const {
    // The rows width left of the header indent, never negative; 0 without a graphic.
    return GetTableGraphic() ? std::max(0, GetTableGraphic()->GetRowsWidth() - GetHeaderIndent()) : 0;
}

bool TQuorGridTableView::HasGroupIndent(const TQuorGridTableColumnBase* column) const {
    // Only the first visible column carries the group indent, and only while the view is grouped.
    return GetGroupColumnCount() > 0 && column == GetFirstColumn();
}

int TQuorGridTableView::CalculateMinHeaderWidth() const {
    const TQuorGridTableViewGraphic* root = GetTableGraphic();
    // Starts from the width of the header's quick button.
    int width = root ? root->GetHeader()->GetQuickButton()->GetWidth() : 0;
    const bool autoWidth = GetOptions().GetColumnAutoWidth();
    for (const TQuorGridTableColumnBase* column : GetVisibleColumnsInOrder())
        width += autoWidth ? GetColumnMinWidth(column) : column->GetWidth();
    return width + GetGroupColumnCount() * GroupIndentWidth;
}

int TQuorGridTableView::GetColumnMinWidth(const TQuorGridTableColumnBase* column) const {
    // The stored minimum is scaled by the zoom and rounded.
    return int(Round(column->GetMinWidth() * GetOptions().GetZoomFactor()));
}

int TQuorGridTableView::GetColumnMaxWidth(const TQuorGridTableColumnBase* column) const {
    const int max = int(Round(column->GetMaxWidth() * GetOptions().GetZoomFactor()));
    if (!GetOptions().GetColumnAutoWidth())
        return max;
    // The room left when the columns before keep their widths and those after shrink to their minimum.
    int width = GetAvailableWidth();
    bool after = false;
    for (TQuorGridTableColumnBase* other : GetVisibleColumnsInOrder()) {
        if (other == column) {
            after = true;
            continue;
        }
        width -= after ? GetColumnMinWidth(other) : other->GetWidth();
    }
    return std::min(max, std::max(width, GetColumnMinWidth(column)));
}

bool TQuorGridTableView::CanSizeColumn(const TQuorGridTableColumnBase* column) const {
    // Under auto width the last shown column cannot be sized by hand, since its width takes what
    // the others leave.
    return GetOptions().GetColumnHorSizingEnabled() && column->GetHorSizingEnabled() &&
           !(column->IsShowingLast() && GetOptions().GetColumnAutoWidth());
}

int TQuorGridTableView::GetColumnsWidth() const {
    int width = 0;
    for (TQuorGridTableColumnBase* column : GetVisibleColumnsInOrder())
        width += column->GetGPrimitive() ? column->GetGPrimitive()->GetWidth() : column->GetWidth();
    return width;
}

bool TQuorGridTableView::IsShowingOnView(const TQuorGridTableColumnBase* column) const {
    const TQuorGridColumnPrimitive* header = column->GetGPrimitive();
    if (!header || !IsColumnVisible(column))
        return false;
    const bool fixed = column->GetFixedKind() != TQuorGridColumnFixedKind::FixedNone;
    // Fixed columns do not move with the horizontal scroll, so their position is compared
    // unscrolled.
    const int scroll = fixed ? 0 : GetTableGraphic()->GetHorizontalScroll();
    const int left = header->GetLeft() - scroll;
    const int right = header->GetRect().Right - scroll;
    // Only a column wholly inside the available width counts as shown; a partly clipped one does
    // not.
    return left >= GetHeaderIndent() && right <= GetHeaderIndent() + GetAvailableWidth();
}

void TQuorGridTableView::ColumnWidthChanged(TQuorGridTableColumnBase* column) {
    // Remembered so ApplyAutoWidth keeps this column and those before it at their widths and
    // stretches only the ones after.
    FChangedColumnVisualIndex = GetColumnVisualIndex(column);
    AddViewState(gstColumnsChanged);
}

bool TQuorGridTableView::ApplyAutoWidth() {
    const std::vector<TQuorGridTableColumnBase*> columns = GetVisibleColumnsInOrder();
    if (columns.empty())
        return false;
    const float zoom = GetOptions().GetZoomFactor();
    int viewWidth = GetAvailableWidth();
    // The group indents take their share before the columns are stretched.
    if (GetGroupColumnCount() > 0)
        viewWidth -= GetGroupColumnCount() * GroupIndentWidth;
    TQuorGridStretchWidthLayout layout(std::max(0, viewWidth));
    for (TQuorGridTableColumnBase* column : columns) {
        TQuorGridStretchWidthInfo info;
        info.MinWidth = GetColumnMinWidth(column);
        info.MaxWidth = int(Round(column->GetMaxWidth() * zoom));
        info.Width = column->GetWidth();
        // Columns up to the one last resized by hand are fixed in the stretch, so the resize is
        // kept and later columns absorb the difference.
        info.Fixed = FChangedColumnVisualIndex >= 0 && column->GetVisualIndex() <= FChangedColumnVisualIndex;
        layout.Add(info);
    }
    layout.Execute();
    bool changed = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int width = layout.Infos()[i].Width;
        if (width == columns[i]->GetWidth())
            continue;
        // Stored widths are unzoomed: at zoom 1.25 a laid-out width of 125 is stored as 100.
        columns[i]->StoreWidth(width / double(zoom));
        changed = true;
    }
    // The remembered column applies to one stretch only.
    FChangedColumnVisualIndex = -1;
    return changed;
}

// --- Grouping ----------------------------------------------------------------------------------------------

void TQuorGridTableView::SetColumnGroupIndex(TQuorGridTableColumn* column, int index) {
    QUOR_ASSERT(IndexOfColumn(column) >= 0);
    const int current = column->GetGroupIndex();
    // Any negative index removes the column from the grouping.
    if (index < 0)
        index = -1;
    else if (current >= 0)
        index = std::min(index, GetGroupColumnCount() - 1);
    else
        index = std::min(index, GetGroupColumnCount());
    if (current == index)
        return;
    // The column's own sort case sensitivity and locale awareness go with its group order.
    SetColumnGroupOrder(column, index, column->GetSortCaseSensitivity(), column->GetSortLocaleAware());
}

// --- Focus and navigation ----------------------------------------------------------------------------------

bool TQuorGridTableView::Focus(int rowIndex, int columnIndex, TShiftState shift) {
    // Focus moves as a keyboard focus, so the cell activates the way keyboard focus does.
    return SetCellFocus(rowIndex, columnIndex, eaActivateByKeyboardFocus, shift);
}

int TQuorGridTableView::VisibleColumnIndexAfter(int columnIndex, bool forward, bool wrap) const {
    const auto* column = dynamic_cast<const TQuorGridTableColumnBase*>(GetColumn(columnIndex));
    TQuorGridTableColumnBase* next = nullptr;
    // A visible column steps to its neighbour in visual order; past an end, -1 without wrap, else
    // it falls through to the wrap below.
    if (column && IsColumnVisible(column)) {
        // Neighbours in visual order, the right-fixed run included.
        const std::vector<TQuorGridTableColumnBase*> visible = GetVisibleColumnsInOrder();
        const auto it = std::find(visible.begin(), visible.end(), column);
        const int pos = int(it - visible.begin()) + (forward ? 1 : -1);
        if (pos >= 0 && pos < int(visible.size()))
            next = visible[std::size_t(pos)];
        else if (!wrap)
            return -1;
    }
    // A hidden or unknown column, or a wrap, lands on the first (forward) or last (backward)
    // visible column; -1 when no column is visible.
    if (!next) {
        const std::vector<TQuorGridTableColumnBase*> visible = GetVisibleColumnsInOrder();
        if (visible.empty())
            return -1;
        next = forward ? visible.front() : visible.back();
    }
    return IndexOfColumn(next);
}

bool TQuorGridTableView::CanAppendRows() const {
    return GetOptions().GetNewRowPlace() != TQuorGridNewRowPlace::NewRowNone;
}

void TQuorGridTableView::NavigateUp(TShiftState shift) {
    const TQuorGridNewRowPlace place = GetOptions().GetNewRowPlace();
    const bool modifiers = shift.testFlag(ssShift) || shift.testFlag(ssCtrl);
    // While the new row is being edited, Up only closes its editor when the new row sits at the
    // bottom, moving away from it; with the new row on top Up does nothing.
    if (IsNewRowEditing()) {
        if (place == TQuorGridNewRowPlace::NewRowBottom)
            CloseNewRowEditor();
        return;
    }
    const int row = GetFocusedRowIndex();
    // Up from the first row opens the new row editor when it sits on top, but not while Shift or
    // Ctrl is held, so a range selection stops at the first row.
    if (row == 0 && place == TQuorGridNewRowPlace::NewRowTop) {
        if (!modifiers)
            ShowNewRowEditor();
        return;
    }
    if (row > 0)
        Focus(row - 1, GetFocusedColumnIndex(), shift);
}

void TQuorGridTableView::NavigateDown(TShiftState shift) {
    const TQuorGridNewRowPlace place = GetOptions().GetNewRowPlace();
    const bool modifiers = shift.testFlag(ssShift) || shift.testFlag(ssCtrl);
    // Mirror of NavigateUp: Down closes a top new row editor and leaves a bottom one as it is.
    if (IsNewRowEditing()) {
        if (place == TQuorGridNewRowPlace::NewRowTop)
            CloseNewRowEditor();
        return;
    }
    const int row = GetFocusedRowIndex();
    // Down from the last row opens a bottom new row editor unless Shift or Ctrl is held.
    if (row == GetRowCount() - 1 && place == TQuorGridNewRowPlace::NewRowBottom) {
        if (!modifiers)
            ShowNewRowEditor();
        return;
    }
    if (row + 1 < GetRowCount())
        Focus(row + 1, GetFocusedColumnIndex(), shift);
}

void TQuorGridTableView::NavigateLeft(TShiftState shift) {
    TQuorGridRow* row = GetFocusedRow();
    // On a group row Left collapses the group and never moves the column focus; on a collapsed
    // group row it does nothing.
    if (row && row->GetType() == TQuorGridRowType::GroupRow) {
        if (row->IsExpanded())
            row->SetExpanded(false);
        return;
    }
    // Left wraps from the first visible column to the last one within the same row.
    const int column = VisibleColumnIndexAfter(GetFocusedColumnIndex(), false, true);
    if (column >= 0)
        Focus(GetFocusedRowIndex(), column, shift);
    GetTableGraphic()->RepaintRows();
}

void TQuorGridTableView::NavigateRight(TShiftState shift) {
    TQuorGridRow* row = GetFocusedRow();
    // On a group row Right expands the group and never moves the column focus.
    if (row && row->GetType() == TQuorGridRowType::GroupRow) {
        if (!row->IsExpanded())
            row->SetExpanded(true);
        return;
    }
    // Right wraps from the last visible column to the first one within the same row.
    const int column = VisibleColumnIndexAfter(GetFocusedColumnIndex(), true, true);
    if (column >= 0)
        Focus(GetFocusedRowIndex(), column, shift);
    GetTableGraphic()->RepaintRows();
}

void TQuorGridTableView::NavigateTab(TShiftState shift) {
    TabStep(shift, true);
}

void TQuorGridTableView::NavigateBacktab(TShiftState shift) {
    TabStep(shift, false);
}

// The next (previous) visible column of the row; past its end, the first (last) column of the next (previous)
// row, wrapping round the rows. A group row goes straight to the next (previous) row.
void TQuorGridTableView::TabStep(TShiftState shift, bool forward) {
    const int count = GetRowCount();
    if (count == 0)
        return;
    // No focused row (-1) is treated as row 0.
    const int rowIndex = std::max(0, GetFocusedRowIndex());
    const TQuorGridRow* row = GetRow(rowIndex);
    const bool groupRow = row && row->GetType() == TQuorGridRowType::GroupRow;
    // A group row has no cells to step through, so it goes straight to the next or previous row.
    const int column = groupRow ? -1 : VisibleColumnIndexAfter(GetFocusedColumnIndex(), forward, false);
    if (column >= 0) {
        Focus(rowIndex, column, shift);
        return;
    }
    // Wraps round the rows: with 5 rows, backward from row 0 goes to row 4 and forward from row 4
    // to row 0.
    const int next = (rowIndex + (forward ? 1 : count - 1)) % count;
    const int wrapped = forward ? GetFirstColumnIndex() : IndexOfColumn(GetLastColumn());
    // From a group row the focused column is kept; otherwise the first (forward) or last
    // (backward) visible column.
    Focus(next, groupRow ? GetFocusedColumnIndex() : wrapped, shift);
}

int TQuorGridTableView::PageRowIndex(int rowIndex, bool down) const {
    TQuorGridModelController& controller = GetModelController();
    const int count = GetRowCount();
    const int top = controller.GetFrozenTopGridRowCount();
    // bottom is the index of the first bottom-frozen row, e.g. 10 rows with one bottom-frozen give
    // 9.
    const int bottom = count - controller.GetFrozenBottomGridRowCount();
    // The block of rows the row belongs to: top frozen, scrollable or bottom frozen.
    int first = 0;
    int last = top - 1;
    // With 2 top-frozen rows, 10 rows and one bottom-frozen, row 5 pages within rows 2 to 8; rows
    // 0 and 1 stay in the top block.
    if (rowIndex >= top && rowIndex < bottom) {
        first = top;
        last = bottom - 1;
    } else if (rowIndex >= bottom) {
        first = bottom;
        last = count - 1;
    }
    TQuorGridVirtualRowsLayout& layout = GetTableGraphic()->GetRowsLayout();
    int room = GetTableGraphic()->GetRowsPanelHeight();
    int index = rowIndex;
    // Steps one row at a time while the rows passed, with their summaries, still fit in the rows
    // panel; a row whose neighbour does not fit returns itself.
    while (true) {
        const int next = down ? index + 1 : index - 1;
        if (next < first || next > last)
            break;
        room -= layout.GetRowHeightWithSummaries(next);
        if (room < 0)
            break;
        index = next;
    }
    return index;
}

void TQuorGridTableView::NavigatePageUp(TShiftState shift) {
    PageStep(shift, false);
}

void TQuorGridTableView::NavigatePageDown(TShiftState shift) {
    PageStep(shift, true);
}

// To the bottom (top) visible row; from there, or from a frozen row, one page further.
void TQuorGridTableView::PageStep(TShiftState shift, bool down) {
    const int row = GetFocusedRowIndex();
    const TQuorGridVirtualRowsLayout& layout = GetTableGraphic()->GetRowsLayout();
    const TQuorGridRow* gridRow = GetRow(row);
    const bool frozen = gridRow && gridRow->IsFrozen();
    // First to the last (first) row the layout shows.
    int target = down ? layout.GetBottomRow() : layout.GetTopRow();
    // When the row is already there, is frozen, or the layout shows no row, a full page is
    // measured from the row instead.
    if (frozen || row == target || target < 0)
        target = PageRowIndex(row, down);
    if (target >= 0 && target != row)
        Focus(target, GetFocusedColumnIndex(), shift);
}

void TQuorGridTableView::FocusedRowChanged(int oldRowIndex, int rowIndex) {
    // Nothing when no row is focused or the row is already shown.
    if (rowIndex < 0 || IsRowShowing(rowIndex))
        return;
    // Moving up puts the row at the top of the panel, moving down at the bottom.
    ScrollToRow(rowIndex, rowIndex < oldRowIndex);
}

void TQuorGridTableView::UpdateFocusPrimitive() {
    TQuorGridTableViewGraphic* graphic = GetTableGraphic();
    if (!graphic || IsDestroying() || IsEditing())
        return; // an editor keeps the keyboard in its cell
    // The table graphic is the fallback target when no row, or no matching primitive, is found.
    TQuorGraphicPrimitive* target = graphic;
    TQuorGridVirtualRowsLayout& rows = graphic->GetRowsLayout();
    if (const TQuorGridRow* row = GetFocusedRow()) {
        if (row->GetType() == TQuorGridRowType::GroupRow) {
            // A group row focuses its virtual row's group graphic when that row is laid out and
            // has one.
            if (const TQuorGridTableVirtualRow* item = rows.FindVirtualRow(row->GetRowIndex()))
                if (TQuorGraphicPrimitive* group = item->GetGroupGraphic())
                    target = group;
        } else if (auto* cell = dynamic_cast<TQuorGraphicPrimitive*>(
                       rows.GetEditCellPrimitive(GetFocusedColumnIndex()))) {
            target = cell;
        }
    }
    target->SetFocus();
}

void TQuorGridTableView::FocusedColumnChanged(int, int columnIndex) {
    // Only table columns are scrolled into view.
    if (const auto* column = dynamic_cast<const TQuorGridTableColumnBase*>(GetColumn(columnIndex)))
        MakeColumnVisible(column);
}

void TQuorGridTableView::MakeColumnVisible(const TQuorGridTableColumnBase* column) {
    // Hidden, fixed and already wholly shown columns need no scroll.
    if (!IsColumnVisible(column) || column->GetFixedKind() != TQuorGridColumnFixedKind::FixedNone ||
        IsShowingOnView(column))
        return;
    TQuorGridTableViewGraphic* graphic = GetTableGraphic();
    const TQuorGridTableHeaderGraphic* header = graphic->GetHeader();
    const TQuorGridColumnPrimitive* primitive = column->GetGPrimitive();
    const int scroll = graphic->GetHorizontalScroll();
    // The scroll that puts the column's left edge just right of the left-fixed run.
    const int left = primitive->GetLeft() - header->GetLeftFixedIndent();
    // The scroll that puts its right edge just left of the right-fixed run at the end of the
    // available width.
    const int right = primitive->GetRect().Right - (GetHeaderIndent() + GetAvailableWidth()) +
                      header->GetRightFixedIndent();
    // A column left of the left-fixed run scrolls back to show its left edge; otherwise the scroll
    // only grows. With scroll 0, left run 50, indent 0, width 400, no right run and a column at
    // 500..600, the scroll becomes 600 - 400 = 200.
    if (primitive->GetLeft() - scroll < header->GetLeftFixedIndent())
        graphic->SetHorizontalScroll(left);
    else
        graphic->SetHorizontalScroll(std::max(scroll, right));
}

// --- Selection ---------------------------------------------------------------------------------------------

void TQuorGridTableView::SelectRange(int firstRow, int lastRow, TQuorGridSelectionOperation operation,
                                     int lastColumnIndex, int firstColumnIndex) {
    TQuorGridSelectionRanges ranges;
    // Both rows negative clears the selection and selects nothing.
    if (firstRow < 0 && lastRow < 0) {
        SelectCurrentRanges(ranges, sopClear);
        return;
    }
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    // After the swap only the first row can be negative; it then collapses to the single last row.
    if (firstRow < 0)
        firstRow = lastRow;
    auto* first = dynamic_cast<TQuorGridTableColumnBase*>(GetColumn(firstColumnIndex));
    auto* last = dynamic_cast<TQuorGridTableColumnBase*>(GetColumn(lastColumnIndex));
    std::vector<int> columns;
    // A column range needs both ends to be visible columns; otherwise whole rows are selected.
    if (first && last && IsColumnVisible(first) && IsColumnVisible(last)) {
        // The ends are swapped so the first one comes earlier in visual order.
        if (GetColumnVisualIndex(last) < GetColumnVisualIndex(first) ||
            GetColumnRowIndex(last) < GetColumnRowIndex(first))
            std::swap(first, last);
        bool inside = false;
        // Every visible column from first through last in visual order is taken, hidden ones
        // between them skipped.
        for (TQuorGridTableColumnBase* column : GetVisibleColumnsInOrder()) {
            inside = inside || column == first;
            if (inside)
                columns.push_back(IndexOfColumn(column));
            if (column == last)
                break;
        }
    }
    TQuorGridModelController* controller = &GetModelController();
    // Column -1 makes the range cover whole rows.
    if (columns.empty())
        ranges.Add(std::make_unique<TQuorGridCellSelectionRange>(controller, firstRow, -1, lastRow, -1));
    // One range per column, each spanning all the rows.
    for (int column : columns)
        ranges.Add(
            std::make_unique<TQuorGridCellSelectionRange>(controller, firstRow, column, lastRow, column));
    SelectCurrentRanges(ranges, operation);
}

void TQuorGridTableView::SelectCells(int rowFrom, int rowTo, int columnFrom, int columnTo,
                                     TQuorGridSelectionOperation operation) {
    // SelectRange takes the last column before the first, so the arguments are reordered here.
    SelectRange(rowFrom, rowTo, operation, columnTo, columnFrom);
}

void TQuorGridTableView::SelectAll() {
    const TQuorGridSelectionPolicy policy = GetOptions().GetSelectionPolicy();
    const int first = GetFirstColumnIndex();
    const int last = IndexOfColumn(GetLastColumn());
    // Multi-selection policies select every row across all visible columns.
    if (policy == TQuorGridSelectionPolicy::MultiRowSelection ||
        policy == TQuorGridSelectionPolicy::MultiCellSelection) {
        if (GetRowCount() > 0)
            SelectRange(0, GetRowCount() - 1, sopSelect, last, first);
        return;
    }
    // Other policies select only the focused row, and nothing without one.
    const int row = GetFocusedRowIndex();
    if (row < 0)
        return;
    // Cell selection selects the focused cell; other policies select the whole row, both after
    // clearing the old selection.
    if (policy == TQuorGridSelectionPolicy::CellSelection)
        SelectRange(row, row, sopClear | sopSelect, GetFocusedColumnIndex(), GetFocusedColumnIndex());
    else
        SelectRange(row, row, sopClear | sopSelect, last, first);
}

void TQuorGridTableView::DeselectAll() {
    // An empty range list with a clear drops the whole selection.
    SelectCurrentRanges(TQuorGridSelectionRanges(), sopClear);
}

// --- Scrolling ---------------------------------------------------------------------------------------------

void TQuorGridTableView::ScrollToRow(int rowIndex, bool topPosition) {
    TQuorGridTableViewGraphic* graphic = GetTableGraphic();
    TQuorGridModelController& controller = GetModelController();
    const int top = controller.GetFrozenTopGridRowCount();
    const int bottom = GetRowCount() - controller.GetFrozenBottomGridRowCount();
    if (rowIndex < top || rowIndex >= bottom)
        return; // frozen rows are always shown
    TQuorGridVirtualRowsLayout& layout = graphic->GetRowsLayout();
    const int panel = graphic->GetRowsPanelHeight();
    int target = rowIndex;
    int leftover = 0;
    // For a bottom position, walks up from the row while rows fit. Panel 100, rows of 30, row 10:
    // room 70, then 40 with row 9, 10 with row 8; row 7 does not fit, so the target is 8 with 10
    // left over.
    if (!topPosition) {
        // The row one page above, so that the row ends at the bottom.
        int room = panel - layout.GetRowHeightWithSummaries(rowIndex);
        while (target > top && room - layout.GetRowHeightWithSummaries(target - 1) >= 0) {
            room -= layout.GetRowHeightWithSummaries(target - 1);
            --target;
        }
        leftover = room;
    }
    if (GetOptions().GetScrollRowStyle() == TQuorGridScrollItemStyle::ScrollByPixel) {
        // By pixel the scroll starts the leftover above the target row, so the row ends at the
        // panel's bottom edge.
        const int y = layout.GetPositions().RowTop(target) - (topPosition ? 0 : leftover);
        graphic->SetScrollValue(std::max(0, y));
        return;
    }
    if (!topPosition && leftover < 0 && target < rowIndex)
        ++target;
    // By item the scroll counts in ScrollItemUnits per row from the first scrollable row.
    graphic->SetScrollValue((target - top) * ScrollItemUnits);
}

void TQuorGridTableView::ScrollToIndex(int modelRow, bool topPosition) {
    // Nothing when the model row has no grid row.
    if (TQuorGridRow* row = GetModelController().GetGridRowByModelRow(modelRow))
        ScrollToRow(row->GetRowIndex(), topPosition);
}

bool TQuorGridTableView::IsRowShowing(int rowIndex) const {
    // False before the table graphic exists.
    return GetTableGraphic() && GetTableGraphic()->GetRowsLayout().IsRowVisible(rowIndex);
}

} // namespace Quor

namespace Quor {

// --- Export ----------------------------------------------------------------------------------------------

bool TQuorGridTableView::ExportToFile(const QString& fileName, TQuorGridExportFormat format) {
    // Any open editor is closed before the exporter reads the rows.
    CloseEditor();
    TQuorGridExporter exporter(this);
    exporter.SetProgressDelay(FExportProgressDelay);
    const bool done = exporter.Export(fileName, format);
    // The error text is empty after a successful export.
    FExportError = done ? QString() : exporter.GetLastError();
    // Kept so ExecuteExportDialog can tell a cancel from a failure.
    FExportCancelled = exporter.IsCancelled();
    return done;
}

bool TQuorGridTableView::ExecuteExportDialog() {
    TQuorFileDialogOptions options;
    options.Title = QObject::tr("Export");
    options.Filter = QObject::tr("CSV (*.csv);;Workbook (*.xlsx);;Web page (*.html *.htm);;PDF (*.pdf)");
    options.DefaultExt = QStringLiteral("csv");
    const QString fileName = Services().Dialogs().SaveFileName(options);
    // An empty name means the save dialog was dismissed; nothing is exported or reported.
    if (fileName.isEmpty())
        return false;
    TQuorGridExportFormat format = TQuorGridExportFormat::Csv;
    // The format comes from the file name; a name that maps to no format is reported and stored as
    // the export error.
    if (!ExportFormatOfFileName(fileName, format)) {
        FExportError = QObject::tr("Unknown export format: %1").arg(fileName);
        DoError(FExportError, QString());
        return false;
    }
    // On failure the exporter's own error text goes with the general message as its detail.
    if (ExportToFile(fileName, format))
        return true;
    if (!FExportCancelled) // the user who cancelled needs no message
        DoError(QObject::tr("The export failed"), FExportError);
    return false;
}

} // namespace Quor
