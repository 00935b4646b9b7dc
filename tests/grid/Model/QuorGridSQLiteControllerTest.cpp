// The controller over a table of a real SQLite file: what users do between deliveries of the data link's
// queue (appends, deletes inside DisableControls, inserts in the middle, closing and reopening, deletions by
// other programs) must leave the same records, groups and pending changes as a rebuild would.

#include "DataTestSupport.h"
#include "GridTestSupport.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "DataGrid/Model/QuorGridSortKeys.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <numeric>
#include <memory>
#include <set>

using namespace Quor;
using namespace Quor::Test;
using Order = TQuorGridSortOrder;

namespace {

// Indexes follow the declared column order of the data table: id, name, num, cat.
constexpr int IdColumn = 0;
constexpr int NameColumn = 1;
constexpr int NumColumn = 2;
constexpr int CatColumn = 3;

// A second connection to the file: another program that reads and changes the table behind our back.
using TOtherProgram = TRawDatabase;

// Each test gets a fresh SQLite file in a temporary directory. The table is created over the
// second connection, and one binding per column is made and handed to the recording view.
class SQLiteControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath("data.sqlite");
        Other = std::make_unique<TOtherProgram>(Path);
        Other->Exec("CREATE TABLE data (id INTEGER PRIMARY KEY, name TEXT, num INTEGER, cat TEXT)");
        Connection.SetParams({"Database=" + Path, "DriverID=SQLite"});
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        Controller->SetShowWaitCursor(false);
        for (int column : {IdColumn, NameColumn, NumColumn, CatColumn})
            Bindings.push_back(std::make_unique<TQuorGridModelDataBinding>(Controller.get(), column));
        for (const auto& binding : Bindings)
            View->Bindings.push_back(binding.get());
    }
    // Cuts the controller-to-model and model-to-source links before the members are destroyed.
    void TearDown() override {
        Controller->SetModel(nullptr);
        Model.SetDataSource(nullptr);
    }
    // Rows id 1..count with name "n<id>", num (id * 7) % 13 and cat "c<id % 3>".
    void Fill(int count) {
        // All rows are inserted in one transaction. For example, id 4 gets num 28 % 13 = 2 and cat
        // "c1".
        Other->Exec("BEGIN");
        for (int id = 1; id <= count; ++id)
            Other->Exec(QStringLiteral("INSERT INTO data VALUES (%1, 'n%1', %2, 'c%3')")
                            .arg(id)
                            .arg((id * 7) % 13)
                            .arg(id % 3));
        Other->Exec("COMMIT");
    }
    // Attaches from the table upward: the source gets the open table, the model the source, and
    // the controller the model last.
    void Open() {
        Table.SetConnection(&Connection);
        Table.SetTableName("data");
        Table.Open();
        Source.SetDataSet(&Table);
        Model.SetDataSource(&Source);
        Controller->SetModel(&Model);
    }
    TQuorGridModelDataBinding* Binding(int column) const { return Bindings[std::size_t(column)].get(); }
    // Pumps the Qt event loop in 5 ms slices while the data link still has queued events or a
    // running timer, for at most 2 seconds. It then fails the test if events remain.
    void Deliver() {
        QElapsedTimer clock;
        clock.start();
        while ((!Model.GetDataLink().GetEvents().empty() || Model.GetDataLink().IsTimerActive()) &&
               clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(Model.GetDataLink().GetEvents().empty());
    }
    // Reads the display role. If the read fails, an empty Variant comes back.
    Variant Cell(int modelRow, int column) {
        Variant value;
        Controller->GetModelValue(column, modelRow, value, TModelItemDataRole::DisplayRole);
        return value;
    }
    // GetRecordsMap lists model rows in record order, so this gives the ids in displayed order.
    std::vector<qint64> IdsInRecordOrder() {
        std::vector<qint64> ids;
        for (int modelRow : Controller->GetRecordsMap())
            ids.push_back(Cell(modelRow, IdColumn).ToInt64());
        return ids;
    }
    std::vector<Variant> GroupValues() {
        std::vector<Variant> values;
        for (int g = 0; g < Controller->ModelGroupCount(); ++g)
            values.push_back(Controller->ModelGroup(g)->GroupValue);
        return values;
    }
    // The incremental state must be the one a rebuild makes.
    void ExpectSameAsRebuild(const char* what) {
        // Snapshots the incrementally kept record order and group values, forces a full Refresh,
        // and requires both to be unchanged.
        const std::vector<int> records = Controller->GetRecordsMap();
        const std::vector<Variant> groups = GroupValues();
        Controller->Refresh();
        EXPECT_EQ(records, Controller->GetRecordsMap()) << what;
        EXPECT_EQ(groups, GroupValues()) << what;
    }
    // Reads through the other connection, so it sees only what was committed to the file.
    QString StoredName(int id) const {
        return Other->Value(QStringLiteral("SELECT name FROM data WHERE id = %1").arg(id)).toString();
    }
    bool WriteName(int modelRow, const QString& name) {
        return Controller->SetModelValue(NameColumn, modelRow, Variant(name), TModelItemDataRole::EditRole);
    }
    // Linear scan over all model rows; returns -1 when no row has the id.
    int ModelRowOfId(int id) {
        for (int row = 0; row < Model.GetRowCount(TModelIndex::Null()); ++row)
            if (Cell(row, IdColumn).ToInt64() == id)
                return row;
        return -1;
    }

    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<TOtherProgram> Other;
    TSQLConnection Connection;
    TSQLTable Table;
    TDataSource Source;
    TQuorGridDataSourceModel Model;
    TRecordingView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
    std::vector<std::unique_ptr<TQuorGridModelDataBinding>> Bindings;
};

