// What the user may do to bands through the host: move a band by its header and size it by its right edge
// (each by the band switches, not the column ones), which items take their width from their band with auto
// width, and the band line's quick button, whose pop-up shows and hides the bands.

#include "BandedViewTestSupport.h"

#include "DataGrid/TableView/QuorGridQuickCustomization.h"
#include "QuorImageProbe.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace Quor;
using namespace Quor::Test;

namespace {

class BandPermissions : public ::testing::Test {
protected:
    BandPermissions()
        : f(20, QSize(380, 320)) {
        f.Grid->setFocus();
        QApplication::processEvents();
    }
    TQuorGridBandedTableView* View() const { return f.View(); }
    TQuorGridBandedTableViewOptions& Options() const { return View()->GetOptions(); }
    TQuorGridBandedTableColumn* Column(int index) const { return f.Column(index); }
    TQuorGridColumnPrimitive* Header(const TQuorGridColumnBase* item) const { return f.Header(item); }
    // Band 0 ("first": id, name, city) and a second root band holding amount.
    TQuorGridTableBand* AddSecondBand() {
        TQuorGridTableBand* second = View()->AddBand("second");
        Column(ColAmount)->SetBandIndex(second->GetListIndex());
        QApplication::processEvents();
        return second;
    }
    TQuorGridTableColumnQuickButtonGraphic* BandButton() const {
        return static_cast<TQuorGridBandedTableHeaderGraphic*>(f.Root()->GetHeader())->GetQuickBandButton();
    }
    TQuorGridTableColumnQuickButtonGraphic* ColumnButton() const { return f.Root()->GetHeader()->GetQuickButton(); }
    // Moves onto a primitive and clicks it.
    void Click(const TQuorGraphicPrimitive* primitive) {
        const QPoint point = f.At(primitive, 0.5);
        QTest::mouseMove(f.Grid.get(), point);
        QApplication::processEvents();
        QTest::mouseClick(f.Grid.get(), Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }
    // Clicks a quick button; answers its pop-up's boxes when it opened (and closes it again).
    QStringList OpenPopup(TQuorGridTableColumnQuickButtonGraphic* button) {
        Click(button);
        TQuorGridQuickCustomizationPopup* popup = button->GetPopup();
        if (!popup || !popup->isVisible())
            return {QStringLiteral("(closed)")};
        QStringList boxes;
        for (const QCheckBox* box : popup->Boxes())
            boxes << box->text() + (box->isChecked() ? "+" : "-");
        popup->close();
        return boxes;
    }

    TBandedGridFixture f;
};

// A band switch of the view, the band's own switch and the matching column switch of the view: the band
// may be moved (or sized) only when both band switches allow, whatever the column switch says.
struct TBandSwitchCase {
    const char* Name;
    bool ViewAllows;
    bool BandAllows;
    bool ColumnsAllow;
    bool Allowed;
};

const auto BandSwitchCases =
    ::testing::Values(TBandSwitchCase{"AllAllow", true, true, true, true},
                      TBandSwitchCase{"ViewRefuses", false, true, true, false},
                      TBandSwitchCase{"BandRefuses", true, false, true, false},
                      TBandSwitchCase{"ColumnSwitchOffDoesNotCount", true, true, false, true});

std::string BandSwitchCaseName(const ::testing::TestParamInfo<TBandSwitchCase>& info) {
    return info.param.Name;
}

// A band dragged onto the left half of another root band.
class BandMoving : public BandPermissions, public ::testing::WithParamInterface<TBandSwitchCase> {};

TEST_P(BandMoving, FollowsTheBandSwitchesNotTheColumnOnes) {
    const TBandSwitchCase c = GetParam();
    TQuorGridTableBand* first = View()->GetBand(0);
    TQuorGridTableBand* second = AddSecondBand();
    Options().SetBandMovingEnabled(c.ViewAllows);
    Options().SetColumnMovingEnabled(c.ColumnsAllow);
    second->SetMovingEnabled(c.BandAllows);
    EXPECT_EQ(View()->CanMoveColumn(second), c.Allowed);
    bool dragging = false;
    f.Drag(f.At(Header(second), 0.5), f.At(Header(first), 0.2), [&] { dragging = f.DragObject() != nullptr; });
    EXPECT_EQ(dragging, c.Allowed);
    const auto expected = c.Allowed ? std::vector<TQuorGridTableBand*>({second, first})
                                  : std::vector<TQuorGridTableBand*>({first, second});
    EXPECT_EQ(View()->GetRootBands(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandMoving, BandSwitchCases, BandSwitchCaseName);

TEST_F(BandPermissions, TheOnlyVisibleRootBandMovesOnlyWithMoveLastColumnButItsNestedAndHiddenBandsMay) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    TQuorGridTableBand* hidden = View()->AddBand("hidden");
    hidden->SetVisible(false);
    Options().SetMoveLastColumn(false);
    QApplication::processEvents();
    EXPECT_FALSE(View()->CanMoveColumn(bands.Person));
    EXPECT_TRUE(View()->CanMoveColumn(bands.Who));   // not a root band
    EXPECT_TRUE(View()->CanMoveColumn(hidden));      // hidden: it may be dragged back from the field chooser
    bool dragging = true;
    f.Drag(f.At(Header(bands.Person), 0.5), QPoint(f.At(Header(bands.Person), 0.5).x(), f.Grid->height() + 40),
           [&] { dragging = f.DragObject() != nullptr; });
    EXPECT_FALSE(dragging);
    EXPECT_TRUE(bands.Person->IsVisible());
    Options().SetMoveLastColumn(true);
    EXPECT_TRUE(View()->CanMoveColumn(bands.Person));
    // A second visible root band lifts the rule too.
    hidden->SetVisible(true);
    Options().SetMoveLastColumn(false);
    EXPECT_TRUE(View()->CanMoveColumn(bands.Person));
}

TEST_F(BandPermissions, TheLastVisibleColumnStillMovesWhileAPlainTablesDoesNot) {
    Options().SetMoveLastColumn(false);
    for (int column : {ColName, ColCity, ColAmount})
        Column(column)->SetVisible(false);
    QApplication::processEvents();
    EXPECT_TRUE(View()->CanMoveColumn(Column(ColId)));
    TTableGridFixture table(5, QSize(380, 200));
    table.View()->GetOptions().SetMoveLastColumn(false);
    for (int column : {ColName, ColCity, ColAmount})
        table.View()->GetTableColumn(column)->SetVisible(false);
    EXPECT_FALSE(table.View()->CanMoveColumn(table.View()->GetTableColumn(ColId)));
}

// The right edge of the first band's header dragged 30 pixels to the right.
class BandSizing : public BandPermissions, public ::testing::WithParamInterface<TBandSwitchCase> {};

TEST_P(BandSizing, TheRightEdgeOfABandFollowsTheBandSwitchesNotTheColumnOnes) {
    const TBandSwitchCase c = GetParam();
    TQuorGridTableBand* first = View()->GetBand(0);
    AddSecondBand();
    Options().SetBandHorSizingEnabled(c.ViewAllows);
    Options().SetColumnHorSizingEnabled(c.ColumnsAllow);
    first->SetHorSizingEnabled(c.BandAllows);
    QApplication::processEvents();
    TQuorGridColumnPrimitive* header = Header(first);
    const int width = header->GetWidth();
    const TPoint edge = header->MapToSite(TPoint(header->GetWidth() - 3, header->GetHeight() / 2));
    QTest::mouseMove(f.Grid.get(), f.At(header, 0.5)); // Qt drops a move to where the pointer already is
    QTest::mouseMove(f.Grid.get(), f.Logical(edge));
    QApplication::processEvents();
    EXPECT_EQ(header->GetCursor(), c.Allowed ? crHSplit : crDefault);
    f.Drag(f.Logical(edge), f.Logical(TPoint(edge.X + 30, edge.Y)));
    if (c.Allowed) {
        EXPECT_GT(header->GetWidth(), width);
    } else {
        EXPECT_EQ(header->GetWidth(), width);
    }
    // The column switches still govern the columns.
    EXPECT_EQ(View()->CanSizeColumn(Column(ColId)), c.ColumnsAllow);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandSizing, BandSwitchCases, BandSwitchCaseName);

TEST_F(BandPermissions, WithAutoWidthWhatClosesTheHeaderAtTheRightTakesItsWidthFromItsBand) {
    // "Person" over "Who" (id, name) and "Where" (city above amount), and a root band "Extra" after it.
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    TQuorGridTableBand* extra = View()->AddBand("Extra");
    Column(ColAmount)->SetRowIndex(1);
    Options().SetColumnAutoWidth(true);
    QApplication::processEvents();
    struct TExpectation {
        const TQuorGridTableColumnBase* Item;
        bool Sizable;
    };
    // Nothing closes the line at the right but "Extra", which has no band above it.
    for (const auto& [item, sizable] : {TExpectation{bands.Person, true}, TExpectation{bands.Where, true},
                                        TExpectation{Column(ColName), true}, TExpectation{Column(ColCity), true},
                                        TExpectation{extra, false}})
        EXPECT_EQ(View()->CanSizeColumn(item), sizable) << item->GetCaption().toStdString();
    // Without "Extra" the right end of every line of "Where" closes the header: "Where" and "Person" do too.
    extra->SetVisible(false);
    QApplication::processEvents();
    for (const auto& [item, sizable] :
         {TExpectation{bands.Person, false}, TExpectation{bands.Who, true}, TExpectation{bands.Where, false},
          TExpectation{Column(ColName), true}, TExpectation{Column(ColCity), false},
          TExpectation{Column(ColAmount), false}, TExpectation{Column(ColId), true}})
        EXPECT_EQ(View()->CanSizeColumn(item), sizable) << item->GetCaption().toStdString();
    // Nor does its header offer the sizing cursor at its right edge.
    TQuorGridColumnPrimitive* city = Header(Column(ColCity));
    QTest::mouseMove(f.Grid.get(), f.At(city, 0.5)); // Qt drops a move to where the pointer already is
    QTest::mouseMove(f.Grid.get(), f.At(city, 0.98));
    QApplication::processEvents();
    EXPECT_EQ(city->GetCursor(), crDefault);
    Options().SetColumnAutoWidth(false);
    QApplication::processEvents();
    EXPECT_TRUE(View()->CanSizeColumn(bands.Person));
    EXPECT_TRUE(View()->CanSizeColumn(Column(ColAmount)));
}

TEST_F(BandPermissions, TheBandButtonsPopupListsTheBandsThatMayBeHiddenAndShowsOrHidesThem) {
    const TTwoLevelBands bands = MakeTwoLevelBands(View());
    bands.Who->SetHidingEnabled(false); // not offered
    QApplication::processEvents();
    ASSERT_TRUE(BandButton()->GetVisibility());
    EXPECT_EQ(BandButton()->GetWidth(), ColumnButton()->GetWidth());
    EXPECT_EQ(OpenPopup(BandButton()), QStringList({"Person+", "Where+"}));
    Click(BandButton());
    TQuorGridQuickCustomizationPopup* popup = BandButton()->GetPopup();
    ASSERT_TRUE(popup && popup->isVisible());
    const QString scale = QString::number(f.Grid->GetScaleFactor());
    QuorTest::SavePicture(f.Grid->grab().toImage(), "banded_quick_buttons_x" + scale + ".png");
    QuorTest::SavePicture(popup->grab().toImage(), "banded_band_popup_x" + scale + ".png");
    popup->Boxes()[1]->setChecked(false);
    popup->close();
    QApplication::processEvents();
    EXPECT_FALSE(bands.Where->IsVisible());
    EXPECT_FALSE(View()->IsColumnVisible(Column(ColCity)));
    // The column button offers only the columns of bands that show.
    EXPECT_EQ(OpenPopup(ColumnButton()), QStringList({"id+", "name+"}));
    // Hiding the root band hides everything below it, which then no longer shows on the view.
    bands.Person->SetVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(OpenPopup(BandButton()), QStringList({"Person-"}));
    Options().SetBandHidingEnabled(false);
    EXPECT_EQ(OpenPopup(BandButton()), QStringList());
}

// The band line's switches govern its quick button only; the column button keeps its own.
struct TQuickSwitchCase {
    const char* Name;
    bool BandsCustomization;
    bool BandsMenu;
    bool ColumnsCustomization;
    bool BandOpens;
    bool ColumnOpens;
};

class BandQuickButton : public BandPermissions, public ::testing::WithParamInterface<TQuickSwitchCase> {};

TEST_P(BandQuickButton, OpensWithTheBandSwitches) {
    const TQuickSwitchCase c = GetParam();
    Options().SetBandsQuickCustomization(c.BandsCustomization);
    Options().SetBandsQuickMenuVisible(c.BandsMenu);
    Options().SetColumnsQuickCustomization(c.ColumnsCustomization);
    QApplication::processEvents();
    // Both are as wide as the wider one; they lose their width only when neither has anything to show.
    EXPECT_EQ(BandButton()->GetWidth(), ColumnButton()->GetWidth());
    EXPECT_EQ(BandButton()->GetWidth() > 0, c.BandsCustomization || c.ColumnsCustomization);
    EXPECT_EQ(OpenPopup(BandButton()) != QStringList({"(closed)"}), c.BandOpens);
    EXPECT_EQ(OpenPopup(ColumnButton()) != QStringList({"(closed)"}), c.ColumnOpens);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandQuickButton,
                         ::testing::Values(TQuickSwitchCase{"AllOn", true, true, true, true, true},
                                           TQuickSwitchCase{"BandMenuHidden", true, false, true, false, true},
                                           TQuickSwitchCase{"NoBandCustomization", false, true, true, false, true},
                                           TQuickSwitchCase{"OnlyBands", true, true, false, true, false},
                                           TQuickSwitchCase{"Neither", false, true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BandPermissions, TheBandDropDownCountLimitsTheBandPopupOnly) {
    MakeTwoLevelBands(View());
    QApplication::processEvents();
    const auto openHeight = [&](TQuorGridTableColumnQuickButtonGraphic* button) {
        Click(button);
        const int height = button->GetPopup()->height();
        button->GetPopup()->close();
        return height;
    };
    const int bandsAll = openHeight(BandButton());
    const int columnsAll = openHeight(ColumnButton());
    Options().SetBandsQuickCustomizationMaxDropDownCount(1);
    const int bandsOne = openHeight(BandButton());
    EXPECT_LT(bandsOne, bandsAll);
    const int box = BandButton()->GetPopup()->Boxes().front()->sizeHint().height();
    EXPECT_NEAR(bandsOne, box + 8, 2);
    EXPECT_EQ(openHeight(ColumnButton()), columnsAll);
}

} // namespace
