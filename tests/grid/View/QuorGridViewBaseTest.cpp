// The view base: controller changes become layout work in one place, columns follow the model, sorting and
// grouping can be vetoed, focus moves in its ordered steps, zoom stays in its range, and removing rows
// removes exactly the chosen records.

#include "GridTestSupport.h"
#include "ViewTestSupport.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/SQLConnection.h"
#include "Platform/Data/SQLTable.h"
#include "Platform/QuorServiceDoubles.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Quor;
using namespace Quor::Test;
using Order = TQuorGridSortOrder;

namespace {

// Drives a TTestView inside a TTestGrid over a six-row, three-column table model, and checks the
// view base against the calls its counting root records. SetUp sizes the grid, selects the table
// view and only then binds the model, so every test starts with the columns already made. TearDown
// unbinds the model because members are destroyed in reverse order: Model goes before Grid, whose
// view still points at it. CallsDuring clears the root's call counts, runs an action and returns a
// copy of what that action caused, so each test can compare layout work as one map. The last test
// uses no fixture and removes rows through a real SQLite table behind a data source.
class ViewBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.resize(400, 300);
        Grid.SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
        View = Grid.View();
        Model.Titles = {"Name", "", "Qty"};
        // Row i holds the name n(5-i), the flag i % 2 and the quantity i * 10. The names therefore
        // run from n5 down to n0, and an ascending sort by name reverses the rows: record 0 of
        // that sort is model row 5.
        for (int i = 0; i < 6; ++i)
            Model.AddRow({Variant(QStringLiteral("n%1").arg(5 - i)), Variant(i % 2), Variant(i * 10)});
        View->SetModel(&Model);
    }
    void TearDown() override { View->SetModel(nullptr); }
    std::map<std::string, int> CallsDuring(const std::function<void()>& action) {
        View->Root()->Calls.clear();
        action();
        return View->Root()->Calls;
    }

    TTestGrid Grid;
    TTestView* View = nullptr;
    TTableModel Model{3};
};

TEST_F(ViewBaseTest, ColumnsAreMadeForTheModelWithCaptionFallbacks) {
    ASSERT_EQ(View->GetColumnCount(), 3);
    EXPECT_EQ(View->GetColumn(0)->GetCaption(), "Name");
    EXPECT_EQ(View->GetColumn(1)->GetCaption(), "Column 1") << "no title, no name";
    // A second column bound to model column 1 is appended as index 3 under the caption it was
    // given.
    EXPECT_EQ(View->AddColumn(1, "Flag")->GetCaption(), "Flag");
    // Model column 7 lies past the model's three columns, so no column is made.
    EXPECT_EQ(View->AddColumn(7), nullptr);
    EXPECT_EQ(View->GetColumnByModelColumn(2)->GetIndex(), 2);
    // Index 5 is past the four columns, so the lookup yields null.
    EXPECT_EQ(View->GetColumn(5), nullptr);
    // Removing the added column leaves only the three columns made for the model.
    View->RemoveColumn(View->GetColumn(3));
    EXPECT_EQ(View->GetColumnCount(), 3);
}

