/*
 * Tests the grid filter. Value conditions test one column against values with comparison or
 * pattern operators. Group conditions chain their items left to right with AND, OR and NOT, and
 * can be rendered as text, counted and kept in a history. Most tests use a two-column table model
 * behind a controller with a recording view. Others attach the controller to an in-memory data set
 * through the data source model, so the column-wise read path is exercised too. Accepted evaluates
 * each condition both row by row with IsTrue and in one pass with IsTrueRows, and fails if the two
 * disagree.
 */
#include "GridTestSupport.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/MemDataSet.h"

#include <gtest/gtest.h>

#include <random>

using namespace Quor;
using namespace Quor::Test;
using namespace Qt::Literals::StringLiterals;
using VOp = TQuorGridFilterValueOperator;
using GOp = TQuorGridFilterGroupOperator;
using R = TModelItemDataRole;

namespace {

// These are column indices into the two-column table model, whose titles are Name and Age.
constexpr int TextColumn = 0;
constexpr int NumberColumn = 1;

class FilterTest : public ::testing::Test {
protected:
    // The controller takes ownership of the view. View keeps a raw pointer so tests can read its
    // activation counters, and it stays valid while Controller lives.
    void SetUp() override {
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        Model.Titles = {"Name", "Age"};
    }
    // Adds all rows first and only then attaches the model to the controller. Each test calls it
    // once, sometimes with no rows.
    void Fill(const std::vector<std::pair<Variant, Variant>>& rows) {
        for (const auto& [text, number] : rows)
            Model.AddRow({text, number});
        Controller->SetModel(&Model);
    }
    TQuorGridFilter& Filter() { return Controller->GetFilter(); }
    // Builds a fresh group tied to the controller's filter. It does not take effect until it is
    // passed to SetCondition.
    std::unique_ptr<TQuorGridFilterGroupCondition> Root() {
        return std::make_unique<TQuorGridFilterGroupCondition>(&Filter());
    }
    // Rows the condition accepts, row by row and in one pass; both must agree.
    std::vector<int> Accepted(TQuorGridFilterCondition& condition) {
        // Every model row is evaluated. bulk is indexed by row number, which works because rows
        // holds 0 to n-1 in order.
        std::vector<int> rows(std::size_t(Model.GetRowCount(TModelIndex::Null())));
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = int(i);
        std::vector<char> bulk;
        condition.IsTrueRows(rows, bulk);
        std::vector<int> accepted;
        for (int row : rows) {
            const bool single = condition.IsTrue(row);
            EXPECT_EQ(single, bool(bulk[std::size_t(row)])) << "row " << row;
            if (single)
                accepted.push_back(row);
        }
        return accepted;
    }
    QString Presentation(const TQuorGridFilterCondition* condition) {
        QString text;
        Filter().GetPresentation(condition, text);
        return text;
    }

