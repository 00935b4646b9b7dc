/*
 * Tests the grid summary: footer results over the shown records, group results per grouping
 * column, and when either is computed. SummaryTest drives a controller over a three-column table
 * model of region, product and amount. It sets footer, group and default group settings and reads
 * results back as values and as SummaryValueText. SummaryNumbersTest builds two controllers over
 * the same rows, one reading a memory data set through a counting data-source model, the other a
 * table model filled value by value. Results from the two must match to the bit, and the count
 * shows when columns are read as numbers.
 */
#include "DataTestSupport.h"
#include "GridTestSupport.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/MemDataSet.h"
#include "Platform/QuorServiceDoubles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

using namespace Quor;
using namespace Quor::Test;
using S = TQuorGridSummaryType;
using R = TModelItemDataRole;
using Order = TQuorGridSortOrder;

namespace {

// Column indices of the three-column model, in the order of each row's values.
constexpr int RegionColumn = 0;
constexpr int ProductColumn = 1;
constexpr int AmountColumn = 2;

class SummaryTest : public ::testing::Test {
protected:
    // The wait cursor is off, so only the test that turns it on sees cursor changes. Unlike the
    // selection fixture, the view here gets no binding list.
    void SetUp() override {
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        Controller->SetShowWaitCursor(false);
        for (int column = 0; column < 3; ++column)
            Bindings.push_back(std::make_unique<TQuorGridModelDataBinding>(Controller.get(), column));
    }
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
    // Rows 3 and 7 of the amount column fail to read, so 10 values give a count of 8, shown as the
    // bare number.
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
    // Value is what the summary holds and Text is what it shows. Strings compare ignoring case, so
    // 'A' is below 'b', and a tie of 'x' with 'X' keeps the later 'X'. Currency scaled 5000 counts
    // as 0.5, so 1 + 2.5 + 0.5 gives 4; 'abc' adds 0 and '2' adds 2. For the average, the held
    // value is the sum 3, and only the text divides it by the count to show 1.5.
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
        Controller->SetModel(&model);
        Summary().SetFooterSetting(Amount(), R::DisplayRole, c.Kind);
        const TQuorGridSummaryValue result = Footer(Amount());
        EXPECT_EQ(result.SummaryType, c.Kind) << c.Name;
        EXPECT_EQ(result.Count, c.Count) << c.Name;
        // Type and value must both match, so a count held as qint64 3 is not taken for the double
        // 3.
        EXPECT_TRUE(result.Value.VarType() == c.Expected.VarType() && result.Value == c.Expected) << c.Name;
        EXPECT_EQ(SummaryValueText(result), c.Text) << c.Name;
        // The local model dies at the end of the iteration, so the controller lets go of it first.
        Controller->SetModel(nullptr);
    }
}

// Mend: an average of nothing shows the empty text instead of dividing by zero.
TEST_F(SummaryTest, AverageOfNothingIsEmpty) {
    Fill({{"r", "p", 1}});
    Model.Unreadable = {{0, AmountColumn}};
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummaryAverage);
    // The only value failed to read, so the count is 0 and no quotient is shown; a default-built
    // value also shows as empty.
    EXPECT_EQ(Footer(Amount()).Count, 0);
    EXPECT_EQ(SummaryValueText(Footer(Amount())), "");
    EXPECT_EQ(SummaryValueText(TQuorGridSummaryValue{}), "") << "no summary";
}

