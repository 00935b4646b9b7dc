// The banded view on a real SQLite table, through the grid control: the default band, the band tree (nesting,
// re-nesting without cycles, removal), column rows and row spans as the header and the cells show them,
// hiding and showing bands, row compaction, band widths following their columns, fixed kinds, navigation
// and the table view's sorting, grouping and summaries on several cell lines.

#include "BandedViewTestSupport.h"

#include "DataGrid/TableView/QuorGridFieldChooser.h"
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "DataGrid/TableView/QuorGridTableSummaryGraphics.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Quor;
using namespace Quor::Test;

namespace {

class BandedView : public ::testing::Test {
protected:
    BandedView()
        : f(30) {}
    TQuorGridBandedTableView* View() const { return f.View(); }
    TQuorGridBandedTableColumn* Column(int index) const { return f.Column(index); }
    TQuorGridTableBand* Band(int index) const { return View()->GetBand(index); }
    TRect HeaderRect(const TQuorGridColumnBase* item) const {
        return TBandedGridFixture::SiteRect(f.Header(item));
    }

    TBandedGridFixture f;
};

TEST_F(BandedView, AModelWithoutBandsShowsEveryColumnUnderOneBandCalledBand1) {
    EXPECT_EQ(View()->GetName(), "BandedTableView");
    ASSERT_EQ(View()->GetBandCount(), 1);
    TQuorGridTableBand* band = Band(0);
    EXPECT_EQ(band->GetCaption(), "Band 1");
    EXPECT_TRUE(band->IsRootBand());
    EXPECT_TRUE(band->IsBottomBand());
    EXPECT_EQ(TBandedGridFixture::Rows(View(), band), "id name city amount");
    EXPECT_EQ(View()->GetRowLineCount(), 1);
    // The band header sits above the column headers and spans them exactly.
    const TRect bandRect = HeaderRect(band);
    EXPECT_TRUE(f.Header(band)->GetVisibility());
    EXPECT_EQ(bandRect.Left, HeaderRect(Column(ColId)).Left);
    EXPECT_EQ(bandRect.Right, HeaderRect(Column(ColAmount)).Right);
    EXPECT_EQ(bandRect.Bottom, HeaderRect(Column(ColId)).Top);
    EXPECT_EQ(f.Header(band)->GetID(), int(TQuorGridHitInfo::hitBand));
    // Rows and cells are the table view's.
    TQuorGridTableCellGraphic* cell = f.Root()->GetRowsLayout().GetCellGraphic(0, ColName);
    ASSERT_NE(cell, nullptr);
    if (cell->IsDirty())
        cell->LoadData();
    EXPECT_EQ(cell->GetDisplayText(), "Person 000001");
}

TEST_F(BandedView, BandsNestToAnyDepthWithLevelsAndTopLevelBands) {
    TQuorGridTableBand* root = Band(0);
    TQuorGridTableBand* middle = View()->AddBand("middle");
    TQuorGridTableBand* bottom = View()->AddBand("bottom");
    middle->SetBandIndex(root->GetListIndex());
    bottom->SetBandIndex(middle->GetListIndex());
    EXPECT_EQ(root->GetLevelCount(), 2);
    EXPECT_EQ(middle->GetLevelCount(), 1);
    EXPECT_EQ(bottom->GetLevelCount(), 0);
    EXPECT_EQ(bottom->GetBandIndex(), middle->GetListIndex());
    EXPECT_TRUE(bottom->IsDescendant(root));
    EXPECT_FALSE(root->IsDescendant(bottom));
    EXPECT_EQ(View()->GetTopLevelBand(bottom), root);
    EXPECT_EQ(View()->GetTopLevelBand(Column(ColCity)), root);
    // A band that receives nested bands hands its columns to its first bottom band.
    EXPECT_TRUE(root->GetNestedColumns().empty());
    EXPECT_EQ(Column(ColCity)->GetParentBand(), bottom);
    std::vector<TQuorGridTableBand*> bottoms;
    View()->GetBottomLevelBands(nullptr, bottoms);
    EXPECT_EQ(bottoms, std::vector<TQuorGridTableBand*>({bottom}));
    // The column headers sit below three band lines.
    EXPECT_EQ(HeaderRect(bottom).Bottom, HeaderRect(Column(ColId)).Top);
    EXPECT_EQ(HeaderRect(middle).Top, HeaderRect(root).Bottom);
    EXPECT_EQ(HeaderRect(bottom).Top, HeaderRect(middle).Bottom);
}

TEST_F(BandedView, MovingABandUnderItsOwnDescendantLeavesThatBranchAtTheBandsOldPlace) {
    // root A { B { C } }, D root. A goes under C: B (the branch leading to C) takes A's place among the
    // roots.
    TQuorGridTableBand* a = Band(0);
    TQuorGridTableBand* b = View()->AddBand("B");
    TQuorGridTableBand* c = View()->AddBand("C");
    TQuorGridTableBand* d = View()->AddBand("D");
    b->SetBandIndex(a->GetListIndex());
    c->SetBandIndex(b->GetListIndex());
    ASSERT_EQ(View()->GetRootBands(), std::vector<TQuorGridTableBand*>({a, d}));
    a->SetBandIndex(c->GetListIndex());
    EXPECT_EQ(View()->GetRootBands(), std::vector<TQuorGridTableBand*>({b, d}));
    EXPECT_EQ(a->GetParentBand(), c);
    EXPECT_EQ(c->GetParentBand(), b);
    EXPECT_TRUE(b->IsRootBand());
    EXPECT_TRUE(a->IsBottomBand());
    // Every band's ancestors end at a root.
    for (int i = 0; i < View()->GetBandCount(); ++i)
        EXPECT_NE(View()->GetTopLevelBand(Band(i)), nullptr);
    // An index that names no band is ignored.
    d->SetBandIndex(42);
    EXPECT_TRUE(d->IsRootBand());
}

TEST_F(BandedView, RemovingABandMakesItsNestedBandsRootsAndHidesItsColumns) {
    TQuorGridTableBand* root = Band(0);
    TQuorGridTableBand* child = View()->AddBand("child");
    child->SetBandIndex(0);
    ASSERT_EQ(Column(ColId)->GetParentBand(), child);
    View()->RemoveBand(0);
    EXPECT_EQ(View()->GetBandCount(), 1);
    EXPECT_TRUE(child->IsRootBand());
    EXPECT_EQ(View()->GetRootBands(), std::vector<TQuorGridTableBand*>({child}));
    View()->RemoveBand(0);
    EXPECT_EQ(View()->GetBandCount(), 0);
    EXPECT_FALSE(Column(ColId)->IsVisible());
    EXPECT_FALSE(View()->IsColumnVisible(Column(ColId)));
    EXPECT_EQ(Column(ColId)->GetBandIndex(), -1);
    View()->RemoveBand(7); // outside the list: ignored
    EXPECT_EQ(View()->GetBand(7), nullptr);
    (void)root;
}

TEST_F(BandedView, HidingABandHidesItsNestedBandsAndColumnsAndShowingItShowsThemAgain) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    QApplication::processEvents();
    bands.Person->SetVisible(false);
    for (const TQuorGridColumnBase* item : std::initializer_list<const TQuorGridColumnBase*>{
             bands.Who, bands.Where, Column(ColId), Column(ColAmount)}) {
        EXPECT_FALSE(item->IsVisible()) << item->GetCaption().toStdString();
        EXPECT_FALSE(f.Header(item)->GetVisibility());
    }
    EXPECT_TRUE(View()->GetVisibleColumnsInOrder().empty());
    const TQuorGridTableCellGraphic* hidden = f.Root()->GetRowsLayout().GetCellGraphic(0, ColId);
    EXPECT_TRUE(!hidden || !hidden->GetVisibility());
    bands.Person->SetVisible(true);
    for (const TQuorGridColumnBase* item : std::initializer_list<const TQuorGridColumnBase*>{
             bands.Who, bands.Where, Column(ColId), Column(ColAmount)}) {
        EXPECT_TRUE(item->IsVisible()) << item->GetCaption().toStdString();
        EXPECT_TRUE(f.Header(item)->GetVisibility());
    }
    EXPECT_EQ(View()->GetVisibleColumnsInOrder().size(), 4u);
}