TEST_F(ViewBaseTest, UpdateViewTurnsEachChangeIntoItsLayoutWork) {
    struct TCase {
        const char* Name;
        TQuorGridChangeFlags Changes;
        TQuorGridViewStates States;
        std::map<std::string, int> Expected;
    };
    // Each case pairs controller change flags and view states with the exact calls the root must
    // see. A map compares equal only when no other call was made, so extra work fails a case just
    // as missing work does.
    const TCase cases[] = {
        {"nothing", 0, 0, {}},
        {"layout only", ccfLayoutChanged, 0, {{"UpdateLayout", 1}}},
        {"columns",
         0,
         gstColumnsChanged,
         {{"ColumnsUpdated", 1}, {"ResetAutoHeightMode", 1}, {"UpdateLayout", 1}}},
        {"rows",
         ccfRowsChanged,
         gstControllerDataChanged,
         {{"ResetVirtualRows", 1}, {"ResetAutoHeightMode", 1}, {"UpdateLayout", 1}}},
        {"data",
         ccfDataChanged,
         gstControllerDataChanged,
         {{"ResetVirtualRows", 1}, {"UpdateRows", 1}, {"RepaintRows", 1}}},
        {"group expanded", 0, gstGroupExpanded, {{"UpdateLayout", 1}}},
        {"layout request", 0, gstRequestUpdateLayout, {{"ResetAutoHeightMode", 1}, {"UpdateLayout", 1}}},
        // The selection follows the focus and repaints its rows once more.
        {"focus only", ccfFocusChanged, 0, {{"UpdateRows", 1}, {"RepaintRows", 2}}},
    };
    // CallsDuring clears the counts before each case, so the cases do not add up, and the case
    // name tags any failure.
    for (const TCase& c : cases)
        EXPECT_EQ(CallsDuring([&] { View->UpdateView(c.Changes, c.States); }), c.Expected) << c.Name;
}

TEST_F(ViewBaseTest, StatesCollectedInAnUpdateAreProcessedOnceAtTheEnd) {
    const auto calls = CallsDuring([&] {
        View->BeginUpdate();
        View->RequestUpdateLayout();
        View->RequestUpdateLayout();
        View->AddColumn(0, "again");
        // Inside BeginUpdate the requests are only collected, so the root has not been called yet.
        EXPECT_TRUE(View->Root()->Calls.empty());
        View->EndUpdate();
    });
    // Two layout requests and a column change collapse into one UpdateLayout and one
    // ColumnsUpdated when EndUpdate processes the gathered states. at() throws if a call is
    // missing, which also fails the test.
    EXPECT_EQ(calls.at("UpdateLayout"), 1);
    EXPECT_EQ(calls.at("ColumnsUpdated"), 1);
}

TEST_F(ViewBaseTest, SortingAndGroupingCanBeVetoed) {
    TQuorGridColumnBase* name = View->GetColumn(0);
    bool veto = true;
    int asked = 0;
    // The handler sees the column and the requested order before anything changes, and setting
    // Handled vetoes the change.
    View->OnSorting = [&](TQuorGridViewBase*, TQuorGridColumnSortingArgs& args) {
        ++asked;
        EXPECT_EQ(args.GetColumn(), name);
        EXPECT_EQ(args.GetOrder(), Order::SortAscending);
        args.SetHandled(veto);
    };
    View->SetColumnSortOrder(name, Order::SortAscending);
    // While vetoed, the column keeps SortNone.
    EXPECT_EQ(View->GetColumnSortOrder(name), Order::SortNone);
    veto = false;
    View->SetColumnSortOrder(name, Order::SortAscending);
    EXPECT_EQ(View->GetColumnSortOrder(name), Order::SortAscending);
    View->SetColumnSortOrder(name, Order::SortAscending); // unchanged: not asked again
    EXPECT_EQ(asked, 2);
    // Sorted by name ascending, record 0 is n0, which SetUp placed in model row 5.
    EXPECT_EQ(View->GetModelController().GetModelRowIndexByRecord(0), 5) << "n0 first";

    TQuorGridColumnBase* flag = View->GetColumn(1);
    // Grouping shares the same veto flag through its own handler.
    View->OnGrouping = [&](TQuorGridViewBase*, TQuorGridColumnGroupingArgs& args) { args.SetHandled(veto); };
    veto = true;
    View->SetColumnGroupOrder(flag, 0);
    EXPECT_EQ(View->GetGroupColumnCount(), 0);
    veto = false;
    View->SetColumnGroupOrder(flag, 0);
    EXPECT_EQ(View->GetGroupColumnByIndex(0), flag);
    // The flag column holds only 0 and 1 across the six rows, so grouping by it yields two groups.
    EXPECT_EQ(View->GetModelController().ModelGroupCount(), 2);
    View->ClearGrouping();
    EXPECT_EQ(View->GetGroupColumnCount(), 0);
    EXPECT_FALSE(View->GetModelController().IsGrouping());

    // A column that goes takes its rules along, whatever the handlers say.
    View->SetColumnGroupOrder(flag, 0);
    veto = true;
    View->RemoveColumn(name);
    View->RemoveColumn(flag);
    EXPECT_EQ(View->GetModelController().GetSortRules().GetCount(), 0);
    EXPECT_EQ(View->GetGroupColumnCount(), 0);
    // The handlers capture this test's locals by reference, so they are cleared before those
    // locals go out of scope.
    View->OnSorting = nullptr;
    View->OnGrouping = nullptr;
}