TEST_F(SummaryTest, GroupingColumnSettingsOverrideTheDefaults) {
    Fill({{"north", "a", 1}, {"north", "b", 2}, {"south", "a", 4}, {"south", "a", 8}});
    // Region groups are depth 0 and the product groups under them depth 1.
    Controller->SetGroupOrder(Region(), -1, Order::SortAscending);
    Controller->SetGroupOrder(Product(), -1, Order::SortAscending);
    Controller->Refresh();
    // The default applies under every grouping column, but the Region-specific None takes
    // precedence and removes the sum from region groups.
    Summary().SetDefaultGroupSetting(Amount(), R::DisplayRole, S::SummarySum);
    Summary().SetGroupSetting(Region(), Amount(), S::SummaryNone, R::DisplayRole);
    std::vector<TQuorGridSummaryGroupSetting*> settings;
    Summary().GetGroupSummarySettings(Region(), settings);
    EXPECT_TRUE(settings.empty()) << "None under Region hides the default";
    Summary().GetGroupSummarySettings(Product(), settings);
    ASSERT_EQ(settings.size(), 1u);
    // Walks the groups in index order, collecting product sums and checking that region groups
    // report no summary.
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
    // north/a holds 1, north/b holds 2, and south/a holds 4 + 8 = 12.
    const std::vector<std::pair<int, double>> expected = {{1, 1}, {1, 2}, {1, 12}};
    EXPECT_EQ(sums(), expected);
    Controller->CollapseAllGroup();
    EXPECT_EQ(sums(), expected) << "collapsed groups keep their results";
    // Setting the default to None removes it rather than storing a None entry.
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
    // north has products a and b and south has a and c, making 2 region groups and 4 product
    // groups.
    ASSERT_EQ(Controller->ModelGroupCount(), 6) << "2 regions, 4 products under them";
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummarySum);
    // A footer setting alone stores no group results.
    EXPECT_EQ(Summary().GetGroupResultCount(), 0) << "no group settings, no group results";
    EXPECT_EQ(Summary().GetGroupCalculationCount(), 0);

    Summary().SetGroupSetting(Product(), Amount(), S::SummarySum, R::DisplayRole);
    EXPECT_EQ(Summary().GetGroupResultCount(), 4) << "one result per product group, none for regions";
    Summary().SetGroupSetting(Region(), Product(), S::SummaryCount, R::DisplayRole);
    Summary().SetGroupSetting(Region(), Amount(), S::SummaryMax, R::DisplayRole);
    // Two settings under each of the 2 regions plus one under each of the 4 products give 8
    // results.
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
    // Groups in index order are north, north/a, north/b, south, south/a and south/c, each giving
    // its Product result and then its Amount result. north counts 3 products with largest amount
    // 3, north/b sums 2 + 3 = 5, and south counts 2 with largest 8. Product groups have no Product
    // setting, so they show empty, and a count shows bare.
    const std::vector<std::string> expected = {"3", "MAX=3", "", "SUM=1", "", "SUM=5",
                                               "2", "MAX=8", "", "SUM=4", "", "SUM=8"};
    EXPECT_EQ(results(), expected);
    EXPECT_EQ(SummaryValueText(Summary().GetGroupSummaryValue(Controller->ModelGroup(0), Region())), "")
        << "a column without a setting has no result";

    // Counts taken before expanding and collapsing, so the comparison after them shows they
    // compute nothing.
    const long long calculated = Summary().GetGroupCalculationCount();
    const int recalculations = Summary().GetRecalculationCount();
    Controller->CollapseAllGroup();
    Controller->ExpandGroup(Controller->ModelGroup(0));
    Controller->CollapseGroup(Controller->ModelGroup(0));
    Controller->ExpandAllGroup();
    EXPECT_EQ(Summary().GetGroupCalculationCount(), calculated) << "expanding and collapsing compute nothing";
    EXPECT_EQ(Summary().GetRecalculationCount(), recalculations);
    EXPECT_EQ(results(), expected);

    // Row 0's amount goes from 1 to 10. All 8 group results are recomputed, the footer becomes 10
    // + 2 + 3 + 4 + 8 = 27, and north's maximum, entry 1, becomes 10.
    Model.Change(0, AmountColumn, 10);
    EXPECT_EQ(Summary().GetGroupCalculationCount(), calculated + 8) << "a data change recomputes them";
    EXPECT_EQ(SummaryValueText(Summary().GetFooterSummaryValue(Amount())), "SUM=27");
    EXPECT_EQ(results()[1], "MAX=10");

    // Setting each one to None drops its results until none are left and every text is empty.
    Summary().SetGroupSetting(Product(), Amount(), S::SummaryNone, R::DisplayRole);
    Summary().SetGroupSetting(Region(), Product(), S::SummaryNone, R::DisplayRole);
    Summary().SetGroupSetting(Region(), Amount(), S::SummaryNone, R::DisplayRole);
    EXPECT_EQ(Summary().GetGroupResultCount(), 0);
    EXPECT_EQ(results(), std::vector<std::string>(12));
}

