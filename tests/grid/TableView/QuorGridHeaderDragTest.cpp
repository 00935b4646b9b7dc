// Column headers dragged with the mouse through the host on a real SQLite table: reordering with the drag
// image and the arrow windows (which never take the focus or the mouse), refusals, grouping by a drop on the
// group panel and its staircase of tabs, ungrouping by a tab's close button, hiding by a drop outside the
// view, and the header's filter button.

#include "TableViewTestSupport.h"

#include "QuorImageProbe.h"

#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridFilterControls.h"
#include "DataGrid/TableView/QuorGridQuickCustomization.h"
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "DataGrid/View/QuorGridMetrics.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Indexes into the table's columns, in the order the first test asserts: id, name, city, amount.
enum { ColId, ColName, ColCity, ColAmount };

// Each test gets a fresh 700 by 300 grid over 20 rows, with the focus on the grid. Focus checks
// during and after a drag then have a known starting point.
class HeaderDrag : public ::testing::Test {
protected:
    // The events are processed so the focus change is delivered before any test reads hasFocus.
    HeaderDrag()
        : f(20, QSize(700, 300)) {
        f.Grid->setFocus();
        QApplication::processEvents();
    }
    TQuorGridTableView* View() const { return f.View(); }
    // A column's header cell, which is where drags start and what they aim at.
    TQuorGraphicPrimitive* Header(int column) const { return View()->GetTableColumn(column)->GetGPrimitive(); }
    // Null when nothing is being dragged, and also when the grid's drag-drop object is not a
    // column drag.
    TQuorGridTableDragColumnObject* DragObject() const {
        return dynamic_cast<TQuorGridTableDragColumnObject*>(f.Grid->GetDragDropObject());
    }

    TTableGridFixture f;
};

// Drags from the middle of "id" to three quarters across "city", and checks the drag state while
// the mouse is still down. "id" leaves index 0, so landing right of "city" makes its target visual
// index 2, and after the drop the order is name, city, id, amount.
TEST_F(HeaderDrag, AHeaderDroppedOnTheRightHalfOfAnotherMovesThereWithImageAndArrowsThatNeverTakeFocus) {
    ASSERT_EQ(f.Order(), QStringList({"id", "name", "city", "amount"}));
    f.Drag(f.At(Header(ColId), 0.5), f.At(Header(ColCity), 0.75), [&] {
        TQuorGridTableDragColumnObject* drag = DragObject();
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->GetTargetVisualIndex(), 2);
        const TQuorGridDragColumnForm* image = drag->DragImage();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isVisible());
        const TQuorGridColumnArrowForm* down = drag->Arrow(TQuorGridLayoutZone::ZoneDown);
        const TQuorGridColumnArrowForm* up = drag->Arrow(TQuorGridLayoutZone::ZoneUp);
        ASSERT_TRUE(down && up);
        EXPECT_TRUE(down->isVisible());
        EXPECT_TRUE(up->isVisible());
        // The left arrow exists but stays hidden; a header drop is marked only by the down and up
        // arrows.
        EXPECT_FALSE(drag->Arrow(TQuorGridLayoutZone::ZoneLeft)->isVisible());
        // Both arrows point at the right edge of "city": the down arrow above the header, the up arrow below.
        const int edge = f.Grid->mapToGlobal(f.At(Header(ColCity), 1.0)).x();
        EXPECT_NEAR(down->geometry().center().x(), edge, 2);
        EXPECT_NEAR(up->geometry().center().x(), edge, 2);
        EXPECT_LT(down->geometry().top(), up->geometry().top());
        // Only the image and the down arrow are checked. The casts give the initializer list a
        // single element type.
        for (const QWidget* window : {static_cast<const QWidget*>(image), static_cast<const QWidget*>(down)}) {
            EXPECT_TRUE(window->isWindow());
            EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
            EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        }
        EXPECT_TRUE(f.Grid->hasFocus());
        QuorTest::SavePicture(f.Grid->grab().toImage(), "header_drag.png");
    });
    EXPECT_EQ(f.Order(), QStringList({"name", "city", "id", "amount"}));
    EXPECT_TRUE(f.Grid->hasFocus());
    // The drop must release the drag object, not just finish the move.
    EXPECT_EQ(f.Grid->GetDragDropObject(), nullptr);
}

