/*
 * The banded table view keeps its bands in an owned list (FBandList, whose order gives band
 * indexes) and, separately, in a tree: root bands in FRootBands, each band's child bands in
 * FNestedBands and its columns in FNestedCols, where each column also carries a row index and a
 * row span. Changes to the tree run inside a TQuorGridViewUpdate and mark gstColumnsChanged so the
 * header is laid out again. Navigation, cell lines and the visible column order all come from
 * walking the bottom-level bands from left to right. Widths flow in both directions: a resize
 * pushes widths up from a column to its band and that band's ancestors, and layout then stretches
 * them back down from the root bands to the columns. The item that was resized is kept in
 * FChangedItem until LayoutFinished clears it. A fixed kind belongs to a top-level band and is
 * copied down to everything under that band.
 */
#include "DataGrid/BandedView/QuorGridBandedTableView.h"

#include "DataGrid/BandedView/QuorGridBandedHeaderGraphic.h"
#include "DataGrid/TableView/QuorGridStretchWidthLayout.h"
#include "DataGrid/TableView/QuorGridTableViewGraphic.h"
#include "DataGrid/View/QuorDataGrid.h"
#include "Platform/QuorAssert.h"

#include <algorithm>

QUOR_UNIT("Source/DataGrid/QuorGridBandedTableView");

