// Band and column headers dragged with the mouse through the host: a header's top and bottom fifths make new
// column rows and band levels, its halves reorder; drops across fixed kinds and onto the dragged band's own
// branch are refused.

#include "BandedViewTestSupport.h"

#include <gtest/gtest.h>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Every test gets a fresh 20-row grid of 760 x 320. It takes focus and processes pending events
// before any test reads header positions or starts a drag.
class BandedDrag : public ::testing::Test {
protected:
    BandedDrag()
        : f(20, QSize(760, 320)) {
        f.Grid->setFocus();
        QApplication::processEvents();
    }
    TQuorGridBandedTableView* View() const { return f.View(); }
    TQuorGridBandedTableColumn* Column(int index) const { return f.Column(index); }
    TQuorGridColumnPrimitive* Header(const TQuorGridColumnBase* item) const { return f.Header(item); }
    QString Rows(const TQuorGridTableBand* band) const { return TBandedGridFixture::Rows(View(), band); }

    // Built anew for each test, so band and column changes never leak into the next test.
    TBandedGridFixture f;
};

// Where a column header lands when dropped on another column's header at a height.
struct TColumnDropCase {
    // Used as the test's suffix by the name generator of the instantiation below, and printed when
    // the check fails.
    const char* Name;
    double Y;         // fraction of the target's height
    double X;         // fraction of the target's width
    const char* Rows; // the band's rows afterwards
};

class BandedColumnDrop : public BandedDrag, public ::testing::WithParamInterface<TColumnDropCase> {};

