/*
 * Exercises the summary owned by a grid model controller over a three-column table of region,
 * product and amount. It covers footer and group settings, the result each summary kind yields,
 * when results are computed or kept, and how settings go when a data binding is removed. The
 * fixture builds the controller over a recording view with one data binding per column. Each test
 * fills the model, sets grouping, filters or summary settings, and reads footer or group values
 * back, often as text through SummaryValueText. Counters such as GetGroupCalculationCount,
 * GetRecalculationCount and OnCalculate show which actions recompute and which leave results as
 * they are.
 */
#include "GridTestSupport.h"

#include "Platform/QuorServiceDoubles.h"

#include <gtest/gtest.h>

using namespace Quor;
using namespace Quor::Test;
using S = TQuorGridSummaryType;
using R = TModelItemDataRole;
using Order = TQuorGridSortOrder;

namespace {

// Row vectors passed to Fill list their values in this column order, and Bindings is indexed by
// the same numbers.
constexpr int RegionColumn = 0;
constexpr int ProductColumn = 1;
constexpr int AmountColumn = 2;

class SummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller takes ownership of the view; View keeps a raw pointer that is valid only
        // while Controller lives.
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        // Off by default so recalculation leaves the cursor alone; the last test turns it on to
        // check the wait cursor.
        Controller->SetShowWaitCursor(false);
        for (int column = 0; column < 3; ++column)
            Bindings.push_back(std::make_unique<TQuorGridModelDataBinding>(Controller.get(), column));
    }
    // Adds all rows before attaching the model, so the controller sees the full table when
    // SetModel runs.
    void Fill(const std::vector<std::vector<Variant>>& rows) {
        for (const auto& row : rows)
            Model.AddRow(row);
        Controller->SetModel(&Model);
    }
    TQuorGridModelDataBinding* Region() { return Bindings[RegionColumn].get(); }
    TQuorGridModelDataBinding* Product() { return Bindings[ProductColumn].get(); }
    TQuorGridModelDataBinding* Amount() { return Bindings[AmountColumn].get(); }
    TQuorGridSummary& Summary() { return Controller->GetSummary(); }
    TQuorGridSummaryValue Footer(TQuorGridModelDataBinding* binding) {
        return Summary().GetFooterSummaryValue(binding);
    }

    // Declared before Controller and Bindings, so it is destroyed after them.
    TTableModel Model{3};
    TRecordingView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
    std::vector<std::unique_ptr<TQuorGridModelDataBinding>> Bindings;
};

TEST_F(SummaryTest, CountSkipsValuesThatCannotBeRead) {
    std::vector<std::vector<Variant>> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back({"r", "p", i});
    Fill(rows);
    // Cells listed as (row, column) cannot be read; with rows 3 and 7 unreadable, 8 of the 10
    // amounts are counted.
    Model.Unreadable = {{3, AmountColumn}, {7, AmountColumn}};
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummaryCount);
    EXPECT_EQ(Footer(Amount()).Count, 8);
    EXPECT_EQ(SummaryValueText(Footer(Amount())), "8");
}