// Sorting by num makes the controller place each new record by its sort key rather than just
// appending it.
TEST_F(SQLiteControllerTest, QueuedEventsAlreadyReadByARebuildAreNotAppliedAgain) {
    Fill(50);
    Open();
    Controller->SetSortOrder(Binding(NumColumn), -1, Order::SortAscending);
    Controller->Refresh();

    Table.Append();
    Table.FieldByName("num")->SetValue(Variant(5));
    Table.Post();
    Controller->Refresh(); // reads the appended record while its insertion is still queued
    Deliver();
    EXPECT_EQ(Controller->GetRecordCount(), 51);
    // 51 distinct model rows in the map shows that the queued insertion did not add the appended
    // record a second time.
    EXPECT_EQ(std::set<int>(Controller->GetRecordsMap().begin(), Controller->GetRecordsMap().end()).size(),
              51u);
    ExpectSameAsRebuild("after a refresh");

    // The appended record is posted with no fields set.
    Table.Append();
    Table.Post();
    Table.Close(); // closing and reopening rebuild at once; the queued insertion is part of what they read
    Table.Open();
    Deliver();
    EXPECT_EQ(Controller->GetRecordCount(), 52);
    ExpectSameAsRebuild("after reopening");
}

TEST_F(SQLiteControllerTest, DeletingInsideDisableControlsRemovesThatRecordAndKeepsPendingChanges) {
    // Model rows follow id order, so model row 10 is id 11. Record numbers start at 1, so record
    // 21 is id 21.
    Fill(40);
    Open();
    Controller->SetSortOrder(Binding(NumColumn), -1, Order::SortAscending);
    Controller->Refresh();
    ASSERT_TRUE(WriteName(10, "pending")); // id 11
    Table.First();
    Table.Next(); // the link last saw record 0 current

    Table.DisableControls();
    Table.SetRecNo(21);
    Table.Delete(); // id 21
    Table.EnableControls();
    Deliver();

    const std::vector<qint64> ids = IdsInRecordOrder();
    EXPECT_EQ(ids.size(), 39u);
    // Of the 40 rows, 39 remain: id 21 is gone and id 1 appears exactly once.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 21), 0) << "the deleted record is the one that went";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), 1);
    ExpectSameAsRebuild("after the delete");
    // The pending change reaches id 11 and no other row, so id 10 keeps its filled name "n10".
    ASSERT_TRUE(Controller->SubmitData()) << Model.GetLastError().toStdString();
    EXPECT_EQ(StoredName(11), "pending");
    EXPECT_EQ(StoredName(10), "n10");
}

