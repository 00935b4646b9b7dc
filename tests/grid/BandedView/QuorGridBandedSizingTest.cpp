// Sizing a banded column's line count with the mouse through the host: the bottom edge of its header shows
// the vertical-split cursor, a drag there sets the row span by whole header lines, and the switches that
// forbid it leave the bottom edge to clicks and drags.

#include "BandedViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Quor;
using namespace Quor::Test;

namespace {

class BandedLineSizing : public ::testing::Test {
protected:
    BandedLineSizing()
        : f(20, QSize(760, 320)) {
        f.Grid->setFocus();
        QApplication::processEvents();
    }
    TQuorGridBandedTableView* View() const { return f.View(); }
    TQuorGridBandedTableColumn* Column(int index) const { return f.Column(index); }
    TQuorGridColumnPrimitive* Header(const TQuorGridColumnBase* item) const { return f.Header(item); }
    // Two pixels above the header's bottom edge, at its middle.
    QPoint BottomEdge(const TQuorGraphicPrimitive* header) const {
        return f.Logical(header->MapToSite(TPoint(header->GetWidth() / 2, header->GetHeight() - 2)));
    }
    TCursor CursorOver(const TQuorGridColumnBase* item, const QPoint& at) {
        QTest::mouseMove(f.Grid.get(), at);
        QApplication::processEvents();
        return Header(item)->GetCursor();
    }

