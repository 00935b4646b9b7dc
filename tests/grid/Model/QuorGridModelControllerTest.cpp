/*
 * Tests a grid model controller that turns a table model into an ordered records map, groups,
 * frozen rows and grid rows. Each test fills a two-column model of text and numbers, binds both
 * columns, and then drives the controller through sorting, grouping, filtering, focus and model
 * edits. The recording view captures the change flags of each notification cycle and can veto
 * group expansion. The final randomized test checks that incremental updates after edits give the
 * same state as a full rebuild.
 */
#include "GridTestSupport.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace Quor;
using namespace Quor::Test;
using Order = TQuorGridSortOrder;

namespace {

// Column indices of the table model; each binding and each filter value addresses its column
// through them.
constexpr int TextColumn = 0;
constexpr int NumberColumn = 1;

// The fixture wires a recording view, the controller and one binding per column, and gives the
// view both bindings so it can resolve them.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller takes ownership of the view; View stays a non-owning pointer for reading
        // recorded changes and setting the expansion hook.
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        Text = std::make_unique<TQuorGridModelDataBinding>(Controller.get(), TextColumn);
        Number = std::make_unique<TQuorGridModelDataBinding>(Controller.get(), NumberColumn);
        View->Bindings = {Text.get(), Number.get()};
    }
    // Appends every row before calling SetModel, so the controller first sees the model already
    // filled.
    void Fill(const std::vector<std::pair<QString, int>>& rows) {
        for (const auto& [text, number] : rows)
            Model.AddRow({Variant(text), Variant(qint64(number))});
        Controller->SetModel(&Model);
    }
    // A copy of the controller's records map: model row indices in their display order.
    std::vector<int> Records() const { return Controller->GetRecordsMap(); }
    // Each helper ends with Refresh, so the new rule is applied before the caller inspects the
    // result.
    void SortBy(TQuorGridModelDataBinding* binding, Order order) {
        Controller->SetSortOrder(binding, -1, order);
        Controller->Refresh();
    }
    // Groups sort ascending; case sensitivity defaults to off, so "a" and "A" share a group unless
    // a test asks otherwise.
    void GroupBy(TQuorGridModelDataBinding* binding, bool caseSensitive = false) {
        Controller->SetGroupOrder(binding, -1, Order::SortAscending, caseSensitive);
        Controller->Refresh();
    }

    // Declared first, so it is destroyed after the controller and bindings that still refer to it.
    TTableModel Model{2};
    TRecordingView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
    std::unique_ptr<TQuorGridModelDataBinding> Text;
    std::unique_ptr<TQuorGridModelDataBinding> Number;
};

// Rows are b, A, a, B at model rows 0 to 3, and every number is 0.
TEST_F(ControllerTest, TextSortIgnoresCaseAndTiesKeepModelOrderInBothDirections) {
    Fill({{"b", 0}, {"A", 0}, {"a", 0}, {"B", 0}});
    struct TCase {
        Order SortOrder;
        std::vector<int> Expected;
    };
    // Ascending gives the A/a pair (rows 1, 2) before the b/B pair (rows 0, 3). Descending puts
    // b/B first, and ties keep model order rather than reversing it, so 0, 3, 1, 2.
    for (const TCase& c :
         {TCase{Order::SortAscending, {1, 2, 0, 3}}, TCase{Order::SortDescending, {0, 3, 1, 2}}}) {
        SortBy(Text.get(), c.SortOrder);
        EXPECT_EQ(Records(), c.Expected);
        // Sorting by the number column leaves the order unchanged, because every number is 0.
        SortBy(Number.get(), c.SortOrder); // every row equal under the second rule too
        EXPECT_EQ(Records(), c.Expected);
        // Clears the sort so the next case starts from the model order.
        Controller->ClearSorting();
    }
}

TEST_F(ControllerTest, GroupsBreakByTheRulesCaseSensitivity) {
    Fill({{"b", 0}, {"A", 0}, {"a", 0}, {"B", 0}});
    GroupBy(Text.get(), true);
    ASSERT_EQ(Controller->ModelGroupCount(), 4);
    // The sorted order is A, a, b, B, because the sort ignores case. Case-sensitive grouping then
    // breaks at each neighbour whose case differs.
    const char* expected[] = {"A", "a", "b", "B"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Controller->ModelGroup(i)->GroupValue.ToString(), expected[i]);
    Controller->ClearGrouping();
    // Grouping is cleared first, so the new rule replaces the case-sensitive one rather than
    // adding to it.
    GroupBy(Text.get(), false);
    EXPECT_EQ(Controller->ModelGroupCount(), 2);
    Controller->CollapseAllGroup();
    // With case ignored there are two groups, and collapsing them leaves only their header rows in
    // the grid.
    EXPECT_EQ(Controller->GetGridRowCount(), 2) << "two collapsed groups";
}