TEST_F(ViewBaseTest, SetCellFocusStopsWhenTheEditorRefusesToClose) {
    ASSERT_TRUE(View->SetCellFocus(0, 0, 0, {}));
    View->Editing = true;
    View->EditorCloses = false;
    // Steps is cleared after the first focus, so only the steps of the second move are checked.
    View->Steps.clear();
    // With an editor open, SetCellFocus first asks it to close. When CloseEditor returns false the
    // move stops there: no focus step runs, and focus stays at row 0, column 0.
    EXPECT_FALSE(View->SetCellFocus(2, 1, 0, {}));
    EXPECT_EQ(View->Steps, (std::vector<std::string>{"CloseEditor"}));
    EXPECT_EQ(View->GetFocusedRowIndex(), 0);
    EXPECT_EQ(View->GetFocusedColumnIndex(), 0);

    View->EditorCloses = true;
    View->Steps.clear();
    // Once the editor closes, the row change is applied before the column change, and each is
    // reported by its own step.
    EXPECT_TRUE(View->SetCellFocus(2, 1, 0, {}));
    EXPECT_EQ(View->Steps,
              (std::vector<std::string>{"CloseEditor", "FocusedRowChanged", "FocusedColumnChanged"}));
    EXPECT_EQ(View->GetFocusedRowIndex(), 2);
    EXPECT_TRUE(View->GetModelController().IsRowSelected(View->GetRow(2))) << "row selection follows focus";
}

TEST_F(ViewBaseTest, FocusEventsReportOldAndNewPositions) {
    std::vector<std::pair<int, int>> rows;
    std::vector<std::pair<int, int>> columns;
    View->OnFocusRowChange = [&](TQuorGridViewBase*, int from, int to) { rows.emplace_back(from, to); };
    View->OnFocusColumnChange = [&](TQuorGridViewBase*, int from, int to) { columns.emplace_back(from, to); };
    // The first focus is set before the vectors are cleared, so only the two later changes are
    // recorded, each with its old and new index.
    View->SetCellFocus(0, 0, 0, {});
    rows.clear();
    columns.clear();
    View->SetFocusedRowIndex(3);
    View->SetFocusedColumnIndex(2);
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(columns, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(ViewBaseTest, HidingTheFocusedColumnMovesFocusToTheFirstVisible) {
    View->SetCellFocus(1, 2, 0, {});
    // Hiding the focused column 2 sends focus to the first visible column, 0. Hiding 0 then moves
    // focus to 1, and hiding the last visible column leaves no focused column, reported as -1.
    View->GetColumn(2)->SetVisible(false);
    EXPECT_EQ(View->GetFocusedColumnIndex(), 0);
    View->GetColumn(0)->SetVisible(false);
    EXPECT_EQ(View->GetFocusedColumnIndex(), 1);
    View->GetColumn(1)->SetVisible(false);
    EXPECT_EQ(View->GetFocusedColumnIndex(), -1);
}

TEST_F(ViewBaseTest, ZoomStaysWithinItsRangeAndFollowsCtrlWheel) {
    TQuorGridViewOptions& options = View->GetOptions();
    // ZoomIn from 4.9 stops at the upper bound 5.0, after which CanZoomIn is false. ZoomOut from
    // 0.3 likewise stops at the lower bound 0.25.
    options.SetZoomFactor(4.9f);
    View->ZoomIn();
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 5.0f);
    EXPECT_FALSE(View->CanZoomIn());
    options.SetZoomFactor(0.3f);
    View->ZoomOut();
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 0.25f);
    EXPECT_FALSE(View->CanZoomOut());

    options.SetZoomFactor(1.0f);
    bool handled = false;
    // A Ctrl wheel delta of 120 zooms in one step of 0.25, from 1.0 to 1.25, and sets handled. The
    // two negative deltas that follow take 1.25 to 0.75.
    Grid.MouseWheel(TShiftState(ssCtrl), 120, handled);
    EXPECT_TRUE(handled);
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 1.25f);
    Grid.MouseWheel(TShiftState(ssCtrl), -120, handled);
    Grid.MouseWheel(TShiftState(ssCtrl), -120, handled);
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 0.75f);
    // handled is reset so that the plain wheel is checked from a clear flag.
    handled = false;
    Grid.MouseWheel(TShiftState(), -120, handled);
    EXPECT_FLOAT_EQ(options.GetZoomFactor(), 0.75f) << "a plain wheel scrolls, it does not zoom";
}

