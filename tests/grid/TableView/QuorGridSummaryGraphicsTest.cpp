// Summaries in a table view: the footer line and the group summary strips on a real SQLite table, their
// texts and restyling events, the summary menu, fixed columns, and both places of group summaries.

#include "TableViewTestSupport.h"

#include "QuorImageProbe.h"

#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorGridEventArgs.h"
#include "DataGrid/View/QuorGridViewActions.h"

#include <QMenu>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Indexes of the fixture table's columns in the view.
enum { ColId, ColName, ColCity, ColAmount };
using Kind = TQuorGridSummaryType;

// The footer's summary cell for the view's table column at this index.
TQuorGridTableSummaryCellGraphic* FooterCell(const TTableGridFixture& f, int column) {
    return f.Root()->GetFooter()->SummaryGraphic()->GetSummaryCell(f.View()->GetTableColumn(column));
}

// Loads the cell's summary before reading its text, because the cases set a new kind just before
// they read.
QString FooterText(const TTableGridFixture& f, int column) {
    TQuorGridTableSummaryCellGraphic* cell = FooterCell(f, column);
    cell->LoadSummaryData();
    return cell->GetDisplayText();
}

// The bound virtual rows of a type, top to bottom.
std::vector<TQuorGridTableVirtualRow*> RowsOfType(const TTableGridFixture& f, TQuorGridTableVirtualRowType type) {
    // Only strips that are visible count. Sorting by the top edge gives screen order without
    // relying on the order of BoundRows.
    std::vector<TQuorGridTableVirtualRow*> rows;
    for (TQuorGridTableVirtualRow* row : f.Rows().BoundRows())
        if (row->GetType() == type && row->GetGroupSummaryGraphic()->GetVisibility())
            rows.push_back(row);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->GetRect().Top < b->GetRect().Top; });
    return rows;
}

// Same as FooterText, but for a column's cell in a group summary strip.
QString StripText(TQuorGridTableVirtualRow* row, TQuorGridTableColumnBase* column) {
    TQuorGridTableSummaryCellGraphic* cell = row->GetGroupSummaryGraphic()->GetSummaryCell(column);
    cell->LoadSummaryData();
    return cell->GetDisplayText();
}

class SummaryFixture : public ::testing::Test {
protected:
    // The fixture has 20 rows in a 700 by 400 grid, with the footer turned on. processEvents lets
    // the footer's layout take effect before a test reads it.
    SummaryFixture()
        : f(20, QSize(700, 400)) {
        View()->GetOptions().SetFooterSummaryVisible(true);
        QApplication::processEvents();
    }
    TQuorGridTableView* View() const { return f.View(); }
    TQuorGridTableColumn* Column(int index) const { return View()->GetTableColumn(index); }
    // Opens the context menu at a primitive's centre, as a right click does.
    QMenu* OpenMenu(const TQuorGraphicPrimitive* primitive) {
        const QPoint screen = f.Grid->mapToGlobal(f.Logical(TTableGridFixture::Centre(primitive)));
        f.Grid->ShowContextMenu(screen);
        QApplication::processEvents();
        return View()->GetSummaryMenu();
    }

    TTableGridFixture f;
};

// Amounts are (id % 97) x 1.5 for ids 1..20: 1.5 .. 30, summing to 315.
TEST_F(SummaryFixture, FooterCellsShowEachKindWithItsPrefixAndTheCountBare) {
    struct TCase {
        Kind Type;
        int Column;
        const char* Text;
    };
    // All cases share one fixture, so each case replaces the kind the previous case set on the
    // same column. A count shows no prefix, a minimum on a text column compares the names, and
    // SummaryNone gives an empty text.
    const TCase cases[] = {
        {Kind::SummarySum, ColAmount, "SUM=315"},   {Kind::SummaryMin, ColAmount, "MIN=1.50"},
        {Kind::SummaryMax, ColAmount, "MAX=30.00"}, {Kind::SummaryAverage, ColAmount, "AVG=15.75"},
        {Kind::SummaryCount, ColName, "20"},        {Kind::SummaryMin, ColName, "MIN=Person 000001"},
        {Kind::SummaryNone, ColAmount, ""},
    };
    for (const TCase& c : cases) {
        Column(c.Column)->SetFooterSummary(c.Type);
        EXPECT_EQ(FooterText(f, c.Column), QString::fromLatin1(c.Text)) << int(c.Type);
        // The loaded value carries the kind that was set, not just its text.
        EXPECT_EQ(FooterCell(f, c.Column)->GetValue().SummaryType, c.Type);
    }
}