// Moving amount to row 1 first gives band 0 two rows, so a drop can make a row between existing
// ones or push one down. Name is taken from row 0 and dropped onto city, also on row 0. At height
// 0.93 name gets its own row after city's: "id city | name | amount". At 0.07 it takes city's row
// and pushes that row down: "name | id city | amount". At mid height and 0.8 of the width it lands
// after city on the same row.
TEST_P(BandedColumnDrop, TheTopAndBottomFifthsMakeRowsAndTheHalvesReorder) {
    const TColumnDropCase c = GetParam();
    Column(ColAmount)->SetRowIndex(1);
    // Lets the header lay out the new row before At maps fractions to pixels; without it the drag
    // would aim at the old positions.
    QApplication::processEvents();
    ASSERT_EQ(Rows(View()->GetBand(0)), "id name city | amount");
    // Name is dragged onto city.
    f.Drag(f.At(Header(Column(ColName)), 0.5), f.At(Header(Column(ColCity)), c.X, c.Y));
    EXPECT_EQ(Rows(View()->GetBand(0)), QString::fromLatin1(c.Rows)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BandedColumnDrop,
    ::testing::Values(TColumnDropCase{"BottomFifthRowBelow", 0.93, 0.5, "id city | name | amount"},
                      TColumnDropCase{"TopFifthRowAtItsRow", 0.07, 0.5, "name | id city | amount"},
                      TColumnDropCase{"RightHalfReorders", 0.5, 0.8, "id city name | amount"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Amount sits alone on Where's second row. Id is dropped on amount's left quarter at mid height,
// the left half. It leaves Who and joins Where on amount's row, in front of amount, and Who keeps
// only name.
TEST_F(BandedDrag, AColumnDroppedOnAColumnOfAnotherBandJoinsThatBandAtTheTargetsRow) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    Column(ColAmount)->SetRowIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(Rows(bands.Where), "city | amount");
    f.Drag(f.At(Header(Column(ColId)), 0.5), f.At(Header(Column(ColAmount)), 0.25));
    EXPECT_EQ(Column(ColId)->GetParentBand(), bands.Where);
    EXPECT_EQ(Rows(bands.Where), "city | id amount");
    EXPECT_EQ(Rows(bands.Who), "name");
}

// A band header's bottom fifth, here 0.95 of Where's height, puts the column on a new row ahead of
// the band's existing row.
TEST_F(BandedDrag, AColumnOnABottomBandsBottomFifthOpensANewFirstRowThere) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    QApplication::processEvents();
    f.Drag(f.At(Header(Column(ColId)), 0.5), f.At(Header(bands.Where), 0.5, 0.95));
    EXPECT_EQ(Rows(bands.Where), "id | city amount");
}

// With no level above it, first starts at level count 0. Dropping second on first's top fifth
// (0.08) wraps first under second. Second is then the only root and has one level below it.
TEST_F(BandedDrag, ABandOnAnotherBandsTopFifthBecomesANewLevelAboveIt) {
    TQuorGridTableBand* first = View()->GetBand(0);
    TQuorGridTableBand* second = View()->AddBand("second");
    Column(ColCity)->SetBandIndex(second->GetListIndex());
    Column(ColAmount)->SetBandIndex(second->GetListIndex());
    QApplication::processEvents();
    ASSERT_EQ(first->GetLevelCount(), 0);
    f.Drag(f.At(Header(second), 0.5), f.At(Header(first), 0.5, 0.08));
    EXPECT_EQ(View()->GetRootBands(), std::vector<TQuorGridTableBand*>({second}));
    EXPECT_EQ(first->GetParentBand(), second);
    EXPECT_EQ(second->GetLevelCount(), 1);
    // The new parent handed its columns to its bottom band.
    EXPECT_EQ(Column(ColCity)->GetParentBand(), first);
    EXPECT_TRUE(second->GetNestedColumns().empty());
}

// At 0.93 of first's height, second goes under first rather than above it. Afterwards first is the
// only root band.
TEST_F(BandedDrag, ABandOnAnotherBandsBottomFifthBecomesANewLevelBelowIt) {
    TQuorGridTableBand* first = View()->GetBand(0);
    TQuorGridTableBand* second = View()->AddBand("second");
    Column(ColAmount)->SetBandIndex(second->GetListIndex());
    QApplication::processEvents();
    f.Drag(f.At(Header(second), 0.5), f.At(Header(first), 0.5, 0.93));
    EXPECT_EQ(second->GetParentBand(), first);
    EXPECT_EQ(View()->GetRootBands(), std::vector<TQuorGridTableBand*>({first}));
}

// At 0.2 of the width and mid height, the left half, second is ordered before first. Its column
// amount then moves to the left of id.
TEST_F(BandedDrag, ABandOnTheHalfOfASiblingMovesBesideIt) {
    TQuorGridTableBand* first = View()->GetBand(0);
    TQuorGridTableBand* second = View()->AddBand("second");
    Column(ColAmount)->SetBandIndex(second->GetListIndex());
    QApplication::processEvents();
    f.Drag(f.At(Header(second), 0.5), f.At(Header(first), 0.2));
    EXPECT_EQ(View()->GetRootBands(), std::vector<TQuorGridTableBand*>({second, first}));
    EXPECT_LT(Header(Column(ColAmount))->GetLeft(), Header(Column(ColId))->GetLeft());
}

// First is fixed to the left, so it is of another kind than second.
TEST_F(BandedDrag, DropsAcrossFixedKindsAndIntoTheDraggedBandsOwnBranchAreRefused) {
    TQuorGridTableBand* first = View()->GetBand(0);
    TQuorGridTableBand* second = View()->AddBand("second");
    Column(ColAmount)->SetBandIndex(second->GetListIndex());
    first->SetFixedKind(TQuorGridColumnFixedKind::FixedLeft);
    QApplication::processEvents();
    // A failed ASSERT inside the lambda only leaves the lambda. The flag proves the checks ran to
    // the end while the drag was still held.
    bool checked = false;
    f.Drag(f.At(Header(second), 0.5), f.At(Header(first), 0.5, 0.08), [&] {
        TQuorGridBandedTableDragColumnObject* drag = f.DragObject();
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->GetSourceBandIndex(), -1);
        EXPECT_EQ(drag->GetBandZone(), TQuorGridLayoutZone::ZoneUndefined);
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(second->IsRootBand());
    EXPECT_TRUE(first->IsRootBand());
    // A column dragged onto a column of a band of another kind stays.
    f.Drag(f.At(Header(Column(ColAmount)), 0.5), f.At(Header(Column(ColId)), 0.8));
    EXPECT_EQ(Column(ColAmount)->GetParentBand(), second);
    // A band dropped onto its own nested band's top fifth stays where it is.
    first->SetFixedKind(TQuorGridColumnFixedKind::FixedNone);
    second->SetBandIndex(first->GetListIndex());
    QApplication::processEvents();
    f.Drag(f.At(Header(first), 0.5), f.At(Header(second), 0.5, 0.08));
    EXPECT_TRUE(first->IsRootBand());
    EXPECT_EQ(second->GetParentBand(), first);
}

// ZoneOf is checked directly on a 100 x 50 header. With vertical drops allowed, y 0 to 9 is up and
// y 41 to 50 is down; between those, x 50 is left and x 51 is right. Without vertical drops the
// whole height splits into halves. X of 101 or -1 is undefined.
TEST_F(BandedDrag, TheDropZonesAreTheFifthsWhenVerticalDropsAreAllowedElseTheHalves) {
    using Zone = TQuorGridLayoutZone;
    struct TCase {
        int X, Y;
        bool Vertical;
        Zone Expected;
    };
    // A 100 x 50 header: fifths of 10 pixels.
    const TCase cases[] = {{50, 0, true, Zone::ZoneUp},        {50, 9, true, Zone::ZoneUp},
                           {50, 10, true, Zone::ZoneLeft},     {50, 40, true, Zone::ZoneLeft},
                           {50, 41, true, Zone::ZoneDown},     {50, 50, true, Zone::ZoneDown},
                           {51, 25, true, Zone::ZoneRight},    {10, 0, false, Zone::ZoneLeft},
                           {90, 49, false, Zone::ZoneRight},   {101, 25, false, Zone::ZoneUndefined},
                           {-1, 25, true, Zone::ZoneUndefined}};
    // The streamed point and switch name which case failed, since all cases share one test.
    for (const TCase& c : cases)
        EXPECT_EQ(TQuorGridBandedTableDragColumnObject::ZoneOf(TPoint(c.X, c.Y), 100, 50, c.Vertical),
                  c.Expected)
            << c.X << "," << c.Y << " vertical " << c.Vertical;
}

// A band dragged below the view: hidden only while both the view's band switch and the band's own allow it.
struct TBandHideCase {
    const char* Name;
    bool ViewAllows;
    bool BandAllows;
};

class BandHiding : public BandedDrag, public ::testing::WithParamInterface<TBandHideCase> {};

TEST_P(BandHiding, FollowsTheBandSwitchesNotTheColumnOnes) {
    const TBandHideCase c = GetParam();
    TQuorGridTableBand* second = View()->AddBand("second");
    Column(ColAmount)->SetBandIndex(second->GetListIndex());
    View()->GetOptions().SetBandHidingEnabled(c.ViewAllows);
    second->SetHidingEnabled(c.BandAllows);
    QApplication::processEvents();
    ASSERT_TRUE(second->IsVisible());
    // Keeps the header's horizontal centre but ends 40 pixels below the widget's bottom edge.
    const QPoint below(f.At(Header(second), 0.5).x(), f.Grid->height() + 40);
    f.Drag(f.At(Header(second), 0.5), below);
    EXPECT_EQ(second->IsVisible(), !(c.ViewAllows && c.BandAllows)) << c.Name;
    // The band the drag did not touch stays visible in every case.
    EXPECT_TRUE(View()->GetBand(0)->IsVisible()) << c.Name;
}

// Each case has one switch refusing at most, so each refusal is checked on its own.
INSTANTIATE_TEST_SUITE_P(Cases, BandHiding,
                         ::testing::Values(TBandHideCase{"BothAllow", true, true},
                                           TBandHideCase{"ViewRefuses", false, true},
                                           TBandHideCase{"BandRefuses", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
