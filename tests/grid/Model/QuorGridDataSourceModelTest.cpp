/*
 * Exercises the grid model that shows a data source's data set as rows and columns. A fixture
 * rebuilds an in-memory data set with a read-only autoincrement id, a text name and an integer
 * qty. Tests read and write cells through the model and compare the results with what the data set
 * stores. They also check the model's events, which Listen records as text in Log. Writes stay
 * pending in the model until Submit posts them, and a row from InsertRow lives only in the model
 * until Submit appends it. Changes made on the data set side are queued on the model's data link,
 * and SendEvents delivers them.
 */
#include "DataGrid/Model/QuorDataGridModelController.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/MemDataSet.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

using namespace Quor;

namespace {

// Records the model events as text.
void Listen(TQuorModelAbstract& model, QStringList& log) {
    // Each handler appends one short line, so a test can compare the whole event sequence with a
    // single QStringList. The lambdas capture the log by reference, so the log must outlive the
    // model's use of them.
    model.OnAboutToBeReset = [&log](TQuorModelAbstract*) { log << "about-to-reset"; };
    model.OnReset = [&log](TQuorModelAbstract*) { log << "reset"; };
    model.OnLayoutChange = [&log](TQuorModelAbstract*) { log << "layout"; };
    // An insert logs only the row index, so "insert 10" means a row placed after the ten existing
    // ones.
    model.OnRowInsert = [&log](TQuorModelAbstract*, const TModelIndex&, int row) {
        log << QStringLiteral("insert %1").arg(row);
    };
    // A removal logs its first and last row, and the tests read both as inclusive: "remove 3-3" is
    // one row and "remove 1-2" is two.
    model.OnRowsRemove = [&log](TQuorModelAbstract*, const TModelIndex&, int a, int b) {
        log << QStringLiteral("remove %1-%2").arg(a).arg(b);
    };
    // A cell change logs row then column, so "change 5,2" is the qty cell of the sixth record.
    model.OnDataChange = [&log](TQuorModelAbstract*, const TModelIndex& i) {
        log << QStringLiteral("change %1,%2").arg(i.Row).arg(i.Column);
    };
}

class DataSourceModelTest : public ::testing::Test {
protected:
    // Every test starts from ten records named n0 to n9, with qty 0, 10, up to 90, and with record
    // numbers visible.
    void SetUp() override { Build(10, false); }
    // Build may be called again inside a test to get a different size or record-number mode.
    void Build(int rows, bool hideRecordNumbers) {
        // The model is detached before DataSet is reassigned, because reassigning destroys the old
        // data set that the source still points to.
        Model.SetDataSource(nullptr);
        DataSet = std::make_unique<TMemDataSet>();
        DataSet->SetRecordNumbersHidden(hideRecordNumbers);
        // Only id is read-only, and the flags test relies on this to see column 0 without
        // ItemIsEditable.
        DataSet->GetFieldDefs().Add("id", TFieldType::ftAutoInc).SetReadOnly(true);
        DataSet->GetFieldDefs().Add("name", TFieldType::ftWideString, 20);
        DataSet->GetFieldDefs().Add("qty", TFieldType::ftInteger);
        DataSet->CreateDataSet();
        // The id is left unassigned for the autoincrement field. Row i gets the name n<i> and the
        // qty i*10, so row 7 reads n7 and row 3 reads 30.
        for (int i = 0; i < rows; ++i)
            DataSet->AppendRecord({Variant(), Variant(QStringLiteral("n%1").arg(i)), Variant(i * 10)});
        DataSet->First();
        Source.SetDataSet(DataSet.get());
        Model.SetDataSource(&Source);
        // Clearing here drops events that the previous build's handlers logged while the source
        // was swapped. Listen then reinstalls the handlers on the same log.
        Log.clear();
        Listen(Model, Log);
    }
    // Reads go through the model, so they see pending changes. A failed GetData records a
    // non-fatal test failure and returns the default Variant.
    Variant Read(int row, int column, TModelItemDataRole role = TModelItemDataRole::DisplayRole) {
        Variant value;
        EXPECT_TRUE(Model.GetData(Model.CreateIndex(row, column, TModelIndex::Null()), value, role));
        return value;
    }
    // Returns SetData's result so that tests can assert a refusal. The default EditRole matters
    // because a DisplayRole write leaves the EditRole reading unchanged.
    bool Write(int row, int column, const Variant& value,
               TModelItemDataRole role = TModelItemDataRole::EditRole) {
        return Model.SetData(Model.CreateIndex(row, column, TModelIndex::Null()), value, role);
    }
    // What the data set itself holds.
    Variant Stored(int row, const char* field) {
        // Record numbers start at 1 and model rows at 0, hence the +1. Moving the cursor is a side
        // effect that later steps of a test can observe.
        DataSet->SetRecNo(row + 1);
        return DataSet->FieldByName(field)->GetValue();
    }

