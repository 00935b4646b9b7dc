/*
 * Implements the table view's columns. The base column keeps its width unzoomed, clamps it to its
 * own limits and pushes the zoomed width, plus any group indent, to its header primitive; visual
 * index and fixed kind are forwarded to the view. The data column owns a binding to one model
 * column. From that binding and its editor type it lazily creates an editor repository, tunes it
 * from the model's header data and derives the summary kinds it allows. It also keeps the column's
 * filter condition and pop-up, sorting and grouping flags, click sorting, footer and group
 * summaries, and cell buttons. Most setters end by notifying the view or the table graphic so
 * layout and painting follow.
 */
#include "DataGrid/TableView/QuorGridTableColumn.h"

#include "DataGrid/Editors/QuorGridEditorKinds.h"
#include "DataGrid/Editors/QuorGridPictureEditors.h"
#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/Model/QuorGridSummary.h"
#include "DataGrid/TableView/QuorGridFilterControls.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "Platform/Data/DataTypes.h"
#include "Platform/QuorAssert.h"

#include <QFontMetrics>

#include <algorithm>
#include <limits>

QUOR_UNIT("Source/DataGrid/TableView/QuorGridTableColumn");

namespace Quor {

namespace {

// Text width in pixels of the grid's scale.
int TextWidth(const TQuorGridViewBase* view, const QFont& font, const QString& text) {
    // Widths come from the grid's metrics rather than QFontMetrics, so they follow the grid's
    // scale.
    return view->GetGrid()->GetMetrics().BoundedText(font, text, false).cx;
}

} // namespace

int TQuorGridCellButtonInfo::GetButtonWidth() const {
    // A button width of 0 or more is used as given; a negative one is worked out on each call.
    if (ButtonWidth >= 0)
        return ButtonWidth;
    const TQuorGridViewBase* view = Column->GetView();
    const TQuorGridViewOptions& options = view->GetOptions();
    int width = options.GetCellButtonWidth();
    // An option of -1 means no fixed button width, and the height of the column's size hint is
    // used instead.
    if (width == -1)
        width =
            view->GetGrid()->GetMetrics().column_sizeHint(Column, options.GetColumnFont(), QString(), 1).cy;
    // A title widens the button by its text width in the cell font plus 3 pixels.
    if (!TitleText.isEmpty())
        width += TextWidth(view, options.GetCellFont(), TitleText) + 3;
    return width;
}

// --- TQuorGridTableColumnBase
// -------------------------------------------------------------------------------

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

// Example: a stored width of 100 at zoom 1.25 reports 125.
int TQuorGridTableColumnBase::GetWidth() const {
    return int(Round(FStoredWidth * GetView()->GetOptions().GetZoomFactor()));
}

void TQuorGridTableColumnBase::SetWidth(int width) {
    TQuorGridTableView* view = GetTableView();
    // Widths equal to the current one or outside the view's limits for this column are ignored
    // without any notification.
    if (width == GetWidth() || width < view->GetColumnMinWidth(this) || width > view->GetColumnMaxWidth(this))
        return;
    TQuorGridViewUpdate update(*view);
    // Example: 150 at zoom 1.5 stores 100, which reads back as 150 through GetWidth.
    FStoredWidth = width / double(view->GetOptions().GetZoomFactor());
    EnsureWidth();
    view->ColumnWidthChanged(this);
}

void TQuorGridTableColumnBase::EnsureWidth() {
    // Clamped to the column's own limits. When the minimum exceeds the maximum, the maximum wins.
    FStoredWidth = std::min(std::max(FStoredWidth, double(GetMinWidth())), double(GetMaxWidth()));
    TQuorGridTableView* view = GetTableView();
    // Without a header primitive only the stored width changes.
    if (TQuorGridColumnPrimitive* header = GetGPrimitive()) {
        int width = int(Round(view->GetOptions().GetZoomFactor() * FStoredWidth));
        // Example: at zoom 1, a stored width of 100 with two group columns gives a header width of
        // 100 + 2 × GroupIndentWidth.
        if (view->HasGroupIndent(this))
            width += view->GetGroupColumnCount() * TQuorGridTableView::GroupIndentWidth;
        header->SetWidth(width);
    }
}

void TQuorGridTableColumnBase::SetMinWidth(int value) {
    if (FMinWidth == value)
        return;
    // Changes equal to the current value return early, so no relayout happens for them.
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
    // Rows quick selection raises both limits by the same extra width.
    return FMinWidth + (options.GetRowsQuickSelection() ? QuickSelectionExtraWidth : 0);
}

int TQuorGridTableColumnBase::GetMaxWidth() const {
    const auto& options = GetTableView()->GetOptions();
    return FMaxWidth + (options.GetRowsQuickSelection() ? QuickSelectionExtraWidth : 0);
}

// The fitted width is the widest of the caption, the display text of the data rows on screen and
// the footer summary text. Padding and any group indent are added, and the result is clamped to
// the view's limits.
void TQuorGridTableColumnBase::BestFit() {
    TQuorGridTableView* view = GetTableView();
    const auto& options = view->GetOptions();
    const int padding = int(Round(BestFitPadding * options.GetZoomFactor()));
    // The caption is measured in the zoomed column font.
    int widest = TextWidth(view, view->ZoomedFont(options.GetColumnFont()), GetCaption());
    // The rows on screen, as their cells write them.
    if (TQuorGridTableViewGraphic* graphic = view->GetTableGraphic()) {
        // Only rows inside the current rows layout are measured, so texts scrolled out of view do
        // not count.
        const TQuorGridVirtualRowsLayout& rows = graphic->GetRowsLayout();
        const QFont cellFont = view->ZoomedCellFont();
        // The loop stops at the bottom row or the row count, whichever comes first; group rows and
        // other non-data rows are skipped.
        for (int index = std::max(0, rows.GetTopRow());
             index <= rows.GetBottomRow() && index < view->GetRowCount(); ++index)
            if (const TQuorGridRow* row = view->GetRow(index);
                row && row->GetType() == TQuorGridRowType::DataRow)
                widest = std::max(widest, TextWidth(view, cellFont,
                                                    view->GetCellDisplayText(this, row->GetModelRowIndex())));
    }
    // The footer's text, as its cell writes it.
    if (options.GetFooterSummaryVisible() && GetDataBinding()) {
        const TQuorGridSummaryValue value =
            view->GetModelController().GetSummary().GetFooterSummaryValue(GetDataBinding());
        // A footer without a summary kind adds nothing.
        if (value.SummaryType != TQuorGridSummaryType::SummaryNone)
            widest = std::max(widest, TextWidth(view, view->ZoomedFont(options.GetCellFont()),
                                                SummaryDisplayText(view, this, value)));
    }
    // The group indent is counted only when the view indents this column.
    const int indent = view->HasGroupIndent(this) ? view->GetHeaderIndent() : 0;
    // Since SetWidth ignores an unchanged width, a fit that lands on the current width notifies
    // nothing.
    SetWidth(
        std::clamp(widest + padding + indent, view->GetColumnMinWidth(this), view->GetColumnMaxWidth(this)));
}

bool TQuorGridTableColumnBase::NeedHeaderHints() const {
    return GetTableView()->GetOptions().GetColumnHeaderHints();
}

// A column counts as first or last when the view has no column before or after it.
bool TQuorGridTableColumnBase::IsShowingFirst() const {
    return GetTableView()->GetPrevColumn(this) == nullptr;
}

bool TQuorGridTableColumnBase::IsShowingLast() const {
    return GetTableView()->GetNextColumn(this) == nullptr;
}

// --- TQuorGridTableColumn
// -----------------------------------------------------------------------------------

TQuorGridTableColumn::TQuorGridTableColumn(TQuorGridTableView* view, const QString& caption, int modelColumn)
    : TQuorGridTableColumnBase(view, caption)
    , FDataBinding(std::make_unique<TQuorGridModelDataBinding>(&view->GetModelController(), modelColumn)) {}

TQuorGridTableColumn::~TQuorGridTableColumn() {
    // The pop-up and buttons go first, then the repository; ReleaseRepository still needs the
    // table graphic and the controller. The summary settings of the binding are removed last.
    FFilterPopup.reset();
    FButtons.clear();
    ReleaseRepository();
    if (FDataBinding)
        GetView()->GetModelController().GetSummary().RemoveForDataBinding(FDataBinding.get());
}

// --- Filter
// -----------------------------------------------------------------------------------------------------

TQuorGridFilterValueCondition* TQuorGridTableColumn::EnsureFilterCondition() {
    // The condition is created on first use and belongs to the view's filter.
    if (!FFilterCondition)
        FFilterCondition = std::make_unique<TQuorGridFilterValueCondition>(&GetView()->GetFilter());
    return FFilterCondition.get();
}

void TQuorGridTableColumn::FreeFilterCondition() {
    FFilterCondition.reset();
}

// Created on first use with the grid as its parent widget.
TQuorGridFilterColumnPopup* TQuorGridTableColumn::GetFilterPopup() {
    if (!FFilterPopup)
        FFilterPopup = std::make_unique<TQuorGridFilterColumnPopup>(GetView()->GetGrid(), this);
    return FFilterPopup.get();
}

// release() gives up ownership before deleteLater, so the column no longer refers to the pop-up.
void TQuorGridTableColumn::ReleaseFilterPopup() {
    // Deferred through the event loop, which also forgets it should the grid (its parent) go first.
    if (FFilterPopup)
        FFilterPopup.release()->deleteLater();
}

// Drops the condition at once; the pop-up is deleted later through the event loop.
void TQuorGridTableColumn::ClearFilterObjects() {
    FreeFilterCondition();
    ReleaseFilterPopup();
}

// --- Editing
// ---------------------------------------------------------------------------------------------------

namespace {

// The values a numeric field type holds. 64-bit bounds are given as ±2^63, which every 64-bit integer lies
// within. Types without fixed bounds (BCD) keep the repository's own range.
bool TypeRange(TFieldType type, double& minimum, double& maximum) {
    // Each case sets both bounds and returns true in one call. Unlisted types, ftCurrency among
    // them, return false and leave minimum and maximum untouched.
    const auto range = [&](double low, double high) {
        minimum = low;
        maximum = high;
        return true;
    };
    switch (type) {
    case TFieldType::ftShortint:
        return range(-128, 127);
    case TFieldType::ftByte:
        return range(0, 255);
    case TFieldType::ftSmallint:
        return range(-32768, 32767);
    case TFieldType::ftWord:
        return range(0, 65535);
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        return range(-2147483648.0, 2147483647.0);
    case TFieldType::ftLongWord:
        return range(0, 4294967295.0);
    case TFieldType::ftLargeint:
        return range(-9223372036854775808.0, 9223372036854775808.0);
    case TFieldType::ftFloat:
    case TFieldType::ftExtended:
        return range(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    case TFieldType::ftSingle:
        return range(-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max()));
    default:
        return false;
    }
}

// Every numeric repository made here differs only in its number of decimals.
std::unique_ptr<TQuorGridEditorRepositoryAbstract> NumericRepository(int decimals) {
    auto repository = std::make_unique<TQuorGridNumericEditorRepository>();
    repository->SetDecimals(decimals);
    return repository;
}

std::unique_ptr<TQuorGridEditorRepositoryAbstract> RepositoryForFieldType(TFieldType type) {
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideString:
    case TFieldType::ftWideMemo:
    case TFieldType::ftFixedChar:
    case TFieldType::ftFixedWideChar:
        return std::make_unique<TQuorGridStringEditorRepository>();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLongWord:
    case TFieldType::ftByte:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
        // Whole-number types edit with 0 decimals, floating types and currency with 2, BCD types
        // with 5.
        return NumericRepository(0);
    case TFieldType::ftBoolean:
        return std::make_unique<TQuorGridCheckBoxEditorRepository>();
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle:
        return NumericRepository(2);
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return NumericRepository(5);
    case TFieldType::ftDate:
        return std::make_unique<TQuorGridDateEditorRepository>();
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        return std::make_unique<TQuorGridDateAndTimeEditorRepository>();
    case TFieldType::ftTime:
        return std::make_unique<TQuorGridTimeEditorRepository>();
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
        return std::make_unique<TQuorGridPictureEditorRepository>();
    default:
        return nullptr; // the rest: read-only
    }
}

// The summary kinds a column offers with a repository: every kind for numbers (and for times edited as
// numbers by their editor type), the extremes and the count for dates and times, nothing for check boxes,
// the count for the rest.
TQuorGridSummaryTypes SummaryKindsFor(const TQuorGridEditorRepositoryAbstract* repository,
                                      TQuorGridEditorType editorType) {
    using Kind = TQuorGridSummaryType;
    // all is every kind; ordered holds only the extremes and the count.
    TQuorGridSummaryTypes all;
    all.Include(Kind::SummarySum)
        .Include(Kind::SummaryMin)
        .Include(Kind::SummaryMax)
        .Include(Kind::SummaryCount)
        .Include(Kind::SummaryAverage);
    TQuorGridSummaryTypes ordered;
    ordered.Include(Kind::SummaryMin).Include(Kind::SummaryMax).Include(Kind::SummaryCount);
    // The casts are tried in this order, so a repository that matches more than one gets the first
    // answer.
    if (dynamic_cast<const TQuorGridNumericEditorRepository*>(repository))
        return all;
    if (dynamic_cast<const TQuorGridTimeEditorRepository*>(repository))
        return editorType == TQuorGridEditorType::TimeEditorType ? all : ordered;
    if (dynamic_cast<const TQuorGridDateTimeEditorRepository*>(repository))
        return ordered; // dates, and dates with times
    if (dynamic_cast<const TQuorGridCheckBoxEditorRepository*>(repository))
        return {};
    return TQuorGridSummaryTypes().Include(Kind::SummaryCount);
}

} // namespace