    TTableModel Model{2};
    TRecordingView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
};

// --- Evaluation --------------------------------------------------------------------------------------------

TEST_F(FilterTest, GroupsEvaluateLeftToRightWithoutPrecedence) {
    // A: Age < 20, B: Age > 60, C: Name = "x".
    Fill({{"x", 10}, {"y", 10}, {"x", 70}, {"y", 70}, {"x", 40}});
    // The items are Age<20, Age>60 and Name='x', joined by First, Second and Third. Example for
    // the first case: A OR B keeps rows 0 to 3 and AND C keeps 0 and 2. In the last case A AND B
    // keeps nothing and OR C gives 0, 2 and 4.
    struct TCase {
        const char* Name;
        GOp First;
        GOp Second;
        GOp Third;
        std::vector<int> Expected;
    };
    const TCase cases[] = {
        {"A OR B AND C is (A OR B) AND C", GOp::FilterOr, GOp::FilterOr, GOp::FilterAnd, {0, 2}},
        {"a first NOT is not applied", GOp::FilterNot, GOp::FilterOr, GOp::FilterAnd, {0, 2}},
        {"NOT means AND NOT", GOp::FilterAnd, GOp::FilterOr, GOp::FilterNot, {1, 3}},
        {"A AND B OR C", GOp::FilterAnd, GOp::FilterAnd, GOp::FilterOr, {0, 2, 4}},
    };
    for (const TCase& c : cases) {
        auto root = Root();
        root->AddValue(NumberColumn, R::DisplayRole, c.First, VOp::FilterLess, 20);
        root->AddValue(NumberColumn, R::DisplayRole, c.Second, VOp::FilterGreater, 60);
        root->AddValue(TextColumn, R::DisplayRole, c.Third, VOp::FilterEqual, "x");
        EXPECT_EQ(Accepted(*root), c.Expected) << c.Name;
    }
    // A group with no items accepts all five rows.
    auto empty = Root();
    EXPECT_EQ(Accepted(*empty), (std::vector<int>{0, 1, 2, 3, 4})) << "an empty group accepts every row";
}

// With no condition set, activating the filter keeps both rows. The view counts one activation,
// and later one deactivation.
TEST_F(FilterTest, ActiveFilterWithoutConditionAcceptsEveryRow) {
    Fill({{"a", 1}, {"b", 2}});
    Filter().SetActive(true);
    Controller->Refresh();
    EXPECT_EQ(Controller->GetRecordCount(), 2);
    EXPECT_EQ(View->FilterActivations, 1);
    Filter().SetActive(false);
    EXPECT_EQ(View->FilterDeactivations, 1);
}

TEST_F(FilterTest, ValueOperators) {
    // Row 3 is null in both columns and row 4 has an unassigned name. The cases show how blanks
    // compare under each operator.
    Fill({{"Aaron", 5}, {"aaron", 15}, {"Maria", 25}, {Variant::Null(), Variant::Null()}, {Variant(), 20}});
    struct TCase {
        const char* Name;
        int Column;
        VOp Op;
        std::vector<Variant> Values;
        std::vector<int> Expected;
    };
    // Worked example: less than both 10 and 20 keeps row 0's 5 and row 3's null. Not equal to 5
    // and 25 keeps 15, null and 20. A pattern that matches only empty text, like "x*", accepts
    // nothing.
    const TCase cases[] = {
        {"less with several values needs all", NumberColumn, VOp::FilterLess, {10, 20}, {0, 3}},
        {"greater-equal", NumberColumn, VOp::FilterGreaterEqual, {20}, {2, 4}},
        {"equal with several values takes any", NumberColumn, VOp::FilterEqual, {5, 25}, {0, 2}},
        {"not equal", NumberColumn, VOp::FilterNotEqual, {5, 25}, {1, 3, 4}},
        {"text equal is exact", TextColumn, VOp::FilterEqual, {"aaron"}, {1}},
        {"text less ignores case", TextColumn, VOp::FilterLess, {"b"}, {0, 1, 3, 4}},
        {"like is case-sensitive and anchored by the pattern", TextColumn, VOp::FilterLike, {"^A.*n$"}, {0}},
        {"like matches anywhere", TextColumn, VOp::FilterLike, {"ar"}, {0, 1, 2}},
        {"only empty matches do not count", TextColumn, VOp::FilterLike, {"x*"}, {}},
        {"a later non-empty match counts", TextColumn, VOp::FilterLike, {"o*"}, {0, 1}},
        {"like with several patterns needs all", TextColumn, VOp::FilterLike, {"a", "M"}, {2}},
        {"not like keeps blanks", TextColumn, VOp::FilterNotLike, {"ar"}, {3, 4}},
        {"an invalid pattern matches nothing", TextColumn, VOp::FilterLike, {"+A"}, {}},
        {"undefined accepts nothing", NumberColumn, VOp::FilterUndefined, {5}, {}},
    };
    for (const TCase& c : cases) {
        // Each case builds a new condition, so no values or operator carry over from the previous
        // case.
        TQuorGridFilterValueCondition condition(&Filter());
        condition.SetModelColumn(c.Column);
        condition.SetValueOperator(c.Op);
        for (const Variant& value : c.Values)
            condition.AddValue(value);
        EXPECT_EQ(Accepted(condition), c.Expected) << c.Name;
    }
}

// "C++" itself is a valid Perl-compatible pattern (a possessive "C+"); an unbalanced bracket or a leading
// quantifier is not.
TEST_F(FilterTest, AnInvalidPatternReportsItsErrorAndNeverThrows) {
    Fill({{"C++", 1}});
    TQuorGridFilterValueCondition condition(&Filter());
    condition.SetModelColumn(TextColumn);
    condition.SetValueOperator(VOp::FilterLike);
    condition.AddValue("C++");
    EXPECT_TRUE(condition.IsTrue(0));
    EXPECT_TRUE(condition.GetErrorText().isEmpty());
    // Each invalid pattern makes IsTrue return false without throwing, and puts the pattern into
    // GetErrorText. The escaped form afterwards matches again and clears the error.
    for (const char* invalid : {"(C++", "+C"}) {
        condition.ClearValues();
        condition.AddValue(invalid);
        EXPECT_NO_THROW(EXPECT_FALSE(condition.IsTrue(0)));
        EXPECT_TRUE(condition.GetErrorText().contains(invalid)) << condition.GetErrorText().toStdString();
    }
    condition.ClearValues();
    condition.AddValue("C\\+\\+");
    EXPECT_TRUE(condition.IsTrue(0));
    EXPECT_TRUE(condition.GetErrorText().isEmpty());
}

// Mend: "Blanks" and "No blanks" look for Unassigned; a null field reads as Null and must count as blank.
TEST_F(FilterTest, BlanksFindNullAndMissingValues) {
    // The rows are a value, a null, an unassigned value and an empty string. An unassigned filter
    // value finds rows 1 and 2, while a null filter value finds only row 1, and the empty string
    // counts as neither.
    Fill({{"a", 1}, {Variant::Null(), 2}, {Variant(), 3}, {"", 4}});
    struct TCase {
        VOp Op;
        Variant Value;
        std::vector<int> Expected;
    };
    const TCase cases[] = {{VOp::FilterEqual, Variant(), {1, 2}},
                           {VOp::FilterNotEqual, Variant(), {0, 3}},
                           {VOp::FilterEqual, Variant::Null(), {1}},
                           {VOp::FilterNotEqual, Variant::Null(), {0, 2, 3}}};
    for (const TCase& c : cases) {
        TQuorGridFilterValueCondition condition(&Filter());
        condition.SetModelColumn(TextColumn);
        condition.SetValueOperator(c.Op);
        condition.AddValue(c.Value);
        EXPECT_EQ(Accepted(condition), c.Expected) << int(c.Op) << " " << int(c.Value.VarType());
    }
}

// The same mend over a real data set: "Blanks" shows exactly the rows whose field is null, in one pass and
// row by row, through the text path and the value path.
TEST(FilterOverDataSetTest, BlanksShowExactlyTheNullFields) {
    TMemDataSet dataSet;
    dataSet.GetFieldDefs().Add("name", TFieldType::ftWideString, 20);
    dataSet.GetFieldDefs().Add("qty", TFieldType::ftInteger);
    dataSet.CreateDataSet();
    // Names and quantities have nulls in different rows, so the blank cases on columns 0 and 1
    // expect different row sets.
    const Variant names[] = {"a", Variant::Null(), "b", Variant::Null(), "a"};
    const Variant quantities[] = {1, Variant::Null(), 3, 4, Variant::Null()};
    for (int i = 0; i < 5; ++i)
        dataSet.AppendRecord({names[i], quantities[i]});
    TDataSource source(&dataSet);
    TQuorGridDataSourceModel model;
    model.SetDataSource(&source);
    TQuorGridModelController controller(std::make_unique<TRecordingView>());
    controller.SetModel(&model);
    struct TCase {
        int Column;
        VOp Op;
        std::vector<Variant> Values;
        std::vector<int> Expected;
    };
    const TCase cases[] = {{0, VOp::FilterEqual, {Variant()}, {1, 3}},
                           {0, VOp::FilterNotEqual, {Variant()}, {0, 2, 4}},
                           {0, VOp::FilterEqual, {"a", Variant()}, {0, 1, 3, 4}},
                           {1, VOp::FilterEqual, {Variant()}, {1, 4}},
                           {0, VOp::FilterLike, {"^a$"}, {0, 4}},
                           {0, VOp::FilterNotLike, {"^a$"}, {1, 2, 3}}};
    // Each case installs a one-item group as the active filter and refreshes. It then checks that
    // the controller's record map and validateRow agree with the expected rows.
    for (const TCase& c : cases) {
        auto root = std::make_unique<TQuorGridFilterGroupCondition>(&controller.GetFilter());
        auto condition = std::make_unique<TQuorGridFilterValueCondition>(&controller.GetFilter());
        condition->SetModelColumn(c.Column);
        condition->SetValueOperator(c.Op);
        for (const Variant& value : c.Values)
            condition->AddValue(value);
        root->AddValue(std::move(condition), GOp::FilterAnd);
        controller.GetFilter().SetCondition(std::move(root));
        controller.GetFilter().SetActive(true);
        controller.Refresh();
        EXPECT_EQ(controller.GetRecordsMap(), c.Expected) << c.Column << " " << int(c.Op);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(controller.GetFilter().validateRow(row),
                      std::find(c.Expected.begin(), c.Expected.end(), row) != c.Expected.end())
                << "row " << row;
    }
    // The controller is detached from the model before the local objects are destroyed.
    controller.SetModel(nullptr);
}

// --- Presentation ------------------------------------------------------------------------------------------

TEST_F(FilterTest, PresentationOfTheExample) {
    Fill({});
    Model.Titles = {"Name", "Age", "City"};
    auto root = Root();
    // Two values in one condition are shown as an OR of two comparisons. As the group's only item,
    // the condition gets no brackets.
    auto* names = root->AddValue(0, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, "Smith");
    names->AddValue("Jones");
    EXPECT_EQ(Presentation(root.get()), "'Name' = 'Smith' OR 'Name' = 'Jones'")
        << "a sole child has no brackets";
    root->AddValue(2, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, "Oslo");
    // The nested group's second item uses NOT, which is printed between its items in the same way
    // as AND and OR.
    auto* ages = root->AddGroup(GOp::FilterOr);
    ages->AddValue(1, R::DisplayRole, GOp::FilterAnd, VOp::FilterGreater, 30);
    ages->AddValue(1, R::DisplayRole, GOp::FilterNot, VOp::FilterGreater, 60);
    EXPECT_EQ(
        Presentation(root.get()),
        "('Name' = 'Smith' OR 'Name' = 'Jones') AND 'City' = 'Oslo' OR ('Age' > '30' NOT 'Age' > '60')");
    // Once installed, the filter's name is the same presentation text.
    Filter().SetCondition(std::move(root));
    EXPECT_EQ(
        Filter().GetName(),
        "('Name' = 'Smith' OR 'Name' = 'Jones') AND 'City' = 'Oslo' OR ('Age' > '30' NOT 'Age' > '60')");
}

TEST_F(FilterTest, PresentationTexts) {
    Fill({});
    // A null condition is shown as the fixed empty-filter text.
    EXPECT_EQ(Presentation(nullptr), "<Filter is Empty>");
    struct TCase {
        VOp Op;
        Variant Value;
        const char* Expected;
    };
    // An unassigned value is shown as "is Blank". Less-or-equal and greater-or-equal are printed
    // as =< and =>, and an undefined value operator gives an empty string.
    const TCase cases[] = {{VOp::FilterEqual, Variant(), "'Name' is Blank"},
                           {VOp::FilterNotEqual, Variant(), "'Name' is not Blank"},
                           {VOp::FilterNotEqual, "x", "'Name' != 'x'"},
                           {VOp::FilterLess, 3, "'Name' < '3'"},
                           {VOp::FilterLessEqual, 3, "'Name' =< '3'"},
                           {VOp::FilterGreaterEqual, 3, "'Name' => '3'"},
                           {VOp::FilterLike, "^a", "'Name' LIKE '^a'"},
                           {VOp::FilterNotLike, "^a", "'Name' !LIKE '^a'"},
                           {VOp::FilterUndefined, 3, ""}};
    for (const TCase& c : cases) {
        auto root = Root();
        root->AddValue(TextColumn, R::DisplayRole, GOp::FilterAnd, c.Op, c.Value);
        EXPECT_EQ(Presentation(root.get()), c.Expected);
    }
    // An empty title is shown as empty quotes rather than falling back to another name.
    Model.Titles = {"", "Age"};
    auto untitled = Root();
    untitled->AddValue(TextColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, "x");
    EXPECT_EQ(Presentation(untitled.get()), "'' = 'x'") << "no title and no name";
    auto undefined = Root();
    undefined->AddValue(TextColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, "x");
    // An undefined group operator on any item after the first makes the whole text empty.
    undefined->AddValue(TextColumn, R::DisplayRole, GOp::FilterGroupUndefined, VOp::FilterEqual, "y");
    EXPECT_EQ(Presentation(undefined.get()), "")
        << "an undefined operator after the first item empties the text";
}

TEST_F(FilterTest, PresentationStopsAfterTheValueThatReaches1024Characters) {
    Fill({});
    auto root = Root();
    // One condition holds 200 values, v0000 to v0199. Every value after the first adds a
    // 20-character " OR 'Name' = 'vNNNN'" item, and a second child follows that must never appear.
    auto* condition = root->AddValue(TextColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, "v0000");
    for (int i = 1; i < 200; ++i)
        condition->AddValue(QStringLiteral("v%1").arg(i, 4, 10, QLatin1Char('0')));
    root->AddValue(NumberColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, 1);
    const QString text = Presentation(root.get());
    const QString item = QStringLiteral(" OR 'Name' = 'v0001'");
    // "(" + first value (16) + k values of 20 characters: the first length >= 1024 is 1 + 16 + 51 * 20.
    EXPECT_EQ(text.size(), 1 + 16 + 51 * 20);
    EXPECT_TRUE(text.startsWith("('Name' = 'v0000' OR 'Name' = 'v0001'"));
    EXPECT_FALSE(text.endsWith(")")) << "a cut text has no closing bracket";
    EXPECT_FALSE(text.contains("Age")) << "the group stops after the cut item";
    EXPECT_EQ(item.size(), 20);
}

TEST_F(FilterTest, ConditionCount) {
    Fill({});
    EXPECT_EQ(Filter().GetConditionCount(), 0);
    auto root = Root();
    // A single condition with three values counts as 3.
    auto* three = root->AddValue(TextColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, "a");
    three->AddValue("b");
    three->AddValue("c");
    Filter().SetCondition(std::move(root));
    EXPECT_EQ(Filter().GetConditionCount(), 3);
    root = Root();
    root->AddValue(TextColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, "a")->AddValue("b");
    root->AddValue(NumberColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterEqual, 1);
    Filter().SetCondition(std::move(root));
    EXPECT_EQ(Filter().GetConditionCount(), 4) << "two children plus three values, less one";
    // Clear removes the condition, so the count returns to 0.
    Filter().Clear();
    EXPECT_EQ(Filter().GetConditionCount(), 0);
}

// --- History -----------------------------------------------------------------------------------------------

TEST_F(FilterTest, HistoryKeepsFiveAndShowsAnEntry) {
    // Six rows with ages 1 to 6, so "Age < limit" keeps limit-1 rows.
    Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}});
    TQuorGridFilterHistory& history = Filter().GetHistory();
    int changes = 0;
    history.OnChange = [&](TQuorGridFilterHistory*) { ++changes; };
    const auto below = [&](int limit) {
        auto root = Root();
        root->AddValue(NumberColumn, R::DisplayRole, GOp::FilterAnd, VOp::FilterLess, limit);
        return root;
    };
    // Six additions with the add flag raise six changes. Only five entries are kept, so entry 0 is
    // limit 3 and the current index is 4.
    for (int limit = 2; limit <= 7; ++limit)
        Filter().SetCondition(below(limit), true);
    EXPECT_EQ(changes, 6);
    ASSERT_EQ(history.GetCount(), 5) << "the sixth entry drops the oldest";
    EXPECT_EQ(Presentation(history.GetCondition(0)), "'Age' < '3'");
    EXPECT_EQ(history.GetCurrentIndex(), 4);
    // Indices outside 0 to 4 leave the current entry unchanged and do not activate the filter.
    for (int outside : {-1, 5}) {
        history.SetCurrentIndex(outside);
        EXPECT_EQ(history.GetCurrentIndex(), 4);
        EXPECT_FALSE(Filter().IsActive());
    }
    // Showing entry 1 activates the filter through a copy of that entry and refreshes the
    // controller, which keeps ages 1 to 3 as rows 0, 1 and 2.
    history.SetCurrentIndex(1); // Age < 4
    EXPECT_TRUE(Filter().IsActive());
    EXPECT_EQ(Controller->GetRecordsMap(), (std::vector<int>{0, 1, 2})) << "the controller refreshed";
    EXPECT_NE(Filter().GetCondition(), history.GetCondition(1)) << "the filter shows a copy";
    EXPECT_EQ(history.GetCount(), 5) << "showing an entry does not add one";
    // Adding while entry 1 is shown drops entries 2 to 4 before appending, which leaves three
    // entries.
    Filter().SetCondition(below(9), true);
    EXPECT_EQ(history.GetCount(), 3) << "entries after the shown one are dropped";
    EXPECT_EQ(Presentation(history.GetCondition(2)), "'Age' < '9'");
    // history.SetCondition replaces the current entry in place, and the change count stays at the
    // 7 reached by the previous addition.
    history.SetCondition(below(1), true);
    EXPECT_EQ(Presentation(history.GetCondition(2)), "'Age' < '1'") << "update replaces the current entry";
    EXPECT_EQ(changes, 7) << "an update raises nothing";
}

