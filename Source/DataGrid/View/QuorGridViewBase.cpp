/*
 * Binds a model controller to the grid's root graphic primitive, columns, options and actions, and
 * turns controller notifications into view updates. The controller reaches the view through the
 * interface class below: each override forwards a notification to the view's own bookkeeping or to
 * an optional handler. View states collect in FViewStates while updates are open, and EndUpdate
 * passes them to UpdateView only once the controller has finished updating; ControllerChanged
 * instead updates at once with the controller's change flags. Columns removed during an update are
 * parked in FRemovedColumns until that EndUpdate. AfterConstruction must run before any other
 * member, and BeforeDestruction before the destructor.
 */
#include "DataGrid/View/QuorGridViewBase.h"

#include "DataGrid/View/QuorGridViewActions.h"

#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "DataGrid/View/QuorGridCellMouseClickHandler.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"
#include "Platform/QuorAssert.h"
#include "Platform/QuorServices.h"

#include <algorithm>
#include <cmath>

QUOR_UNIT("Source/DataGrid/QuorDataGrid");

namespace Quor {

// The controller-to-view contract, answered by the view.
class TQuorGridViewInterfaceImplemetation : public TQuorGridViewInterface {
public:
    explicit TQuorGridViewInterfaceImplemetation(TQuorGridViewBase* view)
        : FView(view) {}

