/*
 * Builds a column's value filter and the filter dialog. The column's distinct values are gathered,
 * one item per text the column shows and sorted like the column with blanks first, into a
 * two-column model of tick boxes and titles shown in an embedded grid. The column pop-up turns the
 * ticked items into an equal-value condition on that column, or sets a blank or non-blank
 * condition straight from its links. The filter dialog hosts one cell editor per chosen column in
 * a find-what container and joins up to two value conditions with OR, AND or AND NOT into its
 * group condition. Teardown order matters: the grid lets go of the model before the model is
 * freed, and the editor sites go before their containers.
 */
#include "DataGrid/TableView/QuorGridFilterControls.h"

#include "Base/QuorDeleteManager.h"
#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/Model/QuorGridSortKeys.h"
#include "DataGrid/Model/QuorGridWaitCursor.h"
#include "DataGrid/TableView/QuorGridTableColumn.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "Platform/Data/DataTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace Quor {

using TRole = TModelItemDataRole;

// --- Values model -------------------------------------------------------------------------------------------

namespace {

// The check-box editor reads whether a box is ticked through this role.
constexpr int CheckedRole = 10;

} // namespace

// Only the flags change and no change event is raised, so the caller must refresh the grid itself,
// as the Select All and Unselect All links do.
void TQuorGridFilterValueModel::SetAllActive(bool active) {
    for (DataItem& item : FValues)
        item.active = active;
}

// A valid index on a row of FValues, in column 0 (the tick) or column 1 (the title).
bool TQuorGridFilterValueModel::InRange(const TModelIndex& index) const {
    return index.IsValid() && index.Row >= 0 && index.Row < int(FValues.size()) && index.Column >= 0 &&
           index.Column < 2;
}

// The model is a flat table: only the invisible root has rows, and every row has exactly two
// columns.
bool TQuorGridFilterValueModel::HasIndex(int row, int column, const TModelIndex& parent) {
    return !parent.IsValid() && row >= 0 && row < int(FValues.size()) && column >= 0 && column < 2;
}

// Out-of-range positions give the null index rather than one that points past FValues.
TModelIndex TQuorGridFilterValueModel::CreateIndex(int row, int column, const TModelIndex& parent) {
    return HasIndex(row, column, parent) ? TModelIndex::Create(this, row, column) : TModelIndex::Null();
}

// A valid parent has no children because the list is flat.
int TQuorGridFilterValueModel::GetRowCount(const TModelIndex& parent) {
    return parent.IsValid() ? 0 : int(FValues.size());
}

int TQuorGridFilterValueModel::GetColumnCount(const TModelIndex& parent) {
    return parent.IsValid() ? 0 : 2;
}

// The value is cleared first, so a false return always leaves an empty variant. Column 0 answers
// with the tick under the display, edit and checked roles; column 1 answers with the title under
// the display and edit roles. For example, row 2, column 1, DisplayRole gives the third item's
// title.
bool TQuorGridFilterValueModel::GetData(const TModelIndex& index, Variant& value, TModelItemDataRole role) {
    value = Variant();
    if (!InRange(index))
        return false;
    const DataItem& item = FValues[std::size_t(index.Row)];
    if (role == TRole::DisplayRole || role == TRole::EditRole) {
        value = index.Column == 0 ? Variant(item.active) : Variant(item.title);
        return true;
    }
    if (int(role) == CheckedRole && index.Column == 0) {
        value = Variant(item.active);
        return true;
    }
    return false;
}

// Only the edit role is accepted. A clear variant counts as unticked in column 0, and column 1
// stores the value's display text. DataChangedEvent lets the grid repaint the cell.
bool TQuorGridFilterValueModel::SetData(const TModelIndex& index, const Variant& value,
                                        TModelItemDataRole role) {
    if (role != TRole::EditRole || !InRange(index))
        return false;
    DataItem& item = FValues[std::size_t(index.Row)];
    if (index.Column == 0)
        item.active = !value.IsClear() && value.ToBoolean();
    else
        item.title = value.DisplayText();
    DataChangedEvent(index);
    return true;
}

// The orientation is ignored, so both header directions give the same data.
void TQuorGridFilterValueModel::GetHeaderData(int column, int /*orientation*/, Variant& value,
                                              TModelItemDataRole role) {
    value = Variant();
    if (column != 0 && column != 1)
        return;
    switch (role) {
    case TRole::DisplayRole:
        value = Variant(column == 0 ? QStringLiteral("Boolean") : QStringLiteral("Integer"));
        break;
    case TRole::AlignmentRole:
        value = Variant(0);
        break;
    case TRole::DataTypeRole:
        value = Variant(int(column == 0 ? TFieldType::ftBoolean : TFieldType::ftString));
        break;
    default:
        break;
    }
}