// A column spanning two rows: the band's next row starts two lines lower, in the header and in the cells;
// with IgnoreRowSpanForCells the cells stay one line high and the next cell line follows directly.
struct TSpanCase {
    bool IgnoreRowSpan;
    int Lines;       // cell lines of a data row
    int AmountLine;  // the line the second row's cells start on
    int IdCellLines; // the spanning column's cell height in lines
};

class BandedSpans : public BandedView, public ::testing::WithParamInterface<TSpanCase> {};

TEST_P(BandedSpans, ASpanningColumnPushesTheNextRowDownUnlessCellsIgnoreSpans) {
    const TSpanCase c = GetParam();
    TQuorGridTableBand* band = Band(0);
    View()->GetOptions().SetIgnoreRowSpanForCells(c.IgnoreRowSpan);
    Column(ColAmount)->SetRowIndex(1);
    Column(ColId)->SetRowSpan(2);
    QApplication::processEvents();
    ASSERT_EQ(TBandedGridFixture::Rows(View(), band), "id name city | amount");
    // Header: the second row starts below the spanning column, two header lines under the first.
    const TRect id = HeaderRect(Column(ColId));
    const TRect name = HeaderRect(Column(ColName));
    const TRect amount = HeaderRect(Column(ColAmount));
    EXPECT_EQ(id.Height(), 2 * name.Height());
    EXPECT_EQ(amount.Top, id.Bottom);
    EXPECT_EQ(View()->GetRowLineCount(), c.Lines);
    EXPECT_EQ(View()->GetColumnCellLines(Column(ColAmount)).First, c.AmountLine);
    // Cells: each line is as high as the line above it; the spanning cell covers its lines.
    const TRect nameCell = f.CellRect(0, ColName);
    const TRect amountCell = f.CellRect(0, ColAmount);
    const TRect idCell = f.CellRect(0, ColId);
    const int step = nameCell.Height();
    ASSERT_GT(step, 0);
    EXPECT_EQ(nameCell.Top, 0);
    EXPECT_EQ(amountCell.Top, c.AmountLine * step);
    EXPECT_GE(idCell.Height(), c.IdCellLines * step);
    EXPECT_LT(idCell.Height(), (c.IdCellLines + 1) * step);
    // Amount's cell sits under amount's header.
    EXPECT_EQ(amountCell.Left + f.Root()->GetHeaderIndent(), f.Header(Column(ColAmount))->GetLeft());
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedSpans,
                         ::testing::Values(TSpanCase{false, 3, 2, 2}, TSpanCase{true, 2, 1, 1}),
                         [](const auto& info) {
                             return info.param.IgnoreRowSpan ? "IgnoreRowSpan" : "RowSpans";
                         });