    // Every override forwards to the view or to an optional handler; an unset handler is skipped,
    // so the view's own bookkeeping still runs when no handler is set.
    void ControllerChanged(TQuorGridChangeFlags changes) override { FView->ControllerChanged(changes); }
    // The handler fills args in place; with no handler, args stay as the controller made them.
    void QueryRelation(TQuorGridRelationEventArgs& args) override {
        if (FView->OnRelationConnect)
            FView->OnRelationConnect(FView, args);
    }
    // With no handler, allow keeps the value the controller passed in, so the controller's default
    // decides.
    void GroupExpanding(TQuorGridModelGroup* group, bool& allow) override {
        if (FView->OnGroupBeforeExpand)
            FView->OnGroupBeforeExpand(FView, group, allow);
    }
    void GroupCollapsing(TQuorGridModelGroup* group, bool& allow) override {
        if (FView->OnGroupBeforeCollapse)
            FView->OnGroupBeforeCollapse(FView, group, allow);
    }
    // The expand is only recorded as a view state here; it reaches the primitives at the next
    // UpdateView, through EndUpdate or ControllerChanged.
    void GroupExpanded(TQuorGridModelGroup* group) override {
        FView->AddViewState(gstGroupExpanded);
        if (FView->OnGroupExpand)
            FView->OnGroupExpand(FView, group);
    }
    void GroupCollapsed(TQuorGridModelGroup* group) override {
        FView->AddViewState(gstGroupCollapsed);
        if (FView->OnGroupCollapse)
            FView->OnGroupCollapse(FView, group);
    }
    // FilterChanged runs before the handler, for activation and deactivation alike.
    void FilterActivated() override {
        FView->FilterChanged();
        if (FView->OnFilterActivate)
            FView->OnFilterActivate(FView);
    }
    void FilterDeactivated() override {
        FView->FilterChanged();
        if (FView->OnFilterDeactivate)
            FView->OnFilterDeactivate(FView);
    }
    // A selection change repaints the rows without a layout pass.
    void SelectionChanged(TQuorGridSelection* selection, TQuorGridSelection* oldSelection) override {
        if (TQuorGridViewPrimitiveBase* root = FView->GetViewGraphic())
            root->RepaintRows();
        if (FView->OnSelectionChanged)
            FView->OnSelectionChanged(FView, selection, oldSelection);
    }
    // A view column index out of range gives a nil column and so a nil binding.
    TQuorGridModelDataBinding* DataBindingByColumnIndex(int columnIndex) override {
        return FView->GetDataBinding(FView->GetColumn(columnIndex));
    }
    int GetFirstColumnIndex() override { return FView->GetFirstColumnIndex(); }
    void ModelAboutToBeUpdated(bool clearAll) override { FView->ModelAboutToBeUpdated(clearAll); }
    void ModelUpdated() override { FView->ModelUpdated(); }
    void ColumnInserted(int modelColumn) override { FView->AddColumn(modelColumn); }
    // A binding that no view column shows is ignored.
    void ColumnRemoved(TQuorGridModelDataBinding* dataBinding) override {
        if (TQuorGridColumnBase* column = FView->GetColumnByDataBinding(dataBinding))
            FView->RemoveColumn(column);
    }
    int KeepGroupLevelExpanded() override { return -1; }
    bool IsDestroying() override { return FView->IsDestroying(); }

private:
    TQuorGridViewBase* FView; // not owned
};

namespace {

// BeginUpdate/EndUpdate of a view for a scope.

} // namespace

// --- Construction and destruction --------------------------------------------------------------------------

TQuorGridViewBase::TQuorGridViewBase(TQuorCustomDataGrid* grid)
    : FGrid(grid) {
    QUOR_ASSERT(grid != nullptr);
}

// Steps run in this order: the controller with its summary hook, then the options, then the root
// primitive (initialized before the options are applied to it), and the actions last. Until this
// has run, FModelController and FOptions are nil, and members that dereference them must not be
// called.
void TQuorGridViewBase::AfterConstruction() {
    FModelController = std::make_unique<TQuorGridModelController>(
        std::make_unique<TQuorGridViewInterfaceImplemetation>(this));
    FSelectionHandler = std::make_unique<TQuorGridViewSelectionHandler>(this);
    // OnSummaryCalculate is checked each time the summary calculates, so a handler set after
    // construction is still reached.
    FModelController->GetSummary().OnCalculate = [this](TQuorGridSummary*) {
        if (OnSummaryCalculate)
            OnSummaryCalculate(this);
    };
    FOptions = CreateOptions();
    // The view owns the root primitive through FOwnedViewGraphic and uses it through the raw
    // FViewGraphicPrimitive, which stays set even after TakeViewGraphic moves ownership away.
    FOwnedViewGraphic = CreateViewGraphic();
    FViewGraphicPrimitive = FOwnedViewGraphic.get();
    FViewGraphicPrimitive->Initialize(this);
    FOptions->ApplyToRoot();
    FActions = std::make_unique<TQuorGridViewActions>(this);
}

// False before AfterConstruction has made the actions.
bool TQuorGridViewBase::ShowContextMenu(const QPoint& screenPos, TQuorGraphicPrimitive* hit) {
    return FActions && FActions->ShowContextMenu(screenPos, hit);
}

std::unique_ptr<TQuorGridViewOptions> TQuorGridViewBase::CreateOptions() {
    return std::make_unique<TQuorGridViewOptions>(this);
}

// Leaves FOwnedViewGraphic empty, so the destructor frees nothing of the primitive, while
// FViewGraphicPrimitive still points at it.
std::unique_ptr<TQuorGraphicPrimitive> TQuorGridViewBase::TakeViewGraphic() {
    return std::move(FOwnedViewGraphic);
}

// The destroying mark comes first, so EndUpdate, ModelUpdated and RequestUpdateLayout skip their
// view updates during the teardown. The editor goes before the columns it edits, and the model
// goes last.
void TQuorGridViewBase::BeforeDestruction() {
    SetDestroying();
    HideEditor();
    RemoveAllColumns();
    SetModel(nullptr);
}

TQuorGridViewBase::~TQuorGridViewBase() {
    // Set again here, so a view destroyed without BeforeDestruction still skips its updates.
    SetDestroying();
    // The controller lets go of the model and of every rule while the bindings the rules name still exist;
    // the columns go before the primitives their headers live in.
    if (FModelController) {
        FModelController->SetModel(nullptr);
        FModelController->ClearSorting();
        FModelController->ClearGrouping();
    }
    // FGroups holds raw column pointers, so it is emptied before the columns are freed; columns
    // still waiting in FRemovedColumns for an EndUpdate are freed here too.
    FGroups.clear();
    FColumnsList.clear();
    FRemovedColumns.clear();
    // The data-source model goes only after SetModel(nullptr) above has made the controller let go
    // of it; the root primitive, if still owned, goes last.
    FDataSourceModel.reset();
    FOwnedViewGraphic.reset();
}

// --- Updates -----------------------------------------------------------------------------------------------

void TQuorGridViewBase::BeginUpdate() {
    FModelController->BeginUpdate();
}

void TQuorGridViewBase::EndUpdate() {
    FModelController->EndUpdate();
    // While the controller is still updating (an outer BeginUpdate is open), the view waits; only
    // the EndUpdate that ends the updating goes on to UpdateView.
    if (FModelController->IsDataUpdating())
        return;
    // The controller has rebuilt without them: nothing reads their bindings any more.
    FRemovedColumns.clear();
    if (IsDestroying())
        return;
    // The states are taken and cleared before UpdateView, so states added while the view updates
    // stay in FViewStates for the next pass.
    const TQuorGridViewStates states = FViewStates;
    FViewStates = 0;
    UpdateView(0, states);
}

// The update scope carries gstRequestUpdateLayout through EndUpdate to UpdateView; inside an outer
// update the layout waits for that update to end. The focus primitive is refreshed either way.
void TQuorGridViewBase::RequestUpdateLayout() {
    if (IsDestroying())
        return;
    BeginUpdate();
    AddViewState(gstRequestUpdateLayout);
    EndUpdate();
    UpdateFocusPrimitive();
}

// Runs at once with the controller's change flags and takes any pending view states along. Row or
// data changes add gstControllerDataChanged, which on its own does not force a full layout in
// UpdateView.
void TQuorGridViewBase::ControllerChanged(TQuorGridChangeFlags changes) {
    QUOR_ASSERT(!IsDestroying());
    TQuorGridViewStates states = FViewStates;
    FViewStates = 0;
    if (changes & (ccfRowsChanged | ccfDataChanged))
        states |= gstControllerDataChanged;
    UpdateView(changes, states);
}

void TQuorGridViewBase::UpdateView(TQuorGridChangeFlags changes, TQuorGridViewStates states) {
    if (changes == 0 && states == 0)
        return;
    TQuorGridViewPrimitiveBase* root = FViewGraphicPrimitive;
    // Lets the primitives read during the pass which view states caused it; it is zeroed on both
    // ways out.
    FContextStates = states;
    if (states & gstColumnsChanged)
        root->ColumnsUpdated();
    // Only a change of exactly ccfLayoutChanged takes this bare layout pass, skipping the row
    // reset, the row heights and the focus step; combined with other flags it goes down the full
    // path below.
    if (changes == ccfLayoutChanged) {
        root->UpdateLayout();
        FContextStates = 0;
        return;
    }
    if (changes & (ccfRowsChanged | ccfDataChanged))
        root->ResetVirtualRows();
    // E.g. changes ccfDataChanged with states gstControllerDataChanged gives fullLayout false;
    // with RowAutoHeight off, rowHeights is false too, so the rows are only refreshed and
    // repainted. With RowAutoHeight on, rowHeights is true, the auto heights reset and a full
    // layout runs.
    bool fullLayout = (states != 0 && states != gstControllerDataChanged) ||
                      (changes & (ccfLayoutChanged | ccfRowsChanged));
    const bool rowHeights = (changes & ccfRowsChanged) ||
                            (states & (gstColumnsChanged | gstRequestUpdateLayout)) ||
                            ((changes & ccfDataChanged) && RowAutoHeight());
    if (rowHeights) {
        root->ResetAutoHeightMode();
        fullLayout = true;
    }
    if (fullLayout) {
        root->UpdateLayout();
    } else {
        root->UpdateRows(false);
        root->RepaintRows();
    }
    // The focus step runs after the layout or row refresh above.
    if (changes & ccfFocusChanged)
        FocusChangedStep();
    FContextStates = 0;
}

// Under the eaOtherMouseEvents policy the view's own follow-ups (FocusedRowChanged,
// FocusedColumnChanged) are skipped, but the handlers still fire. The selection update is told
// whether the focused cell actually changed, so a step that leaves the focus on the same cell
// passes false.
void TQuorGridViewBase::FocusChangedStep() {
    TQuorGridModelController& controller = *FModelController;
    const int oldRow = controller.GetOldFocusedRowIndex();
    const int row = controller.GetFocusedRowIndex();
    const int oldColumn = controller.GetOldFocusedColumnIndex();
    const int column = controller.GetFocusedColumnIndex();
    const bool byOtherMouseEvent = FSelectionHandler->GetActivationPolicy() & eaOtherMouseEvents;
    if (oldRow != row) {
        if (!byOtherMouseEvent)
            FocusedRowChanged(oldRow, row);
        if (OnFocusRowChange)
            OnFocusRowChange(this, oldRow, row);
    }
    if (oldColumn != column) {
        // The column follow-up also needs the ColumnsAutoScroll option.
        if (FOptions->GetColumnsAutoScroll() && !byOtherMouseEvent)
            FocusedColumnChanged(oldColumn, column);
        if (OnFocusColumnChange)
            OnFocusColumnChange(this, oldColumn, column);
    }
    if (FOptions->GetSelectionPolicy() != TQuorGridSelectionPolicy::IgnoreSelection)
        FSelectionHandler->UpdateSelection(row, column, oldRow != row || oldColumn != column);
    UpdateFocusPrimitive();
}

// --- Data --------------------------------------------------------------------------------------------------

TDataSource* TQuorGridViewBase::GetDataSource() const {
    // Nil when the model is not a data-source model, e.g. one set directly through SetModel.
    const auto* model = dynamic_cast<const TQuorGridDataSourceModel*>(GetModel());
    return model ? model->GetDataSource() : nullptr;
}

// A nil data source leaves FDataSourceModel empty, so a nil model is set. The previous model is
// kept in previous until SetModel has switched the controller away from it.
void TQuorGridViewBase::SetDataSource(TDataSource* dataSource) {
    std::unique_ptr<TQuorGridDataSourceModel> previous = std::move(FDataSourceModel);
    if (dataSource) {
        FDataSourceModel = std::make_unique<TQuorGridDataSourceModel>();
        FDataSourceModel->SetDataSource(dataSource);
    }
    SetModel(FDataSourceModel.get());
    previous.reset(); // freed only once the controller let go of it
}

// Menus close and the editor hides while the columns and rows they refer to still exist. The
// filter is cleared and the columns removed before the controller switches models, then columns
// are made again for a non-nil model when AutoCreateColumns is on.
void TQuorGridViewBase::SetModel(TQuorModelAbstract* model, const TModelIndex& parent) {
    TQuorGridViewUpdate update(*this);
    CloseContextMenus(); // what they were opened on goes with the columns and rows
    HideEditor();
    GetFilter().Clear();
    RemoveAllColumns();
    FModelController->SetModel(model, parent);
    if (model && FOptions->GetAutoCreateColumns())
        AddMissingColumns();
}

// --- Columns -----------------------------------------------------------------------------------------------

TQuorGridColumnBase* TQuorGridViewBase::GetColumn(int index) const {
    // Nil for an index out of range, including -1.
    return index >= 0 && index < GetColumnCount() ? FColumnsList[std::size_t(index)].get() : nullptr;
}

// Linear search by pointer; -1 when the column is not in the view.
int TQuorGridViewBase::IndexOfColumn(const TQuorGridColumnBase* column) const {
    for (int i = 0; i < GetColumnCount(); ++i)
        if (FColumnsList[std::size_t(i)].get() == column)
            return i;
    return -1;
}

// The first column whose binding names the model column wins; columns without a binding are
// skipped.
TQuorGridColumnBase* TQuorGridViewBase::GetColumnByModelColumn(int modelColumn) const {
    for (const auto& column : FColumnsList)
        if (const TQuorGridModelDataBinding* binding = column->GetDataBinding();
            binding && binding->GetColumn() == modelColumn)
            return column.get();
    return nullptr;
}

// Nil with no model, even when a column's binding carries the name.
TQuorGridColumnBase* TQuorGridViewBase::GetColumnByModelColumnName(const QString& name) const {
    if (!GetModel())
        return nullptr;
    for (const auto& column : FColumnsList)
        if (const TQuorGridModelDataBinding* binding = column->GetDataBinding();
            binding && binding->GetColumnName() == name)
            return column.get();
    return nullptr;
}

// A nil binding matches no column, not even a column without a binding.
TQuorGridColumnBase*
TQuorGridViewBase::GetColumnByDataBinding(const TQuorGridModelDataBinding* binding) const {
    for (const auto& column : FColumnsList)
        if (binding && column->GetDataBinding() == binding)
            return column.get();
    return nullptr;
}

TQuorGridModelDataBinding* TQuorGridViewBase::GetDataBinding(const TQuorGridColumnBase* column) const {
    return column ? column->GetDataBinding() : nullptr;
}

// Compares each model column's DisplayRole header with the name as Variants, in model order; the
// first match wins, and nil comes back when nothing matches or no model is set.
TQuorGridColumnBase* TQuorGridViewBase::AddColumn(const QString& modelColumnName, const QString& caption) {
    TQuorModelAbstract* model = GetModel();
    if (!model)
        return nullptr;
    const int count = model->GetColumnCount(FModelController->GetParentIndex());
    for (int c = 0; c < count; ++c) {
        Variant name;
        model->GetHeaderData(c, 0, name, TModelItemDataRole::DisplayRole);
        if (name == Variant(modelColumnName))
            return AddColumn(c, caption);
    }
    return nullptr;
}

// The caption falls back in order: the given caption, the TitleRole header, the DisplayRole
// header, then "Column N". E.g. model column 3 with an empty caption and empty headers gets
// "Column 3". An invalid model column returns nil without opening an update.
TQuorGridColumnBase* TQuorGridViewBase::AddColumn(int modelColumn, const QString& caption) {
    TQuorModelAbstract* model = GetModel();
    if (!model || modelColumn < 0 || modelColumn >= model->GetColumnCount(FModelController->GetParentIndex()))
        return nullptr;
    TQuorGridViewUpdate update(*this);
    QString text = caption;
    for (const TModelItemDataRole role : {TModelItemDataRole::TitleRole, TModelItemDataRole::DisplayRole}) {
        if (!text.isEmpty())
            break;
        Variant header;
        model->GetHeaderData(modelColumn, 0, header, role);
        text = header.DisplayText();
    }
    if (text.isEmpty())
        text = QStringLiteral("Column %1").arg(modelColumn);
    // Appended at the end of the view's columns, so a view index can differ from its model column.
    FColumnsList.push_back(CreateColumn(modelColumn, text));
    TQuorGridColumnBase* column = FColumnsList.back().get();
    column->ColumnCreated();
    AddViewState(gstColumnsChanged);
    return column;
}

// Adds a column only for each model column that no view column binds yet, in model order; a second
// call adds nothing.
void TQuorGridViewBase::AddMissingColumns() {
    TQuorModelAbstract* model = GetModel();
    if (!model)
        return;
    TQuorGridViewUpdate update(*this);
    const int count = model->GetColumnCount(FModelController->GetParentIndex());
    for (int c = 0; c < count; ++c)
        if (!GetColumnByModelColumn(c))
            AddColumn(c);
}

// A column that is not in the view is ignored.
void TQuorGridViewBase::RemoveColumn(TQuorGridColumnBase* column) {
    const int index = IndexOfColumn(column);
    if (index >= 0)
        RemoveColumnAt(index);
}

// The index must be a valid view index; callers pass one from IndexOfColumn or the last index.
void TQuorGridViewBase::RemoveColumnAt(int index) {
    TQuorGridViewUpdate update(*this);
    TQuorGridColumnBase* column = FColumnsList[std::size_t(index)].get();
    // A column that goes takes its sort and group rules along; no handler may keep them, since the rules
    // would outlive the binding they read.
    if (TQuorGridModelDataBinding* binding = column->GetDataBinding();
        binding &&
        (GetColumnGroupIndex(column) >= 0 || GetColumnSortOrder(column) != TQuorGridSortOrder::SortNone)) {
        // The group and the sort rule both go even when only one was set, and the controller
        // refreshes before the column hears that it is going.
        std::erase(FGroups, column);
        FModelController->SetGroupOrder(binding, -1, TQuorGridSortOrder::SortNone);
        FModelController->SetSortOrder(binding, -1, TQuorGridSortOrder::SortNone);
        FModelController->Refresh();
    }
    column->ColumnDestroying();
    // Freed once the update is over: until the controller has rebuilt, its groups still name the binding.
    FRemovedColumns.push_back(std::move(FColumnsList[std::size_t(index)]));
    FColumnsList.erase(FColumnsList.begin() + index);
    AddViewState(gstColumnsChanged);
}

// Removes from the last index down, so each removal erases the list's tail and no index shifts;
// all the removals run inside one update scope.
void TQuorGridViewBase::RemoveAllColumns() {
    if (FColumnsList.empty())
        return;
    TQuorGridViewUpdate update(*this);
    while (!FColumnsList.empty())
        RemoveColumnAt(GetColumnCount() - 1);
}

// Needs the column's own visible flag and IsColumnShownOnView; nil counts as not visible.
bool TQuorGridViewBase::IsColumnVisible(const TQuorGridColumnBase* column) const {
    return column && column->IsVisible() && IsColumnShownOnView(column);
}

// -1 when no column is visible; GetLastColumnIndex scans the same way from the end.
int TQuorGridViewBase::GetFirstColumnIndex() const {
    for (int i = 0; i < GetColumnCount(); ++i)
        if (IsColumnVisible(GetColumn(i)))
            return i;
    return -1;
}

int TQuorGridViewBase::GetLastColumnIndex() const {
    for (int i = GetColumnCount() - 1; i >= 0; --i)
        if (IsColumnVisible(GetColumn(i)))
            return i;
    return -1;
}

// Only one click handler exists at a time: creating one frees the previous, and pointers to that
// one go stale.
TQuorGridCellMouseClickHandler* TQuorGridViewBase::CreateClickHandler(const TQuorGridRow* row, int columnIndex) {
    FClickHandler = std::make_unique<TQuorGridCellMouseClickHandler>(this, row, columnIndex);
    return FClickHandler.get();
}

void TQuorGridViewBase::FreeClickHandler() {
    FClickHandler.reset();
}

void TQuorGridViewBase::ColumnCreated(TQuorGridColumnBase* column) {
    FViewGraphicPrimitive->ColumnCreated(column);
}

void TQuorGridViewBase::ColumnDestroying(TQuorGridColumnBase* column) {
    CloseContextMenus(); // they name columns by index
    FViewGraphicPrimitive->ColumnDestroying(column);
}

// Does nothing before the actions exist.
void TQuorGridViewBase::CloseContextMenus() {
    if (FActions)
        FActions->CloseMenu();
}

// A column that goes out of sight takes its editor along first: closed (posted) as when the user leaves the
// cell, or cancelled when its value cannot be posted, so that no hidden control keeps the keys. A hidden
// focused column passes the focus to the first visible column (-1 when none is left); a column that shows
// takes the focus when no column has it.
void TQuorGridViewBase::ColumnVisibleChanged(TQuorGridColumnBase* column) {
    TQuorGridViewUpdate update(*this);
    const bool visible = column->IsVisible();
    if (!visible && IsEditing() &&
        FEditContext.Editor->GetSite()->GetDataBinding() == GetDataBinding(column) && !CloseEditor())
        HideEditor();
    FViewGraphicPrimitive->ColumnVisibleChanged(column, visible);
    AddViewState(gstColumnsChanged);
    const int index = IndexOfColumn(column);
    // E.g. hiding focused column 2 while columns 0 and 1 are hidden and column 3 is visible moves
    // the focus to column 3 in the same row; if no visible column is left, the column index
    // becomes -1.
    if (!visible && index == GetFocusedColumnIndex())
        FModelController->SetCellFocus(GetFocusedRow(), GetFirstColumnIndex());
    else if (visible && GetFocusedColumnIndex() < 0 && IsColumnVisible(column))
        FModelController->SetCellFocus(GetFocusedRow(), index);
}

// --- Sorting and grouping ----------------------------------------------------------------------------------

void TQuorGridViewBase::SetColumnSortOrder(TQuorGridColumnBase* column, TQuorGridSortOrder order,
                                           bool caseSensitive, bool localeAware) {
    // Nothing happens for a column without a binding or one already in that order. OnSorting sees
    // the request first, and setting Handled stops the view from sorting at all. Otherwise the
    // controller's order for the binding is replaced, with -1 passed as its position, and the data
    // refreshes.
    TQuorGridModelDataBinding* binding = GetDataBinding(column);
    if (!binding || GetColumnSortOrder(column) == order)
        return;
    if (OnSorting) {
        TQuorGridColumnSortingArgs args(column, localeAware, caseSensitive, order);
        OnSorting(this, args);
        if (args.IsHandled())
            return;
    }
    TQuorGridViewUpdate update(*this);
    FModelController->SetSortOrder(binding, -1, order, caseSensitive, localeAware);
    FModelController->Refresh();
}

// SortNone for a nil or unbound column.
TQuorGridSortOrder TQuorGridViewBase::GetColumnSortOrder(const TQuorGridColumnBase* column) const {
    const TQuorGridModelDataBinding* binding = GetDataBinding(column);
    return binding ? FModelController->GetSortOrder(binding) : TQuorGridSortOrder::SortNone;
}

// The column's position in FGroups is its group level; -1 when it is not grouped.
int TQuorGridViewBase::GetColumnGroupIndex(const TQuorGridColumnBase* column) const {
    const auto found = std::find(FGroups.begin(), FGroups.end(), column);
    return found == FGroups.end() ? -1 : int(found - FGroups.begin());
}

// Returns without changes for an unbound column or one already at that level; OnGrouping can take
// the request over by setting Handled. The group keeps the column's current sort direction, or
// Ascending when it has none, and ungrouping passes SortNone.
void TQuorGridViewBase::SetColumnGroupOrder(TQuorGridColumnBase* column, int groupIndex, bool caseSensitive,
                                            bool localeAware) {
    TQuorGridModelDataBinding* binding = GetDataBinding(column);
    if (!binding || GetColumnGroupIndex(column) == groupIndex)
        return;
    if (OnGrouping) {
        TQuorGridColumnGroupingArgs args(column, groupIndex);
        OnGrouping(this, args);
        if (args.IsHandled())
            return;
    }
    TQuorGridViewUpdate update(*this);
    AddViewState(gstColumnsChanged);
    std::erase(FGroups, column);
    TQuorGridSortOrder order = TQuorGridSortOrder::SortNone;
    if (groupIndex >= 0) {
        // The clamp uses the count after the column was erased. E.g. FGroups [A, B]: grouping C at
        // 5 gives min(5, 2) = 2, so [A, B, C]; moving A to 1 erases it first, giving [B] and
        // min(1, 1) = 1, so [B, A].
        groupIndex = std::min(groupIndex, GetGroupColumnCount());
        FGroups.insert(FGroups.begin() + groupIndex, column);
        order = FModelController->GetSortOrder(binding);
        if (order == TQuorGridSortOrder::SortNone)
            order = TQuorGridSortOrder::SortAscending;
    }
    FModelController->SetGroupOrder(binding, groupIndex, order, caseSensitive, localeAware);
    FModelController->Refresh();
}

TQuorGridColumnBase* TQuorGridViewBase::GetGroupColumnByIndex(int index) const {
    return index >= 0 && index < GetGroupColumnCount() ? FGroups[std::size_t(index)] : nullptr;
}

// Each pass ungroups the first group column, which shrinks FGroups by one unless a handler vetoes.
void TQuorGridViewBase::ClearGrouping() {
    TQuorGridViewUpdate update(*this);
    while (!FGroups.empty()) {
        const std::size_t before = FGroups.size();
        SetColumnGroupOrder(FGroups.front(), -1);
        if (FGroups.size() == before)
            break; // a handler vetoed: the rest stays grouped
    }
}

// --- Focus -------------------------------------------------------------------------------------------------

bool TQuorGridViewBase::SetFocusedRowIndex(int rowIndex, TShiftState shift,
                                           TQuorGridEditorActivationPolicy policy) {
    // Keeps the focused column and moves the row through SetCellFocus; SetFocusedColumnIndex keeps
    // the row the same way.
    return SetCellFocus(rowIndex, GetFocusedColumnIndex(), policy, shift);
}

bool TQuorGridViewBase::SetFocusedColumnIndex(int columnIndex, TShiftState shift,
                                              TQuorGridEditorActivationPolicy policy) {
    return SetCellFocus(GetFocusedRowIndex(), columnIndex, policy, shift);
}

// On a failed submit, the model's last error (empty when there is no model) goes through DoError
// and false comes back.
bool TQuorGridViewBase::SubmitOrReport() {
    if (FModelController->SubmitData())
        return true;
    const QString error = GetModel() ? GetModel()->GetLastError() : QString();
    DoError(QStringLiteral("Data Error."),
            QStringLiteral("Can't submit data to the data model. Error: %1").arg(error));
    return false;
}

// False only when an editor refuses to close or a submit fails. A target row that no longer exists
// still returns true without moving the focus, though the editor may still start.
bool TQuorGridViewBase::SetCellFocus(int rowIndex, int columnIndex, TQuorGridEditorActivationPolicy policy,
                                     TShiftState shift) {
    // 1. The target survives re-sorting while editors close and data is submitted.
    TQuorGridPersistentRow target(FModelController.get());
    target.SetRow(GetRow(rowIndex));
    // Measured against the focus before anything closes or submits, so a re-sort caused by the
    // submit does not change what counts as a move.
    const bool rowChanges = rowIndex != GetFocusedRowIndex();
    const bool columnChanges = columnIndex != GetFocusedColumnIndex();
    // 2.-4. Editors close first; a refusal keeps everything as it is.
    const TQuorGridRow* targetRow = GetRow(rowIndex);
    // Also fixed before closing: true when a new row is being edited and the target is missing or
    // is a different model row.
    const bool leavesNewRow = IsNewRowEditing() && (!targetRow || targetRow->GetModelRowIndex() !=
                                                                      FModelController->GetAddingModelRowIndex());
    if (IsEditing() && (rowChanges || columnChanges) && !CloseEditor())
        return false;
    if (leavesNewRow && !CloseNewRowEditor())
        return false;
    // 5.-6. Pending data is submitted as the edit strategy says.
    if (!IsNewRowEditing()) {
        // E.g. with OnFieldChange, moving from column 1 to column 2 in the same row submits dirty
        // data; with any other strategy only a row change submits.
        const bool onField = FModelController->GetEditStrategy() == TQuorGridEditStrategy::OnFieldChange;
        const bool submit = onField ? (rowChanges || columnChanges) : rowChanges;
        if (submit && FModelController->IsDataDirty() && !SubmitOrReport())
            return false;
    }
    // 7. Focus moves with the handler knowing how.
    if (TQuorGridRow* row = target.IsValid() ? GetRow(FModelController->GetRowIndexByPersistentRow(target))
                                             : GetRow(rowIndex)) {
        bool moved = false;
        {
            TQuorGridViewUpdate update(*this);
            FSelectionHandler->SetKeyboardModifiers(shift);
            FSelectionHandler->SetActivationPolicy(policy);
            moved = FModelController->SetCellFocus(row, columnIndex);
        }
        // Ctrl+click and Ctrl+Space on the focused cell toggle its selection though the focus stays.
        if (!moved && (policy & eaSelectCurrentEvent) &&
            FOptions->GetSelectionPolicy() != TQuorGridSelectionPolicy::IgnoreSelection)
            if (const TQuorGridRow* focused = GetFocusedRow())
                FSelectionHandler->UpdateSelection(focused->GetRowIndex(), GetFocusedColumnIndex(), false);
        // Modifiers and policy are reset after each move, so focus changes from other paths start
        // from none.
        FSelectionHandler->SetKeyboardModifiers({});
        FSelectionHandler->SetActivationPolicy(0);
        ClearEditorChanged();
    }
    // 8. The editor of the focused column may start.
    if (CanActivateEditor(policy))
        StartEditor(policy);
    return true;
}

// Removes up to count grid rows starting at row, taking only data rows with a model row and
// skipping the rest; does nothing while a new row is being edited. E.g. first 4 and count 10 with
// 8 rows gives last = min(14, 8) - 1 = 7.
bool TQuorGridViewBase::RemoveRows(TQuorGridRow* row, int count) {
    if (!row || IsNewRowEditing() || count < 1)
        return false;
    std::vector<int> modelRows;
    const int first = row->GetRowIndex();
    const int last = std::min(first + count, GetRowCount()) - 1;
    const int focusedRow = GetFocusedRowIndex();
    const int focusedColumn = GetFocusedColumnIndex();
    for (int index = first; index <= last; ++index)
        if (const TQuorGridRow* gridRow = GetRow(index);
            gridRow && gridRow->GetType() == TQuorGridRowType::DataRow && gridRow->GetModelRowIndex() >= 0)
            modelRows.push_back(gridRow->GetModelRowIndex());
    // Highest model row first: removing one renumbers only the rows after it.
    std::sort(modelRows.begin(), modelRows.end(), std::greater<>());
    // Removes duplicates after the descending sort, so each model row is removed once even when
    // several grid rows give it.
    modelRows.erase(std::unique(modelRows.begin(), modelRows.end()), modelRows.end());
    bool removed = true;
    {
        TQuorGridViewUpdate update(*this);
        for (int modelRow : modelRows)
            if (!FModelController->RemoveModelRow(modelRow)) {
                removed = false;
                break;
            }
    }
    if (!removed) {
        DoError(QStringLiteral("Data Error."), QStringLiteral("Can't remove the row."));
        return false;
    }
    if (!SubmitOrReport())
        return false;
    // The focus stays where the user was: on the row that took the removed one's place, same column.
    if (focusedRow >= first && focusedRow <= last && GetRowCount() > 0)
        SetCellFocus(std::min(focusedRow, GetRowCount() - 1), focusedColumn, 0, {});
    return true;
}

void TQuorGridViewBase::SelectCurrentRanges(const TQuorGridSelectionRanges& ranges,
                                            TQuorGridSelectionOperation operation) {
    FModelController->SelectRanges(ranges, operation);
}

// Builds one cell range from the given corners and applies it with the operation.
void TQuorGridViewBase::SelectCells(int rowFrom, int rowTo, int columnFrom, int columnTo,
                                    TQuorGridSelectionOperation operation) {
    TQuorGridSelectionRanges ranges;
    ranges.Add(std::make_unique<TQuorGridCellSelectionRange>(FModelController.get(), rowFrom, columnFrom,
                                                             rowTo, columnTo));
    FModelController->SelectRanges(ranges, operation);
}

// --- Cell style ----------------------------------------------------------------------------------------------

QFont TQuorGridViewBase::ZoomedCellFont() const {
    // Point sizes are scaled and, unless ModelDecoration is set, rounded to whole points with 1 as
    // the floor; pixel sizes are always rounded with 1 as the floor. E.g. 9 pt at zoom 1.25
    // becomes 11.25 pt with ModelDecoration, and 11.25 rounded to whole points otherwise.
    QFont font = FOptions->GetCellFont();
    const double zoom = FOptions->GetZoomFactor();
    // A pixel-sized font has no point size, so size is 0 and the pixel branch runs; a font with
    // neither size is returned unscaled.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() * zoom : 0;
    if (size > 0)
        font.setPointSizeF(FOptions->GetModelDecoration() ? size : std::max(1.0, double(Round(size))));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(Round(font.pixelSize() * zoom))));
    return font;
}