    std::unique_ptr<TMemDataSet> DataSet;
    TDataSource Source;
    TQuorGridDataSourceModel Model;
    QStringList Log;
};

} // namespace

// A closed data set makes the model reset to zero rows. After that, reading, inserting and
// flagging a cell that existed before all report nothing.
TEST_F(DataSourceModelTest, ShapeFollowsTheDataSet) {
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 10);
    EXPECT_EQ(Model.GetColumnCount(TModelIndex::Null()), 3);
    EXPECT_TRUE(Model.HasIndex(9, 2, TModelIndex::Null()));
    EXPECT_FALSE(Model.HasIndex(10, 0, TModelIndex::Null()));
    EXPECT_FALSE(Model.HasChildren(TModelIndex::Null()));
    EXPECT_TRUE(Read(7, 1) == Variant("n7"));
    EXPECT_TRUE(Read(3, 2) == Variant(30));
    DataSet->Close();
    EXPECT_EQ(Log, (QStringList{"about-to-reset", "reset"}));
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 0);
    // The value starts non-empty so that the check covers only GetData's false result. What
    // GetData does to the value is not asserted.
    Variant value(1);
    EXPECT_FALSE(
        Model.GetData(Model.CreateIndex(0, 0, TModelIndex::Null()), value, TModelItemDataRole::DisplayRole));
    EXPECT_FALSE(Model.InsertRow(0, TModelIndex::Null()));
    EXPECT_TRUE(Model.GetFlags(Model.CreateIndex(0, 1, TModelIndex::Null())).IsEmpty());
}

TEST_F(DataSourceModelTest, FlagsOmitEditableForReadOnlyFieldDefinitions) {
    const TModelItemFlags id = Model.GetFlags(Model.CreateIndex(0, 0, TModelIndex::Null()));
    const TModelItemFlags name = Model.GetFlags(Model.CreateIndex(0, 1, TModelIndex::Null()));
    EXPECT_FALSE(id.Contains(TModelItemFlag::ItemIsEditable));
    EXPECT_TRUE(name.Contains(TModelItemFlag::ItemIsEditable));
    // These flag values are expected on both the read-only and the editable column, so
    // ItemIsEditable is the only flag that separates them.
    for (int ordinal : {0, 2, 4, 8, 16}) {
        EXPECT_TRUE(id.Contains(ordinal));
        EXPECT_TRUE(name.Contains(ordinal));
    }
}

// The change event arrives synchronously, reads through either role see the pending text, and the
// data set keeps n4 until Submit. Revert drops the pending text.
TEST_F(DataSourceModelTest, PendingChangesAreSeenButNotStoredUntilSubmitted) {
    ASSERT_TRUE(Write(4, 1, "changed"));
    EXPECT_EQ(Log, (QStringList{"change 4,1"})) << "delivered before SetData returns";
    EXPECT_TRUE(Read(4, 1) == Variant("changed"));
    EXPECT_TRUE(Read(4, 1, TModelItemDataRole::EditRole) == Variant("changed"));
    EXPECT_TRUE(Stored(4, "name") == Variant("n4"));
    Model.Revert();
    EXPECT_TRUE(Read(4, 1) == Variant("n4"));

    // A DisplayRole write changes only what DisplayRole reads, while EditRole still reads the
    // stored n5.
    ASSERT_TRUE(Write(5, 1, "display only", TModelItemDataRole::DisplayRole));
    EXPECT_TRUE(Read(5, 1) == Variant("display only"));
    EXPECT_TRUE(Read(5, 1, TModelItemDataRole::EditRole) == Variant("n5"));
}