// Dropping on the left half of "name" or on "id" itself would leave "id" first. Either way the
// drag reports index -1 and no target, and the order does not change.
TEST_F(HeaderDrag, DropsThatWouldLeaveTheOrderAsItIsAreRefused) {
    // The left half of the right neighbour, and the column's own header.
    for (const auto& [target, fx] : {std::pair{ColName, 0.25}, std::pair{ColId, 0.75}}) {
        f.Drag(f.At(Header(ColId), 0.3), f.At(Header(target), fx), [&] {
            ASSERT_NE(DragObject(), nullptr);
            EXPECT_EQ(DragObject()->GetTargetVisualIndex(), -1);
            EXPECT_EQ(DragObject()->GetTarget(), nullptr);
        });
        // The target column is streamed so a failure shows which of the two drops broke.
        EXPECT_EQ(f.Order(), QStringList({"id", "name", "city", "amount"})) << target;
    }
}

// With the other three columns hidden, "id" is the only visible column. It can be moved only after
// SetMoveLastColumn(true).
TEST_F(HeaderDrag, TheOnlyVisibleColumnMovesOnlyWhenTheOptionsAllowIt) {
    for (int column : {ColName, ColCity, ColAmount})
        View()->GetTableColumn(column)->SetVisible(false);
    // Hiding takes effect only once the events run, and only then is CanMoveColumn asked.
    QApplication::processEvents();
    auto* header = static_cast<TQuorGridTableColumnGraphic*>(Header(ColId));
    EXPECT_FALSE(header->CanMoveColumn());
    View()->GetOptions().SetMoveLastColumn(true);
    EXPECT_TRUE(header->CanMoveColumn());
}

// With the groups header on, the panel is shown, and its bottom must be at or above the top of the
// header row.
TEST_F(HeaderDrag, ADropOnTheGroupPanelGroupsTheColumnAndATabsCloseButtonUngroupsIt) {
    View()->GetOptions().SetGroupsHeader(true);
    QApplication::processEvents();
    TQuorGridTableGroupPanelGraphic* panel = f.Root()->GetHeader()->GetGroupPanel();
    ASSERT_TRUE(panel->GetVisibility());
    EXPECT_LE(panel->GetRect().Bottom, Header(ColId)->MapToSite(TPoint()).Y);
    // Drops at x 40 inside the panel, halfway down, converted from site to widget coordinates.
    f.Drag(f.At(Header(ColCity), 0.5), f.Logical(panel->MapToSite(TPoint(40, panel->GetHeight() / 2))));
    TQuorGridTableColumn* city = View()->GetTableColumn(ColCity);
    EXPECT_EQ(city->GetGroupIndex(), 0);
    EXPECT_FALSE(city->IsVisible()); // hidden on grouping, as the options say
    ASSERT_EQ(panel->GetTabs().size(), 1u);
    // A second column dropped left of the first tab becomes the first grouping level.
    const TQuorGraphicPrimitive* tab = panel->GetTabs()[0];
    // A drop 2 px into the first tab lands before it. So "amount" takes level 0 and "city" moves
    // to level 1.
    f.Drag(f.At(Header(ColAmount), 0.5), f.Logical(tab->MapToSite(TPoint(2, tab->GetHeight() / 2))));
    EXPECT_EQ(View()->GetTableColumn(ColAmount)->GetGroupIndex(), 0);
    EXPECT_EQ(city->GetGroupIndex(), 1);
    QuorTest::SavePicture(f.Grid->grab().toImage(), "group_panel.png");
    // The close button of the first tab ungroups amount and shows it again (once the click has returned).
    f.Click(panel->GetTabs()[0]->GetCloseButton());
    QApplication::processEvents();
    EXPECT_EQ(View()->GetTableColumn(ColAmount)->GetGroupIndex(), -1);
    EXPECT_TRUE(View()->GetTableColumn(ColAmount)->IsVisible());
    // After ungrouping, "city" moves back to level 0 and remains the only tab.
    EXPECT_EQ(city->GetGroupIndex(), 0);
    ASSERT_EQ(panel->GetTabs().size(), 1u);
}

