/*
 * Checks how a grid model controller and its per-column data bindings read and write an in-memory
 * orders data set through a data-source model. Each fixture test gives the orders source to a
 * model that counts submits and attaches that model to a controller that owns a stub view.
 * Bindings read and write one cell by row and role. Default values, kept by the controller for
 * each column and role, decide the kind those values take. Edits stay pending until SubmitData
 * passes them to the model's Submit, and a foreign-key binding asks the view for its relation on
 * each read until one is connected.
 */
#include "DataGrid/Model/QuorDataGridModelController.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/MemDataSet.h"
#include "Platform/QuorAssert.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

using namespace Quor;
using R = TModelItemDataRole;

namespace {

// Stub view that only counts relation queries and, when OnQuery is set, lets a test answer them by
// filling in the event args. Every other callback returns a neutral value, so the controller runs
// without a real grid.
class TTestView : public TQuorGridViewInterface {
public:
    int RelationQueries = 0;
    // While this is empty a query is only counted, and the binding is left without a relation.
    std::function<void(TQuorGridRelationEventArgs&)> OnQuery;
    void QueryRelation(TQuorGridRelationEventArgs& args) override {
        ++RelationQueries;
        if (OnQuery)
            OnQuery(args);
    }
    void ControllerChanged(TQuorGridChangeFlags) override {}
    void GroupExpanding(TQuorGridModelGroup*, bool&) override {}
    void GroupExpanded(TQuorGridModelGroup*) override {}
    void GroupCollapsing(TQuorGridModelGroup*, bool&) override {}
    void GroupCollapsed(TQuorGridModelGroup*) override {}
    void FilterActivated() override {}
    void FilterDeactivated() override {}
    void SelectionChanged(TQuorGridSelection*, TQuorGridSelection*) override {}
    TQuorGridModelDataBinding* DataBindingByColumnIndex(int) override { return nullptr; }
    int GetFirstColumnIndex() override { return -1; }
    void ModelAboutToBeUpdated(bool) override {}
    void ModelUpdated() override {}
    void ColumnInserted(int) override {}
    void ColumnRemoved(TQuorGridModelDataBinding*) override {}
    int KeepGroupLevelExpanded() override { return 0; }
    bool IsDestroying() override { return false; }
};

// Counts Submit calls before passing them on, so a test can tell whether the controller reached
// the model at all.
class TCountingModel : public TQuorGridDataSourceModel {
public:
    int Submits = 0;
    bool Submit() override {
        ++Submits;
        return TQuorGridDataSourceModel::Submit();
    }
};

class BindingTest : public ::testing::Test {
protected:
    // Orders hold ("12", 2), ("abc", 9) and (null, 1); customers hold (1, "Ada") and (2, "Bo").
    // These values are what the expected results below are traced from.
    void SetUp() override {
        Orders.GetFieldDefs().Add("text", TFieldType::ftWideString);
        Orders.GetFieldDefs().Add("customer", TFieldType::ftInteger);
        Orders.CreateDataSet();
        Orders.AppendRecord({Variant("12"), Variant(2)});
        Orders.AppendRecord({Variant("abc"), Variant(9)});
        Orders.AppendRecord({Variant::Null(), Variant(1)});
        Customers.GetFieldDefs().Add("id", TFieldType::ftInteger);
        Customers.GetFieldDefs().Add("name", TFieldType::ftWideString);
        Customers.CreateDataSet();
        Customers.AppendRecord({Variant(1), Variant("Ada")});
        Customers.AppendRecord({Variant(2), Variant("Bo")});
        OrdersSource.SetDataSet(&Orders);
        CustomersSource.SetDataSet(&Customers);
        Model.SetDataSource(&OrdersSource);
        auto view = std::make_unique<TTestView>();
        // The raw pointer is taken before the move, because after std::move the unique_ptr is
        // empty and ownership has passed to the controller.
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        Controller->SetModel(&Model);
    }
    // Checks GetValue's success flag against expected, tagged with the row, and returns whatever
    // GetValue left in a fresh Variant.
    Variant Get(TQuorGridModelDataBinding& binding, int row, R role, bool expected = true) {
        Variant value;
        EXPECT_EQ(binding.GetValue(row, role, value), expected) << row;
        return value;
    }

    TMemDataSet Orders, Customers;
    TDataSource OrdersSource, CustomersSource;
    TCountingModel Model;
    TTestView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
};

} // namespace