TEST_F(SummaryFixture, TheFooterSitsAtTheBottomUnderItsColumnsAndTakesItsHeightFromTheRows) {
    TQuorGridTableFooterGraphic* footer = f.Root()->GetFooter();
    ASSERT_TRUE(footer->GetVisibility());
    const int height = footer->GetHeight();
    // The footer's height is the header text height plus 4.
    EXPECT_EQ(height, View()->GetHeaderTextHeight() + 4);
    EXPECT_EQ(footer->GetRect().Bottom, f.Root()->BoundedRect().Height());
    EXPECT_LE(f.Root()->GetRowsPanel()->GetRect().Bottom, footer->GetTop());
    // Each footer cell must start at its header's x position, match its width, and hit-test as a
    // footer cell of the same column.
    for (int column = ColId; column <= ColAmount; ++column) {
        const TQuorGraphicPrimitive* header = Column(column)->GetGPrimitive();
        const TQuorGridTableSummaryCellGraphic* cell = FooterCell(f, column);
        EXPECT_EQ(cell->MapToSite(TPoint()).X, header->MapToSite(TPoint()).X) << column;
        EXPECT_EQ(cell->GetWidth(), header->GetWidth()) << column;
        const auto hit = f.Grid->GetHitInfo(TTableGridFixture::Centre(cell));
        EXPECT_EQ(hit->GetInfo(), TQuorGridHitInfo::hitFooterSummaryCell) << column;
        EXPECT_EQ(hit->GetColumnIndex(), column);
    }
    const int panel = f.Root()->GetRowsPanelHeight();
    View()->GetOptions().SetFooterSummaryVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(footer->GetVisibility());
    // Hiding the footer hands its height back to the rows panel.
    EXPECT_EQ(f.Root()->GetRowsPanelHeight(), panel + height);
}

TEST_F(SummaryFixture, ACellWithoutASummaryPaintsNoBoxAndACellWithOnePaintsItsBox) {
    Column(ColAmount)->SetFooterSummary(Kind::SummarySum);
    QApplication::processEvents();
    // The grab happens after processEvents, so the picture includes the new sum.
    const QImage image = f.Grid->grab().toImage();
    const TQuorPalette& palette = View()->GetOptions().GetCellPalette();
    const auto boxPixel = [&](int column) {
        const TQuorGridTableSummaryCellGraphic* cell = FooterCell(f, column);
        // Just inside the box's frame, left of any text.
        const TPoint site = cell->MapToSite(TPoint(TQuorGridTableSummaryCellGraphic::BoxInset + 1, cell->GetHeight() / 2));
        return QuorTest::PixelAt(image, site.X, site.Y);
    };
    EXPECT_EQ(boxPixel(ColAmount), palette.GetColor(TQuorPalette::Base));
    // The name column has no summary, so the pixel just inside where a box would be is not the
    // palette's base colour.
    EXPECT_NE(boxPixel(ColName), palette.GetColor(TQuorPalette::Base));
    EXPECT_TRUE(FooterCell(f, ColName)->GetDisplayText().isEmpty());
}