// The one-pass evaluation equals the row-by-row one on random condition trees, over a model read cell by
// cell and over a data set read by column.
TEST(FilterOverDataSetTest, OnePassEqualsRowByRowOnRandomTrees) {
    // The fixed seed makes the 60 records and 80 trees the same on every run, so a failing tree
    // number can be reproduced.
    std::mt19937 random(5);
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    const QString words[] = {"alpha", "Beta", "beta", "gamma", "", "ALPHA"};
    TMemDataSet dataSet;
    dataSet.GetFieldDefs().Add("name", TFieldType::ftWideString, 20);
    dataSet.GetFieldDefs().Add("qty", TFieldType::ftInteger);
    dataSet.CreateDataSet();
    // Roughly one cell in six is null. Other names come from the word list, which holds an empty
    // string and case variants so that case handling is exercised.
    for (int i = 0; i < 60; ++i)
        dataSet.AppendRecord({pick(6) == 0 ? Variant::Null() : Variant(words[pick(6)]),
                              pick(6) == 0 ? Variant::Null() : Variant(pick(10))});
    TDataSource source(&dataSet);
    TQuorGridDataSourceModel model;
    model.SetDataSource(&source);
    TQuorGridModelController controller(std::make_unique<TRecordingView>());
    controller.SetModel(&model);
    // This binding reads column 0 through the controller, the path to which a default value
    // applies.
    TQuorGridModelDataBinding name(&controller, 0);
    const VOp ops[] = {VOp::FilterEqual, VOp::FilterNotEqual, VOp::FilterLess,     VOp::FilterGreaterEqual,
                       VOp::FilterLike,  VOp::FilterNotLike,  VOp::FilterUndefined};
    const GOp groupOps[] = {GOp::FilterAnd, GOp::FilterOr, GOp::FilterNot};
    // Each group gets 1 to 3 items. Above depth 2, each item has a one-in-three chance to be a
    // nested group. A value condition reads the name through the binding or directly, or reads the
    // number column, and holds 0 to 2 values that may be unassigned or null.
    const std::function<void(TQuorGridFilterGroupCondition&, int)> grow =
        [&](TQuorGridFilterGroupCondition& group, int depth) {
            const int items = 1 + pick(3);
            for (int i = 0; i < items; ++i) {
                const GOp op = groupOps[pick(3)];
                if (depth < 2 && pick(3) == 0) {
                    grow(*group.AddGroup(op), depth + 1);
                    continue;
                }
                auto condition = std::make_unique<TQuorGridFilterValueCondition>(&controller.GetFilter());
                const bool text = pick(2) == 0;
                if (text && pick(2))
                    condition->SetDataBinding(&name);
                else
                    condition->SetModelColumn(text ? 0 : 1);
                condition->SetValueOperator(ops[pick(7)]);
                const int values = pick(3);
                for (int v = 0; v < values; ++v) {
                    const Variant value = pick(5) == 0 ? (pick(2) ? Variant() : Variant::Null())
                                          : text       ? Variant(words[pick(6)])
                                                       : Variant(pick(10));
                    // A value that the condition already holds is not added again.
                    if (std::find(condition->GetValues().begin(), condition->GetValues().end(), value) ==
                        condition->GetValues().end())
                        condition->AddValue(value);
                }
                group.AddValue(std::move(condition), op);
            }
        };
    std::vector<int> rows(60);
    for (int i = 0; i < 60; ++i)
        rows[std::size_t(i)] = i;
    // The text column read through its binding with and without the default value a text editor sets,
    // which stands for the null rows.
    for (const bool textDefault : {false, true}) {
        // The second pass sets an empty string as column 0's display default. Both evaluation
        // paths must then apply it to the null rows read through the binding.
        if (textDefault)
            controller.SetDefaultValue(0, Variant(QString()), R::DisplayRole);
        for (int tree = 0; tree < 80; ++tree) {
            TQuorGridFilterGroupCondition root(&controller.GetFilter());
            grow(root, 0);
            std::vector<char> bulk;
            root.IsTrueRows(rows, bulk);
            // ASSERT stops the test at the first disagreement, and the message gives the tree, the
            // row and the pass.
            for (int row : rows)
                ASSERT_EQ(bool(bulk[std::size_t(row)]), root.IsTrue(row))
                    << "tree " << tree << " row " << row << " default " << textDefault;
        }
    }
    controller.SetModel(nullptr);
}