// Auto maps the binding's value type to a repository; every other editor type names its repository
// directly.
std::unique_ptr<TQuorGridEditorRepositoryAbstract> TQuorGridTableColumn::CreateRepository() {
    switch (FEditorType) {
    case TQuorGridEditorType::AutoEditorType:
        return RepositoryForFieldType(TFieldType(FDataBinding->GetValueType()));
    case TQuorGridEditorType::StringEditorType:
    case TQuorGridEditorType::TableEditorType:
        return std::make_unique<TQuorGridStringEditorRepository>();
    case TQuorGridEditorType::MemoEditorType:
        return std::make_unique<TQuorGridMemoEditorRepository>();
    case TQuorGridEditorType::ComboBoxMemoEditorType:
        return std::make_unique<TQuorGridComboBoxMemoEditorRepository>();
    case TQuorGridEditorType::PictureEditorType:
        return std::make_unique<TQuorGridPictureEditorRepository>();
    case TQuorGridEditorType::ComboBoxPictureEditorType:
        return std::make_unique<TQuorGridPictureComboBoxEditorRepository>();
    case TQuorGridEditorType::LookupComboBoxEditorType:
        return std::make_unique<TQuorGridLookupComboBoxEditorRepository>();
    case TQuorGridEditorType::NumericEditorType:
        return NumericRepository(0);
    case TQuorGridEditorType::CheckBoxEditorType:
        return std::make_unique<TQuorGridCheckBoxEditorRepository>();
    case TQuorGridEditorType::DateTimeEditorType:
        return std::make_unique<TQuorGridDateAndTimeEditorRepository>();
    case TQuorGridEditorType::DateEditorType:
        return std::make_unique<TQuorGridDateEditorRepository>();
    case TQuorGridEditorType::TimeEditorType:
        return std::make_unique<TQuorGridTimeEditorRepository>();
    // A custom type without a factory yields no repository.
    case TQuorGridEditorType::CustomEditType:
        return FCustomRepositoryClass ? FCustomRepositoryClass() : nullptr;
    default:
        return nullptr;
    }
}

