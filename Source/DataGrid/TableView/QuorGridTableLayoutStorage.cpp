// The table view's layout document: per column (in model column order) its header settings, visual index,
// width, sort order with its rule position, and group index; and three view options. Loading reads and
// checks the whole document first and changes the view only when all of it can be applied; visual, group
// and sort positions are then applied in ascending target order, so any saved arrangement comes back.

#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridLayoutDocument.h"
#include "DataGrid/TableView/QuorGridTableView.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Quor {

namespace {

const QString ColumnsName = QStringLiteral("Tavrin:Columns");
const QString ColumnName = QStringLiteral("Tavrin:Column");
const QString TabularDataName = QStringLiteral("Tavrin:TabularData");
const QString MiscName = QStringLiteral("Tavrin:Misc");
const QString OptionsName = QStringLiteral("Tavrin:Options");

// The position of the binding among the sort rules, -1 when it has none.
int SortIndexOf(const TQuorGridModelController& controller, const TQuorGridModelDataBinding* binding) {
    const TQuorGridSortColumnRules& rules = controller.GetSortRules();
    for (int i = 0; i < rules.GetSortRulesCount(); ++i)
        if (rules.GetSortRule(i)->DataBinding == binding)
            return i;
    return -1;
}

struct TColumnLayout {
    TQuorGridTableColumn* Column = nullptr;
    int DocumentOrder = 0;
    TQuorLayoutHeaderSettings Header;
    std::optional<int> VisualIndex;
    std::optional<double> Width;
    std::optional<TQuorGridSortOrder> SortOrder;
    std::optional<int> SortIndex;
    std::optional<int> GroupIndex;
};

struct TOptionsLayout {
    std::optional<bool> GroupsHeader;
    std::optional<bool> FooterSummary;
    std::optional<TQuorGridGroupSummaryPlace> GroupSummary;
};

bool ReadTabular(const TQuorLayoutNode& node, TColumnLayout& layout) {
    constexpr int Big = 1'000'000;
    std::optional<int> sortOrder;
    if (!ReadLayoutInt(node, QStringLiteral("VisualIndex"), -Big, Big, layout.VisualIndex) ||
        !ReadLayoutInt(node, QStringLiteral("SortOrder"), 0, 2, sortOrder) ||
        !ReadLayoutInt(node, QStringLiteral("SortIndex"), -1, Big, layout.SortIndex) ||
        !ReadLayoutInt(node, QStringLiteral("GroupIndex"), -1, Big, layout.GroupIndex))
        return false;
    if (sortOrder)
        layout.SortOrder = TQuorGridSortOrder(*sortOrder);
    if (node.HasAttribute(QStringLiteral("Width"))) {
        double width = 0;
        if (!ParseLayoutDouble(node.GetAttribute(QStringLiteral("Width")), width) || width < 0)
            return false;
        layout.Width = width;
    }
    return true;
}

bool ReadOptions(const TQuorLayoutNode& root, TOptionsLayout& options) {
    const TQuorLayoutNode* misc = root.FindChild(MiscName);
    const TQuorLayoutNode* node = misc ? misc->FindChild(OptionsName) : nullptr;
    if (!node)
        return true;
    std::optional<int> groupSummary;
    if (!ReadLayoutBool(*node, QStringLiteral("GroupsHeader"), options.GroupsHeader) ||
        !ReadLayoutBool(*node, QStringLiteral("FooterSummary"), options.FooterSummary) ||
        !ReadLayoutInt(*node, QStringLiteral("GroupSummary"), 0, 2, groupSummary))
        return false;
    if (groupSummary)
        options.GroupSummary = TQuorGridGroupSummaryPlace(*groupSummary);
    return true;
}

} // namespace

// --- Saving --------------------------------------------------------------------------------------------------

