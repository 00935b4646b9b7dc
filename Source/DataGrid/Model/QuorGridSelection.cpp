/*
 * Keeps rectangular cell ranges whose corners are persistent rows, the list operations that cut,
 * sort, join and merge them, and a selection snapshot over them. A snapshot gets a committed list
 * by pointer and its own copy of the ranges being made through SetSource. Until something asks for
 * its ranges, it answers per-cell queries by combining the two lists. Materialize merges them into
 * FRanges with SelectionRanges::Merge. Reset then expands FRanges into a cell list sorted by row
 * and column, which Next, NextRow and GetCell walk; every iterator call first runs RebuildIfDirty.
 */
#include "DataGrid/Model/QuorGridSelection.h"

#include "DataGrid/Model/QuorGridModelController.h"

#include <algorithm>
#include <tuple>

namespace Quor {

// --- Range -------------------------------------------------------------------------------------------------

TQuorGridCellSelectionRange::TQuorGridCellSelectionRange(TQuorGridModelController* controller,
                                                         const TQuorGridCell& topLeft,
                                                         const TQuorGridCell& bottomRight)
    : TQuorGridCellSelectionRange(controller, std::min(topLeft.GetRowIndex(), bottomRight.GetRowIndex()),
                                  std::min(topLeft.GetColumnIndex(), bottomRight.GetColumnIndex()),
                                  std::max(topLeft.GetRowIndex(), bottomRight.GetRowIndex()),
                                  std::max(topLeft.GetColumnIndex(), bottomRight.GetColumnIndex())) {}

// The arguments are not reordered here, unlike in the cell constructor, so Intersected can produce
// a range with bottom above top.
TQuorGridCellSelectionRange::TQuorGridCellSelectionRange(TQuorGridModelController* controller, int top,
                                                         int left, int bottom, int right)
    : FController(controller)
    , FPersistTopLeft(std::make_unique<TQuorGridPersistentRow>(controller))
    , FPersistBottomRight(std::make_unique<TQuorGridPersistentRow>(controller)) {
    // Grid rows can be turned into persistent rows only through a controller; without one, only
    // the columns are stored.
    if (controller) {
        FPersistTopLeft->SetRow(controller->GetGridRow(top));
        FPersistBottomRight->SetRow(controller->GetGridRow(bottom));
    }
    FPersistTopLeft->SetColumnIndex(left);
    FPersistBottomRight->SetColumnIndex(right);
}

std::unique_ptr<TQuorGridCellSelectionRange>
TQuorGridCellSelectionRange::CreateClone(const TQuorGridCellSelectionRange& range) {
    // Built with -1 corners, then Assign copies the persistent state, so the clone follows the
    // same model rows without looking grid rows up again.
    auto clone = std::make_unique<TQuorGridCellSelectionRange>(range.FController, -1, -1, -1, -1);
    clone->FPersistTopLeft->Assign(*range.FPersistTopLeft);
    clone->FPersistBottomRight->Assign(*range.FPersistBottomRight);
    return clone;
}

// A -1 row or column means unset; rows 3..2 or columns 4..1 also make a range invalid.
bool TQuorGridCellSelectionRange::IsValid() const {
    const int top = GetTop();
    const int left = GetLeft();
    return top != -1 && GetBottom() >= top && left != -1 && GetRight() >= left;
}

// All four bounds are inclusive.
bool TQuorGridCellSelectionRange::IsContains(int rowIndex, int columnIndex) const {
    return rowIndex >= GetTop() && rowIndex <= GetBottom() && columnIndex >= GetLeft() &&
           columnIndex <= GetRight();
}

bool TQuorGridCellSelectionRange::IsContains(const TQuorGridRow* row) const {
    return row && IsContainsRow(row->GetRowIndex());
}

// Both ranges must be valid, so an invalid range neither contains nor is contained.
bool TQuorGridCellSelectionRange::IsContains(const TQuorGridCellSelectionRange& range) const {
    return IsValid() && range.IsValid() && range.GetTop() >= GetTop() && range.GetBottom() <= GetBottom() &&
           range.GetLeft() >= GetLeft() && range.GetRight() <= GetRight();
}

// Inclusive overlap on both axes: rows 2..4 and 4..6 intersect at row 4.
bool TQuorGridCellSelectionRange::IsIntersects(const TQuorGridCellSelectionRange& range) const {
    return IsValid() && range.IsValid() && range.GetTop() <= GetBottom() && range.GetBottom() >= GetTop() &&
           range.GetLeft() <= GetRight() && range.GetRight() >= GetLeft();
}

std::unique_ptr<TQuorGridCellSelectionRange>
TQuorGridCellSelectionRange::Intersected(const TQuorGridCellSelectionRange& range) const {
    // Takes the overlap without checking that there is one; Merge calls it only for pairs that
    // pass IsIntersects.
    return std::make_unique<TQuorGridCellSelectionRange>(
        FController, std::max(GetTop(), range.GetTop()), std::max(GetLeft(), range.GetLeft()),
        std::min(GetBottom(), range.GetBottom()), std::min(GetRight(), range.GetRight()));
}

std::unique_ptr<TQuorGridCellSelectionRange>
TQuorGridCellSelectionRange::Unite(const TQuorGridCellSelectionRange& range) const {
    // Gives the bounding rectangle, which also covers cells in neither range unless both span the
    // same columns and touch, as they do where Normalize and MergeSelectSameSpan call it.
    return std::make_unique<TQuorGridCellSelectionRange>(
        FController, std::min(GetTop(), range.GetTop()), std::min(GetLeft(), range.GetLeft()),
        std::max(GetBottom(), range.GetBottom()), std::max(GetRight(), range.GetRight()));
}

// --- Lists -------------------------------------------------------------------------------------------------

void TQuorGridSelectionRanges::Assign(const TQuorGridSelectionRanges& ranges) {
    // Invalid source ranges are dropped, not cloned.
    FItems.clear();
    for (const auto& range : ranges.FItems)
        if (range->IsValid())
            FItems.push_back(TQuorGridCellSelectionRange::CreateClone(*range));
}

bool TQuorGridSelectionRanges::IsAnyContains(int rowIndex, int columnIndex) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto& range) { return range->IsContains(rowIndex, columnIndex); });
}

