// The column header line of a real grid, driven as a user drives it: the corner's frozen-place switch and
// select-all box, the hover state of a header and its filter button ending when the pointer leaves the
// window, captions elided by the cells' rule, the ScrollBars option on the real root primitive, and group
// rows that write their value as the column's cells do.

#include "TableViewTestSupport.h"

#include "QuorImageProbe.h"

#include "Base/QuorGraphicControl.h"
#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/TableView/QuorGridVirtualRowsLayout.h"
#include "DataGrid/View/QuorGridMetrics.h"

#include <QPaintEvent>

#include <map>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };

// --- The corner: frozen-place switch and select-all box
// ------------------------------------------------------

struct TCornerCase {
    // The first four fields are the options a case sets, and the last two are the visibility the
    // corner's switch and box must then have.
    const char* Name;
    bool FrozenPlace;
    bool RowPins;
    bool QuickSelection;
    TQuorGridSelectionPolicy Policy;
    bool SwitchShown;
    bool BoxShown;
};

TEST(ColumnHeaderCorner, ShowsTheFrozenPlaceSwitchAndTheSelectAllBoxWhenTheOptionsAskForThem) {
    using P = TQuorGridSelectionPolicy;
    const TCornerCase cases[] = {
        {"nothing", false, false, false, P::MultiRowSelection, false, false},
        {"frozen place", true, false, false, P::RowSelection, true, false},
        {"row pins only keep the slot", false, true, false, P::RowSelection, false, false},
        {"quick selection, multi rows", false, false, true, P::MultiRowSelection, false, true},
        {"quick selection, multi cells", false, false, true, P::MultiCellSelection, false, true},
        {"quick selection, single row", false, false, true, P::RowSelection, false, false},
        {"both, as the demo sets them", true, true, true, P::MultiRowSelection, true, true},
    };
    for (const TCornerCase& c : cases) {
        // A fresh grid for each case keeps options from an earlier case from carrying over.
        TTableGridFixture f(20);
        TQuorGridTableViewOptions& options = f.View()->GetOptions();
        options.SetFrozenPlaceQuickSelection(c.FrozenPlace);
        options.SetRowFrozenButtonVisible(c.RowPins);
        options.SetRowsQuickSelection(c.QuickSelection);
        options.SetSelectionPolicy(c.Policy);
        QApplication::processEvents();
        TQuorGridTableColumnQuickButtonGraphic* corner = f.Root()->GetHeader()->GetQuickButton();
        // Both corner buttons exist in every case; only their visibility follows the options.
        ASSERT_NE(corner->GetFrozenPlaceButton(), nullptr) << c.Name;
        ASSERT_NE(corner->GetQuickSelectButton(), nullptr) << c.Name;
        EXPECT_EQ(corner->GetFrozenPlaceButton()->GetVisibility(), c.SwitchShown) << c.Name;
        EXPECT_EQ(corner->GetQuickSelectButton()->GetVisibility(), c.BoxShown) << c.Name;
        // What shows lies inside the corner, the switch left of the box, both as far in as the row strips'.
        for (const TQuorGraphicPrimitive* part :
             {static_cast<const TQuorGraphicPrimitive*>(corner->GetFrozenPlaceButton()),
              static_cast<const TQuorGraphicPrimitive*>(corner->GetQuickSelectButton())}) {
            if (!part->GetVisibility())
                continue;
            // A shown part must start at least HeaderMargin in from the corner's left edge and end
            // within the corner's width and height.
            EXPECT_GE(part->GetLeft(), TQuorGridMetrics::HeaderMargin) << c.Name;
            EXPECT_LE(part->GetLeft() + part->GetWidth(), corner->GetWidth()) << c.Name;
            EXPECT_LE(part->GetTop() + part->GetHeight(), corner->GetHeight()) << c.Name;
        }
        if (c.SwitchShown && c.BoxShown) {
            // When both show, the switch must end at or before the box's left edge.
            EXPECT_LE(corner->GetFrozenPlaceButton()->GetLeft() + corner->GetFrozenPlaceButton()->GetWidth(),
                      corner->GetQuickSelectButton()->GetLeft());
        }
        if (c.BoxShown && c.RowPins) {
            const TQuorGridTableQuickRowButtonGraphic* strip =
                f.Rows().FindVirtualRow(0)->GetQuickRowButton();
            // With row pins on, the corner's box lines up with the box in row 0's strip.
            EXPECT_EQ(corner->GetQuickSelectButton()->GetLeft(), strip->GetQuickSelectButton()->GetLeft())
                << c.Name;
        }
    }
}