// Copies the model's header data for the bound column into a new repository. Alignment applies to
// every repository and also to the column's text; the remaining settings apply only to numeric
// repositories.
void TQuorGridTableColumn::ApplyHeaderData(TQuorGridEditorRepositoryAbstract* repository) {
    TQuorModelAbstract* model = GetView()->GetModel();
    // Without a model the repository keeps its defaults.
    if (!model)
        return;
    const int modelColumn = FDataBinding->GetColumn();
    const auto header = [&](TModelItemDataRole role) {
        Variant value;
        model->GetHeaderData(modelColumn, 0, value, role);
        return value;
    };
    // Each setting is applied only when the header returns a value of the expected kind.
    if (const Variant alignment = header(TModelItemDataRole::AlignmentRole); alignment.IsOrdinal()) {
        const auto value = TAlignment(alignment.ToInt64());
        repository->SetAlignment(value);
        SetTextAlignment(value);
    }
    auto* numeric = dynamic_cast<TQuorGridNumericEditorRepository*>(repository);
    if (!numeric)
        return;
    if (const Variant currency = header(TModelItemDataRole::CurrencyRole); currency.IsBoolean())
        numeric->SetCurrency(currency.ToBoolean());
    if (const Variant format = header(TModelItemDataRole::DisplayFormatRole); format.IsString())
        numeric->SetFormat(format.ToString());
    if (const Variant precision = header(TModelItemDataRole::PrecisionRole); precision.IsOrdinal())
        numeric->SetPrecision(int(precision.ToInt64()));
    // The column's type bounds what may be typed; the field's own limits narrow it further. Limits count
    // only as a real range: a field without them may still answer 0 and 0.
    double low = 0;
    double high = 0;
    // The type's range is set first, so fields without limits still cannot exceed their type.
    if (TypeRange(TFieldType(FDataBinding->GetValueType()), low, high))
        numeric->SetRange(low, high);
    const Variant minimum = header(TModelItemDataRole::MinValueRole);
    const Variant maximum = header(TModelItemDataRole::MaxValueRole);
    // Example: limits of 0 and 0, or a minimum not below the maximum, are ignored; 1 and 100 set
    // the range 1 to 100.
    if (minimum.IsNumeric() && maximum.IsNumeric() && minimum.ToDouble() < maximum.ToDouble())
        numeric->SetRange(minimum.ToDouble(), maximum.ToDouble());
}

