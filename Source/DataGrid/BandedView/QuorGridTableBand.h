#pragma once
// Bands and banded columns. A band is a captioned header block with a width, limits, visibility and a fixed
// kind like a column; it holds either nested bands or, as a bottom band, columns arranged in column rows. A
// banded column belongs to at most one bottom band and has a row index and a row span inside it. The view
// owns the bands (through its band list) and the columns; the links between them are not owned.

#include "DataGrid/TableView/QuorGridTableColumn.h"

#include <vector>

namespace Quor {

class TQuorGridBandedTableColumn;
class TQuorGridBandedTableView;

class TQuorGridTableBand : public TQuorGridTableColumnBase {
public:
    TQuorGridTableBand(TQuorGridBandedTableView* view, const QString& caption);
    ~TQuorGridTableBand() override;

    TQuorGridBandedTableView* GetBandedView() const;
    // The band's index: its position in the view's band list.
    int GetListIndex() const;
    // The parent band's index, -1 for a root band.
    int GetBandIndex() const;
    // -1 makes the band a root band; another index nests it under that band (an unknown one is ignored).
    void SetBandIndex(int index);
    TQuorGridTableBand* GetParentBand() const { return FParentBand; }
    bool IsRootBand() const { return FParentBand == nullptr; }
    bool IsBottomBand() const { return FNestedBands.empty(); }
    // The band itself or one of its ancestors is `band`.
    bool IsDescendant(const TQuorGridTableBand* band) const;
    // 0 without visible nested bands, else 1 + the largest level count among them.
    int GetLevelCount() const;
    const std::vector<TQuorGridTableBand*>& GetNestedBands() const { return FNestedBands; }
    const std::vector<TQuorGridBandedTableColumn*>& GetNestedColumns() const { return FNestedCols; }
    // The first bottom band at or below this one (depth first, display order); nil when none.
    TQuorGridTableBand* GetFirstBottomBand();

    // The next (previous) visible nested column after (before) the anchor; the first (last) one for nil.
    virtual TQuorGridTableColumnBase* GetNextColumn(const TQuorGridTableColumnBase* anchor) const;
    virtual TQuorGridTableColumnBase* GetPrevColumn(const TQuorGridTableColumnBase* anchor) const;

    // Takes the column from its old band and appends it; widens this band and its ancestors by it unless a
    // layout is being loaded.
    void AddColumn(TQuorGridBandedTableColumn* column);
    // The reverse of AddColumn: the bands shrink by the column unless it was the last one.
    void RemoveColumn(TQuorGridBandedTableColumn* column);
    // Nests `band` here; a band moved under its own descendant leaves that branch at its old place.
    void AddNestedBand(TQuorGridTableBand* band);

    // Bands do not sort.
    void DoClick(TShiftState) override {}
    bool NeedHeaderHints() const override;
    // At least the nested bands' minimums side by side and the widest column row's minimums.
    int GetMinWidth() const override;
    // The band's hooks stay out of the view's column list.
    void ColumnCreated() override;
    void ColumnDestroying() override;

private:
    friend class TQuorGridBandedTableView;

    // Detaches a nested band, answering its former position (-1 when it was not nested here).
    int TakeNestedBand(TQuorGridTableBand* band);
    void InsertNestedBand(TQuorGridTableBand* band, int position);
    // Grows (or shrinks) this band and every ancestor by a zoomed width.
    void GrowBy(int delta);

    std::vector<TQuorGridBandedTableColumn*> FNestedCols; // not owned
    std::vector<TQuorGridTableBand*> FNestedBands;        // not owned
    TQuorGridTableBand* FParentBand = nullptr;            // not owned
};

class TQuorGridBandedTableColumn : public TQuorGridTableColumn {
public:
    TQuorGridBandedTableColumn(TQuorGridBandedTableView* view, const QString& caption, int modelColumn);

    TQuorGridBandedTableView* GetBandedView() const;
    // Its band's index, -1 without band.
    int GetBandIndex() const;
    // Joins band `index` (or that band's first bottom band); -1 or an unknown index takes the column out of
    // its band and hides it.
    void SetBandIndex(int index);
    int GetRowIndex() const;
    void SetRowIndex(int row);
    int GetRowSpan() const;
    void SetRowSpan(int span);
    bool IsVerSizingEnabled() const { return FIsVerSizingEnabled; }
    void SetVerSizingEnabled(bool value) { FIsVerSizingEnabled = value; }
    TQuorGridTableBand* GetParentBand() const { return FParentBand; }
    bool IsDescendant(const TQuorGridTableBand* band) const;
    void ColumnDestroying() override;

private:
    friend class TQuorGridBandedTableView;
    friend class TQuorGridTableBand;

    int FRowIndex = 0;
    int FRowSpan = 1;
    TQuorGridTableBand* FParentBand = nullptr; // not owned
    bool FIsVerSizingEnabled = true;
};

} // namespace Quor
