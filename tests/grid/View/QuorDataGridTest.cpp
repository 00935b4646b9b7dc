// The grid control: view switching (also while the host holds primitives of the old view), the
// placeholder, hit tests, the tooltip's lifetime, style resources reaching the options, the metrics and
// the grid's icons.

#include "GridTestSupport.h"
#include "ViewTestSupport.h"

#include "Base/QuorStyleResources.h"
#include "Platform/QuorServiceDoubles.h"
#include "QuorImageProbe.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace Quor;
using namespace Quor::Test;
using ViewType = TQuorCustomDataGrid::TQuorGridViewType;

namespace {

// Four rows of a name and a number under two titles, in a 400 by 300 grid. No view exists until a
// test calls ShowModel. Model is declared after Grid, so it is destroyed first, which is why
// TearDown unbinds it.
class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.resize(400, 300);
        Model.Titles = {"Name", "Qty"};
        for (int i = 0; i < 4; ++i)
            Model.AddRow({Variant(QStringLiteral("n%1").arg(i)), Variant(i)});
    }
    // The view type is set first because Grid.View() is only the view that receives the model once
    // it exists. The view is returned so tests can reach its columns and graphic.
    TTestView* ShowModel() {
        Grid.SetViewType(ViewType::TableView);
        Grid.View()->SetModel(&Model);
        return Grid.View();
    }
    // Only a view that still exists is unbound. Several tests switch to UndefinedView and leave
    // none.
    void TearDown() override {
        if (Grid.View())
            Grid.View()->SetModel(nullptr);
    }

    TTestGrid Grid;
    TTableModel Model{2};
};

// A second SetViewType with the type already shown must keep the view, its column objects and the
// root primitive. The options still report ScrollAuto scroll bars.
TEST_F(DataGridTest, TheSameViewTypeKeepsTheViewAndItsColumns) {
    TTestView* view = ShowModel();
    TQuorGridColumnBase* column = view->GetColumn(1);
    Grid.SetViewType(ViewType::TableView);
    EXPECT_EQ(Grid.View(), view);
    EXPECT_EQ(view->GetColumn(1), column);
    EXPECT_EQ(Grid.RootPrimitive(), view->GetViewGraphic());
    EXPECT_EQ(view->GetOptions().GetScrollBars(), TQuorGridScrollBarsMode::ScrollAuto);
}

// The header is held by the host as pressed, active and focused at once. Switching to
// UndefinedView must clear all three along with the view and root. The later press and release
// check that the host no longer reaches a primitive of the old view.
TEST_F(DataGridTest, SwitchingViewsLetsGoOfPressedAndHoveredPrimitivesFirst) {
    TTestView* view = ShowModel();
    TQuorGraphicPrimitive* header = view->GetColumn(0)->GetGPrimitive();
    Grid.SetPressedGP(header);
    Grid.SetActiveGP(header);
    Grid.SetFocusGP(header, 0);
    // The model is unbound while the view exists, in the same order TearDown uses.
    Grid.View()->SetModel(nullptr);
    Grid.SetViewType(ViewType::UndefinedView);
    EXPECT_EQ(Grid.GetRootView(), nullptr);
    EXPECT_EQ(Grid.RootPrimitive(), nullptr);
    EXPECT_EQ(Grid.PressedGP(), nullptr);
    EXPECT_EQ(Grid.GetActiveGP(), nullptr);
    EXPECT_EQ(Grid.GetFocusedGP(), nullptr);
    // The host keeps working without a view.
    Grid.MouseDown(TMouseButton::mbLeft, {}, TPoint(10, 10));
    Grid.MouseUp(TMouseButton::mbLeft, {}, TPoint(10, 10));
}

// A primitive that starts a drag as soon as it is pressed.
class TDraggable : public TQuorGraphicPrimitive {
public:
    using TQuorGraphicPrimitive::TQuorGraphicPrimitive;
    // A press on this primitive always asks to start a drag.
    bool StartDragDropEvent(const TPoint&) override { return true; }
    // The drag object is created with immediate start set, so one move after the press is enough
    // for the grid to enter a drag state.
    TQuorDragDropObject* CreateDragDropObject(const TPoint&) override {
        auto* object = new TQuorDragDropObject(this);
        object->SetImmediateStart(true);
        return object;
    }
};

