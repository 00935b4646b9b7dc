// The rows layout keeps the scrollable rows' positions between layouts. Every change of the rows, groups,
// footers or heights must show at once: after each one the positions match a running sum taken from the
// grid rows themselves, the scroll bar ends with the last row, and a click lands on the row drawn there. A
// resize or a scroll must not rebuild them.

#include "TableViewTestSupport.h"

#include "DataGrid/Model/QuorGridDataLink.h"
#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "DataGrid/TableView/QuorGridFilterControls.h"

#include <gtest/gtest.h>

#include <QScrollBar>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

// 203 people grouped by city (41, 41, 41, 40 and 40 of them), one footer line after each group, scrolled
// by pixel so that every position can be checked to the pixel.
class RowPositionsInView : public ::testing::Test {
protected:
    RowPositionsInView()
        : f(203, QSize(600, 300)) {
        TQuorGridTableViewOptions& options = View()->GetOptions();
        options.SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByPixel);
        options.SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
        View()->GetTableColumn(ColCity)->SetGroupIndex(0);
        View()->ExpandAll();
        QApplication::processEvents();
    }

    TQuorGridTableView* View() const { return f.View(); }
    TQuorGridVirtualRowsLayout& Rows() const { return f.Rows(); }
    int FirstScrollable() const { return View()->GetModelController().GetFrozenTopGridRowCount(); }
    int EndScrollable() const {
        return View()->GetRowCount() - View()->GetModelController().GetFrozenBottomGridRowCount();
    }

    // Footer lines after a scrollable row, from the grid rows alone (one grouping level): a group ends where
    // the next group row starts, and at the last row.
    int ExpectedFooterLines(int row) const {
        const bool footers =
            View()->GetOptions().GetGroupSummaryPlace() == TQuorGridGroupSummaryPlace::GroupSummaryFooter;
        if (!footers || View()->GetGroupColumnCount() == 0)
            return 0;
        const bool last = row + 1 == EndScrollable();
        return last || View()->GetRow(row + 1)->GetType() == TQuorGridRowType::GroupRow ? 1 : 0;
    }
    // The tops of the scrollable rows by a plain running sum, and the total height last.
    std::vector<int> ExpectedTops() const {
        std::vector<int> tops;
        int y = 0;
        for (int row = FirstScrollable(); row < EndScrollable(); ++row) {
            tops.push_back(y);
            const bool group = View()->GetRow(row)->GetType() == TQuorGridRowType::GroupRow;
            y += (group ? Rows().GetGroupRowHeight() : Rows().GetRowHeight(row)) +
                 ExpectedFooterLines(row) * Rows().GetSummaryHeight();
        }
        tops.push_back(y);
        return tops;
    }
    QScrollBar* Bar() const { return f.Root()->ScrollVer(); }

    void ExpectPositionsMatchTheRows() {
        const std::vector<int> tops = ExpectedTops();
        const TQuorGridRowPositions& positions = Rows().GetPositions();
        ASSERT_EQ(positions.FirstRow(), FirstScrollable());
        ASSERT_EQ(positions.RowCount(), EndScrollable() - FirstScrollable());
        for (int row = FirstScrollable(); row < EndScrollable(); ++row)
            ASSERT_EQ(positions.RowTop(row), tops[std::size_t(row - FirstScrollable())]) << "row " << row;
        ASSERT_EQ(positions.TotalHeight(), tops.back());
        ASSERT_NE(Bar(), nullptr);
        EXPECT_EQ(Bar()->maximum(), std::max(0, tops.back() - f.Root()->GetRowsPanelHeight()));
    }

    // Dragged to the end, the bar shows the last row with its footer ending at the panel's bottom.
    void ExpectTheEndShowsTheLastRow() {
        Bar()->setValue(Bar()->maximum());
        QApplication::processEvents();
        const int last = EndScrollable() - 1;
        ASSERT_EQ(Rows().GetBottomRow(), last);
        const TQuorGridTableVirtualRow* row = Rows().FindVirtualRow(last);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetRect().Bottom + ExpectedFooterLines(last) * Rows().GetSummaryHeight(),
                  f.Root()->GetRowsPanelHeight());
    }

    // Scrolls a row in the middle of the rows (a data row when one follows) to the middle of the panel and
    // clicks where the running sum puts it: the click focuses that row.
    void ExpectAClickLandsOnItsRow() {
        const std::vector<int> tops = ExpectedTops();
        const int middle = (FirstScrollable() + EndScrollable()) / 2;
        int row = middle;
        while (row < EndScrollable() && View()->GetRow(row)->GetType() != TQuorGridRowType::DataRow)
            ++row;
        if (row == EndScrollable())
            row = middle;
        const int panel = f.Root()->GetRowsPanelHeight();
        Bar()->setValue(
            std::clamp(tops[std::size_t(row - FirstScrollable())] - panel / 2, 0, Bar()->maximum()));
        QApplication::processEvents();
        // Automatic heights are measured as rows come into view: the sum is taken again.
        const int top = ExpectedTops()[std::size_t(row - FirstScrollable())];
        const int y = top - f.Root()->GetScrollValue() + Rows().GetRowHeight(row) / 2;
        const TQuorGraphicPrimitive* header = View()->GetTableColumn(ColName)->GetGPrimitive();
        const int x = header->MapToSite(TPoint(header->GetWidth() / 2, 0)).X;
        const TPoint at(x, f.Root()->GetRowsPanel()->MapToSite(TPoint(0, y)).Y);
        QTest::mouseMove(f.Grid.get(), f.Logical(at));
        QTest::mouseClick(f.Grid.get(), Qt::LeftButton, Qt::NoModifier, f.Logical(at));
        QApplication::processEvents();
        EXPECT_EQ(View()->GetFocusedRowIndex(), row);
    }

    TTableGridFixture f;
};