// Every cell gets the same base flags, and only column 0 is also editable, so the user can change
// the tick but never the title.
TModelItemFlags TQuorGridFilterValueModel::GetFlags(const TModelIndex& index) {
    TModelItemFlags flags;
    flags.Include(0).Include(8).Include(16);
    if (index.Column == 0)
        flags.Include(TModelItemFlag::ItemIsEditable);
    return flags;
}

// The two events are raised back to back so that attached views re-read all rows after FValues has
// been replaced or changed wholesale.
void TQuorGridFilterValueModel::Reset() {
    AboutToBeResetEvent();
    ResetEvent();
}

namespace {

// Adds a distinct value under the text the column shows for it: one item per text, standing for every value
// that shows it.
class TFilterItemsBuilder {
public:
    // A null repository is allowed: the values then show their own display text.
    explicit TFilterItemsBuilder(const TQuorGridEditorRepositoryAbstract* repository)
        : FRepository(repository) {}
    // The item's text comes from the repository when there is one. emplace keeps the index of the
    // first item made for a text, so a new text adds an unticked item with that value as its
    // representative, and a repeated text only extends that item's value list. For example, two
    // values that both show as "1" end up as one item holding both values.
    void Add(const Variant& value) {
        const QString text = FRepository ? FRepository->ValueToText(value) : value.DisplayText();
        const auto [found, added] = FByText.emplace(text, FItems.size());
        if (added)
            FItems.push_back({false, text, value, {value}});
        else
            FItems[found->second].values.push_back(value);
    }
    // Call this once, after all values have been added.
    std::vector<TQuorGridFilterValueModel::DataItem> Take() { return std::move(FItems); }

private:
    const TQuorGridEditorRepositoryAbstract* FRepository; // not owned
    std::unordered_map<QString, std::size_t> FByText;
    std::vector<TQuorGridFilterValueModel::DataItem> FItems;
};

// A text column read as views of its texts in one call: distinct texts first, values made only for them.
// False when the model does not keep the column as text.
bool CollectDistinctTexts(TQuorGridTableColumn* column, const std::vector<int>& records,
                          TFilterItemsBuilder& items) {
    // The binding is asked first. The model is read directly only when the default is text and the
    // column has no relation, because in that case the model's texts match what the binding would
    // show.
    TQuorGridModelController& controller = column->GetView()->GetModelController();
    TQuorModelAbstract* model = controller.GetModel();
    TQuorGridModelDataBinding* binding = column->GetDataBinding();
    std::vector<QStringView> texts;
    std::vector<bool> present;
    const TRole role = TRole::DisplayRole;
    // A text default stands in only for blanks, which are left out here: the model's own texts then are the
    // values the binding gives.
    Variant def;
    // Having no default also counts as a text default.
    const bool textDefault = !controller.GetDefaultValue(binding->GetColumn(), role, def) || def.IsString();
    const bool read =
        binding->GetTexts(records, role, texts, present) ||
        (model && textDefault && binding->GetRelationMode() == TQuorGridRelationMode::NoRelation &&
         model->GetColumnTexts(binding->GetColumn(), records, controller.GetParentIndex(), role, texts,
                               present));
    if (!read)
        return false;
    // Texts are deduplicated before Add, so the repository converts each distinct text only once.
    // Entries marked not present are blanks and are skipped.
    std::unordered_set<QStringView> seen;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (present[i] && seen.insert(texts[i]).second)
            items.Add(Variant(texts[i].toString()));
    return true;
}

// A blank is an item that shows nothing: an empty text, or a value without one.
bool IsBlankItem(const TQuorGridFilterValueModel::DataItem& item) {
    // An empty title or a clear value both count as blank, so such items sort first.
    return item.title.isEmpty() || item.value.IsClear();
}

// The items in the order the column sorts its values (texts by the grid's text order, numbers by value,
// dates by time), blanks first; items that sort alike keep the order they were found in.
std::vector<TQuorGridFilterValueModel::DataItem>
SortedLikeTheColumn(std::vector<TQuorGridFilterValueModel::DataItem> items) {
    // values[i] lines up with items[i], so each sort key found below belongs to the item at the
    // same index.
    std::vector<Variant> values;
    values.reserve(items.size());
    for (const auto& item : items)
        values.push_back(item.value);
    const std::vector<std::int64_t> keys = MakeSortKeys(values);
    // An index order is sorted rather than the items themselves, which keeps the keys aligned with
    // the items during the sort.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Blanks go before non-blanks, and everything else goes by key. Because the sort is stable,
    // items with equal keys keep the order they were found in. For example, "b", a blank and "a"
    // come out as the blank, "a", "b".
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool blankA = IsBlankItem(items[a]);
        const bool blankB = IsBlankItem(items[b]);
        if (blankA != blankB)
            return blankA;
        return keys[a] < keys[b];
    });
    std::vector<TQuorGridFilterValueModel::DataItem> sorted;
    sorted.reserve(items.size());
    // Items are moved into their new order, so the input vector is left hollow.
    for (const std::size_t index : order)
        sorted.push_back(std::move(items[index]));
    return sorted;
}

} // namespace