namespace Quor {

namespace {

// Tells a band apart from a column; the answer is null for any other item and for a null item, and
// most methods branch on it.
const TQuorGridTableBand* AsBand(const TQuorGridColumnBase* item) {
    return dynamic_cast<const TQuorGridTableBand*>(item);
}

const TQuorGridBandedTableColumn* AsBandedColumn(const TQuorGridColumnBase* item) {
    return dynamic_cast<const TQuorGridBandedTableColumn*>(item);
}

} // namespace

// The bands come in FBandList order, which is the order they were created, not the order they
// appear in the header.
std::vector<TQuorGridColumnBase*> TQuorGridFieldChooserBandProvider::GetFields() const {
    std::vector<TQuorGridColumnBase*> bands;
    for (int i = 0; i < FView->GetBandCount(); ++i)
        bands.push_back(FView->GetBand(i));
    return bands;
}

TQuorGridViewBase* TQuorGridFieldChooserBandProvider::GetView() const {
    return FView;
}

TQuorGridBandedTableView::TQuorGridBandedTableView(TQuorCustomDataGrid* grid)
    : TQuorGridTableView(grid) {
    // After the table view's column provider: the chooser shows the bands' list left of the columns'.
    AddFieldProvider(std::make_unique<TQuorGridFieldChooserBandProvider>(this));
}

TQuorGridBandedTableView::~TQuorGridBandedTableView() {
    // Normally gone with BeforeDestruction; a view freed without it lets its bands go here.
    SetDestroying();
    // SetDestroying has just been called, so RemoveBand takes each column straight out of its band
    // instead of going through SetBandIndex(-1).
    RemoveBands();
}

// The base teardown runs first, then the bands. RemoveBand makes nested bands roots before it
// unlinks their parent, and unlinks every removed band from its list, so the root list must end up
// empty.
void TQuorGridBandedTableView::BeforeDestruction() {
    TQuorGridTableView::BeforeDestruction();
    RemoveBands();
    QUOR_ASSERT(FRootBands.empty());
}

// The static_cast holds because CreateOptions below always creates the banded options class.
TQuorGridBandedTableViewOptions& TQuorGridBandedTableView::GetOptions() const {
    return static_cast<TQuorGridBandedTableViewOptions&>(TQuorGridViewBase::GetOptions());
}

std::unique_ptr<TQuorGridViewOptions> TQuorGridBandedTableView::CreateOptions() {
    return std::make_unique<TQuorGridBandedTableViewOptions>(this);
}

// The banded graphic creates the banded header through its CreateHeaderGraphic override.
std::unique_ptr<TQuorGridViewPrimitiveBase> TQuorGridBandedTableView::CreateViewGraphic() {
    return std::make_unique<TQuorGridBandedTableViewGraphic>(GetGrid());
}

std::unique_ptr<TQuorGridColumnBase> TQuorGridBandedTableView::CreateColumn(int modelColumn,
                                                                            const QString& caption) {
    return std::make_unique<TQuorGridBandedTableColumn>(this, caption, modelColumn);
}

// The static_cast relies on CreateColumn, which makes every column of this view a
// TQuorGridBandedTableColumn.
TQuorGridBandedTableColumn* TQuorGridBandedTableView::AddColumn(const QString& modelColumnName,
                                                                const QString& caption) {
    return static_cast<TQuorGridBandedTableColumn*>(TQuorGridViewBase::AddColumn(modelColumnName, caption));
}

TQuorGridBandedTableColumn* TQuorGridBandedTableView::AddColumn(int modelColumn, const QString& caption) {
    return static_cast<TQuorGridBandedTableColumn*>(TQuorGridViewBase::AddColumn(modelColumn, caption));
}

// Null when the item at the index is not a banded column.
TQuorGridBandedTableColumn* TQuorGridBandedTableView::GetBandedColumn(int index) const {
    return dynamic_cast<TQuorGridBandedTableColumn*>(GetColumn(index));
}

// Every banded column must live in a band. After the table adds its columns, any column without a
// band goes into band 0, and that band is created first when the view has none. For example, a
// view with no bands and three new columns ends up with one band that uses the default caption and
// holds all three.
void TQuorGridBandedTableView::AddMissingColumns() {
    TQuorGridViewUpdate update(*this);
    TQuorGridTableView::AddMissingColumns();
    bool homeless = false;
    // The scan stops at the first column that has no band, because one such column is enough to
    // start the repair.
    for (int i = 0; i < GetColumnCount() && !homeless; ++i)
        homeless = GetBandedColumn(i) && !GetBandedColumn(i)->GetParentBand();
    if (!homeless)
        return;
    if (FBandList.empty())
        AddBand(QString::fromLatin1(DefaultBandCaption));
    for (int i = 0; i < GetColumnCount(); ++i)
        if (TQuorGridBandedTableColumn* column = GetBandedColumn(i); column && !column->GetParentBand())
            column->SetBandIndex(0);
}

// When the model is taken away, the bands go first; both steps run under one update, so the header
// is rebuilt only once.
void TQuorGridBandedTableView::SetModel(TQuorModelAbstract* model, const TModelIndex& parent) {
    TQuorGridViewUpdate update(*this);
    if (!model)
        RemoveBands();
    TQuorGridTableView::SetModel(model, parent);
}

// --- Bands -------------------------------------------------------------------------------------------------

TQuorGridTableBand* TQuorGridBandedTableView::AddBand(const QString& caption) {
    // The new band goes to the end of FBandList, so its index is GetBandCount() - 1, and it goes
    // to the end of the root bands.
    TQuorGridViewUpdate update(*this);
    FBandList.push_back(std::make_unique<TQuorGridTableBand>(this, caption));
    TQuorGridTableBand* band = FBandList.back().get();
    band->ColumnCreated();
    AddRootBand(band);
    return band;
}

// An index out of range does nothing. Bands after the removed one drop one place in FBandList, so
// any saved band index above it now points to a different band.
void TQuorGridBandedTableView::RemoveBand(int index) {
    TQuorGridTableBand* band = GetBand(index);
    if (!band)
        return;
    TQuorGridViewUpdate update(*this);
    // This works on a copy because AddRootBand removes each child from FNestedBands while the loop
    // runs; the children become root bands rather than being freed.
    const std::vector<TQuorGridTableBand*> nested = band->FNestedBands;
    for (TQuorGridTableBand* child : nested)
        AddRootBand(child);
    // This is also a copy, because SetBandIndex(-1) and RemoveColumn both change FNestedCols. A
    // column left outside every band is not shown (see IsColumnShownOnView).
    const std::vector<TQuorGridBandedTableColumn*> columns = band->FNestedCols;
    for (TQuorGridBandedTableColumn* column : columns) {
        if (IsDestroying())
            band->RemoveColumn(column);
        else
            column->SetBandIndex(-1);
    }
    if (band->FParentBand)
        band->FParentBand->TakeNestedBand(band);
    else
        std::erase(FRootBands, band);
    // FChangedItem is read later by layout, which would otherwise reach a freed band.
    if (FChangedItem == band)
        FChangedItem = nullptr;
    band->ColumnDestroying();
    // The erase frees the band, so every reference to it must already be gone at this point.
    FBandList.erase(FBandList.begin() + index);
    AddViewState(gstColumnsChanged);
}

void TQuorGridBandedTableView::RemoveBands() {
    // Removing from the end keeps the indexes of the remaining bands valid while the loop runs.
    if (FBandList.empty())
        return;
    TQuorGridViewUpdate update(*this);
    while (!FBandList.empty())
        RemoveBand(GetBandCount() - 1);
}

// Returns null for any index outside the list, including -1, which callers use to mean "no band".
TQuorGridTableBand* TQuorGridBandedTableView::GetBand(int index) const {
    return index >= 0 && index < GetBandCount() ? FBandList[std::size_t(index)].get() : nullptr;
}

// A linear search by pointer; the answer is -1 for a band this view does not own.
int TQuorGridBandedTableView::IndexOfBand(const TQuorGridTableBand* band) const {
    for (int i = 0; i < GetBandCount(); ++i)
        if (FBandList[std::size_t(i)].get() == band)
            return i;
    return -1;
}

// The band is detached from its parent. It is added to the root list only if it is not already
// there, so calling this on a root band keeps its position. It then takes the fixed kind of its
// new top band, which is itself.
void TQuorGridBandedTableView::AddRootBand(TQuorGridTableBand* band) {
    TQuorGridViewUpdate update(*this);
    if (band->FParentBand)
        band->FParentBand->TakeNestedBand(band);
    if (std::find(FRootBands.begin(), FRootBands.end(), band) == FRootBands.end())
        FRootBands.push_back(band);
    UpdateFixedState(band);
    AddViewState(gstColumnsChanged | gstRequestUpdateLayout);
}

// Returns the list that holds the band: its parent's nested bands, or the root list. The reference
// is non-const so that callers can reorder it in place.
std::vector<TQuorGridTableBand*>& TQuorGridBandedTableView::SiblingsOf(TQuorGridTableBand* band) {
    return band->FParentBand ? band->FParentBand->FNestedBands : FRootBands;
}

const std::vector<TQuorGridTableBand*>&
TQuorGridBandedTableView::SiblingsOf(const TQuorGridTableBand* band) const {
    return band->FParentBand ? band->FParentBand->FNestedBands : FRootBands;
}

// Returns one more than the highest row used by a visible column, so gaps count as rows. Visible
// columns on rows 0 and 2 give 3. A null band, or a band with no visible column, gives 0.
int TQuorGridBandedTableView::GetColumnRowCount(const TQuorGridTableBand* band) const {
    if (!band)
        return 0;
    int last = -1;
    for (const TQuorGridBandedTableColumn* column : band->FNestedCols)
        if (column->IsVisible())
            last = std::max(last, column->FRowIndex);
    return last + 1;
}

// Depth-first and left to right, this appends each bottom band below `band` (or below the roots
// when `band` is null). Hidden bands are included, so callers filter them with IsColumnVisible.
void TQuorGridBandedTableView::GetBottomLevelBands(const TQuorGridTableBand* band,
                                                   std::vector<TQuorGridTableBand*>& list) const {
    const std::vector<TQuorGridTableBand*>& children = band ? band->FNestedBands : FRootBands;
    for (TQuorGridTableBand* child : children) {
        if (child->IsBottomBand())
            list.push_back(child);
        else
            GetBottomLevelBands(child, list);
    }
}

// A band climbs from itself and a banded column climbs from its band. The answer is null for a
// column outside every band and for any other item.
TQuorGridTableBand* TQuorGridBandedTableView::GetTopLevelBand(const TQuorGridTableColumnBase* item) const {
    const TQuorGridTableBand* band = AsBand(item);
    if (!band) {
        const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
        band = column ? column->FParentBand : nullptr;
    }
    int steps = 0;
    while (band && band->FParentBand) {
        QUOR_ASSERT(++steps <= GetBandCount()); // a cycle among the ancestors
        band = band->FParentBand;
    }
    return const_cast<TQuorGridTableBand*>(band);
}

// Opens an empty row at `row` by moving every column of the band at that row or below it down one
// row, then moves the column into the new row and takes it out of grouping. The column itself is
// shifted too, so the row it leaves is its shifted one, and SetColumnRowIndex compacts that row if
// it is now empty. For example, with rows 0 and 1 and row = 1, the old row 1 becomes row 2 and the
// column lands on row 1.
void TQuorGridBandedTableView::CreateColumnRow(int row, TQuorGridBandedTableColumn* column) {
    TQuorGridTableBand* band = column->FParentBand;
    if (!band)
        return;
    TQuorGridViewUpdate update(*this);
    if (column->GetGroupIndex() >= 0)
        column->SetGroupIndex(-1);
    for (TQuorGridBandedTableColumn* other : band->FNestedCols)
        if (other->FRowIndex >= row)
            ++other->FRowIndex;
    SetColumnRowIndex(column, row);
}

void TQuorGridBandedTableView::CreateBandRow(TQuorGridTableBand* band, int bandIndex,
                                             TQuorGridLayoutZone zone) {
    // When `band` is the target, nothing happens. Zones other than up and down only mark the
    // columns as changed.
    TQuorGridTableBand* target = GetBand(bandIndex);
    QUOR_ASSERT(target); // a band row needs its target band
    if (target == band)
        return;
    TQuorGridViewUpdate update(*this);
    if (zone == TQuorGridLayoutZone::ZoneDown) {
        // A new level below the target: the target's nested bands move under `band`.
        const std::vector<TQuorGridTableBand*> nested = target->FNestedBands;
        // The target's children were copied beforehand, because adding `band` to the target
        // changes FNestedBands.
        target->AddNestedBand(band);
        for (TQuorGridTableBand* child : nested)
            if (child != band)
                band->AddNestedBand(child);
    } else if (zone == TQuorGridLayoutZone::ZoneUp) {
        // A new level above the target: `band` takes the target's place, the target goes under it.
        if (band->FParentBand)
            band->FParentBand->TakeNestedBand(band);
        else
            std::erase(FRootBands, band);
        std::vector<TQuorGridTableBand*>& siblings = SiblingsOf(target);
        // The position is found after `band` has left its list. If `band` was a sibling before the
        // target, its removal has already moved the target one place left.
        const int position = int(std::find(siblings.begin(), siblings.end(), target) - siblings.begin());
        TQuorGridTableBand* parent = target->FParentBand;
        siblings.insert(siblings.begin() + position, band);
        // The parent is set by hand because `band` was inserted into the sibling list directly,
        // not through AddNestedBand.
        band->FParentBand = parent;
        band->AddNestedBand(target);
        // Makes the old target the first child of `band`.
        SetColumnVisualIndex(target, 0);
    }
    AddViewState(gstColumnsChanged);
}

// --- Column rows -------------------------------------------------------------------------------------------

void TQuorGridBandedTableView::CompactRows(TQuorGridTableBand* band, int row) {
    // Closes the gap left by an empty row so that row indexes stay dense. If any column, visible
    // or hidden, is still on `row`, nothing changes. Otherwise every later row moves up by one:
    // rows 0 and 2 with row 1 empty become rows 0 and 1.
    QUOR_ASSERT(band);
    for (const TQuorGridBandedTableColumn* column : band->FNestedCols)
        if (column->FRowIndex == row)
            return;
    for (TQuorGridBandedTableColumn* column : band->FNestedCols)
        if (column->FRowIndex > row)
            --column->FRowIndex;
    AddViewState(gstColumnsChanged);
}

// Only a banded column that is in a band can move. The row count is taken without the column, so
// the row is clamped to at most one past the last remaining row. The column is placed after the
// last visible column whose row is not greater than the target row. Example: A and B on row 0 and
// C on row 1, moving A to row 5 gives rowCount 2, so A goes to the end on row 2. Row 0 keeps B, so
// CompactRows leaves it alone.
void TQuorGridBandedTableView::SetColumnRowIndex(TQuorGridTableColumnBase* item, int row) {
    auto* column = const_cast<TQuorGridBandedTableColumn*>(AsBandedColumn(item));
    TQuorGridTableBand* band = column ? column->FParentBand : nullptr;
    if (!band)
        return;
    TQuorGridViewUpdate update(*this);
    const int oldRow = column->FRowIndex;
    std::vector<TQuorGridBandedTableColumn*>& list = band->FNestedCols;
    std::erase(list, column);
    const int rowCount = GetColumnRowCount(band);
    std::size_t position = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->IsVisible() && list[i]->FRowIndex <= row)
            position = i + 1;
    list.insert(list.begin() + std::ptrdiff_t(position), column);
    column->FRowIndex = std::clamp(row, 0, rowCount);
    CompactRows(band, oldRow);
    AddViewState(gstColumnsChanged);
}