TEST(ColumnHeaderCorner, AClickOnTheFrozenPlaceSwitchSendsRowsPinnedLaterToTheOtherEnd) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    view->GetOptions().SetFrozenPlaceQuickSelection(true);
    view->GetOptions().SetRowFrozenButtonVisible(true);
    QApplication::processEvents();
    TQuorGridTableColumnFrozenPlaceButtonGraphic* button =
        f.Root()->GetHeader()->GetQuickButton()->GetFrozenPlaceButton();
    ASSERT_TRUE(button->GetVisibility());
    // Rows are pinned at the top until the switch is clicked.
    EXPECT_EQ(view->GetModelController().GetFrozenPlace(), TQuorGridRowFrozenPlace::FrozenTop);
    // The button's rectangle is mapped to site and then to widget pixels. The (1, 1) is taken off
    // because QRect built from two points includes the bottom-right one.
    const QRect area(f.Logical(button->MapToSite(TPoint(0, 0))),
                     f.Logical(button->MapToSite(TPoint(button->GetWidth(), button->GetHeight()))) -
                         QPoint(1, 1));
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_corner_top.png");
    const QImage top = f.Grid->grab(area).toImage();
    f.Click(button);
    EXPECT_EQ(view->GetModelController().GetFrozenPlace(), TQuorGridRowFrozenPlace::FrozenBottom);
    // Moving the pointer away keeps hover from changing the pixels that are compared.
    QTest::mouseMove(f.Grid.get(), QPoint(f.Grid->width() - 5, f.Grid->height() / 2)); // off the switch
    QApplication::processEvents();
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_corner_bottom.png");
    EXPECT_NE(f.Grid->grab(area).toImage(), top) << "the icon tells the place";
    // A row pinned now goes to the bottom.
    f.Click(f.Rows().FindVirtualRow(3)->GetQuickRowButton()->GetFrozenButton());
    const TQuorGridRow* pinned = nullptr;
    // Keeps the last frozen row found; only the one just pinned is expected.
    for (int row = 0; row < view->GetRowCount(); ++row)
        if (view->GetRow(row)->IsFrozen())
            pinned = view->GetRow(row);
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->GetFrozenPlace(), TQuorGridRowFrozenPlace::FrozenBottom);
    // And back.
    f.Click(button);
    EXPECT_EQ(view->GetModelController().GetFrozenPlace(), TQuorGridRowFrozenPlace::FrozenTop);
}