// Each step writes a new name to id 21, disturbs the table, delivers the queued events, and then
// checks that the pending name is still on id 21's row and is stored on exactly that row after
// submitting.
TEST_F(SQLiteControllerTest, PendingChangesFollowTheirRecordThroughInsertsResetsAndReopening) {
    Fill(40);
    Open();
    struct TStep {
        const char* Name;
        std::function<void()> Disturb;
    };
    const TStep steps[] = {
        {"an insert in the middle",
         [&] {
             // Inserting at record 5 shifts every later record, including id 21, by one position.
             Table.SetRecNo(5);
             Table.Insert();
             Table.FieldByName("name")->SetValue(Variant("inserted"));
             Table.Post();
         }},
        {"two deletes inside DisableControls",
         [&] {
             Table.DisableControls();
             // Both deletes happen at the position of record 3 while controls are disabled, so the
             // link learns of them only after EnableControls.
             Table.SetRecNo(3);
             Table.Delete();
             Table.Delete();
             Table.EnableControls();
         }},
        {"closing, a delete by another program, reopening",
         [&] {
             Table.Close();
             // The other program deletes ids 1, 2 and 30 while the table is closed, so reopening
             // reads a table with rows missing.
             Other->Exec("DELETE FROM data WHERE id IN (1, 2, 30)");
             Table.Open();
         }},
    };
    for (const TStep& step : steps) {
        const QString value = QStringLiteral("changed before %1").arg(step.Name);
        ASSERT_TRUE(WriteName(ModelRowOfId(21), value)) << step.Name;
        step.Disturb();
        Deliver();
        EXPECT_EQ(Cell(ModelRowOfId(21), NameColumn).ToString(), value) << step.Name;
        ASSERT_TRUE(Controller->SubmitData()) << step.Name << ": " << Model.GetLastError().toStdString();
        EXPECT_EQ(StoredName(21), value) << step.Name;
        // A count of 1 shows the pending name went to one row only.
        EXPECT_EQ(
            Other->Value(QStringLiteral("SELECT count(*) FROM data WHERE name = '%1'").arg(value)).toInt(), 1)
            << step.Name;
    }
}

TEST_F(SQLiteControllerTest, RemovesDeliveredTogetherRegroupOnceOnTheFinalRecords) {
    // Ids 2 to 5 have cat A with num 1 to 4, and id 1 has cat X. With the filter cat = A and
    // grouping by num there are four groups.
    Other->Exec("INSERT INTO data (id, cat, num) VALUES (1, 'X', 1), (2, 'A', 1), (3, 'A', 2), (4, 'A', 3), "
                "(5, 'A', 4)");
    Open();
    auto group = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
    group->AddValue(CatColumn, TModelItemDataRole::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                    TQuorGridFilterValueOperator::FilterEqual, Variant("A"));
    Controller->GetFilter().SetCondition(std::move(group));
    Controller->GetFilter().SetActive(true);
    Controller->SetGroupOrder(Binding(NumColumn), -1, Order::SortAscending);
    Controller->Refresh();
    ASSERT_EQ(GroupValues().size(), 4u);

    // Record 5 is id 5 and record 1 is id 1. Both removals are delivered in one batch, and only
    // the first touches a visible group.
    Table.SetRecNo(5);
    Table.Delete(); // (A, 4)
    Table.SetRecNo(1);
    Table.Delete(); // (X, 1), filtered out
    Deliver();
    EXPECT_EQ(GroupValues(), (std::vector<Variant>{Variant(1), Variant(2), Variant(3)}));
    ExpectSameAsRebuild("after two removes");
}

