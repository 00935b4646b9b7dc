// The view options: every default, the stored predicates, and what each change does to the view.

#include "GridTestSupport.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Checks TQuorGridViewOptions both on its own and inside a view: its defaults, its stored
// predicates, and what each setter does to the view's root and to the OnChange notification. The
// fixture builds a table view in a sized grid, keeps a pointer to the view's options and counts
// every OnChange call in Notifications, while Layouts reads the counting root's UpdateLayout
// tally. Tests measure each change as a difference from those counters, so layout work done while
// the grid was set up does not matter. Several tables apply their cases in order to the same
// options object, so a case can depend on the one before it.
class ViewOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.resize(400, 300);
        Grid.SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
        View = Grid.View();
        Options = &View->GetOptions();
        Options->OnChange = [this](TQuorGridViewOptions*) { ++Notifications; };
    }
    // Indexing the map inserts a zero entry when no layout has run yet, so the count reads 0
    // instead of failing.
    int Layouts() const { return View->Root()->Calls["UpdateLayout"]; }

    TTestGrid Grid;
    TTestView* View = nullptr;
    TQuorGridViewOptions* Options = nullptr;
    int Notifications = 0;
};

// Fresh options, before a style has written the settings it owns (line brush, border).
TEST(ViewOptionsDefaultsTest, DefaultsAreTheDesignsAndNothingIsStored) {
    // Constructed from nullptr and never changed, so each getter shows its initial value.
    const TQuorGridViewOptions o(nullptr);
    EXPECT_TRUE(o.GetFieldChooserEnabled());
    EXPECT_TRUE(o.GetAlternatingRowColors());
    EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesBoth2D);
    EXPECT_EQ(o.GetGridLineColor(), 0xFFD3D3D3u);
    EXPECT_EQ(o.GetGridLineWidth(), 1);
    EXPECT_EQ(o.GetGridLineStrokeDash(), TStrokeDash::Solid);
    EXPECT_EQ(o.GetScrollBars(), TQuorGridScrollBarsMode::ScrollAuto);
    EXPECT_TRUE(o.GetGroupsHeader());
    EXPECT_EQ(o.GetColumnTextColor(), 0u);
    EXPECT_TRUE(o.GetZoomEnabled());
    EXPECT_FLOAT_EQ(o.GetZoomFactor(), 1.0f);
    EXPECT_TRUE(o.GetZoomIndicatorActive());
    EXPECT_EQ(o.GetGroupsHeaderColor(), 0u);
    EXPECT_EQ(o.GetGroupsHeaderTextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(o.GetGroupsHeaderText(), "Drag a column header here to group by that column");
    // For the groups header, -1 is the value that GetGroupsHeaderHeight later turns into three
    // text lines.
    EXPECT_EQ(o.GetStoredGroupsHeaderHeight(), -1);
    EXPECT_EQ(o.GetBackgroundColor(), 0u);
    EXPECT_FALSE(o.GetTransparentBackground());
    EXPECT_TRUE(o.GetFilterEnabled());
    EXPECT_FALSE(o.GetFilterPanelAutoHide());
    EXPECT_EQ(o.GetFilterPanelHeight(), -1);
    EXPECT_EQ(o.GetScrollRowStyle(), TQuorGridScrollItemStyle::ScrollByItem);
    EXPECT_TRUE(o.GetAutoCreateColumns());
    EXPECT_TRUE(o.GetRubberBandSelection());
    EXPECT_EQ(o.GetSelectionPolicy(), TQuorGridSelectionPolicy::RowSelection);
    EXPECT_FALSE(o.IsMultiSelect());
    EXPECT_EQ(o.GetNewRowHighlightEffect(), TQuorGridRowHighlightEffect::RowFlashEffect);
    EXPECT_EQ(o.GetNewRowFlashInterval(), 70);
    EXPECT_FLOAT_EQ(o.GetNewRowOpacity(), 0.7f);
    EXPECT_EQ(o.GetNewRowText(), "Click here to add a new row");
    EXPECT_TRUE(o.GetColumnsAutoScroll());
    EXPECT_EQ(o.GetColumnHeight(), -1);
    EXPECT_EQ(o.GetCellHeight(), -1);
    EXPECT_TRUE(o.GetSortEnabled());
    EXPECT_TRUE(o.GetGroupSortEnabled());
    EXPECT_TRUE(o.GetModelDecoration());
    EXPECT_EQ(o.GetBorderColor(), 0xFFA9A9A9u);
    EXPECT_TRUE(o.GetBorderStyled());
    EXPECT_FALSE(o.GetDragEnabled());
    EXPECT_FALSE(o.GetDropEnabled());
    EXPECT_FALSE(o.GetCellButtonAutoRaise());
    EXPECT_EQ(o.GetCellButtonWidth(), -1);
    EXPECT_FALSE(o.AllowFilterEditor());

    // No stored predicate holds on fresh options, since every value still equals its default.
    EXPECT_FALSE(o.IsGridLineBrushStored());
    EXPECT_FALSE(o.IsZoomFactorStored());
    EXPECT_FALSE(o.IsGroupsHeaderBrushStored());
    EXPECT_FALSE(o.IsGroupsHeaderTextStored());
    EXPECT_FALSE(o.IsBackgroundBrushStored());
    EXPECT_FALSE(o.IsNewRowOpacityStored());
    EXPECT_FALSE(o.IsNewRowTextStored());
}