TEST_F(DataSourceModelTest, BlankValuesSubmitAsNull) {
    // Rows 0, 1 and 2 each get one kind of blank: null, unassigned and the empty string. After
    // Submit, all three must be stored as null.
    const Variant blanks[] = {Variant::Null(), Variant(), Variant("")};
    for (int row = 0; row < 3; ++row)
        Write(row, 1, blanks[row]);
    ASSERT_TRUE(Model.Submit());
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Stored(row, "name").IsNull()) << row;
    EXPECT_EQ(Model.GetPendingChangeCount(), 0);
}

TEST_F(DataSourceModelTest, SubmitWritesRowByRowInOneEditEach) {
    QStringList posts;
    // AfterPost logs the model row of each posted record. Three writes give two posts, which shows
    // that row 7's two cells share one edit. The order 2 then 7 shows that rows are posted in
    // ascending order, not in the order they were written.
    DataSet->AfterPost = [&posts](TDataSet& ds) { posts << QString::number(ds.GetRecNo() - 1); };
    Write(7, 1, "a");
    Write(2, 2, 99);
    Write(7, 2, 77);
    ASSERT_TRUE(Model.Submit());
    EXPECT_EQ(posts, (QStringList{"2", "7"}));
    EXPECT_TRUE(Stored(7, "name") == Variant("a"));
    EXPECT_TRUE(Stored(7, "qty") == Variant(77));
    EXPECT_TRUE(Stored(2, "qty") == Variant(99));
}

TEST_F(DataSourceModelTest, AFailedSubmitKeepsTheChangesAndTheReason) {
    Write(1, 2, 5);
    // BeforePost throws, so the post fails. Submit must return false with the exception's message
    // rather than let the exception escape.
    DataSet->BeforePost = [](TDataSet&) { throw EDatabaseError("quantity refused"); };
    EXPECT_FALSE(Model.Submit());
    EXPECT_EQ(Model.GetLastError(), "quantity refused");
    // GetLastError clears the message as it returns it, so a second call gives an empty string.
    EXPECT_EQ(Model.GetLastError(), "") << "read once";
    // The data set is back in browse state and the change is still pending, so the second Submit
    // after the hook is removed stores qty 5.
    EXPECT_EQ(DataSet->GetState(), TDataSetState::dsBrowse);
    EXPECT_EQ(Model.GetPendingChangeCount(), 1);
    DataSet->BeforePost = nullptr;
    EXPECT_TRUE(Model.Submit());
    EXPECT_TRUE(Stored(1, "qty") == Variant(5));
}

// A record appended on the data set but not yet posted gets posted once the model reads a cell.
// That is why the count is 11 and the state is browse afterwards.
TEST_F(DataSourceModelTest, ReadingPostsARecordBeingInserted) {
    DataSet->Append();
    DataSet->FieldByName("name")->SetValue("new");
    EXPECT_TRUE(Read(0, 1) == Variant("n0"));
    EXPECT_EQ(DataSet->GetState(), TDataSetState::dsBrowse);
    EXPECT_EQ(DataSet->GetRecordCount(), 11);
}