// Vertical sizing needs a banded column, the view option and the column's own setting; bands never
// answer true.
bool TQuorGridBandedTableView::IsColumnVerSizable(const TQuorGridTableColumnBase* item) const {
    const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
    return column && GetOptions().GetColumnVerSizingEnabled() && column->IsVerSizingEnabled();
}

// For a band, its line is all its siblings, hidden ones included. For a column, it is the columns
// on the same row of its band, in list order. Any other item has an empty line.
std::vector<TQuorGridTableColumnBase*> TQuorGridBandedTableView::LineOf(const TQuorGridTableColumnBase* item) const {
    std::vector<TQuorGridTableColumnBase*> line;
    if (const TQuorGridTableBand* band = AsBand(item)) {
        for (TQuorGridTableBand* sibling : SiblingsOf(band))
            line.push_back(sibling);
    } else if (const TQuorGridBandedTableColumn* column = AsBandedColumn(item); column && column->FParentBand) {
        for (TQuorGridBandedTableColumn* other : column->FParentBand->GetNestedColumns())
            if (other->FRowIndex == column->FRowIndex)
                line.push_back(other);
    }
    return line;
}

// Looks along the item's line in the direction of `step` for the nearest item that IsColumnVisible
// accepts. At the end of the line it climbs to the parent band and looks along that band's line,
// so the answer can be a band. Example: the last column of a row in bottom band B1, where B1 has a
// later sibling B2, gives B2. A column outside every band gives null.
TQuorGridTableColumnBase* TQuorGridBandedTableView::NeighbourInRow(const TQuorGridTableColumnBase* item,
                                                                   int step) const {
    for (const TQuorGridTableColumnBase* current = item; current;) {
        const std::vector<TQuorGridTableColumnBase*> line = LineOf(current);
        const auto at = std::find(line.begin(), line.end(), current);
        if (at != line.end())
            for (auto i = (at - line.begin()) + step; i >= 0 && i < std::ptrdiff_t(line.size()); i += step)
                if (IsColumnVisible(line[std::size_t(i)]))
                    return line[std::size_t(i)];
        const TQuorGridTableBand* band = AsBand(current);
        current = band ? band->FParentBand : (AsBandedColumn(current) ? AsBandedColumn(current)->FParentBand : nullptr);
    }
    return nullptr;
}