TQuorGridEditorRepositoryAbstract* TQuorGridTableColumn::GetEditorRepository() {
    // FNoRepository records that creation already gave nothing, so CreateRepository is not run on
    // every call.
    if (FEditorRepository || FNoRepository)
        return FEditorRepository.get();
    FEditorRepository = CreateRepository();
    FNoRepository = !FEditorRepository;
    if (FEditorRepository) {
        FEditorRepository->Initialize(GetView(), FDataBinding.get());
        ApplyHeaderData(FEditorRepository.get());
        // The summary kinds are set from the repository just made, so they follow each change of
        // editor type.
        FDataBinding->SetSupportedSummaryTypes(SummaryKindsFor(FEditorRepository.get(), FEditorType));
    }
    return FEditorRepository.get();
}

void TQuorGridTableColumn::ReleaseRepository() {
    if (!FEditorRepository)
        return;
    // The cells let go of their editors before the repository that made them goes.
    if (TQuorGridTableViewGraphic* graphic = GetTableView()->GetTableGraphic())
        graphic->GetRowsLayout().EditorChanging(this);
    // After the repository goes, the controller's default values for the column's display and edit
    // roles are dropped.
    FEditorRepository.reset();
    TQuorGridModelController& controller = GetView()->GetModelController();
    controller.RemoveDefaultValue(FDataBinding->GetColumn(), FDataBinding->GetDisplayRole());
    controller.RemoveDefaultValue(FDataBinding->GetColumn(), FDataBinding->GetEditRole());
}