TEST_F(SummaryTest, FilteringChangesTheFooterAndEachCycleRecalculatesOnce) {
    Fill({{"north", "a", 1}, {"north", "b", 2}, {"south", "a", 4}});
    int calculations = 0;
    // Counts each calculation the summary announces.
    Summary().OnCalculate = [&](TQuorGridSummary*) { ++calculations; };
    Controller->Refresh();
    EXPECT_EQ(calculations, 0) << "raised only when some setting exists";
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummarySum);
    EXPECT_EQ(Footer(Amount()).Value.ToDouble(), 7);
    const int before = Summary().GetRecalculationCount();
    // The filter, a second footer setting and the refresh all happen inside one update, so the
    // summary must recalculate only once, by EndUpdate.
    Controller->BeginUpdate();
    auto root = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
    // Keeps only records whose region shows as north, leaving amounts 1 and 2 and products a and
    // b.
    root->AddValue(RegionColumn, R::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                   TQuorGridFilterValueOperator::FilterEqual, "north");
    Controller->GetFilter().SetCondition(std::move(root));
    Controller->GetFilter().SetActive(true);
    Summary().SetFooterSetting(Product(), R::DisplayRole, S::SummaryMax);
    Controller->Refresh();
    Controller->EndUpdate();
    EXPECT_EQ(Summary().GetRecalculationCount(), before + 1);
    EXPECT_EQ(Footer(Amount()).Value.ToDouble(), 3);
    EXPECT_EQ(Footer(Product()).Value.ToString(), "b");
    Model.Change(0, AmountColumn, 10);
    // Row 0 is a north row, so its new amount 10 plus 2 gives 12.
    EXPECT_EQ(Footer(Amount()).Value.ToDouble(), 12) << "a data change marks the results";
    EXPECT_EQ(calculations, 3) << "the setting, the filtered cycle and the data change";
}

TEST_F(SummaryTest, MarkingByColumnAndRemovingAColumn) {
    Fill({{"north", "a", 1}});
    Summary().SetFooterSetting(Amount(), R::DisplayRole, S::SummarySum);
    Summary().SetGroupSetting(Region(), Product(), S::SummaryCount, R::DisplayRole);
    Summary().SetGroupSetting(Product(), Amount(), S::SummaryMax, R::DisplayRole);
    // Region is now a grouping column and the column summarised by the default group setting.
    // Product is summarised under Region and is the grouping column for Amount. Amount is in the
    // footer and under Product.
    Summary().SetDefaultGroupSetting(Region(), R::DisplayRole, S::SummaryCount);
    Controller->Refresh();
    struct TCase {
        int Column;
        bool Marks;
    };
    // Each case first recalculates, so IsChanged starts clear. Any column a setting mentions then
    // marks the results, column 7 mentions none, and -1 marks them regardless.
    for (const TCase& c : {TCase{AmountColumn, true}, TCase{ProductColumn, true}, TCase{RegionColumn, true},
                           TCase{7, false}, TCase{-1, true}}) {
        Summary().Calculate();
        Summary().MarkChanged(c.Column);
        EXPECT_EQ(Summary().IsChanged(), c.Marks) << c.Column;
    }
    // Removing Product drops Region's map, which held only the Product count, and Product's own
    // map with its Amount maximum; the default and footer settings stay.
    Summary().RemoveForDataBinding(Product());
    EXPECT_EQ(Summary().GetGroupSettingsCount(Region()), 0) << "the map that mentioned it goes";
    EXPECT_EQ(Summary().GetGroupSettingsCount(Product()), 0) << "its own grouping map goes";
    EXPECT_EQ(Summary().GetDefaultGroupSettingsCount(), 1);
    EXPECT_EQ(Summary().GetFooterSettingsCount(), 1);
    Summary().RemoveForDataBinding(Amount());
    EXPECT_EQ(Summary().GetFooterSettingsCount(), 0);
    // An index past the end gives null.
    EXPECT_EQ(Summary().GetFooterSetting(0), nullptr);
}

// --- Number columns read straight from a data set -----------------------------------------------------------

// The data-source model as it is, counting the column reads that came as numbers.
class TCountingSourceModel : public TQuorGridDataSourceModel {
public:
    // Forwards to the data-source model and counts only the reads that delivered numbers, so tests
    // can tell whether a summary took the number path.
    bool GetColumnNumbers(int column, const std::vector<int>& rows, const TModelIndex& parent,
                          TModelItemDataRole role, TModelColumnNumbers& numbers) override {
        const bool read = TQuorGridDataSourceModel::GetColumnNumbers(column, rows, parent, role, numbers);
        NumberReads += read ? 1 : 0;
        return read;
    }
    int NumberReads = 0;
};

