// The table view's layout document: per column (in model column order) its header settings, visual index,
// width, sort order with its rule position, and group index; and three view options. Loading reads and
// checks the whole document first and changes the view only when all of it can be applied; visual, group
// and sort positions are then applied in ascending target order, so any saved arrangement comes back.
// A column element that names no column of this view is skipped unread; a width the column's limits do
// not allow leaves its width as it is (SetWidth ignores it); a visual index below 0 puts the column first.

#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridLayoutDocument.h"
#include "DataGrid/TableView/QuorGridTableView.h"

#include <algorithm>
#include <limits>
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

using TSavedRule = std::pair<TQuorGridTableColumn*, TQuorGridSortOrder>;

struct TColumnLayout {
    TQuorGridTableColumn* Column = nullptr;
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
        if (!ParseLayoutDouble(node.GetAttribute(QStringLiteral("Width")), width))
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

// A width from the document through SetWidth, which ignores one outside the column's limits; one beyond int
// is outside every limit.
void ApplyLayoutWidth(TQuorGridTableColumn* column, double width) {
    if (width < 0 || width > double(std::numeric_limits<int>::max()))
        return;
    const int zoomed = int(Round(width));
    if (zoomed != column->GetWidth())
        column->SetWidth(zoomed);
}

// Ranked sort rules, in their saved order, over the view's rules.
void ApplySortRules(const TQuorGridModelController& controller, const std::vector<TSavedRule>& rules) {
    // The saved rules that already stand in the saved order keep their place (only a changed direction is
    // set); from the first one out of place on, the rules are taken off and added again behind the others.
    std::size_t inPlace = 0;
    int lastPosition = -1;
    for (; inPlace < rules.size(); ++inPlace) {
        const int position = SortIndexOf(controller, rules[inPlace].first->GetDataBinding());
        if (position <= lastPosition)
            break;
        lastPosition = position;
    }
    for (std::size_t i = 0; i < inPlace; ++i)
        if (rules[i].first->GetSortOrder() != rules[i].second)
            rules[i].first->SetSortOrder(rules[i].second);
    for (std::size_t i = inPlace; i < rules.size(); ++i)
        rules[i].first->SetSortOrder(TQuorGridSortOrder::SortNone);
    for (std::size_t i = inPlace; i < rules.size(); ++i)
        rules[i].first->SetSortOrder(rules[i].second);
}

} // namespace

// --- Saving ------------------------------------------------------------------------------------------------

