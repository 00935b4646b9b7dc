// The table view on a real SQLite file, driven through the host with mouse clicks and keys: visual order and
// fixed columns, widths and auto width, header clicks, keyboard navigation (the new-row line included),
// range selection, frozen rows, group footers, the row pool, new-row flashing and scrolling a million rows.

#include "TableViewTestSupport.h"

#include "DataGrid/Model/QuorGridSelection.h"
#include "DataGrid/View/QuorGridViewActions.h"
#include "Platform/QuorServiceDoubles.h"
#include "QuorImageProbe.h"

#include <gtest/gtest.h>

#include <QScrollBar>

using namespace Quor;
using namespace Quor::Test;
using Order = TQuorGridSortOrder;
using Kind = TQuorGridColumnFixedKind;

namespace {

// Model columns of the people table.
enum { ColId, ColName, ColCity, ColAmount };

// Opens the SQLite file directly rather than through the grid, so the count reflects what was
// actually written to the file after a row is removed.
int FileCount(const QString& path) {
    TRawDatabase db(path);
    return db.Value("SELECT count(*) FROM people").toInt();
}

// Walks the columns in visual order and collects their model indices, so a test can compare the
// on-screen order with a list of the enum values.
std::vector<int> VisualOrder(const TQuorGridTableView* view) {
    std::vector<int> order;
    for (int i = 0; i < view->GetColumnCountInOrder(); ++i)
        order.push_back(view->GetColumnInOrder(i)->GetIndex());
    return order;
}

// Uses a 100-row fixture to check the column and row counts, the first texts, and that only the
// visible rows get cell graphics.
TEST(TableView, ShowsTheFirstRowsAndTheirTexts) {
    TTableGridFixture f(100);
    TQuorGridTableView* view = f.View();
    ASSERT_EQ(view->GetColumnCount(), 4);
    EXPECT_EQ(view->GetRowCount(), 100);
    EXPECT_EQ(f.Rows().GetTopRow(), 0);
    EXPECT_EQ(f.CellText(0, ColName), "Person 000001");
    // Row texts are numbered from 1, since row 0 shows "Person 000001", so grid row 2 holds person
    // 3 and its city is CityOf(3).
    EXPECT_EQ(f.CellText(2, ColCity), CityOf(3));
    // The REAL column shows every amount with its two decimals, whole ones too.
    EXPECT_EQ(f.CellText(3, ColAmount), QLocale().toString(6.0, 'f', 2));
    // Only the rows that fit are bound, never one per grid row.
    const int bottom = f.Rows().GetBottomRow();
    // The bottom bound row must lie between 4 and 19. A cell five rows past it has no graphic,
    // which shows that rows beyond the visible page are not bound.
    EXPECT_GT(bottom, 3);
    EXPECT_LT(bottom, 20);
    EXPECT_EQ(f.Cell(bottom + 5, ColName), nullptr);
}

// A first header click sorts ascending and a second sorts descending. Shift adds a further rule,
// Ctrl removes the clicked column's rule, and a plain click replaces all rules.
TEST(TableView, HeaderClicksSortShiftAddsARuleCtrlRemovesIt) {
    TTableGridFixture f(50);
    TQuorGridTableView* view = f.View();
    TQuorGridTableColumn* name = view->GetTableColumn(ColName);
    TQuorGridTableColumn* city = view->GetTableColumn(ColCity);
    f.Click(name->GetGPrimitive());
    EXPECT_EQ(name->GetSortOrder(), Order::SortAscending);
    f.Click(name->GetGPrimitive());
    EXPECT_EQ(name->GetSortOrder(), Order::SortDescending);
    // Descending by name puts "Person 000050", the last of the 50 rows, first. The names are
    // zero-padded, so they sort in the same order as their numbers.
    EXPECT_EQ(f.CellText(0, ColName), "Person 000050");
    f.Click(city->GetGPrimitive(), Qt::ShiftModifier);
    EXPECT_EQ(city->GetSortOrder(), Order::SortAscending);
    EXPECT_EQ(name->GetSortOrder(), Order::SortDescending);
    f.Click(name->GetGPrimitive(), Qt::ControlModifier);
    EXPECT_EQ(name->GetSortOrder(), Order::SortNone);
    EXPECT_EQ(city->GetSortOrder(), Order::SortAscending);
    EXPECT_EQ(f.CellText(0, ColCity), "Arden");
    // A plain click replaces every rule.
    f.Click(name->GetGPrimitive(), Qt::ShiftModifier);
    // The Shift-click just before added name back as a second rule. This plain click on city drops
    // that rule and, because city was already ascending, flips city to descending.
    f.Click(city->GetGPrimitive());
    EXPECT_EQ(city->GetSortOrder(), Order::SortDescending);
    EXPECT_EQ(name->GetSortOrder(), Order::SortNone);
    // Sorting switched off in the column: a click changes nothing.
    name->SetGroupSortEnabled(false);
    f.Click(name->GetGPrimitive());
    EXPECT_EQ(name->GetSortOrder(), Order::SortNone);
}

// SetFixedKind moves a column into the run of its kind. Id fixed right goes last, Amount fixed
// left goes first, and City fixed left joins after Amount inside the left run.
TEST(TableView, FixedKindsMoveColumnsToTheirRuns) {
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    auto column = [&](int i) { return static_cast<TQuorGridTableColumnBase*>(view->GetColumn(i)); };
    column(ColId)->SetFixedKind(Kind::FixedRight);
    EXPECT_EQ(VisualOrder(view), (std::vector<int>{ColName, ColCity, ColAmount, ColId}));
    column(ColAmount)->SetFixedKind(Kind::FixedLeft);
    EXPECT_EQ(VisualOrder(view), (std::vector<int>{ColAmount, ColName, ColCity, ColId}));
    column(ColCity)->SetFixedKind(Kind::FixedLeft);
    EXPECT_EQ(VisualOrder(view), (std::vector<int>{ColAmount, ColCity, ColName, ColId}));
    column(ColName)->SetFixedKind(Kind::FixedRight);
    // Name joins the right run in front of Id, where it already stood, so only its kind changes
    // and the visual order does not.
    EXPECT_EQ(VisualOrder(view), (std::vector<int>{ColAmount, ColCity, ColName, ColId}));
    // The previous column of the right-fixed run's first column is none: the run stands alone.
    EXPECT_EQ(view->GetPrevColumn(column(ColName)), nullptr);
    EXPECT_TRUE(column(ColName)->IsShowingFirst());
    // Unfixed, a column lands just outside the run it leaves.
    column(ColAmount)->SetFixedKind(Kind::FixedNone);
    // Amount leaves the left run and lands right after City, the one column left in that run.
    EXPECT_EQ(VisualOrder(view), (std::vector<int>{ColCity, ColAmount, ColName, ColId}));
    column(ColId)->SetFixedKind(Kind::FixedNone);
    // Id leaves the right run and lands just before it, in front of Name, which is now the run's
    // only member.
    EXPECT_EQ(VisualOrder(view), (std::vector<int>{ColCity, ColAmount, ColId, ColName}));
    EXPECT_EQ(column(ColId)->GetFixedKind(), Kind::FixedNone);
}

TEST(TableView, FixedRightOnTheOnlyColumnPutsItLast) {
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    // Removes index 1 each time, so the list shrinks until only the first column is left.
    while (view->GetColumnCount() > 1)
        view->RemoveColumn(view->GetColumn(1));
    auto* only = static_cast<TQuorGridTableColumnBase*>(view->GetColumn(0));
    only->SetFixedKind(Kind::FixedRight);
    // With a single column, fixing it right makes it both the last visual column and the view's
    // first column.
    EXPECT_EQ(only->GetVisualIndex(), view->GetLastVisualIndex());
    EXPECT_EQ(only->GetFixedKind(), Kind::FixedRight);
    EXPECT_EQ(view->GetFirstColumn(), only);
}

TEST(TableView, FixedColumnsStayWhileTheOthersScroll) {
    TTableGridFixture f(30, QSize(300, 200));
    TQuorGridTableView* view = f.View();
    // Each of the four columns is made 120 scaled pixels wide, so together they overflow the
    // 300-wide grid and a horizontal scroll range exists.
    const int width = int(120 * f.Grid->GetScaleFactor()); // wider than the grid together at any scale
    for (int i = 0; i < view->GetColumnCount(); ++i)
        static_cast<TQuorGridTableColumnBase*>(view->GetColumn(i))->SetWidth(width);
    auto* amount = static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColAmount));
    amount->SetFixedKind(Kind::FixedLeft);
    QApplication::processEvents();
    const TQuorGridTableCellGraphic* fixedCell = f.Cell(0, ColAmount);
    const TQuorGridTableCellGraphic* cityCell = f.Cell(0, ColCity);
    ASSERT_NE(fixedCell, nullptr);
    ASSERT_NE(cityCell, nullptr);
    // The site x positions of the fixed cell and the city cell are recorded before scrolling. The
    // fixed cell must start where its header starts.
    const int fixedX = fixedCell->MapToSite(TPoint()).X;
    const int cityX = cityCell->MapToSite(TPoint()).X;
    EXPECT_EQ(fixedX, amount->GetGPrimitive()->MapToSite(TPoint()).X);
    ASSERT_NE(f.Root()->ScrollHor(), nullptr);
    ASSERT_GT(f.Root()->ScrollHor()->maximum(), 0);
    // Scrolling by 100 must move only the unfixed cell and its header, and each by exactly 100,
    // while the fixed cell keeps its x.
    f.Root()->SetHorizontalScroll(100);
    EXPECT_EQ(f.Cell(0, ColAmount)->MapToSite(TPoint()).X, fixedX);
    EXPECT_EQ(f.Cell(0, ColCity)->MapToSite(TPoint()).X, cityX - 100);
    EXPECT_EQ(view->GetColumn(ColCity)->GetGPrimitive()->MapToSite(TPoint()).X, cityX - 100);
    // A point over the fixed column hits the fixed column's cell, not the one scrolled under it.
    const auto hit = f.Grid->GetHitInfo(TPoint(fixedX + 5, f.Cell(0, ColAmount)->MapToSite(TPoint()).Y + 3));
    EXPECT_EQ(hit->GetColumnIndex(), ColAmount);
}

