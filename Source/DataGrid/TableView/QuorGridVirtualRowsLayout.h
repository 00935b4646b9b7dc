#pragma once
// The rows layout of a table view. It never makes primitives for all rows: a pool of at most 200 virtual
// rows is bound to the grid rows that are visible, matched by (grid row, type) so that scrolling moves
// primitives instead of rebuilding them. Row positions come from TQuorGridRowPositions (arithmetic and
// binary search), so laying out, scrolling and painting cost the same for a thousand rows or a million.

#include "DataGrid/TableView/QuorGridRowPositions.h"
#include "Platform/QuorTypes.h"

#include <QTimer>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quor {

class TQuorGraphicPrimitive;
class TQuorGridRow;
class TQuorGridTableCellGraphic;
class TQuorGridTableColumnBase;
class TQuorGridTableDataRowGraphic;
class TQuorGridTableGroupIndentGraphic;
class TQuorGridTableGroupRowGraphic;
class TQuorGridTableGroupSummaryGraphic;
class TQuorGridTableQuickRowButtonGraphic;
class TQuorGridTableView;
class TQuorGridVirtualRowsLayout;

enum class TQuorGridTableVirtualRowType { Undefined, NewData, FrozenData, Data, Group, Summary };

// The primitives of one shown row, re-bound to other grid rows as the view scrolls.
class TQuorGridTableVirtualRow {
public:
    TQuorGridTableVirtualRow(TQuorGridVirtualRowsLayout* layout, TQuorGridTableView* view);
    ~TQuorGridTableVirtualRow();
    TQuorGridTableVirtualRow(const TQuorGridTableVirtualRow&) = delete;
    TQuorGridTableVirtualRow& operator=(const TQuorGridTableVirtualRow&) = delete;

    TQuorGridTableVirtualRowType GetType() const { return FType; }
    int GetRowIndex() const { return FRowIndex; }
    // For a summary line: the grid row it follows and which of the groups ending there it sums (0 = inner).
    int GetSummaryLevel() const { return FSummaryLevel; }
    TQuorGridRow* GetGridRow() const;
    TQuorGridTableView* GetView() const { return FView; }
    TQuorGridVirtualRowsLayout* GetLayout() const { return FLayout; }
    const TRect& GetRect() const { return FRect; }
    bool IsReady() const { return FReady; }
    void SetReady(bool value) { FReady = value; }
    double GetOpacity() const { return FOpacity; }
    void SetOpacity(double value);

    // Binds the row (nothing when unchanged); Undefined with row -1 releases it and hides its primitives.
    void Initialize(int rowIndex, TQuorGridTableVirtualRowType type, int summaryLevel = 0);
    void Release() { Initialize(-1, TQuorGridTableVirtualRowType::Undefined); }
    // Loads the cells' texts again (all when forced, else the dirty ones).
    void Reload(bool force);
    void MarkDirty();
    void SetRect(const TRect& r, bool force);
    // The group indent of the bound row: level x 20, + 20 for a data row.
    int GetGroupIndent() const;
    int GetLevel() const;

    void AddColumn(TQuorGridTableColumnBase* column);
    void RemoveColumn(TQuorGridTableColumnBase* column);
    void UpdateCellsLayout();
    void UpdateCellButtons(TQuorGridTableColumnBase* column);
    void ApplyScrollX(int scrollX);
    TQuorGridTableCellGraphic* GetCell(const TQuorGridTableColumnBase* column) const;
    TQuorGridTableDataRowGraphic* GetDataRowGraphic() const { return FDataRowGraphic; }
    TQuorGridTableGroupRowGraphic* GetGroupGraphic() const { return FGroupGraphic; }
    TQuorGridTableQuickRowButtonGraphic* GetQuickRowButton() const { return FQuickRowButtonGraphic; }
    TQuorGridTableGroupSummaryGraphic* GetGroupSummaryGraphic() const { return FGroupSummaryGraphic; }
    void Repaint();

private:
    void Reparent();
    void HideAll();
    void LayoutData(const TRect& r);
    void PlaceOnCellLines(TQuorGridTableCellGraphic* cell, TRect& rect) const;
    // Shows the group summary strip over a rectangle (a footer line, or the summaries in a group row).
    void LayoutSummaryStrip(const TRect& r);
    void UpdateSummaryLayout();