// The new-row line's record: a row of the model from InsertRow on, announced at once, that reaches the data
// set only when submitted, appended and posted with what was written to it, then read again.
TEST_F(DataSourceModelTest, ANewRecordIsAModelRowUntilSubmitAppendsIt) {
    // The request names row 3, but the new row goes to the end, as the logged "insert 10" shows.
    ASSERT_TRUE(Model.InsertRow(3, TModelIndex::Null()));
    EXPECT_EQ(Log, (QStringList{"insert 10"})) << "delivered before InsertRow returns, at the end";
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 11);
    EXPECT_EQ(DataSet->GetRecordCount(), 10);
    EXPECT_EQ(DataSet->GetState(), TDataSetState::dsBrowse);
    // The new row exists only in the model: the data set still has ten records in browse state,
    // and the row's cells read as null.
    EXPECT_TRUE(Read(10, 1).IsNull());
    // A second InsertRow is refused while the first new row has not been submitted.
    EXPECT_FALSE(Model.InsertRow(11, TModelIndex::Null())) << "one new record at a time";
    Log.clear();
    ASSERT_TRUE(Write(10, 1, "typed"));
    ASSERT_TRUE(Write(10, 2, 7, TModelItemDataRole::DisplayRole));
    EXPECT_EQ(Log, (QStringList{"change 10,1", "change 10,2"}));
    EXPECT_TRUE(Read(10, 1) == Variant("typed"));
    // Reading an existing record must neither post the new row nor disturb the values held for it.
    EXPECT_TRUE(Read(9, 1) == Variant("n9")) << "reading the other records leaves the new one alone";
    EXPECT_EQ(DataSet->GetRecordCount(), 10);
    // Bulk readers see the new record's values, never a null the data set would give for it.
    std::vector<QStringView> texts;
    std::vector<bool> present;
    // GetColumnTexts returns false as soon as row 10 is in the row list. GetColumnData, by
    // contrast, gives the value written to that row.
    EXPECT_TRUE(Model.GetColumnTexts(1, {0, 9}, TModelIndex::Null(), TModelItemDataRole::DisplayRole, texts,
                                     present));
    EXPECT_FALSE(Model.GetColumnTexts(1, {0, 10}, TModelIndex::Null(), TModelItemDataRole::DisplayRole, texts,
                                      present));
    std::vector<Variant> values;
    Model.GetColumnData(1, {9, 10}, TModelIndex::Null(), TModelItemDataRole::DisplayRole, values);
    EXPECT_TRUE(values[1] == Variant("typed"));
    Log.clear();
    // Submit appends and posts the new record with both written values. It then reports all three
    // cells of row 10 as changed instead of inserting the row a second time, and leaves no
    // data-link events queued.
    ASSERT_TRUE(Model.Submit());
    EXPECT_FALSE(Model.HasNewRecord());
    EXPECT_EQ(DataSet->GetRecordCount(), 11);
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 11);
    EXPECT_TRUE(Stored(10, "name") == Variant("typed"));
    EXPECT_TRUE(Stored(10, "qty") == Variant(7));
    EXPECT_EQ(Log, (QStringList{"change 10,0", "change 10,1", "change 10,2"}))
        << "read again, not inserted twice";
    EXPECT_TRUE(Model.GetDataLink().GetEvents().empty());
    EXPECT_TRUE(Read(10, 1) == Variant("typed"));
}

// A refused append leaves the data set at ten records and keeps the model's new row with its
// value, so a later Submit can store it.
TEST_F(DataSourceModelTest, ARefusedNewRecordStaysWithItsValues) {
    ASSERT_TRUE(Model.InsertRow(10, TModelIndex::Null()));
    ASSERT_TRUE(Write(10, 1, "kept"));
    DataSet->BeforePost = [](TDataSet&) { throw EDatabaseError("Field 'name' must be longer"); };
    EXPECT_FALSE(Model.Submit());
    EXPECT_EQ(Model.GetLastError(), "Field 'name' must be longer");
    EXPECT_EQ(DataSet->GetState(), TDataSetState::dsBrowse);
    EXPECT_EQ(DataSet->GetRecordCount(), 10);
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 11);
    EXPECT_TRUE(Read(10, 1) == Variant("kept"));
    DataSet->BeforePost = nullptr;
    EXPECT_TRUE(Model.Submit());
    EXPECT_TRUE(Stored(10, "name") == Variant("kept"));
}