TEST_F(SQLiteControllerTest, PlacingOneRecordAgreesWithAFullSortForMixedKinds) {
    Fill(30);
    // Names: two-digit texts for odd ids, 4-byte blobs for even ones.
    Other->Exec("UPDATE data SET name = printf('%02d', id) WHERE id % 2 = 1");
    // Odd ids hold two-digit texts and even ids hold four-character blobs, so the name column
    // mixes two kinds.
    Other->Exec("UPDATE data SET name = CAST(printf('%04d', id) AS BLOB) WHERE id % 2 = 0");
    Open();
    struct TCase {
        const char* Name;
        int Column;
        Variant Value;
    };
    const TCase cases[] = {
        {"a number among texts", NameColumn, Variant(5)},
        {"a text among numbers", NumColumn, Variant("seven")},
        {"a blob among blobs", NameColumn, Variant(QByteArray("\x01\x02\x03\x04", 4))},
        {"a longer blob", NameColumn, Variant(QByteArray("00000"))},
        {"a fraction among integers", NumColumn, Variant(3.5)},
        {"Null among texts", NameColumn, Variant::Null()},
    };
    for (const Order order : {Order::SortAscending, Order::SortDescending})
        for (const TCase& c : cases) {
            Controller->ClearSorting();
            Controller->SetSortOrder(Binding(c.Column), -1, order);
            Controller->Refresh();
            // Model row 12 (id 13) gets a value of another kind, and its incremental placement
            // must equal a full resort.
            ASSERT_TRUE(Controller->SetModelValue(c.Column, 12, c.Value, TModelItemDataRole::EditRole));
            ExpectSameAsRebuild(c.Name);
            // Revert drops the pending edit, so each case starts from the stored data.
            Model.Revert();
        }
}

TEST_F(SQLiteControllerTest, ValuesTheDeclaredTypeCannotHoldShowAsStoredAndWriteBackAsTyped) {
    // The declared types do not match the inserted values, for example text in an INTEGER column
    // and a blob in a TEXT column. Each value must read back in the kind SQLite stored.
    Other->Exec("CREATE TABLE odd (id INTEGER PRIMARY KEY, num INTEGER, flag BOOLEAN, txt TEXT, born DATE, "
                "price MONEY, note TEXT)");
    Other->Exec("INSERT INTO odd VALUES (1, 'abc', 'yes', x'00ff10', '2024-02-30', 1.23456, 'a'), "
                "(2, '12abc', 1, 'plain', '2024-02-29', 12.5, 'b'), (3, 3.5, 0, 'x', NULL, 2, 'c')");
    Table.SetConnection(&Connection);
    Table.SetTableName("odd");
    Table.Open();
    Source.SetDataSet(&Table);
    Model.SetDataSource(&Source);
    Controller->SetModel(&Model);
    const auto read = [&](int row, int column) { return Cell(row, column); };
    struct TCase {
        int Row;
        int Column;
        Variant Expected;
    };
    const TCase cases[] = {
        {0, 1, Variant("abc")},
        {1, 1, Variant("12abc")},
        {2, 1, Variant(3.5)},
        {0, 2, Variant("yes")},
        {0, 3, Variant(QByteArray("\x00\xff\x10", 3))},
        {0, 4, Variant("2024-02-30")},
        {0, 5, Variant(1.23456)},
    };
    for (const TCase& c : cases) {
        const Variant value = read(c.Row, c.Column);
        // Both the kind and the value are checked, so a text "abc" is not accepted as some
        // converted number.
        EXPECT_EQ(value.VarType(), c.Expected.VarType()) << c.Row << "," << c.Column;
        EXPECT_TRUE(value == c.Expected)
            << c.Row << "," << c.Column << ": " << value.DisplayText().toStdString();
    }
    EXPECT_DOUBLE_EQ(read(2, 1).ToDouble(), 3.5) << "not rounded to 4";

    // Editing another field keeps the odd value; typing into the odd one stores exactly what was typed.
    ASSERT_TRUE(Controller->SetModelValue(6, 0, Variant("edited"), TModelItemDataRole::EditRole));
    // Row 0 changes only its note, so its num stays the text "abc" when submitted. Row 1 (id 2)
    // gets the text "12abd", and row 2 (id 3) gets "42", which is stored as the integer 42.
    ASSERT_TRUE(Controller->SetModelValue(1, 1, Variant("12abd"), TModelItemDataRole::EditRole));
    ASSERT_TRUE(Controller->SetModelValue(1, 2, Variant("42"), TModelItemDataRole::EditRole));
    ASSERT_TRUE(Controller->SubmitData()) << Model.GetLastError().toStdString();
    EXPECT_EQ(Other->Value("SELECT typeof(num) || ':' || num FROM odd WHERE id = 1").toString(), "text:abc");
    EXPECT_EQ(Other->Value("SELECT typeof(num) || ':' || num FROM odd WHERE id = 2").toString(),
              "text:12abd");
    EXPECT_EQ(Other->Value("SELECT typeof(num) || ':' || num FROM odd WHERE id = 3").toString(),
              "integer:42");
    // Price on id 1 was not edited and keeps its stored real value.
    EXPECT_EQ(Other->Value("SELECT typeof(price) || ':' || price FROM odd WHERE id = 1").toString(),
              "real:1.23456");

    // A sort over the mixed column orders the odd values by kind, the same incrementally and rebuilt.
    Controller->SetSortOrder(Binding(1), -1, Order::SortAscending);
    // Setting row 0's num to 7 after sorting on the mixed column checks that a number is placed
    // among texts as a rebuild would place it.
    Controller->Refresh();
    EXPECT_TRUE(Controller->SetModelValue(1, 0, Variant(7), TModelItemDataRole::EditRole));
    ExpectSameAsRebuild("odd values sorted");
}

