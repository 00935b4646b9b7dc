// The table view's options: defaults, the group row style's restyling, and the palettes of group levels.

#include "DataGrid/TableView/QuorGridTableViewOptions.h"

#include "Base/QuorColors.h"

#include <gtest/gtest.h>

using namespace Quor;

namespace {

// Builds the options with a null owner and checks the value each getter returns before anything is
// set. The group row height of -1 and the drop-down count of 0 are simply the values the
// constructor leaves.
TEST(TableViewOptionsTest, Defaults) {
    const TQuorGridTableViewOptions o(nullptr);
    EXPECT_FALSE(o.GetColumnAutoWidth());
    EXPECT_TRUE(o.GetColumnsHeader());
    EXPECT_TRUE(o.GetColumnsQuickMenuVisible());
    EXPECT_TRUE(o.GetColumnsQuickCustomization());
    EXPECT_EQ(o.GetColumnsQuickCustomizationMaxDropDownCount(), 0);
    EXPECT_FALSE(o.GetRowsQuickSelection());
    EXPECT_FALSE(o.GetFrozenPlaceQuickSelection());
    EXPECT_FALSE(o.GetRowFrozenButtonVisible());
    EXPECT_FALSE(o.GetRowAutoHeight());
    EXPECT_TRUE(o.GetMainMenuEnabled());
    EXPECT_TRUE(o.GetSummaryMenuEnabled());
    EXPECT_FALSE(o.GetFocusFollowsMouse());
    EXPECT_TRUE(o.GetFastScrollEffect());
    EXPECT_FALSE(o.GetMoveLastColumn());
    EXPECT_EQ(o.GetNewRowPlace(), TQuorGridNewRowPlace::NewRowNone);
    EXPECT_EQ(o.GetGroupSummaryPlace(), TQuorGridGroupSummaryPlace::GroupSummaryHide);
    EXPECT_EQ(o.GetGroupRowHeight(), -1);
    EXPECT_EQ(o.GetGroupRowStyle(), TQuorGridGroupRowStyle::GroupStandard);
    EXPECT_FALSE(o.GetFooterSummaryVisible());
    EXPECT_FALSE(o.GetDecorateSelection());
    EXPECT_TRUE(o.GetColumnHeaderHints());
    EXPECT_EQ(o.GetFixedSeparatorColor(), 0xFF000000u);
    EXPECT_EQ(o.GetFixedSeparatorWidth(), 2);
    EXPECT_TRUE(o.GetColumnHidingEnabled());
    EXPECT_TRUE(o.GetColumnMovingEnabled());
    EXPECT_TRUE(o.GetColumnHidingOnGroupingEnabled());
    EXPECT_TRUE(o.GetColumnHorSizingEnabled());
    EXPECT_TRUE(o.GetGroupingEnabled());
}

// OnChange is replaced by a lambda that counts calls through a captured reference. Switching to
// the Outlook style must fire it at least once and also rewrite the grid lines, line color,
// alternating colors, quick customization and background.
TEST(TableViewOptionsTest, GroupRowStyleRestylesAndStandardRestores) {
    TQuorGridTableViewOptions o(nullptr);
    int notifications = 0;
    o.OnChange = [&](TQuorGridViewOptions*) { ++notifications; };
    o.SetGroupRowStyle(TQuorGridGroupRowStyle::GroupMicrosoftOutlook);
    EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesHorizontal);
    EXPECT_EQ(o.GetGridLineColor(), 0xFFE3EFFFu);
    EXPECT_FALSE(o.GetAlternatingRowColors());
    EXPECT_FALSE(o.GetColumnsQuickCustomization());
    EXPECT_EQ(o.GetBackgroundColor(), 0xFFFFFFFFu);
    EXPECT_GT(notifications, 0);
    // Returning to the standard style restores alternating colors and quick customization only.
    // The grid lines keep the horizontal style the Outlook switch set, so a view that was once
    // Outlook-styled keeps those lines.
    o.SetGroupRowStyle(TQuorGridGroupRowStyle::GroupStandard);
    EXPECT_TRUE(o.GetAlternatingRowColors());
    EXPECT_TRUE(o.GetColumnsQuickCustomization());
    EXPECT_EQ(o.GetGridLines(), TQuorGridLinesStyle::LinesHorizontal)
        << "standard restores only two settings";
}