// The wait cursor stays up until the function returns. A null column, or a column without a
// binding, gives an empty list.
std::vector<TQuorGridFilterValueModel::DataItem> CollectFilterValues(TQuorGridTableColumn* column) {
    const TQuorGridWaitCursor wait(true);
    TQuorGridModelDataBinding* binding = column ? column->GetDataBinding() : nullptr;
    if (!binding)
        return {};
    // These are the controller's records, and values are read for each one of them.
    const std::vector<int>& records = column->GetView()->GetModelController().GetRecordsMap();
    // Keyed by value (one text per distinct value), then one item per text as the column shows it. Values
    // without a text form (Null) are what the Blanks link finds.
    TFilterItemsBuilder items(column->GetEditorRepository());
    // The fast path reads texts in one call. If that is not possible, values are read instead.
    if (CollectDistinctTexts(column, records, items))
        return SortedLikeTheColumn(items.Take());
    // The fallback reads every record's display value, skips records that produced nothing and
    // values that are clear, and deduplicates by value before grouping by text.
    std::vector<Variant> values;
    std::vector<char> produced;
    binding->GetValues(records, TRole::DisplayRole, values, &produced);
    std::unordered_set<Variant> seen;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (produced[i] && !values[i].IsClear() && seen.insert(values[i]).second)
            items.Add(values[i]);
    return SortedLikeTheColumn(items.Take());
}

// --- Pop-up widget ------------------------------------------------------------------------------------------

TQuorGridFilterPopupWidget::TQuorGridFilterPopupWidget(QWidget* parent, TQuorGridTableColumn* column)
    : QWidget(parent)
    , FColumn(column)
    , FHeader(new QWidget(this))
    , FModel(std::make_unique<TQuorGridFilterValueModel>(CollectFilterValues(column))) {
    // Zero margins and spacing let the link header and the grid fill the pop-up's frame.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The links, one under the other.
    auto* links = new QGridLayout(FHeader);
    links->setContentsMargins(3, 3, 0, 0);
    links->setVerticalSpacing(0);
    // Four links that are 20 high, plus the top margin of 3, need 83 units, so they fit in this
    // fixed height.
    FHeader->setFixedHeight(90);
    // FLinks is filled in this caption order.
    const char* captions[] = {"Blanks", "No blanks", "Select All", "Unselect All"};
    for (int i = 0; i < 4; ++i) {
        auto* link = new QToolButton(FHeader);
        link->setText(QString::fromLatin1(captions[i]));
        link->setAutoRaise(true);
        QFont font = link->font();
        font.setUnderline(true);
        // The font is scaled only when a point size is set; a font sized in pixels reports a point
        // size of -1 and is left as it is.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * 0.8);
        link->setFont(font);
        link->setCursor(Qt::PointingHandCursor);
        link->setFixedSize(80, 20);
        link->setContentsMargins(0, 2, 0, 0);
        links->addWidget(link, i, 0, Qt::AlignLeft | Qt::AlignTop);
        FLinks.push_back(link);
    }
    layout->addWidget(FHeader);
    // Added after the header with stretch 1, so the value list takes all the remaining height.
    FValuesGrid = std::make_unique<TQuorDataGrid>(this);
    FValuesGrid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
    layout->addWidget(FValuesGrid.get(), 1);
    // The options are set before the model is attached.
    InitializeGridSettings();
    TQuorGridTableView* view = GridView();
    // The model and the column setup are batched into one update.
    view->BeginUpdate();
    view->SetModel(FModel.get());
    // Column 0 holds the tick box: it has a fixed width of 30 and cannot be resized by the user.
    if (TQuorGridTableColumn* check = view->GetTableColumn(0)) {
        check->SetHorSizingEnabled(false);
        check->SetMinWidth(30);
        check->SetMaxWidth(30);
        check->SetWidth(30);
        check->SetEditorType(TQuorGridEditorType::CheckBoxEditorType);
        check->SetTextAlignment(TAlignment::taCenter);
    }
    if (TQuorGridTableColumn* title = view->GetTableColumn(1))
        title->SetCaption(QStringLiteral("Set Filter by Value"));
    view->EndUpdate();
    FValuesGrid->setFocus();
}