TEST_F(SummaryTest, KindsOverTheShownRecords) {
    struct TCase {
        const char* Name;
        std::vector<Variant> Values;
        S Kind;
        Variant Expected;
        int Count;
        const char* Text;
    };
    // For the sum case, 1 + 2.5 + FromScaled(5000) = 4, so the scaled currency 5000 adds 0.5. For
    // average, Value holds the sum 3.0 and only the text divides by Count 2 to show 1.5. In max, x
    // and X tie and the later X wins.
    const TCase cases[] = {
        {"min ignores case", {"b", "A", "c"}, S::SummaryMin, "A", 3, "MIN=A"},
        {"min of B and a", {"B", "a"}, S::SummaryMin, "a", 2, "MIN=a"},
        {"max takes the last of equals", {"x", "X", "b"}, S::SummaryMax, "X", 3, "MAX=X"},
        {"sum as doubles", {1, 2.5, TCurrency::FromScaled(5000)}, S::SummarySum, 4.0, 3, "SUM=4"},
        {"sum counts texts without numbers as 0", {1, "abc", "2"}, S::SummarySum, 3.0, 3, "SUM=3"},
        {"average divides when shown", {1, 2}, S::SummaryAverage, 3.0, 2, "AVG=1.5"},
        {"null counts and orders first", {3, Variant::Null(), 1}, S::SummaryMin, Variant::Null(), 3, "MIN="},
        {"count", {1, Variant::Null(), 3}, S::SummaryCount, qint64(3), 3, "3"},
    };
    for (const TCase& c : cases) {
        TTableModel model(3);
        for (const Variant& value : c.Values)
            model.AddRow({"r", "p", value});
        // Each case uses its own local model, which is detached again before the loop iteration
        // destroys it.
        Controller->SetModel(&model);
        Summary().SetFooterSetting(Amount(), R::DisplayRole, c.Kind);
        const TQuorGridSummaryValue result = Footer(Amount());
        EXPECT_EQ(result.SummaryType, c.Kind) << c.Name;
        EXPECT_EQ(result.Count, c.Count) << c.Name;
        // The type check stops an integer 3 from passing for the double 3.0.
        EXPECT_TRUE(result.Value.VarType() == c.Expected.VarType() && result.Value == c.Expected) << c.Name;
        EXPECT_EQ(SummaryValueText(result), c.Text) << c.Name;
        Controller->SetModel(nullptr);
    }
}

// Mend: an average of nothing shows the empty text instead of dividing by zero.
TEST_F(SummaryTest, AverageOfNothingIsEmpty) {
    Fill({{"r", "p", 1}});
    Model.Unreadable = {{0, AmountColumn}};
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummaryAverage);
    EXPECT_EQ(Footer(Amount()).Count, 0);
    EXPECT_EQ(SummaryValueText(Footer(Amount())), "");
    // A default-constructed value has no summary and also shows as empty text.
    EXPECT_EQ(SummaryValueText(TQuorGridSummaryValue{}), "") << "no summary";
}

TEST_F(SummaryTest, GroupingColumnSettingsOverrideTheDefaults) {
    Fill({{"north", "a", 1}, {"north", "b", 2}, {"south", "a", 4}, {"south", "a", 8}});
    Controller->SetGroupOrder(Region(), -1, Order::SortAscending);
    Controller->SetGroupOrder(Product(), -1, Order::SortAscending);
    Controller->Refresh();
    // The default sums Amount under every grouping column, and the None setting for Region
    // overrides it for region groups only.
    Summary().SetDefaultGroupSetting(Amount(), R::DisplayRole, S::SummarySum);
    Summary().SetGroupSetting(Region(), Amount(), S::SummaryNone, R::DisplayRole);
    std::vector<TQuorGridSummaryGroupSetting*> settings;
    Summary().GetGroupSummarySettings(Region(), settings);
    EXPECT_TRUE(settings.empty()) << "None under Region hides the default";
    Summary().GetGroupSummarySettings(Product(), settings);
    ASSERT_EQ(settings.size(), 1u);
    const auto sums = [&] {
        std::vector<std::pair<int, double>> result; // (depth, sum) per group
        for (int g = 0; g < Controller->ModelGroupCount(); ++g) {
            const TQuorGridModelGroup* group = Controller->ModelGroup(g);
            const TQuorGridSummaryValue value = Summary().GetGroupSummaryValue(group, Amount());
            if (group->Depth == 0)
                EXPECT_EQ(value.SummaryType, S::SummaryNone) << "Region groups show no Amount sum";
            else
                result.emplace_back(group->Depth, value.Value.ToDouble());
        }
        return result;
    };
    // One entry per product group: north/a = 1, north/b = 2 and south/a = 4 + 8 = 12.
    const std::vector<std::pair<int, double>> expected = {{1, 1}, {1, 2}, {1, 12}};
    EXPECT_EQ(sums(), expected);
    Controller->CollapseAllGroup();
    EXPECT_EQ(sums(), expected) << "collapsed groups keep their results";
    // Setting the default to None removes it instead of storing a None entry.
    Summary().SetDefaultGroupSetting(Amount(), R::DisplayRole, S::SummaryNone);
    EXPECT_EQ(Summary().GetDefaultGroupSettingsCount(), 0);
}