// Text groups are x (rows 0, 2), y (rows 1, 3) and z (row 4).
TEST_F(ControllerTest, GridRowsOfCollapsedAndExpandedGroups) {
    Fill({{"x", 1}, {"y", 2}, {"x", 3}, {"y", 4}, {"z", 5}});
    GroupBy(Text.get());
    Controller->CollapseAllGroup();
    ASSERT_EQ(Controller->ModelGroupCount(), 3);
    // Indices below zero or at the grid row count give no row rather than failing.
    EXPECT_EQ(Controller->GetGridRow(-1), nullptr);
    EXPECT_EQ(Controller->GetGridRow(Controller->GetGridRowCount()), nullptr);
    ASSERT_TRUE(Controller->ExpandGroup(Controller->ModelGroup(1)));
    // x header, y header, y data (rows 1, 3), z header
    ASSERT_EQ(Controller->GetGridRowCount(), 5);
    const TQuorGridRowType G = TQuorGridRowType::GroupRow, D = TQuorGridRowType::DataRow;
    // A group header reports the model row of the group's first record, so the headers show 0, 1
    // and 4.
    const std::vector<std::pair<TQuorGridRowType, int>> expected = {{G, 0}, {G, 1}, {D, 1}, {D, 3}, {G, 4}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Controller->GetGridRow(i)->GetType(), expected[std::size_t(i)].first) << i;
        EXPECT_EQ(Controller->GetGridRow(i)->GetModelRowIndex(), expected[std::size_t(i)].second) << i;
    }
    // IsLast holds for the last data row of an expanded group and for the z header, which is the
    // last grid row. It does not hold for y's first data row.
    EXPECT_TRUE(Controller->GetGridRow(3)->IsLast());
    EXPECT_FALSE(Controller->GetGridRow(2)->IsLast());
    EXPECT_TRUE(Controller->GetGridRow(4)->IsLast());
}

TEST_F(ControllerTest, ExpansionSurvivesResortingAndTheFocusedRowsGroupOpens) {
    Fill({{"x", 1}, {"y", 2}, {"x", 3}, {"y", 4}, {"z", 5}});
    GroupBy(Text.get());
    Controller->CollapseAllGroup(); // the focus moves to the first group's header
    ASSERT_TRUE(Controller->ExpandGroup(Controller->ModelGroup(1))); // y
    // Re-sorting by number keeps the expansion state of each group. Inside y, row 3 (4) now comes
    // before row 1 (2).
    SortBy(Number.get(), Order::SortDescending);
    ASSERT_EQ(Controller->ModelGroupCount(), 3);
    EXPECT_FALSE(Controller->ModelGroup(0)->Expanded);
    EXPECT_TRUE(Controller->ModelGroup(1)->Expanded);
    EXPECT_EQ(Controller->GetGridRow(2)->GetModelRowIndex(), 3) << "descending inside the group";

    // Focus row 4 ("z", 5), then group by the number instead: only the focused row's group opens.
    const int row = Controller->EnsureVisible(4);
    // EnsureVisible returns the grid row of model row 4 after opening its collapsed z group, or a
    // negative value.
    ASSERT_GE(row, 0);
    Controller->SetCellFocus(Controller->GetGridRow(row), 0);
    Controller->ClearGrouping();
    // Every number differs, so there are five groups. Only the group holding the focused record
    // (value 5) opens, and the focus stays on model row 4.
    GroupBy(Number.get());
    ASSERT_EQ(Controller->ModelGroupCount(), 5);
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(Controller->ModelGroup(g)->Expanded, Controller->ModelGroup(g)->GroupValue.ToInt64() == 5)
            << g;
    EXPECT_EQ(Controller->GetFocusedRow()->GetModelRowIndex(), 4);
}

TEST_F(ControllerTest, RefusedExpansionKeepsTheGroupCollapsed) {
    Fill({{"x", 1}, {"y", 2}});
    GroupBy(Text.get());
    Controller->CollapseAllGroup();
    // The view hook refuses every expansion.
    View->AllowExpand = [](TQuorGridModelGroup*) { return false; };
    EXPECT_FALSE(Controller->ExpandGroup(Controller->ModelGroup(0)));
    EXPECT_FALSE(Controller->ModelGroup(0)->Expanded);
    // Making model row 1 visible needs its group opened, which the hook refuses, so the result is
    // -1.
    EXPECT_EQ(Controller->EnsureVisible(1), -1);
}