// Equality compares model and coordinates but not the extra pointer. Validity needs a non-null
// model and a non-negative first coordinate.
TEST(ModelIndexTest, EqualityIgnoresThePointerAndValidityNeedsAModel) {
    TCountingModel model;
    int anything = 0;
    EXPECT_TRUE(TModelIndex::Create(&model, 1, 2, &anything).IsEqual(TModelIndex::Create(&model, 1, 2)));
    EXPECT_FALSE(TModelIndex::Create(&model, 1, 2).IsEqual(TModelIndex::Create(&model, 2, 1)));
    EXPECT_FALSE(TModelIndex::Create(nullptr, 1, 2).IsValid());
    EXPECT_FALSE(TModelIndex::Create(&model, -1, 2).IsValid());
    EXPECT_TRUE(TModelIndex::Create(&model, 0, 0).IsValid());
    EXPECT_FALSE(TModelIndex::Null().GetParent().IsValid());
}

// Keys differing only in role are unequal. The key-by-row comparer returns a magnitude, here 5,
// not just a sign.
TEST(ModelValueKeyTest, EqualKeysHashEquallyAndSortByRow) {
    const TModelValueEqualityComparer comparer;
    const TQuorGridModelValueKey a{1, 2, R::EditRole}, b{1, 2, R::EditRole}, c{1, 2, R::DisplayRole};
    EXPECT_TRUE(comparer(a, b));
    EXPECT_EQ(comparer(a), comparer(b));
    EXPECT_FALSE(comparer(a, c));
    EXPECT_EQ(TQuorGridKeyByRowComparer().Compare({0, 7, R::EditRole}, {5, 2, R::EditRole}), 5);
}

// A default value fixes the kind values are seen in, but never turns a value into another one: a text that
// is no number stays that text, and a blank stays blank for display (an editor starts from the default).
TEST_F(BindingTest, DefaultValuesFixTheTypeValuesAreSeenIn) {
    // With no default set yet, row 0 reads as the stored text "12".
    TQuorGridModelDataBinding binding(Controller.get(), 0);
    EXPECT_TRUE(Get(binding, 0, R::DisplayRole) == Variant("12"));
    Controller->SetDefaultValue(0, Variant(-1), R::DisplayRole);
    Controller->SetDefaultValue(0, Variant(-1), R::EditRole);
    struct Case {
        int Row;
        R Role;
        Variant Expected;
        TVarType Type;
    };
    // Column 0 now has an integer default for both roles. "12" becomes the number 12, "abc" stays
    // text, and the null row stays null when displayed but reads as the default -1 when edited.
    const Case cases[] = {
        {0, R::DisplayRole, Variant(12), TVarType::varInteger},
        {1, R::DisplayRole, Variant("abc"), TVarType::varUString},
        {2, R::DisplayRole, Variant::Null(), TVarType::varNull},
        {2, R::EditRole, Variant(-1), TVarType::varInteger},
    };
    for (const Case& c : cases) {
        const Variant value = Get(binding, c.Row, c.Role);
        // Two nulls are matched through IsNull rather than through ==.
        EXPECT_TRUE(value == c.Expected || (value.IsNull() && c.Expected.IsNull())) << c.Row;
        EXPECT_EQ(value.VarType(), c.Type) << c.Row;
    }
    // A 64-bit number is not squeezed into the 32-bit default's kind (nor replaced by the default).
    Controller->SetDefaultValue(1, Variant(0), R::DisplayRole);
    // Record numbers here start at 1, so record 1 is model row 0, which is read back through a new
    // binding on column 1.
    Orders.SetRecNo(1);
    Orders.Edit();
    Orders.FieldByName("customer")->SetValue(Variant(qint64(5)));
    Orders.Post();
    TQuorGridModelDataBinding customer(Controller.get(), 1);
    EXPECT_EQ(Get(customer, 0, R::DisplayRole).ToInt64(), 5);
    Variant untouched("x");
    // A negative row fails and leaves the output variant as it was.
    EXPECT_FALSE(binding.GetValue(-1, R::DisplayRole, untouched));
    EXPECT_TRUE(untouched == Variant("x"));
}