// Unlike ZoomedCellFont, point sizes are scaled without rounding.
QFont TQuorGridViewBase::ZoomedFont(const QFont& font) const {
    const float zoom = FOptions->GetZoomFactor();
    QFont zoomed = font;
    if (zoomed.pointSizeF() > 0)
        zoomed.setPointSizeF(zoomed.pointSizeF() * zoom);
    else if (zoomed.pixelSize() > 0)
        zoomed.setPixelSize(std::max(1, int(Round(zoomed.pixelSize() * zoom))));
    return zoomed;
}

// The palette group follows the grid's keyboard focus: Active with focus, Inactive without.
// AlternateRow marks odd grid row indexes when the option is on, e.g. rows 1, 3 and 5.
TQuorGridCellStyleOption TQuorGridViewBase::InitCellStyleOption(const TQuorGridCell& cell,
                                                                const TRect& rect) const {
    TQuorGridCellStyleOption option;
    option.Rect = rect;
    option.Palette = FOptions->GetCellPalette();
    const bool gridFocused = FGrid->hasFocus();
    option.Palette.Current = gridFocused ? TQuorPalette::Active : TQuorPalette::Inactive;
    if (gridFocused)
        option.State |= TQuorStyleStateFlag::State_Active;
    if (FGrid->isEnabled())
        option.State |= TQuorStyleStateFlag::State_Enabled;
    const TQuorGridRow* row = cell.GetRow();
    option.AlternateRow = FOptions->GetAlternatingRowColors() && cell.GetRowIndex() % 2 == 1;
    if (row && FModelController->IsCellFocused(row, cell.GetColumnIndex()))
        option.State |= TQuorStyleStateFlag::State_HasFocus;
    // The new row being edited is never shown selected.
    const bool newRow =
        IsNewRowEditing() && row && row->GetModelRowIndex() == FModelController->GetAddingModelRowIndex();
    if (!newRow && FModelController->IsCellSelected(cell))
        option.State |= TQuorStyleStateFlag::State_Selected;
    option.Font = ZoomedCellFont();
    return option;
}