// Group results are kept only for groups whose grouping column has settings and only for the columns they
// summarise; showing or hiding rows by expanding and collapsing groups leaves them as they are.
TEST_F(SummaryTest, GroupResultsAreKeptOnlyWhereSettingsApplyAndSurviveExpandAndCollapse) {
    Fill({{"north", "a", 1}, {"north", "b", 2}, {"north", "b", 3}, {"south", "a", 4}, {"south", "c", 8}});
    Controller->SetGroupOrder(Region(), -1, Order::SortAscending);
    Controller->SetGroupOrder(Product(), -1, Order::SortAscending);
    Controller->Refresh();
    ASSERT_EQ(Controller->ModelGroupCount(), 6) << "2 regions, 4 products under them";
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummarySum);
    // A footer setting alone creates no per-group results.
    EXPECT_EQ(Summary().GetGroupResultCount(), 0) << "no group settings, no group results";
    EXPECT_EQ(Summary().GetGroupCalculationCount(), 0);

    Summary().SetGroupSetting(Product(), Amount(), S::SummarySum, R::DisplayRole);
    EXPECT_EQ(Summary().GetGroupResultCount(), 4) << "one result per product group, none for regions";
    Summary().SetGroupSetting(Region(), Product(), S::SummaryCount, R::DisplayRole);
    Summary().SetGroupSetting(Region(), Amount(), S::SummaryMax, R::DisplayRole);
    // Two region groups with two columns each, plus four product groups with one column each.
    EXPECT_EQ(Summary().GetGroupResultCount(), 2 * 2 + 4);
    const auto results = [&] {
        std::vector<std::string> texts; // per group: Product's result, then Amount's
        for (int g = 0; g < Controller->ModelGroupCount(); ++g)
            for (TQuorGridModelDataBinding* binding : {Product(), Amount()})
                texts.push_back(
                    SummaryValueText(Summary().GetGroupSummaryValue(Controller->ModelGroup(g), binding))
                        .toStdString());
        return texts;
    };
    // Groups come depth-first: north, north/a, north/b, south, south/a, south/c. North counts 3
    // products with a maximum amount of 3, and north/b sums 2 + 3 = 5. Product groups have no
    // Product setting, so their first text is empty.
    const std::vector<std::string> expected = {"3", "MAX=3", "", "SUM=1", "", "SUM=5",
                                               "2", "MAX=8", "", "SUM=4", "", "SUM=8"};
    EXPECT_EQ(results(), expected);
    EXPECT_EQ(SummaryValueText(Summary().GetGroupSummaryValue(Controller->ModelGroup(0), Region())), "")
        << "a column without a setting has no result";

    const long long calculated = Summary().GetGroupCalculationCount();
    const int recalculations = Summary().GetRecalculationCount();
    Controller->CollapseAllGroup();
    Controller->ExpandGroup(Controller->ModelGroup(0));
    Controller->CollapseGroup(Controller->ModelGroup(0));
    Controller->ExpandAllGroup();
    EXPECT_EQ(Summary().GetGroupCalculationCount(), calculated) << "expanding and collapsing compute nothing";
    EXPECT_EQ(Summary().GetRecalculationCount(), recalculations);
    EXPECT_EQ(results(), expected);

    // Changing row 0's amount from 1 to 10 recomputes all 8 group results, and the footer becomes
    // 10 + 2 + 3 + 4 + 8 = 27.
    Model.Change(0, AmountColumn, 10);
    EXPECT_EQ(Summary().GetGroupCalculationCount(), calculated + 8) << "a data change recomputes them";
    EXPECT_EQ(SummaryValueText(Summary().GetFooterSummaryValue(Amount())), "SUM=27");
    // Index 1 is north's Amount maximum, which is now 10.
    EXPECT_EQ(results()[1], "MAX=10");

    Summary().SetGroupSetting(Product(), Amount(), S::SummaryNone, R::DisplayRole);
    Summary().SetGroupSetting(Region(), Product(), S::SummaryNone, R::DisplayRole);
    Summary().SetGroupSetting(Region(), Amount(), S::SummaryNone, R::DisplayRole);
    EXPECT_EQ(Summary().GetGroupResultCount(), 0);
    // With every group setting set to None, all 12 texts are empty.
    EXPECT_EQ(results(), std::vector<std::string>(12));
}