void TQuorGridTableColumn::SetEditorType(TQuorGridEditorType value) {
    // The early return holds only once the current type has been resolved, to a repository or to
    // none.
    if (FEditorType == value && (FEditorRepository || FNoRepository))
        return;
    // An open editor on this column is closed before its repository is released.
    if (GetView()->IsEditing() && GetView()->GetFocusedColumnIndex() == GetIndex())
        GetView()->HideEditor();
    ReleaseRepository();
    FEditorType = value;
    // The flag is reset so the new type is tried even if the old one gave no repository.
    FNoRepository = false;
    GetEditorRepository();
    GetTableView()->GetTableGraphic()->RepaintRows();
}

// The column takes ownership of the editor; a table header graphic lays it out again, and the view
// relayouts.
void TQuorGridTableColumn::SetColumnEditor(std::unique_ptr<TQuorGridTableColumnEditor> editor) {
    FColumnEditor = std::move(editor);
    if (auto* header = dynamic_cast<TQuorGridTableColumnGraphic*>(GetGPrimitive()))
        header->LayoutColumnEditor();
    GetView()->RequestUpdateLayout();
}

// Sorting needs both the view's option and the column's own flag.
bool TQuorGridTableColumn::IsSortEnabled() const {
    return FSortEnabled && GetView()->GetOptions().GetSortEnabled();
}

TQuorGridSortOrder TQuorGridTableColumn::GetSortOrder() const {
    return GetView()->GetColumnSortOrder(this);
}

// The column's case sensitivity and locale flags go with every order it sets.
void TQuorGridTableColumn::SetSortOrder(TQuorGridSortOrder order) {
    GetView()->SetColumnSortOrder(this, order, FSortCaseSensitivity, FSortLocaleAware);
}