// SQLTable must return records in primary-key order. The rowid table gives ids 1, 2, 3, 4; the
// WITHOUT ROWID table orders by name (a, b, m, z), which gives ids 2, 4, 3, 1.
TEST_F(SQLiteControllerTest, RecordsComeInKeyOrder) {
    struct TCase {
        const char* Schema;
        std::vector<qint64> Expected;
    };
    const TCase cases[] = {
        {"CREATE TABLE keyed (id INTEGER PRIMARY KEY, name TEXT)", {1, 2, 3, 4}},
        {"CREATE TABLE keyed (id INTEGER, name TEXT PRIMARY KEY) WITHOUT ROWID", {2, 4, 3, 1}},
    };
    for (const TCase& c : cases) {
        Other->Exec("DROP TABLE IF EXISTS keyed");
        Other->Exec(c.Schema);
        Other->Exec("INSERT INTO keyed VALUES (3, 'm'), (1, 'z'), (4, 'b'), (2, 'a')");
        // A local table is opened for each case, because each case drops and recreates the keyed
        // table with a different schema.
        TSQLTable table;
        table.SetConnection(&Connection);
        table.SetTableName("keyed");
        table.Open();
        std::vector<qint64> ids;
        for (table.First(); !table.IsEof(); table.Next())
            ids.push_back(table.FieldByName("id")->GetValue().ToInt64());
        EXPECT_EQ(ids, c.Expected) << c.Schema;
    }
}