TEST_F(ViewOptionsTest, StoredPredicatesUseExactBrushesAndAFloatEpsilon) {
    struct TCase {
        const char* Name;
        std::function<void(TQuorGridViewOptions&)> Change;
        std::function<bool(const TQuorGridViewOptions&)> Stored;
        bool Expected;
    };
    // The cases run in order on the same options, so "grid line colour back" undoes the previous
    // case and shows that a brush equal to the default is no longer stored. A gradient of that
    // same colour still counts as stored, because the brush is compared whole, its kind included.
    // A zoom factor within the epsilon of 1 counts as the default.
    const TCase cases[] = {
        {"grid line colour", [](auto& o) { o.SetGridLineColor(0xFF00FF00); },
         [](auto& o) { return o.IsGridLineBrushStored(); }, true},
        {"grid line colour back", [](auto& o) { o.SetGridLineColor(0xFFD3D3D3); },
         [](auto& o) { return o.IsGridLineBrushStored(); }, false},
        {"grid line gradient of the default colour",
         [](auto& o) { o.SetGridLineBrush(TBrush(TBrushKind::Gradient, 0xFFD3D3D3)); },
         [](auto& o) { return o.IsGridLineBrushStored(); }, true},
        {"zoom within epsilon", [](auto& o) { o.SetZoomFactor(1.0f + 5e-8f); },
         [](auto& o) { return o.IsZoomFactorStored(); }, false},
        {"zoom 2", [](auto& o) { o.SetZoomFactor(2.0f); }, [](auto& o) { return o.IsZoomFactorStored(); },
         true},
        {"new-row opacity", [](auto& o) { o.SetNewRowOpacity(0.5f); },
         [](auto& o) { return o.IsNewRowOpacityStored(); }, true},
        {"groups header colour", [](auto& o) { o.SetGroupsHeaderColor(0xFF102030); },
         [](auto& o) { return o.IsGroupsHeaderBrushStored(); }, true},
        {"background colour", [](auto& o) { o.SetBackgroundColor(0xFF102030); },
         [](auto& o) { return o.IsBackgroundBrushStored(); }, true},
        {"groups header text", [](auto& o) { o.SetGroupsHeaderText("Group here"); },
         [](auto& o) { return o.IsGroupsHeaderTextStored(); }, true},
        {"new-row text", [](auto& o) { o.SetNewRowText("Add"); },
         [](auto& o) { return o.IsNewRowTextStored(); }, true},
    };
    for (const TCase& c : cases) {
        c.Change(*Options);
        EXPECT_EQ(c.Stored(*Options), c.Expected) << c.Name;
    }
}