// A step to the left never leaves the right-fixed run: if the item's top band is fixed right and
// the neighbour's top band is not, the answer is null.
TQuorGridTableColumnBase* TQuorGridBandedTableView::GetPrevColumnInRow(const TQuorGridTableColumnBase* item) const {
    TQuorGridTableColumnBase* previous = NeighbourInRow(item, -1);
    const TQuorGridTableBand* ownTop = GetTopLevelBand(item);
    const TQuorGridTableBand* answerTop = previous ? GetTopLevelBand(previous) : nullptr;
    if (ownTop && answerTop && ownTop->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight &&
        answerTop->GetFixedKind() != TQuorGridColumnFixedKind::FixedRight)
        return nullptr;
    return previous;
}

// A step to the right never leaves the left-fixed run, which mirrors GetPrevColumnInRow.
TQuorGridTableColumnBase* TQuorGridBandedTableView::GetNextColumnInRow(const TQuorGridTableColumnBase* item) const {
    TQuorGridTableColumnBase* next = NeighbourInRow(item, +1);
    const TQuorGridTableBand* ownTop = GetTopLevelBand(item);
    const TQuorGridTableBand* answerTop = next ? GetTopLevelBand(next) : nullptr;
    if (ownTop && answerTop && ownTop->GetFixedKind() == TQuorGridColumnFixedKind::FixedLeft &&
        answerTop->GetFixedKind() != TQuorGridColumnFixedKind::FixedLeft)
        return nullptr;
    return next;
}

// The width is the quick button's width, plus each visible root band (its minimum width under auto
// width, its current width otherwise), plus one GroupIndentWidth for each grouping column. For
// example, a 20-pixel button and roots of 100 and 150 without auto width give 270 plus the
// indents.
int TQuorGridBandedTableView::CalculateMinHeaderWidth() const {
    const TQuorGridTableViewGraphic* root = GetTableGraphic();
    int width = root ? root->GetHeader()->GetQuickButton()->GetWidth() : 0;
    const bool autoWidth = GetOptions().GetColumnAutoWidth();
    for (const TQuorGridTableBand* band : FRootBands)
        if (band->IsVisible())
            width += autoWidth ? GetColumnMinWidth(band) : band->GetWidth();
    return width + GetGroupColumnCount() * GroupIndentWidth;
}

// A column's row can be resized under the same conditions as vertical sizing.
bool TQuorGridBandedTableView::IsColumnRowSizable(const TQuorGridTableColumnBase* item) const {
    return IsColumnVerSizable(item);
}

// The span is ignored for a non-banded item, for a span below 1 and when it is unchanged. No upper
// limit is applied here.
void TQuorGridBandedTableView::SetColumnRowSpan(TQuorGridTableColumnBase* item, int span) {
    auto* column = const_cast<TQuorGridBandedTableColumn*>(AsBandedColumn(item));
    if (!column || span < 1 || column->FRowSpan == span)
        return;
    TQuorGridViewUpdate update(*this);
    column->FRowSpan = span;
    AddViewState(gstColumnsChanged);
}

// Items that are not banded columns report a span of 1 and a row index of 0.
int TQuorGridBandedTableView::GetColumnRowSpan(const TQuorGridTableColumnBase* item) const {
    const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
    return column ? column->FRowSpan : 1;
}

int TQuorGridBandedTableView::GetColumnRowIndex(const TQuorGridTableColumnBase* item) const {
    const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
    return column ? column->FRowIndex : 0;
}

int TQuorGridBandedTableView::ArrangeCellLines() const {
    const bool ignoreSpans = GetOptions().GetIgnoreRowSpanForCells();
    std::vector<TQuorGridTableBand*> bands;
    GetBottomLevelBands(nullptr, bands);
    int lines = 0;
    for (const TQuorGridTableBand* band : bands) {
        if (!IsColumnVisible(band))
            continue;
        int lastRow = -1;
        for (const TQuorGridBandedTableColumn* column : band->FNestedCols)
            lastRow = std::max(lastRow, column->FRowIndex);
        int line = 0;
        for (int row = 0; row <= lastRow; ++row) {
            int span = 0;
            for (TQuorGridBandedTableColumn* column : band->FNestedCols) {
                if (column->FRowIndex != row || !column->IsVisible())
                    continue;
                column->SetLayouterRow(line);
                span = std::max(span, column->FRowSpan);
            }
            if (span > 0)
                line += ignoreSpans ? 1 : span;
        }
        lines = std::max(lines, line);
    }
    FTopLayouterRowCount = lines;
    // At least one line is returned, even when no band shows a column.
    return std::max(1, lines);
}

