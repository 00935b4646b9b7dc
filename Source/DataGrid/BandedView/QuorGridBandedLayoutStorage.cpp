// The banded view's part of the layout document: a "Bands" section before the table's columns (per band its
// ID, parent, width, visual index and header settings) and per column a "BandedData" element (its band, row
// and row span). Loading checks these parts together with the table's before anything changes; it then
// rebuilds the saved band tree from root bands, so no intermediate state can loop, and puts each column in
// its band and row before the table applies the visual indexes in ascending order.

#include "DataGrid/BandedView/QuorGridBandedTableView.h"
#include "DataGrid/TableView/QuorGridLayoutDocument.h"

#include <algorithm>
#include <map>
#include <set>

namespace Quor {

namespace {

const QString BandsName = QStringLiteral("Tavrin:Bands");
const QString BandName = QStringLiteral("Tavrin:Band");
const QString ColumnsName = QStringLiteral("Tavrin:Columns");
const QString ColumnName = QStringLiteral("Tavrin:Column");
const QString BandedDataName = QStringLiteral("Tavrin:BandedData");

constexpr int BigIndex = 1'000'000;
// More lines than any header could show; a larger span is taken for a hostile value.
constexpr int MaxRowSpan = 100;

// The saved parents must form a tree: following them from any band never comes back to it.
bool ParentsFormTree(const std::map<int, int>& parentOf) {
    for (const auto& [id, parent] : parentOf) {
        int steps = 0;
        for (int p = parent; p >= 0; ++steps) {
            if (p == id || steps > int(parentOf.size()))
                return false;
            const auto next = parentOf.find(p);
            if (next == parentOf.end())
                break;
            p = next->second;
        }
    }
    return true;
}

// The number of bands above a band (the tree was checked to hold no cycle).
int DepthOf(const TQuorGridTableBand* band) {
    int depth = 0;
    for (const TQuorGridTableBand* parent = band->GetParentBand(); parent; parent = parent->GetParentBand())
        ++depth;
    return depth;
}

} // namespace

// --- Saving ------------------------------------------------------------------------------------------------

bool TQuorGridBandedTableView::SaveLayout(TQuorLayoutNode& node) {
    std::vector<TQuorGridTableBand*> bands;
    for (const auto& band : FBandList)
        bands.push_back(band.get());
    std::stable_sort(bands.begin(), bands.end(),
                     [this](const TQuorGridTableBand* a, const TQuorGridTableBand* b) {
                         return GetColumnVisualIndex(a) < GetColumnVisualIndex(b);
                     });
    TQuorLayoutNode& list = node.AddChild(QStringLiteral("Bands"));
    for (const TQuorGridTableBand* band : bands) {
        TQuorLayoutNode& element = list.AddChild(QStringLiteral("Band"));
        element.SetAttribute(QStringLiteral("ID"), QString::number(band->GetListIndex()));
        element.SetAttribute(QStringLiteral("BID"), QString::number(band->GetBandIndex()));
        element.SetAttribute(QStringLiteral("Width"), LayoutNumber(band->GetWidth()));
        element.SetAttribute(QStringLiteral("VisualIndex"), QString::number(GetColumnVisualIndex(band)));
        WriteLayoutHeaderSettings(element, band->GetIconApperance(), band->GetTextAlignment(),
                                  band->GetTextElideMode(), band->IsVisible());
    }
    return TQuorGridTableView::SaveLayout(node);
}

void TQuorGridBandedTableView::SaveColumnLayout(TQuorGridTableColumn* column, TQuorLayoutNode& node) {
    TQuorGridTableView::SaveColumnLayout(column, node);
    TQuorLayoutNode& data = node.AddChild(QStringLiteral("Tavrin:BandedData"));
    const auto* banded = dynamic_cast<const TQuorGridBandedTableColumn*>(column);
    data.SetAttribute(QStringLiteral("BID"), QString::number(banded ? banded->GetBandIndex() : -1));
    data.SetAttribute(QStringLiteral("RowIndex"), QString::number(GetColumnRowIndex(column)));
    data.SetAttribute(QStringLiteral("RowSpan"), QString::number(GetColumnRowSpan(column)));
}

// --- Loading -----------------------------------------------------------------------------------------------

bool TQuorGridBandedTableView::ReadLayoutExtras(const TQuorLayoutNode& root) {
    FPendingBands.clear();
    FPendingColumns.clear();
    const TQuorLayoutNode* bands = root.FindChild(BandsName);
    if (!bands)
        return RefuseLayout(QStringLiteral("The layout has no Bands element."));
    std::set<int> ids;
    std::map<int, int> parentOf;
    std::vector<TBandLayout> bandLayouts;
    const double zoom = GetOptions().GetZoomFactor();
    for (const TQuorLayoutNode& element : bands->GetChildren()) {
        if (element.GetName() != BandName)
            continue;
        int id = 0;
        if (!ParseLayoutInt(element.GetAttribute(QStringLiteral("ID")), id))
            return RefuseLayout(QStringLiteral("A band of the layout has no readable ID."));
        if (!ids.insert(id).second)
            return RefuseLayout(QStringLiteral("The layout names band %1 twice.").arg(id));
        TBandLayout layout;
        layout.Band = GetBand(id);
        if (!layout.Band)
            continue; // a band this view does not have
        if (!ReadLayoutInt(element, QStringLiteral("BID"), -1, BigIndex, layout.ParentIndex) ||
            !ReadLayoutInt(element, QStringLiteral("VisualIndex"), -BigIndex, BigIndex, layout.VisualIndex) ||
            !ReadLayoutHeaderSettings(element, layout.Header))
            return RefuseLayout(QStringLiteral("Band %1 of the layout has a malformed value.").arg(id));
        if (element.HasAttribute(QStringLiteral("Width"))) {
            double value = 0;
            if (!ParseLayoutDouble(element.GetAttribute(QStringLiteral("Width")), value))
                return RefuseLayout(QStringLiteral("Band %1 of the layout has a malformed width.").arg(id));
            // Like a column's, a width the band's limits do not allow is ignored.
            if (value >= 0 && value <= layout.Band->GetMaxWidth() * zoom)
                layout.Width = value;
        }
        if (layout.ParentIndex && *layout.ParentIndex >= 0 && !GetBand(*layout.ParentIndex))
            layout.ParentIndex.reset(); // a parent this view does not have
        if (layout.ParentIndex)
            parentOf[id] = *layout.ParentIndex;
        bandLayouts.push_back(layout);
    }
    if (!ParentsFormTree(parentOf))
        return RefuseLayout(QStringLiteral("The bands of the layout are their own ancestors."));
    std::vector<TBandedColumnLayout> columnLayouts;
    const TQuorLayoutNode* columns = root.FindChild(ColumnsName);
    for (const TQuorLayoutNode& element : columns ? columns->GetChildren() : std::vector<TQuorLayoutNode>()) {
        if (element.GetName() != ColumnName)
            continue;
        TQuorLayoutColumnKey key;
        ReadLayoutColumnKey(element, key); // the table's reading checked it
        TBandedColumnLayout layout;
        layout.Column = dynamic_cast<TQuorGridBandedTableColumn*>(FindLayoutColumn(key.ID, key.Instance));
        if (!layout.Column)
            continue; // a column this view does not have
        const TQuorLayoutNode* data = element.FindChild(BandedDataName);
        if (!data)
            return RefuseLayout(
                QStringLiteral("Column %1 of the layout has no BandedData element.").arg(key.ID));
        if (!ReadLayoutInt(*data, QStringLiteral("BID"), -1, BigIndex, layout.BandIndex) ||
            !ReadLayoutInt(*data, QStringLiteral("RowIndex"), 0, BigIndex, layout.RowIndex) ||
            !ReadLayoutInt(*data, QStringLiteral("RowSpan"), 1, MaxRowSpan, layout.RowSpan) ||
            !ReadLayoutHeaderSettings(element, layout.Header))
            return RefuseLayout(
                QStringLiteral("Column %1 of the layout has a malformed band, row or row span.").arg(key.ID));
        if (layout.BandIndex && *layout.BandIndex >= 0 && !GetBand(*layout.BandIndex)) {
            layout.BandIndex.reset(); // a band this view does not have: the row was one of its rows
            layout.RowIndex.reset();
        }
        columnLayouts.push_back(layout);
    }
    FPendingBands = std::move(bandLayouts);
    FPendingColumns = std::move(columnLayouts);
    return true;
}

void TQuorGridBandedTableView::ApplyLayoutExtras() {
    const std::vector<TBandLayout> bands = std::move(FPendingBands);
    const std::vector<TBandedColumnLayout> columns = std::move(FPendingColumns);
    FPendingBands.clear();
    FPendingColumns.clear();
    TQuorGridViewUpdate update(*this);
    ApplyBandLayouts(bands);
    ApplyColumnPlaces(columns);
}

void TQuorGridBandedTableView::ApplyBandLayouts(const std::vector<TBandLayout>& bands) {
    // The saved tree is rebuilt from root bands, so no intermediate nesting can loop.
    for (const TBandLayout& layout : bands)
        if (layout.ParentIndex)
            AddRootBand(layout.Band);
    for (const TBandLayout& layout : bands)
        if (layout.ParentIndex && *layout.ParentIndex >= 0)
            layout.Band->SetBandIndex(*layout.ParentIndex);
    // Visibility from the roots down, whatever the document's order: showing a band shows what lies below
    // it, so a band's own saved state must come after its parent's.
    std::vector<const TBandLayout*> byDepth;
    for (const TBandLayout& layout : bands)
        byDepth.push_back(&layout);
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const TBandLayout* a, const TBandLayout* b) {
        return DepthOf(a->Band) < DepthOf(b->Band);
    });
    for (const TBandLayout* layout : byDepth)
        if (layout->Header.Visible && *layout->Header.Visible != layout->Band->IsVisible())
            layout->Band->SetVisible(*layout->Header.Visible);
    const double zoom = GetOptions().GetZoomFactor();
    for (const TBandLayout& layout : bands) {
        TQuorGridTableBand* band = layout.Band;
        if (layout.Header.IconApperance)
            band->SetIconApperance(*layout.Header.IconApperance);
        if (layout.Header.TextAlignment)
            band->SetTextAlignment(*layout.Header.TextAlignment);
        if (layout.Header.TextElideMode)
            band->SetTextElideMode(*layout.Header.TextElideMode);
        if (layout.Width)
            band->StoreWidth(*layout.Width / zoom);
    }
    // Ascending target order: each band lands in its place and later moves only go after it.
    std::vector<const TBandLayout*> byVisual;
    for (const TBandLayout& layout : bands)
        if (layout.VisualIndex)
            byVisual.push_back(&layout);
    std::stable_sort(byVisual.begin(), byVisual.end(), [](const TBandLayout* a, const TBandLayout* b) {
        return *a->VisualIndex < *b->VisualIndex;
    });
    for (const TBandLayout* layout : byVisual)
        SetColumnVisualIndex(layout->Band, std::max(0, *layout->VisualIndex));
}