TEST_F(ViewOptionsTest, EachChangeDoesItsWorkOnceAndNotifies) {
    struct TCase {
        const char* Name;
        std::function<void(TQuorGridViewOptions&)> Change;
        bool Layout;
        bool Notify;
    };
    QFont big;
    big.setPointSize(19);
    // Layout and Notify say whether one change must cause exactly one UpdateLayout and exactly one
    // OnChange. GroupsHeaderHeight lays out without notifying, AutoCreateColumns does neither, and
    // several purely visual settings notify without a layout.
    const TCase cases[] = {
        {"FieldChooserEnabled", [](auto& o) { o.SetFieldChooserEnabled(false); }, true, true},
        {"AlternatingRowColors", [](auto& o) { o.SetAlternatingRowColors(false); }, false, true},
        {"GridLines", [](auto& o) { o.SetGridLines(TQuorGridLinesStyle::LinesNone); }, true, true},
        {"GridLineWidth", [](auto& o) { o.SetGridLineWidth(2); }, true, true},
        {"GridLineStrokeDash", [](auto& o) { o.SetGridLineStrokeDash(TStrokeDash::Dot); }, true, true},
        {"GroupsHeader", [](auto& o) { o.SetGroupsHeader(false); }, true, true},
        {"ColumnFont", [&](auto& o) { o.SetColumnFont(big); }, true, true},
        {"ZoomEnabled", [](auto& o) { o.SetZoomEnabled(false); }, true, true},
        {"ZoomIndicatorActive", [](auto& o) { o.SetZoomIndicatorActive(false); }, false, true},
        {"GroupsHeaderTextColor", [](auto& o) { o.SetGroupsHeaderTextColor(0xFF000000); }, false, true},
        {"GroupsHeaderHeight", [](auto& o) { o.SetGroupsHeaderHeight(51); }, true, false},
        {"FilterPanelAutoHide", [](auto& o) { o.SetFilterPanelAutoHide(true); }, true, true},
        {"FilterPanelHeight", [](auto& o) { o.SetFilterPanelHeight(30); }, true, true},
        {"ScrollRowStyle", [](auto& o) { o.SetScrollRowStyle(TQuorGridScrollItemStyle::ScrollByPixel); },
         true, true},
        {"AutoCreateColumns", [](auto& o) { o.SetAutoCreateColumns(false); }, false, false},
        {"RubberBandSelection", [](auto& o) { o.SetRubberBandSelection(false); }, false, true},
        {"SelectionPolicy", [](auto& o) { o.SetSelectionPolicy(TQuorGridSelectionPolicy::CellSelection); },
         true, true},
        {"NewRowFlashInterval", [](auto& o) { o.SetNewRowFlashInterval(90); }, false, true},
        {"ColumnHeight", [](auto& o) { o.SetColumnHeight(30); }, true, true},
        {"CellHeight", [](auto& o) { o.SetCellHeight(30); }, true, true},
    };
    for (const TCase& c : cases) {
        // Both counts are taken as differences around each change, so earlier cases and the
        // fixture's setup do not affect them.
        const int layouts = Layouts();
        const int notifications = Notifications;
        c.Change(*Options);
        EXPECT_EQ(Layouts() - layouts, c.Layout ? 1 : 0) << c.Name;
        EXPECT_EQ(Notifications - notifications, c.Notify ? 1 : 0) << c.Name;
        const int again = Notifications;
        c.Change(*Options); // the same value again changes nothing, GridLines aside (always applied)
        if (std::string(c.Name) != "GridLines") {
            EXPECT_EQ(Notifications, again) << c.Name;
        }
    }
    // The value from the ColumnHeight case is still in place after its repeated assignment and the
    // cases that followed.
    EXPECT_EQ(Options->GetColumnHeight(), 30);
}