// Taking a row back: the new record goes without a trace; an existing record's pending changes go, the other
// records' stay.
TEST_F(DataSourceModelTest, RevertingARowTakesBackOnlyWhatWasWrittenToIt) {
    ASSERT_TRUE(Model.InsertRow(10, TModelIndex::Null()));
    ASSERT_TRUE(Write(10, 1, "draft"));
    Log.clear();
    // Removing the unsubmitted new row logs one removal and leaves the data set's ten records
    // untouched.
    ASSERT_TRUE(Model.RemoveRow(10, TModelIndex::Null()));
    EXPECT_EQ(Log, (QStringList{"remove 10-10"}));
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 10);
    EXPECT_EQ(DataSet->GetRecordCount(), 10);

    ASSERT_TRUE(Write(4, 1, "x"));
    ASSERT_TRUE(Write(4, 2, 5));
    ASSERT_TRUE(Write(6, 1, "y"));
    Log.clear();
    // RevertRow restores only row 4: two change events for its two cells, row 6 keeps "y" and one
    // change stays pending. A second call finds nothing and returns false.
    EXPECT_TRUE(Model.RevertRow(4, TModelIndex::Null()));
    EXPECT_EQ(Log.size(), 2) << Log.join(' ').toStdString();
    EXPECT_TRUE(Read(4, 1) == Variant("n4"));
    EXPECT_TRUE(Read(4, 2) == Variant(40));
    EXPECT_TRUE(Read(6, 1) == Variant("y"));
    EXPECT_EQ(Model.GetPendingChangeCount(), 1);
    EXPECT_FALSE(Model.RevertRow(4, TModelIndex::Null())) << "nothing left to take back";

    ASSERT_TRUE(Model.InsertRow(10, TModelIndex::Null()));
    ASSERT_TRUE(Write(10, 1, "draft"));
    // Reverting the new row empties its cells but keeps the row, unlike RemoveRow above.
    EXPECT_TRUE(Model.RevertRow(10, TModelIndex::Null()));
    EXPECT_TRUE(Read(10, 1).IsNull());
    EXPECT_TRUE(Model.HasNewRecord()) << "the new row stays, empty again";
}

// An append followed by an edit of the same record, delivered in one batch, comes out as the
// single insert with no change events.
TEST_F(DataSourceModelTest, ChangesToARecordWhoseInsertIsQueuedCollapse) {
    DataSet->Append();
    DataSet->FieldByName("name")->SetValue("x");
    DataSet->Post();
    DataSet->Edit();
    DataSet->FieldByName("qty")->SetValue(1);
    DataSet->FieldByName("name")->SetValue("y");
    DataSet->Post();
    // Changes made on the data set are queued on the model's data link, and SendEvents delivers
    // them here.
    Model.GetDataLink().SendEvents();
    EXPECT_EQ(Log, (QStringList{"insert 10"}));
}

// A cancelled append still delivers its insert, followed by the matching removal, and the row
// count returns to 10.
TEST_F(DataSourceModelTest, CancelAfterAppendDeliversAnInsertThenARemove) {
    DataSet->Append();
    DataSet->Cancel();
    Model.GetDataLink().SendEvents();
    EXPECT_EQ(Log, (QStringList{"insert 10", "remove 10-10"}));
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 10);
}

TEST_F(DataSourceModelTest, DeletesQueueRemovesAndBiggerChangesAReset) {
    // RecNo 4 is model row 3, hence "remove 3-3".
    DataSet->SetRecNo(4);
    DataSet->Delete();
    Model.GetDataLink().SendEvents();
    EXPECT_EQ(Log, (QStringList{"remove 3-3"}));
    Log.clear();
    // The two deletions inside DisableControls and EnableControls come out, together with the
    // later edit, as a single reset. The model then shows the 7 records left out of 10.
    DataSet->DisableControls();
    DataSet->Delete();
    DataSet->Delete();
    DataSet->EnableControls();
    DataSet->Edit(); // a field change after a queued reset is swallowed
    DataSet->FieldByName("qty")->SetValue(1);
    DataSet->Post();
    Model.GetDataLink().SendEvents();
    EXPECT_EQ(Log, (QStringList{"about-to-reset", "reset"}));
    EXPECT_EQ(Model.GetRowCount(TModelIndex::Null()), 7);
}