// Turning sorting off also removes this column's current sort order.
void TQuorGridTableColumn::SetSortEnabled(bool value) {
    FSortEnabled = value;
    if (!value)
        SetSortOrder(TQuorGridSortOrder::SortNone);
}

// Turning group sorting off removes this column's sort order as well.
void TQuorGridTableColumn::SetGroupSortEnabled(bool value) {
    FGroupSortEnabled = value;
    if (!value)
        SetSortOrder(TQuorGridSortOrder::SortNone);
}

// Turning grouping off takes the column out of the grouping.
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

// Sorts by a header click. Ctrl removes this column's sort. Shift keeps the other columns' rules
// and flips this one. No modifier first clears all sorting, then flips this column. Flipping gives
// descending after ascending and ascending otherwise.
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
        // Example: a column sorted descending, or not at all, becomes ascending; an ascending one
        // becomes descending.
        order = current == TQuorGridSortOrder::SortAscending ? TQuorGridSortOrder::SortDescending
                                                             : TQuorGridSortOrder::SortAscending;
    }
    // In the Outlook group row style a click on an ungrouped column replaces the grouping with
    // this column alone.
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
    // Closes the BeginUpdate above; every return path of this method passes through here.
    controller.EndUpdate();
}

bool TQuorGridTableColumn::IsFilterEnabled() const {
    return GetView()->GetOptions().GetFilterEnabled() && FFilterEnabled;
}

void TQuorGridTableColumn::SetFooterSummary(TQuorGridSummaryType kind) {
    TQuorGridModelController& controller = GetView()->GetModelController();
    controller.BeginUpdate();
    // The footer summary reads the binding's summary role.
    controller.GetSummary().SetFooterSetting(FDataBinding.get(), FDataBinding->GetSummaryRole(), kind);
    controller.EndUpdate();
}

void TQuorGridTableColumn::SetGroupSummary(TQuorGridTableColumn* groupColumn, TQuorGridSummaryType kind) {
    TQuorGridModelController& controller = GetView()->GetModelController();
    controller.BeginUpdate();
    // A null group column stands for the default group summary.
    controller.GetSummary().SetGroupSetting(groupColumn ? groupColumn->GetDataBinding() : nullptr,
                                            FDataBinding.get(), kind, FDataBinding->GetSummaryRole());
    controller.EndUpdate();
}

void TQuorGridTableColumn::SetDefaultGroupSummary(TQuorGridSummaryType kind) {
    SetGroupSummary(nullptr, kind);
}

int TQuorGridTableColumn::AddButton(TQuorGridCellButtonKind kind, TQuorGridCellButtonPosition position,
                                    int width, const QString& title, const QImage& icon,
                                    TQuorGridCellButtonActivatePolicy policy) {
    TQuorGridTableView* view = GetTableView();
    auto info = std::make_unique<TQuorGridCellButtonInfo>();
    // A width of -1 means computed here: the option's width, or one less than the cell height,
    // plus the title width and 3. Example: cell height 21 and a title 14 pixels wide give 20 + 14
    // + 3 = 37.
    if (width == -1) {
        width = view->GetOptions().GetCellButtonWidth();
        if (width == -1)
            width = view->GetTableGraphic()->GetCellHeight() - 1;
        if (!title.isEmpty())
            width += TextWidth(view, view->GetOptions().GetCellFont(), title) + 3;
    }
    // The computed width is stored, so GetButtonWidth returns it as given.
    info->ButtonWidth = width;
    info->Column = this;
    info->Kind = kind;
    info->Position = position;
    info->Policy = policy;
    info->Icon = icon;
    info->TitleText = title;
    FButtons.push_back(std::move(info));
    view->GetTableGraphic()->UpdateCellButtons(this);
    // The new button is last, so its index is the count less one.
    return GetButtonCount() - 1;
}

bool TQuorGridTableColumn::RemoveButton(int index) {
    if (index < 0 || index >= GetButtonCount())
        return false;
    // Buttons after the removed one move down one index.
    FButtons.erase(FButtons.begin() + index);
    GetTableView()->GetTableGraphic()->UpdateCellButtons(this);
    return true;
}

// Out-of-range indexes give null. The pointer stays owned by the column and becomes invalid when
// that button is removed.
const TQuorGridCellButtonInfo* TQuorGridTableColumn::GetButton(int index) const {
    return index >= 0 && index < GetButtonCount() ? FButtons[std::size_t(index)].get() : nullptr;
}

} // namespace Quor
