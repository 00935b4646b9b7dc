// The view's own panels on a grid bound to a real SQLite table, driven through the host: the filter panel
// (status, check box, close, the auto-hide slide on the service clock, the history pop-up), the field
// chooser (button, entries of hidden columns, drops on it and back out), auto-scroll while a header is
// dragged near the end of the header line, and the zoom indicator's fade.

#include "TableViewTestSupport.h"

#include "QuorImageProbe.h"

#include "Base/QuorEffects.h"
#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/TableView/QuorGridColumnDrag.h"
#include "DataGrid/TableView/QuorGridFieldChooser.h"
#include "DataGrid/TableView/QuorGridTableGroupPanel.h"
#include "DataGrid/View/QuorGridFilterPanel.h"
#include "DataGrid/View/QuorGridZoomIndicator.h"
#include "Platform/QuorServiceDoubles.h"

#include <QCheckBox>

using namespace Quor;
using namespace Quor::Test;

namespace {

enum { ColId, ColName, ColCity, ColAmount };
using VOp = TQuorGridFilterValueOperator;
using GOp = TQuorGridFilterGroupOperator;

// id > low AND id <= high: two conditions that let high - low people through.
std::unique_ptr<TQuorGridFilterGroupCondition> IdRange(TQuorGridFilter& filter, int low, int high) {
    auto root = std::make_unique<TQuorGridFilterGroupCondition>(&filter);
    root->AddValue(ColId, TModelItemDataRole::DisplayRole, GOp::FilterAnd, VOp::FilterGreater, low);
    root->AddValue(ColId, TModelItemDataRole::DisplayRole, GOp::FilterAnd, VOp::FilterLessEqual, high);
    return root;
}

class ViewPanels : public ::testing::Test {
protected:
    // Narrow enough that at scale 2 every point stays on the offscreen screen, where pointer events arrive.
    explicit ViewPanels(int rows = 120, QSize size = QSize(390, 360))
        : f(rows, size) {
        f.Grid->setFocus();
        QApplication::processEvents();
    }
    TQuorGridTableView* View() const { return f.View(); }
    TQuorGridFilterPanelPrimitive* Panel() const { return f.Root()->GetFilterPanel(); }
    TQuorGridFilterPanelSlide& Slide() const { return f.Root()->GetFilterSlide(); }
    // Shows the panel with a filter of ids in (low, high].
    void FilterIds(int low, int high, bool history = false) {
        View()->GetFilter().SetCondition(IdRange(View()->GetFilter(), low, high), history);
        View()->ShowFilterPanel();
        View()->GetModelController().Refresh();
        Layout();
    }
    void Layout() {
        f.Root()->UpdateLayout();
        QApplication::processEvents();
    }
    int RootHeight() const { return f.Root()->BoundedRect().Height(); }
    void MoveTo(const TQuorGraphicPrimitive* primitive, int x, int y) {
        QTest::mouseMove(f.Grid.get(), f.Logical(primitive->MapToSite(TPoint(x, y))));
        QApplication::processEvents();
    }