TEST_F(DataSourceModelTest, ExternalEditsReachTheModelAsCellChanges) {
    // RecNo 6 is row 5 and qty is column 2, hence "change 5,2".
    DataSet->SetRecNo(6);
    DataSet->Edit();
    DataSet->FieldByName("qty")->SetValue(1);
    DataSet->Post();
    Model.GetDataLink().SendEvents();
    EXPECT_EQ(Log, (QStringList{"change 5,2"}));
}

// A fresh data set with currency, date, text and integer fields is used to check which header
// roles each field kind answers.
TEST_F(DataSourceModelTest, HeaderDataFollowsTheFieldClass) {
    TMemDataSet ds;
    ds.GetFieldDefs().Add("price", TFieldType::ftCurrency);
    ds.GetFieldDefs().Add("born", TFieldType::ftDate);
    ds.GetFieldDefs().Add("note", TFieldType::ftWideString);
    ds.GetFieldDefs().Add("n", TFieldType::ftInteger);
    ds.CreateDataSet();
    ds.FieldByName("price")->SetDisplayFormat("#,##0.00");
    ds.FieldByName("price")->SetDisplayLabel("Price");
    ds.FieldByName("n")->SetMaxValue(Variant(50));
    TDataSource source(&ds);
    TQuorGridDataSourceModel model;
    model.SetDataSource(&source);
    struct Case {
        int Column;
        TModelItemDataRole Role;
        Variant Expected;
    };
    using R = TModelItemDataRole;
    const Case cases[] = {
        {0, R::DisplayRole, Variant("price")},
        {0, R::TitleRole, Variant("Price")},
        {0, R::AlignmentRole, Variant(1)},
        {0, R::DataTypeRole, Variant(int(TFieldType::ftCurrency))},
        {0, R::DisplayFormatRole, Variant("#,##0.00")},
        {0, R::PrecisionRole, Variant(15)},
        {0, R::CurrencyRole, Variant(true)},
        {0, R::AutoGenerateRole, Variant(false)},
        {1, R::DisplayFormatRole, Variant("")},
        {1, R::EditFormatRole, Variant()},
        {1, R::MinValueRole, Variant()},
        {2, R::DisplayFormatRole, Variant()},
        {2, R::AlignmentRole, Variant(0)},
        {3, R::MaxValueRole, Variant(50)},
        {3, R::PrecisionRole, Variant()},
        {3, R::CurrencyRole, Variant()},
        {9, R::DisplayRole, Variant()},
    };
    // Each value starts as "stale", so a role with no data must replace it with an unassigned
    // Variant. Comparing VarType as well separates column 1's empty DisplayFormat string from its
    // unassigned EditFormat.
    for (const Case& c : cases) {
        Variant value("stale");
        model.GetHeaderData(c.Column, 0, value, c.Role);
        EXPECT_TRUE(value == c.Expected)
            << c.Column << " role " << int(c.Role) << ": " << value.DisplayText().toStdString();
        EXPECT_EQ(value.VarType(), c.Expected.VarType()) << c.Column << " role " << int(c.Role);
    }
    // Setting the title of column 2 renames the field itself, as the field-name check shows.
    EXPECT_TRUE(model.SetHeaderData(2, 0, Variant("remark"), R::TitleRole));
    EXPECT_EQ(ds.GetFields().GetField(2)->GetFieldName(), "remark");
}