bool TQuorGridSelectionRanges::IsAnyContainsRow(int rowIndex) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto& range) { return range->IsContainsRow(rowIndex); });
}

namespace SelectionRanges {

// Bands above and below `b` take the full width of `a`; the pieces beside `b` take only its rows, so no
// cell of `a` is covered twice.
std::vector<std::unique_ptr<TQuorGridCellSelectionRange>> Subtract(const TQuorGridCellSelectionRange& a,
                                                                   const TQuorGridCellSelectionRange& b) {
    TQuorGridModelController* controller = a.GetController();
    std::vector<std::unique_ptr<TQuorGridCellSelectionRange>> pieces;
    const int top = a.GetTop(), left = a.GetLeft(), bottom = a.GetBottom(), right = a.GetRight();
    const int middleTop = std::max(top, b.GetTop());
    const int middleBottom = std::min(bottom, b.GetBottom());
    // Example: a is rows 0..9, columns 0..4 and b is rows 3..5, columns 2..3. The pieces are rows
    // 0..2 and 6..9 (columns 0..4), then rows 3..5 at columns 0..1 and at column 4.
    if (top < b.GetTop())
        pieces.push_back(
            std::make_unique<TQuorGridCellSelectionRange>(controller, top, left, b.GetTop() - 1, right));
    if (b.GetBottom() < bottom)
        pieces.push_back(std::make_unique<TQuorGridCellSelectionRange>(controller, b.GetBottom() + 1, left,
                                                                       bottom, right));
    // The middle rows are clipped to a's rows, and the side pieces need at least one of them.
    if (middleTop <= middleBottom && left < b.GetLeft())
        pieces.push_back(std::make_unique<TQuorGridCellSelectionRange>(controller, middleTop, left,
                                                                       middleBottom, b.GetLeft() - 1));
    if (middleTop <= middleBottom && b.GetRight() < right)
        pieces.push_back(std::make_unique<TQuorGridCellSelectionRange>(
            controller, middleTop, b.GetRight() + 1, middleBottom, right));
    return pieces;
}

void Remove(TQuorGridSelectionRanges& list, const TQuorGridCellSelectionRange& range) {
    auto& items = list.Items();
    std::vector<std::unique_ptr<TQuorGridCellSelectionRange>> pieces;
    // Pieces are gathered apart and appended after the loop, so the vector being walked never
    // grows.
    for (auto& item : items) {
        if (!item->IsIntersects(range))
            continue;
        for (auto& piece : Subtract(*item, range))
            pieces.push_back(std::move(piece));
        // The emptied slot marks the range for removal by the erase below, which keeps the
        // untouched ranges in their order.
        item.reset();
    }
    std::erase(items, nullptr);
    for (auto& piece : pieces)
        items.push_back(std::move(piece));
}

void Normalize(TQuorGridSelectionRanges& list) {
    auto& items = list.Items();
    if (items.size() < 2)
        return;
    // Ties keep a fixed order (right, then bottom) so that the result does not depend on the sort.
    const auto key = [](const auto& r) {
        // Ranges of equal left column come out ordered by top, which the single pass below needs
        // to find runs.
        return std::make_tuple(r->GetLeft(), r->GetTop(), r->GetRight(), r->GetBottom());
    };
    std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    std::vector<std::unique_ptr<TQuorGridCellSelectionRange>> closed;
    // Moving out the first slot leaves a null in items, but the loop starts at 1 and items is
    // swapped for closed at the end.
    std::unique_ptr<TQuorGridCellSelectionRange> current = std::move(items.front());
    for (std::size_t i = 1; i < items.size(); ++i) {
        auto& next = items[i];
        // Only ranges with equal left and right columns join; overlapping ranges of other columns
        // stay apart. Example: rows 0..2 and 3..5, both at columns 1..3, become rows 0..5.
        if (next->GetLeft() == current->GetLeft() && next->GetRight() == current->GetRight() &&
            next->GetTop() <= current->GetBottom() + 1) {
            // A range lying inside current is dropped without being kept.
            if (next->GetBottom() > current->GetBottom())
                current = current->Unite(*next);
            continue;
        }
        closed.push_back(std::move(current));
        current = std::move(next);
    }
    closed.push_back(std::move(current));
    items.swap(closed);
}

void Merge(const TQuorGridSelectionRanges& current, TQuorGridSelectionOperation operation,
           TQuorGridSelectionRanges& target) {
    // The overlap of each range being made with each target range is the part both lists cover.
    TQuorGridSelectionRanges intersections;
    for (const auto& c : current.Items())
        for (const auto& t : target.Items())
            if (c->IsIntersects(*t))
                intersections.Add(c->Intersected(*t));
    TQuorGridSelectionRanges added;
    // Assign leaves out invalid ranges of current.
    added.Assign(current);
    for (const auto& intersection : intersections.Items()) {
        Remove(target, *intersection);
        // With sopInvert the overlap leaves both lists. Example: target rows 0..4 and current rows
        // 3..6 leave target rows 0..2 and added rows 5..6. With a plain select, target keeps rows
        // 0..2 and added rows 3..6, which Normalize joins into rows 0..6.
        if (operation & sopInvert)
            Remove(added, *intersection);
    }
    // With sopUnselect the overlaps are only cut out of target and nothing is added.
    if (!(operation & sopUnselect))
        for (auto& range : added.Items())
            target.Add(std::move(range));
    Normalize(target);
}

bool IsSameSpan(const TQuorGridSelectionRanges& list) {
    // An empty list counts as one span.
    if (list.IsEmpty())
        return true;
    const int left = list.Get(0)->GetLeft();
    const int right = list.Get(0)->GetRight();
    return std::all_of(list.Items().begin(), list.Items().end(), [&](const auto& r) {
        return r->IsValid() && r->GetLeft() == left && r->GetRight() == right;
    });
}

bool MergeSelectSameSpan(const TQuorGridSelectionRanges& current, TQuorGridSelectionOperation operation,
                         TQuorGridSelectionRanges& target) {
    // A false return here and below leaves target untouched.
    if (!(operation & sopSelect) || (operation & (sopUnselect | sopInvert)) || !IsSameSpan(current))
        return false;
    auto& items = target.Items();
    // The current ranges must also span the target's columns, judged by the target's first range.
    if (!current.IsEmpty() && !items.empty() &&
        (current.Get(0)->GetLeft() != items.front()->GetLeft() ||
         current.Get(0)->GetRight() != items.front()->GetRight()))
        return false;
    for (const auto& c : current.Items()) {
        // The ranges it overlaps or touches form one run [first, last): they and it become one range.
        const auto first = std::partition_point(
            items.begin(), items.end(), [&](const auto& r) { return r->GetBottom() < c->GetTop() - 1; });
        auto last = first;
        while (last != items.end() && (*last)->GetTop() <= c->GetBottom() + 1)
            ++last;
        // Nothing overlaps or touches, so the clone goes in at its sorted place and target stays
        // sorted for the next search.
        if (first == last) {
            items.insert(first, TQuorGridCellSelectionRange::CreateClone(*c));
            continue;
        }
        // The first and last ranges of the run hold its outermost rows; the ranges between them
        // share the columns, so they fall inside the union.
        auto united = c->Unite(**first)->Unite(**(last - 1));
        // The iterator erase returns is where the run was, which keeps the order.
        const auto at = items.erase(first, last);
        items.insert(at, std::move(united));
    }
    return true;
}

} // namespace SelectionRanges