TEST_F(BandedView, RemovingTheLastColumnOfARowMovesTheRowsBelowItUp) {
    TQuorGridTableBand* band = Band(0);
    Column(ColName)->SetRowIndex(1);
    Column(ColCity)->SetRowIndex(2);
    Column(ColAmount)->SetRowIndex(2);
    ASSERT_EQ(TBandedGridFixture::Rows(View(), band), "id | name | city amount");
    // Name leaves row 1 (to row 0): row 2 moves up.
    Column(ColName)->SetRowIndex(0);
    EXPECT_EQ(TBandedGridFixture::Rows(View(), band), "id name | city amount");
    // The only column of row 0 leaves the band: the rest move up; the removed column is hidden.
    Column(ColCity)->SetRowIndex(0);
    Column(ColAmount)->SetRowIndex(0);
    Column(ColAmount)->SetRowIndex(1);
    ASSERT_EQ(TBandedGridFixture::Rows(View(), band), "id name city | amount");
    Column(ColId)->SetBandIndex(-1);
    Column(ColName)->SetBandIndex(-1);
    Column(ColCity)->SetBandIndex(-1);
    EXPECT_EQ(TBandedGridFixture::Rows(View(), band), "amount");
    EXPECT_EQ(Column(ColAmount)->GetRowIndex(), 0);
    EXPECT_FALSE(Column(ColId)->IsVisible());
}