// The first line comes from the last ArrangeCellLines run. A non-banded item gets an empty value.
TQuorGridCellLines TQuorGridBandedTableView::GetColumnCellLines(const TQuorGridTableColumnBase* item) const {
    const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
    if (!column)
        return {};
    return {column->GetLayouterRow(), GetOptions().GetIgnoreRowSpanForCells() ? 1 : column->FRowSpan};
}

// --- Visibility and order ----------------------------------------------------------------------------------

bool TQuorGridBandedTableView::IsColumnShownOnView(const TQuorGridColumnBase* item) const {
    // Only the ancestors' visibility is checked here, not the item's own: an item is shown when
    // every band above it is visible. A banded column outside every band is never shown, while
    // other items pass with no parent.
    const TQuorGridTableBand* parent = nullptr;
    if (const TQuorGridTableBand* band = AsBand(item)) {
        parent = band->FParentBand;
    } else if (const TQuorGridBandedTableColumn* column = AsBandedColumn(item)) {
        parent = column->FParentBand;
        if (!parent)
            return false; // a column outside every band is shown nowhere
    }
    int steps = 0;
    for (; parent; parent = parent->FParentBand) {
        QUOR_ASSERT(++steps <= GetBandCount()); // a cycle among the ancestors
        if (!parent->IsVisible())
            return false;
    }
    return true;
}

void TQuorGridBandedTableView::ColumnVisibleChanged(TQuorGridColumnBase* item) {
    TQuorGridViewUpdate update(*this);
    // The base handles the item first. For a band, its new state is then pushed to every band and
    // column below it.
    TQuorGridTableView::ColumnVisibleChanged(item);
    if (const TQuorGridTableBand* band = AsBand(item))
        ApplyBandVisibility(const_cast<TQuorGridTableBand*>(band), band->IsVisible());
}

void TQuorGridBandedTableView::ColumnDestroying(TQuorGridColumnBase* column) {
    // The layout reads the last resized item after the column is freed (at the end of the update).
    if (FChangedItem == column)
        FChangedItem = nullptr;
    TQuorGridTableView::ColumnDestroying(column);
}

// Recursion reaches every descendant. Showing a band also shows columns below it that were hidden
// before; their own state is not kept.
void TQuorGridBandedTableView::ApplyBandVisibility(TQuorGridTableBand* band, bool visible) {
    for (TQuorGridTableBand* nested : band->FNestedBands) {
        nested->SetVisible(visible);
        ApplyBandVisibility(nested, visible);
    }
    for (TQuorGridBandedTableColumn* column : band->FNestedCols)
        column->SetVisible(visible);
}

// Walks the visible bottom bands from left to right. A null anchor gives the first column of the
// first band that has one. Otherwise the search starts after the anchor in the anchor's band and
// then moves to the first column of each later band. If the anchor's band is hidden, it is never
// reached and the answer is null.
TQuorGridTableColumnBase*
TQuorGridBandedTableView::GetNextColumn(const TQuorGridTableColumnBase* anchor) const {
    std::vector<TQuorGridTableBand*> bands;
    GetBottomLevelBands(nullptr, bands);
    const TQuorGridBandedTableColumn* column = AsBandedColumn(anchor);
    // An anchor that is not a banded column inside a band has no place in this order.
    if (anchor && (!column || !column->FParentBand))
        return nullptr;
    bool passed = anchor == nullptr;
    for (const TQuorGridTableBand* band : bands) {
        if (!IsColumnVisible(band))
            continue;
        if (passed) {
            if (TQuorGridTableColumnBase* next = band->GetNextColumn(nullptr))
                return next;
        } else if (band == column->FParentBand) {
            if (TQuorGridTableColumnBase* next = band->GetNextColumn(anchor))
                return next;
            passed = true;
        }
    }
    return nullptr;
}

TQuorGridTableColumnBase*
TQuorGridBandedTableView::GetPrevColumn(const TQuorGridTableColumnBase* anchor) const {
    // This mirrors GetNextColumn, walking the bottom bands from right to left.
    std::vector<TQuorGridTableBand*> bands;
    GetBottomLevelBands(nullptr, bands);
    const TQuorGridBandedTableColumn* column = AsBandedColumn(anchor);
    if (anchor && (!column || !column->FParentBand))
        return nullptr;
    bool passed = anchor == nullptr;
    for (auto it = bands.rbegin(); it != bands.rend(); ++it) {
        const TQuorGridTableBand* band = *it;
        if (!IsColumnVisible(band))
            continue;
        if (passed) {
            if (TQuorGridTableColumnBase* previous = band->GetPrevColumn(nullptr))
                return previous;
        } else if (band == column->FParentBand) {
            if (TQuorGridTableColumnBase* previous = band->GetPrevColumn(anchor))
                return previous;
            passed = true;
        }
    }
    return nullptr;
}

// Columns are grouped by band: all the visible columns of one bottom band, in list order and
// across all its rows, come before those of the next band.
std::vector<TQuorGridTableColumnBase*> TQuorGridBandedTableView::GetVisibleColumnsInOrder() const {
    std::vector<TQuorGridTableBand*> bands;
    GetBottomLevelBands(nullptr, bands);
    std::vector<TQuorGridTableColumnBase*> columns;
    for (const TQuorGridTableBand* band : bands) {
        if (!IsColumnVisible(band))
            continue;
        for (TQuorGridBandedTableColumn* column : band->FNestedCols)
            if (column->IsVisible())
                columns.push_back(column);
    }
    return columns;
}