TEST_F(ViewOptionsTest, ScrollBarModesMapToTheRootsOverflow) {
    using O = TQuorScrollableGraphicPrimitive::TScrollOverflow;
    struct TCase {
        TQuorGridScrollBarsMode Mode;
        O X;
        O Y;
    };
    const TCase cases[] = {
        {TQuorGridScrollBarsMode::ScrollNone, O::gsoNone, O::gsoNone},
        {TQuorGridScrollBarsMode::ScrollBoth, O::gsoVisible, O::gsoVisible},
        {TQuorGridScrollBarsMode::ScrollHorizontal, O::gsoNone, O::gsoVisible},
        {TQuorGridScrollBarsMode::ScrollVertical, O::gsoVisible, O::gsoNone},
        {TQuorGridScrollBarsMode::ScrollAuto, O::gsoAuto, O::gsoAuto},
    };
    // All modes are applied in turn to the same root, so each mode must rewrite both overflow
    // directions rather than keep any left by the mode before it.
    for (const TCase& c : cases) {
        Options->SetScrollBars(c.Mode);
        EXPECT_EQ(View->Root()->OverflowX(), c.X) << int(c.Mode);
        EXPECT_EQ(View->Root()->OverflowY(), c.Y) << int(c.Mode);
    }
}

TEST_F(ViewOptionsTest, ZoomDisabledShowsOneButKeepsTheFactor) {
    Options->SetZoomFactor(2.0f);
    // While zoom is disabled, the getter reports 1.0 without losing the stored 2.0, which comes
    // back once zoom is enabled again.
    Options->SetZoomEnabled(false);
    EXPECT_FLOAT_EQ(Options->GetZoomFactor(), 1.0f);
    Options->SetZoomEnabled(true);
    EXPECT_FLOAT_EQ(Options->GetZoomFactor(), 2.0f);
}

TEST_F(ViewOptionsTest, BorderWidthByHandStopsTheStyleOwningItAndSetsTheRootsBorder) {
    // A width set by hand turns BorderStyled off and is applied to the root's left border. The
    // colour set next likewise reaches the root.
    Options->SetBorderWidth(3);
    EXPECT_FALSE(Options->GetBorderStyled());
    EXPECT_EQ(View->Root()->BorderLeft(), 3);
    Options->SetBorderColor(0xFF112233);
    EXPECT_EQ(View->Root()->BorderColor(), 0xFF112233u);
}

TEST_F(ViewOptionsTest, GroupsHeaderHeightIsStoredOrThreeTextLines) {
    Options->SetGroupsHeaderHeight(51);
    EXPECT_EQ(Options->GetGroupsHeaderHeight(), 51);
    // -1 drops the stored height, so the getter derives it as three lines of the groups header
    // text font; for example, a 17-pixel line gives 51.
    Options->SetGroupsHeaderHeight(-1);
    const int line = Grid.GetMetrics().FontHeight(Options->GetGroupsHeaderTextFont());
    EXPECT_EQ(Options->GetGroupsHeaderHeight(), 3 * line);
}

TEST_F(ViewOptionsTest, AssignCopiesEverySetting) {
    TTestGrid other;
    other.SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
    TQuorGridViewOptions& source = other.View()->GetOptions();
    source.SetGridLineColor(0xFF010203);
    source.SetZoomFactor(1.5f);
    source.SetNewRowText("New");
    source.SetSelectionPolicy(TQuorGridSelectionPolicy::MultiCellSelection);
    source.SetBorderWidth(2);
    // SetOptions copies the settings of another grid's options, including the selection policy,
    // which is what makes this view multi-select.
    View->SetOptions(source);
    EXPECT_EQ(Options->GetGridLineColor(), 0xFF010203u);
    EXPECT_FLOAT_EQ(Options->GetZoomFactor(), 1.5f);
    EXPECT_EQ(Options->GetNewRowText(), "New");
    EXPECT_TRUE(Options->IsMultiSelect());
    EXPECT_EQ(Options->GetBorderWidth(), 2);
}

} // namespace