// The press at (20,20) falls inside the draggable's rect and the move to (80,80) starts the drag.
// The view switch must end the drag and drop its object. The later move and release run against a
// host with neither drag nor view.
TEST_F(DataGridTest, SwitchingViewsDuringADragEndsTheDragFirst) {
    TTestView* view = ShowModel();
    auto* source = new TDraggable(view->GetViewGraphic());
    source->SetRect(TRect(10, 10, 60, 30));
    Grid.MouseDown(TMouseButton::mbLeft, {}, TPoint(20, 20));
    Grid.DoMouseMove(TPoint(80, 80), {});
    ASSERT_NE(Grid.DragDropState(), TQuorDragDropState::dragNone);
    view->SetModel(nullptr);
    Grid.SetViewType(ViewType::UndefinedView);
    EXPECT_EQ(Grid.DragDropState(), TQuorDragDropState::dragNone);
    EXPECT_EQ(Grid.GetDragDropObject(), nullptr);
    Grid.DoMouseMove(TPoint(90, 90), {});
    Grid.MouseUp(TMouseButton::mbLeft, {}, TPoint(90, 90));
}

TEST_F(DataGridTest, WithoutAViewThePlaceholderIsPaintedAt300By200) {
    EXPECT_EQ(Grid.sizeHint(), QSize(300, 200));
    ShowModel();
    // The scale is truncated to a whole number, so at QT_SCALE_FACTOR=2 the view's hint is
    // expected as 120 by 60.
    const int scale = int(Grid.devicePixelRatioF());
    EXPECT_EQ(Grid.sizeHint(), QSize(240 / scale, 120 / scale)) << "the root's size hint in logical units";
    Grid.View()->SetModel(nullptr);
    Grid.SetViewType(ViewType::UndefinedView);
    EXPECT_EQ(Grid.sizeHint(), QSize(300, 200));
    // At the screen's scale: the suite also runs at QT_SCALE_FACTOR=2.
    Grid.resize(360, 120);
    // The image holds device pixels, 720 by 240 at scale 2. Setting its pixel ratio makes render
    // draw the 360 by 120 widget at screen scale.
    QImage image(QSize(360, 120) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    Grid.render(&image);
    QuorTest::SavePicture(image, QStringLiteral("grid-placeholder-%1x.png").arg(scale));
    const int w = image.width();
    const int h = image.height();
    // The midpoints of the four outer edges must all show the frame colour.
    for (const QPoint p : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
        EXPECT_EQ(QuorTest::PixelAt(image, p.x(), p.y()), 0xFFA9A9A9u)
            << "frame at " << p.x() << "," << p.y();
    // Grey text right of the middle, the logo's blue left of it, both vertically centred.
    int grey = 0;
    int greyTop = h;
    int greyBottom = 0;
    int blue = 0;
    // The scan skips the one-pixel frame. A pixel is blue when blue beats red by more than 40;
    // otherwise it is grey when red is under 200 and red and blue lie within 8. Blue is tested
    // first, so no pixel counts as both.
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 40)
                ++blue;
            else if (c.red() < 200 && qAbs(c.red() - c.blue()) < 8) {
                ++grey;
                greyTop = std::min(greyTop, y);
                greyBottom = std::max(greyBottom, y);
            }
        }
    // The thresholds grow with the square of the scale, as drawn areas do.
    EXPECT_GT(grey, 20 * scale * scale) << "the placeholder text";
    EXPECT_GT(blue, 100 * scale * scale) << "the logo";
    // The text's vertical extent is averaged. For example, greyTop 52 and greyBottom 66 give 59,
    // within 4 of 60 at scale 1.
    EXPECT_NEAR((greyTop + greyBottom) / 2.0, h / 2.0, 4 * scale) << "text centred vertically";
}

