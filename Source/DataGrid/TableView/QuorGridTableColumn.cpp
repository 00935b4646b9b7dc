#include "DataGrid/TableView/QuorGridTableColumn.h"

#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/Model/QuorGridSummary.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "Platform/QuorAssert.h"

#include <QFontMetrics>

#include <algorithm>

QUOR_UNIT("Source/DataGrid/TableView/QuorGridTableColumn");

namespace Quor {

namespace {

// Text width in pixels of the grid's scale.
int TextWidth(const TQuorGridViewBase* view, const QFont& font, const QString& text) {
    return view->GetGrid()->GetMetrics().BoundedText(font, text, false).cx;
}

} // namespace

int TQuorGridCellButtonInfo::GetButtonWidth() const {
    if (ButtonWidth >= 0)
        return ButtonWidth;
    const TQuorGridViewBase* view = Column->GetView();
    const TQuorGridViewOptions& options = view->GetOptions();
    int width = options.GetCellButtonWidth();
    if (width == -1)
        width = view->GetGrid()->GetMetrics().column_sizeHint(Column, options.GetColumnFont(), QString(), 1).cy;
    if (!TitleText.isEmpty())
        width += TextWidth(view, options.GetCellFont(), TitleText) + 3;
    return width;
}

// --- TQuorGridTableColumnBase -------------------------------------------------------------------------------

TQuorGridTableColumnBase::TQuorGridTableColumnBase(TQuorGridTableView* view, const QString& caption)
    : TQuorGridColumnBase(view, caption) {}

TQuorGridTableView* TQuorGridTableColumnBase::GetTableView() const {
    return static_cast<TQuorGridTableView*>(GetView());
}

int TQuorGridTableColumnBase::GetVisualIndex() const {
    return GetTableView()->GetColumnVisualIndex(this);
}

void TQuorGridTableColumnBase::SetVisualIndex(int index) {
    GetTableView()->SetColumnVisualIndex(this, index);
}

void TQuorGridTableColumnBase::SetFixedKind(TQuorGridColumnFixedKind kind) {
    GetTableView()->SetColumnFixedKind(this, kind);
}

int TQuorGridTableColumnBase::GetWidth() const {
    return int(Round(FStoredWidth * GetView()->GetOptions().GetZoomFactor()));
}

void TQuorGridTableColumnBase::SetWidth(int width) {
    TQuorGridTableView* view = GetTableView();
    if (width == GetWidth() || width < view->GetColumnMinWidth(this) || width > view->GetColumnMaxWidth(this))
        return;
    TQuorGridViewUpdate update(*view);
    FStoredWidth = width / double(view->GetOptions().GetZoomFactor());
    EnsureWidth();
    view->ColumnWidthChanged(this);
}

void TQuorGridTableColumnBase::EnsureWidth() {
    FStoredWidth = std::min(std::max(FStoredWidth, double(GetMinWidth())), double(GetMaxWidth()));
    TQuorGridTableView* view = GetTableView();
    if (TQuorGridColumnPrimitive* header = GetGPrimitive()) {
        int width = int(Round(view->GetOptions().GetZoomFactor() * FStoredWidth));
        if (view->HasGroupIndent(this))
            width += view->GetGroupColumnCount() * TQuorGridTableView::GroupIndentWidth;
        header->SetWidth(width);
    }
}

void TQuorGridTableColumnBase::SetMinWidth(int value) {
    if (FMinWidth == value)
        return;
    TQuorGridViewUpdate update(*GetView());
    FMinWidth = value;
    EnsureWidth();
    GetTableView()->ColumnWidthChanged(this);
}

void TQuorGridTableColumnBase::SetMaxWidth(int value) {
    if (FMaxWidth == value)
        return;
    TQuorGridViewUpdate update(*GetView());
    FMaxWidth = value;
    EnsureWidth();
    GetTableView()->ColumnWidthChanged(this);
}

int TQuorGridTableColumnBase::GetMinWidth() const {
    const auto& options = GetTableView()->GetOptions();
    return FMinWidth + (options.GetRowsQuickSelection() ? QuickSelectionExtraWidth : 0);
}

int TQuorGridTableColumnBase::GetMaxWidth() const {
    const auto& options = GetTableView()->GetOptions();
    return FMaxWidth + (options.GetRowsQuickSelection() ? QuickSelectionExtraWidth : 0);
}

void TQuorGridTableColumnBase::BestFit() {
    const TQuorGridTableView* view = GetTableView();
    SetWidth(TextWidth(view, view->GetOptions().GetColumnFont(), GetCaption()) + BestFitPadding);
}

bool TQuorGridTableColumnBase::NeedHeaderHints() const {
    return GetTableView()->GetOptions().GetColumnHeaderHints();
}

bool TQuorGridTableColumnBase::IsShowingFirst() const {
    return GetTableView()->GetPrevColumn(this) == nullptr;
}

bool TQuorGridTableColumnBase::IsShowingLast() const {
    return GetTableView()->GetNextColumn(this) == nullptr;
}

// --- TQuorGridTableColumn -----------------------------------------------------------------------------------

TQuorGridTableColumn::TQuorGridTableColumn(TQuorGridTableView* view, const QString& caption, int modelColumn)
    : TQuorGridTableColumnBase(view, caption)
    , FDataBinding(std::make_unique<TQuorGridModelDataBinding>(&view->GetModelController(), modelColumn)) {}

TQuorGridTableColumn::~TQuorGridTableColumn() {
    FButtons.clear();
    if (FDataBinding)
        GetView()->GetModelController().GetSummary().RemoveForDataBinding(FDataBinding.get());
}

bool TQuorGridTableColumn::IsSortEnabled() const {
    return FSortEnabled && GetView()->GetOptions().GetSortEnabled();
}

TQuorGridSortOrder TQuorGridTableColumn::GetSortOrder() const {
    return GetView()->GetColumnSortOrder(this);
}

void TQuorGridTableColumn::SetSortOrder(TQuorGridSortOrder order) {
    GetView()->SetColumnSortOrder(this, order, FSortCaseSensitivity, FSortLocaleAware);
}

void TQuorGridTableColumn::SetSortEnabled(bool value) {
    FSortEnabled = value;
    if (!value)
        SetSortOrder(TQuorGridSortOrder::SortNone);
}

void TQuorGridTableColumn::SetGroupSortEnabled(bool value) {
    FGroupSortEnabled = value;
    if (!value)
        SetSortOrder(TQuorGridSortOrder::SortNone);
}

void TQuorGridTableColumn::SetGroupingEnabled(bool value) {
    FGroupingEnabled = value;
    if (!value)
        SetGroupIndex(-1);
}

int TQuorGridTableColumn::GetGroupIndex() const {
    return GetView()->GetColumnGroupIndex(this);
}

void TQuorGridTableColumn::SetGroupIndex(int index) {
    GetTableView()->SetColumnGroupIndex(this, index);
}

void TQuorGridTableColumn::DoClick(TShiftState shift) {
    TQuorGridTableView* view = GetTableView();
    const TQuorGridTableViewOptions& options = view->GetOptions();
    TQuorGridViewUpdate update(*view);
    TQuorGridModelController& controller = view->GetModelController();
    controller.BeginUpdate(); // one rebuild for clearing the old rules and adding the new one
    const TQuorGridSortOrder current = GetSortOrder();
    TQuorGridSortOrder order = TQuorGridSortOrder::SortNone;
    if (!shift.testFlag(ssCtrl)) {
        if (!shift.testFlag(ssShift)) {
            controller.ClearSorting();
            controller.Refresh();
        }
        order = current == TQuorGridSortOrder::SortAscending ? TQuorGridSortOrder::SortDescending
                                                             : TQuorGridSortOrder::SortAscending;
    }
    if (options.GetGroupRowStyle() == TQuorGridGroupRowStyle::GroupMicrosoftOutlook && GetGroupIndex() < 0) {
        view->ClearGrouping();
        SetGroupIndex(0);
    }
    const bool grouped = GetGroupIndex() >= 0;
    const bool allowed = order == TQuorGridSortOrder::SortNone ||
                         (!grouped && options.GetGroupSortEnabled() && FGroupSortEnabled) ||
                         (grouped && options.GetSortEnabled() && FSortEnabled);
    if (allowed)
        SetSortOrder(order);
    controller.EndUpdate();
}

bool TQuorGridTableColumn::IsFilterEnabled() const {
    return GetView()->GetOptions().GetFilterEnabled() && FFilterEnabled;
}

void TQuorGridTableColumn::SetFooterSummary(TQuorGridSummaryType kind) {
    TQuorGridModelController& controller = GetView()->GetModelController();
    controller.BeginUpdate();
    controller.GetSummary().SetFooterSetting(FDataBinding.get(), FDataBinding->GetSummaryRole(), kind);
    controller.EndUpdate();
}

void TQuorGridTableColumn::SetGroupSummary(TQuorGridTableColumn* groupColumn, TQuorGridSummaryType kind) {
    TQuorGridModelController& controller = GetView()->GetModelController();
    controller.BeginUpdate();
    controller.GetSummary().SetGroupSetting(groupColumn ? groupColumn->GetDataBinding() : nullptr,
                                            FDataBinding.get(), kind, FDataBinding->GetSummaryRole());
    controller.EndUpdate();
}

void TQuorGridTableColumn::SetDefaultGroupSummary(TQuorGridSummaryType kind) {
    SetGroupSummary(nullptr, kind);
}

int TQuorGridTableColumn::AddButton(TQuorGridCellButtonKind kind, TQuorGridCellButtonPosition position, int width,
                                    const QString& title, const QImage& icon,
                                    TQuorGridCellButtonActivatePolicy policy) {
    TQuorGridTableView* view = GetTableView();
    auto info = std::make_unique<TQuorGridCellButtonInfo>();
    if (width == -1) {
        width = view->GetOptions().GetCellButtonWidth();
        if (width == -1)
            width = view->GetTableGraphic()->GetCellHeight() - 1;
        if (!title.isEmpty())
            width += TextWidth(view, view->GetOptions().GetCellFont(), title) + 3;
    }
    info->ButtonWidth = width;
    info->Column = this;
    info->Kind = kind;
    info->Position = position;
    info->Policy = policy;
    info->Icon = icon;
    info->TitleText = title;
    FButtons.push_back(std::move(info));
    view->GetTableGraphic()->UpdateCellButtons(this);
    return GetButtonCount() - 1;
}

bool TQuorGridTableColumn::RemoveButton(int index) {
    if (index < 0 || index >= GetButtonCount())
        return false;
    FButtons.erase(FButtons.begin() + index);
    GetTableView()->GetTableGraphic()->UpdateCellButtons(this);
    return true;
}

const TQuorGridCellButtonInfo* TQuorGridTableColumn::GetButton(int index) const {
    return index >= 0 && index < GetButtonCount() ? FButtons[std::size_t(index)].get() : nullptr;
}

} // namespace Quor