// Columns are given group indexes 0, 1 and 2 in the order city, name, amount, since each takes the
// current group count. This builds three tabs in a 51 px panel.
TEST_F(HeaderDrag, TabsStackAsAStaircaseCentredInThePanel) {
    View()->GetOptions().SetGroupsHeader(true);
    View()->GetOptions().SetGroupsHeaderHeight(51);
    for (int column : {ColCity, ColName, ColAmount})
        View()->GetTableColumn(column)->SetGroupIndex(View()->GetGroupColumnCount());
    QApplication::processEvents();
    const auto& tabs = f.Root()->GetHeader()->GetGroupPanel()->GetTabs();
    ASSERT_EQ(tabs.size(), 3u);
    const int height = tabs[0]->GetHeight();
    // The stack is one tab height plus the two steps of the lower tabs. For example, with a 21 px
    // tab and a 6 px step, stack is 33 and (51 - 33) / 2 = 9, so the first tab's top is 9.
    const int stack = height + 2 * TQuorGridTableGroupPanelGraphic::TabStep;
    // The centred offset is expected only when it is at least one step. Otherwise the first tab
    // starts one step down.
    if (TQuorGridTableGroupPanelGraphic::TabStep <= (51 - stack) / 2.0)
        EXPECT_EQ(tabs[0]->GetTop(), int(std::nearbyint((51 - stack) / 2.0)));
    else
        EXPECT_EQ(tabs[0]->GetTop(), TQuorGridTableGroupPanelGraphic::TabStep);
    EXPECT_EQ(tabs[0]->GetLeft(), TQuorGridTableGroupPanelGraphic::TabGap);
    // Each later tab sits one step lower than the one before. It starts TabGap to the right of the
    // previous tab's right edge.
    for (std::size_t i = 1; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i]->GetTop(), tabs[i - 1]->GetTop() + TQuorGridTableGroupPanelGraphic::TabStep);
        EXPECT_EQ(tabs[i]->GetLeft(), tabs[i - 1]->GetRect().Right + TQuorGridTableGroupPanelGraphic::TabGap);
    }
}

// Drops 40 px below the grid's bottom edge, horizontally centred. The hide flag is already set
// during the drag, and Order lists only the visible columns afterwards.
TEST_F(HeaderDrag, AHeaderDroppedOutsideTheViewHidesItsColumn) {
    f.Drag(f.At(Header(ColName), 0.5), QPoint(f.Grid->width() / 2, f.Grid->height() + 40), [&] {
        ASSERT_NE(DragObject(), nullptr);
        EXPECT_TRUE(DragObject()->GetHideColumnFlag());
    });
    EXPECT_FALSE(View()->GetTableColumn(ColName)->IsVisible());
    EXPECT_EQ(f.Order(), QStringList({"id", "city", "amount"}));
}