TEST_F(DataGridTest, HitInfoReportsTheKindRowAndColumn) {
    TTestView* view = ShowModel();
    struct TCase {
        TQuorGraphicPrimitive* Hit;
        TQuorGridHitInfo::TInfo Info;
        int Column;
    };
    TQuorGridColumnPrimitive* header = view->GetColumn(1)->GetGPrimitive();
    auto* panel = new TQuorGraphicPrimitive(view->GetViewGraphic());
    panel->SetID(TQuorGridHitInfo::hitGroupPanel | 0x80); // extra bits above the mask are ignored
    const TCase cases[] = {
        {nullptr, TQuorGridHitInfo::hitUnknown, -1},
        {view->GetViewGraphic(), TQuorGridHitInfo::hitView, -1},
        {header, TQuorGridHitInfo::hitColumn, 1},
        {panel, TQuorGridHitInfo::hitGroupPanel, -1},
    };
    // Every case gives no row and the shown view. Only the header case reports a column, index 1;
    // the others give -1.
    for (const TCase& c : cases) {
        const auto info = TQuorGridHitInfo::Create(view, c.Hit);
        EXPECT_EQ(info->GetInfo(), c.Info);
        EXPECT_EQ(info->GetColumnIndex(), c.Column) << int(c.Info);
        EXPECT_EQ(info->GetRow(), nullptr);
        EXPECT_EQ(info->GetView(), view);
    }
    // Once detached, the header still reports index 0 rather than -1.
    header->DetachColumn(); // a header whose column went
    EXPECT_EQ(TQuorGridHitInfo::Create(view, header)->GetColumnIndex(), 0);
    // A point: the root covers the grid.
    EXPECT_EQ(Grid.GetHitInfo(TPoint(390, 290))->GetInfo(), TQuorGridHitInfo::hitView);
}

// The scoped services give the tooltip a clock that only moves when advanced. Show at 0 and again
// at 2000 restarts the count. At 4000, 2000 after the restart, the tip stays open; at 5000 it
// closes. CheckExpired is called by hand because no timer runs.
TEST_F(DataGridTest, TheTooltipClosesThreeSecondsAfterTheLastShowTip) {
    TQuorScopedServices services;
    TQuorGridTooltip& tip = Grid.GetTooltip();
    Grid.ShowTooltip(QPoint(100, 100), "Hello");
    EXPECT_TRUE(tip.IsOpen());
    EXPECT_EQ(tip.GetLabel()->GetText(), "Hello");
    // The tooltip measures its label's default size plus 10 by 8.
    EXPECT_EQ(tip.size(), tip.GetLabel()->DefaultSize() + QSize(10, 8));
    services.Clock().Advance(2000);
    Grid.ShowTooltip(QPoint(100, 100), "Again"); // restarts the 3 s
    services.Clock().Advance(2000);
    tip.CheckExpired();
    EXPECT_TRUE(tip.IsOpen());
    services.Clock().Advance(1000);
    tip.CheckExpired();
    EXPECT_FALSE(tip.IsOpen());
    EXPECT_EQ(tip.GetLabel()->GetPalette().GetColor(TQuorPalette::Active, TQuorPalette::ToolTipBase),
              0xFFFF7777u);
}