TEST_F(BindingTest, WritesAreShapedByTheDefaultButNeverReplacedByIt) {
    TQuorGridModelDataBinding binding(Controller.get(), 1);
    Controller->SetDefaultValue(1, Variant(5), R::EditRole);
    // Column 1 has an integer edit default, so the text "7" is held as the number 7.
    ASSERT_TRUE(binding.SetValue(0, R::EditRole, Variant("7")));
    EXPECT_TRUE(Get(binding, 0, R::EditRole) == Variant(7));
    // A cleared value is written clear, not as the default.
    ASSERT_TRUE(binding.SetValue(1, R::EditRole, Variant::Null()));
    EXPECT_TRUE(Get(binding, 1, R::DisplayRole).IsNull());
    // The negative row is refused, but the two accepted writes above already made the data dirty.
    EXPECT_FALSE(binding.SetValue(-1, R::EditRole, Variant(1)));
    EXPECT_TRUE(Controller->IsDataDirty());
    // Submitting posts row 0 to record 1 (customer 7) and row 1 to record 2 (customer null).
    EXPECT_TRUE(Controller->SubmitData());
    Orders.SetRecNo(1);
    EXPECT_EQ(Orders.FieldByName("customer")->GetAsInteger(), 7);
    Orders.SetRecNo(2);
    EXPECT_TRUE(Orders.FieldByName("customer")->GetValue().IsNull());
    // A value the column cannot hold is refused by the column when it is submitted, never written as the
    // default: the record keeps its value.
    ASSERT_TRUE(binding.SetValue(2, R::EditRole, Variant("nonsense")));
    // SetValue accepted "nonsense" as a pending edit of row 2, so the failure only shows when
    // submitting. Record 3 (row 2) keeps its customer 1.
    EXPECT_FALSE(Controller->SubmitData());
    Orders.SetRecNo(3);
    EXPECT_EQ(Orders.FieldByName("customer")->GetAsInteger(), 1);
}

TEST_F(BindingTest, ForeignKeysAskForARelationUntilOneIsConnected) {
    TQuorGridModelDataBinding binding(Controller.get(), 1);
    binding.SetRelationMode(TQuorGridRelationMode::ForeignKeyRelation);
    // With ForeignKeyRelation set and no relation connected, each display read fails and asks the
    // view again, which makes two queries for two reads.
    EXPECT_FALSE(binding.GetValue(0, R::DisplayRole, *std::make_unique<Variant>()));
    EXPECT_FALSE(binding.GetValue(0, R::DisplayRole, *std::make_unique<Variant>()));
    EXPECT_EQ(View->RelationQueries, 2);
    // The edit role reads the key column without asking the view, as the count of 3 below shows.
    EXPECT_TRUE(Get(binding, 0, R::EditRole) == Variant(2)) << "the master role reads the column itself";

    // The answer connects the customers source, keyed by its id column, and maps the display role
    // to the name column.
    View->OnQuery = [this](TQuorGridRelationEventArgs& args) {
        args.GetDataBinding()->SetRelationDataSource(&CustomersSource);
        args.GetDataBinding()->SetForeignKey("id", R::DisplayRole, R::EditRole);
        args.GetDataBinding()->SetRoleMapping(R::DisplayRole, "name", R::DisplayRole);
    };
    // Row 0 has key 2, which gives "Bo"; row 2 has key 1, which gives "Ada". Only the first read
    // after connecting queried, so the count goes from 2 to 3.
    EXPECT_TRUE(Get(binding, 0, R::DisplayRole) == Variant("Bo"));
    EXPECT_TRUE(Get(binding, 2, R::DisplayRole) == Variant("Ada"));
    EXPECT_EQ(View->RelationQueries, 3);
    Get(binding, 1, R::DisplayRole, false); // key 9 has no customer
    Get(binding, 0, R::TitleRole, false);   // no mapping for the role
    EXPECT_EQ(binding.GetRelationDataSource(), &CustomersSource);
    EXPECT_EQ(binding.GetForeignKeyColumnName(), "id");
    // Mapping index 1 is the position of "name" among the customer fields. An unmapped role gives
    // -1 and NoRole.
    EXPECT_EQ(binding.GetForeignColumnMapping(R::DisplayRole), 1);
    EXPECT_EQ(binding.GetForeignColumnMapping(R::TitleRole), -1);
    EXPECT_EQ(binding.GetForeignRoleMapping(R::TitleRole), R::NoRole);
    EXPECT_EQ(binding.GetForeignColumnNameMapping(R::DisplayRole), "name");

    // Row 2 has key 1, so the write lands on Ada's customer record and is read back from there.
    ASSERT_TRUE(binding.SetValue(2, R::DisplayRole, Variant("Ada L.")));
    EXPECT_TRUE(Get(binding, 2, R::DisplayRole) == Variant("Ada L.")) << "writes go to the relation model";
}

TEST_F(BindingTest, ColumnNamesAndTypesComeFromTheModelHeaders) {
    TQuorGridModelDataBinding binding(Controller.get(), 1);
    EXPECT_EQ(binding.GetColumnName(), "customer");
    EXPECT_EQ(binding.GetColumnTitle(), "customer");
    EXPECT_EQ(binding.GetValueType(), int(TFieldType::ftInteger));
    // A column of -1 leaves the binding without a header, so its name is empty.
    binding.SetColumn(-1);
    EXPECT_EQ(binding.GetColumnName(), "");
}