    TBandedGridFixture f;
};

TEST_F(BandedLineSizing, TheBottomEdgeOfAColumnHeaderShowsTheVerticalSplitCursor) {
    TQuorGridColumnPrimitive* name = Header(Column(ColName));
    EXPECT_EQ(CursorOver(Column(ColName), BottomEdge(name)), crVSplit);
    EXPECT_EQ(CursorOver(Column(ColName), f.At(name, 0.5, 0.5)), crDefault);
}

// A drag from the bottom edge by a number of header lines and the row span it leaves.
struct TLineSizingCase {
    const char* Name;
    int StartSpan;
    double Lines; // the pointer's travel in header lines (negative: upwards)
    int Span;     // the span afterwards
};

class BandedLineSizingDrag : public BandedLineSizing,
                             public ::testing::WithParamInterface<TLineSizingCase> {};

TEST_P(BandedLineSizingDrag, ReleasingSetsTheSpanToTheNearestWholeLineAtLeastOne) {
    const TLineSizingCase c = GetParam();
    Column(ColName)->SetRowSpan(c.StartSpan);
    QApplication::processEvents();
    TQuorGridColumnPrimitive* header = Header(Column(ColName));
    const int lineHeight = header->GetHeight() / c.StartSpan;
    const TPoint start = header->MapToSite(TPoint(header->GetWidth() / 2, header->GetHeight() - 2));
    const TPoint end(start.X + 8, start.Y + int(std::lround(c.Lines * lineHeight)));
    int sizedWhileDragging = -1;
    bool lineCountSizing = false;
    f.Drag(f.Logical(start), f.Logical(end), [&] {
        auto* sizing = dynamic_cast<TQuorGridTableColumnSizingObject*>(f.Grid->GetDragDropObject());
        ASSERT_NE(sizing, nullptr);
        lineCountSizing = sizing->IsLineCountSizing();
        sizedWhileDragging = sizing->SizedLineCount();
    });
    EXPECT_TRUE(lineCountSizing) << c.Name;
    EXPECT_EQ(sizedWhileDragging, c.Span) << c.Name;
    EXPECT_EQ(View()->GetColumnRowSpan(Column(ColName)), c.Span) << c.Name;
    EXPECT_EQ(Header(Column(ColName))->GetHeight(), c.Span * lineHeight) << c.Name;
    // The span is a line count only: the column keeps its band, row and width.
    EXPECT_EQ(Column(ColName)->GetBandIndex(), 0) << c.Name;
    EXPECT_EQ(View()->GetColumnRowIndex(Column(ColName)), 0) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedLineSizingDrag,
                         ::testing::Values(TLineSizingCase{"OneLineDown", 1, 1.0, 2},
                                           TLineSizingCase{"RoundsUpPastHalf", 1, 1.7, 3},
                                           TLineSizingCase{"RoundsDownBelowHalf", 1, 1.3, 2},
                                           TLineSizingCase{"UpwardsShrinks", 3, -1.0, 2},
                                           TLineSizingCase{"NeverBelowOneLine", 2, -4.0, 1},
                                           TLineSizingCase{"ASmallTwitchKeepsTheSpan", 2, 0.2, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Switches that take the bottom edge away from line sizing.
struct TLineSizingRefusal {
    const char* Name;
    std::function<void(TQuorGridBandedTableView*)> Forbid;
};

class BandedLineSizingRefused : public BandedLineSizing,
                                public ::testing::WithParamInterface<TLineSizingRefusal> {};

TEST_P(BandedLineSizingRefused, TheBottomEdgeNeitherShowsTheCursorNorSizes) {
    const TLineSizingRefusal c = GetParam();
    c.Forbid(View());
    QApplication::processEvents();
    TQuorGridColumnPrimitive* header = Header(Column(ColName));
    EXPECT_NE(CursorOver(Column(ColName), BottomEdge(header)), crVSplit) << c.Name;
    const int height = header->GetHeight();
    const QPoint start = BottomEdge(header);
    bool sizing = false;
    f.Drag(start, start + QPoint(0, 3 * height), [&] {
        sizing = dynamic_cast<TQuorGridTableColumnSizingObject*>(f.Grid->GetDragDropObject()) != nullptr;
    });
    EXPECT_FALSE(sizing) << c.Name;
    EXPECT_EQ(View()->GetColumnRowSpan(Column(ColName)), 1) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BandedLineSizingRefused,
    ::testing::Values(TLineSizingRefusal{"ViewOptionOff",
                                         [](TQuorGridBandedTableView* view) {
                                             view->GetOptions().SetColumnVerSizingEnabled(false);
                                         }},
                      TLineSizingRefusal{"ColumnSwitchOff",
                                         [](TQuorGridBandedTableView* view) {
                                             view->GetBandedColumn(ColName)->SetVerSizingEnabled(false);
                                         }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BandedLineSizing, ABandHeaderHasNoLineSizingZone) {
    TQuorGridTableBand* band = View()->GetBand(0);
    EXPECT_FALSE(View()->IsColumnRowSizable(band));
    EXPECT_NE(CursorOver(band, BottomEdge(Header(band))), crVSplit);
}

TEST(TableViewLineSizing, APlainTableNeverSizesLineCounts) {
    TTableGridFixture table(5);
    for (int column = 0; column < table.View()->GetColumnCount(); ++column)
        EXPECT_FALSE(table.View()->IsColumnRowSizable(table.View()->GetTableColumn(column)));
}

} // namespace

namespace {

// Neighbours on a header line with "Person" over "Who" (id, name) and "Where" (city on row 0, amount on
// row 1): a column's own row first, then its band's siblings.
struct TInRowCase {
    const char* Name;
    const char* Item;
    const char* Previous; // "" for none
    const char* Next;
};

class BandedColumnInRow : public BandedLineSizing, public ::testing::WithParamInterface<TInRowCase> {
protected:
    const TQuorGridTableColumnBase* Find(const QString& caption) const {
        for (int i = 0; i < View()->GetBandCount(); ++i)
            if (View()->GetBand(i)->GetCaption() == caption)
                return View()->GetBand(i);
        for (int i = 0; i < View()->GetColumnCount(); ++i)
            if (Column(i)->GetCaption() == caption)
                return Column(i);
        return nullptr;
    }
    static QString CaptionOf(const TQuorGridTableColumnBase* item) {
        return item ? item->GetCaption() : QString();
    }
};

TEST_P(BandedColumnInRow, TheNeighbourIsOnTheSameLineOrTheNearestBandsLine) {
    const TInRowCase c = GetParam();
    MakeTwoLevelBands(View());
    Column(ColAmount)->SetRowIndex(1);
    QApplication::processEvents();
    const TQuorGridTableColumnBase* item = Find(QString::fromLatin1(c.Item));
    ASSERT_NE(item, nullptr) << c.Name;
    EXPECT_EQ(CaptionOf(View()->GetPrevColumnInRow(item)), QString::fromLatin1(c.Previous)) << c.Name;
    EXPECT_EQ(CaptionOf(View()->GetNextColumnInRow(item)), QString::fromLatin1(c.Next)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedColumnInRow,
                         ::testing::Values(TInRowCase{"InsideARow", "name", "id", "Where"},
                                           TInRowCase{"FirstOfABand", "city", "Who", ""},
                                           TInRowCase{"AloneOnItsRow", "amount", "Who", ""},
                                           TInRowCase{"FirstOfTheView", "id", "", "name"},
                                           TInRowCase{"SiblingBands", "Who", "", "Where"},
                                           TInRowCase{"TheOnlyRoot", "Person", "", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BandedLineSizing, TheLeftEdgeOfABandsFirstColumnSizesThePreviousBandNotTheColumnBeforeIt) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    QApplication::processEvents();
    const int whoWidth = Header(bands.Who)->GetWidth();
    const int nameWidth = Header(Column(ColName))->GetWidth();
    TQuorGridColumnPrimitive* city = Header(Column(ColCity));
    const TPoint edge = city->MapToSite(TPoint(1, city->GetHeight() / 2));
    f.Drag(f.Logical(edge), f.Logical(TPoint(edge.X + 40, edge.Y)));
    EXPECT_GT(Header(bands.Who)->GetWidth(), whoWidth);
    EXPECT_EQ(Column(ColName)->GetBandIndex(), bands.Who->GetListIndex());
    // The band's growth goes to its columns, so the column before the edge is not sized by itself alone.
    EXPECT_GE(Header(Column(ColName))->GetWidth(), nameWidth);
}

TEST(TableViewColumnInRow, APlainTablesNeighboursAreThePreviousAndNextVisibleColumns) {
    TTableGridFixture table(5);
    TQuorGridTableView* view = table.View();
    view->GetTableColumn(1)->SetVisible(false);
    EXPECT_EQ(view->GetPrevColumnInRow(view->GetTableColumn(2)), view->GetTableColumn(0));
    EXPECT_EQ(view->GetNextColumnInRow(view->GetTableColumn(0)), view->GetTableColumn(2));
    EXPECT_EQ(view->GetPrevColumnInRow(view->GetTableColumn(0)), nullptr);
}

} // namespace

namespace {

// The narrowest header: the quick button, the visible root bands (their minimum widths with auto width) and
// 20 pixels per grouping level. The widths are set here and summed by hand: "Who" holds id (60 wide, at least
// 30) and name (70, at least 40), "Where" city (80, at least 50) and amount (90, at least 25), all on one
// row; so "Who" is 130 wide and at least 70, "Where" 170 and at least 75.
struct TMinHeaderCase {
    const char* Name;
    bool AutoWidth;
    bool HideWhere;
    bool Grouped;
    int Expected; // less the quick button
};

class BandedMinHeaderWidth : public BandedLineSizing, public ::testing::WithParamInterface<TMinHeaderCase> {};

TEST_P(BandedMinHeaderWidth, CountsTheQuickButtonTheVisibleRootBandsAndTheGroupIndent) {
    const TMinHeaderCase c = GetParam();
    TQuorGridTableBand* who = View()->GetBand(0);
    TQuorGridTableBand* where = View()->AddBand(QStringLiteral("Where"));
    Column(ColCity)->SetBandIndex(where->GetListIndex());
    Column(ColAmount)->SetBandIndex(where->GetListIndex());
    const struct {
        int Column, Width, MinWidth;
    } columns[] = {{ColId, 60, 30}, {ColName, 70, 40}, {ColCity, 80, 50}, {ColAmount, 90, 25}};
    for (const auto& column : columns) {
        Column(column.Column)->SetMinWidth(column.MinWidth);
        Column(column.Column)->SetWidth(column.Width);
    }
    QApplication::processEvents();
    ASSERT_EQ(who->GetWidth(), 130);
    ASSERT_EQ(where->GetWidth(), 170);
    View()->GetOptions().SetColumnHidingOnGroupingEnabled(
        false); // the grouped column keeps its width in its band
    View()->GetOptions().SetColumnAutoWidth(c.AutoWidth);
    where->SetVisible(!c.HideWhere);
    if (c.Grouped)
        Column(ColCity)->SetGroupIndex(0);
    QApplication::processEvents();
    const int quick = f.Root()->GetHeader()->GetQuickButton()->GetWidth();
    EXPECT_GT(quick, 0) << c.Name;
    EXPECT_EQ(View()->CalculateMinHeaderWidth(), quick + c.Expected) << c.Name;
    // The first header already carries the group indent; the band's own width does not.
    if (c.Grouped) {
        EXPECT_EQ(who->GetWidth(), 130) << c.Name;
        EXPECT_EQ(Header(who)->GetWidth(), 130 + 20) << c.Name;
    }
    if (c.AutoWidth) {
        EXPECT_LT(View()->CalculateMinHeaderWidth(), f.Root()->GetHeader()->GetColumnsWidth()) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedMinHeaderWidth,
                         ::testing::Values(TMinHeaderCase{"Widths", false, false, false, 130 + 170},
                                           TMinHeaderCase{"MinimumWidthsWithAutoWidth", true, false, false,
                                                          70 + 75},
                                           TMinHeaderCase{"HiddenBandLeftOut", false, true, false, 130},
                                           TMinHeaderCase{"GroupIndent", false, false, true, 130 + 170 + 20}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The same for a plain table: id (60, at least 30), name hidden, city (80, at least 50) grouped but kept on
// the header line, amount (90, at least 25); one grouping level adds 20.
TEST(TableViewMinHeaderWidth, CountsTheQuickButtonTheVisibleColumnsAndTheGroupIndent) {
    TTableGridFixture table(5);
    TQuorGridTableView* view = table.View();
    const struct { int Column, Width, MinWidth; } columns[] = {{0, 60, 30}, {2, 80, 50}, {3, 90, 25}};
    for (const auto& column : columns) {
        view->GetTableColumn(column.Column)->SetMinWidth(column.MinWidth);
        view->GetTableColumn(column.Column)->SetWidth(column.Width);
    }
    view->GetTableColumn(1)->SetVisible(false);
    view->GetOptions().SetColumnHidingOnGroupingEnabled(false);
    view->GetTableColumn(2)->SetGroupIndex(0);
    QApplication::processEvents();
    ASSERT_TRUE(view->IsColumnVisible(view->GetTableColumn(2)));
    const int quick = table.Root()->GetHeader()->GetQuickButton()->GetWidth();
    EXPECT_EQ(view->CalculateMinHeaderWidth(), quick + 60 + 80 + 90 + 20);
    view->GetOptions().SetColumnAutoWidth(true);
    QApplication::processEvents();
    EXPECT_EQ(view->CalculateMinHeaderWidth(), quick + 30 + 50 + 25 + 20);
}

} // namespace