// Ticks the values of a column's filter pop-up and accepts it, as a user does.
void FilterColumn(TTableGridFixture& f, int column, const QStringList& titles) {
    TQuorGridFilterColumnPopup* popup = f.View()->ShowColumnFilterPopup(f.View()->GetTableColumn(column),
                                                                        f.Grid->mapToGlobal(QPoint(10, 20)));
    ASSERT_NE(popup, nullptr);
    TQuorGridFilterValueModel& model = popup->Widget()->Model();
    for (int row = 0; row < model.GetRowCount(TModelIndex::Null()); ++row)
        if (titles.contains(model.GetValues()[std::size_t(row)].title))
            model.SetData(model.CreateIndex(row, 0, TModelIndex::Null()), Variant(true),
                          TModelItemDataRole::EditRole);
    popup->Accept();
}

// The data link hands the data set's changes to the grid on its timer: here at once.
void DeliverDataSetEvents(TTableGridFixture& f) {
    auto* model = dynamic_cast<TQuorGridDataSourceModel*>(f.View()->GetModel());
    ASSERT_NE(model, nullptr);
    model->GetDataLink().SendEvents();
    QApplication::processEvents();
}

struct TPositionChange {
    const char* Name;
    std::function<void(TTableGridFixture&)> Apply;
};