TEST_F(HeaderDrag, TheFilterButtonOpensTheColumnsPopupBelowItself) {
    auto* header = static_cast<TQuorGridTableColumnGraphic*>(Header(ColCity));
    TQuorGridTableColumnFilterButton* button = header->GetFilterButton();
    ASSERT_NE(button, nullptr);
    // For example, a 100 px header with a RightInset of 20 and a 16 px button gives an expected
    // right edge of 96.
    EXPECT_EQ(button->GetRect().Right, header->GetWidth() - TQuorGridTableColumnFilterButton::RightInset +
                                           button->GetWidth());
    // The click is sent only after the grid's hit test classifies the button's centre as the
    // filter button.
    const auto hit = f.Grid->GetHitInfo(TTableGridFixture::Centre(button));
    EXPECT_EQ(hit->GetInfo(), TQuorGridHitInfo::hitColumnFilterButton);
    f.Click(button);
    // The click must have created the popup and shown it.
    TQuorGridFilterColumnPopup* popup = View()->GetTableColumn(ColCity)->ExistingFilterPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // The point under the button's bottom-left corner, in global coordinates. The popup's top-left
    // must be within 1 px of it.
    const QPoint below = f.Grid->mapToGlobal(f.Logical(button->MapToSite(TPoint(0, button->GetHeight()))));
    EXPECT_NEAR(popup->geometry().left(), below.x(), 1);
    EXPECT_NEAR(popup->geometry().top(), below.y(), 1);
    popup->close();
    // Without filtering there is no button.
    View()->GetOptions().SetFilterEnabled(false);
    // The header is laid out again, and the events processed, before the button's removal is
    // checked.
    View()->RequestUpdateLayout();
    QApplication::processEvents();
    EXPECT_EQ(header->GetFilterButton(), nullptr);
}

// "id" cannot be hidden, so it gets no box. "city" starts hidden, so its box is unchecked.
// Checking city and unchecking amount leaves id, name, city.
TEST_F(HeaderDrag, TheQuickButtonsPopupShowsAndHidesColumns) {
    View()->GetTableColumn(ColId)->SetHidingEnabled(false); // not offered
    View()->GetTableColumn(ColCity)->SetVisible(false);
    QApplication::processEvents();
    TQuorGridTableColumnQuickButtonGraphic* quick = f.Root()->GetHeader()->GetQuickButton();
    f.Click(quick);
    TQuorGridQuickCustomizationPopup* popup = quick->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    QStringList boxes;
    for (const QCheckBox* box : popup->Boxes())
        boxes << box->text() + (box->isChecked() ? "+" : "-");
    EXPECT_EQ(boxes, QStringList({"name+", "city-", "amount+"}));
    // Box 1 is "city" and box 2 is "amount", as the list just checked shows.
    popup->Boxes()[1]->setChecked(true);
    popup->Boxes()[2]->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(f.Order(), QStringList({"id", "name", "city"}));
    f.Click(quick); // closes it again (offscreen there is no outside click to close a pop-up)
    popup->close();
}

// Counts pixels with a grey level under 110 inside the quick button's rectangle of a fresh grab.
// With the menu on there must be more than four; with it off, none.
TEST_F(HeaderDrag, TheQuickButtonShowsItsMenuIconOnlyWhileTheMenuIsOn) {
    // Dark pixels inside the button: the icon (the section behind it is light in every style we ship).
    const auto darkPixels = [&] {
        QApplication::processEvents();
        const QImage image = f.Grid->grab().toImage();
        const TQuorGraphicPrimitive* quick = f.Root()->GetHeader()->GetQuickButton();
        const TPoint origin = quick->MapToSite(TPoint());
        int dark = 0;
        for (int y = origin.Y; y < origin.Y + quick->GetHeight(); ++y)
            for (int x = origin.X; x < origin.X + quick->GetWidth(); ++x)
                dark += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkPixels(), 4);
    View()->GetOptions().SetColumnsQuickMenuVisible(false);
    // The lambda processes events before grabbing, so this update is painted before the count.
    View()->GetGrid()->update();
    EXPECT_EQ(darkPixels(), 0);
}