// Texts of every script order by their UTF-16 code units, lower-cased first: units from U+8000 up (most
// CJK, Hangul, private use, full-width forms, every surrogate) sort after the rest, never before the empty
// text, in sorting, grouping, range filters and the placing of one changed record.
TEST_F(SQLiteControllerTest, TextsOfEveryScriptOrderByCodeUnitsInBothDirections) {
    // These fourteen texts get ids 1 to 14, in model rows 0 to 13. Id 15 holds NULL in model row
    // 14.
    const std::vector<QString> names = {"",
                                        QString::fromUtf8("\xF0\x9F\x98\x80smile"),
                                        QString::fromUtf8("\xEF\xBC\xA1lpha"),
                                        QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"),
                                        "b",
                                        "B",
                                        "zz",
                                        QString::fromUtf8("\xC3\x84hre"),
                                        "a",
                                        QString::fromUtf8("\xED\x95\x9C\xEA\xB5\xAD"),
                                        QString(QChar(0xE000)) + "private",
                                        QString::fromUtf8("\xD0\x96uk"),
                                        QString(QChar(0x7FFF)) + "edge",
                                        QString(QChar(0x8000)) + "edge"};
    for (std::size_t i = 0; i < names.size(); ++i)
        Other->Exec(QStringLiteral("INSERT INTO data (id, name) VALUES (%1, '%2')").arg(i + 1).arg(names[i]));
    Other->Exec(QStringLiteral("INSERT INTO data (id, name) VALUES (%1, NULL)").arg(names.size() + 1));
    Open();
    // The plain comparison: nulls first, then lower-cased texts by code unit, ties in model order.
    std::vector<int> ascending(names.size());
    // The expected ascending order is built by a stable sort over model rows, comparing
    // lower-cased texts with QString::compare, which compares UTF-16 code units.
    std::iota(ascending.begin(), ascending.end(), 0);
    std::stable_sort(ascending.begin(), ascending.end(), [&](int a, int b) {
        return names[std::size_t(a)].toLower().compare(names[std::size_t(b)].toLower()) < 0;
    });
    const auto namesOf = [&](const std::vector<int>& rows) {
        std::vector<QString> result;
        for (int row : rows)
            result.push_back(Cell(row, NameColumn).IsNull() ? QStringLiteral("<null>")
                                                            : Cell(row, NameColumn).ToString());
        return result;
    };
    const int nullRow = int(names.size());
    // Ascending puts the null row first.
    std::vector<int> expectedUp = {nullRow};
    expectedUp.insert(expectedUp.end(), ascending.begin(), ascending.end());
    // Descending reverses the order of values but keeps model order among equal ones ("b" before "B").
    std::vector<int> expectedDown = ascending;
    // Sorting the ascending list stably in reverse keeps equal texts in model order. The null row
    // goes last.
    std::stable_sort(expectedDown.begin(), expectedDown.end(), [&](int a, int b) {
        return names[std::size_t(a)].toLower().compare(names[std::size_t(b)].toLower()) > 0;
    });
    expectedDown.push_back(nullRow);
    // The order the plain comparison gives, spelled out for the first texts.
    const std::vector<QString> upNames = namesOf(expectedUp);
    // "b" (row 4) comes before "B" (row 5) because they tie when lower-cased and row 4 is earlier.
    EXPECT_EQ(std::vector<QString>(upNames.begin(), upNames.begin() + 8),
              (std::vector<QString>{"<null>", "", "a", "b", "B", "zz", QString::fromUtf8("\xC3\x84hre"),
                                    QString::fromUtf8("\xD0\x96uk")}));
    // Both case modes are expected to give the same record order.
    for (const bool caseSensitive : {false, true}) {
        const std::string mode = caseSensitive ? "case-sensitive" : "case-insensitive";
        for (const Order order : {Order::SortAscending, Order::SortDescending}) {
            Controller->ClearSorting();
            Controller->SetSortOrder(Binding(NameColumn), -1, order, caseSensitive);
            Controller->Refresh();
            const std::vector<int>& expected = order == Order::SortAscending ? expectedUp : expectedDown;
            EXPECT_EQ(namesOf(Controller->GetRecordsMap()), namesOf(expected)) << mode;
            // One changed record is placed where a full sort puts it.
            ASSERT_TRUE(WriteName(2, QString::fromUtf8("\xEA\xB0\x80")));
            // Model row 2 gets a new name, and its incremental placement is compared with a full
            // sort before Revert restores it.
            ExpectSameAsRebuild(mode.c_str());
            Model.Revert();
        }
        Controller->ClearSorting();
        Controller->SetGroupOrder(Binding(NameColumn), -1, Order::SortAscending, caseSensitive);
        Controller->Refresh();
        std::vector<QString> groups;
        for (const Variant& value : GroupValues())
            groups.push_back(value.IsNull() ? QStringLiteral("<null>") : value.ToString());
        std::vector<QString> expectedGroups = namesOf(expectedUp);
        // Case-insensitive grouping merges "b" and "B" into one group, so "B" is dropped from the
        // expected groups. Case-sensitive grouping keeps both.
        if (!caseSensitive)
            expectedGroups.erase(std::find(expectedGroups.begin(), expectedGroups.end(), QStringLiteral("B")));
        EXPECT_EQ(groups, expectedGroups) << mode;
        Controller->ClearGrouping();
    }
    // A range filter: everything after "zz" is the texts beyond ASCII.
    auto group = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
    // Only rows whose name compares greater than "zz" remain, and they are sorted ascending.
    group->AddValue(NameColumn, TModelItemDataRole::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                    TQuorGridFilterValueOperator::FilterGreater, Variant("zz"));
    Controller->GetFilter().SetCondition(std::move(group));
    Controller->GetFilter().SetActive(true);
    Controller->ClearSorting();
    Controller->SetSortOrder(Binding(NameColumn), -1, Order::SortAscending);
    Controller->Refresh();
    // Model row 6 holds "zz", so the expected rows are those after it in the ascending list.
    const auto zz = std::find(expectedUp.begin(), expectedUp.end(), 6);
    EXPECT_EQ(namesOf(Controller->GetRecordsMap()), namesOf(std::vector<int>(zz + 1, expectedUp.end())));
}