TEST_F(DataSourceModelTest, RecordsAreFoundWithoutRecordNumbersAcrossTheWindow) {
    // With 1000 records and record numbers hidden, the reads below jump back and forth, hit
    // adjacent pairs and repeat row 0. Each read must still give qty row*10.
    Build(1000, true);
    const int rows[] = {0, 999, 500, 250, 251, 199, 200, 0, 998, 450, 1, 700, 699};
    for (int row : rows)
        EXPECT_TRUE(Read(row, 2) == Variant(row * 10)) << row;
    Write(620, 2, -1);
    Write(3, 2, -3);
    ASSERT_TRUE(Model.Submit());
    EXPECT_TRUE(Read(620, 2) == Variant(-1));
    EXPECT_TRUE(Read(3, 2) == Variant(-3));
    // Record numbers are shown again only so that Stored can position the cursor with SetRecNo.
    DataSet->SetRecordNumbersHidden(false);
    EXPECT_TRUE(Stored(620, "qty") == Variant(-1));
}

// --- Mends: pending changes follow their records; removal removes exactly what was asked ---

TEST_F(DataSourceModelTest, PendingChangesOfARemovedRowNeverReachTheNextNewRow) {
    // A new record submitted empty, edited, then dropped.
    ASSERT_TRUE(Model.InsertRow(10, TModelIndex::Null()));
    // Submitting the empty new row makes it a real record, so the later write is a pending change
    // of an existing record. Removing the row must drop that change, or the next submitted new row
    // would read "draft".
    ASSERT_TRUE(Model.Submit());
    ASSERT_TRUE(Write(10, 1, "draft"));
    ASSERT_TRUE(Model.RemoveRow(10, TModelIndex::Null()));
    EXPECT_EQ(Model.GetPendingChangeCount(), 0);
    ASSERT_TRUE(Model.InsertRow(10, TModelIndex::Null()));
    ASSERT_TRUE(Model.Submit());
    EXPECT_TRUE(Read(10, 1).IsNull());
}

TEST_F(DataSourceModelTest, PendingChangesMoveWithTheirRecords) {
    // The pending changes are keyed to records, not row numbers, so deleting n2 moves "seven" from
    // row 6 while "one" stays at row 1.
    Write(7, 1, "seven");
    Write(1, 1, "one");
    DataSet->SetRecNo(3);
    DataSet->Delete(); // n2 goes: n7 is now row 6
    EXPECT_TRUE(Read(6, 1) == Variant("seven"));
    EXPECT_TRUE(Read(1, 1) == Variant("one"));
    // Appending and posting directly adds row 9 with a null name. Submit must write "seven" only
    // to n7's record, whose qty of 70 confirms it is the right one.
    DataSet->Append();
    DataSet->Post();
    ASSERT_TRUE(Model.Submit());
    EXPECT_TRUE(Stored(6, "qty") == Variant(70));
    EXPECT_TRUE(Stored(6, "name") == Variant("seven"));
    EXPECT_TRUE(Stored(9, "name").IsNull());
}

TEST_F(DataSourceModelTest, RemoveRowsRemovesExactlyTheRequestedRecords) {
    // Removing two rows from row 1 deletes n1 and n2, so n3 becomes row 1.
    ASSERT_TRUE(Model.RemoveRows(1, 2, TModelIndex::Null()));
    EXPECT_EQ(Log, (QStringList{"remove 1-2"})) << "consecutive deletions arrive as one range";
    EXPECT_TRUE(Read(1, 1) == Variant("n3"));
    struct Case {
        int Row;
        int Count;
    };
    // With eight records left, each case is refused with an error and deletes nothing: a range
    // running past the end, a negative start, a zero count, and row 8.
    for (const Case c : {Case{7, 2}, Case{-1, 1}, Case{0, 0}, Case{8, 1}}) {
        EXPECT_FALSE(Model.RemoveRows(c.Row, c.Count, TModelIndex::Null())) << c.Row;
        EXPECT_FALSE(Model.GetLastError().isEmpty());
        EXPECT_EQ(DataSet->GetRecordCount(), 8);
    }
    // A delete refused by the data set surfaces its exception message through GetLastError.
    DataSet->BeforeDelete = [](TDataSet&) { throw EDatabaseError("delete refused"); };
    EXPECT_FALSE(Model.RemoveRow(0, TModelIndex::Null()));
    EXPECT_TRUE(Model.GetLastError().contains("delete refused"));
    EXPECT_EQ(DataSet->GetRecordCount(), 8);
}

