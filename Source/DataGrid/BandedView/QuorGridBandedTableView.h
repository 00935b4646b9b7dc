#pragma once
// The banded table view: a table view whose columns sit under bands, captioned header blocks that nest, the
// lowest of which hold the columns in several column rows. A data row then has as many cell lines as the
// deepest column stack needs. Rows, cells, summaries, sorting, grouping and editing are the table view's;
// this view answers its virtual operations (visual order, widths, fixed kinds, navigation, cell lines) for
// the band tree.

#include "DataGrid/BandedView/QuorGridBandedTableViewOptions.h"
#include "DataGrid/BandedView/QuorGridTableBand.h"
#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridLayoutHeaderSettings.h"
#include "DataGrid/TableView/QuorGridTableView.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quor {

class TQuorGridBandedTableView;

// The bands in index order: the field chooser's list beside the columns'.
class TQuorGridFieldChooserBandProvider : public TQuorGridFieldChooserProviderAbstract {
public:
    explicit TQuorGridFieldChooserBandProvider(TQuorGridBandedTableView* view)
        : FView(view) {}
    QString GetTitle() const override { return QStringLiteral("Bands"); }
    QString GetDescription() const override {
        return QStringLiteral("Drag and drop bands here to customize layout");
    }
    std::vector<TQuorGridColumnBase*> GetFields() const override;
    TQuorGridViewBase* GetView() const override;

private:
    TQuorGridBandedTableView* FView; // not owned
};

class TQuorGridBandedTableView : public TQuorGridTableView {
public:
    static constexpr const char* DefaultBandCaption = "Band 1";

    explicit TQuorGridBandedTableView(TQuorCustomDataGrid* grid);
    ~TQuorGridBandedTableView() override;

    QString GetName() const override { return QStringLiteral("BandedTableView"); }
    TQuorGridBandedTableViewOptions& GetOptions() const;
    void BeforeDestruction() override;

    TQuorGridBandedTableColumn* AddColumn(const QString& modelColumnName, const QString& caption = QString());
    TQuorGridBandedTableColumn* AddColumn(int modelColumn, const QString& caption = QString());
    TQuorGridBandedTableColumn* GetBandedColumn(int index) const;
    // After the base adds a column per model column, every column without a band goes to band 0 (made as
    // "Band 1" when there is none).
    void AddMissingColumns() override;
    // The bands go before the model does.
    void SetModel(TQuorModelAbstract* model, const TModelIndex& parent = TModelIndex::Null()) override;

    // --- bands
    TQuorGridTableBand* AddBand(const QString& caption);
    // Nested bands become root bands, nested columns leave it; an index outside the list is ignored.
    void RemoveBand(int index);
    void RemoveBands();
    int GetBandCount() const { return int(FBandList.size()); }
    TQuorGridTableBand* GetBand(int index) const;
    int IndexOfBand(const TQuorGridTableBand* band) const;
    const std::vector<TQuorGridTableBand*>& GetRootBands() const { return FRootBands; }
    // 1 + the largest row index among the band's visible columns; 0 for nil or when none is visible.
    int GetColumnRowCount(const TQuorGridTableBand* band) const;
    // Appends, depth first in display order, every bottom band under `band` (under the root bands for nil).
    void GetBottomLevelBands(const TQuorGridTableBand* band, std::vector<TQuorGridTableBand*>& list) const;
    // The root band above a band or banded column (the band itself for a root band; nil without band).
    TQuorGridTableBand* GetTopLevelBand(const TQuorGridTableColumnBase* item) const;
    // Ungroups the column, moves the band's rows from `row` down by one and puts the column on `row`.
    void CreateColumnRow(int row, TQuorGridBandedTableColumn* column);
    // A new band level: ZoneDown puts `band` below band `bandIndex` (taking over its nested bands); ZoneUp
    // puts it in the target's place with the target below it.
    void CreateBandRow(TQuorGridTableBand* band, int bandIndex, TQuorGridLayoutZone zone);
    // Moves the column to a row of its band (at most one past the last row) and compacts its old row.
    virtual void SetColumnRowIndex(TQuorGridTableColumnBase* column, int row);
    virtual bool IsColumnVerSizable(const TQuorGridTableColumnBase* column) const;
    void SetColumnRowSpan(TQuorGridTableColumnBase* column, int span) override;
    // A banded column's span may be sized (IsColumnVerSizable); a band's never.
    bool IsColumnRowSizable(const TQuorGridTableColumnBase* column) const override;
    // The quick button's indent, the visible root bands (at their minimum widths with auto width) and the
    // group indent.
    int CalculateMinHeaderWidth() const override;
    // The visible sibling before (after) the item on its line: a same-row column of its band, or a sibling
    // band; failing that, the nearest ancestor band's. Nil across the edge of a fixed run.
    TQuorGridTableColumnBase* GetPrevColumnInRow(const TQuorGridTableColumnBase* item) const override;
    TQuorGridTableColumnBase* GetNextColumnInRow(const TQuorGridTableColumnBase* item) const override;