// A width under the minimum of 20 is ignored, a new maximum clamps the stored width, and zoom
// scales only the shown width.
TEST(TableView, WidthsAreStoredUnzoomedAndLimited) {
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    auto* name = static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColName));
    name->SetWidth(100);
    EXPECT_EQ(name->GetWidth(), 100);
    name->SetWidth(5); // under the minimum of 20: ignored
    EXPECT_EQ(name->GetWidth(), 100);
    name->SetMaxWidth(80); // the stored width follows the new limit
    EXPECT_EQ(name->GetWidth(), 80);
    view->GetOptions().SetZoomFactor(2);
    EXPECT_EQ(name->GetStoredWidth(), 80);
    // At zoom 2 the stored 80 shows as 160 in both the column and its header graphic, and the
    // minimum of 20 becomes 40.
    EXPECT_EQ(name->GetWidth(), 160);
    EXPECT_EQ(name->GetGPrimitive()->GetWidth(), 160);
    EXPECT_EQ(view->GetColumnMinWidth(name), 40);
}

// With auto width, the column widths add up to exactly the available width. The last column cannot
// be sized by the user, and enlarging one column takes the space only from the columns after it.
TEST(TableView, AutoWidthFillsTheRowsAndSizingOnlyMovesTheColumnsToTheRight) {
    TTableGridFixture f(10, QSize(500, 200));
    TQuorGridTableView* view = f.View();
    view->GetOptions().SetColumnAutoWidth(true);
    QApplication::processEvents();
    const auto columns = view->GetVisibleColumnsInOrder();
    const auto total = [&] {
        int sum = 0;
        for (auto* column : columns)
            sum += column->GetWidth();
        return sum;
    };
    EXPECT_EQ(total(), view->GetAvailableWidth());
    EXPECT_FALSE(view->CanSizeColumn(columns.back()));
    EXPECT_TRUE(view->CanSizeColumn(columns.front()));
    const int first = columns[0]->GetWidth();
    const int third = columns[2]->GetWidth();
    // Growing the second column by 40 leaves the first unchanged, shrinks the third, and keeps the
    // total equal to the available width.
    columns[1]->SetWidth(columns[1]->GetWidth() + 40);
    EXPECT_EQ(columns[0]->GetWidth(), first);
    EXPECT_LT(columns[2]->GetWidth(), third);
    EXPECT_EQ(total(), view->GetAvailableWidth());
    // The most a column may take leaves the columns after it their minimum.
    const int max = view->GetColumnMaxWidth(columns[1]);
    // The maximum is the available width minus the widths before the column and the minimum of
    // each column after it. For example, with 480 available, a first column of 100 and minimums of
    // 20, the maximum would be 340.
    EXPECT_EQ(max, view->GetAvailableWidth() - columns[0]->GetWidth() - view->GetColumnMinWidth(columns[2]) -
                       view->GetColumnMinWidth(columns[3]));
}

