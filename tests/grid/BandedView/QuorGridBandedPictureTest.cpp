// A picture of the banded view to look at: two band levels over column rows with a column spanning two
// rows, grouped by city with the footer shown. The name carries the scale, so the runs at scale 1 and 2
// keep their own; the probes check that band, column and cell lines meet where the layout says.

#include "BandedViewTestSupport.h"

#include "QuorImageProbe.h"

#include <gtest/gtest.h>

using namespace Quor;
using namespace Quor::Test;

namespace {

TEST(BandedPicture, TwoBandLevelsWithASpanningColumn) {
    TBandedGridFixture f(40, QSize(620, 360));
    TQuorGridBandedTableView* view = f.View();
    // Person { Who: id spanning both lines | Where: name over city }, and a root band with amount spanning.
    const TTwoLevelBands bands = MakeTwoLevelBands(view);
    TQuorGridTableBand* figures = view->AddBand(QStringLiteral("Figures"));
    view->GetBandedColumn(ColName)->SetBandIndex(bands.Where->GetListIndex());
    view->GetBandedColumn(ColName)->SetVisualIndex(0);
    view->GetBandedColumn(ColCity)->SetRowIndex(1);
    view->GetBandedColumn(ColAmount)->SetBandIndex(figures->GetListIndex());
    view->GetBandedColumn(ColId)->SetRowSpan(2);
    view->GetBandedColumn(ColAmount)->SetRowSpan(2);
    view->GetBandedColumn(ColCity)->SetGroupIndex(0);
    view->ExpandAll();
    view->GetBandedColumn(ColAmount)->SetFooterSummary(TQuorGridSummaryType::SummarySum);
    view->GetOptions().SetFooterSummaryVisible(true);
    f.Grid->setFocus();
    QApplication::processEvents();
    const QImage image = f.Grid->grab().toImage();
    ASSERT_FALSE(image.isNull());
    QuorTest::SavePicture(image, QStringLiteral("banded_two_levels_x%1.png").arg(f.Grid->GetScaleFactor()));
    // "Person" spans "Who" and "Where", which sit on the level below it; every data row has two lines.
    const TRect person = TBandedGridFixture::SiteRect(f.Header(bands.Person));
    const TRect who = TBandedGridFixture::SiteRect(f.Header(bands.Who));
    const TRect where = TBandedGridFixture::SiteRect(f.Header(bands.Where));
    EXPECT_EQ(person.Left, who.Left);
    EXPECT_EQ(person.Right, where.Right);
    EXPECT_EQ(who.Top, person.Bottom);
    EXPECT_EQ(view->GetRowLineCount(), 2);
    const TRect idCell = f.CellRect(1, ColId);
    const TRect nameCell = f.CellRect(1, ColName);
    const TRect cityCell = f.CellRect(1, ColCity);
    // id covers both lines; name takes the first, city the second, ending with id at the row's bottom.
    EXPECT_EQ(idCell.Top, 0);
    EXPECT_EQ(nameCell.Top, 0);
    EXPECT_EQ(cityCell.Top, nameCell.Bottom);
    EXPECT_EQ(cityCell.Bottom, idCell.Bottom);
    EXPECT_EQ(TBandedGridFixture::SiteRect(f.Header(view->GetBandedColumn(ColCity))).Left,
              TBandedGridFixture::SiteRect(f.Header(view->GetBandedColumn(ColName))).Left);
}

} // namespace