// One result equals another to the bit: kind, count, variant type, and value (a double by its bits, so that
// -0 and 0 differ and NaN equals NaN).
bool SameResult(const TQuorGridSummaryValue& a, const TQuorGridSummaryValue& b) {
    // Kind, count and variant type must agree before the values are looked at.
    if (a.SummaryType != b.SummaryType || a.Count != b.Count || a.Value.VarType() != b.Value.VarType())
        return false;
    // Doubles compare by bit pattern, so a result of 0 where -0 is due, or a lost NaN, fails.
    if (a.Value.VarType() == TVarType::varDouble)
        return std::bit_cast<quint64>(a.Value.ToDouble()) == std::bit_cast<quint64>(b.Value.ToDouble());
    // Two clear values of the same type count as equal whatever they hold.
    return a.Value.IsClear() || a.Value == b.Value;
}

// Text for failure messages: the kind and type as numbers, then the shown value.
std::string Describe(const TQuorGridSummaryValue& value) {
    return "kind " + std::to_string(int(value.SummaryType)) + ", count " + std::to_string(value.Count) +
           ", type " + std::to_string(int(value.Value.VarType())) + ", " +
           value.Value.DisplayText().toStdString();
}

// A grid over a memory data set with number columns (and a text column), and a controller over a table model
// holding the very values the data set gives, read one by one. Summaries of the first read number columns
// straight from the data set; the second's results are the reference.
class SummaryNumbersTest : public ::testing::Test {
protected:
    // Column order of both the data set's fields and the reference model; ColumnCount closes the
    // list as the count.
    enum { GroupColumn, IntColumn, BigColumn, FloatColumn, NanColumn, MoneyColumn, TextColumn, ColumnCount };
    // One controller with its bindings. Fast reads through the counting model and Slow through the
    // reference table.
    struct TSide {
        std::unique_ptr<TQuorGridModelController> Controller;
        std::vector<std::unique_ptr<TQuorGridModelDataBinding>> Bindings;
    };