// Rows are c, a, b, a, b; model row 2 ("b") is frozen at the top and model row 1 ("a") at the
// bottom.
TEST_F(ControllerTest, FrozenRowsStayAtTheEndsOutsideGroupsWhateverTheSort) {
    Fill({{"c", 1}, {"a", 2}, {"b", 3}, {"a", 4}, {"b", 5}});
    Controller->AddModelRowToFrozenFilter(2, TQuorGridRowFrozenPlace::FrozenTop);
    Controller->AddModelRowToFrozenFilter(1, TQuorGridRowFrozenPlace::FrozenBottom);
    // In both directions the frozen records stay at the two ends of the records map, whatever
    // their text.
    for (Order order : {Order::SortAscending, Order::SortDescending}) {
        SortBy(Text.get(), order);
        EXPECT_EQ(Records().front(), 2);
        EXPECT_EQ(Records().back(), 1);
    }
    GroupBy(Text.get());
    EXPECT_EQ(Controller->GetFrozenTopGridRowCount(), 1);
    EXPECT_EQ(Controller->GetFrozenBottomGridRowCount(), 1);
    // The top frozen row belongs to no group and is the first grid row.
    EXPECT_EQ(Controller->GetGridRow(0)->GetModelGroup(), nullptr);
    EXPECT_EQ(Controller->GetGridRow(0)->GetModelRowIndex(), 2);
    const int last = Controller->GetGridRowCount() - 1;
    EXPECT_EQ(Controller->GetGridRow(last)->GetModelRowIndex(), 1);
    EXPECT_TRUE(Controller->GetGridRow(last)->IsFrozen());
    // The groups ("a" with row 3 only, "b", "c") close before the bottom-frozen "a".
    EXPECT_EQ(Controller->ModelGroupCount(), 3);
    // FirstRecord and LastRecord are positions in the records map. Group "a" spans one position,
    // because its other record is frozen at the bottom.
    EXPECT_EQ(Controller->ModelGroup(0)->LastRecord - Controller->ModelGroup(0)->FirstRecord, 0);
}

// Mend: frozen rows are renumbered with the model, so removing a row above never pins another record.
TEST_F(ControllerTest, FrozenRowsFollowTheirRecordWhenRowsAreRemovedOrInsertedAbove) {
    Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    Controller->AddModelRowToFrozenFilter(2, TQuorGridRowFrozenPlace::FrozenTop); // "c"
    // Removing model row 0 moves "c" from row 2 to row 1. The frozen entry follows it without a
    // refresh.
    Model.Remove(0);
    ASSERT_EQ(Controller->GetFrozenTopGridRowCount(), 1);
    EXPECT_EQ(Controller->GetGridRow(0)->GetModelRowIndex(), 1);
    Controller->Refresh(); // a full rebuild reads the frozen filter again
    EXPECT_EQ(Controller->GetGridRow(0)->GetModelRowIndex(), 1);
    Model.Insert(0, {Variant("z"), Variant(qint64(0))});
    Controller->Refresh();
    // Inserting at the top moves "c" to row 2, and the frozen row still reads "c".
    EXPECT_EQ(Controller->GetGridRow(0)->GetModelRowIndex(), 2);
    Variant value;
    Controller->GetModelValue(TextColumn, Controller->GetGridRow(0)->GetModelRowIndex(), value,
                              TModelItemDataRole::DisplayRole);
    EXPECT_EQ(value.ToString(), "c");
}

// Mend: a frozen row that a data change makes fail the filter leaves the counters right.
TEST_F(ControllerTest, FrozenRowFilteredOutByAnEditKeepsCountersRight) {
    // The filter keeps rows whose number is below 10, so all three pass at first.
    Fill({{"a", 1}, {"b", 2}, {"c", 3}});
    auto group = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
    group->AddValue(NumberColumn, TModelItemDataRole::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                    TQuorGridFilterValueOperator::FilterLess, Variant(qint64(10)));
    Controller->GetFilter().SetCondition(std::move(group));
    Controller->GetFilter().SetActive(true);
    Controller->AddModelRowToFrozenFilter(1, TQuorGridRowFrozenPlace::FrozenTop);
    ASSERT_EQ(Controller->GetFrozenTopGridRowCount(), 1);
    // Raising row 1 to 50 fails the filter, so it drops out of both the frozen count and the
    // records map.
    Model.Change(1, NumberColumn, Variant(qint64(50)));
    EXPECT_EQ(Controller->GetFrozenTopGridRowCount(), 0);
    EXPECT_EQ(Records(), (std::vector<int>{0, 2}));
    // Once it passes again, it returns as a frozen top row, so its frozen place is kept while it
    // is filtered out.
    Model.Change(1, NumberColumn, Variant(qint64(5)));
    EXPECT_EQ(Controller->GetFrozenTopGridRowCount(), 1);
    EXPECT_EQ(Records().front(), 1);
}