    TTableGridFixture f;
};

// --- Filter panel ---------------------------------------------------------------------------------------------

TEST_F(ViewPanels, TheFilterPanelShowsStatusTextAndCheckStateAtTheBottomAndTakesItsHeightFromTheRows) {
    Layout();
    const int rowsBefore = f.Root()->GetRowsPanelHeight();
    EXPECT_FALSE(Panel()->GetVisibility());
    FilterIds(60, 90);
    ASSERT_TRUE(Panel()->GetVisibility());
    EXPECT_EQ(View()->GetRowCount(), 30);
    // Two value conditions of one value each count 3 by the filter's rule (two children and their two values,
    // less the root).
    EXPECT_EQ(View()->GetFilter().GetConditionCount(), 3);
    EXPECT_EQ(Panel()->GetStatusText(), QStringLiteral("Quantity 120  Filtered 30   Conditions 3   "));
    EXPECT_TRUE(Panel()->GetActiveCheckBox()->IsChecked());
    QString presentation;
    View()->GetFilter().GetPresentation(View()->GetFilter().GetCondition(), presentation);
    EXPECT_EQ(Panel()->GetTextButton()->GetText(), presentation);
    EXPECT_FALSE(presentation.isEmpty());
    // Docked at the bottom, as high as its hint; the rows give up that much.
    const int height = Panel()->SizeHint().cy;
    EXPECT_GT(height, 0);
    EXPECT_EQ(Panel()->GetRect().Bottom, RootHeight());
    EXPECT_EQ(Panel()->GetHeight(), height);
    EXPECT_EQ(f.Root()->GetRowsPanelHeight(), rowsBefore - height);
    // The layout inside: pin, check box, text button left to right; the close button at the right.
    EXPECT_LT(Panel()->GetAutoHideButton()->GetRect().Right, Panel()->GetActiveCheckBox()->GetRect().Left);
    EXPECT_LE(Panel()->GetActiveCheckBox()->GetRect().Right, Panel()->GetTextButton()->GetRect().Left);
    EXPECT_EQ(Panel()->GetCloseButton()->GetRect().Right, Panel()->GetWidth());
    EXPECT_EQ(Panel()->GetCloseButton()->GetWidth(), int(std::lround(TQuorGridCloseButtonPrimitive::Size * f.Grid->GetScaleFactor())));
}

TEST_F(ViewPanels, TheCheckBoxSwitchesTheFilterAndTheCloseButtonClearsItAndHidesThePanel) {
    FilterIds(60, 90);
    Panel()->GetActiveCheckBox()->CheckBox()->setChecked(false);
    QApplication::processEvents();
    EXPECT_FALSE(View()->GetFilter().IsActive());
    EXPECT_EQ(View()->GetRowCount(), 120);
    Panel()->GetActiveCheckBox()->CheckBox()->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(View()->GetRowCount(), 30);

    f.Click(Panel()->GetCloseButton());
    Layout();
    EXPECT_FALSE(View()->IsFilterPanelVisible());
    EXPECT_FALSE(Panel()->GetVisibility());
    EXPECT_EQ(View()->GetFilter().GetCondition(), nullptr);
    EXPECT_FALSE(View()->GetFilter().IsActive());
    EXPECT_EQ(View()->GetRowCount(), 120);
}

TEST_F(ViewPanels, ThePinSwitchesAutoHideAndThePanelSlidesInOnceThePointerLeavesIt) {
    FilterIds(60, 90);
    const int height = Panel()->GetHeight();
    f.Click(Panel()->GetAutoHideButton());
    Layout();
    EXPECT_TRUE(View()->GetOptions().GetFilterPanelAutoHide());
    // The pointer is still on the pin: the panel stays out.
    EXPECT_EQ(Panel()->GetTop(), RootHeight() - height);
    EXPECT_FALSE(Slide().Timer().isActive());
    // (The service doubles come now: their mouse does not follow the test's pointer.)
    TQuorScopedServices services;
    MoveTo(f.Root()->GetRowsPanel(), 10, 10);
    ASSERT_TRUE(Slide().Timer().isActive());
    services.Clock().Advance(500);
    Slide().Step();
    services.Clock().Advance(250);
    Slide().Step();
    EXPECT_EQ(Panel()->GetTop(), RootHeight() - TQuorGridFilterPanelSlide::StripHeight);
    EXPECT_EQ(Panel()->GetHeight(), height);
    // And back: the pin switches auto-hide off, the panel docks again.
    View()->GetOptions().SetFilterPanelAutoHide(false);
    Layout();
    EXPECT_EQ(Panel()->GetTop(), RootHeight() - height);
}

class FilterPanelSlide : public ViewPanels {
protected:
    // Switched on away from the panel, auto-hide rests the panel at once.
    FilterPanelSlide() {
        View()->GetOptions().SetFilterPanelAutoHide(true);
        FilterIds(60, 90);
        // Park the pointer over the rows.
        MoveTo(f.Root()->GetRowsPanel(), 10, 10);
        Layout();
    }
    int Travel() const { return Panel()->GetHeight() - TQuorGridFilterPanelSlide::StripHeight; }
    int Rest() const { return RootHeight() - TQuorGridFilterPanelSlide::StripHeight; }
    void Tick(int ms) {
        services.Clock().Advance(ms);
        Slide().Step();
    }