TEST_F(BandedView, ARowIndexPastTheLastRowMakesOneNewRow) {
    Column(ColAmount)->SetRowIndex(9);
    EXPECT_EQ(Column(ColAmount)->GetRowIndex(), 1);
    EXPECT_EQ(View()->GetColumnRowCount(Band(0)), 2);
    View()->CreateColumnRow(0, Column(ColCity));
    EXPECT_EQ(TBandedGridFixture::Rows(View(), Band(0)), "city | id name | amount");
}

TEST_F(BandedView, BandWidthsFollowTheirColumns) {
    TQuorGridTableBand* band = Band(0);
    QApplication::processEvents();
    const int sum = Column(ColId)->GetWidth() + Column(ColName)->GetWidth() + Column(ColCity)->GetWidth() +
                    Column(ColAmount)->GetWidth();
    EXPECT_EQ(band->GetWidth(), sum);
    // Widening a column widens its band by as much.
    Column(ColName)->SetWidth(Column(ColName)->GetWidth() + 40);
    QApplication::processEvents();
    EXPECT_EQ(band->GetWidth(), sum + 40);
    EXPECT_EQ(HeaderRect(band).Right, HeaderRect(Column(ColAmount)).Right);
    // A column moved to a second row: the band keeps its width and the rows stretch to it.
    Column(ColAmount)->SetRowIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(HeaderRect(Column(ColAmount)).Right, HeaderRect(band).Right);
    EXPECT_EQ(HeaderRect(Column(ColCity)).Right, HeaderRect(band).Right);
    // A nested band's parent is as wide as its nested bands.
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    QApplication::processEvents();
    EXPECT_EQ(HeaderRect(bands.Person).Width(),
              HeaderRect(bands.Who).Width() + HeaderRect(bands.Where).Width());
    bands.Who->SetWidth(bands.Who->GetWidth() + 30);
    QApplication::processEvents();
    EXPECT_EQ(HeaderRect(bands.Person).Width(),
              HeaderRect(bands.Who).Width() + HeaderRect(bands.Where).Width());
    EXPECT_EQ(HeaderRect(Column(ColName)).Right, HeaderRect(bands.Who).Right);
}

TEST_F(BandedView, AFixedKindIsTheTopLevelBandsAndReachesEveryColumnBelowIt) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    TQuorGridTableBand* other = View()->AddBand("other");
    Column(ColAmount)->SetBandIndex(other->GetListIndex());
    Column(ColCity)->SetFixedKind(TQuorGridColumnFixedKind::FixedRight);
    EXPECT_EQ(bands.Person->GetFixedKind(), TQuorGridColumnFixedKind::FixedRight);
    EXPECT_EQ(Column(ColId)->GetFixedKind(), TQuorGridColumnFixedKind::FixedRight);
    EXPECT_EQ(View()->GetColumnFixedKind(bands.Who), TQuorGridColumnFixedKind::FixedRight);
    // Right-fixed root bands come last.
    EXPECT_EQ(View()->GetRootBands(), std::vector<TQuorGridTableBand*>({other, bands.Person}));
    TQuorGridTableColumnBase* lastLeft = nullptr;
    TQuorGridTableColumnBase* firstRight = nullptr;
    View()->GetFixedColumnBounds(lastLeft, firstRight);
    EXPECT_EQ(lastLeft, nullptr);
    EXPECT_EQ(firstRight, bands.Person);
    // A column joining a fixed band takes its kind.
    Column(ColAmount)->SetBandIndex(bands.Where->GetListIndex());
    EXPECT_EQ(Column(ColAmount)->GetFixedKind(), TQuorGridColumnFixedKind::FixedRight);
}