bool TQuorGridTableView::SaveLayout(TQuorLayoutNode& node) {
    std::vector<TQuorGridTableColumn*> columns;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (TQuorGridTableColumn* column = GetTableColumn(i))
            columns.push_back(column);
    std::stable_sort(columns.begin(), columns.end(),
                     [](const TQuorGridTableColumn* a, const TQuorGridTableColumn* b) {
                         return a->GetDataBinding()->GetColumn() < b->GetDataBinding()->GetColumn();
                     });
    TQuorLayoutNode& list = node.AddChild(QStringLiteral("Columns"));
    for (TQuorGridTableColumn* column : columns) {
        TQuorLayoutNode& element = list.AddChild(QStringLiteral("Column"));
        const int modelColumn = column->GetDataBinding()->GetColumn();
        element.SetAttribute(QStringLiteral("ID"), QString::number(modelColumn));
        WriteLayoutHeaderSettings(element, column->GetIconApperance(), column->GetTextAlignment(),
                                  column->GetTextElideMode(), column->IsVisible());
        // A second column on the same model column is told apart by its place among them.
        const int instance =
            int(std::count_if(columns.begin(), columns.end(), [&](const TQuorGridTableColumn* other) {
                return other->GetDataBinding()->GetColumn() == modelColumn &&
                       other->GetIndex() < column->GetIndex();
            }));
        if (instance > 0)
            element.SetAttribute(QStringLiteral("Instance"), QString::number(instance));
        SaveColumnLayout(column, element);
    }
    const TQuorGridTableViewOptions& options = GetOptions();
    TQuorLayoutNode& optionsNode = node.AddChild(QStringLiteral("Misc")).AddChild(QStringLiteral("Options"));
    optionsNode.SetAttribute(QStringLiteral("GroupsHeader"), LayoutBoolText(options.GetGroupsHeader()));
    optionsNode.SetAttribute(QStringLiteral("FooterSummary"),
                             LayoutBoolText(options.GetFooterSummaryVisible()));
    optionsNode.SetAttribute(QStringLiteral("GroupSummary"),
                             QString::number(int(options.GetGroupSummaryPlace())));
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

// --- Loading -----------------------------------------------------------------------------------------------

bool TQuorGridTableView::LoadLayout(const TQuorLayoutNode& node) {
    // 1. Read and check everything; nothing changes before the whole document is known to be good.
    const TQuorLayoutNode* list = node.FindChild(ColumnsName);
    if (!list)
        return RefuseLayout(QStringLiteral("The layout has no Columns element."));
    std::vector<TColumnLayout> layouts;
    std::set<TQuorLayoutColumnKey> keys;
    int order = 0;
    for (const TQuorLayoutNode& element : list->GetChildren()) {
        if (element.GetName() != ColumnName)
            continue;
        ++order;
        TQuorLayoutColumnKey key;
        if (!ReadLayoutColumnKey(element, key))
            return RefuseLayout(
                QStringLiteral("Column element %1 of the layout has no readable ID.").arg(order));
        if (!keys.insert(key).second)
            return RefuseLayout(QStringLiteral("The layout names column %1 twice.").arg(key.ID));
        TColumnLayout layout;
        layout.Column = FindLayoutColumn(key.ID, key.Instance);
        if (!layout.Column)
            continue; // a column this view does not have
        const TQuorLayoutNode* data = element.FindChild(TabularDataName);
        if (!ReadLayoutHeaderSettings(element, layout.Header))
            return RefuseLayout(
                QStringLiteral("Column %1 of the layout has a malformed header setting.").arg(key.ID));
        if (!data)
            return RefuseLayout(
                QStringLiteral("Column %1 of the layout has no TabularData element.").arg(key.ID));
        if (!ReadTabular(*data, layout))
            return RefuseLayout(
                QStringLiteral("Column %1 of the layout has a malformed visual index, width, sort "
                               "order or group index.")
                    .arg(key.ID));
        layouts.push_back(layout);
    }
    TOptionsLayout options;
    if (!ReadOptions(node, options))
        return RefuseLayout(QStringLiteral("The layout's options hold a malformed value."));
    if (!ReadLayoutExtras(node))
        return GetLayoutRefusal().isEmpty()
                   ? RefuseLayout(QStringLiteral("The layout does not fit this view."))
                   : false;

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
        if (layout.Width)
            ApplyLayoutWidth(column, *layout.Width);
    }
    ApplyLayoutExtras();
    ApplyLayoutPositions(
        layouts.size(), [&](std::size_t i) { return layouts[i].Column; },
        [&](std::size_t i) { return layouts[i].VisualIndex; },
        [&](std::size_t i) { return layouts[i].GroupIndex; });
    // Sorting: with rule positions the rules come back in their saved order; without, column by column.
    const bool ranked =
        std::any_of(layouts.begin(), layouts.end(), [](const TColumnLayout& l) { return l.SortIndex; });
    std::vector<TSavedRule> rules;
    std::vector<const TColumnLayout*> sorted;
    for (const TColumnLayout& layout : layouts)
        if (layout.SortOrder) {
            if (ranked && *layout.SortOrder != TQuorGridSortOrder::SortNone && layout.SortIndex &&
                layout.Column->GetGroupIndex() < 0)
                sorted.push_back(&layout);
            else if (*layout.SortOrder != layout.Column->GetSortOrder())
                layout.Column->SetSortOrder(*layout.SortOrder);
        }
    std::stable_sort(sorted.begin(), sorted.end(), [](const TColumnLayout* a, const TColumnLayout* b) {
        return *a->SortIndex < *b->SortIndex;
    });
    for (const TColumnLayout* layout : sorted)
        rules.emplace_back(layout->Column, *layout->SortOrder);
    ApplySortRules(GetModelController(), rules);
    TQuorGridTableViewOptions& viewOptions = GetOptions();
    if (options.GroupsHeader)
        viewOptions.SetGroupsHeader(*options.GroupsHeader);
    if (options.FooterSummary)
        viewOptions.SetFooterSummaryVisible(*options.FooterSummary);
    if (options.GroupSummary)
        viewOptions.SetGroupSummaryPlace(*options.GroupSummary);
    return true;
}

TQuorGridTableColumn* TQuorGridTableView::FindLayoutColumn(int modelColumn, int instance) const {
    for (int i = 0; i < GetColumnCount(); ++i) {
        TQuorGridTableColumn* column = GetTableColumn(i);
        if (column && column->GetDataBinding() && column->GetDataBinding()->GetColumn() == modelColumn &&
            instance-- == 0)
            return column;
    }
    return nullptr;
}

bool TQuorGridTableView::RefuseLayout(const QString& reason) {
    SetLayoutRefusal(reason);
    return false;
}

void TQuorGridTableView::ApplyLayoutPositions(
    std::size_t count, const std::function<TQuorGridTableColumn*(std::size_t)>& column,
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
        column(i)->SetVisualIndex(std::max(0, *visualIndex(i))); // below 0: first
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