TEST(TableView, ArrowsAndTabWrapAsTheKeyboardTableSays) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    f.Grid->setFocus();
    // The last argument passes no options to SetCellFocus. Focus starts on the last visible column
    // of row 3, so Right must wrap within that same row.
    view->SetCellFocus(3, ColAmount, 0, {});
    f.Key(Qt::Key_Right); // the last visible column wraps to the first of the same row
    EXPECT_EQ(view->GetFocusedRowIndex(), 3);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColId);
    f.Key(Qt::Key_Left);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColAmount);
    view->SetCellFocus(19, ColAmount, 0, {});
    // Tab from the last cell of the last row wraps to row 0, column Id. Backtab with Shift then
    // goes back to the last cell, and Up, Home and End move only the row.
    f.Key(Qt::Key_Tab); // past the last cell of the last row: row 0, first column
    EXPECT_EQ(view->GetFocusedRowIndex(), 0);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColId);
    f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view->GetFocusedRowIndex(), 19);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColAmount);
    f.Key(Qt::Key_Up);
    EXPECT_EQ(view->GetFocusedRowIndex(), 18);
    f.Key(Qt::Key_Home);
    EXPECT_EQ(view->GetFocusedRowIndex(), 0);
    f.Key(Qt::Key_End);
    EXPECT_EQ(view->GetFocusedRowIndex(), 19);
    // Navigation follows the visual order.
    static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColId))->SetVisualIndex(3);
    view->SetCellFocus(0, ColAmount, 0, {});
    f.Key(Qt::Key_Right);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColId);
    f.Key(Qt::Key_Right);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColName);
}

TEST(TableView, PageKeysGoToTheBottomRowThenAPageFurther) {
    TTableGridFixture f(200);
    TQuorGridTableView* view = f.View();
    f.Grid->setFocus();
    view->SetCellFocus(0, ColName, 0, {});
    const int bottom = f.Rows().GetBottomRow();
    // The first PageDown moves focus to the current bottom row without scrolling. The second
    // scrolls a page further, so the focused row becomes the new bottom row.
    f.Key(Qt::Key_PageDown);
    EXPECT_EQ(view->GetFocusedRowIndex(), bottom);
    f.Key(Qt::Key_PageDown);
    const int page = view->GetFocusedRowIndex() - bottom;
    // Requiring more than 5 rows shows that the second press moved a page and not a single row.
    EXPECT_GT(page, 5);
    EXPECT_TRUE(view->IsRowShowing(view->GetFocusedRowIndex()));
    EXPECT_EQ(f.Rows().GetBottomRow(), view->GetFocusedRowIndex());
    f.Key(Qt::Key_PageUp);
    // PageUp from the bottom row moves focus to the current top row.
    EXPECT_EQ(view->GetFocusedRowIndex(), f.Rows().GetTopRow());
}

// Each case names the new-row place, the key that crosses the edge row into the new-row line, and
// the key that leaves it.
struct TNewRowCase {
    TQuorGridNewRowPlace Place;
    int Opener;     // the key that opens the new-row line from the edge row
    int Closer;     // the key that closes it again
    bool LastRow;   // which edge row
};

class NewRowKeys : public ::testing::TestWithParam<TNewRowCase> {};

// The recording grid makes the view count its open and close calls. A Shift press must not open
// the line, and the plain key opens it once.
TEST_P(NewRowKeys, TheEdgeRowOpensTheNewRowAndTheOtherWayClosesIt) {
    const TNewRowCase c = GetParam();
    TTableGridFixture f(10, QSize(600, 300), std::make_unique<TRecordingGrid>());
    auto* view = static_cast<TRecordingTableView*>(f.View());
    view->GetOptions().SetNewRowPlace(c.Place);
    f.Grid->setFocus();
    const int edge = c.LastRow ? 9 : 0;
    view->SetCellFocus(edge, ColName, 0, {});
    f.Key(c.Opener, Qt::ShiftModifier); // with Shift the line stays closed
    EXPECT_EQ(view->StartCalls, 0);
    f.Key(c.Opener);
    EXPECT_EQ(view->StartCalls, 1);
    f.Key(c.Opener); // the same direction again keeps it open
    EXPECT_EQ(view->CloseCalls, 0);
    // The opposite key closes the line and returns focus to the edge row. The new-row graphic
    // stays visible, because the place option still shows the line.
    f.Key(c.Closer);
    EXPECT_EQ(view->CloseCalls, 1);
    EXPECT_EQ(view->GetFocusedRowIndex(), edge);
    EXPECT_TRUE(f.Root()->GetNewRowGraphic()->GetVisibility());
}

// The bottom line is opened by Down from row 9, the last of the 10 rows, and closed by Up. The top
// line is opened by Up from row 0 and closed by Down.
INSTANTIATE_TEST_SUITE_P(Places, NewRowKeys,
                         ::testing::Values(TNewRowCase{TQuorGridNewRowPlace::NewRowBottom, Qt::Key_Down, Qt::Key_Up,
                                                       true},
                                           TNewRowCase{TQuorGridNewRowPlace::NewRowTop, Qt::Key_Up, Qt::Key_Down,
                                                       false}));