// Mend: a change for a model row outside the records map (or outside the model) is ignored safely.
TEST_F(ControllerTest, ChangeOfARowOutsideTheRecordsIsSafe) {
    Fill({{"a", 1}, {"b", 2}});
    SortBy(Text.get(), Order::SortAscending);
    // Row 7 is past the end of a two-row model; the records map must stay as it was.
    Model.DataChangedEvent(TModelIndex::Create(&Model, 7, TextColumn));
    EXPECT_EQ(Records(), (std::vector<int>{0, 1}));
}

// Each test step below should give exactly one notification cycle, and each part checks the flags
// that cycle carries.
TEST_F(ControllerTest, ChangeFlagsPerCycle) {
    Fill({{"x", 1}, {"y", 2}, {"x", 3}});
    GroupBy(Text.get());
    Controller->CollapseAllGroup();
    View->Changes.clear();
    // Expanding a group changes grouping and rows but not sorting.
    Controller->ExpandGroup(Controller->ModelGroup(0));
    ASSERT_EQ(View->Changes.size(), 1u);
    EXPECT_EQ(View->Changes[0] & (ccfGroupingChanged | ccfRowsChanged), ccfGroupingChanged | ccfRowsChanged);
    EXPECT_FALSE(View->Changes[0] & ccfSortingChanged);

    View->Changes.clear();
    const std::vector<int> before = Records();
    // The number column is neither sorted, grouped nor filtered, so only the data flag is expected
    // and the order stays as it was.
    Model.Change(0, NumberColumn, Variant(qint64(99))); // neither sorted, grouped nor filtered
    ASSERT_EQ(View->Changes.size(), 1u);
    EXPECT_TRUE(View->Changes[0] & ccfDataChanged);
    EXPECT_EQ(Records(), before);

    View->Changes.clear();
    const int calculations = Controller->GetSummary().GetRecalculationCount();
    // Between BeginUpdate and EndUpdate, Refresh and a model edit neither notify the view nor
    // recalculate the summary.
    Controller->BeginUpdate();
    Controller->Refresh();
    Model.Change(1, TextColumn, Variant("a"));
    EXPECT_TRUE(View->Changes.empty()) << "no cycle inside a bracket";
    EXPECT_EQ(Controller->GetSummary().GetRecalculationCount(), calculations);
    // EndUpdate sends one combined cycle with the sorting and data flags, and the summary is
    // recalculated once.
    Controller->EndUpdate();
    ASSERT_EQ(View->Changes.size(), 1u);
    EXPECT_EQ(View->Changes[0] & (ccfSortingChanged | ccfDataChanged), ccfSortingChanged | ccfDataChanged);
    EXPECT_EQ(Controller->GetSummary().GetRecalculationCount(), calculations + 1)
        << "one calculation a cycle";
}

TEST_F(ControllerTest, RemovingTheFocusedRowFocusesTheFirstRow) {
    Fill({{"a", 1}, {"b", 2}, {"c", 3}});
    Controller->SetCellFocus(Controller->GetGridRow(1), 0);
    ASSERT_EQ(Controller->GetFocusedRowIndex(), 1);
    View->Changes.clear();
    // Removing the focused model row moves the focus to grid row 0, and the last cycle carries the
    // focus flag.
    Model.Remove(1);
    EXPECT_EQ(Controller->GetFocusedRowIndex(), 0);
    ASSERT_FALSE(View->Changes.empty());
    EXPECT_TRUE(View->Changes.back() & ccfFocusChanged);
}