    TQuorGridTableVirtualRowType FType = TQuorGridTableVirtualRowType::Undefined;
    // Owned through the primitive tree while parented; freed by the virtual row.
    TQuorGridTableQuickRowButtonGraphic* FQuickRowButtonGraphic = nullptr;
    TQuorGridTableGroupIndentGraphic* FGroupIndentGraphic = nullptr;
    TQuorGridTableDataRowGraphic* FDataRowGraphic = nullptr;
    TQuorGridTableGroupRowGraphic* FGroupGraphic = nullptr;
    TQuorGridTableGroupSummaryGraphic* FGroupSummaryGraphic = nullptr;
    std::vector<TQuorGridTableCellGraphic*> FCells; // children of the data row
    int FRowIndex = -1;
    int FSummaryLevel = 0;
    TRect FRect;
    bool FReady = true;
    double FOpacity = 1.0;
    TQuorGridVirtualRowsLayout* FLayout; // not owned
    TQuorGridTableView* FView;           // not owned
};

class TQuorGridVirtualRowsLayout {
public:
    static constexpr int MaxVirtualRows = 200;
    static constexpr int MinPooledRowHeight = 10;
    static constexpr double FlashUpperBound = 0.8;
    static constexpr double FlashIncrement = 0.07;

    explicit TQuorGridVirtualRowsLayout(TQuorGridTableView* view);
    ~TQuorGridVirtualRowsLayout();

    TQuorGridTableView* GetView() const { return FView; }
    // While on, rows bound to another grid row fade their cells in (a coalesced fast-scroll update).
    void SetFadeInLoadedRows(bool value) { FFadeInLoadedRows = value; }
    bool IsFadingInLoadedRows() const { return FFadeInLoadedRows; }

    // --- metrics (pixels, recomputed on every layout; row positions follow only when a height changed)
    void ComputeMetrics();
    int GetCellHeight() const { return FDefaultCellHeight; }
    int GetDataRowHeight() const { return FDefaultDataRowHeight; }
    int GetGroupRowHeight() const { return FDefaultGroupRowHeight; }
    int GetSummaryHeight() const { return FDefaultSummaryHeight; }
    // The height of a grid row alone and with the footer lines that follow it.
    int GetRowHeight(int rowIndex) const;
    int GetRowHeightWithSummaries(int rowIndex);

    // --- automatic row heights: rows are measured as they are shown, and the measures kept until reset
    bool IsAutoHeightActive() const;
    void ResetAutoHeights();
    // The measured height of a data row (measured now when it was not yet).
    int GetAutoHeight(int rowIndex);

    // --- positions of the scrollable rows
    // Positions are kept between layouts and rebuilt on first use after something they depend on changed:
    // the grid rows (ResetVirtualRows), measured heights (ResetAutoHeights), the row, group and footer
    // heights, the frozen and scrollable row counts, grouping, the group count and whether footers show.
    void InvalidatePositions() { FPositionsValid = false; }
    const TQuorGridRowPositions& GetPositions();
    // How many times the positions were rebuilt: a resize or a scroll leaves it as it is.
    int GetPositionsBuildCount() const { return FPositionsBuildCount; }
    int GetScrollViewHeight() { return GetPositions().TotalHeight(); }
    // The first scrollable row shown and its pixel offset for a vertical scroll value.
    void FirstRowForScroll(int scrollValue, int& firstRow, int& offset);
    // Scroll-bar range for the rows panel height, and the small change.
    int VerticalRange(int panelHeight);
    int VerticalSmallChange() const;
    int RowsFittingFromEnd(int panelHeight);

    // --- frozen rows
    int GetFrozenHeights(bool top);
    void SetFrozenHeights(int top, int bottom) {
        FTopFrozenRowsHeight = top;
        FBottomFrozenRowsHeight = bottom;
    }

    // --- the update: places the rows that intersect the panel
    void UpdateRows(bool force, int scrollValue);
    int GetTopRow() const { return FTopGridRow; }
    int GetBottomRow() const { return FBottomGridRow; }
    int GetPoolSize() const { return int(FVirtualRows.size()); }
    TQuorGridTableVirtualRow* GetFocusedRowItem() const { return FFocusedRowLayoutItem.get(); }
    // The pooled (or focused) row showing a grid row with a type.
    TQuorGridTableVirtualRow* GetVirtualRow(int rowIndex, TQuorGridTableVirtualRowType type) const;
    TQuorGridTableVirtualRow* FindVirtualRow(int rowIndex) const;
    TQuorGridTableVirtualRow* GetVirtualRowByPosY(int y) const;
    // Every bound row, pool first, then the focused-row item when bound.
    std::vector<TQuorGridTableVirtualRow*> BoundRows() const;
    bool IsRowVisible(int rowIndex) const;
    TQuorGridTableCellGraphic* GetCellGraphic(int rowIndex, int columnIndex) const;