TEST_F(DataSourceModelTest, ChangesOfMissingOrDeletedRecordsAreReportedAndLandNowhere) {
    EXPECT_FALSE(Write(50, 1, "far")) << "there is no record 50 to keep a change for";
    EXPECT_TRUE(Model.GetLastError().contains("50"));
    EXPECT_EQ(Model.GetPendingChangeCount(), 0);

    // RecNo 6 is row 5, the record holding "lost". Submit stores "near", reports the vanished
    // record and drops its change, so the next Submit succeeds.
    ASSERT_TRUE(Write(5, 1, "lost"));
    ASSERT_TRUE(Write(1, 1, "near"));
    DataSet->SetRecNo(6);
    DataSet->Delete(); // another program's deletion, not the model's
    EXPECT_FALSE(Model.Submit());
    EXPECT_TRUE(Model.GetLastError().contains("no longer exists"));
    EXPECT_TRUE(Stored(1, "name") == Variant("near"));
    for (int row = 0; row < DataSet->GetRecordCount(); ++row)
        EXPECT_FALSE(Stored(row, "name") == Variant("lost")) << row;
    EXPECT_EQ(Model.GetPendingChangeCount(), 0);
    EXPECT_TRUE(Model.Submit()) << "reported once";
}

// While record 3 (row 2) is being edited, a write for row 5 stays pending instead of entering that
// edit. The write for row 2 goes into the edit and is posted with it, so one change is pending.
TEST_F(DataSourceModelTest, AValueForAnotherRecordNeverLandsInTheRecordBeingEdited) {
    DataSet->SetRecNo(3);
    DataSet->Edit();
    ASSERT_TRUE(Write(5, 1, "other"));
    ASSERT_TRUE(Write(2, 1, "this"));
    EXPECT_EQ(Model.GetPendingChangeCount(), 1);
    DataSet->Post();
    EXPECT_TRUE(Stored(2, "name") == Variant("this"));
    EXPECT_TRUE(Stored(5, "name") == Variant("n5"));
    EXPECT_TRUE(Read(5, 1) == Variant("other"));
}

// The column read used by sorting and grouping must give what cell-by-cell reads give, in every state.
TEST_F(DataSourceModelTest, ColumnReadsEqualCellReads) {
    // Each case rebuilds 300 records and then puts the model into one state before comparing the
    // two reads.
    struct TCase {
        const char* Name;
        bool HideRecordNumbers;
        std::function<void()> Prepare;
    };
    const TCase cases[] = {
        {"browsing", false, [] {}},
        {"no record numbers", true, [] {}},
        {"pending changes", false,
         [this] {
             Write(3, 1, "pending");
             Write(250, 2, -7);
         }},
        {"record being edited", false,
         [this] {
             DataSet->SetRecNo(5);
             DataSet->Edit();
             DataSet->FieldByName("qty")->SetValue(99);
         }},
    };
    // The rows include repeats and the out-of-range -1 and 300, and column 7 does not exist. So
    // the bulk read must give an unassigned Variant wherever GetData fails.
    const std::vector<int> rows = {0, 299, 5, 3, 250, -1, 300, 150, 5};
    for (const TCase& c : cases) {
        Build(300, c.HideRecordNumbers);
        c.Prepare();
        for (int column : {1, 2, 7}) {
            std::vector<Variant> bulk;
            Model.GetColumnData(column, rows, TModelIndex::Null(), TModelItemDataRole::DisplayRole, bulk);
            ASSERT_EQ(bulk.size(), rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                Variant single;
                const TModelIndex index = Model.CreateIndex(rows[i], column, TModelIndex::Null());
                if (!Model.GetData(index, single, TModelItemDataRole::DisplayRole))
                    single = Variant();
                // VarType is compared as well as the value, so that a null cannot pass for an
                // unassigned value or the other way round.
                EXPECT_TRUE(bulk[i].VarType() == single.VarType() && bulk[i] == single)
                    << c.Name << " column " << column << " row " << rows[i];
            }
        }
    }
}