const TPositionChange PositionChanges[] = {
    {"a group collapsed", [](TTableGridFixture& f) { f.View()->GetRow(0)->SetExpanded(false); }},
    {"all groups collapsed and one expanded",
     [](TTableGridFixture& f) {
         f.View()->CollapseAll();
         f.View()->GetRow(2)->SetExpanded(true);
     }},
    {"the groups sorted the other way (their sizes change places)",
     [](TTableGridFixture& f) {
         f.View()->GetTableColumn(ColCity)->SetSortOrder(TQuorGridSortOrder::SortDescending);
     }},
    {"a filter keeping two cities",
     [](TTableGridFixture& f) {
         FilterColumn(f, ColCity, {"Bel", "Esk"});
     }},
    {"grouping removed", [](TTableGridFixture& f) { f.View()->GetTableColumn(ColCity)->SetGroupIndex(-1); }},
    {"regrouped by amount",
     [](TTableGridFixture& f) {
         f.View()->GetTableColumn(ColCity)->SetGroupIndex(-1);
         f.View()->GetTableColumn(ColAmount)->SetGroupIndex(0);
     }},
    {"group footers hidden",
     [](TTableGridFixture& f) {
         f.View()->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryHide);
     }},
    {"group summaries moved into the group rows",
     [](TTableGridFixture& f) {
         f.View()->GetOptions().SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryRow);
     }},
    {"zoomed in", [](TTableGridFixture& f) { f.View()->ZoomIn(); }},
    {"a bigger cell font",
     [](TTableGridFixture& f) {
         QFont font = f.View()->GetOptions().GetCellFont();
         font.setPointSizeF(font.pointSizeF() * 2);
         f.View()->GetOptions().SetCellFont(font);
     }},
    {"a fixed cell height", [](TTableGridFixture& f) { f.View()->GetOptions().SetCellHeight(40); }},
    {"2D grid lines",
     [](TTableGridFixture& f) {
         f.View()->GetOptions().SetGridLines(TQuorGridLinesStyle::LinesBoth2D);
         f.View()->GetOptions().SetGridLineWidth(3);
     }},
    {"two rows frozen at the top",
     [](TTableGridFixture& f) {
         f.View()->GetRow(3)->SetFrozen(true);
         f.View()->GetRow(4)->SetFrozen(true);
     }},
    {"automatic heights over a wrapping memo column",
     [](TTableGridFixture& f) {
         TQuorGridTableColumn* name = f.View()->GetTableColumn(ColName);
         name->SetEditorType(TQuorGridEditorType::MemoEditorType);
         name->SetWidth(60);
         f.View()->GetOptions().SetRowAutoHeight(true);
     }},
    {"a record appended to the table",
     [](TTableGridFixture& f) {
         f.Table.Append();
         f.Table.FieldByName("name")->SetAsString("Person 000204");
         f.Table.FieldByName("city")->SetAsString("Arden");
         f.Table.Post();
         DeliverDataSetEvents(f);
     }},
    {"a record deleted from the table",
     [](TTableGridFixture& f) {
         f.Table.First();
         f.Table.Delete();
         DeliverDataSetEvents(f);
     }},
};

class RowPositionsAfter : public RowPositionsInView, public ::testing::WithParamInterface<TPositionChange> {};

TEST_P(RowPositionsAfter, MatchTheRowsReachTheEndAndTakeClicks) {
    ExpectPositionsMatchTheRows(); // built once before the change
    GetParam().Apply(f);
    QApplication::processEvents();
    ExpectPositionsMatchTheRows();
    ExpectTheEndShowsTheLastRow();
    ExpectAClickLandsOnItsRow();
    ExpectPositionsMatchTheRows(); // after scrolling and the click
}