    // The field definitions follow the enum order, so column indices agree on both sides; the data
    // set is created before the source is attached.
    void SetUp() override {
        DataSet.GetFieldDefs().Add("grp", TFieldType::ftInteger);
        DataSet.GetFieldDefs().Add("int", TFieldType::ftInteger);
        DataSet.GetFieldDefs().Add("big", TFieldType::ftLargeint);
        DataSet.GetFieldDefs().Add("float", TFieldType::ftFloat);
        DataSet.GetFieldDefs().Add("nan", TFieldType::ftFloat);
        DataSet.GetFieldDefs().Add("money", TFieldType::ftCurrency);
        DataSet.GetFieldDefs().Add("text", TFieldType::ftWideString, 10);
        DataSet.CreateDataSet();
        Source.SetDataSet(&DataSet);
    }
    // Both controllers drop their models, and the model drops the data source, before the members
    // are destroyed.
    void TearDown() override {
        for (TSide* side : {&Fast, &Slow})
            if (side->Controller)
                side->Controller->SetModel(nullptr);
        Model.SetDataSource(nullptr);
    }
    void Append(const std::vector<Variant>& values) { DataSet.AppendRecord(values); }
    // Random rows in small groups, with Nulls and many ties: -0 and 0 (often the extremes), NaN, integers
    // beyond 32 bits, currency.
    void AppendRandomRows(int count) {
        // A fixed seed builds the same rows on every run, and a braced list evaluates its elements
        // left to right, so each column draws in a fixed order.
        std::mt19937 random(11);
        const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
        const auto orNull = [&](const Variant& value) { return pick(6) == 0 ? Variant::Null() : value; };
        const qint64 bigs[] = {-5, 7, 3'000'000'000, -3'000'000'000, 0};
        // Half the time only indexes 0 to 3 are drawn, and 0 to 5 the rest of the time. So -0.0,
        // 0.0, 1.5 and -2.25 each come up with chance 5/24, and 0.1 and 1e300 each with chance
        // 1/12.
        const double floats[] = {-0.0, 0.0, 1.5, -2.25, 0.1, 1e300};
        const double nans[] = {std::numeric_limits<double>::quiet_NaN(), 2.0, -1.0};
        const qint64 scaled[] = {-12345, 0, 5, 99'999'999, 10'000};
        const char* const texts[] = {"b", "A", "a"};
        // Group values run from 0 to 39, so 300 rows give groups of about 7 or 8.
        for (int i = 0; i < count; ++i)
            Append({Variant(pick(40)), orNull(Variant(pick(7) - 3)), orNull(Variant(bigs[pick(5)])),
                    orNull(Variant(floats[pick(4 + pick(2) * 2)])), orNull(Variant(nans[pick(3)])),
                    orNull(Variant(TCurrency::FromScaled(scaled[pick(5)]))),
                    orNull(Variant(texts[pick(3)]))});
    }
    // Opens both sides over the data set's rows, grouped by the group column and sorted by the int column.
    void Open() {
        Model.SetDataSource(&Source);
        // The reference table copies each posted value of the data set, so both sides see the same
        // values.
        Reference = std::make_unique<TTableModel>(ColumnCount);
        for (int row = 0; row < DataSet.GetRecordCount(); ++row) {
            std::vector<Variant> values;
            for (int column = 0; column < ColumnCount; ++column)
                values.push_back(DataSet.GetPostedValue(row, column));
            Reference->AddRow(values);
        }
        for (TSide* side : {&Fast, &Slow}) {
            side->Controller = std::make_unique<TQuorGridModelController>(std::make_unique<TRecordingView>());
            side->Controller->SetShowWaitCursor(false);
            for (int column = 0; column < ColumnCount; ++column)
                side->Bindings.push_back(
                    std::make_unique<TQuorGridModelDataBinding>(side->Controller.get(), column));
            // The cast gives both branches of the conditional one pointer type.
            side->Controller->SetModel(side == &Fast ? static_cast<TQuorModelAbstract*>(&Model)
                                                     : Reference.get());
            // Both sides get the same grouping and sort, so group indices line up for the
            // comparison.
            side->Controller->SetGroupOrder(side->Bindings[GroupColumn].get(), -1, Order::SortAscending);
            side->Controller->SetSortOrder(side->Bindings[IntColumn].get(), -1, Order::SortDescending);
            side->Controller->Refresh();
        }
    }
    // The column summarised by one kind in the footer and in every group, with or without a default value.
    void Summarise(int column, S kind, const std::optional<Variant>& defaultValue) {
        for (TSide* side : {&Fast, &Slow}) {
            TQuorGridModelController& controller = *side->Controller;
            // Inside one update, so removing the old default and settings and adding the new ones
            // are taken together.
            controller.BeginUpdate();
            controller.RemoveDefaultValues(column);
            if (defaultValue)
                controller.SetDefaultValue(column, *defaultValue, R::DisplayRole);
            // ClearSettings drops the previous column's settings, leaving only this column's
            // footer setting and default group setting.
            controller.GetSummary().ClearSettings();
            controller.GetSummary().SetFooterSetting(side->Bindings[std::size_t(column)].get(),
                                                     R::DisplayRole, kind);
            controller.GetSummary().SetDefaultGroupSetting(side->Bindings[std::size_t(column)].get(),
                                                           R::DisplayRole, kind);
            controller.EndUpdate();
        }
    }
    // Footer and group results of both sides agree; the footer's result is returned.
    TQuorGridSummaryValue ExpectSameResults(int column, const std::string& what) {
        TQuorGridModelDataBinding* fast = Fast.Bindings[std::size_t(column)].get();
        TQuorGridModelDataBinding* slow = Slow.Bindings[std::size_t(column)].get();
        const TQuorGridSummaryValue footer = Fast.Controller->GetSummary().GetFooterSummaryValue(fast);
        const TQuorGridSummaryValue expected = Slow.Controller->GetSummary().GetFooterSummaryValue(slow);
        EXPECT_TRUE(SameResult(footer, expected))
            << what << " footer: " << Describe(footer) << " instead of " << Describe(expected);
        // Group counts must match; the loop then compares only the groups that both sides have.
        EXPECT_EQ(Fast.Controller->ModelGroupCount(), Slow.Controller->ModelGroupCount()) << what;
        for (int g = 0; g < std::min(Fast.Controller->ModelGroupCount(), Slow.Controller->ModelGroupCount());
             ++g) {
            const TQuorGridSummaryValue value =
                Fast.Controller->GetSummary().GetGroupSummaryValue(Fast.Controller->ModelGroup(g), fast);
            const TQuorGridSummaryValue reference =
                Slow.Controller->GetSummary().GetGroupSummaryValue(Slow.Controller->ModelGroup(g), slow);
            EXPECT_TRUE(SameResult(value, reference))
                << what << " group " << g << ": " << Describe(value) << " instead of " << Describe(reference);
        }
        return footer;
    }

    TMemDataSet DataSet;
    TDataSource Source;
    TCountingSourceModel Model;
    std::unique_ptr<TTableModel> Reference;
    TSide Fast;
    TSide Slow;
};

// The five kinds every number test runs.
constexpr S AllKinds[] = {S::SummarySum, S::SummaryMin, S::SummaryMax, S::SummaryCount, S::SummaryAverage};

// Every kind over every column, with the default values editors set (and some they do not), equals the
// summaries of the values read one by one.
TEST_F(SummaryNumbersTest, NumbersGiveTheResultsOfTheValues) {
    // Six columns, seven defaults and five kinds make 210 comparisons, each over the footer and
    // every group.
    AppendRandomRows(300);
    Open();
    // Defaults of several types: none, a 32-bit 0, a double 0, a 64-bit -1, currency, an empty
    // text and NaN.
    const std::optional<Variant> defaults[] = {std::nullopt,
                                               Variant(0),
                                               Variant(0.0),
                                               Variant(qint64(-1)),
                                               Variant(TCurrency::FromScaled(10'000)),
                                               Variant(QString()),
                                               Variant(std::numeric_limits<double>::quiet_NaN())};
    for (int column = IntColumn; column < ColumnCount; ++column)
        for (const std::optional<Variant>& defaultValue : defaults)
            for (S kind : AllKinds) {
                Summarise(column, kind, defaultValue);
                ExpectSameResults(column,
                                  "column " + std::to_string(column) + " kind " + std::to_string(int(kind)) +
                                      " default " +
                                      (defaultValue ? defaultValue->DisplayText().toStdString() : "none"));
            }
}

// The number path is taken where it can serve, and a pending change of the column (of any kind of value)
// sends the column back to the values, with the same results.
TEST_F(SummaryNumbersTest, PendingChangesAreReadAsValues) {
    AppendRandomRows(120);
    Open();
    Summarise(FloatColumn, S::SummarySum, std::nullopt);
    // At least one column read for this summary must have come as numbers.
    EXPECT_GT(Model.NumberReads, 0) << "a float column is read as numbers";
    int reads = Model.NumberReads;
    Summarise(TextColumn, S::SummaryCount, std::nullopt);
    EXPECT_EQ(Model.NumberReads, reads) << "a text column is not";

    struct TChange {
        int Row;
        Variant Value;
    };
    // Pending edits of different kinds (a double, a text, a Null and an integer) go into the
    // model, and the reference table gets the same values directly.
    for (const TChange& change : {TChange{5, Variant(-7.5)}, TChange{17, Variant("abc")},
                                  TChange{40, Variant::Null()}, TChange{41, Variant(3)}}) {
        ASSERT_TRUE(Model.SetData(Model.CreateIndex(change.Row, FloatColumn, TModelIndex::Null()),
                                  change.Value, R::EditRole));
        Reference->Change(change.Row, FloatColumn, change.Value);
    }
    // At least one edit must still be pending.
    ASSERT_GT(Model.GetPendingChangeCount(), 0);
    for (S kind : AllKinds) {
        reads = Model.NumberReads;
        Summarise(FloatColumn, kind, std::nullopt);
        // With pending edits on the float column no number read occurs, yet the results still
        // match the reference.
        EXPECT_EQ(Model.NumberReads, reads) << "the changed column is read as values";
        ExpectSameResults(FloatColumn, "pending, kind " + std::to_string(int(kind)));
        reads = Model.NumberReads;
        // The untouched money column is still read as numbers, here with a double default.
        Summarise(MoneyColumn, kind, Variant(0.0));
        EXPECT_GT(Model.NumberReads, reads) << "other columns still come as numbers";
        ExpectSameResults(MoneyColumn, "beside pending, kind " + std::to_string(int(kind)));
    }
}

// Exact results over a few rows: Null orders first and counts, a default stands for Null and gives every
// value its type, and a 64-bit value that does not fit a 32-bit default reads as the default.
TEST_F(SummaryNumbersTest, NullsAndDefaultValues) {
    const Variant null = Variant::Null();
    // Three rows in one group. The int column holds 3, Null and 1, and the big column
    // 3,000,000,000, 1 and Null. The float column holds 1.5, Null and 2.25, and the money column
    // the same as scaled currency. The nan and text columns are all Null.
    Append({0, 3, qint64(3'000'000'000), 1.5, null, TCurrency::FromScaled(15'000), null});
    Append({0, null, qint64(1), null, null, null, null});
    Append({0, 1, null, 2.25, null, TCurrency::FromScaled(22'500), null});
    Open();
    struct TCase {
        int Column;
        S Kind;
        std::optional<Variant> Default;
        Variant Expected;
        int Count;
    };
    // Count is 3 in every case because Nulls count. Sums come back as doubles: 3 + 1 = 4, and 1.5
    // + 2.25 = 3.75. A double default turns the money maximum into the double 2.25. The average's
    // value is the sum 3.75, as in the footer cases, and an all-Null column has a Null maximum.
    const TCase cases[] = {
        {IntColumn, S::SummaryMin, std::nullopt, null, 3},
        {IntColumn, S::SummaryMax, std::nullopt, 3, 3},
        // A display default fixes the kind but leaves a blank blank: the minimum is still the blank.
        {IntColumn, S::SummaryMin, Variant(0), null, 3},
        {IntColumn, S::SummarySum, std::nullopt, 4.0, 3},
        {IntColumn, S::SummaryMax, Variant(qint64(0)), qint64(3), 3},
        {BigColumn, S::SummaryMax, std::nullopt, qint64(3'000'000'000), 3},
        // 3,000,000,000 does not fit the 32-bit default's kind: it stays the 64-bit number it is.
        {BigColumn, S::SummaryMax, Variant(0), qint64(3'000'000'000), 3},
        {BigColumn, S::SummarySum, Variant(0), 3'000'000'001.0, 3},
        {MoneyColumn, S::SummaryMax, std::nullopt, TCurrency::FromScaled(22'500), 3},
        {MoneyColumn, S::SummaryMin, Variant(0.0), null, 3},
        {MoneyColumn, S::SummaryMax, Variant(0.0), 2.25, 3},
        {MoneyColumn, S::SummarySum, Variant(0.0), 3.75, 3},
        {FloatColumn, S::SummaryAverage, std::nullopt, 3.75, 3},
        {NanColumn, S::SummaryMax, std::nullopt, null, 3},
        {NanColumn, S::SummaryCount, Variant(0.0), qint64(3), 3},
    };
    for (const TCase& c : cases) {
        Summarise(c.Column, c.Kind, c.Default);
        const std::string what =
            "column " + std::to_string(c.Column) + " kind " + std::to_string(int(c.Kind));
        const TQuorGridSummaryValue footer = ExpectSameResults(c.Column, what);
        EXPECT_EQ(footer.Count, c.Count) << what;
        // When the expected value is clear, only its type is compared.
        EXPECT_TRUE(footer.Value.VarType() == c.Expected.VarType() &&
                    (c.Expected.IsClear() || footer.Value == c.Expected))
            << what << ": " << Describe(footer);
    }
}

} // namespace

TEST_F(SummaryTest, RecalculationShowsTheWaitCursorWhenTheControllerAsks) {
    Fill({{"r", "p", 1}, {"r", "p", 2}});
    // The kind differs between the two passes, so each pass installs a different footer setting.
    for (const bool show : {false, true}) {
        // Services scoped to one pass, whose cursor keeps a history of the cursors set.
        TQuorScopedServices services;
        services.Cursor().SetCursor(crIBeam);
        Controller->SetShowWaitCursor(show);
        Summary().SetFooterSetting(Amount(), R::DisplayRole, show ? S::SummarySum : S::SummaryMax);
        // The hourglass appears in the history only when the controller is asked to show it, and
        // the IBeam set first is back afterwards.
        EXPECT_EQ(services.Cursor().History().contains(crHourGlass), show);
        EXPECT_EQ(services.Cursor().GetCursor(), crIBeam); // restored
    }
}