TEST_F(ViewBaseTest, FailuresGoToOnErrorOrToAMessage) {
    // The scoped service doubles keep a Messages list of what the dialogs were asked to show,
    // which is counted here.
    TQuorScopedServices services;
    // With no OnError handler, DoError shows one message: the error and the description joined
    // after an "Error:" prefix.
    View->DoError("Data Error.", "Can't remove the row.");
    ASSERT_EQ(services.Dialogs().Messages().size(), 1);
    EXPECT_EQ(services.Dialogs().Messages().front(), "Error: Data Error. Can't remove the row.");
    // A handler that only listens leaves the message to the user; one that sets Handled takes it over.
    QString reported;
    bool handles = false;
    View->OnError = [&](TQuorGridViewBase*, TQuorGridErrorEventArgs& args) {
        reported = args.GetError() + "|" + args.GetDescription();
        args.SetHandled(handles);
    };
    View->DoError("Data Error.", "Can't remove the row.");
    EXPECT_EQ(reported, "Data Error.|Can't remove the row.");
    EXPECT_EQ(services.Dialogs().Messages().size(), 2);
    handles = true;
    // reported changes to the new description, which shows the handler ran. Because it set
    // Handled, no third message appears.
    View->DoError("Data Error.", "Can't set value to the model.");
    EXPECT_EQ(reported, "Data Error.|Can't set value to the model.");
    EXPECT_EQ(services.Dialogs().Messages().size(), 2);
}

TEST_F(ViewBaseTest, CellStyleOptionsFollowFocusSelectionAndZoom) {
    TQuorGridViewOptions& options = View->GetOptions();
    QFont font;
    font.setPointSizeF(10.4);
    options.SetCellFont(font);
    // At zoom 1.5, the 10.4-point cell font becomes 15.6 points under model decoration. With
    // decoration off, the zoomed font is rounded to whole points, giving 16.
    options.SetZoomFactor(1.5f);
    View->SetCellFocus(1, 2, 0, {});
    const TQuorGridCellStyleOption focused =
        View->InitCellStyleOption(TQuorGridCell(View->GetRow(1), 2), TRect(0, 0, 40, 20));
    EXPECT_TRUE(focused.State.testFlag(TQuorStyleStateFlag::State_HasFocus));
    EXPECT_TRUE(focused.State.testFlag(TQuorStyleStateFlag::State_Selected)) << "the focused row is selected";
    // AlternateRow is set for the odd row index 1 and clear for row 2 below it.
    EXPECT_TRUE(focused.AlternateRow);
    EXPECT_EQ(focused.Icon, nullptr);
    EXPECT_DOUBLE_EQ(focused.Font.pointSizeF(), 10.4 * 1.5) << "model decoration scales exactly";
    // The palette group depends on whether the grid widget holds keyboard focus, which differs
    // with how the test is run, so the expectation follows hasFocus.
    EXPECT_EQ(focused.Palette.Current, Grid.hasFocus() ? TQuorPalette::Active : TQuorPalette::Inactive);
    const TQuorGridCellStyleOption other =
        View->InitCellStyleOption(TQuorGridCell(View->GetRow(2), 2), TRect(0, 20, 40, 20));
    EXPECT_FALSE(other.State.testFlag(TQuorStyleStateFlag::State_HasFocus));
    EXPECT_FALSE(other.State.testFlag(TQuorStyleStateFlag::State_Selected));
    EXPECT_FALSE(other.AlternateRow);
    options.SetModelDecoration(false);
    EXPECT_DOUBLE_EQ(View->ZoomedCellFont().pointSizeF(), 16.0) << "whole points without model decoration";
}