// --- Snapshot and iterator ---------------------------------------------------------------------------------

void TQuorGridSelection::SetSource(const TQuorGridSelectionRanges* committed,
                                   const TQuorGridSelectionRanges& current,
                                   TQuorGridSelectionOperation operation) {
    // Only a pointer to the committed list is kept, so it must outlive this snapshot until it is
    // materialised or handed over by TakeCommitted.
    FCommitted = committed;
    FCurrentRanges.Clear();
    for (const auto& range : current.Items())
        FCurrentRanges.Add(TQuorGridCellSelectionRange::CreateClone(*range));
    FOperation = operation;
    // The next Materialize merges the two sources again.
    FMaterialized = false;
    FIsDirty = true;
}

void TQuorGridSelection::DropCurrent() {
    FCurrentRanges.Clear();
    // Once the committed list holds these ranges, merging them once more would count them twice,
    // or for an invert cancel them.
    FOperation = 0;
}

void TQuorGridSelection::TakeCommitted(TQuorGridSelectionRanges& committed) {
    // Only the list this snapshot still reads from is taken, and only before its ranges are made.
    if (FMaterialized || FCommitted != &committed)
        return;
    FOwnCommitted = std::move(committed);
    // The moved-from list is reset so the caller holds an empty list.
    committed = TQuorGridSelectionRanges();
    FCommitted = &FOwnCommitted;
}