    TQuorScopedServices services;
};

TEST_F(FilterPanelSlide, PointingAtTheStripSlidesThePanelOutIn100MsAndLeavingSlidesItBackAfterAPause) {
    ASSERT_EQ(Panel()->GetTop(), Rest());
    ASSERT_GT(Travel(), 0);
    // Onto the strip: the slide starts at once on 10 ms ticks.
    MoveTo(Panel(), 40, 2);
    EXPECT_TRUE(Slide().IsShowing());
    ASSERT_TRUE(Slide().Timer().isActive());
    EXPECT_EQ(Slide().Timer().interval(), TQuorGridFilterPanelSlide::TickMs);
    Slide().Step(); // the first tick fixes the start
    EXPECT_EQ(Panel()->GetTop(), Rest());
    Tick(50);
    EXPECT_EQ(Panel()->GetTop(), Rest() - int(std::lround(0.5 * Travel())));
    EXPECT_TRUE(Slide().Timer().isActive());
    Tick(60);
    EXPECT_EQ(Panel()->GetTop(), Rest() - Travel());
    EXPECT_FALSE(Slide().Timer().isActive());

    // Off the panel: 500 ms of waiting, then 200 ms back down.
    MoveTo(f.Root()->GetRowsPanel(), 10, 10);
    EXPECT_FALSE(Slide().IsShowing());
    ASSERT_TRUE(Slide().Timer().isActive());
    EXPECT_EQ(Slide().Timer().interval(), TQuorGridFilterPanelSlide::HideDelayMs);
    services.Clock().Advance(500);
    Slide().Step();
    EXPECT_EQ(Panel()->GetTop(), Rest() - Travel());
    EXPECT_EQ(Slide().Timer().interval(), TQuorGridFilterPanelSlide::TickMs);
    Tick(100);
    EXPECT_EQ(Panel()->GetTop(), Rest() - Travel() + int(std::lround(0.5 * Travel())));
    Tick(101);
    EXPECT_EQ(Panel()->GetTop(), Rest());
    EXPECT_FALSE(Slide().Timer().isActive());
}

TEST_F(FilterPanelSlide, ComingBackWhileTheHideWaitsCancelsIt) {
    MoveTo(Panel(), 40, 2);
    Slide().Step();
    Tick(150);
    ASSERT_EQ(Panel()->GetTop(), Rest() - Travel());
    MoveTo(f.Root()->GetRowsPanel(), 10, 10);
    ASSERT_EQ(Slide().Timer().interval(), TQuorGridFilterPanelSlide::HideDelayMs);
    services.Clock().Advance(300);
    MoveTo(Panel(), 40, 10);
    EXPECT_TRUE(Slide().IsShowing());
    EXPECT_FALSE(Slide().Timer().isActive());
    Tick(1000);
    EXPECT_EQ(Panel()->GetTop(), Rest() - Travel()) << "the panel stays out";
}

TEST_F(FilterPanelSlide, WithoutAutoHideThePointerMovesNothing) {
    View()->GetOptions().SetFilterPanelAutoHide(false);
    Layout();
    const int top = Panel()->GetTop();
    EXPECT_EQ(top, RootHeight() - Panel()->GetHeight());
    MoveTo(Panel(), 40, 10);
    MoveTo(f.Root()->GetRowsPanel(), 10, 10);
    EXPECT_FALSE(Slide().Timer().isActive());
    EXPECT_EQ(Panel()->GetTop(), top);
}

// --- History pop-up -------------------------------------------------------------------------------------------

TEST_F(ViewPanels, TheTextButtonOpensTheHistoryWhoseEntriesShowEarlierFilters) {
    FilterIds(60, 90, true);
    FilterIds(0, 10, true);
    ASSERT_EQ(View()->GetFilter().GetHistory().GetCount(), 2);
    TQuorGridFilterHistoryPopupPrimitive* popup = Panel()->GetHistoryPopup();
    EXPECT_FALSE(Panel()->IsHistoryWindowVisible());
    f.Click(Panel()->GetTextButton());
    ASSERT_TRUE(Panel()->IsHistoryWindowVisible());
    ASSERT_EQ(popup->GetItems().size(), 2u);
    // Above the panel, at the root's left, with its shadow one layer below it.
    EXPECT_EQ(popup->GetLeft(), 7);
    EXPECT_EQ(popup->GetRect().Bottom, Panel()->GetTop() - 14);
    ASSERT_NE(popup->GetShadow(), nullptr);
    EXPECT_TRUE(popup->GetShadow()->GetVisibility());
    EXPECT_EQ(popup->GetShadow()->ZIndex(), popup->ZIndex() - 1);
    EXPECT_GT(popup->ZIndex(), Panel()->ZIndex());

    // The first entry shows the first filter again and closes the pop-up.
    f.Click(popup->GetItems()[0]);
    Layout();
    EXPECT_FALSE(Panel()->IsHistoryWindowVisible());
    EXPECT_EQ(View()->GetRowCount(), 30);
    EXPECT_EQ(View()->GetFilter().GetHistory().GetCurrentIndex(), 0);
}

struct TWidthCase {
    int GridPixels; // the grid's width in pixels
    int Expected;   // -1: the panel's width less 14
};

class HistoryWidth : public ::testing::TestWithParam<TWidthCase> {};

TEST_P(HistoryWidth, IsNeverWiderThan900NorThanThePanelLess14) {
    const TWidthCase c = GetParam();
    const qreal scale = qApp->devicePixelRatio();
    TTableGridFixture f(50, QSize(int(c.GridPixels / scale), 300));
    TQuorGridTableView* view = f.View();
    // A filter whose text is far wider than any grid: 40 alternatives of the name.
    auto root = std::make_unique<TQuorGridFilterGroupCondition>(&view->GetFilter());
    auto* names = root->AddValue(ColName, TModelItemDataRole::DisplayRole, GOp::FilterAnd, VOp::FilterEqual,
                                 QStringLiteral("Person 000001"));
    for (int i = 2; i <= 40; ++i)
        names->AddValue(QStringLiteral("Person %1").arg(i, 6, 10, QChar('0')));
    view->GetFilter().SetCondition(std::move(root), true);
    view->ShowFilterPanel();
    f.Root()->UpdateLayout();
    TQuorGridFilterPanelPrimitive* panel = f.Root()->GetFilterPanel();
    panel->SetHistoryWindowVisible(true);
    TQuorGridFilterHistoryPopupPrimitive* popup = panel->GetHistoryPopup();
    EXPECT_GT(popup->SizeHint().cx, 900 + 14);
    const int expected = c.Expected < 0 ? panel->GetWidth() - 14 : c.Expected;
    EXPECT_EQ(popup->GetWidth(), expected);
}

INSTANTIATE_TEST_SUITE_P(Widths, HistoryWidth, ::testing::Values(TWidthCase{500, -1}, TWidthCase{1400, 900}));

TEST_F(ViewPanels, EscHidesTheHistoryFirstThenTheFieldChooserThenCancelsTheEditor) {
    View()->GetOptions().SetGroupsHeader(true);
    FilterIds(60, 90, true);
    View()->SetCellFocus(0, ColName, 0, {});
    f.Key(Qt::Key_Return);
    ASSERT_TRUE(View()->IsEditing());
    View()->ShowFieldChooser();
    Panel()->SetHistoryWindowVisible(true);
    f.Key(Qt::Key_Escape);
    EXPECT_FALSE(Panel()->IsHistoryWindowVisible());
    EXPECT_TRUE(View()->IsFieldChooserVisible());
    EXPECT_TRUE(View()->IsEditing());
    f.Key(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsFieldChooserVisible());
    EXPECT_TRUE(View()->IsEditing());
    f.Key(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsEditing());
}

// --- Field chooser ---------------------------------------------------------------------------------------------

class FieldChooser : public ViewPanels {
protected:
    FieldChooser()
        : ViewPanels(20, QSize(390, 400)) {
        View()->GetOptions().SetGroupsHeader(true);
        Layout();
    }
    TQuorGridFieldChooserButtonPrimitive* Button() const {
        return f.Root()->GetHeader()->GetGroupPanel()->GetFieldChooserButton();
    }
    TQuorGridFieldChooserPrimitive* Chooser() const { return f.Root()->GetFieldChooser(); }
    QStringList Entries() const {
        QStringList names;
        for (TQuorGridTableGroupPanelColumnGraphic* entry : Chooser()->GetPanel(0)->ShownEntries())
            names << entry->GetColumn()->GetCaption();
        return names;
    }
};

TEST_F(FieldChooser, TheButtonSitsInTheGroupPanelAndOpensAChooserThatOnlyDescribesWhenNothingIsHidden) {
    const TQuorGridTableGroupPanelGraphic* panel = f.Root()->GetHeader()->GetGroupPanel();
    ASSERT_TRUE(Button()->GetVisibility());
    EXPECT_EQ(Button()->GetRect().Right, panel->GetWidth() - TQuorGridFieldChooserButtonPrimitive::RightInset);
    EXPECT_EQ(Button()->GetTop(), TQuorGridFieldChooserButtonPrimitive::Top);
    EXPECT_EQ(Button()->GetWidth(), Button()->GetHeight());
    ASSERT_FALSE(View()->IsFieldChooserVisible());
    f.Click(Button());
    ASSERT_TRUE(View()->IsFieldChooserVisible());
    EXPECT_TRUE(Chooser()->GetPanel(0)->IsShowingEmptyMessage());
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(Chooser()->GetPanel(0)->GetProvider()->GetTitle(), QStringLiteral("Columns"));
    // It hangs from the button: its right edge 5 pixels right of the button, its top 5 above it.
    const TPoint button = Button()->MapToSite(TPoint());
    const TPoint chooser = Chooser()->MapToSite(TPoint());
    EXPECT_EQ(chooser.X + Chooser()->GetWidth(), button.X + Button()->GetWidth() + TQuorGridFieldChooserPrimitive::Gap);
    EXPECT_EQ(chooser.Y, button.Y - TQuorGridFieldChooserPrimitive::Gap);
    EXPECT_TRUE(Chooser()->GetShadow()->GetVisibility());

    f.Click(Button());
    EXPECT_FALSE(View()->IsFieldChooserVisible());
    EXPECT_FALSE(Chooser()->GetShadow()->GetVisibility());

    // Disabled in the options, the button goes and the chooser cannot be shown.
    View()->GetOptions().SetFieldChooserEnabled(false);
    Layout();
    EXPECT_FALSE(Button()->GetVisibility());
    View()->ShowFieldChooser();
    EXPECT_FALSE(View()->IsFieldChooserVisible());
}

TEST_F(FieldChooser, HiddenColumnsAreListedInCreationOrderAndFollowColumnChanges) {
    View()->GetTableColumn(ColAmount)->SetVisible(false);
    View()->GetTableColumn(ColName)->SetVisible(false);
    View()->ShowFieldChooser();
    Layout();
    EXPECT_EQ(Entries(), QStringList({"name", "amount"}));
    EXPECT_FALSE(Chooser()->GetPanel(0)->IsShowingEmptyMessage());
    // Entries stack from the top, all as wide and as high as the largest.
    const auto entries = Chooser()->GetPanel(0)->ShownEntries();
    EXPECT_EQ(entries[0]->GetTop(), 0);
    EXPECT_EQ(entries[1]->GetTop(), entries[0]->GetRect().Bottom);
    EXPECT_EQ(entries[0]->GetWidth(), entries[1]->GetWidth());
    EXPECT_FALSE(entries[0]->GetCloseButton()->GetVisibility());

    View()->GetTableColumn(ColName)->SetVisible(true);
    Layout();
    EXPECT_EQ(Entries(), QStringList({"amount"}));
}

TEST_F(FieldChooser, AHeaderDroppedOnTheChooserHidesItsColumnAndItsEntryDraggedBackShowsIt) {
    View()->ShowFieldChooser();
    Layout();
    ASSERT_TRUE(View()->IsFieldChooserVisible());
    bool highlighted = false;
    // (Grabbed near its left edge: the open chooser covers the header's right part in a narrow grid.)
    ASSERT_LT(View()->GetTableColumn(ColCity)->GetGPrimitive()->MapToSite(TPoint()).X, Chooser()->GetLeft());
    f.Drag(f.At(View()->GetTableColumn(ColCity)->GetGPrimitive(), 0.1), f.At(Chooser()->GetPanel(0), 0.7, 0.5),
         [&] { highlighted = Chooser()->IsPaintSelected(); });
    EXPECT_TRUE(highlighted) << "the chooser shows it takes the column";
    EXPECT_FALSE(Chooser()->IsPaintSelected());
    EXPECT_EQ(f.Order(), QStringList({"id", "name", "amount"}));
    Layout();
    ASSERT_EQ(Entries(), QStringList({"city"}));
    EXPECT_TRUE(f.Grid->hasFocus());

    // Its entry dropped on the left half of "id" shows it first.
    TQuorGridTableGroupPanelColumnGraphic* entry = Chooser()->GetPanel(0)->ShownEntries()[0];
    f.Drag(f.At(entry, 0.5), f.At(View()->GetTableColumn(ColId)->GetGPrimitive(), 0.25));
    EXPECT_EQ(f.Order(), QStringList({"city", "id", "name", "amount"}));
    Layout();
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(FieldChooser, AColumnThatMayNotBeHiddenStaysWhenDroppedOnTheChooser) {
    View()->GetTableColumn(ColCity)->SetHidingEnabled(false);
    View()->ShowFieldChooser();
    Layout();
    f.Drag(f.At(View()->GetTableColumn(ColCity)->GetGPrimitive(), 0.1), f.At(Chooser()->GetPanel(0), 0.7, 0.5));
    EXPECT_EQ(f.Order(), QStringList({"id", "name", "city", "amount"}));
}

// --- Auto-scroll ---------------------------------------------------------------------------------------------

TEST_F(ViewPanels, DraggingAHeaderNearTheRightEndScrollsAfterASecondByAStepThatGrowsTowardTheEdge) {
    for (int column = 0; column < View()->GetColumnCount(); ++column)
        View()->GetTableColumn(column)->SetWidth(400);
    Layout();
    ASSERT_TRUE(f.Root()->ScrollHorGP() && f.Root()->ScrollHorGP()->GetVisibility());
    const TQuorGridTableHeaderGraphic* header = f.Root()->GetHeader();
    const int right = header->MapToSite(TPoint()).X + header->GetWidth() - std::max(0, header->GetRightFixedIndent());
    const int y = View()->GetTableColumn(ColId)->GetGPrimitive()->MapToSite(TPoint(0, 5)).Y;
    const int distance = 10; // pixels from the end: trunc(8 - 10 / 8) = 6 per tick
    f.Drag(f.At(View()->GetTableColumn(ColId)->GetGPrimitive(), 0.3), f.Logical(TPoint(right - distance, y)), [&] {
        TQuorGridTableDragColumnObject* drag =
            dynamic_cast<TQuorGridTableDragColumnObject*>(f.Grid->GetDragDropObject());
        ASSERT_NE(drag, nullptr);
        ASSERT_TRUE(drag->AutoScrollTimer().isActive());
        EXPECT_EQ(drag->AutoScrollTimer().interval(), TQuorGridTableDragColumnObject::AutoScrollDelayMs);
        const int before = f.Root()->GetHorizontalScroll();
        drag->AutoScrollStep();
        const float scale = f.Grid->GetScaleFactor();
        // The pointer is placed in logical units: the distance it really has, in pixels.
        const int real = right - int(f.Logical(TPoint(right - distance, y)).x() * scale + 0.5);
        EXPECT_EQ(f.Root()->GetHorizontalScroll() - before, int(8 - real / 8.0));
        EXPECT_EQ(drag->AutoScrollTimer().interval(), TQuorGridTableDragColumnObject::AutoScrollTickMs);
        // Away from the end the ticks stop.
        QTest::mouseMove(f.Grid.get(), f.At(header, 0.5));
        QApplication::processEvents();
        EXPECT_FALSE(drag->AutoScrollTimer().isActive());
    });
}

TEST_F(ViewPanels, WithoutColumnsAutoScrollNoTimerStarts) {
    View()->GetOptions().SetColumnsAutoScroll(false);
    for (int column = 0; column < View()->GetColumnCount(); ++column)
        View()->GetTableColumn(column)->SetWidth(400);
    Layout();
    const TQuorGridTableHeaderGraphic* header = f.Root()->GetHeader();
    f.Drag(f.At(View()->GetTableColumn(ColId)->GetGPrimitive(), 0.3), f.At(header, 0.99), [&] {
        auto* drag = dynamic_cast<TQuorGridTableDragColumnObject*>(f.Grid->GetDragDropObject());
        ASSERT_NE(drag, nullptr);
        EXPECT_FALSE(drag->AutoScrollTimer().isActive());
    });
}

// --- Zoom indicator ------------------------------------------------------------------------------------------

TEST_F(ViewPanels, TheZoomIndicatorShowsTheFactorCentredAndFadesOutIn900Ms) {
    TQuorScopedServices services;
    View()->GetOptions().SetZoomFactor(1.25f);
    Layout();
    const TRect content = f.Root()->BoundedRect();
    f.Root()->StartZooming();
    TQuorGridZoomIndicatorGraphic* indicator = f.Root()->GetZoomIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->GetVisibility());
    EXPECT_EQ(indicator->Text(), QStringLiteral("125%"));
    EXPECT_TRUE(indicator->GetFont().bold());
    const int side = int(std::min(content.Width(), content.Height()) /
                         f.Grid->GetScaleFactor()) / 4;
    EXPECT_EQ(indicator->GetFont().pixelSize(), std::clamp(side, 10, 100));
    EXPECT_NEAR(indicator->GetLeft() + indicator->GetWidth() / 2, content.Width() / 2, 1);
    EXPECT_NEAR(indicator->GetTop() + indicator->GetHeight() / 2, content.Height() / 2, 1);

    // The first paint takes the snapshot and starts the fade.
    f.Grid->repaint();
    TQuorEffects* effects = indicator->GetEffects();
    ASSERT_NE(effects->FindEffect(indicator), nullptr);
    EXPECT_FALSE(indicator->IsActive());
    services.Clock().Advance(450);
    f.Grid->repaint();
    EXPECT_TRUE(indicator->GetVisibility());
    services.Clock().Advance(500);
    f.Grid->repaint();
    effects->Update();
    f.Grid->repaint();
    EXPECT_FALSE(indicator->GetVisibility()) << "gone once the fade is over";
}

TEST_F(ViewPanels, AUsersZoomShowsTheIndicatorUnlessTheOptionsSayNo) {
    View()->ZoomIn();
    ASSERT_NE(f.Root()->GetZoomIndicator(), nullptr);
    EXPECT_TRUE(f.Root()->GetZoomIndicator()->GetVisibility());
    EXPECT_EQ(f.Root()->GetZoomIndicator()->Text(), QStringLiteral("125%"));

    TTableGridFixture other(10, QSize(300, 200));
    other.View()->GetOptions().SetZoomIndicatorActive(false);
    other.View()->ZoomIn();
    EXPECT_EQ(other.View()->GetOptions().GetZoomFactor(), 1.25f);
    EXPECT_EQ(other.Root()->GetZoomIndicator(), nullptr);
    // With zooming disabled nothing changes, and nothing shows.
    other.View()->GetOptions().SetZoomIndicatorActive(true);
    other.View()->GetOptions().SetZoomEnabled(false);
    other.View()->ZoomIn();
    EXPECT_EQ(other.Root()->GetZoomIndicator(), nullptr);
}

// --- Picture ---------------------------------------------------------------------------------------------------

TEST_F(ViewPanels, PictureOfTheFilterPanelWithItsHistoryAndTheFieldChooser) {
    View()->GetOptions().SetGroupsHeader(true);
    FilterIds(60, 90, true);
    FilterIds(0, 45, true);
    View()->GetTableColumn(ColAmount)->SetVisible(false);
    View()->ShowFieldChooser();
    Panel()->SetHistoryWindowVisible(true);
    Layout();
    const QImage image = f.Grid->grab().toImage();
    QuorTest::SavePicture(image, "view_panels.png");
    EXPECT_TRUE(Panel()->IsHistoryWindowVisible());
    EXPECT_TRUE(View()->IsFieldChooserVisible());
}

} // namespace