TQuorGridFilterPopupWidget::~TQuorGridFilterPopupWidget() {
    // The grid lets go of the model before the model goes.
    if (FValuesGrid)
        GridView()->SetModel(nullptr);
    // Resetting here destroys the grid before FModel, whatever the order in which the members are
    // declared.
    FValuesGrid.reset();
}

// The cast holds because the constructor sets the grid to TableView. FValuesGrid must not be null
// here.
TQuorGridTableView* TQuorGridFilterPopupWidget::GridView() const {
    return static_cast<TQuorGridTableView*>(FValuesGrid->GetRootView());
}

// This is the header's fixed height of 90.
int TQuorGridFilterPopupWidget::HeaderHeight() const {
    return FHeader->height();
}

// The embedded grid is set up as a plain check list, with no headers, grouping, filtering, column
// hiding or menu. Popup calls this again before each showing.
void TQuorGridFilterPopupWidget::InitializeGridSettings() {
    TQuorGridTableViewOptions& options = GridView()->GetOptions();
    options.SetTransparentBackground(true);
    options.SetColumnAutoWidth(true);
    options.SetColumnsQuickCustomization(false);
    options.SetGroupingEnabled(false);
    options.SetGroupsHeader(false);
    options.SetColumnsHeader(false);
    options.SetFocusFollowsMouse(true);
    options.SetColumnHidingEnabled(false);
    options.SetGridLines(TQuorGridLinesStyle::LinesNone);
    options.SetScrollBars(TQuorGridScrollBarsMode::ScrollBoth);
    options.SetFilterEnabled(false);
    options.SetBorderWidth(0);
    options.SetBorderColor(0xFF808080);
    options.SetAlternatingRowColors(false);
    options.SetFastScrollEffect(true);
    options.SetMainMenuEnabled(false);
}

// --- Column pop-up ------------------------------------------------------------------------------------------