TEST(TableView, SelectRangeMakesOneRangePerVisibleColumn) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    TQuorGridModelController& controller = view->GetModelController();
    view->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiCellSelection);
    // Rows are given as 5 then 2 and columns as Amount then Name. The ranges come out with top 2
    // and bottom 5, one range for each visible column from Name to Amount, three in all, and Id
    // stays out.
    view->SelectRange(5, 2, sopClear | sopSelect, ColAmount, ColName);
    const TQuorGridSelectionRanges& ranges = controller.GetCurrentSelectionRanges();
    ASSERT_EQ(ranges.Count(), 3);
    EXPECT_EQ(ranges.Get(0)->GetTop(), 2);
    EXPECT_EQ(ranges.Get(0)->GetBottom(), 5);
    EXPECT_EQ(ranges.Get(0)->GetLeft(), ColName);
    EXPECT_EQ(ranges.Get(2)->GetRight(), ColAmount);
    EXPECT_TRUE(controller.IsCellSelected(TQuorGridCell(&controller, 4, ColCity)));
    EXPECT_FALSE(controller.IsCellSelected(TQuorGridCell(&controller, 4, ColId)));
    // Columns given right to left, one of them hidden between.
    view->GetColumn(ColCity)->SetVisible(false);
    // With City hidden, the span from Name to Amount covers only two visible columns, so there are
    // two ranges and City stays unselected.
    view->SelectRange(1, 1, sopClear | sopSelect, ColName, ColAmount);
    EXPECT_EQ(controller.GetCurrentSelectionRanges().Count(), 2);
    EXPECT_TRUE(controller.IsCellSelected(TQuorGridCell(&controller, 1, ColName)));
    EXPECT_FALSE(controller.IsCellSelected(TQuorGridCell(&controller, 1, ColCity)));
    // A row of -1 leaves both the current and the stored selection ranges empty, even though the
    // flag selects and does not clear.
    view->SelectRange(-1, -1, sopSelect, 0, 0);
    EXPECT_EQ(controller.GetCurrentSelectionRanges().Count(), 0);
    EXPECT_EQ(controller.GetSelectionRanges().Count(), 0);
    EXPECT_FALSE(controller.IsCellSelected(TQuorGridCell(&controller, 1, ColName)));
}

// A click focuses the clicked cell. Grouping by city then turns grid row 0 into a group row titled
// "city: Arden", and its graphic reports a group-row hit.
TEST(TableView, ClicksFocusCellsAndGroupRowsCollapse) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    f.Click(f.Cell(4, ColCity));
    EXPECT_EQ(view->GetFocusedRowIndex(), 4);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColCity);
    view->GetTableColumn(ColCity)->SetGroupIndex(0);
    QApplication::processEvents();
    ASSERT_TRUE(view->GetRow(0)->GetType() == TQuorGridRowType::GroupRow);
    TQuorGridTableVirtualRow* groupRow = f.Rows().FindVirtualRow(0);
    ASSERT_NE(groupRow, nullptr);
    EXPECT_EQ(groupRow->GetType(), TQuorGridTableVirtualRowType::Group);
    EXPECT_EQ(groupRow->GetGroupGraphic()->GetText(), "city: Arden");
    const auto hit = f.Grid->GetHitInfo(TTableGridFixture::Centre(groupRow->GetGroupGraphic()));
    EXPECT_EQ(hit->GetInfo(), TQuorGridHitInfo::hitGroupRow);
    const int rows = view->GetRowCount();
    // Clicking the branch button collapses the group, and four rows drop out of the row count, the
    // ones that were shown under it.
    f.Click(groupRow->GetGroupGraphic()->GetBranchButton());
    EXPECT_FALSE(view->GetRow(0)->IsExpanded());
    EXPECT_EQ(view->GetRowCount(), rows - 4);
    // The first data row carries the group indent in its first cell.
    EXPECT_EQ(view->GetColumn(ColId)->GetGPrimitive()->GetWidth(),
              static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColId))->GetWidth() + 20);
}

TEST(TableView, ThreeTopFrozenRowsThenScrollValue40ShowsRowFiveFirst) {
    TTableGridFixture f(100);
    TQuorGridTableView* view = f.View();
    // Three rows are frozen while scrolling by item. After the scroll, all three stay bound as
    // FrozenData rows and row 5 is the first scrolled row.
    view->GetOptions().SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByItem);
    for (int i = 0; i < 3; ++i)
        view->GetRow(i)->SetFrozen(true);
    QApplication::processEvents();
    ASSERT_EQ(view->GetModelController().GetFrozenTopGridRowCount(), 3);
    f.Root()->SetScrollValue(40);
    EXPECT_EQ(f.Rows().GetTopRow(), 5);
    for (int i = 0; i < 3; ++i) {
        const TQuorGridTableVirtualRow* row = f.Rows().FindVirtualRow(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->GetType(), TQuorGridTableVirtualRowType::FrozenData);
    }
    // Row 3 lies between the frozen rows and the top row 5, so no virtual row is bound for it.
    EXPECT_EQ(f.Rows().FindVirtualRow(3), nullptr);
    EXPECT_EQ(f.CellText(5, ColName), "Person 000006");
    // Frozen rows lie above the rows panel and stay there.
    EXPECT_LT(f.Cell(2, ColName)->MapToSite(TPoint()).Y, f.Root()->GetRowsPanel()->MapToSite(TPoint()).Y);
}

TEST(TableView, TwoNestedGroupsEndingTogetherGetTwoFooterLines) {
    TTableGridFixture f(40, QSize(600, 800));
    TQuorGridTableView* view = f.View();
    // Groups by city and then by amount, with footers under each group, and expands everything so
    // every data row is laid out.
    view->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    view->GetTableColumn(ColCity)->SetGroupIndex(0);
    view->GetTableColumn(ColAmount)->SetGroupIndex(1);
    view->ExpandAll();
    QApplication::processEvents();
    const TQuorGridRowPositions& positions = f.Rows().GetPositions();
    // The first city's last amount group ends with the city: two footer lines follow its last row.
    int row = -1;
    for (int r = 0; r < view->GetRowCount() && row < 0; ++r)
        if (positions.FooterLines(r) == 2)
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(view->GetRow(row)->GetType(), TQuorGridRowType::DataRow);
    EXPECT_TRUE(view->GetRow(row)->IsLast());
    EXPECT_EQ(view->GetRow(row + 1)->GetType(), TQuorGridRowType::GroupRow);
    EXPECT_EQ(view->GetRow(row + 1)->GetDepth(), 0);
    // With that row at the top, two Summary virtual rows are bound for it, and its height includes
    // the data row plus two summary heights.
    view->ScrollToRow(row, true);
    int summaries = 0;
    for (const TQuorGridTableVirtualRow* virtualRow : f.Rows().BoundRows())
        if (virtualRow->GetType() == TQuorGridTableVirtualRowType::Summary && virtualRow->GetRowIndex() == row)
            ++summaries;
    EXPECT_EQ(summaries, 2);
    EXPECT_EQ(f.Rows().GetPositions().RowHeightWithSummaries(row),
              f.Rows().GetDataRowHeight() + 2 * f.Rows().GetSummaryHeight());
    // Collapsed, the last inner group of a city ends both groups at its own row.
    view->CollapseAll();
    view->GetRow(0)->SetExpanded(true);
    QApplication::processEvents();
    EXPECT_EQ(f.Rows().GetPositions().FooterLines(8), 2);
    EXPECT_EQ(f.Rows().GetPositions().FooterLines(7), 1);
}