// --- Errors ------------------------------------------------------------------------------------------------

// A handler that only looks at the error (logs it, counts it) leaves the message to the user; one that sets
// Handled takes it over. The message box takes the keyboard; the grid gets it back for the user's answer
// (correct the value, or Esc to take the change back).
void TQuorGridViewBase::DoError(const QString& error, const QString& description) {
    // Any pending click in the click handler is reset before the handler or the dialog runs.
    if (FClickHandler)
        FClickHandler->ResetClick();
    TQuorGridErrorEventArgs args(this, description, error);
    if (OnError)
        OnError(this, args);
    // The handler may change the texts in args; the dialog shows the values from args, not the
    // ones passed in.
    if (args.IsHandled())
        return;
    Services().Dialogs().MessageDlg(
        QStringLiteral("Error: %1 %2").arg(args.GetError(), args.GetDescription()), TMsgDlgType::mtError,
        TMsgDlgBtn::mbOK);
    // The focus is taken back only when the grid is visible.
    if (FGrid->isVisible()) {
        FGrid->activateWindow();
        FGrid->setFocus(Qt::OtherFocusReason);
    }
}

// --- Model notifications -----------------------------------------------------------------------------------

void TQuorGridViewBase::ModelAboutToBeUpdated(bool clearAll) {
    if (FFilterPanelVisible)
        HideFilterPanel();
    HideEditor();
    if (clearAll)
        RemoveAllColumns();
}