    // --- operations on every pooled row and the focused-row item
    void AddColumn(TQuorGridTableColumnBase* column);
    void RemoveColumn(TQuorGridTableColumnBase* column);
    void UpdateCellButtons(TQuorGridTableColumnBase* column);
    void UpdateCellsLayout();
    // The column's repository is about to change: its cells let go of their editors.
    void EditorChanging(TQuorGridTableColumnBase* column);
    // The column's repository changed a setting: its editors take it and the cells repaint.
    void EditorRepositoryChanged(TQuorGridTableColumnBase* column);
    // The cell of the focused-row item for a column (where an editor opens).
    TQuorGridTableCellGraphic* GetEditCellPrimitive(int columnIndex) const;
    void ResetVirtualRows();
    void ApplyScrollX(int scrollX);
    void RepaintRows();

    // --- new-row flashing
    void StartFlashing(TQuorGridTableVirtualRow* row);
    void StopFlashing();
    // One step of the flashing: the opacity of the flashing row after it.
    double FlashStep(double opacity);
    bool IsFlashing() const { return FNewRowAnimationTimer.isActive(); }
    TQuorGridTableVirtualRow* GetTransparentRow() const { return FTransparentRow; }
    bool GetAnimationOrder() const { return FTransparentRowAnimationOrder; }

private:
    bool FFadeInLoadedRows = false;
    struct TWaitingRowParam {
        TRect Rect;
        int RowIndex = -1;
        TQuorGridTableVirtualRowType Type = TQuorGridTableVirtualRowType::Undefined;
        int SummaryLevel = 0;
        TQuorGridTableVirtualRow* Row = nullptr;
    };

    void GrowPool(int panelHeight);
    TQuorGraphicPrimitive* ParentFor(TQuorGridTableVirtualRowType type) const;
    TQuorGridTableVirtualRowType TypeOf(int rowIndex, bool frozen) const;
    void Queue(int rowIndex, TQuorGridTableVirtualRowType type, const TRect& rect, int summaryLevel);
    // Queues a row and the summary lines that follow it; advances the rectangle. False when the queue is
    // full.
    bool QueueRowWithSummaries(int rowIndex, bool frozen, TRect& rect);
    void PlaceRows(bool force, int scrollValue);
    void RowHeightsMeasured(int scrollValue);
    void EndUpdate(bool force);
    void FlashTick();

    // What the positions were built from; a difference means they are stale.
    struct TPositionsBasis {
        int First = 0;
        int End = 0;
        int DataRowHeight = -1;
        int GroupRowHeight = -1;
        int SummaryHeight = -1;
        bool Grouping = false;
        int GroupCount = 0;
        bool Footers = false;
        bool operator==(const TPositionsBasis&) const = default;
    };
    TPositionsBasis CurrentPositionsBasis() const;
    bool ArePositionsCurrent() const;
    void BuildPositions(const TPositionsBasis& basis);
    // The group header rows and the footer lines after the rows that end groups.
    void CollectGroupRows(const TPositionsBasis& basis, std::vector<int>& groupRows,
                          std::vector<TQuorGridRowPositions::TFooterRun>& footers) const;
    // Measured heights hold for the column widths they were measured at: an automatic column width that
    // follows the view's width drops them when it changes.
    std::vector<int> AutoHeightWidths() const;
    void DropAutoHeightsMeasuredAtOtherWidths();

    TQuorGridTableView* FView; // not owned
    std::unique_ptr<TQuorGridTableVirtualRow> FFocusedRowLayoutItem;
    TQuorGridTableVirtualRow* FTransparentRow = nullptr;
    std::vector<std::unique_ptr<TQuorGridTableVirtualRow>> FVirtualRows;
    std::vector<TWaitingRowParam> FWaiting;
    TQuorGridRowPositions FPositions;
    TPositionsBasis FPositionsBasis;
    bool FPositionsValid = false;
    int FPositionsBuildCount = 0;
    int FDefaultCellHeight = -1;
    int FDefaultDataRowHeight = -1;
    int FDefaultGroupRowHeight = -1;
    int FDefaultSummaryHeight = -1;
    int FTopGridRow = -1;
    int FBottomGridRow = -1;
    int FFocusedGridRow = -1;
    int FTopFrozenRowsHeight = 0;
    int FBottomFrozenRowsHeight = 0;
    double FTransparentRowOpacity = 1.0;
    bool FTransparentRowAnimationOrder = false; // true: fading out
    QTimer FNewRowAnimationTimer;
    std::unordered_map<int, int> FAutoHeightInfo; // grid row -> measured height
    std::vector<int> FAutoHeightWidths;           // the visible columns' widths the heights were measured at
};

} // namespace Quor