bool TQuorGridTableView::SaveLayout(TQuorLayoutNode& node) {
    std::vector<TQuorGridTableColumn*> columns;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (TQuorGridTableColumn* column = GetTableColumn(i))
            columns.push_back(column);
    std::stable_sort(columns.begin(), columns.end(), [](const TQuorGridTableColumn* a, const TQuorGridTableColumn* b) {
        return a->GetDataBinding()->GetColumn() < b->GetDataBinding()->GetColumn();
    });
    TQuorLayoutNode& list = node.AddChild(QStringLiteral("Columns"));
    for (TQuorGridTableColumn* column : columns) {
        TQuorLayoutNode& element = list.AddChild(QStringLiteral("Column"));
        element.SetAttribute(QStringLiteral("ID"), QString::number(column->GetDataBinding()->GetColumn()));
        WriteLayoutHeaderSettings(element, column->GetIconApperance(), column->GetTextAlignment(),
                                  column->GetTextElideMode(), column->IsVisible());
        SaveColumnLayout(column, element);
    }
    const TQuorGridTableViewOptions& options = GetOptions();
    TQuorLayoutNode& optionsNode = node.AddChild(QStringLiteral("Misc")).AddChild(QStringLiteral("Options"));
    optionsNode.SetAttribute(QStringLiteral("GroupsHeader"), LayoutBoolText(options.GetGroupsHeader()));
    optionsNode.SetAttribute(QStringLiteral("FooterSummary"), LayoutBoolText(options.GetFooterSummaryVisible()));
    optionsNode.SetAttribute(QStringLiteral("GroupSummary"), QString::number(int(options.GetGroupSummaryPlace())));
    return true;
}

void TQuorGridTableView::SaveColumnLayout(TQuorGridTableColumn* column, TQuorLayoutNode& node) {
    TQuorLayoutNode& data = node.AddChild(QStringLiteral("Tavrin:TabularData"));
    data.SetAttribute(QStringLiteral("VisualIndex"), QString::number(column->GetVisualIndex()));
    data.SetAttribute(QStringLiteral("Width"), LayoutNumber(column->GetWidth()));
    data.SetAttribute(QStringLiteral("SortOrder"), QString::number(int(column->GetSortOrder())));
    data.SetAttribute(QStringLiteral("GroupIndex"), QString::number(column->GetGroupIndex()));
    // The rule's place among several sorted columns (an addition readers without it ignore).
    const int sortIndex = SortIndexOf(GetModelController(), column->GetDataBinding());
    if (sortIndex >= 0)
        data.SetAttribute(QStringLiteral("SortIndex"), QString::number(sortIndex));
}

// --- Loading -------------------------------------------------------------------------------------------------