// Skipped while destroying; otherwise missing columns are added and a layout is requested.
void TQuorGridViewBase::ModelUpdated() {
    if (IsDestroying())
        return;
    if (FOptions->GetAutoCreateColumns())
        AddMissingColumns();
    RequestUpdateLayout();
}

// --- Filter panel ------------------------------------------------------------------------------------------

void TQuorGridViewBase::ShowFilterPanel() {
    // Sets the flag, switches the filter and requests a layout inside one update scope;
    // HideFilterPanel does the same in reverse.
    TQuorGridViewUpdate update(*this);
    FFilterPanelVisible = true;
    GetFilter().SetActive(true);
    RequestUpdateLayout();
}

void TQuorGridViewBase::HideFilterPanel() {
    TQuorGridViewUpdate update(*this);
    FFilterPanelVisible = false;
    GetFilter().SetActive(false);
    RequestUpdateLayout();
}

// --- Field chooser -----------------------------------------------------------------------------------------

void TQuorGridViewBase::AddFieldProvider(std::unique_ptr<TQuorGridFieldChooserProviderAbstract> provider) {
    // The view takes ownership; providers stay in the order they were added.
    FFieldProviders.push_back(std::move(provider));
}

// --- Zoom --------------------------------------------------------------------------------------------------

bool TQuorGridViewBase::CanZoomIn() const {
    // Compares the stored factor, not GetZoomFactor, against the limits; CanZoomOut does the same
    // at the lower limit.
    return FOptions->GetZoomEnabled() && FOptions->GetStoredZoomFactor() < MaxZoomFactor;
}