    // --- the band tree's internals, for bands and columns
    // A band or column moved: one layout follows at the end of the update.
    void MarkColumnsChanged() { AddViewState(gstColumnsChanged); }
    void AddRootBand(TQuorGridTableBand* band);
    // Every column of the band below an emptied row moves up one row.
    void CompactRows(TQuorGridTableBand* band, int row);
    // Stores the top-level band's fixed kind on every band and column below it.
    void UpdateFixedState(TQuorGridTableBand* topBand);
    // Stretches each column row of a bottom band, and the nested bands of another band, to the band's width.
    void ArrangeColumns(TQuorGridTableBand* band);
    void ArrangeNestedBands(TQuorGridTableBand* band);
    // With auto width: the visible root bands share the view's width.
    void FitRootBands(int width);
    // The header was laid out: the last width change has been followed.
    void LayoutFinished();
    // Sets every visible column's cell line (FLayouterRow); answers the lines a data row needs.
    int ArrangeCellLines() const;
    // The size-hint height of a band's (or, for nil, the columns') header line.
    int GetItemHeaderHeight(const TQuorGridTableColumnBase* item) const;

    // --- table view operations, answered for the band tree
    bool IsColumnShownOnView(const TQuorGridColumnBase* item) const override;
    void ColumnVisibleChanged(TQuorGridColumnBase* column) override;
    void ColumnDestroying(TQuorGridColumnBase* column) override;
    TQuorGridTableColumnBase* GetNextColumn(const TQuorGridTableColumnBase* anchor) const override;
    TQuorGridTableColumnBase* GetPrevColumn(const TQuorGridTableColumnBase* anchor) const override;
    int GetColumnVisualIndex(const TQuorGridTableColumnBase* column) const override;
    void SetColumnVisualIndex(TQuorGridTableColumnBase* column, int index) override;
    int GetColumnRowSpan(const TQuorGridTableColumnBase* column) const override;
    int GetColumnRowIndex(const TQuorGridTableColumnBase* column) const override;
    int GetRowLineCount() const override { return ArrangeCellLines(); }
    TQuorGridCellLines GetColumnCellLines(const TQuorGridTableColumnBase* column) const override;
    bool CanSizeColumn(const TQuorGridTableColumnBase* column) const override;
    bool CanMoveColumn(const TQuorGridTableColumnBase* column) const override;
    // A band follows the band switches; a column the column ones.
    bool CanHideColumn(const TQuorGridTableColumnBase* item) const override;
    TQuorGridQuickCustomization GetQuickCustomization(bool bands) const override;
    TQuorGridColumnFixedKind GetColumnFixedKind(const TQuorGridTableColumnBase* column) const override;
    void SetColumnFixedKind(TQuorGridTableColumnBase* column, TQuorGridColumnFixedKind kind) override;
    // Every visible column, bottom band by bottom band in display order, each band's in list order.
    std::vector<TQuorGridTableColumnBase*> GetVisibleColumnsInOrder() const override;
    // The sibling count - 1: the sibling bands of a band, the columns of a column's band.
    using TQuorGridTableView::GetLastVisualIndex;
    int GetLastVisualIndex(const TQuorGridTableColumnBase* item) const;
    int GetColumnMaxWidth(const TQuorGridTableColumnBase* column) const override;
    // The last left-fixed and the first right-fixed visible root band.
    void GetFixedColumnBounds(TQuorGridTableColumnBase*& lastLeft,
                              TQuorGridTableColumnBase*& firstRight) const override;
    // The leftmost item at every level down to it carries the group indent.
    bool HasGroupIndent(const TQuorGridTableColumnBase* column) const override;
    void ColumnWidthChanged(TQuorGridTableColumnBase* column) override;
    QFont GetHeaderFont(const TQuorGridColumnBase* column) const override;
    TQuorDragDropObject* CreateColumnDragObject(TQuorGraphicPrimitive* source,
                                                TQuorGridTableColumnBase* column,
                                                const TPoint& grabPoint) override;