// After random inserts, removals and edits with sorting, grouping and a filter on, the incremental state
// equals a fresh rebuild, and the sort agrees with the comparison read through the bindings.
TEST_F(ControllerTest, IncrementalStateEqualsAFreshRebuild) {
    // The fixed seed makes every run replay the same steps.
    std::mt19937 random(1234);
    // Returns a value from 0 to n - 1.
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    const QString words[] = {"alpha", "Beta", "beta", "gamma", "Alpha", "delta"};
    // About one row in eight gets a Null text; the rest pick one of the words, several of which
    // differ only in case.
    const auto row = [&] {
        return std::vector<Variant>{pick(8) == 0 ? Variant::Null() : Variant(words[pick(6)]),
                                    Variant(qint64(pick(20)))};
    };
    for (int i = 0; i < 40; ++i)
        Model.AddRow(row());
    Controller->SetModel(&Model);
    // Records are grouped by text, sorted by number descending, and filtered to numbers of at
    // least 3.
    Controller->SetGroupOrder(Text.get(), -1, Order::SortAscending);
    Controller->SetSortOrder(Number.get(), -1, Order::SortDescending);
    auto group = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
    group->AddValue(NumberColumn, TModelItemDataRole::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                    TQuorGridFilterValueOperator::FilterGreaterEqual, Variant(qint64(3)));
    Controller->GetFilter().SetCondition(std::move(group));
    Controller->GetFilter().SetActive(true);
    Controller->Refresh();

    for (int step = 0; step < 300; ++step) {
        const int count = Model.GetRowCount(TModelIndex::Null());
        switch (pick(3)) {
        case 0:
            // The insert position may equal the count, which appends the row.
            Model.Insert(pick(count + 1), row());
            break;
        case 1:
            // Removal needs at least two rows, so the model never becomes empty and pick is never
            // called with zero.
            if (count > 1)
                Model.Remove(pick(count));
            break;
        default:
            // The edited column is random, and the new value is text, Null or a number, so either
            // column can end up holding either type.
            Model.Change(pick(count), pick(2), pick(2) ? row()[0] : Variant(qint64(pick(20))));
            break;
        }
        const std::vector<int> incremental = Records();
        std::vector<std::pair<int, int>> incrementalGroups;
        for (int g = 0; g < Controller->ModelGroupCount(); ++g)
            incrementalGroups.emplace_back(Controller->ModelGroup(g)->FirstRecord,
                                           Controller->ModelGroup(g)->LastRecord);
        // Each pair of neighbours must compare strictly less, so the comparison never finds two
        // records equal.
        for (std::size_t i = 1; i < incremental.size(); ++i)
            ASSERT_LT(Controller->CompareRecords(incremental[i - 1], incremental[i]), 0) << "step " << step;
        // The incremental records map and group spans are recorded before Refresh rebuilds them,
        // so the two can be compared.
        Controller->Refresh();
        ASSERT_EQ(incremental, Records()) << "step " << step;
        std::vector<std::pair<int, int>> fresh;
        for (int g = 0; g < Controller->ModelGroupCount(); ++g)
            fresh.emplace_back(Controller->ModelGroup(g)->FirstRecord, Controller->ModelGroup(g)->LastRecord);
        ASSERT_EQ(incrementalGroups, fresh) << "step " << step;
    }
}

} // namespace

namespace {

// Groups of a full rebuild break where the sort keys change; clear values share a key, so Null and
// Unassigned neighbours are still told apart by the comparison (which never finds them equal).
TEST_F(ControllerTest, GroupsFromSortKeysKeepNullAndUnassignedApart) {
    // Model rows 0 to 5 hold Null, Unassigned, Null, "a", "A" and Unassigned.
    const Variant texts[] = {Variant::Null(), Variant(), Variant::Null(), "a", "A", Variant()};
    for (const Variant& text : texts)
        Model.AddRow({text, Variant(qint64(0))});
    Controller->SetModel(&Model);
    GroupBy(Text.get());
    // Both clear kinds share a sort key and keep model order (0, 1, 2, 5) ahead of "a" and "A".
    EXPECT_EQ(Records(), (std::vector<int>{0, 1, 2, 5, 3, 4}));
    std::vector<std::pair<int, int>> groups;
    for (int g = 0; g < Controller->ModelGroupCount(); ++g)
        groups.emplace_back(Controller->ModelGroup(g)->FirstRecord, Controller->ModelGroup(g)->LastRecord);
    // Positions 0 to 3 are each their own group, because Null and Unassigned never compare equal.
    // Positions 4 and 5 ("a", "A") share one group.
    EXPECT_EQ(groups, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}}));
    EXPECT_EQ(Controller->ModelGroup(4)->GroupValue.ToString(), "a") << "the group shows its first record";
}

} // namespace