TEST_F(SummaryFixture, TextEventsRestyleTheTextAndTurnTheAlignmentRight) {
    // Two cells get summaries: the amount, whose text the handler changes, and the id, which the
    // handler leaves alone.
    Column(ColAmount)->SetFooterSummary(Kind::SummaryAverage);
    Column(ColId)->SetFooterSummary(Kind::SummaryCount);
    // Before any handler runs, the average cell is left-justified.
    EXPECT_EQ(FooterCell(f, ColAmount)->GetTextAlignment(), TAlignment::taLeftJustify);
    Variant seen;
    Kind seenKind = Kind::SummaryNone;
    // Only the amount's binding is restyled: its text gets a prefix, and its colour and alignment
    // are set.
    View()->OnSummaryFooterText = [&](TQuorGridViewBase*, TQuorGridSummaryTextEventArgs& args) {
        if (args.GetDataBinding() != Column(ColAmount)->GetDataBinding())
            return; // the alignment is left alone: it turns right
        seen = args.GetValue();
        seenKind = args.SummaryType();
        args.SetText(QStringLiteral("mean ") + args.GetText());
        args.SetTextColor(0xFFFF0000);
        args.SetAlignment(TAlignment::taCenter);
    };
    // The handler runs when the data loads, so both cells are loaded after it is installed.
    FooterCell(f, ColAmount)->LoadSummaryData();
    FooterCell(f, ColId)->LoadSummaryData();
    EXPECT_EQ(FooterCell(f, ColAmount)->GetDisplayText(), "mean AVG=15.75");
    EXPECT_EQ(FooterCell(f, ColAmount)->GetTextAlignment(), TAlignment::taCenter);
    EXPECT_EQ(FooterCell(f, ColAmount)->GetPalette().GetColor(TQuorPalette::Text), 0xFFFF0000u);
    EXPECT_DOUBLE_EQ(seen.ToDouble(), 15.75); // the event sees the average, not the sum
    EXPECT_EQ(seenKind, Kind::SummaryAverage);
    EXPECT_EQ(FooterCell(f, ColId)->GetDisplayText(), "20");
    EXPECT_EQ(FooterCell(f, ColId)->GetTextAlignment(), TAlignment::taRightJustify);
}

TEST_F(SummaryFixture, TheSummaryMenuOffersTheKindsTheColumnSupportsAndSetsTheChosenOne) {
    // Flattens a menu into one string: a separator is "-", a disabled action gets "(off)" and a
    // checked action gets "*". For example, the text column gives "Count" enabled and "None*"
    // checked.
    const auto texts = [](QMenu* menu) {
        QStringList result;
        for (QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-")
                                             : action->text() + (action->isEnabled() ? "" : "(off)") +
                                                   (action->isChecked() ? "*" : ""));
        return result.join('|');
    };
    // A text column offers the count only.
    QMenu* menu = OpenMenu(FooterCell(f, ColName));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), "Sum(off)|Min(off)|Max(off)|Count|Average(off)|-|None*");
    menu->close();
    QApplication::processEvents();
    EXPECT_EQ(View()->GetSummaryMenu(), nullptr); // freed on close
    // A number column offers every kind; choosing one sets the footer summary.
    menu = OpenMenu(FooterCell(f, ColAmount));
    ASSERT_NE(menu, nullptr);
    // On the amount column every kind is enabled. None is checked because no footer summary has
    // been set yet.
    EXPECT_EQ(texts(menu), "Sum|Min|Max|Count|Average|-|None*");
    const QList<QAction*> actions = menu->actions();
    // Action 5 is the separator, so action 6 is None, which has a shortcut but no icon.
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence("Ctrl+U"));
    EXPECT_EQ(actions[4]->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(actions[6]->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[6]->icon().isNull());
    // Triggering the action sets the footer summary. The reopened menu then shows Max as checked.
    actions[2]->trigger(); // Max
    menu->close();
    QApplication::processEvents();
    EXPECT_EQ(FooterText(f, ColAmount), "MAX=30.00");
    menu = OpenMenu(FooterCell(f, ColAmount));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), "Sum|Min|Max*|Count|Average|-|None");
    menu->close();
    QApplication::processEvents();
}