TQuorGridFilterColumnPopup::TQuorGridFilterColumnPopup(QWidget* parent, TQuorGridTableColumn* column)
    : QFrame(parent, Qt::Popup)
    , FView(column->GetTableView())
    , FColumn(column)
    , FWidget(new TQuorGridFilterPopupWidget(this, column))
    , FOkButton(new QPushButton(QStringLiteral("OK"), this)) {
    // A Qt::Popup frame closes when the user clicks outside it.
    setObjectName(QStringLiteral("menuviewstyle"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->addWidget(FWidget, 1);
    layout->addWidget(FOkButton, 0, Qt::AlignRight);
    // OK stays disabled until a check box has been edited.
    FOkButton->setEnabled(false);
    connect(FOkButton, &QPushButton::clicked, this, [this] { Accept(); });
    // A click on a check box makes the choice worth accepting; the links that tick all or none do not.
    FWidget->GridView()->OnEditorModify = [this](TQuorGridViewBase*, TQuorGridEditorAbstract*) {
        FOkButton->setEnabled(true);
    };
    // Blanks and No blanks apply their condition at once and close, so any ticks are ignored.
    connect(FWidget->Link(LinkBlanks), &QToolButton::clicked, this, [this] {
        SetBlanksFilter();
        close();
    });
    connect(FWidget->Link(LinkNoBlanks), &QToolButton::clicked, this, [this] {
        SetNoBlanksFilter();
        close();
    });
    // One loop connects both links: Select All ticks every item and Unselect All clears them, and
    // Refresh repaints the list because SetAllActive raises no event.
    for (const bool active : {true, false})
        connect(FWidget->Link(active ? LinkSelectAll : LinkUnselectAll), &QToolButton::clicked, this,
                [this, active] {
                    FWidget->Model().SetAllActive(active);
                    FWidget->GridView()->GetModelController().Refresh();
                });
}

// The height is the two margins, the header, the grid's own hint, and room for three OK-button
// heights.
int TQuorGridFilterColumnPopup::HeightHint() const {
    const int gridHeight = FWidget->ValuesGrid()->sizeHint().height();
    return Margin + FWidget->HeaderHeight() + gridHeight + 3 * FOkButton->sizeHint().height() + Margin;
}

// The width follows the column's width, clamped between MinWidth and MaxWidth, and the top-left
// corner is placed at screenPos.
void TQuorGridFilterColumnPopup::Popup(const QPoint& screenPos) {
    FWidget->InitializeGridSettings();
    const int width = std::clamp(FColumn->GetWidth(), MinWidth, MaxWidth);
    setGeometry(QRect(screenPos, QSize(width, HeightHint())));
    show();
    FWidget->ValuesGrid()->setFocus();
}

void TQuorGridFilterColumnPopup::SetCustomFilter() {
    // The update guard batches the changes made to the view until the method returns.
    TQuorGridViewUpdate update(*FView);
    TQuorGridFilter& filter = FView->GetFilter();
    bool any = false;
    for (const TQuorGridFilterValueModel::DataItem& item : FWidget->Model().GetValues()) {
        if (!item.active)
            continue;
        // The first ticked item clears the view's whole filter condition, then sets up the
        // column's condition as display-role equality with no values yet.
        if (!any) {
            if (filter.GetCondition())
                filter.GetCondition()->Clear();
            TQuorGridFilterValueCondition* condition = FColumn->EnsureFilterCondition();
            condition->ClearValues();
            condition->SetDataBinding(FColumn->GetDataBinding());
            condition->SetModelRole(FColumn->GetDataBinding()->GetDisplayRole());
            condition->SetValueOperator(TQuorGridFilterValueOperator::FilterEqual);
            any = true;
        }
        // Every value behind a ticked item's text is added, or only its representative value if
        // that list is empty. For example, a ticked "1" that stands for two values adds both of
        // them.
        for (const Variant& value : item.values.empty() ? std::vector<Variant>{item.value} : item.values)
            FColumn->GetFilterCondition()->AddValue(value);
    }
    // When nothing is ticked, the column loses its filter condition altogether.
    if (!any) {
        FColumn->FreeFilterCondition();
        FColumn->ReleaseFilterPopup(); // freed once this handler has returned
    }
    // The filter panel is shown only while the column filters still apply something.
    if (FView->ApplyColumnFilters())
        FView->ShowFilterPanel();
    else
        FView->HideFilterPanel();
}

// The condition matches a single Null value, with equality for Blanks and inequality for No
// blanks, and it replaces the view's whole filter condition. The filter is then made active
// explicitly.
void TQuorGridFilterColumnPopup::SetBlankCondition(bool blanks) {
    TQuorGridViewUpdate update(*FView);
    TQuorGridFilter& filter = FView->GetFilter();
    if (filter.GetCondition())
        filter.GetCondition()->Clear();
    TQuorGridFilterValueCondition* condition = FColumn->EnsureFilterCondition();
    condition->ClearValues();
    // Read from the model itself: through the binding the column's display default would stand in for a
    // null field, and a blank would never be found.
    condition->SetDataBinding(nullptr);
    condition->SetModelColumn(FColumn->GetDataBinding()->GetColumn());
    condition->SetModelRole(FColumn->GetDataBinding()->GetDisplayRole());
    condition->SetValueOperator(blanks ? TQuorGridFilterValueOperator::FilterEqual
                                       : TQuorGridFilterValueOperator::FilterNotEqual);
    // A clear variant is the value that a blank field compares equal to.
    condition->AddValue(Variant());
    FView->ShowFilterPanel();
    FView->ApplyColumnFilters();
    filter.SetActive(true);
}

void TQuorGridFilterColumnPopup::SetBlanksFilter() {
    SetBlankCondition(true);
}

void TQuorGridFilterColumnPopup::SetNoBlanksFilter() {
    SetBlankCondition(false);
}

void TQuorGridFilterColumnPopup::Accept() {
    // Closing the editor first commits a tick that is still being edited to the model before the
    // ticked items are read.
    FWidget->GridView()->CloseEditor();
    close();
    SetCustomFilter(); // may hand this pop-up to the delete manager: nothing of it is used afterwards
}

// --- Find-what container and editor site ---------------------------------------------------------------------

void TQuorGridFindWhatContainer::SetEditor(QWidget* control) {
    // A null control only clears the pointer. A non-null control is reparented into the container,
    // enabled, shown, and sized to fill it.
    FEditorWidget = control;
    if (!control)
        return;
    control->setParent(this);
    control->setGeometry(rect());
    control->setEnabled(true);
    control->show();
}

// Without an editor the size hint is an invalid QSize.
QSize TQuorGridFindWhatContainer::GetSizeHint() const {
    return FEditorWidget ? FEditorWidget->sizeHint() : QSize();
}

// This keeps the hosted control filling the container after each resize.
void TQuorGridFindWhatContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (FEditorWidget)
        FEditorWidget->setGeometry(rect());
}

TQuorGridEditorSiteImpl::TQuorGridEditorSiteImpl(TQuorGridFilterDialog* dlg,
                                                 TQuorGridFindWhatContainer* container)
    : FDlg(dlg)
    , FContainerWidget(container) {}

TQuorGridEditorSiteImpl::~TQuorGridEditorSiteImpl() {
    ReleaseEditor();
}

// Edit mode is left before the container forgets the control and the editor is destroyed.
void TQuorGridEditorSiteImpl::ReleaseEditor() {
    if (!FEditor)
        return;
    if (FEditor->IsEditMode())
        FEditor->SetEditMode(false);
    FContainerWidget->SetEditor(nullptr);
    FEditor.reset();
}

// The previous editor is always released first. With no column or no repository there is no
// editor, which Confirm then reports.
void TQuorGridEditorSiteImpl::SetColumn(TQuorGridTableColumn* column) {
    ReleaseEditor();
    FColumn = column;
    if (!column)
        return;
    TQuorGridEditorRepositoryAbstract* repository = column->GetEditorRepository();
    if (!repository)
        return;
    FEditor = repository->CreateEditor();
    // The display-role default is given before edit mode starts, and the edit-role default after
    // it, so the editor opens holding the column's default edit value.
    FEditor->InitEditor(repository, this);
    TQuorGridModelController& controller = FDlg->GetView()->GetModelController();
    const int modelColumn = column->GetDataBinding()->GetColumn();
    Variant value;
    controller.GetDefaultValue(modelColumn, TRole::DisplayRole, value);
    FEditor->UpdateContext(value);
    FEditor->SetEditMode(true);
    value = Variant();
    controller.GetDefaultValue(modelColumn, TRole::EditRole, value);
    FEditor->UpdateContext(value);
    // The editor's cell widget is placed in this site's container.
    FContainerWidget->SetEditor(FEditor->GetCellWidget());
}

// Validate runs before the value is read. Without an editor the result is an empty Variant.
Variant TQuorGridEditorSiteImpl::GetEditorValue() {
    if (!FEditor)
        return Variant();
    FEditor->Validate();
    return FEditor->GetContextValue();
}

TQuorGridModelDataBinding* TQuorGridEditorSiteImpl::GetDataBinding() const {
    return FColumn ? FColumn->GetDataBinding() : nullptr;
}

QWidget* TQuorGridEditorSiteImpl::GetParent() const {
    return FContainerWidget;
}

// This is the container's own rectangle in its local coordinates, so the editor fills it.
TRect TQuorGridEditorSiteImpl::GetGeometry() const {
    return TRect(0, 0, FContainerWidget->width(), FContainerWidget->height());
}

// --- Filter dialog ------------------------------------------------------------------------------------------

namespace {

// Each label gets a minimum width of 70 so the fields line up. labelOut hands the label back so
// that the second field's captions can be disabled too.
QWidget* Row(QWidget* parent, QVBoxLayout* rows, const QString& label, QWidget* field,
             QLabel** labelOut = nullptr) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 0, 10, 0);
    auto* caption = new QLabel(label, row);
    caption->setMinimumWidth(70);
    layout->addWidget(caption);
    field->setParent(row);
    layout->addWidget(field, 1);
    rows->addWidget(row);
    if (labelOut)
        *labelOut = caption;
    return row;
}

} // namespace