// For a band, this is its position among all its siblings, hidden ones included. For a column, it
// is its position in its band's column list, which covers every row. A column outside a band, or
// any other item, gives -1.
int TQuorGridBandedTableView::GetColumnVisualIndex(const TQuorGridTableColumnBase* item) const {
    if (const TQuorGridTableBand* band = AsBand(item)) {
        const std::vector<TQuorGridTableBand*>& siblings = SiblingsOf(band);
        const auto found = std::find(siblings.begin(), siblings.end(), band);
        return found == siblings.end() ? -1 : int(found - siblings.begin());
    }
    const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
    if (!column || !column->FParentBand)
        return -1;
    const std::vector<TQuorGridBandedTableColumn*>& list = column->FParentBand->FNestedCols;
    return int(std::find(list.begin(), list.end(), column) - list.begin());
}

// The last position in the same list that GetColumnVisualIndex counts in.
int TQuorGridBandedTableView::GetLastVisualIndex(const TQuorGridTableColumnBase* item) const {
    if (const TQuorGridTableBand* band = AsBand(item))
        return int(SiblingsOf(band).size()) - 1;
    const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
    QUOR_ASSERT(column && column->FParentBand); // only a column in a band has a visual place
    return int(column->FParentBand->FNestedCols.size()) - 1;
}

namespace {

// Moves an element of a list to a position, the others keeping their order.
template <typename T> bool MoveInList(std::vector<T*>& list, T* item, int index) {
    // The target index is clamped into the list, so -5 becomes 0 and any index that is too large
    // becomes the last slot. The answer is false when the item is missing or already in place.
    // Erasing before inserting leaves the item exactly at `index`: [A, B, C] with A moved to 2
    // gives [B, C, A].
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    const int current = int(found - list.begin());
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (current == index)
        return false;
    list.erase(found);
    list.insert(list.begin() + index, item);
    return true;
}

} // namespace

void TQuorGridBandedTableView::SetColumnVisualIndex(TQuorGridTableColumnBase* item, int index) {
    // A band moves among its siblings and a column moves within its band's list; the column's row
    // stays the same. The columns are only marked changed when something actually moved.
    TQuorGridViewUpdate update(*this);
    bool moved = false;
    if (auto* band = const_cast<TQuorGridTableBand*>(AsBand(item)))
        moved = MoveInList(SiblingsOf(band), band, index);
    else if (auto* column = const_cast<TQuorGridBandedTableColumn*>(AsBandedColumn(item));
             column && column->FParentBand)
        moved = MoveInList(column->FParentBand->FNestedCols, column, index);
    if (moved)
        AddViewState(gstColumnsChanged);
}

// --- Fixed kinds -------------------------------------------------------------------------------------------

TQuorGridColumnFixedKind
TQuorGridBandedTableView::GetColumnFixedKind(const TQuorGridTableColumnBase* item) const {
    // Every item takes the fixed kind of its top-level band; an item outside every band keeps its
    // own.
    const TQuorGridTableBand* top = GetTopLevelBand(item);
    return top ? top->GetFixedKind() : item->GetFixedKind();
}

// Copies the fixed kind of the band's top band onto the band, its columns and, recursively, its
// nested bands and their columns.
void TQuorGridBandedTableView::UpdateFixedState(TQuorGridTableBand* band) {
    if (!band)
        return;
    const TQuorGridColumnFixedKind kind = GetColumnFixedKind(band);
    band->StoreFixedKind(kind);
    for (TQuorGridBandedTableColumn* column : band->FNestedCols)
        column->StoreFixedKind(kind);
    for (TQuorGridTableBand* nested : band->FNestedBands) {
        nested->StoreFixedKind(kind);
        UpdateFixedState(nested);
    }
}

void TQuorGridBandedTableView::SetColumnFixedKind(TQuorGridTableColumnBase* item,
                                                  TQuorGridColumnFixedKind kind) {
    // Whatever item is given, it is the top-level band that changes, so fixing a column fixes its
    // whole root band.
    TQuorGridTableBand* top = GetTopLevelBand(item);
    if (!top || top->GetFixedKind() == kind)
        return;
    TQuorGridViewUpdate update(*this);
    // Fixed root bands form runs at the edges: the band joins the inner end of its run.
    std::erase(FRootBands, top);
    // The scans count only the leading left-fixed bands and the trailing right-fixed ones. Any
    // kind other than left-fixed, including not fixed, lands just before the trailing right-fixed
    // run. Example: roots [L1, M1, M2, R1] with M1 set to right-fixed become [L1, M2, M1, R1].
    std::size_t position = FRootBands.size();
    if (kind == TQuorGridColumnFixedKind::FixedLeft) {
        position = 0;
        while (position < FRootBands.size() &&
               FRootBands[position]->GetFixedKind() == TQuorGridColumnFixedKind::FixedLeft)
            ++position;
    } else {
        while (position > 0 &&
               FRootBands[position - 1]->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight)
            --position;
    }
    FRootBands.insert(FRootBands.begin() + std::ptrdiff_t(position), top);
    top->StoreFixedKind(kind);
    UpdateFixedState(top);
    GetTableGraphic()->UpdateFixedColumnMasks();
    AddViewState(gstColumnsChanged);
}

// Both answers are root bands: the last visible left-fixed one and the first visible right-fixed
// one. Either is null when there is none.
void TQuorGridBandedTableView::GetFixedColumnBounds(TQuorGridTableColumnBase*& lastLeft,
                                                    TQuorGridTableColumnBase*& firstRight) const {
    lastLeft = nullptr;
    firstRight = nullptr;
    for (TQuorGridTableBand* band : FRootBands) {
        if (!band->IsVisible())
            continue;
        if (band->GetFixedKind() == TQuorGridColumnFixedKind::FixedLeft)
            lastLeft = band;
        else if (band->GetFixedKind() == TQuorGridColumnFixedKind::FixedRight && !firstRight)
            firstRight = band;
    }
}

// --- Widths ------------------------------------------------------------------------------------------------