// For each level, the expected Dark color is the base palette's Dark shaded by a factor of 110 +
// 10 × (level mod 5). It is made darker when the base color is light and lighter otherwise.
TEST(TableViewOptionsTest, GroupPalettesShadeDarkByLevelAndAreCachedUntilCleared) {
    TQuorGridTableViewOptions o(nullptr);
    const TQuorPalette base;
    const TAlphaColor dark = base.GetColor(TQuorPalette::Active, TQuorPalette::Dark);
    for (int level : {0, 1, 4, 5, 7}) {
        // Worked: level 7 gives 7 % 5 = 2, so the factor is 130. Level 5 gives 0 and 110, the same
        // as level 0, which is why 0 and 5 must match below.
        const double factor = 110 + 10 * (level % 5);
        const TAlphaColor expected =
            IsColorLight(dark) ? MakeColorDarker(dark, factor) : MakeColorLighter(dark, factor);
        EXPECT_EQ(o.GetGroupPalette(level).GetColor(TQuorPalette::Active, TQuorPalette::Dark), expected)
            << level;
        EXPECT_EQ(o.GetGroupPalette(level).GetColor(TQuorPalette::Active, TQuorPalette::Text),
                  base.GetColor(TQuorPalette::Active, TQuorPalette::Text))
            << "only Dark changes";
    }
    EXPECT_EQ(o.GetGroupPalette(0).GetColor(TQuorPalette::Active, TQuorPalette::Dark),
              o.GetGroupPalette(5).GetColor(TQuorPalette::Active, TQuorPalette::Dark))
        << "levels cycle every five";
    // Taking the address twice checks that a second request for level 2 returns the same stored
    // palette object rather than a newly built one.
    const TQuorPalette* cached = &o.GetGroupPalette(2);
    EXPECT_EQ(&o.GetGroupPalette(2), cached);
    const TAlphaColor shaded = cached->GetColor(TQuorPalette::Active, TQuorPalette::Dark);
    // After the cache is cleared, level 2 is built again and must give the same shaded Dark color.
    // Clearing only drops the stored palettes and does not change what they hold.
    o.ClearGroupPalette();
    EXPECT_EQ(o.GetGroupPalette(2).GetColor(TQuorPalette::Active, TQuorPalette::Dark), shaded);
}

// Five settings are changed on a source and copied into a fresh target by Assign. The zoom factor
// is a float, so it is compared with EXPECT_FLOAT_EQ.
TEST(TableViewOptionsTest, AssignCopiesTheTableSettingsToo) {
    TQuorGridTableViewOptions source(nullptr);
    source.SetColumnAutoWidth(true);
    source.SetNewRowPlace(TQuorGridNewRowPlace::NewRowBottom);
    source.SetGroupSummaryPlace(TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    source.SetFooterSummaryVisible(true);
    source.SetZoomFactor(2.0f);
    TQuorGridTableViewOptions target(nullptr);
    target.Assign(source);
    EXPECT_TRUE(target.GetColumnAutoWidth());
    EXPECT_EQ(target.GetNewRowPlace(), TQuorGridNewRowPlace::NewRowBottom);
    EXPECT_EQ(target.GetGroupSummaryPlace(), TQuorGridGroupSummaryPlace::GroupSummaryFooter);
    EXPECT_TRUE(target.GetFooterSummaryVisible());
    EXPECT_FLOAT_EQ(target.GetZoomFactor(), 2.0f);
}

} // namespace