TEST(TableView, RowsOfTenPixelsOrLessNeverGrowThePool) {
    TTableGridFixture f(500, QSize(600, 120));
    TQuorGridTableView* view = f.View();
    // The pool size is recorded at a height of 120. Without grid lines and with a cell height of
    // 9, the rows are at most 10 pixels high, so growing the grid to 800 must keep the pool size.
    const int pool = f.Rows().GetPoolSize();
    EXPECT_GT(pool, 0);
    view->GetOptions().SetGridLines(TQuorGridLinesStyle::LinesNone);
    view->GetOptions().SetCellHeight(9);
    f.Grid->resize(600, 800);
    QApplication::processEvents();
    ASSERT_LE(f.Rows().GetDataRowHeight(), 10);
    EXPECT_EQ(f.Rows().GetPoolSize(), pool);
    // A cell height of 20 lets the pool grow for the taller grid, but never past MaxVirtualRows.
    view->GetOptions().SetCellHeight(20);
    QApplication::processEvents();
    EXPECT_GT(f.Rows().GetPoolSize(), pool);
    EXPECT_LE(f.Rows().GetPoolSize(), TQuorGridVirtualRowsLayout::MaxVirtualRows);
}

TEST(TableView, NewRowFlashesOnlyWithTheFlashEffectAndWithinItsBounds) {
    TTableGridFixture f(5);
    TQuorGridTableView* view = f.View();
    TQuorGridVirtualRowsLayout& rows = f.Rows();
    TQuorGridTableVirtualRow* row = rows.FindVirtualRow(0);
    ASSERT_NE(row, nullptr);
    // With the alpha effect, StartFlashing does not start the flashing. It only sets the row to
    // the new-row opacity.
    view->GetOptions().SetNewRowHighlightEffect(TQuorGridRowHighlightEffect::RowAlphaEffect);
    rows.StartFlashing(row);
    EXPECT_FALSE(rows.IsFlashing());
    EXPECT_FLOAT_EQ(row->GetOpacity(), view->GetOptions().GetNewRowOpacity());
    rows.StopFlashing();
    view->GetOptions().SetNewRowHighlightEffect(TQuorGridRowHighlightEffect::RowFlashEffect);
    rows.StartFlashing(row);
    EXPECT_TRUE(rows.IsFlashing());
    const double start = row->GetOpacity();
    // Waits 200 ms on the real event loop so the flash timer can change the opacity at least once.
    QTest::qWait(200);
    EXPECT_NE(row->GetOpacity(), start);
    rows.StopFlashing();
    // The oscillation never rises above 0.8 + 0.07 nor falls under the lower bound - 0.07.
    double opacity = 1.0;
    double low = 1.0;
    double high = 0.0;
    bool turnedUp = false;
    for (int i = 0; i < 200; ++i) {
        const double next = rows.FlashStep(opacity);
        if (i > 2 && next > opacity)
            turnedUp = true;
        opacity = next;
        if (i > 2) {
            low = std::min(low, opacity);
            high = std::max(high, opacity);
        }
    }
    EXPECT_TRUE(turnedUp);
    EXPECT_LE(high, TQuorGridVirtualRowsLayout::FlashUpperBound + TQuorGridVirtualRowsLayout::FlashIncrement + 1e-9);
    EXPECT_GE(low, view->GetOptions().GetNewRowOpacity() - TQuorGridVirtualRowsLayout::FlashIncrement - 1e-9);
}

TEST(TableView, TheRowStripPinsRowsAndTicksThemSelected) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    view->GetOptions().SetRowFrozenButtonVisible(true);
    view->GetOptions().SetRowsQuickSelection(true);
    view->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    QApplication::processEvents();
    TQuorGridTableVirtualRow* row = f.Rows().FindVirtualRow(4);
    ASSERT_NE(row, nullptr);
    TQuorGridTableQuickRowButtonGraphic* strip = row->GetQuickRowButton();
    // Both parts of the row strip must be shown before they are clicked. The strip's width is
    // checked against the quick-select button's right edge.
    ASSERT_TRUE(strip->GetFrozenButton()->GetVisibility());
    ASSERT_TRUE(strip->GetQuickSelectButton()->GetVisibility());
    // The strip makes room for both parts and the indicator.
    EXPECT_GE(strip->GetWidth(), strip->GetQuickSelectButton()->GetRect().Right);
    f.Click(strip->GetQuickSelectButton());
    EXPECT_TRUE(view->GetModelController().IsCellSelected(TQuorGridCell(view->GetRow(4), ColName)));
    // The virtual row for grid row 4 is looked up again after each click, so the test does not
    // rely on the earlier pointer staying bound to that row.
    f.Click(f.Rows().FindVirtualRow(4)->GetQuickRowButton()->GetQuickSelectButton());
    EXPECT_FALSE(view->GetModelController().IsCellSelected(TQuorGridCell(view->GetRow(4), ColName)));
    // Freezing row 4 moves it to the frozen top, so grid row 0 now shows "Person 000005".
    // Unfreezing it restores "Person 000001" at row 0.
    f.Click(f.Rows().FindVirtualRow(4)->GetQuickRowButton()->GetFrozenButton());
    ASSERT_EQ(view->GetModelController().GetFrozenTopGridRowCount(), 1);
    EXPECT_EQ(f.CellText(0, ColName), "Person 000005");
    TQuorGridTableVirtualRow* frozen = f.Rows().FindVirtualRow(0);
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->GetType(), TQuorGridTableVirtualRowType::FrozenData);
    f.Click(frozen->GetQuickRowButton()->GetFrozenButton());
    EXPECT_EQ(view->GetModelController().GetFrozenTopGridRowCount(), 0);
    EXPECT_EQ(f.CellText(0, ColName), "Person 000001");
}

