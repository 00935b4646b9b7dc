#pragma once
// Selection: rectangular ranges of cells over grid rows and view columns. Corners are persistent rows, so a
// range follows its rows through re-sorting and regrouping. The controller keeps a committed list and a list
// being made (a Shift-drag) and merges them by an operation; a TQuorGridSelection is a snapshot of the result
// with an iterator over its cells.

#include "DataGrid/Model/QuorGridRows.h"

#include <memory>
#include <vector>

namespace Quor {

class TQuorGridModelController;

enum class TQuorGridSelectionPolicy {
    IgnoreSelection,
    RowSelection,
    CellSelection,
    MultiRowSelection,
    MultiCellSelection
};

enum TQuorGridSelectionOperator : quint8 {
    sopClear = 1,
    sopSelect = 2,
    sopUnselect = 4,
    sopInvert = 8,
    sopStartCurrent = 16,
};
// A set of TQuorGridSelectionOperator bits.
using TQuorGridSelectionOperation = quint8;

class TQuorGridCellSelectionRange {
public:
    // The cells may come in any order: top is the smaller grid row, left the smaller column.
    TQuorGridCellSelectionRange(TQuorGridModelController* controller, const TQuorGridCell& topLeft,
                                const TQuorGridCell& bottomRight);
    TQuorGridCellSelectionRange(TQuorGridModelController* controller, int top, int left, int bottom,
                                int right);
    static std::unique_ptr<TQuorGridCellSelectionRange> CreateClone(const TQuorGridCellSelectionRange& range);

    TQuorGridCell TopLeft() const { return TQuorGridCell(FController, GetTop(), GetLeft()); }
    TQuorGridCell BottomRight() const { return TQuorGridCell(FController, GetBottom(), GetRight()); }
    int GetTop() const { return FPersistTopLeft->GetRowIndex(); }
    int GetLeft() const { return FPersistTopLeft->GetColumnIndex(); }
    int GetBottom() const { return FPersistBottomRight->GetRowIndex(); }
    int GetRight() const { return FPersistBottomRight->GetColumnIndex(); }
    int GetWidth() const { return GetRight() - GetLeft() + 1; }
    int GetHeight() const { return GetBottom() - GetTop() + 1; }
    bool IsValid() const;
    bool IsContains(const TQuorGridCell& cell) const {
        return IsContains(cell.GetRowIndex(), cell.GetColumnIndex());
    }
    bool IsContains(int rowIndex, int columnIndex) const;
    bool IsContains(const TQuorGridRow* row) const;
    bool IsContainsRow(int rowIndex) const { return rowIndex >= GetTop() && rowIndex <= GetBottom(); }
    bool IsContains(const TQuorGridCellSelectionRange& range) const;
    bool IsIntersects(const TQuorGridCellSelectionRange& range) const;
    std::unique_ptr<TQuorGridCellSelectionRange> Intersected(const TQuorGridCellSelectionRange& range) const;
    std::unique_ptr<TQuorGridCellSelectionRange> Unite(const TQuorGridCellSelectionRange& range) const;
    TQuorGridModelController* GetController() const { return FController; }

private:
    TQuorGridModelController* FController; // not owned
    std::unique_ptr<TQuorGridPersistentRow> FPersistTopLeft;
    std::unique_ptr<TQuorGridPersistentRow> FPersistBottomRight;
};

// An owning list of ranges.
class TQuorGridSelectionRanges {
public:
    TQuorGridSelectionRanges() = default;
    TQuorGridSelectionRanges(TQuorGridSelectionRanges&&) noexcept = default;
    TQuorGridSelectionRanges& operator=(TQuorGridSelectionRanges&&) noexcept = default;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TQuorGridCellSelectionRange* Get(int index) const { return FItems[std::size_t(index)].get(); }
    void Add(std::unique_ptr<TQuorGridCellSelectionRange> range) { FItems.push_back(std::move(range)); }
    void Clear() { FItems.clear(); }
    // Empties the list, then adds a clone of every valid range of `ranges`, in order.
    void Assign(const TQuorGridSelectionRanges& ranges);
    std::vector<std::unique_ptr<TQuorGridCellSelectionRange>>& Items() { return FItems; }
    const std::vector<std::unique_ptr<TQuorGridCellSelectionRange>>& Items() const { return FItems; }
    bool IsAnyContains(int rowIndex, int columnIndex) const;
    bool IsAnyContainsRow(int rowIndex) const;

private:
    std::vector<std::unique_ptr<TQuorGridCellSelectionRange>> FItems;
};

// The range operations the controller's selection is built from.
namespace SelectionRanges {
// Pieces of `a` outside `b`, each remaining cell in exactly one piece.
std::vector<std::unique_ptr<TQuorGridCellSelectionRange>> Subtract(const TQuorGridCellSelectionRange& a,
                                                                   const TQuorGridCellSelectionRange& b);
// Every range of `list` that intersects `range` is replaced by its pieces outside it, appended at the end.
void Remove(TQuorGridSelectionRanges& list, const TQuorGridCellSelectionRange& range);
// Sorted by left column, then top row; ranges of equal columns that touch or overlap vertically united.
void Normalize(TQuorGridSelectionRanges& list);
// Merges `current` into `target` by `operation`: union, difference (sopUnselect) or symmetric difference
// (sopInvert).
void Merge(const TQuorGridSelectionRanges& current, TQuorGridSelectionOperation operation,
           TQuorGridSelectionRanges& target);
// The same for a plain select into a normalised target whose ranges, like the current ones, all span the
// same columns (row selections): each range finds its place by binary search. False, with nothing
// changed, when that does not hold of the current ranges; the caller vouches for the target.
bool MergeSelectSameSpan(const TQuorGridSelectionRanges& current, TQuorGridSelectionOperation operation,
                         TQuorGridSelectionRanges& target);
// Whether every range is valid and spans the same columns.
bool IsSameSpan(const TQuorGridSelectionRanges& list);
} // namespace SelectionRanges

// A selection snapshot: its ranges and an iterator over their cells, ordered by grid row, then column.
// It may stand for a committed list (not owned) merged with its own copy of ranges being made, and then
// makes its ranges from them only when they are asked for, so that a selection operation need not copy
// every committed range.
class TQuorGridSelection {
public:
    explicit TQuorGridSelection(TQuorGridModelController* controller)
        : FController(controller) {}