TQuorGridFilterDialog::TQuorGridFilterDialog(TQuorGridViewBase* view, QWidget* parent,
                                             const TQuorGridFilterGroupCondition* condition)
    : QDialog(parent, Qt::Tool)
    , FView(view) {
    // The given condition is cloned, so cancelling never changes the caller's condition; without
    // one, an empty group on the view's filter is used.
    if (condition)
        FCondition.reset(static_cast<TQuorGridFilterGroupCondition*>(condition->Clone().release()));
    else
        FCondition = std::make_unique<TQuorGridFilterGroupCondition>(&view->GetFilter());
    setWindowTitle(QStringLiteral("Filter Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 10, 0, 3);
    FColumns1 = new QComboBox(page);
    Row(page, rows, QStringLiteral("Column:"), FColumns1);
    FFindWhat1 = new TQuorGridFindWhatContainer(page);
    Row(page, rows, QStringLiteral("Find what:"), FFindWhat1);
    auto* operators = new QWidget(page);
    auto* operatorsLayout = new QHBoxLayout(operators);
    operatorsLayout->setContentsMargins(10, 0, 10, 0);
    FORButton = new QRadioButton(QStringLiteral("OR"), operators);
    FAndButton = new QRadioButton(QStringLiteral("AND"), operators);
    FAndNotButton = new QRadioButton(QStringLiteral("AND NOT"), operators);
    operatorsLayout->addWidget(FORButton);
    operatorsLayout->addStretch(1);
    operatorsLayout->addWidget(FAndButton);
    operatorsLayout->addStretch(1);
    operatorsLayout->addWidget(FAndNotButton);
    rows->addWidget(operators);
    FColumns2 = new QComboBox(page);
    Row(page, rows, QStringLiteral("Column:"), FColumns2, &FLabelForColumns2);
    FFindWhat2 = new TQuorGridFindWhatContainer(page);
    Row(page, rows, QStringLiteral("Find what:"), FFindWhat2, &FLabelForFindWhat2);
    FErrorLabel = new QLabel(page);
    FErrorLabel->setWordWrap(true);
    FErrorLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    FErrorLabel->hide();
    rows->addWidget(FErrorLabel);
    FAddToFilter = new QCheckBox(QStringLiteral("Search in results"), page);
    auto* addRow = new QWidget(page);
    auto* addLayout = new QHBoxLayout(addRow);
    addLayout->setContentsMargins(10, 0, 10, 0);
    addLayout->addWidget(FAddToFilter);
    rows->addWidget(addRow);
    rows->addStretch(1);
    tabs->addTab(page, QStringLiteral("Filter"));
    layout->addWidget(tabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 10);
    FButtonReset = new QPushButton(QStringLiteral("Reset"), this);
    FButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    FButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(FButtonReset);
    buttons->addStretch(1);
    buttons->addWidget(FButtonOk);
    buttons->addSpacing(10);
    buttons->addWidget(FButtonCancel);
    layout->addLayout(buttons);

    FColumnSite1 = std::make_unique<TQuorGridEditorSiteImpl>(this, FFindWhat1);
    FColumnSite2 = std::make_unique<TQuorGridEditorSiteImpl>(this, FFindWhat2);
    // Checking any operator enables the second column and find-what row.
    for (QRadioButton* button : {FORButton, FAndButton, FAndNotButton})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                SetEnabledSecondField(true);
        });
    // Changing a column rebuilds that row's editor for the new column.
    connect(FColumns1, &QComboBox::currentIndexChanged, this,
            [this] { FColumnSite1->SetColumn(ColumnOf(FColumns1)); });
    connect(FColumns2, &QComboBox::currentIndexChanged, this,
            [this] { FColumnSite2->SetColumn(ColumnOf(FColumns2)); });
    connect(FButtonReset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(FButtonOk, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The second row stays disabled until an operator is chosen.
    SetEnabledSecondField(false);
    // FillColumns blocks the combo signals, so the editor sites are set up explicitly just below.
    FillColumns(FColumns1);
    FillColumns(FColumns2);
    FColumnSite1->SetColumn(ColumnOf(FColumns1));
    FColumnSite2->SetColumn(ColumnOf(FColumns2));
    tabs->setCurrentIndex(0);
    // The first editor takes the focus when its column has one.
    if (QWidget* editor = FFindWhat1->GetEditor())
        editor->setFocus();
}

TQuorGridFilterDialog::~TQuorGridFilterDialog() {
    // The editors go before the containers that show their controls.
    FColumnSite1.reset();
    FColumnSite2.reset();
}

// The combo item data holds the view's column index; with no current item the result is null.
TQuorGridTableColumn* TQuorGridFilterDialog::ColumnOf(const QComboBox* comboBox) const {
    const QVariant index = comboBox->currentData();
    return index.isValid() ? dynamic_cast<TQuorGridTableColumn*>(FView->GetColumn(index.toInt())) : nullptr;
}

// Only table columns with filtering enabled are listed. The focused column is preselected,
// otherwise the first entry, and -1 when the list is empty. For example, with columns 0 to 3,
// column 1 not filterable and column 2 focused, the items are 0, 2 and 3 and the current entry is
// the second.
void TQuorGridFilterDialog::FillColumns(QComboBox* comboBox) {
    const QSignalBlocker blocker(comboBox);
    comboBox->clear();
    int focused = -1;
    for (int i = 0; i < FView->GetColumnCount(); ++i) {
        auto* column = dynamic_cast<TQuorGridTableColumn*>(FView->GetColumn(i));
        if (!column || !column->IsFilterEnabled())
            continue;
        if (i == FView->GetFocusedColumnIndex())
            focused = comboBox->count();
        comboBox->addItem(column->GetCaption(), i);
    }
    comboBox->setCurrentIndex(focused >= 0 ? focused : (comboBox->count() > 0 ? 0 : -1));
}

// The height is 13 combo-box heights, so a combo 24 high gives 300 by 312.
QSize TQuorGridFilterDialog::SizeHint() const {
    return QSize(300, int(std::lround(13.0 * FColumns1->sizeHint().height())));
}

void TQuorGridFilterDialog::SetEnabledSecondField(bool enabled) {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{FLabelForColumns2, FColumns2, FLabelForFindWhat2, FFindWhat2})
        widget->setEnabled(enabled);
}

// The second combo's enabled state serves as the flag for all four widgets in that row.
bool TQuorGridFilterDialog::IsSecondFieldEnabled() const {
    return FColumns2->isEnabled();
}

// The dialog is centred over the grid on screen, when the view has a grid, and runs modally. The
// result is true only when Confirm has accepted it.
bool TQuorGridFilterDialog::Execute() {
    resize(SizeHint());
    if (QWidget* owner = FView->GetGrid()) {
        const QRect area(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    return exec() == QDialog::Accepted;
}

// Auto-exclusive is switched off for each radio button so it can be unchecked, and then switched
// back on. The columns, the editors and FCondition are left unchanged.
void TQuorGridFilterDialog::Reset() {
    SetEnabledSecondField(false);
    for (QRadioButton* button : {FORButton, FAndButton, FAndNotButton}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// Null when the site has no column, binding or editor. The line reads the model column and display
// role directly rather than going through the binding.
std::unique_ptr<TQuorGridFilterValueCondition>
TQuorGridFilterDialog::MakeLine(TQuorGridEditorSiteImpl* site) {
    TQuorGridTableColumn* column = site->GetColumn();
    if (!column || !column->GetDataBinding() || !site->HasEditor())
        return nullptr;
    const Variant value = site->GetEditorValue();
    TQuorGridModelDataBinding* binding = column->GetDataBinding();
    auto line = std::make_unique<TQuorGridFilterValueCondition>(&FView->GetFilter());
    line->SetModelColumn(binding->GetColumn());
    line->SetModelRole(binding->GetDisplayRole());
    // Text is found anywhere in the column's text (as a pattern); other values must be equal.
    line->SetValueOperator(value.VarType() == TVarType::varUString
                               ? TQuorGridFilterValueOperator::FilterLike
                               : TQuorGridFilterValueOperator::FilterEqual);
    line->AddValue(value);
    return line;
}

void TQuorGridFilterDialog::Confirm() {
    struct TLine {
        std::unique_ptr<TQuorGridFilterValueCondition> Condition;
        TQuorGridFilterGroupOperator Operator;
    };
    std::vector<TLine> lines;
    // A line on a column that has no editor would filter by a value nobody typed; say so instead.
    for (TQuorGridEditorSiteImpl* site :
         {FColumnSite1.get(), IsSecondFieldEnabled() ? FColumnSite2.get() : nullptr})
        if (site && site->GetColumn() && !site->HasEditor()) {
            FErrorLabel->setText(
                QStringLiteral("Column '%1' has no values to type and cannot be filtered here.")
                    .arg(site->GetColumn()->GetCaption()));
            FErrorLabel->show();
            return;
        }
    // The first line always joins the group with AND.
    if (auto first = MakeLine(FColumnSite1.get()))
        lines.push_back({std::move(first), TQuorGridFilterGroupOperator::FilterAnd});
    if (IsSecondFieldEnabled() && FColumnSite2->GetColumn()) {
        // If no radio button is checked, the second line joins with AND.
        const TQuorGridFilterGroupOperator op =
            FORButton->isChecked()       ? TQuorGridFilterGroupOperator::FilterOr
            : FAndNotButton->isChecked() ? TQuorGridFilterGroupOperator::FilterNot
                                         : TQuorGridFilterGroupOperator::FilterAnd;
        if (auto second = MakeLine(FColumnSite2.get()))
            lines.push_back({std::move(second), op});
    }
    // A text that cannot be a pattern adds nothing: the dialog stays open and says why.
    for (const TLine& line : lines) {
        const QString error = line.Condition->GetErrorText();
        if (!error.isEmpty()) {
            FErrorLabel->setText(error);
            FErrorLabel->show();
            return;
        }
    }
    FErrorLabel->hide();
    // Without "Search in results", the earlier lines are dropped and only the new lines make up
    // the condition.
    if (!FAddToFilter->isChecked())
        FCondition->Clear();
    for (TLine& line : lines)
        FCondition->AddValue(std::move(line.Condition), line.Operator);
    accept();
}

} // namespace Quor