TEST(TableView, CellButtonsAreLaidOutInTheCellAndReportClicks) {
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    TQuorGridTableColumn* city = view->GetTableColumn(ColCity);
    std::vector<std::pair<int, int>> clicks; // button, row
    view->OnCellButtonClick = [&](TQuorGridViewBase*, TQuorGridCellButtonClickEventArgs& args) {
        clicks.emplace_back(args.GetButtonIndex(), args.GetRow()->GetRowIndex());
    };
    // AddButton returns the new button's index, 0 and then 1. Removing index 2, which does not
    // exist, returns false.
    EXPECT_EQ(city->AddButton(TQuorGridCellButtonKind::ClearButton, TQuorGridCellButtonPosition::RightPosition, 16),
              0);
    EXPECT_EQ(city->AddButton(TQuorGridCellButtonKind::TextButton, TQuorGridCellButtonPosition::LeftPosition, 16),
              1);
    EXPECT_FALSE(city->RemoveButton(2));
    QApplication::processEvents();
    TQuorGridTableCellGraphic* cell = f.Cell(2, ColCity);
    ASSERT_NE(cell, nullptr);
    std::vector<TQuorGridTableCellButtonGraphic*> buttons;
    for (TQuorGraphicPrimitive* child : cell->ChildrenGP())
        buttons.push_back(dynamic_cast<TQuorGridTableCellButtonGraphic*>(child));
    ASSERT_EQ(buttons.size(), 2u);
    // The right-positioned button ends at the cell width minus the right border, and the
    // left-positioned one starts at x 0.
    EXPECT_EQ(buttons[0]->GetRect().Right, cell->GetWidth() - cell->BorderRight());
    EXPECT_EQ(buttons[1]->GetRect().Left, 0);
    EXPECT_EQ(f.Grid->GetHitInfo(TTableGridFixture::Centre(buttons[0]))->GetInfo(), TQuorGridHitInfo::hitCellButton);
    // A click on button 0 in row 2 reaches OnCellButtonClick once with button 0 and row 2.
    // Removing that button leaves the cell one child graphic.
    f.Click(buttons[0]);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(0, 2));
    EXPECT_TRUE(city->RemoveButton(0));
    QApplication::processEvents();
    EXPECT_EQ(f.Cell(2, ColCity)->ChildrenCount(), 1);
}

TEST(TableView, AFluentFocusButtonGrowsStepByStepWhenItsCellIsFocused) {
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    TQuorGridTableColumn* city = view->GetTableColumn(ColCity);
    city->AddButton(TQuorGridCellButtonKind::ChoiceButton, TQuorGridCellButtonPosition::RightPosition, 16, QString(),
                    QImage(), TQuorGridCellButtonActivatePolicy::FluentFocusPolicy);
    QApplication::processEvents();
    // Looks the cell up again on each call and takes its first child, the only button, or returns
    // null when row and column have no bound cell.
    const auto button = [&](int row) {
        TQuorGridTableCellGraphic* cell = f.Cell(row, ColCity);
        return cell ? dynamic_cast<TQuorGridTableCellButtonGraphic*>(cell->ChildrenGP().front()) : nullptr;
    };
    ASSERT_NE(button(3), nullptr);
    // A fluent focus button shows no width until its cell is focused.
    EXPECT_EQ(button(3)->GetShownWidth(), 0);
    view->SetCellFocus(3, ColCity, 0, {});
    // The first steps are taken; the rest follow on the timer.
    EXPECT_GT(button(3)->GetShownWidth(), 0);
    EXPECT_LT(button(3)->GetShownWidth(), 16);
    // SetCellFocus takes the first steps at once, so the shown width is a multiple of FluentStep
    // between 0 and the full 16.
    EXPECT_EQ(button(3)->GetShownWidth() % TQuorGridTableCellGraphic::FluentStep, 0);
    EXPECT_TRUE(f.Cell(3, ColCity)->IsAnimatingButtons());
    // Waits at most 100 × 5 ms for the animation to finish, and then the button must show its full
    // width of 16.
    for (int i = 0; i < 100 && f.Cell(3, ColCity)->IsAnimatingButtons(); ++i)
        QTest::qWait(5);
    EXPECT_EQ(button(3)->GetShownWidth(), 16);
    EXPECT_FALSE(f.Cell(3, ColCity)->IsAnimatingButtons());
}

TEST(TableView, FocusMovingRightScrollsItsColumnIntoView) {
    TTableGridFixture f(10, QSize(260, 200));
    TQuorGridTableView* view = f.View();
    // Four columns of 110 scaled pixels overflow the 260-wide grid, so Amount starts off screen.
    const int width = int(110 * f.Grid->GetScaleFactor());
    for (int i = 0; i < view->GetColumnCount(); ++i)
        static_cast<TQuorGridTableColumnBase*>(view->GetColumn(i))->SetWidth(width);
    QApplication::processEvents();
    auto* amount = static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColAmount));
    EXPECT_FALSE(view->IsShowingOnView(amount));
    f.Grid->setFocus();
    view->SetCellFocus(0, ColCity, 0, {});
    // Right from City focuses Amount and scrolls it into view. Right again wraps to Id and scrolls
    // back to 0.
    f.Key(Qt::Key_Right);
    EXPECT_EQ(view->GetFocusedColumnIndex(), ColAmount);
    EXPECT_TRUE(view->IsShowingOnView(amount));
    EXPECT_GT(f.Root()->GetHorizontalScroll(), 0);
    f.Key(Qt::Key_Right); // wraps to the first column, which scrolls back
    EXPECT_TRUE(view->IsShowingOnView(static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColId))));
    EXPECT_EQ(f.Root()->GetHorizontalScroll(), 0);
}

TEST(TableView, DraggingAHeaderEdgeSizesItsColumnAndAClickThereDoesNotSort) {
    TTableGridFixture f(10);
    TQuorGridTableView* view = f.View();
    auto* name = static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColName));
    auto* city = static_cast<TQuorGridTableColumnBase*>(view->GetColumn(ColCity));
    const int before = name->GetWidth();
    const int step = int(30 * f.Grid->GetScaleFactor());
    // Converts site points to logical widget points through f.Logical. It presses, moves halfway
    // and then to the end, releases, and runs pending events before returning.
    const auto drag = [&](const TQuorGraphicPrimitive* header, int x, int dx) {
        const TPoint start = header->MapToSite(TPoint(x, header->GetHeight() / 2));
        const QPoint from = f.Logical(start);
        const QPoint to = f.Logical(TPoint(start.X + dx, start.Y));
        QTest::mouseMove(f.Grid.get(), from);
        QTest::mousePress(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(f.Grid.get(), f.Logical(TPoint(start.X + dx / 2, start.Y)));
        QTest::mouseMove(f.Grid.get(), to);
        QTest::mouseRelease(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, to);
        QApplication::processEvents();
    };
    // The right edge of "name" sizes name.
    drag(name->GetGPrimitive(), name->GetGPrimitive()->GetWidth() - 2, step);
    EXPECT_NEAR(name->GetWidth(), before + step, 2);
    EXPECT_EQ(static_cast<TQuorGridTableColumn*>(view->GetColumn(ColName))->GetSortOrder(), TQuorGridSortOrder::SortNone);
    // The left edge of "city" sizes the column before it, name, down to its minimum at most.
    drag(city->GetGPrimitive(), 1, -10 * step);
    EXPECT_EQ(name->GetWidth(), view->GetColumnMinWidth(name));
    // With auto width the last column's edge sizes nothing.
    view->GetOptions().SetColumnAutoWidth(true);
    QApplication::processEvents();
    auto* last = static_cast<TQuorGridTableColumnBase*>(view->GetLastColumn());
    const auto* graphic = static_cast<const TQuorGridTableColumnGraphic*>(last->GetGPrimitive());
    // Under auto width, ColumnToSize returns null near the last column's right edge, so no column
    // gets sized from there.
    EXPECT_EQ(graphic->ColumnToSize(TPoint(graphic->GetWidth() - 2, 3)), nullptr);
}