void TQuorGridBandedTableView::ApplyColumnPlaces(const std::vector<TBandedColumnLayout>& columns) {
    for (const TBandedColumnLayout& layout : columns) {
        TQuorGridBandedTableColumn* column = layout.Column;
        if (layout.BandIndex && *layout.BandIndex != column->GetBandIndex())
            column->SetBandIndex(*layout.BandIndex);
        if (layout.RowIndex)
            column->FRowIndex = *layout.RowIndex;
        if (layout.RowSpan)
            column->FRowSpan = *layout.RowSpan;
    }
    // A band's visibility spreads to its columns: the columns' own saved visibility comes back after it.
    for (const TBandedColumnLayout& layout : columns)
        if (layout.Header.Visible && *layout.Header.Visible != layout.Column->IsVisible())
            layout.Column->SetVisible(*layout.Header.Visible);
    // Rows as saved, in row order, without empty rows between them.
    for (const auto& band : FBandList) {
        std::vector<TQuorGridBandedTableColumn*>& list = band->FNestedCols;
        std::stable_sort(list.begin(), list.end(),
                         [](const TQuorGridBandedTableColumn* a, const TQuorGridBandedTableColumn* b) {
                             return a->FRowIndex < b->FRowIndex;
                         });
        int row = -1;
        int dense = -1;
        for (TQuorGridBandedTableColumn* column : list) {
            if (column->FRowIndex != row) {
                row = column->FRowIndex;
                ++dense;
            }
            column->FRowIndex = dense;
        }
    }
    AddViewState(gstColumnsChanged);
}

} // namespace Quor