// Each resource maps to one option. The calendar label text colour sets the group header text
// colour, and the header item text font sets the column font. The grid style line fill sets the
// grid line colour. The grid style rectangle background sets the border: its padding gives the
// width and its fill the colour.
TEST_F(DataGridTest, StyleResourcesReachTheOptionsAndMissingOnesAreSkipped) {
    TTestView* view = ShowModel();
    TQuorGridViewOptions& options = view->GetOptions();
    auto book = std::make_shared<TQuorStyleBook>("grid test");
    QFont headerFont;
    headerFont.setPointSize(17);
    TQuorStyleResource& label = book->Root()
                                    .AddChild("calendarlabelstyle", TQuorStyleResourceKind::Group)
                                    .AddChild("text", TQuorStyleResourceKind::Text);
    label.Color = 0xFF123456;
    TQuorStyleResource& header = book->Root()
                                     .AddChild("headeritemstyle", TQuorStyleResourceKind::Group)
                                     .AddChild("text", TQuorStyleResourceKind::Text);
    header.Font = headerFont;
    header.HasFont = true;
    TQuorStyleResource& grid = book->Root().AddChild("gridstyle", TQuorStyleResourceKind::Group);
    grid.AddChild("linefill", TQuorStyleResourceKind::BrushObject).Brush =
        TBrush(TBrushKind::Solid, 0xFF00AA00);
    TQuorStyleResource& background = grid.AddChild("background", TQuorStyleResourceKind::Rectangle);
    background.Padding = QMargins(2, 2, 2, 2);
    background.Fill = TBrush(TBrushKind::Solid, 0xFF334455);

    TQuorStyleManager::Instance().SetStyleBook(&Grid, book);
    EXPECT_EQ(options.GetGroupsHeaderTextColor(), 0xFF123456u);
    EXPECT_EQ(options.GetColumnFont().pointSize(), 17);
    EXPECT_EQ(options.GetGridLineColor(), 0xFF00AA00u);
    EXPECT_EQ(options.GetBorderWidth(), 2);
    EXPECT_EQ(options.GetBorderColor(), 0xFF334455u);

    // A book without these resources (and one whose background is of another kind) changes nothing but the
    // border, which a gridstyle without a rectangle background resets.
    auto bare = std::make_shared<TQuorStyleBook>("bare");
    // The bare book's gridstyle has only a brush background. Only the border width drops to 0;
    // every other option keeps the first book's value.
    bare->Root()
        .AddChild("gridstyle", TQuorStyleResourceKind::Group)
        .AddChild("background", TQuorStyleResourceKind::BrushObject);
    TQuorStyleManager::Instance().SetStyleBook(&Grid, bare);
    EXPECT_EQ(options.GetGroupsHeaderTextColor(), 0xFF123456u);
    EXPECT_EQ(options.GetColumnFont().pointSize(), 17);
    EXPECT_EQ(options.GetGridLineColor(), 0xFF00AA00u);
    EXPECT_EQ(options.GetBorderWidth(), 0);
    // The style manager is a single shared instance, so the book is cleared here or later tests
    // would start with it.
    TQuorStyleManager::Instance().SetStyleBook(&Grid, nullptr);
}

// A style made active on the shared manager reaches a grid built afterwards. It is reset at the
// end so other tests do not inherit it.
TEST_F(DataGridTest, AGridMadeAfterAStyleChangeStartsWithThatStyle) {
    auto book = std::make_shared<TQuorStyleBook>("active");
    book->Root()
        .AddChild("calendarlabelstyle", TQuorStyleResourceKind::Group)
        .AddChild("text", TQuorStyleResourceKind::Text)
        .Color = 0xFF654321;
    TQuorStyleManager::Instance().SetActiveStyle(book);
    TTestGrid later;
    later.SetViewType(ViewType::TableView);
    EXPECT_EQ(later.View()->GetOptions().GetGroupsHeaderTextColor(), 0xFF654321u);
    TQuorStyleManager::Instance().SetActiveStyle(nullptr);
}