TEST(ColumnHeaderCorner, AClickOnTheSelectAllBoxSelectsEveryRowAndTheNextNone) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    view->GetOptions().SetRowsQuickSelection(true);
    view->GetOptions().SetSelectionPolicy(TQuorGridSelectionPolicy::MultiRowSelection);
    QApplication::processEvents();
    TQuorGridTableQuickSelectButtonPrimitive* box =
        f.Root()->GetHeader()->GetQuickButton()->GetQuickSelectButton();
    ASSERT_TRUE(box->GetVisibility());
    // Counts the rows the model controller reports as selected, over every row of the view.
    const auto selectedRows = [&] {
        int count = 0;
        for (int row = 0; row < view->GetRowCount(); ++row)
            count += view->GetModelController().IsRowSelected(view->GetRow(row)) ? 1 : 0;
        return count;
    };
    EXPECT_FALSE(box->IsChecked());
    f.Click(box);
    // All 20 rows are selected, and the box shows checked.
    EXPECT_EQ(selectedRows(), 20);
    EXPECT_TRUE(box->IsChecked());
    // The rows' own boxes show it.
    EXPECT_TRUE(f.Rows().FindVirtualRow(5)->GetQuickRowButton()->GetQuickSelectButton()->IsChecked());
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_select_all.png");
    f.Click(box);
    EXPECT_EQ(selectedRows(), 0);
    EXPECT_FALSE(box->IsChecked());
    // Not every row selected: the box selects them all again.
    f.Click(f.Rows().FindVirtualRow(2)->GetQuickRowButton()->GetQuickSelectButton());
    ASSERT_EQ(selectedRows(), 1);
    f.Click(box);
    EXPECT_EQ(selectedRows(), 20);
}

// --- Hover
// ----------------------------------------------------------------------------------------------------

// Records the regions the grid repaints.
class TPaintSpy : public QObject {
public:
    // The filter is installed on the widget and lives as long as the spy; each paint region adds
    // to Painted.
    explicit TPaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets every paint event go on to the widget.
        return false;
    }
};

TEST(ColumnHeaderHover, TheFilterButtonShowsOverItsHeaderAndGoesWhenThePointerLeavesTheWindow) {
    TTableGridFixture f(20);
    TQuorGridTableView* view = f.View();
    // Sorting by city gives the header a sort indicator, which must stay left of the filter
    // button.
    view->GetTableColumn(ColCity)->SetSortOrder(TQuorGridSortOrder::SortAscending);
    QApplication::processEvents();
    auto* header = static_cast<TQuorGridTableColumnGraphic*>(view->GetTableColumn(ColCity)->GetGPrimitive());
    TQuorGridTableColumnFilterButton* button = header->GetFilterButton();
    ASSERT_NE(button, nullptr);
    // The sort indicator keeps to the content, left of the filter button.
    EXPECT_LE(header->ContentRect().Right, button->GetLeft());
    const QRect buttonArea(f.Logical(button->MapToSite(TPoint(0, 0))),
                           f.Logical(button->MapToSite(TPoint(button->GetWidth(), button->GetHeight()))) -
                               QPoint(1, 1));
    const QImage idle = f.Grid->grab(buttonArea).toImage();
    // The spy starts after the idle grab, so only the repaints that follow are counted.
    TPaintSpy spy(f.Grid.get());

    // Moves the pointer onto the header's body rather than onto the button itself.
    QTest::mouseMove(f.Grid.get(), f.At(header, 0.3));
    QApplication::processEvents();
    EXPECT_TRUE(header->IsMouseOver());
    EXPECT_TRUE(spy.Painted.intersects(buttonArea)) << "entering the header repaints its button";
    EXPECT_NE(f.Grid->grab(buttonArea).toImage(), idle)
        << "the button shows while the pointer is over the header";
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_hover.png");

    // The region is reset so only the repaints caused by leaving are counted.
    spy.Painted = QRegion();
    // A Leave event sent directly stands for the pointer leaving the window without any move
    // event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.Grid.get(), &leave);
    QApplication::processEvents();
    EXPECT_FALSE(header->IsMouseOverRecursive());
    EXPECT_TRUE(spy.Painted.intersects(buttonArea)) << "leaving repaints the button away";
    EXPECT_EQ(f.Grid->grab(buttonArea).toImage(), idle);
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_left.png");

    // Straight from the button out of the window as well.
    QTest::mouseMove(f.Grid.get(), f.Logical(TTableGridFixture::Centre(button)));
    QApplication::processEvents();
    ASSERT_TRUE(button->IsMouseOver());
    spy.Painted = QRegion();
    QApplication::sendEvent(f.Grid.get(), &leave);
    QApplication::processEvents();
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_TRUE(spy.Painted.intersects(buttonArea));
    EXPECT_EQ(f.Grid->grab(buttonArea).toImage(), idle);
}

