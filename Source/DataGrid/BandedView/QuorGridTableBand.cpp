/*
 * Keeps the band tree's links consistent in both directions: each band and banded column points to
 * its parent band, and each band lists its nested bands and columns. Every move goes through
 * AddColumn, RemoveColumn or AddNestedBand, inside a view update scope. Each of these first
 * detaches the item from its old parent. AddColumn and AddNestedBand then re-spread the top-level
 * band's fixed kind, and all three adjust stored widths along the ancestor chain unless a layout
 * is loading, then mark the columns changed. A banded column reads and writes its row index and
 * span through the view, and on destruction it leaves its band and has its old row compacted.
 */
#include "DataGrid/BandedView/QuorGridTableBand.h"

#include "DataGrid/BandedView/QuorGridBandedTableView.h"
#include "Platform/QuorAssert.h"

#include <algorithm>

QUOR_UNIT("Source/DataGrid/QuorGridBandedTableView");

namespace Quor {

// --- TQuorGridTableBand ------------------------------------------------------------------------------------

TQuorGridTableBand::TQuorGridTableBand(TQuorGridBandedTableView* view, const QString& caption)
    : TQuorGridTableColumnBase(view, caption) {
    // The header primitive reports band hits, so hit tests can tell a band header from a column
    // header.
    if (TQuorGridColumnPrimitive* header = GetGPrimitive())
        header->SetID(int(TQuorGridHitInfo::hitBand));
}

TQuorGridTableBand::~TQuorGridTableBand() = default;

TQuorGridBandedTableView* TQuorGridTableBand::GetBandedView() const {
    return static_cast<TQuorGridBandedTableView*>(GetView());
}

int TQuorGridTableBand::GetListIndex() const {
    // Looked up through the view on each call rather than stored in the band.
    return GetBandedView()->IndexOfBand(this);
}

int TQuorGridTableBand::GetBandIndex() const {
    return FParentBand ? FParentBand->GetListIndex() : -1;
}

void TQuorGridTableBand::SetBandIndex(int index) {
    TQuorGridBandedTableView* view = GetBandedView();
    if (index == -1) {
        view->AddRootBand(this);
        return;
    }
    // An index the view does not resolve leaves the band where it is.
    if (TQuorGridTableBand* parent = view->GetBand(index))
        parent->AddNestedBand(this);
}

bool TQuorGridTableBand::IsDescendant(const TQuorGridTableBand* band) const {
    // The walk counts its steps: more steps than there are bands means the parent links form a
    // loop.
    int steps = 0;
    for (const TQuorGridTableBand* b = this; b; b = b->FParentBand) {
        QUOR_ASSERT(++steps <= GetBandedView()->GetBandCount()); // a cycle among the ancestors
        if (b == band)
            return true;
    }
    return false;
}

// Example: a band holding a visible bottom band and a visible middle band, where the middle band
// holds one visible bottom band. Each bottom band gives 0, the middle band 1, and this band max(1,
// 0) + 1 = 2.
int TQuorGridTableBand::GetLevelCount() const {
    int levels = 0;
    bool any = false;
    for (const TQuorGridTableBand* band : FNestedBands)
        if (band->IsVisible()) {
            any = true;
            levels = std::max(levels, band->GetLevelCount());
        }
    return any ? levels + 1 : 0;
}

// Follows the first nested band at each level, visible or not.
TQuorGridTableBand* TQuorGridTableBand::GetFirstBottomBand() {
    TQuorGridTableBand* band = this;
    while (!band->FNestedBands.empty())
        band = band->FNestedBands.front();
    return band;
}

TQuorGridTableColumnBase* TQuorGridTableBand::GetNextColumn(const TQuorGridTableColumnBase* anchor) const {
    // With no anchor the scan starts at the first column. An anchor that is not in this band
    // answers nil instead of restarting the scan.
    auto it = FNestedCols.begin();
    if (anchor) {
        it = std::find(FNestedCols.begin(), FNestedCols.end(), anchor);
        if (it == FNestedCols.end())
            return nullptr;
        ++it;
    }
    for (; it != FNestedCols.end(); ++it)
        if (GetView()->IsColumnVisible(*it))
            return *it;
    return nullptr;
}

TQuorGridTableColumnBase* TQuorGridTableBand::GetPrevColumn(const TQuorGridTableColumnBase* anchor) const {
    auto it = FNestedCols.rbegin();
    if (anchor) {
        it = std::find(FNestedCols.rbegin(), FNestedCols.rend(), anchor);
        if (it == FNestedCols.rend())
            return nullptr;
        ++it;
    }
    for (; it != FNestedCols.rend(); ++it)
        if (GetView()->IsColumnVisible(*it))
            return *it;
    return nullptr;
}

// The delta is divided by the zoom factor to get a stored width, and each stored width is clamped
// at 0. Example: with zoom 1.5, a delta of 30 adds 20 to this band and to every ancestor.
void TQuorGridTableBand::GrowBy(int delta) {
    if (delta == 0)
        return;
    const double zoom = GetView()->GetOptions().GetZoomFactor();
    for (TQuorGridTableBand* band = this; band; band = band->FParentBand)
        band->StoreWidth(std::max(0.0, band->GetStoredWidth() + delta / zoom));
}

void TQuorGridTableBand::AddColumn(TQuorGridBandedTableColumn* column) {
    // Re-adding a column to its own band does nothing, so it keeps its place and no width is
    // added.
    if (column->FParentBand == this)
        return;
    TQuorGridBandedTableView* view = GetBandedView();
    // A single update scope covers both the removal from the old band and the addition here.
    TQuorGridViewUpdate update(*view);
    if (column->FParentBand)
        column->FParentBand->RemoveColumn(column);
    column->FParentBand = this;
    FNestedCols.push_back(column);
    // The column takes on the fixed kind of the root band it now sits under.
    view->UpdateFixedState(view->GetTopLevelBand(this));
    if (!view->IsLayoutLoading()) {
        const int old = GetWidth();
        // The first column sets the band to its own width, and later columns add theirs. Example:
        // a band of width 100 receiving a 60-wide first column grows by -40, to 60. A second
        // 60-wide column then adds 60, giving 120. Ancestors change by the same deltas.
        const int width = FNestedCols.size() >= 2 ? old + column->GetWidth() : column->GetWidth();
        GrowBy(width - old);
    }
    view->MarkColumnsChanged();
}

void TQuorGridTableBand::RemoveColumn(TQuorGridBandedTableColumn* column) {
    const auto found = std::find(FNestedCols.begin(), FNestedCols.end(), column);
    if (found == FNestedCols.end())
        return;
    TQuorGridBandedTableView* view = GetBandedView();
    TQuorGridViewUpdate update(*view);
    FNestedCols.erase(found);
    // When the last column leaves, the band keeps its width, so an emptied band does not collapse.
    if (!FNestedCols.empty() && !view->IsLayoutLoading())
        GrowBy(-column->GetWidth());
    column->FParentBand = nullptr;
    view->MarkColumnsChanged();
}

// Answers the former position so the caller can put another band in that place.
int TQuorGridTableBand::TakeNestedBand(TQuorGridTableBand* band) {
    const auto found = std::find(FNestedBands.begin(), FNestedBands.end(), band);
    QUOR_ASSERT(found != FNestedBands.end()); // the nested band must be listed in its parent
    const int position = int(found - FNestedBands.begin());
    FNestedBands.erase(found);
    band->FParentBand = nullptr;
    return position;
}

void TQuorGridTableBand::InsertNestedBand(TQuorGridTableBand* band, int position) {
    // Out-of-range positions are clamped, so passing the list size appends.
    position = std::clamp(position, 0, int(FNestedBands.size()));
    FNestedBands.insert(FNestedBands.begin() + position, band);
    band->FParentBand = this;
}

void TQuorGridTableBand::AddNestedBand(TQuorGridTableBand* band) {
    if (band == this || band->FParentBand == this)
        return;
    TQuorGridBandedTableView* view = GetBandedView();
    TQuorGridViewUpdate update(*view);
    // The branch of `band` that leads down to this band stays where `band` was, so no cycle forms.
    TQuorGridTableBand* onPath = nullptr;
    // Example: moving A under its grandchild C (A→B→C). The walk from C stops at B, so onPath is
    // B. B takes A's old place, and A goes under C, giving B→C→A.
    if (IsDescendant(band))
        for (TQuorGridTableBand* b = this; b != band; b = b->FParentBand)
            onPath = b;
    TQuorGridTableBand* oldParent = band->FParentBand;
    std::vector<TQuorGridTableBand*>& roots = view->FRootBands;
    int oldPosition = 0;
    if (oldParent) {
        oldPosition = oldParent->TakeNestedBand(band);
    } else {
        const auto found = std::find(roots.begin(), roots.end(), band);
        oldPosition = int(found - roots.begin());
        if (found != roots.end())
            roots.erase(found);
    }
    if (onPath) {
        band->TakeNestedBand(onPath);
        if (oldParent)
            oldParent->InsertNestedBand(onPath, oldPosition);
        else
            roots.insert(roots.begin() + std::min(oldPosition, int(roots.size())), onPath);
    }
    // The moved band becomes the last nested band.
    InsertNestedBand(band, int(FNestedBands.size()));
    // A band with nested bands keeps no columns: they go to its first bottom band.
    if (!FNestedCols.empty()) {
        // This band held columns, so it was a bottom band. The first bottom band is now the moved
        // band or one below it.
        TQuorGridTableBand* bottom = GetFirstBottomBand();
        // The list is copied because each AddColumn removes the column from FNestedCols while the
        // loop runs.
        const std::vector<TQuorGridBandedTableColumn*> columns = FNestedCols;
        for (TQuorGridBandedTableColumn* column : columns)
            bottom->AddColumn(column);
    }
    // The fixed kind is re-spread from this band's root, which covers the branch just moved in.
    view->UpdateFixedState(view->GetTopLevelBand(this));
    if (!view->IsLayoutLoading())
        EnsureWidth();
    view->MarkColumnsChanged();
}

bool TQuorGridTableBand::NeedHeaderHints() const {
    return GetBandedView()->GetOptions().GetBandHeaderHints();
}

int TQuorGridTableBand::GetMinWidth() const {
    int nested = 0;
    for (const TQuorGridTableBand* band : FNestedBands)
        if (band->IsVisible())
            nested += band->GetMinWidth();
    std::vector<int> rows;
    for (const TQuorGridBandedTableColumn* column : FNestedCols) {
        if (!column->IsVisible())
            continue;
        // Visible nested bands sit side by side, so their minimums add up. Columns are summed per
        // row index, and only the widest row counts. Example: row 0 holds 50 + 40 and row 1 holds
        // 70, so the widest row gives 90, and the result is at least the base minimum.
        if (int(rows.size()) <= column->FRowIndex)
            rows.resize(std::size_t(column->FRowIndex) + 1, 0);
        rows[std::size_t(column->FRowIndex)] += column->GetMinWidth();
    }
    const int widestRow = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
    return std::max(TQuorGridTableColumnBase::GetMinWidth(), nested + widestRow);
}

void TQuorGridTableBand::ColumnCreated() {}

void TQuorGridTableBand::ColumnDestroying() {}

// --- TQuorGridBandedTableColumn ----------------------------------------------------------------------------

TQuorGridBandedTableColumn::TQuorGridBandedTableColumn(TQuorGridBandedTableView* view, const QString& caption,
                                                       int modelColumn)
    : TQuorGridTableColumn(view, caption, modelColumn) {}

TQuorGridBandedTableView* TQuorGridBandedTableColumn::GetBandedView() const {
    return static_cast<TQuorGridBandedTableView*>(GetView());
}

int TQuorGridBandedTableColumn::GetBandIndex() const {
    return FParentBand ? FParentBand->GetListIndex() : -1;
}

void TQuorGridBandedTableColumn::SetBandIndex(int index) {
    TQuorGridBandedTableView* view = GetBandedView();
    TQuorGridTableBand* target = view->GetBand(index);
    // Only bottom bands hold columns, so a band with nested bands passes the column to its first
    // bottom band.
    if (target && !target->IsBottomBand())
        target = target->GetFirstBottomBand();
    // The same band, or still no band, does nothing, and the row is left unchecked.
    if (target == FParentBand)
        return;
    TQuorGridViewUpdate update(*view);
    TQuorGridTableBand* old = FParentBand;
    const int oldRow = FRowIndex;
    if (target) {
        // The row is capped at the target's row count, so it lands at most one past the last row.
        // Example: a column on row 3 joining a band whose visible columns use rows 0 and 1 goes to
        // row 2.
        FRowIndex = std::min(FRowIndex, view->GetColumnRowCount(target));
        target->AddColumn(this);
    } else {
        if (old)
            old->RemoveColumn(this);
        SetVisible(false);
    }
    // CompactRows gets the row the column left, which was read before AddColumn or RemoveColumn
    // ran.
    if (old)
        view->CompactRows(old, oldRow);
}

// The row index and span come from the view, so the view's overrides decide them.
int TQuorGridBandedTableColumn::GetRowIndex() const {
    return GetBandedView()->GetColumnRowIndex(this);
}

void TQuorGridBandedTableColumn::SetRowIndex(int row) {
    GetBandedView()->SetColumnRowIndex(this, row);
}

int TQuorGridBandedTableColumn::GetRowSpan() const {
    return GetBandedView()->GetColumnRowSpan(this);
}

void TQuorGridBandedTableColumn::SetRowSpan(int span) {
    GetBandedView()->SetColumnRowSpan(this, span);
}

// Also true when the parent band is `band` itself.
bool TQuorGridBandedTableColumn::IsDescendant(const TQuorGridTableBand* band) const {
    return FParentBand && FParentBand->IsDescendant(band);
}

void TQuorGridBandedTableColumn::ColumnDestroying() {
    if (TQuorGridTableBand* band = FParentBand) {
        // The row is read before removal because CompactRows needs the row the column left. The
        // base hook runs last.
        const int row = FRowIndex;
        band->RemoveColumn(this);
        GetBandedView()->CompactRows(band, row);
    }
    TQuorGridTableColumn::ColumnDestroying();
}

} // namespace Quor