    // --- layout storage
    bool SaveLayout(TQuorLayoutNode& node) override;
    void SaveColumnLayout(TQuorGridTableColumn* column, TQuorLayoutNode& node) override;

protected:
    std::unique_ptr<TQuorGridViewOptions> CreateOptions() override;
    std::unique_ptr<TQuorGridViewPrimitiveBase> CreateViewGraphic() override;
    std::unique_ptr<TQuorGridColumnBase> CreateColumn(int modelColumn, const QString& caption) override;
    bool ReadLayoutExtras(const TQuorLayoutNode& root) override;
    void ApplyLayoutExtras() override;

private:
    friend class TQuorGridTableBand;

    // A checked layout document's band and banded-column parts, waiting to be applied.
    struct TBandLayout {
        TQuorGridTableBand* Band = nullptr;
        std::optional<int> ParentIndex;
        std::optional<double> Width;
        std::optional<int> VisualIndex;
        TQuorLayoutHeaderSettings Header;
    };
    struct TBandedColumnLayout {
        TQuorGridBandedTableColumn* Column = nullptr;
        std::optional<int> BandIndex;
        std::optional<int> RowIndex;
        std::optional<int> RowSpan;
        TQuorLayoutHeaderSettings Header; // the column's; its visibility comes back after its band's
    };

    // The sibling list a band lives in: its parent's nested bands or the root bands.
    std::vector<TQuorGridTableBand*>& SiblingsOf(TQuorGridTableBand* band);
    const std::vector<TQuorGridTableBand*>& SiblingsOf(const TQuorGridTableBand* band) const;
    void ApplyBandVisibility(TQuorGridTableBand* band, bool visible);
    // The item's line of siblings in display order (visible or not): the columns of its band on its row, or
    // the bands beside it.
    std::vector<TQuorGridTableColumnBase*> LineOf(const TQuorGridTableColumnBase* item) const;
    // The nearest visible sibling `step` (±1) away on the item's line, else on its ancestors' lines.
    TQuorGridTableColumnBase* NeighbourInRow(const TQuorGridTableColumnBase* item, int step) const;
    // Sets a parent band's width to its items' widths after one of them changed, up to the root.
    void FitParentWidths(TQuorGridTableBand* band);
    void ApplyBandLayouts(const std::vector<TBandLayout>& bands);
    void ApplyColumnPlaces(const std::vector<TBandedColumnLayout>& columns);

    std::vector<std::unique_ptr<TQuorGridTableBand>> FBandList;
    std::vector<TQuorGridTableBand*> FRootBands; // not owned: members of FBandList
    mutable int FTopLayouterRowCount = 0;
    const TQuorGridTableColumnBase* FChangedItem = nullptr; // the item whose width the user set last
    std::vector<TBandLayout> FPendingBands;                 // a layout being loaded, checked
    std::vector<TBandedColumnLayout> FPendingColumns;
};

} // namespace Quor