// --- Captions
// -------------------------------------------------------------------------------------------------

// The caption's part of a header in an image of the grid.
QImage CaptionImage(const TTableGridFixture& f, const TQuorGridTableColumnGraphic* header) {
    // The content rectangle's corners are mapped to widget pixels, with the bottom-right corner
    // pulled in by one because QRect includes it.
    const TRect content = header->ContentRect();
    return f.Grid
        ->grab(QRect(f.Logical(header->MapToSite(TPoint(content.Left, content.Top))),
                     f.Logical(header->MapToSite(TPoint(content.Right, content.Bottom))) - QPoint(1, 1)))
        .toImage();
}

TEST(ColumnHeaderCaption, ALongCaptionIsElidedByTheCellsRuleAndAShortOneIsNot) {
    // 700 pixels wide, so the long caption cannot fit in the name header.
    TTableGridFixture f(20, QSize(700, 300));
    TQuorGridTableView* view = f.View();
    TQuorGridTableColumn* name = view->GetTableColumn(ColName);
    auto* header = static_cast<TQuorGridTableColumnGraphic*>(name->GetGPrimitive());
    // Sets the caption and the elide mode, asks for a new layout and runs the events before
    // grabbing, so the image shows the new caption.
    const auto captionWith = [&](const QString& caption, TQuorTextElideMode mode) {
        name->SetCaption(caption);
        name->SetTextElideMode(mode);
        view->RequestUpdateLayout();
        QApplication::processEvents();
        return CaptionImage(f, header);
    };
    // The cells' rule, on a caption too long for the header: the column's elide mode decides.
    const QString longCaption = QStringLiteral("Name of the person, as written on the card");
    const QImage elided = captionWith(longCaption, TQuorTextElideMode::ElideRight);
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_elided.png");
    const QImage cut = captionWith(longCaption, TQuorTextElideMode::ElideNone);
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_cut.png");
    EXPECT_NE(elided, cut) << "an elided caption ends in an ellipsis, not in a cut glyph";
    // A caption that fits is drawn whole whatever the mode.
    EXPECT_EQ(captionWith(QStringLiteral("nm"), TQuorTextElideMode::ElideRight),
              captionWith(QStringLiteral("nm"), TQuorTextElideMode::ElideNone));
    // The cells of the column follow the same rule: their text is elided too.
    TQuorGridEditorRepositoryAbstract* repository = name->GetEditorRepository();
    ASSERT_NE(repository, nullptr);
    EXPECT_EQ(repository->GetTextElideMode(), TQuorTextElideMode::ElideRight);
}

// --- ScrollBars on the real root
// ------------------------------------------------------------------------------

TEST(ColumnHeaderScrollBars, TheOptionsMappingHoldsOnARealGridThroughItsLayout) {
    using M = TQuorGridScrollBarsMode;
    using O = TQuorScrollableGraphicPrimitive::TScrollOverflow;
    // Each case pairs a ScrollBars mode with the overflow the root must take on each axis.
    struct TCase {
        M Mode;
        O X;
        O Y;
    };
    const TCase cases[] = {
        {M::ScrollNone, O::gsoNone, O::gsoNone},          {M::ScrollBoth, O::gsoVisible, O::gsoVisible},
        {M::ScrollHorizontal, O::gsoNone, O::gsoVisible}, {M::ScrollVertical, O::gsoVisible, O::gsoNone},
        {M::ScrollAuto, O::gsoAuto, O::gsoAuto},
    };
    for (const TCase& c : cases) {
        // 40 rows overflow the height; the four columns fit the width.
        TTableGridFixture f(40, QSize(700, 300));
        f.View()->GetOptions().SetScrollBars(c.Mode);
        f.Grid->resize(720, 320); // a new size lays the view out again
        QApplication::processEvents();
        TQuorGridTableViewGraphic* root = f.Root();
        EXPECT_EQ(root->OverflowX(), c.X) << int(c.Mode);
        EXPECT_EQ(root->OverflowY(), c.Y) << int(c.Mode);
        // The bars the user sees: their primitives shown on the root.
        const bool horizontal = root->ScrollHorGP() && root->ScrollHorGP()->GetVisibility();
        const bool vertical = root->ScrollVerGP() && root->ScrollVerGP()->GetVisibility();
        EXPECT_EQ(horizontal, c.X == O::gsoVisible) << int(c.Mode);
        // Auto counts as a shown vertical bar here, since the rows overflow, while a horizontal
        // Auto shows none because the columns fit.
        EXPECT_EQ(vertical, c.Y == O::gsoVisible || c.Y == O::gsoAuto) << int(c.Mode);
    }
}