TEST_F(BandedView, NavigationWalksTheBottomBandsInDisplayOrder) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    // Show "Where" first.
    bands.Where->SetVisualIndex(0);
    QStringList order;
    for (TQuorGridTableColumnBase* c = View()->GetFirstColumn(); c; c = View()->GetNextColumn(c))
        order << c->GetCaption();
    EXPECT_EQ(order, QStringList({"city", "amount", "id", "name"}));
    QStringList back;
    for (TQuorGridTableColumnBase* c = View()->GetLastColumn(); c; c = View()->GetPrevColumn(c))
        back << c->GetCaption();
    EXPECT_EQ(back, QStringList({"name", "id", "amount", "city"}));
    // The keyboard follows the same order.
    f.Grid->setFocus();
    View()->SetCellFocus(0, ColAmount, 0, {});
    QTest::keyClick(f.Grid.get(), Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(View()->GetFocusedColumnIndex(), ColId);
}

TEST_F(BandedView, SortingGroupingAndSummariesAreTheTableViews) {
    Column(ColAmount)->SetRowIndex(1);
    Column(ColName)->SetSortOrder(TQuorGridSortOrder::SortDescending);
    QApplication::processEvents();
    TQuorGridTableCellGraphic* cell = f.Root()->GetRowsLayout().GetCellGraphic(0, ColName);
    ASSERT_NE(cell, nullptr);
    if (cell->IsDirty())
        cell->LoadData();
    EXPECT_EQ(cell->GetDisplayText(), "Person 000030");
    Column(ColCity)->SetGroupIndex(0);
    View()->ExpandAll();
    QApplication::processEvents();
    EXPECT_EQ(View()->GetGroupColumnCount(), 1);
    EXPECT_GT(View()->GetRowCount(), 30);
    // The first item of every level carries the group indent.
    EXPECT_TRUE(View()->HasGroupIndent(Band(0)));
    EXPECT_TRUE(View()->HasGroupIndent(Column(ColId)));
    EXPECT_TRUE(View()->HasGroupIndent(Column(ColAmount)));
    EXPECT_FALSE(View()->HasGroupIndent(Column(ColName)));
    View()->GetOptions().SetFooterSummaryVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(f.Root()->GetFooter()->GetVisibility());
    EXPECT_EQ(f.Root()->GetFooter()->GetHeight(), (View()->GetHeaderTextHeight() + 4) * 2);
}

TEST_F(BandedView, TheFieldChooserListsTheHiddenBandsLeftOfTheColumns) {
    const auto& providers = View()->GetFieldProviders();
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_EQ(providers[1]->GetTitle(), "Bands");
    EXPECT_EQ(providers[1]->GetDescription(), "Drag and drop bands here to customize layout");
    TQuorGridTableBand* extra = View()->AddBand("extra");
    EXPECT_EQ(providers[1]->GetFields(), (std::vector<TQuorGridColumnBase*>{Band(0), extra}));
    extra->SetVisible(false);
    View()->ShowFieldChooser();
    QApplication::processEvents();
    TQuorGridFieldChooserPrimitive* chooser = f.Root()->GetFieldChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->GetPanel(1), nullptr);
    const std::vector<TQuorGridTableGroupPanelColumnGraphic*> shown = chooser->GetPanel(1)->ShownEntries();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetColumn(), extra);
    EXPECT_LT(chooser->GetPanel(1)->GetLeft(), chooser->GetPanel(0)->GetLeft());
}

// An export of a banded view heads its columns with their bands' captions, one line above the captions.
TEST_F(BandedView, AnExportWritesEachColumnsBandAboveItsCaption) {
    TQuorGridTableBand* people = Band(0);
    people->SetCaption("People");
    TQuorGridTableBand* money = View()->AddBand("Money");
    Column(ColAmount)->SetBandIndex(View()->IndexOfBand(money));
    QApplication::processEvents();
    QTemporaryDir dir;
    const QString path = dir.filePath("bands.csv");
    ASSERT_TRUE(View()->ExportToCsv(path)) << View()->GetExportError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), "People,People,People,Money");
    EXPECT_EQ(lines[1].trimmed(), "id,name,city,amount");
    const QString html = dir.filePath("bands.html");
    ASSERT_TRUE(View()->ExportToHtml(html));
    QFile htmlFile(html);
    ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(htmlFile.readAll().contains("<th colspan=\"3\">People</th><th colspan=\"1\">Money</th>"));
}

} // namespace