// A 260 wide grid where "id" is 60 wide and the other columns 900 each, so "name" cannot fit in
// the view.
TEST(HeaderHints, AHeaderPartlyOutOfViewShowsItsCaptionAsTheTooltip) {
    TTableGridFixture f(20, QSize(260, 300));
    f.View()->GetTableColumn(ColId)->SetWidth(60);
    for (int column = ColName; column <= ColAmount; ++column)
        f.View()->GetTableColumn(column)->SetWidth(900);
    QApplication::processEvents();
    const TQuorGraphicPrimitive* id = f.View()->GetTableColumn(ColId)->GetGPrimitive();
    QTest::mouseMove(f.Grid.get(), f.Logical(id->MapToSite(TPoint(5, id->GetHeight() / 2))));
    QApplication::processEvents();
    EXPECT_EQ(f.Grid->toolTip(), ""); // wholly in view
    const QPoint onName(200, f.Logical(id->MapToSite(TPoint(0, id->GetHeight() / 2))).y());
    QTest::mouseMove(f.Grid.get(), onName); // "name" runs past the right edge
    QApplication::processEvents();
    EXPECT_EQ(f.Grid->toolTip(), "name");
    f.View()->GetOptions().SetColumnHeaderHints(false);
    // The pointer goes back to "id" first, so the move onto "name" is a change of header while
    // hints are off.
    QTest::mouseMove(f.Grid.get(), f.Logical(id->MapToSite(TPoint(5, id->GetHeight() / 2))));
    QTest::mouseMove(f.Grid.get(), onName);
    QApplication::processEvents();
    EXPECT_EQ(f.Grid->toolTip(), "");
}

// A search box in the header, as an application would put there.
class TSearchBoxEditor : public TQuorGridTableColumnEditor {
public:
    // A 40 px line edit, handed over through the unique_ptr.
    std::unique_ptr<QWidget> CreateEditorWidget() override {
        auto edit = std::make_unique<QLineEdit>();
        edit->setPlaceholderText(QStringLiteral("find"));
        edit->setFixedWidth(40);
        return edit;
    }
};

// The width is scaled by the grid's scale factor because SetWidth takes pixels.
TEST_F(HeaderDrag, AHeaderEditorSitsLeftOfTheCaptionTakesClicksWithoutSortingAndGoesWhenRemoved) {
    TQuorGridTableColumn* name = View()->GetTableColumn(ColName);
    name->SetWidth(int(160 * f.Grid->GetScaleFactor())); // pixels
    name->SetColumnEditor(std::make_unique<TSearchBoxEditor>());
    // The layout is updated after the editor is set so the header builds the embedded primitive.
    f.Root()->UpdateLayout();
    QApplication::processEvents();
    auto* header = static_cast<TQuorGridTableColumnGraphic*>(name->GetGPrimitive());
    TQuorEmbedGraphicPrimitive* editor = header->GetColumnEditorGP();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->GetVisibility());
    ASSERT_NE(qobject_cast<QLineEdit*>(editor->GetWidget()), nullptr);
    // The editor's left is HeaderMargin times the zoom, rounded. Its width is 40 times the scale
    // factor, rounded up; a scale of 1.5 gives 60. Its right edge must stay in the header's left
    // half.
    const int margin = int(std::lround(TQuorGridMetrics::HeaderMargin * View()->GetOptions().GetZoomFactor()));
    EXPECT_EQ(editor->GetLeft(), margin);
    EXPECT_EQ(editor->GetWidth(), int(std::ceil(40 * f.Grid->GetScaleFactor())));
    EXPECT_LE(editor->GetRect().Right, header->GetWidth() / 2);
    QuorTest::SavePicture(f.Grid->grab().toImage(), "header_editor.png");

    // A click in the box is the box's: the column does not sort.
    f.Click(editor);
    EXPECT_EQ(View()->GetColumnSortOrder(name), TQuorGridSortOrder::SortNone);
    // A click on the caption still sorts.
    f.Click(header);
    EXPECT_EQ(View()->GetColumnSortOrder(name), TQuorGridSortOrder::SortAscending);

    // Clearing the editor and laying out again removes the embedded primitive from the header.
    name->SetColumnEditor(nullptr);
    f.Root()->UpdateLayout();
    EXPECT_EQ(header->GetColumnEditorGP(), nullptr);
}

} // namespace