// --- Values whose kinds meet -------------------------------------------------------------------------------

class ControllerValuesTest : public ::testing::Test {
protected:
    // A one-column table model is used: Fill adds one row per value and only then attaches the
    // model, so the controller builds from the full data.
    void SetUp() override {
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        Controller->SetShowWaitCursor(false);
        Binding = std::make_unique<TQuorGridModelDataBinding>(Controller.get(), 0);
        View->Bindings = {Binding.get()};
    }
    void TearDown() override { Controller->SetModel(nullptr); }
    void Fill(const std::vector<Variant>& values) {
        for (const Variant& value : values)
            Model.AddRow({value});
        Controller->SetModel(&Model);
    }

    TTableModel Model{1};
    TRecordingView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
    std::unique_ptr<TQuorGridModelDataBinding> Binding;
};

TEST_F(ControllerValuesTest, FilterEqualFindsCurrencyValuesByADoubleOfTheSameValue) {
    // The test expects Variant(12.34) to match FromScaled(123400), so rows 0, 2 and 6 match. Row 4
    // (123401) is one scaled unit off, and row 7 is negative, so neither is kept.
    const auto money = [](qint64 scaled) { return Variant(TCurrency::FromScaled(scaled)); };
    Fill({money(123400), money(125000), money(123400), money(0), money(123401), money(125000), money(123400),
          money(-123400)});
    // Both a double and a currency value must find the same rows.
    for (const Variant& wanted : {Variant(12.34), money(123400)}) {
        auto group = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
        group->AddValue(0, TModelItemDataRole::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                        TQuorGridFilterValueOperator::FilterEqual, wanted);
        Controller->GetFilter().SetCondition(std::move(group));
        Controller->GetFilter().SetActive(true);
        Controller->Refresh();
        EXPECT_EQ(Controller->GetRecordsMap(), (std::vector<int>{0, 2, 6}))
            << wanted.DisplayText().toStdString();
    }
}

TEST_F(ControllerValuesTest, ExtremeIntegersAndNullSortAndGroupApart) {
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    Fill({Variant::Null(), Variant(Min), Variant(qint64(3)), Variant::Null(), Variant(Min), Variant(Max),
          Variant(qint64(-1)), Variant(Min + 1)});
    Controller->SetSortOrder(Binding.get(), -1, Order::SortAscending);
    Controller->Refresh();
    // Ascending puts nulls first (rows 0, 3), then Min (1, 4), Min + 1 (7), -1 (6), 3 (2) and Max
    // (5). Equal values keep model order.
    EXPECT_EQ(Controller->GetRecordsMap(), (std::vector<int>{0, 3, 1, 4, 7, 6, 2, 5}));
    Controller->SetSortOrder(Binding.get(), -1, Order::SortDescending);
    Controller->Refresh();
    // Descending reverses the values and puts nulls last, while equal values still keep model
    // order: 1 before 4, and 0 before 3.
    EXPECT_EQ(Controller->GetRecordsMap(), (std::vector<int>{5, 2, 6, 7, 1, 4, 0, 3}));

    Controller->ClearSorting();
    Controller->SetGroupOrder(Binding.get(), -1, Order::SortAscending);
    Controller->Refresh();
    std::vector<QString> groups;
    for (int g = 0; g < Controller->ModelGroupCount(); ++g)
        groups.push_back(Controller->ModelGroup(g)->GroupValue.DisplayText());
    // The null group shows as an empty display text, and Min and Min + 1 form separate groups.
    EXPECT_EQ(groups, (std::vector<QString>{"", QString::number(Min), QString::number(Min + 1), "-1", "3",
                                            QString::number(Max)}));
}

} // namespace