bool TQuorGridBandedTableView::HasGroupIndent(const TQuorGridTableColumnBase* item) const {
    // An indent is given only while columns are grouped. A column must be the first visible column
    // of its row in its band, and then each band from there up to a root must be the first visible
    // band among its siblings.
    if (GetGroupColumnCount() == 0)
        return false;
    const TQuorGridTableBand* band = AsBand(item);
    if (!band) {
        // The first visible column of its row in its band.
        const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
        if (!column || !column->FParentBand)
            return false;
        band = column->FParentBand;
        for (const TQuorGridBandedTableColumn* other : band->FNestedCols)
            if (other->FRowIndex == column->FRowIndex && other->IsVisible()) {
                if (other != column)
                    return false;
                break;
            }
    }
    // Every band down to it is the first visible one among its siblings.
    for (; band; band = band->FParentBand) {
        const std::vector<TQuorGridTableBand*>& siblings = SiblingsOf(band);
        const auto first = std::find_if(siblings.begin(), siblings.end(),
                                        [](const TQuorGridTableBand* b) { return b->IsVisible(); });
        if (first == siblings.end() || *first != band)
            return false;
    }
    return true;
}

int TQuorGridBandedTableView::GetColumnMaxWidth(const TQuorGridTableColumnBase* item) const {
    // The zoomed maximum is the final answer when auto width is off.
    const int max = int(Round(item->GetMaxWidth() * GetOptions().GetZoomFactor()));
    if (!GetOptions().GetColumnAutoWidth())
        return max;
    // With auto width the item may take its parent's width less its siblings' minimums.
    int room = GetAvailableWidth();
    if (const TQuorGridTableBand* band = AsBand(item)) {
        if (band->FParentBand)
            room = band->FParentBand->GetWidth();
        for (const TQuorGridTableBand* other : SiblingsOf(band))
            if (other != band && other->IsVisible())
                room -= GetColumnMinWidth(other);
    } else if (const TQuorGridBandedTableColumn* column = AsBandedColumn(item);
               column && column->FParentBand) {
        room = column->FParentBand->GetWidth();
        for (const TQuorGridBandedTableColumn* other : column->FParentBand->FNestedCols)
            if (other != column && other->IsVisible() && other->FRowIndex == column->FRowIndex)
                room -= GetColumnMinWidth(other);
    }
    return std::min(max, std::max(room, GetColumnMinWidth(item)));
}

// Bands and columns each need their own option and their own flag. With auto width, the item that
// closes its header line at the right can be sized only if its parent band can, and this is
// checked recursively. A root band in that position therefore cannot be sized.
bool TQuorGridBandedTableView::CanSizeColumn(const TQuorGridTableColumnBase* item) const {
    const TQuorGridBandedTableViewOptions& options = GetOptions();
    const TQuorGridTableBand* band = AsBand(item);
    const bool allowed = band ? options.GetBandHorSizingEnabled() && band->GetHorSizingEnabled()
                              : options.GetColumnHorSizingEnabled() && item->GetHorSizingEnabled();
    if (!allowed)
        return false;
    if (!options.GetColumnAutoWidth())
        return true;
    // As in the table view, an item that closes the header line at the right is stretched to fill it: it
    // takes its size from its band, when that one may be sized.
    const TQuorGridColumnPrimitive* header = item->GetGPrimitive();
    if (!(header ? header->IsLast() : item->IsShowingLast()))
        return true;
    const TQuorGridTableBand* parent = band ? band->FParentBand : AsBandedColumn(item)->FParentBand;
    return parent && CanSizeColumn(parent);
}

// A band also needs the band options. The last visible root band may move only when MoveLastColumn
// allows it; nested or hidden bands are not limited by that.
bool TQuorGridBandedTableView::CanMoveColumn(const TQuorGridTableColumnBase* item) const {
    const TQuorGridBandedTableViewOptions& options = GetOptions();
    const TQuorGridTableBand* band = AsBand(item);
    if (!band)
        return options.GetColumnMovingEnabled() && item->GetMovingEnabled();
    if (!options.GetBandMovingEnabled() || !band->GetMovingEnabled())
        return false;
    const auto visibleRoots = std::count_if(FRootBands.begin(), FRootBands.end(),
                                            [](const TQuorGridTableBand* b) { return b->IsVisible(); });
    return options.GetMoveLastColumn() || visibleRoots > 1 || !band->IsRootBand() || !band->IsVisible();
}

// Bands follow the band hiding options; columns follow the table's rules.
bool TQuorGridBandedTableView::CanHideColumn(const TQuorGridTableColumnBase* item) const {
    if (!AsBand(item))
        return TQuorGridTableView::CanHideColumn(item);
    return GetOptions().GetBandHidingEnabled() && item->GetHidingEnabled();
}

TQuorGridQuickCustomization TQuorGridBandedTableView::GetQuickCustomization(bool bands) const {
    if (!bands)
        return TQuorGridTableView::GetQuickCustomization(false);
    const TQuorGridBandedTableViewOptions& options = GetOptions();
    // Provider 1 is the band provider that the constructor adds after the table's column provider;
    // at() throws if that provider is missing.
    return {options.GetBandsQuickCustomization(), options.GetBandsQuickMenuVisible(),
            options.GetBandsQuickCustomizationMaxDropDownCount(), GetFieldProviders().at(1).get()};
}

// Working from the nearest ancestor up, each ancestor's width becomes the sum of its visible
// nested bands, clamped between its minimum and its maximum, and is stored unzoomed. Going upward
// means each higher level adds widths that were just updated. Example: at zoom 1.5, children of
// 150 and 150 make 300, stored as 200.
void TQuorGridBandedTableView::FitParentWidths(TQuorGridTableBand* band) {
    const double zoom = GetOptions().GetZoomFactor();
    for (TQuorGridTableBand* parent = band->FParentBand; parent; parent = parent->FParentBand) {
        int width = 0;
        for (const TQuorGridTableBand* nested : parent->FNestedBands)
            if (nested->IsVisible())
                width += nested->GetWidth();
        width = std::clamp(width, GetColumnMinWidth(parent),
                           std::max(GetColumnMinWidth(parent), GetColumnMaxWidth(parent)));
        parent->StoreWidth(width / zoom);
    }
}