TEST(TableView, TheContextMenuOfAHeaderSortsGroupsAndHidesItsColumn) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    TQuorGridTableColumn* city = view->GetTableColumn(ColCity);
    // Maps the primitive's centre to screen coordinates and asks the grid for a context menu. It
    // returns the menu the actions hold open, or null when the grid shows none.
    const auto open = [&](const TQuorGraphicPrimitive* primitive) -> QMenu* {
        const TPoint site = TTableGridFixture::Centre(primitive);
        const QPoint screen = f.Grid->mapToGlobal(f.Logical(site));
        if (!f.Grid->ShowContextMenu(screen))
            return nullptr;
        return view->GetActions().GetOpenMenu();
    };
    // Joins the menu's action texts with "|" and writes each separator as "-", so a whole menu can
    // be compared as one string.
    const auto texts = [](QMenu* menu) {
        QStringList result;
        for (QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result.join('|');
    };
    // The item is clicked as a user does: Qt hides the menu before the action runs.
    const auto trigger = [](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                EXPECT_TRUE(action->isEnabled()) << text.toStdString();
                const QPoint point = menu->actionGeometry(action).center();
                if (!menu->rect().contains(point)) {
                    // A menu taller than the screen scrolls: the item is reached by the keys.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    continue;
                }
                QTest::mouseMove(menu, point);
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, point);
            }
        // Runs the event loop twice, so events posted while the first pass is handled are also
        // handled before the checks.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    QMenu* menu = open(city->GetGPrimitive());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), "Copy|Copy with headers|Paste|-|Filter|Export...|-|Sort Ascending|Sort Descending|Clear Sorting|-|Expand All|Collapse All|Zoom In|Zoom Out|-|"
                           "Group By This Field|Group By Box|-|Best Fit|Best Fit (all columns)|-|Remove This Column|Field Chooser|-|Footer|Group Footers|Remove");
    // Expand All is disabled while nothing is grouped, and enabled again once the view is grouped
    // by city.
    EXPECT_FALSE(view->GetActions().GetAction(TQuorGridActionId::ExpandAll)->isEnabled());
    EXPECT_EQ(view->GetActions().GetAction(TQuorGridActionId::SortAscending)->shortcut(), QKeySequence("Ctrl+A"));
    trigger(menu, "Sort Descending");
    EXPECT_EQ(city->GetSortOrder(), TQuorGridSortOrder::SortDescending);
    EXPECT_EQ(view->GetActions().GetOpenMenu(), nullptr); // freed on close
    trigger(open(city->GetGPrimitive()), "Group By This Field");
    EXPECT_EQ(city->GetGroupIndex(), 0);
    menu = open(view->GetTableColumn(ColName)->GetGPrimitive());
    EXPECT_TRUE(view->GetActions().GetAction(TQuorGridActionId::ExpandAll)->isEnabled());
    trigger(menu, "Remove This Column");
    EXPECT_FALSE(view->GetColumn(ColName)->IsVisible());
    // A cell's menu removes its row.
    view->ExpandAll();
    QApplication::processEvents();
    const int rows = view->GetRowCount();
    TQuorGridTableCellGraphic* cell = f.Cell(1, ColAmount);
    ASSERT_NE(cell, nullptr);
    // Removing the row from a cell's menu drops the row count by one, and the file keeps 19 of its
    // 20 rows.
    trigger(open(cell), "Remove");
    EXPECT_EQ(view->GetRowCount(), rows - 1);
    EXPECT_EQ(FileCount(f.Path()), 19);
    // With the main menu disabled, ShowContextMenu refuses, so the helper returns null.
    view->GetOptions().SetMainMenuEnabled(false);
    EXPECT_EQ(open(city->GetGPrimitive()), nullptr);
}

TEST(TableView, AGridBoundBeforeItGrowsShowsEveryColumnOnceItHasRoom) {
    // The grid is bound at a width of 120 and then grown to 700. Each of the four columns must
    // then have a cell at row 1 whose centre hits that cell and that column.
    TTableGridFixture f(10, QSize(120, 200));
    f.Grid->resize(700, 300);
    QApplication::processEvents();
    for (int column = ColId; column <= ColAmount; ++column) {
        TQuorGridTableCellGraphic* cell = f.Cell(1, column);
        ASSERT_NE(cell, nullptr) << column;
        const auto hit = f.Grid->GetHitInfo(TTableGridFixture::Centre(cell));
        EXPECT_EQ(hit->GetInfo(), TQuorGridHitInfo::hitCell) << column;
        EXPECT_EQ(hit->GetColumnIndex(), column);
    }
    QuorTest::SavePicture(f.Grid->grab().toImage(), "table_grown.png");
}

