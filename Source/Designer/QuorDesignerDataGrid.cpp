/*
 * Implements the grid's form-facing property accessors. Every setter looks up the root view's
 * options through ViewOptions and does nothing when there is no view. Every getter reads through
 * Options, which falls back to FDefaults. The stored tests compare the current value with
 * FDefaults, a separate options object built with no view, so a form writer can leave out any
 * value a fresh view already has.
 */
#include "Designer/QuorDesignerDataGrid.h"

#include "DataGrid/View/QuorGridViewBase.h"

namespace Quor {

namespace {
using Grid = TQuorDesignerDataGrid;
// The form-file enumerations are casts of the grid's: their last values must match.
static_assert(int(Grid::BandedTableView) == int(TQuorCustomDataGrid::TQuorGridViewType::BandedTableView));
// A mismatch here would make the static_casts in the getters and setters map a form value onto a
// different grid value.
static_assert(int(Grid::LinesVertical) == int(TQuorGridLinesStyle::LinesVertical));
static_assert(int(Grid::ScrollByPixel) == int(TQuorGridScrollItemStyle::ScrollByPixel));
static_assert(int(Grid::MultiCellSelection) == int(TQuorGridSelectionPolicy::MultiCellSelection));
} // namespace

// FDefaults is built once from a null argument and is const, so nothing the root view later
// changes reaches it.
TQuorDesignerDataGrid::TQuorDesignerDataGrid(QWidget* parent)
    : TQuorDataGrid(parent)
    , FDefaults(std::make_unique<const TQuorGridViewOptions>(nullptr)) {}

TQuorDesignerDataGrid::~TQuorDesignerDataGrid() = default;

// The view is looked up again on every call, so after a ViewType change the getters read the new
// view's options at once.
const TQuorGridViewOptions& TQuorDesignerDataGrid::Options() const {
    if (const TQuorGridViewOptions* options = ViewOptions())
        return *options;
    return *FDefaults;
}

// Hands out a non-const pointer from a const method: the setters write through it, while the
// getters read through Options instead.
TQuorGridViewOptions* TQuorDesignerDataGrid::ViewOptions() const {
    TQuorGridViewBase* view = GetRootView();
    return view ? &view->GetOptions() : nullptr;
}

// As with every setter here, a value given while there is no view is thrown away, not kept for a
// later view.
void TQuorDesignerDataGrid::setFieldChooserEnabled(bool value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetFieldChooserEnabled(value);
}

bool TQuorDesignerDataGrid::isFieldChooserEnabledStored() const {
    return fieldChooserEnabled() != FDefaults->GetFieldChooserEnabled();
}

void TQuorDesignerDataGrid::setAlternatingRowColors(bool value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetAlternatingRowColors(value);
}

bool TQuorDesignerDataGrid::isAlternatingRowColorsStored() const {
    return alternatingRowColors() != FDefaults->GetAlternatingRowColors();
}

void TQuorDesignerDataGrid::setGridLines(LinesStyle value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetGridLines(static_cast<TQuorGridLinesStyle>(value));
}

// The enum-valued tests compare in the grid's own enumeration, through Options, and skip the cast
// that the gridLines getter makes.
bool TQuorDesignerDataGrid::isGridLinesStored() const {
    return Options().GetGridLines() != FDefaults->GetGridLines();
}

void TQuorDesignerDataGrid::setGridLineWidth(int value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetGridLineWidth(value);
}

bool TQuorDesignerDataGrid::isGridLineWidthStored() const {
    return gridLineWidth() != FDefaults->GetGridLineWidth();
}

void TQuorDesignerDataGrid::setGroupsHeader(bool value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetGroupsHeader(value);
}

bool TQuorDesignerDataGrid::isGroupsHeaderStored() const {
    return groupsHeader() != FDefaults->GetGroupsHeader();
}

// GroupsHeaderText has no comparison here: its stored test asks the options object's own
// IsGroupsHeaderTextStored.
void TQuorDesignerDataGrid::setGroupsHeaderText(const QString& value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetGroupsHeaderText(value);
}

void TQuorDesignerDataGrid::setZoomEnabled(bool value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetZoomEnabled(value);
}

bool TQuorDesignerDataGrid::isZoomEnabledStored() const {
    return zoomEnabled() != FDefaults->GetZoomEnabled();
}

// The form's double is narrowed to float, so a factor of 1.1 reads back as the float nearest to
// 1.1, not as exactly 1.1.
void TQuorDesignerDataGrid::setZoomFactor(double value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetZoomFactor(static_cast<float>(value));
}

void TQuorDesignerDataGrid::setFilterEnabled(bool value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetFilterEnabled(value);
}

// Compares the value read through Options, so without a view it always compares defaults with
// defaults and returns false.
bool TQuorDesignerDataGrid::isFilterEnabledStored() const {
    return filterEnabled() != FDefaults->GetFilterEnabled();
}

void TQuorDesignerDataGrid::setScrollRowStyle(ScrollItemStyle value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetScrollRowStyle(static_cast<TQuorGridScrollItemStyle>(value));
}

bool TQuorDesignerDataGrid::isScrollRowStyleStored() const {
    return Options().GetScrollRowStyle() != FDefaults->GetScrollRowStyle();
}

void TQuorDesignerDataGrid::setRubberBandSelection(bool value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetRubberBandSelection(value);
}

bool TQuorDesignerDataGrid::isRubberBandSelectionStored() const {
    return rubberBandSelection() != FDefaults->GetRubberBandSelection();
}

void TQuorDesignerDataGrid::setSelectionPolicy(SelectionPolicyKind value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetSelectionPolicy(static_cast<TQuorGridSelectionPolicy>(value));
}

bool TQuorDesignerDataGrid::isSelectionPolicyStored() const {
    return Options().GetSelectionPolicy() != FDefaults->GetSelectionPolicy();
}

// NewRowText, like GroupsHeaderText and ZoomFactor, leaves its stored test to the options object
// and does not compare with FDefaults.
void TQuorDesignerDataGrid::setNewRowText(const QString& value) {
    if (TQuorGridViewOptions* options = ViewOptions())
        options->SetNewRowText(value);
}

} // namespace Quor