// The margin and icon size read at the end, 5 and 15, scaled by 1.5 and rounded, give the 8 and 22
// used here. Width is icon plus text plus three margins, and height is the larger of text and icon
// plus two margins. Sorting adds another margin and icon. An invisible icon removes the icon and
// one margin.
TEST_F(DataGridTest, ColumnSizeHintScalesItsMarginsHalfToEven) {
    TTestView* view = ShowModel();
    TTestColumn* column = static_cast<TTestColumn*>(view->GetColumn(0));
    const QFont font = Grid.font();
    const TQuorGridMetrics& metrics = Grid.GetMetrics();
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * 1.5);
    // The text is measured with the font scaled by the same 1.5 passed to the size hint.
    const TSize text = metrics.BoundedText(scaled, "Name", false);
    // m = round(7.5) = 8, i = round(22.5) = 22 (half to even, not 23).
    TSize hint = metrics.column_sizeHint(column, font, "Name", 1.5f);
    EXPECT_EQ(hint.cx, 22 + text.cx + 3 * 8);
    EXPECT_EQ(hint.cy, std::max(text.cy, 22) + 2 * 8);
    column->SortEnabled = true;
    EXPECT_EQ(metrics.column_sizeHint(column, font, "Name", 1.5f).cx, hint.cx + 8 + 22);
    column->SortEnabled = false;
    column->SetIconApperance(TQuorIconApperance::IconInvisible);
    hint = metrics.column_sizeHint(column, font, "Name", 1.5f);
    EXPECT_EQ(hint.cx, text.cx + 2 * 8);
    column->SetIconApperance(TQuorIconApperance::IconOnly);
    hint = metrics.column_sizeHint(column, font, "Name", 1.5f);
    EXPECT_EQ(hint.cx, 22 + 3 * 8) << "an icon-only header measures no text";
    EXPECT_EQ(metrics.GetPixelMetric(TQuorGridMetrics::pmHeaderMargin), 5);
    EXPECT_EQ(metrics.GetPixelMetric(TQuorGridMetrics::pmSmallIconSize), 15);
}

// With no view there is no group header font to measure, so the metric reads -1. With a view it is
// three font heights of that font.
TEST_F(DataGridTest, TheGroupPanelMetricNeedsAView) {
    EXPECT_EQ(Grid.GetMetrics().GetPixelMetric(TQuorGridMetrics::pmGridGroupPanelHeight), -1);
    ShowModel();
    EXPECT_EQ(Grid.GetMetrics().GetPixelMetric(TQuorGridMetrics::pmGridGroupPanelHeight),
              3 * Grid.GetMetrics().FontHeight(Grid.View()->GetOptions().GetGroupsHeaderTextFont()));
}

TEST_F(DataGridTest, EveryGridIconLoadsAndTheOptionsBrushesWinWhenSet) {
    TQuorGridThemeManager& theme = Grid.GetThemeManager();
    // The loop runs over every icon kind from QuickButtonIcon to FixedRightIcon, inclusive. Each
    // must load. Those with a grid resource name must be 15 by 15, the small icon size.
    for (int kind = TQuorThemeManager::QuickButtonIcon; kind <= TQuorThemeManager::FixedRightIcon; ++kind) {
        const auto icon = TQuorThemeManager::IconKind(kind);
        const QImage& image = theme.GetIcon(icon);
        EXPECT_FALSE(image.isNull()) << kind;
        if (TQuorGridThemeManager::IconResourceName(icon).isEmpty())
            continue; // a title-bar icon of the base library
        EXPECT_EQ(image.size(), QSize(15, 15)) << TQuorGridThemeManager::IconResourceName(icon).toStdString();
    }
    ShowModel();
    const TBrush styled = theme.GetGridLineBrush();
    // A grid line colour set in the options wins over the styled brush. The second colour set
    // brings back the brush read before.
    Grid.View()->GetOptions().SetGridLineColor(0xFF0000FF);
    EXPECT_EQ(theme.GetGridLineBrush().Color(), 0xFF0000FFu);
    Grid.View()->GetOptions().SetGridLineColor(0xFFD3D3D3);
    EXPECT_TRUE(theme.GetGridLineBrush() == styled);
}

// Locking works both ways: BeginUpdate and EndUpdate on the view lock and unlock the grid, and the
// grid's own BeginUpdate and EndUpdate turn the controller's data updating on and off.
TEST_F(DataGridTest, LockedWhileTheControllerUpdates) {
    EXPECT_FALSE(Grid.IsLocked());
    TTestView* view = ShowModel();
    view->BeginUpdate();
    EXPECT_TRUE(Grid.IsLocked());
    view->EndUpdate();
    EXPECT_FALSE(Grid.IsLocked());
    Grid.BeginUpdate();
    EXPECT_TRUE(view->GetModelController().IsDataUpdating());
    Grid.EndUpdate();
    EXPECT_FALSE(view->GetModelController().IsDataUpdating());
}

} // namespace