    TQuorGridModelController* GetController() const { return FController; }
    TQuorGridSelectionRanges& GetRanges() {
        Materialize();
        return FRanges;
    }
    void SetSource(const TQuorGridSelectionRanges* committed, const TQuorGridSelectionRanges& current,
                   TQuorGridSelectionOperation operation);
    // The committed list it stands on is about to take in the ranges being made: the list alone then
    // holds this selection.
    void DropCurrent();
    // The committed list is about to be emptied: this selection keeps it.
    void TakeCommitted(TQuorGridSelectionRanges& committed);
    // Makes the ranges again from the source.
    void Rebuild();
    // The cell list must be rebuilt before it is used.
    void MarkDirty() { FIsDirty = true; }
    // Rebuilds the cell list and stands on the first cell.
    void Reset();
    bool Next();
    // On to the first cell of the next row.
    bool NextRow();
    bool IsEnd();
    int GetRow() const { return FEndOfFile ? -1 : FSelect[FCurrent].GetRowIndex(); }
    TQuorGridCell GetCell() const { return FEndOfFile ? TQuorGridCell() : FSelect[FCurrent]; }
    int GetCellCount();
    bool IsRowSelected(const TQuorGridRow* row) const;
    bool IsCellSelected(const TQuorGridCell& cell) const;

private:
    void RebuildIfDirty();
    void Materialize();
    bool IsSelected(bool committed, bool current) const;

    TQuorGridModelController* FController;                // not owned
    const TQuorGridSelectionRanges* FCommitted = nullptr; // not owned; the source, until materialised
    TQuorGridSelectionRanges FOwnCommitted;
    TQuorGridSelectionRanges FCurrentRanges;
    TQuorGridSelectionOperation FOperation = 0;
    bool FMaterialized = true;
    std::size_t FCurrent = 0;
    std::vector<TQuorGridCell> FSelect;
    bool FEndOfFile = true;
    bool FIsDirty = true;
    TQuorGridSelectionRanges FRanges;
};

} // namespace Quor