INSTANTIATE_TEST_SUITE_P(Changes, RowPositionsAfter, ::testing::ValuesIn(PositionChanges),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.Name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST_F(RowPositionsInView, AResizeOrAScrollKeepsThePositionsBuilt) {
    ExpectPositionsMatchTheRows();
    const int builds = Rows().GetPositionsBuildCount();
    for (const QSize size : {QSize(601, 301), QSize(640, 420), QSize(500, 200), QSize(600, 300)}) {
        const int panel = f.Root()->GetRowsPanelHeight();
        f.Grid->resize(size);
        QApplication::processEvents();
        ASSERT_NE(f.Root()->GetRowsPanelHeight(), panel) << "laid out at the new size";
    }
    Bar()->setValue(Bar()->maximum() / 2);
    QApplication::processEvents();
    EXPECT_EQ(Rows().GetPositionsBuildCount(), builds);
    // And what they give still holds at the new panel height.
    f.Grid->resize(620, 350);
    QApplication::processEvents();
    ExpectPositionsMatchTheRows();
    ExpectTheEndShowsTheLastRow();
    ExpectAClickLandsOnItsRow();
    EXPECT_EQ(Rows().GetPositionsBuildCount(), builds);
}

TEST_F(RowPositionsInView, ZoomStepsRebuildOncePerStep) {
    ExpectPositionsMatchTheRows();
    const int builds = Rows().GetPositionsBuildCount();
    View()->ZoomIn();
    QApplication::processEvents();
    EXPECT_EQ(Rows().GetPositionsBuildCount(), builds + 1);
    ExpectPositionsMatchTheRows();
}

// Cells raise OnCellButtonStateChange each time they load their data: a resize places the rows again but
// keeps their texts, while a change of the view's options reloads them.
TEST(RowTexts, AResizeKeepsTheLoadedTextsAndAnOptionChangeReloadsThem) {
    TTableGridFixture f(100, QSize(600, 300));
    TQuorGridTableView* view = f.View();
    view->GetTableColumn(ColCity)->AddButton(TQuorGridCellButtonKind::ClearButton,
                                             TQuorGridCellButtonPosition::RightPosition, 16);
    QApplication::processEvents();
    int loads = 0;
    view->OnCellButtonStateChange = [&](TQuorGridViewBase*, TQuorGridCellButtonEventArgs&) { ++loads; };
    const int top = f.Rows().GetTopRow();
    const int bottom = f.Rows().GetBottomRow();
    const TRect before = f.Rows().FindVirtualRow(top)->GetRect();
    for (const int width : {601, 590, 640}) {
        f.Grid->resize(width, 300); // the same rows stay in view
        QApplication::processEvents();
    }
    EXPECT_NE(f.Rows().FindVirtualRow(top)->GetRect(), before) << "placed again at the new width";
    EXPECT_EQ(f.Rows().GetBottomRow(), bottom);
    EXPECT_EQ(loads, 0);
    for (int row = top; row <= bottom; ++row)
        EXPECT_EQ(f.CellText(row, ColName), QStringLiteral("Person %1").arg(row + 1, 6, 10, QChar('0')));
    QFont font = view->GetOptions().GetCellFont();
    font.setItalic(!font.italic());
    view->GetOptions().SetCellFont(font);
    QApplication::processEvents();
    EXPECT_GE(loads, f.Rows().GetBottomRow() - f.Rows().GetTopRow() + 1);
}

// Column widths that follow the grid's width change where memo texts wrap: the measured heights after a
// resize are those of a grid made at that size.
TEST(RowPositionsAutoHeight, FollowColumnWidthsThatFollowTheGridsWidth) {
    const auto make = [](QSize size) {
        auto f = std::make_unique<TTableGridFixture>(60, size);
        TQuorGridTableViewOptions& options = f->View()->GetOptions();
        options.SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByPixel);
        options.SetColumnAutoWidth(true);
        f->View()->GetTableColumn(ColName)->SetEditorType(TQuorGridEditorType::MemoEditorType);
        options.SetRowAutoHeight(true);
        QApplication::processEvents();
        return f;
    };
    std::unique_ptr<TTableGridFixture> resized = make(QSize(260, 300));
    const int narrowTall = resized->Rows().GetRowHeight(0);
    resized->Grid->resize(900, 300);
    QApplication::processEvents();
    std::unique_ptr<TTableGridFixture> fresh = make(QSize(900, 300));
    ASSERT_EQ(resized->View()->GetTableColumn(ColName)->GetWidth(),
              fresh->View()->GetTableColumn(ColName)->GetWidth());
    EXPECT_LT(fresh->Rows().GetRowHeight(0), narrowTall) << "the wide name column does not wrap";
    const TQuorGridRowPositions& a = resized->Rows().GetPositions();
    const TQuorGridRowPositions& b = fresh->Rows().GetPositions();
    for (int row = 0; row <= fresh->Rows().GetBottomRow(); ++row)
        EXPECT_EQ(a.RowTop(row), b.RowTop(row)) << "row " << row;
    EXPECT_EQ(resized->Rows().GetBottomRow(), fresh->Rows().GetBottomRow());
}

} // namespace