// Pattern conditions over a text column skip texts that cannot hold a match before running the expression;
// what they accept must be exactly what the expression accepts: inline options (caseless matching, with
// the Unicode letters that pair with ASCII ones), quantifiers that make text optional, alternation, quoting,
// comments, verbs, classes, escapes, texts that are not valid UTF-16, and null rows with and without the
// default value a text editor sets.
TEST(FilterOverDataSetTest, PatternsAcceptExactlyWhatTheExpressionMatches) {
    // Texts split at "|"; one is empty.
    QStringList texts =
        QString::fromUtf16(u"Name 123457 7|NAME 12 7|name 12x7|e "
                           u"12|K|k|\u212A|S|s|\u017F|STRASSE|stra\u00DFe|D\u00C9J\u00C0|d\u00E9j\u00E0|abc|"
                           u"abd|ac|bc|aab|abbb|a.b|axb|a\nb|ab|b|]b|xyz|a{,2}c|zz||\U0001F600|A1 7")
            .split(u'|');
    texts.push_back(QChar(0xD800) + u"abc"_s); // not valid UTF-16
    texts.push_back(u"ab"_s + QChar(0xD83D));
    // The first two entries hold two patterns each. Under LIKE a row must match every pattern, and
    // under NOT LIKE it must miss every one.
    std::vector<std::vector<QString>> patterns = {{u"a"_s, u"(?i)B"_s}, {u"abc"_s, u"x|a"_s}};
    // The pattern list also includes the empty pattern and the unbalanced "(ab". The empty pattern
    // can only match empty text, and the unbalanced group does not compile, so the reference
    // matcher finds no non-empty match for either.
    for (const char16_t* pattern : {u"e 12.*7$",
                                    u"(?i)E 12.*7$",
                                    u"E(?i) 12",
                                    u"(?i)k",
                                    u"(?i)K",
                                    u"(?i)s",
                                    u"(?i)strasse",
                                    u"(?i)D\u00C9J\u00C0",
                                    u"(?i)\u00E9",
                                    u"a|x",
                                    u"ab?c",
                                    u"a*bc",
                                    u"ab+",
                                    u"ab{0}c",
                                    u"ab{2,}",
                                    u"a{,2}c",
                                    u"a.b",
                                    u"a\\.b",
                                    u"\\Qa.b\\E",
                                    u"[ab]c",
                                    u"[]a]b",
                                    u"[^]]b",
                                    u"(?x) a b",
                                    u"ab(?#c)c",
                                    u"ab(*ACCEPT)dddd",
                                    u"(*ACCEPT)zz",
                                    u"(*UCP)(?i)k",
                                    u"(?=a)ab",
                                    u"a\\Kb",
                                    u"(?<n>a)\\k<n>b",
                                    u"\\x{61}b",
                                    u"\\p{Lu}",
                                    u"(a)(?i)B",
                                    u"(?i:A)b",
                                    u"(?i)a(?-i)B",
                                    u"(?^)ab",
                                    u"\\d+ 7",
                                    u"x*",
                                    u"o*",
                                    u"^$",
                                    u"\U0001F600",
                                    u"(ab|cd)c",
                                    u"b\\b",
                                    u"[a[:b]|q:]",
                                    u"(a)\\1b",
                                    u"a\\nb",
                                    u"(?s)a.b",
                                    u"ab\\z",
                                    u"",
                                    u"(ab"})
        patterns.push_back({QString::fromUtf16(pattern)});
    TMemDataSet dataSet;
    dataSet.GetFieldDefs().Add("name", TFieldType::ftWideString, 40);
    dataSet.CreateDataSet();
    for (const QString& text : texts)
        dataSet.AppendRecord({Variant(text)});
    // The null record comes last, at row index texts.size(), which is why rows has one extra
    // entry.
    dataSet.AppendRecord({Variant::Null()});
    TDataSource source(&dataSet);
    TQuorGridDataSourceModel model;
    model.SetDataSource(&source);
    TQuorGridModelController controller(std::make_unique<TRecordingView>());
    controller.SetModel(&model);
    TQuorGridModelDataBinding name(&controller, 0);
    std::vector<int> rows(std::size_t(texts.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    // A non-empty match anywhere, found here by the expression alone.
    const auto matches = [](const QString& pattern, const QString& text) {
        QRegularExpressionMatchIterator found = QRegularExpression(pattern).globalMatch(text);
        // Only a match of positive length counts, so a pattern such as "x*", which matches empty
        // everywhere, accepts nothing. This mirrors the rule the ValueOperators test shows for the
        // condition.
        while (found.hasNext())
            if (found.next().capturedLength() > 0)
                return true;
        return false;
    };
    for (const bool textDefault : {false, true}) {
        if (textDefault)
            controller.SetDefaultValue(0, Variant(QString()), R::DisplayRole);
        for (const std::vector<QString>& values : patterns)
            for (const VOp op : {VOp::FilterLike, VOp::FilterNotLike}) {
                TQuorGridFilterValueCondition condition(&controller.GetFilter());
                condition.SetDataBinding(&name);
                condition.SetValueOperator(op);
                for (const QString& value : values)
                    condition.AddValue(Variant(value));
                std::vector<char> bulk;
                condition.IsTrueRows(rows, bulk);
                for (std::size_t row = 0; row < rows.size(); ++row) {
                    const bool null = row == std::size_t(texts.size());
                    const QString text = null ? QString() : texts[qsizetype(row)];
                    bool expected = true;
                    for (const QString& value : values) {
                        // A null row has no text to match unless the default is set. With the
                        // default, it is tested as the empty string. The expectation ANDs the
                        // per-pattern results, so LIKE needs all patterns to match and NOT LIKE
                        // needs all of them to miss.
                        const bool match = (!null || textDefault) && matches(value, text);
                        expected = expected && (op == VOp::FilterLike) == match;
                    }
                    EXPECT_EQ(bool(bulk[row]), expected)
                        << values.front().toStdString() << (op == VOp::FilterLike ? " LIKE " : " !LIKE ")
                        << "row " << row << (textDefault ? " with default" : "");
                }
            }
    }
    controller.SetModel(nullptr);
}

} // namespace