void TQuorGridSelection::Rebuild() {
    // With no committed source, Materialize changes nothing and the existing ranges are kept.
    if (FCommitted)
        FMaterialized = false;
    Materialize();
    FIsDirty = true;
}

void TQuorGridSelection::Materialize() {
    if (FMaterialized)
        return;
    FMaterialized = true;
    FRanges.Clear();
    if (FCommitted)
        FRanges.Assign(*FCommitted);
    // The committed list is read through a const pointer, so Merge works on the copy in FRanges.
    SelectionRanges::Merge(FCurrentRanges, FOperation, FRanges);
}

void TQuorGridSelection::Reset() {
    Materialize();
    FSelect.clear();
    for (const auto& range : FRanges.Items()) {
        if (!range->IsValid())
            continue;
        // Example: rows 1..2 and columns 0..1 add the cells (1,0), (1,1), (2,0) and (2,1).
        for (int row = range->GetTop(); row <= range->GetBottom(); ++row)
            for (int column = range->GetLeft(); column <= range->GetRight(); ++column)
                FSelect.emplace_back(FController, row, column);
    }
    std::sort(FSelect.begin(), FSelect.end(), [](const TQuorGridCell& a, const TQuorGridCell& b) {
        return std::make_pair(a.GetRowIndex(), a.GetColumnIndex()) <
               std::make_pair(b.GetRowIndex(), b.GetColumnIndex());
    });
    FIsDirty = false;
    // The iterator starts on the first cell, so GetCell is read before the first Next.
    FCurrent = 0;
    FEndOfFile = FSelect.empty();
}

void TQuorGridSelection::RebuildIfDirty() {
    if (FIsDirty)
        Reset();
}

bool TQuorGridSelection::Next() {
    RebuildIfDirty();
    if (FEndOfFile)
        return false;
    // Moving past the last cell sets end, and GetRow and GetCell then return -1 and an empty cell.
    if (++FCurrent >= FSelect.size()) {
        FEndOfFile = true;
        return false;
    }
    return true;
}

bool TQuorGridSelection::NextRow() {
    RebuildIfDirty();
    const int row = GetRow();
    // Uses the row-then-column sort: every cell of the row is skipped before the first cell of the
    // next row.
    while (!FEndOfFile && GetRow() == row)
        Next();
    return !FEndOfFile;
}

bool TQuorGridSelection::IsEnd() {
    RebuildIfDirty();
    return FEndOfFile;
}

int TQuorGridSelection::GetCellCount() {
    RebuildIfDirty();
    return int(FSelect.size());
}

// As the controller answers: a cell in the committed list, in the ranges being made, and their operation.
bool TQuorGridSelection::IsSelected(bool committed, bool current) const {
    // Mirrors Merge per cell. Unselect clears cells that are in both lists, invert keeps cells in
    // exactly one, and select adds cells that are only being made.
    if ((FOperation & sopUnselect) && committed)
        return !current;
    if (FOperation & sopInvert)
        return committed != current;
    if ((FOperation & sopSelect) && !committed)
        return current;
    return committed;
}

bool TQuorGridSelection::IsRowSelected(const TQuorGridRow* row) const {
    if (!row)
        return false;
    // Once materialised, the merged ranges answer; before that, both lists are asked so that no
    // merge has to run.
    if (FMaterialized)
        return FRanges.IsAnyContainsRow(row->GetRowIndex());
    return IsSelected(FCommitted && FCommitted->IsAnyContainsRow(row->GetRowIndex()),
                      FCurrentRanges.IsAnyContainsRow(row->GetRowIndex()));
}

bool TQuorGridSelection::IsCellSelected(const TQuorGridCell& cell) const {
    const int row = cell.GetRowIndex();
    const int column = cell.GetColumnIndex();
    if (FMaterialized)
        return FRanges.IsAnyContains(row, column);
    return IsSelected(FCommitted && FCommitted->IsAnyContains(row, column),
                      FCurrentRanges.IsAnyContains(row, column));
}

} // namespace Quor