TEST_F(SummaryFixture, NoSummaryMenuWhenItIsOffOrAHandlerTakesIt) {
    // With the menu turned off, the right click opens nothing, not even the view's general menu.
    View()->GetOptions().SetSummaryMenuEnabled(false);
    EXPECT_EQ(OpenMenu(FooterCell(f, ColAmount)), nullptr);
    EXPECT_EQ(View()->GetActions().GetOpenMenu(), nullptr); // nor the view's own menu
    View()->GetOptions().SetSummaryMenuEnabled(true);
    bool asked = false;
    // With the menu back on, a context menu handler that marks the event handled still suppresses
    // it. The handler also sees that the hit was a footer cell.
    View()->OnContextMenu = [&](TQuorGridViewBase*, TQuorGridContextMenuEventArgs& args) {
        asked = true;
        EXPECT_EQ(args.GetHitInfo()->GetInfo(), TQuorGridHitInfo::hitFooterSummaryCell);
        args.SetHandled(true);
    };
    EXPECT_EQ(OpenMenu(FooterCell(f, ColAmount)), nullptr);
    EXPECT_TRUE(asked);
}

TEST(Summary, AFixedColumnsFooterCellStaysWhileTheOthersScrollAndAreClipped) {
    // A grid 260 wide with four columns of 300 each is wide enough to scroll. The id column is
    // fixed on the left.
    TTableGridFixture f(20, QSize(260, 300));
    TQuorGridTableView* view = f.View();
    view->GetOptions().SetFooterSummaryVisible(true);
    for (int column = ColId; column <= ColAmount; ++column)
        view->GetTableColumn(column)->SetWidth(300);
    view->GetTableColumn(ColId)->SetFixedKind(TQuorGridColumnFixedKind::FixedLeft);
    QApplication::processEvents();
    const int fixedBefore = FooterCell(f, ColId)->MapToSite(TPoint()).X;
    const int cityBefore = FooterCell(f, ColCity)->MapToSite(TPoint()).X;
    // A scroll of 100 moves the city cell 100 to the left but leaves the fixed id cell where it
    // was.
    f.Root()->SetHorizontalScroll(100);
    QApplication::processEvents();
    ASSERT_EQ(f.Root()->GetHorizontalScroll(), 100);
    EXPECT_EQ(FooterCell(f, ColId)->MapToSite(TPoint()).X, fixedBefore);
    EXPECT_EQ(FooterCell(f, ColCity)->MapToSite(TPoint()).X, cityBefore - 100);
    // The scrolled cell stays under its header, and the fixed run hides what slides under it.
    EXPECT_EQ(FooterCell(f, ColCity)->MapToSite(TPoint()).X,
              view->GetTableColumn(ColCity)->GetGPrimitive()->MapToSite(TPoint()).X);
    // A point 60 into the fixed id cell overlaps where the scrolled cells now lie. The hit test
    // must still name the id column, which shows that the fixed run covers what slides under it.
    const TPoint underFixed = FooterCell(f, ColId)->MapToSite(TPoint(60, FooterCell(f, ColId)->GetHeight() / 2));
    const auto hit = f.Grid->GetHitInfo(underFixed);
    EXPECT_EQ(hit->GetColumnIndex(), ColId);
}

class GroupSummaryFixture : public SummaryFixture {
protected:
    // Sets where group summaries go before grouping by city. It adds a sum of the amount per city,
    // makes count the id column's default group summary, and expands all groups so their rows are
    // bound.
    void Group(TQuorGridGroupSummaryPlace place) {
        View()->GetOptions().SetGroupSummaryPlace(place);
        Column(ColCity)->SetGroupIndex(0);
        Column(ColAmount)->SetGroupSummary(Column(ColCity), Kind::SummarySum);
        Column(ColId)->SetDefaultGroupSummary(Kind::SummaryCount);
        View()->ExpandAll();
        QApplication::processEvents();
    }
};