// --- Group rows
// -----------------------------------------------------------------------------------------------

// A date column beside the people's amounts.
void AddBirthDates(TTableGridFixture& f) {
    {
        // The braces end the database object's life before the table is reopened.
        TRawDatabase db(f.Path());
        db.Exec("ALTER TABLE people ADD COLUMN born DATE");
        // Each date is id * 37 mod 400 days after 1990-01-01: id 1 gives +37 days and id 12 gives
        // 444 mod 400 = 44 days.
        db.Exec("UPDATE people SET born = date('1990-01-01', '+' || ((id * 37) % 400) || ' days')");
    }
    // The view is detached, the table closed and opened again so the new column is read, and then
    // the view is reattached.
    f.View()->SetDataSource(nullptr);
    f.Table.Close();
    f.Table.Open();
    f.View()->SetDataSource(&f.Source);
    QApplication::processEvents();
}

TEST(ColumnHeaderGroupRows, AGroupRowWritesItsValueAsTheCellsOfItsColumnDo) {
    // 900 pixels high, so all twelve records and their group rows fit.
    TTableGridFixture f(12, QSize(800, 900));
    AddBirthDates(f);
    TQuorGridTableView* view = f.View();
    // The added column follows the four fixture columns, at index 4.
    const int born = 4;
    ASSERT_EQ(view->GetTableColumn(born)->GetCaption(), "born");
    for (const int column : {int(ColAmount), born}) {
        SCOPED_TRACE(column);
        // Grouping is cleared on each pass, so the cell texts are read from the plain list of
        // records.
        view->ClearGrouping();
        QApplication::processEvents();
        // The texts the column's cells show, by record.
        std::map<int, QString> shown;
        for (int row = 0; row < view->GetRowCount(); ++row)
            shown[view->GetRow(row)->GetModelRowIndex()] = f.CellText(row, column);
        ASSERT_EQ(shown.size(), 12u);
        view->GetTableColumn(column)->SetGroupIndex(0);
        QApplication::processEvents();
        int groups = 0;
        // Stops one short of the last row.
        for (int row = 0; row + 1 < view->GetRowCount(); ++row) {
            if (view->GetRow(row)->GetType() != TQuorGridRowType::GroupRow)
                continue;
            TQuorGridTableVirtualRow* group = f.Rows().FindVirtualRow(row);
            ASSERT_NE(group, nullptr);
            // Looks up the shown text by the group row's model row index. It must not be empty.
            const QString cell = shown[view->GetRow(row)->GetModelRowIndex()];
            ASSERT_FALSE(cell.isEmpty());
            EXPECT_EQ(group->GetGroupGraphic()->GetText(),
                      view->GetTableColumn(column)->GetCaption() + QStringLiteral(": ") + cell);
            ++groups;
        }
        // More than one group, so the grouping really split the records.
        EXPECT_GT(groups, 1);
        QuorTest::SavePicture(f.Grid->grab().toImage(), QStringLiteral("group_rows_%1.png").arg(column));
    }
}

} // namespace