void TQuorGridBandedTableView::ColumnWidthChanged(TQuorGridTableColumnBase* item) {
    TQuorGridViewUpdate update(*this);
    // Layout later treats this item, and every item before it in its list, as fixed when it
    // stretches widths.
    FChangedItem = item;
    auto* band = const_cast<TQuorGridTableBand*>(AsBand(item));
    if (const TQuorGridBandedTableColumn* column = AsBandedColumn(item); column && column->FParentBand) {
        // The band takes the width of the column's row.
        band = column->FParentBand;
        // The band takes the sum of the visible widths on the resized column's row, clamped the
        // same way as in FitParentWidths, and this change then spreads to its ancestors.
        int width = 0;
        for (const TQuorGridBandedTableColumn* other : band->FNestedCols)
            if (other->IsVisible() && other->FRowIndex == column->FRowIndex)
                width += other->GetWidth();
        width = std::clamp(width, GetColumnMinWidth(band),
                           std::max(GetColumnMinWidth(band), GetColumnMaxWidth(band)));
        band->StoreWidth(width / double(GetOptions().GetZoomFactor()));
    }
    if (band)
        FitParentWidths(band);
    AddViewState(gstColumnsChanged);
}

namespace {

// Stretches items to a width; those up to the changed one keep theirs.
template <typename T>
void StretchItems(const TQuorGridBandedTableView* view, const std::vector<T*>& items, int width,
                  const TQuorGridTableColumnBase* changed) {
    // Nothing happens for an empty list or a width of zero or less. Items up to and including the
    // changed one are fixed, so the items after it absorb the difference; if the changed item is
    // not in the list, none is fixed. Only widths that changed are stored, unzoomed. If Execute
    // fails, every width stays as it was.
    if (items.empty() || width <= 0)
        return;
    const float zoom = view->GetOptions().GetZoomFactor();
    const auto changedAt = std::find(items.begin(), items.end(), changed);
    TQuorGridStretchWidthLayout layout(width);
    for (std::size_t i = 0; i < items.size(); ++i) {
        TQuorGridStretchWidthInfo info;
        info.MinWidth = view->GetColumnMinWidth(items[i]);
        info.MaxWidth = std::max(info.MinWidth, int(Round(items[i]->GetMaxWidth() * zoom)));
        info.Width = items[i]->GetWidth();
        info.Fixed = changedAt != items.end() && std::ptrdiff_t(i) <= changedAt - items.begin();
        layout.Add(info);
    }
    if (!layout.Execute())
        return;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (layout.Infos()[i].Width != items[i]->GetWidth())
            items[i]->StoreWidth(layout.Infos()[i].Width / double(zoom));
}

} // namespace

// Each row of the band is stretched to the band's width on its own, counting only its visible
// columns, and EnsureWidth then runs for those columns.
void TQuorGridBandedTableView::ArrangeColumns(TQuorGridTableBand* band) {
    int lastRow = -1;
    for (const TQuorGridBandedTableColumn* column : band->FNestedCols)
        lastRow = std::max(lastRow, column->FRowIndex);
    for (int row = 0; row <= lastRow; ++row) {
        std::vector<TQuorGridBandedTableColumn*> columns;
        for (TQuorGridBandedTableColumn* column : band->FNestedCols)
            if (column->FRowIndex == row && column->IsVisible())
                columns.push_back(column);
        StretchItems(this, columns, band->GetWidth(), FChangedItem);
        for (TQuorGridBandedTableColumn* column : columns)
            column->EnsureWidth();
    }
}

// The visible nested bands share out the band's width, the same way a row of columns does in
// ArrangeColumns.
void TQuorGridBandedTableView::ArrangeNestedBands(TQuorGridTableBand* band) {
    std::vector<TQuorGridTableBand*> bands;
    for (TQuorGridTableBand* nested : band->FNestedBands)
        if (nested->IsVisible())
            bands.push_back(nested);
    StretchItems(this, bands, band->GetWidth(), FChangedItem);
}

void TQuorGridBandedTableView::FitRootBands(int width) {
    std::vector<TQuorGridTableBand*> bands;
    for (TQuorGridTableBand* band : FRootBands)
        if (band->IsVisible())
            bands.push_back(band);
    // A resized column does not fix any root band. A resized band is replaced by its root band, so
    // the roots up to that one keep their widths.
    const TQuorGridTableColumnBase* changed = FChangedItem;
    if (changed && !AsBand(changed))
        changed = nullptr;
    if (const TQuorGridTableBand* top = changed ? GetTopLevelBand(changed) : nullptr)
        changed = top;
    StretchItems(this, bands, width, changed);
}

void TQuorGridBandedTableView::LayoutFinished() {
    // Cleared here so that the next layout does not fix the item from an earlier resize.
    FChangedItem = nullptr;
}

// The header height is the height of "Hg" in the band font (for a band) or the column font (for
// anything else, including null), plus a zoomed margin above and below.
int TQuorGridBandedTableView::GetItemHeaderHeight(const TQuorGridTableColumnBase* item) const {
    const TQuorGridTableViewOptions& options = GetOptions();
    const QFont font =
        item && AsBand(item) ? ZoomedFont(GetOptions().GetBandFont()) : ZoomedFont(options.GetColumnFont());
    const int margin = int(Round(TQuorGridMetrics::HeaderMargin * options.GetZoomFactor()));
    return GetGrid()->GetMetrics().BoundedText(font, QStringLiteral("Hg"), false).cy + 2 * margin;
}

QFont TQuorGridBandedTableView::GetHeaderFont(const TQuorGridColumnBase* item) const {
    return AsBand(item) ? ZoomedFont(GetOptions().GetBandFont()) : TQuorGridTableView::GetHeaderFont(item);
}

TQuorDragDropObject* TQuorGridBandedTableView::CreateColumnDragObject(TQuorGraphicPrimitive* source,
                                                                      TQuorGridTableColumnBase* column,
                                                                      const TPoint& grabPoint) {
    // The banded drag object adds band levels and column rows as drop targets for header drags.
    return new TQuorGridBandedTableDragColumnObject(source, this, column, grabPoint);
}

} // namespace Quor