TEST_F(SummaryTest, FilteringChangesTheFooterAndEachCycleRecalculatesOnce) {
    Fill({{"north", "a", 1}, {"north", "b", 2}, {"south", "a", 4}});
    int calculations = 0;
    Summary().OnCalculate = [&](TQuorGridSummary*) { ++calculations; };
    Controller->Refresh();
    EXPECT_EQ(calculations, 0) << "raised only when some setting exists";
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummarySum);
    EXPECT_EQ(Footer(Amount()).Value.ToDouble(), 7);
    const int before = Summary().GetRecalculationCount();
    // The filter, the new footer setting and the refresh fall inside one update bracket, and
    // together they cost a single recalculation.
    Controller->BeginUpdate();
    auto root = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
    root->AddValue(RegionColumn, R::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                   TQuorGridFilterValueOperator::FilterEqual, "north");
    Controller->GetFilter().SetCondition(std::move(root));
    Controller->GetFilter().SetActive(true);
    Summary().SetFooterSetting(Product(), R::DisplayRole, S::SummaryMax);
    Controller->Refresh();
    Controller->EndUpdate();
    EXPECT_EQ(Summary().GetRecalculationCount(), before + 1);
    // Only the north rows remain, so the amounts sum to 1 + 2 = 3 and b is the largest product.
    EXPECT_EQ(Footer(Amount()).Value.ToDouble(), 3);
    EXPECT_EQ(Footer(Product()).Value.ToString(), "b");
    Model.Change(0, AmountColumn, 10);
    EXPECT_EQ(Footer(Amount()).Value.ToDouble(), 12) << "a data change marks the results";
    EXPECT_GE(calculations, 3);
}

TEST_F(SummaryTest, MarkingByColumnAndRemovingAColumn) {
    Fill({{"north", "a", 1}});
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummarySum);
    Summary().SetGroupSetting(Region(), Product(), S::SummaryCount, R::DisplayRole);
    Summary().SetGroupSetting(Product(), Amount(), S::SummaryMax, R::DisplayRole);
    Summary().SetDefaultGroupSetting(Region(), R::DisplayRole, S::SummaryCount);
    Controller->Refresh();
    struct TCase {
        int Column;
        bool Marks;
    };
    // Column 7 is used by no setting, so marking it leaves the summary unchanged; -1 marks it as
    // well.
    for (const TCase& c : {TCase{AmountColumn, true}, TCase{ProductColumn, true}, TCase{RegionColumn, true},
                           TCase{7, false}, TCase{-1, true}}) {
        // Calculating first clears the changed state, so each case sees only the effect of its own
        // MarkChanged.
        Summary().Calculate();
        Summary().MarkChanged(c.Column);
        EXPECT_EQ(Summary().IsChanged(), c.Marks) << c.Column;
    }
    Summary().RemoveForDataBinding(Product());
    EXPECT_EQ(Summary().GetGroupSettingsCount(Region()), 0) << "the map that mentioned it goes";
    EXPECT_EQ(Summary().GetGroupSettingsCount(Product()), 0) << "its own grouping map goes";
    EXPECT_EQ(Summary().GetDefaultGroupSettingsCount(), 1);
    EXPECT_EQ(Summary().GetFooterSettingsCount(), 1);
    Summary().RemoveForDataBinding(Amount());
    EXPECT_EQ(Summary().GetFooterSettingsCount(), 0);
    // Index 0 on an empty footer list yields nullptr.
    EXPECT_EQ(Summary().GetFooterSetting(0), nullptr);
}

} // namespace

TEST_F(SummaryTest, RecalculationShowsTheWaitCursorWhenTheControllerAsks) {
    Fill({{"r", "p", 1}, {"r", "p", 2}});
    for (const bool show : {false, true}) {
        // Each pass gets fresh scoped services, and setting the I-beam first lets the test check
        // that the cursor is put back after recalculation.
        TQuorScopedServices services;
        services.Cursor().SetCursor(crIBeam);
        Controller->SetShowWaitCursor(show);
        // A different kind in each pass makes the second call a real change of setting rather than
        // a repeat.
        Summary().SetFooterSetting(Amount(), R::DisplayRole, show ? S::SummarySum : S::SummaryMax);
        EXPECT_EQ(services.Cursor().History().contains(crHourGlass), show);
        EXPECT_EQ(services.Cursor().GetCursor(), crIBeam); // restored
    }
}