// Cities cycle by id % 5: four people each; Arden has ids 5, 10, 15, 20 (amounts 7.5 + 15 + 22.5 + 30).
TEST_F(GroupSummaryFixture, GroupFooterLinesFollowEachGroupWithItsOwnSummariesAndGridLines) {
    Group(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    const auto lines = RowsOfType(f, TQuorGridTableVirtualRowType::Summary);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(StripText(lines[0], Column(ColAmount)), "SUM=75");
    EXPECT_EQ(StripText(lines[0], Column(ColId)), "4");
    EXPECT_EQ(StripText(lines[0], Column(ColName)), "");
    TQuorGridTableGroupSummaryGraphic* strip = lines[0]->GetGroupSummaryGraphic();
    EXPECT_TRUE(strip->HasBorder());
    EXPECT_FALSE(strip->IsGroupRowSummary());
    // The line follows the group's last row and is indented like the group's rows.
    const TQuorGridModelGroup* group = strip->GetModelGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GroupValue.ToString(), "Arden");
    // At one grouping level the line is indented by exactly one GroupIndentWidth.
    EXPECT_EQ(strip->GetLeftIndent(), TQuorGridTableView::GroupIndentWidth);
    const auto hit = f.Grid->GetHitInfo(TTableGridFixture::Centre(strip->GetSummaryCell(Column(ColAmount))));
    EXPECT_EQ(hit->GetInfo(), TQuorGridHitInfo::hitGroupSummaryCell);
    // A plain left press on the line focuses its group's row.
    f.Click(strip->GetSummaryCell(Column(ColAmount)));
    // Clicking the strip focuses the group's own row index, not a data row.
    EXPECT_EQ(View()->GetFocusedRowIndex(), group->RowIndex);
    // Choosing a kind on a group cell sets it for the grouping column.
    auto* cell = strip->GetSummaryCell(Column(ColAmount));
    TQuorGridModelController& controller = View()->GetModelController();
    // The kind is changed inside BeginUpdate/EndUpdate. The first summary line is then looked up
    // again before its text is read.
    controller.BeginUpdate();
    cell->SetSummaryType(Kind::SummaryMax);
    controller.EndUpdate();
    QApplication::processEvents();
    EXPECT_EQ(StripText(RowsOfType(f, TQuorGridTableVirtualRowType::Summary)[0], Column(ColAmount)), "MAX=30.00");
}

TEST_F(GroupSummaryFixture, InTheGroupRowTheSummariesLieInsideTheRowWithoutBorders) {
    Group(TQuorGridGroupSummaryPlace::GroupSummaryRow);
    // With summaries placed in the group row there are no separate summary lines.
    EXPECT_TRUE(RowsOfType(f, TQuorGridTableVirtualRowType::Summary).empty());
    const auto groups = RowsOfType(f, TQuorGridTableVirtualRowType::Group);
    ASSERT_FALSE(groups.empty());
    TQuorGridTableGroupSummaryGraphic* strip = groups[0]->GetGroupSummaryGraphic();
    EXPECT_TRUE(strip->IsGroupRowSummary());
    EXPECT_FALSE(strip->HasBorder());
    EXPECT_EQ(StripText(groups[0], Column(ColAmount)), "SUM=75");
    const TRect row = groups[0]->GetGroupGraphic()->GetRect();
    const TRect stripRect = strip->GetRect();
    // The strip's rectangle lies inside the group row's rectangle vertically.
    EXPECT_GE(stripRect.Top, row.Top);
    EXPECT_LE(stripRect.Bottom, row.Bottom);
    // The amount's cell lies under the amount's header.
    const auto* cell = strip->GetSummaryCell(Column(ColAmount));
    EXPECT_EQ(cell->MapToSite(TPoint()).X, Column(ColAmount)->GetGPrimitive()->MapToSite(TPoint()).X);
    QuorTest::SavePicture(f.Grid->grab().toImage(), "summary_group_row.png");
}

TEST_F(GroupSummaryFixture, APictureOfTheFooterAndTheGroupFooters) {
    Group(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    // The average footer on the amount is shown alongside the group footers that Group set up.
    Column(ColAmount)->SetFooterSummary(Kind::SummaryAverage);
    Column(ColName)->SetFooterSummary(Kind::SummaryCount);
    QApplication::processEvents();
    QuorTest::SavePicture(f.Grid->grab().toImage(), "summary_footers.png");
    // The footer count covers all 20 rows, not one group.
    EXPECT_EQ(FooterText(f, ColName), "20");
}

} // namespace