bool TQuorGridTableView::LoadLayout(const TQuorLayoutNode& node) {
    // 1. Read and check everything; nothing changes before the whole document is known to be good.
    const TQuorLayoutNode* list = node.FindChild(ColumnsName);
    if (!list)
        return false;
    std::vector<TColumnLayout> layouts;
    std::set<int> ids;
    int order = 0;
    for (const TQuorLayoutNode& element : list->GetChildren()) {
        if (element.GetName() != ColumnName)
            continue;
        int id = 0;
        if (!ParseLayoutInt(element.GetAttribute(QStringLiteral("ID")), id) || !ids.insert(id).second)
            return false; // a column without a readable ID, or one named twice
        TColumnLayout layout;
        layout.DocumentOrder = order++;
        const TQuorLayoutNode* data = element.FindChild(TabularDataName);
        if (!ReadLayoutHeaderSettings(element, layout.Header) || !data || !ReadTabular(*data, layout))
            return false;
        layout.Column = dynamic_cast<TQuorGridTableColumn*>(GetColumnByModelColumn(id));
        if (layout.Column)
            layouts.push_back(layout);
    }
    TOptionsLayout options;
    if (!ReadOptions(node, options) || !ReadLayoutExtras(node))
        return false;

    // 2. Apply.
    TQuorGridViewUpdate update(*this);
    for (const TColumnLayout& layout : layouts) {
        TQuorGridTableColumn* column = layout.Column;
        if (layout.Header.IconApperance)
            column->SetIconApperance(*layout.Header.IconApperance);
        if (layout.Header.TextAlignment)
            column->SetTextAlignment(*layout.Header.TextAlignment);
        if (layout.Header.TextElideMode)
            column->SetTextElideMode(*layout.Header.TextElideMode);
        if (layout.Header.Visible && *layout.Header.Visible != column->IsVisible())
            column->SetVisible(*layout.Header.Visible);
        if (layout.Width && int(Round(*layout.Width)) != column->GetWidth())
            column->SetWidth(int(Round(*layout.Width)));
    }
    ApplyLayoutExtras();
    ApplyLayoutPositions(layouts.size(), [&](std::size_t i) { return layouts[i].Column; },
                         [&](std::size_t i) { return layouts[i].VisualIndex; },
                         [&](std::size_t i) { return layouts[i].GroupIndex; });
    // Sorting: with rule positions the rules come back in their saved order; without, column by column.
    const bool ranked = std::any_of(layouts.begin(), layouts.end(), [](const TColumnLayout& l) { return l.SortIndex; });
    std::vector<const TColumnLayout*> sorted;
    for (const TColumnLayout& layout : layouts)
        if (layout.SortOrder) {
            if (ranked && *layout.SortOrder != TQuorGridSortOrder::SortNone && layout.SortIndex &&
                layout.Column->GetGroupIndex() < 0)
                sorted.push_back(&layout);
            else if (*layout.SortOrder != layout.Column->GetSortOrder())
                layout.Column->SetSortOrder(*layout.SortOrder);
        }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TColumnLayout* a, const TColumnLayout* b) { return *a->SortIndex < *b->SortIndex; });
    for (const TColumnLayout* layout : sorted)
        layout->Column->SetSortOrder(TQuorGridSortOrder::SortNone); // re-added below in the saved order
    for (const TColumnLayout* layout : sorted)
        layout->Column->SetSortOrder(*layout->SortOrder);
    TQuorGridTableViewOptions& viewOptions = GetOptions();
    if (options.GroupsHeader)
        viewOptions.SetGroupsHeader(*options.GroupsHeader);
    if (options.FooterSummary)
        viewOptions.SetFooterSummaryVisible(*options.FooterSummary);
    if (options.GroupSummary)
        viewOptions.SetGroupSummaryPlace(*options.GroupSummary);
    return true;
}

void TQuorGridTableView::ApplyLayoutPositions(std::size_t count,
                                              const std::function<TQuorGridTableColumn*(std::size_t)>& column,
                                              const std::function<std::optional<int>(std::size_t)>& visualIndex,
                                              const std::function<std::optional<int>(std::size_t)>& groupIndex) {
    // Ascending target order: each move lands in its place and later moves only go after it.
    std::vector<std::size_t> byVisual;
    for (std::size_t i = 0; i < count; ++i)
        if (visualIndex(i))
            byVisual.push_back(i);
    std::stable_sort(byVisual.begin(), byVisual.end(),
                     [&](std::size_t a, std::size_t b) { return *visualIndex(a) < *visualIndex(b); });
    for (std::size_t i : byVisual)
        column(i)->SetVisualIndex(std::max(0, *visualIndex(i)));
    // Grouping: columns leave first, then the grouped ones enter in ascending position.
    std::vector<std::size_t> byGroup;
    for (std::size_t i = 0; i < count; ++i) {
        if (!groupIndex(i))
            continue;
        if (*groupIndex(i) < 0)
            column(i)->SetGroupIndex(-1);
        else
            byGroup.push_back(i);
    }
    std::stable_sort(byGroup.begin(), byGroup.end(),
                     [&](std::size_t a, std::size_t b) { return *groupIndex(a) < *groupIndex(b); });
    for (std::size_t i : byGroup)
        column(i)->SetGroupIndex(*groupIndex(i));
}

} // namespace Quor