// Scrolling to the middle of a million rows shows exactly the expected rows, by item and by pixel.
TEST(TableViewMillion, ScrollsToRow500000ByItemAndByPixel) {
    TTableGridFixture f(1'000'000, QSize(600, 300));
    TQuorGridTableView* view = f.View();
    ASSERT_EQ(view->GetRowCount(), 1'000'000);
    // Both scroll styles are checked in turn. ScrollToRow with true puts row 500000 at the top,
    // and with false puts it at the bottom.
    for (const auto style : {TQuorGridScrollItemStyle::ScrollByItem, TQuorGridScrollItemStyle::ScrollByPixel}) {
        SCOPED_TRACE(int(style));
        view->GetOptions().SetScrollRowStyle(style);
        QApplication::processEvents();
        view->ScrollToRow(500'000, true);
        ASSERT_EQ(f.Rows().GetTopRow(), 500'000);
        const TQuorGridTableCellGraphic* cell = f.Cell(500'000, ColName);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(f.CellText(500'000, ColName), "Person 500001");
        const auto hit = f.Grid->GetHitInfo(TTableGridFixture::Centre(cell));
        EXPECT_EQ(hit->GetInfo(), TQuorGridHitInfo::hitCell);
        ASSERT_NE(hit->GetRow(), nullptr);
        EXPECT_EQ(hit->GetRow()->GetRowIndex(), 500'000);
        EXPECT_EQ(hit->GetColumnIndex(), ColName);
        // The rows below follow in order, and nothing above the top row is bound.
        const int bottom = f.Rows().GetBottomRow();
        for (int r = 500'000; r <= bottom; ++r)
            EXPECT_EQ(f.CellText(r, ColName), QStringLiteral("Person %1").arg(r + 1, 6, 10, QChar('0')));
        EXPECT_EQ(f.Cell(499'999, ColName), nullptr);
        // Scrolled to the bottom position, the row ends the page.
        view->ScrollToRow(500'000, false);
        EXPECT_EQ(f.Rows().GetBottomRow(), 500'000);
        EXPECT_LE(f.Rows().GetPoolSize(), TQuorGridVirtualRowsLayout::MaxVirtualRows);
    }
    // The last row by pixel.
    QScrollBar* bar = f.Root()->ScrollVer();
    ASSERT_NE(bar, nullptr);
    // Setting the scroll bar to its maximum brings row 999999 to the bottom. Its number, 1000000,
    // already has seven digits, so it gets no padding.
    f.Root()->SetScrollValue(bar->maximum());
    EXPECT_EQ(f.Rows().GetBottomRow(), 999'999);
    EXPECT_EQ(f.CellText(999'999, ColName), "Person 1000000");
}

} // namespace

// --- Fast scrolling -----------------------------------------------------------------------------------------

namespace {

// Scrolling by item twice within 100 ms (by the service clock): the second scroll waits for the
// coalescing timer, and the rows it brings fade in.
class FastScroll : public ::testing::Test {
protected:
    // Forces a layout and runs pending events, so the scroll bars and bound rows exist before a
    // test scrolls.
    FastScroll()
        : f(2000, QSize(500, 300)) {
        f.Root()->UpdateLayout();
        QApplication::processEvents();
    }
    // As the user's scroll bar does.
    void ScrollTo(int value) {
        f.Root()->ScrollVer()->setValue(value);
        QApplication::processEvents();
    }
    // Asks the layout which row is first at the current scroll value and returns that row's cell
    // in column 1, or null if it is not bound.
    TQuorGridTableCellGraphic* FirstShownCell() const {
        int first = 0;
        int offset = 0;
        f.Rows().FirstRowForScroll(f.Root()->GetScrollValue(), first, offset);
        return f.Cell(first, 1);
    }

    // Declared before f, so the substitute services are built first and outlive the grid, whose
    // scrolling follows this clock.
    TQuorScopedServices services;
    TTableGridFixture f;
};

} // namespace

TEST_F(FastScroll, ASecondScrollWithin100MsIsDeferredAndItsRowsFadeInOver900Ms) {
    // Moving the clock 1000 ms ahead makes the first scroll come well after any earlier update, so
    // it is applied at once.
    services.Clock().Advance(1000);
    ScrollTo(20 * 100); // rows update at once: the first scroll in a while
    ASSERT_FALSE(f.Root()->IsFastScrollPending());
    TQuorGridTableCellGraphic* cell = FirstShownCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->IsFadingIn()) << "a plain scroll does not fade";
    EXPECT_EQ(f.CellText(100, 1), QStringLiteral("Person 000101"));

    // Thirty milliseconds later, the second scroll falls within the 100 ms window and is deferred.
    // Row 300 has no cell until FlushFastScroll, after which the new cells fade in.
    services.Clock().Advance(30);
    ScrollTo(20 * 300);
    ASSERT_TRUE(f.Root()->IsFastScrollPending()) << "within 100 ms of the last update: deferred";
    EXPECT_EQ(f.Cell(300, 1), nullptr) << "the rows have not moved yet";
    f.Root()->FlushFastScroll();
    cell = FirstShownCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(f.CellText(300, 1), QStringLiteral("Person 000301"));
    EXPECT_TRUE(cell->IsFadingIn());

    // Painted part way, the cell's text is paler than at the end of the fade.
    const TPoint topLeft = cell->MapToSite(TPoint());
    const QRect area(f.Logical(topLeft), f.Logical(TPoint(topLeft.X + cell->GetWidth(), topLeft.Y + cell->GetHeight())));
    // Scans the cell's area in device pixels, scaled by the image's pixel ratio, and returns the
    // lowest gray value, so darker text gives a smaller number.
    auto darkest = [&](const QImage& image) {
        const qreal ratio = image.devicePixelRatio();
        int value = 255;
        for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); ++y)
            for (int x = int(area.left() * ratio); x < int(area.right() * ratio); ++x)
                value = std::min(value, qGray(image.pixel(x, y)));
        return value;
    };
    services.Clock().Advance(100);
    const int early = darkest(f.Grid->grab().toImage());
    // At 950 ms the fade is over, and repaint paints at the advanced clock. The darkest pixel must
    // then be more than 60 gray levels darker than at 100 ms.
    services.Clock().Advance(850);
    f.Grid->repaint();
    EXPECT_FALSE(cell->IsFadingIn()) << "over after 900 ms";
    const int late = darkest(f.Grid->grab().toImage());
    EXPECT_GT(early, late + 60);
}

TEST_F(FastScroll, WithoutTheEffectEveryScrollUpdatesAtOnce) {
    // With the effect off, a scroll only 10 ms after the last one is applied at once, and its rows
    // do not fade.
    f.View()->GetOptions().SetFastScrollEffect(false);
    ScrollTo(20 * 100);
    services.Clock().Advance(10);
    ScrollTo(20 * 300);
    EXPECT_FALSE(f.Root()->IsFastScrollPending());
    EXPECT_EQ(f.CellText(300, 1), QStringLiteral("Person 000301"));
    EXPECT_FALSE(FirstShownCell()->IsFadingIn());
}