bool TQuorGridViewBase::CanZoomOut() const {
    return FOptions->GetZoomEnabled() && FOptions->GetStoredZoomFactor() > MinZoomFactor;
}

void TQuorGridViewBase::ZoomTo(float factor) {
    // A disabled zoom or an unchanged factor returns before the zoom indicator starts.
    if (!FOptions->GetZoomEnabled() || factor == FOptions->GetStoredZoomFactor())
        return;
    FOptions->SetZoomFactor(factor);
    // A zoom the user asked for shows the new factor for a moment (when the options want the indicator).
    if (FViewGraphicPrimitive)
        FViewGraphicPrimitive->StartZooming();
}

// Each step is clamped to the limits: half a step below MaxZoomFactor, ZoomIn lands on
// MaxZoomFactor; at the limit the factor is unchanged, so ZoomTo does nothing.
void TQuorGridViewBase::ZoomIn() {
    ZoomTo(std::min(FOptions->GetStoredZoomFactor() + ZoomStep, MaxZoomFactor));
}

void TQuorGridViewBase::ZoomOut() {
    ZoomTo(std::max(FOptions->GetStoredZoomFactor() - ZoomStep, MinZoomFactor));
}

// Only Ctrl with a non-zero delta zooms, one step per event whatever the size of the delta. True
// tells the caller the wheel was used, even when the zoom was at its limit or disabled.
bool TQuorGridViewBase::ZoomWheel(TShiftState shift, int wheelDelta) {
    if (!shift.testFlag(ssCtrl) || wheelDelta == 0)
        return false;
    if (wheelDelta > 0)
        ZoomIn();
    else
        ZoomOut();
    return true;
}

} // namespace Quor