// --- Removing rows from a sorted grid over a real table ------------------------------------------------------

TEST(ViewRemoveRowsTest, RemovesExactlyTheChosenRecordsOfASortedGrid) {
    // The temporary directory deletes the database file when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("rows.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "remove-rows");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE data (id INTEGER PRIMARY KEY, rank INTEGER)"));
        // Ranks in the opposite order of the ids: sorted by rank, adjacent grid rows are far apart in the
        // file.
        for (int id = 1; id <= 8; ++id)
            ASSERT_TRUE(
                query.exec(QStringLiteral("INSERT INTO data VALUES (%1, %2)").arg(id).arg((id * 5) % 8)));
        db.close();
    }
    // The block above has destroyed its QSqlDatabase handle, so the named connection can be
    // removed while no handle is still using it.
    QSqlDatabase::removeDatabase("remove-rows");
    TSQLConnection connection;
    connection.SetParams({"Database=" + path, "DriverID=SQLite"});
    TSQLTable table;
    table.SetConnection(&connection);
    table.SetTableName("data");
    table.Open();
    TDataSource source;
    source.SetDataSet(&table);

    TTestGrid grid;
    grid.SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
    TTestView* view = grid.View();
    view->SetDataSource(&source);
    // Column 1 is rank. Ids 1 to 8 get the ranks 5, 2, 7, 4, 1, 6, 3, 0, so an ascending rank
    // orders the ids as 8, 5, 2, 7, 4, 1, 6, 3.
    view->SetColumnSortOrder(view->GetColumn(1), Order::SortAscending);
    std::vector<qint64> sortedIds;
    // Column 0 of each grid row's model row is the id, collected here in the displayed sorted
    // order.
    for (int r = 0; r < view->GetRowCount(); ++r) {
        Variant id;
        view->GetModelController().GetModelValue(0, view->GetRow(r)->GetModelRowIndex(), id,
                                                 TModelItemDataRole::DisplayRole);
        sortedIds.push_back(id.ToInt64());
    }
    // Grid rows 2 to 4 hold ids 2, 7 and 4, which are not neighbours by id. Removing exactly those
    // three shows that each sorted row is mapped back to its own record.
    ASSERT_TRUE(view->RemoveRows(view->GetRow(2), 3));
    std::vector<qint64> expected = sortedIds;
    // The expectation drops the same three sorted positions and then sorts by id to match the
    // query, leaving 1, 3, 5, 6, 8.
    expected.erase(expected.begin() + 2, expected.begin() + 5);
    std::sort(expected.begin(), expected.end());
    std::vector<qint64> left;
    {
        // A second connection name reads the file back apart from the grid's own connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "remove-rows-check");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query("SELECT id FROM data ORDER BY id", db);
        while (query.next())
            left.push_back(query.value(0).toLongLong());
        db.close();
    }
    QSqlDatabase::removeDatabase("remove-rows-check");
    EXPECT_EQ(left, expected);
    view->SetDataSource(nullptr);
}

} // namespace