TEST_F(BindingTest, SubmitDataCallsTheModelOnlyWhenDirty) {
    // Nothing is dirty yet, so SubmitData succeeds without calling the model's Submit.
    EXPECT_TRUE(Controller->SubmitData());
    EXPECT_EQ(Model.Submits, 0);
    ASSERT_TRUE(Controller->SetModelValue(0, 0, Variant("x"), R::EditRole));
    // Throwing from BeforePost makes the post fail. The model keeps the message, and the change
    // stays pending so it can be submitted again.
    Orders.BeforePost = [](TDataSet&) { throw EDatabaseError("no"); };
    EXPECT_FALSE(Controller->SubmitData());
    EXPECT_TRUE(Controller->IsDataDirty());
    EXPECT_EQ(Model.GetLastError(), "no");
    Orders.BeforePost = nullptr;
    EXPECT_TRUE(Controller->SubmitData());
    // One failed and one successful submit give two calls.
    EXPECT_EQ(Model.Submits, 2);
}

// The added row holds the edit defaults; the record reaches the data set when the data is submitted.
TEST_F(BindingTest, InsertModelRowAddsARowWithTheEditDefaultsThatSubmitPosts) {
    // Only the edit-role default is expected in the new row. The display-only default on column 0
    // does not reach its edit value.
    Controller->SetDefaultValue(1, Variant(42), R::EditRole);
    Controller->SetDefaultValue(0, Variant("shown only"), R::DisplayRole);
    Controller->BeginAddRow(3);
    EXPECT_TRUE(Controller->IsNewRowMode());
    ASSERT_TRUE(Controller->InsertModelRow(3));
    // The new row exists only in the model, giving 4 rows over 3 records, until SubmitData posts
    // it.
    EXPECT_EQ(Orders.GetRecordCount(), 3);
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 4);
    Variant value;
    ASSERT_TRUE(Controller->GetModelValue(1, 3, value, R::EditRole));
    EXPECT_TRUE(value == Variant(42));
    ASSERT_TRUE(Controller->GetModelValue(0, 3, value, R::EditRole));
    EXPECT_TRUE(value.IsNull());
    ASSERT_TRUE(Controller->SubmitData());
    EXPECT_EQ(Orders.GetRecordCount(), 4);
    Controller->EndAddRow();
    EXPECT_FALSE(Controller->IsNewRowMode());
    // Ending the add marks the record sorting dirty, since the posted row was placed without
    // resorting.
    EXPECT_TRUE(Controller->IsRecordSortingDirty());
    Orders.Last();
    EXPECT_EQ(Orders.FieldByName("customer")->GetAsInteger(), 42);
}

TEST_F(BindingTest, DefaultValuesAreKeptPerColumnAndRole) {
    // Defaults are stored per column and role. Removing one role leaves the others, and
    // RemoveDefaultValues clears only the given column.
    Controller->SetDefaultValue(1, Variant(1), R::EditRole);
    Controller->SetDefaultValue(1, Variant(2), R::DisplayRole);
    Controller->SetDefaultValue(0, Variant(3), R::EditRole);
    Variant value;
    Controller->RemoveDefaultValue(1, R::EditRole);
    EXPECT_FALSE(Controller->GetDefaultValue(1, R::EditRole, value));
    // The lookup failed, so value, which had not yet been assigned, is still empty.
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(Controller->GetDefaultValue(1, R::DisplayRole, value));
    Controller->RemoveDefaultValues(1);
    EXPECT_FALSE(Controller->GetDefaultValue(1, R::DisplayRole, value));
    EXPECT_TRUE(Controller->GetDefaultValue(0, R::EditRole, value));
}

TEST_F(BindingTest, ReadsWithoutAModelFailQuietly) {
    // Without a model, every read, write and row change fails instead of throwing, and the column
    // count is 0.
    Controller->SetModel(nullptr);
    TQuorGridModelDataBinding binding(Controller.get(), 0);
    Get(binding, 0, R::DisplayRole, false);
    EXPECT_FALSE(binding.SetValue(0, R::DisplayRole, Variant(1)));
    EXPECT_FALSE(Controller->InsertModelRow(0));
    EXPECT_FALSE(Controller->RemoveModelRow(0));
    EXPECT_EQ(Controller->GetModelColumnCount(), 0);
}

TEST(ControllerConstructionTest, RequiresAViewHost) {
    // A null view is rejected through the assertion exception at construction.
    EXPECT_THROW(TQuorGridModelController controller(nullptr), EQuorAssertionFailed);
}
